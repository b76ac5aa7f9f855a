// The article group browser against the reference server, and the drill-down base through a
// small descendant. The sample tree: business area 6 "Hausgeräte" > 61 "Weiße Ware" > 611
// "Großgeräte" > goods groups 1 "Waschmaschinen" to 4; area 1 "Unterhaltungselektronik" has the
// main groups "TV & Video" and "Audio".

#include "ShellWorld.h"

#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/blocks/pickers/GruppenBaumFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// What the "Weiter" page's panel was told, one line per showing.
QStringList &PanelLog()
{
    // One log for all panels, because the browser creates its panel through the maker and the
    // tests hold no pointer to it. It outlives a single test, so init() has to clear it.
    static QStringList log;
    return log;
}

// Takes the place of the real options panel and only records how the browser calls it. The
// callbacks are dropped, so it never reports a choice of its own.
class TPanelStandIn : public IArtikelBaumOptions
{
public:
    explicit TPanelStandIn(QWidget *parent)
        : fwidget(new QWidget(parent))
    {}
    void InitBaum(int level, int id, bool toPreisGruppen, const QString &fabrikat) override
    {
        // The flag prints as 0 or 1: level 2, id 61, false and no brand give "2/61/0/".
        PanelLog() << QStringLiteral("%1/%2/%3/%4")
                              .arg(level)
                              .arg(id)
                              .arg(toPreisGruppen)
                              .arg(fabrikat);
    }
    QWidget *Widget() override { return fwidget; }
    void SetOnSelected(TSucheOptionsEvent) override {}
    void SetOnSort(TSucheOptionsEvent) override {}
    void SetOnFeatureSucheSelected(std::function<void()>) override {}

private:
    QWidget *fwidget; // owned by its parent page
};

// Leaves out the special last item, which is no group or brand, so an otherwise empty list gives
// an empty result.
QStringList Texts(const TMListView *list)
{
    QStringList texts;
    for (int i = 0; i < list->ItemCount(); ++i)
        if (!list->IsSpecialLastItem(i))
            texts << list->Item(i).text;
    return texts;
}

// The index counts all items, the special last one included, because it is handed on to the click
// handler. The first match wins; -1 means the text is not in the list.
int Row(const TMListView *list, const QString &text)
{
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->Item(i).text == text)
            return i;
    return -1;
}

// A tile shows its state by its fill colour alone, so the colour is what gets compared.
bool Chosen(const QPushButton *tile)
{
    return TGroupTreeFr::TileFill(tile) == TArtikelSettingsDM::Color_Selected();
}

// The drill-down with rows of its own: every level lists two groups named after their parent,
// the second a total row without an id that cannot be opened.
class TDrillDownFr : public TGruppenBaumFr
{
    Q_OBJECT

public:
    using TGruppenBaumFr::TGruppenBaumFr;

    // Answers at once, without a server. Ids grow by one digit per level: a negative id, the root,
    // gives 1, then 1 gives 11 and 11 gives 111.
    std::unique_ptr<MemTable> GetDataFromServer(int level, int id) override
    {
        auto t = std::make_unique<MemTable>();
        t->AddField(QStringLiteral("name"), FieldType::String, 40);
        // The id is a text field so that the total row can carry "x", which is no number.
        t->AddField(QStringLiteral("id"), FieldType::String, 10);
        t->Open();
        const int child = id < 0 ? 1 : id * 10 + 1;
        // The caption names the level of the listed rows, one below the level asked for: level 1
        // with id 1 gives "Gruppe 11 (Ebene 2)".
        t->AppendRecord({QStringLiteral("Gruppe %1 (Ebene %2)").arg(child).arg(level + 1),
                         QString::number(child)});
        t->AppendRecord({QStringLiteral("Gesamt"), QStringLiteral("x")});
        return t;
    }
    // Copies the answer into the table behind the grid. The old rows go first, or a second choice
    // on the level above would add to them. The seven values follow the grid's columns: the name
    // in 0, the colour in 5 and the id in 6; the rest stay empty.
    void ProcessData(MemTable *res, TZOQGrid *grid) override
    {
        MemTable &t = GridTable(grid);
        t.EmptyTable();
        for (res->First(); !res->Eof(); res->Next())
            t.AppendRecord({res->FieldByName(QStringLiteral("name")).AsString(),
                            {},
                            {},
                            {},
                            {},
                            QStringLiteral("#FF00FF00"),
                            res->FieldByName(QStringLiteral("id")).AsString()});
    }
    // Keeps the names of the groups the base class announces, so a test can check when and how
    // often it does so.
    void SetCurrentParameters(TGroupComponents *group) override { parameters << group->fname; }
    bool HasNextGroup(TZOQGrid *grid, int row) override
    {
        // Decides by the caption in column 0. Answering false for the total row keeps its id "x"
        // from being read as a number.
        return grid->CellText(0, row) != QStringLiteral("Gesamt");
    }

    QStringList parameters;
};

} // namespace

class tst_GroupBrowsers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The server and the panel maker serve all tests of the class. The maker is set here, before
    // the first browser is created.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        ArtikelBaumOptions::SetMaker(
                [](QWidget *parent) { return std::make_unique<TPanelStandIn>(parent); });
    }
    // Each test gets a new form and new settings, so a choice saved by one test cannot show up in
    // the next.
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fsettings = std::make_unique<TArtikelSettingsDM>();
        PanelLog().clear();
    }
    void cleanup()
    {
        // The server outlives the test, so a delay set up by one test would otherwise slow down
        // the following ones.
        fserver->ClearFaults();
        fsettings.reset();
        fworld.reset();
    }

    void walkingDownLoadsOneLevelAtATime();
    void takingBackTheAreaEndsTheChain();
    void aLateAnswerOfAnEarlierChoiceIsDropped();
    void goodsGroupAloneGetsItsParentsFromTheServer();
    void longNamesStayInsideTheirTilesInANarrowPanel();
    void savedChainWithoutAreaShowsOnlyTheAreas();
    void brandAndWeiterSaveTheStateAndInitThePanel();

    void drillDownNavigation_data();
    void drillDownNavigation();
    void drillDownOpensRowsAndTakesBack();

private:
    // Shows a new browser in the form and waits until the requests started by Init are done, so
    // the areas are loaded when it returns. A test that counts Init's own request has to clear the
    // server log before this call.
    TArtikelBaumNewFr *Browser()
    {
        auto *frame = new TArtikelBaumNewFr;
        fworld->form->ShowFrame(frame);
        frame->Init();
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // pointer; the lambda gives it a void function to leave.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return frame;
    }
    // Taps a row by its text. One handler serves the lists of all four levels and tells them apart
    // by the list passed in. With wait set to false the answer is still under way on return, so a
    // second choice can follow it.
    void Choose(TArtikelBaumNewFr *frame, TMListView *list, const QString &text, bool wait = true)
    {
        const int row = Row(list, text);
        QVERIFY2(row >= 0, qPrintable(text));
        frame->lvGBItemClick(list, row);
        if (wait)
            QVERIFY(fworld->Idle());
    }
    // The (level, id) pairs the level lists were asked for, in order.
    QStringList LevelRequests() const
    {
        QStringList asked;
        for (const QJsonValue v : fserver->LogOf(QStringLiteral("GetGruppenStamm"))) {
            const QJsonArray p = TRefServer::Params(v);
            asked << QStringLiteral("%1/%2").arg(p[0].toInt()).arg(p[1].toInt());
        }
        return asked;
    }
    // Takes the picture at both widths and then restores 1024 x 768, so the rest of the test runs
    // in the size set by init(). Events are processed after each resize because the layout only
    // follows then.
    void Grab(const QString &name)
    {
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TArtikelSettingsDM> fsettings;
};

void tst_GroupBrowsers::walkingDownLoadsOneLevelAtATime()
{
    // Cleared before Browser(), so the request for the areas, "0/-1", counts as well.
    fserver->ClearLog();
    auto *frame = Browser();
    // The user changes pages through the tiles, not through tabs.
    QVERIFY(frame->TabControl1->tabBar()->isHidden());
    QVERIFY(Texts(frame->lvGB).contains(QStringLiteral("Hausgeräte")));
    Choose(frame, frame->lvGB, QStringLiteral("Hausgeräte"));
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOG);
    QCOMPARE(Texts(frame->lvOG), QStringList({"Bild und Ton", "Kleingeräte", "Weiße Ware"}));
    Choose(frame, frame->lvOG, QStringLiteral("Weiße Ware"));
    Choose(frame, frame->lvUG, QStringLiteral("Großgeräte"));
    // Taken after three choices, with the goods groups listed but none chosen yet.
    Grab(QStringLiteral("groupbrowser-list"));
    Choose(frame, frame->lvWG, QStringLiteral("Waschmaschinen"));
    // All groups are asked as level 0, never -1; the goods group loads nothing further.
    QCOMPARE(LevelRequests(), QStringList({"0/-1", "1/6", "2/61", "3/611"}));
    QCOMPARE(frame->fLevel, 4);
    QCOMPARE(frame->fID, 1);
    QCOMPARE(frame->LWG->text(), QStringLiteral("Waschmaschinen"));
    QCOMPARE(frame->CurrentGroup().GetIDNumber(), 1);
    QCOMPARE(frame->fGroupSelections.OG, 61);
    for (QPushButton *tile : {frame->RCGB, frame->RCOG, frame->RCUG, frame->RCWG})
        QVERIFY(Chosen(tile));
    // Choosing groups alone asks for no brands; they are fetched when the brand page is opened.
    QCOMPARE(fserver->LogOf(QStringLiteral("Fabrikat")).size(), 0);

    // A new area clears the levels below it: labels, tiles and lists.
    Choose(frame, frame->lvGB, QStringLiteral("Unterhaltungselektronik"));
    QCOMPARE(Texts(frame->lvOG), QStringList({"Audio", "TV & Video"}));
    QVERIFY(Texts(frame->lvUG).isEmpty() && Texts(frame->lvWG).isEmpty());
    QVERIFY(frame->LWG->text().isEmpty() && !Chosen(frame->RCWG) && !Chosen(frame->RCOG));
    // The stored chain must be cut as well as the display; a leftover 61 would pair area 1 with a
    // main group of area 6.
    QCOMPARE(frame->fGroupSelections.OG, -1);
}

void tst_GroupBrowsers::takingBackTheAreaEndsTheChain()
{
    auto *frame = Browser();
    Choose(frame, frame->lvGB, QStringLiteral("Hausgeräte"));
    Choose(frame, frame->lvOG, QStringLiteral("Weiße Ware"));
    // The first tap on a tile only shows its list; the second takes the choice back.
    frame->RCOG->click();
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOG);
    QCOMPARE(frame->fLevel, 2);
    frame->RCOG->click();
    // Taking back a level makes its parent the current group: from level 2 with id 61 back to
    // level 1 with id 6.
    QCOMPARE(frame->fLevel, 1);
    QCOMPARE(frame->fID, 6);
    QCOMPARE(frame->CurrentGroup().fcaption, QStringLiteral("Hausgeräte"));
    QVERIFY(frame->LOG->text().isEmpty() && !Chosen(frame->RCOG) && Chosen(frame->RCGB));
    QVERIFY(Texts(frame->lvUG).isEmpty());

    // The lower page is in front at this point, so here too the first click only brings up the
    // areas and the second takes the choice back.
    frame->RCGB->click();
    frame->RCGB->click();
    QCOMPARE(frame->fLevel, 0);
    QCOMPARE(frame->fID, -1);
    QVERIFY(frame->CurrentGroup().IsRootGroup());
    QVERIFY(frame->fGroupSelections.RecordNotSet());
    QVERIFY(frame->LGB->text().isEmpty() && !Chosen(frame->RCGB));
    QVERIFY(Texts(frame->lvOG).isEmpty());
    // A tile whose list is empty does nothing.
    frame->RCUG->click();
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabGB);
}

void tst_GroupBrowsers::aLateAnswerOfAnEarlierChoiceIsDropped()
{
    auto *frame = Browser();
    fserver->ClearLog();
    // Only the question for level 1 under area 6 is held back, by 1.5 seconds. The answer for area
    // 1, asked second, therefore arrives first.
    fserver->AddFault(QJsonObject{{"class", "TGBereichMethodsDM"},
                                  {"method", "GetGruppenStamm"},
                                  {"match", "GetGruppenStamm/1/6/"},
                                  {"delayMs", 1500}});
    Choose(frame, frame->lvGB, QStringLiteral("Hausgeräte"), false);
    Choose(frame, frame->lvGB, QStringLiteral("Unterhaltungselektronik"), false);
    QVERIFY(fworld->Idle());
    // Both questions did go out, so the result below comes from dropping the late answer and not
    // from a request that was never sent. Without that, the groups of area 6 would overwrite the
    // list under the label of area 1.
    QCOMPARE(fserver->LogOf(QStringLiteral("GetGruppenStamm")).size(), 2);
    QCOMPARE(Texts(frame->lvOG), QStringList({"Audio", "TV & Video"}));
    QCOMPARE(frame->LGB->text(), QStringLiteral("Unterhaltungselektronik"));
}

void tst_GroupBrowsers::goodsGroupAloneGetsItsParentsFromTheServer()
{
    auto *frame = Browser();
    fserver->ClearLog();
    // Only the goods group is given. A single GruppenInfo request supplies the three levels above
    // it, after which labels, chain and list look as if the user had walked down.
    frame->InitWG(1, QStringLiteral("Waschmaschinen"), false);
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenInfo")).size(), 1);
    QCOMPARE(frame->LGB->text(), QStringLiteral("Hausgeräte"));
    QCOMPARE(frame->LOG->text(), QStringLiteral("Weiße Ware"));
    QCOMPARE(frame->LUG->text(), QStringLiteral("Großgeräte"));
    QCOMPARE(frame->LWG->text(), QStringLiteral("Waschmaschinen"));
    QCOMPARE(frame->fGroupSelections.GB, 6);
    QCOMPARE(frame->fLevel, 4);
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabWG);
    QCOMPARE(Texts(frame->lvWG).size(), 4);
    // The brands of the goods group are loaded with it.
    const QJsonArray brands = fserver->LogOf(QStringLiteral("Fabrikat"));
    QCOMPARE(brands.size(), 1);
    // The first parameter is the level, here 4 for a goods group.
    QCOMPARE(TRefServer::Params(brands[0])[0].toInt(), 4);
    QVERIFY(frame->lvFabrikat->ItemCount() > 0);
    // The panel is told about a group when its page is shown, not while groups are being loaded.
    QVERIFY(PanelLog().isEmpty());
}

// The card indexes dock the picker in a side panel 300 px wide: each level tile gets a sixth of
// it, and a chosen group's name there is shortened rather than cut at the tile's edge.
void tst_GroupBrowsers::longNamesStayInsideTheirTilesInANarrowPanel()
{
    auto *frame = Browser();
    // Fixed before the group is loaded, so the names are fitted to the narrow tiles: a sixth of
    // 300 px leaves 50 px for each, margins included.
    frame->setFixedWidth(300);
    frame->InitWG(1, QStringLiteral("Waschmaschinen"), false);
    QVERIFY(fworld->Idle());
    QCoreApplication::processEvents();
    for (QLabel *name : {frame->LGB, frame->LOG, frame->LUG, frame->LWG}) {
        // An empty label would fit into any tile and make the width check below worthless.
        QVERIFY(!name->text().isEmpty());
        // The minimum size hint of a label on one line is the width its text needs, so a larger
        // value than the real width means the text is cut.
        QVERIFY2(name->minimumSizeHint().width() <= name->width(),
                 qPrintable(QStringLiteral("\"%1\" braucht %2 px, hat %3 px")
                                    .arg(name->text())
                                    .arg(name->minimumSizeHint().width())
                                    .arg(name->width())));
    }
}

void tst_GroupBrowsers::savedChainWithoutAreaShowsOnlyTheAreas()
{
    auto *frame = Browser();
    fserver->ClearLog();
    // Only the goods group is filled in; the area above it is left unset. InitWG would ask the
    // server for the parents of such a group, while InitGruppen takes the chain as given and sends
    // nothing.
    TGroupID chain;
    chain.WG = 1;
    chain.WGName = QStringLiteral("Waschmaschinen");
    frame->InitGruppen(chain, true);
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->Log().isEmpty());
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabGB);
    QVERIFY(Texts(frame->lvOG).isEmpty());
    QVERIFY(!Chosen(frame->RCWG));
    QVERIFY(PanelLog().isEmpty());
}

void tst_GroupBrowsers::brandAndWeiterSaveTheStateAndInitThePanel()
{
    auto *frame = Browser();
    Choose(frame, frame->lvGB, QStringLiteral("Hausgeräte"));
    Choose(frame, frame->lvOG, QStringLiteral("Weiße Ware"));
    QVERIFY(!fsettings->BaumSaved); // walking alone saves nothing

    frame->RCOption->click();
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOption);
    // Level 2 and id 61 are the deepest choice so far, and the empty end says that no brand is
    // set.
    QCOMPARE(PanelLog(), QStringList({"2/61/0/"}));
    QVERIFY(fsettings->BaumSaved);
    QCOMPARE(fsettings->BaumSelections.OG, 61);
    QCOMPARE(fsettings->BaumGroup.GetIDNumber(), 61);
    Grab(QStringLiteral("groupbrowser-options"));

    fserver->ClearLog();
    frame->RCOther->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOther);
    const QJsonArray asked = fserver->LogOf(QStringLiteral("Fabrikat"));
    QCOMPARE(asked.size(), 1);
    const QJsonArray p = TRefServer::Params(asked[0]);
    QCOMPARE(QStringLiteral("%1/%2/%3/%4")
                     .arg(p[0].toInt())
                     .arg(p[1].toInt())
                     .arg(p[2].toInt())
                     .arg(p[3].toInt()),
             QStringLiteral("2/61/1/5000"));
    const QStringList brands = Texts(frame->lvFabrikat);
    QVERIFY(!brands.isEmpty());
    // Checked with QString's own comparison, which goes by character code and not by the rules of
    // a language.
    QVERIFY(std::is_sorted(brands.begin(), brands.end()));
    Grab(QStringLiteral("groupbrowser-brands"));
    // The search box narrows the list to matching brands.
    frame->edFabrikat->setText(brands.first().left(3).toLower());
    QVERIFY(!frame->lvFabrikat->isRowHidden(0));
    QVERIFY(frame->lvFabrikat->isRowHidden(frame->lvFabrikat->ItemCount() - 1)
            || brands.size() == 1);
    frame->edFabrikat->clear();

    // Opening the options page has already set the flag; clearing it shows that choosing a brand
    // saves on its own.
    fsettings->BaumSaved = false;
    frame->lvFabrikatItemClick(0);
    QCOMPARE(frame->LOther->text(), brands.first());
    QVERIFY(Chosen(frame->RCOther));
    QVERIFY(fsettings->BaumSaved);
    QCOMPARE(fsettings->BaumFabrikat, brands.first());
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOption);
    // Choosing a brand leads back to the options page, and the panel is set up again for the same
    // group, now with the brand.
    QCOMPARE(PanelLog().last(), QStringLiteral("2/61/0/") + brands.first());

    // The brand tile on the brand page takes the brand back.
    frame->RCOther->click();
    QVERIFY(fworld->Idle());
    frame->RCOther->click();
    QVERIFY(frame->fFabrik.isEmpty() && frame->LOther->text().isEmpty());
    QVERIFY(!Chosen(frame->RCOther));
}

// The levels run from 0, all groups, to 4, the goods group. Going down from 4 wraps round to 0,
// while going up from 0 stays at 0.
void tst_GroupBrowsers::drillDownNavigation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("prev");
    QTest::newRow("Alles") << 0 << 1 << 0;
    QTest::newRow("GB") << 1 << 2 << 0;
    QTest::newRow("OG") << 2 << 3 << 1;
    QTest::newRow("UG") << 3 << 4 << 2;
    QTest::newRow("WG") << 4 << 0 << 3;
}

void tst_GroupBrowsers::drillDownNavigation()
{
    QFETCH(int, from);
    QFETCH(int, next);
    QFETCH(int, prev);
    TDrillDownFr frame;
    TGroupComponents *group = frame.LevelObject(TGroupLevel(from));
    QCOMPARE(int(frame.FindNextGroup(group)->flevel), next);
    QCOMPARE(int(frame.FindPrevGroup(group)->flevel), prev);
    // A group is found again through the object that was clicked. The root level has no tile of
    // its own, so there the frame itself stands for it; the cast gives both branches one pointer
    // type.
    QCOMPARE(
            frame.FindGroupComponents(group->frect ? static_cast<QObject *>(group->frect) : &frame),
            group);
}

void tst_GroupBrowsers::drillDownOpensRowsAndTakesBack()
{
    auto *frame = new TDrillDownFr;
    fworld->form->ShowFrame(frame);
    // An empty grid's tile does nothing, but the screen still hears of it first.
    frame->RCGB->click();
    QCOMPARE(frame->parameters, QStringList({"GB"}));
    frame->Init();
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->GridTable(frame->gridGB).RecordCount(), 2);

    // A total row cannot be opened; a group row opens the next level.
    frame->gridGBCellClick(frame->gridGB, 1);
    QCOMPARE(frame->fLevel, 0);
    frame->gridGBCellClick(frame->gridGB, 0);
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->fID, 1);
    QCOMPARE(frame->TabControl1->currentWidget(), frame->TabOG);
    frame->gridGBCellClick(frame->gridOG, 0);
    QVERIFY(fworld->Idle());
    // Id 1 chosen on the level above gives 11 here, as GetDataFromServer derives it.
    QCOMPARE(frame->fID, 11);
    QCOMPARE(frame->LOG->text(), QStringLiteral("Gruppe 11 (Ebene 2)"));
    QVERIFY(Chosen(frame->RCGB) && Chosen(frame->RCOG));
    // Choosing again on a level above leaves the tiles below as they were.
    frame->gridGBCellClick(frame->gridGB, 0);
    QVERIFY(fworld->Idle());
    // This differs from the article browser, where a new area also resets the tiles below; here
    // only the label is cleared.
    QVERIFY(Chosen(frame->RCOG));
    QVERIFY(frame->LOG->text().isEmpty());

    // A row whose id is no number is refused when it may be opened.
    MemTable &og = frame->GridTable(frame->gridOG);
    // The area chosen again has refilled this grid with two rows, so the new one has index 2. Its
    // caption is not "Gesamt", so HasNextGroup lets it pass and the conversion of "x1" is reached.
    og.AppendRecord({QStringLiteral("Kaputt"), {}, {}, {}, {}, {}, QStringLiteral("x1")});
    QVERIFY_THROWS_EXCEPTION(Exception, frame->gridGBCellClick(frame->gridOG, 2));

    // Taking back the area ends the chain.
    frame->RCGB->click(); // shows the area grid
    frame->RCGB->click(); // takes its choice back
    QCOMPARE(frame->fID, -1);
    QCOMPARE(frame->fLevel, 0);
    QVERIFY(frame->fGroupSelections.RecordNotSet());
    QVERIFY(!Chosen(frame->RCGB) && !Chosen(frame->RCOG));
    QCOMPARE(frame->GridTable(frame->gridOG).RecordCount(), 0);
    // One entry from the click before Init and two from the clicks just above: tapping rows in a
    // grid adds none.
    QCOMPARE(frame->parameters.size(), 3);

    // The layout hides the colour and id columns, which keep their values.
    frame->fColumnWidth = 70;
    frame->SetGridLayout(frame->gridGB);
    QVERIFY(frame->gridGB->isColumnHidden(5) && frame->gridGB->isColumnHidden(6));
    QCOMPARE(frame->gridGB->columnWidth(3), 70);
    // Hiding must not empty the columns, since the id in column 6 is what opening a row reads.
    QCOMPARE(frame->gridGB->CellText(6, 0), QStringLiteral("1"));
    QCOMPARE(frame->gridGB->CellText(5, 0), QStringLiteral("#FF00FF00"));
}

VELKORA_TEST_MAIN(tst_GroupBrowsers)
#include "tst_GroupBrowsers.moc"
