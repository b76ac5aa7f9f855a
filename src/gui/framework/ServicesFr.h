#pragma once

#include "framework/Caller.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "services/SessionCaller.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

enum class TDialogResult;
class IScreenHost;
class IUserQuestions;

// A work of a screen: runs on a pooled worker thread and returns the result object; retry is 0
// on the first attempt and counts the attempts after a failure.
template<class T>
using TSimpleCode = std::function<std::unique_ptr<T>(int retry)>;
using TOnDestroyingEvent = std::function<void()>;

// What InfoClicked hands to the call-log screen: when the examined screen was placed, and the
// timings of its calls and of the calls of the screens nested in it.
class ICallLogScreen
{
public:
    virtual ~ICallLogScreen() = default;
    virtual void Init(double afrmStartBegin, double afrmStartEnd,
                      const std::vector<TCallDuration> &dur)
            = 0;
};

// The call-log screen; InfoClicked opens it when it is registered.
inline const TScreenName<ICallLogScreen> kCallLogScreen("TRestLogFr");

// The base of every screen: background calls through the global caller with their results on
// the GUI thread, their cancellation when the screen closes, the default display of a failure,
// and the hooks the main form calls while it shows, covers and closes the screen.
//
// GUI thread only. The works given to Call run on worker threads and must not touch widgets;
// their callbacks come back to the GUI thread and never run once the screen has been freed.
// Every descendant declares Q_OBJECT: its class name is its name in the screen registry, in
// the access rights and in the header while a debugger is attached.
class TServicesFr : public QWidget, public IHandleInfoButton
{
    Q_OBJECT

public:
    explicit TServicesFr(QWidget *owner = nullptr);
    ~TServicesFr() override;

    // Sets the global caller through which every screen's works run; once per login. Not owned.
    static void initservices(TCaller *ACaller) { SetSessionCaller(ACaller); }
    static TCaller *Caller() { return SessionCaller(); }

    // The shell that hosts the screens: the one door from a screen to the main form.
    static IScreenHost &Host();
    // Questions to the user (the program's dialog).
    static IUserQuestions &Questions();

    // One work; a failure is shown by ExceptionHandling.
    template<class T>
    void Call(TSimpleCode<T> work, TCreationFinished<T> workfinished, const QString &workname);
    // One work; a failure goes to failed only.
    template<class T>
    void Call(TSimpleCode<T> work, TCreationFinished<T> workfinished, TFailed failed,
              const QString &workname);
    // Several works as one multi-call, named "0", "1", ...; one callback with all results in
    // the order of the works; a failure is shown by ExceptionHandling.
    template<class T>
    void Call(std::vector<TSimpleCode<T>> works, TCreationsFinished<T> workfinished);

    // The form the caller runs: the stop flag is left as the caller set it.
    template<class T>
    static TCreatingCode<T> TransformCode(TSimpleCode<T> c);

    // The default display of a failed call; screens call it from their own failure callbacks.
    void ExceptionHandling(const std::exception &e);
    // The answer to the workplace-mismatch question: the program ends whatever the answer.
    void Confirm(TDialogResult res);
    // The text a user sees for a failure.
    QString InnerExceptionText(const std::exception &e) const;

    // Header caption: the class name while a debugger is attached, else the product name.
    virtual QString FrameCaption();
    // Drops the callbacks of every call of this screen that is not inside its callback right
    // now (and skips their works that have not started). True when none was inside one.
    virtual bool CancelCalls();
    virtual void CleanReferences();
    // The frame for the main form's right-hand panel; none in the base.
    virtual QWidget *GetRightViewFrame();
    virtual void OnShownFrame();
    virtual void OnHideFrame();
    virtual void OnBeforeCloseFrame();
    virtual void OnVKOn(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);
    virtual void OnVKOff(QObject *Sender, bool KeyboardVisible, const QRect &Bounds);

    // Whether a worker thread runs a work of this screen or of a screen nested in it at any
    // depth. Works waiting in the queue do not count.
    bool ActionsRunning() const;
    // Removes the not yet started works of this screen and of the screens nested in it from the
    // caller's queue; each of their calls ends without a callback. Running works go on.
    void StopExecution();

    // Opens the call-log screen for this screen, when that screen is registered.
    void InfoClicked() override;

    // Immediate release outside the frame releaser: drops the deferred callbacks and the call
    // records, detaches and frees the frame, and sets aobj to null.
    static void FreeOnARC_Obsolete(TServicesFr *&aobj);

    // The timings of this screen's calls, in start order.
    std::vector<TCallDuration> CallDurations() const;

    TOnDestroyingEvent OnDestroying() const { return fOnDestroyingEvent; }
    void SetOnDestroying(TOnDestroyingEvent handler) { fOnDestroyingEvent = std::move(handler); }
    QWidget *RightFrame() const { return fRightFrame; }
    void SetRightFrame(QWidget *frame) { fRightFrame = frame; }
    bool AvoidDestroy() const { return fAvoidDestroy; }
    void SetAvoidDestroy(bool value) { fAvoidDestroy = value; }
    // The popup form left open when this screen was covered; null once that popup is gone (every
    // close frees a popup, possibly while the screen is covered).
    IPersistentForm *ActivePopup() const { return fActivePopupWidget ? fActivePopup : nullptr; }
    void SetActivePopup(IPersistentForm *popup)
    {
        fActivePopup = popup;
        fActivePopupWidget = popup ? popup->GetInstance() : nullptr;
    }

    // Set by the main form just before and just after it places the screen (day numbers).
    double StartBegin = 0.0;
    double StartEnd = 0.0;

protected:
    QString fLastErr;

private:
    // The screens nested in this one at any depth, depth first in child order.
    QList<TServicesFr *> NestedFrames() const;
    void Remember(std::shared_ptr<IMultiCall> call);
    // Callbacks hold the screen weakly: a callback whose screen is gone does nothing.
    template<class Fn>
    auto Guarded(Fn fn);
    // The finish entry of a call: logs around the screen's callback.
    template<class Result>
    std::function<void(Result)> FinishEntry(std::function<void(Result)> workfinished);
    // The failure entry of a call without its own: ExceptionHandling.
    TFailed DefaultFailureEntry();

    std::vector<std::shared_ptr<IMultiCall>> fmulticalls;
    TOnDestroyingEvent fOnDestroyingEvent;
    QPointer<QWidget> fRightFrame; // not owned
    bool fAvoidDestroy = false;
    IPersistentForm *fActivePopup = nullptr; // not owned; valid while fActivePopupWidget lives
    QPointer<QWidget> fActivePopupWidget;
};

namespace ServicesFrDetail {
void LogCallback(const char *text);
}

template<class Fn>
auto TServicesFr::Guarded(Fn fn)
{
    return [self = QPointer<TServicesFr>(this), fn = std::move(fn)](auto &&...args) {
        if (self)
            fn(self.data(), std::forward<decltype(args)>(args)...);
    };
}

template<class T>
TCreatingCode<T> TServicesFr::TransformCode(TSimpleCode<T> c)
{
    return [c = std::move(c)](int retry, bool &) {
        return c(retry);
    };
}

template<class Result>
std::function<void(Result)> TServicesFr::FinishEntry(std::function<void(Result)> workfinished)
{
    return Guarded([workfinished = std::move(workfinished)](TServicesFr *, Result res) {
        ServicesFrDetail::LogCallback("in callback");
        if (workfinished)
            workfinished(res);
        ServicesFrDetail::LogCallback("end in callback");
    });
}

template<class T>
void TServicesFr::Call(TSimpleCode<T> work, TCreationFinished<T> workfinished,
                       const QString &workname)
{
    VASSERT(Caller() != nullptr);
    Remember(Caller()->DoWorkAdvancedAF<T>(this, TransformCode<T>(std::move(work)), workname,
                                           FinishEntry<T *>(std::move(workfinished)),
                                           DefaultFailureEntry()));
}

template<class T>
void TServicesFr::Call(TSimpleCode<T> work, TCreationFinished<T> workfinished, TFailed failed,
                       const QString &workname)
{
    VASSERT(Caller() != nullptr);
    TFailed guardedFailed
            = Guarded([failed = std::move(failed)](TServicesFr *, const Exception &e) {
                  if (failed)
                      failed(e);
              });
    Remember(Caller()->DoWorkAdvancedAF<T>(this, TransformCode<T>(std::move(work)), workname,
                                           FinishEntry<T *>(std::move(workfinished)),
                                           std::move(guardedFailed)));
}

template<class T>
void TServicesFr::Call(std::vector<TSimpleCode<T>> works, TCreationsFinished<T> workfinished)
{
    VASSERT(Caller() != nullptr);
    std::vector<TCreatingCode<T>> transformed;
    transformed.reserve(works.size());
    for (auto &work : works)
        transformed.push_back(TransformCode<T>(std::move(work)));
    Remember(Caller()->DoWorksAdvancedAF<T>(
            this, std::move(transformed),
            FinishEntry<const std::vector<T *> &>(std::move(workfinished)), DefaultFailureEntry()));
}
