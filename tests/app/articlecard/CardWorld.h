#pragma once

// The article card in the real shell: the reference server, a session logged in as the given
// user on device KASSE-01 with DSCall as the screens' caller, the article settings store, and
// the main form with hand-driven ticks. Screens the card opens by class are recorded stand-ins
// (CardStandIns) that a test registers when it needs them.

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "app/shell/NewLoginF.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/FrReleaserDM.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"
#include "services/DeviceIdentity.h"
#include "services/ThreadDM.h"
#include "support/RefServer.h"

#include <QTest>

// What the stand-ins were told, in order: "TPreiseListFr.Init(8)".
inline QStringList &OpenLog()
{
    static QStringList log;
    return log;
}

// A screen or tab frame that the card opens by class and loads with one number.
class TRecordingFr : public TServicesFr, public IFrameDetail
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    bool FrameIsLoaded() override { return true; }
    void Init(int value) override
    {
        OpenLog().append(QLatin1String(metaObject()->className())
                         + QStringLiteral(".Init(%1)").arg(value));
    }
};

#define VELKORA_RECORDING_SCREEN(Name)                                                             \
    class Name : public TRecordingFr                                                               \
    {                                                                                              \
        Q_OBJECT                                                                                   \
    public:                                                                                        \
        using TRecordingFr::TRecordingFr;                                                          \
    };

class CardWorld
{
public:
    CardWorld(TRefServer &server, const QString &user, const QString &password)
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
        OpenLog().clear();
    }
    ~CardWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    // Opens the card on the screen stack the way the article search does.
    TArtikelDetailNewFr *OpenCard(std::function<void(IArtikelCard &)> init)
    {
        form->SetActivePage(TNewLoginF::kLoginPage);
        return qobject_cast<TArtikelDetailNewFr *>(OpenArtikelCard(*form, std::move(init)));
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

    TThreadDM threadDM;
    TFrReleaserDM releaser;
    TClientModule2Scope gui;
    TDataSnapAccessDM dm;
    TArtikelSettingsDM store;
    TSourcesDM sources;
    // The main form's own check of screen classes; the card and the stand-ins need no right.
    TAccessRights rights{[] {
        return false;
    }};
    TNewLoginF *form = nullptr;
    bool ok = false;
};
