#pragma once

#include "framework/Exception.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class TMRoundRect;
class TZOQPopupF;

// The size class of a popup form (see PopupBoxRect for the sizes).
enum class TZOQPopupSize { Small, Middle, Large, AutoRight, AutoLeft };

// "Speichern" without an info provider.
using TOnSave = std::function<void(TZOQPopupF *Sender)>;
// "Schließen" without an info provider; setting aCancelClosing keeps the popup open.
using TOnCancel = std::function<void(bool &aCancelClosing)>;

struct TShowPopupArgs
{
    TZOQPopupSize size = TZOQPopupSize::Middle;
    TOnSave onSave;
    TOnCancel onCancel;
    // The popup owns the frame and frees it when it closes; else the frame survives the
    // popup, taken out of every widget tree, for whoever owns it.
    bool ownFrame = true;
    // Leaves the popup hidden; the caller shows it.
    bool deferShow = false;
};

// A popup over the main form that hosts one screen frame: a veil over the screens, and on it a
// box with a caption bar ("Schließen", caption, "Speichern") and the frame in a scroll box. It is
// a child of the main form laid over all of it, so it follows the main form's size; without a
// main form it is a window of its own.
//
// A hosted frame that implements IPopupInfoProvider drives the caption bar itself: the header
// buttons then only call it and never close the popup. Otherwise "Schließen" and a tap on the
// veil close it, "Speichern" saves and closes. Every close frees the popup (later, so a close from
// inside a click of the hosted frame is safe); the hosted frame's calls are cancelled first.
//
// The focused control moves above the on-screen keyboard (MoveWhenVK is set), and keyboard
// reports reach the hosted frame's OnVKOn / OnVKOff. GUI thread only.
class TZOQPopupF : public TScrollableF, public IPersistentForm
{
    Q_OBJECT

public:
    // Opens a popup hosting a new frame of class T (a TServicesFr).
    template<class T>
    static TZOQPopupF *ShowPopup(TShowPopupArgs args = {});
    // Opens a popup hosting an existing frame, or none.
    static TZOQPopupF *ShowPopup(TServicesFr *frame, TShowPopupArgs args = {});

    ~TZOQPopupF() override;

    // The hosted frame as a T; null without one. A frame of another class raises an error.
    template<class T>
    T *InnerFrame() const;
    TServicesFr *NestedFrame() const { return fNestedFrame; }
    void SetInnerFrame(TServicesFr *frame);
    // Takes the hosted frame out of the popup's widget tree and forgets it.
    void UnassignNestedFrame();
    // Takes caption and buttons from the hosted frame's IPopupInfoProvider, if it has one.
    void InnerFrameUpdate(QObject *Sender);

    void SetSize(TZOQPopupSize size);
    TZOQPopupSize Size() const { return fpopupSize; }
    QString GetCaption() const;
    void SetCaption(const QString &text);
    bool GetHeaderVisible() const;
    void SetHeaderVisible(bool value);
    bool GetSaveEnabled() const;
    void SetSaveEnabled(bool value);
    // Stores a handler for the hosted frame's content changes; the popup itself never calls it.
    void SetContentChanged(std::function<void(QObject *Sender)> handler)
    {
        fContentChanged = std::move(handler);
    }
    std::function<void(QObject *Sender)> ContentChanged() const { return fContentChanged; }
    // Hides both header buttons and ignores taps on the veil: the hosted frame closes the popup.
    void NoDefaultControl();
    bool HasNoDefaultControl() const { return fNoDefaultControl; }
    // Calls the save handler, then closes.
    void CloseAndSave();
    // Cancels the hosted frame's calls, frees it when the popup owns it, and frees the popup.
    void Close();

    // The nearest popup form among obj's ancestors, or null.
    static TZOQPopupF *GetParent(const QObject *obj);
    // The popup form that hosts obj; hosted frames close their own popup through it.
    static bool TryGetClosest(const QObject *obj, TZOQPopupF *&popup);
    // The popup form shown last, while it lives.
    static TZOQPopupF *LastOpenPopup();

    QWidget *GetInstance() override { return this; }
    // Popup forms never survive a covered screen.
    bool IsPersistent() const { return false; }

    // The controls, from outside in.
    TPopupVeil *ROuter;
    TMRoundRect *RInner;
    TMRoundRect *RHeader;
    QWidget *RHeaderContent;
    QPushButton *btnClose;
    QPushButton *btnSave;
    QLabel *LCaption;
    TMRoundRect *RContent;
    QScrollArea *VertScrollBox1;
    QWidget *Layout1;
    TMRoundRect *MRoFooter;

protected:
    void DoVKOnScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    void DoVKOffScreen(QObject *Sender, bool KeyboardVisible, const QRect &Bounds) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit TZOQPopupF(QWidget *parent);
    static TZOQPopupF *Open(const TShowPopupArgs &args);
    void Finish(const TShowPopupArgs &args);
    // A header press for a frame that drives the header itself; false when it does not.
    bool PassToProvider(void (IPopupInfoProvider::*press)(bool &));
    void btnCloseClick();
    void btnSaveClick();
    void ROuterClick();
    [[noreturn]] void ThrowWrongClass(const char *wanted) const;

    TPopupBoxParts fparts;
    bool fNoDefaultControl = false;
    TZOQPopupSize fpopupSize = TZOQPopupSize::Middle;
    TOnSave fOnSave;
    TOnCancel fOnCancel;
    QPointer<TServicesFr> fNestedFrame;
    bool fFreeOnClose = false;
    bool fclosing = false;
    std::function<void(QObject *Sender)> fContentChanged;
};

template<class T>
TZOQPopupF *TZOQPopupF::ShowPopup(TShowPopupArgs args)
{
    TZOQPopupF *popup = Open(args);
    popup->Finish(args);
    T *frame = new T(args.ownFrame ? static_cast<QWidget *>(popup) : nullptr);
    popup->SetInnerFrame(frame);
    return popup;
}

template<class T>
T *TZOQPopupF::InnerFrame() const
{
    if (!fNestedFrame)
        return nullptr;
    T *frame = dynamic_cast<T *>(fNestedFrame.data());
    if (!frame)
        ThrowWrongClass(T::staticMetaObject.className());
    return frame;
}
