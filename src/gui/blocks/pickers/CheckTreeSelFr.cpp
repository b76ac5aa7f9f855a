/*
 * Builds a tree of nodes with ids in a QStandardItemModel and keeps their check marks consistent.
 * A tap on a box reaches the model's itemChanged handler, which passes it to UserCheck; that
 * stores the state, spreads it through Cascade and reports once through OnChanged. The state lives
 * in kCheckedRole and a visible box only mirrors it, so nodes without a box have a state too.
 * fquiet is the shared switch that keeps the frame's own writes from being taken for taps or
 * selections. The getters answer from the selected node, from the checks or from both.
 */
#include "gui/blocks/pickers/CheckTreeSelFr.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;
// The node's check state, also for nodes that show no check box.
constexpr int kCheckedRole = Qt::UserRole + 2;

// Keeps a cascade over thousands of nodes from telling the view once per node.
class QuietModel
{
public:
    explicit QuietModel(QStandardItemModel *model)
        : fmodel(model)
        , fwas(model->blockSignals(true))
    {}
    // Only values change, no rows: the view repaints them when told to update.
    ~QuietModel() { fmodel->blockSignals(fwas); }

private:
    QStandardItemModel *fmodel;
    // The blocking state found on entry. Putting this back, rather than false, lets one guard sit
    // inside another without unblocking the model early.
    bool fwas;
};

// Visits direct children only; deeper walks recurse through visit. The loop goes by row number, so
// visit must not add or remove rows of this node.
void Children(QStandardItem *node, const std::function<void(QStandardItem *)> &visit)
{
    for (int r = 0; r < node->rowCount(); ++r)
        visit(node->child(r));
}

} // namespace

TCheckTreeSelFr::TCheckTreeSelFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fmodel(new QStandardItemModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fncTreeView = new QTreeView(this);
    fncTreeView->setObjectName(QStringLiteral("fncTreeView"));
    fncTreeView->setModel(fmodel);
    fncTreeView->header()->hide();
    fncTreeView->setIndentation(20);
    fncTreeView->setUniformRowHeights(true);
    fncTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fncTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are touch targets; the uniform height keeps thousands of nodes cheap.
    fncTreeView->setStyleSheet(QStringLiteral("QTreeView::item { min-height: %1px; }")
                                       .arg(Style::Metrics().touchTarget));
    EnableKineticScrolling(fncTreeView);
    layout->addWidget(fncTreeView);

    // Runs for other changes of an item too, not just for its box. On a tap Qt has already flipped
    // the box while kCheckedRole still holds the old state, so a difference means a tap; a new
    // text leaves the two equal and nothing happens.
    connect(fmodel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (fquiet || !item->isCheckable())
            return;
        const bool checked = item->checkState() == Qt::Checked;
        if (checked != IsChecked(item))
            UserCheck(item, checked);
    });
    connect(fncTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
}

TCheckTreeSelFr::~TCheckTreeSelFr() = default;

int TCheckTreeSelFr::NodeID(const QStandardItem *node)
{
    return node->data(kIdRole).toInt();
}

// Counts the ancestors. QStandardItem::parent() is null for a top node, so that gives 0 and a
// grandchild of a top node gives 2.
int TCheckTreeSelFr::NodeLevel(const QStandardItem *node)
{
    int level = 0;
    for (const QStandardItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level;
}

bool TCheckTreeSelFr::IsChecked(const QStandardItem *node)
{
    return node->data(kCheckedRole).toBool();
}

// The tree may hold further top nodes, but whatever starts from here does not see them.
QStandardItem *TCheckTreeSelFr::Root() const
{
    return fmodel->rowCount() > 0 ? fmodel->item(0) : nullptr;
}

// For a node already in the model the caller must set fquiet or block the signals first: after the
// first write the box still shows the old state, which the itemChanged handler would take for a
// tap and undo.
void TCheckTreeSelFr::SetChecked(QStandardItem *node, bool checked)
{
    node->setData(checked, kCheckedRole);
    if (node->isCheckable())
        node->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStandardItem *TCheckTreeSelFr::Col0AddNode(int aid, const QString &aname, QStandardItem *nodes,
                                            bool Value)
{
    auto *node = new QStandardItem(aname);
    node->setData(aid, kIdRole);
    node->setData(false, kCheckedRole);
    node->setEditable(false);
    // The node is not in the model yet, so setting its state raises no itemChanged. Without
    // multi-selection Value is ignored and the node stays unchecked.
    if (FMultiSelectionAllowed) {
        node->setCheckable(true);
        SetChecked(node, Value);
    }
    if (nodes)
        nodes->appendRow(node);
    else
        fmodel->appendRow(node);
    // The node is not entered in LDictItems here, and CheckedLeafs reads only that index.
    return node;
}

void TCheckTreeSelFr::LoadFrom(MemTable &ads, const QString &aCatNameField, const QString &aCatID,
                               const QString &aCatParentID)
{
    // Only the index is emptied. Nodes already in the model stay, and the new ones are appended
    // after them unless Clear() ran before.
    LDictItems.clear();
    const bool wasQuiet = fquiet;
    fquiet = true;
    fncTreeView->setUpdatesEnabled(false);
    const auto finish = [&] {
        // Only leaves are checked by hand; a parent follows its children.
        for (QStandardItem *node : std::as_const(LDictItems)) {
            // Known only after the last row, since any node may still gain children from a later
            // one.
            node->setCheckable(!node->hasChildren());
            // The view draws a box wherever Qt::CheckStateRole holds a value, so for parents the
            // value itself is wiped, not just the flag.
            if (node->isCheckable())
                node->setCheckState(IsChecked(node) ? Qt::Checked : Qt::Unchecked);
            else
                node->setData(QVariant(), Qt::CheckStateRole);
        }
        fquiet = wasQuiet;
        fncTreeView->setUpdatesEnabled(true);
    };
    try {
        const MemField &name = ads.FieldByName(aCatNameField);
        const MemField &id = ads.FieldByName(aCatID);
        const MemField &parent = ads.FieldByName(aCatParentID);
        for (; ads.Active() && !ads.Eof(); ads.Next()) {
            const int nodeId = id.AsInteger();
            // The first row with an id wins; a later one is dropped even if it names another
            // parent or text.
            if (LDictItems.contains(nodeId))
                continue;
            QStandardItem *under = nullptr;
            // Only null makes a top node. A parent id of 0 is looked up like any other, and a row
            // naming itself as parent fails, because it enters LDictItems only at the end of its
            // pass.
            if (!parent.IsNull()) {
                under = LDictItems.value(parent.AsInteger());
                VASSERT_MSG(
                        under,
                        QStringLiteral("Übergeordneter Knoten %1 fehlt").arg(parent.AsInteger()));
            }
            auto *node = new QStandardItem(name.AsString());
            node->setData(nodeId, kIdRole);
            node->setData(false, kCheckedRole);
            node->setEditable(false);
            if (under)
                under->appendRow(node);
            else
                fmodel->appendRow(node);
            LDictItems.insert(nodeId, node);
        }
    } catch (...) {
        // Gives the nodes read so far their boxes and turns painting and events back on before the
        // error travels on.
        finish();
        throw;
    }
    finish();
}

void TCheckTreeSelFr::Clear()
{
    const bool wasQuiet = fquiet;
    // Removing a selected row changes the selection, which would otherwise run SelectionChanged
    // and its handlers.
    fquiet = true;
    // removeRows deletes the items, so the index pointing at them is emptied first.
    LDictItems.clear();
    fmodel->removeRows(0, fmodel->rowCount());
    fquiet = wasQuiet;
}

// Parents are not updated: after checking the last open child this way, its parent still counts as
// unchecked until a cascade passes through.
void TCheckTreeSelFr::CheckNode(QStandardItem *ANode)
{
    const bool wasQuiet = fquiet;
    fquiet = true;
    SetChecked(ANode, true);
    fquiet = wasQuiet;
}

void TCheckTreeSelFr::UserCheck(QStandardItem *ANode, bool AChecked)
{
    const bool wasQuiet = fquiet;
    fquiet = true;
    {
        // Ends with this block, so the model signals again before fOnChanged runs.
        QuietModel quiet(fmodel);
        SetChecked(ANode, AChecked);
        Cascade(ANode);
    }
    fquiet = wasQuiet;
    // The view heard nothing of the changes while the signals were blocked.
    fncTreeView->viewport()->update();
    if (fOnChanged)
        fOnChanged();
}

// Example: a group has the leaves A, B and C, with A and B checked. Checking C finds all three
// checked, so the group is checked and its own parent is examined next. Unchecking C later
// unchecks the group and everything above it, while A and B stay checked.
void TCheckTreeSelFr::Cascade(QStandardItem *node)
{
    const bool checked = IsChecked(node);
    // Up: a parent is checked when all its children are; unchecking unchecks every ancestor.
    for (QStandardItem *p = node->parent(); p; p = p->parent()) {
        if (checked) {
            bool all = true;
            for (int r = 0; r < p->rowCount() && all; ++r)
                all = IsChecked(p->child(r));
            // This parent stays unchecked, so no ancestor above it can become checked either.
            if (!all)
                break;
            SetChecked(p, true);
        } else {
            SetChecked(p, false);
        }
    }
    // Down: the whole subtree takes the new state.
    std::function<void(QStandardItem *)> down = [&](QStandardItem *n) {
        Children(n, [&](QStandardItem *c) {
            SetChecked(c, checked);
            down(c);
        });
    };
    down(node);
}

void TCheckTreeSelFr::CheckNodeWithValue(int ALevel, int AValue)
{
    fquiet = true;
    // Get2ndLevelIntData and Get3RDLevelIntData prefer a selected node to the checks, so a
    // selection left standing would hide the check made below. It is dropped even when no node
    // matches.
    fncTreeView->selectionModel()->clearSelection();
    fquiet = false;
    QStandardItem *root = Root();
    if (!root || (ALevel != 1 && ALevel != 2))
        return;
    QStandardItem *found = nullptr;
    Children(root, [&](QStandardItem *c) {
        if (ALevel == 1 && !found && NodeID(c) == AValue)
            found = c;
        if (ALevel == 2)
            Children(c, [&](QStandardItem *g) {
                if (!found && NodeID(g) == AValue)
                    found = g;
            });
    });
    if (found)
        UserCheck(found, true);
}

// Qt reports a selection change only when something differs, so selecting the node that is already
// selected runs no events, whatever AShouldProceedSelection says.
void TCheckTreeSelFr::SelectNode(QStandardItem *ANode, bool AShouldProceedSelection)
{
    for (QStandardItem *p = ANode->parent(); p; p = p->parent())
        fncTreeView->expand(p->index());
    const bool wasQuiet = fquiet;
    fquiet = !AShouldProceedSelection;
    fncTreeView->selectionModel()->select(ANode->index(), QItemSelectionModel::ClearAndSelect);
    fncTreeView->setCurrentIndex(ANode->index());
    fquiet = wasQuiet;
}

// Also runs when the selection becomes empty: then OnSelected is skipped, but OnChanged is still
// called.
void TCheckTreeSelFr::SelectionChanged()
{
    if (fquiet)
        return;
    QStandardItem *node = nullptr;
    if (TryGetSelected(node) && FOnSelected)
        FOnSelected(NodeLevel(node), NodeID(node), node->text());
    if (fOnChanged)
        fOnChanged();
}

// Leaves ANode untouched when nothing is selected, so callers start it at null.
bool TCheckTreeSelFr::TryGetSelected(QStandardItem *&ANode)
{
    const QModelIndexList selected = fncTreeView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return false;
    ANode = fmodel->itemFromIndex(selected.first());
    return ANode != nullptr;
}

int TCheckTreeSelFr::CurrentID()
{
    QStandardItem *node = nullptr;
    return TryGetSelected(node) ? NodeID(node) : 0;
}

// 0 means the root as well as no selection; TryGetSelected tells the two apart.
int TCheckTreeSelFr::CurrentLevel()
{
    QStandardItem *node = nullptr;
    return TryGetSelected(node) ? NodeLevel(node) : 0;
}

QString TCheckTreeSelFr::CurrentName()
{
    QStandardItem *node = nullptr;
    return TryGetSelected(node) ? node->text() : QString();
}

// Reads the root alone, relying on Cascade to keep a parent's state in step with its children. An
// empty tree is an assertion failure, not false.
bool TCheckTreeSelFr::IsAllChecked()
{
    VASSERT_MSG(Root(), QStringLiteral("Der Baum ist leer"));
    return IsChecked(Root());
}

// Maps a node to second-level ids, whatever its check state. With root 1, groups 10 and 20, and
// 101 under 10: 101 gives {10}, 10 gives {10}, and the root gives {10, 20}. Deeper nodes fail the
// assertion.
std::vector<qint32> TCheckTreeSelFr::SecondLevelFor(QStandardItem *node)
{
    const int level = NodeLevel(node);
    VASSERT(level <= 2);
    if (level == 2)
        return {NodeID(node->parent())};
    if (level == 1)
        return {NodeID(node)};
    std::vector<qint32> ids;
    Children(node, [&](QStandardItem *c) { ids.push_back(NodeID(c)); });
    return ids;
}

// The counterpart one level down: a third-level node gives itself, a second-level node its
// children, the root all its grandchildren. Check states play no part.
std::vector<qint32> TCheckTreeSelFr::ThirdLevelFor(QStandardItem *node)
{
    VASSERT(NodeLevel(node) <= 2);
    std::vector<qint32> ids;
    std::function<void(QStandardItem *)> walk = [&](QStandardItem *n) {
        Children(n, walk);
        if (NodeLevel(n) == 2)
            ids.push_back(NodeID(n));
    };
    walk(node);
    return ids;
}

// A selected node decides alone and the checks are then ignored. Without one, only fully checked
// second-level nodes count.
std::vector<qint32> TCheckTreeSelFr::Get2ndLevelIntData()
{
    QStandardItem *root = Root();
    if (!root)
        return {};
    QStandardItem *node = nullptr;
    if (TryGetSelected(node))
        return SecondLevelFor(node);
    std::vector<qint32> ids;
    Children(root, [&](QStandardItem *c) {
        if (IsChecked(c))
            ids.push_back(NodeID(c));
    });
    return ids;
}

// Without a selection a third-level node counts only under a checked parent. If 101 is checked and
// its sibling 102 is not, their parent is unchecked and 101 is left out; Get3rdLevelCheckedIntData
// would return it.
std::vector<qint32> TCheckTreeSelFr::Get3RDLevelIntData()
{
    QStandardItem *root = Root();
    if (!root)
        return {};
    QStandardItem *node = nullptr;
    if (TryGetSelected(node))
        return ThirdLevelFor(node);
    std::vector<qint32> ids;
    Children(root, [&](QStandardItem *c) {
        if (IsChecked(c))
            Children(c, [&](QStandardItem *g) {
                if (IsChecked(g))
                    ids.push_back(NodeID(g));
            });
    });
    return ids;
}

std::vector<qint32> TCheckTreeSelFr::Get2ndLevelCheckedAndSelectedIntData()
{
    QStandardItem *root = Root();
    if (!root)
        return {};
    std::vector<qint32> ids;
    QStandardItem *selected = nullptr;
    if (TryGetSelected(selected))
        ids = SecondLevelFor(selected);
    Children(root, [&](QStandardItem *c) {
        // A selected second-level node is already in the list through SecondLevelFor.
        if (c != selected && IsChecked(c))
            ids.push_back(NodeID(c));
    });
    return ids;
}

// Collects levels 1 to 3 in one list, each parent before its children. The root is left out even
// when checked, and the ids do not tell their level.
std::vector<qint32> TCheckTreeSelFr::GetAllCheckedIntData()
{
    std::vector<qint32> ids;
    if (QStandardItem *root = Root()) {
        std::function<void(QStandardItem *, int)> walk = [&](QStandardItem *n, int level) {
            if (level > 3)
                return;
            if (IsChecked(n))
                ids.push_back(NodeID(n));
            Children(n, [&](QStandardItem *c) { walk(c, level + 1); });
        };
        Children(root, [&](QStandardItem *c) { walk(c, 1); });
    }
    return ids;
}

// Unlike Get2ndLevelIntData this ignores the selection and also counts a partly checked group: one
// checked direct child is enough. It does not look further down than that.
std::vector<qint32> TCheckTreeSelFr::Get2ndLevelCheckedIntData()
{
    std::vector<qint32> ids;
    if (QStandardItem *root = Root())
        Children(root, [&](QStandardItem *c) {
            bool any = IsChecked(c);
            for (int r = 0; r < c->rowCount() && !any; ++r)
                any = IsChecked(c->child(r));
            if (any)
                ids.push_back(NodeID(c));
        });
    return ids;
}

std::vector<qint32> TCheckTreeSelFr::Get3rdLevelCheckedIntData()
{
    std::vector<qint32> ids;
    if (QStandardItem *root = Root())
        Children(root, [&](QStandardItem *c) {
            Children(c, [&](QStandardItem *g) {
                if (IsChecked(g))
                    ids.push_back(NodeID(g));
            });
        });
    return ids;
}

// Goes through the index instead of the tree, so it covers every depth and all top nodes that
// LoadFrom read. QHash has no fixed order, so neither has the result.
std::vector<qint32> TCheckTreeSelFr::CheckedLeafs()
{
    std::vector<qint32> ids;
    for (auto it = LDictItems.constBegin(); it != LDictItems.constEnd(); ++it)
        if (!it.value()->hasChildren() && IsChecked(it.value()))
            ids.push_back(it.key());
    return ids;
}
