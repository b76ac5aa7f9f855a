/*
 * Checks the pure price-check rules (margin, discontinued date, print quantity, typed numbers,
 * list access, article marks, label list) and the settings kept in a database. Most rules run as
 * tables: Qt Test calls the "_data" slot first, then runs the matching slot once per row with that
 * row's values. The label list is built and checked directly. The settings tests each start with
 * their own TempAppFolder and then create TPreisCheckSettingsDM, so no stored row carries over
 * from one test to the next.
 */
#include "app/purchasing/PreisCheckRules.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "services/TempAppFolder.h"
#include "shared/ArtikelDSShared.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace PreisCheckRules;

// The price check's rules as tables of cases, and its settings row in a real SQLite file.
class tst_PreisCheckRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marginAtNewPrice_data();
    void marginAtNewPrice();
    void discontinuedOnlyFromItsDay_data();
    void discontinuedOnlyFromItsDay();
    void printQuantityIsAtLeastOne_data();
    void printQuantityIsAtLeastOne();
    void typedNumbers_data();
    void typedNumbers();
    void editableLists_data();
    void editableLists();
    void marksColoursAndDots_data();
    void marksColoursAndDots();
    void labelListTakesCountedRows();

    void freshDatabaseHasDefaults();
    void summingModeIsOneRow();
    void missingColumnIsAddedRowKept();
};

void tst_PreisCheckRules::marginAtNewPrice_data()
{
    QTest::addColumn<double>("brutto");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("mwst");
    QTest::addColumn<QVariant>("margin");
    // Margin is a percentage of the net price: 119 / 1.19 = 100 net, and (100 - 60) / 100 = 40 %.
    QTest::newRow("19 %") << 119.0 << 60.0 << 19.0 << QVariant(40.0);
    QTest::newRow("7 %") << 10.7 << 5.0 << 7.0 << QVariant(50.0);
    // 59.5 / 1.19 = 50 net against a cost of 60 gives -10 / 50 = -20 %; a loss stays negative and
    // is not cut off at 0.
    QTest::newRow("below cost") << 59.5 << 60.0 << 19.0 << QVariant(-20.0);
    // A net price of 0 would be the divisor, so the result is an empty value instead of a number.
    QTest::newRow("price 0 has no margin") << 0.0 << 60.0 << 19.0 << QVariant();
}

void tst_PreisCheckRules::marginAtNewPrice()
{
    QFETCH(double, brutto);
    QFETCH(double, cost);
    QFETCH(double, mwst);
    QFETCH(QVariant, margin);
    const QVariant got = Margin(brutto, cost, mwst);
    // Null and invalid both count as "no margin". A mismatch ends the test here, so the number
    // below is compared only when both sides have one.
    QCOMPARE(got.isNull() || !got.isValid(), margin.isNull() || !margin.isValid());
    if (margin.isValid())
        QVERIFY(qAbs(got.toDouble() - margin.toDouble()) < 1e-9);
}

void tst_PreisCheckRules::discontinuedOnlyFromItsDay_data()
{
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<bool>("discontinued");
    const QDate today(2026, 12, 16);
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("yesterday") << QVariant(PreisCheckRules::DayNumber(today.addDays(-1))) << true;
    // The fraction is the time of day. Today + 0.6 is greater than today's whole day number, so a
    // plain comparison would wrongly treat the article as not yet discontinued.
    QTest::newRow("today, with a time")
            << QVariant(PreisCheckRules::DayNumber(today) + 0.6) << true;
    QTest::newRow("announced for tomorrow")
            << QVariant(PreisCheckRules::DayNumber(today.addDays(1))) << false;
}

void tst_PreisCheckRules::discontinuedOnlyFromItsDay()
{
    QFETCH(QVariant, date);
    QFETCH(bool, discontinued);
    // Must be the same day as "today" in the data slot, since the rows are built relative to it.
    QCOMPARE(IsDiscontinued(date, QDate(2026, 12, 16)), discontinued);
}

void tst_PreisCheckRules::printQuantityIsAtLeastOne_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<int>("labels");
    QTest::newRow("3") << 3.0 << 3;
    // 2.6 gives 3; cutting off the decimals would give 2.
    QTest::newRow("2.6 rounds") << 2.6 << 3;
    QTest::newRow("0") << 0.0 << 1;
    QTest::newRow("-2") << -2.0 << 1;
}

void tst_PreisCheckRules::printQuantityIsAtLeastOne()
{
    QFETCH(double, count);
    QFETCH(int, labels);
    QCOMPARE(PrintQuantity(count), labels);
}

void tst_PreisCheckRules::typedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("decimal");
    QTest::addColumn<QVariant>("integer");
    QTest::newRow("shelf 12") << "12" << QVariant(12.0) << QVariant(12);
    QTest::newRow("12a") << "12a" << QVariant() << QVariant();
    // A valid decimal is still refused as an integer, not shortened to 12.
    QTest::newRow("plain decimal") << "12.50" << QVariant(12.5) << QVariant();
    QTest::newRow("empty") << "" << QVariant() << QVariant();
    QTest::newRow("words") << "zehn" << QVariant() << QVariant();
    QTest::newRow("negative") << "-2" << QVariant(-2.0) << QVariant(-2);
}

void tst_PreisCheckRules::typedNumbers()
{
    QFETCH(QString, text);
    QFETCH(QVariant, decimal);
    QFETCH(QVariant, integer);
    const std::optional<double> d = ParseDecimal(text);
    // Presence is compared first, so refused text is told apart from a typed 0.
    QCOMPARE(d.has_value(), decimal.isValid());
    if (d)
        QCOMPARE(*d, decimal.toDouble());
    const std::optional<int> i = ParseInteger(text);
    QCOMPARE(i.has_value(), integer.isValid());
    if (i)
        QCOMPARE(*i, integer.toInt());
}

void tst_PreisCheckRules::editableLists_data()
{
    QTest::addColumn<bool>("aenderbar");
    QTest::addColumn<int>("zugrifftyp");
    QTest::addColumn<bool>("editable");
    QTest::newRow("open") << true << 1 << true;
    QTest::newRow("granted") << true << 3 << true;
    // The flag alone is not enough: type 2 blocks editing even when the list is changeable, while
    // 1 and 3 allow it.
    QTest::newRow("changeable but access type 2") << true << 2 << false;
    QTest::newRow("not changeable") << false << 1 << false;
}

void tst_PreisCheckRules::editableLists()
{
    QFETCH(bool, aenderbar);
    QFETCH(int, zugrifftyp);
    QFETCH(bool, editable);
    QCOMPARE(IsEditable(aenderbar, zugrifftyp), editable);
}

void tst_PreisCheckRules::marksColoursAndDots_data()
{
    QTest::addColumn<QVariant>("auslist");
    QTest::addColumn<QVariant>("auslauf");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("dot");
    QTest::newRow("listed") << QVariant() << QVariant() << QColor(0xFF000000u) << "dot_green 64x64";
    QTest::newRow("discontinued") << QVariant() << QVariant(46000.0) << QColor(0xFF0000FFu)
                                  << "dot_blue 64x64";
    QTest::newRow("delisted") << QVariant(46000.0) << QVariant() << QColor(0xFFFF0000u)
                              << "dot_red 64x64";
    // The discontinued date is the earlier one here, yet delisted still wins: the kind of date
    // decides, not which came first.
    QTest::newRow("both: delisted wins")
            << QVariant(46000.0) << QVariant(45990.0) << QColor(0xFFFF0000u) << "dot_red 64x64";
}

void tst_PreisCheckRules::marksColoursAndDots()
{
    QFETCH(QVariant, auslist);
    QFETCH(QVariant, auslauf);
    QFETCH(QColor, color);
    QFETCH(QString, dot);
    // Colour and dot both derive from this one mark, so they cannot contradict each other.
    const TArtikelMark mark = MarkOf(auslist, auslauf);
    QCOMPARE(TextColor(mark), color);
    QCOMPARE(DotImage(mark), dot);
}

void tst_PreisCheckRules::labelListTakesCountedRows()
{
    // Each row holds number, EAN, counted quantity, price and an optional new price. Row 1 has
    // count 0 and is dropped; the other two keep their order.
    const auto list = BuildEtikettliste({{1, "A", 0, 10, QVariant()},
                                         {2, "B", -2, 20, QVariant()},
                                         {3, "C", 3, 30, QVariant(33.5)}});
    QCOMPARE(list->Count(), 2);
    const TEtikettlistenArtikelItem &minus = *list->Item(0);
    QCOMPARE(minus.ArtNr, 2);
    QCOMPARE(minus.Menge, -2.0);
    // The label count is the size of the quantity: -2 gives 2 labels, while Menge keeps its sign.
    // PrintQuantity would turn the same -2 into 1.
    QCOMPARE(minus.EtikettAnzahl, 2.0);
    QCOMPARE(minus.Brutto, 20.0);
    // The new price 33.5 replaces 30; row 2 has none and keeps its 20.
    QCOMPARE(list->Item(1)->Brutto, 33.5);
    QCOMPARE(list->Item(1)->EAN, QStringLiteral("C"));
    // With nothing counted the result is an empty list, not a null pointer.
    QCOMPARE(BuildEtikettliste({{1, "A", 0, 10, QVariant()}})->Count(), 0);
}

void tst_PreisCheckRules::freshDatabaseHasDefaults()
{
    // Declared before the settings so that it is destroyed after them.
    TempAppFolder home;
    TPreisCheckSettingsDM settings;
    // Constructing the module also sets the global pointer of nearly the same name.
    QCOMPARE(PreisCheckSettingsDM, &settings);
    QCOMPARE(settings.ViewMode(), 0);
    QCOMPARE(settings.StandardPreisliste(), 0);
    QVERIFY(!settings.ShowSumMenge());
    QVERIFY(!settings.ShowKeyboard());
    // The values follow the column order user, viewmode, standardpreisliste, text2speech,
    // showkeyboard, showsummenge.
    QCOMPARE(settings.GetSettingValueString(), QStringLiteral("'zoq', 0, 0, 0, 0, 0"));
}

void tst_PreisCheckRules::summingModeIsOneRow()
{
    TempAppFolder home;
    {
        TPreisCheckSettingsDM settings;
        settings.SetShowSumMenge(true);
        QCOMPARE(settings.GetSettingValueString(), QStringLiteral("'zoq', 0, 0, 0, 0, 1"));
    }
    // The first module is gone by now, so the value can only come from the database.
    TPreisCheckSettingsDM again;
    QVERIFY(again.ShowSumMenge());
    QSqlQuery q(again.Connection());
    QVERIFY(q.exec(QStringLiteral("SELECT user, viewmode, standardpreisliste, text2speech, "
                                  "showkeyboard, showsummenge FROM preischecksettings")));
    QVERIFY(q.next());
    QStringList row;
    for (int i = 0; i < 6; ++i)
        row << q.value(i).toString();
    QCOMPARE(row, (QStringList{"zoq", "0", "0", "0", "0", "1"}));
    // A second row would mean that saving inserts instead of replacing the user's row.
    QVERIFY(!q.next());
}

void tst_PreisCheckRules::missingColumnIsAddedRowKept()
{
    TempAppFolder home;
    {
        // An older table without "showsummenge", with a stored list and the compact view.
        QSqlDatabase db = TSettingsDM::InitFDConnection(QStringLiteral("old"));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE preischecksettings (user string, viewmode integer, "
                "standardpreisliste integer, text2speech boolean, showkeyboard boolean, "
                "PRIMARY KEY (user))")));
        // No column names are given, so the five values must follow the table's order: view 1,
        // price list 2, speech off, keyboard on.
        QVERIFY(q.exec(
                QStringLiteral("INSERT INTO preischecksettings VALUES ('zoq', 1, 2, 0, 1)")));
        db.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery still uses the connection when it is removed,
    // hence the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    TPreisCheckSettingsDM settings;
    QVERIFY(settings.AddedColumns().contains(QStringLiteral("showsummenge")));
    QCOMPARE(settings.ViewMode(), 1);
    QCOMPARE(settings.StandardPreisliste(), 2);
    QVERIFY(settings.ShowKeyboard());
    // The old row has no value of its own for the added column, and the setting reads as off.
    QVERIFY(!settings.ShowSumMenge());
}

VELKORA_TEST_MAIN(tst_PreisCheckRules)
#include "tst_PreisCheckRules.moc"
