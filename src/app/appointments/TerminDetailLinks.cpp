/*
 * Turns linked records into list entries of the drawer and keeps the row texts in step with them.
 * Rows from the server come in through the Fill methods and picks through the Found methods; both
 * use the same Add methods, which store the record's number as the entry's identity and its short
 * name under one shared key. RefreshSummaries then joins the values of that key into the rows. The
 * Fill methods leave this last step to their caller. Tapped entries go the other way, from the
 * number to the record's screen.
 */
#include "app/appointments/TerminDetailFr.h"

#include "app/appointments/CustomSelBelegFr.h"
#include "app/appointments/OrtSucheFr.h"
#include "app/appointments/TerminDetailRow.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"

#include <QPointer>

// The five lists of linked records: filling them from the server, adding picks of the
// searches, the summaries in the rows, and the records an entry opens.

using namespace TerminDetailRules;

namespace {

// The extra value of every entry that the row's summary joins.
const QString kNamesKey = QStringLiteral("names");

// A null field becomes an empty string, so callers can join and trim texts without testing for
// null.
QString LinkText(const MemTable &ds, const char *name)
{
    const MemField &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString();
}

// A null number becomes 0. The customer, document and workshop lists compare numbers, so two rows
// without one count as the same record and only the first is listed.
int LinkInt(const MemTable &ds, const char *name)
{
    const MemField &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

// --- The five lists --------------------------------------------------------------------------

void TTerminDetailFr::FillPersonals(MemTable &ads)
{
    // Emptied first, so a reload replaces the entries instead of adding to them. The loop starts
    // at the table's current row and does not rewind: the table must arrive on its first row and
    // is left at its end. The other four Fill methods work the same way.
    CSPersonal->Clear();
    for (; !ads.Eof(); ads.Next()) {
        TPersonalData p;
        p.nr = LinkInt(ads, "personalnr");
        p.name = LinkText(ads, "name");
        p.vorname = LinkText(ads, "vorname");
        p.abteilung = LinkInt(ads, "abteilung");
        p.komplettname = LinkText(ads, "komplettname");
        p.ort = LinkText(ads, "ort");
        p.strasse = LinkText(ads, "strasse");
        p.plz = LinkText(ads, "plz");
        AddPersonalToCSPersonal(p);
    }
}

void TTerminDetailFr::FillKunden(MemTable &ads)
{
    CSKunden->Clear();
    for (; !ads.Eof(); ads.Next()) {
        TKundeData k;
        k.nr = LinkInt(ads, "kundnr");
        k.name = LinkText(ads, "name");
        k.vorname = LinkText(ads, "vorname");
        k.strasse = LinkText(ads, "strasse");
        k.plz = LinkText(ads, "plz");
        k.ort = LinkText(ads, "ort");
        k.tel = LinkText(ads, "TELEFON1");
        k.land = LinkText(ads, "land");
        // Unlike the staff rows, no ready-made full name is read from the customer rows. It is put
        // together here because the entry uses it both as caption and in the summary.
        k.komplettname = KundeKomplettname(k.vorname, k.name);
        AddKundeToCSKunden(k);
    }
}

void TTerminDetailFr::FillLieferanten(MemTable &ads)
{
    CSLieferant->Clear();
    for (; !ads.Eof(); ads.Next()) {
        TLieferantData l;
        l.nr = LinkInt(ads, "nr");
        l.name = LinkText(ads, "bez");
        AddLieferantToCSLieferant(l);
    }
}

void TTerminDetailFr::FillBelege(MemTable &ads)
{
    CSBelege->Clear();
    for (; !ads.Eof(); ads.Next())
        AddBelegToCSBelege(ads, LinkInt(ads, "rechnr"));
}

void TTerminDetailFr::FillWerkstatt(MemTable &ads)
{
    CSWerkstatt->Clear();
    // With an empty first name, " Muster" is trimmed to "Muster", and order 17 then reads "17
    // Muster" in the list. Without any name only "17" remains.
    for (; !ads.Eof(); ads.Next())
        AddWerkstattToCSWerkstatt(
                QString(LinkText(ads, "vorname") + QLatin1Char(' ') + LinkText(ads, "name"))
                        .trimmed(),
                LinkInt(ads, "repnr"));
}

void TTerminDetailFr::AddPersonalToCSPersonal(const TPersonalData &adata)
{
    // Does not look for a number already listed: PersonalFound does so before calling, while
    // FillPersonals and AppendPersonals add each person they are given.
    CSPersonal->AddItem(adata.komplettname, adata.nr, {kNamesKey}, {adata.komplettname},
                        PersonalDetail(adata));
}

void TTerminDetailFr::AddKundeToCSKunden(const TKundeData &adata)
{
    if (IsSameIDItem(CSKunden, adata.nr))
        return;
    CSKunden->AddItem(adata.komplettname, adata.nr, {kNamesKey}, {adata.komplettname},
                      KundeDetail(adata));
}

void TTerminDetailFr::AddLieferantToCSLieferant(const TLieferantData &adata)
{
    CSLieferant->AddItem(adata.name, adata.nr, {kNamesKey}, {adata.name}, QString());
}

void TTerminDetailFr::AddBelegToCSBelege(const MemTable &aDS, int aNr)
{
    if (IsSameIDItem(CSBelege, aNr))
        return;
    // The value stands before the key here, the reverse of the AddItem calls of the other lists.
    // Swapped, the number would not be stored under the key that RefreshSummaries asks for.
    CSBelege->AddItem(aDS, aNr, {QString::number(aNr)}, {kNamesKey});
}

void TTerminDetailFr::AddWerkstattToCSWerkstatt(const QString &aText, int aNr)
{
    if (IsSameIDItem(CSWerkstatt, aNr))
        return;
    const QString text = QString(QString::number(aNr) + QLatin1Char(' ') + aText).trimmed();
    CSWerkstatt->AddItem(text, aNr, {kNamesKey}, {QString::number(aNr)}, QString());
}

void TTerminDetailFr::AppendPersonals(const std::vector<TPersonalData> &apersonals)
{
    for (const TPersonalData &p : apersonals)
        AddPersonalToCSPersonal(p);
    // Once after the loop, as each call rebuilds the details of all five rows.
    RefreshSummaries();
}

bool TTerminDetailFr::IsSameIDItem(const TCustomSelFr *acs, int aid)
{
    // Identity is the number alone, so entries with equal names but different numbers can stand
    // side by side.
    return acs->GetAllIntValues().contains(aid);
}

void TTerminDetailFr::RefreshSummaries()
{
    // Each detail is rebuilt from the whole list, so repeated calls do not double a name.
    // RefreshListItems comes last, when all five rows have their new detail.
    lbiMitarbeiter->SetDetail(CSPersonal->GetAllSpecValuesString(kNamesKey));
    lbiKunden->SetDetail(CSKunden->GetAllSpecValuesString(kNamesKey));
    lbiLieferanten->SetDetail(CSLieferant->GetAllSpecValuesString(kNamesKey));
    lbiBelege->SetDetail(CSBelege->GetAllSpecValuesString(kNamesKey));
    lbiServiceAuftraege->SetDetail(CSWerkstatt->GetAllSpecValuesString(kNamesKey));
    RefreshListItems();
}

void TTerminDetailFr::PersonalFound(const TPersonalData &adata)
{
    if (!IsSameIDItem(CSPersonal, adata.nr))
        AddPersonalToCSPersonal(adata);
    RefreshSummaries();
}

void TTerminDetailFr::KundeFound(const TKundeData &adata)
{
    AddKundeToCSKunden(adata);
    RefreshSummaries();
}

void TTerminDetailFr::LiefFound(const TLieferantData &adata)
{
    if (!IsSameIDItem(CSLieferant, adata.nr))
        AddLieferantToCSLieferant(adata);
    RefreshSummaries();
}

void TTerminDetailFr::BelegFound(QObject *sender, int rechnr)
{
    (void)rechnr;
    // The number passed in is ignored. The search is asked for its table and number instead, since
    // the entry is built from the table. If the sender is no IRechSuche or has no data, nothing is
    // added.
    auto *search = dynamic_cast<IRechSuche *>(sender);
    MemTable *ds = nullptr;
    int nr = 0;
    if (search && search->TryGetData(ds, nr) && ds) {
        AddBelegToCSBelege(*ds, nr);
        RefreshSummaries();
    }
    // Runs even when nothing was added, but only after the entry is made, because ds points to a
    // table that the search handed out.
    Host().CloseFree();
}

void TTerminDetailFr::WerkstattFound(int aRepNr)
{
    if (!IsSameIDItem(CSWerkstatt, aRepNr))
        AddWerkstattToCSWerkstatt(QString::number(aRepNr), aRepNr);
    RefreshSummaries();
    Host().CloseFree();
}

// --- Searches --------------------------------------------------------------------------------

void TTerminDetailFr::BPersSucheClick()
{
    // Attendees are chosen from all staff, so the staff search opens without its screen right;
    // the staff record behind an entry still asks for its own.
    if (!ScreenEntries::Offered(kPersonalSucheScreen))
        return;
    // A pick may arrive when this screen is already gone. QPointer turns null once the widget is
    // destroyed, so the callback tests it before use; a captured this would dangle. The other
    // searches below do the same.
    QPointer<TTerminDetailFr> self(this);
    Host().OpenFrame(
            kPersonalSucheScreen.ClassName(),
            [self](TServicesFr *screen) {
                // Two separate interfaces of one screen: each cast gives null if the screen lacks
                // that interface, and its step is then left out.
                if (auto *picker = dynamic_cast<IPersonalSucheScreen *>(screen))
                    picker->SetOnSelectedEvent([self](const TPersonalData &p) {
                        if (self)
                            self->PersonalFound(p);
                    });
                if (auto *search = dynamic_cast<ISearchScreen *>(screen))
                    search->InitSearch(QString(), false);
            },
            false);
}

void TTerminDetailFr::BKundenSucheClick()
{
    if (!ScreenEntries::Offered(kKundenSucheScreen))
        return;
    QPointer<TTerminDetailFr> self(this);
    Host().Open<ISearchScreen>(kKundenSucheScreen, [self](ISearchScreen &search) {
        if (auto *picker = dynamic_cast<IKundenSucheScreen *>(&search))
            picker->SetOnSelectedEvent([self](const TKundeData &k) {
                if (self)
                    self->KundeFound(k);
            });
        search.InitSearch(QString(), false);
    });
}

void TTerminDetailFr::btnSearchLiefClick()
{
    QPointer<TTerminDetailFr> self(this);
    Host().Open<ILieferSucheScreen>(kLieferSucheScreen, [self](ILieferSucheScreen &search) {
        search.SetOnSelected([self](const TLieferantData &l) {
            if (self)
                self->LiefFound(l);
        });
        search.Init(QString());
    });
}

void TTerminDetailFr::BBelegeSucheClick()
{
    if (!ScreenEntries::Offered(kRechSucheScreen))
        return;
    QPointer<TTerminDetailFr> self(this);
    Host().Open<IRechSuche>(kRechSucheScreen, [self](IRechSuche &search) {
        search.SetOnSelectedItem([self](QObject *sender, int rechnr) {
            if (self)
                self->BelegFound(sender, rechnr);
        });
        search.Init();
    });
}

void TTerminDetailFr::BSearchWerkstattClick()
{
    if (!ScreenEntries::Offered(kWerkstattSucheScreen))
        return;
    QPointer<TTerminDetailFr> self(this);
    OpenWerkstattPicker(Host(), [self](int repnr) {
        if (self)
            self->WerkstattFound(repnr);
    });
}

void TTerminDetailFr::btnSearchOrtClick()
{
    QPointer<TTerminDetailFr> self(this);
    Host().OpenFrame(QStringLiteral("TOrtSucheFr"), [self](TServicesFr *screen) {
        auto *search = qobject_cast<TOrtSucheFr *>(screen);
        if (!search)
            return;
        search->Init(QString());
        search->SetOnSelectedEvent([self](const TFoundData &d) {
            if (self)
                self->ortfound(d);
        });
    });
}

// --- Drill-down --------------------------------------------------------------------------------

void TTerminDetailFr::PersonalClicked(int nr)
{
    // Staff records need StaffRecordGranted as well as the offered screen; the other record types
    // below ask only for the second.
    if (!StaffRecordGranted() || !ScreenEntries::Offered(kPersonalDetailScreen))
        return;
    Host().Open<IPersonalDetailScreen>(kPersonalDetailScreen,
                                       [nr](IPersonalDetailScreen &record) { record.Init(nr); });
}

void TTerminDetailFr::KundenClicked(int nr)
{
    if (!ScreenEntries::Offered(kKundenDetailScreen))
        return;
    Host().Open<IKundenDetailScreen>(kKundenDetailScreen,
                                     [nr](IKundenDetailScreen &record) { record.Init(nr, 0); });
}

void TTerminDetailFr::BelegClicked(int nr)
{
    if (!ScreenEntries::Offered(kInvoiceDetailScreen))
        return;
    Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [nr](IInvoiceDetail &doc) {
        doc.Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    });
}

void TTerminDetailFr::WerkstattClicked(int nr)
{
    if (!ScreenEntries::Offered(kWerkstattDetailScreen))
        return;
    Host().Open<IWerkstattDetailScreen>(kWerkstattDetailScreen,
                                        [nr](IWerkstattDetailScreen &order) { order.Init(nr); });
}
