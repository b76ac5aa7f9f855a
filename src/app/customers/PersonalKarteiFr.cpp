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
    FVNR = avnr;
    TKarteiPositionFr::Init();
}

TPersonalKarteiSumFr::TPersonalKarteiSumFr(QWidget *owner)
    : TKarteiSummenFr(owner)
{
    chkMeine->hide();
    // Connected after the base's sort, which reloads: the rows that arrive are then ordered by
    // the tapped column as well, the first tap ascending, the next one on the same column
    // descending.
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const auto &columns = KarteiRules::SummenColumns();
        if (col < 0 || col >= int(columns.size()))
            return;
        const QString ascending = QLatin1String(columns[size_t(col)].id) + QStringLiteral(" asc");
        fLocalOrder = fLocalOrder == ascending
                              ? QLatin1String(columns[size_t(col)].id) + QStringLiteral(" desc")
                              : ascending;
        ApplyLocalOrder();
    });
}

void TPersonalKarteiSumFr::ProcessResult(MemTable &ds)
{
    TKarteiSummenFr::ProcessResult(ds);
    ApplyLocalOrder();
}

void TPersonalKarteiSumFr::ApplyLocalOrder()
{
    if (fLocalOrder.isEmpty() || !VirtualTable1.Active()
        || !VirtualTable1.FindField(fLocalOrder.section(QLatin1Char(' '), 0, 0)))
        return;
    VirtualTable1.SetIndexFieldNames(fLocalOrder);
    gridData->SetRealRowCount();
}

void TPersonalKarteiSumFr::Init(int avnr)
{
    FVNR = avnr;
    TKarteiSummenFr::Init();
}
