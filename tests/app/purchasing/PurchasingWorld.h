#pragma once

// Goods receipt in the real shell: the reference server, a session logged in as the given user on
// the given device (KASSE-01, branch 1, unless named) with DSCall as the screens' caller, the
// shared pictures, and the main form with hand-driven ticks. The purchasing screens are
// registered once per test program.

#include "api/ClientModule2.h"
#include "app/purchasing/PurchasingRegistration.h"
#include "app/shell/NewLoginF.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/TempAppFolder.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class PurchasingWorld
{
public:
    PurchasingWorld(TRefServer &server, const QString &user, const QString &password,
                    const QString &device = QStringLiteral("KASSE-01"))
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        static const bool registered = [] {
            RegisterPurchasingScreens();
            return true;
        }();
        Q_UNUSED(registered);
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        SetDebugComputerName(device);
        int usernr = 0;
        const TLoginResult login
                = dm.FirstLogin(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                                user, password, QStringLiteral("push-1"), usernr);
        ok = login.ResultType == TLoginResultType::lrOK;
        rights.LoadAccessRights({QStringLiteral("TWarenEingangFr")});
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        form->SetActivePage(TNewLoginF::kLoginPage);
    }
    ~PurchasingWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    template<class T>
    T *Open(const QString &className, std::function<void(T &)> init = {})
    {
        TServicesFr *screen = TServicesFr::Host().OpenFrame(className, [init](TServicesFr *s) {
            if (init)
                init(*qobject_cast<T *>(s));
        });
        return qobject_cast<T *>(screen);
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
    bool Idle()
    {
        return QTest::qWaitFor(
                [this] {
                    Tick();
                    return TNewLoginF::WorkNames().isEmpty();
                },
                30000);
    }
    // Enter in an edit: the key's deferred steps run, then the server works.
    bool Enter(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        return Idle();
    }
    // The text and caption of the dialog while it shows; empty otherwise.
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }
    QString DialogCaption()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Caption() : QString();
    }
    void AnswerMessage()
    {
        if (form->GetDialog()->isVisible()) {
            form->GetDialog()->btnSMOK->click();
            Tick();
        }
    }

    TempAppFolder home;
    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM dm;
    TSourcesDM sources;
    // The main form's own check of screen classes: the goods receipt is secured.
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
    bool ok = false;
};

// The parameters of each logged request of a method, as compact JSON texts.
inline QStringList LoggedParams(const TRefServer &server, const QString &method)
{
    QStringList params;
    for (const QJsonValue &entry : server.LogOf(method))
        params.append(QString::fromUtf8(
                QJsonDocument(entry.toObject().value(QStringLiteral("params")).toArray())
                        .toJson(QJsonDocument::Compact)));
    return params;
}

// One value of the server's database (read only).
inline QVariant ServerValue(const TRefServer &server, const QString &sql)
{
    const QString name = QStringLiteral("purchasing-%1").arg(server.Port());
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    QSqlQuery q(QSqlDatabase::database(name));
    q.exec(sql);
    return q.next() ? q.value(0) : QVariant();
}
