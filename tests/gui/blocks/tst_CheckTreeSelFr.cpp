// The checked tree picker on a small group tree (root, two business areas, their main groups and
// sub groups): the check cascade, the level getters with and without a selected node, and
// building the tree from a table.
#include "gui/blocks/pickers/CheckTreeSelFr.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QStandardItem>
#include <QTreeView>
#include <QtTest>

namespace {

using Ids = std::vector<qint32>;

// Level 0: 1; level 1: 10, 20; level 2: 11, 12 (under 10), 21 (under 20); level 3: 111, 112
// (under 11), 121 (under 12), 211 (under 21).
std::unique_ptr<MemTable> Groups()
{
    // Builds the ten-row table that init and the load test read. Fields are filled by position:
    // name, id, parent.
    auto t = std::make_unique<MemTable>();
    t->AddField("name", FieldType::String);
    t->AddField("id", FieldType::Integer);
    t->AddField("parent", FieldType::Integer);
    t->Open();
    // A parent row stands before its children, because LoadFrom raises an assertion on a parent id
    // it has not met yet. The root has a null parent.
    const QList<QVariantList> rows{{"Alle", 1, QVariant()},  {"Weiße Ware", 10, 1},
                                   {"Unterhaltung", 20, 1},  {"Waschen", 11, 10},
                                   {"Kühlen", 12, 10},       {"TV", 21, 20},
                                   {"Toplader", 111, 11},    {"Frontlader", 112, 11},
                                   {"Kühlschrank", 121, 12}, {"OLED", 211, 21}};
    for (const QVariantList &r : rows)
        t->AppendRecord(r);
    t->First();
    return t;
}

} // namespace

class tst_CheckTreeSelFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void checkingLastChildChecksAncestors();
    void uncheckingLeafUnchecksAncestorsOnly();
    void levelGettersWithoutSelection();
    void levelGettersWithSelection();
    void checkNodeWithValueAndEvents();
    void loadSkipsRepeatsAndStopsAtUnknownParent();
    void lookOnPhoneAndTablet();

private:
    // Returns null for an id that was not loaded, so callers pass ids from Groups().
    QStandardItem *Node(int id) { return ftree->LDictItems.value(id); }
    void Check(int id, bool checked = true) { ftree->UserCheck(Node(id), checked); }
    // Walks the id dictionary instead of the tree and sorts the result, so the expected lists do
    // not depend on the dictionary's order. It asks IsChecked rather than looking for a check box,
    // since main groups and business areas count as checked without having one.
    QList<int> Checked()
    {
        QList<int> ids;
        for (auto it = ftree->LDictItems.begin(); it != ftree->LDictItems.end(); ++it)
            if (TCheckTreeSelFr::IsChecked(it.value()))
                ids << it.key();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::unique_ptr<TCheckTreeSelFr> ftree;
    // Number of OnChanged calls since init.
    int fchanged = 0;
};

// Gives each test a fresh, unchecked tree. The table dies when init returns, so the tests work on
// what LoadFrom has taken over.
void tst_CheckTreeSelFr::init()
{
    ftree = std::make_unique<TCheckTreeSelFr>();
    auto groups = Groups();
    ftree->LoadFrom(*groups, "name", "id", "parent");
    fchanged = 0;
    // Connected after the load, so the counter covers just what the test itself does.
    ftree->SetOnChanged([this] { ++fchanged; });
}

void tst_CheckTreeSelFr::cleanup()
{
    ftree.reset();
}

// Checks the leaves one by one; a group turns checked at the moment its last open child does.
void tst_CheckTreeSelFr::checkingLastChildChecksAncestors()
{
    // Only leaves carry check boxes.
    QVERIFY(Node(111)->isCheckable());
    QVERIFY(!Node(11)->isCheckable());
    Check(111);
    QCOMPARE(Checked(), QList<int>({111}));
    // 112 completes 11, but 10 still waits for 12.
    Check(112);
    QCOMPARE(Checked(), QList<int>({11, 111, 112}));
    // 121 is the one child of 12, so 12 follows, and with 11 and 12 both checked 10 follows too.
    Check(121);
    QCOMPARE(Checked(), QList<int>({10, 11, 12, 111, 112, 121}));
    // 211 completes 21, then 20, then the root: one tap adds four ids.
    Check(211);
    QCOMPARE(Checked(), QList<int>({1, 10, 11, 12, 20, 21, 111, 112, 121, 211}));
    QVERIFY(ftree->IsAllChecked());
    // One event per UserCheck, however many ancestors change with it.
    QCOMPARE(fchanged, 4);
    // A tap on the check box does the same as UserCheck.
    Node(211)->setCheckState(Qt::Unchecked);
    QCOMPARE(Checked(), QList<int>({10, 11, 12, 111, 112, 121}));
}

// Checking goes down to all descendants, unchecking a leaf goes up to its ancestors and leaves
// siblings alone.
void tst_CheckTreeSelFr::uncheckingLeafUnchecksAncestorsOnly()
{
    Check(1);
    QCOMPARE(Checked().size(), 10);
    QCOMPARE(Node(111)->checkState(), Qt::Checked);
    Check(111, false);
    // 111 takes 11, 10 and 1 with it, so six of the ten ids remain; 112 and the whole branch of 12
    // keep their checks.
    QCOMPARE(Checked(), QList<int>({12, 20, 21, 112, 121, 211}));
    QVERIFY(!ftree->IsAllChecked());
    QCOMPARE(Node(111)->checkState(), Qt::Unchecked);
}

void tst_CheckTreeSelFr::levelGettersWithoutSelection()
{
    // A tree that was never loaded gives empty lists, but IsAllChecked has no answer for it and
    // raises an assertion.
    TCheckTreeSelFr empty;
    QVERIFY(empty.Get2ndLevelIntData().empty());
    QVERIFY(empty.GetAllCheckedIntData().empty());
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, empty.IsAllChecked());

    // Main group 11 is checked, its business area 10 only partly.
    Check(111);
    Check(112);
    // With nothing selected, the plain getters want a wholly checked business area: 10 lacks 121,
    // so neither 10 nor its group 11 is reported. The "Checked" getters already report 10 when a
    // part of it is checked, and 11 as a checked group.
    QCOMPARE(ftree->Get2ndLevelIntData(), Ids());
    QCOMPARE(ftree->Get2ndLevelCheckedIntData(), Ids({10}));
    QCOMPARE(ftree->Get3RDLevelIntData(), Ids());
    QCOMPARE(ftree->Get3rdLevelCheckedIntData(), Ids({11}));
    QCOMPARE(ftree->GetAllCheckedIntData(), Ids({11, 111, 112}));
    Ids leafs = ftree->CheckedLeafs();
    std::sort(leafs.begin(), leafs.end());
    QCOMPARE(leafs, Ids({111, 112}));
    // Business area 10 whole: a second-level id once, its checked third-level ids.
    Check(121);
    QCOMPARE(ftree->Get2ndLevelIntData(), Ids({10}));
    QCOMPARE(ftree->Get2ndLevelCheckedIntData(), Ids({10}));
    QCOMPARE(ftree->Get3RDLevelIntData(), Ids({11, 12}));
    // Not sorted here: the order is part of the result, a node before its children, branch by
    // branch.
    QCOMPARE(ftree->GetAllCheckedIntData(), Ids({10, 11, 111, 112, 12, 121}));
    QCOMPARE(ftree->CurrentID(), 0);
    QCOMPARE(ftree->CurrentName(), QString());
}

// With a node selected, the plain getters follow the selection and not the checks. Levels count
// from 0 at the root, so the "2nd level" getters return ids of level 1.
void tst_CheckTreeSelFr::levelGettersWithSelection()
{
    Check(211);
    // Selecting the root yields all business areas and main groups, although only the branch of 20
    // is checked.
    ftree->SelectNode(Node(1), false);
    QCOMPARE(ftree->Get2ndLevelIntData(), Ids({10, 20}));
    QCOMPARE(ftree->Get3RDLevelIntData(), Ids({11, 12, 21}));
    ftree->SelectNode(Node(11), false);
    QCOMPARE(ftree->CurrentID(), 11);
    QCOMPARE(ftree->CurrentLevel(), 2);
    QCOMPARE(ftree->CurrentName(), QStringLiteral("Waschen"));
    // A selected main group stands for its parent area 10 and, on the third level, for itself
    // alone.
    QCOMPARE(ftree->Get2ndLevelIntData(), Ids({10}));
    QCOMPARE(ftree->Get3RDLevelIntData(), Ids({11}));
    // Union of both sources: 10 comes from the selection, 20 from the check on 211. With 20
    // selected as well as checked, it appears once.
    QCOMPARE(ftree->Get2ndLevelCheckedAndSelectedIntData(), Ids({10, 20}));
    ftree->SelectNode(Node(20), false);
    QCOMPARE(ftree->Get2ndLevelCheckedAndSelectedIntData(), Ids({20}));
    QCOMPARE(ftree->Get3RDLevelIntData(), Ids({21}));
    // A leaf lies below the levels the getter can map to a business area, hence the assertion.
    ftree->SelectNode(Node(111), false);
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, ftree->Get2ndLevelIntData());
    QCOMPARE(fchanged, 1); // the check only: quiet selections fire nothing
}

void tst_CheckTreeSelFr::checkNodeWithValueAndEvents()
{
    QList<QString> selected;
    ftree->SetOnSelected([&](int level, int id, const QString &text) {
        selected << QStringLiteral("%1/%2/%3").arg(level).arg(id).arg(text);
    });
    // The second argument makes the selection fire OnSelected and OnChanged; the parent is
    // expanded so that the node can be seen.
    ftree->SelectNode(Node(21), true);
    QCOMPARE(selected, QList<QString>({"2/21/TV"}));
    QCOMPARE(fchanged, 1);
    QVERIFY(ftree->fncTreeView->isExpanded(Node(20)->index()));

    // Drops the selection, then checks 12 together with its child 121, which counts as one change.
    ftree->CheckNodeWithValue(2, 12);
    QCOMPARE(Checked(), QList<int>({12, 121}));
    QCOMPARE(ftree->CurrentID(), 0); // the selection was cleared
    QCOMPARE(fchanged, 2);
    ftree->CheckNodeWithValue(1, 20);
    QCOMPARE(Checked(), QList<int>({12, 20, 21, 121, 211}));
    // Neither the level 3 call nor the unknown id 99 changes a check or fires OnChanged, so the
    // counter stays at 3.
    ftree->CheckNodeWithValue(3, 111); // other levels only clear the selection
    ftree->CheckNodeWithValue(1, 99);
    QCOMPARE(Checked(), QList<int>({12, 20, 21, 121, 211}));
    QCOMPARE(fchanged, 3);
    // CheckNode checks one node, nothing else.
    ftree->CheckNode(Node(111));
    QCOMPARE(Checked(), QList<int>({12, 20, 21, 111, 121, 211}));
    QCOMPARE(fchanged, 3);
}

void tst_CheckTreeSelFr::loadSkipsRepeatsAndStopsAtUnknownParent()
{
    auto t = Groups();
    t->Last();
    // Id 12 is already taken: the row is skipped and the first name stays.
    t->AppendRecord({"Doppelt", 12, 10});
    // Parent 998 does not exist, so the load ends here with an assertion and the row after it is
    // not read.
    t->AppendRecord({"Waise", 999, 998});
    t->AppendRecord({"Danach", 1000, 1});
    t->First();
    TCheckTreeSelFr tree;
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, tree.LoadFrom(*t, "name", "id", "parent"));
    // The nodes built before the failure stay in the tree, and its leaves still have their check
    // boxes.
    QCOMPARE(tree.LDictItems.size(), 10);
    QCOMPARE(tree.LDictItems.value(12)->text(), QStringLiteral("Kühlen"));
    QVERIFY(!tree.LDictItems.contains(1000));
    QVERIFY(tree.LDictItems.value(211)->isCheckable());
}

void tst_CheckTreeSelFr::lookOnPhoneAndTablet()
{
    Check(111);
    Check(112);
    // visualRect is empty for a row under a collapsed parent, so the tree is opened before 112 is
    // measured.
    ftree->fncTreeView->expandAll();
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        ftree->resize(size);
        ftree->show();
        QVERIFY(QTest::qWaitForWindowExposed(ftree.get()));
        // Rows a finger can hit, and names that fit beside the check boxes on a phone.
        const QRect row = ftree->fncTreeView->visualRect(Node(112)->index());
        QVERIFY(row.height() >= 48);
        QVERIFY(row.right() <= ftree->fncTreeView->viewport()->width());
        // Pictures are written only when the variable names a directory; an ordinary run leaves no
        // files.
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (!dir.isEmpty())
            ftree->grab().save(
                    QDir(dir).filePath(QStringLiteral("checktree-%1.png")
                                               .arg(size.width() < 700 ? "phone" : "tablet")));
    }
}

VELKORA_TEST_MAIN(tst_CheckTreeSelFr)
#include "tst_CheckTreeSelFr.moc"
