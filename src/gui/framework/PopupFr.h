#pragma once

#include "gui/framework/PopupBox.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class IMainFormServices;
class QLabel;
class QPushButton;
class QScrollArea;
class TMRoundRect;
class TPopupFr;

// Size class of a popup frame (Big is the Large of PopupBoxRect).
enum class TSizeType { Small, Middle, Big };

using TClosing = std::function<void(QObject *Sender)>;
using TOnClosePopup = std::function<void(TPopupFr *Sender)>;
using TOnPopupFrSave = std::function<void(TPopupFr *Sender)>;
// Set the flag to keep the popup frame open.
using TOnBeforeClosePopup = std::function<void(bool &cancel)>;
using TOnManualClose = std::function<void()>;

// A popup laid over the main form's client area as a frame of the main form, hosting one inner
// frame: a veil, and on it the box with a caption bar ("Schliessen", caption, "Speichern") and
// the content. The main form shows it (IMainFormServices::ShowPopup), which sets fOnClosing to
// take it off again and free it. It registers its scroll box with the main form's scroll
// registry, so a focused field scrolls above the on-screen keyboard.
//
// GUI thread only.
class TPopupFr : public QWidget
{
    Q_OBJECT

public:
    explicit TPopupFr(QWidget *owner = nullptr);
    // Unregisters from the scroll registry and cleans the content.
    ~TPopupFr() override;

    // A new popup frame with the size class and caption.
    static TPopupFr *CreateWith(QWidget *owner, const QString &caption, TSizeType size);

    // Creates a frame of class T owned by the popup frame and hosts it in the scroll box.
    template<class T>
    T *AssignFrame();
    // Hosts a frame that belongs to somebody else over the whole content; it must exist.
    void AssignNotOwn(QWidget *frame);

    // The closing steps, then fOnClosing.
    void ExplicitClose();
    // What "Speichern" does without a manual-close handler.
    void ExplicitSaveAndClose();
    // Only fOnClosing: nothing is cleaned.
    void ExplicitOnlyHide();

    QString GetCaption() const;
    void SetCaption(const QString &text);
    QString GetSaveBtnText() const;
    void SetSaveBtnText(const QString &text);
    QWidget *GetNestedFrame() const { return fInnerFrame; }
    void SetSize(TSizeType size);
    TSizeType Size() const { return fsizetype; }
    // Removes everything hosted in the content; the popup's own scroll box stays.
    void DeleteContent();
    // Cancels the inner frame's calls; frees an owned inner frame (and the content), only
    // takes out one that belongs to somebody else.
    void CleanAndClear();

    // Handlers; see the class comment for who sets which.
    TClosing fOnClosing;
    TOnClosePopup fOnclosePopup;
    TOnPopupFrSave fOnSave;
    TOnManualClose fOnManualClose;
    TOnBeforeClosePopup fOnBeforeClosePopup;
    // True after creation: closing frees the inner frame and clears the content.
    bool fDeleteAndCleanOnClose = true;

    // The controls.
    TPopupVeil *Rectangle1;
    TMRoundRect *Rectangle2;
    TMRoundRect *RecHeader;
    QLabel *LCaption;
    QPushButton *btnClose;
    QPushButton *btnSave;
    TMRoundRect *RecContent;
    QScrollArea *VertScrollBox1;
    QWidget *Layout1;
    TMRoundRect *MRoFooter;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void DoClosing();
    void DoSaveAndClose();
    void CallOnClosing();
    void btnCloseClick();
    void btnSaveClick();
    void HostInLayout(QWidget *frame);

    TPopupBoxParts fparts;
    bool fInnerFrameNotOwned = false;
    TSizeType fsizetype = TSizeType::Small;
    QPointer<QWidget> fInnerFrame;
    QPointer<QWidget> fregistry; // the scroll registry registered with (a TScrollableF)
};

template<class T>
T *TPopupFr::AssignFrame()
{
    T *frame = new T(this);
    HostInLayout(frame);
    return frame;
}

// The main form's side of popup frames; the shell's main form and the tests' main form call
// these from their ShowPopup and HidePopup.
namespace PopupHost {

// Lays the frame over the whole main form and shows it, with the cover panel (may be null) in
// front of it. The frame must exist and not be shown yet. fOnClosing becomes mainform's
// HidePopup.
void Show(IMainFormServices *mainform, TPopupFr *frame, QWidget *cover);
// Takes the frame off the main form, which must hold it, and frees it (later, since this runs
// inside a click of the frame). Nothing for null.
void Hide(IMainFormServices *mainform, TPopupFr *frame);

} // namespace PopupHost
