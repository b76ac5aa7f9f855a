/*
 * Shows a customer's turnover as a grid with a bar chart, by year and by month, and links the two.
 * A tap on a year opens a small popup with two buttons, which leads to that year's documents or to
 * its months. Both turnover frames load in the same way: Init takes a new sequence number, the
 * fetch carries it along, and the answer fills table, grid and chart if the number is still the
 * latest. The tables get their fields in the constructors, before the first answer can be stored.
 */
#include "app/customers/KundenUmsatzFr.h"

#include "api/ClientModule2.h"
#include "app/customers/BelegeListFr.h"
#include "gui/blocks/base/ChartHelper.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/GlobalProperties.h"
#include "shared/KundeDSShared.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

TZOQFGrid *NewGrid(QWidget *owner, MemTable &table, std::vector<TZoqColumn> columns)
{
    auto *grid = new TZOQFGrid(owner);
    grid->setObjectName(QStringLiteral("gridData"));
    grid->SetDataSource(&table);
    grid->SetColumns(std::move(columns));
    return grid;
}

// Hands back two things: the view as the result and the chart through the reference. The view owns
// the chart, so the frames must not delete it themselves.
QChartView *NewChartView(QWidget *owner, QChart *&chart)
{
    chart = new QChart;
    chart->legend()->hide();
    auto *view = new QChartView(chart, owner);
    view->setObjectName(QStringLiteral("ChartUmsatz"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(160);
    return view;
}

// The amounts come from the server as formatted text and are stored that way.
void AddStringFields(MemTable &table, const QStringList &names)
{
    for (const QString &name : names)
        table.AddField(name, FieldType::String, 60);
}

} // namespace

// ---- turnover by year ---------------------------------------------------------------------

TKundenUmsatzJahrFr::TKundenUmsatzJahrFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // AppendRecord in Init fills the fields by position, so this order and the one there must
    // agree.
    AddStringFields(VirtualTable1, {QStringLiteral("jahr"), QStringLiteral("umsatz"),
                                    QStringLiteral("rang"), QStringLiteral("rang_proz")});
    VirtualTable1.Open();
    gridData = NewGrid(this, VirtualTable1,
                       {{QStringLiteral("jahr"), QStringLiteral("Jahr")},
                        {QStringLiteral("umsatz"), QStringLiteral("Umsatz Brutto")},
                        {QStringLiteral("rang"), QStringLiteral("Rang Umsatz")},
                        {QStringLiteral("rang_proz"), QStringLiteral("Rang %")}});
    layout->addWidget(gridData, 1);
    chartView = NewChartView(this, ChartUmsatz);
    layout->addWidget(chartView, 1);
    connect(gridData, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { GridTap(index.row()); });
}

TKundenUmsatzJahrFr::~TKundenUmsatzJahrFr()
{
    // The popup is a window of its own, so it is closed when the tab it belongs to goes away.
    if (fpopup)
        fpopup->Close();
}

void TKundenUmsatzJahrFr::Init(int kundnr)
{
    FKundNr = kundnr;
    // If the tab is started for one customer with number 1 and then for another with number 2, a
    // late answer to the first still carries 1 and is dropped.
    const int seq = ++fseq;
    // The first function fetches and works with the copied number alone; the second one uses the
    // frame's members and takes over the result.
    Call<TKundenblattUmsatzNachJahren>(
            [kundnr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->KundenblattUmsatzNachJahren(
                        kundnr);
            },
            [this, seq](TKundenblattUmsatzNachJahren *result) {
                if (seq != fseq)
                    return;
                // Shown again, the tab starts from an empty table rather than adding the years
                // a second time.
                VirtualTable1.DisableControls();
                EmptyVT(VirtualTable1);
                // Without values the table stays empty, but grid and chart are still refreshed, so
                // nothing of the previous customer remains in view.
                if (result->Values)
                    for (int i = 0; i < result->Values->Count(); ++i) {
                        const TKundenblattUmsatzNachJahrenItem &item = *result->Values->Item(i);
                        VirtualTable1.AppendRecord({item.Jahr, item.BruttoumsatzStr,
                                                    QString::number(item.Rang),
                                                    item.Rang_prozentStr});
                    }
                VirtualTable1.EnableControls();
                RefreshGrid(gridData);
                THelperChart::DataBind_Bar(ChartUmsatz, result->Chart.get());
            },
            QStringLiteral("KundenUmsatzJahr"));
}

void TKundenUmsatzJahrFr::GridTap(int row)
{
    if (row < 0 || row >= VirtualTable1.RecordCount())
        return;
    VirtualTable1.SetRecNo(row + 1);
    const QString jahr = VirtualTable1.FieldByName(QStringLiteral("jahr")).AsString();
    // The total row is no year, so a tap on it opens nothing.
    if (jahr == kSumRow)
        return;
    fJahr = jahr.toInt();
    // Collects the years of all rows except the total for the document list. The rows are read by
    // position, which leaves the tapped row current.
    QList<int> years;
    const MemField &field = VirtualTable1.FieldByName(QStringLiteral("jahr"));
    for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos) {
        const QString text = field.VariantAt(VirtualTable1.RowAt(pos)).toString();
        if (text != kSumRow)
            years << text.toInt();
    }
    // A popup for another year is closed first, so one is open at a time and fpopup refers to the
    // new one.
    if (fpopup)
        fpopup->Close();
    auto *signpost = new TKundstBrutSignPostFr;
    signpost->setFixedHeight(120);
    const QPointer<TKundenUmsatzJahrFr> self(this);
    // The choice closes the popup. The popup could outlast the tab, hence the guarded pointer, and
    // it may already be closed, hence the second check.
    signpost->SetOnSelected([self] {
        if (self && self->fpopup)
            self->fpopup->Close();
    });
    // Given before the popup is shown, because the buttons open their screens with the stored
    // values.
    signpost->Init(FKundNr, fJahr, years);
    fpopup = TZOQPopupF::ShowPopup(signpost, {.size = TZOQPopupSize::Small});
    fpopup->SetCaption(QString::number(fJahr));
}

// ---- the signpost -------------------------------------------------------------------------

TKundstBrutSignPostFr::TKundstBrutSignPostFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QHBoxLayout(this);
    // Makes one button per choice; the choice is fixed in the click handler, and the "tag"
    // property carries its number as well.
    const auto tile = [this, layout](const QString &caption, TOptions option) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QStringLiteral("btn") + caption);
        button->setMinimumHeight(Style::Metrics().touchTarget * 2);
        button->setProperty("tag", int(option));
        connect(button, &QPushButton::clicked, this, [this, option] { Choose(option); });
        layout->addWidget(button);
        return button;
    };
    btnKartei = tile(QStringLiteral("Kartei"), TOptions::Kartei);
    btnMonat = tile(QStringLiteral("Monatumsatz"), TOptions::Monat);
    // Replaces the name that tile() built from the caption, which would be "btnMonatumsatz".
    btnMonat->setObjectName(QStringLiteral("btnMonat"));
}

void TKundstBrutSignPostFr::Init(int kundnr, int jahr, const QList<int> &jahrlist)
{
    fKundNr = kundnr;
    fJahr = jahr;
    fJahrList = jahrlist;
}

void TKundstBrutSignPostFr::Choose(TOptions option)
{
    // The values are copied because the popup with this frame may be closed before the new screen
    // is set up.
    const int kundnr = fKundNr, jahr = fJahr;
    if (option == TOptions::Kartei) {
        const QList<int> jahrlist = fJahrList;
        // The screen is opened by its class name; if the frame is of another type, the cast gives
        // null and Init is skipped.
        Host().OpenFrame(QStringLiteral("TBelegeListFr"), [kundnr, jahr, jahrlist](TServicesFr *f) {
            if (auto *list = qobject_cast<TBelegeListFr *>(f))
                list->Init(kundnr, jahr, jahrlist);
        });
    } else {
        Host().OpenFrame(QStringLiteral("TKundenUmsatzMonatFr"), [kundnr, jahr](TServicesFr *f) {
            if (auto *months = qobject_cast<TKundenUmsatzMonatFr *>(f))
                months->Init(kundnr, jahr);
        });
    }
    // Comes last, since the handler closes the popup this frame sits in; no member may be used
    // after it.
    if (OnSelected)
        OnSelected();
}

// ---- turnover by month --------------------------------------------------------------------

TKundenUmsatzMonatFr::TKundenUmsatzMonatFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Month and quantity are numbers, so that a sort puts October after February.
    VirtualTable1.AddField(QStringLiteral("monat"), FieldType::Integer);
    // The text fields are added in two groups so that "menge" sits between them: AppendRecord in
    // Init fills by position and expects month, net, gross, gross profit, quantity, margin.
    AddStringFields(VirtualTable1, {QStringLiteral("nsummestr"), QStringLiteral("bsummestr"),
                                    QStringLiteral("rohertragstr")});
    VirtualTable1.AddField(QStringLiteral("menge"), FieldType::Integer);
    AddStringFields(VirtualTable1, {QStringLiteral("dbstr")});
    VirtualTable1.Open();
    gridData = NewGrid(this, VirtualTable1,
                       {{QStringLiteral("monat"), QStringLiteral("Monat")},
                        {QStringLiteral("nsummestr"), QStringLiteral("N-Umsatz")},
                        {QStringLiteral("bsummestr"), QStringLiteral("B-Umsatz")},
                        {QStringLiteral("rohertragstr"), QStringLiteral("Rohertrag")},
                        {QStringLiteral("menge"), QStringLiteral("Menge")},
                        {QStringLiteral("dbstr"), QStringLiteral("DB")}});
    layout->addWidget(gridData, 1);
    chartView = NewChartView(this, ChartUmsatz);
    layout->addWidget(chartView, 1);
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        // The header reports a logical section; it is turned into the visual position, then into
        // the real column, whose ID is also the name of the field to sort by. A position without a
        // column is ignored.
        const int col = gridData->RealColumn(gridData->horizontalHeader()->visualIndex(logical));
        if (col >= 0 && col < gridData->ColumnCount())
            SortBy(gridData->Column(col).ID);
    });
}

TKundenUmsatzMonatFr::~TKundenUmsatzMonatFr() = default;

void TKundenUmsatzMonatFr::Init(int kundnr, int jahr)
{
    // Works as in the yearly frame: an answer with an older number is dropped, so quick changes of
    // year do not mix.
    const int seq = ++fseq;
    Call<TKundenstammStatistikMonatsumsatz>(
            [kundnr, jahr](int) {
                return ClientModule2->GetKundeMethodsDMClient()->KundenstammStatistikMonatsumsatz(
                        kundnr, jahr);
            },
            [this, seq](TKundenstammStatistikMonatsumsatz *result) {
                if (seq != fseq)
                    return;
                VirtualTable1.DisableControls();
                EmptyVT(VirtualTable1);
                const QLocale device;
                if (result->Values)
                    for (int i = 0; i < result->Values->Count(); ++i) {
                        const auto &item = *result->Values->Item(i);
                        // The quantity comes as text in the device's number format; a part
                        // counts as a whole piece.
                        const double menge = device.toDouble(item.Menge);
                        // The quantity is rounded up: "2,5" under a German locale is read as 2.5
                        // and stored as 3. Text that is no number gives 0. The percent sign is
                        // added here, so "dbstr" holds display text.
                        VirtualTable1.AppendRecord({item.Monat, item.NSummeStr, item.BSummeStr,
                                                    item.RohertragStr, int(std::ceil(menge)),
                                                    QString(item.DBStr + QLatin1Char('%'))});
                    }
                VirtualTable1.EnableControls();
                RefreshGrid(gridData);
                THelperChart::DataBind_Bar(ChartUmsatz, result->ChartBrutto.get());
            },
            QStringLiteral("KundenUmsatzMonat"));
    // Gross profit and margin stay hidden unless the session allows them.
    ToggleSecrets(
            Host().GetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility)).toBool());
}

// Hides or shows both columns, so it can be called again when the permission changes. It works on
// the columns the constructor made and needs no data.
void TKundenUmsatzMonatFr::ToggleSecrets(bool aIsVisible)
{
    for (const char *id : {"dbstr", "rohertragstr"}) {
        const int col = gridData->RealColumnByID(QLatin1String(id));
        // A column the grid does not have gives a negative index and is skipped.
        if (col >= 0)
            gridData->setColumnHidden(col, !aIsVisible);
    }
    // The widths are worked out again, as the set of visible columns has changed.
    gridData->AutoSize();
}

void TKundenUmsatzMonatFr::SortBy(const QString &columnId)
{
    // Sorts the loaded rows without asking the server. The table's own index text remembers the
    // state: the first tap on "monat" sets "monat", the second "monat desc", and the third finds a
    // different text and sets "monat" again.
    VirtualTable1.SetIndexFieldNames(VirtualTable1.IndexFieldNames() == columnId
                                             ? columnId + QStringLiteral(" desc")
                                             : columnId);
    RefreshGrid(gridData);
}
