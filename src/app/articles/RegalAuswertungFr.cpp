/*
 * Shows article figures grouped by one of six criteria in a grid whose figure cells are coloured
 * by rank. Init chooses the grouping, settles whether confidential figures show, and asks the
 * server; the answer is copied into VirtualTable1, labelled, coloured, sorted and only then bound
 * to the grid. Colours are stored by the row's rownr and not by its position, so CellFill finds
 * them under whatever sorting SortByColumn has set. ApplyColumns rebuilds fShownFields, which both
 * of these use to get from a displayed column to its field.
 */
#include "app/articles/RegalAuswertungFr.h"

#include "api/ClientModule2.h"
#include "framework/HelperColor.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "platform/VirtualTableFunctions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

struct TFigureColumn
{
    const char *field;
    const char *header;
    const char *format;
};

// The figure columns in their order, after the grouping's column.
const TFigureColumn kFigures[] = {
        {"bestand", "Bestand", "0.##"},
        {"vmmenge", "VM", "0.##"},
        {"vmquote", "VM-Quote", "0.## %"},
        {"ganz", "G-Anz.", "0.##"},
        {"banz", "B-Anz.", "0.##"},
        {"vanz", "Anz.VM", "0.##"},
        {"vaquote", "Anz.VM/B", "0.## %"},
        {"bestellt", "Bestellt", "0.##"},
        {"lagerwert", "Lagerwert", "#,### €"},
        {"nums", "N-Ums.", "#,### €"},
        {"nuquote", "NU-Quote", "0.## %"},
        {"rohertrag", "Rohertrag", "#,### €"},
        {"db", "V-DB", "0.## %"},
};

// The position in this list is the AType that Init receives and also passes to the server.
// Reordering the entries here alone would label the first column with the wrong field.
const std::pair<const char *, const char *> kGroupings[] = {
        {"Regal", "regalnr"},       {"Fabrikat", "fabrikat"}, {"Lieferant", "name"},
        {"Sortiment", "sortiment"}, {"Gruppe", "gruppenbez"}, {"Altersklasse", "altersklasse"},
};

// The confidential figures; ApplyColumns leaves them out while fSecretsVisible is false.
bool Secret(const char *field)
{
    return qstrcmp(field, "db") == 0 || qstrcmp(field, "rohertrag") == 0;
}

} // namespace

TRegalAuswertungFr::TRegalAuswertungFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridData->verticalHeader()->setDefaultSectionSize(40);
    gridData->SetAutoSizeRaws(false);
    layout->addWidget(gridData);
    // The grid counts its header as row 0, CellFill counts data rows from 0. With the header
    // shown, grid row 1 is data row 0, and the header itself becomes -1, which gets no fill.
    gridData->OnGetCellLayout = [this](int col, int row, TCellLayout &cell) {
        const QColor fill = CellFill(col, row - (gridData->ShowColumnHeader() ? 1 : 0));
        if (fill.isValid())
            cell.fill = fill;
    };
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortByColumn(section); });
    fFirstHeader = QString::fromLatin1(kGroupings[0].first);
    fFirstField = QString::fromLatin1(kGroupings[0].second);
}

TRegalAuswertungFr::~TRegalAuswertungFr() = default;

void TRegalAuswertungFr::Init(int ATage, int AType, const TSearchArtikelSpecialFields &APars)
{
    bool visible = true;
    try {
        visible = Host().GetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility))
                          .toBool();
    } catch (const std::exception &) {
        visible = false; // unknown: the confidential figures stay hidden
    }
    // Out of range types are clamped to the six groupings: -1 gives entry 0, 9 gives entry 5.
    const auto &grouping = kGroupings[std::clamp(AType, 0, int(std::size(kGroupings)) - 1)];
    fFirstHeader = QString::fromUtf8(grouping.first);
    fFirstField = QString::fromLatin1(grouping.second);
    // Has to follow the two assignments above, because ApplyColumns builds the first column from
    // them.
    ToggleSecrets(visible);
    // The request gets its own copy, kept alive by the shared pointer, so it does not depend on
    // how long the caller's APars lives.
    auto pars = std::make_shared<TSearchArtikelSpecialFields>();
    pars->stringitems = APars.stringitems;
    pars->floatitems = APars.floatitems;
    pars->statisticsfilialeitems = APars.statisticsfilialeitems;
    pars->promotionitems = APars.promotionitems;
    pars->fabrikate = APars.fabrikate;
    pars->artnrs = APars.artnrs;
    const int filiale = DAAL ? DAAL->GetCurrentFiliale() : 0;
    Call<MemTable>(
            [filiale, ATage, AType, pars](int) {
                return CurrentClientModule2().GetAuswertungMethodsDMClient()->Regalauswertung(
                        filiale, ATage, AType, pars.get());
            },
            [this](MemTable *rows) {
                if (!rows)
                    return;
                // The grid is detached while the table's structure, index and rows change, and
                // attached again once all of that is settled.
                gridData->SetDataSource(nullptr);
                rows->First();
                CopyStructureAndRecordsToVirtualTable(*rows, VirtualTable1);
                for (const TFigureColumn &figure : kFigures)
                    VirtualTable1.FieldByName(QLatin1String(figure.field))
                            .SetDisplayFormat(QString::fromUtf8(figure.format));
                VirtualTable1.First();
                if (!VirtualTable1.Eof()) {
                    // The first row is the total.
                    VirtualTable1.Edit();
                    // This relies on the server's row order, so it has to happen before a sort
                    // index is set.
                    VirtualTable1.FieldByName(fFirstField).SetAsString(QStringLiteral("Summe"));
                    VirtualTable1.Post();
                }
                FColorArray = CalcColors(VirtualTable1);
                // Field and direction mirror the index set below, so a first tap on the B-Anz.
                // header turns the order to ascending.
                fSortField = QStringLiteral("banz");
                fSortDesc = true;
                VirtualTable1.SetIndexFieldNames(QStringLiteral("banz desc"));
                gridData->SetDataSource(&VirtualTable1);
                // Comes after the binding, since without an active data source ApplyColumns gives
                // the grid no columns.
                ApplyColumns();
            },
            QString());
}

// Only the columns change; the confidential values stay in VirtualTable1, so showing them again
// needs no new request.
void TRegalAuswertungFr::ToggleSecrets(bool aIsVisible)
{
    fSecretsVisible = aIsVisible;
    ApplyColumns();
}

void TRegalAuswertungFr::ApplyColumns()
{
    std::vector<TZoqColumn> columns{{fFirstField, fFirstHeader}};
    for (const TFigureColumn &figure : kFigures)
        if (fSecretsVisible || !Secret(figure.field))
            columns.push_back({QLatin1String(figure.field), QString::fromUtf8(figure.header)});
    if (gridData->DataSource() && gridData->DataSource()->Active())
        gridData->SetColumns(columns);
    else
        gridData->SetColumns({});
    // The index in this list is the displayed column number, with the grouping at 0. Hidden
    // figures are missing from it, so it can't be replaced by an index into kFigures.
    fShownFields.clear();
    for (const TZoqColumn &column : columns)
        fShownFields << column.ID;
    gridData->AutoSize();
}

// Sorts the table by each figure in turn and gives the row at position pos the colour scale[pos].
// With three rows whose bestand is 10, 4 and 6 for rownr 1, 2 and 3, the ascending order is 2, 3,
// 1, so colors[1][2] is scale[0], colors[1][3] is scale[1] and colors[1][1] is scale[2]. Equal
// values still take different colours, as the rank counts and not the value.
std::vector<std::vector<QColor>> TRegalAuswertungFr::CalcColors(MemTable &table)
{
    const int rows = table.RecordCount();
    std::vector<std::vector<QColor>> colors(std::size(kFigures) + 1);
    if (rows == 0)
        return colors;
    QList<quint32> scale;
    THelperColor::CalcConstColors(scale, rows);
    const QString oldIndex = table.IndexFieldNames();
    const MemField &rownr = table.FieldByName(QStringLiteral("rownr"));
    for (size_t c = 0; c < std::size(kFigures); ++c) {
        std::vector<QColor> &column = colors[c + 1];
        // One more entry than rows, because rownr is used directly as the index: five rows need
        // the indices 0 to 5.
        column.assign(size_t(rows) + 1, QColor());
        table.SetIndexFieldNames(QLatin1String(kFigures[c].field) + QStringLiteral(" asc"));
        for (int pos = 0; pos < rows; ++pos) {
            const qint64 nr = rownr.Column().IntegerAt(table.RowAt(pos));
            if (nr >= 0 && nr <= rows)
                column[size_t(nr)] = QColor::fromRgba(scale[pos]);
        }
    }
    // The caller's sort order is put back, as the loop has replaced it once per figure.
    table.SetIndexFieldNames(oldIndex);
    return colors;
}

QColor TRegalAuswertungFr::CellFill(int col, int row) const
{
    const MemTable *table = gridData->DataSource();
    if (!table || row < 0 || row >= table->RecordCount() || col <= 0 || col >= fShownFields.size())
        return {};
    const qint64 nr
            = table->FieldByName(QStringLiteral("rownr")).Column().IntegerAt(table->RowAt(row));
    // Answered before the lookup, because CalcColors ranks the total along with the groups.
    if (nr == 1)
        return QColor(Qt::white); // the total
    size_t figure = 0;
    for (size_t f = 0; f < std::size(kFigures); ++f)
        if (fShownFields[col] == QLatin1String(kFigures[f].field))
            figure = f + 1;
    // Also covers the time before the first result, when FColorArray is empty, and a negative
    // rownr, which becomes a huge size_t and fails the last test.
    if (figure == 0 || figure >= FColorArray.size() || size_t(nr) >= FColorArray[figure].size())
        return {};
    return FColorArray[figure][size_t(nr)];
}

void TRegalAuswertungFr::SortByColumn(int displayedCol)
{
    if (!gridData->DataSource() || displayedCol < 0 || displayedCol >= fShownFields.size())
        return;
    const QString field = fShownFields[displayedCol];
    // Another column starts ascending, the same one turns round. After loading (banz descending),
    // a tap on Bestand sorts ascending and a second tap descending.
    fSortDesc = field == fSortField ? !fSortDesc : false;
    fSortField = field;
    VirtualTable1.SetIndexFieldNames(
            field + (fSortDesc ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    gridData->viewport()->update();
}
