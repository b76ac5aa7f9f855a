/*
 * Lists web shop offers for one article in a grid and draws a bar for each below it. Init restores
 * the three switches from the article settings and calls Load, which stores them back, clears the
 * view and requests the offers. The answer fills VirtualTable1, from which FillChart derives both
 * fWebShops and the bars. Whatever reorders the table must call FillChart again, because a tap
 * finds its address in fWebShops by row number.
 */
#include "app/articlecard/ArtikelTivomarkMarktpreiseFr.h"

#include "api/ClientModule2.h"
#include "app/articlecard/ArtikelViewSupport.h"
#include "doors/shell/ShellDoor.h"
#include "framework/TableUtils.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/GridUtils.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QVBoxLayout>

namespace {

// "PMPURL" has to stay last, since CellTapped takes the last column for the address, and
// ToggleSecrets looks for the ID "DB".
std::vector<TZoqColumn> OfferColumns()
{
    return {{QStringLiteral("PMPWebshop"), QStringLiteral("Anbieter")},
            {QStringLiteral("PMPProductPrice"), QStringLiteral("VK-Preis")},
            {QStringLiteral("PMPCurrency"), QStringLiteral("Währung")},
            {QStringLiteral("PMPProductDescription"), QStringLiteral("Beschreibung")},
            {QStringLiteral("DB"), QStringLiteral("DB")},
            {QStringLiteral("PMPDate"), QStringLiteral("Abfragedatum")},
            {QStringLiteral("PMPURL"), QStringLiteral("URL")}};
}

} // namespace

TArtikelTivomarkMarktpreiseFr::TArtikelTivomarkMarktpreiseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    // Each switch reports itself to CheckChanged, which needs to know which one was touched to
    // decide which of the others gives way.
    const auto check = [&](const QString &name, const QString &caption) {
        auto *box = new TTouchSwitch(caption, this);
        box->setObjectName(name);
        top->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckChanged(box); });
        return box;
    };
    chkOwn = check(QStringLiteral("chkOwn"), QStringLiteral("Eigene Preislisten"));
    chkKorvanis = check(QStringLiteral("chkKorvanis"), QStringLiteral("KORVANIS Preise"));
    chkDefault = check(QStringLiteral("chkDefault"), QStringLiteral("Aktueller Preis"));
    top->addStretch(1);
    layout->addLayout(top);

    gridData = ArtikelViews::NewSortableGrid(this, QStringLiteral("gridData"));
    gridData->SetDataSource(&VirtualTable1); // the columns come with the first answer
    connect(gridData->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TArtikelTivomarkMarktpreiseFr::HeaderClicked);
    connect(gridData, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Model rows are data rows; the header row is displayed row 0.
        CellTapped(gridData->horizontalHeader()->visualIndex(index.column()), index.row() + 1);
    });
    layout->addWidget(gridData, 1);

    Chart1 = ArtikelViews::NewChart(QString());
    Series1 = new QHorizontalStackedBarSeries;
    Chart1->addSeries(Series1);
    ChartView1 = new QChartView(Chart1, this);
    ChartView1->setObjectName(QStringLiteral("Chart1"));
    ChartView1->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(ChartView1);
    VirtualTable1.Open();
}

TArtikelTivomarkMarktpreiseFr::~TArtikelTivomarkMarktpreiseFr() = default;

void TArtikelTivomarkMarktpreiseFr::Init(int artnr)
{
    fArtNr = artnr;
    {
        // Without this flag the first setChecked that changes a switch would run CheckChanged and
        // Load, and Load would write the switches not yet restored over their stored settings.
        // Without a settings store the switches stay as they are.
        fSettingCheckBox = true;
        if (ArtikelSettingsDM) {
            chkOwn->setChecked(ArtikelSettingsDM->ShowOwnPreislisten);
            chkKorvanis->setChecked(ArtikelSettingsDM->ShowKORVANISPreise);
            chkDefault->setChecked(ArtikelSettingsDM->ShowDefPreisliste);
        }
        fSettingCheckBox = false;
    }
    Load();
    ToggleSecrets(ArtikelViews::GlobalBool(GlobalProperty::kRohDBVisibility));
}

// Finds the column by its ID, so its place in the grid does not matter, and fits the widths anew
// once it is hidden or shown.
void TArtikelTivomarkMarktpreiseFr::ToggleSecrets(bool aIsVisible)
{
    for (int c = 0; c < gridData->ColumnCount(); ++c)
        if (gridData->Column(c).ID == QLatin1String("DB"))
            gridData->setColumnHidden(c, !aIsVisible);
    gridData->AutoSize();
}

// The switch just touched wins. Turning on the default price with own lists off and KORVANIS on
// sets own on and KORVANIS off; turning KORVANIS on while the default price is on turns the
// default off. The flag keeps these corrections from calling back in here, so one tap makes one
// request.
void TArtikelTivomarkMarktpreiseFr::CheckChanged(QCheckBox *changed)
{
    if (fSettingCheckBox)
        return;
    // The current default price goes only with the own price lists alone.
    const bool mixed = !chkOwn->isChecked() || chkKorvanis->isChecked();
    fSettingCheckBox = true;
    if (changed == chkDefault) {
        if (chkDefault->isChecked() && mixed) {
            chkOwn->setChecked(true);
            chkKorvanis->setChecked(false);
        }
    } else if (chkDefault->isChecked() && mixed) {
        chkDefault->setChecked(false);
    }
    fSettingCheckBox = false;
    Load();
}

// Saves the switches even before the answer is in. The table, the shops and the bars are cleared
// first, so that a tap meanwhile finds no address of the former offers.
void TArtikelTivomarkMarktpreiseFr::Load()
{
    if (fArtNr == 0)
        return;
    const bool own = chkOwn->isChecked(), korvanis = chkKorvanis->isChecked(),
               def = chkDefault->isChecked();
    if (ArtikelSettingsDM) {
        ArtikelSettingsDM->ShowOwnPreislisten = own;
        ArtikelSettingsDM->ShowKORVANISPreise = korvanis;
        ArtikelSettingsDM->ShowDefPreisliste = def;
    }
    EmptyVT(VirtualTable1);
    fWebShops.clear();
    FillChart();
    const int artnr = fArtNr;
    LoadComponent(
            gridData,
            [=](int, bool &more) {
                more = false;
                return CurrentClientModule2().GetArtikelMethodsDMClient()->TivomarkMarktpreise(
                        artnr, own, korvanis, def);
            },
            [this](MemTable &data) {
                // With no offers the grid and the chart stay as Load cleared them.
                if (data.IsEmpty())
                    return;
                EmptyVT(VirtualTable1);
                ::Fill(gridData, VirtualTable1, data);
                gridData->SetColumns(OfferColumns());
                // The columns have just been set anew, so the visibility of "DB" has to be applied
                // to them again.
                ToggleSecrets(ArtikelViews::GlobalBool(GlobalProperty::kRohDBVisibility));
                FillChart();
            },
            QStringLiteral("ArtikelTivomarkMarktpreise"));
}

// Takes the offers in displayed order, so fWebShops[0] is the first data row and the top bar. If
// one of the three fields is missing, there are no shops and the chart is emptied.
void TArtikelTivomarkMarktpreiseFr::FillChart()
{
    fWebShops.clear();
    const MemField *url = VirtualTable1.FindField(QStringLiteral("PMPURL"));
    const MemField *name = VirtualTable1.FindField(QStringLiteral("PMPWebshop"));
    const MemField *preis = VirtualTable1.FindField(QStringLiteral("PMPProductPrice"));
    if (url && name && preis)
        for (int pos = 0; pos < VirtualTable1.RecordCount(); ++pos) {
            const int row = VirtualTable1.RowAt(pos);
            fWebShops.push_back({url->VariantAt(row).toString(), name->VariantAt(row).toString(),
                                 preis->VariantAt(row).toDouble()});
        }
    std::vector<ArtikelViews::TBar> bars;
    for (const TWebShop &shop : fWebShops)
        bars.push_back({shop.name, shop.preis});
    ArtikelViews::FillHorizontalBars(Chart1, Series1, bars);
    InjectChartMenuRefresh();
}

void TArtikelTivomarkMarktpreiseFr::HeaderClicked(int section)
{
    ArtikelViews::SortGridBy(gridData, VirtualTable1, section);
    FillChart();
}

// RealColumn leads from the displayed column back to its definition, so the address is found even
// after columns were moved. Row 1 is fWebShops[0]; the header and rows past the last shop do
// nothing.
void TArtikelTivomarkMarktpreiseFr::CellTapped(int col, int row)
{
    const int real = gridData->RealColumn(col);
    if (real != gridData->ColumnCount() - 1 || row < 1 || row > int(fWebShops.size()))
        return;
    const QString address = fWebShops[size_t(row - 1)].url;
    if (!ArtikelViews::IsWebAddress(address))
        return;
    Host().Open<IWebpageScreen>(kWebpageScreen,
                                [address](IWebpageScreen &page) { page.Init(address); });
}

QStringList TArtikelTivomarkMarktpreiseFr::BarLabels() const
{
    return ArtikelViews::HorizontalBarLabels(Series1);
}

QList<double> TArtikelTivomarkMarktpreiseFr::BarValues() const
{
    return ArtikelViews::HorizontalBarValues(Series1);
}

// The chart gets half the height of the main form, or of this frame if there is no form: 800 gives
// 400. The grid takes the rest.
void TArtikelTivomarkMarktpreiseFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    const int formHeight = NewLoginF ? NewLoginF->RealHeight() : height();
    ChartView1->setFixedHeight(qMax(1, formHeight / 2));
}
