/*
 * Lists single sales-document positions page by page, with sorting by column header or by the
 * shared group options. The frame's state goes into a request on the GUI thread; the works from
 * SearchWork and GeoWork hold a copy of it, and the rows come back through ProcessResult. Header
 * and options both write FOrderBy and FSortDesc, and FIsSortingByOption tells PrepareSortierung
 * which of them the coming search follows.
 */
#include "gui/blocks/kartei/KarteiPositionFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/ScreenHost.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

namespace {

std::vector<TZoqColumn> GridColumns(const std::vector<KarteiRules::TColumn> &columns)
{
    std::vector<TZoqColumn> out;
    for (const KarteiRules::TColumn &c : columns)
        out.push_back({QLatin1String(c.id), QString::fromUtf8(c.header)});
    return out;
}

// An unset optional becomes a wrapper around an invalid QVariant, not a null pointer. The caller
// owns the wrapper and must keep it alive until the server call returns.
std::unique_ptr<TNullableInteger> Nullable(const std::optional<int> &v)
{
    return std::make_unique<TNullableInteger>(v ? QVariant(*v) : QVariant());
}

} // namespace

TKarteiPositionFr::TKarteiPositionFr(QWidget *owner)
    : TKarteiFr(owner)
{
    FOrderBy = 5;
    FIsSortingByOption = true;
    FIsExtraFilterNeeded = true;
    ShowListTab(tabListe);
    btnOptionen->show();
    chkMeine = new TTouchSwitch(QStringLiteral("Meine"), ToolBar);
    chkMeine->setObjectName(QStringLiteral("chkMeine"));
    // Box and caption whole; where a phone is too narrow the tool bar scrolls.
    chkMeine->setMinimumWidth(chkMeine->sizeHint().width());
    static_cast<QHBoxLayout *>(ToolBar->layout())
            ->insertWidget(ToolBar->layout()->count() - 1, chkMeine);
    connect(chkMeine, &QCheckBox::toggled, this, [this] { LoadData(); });
    gridData->SetColumns(GridColumns(KarteiRules::PositionColumns()));
    // visualIndex() and RealColumn() turn the clicked section into the index that
    // PositionColumns() uses. The direction is flipped from FSortDesc, not read from the header's
    // arrow, which PrepareSortierung sets again.
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const bool same = gridData->horizontalHeader()->isSortIndicatorShown()
                          && gridData->horizontalHeader()->sortIndicatorSection() == logical;
        gridDataColumnSorted(col, same ? !FSortDesc : true);
    });
    ToggleSecrets(RohDBVisible());
}

// With FVNR 12 a search sends 12 while the switch is checked or hidden, and no salesperson while
// it is shown unchecked. Without FVNR it sends none in either case.
std::optional<int> TKarteiPositionFr::VnrRestriction() const
{
    // Cards that hide "Meine" are restricted to their own salesperson (an employee's card): a
    // hidden switch counts as checked.
    return chkMeine->isHidden() || chkMeine->isChecked() ? FVNR : std::nullopt;
}

void TKarteiPositionFr::gridDataColumnSorted(int ACol, bool descending)
{
    const auto &columns = KarteiRules::PositionColumns();
    if (ACol < 0 || ACol >= int(columns.size()))
        return;
    FOrderBy = columns[size_t(ACol)].code;
    FSortDesc = descending;
    // The group options keep the key where they have a tile for it, and the direction always.
    if (TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host())) {
        // "N-Abw." has code 12 and no tile: this search sends 12, but the options keep their old
        // key, so the next search returns to that key with the new direction.
        if (KarteiRules::HasSortTile(FOrderBy))
            picker->OptionsFr()->SetSortKey(quint8(FOrderBy));
        picker->OptionsFr()->SetOrderbyDesc(FSortDesc);
    }
    // Must be cleared before LoadData(), or PrepareSortierung would replace the column's order
    // with the options' one.
    FIsSortingByOption = false;
    LoadData();
}

void TKarteiPositionFr::PrepareSortierung()
{
    TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host());
    if (FIsSortingByOption && picker) {
        FOrderBy = picker->OptionsFr()->SortKey();
        FSortDesc = picker->OptionsFr()->OrderbyDesc();
    } else {
        // Only the search the column sort started skips the options.
        FIsSortingByOption = true;
    }
    // Order codes do not follow the display order: code 5 belongs to "Re.-Datum", which is column
    // 17.
    const int col = KarteiRules::ColumnOfCode(KarteiRules::PositionColumns(), FOrderBy);
    QHeaderView *header = gridData->horizontalHeader();
    header->setSortIndicatorShown(col >= 0);
    if (col >= 0)
        header->setSortIndicator(col, FSortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

TPageDemand TKarteiPositionFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    // The request is captured by value because the work runs on another thread and outlives this
    // call. The wrapper objects are locals, so they last until the server call has returned.
    return [request](int page, bool &more) {
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto kundnr = Nullable(request.kundnr);
        const auto vnr = Nullable(request.vnr);
        return CurrentClientModule2().GetAuswertungMethodsDMClient()->KarteiPosition(
                request.level, request.id, kundnr.get(), page, kPageLength, request.von,
                request.bis, request.filter.get(), filialen.get(), request.orderby,
                request.orderbydesc, more, vnr.get());
    };
}

std::function<std::unique_ptr<MemTable>()>
TKarteiPositionFr::GeoWork(const KarteiRules::TKarteiRequest &request)
{
    return [request] {
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto vnr = Nullable(request.vnr);
        return CurrentClientModule2().GetAuswertungMethodsDMClient()->KundenGeoPosition(
                request.level, request.id, request.von, request.bis, request.filter.get(),
                filialen.get(), vnr.get());
    };
}

void TKarteiPositionFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Read before AppendPage(), which gives the table its fields; afterwards the count would no
    // longer be 0 and the formats would never be set.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields({QStringLiteral("brutto"), QStringLiteral("netto"),
                      QStringLiteral("erohertrag"), QStringLiteral("babw"), QStringLiteral("nabw"),
                      QStringLiteral("bumsatz"), QStringLiteral("numsatz")},
                     {QStringLiteral("db")}, QStringLiteral("redatzeit"));
    SizeColumns();
}
