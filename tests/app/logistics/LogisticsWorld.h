#pragma once

// Warehouse logistics in the real shell: the reference server, a session logged in as the given
// user on the given device (KASSE-01 unless named) with DSCall as the screens' caller, the
// goods-issue settings store in a home folder of its own, a fresh logistics session, the shared
// pictures, and the main form with hand-driven ticks. The logistics screens are registered once
// per test program.

#include "api/ClientModule2.h"
#include "api/LogonMethodsClient.h"
#include "app/logistics/LogisticsRegistration.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "app/logistics/WarenAusgabeSettingsDM.h"
#include "app/shell/NewLoginF.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"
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
#include <QTest>

// Stands in for the PDF viewer of the frames area, under its door name only; remembers what it
// was asked to show.
class TPdfShownStandIn : public TServicesFr, public IAddressScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &address) override { Shown().append(address); }
    static QStringList &Shown()
    {
        static QStringList shown;
        return shown;
    }
};

class LogisticsWorld
{
public:
    LogisticsWorld(TRefServer &server, const QString &user, const QString &password,
                   const QString &device = QStringLiteral("KASSE-01"))
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        static const bool registered = [] {
            RegisterLogisticsScreens();
            TScreenRegistry::Instance().Register(
                    kPDFViewerScreen.ClassName(),
                    [](QWidget *owner) -> TServicesFr * { return new TPdfShownStandIn(owner); },
                    &typeid(IAddressScreen),
                    [](TServicesFr *screen) -> void * {
                        return static_cast<IAddressScreen *>(
                                static_cast<TPdfShownStandIn *>(screen));
                    });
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
        rights.LoadAccessRights(
                {QStringLiteral("TWarenAusgabeFr"), QStringLiteral("TLogistikMenuFr")});
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        form->SetActivePage(TNewLoginF::kLoginPage);
    }
    ~LogisticsWorld()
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
    template<class T>
    T *Current()
    {
        return qobject_cast<T *>(TServicesFr::Host().CurrentFrame());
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
        return QTest::qWaitFor([] { return TNewLoginF::WorkNames().isEmpty(); }, 30000);
    }
    // Enter in an edit: the key's deferred step runs, then its server work.
    bool Enter(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        QMetaObject::invokeMethod(edit, "returnPressed");
        Tick();
        return Idle();
    }
    // The text of the dialog while it shows; empty otherwise.
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }
    // Ticks until the object is gone (the releaser frees a closed screen once its works ended).
    bool Freed(const QPointer<QObject> &object)
    {
        return QTest::qWaitFor(
                [&] {
                    Tick();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return object.isNull();
                },
                10000);
    }
    // Closes a message with its OK.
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
    TWarenAusgabeSettingsDM store;
    TLogistikSettingsDM session;
    // The main form's own check of screen classes: goods issue and the logistics menu are
    // secured.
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

// The same for the requests the server answered with 200.
inline QStringList AnsweredParams(const TRefServer &server, const QString &method)
{
    QStringList params;
    for (const QJsonValue &entry : server.LogOf(method))
        if (entry.toObject().value(QStringLiteral("status")).toInt() == 200)
            params.append(QString::fromUtf8(
                    QJsonDocument(entry.toObject().value(QStringLiteral("params")).toArray())
                            .toJson(QJsonDocument::Compact)));
    return params;
}

// The requests the screens sent. The log-ons of the caller's workers are left out: a worker logs
// on before its first work, and how many workers a burst of works gets depends on the machine's
// load (two counters asked at once start a second worker on a busy machine, one after the other
// on an idle one).
inline QJsonArray ScreenRequests(const TRefServer &server)
{
    QJsonArray requests;
    for (const QJsonValue &entry : server.Log())
        if (entry.toObject().value(QStringLiteral("class")).toString()
            != QLatin1String("TLogonMethods"))
            requests.append(entry);
    return requests;
}

// A client module of its own, logged on as the user; nothing when the server refuses.
inline std::unique_ptr<TClientModule2> LoggedOnAs(const TRefServer &server, const QString &user,
                                                  const QString &password)
{
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    if (!module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                auslist))
        return nullptr;
    return module;
}
