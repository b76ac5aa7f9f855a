/*
 * Loads the goods to pick for one group and staff and shows them in a grid, one record per
 * displayed line. The answer is copied into a table owned by the frame, and the grid reads that
 * same table, so a tapped row can be turned back into a record number and the line's transfer
 * number passed to the handler. Until Init has its answer the table is empty and every tap fails
 * the range check. Column order, captions and alignment come from one fixed array.
 */
#include "app/logistics/KommissWareFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

// The id must be a field name of the server's answer, since the grid binds the column by it; the
// header is UTF-8 text.
struct TWareColumn
{
    const char *id;
    const char *header;
    bool right;
};

// The position is also the index the alignment callback looks up: index 1 (artnr) is
// right-aligned, index 4 (barcodegegenscan) is not. Keep the array size equal to the entries, as a
// missing entry would leave null names.
constexpr std::array<TWareColumn, 11> kColumns{{{"bez", "Bez", false},
                                                {"artnr", "Artnr", true},
                                                {"menge", "Menge", true},
                                                {"ean", "EAN", true},
                                                {"barcodegegenscan", "Von Lagerplatz", false},
                                                {"umlagerungtypstr", "Typ", false},
                                                {"versandart", "Versandart", false},
                                                {"paketdienst", "Paketdienst", false},
                                                {"empfaenger", "Empfänger", false},
                                                {"verkaufrechnr", "Beleg-Nr.", true},
                                                {"lagerbehaelternr", "Pal./Behälter-Nr.", true}}};

} // namespace

TKommissWareFr::TKommissWareFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridData->SetShowColumnHeader(true);
    gridData->SetAutoSizeCols(true);
    gridData->SetAutoSizeRaws(false);
    gridData->verticalHeader()->setDefaultSectionSize(Style::Metrics().touchTarget);
    // The displayed column is mapped back to its index in kColumns first; the bounds test covers
    // calls made while the grid has other columns or none.
    gridData->OnGetCellLayout = [this](int col, int, TCellLayout &cell) {
        const int real = gridData->RealColumn(col);
        if (real >= 0 && real < int(kColumns.size()) && kColumns[size_t(real)].right)
            cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    gridData->SetDataSource(&VirtualTable1);
    EnableKineticScrolling(gridData);
    // Model rows are the records; the header row is displayed row 0 and is a QHeaderView of its
    // own, so a tap on it never reaches this handler.
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { RowTapped(index.row() + 1); });
    layout->addWidget(gridData);
}

TKommissWareFr::~TKommissWareFr() = default;

QString TKommissWareFr::FrameCaption()
{
    return QStringLiteral("Kommissionierende Ware");
}

void TKommissWareFr::Init(int agroupid, int agrouplev, const std::vector<qint32> &aterminpersonals)
{
    groupid = agroupid;
    grouplev = agrouplev;
    terminpersonals = aterminpersonals;
    VirtualTable1.EmptyTable();
    // The frame can be closed before the answer arrives; the guard then turns the callback into a
    // no-op.
    QPointer<TKommissWareFr> self(this);
    const int id = groupid;
    const int lev = grouplev;
    // Shared so that the array outlives this method and lasts until the server call has used it.
    std::shared_ptr<TIntegerArray> personal = TIntegerArray::CreateFrom(terminpersonals);
    Call<MemTable>(
            [id, lev, personal](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->KommisionierendenWare(
                        id, lev, personal.get());
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                self->gridData->setUpdatesEnabled(false);
                // The columns name the answer's fields: they are set once the table has them,
                // and the grid measures its thousands of lines once, with those columns.
                ::JustFill(self->gridData, self->VirtualTable1, *rows);
                std::vector<TZoqColumn> columns;
                for (const TWareColumn &c : kColumns)
                    columns.push_back({QLatin1String(c.id), QString::fromUtf8(c.header)});
                self->gridData->SetColumns(std::move(columns));
                RefreshGrid(self->gridData);
                self->gridData->setUpdatesEnabled(true);
            },
            QStringLiteral("kommware"));
}

void TKommissWareFr::RowTapped(int row)
{
    // Row 0 is the header: it names no line.
    if (row < 1 || row > VirtualTable1.RecordCount())
        return;
    // Record numbers start at 1, as do the tapped rows: model row 0 arrives here as row 1 and
    // selects record 1.
    VirtualTable1.SetRecNo(row);
    const int nr = VirtualTable1.FieldByName(QStringLiteral("lagerplatzumlagerungnr")).AsInteger();
    // The picking screen's handler closes this frame, so the number is read beforehand and no
    // member is used afterwards.
    if (fOnSelected)
        fOnSelected(nr);
}
