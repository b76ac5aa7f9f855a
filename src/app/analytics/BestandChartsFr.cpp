/*
 * Puts eight stock charts into one grid and fills them from three server queries. The constructor
 * creates the frames and adds them to the grid, and Init then starts the loads, two of them only
 * when there is a price-group level. Each result is copied into a member table, which is handed to
 * the charts that read its fields, and the grid is laid out again. The column choice is kept in
 * f2ColumnsLay and takes effect only through Reorganize.
 */
#include "app/analytics/BestandChartsFr.h"

#include "api/ClientModule2.h"
#include "app/analytics/BestandChartsFrames.h"
#include "framework/DayNumber.h"
#include "framework/TableUtils.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "services/DataSnapAccessDM.h"

#include <QPushButton>
#include <QVBoxLayout>

TBestandChartsFr::TBestandChartsFr(QWidget *owner)
    : TVelkoraFr(owner)
    , VTPreis(QStringLiteral("VTPreis"))
    , VirtualTable1(QStringLiteral("VirtualTable1"))
    , VTFab(QStringLiteral("VTFab"))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Button1 = BlocksStyle::Cell(QStringLiteral("Change layout"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Button1);
    VertScrollBox1 = new TChartGrid(this);
    layout->addWidget(VertScrollBox1, 1);

    QWidget *cell = VertScrollBox1->Rectangle1();
    FabBestChartAFr1 = new TFabBestChartAFr(cell);
    FabBestChartBFr1 = new TFabBestChartBFr(cell);
    FabBestChartCFr1 = new TFabBestChartCFr(cell);
    FabBestChartDFr1 = new TFabBestChartDFr(cell);
    PreisBestChartAFr1 = new TPreisBestChartAFr(cell);
    PreisBestChartBFr1 = new TPreisBestChartBFr(cell);
    PreisBestChartCFr1 = new TPreisBestChartCFr(cell);
    PreisBestChartDFr1 = new TPreisBestChartDFr(cell);
    // The element type is spelled out because the eight pointers have different classes, from
    // which a braced list could not deduce one type.
    for (QWidget *frame : std::initializer_list<QWidget *>{
                 FabBestChartAFr1, FabBestChartBFr1, FabBestChartCFr1, FabBestChartDFr1,
                 PreisBestChartAFr1, PreisBestChartBFr1, PreisBestChartCFr1, PreisBestChartDFr1})
        VertScrollBox1->AddFrame(frame);

    connect(Button1, &QPushButton::clicked, this, &TBestandChartsFr::Button1Click);
    // Set only after the eight frames are in the grid, so this callback cannot run on a
    // half-filled one.
    VertScrollBox1->OnResized = [this] {
        Reorganize();
    };
    Reorganize();
}

TBestandChartsFr::~TBestandChartsFr() = default;

// Changes the arrangement only; the loaded figures stay and no query is sent.
void TBestandChartsFr::Button1Click()
{
    f2ColumnsLay = !f2ColumnsLay;
    Reorganize();
}

void TBestandChartsFr::Reorganize()
{
    VertScrollBox1->Arrange(f2ColumnsLay,
                            ChartGridGeometry(ChartFormWidth(this), f2ColumnsLay, 8, kItemHeight),
                            kItemHeight);
}

// The arguments are turned into plain numbers that the request lambdas capture by value, so a
// request reads no member of the screen. Only the result lambdas capture this.
void TBestandChartsFr::Init(TPreisgruppenLevel preislevel, TGruppenLevelAllesGruppe gruppenlevel,
                            int id, TArtikelrankingTage tage, const QDateTime &von,
                            const QDateTime &bis)
{
    Reorganize();
    VTClear(VTPreis);
    VTClear(VTFab);
    const int filiale = DAAL->GetCurrentFiliale();
    const double dvon = DayNumber::FromDateTime(von);
    const double dbis = DayNumber::FromDateTime(bis);
    const int preis = int(preislevel);
    const int gruppe = int(gruppenlevel);

    // All groups have no price-group level: those charts stay empty.
    if (preis >= 0) {
        LoadLatest<MemTable>(
                this, fpreisLoads, QStringLiteral("PreisgruppenVMengeBestandVonBis"),
                [preis, id, filiale, dvon, dbis](int) {
                    return CurrentClientModule2()
                            .GetAuswertungMethodsDMClient()
                            ->PreisgruppenVMengeBestandVonBis(preis, id, filiale, dvon, dbis);
                },
                [this](MemTable &ds) {
                    // The charts are given the member table, not the result itself. The three can
                    // share it one after another because each walks it from the first record.
                    VTPreis.CopyFrom(ds);
                    PreisBestChartBFr1->Init(VTPreis);
                    PreisBestChartCFr1->Init(VTPreis);
                    PreisBestChartDFr1->Init(VTPreis);
                    Reorganize();
                });
        // The ranking period counts only for the deviation; the other loads use the period.
        const int tageValue = int(tage);
        LoadLatest<MemTable>(
                this, fabweichungLoads, QStringLiteral("PreisgruppenBestandsabweichung"),
                [preis, id, filiale, tageValue](int) {
                    return CurrentClientModule2()
                            .GetAuswertungMethodsDMClient()
                            ->PreisgruppenBestandsabweichung(preis, id, filiale, tageValue, 60);
                },
                [this](MemTable &ds) {
                    VirtualTable1.CopyFrom(ds);
                    // Chart A stands apart from the other price-group charts because it reads
                    // "differenz", which it takes from this query's rows.
                    PreisBestChartAFr1->Init(VirtualTable1);
                    Reorganize();
                });
    }
    // Outside the price-group condition, so the make charts are loaded for all groups as well.
    LoadLatest<MemTable>(
            this, ffabLoads, QStringLiteral("FabrikatVMengeBestandVonBis"),
            [gruppe, id, filiale, dvon, dbis](int) {
                return CurrentClientModule2()
                        .GetAuswertungMethodsDMClient()
                        ->FabrikatVMengeBestandVonBis(gruppe, id, filiale, dvon, dbis);
            },
            [this](MemTable &ds) {
                VTFab.CopyFrom(ds);
                // One result serves four charts: A reads "mengedivbestand", B "bestanddivmenge"
                // and "bestand", C and D "menge" and "bestand".
                FabBestChartAFr1->Init(VTFab);
                FabBestChartBFr1->Init(VTFab);
                FabBestChartCFr1->Init(VTFab);
                FabBestChartDFr1->Init(VTFab);
                Reorganize();
            });
}
