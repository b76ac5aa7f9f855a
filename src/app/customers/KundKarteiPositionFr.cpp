/*
 * Runs the shared positions search for one customer, storing the number before the search starts.
 */
#include "app/customers/KundKarteiPositionFr.h"

#include <QCheckBox>

TKundKarteiPositionFr::TKundKarteiPositionFr(QWidget *owner)
    : TKarteiPositionFr(owner)
{
    chkMeine->hide();
    SetIsMapRequired(false);
}

void TKundKarteiPositionFr::Init(int kundnr)
{
    FKundNr = kundnr;
    TKarteiPositionFr::Init();
}
