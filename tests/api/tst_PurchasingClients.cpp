#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "api/GoodsIssueRules.h"
#include "api/PurchaseOrderRules.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/EinkaufDSShared.h"
#include "shared/SearchEinkaufBuchSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

// Purchasing and goods issue: the client's rules (document number from a scanned text, the
// graduated price, the order's items), the purchasing server class against the reference
// server (kinds, prices under an agreement, placing an order and finding it again) and the goods
// issue of a reservation that a picking run prepared in part.
class tst_PurchasingClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void documentNumberFromText_data();
    void documentNumberFromText();
    void graduatedPrice_data();
    void graduatedPrice();
    void orderItemsFromPositions();

    void kindsOfNewOrders();
    void pricesUnderAgreement();
    void placedOrderFoundAgain();
    void pickupIssuedInParts();

private:
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_PurchasingClients::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_PurchasingClients::init()
{
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

void tst_PurchasingClients::documentNumberFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<int>("number"); // -1: none
    const QStringList prefixes{"", "RE", "LS-", "12"};
    QTest::newRow("integer") << "4711" << prefixes << 4711;
    QTest::newRow("prefix and digits") << "RE4711" << prefixes << 4711;
    QTest::newRow("second prefix") << "LS-815" << prefixes << 815;
    QTest::newRow("prefix, then no integer") << "RE47a" << prefixes << -1;
    QTest::newRow("prefix alone") << "RE" << prefixes << -1;
    QTest::newRow("prefix not at the start") << "X12345" << prefixes << -1;
    QTest::newRow("prefix inside the text") << "ARE4711" << prefixes << -1;
    QTest::newRow("empty prefix never fits") << "x4711" << QStringList{""} << -1;
    QTest::newRow("first fitting prefix wins") << "LS-12" << QStringList{"LS", "LS-"} << 12;
    QTest::newRow("blank") << " 4711" << prefixes << -1;
    QTest::newRow("sign") << "RE-4711" << prefixes << -1;
    QTest::newRow("too large") << "RE99999999999" << prefixes << -1;
    QTest::newRow("empty") << "" << prefixes << -1;
    QTest::newRow("no prefixes") << "RE4711" << QStringList() << -1;
}

void tst_PurchasingClients::documentNumberFromText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, prefixes);
    QFETCH(int, number);
    QCOMPARE(GoodsIssueRules::DocumentNumber(text, prefixes).value_or(-1), number);
}

namespace {

// Graduations as the server sends them: descending quantities, normal prices in every row.
std::unique_ptr<MemTable> Staffeln(std::initializer_list<std::pair<QVariant, double>> rows)
{
    auto t = std::make_unique<MemTable>();
    for (const char *name : {"listenEK_normal", "rechEK_normal", "nettoEK_normal", "menge_staffel",
                             "listenEK_staffel", "rechEK_staffel", "nettoEK_staffel"})
        t->AddField(QLatin1String(name), FieldType::Float);
    t->Open();
    for (const auto &[menge, rech] : rows)
        t->AppendRecord({100.0, 90.0, 88.0, menge, 100.0, rech, rech - 2});
    return t;
}

} // namespace

void tst_PurchasingClients::graduatedPrice_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("rechEK"); // -1: prices kept
    QTest::newRow("below every graduation") << 5.0 << 90.0;
    QTest::newRow("exactly the first graduation") << 10.0 << 85.0;
    QTest::newRow("between") << 60.0 << 80.0;
    QTest::newRow("above the highest") << 500.0 << 75.0;
}

void tst_PurchasingClients::graduatedPrice()
{
    QFETCH(double, menge);
    QFETCH(double, rechEK);
    std::unique_ptr<MemTable> t = Staffeln({{100, 75}, {50, 80}, {10, 85}, {QVariant(), 70}});
    const auto prices = PurchaseOrderRules::StaffelPrices(*t, menge);
    QVERIFY(prices);
    QCOMPARE(prices->rechEK, rechEK);
    QCOMPARE(prices->nettoEK, rechEK == 90.0 ? 88.0 : rechEK - 2);
    QCOMPARE(prices->listenEK, 100.0);
    // An empty answer keeps the position's prices.
    MemTable empty;
    empty.CopyStructure(*t);
    empty.Open();
    QVERIFY(!PurchaseOrderRules::StaffelPrices(empty, menge));
}

void tst_PurchasingClients::orderItemsFromPositions()
{
    using PurchaseOrderRules::TOrderPosition;
    const std::vector<TOrderPosition> positions{
            {100004, 1000040, 70000, 1, 3, 12.5, "Kommission A", "bitte schnell", "intern"},
            {100008, 1000082, 70002, 2, 1, 99.99, "", "", ""}};
    QMap<qint32, QString> lsnr{{70000, QStringLiteral("LS-1")}};
    std::unique_ptr<TEinkaufArtikelList> list
            = PurchaseOrderRules::BuildArtikelList(positions, lsnr);
    QCOMPARE(list->Values.size(), size_t(2));
    const TEinkaufArtikelItem &a = *list->Values[0];
    QCOMPARE(a.artnr, 100004);
    QCOMPARE(a.preisangnr, 1000040);
    QCOMPARE(a.kontonr, 70000);
    QCOMPARE(a.menge, 3.0);
    QCOMPARE(a.ek_preis, 12.5);
    QCOMPARE(a.kommission, QStringLiteral("Kommission A"));
    QCOMPARE(a.bestellinfo, QStringLiteral("bitte schnell"));
    QCOMPARE(a.interninfo, QStringLiteral("intern"));
    QCOMPARE(a.lsnr, QStringLiteral("LS-1"));
    QCOMPARE(list->Values[1]->lsnr, QString()); // no delivery note for that supplier
}

void tst_PurchasingClients::kindsOfNewOrders()
{
    std::unique_ptr<TIntegerKeyValueList> kinds
            = fmodule->GetEinkaufMethodsDMClient()->GetEinkaufarten();
    QVERIFY(kinds);
    QList<int> keys;
    for (const auto &k : kinds->Values)
        keys << k->Key;
    QCOMPARE(keys, QList<int>({2, 3, 4, 5, 6}));
    QCOMPARE(kinds->Values[0]->Value, QStringLiteral("Bestellung"));
}

// Graduations by descending quantity with the agreement's normal prices, and the agreement's
// discounts on any list price, rounded to cents with halves to the even cent.
void tst_PurchasingClients::pricesUnderAgreement()
{
    TEinkaufMethodsDMClient *e = fmodule->GetEinkaufMethodsDMClient();
    // Article 100004 with supplier 70000: discount 3 %, cash discount 2 %, graduations at 10,
    // 50 and 100 units; with supplier 70001 (agreement 1000041) the discount is 5 %.
    std::unique_ptr<MemTable> s = e->StaffelEK(100004, 1000040);
    QList<double> mengen;
    for (s->First(); !s->Eof(); s->Next())
        mengen << s->FieldByName("menge_staffel").AsFloat();
    QCOMPARE(mengen, QList<double>({100, 50, 10}));
    const auto at60 = PurchaseOrderRules::StaffelPrices(*s, 60);
    const auto at5 = PurchaseOrderRules::StaffelPrices(*s, 5);
    QVERIFY(at60->rechEK < at5->rechEK);
    double rpreis = 0, npreis = 0;
    e->ComputeEK(at5->listenEK, 1000040, rpreis, npreis);
    QCOMPARE(rpreis, at5->rechEK);
    QCOMPARE(npreis, at5->nettoEK);
    // 10.05 less 5 %: 9.5475 -> 9.55; 9.55 less 2 %: 9.359 -> 9.36. A half cent goes to the even
    // cent: 0.25 less 5 % is 0.2375 -> 0.24, and 0.2352... -> 0.24.
    e->ComputeEK(10.05, 1000041, rpreis, npreis);
    QCOMPARE(rpreis, 9.55);
    QCOMPARE(npreis, 9.36);
    e->ComputeEK(0.45, 1000041, rpreis, npreis); // 0.4275 -> 0.43; 0.4214 -> 0.42
    QCOMPARE(rpreis, 0.43);
    QCOMPARE(npreis, 0.42);
    e->ComputeEK(2.5, 1000041, rpreis, npreis); // 2.375 -> 2.38 (half to even); 2.3324 -> 2.33
    QCOMPARE(rpreis, 2.38);
    QCOMPARE(npreis, 2.33);
    e->ComputeEK(2.7, 1000041, rpreis, npreis); // 2.565 -> 2.56 (half to even)
    QCOMPARE(rpreis, 2.56);
    QCOMPARE(e->StaffelEK(100004, 999)->RecordCount(), 0);
    std::unique_ptr<MemTable> l = e->Lieferant(70000);
    QCOMPARE(l->FieldByName("mbeswert").AsFloat(), 250.0);
    QVERIFY(l->FieldByName("mbeswertpflicht").AsBoolean());
    QCOMPARE(l->FieldByName("FreiHausGrenze").AsFloat(), 500.0);
}

// An order over two suppliers becomes two purchase documents; the first one's number comes
// back and the purchase book finds it by its kind; its positions carry the agreement's prices.
void tst_PurchasingClients::placedOrderFoundAgain()
{
    TEinkaufMethodsDMClient *e = fmodule->GetEinkaufMethodsDMClient();
    std::unique_ptr<TEinkaufArtikelList> empty = std::make_unique<TEinkaufArtikelList>();
    QCOMPARE(e->Bestellen(empty.get(), 1, 1, 2), 0);

    using PurchaseOrderRules::TOrderPosition;
    const std::vector<TOrderPosition> positions{
            {100004, 1000041, 70001, 1, 12, 10.05, "K1", "", ""},
            {100008, 1000082, 70002, 2, 2, 50, "", "", ""},
            {100012, 0, 70001, 0, 1, 20, "", "", ""}};
    std::unique_ptr<TEinkaufArtikelList> list
            = PurchaseOrderRules::BuildArtikelList(positions, {{70002, QStringLiteral("LS-77")}});
    const int nr = e->Bestellen(list.get(), 1, 1, 6); // price request
    QVERIFY(nr > 900451);

    std::unique_ptr<MemTable> pos = e->Einkauf(nr);
    QCOMPARE(pos->RecordCount(), 2);
    pos->First();
    QCOMPARE(pos->FieldByName("artnr").AsInteger(), 100004);
    QCOMPARE(pos->FieldByName("rpreis").AsFloat(), 9.55);
    QCOMPARE(pos->FieldByName("rpreissum").AsFloat(), 114.6);
    QCOMPARE(pos->FieldByName("kommission").AsString(), QStringLiteral("K1"));
    QCOMPARE(e->Einkauf(nr + 1)->FieldByName("lsnr").AsString(), QStringLiteral("LS-77"));

    bool more = true;
    std::unique_ptr<MemTable> found
            = fmodule->GetSearchEinkaufBuchMethodsDMClient()->SearchEinkaufBuch(
                    "rechnr", QString::number(nr), nullptr, 6, true, false, 0, nullptr, 100, 1,
                    more);
    QCOMPARE(found->RecordCount(), 1);
    QCOMPARE(found->FieldByName("art").AsString(), QStringLiteral("Preisanfrage"));
    QCOMPARE(found->FieldByName("summe").AsFloat(), 134.6);

    // Refused: kinds that are not offered (a receipt, a supplier's offer), an agreement of
    // another article.
    for (int art : {1, 7})
        try {
            fmodule->GetEinkaufMethodsDMClient()->Bestellen(list.get(), 1, 1, art);
            QFAIL("kind not refused");
        } catch (const EDSRestProtocolError &) {
            init(); // the client forgets its session after an error
        }
    list->Values[0]->preisangnr = 1000082;
    try {
        fmodule->GetEinkaufMethodsDMClient()->Bestellen(list.get(), 1, 1, 2);
        QFAIL("foreign agreement not refused");
    } catch (const EDSRestProtocolError &error) {
        QVERIFY(error.ErrorText().contains(QStringLiteral("Preisabsprache")));
    }
}

namespace {

// The position table as the goods-issue screen sends it back: every row of the answer with the
// quantity to issue and the serial numbers by position number (positions not named: 0).
std::unique_ptr<MemTable> IssueRows(const MemTable &positions,
                                    const QMap<int, std::pair<double, QString>> &issue)
{
    auto t = std::make_unique<MemTable>();
    t->CopyFrom(positions);
    for (t->First(); !t->Eof(); t->Next()) {
        const auto it = issue.find(t->FieldByName("nr").AsInteger());
        t->Edit();
        t->FieldByName("liefermenge").SetAsFloat(it == issue.end() ? 0 : it->first);
        t->FieldByName("sernr").SetAsString(it == issue.end() ? QString() : it->second);
        t->Post();
    }
    return t;
}

QStringList Serials(const MemTable &t)
{
    QStringList out;
    for (const_cast<MemTable &>(t).First(); !t.Eof(); const_cast<MemTable &>(t).Next())
        out << t.FieldByName("sernr").AsString();
    return out;
}

} // namespace

// The sample reservation for pickup (a dishwasher needing serial numbers, two pieces; a shelf part,
// three) of which the closed picking run 910 put aside one dishwasher and two shelf parts. It is
// found by its scanned number, issued in two goes with its stock and serial numbers booked out, and
// is then done; what does not fit the stored document is refused and books nothing.
void tst_PurchasingClients::pickupIssuedInParts()
{
    TWarenAusgabeMethodsDMClient *w = fmodule->GetWarenAusgabeMethodsDMClient();
    bool more = false;
    std::unique_ptr<MemTable> found = fmodule->GetSearchRechbuchMethodsDMClient()->SearchRechbuch(
            false, nullptr, 0, nullptr, nullptr, nullptr, "extbelegnr", "ABH-4711", 0, 100000,
            nullptr, 10, 1, more);
    QCOMPARE(found->RecordCount(), 1);
    const int rechnr = found->FieldByName("rechnr").AsInteger();

    QStringList prefixes;
    std::unique_ptr<MemTable> p = w->VerkaufAktionPraefix();
    for (p->First(); !p->Eof(); p->Next())
        prefixes << p->FieldByName("praefix").AsString();
    QCOMPARE(prefixes, QStringList({"AB", "VA-", "B", "12"}));
    QCOMPARE(GoodsIssueRules::DocumentNumber(QStringLiteral("AB%1").arg(rechnr), prefixes), rechnr);
    QVERIFY(w->NeedAMPruefung());

    // Picked quantities of the run, of every run, of another run; the text line is no position.
    std::unique_ptr<MemTable> positions = w->Artikel(rechnr, 910, true);
    QCOMPARE(positions->RecordCount(), 2);
    QCOMPARE(positions->FieldByName("art").AsString(), QStringLiteral("Reservierung"));
    QCOMPARE(positions->FieldByName("erledigt").AsInteger(), 0);
    QCOMPARE(positions->FieldByName("artnr").AsInteger(), 200100);
    QCOMPARE(positions->FieldByName("sernrrequired").AsInteger(), 1);
    QCOMPARE(positions->FieldByName("ofabgangmenge").AsFloat(), 2.0);
    QCOMPARE(positions->FieldByName("komm_menge").AsFloat(), 1.0);
    QCOMPARE(w->Artikel(rechnr, 0, false)->FieldByName("komm_menge").AsFloat(), 1.0);
    QCOMPARE(w->Artikel(rechnr, 1, true)->FieldByName("komm_menge").AsFloat(), 0.0);
    QVERIFY(positions->Locate("nr", 2));
    QCOMPARE(positions->FieldByName("komm_menge").AsFloat(), 2.0);
    const int shelfStock = positions->FieldByName("bestand").AsInteger();
    std::unique_ptr<MemTable> picked = w->Kommissionen(rechnr);
    QCOMPARE(picked->RecordCount(), 2);
    QCOMPARE(picked->FieldByName("lknr").AsInteger(), 910);
    QCOMPARE(picked->FieldByName("komm_menge").AsFloat(), 1.0);
    bool hasEPOP = false;
    QCOMPARE(w->BelegEPOP(rechnr, hasEPOP) > 0, hasEPOP);
    QCOMPARE(Serials(*w->SerNr(200100)), QStringList({"SN200100-1", "SN200100-2"}));

    const auto refusal = [&](const MemTable &rows, int aktrechnr = 0) {
        return ServerCalls::Refusal(
                [&] { w->Ausgeben(&rows, 0, aktrechnr ? aktrechnr : rechnr, 1, 1); },
                [&] {
                    init();
                    w = fmodule->GetWarenAusgabeMethodsDMClient();
                });
    };
    const QString serials = QStringLiteral("SN200100-1,SN200100-2");
    struct Case
    {
        const char *name;
        QMap<int, std::pair<double, QString>> issue;
        const char *refusal;
    };
    const Case cases[] = {
            {"more than is open", {{2, {4, ""}}}, "nur noch 3 offen"},
            {"serial numbers missing", {{1, {2, "SN200100-1"}}}, "braucht 2 Seriennummern"},
            {"unknown serial number", {{1, {2, "SN200100-1,SN200100-9"}}}, "nicht am Lager"},
            {"serial number twice", {{1, {2, "SN200100-1,SN200100-1"}}}, "doppelt"},
            {"nothing to issue", {}, "keine Menge"},
            {"negative quantity", {{2, {-1, ""}}}, "Ungültige Liefermenge"},
    };
    for (const Case &c : cases) {
        const QString text = refusal(*IssueRows(*positions, c.issue));
        QVERIFY2(text.contains(QString::fromUtf8(c.refusal)), qPrintable(c.name + (": " + text)));
    }
    // Rows of this document sent for another one.
    const QString foreign = refusal(*IssueRows(*positions, {{2, {1, ""}}}), rechnr - 1);
    QVERIFY2(foreign.contains(QStringLiteral("gehört nicht")), qPrintable(foreign));
    // A user without the right.
    std::unique_ptr<TClientModule2> juergen
            = ServerCalls::LoggedOn(*fserver, "Jürgen/Lager", "p/ss wört");
    try {
        juergen->GetWarenAusgabeMethodsDMClient()->Ausgeben(
                IssueRows(*positions, {{2, {1, ""}}}).get(), 0, rechnr, 1, 1);
        QFAIL("issue without the right not refused");
    } catch (const EDSRestProtocolError &e) {
        QVERIFY(e.Message().contains("Keine Berechtigung"));
    }
    QCOMPARE(w->Artikel(rechnr, 910, true)->FieldByName("ofabgangmenge").AsFloat(), 2.0);

    // Both dishwashers with their serial numbers and two of the three shelf parts.
    const int note = w->Ausgeben(IssueRows(*positions, {{1, {2, serials}}, {2, {2, ""}}}).get(), 0,
                                 rechnr, 1, 1);
    QVERIFY(note > rechnr);
    std::unique_ptr<MemTable> left = w->Artikel(rechnr, 910, true);
    QCOMPARE(left->RecordCount(), 1);
    QCOMPARE(left->FieldByName("nr").AsInteger(), 2);
    QCOMPARE(left->FieldByName("ofabgangmenge").AsFloat(), 1.0);
    QCOMPARE(left->FieldByName("bestand").AsInteger(), shelfStock - 2);
    QCOMPARE(left->FieldByName("erledigt").AsInteger(), 2);
    QCOMPARE(w->SerNr(200100)->RecordCount(), 0);
    std::unique_ptr<MemTable> noteRow = fmodule->GetSearchRechbuchMethodsDMClient()->SearchRechbuch(
            false, nullptr, 0, nullptr, nullptr, nullptr, "rechnr", QString::number(note), 0,
            100000, nullptr, 10, 1, more);
    QCOMPARE(noteRow->FieldByName("art").AsString(), QStringLiteral("L"));
    QVERIFY(noteRow->FieldByName("summe").AsFloat() > 0);

    // The serial numbers went out with the first issue; the rest makes the document done.
    QVERIFY(refusal(*IssueRows(*left, {{2, {2, ""}}})).contains("nur noch 1 offen"));
    QVERIFY(w->Ausgeben(IssueRows(*left, {{2, {1, ""}}}).get(), 0, rechnr, 1, 1) > note);
    QCOMPARE(w->Artikel(rechnr, 910, true)->RecordCount(), 0);
    QVERIFY(refusal(*IssueRows(*left, {{2, {1, ""}}})).contains("vollständig erledigt"));
}

VELKORA_TEST_GUILESS_MAIN(tst_PurchasingClients)
#include "tst_PurchasingClients.moc"
