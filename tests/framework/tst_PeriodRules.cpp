/*
 * Checks date arithmetic for period pickers: fixed periods, comparison with the previous year, the
 * month calendar and three editors that keep a period as state. The state tests are sequences in
 * which each step starts from the dates the step before left behind, so a changed or moved line
 * shifts the expectations below it. Today is fixed for the whole run, which is what makes
 * defaults, year grids and "today" choices comparable with constants.
 */
#include "framework/PeriodRules.h"
#include "support/TestMain.h"

#include <QTest>

using PeriodRules::DateRange;

// Lets a DateRange be stored in a QVariant, the form in which test columns carry their values.
Q_DECLARE_METATYPE(DateRange)

namespace {
QDate D(int y, int m, int d)
{
    return QDate(y, m, d);
}
} // namespace

// The period pickers' rules with the clock fixed at 14 December 2026, the year whose paging
// the year grid starts from.
class tst_PeriodRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For the whole run, not per test function: a _data() function runs before init() and
    // reads the day too (the default interval ends tomorrow).
    void initTestCase() { PeriodRules::SetTodayForTesting(D(2026, 12, 14)); }
    void cleanupTestCase() { PeriodRules::SetTodayForTesting(QDate()); }

    void presets_data()
    {
        QTest::addColumn<DateRange>("range");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        using namespace PeriodRules;
        QTest::newRow("Feb of a leap year") << Month(2024, 2) << D(2024, 2, 1) << D(2024, 2, 29);
        QTest::newRow("Feb otherwise") << Month(2025, 2) << D(2025, 2, 1) << D(2025, 2, 28);
        QTest::newRow("December") << Month(2025, 12) << D(2025, 12, 1) << D(2025, 12, 31);
        QTest::newRow("year") << WholeYear(2025) << D(2025, 1, 1) << D(2025, 12, 31);
        QTest::newRow("half 2") << HalfYear(2025, 2) << D(2025, 7, 1) << D(2025, 12, 31);
        QTest::newRow("quarter 2") << Quarter(2025, 2) << D(2025, 4, 1) << D(2025, 6, 30);
        // ISO week 1 is the week that holds 4 January. 1 January 2025 is a Wednesday, so the week
        // starts on Monday, 30 December 2024; 1 January 2021 is a Friday and still belongs to the
        // last week of 2020.
        QTest::newRow("week 1 begins the year before")
                << IsoWeek(2025, 1) << D(2024, 12, 30) << D(2025, 1, 5);
        QTest::newRow("week 1 begins on 4 January")
                << IsoWeek(2021, 1) << D(2021, 1, 4) << D(2021, 1, 10);
        QTest::newRow("week 52") << IsoWeek(2024, 52) << D(2024, 12, 23) << D(2024, 12, 29);
        // The fixed today is 14 December 2026, hence an end on the 15th.
        QTest::newRow("default: 1 January to tomorrow")
                << PeriodSelector::DefaultInterval() << D(2026, 1, 1) << D(2026, 12, 15);
    }
    void presets()
    {
        QFETCH(DateRange, range);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QCOMPARE(range.from, from);
        QCOMPARE(range.to, to);
    }

    void backStepNeedsToAfterFrom()
    {
        QVERIFY(PeriodSelector::BackAccepted(D(2025, 1, 1), D(2025, 1, 2)));
        // An interval of a single day is refused too: from has to be strictly earlier, and an
        // invalid from date is refused as well.
        QVERIFY(!PeriodSelector::BackAccepted(D(2025, 1, 2), D(2025, 1, 2)));
        QVERIFY(!PeriodSelector::BackAccepted(D(2025, 1, 3), D(2025, 1, 2)));
        QVERIFY(!PeriodSelector::BackAccepted(QDate(), D(2025, 1, 2)));
        const auto interval = TDateInterval::CreateFrom(D(2024, 2, 29), D(2025, 3, 31));
        // 29 February does not exist in 2023, so the date falls back to the 28th rather than on to
        // 1 March.
        QCOMPARE(interval.FromDatePrevYear(), D(2023, 2, 28));
        QCOMPARE(interval.ToDatePrevYear(), D(2024, 3, 31));
    }

    void comparisonPeriods()
    {
        // 3 March 2025 is a Monday, and 364 days, that is 52 whole weeks, lead to Monday, 4 March
        // 2024. Going back by date gives 3 March, a Sunday.
        QCOMPARE(PeriodRules::SameWeekdayPrevYear(D(2025, 3, 3)), D(2024, 3, 4));
        QCOMPARE(PeriodRules::SameDatePrevYear(D(2025, 3, 3)), D(2024, 3, 3));
        QCOMPARE(PeriodRules::SameDatePrevYear(D(2024, 2, 29)), D(2023, 2, 28));
        // Whatever the leap days in between, "W" lands on the same weekday 52 weeks back.
        for (QDate d = D(2023, 1, 1); d <= D(2026, 12, 31); d = d.addDays(1))
            QCOMPARE(PeriodRules::SameWeekdayPrevYear(d), d.addDays(-364));
    }

    // The buttons are numbered from 1 and each row starts on Sunday. A month starting on a
    // Saturday begins at button 7, and with 31 days it ends at 7 + 31 - 1 = 37.
    void monthCalendar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstButton");
        QTest::addColumn<int>("lastButton");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("March 2025 starts on a Saturday") << 2025 << 3 << 7 << 37 << 31;
        QTest::newRow("February 2026 starts on a Sunday") << 2026 << 2 << 1 << 28 << 28;
        QTest::newRow("February 2024 has 29 days") << 2024 << 2 << 5 << 33 << 29;
    }
    void monthCalendar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstButton);
        QFETCH(int, lastButton);
        QFETCH(int, lastDay);
        const auto days = PeriodRules::MonthCalendarDays(year, month);
        for (int b = 1; b <= PeriodRules::kCalendarButtons; ++b) {
            // Buttons outside the month hold 0. For March 2025 button 6 gives 0, button 7 gives 1
            // and button 37 gives 31; the array itself counts from 0.
            const int expected = b >= firstButton && b <= lastButton ? b - firstButton + 1 : 0;
            QCOMPARE(days[size_t(b - 1)], expected);
        }
        QCOMPARE(days[size_t(lastButton - 1)], lastDay);
    }

    void karteiCellsChangeTheActiveDate()
    {
        PeriodEditorKartei::PeriodState s;
        s.Init(QDateTime(D(2025, 3, 10), QTime(8, 0)), QDateTime(D(2025, 5, 20), QTime(0, 0)));
        QCOMPARE(s.Active(), PeriodEditorKartei::TDateType::von);
        s.ChooseMonth(2);
        // As a from date, a chosen month means its first day at midnight; the 8:00 given to Init()
        // is dropped.
        QCOMPARE(s.DateFrom(), QDateTime(D(2025, 2, 1), QTime(0, 0)));

        s.Activate(PeriodEditorKartei::TDateType::bis);
        s.ChooseMonth(12);
        // As a to date, the same cell means the last day up to its last millisecond, so the whole
        // day belongs to the period.
        QCOMPARE(s.DateTo(), QDateTime(D(2025, 12, 31), QTime(23, 59, 59, 999)));
        QCOMPARE(s.DateFrom(), QDateTime(D(2025, 2, 1), QTime(0, 0)));

        QVERIFY(s.PeriodValid());
        // Moves the active date alone. The from date stays in 2025, which is how the period
        // becomes invalid.
        s.MoveYear(-1);
        QCOMPARE(s.Year(), 2024);
        QCOMPARE(s.DateTo(), QDateTime(D(2024, 12, 31), QTime(23, 59, 59, 999)));
        QVERIFY(!s.PeriodValid()); // 31.12.2024 before 01.02.2025

        s.SetActiveDate(D(2025, 2, 1)); // the same day as the from date, earlier time is fine
        QVERIFY(s.PeriodValid());
        s.SetActiveToToday();
        // Today is set at midnight, even for the to date, unlike the end of day that choosing a
        // month gives.
        QCOMPARE(s.DateTo(), QDateTime(D(2026, 12, 14), QTime(0, 0)));
    }

    void selectorRelativeSteps()
    {
        using namespace CustomPeriodSelector;
        SelectorState s;
        s.SetRange(D(2025, 3, 31), D(2025, 6, 30));
        // In the mode a new state starts with, a number counts days back from the date itself, so
        // two steps add up: 31 March, 24 March, 17 March.
        s.NumberCell(7);
        s.NumberCell(7);
        QCOMPARE(s.Von(), D(2025, 3, 17));
        s.SetMode(TDateMode::dmLastMonths);
        // The same cell now means months and goes on from the 17 March reached above.
        s.NumberCell(1);
        QCOMPARE(s.Von(), D(2025, 2, 17));
        s.SetType(TDateType::dtBis);
        s.SetMode(TDateMode::dmLastYears);
        // Works on the to date, as the type was switched: 30 June 2025 less two years. The from
        // date must stay as it was.
        s.NumberCell(2);
        QCOMPARE(s.Bis(), D(2023, 6, 30));
        QCOMPARE(s.Von(), D(2025, 2, 17));
        s.SetMode(TDateMode::dmYear);
        s.NumberCell(5); // nothing in the year mode
        QCOMPARE(s.Bis(), D(2023, 6, 30));
        QCOMPARE(s.Tab(), TCellTab::Year);
        // For the to date a year means its last day.
        s.YearCell(2025);
        QCOMPARE(s.Bis(), D(2025, 12, 31));
        s.FirstOrLast();
        QCOMPARE(s.Bis(), D(2025, 12, 31));
        s.SetType(TDateType::dtVon);
        // The type decides the direction: the from date goes to the first of its month, the to
        // date above to the last.
        s.FirstOrLast();
        QCOMPARE(s.Von(), D(2025, 2, 1));
    }

    void selectorDayMonthYear()
    {
        using namespace CustomPeriodSelector;
        SelectorState s;
        s.SetRange(D(2025, 1, 15), D(2025, 1, 20));
        s.SetMode(TDateMode::dmDayMonthYear);
        QCOMPARE(s.Tab(), TCellTab::Day);
        // Choosing the day leads on to the month and year cells, so one date is entered in two
        // steps.
        s.NumberCell(31);
        QCOMPARE(s.Von(), D(2025, 1, 31));
        QCOMPARE(s.Tab(), TCellTab::MonthYear);
        // April has no 31st, so the date is cut to the 30th, but the chosen 31 is kept for the
        // next month cell.
        s.MonthCell(4);
        QCOMPARE(s.Von(), D(2025, 4, 30));
        s.MonthCell(5); // the remembered day comes back where the month has it
        QCOMPARE(s.Von(), D(2025, 5, 31));
        // The year completes the from date, and the selector moves on to the to date by itself.
        s.MonthYearYearCell(2024);
        QCOMPARE(s.Von(), D(2024, 5, 31));
        QCOMPARE(s.Type(), TDateType::dtBis);

        // A year before any day or month: the edit's own month, its last day.
        SelectorState t;
        t.SetRange(D(2025, 2, 10), D(2025, 2, 10));
        t.SetMode(TDateMode::dmDayMonthYear);
        // No day was chosen here, so the 10 of the start date does not count and the last day of
        // February 2024 is taken.
        t.MonthYearYearCell(2024);
        QCOMPARE(t.Von(), D(2024, 2, 29));
    }

    void selectorMonthYear()
    {
        using namespace CustomPeriodSelector;
        SelectorState s;
        s.SetRange(D(2024, 2, 29), D(2024, 3, 5));
        s.SetMode(TDateMode::dmMonthYear);
        // 29 February is not found in 2025 and becomes the 28th. Choosing the year also switches
        // to the to date.
        s.MonthYearYearCell(2025);
        QCOMPARE(s.Von(), D(2025, 2, 28));
        QCOMPARE(s.Type(), TDateType::dtBis);
        // A month cell gives the last day for the to date; for the from date further down it gives
        // the first.
        s.MonthCell(2);
        QCOMPARE(s.Bis(), D(2024, 2, 29));
        s.SetType(TDateType::dtVon);
        s.MonthCell(7);
        QCOMPARE(s.Von(), D(2025, 7, 1));
    }

    void selectorYearPaging()
    {
        using namespace CustomPeriodSelector;
        SelectorState s;
        // The year grid spans 30 years and ends with the current one: 1997 + 29 = 2026. The grid
        // beside the months spans 18: 2009 + 17 = 2026.
        QCOMPARE(s.FirstYearOfYearGrid(), 1997);
        QCOMPARE(s.FirstYearOfMonthYearGrid(), 2009);
        s.PageYears(-1); // the day grid has no paging
        QCOMPARE(s.FirstYearOfYearGrid(), 1997);

        s.SetMode(TDateMode::dmYear);
        s.PageYears(-1);
        // One page is a full grid, 1997 - 30 = 1967, and the current year becomes the last one
        // shown, 1967 + 29 = 1996.
        QCOMPARE(s.FirstYearOfYearGrid(), 1967);
        QCOMPARE(s.CurrentYear(), 1996);
        QCOMPARE(s.FirstYearOfMonthYearGrid(), 2009); // only the grid that shows
        s.PageYears(1);
        QCOMPARE(s.FirstYearOfYearGrid(), 1997);
        QCOMPARE(s.CurrentYear(), 2026);

        s.SetMode(TDateMode::dmMonthYear);
        s.PageYears(-1);
        // This grid pages by its own 18 years, from 2009 to 1991.
        QCOMPARE(s.FirstYearOfMonthYearGrid(), 1991);
        s.PageYears(1);
        QCOMPARE(s.FirstYearOfMonthYearGrid(), 2009);
    }

    void selectorOkChecksTheOrder()
    {
        CustomPeriodSelector::SelectorState s;
        s.SetRange(D(2025, 12, 31), D(2025, 12, 31));
        // An empty text means that the range is in order; a single day is allowed here.
        QVERIFY(s.CheckRange().isEmpty());
        // The exclusive end is the start of the following day, so a comparison with "less than"
        // takes in all of 31 December.
        QCOMPARE(s.BisExclusive(), QDateTime(D(2026, 1, 1), QTime(0, 0)));
        s.SetRange(D(2025, 3, 2), D(2025, 3, 1));
        QCOMPARE(s.CheckRange(),
                 QStringLiteral("Zeitraumn 02.03.2025 - 01.03.2025 ist falsch, bitte neu "
                                "auswählen!"));
        s.SetCurrentToToday();
        QCOMPARE(s.Von(), D(2026, 12, 14));
    }

    void editorQuickChoices()
    {
        using namespace PeriodenEditor;
        EditorState e;
        // A new editor covers the current month up to today, with today as the current day.
        QCOMPARE(e.Period().CurrentVon, D(2026, 12, 1));
        QCOMPARE(e.Period().CurrentBis, D(2026, 12, 14));
        QCOMPARE(e.Current(), D(2026, 12, 14));

        e.Init(D(2025, 5, 1), D(2025, 5, 31), D(2025, 5, 31));
        e.ChooseHalfYear(1);
        QCOMPARE(e.Period().CurrentVon, D(2025, 1, 1));
        QCOMPARE(e.Period().CurrentBis, D(2025, 6, 30));
        QCOMPARE(e.Current(), D(2025, 6, 30));
        e.ChooseQuarter(4);
        QCOMPARE(e.Period().CurrentVon, D(2025, 10, 1));
        // The current day keeps its number in the last month of the period where that month has
        // it. The 31 of May became 30 in June, and this 30 is carried on to December, although the
        // quarter ends on the 31st.
        QCOMPARE(e.Current(), D(2025, 12, 30));

        e.Init(D(2024, 1, 1), D(2024, 1, 31), D(2024, 1, 31));
        e.ChooseMonth(2);
        QCOMPARE(e.Period().CurrentVon, D(2024, 2, 1));
        QCOMPARE(e.Period().CurrentBis, D(2024, 2, 29));
        QCOMPARE(e.Current(), D(2024, 2, 29));

        // The year comes from the current day, here 2024, whose first week starts on 1 January.
        e.ChooseWeek(1);
        QCOMPARE(e.Period().CurrentVon, D(2024, 1, 1));
        QCOMPARE(e.Period().CurrentBis, D(2024, 1, 7));
        // Counts back from the current day, 29 February, which choosing the week has left alone:
        // 30 days earlier is 30 January.
        e.ChooseDaysBack(30);
        QCOMPARE(e.Period().CurrentVon, D(2024, 1, 30));
        QCOMPARE(e.Period().CurrentBis, D(2024, 2, 29));
        e.ChooseCalendarDay(0); // a button without a day reports nothing
        QCOMPARE(e.Current(), D(2024, 2, 29));
        // A calendar day sets both ends, making the period a single day in the month of the
        // current day.
        e.ChooseCalendarDay(3);
        QCOMPARE(e.Period().CurrentVon, D(2024, 2, 3));
        QCOMPARE(e.Period().CurrentBis, D(2024, 2, 3));
        e.MoveDay(-1);
        QCOMPARE(e.Period().CurrentBis, D(2024, 2, 2));
        e.MoveYear(1);
        QCOMPARE(e.Current(), D(2025, 2, 2));
        // Takes the day number from today, the 14th, and keeps month and year of the period.
        e.BisToCurrentDayOfMonth();
        QCOMPARE(e.Period().CurrentBis, D(2025, 2, 14));
    }

    void editorComparisonFollowsThePeriodAndTheMode()
    {
        using namespace PeriodenEditor;
        EditorState e;
        e.Init(D(2025, 3, 3), D(2025, 3, 9), D(2025, 3, 9));
        // Without a chosen mode the comparison goes by date, the same day and month one year
        // earlier.
        QCOMPARE(e.VJPeriod().CurrentVon, D(2024, 3, 3));
        QCOMPARE(e.VJPeriod().CurrentBis, D(2024, 3, 9));
        // Changing the mode has to recompute the comparison at once; both ends now lie 364 days
        // back and fall on the same weekdays.
        e.SetCompareMode(TCompareMode::Weekday);
        QCOMPARE(e.VJPeriod().CurrentVon, D(2024, 3, 4));
        QCOMPARE(e.VJPeriod().CurrentBis, D(2024, 3, 10));
        // A change to one end must reach the comparison as well, in the mode set before: 10 March
        // 2025 less 364 days is 11 March 2024.
        e.SetBis(D(2025, 3, 10));
        QCOMPARE(e.VJPeriod().CurrentBis, D(2024, 3, 11));
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_PeriodRules)
#include "tst_PeriodRules.moc"
