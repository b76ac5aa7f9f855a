/*
 * Shows the timings of a screen's server calls on two tabs, a list of completion actions and a
 * chart of bars. Init stores the timings and has RestLog::Build turn them into list items and
 * bars, which ProcessData passes to the two widgets. The list's delegate reads the detail text
 * back from each item, both to size it and to paint it.
 */
#include "app/tools/RestLogFr.h"

#include "app/tools/GanttChart.h"
#include "framework/DayNumber.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"

#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item data slot for the detail text: ProcessData writes it, and the delegate's sizeHint and paint
// read it.
constexpr int kDetailRole = Qt::UserRole + 1;

// Sizes of the list's items: the action's name above the call's length.
struct TItemMetrics
{
    int height = 55;
    int padding = 10;
    int textPixelSize = 17;   // the action's name
    int detailPixelSize = 14; // "Duration: ..." and "Was not finished!"
};

const TItemMetrics &ItemMetrics()
{
    static const TItemMetrics metrics;
    return metrics;
}

// Paints an item as its name in the list's text colour and its detail lines below in the
// hint colour. A detail with "Was not finished!" has two lines; the item grows for them.
class TLogItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TItemMetrics &m = ItemMetrics();
        const int lines = index.data(kDetailRole).toString().count(QLatin1Char('\n')) + 1;
        // The base height already covers one detail line. Two lines add 14 + 4 pixels, so such an
        // item is 73 high instead of 55.
        const int extra = (lines - 1) * (m.detailPixelSize + 4);
        return {option.rect.width(), m.height + extra};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const TItemMetrics &m = ItemMetrics();
        const ComponentsStyle::TListPalette &pal = ComponentsStyle::Palette();
        // The painter is shared by all items of the view, so its pen and font are put back at the
        // end.
        p->save();
        p->fillRect(option.rect,
                    (option.state & QStyle::State_Selected) ? pal.selection : pal.base);
        p->setPen(pal.gridLine);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        const QRect inner = option.rect.adjusted(m.padding, 4, -m.padding, -4);

        QFont font = ComponentsStyle::ListFont();
        font.setPixelSize(m.textPixelSize);
        p->setFont(font);
        p->setPen(pal.text);
        // The name's real font height decides where the detail text starts, so the two do not
        // overlap when the list font changes.
        const int textHeight = QFontMetrics(font).height();
        // A name too wide for the item is cut with an ellipsis, which keeps it on the one line
        // reserved for it.
        p->drawText(QRect(inner.left(), inner.top(), inner.width(), textHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                  Qt::ElideRight, inner.width()));

        font.setPixelSize(m.detailPixelSize);
        p->setFont(font);
        p->setPen(pal.hint);
        // The detail separates its lines with "\r\n"; only the "\n" is kept, the same character
        // sizeHint counts.
        const QString detail = index.data(kDetailRole).toString().remove(QLatin1Char('\r'));
        p->drawText(QRect(inner.left(), inner.top() + textHeight, inner.width(),
                          inner.height() - textHeight),
                    Qt::AlignLeft | Qt::AlignTop, detail);
        p->restore();
    }
};

} // namespace

TRestLogFr::TRestLogFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1);

    ListView1 = new QListWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    ListView1->setItemDelegate(new TLogItemDelegate(ListView1));
    // Items with an unfinished action are taller, so the view must ask for each item's height
    // instead of reusing the first one's.
    ListView1->setUniformItemSizes(false);
    EnableKineticScrolling(ListView1);
    TabControl1->addTab(ListView1, QStringLiteral("list"));
    TabControl1->widget(0)->setObjectName(QStringLiteral("tabLists"));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tabChart"));
    // The chart fills the viewport when there is room but is not squeezed below its minimum size,
    // which grows with its rows; beyond that the area scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    Chart1 = new TGanttChart;
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetTitle(QStringLiteral("Services duration"));
    scroll->setWidget(Chart1);
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    TabControl1->addTab(scroll, QStringLiteral("chart"));
    TabControl1->setCurrentIndex(0);
}

void TRestLogFr::Init(double afrmStartBegin, double afrmStartEnd,
                      const std::vector<TCallDuration> &dur)
{
    ffrmStartBegin = afrmStartBegin;
    ffrmStartEnd = afrmStartEnd;
    // Keeps its own copy, so the caller's vector may change or go away afterwards.
    fdur = dur;
    ProcessData();
}

void TRestLogFr::InfoClicked()
{
    // Without a main form there is no dialog to show the message, and the click does nothing.
    if (NewLoginF)
        NewLoginF->GetDialog()->ShowMessage(QStringLiteral("ZOQ Velkora mobile"),
                                            QStringLiteral("Info"));
}

double TRestLogFr::Now() const
{
    return DayNumber::Now();
}

void TRestLogFr::ProcessData()
{
    // The clock is read once per build, so all unfinished moments end at the same time in both the
    // list and the chart.
    TRestLogData data = RestLog::Build(ffrmStartBegin, ffrmStartEnd, fdur, Now());
    // Deletes the items of an earlier Init, so a repeated call replaces the list instead of
    // extending it.
    ListView1->clear();
    for (const TRestLogItem &item : data.items) {
        // Passing the list to the constructor appends the item and gives the list ownership of it.
        auto *row = new QListWidgetItem(item.text, ListView1);
        row->setData(kDetailRole, item.detail);
    }
    // The bars are moved out last, since the chart is their only remaining user; SetBars also
    // replaces those of an earlier call.
    Chart1->SetBars(std::move(data.bars), data.rows);
}
