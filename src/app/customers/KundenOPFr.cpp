/*
 * Shows a customer's open items in a grid that the server sorts and pages. Init and a tap on a
 * column header both set the sort column and direction, then go through LoadData, which empties
 * the table and asks for the pages again; PageArrived adds what comes back. A tap on a row makes
 * it the table's current record and opens the header view of its document. When that view asks for
 * another view, OpenEditor reads the same current record, so the tap has to come first.
 */
#include "app/customers/KundenOPFr.h"

#include "api/ClientModule2.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/Exception.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "services/ThreadDM.h"

#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The order is part of the contract with the server: a column's index here is sent as the sort
// number. A moved or added column therefore also touches kColumnCount, kErledigtColumn and the
// sort that Init sets.
const std::vector<TZoqColumn> kColumns{
        {QStringLiteral("rechnr"), QStringLiteral("Rech.-Nr.")},
        {QStringLiteral("redatzeit"), QStringLiteral("Re.-Datum")},
        {QStringLiteral("faelligdat"), QStringLiteral("Fällig")},
        {QStringLiteral("summe"), QStringLiteral("Summe")},
        {QStringLiteral("zarest"), QStringLiteral("Za.-Rest")},
        {QStringLiteral("erledigt"), QStringLiteral("Erledigt")},
        {QStringLiteral("erledigtdatum"), QStringLiteral("Erl.-Datum")},
        {QStringLiteral("mahnstufe"), QStringLiteral("Mahnstufe")},
        {QStringLiteral("mahndatum"), QStringLiteral("Mahndatum")}};

// Index of "erledigt" in kColumns, counted from 0; it must follow when the columns change.
constexpr int kErledigtColumn = 5;

} // namespace

TKundenOPFr::TKundenOPFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetDataSource(&VirtualTable1);
    layout->addWidget(gridData);
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { GridTap(index.row()); });
    // The header reports a logical section, so it is turned into the visual position and then into
    // the real column. A tap on the column already sorted by flips the direction, another column
    // starts ascending: after Init (column 2, ascending) a tap on column 2 sorts it descending.
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        gridDataColumnSorted(col, col == FOrderBy ? !FSortDesc : false);
    });
    // The done state shows as a flag, not as its number.
    gridData->OnGetCellLayout = [this](int col, int, TCellLayout &cell) {
        if (gridData->RealColumn(col) == kErledigtColumn)
            cell.textColor = Qt::transparent;
    };
    gridData->OnCellAfterDraw = [this](QPainter *painter, const QRectF &rect, int col, int row) {
        // Without SourcesDM there is no picture to draw, and the cell stays blank, as its text is
        // transparent.
        if (gridData->RealColumn(col) != kErledigtColumn || !SourcesDM)
            return;
        // With the column header shown, the painted rows count it as row 0. Painted row 1 is then
        // data row 0, and the header itself becomes -1, for which DoneIcon gives no name.
        const QString name = DoneIcon(row - (gridData->ShowColumnHeader() ? 1 : 0));
        if (name.isEmpty())
            return;
        // A square with 2 pixels free above and below, centred across the cell: a cell 30 high
        // gets a picture of 26 by 26.
        const qreal side = rect.height() - 4;
        const QRectF target(rect.center().x() - side / 2, rect.top() + 2, side, side);
        painter->drawPixmap(target, SourcesDM->GetSourceBitmap(name), QRectF());
    };
}

void TKundenOPFr::Init(int kundnr)
{
    FKundNr = kundnr;
    // Column 2 is "faelligdat" in kColumns.
    FOrderBy = 2;
    FSortDesc = false;
    LoadData();
}

void TKundenOPFr::gridDataColumnSorted(int ACol, bool descending)
{
    // The check comes before the members change, so a wrong index leaves the current sort as it
    // was.
    if (ACol < 0 || ACol >= kColumnCount)
        throw Exception(QStringLiteral("Column Index Falsch!"));
    FOrderBy = ACol;
    FSortDesc = descending;
    gridData->horizontalHeader()->setSortIndicatorShown(true);
    gridData->horizontalHeader()->setSortIndicator(ACol, descending ? Qt::DescendingOrder
                                                                    : Qt::AscendingOrder);
    LoadData();
}

void TKundenOPFr::LoadData()
{
    // The page function gets copies, so all pages of one load ask for the same customer and order
    // even if a later tap changes the members.
    const int kundnr = FKundNr, orderby = FOrderBy;
    const bool desc = FSortDesc;
    // The table is emptied before the request, so the first page of the new order starts at row 0
    // instead of behind the old rows.
    EmptyVT(VirtualTable1);
    LoadComponent(
            gridData,
            [kundnr, orderby, desc](int page, bool &more) {
                return ClientModule2->GetKundeMethodsDMClient()->OffenePostenList2(
                        kundnr, kPageLength, page, orderby, desc, more);
            },
            [this](MemTable &page) { PageArrived(page); }, QStringLiteral("KOffenePosten"));
}

void TKundenOPFr::PageArrived(MemTable &page)
{
    if (page.IsEmpty())
        return;
    // Taken before the page is added: with 100 rows loaded it is 100, the index of the first new
    // row, and AutoSizeRows can start there.
    const int before = VirtualTable1.RecordCount();
    JustFill(gridData, VirtualTable1, page);
    // The columns come with the fields of the first answer.
    if (gridData->ColumnCount() == 0)
        gridData->SetColumns(kColumns);
    TrySetCurrency(VirtualTable1, QStringLiteral("summe"));
    TrySetCurrency(VirtualTable1, QStringLiteral("zarest"));
    gridData->SetRealRowCount();
    gridData->AutoSizeRows(before);
}

QString TKundenOPFr::DoneIcon(int row) const
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return QString();
    const MemField *field = VirtualTable1.FindField(QStringLiteral("erledigt"));
    if (!field)
        return QString();
    // Reads the row by position and leaves the current record alone, since painting must not move
    // the record that OpenEditor relies on.
    switch (field->VariantAt(VirtualTable1.RowAt(row)).toInt()) {
    case 0:
        return QStringLiteral("signal_flag8 64x64");
    case 1:
        return QStringLiteral("signal_flag5 64x64");
    default:
        return QStringLiteral("signal_flag2 64x64");
    }
}

void TKundenOPFr::GridTap(int row)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    // Grid rows count from 0, record numbers from 1.
    VirtualTable1.SetRecNo(row + 1);
    const int rechnr = VirtualTable1.FieldByName(QStringLiteral("rechnr")).AsInteger();
    // The view can call back after this frame is gone; the guarded pointer is then null and the
    // request is dropped.
    const QPointer<TKundenOPFr> self(this);
    Host().Open<IBelegeDetailScreen>(
            kBelegeDetailScreen, [self, rechnr](IBelegeDetailScreen &view) {
                view.SetOnRequestChangeView([self](int arechnr, int amode) {
                    if (self)
                        self->OpenEditor(arechnr, amode);
                });
                view.Init(rechnr);
            });
}

// The document number handed in is not used; the number comes from the table's current record,
// which GridTap set.
void TKundenOPFr::OpenEditor(int, int amode)
{
    // The editor shows the current open item; its own wish for another view takes it off again.
    const int rechnr = VirtualTable1.FieldByName(QStringLiteral("rechnr")).AsInteger();
    const QPointer<TKundenOPFr> self(this);
    Host().Open<IInvoiceDetail>(kInvoiceDetailScreen, [self, rechnr,
                                                       amode](IInvoiceDetail &editor) {
        editor.SetOnRequestChangeView([self](QObject *, int, TInitMode) {
            // Not inside the editor's own event: the editor would be freed under its caller.
            if (self)
                ThreadDM->XCall(self, [] { TServicesFr::Host().CloseFree(); });
        });
        editor.Init(rechnr, TInitMode(amode), TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    });
}
