#pragma once

class IScreenHost;
class TDialogF;
class TPopupFr;
class TScrollableF;
class TServicesFr;
class TZOQPopupF;

// What the screen base frame, the frame releaser, the dialog and the popups need of the main
// form. The application shell's main form (a TScrollableF) implements it and sets NewLoginF at
// start-up; tests set a small implementation of their own. Everything here runs on the GUI
// thread.
//
// A main form lists this interface after its form base class, so that this destructor (which
// clears NewLoginF) runs before the form's children, among them the popups, are freed.
class IMainFormServices
{
public:
    // A main form this wide or wider counts as a tablet.
    static constexpr int kTabletMinWidth = 751;

    virtual ~IMainFormServices();

    // The program's single dialog, created on the first call with the main form as parent.
    virtual TDialogF *GetDialog() = 0;
    // What screens may ask of the shell (TServicesFr::Host); null where no shell hosts them.
    virtual IScreenHost *Host() { return nullptr; }
    // Places a created screen on the page after the current one; with checkaccessright a screen
    // the session does not grant is not shown (the main form tells the user why).
    virtual void ShowNewFrame(TServicesFr *frm, bool checkaccessright) = 0;
    // Goes back one page and destroys the page that was left; called after the screen on it
    // has been detached.
    virtual void ChangeToPrevTab() = 0;
    // Ends the program (closes the main form and leaves the message loop).
    virtual void TerminateApplication() = 0;

    // The main form as a widget: the parent of the dialog and the popups, and the scroll
    // registry of the popup frames.
    virtual TScrollableF *Form() = 0;
    // Height of the top bar (RTop), which popups leave free.
    virtual int TopBarHeight() = 0;
    // Lays a popup frame over the screens: PopupHost::Show (gui/framework/PopupFr.h) with the
    // form's cover panel, which stays in front of the popup while calls run.
    virtual void ShowPopup(TPopupFr *frame) = 0;
    // Takes a shown popup frame off the form and frees it; nothing for null.
    virtual void HidePopup(TPopupFr *frame) = 0;

    // The main form's client width and height.
    virtual int RealWidth();
    virtual int RealHeight();
    bool IsTablet() { return RealWidth() >= kTabletMinWidth; }
    // The program runs in portrait as far as its layouts are concerned.
    virtual bool IsPortrait() { return true; }

    // The popup form shown last; set by TZOQPopupF::ShowPopup, cleared when that popup goes.
    TZOQPopupF *PopupForm() const { return fPopupForm; }
    void SetPopupForm(TZOQPopupF *popup) { fPopupForm = popup; }

private:
    TZOQPopupF *fPopupForm = nullptr; // not owned
};

// The main form; not owned. Null until the shell has created its main form, and again once its
// destruction has begun.
extern IMainFormServices *NewLoginF;
