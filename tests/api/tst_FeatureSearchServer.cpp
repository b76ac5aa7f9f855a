/*
 * Runs the feature search and a few neighbouring calls against a reference server that starts once
 * for the class, through a client module that is logged on anew before each test run. Search sends
 * one page request and hands back the rows, the feature lists and the flag for further pages
 * together, so a test can hold the three against each other. Commands travel by numeric ids, while
 * the test data speaks in captions; a test therefore searches unfiltered first, looks the ids up
 * in that answer and sends them with a second search. The later tests use the same logged-on
 * modules for settings, rights and catalogue calls.
 */
#include "ServerCalls.h"
#include "api/CommonMethodsDMClient.h"
#include "api/SearchArtikelMethodsDMClient.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/FeatureSearchShared.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/TestMain.h"

#include <QtTest>

// The feature search of the reference server through the real proxies: the features of a goods
// group with their options, counts, check marks and slider ranges; commands narrowing the
// articles; the "feature<nr>" result columns; and the settings and rights around the article
// search (property hierarchy, web shops, saved user settings, view rights).
class tst_FeatureSearchServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void goodsGroupOffersItsFeatures();
    void commandsNarrowArticlesAndMarkOptions_data();
    void commandsNarrowArticlesAndMarkOptions();
    void allGroupsPageByPage();
    void refusedNodes_data();
    void refusedNodes();
    void hierarchyNamesTheFeatures();
    void webShopsAreServedHere();
    void savedUserSettings_data();
    void savedUserSettings();
    void viewRights_data();
    void viewRights();

private:
    // Owns both results of one search. FeatureById and OptionByCaption return pointers into
    // features, so an Answer has to stay alive for as long as a test uses what it found there.
    struct Answer
    {
        std::unique_ptr<MemTable> rows;
        std::unique_ptr<TFeatureSearchResult> features;
        bool more = false;
    };
    // One feature-search page of the node with the commands, asking for the property columns.
    Answer Search(int level, int id, const TFeatureSearchCommandWrapper *commands,
                  const std::vector<int> &columns = {}, int page = 1);

    // Declared before fmodule on purpose: members are destroyed in reverse order, so the client
    // module goes first and the server it talks to is still there.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// The ids below are keys of the server's sample data. Level 4 is the last one accepted, since
// refusedNodes_data expects level 5 to be turned down. A feature number also appears in its result
// column, so 20 is read back as "feature20".
constexpr int kGoodsGroupLevel = 4;
constexpr int kWaschmaschinen = 1;
constexpr int kEnergieklasse = 20;
constexpr int kWlan = 31;
constexpr int kGewicht = 42;

// Gives a borrowed pointer into the list, or null when no entry has the id. The search is linear
// and stops at the first match.
const TFeature *FeatureById(const TFeatWrapList &list, int id)
{
    for (const auto &f : list.Values)
        if (f->id == id)
            return f.get();
    return nullptr;
}

// Compares the caption exactly, including upper and lower case, and gives null when nothing
// matches. This is how a readable caption becomes the option id that a command needs.
const TOption *OptionByCaption(const TFeature &f, const QString &caption)
{
    for (const auto &o : f.options->Items)
        if (o->caption == caption)
            return o.get();
    return nullptr;
}

// Keeps the order of the list, so comparing the result also checks the order in which the server
// offers its features.
QList<int> Ids(const TFeatWrapList &list)
{
    QList<int> out;
    for (const auto &f : list.Values)
        out << f->id;
    return out;
}

// Builds a wrapper that owns its commands, with option pairs first and slider triples after them.
// For example, {{20, 1}} gives one command choosing option 1 of feature 20, and {} with {{42, 10,
// 40}} gives one slider command for feature 42 from 10 to 40. With a single entry the command is
// at fCommands[0], which commandsNarrowArticlesAndMarkOptions relies on.
std::unique_ptr<TFeatureSearchCommandWrapper>
Commands(std::initializer_list<std::pair<int, int>> options,
         std::initializer_list<std::tuple<int, int, int>> sliders = {})
{
    auto w = std::make_unique<TFeatureSearchCommandWrapper>();
    for (auto [feature, option] : options) {
        auto c = std::make_unique<TFeatureSearchCommand>();
        c->featureid = feature;
        c->optionid = option;
        w->fCommands.push_back(std::move(c));
    }
    for (auto [feature, min, max] : sliders) {
        auto c = std::make_unique<TFeatureSearchSliderCommand>();
        c->featureid = feature;
        c->minposition = min;
        c->maxposition = max;
        w->fCommands.push_back(std::move(c));
    }
    return w;
}

} // namespace

void tst_FeatureSearchServer::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

// QtTest calls this before each test function and again before each data row. Replacing the module
// there means that a session lost in one row cannot reach the next.
void tst_FeatureSearchServer::init()
{
    fmodule = ServerCalls::LoggedOn(*fserver);
}

// Each requested property gets a result column named after its number, so 42 is delivered as
// "feature42". Null commands mean an unfiltered search. Rows come back as the return value, while
// more and features are filled through references to the Answer's own members.
tst_FeatureSearchServer::Answer
tst_FeatureSearchServer::Search(int level, int id, const TFeatureSearchCommandWrapper *commands,
                                const std::vector<int> &columns, int page)
{
    TArtikelAdditFields addfields;
    for (const int nr : columns)
        addfields.AddFeature(nr, QStringLiteral("feature%1").arg(nr));
    Answer a;
    // The 100 is the page length. allGroupsPageByPage expects exactly that many rows on its first
    // two pages, so the two must change together.
    a.rows = fmodule->GetSearchArtikelMethodsDMClient()->FeatureSearch(
            commands, level, id, nullptr, nullptr, &addfields, nullptr, 100, page, a.more,
            a.features);
    return a;
}

void tst_FeatureSearchServer::goodsGroupOffersItsFeatures()
{
    const Answer a = Search(kGoodsGroupLevel, kWaschmaschinen, nullptr);
    QCOMPARE(a.rows->RecordCount(), 30);
    QVERIFY(a.features);
    // Six features in their order, the first two also above the result.
    QCOMPARE(Ids(*a.features->LeftFeatures), QList<int>({20, 31, 10, 30, 21, 42}));
    // The top list repeats the first two ids of the left list; a feature shown above is therefore
    // not removed from the side.
    QCOMPARE(Ids(*a.features->TopFeatures), QList<int>({20, 31}));
    const TFeatWrapList &left = *a.features->LeftFeatures;
    QCOMPARE(FeatureById(left, kEnergieklasse)->typ, TOptionTyp::otCheckbox);
    QCOMPARE(FeatureById(left, kWlan)->typ, TOptionTyp::otCombobox);
    QCOMPARE(FeatureById(left, 10)->typ, TOptionTyp::otButton);
    QCOMPARE(FeatureById(left, kGewicht)->typ, TOptionTyp::otSlider);
    QCOMPARE(FeatureById(left, kEnergieklasse)->caption, QStringLiteral("Energieeffizienzklasse"));
    // Every article has one energy class: the counts add up to the group, nothing is chosen.
    int sum = 0;
    // This sum only works because an article has exactly one energy class. For a feature with
    // several values per article, or none, the counts would not add up to 30.
    for (const auto &o : FeatureById(left, kEnergieklasse)->options->Items) {
        sum += o->count;
        QVERIFY(!o->selected);
    }
    QCOMPARE(sum, 30);
    QCOMPARE(OptionByCaption(*FeatureById(left, kWlan), QStringLiteral("Ja"))->count, 10);
    // A slider spans its articles' values, its positions at the bounds.
    const TFeature *gewicht = FeatureById(left, kGewicht);
    // Strictly less, so that a range collapsed to one point does not pass; the position checks
    // below would hold for such a range as well.
    QVERIFY(gewicht->Min < gewicht->Max);
    QCOMPARE(gewicht->MinPosition, gewicht->Min);
    QCOMPARE(gewicht->MaxPosition, gewicht->Max);
    // A slider still carries an options list, with a single entry whose count covers the 30
    // articles of the group.
    QCOMPARE(gewicht->options->Count(), 1);
    QCOMPARE(gewicht->options->Items[0]->count, 30);
}

// An empty class list means that no energy class command is sent, so the slider row is narrowed by
// weight alone. The combined row checks that different features cut the result down together, the
// two-class row that classes of one feature widen it.
void tst_FeatureSearchServer::commandsNarrowArticlesAndMarkOptions_data()
{
    QTest::addColumn<QStringList>("classes"); // chosen energy classes
    QTest::addColumn<bool>("withWlan");       // WLAN "Ja" chosen as well
    QTest::addColumn<bool>("withWeight");     // weight 10 to 40 chosen as well
    QTest::newRow("one class") << QStringList{"A"} << false << false;
    QTest::newRow("two classes of one feature add up") << QStringList{"A", "C"} << false << false;
    QTest::newRow("class and WLAN narrow together") << QStringList{"B"} << true << false;
    QTest::newRow("slider range") << QStringList{} << false << true;
}

// Searches twice: once unfiltered to learn the option ids, then with the commands built from them.
// The second answer is checked from both ends, the articles through their property columns and the
// feature lists through marks, counts and slider positions.
void tst_FeatureSearchServer::commandsNarrowArticlesAndMarkOptions()
{
    QFETCH(QStringList, classes);
    QFETCH(bool, withWlan);
    QFETCH(bool, withWeight);
    const Answer all = Search(kGoodsGroupLevel, kWaschmaschinen, nullptr);
    // A reference into the first answer, which has to outlive the second search because the option
    // count is compared with it further down.
    const TFeature &energie = *FeatureById(*all.features->LeftFeatures, kEnergieklasse);
    auto commands = std::make_unique<TFeatureSearchCommandWrapper>();
    // Commands returns a wrapper with one entry, and that entry is moved out into the common
    // wrapper. The emptied temporary is dropped at the end of the statement.
    for (const QString &c : classes)
        commands->fCommands.push_back(std::move(
                Commands({{kEnergieklasse, OptionByCaption(energie, c)->id}})->fCommands[0]));
    if (withWlan)
        commands->fCommands.push_back(std::move(
                Commands({{kWlan, OptionByCaption(*FeatureById(*all.features->LeftFeatures, kWlan),
                                                  QStringLiteral("Ja"))
                                          ->id}})
                        ->fCommands[0]));
    if (withWeight)
        commands->fCommands.push_back(std::move(Commands({}, {{kGewicht, 10, 40}})->fCommands[0]));

    const Answer a = Search(kGoodsGroupLevel, kWaschmaschinen, commands.get(),
                            {kEnergieklasse, kWlan, kGewicht});
    // More than zero rows keeps the loop below from passing without checking anything; fewer than
    // 30 shows that the commands took effect at all.
    QVERIFY(a.rows->RecordCount() > 0);
    QVERIFY(a.rows->RecordCount() < 30);
    for (a.rows->First(); !a.rows->Eof(); a.rows->Next()) {
        if (!classes.isEmpty())
            QVERIFY(classes.contains(a.rows->FieldByName("feature20").AsString()));
        if (withWlan)
            QCOMPARE(a.rows->FieldByName("feature31").AsString(), QStringLiteral("Ja"));
        if (withWeight) {
            const double kg = a.rows->FieldByName("feature42").AsString().toDouble();
            QVERIFY2(kg >= 10 && kg <= 40, qPrintable(QString::number(kg)));
        }
    }
    // The chosen options carry their marks; the other classes are still offered with counts.
    const TFeatWrapList &left = *a.features->LeftFeatures;
    const TFeature &after = *FeatureById(left, kEnergieklasse);
    // Choosing a class must not remove the others from the list, otherwise a user could not add a
    // second one.
    QCOMPARE(after.options->Count(), energie.options->Count());
    int chosenCount = 0;
    for (const auto &o : after.options->Items) {
        // Checked in both directions: chosen options are marked and the rest are not. In the
        // slider row the class list is empty, so no class may be marked.
        QCOMPARE(o->selected, classes.contains(o->caption));
        if (o->selected)
            chosenCount += o->count;
    }
    // Only comparable when the class is the sole filter. With "A" and "C" chosen, the counts of A
    // and C together must equal the number of rows; the rows fit on one page because the group has
    // only 30 articles.
    if (!withWlan && !withWeight)
        QCOMPARE(chosenCount, a.rows->RecordCount());
    const TFeature &gewicht = *FeatureById(left, kGewicht);
    // Without a slider command the positions rest on the bounds. With one they must repeat the 10
    // and 40 that were sent, even if the bounds themselves lie elsewhere.
    QCOMPARE(gewicht.MinPosition, withWeight ? 10.0 : gewicht.Min);
    QCOMPARE(gewicht.MaxPosition, withWeight ? 40.0 : gewicht.Max);
}

void tst_FeatureSearchServer::allGroupsPageByPage()
{
    // Level 0 with id -1 addresses the whole tree rather than one group, which gives enough
    // articles for several pages.
    const Answer first = Search(0, -1, nullptr);
    QCOMPARE(first.rows->RecordCount(), 100);
    QVERIFY(first.more);
    const Answer second = Search(0, -1, nullptr, {}, 2);
    QCOMPARE(second.rows->RecordCount(), 100);
    first.rows->First();
    second.rows->First();
    // Two full pages could still be the same page twice; different first articles rule out that
    // page 2 repeats page 1 from its start.
    QVERIFY(first.rows->FieldByName("artnr").AsInteger()
            != second.rows->FieldByName("artnr").AsInteger());
    // A feature of another group narrows nothing here; the goods group without features
    // offers none.
    const Answer beamer = Search(kGoodsGroupLevel, 1121, Commands({{kEnergieklasse, 1}}).get());
    QVERIFY(beamer.rows->RecordCount() > 0);
    QCOMPARE(beamer.features->LeftFeatures->Count(), 0);
}

// Both values lie one step outside the range 0 to 4, whose two ends are used successfully by the
// other tests.
void tst_FeatureSearchServer::refusedNodes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("error");
    QTest::newRow("level below the tree") << -1 << "Ungültige Gruppenebene -1";
    QTest::newRow("level beyond the goods group") << 5 << "Ungültige Gruppenebene 5";
}

// An error answer costs the connection its session, so the second function puts a freshly
// logged-on module into fmodule. Search reads fmodule when it runs and so needs no change.
void tst_FeatureSearchServer::refusedNodes()
{
    QFETCH(int, level);
    QFETCH(QString, error);
    QCOMPARE(ServerCalls::Refusal([&] { Search(level, 1, nullptr); },
                                  [&] { fmodule = ServerCalls::LoggedOn(*fserver); }),
             error);
}

// Collects the rows into a multi-hash from group to categories, because one group has several
// rows. values(1) gives the categories of group 1, while values() without a key gives those of all
// groups, so the last loop does not care where a feature is filed.
void tst_FeatureSearchServer::hierarchyNamesTheFeatures()
{
    auto rows = fmodule->GetCommonMethodsDMClient()->EigenschaftenHierarchie();
    QMultiHash<int, int> categoriesOf;
    for (rows->First(); !rows->Eof(); rows->Next())
        categoriesOf.insert(rows->FieldByName("hiernr").AsInteger(),
                            rows->FieldByName("kategnr").AsInteger());
    // The group "Allgemein" holds several categories, among them two features.
    const QList<int> allgemein = categoriesOf.values(1);
    QVERIFY(allgemein.size() >= 3);
    QVERIFY(allgemein.contains(10));
    QVERIFY(allgemein.contains(12));
    for (const int feature : {kEnergieklasse, kWlan, kGewicht})
        QVERIFY(categoriesOf.values().contains(feature));
}

// The sample shops are the server's own pages: their addresses follow the port it listens on.
void tst_FeatureSearchServer::webShopsAreServedHere()
{
    auto shops = fmodule->GetCommonMethodsDMClient()->Webshop();
    QCOMPARE(shops->RecordCount(), 2);
    for (shops->First(); !shops->Eof(); shops->Next())
        QVERIFY(shops->FieldByName("url").AsString().startsWith(fserver->Address(QString())));
}

// The last column is the answer expected when the setting is asked for, not the wish itself: both
// users ask for true.
void tst_FeatureSearchServer::savedUserSettings_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("auslistInForce");
    QTest::newRow("anna gets what she asks") << "anna"
                                             << "anna123" << true;
    QTest::newRow("Jürgen never sees delisted articles") << "Jürgen/Lager"
                                                         << "p/ss wört" << false;
}

void tst_FeatureSearchServer::savedUserSettings()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, auslistInForce);
    const auto module = ServerCalls::LoggedOn(*fserver, user, password);
    TCommonMethodsDMClient *api = module->GetCommonMethodsDMClient();
    // Both outputs start with the opposite of what is expected, so a call that left them untouched
    // would fail.
    bool auslist = !auslistInForce;
    bool auslauf = false;
    api->SaveUserSettings(true, true, auslist, auslauf);
    QCOMPARE(auslist, auslistInForce);
    QVERIFY(auslauf);
    // Now both wishes are withdrawn. auslauf is still true from the call before, so the false
    // checked below has to come from this answer.
    api->SaveUserSettings(false, false, auslist, auslauf);
    QVERIFY(!auslist);
    QVERIFY(!auslauf);
}

void tst_FeatureSearchServer::viewRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("gallery");
    QTest::newRow("anna") << "anna"
                          << "anna123" << true;
    QTest::newRow("Jürgen") << "Jürgen/Lager"
                            << "p/ss wört" << false;
}

void tst_FeatureSearchServer::viewRights()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, gallery);
    const auto module = ServerCalls::LoggedOn(*fserver, user, password);
    TCommonMethodsDMClient *api = module->GetCommonMethodsDMClient();
    // The right's name is put together from a common prefix and the view, for example
    // "ArtikelstammSuchansichtenListe". Both users hold these three; only the gallery separates
    // them.
    for (const char *view : {"Tabelle", "Uebersicht", "Liste"})
        QVERIFY(api->UserRights(QLatin1String("ArtikelstammSuchansichten") + QLatin1String(view)));
    QCOMPARE(api->UserRights(QStringLiteral("ArtikelstammSuchansichtenGalerie")), gallery);
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file rather than in a header.
VELKORA_TEST_GUILESS_MAIN(tst_FeatureSearchServer)
#include "tst_FeatureSearchServer.moc"
