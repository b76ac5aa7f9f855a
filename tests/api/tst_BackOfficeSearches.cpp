/*
 * Runs the client's search calls against one reference server and checks the returned tables row
 * by row. The server is started once for the class, while each test function and each data row
 * gets a newly logged-on module from init(). A table of callables hides the differing signatures
 * of the services, so a single data-driven test puts them all through the same paging,
 * literal-text and refusal checks. The other tests call the service clients directly for filters,
 * sort orders, completions and message ownership. Expected counts and keys come from the server's
 * data and some dates are counted from today, so data and tests have to change together.
 */
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/KriteriumAndSort.h"
#include "shared/SearchEinkaufBuchSpecialFields.h"
#include "shared/SearchGBuecherSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>
#include <set>

// The record searches of the back office against the reference server: one paged protocol for
// every service (criteria, pages from 1, moreresults, no row twice or lost, texts taken
// literally, refused criteria and page lengths) and the purchase book's filters.
class tst_BackOfficeSearches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, so all tests share the one server.
    void initTestCase();
    // Qt Test calls this before each test function and again before each data row. The paging test
    // also calls it itself to get a new login.
    void init();

    void pagesHoldEveryHitOnce_data();
    void pagesHoldEveryHitOnce();
    void purchaseBookFilters();
    void salesDocumentsInPages();
    void hintsComplete();
    void messagesOfTheUserOnly();

private:
    // Declared before fmodule on purpose: members are destroyed in reverse order, so the client
    // goes away while its server still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// One page of a service's search: (criterion, text, page length, page, out more).
using Search = std::function<std::unique_ptr<MemTable>(TClientModule2 &, const QString &,
                                                       const QString &, int, int, bool &)>;
using Criteria = std::function<std::unique_ptr<TKriteriumList>(TClientModule2 &)>;

// Adapter that brings one service to a common shape. Arguments that only some services have are
// fixed inside the lambdas.
struct Service
{
    Search search;
    Criteria criteria;
    // Column whose integer value identifies a row of the result. It differs between services and
    // is looked up through QLatin1String, so it has to stay plain Latin-1.
    const char *key;
};

// The map is built on the first call and kept for the whole run. Its keys must match the "service"
// column of the data rows exactly, because the test looks them up with at(), which throws
// std::out_of_range for an unknown name.
std::map<QString, Service> &Services()
{
    static std::map<QString, Service> services{
            {"SearchPersonal",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  // The lambdas capture nothing and ask the module passed in for its client on
                  // each call. That keeps the static table valid when init() replaces the module.
                  return m.GetSearchPersonalMethodsDMClient()->SearchPersonal(k, t, l, p, more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchPersonalMethodsDMClient()->GetKriteriumList();
              },
              "vnr"}},
            {"SearchOrt",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  return m.GetSearchOrtMethodsDMClient()->SearchOrt(k, t, l, p, more);
              },
              [](TClientModule2 &m) { return m.GetSearchOrtMethodsDMClient()->GetKriteriumList(); },
              "nr"}},
            {"SearchLieferant",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  return m.GetSearchLieferantMethodsDMClient()->SearchLieferant(k, t, l, p, more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchLieferantMethodsDMClient()->GetKriteriumList();
              },
              "kontonr"}},
            {"SearchProjekt",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  return m.GetSearchProjektMethodsDMClient()->Search(k, t, l, p, more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchProjektMethodsDMClient()->GetKriteriumList();
              },
              "Nr"}},
            {"SearchTextbausteine",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  return m.GetSearchTextbausteineMethodsDMClient()->Search(k, t, l, p, more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchTextbausteineMethodsDMClient()->GetKriteriumList();
              },
              "nr"}},
            {"SearchEinkaufBuch",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  // Neutral values for the purchase book's own filters: no branch list, kind 0,
                  // not only own documents, no single day, no sort order. Only criterion and text
                  // narrow the result, as with the other services.
                  return m.GetSearchEinkaufBuchMethodsDMClient()->SearchEinkaufBuch(
                          k, t, nullptr, 0, false, false, 0, nullptr, l, p, more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchEinkaufBuchMethodsDMClient()->GetKriteriumList();
              },
              "nr"}},
            {"SearchNachricht received",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  // The leading 1 selects the received list. The next entry passes 2 for the sent
                  // list, and other tests rely on the same numbers.
                  return m.GetSearchNachrichtMethodsDMClient()->SearchNachricht(1, k, t, l, p,
                                                                                more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchNachrichtMethodsDMClient()->GetKriteriumList();
              },
              "nr"}},
            {"SearchNachricht sent",
             {[](TClientModule2 &m, const QString &k, const QString &t, int l, int p, bool &more) {
                  return m.GetSearchNachrichtMethodsDMClient()->SearchNachricht(2, k, t, l, p,
                                                                                more);
              },
              [](TClientModule2 &m) {
                  return m.GetSearchNachrichtMethodsDMClient()->GetKriteriumList();
              },
              "nr"}},
    };
    return services;
}

} // namespace

void tst_BackOfficeSearches::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_BackOfficeSearches::init()
{
    // The new module is logged on before the assignment destroys the old one, so pointers taken
    // from the earlier module must not be used after this.
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

void tst_BackOfficeSearches::pagesHoldEveryHitOnce_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("kriterium"); // 450 hits for `text`
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textKriterium"); // a text criterion, for "%"
    // This record must also lie outside the 450 hits, since the test checks that its key was not
    // collected while paging.
    QTest::addColumn<int>("percentKey");        // the one record whose text holds a "%"
    QTest::newRow("staff") << "SearchPersonal"
                           << "land"
                           << "DE"
                           << "funktion" << 451;
    QTest::newRow("places") << "SearchOrt"
                            << "land"
                            << "DE"
                            << "bez" << 451;
    QTest::newRow("suppliers") << "SearchLieferant"
                               << "land"
                               << "DE"
                               << "lieferant" << 70450;
    // The same criterion serves for paging and for the "%" check here, so the record with the "%"
    // must not match the paging text.
    QTest::newRow("projects") << "SearchProjekt"
                              << "bez"
                              << "Projekt"
                              << "bez" << 451;
    QTest::newRow("text snippets") << "SearchTextbausteine"
                                   << "bez"
                                   << "Baustein"
                                   << "text" << 451;
    // Document 900451 is used twice: purchaseBookFilters() expects the same number among the
    // user's own documents of three days ago.
    QTest::newRow("purchase book") << "SearchEinkaufBuch"
                                   << "bemerkung"
                                   << "Lagerauffüllung"
                                   << "bemerkung" << 900451;
    QTest::newRow("messages received") << "SearchNachricht received"
                                       << "betreff"
                                       << "Rundschreiben"
                                       << "betreff" << 1451;
    QTest::newRow("messages sent") << "SearchNachricht sent"
                                   << "betreff"
                                   << "Rückfrage"
                                   << "betreff" << 2901;
}

// 450 hits in pages of 200: 200, 200 and 50, each hit once; the page after the last is empty;
// "%" is a character, not a wildcard; an unknown criterion and page lengths outside 1 to 1000
// are refused with 400; the criteria name themselves.
void tst_BackOfficeSearches::pagesHoldEveryHitOnce()
{
    QFETCH(QString, service);
    QFETCH(QString, kriterium);
    QFETCH(QString, text);
    QFETCH(QString, textKriterium);
    QFETCH(int, percentKey);
    const Service &s = Services().at(service);
    // Replaces fmodule, which is why the calls below dereference it anew each time. After a
    // refusal the next request starts from a new login instead of depending on the state the
    // refused call left behind.
    auto relogin = [&] {
        init();
    };

    std::unique_ptr<TKriteriumList> criteria = s.criteria(*fmodule);
    QVERIFY(criteria && !criteria->items.empty());
    QStringList ids;
    for (const auto &item : criteria->items) {
        QVERIFY(!item.name.isEmpty());
        ids << item.id;
    }
    // Both criteria used below must be offered by the service itself, so a renamed id fails here
    // and not as a refused search later.
    QVERIFY(ids.contains(kriterium) && ids.contains(textKriterium));

    std::set<int> keys;
    QList<int> sizes;
    bool more = true;
    // The limit of four pages ends the loop even if the server keeps reporting more. In that case
    // sizes holds four entries and the comparison below fails.
    for (int page = 1; more && page <= 4; ++page) {
        std::unique_ptr<MemTable> t = s.search(*fmodule, kriterium, text, 200, page, more);
        sizes << t->RecordCount();
        // insert() reports false for a key already seen on this or an earlier page, so a repeated
        // row fails at once. A lost row shows up in the counts after the loop.
        for (t->First(); !t->Eof(); t->Next())
            QVERIFY(keys.insert(t->FieldByName(QLatin1String(s.key)).AsInteger()).second);
    }
    QCOMPARE(sizes, QList<int>({200, 200, 50}));
    QCOMPARE(keys.size(), size_t(450));
    QVERIFY(!keys.count(percentKey));
    // The loop has left this false. Setting it to true makes the check after the call prove that
    // the server cleared it.
    more = true;
    QCOMPARE(s.search(*fmodule, kriterium, text, 200, 4, more)->RecordCount(), 0);
    QVERIFY(!more);

    std::unique_ptr<MemTable> percent = s.search(*fmodule, textKriterium, "%", 200, 1, more);
    QCOMPARE(percent->RecordCount(), 1);
    QCOMPARE(percent->FieldByName(QLatin1String(s.key)).AsInteger(), percentKey);
    // In SQL LIKE an underscore stands for any one character and would match nearly every text.
    // Zero hits show that it is compared literally.
    QCOMPARE(s.search(*fmodule, textKriterium, "_", 200, 1, more)->RecordCount(), 0);

    // Each case spoils one argument and keeps the others valid: an unknown criterion, length 0,
    // length 1001 and page 0. A refusal can therefore be traced to that argument.
    for (const auto &[k, length, page] :
         {std::tuple{QStringLiteral("gibtsnicht"), 200, 1}, std::tuple{kriterium, 0, 1},
          std::tuple{kriterium, 1001, 1}, std::tuple{kriterium, 200, 0}}) {
        // Only the protocol error counts as a refusal. Another exception type is not caught here
        // and fails the test.
        try {
            s.search(*fmodule, k, text, length, page, more);
            QFAIL("not refused");
        } catch (const EDSRestProtocolError &e) {
            QCOMPARE(e.Status(), 400);
        }
        relogin();
    }
    // The upper limit of 1000 itself is accepted, and all 450 hits then fit on one page.
    QCOMPARE(s.search(*fmodule, kriterium, text, 1000, 1, more)->RecordCount(), 450);
}

// The purchase book narrowed by kind, branch, the user's own documents and one day, sorted by a
// chosen column.
void tst_BackOfficeSearches::purchaseBookFilters()
{
    TSearchEinkaufBuchMethodsDMClient *e = fmodule->GetSearchEinkaufBuchMethodsDMClient();
    bool more = false;
    // Fixes page 1 and length 1000, so the checks below see at most the first 1000 rows of each
    // result.
    auto all = [&](const QString &k, const QString &t, const TIntegerArray *filialen, int art,
                   bool mine, bool oneDay, double day, const TEinkaufbuchOrderBy *order) {
        return e->SearchEinkaufBuch(k, t, filialen, art, mine, oneDay, day, order, 1000, 1, more);
    };
    // Kind 2 (order) is stored as movement kind 1.
    std::unique_ptr<MemTable> orders = all("", "", nullptr, 2, false, false, 0, nullptr);
    // The lower bound keeps the loop from passing on an empty or nearly empty table.
    QVERIFY(orders->RecordCount() > 100);
    for (orders->First(); !orders->Eof(); orders->Next())
        QCOMPARE(orders->FieldByName("art").AsString(), QStringLiteral("Bestellung"));
    TIntegerArray zwei;
    zwei.Values = {2};
    std::unique_ptr<MemTable> branch = all("", "", &zwei, 0, false, false, 0, nullptr);
    for (branch->First(); !branch->Eof(); branch->Next())
        QCOMPARE(branch->FieldByName("filiale").AsInteger(), 2);
    // The document of anna (staff 17) three days ago, found as hers and by its day alone.
    const double day = DayNumber::FromDate(QDate::currentDate().addDays(-3));
    // The first true limits the search to the user's own documents, the second switches on the day
    // filter. The other calls leave that switch off and pass 0 as the day.
    std::unique_ptr<MemTable> ofDay = all("", "", nullptr, 0, true, true, day, nullptr);
    QVERIFY(ofDay->RecordCount() >= 1);
    bool found = false;
    for (ofDay->First(); !ofDay->Eof(); ofDay->Next()) {
        QCOMPARE(DayNumber::ToDate(ofDay->FieldByName("anl_dat").AsFloat()),
                 QDate::currentDate().addDays(-3));
        QCOMPARE(ofDay->FieldByName("name").AsString(), QStringLiteral("Anna Berger"));
        // Other documents of the same user may fall on that day and the order is not fixed, so the
        // flag collects over all rows.
        found |= ofDay->FieldByName("nr").AsInteger() == 900451;
    }
    QVERIFY(found);
    TEinkaufbuchOrderBy bySum;
    // The true asks for descending order, matching the loop below. The sales test passes false and
    // expects rising sums.
    bySum.orderbyitems.emplace_back(TEinkaufbuchOrderByField::eobsumme, true);
    std::unique_ptr<MemTable> sorted
            = all("lieferant", "Euronics", nullptr, 0, false, false, 0, &bySum);
    QVERIFY(sorted->RecordCount() > 10);
    // Starts above the sums in the data so that the first row passes. Equal sums are allowed
    // because the comparison includes equality.
    double previous = 1e12;
    for (sorted->First(); !sorted->Eof(); sorted->Next()) {
        // The search text is only the first word of the stored supplier name, so a partial match
        // has to be enough.
        QCOMPARE(sorted->FieldByName("lieferant").AsString(), QStringLiteral("Euronics Einkauf"));
        QVERIFY(sorted->FieldByName("summe").AsFloat() <= previous);
        previous = sorted->FieldByName("summe").AsFloat();
    }
    try {
        all("", "", nullptr, 11, false, false, 0, nullptr);
        QFAIL("kind 11 not refused");
    } catch (const EDSRestProtocolError &error) {
        QCOMPARE(error.Status(), 400);
    }
}

// The sales documents of one kind in a year, in pages of 200 and sorted by sum: each once, in
// order; the query texts are not handed out.
void tst_BackOfficeSearches::salesDocumentsInPages()
{
    TSearchRechbuchMethodsDMClient *r = fmodule->GetSearchRechbuchMethodsDMClient();
    // The range covers 800 days and ends tomorrow, so a document dated today is inside whether or
    // not the upper bound is included.
    const double bis = DayNumber::FromDate(QDate::currentDate().addDays(1));
    const double von = bis - 800;
    TRechbuchOrderBy bySum;
    bySum.orderbyitems.emplace_back(TRechbuchOrderByField::robsumme, false);
    bool more = false;
    // One large page gives the reference count for the paged run below, with the same filters and
    // order.
    const int all = r->SearchRechbuch(false, nullptr, 5, nullptr, nullptr, nullptr, "", "", von,
                                      bis, &bySum, 1000, 1, more)
                            ->RecordCount();
    // Fewer than 1000 rows means the page was not full, so the count is the true total. More than
    // 400 forces the paged run to need at least three pages.
    QVERIFY(all > 400 && all < 1000);
    std::set<int> keys;
    // Kept outside the page loop, so the order is also checked from the last row of one page to
    // the first row of the next.
    double previous = -1;
    int pages = 0;
    more = true;
    for (int page = 1; more; ++page) {
        std::unique_ptr<MemTable> t
                = r->SearchRechbuch(false, nullptr, 5, nullptr, nullptr, nullptr, "", "", von, bis,
                                    &bySum, 200, page, more);
        // The call above has already set more for this page. While more follows, a page must be
        // full; the last one holds the rest. With 450 documents, page 3 must have 450 - 400 = 50
        // rows.
        QCOMPARE(t->RecordCount(), more ? 200 : all - 200 * (page - 1));
        for (t->First(); !t->Eof(); t->Next()) {
            QVERIFY(keys.insert(t->FieldByName("rechnr").AsInteger()).second);
            QCOMPARE(t->FieldByName("art").AsString(), QStringLiteral("A"));
            QVERIFY(t->FieldByName("summe").AsFloat() >= previous);
            previous = t->FieldByName("summe").AsFloat();
        }
        ++pages;
    }
    QCOMPARE(int(keys.size()), all);
    // Integer division rounded up: 450 gives 649 / 200 = 3 pages, and 600 gives 799 / 200 = 3. A
    // full last page must therefore already report that nothing follows, without an extra empty
    // page.
    QCOMPARE(pages, (all + 199) / 200);
    QCOMPARE(r->SearchRechbuch(false, nullptr, 5, nullptr, nullptr, nullptr, "info", "%", von, bis,
                               nullptr, 200, 1, more)
                     ->RecordCount(),
             0);
    try {
        std::unique_ptr<TSqlParamList> params;
        r->SearchRechbuchSQLQuery(false, nullptr, 0, nullptr, nullptr, nullptr, "", "", params);
        QFAIL("query text handed out");
    } catch (const EDSRestProtocolError &e) {
        // Only the end of the message is compared, so text in front of it does not matter.
        QVERIFY(e.ErrorText().endsWith(QStringLiteral("Nicht unterstützt.")));
    }
}

void tst_BackOfficeSearches::hintsComplete()
{
    QString pred, hint, succ;
    // The number is the cursor position in characters, not UTF-8 bytes: "Schrö" counts 5. The text
    // is split there into pred and succ, and hint is what belongs between them, here completing
    // the name to "Schröder".
    fmodule->GetSearchPersonalMethodsDMClient()->GetHints("name", "Schrö|x", 5, pred, hint, succ);
    QCOMPARE(pred, QStringLiteral("Schrö"));
    QCOMPARE(hint, QStringLiteral("der"));
    QCOMPARE(succ, QStringLiteral("|x"));
    fmodule->GetSearchFabrikatMethodsDMClient()->GetHints("fabrikat", "alpenwe", 7, pred, hint,
                                                          succ);
    QCOMPARE(hint, QStringLiteral("rk"));
    // Only subjects of the user's own messages complete.
    fmodule->GetSearchNachrichtMethodsDMClient()->GetHints("betreff", "Rundsch", 7, pred, hint,
                                                           succ);
    QCOMPARE(hint, QStringLiteral("reiben 1"));
    fmodule->GetSearchNachrichtMethodsDMClient()->GetHints("betreff", "Rückf", 5, pred, hint, succ);
    // Empty although the sent list finds 450 subjects for "Rückfrage" in the paging test, whose
    // module is logged on in the same way.
    QCOMPARE(hint, QString());
}

// A user lists only the messages received or sent under the own number: a message anna sent
// to two users is one row of her sent list with both recipients, and one row in the received
// list of each recipient; what others received stays hidden.
void tst_BackOfficeSearches::messagesOfTheUserOnly()
{
    bool more = false;
    std::unique_ptr<MemTable> sent = fmodule->GetSearchNachrichtMethodsDMClient()->SearchNachricht(
            2, "betreff", "Rabatt", 100, 1, more);
    QCOMPARE(sent->RecordCount(), 1);
    // The recipients share one row, joined by a comma and a space. A row for each recipient would
    // already break the count of 1 above.
    QCOMPARE(sent->FieldByName("empfaenger_name").AsString(),
             QStringLiteral("admin, Jürgen/Lager"));
    QCOMPARE(sent->FieldByName("absender_name").AsString(), QStringLiteral("anna"));
    QVERIFY(!sent->FieldByName("gelesen").IsNull());

    // A second module beside fmodule gives the recipient a login of his own on the same server, so
    // both views of one message can be compared.
    auto juergen = std::make_unique<TClientModule2>();
    juergen->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    // The connection is set up with the web account first, then the user logs on over it. The
    // slash, space and non-ASCII letters in these values must reach the server unchanged.
    QVERIFY(juergen->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "Jürgen/Lager",
                                                    "p/ss wört", usernr, auslist));
    TSearchNachrichtMethodsDMClient *j = juergen->GetSearchNachrichtMethodsDMClient();
    std::unique_ptr<MemTable> received = j->SearchNachricht(1, "betreff", "Rabatt", 100, 1, more);
    QCOMPARE(received->RecordCount(), 1);
    QCOMPARE(received->FieldByName("absender_name").AsString(), QStringLiteral("anna"));
    // In the received list the recipient sees only his own name, not the second recipient that the
    // sender's row shows.
    QCOMPARE(received->FieldByName("empfaenger_name").AsString(), QStringLiteral("Jürgen/Lager"));
    QVERIFY(!received->FieldByName("name").AsString().isEmpty());
    // The paging test finds 450 received messages with this subject for the other user, so zero
    // here shows that the lists are kept apart.
    QCOMPARE(j->SearchNachricht(1, "betreff", "Rundschreiben", 100, 1, more)->RecordCount(), 0);
    QCOMPARE(j->SearchNachricht(2, "betreff", "", 100, 1, more)->RecordCount(), 0);
    try {
        // Only 1 and 2 name a list. Another number must be refused with 400 and not answered with
        // an empty table.
        j->SearchNachricht(3, "betreff", "", 100, 1, more);
        QFAIL("unknown list not refused");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.Status(), 400);
    }
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header, and the generated code needs the full class definition.
VELKORA_TEST_GUILESS_MAIN(tst_BackOfficeSearches)
#include "tst_BackOfficeSearches.moc"
