// The article statistics charts on the logged-in shell against the reference server: the six
// loads as the server logs them, and which article each tapped point opens (the article card is a
// stand-in of this test's registry). The sample's goods group 1000 (sofas) holds articles 1 to 3;
// small tables stand in for answers where a chart's rule needs rows the sample has not.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "CardStandIn.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/ArtStNumsStackChartFr.h"
#include "app/analytics/ArtStNumsatzChartFr.h"
#include "app/analytics/ArtStatBestBrutChartFr.h"
#include "app/analytics/ArtStatChartsFr.h"
#include "app/analytics/ChartDataViewerFr.h"
#include "app/analytics/ChartParts.h"
#include "app/analytics/PiePainting.h"
#include "app/analytics/ShareBarPainting.h"
#include "app/analytics/ShareScale.h"
#include "app/analytics/VerfugLagerChartFr.h"
#include "app/analytics/VerfugbarChartFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/components/ChartMenuFr.h"
#include "gui/components/Grids.h"
#include "support/TestMain.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineF>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QStringList>
#include <QXYSeries>

#include <algorithm>

namespace {

// Rows of the statistics answer: artnr, artbez, brutto, verfbestand, menge, lbalter.
struct TStatRow
{
    int artnr;
    const char *artbez;
    double brutto;
    int verf;
    int menge;
    int lbalter;
};

std::unique_ptr<MemTable> Rows(std::initializer_list<TStatRow> rows)
{
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("artnr"), FieldType::Integer);
    t->AddField(QStringLiteral("artbez"), FieldType::String, 60);
    t->AddField(QStringLiteral("numsatz"), FieldType::Float);
    t->AddField(QStringLiteral("brutto"), FieldType::Float);
    t->AddField(QStringLiteral("bestand"), FieldType::Integer);
    t->AddField(QStringLiteral("verfbestand"), FieldType::Integer);
    t->AddField(QStringLiteral("menge"), FieldType::Integer);
    t->AddField(QStringLiteral("lbalter"), FieldType::Integer);
    t->Open();
    for (const TStatRow &r : rows)
        t->AppendRecord({r.artnr, QString::fromUtf8(r.artbez), r.brutto * 2, r.brutto, r.verf,
                         r.verf, r.menge, r.lbalter});
    return t;
}

// "method level id top filiale tage orderby [flags]" of a logged call.
QString Call(const QJsonValue &entry)
{
    const QJsonObject o = entry.toObject();
    QStringList parts{o[QStringLiteral("method")].toString()};
    for (const QJsonValue v : o[QStringLiteral("params")].toArray())
        parts << v.toVariant().toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_ArtStatCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        TScreenRegistry::Instance().RegisterStandIn<TCardStandIn>(kArtikelDetailScreen);
    }
    void init()
    {
        fhome = std::make_unique<TempAppFolder>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fworld->Grant({kArtikelDetailScreen.ClassName(), kArtStatChartsScreen.ClassName()});
        fserver->ClearLog();
    }
    void cleanup()
    {
        fserver->ClearFaults();
        fworld.reset();
        fhome.reset();
    }

    // Charts 3 and 4 ask for the session's branch even when the card was set to another one.
    void sixLoadsWithTheirFlagsAndBranches()
    {
        const int own = DAAL->GetCurrentFiliale();
        const int other = own + 1;
        Open(other);
        const QString group = QStringLiteral("4 1000 2147483647");
        const QString byBrutto = QStringLiteral("3 0"), byUmsatz = QStringLiteral("3 1");
        auto filter = [&](int filiale, const QString &order, const char *flags) {
            return QStringLiteral("ArtikelstatistikenFilter %1 %2 %3 %4")
                    .arg(group)
                    .arg(filiale)
                    .arg(order, QLatin1String(flags));
        };
        QStringList expected{
                filter(other, byUmsatz, "true false false false false"),
                filter(other, byBrutto, "true false false false false"),
                filter(own, byBrutto, "false false false false true"),
                filter(own, byBrutto, "false true false false false"),
                QStringLiteral("Artikelstatistiken %1 %2 %3").arg(group).arg(other).arg(byUmsatz),
                filter(other, byBrutto, "false false true true false")};
        QStringList logged;
        for (const QString m : {"ArtikelstatistikenFilter", "Artikelstatistiken"})
            for (const QJsonValue e : fserver->LogOf(m))
                logged << Call(e);
        expected.sort();
        logged.sort();
        QCOMPARE(logged, expected);
        for (TAnalyseChartFr *chart : fscreen->Charts())
            QVERIFY2(chart->IsFilled(), qPrintable(chart->objectName()));
    }

    // The pie is walked from the last row: its first slice, tapped where it is drawn, is the
    // last row's article.
    void firstSliceOpensTheLastRowsArticle()
    {
        Open();
        TArtStNumsatzChartFr *pie = fscreen->ArtStNumsatzChartFr1;
        const int rows = pie->fData.RecordCount();
        QVERIFY(rows >= 2);
        pie->fData.Last();
        const int last = pie->fData.FieldByName(QStringLiteral("artnr")).AsInteger();
        Tap(pie, pie->Series1->InsideOf(0));
        // The page's scroller hands a tap on to the chart only once it is sure it is no drag.
        QTRY_COMPARE(AreaLog(),
                     QStringList{QStringLiteral("TCardStandIn.LoadArtikel(%1)").arg(last)});
        QCOMPARE(pie->Series1->At(0).label.section(QLatin1Char(' '), 0, 0),
                 pie->fData.FieldByName(QStringLiteral("artbez")).AsString().section(' ', 0, 0));
    }

    // A slice with room shows its name and its share of the whole, whatever the name holds; a
    // sliver too narrow for a line of text shows none, and its tap still opens its own article,
    // at any size of the chart. A tap beside the pie opens nothing.
    void slicesShowTheirShare()
    {
        auto pie = std::make_unique<TArtStNumsatzChartFr>(fworld->form);
        pie->resize(1024, 450);
        pie->show();
        pie->raise();
        auto rows = Rows({{11, "Set %2", 14.7, 1, 1, 0},
                          {12, "Tisch", 5, 1, 1, 0},
                          {13, "Hocker", 0.3, 1, 1, 0}});
        pie->Init(*rows);
        QCOMPARE(pie->Series1->Count(), 3);
        QCOMPARE(pie->Series1->At(0).label, QString());
        QCOMPARE(pie->Series1->At(1).label, QStringLiteral("Tisch 25 %"));
        QCOMPARE(pie->Series1->At(2).label, QStringLiteral("Set %2 74 %"));
        QCOMPARE(pie->ArtNrOfSlice(0), 13);
        for (const QSize size : {QSize(1024, 450), QSize(400, 450)}) {
            pie->resize(size);
            QTest::qWait(50);
            for (const auto &[slice, artnr] : {std::pair{0, 13}, {1, 12}, {2, 11}}) {
                Tap(pie.get(), pie->Series1->InsideOf(slice));
                QCOMPARE(AreaLog(),
                         QStringList{QStringLiteral("TCardStandIn.LoadArtikel(%1)").arg(artnr)});
                AreaLog().clear();
            }
            Tap(pie.get(), pie->Chart()->plotArea().topLeft() + QPointF(2, 2));
            QVERIFY(AreaLog().isEmpty());
        }
        // The chart menu's table lists every slice, the sliver too, in the pie's order.
        const auto figures = ChartParts::TurnoverFigures(pie->fData, true);
        QCOMPARE(figures->RecordCount(), 3);
        figures->First();
        QCOMPARE(figures->FieldByName(QStringLiteral("Text")).AsString(), QStringLiteral("Hocker"));
    }

    // Where a tap falls among parts sharing a whole: a boundary belongs to the part that starts
    // there, a part without room is never hit, a negative value takes room by its amount.
    void shareScaleMapsPositionsToParts_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("part");
        const QList<double> three{1, 1, 2};
        QTest::newRow("start") << three << 0.0 << 0;
        QTest::newRow("boundary") << three << 0.25 << 1;
        QTest::newRow("inside") << three << 0.49 << 1;
        QTest::newRow("end") << three << 1.0 << 2;
        QTest::newRow("beyond") << three << 1.01 << -1;
        QTest::newRow("before") << three << -0.1 << -1;
        QTest::newRow("empty part skipped") << QList<double>{1, 0, 1} << 0.5 << 2;
        QTest::newRow("trailing empty part") << QList<double>{1, 0} << 1.0 << 0;
        QTest::newRow("negative value") << QList<double>{-3, 1} << 0.7 << 0;
        QTest::newRow("all zero") << QList<double>{0, 0} << 0.5 << -1;
        QTest::newRow("none") << QList<double>{} << 0.5 << -1;
    }
    void shareScaleMapsPositionsToParts()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, position);
        QFETCH(int, part);
        const TShareScale scale(std::vector<double>(values.cbegin(), values.cend()));
        QCOMPARE(scale.IndexAt(position), part);
        if (part >= 0)
            QVERIFY(scale.Start(part) <= position && position <= scale.End(part));
    }

    // Only the card's article carries a mark; a segment tapped where it is drawn opens its own
    // article.
    void onlyTheCardsArticleIsMarkedInTheStack()
    {
        // Taps reach a window only on the test platform's screen of 800 x 600.
        fworld->form->resize(760, 560);
        Open(-1, 2);
        TArtStNumsStackChartFr *stack = fscreen->ArtStNumsStackChartFr1;
        QVERIFY(stack->Series()->Count() >= 2);
        QCOMPARE(stack->MarkText(), QStringLiteral("Sofa Berga 2-Sitzer"));
        QCOMPARE(stack->ArtNrOfSegment(stack->MarkedSegment()), 2);
        // A tap goes to what the screen shows at its place, so the bar is scrolled into view.
        fscreen->ScrollBox->ensureWidgetVisible(stack);
        QCoreApplication::processEvents();
        const int last = stack->Series()->Count() - 1;
        Tap(stack, stack->Series()->MiddleOf(last));
        // The page's scroller hands a tap on to the chart only once it is sure it is no drag.
        QTRY_COMPARE(AreaLog(), QStringList{QStringLiteral("TCardStandIn.LoadArtikel(%1)")
                                                    .arg(stack->ArtNrOfSegment(last))});
    }

    // Each segment, a narrow one too, opens its own article where it is drawn, at any width of
    // the chart; a tap beside the bar opens nothing.
    void stackSegmentsOpenTheirOwnArticles()
    {
        auto stack = std::make_unique<TArtStNumsStackChartFr>(fworld->form);
        stack->resize(1024, 450);
        stack->show();
        stack->raise();
        auto rows = Rows({{11, "Set", 14.7, 1, 1, 0},
                          {12, "Tisch", 5, 1, 1, 0},
                          {13, "Hocker", 0.3, 1, 1, 0}});
        stack->Init(*rows);
        QCOMPARE(stack->MarkedSegment(), -1);
        QCOMPARE(stack->MarkText(), QString());
        for (const QSize size : {QSize(1024, 450), QSize(400, 450)}) {
            stack->resize(size);
            QTest::qWait(50);
            for (const auto &[segment, artnr] : {std::pair{0, 11}, {1, 12}, {2, 13}}) {
                Tap(stack.get(), stack->Series()->MiddleOf(segment));
                QCOMPARE(AreaLog(),
                         QStringList{QStringLiteral("TCardStandIn.LoadArtikel(%1)").arg(artnr)});
                AreaLog().clear();
            }
            Tap(stack.get(), stack->Chart()->plotArea().topLeft() + QPointF(2, 2));
            QVERIFY(AreaLog().isEmpty());
        }
    }

    // A negative stock age is left out; the bubbles after it still open their own articles.
    void negativeAgeGetsNoBubble()
    {
        auto chart = std::make_unique<TVerfugLagerChartFr>(fworld->form);
        auto rows = Rows(
                {{11, "A", 100, 4, 1, 100}, {12, "B", 200, 5, 1, -7}, {13, "C", 300, 6, 1, 25}});
        chart->Init(*rows);
        QCOMPARE(chart->Series1->count(), 2);
        QCOMPARE(chart->ArtNrOfPoint(1), 13);
        // Each bubble keeps its own size past the left-out row: C's root is half of A's.
        const auto sizes = chart->Series1->pointsConfiguration();
        QCOMPARE(sizes.value(0).value(QXYSeries::PointConfiguration::Size).toDouble(), 56.0);
        QCOMPARE(sizes.value(1).value(QXYSeries::PointConfiguration::Size).toDouble(), 32.0);
        Q_EMIT chart->Series1->clicked(chart->Series1->at(1));
        QCOMPARE(AreaLog(), QStringList{QStringLiteral("TCardStandIn.LoadArtikel(13)")});
        QCOMPARE(TVerfugLagerChartFr::BubbleRadius(100, 10), 1.0);
        QCOMPARE(TVerfugLagerChartFr::BubbleRadius(25, 10), 0.5);
        QCOMPARE(TVerfugLagerChartFr::BubbleRadius(0.25, 0.5), 0.5); // m is at least 1
        QCOMPARE(TVerfugLagerChartFr::BubbleRadius(-1, 10), -1.0);
    }

    // A bubble is drawn on its point, also after the chart changed its size (a turned phone,
    // "Max" of the chart menu).
    void bubblesStayOnTheirPointsAfterAResize()
    {
        auto chart = std::make_unique<TVerfugLagerChartFr>();
        chart->resize(1024, 400);
        chart->show();
        auto rows = Rows({{11, "A", 100, 4, 1, 100}, {12, "B", 200, 2, 1, 25}});
        chart->Init(*rows);
        for (const QSize size : {QSize(1024, 400), QSize(400, 400), QSize(700, 300)}) {
            chart->resize(size);
            QTest::qWait(50);
            QList<QPointF> centres;
            for (QGraphicsItem *item : chart->GetChart()->scene()->items())
                if (auto *bubble = dynamic_cast<QGraphicsEllipseItem *>(item))
                    centres.append(bubble->mapToScene(bubble->rect().center()));
            QCOMPARE(centres.size(), 2);
            for (int i = 0; i < 2; ++i) {
                const QPointF want = chart->Chart()->mapToScene(
                        chart->Chart()->mapToPosition(chart->Series1->at(i), chart->Series1));
                QVERIFY2(std::any_of(
                                 centres.cbegin(), centres.cend(),
                                 [want](const QPointF &c) { return QLineF(c, want).length() < 2; }),
                         qPrintable(QStringLiteral("bubble %1 at %2 px width: (%3, %4)")
                                            .arg(i)
                                            .arg(size.width())
                                            .arg(want.x())
                                            .arg(want.y())));
            }
        }
    }

    void polarPointsAndCircleLabels()
    {
        auto chart = std::make_unique<TVerfugbarChartFr>(fworld->form);
        auto one = Rows({{21, "Solo", 99, 3, 2, 10}});
        chart->Init(*one);
        QCOMPARE(chart->SeriesVerfug->count(), 1);
        QCOMPARE(chart->SeriesVerfug->at(0), QPointF(0, 3));
        QCOMPARE(chart->fAngleIncrement, 360.0);
        QCOMPARE(chart->CircleLabel(0), QStringLiteral("Solo"));

        chart->ftyp = 1;
        auto three = Rows({{21, "A", 10, 1, 5, 0}, {22, "B", 20, 2, 6, 0}, {23, "C", 30, 3, 7, 0}});
        chart->Init(*three);
        QCOMPARE(chart->fAngleIncrement, 120.0);
        QCOMPARE(chart->SeriesBrutto->at(2), QPointF(240, 30));
        QCOMPARE(chart->SeriesMenge->at(1), QPointF(120, 6));
        QVERIFY(chart->fLabels.at(1).startsWith(QStringLiteral("B (20,00")));
        // Label k counts the other way round: (3 - k) mod 3.
        QCOMPARE(chart->CircleLabel(1), chart->fLabels.at(2));
        QCOMPARE(chart->CircleLabel(2), chart->fLabels.at(1));
        // Each angle's band carries its own point's name, and a reload replaces the bands.
        QCOMPARE(chart->AxisAngle->categoriesLabels(), chart->fLabels);
        QCOMPARE(chart->AxisAngle->startValue(), -60.0);
        Q_EMIT chart->SeriesMenge->clicked(chart->SeriesMenge->at(2));
        QCOMPARE(AreaLog(), QStringList{QStringLiteral("TCardStandIn.LoadArtikel(23)")});

        auto none = Rows({});
        chart->Init(*none);
        QCOMPARE(chart->SeriesVerfug->count(), 0);
        QCOMPARE(chart->CircleLabel(0), QString());
        QVERIFY(chart->AxisAngle->categoriesLabels().isEmpty());
    }

    // A large group names only some points round the circle, each at its own point's angle;
    // the chart menu's table still lists every point with its own name.
    void largeGroupNamesSomePointsAndTheTableAll()
    {
        auto chart = std::make_unique<TVerfugbarChartFr>(fworld->form);
        auto rows = std::make_unique<MemTable>();
        rows->AddField(QStringLiteral("artnr"), FieldType::Integer);
        rows->AddField(QStringLiteral("artbez"), FieldType::String, 60);
        rows->AddField(QStringLiteral("brutto"), FieldType::Float);
        rows->AddField(QStringLiteral("verfbestand"), FieldType::Integer);
        rows->AddField(QStringLiteral("menge"), FieldType::Integer);
        rows->Open();
        constexpr int kRows = 400;
        for (int i = 0; i < kRows; ++i)
            rows->AppendRecord({1000 + i, QStringLiteral("Art %1").arg(i), 10.0 + i, i % 7, 1});
        chart->Init(*rows);
        const QStringList circle = chart->AxisAngle->categoriesLabels();
        QVERIFY(circle.size() > 36 && circle.size() <= 72);
        const int step = qRound(chart->AxisAngle->endValue(circle.at(1)) / chart->fAngleIncrement);
        QVERIFY(step > 1 && (circle.size() - 1) * step < kRows && circle.size() * step >= kRows);
        for (int k = 0; k < circle.size(); ++k) {
            QCOMPARE(circle.at(k), chart->fLabels.at(k * step));
            QCOMPARE(chart->AxisAngle->endValue(circle.at(k)), k * step * chart->fAngleIncrement);
        }
        TChartMenuFr *menu = TChartMenuFr::Of(chart->GetChart());
        QVERIFY(menu);
        menu->Text2Click();
        QVERIFY(fworld->Idle());
        auto *viewer = fworld->form->findChild<TChartDataViewerFr *>();
        QVERIFY(viewer);
        TZOQFGrid *grid = viewer->MStringGrid1;
        QCOMPARE(grid->RowCount() - 1, kRows);
        QCOMPARE(grid->CellText(0, 2), QStringLiteral("Art 1"));
        QCOMPARE(grid->CellText(0, kRows), QStringLiteral("Art %1").arg(kRows - 1));
    }

    // Under the bars of a large group only some prices stand, each under its own bar and with
    // room for a line of text to the next, also when the chart narrows; a small group names
    // every bar.
    void barsNameSomePricesInALargeGroup()
    {
        auto chart = std::make_unique<TArtStatBestBrutChartFr>();
        chart->resize(1024, 450);
        chart->show();
        auto rows = std::make_unique<MemTable>();
        rows->AddField(QStringLiteral("artnr"), FieldType::Integer);
        rows->AddField(QStringLiteral("brutto"), FieldType::Float);
        rows->AddField(QStringLiteral("bestand"), FieldType::Integer);
        rows->Open();
        constexpr int kRows = 400;
        for (int i = 0; i < kRows; ++i)
            rows->AppendRecord({1000 + i, 100.0 + i, 1 + i % 5});
        chart->Init(*rows);
        QCOMPARE(chart->SetBestand->count(), kRows);
        QCOMPARE(chart->ArtNrOfBar(kRows - 1), 1000 + kRows - 1);
        const double line = QFontMetricsF(chart->AxisX->labelsFont()).height();
        int wideStep = 0;
        for (const int width : {1024, 400}) {
            chart->resize(width, 450);
            QTest::qWait(50);
            const QStringList named = chart->AxisX->categoriesLabels();
            QVERIFY(named.size() > 1 && named.size() <= 60);
            const int step = qRound(chart->AxisX->endValue(named.at(1)));
            QVERIFY((named.size() - 1) * step < kRows && named.size() * step >= kRows);
            QVERIFY2(step * chart->Chart()->plotArea().width() / kRows >= line,
                     qPrintable(QStringLiteral("%1 px: every %2 bars").arg(width).arg(step)));
            for (int k = 0; k < named.size(); ++k) {
                QCOMPARE(named.at(k), QString::number(100 + k * step));
                QCOMPARE(chart->AxisX->endValue(named.at(k)), double(k * step));
            }
            QVERIFY(step > wideStep);
            wideStep = step;
        }

        auto few = Rows({{11, "A", 10, 1, 1, 0}, {12, "B", 10, 2, 1, 0}, {13, "C", 30, 3, 1, 0}});
        chart->Init(*few);
        QCOMPARE(chart->SetBestand->count(), 3);
        // Equal prices stay apart on the axis; the invisible mark is all that differs.
        const QStringList three = chart->AxisX->categoriesLabels();
        QCOMPARE(three.size(), 3);
        QCOMPARE(three.at(0), QStringLiteral("10"));
        QCOMPARE(three.at(1).left(2), QStringLiteral("10"));
        QCOMPARE(three.at(2), QStringLiteral("30"));
        QCOMPARE(chart->AxisX->endValue(three.at(2)), 2.0);
    }

    void linkingSwitchedOffOpensNothing()
    {
        Open();
        QPushButton button;
        fscreen->InitSpecButt(&button);
        fscreen->SpecButtClicked(&button);
        QCOMPARE(fscreen->fLinkImage, 5);
        Q_EMIT fscreen->ArtStNumsatzChartFr1->Series1->clicked(0);
        Q_EMIT fscreen->ArtStatBestBrutChartFr1->Series1->clicked(0, nullptr);
        QVERIFY(AreaLog().isEmpty());
        fscreen->SpecButtClicked(&button);
        Q_EMIT fscreen->ArtStatBestBrutChartFr1->Series1->clicked(0, nullptr);
        QCOMPARE(AreaLog().size(), 1);
    }

    // Two loads of one chart: the earlier answer, arriving last, is dropped.
    void aLateAnswerOfAnEarlierLoadIsDropped()
    {
        auto pie = std::make_unique<TArtStNumsatzChartFr>(fworld->form);
        fserver->AddFault(
                {{"method", "ArtikelstatistikenFilter"}, {"delayMs", 1200}, {"times", 1}});
        pie->Init(4, 1000, 0, 3, 1);
        QTest::qWait(200);
        pie->Init(4, 1010, 0, 3, 1);
        QVERIFY(fworld->Idle());
        QVERIFY(pie->fData.RecordCount() > 0);
        for (pie->fData.First(); !pie->fData.Eof(); pie->fData.Next())
            QVERIFY(QList<int>({6, 7, 8}).contains(
                    pie->fData.FieldByName(QStringLiteral("artnr")).AsInteger()));
    }

    void looksTidyOnPhoneAndTablet()
    {
        Open();
        for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
            fworld->form->resize(size);
            for (TAnalyseChartFr *chart : fscreen->Charts()) {
                fscreen->ScrollBox->ensureWidgetVisible(chart);
                QCoreApplication::processEvents();
                fworld->Grab(
                        QStringLiteral("artstat-%1-%2").arg(chart->objectName()).arg(size.width()));
            }
        }
    }

private:
    // A tap at a point of the chart's own coordinates, through the chart's view as a finger's.
    static void Tap(TAnalyseChartFr *chart, const QPointF &inChart)
    {
        QChartView *view = chart->GetChart();
        const QPoint at = view->mapFromScene(chart->Chart()->mapToScene(inChart));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    void Open(int filiale = -1, int artnr = 1)
    {
        fscreen = qobject_cast<TArtStatChartsFr *>(
                fworld->form->OpenFrame(kArtStatChartsScreen.ClassName()));
        QVERIFY(fscreen);
        fscreen->Init(TGruppenLevelAllesGruppe::glagGruppe, 1000,
                      filiale < 0 ? DAAL->GetCurrentFiliale() : filiale, TArtikelrankingTage::art90,
                      artnr);
        QVERIFY(fworld->Idle());
        AreaLog().clear();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<ShellWorld> fworld;
    TArtStatChartsFr *fscreen = nullptr; // owned by the form
};

VELKORA_TEST_MAIN(tst_ArtStatCharts)
#include "tst_ArtStatCharts.moc"
