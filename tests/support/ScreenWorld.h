#pragma once

// An area's screens in the real shell: the reference server, a session logged in as the given
// user on the given device (KASSE-01, branch 1, unless named) with DSCall as the screens' caller,
// the shared pictures, and the main form with hand-driven ticks. The area registers its screens
// once per test program; the main form checks the listed screen classes as secured.

#include "api/ClientModule2.h"
#include "api/LogonMethodsClient.h"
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
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

class TScreenWorld
{
public:
    TScreenWorld(TRefServer &server, const QString &user, const QString &password,
                 const QString &device, const QStringList &securedScreens)
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        SetDebugComputerName(device);
        int usernr = 0;
        const TLoginResult login
                = dm.FirstLogin(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                                user, password, QStringLiteral("push-1"), usernr);
        ok = login.ResultType == TLoginResultType::lrOK;
        rights.LoadAccessRights(securedScreens);
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        form->SetActivePage(TNewLoginF::kLoginPage);
    }
    ~TScreenWorld() { Close(); }
    TScreenWorld(const TScreenWorld &) = delete;
    TScreenWorld &operator=(const TScreenWorld &) = delete;

    // Closes the main form and frees the screens. A world with members of its own calls it
    // first in its destructor: the screens may still use those members while they close.
    void Close()
    {
        if (ThreadDM != &threadDM)
            return;
        delete form;
        form = nullptr;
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
    // Waits until no work of the screens runs any more. With tickWhileIdle the ticks run
    // meanwhile, so work queued behind a tick starts too; without, the test ticks by hand and
    // sees the order in which queued work starts.
    bool Idle()
    {
        return QTest::qWaitFor(
                [this] {
                    if (tickWhileIdle)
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
    // The text and caption of the dialog while it shows; empty otherwise.
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }
    QString DialogCaption()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Caption() : QString();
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
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
    bool ok = false;
    bool tickWhileIdle = true;
};

// The parameters of each logged request of a method, as compact JSON texts; with answeredOnly
// only those the server answered with 200.
inline QStringList LoggedParams(const TRefServer &server, const QString &method,
                                bool answeredOnly = false)
{
    QStringList params;
    for (const QJsonValue &entry : server.LogOf(method))
        if (!answeredOnly || entry.toObject().value(QStringLiteral("status")).toInt() == 200)
            params.append(QString::fromUtf8(
                    QJsonDocument(TRefServer::Params(entry)).toJson(QJsonDocument::Compact)));
    return params;
}

inline QStringList AnsweredParams(const TRefServer &server, const QString &method)
{
    return LoggedParams(server, method, true);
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

// One value of the server's database (read only).
inline QVariant ServerValue(const TRefServer &server, const QString &sql)
{
    const QString name = QStringLiteral("world-%1").arg(server.Port());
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
