// The rules under the message centre without widgets: the record links read from message texts
// (what is taken, what is passed over, and that one bad link does not end the scan), and the
// figures of the margin-undercut view as the gross price or the margin changes.
#include "app/customers/MinDBRules.h"
#include "app/customers/NachrichtenLinks.h"
#include "support/TestMain.h"

#include <QtTest>

#include <cmath>

using NachrichtenLinks::Scan;

namespace {

// "typ nr text" of every link found.
QStringList Links(const QString &text)
{
    QStringList found;
    for (const NachrichtenLinks::TLink &link : Scan(text))
        found << QStringLiteral("%1|%2|%3").arg(link.typ).arg(link.nr).arg(link.text);
    return found;
}

} // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs it once for
// each row listed there.
class tst_NachrichtenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksAreReadStrictly_data();
    void linksAreReadStrictly();
    void minDBLinkCarriesItsSixValues_data();
    void minDBLinkCarriesItsSixValues();
    void grossPriceAndMarginFollowEachOther_data();
    void grossPriceAndMarginFollowEachOther();
    void marginWithoutNetPriceKeepsThePrices();
};

void tst_NachrichtenRules::linksAreReadStrictly_data()
{
    // Names and types of the columns must match the QFETCH lines of the test, which look them up
    // by name while it runs.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    // The word Rechnung yields the type Beleg, and the full stop after 987 simply ends the number.
    QTest::newRow("two kinds, any separator")
            << "Siehe vx://Artikel:12345 und weiter vx://Rechnung/987."
            << QStringList{"Artikel|12345|Artikel 12345", "Beleg|987|Beleg 987"};
    QTest::newRow("unknown word passed over")
            << "vx://Foo/1 dann vx://Kunde#42" << QStringList{"Kunde|42|Kunde 42"};
    QTest::newRow("lower case is no type word") << "vx://artikel:1" << QStringList{};
    // Exactly one character after the type word counts as separator, whatever it is. In
    // "Artikel123" this uses up the 1 and leaves 23.
    QTest::newRow("separator skipped even when a digit")
            << "vx://Artikel123" << QStringList{"Artikel|23|Artikel 23"};
    QTest::newRow("leading zeros kept in the text")
            << "vx://Rechnung/0815" << QStringList{"Beleg|815|Beleg 0815"};
    QTest::newRow("every type word") << "vx://Werkstatt:3 vx://Personal:17 vx://Termin:9"
                                     << QStringList{"Werkstatt|3|Werkstatt 3",
                                                    "Personal|17|Personal 17", "Termin|9|Termin 9"};
    // A link that cannot be read is skipped; the links after it still count.
    QTest::newRow("no digits skipped")
            << "vx://Werkstatt: und vx://Kunde:7" << QStringList{"Kunde|7|Kunde 7"};
    QTest::newRow("more digits than an integer holds skipped")
            << "vx://Kunde:123456789012 vx://Artikel:100001"
            << QStringList{"Artikel|100001|Artikel 100001"};
    // 2147483647 is the largest value of a 32-bit int. This row and the next pin down the limit
    // from both sides.
    QTest::newRow("largest integer read")
            << "vx://Kunde:2147483647" << QStringList{"Kunde|2147483647|Kunde 2147483647"};
    QTest::newRow("one past the largest skipped") << "vx://Kunde:2147483648" << QStringList{};
    // Here and in the next row the text ends where the scan still expects more; it has to stop
    // there without a link.
    QTest::newRow("scheme at the very end") << "Ende vx://" << QStringList{};
    QTest::newRow("type word at the very end") << "vx://Artikel" << QStringList{};
    QTest::newRow("no links") << "Nur Text" << QStringList{};
}

void tst_NachrichtenRules::linksAreReadStrictly()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QCOMPARE(Links(text), links);
}

void tst_NachrichtenRules::minDBLinkCarriesItsSixValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    // The last value ends at the first character that does not belong to it, so text may follow
    // the link.
    QTest::newRow("complete") << "vx://MinDB:1:980001:100001:2:59.50:10 danach" << true;
    // Any separator will do as long as the same one stands between all the values; the row with
    // mixed ones below is refused.
    QTest::newRow("another separator") << "vx://MinDB/1/980001/100001/2/59.50/10" << true;
    QTest::newRow("a field missing") << "vx://MinDB:1:980001:100001:2:59.50" << false;
    QTest::newRow("separators mixed") << "vx://MinDB:1/980001:100001:2:59.50:10" << false;
    QTest::newRow("two dots") << "vx://MinDB:1:980001:100001:2:59.5.0:10" << false;
    QTest::newRow("a number too large") << "vx://MinDB:1:99999999999:100001:2:59.50:10" << false;
    QTest::newRow("a sign") << "vx://MinDB:-1:980001:100001:2:59.50:10" << false;
}

void tst_NachrichtenRules::minDBLinkCarriesItsSixValues()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    // The appended link can be read in any case, so the expected count is at least 1 and back()
    // below has an element to return.
    const std::vector<NachrichtenLinks::TLink> links = Scan(text + " vx://Kunde:5");
    // The customer link after it is read whatever became of the undercut.
    QCOMPARE(int(links.size()), found ? 2 : 1);
    QCOMPARE(links.back().typ, QStringLiteral("Kunde"));
    // The rows of refused links end here, because front() would then be the customer link without
    // undercut values.
    if (!found)
        return;
    const NachrichtenLinks::TLink &link = links.front();
    QCOMPARE(link.typ, QStringLiteral("MinDB"));
    QCOMPARE(link.mindb.usernr, 1);
    QCOMPARE(link.mindb.rechnr, 980001);
    QCOMPARE(link.mindb.artnr, 100001);
    QCOMPARE(link.mindb.filiale, 2);
    QCOMPARE(link.mindb.brutto, 59.5);
    QCOMPARE(link.mindb.rabatt, 10.0);
}

void tst_NachrichtenRules::grossPriceAndMarginFollowEachOther_data()
{
    QTest::addColumn<double>("ek");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<double>("brutto"); // the gross price entered, or NaN
    QTest::addColumn<double>("db");     // the margin entered afterwards, or NaN
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("brutto_after");
    QTest::addColumn<double>("db_after");
    QTest::addColumn<double>("rabattabs"); // NaN: empty
    // NaN marks "not entered" or "empty", as 0 is a real price, margin or discount in these rows.
    const double none = std::nan("");
    // 59.5 / 1.19 gives a net price of 50. That equals the cost, so the margin is 0.
    QTest::newRow("gross at cost") << 50.0 << 0.0 << 59.5 << none << 50.0 << 59.5 << 0.0 << 0.0;
    // The margin is a share of the net price, not of the cost: 50 / (1 - 0.20) = 62.5, and with 19
    // percent tax 74.375.
    QTest::newRow("margin 20") << 50.0 << 0.0 << 59.5 << 20.0 << 62.5 << 74.375 << 20.0 << 0.0;
    QTest::newRow("no cost, margin 100")
            << 0.0 << 0.0 << 59.5 << 100.0 << 0.0 << 0.0 << 100.0 << 0.0;
    // With a net price of 0 a margin cannot be divided out; it is expected as 0.
    QTest::newRow("gross 0") << 50.0 << 0.0 << 0.0 << none << 0.0 << 0.0 << 0.0 << 0.0;
    // 107.1 / 1.19 = 90, and (90 - 50) / 90 is 44.44 percent. The 90 are what is left after 10
    // percent off 100, so the discount amounts to 10.
    QTest::newRow("discount on the net price")
            << 50.0 << 10.0 << 107.1 << none << 90.0 << 107.1 << 44.444444444 << 10.0;
    // The discount amount now comes from the gross price: 74.375 / 0.9 - 74.375 is the same as
    // 74.375 / 9, about 8.26.
    QTest::newRow("discount on the gross price after a margin")
            << 50.0 << 10.0 << 59.5 << 20.0 << 62.5 << 74.375 << 20.0 << 74.375 / 9.0;
    // Nothing is left after 100 percent off, so the price before the discount cannot be worked
    // back and the amount stays empty.
    QTest::newRow("discount 100 has no amount")
            << 50.0 << 100.0 << 59.5 << none << 50.0 << 59.5 << 0.0 << none;
}

void tst_NachrichtenRules::grossPriceAndMarginFollowEachOther()
{
    QFETCH(double, ek);
    QFETCH(double, rabatt);
    QFETCH(double, brutto);
    QFETCH(double, db);
    MinDBRules::TMinDB row;
    row.ekpreis = ek;
    row.mwst = 19;
    row.rabatt = rabatt;
    row.vkbrutto = brutto;
    MinDBRules::BruttoChanged(row);
    // The gross price is applied in every row, so a margin entered afterwards starts from a row
    // that is already worked out.
    if (!std::isnan(db)) {
        row.db = db;
        QVERIFY(MinDBRules::DBChanged(row));
    }
    QFETCH(double, netto);
    QFETCH(double, brutto_after);
    QFETCH(double, db_after);
    QFETCH(double, rabattabs);
    // A fixed tolerance, since the relative one of QCOMPARE is of no use around an expected 0 and
    // too narrow for the shortened 44.444444444.
    const auto close = [](double a, double b) {
        return std::abs(a - b) < 1e-6;
    };
    QVERIFY2(close(row.vknetto, netto), qPrintable(QString::number(row.vknetto)));
    QVERIFY2(close(row.vkbrutto, brutto_after), qPrintable(QString::number(row.vkbrutto)));
    QVERIFY2(close(row.db, db_after), qPrintable(QString::number(row.db)));
    // Whether there is an amount is settled first; its value is read only when there is one.
    QCOMPARE(row.rabattabs.has_value(), !std::isnan(rabattabs));
    if (row.rabattabs)
        QVERIFY2(close(*row.rabattabs, rabattabs), qPrintable(QString::number(*row.rabattabs)));
}

void tst_NachrichtenRules::marginWithoutNetPriceKeepsThePrices()
{
    // A margin of 100 would divide the cost by 0, and 150 would turn a cost of 50 into a net price
    // of -100. Both are refused, and the prices from the gross price stay.
    for (const double db : {100.0, 150.0}) {
        MinDBRules::TMinDB row;
        row.ekpreis = 50.0;
        row.mwst = 19;
        row.vkbrutto = 59.5;
        MinDBRules::BruttoChanged(row);
        row.db = db;
        QVERIFY(!MinDBRules::DBChanged(row));
        QCOMPARE(row.vknetto, 50.0);
        QCOMPARE(row.vkbrutto, 59.5);
        // The refused margin itself stays as entered; it is not set back to the 0 that belonged to
        // the old prices.
        QCOMPARE(row.db, db);
    }
    // For a cost below zero the expected values follow other sums: a margin of -100 leads to a
    // division by 0 and gives nothing, 50 gives -10 / 1.5 = -20 / 3, while 150 gives -10 / (1 -
    // 1.5) = 20.
    QVERIFY(!MinDBRules::ComputeNettoFromEKDB(-10.0, -100.0));
    QCOMPARE(*MinDBRules::ComputeNettoFromEKDB(-10.0, 150.0), 20.0);
    QCOMPARE(*MinDBRules::ComputeNettoFromEKDB(-10.0, 50.0), -20.0 / 3.0);
}

VELKORA_TEST_APPLESS_MAIN(tst_NachrichtenRules)
#include "tst_NachrichtenRules.moc"
