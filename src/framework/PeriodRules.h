#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

// The calendar rules of the period pickers, without widgets: presets (years, half-years,
// quarters, months, ISO weeks), comparison periods of the previous year, day-of-month cuts and
// the layout of a month calendar. Each picker's state machine is a plain class here, and its
// frame only shows the state and forwards the taps, so every rule is tested without a screen.
//
// Periods are (from, to) pairs with the to date included. Moving a date by months cuts a day
// that the target month lacks to that month's last day (31 March minus one month is 28 or 29
// February), as QDate::addMonths does.

namespace PeriodRules {

// Today's date. Every picker asks this clock, so tests can fix the day.
QDate Today();
// Fixes the clock to day; a null date gives the system clock back.
void SetTodayForTesting(const QDate &day);

QDate LastDayOfMonth(int year, int month);
// Day `day` of the month, or the month's last day when the month has no such day (also for 0).
QDate DayInMonthOrLast(int year, int month, int day);
// The Monday of ISO week `week` of `year`; week 1 is the week with 4 January, so its Monday may
// lie in the year before.
QDate IsoWeekMonday(int year, int week);

struct DateRange
{
    QDate from;
    QDate to;
    bool operator==(const DateRange &) const = default;
};

DateRange WholeYear(int year);
// half 1 or 2.
DateRange HalfYear(int year, int half);
// quarter 1 to 4.
DateRange Quarter(int year, int quarter);
// month 1 to 12: its first to its last day.
DateRange Month(int year, int month);
// The ISO week: its Monday to its Sunday.
DateRange IsoWeek(int year, int week);

// The same calendar date a year earlier (29 February becomes 28 February).
QDate SameDatePrevYear(const QDate &day);
// The same weekday 52 weeks earlier: a year back plus one day, plus one more when that is not
// yet the same weekday.
QDate SameWeekdayPrevYear(const QDate &day);

// The month calendar of day buttons, weeks from Sunday: 37 buttons, each holding its day of
// the month or 0 for none.
inline constexpr int kCalendarButtons = 37;
std::array<int, kCalendarButtons> MonthCalendarDays(int year, int month);

} // namespace PeriodRules

// The from/to pair that the analyses keep for the current period and the one a year before.
struct TDateInterval
{
    QDate FromDate;
    QDate ToDate;

    static TDateInterval CreateFrom(const QDate &dFrom, const QDate &dTo) { return {dFrom, dTo}; }
    QDate FromDatePrevYear() const { return FromDate.addMonths(-12); }
    QDate ToDatePrevYear() const { return ToDate.addMonths(-12); }
};

// The from/to pair with the year and week buttons.
namespace PeriodSelector {

// The period shown when none is given: 1 January of this year to tomorrow.
PeriodRules::DateRange DefaultInterval();
// The back button closes only with a to date after the from date.
bool BackAccepted(const QDate &from, const QDate &to);
inline constexpr auto kReversedMessage = "Von >= Bis !";

} // namespace PeriodSelector

// The full-screen from/to editor of month cells: one of the two dates is active and the cells
// change it. The to date of a month cell is the month's last moment.
namespace PeriodEditorKartei {

enum class TDateType { von, bis };
inline constexpr auto kInvalidPeriodMessage = "Invalid period, please set again.";

class PeriodState
{
public:
    void Init(const QDateTime &dateFrom, const QDateTime &dateTo);

    // Makes that date the active one and shows its year.
    void Activate(TDateType type);
    // Month cell: the first moment (from) or the last moment (to) of month n of the shown year.
    void ChooseMonth(int month);
    // The active date and the shown year move by one year; direction -1 or 1.
    void MoveYear(int direction);
    void SetActiveToToday();
    // A date picked in the free date edit.
    void SetActiveDate(const QDate &day);
    // The back step reports only when the to date is on or after the from date by day.
    bool PeriodValid() const;

    TDateType Active() const { return fDateType; }
    QDateTime ActiveDate() const;
    QDateTime DateFrom() const { return fDateFrom; }
    QDateTime DateTo() const { return fDateTo; }
    int Year() const { return fYear; }

private:
    QDateTime &ActiveRef() { return fDateType == TDateType::von ? fDateFrom : fDateTo; }

    int fYear = 0;
    QDateTime fDateFrom;
    QDateTime fDateTo;
    TDateType fDateType = TDateType::von;
};

} // namespace PeriodEditorKartei

// The touch date-range selector: which end is edited, and how (days, months or years back;
// day, month and year; month and year; year), then taps on number, month and year cells.
namespace CustomPeriodSelector {

enum class TDateMode { dmLastDays, dmLastMonths, dmLastYears, dmDayMonthYear, dmMonthYear, dmYear };
enum class TDateType { dtVon, dtBis };
// Which grid of cells shows.
enum class TCellTab { Day, MonthYear, Year };

inline constexpr int kYearCells = 30;
inline constexpr int kMonthYearCells = 18;
// The caption of the first/last cell per active end.
QString FirstLastText(TDateType type);

class SelectorState
{
public:
    SelectorState();

    void SetRange(const QDate &von, const QDate &bis);
    QDate Von() const { return fVon; }
    QDate Bis() const { return fBis; }
    // The to date plus one day at 00:00, for an exclusive end.
    QDateTime BisExclusive() const { return QDateTime(fBis.addDays(1), QTime(0, 0)); }

    TDateType Type() const { return fDateType; }
    void SetType(TDateType type) { fDateType = type; }
    TDateMode Mode() const { return fDateMode; }
    // Sets the mode and shows its grid.
    void SetMode(TDateMode mode);
    TCellTab Tab() const { return fTab; }

    // Number cell 1 to 31.
    void NumberCell(int n);
    // Month cell 1 to 12.
    void MonthCell(int month);
    // Year cell of the month-year grid.
    void MonthYearYearCell(int year);
    // Year cell of the year grid.
    void YearCell(int year);
    // "<" (-1) and ">" (1) page the years of the grid that shows; not on the day grid.
    void PageYears(int direction);
    void FirstOrLast();
    void SetCurrentToToday();

    // The years of the two grids, oldest first.
    int FirstYearOfYearGrid() const { return fYearGridFirst; }
    int FirstYearOfMonthYearGrid() const { return fMonthYearGridFirst; }
    int CurrentYear() const { return fCurrentYear; }

    // An empty text when the range may be reported, else the message for the user.
    QString CheckRange() const;

private:
    QDate &Current() { return fDateType == TDateType::dtVon ? fVon : fBis; }

    TDateMode fDateMode = TDateMode::dmLastDays;
    TDateType fDateType = TDateType::dtVon;
    TCellTab fTab = TCellTab::Day;
    int fCurrentYear = 0;
    int fYearGridFirst = 0;
    int fMonthYearGridFirst = 0;
    int fDay = 0;
    int fMonth = 0;
    QDate fVon;
    QDate fBis;
};

} // namespace CustomPeriodSelector

// The analyses' period editor: quick choices anchored on a current date, and the comparison
// period of the year before, date for date ("D") or weekday for weekday ("W").
namespace PeriodenEditor {

struct TPeriod
{
    QDate CurrentVon;
    QDate CurrentBis;
};

enum class TCompareMode { Date, Weekday };

class EditorState
{
public:
    // Today, from the first of this month to today.
    EditorState();

    void Init(const QDate &von, const QDate &bis, const QDate &current);

    QDate Current() const { return fCurrentDate; }
    TPeriod Period() const { return fCurrentPeriod; }
    TPeriod VJPeriod() const { return fVJPeriod; }
    TCompareMode CompareMode() const { return fCompare; }

    void SetVon(const QDate &day);
    void SetBis(const QDate &day);
    void SetCompareMode(TCompareMode mode);

    // The current date one day back or forward (-1, 1); both dates follow it.
    void MoveDay(int direction);
    // Both dates := the current date.
    void PeriodIsCurrentDay();
    void CurrentIsToday();
    // A day of the current date's month from the calendar; 0 (a button without a day) does
    // nothing.
    void ChooseCalendarDay(int day);
    // The current date and both dates one year back or forward.
    void MoveYear(int direction);
    void PeriodIsCurrentYear();
    void ChooseWeek(int week);
    void ChooseDaysBack(int days);
    void ChooseHalfYear(int half);
    void ChooseQuarter(int quarter);
    void ChooseMonth(int month);
    // The to date moves to today's day of the month (by the difference of the days).
    void BisToCurrentDayOfMonth();
    void BisToToday();

private:
    void SetRange(const QDate &von, const QDate &bis);
    void MoveCurrentIntoMonth(int month);
    void Recompute();

    QDate fCurrentDate;
    TPeriod fCurrentPeriod;
    TPeriod fVJPeriod;
    TCompareMode fCompare = TCompareMode::Date;
};

} // namespace PeriodenEditor
