/*
 * Calls the proxies the way a client does and checks both ends of a call: the rows and outputs
 * that come back, and the inputs the server logged for it. One server lives for the whole run and
 * its articles stay unchanged, so the fixed counts and ids below hold in whatever order the tests
 * run. Each test function, and each data row of it, starts with an empty log and a newly logged-on
 * module, which lets a test count its own requests. The test that alters an article starts a
 * server of its own. Two small helpers turn a result table into a list of numbers and the log into
 * the inputs of the latest call.
 */
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/FeatureSearchShared.h"
#include "shared/KriteriumAndSort.h"
#include "shared/SearchArtikelSpecialFields.h"
#include "shared/SearchKundeSpecialFields.h"
#include "support/LoggedOnModule.h"
#include "support/OutsideChange.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>
#include <numeric>
#include <set>

// The article search, customer search and product-group proxies against the reference server:
// the paged search protocol, filter and sort objects as the server receives them, and errors.
class tst_SearchMethodsClients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // Qt Test pairs a slot with its data function by name alone: the part before _data must match
    // the test exactly, or the test runs without rows and QFETCH finds nothing.
    void pagingReadsEveryRowOnce_data();
    void pagingReadsEveryRowOnce();
    void pagesOfAnyLengthEndWhereTheRowsEnd();
    void articleFilterSortAndColumnArriveAsSent();
    void customerSortArrivesAsSent();
    void criteriaEanTransformAndHints();
    void textSearchFindsWhatLikeFinds_data();
    void textSearchFindsWhatLikeFinds();
    void repeatedSearchSeesEveryChange();
    void featureSearchAndPriceRange();
    void productGroupTree();
    void refusedRequests_data();
    void refusedRequests();
    void declarations();
    void failedCallLeavesNoEarlierOutputs();
    void methodTables_data();
    void methodTables();

private:
    // Declared before the module so that it is destroyed after it: members go in reverse order,
    // and the module's connection thus never outlives the server it talks to.
    std::unique_ptr<TRefServer> fserver;
    // Replaced before each test and data row, so a proxy pointer taken from it must not be kept
    // from one test to the next. The tests use these pointers without deleting them.
    std::unique_ptr<TClientModule2> fmodule;
};

namespace {

// Starts at the first row wherever the cursor stood and leaves it at the end. The values are
// copied out, so the argument may be a table that lives only for the calling expression, as in
// Column(*art->SearchArtikel(...), "artnr").
QList<int> Column(MemTable &t, const char *name)
{
    QList<int> out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(QLatin1String(name)).AsInteger();
    return out;
}

// Looks at the latest logged call of the method only, so read it before the test calls the same
// method again. The inputs keep the order of the parameters, and objects appear as their JSON
// text.
QJsonArray InputsOf(const TRefServer &server, const char *method)
{
    return server.LogOf(QLatin1String(method))
            .last()
            .toObject()[QStringLiteral("params")]
            .toArray();
}

} // namespace

void tst_SearchMethodsClients::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

// Qt Test runs this before each test function and each data row, and skips the test when the check
// here fails. One test also calls it directly to get a new module between two passes.
void tst_SearchMethodsClients::init()
{
    fserver->ClearLog();
    fmodule = LoggedOnModule(*fserver);
    QVERIFY(fmodule);
}

void tst_SearchMethodsClients::pagingReadsEveryRowOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("key");
    // The row count expected for each page in turn, so the length of the list is also the number
    // of requests. The articles make 4 * 200 + 29 = 829 keys, the customers 200 + 200 + 50 = 450.
    QTest::addColumn<QList<int>>("sizes");
    // The catalogue's 778 articles (with the goods-issue cases' one, the purchase orders' ten, the
    // price check's eight and the forty phones of the contract sale) and the 450 customers.
    for (const char *m : {"SearchArtikel", "SearchArtikelWithEANTransform", "SearchArtikel2"})
        QTest::newRow(m) << m << "artnr" << QList<int>({200, 200, 200, 200, 29});
    QTest::newRow("SearchKunde") << "SearchKunde"
                                 << "kundnr" << QList<int>({200, 200, 50});
}

// Every row in pages of 200, the last one short and the only one without more rows; no row
// twice. Without filter or sort objects they travel as JSON null.
void tst_SearchMethodsClients::pagingReadsEveryRowOnce()
{
    QFETCH(QString, method);
    QFETCH(QString, key);
    QFETCH(QList<int>, sizes);
    TSearchArtikelMethodsDMClient *art = fmodule->GetSearchArtikelMethodsDMClient();
    TSearchKundeMethodsDMClient *kunde = fmodule->GetSearchKundeMethodsDMClient();
    // Brings four different signatures to one form, page in and more out, so that one loop can
    // drive them all. A method named in a data row needs an entry here, because calls.at throws
    // for an unknown name. The lambdas hold references to local variables and must not leave this
    // function.
    const std::map<QString, std::function<std::unique_ptr<MemTable>(int, bool &)>> calls{
            {"SearchArtikel",
             [&](int page, bool &more) {
                 return art->SearchArtikel("", "", {}, {}, {}, 200, page, more);
             }},
            {"SearchArtikelWithEANTransform",
             [&](int page, bool &more) {
                 return art->SearchArtikelWithEANTransform("", "", {}, {}, {}, 200, page, more);
             }},
            {"SearchArtikel2",
             [&](int page, bool &more) {
                 return art->SearchArtikel2({}, {}, {}, 200, page, more);
             }},
            {"SearchKunde", [&](int page, bool &more) {
                 return kunde->SearchKunde("", "", {}, 200, page, more);
             }}};
    std::set<int> keys;
    QList<int> got;
    // Starts true so that the first page is asked for; from then on the server's answer alone
    // decides whether the loop goes on.
    bool more = true;
    for (int page = 1; more; ++page) {
        // Ends the test if the server keeps reporting more rows, which would otherwise make the
        // loop endless. It also keeps page within the expected list: with three sizes, a fourth
        // request fails here.
        QVERIFY(page <= sizes.size());
        std::unique_ptr<MemTable> t = calls.at(method)(page, more);
        got << t->RecordCount();
        // The Latin-1 copy of the key lives only until Column has returned, which is enough
        // because the list that the loop walks is a separate value.
        for (int k : Column(*t, key.toLatin1().constData()))
            QVERIFY(keys.insert(k).second);
    }
    QCOMPARE(got, sizes);
    // Each insert above succeeded, so the size of the set is the number of distinct keys. Together
    // with the page sizes this shows that no row was repeated in place of another. The cast gives
    // both sides one type, as QCOMPARE requires.
    QCOMPARE(keys.size(), size_t(std::accumulate(sizes.begin(), sizes.end(), 0)));
    const QJsonArray log = fserver->LogOf(method);
    // One request per page and no extra one to find out that the rows have ended. This relies on
    // the log having been cleared before this data row.
    QCOMPARE(log.size(), sizes.size());
    const QJsonArray inputs = TRefServer::Params(log.last());
    // The out parameter moreresults follows page in the signature but is not among the logged
    // inputs, so page is the last entry and the page length the one before it.
    QCOMPARE(inputs.at(inputs.size() - 1).toInt(), sizes.size()); // page
    QCOMPARE(inputs.at(inputs.size() - 2).toInt(), 200);          // pagelength
    // The log holds object parameters as text, so a missing object shows up as the four letters
    // null in a string and not as a JSON null value.
    QVERIFY(inputs.contains(QJsonValue(QStringLiteral("null"))));
}

// Pages of different lengths are cut from one read of the search's leading rows; each must still
// hold its own rows and tell truly whether more follow, also when the rows end exactly with it.
void tst_SearchMethodsClients::pagesOfAnyLengthEndWhereTheRowsEnd()
{
    TSearchArtikelMethodsDMClient *art = fmodule->GetSearchArtikelMethodsDMClient();
    bool more = true;
    // One page of 1000 rows must hold the whole result, as the next check confirms; only then can
    // this list serve as the measure for the smaller pages.
    const QList<int> all = Column(*art->SearchArtikel("", "", {}, {}, {}, 1000, 1, more), "artnr");
    QVERIFY(!more);
    const int count = int(all.size());
    // The cases below use count - 300 as a page length, which must stay above zero, and expect a
    // page of 300 to leave rows over.
    QVERIFY(count > 300);
    struct Case
    {
        int pagelength, page;
    };
    // With a page length of 1, page count is the last row and has nothing after it, count - 1
    // still has one row to follow, and count + 1 lies past the end and must come back empty
    // without an error. The lengths 200, 199 and 17 do not divide each other, so a page cut at the
    // boundaries of another length would show wrong rows.
    for (const Case c : {Case{1, count}, Case{1, count - 1}, Case{1, count + 1}, Case{200, 1},
                         Case{199, 2}, Case{count - 300, 1}, Case{300, 1}, Case{17, 3}}) {
        const QList<int> page = Column(
                *art->SearchArtikel("", "", {}, {}, {}, c.pagelength, c.page, more), "artnr");
        const QString what = QStringLiteral("page %1 of %2").arg(c.page).arg(c.pagelength);
        // Page 3 of 17 begins at index (3 - 1) * 17 = 34 and holds the rows 34 to 50. For a start
        // at or past the end mid returns an empty list, which is just what the page past the end
        // must match.
        QCOMPARE(page, all.mid((c.page - 1) * c.pagelength, c.pagelength));
        // The comparison is strict: when page * pagelength equals count, the rows end exactly with
        // the page and more must be false.
        QVERIFY2(more == (c.page * c.pagelength < count), qPrintable(what));
    }
}

void tst_SearchMethodsClients::articleFilterSortAndColumnArriveAsSent()
{
    TSearchArtikelSpecialFields pars;
    // Conditions on different fields narrow the result together, while the two makes added below
    // are alternatives: a row must match one of them, as the loop over the rows checks.
    pars.Add(TSearchArtikelFloatField::saffGBereich, TCompareType::ctEqual, 2);
    pars.Add(TSearchArtikelFloatField::saffBrutto, TCompareType::ctGreaterEqual, 50);
    pars.AddFabrikat(QStringLiteral("Sony"));
    pars.AddFabrikat(QStringLiteral("Hama"));
    TArtikelAdditFields addfields;
    // Asks for an additional result column under a name chosen here. The rows are read by that
    // same name further down, so both places must change together.
    addfields.Add(TSearchArtikelStatisticsFilialeField::sasffRangUmsatzGruppe, 5,
                  QStringLiteral("rang"));
    TArtikelOrderBy orderby;
    // The flag true means falling order, which the loop proves by comparing each price with the
    // one before it.
    orderby.Add(TArtikelOrderByField::aobbrutto, true);
    // What the server must receive: each object in its contract JSON form.
    const QByteArray parsJson = ContractJson::Write(&pars);
    const QByteArray addJson = ContractJson::Write(&addfields);
    const QByteArray orderJson = ContractJson::Write(&orderby);

    // Set to the opposite of the expected answer, so the check after the call also fails if the
    // proxy leaves the output untouched. Other tests here do the same.
    bool more = true;
    std::unique_ptr<MemTable> t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel(
            "artbez", "kabel", &pars, &addfields, &orderby, 200, 1, more);
    QVERIFY(!more);
    QVERIFY(t->RecordCount() > 3);
    // Higher than the prices to be expected, so that the first row passes the order check.
    double previous = 1e9;
    for (t->First(); !t->Eof(); t->Next()) {
        QCOMPARE(t->FieldByName("gbereich").AsInteger(), 2);
        QVERIFY(t->FieldByName("artbez").AsString().contains("Kabel"));
        QVERIFY(QStringList({"Sony", "Hama"}).contains(t->FieldByName("fabrikat").AsString()));
        const double brutto = t->FieldByName("brutto").AsFloat();
        QVERIFY(brutto >= 50 && brutto <= previous);
        previous = brutto;
        QVERIFY(t->FieldByName("rang").AsInteger() > 0);
    }
    const QJsonArray inputs = InputsOf(*fserver, "SearchArtikel");
    QCOMPARE(inputs.at(0).toString(), QStringLiteral("artbez"));
    QCOMPARE(inputs.at(1).toString(), QStringLiteral("kabel"));
    QCOMPARE(inputs.at(2).toString().toUtf8(), parsJson);
    QCOMPARE(inputs.at(3).toString().toUtf8(), addJson);
    QCOMPARE(inputs.at(4).toString().toUtf8(), orderJson);
}

void tst_SearchMethodsClients::customerSortArrivesAsSent()
{
    TKundeOrderBy orderby;
    orderby.orderbyitems.emplace_back(TKundeOrderByField::kobname, true);
    bool more = false;
    std::unique_ptr<MemTable> t = fmodule->GetSearchKundeMethodsDMClient()->SearchKunde(
            "ort", "Lüb", &orderby, 20, 1, more);
    QVERIFY(more);
    QCOMPARE(t->RecordCount(), 20);
    // The highest UTF-16 code unit, so the first name passes the order check. QString compares by
    // code unit and not by the rules of a language, hence an umlaut ranks after z here, and the
    // server's order has to agree with that.
    QString previous = QStringLiteral("\uffff");
    for (t->First(); !t->Eof(); t->Next()) {
        QCOMPARE(t->FieldByName("ort").AsString(), QStringLiteral("Lübeck"));
        QVERIFY(t->FieldByName("name").AsString() <= previous);
        previous = t->FieldByName("name").AsString();
        for (const char *column : {"rechnungsversand", "ortnr", "vorname", "strasse", "plz", "land",
                                   "telefon1", "liefersperre2", "email", "firma", "mobiltel"})
            QVERIFY2(t->FindField(QLatin1String(column)), column);
    }
    // Index 2 holds the sort object because this search takes neither filter nor additional
    // columns; in the article search the sort object is at index 4.
    QCOMPARE(InputsOf(*fserver, "SearchKunde").at(2).toString().toUtf8(),
             ContractJson::Write(&orderby));
}

void tst_SearchMethodsClients::criteriaEanTransformAndHints()
{
    TSearchArtikelMethodsDMClient *art = fmodule->GetSearchArtikelMethodsDMClient();
    std::unique_ptr<TKriteriumList> list = art->GetKriteriumList();
    QVERIFY(list);
    QCOMPARE(list->items.size(), size_t(4));
    QCOMPARE(list->items[2].id, QStringLiteral("ean"));
    QCOMPARE(list->items[2].name, QStringLiteral("EAN"));
    std::unique_ptr<TKriteriumList> kunden
            = fmodule->GetSearchKundeMethodsDMClient()->GetKriteriumList();
    QCOMPARE(kunden->items.front().id, QStringLiteral("name"));

    // The criterion id found in the list selects the search; the EAN transformation takes the
    // code as a scanner sends it.
    bool more = true;
    auto t = art->SearchArtikel(list->items[2].id, "4000000115838", {}, {}, {}, 10, 1, more);
    QCOMPARE(Column(*t, "artnr"), QList<int>({200002}));
    QVERIFY(!more);
    // The same code with a hyphen inside and a space at its end. The transforming search still
    // finds article 200002, while the plain search below takes the text as it stands and finds
    // nothing.
    t = art->SearchArtikelWithEANTransform("ean", "4000000-115838 ", {}, {}, {}, 10, 1, more);
    QCOMPARE(Column(*t, "artnr"), QList<int>({200002}));
    t = art->SearchArtikel("ean", "4000000-115838 ", {}, {}, {}, 10, 1, more);
    QCOMPARE(t->RecordCount(), 0);

    // Filled beforehand so that an output the call does not write is noticed.
    QString pred = "alt", hint = "alt", succ = "alt";
    // The cursor position 5 splits the text: the 5 characters before it come back as pred and the
    // rest, from the bar sign on, as succ. The hint continues pred and not the whole text, so pred
    // and hint joined read "Soundbar Belkin BE-030".
    art->GetHints("", "Sound|bar", 5, pred, hint, succ);
    QCOMPARE(pred, QStringLiteral("Sound"));
    QCOMPARE(hint, QStringLiteral("bar Belkin BE-030"));
    QCOMPARE(succ, QStringLiteral("|bar"));
}

void tst_SearchMethodsClients::textSearchFindsWhatLikeFinds_data()
{
    // The counts are those of a plain LIKE over the sample catalogue: the text index only makes
    // the search quicker and must neither add nor lose an article.
    QTest::addColumn<QString>("kriterium");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("word, other case") << ""
                                      << "kabel" << 38;
    // The case of plain letters does not matter, but a capital Ö does not match ö. That is why
    // this row finds nothing while the next spelling finds 68.
    QTest::newRow("umlaut, other case") << ""
                                        << "KOPFHÖRER" << 0;
    QTest::newRow("umlaut") << ""
                            << "Kopfhörer" << 68;
    QTest::newRow("two letters") << ""
                                 << "TV" << 39;
    QTest::newRow("make and name") << ""
                                   << "son" << 116;
    QTest::newRow("article number") << ""
                                    << "100002" << 1;
    // The search compares text and not numbers: the leading zero makes this a different string
    // from 100002, which finds one article.
    QTest::newRow("number with zero") << ""
                                      << "0100002" << 0;
    QTest::newRow("quote") << ""
                           << "\"Kabel" << 0;
    // As a wildcard the percent sign would match anything before "-0", and a name such as BE-030
    // contains that. Zero rows show that the sign is searched for as a character.
    QTest::newRow("wildcard taken literally") << ""
                                              << "%-0" << 0;
    QTest::newRow("description criterion") << "artbez"
                                           << "usb" << 57;
    QTest::newRow("description criterion, make") << "artbez"
                                                 << "Sony" << 58;
}

void tst_SearchMethodsClients::textSearchFindsWhatLikeFinds()
{
    QFETCH(QString, kriterium);
    QFETCH(QString, text);
    QFETCH(int, count);
    bool more = true;
    // A page of 500 is larger than the largest expected count, 116, so the first page holds all
    // matches and its row count is the total. With no match at all, more must still be set to
    // false.
    auto t = fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel(kriterium, text, {}, {}, {},
                                                                       500, 1, more);
    QCOMPARE(t->RecordCount(), count);
    QVERIFY(!more);
}

// The server keeps a found page for the searches that follow while the articles stay as they
// are; the same search after a change, by the server's methods or by another program on its
// database, answers the new state.
void tst_SearchMethodsClients::repeatedSearchSeesEveryChange()
{
    // A server of its own, because the price changed below would stay in the shared one and be
    // seen by the tests after this. The module is declared second and so is destroyed before its
    // server.
    TRefServer server;
    const auto module = LoggedOnModule(server);
    QVERIFY(module);
    TArtikelOrderBy orderby;
    orderby.Add(TArtikelOrderByField::aobbrutto, true);
    // Asks for the same search with only the page number varying, three rows at a time with the
    // dearest first.
    const auto page = [&](int n) {
        bool more = false;
        auto t = module->GetSearchArtikelMethodsDMClient()->SearchArtikel(
                QString(), QStringLiteral("Kabel"), nullptr, nullptr, &orderby, 3, n, more);
        return Column(*t, "artnr");
    };
    const QList<int> first = page(1);
    const QList<int> second = page(2);
    QCOMPARE(first.size(), 3);
    QVERIFY(!second.isEmpty());
    // Asks for page 1 again before anything has changed; the answer must be the same whether it is
    // read anew or taken from a kept page.
    QCOMPARE(page(1), first);

    // Raises the fourth dearest article, the first of page 2, above the rest. It must then lead
    // page 1, with the former first and second rows moved down to places two and three and the
    // former third pushed off the page.
    QVERIFY(ChangeFromOutside(server.DatabaseFile(),
                              QStringLiteral("UPDATE artikel SET brutto = 99999 WHERE artnr = ?"),
                              {second.first()}));
    QCOMPARE(page(1).first(), second.first());
    QCOMPARE(page(1).mid(1), first.mid(0, 2));
}

void tst_SearchMethodsClients::featureSearchAndPriceRange()
{
    TSearchArtikelMethodsDMClient *art = fmodule->GetSearchArtikelMethodsDMClient();
    bool more = true;
    auto features = std::make_unique<TFeatureSearchResult>();
    // The group tree's levels: 0 all groups, 1 business area ... 4 goods group.
    auto t = art->FeatureSearch({}, 4, 2111, {}, {}, {}, {}, 100, 1, more, features);
    QVERIFY(t->RecordCount() > 0);
    // All rows of the group must be in this one page, because the price range further down is
    // compared with the lowest and highest price found in it.
    QVERIFY(!more);
    for (t->First(); !t->Eof(); t->Next())
        QCOMPARE(t->FieldByName("gruppe").AsInteger(), 2111);
    QVERIFY(features);
    QCOMPARE(features->LeftFeatures->Count(), 0); // the sample's cables have no features

    TSearchArtikelSpecialFields pars;
    pars.Add(TSearchArtikelFloatField::saifGruppe, TCompareType::ctEqual, 2111);
    double min = 0, max = 0;
    // The server works out the range from a filter on the group, while the loop below works it out
    // from the rows of the feature search; the two ways must agree.
    art->MinMaxPrize(&pars, min, max);
    double lo = 1e9, hi = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        lo = qMin(lo, t->FieldByName("brutto").AsFloat());
        hi = qMax(hi, t->FieldByName("brutto").AsFloat());
    }
    QCOMPARE(min, lo);
    QCOMPARE(max, hi);
}

void tst_SearchMethodsClients::productGroupTree()
{
    TGBereichMethodsDMClient *g = fmodule->GetGBereichMethodsDMClient();
    auto names = [](MemTable &t) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("name").AsString();
        return out;
    };
    // Level and id name a node and the call returns its direct children; level 0 with id 0 gives
    // the top of the tree.
    QCOMPARE(names(*g->GetGruppenStamm(0, 0)),
             QStringList({"Computer & Zubehör", "Elektro", "Hausgeräte", "Haushalt", "Service",
                          "Unterhaltungselektronik", "Wohnen"}));
    auto og = g->GetGruppenStamm(1, 2);
    QCOMPARE(names(*og), QStringList({"Speicher", "Zubehör"}));
    // The ids 22 and 21 show that the children are ordered by name, Speicher before Zubehör, and
    // not by id.
    QCOMPARE(Column(*og, "id"), QList<int>({22, 21}));
    QCOMPARE(names(*g->GetGruppenStamm(3, 211)), QStringList({"HDMI-Kabel", "USB-C-Kabel"}));
    // A parent that does not exist gives an empty table and no error, unlike a level outside the
    // tree, which is refused.
    QCOMPARE(g->GetGruppenStamm(2, 999)->RecordCount(), 0);
    QCOMPARE(names(*g->GetGruppenStammKommissionierung(1, 3, 0)), QStringList({"Küche", "Licht"}));
}

void tst_SearchMethodsClients::refusedRequests_data()
{
    // The number selects the case in the switch of refusedRequests, so a new row needs a matching
    // case there.
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown criterion") << 0 << "Unbekanntes Suchkriterium \"preis\"";
    QTest::newRow("page 0") << 1 << "Ungültige Seite 0 mit Seitenlänge 200";
    // 17 is the number of the last sort field plus one. When a sort field is added after it, this
    // text has to move on with it.
    QTest::newRow("sort column") << 2 << "Sortierung 17 wird nicht unterstützt";
    QTest::newRow("group level") << 3 << "Ungültige Gruppenebene 4";
    QTest::newRow("customer criterion") << 4 << "Unbekanntes Suchkriterium \"x'; --\"";
}

void tst_SearchMethodsClients::refusedRequests()
{
    QFETCH(int, call);
    QFETCH(QString, error);
    // Every sort field the client knows is served; one past the last is refused.
    TArtikelOrderBy orderby;
    // Built by a cast because no named value exists for it. The other arguments of this request
    // are valid, so the refusal can only come from the sort field.
    orderby.Add(TArtikelOrderByField(int(TArtikelOrderByField::aobaltersklasse) + 1), false);
    bool more = false;
    try {
        switch (call) {
        case 0:
            fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel("preis", "1", {}, {}, {}, 200,
                                                                      1, more);
            break;
        case 1:
            fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel2({}, {}, {}, 200, 0, more);
            break;
        case 2:
            fmodule->GetSearchArtikelMethodsDMClient()->SearchArtikel2({}, {}, &orderby, 200, 1,
                                                                       more);
            break;
        case 3:
            fmodule->GetGBereichMethodsDMClient()->GetGruppenStamm(4, 0);
            break;
        case 4:
            fmodule->GetSearchKundeMethodsDMClient()->SearchKunde("x'; --", "a", {}, 200, 1, more);
            break;
        }
        // Reached when the call returns normally, and also for a number without a case. QFAIL
        // leaves the function, so such a row cannot pass unnoticed.
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        // The server's own text must arrive at the caller unchanged, including quotation marks and
        // umlauts, along with the status.
        QCOMPARE(e.Status(), 500);
        QCOMPARE(e.ErrorText(), error);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
}

void tst_SearchMethodsClients::declarations()
{
    using Methods = std::vector<const DSMethod *>;
    // The sizes equal the number of rows per class in methodTables_data: 7, 3 and 2. A method
    // added to a proxy makes this test fail until the number here is raised too.
    const std::vector<std::pair<const Methods *, size_t>> proxies{
            {&TSearchArtikelMethodsDMClient::Methods(), 7},
            {&TSearchKundeMethodsDMClient::Methods(), 3},
            {&TGBereichMethodsDMClient::Methods(), 2}};
    for (const auto &[methods, count] : proxies) {
        QCOMPARE(methods->size(), count);
        // Searches, look-ups and lists only read: a lost answer may be asked for again.
        for (const DSMethod *m : *methods) {
            // In the tables below, a method that takes an object as input uses POST, and one with
            // only text and numbers uses GET.
            QCOMPARE(m->verb, DSVerbRule(*m));
            QCOMPARE(m->effect, DSEffect::ReadsOnly);
        }
    }
}

void tst_SearchMethodsClients::failedCallLeavesNoEarlierOutputs()
{
    // A caller that reads the hints after a failed call must not see those of an earlier one.
    for (const char *serverClass : {"TSearchArtikelMethodsDM", "TSearchKundeMethodsDM"}) {
        // The class is part of the fault because both proxies have a method named GetHints, and
        // the fault is meant for the one under test in this pass.
        fserver->AddFault({{"class", serverClass}, {"method", "GetHints"}, {"status", 500}});
        QString pred = "alt", hint = "alt", succ = "alt";
        try {
            if (qstrcmp(serverClass, "TSearchKundeMethodsDM") == 0)
                fmodule->GetSearchKundeMethodsDMClient()->GetHints("name", "Mü", 2, pred, hint,
                                                                   succ);
            else
                fmodule->GetSearchArtikelMethodsDMClient()->GetHints("artbez", "Ka", 2, pred, hint,
                                                                     succ);
            QFAIL("no error");
        } catch (const EDSRestProtocolError &e) {
            QCOMPARE(e.Status(), 500);
        }
        // Reached only after the expected error. The outputs must be empty and not "alt", so the
        // proxy clears them even though the call ends in an exception.
        QCOMPARE(QStringList({pred, hint, succ}), QStringList({"", "", ""}));
        init();
    }
}

void tst_SearchMethodsClients::methodTables_data()
{
    // Every method of the proxies, as the method tables give them.
    MethodTable::AddColumns();
    // A signature lists the verb, the inputs in call order, each output after the word out, and
    // the result as ret. Neighbouring string literals are joined without a separator, so the space
    // at the end of a piece is needed: without it, "out" and "moreresults" would become one word.
    QTest::newRow("TSearchArtikelMethodsDM.SearchArtikel")
            << "TSearchArtikelMethodsDM"
            << "SearchArtikel"
            << "POST kriteriumid:text searchtext:text pars:TSearchArtikelSpecialFields "
               "addfields:TArtikelAdditFields orderby:TArtikelOrderBy pagelength:int page:int out "
               "moreresults:bool ret:table";
    QTest::newRow("TSearchArtikelMethodsDM.SearchArtikelWithEANTransform")
            << "TSearchArtikelMethodsDM"
            << "SearchArtikelWithEANTransform"
            << "POST kriteriumid:text searchtext:text pars:TSearchArtikelSpecialFields "
               "addfields:TArtikelAdditFields orderby:TArtikelOrderBy pagelength:int page:int out "
               "moreresults:bool ret:table";
    QTest::newRow("TSearchArtikelMethodsDM.SearchArtikel2")
            << "TSearchArtikelMethodsDM"
            << "SearchArtikel2"
            << "POST pars:TSearchArtikelSpecialFields addfields:TArtikelAdditFields "
               "orderby:TArtikelOrderBy pagelength:int page:int out moreresults:bool ret:table";
    QTest::newRow("TSearchArtikelMethodsDM.MinMaxPrize")
            << "TSearchArtikelMethodsDM"
            << "MinMaxPrize"
            << "POST pars:TSearchArtikelSpecialFields out min:float out max:float";
    QTest::newRow("TSearchArtikelMethodsDM.FeatureSearch")
            << "TSearchArtikelMethodsDM"
            << "FeatureSearch"
            << "POST commandWrapper:TFeatureSearchCommandWrapper level:int id:int "
               "hiernr:TNullableInteger pars:TSearchArtikelSpecialFields "
               "addfields:TArtikelAdditFields orderby:TArtikelOrderBy pagelength:int page:int out "
               "moreresults:bool out features:TFeatureSearchResult ret:table";
    QTest::newRow("TSearchArtikelMethodsDM.GetKriteriumList") << "TSearchArtikelMethodsDM"
                                                              << "GetKriteriumList"
                                                              << "GET ret:TKriteriumList";
    QTest::newRow("TSearchArtikelMethodsDM.GetHints")
            << "TSearchArtikelMethodsDM"
            << "GetHints"
            << "GET kriteriumid:text searchtext:text cursorpos:int out hintpred:text out hint:text "
               "out hintsucc:text";
    QTest::newRow("TSearchKundeMethodsDM.SearchKunde")
            << "TSearchKundeMethodsDM"
            << "SearchKunde"
            << "POST kriteriumid:text searchtext:text orderby:TKundeOrderBy pagelength:int "
               "page:int out moreresults:bool ret:table";
    QTest::newRow("TSearchKundeMethodsDM.GetKriteriumList") << "TSearchKundeMethodsDM"
                                                            << "GetKriteriumList"
                                                            << "GET ret:TKriteriumList";
    QTest::newRow("TSearchKundeMethodsDM.GetHints")
            << "TSearchKundeMethodsDM"
            << "GetHints"
            << "GET kriteriumid:text searchtext:text cursorpos:int out hintpred:text out hint:text "
               "out hintsucc:text";
    QTest::newRow("TGBereichMethodsDM.GetGruppenStamm") << "TGBereichMethodsDM"
                                                        << "GetGruppenStamm"
                                                        << "GET level:int id:int ret:table";
    QTest::newRow("TGBereichMethodsDM.GetGruppenStammKommissionierung")
            << "TGBereichMethodsDM"
            << "GetGruppenStammKommissionierung"
            << "GET level:int id:int umlagerungtyp:int ret:table";
}

void tst_SearchMethodsClients::methodTables()
{
    // Runs once for each row above, with the method lists of all three proxies and the connection
    // of the logged-on module. A new proxy has to be added to this list as well as to the rows.
    MethodTable::VerifyMethodTable({&TSearchArtikelMethodsDMClient::Methods(),
                                    &TSearchKundeMethodsDMClient::Methods(),
                                    &TGBereichMethodsDMClient::Methods()},
                                   fmodule->DSRestConnection1());
}

// The moc file is included after it because the class with Q_OBJECT is declared in a .cpp; without
// that include its meta-object code would be missing at link time.
VELKORA_TEST_GUILESS_MAIN(tst_SearchMethodsClients)
#include "tst_SearchMethodsClients.moc"
