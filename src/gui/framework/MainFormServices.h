#pragma once

class TDialogF;
class TServicesFr;

// What the screen base frame, the frame releaser and the dialog need of the main form. The
// application shell's main form implements it and sets NewLoginF at start-up; tests set a small
// implementation of their own. Everything here runs on the GUI thread.
class IMainFormServices
{
public:
    virtual ~IMainFormServices() = default;

    // The program's single dialog, created on the first call with the main form as parent.
    virtual TDialogF *GetDialog() = 0;
    // Places a created screen on the page after the current one; with checkaccessright a screen
    // the session does not grant is not shown (the main form tells the user why).
    virtual void ShowNewFrame(TServicesFr *frm, bool checkaccessright) = 0;
    // Goes back one page and destroys the page that was left; called after the screen on it
    // has been detached.
    virtual void ChangeToPrevTab() = 0;
    // Ends the program (closes the main form and leaves the message loop).
    virtual void TerminateApplication() = 0;
};

// The main form; not owned. Null until the shell has created its main form.
extern IMainFormServices *NewLoginF;
