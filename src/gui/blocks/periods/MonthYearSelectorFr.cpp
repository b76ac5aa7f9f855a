/*
 * Fills two combo boxes whose entries carry the month and year as item data, and builds the date
 * from that data, not from the visible text. Changes of either box meet in Changed, which decides
 * whether the owner is told.
 */
#include "gui/blocks/periods/MonthYearSelectorFr.h"

#include "framework/PeriodRules.h"
#include "gui/framework/Style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>

TMonthYearSelectorFr::TMonthYearSelectorFr(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("TMonthYearSelectorFr"));
    auto *row = new QHBoxLayout(this);
    CMonth = new QComboBox(this);
    CYear = new QComboBox(this);
    for (QComboBox *c : {CMonth, CYear}) {
        c->setMinimumHeight(Style::Metrics().touchTarget);
        row->addWidget(c, 1);
        connect(c, &QComboBox::currentIndexChanged, this, &TMonthYearSelectorFr::Changed);
    }
    // The combos are already connected, so filling them calls Changed; finitialized is still false
    // and keeps these calls from reporting.
    Init();
}

void TMonthYearSelectorFr::Init()
{
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        CMonth->addItem(locale.monthName(m, QLocale::LongFormat), m);
    const QDate today = PeriodRules::Today();
    CMonth->setCurrentIndex(today.month() - 1);
    FillYears(today.year());
    finitialized = true;
}

void TMonthYearSelectorFr::FillYears(int year)
{
    {
        // Clearing and refilling moves the current index, which would otherwise be signalled as a
        // choice of year.
        const QSignalBlocker quiet(CYear);
        CYear->clear();
        for (int y = year - 10; y <= year + 10; ++y)
            CYear->addItem(QString::number(y), y);
    }
    // Entry 10 is the given year: 2024 fills 2014 to 2034. The first added entry left index 0
    // current, so this step, outside the blocker, emits one change.
    CYear->setCurrentIndex(10);
}

void TMonthYearSelectorFr::InitBeginDate(int month, int year)
{
    CMonth->setCurrentIndex(month - 1);
    FillYears(year);
}

void TMonthYearSelectorFr::InitCurrentDate()
{
    const QDate today = PeriodRules::Today();
    InitBeginDate(today.month(), today.year());
}

int TMonthYearSelectorFr::GetMonth() const
{
    return CMonth->currentData().toInt();
}

int TMonthYearSelectorFr::GetYear() const
{
    return CYear->currentData().toInt();
}

QDate TMonthYearSelectorFr::GetDate() const
{
    return QDate(GetYear(), GetMonth(), 1);
}

void TMonthYearSelectorFr::Changed()
{
    // A combo without a current entry yields 0 as its data, which makes the date invalid and is
    // not reported.
    if (finitialized && ChangeIsSelection && fOnSelected && GetDate().isValid())
        fOnSelected(GetDate());
}
