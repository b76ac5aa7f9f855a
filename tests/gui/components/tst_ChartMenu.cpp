// The chart menu that the screen base gives every chart: which charts get one, and a chart put
// back where it was after "Max" and "Min". Without a main form the chart fills its window.

#include "gui/components/ChartMenuFr.h"
#include "gui/components/VelkoraFr.h"
#include "support/TestMain.h"

#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

QChartView *NewChart(QWidget *parent, const QString &name)
{
    auto *view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    return view;
}

class TNestedFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
};

// A screen with a chart in its layout, two charts as the pages of a stack (the second shown) and
// a screen nested in it with a chart of its own.
class TChartsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    TChartsFr()
    {
        auto *layout = new QVBoxLayout(this);
        top = NewChart(this, QStringLiteral("top"));
        layout->addWidget(top, 2);
        pages = new QStackedWidget(this);
        first = NewChart(pages, QStringLiteral("first"));
        second = NewChart(pages, QStringLiteral("second"));
        pages->addWidget(first);
        pages->addWidget(second);
        pages->setCurrentWidget(second);
        layout->addWidget(pages, 1);
        nested = new TNestedFr(this);
        auto *nestedLayout = new QVBoxLayout(nested);
        inner = NewChart(nested, QStringLiteral("inner"));
        nestedLayout->addWidget(inner);
        layout->addWidget(nested, 1);
    }

    QChartView *top, *first, *second, *inner;
    QStackedWidget *pages;
    TNestedFr *nested;
};

int Menus(const QWidget *chart)
{
    return int(chart->findChildren<TChartMenuFr *>(QString(), Qt::FindDirectChildrenOnly).size());
}

} // namespace

class tst_ChartMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyChartGetsOneMenuFromItsOwnScreen()
    {
        QWidget window;
        auto *screen = new TChartsFr;
        screen->setParent(&window);
        window.resize(600, 800);
        screen->resize(window.size());
        for (QChartView *chart : {screen->top, screen->first, screen->second, screen->inner})
            QCOMPARE(Menus(chart), 0);
        // The chart of the nested screen is the nested screen's to serve.
        TChartMenuFr::AttachAll(screen);
        for (QChartView *chart : {screen->top, screen->first, screen->second})
            QCOMPARE(Menus(chart), 1);
        QCOMPARE(Menus(screen->inner), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QChartView *chart : {screen->top, screen->first, screen->second, screen->inner})
            QCOMPARE(Menus(chart), 1);

        // A chart made after the screen showed has none until the screen offers it its menu;
        // asked again, no chart gets a second one.
        QChartView *later = NewChart(screen, QStringLiteral("later"));
        QCOMPARE(Menus(later), 0);
        screen->InjectChartMenuRefresh();
        screen->nested->InjectChartMenuRefresh();
        for (QChartView *chart : {screen->top, screen->first, screen->second, screen->inner, later})
            QCOMPARE(Menus(chart), 1);
    }

    // The menu tells its attacher after "Max" and after "Min".
    void theAttacherIsToldOfBothSteps()
    {
        QWidget window;
        auto *chart = NewChart(&window, QStringLiteral("painted"));
        QStringList told;
        TChartMenuFr *menu = TChartMenuFr::Attach(
                chart, {.maximized = [&told](QWidget *c) { told << "max " + c->objectName(); },
                        .minimized =
                                [&told](QWidget *c) {
                                    told << "min " + c->objectName();
                                }});
        QCOMPARE(TChartMenuFr::Attach(chart), menu);
        window.resize(300, 300);
        window.show();
        menu->Text1Click();
        menu->Text1Click();
        QCOMPARE(told, QStringList({"max painted", "min painted"}));
    }

    void aTapShowsTheStripAndMaxFillsTheWindow()
    {
        QWidget window;
        auto *screen = new TChartsFr;
        screen->setParent(&window);
        window.resize(600, 800);
        screen->resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A chart of a fixed height fills the window all the same, and keeps its height back in
        // its place.
        screen->top->setFixedHeight(200);
        TChartMenuFr *menu = TChartMenuFr::Of(screen->top);
        QVERIFY(menu->isHidden());
        QTest::mouseClick(menu->TapTarget(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
        menu->Text1->click();
        QCOMPARE(screen->top->parentWidget(), &window);
        QCOMPARE(screen->top->geometry(), window.rect());
        QVERIFY(menu->isHidden());
        QVERIFY(menu->Text2->isHidden());
        QVERIFY(TChartMenuFr::Reset(screen->top));
        QCOMPARE(screen->top->parentWidget(), screen);
        screen->layout()->activate();
        QCOMPARE(screen->top->height(), 200);
        QVERIFY(!menu->Text2->isHidden());
        QVERIFY(!TChartMenuFr::Reset(screen->top));
    }

    // A page of a stack goes back to its place in the stack, the shown page shown again.
    void aPageChartGoesBackToItsPlaceInTheStack_data()
    {
        QTest::addColumn<bool>("shownPage");
        QTest::newRow("the page shown") << true;
        QTest::newRow("a page behind it") << false;
    }
    void aPageChartGoesBackToItsPlaceInTheStack()
    {
        QFETCH(bool, shownPage);
        QWidget window;
        auto *screen = new TChartsFr;
        screen->setParent(&window);
        window.resize(600, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QChartView *chart = shownPage ? screen->second : screen->first;
        TChartMenuFr *menu = TChartMenuFr::Of(chart);
        menu->Text1Click();
        QCOMPARE(chart->parentWidget(), &window);
        QCOMPARE(screen->pages->count(), 1);
        menu->Text1Click();
        QCOMPARE(screen->pages->count(), 2);
        QCOMPARE(screen->pages->widget(0), screen->first);
        QCOMPARE(screen->pages->widget(1), screen->second);
        QCOMPARE(screen->pages->currentWidget(), screen->second);
    }
};

VELKORA_TEST_MAIN(tst_ChartMenu)
#include "tst_ChartMenu.moc"
