/*
 * Loads and shows one article's stock per branch in two grids over a single table, and per store
 * in a third grid with its own table. Init asks for the firms; their answer fills the combo and
 * starts LoadData, and from then on a change in the combo starts it again. Each stock answer
 * passes through ShowData, which refills vtData, binds the columns the first time, computes the
 * stock-age scale and applies the visibility of the confidential columns. The drawing callbacks
 * then read vtData, vtLager and that scale by row position. The transfer rights are loaded
 * separately and are consulted only when a transfer button is pressed.
 */
#include "gui/blocks/article/BestaendeFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/components/GridUtils.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace StockRules;

// These three names serve twice: as column IDs in the lists below and as field names when the
// drawing and selection code looks up values. Both uses must keep the same spelling, or the
// highlighting and the age bar silently stop appearing.
const QString kFiliale = QStringLiteral("filiale");
const QString kVerfBestand = QStringLiteral("verfbestand");
const QString kLBAlter = QStringLiteral("lbalter");

// The confidential figures of the extended view.
const QStringList kSecretColumns{QStringLiteral("db"), QStringLiteral("rohertrag"),
                                 QStringLiteral("epreis"), QStringLiteral("gepreis")};

// Each entry pairs a field of vtData with its caption, and the order is the column order. None of
// the confidential fields may be added here without extending ToggleSecrets, which hides columns
// in the extended grid only.
std::vector<TZoqColumn> KompaktColumns()
{
    return {{kFiliale, QStringLiteral("Nr.")},
            {QStringLiteral("matchcode"), QStringLiteral("Filiale")},
            {kVerfBestand, QStringLiteral("Verf. B")},
            {QStringLiteral("gesbestand"), QStringLiteral("Bestand")},
            {QStringLiteral("reserviert"), QStringLiteral("Reserviert")},
            {QStringLiteral("bestellt"), QStringLiteral("Bestellt")},
            {QStringLiteral("transitbestand"), QStringLiteral("Transit")},
            {kLBAlter, QStringLiteral("LB-Alter")}};
}

// Uses the same table as the compact list but includes all four fields of kSecretColumns. A field
// added here that must stay confidential also has to be named there.
std::vector<TZoqColumn> ErweitertColumns()
{
    return {{QStringLiteral("matchcode"), QStringLiteral("Filiale")},
            {kFiliale, QStringLiteral("Filiale-Nr.")},
            {QStringLiteral("gesabes"), QStringLiteral("Anf.-Bes.")},
            {QStringLiteral("geszu"), QStringLiteral("Zugang")},
            {QStringLiteral("gesab"), QStringLiteral("Abgang")},
            {QStringLiteral("gesbestand"), QStringLiteral("Bestand")},
            {QStringLiteral("epreis"), QStringLiteral("Durch-EK")},
            {QStringLiteral("bestellt"), QStringLiteral("Bestellt")},
            {QStringLiteral("reserviert"), QStringLiteral("Reserviert")},
            {QStringLiteral("geliefert"), QStringLiteral("Geliefert")},
            {QStringLiteral("disponiert"), QStringLiteral("Disponiert")},
            {QStringLiteral("kommissionsbestand"), QStringLiteral("Kommissionsbestand")},
            {kVerfBestand, QStringLiteral("Verfügbar")},
            {QStringLiteral("verfbestandb"), QStringLiteral("VB+TB+BB+BBU")},
            {QStringLiteral("transitbestand"), QStringLiteral("Transitbestand")},
            {QStringLiteral("gepreis"), QStringLiteral("Lagerwert")},
            {QStringLiteral("resanf"), QStringLiteral("Res.-Anf.")},
            {QStringLiteral("umlreserviert"), QStringLiteral("Res.-Uml.")},
            {QStringLiteral("umlbestellt"), QStringLiteral("Bes.-Uml.")},
            {QStringLiteral("umlresanf"), QStringLiteral("Res.-Anf. Uml.")},
            {QStringLiteral("brutto"), QStringLiteral("VK-Preis")},
            {QStringLiteral("db"), QStringLiteral("DB %")},
            {QStringLiteral("rohertrag"), QStringLiteral("DB Absolut")},
            {QStringLiteral("abverkaufletztgjahr"),
             QStringLiteral("Abverkaufmenge letztes Geschäftsjahr")},
            {QStringLiteral("abverkaufmonat"), QStringLiteral("Abverkaufsmenge monat")},
            {QStringLiteral("abverkaufletztmonat"), QStringLiteral("Abverkaufmenge Vormonat")},
            {QStringLiteral("sperrbestand"), QStringLiteral("Sperrbestand (SB)")},
            {QStringLiteral("thbestand"), QStringLiteral("Theor. Bestand")},
            {QStringLiteral("provstueck"), QStringLiteral("Provision Stück")}};
}

// Fields of vtLager, one record per store. The branch number and the available stock carry the
// same field names as in vtData, which lets CellLayout serve this grid too.
std::vector<TZoqColumn> LagerColumns()
{
    return {{QStringLiteral("matchcode"), QStringLiteral("Filiale")},
            {kFiliale, QStringLiteral("Filiale-Nr.")},
            {QStringLiteral("lager"), QStringLiteral("Lager")},
            {QStringLiteral("lagerbez"), QStringLiteral("Lagername")},
            {QStringLiteral("abes"), QStringLiteral("Anf.-Bes.")},
            {QStringLiteral("zu"), QStringLiteral("Zugang")},
            {QStringLiteral("ab"), QStringLiteral("Abgang")},
            {QStringLiteral("bestand"), QStringLiteral("Bestand")},
            {kVerfBestand, QStringLiteral("Verfügbar")},
            {QStringLiteral("reserviert"), QStringLiteral("Reserviert")},
            {QStringLiteral("kommissionsbestand"), QStringLiteral("Kommissionsbestand")},
            {QStringLiteral("lpsperrmenge"), QStringLiteral("LP-Sperrmenge")},
            {QStringLiteral("sicherheitsbestand"), QStringLiteral("SB")}};
}

TZOQFGrid *NewGrid(const QString &name, QWidget *parent)
{
    auto *grid = new TZOQFGrid(parent);
    grid->setObjectName(name);
    // Whole-row, single selection is what allows the two branch views to mirror each other by row
    // number alone.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    EnableKineticScrolling(grid);
    return grid;
}

// A record's value of a field by its place in the table's order, without moving the cursor.
QVariant ValueAt(const MemTable &table, const QString &field, int pos)
{
    const MemField *f = table.FindField(field);
    // A missing field and a position outside the table both give an invalid QVariant, which
    // callers read as 0 or an empty text, or test with isValid. Position -1, meaning no selection,
    // is therefore a permitted argument.
    if (!f || pos < 0 || pos >= table.RecordCount())
        return {};
    return f->VariantAt(table.RowAt(pos));
}

// The grid shows its columns once its table has the fields they name.
void BindColumns(TZOQFGrid *grid, MemTable &table, std::vector<TZoqColumn> columns)
{
    // The column count makes this a one-time step, so later loads keep the columns already set up.
    // The field count holds it back until a first result has given the table its structure.
    if (grid->ColumnCount() == 0 && table.FieldCount() > 0) {
        grid->SetDataSource(&table);
        grid->SetColumns(std::move(columns));
    }
}

} // namespace

// Builds the controls and wires them, but requests no data; that waits for Init. The tables are
// opened before anything can fill them, and the signals are connected last, when every widget
// their handlers use exists.
TBestaendeFr::TBestaendeFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Filialübersicht"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setContentsMargins(8, 4, 8, 4);
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Unternehmen:"), this));
    cbFirmen = new QComboBox(this);
    cbFirmen->setObjectName(QStringLiteral("cbFirmen"));
    cbFirmen->setMinimumHeight(Style::Metrics().touchTarget);
    bar->addWidget(cbFirmen, 1);
    btnUmlagernAn = BlocksStyle::Cell(QStringLiteral("Umlagern an"), this);
    btnUmlagernAn->setObjectName(QStringLiteral("btnUmlagernAn"));
    btnUmlagernVon = BlocksStyle::Cell(QStringLiteral("Umlagern von"), this);
    btnUmlagernVon->setObjectName(QStringLiteral("btnUmlagernVon"));
    bar->addWidget(btnUmlagernAn);
    bar->addWidget(btnUmlagernVon);
    layout->addLayout(bar);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setTabPosition(QTabWidget::South);
    gridDataKompakt = NewGrid(QStringLiteral("gridDataKompakt"), TabControl1);
    gridData = NewGrid(QStringLiteral("gridData"), TabControl1);
    gridLager = NewGrid(QStringLiteral("gridLager"), TabControl1);
    // Overrides the single selection from NewGrid: transfers work on a branch chosen in the other
    // two grids, so a chosen store would have no meaning.
    gridLager->setSelectionMode(QAbstractItemView::NoSelection);
    TabControl1->addTab(gridDataKompakt, QStringLiteral("Kompakt"));
    TabControl1->addTab(gridData, QStringLiteral("Erweitert"));
    TabControl1->addTab(gridLager, QStringLiteral("Lager"));
    layout->addWidget(TabControl1, 1);

    for (auto *table : {&vtData, &vtLager, &vtFirmen, &vtUmlagerungRights})
        table->Open();

    // The grid pointer is captured by value for each pass of the loop, so every callback hands its
    // own grid, and through it its own table, to CellLayout.
    for (TZOQFGrid *grid : {gridDataKompakt, gridData, gridLager})
        grid->OnGetCellLayout = [this, grid](int col, int row, TCellLayout &cell) {
            CellLayout(grid, col, row, cell);
        };
    gridDataKompakt->OnCellBeforeDraw = [this](QPainter *p, const QRectF &r, int col, int row) {
        DrawStockAge(p, r, col, row);
    };
    // Both branch views show the same table: a row chosen in one is chosen in the other.
    connect(gridDataKompakt, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { gridData->selectRow(index.row()); });
    // The clicked signal comes from user input and not from selectRow, so the two connections do
    // not trigger each other in a loop.
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { gridDataKompakt->selectRow(index.row()); });

    connect(cbFirmen, &QComboBox::currentIndexChanged, this, [this] { LoadData(); });
    connect(TabControl1, &QTabWidget::currentChanged, this, &TBestaendeFr::TabChanged);
    connect(btnUmlagernAn, &QPushButton::clicked, this, &TBestaendeFr::btnUmlagernAnClick);
    connect(btnUmlagernVon, &QPushButton::clicked, this, &TBestaendeFr::btnUmlagernVonClick);
}

TBestaendeFr::~TBestaendeFr() = default;

// There is no direct call to LoadData here: the stock follows from FillFirmen once the firms are
// known, because the request needs a firm number. floaded is set without regard to whether the
// answers have come or held any rows.
void TBestaendeFr::Init(int nr)
{
    LoadFirmen();
    LoadUmlagerungRights();
    FArtNr = nr;
    EmptyVT(vtData);
    floaded = true;
}

void TBestaendeFr::LoadFirmen()
{
    // The request returns the flag for "Alle" in valBool of the same object as the firm rows, so
    // both reach the second function together. With a null or empty answer FillFirmen is not run,
    // and so no stock is requested from here either.
    Call<TCustomDSObj>(
            [](int) {
                auto res = std::make_unique<TCustomDSObj>();
                res->Res = CurrentClientModule2().GetCommonMethodsDMClient()->GetFirmen(
                        res->valBool);
                return res;
            },
            [this](TCustomDSObj *res) {
                if (res && res->Res && !res->Res->IsEmpty())
                    FillFirmen(*res->Res, res->valBool);
            },
            QString());
}

void TBestaendeFr::FillFirmen(MemTable &firms, bool alleErlaubt)
{
    EmptyVT(vtFirmen);
    CopyStructureAndRecordsToVirtualTable(firms, vtFirmen);
    // Stays 0 without DAAL. That is also the value of the "Alle" entry, so findData below then
    // picks "Alle" when it is offered.
    const int own = DAAL ? DAAL->GetCurrentFirma() : 0;
    {
        // The combo is filled quietly; the stock is loaded once, below.
        const QSignalBlocker quiet(cbFirmen);
        cbFirmen->clear();
        // The entry carries 0 as its firm number, and LoadData passes that on unchanged as the
        // request for all firms.
        if (alleErlaubt)
            cbFirmen->addItem(QStringLiteral("Alle"), 0);
        QSet<int> listed;
        for (int pos = 0; pos < vtFirmen.RecordCount(); ++pos) {
            const int nr = ValueAt(vtFirmen, QStringLiteral("firmennr"), pos).toInt();
            // Several records may share a firm number. The first one supplies the name and the
            // later ones are skipped, so rows numbered 1, 1, 2 give two entries.
            if (listed.contains(nr))
                continue;
            listed.insert(nr);
            cbFirmen->addItem(ValueAt(vtFirmen, QStringLiteral("bez"), pos).toString(), nr);
        }
        // findData gives -1 when the user's firm is not in the list, which leaves the combo
        // without a selection; LoadData then falls back to entry 0.
        cbFirmen->setCurrentIndex(cbFirmen->findData(own));
    }
    // Needed because the blocked signals kept the combo from starting the load itself.
    LoadData();
}

void TBestaendeFr::LoadUmlagerungRights()
{
    // The flag also covers a successful answer without rows, which leaves the table empty and
    // would otherwise be requested again on every Init.
    if (fRightsRequested || !vtUmlagerungRights.IsEmpty())
        return;
    fRightsRequested = true;
    Call<TCustomDSObj>(
            [](int) {
                auto res = std::make_unique<TCustomDSObj>();
                bool to = false;
                res->Res = CurrentClientModule2().GetCommonMethodsDMClient()->GetUmlagerungRights(
                        res->valBool, to);
                // The object has a single boolean in use, already taken by the "from" right, so
                // the "to" right travels as 1 or 0 in valInt and is turned back into a boolean on
                // arrival.
                res->valInt = to ? 1 : 0;
                return res;
            },
            [this](TCustomDSObj *res) {
                if (!res)
                    return;
                // The two general rights are stored even when no rows for single branches come
                // with them; TransferAllowed receives both sources.
                fRights = {.fromAll = res->valBool, .toAll = res->valInt == 1};
                if (res->Res && !res->Res->IsEmpty())
                    CopyStructureAndRecordsToVirtualTable(*res->Res, vtUmlagerungRights);
            },
            [this](const Exception &e) {
                // Clearing the flag lets the next Init ask again after a failure.
                fRightsRequested = false;
                ExceptionHandling(e);
            },
            QString());
}

void TBestaendeFr::LoadData()
{
    // Without a chosen firm (the user's own is not listed and "Alle" is not offered) the first
    // listed firm is shown.
    const int index = cbFirmen->currentIndex() >= 0 ? cbFirmen->currentIndex() : 0;
    // With an empty combo, itemData gives an invalid value and the firm becomes 0.
    const int firma = cbFirmen->itemData(index).toInt();
    // Article and firm are copied into the request, so it works with the values of this moment and
    // touches neither the combo nor the frame's members.
    const int artnr = FArtNr;
    Call<MemTable>(
            [artnr, firma](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->ArtikelFilialWerte(
                        artnr, firma);
            },
            [this](MemTable *res) { ShowData(res); }, QString());
}

void TBestaendeFr::ShowData(MemTable *res)
{
    // Emptied before the check, so that an article or firm without stock shows no rows left from
    // the previous answer.
    EmptyVT(vtData);
    if (res && !res->IsEmpty()) {
        ::Fill(gridData, vtData, *res);
        // Binding has to follow the fill, since BindColumns does nothing while the table has no
        // fields.
        BindColumns(gridData, vtData, ErweitertColumns());
        BindColumns(gridDataKompakt, vtData, KompaktColumns());
        // The scale is taken over the whole table and kept for DrawStockAge. It must be renewed
        // before the compact grid is refreshed, or the bars would be drawn to the previous table's
        // scale.
        fLBAlterScale = StockAgeScale(vtData);
        RefreshGrid(gridDataKompakt);
        for (const char *money : {"epreis", "gepreis", "brutto", "rohertrag"})
            TrySetCurrency(vtData, QLatin1String(money));
        TrySetPercentage(vtData, QStringLiteral("db"));
        // The age is looked up first because, unlike the firm rows, its absence is tolerated: the
        // format is then simply not set.
        if (MemField *age = vtData.FindField(kLBAlter))
            age->SetDisplayFormat(QStringLiteral("#"));
        gridData->AutoSize();
        gridDataKompakt->AutoSize();
    }
    // Runs after the columns are bound, as there is nothing to hide before that, and reads the
    // switch afresh on every load.
    ToggleSecrets(RohDBVisible());
    // Preselects the first branch, so the transfer buttons have a row to check without a click.
    // Only the extended grid is set, and that is the one SelectedFiliale reads.
    if (vtData.RecordCount() > 0)
        gridData->selectRow(0);
}

bool TBestaendeFr::RohDBVisible() const
{
    return Host().GetGlobalProperty(QString::fromUtf8(GlobalProperty::kRohDBVisibility)).toBool();
}

void TBestaendeFr::ToggleSecrets(bool aIsVisible)
{
    // The first list names the columns to show and the second those to hide. All four confidential
    // fields go into one of them while the other stays empty. The widths are then fitted again to
    // the columns that remain.
    ShowHideCols(gridData, aIsVisible ? kSecretColumns : QStringList(),
                 aIsVisible ? QStringList() : kSecretColumns);
    gridData->AutoSize();
}

void TBestaendeFr::TabChanged(int index)
{
    // Compares the page widget and not a tab number, so reordering the tabs does not break the
    // loading.
    if (TabControl1->widget(index) == gridLager)
        LoadLager();
}

void TBestaendeFr::LoadLager()
{
    // The stores are loaded once per frame, also when the article has none.
    if (fLagerRequested || !vtLager.IsEmpty())
        return;
    // Set before the request, so leaving and reopening the tab while the answer is pending does
    // not send a second one.
    fLagerRequested = true;
    EmptyVT(vtLager);
    const int artnr = FArtNr;
    Call<MemTable>(
            [artnr](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->ArtikelLagerBestaende(
                        artnr);
            },
            [this](MemTable *res) {
                if (!res || res->IsEmpty())
                    return;
                ::Fill(gridLager, vtLager, *res);
                BindColumns(gridLager, vtLager, LagerColumns());
                gridLager->AutoSize();
            },
            [this](const Exception &e) {
                // A failed load may be asked again on the tab's next showing.
                fLagerRequested = false;
                ExceptionHandling(e);
            },
            QString());
}

void TBestaendeFr::CellLayout(TZoqGridBase *grid, int col, int row, TCellLayout &layout) const
{
    const MemTable *table = grid->DataSource();
    // The grid counts a visible header as row 0, while ValueAt counts records from 0. With a
    // header, grid row 3 is record 2, and the header itself gives -1 and is left unstyled.
    const int pos = row - (grid->ShowColumnHeader() ? 1 : 0);
    if (!table || pos < 0)
        return;
    const int own = DAAL ? DAAL->GetCurrentFiliale() : 0;
    if (ValueAt(*table, kFiliale, pos).toInt() == own)
        layout.font.setBold(true);
    // The drawn column is first translated to its index in the column list, because the
    // confidential columns can be hidden. The ID found there decides whether this is the
    // available-stock cell.
    const int real = grid->RealColumn(col);
    if (real >= 0 && grid->Column(real).ID == kVerfBestand
        && ValueAt(*table, kVerfBestand, pos).toDouble() > 0) {
        // Only a quantity above zero is filled; zero and negative stock keep the normal look. The
        // text colour is derived from the fill, so it stays legible if the fill changes.
        layout.fill = BlocksStyle::AvailableStock();
        layout.textColor = Style::ReadableTextOn(layout.fill);
    }
}

// Called for the cells of the compact grid before their content is drawn, so the figure ends up on
// top of the bar. Every column but the stock age returns at once.
void TBestaendeFr::DrawStockAge(QPainter *painter, const QRectF &rect, int col, int row) const
{
    const int real = gridDataKompakt->RealColumn(col);
    if (real < 0 || gridDataKompakt->Column(real).ID != kLBAlter)
        return;
    // Row 0 is the header here, hence the subtraction: grid row 1 reads record 0. The bar's size
    // comes from the record's age, the scale stored by ShowData and the cell's rectangle.
    const QRectF bar
            = StockAgeBar(ValueAt(vtData, kLBAlter, row - 1).toDouble(), fLBAlterScale, rect);
    if (!bar.isEmpty())
        painter->fillRect(bar, BlocksStyle::StockAgeBar());
}

bool TBestaendeFr::SelectedFiliale(int &filiale) const
{
    // The model's row is used directly as the record position, without the header offset of the
    // drawing callbacks. A choice made in the compact view counts as well, since its click handler
    // selects the same row in this grid.
    const int pos = gridData->currentIndex().isValid() ? gridData->currentIndex().row() : -1;
    const QVariant value = ValueAt(vtData, kFiliale, pos);
    if (!value.isValid())
        return false;
    filiale = value.toInt();
    return true;
}

void TBestaendeFr::CheckTransfer(TTransferDirection direction)
{
    // Nothing is checked without a branch row: there is no branch to refuse.
    int filiale = 0;
    if (!SelectedFiliale(filiale))
        return;
    const int own = DAAL ? DAAL->GetCurrentFiliale() : 0;
    // The user's own branch passes without a look at the rights. For another branch,
    // TransferAllowed weighs the loaded rows and the general rights for the given direction, and a
    // refusal shows a message. A permitted choice has no visible effect.
    if (filiale != own && !TransferAllowed(vtUmlagerungRights, fRights, filiale, direction))
        Questions().ShowMessage(QStringLiteral("Keine Berechtigung für diese Filiale."),
                                QStringLiteral("Info"));
}

void TBestaendeFr::btnUmlagernAnClick()
{
    CheckTransfer(TTransferDirection::To);
}

void TBestaendeFr::btnUmlagernVonClick()
{
    CheckTransfer(TTransferDirection::From);
}
