/*
 * Shows the positions of a sales document in a grid and a single position as a list of captioned
 * rows. The grid's Init loads the rows into VirtualTable1, which the grid displays; a tap reads
 * the document and position numbers from the tapped row and opens the detail screen with them.
 * Both screens read at Init whether the DB value may be seen, and ToggleSecrets changes that on an
 * open screen. The detail screen finds its rows again by their captions, so these must stay the
 * same wherever they are compared.
 */
#include "app/customers/BelegPosFr.h"

#include "api/ClientModule2.h"
#include "app/customers/KundListLook.h"
#include "doors/articlecard/ArtikelCard.h"
#include "framework/HelperDate.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/ListViewUtils.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"

#include <QCheckBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Each pair is a field name and its heading. The field names are also what SetNetto and
// ToggleSecrets use to show and hide columns, and "erledigt" must stay at the position given by
// kErledigtColumn.
const std::vector<TZoqColumn> kPosColumns{{QStringLiteral("erledigt"), QStringLiteral("Erl.")},
                                          {QStringLiteral("filiale"), QStringLiteral("Fil.")},
                                          {QStringLiteral("art2"), QStringLiteral("Art")},
                                          {QStringLiteral("fabrikat"), QStringLiteral("Fabrikat")},
                                          {QStringLiteral("artbez"), QStringLiteral("Art.Bez.")},
                                          {QStringLiteral("redatzeit"), QStringLiteral("Datum")},
                                          {QStringLiteral("menge"), QStringLiteral("Menge")},
                                          {QStringLiteral("db"), QStringLiteral("DB")},
                                          {QStringLiteral("brutto"), QStringLiteral("Brutto")},
                                          {QStringLiteral("netto"), QStringLiteral("Netto")}};

constexpr int kErledigtColumn = 0;

// Read once per Init, so a later change of the property reaches an open screen through
// ToggleSecrets or the next Init.
bool RohDBVisible(IScreenHost &host)
{
    return host.GetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility)).toBool();
}

} // namespace

// ---- the positions grid -------------------------------------------------------------------

TBelegPosListFr::TBelegPosListFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Switch1 = new QCheckBox(QStringLiteral("Brutto / Netto"), this);
    Switch1->setObjectName(QStringLiteral("Switch1"));
    Switch1->setMinimumHeight(Style::Metrics().touchTarget);
    layout->addWidget(Switch1);
    gridData = new TZOQFGrid(this);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetDataSource(&VirtualTable1);
    layout->addWidget(gridData, 1);
    connect(Switch1, &QCheckBox::toggled, this, [this](bool on) { SetNetto(on); });
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { GridTap(index.row()); });
    // The done state shows as its icon, not as its text.
    gridData->OnGetCellLayout = [this](int col, int, TCellLayout &cell) {
        // RealColumn turns the drawn column into its position in the column list, as the two can
        // differ while columns are hidden.
        if (gridData->RealColumn(col) == kErledigtColumn)
            cell.textColor = Qt::transparent;
    };
    gridData->OnCellAfterDraw = [this](QPainter *painter, const QRectF &rect, int col, int row) {
        if (gridData->RealColumn(col) != kErledigtColumn)
            return;
        // With the header shown, drawn row 1 is record 0, and the header itself becomes -1, for
        // which DoneIcon returns nothing. Without a header the row is used as it is.
        const std::optional<QPixmap> icon = DoneIcon(row - (gridData->ShowColumnHeader() ? 1 : 0));
        if (!icon || icon->isNull())
            return;
        // The icon is a square with 2 pixels free above and below, centred across the cell: a cell
        // 32 high gives a side of 28.
        const qreal side = rect.height() - 4;
        const QRectF target(rect.center().x() - side / 2, rect.top() + 2, side, side);
        // The empty source rectangle stands for the whole pixmap, which is scaled to the target.
        painter->drawPixmap(target, *icon, QRectF());
    };
}

// Empties the table before loading, so that positions of the previous document don't stay on
// screen, not even when the new document has none.
void TBelegPosListFr::Init(int rechnr)
{
    frechnr = rechnr;
    fdbVisible = RohDBVisible(Host());
    EmptyVT(VirtualTable1);
    LoadComponent(
            gridData,
            [rechnr](int, bool &more) {
                // The answer holds all the positions at once, so no further page is asked for.
                more = false;
                return ClientModule2->GetVerkaufMethodsDMClient()->BelegPositionen(rechnr);
            },
            [this](MemTable &page) { PageArrived(page); }, QStringLiteral("BelegPos"));
}

// Copies the answer into the table and then brings formats and columns in line with the current
// settings. An empty answer leaves the grid as Init emptied it.
void TBelegPosListFr::PageArrived(MemTable &page)
{
    if (page.IsEmpty())
        return;
    JustFill(gridData, VirtualTable1, page);
    // The columns are set with the first rows only; later documents reuse them.
    if (gridData->ColumnCount() == 0)
        gridData->SetColumns(kPosColumns);
    TrySetCurrency(VirtualTable1, QStringLiteral("brutto"));
    TrySetCurrency(VirtualTable1, QStringLiteral("netto"));
    TrySetPercentage(VirtualTable1, QStringLiteral("db"));
    gridData->SetRealRowCount();
    // The column list holds both price columns and DB, so the switch and the DB setting have to be
    // applied once the columns exist. A switch toggled before the first rows arrived takes effect
    // here too.
    SetNetto(Switch1->isChecked());
    ToggleSecrets(fdbVisible);
}

// Shows one price column and hides the other. It serves both the switch and direct calls, and
// keeps the two in step.
void TBelegPosListFr::SetNetto(bool netto)
{
    // Changing the switch fires toggled, which calls this method again with the same value. That
    // inner call finds the switch already right, so it goes no deeper.
    if (Switch1->isChecked() != netto)
        Switch1->setChecked(netto);
    const QString brutto = QStringLiteral("brutto"), nettoId = QStringLiteral("netto");
    ShowHideCols(gridData, {netto ? nettoId : brutto}, {netto ? brutto : nettoId});
    gridData->AutoSize();
}

void TBelegPosListFr::ToggleSecrets(bool aIsVisible)
{
    fdbVisible = aIsVisible;
    const QString db = QStringLiteral("db");
    ShowHideCols(gridData, aIsVisible ? QStringList{db} : QStringList{},
                 aIsVisible ? QStringList{} : QStringList{db});
    gridData->AutoSize();
}

void TBelegPosListFr::GridTap(int row)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    // Record numbers start at 1 and grid rows at 0, so row 0 is record 1.
    VirtualTable1.SetRecNo(row + 1);
    const int rechnr = VirtualTable1.FieldByName(QStringLiteral("rechnr")).AsInteger();
    const int nr = VirtualTable1.FieldByName(QStringLiteral("nr")).AsInteger();
    Host().Open<IBelegPosDetailScreen>(
            kBelegPosDetailScreen, [rechnr, nr](IBelegPosDetailScreen &s) { s.Init(rechnr, nr); });
}

// Gives the picture for a record, or nothing while it is still loading, the row is out of range or
// the field is missing. It is called while cells are drawn, so it reads the value by row and
// leaves the table's current record where it is.
std::optional<QPixmap> TBelegPosListFr::DoneIcon(int row)
{
    const MemField *field = VirtualTable1.FindField(QStringLiteral("erledigt_bild"));
    if (row < 0 || row >= VirtualTable1.RecordCount() || !field)
        return std::nullopt;
    const int imageindex = field->VariantAt(VirtualTable1.RowAt(row)).toInt();
    // An entry without a picture means that the request is still under way, and it is returned as
    // such. Init does not empty this store, so icons are reused from one document to the next.
    if (const auto cached = FIcons.constFind(imageindex); cached != FIcons.constEnd())
        return *cached;
    // Many cells share an index: the first asks, the others wait for its picture.
    FIcons.insert(imageindex, std::nullopt);
    Call<QString>(
            [imageindex](int) {
                return std::make_unique<QString>(
                        ClientModule2->GetFileMethodsDMClient()->GetIcon(imageindex));
            },
            [this, imageindex](QString *base64) {
                QPixmap icon;
                icon.loadFromData(QByteArray::fromBase64(base64->toLatin1()));
                // Data that can't be decoded leaves a null pixmap here. It counts as loaded, so it
                // isn't asked for again, and the drawing code skips it.
                FIcons.insert(imageindex, icon);
                // The cells were drawn without the icon while it was loading, so they have to be
                // painted again.
                gridData->viewport()->update();
            },
            QStringLiteral("BelegPosIcon"));
    return std::nullopt;
}

// ---- one position -------------------------------------------------------------------------

TBelegPosDetailFr::TBelegPosDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MListView1 = KundListLook::NewRowList(this, QStringLiteral("MListView1"));
    // Thirteen rows are more than a phone shows at once: the list fills the screen and scrolls.
    MListView1->SetTopAligned(false);
    layout->addWidget(MListView1, 1);
    // Passes on the caption instead of the row's index, so rows can be moved in Init without a
    // change to RowTapped.
    connect(MListView1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        RowTapped(MListView1->ItemData(index.row(), QStringLiteral("Text")).toString());
    });
}

// Loads one position and builds its rows anew from the answer. A field without a value keeps its
// row, so the same thirteen captions appear for every position.
void TBelegPosDetailFr::Init(int rechnr, int nr)
{
    frechnr = rechnr;
    fnr = nr;
    fdbVisible = RohDBVisible(Host());
    const int seq = ++fseq;
    Call<MemTable>(
            [rechnr, nr](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->PositionDetail(rechnr, nr);
            },
            [this, seq](MemTable *data) {
                // Drops an answer that a later Init has overtaken, which would show the wrong
                // position under the new numbers.
                if (seq != fseq)
                    return;
                data->First();
                // Set before the DB row below reads the field's display text.
                TrySetPercentage(*data, QStringLiteral("db"));
                const auto text = [data](const char *field) {
                    return KundListLook::FieldText(*data, QLatin1String(field));
                };
                // A missing or null field counts as 0. For the article and customer numbers this
                // means that RowTapped has nothing to open.
                const auto number = [data](const char *field) {
                    const MemField *f = data->FindField(QLatin1String(field));
                    return f && !f->IsNull() ? f->AsVariant().toDouble() : 0.0;
                };
                // Both numbers change in the same step as the rows, so a tap opens the article or
                // customer of the position on screen even while another one is loading.
                FArtNr = int(number("artnr"));
                FKundNr = int(number("kundnr"));
                const MemField *when = data->FindField(QStringLiteral("redatzeit"));
                const MemField *db = data->FindField(QStringLiteral("db"));
                MListView1->ClearItems();
                MListView1->BeginUpdate();
                using ListViewUtils::AddItem;
                AddItem(MListView1, QStringLiteral("Art."), text("art"));
                AddItem(MListView1, QStringLiteral("Beleg-Nr."), text("rechnr"));
                AddItem(MListView1, QStringLiteral("Datum-Uhrzeit"),
                        when && !when->IsNull() ? THelperDate::LongerDate(when->AsDateTime())
                                                : QString());
                AddItem(MListView1, QStringLiteral("Filiale"), text("filiale"));
                AddItem(MListView1, QStringLiteral("Erledigt"), text("erledigt"));
                AddItem(MListView1, QStringLiteral("Fabrikat"), text("fabrikat"));
                AddItem(MListView1, QStringLiteral("Art.Nr."), text("artnr"));
                AddItem(MListView1, QStringLiteral("Art.Bez."), text("artbez"));
                AddItem(MListView1, QStringLiteral("Kunden-Nr."), text("kundnr"));
                AddItem(MListView1, QStringLiteral("Kunden-Name"),
                        text("vorname") + QLatin1Char(' ') + text("nachname"));
                // A missing amount reaches this row as 0, whereas a missing DB value leaves its
                // row empty.
                ListViewUtils::AddMoneyItem(MListView1, QStringLiteral("Brutto"), {},
                                            number("brutto"));
                ListViewUtils::AddMoneyItem(MListView1, QStringLiteral("Netto"), {},
                                            number("netto"));
                AddItem(MListView1, QStringLiteral("DB"),
                        db && !db->IsNull() ? db->DisplayText() : QString());
                MListView1->EndUpdate();
                // The rows are new, so the DB row has to be hidden again if it may not be seen.
                ApplySecrets();
            },
            QStringLiteral("PositionDetail"));
}

// Before the rows have arrived there is no DB row to change; the value is then only stored.
void TBelegPosDetailFr::ToggleSecrets(bool aIsVisible)
{
    fdbVisible = aIsVisible;
    ApplySecrets();
}

// Hides caption and value of the DB row, while the item itself stays in the list, so the other
// rows keep their index.
void TBelegPosDetailFr::ApplySecrets()
{
    for (int i = 0; i < MListView1->ItemCount(); ++i)
        if (MListView1->ItemData(i, QStringLiteral("Text")).toString() == QLatin1String("DB")) {
            MListView1->SetItemObjectVisible(i, QStringLiteral("Text"), fdbVisible);
            MListView1->SetItemObjectVisible(i, QStringLiteral("Detail"), fdbVisible);
        }
}

// Leads from the two article rows to the article and from the two customer rows to the customer; a
// tap on another row does nothing. The captions compared here must match those that Init adds, or
// the row stops responding.
void TBelegPosDetailFr::RowTapped(const QString &caption)
{
    const int artnr = FArtNr, kundnr = FKundNr;
    // A text line has no article and a cash sale no customer: nothing to open then.
    if ((caption == QLatin1String("Art.Nr.") || caption == QLatin1String("Art.Bez.")) && artnr > 0)
        Host().Open<IArtikelDetailScreen>(
                kArtikelDetailScreen,
                [artnr](IArtikelDetailScreen &card) { card.LoadArtikel(artnr); });
    else if ((caption == QLatin1String("Kunden-Nr.") || caption == QLatin1String("Kunden-Name"))
             && kundnr > 0)
        Host().Open<IKundenDetailScreen>(
                kKundenDetailScreen,
                [kundnr](IKundenDetailScreen &record) { record.Init(kundnr, 0); });
}
