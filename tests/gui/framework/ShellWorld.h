#pragma once

// The program's real main form over the two GUI modules with hand-driven ticks and a caller on
// the real thread farm; the session grants nothing until a test loads rights.

#include "ScreenWorld.h"
#include "gui/framework/NewLoginF.h"
#include "services/AccessRights.h"

// The main form with the two GUI modules driven by hand.
struct ShellWorld
{
    ShellWorld()
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
        , caller(2)
    {
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        TServicesFr::initservices(&caller);
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->show();
    }
    ~ShellWorld()
    {
        delete form;
        TServicesFr::initservices(nullptr);
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }
    // Frees what the releaser holds.
    void Release()
    {
        for (int i = 0; i < 5; ++i) {
            threadDM.timerXCallTimer();
            releaser.Timer1Timer();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the test's main frame class "TMainFrameFr" from the login page.
    TServicesFr *OpenMainFrame()
    {
        form->SetActivePage(TNewLoginF::kLoginPage);
        return form->OpenFrame(QStringLiteral("TMainFrameFr"));
    }

    TThreadDM threadDM;
    TFrReleaserDM releaser;
    WorldCaller caller;
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
};
