#pragma once

#include "gui/blocks/kartei/KarteiPositionFr.h"
#include "gui/blocks/kartei/KarteiSummenFr.h"

// The sales-history positions of one staff member, opened from the staff record. Its "Meine"
// switch is hidden: every search is restricted to that staff member.
class TPersonalKarteiFr : public TKarteiPositionFr
{
    Q_OBJECT

public:
    explicit TPersonalKarteiFr(QWidget *owner = nullptr);
    using TKarteiPositionFr::Init;
    // Sets the staff filter, then starts the first search.
    void Init(int avnr);
};

// The sales-history sums of one staff member, opened from the staff record. A column caption
// sorts on the server as in the base and also orders the rows shown by that column.
class TPersonalKarteiSumFr : public TKarteiSummenFr
{
    Q_OBJECT

public:
    explicit TPersonalKarteiSumFr(QWidget *owner = nullptr);
    using TKarteiSummenFr::Init;
    void Init(int avnr);
};
