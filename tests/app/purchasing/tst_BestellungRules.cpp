/*
 * Checks the rules behind an order's quantities, graduated prices and supplier conditions by
 * calling them directly, with no screen or server involved. FirstMenge and CheckMenge run through
 * tables of cases: a data slot fills the rows, and the test slot fetches one row, calls the rule
 * and compares. The price and supplier tests build a MemTable and hand it to the rule. The status
 * test judges single suppliers first and then whole lists of statuses. The slots share no state,
 * so their order does not matter.
 */
#include "app/purchasing/BestellungRules.h"

#include "api/PurchaseOrderRules.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <optional>

using namespace BestellungRules;

// The first quantity of an added article and the packing-unit check, as tables of cases.
class tst_BestellungRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: firstMenge runs once for each row of
    // firstMenge_data. Renaming only one of the two leaves QFETCH without data.
    void firstMenge_data();
    void firstMenge();
    void checkMenge_data();
    void checkMenge();
    void sortFields();
    void staffelPrices();
    void suppliersOfAnOrder();
    void closeOutStatus();
};

// A row must stream its eight values in the order of the columns and with exactly their types,
// which is why whole numbers are written as 5.0.
void tst_BestellungRules::firstMenge_data()
{
    QTest::addColumn<QVariant>("prognose");
    QTest::addColumn<double>("vorschlag");
    QTest::addColumn<double>("anf");
    QTest::addColumn<double>("minbest");
    QTest::addColumn<double>("vpe");
    QTest::addColumn<bool>("pflicht");
    QTest::addColumn<bool>("rythmus");
    QTest::addColumn<double>("expected");
    const QVariant none;
    QTest::newRow("proposal less requests")
            << none << 5.0 << 2.0 << 0.0 << 0.0 << false << false << 3.0;
    // 2 - 2 leaves 0, and as there is no minimum, the binding unit of 6 becomes the quantity.
    QTest::newRow("no proposal left, bound unit")
            << none << 2.0 << 2.0 << 0.0 << 6.0 << true << false << 6.0;
    // The minimum of 10 wins over the binding unit of 6 and is not rounded up to 12.
    QTest::newRow("minimum before unit")
            << none << 0.0 << 0.0 << 10.0 << 6.0 << true << false << 10.0;
    // The unit of 6 is not binding here, so it does not count and the quantity falls back to 1.
    QTest::newRow("nothing set") << none << 0.0 << 0.0 << 0.0 << 6.0 << false << false << 1.0;
    // With the rhythm on, the forecast is taken as it is: 4.5, neither rounded nor reduced by the
    // 2 requests.
    QTest::newRow("forecast with rhythm")
            << QVariant(4.5) << 5.0 << 2.0 << 0.0 << 0.0 << false << true << 4.5;
    QTest::newRow("forecast without rhythm")
            << QVariant(4.5) << 5.0 << 2.0 << 0.0 << 0.0 << false << false << 3.0;
    QTest::newRow("rhythm without forecast")
            << none << 5.0 << 2.0 << 0.0 << 0.0 << false << true << 3.0;
}

void tst_BestellungRules::firstMenge()
{
    QFETCH(QVariant, prognose);
    QFETCH(double, vorschlag);
    QFETCH(double, anf);
    QFETCH(double, minbest);
    QFETCH(double, vpe);
    QFETCH(bool, pflicht);
    QFETCH(bool, rythmus);
    QFETCH(double, expected);
    TFirstMengeInput in;
    if (prognose.isValid())
        in.bestellprognose = prognose.toDouble();
    in.bestellvorschlag = vorschlag;
    in.bestellanf = anf;
    in.minbestellmenge = minbest;
    in.vpe = vpe;
    in.vpePflicht = pflicht;
    QCOMPARE(FirstMenge(in, rythmus), expected);
}

// Row names read unit/minimum, then the quantity. On a refusal, lower and upper are the two
// quantities offered instead; in accepted rows they are only fillers, which checkMenge does not
// compare.
void tst_BestellungRules::checkMenge_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("vpe");
    QTest::addColumn<double>("minbest");
    QTest::addColumn<bool>("pflicht");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::newRow("6/0: 12 taken") << 12.0 << 6.0 << 0.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/0: 10 offers 6, 12") << 10.0 << 6.0 << 0.0 << true << false << 6.0 << 12.0;
    QTest::newRow("6/6: 12 taken") << 12.0 << 6.0 << 6.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/6: 10 offers 6, 12") << 10.0 << 6.0 << 6.0 << true << false << 6.0 << 12.0;
    QTest::newRow("6/4: 10 taken") << 10.0 << 6.0 << 4.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/4: 16 taken") << 16.0 << 6.0 << 4.0 << true << true << 0.0 << 0.0;
    // Units are counted from the minimum: 4 + 6 = 10 and 4 + 12 = 16 are allowed, so 12 is refused
    // although it is a multiple of 6.
    QTest::newRow("6/4: 12 offers 10, 16") << 12.0 << 6.0 << 4.0 << true << false << 10.0 << 16.0;
    // A minimum above the unit: the minimum and whole units beyond it are allowed.
    QTest::newRow("6/10: 10 taken") << 10.0 << 6.0 << 10.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/10: 16 taken") << 16.0 << 6.0 << 10.0 << true << true << 0.0 << 0.0;
    QTest::newRow("6/10: 12 offers 10, 16") << 12.0 << 6.0 << 10.0 << true << false << 10.0 << 16.0;
    // Below the minimum there is no smaller choice, so the offer is the minimum itself, 10, and
    // one unit more, 16.
    QTest::newRow("6/10: 4 offers 10, 16") << 4.0 << 6.0 << 10.0 << true << false << 10.0 << 16.0;
    QTest::newRow("unit 0 binds nothing") << 7.0 << 0.0 << 0.0 << true << true << 0.0 << 0.0;
    QTest::newRow("no obligation") << 7.0 << 6.0 << 4.0 << false << true << 0.0 << 0.0;
    // 1.5 is three units of 0.5, so a whole number of units need not be a whole number.
    QTest::newRow("decimal unit") << 1.5 << 0.5 << 0.0 << true << true << 0.0 << 0.0;
}

void tst_BestellungRules::checkMenge()
{
    QFETCH(double, menge);
    QFETCH(double, vpe);
    QFETCH(double, minbest);
    QFETCH(bool, pflicht);
    QFETCH(bool, accepted);
    QFETCH(double, lower);
    QFETCH(double, upper);
    const TMengeCheck check = CheckMenge(menge, vpe, minbest, pflicht);
    QCOMPARE(check.accepted, accepted);
    if (!accepted) {
        QCOMPARE(check.lower, lower);
        QCOMPARE(check.upper, upper);
    }
}

void tst_BestellungRules::sortFields()
{
    const std::pair<const char *, TEinkaufbuchOrderByField> cases[]
            = {{"RechNr", TEinkaufbuchOrderByField::eobrechnr},
               {"Name", TEinkaufbuchOrderByField::eobname},
               {"Summe", TEinkaufbuchOrderByField::eobsumme},
               {"Datum", TEinkaufbuchOrderByField::eobdatum},
               {"Lieferant", TEinkaufbuchOrderByField::eoblieferant}};
    for (const auto &[text, field] : cases)
        QCOMPARE(SortFieldOf(QLatin1String(text)), std::optional(field));
    QCOMPARE(SortFieldOf(QStringLiteral("Menge")), std::nullopt);
    QCOMPARE(EinkaufArten().size(), 11);
    QVERIFY(!EinkaufArten().join(QString()).contains(QLatin1String("sea")));
}

// The graduated prices as the server sends them: by descending threshold, a row without
// threshold last, each with the normal prices (10.50) beside its own.
void tst_BestellungRules::staffelPrices()
{
    MemTable t;
    for (const char *name : {"listenEK_normal", "rechEK_normal", "nettoEK_normal", "menge_staffel",
                             "listenEK_staffel", "rechEK_staffel", "nettoEK_staffel"})
        t.AddField(QLatin1String(name), FieldType::Float);
    t.Open();
    const std::pair<QVariant, double> rows[] = {{10.0, 8.0}, {5.0, 9.0}, {QVariant(), 10.0}};
    // Values go by position, in the order in which the fields were added above.
    for (const auto &[menge, rech] : rows)
        t.AppendRecord({10.5, 10.5, 10.3, menge, 10.5, rech, rech - 0.2});
    // 3 reaches no threshold and gets the normal 10.5, not the 10.0 of the row without threshold.
    // 5 already counts as reached and gives 9, as does 7. 12 reaches both thresholds and gets the
    // 8 of the higher one.
    const std::pair<double, double> cases[] = {{3, 10.5}, {5, 9}, {7, 9}, {12, 8}};
    for (const auto &[menge, rech] : cases) {
        const auto prices = PurchaseOrderRules::StaffelPrices(t, menge);
        QVERIFY(prices);
        QCOMPARE(prices->rechEK, rech);
        QCOMPARE(prices->listenEK, 10.5);
    }
    QCOMPARE(PurchaseOrderRules::StaffelPrices(t, 3)->nettoEK, 10.3);
    // The normal prices come from the rows too, so an empty table yields no prices at all.
    t.EmptyTable();
    QVERIFY(!PurchaseOrderRules::StaffelPrices(t, 12));
}

// The close-out's suppliers: in the order of their first row, each with the sum of its rows and
// the conditions of its first row.
void tst_BestellungRules::suppliersOfAnOrder()
{
    MemTable order;
    order.AddField(QStringLiteral("kontonr"), FieldType::Integer);
    order.AddField(QStringLiteral("lieferant"), FieldType::String, 20);
    order.AddField(QStringLiteral("rechEK_BESum"), FieldType::Float);
    order.AddField(QStringLiteral("mbeswert"), FieldType::Float);
    order.AddField(QStringLiteral("mbeswertpflicht"), FieldType::Boolean);
    order.AddField(QStringLiteral("mbeswertzuschlag"), FieldType::Float);
    order.AddField(QStringLiteral("FreiHausGrenze"), FieldType::Float);
    order.Open();
    // The higher number stands first, so a result sorted by kontonr would fail below.
    order.AppendRecord({70002, QStringLiteral("Zweiter"), 5.0, 0.0, false, 0.0, 0.0});
    order.AppendRecord({70001, QStringLiteral("Erster"), 30.0, 100.0, true, 15.0, 150.0});
    order.AppendRecord({70002, QStringLiteral("Zweiter"), 7.0, 0.0, false, 0.0, 0.0});
    // These conditions differ from those in the first row of 70001. The result must keep 100, true
    // and 150, while the sum still grows to 30 + 50 = 80.
    order.AppendRecord({70001, QStringLiteral("Erster"), 50.0, 999.0, false, 0.0, 0.0});
    const auto sums = SummenJeLieferant(order);
    QCOMPARE(sums.size(), size_t(2));
    QCOMPARE(sums[0].kontonr, 70002);
    QCOMPARE(sums[0].summe, 12.0);
    QCOMPARE(sums[1].kontonr, 70001);
    QCOMPARE(sums[1].lieferant, QStringLiteral("Erster"));
    QCOMPARE(sums[1].summe, 80.0);
    QCOMPARE(sums[1].mbeswert, 100.0);
    QVERIFY(sums[1].mbeswertpflicht);
    QCOMPARE(sums[1].freiHausGrenze, 150.0);
}

void tst_BestellungRules::closeOutStatus()
{
    struct Case
    {
        double summe, mbeswert;
        bool pflicht;
        double freiHaus;
        TAbschlussStatus expected;
    };
    // 80 misses the minimum of 100: that is a question when the minimum is optional and a refusal
    // when it is an obligation. 120 meets the minimum but not the limit of 150, so it is a
    // question as well. Reaching a limit exactly is enough, 99.99 is not, and a limit of 0 demands
    // nothing.
    const Case cases[] = {{80, 100, false, 0, asFrage},     {80, 100, true, 0, asVerweigert},
                          {120, 100, false, 150, asFrage},  {150, 100, false, 150, asErfuellt},
                          {100, 100, false, 0, asErfuellt}, {100, 100, true, 0, asErfuellt},
                          {0, 0, true, 0, asErfuellt},      {99.99, 100, true, 0, asVerweigert}};
    for (const Case &c : cases) {
        TLieferantSumme l;
        l.summe = c.summe;
        l.mbeswert = c.mbeswert;
        l.mbeswertpflicht = c.pflicht;
        l.freiHausGrenze = c.freiHaus;
        QCOMPARE(LieferantStatus(l), c.expected);
    }
    // A refused supplier refuses the order wherever it stands.
    std::vector<TAbschlussStatus> all{asErfuellt, asFrage, asVerweigert};
    // next_permutation only moves upwards and stops after the last order, so the list has to start
    // sorted for all six orders to be tried.
    std::sort(all.begin(), all.end());
    do
        QCOMPARE(GesamtStatus(all), asVerweigert);
    while (std::next_permutation(all.begin(), all.end()));
    QCOMPARE(GesamtStatus({asErfuellt, asFrage, asErfuellt}), asFrage);
    QCOMPARE(GesamtStatus({asErfuellt, asErfuellt}), asErfuellt);
    // An order without suppliers counts as fulfilled.
    QCOMPARE(GesamtStatus({}), asErfuellt);
}

VELKORA_TEST_APPLESS_MAIN(tst_BestellungRules)
#include "tst_BestellungRules.moc"
