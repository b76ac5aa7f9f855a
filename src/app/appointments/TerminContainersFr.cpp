/*
 * Shows one day of an appointment container as a strip of slots below a date field with arrow
 * buttons. Init stores the container, the wanted day and the slot, then Load asks the server and
 * puts one TTerminContainerFr per returned day into the strip. Once fInitialized is set, a changed
 * date runs through DateEdit1's signal back into Load. Init, Reset and Load share fgeneration, a
 * counter that lets an answer recognise that it has been superseded. The selection getters read
 * the day widgets and keep nothing of their own.
 */
#include "app/appointments/TerminContainersFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/appointments/TerminContainerFr.h"
#include "framework/DayNumber.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TTerminContainersFr::TTerminContainersFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TerminContainersFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    RLeft = new QPushButton(QStringLiteral("<"), this);
    RLeft->setObjectName(QStringLiteral("RLeft"));
    RLeft->setToolTip(QStringLiteral("Vorheriger Tag"));
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    RRight = new QPushButton(QStringLiteral(">"), this);
    RRight->setObjectName(QStringLiteral("RRight"));
    RRight->setToolTip(QStringLiteral("Nächster Tag"));
    const int touch = Style::Metrics().touchTarget;
    for (QWidget *w : std::initializer_list<QWidget *>{RLeft, DateEdit1, RRight})
        w->setMinimumHeight(touch);
    RLeft->setFixedWidth(touch);
    RRight->setFixedWidth(touch);
    row->addWidget(RLeft);
    row->addWidget(DateEdit1, 1);
    row->addWidget(RRight);
    box->addLayout(row);

    HorzScrollBox1 = new QScrollArea(this);
    HorzScrollBox1->setObjectName(QStringLiteral("HorzScrollBox1"));
    HorzScrollBox1->setWidgetResizable(true);
    HorzScrollBox1->setFrameShape(QFrame::NoFrame);
    HorzScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fDays = new QWidget;
    fDaysLayout = new QHBoxLayout(fDays);
    fDaysLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch must stay the last item: Load inserts each day at count() - 1, directly before
    // it, which keeps the days packed to the left.
    fDaysLayout->addStretch(1);
    HorzScrollBox1->setWidget(fDays);
    HorzScrollBox1->setMinimumHeight(300);
    box->addWidget(HorzScrollBox1, 1);

    connect(RLeft, &QPushButton::clicked, this, [this] { MoveDays(-1); });
    connect(RRight, &QPushButton::clicked, this, [this] { MoveDays(1); });
    // A date set by Init itself loads once, from Init; the user's changes load at once.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] {
        if (fInitialized)
            Load();
    });
}

// The vector has to be emptied together with the widgets, or ActiveContainer and SelectedCell
// would follow dangling pointers. Deleting a widget also takes it out of fDaysLayout.
void TTerminContainersFr::Clear()
{
    for (TTerminContainerFr *c : fContainers)
        delete c;
    fContainers.clear();
}

void TTerminContainersFr::Reset()
{
    // Raising the counter without starting a call makes a running one stale: its answer finds
    // another number and leaves the emptied strip alone.
    ++fgeneration;
    ftcnr = QVariant();
    Clear();
}

void TTerminContainersFr::Init(const QVariant &aTCnr, const QVariant &aSelectedDatum, float aDauer,
                               const QVariant &aZeitRaum)
{
    Clear();
    // Stays false until Load has an answer or an error, so with a null container the arrows move
    // the date without any request.
    fInitialized = false;
    fDauer = aDauer;
    // Callers hand over what their positions hold: null in any form, a number or a date-time.
    fSelectedDatum = VariantConvert::IsNull(aSelectedDatum)
                             ? QVariant()
                             : QVariant(VariantConvert::ToDouble(aSelectedDatum));
    fZeitRaum = VariantConvert::IsNull(aZeitRaum) ? QVariant()
                                                  : QVariant(VariantConvert::ToInt(aZeitRaum));
    // Either value may carry a time of day. The date field keeps only the calendar day, and Load
    // takes its day from that field.
    const double day = fSelectedDatum.isNull() ? DayNumber::Now() + 1 : fSelectedDatum.toDouble();
    {
        const QSignalBlocker block(DateEdit1);
        DateEdit1->setDate(DayNumber::ToDate(day));
    }
    ftcnr = VariantConvert::IsNull(aTCnr) ? QVariant() : QVariant(VariantConvert::ToInt(aTCnr));
    if (ftcnr.isNull()) {
        // Nothing to load; an answer still under way for an earlier container is not wanted.
        ++fgeneration;
        return;
    }
    Load();
}

// Only sets the date. The load follows from dateChanged, so the arrows and the calendar popup
// share one path.
void TTerminContainersFr::MoveDays(int days)
{
    DateEdit1->setDate(DateEdit1->date().addDays(days));
}

double TTerminContainersFr::SelectedDate() const
{
    return DayNumber::FromDate(DateEdit1->date());
}

void TTerminContainersFr::Load()
{
    const int generation = ++fgeneration;
    Clear();
    if (ftcnr.isNull())
        return;
    // The request gets copies of the container number and the day, so it reads neither members nor
    // widgets while it runs.
    const int tcnr = ftcnr.toInt();
    const double von = SelectedDate();
    Call<TTermincontainerPlanung>(
            [tcnr, von](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->TermincontainerPlanung(von, 1,
                                                                                          tcnr);
            },
            [this, generation, von](TTermincontainerPlanung *plan) {
                // A newer load (another day, container or package) has started since: its
                // answer fills the strip, this one would put a second copy of a day in.
                if (generation != fgeneration || !plan)
                    return;
                Clear();
                for (const auto &day : plan->Values) {
                    auto *c = new TTerminContainerFr(fDays);
                    // The other packages' minutes go into the widget's own hash before Init hands
                    // it the day, so they are already there when it sets itself up.
                    if (fOtherPaketsSource)
                        fOtherPaketsSource(von, c->OtherPaketsUsed());
                    // Looks up fTOnItemSelect when the item is picked, not now, so the owner may
                    // set or replace the handler after the day was loaded.
                    c->fTOnItemSelect = [this](TTerminContainerFr *sender) {
                        if (fTOnItemSelect)
                            fTOnItemSelect(sender);
                    };
                    c->Init(*day);
                    fDaysLayout->insertWidget(fDaysLayout->count() - 1, c);
                    fContainers.push_back(c);
                    // Compared as calendar days, so a stored 45000.25 matches a day that begins at
                    // 45000.0. The preset mark comes back each time the user returns to that day.
                    if (!fSelectedDatum.isNull()
                        && DayNumber::ToDate(fSelectedDatum.toDouble())
                                   == DayNumber::ToDate(c->Datum))
                        c->SelectCell(fZeitRaum, fDauer);
                }
                fInitialized = true;
            },
            [this, generation](const Exception &e) {
                // The strip stays empty; the next date the user picks loads again.
                if (generation == fgeneration)
                    fInitialized = true;
                ExceptionHandling(e);
            },
            QStringLiteral("termconts"));
}

// After a date change this is null until the new day's answer has arrived.
TTerminContainerFr *TTerminContainersFr::ActiveContainer() const
{
    const QDate day = DateEdit1->date();
    for (TTerminContainerFr *c : fContainers)
        if (DayNumber::ToDate(c->Datum) == day)
            return c;
    return nullptr;
}

TTerminContCellFr *TTerminContainersFr::SelectedCell() const
{
    for (TTerminContainerFr *c : fContainers)
        if (TTerminContCellFr *cell = c->GetSelectedCell())
            return cell;
    return nullptr;
}

// Unlike SelectedCell, which takes the first mark in the strip, this looks only at the day shown
// in the date field.
QVariant TTerminContainersFr::GetSelectedZeitRaum() const
{
    TTerminContainerFr *active = ActiveContainer();
    if (!active)
        return {};
    TTerminContCellFr *cell = active->GetSelectedCell();
    return cell ? cell->ZeitRaumNR() : QVariant();
}
