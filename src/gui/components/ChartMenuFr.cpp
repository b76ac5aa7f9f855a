/*
 * Lays a strip with two buttons over a chart; a left tap on the chart shows or hides it. "Grid"
 * collects the chart's figures in a table and opens them in the data viewer. "Max" moves the chart
 * widget itself into the main form and "Min" puts it back, so its old place must be saved before
 * the move and restored afterwards. An event filter on the chart, its tap target and, while
 * maximized, the main form keeps strip and chart fitted to their surroundings.
 */
#include "gui/components/ChartMenuFr.h"

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ChartDataViewer.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/ServicesFr.h"
#include "platform/MemTable.h"

#include <QAbstractScrollArea>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QXYSeries>

#include <algorithm>

namespace {

constexpr int kStripHeight = 25;
constexpr int kTileWidth = 50;

QPushButton *Tile(QWidget *parent, const QString &name, const QString &text, const char *colour)
{
    auto *tile = new QPushButton(text, parent);
    tile->setObjectName(name);
    tile->setFixedSize(kTileWidth, kStripHeight);
    tile->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; }")
                                .arg(QLatin1String(colour)));
    return tile;
}

// An axis label as text: without the invisible marks that keep equal labels apart, and, where
// the label is rich text (lines broken by "<br>"), as plain words on one line.
QString PlainLabel(QString label)
{
    // The marks go first, so that they do not end up inside the converted text. "Jan<br>2020"
    // becomes two lines of plain text, which simplified() joins to "Jan 2020"; "R&amp;D" becomes
    // "R&D".
    label.remove(QChar(0x200B));
    if (label.contains(QLatin1Char('<')) || label.contains(QLatin1Char('&')))
        label = QTextDocumentFragment::fromHtml(label).toPlainText().simplified();
    return label;
}

} // namespace

// The strip is a child of the chart: it moves with the chart into the main form and back, and is
// destroyed with it.
TChartMenuFr::TChartMenuFr(QWidget *chart, TChartMenuHooks hooks)
    : QFrame(chart)
    , fChart(chart)
    , fhooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ChartMenu"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Text2 = Tile(this, QStringLiteral("Text2"), QStringLiteral("Grid"), "lightskyblue");
    Text1 = Tile(this, QStringLiteral("Text1"), QStringLiteral("Max"), "thistle");
    layout->addWidget(Text2);
    layout->addStretch(1);
    layout->addWidget(Text1);
    setFixedHeight(kStripHeight);
    hide();
    connect(Text1, &QPushButton::clicked, this, &TChartMenuFr::Text1Click);
    connect(Text2, &QPushButton::clicked, this, &TChartMenuFr::Text2Click);
    // A chart view takes its taps in its viewport; a tap the viewport leaves unaccepted goes on
    // to the view, so only one of the two is watched for taps.
    chart->installEventFilter(this);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(chart)) {
        fTapTarget = area->viewport();
        fTapTarget->installEventFilter(this);
    } else {
        fTapTarget = chart;
    }
}

// Gives a chart at most one menu. If it has one already, that one is returned and the hooks passed
// here are dropped; SetFigures changes the source of figures afterwards.
TChartMenuFr *TChartMenuFr::Attach(QWidget *chart, TChartMenuHooks hooks)
{
    if (!chart)
        return nullptr;
    if (TChartMenuFr *menu = Of(chart))
        return menu;
    // The default source reads the chart only when "Grid" is pressed, so it shows the figures of
    // that moment. The guarded pointer covers a view that has been destroyed by then.
    if (!hooks.figures)
        if (auto *view = qobject_cast<QChartView *>(chart))
            hooks.figures = [view = QPointer<QChartView>(view)] {
                return ChartFigures(view ? view->chart() : nullptr);
            };
    return new TChartMenuFr(chart, std::move(hooks));
}

void TChartMenuFr::AttachAll(QWidget *screen)
{
    if (!screen)
        return;
    for (QChartView *view : screen->findChildren<QChartView *>()) {
        QWidget *owner = view->parentWidget();
        // Climbs to the nearest enclosing frame, or to the screen. A chart inside a frame nested
        // in the screen stops at that inner frame and is left out here; only charts that belong
        // directly to the screen get a menu.
        while (owner && owner != screen && !qobject_cast<TVelkoraFr *>(owner))
            owner = owner->parentWidget();
        if (owner == screen)
            Attach(view);
    }
}

TChartMenuFr *TChartMenuFr::Of(const QWidget *chart)
{
    return chart ? chart->findChild<TChartMenuFr *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

// Returns true only if the chart was maximized and has been put back, so a caller can tell whether
// anything happened.
bool TChartMenuFr::Reset(QWidget *chart)
{
    TChartMenuFr *menu = Of(chart);
    if (!menu || !menu->IsMaximized())
        return false;
    menu->ResetChartLayout();
    return true;
}

// The button's caption is the only record of the state: whoever changes or translates "Min" must
// change this comparison with it.
bool TChartMenuFr::IsMaximized() const
{
    return Text1->text() == QLatin1String("Min");
}

void TChartMenuFr::ShowStrip(bool shown)
{
    if (shown) {
        PlaceStrip();
        raise();
    }
    setVisible(shown);
}

void TChartMenuFr::PlaceStrip()
{
    if (fChart)
        setGeometry(0, 0, fChart->width(), kStripHeight);
}

// Watches without consuming: the base result lets the chart handle its taps and resizes as before.
// The main form has no layout entry for the maximized chart, so its size is copied by hand when
// the form is resized.
bool TChartMenuFr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == fTapTarget
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        ShowStrip(isHidden());
    else if (event->type() == QEvent::Resize && watched == fChart && isVisible())
        PlaceStrip();
    else if (event->type() == QEvent::Resize && IsMaximized() && fTop && watched == fTop && fChart)
        fChart->setGeometry(fTop->rect());
    return QFrame::eventFilter(watched, event);
}

// The main form; where there is none (a screen shown on its own), the chart's window.
QWidget *TChartMenuFr::GetTopParent() const
{
    if (NewLoginF)
        return NewLoginF->Form();
    return fChart ? fChart->window() : nullptr;
}

void TChartMenuFr::Text1Click()
{
    if (!fChart)
        return;
    if (!IsMaximized()) {
        QWidget *top = GetTopParent();
        // Without a form, or when the chart is itself the window, there is nothing to move it
        // into, and the state stays as it was.
        if (!top || top == fChart)
            return;
        Text1->setText(QStringLiteral("Min"));
        // Must come before setParent, which takes the chart out of its old layout or stack and so
        // loses the position to be saved.
        SaveChartState();
        fTop = top;
        fChart->setParent(top);
        // Limits set for the old place, such as a fixed height, would keep the chart from filling
        // the form; RestoreChartState sets them again.
        fChart->setMinimumSize(0, 0);
        fChart->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fChart->setGeometry(top->rect());
        // A widget is hidden when its parent changes, so it has to be shown explicitly.
        fChart->show();
        fChart->raise();
        top->installEventFilter(this);
        Text2->hide();
        if (fhooks.maximized)
            fhooks.maximized(fChart);
    } else {
        RestoreChartState();
        Text1->setText(QStringLiteral("Max"));
        Text2->show();
        if (fhooks.minimized)
            fhooks.minimized(fChart);
    }
    ShowStrip(false);
}

void TChartMenuFr::ResetChartLayout()
{
    if (IsMaximized())
        Text1Click();
}

// The old parent, the chart's place in its layout or page stack, and its geometry.
void TChartMenuFr::SaveChartState()
{
    fPrevParent = fChart->parentWidget();
    fPrevGeometry = fChart->geometry();
    fPrevMinimum = fChart->minimumSize();
    fPrevMaximum = fChart->maximumSize();
    fPrevIndex = -1;
    fPrevStretch = 0;
    fPrevCurrent = false;
    // The stack is tested first because its own layout is not a box layout. In a box layout the
    // stretch is kept as well; if the chart is not a direct item of either, the index stays -1 and
    // only the geometry is used for the way back.
    if (auto *stack = qobject_cast<QStackedWidget *>(fPrevParent)) {
        fPrevIndex = stack->indexOf(fChart);
        fPrevCurrent = stack->currentWidget() == fChart;
    } else if (auto *box
               = fPrevParent ? qobject_cast<QBoxLayout *>(fPrevParent->layout()) : nullptr) {
        fPrevIndex = box->indexOf(fChart);
        if (fPrevIndex >= 0)
            fPrevStretch = box->stretch(fPrevIndex);
    }
    // The screen may close while its chart fills the main form: the chart goes with it.
    QPointer<QWidget> chart = fChart;
    if (fPrevParent)
        fPrevParentGone = connect(fPrevParent, &QObject::destroyed, fChart, [chart] {
            if (chart)
                chart->deleteLater();
        });
}

void TChartMenuFr::RestoreChartState()
{
    if (fTop)
        fTop->removeEventFilter(this);
    fTop = nullptr;
    // SaveChartState connects anew at every maximizing, so the connection ends with each return.
    disconnect(fPrevParentGone);
    fChart->setMinimumSize(fPrevMinimum);
    fChart->setMaximumSize(fPrevMaximum);
    if (!fPrevParent)
        return;
    if (auto *stack = qobject_cast<QStackedWidget *>(fPrevParent.data());
        stack && fPrevIndex >= 0) {
        // The index is capped in case pages were removed meanwhile: saved index 2 with one page
        // left inserts at 1, the end. The method then returns without show(), since the stack
        // itself decides which page is visible.
        stack->insertWidget(std::min(fPrevIndex, stack->count()), fChart);
        if (fPrevCurrent)
            stack->setCurrentWidget(fChart);
        return;
    }
    fChart->setParent(fPrevParent);
    auto *box = qobject_cast<QBoxLayout *>(fPrevParent->layout());
    if (box && fPrevIndex >= 0)
        box->insertWidget(std::min(fPrevIndex, box->count()), fChart, fPrevStretch);
    else
        fChart->setGeometry(fPrevGeometry);
    fChart->show();
}

// Hands the figures to the viewer through a shared pointer held by the callback, so the table
// lives until Init has run. A source that returns null opens no viewer.
void TChartMenuFr::Text2Click()
{
    ShowStrip(false);
    if (!fhooks.figures)
        return;
    std::shared_ptr<MemTable> figures = fhooks.figures();
    if (!figures)
        return;
    TServicesFr::Host().Open<IChartDataViewer>(
            kChartDataViewerScreen, [figures](IChartDataViewer &viewer) { viewer.Init(figures); });
}

void TChartMenuFr::SetFigures(std::function<std::shared_ptr<MemTable>()> figures)
{
    fhooks.figures = std::move(figures);
}

// Turns the series into one table with a row per position and a column per series or bar set. Line
// and scatter series take precedence: bars are read only if there are none, and other kinds of
// series are left out.
std::shared_ptr<MemTable> ChartFigures(QChart *chart, const QStringList &givenLabels)
{
    auto table = std::make_shared<MemTable>(QStringLiteral("ChartDataSet1"));
    if (!chart)
        return table;
    QList<QXYSeries *> points;
    QList<QBarSeries *> bars;
    for (QAbstractSeries *s : chart->series()) {
        if (auto *xy = qobject_cast<QXYSeries *>(s))
            points << xy;
        else if (auto *bar = qobject_cast<QBarSeries *>(s))
            bars << bar;
    }
    // An unnamed series is called after its position, counted from 1: the first becomes "Y1".
    auto name = [](const QString &given, int i) {
        return given.isEmpty() ? QStringLiteral("Y%1").arg(i + 1) : given;
    };
    if (!points.isEmpty()) {
        auto *axis = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        table->AddField(QStringLiteral("Text"), FieldType::String, 100);
        table->AddField(QStringLiteral("X"), FieldType::Float);
        for (int i = 0; i < points.size(); ++i)
            table->AddField(name(points[i]->name(), i), FieldType::Float);
        table->Open();
        const QStringList labels = !givenLabels.isEmpty() ? givenLabels
                                   : axis                 ? axis->categoriesLabels()
                                                          : QStringList();
        // The first series gives the number of rows and the X values; the others are matched by
        // position, not by X. With 3 points in the first and 2 in the second, the third row has an
        // empty second value. Positions beyond the labels get an empty text.
        for (int p = 0; p < points.first()->count(); ++p) {
            QVariantList row{PlainLabel(labels.value(p)), points.first()->at(p).x()};
            for (QXYSeries *s : points)
                row << (p < s->count() ? QVariant(s->at(p).y()) : QVariant());
            table->AppendRecord(row);
        }
    } else if (!bars.isEmpty()) {
        QList<QBarSet *> sets;
        for (QBarSeries *b : bars)
            sets << b->barSets();
        table->AddField(QStringLiteral("Text"), FieldType::String, 100);
        for (int i = 0; i < sets.size(); ++i)
            table->AddField(name(sets[i]->label(), i), FieldType::Float);
        table->Open();
        int count = 0;
        for (QBarSet *set : sets)
            count = std::max(count, int(set->count()));
        // The longest set gives the number of rows, and the text column holds the position from 1.
        // Sets with 2 and 3 values give rows "1" to "3", the first set being empty in row "3".
        for (int p = 0; p < count; ++p) {
            QVariantList row{QString::number(p + 1)};
            for (QBarSet *set : sets)
                row << (p < set->count() ? QVariant(set->at(p)) : QVariant());
            table->AppendRecord(row);
        }
    }
    // Reached unopened when the chart has neither points nor bars; the caller then gets an open
    // table without records.
    if (!table->Active())
        table->Open();
    return table;
}
