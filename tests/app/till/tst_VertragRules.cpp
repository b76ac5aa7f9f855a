// The contract wizard's rules without widgets: the tile layout, the tariff filter and order,
// the phone tab names and the mandatory contract fields.

#include "app/till/VertragRules.h"
#include "support/TestMain.h"

#include <QTest>

using namespace VertragRules;

// Checks the free functions of VertragRules by comparing their results with fixed expected values,
// with no window involved. Qt Test calls the private slots by name: a slot with a matching _data
// partner runs once per row that the partner adds, and the others run once. The tariff tests share
// one set of sample rows, and FilterAndSort returns indexes into it, which are turned into names
// before comparing. No state is kept between slots, so their order does not matter.
class tst_VertragRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flow_data();
    void flow();
    void tariffFilter_data();
    void tariffFilter();
    void searchTermIsNoExpression();
    void phoneTabs();
    void mandatory_data();
    void mandatory();
};

void tst_VertragRules::flow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("imgheight");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("perRow");
    QTest::addColumn<int>("tileWidth");
    QTest::addColumn<int>("tileHeight");
    QTest::addColumn<int>("layoutHeight");
    // The expected numbers follow from the row count. Seven tiles at two per row need four rows,
    // and 4 * 300 + 50 gives the layout height 1250. The tile width is 1200 / 2 - 25 = 575.
    QTest::newRow("tablet portrait") << 1200 << true << true << 0 << 7 << 2 << 575 << 300 << 1250;
    QTest::newRow("tablet landscape")
            << 1200 << true << false << 120 << 7 << 3 << 375 << 120 << 410;
    // With one tile per row, three tiles need three rows: 3 * 60 + 50 = 230. The width is 400 - 25
    // = 375.
    QTest::newRow("phone") << 400 << false << true << 60 << 3 << 1 << 375 << 60 << 230;
    // 1025 / 2 - 25 is 487.5, and 488 is expected. Plain integer division would give 487 and fail
    // here.
    QTest::newRow("odd width rounds") << 1025 << true << true << 0 << 1 << 2 << 488 << 300 << 350;
}

void tst_VertragRules::flow()
{
    QFETCH(int, width);
    QFETCH(bool, tablet);
    QFETCH(bool, portrait);
    QFETCH(int, imgheight);
    QFETCH(int, tiles);
    const TFlow f = RecalcFlow(width, tablet, portrait, imgheight, tiles);
    QTEST(f.perRow, "perRow");
    QTEST(f.tileWidth, "tileWidth");
    QTEST(f.tileHeight, "tileHeight");
    QTEST(f.layoutHeight, "layoutHeight");
}

namespace {

// The values are chosen so that each filter row leaves out at least one tariff it must not show.
// The third tariff has no one-off price at all, which differs from a price of zero. The promotion
// periods are set relative to d, so d has to stay the same date that tariffFilter passes in.
std::vector<TTarifRow> Tariffs()
{
    const QDateTime d(QDate(2026, 6, 1), QTime(0, 0));
    std::vector<TTarifRow> rows(5);
    rows[0] = {1, QStringLiteral("funk s"), 39.99, 19.99, QString(), 120, QString(), {}, {}};
    rows[1] = {2,   QStringLiteral("Funk M"),  19.99,          29.99,        QString(),
               220, QStringLiteral("Doppelt"), d.addDays(-10), d.addDays(10)};
    rows[2] = {3,   QStringLiteral("Allnet L"), std::nullopt,   44.99,      QString(),
               340, QStringLiteral("Sommer"),   d.addDays(-10), QDateTime()};
    rows[3] = {4,  QStringLiteral("Daten"), 9.99,           14.99,        QString(),
               60, QStringLiteral("Alt"),   d.addDays(-30), d.addDays(-1)};
    rows[4] = {5, QStringLiteral("Basis"), 1.99, 7.99, QString(), 30, QString(), {}, {}};
    return rows;
}

// The indexes in shown must come from a call with this same vector, as there is no range check.
// Their order is kept, so comparing names also tests the sorting.
QStringList Names(const std::vector<TTarifRow> &rows, const std::vector<int> &shown)
{
    QStringList names;
    for (const int i : shown)
        names.append(rows[size_t(i)].name);
    return names;
}

} // namespace

void tst_VertragRules::tariffFilter_data()
{
    QTest::addColumn<QString>("sortfield");
    QTest::addColumn<int>("sorttype");
    QTest::addColumn<bool>("aktion");
    QTest::addColumn<QString>("term");
    QTest::addColumn<double>("einmalig"); // below 0: no limit
    QTest::addColumn<double>("monatlich");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no key orders by name")
            << QString() << 0 << false << QString() << -1.0 << -1.0
            << QStringList{"Allnet L", "Basis", "Daten", "Funk M", "funk s"};
    // The term matches regardless of case and both hits still come out in name order.
    QTest::newRow("capitals find lower case") << QString() << 0 << false << QStringLiteral("FUNK")
                                              << -1.0 << -1.0 << QStringList{"Funk M", "funk s"};
    QTest::newRow("name descending")
            << QStringLiteral("name") << 2 << false << QString() << -1.0 << -1.0
            << QStringList{"funk s", "Funk M", "Daten", "Basis", "Allnet L"};
    // Funk s fails at 39.99 against the limit of 20. Allnet L has no price to compare and is
    // dropped too, although it stays in the list when no limit is set.
    QTest::newRow("one-off limit drops the tariff without one-off price")
            << QStringLiteral("einmalig") << 1 << false << QString() << 20.0 << -1.0
            << QStringList{"Basis", "Daten", "Funk M"};
    // Funk M at 29.99 and Allnet L at 44.99 exceed the limit; the rest are ordered by provision:
    // 120, 60, 30.
    QTest::newRow("monthly limit, focus descending")
            << QStringLiteral("provision") << 2 << false << QString() << -1.0 << 20.0
            << QStringList{"funk s", "Daten", "Basis"};
    // Funk M runs ten days either side of the date. Daten ended the day before, and Allnet L has a
    // start but no end date, which does not count as running.
    QTest::newRow("promotions running on the document date")
            << QStringLiteral("grundgebuehr") << 1 << true << QString() << -1.0 << -1.0
            << QStringList{"Funk M"};
}

void tst_VertragRules::tariffFilter()
{
    QFETCH(QString, sortfield);
    QFETCH(int, sorttype);
    QFETCH(bool, aktion);
    QFETCH(QString, term);
    QFETCH(double, einmalig);
    QFETCH(double, monatlich);
    TTarifFilter f;
    f.sortfield = sortfield;
    f.sorttype = sorttype;
    f.aktionstarife = aktion;
    f.suchbegriff = term;
    // A negative column value leaves the filter field untouched, while 0 would be set as a real
    // limit.
    if (einmalig >= 0)
        f.einmalig = einmalig;
    if (monatlich >= 0)
        f.monatlich = monatlich;
    const auto rows = Tariffs();
    QTEST(Names(rows, FilterAndSort(rows, f, QDateTime(QDate(2026, 6, 1), QTime(0, 0)))),
          "expected");
}

void tst_VertragRules::searchTermIsNoExpression()
{
    // Quotes and wildcards of a filter language are plain characters of the term.
    auto rows = Tariffs();
    rows.push_back(
            {6, QStringLiteral("Spezial 50% 'extra'"), 5.0, 5.0, QString(), 0, QString(), {}, {}});
    TTarifFilter f;
    // As a wildcard, % would match all six tariffs. Taken literally, % and ' occur only in the
    // added name, and the other two terms occur in none, hence at most one hit.
    for (const char *term : {"%", "'", "' or name like '%", "_"}) {
        f.suchbegriff = QLatin1String(term);
        const QStringList found = Names(rows, FilterAndSort(rows, f, QDateTime::currentDateTime()));
        QVERIFY2(found.size() <= 1, term);
    }
    f.suchbegriff = QStringLiteral("50% 'EXTRA'");
    QCOMPARE(Names(rows, FilterAndSort(rows, f, QDateTime::currentDateTime())),
             QStringList{"Spezial 50% 'extra'"});
}

void tst_VertragRules::phoneTabs()
{
    // With true the tab keeps its full text; with false only the leading number and its dot
    // remain.
    QCOMPARE(PhoneTabText(QStringLiteral("4. Tarif"), true), QStringLiteral("4. Tarif"));
    QCOMPARE(PhoneTabText(QStringLiteral("1. Vertragspartner"), false), QStringLiteral("1."));
}

void tst_VertragRules::mandatory_data()
{
    QTest::addColumn<QStringList>("on");
    QTest::addColumn<QStringList>("values"); // referenz, karte, ruf, kennwort, VO
    QTest::addColumn<QString>("message");
    // One flag covers both card and phone number, so these four names switch five checks.
    const QStringList all{"ReferenznummerPflicht", "KartennummerUndRufnummerPflicht",
                          "VertragskennwortPflicht", "VONrPflicht"};
    QTest::newRow("card filled, phone empty")
            << all << QStringList{"R1", "K1", "", "pw", "VO-1"} << "Rufnummer ist leer.";
    // All five values are empty, yet only the first check's message is returned.
    QTest::newRow("first in order wins")
            << all << QStringList{"", "", "", "", ""} << "Referenznummer ist leer.";
    QTest::newRow("all flags off") << QStringList() << QStringList{"", "", "", "", ""} << QString();
    QTest::newRow("no VO") << all << QStringList{"R1", "K1", "0171", "pw", ""} << "VO ist leer.";
    QTest::newRow("password not required")
            << QStringList{"VONrPflicht"} << QStringList{"", "", "", "", "VO-1"} << QString();
}

void tst_VertragRules::mandatory()
{
    QFETCH(QStringList, on);
    QFETCH(QStringList, values);
    // The order of this list decides which message wins. The values are read by position, so each
    // data row must supply five entries.
    const std::vector<TPflicht> checks
            = {{"ReferenznummerPflicht", values[0], "Referenznummer ist leer."},
               {"KartennummerUndRufnummerPflicht", values[1], "Kartennummer ist leer."},
               {"KartennummerUndRufnummerPflicht", values[2], "Rufnummer ist leer."},
               {"VertragskennwortPflicht", values[3], "Vertragskennwort ist leer."},
               {"VONrPflicht", values[4], "VO ist leer."}};
    // The flag lookup is passed in as a function, so a plain list of names can stand for the
    // settings that are on.
    QTEST(FirstMissing(checks, [&](const char *c) { return on.contains(QLatin1String(c)); }),
          "message");
}

VELKORA_TEST_GUILESS_MAIN(tst_VertragRules)
#include "tst_VertragRules.moc"
