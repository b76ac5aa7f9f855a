#pragma once

#include "app/appointments/TerminContCellFr.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;
class TTermincontainerDay;

// One day of an appointment container: the day's sum, the whole day and one cell per time slot.
// The sum cell adds up what every other cell books; once the day is nearly full its colour
// (yellow, red) takes over every cell, since a free slot on a full day is no free time.
class TTerminContainerFr : public QWidget
{
    Q_OBJECT

public:
    explicit TTerminContainerFr(QWidget *owner = nullptr);

    void Init(const TTermincontainerDay &aData);
    // The whole-day cell, then the slot cells in the server's order (the sum cell is not one).
    std::vector<TTerminContCellFr *> Cells() const;
    TTerminContCellFr *GetSelectedCell() const;
    // Marks the whole-day cell (slot null) or the cells of that slot, with the package's minutes.
    void SelectCell(const QVariant &AZeitRaumNr, float aDauer);
    // The minutes the document's other packages book on this day, by slot (-1: the whole day).
    QHash<int, float> &OtherPaketsUsed() { return fOtherPaketsUsed; }

    double Datum = 0;
    std::function<void(TTerminContainerFr *)> fTOnItemSelect;

    QLabel *txtCaption = nullptr;
    TTerminContCellFr *fMainCell = nullptr;
    TTerminContCellFr *fTagCell = nullptr;
    QWidget *RPlaceholder = nullptr;

private:
    void CellRefresh();
    void CellClick(TTerminContCellFr *cell);

    QHash<int, float> fOtherPaketsUsed;
    std::vector<TTerminContCellFr *> fSlotCells; // owned by RPlaceholder
    QVBoxLayout *fSlotLayout = nullptr;
    bool fRefreshing = false;
};
