// The article area's building blocks offscreen against the reference server, logged in as anna:
// the product-group tree (from the server and from small fixtures that show the map rules).
#include "../framework/ScreenWorld.h"
#include "gui/blocks/CheckTreeSelFr.h"
#include "gui/blocks/GruppenCheckFr.h"
#include "platform/MemTable.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"

#include <QJsonObject>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

namespace {

// The tree as text: "Alle(GB1(OG1(...)),GB2)" with ids, "+" for a checked node.
QString Dump(const QStandardItem *node)
{
    QString s = QString::number(TCheckTreeSelFr::NodeID(node))
                + (TCheckTreeSelFr::IsChecked(node) ? QStringLiteral("+") : QString());
    if (node->rowCount() > 0) {
        QStringList children;
        for (int r = 0; r < node->rowCount(); ++r)
            children << Dump(node->child(r));
        s += u'(' + children.join(u',') + u')';
    }
    return s;
}

int CountAtDepth(const QStandardItem *node, int depth)
{
    if (depth == 0)
        return 1;
    int n = 0;
    for (int r = 0; r < node->rowCount(); ++r)
        n += CountAtDepth(node->child(r), depth - 1);
    return n;
}

// A "GruppenStamm" answer: rows of (gbereich, obergruppe, untergruppe, gruppe), names made up.
std::unique_ptr<MemTable> GroupRows(const std::vector<std::array<int, 4>> &rows)
{
    auto t = std::make_unique<MemTable>(QStringLiteral("gruppen"));
    for (const char *name : {"gbereich", "gb_bez", "obergruppe", "og_bez", "untergruppe", "ug_bez",
                             "gruppe", "gruppenbez"}) {
        const bool id = !QByteArray(name).contains("bez");
        t->AddField(QLatin1String(name), id ? FieldType::Integer : FieldType::String, 40);
    }
    t->BeginLoad();
    for (const auto &r : rows)
        for (int level = 0; level < 4; ++level) {
            t->Field(level * 2).Column().AppendInteger(r[size_t(level)]);
            t->Field(level * 2 + 1)
                    .Column()
                    .AppendString(QStringLiteral("G%1").arg(r[size_t(level)]));
        }
    t->EndLoad();
    return t;
}

} // namespace

class tst_ArticleBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void groupTreeFromServer();
    void groupTreeInitialSelection_data();
    void groupTreeInitialSelection();
    void groupTreeMapRules();
    void groupTreeRootAndNoSelection();
    void groupTreeShowsTheLatestLoadOnly();
    void groupTreeFailedLoadKeepsRoot();

private:
    TGruppenCheckFr *NewTree(int levels = 4, bool checks = false);
    bool Loaded(TGruppenCheckFr *tree)
    {
        return QTest::qWaitFor([&] { return tree->CheckTreeSelFr1->Root()->rowCount() > 0; },
                               10000);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ScreenWorld> fworld;
    std::unique_ptr<DSCall> fcaller;
    int fstarted = 0;
    int fended = 0;
    std::vector<TVelkoraGroup> fselected;
};

void tst_ArticleBlocks::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
}

void tst_ArticleBlocks::init()
{
    fserver->ClearFaults();
    fworld = std::make_unique<ScreenWorld>();
    fcaller = std::make_unique<DSCall>(fserver->Address(), TRefServer::kWebUser,
                                       TRefServer::kWebPassword, QStringLiteral("anna"),
                                       QStringLiteral("anna123"), QString(), false);
    fstarted = fended = 0;
    fcaller->SetOnCallInc([this](const TMCInfo &) { ++fstarted; });
    fcaller->SetOnCallDec([this](const TMCInfo &) { ++fended; });
    TServicesFr::initservices(fcaller.get());
    fserver->ClearLog();
    fselected.clear();
}

void tst_ArticleBlocks::cleanup()
{
    QVERIFY(QTest::qWaitFor([this] { return fstarted == fended; }, 20000));
    TServicesFr::initservices(nullptr);
    fcaller.reset();
    fworld.reset();
}

TGruppenCheckFr *tst_ArticleBlocks::NewTree(int levels, bool checks)
{
    auto *tree = new TGruppenCheckFr(&fworld->mainForm);
    tree->setGeometry(0, TestMainForm::kTopBarHeight, 400, 600);
    tree->SetInitLevels(levels);
    tree->SetMultiSelectionAllowed(checks);
    tree->SetOnGruppenSelected([this](const TVelkoraGroup &g) { fselected.push_back(g); });
    tree->show();
    return tree;
}

void tst_ArticleBlocks::groupTreeFromServer()
{
    // The sample catalogue's paths, to compare with.
    auto *tree = NewTree(4, true);
    tree->Init();
    QVERIFY(Loaded(tree));
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenStamm")).size(), 1);
    const QStandardItem *root = tree->CheckTreeSelFr1->Root();
    QCOMPARE(root->text(), QStringLiteral("Alle"));
    QCOMPARE(TCheckTreeSelFr::NodeID(root), -1);
    QVERIFY(!Dump(root).contains(QRegularExpression(QStringLiteral("[0-9](,|\\)|\\(|$)"))));

    auto *two = NewTree(2, false);
    two->Init();
    QVERIFY(Loaded(two));
    const QStandardItem *twoRoot = two->CheckTreeSelFr1->Root();
    QCOMPARE(CountAtDepth(twoRoot, 1), CountAtDepth(root, 1));
    QCOMPARE(CountAtDepth(twoRoot, 2), CountAtDepth(root, 2));
    QCOMPARE(CountAtDepth(twoRoot, 3), 0);
    QVERIFY(CountAtDepth(root, 4) > CountAtDepth(root, 3));
    QVERIFY(fselected.empty());
}

void tst_ArticleBlocks::groupTreeInitialSelection_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("proceed");
    QTest::addColumn<int>("selectedLevel"); // 0: nothing selected
    QTest::addColumn<int>("events");

    QTest::newRow("goods group, with event") << 4 << 4 << 1112 << true << 4 << 1;
    QTest::newRow("goods group, quietly") << 4 << 4 << 1112 << false << 4 << 0;
    QTest::newRow("business area") << 4 << 1 << 2 << true << 1 << 1;
    QTest::newRow("sub group with two levels: never found") << 2 << 3 << 111 << true << 0 << 0;
    QTest::newRow("all groups: nothing") << 4 << -1 << -1 << true << 0 << 0;
    QTest::newRow("unknown id") << 4 << 4 << 999999 << true << 0 << 0;
}

void tst_ArticleBlocks::groupTreeInitialSelection()
{
    QFETCH(int, levels);
    QFETCH(int, level);
    QFETCH(int, id);
    QFETCH(bool, proceed);
    QFETCH(int, selectedLevel);
    QFETCH(int, events);
    auto *tree = NewTree(levels);
    const TVelkoraGroup group = level == -1 ? TGruppenCheckFr::AllesGroup()
                                            : TVelkoraGroup::Create(level, id, QStringLiteral("x"));
    tree->Init(group, proceed);
    QVERIFY(Loaded(tree));
    QCOMPARE(tree->CurrentLevel(), selectedLevel);
    QCOMPARE(tree->CurrentID(), selectedLevel ? id : 0);
    QCOMPARE(int(fselected.size()), events);
    if (events) {
        QCOMPARE(fselected[0].flevel, level);
        QCOMPARE(fselected[0].GetIDNumber(), id);
        QVERIFY(!fselected[0].fcaption.isEmpty());
    }
}

void tst_ArticleBlocks::groupTreeMapRules()
{
    // Main group 20 under two areas merges under the first; goods group 300 under two sub groups
    // is listed twice; first appearance decides the order.
    auto *tree = NewTree(4, true);
    auto rows = GroupRows(
            {{2, 20, 200, 300}, {1, 10, 100, 101}, {1, 20, 201, 300}, {2, 21, 210, 211}});
    tree->Fill(*rows);
    QCOMPARE(Dump(tree->CheckTreeSelFr1->Root()),
             QStringLiteral(
                     "-1+(2+(20+(200+(300+),201+(300+)),21+(210+(211+))),1+(10+(100+(101+))))"));

    // An empty answer leaves the root alone.
    auto *empty = NewTree();
    auto none = GroupRows({});
    empty->Fill(*none);
    QCOMPARE(Dump(empty->CheckTreeSelFr1->Root()), QStringLiteral("-1"));
}

void tst_ArticleBlocks::groupTreeRootAndNoSelection()
{
    auto *tree = NewTree();
    auto rows = GroupRows({{1, 10, 100, 101}});
    tree->Fill(*rows);
    QCOMPARE(tree->CurrentLevel(), 0);
    QCOMPARE(tree->CurrentID(), 0);
    QVERIFY(fselected.empty());

    // A tap on "Alle": depth 0 and id -1 for the server, level -1 for the program.
    tree->CheckTreeSelFr1->SelectNode(tree->CheckTreeSelFr1->Root(), true);
    QCOMPARE(tree->CurrentLevel(), 0);
    QCOMPARE(tree->CurrentID(), -1);
    QCOMPARE(int(fselected.size()), 1);
    QCOMPARE(fselected[0].flevel, -1);
    QCOMPARE(fselected[0].fcaption, QStringLiteral("Alle"));

    tree->CheckTreeSelFr1->SelectNode(tree->CheckTreeSelFr1->Root()->child(0)->child(0), true);
    QCOMPARE(fselected.back().flevel, 2);
    QCOMPARE(fselected.back().GetIDNumber(), 10);
}

void tst_ArticleBlocks::groupTreeShowsTheLatestLoadOnly()
{
    // The first answer is held back until the second has been shown; it must not build the tree
    // (and select, and fire) a second time.
    auto *tree = NewTree(4);
    fserver->AddFault({{"method", "GruppenStamm"}, {"delayMs", 1500}, {"times", 1}});
    tree->Init(TVelkoraGroup::Create(1, 1, QStringLiteral("x")), true);
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("GruppenStamm").size() == 1; }, 5000));
    tree->Init(TVelkoraGroup::Create(1, 2, QStringLiteral("y")), true);
    QVERIFY(QTest::qWaitFor([this] { return fstarted == 2 && fended == 2; }, 10000));
    QCOMPARE(int(fselected.size()), 1);
    QCOMPARE(fselected[0].GetIDNumber(), 2);
    QCOMPARE(tree->CurrentID(), 2);
    const QStandardItem *root = tree->CheckTreeSelFr1->Root();
    QStringList ids;
    for (int r = 0; r < root->rowCount(); ++r)
        ids << QString::number(TCheckTreeSelFr::NodeID(root->child(r)));
    QCOMPARE(ids.removeDuplicates(), 0);
}

void tst_ArticleBlocks::groupTreeFailedLoadKeepsRoot()
{
    auto *tree = NewTree();
    fserver->AddFault({{"method", "GruppenStamm"}, {"status", 500}, {"body", "kaputt"}});
    tree->Init();
    QVERIFY(QTest::qWaitFor([this] { return fstarted == 1 && fended == 1; }, 10000));
    QCOMPARE(Dump(tree->CheckTreeSelFr1->Root()), QStringLiteral("-1"));
    fworld->threadDM.timerXCallTimer();
    QVERIFY(fworld->Dialog()->isVisible());
}

QTEST_MAIN(tst_ArticleBlocks)
#include "tst_ArticleBlocks.moc"
