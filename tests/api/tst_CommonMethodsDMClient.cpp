/*
 * Runs the common proxy against one reference server that lives for the whole test class, with a
 * fresh logon as "anna" before each test. Calls go through Api() to the server, and results are
 * checked in the returned tables and out parameters, in the refusal texts and, for calls that
 * return little, in the server's log. Because the server is shared and only its log is cleared,
 * tests that change data compare with values read beforehand or set the state they need. The
 * method table test stands apart: it compares the client's declared signatures with a written
 * list.
 */
#include "MethodTable.h"
#include "ServerCalls.h"
#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/CommonDSShared.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>
#include <map>

// The common proxy against the reference server: branches and stores, options and rights, the
// lists of the filters, shelf labels, virtual shelves, mail and internal messages.
class tst_CommonMethodsDMClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls this before each test function and again for each data row, so a module
    // replaced by one test does not carry over to the next.
    void init();

    void methodTable_data();
    void methodTable();
    void branchesWithTheirStores();
    void optionsAndRightsPerUser_data();
    void optionsAndRightsPerUser();
    void listsForFiltersAndSettings();
    void articlePagesShowTextAsText();
    void shelfLabelsPairAndMove();
    void virtualShelfRemembersTheLastArticle();
    void mailIsJournalledOrRefused();
    void messagesActOnTheCallersOwn();
    void userSearchTakesWildcardsLiterally();
    void salesControls();

private:
    // Looks the proxy up anew on each use, so a call always goes to the user currently logged on
    // in fmodule. A pointer kept from here would dangle once fmodule is replaced.
    TCommonMethodsDMClient *Api() { return fmodule->GetCommonMethodsDMClient(); }
    std::unique_ptr<TClientModule2> LoggedOn(const QString &user, const QString &password);
    QString Refusal(const std::function<void()> &call);

    // Declared before fmodule, so it is destroyed after it: the module goes away while its server
    // still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_CommonMethodsDMClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_CommonMethodsDMClient::init()
{
    // Later tests read the last log entry of a method or count entries, so those of earlier tests
    // must be gone first.
    fserver->ClearLog();
    fmodule = LoggedOn("anna", "anna123");
}

std::unique_ptr<TClientModule2> tst_CommonMethodsDMClient::LoggedOn(const QString &user,
                                                                    const QString &password)
{
    return ServerCalls::LoggedOn(*fserver, user, password);
}

// Returns the text with which the server refused the call. The second lambda lets the helper log
// on again as anna, which replaces fmodule; a test that had switched to another user must
// therefore not rely on that logon afterwards.
QString tst_CommonMethodsDMClient::Refusal(const std::function<void()> &call)
{
    return ServerCalls::Refusal(call, [&] { fmodule = LoggedOn("anna", "anna123"); });
}

// Written from the method tables of the common class, in their order.
void tst_CommonMethodsDMClient::methodTable_data()
{
    MethodTable::AddColumns();
    // Each signature gives the HTTP verb, then the parameters as name:type in order, with "out"
    // marking just the parameter that follows it, and "ret:" for the result. In LoginQRCodePNG,
    // for example, infomsg is an out parameter but imgsize after it is an input. The rows that
    // pass arrays, streams, string lists or attachments are the POST ones.
    const std::pair<const char *, const char *> rows[] = {
            {"CommonInfo", "GET ret:TCommonInfo"},
            {"UserOptionEinstellungen", "GET key:int ret:bool"},
            {"GlobalOptionsEinstellungen", "GET key:int ret:int"},
            {"GlobalStringEinstellungen", "GET key:int ret:text"},
            {"PreisInVerkaufSenkbar", "GET ret:bool"},
            {"IsFormAccess", "GET key:text module:text ret:bool"},
            {"RightsOfUser", "GET ret:table"},
            {"UserRights", "GET rightid:text ret:bool"},
            {"PreisListeAccessRight", "GET listennr:int out canaccess:bool"},
            {"GetFirmen", "GET out isAlleErlaubt:bool ret:table"},
            {"GetUmlagerungRights", "GET out vonAlleErlaubt:bool out anAlleErlaubt:bool ret:table"},
            {"SaveUserSettings", "GET AShow_Auslist:bool AShow_Auslauf:bool out "
                                 "ANewShow_Auslist:bool out ANewShow_Auslauf:bool"},
            {"LoginQRCodePNG", "GET password:text out infomsg:text imgsize:int ret:text"},
            {"SaveGeolocation", "GET longitude:float latitude:float ret:int"},
            {"GeolocationHistory", "GET minutes:int ret:table"},
            {"GetCurrency", "GET ret:text"},
            {"ArbPlatzInfo", "GET ArbPlatz:int ret:table"},
            {"ActionLogAppend", "GET frame:text action:text info:text"},
            {"GetFirmenFilialen", "GET ret:table"},
            {"GetFilialenLager", "GET ret:table"},
            {"GruppenInfo", "GET level:int id:int ret:table"},
            {"GruppenInfoKommission", "GET level:int id:int umlagerungtyp:int ret:table"},
            {"Gruppen", "GET ret:table"},
            {"GruppenStamm", "GET ret:table"},
            {"EigenschaftenHierarchie", "GET ret:table"},
            {"Lieferanten", "GET ret:table"},
            {"Preislisten", "GET ret:table"},
            {"Webshop", "GET ret:table"},
            {"Vertriebskanaele", "GET ret:table"},
            {"WarenGruppeEinstellungen", "GET artikel:int ret:table"},
            {"AuslieferungEinstellungen",
             "GET out von:datetime out bis:datetime out dauer:datetime out gleittermin:bool"},
            {"GetDatenblattPDFURL", "GET AArtNr:int out AURL:text"},
            {"ProduktInfoHTML", "GET AArtNr:int ret:text"},
            {"ProduktInfoTemplate", "GET nr:int ret:table"},
            {"WebshopArtikelBlattHTML", "GET AArtNr:int ret:text"},
            {"TextBausteine", "GET ret:table"},
            {"VerbundeneArtikelInVerkauf", "GET ret:bool"},
            {"TermineTest", "GET astart:datetime aend:datetime ret:table"},
            {"EPOP_Blink", "GET EPOPID:int amount:int color:text"},
            {"EPOP_BlinkArtNr", "GET artnr:int amount:int color:text"},
            {"EPOP", "GET sernr:text ret:table"},
            {"MatchArtikelEPOP", "POST ArtNr:TIntegerArray EPOPID:TIntegerArray"},
            {"EPOP_Send", "POST EPOPID:int filedata:TStreamWrap"},
            {"VirtualShelves", "GET ret:table"},
            {"VirtualShelvesWithArtikel", "GET artnr:int ret:table"},
            {"VirtualShelfTopArtikels", "GET vsnr:int ret:table"},
            {"ShowArtikelInVirtualShelf", "GET virtualshelfnr:int artnr:int"},
            {"ShowArtikelInVirtualShelfWithTarif",
             "GET virtualshelfnr:int artnr:int tarifnr:int paketpreis:float praemienrs:text"},
            {"TryGetLastVirtualShelfProduct", "GET virtualshelfnr:int out artnr:int ret:bool"},
            {"BeaconFlaechen", "GET uuid:text major:int minor:int ret:table"},
            {"FlaechenGruppen", "GET flaechenr:int out name:text ret:table"},
            {"EmailKontos", "GET ret:table"},
            {"SendMail", "POST mailto:text mailcc:text mailbcc:text subject:text text:TStringList "
                         "prio:int accountnr:int Attachments:TMailAnlagen"},
            {"Users", "GET searchtext:text ret:table"},
            {"SendNachricht", "POST EmpfNr:TIntegerArray Betreff:text Text:TStringList"},
            {"UpdateNachricht", "GET nr:int gelesen:bool"},
            {"DeleteNachricht", "GET nr:int"},
            {"AnzahlUngeleseneNachrichten", "GET ret:int"},
            {"Nachrichten", "GET ret:table"},
            {"GesendeteNachrichten", "GET ret:table"},
            {"SteuernPH", "GET arbplatzoptionnr:int"},
            {"SetMinDB", "GET usernr:int artnr:int rechnr:int vkpreis:float db:float rabatt:float "
                         "grund:text ret:bool"},
    };
    for (const auto &[name, signature] : rows)
        QTest::newRow(name) << "TCommonMethodsDM" << name << signature;
}

void tst_CommonMethodsDMClient::methodTable()
{
    // Equals the number of rows above. A method added to the client's table without a row here
    // would otherwise go unnoticed, so both must change together.
    QCOMPARE(TCommonMethodsDMClient::Methods().size(), size_t(62));
    // No address is set on this connection; it only has to exist for the check.
    TDSRestConnection connection;
    MethodTable::VerifyMethodTable({&TCommonMethodsDMClient::Methods()}, connection);
}

// One row per store, grouped by branch in order, so a picker that keeps each branch's first row
// lists every branch once; the sample branches have one, two and three stores.
void tst_CommonMethodsDMClient::branchesWithTheirStores()
{
    std::unique_ptr<MemTable> t = Api()->GetFilialenLager();
    std::map<int, QStringList> stores;
    std::map<int, QString> names;
    int previous = 0;
    for (t->First(); !t->Eof(); t->Next()) {
        const int filiale = t->FieldByName("filiale").AsInteger();
        // Non-decreasing branch numbers prove the grouping: 1, 1, 2, 3, 3, 3 passes, while 1, 2, 1
        // fails at the third row because 1 is below 2.
        QVERIFY(filiale >= previous);
        previous = filiale;
        // Store numbers start again at 1 in each branch, so number and name are joined, as in "1
        // Hauptlager", to show both in one comparison.
        stores[filiale] << QString::number(t->FieldByName("lager").AsInteger()) + ' '
                                   + t->FieldByName("lagerbez").AsString();
        names[filiale] = t->FieldByName("filbez").AsString();
    }
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(names, (std::map<int, QString>{{1, QStringLiteral("Zentrale Hamburg")},
                                            {2, QStringLiteral("Filiale Lübeck")},
                                            {3, QStringLiteral("Filiale Kiel")}}));
    QCOMPARE(stores[1], QStringList({"1 Hauptlager", "2 Außenlager Billbrook"}));
    QCOMPARE(stores[2], QStringList({"1 Verkaufslager"}));
    QCOMPARE(stores[3], QStringList({"1 Verkaufslager", "2 Ausstellung", "3 Retourenlager"}));
}

// The three users have different combinations of rights, so an answer that ignored who is logged
// on would fail in at least one row.
void tst_CommonMethodsDMClient::optionsAndRightsPerUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("mayChangeDate");
    QTest::addColumn<bool>("mayLowerPrices");
    QTest::addColumn<bool>("imeiMandatory");
    QTest::addColumn<bool>("serialGenerator");
    QTest::addColumn<bool>("servicePlatform");
    QTest::newRow("first user") << "anna"
                                << "anna123" << true << true << true << true << false;
    QTest::newRow("second user") << "admin"
                                 << "admin123" << false << true << false << true << true;
    // This name and password also carry umlauts, a slash and a space through the logon.
    QTest::newRow("store user") << "Jürgen/Lager"
                                << "p/ss wört" << true << false << false << false << false;
}

void tst_CommonMethodsDMClient::optionsAndRightsPerUser()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, mayChangeDate);
    QFETCH(bool, mayLowerPrices);
    QFETCH(bool, imeiMandatory);
    QFETCH(bool, serialGenerator);
    QFETCH(bool, servicePlatform);
    // A module of its own for the row's user; the one in fmodule stays logged on as anna and is
    // not used here.
    const auto module = LoggedOn(user, password);
    TCommonMethodsDMClient *api = module->GetCommonMethodsDMClient();
    // The manufacturers' service platform belongs to a login, not to everyone.
    QCOMPARE(api->CommonInfo()->isKorvanisDB, servicePlatform);
    QCOMPARE(api->UserOptionEinstellungen(93), mayChangeDate);
    QCOMPARE(api->PreisInVerkaufSenkbar(), mayLowerPrices);
    auto rights = api->RightsOfUser();
    // All rights come as columns of a single row, so the field below can be read without moving
    // the cursor.
    QCOMPARE(rights->RecordCount(), 1);
    QCOMPARE(rights->FieldByName("AuswahlpflichtIMEI").AsBoolean(), imeiMandatory);
    QCOMPARE(api->IsFormAccess("ASerNrGen", "TEinkaufZugF"), serialGenerator);
    // The same key with another form name must be denied, also for the users who have the right
    // above: access hangs on the pair, not on the key alone.
    QVERIFY(!api->IsFormAccess("ASerNrGen", "TAndereF"));
    // Global options are the same for everyone: the consent channels with fax off.
    QList<int> consent;
    // Eight keys give eight values in order, so the 0 at index 2 belongs to key 84 and the other
    // seven are on.
    for (int key = 82; key <= 89; ++key)
        consent << api->GlobalOptionsEinstellungen(key);
    QCOMPARE(consent, QList<int>({1, 1, 0, 1, 1, 1, 1, 1}));
    // The result is a number and not just a switch, which is why this value is compared with 2
    // rather than tested for truth.
    QCOMPARE(api->GlobalOptionsEinstellungen(71), 2);
}

void tst_CommonMethodsDMClient::listsForFiltersAndSettings()
{
    // A product group's path from the top, one row per level.
    auto path = Api()->GruppenInfo(4, 1000);
    QCOMPARE(path->RecordCount(), 4);
    // The rows run from the top level downwards, so the last one must be the group that was asked
    // for: level 4, ID 1000.
    path->Last();
    QCOMPARE(path->FieldByName("level").AsInteger(), 4);
    QCOMPARE(path->FieldByName("ID").AsInteger(), 1000);
    auto master = Api()->GruppenStamm();
    QVERIFY(master->RecordCount() > 10);
    for (const char *column : {"gbereich", "gb_bez", "obergruppe", "og_bez", "untergruppe",
                               "ug_bez", "gruppe", "gruppenbez"})
        QVERIFY2(master->FindField(column), column);
    // Takes over the table, requires at least one row and looks for each column by name. A failing
    // QVERIFY2 leaves only the lambda, so the failure is recorded but the remaining lists are
    // still checked.
    const auto check
            = [](const char *name, std::unique_ptr<MemTable> t, const QStringList &columns) {
                  QVERIFY2(t->RecordCount() > 0, name);
                  for (const QString &column : columns)
                      QVERIFY2(t->FindField(column), qPrintable(name + (' ' + column)));
              };
    check("Firmen/Filialen", Api()->GetFirmenFilialen(),
          {"firmennr", "firmabez", "filnr", "filbez"});
    check("Lieferanten", Api()->Lieferanten(), {"nr", "lieferant", "kontonr"});
    check("Preislisten", Api()->Preislisten(), {"listennr", "name"});
    check("Webshop", Api()->Webshop(), {"shopnr", "bez", "url"});
    check("Vertriebskanaele", Api()->Vertriebskanaele(),
          {"kategnr1", "kategname1", "kategnr2", "kategname2", "kategnr3", "kategname3"});
    check("TextBausteine", Api()->TextBausteine(), {"abteilung", "kurztext", "langtext"});
    check("EigenschaftenHierarchie", Api()->EigenschaftenHierarchie(),
          {"hiernr", "hiername", "kategnr", "name"});
    // Starts false and must become true for list 2, then false again for list 3. Both calls
    // therefore have to write the out parameter; one that left it untouched would fail.
    bool canaccess = false;
    Api()->PreisListeAccessRight(2, canaccess);
    QVERIFY(canaccess);
    Api()->PreisListeAccessRight(3, canaccess);
    QVERIFY(!canaccess);
    double von = 0, bis = 0, dauer = 0;
    bool gleit = false;
    Api()->AuslieferungEinstellungen(von, bis, dauer, gleit);
    QVERIFY(von < bis && dauer > 0 && gleit);
    // The window comes as date-times of the next working day, not as bare times of day.
    const QDateTime start = DayNumber::ToDateTime(von);
    // Strictly after today and from Monday (1) to Friday (5). Run on a Friday, the earliest date
    // that passes is the following Monday.
    QVERIFY(start.date() > QDate::currentDate() && start.date().dayOfWeek() <= 5);
    QCOMPARE(start.time(), QTime(8, 0));
    // The end must fall on the same date as the start, which makes a window from 8:00 to 18:00.
    QCOMPARE(DayNumber::ToDateTime(bis), QDateTime(start.date(), QTime(18, 0)));
    // A position reported now is in the history of the last minutes.
    Api()->SaveGeolocation(10.1357, 54.3233);
    auto positions = Api()->GeolocationHistory(480);
    // Locate also moves the cursor to the row it finds, so the name read next belongs to the
    // position just reported. It searches for the same floating-point value that was sent, so the
    // longitude has to survive the round trip.
    QVERIFY(positions->Locate("longitude", 10.1357));
    QVERIFY(!positions->FieldByName("komplettname").AsString().isEmpty());
    // The user's two switches come back and reach the common information.
    bool list = false, run = false;
    // Sends two different values, so swapped out parameters would be noticed. CommonInfo is read
    // afterwards to show that the setting was stored and not merely echoed.
    Api()->SaveUserSettings(true, false, list, run);
    QVERIFY(list && !run);
    QVERIFY(Api()->CommonInfo()->show_auslist);
}

void tst_CommonMethodsDMClient::articlePagesShowTextAsText()
{
    // The article's sample text contains markup of its own. Both pages are fetched before the loop
    // starts and must pass the same checks.
    for (const QString &html :
         {Api()->ProduktInfoHTML(200017), Api()->WebshopArtikelBlattHTML(200017)}) {
        // Checked without regard to case, since HTML tag names are not case-sensitive.
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!html.contains("<b>Neu"));
        // The escaped form must be present: the text has to be shown as written, so a page that
        // simply dropped it would fail here.
        QVERIFY(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        // Covers the less-than sign, the ampersand and the quotation mark in one piece of text.
        QVERIFY(html.contains("120 &lt; 130 cm &amp; &quot;flach&quot;"));
    }
    QVERIFY(Api()->WebshopArtikelBlattHTML(200017).contains("utf-8"));
    // An unknown article number is answered with an error that names it, not with an empty page.
    QCOMPARE(Refusal([&] { Api()->ProduktInfoHTML(42); }),
             QStringLiteral("Artikel 42 existiert nicht"));
}

void tst_CommonMethodsDMClient::shelfLabelsPairAndMove()
{
    auto free = Api()->EPOP("ESL-FREI-01");
    QCOMPARE(free->RecordCount(), 1);
    // A label without an article has a null article number, so test for null rather than comparing
    // with 0.
    QVERIFY(free->FieldByName("artnr").IsNull());
    // Labels are looked up by serial number but paired and blinked by EPOPID, so the number is
    // taken from the looked-up row.
    const int label = free->FieldByName("EPOPID").AsInteger();
    // An unknown serial number is not an error; the table just comes back empty.
    QCOMPARE(Api()->EPOP("gibt es nicht")->RecordCount(), 0);

    // Pairs by position: the article at an index goes with the label at the same index. The named
    // arrays own the data and outlive the call, which gets plain pointers.
    const auto pair = [&](int artnr) {
        const auto artnrs = TIntegerArray::CreateFrom({artnr});
        const auto labels = TIntegerArray::CreateFrom({label});
        Api()->MatchArtikelEPOP(artnrs.get(), labels.get());
    };
    pair(200020);
    auto paired = Api()->EPOP("ESL-FREI-01");
    QCOMPARE(paired->FieldByName("artnr").AsInteger(), 200020);
    QVERIFY(!paired->FieldByName("artbez").AsString().isEmpty());
    // Paired again, the label moves: the first article's label list no longer shows it.
    pair(200021);
    QCOMPARE(Api()->EPOP("ESL-FREI-01")->FieldByName("artnr").AsInteger(), 200021);
    // Asks a different proxy of the same module, so the move is checked from the article's side as
    // well as from the label's.
    auto first = fmodule->GetArtikelMethodsDMClient()->ArtikelESL(200020);
    for (first->First(); !first->Eof(); first->Next())
        QVERIFY(first->FieldByName("seriennummer").AsString() != "ESL-FREI-01");

    // Two articles for one label. The call must be refused as a whole, so the label still shows
    // 200021 afterwards and not 200022, the first article of the refused list.
    const auto two = TIntegerArray::CreateFrom({200022, 200023});
    const auto one = TIntegerArray::CreateFrom({label});
    QCOMPARE(Refusal([&] { Api()->MatchArtikelEPOP(two.get(), one.get()); }),
             QStringLiteral("Artikel und Etiketten sind ungleich viele (2 und 1)."));
    QCOMPARE(Api()->EPOP("ESL-FREI-01")->FieldByName("artnr").AsInteger(), 200021);
    // Pairing needs the right of the pairing screen, which the warehouse user lacks.
    fmodule = LoggedOn(QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    const auto artnr = TIntegerArray::CreateFrom({200022});
    QCOMPARE(Refusal([&] { Api()->MatchArtikelEPOP(artnr.get(), one.get()); }),
             QStringLiteral("Keine Berechtigung zum Zuordnen von ESL."));
    QCOMPARE(Api()->EPOP("ESL-FREI-01")->FieldByName("artnr").AsInteger(), 200021);
    // These calls return nothing, so passing means that they did not throw. The second finds its
    // label through article 200021, which works because the label is still paired with it.
    Api()->EPOP_Blink(label, 10, "");
    Api()->EPOP_BlinkArtNr(200021, 6, "");
    QCOMPARE(Refusal([&] { Api()->EPOP_Blink(999999, 10, ""); }),
             QStringLiteral("Etikett 999999 existiert nicht"));
}

void tst_CommonMethodsDMClient::virtualShelfRemembersTheLastArticle()
{
    auto shelves = Api()->VirtualShelvesWithArtikel(200003);
    QVERIFY(shelves->Locate("virtualshelfnr", 2));
    Api()->ShowArtikelInVirtualShelf(2, 200003);
    int artnr = 0;
    // The return value says whether an article is known, and the number arrives in the out
    // parameter, which starts at 0 so that 200003 must come from the server.
    QVERIFY(Api()->TryGetLastVirtualShelfProduct(2, artnr));
    QCOMPARE(artnr, 200003);
    // Showing an article with a tariff must update the same remembered article as the plain call,
    // so 200004 replaces 200003.
    Api()->ShowArtikelInVirtualShelfWithTarif(2, 200004, 17, 49.99, "3,5");
    QVERIFY(Api()->TryGetLastVirtualShelfProduct(2, artnr));
    QCOMPARE(artnr, 200004);
    auto all = Api()->VirtualShelves();
    QVERIFY(all->Locate("virtualshelfnr", 2));
    // The list of shelves must agree with the single query, since both report the article shown
    // last.
    QCOMPARE(all->FieldByName("artnr").AsInteger(), 200004);
    QCOMPARE(Api()->VirtualShelfTopArtikels(2)->RecordCount(), 5);
}

void tst_CommonMethodsDMClient::mailIsJournalledOrRefused()
{
    auto accounts = Api()->EmailKontos();
    QCOMPARE(accounts->RecordCount(), 2);
    // Read from the first row of anna's own accounts, so the sender is one she may use. Account 3
    // further down is the counter-example.
    const int account = accounts->FieldByName("accountnr").AsInteger();
    const auto text = TStringList::FromText("Guten Tag,\r\nanbei das Angebot.\r\n");
    TMailAnlagen attachments;
    TRArray<quint8> pdf;
    // The byte array's length excludes the terminating zero, so this adds 16 bytes: 8 for
    // "%PDF-1.4", one space and 7 for "Angebot". The server's note below has to report the same
    // 16.
    for (char ch : QByteArray("%PDF-1.4 Angebot"))
        pdf.Add(quint8(ch));
    // The path in front of the name is deliberate input for the base name check below. The list
    // takes ownership of each attachment.
    attachments.Append(std::make_unique<TMailAnlage>("../Angebot.pdf", pdf));
    attachments.Append(std::make_unique<TMailAnlage>("Preise.csv", pdf));
    Api()->SendMail("kunde@example.de", "", "", "Ihr Angebot", text.get(), 0, account,
                    &attachments);
    // SendMail returns nothing to compare, so the log supplies the evidence: "ran" tells whether
    // the call was carried out, "notes" what the server made of it.
    const QJsonObject sent = fserver->LogOf("SendMail").last().toObject();
    QVERIFY(sent["ran"].toBool());
    // The server read both attachments whole, the first under its base name only.
    QCOMPARE(sent["notes"].toArray().first().toString(),
             QStringLiteral("Anhänge: Angebot.pdf (16 Bytes), Preise.csv (16 Bytes)"));
    // Index 4 is the fifth parameter, text, after mailto, mailcc, mailbcc and subject. The body
    // travels as a JSON list of lines, and its final line break must not add an empty third one.
    QVERIFY(sent["params"].toArray()[4].toString().contains(
            "\"Strings\":[\"Guten Tag,\",\"anbei das Angebot.\"]"));

    // A line break in a header field would start a new header line, here an extra Bcc recipient.
    // The refusal names the field concerned.
    QCOMPARE(Refusal([&] {
                 Api()->SendMail("kunde@example.de", "", "", "Angebot\r\nBcc: x@example.de",
                                 text.get(), 0, account, nullptr);
             }),
             QStringLiteral("Zeilenumbruch im Feld \"subject\" ist nicht erlaubt."));
    // The same for the recipient, with a bare line feed: it must be refused just like the carriage
    // return and line feed pair.
    QCOMPARE(Refusal([&] {
                 Api()->SendMail("kunde@example.de\nBcc: x@example.de", "", "", "Angebot",
                                 text.get(), 0, account, nullptr);
             }),
             QStringLiteral("Zeilenumbruch im Feld \"mailto\" ist nicht erlaubt."));
    // The administration's account is not the caller's.
    QCOMPARE(Refusal([&] {
                 Api()->SendMail("kunde@example.de", "", "", "Angebot", text.get(), 0, 3, nullptr);
             }),
             QStringLiteral("Das E-Mailkonto 3 gehört nicht zu Ihrem Benutzer."));
    // Attachments beyond 10 MB are refused whole; nothing is journalled.
    const int journalled = fserver->LogOf("SendMail").size();
    TMailAnlagen huge;
    TRArray<quint8> bytes;
    // 10 * 1024 * 1024 is 10,485,760, so this makes 10,485,761 bytes, one more than the limit.
    for (int i = 0; i < 10 * 1024 * 1024 + 1; ++i)
        bytes.Add(quint8('a'));
    huge.Append(std::make_unique<TMailAnlage>("gross.bin", bytes));
    // Any refusal text will do here; the wording is not part of the check.
    QVERIFY(!Refusal([&] {
                 Api()->SendMail("kunde@example.de", "", "", "Angebot", text.get(), 0, account,
                                 &huge);
             }).isEmpty());
    const QJsonArray after = fserver->LogOf("SendMail");
    // Holds whether or not the refused call was logged: a new entry must not have run, and with no
    // new entry the loop does nothing.
    for (int i = journalled; i < after.size(); ++i)
        QVERIFY(!after[i].toObject()["ran"].toBool());
}

void tst_CommonMethodsDMClient::messagesActOnTheCallersOwn()
{
    const auto admin = LoggedOn("admin", "admin123");
    const auto store = LoggedOn("Jürgen/Lager", "p/ss wört");
    // Unread counts are compared with these starting values, so messages already on the shared
    // server do not matter.
    const int annaBefore = Api()->AnzahlUngeleseneNachrichten();
    const int storeBefore = store->GetCommonMethodsDMClient()->AnzahlUngeleseneNachrichten();
    // User numbers, not names: 1 is anna, as the user search test confirms, and 3 is the store
    // user, whose count must rise as well.
    const auto to = TIntegerArray::CreateFrom({1, 3});
    const auto text = TStringList::FromText("Bitte Lieferung prüfen.");
    admin->GetCommonMethodsDMClient()->SendNachricht(to.get(), "Lieferung", text.get());
    QCOMPARE(Api()->AnzahlUngeleseneNachrichten(), annaBefore + 1);
    QCOMPARE(store->GetCommonMethodsDMClient()->AnzahlUngeleseneNachrichten(), storeBefore + 1);

    auto inbox = Api()->Nachrichten();
    // The message just sent must be in the first row, so the inbox is expected newest first.
    inbox->First();
    QCOMPARE(inbox->FieldByName("betreff").AsString(), QStringLiteral("Lieferung"));
    const int nr = inbox->FieldByName("nr").AsInteger();
    // Marking it as read takes it out of the unread count, which returns to its starting value.
    Api()->UpdateNachricht(nr, true);
    QCOMPARE(Api()->AnzahlUngeleseneNachrichten(), annaBefore);
    // Another user's message cannot be marked or deleted, nor can a sender delete it.
    auto storeInbox = store->GetCommonMethodsDMClient()->Nachrichten();
    storeInbox->First();
    // The store user's copy of the same message. It has a number of its own, so anna's number and
    // this one are not interchangeable.
    const int foreign = storeInbox->FieldByName("nr").AsInteger();
    // The answer is "not found", although the message exists in the other inbox.
    QCOMPARE(Refusal([&] { Api()->UpdateNachricht(foreign, true); }),
             QStringLiteral("Nachricht %1 nicht gefunden").arg(foreign));
    QCOMPARE(Refusal([&] { Api()->DeleteNachricht(foreign); }),
             QStringLiteral("Nachricht %1 nicht gefunden").arg(foreign));
    // The refused calls must have left the foreign message both present and unread, so this count
    // has not moved.
    QCOMPARE(store->GetCommonMethodsDMClient()->AnzahlUngeleseneNachrichten(), storeBefore + 1);
    // Deleting works with anna's own number, and after it her inbox no longer contains that row.
    Api()->DeleteNachricht(nr);
    QVERIFY(!Api()->Nachrichten()->Locate("nr", nr));
    // The sender's list must hold at least the two messages sent here, one per recipient. It is a
    // lower bound because the server may hold earlier ones.
    QVERIFY(admin->GetCommonMethodsDMClient()->GesendeteNachrichten()->RecordCount() >= 2);
}

void tst_CommonMethodsDMClient::userSearchTakesWildcardsLiterally()
{
    QCOMPARE(Api()->Users("")->RecordCount(), 8); // every user of the sample
    // In an SQL LIKE pattern the percent sign stands for any text and the underscore for any one
    // character. Passed on unescaped, "%" would return all eight users instead of none.
    QCOMPARE(Api()->Users("%")->RecordCount(), 0);
    QCOMPARE(Api()->Users("_")->RecordCount(), 0);
    auto anna = Api()->Users("anna");
    QCOMPARE(anna->RecordCount(), 1);
    for (const char *column : {"nr", "name", "gnr", "gname", "vnr"})
        QVERIFY2(anna->FindField(column), column);
    QCOMPARE(anna->FieldByName("nr").AsInteger(), 1);
}

void tst_CommonMethodsDMClient::salesControls()
{
    // A reason made of blanks counts as missing: the call returns false rather than raising an
    // error. The next call differs only in the reason and must succeed.
    QVERIFY(!Api()->SetMinDB(1, 200001, 0, 99.0, 5.0, 20.0, "  "));
    QVERIFY(Api()->SetMinDB(1, 200001, 0, 99.0, 5.0, 20.0, "Ausstellungsstück"));
    Api()->SteuernPH(16);
    // The call has no result, so the log entry has to show that the server carried it out.
    QVERIFY(fserver->LogOf("SteuernPH").last().toObject()["ran"].toBool());
}

VELKORA_TEST_GUILESS_MAIN(tst_CommonMethodsDMClient)
#include "tst_CommonMethodsDMClient.moc"
