/*
 * Lists sums of sales positions, which arrive as one single page and can be split by branch. A
 * change of either switch or a click on a header starts a new search: PrepareSortierung settles
 * the order, ComposeRequest adds the branch grouping, and SearchWork sends a copy of the request
 * from a worker. The branch column follows fRequest, the request of the last search, and not the
 * switch itself.
 */
#include "gui/blocks/kartei/KarteiSummenFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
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

TKarteiSummenFr::TKarteiSummenFr(QWidget *owner)
    : TKarteiFr(owner)
{
    FIsSumme = true;
    FOrderBy = 6;
    SetTypRowVisible(false);
    FIsErledigtAvailable = false;
    SetIsMapRequired(false);
    ShowListTab(tabSummenListe);
    btnOptionen->show();
    auto *bar = static_cast<QHBoxLayout *>(ToolBar->layout());
    chkMeine = new TTouchSwitch(QStringLiteral("Meine"), ToolBar);
    chkMeine->setObjectName(QStringLiteral("chkMeine"));
    chkProFil = new TTouchSwitch(QStringLiteral("Pro Filiale"), ToolBar);
    chkProFil->setObjectName(QStringLiteral("chkProFil"));
    // Checked before the toggled signal is connected below, so building the frame does not start a
    // search.
    chkProFil->setChecked(true);
    // Box and caption whole; where a phone is too narrow the tool bar scrolls.
    for (QCheckBox *box : {chkMeine, chkProFil})
        box->setMinimumWidth(box->sizeHint().width());
    bar->insertWidget(bar->count() - 1, chkMeine);
    bar->insertWidget(bar->count() - 1, chkProFil);
    connect(chkMeine, &QCheckBox::toggled, this, [this] { LoadData(); });
    connect(chkProFil, &QCheckBox::toggled, this, [this] { LoadData(); });
    std::vector<TZoqColumn> columns;
    for (const KarteiRules::TColumn &c : KarteiRules::SummenColumns())
        columns.push_back({QLatin1String(c.id), QString::fromUtf8(c.header)});
    gridData->SetColumns(std::move(columns));
    // Needs the columns set above, since it shows or hides them by id. Inside the constructor the
    // call reaches this class's own ToggleSecrets, not one of a descendant.
    ToggleSecrets(RohDBVisible());
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const bool same = gridData->horizontalHeader()->isSortIndicatorShown()
                          && gridData->horizontalHeader()->sortIndicatorSection() == logical;
        // gridDataColumnSorted throws for columns without an order code. The exception is caught
        // here because it must not pass through Qt's signal delivery.
        try {
            gridDataColumnSorted(col, same ? !FSortDesc : true);
        } catch (const Exception &e) {
            ExceptionHandling(e);
        }
    });
}

std::optional<int> TKarteiSummenFr::VnrRestriction() const
{
    // As in the position list: a hidden "Meine" (an employee's card) counts as checked.
    return chkMeine->isHidden() || chkMeine->isChecked() ? FVNR : std::nullopt;
}

// Covers the gross profit columns of the sums grid, including "durchrohertrag", which the position
// grid does not have. Before the first search fRequest has its default, true, so the branch column
// shows. SizeColumns() comes last because it has to see which columns are hidden.
void TKarteiSummenFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
    SetColumnVisible(QStringLiteral("db"), aIsVisible);
    SetColumnVisible(QStringLiteral("erohertrag"), aIsVisible);
    SetColumnVisible(QStringLiteral("durchrohertrag"), aIsVisible);
    // The branch column has no width without "Pro Filiale".
    gridData->setColumnHidden(1, !fRequest.groupbyfiliale);
    SizeColumns();
}

void TKarteiSummenFr::gridDataColumnSorted(int ACol, bool descending)
{
    const auto &columns = KarteiRules::SummenColumns();
    if (ACol < 0 || ACol >= int(columns.size()))
        return;
    // "D-Brutto", "D-Netto" and "D-Rohertrag" carry -1. They are refused before FOrderBy changes,
    // so the present order survives a click on them.
    if (columns[size_t(ACol)].code < 0)
        throw Exception(QStringLiteral("Column Index Falsch!"));
    FOrderBy = columns[size_t(ACol)].code;
    FSortDesc = descending;
    // The column's order is what this search sends; the later ones take the options' again.
    fColumnSortPending = true;
    LoadData();
}

void TKarteiSummenFr::PrepareSortierung()
{
    // The flag lasts for one search. After a click on "Menge" this search sends code 6; the next
    // takes the options' key again, because this list does not write the column's order into the
    // options.
    if (fColumnSortPending) {
        fColumnSortPending = false;
    } else if (TKarteiGruppenFr *picker = KarteiOptions::SharedGruppen(Host())) {
        FOrderBy = picker->OptionsFr()->SortKey();
        FSortDesc = picker->OptionsFr()->OrderbyDesc();
    }
    // The options can hold a key this grid has no column for, such as 5; the arrow is then hidden,
    // but the search still sends that key.
    const int col = KarteiRules::ColumnOfCode(KarteiRules::SummenColumns(), FOrderBy);
    QHeaderView *header = gridData->horizontalHeader();
    header->setSortIndicatorShown(col >= 0);
    if (col >= 0)
        header->setSortIndicator(col, FSortDesc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

KarteiRules::TKarteiRequest TKarteiSummenFr::ComposeRequest()
{
    KarteiRules::TKarteiRequest r = TKarteiFr::ComposeRequest();
    // Kept in the request so that the worker and the later column hiding use the same value, even
    // if the switch has changed since.
    r.groupbyfiliale = chkProFil->isChecked();
    return r;
}

TPageDemand TKarteiSummenFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    // The page number is ignored, and more is set to false before the call so that the pager asks
    // for no second page.
    return [request](int, bool &more) {
        // The whole result is one page.
        more = false;
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto vnr = std::make_unique<TNullableInteger>(request.vnr ? QVariant(*request.vnr)
                                                                        : QVariant());
        return CurrentClientModule2().GetAuswertungMethodsDMClient()->KarteiSummen(
                request.level, request.id, request.von, request.bis, request.filter.get(),
                filialen.get(), vnr.get(), request.groupbyfiliale, request.orderby,
                request.orderbydesc);
    };
}

void TKarteiSummenFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Taken before AppendPage() fills in the fields, so the formats are set once. An empty result
    // has returned already and leaves the table without fields.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields({QStringLiteral("brutto"), QStringLiteral("netto"),
                      QStringLiteral("erohertrag"), QStringLiteral("rohertrag"),
                      QStringLiteral("babw"), QStringLiteral("nabw"), QStringLiteral("durchbrutto"),
                      QStringLiteral("durchnetto"), QStringLiteral("durchrohertrag")},
                     {QStringLiteral("db")});
    // Without "Pro Filiale" the branch column has no width (it is hidden).
    gridData->setColumnHidden(1, !fRequest.groupbyfiliale);
    SizeColumns();
}
