/*
 * Exercises the stock-taking and the card-index proxies against one reference server, following
 * scan lists from creation through counting to closing and comparing paged sales figures with
 * their totals. The server is shared by the whole class, so a test that changes something creates
 * its own list, while the sample lists 1 and 2 must keep their lines. Before each run a new module
 * is connected and logged on. An error answer ends the session, so a test that goes on after an
 * expected failure calls LogOn first. The last tests compare the declared methods with a written
 * table of names, verbs and parameters.
 */
#include "MethodTable.h"
#include "api/ClientModule2.h"
#include "datasnap/ContractJson.h"
#include "datasnap/RestErrors.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/VerkaufDSShared.h"
#include "shared/VerkaufKarteiBaumTypen.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QtTest>

#include <functional>

// The stock-taking and sales card-index proxies against the reference server: a scan list's
// life from creation to closing, the look-up of scanned codes, and the card-index pages.
class tst_InventurMethodsClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void scanListChangesShowInLaterReads();
    void searchEan_data();
    void searchEan();
    void searchEanThatFailsLeavesNoEarlierFind();
    void scanListByShelf_data();
    void scanListByShelf();
    void catalogueTables();
    void countingNeedsTheRight();
    void deletingAnUnknownLineFails();
    void linesInBulkGoInAndOutWhole();
    void cardIndexPagesAndRange();
    void cardIndexTreeAndTotals();
    void declarations();
    void methodTables_data();
    void methodTables();

private:
    void LogOn();

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TClientModule2> fmodule;
};

void tst_InventurMethodsClient::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

// Two sets of credentials are involved: the web user opens the connection, then LogOn signs in the
// program's user over it. The connection must be set up before the first call through a proxy.
void tst_InventurMethodsClient::init()
{
    fmodule = std::make_unique<TClientModule2>();
    fmodule->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    LogOn();
}

// Signs in again on the existing module, so proxy pointers a test already holds can be used
// further. The two outputs are not needed here. A failed QVERIFY leaves only this helper; the
// calling test carries on, although it is recorded as failed.
void tst_InventurMethodsClient::LogOn()
{
    int usernr = 0;
    double auslist = 0;
    QVERIFY(fmodule->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123",
                                                    usernr, auslist));
}

// Each change is followed by a fresh read, so the checks see what the server keeps and not what
// the client sent.
void tst_InventurMethodsClient::scanListChangesShowInLaterReads()
{

    TInventurMethodsDMClient *inv = fmodule->GetInventurMethodsDMClient();
    const int nr = inv->createscanliste(QStringLiteral("Regal B3 Nachzählung"));
    auto lists = inv->GetScanlisten();
    // Locate also moves to the row it finds, so the field checks that follow read the new list and
    // not the first one in the table.
    QVERIFY(lists->Locate("scanlistenr", QVariantList{nr}));
    QCOMPARE(lists->FieldByName("name").AsString(), QStringLiteral("Regal B3 Nachzählung"));
    // The date is a day number. The bound only rules out an unset value such as 0 and does not pin
    // the test to a day.
    QVERIFY(lists->FieldByName("datum").AsFloat() > 40000);

    // The returned line number identifies the line within its list. It is needed for changing the
    // quantity and for deleting.
    const int line = inv->Addscanlistedetail(nr, 200050, "4000000495950", "SN200050-1");
    inv->Addscanlistedetail(nr, 200002, "4000000115838", "");
    inv->ChangeScanListeDetailMenge(nr, line, 3.5);
    auto detail = inv->GetScanliste(nr);
    QCOMPARE(detail->RecordCount(), 2);
    // Read without moving first: the table stands on its first row, which must be the line that
    // was added first.
    QCOMPARE(detail->FieldByName("nr").AsInteger(), line);
    QCOMPARE(detail->FieldByName("artnr").AsInteger(), 200050);
    QCOMPARE(detail->FieldByName("sernr").AsString(), QStringLiteral("SN200050-1"));
    QCOMPARE(detail->FieldByName("sernrrequired").AsInteger(), 1);
    QCOMPARE(detail->FieldByName("menge").AsFloat(), 3.5);
    QVERIFY(!detail->FieldByName("artbez").AsString().isEmpty());
    // Counts lines and not pieces: the result is 2 although the first line alone has a quantity of
    // 3.5.
    QCOMPARE(inv->GetCountFromScanlisteNr(nr), 2);

    inv->deletescanlistedetail(nr, line);
    QCOMPARE(inv->GetCountFromScanlisteNr(nr), 1);

    inv->closescanliste(nr);
    // A closed list disappears from the overview, but its lines can still be counted, as the end
    // of the test shows.
    QVERIFY(!inv->GetScanlisten()->Locate("scanlistenr", QVariantList{nr}));
    try {
        inv->Addscanlistedetail(nr, 200002, "4000000115838", "");
        // Reached only if the call did not throw. QFAIL records the failure and leaves the
        // function, so the handler below does not hide it.
        QFAIL("a closed list took a line");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.ErrorText(), QStringLiteral("Scanliste %1 ist abgeschlossen").arg(nr));
    }
    // The connection drops its session after any error answer; the program's caller logs on
    // again before it goes on, and so does the test.
    LogOn();
    // The refused line must not have been stored: one line was left after the deletion, and one
    // must still be there.
    QCOMPARE(inv->GetCountFromScanlisteNr(nr), 1);
}

// eanFound is filled only when the code was a serial number, and then gives the article's main
// EAN. For an EAN it stays empty, and an unknown code resets the outputs to 0, false and empty
// text.
void tst_InventurMethodsClient::searchEan_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("artnr");
    QTest::addColumn<bool>("sernrrequired");
    QTest::addColumn<QString>("eanFound");
    QTest::newRow("main EAN") << "4000000115838" << true << 200002 << false << "";
    QTest::newRow("second EAN") << "5000000200003" << true << 200003 << false << "";
    QTest::newRow("serial number") << "SN200050-2" << true << 200050 << true << "4000000495950";
    QTest::newRow("unknown") << "9999" << false << 0 << false << "";
}

void tst_InventurMethodsClient::searchEan()
{
    QFETCH(QString, code);
    QFETCH(bool, found);
    QFETCH(int, artnr);
    QFETCH(bool, sernrrequired);
    QFETCH(QString, eanFound);
    // The outputs start with values that differ from the expected ones, so the checks pass only if
    // the call writes them in the case of an unknown code too.
    int a = -1;
    bool s = !sernrrequired;
    QString e = QStringLiteral("von vorher");
    QCOMPARE(fmodule->GetInventurMethodsDMClient()->SearchEAN(code, a, s, e), found);
    QCOMPARE(a, artnr);
    QCOMPARE(s, sernrrequired);
    QCOMPARE(e, eanFound);
}

void tst_InventurMethodsClient::searchEanThatFailsLeavesNoEarlierFind()
{
    // The goods-issue check reads the outputs after a failed look-up too; an earlier find must
    // not show through as the answer for the new code.
    int artnr = 100050;
    bool sernrrequired = true;
    QString eanFound = QStringLiteral("4000000495950");
    // Makes the server answer SearchEAN with status 500. The code looked up below is a valid one,
    // so the failure comes from this fault alone.
    fserver->AddFault({{"method", "SearchEAN"}, {"status", 500}});
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError,
                             fmodule->GetInventurMethodsDMClient()->SearchEAN(
                                     "4000000115838", artnr, sernrrequired, eanFound));
    // The outputs are cleared although the call ended in an exception, so they must have been
    // reset before the error was raised.
    QCOMPARE(artnr, 0);
    QCOMPARE(sernrrequired, false);
    QCOMPARE(eanFound, QString());
}

void tst_InventurMethodsClient::scanListByShelf_data()
{
    // Per count: the list's number (0 for not required), closed, in progress.
    QTest::addColumn<int>("regal");
    QTest::addColumn<QList<int>>("record");
    // The nine numbers are three groups of three. In the row for shelf 102, 2, 0, 0 is an open
    // list 2 for the first count, 12, 0, 0 an open list 12 for the second, and 13, 1, 0 a closed
    // list 13 for the third.
    QTest::newRow("101: first running, second not required")
            << 101 << QList<int>{1, 0, 1, 0, 0, 0, 11, 0, 0};
    QTest::newRow("102: third closed") << 102 << QList<int>{2, 0, 0, 12, 0, 0, 13, 1, 0};
    QTest::newRow("103: first not required") << 103 << QList<int>{0, 0, 0, 14, 0, 0, 15, 0, 0};
}

// Flattens the one row of the shelf into the same nine numbers as the test data, so that a single
// comparison covers the three counts.
void tst_InventurMethodsClient::scanListByShelf()
{
    QFETCH(int, regal);
    QFETCH(QList<int>, record);
    auto shelf = fmodule->GetInventurMethodsDMClient()->ScanlisteBy(1, regal);
    QCOMPARE(shelf->RecordCount(), 1);
    QList<int> got;
    for (int n = 1; n <= 3; ++n) {
        // The column names are built from the count's number: for n = 2 they are scanliste2,
        // scanliste2geschlossen and scaninprogress2.
        const QString list = QStringLiteral("scanliste%1").arg(n);
        // Null, not 0, marks a count that is not required and a list that is still open.
        got << (shelf->FieldByName(list).IsNull() ? 0 : shelf->FieldByName(list).AsInteger())
            << (shelf->FieldByName(list + QStringLiteral("geschlossen")).IsNull() ? 0 : 1)
            << shelf->FieldByName(QStringLiteral("scaninprogress%1").arg(n)).AsInteger();
    }
    QCOMPARE(got, record);
}

void tst_InventurMethodsClient::catalogueTables()
{
    TInventurMethodsDMClient *inv = fmodule->GetInventurMethodsDMClient();
    // A shelf that does not exist is no error. The answer is an empty table that still has its
    // columns, so a caller may look up fields without checking first.
    auto unknown = inv->ScanlisteBy(1, 999);
    QCOMPARE(unknown->RecordCount(), 0);
    QVERIFY(unknown->FindField("scanliste1"));
    // Shelf 101 exists in group 1, as the test above shows; with group 2 it finds nothing, so both
    // keys take part in the selection.
    QCOMPARE(inv->ScanlisteBy(2, 101)->RecordCount(), 0);
    // Every article's main code and the electronics' second codes (and the goods-issue cases'
    // one article, the price check's eight, the contract sale's forty phones); the colours of the
    // catalogue.
    QCOMPARE(inv->EANNummern()->RecordCount(), 300 + 450 + 45 + 12 + 1 + 8 + 40);
    QCOMPARE(inv->Farben()->RecordCount(), 6);
}

void tst_InventurMethodsClient::countingNeedsTheRight()
{
    // Jürgen may open the stock-taking but not count: every change is refused, reads are not.
    TClientModule2 juergen;
    // A module of its own for the second user. The one in fmodule stays logged on with the rights
    // of the first.
    juergen.InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(juergen.GetLogonMethodsClient()->Login(TJsonText::EmptyObject(),
                                                   QStringLiteral("Jürgen/Lager"),
                                                   QStringLiteral("p/ss wört"), usernr, auslist));
    TInventurMethodsDMClient *inv = juergen.GetInventurMethodsDMClient();
    // Kept as functions so that the loop can treat the changes alike. They aim at the sample lists
    // 1 and 2, whose line counts are compared at the end.
    const std::function<void()> changes[] = {
            [inv] { inv->createscanliste(QStringLiteral("Ohne Recht")); },
            [inv] { inv->closescanliste(2); },
            [inv] { inv->Addscanlistedetail(2, 200002, QStringLiteral("4000000115838"), {}); },
            [inv] { inv->ChangeScanListeDetailMenge(1, 1, 2); },
            [inv] { inv->deletescanlistedetail(1, 1); },
    };
    for (const auto &change : changes) {
        try {
            change();
            QFAIL("a change went through without the right");
        } catch (const EDSRestProtocolError &e) {
            // The text is checked because a lost session would raise the same kind of exception,
            // and the test would then pass for the wrong reason.
            QVERIFY2(e.ErrorText().contains(QStringLiteral("Keine Berechtigung")),
                     qPrintable(e.ErrorText()));
        }
        // The refusal has ended the session. Without a new logon the next change would fail for
        // that and not for the missing right.
        QVERIFY(juergen.GetLogonMethodsClient()->Login(
                TJsonText::EmptyObject(), QStringLiteral("Jürgen/Lager"),
                QStringLiteral("p/ss wört"), usernr, auslist));
    }
    // These counts show two things at once: the user may read, and none of the refused changes
    // left a trace. They also require that other tests keep their lines out of lists 1 and 2.
    QCOMPARE(inv->GetScanliste(1)->RecordCount(), 6);
    QCOMPARE(inv->GetCountFromScanlisteNr(2), 1);
}

// Deleting something that is not there is an error here and not a silent success. No logon follows
// the failure, because init builds a new module for the next test.
void tst_InventurMethodsClient::deletingAnUnknownLineFails()
{
    TInventurMethodsDMClient *inv = fmodule->GetInventurMethodsDMClient();
    try {
        inv->deletescanlistedetail(2, 999999);
        QFAIL("deleting a line that is not there succeeded");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.ErrorText(), QStringLiteral("Zeile 999999 der Scanliste 2 existiert nicht"));
    }
}

void tst_InventurMethodsClient::linesInBulkGoInAndOutWhole()
{
    TInventurMethodsDMClient *inv = fmodule->GetInventurMethodsDMClient();
    const int nr = inv->createscanliste(QStringLiteral("Nachlieferung Kasse"));
    MemTable lines;
    lines.AddField("scanlistenr", FieldType::Integer);
    lines.AddField("artnr", FieldType::Integer);
    lines.AddField("ean", FieldType::String, 20);
    lines.AddField("menge", FieldType::Float);
    lines.Open();
    // The values must stand in the order in which the fields were added above: list, article,
    // code, quantity.
    lines.AppendRecord({nr, 200002, "4000000115838", 4.0});
    lines.AppendRecord({nr, 200003, "5000000200003", 2.5});
    inv->insertscanlistedetail(&lines);
    // The logged address ends after the method name. The table is not part of it but travels in
    // the body of the POST request.
    QCOMPARE(fserver->LogOf("insertscanlistedetail").last()[QStringLiteral("target")].toString(),
             QStringLiteral("/rrest/velkoradss.dll/datasnap/rest/TInventurMethodsDM/"
                            "%22insertscanlistedetail%22/"));
    auto detail = inv->GetScanliste(nr);
    QCOMPARE(detail->RecordCount(), 2);
    QVERIFY(detail->Locate("artnr", QVariantList{200003}));
    QCOMPARE(detail->FieldByName("menge").AsFloat(), 2.5);
    QCOMPARE(detail->FieldByName("ean").AsString(), QStringLiteral("5000000200003"));
    // The line number is given by the server, so it has to be read back before the line can be
    // named for deletion.
    const int second = detail->FieldByName("nr").AsInteger();

    // One bad line stops the whole batch: nothing of it is kept.
    lines.AppendRecord({nr, 999999, "", 1.0});
    // The table now holds the two earlier lines and one with an unknown article. If the good ones
    // were kept, the count below would be 4 instead of 2.
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, inv->insertscanlistedetail(&lines));
    LogOn();
    QCOMPARE(inv->GetCountFromScanlisteNr(nr), 2);

    // For deleting in bulk a line is named by list and line number alone; article and quantity are
    // not needed.
    MemTable gone;
    gone.AddField("scanlistenr", FieldType::Integer);
    gone.AddField("nr", FieldType::Integer);
    gone.Open();
    gone.AppendRecord({nr, second});
    inv->deletefromscanlistedetail(&gone);
    detail = inv->GetScanliste(nr);
    QCOMPARE(detail->RecordCount(), 1);
    QCOMPARE(detail->FieldByName("artnr").AsInteger(), 200002);

    // Lines of a closed list stay as they were.
    inv->closescanliste(nr);
    // Points the one row of the table at the remaining line, so that a line that really exists is
    // sent. Otherwise the refusal could come from the missing line rather than from the closed
    // list. A field may only be set between Edit and Post.
    gone.First();
    gone.Edit();
    gone.FieldByName("nr").SetAsInteger(detail->FieldByName("nr").AsInteger());
    gone.Post();
    try {
        inv->deletefromscanlistedetail(&gone);
        QFAIL("a closed list lost a line");
    } catch (const EDSRestProtocolError &e) {
        QCOMPARE(e.ErrorText(), QStringLiteral("Scanliste %1 ist abgeschlossen").arg(nr));
    }
    LogOn();
    QCOMPARE(inv->GetCountFromScanlisteNr(nr), 1);
}

// Checks the calculation for a range of days, then walks through the top level of the card index
// page by page and adds up the quantities.
void tst_InventurMethodsClient::cardIndexPagesAndRange()
{
    TVerkaufKarteiMethodsDMClient *k = fmodule->GetVerkaufKarteiMethodsDMClient();
    const double von = DayNumber::FromDateTime(QDateTime(QDate(2025, 11, 1), QTime(0, 0)));
    const double bis = DayNumber::FromDateTime(QDateTime(QDate(2025, 12, 31), QTime(0, 0)));
    QVERIFY(k->Berechnen(von, bis).startsWith(QStringLiteral("Verkaufskartei berechnet: 80 ")));
    // A range that ends before it begins is refused. The error ends the session, hence the logon
    // before the pages are read.
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, k->Berechnen(bis, von));
    LogOn();

    // The seven areas in pages of two; every article's group counts once, so the areas
    // together hold all 770 articles of the catalogue, six times per month (1 + 2 + 3).
    bool more = true;
    QList<int> sizes;
    double menge = 0;
    // more starts as true to let the loop begin, and each call then overwrites it with the
    // server's answer.
    for (int page = 1; more; ++page) {
        // Seven areas in pages of two take four pages. The check keeps a server that always
        // reports more from running the loop for ever.
        QVERIFY(page <= 4);
        auto t = k->Tabelle(QString(), 0, 0, 2, page, more);
        sizes << t->RecordCount();
        for (t->First(); !t->Eof(); t->Next())
            menge += t->FieldByName("menge").AsFloat();
    }
    QCOMPARE(sizes, QList<int>({2, 2, 2, 1}));
    // 770 articles times 6 make 4620, the same total that cardIndexTreeAndTotals expects from
    // Summen for the whole tree.
    QCOMPARE(menge, 770.0 * 6);
}

void tst_InventurMethodsClient::cardIndexTreeAndTotals()
{
    TVerkaufKarteiMethodsDMClient *k = fmodule->GetVerkaufKarteiMethodsDMClient();
    // Joins number and text of each node, such as "211 Kabel", so that one comparison covers keys,
    // names and order of a level.
    const auto texts = [](const TVerkaufKarteiBaumEbene &e) {
        QStringList out;
        for (const TVerkaufKarteiBaumKnoten &n : e.items)
            out << QStringLiteral("%1 %2").arg(n.nr).arg(n.text);
        return out;
    };
    auto areas = k->Baum(QString(), 0, 0);
    QCOMPARE(texts(*areas),
             QStringList({"1 Unterhaltungselektronik", "2 Computer & Zubehör", "3 Haushalt",
                          "4 Wohnen", "5 Elektro", "6 Hausgeräte", "7 Service"}));
    // Level and parent key together choose the node: level 2 with key 21 gives the groups below
    // 21, whose numbers are 211 and 212.
    auto below = k->Baum(QString(), 2, 21);
    QCOMPARE(texts(*below), QStringList({"211 Kabel", "212 Eingabegeräte"}));
    // An unknown key on a valid level gives an empty level, whereas a level that does not exist is
    // an error, as the end of this test shows.
    QVERIFY(k->Baum(QString(), 3, 999)->items.empty());

    // The totals of a level agree with the rows that Tabelle lists for it.
    bool more = false;
    // A page length of 50 is meant to hold the whole level. Rows left for a second page would be
    // missing from the sums below.
    auto rows = k->Tabelle(QString(), 2, 21, 50, 1, more);
    double menge = 0, umsatz = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        menge += rows->FieldByName("menge").AsFloat();
        umsatz += rows->FieldByName("umsatz").AsFloat();
    }
    // Summen delivers finished text, so the expected values are formatted in the same way, with a
    // point between thousands and a comma before decimals: 1234.5 becomes "1.234,50".
    const QLocale german(QLocale::German, QLocale::Germany);
    auto sums = k->Summen(QString(), 2, 21);
    // Kategorie and Werte belong together by position: the first value is the quantity without
    // decimals, the second the turnover with two.
    QCOMPARE(sums->Kategorie, std::vector<QString>({"Menge", "Umsatz"}));
    QCOMPARE(sums->Werte, std::vector<QString>({german.toString(menge, 'f', 0),
                                                german.toString(umsatz, 'f', 2)}));
    QCOMPARE(sums->items.size(), size_t(3)); // one row per month
    QCOMPARE(sums->items.front().front(), QStringLiteral("2025-10"));
    auto all = k->Summen(QString(), 0, 0);
    QCOMPARE(all->Werte.front(), QStringLiteral("4.620")); // 770 articles, six times

    // Placed last because the error ends the session; a call after it would need a new logon.
    QVERIFY_THROWS_EXCEPTION(EDSRestProtocolError, k->Baum(QString(), 4, 0));
}

// Guards the declarations against unnoticed growth: the counts match the 19 and 4 rows in
// methodTables_data and must be changed together with them.
void tst_InventurMethodsClient::declarations()
{
    QCOMPARE(TInventurMethodsDMClient::Methods().size(), size_t(19));
    QCOMPARE(TVerkaufKarteiMethodsDMClient::Methods().size(), size_t(4));
    QStringList changing;
    for (const auto *methods :
         {&TInventurMethodsDMClient::Methods(), &TVerkaufKarteiMethodsDMClient::Methods()})
        for (const DSMethod *m : *methods) {
            // The declared verb must be the one that the common rule derives from the method's
            // declaration.
            QCOMPARE(m->verb, DSVerbRule(*m));
            if (m->effect == DSEffect::Changes)
                changing << QLatin1String(m->name);
        }
    // The list is in the order of the declarations, and the comparison depends on it. Whether a
    // method changes data cannot be told from its verb: six of these eight go out as GET, and only
    // the two that send a table use POST. A new changing method has to be entered here
    // deliberately.
    QCOMPARE(changing,
             QStringList({"createscanliste", "closescanliste", "deletescanlistedetail",
                          "Addscanlistedetail", "ChangeScanListeDetailMenge",
                          "insertscanlistedetail", "deletefromscanlistedetail", "Berechnen"}));
}

void tst_InventurMethodsClient::methodTables_data()
{
    // Every method of the proxies, as the method tables give them.
    MethodTable::AddColumns();
    QTest::newRow("TInventurMethodsDM.GetScanlisten") << "TInventurMethodsDM"
                                                      << "GetScanlisten"
                                                      << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.createscanliste") << "TInventurMethodsDM"
                                                        << "createscanliste"
                                                        << "GET name:text ret:int";
    QTest::newRow("TInventurMethodsDM.closescanliste") << "TInventurMethodsDM"
                                                       << "closescanliste"
                                                       << "GET scanlistenr:int";
    QTest::newRow("TInventurMethodsDM.GetScanliste") << "TInventurMethodsDM"
                                                     << "GetScanliste"
                                                     << "GET scanlistenr:int ret:table";
    QTest::newRow("TInventurMethodsDM.deletescanlistedetail") << "TInventurMethodsDM"
                                                              << "deletescanlistedetail"
                                                              << "GET scanlistenr:int nr:int";
    QTest::newRow("TInventurMethodsDM.Addscanlistedetail")
            << "TInventurMethodsDM"
            << "Addscanlistedetail"
            << "GET scanlistenr:int artnr:int ean:text sernr:text ret:int";
    QTest::newRow("TInventurMethodsDM.ChangeScanListeDetailMenge")
            << "TInventurMethodsDM"
            << "ChangeScanListeDetailMenge"
            << "GET scanlistenr:int nr:int menge:float";
    // Parameters marked "out" are results that come back beside the return value. They are the
    // ones searchEan checks.
    QTest::newRow("TInventurMethodsDM.SearchEAN")
            << "TInventurMethodsDM"
            << "SearchEAN"
            << "GET ean:text out artnr:int out sernrrequired:bool out ean_found:text ret:bool";
    QTest::newRow("TInventurMethodsDM.ScanlisteBy") << "TInventurMethodsDM"
                                                    << "ScanlisteBy"
                                                    << "GET scangroupnr:int regalnr:int ret:table";
    // The table parameter is what makes this a POST. The calls for a single line carry plain
    // values and are GET, although they change data too.
    QTest::newRow("TInventurMethodsDM.insertscanlistedetail") << "TInventurMethodsDM"
                                                              << "insertscanlistedetail"
                                                              << "POST q:table";
    QTest::newRow("TInventurMethodsDM.deletefromscanlistedetail") << "TInventurMethodsDM"
                                                                  << "deletefromscanlistedetail"
                                                                  << "POST q:table";
    QTest::newRow("TInventurMethodsDM.ArtStamm") << "TInventurMethodsDM"
                                                 << "ArtStamm"
                                                 << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.RegalVerwaltung") << "TInventurMethodsDM"
                                                        << "RegalVerwaltung"
                                                        << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.EANNummern") << "TInventurMethodsDM"
                                                   << "EANNummern"
                                                   << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.Farben") << "TInventurMethodsDM"
                                               << "Farben"
                                               << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.Getscanlistegruppen") << "TInventurMethodsDM"
                                                            << "Getscanlistegruppen"
                                                            << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.Getscanlistekopf") << "TInventurMethodsDM"
                                                         << "Getscanlistekopf"
                                                         << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.Getscanlistezuordnung") << "TInventurMethodsDM"
                                                              << "Getscanlistezuordnung"
                                                              << "GET ret:table";
    QTest::newRow("TInventurMethodsDM.GetCountFromScanlisteNr") << "TInventurMethodsDM"
                                                                << "GetCountFromScanlisteNr"
                                                                << "GET scanlistenr:int ret:int";
    QTest::newRow("TVerkaufKarteiMethodsDM.Berechnen") << "TVerkaufKarteiMethodsDM"
                                                       << "Berechnen"
                                                       << "GET von:datetime bis:datetime ret:text";
    // The signature is split over two string literals, which the compiler joins; the space after
    // "out" at the end of the first one is part of the text.
    QTest::newRow("TVerkaufKarteiMethodsDM.Tabelle")
            << "TVerkaufKarteiMethodsDM"
            << "Tabelle"
            << "GET settings:text level:int parentkey:int pagelength:int page:int out "
               "moreresults:bool ret:table";
    QTest::newRow("TVerkaufKarteiMethodsDM.Baum")
            << "TVerkaufKarteiMethodsDM"
            << "Baum"
            << "GET settings:text level:int parentkey:int ret:TVerkaufKarteiBaumEbene";
    QTest::newRow("TVerkaufKarteiMethodsDM.Summen")
            << "TVerkaufKarteiMethodsDM"
            << "Summen"
            << "GET settings:text level:int parentkey:int ret:TVerkaufKarteiSummenData";
}

// Hands over both declaration lists at once, so a row may belong to either proxy and is told apart
// by its class name.
void tst_InventurMethodsClient::methodTables()
{
    MethodTable::VerifyMethodTable(
            {&TInventurMethodsDMClient::Methods(), &TVerkaufKarteiMethodsDMClient::Methods()},
            fmodule->DSRestConnection1());
}

VELKORA_TEST_GUILESS_MAIN(tst_InventurMethodsClient)
#include "tst_InventurMethodsClient.moc"
