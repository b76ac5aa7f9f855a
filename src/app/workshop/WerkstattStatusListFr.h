#pragma once

#include "gui/components/Grids.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

// Every status a repair order passed through, read-only: when, by whom, where, with which texts,
// how long it stayed and may stay, and whether the customer was told by SMS (a green dot). The
// status texts may carry a little formatting, which our own cell painter shows.
class TWerkstattStatusListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TWerkstattStatusListFr(QWidget *owner = nullptr);

    Q_INVOKABLE void Init(int ARepNr);
    QString FrameCaption() override;

    // Whether the "SMS" cell of displayed row (data rows from 1) shows the green dot.
    bool ShowsSmsDot(int row) const;

    TZOQFGrid *gridData;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void Filled(MemTable &data);
    void DrawCell(QPainter *painter, const QRectF &rect, int col, int row);
};
