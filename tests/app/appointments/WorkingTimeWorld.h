#pragma once

// The appointment list and the two working-time screens in the real shell against the reference
// server, logged in as a user. The screens they open of other areas are stand-ins under the
// doors' names that write what they were asked into Told(); the sales editor's stand-in also
// plays the editor embedded in the working-time screens.

#include "app/appointments/AppointmentsRegistration.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/DayNumber.h"
#include "platform/PhoneDialer.h"
#include "support/ScreenWorld.h"

#include <QDate>

inline QStringList &Told()
{
    static QStringList told;
    return told;
}

class TKundeStandIn : public TServicesFr, public IKundenDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Both numbers go into the text, so customer 5 on tab 2 reads "Kunde(5,2)".
    void Init(int kundnr, int tab) override
    {
        Told() << QStringLiteral("Kunde(%1,%2)").arg(kundnr).arg(tab);
    }
    // Starting with texts instead of a number writes nothing, so a test can't see this call in
    // Told().
    void Init(const QString &, const QString &, const QString &, const QString &,
              const QString &) override
    {}
    void SetExitOnBack(bool) override {}
    bool ExitOnBack() const override { return false; }
    void SetOnBack(TOnBack) override {}
    void SetOnKundeCreated(TOnKundeCreated) override {}
    void SetAnsprechNr(int) override {}
    void SetActiveTab(int) override {}
    void btnEditClick() override {}
    int GetRechnungsversand() const override { return 0; }
};

class TRouteStandIn : public TServicesFr, public IKundenGeoFrame
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &s, const QString &plz, const QString &ort,
              const QString &land) override
    {
        // The four texts go in with a single arg call, so a "%1" inside an address is not taken
        // for a placeholder.
        Told() << QStringLiteral("Route(%1|%2|%3|%4)").arg(s, plz, ort, land);
    }
};

class TMailStandIn : public TServicesFr, public IEmailSendungScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int kundnr, const QString &name, const QString &vorname,
              const QString &mailto) override
    {
        // The number fills %1 first; the three texts then fill the remaining placeholders in one
        // pass, giving for example "Mail(5|Name|Vorname|a@b)".
        Told() << QStringLiteral("Mail(%1|%2|%3|%4)").arg(kundnr).arg(name, vorname, mailto);
    }
    void SetSubject(const QString &text) override { Told() << QStringLiteral("Betreff ") + text; }
    void SetAttachment(const QString &path) override { Told() << QStringLiteral("Anhang ") + path; }
};

class TProjektStandIn : public TServicesFr, public IProjektDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int nr) override { Told() << QStringLiteral("Projekt(%1)").arg(nr); }
};

class TWerkstattStandIn : public TServicesFr, public IWerkstattDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int repnr) override { Told() << QStringLiteral("Werkstatt(%1)").arg(repnr); }
    void Init() override {}
    void PrintPDF(int, std::function<void()>) override {}
    void PrintEtikett() override {}
};

class TTerminStandIn : public TServicesFr, public ITerminDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
    void Init(int nr) override { Told() << QStringLiteral("Termin(%1)").arg(nr); }
    void Init(const std::vector<TPersonalData> &, const QVariant &, const QVariant &) override {}
    void DisableNewButton() override { Told() << QStringLiteral("Termin.DisableNewButton"); }
    void SetOnTerminCreated(std::function<void(int)>) override {}
    void SetOnEditTermin(std::function<void()>) override {}
    void SetOnDeleteTermin(std::function<void(int)>) override {}
};

// The document-kind picker: the last one made hands its choice over through Choose.
class TBelegartStandIn : public TServicesFr, public IBelegartSel
{
    Q_OBJECT
public:
    explicit TBelegartStandIn(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        // The newest instance wins: a second picker replaces the first here even while the first
        // still exists.
        Last() = this;
    }
    ~TBelegartStandIn() override
    {
        // Only the instance still published clears the pointer. If an older picker is deleted
        // after a newer one was made, Last() must keep pointing to the newer one.
        if (Last() == this)
            Last() = nullptr;
    }
    // Returns a reference to the pointer itself, so that constructor and destructor can assign
    // through it. It is null while no picker has been made or after the last one was destroyed.
    static TBelegartStandIn *&Last()
    {
        static TBelegartStandIn *last = nullptr;
        return last;
    }
    void Init() override {}
    void SetOnSelectedItem(std::function<void(TVerkaufTyp, const QString &)> event) override
    {
        chosen = std::move(event);
    }
    void SetOnItemInited(std::function<void()>) override {}
    void InitWithVerkauftyp(TVerkaufTyp) override {}
    // Needs a handler set through SetOnSelectedItem first, as calling an empty std::function
    // throws. The text is the same for every typ, so only typ tells choices apart.
    void Choose(TVerkaufTyp typ) { chosen(typ, QStringLiteral("Auftrag")); }
    std::function<void(TVerkaufTyp, const QString &)> chosen;
};

// The sales editor: writes its starts into Told(), keeps its events, and says it is editing
// when told so.
class TEditorStandIn : public TServicesFr, public IInvoiceDetail
{
    Q_OBJECT
public:
    explicit TEditorStandIn(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        Last() = this;
    }
    ~TEditorStandIn() override
    {
        if (Last() == this)
            Last() = nullptr;
    }
    static TEditorStandIn *&Last()
    {
        static TEditorStandIn *last = nullptr;
        return last;
    }
    void Init(TVerkaufTyp typ, const QString &, TInitFromTyp from) override
    {
        // The enums are written as their integer values, so reordering their members changes the
        // texts that tests compare.
        Told() << QStringLiteral("Editor.Neu(%1,%2)").arg(int(typ)).arg(int(from));
    }
    void Init(int anr, TInitMode amode, TVerkaufTyp, TInitFromTyp) override
    {
        Told() << QStringLiteral("Editor(%1,%2)").arg(anr).arg(int(amode));
    }
    void InitFrom(std::optional<int> kundnr, int anr, TInitFromTyp from, bool kompakt,
                  bool autosave) override
    {
        // A missing customer number appears as "-" and the flags as 1 or 0: no customer, anr 17,
        // kompakt on and autosave off gives "Editor.InitFrom(-,17,...,1,0)", with from in between.
        Told() << QStringLiteral("Editor.InitFrom(%1,%2,%3,%4,%5)")
                          .arg(kundnr ? QString::number(*kundnr) : QStringLiteral("-"))
                          .arg(anr)
                          .arg(int(from))
                          .arg(kompakt)
                          .arg(autosave);
    }
    void InitFrom(const QList<int> &) override {}
    void EnableEditMode() override {}
    void ScanModeActive(bool) override {}
    void ToggleSecrets(bool) override {}
    bool IsCreatingOrEditing() const override { return editing; }
    std::optional<int> BelegNR() const override { return std::nullopt; }
    bool IsDetailPanelVisible() const override { return false; }
    void HideDetailPanel() override {}
    bool IsOnFirstPage() const override { return true; }
    void ShowFirstPage() override {}
    void SetOnInvoiceCreated(TOnInvoiceCreated e) override { created = std::move(e); }
    void SetOnRequestChangeView(TOnRequestChangeView) override {}
    void SetOnEditingBegun(TEditingBeginEvent) override {}
    void SetOnEditingFinished(TEditingFinishEvent) override {}
    void SetOnPnlOptionShown(TOnPnlOptionShown) override {}
    void SetOnFakturieren(TFakturierenEvent) override {}

    // Set directly by a test; IsCreatingOrEditing returns it unchanged, and no Init or InitFrom
    // touches it.
    bool editing = false;
    // The one event the editor keeps, so that a test can fire it as if an invoice had been
    // created; the other setters drop their handlers.
    TOnInvoiceCreated created;
};

// Remembers what it was asked to dial.
class TDialRecorder : public TPhoneDialer
{
public:
    // Holds only a reference, so the list must outlive the recorder.
    explicit TDialRecorder(QStringList &calls)
        : fcalls(calls)
    {}
    void Call(const QString &number) override { fcalls << number; }

private:
    QStringList &fcalls;
};

class WorkingTimeWorld : public TScreenWorld
{
public:
    WorkingTimeWorld(TRefServer &server, const QString &user, const QString &password)
        : TScreenWorld(server, user, password, QStringLiteral("KASSE-01"), {})
    {
        static const bool registered = [] {
            RegisterAppointmentsScreens();
            TScreenRegistry &r = TScreenRegistry::Instance();
            r.Unregister(kTerminDetailScreen.ClassName());
            r.RegisterStandIn<TTerminStandIn>(kTerminDetailScreen);
            r.RegisterStandIn<TKundeStandIn>(kKundenDetailScreen);
            r.RegisterStandIn<TRouteStandIn>(kKundenGeoFrame);
            r.RegisterStandIn<TMailStandIn>(kEmailSendungScreen);
            r.RegisterStandIn<TProjektStandIn>(kProjektDetailScreen);
            r.RegisterStandIn<TWerkstattStandIn>(kWerkstattDetailScreen);
            r.RegisterStandIn<TBelegartStandIn>(kBelegartSelScreen);
            r.RegisterStandIn<TEditorStandIn>(kInvoiceDetailScreen);
            return true;
        }();
        Q_UNUSED(registered);
        form->SetAccessRights(nullptr);
        // Drops entries left by an earlier world, so each test starts with an empty list.
        Told().clear();
    }
    // Runs before the base class destructor, while the whole world still exists.
    ~WorkingTimeWorld() { Close(); }
};

// The sample day of the appointment list: 400 days after today.
inline double ListDay()
{
    // Reads the clock on each call, so the result moves on by one day at midnight.
    return DayNumber::FromDate(QDate::currentDate().addDays(400));
}
