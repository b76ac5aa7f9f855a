/*
 * Calculates dates for the period pickers and holds the state behind their buttons. The free
 * functions turn a year and the number of a part of it into a date pair, and the state classes
 * call them when a cell is chosen. Two of the pickers keep either the from or the to date active
 * and apply a choice to that one. The period editor works on the whole pair around an anchor date
 * and sends changes of it through Recompute, so that the comparison period follows. Today's date
 * comes from one replaceable clock.
 */
#include "framework/PeriodRules.h"

#include "framework/Exception.h"

namespace PeriodRules {

namespace {
QDate fixedToday; // null: the system clock
}

QDate Today()
{
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

void SetTodayForTesting(const QDate &day)
{
    fixedToday = day;
}

QDate LastDayOfMonth(int year, int month)
{
    const QDate first(year, month, 1);
    // February 2024 has 29 days, so 1 February plus 28 days gives the 29th.
    return first.addDays(first.daysInMonth() - 1);
}

QDate DayInMonthOrLast(int year, int month, int day)
{
    const QDate last = LastDayOfMonth(year, month);
    return day >= 1 && day <= last.day() ? QDate(year, month, day) : last;
}

QDate IsoWeekMonday(int year, int week)
{
    const QDate jan4(year, 1, 4);
    // Steps back from 4 January to the Monday of its week, then forward by whole weeks. In 2020
    // that day was a Saturday (6), so week 1 starts 5 days earlier, on 30 December 2019, and week
    // 2 on 6 January. The week number is not checked: 53 in a year of 52 weeks gives week 1 of the
    // next year.
    return jan4.addDays(1 - jan4.dayOfWeek() + 7 * (week - 1));
}

DateRange WholeYear(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

DateRange HalfYear(int year, int half)
{
    VASSERT(half == 1 || half == 2);
    return {QDate(year, half == 1 ? 1 : 7, 1), LastDayOfMonth(year, half * 6)};
}

DateRange Quarter(int year, int quarter)
{
    VASSERT(quarter >= 1 && quarter <= 4);
    // Quarter 3 starts in month 3 * 3 - 2 = 7 and ends in month 9: 1 July to 30 September.
    return {QDate(year, quarter * 3 - 2, 1), LastDayOfMonth(year, quarter * 3)};
}

DateRange Month(int year, int month)
{
    VASSERT(month >= 1 && month <= 12);
    return {QDate(year, month, 1), LastDayOfMonth(year, month)};
}

DateRange IsoWeek(int year, int week)
{
    const QDate monday = IsoWeekMonday(year, week);
    return {monday, monday.addDays(6)};
}

QDate SameDatePrevYear(const QDate &day)
{
    return day.addMonths(-12);
}

QDate SameWeekdayPrevYear(const QDate &day)
{
    // A year back is 365 days, one more than 52 weeks, so adding one day restores the weekday.
    // With a 29 February in between it is 366 days and a second day is needed: Wednesday 15 May
    // 2024 goes to Monday the 15th, Tuesday the 16th, then Wednesday 17 May 2023.
    const QDate a = day.addMonths(-12).addDays(1);
    return a.dayOfWeek() == day.dayOfWeek() ? a : a.addDays(1);
}

std::array<int, kCalendarButtons> MonthCalendarDays(int year, int month)
{
    std::array<int, kCalendarButtons> days{};
    const QDate first(year, month, 1);
    // Qt counts Monday as 1 and Sunday as 7, so the remainder puts Sunday at 0 and Saturday at 6.
    // The highest index is 6 + 31 - 1 = 36, which just fits the 37 buttons.
    const int offset = first.dayOfWeek() % 7; // Sunday first
    for (int d = 1; d <= first.daysInMonth(); ++d)
        days[size_t(offset + d - 1)] = d;
    return days;
}

} // namespace PeriodRules

namespace PeriodSelector {

PeriodRules::DateRange DefaultInterval()
{
    const QDate today = PeriodRules::Today();
    // The extra day keeps the pair acceptable to BackAccepted on 1 January too, when the from date
    // is today.
    return {QDate(today.year(), 1, 1), today.addDays(1)};
}

bool BackAccepted(const QDate &from, const QDate &to)
{
    return from.isValid() && to.isValid() && to > from;
}

} // namespace PeriodSelector

namespace PeriodEditorKartei {

void PeriodState::Init(const QDateTime &dateFrom, const QDateTime &dateTo)
{
    fDateFrom = dateFrom;
    fDateTo = dateTo;
    // The shown year belongs to the active end, which is the from date after Init.
    fYear = dateFrom.date().year();
    fDateType = TDateType::von;
}

void PeriodState::Activate(TDateType type)
{
    // The type has to be set first, because ActiveDate reads it to find the year.
    fDateType = type;
    fYear = ActiveDate().date().year();
}

QDateTime PeriodState::ActiveDate() const
{
    return fDateType == TDateType::von ? fDateFrom : fDateTo;
}

void PeriodState::ChooseMonth(int month)
{
    if (fDateType == TDateType::von)
        fDateFrom = QDateTime(QDate(fYear, month, 1), QTime(0, 0));
    else
        fDateTo = QDateTime(PeriodRules::LastDayOfMonth(fYear, month), QTime(23, 59, 59, 999));
}

void PeriodState::MoveYear(int direction)
{
    // Twelve months rather than 365 days keep day and month. 29 February is cut to the 28th, and
    // moving back does not restore it.
    ActiveRef() = ActiveRef().addMonths(12 * direction);
    fYear += direction;
}

void PeriodState::SetActiveToToday()
{
    SetActiveDate(PeriodRules::Today());
}

void PeriodState::SetActiveDate(const QDate &day)
{
    ActiveRef() = QDateTime(day, QTime(0, 0));
}

bool PeriodState::PeriodValid() const
{
    // Times are left out, so both ends may lie on the same day even when the to date carries the
    // earlier time.
    return fDateTo.date() >= fDateFrom.date();
}

} // namespace PeriodEditorKartei

namespace CustomPeriodSelector {

QString FirstLastText(TDateType type)
{
    return type == TDateType::dtVon ? QStringLiteral("Erster") : QStringLiteral("Letzter");
}

// Both year grids end with this year: in 2024 the grid of 30 starts at 1995 and the grid of 18 at
// 2007. The grid starts are computed from fCurrentYear, so it has to stay declared before them.
// The two dates remain null until they are set.
SelectorState::SelectorState()
    : fCurrentYear(PeriodRules::Today().year())
    , fYearGridFirst(fCurrentYear - kYearCells + 1)
    , fMonthYearGridFirst(fCurrentYear - kMonthYearCells + 1)
{}

void SelectorState::SetRange(const QDate &von, const QDate &bis)
{
    fVon = von;
    fBis = bis;
}

void SelectorState::SetMode(TDateMode mode)
{
    fDateMode = mode;
    // Choosing day, month and year begins on the day grid; NumberCell then moves on to the months.
    fTab = mode == TDateMode::dmMonthYear ? TCellTab::MonthYear
           : mode == TDateMode::dmYear    ? TCellTab::Year
                                          : TCellTab::Day;
}

void SelectorState::NumberCell(int n)
{
    QDate &current = Current();
    switch (fDateMode) {
    case TDateMode::dmLastDays:
        // Counts from the edited date, not from today, so taps add up: 3 and then 5 go back 8
        // days.
        current = current.addDays(-n);
        break;
    case TDateMode::dmLastMonths:
        current = current.addMonths(-n);
        break;
    case TDateMode::dmLastYears:
        current = current.addMonths(-12 * n);
        break;
    case TDateMode::dmDayMonthYear:
        // Keeps the tapped day uncut for the later month and year taps: 31 tapped in April gives
        // 30 April, and May tapped next gives 31 May.
        fDay = n;
        fMonth = current.month();
        current = PeriodRules::DayInMonthOrLast(current.year(), fMonth, fDay);
        fTab = TCellTab::MonthYear;
        break;
    case TDateMode::dmMonthYear:
    case TDateMode::dmYear:
        break;
    }
}

void SelectorState::MonthCell(int month)
{
    QDate &current = Current();
    if (fDateMode == TDateMode::dmDayMonthYear) {
        fMonth = month;
        current = PeriodRules::DayInMonthOrLast(current.year(), month, fDay);
    } else if (fDateMode == TDateMode::dmMonthYear) {
        current = fDateType == TDateType::dtVon
                          ? QDate(current.year(), month, 1)
                          : PeriodRules::LastDayOfMonth(current.year(), month);
    }
}

void SelectorState::MonthYearYearCell(int year)
{
    QDate &current = Current();
    if (fDateMode == TDateMode::dmDayMonthYear) {
        // A year tapped before any month keeps the edit's own month instead of a month 0.
        const int month = fMonth >= 1 ? fMonth : current.month();
        current = PeriodRules::DayInMonthOrLast(year, month, fDay);
    } else if (fDateMode == TDateMode::dmMonthYear) {
        // 29 February into a year without one becomes 28 February.
        current = PeriodRules::DayInMonthOrLast(year, current.month(), current.day());
    } else {
        return;
    }
    // The year completes this end, so the next taps edit the to date. The modes that ignore this
    // grid have returned before.
    fDateType = TDateType::dtBis;
}

void SelectorState::YearCell(int year)
{
    Current() = fDateType == TDateType::dtVon ? QDate(year, 1, 1) : QDate(year, 12, 31);
}

void SelectorState::PageYears(int direction)
{
    if (fTab == TCellTab::Year) {
        // From a grid of 1995 to 2024, back sets the last year to 1994 and the first to 1965;
        // forward gives 2054 and 2025. The literals 30 here and 18 below have to equal the cell
        // counts, or pages would overlap or leave years out.
        fCurrentYear = direction < 0 ? fYearGridFirst - 1 : fYearGridFirst + kYearCells - 1 + 30;
        fYearGridFirst = fCurrentYear - kYearCells + 1;
    } else if (fTab == TCellTab::MonthYear) {
        fCurrentYear = direction < 0 ? fMonthYearGridFirst - 1
                                     : fMonthYearGridFirst + kMonthYearCells - 1 + 18;
        fMonthYearGridFirst = fCurrentYear - kMonthYearCells + 1;
    }
}

void SelectorState::FirstOrLast()
{
    QDate &current = Current();
    current = fDateType == TDateType::dtVon
                      ? QDate(current.year(), current.month(), 1)
                      : PeriodRules::LastDayOfMonth(current.year(), current.month());
}

void SelectorState::SetCurrentToToday()
{
    Current() = PeriodRules::Today();
}

QString SelectorState::CheckRange() const
{
    // Equal dates pass, as a range of one day.
    if (fBis >= fVon)
        return {};
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("Zeitraumn ") + fVon.toString(format) + QStringLiteral(" - ")
           + fBis.toString(format) + QStringLiteral(" ist falsch, bitte neu auswählen!");
}

} // namespace CustomPeriodSelector

namespace PeriodenEditor {

EditorState::EditorState()
{
    const QDate today = PeriodRules::Today();
    fCurrentDate = today;
    fCurrentPeriod = {QDate(today.year(), today.month(), 1), today};
    Recompute();
}

void EditorState::Init(const QDate &von, const QDate &bis, const QDate &current)
{
    fCurrentDate = current;
    SetRange(von, bis);
}

void EditorState::SetVon(const QDate &day)
{
    fCurrentPeriod.CurrentVon = day;
    Recompute();
}

void EditorState::SetBis(const QDate &day)
{
    fCurrentPeriod.CurrentBis = day;
    Recompute();
}

void EditorState::SetCompareMode(TCompareMode mode)
{
    fCompare = mode;
    Recompute();
}

void EditorState::SetRange(const QDate &von, const QDate &bis)
{
    fCurrentPeriod = {von, bis};
    Recompute();
}

// The comparison period is stored, not derived on reading, so a change of the current period or of
// the compare mode has to end here.
void EditorState::Recompute()
{
    const auto back = fCompare == TCompareMode::Date ? PeriodRules::SameDatePrevYear
                                                     : PeriodRules::SameWeekdayPrevYear;
    // Each end goes back on its own, so by date the length can change: 1 to 29 February 2024
    // becomes 1 to 28 February 2023. By weekday both ends move 364 days and the length stays.
    fVJPeriod = {back(fCurrentPeriod.CurrentVon), back(fCurrentPeriod.CurrentBis)};
}

void EditorState::MoveDay(int direction)
{
    fCurrentDate = fCurrentDate.addDays(direction);
    PeriodIsCurrentDay();
}

void EditorState::PeriodIsCurrentDay()
{
    SetRange(fCurrentDate, fCurrentDate);
}

void EditorState::CurrentIsToday()
{
    fCurrentDate = PeriodRules::Today();
    PeriodIsCurrentDay();
}

void EditorState::ChooseCalendarDay(int day)
{
    // The upper bound keeps a day such as 31 in April from turning the anchor into an invalid
    // date.
    if (day < 1 || day > fCurrentDate.daysInMonth())
        return;
    fCurrentDate = QDate(fCurrentDate.year(), fCurrentDate.month(), day);
    PeriodIsCurrentDay();
}

void EditorState::MoveYear(int direction)
{
    fCurrentDate = fCurrentDate.addMonths(12 * direction);
    SetRange(fCurrentPeriod.CurrentVon.addMonths(12 * direction),
             fCurrentPeriod.CurrentBis.addMonths(12 * direction));
}

void EditorState::PeriodIsCurrentYear()
{
    const auto r = PeriodRules::WholeYear(fCurrentDate.year());
    SetRange(r.from, r.to);
}

void EditorState::ChooseWeek(int week)
{
    // The week is counted in the anchor's calendar year: with the anchor on 30 December 2019, week
    // 1 starts on 31 December 2018. The anchor itself does not move.
    const auto r = PeriodRules::IsoWeek(fCurrentDate.year(), week);
    SetRange(r.from, r.to);
}

void EditorState::ChooseDaysBack(int days)
{
    // Both ends count, so 7 days back from 10 May gives 3 to 10 May, which is 8 days.
    SetRange(fCurrentDate.addDays(-days), fCurrentDate);
}

void EditorState::MoveCurrentIntoMonth(int month)
{
    fCurrentDate = PeriodRules::DayInMonthOrLast(fCurrentDate.year(), month, fCurrentDate.day());
}

void EditorState::ChooseHalfYear(int half)
{
    const auto r = PeriodRules::HalfYear(fCurrentDate.year(), half);
    SetRange(r.from, r.to);
    // The anchor follows into the last month of the half and keeps its day where it can: from 31
    // March, half 1 leads to 30 June.
    MoveCurrentIntoMonth(half * 6);
}

void EditorState::ChooseQuarter(int quarter)
{
    const auto r = PeriodRules::Quarter(fCurrentDate.year(), quarter);
    SetRange(r.from, r.to);
    MoveCurrentIntoMonth(quarter * 3);
}

void EditorState::ChooseMonth(int month)
{
    MoveCurrentIntoMonth(month);
    const QDate from(fCurrentDate.year(), month, 1);
    SetRange(from, from.addMonths(1).addDays(-1));
}

void EditorState::BisToCurrentDayOfMonth()
{
    const QDate bis = fCurrentPeriod.CurrentBis;
    // Adds the difference as days, so the result can leave the month: with today a 31st, a to date
    // of 10 April moves 21 days to 1 May.
    SetBis(bis.addDays(PeriodRules::Today().day() - bis.day()));
}

void EditorState::BisToToday()
{
    SetBis(PeriodRules::Today());
}

} // namespace PeriodenEditor
