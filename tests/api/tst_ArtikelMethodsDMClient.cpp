/*
 * Calls the article proxy against a running reference server and checks the answers, the effect of
 * writes on later reads, and the refusals. The server is created once and kept for the whole run,
 * while each test function and data row gets a new client module that is logged on before it
 * starts. Writes therefore stay visible to the tests that run later, which is why many checks
 * compare with a value read just before. A refused call costs the client its session, so LogOn()
 * has to come before the next call. Two tests check the proxy's declarations themselves, one of
 * them against a method table kept here.
 */
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/ArtikelDSShared.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"
#include "shared/PropertyTreeDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <set>

// The article proxy against the reference server: the main read paths, writes that a later read
// shows, the guarded field update, an upload, a null object answer and an error.
class tst_ArtikelMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these two by name and runs them around every test function, and around every
    // row of a test that has data; they are not tests themselves.
    void init();
    void cleanup();

    // A slot ending in _data runs once before the test of the same name and fills its table; the
    // test then runs once per row and picks the values up with QFETCH.
    void articleRowsCarryTheColumnsScreensRead_data();
    void articleRowsCarryTheColumnsScreensRead();
    void stockPerBranchAndStore();
    void priceWritesShowInTheNextRead();
    void updateArtikelValueTakesOnlyListedFields_data();
    void updateArtikelValueTakesOnlyListedFields();
    void watchListAddChangeRemove();
    void labelsAndShelves();
    void uploadStoresASafeBaseName();
    void nullObjectAnswerAndUnknownArticle();
    void everyDeclarationFollowsTheVerbRule();
    void everyDeclarationMatchesTheMethodTable();
    void relatedArticlesAndDeliveries_data();
    void relatedArticlesAndDeliveries();
    void resultsCarryTheColumnsScreensCopy_data();
    void resultsCarryTheColumnsScreensCopy();
    void monthlySalesAddUp();
    void marketPricesFollowTheSwitches_data();
    void marketPricesFollowTheSwitches();
    void purchasingHistoryFiltersSortsAndPages();
    void salesHistoryAndItsCustomers();
    void serialNumbersAreNewAndUnique();
    void panelChangesNeedTheirRights_data();
    void panelChangesNeedTheirRights();
    void priceListsFollowTheirSourceInRealTime();
    void stockCorrectionChecksSerialNumbers();
    void textsShopsAndDocuments();
    void uploadedPictureComesBackAsThumbnail();
    void propertiesAndComparison();
    void purchaseAdvisorNarrowsStepByStep();
    void catalogueListsAndOrderForecast();

private:
    // To be called after each expected refusal that is followed by another call through fmodule.
    void LogOn();
    // Looks the client up in the current module at each call, so no pointer to it outlives the
    // module that cleanup() destroys. It needs fmodule to be set, which init() sees to.
    TArtikelMethodsDMClient *Api() { return fmodule->GetArtikelMethodsDMClient(); }
    // Moves nothing: it reads the row the table's cursor stands on, so callers position the table
    // first.
    static double Field(MemTable &t, const char *name) { return t.FieldByName(name).AsFloat(); }

    // Declared before the module, because members are destroyed in reverse order: the client goes
    // while its server is still there.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

// A failed check in here, or in LogOn() below it, makes Qt Test skip the test function or row that
// would have followed.
void tst_ArtikelMethodsDMClient::init()
{
    // The first call creates the server and later ones find it, so the stock, prices and lists
    // changed by one test are still changed in the next.
    if (!fserver)
        fserver = std::make_unique<TRefServer>();
    // A new module per test keeps a session lost in one test from failing the next.
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    LogOn();
}

// Also after an expected error: the client then forgets its session.
void tst_ArtikelMethodsDMClient::LogOn()
{
    // The four variables receive values the calls hand back; the tests do not use them.
    int usernr = 0, liste = 0, firma = 0;
    double auslist = 0;
    // QVERIFY leaves just this helper when it fails. The failure is recorded, but a test that
    // called LogOn() in its middle carries on with the line after the call.
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
    // Places the session in branch 1, store 1. SaveBestandKorrektur takes no branch or store, so
    // its bookings depend on this call, and the tests that read the stock of branch 1 afterwards
    // rely on it.
    fmodule->GetLogonMethodsClient()->ChangeFilialeLager(1, 1, liste, firma);
}

void tst_ArtikelMethodsDMClient::cleanup()
{
    // Destroys the client together with its session; the server stays for the next test.
    fmodule.reset();
}

// The method number selects the call in the test below: 0 is ArtikelDataSet, 1 is ArtikelInclDB
// and anything else ArtikelInclDBPreisliste, there with price list 2. A further row with a new
// number would end up in that last branch unless the test is extended too.
void tst_ArtikelMethodsDMClient::articleRowsCarryTheColumnsScreensRead_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("ArtikelDataSet")
            << 0 << QStringList{"artnr",   "artbez",      "fabrikat", "ean",        "brutto",
                                "bestand", "verfbestand", "VPE",      "VPEPFLICHT", "sernrrequired",
                                "lbalter", "vm90",        "lieferant"};
    // The columns listed are what has to be there at least; further columns in the answer do not
    // fail the test.
    QTest::newRow("ArtikelInclDB") << 1 << QStringList{"db",           "dbinklverbesserung",
                                                       "rabattfaehig", "stockindicator",
                                                       "gruppenbez",   "AKFarbe"};
    QTest::newRow("ArtikelInclDBPreisliste")
            << 2
            << QStringList{"uvp", "nettoEK_BE", "vm7", "vm360", "drucknr", "nos", "bestellanf"};
}

void tst_ArtikelMethodsDMClient::articleRowsCarryTheColumnsScreensRead()
{
    QFETCH(int, method);
    QFETCH(QStringList, columns);
    // The higher number comes first and an unknown one last, so an answer sorted by article
    // number, or one with an empty row for 999999, would be noticed.
    const auto list = TIntegerArray::CreateFrom({100002, 100001, 999999});
    std::unique_ptr<MemTable> t = method == 0   ? Api()->ArtikelDataSet(list.get())
                                  : method == 1 ? Api()->ArtikelInclDB(list.get())
                                                : Api()->ArtikelInclDBPreisliste(list.get(), 2);
    // One row per known article, in the order asked; the unknown number gives none.
    QCOMPARE(t->RecordCount(), 2);
    t->First();
    // With the row count of 2 checked above, this shows the order: 100002 was asked for first
    // although 100001 is smaller.
    QCOMPARE(t->FieldByName("artnr").AsInteger(), 100002);
    QCOMPARE(t->FieldByName("ean").AsString().size(), 13);
    // FindField is tested against null and the column name goes into the failure message, so a
    // failing row tells which column is absent.
    for (const QString &c : columns)
        QVERIFY2(t->FindField(c) != nullptr, qPrintable(c));
    QVERIFY(Field(*t, "brutto") > 0);
}

void tst_ArtikelMethodsDMClient::stockPerBranchAndStore()
{
    auto stores = Api()->ArtikelLagerBestaende(100004);
    QCOMPARE(stores->RecordCount(), 4); // every store of the sample chain
    // Both totals are added up from separate answers, per store and per branch. Four stores lie in
    // three branches, so the branch figures have to combine stores for the sums to agree.
    double total = 0;
    for (stores->First(); !stores->Eof(); stores->Next())
        total += Field(*stores, "bestand");
    auto branches = Api()->ArtikelFilialWerte(100004, 1);
    QCOMPARE(branches->RecordCount(), 3);
    double perBranch = 0;
    for (branches->First(); !branches->Eof(); branches->Next())
        perBranch += Field(*branches, "gesbestand");
    QCOMPARE(perBranch, total);

    // A correction books into the session's store and shows in the next read.
    const auto list = TIntegerArray::CreateFrom({100004});
    auto before = Api()->ArtikelDataSetFiliale(list.get(), 1);
    TStringArray none;
    // Books three pieces with correction kind 1. The third argument is the serial number flag, 0
    // here, and goes with an empty list of serial numbers; an article with flag 2 needs one number
    // per piece, as the serial number test shows.
    Api()->SaveBestandKorrektur(100004, 1, 0, 3, QStringLiteral("Inventur"), &none);
    auto after = Api()->ArtikelDataSetFiliale(list.get(), 1);
    // Compared with the stock read just before, not with a fixed number, since the kept server may
    // have seen other bookings. A stock of 12 would have to read 15 now.
    QCOMPARE(Field(*after, "bestand"), Field(*before, "bestand") + 3);
}

void tst_ArtikelMethodsDMClient::priceWritesShowInTheNextRead()
{
    // Starts from a coupled list, whose price follows its source, so that the price typed next is
    // what has to turn it into a price of its own.
    Api()->ResetKopplung(100010, 2);
    Api()->UpdatePreis(100010, 2, 123.45);
    auto lists = Api()->ArtikelPreislisten(100010);
    QCOMPARE(lists->RecordCount(), 5);
    // Locate also moves the cursor to the row of list 2; the checks after it read that row.
    QVERIFY(lists->Locate("listennr", 2));
    QCOMPARE(Field(*lists, "brutto"), 123.45);
    QVERIFY(lists->FieldByName("aenderbar").AsBoolean());
    // Access kind 3 goes with a list that may be changed. The rights test further down uses list
    // 3, of access kind 2, whose prices are refused.
    QCOMPARE(lists->FieldByName("zugrifftyp").AsInteger(), 3);

    std::unique_ptr<MemTable> listen, verkauf;
    // Both dates are null, so no period is given, and the two data sets come back through the
    // pointers declared above, one for the list prices and one for the sales prices.
    Api()->Verkaufspreisentwicklung(100010, 1, nullptr, nullptr, listen, verkauf);
    QCOMPARE(listen->RecordCount(), 3);
    for (const char *c : {"von", "plwneunormalbrutto", "neuplwaktionsbruttodirekt", "plwneubrutto"})
        QVERIFY(listen->FindField(c));
    QVERIFY(verkauf->FindField("vdatum") && verkauf->FindField("brutto"));
}

// Each row names the field as it is sent and the column in which the new value has to appear in
// the article row. An empty column marks a field the server has to refuse.
void tst_ArtikelMethodsDMClient::updateArtikelValueTakesOnlyListedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    // The gross price is the default price, under the right on the default price list (the
    // price check writes it this way).
    QTest::newRow("brutto") << "brutto"
                            << "brutto";
    // Field and column differ in name here: the value sent as mbes is read back as meldebestand.
    QTest::newRow("mbes") << "mbes"
                          << "meldebestand";
    QTest::newRow("vpe") << "vpe"
                         << "VPE";
    // listenek is an ordinary word without special characters, so this row shows that a name is
    // refused merely for not being on the list.
    QTest::newRow("unlisted") << "listenek"
                              << "";
    // The name begins with a listed field. It has to be refused as a whole, not cut down to the
    // part that is known.
    QTest::newRow("sql in the name") << "brutto = 0; DELETE FROM artikel; --"
                                     << "";
    // The same field as in the first row, but in quotes: the name has to match as it is written.
    QTest::newRow("quoted") << "\"brutto\""
                            << "";
}

void tst_ArtikelMethodsDMClient::updateArtikelValueTakesOnlyListedFields()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    const auto list = TIntegerArray::CreateFrom({100020});
    // Rows that expect a refusal end inside this block; the others go on to the write and the read
    // below.
    if (column.isEmpty()) {
        try {
            Api()->UpdateArtikelValue(100020, field, 7);
            // QFAIL records the failure and returns from the test; it throws nothing, so the catch
            // below does not swallow it.
            QFAIL("no error");
        } catch (const EDSRestProtocolError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("kann nicht geändert werden")));
        }
        // Needed before the read in the next line, because the refusal has ended the session.
        LogOn();
        // The article still answers with its one row, so the refused name has had no effect on the
        // table of articles, whatever text it carried.
        QCOMPARE(Api()->ArtikelDataSet(list.get())->RecordCount(), 1);
        return;
    }
    // 7.5 has an exact binary form and a fraction, so a server that cut the value to a whole
    // number would be noticed.
    Api()->UpdateArtikelValue(100020, field, 7.5);
    auto row = Api()->ArtikelDataSet(list.get());
    // toLatin1() makes a temporary byte array whose characters are valid until the end of this
    // statement, long enough for Field() to look the column up.
    QCOMPARE(Field(*row, column.toLatin1().constData()), 7.5);
}

void tst_ArtikelMethodsDMClient::watchListAddChangeRemove()
{
    // An apostrophe, double quotes, a semicolon, dashes and an umlaut in one name. It travels as a
    // parameter of a GET and has to come back character for character in the check below.
    const QString name = QStringLiteral("Kunde O'Brien; \"Küche\" -- Angebot");
    const int nr = Api()->CreateMerkliste(name);
    QVERIFY(nr > 0);
    auto lists = Api()->Merklisten();
    QVERIFY(lists->Locate("merklistenr", nr));
    QCOMPARE(lists->FieldByName("name").AsString(), name);

    Api()->AddToMerkliste(nr, 100030, 2, QStringLiteral("'; DROP TABLE artikel; --"));
    // The list owns its items through unique pointers, which is why they are moved in. It lives on
    // the stack and is passed by address for the one call.
    TMerklistenArtikelList multi;
    for (int artnr : {100031, 100032}) {
        auto item = std::make_unique<TMerklistenArtikelItem>();
        item->ArtNr = artnr;
        item->Menge = 1;
        multi.Values.push_back(std::move(item));
    }
    Api()->AddMultiArtikelToMerkliste(nr, &multi);
    // Sets the quantity and does not add to it: article 100030 went in with 2 and has to read 5
    // afterwards, not 7.
    Api()->UpdateInMerkliste(nr, 100030, 5);
    Api()->DeleteFromMerkliste(nr, 100031);
    auto items = Api()->MerklisteArtikel(nr);
    // Three articles went in, one singly and two together, and 100031 came out again, which leaves
    // 100030 and 100032.
    QCOMPARE(items->RecordCount(), 2);
    QVERIFY(items->Locate("artnr", 100030));
    QCOMPARE(Field(*items, "menge"), 5.0);
    QVERIFY(!items->FieldByName("artbez").AsString().isEmpty());

    Api()->DeleteMerkliste(nr);
    // A deleted list has to be gone in two ways: it is missing from the overview, and asking for
    // its articles is an error and not an empty answer. The error comes last because it ends the
    // session.
    QVERIFY(!Api()->Merklisten()->Locate("merklistenr", nr));
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->MerklisteArtikel(nr));
}

void tst_ArtikelMethodsDMClient::labelsAndShelves()
{
    auto forms = Api()->Etiketten();
    QVERIFY(forms->RecordCount() >= 2);
    // The label number written here is read back two lines below as drucknr, through a different
    // call that needs a price list number as well.
    Api()->UpdateArtikelEtikett(100040, 2);
    const auto list = TIntegerArray::CreateFrom({100040});
    QCOMPARE(Api()->ArtikelInclDBPreisliste(list.get(), 1)->FieldByName("drucknr").AsInteger(), 2);

    TEtikettlistenArtikelList empty;
    // A list without articles gives the number 0, while the same call with one article gives a
    // real number above 0.
    QCOMPARE(Api()->CreateEtikettliste(QString(), 1, 1, &empty), 0);
    TEtikettlistenArtikelList labels;
    labels.Values.push_back(
            std::make_unique<TEtikettlistenArtikelItem>(100040, QStringLiteral("x"), 1, 2, 9.99));
    QVERIFY(Api()->CreateEtikettliste(QString(), 1, 1, &labels) > 0);

    // The shelf labels paired with an article, a row each; one row with a null label where none
    // is.
    QVERIFY(Api()->ArtikelESL(100041)->FieldByName("seriennummer").AsString().startsWith("ESL-"));
    // Tells two kinds of nothing apart: a known article without a shelf label has one row with a
    // null serial number, whereas an article unknown to the server has none, as
    // nullObjectAnswerAndUnknownArticle checks.
    auto unpaired = Api()->ArtikelESL(100040);
    QCOMPARE(unpaired->RecordCount(), 1);
    QVERIFY(unpaired->FieldByName("seriennummer").IsNull());
    QCOMPARE(Api()->ArtikelESL(100002)->RecordCount(), 2);

    // The answer is the list of shelves after the change. Two rows mean that the article had one
    // shelf before, and deleting shelf 7 below leaves that one again. The last argument makes 7
    // the main shelf.
    auto shelves = Api()->AddArtikelRegal(100040, 7, 1, 1, true);
    QCOMPARE(shelves->RecordCount(), 2);
    shelves->First();
    QCOMPARE(shelves->FieldByName("regalnr").AsInteger(), 7); // the main shelf first
    QCOMPARE(Api()->DeleteArtikelRegal(100040, 7, 1, 1)->RecordCount(), 1);
}

void tst_ArtikelMethodsDMClient::uploadStoresASafeBaseName()
{
    const auto before = Api()->ArtikelImages(100050)->RecordCount();
    QBuffer buffer;
    // The length is given explicitly. The hex escape ends before the P, as P is no hex digit, so
    // the array holds six bytes.
    buffer.setData(QByteArray("\x89PNG\r\n", 6));
    // The buffer has to be open for reading before it is wrapped and must exist as long as the
    // upload reads from it.
    buffer.open(QIODevice::ReadOnly);
    TStreamWrap png(buffer);
    // The name mixes backslashes, slashes and parent steps. What follows the last separator is
    // foto.jpg, and that alone has to be stored as dateiname.
    const int nr = Api()->UploadImage(100050, QStringLiteral("..\\..\\etc/../passwd/foto.jpg"),
                                      QStringLiteral("Front"), QString(), &png);
    QVERIFY(nr > 0);
    auto images = Api()->ArtikelImages(100050);
    QCOMPARE(images->RecordCount(), before + 1);
    QVERIFY(images->Locate("image", nr));
    QCOMPARE(images->FieldByName("dateiname").AsString(), QStringLiteral("foto.jpg"));
    // Here nothing usable as a file name remains after the last slash, and the server has to
    // answer with an error.
    QVERIFY_THROWS_EXCEPTION(
            EDSRestProtocolError,
            Api()->UploadImage(100050, QStringLiteral("../.."), QString(), QString(), &png));
}

void tst_ArtikelMethodsDMClient::nullObjectAnswerAndUnknownArticle()
{
    // No object for articles the server does not know.
    QVERIFY(Api()->Eigenschaften(42) == nullptr);
    // Neither number is known, so this asks for a comparison of nothing; the proxy has to turn the
    // server's null answer into a null pointer instead of an empty object.
    const auto unknown = TIntegerArray::CreateFrom({42, 43});
    QVERIFY(Api()->ProductCompare(unknown.get()) == nullptr);
    QVERIFY(Api()->ProductCompare(nullptr) == nullptr);
    // A null array is sent as null and answers no rows.
    QCOMPARE(Api()->ArtikelDataSet(nullptr)->RecordCount(), 0);
    // For a read, an unknown article means no rows. The write below is answered with an error for
    // the same article.
    QCOMPARE(Api()->ArtikelESL(42)->RecordCount(), 0);
    try {
        Api()->UpdatePreis(42, 1, 10);
        QFAIL("no error");
    } catch (const EDSRestProtocolError &e) {
        // The end of the message is compared, since it carries more text in front of the server's
        // own sentence.
        QCOMPARE(e.Status(), 500);
        QVERIFY(e.Message().endsWith(QStringLiteral("Artikel 42 existiert nicht")));
    }
}

void tst_ArtikelMethodsDMClient::everyDeclarationFollowsTheVerbRule()
{
    // Counts the declarations sent with POST while the rule is checked on each; the comparison
    // adds 1 for true and 0 for false.
    int posts = 0;
    for (const DSMethod *m : TArtikelMethodsDMClient::Methods()) {
        QCOMPARE(m->verb, DSVerbRule(*m));
        posts += m->verb == DSVerb::Post;
    }
    // A method added or dropped shows up here at once. Of the 89 declarations 25 are POST, which
    // leaves 64 for GET; both numbers, and the method table below, have to change together with
    // the proxy. The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(TArtikelMethodsDMClient::Methods().size(), size_t(89));
    QCOMPARE(posts, 25);
}

namespace {

// The server class's method table: name, verb, parameters in wire order, result.
struct MethodRow
{
    // params holds "name: type" entries joined by a semicolon and a blank, with "out " before an
    // output, and is empty for a method without parameters. result is the type of the return
    // value, or the word none. The verb is compared with POST, and any other text counts as GET.
    const char *name, *verb, *params, *result;
};
// Rows are looked up by name, so their order is free, but the parameters inside a row have to
// stand in the order of the declaration. A method with outputs alone has none as its result, as
// Verkaufspreisentwicklung does with its two data sets.
const MethodRow kMethodTable[] = {
        {"ArtikelDataSet", "POST", "artnrlist: TIntegerArray", "data set"},
        {"ArtikelDataSetFiliale", "POST", "artnrlist: TIntegerArray; filiale: Integer", "data set"},
        {"ArtikelInclDB", "POST", "artnrlist: TIntegerArray", "data set"},
        {"ArtikelInclDBPreisliste", "POST", "artnrlist: TIntegerArray; preisliste: Integer",
         "data set"},
        {"ArtikelKettArtikel", "GET", "artnr: Integer", "data set"},
        {"VerbundeneArtikel", "GET",
         "aartnr: Integer; afiliale: Integer; atyp: Integer; nurverfuegbar: Boolean", "data set"},
        {"Lieferungen", "POST", "aartarray: TIntegerArray; afiliale: Integer", "data set"},
        {"ProductCompare", "POST", "artnrs: TIntegerArray", "TProductCompareDS"},
        {"Eigenschaften", "GET", "artnr: Integer", "TPropertyTreeDS"},
        {"Fabrikat", "GET",
         "level: Integer; id: Integer; page: Integer; pagelength: Integer; out moreresults: "
         "Boolean",
         "data set"},
        {"RangStat", "GET", "", "data set"},
        {"Sortimente", "GET", "", "data set"},
        {"ArtikelMonatsVKMengen", "GET", "artnr: Integer; filiale: Integer; datum: TDateTime",
         "data set"},
        {"Datenpool", "GET", "artnr: Integer", "data set"},
        {"TivomarkMarktpreise", "GET",
         "artnr: Integer; ShowOwnPricelist: Boolean; ShowKORVANIS: Boolean; ShowDefPricelist: "
         "Boolean",
         "data set"},
        {"ArtikelPreislisten", "GET", "artnr: Integer", "data set"},
        {"Verkaufspreisentwicklung", "POST",
         "artnr: Integer; listennr: Integer; von: TNullableDateTime; bis: TNullableDateTime; out "
         "listenpreise: data set; out verkaufspreise: data set",
         "none"},
        {"UpdatePreis", "GET", "aArtNr: Integer; aListeNr: Integer; aPreis: Double", "none"},
        {"UpdateDefaultPreis", "GET", "aArtNr: Integer; aPreis: Double", "none"},
        {"UpdateArtikelValue", "GET", "artnr: Integer; fieldname: string; newval: Double", "none"},
        {"ResetKopplung", "GET", "artnr: Integer; preisliste: Integer", "none"},
        {"ArtikelFilialWerte", "GET", "artnr: Integer; firmennr: Integer", "data set"},
        {"ArtikelLagerBestaende", "GET", "artnr: Integer", "data set"},
        {"BestandKorrekturArten", "GET", "", "data set"},
        {"SaveBestandKorrektur", "POST",
         "artnr: Integer; korrekturart: Integer; sernrrequired: Integer; korrekturmenge: Double; "
         "grund: string; sernrs: TStringArray",
         "none"},
        {"ArtikelSerNr", "GET", "artnr: Integer", "data set"},
        {"GenerateSerialNumbers", "POST", "artnr: Integer; menge: Integer; serials: TList<string>",
         "TStringArray"},
        {"ArtikelLieferanten", "GET", "artnr: Integer", "data set"},
        {"BeschaffungNeu", "POST",
         "artnr: Integer; page: Integer; pagelength: Integer; firmen: TIntegerArray; filialen: "
         "TIntegerArray; von: TDateTime; bis: TDateTime; typen: TIntegerArray; orderby: Integer; "
         "orderbydesc: Boolean; out moreresults: Boolean",
         "data set"},
        {"KarteiOB", "POST",
         "artnr: Integer; firmen: TIntegerArray; filialen: TIntegerArray; filter: "
         "TKarteiFilterList; von: TDateTime; bis: TDateTime; orderby: Integer; orderbydesc: "
         "Boolean",
         "data set"},
        {"KundenGeoPosition", "POST",
         "artnr: Integer; firmen: TIntegerArray; filialen: TIntegerArray; filter: "
         "TKarteiFilterList; von: TDateTime; bis: TDateTime",
         "data set"},
        {"ArtikelDataSetWithBestellPrognose", "POST",
         "artnrlist: TIntegerArray; bestellrhytmustage: TNullableDouble", "data set"},
        {"ArtikelWithBestellPrognose", "POST",
         "artnr: Integer; liefkontonr: TNullableInteger; bestellrhytmustage: TNullableDouble",
         "data set"},
        {"Etiketten", "GET", "", "data set"},
        {"CreateEtikettliste", "POST",
         "name: string; filiale: Integer; lager: Integer; artlist: TEtikettlistenArtikelList",
         "Integer"},
        {"UpdateArtikelEtikett", "GET", "artnr: Integer; drucknr_neu: Integer", "none"},
        {"PrintArtikelEtikett", "GET", "artnr: Integer; menge: Integer; etikett: Integer", "none"},
        {"PrintArtikelListEtikett", "POST", "artnrs: TIntegerArray", "none"},
        {"UpdateAuslaufdatum", "GET", "artnr: Integer; isausgelaufen: Boolean", "none"},
        {"UpdateNOS", "GET", "artnr: Integer; filiale: Integer; nos: Boolean", "none"},
        {"ArtikelRegale", "GET", "artnr: Integer; filiale: Integer; lager: Integer", "data set"},
        {"SetHauptArtikelRegal", "GET",
         "artnr: Integer; regalnr: Integer; filiale: Integer; lager: Integer", "data set"},
        {"DeleteArtikelRegal", "GET",
         "artnr: Integer; regalnr: Integer; filiale: Integer; lager: Integer", "data set"},
        {"AddArtikelRegal", "GET",
         "artnr: Integer; regalnr: Integer; filiale: Integer; lager: Integer; ishauptregal: "
         "Boolean",
         "data set"},
        {"ArtikelESL", "GET", "artnr: Integer", "data set"},
        {"ArtikelEPOP", "GET", "artnr: Integer; out hasEPOP: Boolean", "none"},
        {"Merklisten", "GET", "", "data set"},
        {"MerklisteArtikel", "GET", "merklistenr: Integer", "data set"},
        {"CreateMerkliste", "GET", "name: string", "Integer"},
        {"DeleteMerkliste", "GET", "merklistenr: Integer", "none"},
        {"AddToMerkliste", "GET",
         "merklistenr: Integer; artnr: Integer; menge: Double; infotext: string", "none"},
        {"UpdateInMerkliste", "GET", "merklistenr: Integer; artnr: Integer; menge: Double", "none"},
        {"DeleteFromMerkliste", "GET", "merklistenr: Integer; artnr: Integer", "none"},
        {"AddMultiArtikelToMerkliste", "POST",
         "merklistenr: Integer; artlist: TMerklistenArtikelList", "none"},
        {"ArtikelTexte", "GET",
         "artnr: Integer; out langtexte: data set; out marketingtexte: data set; out "
         "marketingtextebilder: data set; out langtexthtmlbilder: data set; out langtexthtml: "
         "string",
         "none"},
        {"ArtikelMarketingtexte", "GET", "artnr: Integer", "data set"},
        {"ArtikelMarketingmedien", "GET", "artnr: Integer", "data set"},
        {"ArtikelImages", "GET", "artnr: Integer", "data set"},
        {"ArtikelImages2", "GET",
         "artnr: Integer; width: Integer; height: Integer; out img: string", "data set"},
        {"InternetLinks", "GET", "artnr: Integer", "data set"},
        {"ArtikelWebshopURL", "GET", "artnr: Integer", "data set"},
        {"WebshopArtikelURL", "GET", "artnr: Integer; shopnr: Integer; out url: string", "none"},
        {"MediaAssetURL", "GET", "aartnr: Integer", "string"},
        {"EingebundeneDokumente", "GET", "artnr: Integer", "data set"},
        {"DateiKategorien", "GET", "", "data set"},
        {"UploadImage", "POST",
         "artnr: Integer; dateiname: string; bezeichnung: string; info: string; data: TStreamWrap",
         "Integer"},
        {"KaufberaterList", "GET", "", "TKaufberaterListWrapper"},
        {"Kaufberater", "POST",
         "nr: Integer; route: TAntwortWrapper; out nextstep: TKaufberaterSchrittWrapper; out "
         "artikellist: TArtikelRatingWrapper",
         "Integer"},
        {"DataModuleCreate", "POST", "Sender: TObject", "none"},
        {"DataModuleDestroy", "POST", "Sender: TObject", "none"},
        {"Artikel", "GET", "id: Integer", "TArtikelData"},
        {"ArtikelByFiliale", "GET", "id: Integer; filiale: Integer", "TArtikelData"},
        {"Beschaffung", "GET", "artnr: Integer; filiale: Integer", "TBeschaffungen"},
        {"Beschaffung1", "GET", "artnr: Integer", "TBeschaffungen"},
        {"Distribution", "GET",
         "artnr: Integer; filiale: Integer; page: Integer; art: string; out moreresults: Boolean",
         "data set"},
        {"Distribution1", "GET",
         "artnr: Integer; page: Integer; art: string; out moreresults: Boolean", "data set"},
        {"RangStatFirma", "GET", "", "data set"},
        {"ArtikelPreislistenFiliale", "GET", "artnr: Integer; filiale: Integer", "data set"},
        {"Bestand", "GET", "artnr: Integer", "data set"},
        {"Kartei", "POST",
         "artnr: Integer; firmen: TIntegerArray; filialen: TIntegerArray; filter: "
         "TKarteiFilterList; von: TDateTime; bis: TDateTime",
         "data set"},
        {"TivomarkMarktpreiseWebpages", "GET",
         "artnr: Integer; out charturl: string; out detailsurl: string; out historyurl: string",
         "none"},
        {"ArtikelLangtext", "GET", "artnr: Integer", "string"},
        {"ArtikelEnergieLabel", "GET", "artnr: Integer", "string"},
        {"FabrikatImage", "GET", "fabrikat: string", "string"},
        {"AddToEtikettliste", "POST", "etikettlistenr: Integer; artlist: TEtikettlistenArtikelList",
         "none"},
        {"GenerateSerialNumber", "POST", "artnr: Integer; serials: TList<string>", "string"},
        {"GetWebshopArtikelAbholung", "GET", "ShopNr: Integer; ArtNr: string", "data set"},
        {"GetWebshopArtikelAuslieferung", "GET", "ShopNr: Integer; ArtNr: string", "data set"},
        {"UploadEingebundeneDokument", "POST",
         "artnr: Integer; katnr: Integer; dateiname: string; bezeichnung: string; jsondata: "
         "TJSONObject",
         "Integer"},
};

// Turns a declared parameter type into the word the table above uses. Anything outside the plain
// types, such as a contract, is written with the class name stored in the parameter, or as a
// question mark if it has no name, which then fails the comparison instead of reading a null
// pointer.
QString TypeName(const DSParam &p)
{
    switch (p.type) {
    case DBX::Int32:
        return QStringLiteral("Integer");
    case DBX::Double:
        return QStringLiteral("Double");
    case DBX::Boolean:
        return QStringLiteral("Boolean");
    case DBX::WideString:
        return QStringLiteral("string");
    case DBX::DateTime:
        return QStringLiteral("TDateTime");
    case DBX::Table:
        return QStringLiteral("data set");
    default:
        return QLatin1String(p.typeName ? p.typeName : "?");
    }
}

// The wide day number of the first day of the month that lies months before today.
double MonthStart(int monthsBack)
{
    // addMonths() shortens the day where the target month has fewer, so one month back from 31
    // March is the end of February; as year and month alone are used, the result is 1 February.
    // With 11 months back, a day in June gives 1 July of the year before, and the twelve months
    // from there include the current one.
    const QDate today = QDate::currentDate().addMonths(-monthsBack);
    return DayNumber::FromDate(QDate(today.year(), today.month(), 1));
}

// A real 8 x 6 PNG picture.
QByteArray SmallPng()
{
    // Unlike the few bytes in the file name test, this has to be a complete picture, because the
    // server scales it for the thumbnail.
    return QByteArray::fromHex(
            "89504e470d0a1a0a0000000d4948445200000008000000060802000000716748ac000000114944415478"
            "da63d0885a8015310ca40400d9173661497307ab0000000049454e44ae426082");
}

// Reads width and height straight from the PNG header without decoding the picture. Data that does
// not start like a PNG, or that ends before both numbers, gives an invalid size, so a comparison
// with a real size fails.
QSize PngSize(const QByteArray &png)
{
    // Byte 24 is the first one after the height, hence the least length for the reads below.
    if (!png.startsWith("\x89PNG") || png.size() < 24)
        return {};
    const auto be32 = [&](int at) {
        // PNG stores numbers with the highest byte first: 0, 0, 0, 100 gives 100. The casts matter
        // because char may be signed, and a byte of 128 or more would otherwise fill the upper
        // bits with ones.
        return (uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8)
               | uchar(png[at + 3]);
    };
    // The signature takes 8 bytes, and the length and type of the first chunk 4 each, so the width
    // starts at 16 and the height at 20.
    return QSize(be32(16), be32(20));
}

// Collects one column over the whole table as text, numbers included, which is why expected
// article numbers are written as strings. The table is left behind its last row, so a caller has
// to move the cursor before reading a field of it again.
QStringList Strings(MemTable &t, const char *column)
{
    QStringList out;
    for (t.First(); !t.Eof(); t.Next())
        out << t.FieldByName(column).AsString();
    return out;
}

} // namespace

void tst_ArtikelMethodsDMClient::everyDeclarationMatchesTheMethodTable()
{
    const auto &methods = TArtikelMethodsDMClient::Methods();
    // Equal sizes, a declaration found for each row and no name used twice together prove that
    // table and declarations match one to one; a lookup alone would miss a declaration that has no
    // row.
    QCOMPARE(methods.size(), std::size(kMethodTable));
    std::set<QByteArray> seen;
    for (const MethodRow &row : kMethodTable) {
        const DSMethod *m = nullptr;
        for (const DSMethod *d : methods)
            if (qstrcmp(d->name, row.name) == 0)
                m = d;
        // Comes before the first use of the pointer: without a match the test ends here and names
        // the row.
        QVERIFY2(m, row.name);
        // insert() reports false when the name was there already, so a row entered twice fails
        // here.
        QVERIFY2(seen.insert(row.name).second, row.name);
        QStringList params;
        QString result = QStringLiteral("none");
        // Rebuilds the table's texts from the declaration. The return value sets the result and
        // stays out of the parameter list; the rest are joined in their order. For ArtikelEPOP
        // this gives "artnr: Integer; out hasEPOP: Boolean" and the result none.
        for (const DSParam &p : m->params) {
            if (p.dir == DSDir::Return)
                result = TypeName(p);
            else
                params << (p.dir == DSDir::Out ? QStringLiteral("out ") : QString())
                                  + QLatin1String(p.name) + QStringLiteral(": ") + TypeName(p);
        }
        QCOMPARE(params.join(QStringLiteral("; ")), QString::fromUtf8(row.params));
        QCOMPARE(result, QString::fromUtf8(row.result));
        const bool post = qstrcmp(row.verb, "POST") == 0;
        QCOMPARE(m->verb, post ? DSVerb::Post : DSVerb::Get);
        // POST commands carry the method name in double quotes.
        QCOMPARE(Api()->Command(*m).Text(),
                 post ? QStringLiteral("TArtikelMethodsDM.\"%1\"").arg(row.name)
                      : QStringLiteral("TArtikelMethodsDM.%1").arg(row.name));
    }
}

// The number in typ is the kind of relation asked for: 9 services, 10 insurance, 11 delivery and 0
// options.
void tst_ArtikelMethodsDMClient::relatedArticlesAndDeliveries_data()
{
    QTest::addColumn<int>("artnr");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QStringList>("expected"); // article numbers in order
    // 100001 is a dryer (group 2) for 136.99 with add-on options, services and delivery;
    // 100004 a television for 286.99, expensive enough for insurance.
    QTest::newRow("services") << 100001 << 9 << QStringList{"100904", "100905"};
    QTest::newRow("insurance") << 100004 << 10 << QStringList{"100907", "100908"};
    QTest::newRow("no insurance for a cheap article") << 100001 << 10 << QStringList{};
    QTest::newRow("delivery") << 100001 << 11 << QStringList{"100901", "100902"};
    QTest::newRow("options") << 100001 << 0 << QStringList{"100006"};
    // Kind 13 is accepted and merely finds nothing for this article. Kind 14, tried in the
    // delivery row of the test below, is refused as an error.
    QTest::newRow("kind without rows") << 100001 << 13 << QStringList{};
}

void tst_ArtikelMethodsDMClient::relatedArticlesAndDeliveries()
{
    QFETCH(int, artnr);
    QFETCH(int, typ);
    QFETCH(QStringList, expected);
    // Asks for branch 1 without the available-only switch, so stock plays no part in the expected
    // lists.
    auto rows = Api()->VerbundeneArtikel(artnr, 1, typ, false);
    QCOMPARE(Strings(*rows, "artnr"), expected);
    // Checked for the empty answers too: a data set without rows still has to bring its columns.
    for (const char *c : {"fabrikat", "artbez", "gruppenbez", "plwbrutto", "preis", "verfbestand",
                          "image", "liefa"})
        QVERIFY2(rows->FindField(c), c);
    // Each row repeats the kind it was asked for, and its preis equals the list price plwbrutto.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QCOMPARE(rows->FieldByName("liefa").AsInteger(), typ);
        QVERIFY(Field(*rows, "plwbrutto") > 0);
        QCOMPARE(Field(*rows, "preis"), Field(*rows, "plwbrutto"));
    }
    if (typ == 0) {
        // The available-only switch drops the option once the branch has none left.
        auto stock = Api()->ArtikelDataSetFiliale(TIntegerArray::CreateFrom({100006}).get(), 1);
        TStringArray none;
        // Books out exactly what is available, so 4 available pieces would need a correction of
        // -4. This stays in the kept server: article 100006 has nothing available in branch 1 for
        // the rest of the run.
        Api()->SaveBestandKorrektur(100006, 1, 0, -Field(*stock, "verfbestand"),
                                    QStringLiteral("Ausverkauft"), &none);
        QCOMPARE(Api()->VerbundeneArtikel(100001, 1, 0, false)->RecordCount(), 1);
        // The same question with the switch on: the sold-out option is gone, while the line above
        // still finds it.
        QCOMPARE(Api()->VerbundeneArtikel(100001, 1, 0, true)->RecordCount(), 0);
    }
    if (typ == 11) {
        // The deliveries of a whole document, each once: two for the appliances, parcel post
        // for the small one.
        const auto doc = TIntegerArray::CreateFrom({100001, 100006, 100011, 100002});
        // Four articles lead to three delivery rows, so a delivery that suits several of them has
        // to be reported once.
        QCOMPARE(Strings(*Api()->Lieferungen(doc.get(), 1), "artnr"),
                 QStringList({"100901", "100902", "100903"}));
        TIntegerArray empty;
        // An empty list of articles is no error; it gives no deliveries.
        QCOMPARE(Api()->Lieferungen(&empty, 1)->RecordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError,
                                 Api()->VerbundeneArtikel(100001, 1, 14, false));
    }
}

void tst_ArtikelMethodsDMClient::resultsCarryTheColumnsScreensCopy_data()
{
    // The method number leads to the switch in the test below, and rows is the exact number
    // expected for article 100004. As in the earlier table of columns, an answer may have more
    // columns than listed.
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("Datenpool") << 0 << 4
                               << QStringList{"unternehmen", "ort",       "bestand",   "vkpreis",
                                              "vkpreis30",   "vkpreis60", "vkpreis90", "vkpreis180",
                                              "vm30",        "vm60",      "vm90",      "vm180",
                                              "datum",       "chart"};
    // 100004 buys from its own supplier and a second one; its own comes first.
    QTest::newRow("ArtikelLieferanten")
            << 1 << 2
            << QStringList{"artnr",           "preisangnr",       "fabrikat",      "artbez",
                           "lieferant",       "kondbez",          "listenEK",      "kontonr",
                           "kondnr",          "rechEK",           "nettoEK",       "mbeswert",
                           "mbeswertpflicht", "mbeswertzuschlag", "FreiHausGrenze"};
    // Twelve rows, one for each month, because the test asks from eleven months back up to the
    // current month.
    QTest::newRow("ArtikelMonatsVKMengen")
            << 2 << 12
            << QStringList{
                       "monat",           "monatname",        "monatindex",       "monatrindex",
                       "menge_j",         "menge_vj",         "menge_kum_j",      "menge_kum_vj",
                       "menge_rkum_j",    "menge_rkum_vj",    "menge_diff",       "menge_kum_diff",
                       "menge_rkum_diff", "numsatz_j",        "numsatz_vj",       "numsatz_diff",
                       "numsatz_kum_j",   "numsatz_kum_vj",   "numsatz_kum_diff", "numsatz_rkum_j",
                       "numsatz_rkum_vj", "numsatz_rkum_diff"};
    QTest::newRow("TivomarkMarktpreise")
            << 3 << 4
            << QStringList{"PMPWebshop", "PMPProductPrice", "PMPCurrency", "PMPProductDescription",
                           "DB",         "PMPDate",         "PMPURL"};
}

void tst_ArtikelMethodsDMClient::resultsCarryTheColumnsScreensCopy()
{
    QFETCH(int, method);
    QFETCH(int, rows);
    QFETCH(QStringList, columns);
    const int artnr = 100004;
    std::unique_ptr<MemTable> t;
    switch (method) {
    case 0:
        t = Api()->Datenpool(artnr);
        break;
    case 1:
        t = Api()->ArtikelLieferanten(artnr);
        break;
    case 2:
        t = Api()->ArtikelMonatsVKMengen(artnr, 1, MonthStart(11));
        break;
    default:
        // With all three switches off the answer holds just the four web shops, the number given
        // for this row.
        t = Api()->TivomarkMarktpreise(artnr, false, false, false);
    }
    QCOMPARE(t->RecordCount(), rows);
    for (const QString &c : columns)
        QVERIFY2(t->FindField(c), qPrintable(c));
    // The first supplier row has to carry the account number that the article row itself names.
    // The prices then have to fall strictly from list price to invoice price to net price.
    if (method == 1) {
        t->First();
        QCOMPARE(t->FieldByName("kontonr").AsInteger(),
                 Api()->ArtikelDataSet(TIntegerArray::CreateFrom({artnr}).get())
                         ->FieldByName("kontonr")
                         .AsInteger());
        QVERIFY(Field(*t, "nettoEK") < Field(*t, "rechEK"));
        QVERIFY(Field(*t, "rechEK") < Field(*t, "listenEK"));
    }
    // An article the server does not know gives no rows.
    switch (method) {
    case 0:
        QCOMPARE(Api()->Datenpool(42)->RecordCount(), 0);
        break;
    case 1:
        QCOMPARE(Api()->ArtikelLieferanten(42)->RecordCount(), 0);
        break;
    case 2:
        QCOMPARE(Api()->ArtikelMonatsVKMengen(42, 1, MonthStart(11))->RecordCount(), 0);
        break;
    default:
        // Even with all switches on, an unknown article brings no rows for price lists or current
        // price.
        QCOMPARE(Api()->TivomarkMarktpreise(42, true, true, true)->RecordCount(), 0);
    }
}

// Checks the columns of the monthly table against each other, so the test needs no fixed sales
// figures and holds in any month it is run.
void tst_ArtikelMethodsDMClient::monthlySalesAddUp()
{
    // All branches, from twelve months back: every month of a year against the year before.
    auto t = Api()->ArtikelMonatsVKMengen(100007, 0, MonthStart(11));
    QCOMPARE(t->RecordCount(), 12);
    // Running totals kept by the test itself, to be compared with the cumulative columns of the
    // server.
    double sumJ = 0, sumVj = 0, sumUmsatz = 0;
    int index = 0;
    for (t->First(); !t->Eof(); t->Next(), ++index) {
        // The two index columns run against each other: the first row has 0 and 11, the last 11
        // and 0.
        QCOMPARE(t->FieldByName("monatindex").AsInteger(), index);
        QCOMPARE(t->FieldByName("monatrindex").AsInteger(), 11 - index);
        QCOMPARE(Field(*t, "menge_diff"), Field(*t, "menge_j") - Field(*t, "menge_vj"));
        // The first row is the oldest month, so its German name has to be that of the start date
        // sent. The name is taken from the locale in its standalone form.
        if (index == 0)
            QCOMPARE(t->FieldByName("monatname").AsString(),
                     QLocale(QLocale::German)
                             .standaloneMonthName(DayNumber::ToDate(MonthStart(11)).month()));
        // The month is added before the comparison, since the cumulative column includes its own
        // row: quantities of 3 and 5 have to show as 3 and 8.
        sumJ += Field(*t, "menge_j");
        sumVj += Field(*t, "menge_vj");
        sumUmsatz += Field(*t, "numsatz_j");
        QCOMPARE(Field(*t, "menge_kum_j"), sumJ);
        QCOMPARE(Field(*t, "menge_kum_vj"), sumVj);
    }
    // Guards the checks above, which would also hold if the article had no sales and each figure
    // were 0.
    QVERIFY(sumJ > 0 && sumVj > 0);
    t->First();
    // The rkum columns add up from their row to the end of the table. The first row therefore
    // holds the sum of the year, and the last row, checked below, just its own month.
    QCOMPARE(Field(*t, "menge_rkum_j"), sumJ);
    QCOMPARE(Field(*t, "menge_rkum_vj"), sumVj);
    // Turnover may be off by less than 0.05, while the quantities are compared without such a
    // margin.
    QVERIFY(qAbs(Field(*t, "numsatz_rkum_j") - sumUmsatz) < 0.05);
    t->Last();
    QCOMPARE(Field(*t, "menge_rkum_j"), Field(*t, "menge_j"));

    // One branch sells part of it.
    double branch = 0;
    auto one = Api()->ArtikelMonatsVKMengen(100007, 1, MonthStart(11));
    for (one->First(); !one->Eof(); one->Next())
        branch += Field(*one, "menge_j");
    // Strictly smaller, so at least one sale of another branch has to be in the figures for branch
    // 0, which stands for all of them.
    QVERIFY(branch < sumJ);
}

void tst_ArtikelMethodsDMClient::marketPricesFollowTheSwitches_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("korvanis");
    QTest::addColumn<bool>("current");
    // Five own price lists make nine rows, and the reference with the current price makes six; the
    // test adds the four shops to the length of this list.
    QTest::addColumn<QStringList>("extra"); // rows beyond the four web shops
    QTest::newRow("shops only") << false << false << false << QStringList{};
    QTest::newRow("own price lists")
            << true << false << false
            << QStringList{"Preisliste Standard", "Preisliste Online-Shop", "Preisliste Großkunden",
                           "Preisliste Mitarbeiter", "Preisliste Filialaktion"};
    QTest::newRow("reference and current")
            << false << true << true << QStringList{"KORVANIS", "Aktueller Preis"};
}

void tst_ArtikelMethodsDMClient::marketPricesFollowTheSwitches()
{
    QFETCH(bool, own);
    QFETCH(bool, korvanis);
    QFETCH(bool, current);
    QFETCH(QStringList, extra);
    auto t = Api()->TivomarkMarktpreise(100012, own, korvanis, current);
    QCOMPARE(t->RecordCount(), 4 + extra.size());
    const QStringList shops = Strings(*t, "PMPWebshop");
    // Looks the extra rows up by name and not by place, because the answer is sorted by price.
    for (const QString &e : extra)
        QVERIFY2(shops.contains(e), qPrintable(e));
    double last = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        // Equal prices may follow each other; just a fall in price is an error. The extra rows are
        // sorted in among the shops in the same way.
        QVERIFY(Field(*t, "PMPProductPrice") >= last); // cheapest first, for the bar chart
        last = Field(*t, "PMPProductPrice");
        QCOMPARE(t->FieldByName("PMPCurrency").AsString(), QStringLiteral("EUR"));
    }
}

void tst_ArtikelMethodsDMClient::purchasingHistoryFiltersSortsAndPages()
{
    // The card's article, with its movements in the purchase documents.
    const int artnr = 100001;
    // The period ends a day from now, so movements booked during the run lie inside it too.
    const double von = DayNumber::Now() - 400, bis = DayNumber::Now() + 1;
    const auto branch = TIntegerArray::CreateFrom({1});
    TIntegerArray all;
    bool more = false;
    // An empty array means no restriction on company, branch or kind. With 1000 rows to a page the
    // answer fits on one, so the flag for more rows has to be false and the count can serve as the
    // total.
    auto whole = Api()->BeschaffungNeu(artnr, 1, 1000, &all, &all, von, bis, &all, 12, false, more);
    QVERIFY(!more);
    const int total = whole->RecordCount();
    // Eight rows or more make at least three pages of three, enough for the paging below to mean
    // something.
    QVERIFY(total >= 8);

    // Pages of three, sorted by quantity descending, cover every row once.
    int paged = 0, page = 1;
    // Kept outside the loop, so the order is checked across page borders as well. The start value
    // is larger than any quantity expected.
    double lastMenge = 1e9;
    do {
        // Sort key 6 is the quantity: the keys count the columns of the grid from 0, and menge is
        // the seventh name in the list checked below. The page number goes up after it has been
        // passed, so the first page asked for is 1.
        auto p = Api()->BeschaffungNeu(artnr, page++, 3, &all, &all, von, bis, &all, 6, true, more);
        QVERIFY(p->RecordCount() <= 3);
        for (p->First(); !p->Eof(); p->Next()) {
            QVERIFY(Field(*p, "menge") <= lastMenge);
            lastMenge = Field(*p, "menge");
        }
        // Adds up to the total if no row is lost or repeated at a page border, as 3 + 3 + 2 for
        // eight rows. The limit of 100 pages ends the loop if the flag for more rows stayed true.
        paged += p->RecordCount();
    } while (more && page < 100);
    QCOMPARE(paged, total);

    // The grid maps its fifteen columns to the sort keys in this order.
    QCOMPARE(whole->FieldNames().mid(0, 15),
             QStringList({"filiale", "art", "art2", "lsnr", "lidatum", "lieferant", "menge",
                          "eckpreis", "rpreis", "npreis", "orechnr", "termin", "anl_dat", "vnr",
                          "rechnr"}));

    // Receipts of one branch only.
    const auto receipts = TIntegerArray::CreateFrom({0});
    auto z = Api()->BeschaffungNeu(artnr, 1, 1000, &all, branch.get(), von, bis, receipts.get(), 0,
                                   false, more);
    // More than none and fewer than the total shows that the filters found something and also left
    // something out.
    QVERIFY(z->RecordCount() > 0 && z->RecordCount() < total);
    for (z->First(); !z->Eof(); z->Next()) {
        QCOMPARE(z->FieldByName("art").AsString(), QStringLiteral("Zugang"));
        QCOMPARE(z->FieldByName("filiale").AsInteger(), 1);
    }
    // A period without movements, and a sort key outside the table.
    QCOMPARE(Api()->BeschaffungNeu(artnr, 1, 100, &all, &all, von - 900, von - 800, &all, 0, false,
                                   more)
                     ->RecordCount(),
             0);
    // The fifteen columns have the keys 0 to 14, so 15 is the first one outside and has to be an
    // error, not a fallback to some other order.
    QVERIFY_THROWS_EXCEPTION(
            EDSRestProtocolError,
            Api()->BeschaffungNeu(artnr, 1, 100, &all, &all, von, bis, &all, 15, false, more));
}

void tst_ArtikelMethodsDMClient::salesHistoryAndItsCustomers()
{
    // The card's article, with its positions in the sales documents.
    const int artnr = 100001;
    const double von = DayNumber::Now() - 800, bis = DayNumber::Now() + 1;
    TIntegerArray all;
    TKarteiFilterList filter;
    // Sorted by key 7, descending; the loop below shows that this key is the gross price here, so
    // the keys differ from those of the purchasing history.
    auto rows = Api()->KarteiOB(artnr, &all, &all, &filter, von, bis, 7, true);
    QVERIFY(rows->RecordCount() >= 20);
    for (const char *c : {"brutto", "nabw", "erohertrag", "vdatum", "db", "vorname", "rechnr"})
        QVERIFY2(rows->FindField(c), c);
    double last = 1e9;
    // Gathers the customers of the rows, a customer with several sales once, for the comparison
    // with the map.
    QSet<int> customers;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QVERIFY(Field(*rows, "brutto") <= last);
        last = Field(*rows, "brutto");
        customers.insert(rows->FieldByName("kundnr").AsInteger());
    }

    // The map shows each located customer of those rows once; 20002 has no coordinates.
    QVERIFY(customers.contains(20002));
    // Takes the same filters and period as the rows above but no sort order, so its customers have
    // to come from those rows.
    auto geo = Api()->KundenGeoPosition(artnr, &all, &all, &filter, von, bis);
    QSet<int> onMap;
    for (geo->First(); !geo->Eof(); geo->Next()) {
        onMap.insert(geo->FieldByName("kundnr").AsInteger());
        QVERIFY(customers.contains(geo->FieldByName("kundnr").AsInteger()));
        QVERIFY(Field(*geo, "latitude") > 50);
    }
    // The set drops repeats, so equal sizes mean that no customer has two rows.
    QCOMPARE(int(onMap.size()), geo->RecordCount());
    QVERIFY(onMap.size() >= 8 && !onMap.contains(20002));

    // Only invoices (document type 1) of branch 2.
    TRObjArray<TKarteiTypenFilter> kinds;
    kinds.Append(TKarteiTypenFilter::CreateFrom(1, {}));
    // The filter list holds one document type and leaves its other three parts empty; together
    // with the branch array it has to narrow the rows on both counts.
    auto invoices = TKarteiFilterList::CreateFrom(kinds, {}, {}, {});
    const auto branch = TIntegerArray::CreateFrom({2});
    auto some = Api()->KarteiOB(artnr, &all, branch.get(), invoices.get(), von, bis, 11, false);
    QVERIFY(some->RecordCount() > 0 && some->RecordCount() < rows->RecordCount());
    for (some->First(); !some->Eof(); some->Next()) {
        QCOMPARE(some->FieldByName("art").AsString(), QStringLiteral("Rechnung"));
        QCOMPARE(some->FieldByName("filiale").AsInteger(), 2);
    }
    // At most as many customers as without the filters. Equality is allowed, since the same
    // customers may remain.
    QVERIFY(Api()->KundenGeoPosition(artnr, &all, branch.get(), invoices.get(), von, bis)
                    ->RecordCount()
            <= geo->RecordCount());
}

void tst_ArtikelMethodsDMClient::serialNumbersAreNewAndUnique()
{
    // 100010 has SN100010-1 to -3 on stock; the user has already typed -4.
    TGenericList<QString> entered;
    // The numbers the user has typed are not in the server's stock yet, so they have to be sent
    // along; otherwise -4 would be handed out a second time.
    entered.Add(QStringLiteral("SN100010-4"));
    auto fresh = Api()->GenerateSerialNumbers(100010, 3, &entered);
    QVERIFY(fresh);
    // Counting goes on after the highest number of both sources: 3 on stock and 4 typed, hence 5,
    // 6 and 7.
    QCOMPARE(fresh->Values, std::vector<QString>({"SN100010-5", "SN100010-6", "SN100010-7"}));
    // Zero pieces give an empty array, not a null pointer, and the list of typed numbers may
    // itself be null.
    QCOMPARE(Api()->GenerateSerialNumbers(100010, 0, nullptr)->Count(), 0);
    // There is an upper limit to the quantity; 5000 lies above it and is refused.
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError,
                             Api()->GenerateSerialNumbers(100010, 5000, nullptr));
}

namespace {
// The text of a refusal the user reads as it stands, without the marker that tells the client
// so.
QString Refused(const std::function<void()> &call, const std::function<void()> &logOnAgain)
{
    // Gives an empty text when the call went through, so expected results can use an empty string
    // for "allowed". After a refusal logOnAgain has run by the time the text is returned.
    return ServerCalls::Refusal(call, logOnAgain)
            .remove(QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647"));
}
} // namespace

// One row per kind of change, with the refusal text expected for each of two users. The first user
// lacks most of these rights; the second has them and is stopped just by the price list itself.
void tst_ArtikelMethodsDMClient::panelChangesNeedTheirRights_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("juergen"); // his refusal; empty: he may
    QTest::addColumn<QString>("anna");
    const QString detail = QStringLiteral("Keine Berechtigung für ArtikelstammDetailliert");
    // The one change both may make: the default price has its own call, while the list price in
    // the next row needs the detailed right.
    QTest::newRow("default price, his compact card") << "UpdateDefaultPreis"
                                                     << ""
                                                     << "";
    QTest::newRow("list price") << "UpdatePreis" << detail << "";
    // The number after the name is part of the text that the test compares and selects list 3. The
    // two users are refused for different reasons: one lacks the right, the other meets a list
    // whose prices are not open to change.
    QTest::newRow("list of access kind 2")
            << "UpdatePreis 3" << detail
            << "Die Preise der Preisliste 3 können nicht geändert werden";
    QTest::newRow("coupling") << "ResetKopplung" << detail << "";
    QTest::newRow("parameter") << "UpdateArtikelValue" << detail << "";
    QTest::newRow("stock correction") << "SaveBestandKorrektur"
                                      << "Keine Berechtigung für ArtikelstammOptionenBestandKorr"
                                      << "";
}

void tst_ArtikelMethodsDMClient::panelChangesNeedTheirRights()
{
    QFETCH(QString, call);
    QFETCH(QString, juergen);
    QFETCH(QString, anna);
    // Runs the row's change through the given module and returns its refusal, so both users go
    // through the same code and cannot differ in their arguments.
    const auto attempt = [&](TClientModule2 &module, const std::function<void()> &logOnAgain) {
        TArtikelMethodsDMClient *api = module.GetArtikelMethodsDMClient();
        TStringArray none;
        return Refused(
                [&] {
                    // The last branch takes whatever no comparison has matched, so a misspelt name
                    // in the data table would run the stock correction.
                    if (call == "UpdateDefaultPreis")
                        api->UpdateDefaultPreis(100030, 499);
                    else if (call == "UpdatePreis")
                        api->UpdatePreis(100030, 2, 489);
                    else if (call == "UpdatePreis 3")
                        api->UpdatePreis(100030, 3, 479);
                    else if (call == "ResetKopplung")
                        api->ResetKopplung(100030, 1);
                    else if (call == "UpdateArtikelValue")
                        api->UpdateArtikelValue(100030, QStringLiteral("mbes"), 4);
                    else
                        api->SaveBestandKorrektur(100030, 1, 0, 1, QString(), &none);
                },
                logOnAgain);
    };
    // A second module for the other user, made anew for each row. Slash, blank and umlauts in the
    // log-on data have to survive the way to the server.
    auto lager = ServerCalls::LoggedOn(*fserver, QStringLiteral("Jürgen/Lager"),
                                       QStringLiteral("p/ss wört"));
    // Nothing to do after a refusal, as this module makes one call and is then dropped. For the
    // second user the session of fmodule is restored.
    QCOMPARE(attempt(*lager, [] {}), juergen);
    QCOMPARE(attempt(*fmodule, [this] { LogOn(); }), anna);
}

void tst_ArtikelMethodsDMClient::priceListsFollowTheirSourceInRealTime()
{
    // Reads the lists from the server at each call, so it sees the effect of the writes between
    // two calls. It gives the gross price and the realtimepl value of one list.
    const auto price = [this](int liste) {
        auto lists = Api()->ArtikelPreislisten(100040);
        // QVERIFY contains a return without a value, which does not compile in a lambda that
        // returns a pair. The inner lambda returns nothing and can hold it; after a failure the
        // outer one still goes on.
        [&] {
            QVERIFY(lists->Locate("listennr", liste));
        }();
        return std::pair(Field(*lists, "brutto"), lists->FieldByName("realtimepl").AsInteger());
    };
    // Lists 2 (mark-up 0.95) and 4 (0.85) follow list 1 once coupled again.
    QCOMPARE(price(1).second, 2);
    QCOMPARE(price(2).second, 0);
    // Coupling is reset on the source, list 1, and then a price is set there. List 2 has to become
    // 200 x 0.95 = 190 and list 4 200 x 0.85 = 170 without a write of their own.
    Api()->ResetKopplung(100040, 1);
    Api()->UpdatePreis(100040, 1, 200);
    QCOMPARE(price(1).first, 200.0);
    QCOMPARE(price(2).first, 190.0);
    QCOMPARE(price(4).first, 170.0);
    // A price typed for a follower ends its coupling; the source's next price leaves it.
    Api()->UpdatePreis(100040, 2, 185);
    // The new source price reaches list 4, 210 x 0.85 = 178.5, but not list 2, which keeps its
    // typed 185 where a coupled list would show 199.5.
    Api()->UpdatePreis(100040, 1, 210);
    QCOMPARE(price(2).first, 185.0);
    QCOMPARE(price(4).first, 178.5);

    // The calculation's default price shows in the article row and in the default list.
    Api()->UpdateDefaultPreis(100041, 333.33);
    // The default price is read back in two places, the article row and list 1, so both have to
    // draw on the same value.
    const auto list = TIntegerArray::CreateFrom({100041});
    QCOMPARE(Field(*Api()->ArtikelInclDB(list.get()), "brutto"), 333.33);
    auto lists = Api()->ArtikelPreislisten(100041);
    QVERIFY(lists->Locate("listennr", 1));
    QCOMPARE(Field(*lists, "brutto"), 333.33);

    // The calculation's flags: whole VAT, a discount flag, the phone.
    const auto rows = TIntegerArray::CreateFrom({100007, 100008, 100294});
    auto incl = Api()->ArtikelInclDB(rows.get());
    // The rows are read one after the other below, in the order of the numbers asked for; with a
    // row missing, the checks would look at the wrong article.
    QCOMPARE(incl->RecordCount(), 3);
    QCOMPARE(Field(*incl, "mwst"), 19.0);
    QCOMPARE(incl->FieldByName("rabattfaehig").AsBoolean(), false);
    incl->Next();
    QCOMPARE(incl->FieldByName("rabattfaehig").AsBoolean(), true);
    QCOMPARE(incl->FieldByName("ishandy").AsBoolean(), false);
    incl->Next();
    QCOMPARE(incl->FieldByName("ishandy").AsBoolean(), true);
    // Article 100294 carries serial number flag 2, the value the next test passes when it corrects
    // the stock of this article.
    QCOMPARE(incl->FieldByName("sernrrequired").AsInteger(), 2);
}

void tst_ArtikelMethodsDMClient::stockCorrectionChecksSerialNumbers()
{
    const auto list = TIntegerArray::CreateFrom({100294});
    // Both readers fetch from the server anew, so they show what was really booked.
    const auto stock = [&] {
        return Field(*Api()->ArtikelDataSetFiliale(list.get(), 1), "bestand");
    };
    const auto serials = [&] {
        return Strings(*Api()->ArtikelSerNr(100294), "sernr");
    };
    // Books a correction of kind 2 with the given quantity and serial numbers. It returns the
    // refusal, or an empty text if it was booked, and restores the session after a refusal, so the
    // calls can follow one another.
    const auto correct = [&](double menge, const QStringList &sernrs) {
        TStringArray a;
        for (const QString &s : sernrs)
            a.Values.push_back(s);
        return Refused([&] { Api()->SaveBestandKorrektur(100294, 2, 2, menge, QString(), &a); },
                       [this] { LogOn(); });
    };
    // The state before the refused attempts, against which they are measured further down.
    const double before = stock();
    const QStringList all = serials();
    QCOMPARE(all.size(), 3);
    QCOMPARE(correct(-1, {QStringLiteral("000")}),
             QStringLiteral("Seriennummer 000 ist nicht im Bestand"));
    // The opposite case: pieces coming in need numbers that are not on stock yet, while pieces
    // going out need numbers that are.
    QCOMPARE(correct(1, {all[0]}),
             QStringLiteral("Seriennummer %1 ist schon im Bestand").arg(all[0]));
    // The same number given twice counts once: two pieces, but one distinct serial number.
    QCOMPARE(correct(-2, {all[0], all[0]}),
             QStringLiteral("Für 2 Stück sind 2 Seriennummern nötig"));
    // An article with serial numbers cannot be corrected by a part of a piece, as the number of
    // serials would have to be 1.5.
    QCOMPARE(correct(-1.5, {all[0]}), QStringLiteral("Für 1.5 Stück sind 1.5 Seriennummern nötig"));
    // A refusal in the middle of the list books nothing.
    QCOMPARE(correct(-2, {all[0], QStringLiteral("000")}),
             QStringLiteral("Seriennummer 000 ist nicht im Bestand"));
    // Compared after all the refused calls, so none of them may have booked anything. The last one
    // matters most, as its first number was valid and would already have been taken out.
    QCOMPARE(stock(), before);
    QCOMPARE(serials(), all);

    // Two of the three pieces go out with their numbers, and list and quantity have to move
    // together. The one new piece further down makes it two numbers and a stock one below the
    // start.
    QCOMPARE(correct(-2, {all[0], all[1]}), QString());
    QCOMPARE(serials(), QStringList({all[2]}));
    QCOMPARE(stock(), before - 2);
    QCOMPARE(correct(1, {QStringLiteral("358240059999990")}), QString());
    QCOMPARE(serials().size(), 2);
    QCOMPARE(stock(), before - 1);
}

void tst_ArtikelMethodsDMClient::textsShopsAndDocuments()
{
    std::unique_ptr<MemTable> lang, marketing, bilder, htmlBilder;
    QString html;
    // The call fills four data sets and one text through its parameters and has no return value.
    Api()->ArtikelTexte(100001, lang, marketing, bilder, htmlBilder, html);
    QCOMPARE(Strings(*lang, "lknr"), QStringList({"1", "2", "3"}));
    QVERIFY(lang->FindField("langtexthtml"));
    QCOMPARE(marketing->RecordCount(), 1);
    QVERIFY(marketing->FindField("text"));
    QVERIFY(bilder && htmlBilder);
    QVERIFY(html.startsWith(QStringLiteral("<h3>")));
    // Uses the same variables again, so the contents from the first article have to be replaced:
    // the rows are gone and the text is empty.
    Api()->ArtikelTexte(42, lang, marketing, bilder, htmlBilder, html);
    QCOMPARE(lang->RecordCount(), 0);
    QVERIFY(html.isEmpty());

    auto shops = Api()->ArtikelWebshopURL(100002);
    QCOMPARE(Strings(*shops, "shopnr"), QStringList({"1", "2"}));
    QVERIFY(shops->FindField("webshop"));
    QString url;
    Api()->WebshopArtikelURL(100001, 1, url);
    // The sample shops are played by the server itself, under the address the client used.
    QCOMPARE(url, fserver->Address(QStringLiteral("/webshop/1/artikel/100001")));
    // The address of shop 1 is still in the variable; the call has to empty it for a shop that
    // does not offer the article.
    Api()->WebshopArtikelURL(100001, 2, url); // not offered there
    QVERIFY(url.isEmpty());

    // The branch's leaflet of an appliance; none for a small article.
    QCOMPARE(Api()->MediaAssetURL(100001),
             QStringLiteral("https://medien.velkora.example/filiale1/100001.pdf"));
    QVERIFY(Api()->MediaAssetURL(100006).isEmpty());

    auto docs = Api()->EingebundeneDokumente(100002);
    QCOMPARE(docs->RecordCount(), 2);
    for (const char *c : {"nr", "filen", "dateiname", "bezeichnung", "info"})
        QVERIFY2(docs->FindField(c), c);
    // Reads the first of the two documents, since nothing has moved the cursor.
    QVERIFY(docs->FieldByName("dateiname").AsString().endsWith(QStringLiteral(".pdf")));
    QCOMPARE(Api()->EingebundeneDokumente(100006)->RecordCount(), 0);
}

void tst_ArtikelMethodsDMClient::uploadedPictureComesBackAsThumbnail()
{
    // 100001 has no picture yet.
    QString img = QStringLiteral("x");
    // The text was set to x before, so finding it empty shows that the call has written to it and
    // has not just left it alone.
    QCOMPARE(Api()->ArtikelImages2(100001, 100, 100, img)->RecordCount(), 0);
    QVERIFY(img.isEmpty());
    QCOMPARE(Api()->ArtikelMarketingmedien(100001)->RecordCount(), 0);

    QBuffer buffer;
    buffer.setData(SmallPng());
    buffer.open(QIODevice::ReadOnly);
    TStreamWrap png(buffer);
    const int nr = Api()->UploadImage(100001, QStringLiteral("front.png"), QStringLiteral("Front"),
                                      QString(), &png);
    // The width sets the scale: 100 / 8 = 12.5, and 6 x 12.5 = 75 for the height, which is inside
    // the limit of 100. The picture comes back as Base64 text in img.
    auto list = Api()->ArtikelImages2(100001, 100, 100, img);
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(list->FieldByName("image").AsInteger(), nr);
    // The 8 x 6 picture scaled into 100 x 100, aspect kept.
    QCOMPARE(PngSize(QByteArray::fromBase64(img.toLatin1())), QSize(100, 75));
    // The upload also has to turn up among the marketing media, which were empty for this article
    // above, under the same picture number.
    QCOMPARE(Strings(*Api()->ArtikelMarketingmedien(100001), "imageid"),
             QStringList{QString::number(nr)});

    // A width of 0 and a height of 100000 lie outside the sizes the server accepts. The log-on
    // between the two makes sure that the second call is refused for its size and not for a lost
    // session.
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->ArtikelImages2(100001, 0, 100, img));
    LogOn();
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->ArtikelImages2(100001, 100, 100000, img));
}

void tst_ArtikelMethodsDMClient::propertiesAndComparison()
{
    auto tree = Api()->Eigenschaften(100001);
    QVERIFY(tree);
    QStringList headings;
    // Points into the tree and owns nothing, so it is valid as long as the tree is.
    const TPropertyNodeDS *display = nullptr;
    for (const auto &h : tree->Values) {
        headings << h->name;
        // A heading without properties below it is not to be sent.
        QVERIFY(h->nodes && h->nodes->Count() > 0);
        for (const auto &n : h->nodes->Values)
            if (n->name == QStringLiteral("Display"))
                display = n.get();
    }
    QCOMPARE(headings, QStringList({"Allgemein", "Energie", "Ausstattung", "Maße und Gewicht"}));
    QVERIFY(display && display->propertyvalue);
    // Compares the addresses of the class descriptions, which tells the exact contract class of
    // the value: a yes-or-no value has to arrive as that class and not as its base.
    QCOMPARE(&display->propertyvalue->ContractClass(), &TPropertyValueBooleanDS::StaticClass());
    // Services have no properties: no object.
    QVERIFY(Api()->Eigenschaften(100901) == nullptr);

    // The unknown number stands between two known ones; it has to be left out without disturbing
    // the order of the others.
    const auto list = TIntegerArray::CreateFrom({100002, 42, 100001});
    auto compare = Api()->ProductCompare(list.get());
    QVERIFY(compare);
    QCOMPARE(compare->productInfos->Count(), 2);
    QCOMPARE((*compare->productInfos)[0]->artnr, 100002); // in the order asked
    QVERIFY((*compare->productInfos)[0]->propertyValues->Count() > 0);
    QVERIFY(compare->propertyCategories->Count() >= 3);
    // Every value belongs to a property of a listed category.
    std::set<int> ids;
    // Collects the ids of the properties from all categories first, as a value names its property
    // by id alone.
    for (const auto &cat : compare->propertyCategories->Items)
        for (const TPropertyDS &p : cat->properties->Items)
            ids.insert(p.id);
    for (const auto &info : compare->productInfos->Items)
        for (const TPropertyValue2DS &v : info->propertyValues->Items)
            QVERIFY(ids.count(v.id));
}

void tst_ArtikelMethodsDMClient::purchaseAdvisorNarrowsStepByStep()
{
    auto advisors = Api()->KaufberaterList();
    QVERIFY(advisors);
    QCOMPARE(advisors->KaufberaterList.size(), size_t(2));
    // A reference into the list just read, so advisors has to stay alive to the end of its use.
    const TKaufberater &washers = advisors->KaufberaterList[0];
    QCOMPARE(washers.name, QStringLiteral("Waschmaschinen"));
    QCOMPARE(washers.steps.size(), size_t(3));

    // The first step: its price answers split the group's articles.
    TAntwortWrapper route;
    std::unique_ptr<TKaufberaterSchrittWrapper> step;
    std::unique_ptr<TArtikelRatingWrapper> articles;
    // An empty route asks for the first step. Just the low byte of the answer is looked at: 0
    // means that another step follows, anything else that the advice is complete.
    QCOMPARE(Api()->Kaufberater(1, &route, step, articles) & 0xff, 0);
    QVERIFY(step && articles);
    // Refers into the object held by step, which the next call replaces. It must not be used after
    // that call.
    const TKaufberaterSchritt &first = step->KaufberaterSchritt;
    QCOMPARE(first.schrittnr, 1);
    QCOMPARE(first.artikelcount, washers.artikelcount);
    // Each article has to fall under exactly one price answer, so the counts of the answers add up
    // to the count of the step.
    int split = 0;
    for (const TKaufberaterAntwort &a : first.antworten)
        split += a.artikelcount;
    QCOMPARE(split, first.artikelcount);
    // A copy, not a reference, because the answer's number and count are still needed after step
    // has been replaced.
    const TKaufberaterAntwort cheap = first.antworten.front();

    // Answering narrows the articles to that answer's and asks the next question.
    route.Antworts->Add({1, {cheap.antwortid}});
    QCOMPARE(Api()->Kaufberater(1, &route, step, articles) & 0xff, 0);
    QCOMPARE(step->KaufberaterSchritt.schrittnr, 2);
    QCOMPARE(step->KaufberaterSchritt.typ, TKaufberaterAntwortTyp::katCheckboxes);
    // The number of articles announced with the answer is the number that has to remain after
    // choosing it.
    QCOMPARE(int(articles->val.size()), cheap.artikelcount);

    // All makes and all colours: the advice is complete with the same articles.
    std::vector<qint32> makes;
    for (const TKaufberaterAntwort &a : step->KaufberaterSchritt.antworten)
        makes.push_back(a.antwortid);
    // The route grows by one entry per step and is sent whole each time, so the server gets all
    // the answers so far with every call.
    route.Antworts->Add({2, makes});
    QCOMPARE(Api()->Kaufberater(1, &route, step, articles) & 0xff, 0);
    std::vector<qint32> colours;
    for (const TKaufberaterAntwort &a : step->KaufberaterSchritt.antworten)
        colours.push_back(a.antwortid);
    route.Antworts->Add({3, colours});
    // With the third answer the route is complete: the low byte is no longer 0 and there is no
    // next step, but the articles are still given. Ticking each make and each colour narrows
    // nothing, so their number stays that of the price answer.
    QVERIFY(Api()->Kaufberater(1, &route, step, articles) & 0xff);
    QVERIFY(step == nullptr);
    QVERIFY(articles);
    QCOMPARE(int(articles->val.size()), cheap.artikelcount);

    // An answer of another advisor, and an advisor that does not exist.
    TAntwortWrapper wrong;
    // The answer number does not belong to advisor 1, so the route is refused. The log-on after it
    // is needed for the second refusal to be about the advisor number 99.
    wrong.Antworts->Add({1, {2101}});
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->Kaufberater(1, &wrong, step, articles));
    LogOn();
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, Api()->Kaufberater(99, &route, step, articles));
}

void tst_ArtikelMethodsDMClient::catalogueListsAndOrderForecast()
{
    // The makes page by page from page 1, each make once; the last page says no more follow.
    QStringList makes;
    bool more = true;
    // Goes on until the server says that no more rows follow. The 24 makes come on five pages,
    // four of 5 and one of 4; the limit of 20 pages ends the loop if the flag never changed, and
    // the check after it then fails.
    for (int page = 1; more && page < 20; ++page) {
        auto rows = Api()->Fabrikat(0, 0, page, 5, more);
        // A page may be shorter than five rows just when it is the last one.
        QVERIFY(rows->RecordCount() == 5 || !more);
        makes += Strings(*rows, "fabrikat");
    }
    QVERIFY(!more);
    // The makes of the whole catalogue: appliances, electronics, furniture, the services' own, the
    // purchase orders' sample and the price check's.
    QCOMPARE(makes.size(), 24);
    // The set drops repeats, so equal sizes show that no make came on two pages.
    QCOMPARE(QSet<QString>(makes.begin(), makes.end()).size(), makes.size());
    QVERIFY(makes.contains(QStringLiteral("Miele")));
    auto all = Api()->Fabrikat(0, 0, 1, 5000, more);
    QVERIFY(!more);
    // One large page has to give the same makes in the same order, so paging changes nothing about
    // the sorting.
    QCOMPARE(Strings(*all, "fabrikat"), makes);

    auto ranks = Api()->RangStat();
    QCOMPARE(ranks->RecordCount(), 6); // the five day ranges and 180 days
    QVERIFY(ranks->FindField("statinstanceid") && ranks->FindField("name"));
    QVERIFY(Strings(*Api()->Sortimente(), "SortimentName").contains(QStringLiteral("Weiße Ware")));
    // The chained articles in their order with their factors.
    auto chained = Api()->ArtikelKettArtikel(100001);
    QCOMPARE(Strings(*chained, "kettartnr"), QStringList({"100006", "100016"}));
    // The factors belong to the chained articles by position: 1 for the first and 2 for the
    // second.
    QCOMPARE(Strings(*chained, "faktor"), QStringList({"1", "2"}));

    // The order forecast rows, one per article, with a null order rhythm.
    const auto order = TIntegerArray::CreateFrom({100003, 100005});
    // The null pointer stands for an order rhythm that was not given; the answer still has its
    // rows, in the order asked, and its forecast columns.
    auto forecast = Api()->ArtikelDataSetWithBestellPrognose(order.get(), nullptr);
    QCOMPARE(Strings(*forecast, "artnr"), QStringList({"100003", "100005"}));
    for (const char *c : {"bestellrhytmus_tage", "absatzsum", "bestellprognose", "preisangnr",
                          "mbeswertpflicht", "FreiHausGrenze", "VPEPFLICHT", "bestellanf"})
        QVERIFY2(forecast->FindField(c), c);
}

// Supplies the program's main function for this test class. The include after it brings in the
// meta-object code, which is needed here because the class with Q_OBJECT is declared in this
// source file and not in a header.
VELKORA_TEST_GUILESS_MAIN(tst_ArtikelMethodsDMClient)
#include "tst_ArtikelMethodsDMClient.moc"
