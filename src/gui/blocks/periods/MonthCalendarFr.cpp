/*
 * Builds a fixed grid of day buttons once and relabels it for each month. Init stores the day of
 * each button in fTags, where 0 means none, and the click handlers look the day up there, so
 * changing the month needs no new buttons or connections.
 */
#include "gui/blocks/periods/MonthCalendarFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/Style.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TMonthCalendarFr::TMonthCalendarFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(Style::Metrics().spacing / 2);
    const char *headings[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    for (int c = 0; c < 7; ++c) {
        auto *heading = new QLabel(QString::fromUtf8(headings[c]), this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c);
    }
    for (int i = 0; i < PeriodRules::kCalendarButtons; ++i) {
        QPushButton *day = BlocksStyle::Cell(QString(), this);
        day->setObjectName(QStringLiteral("btnDay%1").arg(i + 1));
        day->setEnabled(false);
        FDays[size_t(i)] = day;
        // Row 0 holds the headings. Index 8 goes to row 2, column 1, under "Mo".
        grid->addWidget(day, 1 + i / 7, i % 7);
        connect(day, &QPushButton::clicked, this, [this, i] {
            if (fTags[size_t(i)] != 0 && FOnDaySelected)
                FOnDaySelected(fTags[size_t(i)]);
        });
    }
}

void TMonthCalendarFr::Init(int AYear, int AMonth)
{
    // Buttons stay disabled until this first runs. A tag of 15 gives an enabled "15", a tag of 0 a
    // blank, disabled button.
    fTags = PeriodRules::MonthCalendarDays(AYear, AMonth);
    for (int i = 0; i < PeriodRules::kCalendarButtons; ++i) {
        const int day = fTags[size_t(i)];
        FDays[size_t(i)]->setText(day ? QString::number(day) : QString());
        FDays[size_t(i)]->setEnabled(day != 0);
    }
}
