/*
 * Runs the common life of a screen: it records its background calls, shows their failures and
 * releases it. The Call templates in the header hand work to the session caller, which must be set
 * first, and store each call through Remember; cancelling and timing read that list. A failure
 * without its own handler goes through DefaultFailureEntry to ExceptionHandling and on to the user
 * dialog. Screens nested in this one are found through Qt's child tree, and their work is queried
 * and stopped along with its own.
 */
#include "gui/framework/ServicesFr.h"

#include "framework/HelperDebug.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/ThreadDM.h"

namespace {

// Searched for inside the failure text, here and in Confirm. If the wording drifts from the text
// that is raised, the failure becomes a plain message and the program goes on.
const QString kWorkplaceMismatch = QStringLiteral("Client Arbplatz <> Server Arbplatz!");

} // namespace

namespace ServicesFrDetail {
// FinishEntry logs through this before and after the screen's callback; a callback that throws
// leaves no end line.
void LogCallback(const char *text)
{
    THelperDebug::TraceLog(QString::fromLatin1(text));
}
} // namespace ServicesFrDetail

TServicesFr::TServicesFr(QWidget *owner)
    : QWidget(owner)
{}

TServicesFr::~TServicesFr()
{
    fmulticalls.clear();
    // The descendant's part is already gone here, so a handler that calls virtual methods reaches
    // only the versions of this class.
    if (fOnDestroyingEvent)
        fOnDestroyingEvent();
}

// Finished calls stay in the list until CleanReferences or the destructor, so their timings remain
// available.
void TServicesFr::Remember(std::shared_ptr<IMultiCall> call)
{
    fmulticalls.push_back(std::move(call));
}

TFailed TServicesFr::DefaultFailureEntry()
{
    // Guarded holds the screen weakly, so a failure that arrives after the screen is gone is not
    // shown.
    return Guarded([](TServicesFr *self, const Exception &e) { self->ExceptionHandling(e); });
}

IScreenHost &TServicesFr::Host()
{
    VASSERT(NewLoginF != nullptr && NewLoginF->Host() != nullptr);
    return *NewLoginF->Host();
}

IUserQuestions &TServicesFr::Questions()
{
    VASSERT(NewLoginF != nullptr);
    return *NewLoginF->GetDialog();
}

QString TServicesFr::InnerExceptionText(const std::exception &e) const
{
    return Caller() ? Caller()->GetExceptionText(e) : QString::fromUtf8(e.what());
}

void TServicesFr::ExceptionHandling(const std::exception &e)
{
    QString err = InnerExceptionText(e);
    // Keeps the text from before the replacements below, because Confirm searches it later.
    fLastErr = err;
    // The whole text must match here, while the next case matches a part, with a small k: "kein
    // Druckschema" anywhere in the text is replaced, "Kein Druckschema" is not.
    if (err == QLatin1String("Kein Zeichenfeld"))
        err = QStringLiteral("Falscher Suchparameter!");
    else if (err.contains(QLatin1String("kein Druckschema"), Qt::CaseSensitive))
        err = QStringLiteral("Kein Druckschema vorhanden. Bitte zuerst einrichten.");

    // What the user is told of a failure also goes to the debug log, so support and the tour of
    // the program see it. The text is the one shown, which never holds a secret.
    ConsoleLog(QStringLiteral("Fehleranzeige: ") + err);
    IUserQuestions &dialog = Questions();
    if (err.contains(kWorkplaceMismatch)) {
        // The answer may come after this screen is gone; the program must end all the same.
        dialog.ShowConfirmation(err, [self = QPointer<TServicesFr>(this)](TDialogResult res) {
            if (self)
                self->Confirm(res);
            else if (NewLoginF)
                NewLoginF->TerminateApplication();
        });
    } else {
        dialog.ShowMessage(err, QStringLiteral("Info"));
    }
}

void TServicesFr::Confirm(TDialogResult)
{
    // The answer itself is not looked at; what counts is that fLastErr still holds the mismatch
    // text.
    if (fLastErr.contains(kWorkplaceMismatch) && NewLoginF)
        NewLoginF->TerminateApplication();
}

QString TServicesFr::FrameCaption()
{
    if (THelperDebug::IsDebug())
        return QString::fromLatin1(metaObject()->className());
    return QStringLiteral("ZOQ Velkora Mobile");
}

bool TServicesFr::CancelCalls()
{
    // Every call is asked, also after one has answered false.
    bool all = true;
    for (const auto &call : fmulticalls)
        if (!call->CancelCallback())
            all = false;
    // True also for a screen without calls. With three calls of which the second refuses, the
    // first and third are still cancelled and the result is false.
    return all;
}

void TServicesFr::CleanReferences()
{
    fmulticalls.clear();
}

QWidget *TServicesFr::GetRightViewFrame()
{
    return nullptr;
}

void TServicesFr::OnShownFrame() {}

void TServicesFr::OnHideFrame() {}

void TServicesFr::OnBeforeCloseFrame() {}

void TServicesFr::OnVKOn(QObject *, bool, const QRect &) {}

void TServicesFr::OnVKOff(QObject *, bool, const QRect &) {}

QList<TServicesFr *> TServicesFr::NestedFrames() const
{
    // Nested screens may sit below plain widgets or other objects; every child is walked.
    return findChildren<TServicesFr *>(QString(), Qt::FindChildrenRecursively);
}

bool TServicesFr::ActionsRunning() const
{
    if (!Caller())
        return false;
    if (Caller()->OwnedActionRunning(this))
        return true;
    const QList<TServicesFr *> nested = NestedFrames();
    for (const TServicesFr *frame : nested)
        if (Caller()->OwnedActionRunning(frame))
            return true;
    return false;
}

void TServicesFr::StopExecution()
{
    if (!Caller())
        return;
    // Queued work carries the screen that started it as owner, so each nested screen needs its own
    // removal.
    Caller()->RemoveAllFromQueueWithOwner(this);
    const QList<TServicesFr *> nested = NestedFrames();
    for (const TServicesFr *frame : nested)
        Caller()->RemoveAllFromQueueWithOwner(frame);
}

std::vector<TCallDuration> TServicesFr::CallDurations() const
{
    std::vector<TCallDuration> result;
    result.reserve(fmulticalls.size());
    for (const auto &call : fmulticalls)
        result.push_back(call->CallDuration());
    return result;
}

void TServicesFr::InfoClicked()
{
    TServicesFr *log = TScreenRegistry::Instance().Create(kCallLogScreen.ClassName(), this);
    if (!log)
        return;
    // Until the main form places it, the log screen is an invisible child of this screen.
    log->hide();
    VASSERT(NewLoginF != nullptr);
    NewLoginF->ShowNewFrame(log, true);

    std::vector<TCallDuration> durations = CallDurations();
    const QList<TServicesFr *> nested = NestedFrames();
    for (const TServicesFr *frame : nested) {
        std::vector<TCallDuration> more = frame->CallDurations();
        // Own calls come first, then those of each nested screen, not merged by time: 2 own calls
        // and nested screens with 3 and 1 give 6 entries.
        durations.insert(durations.end(), more.begin(), more.end());
    }
    // The action runs within this statement, so the captured references to the local durations
    // hold.
    kCallLogScreen.InitAction(
            [&](ICallLogScreen &screen) { screen.Init(StartBegin, StartEnd, durations); })(log);
}

void TServicesFr::FreeOnARC_Obsolete(TServicesFr *&aobj)
{
    bool destroyed = false;
    VASSERT(aobj != nullptr);
    // Copied now, because the error text below needs it after the frame is gone.
    const QString className = QString::fromLatin1(aobj->metaObject()->className());
    ConsoleLog(QStringLiteral("Cleaning of %1 in progress").arg(className));
    if (ThreadDM)
        ThreadDM->CancelXCalls(aobj);
    aobj->setParent(nullptr);
    aobj->CleanReferences();
    // Replaces a handler set earlier, which is then not called on this path. The captured flag is
    // a local that outlives the delete below.
    aobj->SetOnDestroying([&destroyed] { destroyed = true; });
    TServicesFr *frame = aobj;
    // Cleared before the delete, so code that runs during destruction and reads the caller's
    // variable finds null, not a half-destroyed frame.
    aobj = nullptr;
    delete frame;
    // The destructor calls the handler before delete returns, so the flag stays false only if the
    // handler was replaced meanwhile.
    if (!destroyed)
        throw Exception(QStringLiteral("Frame %1 wasn't destroyed !!!").arg(className));
}
