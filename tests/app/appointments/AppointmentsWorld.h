#pragma once

// The calendar in the real shell: the reference server, a session logged in as the given user
// with DSCall as the screens' caller, the appointment settings, and the main form with
// hand-driven ticks. The appointment detail and list come with screens of their own; stand-ins
// under the door's names record what the calendar asked of them.

#include "api/ClientModule2.h"
#include "app/appointments/AppointmentsRegistration.h"
#include "app/shell/NewLoginF.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/TerminSettingsDM.h"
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
#include <QTest>

// What the stand-ins were asked, in order ("Init(900020)", "DisableNewButton", ...).
inline QStringList &StandInCalls()
{
    static QStringList calls;
    return calls;
}

class TTerminDetailStandIn : public TServicesFr, public ITerminDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override { StandInCalls() << QStringLiteral("Detail.Init()"); }
    void Init(int nr) override { StandInCalls() << QStringLiteral("Detail.Init(%1)").arg(nr); }
    void Init(const std::vector<TPersonalData> &personal, const QVariant &,
              const QVariant &) override
    {
        StandInCalls() << QStringLiteral("Detail.Init(%1 Mitarbeiter)").arg(personal.size());
    }
    void DisableNewButton() override
    {
        StandInCalls() << QStringLiteral("Detail.DisableNewButton");
    }
    void SetOnTerminCreated(std::function<void(int)> handler) override { created = handler; }
    void SetOnEditTermin(std::function<void()> handler) override { edited = handler; }
    void SetOnDeleteTermin(std::function<void(int)> handler) override { deleted = handler; }

    std::function<void(int)> created;
    std::function<void()> edited;
    std::function<void(int)> deleted;
};

class TTerminListStandIn : public TServicesFr, public ITerminListScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override { StandInCalls() << QStringLiteral("List.Init()"); }
    void Init(int vnr, const QString &name, double) override
    {
        StandInCalls() << QStringLiteral("List.Init(%1 %2)").arg(vnr).arg(name);
    }
    void SetOnBack(std::function<void(int, double)> handler) override { back = handler; }
    std::function<void(int, double)> back;
};

class AppointmentsWorld
{
public:
    // With realDetail the appointment detail is the area's own screen; otherwise (the calendar's
    // tests) a stand-in records what the calendar asks of it. The first world of a test decides.
    AppointmentsWorld(TRefServer &server, const QString &user, const QString &password,
                      bool realDetail = false)
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        static const bool registered = [realDetail] {
            RegisterAppointmentsScreens();
            TScreenRegistry &r = TScreenRegistry::Instance();
            if (!realDetail) {
                r.Unregister(kTerminDetailScreen.ClassName());
                r.RegisterStandIn<TTerminDetailStandIn>(kTerminDetailScreen);
            }
            r.Unregister(kTerminListScreen.ClassName());
            r.RegisterStandIn<TTerminListStandIn>(kTerminListScreen);
            return true;
        }();
        Q_UNUSED(registered);
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        SetDebugComputerName(QStringLiteral("KASSE-01"));
        int usernr = 0;
        const TLoginResult login
                = dm.FirstLogin(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                                user, password, QStringLiteral("push-1"), usernr);
        ok = login.ResultType == TLoginResultType::lrOK;
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        form->SetActivePage(TNewLoginF::kLoginPage);
        StandInCalls().clear();
    }
    ~AppointmentsWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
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
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }

    TempAppFolder home;
    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM dm;
    TSourcesDM sources;
    TTerminSettingsDM settings;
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
                QJsonDocument(TRefServer::Params(entry)).toJson(QJsonDocument::Compact)));
    return params;
}

// The days of the sample cases: W, the first Monday 200 days after today, and the 3rd of the
// month after W + 10 days.
inline double CaseWeek()
{
    QDate d = QDate::currentDate().addDays(200);
    while (d.dayOfWeek() != 1)
        d = d.addDays(1);
    return DayNumber::FromDate(d);
}
inline double CaseThird()
{
    const QDate w = DayNumber::ToDate(CaseWeek()).addDays(10);
    return DayNumber::FromDate(QDate(w.year(), w.month(), 1).addMonths(1).addDays(2));
}
