#pragma once

// The till in the real shell: the reference server, a session logged in as "anna" on device
// KASSE-01, the main form with hand-driven ticks, and the till's screens registered once per
// test program. The article search is a stand-in under its door name that remembers its search
// text and hands out the available stock the test sets.

#include "api/ClientModule2.h"
#include "app/shell/NewLoginF.h"
#include "app/till/SuperkasseFr.h"
#include "app/till/TillRegistration.h"
#include "doors/articles/ArtikelPicker.h"
#include "doors/till/TillDoor.h"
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
#include <QTest>

// Stands in for the article search: a pick reports the article with the stock the test set.
class TSucheStandIn : public TServicesFr, public ISearchScreen, public IArtikelPicker
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitSearch(const QString &text, bool) override { Texts().append(text); }
    void SetOnArtikelSelected(TArtikelSelectedEvent handler) override
    {
        fselected = std::move(handler);
    }
    void SetOnMultiArtikelSelected(TMultiArtikelSelectedEvent) override {}
    void SetOnBackButtonClicked(TBackButtonClickedEvent) override {}
    void SetDetailOnSelect(bool) override {}
    bool DetailOnSelect() const override { return true; }
    void SetDoEANTransformations(bool) override {}
    bool DoEANTransformations() const override { return false; }
    void Init(const QString &text) override { Texts().append(text); }
    void InitWith(const std::vector<TArtikelRating> &, bool) override {}
    bool TryGetItemData(TArtikelItemData &data) override
    {
        data.artnr = fpicked;
        data.verfbestand = Stock();
        return true;
    }
    bool IsVerkaufsperre(const QList<int> &) override { return false; }
    QString LastInput() const override { return QString(); }
    void ClearText() override {}
    TServicesFr *Screen() override { return this; }

    // The user taps a result.
    void Pick(int artnr)
    {
        fpicked = artnr;
        if (fselected)
            fselected(*this, artnr);
    }
    static QStringList &Texts()
    {
        static QStringList texts;
        return texts;
    }
    static double &Stock()
    {
        static double stock = 5;
        return stock;
    }

private:
    TArtikelSelectedEvent fselected;
    int fpicked = 0;
};

class TillWorld
{
public:
    // user and password: the staff member who logs on; anna unless a test needs other rights.
    explicit TillWorld(TRefServer &server, const QString &user = QStringLiteral("anna"),
                       const QString &password = QStringLiteral("anna123"))
        : threadDM(TThreadDM::Options{.manualTicks = true})
        , releaser(TFrReleaserDM::Options{.manualTicks = true})
    {
        static const bool registered = [] {
            RegisterTillScreens();
            TScreenRegistry::Instance().Register(
                    kArtikelSucheScreen.ClassName(),
                    [](QWidget *owner) -> TServicesFr * { return new TSucheStandIn(owner); },
                    &typeid(ISearchScreen),
                    [](TServicesFr *screen) -> void * {
                        return static_cast<ISearchScreen *>(static_cast<TSucheStandIn *>(screen));
                    });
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
        rights.LoadAccessRights(
                {QStringLiteral("TSuperkasseFr"), QStringLiteral("TArtikelSucheFr")});
        form = new TNewLoginF;
        form->SetAccessRights(&rights);
        form->resize(1024, 768);
        form->show();
        form->SetActivePage(TNewLoginF::kLoginPage);
        TSucheStandIn::Texts().clear();
        TSucheStandIn::Stock() = 5;
    }
    ~TillWorld()
    {
        delete form;
        Release();
        FrReleaserDM = nullptr;
        ThreadDM = nullptr;
    }

    // The till as the main menu opens it.
    TSuperkasseFr *OpenTill()
    {
        TServicesFr::Host().OpenRoot<IInitScreen>(kSuperkasseScreen,
                                                  [](IInitScreen &s) { s.Init(); });
        Idle();
        return qobject_cast<TSuperkasseFr *>(TServicesFr::Host().CurrentFrame());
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
    // Waits until no work of any screen runs any more (named or not), their answers are in and,
    // with a till, its scan queue is empty and no recalculation is away.
    bool Idle(TSuperkasseFr *till = nullptr, int timeoutMs = 120000)
    {
        int quiet = 0;
        return QTest::qWaitFor(
                [&] {
                    Tick();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    bool busy = !TNewLoginF::WorkNames().isEmpty()
                                || (till && (till->ScansWaiting() > 0 || till->RecalcRunning()));
                    for (TServicesFr *screen : form->findChildren<TServicesFr *>())
                        busy = busy || screen->ActionsRunning();
                    // Quiet twice in a row: an answer that just came is shown by then.
                    quiet = busy ? 0 : quiet + 1;
                    return quiet >= 3;
                },
                timeoutMs);
    }
    // Codes typed into the article input, each with Enter, as fast as a scanner types them.
    void Type(TSuperkasseFr *till, const QStringList &codes)
    {
        for (const QString &code : codes) {
            till->Einput->setText(code);
            QMetaObject::invokeMethod(till->Einput, "returnPressed");
        }
    }
    QString DialogText()
    {
        return form->GetDialog()->isVisible() ? form->GetDialog()->Text() : QString();
    }
    // Answers the dialog with its first button (OK or yes) or its second (no).
    void Answer(bool yes)
    {
        if (!form->GetDialog()->isVisible())
            return;
        TDialogF *dialog = form->GetDialog();
        if (dialog->btnConfirm->isVisible())
            (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
        else
            dialog->btnSMOK->click();
        Tick();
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
