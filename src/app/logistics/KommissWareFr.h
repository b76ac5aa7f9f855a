#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <functional>
#include <vector>

class TZOQFGrid;

// The goods still to pick for the picking screen's group and staff; a tap on a line starts
// picking at that line's storage transfer. Opened by the picking screen, which closes it.
// GUI thread only.
class TKommissWareFr : public TVelkoraFr
{
    Q_OBJECT

public:
    // The chosen line's storage transfer.
    using TOnSelected = std::function<void(int nr)>;

    explicit TKommissWareFr(QWidget *owner = nullptr);
    ~TKommissWareFr() override;

    // Stores the three values and loads the list.
    void Init(int agroupid, int agrouplev, const std::vector<qint32> &aterminpersonals);
    void SetOnSelected(TOnSelected handler) { fOnSelected = std::move(handler); }
    QString FrameCaption() override;

    // A tap on displayed row n (row 0 is the header row).
    void RowTapped(int row);

    TZOQFGrid *gridData;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    int groupid = -1;
    int grouplev = -1;
    std::vector<qint32> terminpersonals;
    TOnSelected fOnSelected;
};
