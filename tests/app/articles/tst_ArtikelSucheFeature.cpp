// The article search's feature mode, additional fields and chrome offscreen against the
// reference server, logged in as anna (Jürgen where the server treats him apart): the requests
// the server logs, the grid's columns, the main-options items, the web shops, the layouts, the
// barcode and the speech phrase; and the additional-field chooser on its own.
#include "gui/blocks/BlocksWorld.h"

#include "../../services/TempAppFolder.h"
#include "ShellWorld.h"
#include "app/articles/ArticlesRegistration.h"
#include "app/articles/ArtikelSucheFr.h"
#include "app/articles/ArtikelSucheZusatzFelderFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/input/SmallFrames.h"
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "gui/blocks/search/FeatSuchItemFr.h"
#include "gui/blocks/search/FeatSuchListFr.h"
#include "gui/framework/MainOptionsFr.h"
#include "services/ConnectionManager.h"
#include "services/DSCall.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItem>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// The feature numbers of a logged FeatureSearch request's command list; empty for none.
QList<int> CommandFeatures(const QJsonObject &entry)
{
    // The first parameter is itself JSON text inside the logged JSON, so it is parsed a second
    // time. When it holds "null" there is no object to read, the lookups below all give empty
    // values and the loop runs zero times.
    const QJsonValue wrapper = entry[QStringLiteral("params")].toArray().at(0);
    const QJsonObject object = QJsonDocument::fromJson(wrapper.toString().toUtf8()).object();
    QList<int> out;
    for (const QJsonValue &c :
         object[QStringLiteral("fields")].toObject()[QStringLiteral("fCommands")].toArray())
        out << c.toObject()[QStringLiteral("fields")]
                        .toObject()[QStringLiteral("featureid")]
                        .toInt();
    return out;
}

// Compares the raw text instead of counting commands, since a search without filters carries the
// literal text "null". An entry without parameters reads as an empty string, which differs from
// "null" and so gives true; pass it an entry that was really logged.
bool HasCommands(const QJsonObject &entry)
{
    return entry[QStringLiteral("params")].toArray().at(0).toString() != QLatin1String("null");
}

// A missing or non-numeric parameter reads as 0, as QJsonValue::toInt does by default.
int Param(const QJsonObject &entry, int index)
{
    return entry[QStringLiteral("params")].toArray().at(index).toInt();
}

// The feature columns a logged search asked for, as "nr:name".
QStringList FeatureFields(const QJsonObject &entry, int index)
{
    // The index differs by method (SearchArtikel carries its additional fields at 3), so the
    // caller gives it. The parameter is JSON text again and needs its own parse.
    const QJsonObject addfields
            = QJsonDocument::fromJson(
                      entry[QStringLiteral("params")].toArray().at(index).toString().toUtf8())
                      .object();
    QStringList out;
    // Each feature field is an array with the number at position 1 and the field name at position
    // 2; number 17 with the name feature17 becomes "17:feature17". The order of the request is
    // kept, so tests can check it too.
    for (const QJsonValue &f :
         addfields[QStringLiteral("fields")].toObject()[QStringLiteral("featurefields")].toArray())
        out << QString::number(f.toArray().at(1).toInt()) + u':' + f.toArray().at(2).toString();
    return out;
}

// The screen with the number of columns its view mode shows (before columns without a field in
// the answer are left out).
class TestSuche : public TArtikelSucheFr
{
public:
    using TArtikelSucheFr::IsFeatureSuche;
    using TArtikelSucheFr::ShownColumnCount;
};

} // namespace

// One reference server serves all tests, while the app folder, settings store, form and connection
// are made anew for each. A test opens the screen, acts on it as a user would, waits with Idle()
// and then compares the server's log with what the screen shows. The log is cleared after the
// login in init(), so the counted requests are the test's own.
class tst_ArtikelSucheFeature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void chooserShowsGroupsOnceAndChecksStored();

    void firstSwitch_data();
    void firstSwitch();
    void removingAFilterSendsTheOthers();
    void resetSendsNoCommands();
    void pagesOfAHundred();
    void backLeavesTheMode();
    void featureModeLayout_data();
    void featureModeLayout();
    void secondTapDuringADelayedPageWins();

    void additionalFieldsWithoutResults();
    void additionalFieldsWithResultsSearchAgain();

    void showAuslistEndsAtTheServersAnswer_data();
    void showAuslistEndsAtTheServersAnswer();
    void webShops();
    void searchButtonPanelWidth_data();
    void searchButtonPanelWidth();
    void toolbarLayout_data();
    void toolbarLayout();
    void viewTabsAndSmartSearchInTheShell_data();
    void viewTabsAndSmartSearchInTheShell();
    void barcodeSearches();
    void speechPhraseGivesMakeAndName();

private:
    // Gives a screen whose criteria have arrived from the server, or null after 20 seconds without
    // them, so each caller checks the pointer first. Other calls may still be running when it
    // returns.
    TArtikelSucheFr *Open(int width = 1024, int height = 768);
    void LogOn(const QString &user, const QString &password);
    // Waits until as many calls have ended as have started. It is true at once when no call has
    // started yet, so a test whose call may start late first waits for the effect, such as rows in
    // the table, and only then for this. It needs fworld, whose timer handler it runs by hand on
    // every poll.
    bool Idle()
    {
        return QTest::qWaitFor(
                [this] {
                    fworld->threadDM.timerXCallTimer();
                    return fstarted == fended;
                },
                20000);
    }
    // Gives an empty object when no feature search was logged, so that reading a parameter from it
    // does not fail on an empty array.
    QJsonObject LastFeatureRequest() const
    {
        const QJsonArray log = fserver->LogOf(QStringLiteral("FeatureSearch"));
        return log.isEmpty() ? QJsonObject() : log.last().toObject();
    }
    // Switches the mode on with the saved group Waschmaschinen and waits for its first page.
    bool FeatureModeOnWaschmaschinen(TArtikelSucheFr *screen);

    // The server lives for the whole run; the four objects after it are made by init() and
    // released by cleanup() around each test and each data row.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TArtikelSettingsDM> fstore;
    std::unique_ptr<BlocksWorld> fworld;
    std::unique_ptr<DSCall> fcaller;
    // Counted up by the connection's callbacks and read by Idle(). They are atomic so that the
    // counts hold even when a callback runs on another thread than the test.
    std::atomic_int fstarted{0};
    std::atomic_int fended{0};
};

void tst_ArtikelSucheFeature::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    SetDebugComputerName(QStringLiteral("KASSE-01"));
    // The program's makers, so that the screen has its options drawer and button.
    RegisterArticlesScreens();
}

void tst_ArtikelSucheFeature::init()
{
    // The server is shared, so a fault added by an earlier test that was not used up could
    // otherwise hit this test's login or first calls.
    fserver->ClearFaults();
    fhome = std::make_unique<TempAppFolder>();
    fstore = std::make_unique<TArtikelSettingsDM>();
    fworld = std::make_unique<BlocksWorld>(1024, 768);
    LogOn(QStringLiteral("anna"), QStringLiteral("anna123"));
    // Must follow the login, so that tests expecting exactly one request of a kind count only what
    // they caused themselves.
    fserver->ClearLog();
}

// Replaces the current connection, so a test can change the user after init() has already logged
// on the default one. Works for the first login too, when there is no connection to wait for.
void tst_ArtikelSucheFeature::LogOn(const QString &user, const QString &password)
{
    // The services hold a plain pointer to the connection. Running calls have to end and the
    // pointer has to be cleared before the assignment below destroys the old object, or the
    // services would point at freed memory.
    if (fcaller) {
        QVERIFY(Idle());
        TServicesFr::initservices(nullptr);
    }
    fcaller = std::make_unique<DSCall>(fserver->Address(), TRefServer::kWebUser,
                                       TRefServer::kWebPassword, user, password, QString(), false);
    // The old connection is gone by now and the new one has no callbacks yet, so both counters
    // restart equal. Were they reset after a call had begun, they would not meet again and Idle()
    // would run into its timeout.
    fstarted = fended = 0;
    // Both callbacks are set before the services receive the connection, so no call made through
    // them escapes the count.
    fcaller->SetOnCallInc([this](const TMCInfo &) { ++fstarted; });
    fcaller->SetOnCallDec([this](const TMCInfo &) { ++fended; });
    TServicesFr::initservices(fcaller.get());
}

void tst_ArtikelSucheFeature::cleanup()
{
    // A test may have released the world itself, as the one that runs in the shell does. Idle()
    // reads fworld, so it must not be called then.
    if (fworld)
        QVERIFY(Idle());
    // The services let go of the connection first; the objects then go in the reverse of the order
    // in which init() made them, so nothing outlives what was there before it.
    TServicesFr::initservices(nullptr);
    fcaller.reset();
    fworld.reset();
    fstore.reset();
    fhome.reset();
}

TArtikelSucheFr *tst_ArtikelSucheFeature::Open(int width, int height)
{
    // The form gets its size before the screen is placed, so the screen is laid out for the tablet
    // or phone width from the start.
    fworld->mainForm.resize(width, height);
    // The object is always a TestSuche though the base type is returned. The test that needs the
    // column count relies on this when it casts the pointer back.
    auto *screen = new TestSuche;
    fworld->Place(screen);
    screen->Init(QString());
    if (!QTest::qWaitFor([&] { return screen->cmbKriterium->count() > 0; }, 20000))
        return nullptr;
    return screen;
}

bool tst_ArtikelSucheFeature::FeatureModeOnWaschmaschinen(TArtikelSucheFr *screen)
{
    // The saved group decides what the mode asks for first: level 4, id 1. Both values have to be
    // in the store before the button is clicked.
    fstore->BaumSaved = true;
    fstore->BaumGroup = TVelkoraGroup::Create(4, 1, QStringLiteral("Waschmaschinen"));
    screen->btnFeatSucheClick();
    // The group has 30 articles, fewer than a page of 100, so the full result is there after one
    // request. The rows are awaited before Idle(), which alone could be true before the search has
    // begun.
    return QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() == 30; }, 20000)
           && Idle();
}

void tst_ArtikelSucheFeature::chooserShowsGroupsOnceAndChecksStored()
{
    // Stored before the chooser is initialised, so that it can check these two entries when it
    // builds its tree.
    fstore->SetZusatzFelder({12, 20}, {QStringLiteral("Garantie (Jahre)"),
                                       QStringLiteral("Energieeffizienzklasse")});
    auto *chooser = new TArtikelSucheZusatzFelderFr;
    fworld->Place(chooser);
    std::vector<int> nrs;
    QStringList names;
    // The lists handed over are copied into locals captured by reference. That is enough because
    // the click on OK delivers them before it returns, so they can be compared right after it.
    chooser->SetOnSelected([&](const std::vector<int> &n, const QStringList &m) {
        nrs = n;
        names = m;
    });
    chooser->Init();
    QVERIFY(Idle());
    QStandardItem *root = chooser->CheckTreeSelFr1->Root();
    QVERIFY(root);
    QCOMPARE(root->text(), QStringLiteral("Eigenschaften"));
    // "Allgemein" stands once, with all its categories below it.
    QStringList groups;
    QStandardItem *allgemein = nullptr;
    // Collects every group name, not just the wanted one, so that the count below shows a group
    // that stands in the tree twice.
    for (int r = 0; r < root->rowCount(); ++r) {
        groups << root->child(r)->text();
        if (root->child(r)->text() == QLatin1String("Allgemein"))
            allgemein = root->child(r);
    }
    QCOMPARE(groups.count(QStringLiteral("Allgemein")), 1);
    QVERIFY(allgemein && allgemein->rowCount() >= 3);
    // The stored fields are checked; OK hands them over in tree order with their names.
    GrabIfAsked(&fworld->mainForm, QStringLiteral("zusatzfelder-chooser"));
    chooser->btnOK->click();
    QCOMPARE(nrs, std::vector<int>({12, 20}));
    QCOMPARE(names, QStringList({"Garantie (Jahre)", "Energieeffizienzklasse"}));
}

void tst_ArtikelSucheFeature::firstSwitch_data()
{
    QTest::addColumn<bool>("savedGroup");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("id");
    // Level and id are what the request has to carry as parameters 1 and 2; without a saved group
    // they are 0 and -1.
    QTest::newRow("without a saved group: all groups") << false << 0 << -1;
    QTest::newRow("with a saved group: that group") << true << 4 << 1;
}

void tst_ArtikelSucheFeature::firstSwitch()
{
    QFETCH(bool, savedGroup);
    QFETCH(int, level);
    QFETCH(int, id);
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    // The group is set in both rows and only the flag differs, so the first row shows that a group
    // in the store is not used while the flag is false.
    fstore->BaumSaved = savedGroup;
    fstore->BaumGroup = TVelkoraGroup::Create(4, 1, QStringLiteral("Waschmaschinen"));
    screen->btnFeatSucheClick();
    // The rows are awaited first, because Idle() is also true before the search has started. Once
    // both hold, exactly one request may be in the log: switching the mode on must not search
    // twice.
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() > 0; }, 20000));
    QVERIFY(Idle());
    const QJsonArray log = fserver->LogOf(QStringLiteral("FeatureSearch"));
    QCOMPARE(log.size(), 1);
    const QJsonObject request = log.first().toObject();
    QCOMPARE(Param(request, 1), level);
    QCOMPARE(Param(request, 2), id);
    QCOMPARE(Param(request, 7), 100); // page length
    QCOMPARE(Param(request, 8), 1);
    QVERIFY(!HasCommands(request));
    // The mode's parts show, the text search is off.
    QVERIFY(screen->RFeatures->isVisible());
    QVERIFY(screen->RDownMenu->isVisible());
    QVERIFY(!screen->editSearch->isEnabled());
    QVERIFY(!screen->btnSuche->isEnabled());
    // The button's picture tells whether the mode is on: 53 here, and 45 again once the mode is
    // left.
    QCOMPARE(screen->btnFeatSuche->property("imageIndex").toInt(), 53);
    if (savedGroup) {
        QCOMPARE(screen->Gruppen()->CurrentLevel(), 4);
        QCOMPARE(screen->RFeatSuTop->height(), 80); // Waschmaschinen have top features
        QVERIFY(screen->FFeatList->findChildren<TFeatSuchItemFr *>().size() >= 6);
    }
}

void tst_ArtikelSucheFeature::removingAFilterSendsTheOthers()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    QVERIFY(FeatureModeOnWaschmaschinen(screen));
    // Each tap is followed by a wait, so that the last logged request belongs to it. The second
    // request carries both features in the order tapped, 20 and then 31, since filters add up.
    screen->FeatNotify(20, 1, -1, -1, false); // energy class A
    QVERIFY(Idle());
    QCOMPARE(CommandFeatures(LastFeatureRequest()), QList<int>({20}));
    screen->FeatNotify(31, 2, -1, -1, false); // WLAN yes
    QVERIFY(Idle());
    QCOMPARE(CommandFeatures(LastFeatureRequest()), QList<int>({20, 31}));
    // The active filters read feature-option; removing the first sends only the second.
    QStringList texts;
    QListWidgetItem *energie = nullptr;
    for (int i = 0; i < screen->lbActiveFilters->count(); ++i) {
        QListWidgetItem *it = screen->lbActiveFilters->item(i);
        texts << it->text();
        // The entry is found by the feature number it carries rather than by its text. If no entry
        // carries 20 the pointer stays null, but the comparison of the texts then ends the test
        // before the pointer is used.
        if (it->data(TFeatSuchItemFr::kTagFloatRole).toInt() == 20)
            energie = it;
    }
    QCOMPARE(texts, QStringList({"Energieeffizienzklasse-A", "WLAN-Ja"}));
    screen->lbActiveFiltersItemClick(energie);
    QVERIFY(Idle());
    QCOMPARE(CommandFeatures(LastFeatureRequest()), QList<int>({31}));
}

void tst_ArtikelSucheFeature::resetSendsNoCommands()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    QVERIFY(FeatureModeOnWaschmaschinen(screen));
    screen->FeatNotify(20, 1, -1, -1, false);
    QVERIFY(Idle());
    // Checked before the reset: had the filter never been sent, its absence afterwards would prove
    // nothing.
    QVERIFY(HasCommands(LastFeatureRequest()));
    screen->btnReset->click();
    QVERIFY(Idle());
    QVERIFY(!HasCommands(LastFeatureRequest()));
    QCOMPARE(screen->lbActiveFilters->count(), 0);
    QVERIFY(screen->GetSelectedFeatures().empty());
    // The filter is gone but the group is kept, so the unfiltered page with all 30 articles is
    // back.
    QCOMPARE(screen->VirtualTable1.RecordCount(), 30);
}

void tst_ArtikelSucheFeature::pagesOfAHundred()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    screen->btnFeatSucheClick(); // all groups: several hundred articles
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() == 100; }, 20000));
    QVERIFY(Idle());
    // Only one request so far: the second page is not fetched until the grid is scrolled to its
    // end.
    QCOMPARE(fserver->LogOf(QStringLiteral("FeatureSearch")).size(), 1);
    // Scrolls to the last loaded row and has the grid painted. The next page is added to the
    // first, 100 + 100 = 200 rows, and parameter 8 of the request, which was 1 for the first page,
    // is now 2.
    screen->gridData->scrollToBottom();
    PaintNow(screen->gridData);
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() == 200; }, 20000));
    QVERIFY(Idle());
    QCOMPARE(Param(LastFeatureRequest(), 8), 2);
}

void tst_ArtikelSucheFeature::backLeavesTheMode()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    QVERIFY(FeatureModeOnWaschmaschinen(screen));
    // Both flags start with the opposite of the expected value, so the checks show that the screen
    // set them: back is used up by leaving the mode and the screen stays open.
    bool cancel = false;
    bool close = true;
    screen->BackButtonClicked(cancel, close);
    QVERIFY(cancel);
    QVERIFY(!close);
    QCOMPARE(screen->VirtualTable1.RecordCount(), 0);
    QVERIFY(!screen->RFeatures->isVisible());
    QVERIFY(screen->editSearch->isEnabled());
    QCOMPARE(screen->btnFeatSuche->property("imageIndex").toInt(), 45);
    // The choices stay for the next time the mode is switched on.
    QCOMPARE(fworld->mainForm.closeFrees, 0);
}

void tst_ArtikelSucheFeature::featureModeLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("tablet") << 1024 << 768;
    QTest::newRow("phone") << 400 << 720;
}

void tst_ArtikelSucheFeature::featureModeLayout()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TArtikelSucheFr *screen = Open(width, height);
    QVERIFY(screen);
    QVERIFY(FeatureModeOnWaschmaschinen(screen));
    screen->FeatNotify(20, 1, -1, -1, false);
    QVERIFY(Idle());
    // The feature list keeps its width beside the result, the bars span the screen.
    QCOMPARE(screen->RFeatures->width(), 200);
    // The grid has to fill what the 200 pixel feature list leaves, with 4 pixels of tolerance: at
    // least 820 on the tablet and 196 on the phone.
    QVERIFY(screen->gridData->width() >= width - 200 - 4);
    QCOMPARE(screen->RDownMenu->width(), screen->width());
    QCOMPARE(screen->lbActiveFilters->count(), 1);
    GrabIfAsked(&fworld->mainForm, QStringLiteral("feature-mode-%1").arg(width));
    // Opening a feature section shows its options.
    TAccordionItemFr *section = nullptr;
    // Takes the first section that is visible, as the list also may hold hidden ones. The caption
    // is checked afterwards, so a change in the order of the sections shows up here.
    for (TAccordionItemFr *candidate : screen->FFeatList->findChildren<TAccordionItemFr *>())
        if (!section && candidate->isVisible())
            section = candidate;
    QVERIFY(section);
    QCOMPARE(section->Caption(), QStringLiteral("Energieeffizienzklasse"));
    section->SetIsOpen(true);
    QCoreApplication::processEvents(); // the sections' layout settles
    // More than 96 pixels beyond the header, so a section that opens without its options does not
    // pass.
    QVERIFY(section->height() > TAccordionItemFr::kHeaderHeight + 2 * 48);
    GrabIfAsked(&fworld->mainForm, QStringLiteral("feature-mode-open-%1").arg(width));
}

void tst_ArtikelSucheFeature::secondTapDuringADelayedPageWins()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    QVERIFY(FeatureModeOnWaschmaschinen(screen));
    // The first tap's page is slow; "Filter löschen" is tapped while it loads.
    fserver->AddFault(QJsonObject{{"method", "FeatureSearch"}, {"delayMs", 1500}, {"times", 1}});
    screen->FeatNotify(20, 1, -1, -1, false);
    // Makes sure the first tap's call is really on its way before the reset is clicked; otherwise
    // the two requests would not overlap and the test would not cover the late answer.
    QVERIFY(QTest::qWaitFor([&] { return fstarted > fended; }, 5000));
    screen->btnReset->click();
    QVERIFY(Idle());
    // Three requests in all: the group's first page, the filter tap and the reset.
    QVERIFY(QTest::qWaitFor([&] { return fserver->LogOf("FeatureSearch").size() == 3; }, 5000));
    // The late answer of the first tap (class A only) does not replace the newest one.
    QCOMPARE(screen->VirtualTable1.RecordCount(), 30);
    QCOMPARE(screen->lbActiveFilters->count(), 0);
    // The overtaken call must leave neither a grid that still counts as working nor a message to
    // the user.
    QVERIFY(!screen->gridData->GetIsWorking());
    QVERIFY(fworld->Shown().isEmpty());
}

void tst_ArtikelSucheFeature::additionalFieldsWithoutResults()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    // The numbers are given out of ascending order on purpose of the check: 17 before 4 has to
    // come back the same way from the store, in the request and in the columns.
    screen->ZusatzFelderSelected({17, 4}, {QStringLiteral("Siebzehn"), QStringLiteral("Vier")});
    QCOMPARE(fworld->mainForm.closeFrees, 1); // the chooser
    QCOMPARE(fstore->ZusatzFelder().size(), size_t(2));
    QCOMPARE(fstore->ZusatzFelder()[0].Nr, 17);
    QVERIFY(Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("SearchArtikel")).isEmpty()); // only the columns
    screen->editSearch->setText(QStringLiteral("Kabel"));
    screen->btnSucheClick();
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() > 0; }, 20000));
    QVERIFY(Idle());
    const QJsonObject request = fserver->LogOf(QStringLiteral("SearchArtikel")).last().toObject();
    // The field name is made from the number, 17 giving feature17; the names passed in above are
    // used for the column headings instead.
    QCOMPARE(FeatureFields(request, 3), QStringList({"17:feature17", "4:feature4"}));
    // Right after the article number (design position 10), before the extra column "BVBR";
    // columns the answer has no field for stay out.
    QStringList ids;
    for (int i = 0; i < screen->gridData->ColumnCount(); ++i)
        ids << screen->gridData->Column(i).ID;
    const int artnr = int(ids.indexOf(QStringLiteral("artnr")));
    QCOMPARE(ids.mid(artnr, 4), QStringList({"artnr", "feature17", "feature4", "bvbr"}));
    // Two places after the article number stands feature4, so its heading has to be the second
    // name passed in. Names and numbers are matched by position.
    QCOMPARE(screen->gridData->Column(artnr + 2).Name, QStringLiteral("Vier"));
}

void tst_ArtikelSucheFeature::additionalFieldsWithResultsSearchAgain()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    screen->editSearch->setText(QStringLiteral("Waschmaschine"));
    screen->btnSucheClick();
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() > 0; }, 20000));
    QVERIFY(Idle());
    // Counted before the fields change, so that the comparison below shows exactly one new search,
    // started by the change itself without a click on the search button.
    const int searches = fserver->LogOf(QStringLiteral("SearchArtikel")).size();
    screen->ZusatzFelderSelected({20, 31, 12},
                                 {QStringLiteral("Energieeffizienzklasse"), QStringLiteral("WLAN"),
                                  QStringLiteral("Garantie (Jahre)")});
    QVERIFY(QTest::qWaitFor([&] { return screen->VirtualTable1.RecordCount() > 0; }, 20000));
    QVERIFY(Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchArtikel")).size(), searches + 1);
    // The rows carry the new fields; the full view shows 21 columns, the standard view 13.
    screen->VirtualTable1.First();
    QVERIFY(!screen->VirtualTable1.FieldByName(QStringLiteral("feature20")).AsString().isEmpty());
    auto *test = static_cast<TestSuche *>(screen);
    screen->ChangeGridView(screen->GridShownModeItem(), true);
    QCOMPARE(test->ShownColumnCount(), 21);
    screen->ChangeGridView(screen->GridShownModeItem(), false);
    QCOMPARE(test->ShownColumnCount(), 13);
    // The chosen fields have a column in the standard view as well, not just in the full one.
    QVERIFY(screen->gridData->RealColumnByID(QStringLiteral("feature12")) >= 0);
}

void tst_ArtikelSucheFeature::showAuslistEndsAtTheServersAnswer_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("expected");
    QTest::newRow("anna: as asked") << "anna"
                                    << "anna123" << false << true;
    QTest::newRow("Jürgen: the server keeps it off") << "Jürgen/Lager"
                                                     << "p/ss wört" << false << false;
    // In this row the save is answered with status 500. There is then no value from the server to
    // take over, so the property stays at what the click made it, true.
    QTest::newRow("failed call keeps the value clicked") << "anna"
                                                         << "anna123" << true << true;
}

void tst_ArtikelSucheFeature::showAuslistEndsAtTheServersAnswer()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, fails);
    QFETCH(bool, expected);
    // Logs on again with the row's user, replacing the connection made in init(), before the
    // screen is opened.
    LogOn(user, password);
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    // Starts at false, so the click asks for true. The first row ends at true, the second at false
    // because the server's answer overrides the click, and the failed call keeps true.
    fworld->mainForm.properties.insert(QStringLiteral("showauslist"), false);
    if (fails)
        fserver->AddFault(QJsonObject{{"method", "SaveUserSettings"}, {"status", 500}});
    screen->ChangeGlobalPropertyClick(screen->ShowAuslistItem());
    QVERIFY(Idle());
    QCOMPARE(fworld->mainForm.properties.value(QStringLiteral("showauslist")).toBool(), expected);
    QCOMPARE(screen->ShowAuslistItem()->data(TMainOptionsFr::kItemTagStringRole).toString(),
             QStringLiteral("showauslist"));
    QCOMPARE(fserver->LogOf(QStringLiteral("SaveUserSettings")).size(), 1);
    // The user sees a message exactly when the call failed. A value kept back by the server is not
    // reported as an error.
    QCOMPARE(fworld->Shown().isEmpty(), !fails);
}

void tst_ArtikelSucheFeature::webShops()
{
    // The chosen shop is also written to the settings of the last used connection, so a named
    // connection has to exist and be marked as the last one before the screen is opened.
    TConnectionManager::SetConnection(QStringLiteral("Laden"),
                                      {fserver->Address(), TRefServer::kWebUser, QString(),
                                       QStringLiteral("anna"), QString(), QString()});
    TConnectionManager::SetLastConnection(QStringLiteral("Laden"));
    // The stored shop number has to be set before the shops are loaded, as loading marks the shop
    // with this number and takes its address into the store.
    fworld->mainForm.properties.insert(QStringLiteral("webshop"), 2);
    // Opened as a picker (not as a root screen) the search asks for no shops.
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    QVERIFY(Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("Webshop")).isEmpty());
    // The main menu's search loads them and marks the stored one.
    screen->LoadWebshops();
    QVERIFY(Idle());
    QCOMPARE(screen->FWebshopFr->ItemsCount(), 2);
    QCOMPARE(screen->WebshopItem()->text(), QStringLiteral("Webshop Velkora auf Marktplatz"));
    QCOMPARE(fstore->WebshopURL(), fserver->Address(QStringLiteral("/marktplatz/velkora/")));
    // Chosen from the side options, the shops' popover closes the menu it was chosen from.
    fworld->mainForm.ShowMenu();
    screen->ShowMVWebshop();
    QVERIFY(screen->FMVWebshop->isVisible());
    QVERIFY(!fworld->mainForm.menuShown);
    // Choosing the first: property, connection setting, address and item follow.
    GrabIfAsked(&fworld->mainForm, QStringLiteral("webshop-popover"));
    // The argument is the shop's number, the same value that ends up in the property: 1 replaces
    // the 2 set at the start.
    screen->WebshopClicked(1);
    QVERIFY(!screen->FMVWebshop->isVisible());
    QCOMPARE(fworld->mainForm.properties.value(QStringLiteral("webshop")).toInt(), 1);
    QCOMPARE(TConnectionManager::GetConnectionSetting(QStringLiteral("Laden"),
                                                      QStringLiteral("webshop")),
             QStringLiteral("1"));
    QCOMPARE(fstore->WebshopURL(), fserver->Address(QStringLiteral("/webshop/1/artikel/")));
    QCOMPARE(screen->WebshopItem()->text(), QStringLiteral("Webshop Velkora Online-Shop"));
}

void tst_ArtikelSucheFeature::searchButtonPanelWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("fullWidth");
    QTest::newRow("tablet 1024") << 1024 << 768 << false;
    QTest::newRow("phone 400") << 400 << 720 << true;
}

void tst_ArtikelSucheFeature::searchButtonPanelWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, fullWidth);
    TArtikelSucheFr *screen = Open(width, height);
    QVERIFY(screen);
    QVERIFY(screen->rctSearchButtons->isVisible());
    // On the tablet the panel has a fixed width of 200; on the phone it covers the whole screen.
    QCOMPARE(screen->rctSearchButtons->width(), fullWidth ? screen->width() : 200);
    GrabIfAsked(&fworld->mainForm, QStringLiteral("search-buttons-%1").arg(width));
    QStringList entries;
    for (int i = 0; i < screen->lvSearchButtons->count(); ++i)
        entries << screen->lvSearchButtons->item(i)->text();
    QCOMPARE(entries, QStringList({"Smart Search", "Artikel scannen", "Eigenschaftssuche",
                                   "Multiselect", "Sortieren+Filtern"}));
    // A search hides the panel; the menu button shows it again.
    screen->btnSucheClick();
    QVERIFY(!screen->rctSearchButtons->isVisible());
    screen->BMenu->click();
    QVERIFY(screen->rctSearchButtons->isVisible());
}

void tst_ArtikelSucheFeature::toolbarLayout_data()
{
    QTest::addColumn<int>("openedAt");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("oneRow");
    QTest::newRow("tablet 1024") << 1024 << 1024 << 768 << true;
    QTest::newRow("tablet 768") << 768 << 768 << 1024 << true;
    QTest::newRow("phone 400") << 400 << 400 << 720 << false;
    // The shell may open a screen before it has its final size, and a tablet turns.
    QTest::newRow("opened wide, then 400") << 1024 << 400 << 720 << false;
    QTest::newRow("opened narrow, then 1024") << 400 << 1024 << 768 << true;
}

void tst_ArtikelSucheFeature::toolbarLayout()
{
    QFETCH(int, openedAt);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, oneRow);
    TArtikelSucheFr *screen = Open(openedAt, height);
    QVERIFY(screen);
    fworld->mainForm.resize(width, height);
    // The screen is sized by hand to what the form leaves below its top bar, and the pending
    // layout events are then processed, so that the widths read below are the final ones.
    screen->resize(width, height - TestMainForm::kTopBarHeight);
    QCoreApplication::processEvents();
    // The height of the search edit is the unit for one row: the top panel is one unit high when
    // the toolbar stands beside the search and two when it stands below.
    const int touch = screen->editSearch->minimumHeight();
    QCOMPARE(screen->pnlTop->height(), oneRow ? touch : 2 * touch);
    // The toolbar in sevenths: half the form beside the search row, the whole width below it.
    const int toolbar = oneRow ? width / 2 : width;
    if (oneRow)
        QCOMPARE(screen->pnlRight->width(), toolbar);
    const auto *options = screen->findChild<QToolButton *>(QStringLiteral("btnOptions"));
    QVERIFY(options);
    // The division drops the remainder: at 1024 the toolbar is 512 and a button 73, at 768 it is
    // 384 and 54, at 400 the full 400 and 57.
    QCOMPARE(options->width(), toolbar / 7);
    QCOMPARE(screen->btnSpeech->minimumWidth(), toolbar / 7);
    QCOMPARE(screen->btnSpeech->maximumWidth(), toolbar / 7);
    // Every button is on the screen, and the search edit keeps room for a search text.
    const QStringList buttons{"btnOptions", "BMenu",        "btnArtBaum",
                              "btnBarcode", "btnFeatSuche", "btnMultiSel"};
    // Starts at -1 so that a first button at the very left edge passes. Each further button has to
    // begin to the right of the one before, so the names above also fix the order on the screen.
    int left = -1;
    for (const QString &name : buttons) {
        const auto *button = screen->findChild<QToolButton *>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        const QRect onScreen(button->mapTo(screen, QPoint(0, 0)), button->size());
        QVERIFY2(onScreen.left() > left && onScreen.right() < width, qPrintable(name));
        left = onScreen.left();
    }
    QVERIFY(screen->editSearch->width() >= 140);
    GrabIfAsked(&fworld->mainForm,
                QStringLiteral("search-row-%1-from-%2").arg(width).arg(openedAt));
}

void tst_ArtikelSucheFeature::viewTabsAndSmartSearchInTheShell_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("anna") << "anna"
                          << "anna123" << QStringList{"Tabelle", "Übersicht", "Galerie", "Liste"};
    QTest::newRow("Jürgen: no gallery")
            << "Jürgen/Lager"
            << "p/ss wört" << QStringList{"Tabelle", "Übersicht", "Liste"};
}

void tst_ArtikelSucheFeature::viewTabsAndSmartSearchInTheShell()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, tabs);
    // The shell after a real login: the view rights are the ones the session got from the
    // server; the form is only given the screens this test opens.
    TServicesFr::initservices(nullptr);
    // The shell brings its own login and form, so the connection and world from init() are
    // released first, after the services have let go of the connection. From here on the test
    // waits with shell.Idle(), as Idle() needs the released world, and cleanup() skips its wait.
    fcaller.reset();
    fworld.reset();
    ShellWorld shell(*fserver, user, password);
    shell.rights.LoadAccessRights(
            {QStringLiteral("TArtikelSucheFr"), QStringLiteral("TArtikelBaumNewFr")});
    shell.form->resize(1024, 768);
    // What the session sets at login and the grid reads.
    shell.form->SetGlobalProperty(QStringLiteral("gridstandardview"), true);
    shell.form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
    auto *search = new TestSuche;
    shell.form->ShowFrame(search);
    search->Init(QString());
    QVERIFY(shell.Idle());
    QStringList shown;
    // A view without rights stays in the tab widget as a hidden tab, so the visible tabs are
    // collected instead of comparing the count.
    for (int i = 0; i < search->TabControl1->count(); ++i)
        if (search->TabControl1->isTabVisible(i))
            shown << search->TabControl1->tabText(i);
    QCOMPARE(shown, tabs);

    // "Smart Search" opens the group browser; its "Feature" tile turns the search into the
    // feature mode on the browser's group.
    fserver->ClearLog();
    search->lvSearchButtonsItemClick(QStringLiteral("Smart Search"));
    QVERIFY(shell.Idle());
    auto *browser = qobject_cast<TArtikelBaumNewFr *>(shell.form->CurrentFrame());
    QVERIFY(browser);
    browser->TabControl1->setCurrentWidget(browser->TabOption);
    QPushButton *featureTile = nullptr;
    // The tile has no name of its own to look for, so it is found through its title label, whose
    // parent is the button. The cast gives null if the parent is something else, which the check
    // below catches.
    for (QLabel *title : browser->findChildren<QLabel *>(QStringLiteral("title")))
        if (title->text() == QLatin1String("Feature"))
            featureTile = qobject_cast<QPushButton *>(title->parentWidget());
    QVERIFY(featureTile);
    // The group the browser stands on, as it keeps it in the settings store.
    fstore->BaumGroup = TVelkoraGroup::Create(4, 1, QStringLiteral("Waschmaschinen"));
    // The group was put into the store after the browser opened and before this click. Its level 4
    // and id 1 have to turn up in the request as parameters 1 and 2.
    featureTile->click();
    shell.Release();
    QVERIFY(shell.Idle());
    QVERIFY(search->IsFeatureSuche());
    QCOMPARE(shell.form->CurrentFrame(), static_cast<TServicesFr *>(search));
    // The shell has its own call timer, so this wait runs that one by hand on every poll while the
    // rows are on their way.
    QVERIFY(QTest::qWaitFor(
            [&] {
                shell.threadDM.timerXCallTimer();
                return search->VirtualTable1.RecordCount() > 0;
            },
            10000));
    QVERIFY(shell.Idle());
    const QJsonArray log = fserver->LogOf(QStringLiteral("FeatureSearch"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(Param(log.first().toObject(), 1), 4);
    QCOMPARE(Param(log.first().toObject(), 2), 1);
    shell.Release();
}

void tst_ArtikelSucheFeature::barcodeSearches()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    // A scanned code starts the search by itself: no click on the search button is made, exactly
    // one request goes out, and the code is its parameter 1 unchanged.
    screen->BarcodeFound(QStringLiteral("4006381333931"));
    QVERIFY(Idle());
    const QJsonArray log = fserver->LogOf(QStringLiteral("SearchArtikel"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(TRefServer::Params(log.first()).at(1).toString(), QStringLiteral("4006381333931"));
}

void tst_ArtikelSucheFeature::speechPhraseGivesMakeAndName()
{
    TArtikelSucheFr *screen = Open();
    QVERIFY(screen);
    // Only the first blank becomes a comma, which splits off the make; the second one stays, as it
    // belongs to the name.
    QListWidgetItem phrase(QStringLiteral("Sony Bravia 55"));
    screen->ListView1ItemClick(&phrase);
    QCOMPARE(screen->editSearch->text(), QStringLiteral("Sony,Bravia 55"));
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output for it has to be included after
// the class; without it the test slots have no meta-object code and the program does not link.
VELKORA_TEST_MAIN(tst_ArtikelSucheFeature)
#include "tst_ArtikelSucheFeature.moc"
