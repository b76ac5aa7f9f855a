// The article area's building blocks offscreen against the reference server, logged in as anna:
// the product-group tree (from the server and from small fixtures that show the map rules) and
// the watch lists (anna's three lists, the last one empty) with the server's request log.
#include "../../services/TempAppFolder.h"
#include "../framework/StaffCaller.h"
#include "BlocksWorld.h"

#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelListenFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/blocks/article/ArtikelSelectionFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/DialogF.h"
#include "platform/MemTable.h"
#include "services/DeviceIdentity.h"
#include "services/ReceivedArtikel.h"
#include "support/RefServer.h"
#include "support/TestMain.h"
#include <QApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// The tree as text: "Alle(GB1(OG1(...)),GB2)" with ids, "+" for a checked node.
QString Dump(const QStandardItem *node)
{
    // The root's id is -1, so an unfilled tree without checks dumps as "-1" and a checked node 20
    // as "20+".
    QString s = QString::number(TCheckTreeSelFr::NodeID(node))
                + (TCheckTreeSelFr::IsChecked(node) ? QStringLiteral("+") : QString());
    // A leaf gets no parentheses, so in the dump a bracket means children.
    if (node->rowCount() > 0) {
        QStringList children;
        for (int r = 0; r < node->rowCount(); ++r)
            children << Dump(node->child(r));
        s += u'(' + children.join(u',') + u')';
    }
    return s;
}

// Counts the nodes exactly depth levels below node. Depth 0 counts the node itself, and a branch
// that ends earlier adds nothing, so comparing two depths shows whether the tree widens or stops
// there.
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
        // The caption columns are the ones with "bez" in their name, the other four hold ids. The
        // order of the names matters: an id is followed by its caption, and the loading loop below
        // relies on that.
        const bool id = !QByteArray(name).contains("bez");
        t->AddField(QLatin1String(name), id ? FieldType::Integer : FieldType::String, 40);
    }
    t->BeginLoad();
    for (const auto &r : rows)
        for (int level = 0; level < 4; ++level) {
            // The id of a level goes to field level * 2 and its caption to the field after it:
            // level 2 fills fields 4 and 5, "untergruppe" and "ug_bez". Id 200 gets the caption
            // "G200".
            t->Field(level * 2).Column().AppendInteger(r[size_t(level)]);
            t->Field(level * 2 + 1)
                    .Column()
                    .AppendString(QStringLiteral("G%1").arg(r[size_t(level)]));
        }
    t->EndLoad();
    return t;
}

// The rows of a watch-list frame: "# name" for a header, "text|detail" for an article.
QStringList Rows(const TArtikelMerkListenFr *frame)
{
    QStringList rows;
    const TMListView *lv = frame->ListView1;
    for (int i = 0; i < lv->ItemCount(); ++i)
        rows << (lv->ItemData(i, "purpose").toString() == QLatin1String("header")
                         ? QString(QStringLiteral("# ") + lv->ItemData(i, "TextLeft").toString())
                         : QString(lv->ItemData(i, "Text").toString() + u'|'
                                   + lv->ItemData(i, "Detail").toString()));
    return rows;
}

// Finds the first row whose text begins with start, or -1. A prefix such as "# Küche" is enough
// for a header. Row numbers shift when rows are added or removed, so look a row up again after
// such a change.
int RowOf(const TArtikelMerkListenFr *frame, const QString &start)
{
    for (int i = 0; i < frame->ListView1->ItemCount(); ++i)
        if (Rows(frame).at(i).startsWith(start))
            return i;
    return -1;
}

// Articles "received" from a companion device, handed in by the test.
class TestReceived : public IReceivedArtikel
{
public:
    QList<int> ArtNrList() const override { return list; }
    // Takes out one occurrence: an article that was received twice stays in the list once.
    void RemoveArtNr(int AArtNr) override { list.removeOne(AArtNr); }
    void SetOnNewArtikelReceived(TReceiveNewArtikelEvent handler) override
    {
        onNew = std::move(handler);
    }
    void Receive(int artnr)
    {
        // The number is in the list before the handler runs, so a handler that reads ArtNrList()
        // already finds it. Without a handler the list just grows.
        list << artnr;
        if (onNew)
            onNew(artnr);
    }

    QList<int> list;
    TReceiveNewArtikelEvent onNew;
};

// The article numbers in the order the rows are shown, with duplicates kept, so a comparison
// checks order and count together.
QList<int> ArtNrs(const TMListView *lv)
{
    QList<int> nrs;
    for (int i = 0; i < lv->ItemCount(); ++i)
        nrs << lv->ItemData(i, "artnr").toInt();
    return nrs;
}

} // namespace

using TMode = TArtikelMerkListenFr::TMode;

// Runs the blocks against one server that lasts for the whole class, while the home folder,
// settings store and world are built anew for each test. StaffCaller supplies the logged-in caller
// and the counters fstarted and fended, by which the tests know when background calls are through.
class tst_ArticleBlocks : public QObject, private StaffCaller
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

    void watchListsInBothModes();
    void watchListChanges();
    void watchListsOfAUserWithoutAny();
    void watchListLateAnswersOfAnEarlierInitAreDropped();
    void watchListFailedOrBadQuantityDoesNotReload();

    void receivedArticlesNewestFirst();
    void articleListsScreenHasBothTabs();

    void selectionAddsOnceAndEnablesItsButtons();
    void selectionComparesUpToSix();
    void selectionToWatchList();
    void selectionFailedAddLeavesCache();

    void pictures_data();
    void pictures();

private:
    TArtikelMerkListenFr *NewMerkListen(TMode mode);
    bool Ended()
    {
        // Runs the event loop until as many calls have ended as were started. It is true at once
        // when nothing was started, so the action under test must have started its call before
        // this is asked.
        return QTest::qWaitFor([this] { return fstarted == fended; }, 10000);
    }
    // Counts since the log was last cleared, which init() does after the login.
    int Calls(const char *method) const { return int(fserver->LogOf(method).size()); }

    TGruppenCheckFr *NewTree(int levels = 4, bool checks = false);
    bool Loaded(TGruppenCheckFr *tree)
    {
        // Waits for the first child below the root. A failed load or an empty answer never gets
        // there and runs into the ten seconds, so tests of those cases wait for the call counters
        // or fill the tree directly.
        return QTest::qWaitFor([&] { return tree->CheckTreeSelFr1->Root()->rowCount() > 0; },
                               10000);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TArtikelSettingsDM> fstore;
    std::unique_ptr<BlocksWorld> fworld;
    // The groups reported by the trees that NewTree made, in order of their events. Trees of one
    // test share this list.
    std::vector<TVelkoraGroup> fselected;
};

void tst_ArticleBlocks::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Started once. init() clears its faults and its log but builds no new server, so the tests
    // that create a watch list also delete it again.
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
}

void tst_ArticleBlocks::init()
{
    // A fault without "times" can outlast its test; cleared here, it cannot hit the login that
    // follows.
    fserver->ClearFaults();
    fhome = std::make_unique<TempAppFolder>();
    fstore = std::make_unique<TArtikelSettingsDM>();
    fworld = std::make_unique<BlocksWorld>();
    StartCaller(*fserver);
    // Cleared after StartCaller, so that requests made while logging in do not count in Calls() or
    // LogOf().
    fserver->ClearLog();
    fselected.clear();
}

void tst_ArticleBlocks::cleanup()
{
    // Calls under way must end while the frames, the store and the caller still exist. The limit
    // is longer than the longest delay a test sets, 1500 ms.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == fended; }, 20000));
    StopCaller();
    // The frames are children of the world's main form and go with it, so the world goes before
    // the store and the home folder they work with.
    fworld.reset();
    fstore.reset();
    fhome.reset();
}

TGruppenCheckFr *tst_ArticleBlocks::NewTree(int levels, bool checks)
{
    // The main form owns the tree, which is why no test deletes it; it lives until cleanup() drops
    // the world.
    auto *tree = new TGruppenCheckFr(&fworld->mainForm);
    tree->setGeometry(0, TestMainForm::kTopBarHeight, 400, 600);
    // The depth, the check marks and the handler are set here, before the test calls Init or Fill,
    // so the first build of the tree already follows them.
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
    // One request brings the whole tree; opening levels does not ask again.
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenStamm")).size(), 1);
    const QStandardItem *root = tree->CheckTreeSelFr1->Root();
    QCOMPARE(root->text(), QStringLiteral("Alle"));
    QCOMPARE(TCheckTreeSelFr::NodeID(root), -1);
    // The pattern finds an id that is directly followed by a comma, a bracket or the end, that is,
    // a node without "+". "20+(200+)" passes, "20(200+)" does not. So with multi-selection on, the
    // tree starts with each node checked, the root included.
    QVERIFY(!Dump(root).contains(QRegularExpression(QStringLiteral("[0-9](,|\\)|\\(|$)"))));

    auto *two = NewTree(2, false);
    two->Init();
    QVERIFY(Loaded(two));
    const QStandardItem *twoRoot = two->CheckTreeSelFr1->Root();
    // Fewer levels cut the tree off below but leave the upper ones alone: the counts at depths 1
    // and 2 agree with the full tree, and depth 3 is empty.
    QCOMPARE(CountAtDepth(twoRoot, 1), CountAtDepth(root, 1));
    QCOMPARE(CountAtDepth(twoRoot, 2), CountAtDepth(root, 2));
    QCOMPARE(CountAtDepth(twoRoot, 3), 0);
    // Some sub group must hold more than one goods group, else the comparison would not show that
    // the fourth level is really there.
    QVERIFY(CountAtDepth(root, 4) > CountAtDepth(root, 3));
    // Init without a group selects nothing and so reports nothing, and the initial check marks
    // raise no event either.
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

    // The level counts from 1, business area, to 4, goods group. 1112 is a goods group of the
    // sample catalogue, so it is found at level 4, and proceed lets the selection raise its one
    // event.
    QTest::newRow("goods group, with event") << 4 << 4 << 1112 << true << 4 << 1;
    // With proceed false the node is selected all the same, but the handler is not called.
    QTest::newRow("goods group, quietly") << 4 << 4 << 1112 << false << 4 << 0;
    QTest::newRow("business area") << 4 << 1 << 2 << true << 1 << 1;
    // A tree of two levels has no node at level 3, so the wanted group is passed over without an
    // error or an event.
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
    // Level -1 in the table stands for the group "Alle", which has its own factory; the other rows
    // build a group from level and id.
    const TVelkoraGroup group = level == -1 ? TGruppenCheckFr::AllesGroup()
                                            : TVelkoraGroup::Create(level, id, QStringLiteral("x"));
    tree->Init(group, proceed);
    QVERIFY(Loaded(tree));
    QCOMPARE(tree->CurrentLevel(), selectedLevel);
    // With nothing selected the id is 0, not the root's -1, which would mean that "Alle" was
    // picked.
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
    // Row 1 opens area 2 with main group 20. Row 3 names area 1, but 20 is known already, so sub
    // group 201 goes below the 20 of area 2 and area 1 keeps just main group 10. Goods group 300
    // then appears under both 200 and 201. Area 2 stays in front of area 1 because its row came
    // first.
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
    // No "+" here, as this tree was made without multi-selection.
    QCOMPARE(Dump(empty->CheckTreeSelFr1->Root()), QStringLiteral("-1"));
}

void tst_ArticleBlocks::groupTreeRootAndNoSelection()
{
    auto *tree = NewTree();
    auto rows = GroupRows({{1, 10, 100, 101}});
    tree->Fill(*rows);
    // Level 0 with id 0 means that nothing is selected. A selected "Alle" also has level 0, so
    // just the id, 0 or -1, tells the two apart.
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

    // The first child of the first area is main group 10, two steps below the root, hence level 2.
    tree->CheckTreeSelFr1->SelectNode(tree->CheckTreeSelFr1->Root()->child(0)->child(0), true);
    QCOMPARE(fselected.back().flevel, 2);
    QCOMPARE(fselected.back().GetIDNumber(), 10);
}

void tst_ArticleBlocks::groupTreeShowsTheLatestLoadOnly()
{
    // Two loads at once, the answer that reaches the server first held back: whichever comes
    // last, only the second Init's tree is built, selected and reported.
    auto *tree = NewTree(4);
    // "times" 1 holds back a single request, so the other load overtakes it.
    fserver->AddFault({{"method", "GruppenStamm"}, {"delayMs", 1500}, {"times", 1}});
    tree->Init(TVelkoraGroup::Create(1, 1, QStringLiteral("x")), true);
    tree->Init(TVelkoraGroup::Create(1, 2, QStringLiteral("y")), true);
    // Both calls must be through before the checks. Waiting for the tree to fill would stop at the
    // first answer and miss what the late one does.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == 2 && fended == 2; }, 10000));
    QCOMPARE(int(fselected.size()), 1);
    QCOMPARE(fselected[0].GetIDNumber(), 2);
    QCOMPARE(tree->CurrentID(), 2);
    const QStandardItem *root = tree->CheckTreeSelFr1->Root();
    QStringList ids;
    for (int r = 0; r < root->rowCount(); ++r)
        ids << QString::number(TCheckTreeSelFr::NodeID(root->child(r)));
    // removeDuplicates returns how many entries it took out. Zero means that no area is listed
    // twice, so the dropped answer was not added to the tree of the other.
    QCOMPARE(ids.removeDuplicates(), 0);
}

void tst_ArticleBlocks::groupTreeFailedLoadKeepsRoot()
{
    auto *tree = NewTree();
    fserver->AddFault({{"method", "GruppenStamm"}, {"status", 500}, {"body", "kaputt"}});
    tree->Init();
    // The counters are compared with 1, not just with each other, so the test also proves that a
    // load was started.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == 1 && fended == 1; }, 10000));
    QCOMPARE(Dump(tree->CheckTreeSelFr1->Root()), QStringLiteral("-1"));
    // The world's TThreadDM has manual ticks, so the error of a failed call is not shown until the
    // test runs the timer by hand.
    fworld->threadDM.timerXCallTimer();
    QVERIFY(fworld->Dialog()->isVisible());
}

TArtikelMerkListenFr *tst_ArticleBlocks::NewMerkListen(TMode mode)
{
    // The main form owns the frame. Init only starts the loading, so a caller waits with Ended()
    // before it looks at rows.
    auto *frame = new TArtikelMerkListenFr(&fworld->mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, 400, 600);
    frame->show();
    frame->Init(mode);
    return frame;
}

void tst_ArticleBlocks::watchListsInBothModes()
{
    auto *full = NewMerkListen(TMode::Full);
    QVERIFY(Ended());
    const QStringList rows = Rows(full);
    // Three headers and four articles: the headers stand at rows 0, 3 and 6, with two articles
    // after each of the first two and none after "# Leer".
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.filter(QRegularExpression("^# ")),
             QStringList({"# Angebote Herbst", "# Küche Familie Brandt", "# Leer"}));
    QCOMPARE(rows.indexOf("# Küche Familie Brandt"), 3);
    QVERIFY(rows.at(4).contains(QStringLiteral(" - 1,5|"))); // quantity without fixed decimals
    QVERIFY(rows.at(5).contains(QStringLiteral(" - 1|")));
    QVERIFY(!full->lblPrompt->isVisible());
    // Loading fills the shared store as well as the frame, the empty list included.
    QCOMPARE(fstore->MerkListen.Listen.size(), size_t(3));
    QCOMPARE(fstore->MerkListen.Listen[1].ArtikelList.size(), size_t(2));
    QVERIFY(fstore->MerkListen.Listen[2].ArtikelList.empty());

    // Picking a list: all collapsed; with a handler a header tap only reports the list.
    auto *pick = NewMerkListen(TMode::OnlyListen);
    QVERIFY(Ended());
    QCOMPARE(Rows(pick), QStringList({"# Angebote Herbst", "# Küche Familie Brandt", "# Leer"}));
    QVERIFY(pick->lblPrompt->isVisible());
    QList<int> picked;
    pick->SetOnMerkListeSelected([&](int nr) { picked << nr; });
    pick->ItemClick(1, 10);
    // The handler gets the number of the list, 2, not its row, 1, and the list stays closed.
    QCOMPARE(picked, QList<int>({2}));
    QCOMPARE(Rows(pick).size(), 3);
    // Without one it opens the list; once all are open the frame is in full mode.
    pick->SetOnMerkListeSelected({});
    pick->ItemClick(1, 10);
    // Three headers plus the two articles of the opened list. The first list is still closed, so
    // the mode does not change yet.
    QCOMPARE(Rows(pick).size(), 5);
    QCOMPARE(pick->Mode(), TMode::OnlyListen);
    pick->btnExpand->click();
    QCOMPARE(pick->Mode(), TMode::Full);
    QCOMPARE(Rows(pick), Rows(full));
    // The other frame's Init did not touch this one's rows.
    QCOMPARE(Rows(full).size(), 7);
}

void tst_ArticleBlocks::watchListChanges()
{
    auto *frame = NewMerkListen(TMode::Full);
    QVERIFY(Ended());

    // An unnamed list is numbered by the lists there are.
    frame->btnNeueListe->click();
    QVERIFY(Ended());
    const QJsonArray created = fserver->LogOf("CreateMerkliste");
    QCOMPARE(created.size(), 1);
    QCOMPARE(created[0].toObject()["params"].toArray().at(0).toString(),
             QStringLiteral("Merkliste 3"));
    // There were 7 rows, 0 to 6, so the new list's header comes last, at row 7.
    QCOMPARE(RowOf(frame, "# Merkliste 3"), 7);

    // A tap on the left half of an article opens the quantity bar.
    const int row = RowOf(frame, "# Küche") + 1;
    // Kept as text for the comparison with the logged parameters below. The row number stays good
    // after the reload because saving a quantity does not change the order.
    const QString artnr = frame->ListView1->ItemData(row, "artnr").toString();
    frame->ItemClick(row, 10);
    QVERIFY(frame->RMenge->isVisible());
    frame->editMenge->setText(QStringLiteral("2,5"));
    frame->btnSpeichern->click();
    QVERIFY(Ended());
    // The parameters are list number, article number and quantity. The German input "2,5" must
    // arrive as the number 2.5, which QVariant writes with a point whatever the default locale is.
    const QJsonArray update = fserver->LogOf("UpdateInMerkliste")[0].toObject()["params"].toArray();
    QCOMPARE(update.at(0).toVariant().toString() + u' ' + update.at(1).toVariant().toString() + u' '
                     + update.at(2).toVariant().toString(),
             QStringLiteral("2 ") + artnr + QStringLiteral(" 2.5"));
    QVERIFY(Rows(frame).at(row).contains(QStringLiteral(" - 2,5|")));
    QVERIFY(!frame->RMenge->isVisible());

    // Removing that article: gone locally, in the shared cache and on the server.
    frame->DeleteRow(row);
    QVERIFY(Ended());
    QCOMPARE(Calls("DeleteFromMerkliste"), 1);
    // Index 1 is list number 2, which had two articles. The store and the frame hold lists of
    // their own, so both are checked.
    QCOMPARE(fstore->MerkListen.Listen[1].ArtikelList.size(), size_t(1));
    QCOMPARE(frame->Listen().Listen[1].ArtikelList.size(), size_t(1));
    // Eight rows with the new list's header, less the removed article.
    QCOMPARE(Rows(frame).size(), 7);

    // Deleting the new list's header deletes the list and reloads.
    frame->DeleteRow(RowOf(frame, "# Merkliste 3"));
    QVERIFY(Ended());
    QCOMPARE(Calls("DeleteMerkliste"), 1);
    QCOMPARE(RowOf(frame, "# Merkliste 3"), -1);
}

void tst_ArticleBlocks::watchListsOfAUserWithoutAny()
{
    // Replaces the login made by init(). The slash, the space and the umlauts in the credentials
    // have to survive the way to the server.
    StartCaller(*fserver, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));

    auto *frame = NewMerkListen(TMode::Full);
    QVERIFY(Ended());
    QCOMPARE(frame->ListView1->ItemCount(), 0);
    // Articles are loaded list by list, so without lists there is no such call.
    QCOMPARE(Calls("MerklisteArtikel"), 0);
    QVERIFY(fstore->MerkListen.Listen.empty());
    frame->btnNeueListe->click();
    QVERIFY(Ended());
    QCOMPARE(fserver->LogOf("CreateMerkliste")[0].toObject()["params"].toArray().at(0).toString(),
             QStringLiteral("Merkliste 0"));
    QCOMPARE(Rows(frame), QStringList({"# Merkliste 0"}));
    // Also leaves this user without lists on the server that the tests share.
    frame->DeleteRow(0);
    QVERIFY(Ended());
    QCOMPARE(frame->ListView1->ItemCount(), 0);
}

void tst_ArticleBlocks::watchListLateAnswersOfAnEarlierInitAreDropped()
{
    fserver->AddFault({{"method", "MerklisteArtikel"}, {"delayMs", 1200}, {"times", 1}});
    auto *frame = NewMerkListen(TMode::Full);
    // Once the lists have arrived, their three article loads are under way, one held back.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == 4; }, 5000));
    // Starts over while the article load of the first round is held back; the late answer belongs
    // to rows that no longer count.
    frame->Init(TMode::Full);
    // A round makes four calls, one for the lists and one for each of the three lists, so two
    // rounds make eight. Equal counters alone could also be seen between two calls.
    QVERIFY(QTest::qWaitFor([this] { return fstarted == fended && fstarted == 8; }, 10000));
    const QStringList rows = Rows(frame);
    int articles = 0;
    for (const TMerkListe &l : fstore->MerkListen.Listen)
        articles += int(l.ArtikelList.size());
    // A load of its own, without any delay, shows what the lists hold: no article twice.
    auto *reference = NewMerkListen(TMode::Full);
    QVERIFY(Ended());
    QCOMPARE(rows, Rows(reference));
    // Rows that do not begin with "#" are articles. The store was counted before the reference
    // load, so it is the two overlapping rounds that must have left no article in it twice.
    QCOMPARE(articles, int(Rows(reference).filter(QRegularExpression("^[^#]")).size()));
}

void tst_ArticleBlocks::watchListFailedOrBadQuantityDoesNotReload()
{
    auto *frame = NewMerkListen(TMode::Full);
    QVERIFY(Ended());
    // The number of list loads so far; the same number at the end proves that the failed save did
    // not reload.
    const int loads = Calls("Merklisten");
    // Row 0 is the first list's header, so row 1 is an article, and a tap at x = 10 opens the
    // quantity bar.
    frame->ItemClick(1, 10);
    frame->editMenge->setText(QStringLiteral("2.5")); // no number in German
    frame->btnSpeichern->click();
    QCOMPARE(Calls("UpdateInMerkliste"), 0);
    // Refused input is reported at once, without the timer tick that the error of a failed call
    // needs.
    QVERIFY(fworld->Dialog()->isVisible());

    fserver->AddFault({{"method", "UpdateInMerkliste"}, {"status", 500}, {"body", "nein"}});
    frame->editMenge->setText(QStringLiteral("3"));
    frame->btnSpeichern->click();
    QVERIFY(Ended());
    QCOMPARE(Calls("UpdateInMerkliste"), 1);
    QCOMPARE(Calls("Merklisten"), loads);
    // The typed quantity stays after the failure, so the user can try again.
    QCOMPARE(frame->editMenge->text(), QStringLiteral("3"));
}

void tst_ArticleBlocks::receivedArticlesNewestFirst()
{
    TestReceived received;
    auto *list = new TArtikelListFr(&fworld->mainForm);
    list->SetSource(&received);
    list->resize(400, 500);
    list->show();

    // Nothing received yet: no call, no rows.
    list->Init();
    QVERIFY(Ended());
    QCOMPARE(Calls("ArtikelDataSet"), 0);
    QCOMPARE(list->ListView1->ItemCount(), 0);

    // One load of two, then the same article twice more while the list is open.
    received.list = {100001, 100002};
    list->Init();
    QVERIFY(Ended());
    // The source keeps the oldest first, the list shows the newest first.
    QCOMPARE(ArtNrs(list->ListView1), QList<int>({100002, 100001}));
    received.Receive(100003);
    QVERIFY(Ended());
    received.Receive(100003);
    QVERIFY(Ended());
    // The article that came twice has two rows; receiving does not merge them.
    QCOMPARE(ArtNrs(list->ListView1), QList<int>({100003, 100003, 100002, 100001}));
    QCOMPARE(list->ListView1->ItemData(2, "TextRight").toString().isEmpty(), false);
    // One call for the two articles of Init and one for each of the two received later. The first
    // Init had nothing to ask for.
    QCOMPARE(Calls("ArtikelDataSet"), 3);

    QList<int> picked;
    list->SetOnArtikelSelected([&](int nr) { picked << nr; });
    QTest::mouseClick(list->ListView1->viewport(), Qt::LeftButton, {},
                      list->ListView1->visualRect(list->ListView1->model()->index(2, 0)).center());
    // Row 2 of 100003, 100003, 100002, 100001.
    QCOMPARE(picked, QList<int>({100002}));

    // A swipe deletes the row and forgets the article: the next Init does not load it.
    const QRect row = list->ListView1->visualRect(list->ListView1->model()->index(2, 0));
    QTest::mousePress(list->ListView1->viewport(), Qt::LeftButton, {}, row.center());
    // Letting go half a row's width further left makes it a swipe; a press and release at the same
    // spot would be a tap and pick the article.
    QTest::mouseRelease(list->ListView1->viewport(), Qt::LeftButton, {},
                        row.center() + QPoint(-row.width() / 2, 0));
    // The source itself has lost 100002 and keeps its own order, oldest first.
    QCOMPARE(received.list, QList<int>({100001, 100003, 100003}));
    fserver->ClearLog();
    list->Init();
    QVERIFY(Ended());
    QCOMPARE(ArtNrs(list->ListView1), QList<int>({100003, 100003, 100001}));
    // One call serves the reload, even with an article that is in the list twice.
    QCOMPARE(fserver->LogOf("ArtikelDataSet").size(), 1);
}

void tst_ArticleBlocks::articleListsScreenHasBothTabs()
{
    TestReceived received;
    received.list = {100004};
    auto *screen = new TArtikelListenFr(&fworld->mainForm);
    screen->ArtikelListFr1->SetSource(&received);
    screen->resize(400, 600);
    screen->show();
    screen->Init();
    QVERIFY(Ended());
    QCOMPARE(screen->TabControl1->tabText(0), QStringLiteral("Merklisten"));
    QCOMPARE(screen->TabControl1->tabText(1), QStringLiteral("Tethering"));
    QCOMPARE(screen->ArtikelMerkListenFr1->Mode(), TMode::Full);
    // The three headers alone would make 3 rows, so more than 3 shows that articles were loaded
    // too.
    QVERIFY(screen->ArtikelMerkListenFr1->ListView1->ItemCount() > 3);
    QCOMPARE(ArtNrs(screen->ArtikelListFr1->ListView1), QList<int>({100004}));
}

namespace {
// Builds a selection of made-up articles numbered from 100001, with prices from 100,00 € upwards.
// The frame is created without a parent; Place hands it to the world's main form, which then owns
// it.
TArtikelSelectionFr *NewSelection(BlocksWorld &world, int articles)
{
    auto *sel = new TArtikelSelectionFr;
    world.Place(sel);
    for (int i = 0; i < articles; ++i)
        sel->AddItem(100001 + i, QStringLiteral("Artikel %1").arg(i + 1), QStringLiteral("Miele"),
                     QStringLiteral("%1,00 €").arg(100 + i));
    return sel;
}
} // namespace

void tst_ArticleBlocks::selectionAddsOnceAndEnablesItsButtons()
{
    auto *sel = NewSelection(*fworld, 0);
    // These five work on the selected articles and are off while there are none; the three below
    // stay on even then.
    const QList<QPushButton *> actions{sel->btnVergleich, sel->btnAdd2Merklist, sel->btnAdd2Beleg,
                                       sel->btnAdd2Bestellung, sel->btnAdd2PreisCheck};
    for (QPushButton *b : actions)
        QVERIFY(!b->isEnabled());
    for (QPushButton *b : {sel->btnUebernehmen, sel->btnAlle, sel->btnKeine})
        QVERIFY(b->isEnabled());

    sel->AddItem(100001, "A", "M", "1,00 €");
    sel->AddItem(100002, "B", "M", "2,00 €");
    sel->AddItem(100001, "A again", "M", "1,00 €");
    // The article number decides what is a duplicate: "A again" has another text, yet it is
    // dropped and the first entry stays.
    QCOMPARE(sel->Items(), QList<int>({100001, 100002}));
    QCOMPARE(sel->ListView1->ItemCount(), 2);
    for (QPushButton *b : actions)
        QVERIFY(b->isEnabled());

    QList<int> taken;
    sel->SetOnMultiArtikelSelected([&](const QList<int> &nrs) { taken = nrs; });
    sel->btnUebernehmen->click();
    QCOMPARE(taken, QList<int>({100001, 100002}));

    sel->DeleteRow(0);
    QCOMPARE(sel->Items(), QList<int>({100002}));
    sel->btnKeine->click();
    QVERIFY(sel->Items().isEmpty());
    // Emptying the selection switches the actions off again, not just the start without articles.
    QVERIFY(!sel->btnVergleich->isEnabled());
}

void tst_ArticleBlocks::selectionComparesUpToSix()
{
    auto *sel = NewSelection(*fworld, 6);
    sel->btnVergleich->click();
    // The world's OpenFrame notes the class name and returns null, so the block has to cope with
    // getting no frame back.
    QCOMPARE(fworld->mainForm.opened, QStringList({"TProductCompareFr"}));
    sel->AddItem(200001, "G", "M", "7,00 €");
    sel->btnVergleich->click();
    // Still the one from before: with seven articles no second comparison is opened.
    QCOMPARE(fworld->mainForm.opened.size(), 1);
    // The message waits for the tick of the world's manual timer.
    fworld->threadDM.timerXCallTimer();
    QCOMPARE(fworld->Shown(), QStringLiteral("Vergleich ist nur bis max. 6 Artikel möglich!"));
}

void tst_ArticleBlocks::selectionToWatchList()
{
    auto *sel = NewSelection(*fworld, 2);
    sel->btnAdd2Merklist->click();
    QVERIFY(Ended());
    QVERIFY(sel->FMV->isVisible());
    // Gives the shared store the frame's lists, so that Listen[2] exists there and the count
    // before the add is known.
    fstore->MerkListen = sel->FArtMerkListenFr->Listen();
    const size_t before = fstore->MerkListen.Listen[2].ArtikelList.size();

    sel->FArtMerkListenFr->ItemClick(2, 10); // the header of anna's empty list
    // Checked before waiting: the overlay closes on the tap, not on the server's answer.
    QVERIFY(!sel->FMV->isVisible());
    QVERIFY(Ended());
    const QJsonArray params
            = fserver->LogOf("AddMultiArtikelToMerkliste")[0].toObject()["params"].toArray();
    // While picking, the rows are just the headers, so row 2 is the third list, whose number is 3.
    QCOMPARE(params.at(0).toInt(), 3);
    // The second parameter is a JSON text inside the JSON log, so it is parsed again. The articles
    // are under "fields", "Values", and each has "fields" of its own with the quantity "Menge".
    const QJsonArray items = QJsonDocument::fromJson(params.at(1).toString().toUtf8())
                                     .object()["fields"]
                                     .toObject()["Values"]
                                     .toArray();
    QCOMPARE(items.size(), 2);
    for (const QJsonValue item : items)
        QCOMPARE(item.toObject()["fields"].toObject()["Menge"].toDouble(), 1.0);
    QCOMPARE(fstore->MerkListen.Listen[2].ArtikelList.size(), before + 2);
    QVERIFY(sel->RConfirm->isVisible());
    QCOMPARE(sel->Timer1->interval(), 2000);
    QVERIFY(sel->Timer1->isActive());
    sel->Timer1->start(1); // its tick, without waiting two seconds
    QVERIFY(QTest::qWaitFor([sel] { return !sel->RConfirm->isVisible(); }, 2000));
    // The confirmation hides once and its timer stops itself, rather than firing again.
    QVERIFY(!sel->Timer1->isActive());
}

void tst_ArticleBlocks::selectionFailedAddLeavesCache()
{
    auto *sel = NewSelection(*fworld, 2);
    sel->btnAdd2Merklist->click();
    QVERIFY(Ended());
    fstore->MerkListen = sel->FArtMerkListenFr->Listen();
    fserver->AddFault({{"method", "AddMultiArtikelToMerkliste"}, {"status", 500}, {"body", "x"}});
    sel->FArtMerkListenFr->ItemClick(0, 10);
    QVERIFY(Ended());
    // Store and frame were made equal before the failed add, so a difference now would mean that
    // the articles were added although the server refused.
    QCOMPARE(fstore->MerkListen.Listen[0].ArtikelList.size(),
             sel->FArtMerkListenFr->Listen().Listen[0].ArtikelList.size());
    QVERIFY(!sel->RConfirm->isVisible());
    QVERIFY(!sel->Timer1->isActive());
}

void tst_ArticleBlocks::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(400, 720);
    QTest::newRow("tablet") << QSize(1024, 768);
}

// Pictures of the blocks at phone and tablet size, for looking at them (VELKORA_GRAB_DIR).
void tst_ArticleBlocks::pictures()
{
    QFETCH(QSize, size);
    // A variable that is set but empty counts as not set.
    if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
        QSKIP("only when pictures are asked for");
    const QString suffix = QString::fromLatin1(QTest::currentDataTag());
    fworld->mainForm.resize(size);
    const auto grab = [&](QWidget *frame, const QString &name) {
        // The frames come without a parent; Place gives them to the main form and fits them to the
        // size of this data row.
        fworld->Place(frame);
        QVERIFY(Ended());
        // Lets pending layout and paint events run, so the picture shows the loaded state.
        QApplication::processEvents();
        GrabIfAsked(&fworld->mainForm, name + u'-' + suffix);
        // Hidden so that it does not cover the next frame, as all of them lie on the same form.
        frame->hide();
    };
    auto *tree = new TGruppenCheckFr;
    tree->Init(TVelkoraGroup::Create(4, 1112, QStringLiteral("LED-TV")), false);
    grab(tree, QStringLiteral("group-tree"));
    auto *full = new TArtikelMerkListenFr;
    full->Init(TMode::Full);
    grab(full, QStringLiteral("watch-lists-full"));
    auto *pick = new TArtikelMerkListenFr;
    pick->Init(TMode::OnlyListen);
    grab(pick, QStringLiteral("watch-lists-pick"));
    auto *sel = NewSelection(*fworld, 3);
    grab(sel, QStringLiteral("selection"));
    // grab has hidden the selection; it must be visible again for the picture with the watch lists
    // over it.
    sel->show();
    sel->btnAdd2Merklist->click();
    QVERIFY(Ended());
    GrabIfAsked(&fworld->mainForm, QStringLiteral("selection-watch-lists-") + suffix);
}

// The test class stands in this .cpp file, so its moc output has to be included here, after the
// class.
VELKORA_TEST_MAIN(tst_ArticleBlocks)
#include "tst_ArticleBlocks.moc"
