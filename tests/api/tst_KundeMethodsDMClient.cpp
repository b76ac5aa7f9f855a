/*
 * Calls the customer proxy method by method and compares the returned tables, objects and refusal
 * texts with fixed values or with sums the tests work out themselves. One server object serves the
 * whole run and nothing here resets its customers, so exact counts depend on which customer number
 * a test writes to. Before each test function and each data row the call log is emptied and a new
 * client module logs on. Proxies are fetched from that module through Api(). An expected refusal
 * goes through Refusal(), which replaces the module, so proxy pointers taken before it must not be
 * used after it.
 */
#include "MethodTable.h"
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/KundeDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QtTest>

#include <cmath>
#include <functional>

// The customer proxy against the reference server: the master record created, read and edited,
// consents, addresses, contact persons, history lists, turnover and open items.
class tst_KundeMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test function.
    void initTestCase();
    // Qt Test runs this before each test function and, for tests with a _data function, before
    // each row.
    void init();

    // Qt Test finds the data function by its name: the test's name with _data appended. Renaming
    // one without the other leaves the test without rows.
    void methodTable_data();
    void methodTable();
    void createdCustomerReadsBackAndEdits();
    void staleOrIncompleteEditsAreRefused();
    void unknownCustomerIsNoObject();
    void consentsPerCustomerAndFirm();
    void deliveryAddressAddedAndListed();
    void contactPersonsWithRolesAndPictures();
    void historyListsComeInPages_data();
    void historyListsComeInPages();
    void priceListsPerBranch();
    void addressCheckOffersDirectoryStreets();
    void documentUploadsAreFiled();
    void documentsTurnoverAndOpenItemsFollowTheSales();

private:
    // Asks the current module on each call instead of keeping the pointer, because LogOn() puts
    // another module in its place.
    TKundeMethodsDMClient *Api() { return fmodule->GetKundeMethodsDMClient(); }
    void LogOn();
    QString Refusal(const std::function<void()> &call);

    // Declared before the module, so it is destroyed after it: the client goes away while the
    // server still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_KundeMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_KundeMethodsDMClient::init()
{
    // Tests look up their own call with LogOf(...).last(), so entries of earlier tests are dropped
    // first.
    fserver->ClearLog();
    LogOn();
}

// Also after an expected error: the client then forgets its session.
void tst_KundeMethodsDMClient::LogOn()
{
    // The assignment destroys the previous module once the new one is logged on. Whatever was
    // fetched from the old one has to be fetched again.
    fmodule = ServerCalls::LoggedOn(*fserver);
    // The call needs two variables for these arguments; their values are not read afterwards.
    int liste = 0, firma = 0;
    fmodule->GetLogonMethodsClient()->ChangeFilialeLager(1, 1, liste, firma);
}

// Written from the method tables of the customer class.
void tst_KundeMethodsDMClient::methodTable_data()
{
    // Each row fills the columns class, method and signature, in that order. A signature starts
    // with the HTTP verb, then lists the parameters as name:type, with "out" before those that
    // come back, and ends with ret: if the method returns something. The POST rows are the ones
    // that take a table, an object or a stream; the GET rows take only int, text and bool.
    MethodTable::AddColumns();
    const std::pair<const char *, const char *> rows[] = {
            {"KundeInfo", "GET id:int ret:TKundeInfo"},
            {"Kontakte", "GET id:int ret:TKontakte"},
            {"KundenstammStatistikMonatsumsatz",
             "GET kundnr:int jahr:int ret:TKundenstammStatistikMonatsumsatz"},
            {"KundenstammStatistikMonatsumsatz2",
             "GET kundnr:int jahr:int firma:int ret:TKundenstammStatistikMonatsumsatz"},
            {"KundenblattUmsatzNachJahren", "GET kundnr:int ret:TKundenblattUmsatzNachJahren"},
            {"KundenblattUmsatzNachJahren2",
             "GET kundnr:int firmennr:int ret:TKundenblattUmsatzNachJahren"},
            {"Eigenschaften", "GET kundnr:int ret:TPropertyTreeDS"},
            {"KundenKartei", "GET kundnr:int aart_TVerkaufTyp:int afiliale:int page:int amonat:int "
                             "ajahr:int out moresearchresults:bool ret:TKundeKarteien"},
            {"KundenKartei2", "GET kundnr:int page:int aart_TVerkaufTyp:int out "
                              "Moresearchresults:bool ret:TKundeKarteien"},
            {"OffenePosten", "GET kundnr:int ret:TOffenePosten"},
            {"KundeAnlagen", "GET vorname:text name:text strasse:text ort:text plz:text land:text "
                             "telefon:text mobil:text email:text ret:int"},
            {"KundeAnlagenDS", "POST _ds:table _filialepreislisten:table ret:int"},
            {"KundeEditierenDS",
             "POST kundnr:int _oldds:table _newds:table _filialepreislisten:table"},
            {"Kundstamm", "GET kundnr:int out info:table out images_ds:text"},
            {"AnsprechpartnerList", "GET kundnr:int ret:table"},
            {"AnsprechDetail",
             "GET kundnr:int ansprechnr:int out rollen:table out images_ds:text ret:table"},
            {"KontaktList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"KontaktDetail", "GET anrufnr:int ret:table"},
            {"ProjektList", "GET kundnr:int ret:table"},
            {"TerminList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"TerminDetail", "GET nr:int out mitarbeiter:table ret:table"},
            {"RufjournalList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"RufjournalDetail", "GET OriginalAnrufID:int ret:table"},
            {"WerbungList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"WerbungDetail", "GET werbungnr:int ret:table"},
            {"AufgabenList", "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"EingebundeneDokumente", "GET kundnr:int ret:table"},
            {"OffenePostenList",
             "GET kundnr:int count:int page:int out moreresults:bool ret:table"},
            {"KarteiNeu", "POST kundnr:int page:int pagelength:int von:datetime bis:datetime "
                          "filter:TKarteiFilterList filialen:TIntegerArray orderby:int "
                          "orderbydesc:bool out moreresults:bool ret:table"},
            {"Anreden", "GET ret:table"},
            {"Rabattliste", "GET ret:table"},
            {"FilialePreisliste", "POST kundnr:TNullableInteger ret:table"},
            {"Preisliste", "GET ret:table"},
            {"UploadEingebundeneDokument", "POST kundnr:int katnr:int dateiname:text "
                                           "bezeichnung:text jsondata:TJSONObject ret:int"},
            {"UploadImage",
             "POST kundnr:int dateiname:text bezeichnung:text info:text data:TStreamWrap ret:int"},
            {"LieferAdresseList", "GET kundnr:int ret:table"},
            {"AddLieferAdresse", "POST kundnr:int adresse:TKundenLieferAdresse ret:int"},
            {"KundstammPflichtfelder", "GET ret:table"},
            {"IsDravinekKundenProgram", "GET ret:bool"},
            {"OffenePostenList2", "GET kundnr:int count:int page:int orderby:int orderbydesc:bool "
                                  "out moreresults:bool ret:table"},
            {"DirektmarketingGet", "GET KundNr:int FirmenNr:int ret:TKundenDirektmarketing"},
            {"DirektmarketingSet", "POST KundNr:int FirmenNr:int Data:TKundenDirektmarketing"},
            {"GetDirektmarketingPDFBase64",
             "GET KundNr:int FirmenNr:int out filename:text ret:text"},
            {"PrintNewDirektmarketing", "GET KundNr:int FirmenNr:int ret:text"},
            {"AskDirektmarketing", "GET KundNr:int FirmenNr:int ret:bool"},
            {"VarifiedAdressen", "GET land:text plz:text ort:text ortsteil:text strasse:text "
                                 "hausnummer:text ret:table"},
            {"LieferAdresseDetail", "GET kundnr:int adrnr:int ret:table"},
            {"WerkstattHistorie", "GET kundnr:int ret:table"},
    };
    // The method name also serves as the row name, so a failure names the method and a single one
    // can be run by itself.
    for (const auto &[name, signature] : rows)
        QTest::newRow(name) << "TKundeMethodsDM" << name << signature;
}

void tst_KundeMethodsDMClient::methodTable()
{
    // 48 is the number of rows above. A method added to the proxy's table without a row would
    // otherwise go unnoticed, so this number and the rows change together.
    QCOMPARE(TKundeMethodsDMClient::Methods().size(), size_t(48));
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TKundeMethodsDMClient::Methods()}, connection);
}

namespace {

// A one-row customer record as the card sends it: editable fields and some the server must
// ignore (the number, display and calculated fields).
std::unique_ptr<MemTable> CardRecord(const std::map<QString, QVariant> &values)
{
    // The field types follow the type of each value: 0 gives an Integer field, 12.5 a Float field,
    // and text a String field of size 80. A caller must therefore write 12.0, not 12, to get a
    // Float field. The map sorts by name, so the columns do not keep the order in which the caller
    // wrote them.
    auto t = std::make_unique<MemTable>();
    for (const auto &[name, value] : values)
        t->AddField(name,
                    value.typeId() == QMetaType::Int      ? FieldType::Integer
                    : value.typeId() == QMetaType::Double ? FieldType::Float
                                                          : FieldType::String,
                    value.typeId() == QMetaType::QString ? 80 : 0);
    // All fields are defined before the table is opened; the second pass then fills the single
    // record by field name.
    t->Open();
    t->Append();
    for (const auto &[name, value] : values)
        t->FieldByName(name).SetAsVariant(value);
    // Completes the appended record, so that callers get a table with one finished row.
    t->Post();
    return t;
}

// Each pair is one row, branch first and its price list second: {{1, 2}, {2, 0}} gives branch 1
// list 2 and branch 2 list 0.
std::unique_ptr<MemTable> BranchLists(std::initializer_list<std::pair<int, int>> rows)
{
    auto t = std::make_unique<MemTable>();
    t->AddField("filiale", FieldType::Integer);
    t->AddField("listennr", FieldType::Integer);
    t->Open();
    for (const auto &[filiale, liste] : rows)
        t->AppendRecord({filiale, liste});
    return t;
}

// The loaded record as the card keeps it: a copy it may edit.
std::unique_ptr<MemTable> Copy(const MemTable &source)
{
    auto t = std::make_unique<MemTable>();
    t->CopyFrom(source);
    // Callers go straight to Edit() and FieldByName(), so the copy has to stand on its first
    // record.
    t->First();
    return t;
}

} // namespace

QString tst_KundeMethodsDMClient::Refusal(const std::function<void()> &call)
{
    // Gives back the error text of a call that is expected to fail. The second callback logs on
    // again, so the test can go on with Api() right afterwards. The call itself should fetch its
    // proxy inside the lambda, as the tests here do.
    return ServerCalls::Refusal(call, [&] { LogOn(); });
}

void tst_KundeMethodsDMClient::createdCustomerReadsBackAndEdits()
{
    // Three of these fields are there to be turned down: kundnr, anrede and opsummenichtfinanz.
    // The log note checked below names exactly these.
    const auto ds = CardRecord({{"kundnr", 0},
                                {"name", "Brandt"},
                                {"vorname", "Sabine"},
                                {"strassenname", "Gartenweg"},
                                {"hausnummer", "5a"},
                                {"plz", "24103"},
                                {"ort", "Kiel"},
                                {"land", "D"},
                                {"telefon1", "0431 55555"},
                                {"email", "s.brandt@example.de"},
                                {"anrede", "Frau"},
                                {"opsummenichtfinanz", 12.5}});
    const auto lists = BranchLists({{1, 2}, {2, 0}});
    const int kundnr = Api()->KundeAnlagenDS(ds.get(), lists.get());
    // The number comes from the server; the 0 sent as kundnr must not become the customer's
    // number.
    QVERIFY(kundnr > 20450);

    // Both data sets travel in the body; the fields the server does not take are named.
    const QJsonObject entry = fserver->LogOf("KundeAnlagenDS").last().toObject();
    // The method name stands in the path between encoded quotation marks (%22). No parameter
    // follows it.
    QCOMPARE(entry["target"].toString(),
             QStringLiteral(
                     "/rrest/velkoradss.dll/datasnap/rest/TKundeMethodsDM/%22KundeAnlagenDS%22/"));
    const QJsonArray inputs = entry["params"].toArray();
    QCOMPARE(inputs.size(), 2);
    // A table is sent as JSON text with one array per column, not one object per row. The two rows
    // {1, 2} and {2, 0} therefore show up as the listennr column [2,0].
    QVERIFY(inputs[0].toString().startsWith("{\"table\":["));
    QVERIFY(inputs[1].toString().contains("\"listennr\":[2,0]"));
    QCOMPARE(entry["notes"].toArray().first().toString(),
             QStringLiteral("_ds: nicht übernommen: anrede, kundnr, opsummenichtfinanz"));

    std::unique_ptr<MemTable> info;
    QString images;
    // Fills both output arguments: info receives a new table, images the picture list as text.
    Api()->Kundstamm(kundnr, info, images);
    QCOMPARE(info->RecordCount(), 1);
    QCOMPARE(info->FieldByName("kundnr").AsInteger(), kundnr);
    // The server joins strassenname and hausnummer: "Gartenweg" and "5a" were sent separately.
    QCOMPARE(info->FieldByName("strasse").AsString(), QStringLiteral("Gartenweg 5a"));
    // The 12.5 from the card has left no trace; a customer without documents has nothing open.
    QCOMPARE(info->FieldByName("opsummenichtfinanz").AsFloat(), 0.0);
    // Only the presence of these columns is checked. Passing the name as the message tells which
    // one is absent when the check fails.
    for (const char *column :
         {"name",       "vorname",       "ort",      "plz",          "telefon1",
          "email",      "mobiltel",      "land",     "anrede",       "branrede",
          "fax",        "zahlbed",       "faktart",  "kredit_limit", "postfach",
          "zusatz",     "titel",         "zusatz2",  "anredenr",     "strassenname",
          "hausnummer", "rabattlistenr", "telefon2", "info",         "ortnr"})
        QVERIFY2(info->FindField(column), column);
    // A new customer has no pictures, yet the list is still a complete packet, only without rows.
    QVERIFY(images.contains("<DATAPACKET") && !images.contains("<ROW "));
    std::unique_ptr<TKundeInfo> k = Api()->KundeInfo(kundnr);
    // KundeInfo answers an unknown number with a null pointer, so this has to come before the
    // first access.
    QVERIFY(k);
    QCOMPARE(k->FullName(), QStringLiteral("Sabine Brandt"));
    QCOMPARE(k->telefon, QStringLiteral("0431 55555"));
    // The temporary number object lives until the end of the whole statement, which covers the
    // call.
    auto prices
            = Api()->FilialePreisliste(std::make_unique<TNullableInteger>(QVariant(kundnr)).get());
    // Locate also moves to the row it finds, and the next line reads from that row.
    QVERIFY(prices->Locate("filiale", 1));
    QCOMPARE(prices->FieldByName("listennr").AsInteger(), 2);

    // The card edits its copy of the loaded record and sends both.
    auto newds = Copy(*info);
    newds->Edit();
    newds->FieldByName("telefon1").SetAsString("0431 77777");
    // Only the number is changed; the copy's strasse still reads "Gartenweg 5a". That "Gartenweg
    // 7" comes back shows that the server builds this field from the two parts.
    newds->FieldByName("hausnummer").SetAsString("7");
    newds->Post();
    // info must still be the record as loaded, since it is sent as the old state next to the
    // edited copy. The null stands for no branch price lists in this edit.
    Api()->KundeEditierenDS(kundnr, info.get(), newds.get(), nullptr);
    Api()->Kundstamm(kundnr, info, images);
    QCOMPARE(info->FieldByName("telefon1").AsString(), QStringLiteral("0431 77777"));
    QCOMPARE(info->FieldByName("strasse").AsString(), QStringLiteral("Gartenweg 7"));
    // A field that is the same in both records keeps its stored value.
    QCOMPARE(info->FieldByName("email").AsString(), QStringLiteral("s.brandt@example.de"));
}

void tst_KundeMethodsDMClient::staleOrIncompleteEditsAreRefused()
{
    std::unique_ptr<MemTable> loaded;
    QString images;
    // This record stays untouched as the old state for three edits: the other user's, the
    // conflicting one and the one that changes the e-mail only.
    Api()->Kundstamm(20007, loaded, images);
    // Someone else changes the phone number meanwhile.
    {
        auto other = Copy(*loaded);
        other->Edit();
        other->FieldByName("telefon1").SetAsString("040 1111111");
        other->Post();
        // Goes through because the stored number still equals the one in the loaded record.
        Api()->KundeEditierenDS(20007, loaded.get(), other.get(), nullptr);
    }
    auto mine = Copy(*loaded);
    mine->Edit();
    mine->FieldByName("telefon1").SetAsString("040 2222222");
    mine->Post();
    // The old record sent here has the phone number from before the other edit, while the server
    // now holds 040 1111111. Both edits change the same field, so the second is turned down
    // instead of overwriting the first.
    QCOMPARE(Refusal([&] { Api()->KundeEditierenDS(20007, loaded.get(), mine.get(), nullptr); }),
             QStringLiteral("Der Kunde wurde inzwischen geändert."));
    std::unique_ptr<MemTable> now;
    Api()->Kundstamm(20007, now, images);
    // The refused edit must not have been stored in part either.
    QCOMPARE(now->FieldByName("telefon1").AsString(), QStringLiteral("040 1111111"));

    // A change of another field than the other user's goes through and keeps theirs.
    auto email = Copy(*loaded);
    email->Edit();
    email->FieldByName("email").SetAsString("neu@example.de");
    email->Post();
    // In this pair telefon1 is equal in the old and the new record, so it does not count as
    // changed, although the server holds another value by now.
    Api()->KundeEditierenDS(20007, loaded.get(), email.get(), nullptr);
    Api()->Kundstamm(20007, now, images);
    QCOMPARE(now->FieldByName("telefon1").AsString(), QStringLiteral("040 1111111"));
    QCOMPARE(now->FieldByName("email").AsString(), QStringLiteral("neu@example.de"));

    // An emptied mandatory field, in an edit and in a new customer.
    auto noPlz = Copy(*now);
    // Starts from the record just read, not from loaded, so that the refusal can only come from
    // the empty field and not from a stale one.
    noPlz->Edit();
    noPlz->FieldByName("plz").SetAsString("");
    noPlz->Post();
    // Refused as a message for the user (the marker), not as an error of the program.
    const QString message = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");
    QCOMPARE(Refusal([&] { Api()->KundeEditierenDS(20007, now.get(), noPlz.get(), nullptr); }),
             message + QStringLiteral("Das Pflichtfeld \"plz\" ist nicht ausgefüllt."));
    // A town of one blank counts as not filled in. The message calls the field ortsname, although
    // the card sends it as ort.
    const auto noTown = CardRecord({{"name", "Ohne Ort"}, {"plz", "20095"}, {"ort", " "}});
    QCOMPARE(Refusal([&] { Api()->KundeAnlagenDS(noTown.get(), nullptr); }),
             message + QStringLiteral("Das Pflichtfeld \"ortsname\" ist nicht ausgefüllt."));
    // The last use of loaded as the old state is over, so it can take the fresh record. The plz
    // must have survived the refused edit.
    Api()->Kundstamm(20007, loaded, images);
    QCOMPARE(loaded->FieldByName("plz").AsString(), now->FieldByName("plz").AsString());
}

void tst_KundeMethodsDMClient::unknownCustomerIsNoObject()
{
    // A number without a customer is answered in three ways, and callers have to handle each:
    // KundeInfo gives a null pointer, Kundstamm a table without rows, and DirektmarketingGet an
    // error.
    QVERIFY(!Api()->KundeInfo(99));
    std::unique_ptr<MemTable> info;
    QString images;
    Api()->Kundstamm(99, info, images);
    QCOMPARE(info->RecordCount(), 0);
    QCOMPARE(Refusal([&] { Api()->DirektmarketingGet(99, 1); }),
             QStringLiteral("Kunde 99 existiert nicht"));
}

void tst_KundeMethodsDMClient::consentsPerCustomerAndFirm()
{
    // True as long as no decision is stored for this customer and firm; after DirektmarketingSet
    // the same question must give false.
    QVERIFY(Api()->AskDirektmarketing(20010, 1));
    std::unique_ptr<TKundenDirektmarketing> d = Api()->DirektmarketingGet(20010, 1);
    // The date object itself exists even without a decision; only the value inside it is null.
    QVERIFY(!d->Post && !d->Email && d->AgreeDisagreedatum->GetAsVariant().isNull());
    TKundenDirektmarketing set;
    set.KundNr = 20010;
    set.FirmenNr = 1;
    // Telefon and SMS are not set here and must come back as false, which shows that the flags are
    // stored one by one.
    set.Post = set.Email = set.Speichern = true;
    set.Newsletter = 2;
    set.Signature = QStringLiteral("iVBORw0KGgo=");
    set.GeburtstagStr = QStringLiteral("01.02.1980");
    Api()->DirektmarketingSet(20010, 1, &set);
    QVERIFY(!Api()->AskDirektmarketing(20010, 1));
    d = Api()->DirektmarketingGet(20010, 1);
    QVERIFY(d->Post && d->Email && d->Speichern && !d->Telefon && !d->SMS);
    QCOMPARE(d->Newsletter, 2);
    QCOMPARE(d->Signature, set.Signature);
    QCOMPARE(d->GeburtstagStr, set.GeburtstagStr);
    // The test never assigned a date to the object it sent, yet the stored consent has one.
    QVERIFY(!d->AgreeDisagreedatum->GetAsVariant().isNull());

    QString filename;
    const QByteArray pdf = QByteArray::fromBase64(
            Api()->GetDirektmarketingPDFBase64(20010, 1, filename).toLatin1());
    QCOMPARE(filename, QStringLiteral("Einwilligung_20010.pdf"));
    QBuffer file;
    // QBuffer takes new data only while it is closed, so this comes before open().
    file.setData(pdf);
    file.open(QIODevice::ReadOnly);
    QPdfDocument document;
    // The document reads from the buffer, which is declared first and so outlives it.
    document.load(&file);
    QCOMPARE(document.status(), QPdfDocument::Status::Ready);
    QCOMPARE(document.pageCount(), 1);
    // The line in the text has to agree with the e-mail consent stored above, so the PDF is made
    // from the stored data.
    QVERIFY(document.getAllText(0).text().contains(QStringLiteral("E-Mail: ja")));
}

void tst_KundeMethodsDMClient::deliveryAddressAddedAndListed()
{
    TKundenLieferAdresse a;
    a.anrede = 2;
    a.vorname = QStringLiteral("Ida");
    a.name = QStringLiteral("Schulz");
    a.strassenname = QStringLiteral("Holstenstraße");
    a.hausnummer = QStringLiteral("12");
    a.PLZ = QStringLiteral("24103");
    a.ortsname = QStringLiteral("Kiel");
    a.zusatz2 = QStringLiteral("Hinterhaus");
    // The returned number is the key for the list and the detail call below.
    const int nr = Api()->AddLieferAdresse(20011, &a);
    QVERIFY(nr > 0);
    auto list = Api()->LieferAdresseList(20011);
    // Exactly one row: the customer had no delivery address before, so the current row is the new
    // one.
    QCOMPARE(list->RecordCount(), 1);
    QCOMPARE(list->FieldByName("adressenr").AsInteger(), nr);
    // The salutation is sent as the number 2 and comes back as text.
    QCOMPARE(list->FieldByName("anredestr").AsString(), QStringLiteral("Frau"));
    QCOMPARE(list->FieldByName("strasse").AsString(), QStringLiteral("Holstenstraße 12"));
    QCOMPARE(list->FieldByName("plz").AsString(), QStringLiteral("24103"));
    QCOMPARE(list->FieldByName("zusatz2").AsString(), QStringLiteral("Hinterhaus"));
    // The same address by its number. The town was sent as ortsname and comes back as ort.
    auto detail = Api()->LieferAdresseDetail(20011, nr);
    QCOMPARE(detail->FieldByName("ort").AsString(), QStringLiteral("Kiel"));
    // Another customer's number does not reach this address.
    QCOMPARE(Api()->LieferAdresseDetail(20012, nr)->RecordCount(), 0);
}

void tst_KundeMethodsDMClient::contactPersonsWithRolesAndPictures()
{
    auto list = Api()->AnsprechpartnerList(20005);
    QCOMPARE(list->RecordCount(), 2);
    // Read from the first row, the first contact person of the two.
    QVERIFY(list->FieldByName("rolle").AsString().contains("Rechnungsempfänger"));
    // A picture of contact person 2 with one category appears in its list only.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    photo.save(&buffer, "PNG");
    // Saving leaves the position at the end of the buffer, so it is set back for the upload to
    // read from the start.
    buffer.seek(0);
    TStreamWrap data(buffer);
    const auto categories = TIntegerArray::CreateFrom({6});
    // Goes through the file proxy of the same module; the returned id is what the picture lists
    // carry as the image attribute.
    const QString id = fmodule->GetFileMethodsDMClient()->UploadKundansprechImage(20005, 2, &data,
                                                                                  categories.get());
    std::unique_ptr<MemTable> rollen;
    QString images;
    auto detail = Api()->AnsprechDetail(20005, 2, rollen, images);
    QCOMPARE(detail->RecordCount(), 1);
    QCOMPARE(detail->FieldByName("funktion").AsString(), QStringLiteral("Buchhaltung"));
    QCOMPARE(rollen->RecordCount(), 1);
    QVERIFY(images.contains(QStringLiteral("<ROW image=\"%1\" kategnr=\"6\"/>").arg(id)));
    std::unique_ptr<MemTable> info;
    QString customerImages;
    Api()->Kundstamm(20005, info, customerImages);
    // The customer's own picture list is read for the same customer, so a picture filed under the
    // wrong owner would show here.
    QVERIFY(!customerImages.contains(QStringLiteral("image=\"%1\"").arg(id)));
}

void tst_KundeMethodsDMClient::historyListsComeInPages_data()
{
    // list is the key into the method map of the test, count the page size sent, and pages the
    // expected number of rows page by page. The pages add up to the full list: 100 + 50 for 150
    // contacts, 5 + 5 + 2 for 12 calls.
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("contacts, 150 in pages of 100") << "KontaktList" << 100 << QList<int>{100, 50};
    QTest::newRow("calls, 12 in pages of 5") << "RufjournalList" << 5 << QList<int>{5, 5, 2};
    QTest::newRow("appointments") << "TerminList" << 100 << QList<int>{3};
    QTest::newRow("advertising") << "WerbungList" << 2 << QList<int>{2, 1};
    QTest::newRow("tasks") << "AufgabenList" << 100 << QList<int>{5};
}

void tst_KundeMethodsDMClient::historyListsComeInPages()
{
    QFETCH(QString, list);
    QFETCH(int, count);
    QFETCH(QList<int>, pages);
    // Keeping the pointer is fine in this test, as no refused call replaces the module while the
    // pages are read.
    TKundeMethodsDMClient *api = Api();
    using Page = std::function<std::unique_ptr<MemTable>(int, bool &)>;
    // The list methods are wrapped to one shape, page number in and "more" out, so that one loop
    // can serve all rows. A row that names a list without an entry here fails at at().
    const std::map<QString, Page> methods{{"KontaktList",
                                           [&](int p, bool &m) {
                                               return api->KontaktList(20001, count, p, m);
                                           }},
                                          {"RufjournalList",
                                           [&](int p, bool &m) {
                                               return api->RufjournalList(20001, count, p, m);
                                           }},
                                          {"TerminList",
                                           [&](int p, bool &m) {
                                               return api->TerminList(20001, count, p, m);
                                           }},
                                          {"WerbungList",
                                           [&](int p, bool &m) {
                                               return api->WerbungList(20001, count, p, m);
                                           }},
                                          {"AufgabenList", [&](int p, bool &m) {
                                               return api->AufgabenList(20001, count, p, m);
                                           }}};
    QList<int> got;
    // Must start as true, or the loop would not fetch the first page.
    bool more = true;
    // Pages count from 1. For the 12 calls the loop reads 5, 5 and 2 rows and stops when more
    // turns false after page 3. The limit allows one page beyond the expected ones, so a server
    // that keeps announcing more ends in a failed comparison and not in an endless loop.
    for (int page = 1; more && page <= pages.size() + 1; ++page) {
        auto t = methods.at(list)(page, more);
        got << t->RecordCount();
    }
    QCOMPARE(got, pages);
    // Also covers the case where the row counts agree but the last page still promises another.
    QVERIFY(!more);
}

void tst_KundeMethodsDMClient::priceListsPerBranch()
{
    // Without a customer the branches' own lists; the null travels as a null object.
    auto own = Api()->FilialePreisliste(nullptr);
    // One row per branch; kundnr stays null because these lists belong to no customer.
    QCOMPARE(own->RecordCount(), 3);
    QVERIFY(own->FieldByName("kundnr").IsNull());
    QCOMPARE(
            fserver->LogOf("FilialePreisliste").last().toObject()["params"].toArray()[0].toString(),
            QStringLiteral("null"));
    auto lists
            = Api()->FilialePreisliste(std::make_unique<TNullableInteger>(QVariant(20001)).get());
    // The same call with a customer number. The temporary object is alive for the whole call.
    QVERIFY(lists->Locate("filiale", 3));
    QCOMPARE(lists->FieldByName("listennr").AsInteger(), 3);
    QCOMPARE(Api()->Preisliste()->RecordCount() > 0, true);
    QCOMPARE(Api()->Rabattliste()->RecordCount(), 3);
    QCOMPARE(Api()->Anreden()->RecordCount(), 4);
    QCOMPARE(Api()->KundstammPflichtfelder()->RecordCount(), 4);
}

void tst_KundeMethodsDMClient::addressCheckOffersDirectoryStreets()
{
    // The abbreviated "Holstenstr." finds the entry written "Holstenstraße", and the district left
    // empty in the question is filled in by the answer.
    auto t = Api()->VarifiedAdressen("D", "24103", "Kiel", "", "Holstenstr.", "12");
    QCOMPARE(t->RecordCount(), 1);
    QCOMPARE(t->FieldByName("strasse").AsString(), QStringLiteral("Holstenstraße"));
    QCOMPARE(t->FieldByName("hausnummer").AsString(), QStringLiteral("12"));
    QCOMPARE(t->FieldByName("ortsteil").AsString(), QStringLiteral("Altstadt"));
    // A number beyond the street's, and wildcards that must not match everything.
    QCOMPARE(Api()->VarifiedAdressen("D", "24103", "Kiel", "", "Holstenstr.", "500")->RecordCount(),
             0);
    QCOMPARE(Api()->VarifiedAdressen("D", "24103", "Kiel", "", "%", "")->RecordCount(), 0);
    // Empty arguments do not narrow the search: the town alone gives all five of its entries.
    QCOMPARE(Api()->VarifiedAdressen("D", "", "Hamburg", "", "", "")->RecordCount(), 5);
}

void tst_KundeMethodsDMClient::documentUploadsAreFiled()
{
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    // Base64 contains no character that JSON would have to escape, so the text can be put together
    // directly.
    const QByteArray json = "{\"data\":\"" + jpeg.toBase64() + "\"}";
    // Counted first, because the check below is about one more document and not about a fixed
    // total.
    const int before = Api()->EingebundeneDokumente(20003)->RecordCount();
    Api()->UploadEingebundeneDokument(20003, 1, "20003-2025-01-01-1200.jpg", "Lieferschein",
                                      TJsonText(json));
    auto docs = Api()->EingebundeneDokumente(20003);
    QCOMPARE(docs->RecordCount(), before + 1);
    // The new document is expected at the end of the list.
    docs->Last();
    QCOMPARE(docs->FieldByName("bezeichnung").AsString(), QStringLiteral("Lieferschein"));
    // The JSON is well formed and has the data field, so the refusal is about the content, which
    // is no picture.
    QCOMPARE(Refusal([&] {
                 Api()->UploadEingebundeneDokument(20003, 1, "x.jpg", "x",
                                                   TJsonText("{\"data\":\"SGFsbG8=\"}"));
             }),
             QStringLiteral("Die Daten sind kein lesbares Bild"));
}

namespace {

// Saves a document of one article for a customer through the sales class; its number.
int SaveDocument(TVerkaufMethodsDMClient &api, int belegart, int kundnr, int artnr, double menge,
                 double day)
{
    // The item is completed before it is moved into the list; afterwards this pointer is empty.
    auto item = std::make_unique<TArtikelItem>(artnr, menge);
    item->preiseinheit = 1;
    TArtikelList list;
    list.Add(std::move(item));
    // The empty lists are locals passed by address. They have to exist until the call returns,
    // which is why they are not temporaries.
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger customer{QVariant(kundnr)};
    // Arguments without a value are passed in two forms: a null pointer, or the address of the
    // shared null number.
    return api.BelegAnlegen(belegart, &list, &customer, day, 0, QString(), nullptr, nullptr, 0,
                            &TNullableInteger::NullNullableInt(), QString(), nullptr,
                            QStringLiteral("Ihr Einkauf"), &payments, false, QString(),
                            &TNullableInteger::NullNullableInt(),
                            &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &down,
                            &TNullableInteger::NullNullableInt());
}

} // namespace

// A customer without documents gets three through the sales class: the card index, the
// turnover by month and year and the open items add up to what was saved.
void tst_KundeMethodsDMClient::documentsTurnoverAndOpenItemsFollowTheSales()
{
    // Fetched anew for each call: a refused call logs on with a new module.
    const auto sales = [&] {
        return fmodule->GetVerkaufMethodsDMClient();
    };
    // Dates are day numbers with the time of day as the fraction, so .5 is noon.
    const double march = 45719.5, april = 45752.5; // 2025-03-03, 2025-04-05
    // The first number after the proxy is the kind of document: 1 for the two that count as
    // invoices below, 2 for the order.
    const int r1 = SaveDocument(*sales(), 1, 20030, 4, 2, march);
    const int r2 = SaveDocument(*sales(), 1, 20030, 6, 1, april);
    const int order = SaveDocument(*sales(), 2, 20030, 1, 1, april);
    // The expected sums are taken from the saved documents themselves, so the test does not depend
    // on article prices. all includes the order, invoices does not.
    double invoices = 0, all = 0;
    for (int nr : {r1, r2, order}) {
        const double summe = sales()->BelegDetail(nr)->FieldByName("summe").AsFloat();
        all += summe;
        if (nr != order)
            invoices += summe;
    }

    // The card index of 2025, biggest first, in pages of two.
    const auto branches = TIntegerArray::CreateFrom({});
    bool more = false;
    // The period 45658 to 46023 runs from 1 January 2025 up to 1 January 2026. Sorting 5 with the
    // descending flag orders by sum. The empty branch array does not exclude any of the three
    // documents.
    auto page1
            = Api()->KarteiNeu(20030, 1, 2, 45658, 46023, nullptr, branches.get(), 5, true, more);
    QVERIFY(more);
    auto page2
            = Api()->KarteiNeu(20030, 2, 2, 45658, 46023, nullptr, branches.get(), 5, true, more);
    // Three documents in pages of two: the first page announces more, the second is the last.
    QVERIFY(!more);
    QCOMPARE(page1->RecordCount() + page2->RecordCount(), 3);
    // previous starts above any sum that occurs here, so the first row passes. It is carried over
    // from page 1 to page 2, so the order is also checked across the page break.
    double sum = 0, previous = 1e12;
    for (MemTable *t : {page1.get(), page2.get()})
        for (t->First(); !t->Eof(); t->Next()) {
            const double summe = t->FieldByName("summe").AsFloat();
            QVERIFY(summe <= previous);
            previous = summe;
            sum += summe;
            for (const char *column : {"art", "redatzeit", "rechnr", "filiale", "erledigt", "vnr",
                                       "verkaufer", "lieferart"})
                QVERIFY2(t->FindField(column), column);
        }
    // The two sides add the same doubles in a different order, so they are compared in whole
    // cents.
    QCOMPARE(std::round(sum * 100), std::round(all * 100));
    // bis is exclusive: April 5 is outside a period that ends there.
    auto march_ = Api()->KarteiNeu(20030, 1, 100, 45658, april - 0.5, nullptr, branches.get(), 1,
                                   false, more);
    // april - 0.5 is the very start of April 5. The documents from noon that day are left out and
    // only the one from March remains.
    QCOMPARE(march_->RecordCount(), 1);
    // Here the error replaces the module. Tables already received belong to the test and are not
    // affected.
    QCOMPARE(Refusal([&] {
                 Api()->KarteiNeu(20030, 1, 100, 45658, 46023, nullptr, branches.get(), 9, false,
                                  more);
             }),
             QStringLiteral("Unbekannte Sortierung 9"));

    // Turnover: invoices only, by month and by year.
    auto months = Api()->KundenstammStatistikMonatsumsatz(20030, 2025);
    // Only months with turnover are listed, here March and April.
    QCOMPARE(months->Values->Count(), 2);
    QCOMPARE(months->ChartBrutto->SeriesList.size(), size_t(1));
    QCOMPARE(months->ChartBrutto->SeriesList[0]->Values.size(), size_t(2));
    // Compared with invoices and not with all: an order counted by mistake would make the sum too
    // large.
    QCOMPARE(std::round(100
                        * (months->ChartBrutto->SeriesList[0]->Values[0]
                           + months->ChartBrutto->SeriesList[0]->Values[1])),
             std::round(100 * invoices));
    auto years = Api()->KundenblattUmsatzNachJahren(20030);
    QCOMPARE(years->Values->Count(), 2); // 2025 and the sum row
    QVERIFY(years->Values->Item(1)->Sumrow);
    // German number format with two decimals: 1234.5 would read "1.234,50".
    QCOMPARE(years->Values->Item(0)->BruttoumsatzStr,
             QLocale(QLocale::German).toString(invoices, 'f', 2));

    // Open items: both invoices, then one paid in part.
    const TNullableDouble kasse(1000.0);
    // Pays 100 of the first invoice, so the open total is the sum of both invoices less 100.
    sales()->MakeDebZahlungMore(&kasse, r1, 100.0);
    auto open = Api()->OffenePostenList2(20030, 100, 1, 4, true, more); // by rest, biggest first
    // The partly paid invoice stays in the list, and the order does not appear in it.
    QCOMPARE(open->RecordCount(), 2);
    double rest = 0;
    for (open->First(); !open->Eof(); open->Next())
        rest += open->FieldByName("zarest").AsFloat();
    QCOMPARE(std::round(rest * 100), std::round((invoices - 100) * 100));
    QVERIFY(open->Locate("rechnr", r1));
    // 2 is the state of an invoice that is paid in part.
    QCOMPARE(open->FieldByName("erledigt").AsInteger(), 2);
    std::unique_ptr<MemTable> info;
    QString images;
    Api()->Kundstamm(20030, info, images);
    // The same field that a new customer's card could not set: its value follows from the open
    // items.
    QCOMPARE(std::round(info->FieldByName("opsummenichtfinanz").AsFloat() * 100),
             std::round((invoices - 100) * 100));
}

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included here,
// after the definition.
VELKORA_TEST_GUILESS_MAIN(tst_KundeMethodsDMClient)
#include "tst_KundeMethodsDMClient.moc"
