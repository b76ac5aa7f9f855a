#pragma once

// The sales editor in the real shell: the reference server, a session logged in as the given
// user on device KASSE-01 with DSCall as the screens' caller, and the main form with hand-driven
// ticks. Documents a test needs are saved through the sales server first, as a user would have.

#include "api/ClientModule2.h"
#include "app/sales/InvoiceDetailFr.h"
#include "app/sales/SalesRegistration.h"
#include "app/shell/NewLoginF.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenRegistry.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QPushButton>
#include <QTest>

class SalesWorld
{
public:
    SalesWorld(TRefServer &server, const QString &user, const QString &password)
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        SetDebugComputerName(QStringLiteral("KASSE-01"));
        int usernr = 0;
        const TLoginResult login
                = dm.FirstLogin(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                                user, password, QStringLiteral("push-1"), usernr);
        ok = login.ResultType == TLoginResultType::lrOK;
        rights.LoadAccessRights(QStringList());
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        // What the main frame sets at log-on.
        form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        if (!TScreenRegistry::Instance().IsRegistered(kInvoiceDetailScreen.ClassName()))
            RegisterSalesScreens();
    }
    ~SalesWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    // A new editor as the hub embeds it: through the door, in a container of the main form.
    TInvoiceDetailFr *NewEditor()
    {
        TServicesFr *frame = nullptr;
        InvoiceDetail::Create(form, frame);
        auto *editor = qobject_cast<TInvoiceDetailFr *>(frame);
        editor->setGeometry(0, 0, 1024, 768);
        editor->show();
        return editor;
    }

    void Tick()
    {
        threadDM.timerXCallTimer();
        releaser.Timer1Timer();
    }
    void Release()
    {
        for (int i = 0; i < 5; ++i)
            Tick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits until no work of the screens runs any more.
    static bool Idle()
    {
        return QTest::qWaitFor([] { return TNewLoginF::WorkNames().isEmpty(); }, 20000);
    }
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }
    // Answers the open question with "Ja" or "Nein", or the open message with its OK.
    void Answer(bool yes)
    {
        TDialogF *dialog = form->GetDialog();
        QPushButton *button = dialog->btnSMOK->isVisible() ? dialog->btnSMOK
                              : yes                        ? dialog->btnConfirm
                                                           : dialog->btnNoConfirm;
        QTest::mouseClick(button, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            Tick();
    }

    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM dm;
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
    bool ok = false;
};
