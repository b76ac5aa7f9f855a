#pragma once

#include "doors/workshop/WorkshopDoor.h"
#include "gui/components/Grids.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <functional>

// A customer's repair orders in a grid, newest first. The customer record embeds it and a tapped
// order opens the order card; the intake takes it as a picker (OnSelected set), which gets the
// table positioned on the tapped order and closes the list itself.
class TKundWerkstattFr : public TVelkoraFr, public IKundWerkstattFrame, public IFrameDetail
{
    Q_OBJECT

public:
    using TOnSelected = std::function<void(MemTable &orders)>;

    explicit TKundWerkstattFr(QWidget *owner = nullptr);

    Q_INVOKABLE void Init(int AKundNr) override;
    bool FrameIsLoaded() override { return fLoaded; }

    // Displayed rows count from 1; the header row 0 does nothing.
    void RowTapped(int row);

    TOnSelected OnSelected;
    TZOQFGrid *gridData;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void LoadData();
    void Filled(int load, MemTable &orders);

    int FKundNr = 0;
    // Counts the loads: only the answer of the latest one fills the grid.
    int fLoad = 0;
    bool fLoaded = false;
};
