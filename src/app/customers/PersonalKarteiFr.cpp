/*
 * Narrows two base views, a position list and a totals grid, to one staff number: each hides
 * chkMeine and stores the number before running its base's Init.
 */
#include "app/customers/PersonalKarteiFr.h"

#include "gui/blocks/kartei/KarteiRules.h"
#include "gui/components/Grids.h"

#include <QCheckBox>
#include <QHeaderView>

TPersonalKarteiFr::TPersonalKarteiFr(QWidget *owner)
    : TKarteiPositionFr(owner)
{
    chkMeine->hide();
}

void TPersonalKarteiFr::Init(int avnr)
{
    // Set before the base Init, so anything there that reads FVNR sees the new number.
    FVNR = avnr;
    TKarteiPositionFr::Init();
}

TPersonalKarteiSumFr::TPersonalKarteiSumFr(QWidget *owner)
    : TKarteiSummenFr(owner)
{
    chkMeine->hide();
    // Connected after the base's sort, so the rows shown follow the tapped column as well: the
    // first tap ascending, the next one on the same column descending.
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // The signal carries a logical index, which differs from the on-screen position once
        // columns are moved, so it is converted before RealColumn.
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const auto &columns = KarteiRules::SummenColumns();
        if (col < 0 || col >= int(columns.size()))
            return;
        const QString field = QLatin1String(columns[size_t(col)].id);
        if (!VirtualTable1.Active() || !VirtualTable1.FindField(field))
            return;
        const QString ascending = field + QStringLiteral(" asc");
        // Only an exact "field asc" match flips to descending; a third tap, or another column,
        // gives ascending.
        VirtualTable1.SetIndexFieldNames(VirtualTable1.IndexFieldNames() == ascending
                                                 ? field + QStringLiteral(" desc")
                                                 : ascending);
        gridData->SetRealRowCount();
    });
}

void TPersonalKarteiSumFr::Init(int avnr)
{
    FVNR = avnr;
    TKarteiSummenFr::Init();
}
