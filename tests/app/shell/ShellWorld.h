#pragma once

// The shell after a real login: the reference server, the session logged in as anna (or the
// user given) on device KASSE-01 with DSCall as the screens' caller, the main form with
// hand-driven ticks, and a stand-in screen for every area the menu and the main frame open,
// recording how it was initialised.

#include "api/ClientModule2.h"
#include "app/shell/MainFrameFr.h"
#include "app/shell/MainMenuFr.h"
#include "app/shell/NewLoginF.h"
#include "app/shell/ShellRegistration.h"
#include "app/shell/ShellSettings.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ShellScreens.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QDebug>
#include <QListWidget>
#include <QTest>

// What the area stand-ins were told, in order: "TKundenSucheFr.Init(42)".
inline QStringList &AreaLog()
{
    static QStringList log;
    return log;
}

class TAreaFr : public TVelkoraFr,
                public IInitScreen,
                public ISearchScreen,
                public IArtikelListScreen,
                public IBelegScreen,
                public IVirtualShelfScreen,
                public IArtikelDetailScreen,
                public IImageScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    void Init() override { Log(QStringLiteral("Init()")); }
    void InitSearch(const QString &text, bool openDetailAfterSearch) override
    {
        FShouldOpenDetailAfterSearch = openDetailAfterSearch;
        Log(QStringLiteral("Init(\"%1\")").arg(text));
    }
    void InitArtikel(const QList<int> &artnrs) override
    {
        Log(QStringLiteral("Init([%1 Artikel])").arg(artnrs.size()));
    }
    void InitFrom(int nr) override { Log(QStringLiteral("InitFrom(%1)").arg(nr)); }
    void InitFrom(int nr, const QString &kind) override
    {
        Log(QStringLiteral("InitFrom(%1,%2)").arg(nr).arg(kind));
    }
    void InitArtikelHub(const QList<int> &artnrs,
                        std::function<void(int belegnr)> onBelegCreated) override
    {
        fOnBelegCreated = std::move(onBelegCreated);
        Log(QStringLiteral("InitArtikelHub([%1 Artikel])").arg(artnrs.size()));
    }
    void InitWithArtikel(int artnr, std::function<void(int)> onSelected) override
    {
        fOnShelfSelected = std::move(onSelected);
        Log(QStringLiteral("InitWithArtikel(%1)").arg(artnr));
    }
    void LoadArtikel(int artnr) override { Log(QStringLiteral("LoadArtikel(%1)").arg(artnr)); }
    void InitImage(const QByteArray &png, int size) override
    {
        image = png;
        Log(QStringLiteral("InitImage(%1)").arg(size));
    }
    bool CloseNeedConfirmation() override
    {
        ++confirmationAsked;
        return needConfirmation;
    }

    bool FShouldOpenDetailAfterSearch = false;
    std::function<void(int)> fOnBelegCreated;
    std::function<void(int)> fOnShelfSelected;
    bool needConfirmation = false;
    int confirmationAsked = 0;
    QByteArray image;

protected:
    void Log(const QString &text)
    {
        AreaLog().append(QLatin1String(metaObject()->className()) + QLatin1Char('.') + text);
    }
};

// The logged-in shell. Screens register before it is made; the test class names the areas.
class ShellWorld
{
public:
    explicit ShellWorld(TRefServer &server, QString user = QStringLiteral("anna"),
                        QString password = QStringLiteral("anna123"))
        : fserver(server)
        , fuser(std::move(user))
        , fpassword(std::move(password))
        , threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        ThreadDM = &threadDM;
        FrReleaserDM = &releaser;
        SetDebugComputerName(QStringLiteral("KASSE-01"));
        LogIn();
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(800, 600);
        settings = new TShellSettings(form);
        settings->IsDebugHook = [this] {
            return debug;
        };
        form->show();
        AreaLog().clear();
    }
    ~ShellWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    void LogIn()
    {
        int usernr = 0;
        const TLoginResult login
                = dm.FirstLogin(fserver.Address(), TRefServer::kWebUser, TRefServer::kWebPassword,
                                fuser, fpassword, QStringLiteral("push-1"), usernr);
        QVERIFY(login.ResultType == TLoginResultType::lrOK);
    }

    // The same rights for the session (the menu asks it) and the main form (it checks again).
    void Grant(const QStringList &names)
    {
        dm.LoadAccessRights(names);
        rights.LoadAccessRights(names);
    }

    TMainFrameFr *OpenMainFrame()
    {
        form->SetActivePage(TNewLoginF::kLoginPage);
        return qobject_cast<TMainFrameFr *>(form->OpenFrame(QStringLiteral("TMainFrameFr")));
    }

    // Runs the deferred queue and the releaser until both are idle.
    void Release()
    {
        for (int i = 0; i < 5; ++i) {
            threadDM.timerXCallTimer();
            releaser.Timer1Timer();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Waits until no work of the screens runs any more. The limit is the screen worlds' own: a
    // 3 MB attachment's call takes seconds under the sanitizers on a busy machine.
    bool Idle()
    {
        if (QTest::qWaitFor([] { return TNewLoginF::WorkNames().isEmpty(); }, 30000))
            return true;
        // Name the work still running, so that a failing wait says what it waited for.
        qWarning() << "still running:" << TNewLoginF::WorkNames();
        return false;
    }

    // Saves a picture of the main form when VELKORA_GRAB_DIR names a folder.
    void Grab(const QString &name)
    {
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (!dir.isEmpty())
            form->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    TRefServer &fserver;
    QString fuser;
    QString fpassword;
    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM dm;
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
    TShellSettings *settings = nullptr; // owned by the form
    bool debug = false;
};

// The texts of a list widget's rows.
inline QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}
