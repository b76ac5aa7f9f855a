// The check trees of firms and branches and of sales channels, the shared sales filter and the
// group options with their value clauses, on the logged-in shell against the reference server
// (device KASSE-01: branch 1). The sample channels: 1 "Stationär" > 10 > 100, 2 "Distanzhandel" >
// 20 > 200 and 21 > 210.

#include "ShellWorld.h"

#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/KarteiFilterFr.h"
#include "gui/blocks/pickers/KarteiFilterOptionFr.h"
#include "gui/blocks/pickers/KarteiGruppenFr.h"
#include "gui/blocks/pickers/KarteiGruppenOptionsFr.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "gui/framework/DialogF.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTabBar>
#include <QTabWidget>

namespace {

using FilterIds = std::vector<qint32>;

// Firms and branches as the server sends them; branch 2 is listed under both firms.
std::unique_ptr<MemTable> FirmRows(const QString &figure = QString())
{
    // The columns follow the order in which the rows below give their values, and they must be
    // complete before Open.
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("firmennr"), FieldType::Integer);
    t->AddField(QStringLiteral("firmabez"), FieldType::String, 40);
    t->AddField(QStringLiteral("filnr"), FieldType::Integer);
    t->AddField(QStringLiteral("filbez"), FieldType::String, 40);
    // A figure adds two columns named after it: "umsatz" gives umsatz_fil for the branch and
    // umsatz_fir for the firm. Without a figure the rows have just the numbers and names.
    if (!figure.isEmpty()) {
        t->AddField(figure + QStringLiteral("_fil"), FieldType::Float);
        t->AddField(figure + QStringLiteral("_fir"), FieldType::Float);
    }
    t->Open();
    // The firm's figure is twice the branch's value, so the two can't be mixed up in a test: 12.5
    // for the branch gives 25 for the firm. The names go through fromUtf8 because of their
    // umlauts.
    const auto add = [&](int firm, const char *firma, int fil, const char *filiale, double v) {
        QVariantList row{firm, QString::fromUtf8(firma), fil, QString::fromUtf8(filiale)};
        if (!figure.isEmpty())
            row << v << v * 2;
        t->AppendRecord(row);
    };
    add(1, "Velkora Handels GmbH", 1, "Zentrale Hamburg", 12.5);
    add(1, "Velkora Handels GmbH", 2, "Filiale Lübeck", 3);
    add(2, "Velkora Küchen GmbH", 2, "Filiale Lübeck", 4);
    add(2, "Velkora Küchen GmbH", 4, "Küchenstudio", 5);
    // Hands the table over standing on its first row and not on the last one appended.
    t->First();
    return t;
}

QStringList Children(QStandardItem *node)
{
    // Lists the direct children only, in tree order. A null node gives an empty list.
    QStringList out;
    for (int r = 0; node && r < node->rowCount(); ++r)
        out << node->child(r)->text();
    return out;
}

QStandardItem *Find(TCheckTreeSelFr *tree, int id)
{
    // Walks the tree depth first and returns the first node with the id. The root is left out of
    // the comparison, so its own id can't be taken for a match. The walk calls itself, which is
    // why it is held in a std::function. The result is null when there is no tree or no such id,
    // and callers pass it on unchecked, so they must ask for ids that exist.
    std::function<QStandardItem *(QStandardItem *)> walk
            = [&](QStandardItem *n) -> QStandardItem * {
        if (TCheckTreeSelFr::NodeID(n) == id && n != tree->Root())
            return n;
        for (int r = 0; r < n->rowCount(); ++r)
            if (QStandardItem *f = walk(n->child(r)))
                return f;
        return nullptr;
    };
    return tree->Root() ? walk(tree->Root()) : nullptr;
}

} // namespace

// One reference server serves the whole run, while the shell and the settings are built anew for
// each test and each data row. Whatever a test changes on the server must therefore be undone in
// cleanup.
class tst_SalesFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The user's number format, as the program sets it at start.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Built once here and not in init, so the tests share it.
        fserver = std::make_unique<TRefServer>();
    }
    // Qt Test runs this before each test and each data row. The shell is built on the running
    // server, and the settings come after it.
    void init()
    {
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        fkund = std::make_unique<TKundSettingsDM>();
    }
    // Faults left on the shared server would reach the next test, so they are cleared first. The
    // settings then go before the shell, the reverse of the order in init.
    void cleanup()
    {
        fserver->ClearFaults();
        fkund.reset();
        fworld.reset();
    }

    void firmTreeKeepsEachBranchOnceAndChecksTheSessionsBranch();
    void refreshForgetsTheUsersChecksWithoutAsking();
    void turnoverModeShowsFiguresWithoutCheckBoxes_data();
    void turnoverModeShowsFiguresWithoutCheckBoxes();
    void channelSelection_data();
    void channelSelection();
    void sharedFilterTabsAndSelections();
    void valueClauses_data();
    void valueClauses();
    void manualEntryRefusesWhatIsNoNumber();
    void sumsListsSortByQuantity();
    void brandsGatherIntoOneQuotedList();
    void groupPickerHandsOnItsGroupAndThePeriod();

private:
    // Returns the frame with its own type, so a test can create, show and keep it in one line.
    // Frames that get their rows straight from ShowData are not placed.
    template<class F>
    F *Place(F *frame)
    {
        fworld->form->ShowFrame(frame);
        return frame;
    }

    // Pictures at tablet and phone size when VELKORA_GRAB_DIR names a folder.
    void Grab(const QString &name)
    {
        // Takes the tablet picture at the current size, then narrows the form for the phone one.
        // Events are processed after each resize so that the layout has settled, and the form ends
        // at the size init gave it, so the test can go on as before.
        fworld->Grab(name + QStringLiteral("-tablet"));
        fworld->form->resize(400, 720);
        QCoreApplication::processEvents();
        fworld->Grab(name + QStringLiteral("-phone"));
        fworld->form->resize(1024, 768);
        QCoreApplication::processEvents();
    }

    // Declared before the shell, which is built on it, and so destroyed after it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkund;
};

// Feeds the frame by hand, without the server, and follows one selection through checking a
// branch, choosing a firm and getting an empty list.
void tst_SalesFilter::firmTreeKeepsEachBranchOnceAndChecksTheSessionsBranch()
{
    TFilFirmCheckFr frame;
    int selected = 0;
    frame.SetOnFilSelected([&] { ++selected; });
    auto rows = FirmRows();
    frame.ShowData(*rows, false, QString(), QString());
    QStandardItem *root = frame.CheckTreeSelFr1->Root();
    QCOMPARE(root->text(), QStringLiteral("Alles"));
    QCOMPARE(Children(root), QStringList({"Velkora Handels GmbH", "Velkora Küchen GmbH"}));
    // Branch 2 stays under the first firm only.
    QCOMPARE(Children(root->child(0)), QStringList({"Zentrale Hamburg", "Filiale Lübeck"}));
    QCOMPARE(Children(root->child(1)), QStringList({"Küchenstudio"}));
    QVERIFY(frame.MultiSelectionAllowed());
    // Nothing has been checked by hand yet: the session's branch 1 is preselected, and its firm
    // follows from it.
    QCOMPARE(frame.GetFilialen(), FilterIds({1}));
    QCOMPARE(frame.GetFirmen(), FilterIds({1}));
    // Showing the rows reports the preselection once.
    QCOMPARE(selected, 1);

    // A firm with a checked branch counts once; a checked firm brings its branches.
    frame.CheckTreeSelFr1->UserCheck(Find(frame.CheckTreeSelFr1, 4), true);
    QCOMPARE(frame.GetFirmen(), FilterIds({1, 2}));
    QCOMPARE(frame.GetFilialen(), FilterIds({1, 4}));
    // Choosing a firm replaces the earlier selection and does not add to it. Firm 2 brings only
    // branch 4, because branch 2 hangs under firm 1 in the tree although the rows name it for
    // both.
    frame.SelectFirm(2);
    QCOMPARE(frame.GetFirmen(), FilterIds({2}));
    QCOMPARE(frame.GetFilialen(), FilterIds({4}));

    // An empty list leaves an empty tree, no event, and empty selections.
    MemTable empty;
    empty.AddField(QStringLiteral("firmennr"), FieldType::Integer);
    empty.Open();
    frame.ShowData(empty, false, QString(), QString());
    QVERIFY(!frame.CheckTreeSelFr1->Root());
    // The count is still the one from the first ShowData: neither the checks made in between nor
    // the empty list added to it.
    QCOMPARE(selected, 1);
    QCOMPARE(frame.GetFilialen(), FilterIds());
}

void tst_SalesFilter::refreshForgetsTheUsersChecksWithoutAsking()
{
    auto *frame = Place(new TFilFirmCheckFr);
    frame->Init();
    // The rows come from the server here, so the tree is read only after the shell is idle.
    QVERIFY(fworld->Idle());
    QCOMPARE(frame->GetFilialen(), FilterIds({1}));
    // Branch 3 comes from the server's own list; the hand-made rows of FirmRows don't have it.
    frame->CheckTreeSelFr1->UserCheck(Find(frame->CheckTreeSelFr1, 3), true);
    QCOMPARE(frame->GetFilialen(), FilterIds({1, 3}));
    // Clears away the request made by Init, so the count below belongs to Refresh alone. Zero
    // requests means the tree was rebuilt from rows the frame already had.
    fserver->ClearLog();
    frame->Refresh();
    QCOMPARE(frame->GetFilialen(), FilterIds({1}));
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFirmenFilialen")).size(), 0);
}

// The name of the figure decides the format of the same value: 12.5 shows as "12,5" for menge,
// "12,5 %" for db and "12,50 €" for umsatz. The firm shows 25 because FirmRows doubles the
// branch's value. Comma and euro sign rest on the German locale set in initTestCase.
void tst_SalesFilter::turnoverModeShowsFiguresWithoutCheckBoxes_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("firm");
    QTest::newRow("quantity stays plain") << "menge"
                                          << "Zentrale Hamburg - 12,5"
                                          << "Velkora Handels GmbH - 25";
    QTest::newRow("margin in percent") << "db"
                                       << "Zentrale Hamburg - 12,5 %"
                                       << "Velkora Handels GmbH - 25 %";
    QTest::newRow("turnover as money") << "umsatz"
                                       << "Zentrale Hamburg - 12,50 €"
                                       << "Velkora Handels GmbH - 25,00 €";
}

void tst_SalesFilter::turnoverModeShowsFiguresWithoutCheckBoxes()
{
    QFETCH(QString, figure);
    QFETCH(QString, branch);
    QFETCH(QString, firm);
    TFilFirmCheckFr frame;
    auto rows = FirmRows(figure);
    frame.ShowData(*rows, true, figure, QStringLiteral("99"));
    QStandardItem *root = frame.CheckTreeSelFr1->Root();
    // The total is appended as the text it was given as, without the figure's format.
    QCOMPARE(root->text(), QStringLiteral("Alles - 99"));
    QCOMPARE(root->child(0)->text(), firm);
    QCOMPARE(root->child(0)->child(0)->text(), branch);
    // With figures shown the tree serves to pick one entry, so neither several selections nor
    // check boxes are on offer.
    QVERIFY(!frame.MultiSelectionAllowed());
    QVERIFY(!root->child(0)->child(0)->isCheckable());
}

void tst_SalesFilter::channelSelection_data()
{
    // -3 stands for unchecking the last entry, "<ohne Angabe>"; a positive number is the id of the
    // channel to uncheck.
    QTest::addColumn<int>("uncheck"); // 0: none; -2: before the list came
    QTest::addColumn<FilterIds>("expected");
    // A fully checked tree is not spelled out as ids but given as the single value -1.
    QTest::newRow("all checked") << 0 << FilterIds({-1});
    // Unchecking 210 also takes out its parents 21 and 2, since they are no longer complete, while
    // 20 and 200 under the same parent stay. The ids come in tree order, and the closing 0 is the
    // entry "<ohne Angabe>".
    QTest::newRow("one unchecked") << 210 << FilterIds({1, 10, 100, 20, 200, 0});
    // Every channel is checked, yet the result is not -1, because the entry without a channel is
    // missing; the ids are listed and the 0 is absent.
    QTest::newRow("no channel unchecked") << -3 << FilterIds({1, 10, 100, 2, 20, 200, 21, 210});
    // Before the list has come, the answer is the same as for a full selection, so no channel is
    // ruled out.
    QTest::newRow("empty tree") << -2 << FilterIds({-1});
}

void tst_SalesFilter::channelSelection()
{
    QFETCH(int, uncheck);
    QFETCH(FilterIds, expected);
    auto *frame = Place(new TVertriebskanaeleFr);
    int inits = 0;
    frame->SetOnInit([&](QObject *) { ++inits; });
    if (uncheck != -2) {
        frame->Init();
        QVERIFY(fworld->Idle());
        // The callback has come once by the time the shell is idle, and the tree can be read.
        QCOMPARE(inits, 1);
        QStandardItem *root = frame->CheckTreeSelFr1->Root();
        QCOMPARE(root->child(root->rowCount() - 1)->text(), QStringLiteral("<ohne Angabe>"));
        if (uncheck == -3)
            frame->CheckTreeSelFr1->UserCheck(root->child(root->rowCount() - 1), false);
        else if (uncheck > 0)
            frame->CheckTreeSelFr1->UserCheck(Find(frame->CheckTreeSelFr1, uncheck), false);
    }
    QCOMPARE(frame->GetChecked(), expected);
}

// Follows the one shared filter through its life: absent, created, waiting in the group options,
// shown by a screen and handed back. The steps build on each other, so their order can't be
// changed.
void tst_SalesFilter::sharedFilterTabsAndSelections()
{
    IScreenHost &host = *fworld->form->Host();
    QVERIFY(!KarteiOptions::SharedFilter(host));
    KarteiOptions::InitKarteiOptions(host);
    TKarteiFilterOptionFr *filter = KarteiOptions::SharedFilter(host);
    QVERIFY(filter);
    QVERIFY(fworld->Idle());
    // Made once for the session; a second Init re-uses it.
    KarteiOptions::InitKarteiOptions(host);
    QCOMPARE(KarteiOptions::SharedFilter(host), filter);

    // The defaults before anybody touches the filter. The channels give -1, the short form for a
    // full selection, and the branch is that of the session.
    QCOMPARE(filter->SelectedArt(), 1);
    QCOMPARE(filter->SelectedVK(), FilterIds({-1}));
    QCOMPARE(filter->SelectedLA(), FilterIds({0, 1, 2, 3, 4}));
    QCOMPARE(filter->SelectedErledigt(), FilterIds({0, 1, 2}));
    QCOMPARE(filter->SelectedFilialen(), FilterIds({1}));

    // Waiting in the group options: no "OK", no tabs; shown by a screen: both back.
    QVERIFY(filter->IsInGruppenOption());
    QVERIFY(filter->btnOK->isHidden());
    filter->SetIsInGruppenOption(false);
    QVERIFY(!filter->btnOK->isHidden());
    QVERIFY(!filter->TabControl1->tabBar()->isHidden());
    // The bar is back, but the tab for the document kind stays hidden until a screen asks for it.
    QVERIFY(!filter->TabControl1->isTabVisible(TKarteiFilterOptionFr::tabBelegart));
    filter->SetIsBelegArtNeeded(true);
    QVERIFY(filter->TabControl1->isTabVisible(TKarteiFilterOptionFr::tabBelegart));
    QVERIFY(filter->TabControl1->isTabVisible(TKarteiFilterOptionFr::tabErledigt));
    filter->CustSelArt->SetSelectedIndex(2);
    // The value is one more than the index of the picked entry: index 2 gives 3, and the untouched
    // picker gave 1 above.
    QCOMPARE(filter->SelectedArt(), 3);
    int set = 0;
    filter->SetOnFilterSet([&](QObject *) { ++set; });
    QTest::mouseClick(filter->btnOK, Qt::LeftButton);
    QCOMPARE(set, 1);

    // The selections reach the turnover calls of the trees as they stand.
    filter->CustSelLieferArt->SetSelectedIntegerValues({1, 2});
    // Takes no filter as argument, yet returns what was just set on the shared one, so a change
    // there counts without pressing "OK".
    const TKarteiSelection sel = KarteiOptions::CurrentSelection();
    QCOMPARE(sel.art, 3);
    QCOMPARE(sel.la, FilterIds({1, 2}));
    KarteiOptions::HandBackFilter(host);
    QVERIFY(filter->IsInGruppenOption());
}

// The last column is the compare mode shown after the steps. It starts at "größer", and an
// accepted value switches it to the opposite, ready for the other end of a range: after
// "menge>100" it shows "kleiner", and after "menge<500" it is "größer" again. "ist gleich" has no
// opposite and stays.
void tst_SalesFilter::valueClauses_data()
{
    // Steps: a tile caption, "<" "=" ">" for a compare mode, "€" for the unit switch, "m:text"
    // for a typed value confirmed with Enter, "back" for "Zurück", anything else a preset tile's
    // value.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("clauses");
    QTest::addColumn<QString>("condition");
    QTest::newRow("= 50 on Menge")
            << QStringList{"Menge", "=", "50"} << QStringList{"menge=50"} << "ist gleich";
    // This figure is held with a negative sign, so both the comparison and the number are turned
    // round: larger than 10 becomes "babw< -10".
    QTest::newRow("größer 10 on Br.-Nachlass")
            << QStringList{"Br.-Nachlass", "10"} << QStringList{"babw< -10"} << "kleiner";
    QTest::newRow("100 then 500 on Menge") << QStringList{"Menge", "100", "m:500"}
                                           << QStringList{"menge>100", "menge<500"} << "größer";
    // After 500 as the lower end the mode is "kleiner", and 100 as the upper end would leave an
    // empty range. The value is dropped, and the mode does not move on.
    QTest::newRow("500 then 100 the wrong way")
            << QStringList{"Brutto VK", "500", "100"} << QStringList{"brutto>500"} << "kleiner";
    // In cents the preset is divided by 100, so 50 goes into the clause as 0.5.
    QTest::newRow("Cent 50 on Brutto VK")
            << QStringList{"Brutto VK", "€", "50"} << QStringList{"brutto>0.5"} << "kleiner";
    // Typed with a comma as the user writes it, the value reaches the clause with a decimal point.
    QTest::newRow("typed decimal on DB")
            << QStringList{"DB in %", "<", "m:12,5"} << QStringList{"db<12.5"} << "größer";
    // Clearing the tile also puts the compare mode back to "größer", although it had moved to
    // "kleiner" after the 20.
    QTest::newRow("second tap on a set tile clears it")
            << QStringList{"Netto VK", "20", "back", "Netto VK"} << QStringList{} << "größer";
}

void tst_SalesFilter::valueClauses()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, clauses);
    QFETCH(QString, condition);
    auto *options = Place(new TKarteiGruppenOptionsFr);
    // Tile captions are tried first, then the signs and words, and what is left is read as a
    // preset number. A misspelt caption would thus end up as preset 0 and not as an error of its
    // own.
    for (const QString &step : steps) {
        if (options->fTiles.contains(step))
            options->TileClicked(step);
        else if (step == QLatin1String("<"))
            QTest::mouseClick(options->btnKleiner, Qt::LeftButton);
        else if (step == QLatin1String("="))
            QTest::mouseClick(options->btnGleich, Qt::LeftButton);
        else if (step == QLatin1String(">"))
            QTest::mouseClick(options->btnGroesser, Qt::LeftButton);
        else if (step == QLatin1String("back"))
            QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("btnZurueck")),
                              Qt::LeftButton);
        else if (step == QStringLiteral("€"))
            QTest::mouseClick(options->btnUnit, Qt::LeftButton);
        else if (step.startsWith(QLatin1String("m:"))) {
            QTest::mouseClick(options->btnManuell, Qt::LeftButton);
            // Types key by key, so the field's own handling of each character runs as it would for
            // a user; mid(2) cuts off the "m:".
            QTest::keyClicks(options->editManuell, step.mid(2));
            QTest::keyClick(options->editManuell, Qt::Key_Return);
        } else
            options->PresetClicked(step.toDouble());
    }
    QCOMPARE(options->GetSelectedFilter(), clauses);
    QCOMPARE(options->lblCondition->text(), condition);
}

// A tile has to be chosen before a value can be typed, so the test opens "Menge" first and then
// tries entries that are no number.
void tst_SalesFilter::manualEntryRefusesWhatIsNoNumber()
{
    auto *options = Place(new TKarteiGruppenOptionsFr);
    options->TileClicked(QStringLiteral("Menge"));
    QTest::mouseClick(options->btnManuell, Qt::LeftButton);
    Grab(QStringLiteral("group-options-value"));
    // A lone comma, and nothing at all: refused, nothing changes, the field stays open.
    for (const QString &typed : {QStringLiteral(","), QString()}) {
        options->editManuell->setText(typed);
        QTest::keyClick(options->editManuell, Qt::Key_Return);
        QCOMPARE(options->GetSelectedFilter(), QStringList());
        QVERIFY(options->editManuell->isVisible());
        // No range text either: the refused entry has left no trace on the page.
        QVERIFY(options->lblRange->text().isEmpty());
    }
    // A letter empties the field and says why.
    options->editManuell->clear();
    // The "1" is fine by itself; the "x" after it empties the whole field, the digit included.
    QTest::keyClicks(options->editManuell, QStringLiteral("1x"));
    QVERIFY(options->editManuell->text().isEmpty());
    QVERIFY(fworld->form->GetDialog()->isVisible());
    QCOMPARE(fworld->form->GetDialog()->Text(), QStringLiteral("Sie müssen Zahlen eingeben"));
}

void tst_SalesFilter::sumsListsSortByQuantity()
{
    auto *options = Place(new TKarteiGruppenOptionsFr);
    QCOMPARE(options->SortKey(), quint8(5));
    // The sums list can't be sorted by some keys, among them the default 5. The choice therefore
    // moves to 6, descending, and the tile for 5 is free again once the list type is switched
    // back.
    options->SetSortType(true);
    Grab(QStringLiteral("group-options"));
    // Checks the tiles one by one, and a failure names the key.
    for (int key : {0, 5, 13, 15, 19, 16})
        QVERIFY2(!options->fSortTiles.value(key)->isEnabled(), qPrintable(QString::number(key)));
    QVERIFY(options->fSortTiles.value(6)->isEnabled());
    QCOMPARE(options->SortKey(), quint8(6));
    QVERIFY(options->OrderbyDesc());
    options->SetSortType(false);
    QVERIFY(options->fSortTiles.value(5)->isEnabled());
}

void tst_SalesFilter::brandsGatherIntoOneQuotedList()
{
    // The group options take one brand, quoted as a value.
    auto *options = Place(new TKarteiGruppenOptionsFr);
    // The apostrophe in the name is doubled, as SQL wants it inside a quoted value; a single one
    // would end the text after the O.
    options->FabrikatSelected(QStringLiteral("O'Neil"));
    QCOMPARE(options->GetSelectedFilter(), QStringList({"fabrikat='O''Neil'"}));
    // Tapping a tile that has a value clears it, as with the number tiles.
    options->TileClicked(QStringLiteral("Marke"));
    QCOMPARE(options->GetSelectedFilter(), QStringList());

    // The filter tab's brands gather into one "in" list from the second on.
    auto *filter = Place(new TKarteiFilterFr);
    filter->FabrikatSelected(QStringLiteral("Nordform"));
    // One brand alone is still a plain comparison; the list form begins with the second, which
    // keeps the first and quotes both in the same way.
    QCOMPARE(filter->GetFilters(), QStringList({"fabrikat='Nordform'"}));
    filter->FabrikatSelected(QStringLiteral("O'Neil"));
    QCOMPARE(filter->GetFilters(), QStringList({"fabrikat in ('Nordform', 'O''Neil')"}));
}

void tst_SalesFilter::groupPickerHandsOnItsGroupAndThePeriod()
{
    auto *picker = Place(new TKarteiGruppenFr);
    picker->Init();
    QVERIFY(fworld->Idle());
    // Gathers each group handed on, so the two ways of confirming can be counted together.
    QList<TVelkoraGroup> chosen;
    picker->SetOnGruppeSelected([&](const TVelkoraGroup &g) { chosen << g; });
    // "Weiter" shows the options page; "Zeigen" there or on the tile bar hands on the group.
    QTest::mouseClick(picker->RCOther, Qt::LeftButton);
    QCOMPARE(picker->TabControl1->currentWidget(), picker->TabOther);
    QVERIFY(picker->OptionsFr()->isVisible());
    picker->OptionsFr()->TileClicked(QStringLiteral("Zeigen"));
    QTest::mouseClick(picker->RCOption, Qt::LeftButton);
    // One from the "Zeigen" tile on the options page and one from the click on RCOption.
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen[0].flevel, picker->CurrentGroup().flevel);

    // A period chosen on "Datum" becomes the card-index period and the tile's text.
    TKarteiGruppenOptionsFr *options = picker->OptionsFr();
    options->TileClicked(QStringLiteral("Datum"));
    QVERIFY(options->fDatumFr);
    // Calls the stored callback directly, as if the user had picked March 2025, without working
    // through the period selector itself.
    options->fDatumFr->OnPeriodSelected()(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QCOMPARE(KundSettingsDM->Period().Von, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    // The end is midnight at the start of 31 March and not the end of that day, so code that
    // compares times has to add the last day itself.
    QCOMPARE(KundSettingsDM->Period().Bis, QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    QCOMPARE(options->fTileLabels.value(QStringLiteral("Datum"))->text(),
             QStringLiteral("01.03.2025 - 31.03.2025"));
    // Choosing a period also leads back to the tiles, with no step of its own.
    QCOMPARE(options->pages->currentWidget(), options->pageTiles);
}

// The test class has Q_OBJECT and is defined in a source file, so the moc result is included after
// it.
VELKORA_TEST_MAIN(tst_SalesFilter)
#include "tst_SalesFilter.moc"
