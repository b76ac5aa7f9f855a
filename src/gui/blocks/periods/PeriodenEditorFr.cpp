/*
 * Lets the user pick a from and to date through buttons, two combos, two date edits and a popup
 * calendar, and hands the result to a callback. The widgets hold no period themselves: a choice
 * goes into fState, and the editor then shows what fState answers. Button and calendar choices
 * pass through Change, while the combos and date edits write to fState in their own handlers.
 * Because showing a value fires the same signals as a user's input, fShowing marks the program's
 * own writes so that the handlers skip them.
 */
#include "gui/blocks/periods/PeriodenEditorFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/periods/MonthCalendarFr.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

using PeriodenEditor::TCompareMode;

namespace {
// Each number serves as the label and as the item data of a comboTage entry, and the item data is
// what reaches ChooseDaysBack.
constexpr int kDaysBack[] = {7, 30, 60, 90, 360};

QComboBox *Combo(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setMinimumHeight(Style::Metrics().touchTarget);
    return c;
}

} // namespace

// Lays out the cells row by row, connects them, and shows the state last. comboTage and comboDW
// are filled before their signals are connected, so the first entry that Qt selects on filling is
// not taken for a choice.
TPeriodenEditorFr::TPeriodenEditorFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(Style::Metrics().spacing);
    // Twelve columns, so that rows of 3, 4, 5 and 6 cells share them evenly.
    auto place = [grid](QWidget *w, int row, int col, int span) {
        grid->addWidget(w, row, col, 1, span);
    };
    btnLastDay = BlocksStyle::Cell(QStringLiteral("<<"), this);
    lblDay = BlocksStyle::Cell(QString(), this);
    btnNextDay = BlocksStyle::Cell(QStringLiteral(">>"), this);
    rectToday = BlocksStyle::Cell(QStringLiteral("Heute"), this);
    rectMonthCalendar = BlocksStyle::Cell(QStringLiteral("Kal."), this);
    place(btnLastDay, 0, 0, 2);
    place(lblDay, 0, 2, 4);
    place(btnNextDay, 0, 6, 2);
    place(rectToday, 0, 8, 2);
    place(rectMonthCalendar, 0, 10, 2);

    btnLastYear = BlocksStyle::Cell(QStringLiteral("<<"), this);
    lblYear = BlocksStyle::Cell(QString(), this);
    btnNextYear = BlocksStyle::Cell(QStringLiteral(">>"), this);
    rectWeek = new QLabel(QStringLiteral("KW"), this);
    rectWeek->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboWeek = Combo(this);
    place(btnLastYear, 1, 0, 2);
    place(lblYear, 1, 2, 4);
    place(btnNextYear, 1, 6, 2);
    place(rectWeek, 1, 8, 1);
    place(comboWeek, 1, 9, 3);

    btnHalf1 = BlocksStyle::Cell(QStringLiteral("Hj 1"), this);
    btnHalf2 = BlocksStyle::Cell(QStringLiteral("Hj 2"), this);
    rectTage = new QLabel(QStringLiteral("Tage zurück"), this);
    rectTage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboTage = Combo(this);
    for (int days : kDaysBack)
        comboTage->addItem(QStringLiteral("%1 Tage").arg(days), days);
    place(btnHalf1, 2, 0, 3);
    place(btnHalf2, 2, 3, 3);
    place(rectTage, 2, 6, 3);
    place(comboTage, 2, 9, 3);

    // Cells of three columns put the quarters at columns 0, 3, 6 and 9. The handler captures q by
    // value, as the loop variable is gone when the click comes.
    for (int q = 0; q < 4; ++q) {
        btnQuat[size_t(q)] = BlocksStyle::Cell(QStringLiteral("Qu %1").arg(q + 1), this);
        place(btnQuat[size_t(q)], 3, q * 3, 3);
        connect(btnQuat[size_t(q)], &QPushButton::clicked, this,
                [this, q] { Change([q](auto &s) { s.ChooseQuarter(q + 1); }); });
    }
    const char *months[]
            = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    for (int m = 0; m < 12; ++m) {
        // The names are narrow literals, so the umlaut in "Mär" has to be read as UTF-8.
        btnMonth[size_t(m)] = BlocksStyle::Cell(QString::fromUtf8(months[m]), this);
        // Two rows of six months: August is m = 7 and lands in row 4 + 7 / 6 = 5 at column (7 % 6)
        // * 2 = 2.
        place(btnMonth[size_t(m)], 4 + m / 6, (m % 6) * 2, 2);
        connect(btnMonth[size_t(m)], &QPushButton::clicked, this,
                [this, m] { Change([m](auto &s) { s.ChooseMonth(m + 1); }); });
    }

    auto *von = new QLabel(QStringLiteral("Von"), this);
    dateVon = BlocksStyle::DateEdit(this);
    auto *bis = new QLabel(QStringLiteral("Bis"), this);
    dateBis = BlocksStyle::DateEdit(this);
    rectCurrentDayOfMonth = BlocksStyle::Cell(QStringLiteral("Tag"), this);
    rectTodayBis = BlocksStyle::Cell(QStringLiteral("Heute"), this);
    place(von, 6, 0, 1);
    place(dateVon, 6, 1, 3);
    place(bis, 6, 4, 1);
    place(dateBis, 6, 5, 3);
    place(rectCurrentDayOfMonth, 6, 8, 2);
    place(rectTodayBis, 6, 10, 2);

    auto *vergl = new QLabel(QStringLiteral("Vergl.-Periode"), this);
    comboDW = Combo(this);
    comboDW->addItems({QStringLiteral("D"), QStringLiteral("W")});
    // The button beside the comparison mode has no action of its own.
    btnDW = BlocksStyle::Cell(QStringLiteral("D/W"), this);
    btnDW->setEnabled(false);
    btnOK = BlocksStyle::Cell(QStringLiteral("OK"), this);
    BlocksStyle::Paint(btnOK, Style::Palette().primary);
    place(vergl, 7, 0, 3);
    place(comboDW, 7, 3, 3);
    place(btnDW, 7, 6, 2);
    place(btnOK, 7, 8, 4);
    // Row 8 holds no cell and takes the spare height, which keeps the rows above together.
    grid->setRowStretch(8, 1);

    connect(btnLastDay, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.MoveDay(-1); }); });
    connect(btnNextDay, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.MoveDay(1); }); });
    connect(lblDay, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.PeriodIsCurrentDay(); }); });
    connect(rectToday, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.CurrentIsToday(); }); });
    connect(rectMonthCalendar, &QPushButton::clicked, this, &TPeriodenEditorFr::OpenCalendar);
    connect(btnLastYear, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.MoveYear(-1); }); });
    connect(btnNextYear, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.MoveYear(1); }); });
    connect(lblYear, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.PeriodIsCurrentYear(); }); });
    connect(btnHalf1, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.ChooseHalfYear(1); }); });
    connect(btnHalf2, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.ChooseHalfYear(2); }); });
    connect(rectCurrentDayOfMonth, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.BisToCurrentDayOfMonth(); }); });
    connect(rectTodayBis, &QPushButton::clicked, this,
            [this] { Change([](auto &s) { s.BisToToday(); }); });
    // A week choice keeps itself shown and clears the days-back choice, and the other way round.
    connect(comboWeek, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that the combo was cleared, which is no choice.
        if (fShowing || index < 0)
            return;
        // The list starts with week 1 at index 0, so index 11 is week 12.
        fState.ChooseWeek(index + 1);
        fShowing = true;
        comboTage->setCurrentIndex(-1);
        // Released before ShowPeriod, which sets and clears the same flag.
        fShowing = false;
        ShowPeriod();
    });
    connect(comboTage, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (fShowing || index < 0)
            return;
        // The days come from the item data, not from the position: index 1 gives 30.
        fState.ChooseDaysBack(comboTage->itemData(index).toInt());
        fShowing = true;
        comboWeek->setCurrentIndex(-1);
        fShowing = false;
        ShowPeriod();
    });
    connect(comboDW, &QComboBox::currentIndexChanged, this, [this](int index) {
        fState.SetCompareMode(index == 1 ? TCompareMode::Weekday : TCompareMode::Date);
    });
    connect(dateVon, &QDateEdit::dateChanged, this, [this](QDate day) {
        // Without this check the dates written by ShowPeriod would come back as if the user had
        // entered them.
        if (!fShowing)
            fState.SetVon(day);
    });
    connect(dateBis, &QDateEdit::dateChanged, this, [this](QDate day) {
        if (!fShowing)
            fState.SetBis(day);
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!FOnPeriodSelected)
            return;
        // Both periods are read at the click, so edited dates and the comparison mode are
        // included.
        const auto period = fState.Period();
        const auto vj = fState.VJPeriod();
        FOnPeriodSelected(period.CurrentVon, period.CurrentBis, fState.Current(), vj.CurrentVon,
                          vj.CurrentBis);
    });

    {
        // The handler is already connected here, and Qt selects index 0 when the first item is
        // added to an empty combo. Unblocked, that would choose week 1.
        const QSignalBlocker quiet(comboWeek);
        for (int w = 1; w <= 52; ++w)
            comboWeek->addItem(QString::number(w));
    }
    // Also clears the entries that Qt selected while the combos were filled, so both start blank.
    RefreshLabels();
    ShowPeriod();
}

void TPeriodenEditorFr::Init(const QDate &AVon, const QDate &ABis, const QDate &ACurrent)
{
    fState.Init(AVon, ABis, ACurrent);
    RefreshLabels();
    ShowPeriod();
}

// Takes any callable that accepts the state. The definition can stay in this file because the
// member is private and is used only here.
template<class Fn>
void TPeriodenEditorFr::Change(Fn fn)
{
    // Kept as a copy from before fn runs, to tell whether the current date moved. The day and year
    // labels depend on that date alone, so they are rewritten only then. Either branch clears the
    // combos, since a button choice replaces a week or days-back choice.
    const QDate current = fState.Current();
    fn(fState);
    if (fState.Current() != current)
        RefreshLabels();
    else
        ResetCombos();
    ShowPeriod();
}

// Leaves both combos without an entry. Qt reports only a changed index, so this also lets the user
// choose the same week again after a button has set another period.
void TPeriodenEditorFr::ResetCombos()
{
    fShowing = true;
    comboWeek->setCurrentIndex(-1);
    comboTage->setCurrentIndex(-1);
    fShowing = false;
}

void TPeriodenEditorFr::RefreshLabels()
{
    ResetCombos();
    lblDay->setText(fState.Current().toString(QStringLiteral("dd.MM.yyyy")));
    lblYear->setText(QString::number(fState.Current().year()));
}

// Copies the period from fState into the date edits. fShowing is a plain flag without a count, so
// a caller that still holds it would lose it when this returns.
void TPeriodenEditorFr::ShowPeriod()
{
    fShowing = true;
    dateVon->setDate(fState.Period().CurrentVon);
    dateBis->setDate(fState.Period().CurrentBis);
    fShowing = false;
}

void TPeriodenEditorFr::OpenCalendar()
{
    TZOQPopupF *popup = TZOQPopupF::ShowPopup<TMonthCalendarFr>({.size = TZOQPopupSize::Small});
    // A day closes the calendar; there is nothing to save.
    popup->SetSaveEnabled(false);
    auto *calendar = popup->InnerFrame<TMonthCalendarFr>();
    // The calendar opens on the month of the current date, and only a day number comes back from
    // it.
    calendar->Init(fState.Current().year(), fState.Current().month());
    // A QPointer turns null when its object is deleted, so the callback skips a popup or an editor
    // that no longer exists.
    calendar->SetOnDaySelected([self = QPointer<TPeriodenEditorFr>(this),
                                popup = QPointer<TZOQPopupF>(popup)](int day) {
        if (popup)
            popup->Close();
        if (self)
            self->Change([day](auto &s) { s.ChooseCalendarDay(day); });
    });
}
