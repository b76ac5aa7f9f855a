// The analytics chart frame base on the logged-in shell: its replacement axis labels and the way
// from a tapped article to the article card (a stand-in of the card, in this test's registry).

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "CardStandIn.h"
#include "app/analytics/AnalyseChartFr.h"
#include "app/analytics/AnalyticsRegistration.h"
#include "doors/articlecard/ArtikelCard.h"
#include "gui/components/ChartMenuFr.h"
#include "support/TestMain.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGestureEvent>
#include <QLineSeries>
#include <QPinchGesture>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// A chart frame with one line of three points and no load of its own.
class TLineChartFr : public TAnalyseChartFr
{
    Q_OBJECT

public:
    explicit TLineChartFr(QWidget *owner)
        : TAnalyseChartFr(owner)
    {
        auto *line = new QLineSeries;
        line->append({{0, 1}, {1, 3}, {2, 2}});
        Chart()->addSeries(line);
        Chart()->createDefaultAxes();
    }
};

} // namespace

class tst_AnalyseChart : public QObject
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
        fworld->Grant({kArtikelDetailScreen.ClassName()});
        // The frame sits in a page with a sibling above it, as in a host's scroll box.
        fpage = new QWidget(fworld->form);
        auto *layout = new QVBoxLayout(fpage);
        layout->addWidget(new QPushButton(QStringLiteral("oben"), fpage));
        fframe = new TLineChartFr(fpage);
        layout->addWidget(fframe);
        fpage->setGeometry(0, 0, 400, 500);
        fpage->show();
    }
    void cleanup()
    {
        delete fpage;
        fworld.reset();
        fhome.reset();
    }

    void axisLabelReplacesOnlyKnownIndexes_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        const QStringList two{QStringLiteral("Jan"), QStringLiteral("Feb")};
        QTest::newRow("first") << two << 0 << "Jan";
        QTest::newRow("last") << two << 1 << "Feb";
        QTest::newRow("beyond the list") << two << 2 << "own";
        QTest::newRow("negative") << two << -1 << "own";
        QTest::newRow("no labels") << QStringList() << 0 << "own";
    }
    void axisLabelReplacesOnlyKnownIndexes()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, index);
        QFETCH(QString, shown);
        fframe->axislabels = labels;
        QCOMPARE(fframe->chartGetAxisLabel(index, QStringLiteral("own")), shown);
    }

    // Equal texts (two articles of one price) must not merge into one category.
    void everyPointKeepsItsOwnAxisLabel()
    {
        fframe->axislabels = {QStringLiteral("100"), QStringLiteral("100")};
        QBarCategoryAxis bars;
        fframe->ApplyAxisLabels(&bars, {"a", "b", "c"});
        QCOMPARE(bars.count(), 3);
        QCOMPARE(bars.at(0), QStringLiteral("100"));
        QCOMPARE(bars.at(1).remove(QChar(0x200B)), QStringLiteral("100"));
        QCOMPARE(bars.at(2), QStringLiteral("c"));

        QCategoryAxis bands;
        fframe->ApplyAxisLabels(&bands, {"a", "b", "c"});
        fframe->ApplyAxisLabels(&bands, {"a", "b", "c"}); // a reload replaces, never adds
        QCOMPARE(bands.count(), 3);
        QCOMPARE(bands.endValue(bands.categoriesLabels().at(2)), 2.5);
        QCOMPARE(bands.categoriesLabels().at(2), QStringLiteral("c"));
    }

    void aTappedArticleOpensItsCard()
    {
        fframe->LoadArtikelDetail(1042);
        QCOMPARE(AreaLog(), QStringList{QStringLiteral("TCardStandIn.LoadArtikel(1042)")});
    }

    void withLinkingOffNothingOpens()
    {
        fframe->fDisableGotoArtDetail = true;
        fframe->LoadArtikelDetail(1042);
        QVERIFY(AreaLog().isEmpty());
        QCOMPARE(fframe->GetChart()->parentWidget(), fframe);
    }

    // The maximised chart lies on the main form over every screen; the card must not open
    // behind it.
    void aMaximisedChartGoesBackBeforeTheCardOpens()
    {
        QChartView *view = fframe->GetChart();
        auto *menu = view->findChild<TChartMenuFr *>();
        QVERIFY(menu);
        menu->Text1Click();
        QCOMPARE(view->parentWidget(), static_cast<QWidget *>(fworld->form));
        fframe->LoadArtikelDetail(7);
        QCOMPARE(view->parentWidget(), fframe);
        QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
        QCOMPARE(AreaLog(), QStringList{QStringLiteral("TCardStandIn.LoadArtikel(7)")});
    }

    // Two fingers spread zoom in and pinched zoom out; a pinch that does not change the scale
    // leaves the chart as it is.
    void pinchingZoomsTheChart_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("scaleChanged");
        QTest::addColumn<double>("spanFactor");
        QTest::newRow("spread to twice the distance: half the range") << 2.0 << true << 0.5;
        QTest::newRow("pinched to half: twice the range") << 0.5 << true << 2.0;
        QTest::newRow("turned without scaling: unchanged") << 2.0 << false << 1.0;
    }
    void pinchingZoomsTheChart()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, scaleChanged);
        QFETCH(double, spanFactor);
        auto *axis = qobject_cast<QValueAxis *>(fframe->Chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        // The chart zooms around its laid-out plot area.
        QTRY_VERIFY(fframe->Chart()->plotArea().width() > 0);
        const double before = axis->max() - axis->min();
        QPinchGesture pinch;
        pinch.setScaleFactor(scale);
        pinch.setChangeFlags(scaleChanged ? QPinchGesture::ScaleFactorChanged
                                          : QPinchGesture::RotationAngleChanged);
        QGestureEvent event({&pinch});
        QVERIFY(QCoreApplication::sendEvent(fframe->GetChart()->viewport(), &event));
        QVERIFY(event.isAccepted(&pinch));
        QVERIFY2(qAbs((axis->max() - axis->min()) - before * spanFactor) < before * 1e-6,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(axis->max() - axis->min())));
    }

    void aTapFindsTheNearestPoint()
    {
        auto *line = qobject_cast<QXYSeries *>(fframe->Chart()->series().first());
        QCOMPARE(TAnalyseChartFr::PointIndexAt(line, {1, 3}), 1);
        QCOMPARE(TAnalyseChartFr::PointIndexAt(line, {1.9, 2.2}), 2);
        QCOMPARE(TAnalyseChartFr::PointIndexAt(nullptr, {0, 0}), -1);
    }

private:
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<ShellWorld> fworld;
    QWidget *fpage = nullptr;       // owned by the form until cleanup
    TLineChartFr *fframe = nullptr; // owned by fpage
};

VELKORA_TEST_MAIN(tst_AnalyseChart)
#include "tst_AnalyseChart.moc"
