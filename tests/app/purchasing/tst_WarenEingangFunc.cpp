/*
 * Checks the calculations behind the goods-receipt screen by handing plain numbers to the
 * functions of WarenEingangFunc, with no screen or server involved. Allocate() gets whole lists of
 * positions, because the share of one row depends on the others of the same article. The last test
 * moves to a MemTable that calls RecalculateCalcFields() after a post, and shows that the same
 * spreading reaches the stored rows while filter, current record and handler survive it.
 */
#include "app/purchasing/WarenEingangFunc.h"
#include "app/purchasing/WarenEingangTables.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QTest>

using namespace WarenEingangFunc;

// Makes the vectors usable in a QVariant, which is how QtTest carries column values from the data
// slots to QFETCH.
Q_DECLARE_METATYPE(std::vector<TPositionIn>)
Q_DECLARE_METATYPE(std::vector<double>)

// The spreading of an article's totals over its positions, the status pictures of a position and
// the quantity summary, each as a table of cases; then the pass over a real position table.
class tst_WarenEingangFunc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allocation_data();
    void allocation();
    void packingContentConverts();
    void ediIcon_data();
    void ediIcon();
    void bestellungIcon_data();
    void bestellungIcon();
    void sumLabel_data();
    void sumLabel();
    void tablePassKeepsFilterPositionAndHandler();
};

namespace {

// One position: receipt 1, the article, its number, received, the three totals of the article,
// the quantity of its order line and the packing content.
TPositionIn P(int artnr, int nr, double menge, double total, double posmenge, double vpe = 1)
{
    return {1, artnr, nr, menge, total, total, total, posmenge, vpe};
}

} // namespace

void tst_WarenEingangFunc::allocation_data()
{
    QTest::addColumn<std::vector<TPositionIn>>("rows");
    // The share of each row; all three spread fields carry it when the totals are equal.
    QTest::addColumn<std::vector<double>>("shares");

    // The first row takes its received 7, although its order line has only 6. The second gets what
    // is left, 10 - 7 = 3, although it received 2.
    QTest::newRow("worked example")
            << std::vector<TPositionIn>{P(100, 1, 7, 10, 6), P(100, 2, 2, 10, 4)}
            << std::vector<double>{7, 3};
    QTest::newRow("swapped rows: the rest goes to the last row")
            << std::vector<TPositionIn>{P(100, 2, 2, 10, 4), P(100, 1, 7, 10, 6)}
            << std::vector<double>{3, 7};
    // Neither the received 3 nor the missing order line matters when there is nobody to share
    // with: the row shows the full 10.
    QTest::newRow("single position keeps the plain total")
            << std::vector<TPositionIn>{P(100, 1, 3, 10, 0)} << std::vector<double>{10};
    QTest::newRow("no order lines: whole total, last takes what is left")
            << std::vector<TPositionIn>{P(100, 1, 1, 10, 0), P(100, 2, 1, 10, 0),
                                        P(100, 3, 1, 10, 0)}
            << std::vector<double>{10, 10, 0};
    QTest::newRow("plain 0 consumes nothing, even as the last position")
            << std::vector<TPositionIn>{P(100, 1, 1, 0, 0), P(100, 2, 1, 0, 0)}
            << std::vector<double>{0, 0};
    // Each article takes its own totals: article 200 does not continue from what article 100
    // left over.
    QTest::newRow("two articles of one receipt")
            << std::vector<TPositionIn>{P(100, 1, 7, 10, 6), P(100, 2, 2, 10, 4),
                                        P(200, 3, 1, 4, 2), P(200, 4, 3, 4, 2)}
            << std::vector<double>{7, 3, 1, 3};
    // Rows of one article need not be adjacent. The shares are those of the case before, only in
    // the order of the input: 7 and 3 for article 100, 1 and 3 for article 200.
    QTest::newRow("articles interleaved")
            << std::vector<TPositionIn>{P(100, 1, 7, 10, 6), P(200, 3, 1, 4, 2),
                                        P(100, 2, 2, 10, 4), P(200, 4, 3, 4, 2)}
            << std::vector<double>{7, 1, 3, 3};
}

void tst_WarenEingangFunc::allocation()
{
    QFETCH(std::vector<TPositionIn>, rows);
    QFETCH(std::vector<double>, shares);
    const std::vector<TAllocation> out = Allocate(rows);
    // One result per input row, in the same order; the loop relies on this when it compares by
    // index.
    QCOMPARE(out.size(), shares.size());
    for (size_t i = 0; i < out.size(); ++i) {
        QCOMPARE(out[i].CalcBestellt, shares[i]);
        QCOMPARE(out[i].CalcBestellungenMenge, shares[i]);
        QCOMPARE(out[i].CalcLieferscheinenMenge, shares[i]);
        // Equal to the share in units only because these cases all use a packing content of 1;
        // packingContentConverts() covers other contents.
        QCOMPARE(out[i].CalcBestelltInBe, shares[i]);
        QCOMPARE(out[i].CalcMengeInBe, rows[i].menge);
    }
}

void tst_WarenEingangFunc::packingContentConverts()
{
    // Packed by 6: 12 ordered BE are 2 units; one received unit is 6 BE.
    const TAllocation six = Allocate({P(100, 1, 1, 12, 0, 6)}).front();
    QCOMPARE(six.CalcBestellt, 2.0);
    QCOMPARE(six.CalcBestelltInBe, 12.0);
    QCOMPARE(six.CalcMengeInBe, 6.0);
    // Content 0 or missing counts as 1 instead of dividing by zero.
    const TAllocation zero = Allocate({P(100, 1, 2, 12, 0, 0)}).front();
    QCOMPARE(zero.CalcBestellt, 12.0);
    QCOMPARE(zero.CalcMengeInBe, 2.0);
    // A missing value and an explicit 0 both give 1, so callers can divide by the result.
    QCOMPARE(PackingContent(QVariant()), 1.0);
    QCOMPARE(PackingContent(QVariant(0.0)), 1.0);
    QCOMPARE(PackingContent(QVariant(6.0)), 6.0);
}

void tst_WarenEingangFunc::ediIcon_data()
{
    QTest::addColumn<double>("announced");
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("serials");
    QTest::addColumn<int>("valid");
    QTest::addColumn<bool>("allValid");
    QTest::addColumn<int>("icon");
    // An article that is not announced gets its own picture even though goods were received, so 3
    // against 0 is not treated as an ordinary difference.
    QTest::newRow("not on the note") << 0.0 << 3.0 << 0.0 << false << 0 << true << 2;
    QTest::newRow("differs") << 5.0 << 3.0 << 5.0 << false << 0 << true << 3;
    QTest::newRow("reached") << 5.0 << 5.0 << 5.0 << false << 0 << true << 4;
    QTest::newRow("serials complete") << 2.0 << 2.0 << 2.0 << true << 2 << true << 4;
    // The quantity is reached, 2 of 2, but only one serial is valid. For articles with serials
    // both must agree.
    QTest::newRow("serials missing") << 2.0 << 2.0 << 2.0 << true << 1 << true << 3;
    // The number of valid serials is right, yet one further invalid serial is enough to keep the
    // picture at "differs".
    QTest::newRow("a serial invalid") << 2.0 << 2.0 << 2.0 << true << 2 << false << 3;
}

void tst_WarenEingangFunc::ediIcon()
{
    QFETCH(double, announced);
    QFETCH(double, menge);
    QFETCH(double, share);
    QFETCH(bool, serials);
    QFETCH(int, valid);
    QFETCH(bool, allValid);
    QFETCH(int, icon);
    QCOMPARE(EdiIcon(announced, menge, share, serials, valid, allValid), icon);
}

void tst_WarenEingangFunc::bestellungIcon_data()
{
    // The received quantity is compared with both "cbm" and "cb". With 5 and 10, a quantity of 3
    // lies below both, 7 between them and 12 above both.
    QTest::addColumn<double>("cb");
    QTest::addColumn<double>("cbm");
    QTest::addColumn<double>("menge");
    QTest::addColumn<int>("icon"); // -1: no value
    QTest::newRow("less") << 10.0 << 5.0 << 3.0 << 7;
    QTest::newRow("as attached") << 10.0 << 5.0 << 5.0 << 8;
    QTest::newRow("beyond the attached") << 10.0 << 5.0 << 7.0 << 9;
    QTest::newRow("beyond, exactly ordered") << 10.0 << 5.0 << 10.0 << 10;
    QTest::newRow("more than ordered") << 10.0 << 5.0 << 12.0 << 11;
    // Decided before the comparisons: 12 is more than 0 and would otherwise give the picture for
    // "more than ordered".
    QTest::newRow("nothing ordered") << 0.0 << 5.0 << 12.0 << 6;
    // With "cbm" at 0, a quantity of 4 below the ordered 10 fits none of the cases, so the
    // function returns no value.
    QTest::newRow("no attached orders in between") << 10.0 << 0.0 << 4.0 << -1;
}

void tst_WarenEingangFunc::bestellungIcon()
{
    QFETCH(double, cb);
    QFETCH(double, cbm);
    QFETCH(double, menge);
    QFETCH(int, icon);
    const std::optional<int> got = BestellungIcon(cb, cbm, menge);
    // The optional is folded to -1 so that "no value" fits the integer column; the pictures in
    // this table are all positive.
    QCOMPARE(got.value_or(-1), icon);
}

void tst_WarenEingangFunc::sumLabel_data()
{
    QTest::addColumn<double>("announced");
    QTest::addColumn<double>("scanned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("image");
    QTest::newRow("fewer scanned") << 12.0 << 10.0 << "10 / 12" << 2;
    QTest::newRow("equal") << 12.0 << 12.0 << "12 / 12" << 4;
    QTest::newRow("more scanned") << 12.0 << 13.0 << "13 / 12" << 3;
    // The text shows the scanned quantity first. Halves go to the even neighbour, so 3.5 becomes 4
    // and 2.5 becomes 2, where ordinary rounding up would give 3.
    QTest::newRow("halves to even") << 2.5 << 3.5 << "4 / 2" << 3;
}

void tst_WarenEingangFunc::sumLabel()
{
    QFETCH(double, announced);
    QFETCH(double, scanned);
    QFETCH(QString, text);
    QFETCH(int, image);
    const TSumLabel label = SumLabel(announced, scanned);
    QCOMPARE(label.text, text);
    QCOMPARE(label.image, image);
}

void tst_WarenEingangFunc::tablePassKeepsFilterPositionAndHandler()
{
    MemTable t(QStringLiteral("vtArtikels"));
    WarenEingangTables::DefineArtikels(t);
    int afterPosts = 0;
    // Wires the pass the way a table in use would have it. The pass writes to the table itself, so
    // the counter would run ahead if those writes triggered the handler again.
    t.SetAfterPost([&](MemTable &q) {
        ++afterPosts;
        RecalculateCalcFields(q);
    });
    const auto add = [&t](int nr, double menge, double posmenge) {
        t.Append();
        t.FieldByName(QStringLiteral("WareneingangsNr")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("artnr")).SetAsInteger(100);
        t.FieldByName(QStringLiteral("nr")).SetAsInteger(nr);
        t.FieldByName(QStringLiteral("menge")).SetAsFloat(menge);
        for (const char *f : {"bestellt", "lieferscheinenmenge"})
            t.FieldByName(QString::fromLatin1(f)).SetAsFloat(10);
        t.FieldByName(QStringLiteral("bestellungenmenge")).SetAsInteger(10);
        t.FieldByName(QStringLiteral("EinkaufposMenge")).SetAsFloat(posmenge);
        t.Post();
    };
    add(1, 7, 6);
    add(2, 2, 4);
    // Two appended rows give exactly two handler runs; the posts made by the pass are not counted.
    QCOMPARE(afterPosts, 2);
    // Only position 2 passes the filter; the pass still spreads over both rows.
    t.SetOnFilterRecord(
            [](MemTable &q) { return q.FieldByName(QStringLiteral("nr")).AsInteger() == 2; });
    t.SetFiltered(true);
    QCOMPARE(t.RecordCount(), 1);
    // The counter is read before and after, since it also holds the passes of the two appends.
    const long long before = AllocationPasses();
    t.Edit();
    // The quantity stays at 2; the post alone has to start the pass.
    t.FieldByName(QStringLiteral("menge")).SetAsFloat(2);
    t.Post();
    QCOMPARE(AllocationPasses() - before, 1LL);
    QVERIFY(t.Filtered());
    QCOMPARE(t.RecordCount(), 1);
    QCOMPARE(t.FieldByName(QStringLiteral("nr")).AsInteger(), 2);
    // A pass over the visible row alone would treat it as a single position and give 10. The 3
    // proves that the hidden row 1 took its 7 first.
    QCOMPARE(t.FieldByName(QStringLiteral("CalcBestellt")).AsFloat(), 3.0);
    t.SetFiltered(false);
    QVERIFY(t.Locate(QStringLiteral("nr"), 1));
    QCOMPARE(t.FieldByName(QStringLiteral("CalcLieferscheinenMenge")).AsFloat(), 7.0);
    // The handler is back: a later post runs the pass again.
    t.Edit();
    t.FieldByName(QStringLiteral("menge")).SetAsFloat(8);
    t.Post();
    // Two appends, the post under the filter and this one make four.
    QCOMPARE(afterPosts, 4);
    // Row 1 now received 8, more than its order line's 6, and takes 8 of the 10.
    QCOMPARE(t.FieldByName(QStringLiteral("CalcBestellt")).AsFloat(), 8.0);
}

VELKORA_TEST_GUILESS_MAIN(tst_WarenEingangFunc)
#include "tst_WarenEingangFunc.moc"
