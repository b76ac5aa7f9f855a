/*
 * Lists salespeople with their sales beside the inherited position grid and loads the positions of
 * the one tapped. LoadVerkaufer fetches the sums, and CreateItem stores texts and vnr in the list,
 * from where PaintItem draws them and lvVerkauferItemClick reads the vnr back. A tap puts that vnr
 * into FVNR and starts LoadData, while SearchWork and GeoWork turn a request into the server calls
 * for positions and map. FIsSelectingVerkaufer tells LoadExtraData that a load comes from a tap,
 * so that the list is not fetched again for it.
 */
#include "app/analytics/VerkauferSummenFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

TVerkauferSummenFr::TVerkauferSummenFr(QWidget *owner)
    : TKarteiFr(owner)
{
    // FOrderBy takes an order code as found in the code field of the PositionColumns entries, not
    // a column index.
    FOrderBy = 5;
    std::vector<TZoqColumn> columns;
    for (const KarteiRules::TColumn &c : KarteiRules::PositionColumns())
        columns.push_back({QLatin1String(c.id), QString::fromUtf8(c.header)});
    gridData->SetColumns(std::move(columns));
    ToggleSecrets(RohDBVisible());
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        const bool same = gridData->horizontalHeader()->isSortIndicatorShown()
                          && gridData->horizontalHeader()->sortIndicatorSection() == logical;
        gridDataColumnSorted(col, same ? !FSortDesc : true);
    });

    // The salesperson list left of the grid.
    lvVerkaufer = new TMListView(this);
    lvVerkaufer->setObjectName(QStringLiteral("lvVerkaufer"));
    // Polishing applies the style's font first; without it the metrics below could measure the
    // default font and give the rows a wrong height.
    lvVerkaufer->ensurePolished();
    // Room for three text lines and some air: with a line spacing of 16 the height is at least 4 *
    // 16 + 8 = 72, and the last line PaintItem draws ends at 4 + 3 * 16 = 52.
    lvVerkaufer->SetItemHeight(qMax(Style::Metrics().touchTarget,
                                    4 * QFontMetrics(lvVerkaufer->font()).lineSpacing() + 8));
    lvVerkaufer->setMinimumWidth(160);
    lvVerkaufer->setMaximumWidth(260);
    lvVerkaufer->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool) {
        PaintItem(p, r, i);
    };
    connect(lvVerkaufer, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { lvVerkauferItemClick(index.row()); });
    // The list goes into the layout of the widget two levels above TabControl1. The cast is
    // unchecked, so a change of that nesting or of the layout's type in the base frame must be
    // followed here.
    auto *body = TabControl1->parentWidget()->parentWidget();
    static_cast<QHBoxLayout *>(body->layout())->insertWidget(2, lvVerkaufer);

    btnVerkaufer = BlocksStyle::Cell(QStringLiteral("Verkäufer"), ToolBar);
    btnVerkaufer->setObjectName(QStringLiteral("btnVerkaufer"));
    static_cast<QHBoxLayout *>(ToolBar->layout())->insertWidget(0, btnVerkaufer);
    connect(btnVerkaufer, &QPushButton::clicked, this, &TVerkauferSummenFr::btnVerkauferClick);

    // No positions before a salesperson is chosen: neither grid nor map button.
    SetIsMapRequired(false);
    TabControl1->hide();
}

void TVerkauferSummenFr::btnVerkauferClick()
{
    // isHidden() reads the list's own flag, while isVisible() is also false under a hidden parent,
    // so the toggle does not depend on the widgets around it.
    lvVerkaufer->setVisible(lvVerkaufer->isHidden());
}

// Group, period and document types are fixed when this is called, the branches only when the page
// is demanded. Both callbacks hold the frame by QPointer, since it may be gone before they run.
void TVerkauferSummenFr::LoadVerkaufer()
{
    lvVerkaufer->show();
    const QList<int> types = GetSelectedTypes();
    ClearList();
    const int level = fCurrentGrp.level, id = fCurrentGrp.id;
    // The upper bound is the day after FBis: a period of 1 to 31 March goes out as 1 March and 1
    // April.
    const double von = DayNumber::FromDateTime(FVon),
                 bis = DayNumber::FromDateTime(FBis.addDays(1));
    LoadComposedComponent(
            this, lvVerkaufer,
            [self = QPointer<TVerkauferSummenFr>(this), types, level, id, von,
             bis](int) -> TPageDemand {
                if (!self)
                    return {};
                // The branches of the shared filter, taken here on the GUI thread; the worker
                // gets a copy.
                self->FFilList = KarteiOptions::CurrentSelection().filialen;
                const std::vector<qint32> filialen = self->FFilList;
                const std::vector<qint32> typen(types.begin(), types.end());
                // The inner function captures plain copies and no frame, so it touches no widget
                // from the worker thread. It reports no further page: the sums come in one answer.
                return [filialen, typen, level, id, von, bis](int, bool &more) {
                    more = false;
                    const auto t = TIntegerArray::CreateFrom(typen);
                    const auto f = TIntegerArray::CreateFrom(filialen);
                    return CurrentClientModule2().GetAuswertungMethodsDMClient()->VerkauferSummen(
                            level, id, von, bis, t.get(), f.get());
                };
            },
            QStringLiteral("VerkauferSummen"),
            [self = QPointer<TVerkauferSummenFr>(this)](MemTable &rows) {
                if (!self)
                    return;
                for (rows.First(); !rows.Eof(); rows.Next())
                    self->CreateItem(
                            rows.FieldByName(QStringLiteral("komplettname")).AsString().trimmed(),
                            rows.FieldByName(QStringLiteral("netto")).AsFloat(),
                            rows.FieldByName(QStringLiteral("brutto")).AsFloat(),
                            rows.FieldByName(QStringLiteral("vnr")).AsInteger());
            });
}

void TVerkauferSummenFr::CreateItem(const QString &komName, double netto, double brutto, int vnr)
{
    const int i = lvVerkaufer->AddItem(TItemPurpose::None, komName);
    lvVerkaufer->SetItemData(i, QStringLiteral("Text"), komName);
    // The line break is the separator at which PaintItem splits the text again, so both places
    // must change together.
    lvVerkaufer->SetItemData(i, QStringLiteral("Detail"),
                             QString(QStringLiteral("Netto ") + MoneyStr(netto)
                                     + QStringLiteral("\r\n") + QStringLiteral("Brutto ")
                                     + MoneyStr(brutto)));
    lvVerkaufer->SetItemData(i, QStringLiteral("TextRight"), MoneyStr(brutto));
    lvVerkaufer->SetItemData(i, QStringLiteral("vnr"), vnr);
}

// Draws the name with the gross amount at its right, then the net and gross lines below. It relies
// on the keys CreateItem has set and on the row height from the constructor.
void TVerkauferSummenFr::PaintItem(QPainter *painter, const QRect &itemRect, int index)
{
    const QRect rect = itemRect.adjusted(0, 0, -16, 0);
    if (index < 0 || index >= lvVerkaufer->ItemCount() || lvVerkaufer->IsSpecialLastItem(index))
        return;
    painter->save();
    painter->setPen(Style::Palette().text);
    const QFontMetrics fm(painter->font());
    const int line = fm.lineSpacing();
    const QRect top(rect.left() + 4, rect.top() + 4, rect.width() - 8, line);
    const QString right = lvVerkaufer->ItemData(index, QStringLiteral("TextRight")).toString();
    // The amount keeps its full width and the name is cut instead: in a line of 176 pixels an
    // amount of 60 reserves 64 with its gap, which leaves 112 for the name.
    const int rw = fm.horizontalAdvance(right) + 4;
    painter->drawText(top.adjusted(0, 0, -rw, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(lvVerkaufer->ItemData(index, QStringLiteral("Text")).toString(),
                                    Qt::ElideRight, top.width() - rw));
    painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter, right);
    painter->setPen(Style::Palette().text);
    const QStringList detail = lvVerkaufer->ItemData(index, QStringLiteral("Detail"))
                                       .toString()
                                       .split(QStringLiteral("\r\n"));
    // Two detail lines at most, since the row height is reckoned for them.
    for (int i = 0; i < detail.size() && i < 2; ++i)
        painter->drawText(top.translated(0, (i + 1) * line), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(detail[i], Qt::ElideRight, top.width()));
    painter->restore();
}

void TVerkauferSummenFr::lvVerkauferItemClick(int index)
{
    if (index < 0 || index >= lvVerkaufer->ItemCount() || lvVerkaufer->IsSpecialLastItem(index))
        return;
    if (!IsMapRequired())
        SetIsMapRequired(true);
    // The flag has to be up before LoadData and down after it: a LoadExtraData reached within that
    // call then leaves the list, and with it the tapped row, as it is.
    FIsSelectingVerkaufer = true;
    FVNR = lvVerkaufer->ItemData(index, QStringLiteral("vnr")).toInt();
    LoadData();
    FIsSelectingVerkaufer = false;
}

// A load that no tap has started, such as one after a changed period, also renews the salespeople,
// whose sums depend on the same choices.
void TVerkauferSummenFr::LoadExtraData()
{
    TKarteiFr::LoadExtraData();
    if (!FIsSelectingVerkaufer)
        LoadVerkaufer();
}

void TVerkauferSummenFr::gridDataColumnSorted(int ACol, bool descending)
{
    const auto &columns = KarteiRules::PositionColumns();
    if (ACol < 0 || ACol >= int(columns.size()))
        return;
    // The grid's columns were built from this same list in the same order, so the column index
    // finds the order code directly.
    FOrderBy = columns[size_t(ACol)].code;
    FSortDesc = descending;
    LoadData();
}

// The request is captured by value, so the work reads nothing from the frame while it runs.
// Without a chosen salesperson the vnr goes out as a null value, not as 0.
TPageDemand TVerkauferSummenFr::SearchWork(const KarteiRules::TKarteiRequest &request)
{
    return [request](int page, bool &more) {
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto vnr = std::make_unique<TNullableInteger>(request.vnr ? QVariant(*request.vnr)
                                                                        : QVariant());
        return CurrentClientModule2().GetAuswertungMethodsDMClient()->KarteiPosition(
                request.level, request.id, nullptr, page, 100, request.von, request.bis,
                request.filter.get(), filialen.get(), request.orderby, request.orderbydesc, more,
                vnr.get());
    };
}

// Takes the same group, period, filter, branches and vnr as SearchWork, so that map and grid
// answer the same request, but has neither page nor order.
std::function<std::unique_ptr<MemTable>()>
TVerkauferSummenFr::GeoWork(const KarteiRules::TKarteiRequest &request)
{
    return [request] {
        const auto filialen = TIntegerArray::CreateFrom(request.filialen);
        const auto vnr = std::make_unique<TNullableInteger>(request.vnr ? QVariant(*request.vnr)
                                                                        : QVariant());
        return CurrentClientModule2().GetAuswertungMethodsDMClient()->KundenGeoPosition(
                request.level, request.id, request.von, request.bis, request.filter.get(),
                filialen.get(), vnr.get());
    };
}

void TVerkauferSummenFr::ProcessResult(MemTable &ds)
{
    if (ds.IsEmpty())
        return;
    // Must be read before AppendPage: a table without fields marks the first page, and the display
    // formats are set for that page only.
    const bool first = VirtualTable1.FieldCount() == 0;
    AppendPage(ds);
    if (first)
        FormatFields({QStringLiteral("brutto"), QStringLiteral("netto"),
                      QStringLiteral("erohertrag"), QStringLiteral("babw"), QStringLiteral("nabw"),
                      QStringLiteral("bumsatz"), QStringLiteral("numsatz")},
                     {QStringLiteral("db")}, QStringLiteral("redatzeit"));
    SizeColumns();
}
