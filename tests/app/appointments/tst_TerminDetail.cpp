#include "AppointmentsWorld.h"

#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/CustomDateTimePickerFr.h"
#include "app/appointments/CustomSelBelegFr.h"
#include "app/appointments/OrtSucheFr.h"
#include "app/appointments/TerminDetailFr.h"
#include "app/appointments/TerminDetailRow.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/Exception.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>

// The appointment detail on the logged-in shell against the reference server's detail cases
// (server/sampledata/407_appointment_detail.sql), 400 days ahead: 900101 with every kind of link
// (staff 101 and 448 without street, customers 20447 without first name and 20002, suppliers
// 70000 and 70001, two documents, workshop order 5), an RTF note, 08:00 to 08:00, a reminder of
// 3 days, priority 2, category 8 (Jürgen/Lager: atribut 6); 900102 with two plain note lines,
// 00:00 to 23:59, a reminder of 100 seconds, floating, category 9 (Jürgen/Lager: atribut 1);
// 900103 the minimal one. The screens the detail drills down to are stand-ins that record
// their Init.

namespace {

QStringList &Opened()
{
    static QStringList calls;
    return calls;
}

class TPersonalDetailStandIn : public TServicesFr, public IPersonalDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int nr) override { Opened() << QStringLiteral("Personal %1").arg(nr); }
};

class TKundenDetailStandIn : public TServicesFr, public IKundenDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int kundnr, int tab) override
    {
        Opened() << QStringLiteral("Kunde %1 %2").arg(kundnr).arg(tab);
    }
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

class TWerkstattDetailStandIn : public TServicesFr, public IWerkstattDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int repnr) override { Opened() << QStringLiteral("Werkstatt %1").arg(repnr); }
    void Init() override {}
    void PrintPDF(int, std::function<void()>) override {}
    void PrintEtikett() override {}
};

// The customer search as a picker: hands over the customer it was told and closes, as the real
// one does.
class TKundenSucheStandIn : public TServicesFr, public IKundenSucheScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitSearch(const QString &, bool) override { Opened() << QStringLiteral("Kundensuche"); }
    void SetOnSelectedEvent(TOnSelectedEvent handler) override { picked = std::move(handler); }
    void SetDetailOnSelect(bool) override {}
    void SetReturnNewKundeImmediately(bool) override {}
    int SelectedNr() const override { return 0; }
    TOnSelectedEvent picked;
};

// The workshop search as a picker; the receiver closes it.
class TWerkstattSucheStandIn : public TServicesFr, public ISearchScreen, public IWerkstattPicker
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitSearch(const QString &, bool) override {}
    void SetOnItemSelected(TOnItemSelected handler) override { picked = std::move(handler); }
    TOnItemSelected picked;
};

double DetailDay()
{
    return DayNumber::FromDate(QDate::currentDate().addDays(400));
}

QStringList VisibleRows(TTerminDetailFr *detail)
{
    QStringList names;
    for (int i = 0; i < detail->lbTerminDetail->layout()->count(); ++i)
        if (auto *row
            = qobject_cast<TDetailRow *>(detail->lbTerminDetail->layout()->itemAt(i)->widget()))
            if (!row->isHidden())
                names << row->objectName();
    return names;
}

int RowIndex(TTerminDetailFr *detail, QWidget *row)
{
    return detail->lbTerminDetail->layout()->indexOf(row);
}

} // namespace

class tst_TerminDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void rightsBits_data();
    void rightsBits();
    void loading_data();
    void loading();
    void rightsOfAnotherUser_data();
    void rightsOfAnotherUser();
    void presets_data();
    void presets();
    void cardLayout();
    void links();
    void drillDown();
    void staffRecordNeedsItsRight();
    void pickerAndDocumentEntry();
    void placeAndSupplierSearch();
    void lateTerminInfoIsDropped();
    void screenshots();

private:
    void NewWorld(const QString &user, const QString &password);
    TTerminDetailFr *Open(int nr);
    TTerminDetailFr *OpenNew(const std::vector<TPersonalData> &staff);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<AppointmentsWorld> fworld;
};

void tst_TerminDetail::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    TScreenRegistry &r = TScreenRegistry::Instance();
    AppointmentsWorld registering(*fserver, QStringLiteral("anna"), QStringLiteral("anna123"),
                                  true);
    r.RegisterStandIn<TPersonalDetailStandIn>(kPersonalDetailScreen);
    r.RegisterStandIn<TKundenDetailStandIn>(kKundenDetailScreen);
    r.RegisterStandIn<TWerkstattDetailStandIn>(kWerkstattDetailScreen);
    r.RegisterStandIn<TKundenSucheStandIn>(kKundenSucheScreen);
    r.RegisterStandIn<TWerkstattSucheStandIn>(kWerkstattSucheScreen);
}

void tst_TerminDetail::NewWorld(const QString &user, const QString &password)
{
    fworld.reset();
    fworld = std::make_unique<AppointmentsWorld>(*fserver, user, password, true);
    // The screen rights are the session's, as in the program.
    fworld->form->SetAccessRights(nullptr);
    Opened().clear();
}

void tst_TerminDetail::init()
{
    NewWorld(QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
    fserver->ClearFaults();
    Opened().clear();
    BelegListEntry::SetCreateItem({});
    if (TerminSettingsDM)
        TerminSettingsDM->ClearData();
}

void tst_TerminDetail::cleanup()
{
    fworld.reset();
}

TTerminDetailFr *tst_TerminDetail::Open(int nr)
{
    auto *detail = qobject_cast<TTerminDetailFr *>(TServicesFr::Host().Open<ITerminDetailScreen>(
            kTerminDetailScreen, [nr](ITerminDetailScreen &d) { d.Init(nr); }));
    if (detail)
        AppointmentsWorld::Idle();
    return detail;
}

TTerminDetailFr *tst_TerminDetail::OpenNew(const std::vector<TPersonalData> &staff)
{
    const double day = DetailDay();
    auto *detail = qobject_cast<TTerminDetailFr *>(TServicesFr::Host().Open<ITerminDetailScreen>(
            kTerminDetailScreen, [staff, day](ITerminDetailScreen &d) {
                d.Init(staff, day + 9.0 / 24, day + 10.0 / 24);
            }));
    if (detail)
        AppointmentsWorld::Idle();
    return detail;
}

void tst_TerminDetail::rightsBits_data()
{
    QTest::addColumn<int>("atribut");
    QTest::addColumn<bool>("loeschen");
    QTest::addColumn<bool>("aendern");
    QTest::addColumn<bool>("verschieben");
    for (int a = 0; a <= 7; ++a)
        QTest::addRow("%d", a) << a << bool(a & 1) << bool(a & 2) << bool(a & 4);
}

// The rights of the loaded appointment are the bits 4 (move later), 2 (change), 1 (delete).
void tst_TerminDetail::rightsBits()
{
    QFETCH(int, atribut);
    QFETCH(bool, loeschen);
    QFETCH(bool, aendern);
    QFETCH(bool, verschieben);
    const TerminDetailRules::TRights r = TerminDetailRules::RightsOf(atribut);
    QCOMPARE(r.loeschen, loeschen);
    QCOMPARE(r.aendern, aendern);
    QCOMPARE(r.verschieben, verschieben);
}

void tst_TerminDetail::loading_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QString>("note");
    QTest::newRow("08:00 to 08:00, RTF note")
            << 900101 << true << QStringLiteral("Gerät anschließen\nAltgerät mitnehmen");
    QTest::newRow("00:00 to 23:59, plain lines")
            << 900102 << false << QStringLiteral("Listen drucken\nZähler einteilen");
}

// The all-day switch is on for exactly one day between start and end; an RTF note is shown as
// its text, a plain one line by line; the row keeps every column of the answer.
void tst_TerminDetail::loading()
{
    QFETCH(int, nr);
    QFETCH(bool, allDay);
    QFETCH(QString, note);
    TTerminDetailFr *detail = Open(nr);
    QVERIFY(detail);
    QCOMPARE(detail->TerminNr(), nr);
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("nr")).AsInteger(), nr);
    QCOMPARE(detail->swGanzerTag->isChecked(), allDay);
    QCOMPARE(detail->Memo1->toPlainText(), note);
    QVERIFY(detail->Memo1->isReadOnly());
    QVERIFY(detail->vtOriginalData.FindField(QStringLiteral("atribut")));
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("fullanleger")).AsString(),
             QStringLiteral("Anna Berger (anna)"));
    // An all-day appointment shows its start day as its end.
    const double beginn = detail->vtData.FieldByName(QStringLiteral("beginn")).AsDateTime();
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("endecalc")).AsDateTime(),
             allDay ? beginn : detail->vtData.FieldByName(QStringLiteral("ende")).AsDateTime());
    // anna holds every right on both categories.
    QVERIFY(detail->CanLoeschen() && detail->CanAendern() && detail->CanVerschieben());
    QCOMPARE(fserver->LogOf(QStringLiteral("TerminInfo")).size(), 1);
}

void tst_TerminDetail::rightsOfAnotherUser_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<bool>("loeschen");
    QTest::addColumn<bool>("aendern");
    QTest::newRow("atribut 6") << 900101 << false << true;
    QTest::newRow("atribut 1") << 900102 << true << false;
}

// Jürgen/Lager is neither creator nor attendee: the "andere" bits of the category count.
void tst_TerminDetail::rightsOfAnotherUser()
{
    QFETCH(int, nr);
    QFETCH(bool, loeschen);
    QFETCH(bool, aendern);
    NewWorld(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    QVERIFY(fworld->ok);
    TTerminDetailFr *detail = Open(nr);
    QVERIFY(detail);
    QCOMPARE(detail->CanLoeschen(), loeschen);
    QCOMPARE(detail->CanAendern(), aendern);
    QCOMPARE(detail->CanVerschieben(), aendern);
    // Without the change right "Bearbeiten" says so and the card stays.
    if (!aendern) {
        detail->btnEdit->click();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Sie haben dazu kein Recht."));
        QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Normal);
    }
}

void tst_TerminDetail::presets_data()
{
    QTest::addColumn<int>("repnr");
    QTest::addColumn<bool>("kunde");
    QTest::addColumn<bool>("ort");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("orders");
    QTest::newRow("workshop order with customer and place")
            << 4711 << true << true << QStringLiteral("Huber, Filiale Salzburg")
            << QStringLiteral("4711");
    QTest::newRow("customer only") << 0 << true << false << QStringLiteral("Huber") << QString();
    QTest::newRow("none") << 0 << false << false << QString() << QString();
}

// A new appointment from the calendar takes the workshop's presets, and "Abbrechen" stays off
// on that path.
void tst_TerminDetail::presets()
{
    QFETCH(int, repnr);
    QFETCH(bool, kunde);
    QFETCH(bool, ort);
    QFETCH(QString, subject);
    QFETCH(QString, orders);
    TerminSettingsDM->FRepNr = repnr;
    if (kunde) {
        TerminSettingsDM->FKunde.nr = 20002;
        TerminSettingsDM->FKunde.name = QStringLiteral("Huber");
        TerminSettingsDM->FKunde.komplettname = QStringLiteral("Karl Huber");
    }
    if (ort) {
        TerminSettingsDM->FOrt.nr = 452;
        TerminSettingsDM->FOrt.name = QStringLiteral("Filiale Salzburg");
    }
    TPersonalData anna;
    anna.nr = 17;
    anna.komplettname = QStringLiteral("Anna Berger");
    TTerminDetailFr *detail = OpenNew({anna});
    QVERIFY(detail);
    QCOMPARE(detail->GetCurrentMode(), TCurrentMode::Insert);
    QVERIFY(!detail->btnCancel->isEnabled());
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("bezeichnung")).AsString(), subject);
    QCOMPARE(detail->lbiServiceAuftraege->Detail(), orders);
    QCOMPARE(detail->lbiKunden->Detail(), kunde ? QStringLiteral("Karl Huber") : QString());
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("ortnr")).AsInteger(), ort ? 452 : 0);
    QCOMPARE(detail->lbiMitarbeiter->Detail(), QStringLiteral("Anna Berger"));
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("beginn")).AsDateTime(),
             DetailDay() + 9.0 / 24);
    // The first category is taken.
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("kategorie")).AsInteger(), 1);

    // The project's path without staff and times leaves "Abbrechen" on and starts today.
    TServicesFr::Host().Open<ITerminDetailScreen>(kTerminDetailScreen,
                                                  [](ITerminDetailScreen &d) { d.Init(); });
    AppointmentsWorld::Idle();
    auto *plain = fworld->Current<TTerminDetailFr>();
    QVERIFY(plain && plain != detail);
    QCOMPARE(plain->GetCurrentMode(), TCurrentMode::Insert);
    QVERIFY(plain->btnCancel->isEnabled());
    QCOMPARE(plain->vtData.FieldByName(QStringLiteral("beginn")).AsDateTime(),
             DayNumber::FromDate(QDate::currentDate()));
}

// The card shows only rows with a value, the form every row with its caption; the all-day row
// follows the end on the card and precedes the start in the form.
void tst_TerminDetail::cardLayout()
{
    TTerminDetailFr *minimal = Open(900103);
    QVERIFY(minimal);
    QCOMPARE(VisibleRows(minimal),
             QStringList({"ListBoxItem1", "ListBoxItem2", "lbTitle", "lbiCat", "lbiStart",
                          "lbiende", "lbiMitarbeiter", "lbiPriority", "lbNR"}));
    QCOMPARE(minimal->ListBoxItem1->Text(), QStringLiteral("Termin"));
    QCOMPARE(minimal->lbiPriority->Text(), QStringLiteral("Priorität 1"));
    QCOMPARE(minimal->lbiStart->Text(),
             QLocale(QLocale::German)
                     .toString(DayNumber::ToDateTime(DetailDay() + 3 + 10.0 / 24),
                               QStringLiteral("dddd, dd. MMMM yyyy HH:mm")));
    // The date group ends with the end row on a plain appointment.
    QCOMPARE(minimal->lbiende->StyleLookup(), QStringLiteral("listboxitemnodetailgroupfooter"));

    TTerminDetailFr *full = Open(900101);
    QVERIFY(full);
    QCOMPARE(full->lbiErinnerung->Text(), QStringLiteral("3 Tage"));
    QCOMPARE(full->cmbErinnerung->currentIndex(), 19);
    QCOMPARE(full->lbiPriority->Text(), QStringLiteral("Priorität 3"));
    QCOMPARE(full->lbiGanzerTag->Text(), QStringLiteral("Ganztägig"));
    QCOMPARE(RowIndex(full, full->lbiGanzerTag), RowIndex(full, full->lbiende) + 1);
    QCOMPARE(full->lbiGanzerTag->StyleLookup(), QStringLiteral("listboxitemnodetailgroupfooter"));
    // Dates of an all-day appointment carry no time.
    QCOMPARE(full->lbiende->Text(), QLocale(QLocale::German)
                                            .toString(DayNumber::ToDate(DetailDay()),
                                                      QStringLiteral("dddd, dd. MMMM yyyy")));
    full->SetCurrentMode(TCurrentMode::Editing);
    QCOMPARE(full->ListBoxItem1->Detail(), QStringLiteral("Termin bearbeiten"));
    QCOMPARE(RowIndex(full, full->lbiGanzerTag) + 1, RowIndex(full, full->lbiStart));
    QVERIFY(full->lbiErinnerung->isVisibleTo(full) && full->cmbErinnerung->isVisibleTo(full));
    QVERIFY(!full->lbNR->isVisibleTo(full) && !full->lbiDokumente->isVisibleTo(full));
    QCOMPARE(full->lbiStatus->Text(), QStringLiteral("Status"));
    QVERIFY(full->CSKunden->AllowDelete() && !full->CSStatus->AllowDelete()
            && !full->CalKatSelFr1->AllowDelete());

    // 100 seconds is no choice of the list: the row and the combo stay as they were.
    TTerminDetailFr *odd = Open(900102);
    QVERIFY(odd);
    QVERIFY(odd->lbiErinnerung->Detail().isEmpty());
    QCOMPARE(odd->cmbErinnerung->currentIndex(), 0);
    QCOMPARE(odd->lbiGleittermin->Text(), QStringLiteral("Gleittermin 01:30"));
    QCOMPARE(odd->lbiGleittermin->StyleLookup(), QStringLiteral("listboxitemnodetailgroupfooter"));
    QVERIFY(!odd->swGanzerTag->isChecked());
}

// The five lists: their entries, the summaries of the rows, duplicates and swiping away.
void tst_TerminDetail::links()
{
    // The document rows get what the document search shows of a document.
    QStringList built;
    BelegListEntry::SetCreateItem([&](TMListView *lv, const QString &name, const QString &art,
                                      const QString &verkaeufer, int rechnr, const QDateTime &datum,
                                      double, int, bool) {
        built << QStringLiteral("%1 %2 %3").arg(rechnr).arg(art).arg(datum.isValid() ? 1 : 0);
        Q_UNUSED(verkaeufer);
        return lv->AddItem(TItemPurpose::None, name);
    });
    TTerminDetailFr *detail = Open(900101);
    QVERIFY(detail);
    QCOMPARE(built.size(), 2);
    for (const QString &row : built)
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ \\S+ 1$")).match(row).hasMatch(),
                 qPrintable(row));
    QCOMPARE(detail->CSPersonal->ItemsCount(), 2);
    const QString staff = detail->lbiMitarbeiter->Detail();
    QCOMPARE(staff.count(QStringLiteral(", ")), 1);
    QCOMPARE(staff, detail->CSPersonal->ListView1->ItemData(0, QStringLiteral("Text")).toString()
                            + QStringLiteral(", ")
                            + detail->CSPersonal->ListView1->ItemData(1, QStringLiteral("Text"))
                                      .toString());
    // Staff 448 has no street: the line is postcode and town.
    const QString line448
            = detail->CSPersonal->ListView1->ItemData(1, QStringLiteral("Detail")).toString();
    QVERIFY2(!line448.contains(QLatin1Char(',')) && line448.contains(QLatin1Char(' ')),
             qPrintable(line448));
    // Customer 20447 has no first name and is listed under the last name alone.
    const QString first
            = detail->CSKunden->ListView1->ItemData(0, QStringLiteral("Text")).toString();
    QVERIFY(!first.startsWith(QLatin1Char(' ')) && !first.contains(QLatin1Char(' ')));
    QVERIFY(detail->lbiKunden->Detail().startsWith(first + QStringLiteral(", ")));
    QCOMPARE(detail->lbiLieferanten->Detail(),
             QStringLiteral("Elektro-Großhandel Nord, Euronics Einkauf"));
    QCOMPARE(detail->CSBelege->ItemsCount(), 2);
    QVERIFY(!detail->lbiBelege->Detail().isEmpty());
    // The order loaded from the server reads its number and the customer's names.
    const QString order
            = detail->CSWerkstatt->ListView1->ItemData(0, QStringLiteral("Text")).toString();
    QVERIFY2(order.startsWith(QStringLiteral("5 ")) && order.size() > 4, qPrintable(order));
    QCOMPARE(detail->lbiServiceAuftraege->Detail(), QStringLiteral("5"));

    // The same customer picked twice stays one entry; an order picked reads its number twice.
    detail->SetCurrentMode(TCurrentMode::Editing);
    TKundeData k;
    k.nr = 20002;
    k.komplettname = QStringLiteral("X");
    detail->KundeFound(k);
    QCOMPARE(detail->CSKunden->ItemsCount(), 2);
    detail->CSWerkstatt->Clear();
    detail->BSearchWerkstattClick();
    auto *orders = fworld->Current<TWerkstattSucheStandIn>();
    QVERIFY(orders && orders->picked);
    orders->picked(5);
    fworld->Release();
    QCOMPARE(fworld->Current<TTerminDetailFr>(), detail);
    QCOMPARE(detail->CSWerkstatt->ListView1->ItemData(0, QStringLiteral("Text")).toString(),
             QStringLiteral("5 5"));
    QCOMPARE(detail->lbiServiceAuftraege->Detail(), QStringLiteral("5"));

    // Swiping away both documents empties the row.
    detail->CSBelege->DeleteItem(0);
    QCOMPARE(detail->CSBelege->ItemsCount(), 1);
    detail->CSBelege->DeleteItem(0);
    QVERIFY(detail->lbiBelege->Detail().isEmpty());
    QVERIFY(detail->CSBelege->GetAllIntValues().isEmpty());
}

// On the card a row with one entry opens the record, with several the list in the drawer.
void tst_TerminDetail::drillDown()
{
    TTerminDetailFr *detail = Open(900101);
    QVERIFY(detail);
    detail->lbiServiceAuftraege->Tap->click();
    QCOMPARE(Opened(), QStringList({"Werkstatt 5"}));
    TServicesFr::Host().CloseFree();
    fworld->Release();
    QCOMPARE(fworld->Current<TTerminDetailFr>(), detail);

    detail->lbiKunden->Tap->click();
    QVERIFY(detail->IsDrawerOpen());
    QVERIFY(!detail->CSKunden->isHidden());
    QVERIFY(detail->BKundenSuche->isHidden());
    detail->CSKunden->ListView1ItemClick(0);
    QCOMPARE(Opened().last(), QStringLiteral("Kunde 20447 0"));
    TServicesFr::Host().CloseFree();
    fworld->Release();

    // The back button closes the drawer first; the screen stays.
    bool handled = false, closeMe = false;
    detail->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !detail->IsDrawerOpen());

    // In the form an empty list row opens its search first, the list waits in the drawer.
    TTerminDetailFr *minimal = Open(900103);
    QVERIFY(minimal);
    minimal->SetCurrentMode(TCurrentMode::Editing);
    minimal->lbiKunden->Tap->click();
    QCOMPARE(Opened().last(), QStringLiteral("Kundensuche"));
    auto *search = fworld->Current<TKundenSucheStandIn>();
    QVERIFY(search && search->picked);
    TKundeData k;
    k.nr = 20002;
    k.komplettname = QStringLiteral("Karl Huber");
    search->picked(k);
    QCOMPARE(minimal->lbiKunden->Detail(), QStringLiteral("Karl Huber"));
    QVERIFY(minimal->IsDrawerOpen() && !minimal->CSKunden->isHidden());
}

// "aushilfe" lacks the staff record's right: a staff entry opens nothing.
void tst_TerminDetail::staffRecordNeedsItsRight()
{
    TTerminDetailFr *mine = Open(900103);
    QVERIFY(mine);
    mine->lbiMitarbeiter->Tap->click();
    QCOMPARE(Opened(), QStringList({"Personal 101"}));

    NewWorld(QStringLiteral("aushilfe"), QStringLiteral("aushilfe1"));
    QVERIFY(fworld->ok);
    TTerminDetailFr *detail = Open(900103);
    QVERIFY(detail);
    QVERIFY(!detail->lbiMitarbeiter->Tappable());
    detail->CSPersonal->ListView1ItemClick(0);
    QVERIFY(Opened().isEmpty());
    QCOMPARE(fworld->Current<TTerminDetailFr>(), detail);
}

// The date-time picker and the document entry.
void tst_TerminDetail::pickerAndDocumentEntry()
{
    TCustomDateTimePickerFr picker;
    const double march14 = DayNumber::FromDate(QDate(2024, 3, 14), QTime(10, 30));
    picker.Init(false, march14);
    QCOMPARE(picker.Calendar1->date(), QDate(2024, 3, 14));
    QCOMPARE(picker.TimeEdit1->time(), QTime(10, 30));
    QVERIFY(!picker.TimeEdit1->isEnabled());
    QCOMPARE(picker.GetDate(), DayNumber::FromDate(QDate(2024, 3, 14)));
    QCOMPARE(picker.GetTime(), 630.0 / 1440);
    int picked = 0, canceled = 0;
    picker.SetOnDateTimePicked([&](QObject *) { ++picked; });
    picker.SetOnCanceled([&](QObject *) { ++canceled; });
    picker.btnOK->click();
    picker.btnCancel->click();
    QCOMPARE(picked, 1);
    QCOMPARE(canceled, 1);

    MemTable row;
    row.AddField(QStringLiteral("rechnr"), FieldType::Integer);
    row.AddField(QStringLiteral("nachname"), FieldType::String);
    row.AddField(QStringLiteral("vorname"), FieldType::String);
    row.AddField(QStringLiteral("art"), FieldType::String);
    row.Open();
    row.AppendRecord({4242, QStringLiteral("Müller"), QString(), QStringLiteral("RE")});
    TCustomSelBelegFr list;
    // Without the sales area's builder the row still names the customer.
    const int plain = list.AddItem(row, 4242, {QStringLiteral("4242")}, {QStringLiteral("names")});
    QCOMPARE(list.ListView1->ItemData(plain, QStringLiteral("Text")).toString(),
             QStringLiteral("Müller"));
    QCOMPARE(list.GetAllIntValues(), QList<int>({4242}));
    QString builtName;
    BelegListEntry::SetCreateItem([&](TMListView *lv, const QString &name, const QString &,
                                      const QString &, int, const QDateTime &, double, int, bool) {
        builtName = name;
        return lv->AddItem(TItemPurpose::None, name);
    });
    list.AddItem(row, 4243, {QStringLiteral("4243")}, {QStringLiteral("names")});
    QCOMPARE(builtName, QStringLiteral("Müller"));
    QCOMPARE(list.GetAllSpecValuesString(QStringLiteral("names")), QStringLiteral("4242, 4243"));
    BelegListEntry::SetCreateItem({});
    // One key with two values is a programming error.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                             list.AddItem(row, 1, {1, 2}, {QStringLiteral("names")}));
    QCOMPARE(list.ItemsCount(), 2);
}

// The place search without an event stays open on a tap; the supplier search hands over the
// tapped row and closes.
void tst_TerminDetail::placeAndSupplierSearch()
{
    TServicesFr *opened
            = TServicesFr::Host().OpenFrame(QStringLiteral("TOrtSucheFr"), [](TServicesFr *s) {
                  qobject_cast<TOrtSucheFr *>(s)->Init(QStringLiteral("Salzburg"));
              });
    auto *orte = qobject_cast<TOrtSucheFr *>(opened);
    QVERIFY(orte);
    QVERIFY(QTest::qWaitFor([&] { return orte->VirtualTable1.RecordCount() > 0; }, 20000));
    QCOMPARE(orte->gridData->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Nr."));
    orte->gridData->setCurrentIndex(orte->gridData->model()->index(0, 0));
    orte->gridDataCellClick(orte->gridData->currentIndex());
    fworld->Release();
    QCOMPARE(fworld->Current<TOrtSucheFr>(), orte);
    TServicesFr::Host().CloseFree();
    fworld->Release();

    TLieferantData got;
    TServicesFr::Host().Open<ILieferSucheScreen>(kLieferSucheScreen, [&](ILieferSucheScreen &s) {
        s.SetOnSelected([&](const TLieferantData &l) { got = l; });
        s.Init(QString());
    });
    auto *lief = fworld->Current<TLieferSucheFr>();
    QVERIFY(lief);
    QVERIFY(QTest::qWaitFor([&] { return lief->cmbKriterium->count() > 0; }, 20000));
    lief->StartSearch();
    QVERIFY(QTest::qWaitFor([&] { return lief->VirtualTable1.RecordCount() >= 3; }, 20000));
    QCOMPARE(lief->gridData->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Lieferant"));
    lief->VirtualTable1.SetRecNo(3);
    const int kontonr = lief->VirtualTable1.FieldByName(QStringLiteral("kontonr")).AsInteger();
    const QString name = lief->VirtualTable1.FieldByName(QStringLiteral("lieferant")).AsString();
    lief->VirtualTable1.SetRecNo(1);
    lief->gridData->setCurrentIndex(lief->gridData->model()->index(2, 1));
    lief->gridDataCellClick(lief->gridData->currentIndex());
    QCOMPARE(got.nr, kontonr);
    QCOMPARE(got.name, name);
    fworld->Release();
    QVERIFY(fworld->Current<TLieferSucheFr>() != lief);
    QVERIFY(!LoggedParams(*fserver, QStringLiteral("SearchLieferant")).isEmpty());
    QVERIFY(LoggedParams(*fserver, QStringLiteral("SearchLieferant"))
                    .first()
                    .contains(QStringLiteral("200")));
}

// A late answer of an earlier load does not replace the newer one.
void tst_TerminDetail::lateTerminInfoIsDropped()
{
    TTerminDetailFr *detail = Open(900103);
    QVERIFY(detail);
    fserver->AddFault({{"method", "TerminInfo"}, {"match", "900101"}, {"delayMs", 2000}});
    detail->Init(900101);
    QVERIFY(QTest::qWaitFor(
            [] { return TNewLoginF::WorkNames().contains(QStringLiteral("termdetail")); }, 10000));
    detail->Init(900102);
    AppointmentsWorld::Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("TerminInfo")).size(), 3);
    QCOMPARE(detail->vtData.FieldByName(QStringLiteral("nr")).AsInteger(), 900102);
    QCOMPARE(detail->lbTitle->Detail(), QStringLiteral("Inventur vorbereiten"));
}

// The card, the form, the drawer with a list, the date-time picker and the place search at
// phone and tablet size; the pictures go to VELKORA_GRAB_DIR when it is set.
void tst_TerminDetail::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const auto grab = [&](const QString &name) {
            QCoreApplication::processEvents();
            const QImage image = fworld->form->grab().toImage();
            QVERIFY(!image.isNull());
            if (!dir.isEmpty())
                QVERIFY(image.save(QDir(dir).filePath(
                        QStringLiteral("termindetail_%1_%2.png").arg(name, tag))));
        };
        TTerminDetailFr *detail = Open(900101);
        QVERIFY(detail);
        grab(QStringLiteral("karte"));
        detail->SetCurrentMode(TCurrentMode::Editing);
        grab(QStringLiteral("formular"));
        detail->lbiMitarbeiter->Tap->click();
        grab(QStringLiteral("mitarbeiter"));
        detail->MultiView1->Close();
        detail->lblStart->click();
        QVERIFY(detail->IsPickerOpen());
        grab(QStringLiteral("datum"));
        detail->FCustomDateTimePicker->btnCancel->click();
        QVERIFY(!detail->IsPickerOpen());
        detail->btnRemoveOrtClick();
        detail->lbiOrt->Tap->click();
        AppointmentsWorld::Idle();
        auto *orte = fworld->Current<TOrtSucheFr>();
        QVERIFY(orte);
        QVERIFY(QTest::qWaitFor([&] { return orte->cmbKriterium->count() > 0; }, 20000));
        orte->StartSearch();
        AppointmentsWorld::Idle();
        grab(QStringLiteral("ortsuche"));
        TServicesFr::Host().CloseFree();
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_TerminDetail)
#include "tst_TerminDetail.moc"
