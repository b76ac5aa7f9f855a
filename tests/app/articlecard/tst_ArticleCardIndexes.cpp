// The article's procurement and sales card indexes on the logged-in shell against the reference
// server (sampledata/730_article_card_indexes.sql): article 100001 has 230 purchase movements of
// the nine kinds in the session's branch 1 over the last 88 days (46 receipts) and twelve more in
// branch 2; its sales are 30 documents over the last 88 days, ten of them invoices (nine in
// branch 1), to the located customers 1 to 8 and to customer 20002, who has no coordinates. The
// purchasing screen, which a row's document opens, stands in under its door name.

#include "ShellWorld.h"
#include "TempAppFolder.h"

#include "app/analytics/AnalyticsRegistration.h"
#include "app/analytics/MapFr.h"
#include "app/articlecard/ArticleCardRegistration.h"
#include "app/articlecard/ArtikelKarteiFr.h"
#include "app/articlecard/BeschaffungKarteiFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/pickers/KarteiOptions.h"
#include "gui/components/Grids.h"
#include "gui/components/SmallControls.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSet>

namespace {

// The article all tests here open. Its row counts (46, 230 and 9) come from the sample data, so
// another article needs new counts too.
constexpr int kArtikel = 100001;

QStringList &Opened()
{
    static QStringList log;
    return log;
}

// The purchasing screen as the card index opens it: by its door name, then the document.
class TBestellungStandIn : public TVelkoraFr,
                           public IArtikelListScreen,
                           public IBestellungBelegScreen
{
    Q_OBJECT

public:
    using TVelkoraFr::TVelkoraFr;
    // Leaves no log entry, so a test expecting a document number fails if the screen was opened
    // through the article list instead.
    void InitArtikel(const QList<int> &) override {}
    void InitBestellung(int rechnr) override
    {
        Opened() << QStringLiteral("Bestellung %1").arg(rechnr);
    }
};

// One parameter array for each logged call, in the order of the log. The size of the result is
// therefore the number of requests sent since the last ClearLog().
QList<QJsonArray> Params(const TRefServer &server, const QString &method)
{
    QList<QJsonArray> out;
    for (const QJsonValue v : server.LogOf(method))
        out << TRefServer::Params(v);
    return out;
}

// The values of a list contract as the server's log holds it.
QJsonArray Values(const QJsonValue &logged)
{
    QJsonValue v = logged;
    // The brackets make the text a JSON array whatever it holds: "[1,2]" becomes "[[1,2]]", and
    // element 0 is the list again. Text that does not parse gives an undefined value, which ends
    // below as an empty array.
    if (v.isString())
        v = QJsonDocument::fromJson("[" + logged.toString().toUtf8() + "]").array().at(0);
    // A plain array is taken as it is, an object through fields and Values. A missing key on that
    // path also gives an empty array.
    return v.isArray() ? v.toArray()
                       : v.toObject()[QStringLiteral("fields")]
                                 .toObject()[QStringLiteral("Values")]
                                 .toArray();
}

QList<int> Ints(const QJsonArray &a)
{
    QList<int> out;
    for (const QJsonValue v : a)
        out << v.toInt();
    return out;
}

// Periods are logged as day numbers, so expected dates go through the same conversion before they
// are compared.
double Day(const QDate &d)
{
    return DayNumber::FromDate(d);
}

} // namespace

// The server lives for the whole run, while folder, settings and shell are rebuilt for each test
// row. Tests therefore share only the server's data. They count requests from the log, which
// init() empties once the shell has come to rest.
class tst_ArticleCardIndexes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any screen exists, because the tests compare German texts such as
        // "10.12.2025" and amounts with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        fserver = std::make_unique<TRefServer>();
        RegisterShellScreens();
        RegisterAnalyticsScreens();
        RegisterArticleCardScreens();
        TScreenRegistry::Instance().RegisterStandIn<TBestellungStandIn>(kBestellungScreen);
    }
    void init()
    {
        fhome = std::make_unique<TempAppFolder>();
        fgrids = std::make_unique<TGridSettingsDM>();
        fworld = std::make_unique<ShellWorld>(*fserver);
        fworld->form->resize(1024, 768);
        // Switched on for every test here. The sales test reads the formatted erohertrag and db
        // values.
        fworld->form->SetGlobalProperty(GlobalProperty::kRohDBVisibility, true);
        fkund = std::make_unique<TKundSettingsDM>();
        KarteiOptions::InitKarteiOptions(*fworld->form->Host());
        // The log may be cleared only after the shell's own start-up requests are through.
        // Otherwise they could be counted as requests of the screen under test.
        QVERIFY(fworld->Idle());
        Opened().clear();
        fserver->ClearLog();
    }
    void cleanup()
    {
        // The null date drops a day fixed by the test, so that the next one, which may rely on
        // sample data relative to the real day, does not inherit it.
        PeriodRules::SetTodayForTesting(QDate());
        // The shell and its screens go first, while both settings modules and the folder still
        // exist.
        fworld.reset();
        fkund.reset();
        fgrids.reset();
        fhome.reset();
    }
    void cleanupTestCase() { fserver.reset(); }

    void procurementOpensWithTheOpenersKindOnly_data();
    void procurementOpensWithTheOpenersKindOnly();
    void procurementPagesThroughTheKinds();
    void procurementColumnsSortByTheirKey_data();
    void procurementColumnsSortByTheirKey();
    void procurementRowOpensThePurchaseDocument();
    void salesOpensOverTheOpenersDays_data();
    void salesOpensOverTheOpenersDays();
    void salesRowsFormatsAndMap();

private:
    template<class T>
    T *Open(const QString &name)
    {
        // Gives null when the name opens a screen of another class, which the check below then
        // reports.
        auto *screen = qobject_cast<T *>(fworld->form->OpenFrame(name));
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer. The lambda gives it a void function to leave; a failure is recorded,
        // and Open() itself carries on to its return.
        [&] {
            QVERIFY(screen);
        }();
        return screen;
    }
    // Opens the screen and waits for the first answer, so callers can read the row count at once.
    // Without a fixed day the period ends on the real day, and its 90 days cover the 88 days of
    // sample movements.
    TBeschaffungKarteiFr *Procurement(TEinkaufsArt kind)
    {
        auto *list = Open<TBeschaffungKarteiFr>(kBeschaffungKarteiScreen.ClassName());
        list->Init(kArtikel, kind);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return list;
    }
    // repaint() paints the scrolled view at once instead of queueing it, and the pending events
    // are then handled. The next page arrives later, so callers still have to wait for the row
    // count to grow.
    void ScrollToEnd(QAbstractItemView *view)
    {
        view->scrollToBottom();
        view->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    // Takes two pictures, for example "beschaffung-kartei-tablet" and "beschaffung-kartei-phone".
    // The events handled after each resize let the layout settle first. The size from init() is
    // restored at the end, so the rest of the test goes on in the tablet layout.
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
    std::unique_ptr<TempAppFolder> fhome;
    std::unique_ptr<TGridSettingsDM> fgrids;
    std::unique_ptr<ShellWorld> fworld;
    std::unique_ptr<TKundSettingsDM> fkund;
};

// --- Procurement --------------------------------------------------------------------------------

void tst_ArticleCardIndexes::procurementOpensWithTheOpenersKindOnly_data()
{
    QTest::addColumn<TEinkaufsArt>("kind");
    QTest::addColumn<QString>("button");
    // Each row pairs the kind an opener passes with the caption of the one button that must then
    // be pressed.
    QTest::newRow("L-Me") << TEinkaufsArt::eaZugang << QStringLiteral("Zugang");
    QTest::newRow("Bestellt") << TEinkaufsArt::eaBestellung << QStringLiteral("Bestellung");
}

void tst_ArticleCardIndexes::procurementOpensWithTheOpenersKindOnly()
{
    QFETCH(TEinkaufsArt, kind);
    QFETCH(QString, button);
    const QDate today(2026, 3, 10);
    // Fixed before the screen opens, because the period is counted from this day: 90 days before
    // 10 March 2026 is 10 December 2025, the start the label must show.
    PeriodRules::SetTodayForTesting(today);
    auto *list = Open<TBeschaffungKarteiFr>(kBeschaffungKarteiScreen.ClassName());
    // Whatever branches an opener or the shared filter would give, the session's alone is asked.
    list->SetFilListSpec({2, 3});
    list->Init(kArtikel, kind);
    QVERIFY(fworld->Idle());

    QStringList labels, pressed;
    // Collects the captions of all the buttons and of the pressed ones separately. The size shows
    // that all nine kinds are offered, the second list that exactly one is active.
    for (TMRecPress *b : list->findChildren<TMRecPress *>()) {
        labels << b->LabelText();
        QVERIFY(b->width() >= TBeschaffungKarteiFr::kKindButtonWidth);
        if (b->IsPressed())
            pressed << b->LabelText();
    }
    QCOMPARE(labels.size(), 9);
    QCOMPARE(pressed, QStringList{button});
    QVERIFY(list->btnGruppe->isHidden());
    QVERIFY(!list->IsMapRequired());

    // Exactly one request: setting the branches before Init() must not start a search of its own.
    const QList<QJsonArray> calls = Params(*fserver, QStringLiteral("BeschaffungNeu"));
    QCOMPARE(calls.size(), 1);
    // Parameters are checked by position: 0 article, 1 page, 2 page length, 4 branches, 5 and 6
    // the period, 7 the kinds. The sort key and its direction follow at 8 and 9.
    const QJsonArray &p = calls.first();
    QCOMPARE(p.at(0).toInt(), kArtikel);
    QCOMPARE(p.at(1).toInt(), 1);
    QCOMPARE(p.at(2).toInt(), TBeschaffungKarteiFr::kPageLength);
    QVERIFY(Values(p.at(3)).isEmpty());
    QCOMPARE(Ints(Values(p.at(4))), QList<int>{1});
    // From 90 days back to the end of today.
    QCOMPARE(p.at(5).toDouble(), Day(today.addDays(-90)));
    // The upper bound is the start of the following day, 11 March, so movements during today still
    // count. The label below names today itself as the last day.
    QCOMPARE(p.at(6).toDouble(), Day(today.addDays(1)));
    QCOMPARE(Ints(Values(p.at(7))), QList<int>{int(kind)});
    QCOMPARE(list->lblPeriode->text(), QStringLiteral("10.12.2025 - 10.03.2026"));
}

void tst_ArticleCardIndexes::procurementPagesThroughTheKinds()
{
    auto *list = Procurement(TEinkaufsArt::eaZugang);
    // The 46 receipts of branch 1 fit on the first page, so the grid already knows that nothing
    // more will come.
    QCOMPARE(list->VirtualTable1.RecordCount(), 46);
    QVERIFY(list->gridData->GetAllLoaded());
    // Every other kind pressed: with no done states to choose, each press searches at once.
    for (TMRecPress *b : list->findChildren<TMRecPress *>())
        if (!b->IsPressed()) {
            b->Click();
            QVERIFY(fworld->Idle());
        }
    // All nine kinds give 230 rows, of which only the first page of 100 is loaded. Scrolling then
    // brings 100 more and finally the last 30.
    QCOMPARE(list->VirtualTable1.RecordCount(), 100);
    // Drops the searches caused by the clicks, so the log holds only the pages fetched by
    // scrolling.
    fserver->ClearLog();
    ScrollToEnd(list->gridData);
    // Scrolling only starts the load, so the row count is polled for up to ten seconds.
    QVERIFY(QTest::qWaitFor([&] { return list->VirtualTable1.RecordCount() == 200; }, 10000));
    QVERIFY(fworld->Idle());
    ScrollToEnd(list->gridData);
    QVERIFY(QTest::qWaitFor([&] { return list->VirtualTable1.RecordCount() == 230; }, 10000));
    QVERIFY(fworld->Idle());
    QVERIFY(list->gridData->GetAllLoaded());
    QList<int> pages;
    for (const QJsonArray &p : Params(*fserver, QStringLiteral("BeschaffungNeu")))
        pages << p.at(1).toInt();
    // Pages 2 and 3 once each: scrolling neither repeats a page nor starts again at page 1.
    QCOMPARE(pages, (QList<int>{2, 3}));
    QSet<int> branches;
    for (int r = 0; r < list->VirtualTable1.RecordCount(); ++r) {
        // Record numbers start at 1, the loop at 0. The twelve movements of branch 2 would add a
        // second value to the set.
        list->VirtualTable1.SetRecNo(r + 1);
        branches << list->VirtualTable1.FieldByName(QStringLiteral("filiale")).AsInteger();
    }
    QCOMPARE(branches, QSet<int>{1});
    Grab(QStringLiteral("beschaffung-kartei"));

    // A released kind reloads with the remaining ones, in button order.
    fserver->ClearLog();
    list->findChild<TMRecPress *>(QStringLiteral("typ0"))->Click();
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = Params(*fserver, QStringLiteral("BeschaffungNeu"));
    QCOMPARE(calls.size(), 1);
    // The expected order is that of the buttons, not of the numbers, so a list sorted on the way
    // would fail.
    QCOMPARE(Ints(Values(calls.first().at(7))), (QList<int>{1, 2, 20, 10, 3, 11, 9, 21}));
    // The count is back at one page: the 230 rows were replaced and paging began again, with more
    // rows still to fetch.
    QCOMPARE(list->VirtualTable1.RecordCount(), 100);
    QVERIFY(!list->gridData->GetAllLoaded());
}

void tst_ArticleCardIndexes::procurementColumnsSortByTheirKey_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    // The index is at once the grid position and the server's sort key. Moving a column in the
    // grid therefore breaks the test until this list and the key mapping agree again.
    const char *fields[] = {"filiale",   "art",    "art2",     "lsnr",   "lidatum",
                            "lieferant", "menge",  "eckpreis", "rpreis", "npreis",
                            "orechnr",   "termin", "anl_dat",  "vnr",    "rechnr"};
    for (int c = 0; c < 15; ++c)
        QTest::addRow("%d %s", c, fields[c]) << c << QString::fromLatin1(fields[c]);
}

void tst_ArticleCardIndexes::procurementColumnsSortByTheirKey()
{
    QFETCH(int, column);
    QFETCH(QString, field);
    // Receipts fit on one page, so the order of all the rows can be checked without scrolling.
    auto *list = Procurement(TEinkaufsArt::eaZugang);
    // The grid's column of that position shows the field the key sorts by.
    QCOMPARE(list->gridData->Column(column).ID, field);
    fserver->ClearLog();
    list->gridDataColumnSorted(column, false);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> calls = Params(*fserver, QStringLiteral("BeschaffungNeu"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().at(8).toInt(), int(TBeschaffungKarteiFr::SortKeyOfColumn(column)));
    // The check above only compares the request with the screen's own mapping. This one ties the
    // mapping to the column position, so an error in the mapping itself shows as well.
    QCOMPARE(calls.first().at(8).toInt(), column);
    QCOMPARE(calls.first().at(9).toBool(), false);
    // And the server sorted the rows by that column.
    const MemField &f = list->VirtualTable1.FieldByName(field);
    QVariant previous;
    // Compares each value with the last one that was not null, so nulls may stand anywhere. Only a
    // greater predecessor fails: 5, 5, 7 passes, 7, 5 does not.
    for (int r = 0; r < list->VirtualTable1.RecordCount(); ++r) {
        const QVariant v = f.VariantAt(list->VirtualTable1.RowAt(r));
        if (v.isNull())
            continue;
        if (!previous.isNull())
            QVERIFY2(QVariant::compare(previous, v) != QPartialOrdering::Greater,
                     qPrintable(previous.toString() + QStringLiteral(" > ") + v.toString()));
        previous = v;
    }
}

void tst_ArticleCardIndexes::procurementRowOpensThePurchaseDocument()
{
    // The purchasing screen is secured.
    fworld->Grant({kBestellungScreen.ClassName()});
    auto *list = Procurement(TEinkaufsArt::eaBestellung);
    QVERIFY(list->VirtualTable1.RecordCount() > 0);
    // Columns outside the server's fifteen have no sort key.
    for (int column : {-1, 15})
        QVERIFY_THROWS_EXCEPTION(Exception, TBeschaffungKarteiFr::SortKeyOfColumn(column));
    list->VirtualTable1.SetRecNo(1);
    // Read before the tap, from record 1, which is grid row 0. The column to tap is looked up by
    // its ID, not by a fixed position.
    const int rechnr = list->VirtualTable1.FieldByName(QStringLiteral("rechnr")).AsInteger();
    list->GridTap(0, list->gridData->RealColumnByID(QStringLiteral("rechnr")));
    // Comparing the whole list also shows that the document was opened only once.
    QCOMPARE(Opened(), QStringList{QStringLiteral("Bestellung %1").arg(rechnr)});
}

// --- Sales --------------------------------------------------------------------------------------

void tst_ArticleCardIndexes::salesOpensOverTheOpenersDays_data()
{
    QTest::addColumn<int>("days");
    // The number is the length of the period in days: with today fixed at 10 March 2026, 90 starts
    // on 10 December 2025 and 30 on 8 February 2026.
    QTest::newRow("V-Kartei, VM90") << 90;
    QTest::newRow("VM30") << 30;
}

void tst_ArticleCardIndexes::salesOpensOverTheOpenersDays()
{
    QFETCH(int, days);
    const QDate today(2026, 3, 10);
    PeriodRules::SetTodayForTesting(today);
    // The customer settings' period is another one: the opener's wins.
    fkund->FPeriod.SetPeriod(QDateTime(QDate(2023, 2, 6), QTime()),
                             QDateTime(QDate(2023, 2, 6), QTime()));
    auto *list = Open<TArtikelKarteiFr>(kArtikelKarteiScreen.ClassName());
    list->Init(kArtikel, days);
    QVERIFY(fworld->Idle());
    // The very first request carries the article and the period: no search with article 0.
    const QList<QJsonArray> calls = Params(*fserver, QStringLiteral("KarteiOB"));
    QCOMPARE(calls.size(), 1);
    const QJsonArray &p = calls.first();
    QCOMPARE(p.at(0).toInt(), kArtikel);
    QCOMPARE(p.at(4).toDouble(), Day(today.addDays(-days)));
    QCOMPARE(p.at(5).toDouble(), Day(today.addDays(1)));
    // Sorted by document number, newest first.
    QCOMPARE(p.at(6).toInt(), TArtikelKarteiFr::kSortByRechnr);
    QCOMPARE(p.at(7).toBool(), true);
}

void tst_ArticleCardIndexes::salesRowsFormatsAndMap()
{
    auto *list = Open<TArtikelKarteiFr>(kArtikelKarteiScreen.ClassName());
    list->Init(kArtikel, 90);
    QVERIFY(fworld->Idle());
    // The session's branch's invoices, in one answer, by descending document number.
    MemTable &t = list->VirtualTable1;
    QCOMPARE(t.RecordCount(), 9);
    QVERIFY(list->gridData->GetAllLoaded());
    QCOMPARE(Params(*fserver, QStringLiteral("KarteiOB")).size(), 1);
    QList<int> rechnr;
    // The distinct customers that have coordinates. Customer 20002 has none and is left out, as
    // the map can show no marker for them.
    QSet<int> located;
    for (int r = 0; r < t.RecordCount(); ++r) {
        t.SetRecNo(r + 1);
        rechnr << t.FieldByName(QStringLiteral("rechnr")).AsInteger();
        if (const int kundnr = t.FieldByName(QStringLiteral("kundnr")).AsInteger(); kundnr != 20002)
            located << kundnr;
    }
    // A descending copy to compare with. Equal numbers would pass, a single row out of order would
    // not.
    QList<int> sorted = rechnr;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    QCOMPARE(rechnr, sorted);
    // Makes the marker check at the end meaningful: if there were as many located customers as
    // rows, one marker per row could not be told from one per customer.
    QVERIFY(located.size() < t.RecordCount());

    t.SetRecNo(1);
    // The display texts are asked for by the row that RowAt() gives for position 0, not by the
    // position itself.
    const int row = t.RowAt(0);
    // Accepts "12,50 €" and "-3,00 €", but not "12,5 €" or "1.234,50 €": two decimals are required
    // and thousands separators are not allowed.
    const QRegularExpression money(QStringLiteral("^-?\\d+,\\d\\d €$"));
    for (const char *name : {"brutto", "nabw", "erohertrag"})
        QVERIFY2(money.match(t.FieldByName(QLatin1String(name)).DisplayTextAt(row)).hasMatch(),
                 qPrintable(t.FieldByName(QLatin1String(name)).DisplayTextAt(row)));
    QVERIFY(QRegularExpression(QStringLiteral("^-?\\d+,\\d\\d %$"))
                    .match(t.FieldByName(QStringLiteral("db")).DisplayTextAt(row))
                    .hasMatch());
    // Date and time to the minute, such as "10.03.2026 14:05"; seconds would fail.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))
                    .match(t.FieldByName(QStringLiteral("vdatum")).DisplayTextAt(row))
                    .hasMatch());
    Grab(QStringLiteral("artikel-kartei-grid"));
    list->TabControl1->setCurrentWidget(list->tabListe);
    Grab(QStringLiteral("artikel-kartei-liste"));

    // The map: one marker per located customer, asked for the same article and period.
    QVERIFY(fserver->LogOf(QStringLiteral("KundenGeoPosition")).isEmpty());
    QTest::mouseClick(list->BMap, Qt::LeftButton);
    QVERIFY(fworld->Idle());
    const QList<QJsonArray> geo = Params(*fserver, QStringLiteral("KundenGeoPosition"));
    QCOMPARE(geo.size(), 1);
    // The log was not cleared in between, so the first entry is still the search that filled the
    // grid. Both methods carry the period at positions 4 and 5.
    const QJsonArray search = Params(*fserver, QStringLiteral("KarteiOB")).first();
    QCOMPARE(geo.first().at(0).toInt(), kArtikel);
    QCOMPARE(geo.first().at(4).toDouble(), search.at(4).toDouble());
    QCOMPARE(geo.first().at(5).toDouble(), search.at(5).toDouble());
    auto *map = list->findChild<TMapFr *>();
    QVERIFY(map && map->isVisible());
    // A customer with several invoices gets one marker, hence the comparison with the set and not
    // with the row count.
    QCOMPARE(map->fdests.size(), located.size());
    Grab(QStringLiteral("artikel-kartei-karte"));
}

VELKORA_TEST_MAIN(tst_ArticleCardIndexes)
#include "tst_ArticleCardIndexes.moc"
