// The search options panel, its choosers and the options drawer offscreen against the
// reference server, logged in as anna: what a tap shows and what the records then hold, the
// price bands' round trip, the shelf analysis's colours, and the drawer's statistics ids.
#include "gui/blocks/BlocksWorld.h"
#include "gui/framework/StaffCaller.h"

#include "app/articles/ArtikelBaumOptionsFr.h"
#include "app/articles/ArtikelOptionChoosers.h"
#include "app/articles/ArtikelSucheOptionsFr.h"
#include "app/articles/RegalAuswertungFr.h"
#include "framework/HelperColor.h"
#include "gui/blocks/base/BlocksStyle.h"
#include "gui/blocks/search/FabrikatSucheFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "services/DeviceIdentity.h"
#include "services/GlobalProperties.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

#include <tuple>

using R = TArtikelBaumOptionsRules;

// Tests run against one reference server that lives for the whole run, while the window world is
// built anew for each test. A test places a frame on the world's main form, drives its tiles and
// handlers directly, then reads labels, rules and filter records. Server answers come in through
// the event loop, so a test has to wait with Ended() before it reads anything the server supplies.
// StaffCaller provides the login and the counters of started and ended calls that this wait
// compares.
class tst_ArtikelOptions : public QObject, private StaffCaller
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first init(), so the computer name is already set when
    // StartCaller first runs.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        SetDebugComputerName(QStringLiteral("KASSE-01"));
    }
    void init();
    void cleanup();

    void valuePageRefusesAndTakesValues();
    void tilesClearAndAMakeIsChosen();
    void priceBandRoundTrip();
    void shelfAnalysisColoursAndHidesSecrets();
    void singleRowShelfAnalysisIsOnlyTheTotal();
    void drawerTilesShowTheirWholeText();
    void drawerSortsByTheServersStatistics();
    void failedRangStatLeavesIdZero();
    void screenshots();

private:
    // Spins the event loop until as many calls have ended as were started, for at most 10 seconds,
    // and returns false on timeout. With no call under way it returns at once, so it belongs after
    // the action that starts the call.
    bool Ended()
    {
        return QTest::qWaitFor([this] { return fstarted == fended; }, 10000);
    }
    QString Shown() { return fworld->Shown(); }
    // Needed between two message checks: a message left standing would be read by the next Shown()
    // as if it were new.
    void Dismiss() { fworld->Dialog()->HideDialog(); }
    // Sizes the form before the frame goes in, so the frame is laid out at the size under test.
    // Returning the concrete type lets a test create, place and keep the frame in one line.
    template<class T>
    T *Place(T *frame, int width = 1024, int height = 768)
    {
        fworld->mainForm.resize(width, height);
        fworld->Place(frame);
        return frame;
    }
    // Pending events run first, so posted layout and paint work is done before the picture is
    // taken.
    void Grab(QWidget *w, const QString &name)
    {
        QCoreApplication::processEvents();
        GrabIfAsked(w, name);
    }

    // Declared before fworld and therefore destroyed after it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<BlocksWorld> fworld;
};

void tst_ArtikelOptions::init()
{
    fworld = std::make_unique<BlocksWorld>(1024, 768);
    StartCaller(*fserver);
    // Emptied after StartCaller, so that nothing logged during the start counts in a test's
    // LogOf().
    fserver->ClearLog();
    fserver->ClearFaults();
}

// Waits for open calls before taking the caller and then the world down, so no answer arrives for
// a frame that is already gone.
void tst_ArtikelOptions::cleanup()
{
    QVERIFY(Ended());
    StopCaller();
    fworld.reset();
}

void tst_ArtikelOptions::valuePageRefusesAndTakesValues()
{
    auto *panel = Place(new TArtikelBaumOptionsFr);
    panel->Init();
    QVERIFY(Ended());
    // "Reserviert": "<" 10, then ">" 20 is no range.
    panel->fOptionTiles[6]->click();
    QCOMPARE(panel->fPages->currentWidget(), panel->pgValues);
    panel->fConditionTiles[2]->click(); // "<"
    // The argument is the tile's index, not its value: index 9 is 10, but index 15 is 20, because
    // the values stop rising by one.
    panel->RCValue1Click(9);            // 10
    QCOMPARE(panel->LValueLine->text(), QStringLiteral("< 10"));
    // Taking the upper end switches the condition to "größer" by itself, so the next value is
    // meant as the lower end. That is why 20 is refused: it would give 20 to 10.
    QCOMPARE(panel->LCondition->text(), QStringLiteral("größer"));
    panel->RCValue1Click(15); // 20
    QCOMPARE(Shown(), QStringLiteral("Falschen Wert ausgewählt!"));
    Dismiss();
    // The pair is lower end, then upper end, with -1 for an open end. The refused 20 has left "<
    // 10" as it was.
    QCOMPARE(panel->Rules().OptionPairs()[6], (R::TPair{-1, 10}));

    // A letter in the manual entry is refused and emptied; Enter on an empty entry takes
    // nothing and shows nothing.
    QTest::keyClicks(panel->edManuell, QStringLiteral("4a"));
    // No Enter was sent: the check runs while typing, and the valid "4" is thrown away together
    // with the "a".
    QCOMPARE(Shown(), QStringLiteral("Sie müssen Zahlen eingeben"));
    QCOMPARE(panel->edManuell->text(), QString());
    Dismiss();
    QTest::keyClick(panel->edManuell, Qt::Key_Return);
    QCOMPARE(Shown(), QString());
    QCOMPARE(panel->Rules().OptionPairs()[6], (R::TPair{-1, 10}));
    QTest::keyClicks(panel->edManuell, QStringLiteral("4"));
    QTest::keyClick(panel->edManuell, Qt::Key_Return);
    // The 4 became the lower end beside the 10 kept from before, turning {-1, 10} into 4 to 10.
    QCOMPARE(panel->LValueLine->text(), QStringLiteral("4 - 10"));
    panel->RCBack->click();
    QCOMPARE(panel->fOptionLabels[6]->text(), QStringLiteral("4 - 10"));
    QCOMPARE(BlocksStyle::PaintedFill(panel->fOptionTiles[6]), BlocksStyle::TileChosen());

    // Price in Cent: the tile "3" is 0.03.
    panel->fOptionTiles[1]->click();
    panel->RCUnit2->click();
    // Index 2 is the tile "3", and 3 Cent are stored as 3 / 100 = 0.03. No condition was tapped,
    // so the page's initial ">" applies.
    panel->RCValue1Click(2);
    panel->RCBack->click();
    QCOMPARE(panel->fOptionLabels[1]->text(), QStringLiteral("> 0,03"));
    const TSearchArtikelSpecialFields &pars = panel->GetPars();
    // One item for the price, which has a single bound, and two for the ends of "4 - 10". The
    // price comes first although it was chosen last, so the order is not that of the taps.
    QCOMPARE(pars.floatitems.size(), size_t(3));
    QCOMPARE(pars.floatitems[0].gettype(), TSearchArtikelFloatField::saffBrutto);
    QCOMPARE(pars.floatitems[0].getvalue(), 0.03);
}

// The make and distribution tiles work as switches: a tap on an empty one opens its page, a tap on
// a filled one clears it. The last part initialises the same panel again in another mode, where
// the make tile acts differently.
void tst_ArtikelOptions::tilesClearAndAMakeIsChosen()
{
    auto *panel = Place(new TArtikelBaumOptionsFr);
    panel->Init();
    QVERIFY(panel->IsFabrikatAvailable());
    panel->RCFabrikat->click();
    QCOMPARE(panel->fPages->currentWidget(), panel->pgMake);
    // Checked first because the test calls this handler itself, in place of a choice in the make
    // list.
    QVERIFY(panel->fFabrikatFr->OnSelectedEvent());
    TFoundData make;
    make.nr = 7;
    make.name = QStringLiteral("Miele");
    panel->fFabrikatFr->OnSelectedEvent()(make);
    QCOMPARE(panel->fPages->currentWidget(), panel->pgOptions);
    QCOMPARE(panel->LFabrikat->text(), QStringLiteral("Miele"));
    QCOMPARE(panel->GetPars().stringitems.size(), size_t(1));
    panel->RCFabrikat->click(); // the second tap clears
    QCOMPARE(panel->LFabrikat->text(), QString());
    QVERIFY(panel->GetPars().stringitems.empty());

    // The distribution: kind and day open its value page; its label names both.
    panel->RCDistribution->click();
    panel->KindClick(1); // "V-Menge"
    panel->DayClick(0);  // "7 Tage"
    QCOMPARE(panel->fPages->currentWidget(), panel->pgValues);
    QVERIFY(!panel->fValueTiles[22]->isEnabled()); // no special values for quantities
    // Index 4 is the value 5, again under the initial ">". With the kind "V-Menge" and 7 days the
    // label becomes "VM7 > 5".
    panel->RCValue1Click(4);
    panel->RCBack->click();
    QCOMPARE(panel->LDistribution->text(), QStringLiteral("VM7 > 5"));
    panel->RCDistribution->click();
    QCOMPARE(panel->LDistribution->text(), QString());

    // Tree mode: the make tile starts the feature search and closes the browser.
    int features = 0;
    panel->SetOnFeatureSucheSelected([&] { ++features; });
    panel->Init(2, 61, QString(), false);
    QVERIFY(!panel->IsFabrikatAvailable());
    panel->RCFabrikat->click();
    QCOMPARE(features, 1);
    QCOMPARE(fworld->mainForm.closeFrees, 1);
    QVERIFY(Ended());
}

// Follows a price band from the server's answer to the filters it sets: one tap yields a price
// bound and a stock condition, next to the group given to Init.
void tst_ArtikelOptions::priceBandRoundTrip()
{
    auto *panel = Place(new TArtikelBaumOptionsFr);
    panel->Init(1, 6, QString(), false);
    panel->RCPreisgruppen->click();
    QCOMPARE(panel->fPages->currentWidget(), panel->pgPreisgruppen);
    TArtikelPreisGruppenFr *bands = panel->fPreisGruppenFr;
    QCOMPARE(bands->CBRang->currentText(), QStringLiteral("90 Tage"));
    // The tap further down depends on this wait, since click() on a disabled button does nothing.
    // The band limits are also read only after it.
    QVERIFY(QTest::qWaitFor([&] { return bands->fBestandTiles[0]->isEnabled(); }, 10000));
    QVERIFY(Ended());
    Grab(fworld->mainForm.window(), QStringLiteral("options-pricebands-tablet"));
    // The first band is open below: the panel shows "< " and its upper end.
    QCOMPARE(bands->fPreisValueArray[0][0], -1);
    // Taken from the answer instead of being written down, so the expected label and filter follow
    // the server's data.
    const int bis = bands->fPreisValueArray[0][1];
    QVERIFY(bis > 0);
    bands->fBestandTiles[0]->click();
    QCOMPARE(panel->fPages->currentWidget(), panel->pgOptions);
    QCOMPARE(panel->LPreisgruppen->text(), QStringLiteral("< %1").arg(bis));
    QCOMPARE(panel->fOptionLabels[R::kStockOption]->text(), QStringLiteral("> 0"));
    const TSearchArtikelSpecialFields &pars = panel->GetPars();
    QStringList items;
    for (const auto &f : pars.floatitems)
        items << QStringLiteral("%1 %2 %3")
                         .arg(EnumName(f.gettype()), EnumName(f.getcomparetype()))
                         .arg(f.getvalue());
    // The lists are compared in order: group, price, stock. The 6 is the one passed to Init. The
    // price gives one item, not two, because the band's lower end is open.
    QCOMPARE(items, QStringList({QStringLiteral("saffGBereich ctEqual 6"),
                                 QStringLiteral("saffBrutto ctLess %1").arg(bis),
                                 QStringLiteral("saffBestand ctGreater 0")}));
    // The request carried the panel's filters.
    QVERIFY(fserver->LogOf(QStringLiteral("Preisgruppen2")).size() >= 1);
}

void tst_ArtikelOptions::shelfAnalysisColoursAndHidesSecrets()
{
    // Set before the frame is created and filled, so that its columns are built without the
    // margins.
    fworld->mainForm.SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility),
                                       false);
    auto *shelf = Place(new TRegalAuswertungFr);
    TSearchArtikelSpecialFields none;
    shelf->Init(360, 1, none); // by make
    QVERIFY(Ended());
    MemTable &table = shelf->VirtualTable1;
    QVERIFY(table.RecordCount() > 3);
    QStringList headers;
    for (int c = 0; c < shelf->gridData->ColumnCount(); ++c)
        headers << shelf->gridData->Column(c).Name;
    QCOMPARE(headers.first(), QStringLiteral("Fabrikat"));
    QVERIFY(!headers.contains(QStringLiteral("Rohertrag")));
    QVERIFY(!headers.contains(QStringLiteral("V-DB")));
    QVERIFY(headers.contains(QStringLiteral("N-Ums.")));
    // Per figure column the smallest value is red and the largest green; the total is white.
    QList<quint32> scale;
    // The scale is asked for with the record count, which includes the total row. With four makes
    // and the total that is five colours, so the largest make may get the last or the last but
    // one, and the check below accepts both.
    THelperColor::CalcConstColors(scale, table.RecordCount());
    // Looked up by header because the position depends on which columns are shown.
    const int banz = headers.indexOf(QStringLiteral("B-Anz."));
    double smallest = 1e18, largest = -1e18;
    QColor atSmallest, atLargest;
    for (int row = 0; row < table.RecordCount(); ++row) {
        // Record numbers start at 1, while the rows passed to CellFill start at 0.
        table.SetRecNo(row + 1);
        // The total has to be left out of the comparison, or its sum would be taken for the
        // largest figure.
        if (table.FieldByName(QStringLiteral("fabrikat")).AsString() == u"Summe") {
            QCOMPARE(shelf->CellFill(banz, row), QColor(Qt::white));
            continue;
        }
        const double v = table.FieldByName(QStringLiteral("banz")).AsFloat();
        if (v < smallest) {
            smallest = v;
            atSmallest = shelf->CellFill(banz, row);
        }
        // With ">=" the last of several equal largest rows is kept, while "<" above keeps the
        // first of equal smallest ones. For 9, 9, 4, 4 these are the second and third rows.
        if (v >= largest) {
            largest = v;
            atLargest = shelf->CellFill(banz, row);
        }
    }
    QCOMPARE(atSmallest, QColor::fromRgba(scale.first()));
    QVERIFY(atLargest == QColor::fromRgba(scale.last())
            || atLargest == QColor::fromRgba(scale[scale.size() - 2])); // the total is larger
    QVERIFY(!shelf->CellFill(0, 1).isValid());                          // the first column has none
    // Ordered by "banz" descending; a header tap sorts by its column.
    QCOMPARE(table.IndexFieldNames(), QStringLiteral("banz desc"));
    // Calling the header's signal stands in for a tap. A newly chosen column starts ascending, and
    // a second tap on it reverses the order.
    shelf->gridData->horizontalHeader()->sectionClicked(0);
    QCOMPARE(table.IndexFieldNames(), QStringLiteral("fabrikat asc"));
    shelf->gridData->horizontalHeader()->sectionClicked(0);
    QCOMPARE(table.IndexFieldNames(), QStringLiteral("fabrikat desc"));
    Grab(fworld->mainForm.window(), QStringLiteral("options-shelf-tablet"));
    shelf->ToggleSecrets(true);
    // The two added columns match the two margin names found missing above.
    QCOMPARE(shelf->gridData->ColumnCount(), headers.size() + 2);
}

// The edge case of a filter that matches nothing: the table still holds the total row, and with no
// other row to rank against, its figure columns stay white.
void tst_ArtikelOptions::singleRowShelfAnalysisIsOnlyTheTotal()
{
    auto *shelf = Place(new TRegalAuswertungFr);
    TSearchArtikelSpecialFields none;
    none.AddFabrikat(QStringLiteral("Gibt es nicht"));
    shelf->Init(30, 0, none);
    QVERIFY(Ended());
    QCOMPARE(shelf->VirtualTable1.RecordCount(), 1);
    shelf->VirtualTable1.First();
    // The total's caption stands in the grouping field. That is "regalnr" here, as Init got 0 for
    // the grouping, where the colour test passed 1 and got "fabrikat".
    QCOMPARE(shelf->VirtualTable1.FieldByName(QStringLiteral("regalnr")).AsString(),
             QStringLiteral("Summe"));
    for (int c = 1; c < shelf->gridData->ColumnCount(); ++c)
        QCOMPARE(shelf->CellFill(c, 0), QColor(Qt::white));
}

// In the drawer's width (the side panel's) every sort tile shows its whole text.
void tst_ArtikelOptions::drawerTilesShowTheirWholeText()
{
    auto *drawer = Place(new TArtikelSucheOptionsFr, Style::Metrics().popupSideWidth, 720);
    QVERIFY(Ended());
    // Lets the layout give the tiles their final widths, which are compared below with the widths
    // their texts need.
    QCoreApplication::processEvents();
    QStringList cut;
    // Gathers the tiles that are too narrow instead of stopping at the first, so one failure lists
    // them with actual and needed width.
    for (const QPushButton *tile : drawer->fFieldTiles)
        if (tile->width() < tile->sizeHint().width())
            cut << QStringLiteral("%1 (%2 < %3)")
                            .arg(tile->text())
                            .arg(tile->width())
                            .arg(tile->sizeHint().width());
    // Taken before the check, because a failing QVERIFY2 leaves the function and there would be no
    // picture of the fault.
    Grab(fworld->mainForm.window(), QStringLiteral("options-drawer-sort-side"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String(", "))));
}

void tst_ArtikelOptions::drawerSortsByTheServersStatistics()
{
    auto *drawer = Place(new TArtikelSucheOptionsFr, 400, 720);
    QVERIFY(Ended());
    // The id the server gave for the second day tile, "30". The same 13 has to come back in the
    // sort below.
    QCOMPARE(drawer->Rules().DayInstance(1), 13);
    QStringList got;
    // Flattens the chosen sort and the extra columns into strings, so that one comparison covers
    // field, statistics id and column name.
    drawer->SetOnOptionsSet([&](const TArtikelOrderBy &sort, const TSearchArtikelSpecialFields &,
                                const TArtikelAdditFields &add) {
        for (const auto &s : sort.statisticsfilialeitems)
            got << QStringLiteral("%1/%2").arg(EnumName(s.GetField())).arg(s.GetAdditParam());
        for (const auto &a : add.statisticsfilialeadditems)
            got << a.getname();
    });
    drawer->Init();
    QVERIFY(!drawer->btnDesc->isEnabled());
    drawer->fTypeTiles[2]->click(); // "DB"
    drawer->fDayTiles[1]->click();  // "30"
    // A type and a day are not enough by themselves: "DB" with 30 days leaves the button off,
    // while "U" with the same day, which stays chosen, turns it on.
    QVERIFY(!drawer->btnDesc->isEnabled());
    drawer->fTypeTiles[0]->click(); // "U"
    QVERIFY(drawer->btnDesc->isEnabled());
    QCOMPARE(BlocksStyle::PaintedFill(drawer->RCTopseller), BlocksStyle::ModeChosen());
    Grab(fworld->mainForm.window(), QStringLiteral("options-drawer-sort-phone"));
    drawer->btnDesc->click();
    // The 13 is the id behind the "30" tile, and "rang" is the extra column requested along with
    // the sort.
    QCOMPARE(got, QStringList({QStringLiteral("aobsfUmsatz/13"), QStringLiteral("rang")}));
    // A sort shown from the grid marks its tile and changes nothing for a field without one.
    drawer->SetSort(TArtikelOrderByField::aobArtnr);
    // The article number has no tile here, so the earlier choice stands. The gross price below
    // does have one, and marking it clears the top seller tile.
    QVERIFY(drawer->Rules().TopsellerChosen());
    drawer->SetSort(TArtikelOrderByField::aobbrutto);
    QCOMPARE(BlocksStyle::PaintedFill(drawer->fFieldTiles[0]), BlocksStyle::ModeChosen());
    QCOMPARE(BlocksStyle::PaintedFill(drawer->RCTopseller), BlocksStyle::TileCleared());
}

void tst_ArtikelOptions::failedRangStatLeavesIdZero()
{
    // Has to be in place before the drawer is created, since the drawer asks for these ids without
    // any further call from the test. init() removes the fault again before the next test.
    fserver->AddFault(QJsonObject{{"class", "TArtikelMethodsDM"},
                                  {"method", "RangStat"},
                                  {"status", 500},
                                  {"body", "{\"error\":\"kaputt\"}"}});
    auto *drawer = Place(new TArtikelSucheOptionsFr);
    QVERIFY(Ended());
    // After the failure each of the five day tiles has the id 0, where a successful answer gave 13
    // for the second.
    for (int day = 0; day < 5; ++day)
        QCOMPARE(drawer->Rules().DayInstance(day), 0);
    QVERIFY(!Shown().isEmpty()); // the failure is reported
    Dismiss();
}

void tst_ArtikelOptions::screenshots()
{
    if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
        QSKIP("only with VELKORA_GRAB_DIR");
    // The third value goes into the picture names, so the two passes do not overwrite each other.
    for (const auto &[width, height, size] :
         {std::tuple{400, 720, "phone"}, std::tuple{1024, 768, "tablet"}}) {
        auto *drawer = Place(new TArtikelSucheOptionsFr, width, height);
        QVERIFY(Ended());
        drawer->Init();
        Grab(fworld->mainForm.window(), QStringLiteral("options-drawer-sort-%1").arg(size));
        drawer->TabControl1->setCurrentIndex(1);
        TArtikelBaumOptionsFr *panel = drawer->FilterFr();
        Grab(fworld->mainForm.window(), QStringLiteral("options-panel-%1").arg(size));
        panel->fOptionTiles[2]->click();
        Grab(fworld->mainForm.window(), QStringLiteral("options-values-%1").arg(size));
        panel->RCBack->click();
        panel->RCDistribution->click();
        Grab(fworld->mainForm.window(), QStringLiteral("options-distribution-%1").arg(size));
        // Open calls are waited for before the delete, so no answer comes in for a drawer that no
        // longer exists.
        QVERIFY(Ended());
        delete drawer;
        auto *tree = Place(new TArtikelBaumOptionsFr, width, height);
        // With true as the last argument the price bands load without a tap on their tile, unlike
        // in priceBandRoundTrip(), which passes false.
        tree->Init(1, 6, QString(), true);
        QVERIFY(QTest::qWaitFor(
                [&] { return tree->fPreisGruppenFr->fBestandTiles[0]->isEnabled(); }, 10000));
        Grab(fworld->mainForm.window(), QStringLiteral("options-pricebands-%1").arg(size));
        delete tree;
        auto *shelf = Place(new TRegalAuswertungFr, width, height);
        shelf->Init(360, 0, TSearchArtikelSpecialFields());
        QVERIFY(Ended());
        Grab(fworld->mainForm.window(), QStringLiteral("options-shelf-%1").arg(size));
        delete shelf;
        QVERIFY(Ended());
    }
}

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file.
// Without it the class's meta-object code would be missing at link time.
VELKORA_TEST_MAIN(tst_ArtikelOptions)
#include "tst_ArtikelOptions.moc"
