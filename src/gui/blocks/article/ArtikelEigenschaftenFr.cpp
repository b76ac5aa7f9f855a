/*
 * Loads the properties of one article and presents the same tree twice: as nodes of a hidden tree
 * widget and as flat rows of a list that this frame paints itself. Init starts the server call and
 * its result goes to ShowTree, which rebuilds the tree, replaces the flat rows and refills the
 * list from them. An event filter on the list keeps vertical swipes from travelling further.
 */
#include "gui/blocks/article/ArtikelEigenschaftenFr.h"

#include "api/ClientModule2.h"
#include "gui/components/ComponentsStyle.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainFormServices.h"
#include "shared/PropertyTreeDSShared.h"

#include <QGestureEvent>
#include <QPainter>
#include <QSwipeGesture>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kDetail = QStringLiteral("Detail");

// Adds the children of node below parent, depth first, and skips null entries. A value is shown
// for leaves only; a node that has children appears with its name alone.
void AddTreeChildren(QTreeWidgetItem *parent, const THierarchieDS &node, int level, bool tablet)
{
    if (!node.nodes)
        return;
    for (const auto &child : node.nodes->Values) {
        if (!child)
            continue;
        auto *item = new QTreeWidgetItem(parent, {child->name});
        // Level 1 stores -20, level 2 stores -40.
        item->setData(0, Qt::UserRole, -20 * level); // the nested items' left margin
        // An empty child container counts as a leaf just like a missing one.
        const bool leaf = !child->nodes || child->nodes->Count() == 0;
        if (leaf && child->propertyvalue) {
            const QString value = PropertyRows::ShownValue(child->propertyvalue->strvalue);
            // On a tablet the value stands at the right of its property, on a phone below it.
            if (tablet) {
                item->setText(1, value);
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            } else {
                // The value becomes a child item of its own, so it depends on the tree being
                // expanded to be seen.
                new QTreeWidgetItem(item, {value});
            }
        }
        AddTreeChildren(item, *child, level + 1, tablet);
    }
}

} // namespace

TArtikelEigenschaftenFr::TArtikelEigenschaftenFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setColumnCount(2);
    TreeView1->setHeaderHidden(true);
    TreeView1->setWordWrap(true);
    TreeView1->hide();
    layout->addWidget(TreeView1);
    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->OnDrawItem = [this](QPainter *p, const QRect &r, int index, bool selected) {
        DrawItem(p, r, index, selected);
    };
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnableKineticScrolling(ListView1);
    layout->addWidget(ListView1);
    ListView1->grabGesture(Qt::SwipeGesture);
    ListView1->installEventFilter(this);
    // The filter sits on the list and on its viewport, so a gesture event is caught whichever of
    // the two receives it.
    ListView1->viewport()->installEventFilter(this);
}

void TArtikelEigenschaftenFr::Init(int artnr)
{
    // The first function captures only the number, because it runs in the background; the widgets
    // are touched by the second one alone.
    Call<TPropertyTreeDS>(
            [artnr](int) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->Eigenschaften(artnr);
            },
            [this](TPropertyTreeDS *tree) { ShowTree(tree); }, QString());
}

void TArtikelEigenschaftenFr::ShowTree(const TPropertyTreeDS *tree)
{
    FillTree(tree);
    // Must come before FillList, which reads nothing but fRows.
    fRows = PropertyRows::Rows(tree);
    FillList();
}

void TArtikelEigenschaftenFr::FillTree(const TPropertyTreeDS *tree)
{
    // Painting is held back until the tree is filled and expanded, so that the single insertions
    // cause no repaints.
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    // Without a login form the phone layout is used.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    if (tree)
        for (const auto &top : tree->Values) {
            if (!top)
                continue;
            auto *item = new QTreeWidgetItem(TreeView1, {top->name});
            AddTreeChildren(item, *top, 1, tablet);
        }
    TreeView1->expandAll();
    TreeView1->setUpdatesEnabled(true);
}

void TArtikelEigenschaftenFr::FillList()
{
    ListView1->BeginUpdate();
    ListView1->ClearItems();
    for (const auto &row : fRows) {
        const int index = ListView1->AddItem(
                row.heading ? TItemPurpose::Header : TItemPurpose::None, row.text);
        // A row without this entry reads back as an empty string in DrawItem, which then gives the
        // name the whole width.
        if (!row.detail.isEmpty())
            ListView1->SetItemData(index, kDetail, row.detail);
    }
    ListView1->EndUpdate();
}

void TArtikelEigenschaftenFr::DrawItem(QPainter *painter, const QRect &rect, int index,
                                       bool selected)
{
    const auto &pal = ComponentsStyle::Palette();
    const auto &m = ComponentsStyle::Metrics();
    const TListItem &item = ListView1->Item(index);
    const bool heading = item.purpose == TItemPurpose::Header;
    // The item may be laid out wider than the list shows; the value keeps to the visible edge.
    const QRectF area = QRectF(rect.left(), rect.top(),
                               qMin(rect.width(), ListView1->viewport()->width()), rect.height())
                                .adjusted(m.cellPadding, 0, -m.cellPadding, 0);
    const QString detail = ListView1->ItemData(index, kDetail).toString();
    TTextLayout text;
    text.font = heading ? ComponentsStyle::HeaderFont() : ListView1->font();
    // The heading colour wins over the selection colour, so a selected heading looks like any
    // other.
    text.color = heading ? pal.headerText : selected ? pal.selectionText : pal.text;
    // The property's name keeps its indent; its value takes what it needs, half the row at most.
    const qreal valueWidth = detail.isEmpty()
                                     ? 0
                                     : qMin(area.width() / 2,
                                            qreal(QFontMetrics(text.font).horizontalAdvance(detail)
                                                  + m.cellPadding));
    text.text = item.text;
    // Name and value share the row without overlapping. In an area 300 wide, a value of 60 with a
    // padding of 8 takes 68 and leaves 232 for the name; a value of 400 is capped at 150.
    text.rect = area.adjusted(0, 0, -valueWidth, 0);
    RenderTextLayout(painter, text);
    if (detail.isEmpty())
        return;
    text.text = detail;
    text.rect = area.adjusted(area.width() - valueWidth, 0, 0, 0);
    // The same layout object is used again, so the value keeps the font and colour set for the
    // name.
    text.alignment = Qt::AlignRight | Qt::AlignVCenter;
    RenderTextLayout(painter, text);
}

bool TArtikelEigenschaftenFr::eventFilter(QObject *watched, QEvent *event)
{
    // Up and down swipes are the list's own: they never reach the screens around it.
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture))) {
            // A purely horizontal swipe has no vertical direction and goes on to the base class; a
            // diagonal one counts as vertical. Accepting the gesture and returning true together
            // end its way here, since Qt offers unaccepted gestures to the parent widgets.
            if (swipe->verticalDirection() != QSwipeGesture::NoDirection) {
                gestures->accept(swipe);
                return true;
            }
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}
