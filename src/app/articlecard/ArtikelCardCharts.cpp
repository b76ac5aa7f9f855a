/*
 * Builds the comparison charts into the card's figure cells and feeds them from the query answers.
 * The constructor makes the tables and then one view for each entry of Defs, so code that walks
 * Defs may use what View returns without a null check. Show copies the answers into the tables,
 * adds the shown article where the group rows lack it, and hands each view a finished list of
 * bars, so a later change to a table does not reach a drawn chart. SetVisible and SetMaximizedLook
 * then apply the permission to see profits. The sales history takes its own path: BindHistory
 * binds its data to the pager's Qt charts without these tables.
 */
#include "app/articlecard/ArtikelCardCharts.h"

#include "app/articlecard/ArtikelCardHistoryPager.h"
#include "app/articlecard/ArtikelDetailNewFr.h"
#include "framework/HelperDate.h"
#include "gui/blocks/base/ChartHelper.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/framework/MainOptionsFr.h"
#include "shared/ChartDSShared.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QChart>
#include <QFrame>
#include <QLabel>
#include <QListWidgetItem>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The colours the charts take: the shown article, and each drawn field's own.
const QColor kShown(0x90, 0xEE, 0x90);
const QColor kOthers(0x46, 0x82, 0xB4);
// FieldColor picks from these by the position of the field in its own list, so both must keep the
// same order; the sixth colour belongs to no listed field.
const QColor kFieldColors[]
        = {QColor(0xAD, 0xD8, 0xE6), QColor(0xFF, 0x8C, 0x00), QColor(0xFF, 0xD7, 0x00),
           QColor(0xBD, 0xB7, 0x6B), QColor(0xE9, 0x96, 0x7A), QColor(0xFF, 0x45, 0x00)};
// The small chart's height inside its cell.
constexpr int kChartHeight = 64;

QColor FieldColor(const QString &field)
{
    static const QStringList fields{QStringLiteral("brutto"),
                                    QStringLiteral("rohertraginklverbesserung"),
                                    QStringLiteral("dbinklverbesserung"),
                                    QStringLiteral("verfbestand"), QStringLiteral("menge")};
    // indexOf gives -1 for a field that is not listed, such as "bestellt" or "lbalter", which then
    // takes colour 5; "brutto" is at 0 and takes the first colour.
    const int i = int(fields.indexOf(field));
    return kFieldColors[i < 0 ? 5 : i];
}

// The row is a row number as RowAt returns it, not a position in the current order. A missing
// field reads as 0 here, and as 0.0 or empty text in the two helpers below, so an answer with
// fewer columns can still be drawn.
int IntAt(const MemTable &t, const char *field, int row)
{
    const MemField *f = t.FindField(QString::fromLatin1(field));
    return f ? f->VariantAt(row).toInt() : 0;
}

double FloatAt(const MemTable &t, const QString &field, int row)
{
    const MemField *f = t.FindField(field);
    return f ? f->VariantAt(row).toDouble() : 0.0;
}

QString TextAt(const MemTable &t, const char *field, int row)
{
    const MemField *f = t.FindField(QString::fromLatin1(field));
    return f ? f->VariantAt(row).toString() : QString();
}

// The gross-profit chart and the two margin charts show only to staff who may see profits.
bool IsSecret(const QString &name)
{
    // The check goes by chart name, not by drawn field, so a renamed entry in Defs, or a new one
    // that draws profit or margin, has to be entered here as well.
    return name == QLatin1String("Chart3") || name == QLatin1String("Chart4")
           || name == QLatin1String("Chart13");
}

void ClearChart(QChart *chart)
{
    // Deletes the series too, which leaves the axes without users before they are taken out.
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        // removeAxis gives the ownership of the axis back to the caller, so without the delete
        // each new binding would leave the old axes behind. axes() returns its own list, which the
        // removal does not disturb.
        chart->removeAxis(axis);
        delete axis;
    }
}

} // namespace

const std::vector<TArtikelCardCharts::TChartDef> &TArtikelCardCharts::Defs()
{
    using K = TKind;
    // The names are the keys of fViews and must be unique, and the order here is the order in
    // which Show draws and Views lists. The caption only says which cell holds the chart, while
    // the field decides what is drawn: Chart13 sits in "Bestand" and draws dbinklverbesserung. For
    // a bar chart on vtGroup the field is also its sort order, unless all are ordered by gross
    // price.
    static const std::vector<TChartDef> defs{
            {"Chart10", false, "Reserviert", K::Bars, vtGroup, "brutto"},
            {"Chart13", false, "Bestand", K::Bars, vtGroup, "dbinklverbesserung"},
            {"Chart16", false, "Verfügbar", K::Bars, vtGroup, "verfbestand"},
            {"Chart17", false, "Bestellt", K::Bars, vtGroup, "bestellt"},
            {"Chart14", false, "Top U", K::RankList, vtRanks, "numsatz"},
            {"Chart15", false, "VM 90", K::Bars, vt90, "menge"},
            {"Chart1", true, "Brutto", K::Bars, vtGroup, "brutto"},
            {"Chart3", true, "Rohertrag", K::Bars, vtGroup, "rohertraginklverbesserung"},
            {"Chart4", true, "DB", K::Bars, vtGroup, "dbinklverbesserung"},
            {"Chart5", true, "Verfügbar", K::Bars, vtGroup, "verfbestand"},
            {"Chart18", true, "Bestellt", K::Bars, vtGroup, "bestellt"},
            {"Chart11", true, "Prov", K::Bars, vt30, "menge"},
            {"Chart12", true, "RW", K::Bars, vt60, "menge"},
            {"Chart7", true, "RW", K::Bars, vtAge, "lbalter"},
            {"Chart8", true, "U-Ant%/rel. S", K::Pie, vtTurnover, "numsatz"},
            {"Chart9", true, "Top U", K::RankList, vtRanks, "numsatz"},
            {"Chart6", true, "VM 90", K::Bars, vt90, "menge"}};
    return defs;
}

TArtikelCardCharts::TArtikelCardCharts(TArtikelDetailNewFr &card)
    : fCard(card)
{
    // The tables are numbered from 1 while the enum starts at 0, so vtGroup is "VirtualTable1" and
    // vt60, the last, is "VirtualTable7".
    for (int t = 0; t < kTableCount; ++t)
        fTables[size_t(t)]
                = std::make_unique<MemTable>(QStringLiteral("VirtualTable%1").arg(t + 1));
    Build();
}

TArtikelCardCharts::~TArtikelCardCharts()
{
    // The two entries belong to this object, so they leave the options list before the unique_ptrs
    // delete them. fOptions is null if AddOptions never got a list or the list has been destroyed
    // since.
    if (fOptions) {
        fOptions->RemoveItemExplicitely(fVisibilityItem.get());
        fOptions->RemoveItemExplicitely(fOrderItem.get());
    }
}

void TArtikelCardCharts::Build()
{
    for (const TChartDef &def : Defs()) {
        const auto &cells = def.erweitert ? fCard.fErweitert : fCard.fKompakt;
        // The cell is found by its caption, which therefore has to match the card's text exactly.
        // Captions contain umlauts and are read as UTF-8; names and fields are plain ASCII.
        QFrame *cell = cells.at(QString::fromUtf8(def.cell)).frame;
        const auto shape = def.kind == TKind::Pie        ? TArtikelCardChartView::TShape::Pie
                           : def.kind == TKind::RankList ? TArtikelCardChartView::TShape::Stacked
                                                         : TArtikelCardChartView::TShape::Bars;
        auto *view = new TArtikelCardChartView(shape, cell);
        view->setObjectName(QString::fromLatin1(def.name));
        QObject::connect(view, &TArtikelCardChartView::BarTapped, view,
                         [this, view](int index) { fCard.ChartClicked(view, index); });
        fViews[QString::fromLatin1(def.name)] = view;
        // Must come before ReturnHome, which looks the cell up here and does nothing for a view
        // without one.
        fHomes[view] = cell;
        AttachMenu(view);
        ReturnHome(view);
        view->hide();
    }
    QFrame *cell = fCard.fErweitert.at(QStringLiteral("Top Roh")).frame;
    fHistory = new TArtikelCardHistoryPager(cell);
    fHistory->setFixedHeight(kChartHeight);
    static_cast<QBoxLayout *>(cell->layout()->itemAt(0)->layout())->addWidget(fHistory);
    fHistory->hide();
}

void TArtikelCardCharts::AttachMenu(TArtikelCardChartView *view)
{
    // "Max" lays the chart over the main form and "Min" puts it back; the card is told of both,
    // so that a maximised chart shows its scale and takes taps. "Grid" lists its bars.
    const QPointer<TArtikelDetailNewFr> card(&fCard);
    // The menu's callbacks hold guarded pointers because they can run after the card or the view
    // is gone. "Max" and "Min" then do nothing, and "Grid" gets a table with its three columns and
    // no rows.
    const QPointer<TArtikelCardChartView> chart(view);
    TChartMenuFr::Attach(
            view, {.figures = [chart] { return BarFigures(chart ? chart->Bars() : QList<TBar>()); },
                   .maximized =
                           [card, chart](QWidget *) {
                               if (card && chart)
                                   card->ChartMaximized(chart);
                           },
                   .minimized =
                           [card, chart](QWidget *) {
                               if (card && chart)
                                   card->ChartMinimized(chart);
                           }});
}

std::shared_ptr<MemTable> TArtikelCardCharts::BarFigures(const QList<TBar> &bars)
{
    // The values in AppendRecord go by position, so they must follow the order in which the fields
    // are added: label, article, value.
    auto table = std::make_shared<MemTable>(QStringLiteral("ChartDataSet1"));
    table->AddField(QStringLiteral("Text"), FieldType::String, 100);
    table->AddField(QStringLiteral("Artikel"), FieldType::Integer);
    table->AddField(QStringLiteral("Wert"), FieldType::Float);
    table->Open();
    for (const TBar &bar : bars)
        table->AppendRecord({bar.label, bar.artnr, bar.value});
    return table;
}

bool TArtikelCardCharts::AtHome(const TArtikelCardChartView *view) const
{
    // The map is keyed by non-const pointers, hence the cast; the view is not changed. A view that
    // is not in the map counts as not at home.
    QWidget *cell = fHomes.value(const_cast<TArtikelCardChartView *>(view));
    if (!cell || view->parentWidget() != cell)
        return false;
    // Having the cell as parent is not enough: the view must also be in the layout, and indexOf
    // gives -1 when it is not. The first item of the cell's layout has to be a box layout, here as
    // in Build and ReturnHome, because the cast does not check it.
    const auto *box = static_cast<QBoxLayout *>(cell->layout()->itemAt(0)->layout());
    return box->indexOf(view) >= 0;
}

void TArtikelCardCharts::ReturnHome(TArtikelCardChartView *view)
{
    QWidget *cell = fHomes.value(view);
    if (!cell)
        return;
    // Below the cell's texts: the cell grows with its chart.
    view->setParent(cell);
    // Set on each return, so a chart that was resized while maximised comes back at 64 pixels.
    view->setFixedHeight(kChartHeight);
    static_cast<QBoxLayout *>(cell->layout()->itemAt(0)->layout())->addWidget(view);
}

TArtikelCardChartView *TArtikelCardCharts::View(const QString &name) const
{
    // find instead of operator[], which would insert a null view for an unknown name. Bars relies
    // on the null result and answers with an empty list.
    const auto it = fViews.find(name);
    return it == fViews.end() ? nullptr : it->second;
}

QList<TArtikelCardCharts::TBar> TArtikelCardCharts::Bars(const QString &name) const
{
    const TArtikelCardChartView *view = View(name);
    return view ? view->Bars() : QList<TBar>();
}

// Compares the view with that of each definition in turn. A view that belongs to none gets the
// first definition, Chart10, so the result is a valid reference but no proof that the view is one
// of these charts.
const TArtikelCardCharts::TChartDef &
TArtikelCardCharts::DefOf(const TArtikelCardChartView *view) const
{
    for (const TChartDef &def : Defs())
        if (View(QString::fromLatin1(def.name)) == view)
            return def;
    return Defs().front();
}

QList<TArtikelCardChartView *> TArtikelCardCharts::Views() const
{
    QList<TArtikelCardChartView *> views;
    for (const TChartDef &def : Defs())
        views << View(QString::fromLatin1(def.name));
    return views;
}

void TArtikelCardCharts::Show(std::array<MemTable *, kTableCount> answers,
                              const TShownArticle &article, bool orderByBrutto)
{
    // Fields and rows of the previous article go first, also where there is no new answer. A table
    // without an answer is left with no fields, which the steps below take as nothing to draw.
    for (int t = 0; t < kTableCount; ++t) {
        MemTable &table = *fTables[size_t(t)];
        table.ClearFields();
        if (answers[size_t(t)]) {
            table.CopyFrom(*answers[size_t(t)]);
            if (!table.Active())
                table.Open();
        }
    }
    // The group query lists only available articles; the shown one belongs in the charts too.
    MemTable &group = *fTables[vtGroup];
    // An article with a verfbestand of 3 is expected among the rows already, while one with 0 or
    // -2 is appended. Without an answer the table has no fields and gets no row. This has to
    // happen before the charts are drawn below, so that the new row is sorted in with the others.
    // The setter skips fields the answer does not have.
    if (group.FieldCount() > 0 && article.verfbestand <= 0) {
        group.Append();
        const auto set = [&group](const char *field, const QVariant &value) {
            if (MemField *f = group.FindField(QString::fromLatin1(field)))
                f->SetAsVariant(value);
        };
        set("artnr", article.artnr);
        set("brutto", article.brutto);
        set("rohertraginklverbesserung", article.rohertrag);
        set("dbinklverbesserung", article.db);
        set("artbez", article.artbez);
        group.Post();
    }
    fOrderFields.clear();
    for (const TChartDef &def : Defs()) {
        const QString name = QString::fromLatin1(def.name);
        MemTable &table = *fTables[def.table];
        if (def.kind != TKind::Bars) {
            // One slice or rank segment per article; the pie's slices run from the last row.
            View(name)->SetBars(table.Active() ? RowsAsBars(table, QString::fromLatin1(def.field),
                                                            article.artnr, def.kind == TKind::Pie)
                                               : QList<TBar>());
        } else if (def.table == vtGroup) {
            // Each group chart carries its order: gross price for all, or its own field.
            const QString order
                    = orderByBrutto ? QStringLiteral("brutto") : QString::fromLatin1(def.field);
            fOrderFields[name] = order;
            // The group charts share one table, so each sorts it directly before drawing from it,
            // and the next one sorts it anew. Charts already drawn keep their order because their
            // bars are copies. If the field is missing the table keeps the order it has.
            if (table.FindField(order))
                table.SetIndexFieldNames(order);
            DrawField(name, table, QString::fromLatin1(def.field), article.artnr);
        } else {
            DrawField(name, table, QString::fromLatin1(def.field), article.artnr);
        }
    }
}

void TArtikelCardCharts::DrawField(const QString &name, MemTable &table, const QString &field,
                                   int shownArtnr)
{
    QList<TBar> bars;
    // Without an open table or the field the list stays empty, and passing it on below still
    // clears the bars of the previous article.
    if (table.Active() && table.FindField(field)) {
        const QColor own = FieldColor(field);
        const bool stockChart = field == QLatin1String("verfbestand");
        bars.reserve(table.RecordCount());
        for (int pos = 0; pos < table.RecordCount(); ++pos) {
            // Turns a position in the current sort order into a row number, so the bars run from
            // left to right in the order Show has just set.
            const int row = table.RowAt(pos);
            const int artnr = IntAt(table, "artnr", row);
            TBar bar{TextAt(table, "artbez", row), FloatAt(table, field, row), own, artnr};
            // The shown article stands out, except where it has no stock to show.
            if (artnr == shownArtnr
                && !(stockChart && FloatAt(table, QStringLiteral("verfbestand"), row) <= 0)) {
                // With a verfbestand of 0 the shown article keeps the ordinary colour in the stock
                // charts, but is still highlighted in the gross price chart of the same group.
                bar.color = kShown;
                bar.onTop = true;
            }
            bars << bar;
        }
    }
    View(name)->SetBars(std::move(bars));
}

QList<TArtikelCardCharts::TBar> TArtikelCardCharts::RowsAsBars(MemTable &table,
                                                               const QString &field, int shownArtnr,
                                                               bool lastFirst)
{
    QList<TBar> bars;
    const int count = table.RecordCount();
    bars.reserve(count);
    for (int i = 0; i < count; ++i) {
        // With three rows and lastFirst the positions run 2, 1, 0; otherwise 0, 1, 2.
        const int row = table.RowAt(lastFirst ? count - 1 - i : i);
        const int artnr = IntAt(table, "artnr", row);
        const bool shown = artnr == shownArtnr;
        // Slices and segments are shares of a total, so a negative value such as -5 counts as 0.
        // The article keeps its entry, and the list stays as long as the table.
        bars << TBar{TextAt(table, "artbez", row), std::max(0.0, FloatAt(table, field, row)),
                     shown ? kShown : kOthers, artnr, shown};
    }
    return bars;
}

void TArtikelCardCharts::SetVisible(bool visible, bool rohdb)
{
    for (const TChartDef &def : Defs()) {
        const QString name = QString::fromLatin1(def.name);
        // A secret chart needs both flags, the others only the first; with visible off, all are
        // hidden.
        View(name)->setVisible(visible && (!IsSecret(name) || rohdb));
    }
}

void TArtikelCardCharts::SetTitle(const QString &name, const QString &title)
{
    fTitles[name] = title;
}

void TArtikelCardCharts::SetMaximizedLook(TArtikelCardChartView *view, bool maximized, bool rohdb)
{
    const QString name = QString::fromLatin1(DefOf(view).name);
    // Without the permission a secret chart can still be maximised, but without its value scale. A
    // chart with no title set gets an empty one.
    view->SetMaximized(maximized, fTitles.value(name), !IsSecret(name) || rohdb);
}

void TArtikelCardCharts::AddOptions(TMainOptionsFr *options, bool visible, bool orderByBrutto)
{
    // Without an options list no entries are made, and VisibilityItem and OrderItem stay null.
    if (!options)
        return;
    fOptions = options;
    fVisibilityItem = std::make_unique<QListWidgetItem>(QStringLiteral("Benchmark "));
    fOrderItem = std::make_unique<QListWidgetItem>(QStringLiteral(" - Nach Brutto sortieren "));
    TMainOptionsFr::SetAccessory(fVisibilityItem.get(), visible ? TListBoxItemAccessory::Checkmark
                                                                : TListBoxItemAccessory::None);
    TMainOptionsFr::SetAccessory(fOrderItem.get(), orderByBrutto ? TListBoxItemAccessory::Checkmark
                                                                 : TListBoxItemAccessory::None);
    options->AddItemExplicitely(fVisibilityItem.get());
    options->AddItemExplicitely(fOrderItem.get());
}

void TArtikelCardCharts::BindHistory(bool months, const TChartData *data)
{
    // No data leaves the chart as it was, with its earlier bars and axes.
    if (!data)
        return;
    QChart *chart = months ? fHistory->MonthChart() : fHistory->WeekChart();
    // Clearing comes before binding, or the new series and axes would be added to those of the
    // previous article.
    ClearChart(chart);
    THelperChart::DataBind_Bar(chart, data);
    if (!months || chart->series().isEmpty())
        return;
    // The first four months are named from three months ago up to the current one.
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis)) {
            // In February the offsets -3 to 0 give November, December, January and February.
            // addMonths crosses the year and shortens the day where needed, so 31 May less three
            // months is still in February.
            const QDate today = QDate::currentDate();
            for (int i = 0; i < 4 && i < categories->count(); ++i) {
                // replace looks a category up by its text, so the old label is read first. With
                // fewer than four categories only those present are renamed.
                const QString old = categories->at(i);
                categories->replace(old, THelperDate::MonthName(today.addMonths(i - 3).month()));
            }
        }
}

QStringList TArtikelCardCharts::HistoryLabels(bool months) const
{
    // Gives the labels of the first horizontal category axis, for months with the names
    // BindHistory put in; empty while nothing has been bound.
    QChart *chart = months ? fHistory->MonthChart() : fHistory->WeekChart();
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            return categories->categories();
    return {};
}
