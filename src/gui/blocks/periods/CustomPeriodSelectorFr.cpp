/*
 * Keeps the chosen range, the end being edited and the mode in fState, and treats the widgets as a
 * view of it. A tap on a cell changes fState first and then calls RefreshFromState, which writes
 * the dates, colours and visible grid back. The two date edits also work the other way: a date
 * entered there goes into fState through DateEditChanged, and fShowing tells such input from the
 * frame's own updates. The captions of the year cells are written separately by
 * RefreshYearValueContainer. OK checks the range in fState before it reports it.
 */
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace CustomPeriodSelector;

TCustomPeriodSelectorFr::TCustomPeriodSelectorFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int gap = Style::Metrics().spacing;
    auto *column = new QVBoxLayout(this);
    column->setSpacing(gap);

    auto *top = new QHBoxLayout;
    rctVon = BlocksStyle::Cell(QStringLiteral("Von"), this);
    dateVon = BlocksStyle::DateEdit(this);
    dateBis = BlocksStyle::DateEdit(this);
    rctBis = BlocksStyle::Cell(QStringLiteral("Bis"), this);
    top->addWidget(rctVon, 1);
    top->addWidget(dateVon, 2);
    top->addWidget(dateBis, 2);
    top->addWidget(rctBis, 1);
    column->addLayout(top);

    auto *modes = new QGridLayout;
    const char *modeTexts[] = {"Tage zurück", "Monate zurück", "Jahre zurück", "T/M/J", "M/J", "J"};
    for (int i = 0; i < 6; ++i) {
        FModeCells[size_t(i)] = BlocksStyle::Cell(QString::fromUtf8(modeTexts[i]), this);
        modes->addWidget(FModeCells[size_t(i)], i / 3, i % 3);
        // The cell's index is cast straight to TDateMode, so the order of modeTexts must follow
        // the enum; RefreshFromState relies on the same order when it marks the chosen mode.
        connect(FModeCells[size_t(i)], &QPushButton::clicked, this,
                [this, i] { ChangeDateMode(TDateMode(i)); });
    }
    column->addLayout(modes);

    TabControl1 = new QStackedWidget(this);
    tabDay = new QWidget(TabControl1);
    auto *days = new QGridLayout(tabDay);
    for (int n = 1; n <= 30; ++n) {
        FDayCells[size_t(n - 1)] = BlocksStyle::Cell(QString::number(n), tabDay);
        // Six cells to a row: day 8 has index 7 and lands in row 1, column 1. The 30 days fill
        // five rows, and the 31st has its own cell in the bottom bar.
        days->addWidget(FDayCells[size_t(n - 1)], (n - 1) / 6, (n - 1) % 6);
        connect(FDayCells[size_t(n - 1)], &QPushButton::clicked, this, [this, n] {
            fState.NumberCell(n);
            RefreshFromState();
        });
    }
    tabMonthYear = new QWidget(TabControl1);
    auto *monthYear = new QGridLayout(tabMonthYear);
    for (int m = 1; m <= 12; ++m) {
        FMonthCells[size_t(m - 1)] = BlocksStyle::Cell(QString::number(m), tabMonthYear);
        monthYear->addWidget(FMonthCells[size_t(m - 1)], (m - 1) / 6, (m - 1) % 6);
        connect(FMonthCells[size_t(m - 1)], &QPushButton::clicked, this, [this, m] {
            fState.MonthCell(m);
            RefreshFromState();
        });
    }
    for (int i = 0; i < kMonthYearCells; ++i) {
        QPushButton *cell = BlocksStyle::Cell(QString(), tabMonthYear);
        FRectMonthYear[size_t(i)] = cell;
        // The twelve months take rows 0 and 1 of this grid, so the years start at row 2.
        monthYear->addWidget(cell, 2 + i / 6, i % 6);
        // Paging gives a cell another year, so the handler reads the tag at the time of the tap
        // instead of capturing a fixed year.
        connect(cell, &QPushButton::clicked, this, [this, cell] {
            fState.MonthYearYearCell(cell->property("tag").toInt());
            RefreshFromState();
        });
    }
    tabYear = new QWidget(TabControl1);
    auto *years = new QGridLayout(tabYear);
    for (int i = 0; i < kYearCells; ++i) {
        QPushButton *cell = BlocksStyle::Cell(QString(), tabYear);
        FRectYear[size_t(i)] = cell;
        years->addWidget(cell, i / 6, i % 6);
        connect(cell, &QPushButton::clicked, this, [this, cell] {
            fState.YearCell(cell->property("tag").toInt());
            RefreshFromState();
        });
    }
    for (QWidget *tab : {tabDay, tabMonthYear, tabYear}) {
        // The cast holds because each of the three tabs was given a QGridLayout above.
        static_cast<QGridLayout *>(tab->layout())->setSpacing(gap);
        tab->layout()->setContentsMargins(0, 0, 0, 0);
        TabControl1->addWidget(tab);
    }
    column->addWidget(TabControl1);

    auto *bottom = new QHBoxLayout;
    rctDay31 = BlocksStyle::Cell(QStringLiteral("31"), this);
    rctLast = BlocksStyle::Cell(QStringLiteral("<"), this);
    rctFirstLast = BlocksStyle::Cell(FirstLastText(TDateType::dtVon), this);
    rctNext = BlocksStyle::Cell(QStringLiteral(">"), this);
    rctManuel = BlocksStyle::Cell(QStringLiteral("Man"), this);
    editManuel = new QLineEdit(rctManuel);
    editManuel->hide();
    rctHeute = BlocksStyle::Cell(QStringLiteral("Heute"), this);
    rctOK = BlocksStyle::Cell(QStringLiteral("OK"), this);
    for (QPushButton *b : {rctDay31, rctLast, rctFirstLast, rctNext, rctManuel, rctHeute})
        bottom->addWidget(b, 1);
    bottom->addWidget(rctOK, 2);
    column->addLayout(bottom);
    column->addStretch(1);

    connect(rctVon, &QPushButton::clicked, this, [this] { ChangeDateType(TDateType::dtVon); });
    connect(rctBis, &QPushButton::clicked, this, [this] { ChangeDateType(TDateType::dtBis); });
    connect(rctDay31, &QPushButton::clicked, this, [this] {
        fState.NumberCell(31);
        RefreshFromState();
    });
    connect(rctLast, &QPushButton::clicked, this, [this] { ChangeYear(-1); });
    connect(rctNext, &QPushButton::clicked, this, [this] { ChangeYear(1); });
    connect(rctFirstLast, &QPushButton::clicked, this, [this] {
        fState.FirstOrLast();
        RefreshFromState();
    });
    connect(rctHeute, &QPushButton::clicked, this, [this] {
        fState.SetCurrentToToday();
        RefreshFromState();
    });
    // "Man" has no action of its own; Enter in its edit gives the caption back.
    connect(editManuel, &QLineEdit::returnPressed, this, [this] {
        editManuel->hide();
        rctManuel->setText(QStringLiteral("Man"));
    });
    connect(rctOK, &QPushButton::clicked, this, &TCustomPeriodSelectorFr::OKClick);
    connect(dateVon, &QDateEdit::dateChanged, this, &TCustomPeriodSelectorFr::DateEditChanged);
    connect(dateBis, &QDateEdit::dateChanged, this, &TCustomPeriodSelectorFr::DateEditChanged);

    const QDate today = PeriodRules::Today();
    fState.SetRange(today, today);
    // The year cells were created blank and without a tag, so they need their years before the
    // first tap; a missing tag would read as year 0.
    InitYearValueContainer();
    RefreshFromState();
}

void TCustomPeriodSelectorFr::Init(const QDate &AVon, const QDate &ABis)
{
    // Setting the edits emits dateChanged when a date differs, so a change handler that was set
    // before this call can run from here.
    fState.SetRange(AVon, ABis);
    RefreshFromState();
}

QDate TCustomPeriodSelectorFr::GetVon() const
{
    return dateVon->date();
}

QDateTime TCustomPeriodSelectorFr::GetBis() const
{
    // A to date of 31.12.2023 gives 01.01.2024 00:00, so callers compare with "less than" to
    // include the whole last day.
    return QDateTime(dateBis->date().addDays(1), QTime(0, 0));
}

void TCustomPeriodSelectorFr::ChangeDateType(TDateType ANewDateType)
{
    fState.SetType(ANewDateType);
    RefreshFromState();
}

void TCustomPeriodSelectorFr::ChangeDateMode(TDateMode mode)
{
    fState.SetMode(mode);
    RefreshFromState();
}

void TCustomPeriodSelectorFr::ChangeYear(int ADirection)
{
    // Paging picks no date. Just the captions and tags of the year cells are renewed, and the date
    // edits stay as they are.
    fState.PageYears(ADirection);
    RefreshYearValueContainer();
}

QDateEdit *TCustomPeriodSelectorFr::GetCurrentDateEdit() const
{
    return fState.Type() == TDateType::dtVon ? dateVon : dateBis;
}

void TCustomPeriodSelectorFr::InitYearValueContainer()
{
    RefreshYearValueContainer();
}

void TCustomPeriodSelectorFr::RefreshYearValueContainer()
{
    for (int i = 0; i < kYearCells; ++i) {
        // Caption and tag are set together, because the click handlers trust the tag to match the
        // year shown: with a first year of 2010, cell 7 shows and carries 2017.
        const int year = fState.FirstYearOfYearGrid() + i;
        FRectYear[size_t(i)]->setProperty("tag", year);
        FRectYear[size_t(i)]->setText(QString::number(year));
    }
    for (int i = 0; i < kMonthYearCells; ++i) {
        const int year = fState.FirstYearOfMonthYearGrid() + i;
        FRectMonthYear[size_t(i)]->setProperty("tag", year);
        FRectMonthYear[size_t(i)]->setText(QString::number(year));
    }
}

void TCustomPeriodSelectorFr::RefreshFromState()
{
    // Each setDate may call DateEditChanged at once. Without the flag, the call from dateVon would
    // store the new from date together with the old to date still in dateBis, and the new to date
    // in fState would be lost before the next line reads it.
    fShowing = true;
    dateVon->setDate(fState.Von());
    dateBis->setDate(fState.Bis());
    fShowing = false;
    const bool von = fState.Type() == TDateType::dtVon;
    rctFirstLast->setText(FirstLastText(fState.Type()));
    BlocksStyle::Paint(rctVon, von ? BlocksStyle::SteelBlue() : BlocksStyle::TileCleared());
    BlocksStyle::Paint(rctBis, von ? BlocksStyle::TileCleared() : BlocksStyle::SteelBlue());
    for (int i = 0; i < 6; ++i)
        BlocksStyle::Paint(FModeCells[size_t(i)], TDateMode(i) == fState.Mode()
                                                          ? BlocksStyle::ModeChosen()
                                                          : BlocksStyle::SteelBlue());
    // Whatever is neither the year nor the month-year grid falls back to the day grid.
    QWidget *tab = fState.Tab() == TCellTab::Year        ? tabYear
                   : fState.Tab() == TCellTab::MonthYear ? tabMonthYear
                                                         : tabDay;
    TabControl1->setCurrentWidget(tab);
    // The 31st and first/last belong to the day grid, the year paging to the others.
    const bool dayTab = tab == tabDay;
    rctDay31->setVisible(dayTab);
    rctFirstLast->setVisible(dayTab);
    rctLast->setVisible(!dayTab);
    rctNext->setVisible(!dayTab);
}

void TCustomPeriodSelectorFr::DateEditChanged()
{
    // A date entered in an edit is copied into fState here, so that OK and later cell taps work
    // with it. No refresh is needed for the edits, which already show it.
    if (!fShowing)
        fState.SetRange(dateVon->date(), dateBis->date());
    // This stands outside the fShowing test, so the handler also hears of dates changed by cell
    // taps or Init, once for each edit whose date changes.
    if (FOnPeriodChanged)
        FOnPeriodChanged();
}

void TCustomPeriodSelectorFr::OKClick()
{
    // CheckRange returns the text to show, or an empty string when the range can be used. On an
    // error the frame keeps its state, so the user can correct the dates and tap OK again.
    const QString error = fState.CheckRange();
    if (!error.isEmpty()) {
        Questions().ShowErrorMessage(error);
        return;
    }
    // The dates come from fState as plain days; the to date is the last day itself, unlike the
    // exclusive end that GetBis returns.
    if (FOnPeriodSelected)
        FOnPeriodSelected(fState.Von(), fState.Bis());
}
