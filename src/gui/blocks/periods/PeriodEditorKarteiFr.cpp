/*
 * Lets the user edit one end of a period at a time, with fState holding both ends and which one is
 * active. The buttons and the date edit change fState and then call Refresh, which redraws the
 * captions, the year and the mark on the active end. Init must supply the period before the free
 * date edit appears. "Zurück" is the way out: it checks the period, reports it and then closes the
 * screen.
 */
#include "gui/blocks/periods/PeriodEditorKarteiFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>

TPeriodEditorKarteiFr::TPeriodEditorKarteiFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(Style::Metrics().spacing);
    RCVon = BlocksStyle::Cell(QStringLiteral("Von"), this);
    RCBis = BlocksStyle::Cell(QStringLiteral("Bis"), this);
    RCHeute = BlocksStyle::Cell(QStringLiteral("Heute"), this);
    RCPrevYear = BlocksStyle::Cell(QStringLiteral("<<"), this);
    RCYear = BlocksStyle::Cell(QString(), this);
    RCNextYear = BlocksStyle::Cell(QStringLiteral(">>"), this);
    grid->addWidget(RCVon, 0, 0);
    grid->addWidget(RCBis, 0, 1);
    grid->addWidget(RCHeute, 0, 2);
    grid->addWidget(RCPrevYear, 1, 0);
    grid->addWidget(RCYear, 1, 1);
    grid->addWidget(RCNextYear, 1, 2);
    for (int m = 0; m < 12; ++m) {
        RCMonth[size_t(m)] = BlocksStyle::Cell(QString::number(m + 1), this);
        // Months fill rows 2 to 5, three to a row: August has m 7 and goes to row 4, column 1.
        grid->addWidget(RCMonth[size_t(m)], 2 + m / 3, m % 3);
        connect(RCMonth[size_t(m)], &QPushButton::clicked, this, [this, m] {
            // m counts from 0, while ChooseMonth is given 1 for January.
            fState.ChooseMonth(m + 1);
            Refresh();
        });
    }
    // "Manuell" holds the free date edit; the cell is the edit's frame.
    RCManuell = BlocksStyle::Cell(QString(), this);
    auto *manual = new QGridLayout(RCManuell);
    DateEdit1 = BlocksStyle::DateEdit(RCManuell);
    // The edit stays hidden until Init has supplied a period to show in it.
    DateEdit1->hide();
    manual->addWidget(DateEdit1, 0, 0, Qt::AlignCenter);
    RCBack = BlocksStyle::Cell(QStringLiteral("Zurück"), this);
    grid->addWidget(RCManuell, 6, 0, 1, 2);
    grid->addWidget(RCBack, 6, 2);
    grid->setRowStretch(7, 1);

    connect(RCVon, &QPushButton::clicked, this, [this] { Activate(TDateType::von); });
    connect(RCBis, &QPushButton::clicked, this, [this] { Activate(TDateType::bis); });
    connect(RCHeute, &QPushButton::clicked, this, [this] {
        fState.SetActiveToToday();
        Refresh();
    });
    connect(RCPrevYear, &QPushButton::clicked, this, [this] {
        fState.MoveYear(-1);
        Refresh();
    });
    connect(RCNextYear, &QPushButton::clicked, this, [this] {
        fState.MoveYear(1);
        Refresh();
    });
    // The edit delivers a day without a time. The Refresh that follows writes to this same edit,
    // and its signal blocker keeps that from coming back here as another pick.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this](QDate day) {
        fState.SetActiveDate(day);
        Refresh();
    });
    connect(RCBack, &QPushButton::clicked, this, &TPeriodEditorKarteiFr::BackClick);
}

void TPeriodEditorKarteiFr::Init(const QDateTime &datefrom, const QDateTime &dateto)
{
    fState.Init(datefrom, dateto);
    DateEdit1->show();
    Refresh();
}

void TPeriodEditorKarteiFr::Activate(TDateType type)
{
    // From here on the month cells, "Heute", the year paging and the date edit apply to this end.
    // Refresh then puts its date into the edit.
    fState.Activate(type);
    Refresh();
}

void TPeriodEditorKarteiFr::Refresh()
{
    {
        // Showing the active date is no pick: it would drop the time of a month's last moment.
        const QSignalBlocker quiet(DateEdit1);
        DateEdit1->setDate(fState.ActiveDate().date());
    }
    const QString format = QStringLiteral("dd.MM.yyyy");
    RCVon->setText(QStringLiteral("Von\n") + fState.DateFrom().date().toString(format));
    RCBis->setText(QStringLiteral("Bis\n") + fState.DateTo().date().toString(format));
    RCYear->setText(QString::number(fState.Year()));
    // The active date's cell is marked.
    const bool von = fState.Active() == TDateType::von;
    BlocksStyle::Paint(RCVon, von ? BlocksStyle::TileChosen() : QColor());
    BlocksStyle::Paint(RCBis, von ? QColor() : BlocksStyle::TileChosen());
}

void TPeriodEditorKarteiFr::BackClick()
{
    // A period that fails the check leaves the screen open with its dates unchanged, and nothing
    // is reported.
    if (!fState.PeriodValid()) {
        Questions().ShowMessage(QString::fromUtf8(PeriodEditorKartei::kInvalidPeriodMessage),
                                QStringLiteral("Info"));
        return;
    }
    // The handler runs before the screen is closed, while this frame and its state surely still
    // exist. CloseFree stays the last statement, so that no member is used after it.
    if (fOnSelected)
        fOnSelected(fState.DateFrom(), fState.DateTo());
    Host().CloseFree();
}
