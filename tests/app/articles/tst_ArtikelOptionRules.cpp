// The rules of the search options panel and of the drawer's sort page, without widgets: the
// request records they build, the value-page steps and the tile texts.

#include "app/articles/ArtikelBaumOptionsRules.h"
#include "app/articles/ArtikelSucheOptionsRules.h"
#include "support/TestMain.h"

#include <QTest>

#include <functional>

namespace {

using R = TArtikelBaumOptionsRules;

// The three records as one line per entry, in the order they were added.
QString Describe(const TSearchArtikelSpecialFields &pars, const TArtikelAdditFields &add,
                 const TArtikelOrderBy &sort)
{
    // The groups always come out in the same order: text filters, number filters, rank filters,
    // promotions, columns, sort fields, sort ranks. Insertion order counts only within a group, so
    // an expected text need not follow the order of the choices.
    QStringList out;
    for (const auto &f : pars.stringitems)
        out << QStringLiteral("%1 %2 %3")
                        .arg(EnumName(f.gettype()), EnumName(f.getcomparetype()), f.getvalue());
    // The number gets its own arg() call, because the form taking several arguments at once
    // accepts only strings.
    for (const auto &f : pars.floatitems)
        out << QStringLiteral("%1 %2 %3")
                        .arg(EnumName(f.gettype()), EnumName(f.getcomparetype()))
                        .arg(f.getvalue());
    // The number behind the slash is the id of the period: in sasffRangRohertragObergruppe/14 the
    // 14 belongs to 60 days.
    for (const auto &f : pars.statisticsfilialeitems)
        out << QStringLiteral("%1/%2 %3 %4")
                        .arg(EnumName(f.gettype()))
                        .arg(f.getadditparam())
                        .arg(EnumName(f.getcomparetype()))
                        .arg(f.getvalue());
    for (const auto p : pars.promotionitems)
        out << EnumName(p);
    for (const auto &f : add.statisticsfilialeadditems)
        out << QStringLiteral("column %1/%2 %3")
                        .arg(EnumName(f.getfield()))
                        .arg(f.getinstanceid())
                        .arg(f.getname());
    for (const auto &f : sort.orderbyitems)
        out << QStringLiteral("sort %1 %2")
                        .arg(EnumName(f.GetField()), f.IsDesc() ? "desc" : "asc");
    for (const auto &f : sort.statisticsfilialeitems)
        out << QStringLiteral("sort %1/%2 %3")
                        .arg(EnumName(f.GetField()))
                        .arg(f.GetAdditParam())
                        .arg(f.IsDesc() ? "desc" : "asc");
    return out.join(QStringLiteral("; "));
}

QString Prepared(const R &rules)
{
    // The records start empty on each call, so the text holds exactly what the rules added, and an
    // empty text means no restriction at all. The rules are const here and can be asked
    // repeatedly.
    TSearchArtikelSpecialFields pars;
    TArtikelAdditFields add;
    TArtikelOrderBy sort;
    rules.PrepareParsForSearch(pars, add, sort);
    return Describe(pars, add, sort);
}

// Taps the value tile that shows value on the open page.
R::TResult Tap(R &rules, int value)
{
    // Negative values are not amounts. -1 marks an open bound, -2 opens the page of special
    // values, and the others are special values themselves, such as -4 for VM7, -5 for VM30, -6
    // for VM60 and -8 for VM360.
    return rules.ChooseTile(value);
}

} // namespace

// The tests make the calls a panel would make on taps and compare the resulting records as one
// text line. R is the search options panel, S, declared further down, the drawer's sort page.
class tst_ArtikelOptionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prepareParsForSearch_data();
    void prepareParsForSearch();
    void rangesAreEnteredInTwoTapsAndWrongOnesRefused();
    void manualEntryTakesDigitsAndIgnoresAnEmptyEnter();
    void tilesClearOnASecondTapAndLabelsRestore();
    void priceBandSetsPriceAndStock();
    void drawerSortData_data();
    void drawerSortData();
    void drawerButtonsAndSetSort();
    void rangStatNamesGiveTheDayIds();
};

void tst_ArtikelOptionRules::prepareParsForSearch_data()
{
    // The rows wrap each lambda in std::function by hand, because a row's values must have exactly
    // the column's type and a bare lambda has a type of its own.
    QTest::addColumn<std::function<void(R &)>>("choose");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fresh panel") << std::function<void(R &)>([](R &) {}) << QString();
    // Level 2 selects the upper group as the filter field. With no rank chosen there is only the
    // default column with period id 5, no limit of 200 and no sorting.
    QTest::newRow("tree mode with a level: group filter and default rank column")
            << std::function<void(R &)>([](R &r) { r.SetBaum(true, 2, 61); })
            << "saffOberGruppe ctEqual 61; column sasffRangUmsatzObergruppe/5 rang";
    // Condition 0 is "=", so one tap sets both bounds. A special value is no fixed number: it
    // becomes a difference field compared with 0, not a comparison with -3.
    QTest::newRow("MB on both bounds") << std::function<void(R &)>([](R &r) {
        r.OpenOption(R::kStockOption);
        r.SetCondition(0);
        r.ChooseTile(-3);
    }) << "saffBestandDiff ctEqual 0";
    // The first tap sets the lower bound, the second the upper one. "Stock below VM30" is sent as
    // a difference less than 0, and here the special bound comes before the plain one.
    QTest::newRow("stock 5 to VM30") << std::function<void(R &)>([](R &r) {
        r.OpenOption(R::kStockOption);
        Tap(r, 5);
        Tap(r, -5);
    }) << "saffBestandVM30Diff ctLess 0; saffBestand ctGreater 5";
    // In Cent the tile's 3 is divided by 100, since the price filter works in the main unit.
    QTest::newRow("price tile 3 in Cent") << std::function<void(R &)>([](R &r) {
        r.OpenOption(R::kPriceOption);
        r.ChooseUnit(true);
        Tap(r, 3);
    }) << "saffBrutto ctGreater 0.03";
    // The tiles of this option count months of 30 days, so 3 becomes 90. The next row shows that a
    // typed number is taken as it stands.
    QTest::newRow("stock age 3 months") << std::function<void(R &)>([](R &r) {
        r.OpenOption(0);
        Tap(r, 3);
    }) << "saffLagerbestandalter ctGreater 90";
    QTest::newRow("stock age typed 3 stays 3") << std::function<void(R &)>([](R &r) {
        r.OpenOption(0);
        r.EnterManual(QStringLiteral("3"));
    }) << "saffLagerbestandalter ctGreater 3";
    // With 12 as both lower and upper bound a single ctEqual entry is sent instead of two that
    // would exclude each other.
    QTest::newRow("equal bounds") << std::function<void(R &)>([](R &r) {
        r.OpenOption(R::kShelfOption); // the shelf starts on "="
        Tap(r, 12);
    }) << "saffRegal ctEqual 12";
    // Without SetCondition() this option starts on ">", and the first value moves the condition on
    // to "<", so 2 and 10 become the two ends.
    QTest::newRow("range on reserved") << std::function<void(R &)>([](R &r) {
        r.OpenOption(6);
        Tap(r, 2);
        Tap(r, 10);
    }) << "saffReserviert ctGreater 2; saffReserviert ctLess 10";
    // -1 leaves the lower end open. Choosing a price band also asks for articles in stock, hence
    // the second filter.
    QTest::newRow("price band open below 100")
            << std::function<void(R &)>([](R &r) { r.PreisgruppenSelected(-1, 100); })
            << "saffBrutto ctLess 100; saffBestand ctGreater 0";
    // One rank choice yields three entries for the same field and period: a filter up to rank 200,
    // the column showing the rank, and an ascending sort that puts the best rank first. Day index
    // 2 is 60 days and has id 14.
    QTest::newRow("rank R over 60 days on the upper group")
            << std::function<void(R &)>([](R &r) {
                   r.SetBaum(true, 2, 61);
                   r.ChooseRangType(2);
                   r.ChooseRangDay(2);
               })
            << "saffOberGruppe ctEqual 61; sasffRangRohertragObergruppe/14 ctLessEqual 200; "
               "column sasffRangRohertragObergruppe/14 rang; "
               "sort aobsfRangRohertragObergruppe/14 asc";
    // The day is chosen before the type here; the result must not depend on that order. Level 4
    // uses the goods group's fields, and day index 3, 90 days, has id 5.
    QTest::newRow("rank M over 90 days on the goods group")
            << std::function<void(R &)>([](R &r) {
                   r.SetBaum(true, 4, 1);
                   r.ChooseRangDay(3);
                   r.ChooseRangType(1);
               })
            << "saifGruppe ctEqual 1; sasffRangMengeGruppe/5 ctLessEqual 200; "
               "column sasffRangMengeGruppe/5 rang; sort aobsfRangMengeGruppe/5 asc";
    // Kind and day together pick the field: turnover and day index 1 give saffUmsatz30.
    QTest::newRow("distribution U30 from 100") << std::function<void(R &)>([](R &r) {
        r.ChooseDistributionKind(R::kDistUmsatz);
        r.ChooseDistributionDay(1);
        Tap(r, 100);
    }) << "saffUmsatz30 ctGreater 100";
    // Again the day comes first. Condition -1 is "<", so the single tap sets the upper bound and
    // leaves the lower one open.
    QTest::newRow("quantity distribution VM360 below 5") << std::function<void(R &)>([](R &r) {
        r.ChooseDistributionDay(4);
        r.ChooseDistributionKind(R::kDistMenge);
        r.SetCondition(-1);
        Tap(r, 5);
    }) << "saffMenge360 ctLess 5";
    // These fields are set directly, without a value page. The text filters lead the expected line
    // although the light class is assigned first, because Describe() groups by record type.
    QTest::newRow("light, make, assortment, promotion, supplier")
            << std::function<void(R &)>([](R &r) {
                   r.fKorvanisZL = 2;
                   r.fFabrik = QStringLiteral("Miele");
                   r.fSortiment = QStringLiteral("A");
                   r.fPromotion = 1;
                   r.fLieferantNr = 70001;
               })
            << "sasfFabrikat ctEqual Miele; sasfSortiment ctEqual A; saffLieferant ctEqual "
               "70001; saffKorvanisZL ctEqual 2; aptZukunft";
}

void tst_ArtikelOptionRules::prepareParsForSearch()
{
    QFETCH(std::function<void(R &)>, choose);
    QFETCH(QString, expected);
    R rules;
    choose(rules);
    QCOMPARE(Prepared(rules), expected);
}

void tst_ArtikelOptionRules::rangesAreEnteredInTwoTapsAndWrongOnesRefused()
{
    R rules;
    rules.OpenOption(6);
    // Starting on "<" makes the first tap the upper bound, the reverse of the usual order.
    rules.SetCondition(-1);
    QCOMPARE(Tap(rules, 10), R::TResult::Taken);
    QCOMPARE(rules.ValueLine(), QStringLiteral("< 10"));
    QCOMPARE(rules.Condition(), 1); // ">" is next
    // 20 would be the lower bound of a range ending at 10. It is refused and the pair, lower bound
    // first, stays {-1, 10}; the condition still waits for a lower bound, which the 4 then fills.
    QCOMPARE(Tap(rules, 20), R::TResult::Refused);
    QCOMPARE(rules.OptionPairs()[6], (R::TPair{-1, 10}));
    QCOMPARE(Tap(rules, 4), R::TResult::Taken);
    QCOMPARE(rules.ValueLine(), QStringLiteral("4 - 10"));
    rules.LeaveValuePage();
    QCOMPARE(rules.OptionLabel(6), QStringLiteral("4 - 10"));

    // A special value is never refused; equal numbers are.
    R stock;
    stock.OpenOption(R::kStockOption);
    // This tile is a way to the special values and sets no bound itself, so the next tap is still
    // the first one.
    QCOMPARE(Tap(stock, -2), R::TResult::OpenSpecial);
    QCOMPARE(Tap(stock, -8), R::TResult::Taken);
    // The lower bound is VM360, stored as -8. Special values have no size to compare, so any
    // number may stand at the other end.
    QCOMPARE(Tap(stock, 50), R::TResult::Taken);
    QCOMPARE(stock.ValueLine(), QStringLiteral("VM360 - 50"));
    QVERIFY(!R::CheckCorrection(5, 5));
}

void tst_ArtikelOptionRules::manualEntryTakesDigitsAndIgnoresAnEmptyEnter()
{
    R rules;
    rules.OpenOption(7);
    // An empty or blank entry is neither an error nor a change: no bound moves and the panel does
    // not count as changed.
    QCOMPARE(rules.EnterManual(QString()), R::TResult::Ignored);
    QCOMPARE(rules.EnterManual(QStringLiteral("   ")), R::TResult::Ignored);
    QVERIFY(!rules.OptChanged());
    // One wrong character refuses the whole entry; the leading 1 is not used.
    QCOMPARE(rules.EnterManual(QStringLiteral("1x")), R::TResult::Refused);
    QCOMPARE(rules.OptionPairs()[7], (R::TPair{-1, -1}));
    QCOMPARE(rules.EnterManual(QStringLiteral("12")), R::TResult::Taken);
    QVERIFY(rules.OptChanged());
    QCOMPARE(rules.OptionPairs()[7], (R::TPair{12, -1}));
}

void tst_ArtikelOptionRules::tilesClearOnASecondTapAndLabelsRestore()
{
    R rules;
    // The return value tells the caller whether to show the value page. It is false when the
    // option already had a value, because that tap removes the value instead.
    QVERIFY(rules.OpenOption(4));
    Tap(rules, 20);
    rules.LeaveValuePage();
    QCOMPARE(rules.OptionLabel(4), QStringLiteral("> 20"));
    QVERIFY(!rules.OpenOption(4)); // the second tap clears
    QCOMPARE(rules.OptionLabel(4), QString());
    // Clearing takes the filter out of the request as well, not only the text off the tile.
    QCOMPARE(Prepared(rules), QString());

    // Stored pairs come back with their texts, special values by name; the distribution
    // tile names the highest set entry.
    R restored;
    // One pair of lower and upper bound per option, with -1 for an open end, in the form the panel
    // stores them.
    std::vector<std::vector<double>> options(12, {-1, -1});
    // Equal bounds are shown as one value with "=", here "= VM7".
    options[2] = {-4, -4};
    options[5] = {3, -6};
    options[6] = {-1, 9};
    // Labels write a decimal comma, "0,5", while the request in Describe() keeps the number
    // itself.
    options[1] = {0.5, 2};
    restored.RestoreOptions(options);
    QCOMPARE(restored.OptionLabel(2), QStringLiteral("= VM7"));
    QCOMPARE(restored.OptionLabel(5), QStringLiteral("3 - VM60"));
    QCOMPARE(restored.OptionLabel(6), QStringLiteral("< 9"));
    QCOMPARE(restored.OptionLabel(1), QStringLiteral("0,5 - 2"));
    QCOMPARE(restored.OptionLabel(0), QString());
    // Fifteen entries are three kinds with five periods each. Index 12 is 2 * 5 + 2, the third
    // kind and the period of 60 days, which gives "R60"; the entry at index 1 is set too but loses
    // to the higher one.
    std::vector<std::vector<double>> dist(15, {-1, -1});
    dist[1] = {5, -1};
    dist[12] = {-1, 7};
    restored.RestoreDistribution(dist);
    QCOMPARE(restored.DistributionTileLabel(), QStringLiteral("R60"));
    // A short or damaged list leaves the rest open instead of reading past it.
    restored.RestoreOptions({{1, 2}, {3}});
    // Entry 1 has only one number and counts as open. The {0.5, 2} restored earlier is gone too,
    // so a restore replaces the old state and does not merge with it.
    QCOMPARE(restored.OptionPairs()[1], (R::TPair{-1, -1}));
    QCOMPARE(restored.OptionPairs()[0], (R::TPair{1, 2}));

    // The rank label shows what is chosen so far.
    R rank;
    rank.SetBaum(true, 4, 1);
    rank.ChooseRangDay(3);
    QCOMPARE(rank.RangLabel(), QStringLiteral("90"));
    QVERIFY(rank.ChooseRangType(1));
    QCOMPARE(rank.RangLabel(), QStringLiteral("M 90"));
    // Stored are the type, the period id and the number of days: 1 for "M", id 5, and 90.
    QCOMPARE(rank.StoredRang(), (std::vector<int>{1, 5, 90}));
}

void tst_ArtikelOptionRules::priceBandSetsPriceAndStock()
{
    const struct
    {
        int von, bis;
        const char *label;
    } cases[] = {{-1, 100, "< 100"}, {500, -1, "> 500"}, {100, 250, "100 - 250"}};
    for (const auto &c : cases) {
        R rules;
        rules.PreisgruppenSelected(c.von, c.bis);
        QCOMPARE(rules.PreisgruppenLabel(), QString::fromLatin1(c.label));
        QCOMPARE(rules.OptionLabel(R::kStockOption), QStringLiteral("> 0"));
        // The band is shown on its own label, so the price option's tile stays empty although the
        // request carries a price filter.
        QCOMPARE(rules.OptionLabel(R::kPriceOption), QString());
    }
}

using S = TArtikelSucheOptionsRules;

void tst_ArtikelOptionRules::drawerSortData_data()
{
    QTest::addColumn<std::function<void(S &)>>("choose");
    QTest::addColumn<bool>("desc");
    QTest::addColumn<QString>("expected");

    // The period ids do not rise with the days, 90 days having id 5, so they must be looked up by
    // name. The rows capture this lambda by copy because they run after this function has
    // returned.
    const auto withDays = [](S &s) {
        s.TakeRangStat({{QStringLiteral("Umsatz 7 Tage"), 12},
                        {QStringLiteral("Umsatz 30 Tage"), 13},
                        {QStringLiteral("Umsatz 60 Tage"), 14},
                        {QStringLiteral("Umsatz 90 Tage"), 5},
                        {QStringLiteral("Umsatz 360 Tage"), 15}});
    };
    // One choice on the page gives two sort entries, make first and then name, and the direction
    // applies to both.
    QTest::newRow("make and name descending")
            << std::function<void(S &)>([](S &s) { s.ChooseField(S::kFabrikatBezeichnung); })
            << true << "sort aobfabrikat desc; sort aobartbez desc";
    QTest::newRow("price ascending") << std::function<void(S &)>([](S &s) {
        s.ChooseField(int(TArtikelOrderByField::aobbrutto));
    }) << false << "sort aobbrutto asc";
    // Without a level there is no rank to speak of: the sort uses the turnover itself, and no
    // filter up to 200 is added.
    QTest::newRow("U, 30 days, no level") << std::function<void(S &)>([withDays](S &s) {
        withDays(s);
        s.ChooseRang(S::rpType, 0);
        s.ChooseRang(S::rpInstance, 1);
    }) << true << "column sasffUmsatz/13 rang; sort aobsfUmsatz/13 desc";
    // With a level the sort goes by the rank within the goods group, so the limit of 200 and the
    // rank column come along. Instance 0 is the 7-day period, id 12.
    QTest::newRow("Me, WG, 7 days")
            << std::function<void(S &)>([withDays](S &s) {
                   withDays(s);
                   s.ChooseRang(S::rpType, 1);
                   s.ChooseRang(S::rpLevel, 0);
                   s.ChooseRang(S::rpInstance, 0);
               })
            << false
            << "sasffRangMengeGruppe/12 ctLessEqual 200; column sasffRangMengeGruppe/12 rang; "
               "sort aobsfRangMengeGruppe/12 asc";
    // The rank is complete before the field is chosen, yet no trace of it may remain: no filter,
    // no column, one plain sort.
    QTest::newRow("a field after a rank forgets the rank")
            << std::function<void(S &)>([withDays](S &s) {
                   withDays(s);
                   s.ChooseRang(S::rpType, 2);
                   s.ChooseRang(S::rpLevel, 3);
                   s.ChooseRang(S::rpInstance, 4);
                   s.ChooseField(int(TArtikelOrderByField::aobbestand));
               })
            << true << "sort aobbestand desc";
}

void tst_ArtikelOptionRules::drawerSortData()
{
    QFETCH(std::function<void(S &)>, choose);
    QFETCH(bool, desc);
    QFETCH(QString, expected);
    S rules;
    choose(rules);
    // Each row must be a complete choice, since the buttons that start the sort are enabled only
    // then.
    QVERIFY(rules.ButtonsEnabled());
    TArtikelOrderBy sort;
    TSearchArtikelSpecialFields pars;
    TArtikelAdditFields add;
    // Earlier rank parts go: the records hold only this sort's.
    sort.Add(TArtikelOrderByField::aobArtnr, false);
    pars.Add(TSearchArtikelStatisticsFilialeField::sasffRangDBGruppe, 1, TCompareType::ctLess, 3);
    rules.PrepareSortData(desc, sort, pars, add);
    QCOMPARE(Describe(pars, add, sort), expected);
}

void tst_ArtikelOptionRules::drawerButtonsAndSetSort()
{
    S rules;
    QVERIFY(!rules.ButtonsEnabled());
    rules.ChooseRang(S::rpType, 3); // "DB" needs a level
    rules.ChooseRang(S::rpInstance, 2);
    QVERIFY(!rules.ButtonsEnabled());
    rules.ChooseRang(S::rpLevel, 1);
    QVERIFY(rules.ButtonsEnabled());

    S fields;
    fields.ChooseField(int(TArtikelOrderByField::aobdb));
    // A field the page does not offer is turned down and the earlier choice stays; the next call
    // shows an accepted one replacing it.
    QVERIFY(!fields.SetSort(TArtikelOrderByField::aobArtnr));
    QCOMPARE(fields.SortFieldID(), int(TArtikelOrderByField::aobdb));
    QVERIFY(fields.SetSort(TArtikelOrderByField::aoblbalter));
    QCOMPARE(fields.SortFieldID(), int(TArtikelOrderByField::aoblbalter));
    fields.ChooseTopseller(); // a field choice goes and takes the buttons with it
    QVERIFY(!fields.ButtonsEnabled());
    QVERIFY(fields.TopsellerChosen());
}

void tst_ArtikelOptionRules::rangStatNamesGiveTheDayIds()
{
    S rules;
    // The entries come unsorted and include a period without a tile. Each id must land at its own
    // day index, 15 at index 4 for 360 days, and the 180-day id 16 at none of those checked.
    rules.TakeRangStat({{QStringLiteral("Umsatz 360 Tage"), 15},
                        {QStringLiteral("Umsatz 60 Tage"), 14},
                        {QStringLiteral("Umsatz 180 Tage"), 16}});
    QCOMPARE(rules.DayInstance(4), 15);
    QCOMPARE(rules.DayInstance(2), 14);
    QCOMPARE(rules.DayInstance(0), 0); // not sent: stays 0
    QCOMPARE(rules.DayInstance(1), 0);
}

// The rules need no widgets, so this main does without a GUI application.
VELKORA_TEST_GUILESS_MAIN(tst_ArtikelOptionRules)
#include "tst_ArtikelOptionRules.moc"
