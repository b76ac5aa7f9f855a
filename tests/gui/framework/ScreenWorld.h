#pragma once

// A main form without a shell (with a top bar, a cover panel and popup hosting), the two GUI
// data modules with hand-driven ticks and a caller on the real thread farm whose works the test
// can hold at a gate: the world in which screens open, call, close, pop up and are freed.

#include "framework/Caller.h"
#include "framework/GuiThread.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/PopupFr.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"
#include "services/ThreadDM.h"

#include <QPushButton>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

// Holds a work on its worker until the test opens it.
class Gate
{
public:
    void Pass()
    {
        std::unique_lock lock(fmutex);
        ++fentered;
        fcond.notify_all();
        fcond.wait(lock, [this] { return fopen; });
    }
    void Open()
    {
        std::lock_guard guard(fmutex);
        fopen = true;
        fcond.notify_all();
    }
    // Waits until a work stands at the gate; the GUI thread keeps serving callbacks meanwhile.
    bool WaitEntered(int count = 1)
    {
        return QTest::qWaitFor(
                [&] {
                    std::lock_guard guard(fmutex);
                    return fentered >= count;
                },
                10000);
    }

private:
    std::mutex fmutex;
    std::condition_variable fcond;
    int fentered = 0;
    bool fopen = false;
};

// A caller on plain worker threads. Errors are shown with their own message; whether a failed
// attempt is retried is the test's choice.
class WorldCaller : public TCaller
{
public:
    explicit WorldCaller(int maxworkers)
        : TCaller(maxworkers)
    {
        SetOnCallInc([this](const TMCInfo &) { ++started; });
        SetOnCallDec([this](const TMCInfo &) { ++ended; });
    }
    ~WorldCaller() override { Shutdown(); }

    bool ProcessException(Exception &, const QString &) override { return !retry; }
    std::unique_ptr<TWorkerThread> CreateWorkerThread(TThreadPool *tp) override
    {
        return std::make_unique<TWorkerThread>(QString(), tp);
    }
    QString GetExceptionText(const std::exception &e) const override
    {
        return QString::fromUtf8(e.what());
    }

    std::atomic_bool retry{false};
    std::atomic_int started{0};
    std::atomic_int ended{0};
};

class TestMainForm : public TScrollableF, public IMainFormServices
{
public:
    static constexpr int kTopBarHeight = 50;

    TestMainForm()
    {
        RTop = new QWidget(this);
        RTop->setObjectName(QStringLiteral("RTop"));
        RTop->setAutoFillBackground(true);
        QPalette pal = RTop->palette();
        pal.setColor(QPalette::Window, Style::Palette().topBar);
        RTop->setPalette(pal);
        cover = new QWidget(this);
        cover->setObjectName(QStringLiteral("cover"));
        cover->hide();
        resize(800, 600);
    }
    ~TestMainForm() override
    {
        if (NewLoginF == this)
            NewLoginF = nullptr;
    }

    TScrollableF *Form() override { return this; }
    int TopBarHeight() override { return RTop->height(); }
    void ShowPopup(TPopupFr *frame) override { PopupHost::Show(this, frame, cover); }
    void HidePopup(TPopupFr *frame) override { PopupHost::Hide(this, frame); }

    TDialogF *GetDialog() override
    {
        if (!fdialog)
            fdialog = new TDialogF(this);
        return fdialog;
    }
    void ShowNewFrame(TServicesFr *frm, bool checkaccessright) override
    {
        shown.append(frm);
        shownWithCheck.append(checkaccessright);
    }
    void ChangeToPrevTab() override { ++prevTabs; }
    void TerminateApplication() override { terminated = true; }

    QWidget *RTop;  // the top bar
    QWidget *cover; // the busy cover panel
    QList<TServicesFr *> shown;
    QList<bool> shownWithCheck;
    int prevTabs = 0;
    bool terminated = false;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TScrollableF::resizeEvent(event);
        RTop->setGeometry(0, 0, width(), kTopBarHeight);
        cover->setGeometry(rect());
    }

private:
    TDialogF *fdialog = nullptr;
};

struct Value
{
    int v = 0;
};

class ScreenWorld
{
public:
    explicit ScreenWorld(int maxworkers = 4)
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
        , caller(maxworkers)
    {
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        NewLoginF = &mainForm;
        TServicesFr::initservices(&caller);
        mainForm.show();
    }
    ~ScreenWorld()
    {
        TServicesFr::initservices(nullptr);
        NewLoginF = nullptr;
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    TDialogF *Dialog() { return mainForm.GetDialog(); }
    // Presses a dialog button and lets the deferred queue run the answer.
    void Answer(QPushButton *button)
    {
        button->click();
        threadDM.timerXCallTimer();
    }
    // Waits until every multi-call the caller started has ended.
    bool CallsEnded()
    {
        return QTest::qWaitFor([this] { return caller.ended == caller.started; }, 10000);
    }

    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TestMainForm mainForm;
    WorldCaller caller;
};
