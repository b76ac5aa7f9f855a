#include "CardWorld.h"
#include "doors/articlecard/ArticleCardDoor.h"
#include "doors/articles/ArticlesDoor.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/articlecard/ArticleCardStyle.h"
#include "gui/components/ChartMenuFr.h"

#include "app/articlecard/ArtikelCardChartView.h"
#include "app/articlecard/ArtikelCardCharts.h"
#include "app/articlecard/ArtikelCardFigures.h"
#include "app/articlecard/ArtikelCardHistoryPager.h"
#include "app/articlecard/ArtikelCardRanks.h"
#include "app/articlecard/ArtstBrutSignPostFr.h"
#include "app/articlecard/CustomSelOnlyImageFr.h"
#include "framework/HelperDate.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/GlobalProperties.h"
#include "services/TempAppFolder.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// The class names matter: TRecordingFr writes its own class name to the log, so tests expect
// entries such as "TPreiseListFr.Init(5)".
VELKORA_RECORDING_SCREEN(TPreiseListFr)
VELKORA_RECORDING_SCREEN(TArtikelDatenpoolFr)
VELKORA_RECORDING_SCREEN(TArtikelTivomarkMarktpreiseFr)
VELKORA_RECORDING_SCREEN(TArtikelPreisentwicklungFr)
VELKORA_RECORDING_SCREEN(TArtikelAnsichtFr)

// The action panel as the card sees it: records what it is given.
class TArtikelOptionsFr : public TServicesFr, public IArtikelOptionsPanel
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Logs the artbez of the row as well as the number, so a test can tell that the panel got the
    // data row of the right article and not just its number.
    void Init(int artnr, const MemTable &ads) override
    {
        OpenLog().append(QStringLiteral("TArtikelOptionsFr.Init(%1,%2)")
                                 .arg(artnr)
                                 .arg(ads.FieldByName(QStringLiteral("artbez")).AsString()));
    }
    void SetOnBestandKorrekturChanged(std::function<void()>) override {}
    void SetOnBruttoSelected(TSelectBruttoEvent) override {}
    void SetOnShowPreisGruppen(std::function<void()>) override {}
    void SetOnWebshopClicked(std::function<void()>) override {}
    void SetOnWebshopCommandSent(std::function<void(const QString &)>) override {}
    void SetOnOptionClicked(std::function<void(QObject *)>) override {}
    void btnLagerBestandClick() override {}
    void NoInfoFound(QObject *) override {}
};

// Reads the colour from the label's palette, so tests can compare it with the style's colours
// without drawing anything.
QColor TextColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class tst_ArticleCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void figures_data();
    void figures();
    void quintileFill_data();
    void quintileFill();
    void quintiles_data();
    void quintiles();
    void reachAndQuotaRoundFromTheStoredValue();
    void rankBadgesOfASwipedPastArticleAreDropped();
    void chartsLoadInOneBatchWithTheArticleWithoutStock();
    void maximisedChartOpensCardsInItsOrder_data();
    void maximisedChartOpensCardsInItsOrder();
    void benchmarkSwitchReachesEveryOpenCard();
    void chartTapsFindTheirBar_data();
    void chartTapsFindTheirBar();
    void chartsTakeTapsOnlyMaximised();
    void chartMenuMaximisesACardChartAndPutsItBack();
    void shownArticleStaysVisibleAmongThousands_data();
    void shownArticleStaysVisibleAmongThousands();

    void headerFollowsTheShownArticle();
    void lateAnswersOfAnEarlierArticleAreDropped();
    void shelfLabelIconOnlyWithLabelAndBlinksIt();
    void pictureOnlyButtonsSayWhatTheyDo();
    void swipesWithoutList();
    void swipesThroughTheList();
    void tabsLoadOnceForEachArticle();
    void statisticsGroupIsSharedAndReloads();
    void groupStatisticsNeedTheArticleData();
    void topCellsFireOnlyWithSearchBar();
    void zigZagOnStockTogglesConfidentialFigures_data();
    void zigZagOnStockTogglesConfidentialFigures();
    void hiddenTabsAreNeverShownOrLoaded();
    void watchListChangesLocallyOnlyAfterTheServer_data();
    void watchListChangesLocallyOnlyAfterTheServer();
    void signPostOffersRegisteredViews();
    void commandSelector();
    void cardsShowTheSearchedArticles();
    void screenshots();

private:
    // With the default empty list the card opens without a search bar and its swipes turn the
    // tabs; with a list they turn the articles.
    TArtikelDetailNewFr *OpenLoaded(int artnr, const QList<int> &list = {}, int index = 0);
    bool WaitForName(TArtikelDetailNewFr *card, int artnr);

    // Members are destroyed in reverse order, so the world goes first, then the folder, and last
    // the server the world talks to.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<CardWorld> fworld;
};

void tst_ArticleCard::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fserver = std::make_unique<TRefServer>();
    TScreenRegistry::Instance().Register<TArtikelDetailNewFr>(kArtikelDetailScreen);
    TScreenRegistry::Instance().Register<TArtikelAnsichtFr>();
    TScreenRegistry::Instance().Register<TArtikelOptionsFr>(kArtikelOptionsPanel);
}

void tst_ArticleCard::init()
{
    // The folder is made before the world and dropped after it in cleanup, so it is there for the
    // world's whole life.
    fhome = std::make_unique<TempAppFolder>();
    // Rights belong to the logged-in user, so the test of hidden tabs needs another login than the
    // rest. The choice hangs on the test function's name: renaming the function without this text
    // would silently log in anna.
    const bool juergen = QString::fromLatin1(QTest::currentTestFunction())
                         == QLatin1String("hiddenTabsAreNeverShownOrLoaded");
    fworld = juergen ? std::make_unique<CardWorld>(*fserver, QStringLiteral("Jürgen/Lager"),
                                                   QStringLiteral("p/ss wört"))
                     : std::make_unique<CardWorld>(*fserver, QStringLiteral("anna"),
                                                   QStringLiteral("anna123"));
    // A failed login ends init with a failure, and QTest then does not run the test function on a
    // card without a session.
    QVERIFY(fworld->ok);
    // Cleared after the login, so the requests counted by a test are those made from here on.
    fserver->ClearLog();
}

void tst_ArticleCard::cleanup()
{
    // The world's destructor still deletes the form and ticks a few times, so it has to run while
    // the folder exists and the server answers.
    fworld.reset();
    fhome.reset();
    // The server outlives the test; a delay or error left over would hit the next test's requests.
    fserver->ClearFaults();
}

// Opens a card on an article and waits for it. The index must point at artnr within the list, as
// in OpenLoaded(3, {1, 2, 3, 4, 5}, 2). Returns null when the opened screen is not a card. The
// result of the wait is not passed on: after a timeout the caller still gets the card, and its own
// checks have to notice.
TArtikelDetailNewFr *tst_ArticleCard::OpenLoaded(int artnr, const QList<int> &list, int index)
{
    TArtikelDetailNewFr *card = fworld->OpenCard([&](IArtikelCard &c) {
        // The list goes in before the article is requested, so the card already knows its position
        // when it loads.
        if (!list.isEmpty())
            c.Init(list, index);
        c.LoadArtikel(artnr);
    });
    if (card)
        WaitForName(card, artnr);
    return card;
}

// Lets the event loop run until no screen has work left, at most 20 seconds, and then checks the
// card. The number alone would prove little: swipesThroughTheList finds ArtNr changed right after
// the swipe, before any wait. The name line shows that article data has arrived.
bool tst_ArticleCard::WaitForName(TArtikelDetailNewFr *card, int artnr)
{
    const bool idle = CardWorld::Idle();
    return idle && card->ArtNr() == artnr && !card->Figures().nameLine.isEmpty();
}

// --- Figures of one article row -----------------------------------------------------------------

void tst_ArticleCard::figures_data()
{
    // Each row names one field to overwrite and one figure to read back; all other fields keep the
    // values of the base row in figures().
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("expected");

    QTest::newRow("margin in the cell") << "dbinklverbesserung" << QVariant(23.456) << "db"
                                        << "23,46%";
    // The strip shows the margin times 100, without separator or unit: 23.456 becomes 2345.6 and
    // is rounded to 2346. The commission below works alike, 12.5 giving 1250.
    QTest::newRow("margin in the strip") << "dbinklverbesserung" << QVariant(23.456) << "stripDb"
                                         << "2346";
    QTest::newRow("commission in the strip") << "praemie" << QVariant(12.5) << "stripPraemie"
                                             << "1250";
    // The number of run-outs picks the prefix: none gives a plain "-", one gives "+", more give
    // "++". The 12 after it is the base row's tagebisauslauf.
    QTest::newRow("no run-out") << "anzahl" << QVariant(0) << "runOut"
                                << "-";
    QTest::newRow("one run-out") << "anzahl" << QVariant(1) << "runOut"
                                 << "+12";
    QTest::newRow("several run-outs") << "anzahl" << QVariant(3) << "runOut"
                                      << "++12";
    // An indicator without a picture gives an empty name, just as an empty indicator does, and not
    // a name built from the unknown word.
    QTest::newRow("unknown indicator") << "stockindicator" << QVariant("Blue") << "stockPicture"
                                       << "";
    QTest::newRow("empty indicator") << "stockindicator" << QVariant("") << "stockPicture"
                                     << "";
    QTest::newRow("known indicator") << "stockindicator" << QVariant("Yellow") << "stockPicture"
                                     << "circle_yellow";
    // The old price is shown only when it differs from the gross price, which is 100.0 in the base
    // row.
    QTest::newRow("same normal price") << "normalbrutto" << QVariant(100.0) << "showStatt"
                                       << "false";
    QTest::newRow("other normal price") << "normalbrutto" << QVariant(120.0) << "showStatt"
                                        << "true";
    // Without an info text the line falls back on the article number handed to FromRow and the
    // row's sortiment, hence "4711 Möbel".
    QTest::newRow("empty info line") << "artikel_infozeile_1" << QVariant("") << "infoLine"
                                     << "4711 Möbel";
    // The base row has no Altersklasse. With one set, AKFarbe 0x00FF00 becomes a fill with full
    // opacity, so FF stands in front of the colour.
    QTest::newRow("age class colour") << "Altersklasse" << QVariant(2) << "akFill"
                                      << "#FF00FF00";
}

void tst_ArticleCard::figures()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, figure);
    QFETCH(QString, expected);

    // One article row as the server sends it; the row under test changes one field.
    MemTable row;
    row.AddField(QStringLiteral("brutto"), FieldType::Float);
    row.AddField(QStringLiteral("normalbrutto"), FieldType::Float);
    row.AddField(QStringLiteral("dbinklverbesserung"), FieldType::Float);
    row.AddField(QStringLiteral("praemie"), FieldType::Float);
    row.AddField(QStringLiteral("anzahl"), FieldType::Integer);
    row.AddField(QStringLiteral("tagebisauslauf"), FieldType::Integer);
    row.AddField(QStringLiteral("stockindicator"), FieldType::String);
    row.AddField(QStringLiteral("sortiment"), FieldType::String);
    row.AddField(QStringLiteral("artikel_infozeile_1"), FieldType::String);
    row.AddField(QStringLiteral("Altersklasse"), FieldType::Integer);
    row.AddField(QStringLiteral("AKFarbe"), FieldType::Integer);
    row.Open();
    // The values follow the order in which the fields were added above; a field inserted there
    // needs its value at the same place here.
    row.AppendRecord({100.0, 100.0, 10.0, 0.0, 0, 12, QStringLiteral("Green"),
                      QStringLiteral("Möbel"), QStringLiteral("Info"), QVariant(), 0x00FF00});
    row.Edit();
    // Setting a variant lets one statement overwrite float, integer and text fields alike.
    row.FieldByName(field).SetAsVariant(value);
    row.Post();

    const TArtikelCardFigures f = ArtikelCardFigures::FromRow(row, 4711, QStringLiteral("€"));
    // Every figure is turned into text, flags included, so one string column can hold all
    // expectations. The lookup below uses at(), which throws on a figure name missing here instead
    // of comparing with an empty text.
    const std::map<QString, QString> figures{
            {"db", f.db},
            {"stripDb", f.stripDb},
            {"stripPraemie", f.stripPraemie},
            {"runOut", f.runOut},
            {"stockPicture", f.stockPicture},
            {"showStatt", f.showStatt ? "true" : "false"},
            {"infoLine", f.infoLine},
            {"akFill", f.akFill},
    };
    QCOMPARE(figures.at(figure), expected);
}

void tst_ArticleCard::quintileFill_data()
{
    QTest::addColumn<int>("quintile");
    QTest::addColumn<QString>("fill");
    QTest::newRow("no rank") << 0 << "#00000000";
    QTest::newRow("top fifth") << 1 << "#FF8DED8D";
    QTest::newRow("middle") << 3 << "#FFD8A31F";
    QTest::newRow("last fifth") << 5 << "#FF9C1D1D";
    // Values outside 1 to 5 are caught at both ends: 7 is filled like 5, and -1 like 0 with a
    // fully transparent colour.
    QTest::newRow("above 5") << 7 << "#FF9C1D1D";
    QTest::newRow("below 0") << -1 << "#00000000";
}

void tst_ArticleCard::quintileFill()
{
    QFETCH(int, quintile);
    QFETCH(QString, fill);
    QCOMPARE(ArtikelCardFigures::QuintileFill(quintile), fill);
}

void tst_ArticleCard::quintiles_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("quintile");
    QTest::addColumn<QString>("fill");
    QTest::newRow("first") << 1 << 100 << 1 << "#FF8DED8D";
    // A rank on the border still belongs to the better fifth: 20 of 100 is exactly one fifth and
    // gives 1, while 21 of 100 is just past it and gives 2.
    QTest::newRow("end of the top fifth") << 20 << 100 << 1 << "#FF8DED8D";
    QTest::newRow("start of the second") << 21 << 100 << 2 << "#FFF7F702";
    QTest::newRow("last") << 100 << 100 << 5 << "#FF9C1D1D";
    // A single article covers the whole group, 1 of 1, so it ends in the last fifth and not in the
    // first.
    QTest::newRow("alone") << 1 << 1 << 5 << "#FF9C1D1D";
    // Below 0.1 % of a large group the plain sum stays under one fifth.
    QTest::newRow("first of 2000") << 1 << 2000 << 1 << "#FF8DED8D";
    QTest::newRow("second of 2000") << 2 << 2000 << 1 << "#FF8DED8D";
    // No ranked articles: no fifths, so no badge and no fill instead of a division by zero.
    QTest::newRow("total 0") << 1 << 0 << 0 << "#00000000";
}

void tst_ArticleCard::quintiles()
{
    QFETCH(int, rank);
    QFETCH(int, total);
    QFETCH(int, quintile);
    QFETCH(QString, fill);
    // The computed fifth is passed on to the fill and the badge text, so the three are checked as
    // a chain. The text has to be empty exactly when there is no fifth.
    const int q = ArtikelCardRanks::Quintile(rank, total);
    QCOMPARE(q, quintile);
    QCOMPARE(ArtikelCardFigures::QuintileFill(q), fill);
    QCOMPARE(ArtikelCardRanks::QuintileText(q).isEmpty(), quintile == 0);
}

void tst_ArticleCard::reachAndQuotaRoundFromTheStoredValue()
{
    using ArtikelCardRanks::ReachText;
    // A missing value reads as "0", not as an empty text.
    QCOMPARE(ReachText(std::nullopt), QStringLiteral("0"));
    // 12.345 is stored a little above the half; times 100 it would fall below it.
    QCOMPARE(ReachText(12.345), QStringLiteral("12,35"));
    QCOMPARE(ReachText(0.125), QStringLiteral("0,12")); // an exact half goes to even
    // Trailing zeros are dropped: 12.5 keeps one decimal and 40 none, though up to two are shown.
    QCOMPARE(ReachText(12.5), QStringLiteral("12,5"));
    QCOMPARE(ReachText(40), QStringLiteral("40"));

    // The quota comes as a fraction. 0.125 is exactly 12.5 percent, and the half goes to the even
    // 12; the rest is taken from the rounded number, 100 - 12 = 88, so the two slices add up to
    // 100. For 0.135 the result is 14.
    const auto quota = ArtikelCardRanks::QuotaSlices(0.125);
    QCOMPARE(quota.label, QStringLiteral("12%"));
    QCOMPARE(quota.percent, 12);
    QCOMPARE(quota.rest, 88);
    QCOMPARE(ArtikelCardRanks::QuotaSlices(0.135).label, QStringLiteral("14%"));
}

// --- The header against the server -------------------------------------------------------------

void tst_ArticleCard::headerFollowsTheShownArticle()
{
    // The sample: 12 has a negative stock in store 1/1, 2 is reduced, 1-3 run out with 0, 1 and
    // 3 orders in 12 days, 4's central warehouse answers something unknown.
    TArtikelDetailNewFr *card = OpenLoaded(12, {12, 1, 2, 3, 4}, 0);
    QVERIFY(card);
    // Polled, because OpenLoaded only waits for the name line and does not report whether that
    // wait succeeded.
    QTRY_COMPARE(card->Figures().bestand, QStringLiteral("-2"));
    // The same label is read again after the swipe. That catches a card that colours a negative
    // stock but does not set the colour back for the next article.
    QLabel *bestand = card->fKompakt.at(QStringLiteral("Bestand")).value;
    QCOMPARE(TextColor(bestand), ArticleCardStyle::NegativeText());

    QVERIFY(card->Swipe(TArtikelDetailNewFr::TSwipe::Up));
    QVERIFY(WaitForName(card, 1));
    QCOMPARE(TextColor(bestand), Style::Palette().windowText);
    QVERIFY(card->lblStatt->isHidden());
    QVERIFY(card->lblErsparnis->isHidden());
    // Slot 3 shows the run-out text. Article 1 has no orders and gives "-"; the next swipes give
    // "+12" for one order and "++12" for three.
    QCOMPARE(card->fRangCodes[3]->text(), QStringLiteral("-"));
    QVERIFY(!card->lblKorvanis->isHidden());

    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    QVERIFY(WaitForName(card, 2));
    QVERIFY(!card->lblStatt->isHidden());
    QCOMPARE(card->lblStatt->text(), QStringLiteral("Statt 990,00 €"));
    QCOMPARE(card->lblPreis->text(), QStringLiteral("890,00 €"));
    QCOMPARE(card->fRangCodes[3]->text(), QStringLiteral("+12"));

    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    QVERIFY(WaitForName(card, 3));
    QCOMPARE(card->fRangCodes[3]->text(), QStringLiteral("++12"));
    QCOMPARE(card->lblInfo->text(), QStringLiteral("Ausstellungsstück"));

    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    QVERIFY(WaitForName(card, 4));
    // The same label was visible for article 1, so the unknown answer has to hide it actively; the
    // stock picture goes with it.
    QVERIFY(card->lblKorvanis->isHidden());
    QVERIFY(card->lblStockPicture->isHidden());
    // The article without a picture keeps the thumbnail hidden.
    QVERIFY(card->Image2->isHidden());
}

void tst_ArticleCard::lateAnswersOfAnEarlierArticleAreDropped()
{
    // The answer for 12 comes late; by then the card shows 2.
    fserver->AddFault({{"method", "ArtikelInclDB"}, {"match", "[12]"}, {"delayMs", 1500}});
    TArtikelDetailNewFr *card = fworld->OpenCard([](IArtikelCard &c) { c.LoadArtikel(12); });
    QVERIFY(card);
    // Called without waiting in between, so the request for 12 is still open when 2 is asked for.
    card->LoadArtikel(2);
    // Idle also waits for the delayed answer of 12. Checking earlier would pass before the late
    // answer had a chance to overwrite the card.
    QVERIFY(CardWorld::Idle());
    // Both requests did reach the server, so it is the answer for 12 that gets dropped and not its
    // request.
    QCOMPARE(fserver->LogOf(QStringLiteral("ArtikelInclDB")).size(), 2);
    QCOMPARE(card->ArtNr(), 2);
    QCOMPARE(card->Figures().bestand, QStringLiteral("4"));
    QVERIFY(card->lblName->text().contains(QStringLiteral("Berga")));
}

void tst_ArticleCard::rankBadgesOfASwipedPastArticleAreDropped()
{
    // The card opens on the tab last stored here; the ranks and the reach under test belong to the
    // extended tab.
    fworld->store.ActiveDetailTab = TArtikelDetailNewFr::tabErweitert;
    // Collects badge and value of four captions, which fill places 0 to 7, then the reach at 8 and
    // the turnover share at 9. The checks on shown[8] and shown[9] depend on this order.
    const auto badges = [](TArtikelDetailNewFr *card) {
        QStringList texts;
        for (const char *caption : {"Top Roh", "Top DB", "Top U", "Top M"})
            texts << card->fErweitert.at(QString::fromUtf8(caption)).badge->text()
                  << card->fErweitert.at(QString::fromUtf8(caption)).value->text();
        texts << card->fErweitert.at(QStringLiteral("RW")).value->text()
              << card->fErweitert.at(QStringLiteral("U-Ant%/rel. S")).value->text();
        return texts;
    };
    // What 2 shows when nothing is late.
    TArtikelDetailNewFr *alone = OpenLoaded(2);
    QVERIFY(alone);
    const QStringList shown = badges(alone);
    // No text may be empty, otherwise the comparison at the end could succeed on two cards that
    // both show nothing.
    QVERIFY(!shown.contains(QString()));
    // The turnover pie and the reach chart carry the figures as titles.
    QCOMPARE(alone->CardCharts().Title(QStringLiteral("Chart7")), shown[8]);
    // The cell holds more than the share, so only its beginning has to match the title of the
    // chart.
    QVERIFY(shown[9].startsWith(alone->CardCharts().Title(QStringLiteral("Chart8"))));
    QCOMPARE(alone->Quota().rest, 100 - alone->Quota().percent);
    // The month history names its first four months from three months ago on.
    const QStringList months = alone->CardCharts().HistoryLabels(true);
    QVERIFY(months.size() >= 4);
    const QDate today = QDate::currentDate();
    // For i = 0 this is the month three months back and for i = 3 the current one: in June the
    // labels start with March, April, May, June. addMonths shortens the day where needed, so the
    // 31st does not slip into a wrong month.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(months[i], THelperDate::MonthName(today.addMonths(i - 3).month()));
    QVERIFY(!alone->CardCharts().HistoryLabels(false).isEmpty());
    // Its pager stays hidden; swipes turn between months and weeks and are always taken.
    TArtikelCardHistoryPager *pager = alone->CardCharts().HistoryPager();
    QVERIFY(pager->isHidden() && pager->ShowsMonths());
    // The pairs are the swipe direction and the state expected after it. Swiping right on the
    // months stays there, left goes to the weeks, left again stays on the weeks, and right returns
    // to the months.
    for (const auto &[left, months] : {std::pair{false, true}, std::pair{true, false},
                                       std::pair{true, false}, std::pair{false, true}}) {
        QVERIFY(pager->Swipe(left));
        QCOMPARE(pager->ShowsMonths(), months);
    }

    // 12's ranks come late; by then the card shows 2 and keeps its badges.
    fserver->AddFault({{"method", "RangListen"}, {"match", "RangListen/12/"}, {"delayMs", 1000}});
    // Badges and reach come from two separate calls, so both are delayed. The match contains the
    // article number, which leaves the answers for 2 on time.
    fserver->AddFault({{"method", "LagerumschlagReichweite"},
                       {"match", "LagerumschlagReichweite/12/"},
                       {"delayMs", 1000}});
    TArtikelDetailNewFr *card = fworld->OpenCard([](IArtikelCard &c) { c.LoadArtikel(12); });
    QVERIFY(card);
    card->LoadArtikel(2);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(badges(card), shown);
    const QJsonArray ranks = fserver->LogOf(QStringLiteral("RangListen"));
    // One request comes from the undisturbed card and two from this one, for 12 and for 2.
    QVERIFY(ranks.size() >= 3);
    // The whole list is asked for, on its first page.
    const QString target = ranks.last().toObject().value(QStringLiteral("target")).toString();
    QVERIFY2(target.contains(QStringLiteral("/1000000/1")), qPrintable(target));
}

// The drawn bars of a chart as "artnr:colour", left to right.
static QStringList BarsOf(TArtikelDetailNewFr *card, const char *chart)
{
    // QColor::name() gives "#rrggbb" without opacity, so an entry reads like "12:#bdb76b".
    QStringList bars;
    for (const auto &bar : card->CardCharts().Bars(QString::fromLatin1(chart)))
        bars << QStringLiteral("%1:%2").arg(bar.artnr).arg(bar.color.name());
    return bars;
}

void tst_ArticleCard::chartsLoadInOneBatchWithTheArticleWithoutStock()
{
    // Has to be switched on before the card opens, as a card loads no charts while the property is
    // off.
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
    // 12 has no available stock: the group query leaves it out, the card adds it.
    TArtikelDetailNewFr *card = OpenLoaded(12);
    // OpenLoaded does not tell whether its wait succeeded, so the idle state is checked here
    // before the requests are counted.
    QVERIFY(card && CardWorld::Idle());
    const QString base = QStringLiteral("/4/2001/2147483647/1/");
    const QStringList expected{
            "ArtikelstatistikenFilter" + base + "3/2/false/false/false/true/false/",
            "ArtikelstatistikenFilter" + base + "3/3/false/false/false/false/true/",
            "ArtikelstatistikenFilter" + base + "3/1/true/false/false/false/false/",
            "Artikelstatistiken" + base + "3/1/",
            "ArtikelstatistikenFilter" + base + "1/2/false/false/false/true/false/",
            "ArtikelstatistikenFilter" + base + "2/2/false/false/false/true/false/"};
    QStringList sent;
    for (const auto &entry : fserver->Log()) {
        const QString target = entry.toObject().value(QStringLiteral("target")).toString();
        // The text is part of both method names, with and without "Filter", so all six requests
        // are caught. Cutting after the last slash before the name drops the leading part of the
        // address.
        if (target.contains(QStringLiteral("Artikelstatistiken")))
            sent << target.mid(target.lastIndexOf(QStringLiteral("/Artikelstatistiken")) + 1);
    }
    // Both lists are sorted, since the order in which the requests of a batch arrive is not part
    // of what is tested.
    sent.sort();
    QStringList wanted = expected;
    wanted.sort();
    QCOMPARE(sent, wanted);
    const QJsonArray search = fserver->LogOf(QStringLiteral("SearchArtikel2"));
    // A single search is enough to fetch what the group query left out.
    QCOMPARE(search.size(), 1);
    const QString body = QString::fromUtf8(QJsonDocument(search[0].toObject()).toJson());
    QVERIFY2(body.contains(QStringLiteral("2001")), qPrintable(body));

    // Its bar takes the field's colour in the available-stock charts, the highlight elsewhere.
    QCOMPARE(BarsOf(card, "Chart5"), (QStringList{"12:#bdb76b", "11:#bdb76b"}));
    QCOMPARE(BarsOf(card, "Chart16"), BarsOf(card, "Chart5"));
    QVERIFY(BarsOf(card, "Chart1").contains(QStringLiteral("12:#90ee90")));
    QVERIFY(BarsOf(card, "Chart8").contains(QStringLiteral("12:#90ee90")));
    QVERIFY(!card->CardCharts().View(QStringLiteral("Chart1"))->isHidden());
    // Without confidential figures the profit and margin charts stay hidden.
    QVERIFY(card->CardCharts().View(QStringLiteral("Chart4"))->isHidden());

    // A failed work fails the whole batch: the charts keep what they showed.
    const QStringList before = BarsOf(card, "Chart5");
    fserver->AddFault({{"method", "Artikelstatistiken"}, {"status", 500}, {"times", 9}});
    // Changing the order asks the server again, this time with an error waiting. Chart5 must then
    // keep its old bars instead of going empty or showing half a batch.
    card->ToggleChartsOrderBy(true);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(BarsOf(card, "Chart5"), before);
}

void tst_ArticleCard::maximisedChartOpensCardsInItsOrder_data()
{
    QTest::addColumn<bool>("byBrutto");
    QTest::addColumn<QList<int>>("order");
    // Group 1000: 2 (890,00, 4 available), 1 (1.190,00, 3), 3 (1.690,00, 2).
    QTest::newRow("gross price order") << true << QList<int>{2, 1, 3};
    // Ascending by the chart's own figure, here the available stock: 3 has 2, 1 has 3 and 2 has 4.
    // Article 1 stands in the middle in both orders, so only the ends tell them apart.
    QTest::newRow("own field order") << false << QList<int>{3, 1, 2};
}

void tst_ArticleCard::maximisedChartOpensCardsInItsOrder()
{
    QFETCH(bool, byBrutto);
    QFETCH(QList<int>, order);
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsOrderByBrutto),
                                    byBrutto);
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card && CardWorld::Idle());
    TArtikelCardChartView *stock = card->CardCharts().View(QStringLiteral("Chart5"));
    QStringList bars;
    // Article 1 is the one on the card, so its bar has the highlight colour and the others the
    // colour of the field.
    for (int artnr : order)
        bars << QStringLiteral("%1:%2").arg(artnr).arg(artnr == 1 ? "#90ee90" : "#bdb76b");
    QCOMPARE(BarsOf(card, "Chart5"), bars);

    // A chart in its cell takes no taps.
    card->ChartClicked(stock, 0);
    // The tap was ignored, so the card is still the screen on top.
    QCOMPARE(TServicesFr::Host().CurrentFrame(), card);

    card->ChartMaximized(stock);
    QVERIFY(card->IsSeriesClickable());
    // Bar 2 is the last of the three: article 3 by gross price, article 2 by stock. Opening the
    // new card also ends the maximised state and hands the chart back to its cell.
    card->ChartClicked(stock, 2);
    QVERIFY(!card->IsSeriesClickable());
    QCOMPARE(stock->parentWidget(), card->fErweitert.at(QStringLiteral("Verfügbar")).frame);
    auto *opened = qobject_cast<TArtikelDetailNewFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(opened && opened != card);
    QVERIFY(WaitForName(opened, order[2]));
    // The new card gets the chart's articles as its list and starts at the tapped position, not at
    // 0.
    QCOMPARE(opened->ArtNrIndex(), 2);
    QVERIFY(opened->HideSearchPanel());
    // The new card swipes through the chart's articles in the chart's order.
    QVERIFY(opened->Swipe(TArtikelDetailNewFr::TSwipe::Down));
    QVERIFY(WaitForName(opened, order[1]));

    // A rank list opens the card on the articles its segments are tagged with.
    TArtikelCardChartView *ranks = opened->CardCharts().View(QStringLiteral("Chart9"));
    // The tags are read from the chart and not written down here, as the test only needs the new
    // card to follow whatever order the rank list has.
    QList<int> tags;
    for (const auto &bar : opened->CardCharts().Bars(QStringLiteral("Chart9")))
        tags << bar.artnr;
    QCOMPARE(tags.size(), 3);
    opened->ChartMaximized(ranks);
    opened->ChartClicked(ranks, 0);
    auto *fromRanks = qobject_cast<TArtikelDetailNewFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(fromRanks && fromRanks != opened);
    QVERIFY(WaitForName(fromRanks, tags[0]));
    // Up moves one place forward in the list, from tags[0] to tags[1].
    QVERIFY(fromRanks->Swipe(TArtikelDetailNewFr::TSwipe::Up));
    QVERIFY(WaitForName(fromRanks, tags[1]));
}

namespace {

using TShape = TArtikelCardChartView::TShape;

// Makes one bar for each value. The article number is the index plus one, so a test that mixes up
// index and article number fails.
QList<TCardChartBar> ChartBars(const QList<double> &values)
{
    QList<TCardChartBar> bars;
    for (double v : values)
        bars << TCardChartBar{QStringLiteral("A%1").arg(bars.size()), v, Qt::blue,
                              int(bars.size()) + 1};
    return bars;
}

} // namespace

void tst_ArticleCard::chartTapsFindTheirBar_data()
{
    // A chart of 200 x 100 in its cell: the drawing area is 192 x 96 from (4, 2); the pie's
    // centre is (100, 50) with a radius of 33.6; the stacked bar runs from y 21.2 to 78.8.
    QTest::addColumn<TShape>("shape");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("bar");
    const QList<double> four{1, 2, 3, 4};
    // Each of the four slots is 192 / 4 = 48 wide. The point lies at x 110, which is 106 into the
    // drawing area, and 106 / 48 falls into slot 2. At x 195 it is 191 / 48, just inside slot 3.
    QTest::newRow("bars: third slot") << TShape::Bars << four << QPoint(4 + 48 * 2 + 10, 90) << 2;
    QTest::newRow("bars: last slot") << TShape::Bars << four << QPoint(195, 10) << 3;
    // The drawing area begins at x 4, so x 1 hits nothing.
    QTest::newRow("bars: beside the drawing") << TShape::Bars << four << QPoint(1, 50) << -1;
    // Slices clockwise from twelve o'clock: 0 to 90 degrees, 90 to 180, the left half.
    const QList<double> pie{1, 1, 2};
    // The point is 15 right of and 10 above the centre: 18 away, within the radius, and about 56
    // degrees past twelve, which is the first slice. The next point mirrors it downwards to about
    // 124 degrees, the second slice.
    QTest::newRow("pie: upper right") << TShape::Pie << pie << QPoint(115, 40) << 0;
    QTest::newRow("pie: lower right") << TShape::Pie << pie << QPoint(115, 60) << 1;
    QTest::newRow("pie: left half") << TShape::Pie << pie << QPoint(80, 45) << 2;
    // 45 above the centre is beyond the radius of 33.6, although the direction would fit a slice.
    QTest::newRow("pie: outside") << TShape::Pie << pie << QPoint(100, 5) << -1;
    // A segment of no value takes no room: the point past the first half is the third's.
    const QList<double> stacked{1, 0, 1};
    // Half of 192 is 96, so the first segment ends at x 100 and the next visible one begins there.
    // Index 1 has no width and cannot be hit, which makes x 101 index 2.
    QTest::newRow("stacked: first") << TShape::Stacked << stacked << QPoint(50, 50) << 0;
    QTest::newRow("stacked: after an empty one")
            << TShape::Stacked << stacked << QPoint(101, 50) << 2;
    QTest::newRow("stacked: above the bar") << TShape::Stacked << stacked << QPoint(50, 10) << -1;
    // With a sum of 0 there are no shares to divide the bar by, so a point inside its area still
    // finds nothing.
    QTest::newRow("stacked: nothing sold")
            << TShape::Stacked << QList<double>{0, 0} << QPoint(50, 50) << -1;
}

void tst_ArticleCard::chartTapsFindTheirBar()
{
    QFETCH(TShape, shape);
    QFETCH(QList<double>, values);
    QFETCH(QPoint, at);
    QFETCH(int, bar);
    // BarAt works from size and values alone, so the view needs neither a parent nor to be shown
    // or maximised.
    TArtikelCardChartView chart(shape);
    chart.resize(200, 100);
    chart.SetBars(ChartBars(values));
    QCOMPARE(chart.BarAt(at), bar);
}

void tst_ArticleCard::chartsTakeTapsOnlyMaximised()
{
    QWidget card;
    card.resize(200, 100);
    // A plain widget takes the place of the card; only the view's own handling of the mouse is
    // tested.
    auto *chart = new TArtikelCardChartView(TShape::Bars, &card);
    chart->setGeometry(card.rect());
    chart->SetBars(ChartBars({1, 2, 3, 4}));
    card.show();
    QSignalSpy tapped(chart, &TArtikelCardChartView::BarTapped);
    // In its cell the press goes on to the card (its swipes).
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(150, 50));
    QCOMPARE(tapped.size(), 0);

    chart->SetMaximized(true, QStringLiteral("Brutto"), true);
    // Worked out after maximising, from the size the view has now. Ten pixels from the right edge
    // lies in the last of four slots, so index 3 is expected.
    const QPoint fourth(chart->width() - 10, chart->height() / 2);
    QTest::mouseClick(chart, Qt::LeftButton, {}, fourth);
    QCOMPARE(tapped.size(), 1);
    QCOMPARE(tapped.front().front().toInt(), 3);
    // A drag across the chart is no tap.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(20, 50));
    // The release is over the same bar as the tap before. A view that only looked at the release
    // would count it, so the press position has to matter too.
    QTest::mouseRelease(chart, Qt::LeftButton, {}, fourth);
    QCOMPARE(tapped.size(), 1);
}

void tst_ArticleCard::chartMenuMaximisesACardChartAndPutsItBack()
{
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
    // Sorted by the chart's own figure, Chart5 holds the articles 3, 1, 2. The end of this test
    // depends on it, where the bar with index 2 opens article 2.
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsOrderByBrutto),
                                    false);
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card && CardWorld::Idle());
    // The chart's cell lies on this tab; it has to be the current one before the chart is measured
    // and clicked.
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
    QVERIFY(CardWorld::Idle());
    TArtikelCardChartView *stock = card->CardCharts().View(QStringLiteral("Chart5"));
    // Cell and geometry are kept from before maximising, as both have to be restored exactly
    // afterwards.
    QWidget *cell = stock->parentWidget();
    const QRect inCell = stock->geometry();
    auto *menu = stock->findChild<TChartMenuFr *>();
    QVERIFY(menu && menu->isHidden());

    // A tap on the chart in its cell shows its strip; "Max" lays it over the main form.
    QTest::mouseClick(stock, Qt::LeftButton, {}, stock->rect().center());
    QVERIFY(!menu->isHidden());
    QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
    menu->Text1->click();
    QWidget *top = NewLoginF->Form();
    // Maximising moves the view to another parent, the main form, and stretches it over the whole
    // of it. It is the same widget, so the pointer stays valid.
    QCOMPARE(stock->parentWidget(), top);
    QCOMPARE(stock->geometry(), top->rect());
    QVERIFY(card->IsSeriesClickable());
    QCOMPARE(menu->Text1->text(), QStringLiteral("Min"));
    QVERIFY(menu->Text2->isHidden());

    // "Min" puts it back into its cell, where it takes no taps.
    menu->Text1->click();
    // Pending layout work has to run first; only then is the geometry in the cell comparable with
    // the old one.
    QCoreApplication::processEvents();
    QCOMPARE(stock->parentWidget(), cell);
    QVERIFY(card->CardCharts().AtHome(stock));
    QCOMPARE(stock->geometry(), inCell);
    QVERIFY(!card->IsSeriesClickable());
    QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));

    // Maximised again, a bar opens a card over the chart's articles in the chart's order, and
    // the chart is back in its cell with its menu reading "Max".
    menu->Text1->click();
    QPoint third;
    // Walks from the left at half height to the first pixel that belongs to bar 2, so the test
    // does not depend on the size of the form.
    for (int x = 0; x < stock->width() && third.isNull(); ++x)
        if (stock->BarAt(QPointF(x, stock->height() / 2.0)) == 2)
            third = QPoint(x, stock->height() / 2);
    QVERIFY(!third.isNull());
    QTest::mouseClick(stock, Qt::LeftButton, {}, third);
    auto *opened = qobject_cast<TArtikelDetailNewFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(opened && opened != card);
    QVERIFY(WaitForName(opened, 2));
    QCOMPARE(opened->ArtNrIndex(), 2);
    QCOMPARE(stock->parentWidget(), cell);
    QVERIFY(card->CardCharts().AtHome(stock));
    QCOMPARE(menu->Text1->text(), QStringLiteral("Max"));
    QVERIFY(menu->isHidden());
    QVERIFY(!card->IsSeriesClickable());
}

void tst_ArticleCard::shownArticleStaysVisibleAmongThousands_data()
{
    QTest::addColumn<TShape>("shape");
    QTest::newRow("bars") << TShape::Bars;
    QTest::newRow("pie") << TShape::Pie;
    QTest::newRow("stacked") << TShape::Stacked;
}

void tst_ArticleCard::shownArticleStaysVisibleAmongThousands()
{
    QFETCH(TShape, shape);
    // 2,000 equal articles in a cell of 200 x 64: ten bars share a pixel, the shown article's
    // slice is a tenth of a degree; it is drawn nonetheless.
    QList<TCardChartBar> bars = ChartBars(QList<double>(2000, 10.0));
    // All other bars are blue, so a single pixel of exactly this colour proves that the article is
    // drawn. A pixel blended with its neighbours would not count.
    const QColor shown(0x90, 0xEE, 0x90);
    bars[1001].color = shown;
    // Bar 1001 sits in the middle of the row, where others follow it in the list. The flag marks
    // it as the one to stay visible above them.
    bars[1001].onTop = true;
    TArtikelCardChartView chart(shape);
    chart.resize(200, 64);
    chart.SetBars(bars);
    const QImage image = chart.grab().toImage();
    bool seen = false;
    // Both loops stop at the first matching pixel.
    for (int y = 0; y < image.height() && !seen; ++y)
        for (int x = 0; x < image.width() && !seen; ++x)
            seen = image.pixelColor(x, y) == shown;
    QVERIFY(seen);
}

void tst_ArticleCard::benchmarkSwitchReachesEveryOpenCard()
{
    const QString visibility = QString::fromLatin1(GlobalProperty::kChartsVisibility);
    fworld->form->SetGlobalProperty(visibility, true);
    TArtikelDetailNewFr *first = OpenLoaded(1);
    QVERIFY(first && CardWorld::Idle());
    // Counts the calls of the plain method, of which a batch contains one, so the number equals
    // the number of chart batches loaded.
    const auto statistics = [this] {
        return fserver->LogOf(QStringLiteral("Artikelstatistiken")).size();
    };
    QCOMPARE(statistics(), 1);
    // Raises the menu's signal for the card's own entry, as a tap would, then ticks by hand since
    // the timers do not run by themselves. A failing QVERIFY in here leaves only the lambda; the
    // checks after it still run.
    const auto tap = [this](TArtikelDetailNewFr *card) {
        fworld->form->GetMainOptions()->ItemClicked(card->CardCharts().VisibilityItem());
        fworld->Tick();
        QVERIFY(CardWorld::Idle());
    };

    // Off: every open card hides its charts; a card opened meanwhile loads none.
    tap(first);
    QCOMPARE(fworld->form->GetGlobalProperty(visibility).toBool(), false);
    for (TArtikelCardChartView *view : first->CardCharts().Views())
        QVERIFY(view->isHidden());
    // The second card opens over the first, as a card opened from a card does.
    auto *second = qobject_cast<TArtikelDetailNewFr *>(
            OpenArtikelCard(TServicesFr::Host(), [](IArtikelCard &card) { card.LoadArtikel(5); }));
    QVERIFY(second && second != first && WaitForName(second, 5));
    // Still one batch: the second card was opened while the charts were off and asked for nothing.
    QCOMPARE(statistics(), 1);
    // The first card's menu entry has lost its mark as well, so the entry follows the property.
    QCOMPARE(first->CardCharts().VisibilityItem()->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::None));

    // On again through the other card: both show, only the card without charts loads.
    tap(second);
    QCOMPARE(fworld->form->GetGlobalProperty(visibility).toBool(), true);
    QVERIFY(!first->CardCharts().View(QStringLiteral("Chart1"))->isHidden());
    QVERIFY(!second->CardCharts().View(QStringLiteral("Chart1"))->isHidden());
    // The second batch belongs to the second card. The first card shows the charts it already had.
    QCOMPARE(statistics(), 2);
    QVERIFY(!second->CardCharts().Bars(QStringLiteral("Chart1")).isEmpty());
}

void tst_ArticleCard::shelfLabelIconOnlyWithLabelAndBlinksIt()
{
    // 100001 has a label paired in the label table, 1 has none.
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card);
    QVERIFY(card->REPOP->isHidden());
    // Loaded into the same card, so the icon hidden for article 1 has to come back.
    card->LoadArtikel(100001);
    QVERIFY(WaitForName(card, 100001));
    QVERIFY(!card->REPOP->isHidden());

    // From here on the log holds only what the click on the icon causes.
    fserver->ClearLog();
    card->findChild<QToolButton *>(QStringLiteral("imgEPOP"))->click();
    QVERIFY(CardWorld::Idle());
    const QJsonArray blinks = fserver->LogOf(QStringLiteral("EPOP_BlinkArtNr"));
    QCOMPARE(blinks.size(), 1);
    QVERIFY2(blinks.at(0).toObject()[QStringLiteral("target")].toString().endsWith(
                     QStringLiteral("/EPOP_BlinkArtNr/100001/6//")),
             qPrintable(blinks.at(0).toObject()[QStringLiteral("target")].toString()));
}

// A button that shows only a picture says in its tooltip what it does, as a mouse user cannot
// guess it from the picture alone.
void tst_ArticleCard::pictureOnlyButtonsSayWhatTheyDo()
{
    TArtikelDetailNewFr *card = OpenLoaded(100001);
    QVERIFY(card);
    QStringList silent;
    int pictureOnly = 0;
    // findChildren ignores visibility, so buttons hidden at the moment are checked too.
    for (const QAbstractButton *button : card->findChildren<QAbstractButton *>()) {
        const auto *tool = qobject_cast<const QToolButton *>(button);
        // A tool button can carry a text that its icon-only style never displays, so such a button
        // counts as picture only.
        const bool textShown = !button->text().isEmpty()
                               && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // A line edit's clear button is Qt's own.
        if (button->icon().isNull() || textShown || qobject_cast<QLineEdit *>(button->parent()))
            continue;
        ++pictureOnly;
        if (button->toolTip().isEmpty())
            silent << QStringLiteral("%1/%2 in %3")
                              .arg(QLatin1String(button->metaObject()->className()),
                                   button->objectName(), button->parent()->objectName());
    }
    // Makes sure the search found buttons at all; with none, the list of silent ones would be
    // empty and the test would pass for nothing.
    QVERIFY(pictureOnly >= 5);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1String(", "))));
}

// --- Swipes ----------------------------------------------------------------------------------

void tst_ArticleCard::swipesWithoutList()
{
    // Starts at -1, a value no card reports, so the 0 expected further down proves that the
    // handler ran.
    int changed = -1;
    TArtikelDetailNewFr *card = fworld->OpenCard([&](IArtikelCard &c) {
        c.SetOnChanged([&](int index) { changed = index; });
        c.LoadArtikel(1);
    });
    QVERIFY(card);
    QVERIFY(CardWorld::Idle());
    QVERIFY(!card->SearchBarAvailable());
    QVERIFY(card->fSearchBar->isHidden());
    QCOMPARE(card->Tabs()->currentIndex(), 0);
    // With no list to turn, the vertical swipe works on the tabs too: up shows the next one and
    // right the one before. The article stays the same.
    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    QCOMPARE(card->Tabs()->currentIndex(), 1);
    card->Swipe(TArtikelDetailNewFr::TSwipe::Right);
    QCOMPARE(card->Tabs()->currentIndex(), 0);
    QCOMPARE(card->ArtNr(), 1);
    // With a mouse: a drag to the left shows the next tab, the left arrow key the one before.
    const QPoint middle = card->rect().center();
    const QPoint reach(card->width() / 3, 0);
    // The drag runs from a third of the width right of the middle to a third left of it, with one
    // move in between.
    QTest::mousePress(card, Qt::LeftButton, {}, middle + reach);
    QTest::mouseMove(card, middle);
    QTest::mouseRelease(card, Qt::LeftButton, {}, middle - reach);
    QCOMPARE(card->Tabs()->currentIndex(), 1);
    QTest::keyClick(card, Qt::Key_Left);
    QCOMPARE(card->Tabs()->currentIndex(), 0);

    // Both flags start as true, so finding them false afterwards shows that the call has set them.
    bool handled = true;
    bool closeMe = true;
    card->BackButtonClicked(handled, closeMe);
    QCOMPARE(changed, 0);
    QVERIFY(!handled);
    QVERIFY(!closeMe);
    // A card without a list leaves no last article behind in the shared settings.
    QVERIFY(fworld->store.ArtNrLastCalled.isNull());
}

void tst_ArticleCard::swipesThroughTheList()
{
    const QList<int> list{1, 2, 3, 4, 5};
    TArtikelDetailNewFr *card = OpenLoaded(3, list, 2);
    QVERIFY(card);
    QVERIFY(card->SearchBarAvailable());
    // The search strip shows its edit whole.
    QVERIFY(card->fSearchBar->isVisible());
    const QWidget *edit = card->fSearchBox->editSearchArtikel;
    // The edit's rectangle is converted to the strip's coordinates; an edit taller than the strip
    // would stick out and fail the check.
    const QRect inStrip(edit->mapTo(card->fSearchBar, QPoint(0, 0)), edit->size());
    QVERIFY2(card->fSearchBar->rect().contains(inStrip),
             qPrintable(QStringLiteral("Suchzeile %1 px hoch, Eingabe %2 px")
                                .arg(card->fSearchBar->height())
                                .arg(edit->height())));
    QVERIFY(card->Swipe(TArtikelDetailNewFr::TSwipe::Up));
    QCOMPARE(card->ArtNrIndex(), 3);
    // Number and index change at once with the swipe, while the name comes later with the server's
    // answer.
    QCOMPARE(card->ArtNr(), 4);
    QVERIFY(WaitForName(card, 4));
    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    QVERIFY(WaitForName(card, 5));
    fserver->ClearLog();
    card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
    // At the end of the list a further swipe does nothing; it neither wraps around to 1 nor leaves
    // the list.
    QCOMPARE(card->ArtNrIndex(), 4);
    QCOMPARE(card->ArtNr(), 5);

    // Four swipes lead from index 4 to 0 and the fifth is one too many. They follow each other
    // without waiting, so only the last article has to arrive.
    for (int i = 0; i < 5; ++i)
        card->Swipe(TArtikelDetailNewFr::TSwipe::Down);
    QVERIFY(WaitForName(card, 1));
    QCOMPARE(card->ArtNrIndex(), 0);
    fserver->ClearLog();
    card->Swipe(TArtikelDetailNewFr::TSwipe::Down);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(card->ArtNrIndex(), 0);
    // At the start of the list the swipe does not even load the shown article again.
    QVERIFY(fserver->LogOf(QStringLiteral("ArtikelInclDB")).isEmpty());

    // On a PC a mouse drag turns as a finger does, and so do the arrow keys; a short drag is a
    // click and turns nothing.
    const QPoint middle = card->rect().center();
    const int reach = card->height() / 3;
    // Press, a move halfway and the release, as a mouse gives them; the distance between the two
    // points decides whether it counts as a swipe.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(card, Qt::LeftButton, {}, from);
        QTest::mouseMove(card, (from + to) / 2);
        QTest::mouseRelease(card, Qt::LeftButton, {}, to);
    };
    // Upwards over two thirds of the height: the next article, index 0 to 1. The 20 pixels further
    // down are too short and leave it at 1.
    drag(middle + QPoint(0, reach), middle - QPoint(0, reach));
    QCOMPARE(card->ArtNrIndex(), 1);
    drag(middle + QPoint(0, 20), middle);
    QCOMPARE(card->ArtNrIndex(), 1);
    QTest::keyClick(card, Qt::Key_Right);
    QCOMPARE(card->ArtNrIndex(), 2);
    // Two steps back, from index 2 to 0.
    QTest::keyClick(card, Qt::Key_Left);
    QTest::keyClick(card, Qt::Key_Left);
    QCOMPARE(card->ArtNrIndex(), 0);
    QVERIFY(WaitForName(card, 1));

    // A grid with the focus keeps the swipe for its own scrolling.
    auto *grid = new QTableView(card);
    grid->show();
    grid->setFocus();
    // Focus may arrive only after the window system has answered, so it is polled.
    QTRY_VERIFY(grid->hasFocus());
    // The false tells the caller that the card did not take the swipe; neither article nor tab may
    // change.
    QVERIFY(!card->Swipe(TArtikelDetailNewFr::TSwipe::Up));
    QCOMPARE(card->ArtNrIndex(), 0);
    QCOMPARE(card->Tabs()->currentIndex(), 0);
}

// --- Tabs --------------------------------------------------------------------------------------

void tst_ArticleCard::tabsLoadOnceForEachArticle()
{
    fworld->store.ActiveDetailTab = TArtikelDetailNewFr::tabProduktinfo;
    TArtikelDetailNewFr *card = fworld->OpenCard([](IArtikelCard &) {});
    QVERIFY(card);
    QCOMPARE(card->Tabs()->currentIndex(), int(TArtikelDetailNewFr::tabProduktinfo));
    QVERIFY(OpenLog().isEmpty()); // nothing loads before there is an article
    card->LoadArtikel(1);
    QVERIFY(CardWorld::Idle());
    QCOMPARE(OpenLog(), QStringList{QStringLiteral("TArtikelAnsichtFr.Init(1)")});

    QSignalSpy loading(card, &TArtikelDetailNewFr::TabContentLoading);
    // Three of these five changes show the extended tab, yet only the first loads it. Coming back
    // to a loaded tab costs nothing.
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabKompakt);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabKompakt);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
    QCOMPARE(loading.count(), 1);
    // The shared settings follow each change of tab, so the next card opens on the same one.
    QCOMPARE(fworld->store.ActiveDetailTab, int(TArtikelDetailNewFr::tabErweitert));

    // After the next article every tab loads once more, the one shown during the load too.
    card->LoadArtikel(2);
    QVERIFY(CardWorld::Idle());
    // Cleared once the article is there, so the count below covers only the two tab changes that
    // follow.
    loading.clear();
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabKompakt);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
    QCOMPARE(loading.count(), 1);

    // "Optionen" gets the article's data row.
    OpenLog().clear();
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabOptionen);
    // The name in the entry comes from the row itself, so it proves that the panel got the data of
    // article 2 and not those of 1.
    QCOMPARE(OpenLog(),
             QStringList{QStringLiteral("TArtikelOptionsFr.Init(2,Sofa Berga 2-Sitzer)")});
}

void tst_ArticleCard::statisticsGroupIsSharedAndReloads()
{
    fworld->store.ActiveDetailTab = TArtikelDetailNewFr::tabErweitert;
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card);
    QCOMPARE(card->comboStats->count(), 20);
    // The combo box keeps the group as text, in the same form the settings give it, so the two can
    // be compared directly.
    QCOMPARE(card->comboStats->currentData().toString(),
             fworld->store.GetCurrentStatGrp().GetAsString());

    QSignalSpy ranks(card, &TArtikelDetailNewFr::RangValuesRequested);
    // Choosing another group asks for the ranks once, stores the choice and marks the tab as not
    // loaded. All three are checked without waiting, so they happen within this call.
    card->comboStats->setCurrentIndex(2);
    QCOMPARE(ranks.count(), 1);
    const QString chosen = card->comboStats->currentData().toString();
    QCOMPARE(fworld->store.GetCurrentStatGrp().GetAsString(), chosen);
    QVERIFY(!card->IsLoaded(TArtikelDetailNewFr::tabErweitert));

    // The next card preselects the group.
    TArtikelDetailNewFr *next = OpenLoaded(2);
    QVERIFY(next && next != card);
    // The second card was never told the group; it takes it from the settings both cards share.
    QCOMPARE(next->comboStats->currentData().toString(), chosen);
}

void tst_ArticleCard::groupStatisticsNeedTheArticleData()
{
    // The delay makes sure the click below comes before the article's data.
    fserver->AddFault({{"method", "ArtikelInclDB"}, {"delayMs", 1000}});
    TArtikelDetailNewFr *card = fworld->OpenCard([](IArtikelCard &c) { c.LoadArtikel(1); });
    QVERIFY(card);
    card->Layout30Click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Artikel data not loaded yet.."));
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Info"));
    // Lets the delayed answer arrive while the card still exists, before cleanup takes the world
    // down.
    QVERIFY(CardWorld::Idle());
}

void tst_ArticleCard::topCellsFireOnlyWithSearchBar()
{
    QList<TRangUmsatzTyp> fired;
    // Both cards get the same handler, so the list given to the second one is the only difference
    // between them.
    const auto bind = [&](IArtikelCard &c) {
        c.SetOnShowGB([&](int, const QString &, int, TRangUmsatzTyp typ) { fired << typ; });
    };
    TArtikelDetailNewFr *alone = fworld->OpenCard([&](IArtikelCard &c) {
        bind(c);
        c.LoadArtikel(1);
    });
    QVERIFY(alone && CardWorld::Idle());
    // The cell can be clicked, but without a list the click must not reach the handler.
    alone->fKompakt.at(QStringLiteral("Top U")).icon->click();
    QVERIFY(fired.isEmpty());

    TArtikelDetailNewFr *listed = fworld->OpenCard([&](IArtikelCard &c) {
        bind(c);
        c.Init({1, 2}, 0);
        c.LoadArtikel(1);
    });
    QVERIFY(listed && CardWorld::Idle());
    listed->fKompakt.at(QStringLiteral("Top U")).icon->click();
    listed->fKompakt.at(QStringLiteral("Top M")).icon->click();
    QCOMPARE(fired, (QList<TRangUmsatzTyp>{TRangUmsatzTyp::rutUmsatz, TRangUmsatzTyp::rutMenge}));
}

void tst_ArticleCard::zigZagOnStockTogglesConfidentialFigures_data()
{
    QTest::addColumn<QList<int>>("stroke"); // x positions of one stroke
    QTest::addColumn<int>("toggles");
    // This stroke turns twice, at 110 and at 10, and toggles. "There and back" turns only once,
    // which is not enough.
    QTest::newRow("zig-zag") << QList<int>{10, 60, 110, 60, 10, 60, 110} << 1;
    QTest::newRow("one way") << QList<int>{10, 60, 110, 160} << 0;
    QTest::newRow("there and back") << QList<int>{10, 60, 110, 60, 10} << 0;
    // Several turns, but all within 10 pixels: the width of the movement counts too, so an
    // unsteady finger toggles nothing.
    QTest::newRow("trembling tap") << QList<int>{50, 55, 45, 55, 45, 50} << 0;
}

void tst_ArticleCard::zigZagOnStockTogglesConfidentialFigures()
{
    QFETCH(QList<int>, stroke);
    QFETCH(int, toggles);
    TMainOptionsFr *options = fworld->form->GetMainOptions();
    // The entry is added by hand so that there is something for the stroke to click; the signal
    // spied on below is that click.
    options->AddItem(QStringLiteral("MainFrame_Secrets"), QStringLiteral("Rohertrag/DB"));
    QSignalSpy clicked(options, &TMainOptionsFr::ItemClicked);
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card);
    QWidget *cell = card->fKompakt.at(QStringLiteral("Bestand")).frame;
    // Sends events built by hand straight to the cell, so that each move carries the held button
    // and an exact x position.
    const auto send = [cell](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 10), cell->mapToGlobal(QPointF(x, 10)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(cell, &event);
    };
    send(QEvent::MouseButtonPress, stroke.first(), Qt::LeftButton);
    for (int x : stroke)
        send(QEvent::MouseMove, x, Qt::LeftButton);
    // On release no button is held any more, hence NoButton, while the event still names the left
    // one as its cause.
    send(QEvent::MouseButtonRelease, stroke.last(), Qt::NoButton);
    QCOMPARE(clicked.count(), toggles);
}

void tst_ArticleCard::hiddenTabsAreNeverShownOrLoaded()
{
    // Jürgen holds only "ArtikelstammKompakt"; the last card was left on "Optionen".
    fworld->store.ActiveDetailTab = TArtikelDetailNewFr::tabOptionen;
    // The stored tab is not allowed for this user, so the card has to fall back on the first one.
    TArtikelDetailNewFr *card = OpenLoaded(1);
    QVERIFY(card);
    QVERIFY(card->Tabs()->isTabVisible(TArtikelDetailNewFr::tabKompakt));
    for (int tab = TArtikelDetailNewFr::tabErweitert; tab < TArtikelDetailNewFr::kTabCount; ++tab)
        QVERIFY2(!card->Tabs()->isTabVisible(tab), qPrintable(QString::number(tab)));
    QCOMPARE(card->Tabs()->currentIndex(), int(TArtikelDetailNewFr::tabKompakt));

    // Even made current from outside, a hidden tab loads nothing.
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabOptionen);
    card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabProduktinfo);
    QVERIFY(OpenLog().isEmpty());
    // The forbidden tabs must not be remembered either, or the next card would try to open on one
    // of them.
    QCOMPARE(fworld->store.ActiveDetailTab, int(TArtikelDetailNewFr::tabKompakt));
}

// --- Watch list --------------------------------------------------------------------------------

void tst_ArticleCard::watchListChangesLocallyOnlyAfterTheServer_data()
{
    QTest::addColumn<bool>("knownLocally");
    QTest::addColumn<bool>("serverFails");
    QTest::newRow("known list") << true << false;
    QTest::newRow("list unknown here") << false << false;
    QTest::newRow("server refuses") << true << true;
}

void tst_ArticleCard::watchListChangesLocallyOnlyAfterTheServer()
{
    QFETCH(bool, knownLocally);
    QFETCH(bool, serverFails);
    const int nr = 1; // anna's first watch list on the server
    TArtikelDetailNewFr *card = OpenLoaded(3);
    QVERIFY(card);
    // The side panel's chooser has loaded the lists into the store; the device knows list 1 or
    // no list at all.
    fworld->store.MerkListen.ClearListen();
    if (knownLocally)
        fworld->store.MerkListen.AddListe(nr, QStringLiteral("Angebote Herbst"), false);
    if (serverFails)
        fserver->AddFault({{"method", "AddToMerkliste"}, {"status", 500}, {"body", "kaputt"}});
    fserver->ClearLog();

    card->MerkListeSelected(nr);
    // Nothing changes here before the server has answered.
    if (knownLocally)
        QVERIFY(fworld->store.MerkListen.Listen.at(0).ArtikelList.empty());
    QVERIFY(CardWorld::Idle());

    const QJsonArray calls = fserver->LogOf(QStringLiteral("AddToMerkliste"));
    // One call in all three cases; a refused one is not sent again.
    QCOMPARE(calls.size(), 1);
    // After a refusal neither the success message nor a local entry may appear, or the device
    // would show an article the server does not have on the list.
    if (serverFails) {
        QVERIFY(fworld->DialogText()
                != QStringLiteral("Artikel in die ausgewählte Merkliste hinzugefügt"));
        QVERIFY(fworld->store.MerkListen.Listen.at(0).ArtikelList.empty());
        return;
    }
    // Also expected when the device does not know the list: the server has taken the article, and
    // there is just nothing to update here.
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Artikel in die ausgewählte Merkliste hinzugefügt"));
    if (knownLocally) {
        QCOMPARE(fworld->store.MerkListen.Listen.at(0).ArtikelList.size(), size_t(1));
        QCOMPARE(fworld->store.MerkListen.Listen.at(0).ArtikelList.at(0).ArtNr, 3);
    }
}

// --- Signpost and command selector ---------------------------------------------------------------

void tst_ArticleCard::signPostOffersRegisteredViews()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TPreiseListFr>(kPreiseListScreen);
    registry.Register<TArtikelDatenpoolFr>();
    registry.Register<TArtikelTivomarkMarktpreiseFr>();
    registry.Register<TArtikelPreisentwicklungFr>();
    // The registry is shared by the whole program. The guard removes the four screens even when a
    // failed check leaves the function early, so other tests do not find them.
    const auto unregister = qScopeGuard([&registry] {
        for (const char *name : {"TPreiseListFr", "TArtikelDatenpoolFr",
                                 "TArtikelTivomarkMarktpreiseFr", "TArtikelPreisentwicklungFr"})
            registry.Unregister(QString::fromLatin1(name));
    });

    TArtstBrutSignPostFr signpost;
    signpost.Init(1);
    // A second Init has to rebuild the list and not append to it, otherwise eight entries would
    // show instead of four.
    signpost.Init(2);
    QCOMPARE(signpost.ListView1->count(), 4);
    // The fifth entry depends on a handler being set and appears with the next Init, after the
    // four views.
    signpost.SetOnPreisGruppenClicked([] {});
    signpost.Init(2);
    QCOMPARE(signpost.ListView1->count(), 5);
    QCOMPARE(signpost.ListView1->item(4)->text(), QStringLiteral("Preisgruppen"));

    // In the card: the card asks for the price groups itself, so all five show; a tap opens the
    // view for the shown article and closes the popover.
    TArtikelDetailNewFr *card = OpenLoaded(5);
    QVERIFY(card);
    QCOMPARE(card->SignPost()->ListView1->count(), 5);
    card->findChild<QToolButton *>(QStringLiteral("btnBrutto"))->click();
    QVERIFY(card->SignPostPopover()->isVisible());
    QListWidget *list = card->SignPost()->ListView1;
    // Raises the list's signal directly instead of clicking on a pixel. The tick after it is
    // needed because the timers are driven by hand.
    Q_EMIT list->itemClicked(list->item(0));
    fworld->Tick();
    QCOMPARE(OpenLog(), QStringList{QStringLiteral("TPreiseListFr.Init(5)")});
    QVERIFY(card->SignPostPopover()->isHidden());
}

void tst_ArticleCard::commandSelector()
{
    TCustomSelOnlyImageFr selector;
    selector.Init(false);
    QCOMPARE(selector.ListView1->item(0)->text(), QStringLiteral("Artikel"));
    // Without the shelf entry there are eight rows; the height is that of the rows plus 5.
    QCOMPARE(selector.RealHeight(), 8 * Style::Metrics().listItemHeight + 5);

    TCustomSelOnlyImageFr withShelf;
    withShelf.Init(true);
    // Starts with a text, so the empty value expected for the shelf entry can only come from the
    // handler.
    QVariant value = QStringLiteral("unset");
    withShelf.SetOnItemClicked([&](const QVariant &v) { value = v; });
    Q_EMIT withShelf.ListView1->itemClicked(withShelf.ListView1->item(0));
    QCOMPARE(withShelf.ListView1->item(0)->text(), QStringLiteral("Virtual Shelf"));
    QVERIFY(value.toString().isEmpty());
    // The shelf entry stands first and moves the others down by one, so index 8 is the last row
    // and "Artikel" is found at 1.
    Q_EMIT withShelf.ListView1->itemClicked(withShelf.ListView1->item(8));
    QCOMPARE(value.toString(), QStringLiteral("vonvs"));
    // Hiding removes the texts from the rows themselves, so they have to be kept elsewhere to come
    // back when shown again.
    withShelf.SetTextVisible(false);
    QVERIFY(withShelf.ListView1->item(1)->text().isEmpty());
    withShelf.SetTextVisible(true);
    QCOMPARE(withShelf.ListView1->item(1)->text(), QStringLiteral("Artikel"));
}

// --- One catalogue ------------------------------------------------------------------------------

void tst_ArticleCard::cardsShowTheSearchedArticles()
{
    // Five articles as the article search lists them, each opened on its card as the search does.
    bool more = false;
    // The rows are fetched straight from the server interface and serve as the expectation,
    // independent of what the card loads for itself.
    std::unique_ptr<MemTable> rows
            = ClientModule2->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                    QStringLiteral("artbez"), QStringLiteral("Sofa"), nullptr, nullptr, nullptr,
                    200, 1, more);
    // With fewer than two rows the loop below would never swipe.
    QVERIFY(rows->RecordCount() >= 2);
    QList<int> artnrs;
    for (rows->First(); !rows->Eof() && artnrs.size() < 5; rows->Next())
        artnrs.append(rows->FieldByName(QStringLiteral("artnr")).AsInteger());

    TArtikelDetailNewFr *card = OpenLoaded(artnrs.first(), artnrs, 0);
    QVERIFY(card);
    for (int i = 0; i < artnrs.size(); ++i) {
        // The first article is already on the card; from the second on, each is reached by a swipe
        // through the list.
        if (i > 0) {
            card->Swipe(TArtikelDetailNewFr::TSwipe::Up);
            QVERIFY(WaitForName(card, artnrs.at(i)));
        }
        // Moves the table to the article's row. The lambda below reads the current row, so it
        // depends on this call.
        QVERIFY(rows->Locate(QStringLiteral("artnr"), QVariantList{artnrs.at(i)}));
        const auto text = [&](const char *name) {
            return rows->FieldByName(QString::fromLatin1(name)).AsString();
        };
        QCOMPARE(card->lblName->text(), text("fabrikat") + QLatin1Char(' ') + text("artbez"));
        QCOMPARE(card->lblBigPrice->text(),
                 TVelkoraFr::MoneyStr(rows->FieldByName(QStringLiteral("brutto")).AsFloat()));

        // The card's stock is the sum over the stores of the session's branch.
        std::unique_ptr<MemTable> stores
                = ClientModule2->GetArtikelMethodsDMClient()->ArtikelLagerBestaende(artnrs.at(i));
        double sum = 0;
        for (stores->First(); !stores->Eof(); stores->Next())
            if (stores->FieldByName(QStringLiteral("filiale")).AsInteger()
                == fworld->dm.GetCurrentFiliale())
                sum += stores->FieldByName(QStringLiteral("bestand")).AsFloat();
        // The shortest form drops needless decimals, so a sum of 4.0 is compared as "4", the way
        // the card writes it.
        QCOMPARE(card->Figures().bestand,
                 QLocale().toString(sum, 'f', QLocale::FloatingPointShortest));
    }
}

// Pictures of the card at phone and tablet size when VELKORA_GRAB_DIR names a folder.
void tst_ArticleCard::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("VELKORA_GRAB_DIR is not set");
    const QList<std::pair<QString, QSize>> sizes{{QStringLiteral("phone"), QSize(400, 720)},
                                                 {QStringLiteral("tablet"), QSize(1024, 768)}};
    // Both properties are on before the cards open, so the pictures include the confidential
    // figures and the charts.
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility), true);
    fworld->form->SetGlobalProperty(QString::fromLatin1(GlobalProperty::kChartsVisibility), true);
    for (const auto &[device, size] : sizes) {
        fworld->form->resize(size);
        fworld->store.ActiveDetailTab = TArtikelDetailNewFr::tabKompakt;
        TArtikelDetailNewFr *card = OpenLoaded(2, {12, 2, 3}, 1);
        QVERIFY(card);
        // Pending layout and paint work is run first, so the picture shows the state after the
        // last step. The file name is made of device and step, as in card-phone-kompakt.png.
        const auto grab = [&, device = device](const QString &name) {
            QCoreApplication::processEvents();
            fworld->form->grab().save(dir + QStringLiteral("/card-%1-%2.png").arg(device, name));
        };
        grab(QStringLiteral("kompakt"));
        card->findChild<QToolButton *>(QStringLiteral("btnBrutto"))->click();
        grab(QStringLiteral("signpost"));
        // Each popover is closed after its picture, or it would cover the next one.
        card->SignPostPopover()->hide();
        card->findChild<QToolButton *>(QStringLiteral("imgWebshop"))->click();
        grab(QStringLiteral("commands"));
        card->URLCommandPopover()->hide();
        fworld->form->ShowMVRight();
        QVERIFY(CardWorld::Idle());
        grab(QStringLiteral("merkliste"));
        fworld->form->HideMVRight();
        card->Tabs()->setCurrentIndex(TArtikelDetailNewFr::tabErweitert);
        QVERIFY(CardWorld::Idle());
        grab(QStringLiteral("erweitert"));
        TArtikelCardChartView *chart = card->CardCharts().View(QStringLiteral("Chart1"));
        card->ChartMaximized(chart);
        grab(QStringLiteral("chart-maximiert"));
        // Puts the maximised chart back into its cell; otherwise it would still lie over the form
        // when the next size is photographed.
        card->ResetChartView();
    }
}

VELKORA_TEST_MAIN(tst_ArticleCard)
#include "tst_ArticleCard.moc"
