/*
 * Builds and runs one day's column of capacity cells. Init() creates the slot cells and loads the
 * figures, reading the minutes of other packages, so OtherPaketsUsed() has to be filled before it.
 * Every recalculation of the whole-day cell or a slot cell calls CellRefresh(), which feeds the
 * total to the sum cell. A tap goes through CellClick(), which moves the mark and then tells the
 * owner.
 */
#include "app/appointments/TerminContainerFr.h"

#include "framework/DayNumber.h"
#include "shared/VerkaufDSShared.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Must equal the light green the cells use for a ratio below 90 %: CellRefresh() compares against
// it to tell whether the day still has room.
const QColor kRoomLeft = QColor::fromRgba(0xFF90EE90);

} // namespace

TTerminContainerFr::TTerminContainerFr(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("TerminContainerFr"));
    setFixedWidth(110);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(6);
    txtCaption = new QLabel(this);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    txtCaption->setAlignment(Qt::AlignCenter);
    QFont bold = txtCaption->font();
    bold.setBold(true);
    txtCaption->setFont(bold);
    box->addWidget(txtCaption);

    fMainCell = new TTerminContCellFr(TTerTypen::Sum, this);
    fMainCell->setObjectName(QStringLiteral("fMainCell"));
    fMainCell->setFixedHeight(56);
    box->addWidget(fMainCell);

    fTagCell = new TTerminContCellFr(TTerTypen::Tag, this);
    fTagCell->setObjectName(QStringLiteral("fTagCell"));
    fTagCell->SetCaption(QStringLiteral("ganz-tags"));
    fTagCell->setMinimumHeight(64);
    box->addWidget(fTagCell);

    // Equal stretch gives the slots equal heights, 10 points apart, also after a resize.
    RPlaceholder = new QWidget(this);
    RPlaceholder->setObjectName(QStringLiteral("RPlaceholder"));
    fSlotLayout = new QVBoxLayout(RPlaceholder);
    fSlotLayout->setContentsMargins(0, 0, 0, 0);
    fSlotLayout->setSpacing(10);
    box->addWidget(RPlaceholder, 1);

    // Set before Init(), whose first calculation already reports through this callback.
    fTagCell->fOnRecalculated = [this](TTerminContCellFr *) {
        CellRefresh();
    };
    fTagCell->fOnItemSelect = [this](TTerminContCellFr *c) {
        CellClick(c);
    };
}

void TTerminContainerFr::Init(const TTermincontainerDay &aData)
{
    Datum = aData.datum;
    txtCaption->setText(
            QLocale().dayName(DayNumber::ToDate(aData.datum).dayOfWeek(), QLocale::ShortFormat));
    // Used time starts at 0 because CellRefresh() supplies it. This has to precede the whole-day
    // cell's Init(), which triggers that refresh; the other way round the 0 would overwrite the
    // sum.
    fMainCell->Init(QVariant(), aData.totaltime, 0, aData.datum, aData.datum, 0, false);
    fTagCell->Init(QVariant(), aData.totaltime, aData.usedtime, aData.datum, aData.datum,
                   fOtherPaketsUsed.value(-1, 0), true);
    if (!aData.zeitraum)
        return;
    for (const auto &slot : aData.zeitraum->Values) {
        auto *cell = new TTerminContCellFr(TTerTypen::ZeitRaum, RPlaceholder);
        cell->setObjectName(QStringLiteral("ZeitRaum%1").arg(slot->tczeitraumnr));
        cell->SetCaption(slot->name);
        cell->setMinimumHeight(64);
        cell->fOnRecalculated = [this](TTerminContCellFr *) {
            CellRefresh();
        };
        cell->fOnItemSelect = [this](TTerminContCellFr *c) {
            CellClick(c);
        };
        // Added to the list before its Init(): that call ends in CellRefresh(), which would
        // otherwise leave this slot out of the sum.
        fSlotCells.push_back(cell);
        fSlotLayout->addWidget(cell, 1);
        cell->Init(slot->tczeitraumnr, slot->totaltime, slot->usedtime, slot->von, slot->bis,
                   fOtherPaketsUsed.value(slot->tczeitraumnr, 0), true);
    }
}

std::vector<TTerminContCellFr *> TTerminContainerFr::Cells() const
{
    std::vector<TTerminContCellFr *> cells{fTagCell};
    cells.insert(cells.end(), fSlotCells.begin(), fSlotCells.end());
    return cells;
}

TTerminContCellFr *TTerminContainerFr::GetSelectedCell() const
{
    for (TTerminContCellFr *c : Cells())
        if (c->IsSelected())
            return c;
    return nullptr;
}

// Only adds a mark; unlike CellClick() it does not clear one set earlier. A slot number without a
// cell changes nothing.
void TTerminContainerFr::SelectCell(const QVariant &AZeitRaumNr, float aDauer)
{
    if (AZeitRaumNr.isNull()) {
        fTagCell->SetSelected(true);
        fTagCell->SetZeitDauer(aDauer);
        return;
    }
    for (TTerminContCellFr *c : fSlotCells)
        if (c->ZeitRaumNR() == AZeitRaumNr) {
            c->SetSelected(true);
            c->SetZeitDauer(aDauer);
        }
}

void TTerminContainerFr::CellRefresh()
{
    // Painting the cells in the day's colour recalculates nothing, but the sum cell's own
    // recalculation must not come back here while the cells are being added up.
    if (fRefreshing)
        return;
    fRefreshing = true;
    // For example, 0.25 days on the whole-day cell and 0.125 on a slot give 0.375; with a day
    // total of 0.4 that is 93.75 %, so the sum cell turns yellow and so do the others.
    double sum = 0;
    const auto cells = Cells();
    for (TTerminContCellFr *c : cells)
        sum += c->TotalUsed();
    fMainCell->UpdateWith(sum);
    if (fMainCell->CurrentColor() != kRoomLeft)
        for (TTerminContCellFr *c : cells)
            c->SetColor(fMainCell->CurrentColor());
    fRefreshing = false;
}

void TTerminContainerFr::CellClick(TTerminContCellFr *cell)
{
    for (TTerminContCellFr *c : Cells()) {
        if (c == cell)
            continue;
        // The minutes go along with the mark, or the package would be counted in two cells.
        c->SetSelected(false);
        c->SetZeitDauer(0);
    }
    cell->SetSelected(true);
    // Called last, so a handler asking GetSelectedCell() finds the tapped cell. Its minutes are
    // not set here; that is left to the handler.
    if (fTOnItemSelect)
        fTOnItemSelect(this);
}
