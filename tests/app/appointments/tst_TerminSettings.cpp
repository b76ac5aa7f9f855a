/*
 * Feeds small rights tables into fresh appointment settings and checks who may insert an
 * appointment. Each data row goes through Fill into vtUserRights; CanInsertTermin is then asked
 * once without arguments and once for a category, a staff list and the session's own number. A
 * second test checks which presets count as set, before and after ClearData.
 */
#include "gui/blocks/base/TerminSettingsDM.h"
#include "support/TestMain.h"

#include <QTest>

// The insert rights of the appointment settings on rights tables as the server sends them
// ("kategnr", "meine_hinzufuegen", "andere_hinzufuegen"); the user is staff member 17.
class tst_TerminSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void canInsertTermin_data();
    void canInsertTermin();
    void presetsClear();
};

namespace {

using TRights = QList<QList<int>>; // kategnr, meine, andere

// Sets up the three columns anew, closing the table before its fields are cleared and opening it
// before rows go in. Each row needs all three numbers, as row[2] is read without a check; any
// non-zero flag counts as true.
void Fill(MemTable &table, const TRights &rows)
{
    table.Close();
    table.ClearFields();
    table.AddField(QStringLiteral("kategnr"), FieldType::Integer);
    table.AddField(QStringLiteral("meine_hinzufuegen"), FieldType::Boolean);
    table.AddField(QStringLiteral("andere_hinzufuegen"), FieldType::Boolean);
    table.Open();
    for (const QList<int> &row : rows)
        table.AppendRecord({row[0], bool(row[1]), bool(row[2])});
}

} // namespace

void tst_TerminSettings::canInsertTermin_data()
{
    QTest::addColumn<TRights>("rights");
    QTest::addColumn<int>("kategorie");
    QTest::addColumn<QList<int>>("personal");
    QTest::addColumn<bool>("withOwn");
    QTest::addColumn<bool>("anyCategory");
    QTest::addColumn<bool>("expected");

    const TRights own = {{1, 1, 0}};
    const TRights others = {{1, 0, 1}};
    const TRights both = {{1, 1, 1}};
    QTest::newRow("empty table") << TRights() << 1 << QList<int>{17} << true << false << false;
    QTest::newRow("own only, own") << own << 1 << QList<int>{17} << true << true << true;
    QTest::newRow("own only, own and another")
            << own << 1 << QList<int>{17, 4} << true << true << false;
    // An empty staff list is treated as somebody else's appointment: the own right alone refuses
    // it here, while "others only, nobody" below grants it.
    QTest::newRow("own only, nobody") << own << 1 << QList<int>{} << true << true << false;
    // Same table and staff as "own only, own", but without a session number 17 cannot be
    // recognised as the user, so the own right does not help.
    QTest::newRow("own only, no staff member in the session")
            << own << 1 << QList<int>{17} << false << true << false;
    QTest::newRow("others only, another") << others << 1 << QList<int>{4} << true << true << true;
    // Every person on the list needs a matching right: 4 is covered by the others right, 17 would
    // need the own right, so the mixed list is refused.
    QTest::newRow("others only, another and own")
            << others << 1 << QList<int>{4, 17} << true << true << false;
    QTest::newRow("others only, nobody") << others << 1 << QList<int>{} << true << true << true;
    QTest::newRow("both") << both << 1 << QList<int>{17, 4} << true << true << true;
    QTest::newRow("neither") << TRights{{1, 0, 0}} << 1 << QList<int>{17} << true << false << false;
    // A category without a row grants nothing, whatever the last row grants.
    QTest::newRow("no row for the category")
            << TRights{{1, 0, 0}, {2, 1, 1}} << 7 << QList<int>{17} << true << true << false;
    QTest::newRow("the category's own row, not the first")
            << TRights{{1, 0, 0}, {2, 1, 0}, {3, 0, 0}} << 2 << QList<int>{17} << true << true
            << true;
}

void tst_TerminSettings::canInsertTermin()
{
    QFETCH(TRights, rights);
    QFETCH(int, kategorie);
    QFETCH(QList<int>, personal);
    QFETCH(bool, withOwn);
    QFETCH(bool, anyCategory);
    QFETCH(bool, expected);
    TTerminSettingsDM settings;
    Fill(settings.vtUserRights, rights);
    // Without arguments one row granting either right is enough. So "no row for the category"
    // expects true here because of category 2, yet false below for category 7.
    QCOMPARE(settings.CanInsertTermin(), anyCategory);
    QCOMPARE(settings.CanInsertTermin(kategorie, std::vector<int>(personal.begin(), personal.end()),
                                      withOwn ? std::optional<int>(17) : std::nullopt),
             expected);
}

void tst_TerminSettings::presetsClear()
{
    TTerminSettingsDM settings;
    // The new object has to be reachable through the global pointer as soon as it is constructed.
    QCOMPARE(TerminSettingsDM, &settings);
    QVERIFY(!settings.CanInsertTermin()); // no table loaded yet
    settings.FKunde.nr = 20001;
    settings.FRepNr = 5;
    settings.FOrt.nr = 0; // a place numbered 0 is none
    QVERIFY(settings.IsKundeSet());
    QVERIFY(settings.IsServiceSet());
    QVERIFY(!settings.IsOrtSet());
    settings.ClearData();
    QVERIFY(!settings.IsKundeSet());
    QVERIFY(!settings.IsServiceSet());
}

VELKORA_TEST_GUILESS_MAIN(tst_TerminSettings)
#include "tst_TerminSettings.moc"
