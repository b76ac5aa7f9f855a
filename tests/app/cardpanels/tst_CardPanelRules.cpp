// The price calculation's arithmetic: the field-change rules, the purchase-price basis, the
// refused divisions by zero and the two tables recomputed in place; the procurement panel's
// texts of the range of cover and the age of the stock, and the typed numbers.

#include "app/articlecard/KalkulationRules.h"
#include "app/articlecard/PanelSupport.h"
#include "support/TestMain.h"

#include <QtTest>

namespace {

// mwst 19, EK 100, sold at 119: no margin.
TKalkulationRules Sample()
{
    TKalkulationRules r;
    TKalkulationRow &row = r.Row();
    row.mwst = 19;
    row.aktEK = 100;
    row.letztzugangpreis = 80;
    row.letztbestellpreis = 90;
    // Set last, so that it finds the VAT and the purchase price in the row: 119 / 1.19 = 100 net,
    // and against a purchase price of 100 that leaves 0 %.
    r.SetBrutto(119);
    return r;
}

} // namespace

// Works on the rules alone, without window or server. Each test changes its own copy of Sample(),
// so the order of the tests does not matter.
class tst_CardPanelRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pricesAndMarginFollowEachOther()
    {
        TKalkulationRules r = Sample();
        QCOMPARE(r.Row().netto, 100.0);
        QCOMPARE(r.Row().db, 0.0);
        // The margin is a share of the net selling price, not a markup: 100 / (1 - 0.20) = 125
        // net, and 125 * 1.19 = 148.75 gross.
        QVERIFY(r.SetDB(20));
        QCOMPARE(r.Row().brutto, 148.75);
        QCOMPARE(r.Row().BruttoNR(), 148.75);
        QCOMPARE(r.Row().netto, 125.0);
        QCOMPARE(r.Row().rabatt, 0.0);
        // Now the margin is the derived value: (200 - 100) / 200 = 50 %.
        QVERIFY(r.SetNetto(200));
        QCOMPARE(r.Row().brutto, 238.0);
        QCOMPARE(r.Row().db, 50.0);
    }

    void aMarginUnderDiscountSetsTheDiscountedPrice()
    {
        TKalkulationRules r = Sample();
        QVERIFY(r.SetRabatt(10));
        QVERIFY(r.SetDB(20));
        // bruttoNR is the price that gives the margin; brutto lies above it by the discount.
        QCOMPARE(r.Row().BruttoNR(), 148.75);
        // About 165.28, from which the discount of 10 % leads back to 148.75.
        QCOMPARE(r.Row().brutto, 148.75 * 100 / 90);
        QCOMPARE(*TKalkulationRules::DBFromVK(r.Row().BruttoNR(), 19, 100), 20.0);
    }

    void anotherBasisMovesTheMarginOnly()
    {
        TKalkulationRules r = Sample();
        QVERIFY(r.SetBasis(TEKBasis::LetztZugang));
        QCOMPARE(r.Row().brutto, 119.0);
        QCOMPARE(r.Row().netto, 100.0);
        // The basis is now the 80 of the last receipt: (100 - 80) / 100 = 20 %.
        QCOMPARE(r.Row().db, 20.0);
        r.SetCustomEK(50);
        QCOMPARE(r.Row().db, 20.0); // a typed price counts once it is the basis
        QVERIFY(r.SetBasis(TEKBasis::Custom));
        // (100 - 50) / 100 = 50 %.
        QCOMPARE(r.Row().db, 50.0);
    }

    void divisionsByZeroAreRefusedAndChangeNothing_data()
    {
        // A margin of 100 % would mean dividing the purchase price by 1 - 1. The other three
        // entries leave a selling price of 0, and the margin is divided by that price.
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::newRow("DB 100 %") << "db" << 100.0;
        QTest::newRow("discount 100 %") << "rabatt" << 100.0;
        QTest::newRow("gross price 0") << "brutto" << 0.0;
        QTest::newRow("net price 0") << "netto" << 0.0;
    }
    void divisionsByZeroAreRefusedAndChangeNothing()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        TKalkulationRules r = Sample();
        // A discount other than the initial 0 makes it visible if a refused entry resets the
        // field.
        QVERIFY(r.SetRabatt(10));
        // A copy, not a reference: it has to keep the old values while the setters work on r.
        const TKalkulationRow before = r.Row();
        bool taken = true;
        if (field == "db")
            taken = r.SetDB(value);
        else if (field == "rabatt")
            taken = r.SetRabatt(value);
        else if (field == "brutto")
            taken = r.SetBrutto(value);
        else
            taken = r.SetNetto(value);
        QVERIFY(!taken);
        QCOMPARE(r.Row().brutto, before.brutto);
        QCOMPARE(r.Row().netto, before.netto);
        QCOMPARE(r.Row().rabatt, before.rabatt);
        QCOMPARE(r.Row().db, before.db);
        QVERIFY(std::isfinite(r.Row().db));
    }

    void tablesAreFilledOnceAndRecomputedInPlace()
    {
        TKalkulationRules r = Sample();
        r.CalculateVKWithRabatt();
        r.CalculateVKWithDB();
        QCOMPARE(int(r.RabattTable().size()), 100);
        QCOMPARE(int(r.DBTable().size()), 100);
        // The index is the percentage: row 10 holds 10 %, and 119 * 0.9 = 107.1.
        QCOMPARE(r.RabattTable()[10].rabatt, 10.0);
        QCOMPARE(r.RabattTable()[10].vkbrutto, 107.1);
        QCOMPARE(*r.DBTable()[20].vkbrutto, 148.75);
        // rohertrag = vkbrutto / (100 + mwst) * db
        QCOMPARE(*r.DBTable()[20].rohertrag, 148.75 / 119 * 20);
        // The same address after the second run shows that the rows were overwritten and not built
        // anew.
        const TDBZeile *first = &r.DBTable()[0];
        QVERIFY(r.SetBasis(TEKBasis::LetztZugang));
        r.CalculateVKWithDB();
        QCOMPARE(&r.DBTable()[0], first);
        QCOMPARE(int(r.DBTable().size()), 100);
        // 80 / 0.8 = 100 net, which is 119 gross.
        QCOMPARE(*r.DBTable()[20].vkbrutto, 119.0);
        // A price of 0 has no margin: the discount rows leave it empty instead of dividing.
        TKalkulationRules empty;
        empty.Row().mwst = 19;
        empty.CalculateVKWithRabatt();
        QVERIFY(!empty.RabattTable()[5].db);
    }

    void procurementTexts()
    {
        // Sets the format for the whole process: comma for decimals, dot for thousands.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(PanelSupport::ReichweiteText(std::nullopt), QStringLiteral("-"));
        QCOMPARE(PanelSupport::ReichweiteText(2.3456), QStringLiteral("2,35 Monate"));
        // A cover of 0 is a known value and differs from the missing one, which gives the dash.
        QCOMPARE(PanelSupport::ReichweiteText(0), QStringLiteral("0,00 Monate"));
        // A started day counts in full: 10.2 becomes 11, while an even 10 stays.
        QCOMPARE(PanelSupport::AlterText(10.2), QStringLiteral("11 Tage"));
        QCOMPARE(PanelSupport::AlterText(10), QStringLiteral("10 Tage"));
        QCOMPARE(PanelSupport::ParseNumber(QStringLiteral("12,35")), std::optional<double>(12.35));
        QCOMPARE(PanelSupport::ParseNumber(QStringLiteral("1.234,5")),
                 std::optional<double>(1234.5));
        // Trailing characters refuse the whole entry; the 12,3 before them is not taken.
        QVERIFY(!PanelSupport::ParseNumber(QStringLiteral("12,3x")));
        QVERIFY(!PanelSupport::ParseNumber(QString()));
    }

    void vatIsAWholePercent()
    {
        QCOMPARE(TKalkulationRules::WholeMwst(19.0), 19);
        // Halves go to the even neighbour: 6.5 gives 6 and 7.5 gives 8. Rounding halves up would
        // turn 6.5 into 7.
        QCOMPARE(TKalkulationRules::WholeMwst(6.5), 6);
        QCOMPARE(TKalkulationRules::WholeMwst(7.5), 8);
        QCOMPARE(TKalkulationRules::WholeMwst(qQNaN()), 0);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_CardPanelRules)
#include "tst_CardPanelRules.moc"
