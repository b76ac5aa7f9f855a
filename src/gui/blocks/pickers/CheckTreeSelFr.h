#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QHash>

#include <functional>
#include <vector>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

// A picker for hierarchies of integer ids (product groups, branches and firms, sales channels,
// property trees, image categories): a tree whose nodes carry an id and a text, with check boxes.
// Checking a node gives its whole subtree the same state and keeps the ancestors consistent: a
// parent is checked exactly when all its children are (there is no partly checked state).
//
// Levels count from the top: 0 the root, 1 the second level, 2 the third. The level getters take
// the first top node as the root. GUI thread only.
class TCheckTreeSelFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOnChanged = std::function<void()>;
    using TSelectEvent = std::function<void(int level, int id, const QString &text)>;

    explicit TCheckTreeSelFr(QWidget *owner = nullptr);
    ~TCheckTreeSelFr() override;

    const TOnChanged &OnChanged() const { return fOnChanged; }
    void SetOnChanged(TOnChanged handler) { fOnChanged = std::move(handler); }
    const TSelectEvent &OnSelected() const { return FOnSelected; }
    void SetOnSelected(TSelectEvent handler) { FOnSelected = std::move(handler); }
    // Nodes added by Col0AddNode get check boxes.
    bool MultiSelectionAllowed() const { return FMultiSelectionAllowed; }
    void SetMultiSelectionAllowed(bool value) { FMultiSelectionAllowed = value; }

    // Appends a node to the top of the tree (nodes null) or below a node; with multi-selection
    // it gets a check box in the state Value.
    QStandardItem *Col0AddNode(int aid, const QString &aname, QStandardItem *nodes, bool Value);
    // Builds the tree from the table's rows from its current one on, parents before children: a
    // row with a null parent id becomes a top node; a repeated id is skipped; a parent id not yet
    // seen raises an assertion failure and ends the load with the rows read so far. Nodes with
    // children get no check box, the others one.
    void LoadFrom(MemTable &ads, const QString &aCatNameField, const QString &aCatID,
                  const QString &aCatParentID);
    // Removes every node; no event.
    void Clear();
    // Checks the node; no cascade, no event.
    void CheckNode(QStandardItem *ANode);
    // Clears the selection; then checks the first node of that level (1 or 2) with the id, as a
    // user's check would (cascade and OnChanged).
    void CheckNodeWithValue(int ALevel, int AValue);
    // Shows and selects the node; AShouldProceedSelection runs the after-select events.
    void SelectNode(QStandardItem *ANode, bool AShouldProceedSelection);
    // What a user's check box tap does: set the state, cascade, OnChanged.
    void UserCheck(QStandardItem *ANode, bool AChecked);

    int CurrentID();
    int CurrentLevel();
    QString CurrentName();
    bool TryGetSelected(QStandardItem *&ANode);
    bool IsAllChecked();

    std::vector<qint32> Get2ndLevelIntData();
    std::vector<qint32> Get3RDLevelIntData();
    std::vector<qint32> Get2ndLevelCheckedAndSelectedIntData();
    std::vector<qint32> GetAllCheckedIntData();
    std::vector<qint32> Get2ndLevelCheckedIntData();
    std::vector<qint32> Get3rdLevelCheckedIntData();
    std::vector<qint32> CheckedLeafs();

    // The node's id, level and check state.
    static int NodeID(const QStandardItem *node);
    static int NodeLevel(const QStandardItem *node);
    static bool IsChecked(const QStandardItem *node);
    QStandardItem *Root() const;

    QTreeView *fncTreeView;
    QHash<int, QStandardItem *> LDictItems;

private:
    void SetChecked(QStandardItem *node, bool checked);
    void Cascade(QStandardItem *node);
    void SelectionChanged();
    std::vector<qint32> SecondLevelFor(QStandardItem *node);
    std::vector<qint32> ThirdLevelFor(QStandardItem *node);

    QStandardItemModel *fmodel;
    bool FMultiSelectionAllowed = false;
    TOnChanged fOnChanged;
    TSelectEvent FOnSelected;
    bool fquiet = false; // set while the frame changes checks or the selection itself
};
