#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

class TZOQFGrid;

// A customer's open items: the invoices not yet fully paid, 100 to a page, sorted on the server
// by any column. A tap shows the document's header; from there the document opens in the editor,
// and the editor's own request to change the view closes it again.
class TKundenOPFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr int kPageLength = 100;
    static constexpr int kColumnCount = 9;

    explicit TKundenOPFr(QWidget *owner = nullptr);

    // Sorted by due date, ascending.
    void Init(int kundnr);
    // A sort by the grid column (real index 0 to 8): the server sorts, from the first page on.
    void gridDataColumnSorted(int ACol, bool descending);
    // A tap on a data row (from 0): the document's header view.
    void GridTap(int row);
    // The picture the done cell of a data row shows.
    QString DoneIcon(int row) const;

    int OrderBy() const { return FOrderBy; }
    bool SortDesc() const { return FSortDesc; }

    TZOQFGrid *gridData;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    void LoadData();
    void PageArrived(MemTable &page);
    void OpenEditor(int rechnr, int amode);

    int FKundNr = 0;
    int FOrderBy = 2;
    bool FSortDesc = false;
};
