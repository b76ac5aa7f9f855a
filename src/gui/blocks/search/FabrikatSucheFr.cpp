/*
 * Supplies the brand-specific parts of the TSucheFr search: one grid column, the criteria, the
 * paged server query and the reading of the chosen row. A click in the grid reports the current
 * row to fOnSelectedEvent. GetItemData ties grid and data together by position, so grid row and
 * table record must keep the same order.
 */
#include "gui/blocks/search/FabrikatSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchFabrikatMethodsDMClient.h"
#include "shared/KriteriumAndSort.h"

#include <QHeaderView>

TFabrikatSucheFr::TFabrikatSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    SetDesignedColumns({{QStringLiteral("fabrikat"), QStringLiteral("Fabrikat")}});
    // The one column takes the grid's whole width.
    gridData->SetAutoSizeCols(false);
    // Stretch sets the column width itself, so automatic column sizing is switched off first.
    gridData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(gridData, &QAbstractItemView::clicked, this, &TFabrikatSucheFr::gridDataCellClick);
}

std::unique_ptr<TKriteriumList> TFabrikatSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchFabrikatMethodsDMClient()->GetKriteriumList();
}

std::unique_ptr<MemTable> TFabrikatSucheFr::GetSearchResult(const QString &AKritID,
                                                            const QString &ASearchText, int APage,
                                                            bool &AMoreRes)
{
    return ClientModule2->GetSearchFabrikatMethodsDMClient()->SearchFabrikat(
            AKritID, ASearchText, kPageLength, APage, AMoreRes);
}

TFoundData TFabrikatSucheFr::GetItemData()
{
    TFoundData data;
    const int row = gridData->currentIndex().row();
    // The row is -1 when nothing is current; the caller then gets a default TFoundData.
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return data;
    // Grid rows count from 0 and records from 1, so row 0 reads record 1. This moves the table's
    // cursor.
    VirtualTable1.SetRecNo(row + 1);
    data.nr = VirtualTable1.FieldByName(QStringLiteral("fabrikatnr")).AsInteger();
    data.name = VirtualTable1.FieldByName(QStringLiteral("fabrikat")).AsString();
    return data;
}

void TFabrikatSucheFr::gridDataCellClick(const QModelIndex &)
{
    // The clicked index is not needed, because the click has already made its cell the current
    // one.
    if (fOnSelectedEvent)
        fOnSelectedEvent(GetItemData());
}
