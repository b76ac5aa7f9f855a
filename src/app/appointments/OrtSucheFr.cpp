/*
 * Two searches, for places and for suppliers, share one way of picking a row. A tap in the grid
 * moves the result table to the tapped record, the subclass packs number and name into its own
 * data type and calls its handler, and then the screen closes. Each subclass supplies the server
 * calls, the columns and the name of its number field. The table's cursor is shared state:
 * SelectedNr sets it, SelectedText reads from it.
 */
#include "app/appointments/OrtSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchLieferantMethodsDMClient.h"
#include "api/SearchOrtMethodsDMClient.h"
#include "gui/framework/ScreenHost.h"
#include "shared/KriteriumAndSort.h"

TPickSucheFr::TPickSucheFr(QWidget *owner)
    : TSucheFr(owner)
{
    connect(gridData, &QAbstractItemView::clicked, this, &TPickSucheFr::gridDataCellClick);
}

int TPickSucheFr::SelectedNr()
{
    // Without a current index row() is -1. Grid rows count from 0 and record numbers from 1, so
    // grid row 0 becomes record 1.
    const int row = gridData->currentIndex().row();
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return 0;
    VirtualTable1.SetRecNo(row + 1);
    return VirtualTable1.FieldByName(NrField()).AsInteger();
}

QString TPickSucheFr::SelectedText(const QString &field) const
{
    // Reads the record the cursor stands on, so SelectedNr has to run first.
    return VirtualTable1.FieldByName(field).AsString();
}

void TPickSucheFr::gridDataCellClick(const QModelIndex &)
{
    if (!HasSelectedEvent() || gridData->currentIndex().row() < 0)
        return;
    // The handler and the result table belong to this frame, so the pick is handed over before the
    // frame is closed.
    FireSelectedEvent();
    Host().CloseFree();
}

TOrtSucheFr::TOrtSucheFr(QWidget *owner)
    : TPickSucheFr(owner)
{
    // The field names have to match the ones read elsewhere: "nr" in NrField and "bez" in
    // GetItemData.
    SetDesignedColumns({{QStringLiteral("nr"), QStringLiteral("Nr.")},
                        {QStringLiteral("bez"), QStringLiteral("Bez.")},
                        {QStringLiteral("land"), QStringLiteral("Land")}});
}

std::unique_ptr<TKriteriumList> TOrtSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchOrtMethodsDMClient()->GetKriteriumList();
}

std::unique_ptr<MemTable> TOrtSucheFr::GetSearchResult(const QString &AKritID,
                                                       const QString &ASearchText, int APage,
                                                       bool &AMoreRes)
{
    return ClientModule2->GetSearchOrtMethodsDMClient()->SearchOrt(AKritID, ASearchText,
                                                                   kPageLength, APage, AMoreRes);
}

TFoundData TOrtSucheFr::GetItemData()
{
    TFoundData data;
    // SelectedNr comes first because it positions the table for the name. A result of 0 means no
    // row, and the name is then left unset.
    data.nr = SelectedNr();
    if (data.nr != 0)
        data.name = SelectedText(QStringLiteral("bez"));
    return data;
}

void TOrtSucheFr::FireSelectedEvent()
{
    fOnSelectedEvent(GetItemData());
}

TLieferSucheFr::TLieferSucheFr(QWidget *owner)
    : TPickSucheFr(owner)
{
    SetDesignedColumns({{QStringLiteral("kontonr"), QStringLiteral("KontoNr.")},
                        {QStringLiteral("lieferant"), QStringLiteral("Lieferant")}});
}

std::unique_ptr<TKriteriumList> TLieferSucheFr::GetKriteriumList()
{
    return ClientModule2->GetSearchLieferantMethodsDMClient()->GetKriteriumList();
}

std::unique_ptr<MemTable> TLieferSucheFr::GetSearchResult(const QString &AKritID,
                                                          const QString &ASearchText, int APage,
                                                          bool &AMoreRes)
{
    return ClientModule2->GetSearchLieferantMethodsDMClient()->SearchLieferant(
            AKritID, ASearchText, kPageLength, APage, AMoreRes);
}

TLieferantData TLieferSucheFr::GetItemData()
{
    TLieferantData data;
    data.nr = SelectedNr();
    if (data.nr != 0)
        data.name = SelectedText(QStringLiteral("lieferant"));
    return data;
}

void TLieferSucheFr::FireSelectedEvent()
{
    // Calling an empty handler would throw; gridDataCellClick asks HasSelectedEvent before it gets
    // here.
    fOnSelectedEvent(GetItemData());
}
