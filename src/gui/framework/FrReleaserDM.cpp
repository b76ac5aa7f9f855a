#include "gui/framework/FrReleaserDM.h"

#include "framework/Exception.h"
#include "framework/GuiThread.h"
#include "framework/HelperDebug.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ServicesFr.h"
#include "services/ThreadDM.h"

#include <QTimer>

TFrReleaserDM *FrReleaserDM = nullptr;

TFrReleaserDM::TFrReleaserDM(QObject *parent)
    : TFrReleaserDM(Options{}, parent)
{}

TFrReleaserDM::TFrReleaserDM(Options options, QObject *parent)
    : QObject(parent)
    , foptions(options)
    , Timer1(new QTimer(this))
{
    Timer1->setInterval(foptions.intervalMs);
    connect(Timer1, &QTimer::timeout, this, &TFrReleaserDM::Timer1Timer);
}

TFrReleaserDM::~TFrReleaserDM()
{
    for (const QPointer<TServicesFr> &frame : fq)
        delete frame.data();
}

bool TFrReleaserDM::TimerActive() const
{
    return fticking;
}

void TFrReleaserDM::CloseNotFree(TServicesFr *afr)
{
    VASSERT(afr != nullptr);
    // Detached first, so that destroying its page does not destroy the screen.
    afr->setParent(nullptr);
    afr->hide();
    VASSERT(NewLoginF != nullptr);
    NewLoginF->ChangeToPrevTab();
}

void TFrReleaserDM::CloseFree(TServicesFr *afr)
{
    CloseNotFree(afr);
    // Works that have not started are not wanted any more. Works already running still report
    // to the detached screen: a change that fails just after the close must reach the user.
    // The screen is freed only after they have (Tick), and their callbacks hold it weakly.
    afr->StopExecution();
    fq.push_back(afr);
    fticking = true;
    if (!foptions.manualTicks)
        Timer1->start();
}

void TFrReleaserDM::Timer1Timer()
{
    // An error must not leave a timer slot; it goes to the application's error display.
    try {
        Tick();
    } catch (const std::exception &e) {
        GuiThread::HandleApplicationException(e);
    }
}

bool TFrReleaserDM::StillBusy(TServicesFr *frame)
{
    // Queued works are removed once more before looking at the running ones: a work that
    // failed after the close may have queued a retry, and it must not run for a freed screen.
    // Removing first means no new work of the screen can start after the look.
    frame->StopExecution();
    if (frame->ActionsRunning())
        return true;
    // Deferred callbacks of a closed screen still run; the screen lives until they have.
    return ThreadDM && ThreadDM->HasPendingXCalls(frame);
}

void TFrReleaserDM::Tick()
{
    if (!fticking)
        return;
    // Screens freed by someone else meanwhile are simply forgotten.
    while (!fq.empty() && fq.front().isNull())
        fq.pop_front();
    if (!fq.empty()) {
        TServicesFr *head = fq.front();
        if (StillBusy(head)) {
            ++fcounter;
            if (fcounter > kBlockedTicksBeforeReport) {
                const QString text
                        = QStringLiteral("Cannot release %1 !")
                                  .arg(QString::fromLatin1(head->metaObject()->className()));
                fcounter = 0;
                if (THelperDebug::IsDebug())
                    throw Exception(text);
                ConsoleLog(text);
            }
        } else {
            fq.pop_front();
            fcounter = 0;
            delete head;
        }
    }
    if (fq.empty()) {
        fticking = false;
        Timer1->stop();
        if (FOnIdle)
            FOnIdle(nullptr);
    }
}
