#pragma once

// A program without its start-up: an empty home folder of its own with an in-memory credential
// store, the GUI data modules with hand-driven ticks, the GUI thread's client module, the
// session, and the real main form with the session screens registered, against the reference
// server.

#include "api/ClientModule2.h"
#include "app/session/SessionScreens.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/NewLoginF.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/ConnectionManager.h"
#include "services/DataSnapAccessDM.h"
#include "services/TempAppFolder.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QPushButton>
#include <QTest>

inline void RegisterSessionScreensOnce()
{
    if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TUserLoginWithSelectFr")))
        RegisterSessionScreens();
}

class SessionWorld
{
public:
    SessionWorld()
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        RegisterSessionScreensOnce();
        TConnectionManager::SetKeyStore(keys);
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
    }
    ~SessionWorld()
    {
        form.reset();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    // The main form as the program shows it at start.
    TNewLoginF &Open()
    {
        form = std::make_unique<TNewLoginF>();
        form->show();
        return *form;
    }
    static TConnectionData Profile(const TRefServer &server, const QString &user,
                                   const QString &pass)
    {
        return TConnectionData{.webservice = server.Address(),
                               .user = TRefServer::kWebUser,
                               .password = TRefServer::kWebPassword,
                               .velkorauser = user,
                               .velkorapass = pass,
                               .kundenick = QStringLiteral("velkora-demo")};
    }
    // Runs the deferred GUI callbacks (a login, a dialog's answer).
    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            threadDM.timerXCallTimer();
    }
    // Lets the releaser free every closed screen.
    void Release()
    {
        for (int i = 0; i < 20 && releaser.WaitingCount() > 0; ++i)
            releaser.Timer1Timer();
    }
    // Saves a picture of the main form when VELKORA_GRAB_DIR names a folder.
    void Grab(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (!dir.isEmpty())
            form->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    TDialogF *Dialog() { return form->GetDialog(); }
    // Closes a message with its OK button.
    void Answer()
    {
        QTest::mouseClick(Dialog()->btnSMOK, Qt::LeftButton);
        Tick();
    }
    // The text of the dialog when it is up, else empty.
    QString Message() { return Dialog()->isVisible() ? Dialog()->Text() : QString(); }
    template<class T>
    T *Current()
    {
        return qobject_cast<T *>(form->CurrentFrame());
    }

    TempAppFolder folder;
    std::shared_ptr<MemoryKeyStore> keys = std::make_shared<MemoryKeyStore>();
    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM session;
    std::unique_ptr<TNewLoginF> form;
};
