/*
 * Offers a year, half-years, quarters, months and calendar weeks as shortcuts that fill two date
 * edits, CalFrom and CalTo, which hold the current period. The shortcuts end in ShowPeriod, which
 * sets both edits and the year caption, clears the week choice and, with ClickIsSelection set,
 * reports the period at once. Most shortcuts take their year from CalFrom, so they follow a from
 * date the user has entered by hand. Otherwise the period is reported when the back button is
 * accepted.
 */
#include "gui/blocks/periods/PeriodSelectorFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

TPeriodSelectorFr::TPeriodSelectorFr(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("TPeriodSelectorFr"));
    // The frame lies on a slightly see-through panel over the chart.
    setAutoFillBackground(true);
    // Auto-fill paints the background with the Window role, so changing that one colour is enough;
    // an alpha of 0.9 lets a tenth of the chart through.
    QPalette pal = palette();
    QColor back = Style::Palette().window;
    back.setAlphaF(0.9);
    pal.setColor(QPalette::Window, back);
    setPalette(pal);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(Style::Metrics().spacing);
    BPrevYear = BlocksStyle::Cell(QStringLiteral("<"), this);
    BYear = BlocksStyle::Cell(QStringLiteral("2014"), this);
    BNextYear = BlocksStyle::Cell(QStringLiteral(">"), this);
    grid->addWidget(BPrevYear, 0, 0);
    grid->addWidget(BYear, 0, 1, 1, 4);
    grid->addWidget(BNextYear, 0, 5);
    BHalf1 = BlocksStyle::Cell(QStringLiteral("Hj.1"), this);
    BHalf2 = BlocksStyle::Cell(QStringLiteral("Hj.2"), this);
    grid->addWidget(BHalf1, 1, 0, 1, 3);
    grid->addWidget(BHalf2, 1, 3, 1, 3);
    // Quarters share a row of six columns in pairs of halves: two rows of two.
    for (int q = 0; q < 4; ++q) {
        BQuarter[size_t(q)] = BlocksStyle::Cell(QStringLiteral("Qu.%1").arg(q + 1), this);
        // Quarter 4 has q 3 and goes to row 3, column 3, spanning three columns.
        grid->addWidget(BQuarter[size_t(q)], 2 + q / 2, (q % 2) * 3, 1, 3);
        connect(BQuarter[size_t(q)], &QPushButton::clicked, this,
                [this, q] { ShowPeriod(PeriodRules::Quarter(CalFromYear(), q + 1)); });
    }
    for (int m = 0; m < 12; ++m) {
        BMonth[size_t(m)] = BlocksStyle::Cell(QString::number(m + 1), this);
        // Months follow in rows 4 and 5, six to a row: August has m 7 and goes to row 5, column 1.
        grid->addWidget(BMonth[size_t(m)], 4 + m / 6, m % 6);
        connect(BMonth[size_t(m)], &QPushButton::clicked, this,
                [this, m] { ShowPeriod(PeriodRules::Month(CalFromYear(), m + 1)); });
    }
    LVon = new QLabel(QStringLiteral("Von"), this);
    CalFrom = BlocksStyle::DateEdit(this);
    LBis = new QLabel(QStringLiteral("Bis"), this);
    CalTo = BlocksStyle::DateEdit(this);
    grid->addWidget(LVon, 6, 0);
    grid->addWidget(CalFrom, 6, 1, 1, 5);
    grid->addWidget(LBis, 7, 0);
    grid->addWidget(CalTo, 7, 1, 1, 5);
    LKW = new QLabel(QStringLiteral("KW"), this);
    CWeek = new QComboBox(this);
    CWeek->setMinimumHeight(Style::Metrics().touchTarget);
    CDW = new QComboBox(this);
    CDW->addItems({QStringLiteral("D"), QStringLiteral("W")});
    CDW->setMinimumHeight(Style::Metrics().touchTarget);
    grid->addWidget(LKW, 8, 0);
    grid->addWidget(CWeek, 8, 1, 1, 3);
    grid->addWidget(CDW, 8, 4, 1, 2);
    grid->setRowStretch(9, 1);

    connect(BPrevYear, &QPushButton::clicked, this, [this] { MoveYear(-1); });
    connect(BNextYear, &QPushButton::clicked, this, [this] { MoveYear(1); });
    // The caption is read back as the year, so it must stay a plain number.
    connect(BYear, &QPushButton::clicked, this,
            [this] { ShowPeriod(PeriodRules::WholeYear(BYear->text().toInt())); });
    connect(BHalf1, &QPushButton::clicked, this,
            [this] { ShowPeriod(PeriodRules::HalfYear(CalFromYear(), 1)); });
    connect(BHalf2, &QPushButton::clicked, this,
            [this] { ShowPeriod(PeriodRules::HalfYear(CalFromYear(), 2)); });
    connect(CWeek, &QComboBox::currentIndexChanged, this, &TPeriodSelectorFr::CWeekChange);
}

void TPeriodSelectorFr::Init(const QDate &fromDate, const QDate &toDate)
{
    PeriodRules::DateRange range{fromDate, toDate};
    // One invalid date is enough to replace both ends; a valid one is not kept beside a default.
    if (!fromDate.isValid() || !toDate.isValid())
        range = PeriodSelector::DefaultInterval();
    fDateFrom = range.from;
    fDateTo = range.to;
    {
        // Filling the combo is no week choice.
        const QSignalBlocker quiet(CWeek);
        CWeek->clear();
        for (int w = 1; w <= 52; ++w)
            CWeek->addItem(QString::number(w));
        // Adding the first entry makes it current, so the choice is cleared again: a fresh frame
        // shows no week, and picking week 1 then counts as a change.
        CWeek->setCurrentIndex(-1);
    }
    BYear->setText(QString::number(range.from.year()));
    // The edits are set directly and not through ShowPeriod, so opening the frame does not report
    // a selection.
    CalFrom->setDate(range.from);
    CalTo->setDate(range.to);
}

int TPeriodSelectorFr::CalFromYear() const
{
    return CalFrom->date().year();
}

void TPeriodSelectorFr::ShowPeriod(const PeriodRules::DateRange &range)
{
    CalFrom->setDate(range.from);
    CalTo->setDate(range.to);
    BYear->setText(range.from.toString(QStringLiteral("yyyy")));
    // The shown period need not be a week any more, and an empty combo lets the same week be
    // picked again. Setting -1 calls CWeekChange at once, and the flag makes that call return
    // early. For week 10, CWeekChange gets index 9, calls ShowPeriod, and is entered a second time
    // from here with -1.
    if (CWeek->currentIndex() >= 0) {
        fCWeekClearSelection = true;
        CWeek->setCurrentIndex(-1);
    }
    // The flag must not outlive this call, or the user's next week choice would be ignored.
    fCWeekClearSelection = false;
    CalFrom->update();
    CalTo->update();
    if (ClickIsSelection && fOnSelected)
        fOnSelected(CalFrom->date(), CalTo->date());
}

void TPeriodSelectorFr::MoveYear(int direction)
{
    // Each end moves on its own, and addMonths keeps the day within the month: 29.02.2024 moved
    // forward becomes 28.02.2025.
    ShowPeriod(
            {CalFrom->date().addMonths(12 * direction), CalTo->date().addMonths(12 * direction)});
}

void TPeriodSelectorFr::CWeekChange(int index)
{
    if (fCWeekClearSelection) {
        fCWeekClearSelection = false;
        return;
    }
    if (index < 0)
        return;
    // Entries start at week 1, so index 0 stands for week 1. The year is that of the from date at
    // this moment.
    ShowPeriod(PeriodRules::IsoWeek(CalFromYear(), index + 1));
}

void TPeriodSelectorFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // The press counts as handled in both outcomes, so that a refused period keeps the frame open
    // with its message; closeMe is set just when the period is accepted.
    handled = true;
    if (PeriodSelector::BackAccepted(CalFrom->date(), CalTo->date())) {
        // This report does not depend on ClickIsSelection, so dates entered directly in the edits
        // reach the owner here.
        if (fOnSelected)
            fOnSelected(CalFrom->date(), CalTo->date());
        closeMe = true;
        return;
    }
    TServicesFr::Questions().ShowMessage(QString::fromUtf8(PeriodSelector::kReversedMessage),
                                         QStringLiteral("Info"));
}
