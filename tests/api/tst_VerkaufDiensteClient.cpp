/*
 * Exercises the services around a sales document against a reference server that is created once
 * and lives for the whole run, so documents, bookings and journal entries of one test are still
 * there for the next. Before each test a fresh client is logged on, and Api() fetches the proxy
 * from it on each call. Many tests save a document with Save(), pass the returned number to a
 * service and read the effect back through another service or the server's output journal.
 * Expected refusals go through Refusal(), which hands on a callback that replaces the client.
 */
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "framework/HelperStrings.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <ZXing/ReadBarcode.h>

#include <set>

// The services of the sales class around a document, against the reference server: the till's
// keys, receipt and cash lane, the scan check, delivery and appointment containers, working time
// on a document, attachments, the e-receipt, phone contracts, insurance offers and credit.
class tst_VerkaufDiensteClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void tillSchemeAndAccounts();
    void paidSaleReceiptIsJournalled();
    void cashLaneOrderIsFoundByTheScanCheck();
    void containerLoadGrowsWithABookedDelivery();
    void deliveryKindsStoresAndWork();
    void workingTimeConflictBetweenTwoUsers();
    void appointmentAndProjectAreLinked();
    void attachmentsAreStoredUnderSafeNames();
    void eReceiptAddressIsHttpsWithItsOwnToken();
    void devicePagesOf25UntilTheLast();
    void contractCalculation();
    void insuranceOffersPresentAndAbsent();
    void creditApplicationAndPrefixes();

private:
    // Looks the proxy up anew on each call, because init() and the callback in Refusal() replace
    // fmodule. A pointer kept from an earlier call would belong to a destroyed module.
    TVerkaufMethodsDMClient *Api() { return fmodule->GetVerkaufMethodsDMClient(); }
    QString Refusal(const std::function<void()> &call);
    // Saves the positions for a fixed customer and day and returns the document number. Kind 2 is
    // an order, kind 1 an invoice; passing a payment list also marks the document as paid.
    int Save(const TArtikelList &list, int belegart = 2, const TZahlungList *payments = nullptr);

    // Shared by all tests of the class. Numbers and journal entries keep growing, so checks on
    // them compare with a value read earlier in the same test.
    std::unique_ptr<TRefServer> fserver;
    // Replaced before each test and possibly within one, when a refused call makes Refusal()'s
    // callback log on again.
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

constexpr double kSaleDay = 46100; // 2026-03-18

// Builds a position without a price, so the server prices it from the article. Two units of 100905
// thus come to 50.00 on the receipt below.
std::unique_ptr<TArtikelItem> SaleItem(int artnr, double menge)
{
    auto item = std::make_unique<TArtikelItem>(artnr, menge);
    item->preiseinheit = 1;
    return item;
}

// A nullable integer answer is null as JSON null or as a value marked null.
bool IsNull(const std::unique_ptr<TNullableInteger> &value)
{
    // The pointer is tested first, so fisnull is read only when there is a value object.
    return !value || value->fisnull;
}

// Collects one column of all rows in table order. It moves the cursor and leaves it at the end, so
// a caller that wants to read a single row afterwards has to position the table again.
QStringList ColumnTexts(MemTable &t, const char *name)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(QLatin1String(name)).AsString();
    return out;
}

} // namespace

// Runs once before the first test; the server then outlives all the clients that init() creates.
void tst_VerkaufDiensteClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

// Runs before each test, so a session left behind by a refused call in one test cannot affect the
// next.
void tst_VerkaufDiensteClient::init()
{
    fmodule = ServerCalls::LoggedOn(*fserver);
}

// The server's message without the marker by which the client shows a refusal as it stands.
QString tst_VerkaufDiensteClient::Refusal(const std::function<void()> &call)
{
    // The second argument is the way back to a usable client: it assigns a newly logged-on module
    // to fmodule. The calls passed in use Api() inside their lambda, so they pick up whichever
    // module is current.
    return ServerCalls::Refusal(call, [&] { fmodule = ServerCalls::LoggedOn(*fserver); })
            .remove(QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647"));
}

int tst_VerkaufDiensteClient::Save(const TArtikelList &list, int belegart,
                                   const TZahlungList *payments)
{
    // Having no payments, vouchers, coupons or down payment is sent as empty objects, not as null
    // pointers. They live until the call returns, which is as long as the pointers are used here.
    const TZahlungList none;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20003);
    // The paid flag is derived from the payment pointer, not from its content: any list passed,
    // even an empty one, is sent as a settled sale. The customer is the same for all callers;
    // creditApplicationAndPrefixes() relies on 20003 coming back.
    return Api()->BelegAnlegen(belegart, &list, &kunde, kSaleDay, 0, QString(), nullptr, nullptr, 0,
                               nullptr, QString(), nullptr, QStringLiteral("Test"),
                               payments ? payments : &none, payments != nullptr, QString(),
                               &TNullableInteger::NullNullableInt(),
                               &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &down,
                               &TNullableInteger::NullNullableInt());
}

void tst_VerkaufDiensteClient::tillSchemeAndAccounts()
{
    // Grid size and main cash account come back through out parameters beside the table of keys,
    // so one call describes the whole till layout.
    int cols = 0, rows = 0;
    std::unique_ptr<TNullableInteger> main;
    auto keys = Api()->SuperkasseScheme(2, cols, rows, main); // ssHandy
    QCOMPARE(cols, 4);
    QCOMPARE(rows, 6);
    QCOMPARE(main->GetAsVariant(), QVariant(1000));
    // The expected actions are compared as a set, so a missing action and an additional one both
    // fail, while the order of the keys and repeated actions do not matter.
    const std::set<QString> actions{
            "AZurueck", "AWeiter", "AKunde", "AMengeAendern", "APreisAendern", "AHauptBar",
            "APositionRabattProc", "APositionRabattW", "APositionLoeschen", "AGesamtRabattProc",
            "AGesamtRabattW", "ABelegRabattW", "ABelegRabattProc", "ABelegabbruch", "AAuftrag",
            "AAngebot", "Arechnung", "APosVerkaufer", "ABelegAendern", "ACashLane",
            // a main cash key with a suffix and an unknown action
            "AHauptBar_2", "AGutschein"};
    // Filled from the key table below, then compared with the expected values once the loop has
    // seen all rows.
    std::set<QString> seen;
    std::set<int> pages;
    int articles = 0, cashWithAccount = 0, cashWithout = 0;
    // Each key is put in exactly one class, and the order of the tests decides it: an action wins,
    // then an article number, then a cash account. A key with none of the three counts as a cash
    // key without account.
    for (keys->First(); !keys->Eof(); keys->Next()) {
        const MemField &aktion = keys->FieldByName(QStringLiteral("aktion"));
        pages.insert(keys->FieldByName(QStringLiteral("seite")).AsInteger());
        if (!aktion.IsNull())
            seen.insert(aktion.AsString());
        else if (!keys->FieldByName(QStringLiteral("artnr")).IsNull())
            ++articles;
        else if (!keys->FieldByName(QStringLiteral("barkonto")).IsNull())
            ++cashWithAccount;
        else
            ++cashWithout;
    }
    QVERIFY(seen == actions);
    QCOMPARE(pages, (std::set<int>{1, 2}));
    // Lower bounds are enough here: they show that each class of key occurs, while further
    // articles or accounts in the layout would not break the test.
    QVERIFY(articles >= 2 && cashWithAccount >= 2 && cashWithout >= 1);
    // Places the cursor on the AWeiter key, whose topage names the page it leads to: 2, the second
    // of the two pages found above.
    keys->Locate(QStringLiteral("aktion"), QStringLiteral("AWeiter"));
    QCOMPARE(keys->FieldByName(QStringLiteral("topage")).AsInteger(), 2);
    // The other kinds have no keys.
    for (int kind : {0, 1, 3, 4, 5})
        QCOMPARE(Api()->SuperkasseScheme(kind, cols, rows, main)->RecordCount(), 0);

    // Two accounts with opposite settings are read, so an answer that returned the same flag for
    // both would fail one of the checks.
    QCOMPARE(Api()->KontoInfo(1000)->FieldByName(QStringLiteral("AUTOTELECASHUEBER")).AsBoolean(),
             false);
    QCOMPARE(Api()->KontoInfo(1360)->FieldByName(QStringLiteral("AUTOTELECASHUEBER")).AsBoolean(),
             true);
}

// Saves a settled invoice, prints its receipt and checks the text that the server's output journal
// kept instead of paper.
void tst_VerkaufDiensteClient::paidSaleReceiptIsJournalled()
{
    TArtikelList list;
    list.Add(SaleItem(100905, 2)); // 2 x 25.00
    TZahlungList paid;
    // The payment equals the total of 2 x 25.00. The server refuses a settled invoice whose
    // payments do not add up to its amount.
    paid.Add(TZahlungItem{1000, 50.0});
    const int nr = Save(list, 1, &paid);
    // Read after the save and directly before printing, so the difference of one below is due to
    // BonDruck() alone.
    const int before = int(fserver->Outputs().size());
    // The amount handed over and the change are supplied by the caller: 60.00 received for 50.00
    // leaves 10.00.
    Api()->BonDruck(nr, 60.0, 10.0);
    const QJsonArray journal = fserver->Outputs();
    QCOMPARE(int(journal.size()), before + 1);
    const QJsonObject receipt = journal.last().toObject();
    QCOMPARE(receipt.value("art").toString(), QStringLiteral("druck"));
    QCOMPARE(receipt.value("ziel").toString(), QStringLiteral("Beleg %1").arg(nr));
    const QStringList lines = receipt.value("inhalt").toString().split('\n');
    // The receipt is a text of fixed width, so no line may exceed 80 characters.
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 80, qPrintable(line));
    // The label is padded to 74 characters and the amount adds a blank and five characters, "
    // 50,00", which makes exactly 80. Amounts use the decimal comma.
    QVERIFY(lines.contains(QStringLiteral("Summe EUR").leftJustified(74)
                           + QStringLiteral(" 50,00")));
    QVERIFY(lines.contains(QStringLiteral("Erhalten").leftJustified(74)
                           + QStringLiteral(" 60,00")));
    QVERIFY(lines.contains(QStringLiteral("Zurueck").leftJustified(74) + QStringLiteral(" 10,00")));
    QCOMPARE(Refusal([&] { Api()->BonDruck(999999, 0, 0); }),
             QStringLiteral("Beleg 999999 nicht gefunden."));
}

// Saves a basket through the cash lane, finds it again by its number as the scan check does, and
// records the check with and without the right for it.
void tst_VerkaufDiensteClient::cashLaneOrderIsFoundByTheScanCheck()
{
    TArtikelList list;
    list.Add(SaleItem(100905, 1));
    list.Add(SaleItem(100903, 3));
    const TNullableInteger kunde(20004);
    const TAnzahlung down;
    const int nr = Api()->SaveCashLine(&kunde, QStringLiteral("Kasse 2 / Abholung"), &list,
                                       &TNullableInteger::NullNullableInt(), &down);
    // The returned number is the link to all later calls, for the overview, the detail and the
    // scan check.
    QVERIFY(nr > 0);
    auto head = Api()->BelegInfo(nr);
    QCOMPARE(head->RecordCount(), 1);
    QCOMPARE(head->FieldByName(QStringLiteral("art")).AsString(), QStringLiteral("U")); // an order
    // SaveCashLine() takes no payment list, so the order is still unpaid when it is looked up.
    QCOMPARE(head->FieldByName(QStringLiteral("bezahlt")).AsBoolean(), false);
    QVERIFY(!head->FieldByName(QStringLiteral("nachname")).AsString().isEmpty());
    auto detail = Api()->BelegDetail(nr);
    QCOMPARE(detail->FieldByName(QStringLiteral("betreff")).AsString(),
             QStringLiteral("Kasse 2 / Abholung"));
    // BelegInfo() answers an unknown number with an empty table instead of an error, so a mistyped
    // or misread number can be handled without an exception.
    QCOMPARE(Api()->BelegInfo(999999)->RecordCount(), 0);

    Api()->PositionskontrolleAnlegen(nr, true);
    // Counted after the successful check has been journalled; the refused attempt further down
    // must leave this number as it is.
    const qsizetype outputs = fserver->Outputs().size();
    const QJsonObject check = fserver->Outputs().last().toObject();
    QCOMPARE(check.value("ziel").toString(), QStringLiteral("Beleg %1").arg(nr));
    QCOMPARE(check.value("inhalt").toString(), QStringLiteral("Positionskontrolle erfolgreich"));

    // Recording a scan check takes the screen's right, on the server too.
    auto juergen = ServerCalls::LoggedOn(*fserver, QStringLiteral("Jürgen/Lager"),
                                         QStringLiteral("p/ss wört"));
    // The exception is caught by hand here because Refusal() would renew fmodule, which is not the
    // client making this call. The text stays empty if nothing is thrown, and then the comparison
    // below fails.
    QString refusal;
    try {
        juergen->GetVerkaufMethodsDMClient()->PositionskontrolleAnlegen(nr, true);
    } catch (const EDSRestProtocolError &e) {
        refusal = e.ErrorText();
    }
    // Only the end of the text is compared, since the marker that Refusal() strips is still in it.
    QVERIFY2(refusal.endsWith(QStringLiteral("Keine Berechtigung für die Positionskontrolle.")),
             qPrintable(refusal));
    // A refused check writes nothing to the journal, so the right is tested before the entry is
    // made.
    QCOMPARE(fserver->Outputs().size(), outputs);
}

void tst_VerkaufDiensteClient::containerLoadGrowsWithABookedDelivery()
{
    // Asked with a time of day, 9:36, the plan still starts at the whole day: datum is kSaleDay
    // without a fraction.
    auto plan = Api()->TermincontainerPlanung(kSaleDay + 0.4, 1, 1);
    QCOMPARE(plan->Count(), 1);
    const TTermincontainerDay &before = *plan->Values[0];
    QCOMPARE(before.datum, kSaleDay);
    QCOMPARE(before.totaltime, 1.0); // two half-day slots
    QCOMPARE(int(before.zeitraum->Count()), 2);
    // Copied as a number because before refers into plan. Assigning the second plan below destroys
    // the first one and with it the day behind that reference.
    const double usedBefore = before.usedtime;

    // A delivery of three hours booked into the morning slot, one whose duration comes from the
    // work its article needs (30 minutes a unit, two units) in the afternoon, and one of two hours
    // booked into the day without a slot.
    TArtikelList list;
    // Slot 1 of container 1, from 9:00 (0.375 of a day) for 0.125 of a day, which is three hours.
    auto fridge = SaleItem(100001, 1);
    fridge->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    fridge->SetTermincontainerNr(1);
    fridge->SetTermincontainerZeitraumNr(1);
    fridge->SetLieferVon(kSaleDay + 0.375);
    fridge->SetDauer(0.125);
    list.Add(std::move(fridge));
    // No duration is set on this position, so the slot's 60 minutes further down can only come
    // from the server's own reckoning of the work.
    auto delivery = SaleItem(100901, 2);
    delivery->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    delivery->SetTermincontainerNr(1);
    delivery->SetTermincontainerZeitraumNr(2);
    delivery->SetLieferVon(kSaleDay + 0.55);
    list.Add(std::move(delivery));
    // Container and duration are set but no slot number, so these two hours count for the day
    // itself and for neither of its slots.
    auto wholeDay = SaleItem(100002, 1);
    wholeDay->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
    wholeDay->SetTermincontainerNr(1);
    wholeDay->SetLieferVon(kSaleDay + 0.4);
    wholeDay->SetDauer(2.0 / 24);
    list.Add(std::move(wholeDay));
    Save(list);

    plan = Api()->TermincontainerPlanung(kSaleDay, 1, 1);
    const TTermincontainerDay &after = *plan->Values[0];
    // The day's own used time is the booking without a slot only: the client adds the slots to
    // it, so counting them here would count them twice.
    QVERIFY(qAbs(after.usedtime - usedBefore - 2.0 / 24) < 1e-9);
    // The slots are compared with absolute values, unlike the day above, so they must have been
    // empty before. A further test booking container 1 on this day would upset these two lines.
    QVERIFY(qAbs(after.zeitraum->Values[0]->usedtime - 0.125) < 1e-9);
    // Two units at 30 minutes are 60 of the day's 1440 minutes. The tolerance is needed because
    // such fractions have no exact binary form.
    QVERIFY(qAbs(after.zeitraum->Values[1]->usedtime - 60.0 / 1440) < 1e-9);
    // Another container and the next day are untouched.
    QCOMPARE(Api()->TermincontainerPlanung(kSaleDay, 1, 2)->Values[0]->usedtime, 0.0);
    // The plan is kept per container and per day, so a booking changes neither a neighbour in
    // number nor one in time.
    QCOMPARE(Api()->TermincontainerPlanung(kSaleDay + 1, 1, 1)->Values[0]->usedtime, 0.0);
    // The container rests on Sundays (kSaleDay is a Thursday): that day offers no capacity.
    plan = Api()->TermincontainerPlanung(kSaleDay + 3, 1, 1);
    // Both the day and its slots report zero capacity; if just one of them did, a client adding up
    // slots would still see room.
    QCOMPARE(plan->Values[0]->totaltime, 0.0);
    QCOMPARE(plan->Values[0]->zeitraum->Values[0]->totaltime, 0.0);
    // Container 2 does offer time on the same Sunday, which shows that the rest day belongs to the
    // container and not to the calendar.
    QCOMPARE(Api()->TermincontainerPlanung(kSaleDay + 3, 1, 2)->Values[0]->totaltime, 0.75);
    QCOMPARE(Refusal([&] { Api()->TermincontainerPlanung(kSaleDay, 1, 99); }),
             QStringLiteral("Terminbehälter 99 nicht gefunden."));
}

void tst_VerkaufDiensteClient::deliveryKindsStoresAndWork()
{
    // Passed to three calls in turn. It holds 1 after the first, so the null checks after the
    // other two also show that an old value is overwritten.
    std::unique_ptr<TNullableInteger> tcnr;
    auto type = Api()->VersandTypOfLieferArtikel(100901, tcnr); // a container type
    QCOMPARE(type->RecordCount(), 1);
    QCOMPARE(tcnr->GetAsVariant(), QVariant(1));
    QCOMPARE(type->FieldByName(QStringLiteral("termin_kategorie")).AsInteger(), 2);
    type = Api()->VersandTypOfLieferArtikel(100903, tcnr); // a parcel
    QCOMPARE(type->FieldByName(QStringLiteral("nr")).AsInteger(), 1);
    QVERIFY(IsNull(tcnr));
    // An article without a shipping type gives an empty table and no container, not an error.
    QCOMPARE(Api()->VersandTypOfLieferArtikel(100001, tcnr)->RecordCount(), 0);
    QVERIFY(IsNull(tcnr));
    QVERIFY(Api()->PaketDienst()->RecordCount() > 0);
    QVERIFY(IsNull(Api()->TerminKategorie(1)));
    QCOMPARE(Api()->TerminKategorie(3)->GetAsVariant(), QVariant(2));

    // Branch and store are out parameters; they are meaningful when the call returns true. Kind 0
    // returns false, as there is nothing to choose a store for.
    int filiale = 0, lager = 0;
    QVERIFY(Api()->TryGetFilialeAndLager(2, 100001, filiale, lager)); // delivery: central store
    QCOMPARE(std::pair(filiale, lager), std::pair(1, 2));
    QVERIFY(Api()->TryGetFilialeAndLager(1, 100001, filiale, lager)); // pick-up: stock
    QVERIFY(filiale > 0 && lager > 0);
    QVERIFY(!Api()->TryGetFilialeAndLager(0, 100001, filiale, lager));

    // The list gives 2 x 60 + 3 x 10 + 0 = 150 minutes: time is per unit, and an article without
    // any work adds nothing.
    TGenericList<std::unique_ptr<TArtikelItem>> work;
    work.Items.push_back(SaleItem(100904, 2)); // 60 minutes a unit
    work.Items.push_back(SaleItem(100905, 3)); // 10 minutes a unit
    work.Items.push_back(SaleItem(100001, 1)); // none
    QCOMPARE(Api()->ArbeitsWertInMinutes(&work), 150.0);
    TArtikelList doc;
    doc.Add(SaleItem(100906, 1));
    doc.Add(SaleItem(100904, 1));
    // The same total from a document list: 60 minutes for one 100904 as above, which leaves 90 for
    // one 100906.
    QCOMPARE(Api()->ArbeitszeitBedarf(&doc), 150.0);

    // With a container on the position the staff come from the container; the parcel service and
    // branch fields used further down stay unset.
    auto booked = SaleItem(100901, 1);
    booked->SetTermincontainerNr(2);
    auto staff = Api()->BelegTerminPersonal(booked.get());
    QCOMPARE(staff->Count(), 2);
    QCOMPARE(staff->Values[0]->Key, QStringLiteral("14"));
    QVERIFY(!staff->Values[0]->Value.isEmpty());

    // A planned delivery without container carries the parcel service in its shipping-type field
    // and the branch in its store field: that service's staff of that branch.
    const auto keys = [&](const QVariant &dienst, const QVariant &filiale) {
        // An item without article number or quantity is enough, since the choice of staff depends
        // on the fields set next.
        TArtikelItem planned(0, QVariant());
        planned.SetVersandTyp(dienst);
        planned.SetLager(filiale);
        QStringList out;
        const auto list = Api()->BelegTerminPersonal(&planned);
        for (const auto &kv : list->Values)
            out << kv->Key;
        return out;
    };
    // Keys are compared in list order, so the order of the staff is part of the expectation. A
    // service without staff in the branch gives an empty list, and no service and branch at all
    // gives six people.
    QCOMPARE(keys(4, 1), (QStringList{"2", "6", "17"}));
    QCOMPARE(keys(4, 2), QStringList{"14"});
    QCOMPARE(keys(1, 1), QStringList{"10"});
    QCOMPARE(keys(3, 1), QStringList());
    QCOMPARE(keys(QVariant(), QVariant()).size(), 6);
}

// Two users work on one document. The Try calls report whether somebody else is active on it; the
// calls without Try then start or finish regardless of the answer.
void tst_VerkaufDiensteClient::workingTimeConflictBetweenTwoUsers()
{
    TArtikelList list;
    list.Add(SaleItem(100904, 1));
    const int nr = Save(list);
    QString other;
    // True with an empty name means that nobody else is working on the document. The start itself
    // is still a separate call.
    QVERIFY(Api()->TryRechbucharbzeitStart(nr, other));
    QCOMPARE(other, QString());
    Api()->RechbucharbzeitStart(nr);

    auto juergen = ServerCalls::LoggedOn(*fserver, QStringLiteral("Jürgen/Lager"),
                                         QStringLiteral("p/ss wört"));
    auto *jApi = juergen->GetVerkaufMethodsDMClient();
    QVERIFY(!jApi->TryRechbucharbzeitStart(nr, other));
    QCOMPARE(other, QStringLiteral("anna"));
    jApi->RechbucharbzeitStart(nr); // confirmed: both work on it
    // Finishing is held back while the other user's time is running, and the name says whose it
    // is. Once anna pauses, the same question is answered with true.
    QVERIFY(!jApi->TryRechbucharbzeitFertig(nr, other));
    QCOMPARE(other, QStringLiteral("anna"));
    Api()->RechbucharbzeitPause(nr, QStringLiteral("Mittag"));
    QVERIFY(jApi->TryRechbucharbzeitFertig(nr, other));
    jApi->RechbucharbzeitFertig(nr);

    auto history = Api()->ArbZeitHistorie(nr);
    // Four Try calls and two starts leave just two entries, one for each user, so asking records
    // nothing.
    QCOMPARE(history->RecordCount(), 2);
    QCOMPARE(ColumnTexts(*history, "username"), (QStringList{"anna", "Jürgen/Lager"}));
    QCOMPARE(ColumnTexts(*history, "grund"), (QStringList{"Mittag", ""}));
    for (history->First(); !history->Eof(); history->Next()) {
        // A pause closes an entry just as finishing does, so both have an end time. The duration
        // may be zero, because the test runs through in a moment.
        QVERIFY(!history->FieldByName(QStringLiteral("bis")).IsNull());
        QVERIFY(history->FieldByName(QStringLiteral("dauer")).AsFloat() >= 0);
    }
}

void tst_VerkaufDiensteClient::appointmentAndProjectAreLinked()
{
    TArtikelList list;
    list.Add(SaleItem(100904, 1));
    const int nr = Save(list);
    // An appointment from 9:36 to 10:48 for staff member 17. It is created without a document and
    // linked to one by the next call.
    const int termin = Api()->ServiceTerminAnlegen(
            QStringLiteral("EXT-1"), QStringLiteral("Anschluss"), kSaleDay + 0.4, kSaleDay + 0.45,
            &TNullableInteger::NullNullableInt(), 17);
    Api()->SaveServiceTermin(termin, nr);
    Api()->SaveProjekt(1, nr);
    // The document names its project now.
    std::unique_ptr<TNullableInteger> kundnr, repnr, projektnr;
    std::unique_ptr<TArtikelList> positions;
    std::unique_ptr<TVATList> vat;
    std::unique_ptr<TNullableDouble> rabatt;
    double datum = 0, netto = 0, brutto = 0, roh = 0, db = 0, aufschlag = 0, zuzahlen = 0;
    int nettoauftrag = 0, belegart = 0, rabatttyp = 0, erledigt = 0;
    QString info, rabattbez, betreff, extnr;
    bool rueck = false;
    Api()->VerkaufInfo(nr, kundnr, datum, positions, netto, brutto, roh, db, aufschlag, vat,
                       nettoauftrag, belegart, info, rabatt, rabatttyp, rabattbez, repnr, betreff,
                       rueck, zuzahlen, extnr, projektnr, erledigt);
    QCOMPARE(projektnr->GetAsVariant(), QVariant(1));
    // From 12:00 to 9:36 on the same day: an end before the beginning is refused by the server.
    QCOMPARE(Refusal([&] {
                 Api()->ServiceTerminAnlegen(QString(), QString(), kSaleDay + 0.5, kSaleDay + 0.4,
                                             &TNullableInteger::NullNullableInt(), 17);
             }),
             QStringLiteral("Das Ende des Termins liegt nicht nach dem Beginn."));
    QCOMPARE(Refusal([&] { Api()->SaveProjekt(999999, nr); }),
             QStringLiteral("Projekt 999999 nicht gefunden."));

    // The service category's add right: Jürgen books service appointments for himself (staff
    // 23) only.
    auto juergen = ServerCalls::LoggedOn(*fserver, QStringLiteral("Jürgen/Lager"),
                                         QStringLiteral("p/ss wört"));
    // Both bookings use the same times and differ in the staff number alone, so the different
    // outcomes are down to whose appointment it is.
    const auto book = [&](int vnr) {
        return juergen->GetVerkaufMethodsDMClient()->ServiceTerminAnlegen(
                QString(), QString(), kSaleDay + 0.4, kSaleDay + 0.45,
                &TNullableInteger::NullNullableInt(), vnr);
    };
    QVERIFY(book(23) > 0);
    // Refusal() can renew fmodule but not juergen, which stays as the refused call left it. That
    // is why this is the last call made with it.
    QCOMPARE(Refusal([&] { book(17); }),
             QStringLiteral("Keine Berechtigung, Termine dieser Kategorie anzulegen."));
}

// Adds a file and a photo under names that contain directories, then checks the stored names,
// extensions and remarks, and that refused uploads leave no entry.
void tst_VerkaufDiensteClient::attachmentsAreStoredUnderSafeNames()
{
    TArtikelList list;
    list.Add(SaleItem(100904, 1));
    const int nr = Save(list);
    QVERIFY(Api()->EingebundeneDokumente(nr)->IsEmpty());
    QCOMPARE(Api()->GetMobileAppPath(-1), QString()); // no setting: the device's own folder

    TRArray<quint8> file;
    for (char ch : QByteArray("Lieferschein 4711\n"))
        file.Values.push_back(quint8(ch));
    // The name carries a relative path with slashes and an extension in capitals. The list below
    // shows the bare file name with its spelling kept, while the extension column is in lower
    // case.
    auto id = Api()->AddNewFileForAuftrag(nr, QStringLiteral("../../etc/Lieferschein.PDF"), &file);
    QVERIFY(!id->fisnull);
    // A real picture is made in memory and encoded as JPEG, because UploadImage() takes picture
    // data as Base64 text inside the stream wrapper.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    TStreamWrap photo;
    photo.fdata = QString::fromLatin1(jpg.toBase64());
    // This path uses backslashes, so both kinds of separator have to be cut off whatever system
    // the server runs on.
    Api()->UploadImage(nr, QStringLiteral("C:\\Bilder\\montage.jpg"), QStringLiteral("Montage"),
                       QStringLiteral("vor Ort"), &photo);
    auto docs = Api()->EingebundeneDokumente(nr);
    QCOMPARE(ColumnTexts(*docs, "dateiname"), (QStringList{"Lieferschein.PDF", "montage.jpg"}));
    QCOMPARE(ColumnTexts(*docs, "Extensions"), (QStringList{"pdf", "jpg"}));
    // AddNewFileForAuftrag() has no parameter for a remark, so its entry shows an empty one.
    QCOMPARE(ColumnTexts(*docs, "info"), (QStringList{"", "vor Ort"}));

    // Empty and undecodable uploads are refused and add nothing (the size cap is the picture
    // store's own, tested with the back-office uploads).
    const TRArray<quint8> empty;
    QCOMPARE(Refusal([&] { Api()->AddNewFileForAuftrag(nr, QStringLiteral("leer.txt"), &empty); }),
             QStringLiteral("Die Datei ist leer."));
    // Asterisks are not part of the Base64 alphabet, so decoding has to fail before a picture is
    // looked at.
    photo.fdata = QStringLiteral("***");
    QCOMPARE(Refusal([&] {
                 Api()->UploadImage(nr, QStringLiteral("x.jpg"), QString(), QString(), &photo);
             }),
             QStringLiteral("Die Bilddaten sind kein gültiges Base64."));
    QCOMPARE(Api()->EingebundeneDokumente(nr)->RecordCount(), 2);
    QVERIFY(Api()->AufgabenList(nr)->IsEmpty());
}

void tst_VerkaufDiensteClient::eReceiptAddressIsHttpsWithItsOwnToken()
{
    TArtikelList list;
    list.Add(SaleItem(100905, 1));
    // The same list is saved twice, so two documents with equal content exist. A difference
    // between their addresses then comes from the document and not from what was sold.
    const int first = Save(list);
    const int second = Save(list);
    QString url;
    const QString png = Api()->EBonURLAndQRCodePNG(first, 200, url);
    QVERIFY2(url.startsWith(QLatin1String("https://")), qPrintable(url));
    // The address must not reveal the document number, since counting numbers up would then lead
    // to other receipts.
    QVERIFY(!url.contains(QString::number(first)));
    QImage image;
    QVERIFY(image.loadFromData(QByteArray::fromBase64(png.toLatin1()), "PNG"));
    QCOMPARE(image.size(), QSize(200, 200));
    // The reader is given one brightness byte for each pixel. The view does not copy the picture,
    // so grey has to outlive it, and the line length is passed because Qt may pad image rows.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result code = ZXing::ReadBarcode(view);
    QVERIFY(code.isValid());
    // The code is read back as a phone would read it and must hold exactly the address that the
    // call returned.
    QCOMPARE(QString::fromStdWString(code.text()), url);
    // The same document keeps its address; another gets its own.
    QString again, other;
    Api()->EBonURLAndQRCodePNG(first, 200, again);
    Api()->EBonURLAndQRCodePNG(second, 200, other);
    QCOMPARE(again, url);
    QVERIFY(other != url);
    QCOMPARE(QUrl(other).host(), QUrl(url).host());
}

void tst_VerkaufDiensteClient::devicePagesOf25UntilTheLast()
{
    // An empty list of makes means no restriction by make.
    const TIntegerArray anyMake;
    // The wizard's "stock greater than" filters: -1 takes every device, 0 only those in stock;
    // a price filter of 0 is no limit.
    for (const auto &[filter, total] : {std::pair(-1, 40), std::pair(0, 27)}) {
        // Collects the article numbers of all pages of one filter: 40 devices come as 25 and 15,
        // 27 as 25 and 2.
        std::set<int> seen;
        bool more = true;
        int page = 0;
        while (more) {
            auto rows = Api()->VertragGeraete(1, 1, ++page, 25, filter, filter, 0, true, false,
                                              &anyMake, more);
            // A page shorter than 25 is allowed only as the last one; a short page that still
            // announced more would fail here.
            QVERIFY(rows->RecordCount() == 25 || !more);
            for (rows->First(); !rows->Eof(); rows->Next()) {
                // insert() reports false for a number already present, so a device that appears on
                // two pages fails at once.
                QVERIFY(seen.insert(rows->FieldByName(QStringLiteral("artnr")).AsInteger()).second);
                QVERIFY(!rows->FieldByName(QStringLiteral("img")).AsString().isEmpty());
            }
            // Two pages are enough for either filter; the limit ends the loop if the server kept
            // announcing more.
            QVERIFY(page < 5);
        }
        QCOMPARE(int(seen.size()), total);
    }
    bool more = false;
    auto rows = Api()->VertragGeraete(1, 1, 1, 25, -1, -1, 0, true, false, &anyMake, more);
    QVERIFY(ColumnTexts(*rows, "img").contains(QStringLiteral("a"))); // a device without picture
    // A price limit and a make.
    auto cheap = Api()->VertragGeraete(1, 1, 1, 25, -1, -1, 200, false, true, &anyMake, more);
    for (const QString &price : ColumnTexts(*cheap, "einmalig"))
        QVERIFY(price.toDouble() <= 200);

    auto imeis = Api()->Imeis(900001, 1, 1, kSaleDay, false);
    QVERIFY(imeis->RecordCount() > 0);
    for (const QString &imei : ColumnTexts(*imeis, "imei")) {
        // The Luhn check over 15 digits: those at odd indexes are doubled, and 9 is taken off a
        // result above 9, so 7 becomes 14 and then 5. The sum of a valid number is a multiple of
        // ten.
        int sum = 0;
        for (int i = 0; i < 15; ++i) {
            int d = imei[i].digitValue();
            if (i % 2) {
                d *= 2;
                d -= d > 9 ? 9 : 0;
            }
            sum += d;
        }
        QCOMPARE(sum % 10, 0);
    }
    // With the last argument true the list also holds numbers that the normal call leaves out, so
    // it must be longer.
    QVERIFY(Api()->Imeis(900001, 1, 1, kSaleDay, true)->RecordCount() > imeis->RecordCount());
}

void tst_VerkaufDiensteClient::contractCalculation()
{
    auto options = Api()->VertragOption(2, kSaleDay);
    QVERIFY(options->Locate(QStringLiteral("bez"), QStringLiteral("Multi-SIM")));
    const int multiSim = options->FieldByName(QStringLiteral("nr")).AsInteger();
    // Read from the option itself, so the expected commission below follows the sample data
    // instead of repeating its amount.
    const double optProvision = options->FieldByName(QStringLiteral("provision")).AsFloat();
    // Fixed and additional options go in separate lists. Multi-SIM is chosen as an additional one;
    // the fixed list stays empty.
    TGenericList<qint32> fest, zusatz;
    zusatz.Items.push_back(multiSim);
    const TNullableDouble extra(30.0);
    // The manual bonus enters the margin with both sides: 5 is added and 2 is taken off.
    TPraemieObject manual;
    manual.vkwert = 5;
    manual.ekwert = 2;
    double calcnetto = 0;
    // Tariff 2 "Funk M": one-off 19.99, commission 220; device 900002 costs 138.
    auto data = Api()->VertragsData(900002, 1, 1, 2, QString(), QString(),
                                    &TNullableInteger::NullNullableInt(),
                                    &TNullableInteger::NullNullableInt(), &extra, &manual, kSaleDay,
                                    &fest, &zusatz, false, calcnetto);
    // 49.99 / 1.19 is 42.0084, rounded to the cent before it enters the margin below.
    QCOMPARE(calcnetto, 42.01); // (19.99 + 30.00) / 1.19
    QCOMPARE(data->FieldByName(QStringLiteral("provision")).AsFloat(), 220 + optProvision);
    // Net one-off price, commission and bonus less device and bonus cost: 127.01 plus the option's
    // commission.
    QCOMPARE(data->FieldByName(QStringLiteral("rohertrag")).AsFloat(),
             42.01 + 220 + optProvision + 5 - 138 - 2);
    zusatz.Items.push_back(999);
    QCOMPARE(Refusal([&] {
                 Api()->VertragsData(900002, 1, 1, 2, QString(), QString(),
                                     &TNullableInteger::NullNullableInt(),
                                     &TNullableInteger::NullNullableInt(), &extra, &manual,
                                     kSaleDay, &fest, &zusatz, false, calcnetto);
             }),
             QStringLiteral("Option 999 gehört nicht zum Tarif."));
    // The unknown option has to go again, or the next refusal could be about the option instead of
    // the IMEI.
    zusatz.Items.pop_back();
    QVERIFY(Refusal([&] {
                Api()->VertragsData(900002, 1, 1, 2, QStringLiteral("359000020000079"), QString(),
                                    &TNullableInteger::NullNullableInt(),
                                    &TNullableInteger::NullNullableInt(), &extra, &manual, kSaleDay,
                                    &fest, &zusatz, false, calcnetto);
            }).contains(QLatin1String("IMEI")));
    QCOMPARE(Api()->ZusatzBruttoBySymbol(100, 100, 2, 900002, kSaleDay), 29.75); // 25 % gross
    // Symbol 9 gives no surcharge and the call answers zero rather than an error.
    QCOMPARE(Api()->ZusatzBruttoBySymbol(100, 100, 9, 900002, kSaleDay), 0.0);
}

// Looks up insurance offers for articles with and without cover, then asks for the web insurer's
// address for documents with and without such a position.
void tst_VerkaufDiensteClient::insuranceOffersPresentAndAbsent()
{
    // 100008 is insurable (486.99), 100001 is not.
    auto offers = Api()->VersicherungsList(100008, 486.99);
    QCOMPARE(ColumnTexts(*offers, "bruttobetrag"), (QStringList{"79", "119"}));
    QCOMPARE(Api()->VersicherungsList(100008, 700)->RecordCount(), 2);
    QCOMPARE(Api()->VersicherungsList(100001, 486.99)->RecordCount(), 0);
    // The second argument selects the kind of web insurance: 9 gives both offers, 5 one of them,
    // and 0 to 3 none.
    QCOMPARE(Api()->WertgarantieWebList(100008, 9, 486.99)->RecordCount(), 2);
    QCOMPARE(Api()->WertgarantieWebList(100008, 5, 486.99)->RecordCount(), 1);
    for (int ivt : {0, 1, 2, 3})
        QCOMPARE(Api()->WertgarantieWebList(100008, ivt, 486.99)->RecordCount(), 0);

    // The web insurer's form: only for a saved document with a web-insurance position.
    TArtikelList plain;
    plain.Add(SaleItem(100008, 1));
    const int without = Save(plain);
    // Out parameters of a call that reports failure by its return value and err, not by an
    // exception; an unknown document is answered in the same way.
    QString url, err;
    QVERIFY(!Api()->GetWertgarantieWebRequestURL(without, url, err));
    QVERIFY(url.isEmpty() && !err.isEmpty());
    QVERIFY(!Api()->GetWertgarantieWebRequestURL(999999, url, err));
    auto web = Api()->WertgarantieWebList(100008, 5, 486.99);
    auto insured = SaleItem(100907, 1);
    // The position is tied to its offer by the zuordnr of the first row in the web list. That
    // makes it a web-insurance position and lets the address be issued.
    insured->SetVers_Zuordnr(web->FieldByName(QStringLiteral("zuordnr")).AsInteger());
    // The list is used again, so the second document holds the insured article as well as the
    // insurance. VersicherungInfo() below still returns one row.
    plain.Add(std::move(insured));
    const int with = Save(plain);
    QVERIFY(Api()->GetWertgarantieWebRequestURL(with, url, err));
    QVERIFY2(url.startsWith(QLatin1String("https://")), qPrintable(url));
    QCOMPARE(err, QString());
    auto info = Api()->VersicherungInfo(with);
    QCOMPARE(info->RecordCount(), 1);
    QCOMPARE(info->FieldByName(QStringLiteral("vertragsart")).AsString(),
             QStringLiteral("Online-Versicherung"));
}

void tst_VerkaufDiensteClient::creditApplicationAndPrefixes()
{
    TArtikelList list;
    list.Add(SaleItem(100008, 1));
    const int nr = Save(list);
    const TNullableDouble kasse(1000.0);
    // Pays part of the invoice amount from account 1000, so that the credit data has an amount
    // already paid to report.
    Api()->MakeDebZahlungMore(&kasse, nr, 250.5);
    auto data = Api()->CommerzFin(nr);
    // The lender's vendor id is a number, and "bezahlt" the amount already paid.
    QCOMPARE(data->FieldByName(QStringLiteral("vermittelid")).AsInteger(), 204711);
    QCOMPARE(data->FieldByName(QStringLiteral("bezahlt")).AsFloat(), 250.5);
    QCOMPARE(data->FieldByName(QStringLiteral("kundnr")).AsInteger(), 20003);
    QVERIFY(Api()->CommerzFinBegin(nr));
    const QJsonObject entry = fserver->Outputs().last().toObject();
    QCOMPARE(entry.value("ziel").toString(), QStringLiteral("Beleg %1").arg(nr));
    QCOMPARE(entry.value("inhalt").toString(), QStringLiteral("Kreditantrag begonnen"));

    // A recognised prefix is cut off with its hyphen, if there is one, in capitals or small
    // letters; leading zeros stay. Without a prefix the answer is false and the input comes back
    // unchanged.
    const std::pair<const char *, const char *> prefixes[]
            = {{"LS-4711", "4711"}, {"ls4711", "4711"}, {"DN-0815", "0815"}, {"4711", nullptr}};
    for (const auto &[input, rest] : prefixes) {
        QString out;
        QCOMPARE(Api()->IsPrefix(QLatin1String(input), out), rest != nullptr);
        QCOMPARE(out, rest ? QLatin1String(rest) : QLatin1String(input));
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bestellung_900001.pdf"));
    // The printout arrives as packed text and has to be unpacked into a file before the PDF reader
    // can load it. The directory and the file disappear when dir goes out of scope.
    THelperStrings::Decompress(Api()->PrintBestellung2Pdf(900001), file);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(file), QPdfDocument::Error::None);
    // Qt PDF puts separators between some glyphs; only letters and digits are compared.
    QString text = pdf.getAllText(0).text();
    text.removeIf([](QChar ch) { return !ch.isLetterOrNumber(); });
    QVERIFY2(text.contains(QLatin1String("Bestellung900001LieferantEuronicsEinkauf")),
             qPrintable(text.left(300)));
    QCOMPARE(Refusal([&] { Api()->PrintBestellung2Pdf(999999); }),
             QStringLiteral("Bestellung 999999 nicht gefunden."));
}

// The class with its Q_OBJECT macro is declared in this source file, so the generated moc code has
// to be included here, after the declaration.
VELKORA_TEST_MAIN(tst_VerkaufDiensteClient)
#include "tst_VerkaufDiensteClient.moc"
