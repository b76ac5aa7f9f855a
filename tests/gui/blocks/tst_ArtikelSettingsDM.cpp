// The article settings store on a real SQLite file in a temporary home, with the day fixed:
// statistics keys, group paths, the saved-options test, the additional fields across a reopening
// (a name with an apostrophe, none at all, a table that cannot be read), the web-shop address
// and the period defaults.
#include "../../services/TempAppFolder.h"

#include "gui/blocks/article/ArtikelSettingsDM.h"

#include "framework/Exception.h"
#include "framework/PeriodRules.h"
#include "support/TestMain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Expectations further down are worked out from this day: the current interval starts on 1
// December 2026, and the two begin dates fall on 14 January 2026, eleven months earlier. A change
// here needs those dates changed as well.
const QDate kToday(2026, 12, 14);

// Another look at the file, as sqlite3 would give it.
QStringList Rows(const QString &path)
{
    // The list lives outside the inner block because the database handle and the query have to be
    // destroyed before removeDatabase() runs. Qt treats a connection that still has live handles
    // as in use, warns, and leaves its queries unusable.
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "peek");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Sorting by number makes the result independent of the order in which the fields were
        // saved. If there are no rows, or the query did not run, next() returns false at once and
        // the list stays empty.
        q.exec(QStringLiteral("select nr, name from artikel_zusatzfelder order by nr"));
        while (q.next())
            rows << q.value(0).toString() + u'|' + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return rows;
}

// Changes the file behind the store's back, over a connection of its own named "poke". A statement
// that SQLite refuses fails the running test with SQLite's error text. As in Rows(), the inner
// block ends before the connection is removed.
void RunSql(const QString &path, const QString &sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "poke");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
}

// Joins the fields in the order the store holds them, so a comparison checks the order as well as
// the contents, for example "3|Farbe,7|Breite".
QString Fields(const TArtikelSettingsDM &dm)
{
    QStringList out;
    for (const TZusatzFelder &f : dm.ZusatzFelder())
        out << QString::number(f.Nr) + u'|' + f.Name;
    return out.join(u',');
}

} // namespace

// Qt runs init() and cleanup() around each test function, and around each data row where there is
// a _data() function. Tests that need the store build a temporary home first and the store second.
// The home is therefore in place when the store opens its file, and it is destroyed after the
// store.
class tst_ArtikelSettingsDM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { PeriodRules::SetTodayForTesting(kToday); }
    // Takes the fixed day out again by setting a null date, so kToday does not outlive the row
    // that set it.
    void cleanup() { PeriodRules::SetTodayForTesting(QDate()); }

    void statGroupFromKey_data();
    void statGroupFromKey();
    void defaultsAtStart();
    void unsetPeriodsBecomeTheirDefaults();
    void resetSubGroupsClearsTheLevelsBelow_data();
    void resetSubGroupsClearsTheLevelsBelow();
    void savedOptionsCount_data();
    void savedOptionsCount();
    void additionalFieldsSurviveReopening();
    void additionalFieldsOfUnequalLengthChangeNothing();
    void unreadableFieldTableKeepsDefaults();
    void webshopAddressIsKeptAsGiven_data();
    void webshopAddressIsKeptAsGiven();
    void watchListCache();
};

void tst_ArtikelSettingsDM::statGroupFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "GrpName TageName", or the error text

    // The rows fit a key with the period digit first and the group digit second: "40" gives GB 360
    // and "01" gives OG 7. The expected text has them the other way round, group before period.
    QTest::newRow("goods group, 90 days") << "33"
                                          << "G 90";
    QTest::newRow("business area, 360 days") << "40"
                                             << "GB 360";
    QTest::newRow("upper group, 7 days") << "01"
                                         << "OG 7";
    // Keys of the wrong length are stopped by an assertion, before any lookup. "55" and "x3" have
    // the right length, so they get as far as the lookup and fail there with a different message.
    QTest::newRow("too short") << "9"
                               << "Assertion fehlgeschlagen";
    QTest::newRow("too long") << "330"
                              << "Assertion fehlgeschlagen";
    QTest::newRow("no such group") << "55"
                                   << "Unknown stat key";
    QTest::newRow("not digits") << "x3"
                                << "Unknown stat key";
}

void tst_ArtikelSettingsDM::statGroupFromKey()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QString got;
    try {
        const TStatGroup g = TStatGroup::CreateFrom(key);
        got = g.GrpName + u' ' + g.TageName;
        // The way back has to work too: the group built from a key must write the same key again.
        // This is reached only for keys that CreateFrom() accepts.
        QCOMPARE(g.GetAsString(), key);
    } catch (const Exception &e) {
        // The message is cut to the length of the expected text, so a row fixes only its
        // beginning. With "Unknown stat key" the first 16 characters count, and details after them
        // may vary.
        got = e.Message().left(expected.size());
    }
    QCOMPARE(got, expected);
}

void tst_ArtikelSettingsDM::defaultsAtStart()
{
    TempAppFolder home;
    TArtikelSettingsDM dm;
    QVERIFY(dm.StartupError().isEmpty());

    const auto &groups = dm.GetStatGroups();
    QCOMPARE(groups.size(), size_t(20));
    // The position in the list has to equal grpid * 5 + tageid, which allows five periods to a
    // group. Entry 7, for instance, fits group 1 with period 2. A changed order or a missing entry
    // breaks this even if the size is still 20.
    for (size_t i = 0; i < groups.size(); ++i)
        QCOMPARE(groups[i].grpid * 5 + groups[i].tageid, int(i));
    QCOMPARE(dm.GetCurrentStatGrp().GetAsString(), QStringLiteral("33"));

    const TVelkoraGroup grp = dm.GetCurrentGrp();
    QVERIFY(grp.IsRootGroup());
    QCOMPARE(grp.fcaption, QStringLiteral("Alles"));
    QCOMPARE(grp.GetIDNumber(), -1);

    // With no interval chosen, it runs from the first day of the current month up to today.
    QCOMPARE(dm.GetCurrentDateInterval().FromDate, QDate(2026, 12, 1));
    QCOMPARE(dm.GetCurrentDateInterval().ToDate, kToday);
    QCOMPARE(dm.GetCurrentDateBegin(), QDate(2026, 1, 14));
    QCOMPARE(dm.MonatVKMengeDate, QDate(2026, 1, 14));

    QVERIFY(!dm.IsBaumOptionsChanged());
    QVERIFY(dm.BaumSelections.RecordNotSet());
    QCOMPARE(dm.BaumLieferantNr, -1);
    QCOMPARE(dm.BaumPromotion, -1);
    QVERIFY(dm.ArtNrLastCalled.isNull());
    QVERIFY(dm.LastVirtualShelfNr.isNull());
    QVERIFY(dm.WebshopURL().isEmpty());
    // rgba() puts the alpha byte first, so this colour has alpha 0x34 and is largely transparent,
    // with red 0x5C, green 0xBA and blue 0xFD. The entry in the next check has alpha 0xFF and is
    // opaque.
    QCOMPARE(dm.Color_Selected().rgba(), 0x345CBAFDu);
    QCOMPARE(QColor(TArtikelSettingsDM::COLOR_CODE[5]).rgba(), 0xFF9C1D1Du);
}

void tst_ArtikelSettingsDM::unsetPeriodsBecomeTheirDefaults()
{
    TempAppFolder home;
    TArtikelSettingsDM dm;

    // 30 December 1899 is day zero of Delphi's date type and counts here as "not set". The start
    // date is replaced by the default although the end date is a real one. The interval set next
    // has two real dates and is kept.
    dm.SetCurrentDateInterval({QDate(1899, 12, 30), QDate(2026, 3, 1)});
    QCOMPARE(dm.GetCurrentDateInterval().FromDate, QDate(2026, 12, 1));
    dm.SetCurrentDateInterval({QDate(2025, 2, 1), QDate(2025, 2, 28)});
    QCOMPARE(dm.GetCurrentDateInterval().ToDate, QDate(2025, 2, 28));

    dm.SetCurrentDateBegin(QDate(1899, 12, 30));
    QCOMPARE(dm.GetCurrentDateBegin(), QDate(2026, 1, 14));
    dm.SetCurrentDateBegin(QDate(2024, 5, 1));
    QCOMPARE(dm.GetCurrentDateBegin(), QDate(2024, 5, 1));

    // A group written by a screen stays; only a slot never written reads as all groups.
    dm.SetCurrentGrp(TVelkoraGroup::Create(4, 311, QStringLiteral("Waschmaschinen")));
    QCOMPARE(dm.GetCurrentGrp().GetIDNumber(), 311);
    // Writing an empty group puts the slot back to the root group, so a screen can return to all
    // groups after choosing one.
    dm.SetCurrentGrp(TVelkoraGroup{});
    QVERIFY(dm.GetCurrentGrp().IsRootGroup());
}

void tst_ArtikelSettingsDM::resetSubGroupsClearsTheLevelsBelow_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("ids");

    // The ids stand in the order GB, OG, UG, WG, and -1 marks a cleared level. The chosen level
    // itself is kept and only the ones after it are cleared, so the last row clears nothing.
    QTest::newRow("business area")
            << int(TGruppenLevelGbereichGruppe::glggGBereich) << "1 -1 -1 -1";
    QTest::newRow("upper group") << int(TGruppenLevelGbereichGruppe::glggObergruppe) << "1 2 -1 -1";
    QTest::newRow("subgroup") << int(TGruppenLevelGbereichGruppe::glggUntergruppe) << "1 2 3 -1";
    QTest::newRow("goods group") << int(TGruppenLevelGbereichGruppe::glggGruppe) << "1 2 3 4";
}

void tst_ArtikelSettingsDM::resetSubGroupsClearsTheLevelsBelow()
{
    QFETCH(int, level);
    QFETCH(QString, ids);
    TGroupID id;
    const QStringList names{"Weiße Ware", "Waschen", "Frontlader", "8 kg"};
    // The ids become 1 to 4. The list has only four names, so value() supplies "x" for index 4
    // instead of reading past the end.
    for (int i = 0; i < 5; ++i) // index 4 names no level and changes nothing
        id.SetGroupValue(i, i + 1, names.value(i, QStringLiteral("x")));
    id.ResetSubGroups(TGruppenLevelGbereichGruppe(level));
    QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(id.GB).arg(id.OG).arg(id.UG).arg(id.WG), ids);
    // The reset touches the ids alone. All four names are still there, even for levels whose id is
    // now -1.
    QCOMPARE(QStringList({id.GBName, id.OGName, id.UGName, id.WGName}), names);
}

void tst_ArtikelSettingsDM::savedOptionsCount_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("changed");

    // Make, supplier and promotion do not count as changed options, even when they hold a value.
    // The promotion row uses 0, which differs from the unset -1 and still does not count.
    QTest::newRow("make only") << "make" << false;
    QTest::newRow("supplier only") << "supplier" << false;
    QTest::newRow("promotion only") << "promotion" << false;
    QTest::newRow("rank not chosen") << "rank -1" << false;
    QTest::newRow("unset bounds") << "options -1" << false;
    QTest::newRow("rank") << "rank 2" << true;
    QTest::newRow("assortment") << "assortment" << true;
    QTest::newRow("an option bound") << "options 100" << true;
    QTest::newRow("a distribution bound") << "distribution 5" << true;
}

void tst_ArtikelSettingsDM::savedOptionsCount()
{
    QFETCH(QString, saved);
    QFETCH(bool, changed);
    TempAppFolder home;
    TArtikelSettingsDM dm;
    // Each bound starts as -1, meaning unset. The option row writes the second bound of the last
    // of the 12 pairs, and the distribution row the first bound of the first of the 15, so a check
    // that skips either end of a list would be noticed.
    const std::vector<double> unset{-1, -1};
    dm.BaumOptions.assign(12, unset);
    dm.BaumDistribution.assign(15, unset);

    // The number is whatever follows the first space: "options 100" gives 100 and "rank -1" gives
    // -1. Rows without a number give 0, which their branches do not use. For the rank only the
    // first value decides, since "rank -1" counts as unchanged despite the 14 and 90 beside it.
    const double value = saved.section(u' ', 1).toDouble();
    if (saved == QLatin1String("make"))
        dm.BaumFabrikat = QStringLiteral("Miele");
    else if (saved == QLatin1String("supplier")) {
        dm.BaumLieferant = QStringLiteral("Elektro Nord");
        dm.BaumLieferantNr = 70011;
    } else if (saved == QLatin1String("promotion"))
        dm.BaumPromotion = 0;
    else if (saved.startsWith(QLatin1String("rank")))
        dm.BaumRang = {int(value), 14, 90};
    else if (saved == QLatin1String("assortment"))
        dm.BaumSortiment = QStringLiteral("A");
    else if (saved.startsWith(QLatin1String("options")))
        dm.BaumOptions[11][1] = value;
    else if (saved.startsWith(QLatin1String("distribution")))
        dm.BaumDistribution[0][0] = value;
    QCOMPARE(dm.IsBaumOptionsChanged(), changed);
}

void tst_ArtikelSettingsDM::additionalFieldsSurviveReopening()
{
    TempAppFolder home;
    {
        TArtikelSettingsDM dm;
        QVERIFY(dm.ZusatzFelder().empty());
        // Both names hold an apostrophe, which would end a string literal if the name were pasted
        // into the SQL text. They have to come back unchanged. The numbers are given in descending
        // order so that the order in memory can be told from the order in the table.
        dm.SetZusatzFelder({7, 3}, {QStringLiteral("Kunde's Feld"), QStringLiteral("x'); drop "
                                                                                   "table t; --")});
        QCOMPARE(Fields(dm), QStringLiteral("7|Kunde's Feld,3|x'); drop table t; --"));
    }
    // The store of the block above is already destroyed, so this reads what really reached the
    // file.
    QCOMPARE(Rows(home.File("zoqvelkora.db")),
             QStringList({"3|x'); drop table t; --", "7|Kunde's Feld"}));
    {
        TArtikelSettingsDM dm;
        // The table is keyed by the number, so it hands the fields back in that order.
        QCOMPARE(Fields(dm), QStringLiteral("3|x'); drop table t; --,7|Kunde's Feld"));
        // Saving two empty lists is allowed and deletes the stored rows. The file is then read
        // directly and through a third store, so emptying only the list in memory would not be
        // enough.
        dm.SetZusatzFelder({}, {});
        QVERIFY(dm.ZusatzFelder().empty());
    }
    QVERIFY(Rows(home.File("zoqvelkora.db")).isEmpty());
    TArtikelSettingsDM dm;
    QVERIFY(dm.ZusatzFelder().empty());
}

void tst_ArtikelSettingsDM::additionalFieldsOfUnequalLengthChangeNothing()
{
    TempAppFolder home;
    TArtikelSettingsDM dm;
    dm.SetZusatzFelder({1}, {QStringLiteral("Farbe")});
    // Two numbers with one name are refused before anything is changed. The field saved earlier
    // must still be there afterwards, both in memory and in the file.
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, dm.SetZusatzFelder({1, 2}, {"Farbe"}));
    QCOMPARE(Fields(dm), QStringLiteral("1|Farbe"));
    QCOMPARE(Rows(home.File("zoqvelkora.db")), QStringList({"1|Farbe"}));
}

void tst_ArtikelSettingsDM::unreadableFieldTableKeepsDefaults()
{
    TempAppFolder home;
    {
        TArtikelSettingsDM first;
    } // makes the file
    RunSql(home.File("zoqvelkora.db"), "drop table artikel_zusatzfelder");
    // The view takes over the table's name but offers only a column x, so nr and name cannot be
    // read from it. SQLite also refuses to write to a plain view, which is why the save at the end
    // has to throw.
    RunSql(home.File("zoqvelkora.db"), "create view artikel_zusatzfelder as select 1 as x");

    TArtikelSettingsDM dm;
    // The constructor does not throw when the fields cannot be read. It reports the problem
    // through StartupError(), and the rest of the store keeps its usual defaults.
    QVERIFY(dm.StartupError().contains(QStringLiteral("Zusatzfelder")));
    QVERIFY(dm.ZusatzFelder().empty());
    QCOMPARE(dm.GetCurrentStatGrp().GetAsString(), QStringLiteral("33"));
    QCOMPARE(dm.BaumLieferantNr, -1);
    // Saving then fails loudly instead of pretending.
    QVERIFY_THROWS_EXCEPTION(Exception, dm.SetZusatzFelder({1}, {"Farbe"}));
}

// The addresses differ in scheme, in the "-vs" part of the host and in the trailing slash. None of
// these may be added, removed or rewritten between setting and reading.
void tst_ArtikelSettingsDM::webshopAddressIsKeptAsGiven_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("secure shop with -vs") << "https://shop-vs1.example.de/artikel";
    QTest::newRow("secure shop") << "https://shop.example.de/";
    QTest::newRow("plain") << "http://shop-vs1.example.de";
    QTest::newRow("empty") << "";
}

void tst_ArtikelSettingsDM::webshopAddressIsKeptAsGiven()
{
    QFETCH(QString, url);
    TempAppFolder home;
    TArtikelSettingsDM dm;
    dm.SetWebshopURL(url);
    QCOMPARE(dm.WebshopURL(), url);
}

void tst_ArtikelSettingsDM::watchListCache()
{
    TMerkListen cache;
    cache.AddListe(11, QStringLiteral("Küche"), false);
    cache.AddListe(12, QStringLiteral("Bad"), true);
    int index = -1;
    // The index is the position in the order of adding, so list 12, added second, is found at 1.
    // An unknown number gives false.
    QVERIFY(cache.TryGetListeIndex(12, index));
    QCOMPARE(index, 1);
    QVERIFY(!cache.TryGetListeIndex(13, index));

    // This reference points into the cache and is valid only until ClearListen() empties it.
    TMerkListe &bad = cache.Listen[1];
    for (int nr : {1, 2, 3})
        bad.AddArtikel({nr, 1.0, {}, {}, {}});
    // DeleteArtikel() takes a position, not an article number: position 0 removes article 1, and
    // articles 2 and 3 move up.
    bad.DeleteArtikel(0);
    QCOMPARE(bad.ArtikelList.size(), size_t(2));
    QCOMPARE(bad.ArtikelList[0].ArtNr, 2);
    QCOMPARE(bad.ArtikelList[1].ArtNr, 3);
    cache.ClearListen();
    QVERIFY(cache.Listen.empty());
}

VELKORA_TEST_GUILESS_MAIN(tst_ArtikelSettingsDM)
#include "tst_ArtikelSettingsDM.moc"
