// The till against the reference server: article entry (typed codes, the search, linked
// articles), the insurance offer, the one-at-a-time recalculation, bursts of scans, the key
// layout and the insurance picker.
//
// Sample data: 100001 brings 100006 (1) and 100016 (2) along and has no insurance offers;
// 100008 (486,99 €) is insurable with two list offers, one web offer (ivt 5) and two CCR offers
// (ivt 9); 100002 is a plain article; the phone scheme has keys on two pages.

#include "TillWorld.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SuperkassePopupFr.h"
#include "app/till/VersicherungPickerFr.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

// Compared with both the basket field "desc" and the text the list view shows, so it has to match
// the till's wording character for character.
const QString kDeclined = QStringLiteral("Garantieverlängerung vom Kunden nicht gewünscht!");

// artnr, menge and related of every basket row, as "artnr:menge" or "artnr:menge>related".
QStringList Rows(TSuperkasseFr *till)
{
    // Works on the till's live table, not on a copy: the loop moves the table's cursor, so the
    // position is remembered first and put back at the end.
    QStringList rows;
    MemTable &t = till->Basket().vtItems;
    const int keep = t.RecNo();
    for (t.First(); !t.Eof(); t.Next()) {
        // Text rows as "-1", article rows as "artnr:menge".
        QString row = t.FieldByName(QStringLiteral("artnr")).AsString();
        if (row != QLatin1String("-1"))
            row += QLatin1Char(':') + t.FieldByName(QStringLiteral("menge")).AsString();
        // An insurance row carries the id of the row it insures in "related", which gives
        // "100908:1>" plus that id. Rows without such a link have null there and get no suffix.
        if (!t.FieldByName(QStringLiteral("related")).IsNull())
            row += QLatin1Char('>') + t.FieldByName(QStringLiteral("related")).AsString();
        rows << row;
    }
    // Record numbers count from 1 here, so a value of 0 or less names no row to go back to.
    if (keep > 0)
        t.SetRecNo(keep);
    return rows;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, with init() before and
// cleanup() after each run. The server lives as long as the test object, while the till's world is
// built anew for each run.
class tst_Superkasse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void unknownCustomerLeavesTheCustomerLinesEmpty();
    void resolvedCodeIsAddedWithoutSearch();
    void unknownCodeOpensTheSearch();
    void searchPickAsksBelowStock_data();
    void searchPickAsksBelowStock();
    void linkedArticlesComeInOneRecalculation();
    void declineAndPickInsurance();
    void changeDuringRecalculationGoesOutAfterIt();
    void deleteDuringRecalculationIsNotOverwritten();
    void burstKeepsScanOrder_data();
    void burstKeepsScanOrder();
    void keyLayoutPagesAndEmptyScheme();
    void picker_data();
    void picker();
    void pickerShowsOnlyTheLatestKind();
    void screenshots();

private:
    QStringList PlainEans(int count);

    std::unique_ptr<TRefServer> fserver;
    // Built from *fserver and declared after it, so it is also destroyed before it. Swapping the
    // two members would turn that order round.
    std::unique_ptr<TillWorld> fworld;
};

void tst_Superkasse::initTestCase()
{
    // One server serves all the tests here, so its faults and its request log carry over from one
    // test to the next until init() clears them.
    fserver = std::make_unique<TRefServer>();
}

void tst_Superkasse::init()
{
    fworld = std::make_unique<TillWorld>(*fserver);
    // When a check in init() fails, Qt Test skips the test function itself, so the tests may rely
    // on a world that came up.
    QVERIFY(fworld->ok);
    // A delay that an earlier test set up would otherwise slow this one. The log is cleared last,
    // after the world is built, so that the request counts below start from zero.
    fserver->ClearFaults();
    fserver->ClearLog();
}

void tst_Superkasse::cleanup()
{
    // Takes the old world down while the server is still running and before the next init() builds
    // another.
    fworld.reset();
}

// EANs of articles without linked articles and without insurance, in article order.
QStringList tst_Superkasse::PlainEans(int count)
{
    // The inner block ends the lives of the connection object and the query before
    // removeDatabase(). Qt warns of a connection still in use, and its queries stop working, if
    // either one is alive at that point.
    QStringList eans;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("eans"));
        // The file belongs to the running server, so this second connection only reads. The option
        // has to be set before open() to take effect.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(fserver->DatabaseFile());
        if (db.open()) {
            QSqlQuery q(db);
            // Picks articles whose scan yields exactly one basket row: not barred from sale,
            // priced in list 1, no linked articles and no insurance. The EAN must also occur once
            // in artikel_ean and belong to the same article, so that a code leads to one article
            // and the article leads back to the same code. The burst test depends on both
            // directions.
            q.exec(QStringLiteral(
                           "SELECT a.ean FROM artikel a WHERE a.ean <> '' AND a.wertgarantie = 0 "
                           "AND NOT a.verkaufsperre AND a.artnr NOT IN (SELECT artnr FROM "
                           "kettartikel) AND EXISTS (SELECT 1 FROM artikelpreis p WHERE p.artnr "
                           "= a.artnr AND p.listennr = 1) AND NOT EXISTS (SELECT 1 FROM "
                           "preishistorie h WHERE h.artnr = a.artnr) AND (SELECT count(*) FROM "
                           "artikel_ean e WHERE e.ean = a.ean) = 1 AND a.ean IN (SELECT e.ean "
                           "FROM artikel_ean e WHERE e.artnr = a.artnr) ORDER BY a.artnr LIMIT ")
                   + QString::number(count));
            // If the file can't be opened or the query fails, the list stays empty, and the caller
            // has to check its size.
            while (q.next())
                eans << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("eans"));
    return eans;
}

// A customer the server no longer knows (a loaded document may name one) leaves the customer
// lines empty instead of stopping the till.
void tst_Superkasse::unknownCustomerLeavesTheCustomerLinesEmpty()
{
    TSuperkasseFr *till = fworld->OpenTill();
    QVERIFY(till);
    // Calls the loading step directly, since no customer search would hand over a number that the
    // server does not have.
    till->LoadCustomerData(987654321);
    QVERIFY(fworld->Idle(till));
    QVERIFY(till->txtKunde1->text().isEmpty());
    QVERIFY(!till->Rectangle4->isVisible());
}

void tst_Superkasse::resolvedCodeIsAddedWithoutSearch()
{
    TSuperkasseFr *till = fworld->OpenTill();
    QVERIFY(till);
    fworld->Type(till, {QStringLiteral("4006381000024")}); // 100002
    QVERIFY(fworld->Idle(till));
    QCOMPARE(Rows(till), QStringList{QStringLiteral("100002:1")});
    QVERIFY(TSucheStandIn::Texts().isEmpty());
    QCOMPARE(till->Einput->text(), QString());
    // The offers were asked for although this article has none. The empty answer must leave the
    // till on top instead of opening an empty picker.
    QCOMPARE(fserver->LogOf(QStringLiteral("VersicherungsList")).size(), 1);
    QCOMPARE(fworld->Current<TSuperkasseFr>(), till); // no offers, no picker
    QCOMPARE(till->txtTotal->text(), TVelkoraFr::MoneyStr(186.99));
    QCOMPARE(till->lvActiveArtikel->item(0)->text(), QStringLiteral("Kühlschrank MI 1014"));
}

void tst_Superkasse::unknownCodeOpensTheSearch()
{
    TSuperkasseFr *till = fworld->OpenTill();
    fworld->Type(till, {QStringLiteral("Kuehlschrank blau")});
    // Called without the till, because the search is expected to be the current screen by now.
    QVERIFY(fworld->Idle());
    QCOMPARE(TSucheStandIn::Texts(), QStringList{QStringLiteral("Kuehlschrank blau")});
    QVERIFY(fworld->Current<TSucheStandIn>());
    QVERIFY(Rows(till).isEmpty());
    // Text that resolves to no article must not reach the basket, and without a new row there is
    // nothing to recalculate.
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel")).size(), 0);
}

void tst_Superkasse::searchPickAsksBelowStock_data()
{
    QTest::addColumn<double>("stock");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("added");
    // The answer column is false here on purpose: the article must arrive although nobody agreed,
    // which shows that no question stood in the way.
    QTest::newRow("5 adds at once") << 5.0 << false << false << true;
    // The limit itself: a stock of exactly 0 already asks, as the message says "kleiner oder
    // gleich 0".
    QTest::newRow("0 asks, yes adds") << 0.0 << true << true << true;
    QTest::newRow("-3 asks, yes adds") << -3.0 << true << true << true;
    QTest::newRow("-3 asks, no adds nothing") << -3.0 << false << true << false;
}

void tst_Superkasse::searchPickAsksBelowStock()
{
    QFETCH(double, stock);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, added);
    TSuperkasseFr *till = fworld->OpenTill();
    // Set before anything is typed, so the search finds this row's stock when it opens. Each data
    // row writes its own value, since the setting is static.
    TSucheStandIn::Stock() = stock;
    fworld->Type(till, {QStringLiteral("unbekannt")});
    QVERIFY(fworld->Idle());
    auto *search = fworld->Current<TSucheStandIn>();
    QVERIFY(search);
    search->Pick(100002);
    fworld->Tick();
    // The search closes at once, also while the question is open.
    QVERIFY(QTest::qWaitFor([&] {
        fworld->Tick();
        return fworld->Current<TSuperkasseFr>() == till;
    }));
    // An empty dialog text stands for no dialog, so this line checks both that the question comes
    // and that it stays away.
    QCOMPARE(
            fworld->DialogText(),
            asked ? QStringLiteral("Der verfügbare Bestand des Artikels ist kleiner oder gleich 0.")
                  : QString());
    fworld->Answer(answer);
    QVERIFY(fworld->Idle(till));
    QCOMPARE(Rows(till), added ? QStringList{QStringLiteral("100002:1")} : QStringList());
}

void tst_Superkasse::linkedArticlesComeInOneRecalculation()
{
    TSuperkasseFr *till = fworld->OpenTill();
    // Cleared again after opening, so that requests the till makes while it opens don't count.
    fserver->ClearLog();
    fworld->Type(till, {QStringLiteral("100001")});
    QVERIFY(fworld->Idle(till));
    QCOMPARE(Rows(till), (QStringList{"100001:1", "100006:1", "100016:2"}));
    // Three rows but one request: the linked articles have to be in the basket before the sums are
    // asked for, not added one by one with a recalculation each.
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel")).size(), 1);
    // The offer is asked for the main article at its own row's gross, not the last row's.
    const QJsonArray offers = fserver->LogOf(QStringLiteral("VersicherungsList"));
    QCOMPARE(offers.size(), 1);
    QCOMPARE(TRefServer::Params(offers[0])[0].toInt(), 100001);
    // The gross price of 100001. The last row at that time is 100016, so taking the price from the
    // current row would send a different figure.
    QCOMPARE(TRefServer::Params(offers[0])[1].toDouble(), 136.99);
    QCOMPARE(fworld->Current<TSuperkasseFr>(), till);
}

void tst_Superkasse::declineAndPickInsurance()
{
    TSuperkasseFr *till = fworld->OpenTill();
    fworld->Type(till, {QStringLiteral("100008")});
    QVERIFY(fworld->Idle());
    auto *picker = fworld->Current<TVersicherungPickerFr>();
    QVERIFY(picker);
    // The picker starts on the list offers, which is why it shows two entries and not the web or
    // CCR ones.
    QCOMPARE(picker->cbTyp->currentText(), QStringLiteral("Aqilo"));
    QCOMPARE(picker->lvVersicherung->count(), 2);
    // Scans wait while the picker is open.
    fworld->Type(till, {QStringLiteral("100002")});
    QVERIFY(fworld->Idle());
    QCOMPARE(till->ScansWaiting(), 1);

    // Declining closes the picker, adds the text row and lets the waiting scan go on. The text has
    // to stand directly after its article and before 100002, so the order of the next check
    // matters.
    picker->ROhneVersicherung->click();
    QVERIFY(fworld->Idle(till));
    QCOMPARE(fworld->Current<TSuperkasseFr>(), till);
    QCOMPARE(Rows(till), (QStringList{"100008:1", "-1", "100002:1"}));
    MemTable &t = till->Basket().vtItems;
    // Record numbers count from 1, ItemData() rows from 0: record 2 and list row 1 are the same
    // decline text.
    t.SetRecNo(2);
    QCOMPARE(t.FieldByName(QStringLiteral("desc")).AsString(), kDeclined);
    QCOMPARE(till->lvData->ItemData(1, QStringLiteral("text")).toString(), kDeclined);

    // Another 100008: this time an offer is taken; it belongs to the first 100008 row.
    fworld->Type(till, {QStringLiteral("100008")});
    QVERIFY(fworld->Idle());
    picker = fworld->Current<TVersicherungPickerFr>();
    QVERIFY(picker);
    // Rows count from 0, so this takes the second of the two offers.
    picker->lvVersicherung->setCurrentRow(1);
    picker->RVersicherung->click();
    picker->RVersicherung->click(); // a second tap reports nothing more
    QVERIFY(fworld->Idle(till));
    // The ids are not known beforehand, so the expected link is read from the first row. This
    // moves the table's cursor, which the checks below set again where they need it.
    const QString firstId = [&] {
        t.SetRecNo(1);
        return t.FieldByName(QStringLiteral("id")).AsString();
    }();
    QCOMPARE(Rows(till),
             (QStringList{"100008:1", "-1", "100002:1", "100008:1", "100908:1>" + firstId}));
    // Moves the cursor to the insurance row, so that the next line reads its number and not that
    // of the last row visited.
    t.Locate(QStringLiteral("artnr"), 100908);
    QCOMPARE(t.FieldByName(QStringLiteral("zuordnr")).AsInteger() > 0, true);

    // Deleting the insured row deletes its insurance, not the decline text.
    till->DeleteRecord(0);
    QVERIFY(fworld->Idle(till));
    QCOMPARE(Rows(till), (QStringList{"-1", "100002:1", "100008:1"}));
}

void tst_Superkasse::changeDuringRecalculationGoesOutAfterIt()
{
    TSuperkasseFr *till = fworld->OpenTill();
    fserver->ClearLog();
    // Holds the answer for 1.5 seconds, long enough to type the second article while the first
    // recalculation is still on its way.
    fserver->AddFault({{"method", "VerkaufSummenAddMoreArtikel"}, {"delayMs", 1500}});
    fworld->Type(till, {QStringLiteral("100002")});
    // Waiting for Idle would also wait for the answer and miss the moment, so the test turns the
    // loop by hand until the request is out.
    QVERIFY(QTest::qWaitFor([&] {
        fworld->Tick();
        return till->RecalcRunning();
    }));
    fworld->Type(till, {QStringLiteral("4006381000048")}); // 100004, while the first is away
    QVERIFY(fworld->Idle(till));
    const QJsonArray sent = fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel"));
    // Two requests for two articles: the change made in between is neither lost nor sent beside
    // the first request.
    QCOMPARE(sent.size(), 2);
    // The second went out after the first answer, with the first article priced by it
    // (186,99 €) in its basket.
    QVERIFY(!TRefServer::Params(sent[0])[1].toString().contains(QStringLiteral("186.99")));
    // The basket travels as text with a decimal point, so the search is for "186.99" and not for
    // the form on the screen. The price can only be there if the first answer was taken over
    // before the second request was built.
    QVERIFY(TRefServer::Params(sent[1])[1].toString().contains(QStringLiteral("186.99")));
    QCOMPARE(Rows(till), (QStringList{"100002:1", "100004:1"}));
}

void tst_Superkasse::deleteDuringRecalculationIsNotOverwritten()
{
    TSuperkasseFr *till = fworld->OpenTill();
    fworld->Type(till, {QStringLiteral("100002")});
    QVERIFY(fworld->Idle(till));
    fserver->ClearLog();
    // Set after 100002 is in the basket, so the delay falls on the recalculation for 100004, whose
    // request holds both articles.
    fserver->AddFault({{"method", "VerkaufSummenAddMoreArtikel"}, {"delayMs", 1500}});
    fworld->Type(till, {QStringLiteral("4006381000048")});
    QVERIFY(QTest::qWaitFor([&] {
        fworld->Tick();
        return till->RecalcRunning();
    }));
    till->DeleteRecord(0); // 100002 goes while the answer that still holds it is away
    QVERIFY(fworld->Idle(till));
    // Writing the late answer back as a whole would bring 100002 in again. It must be left out,
    // while 100004 stays.
    QCOMPARE(Rows(till), QStringList{QStringLiteral("100004:1")});
}

void tst_Superkasse::burstKeepsScanOrder_data()
{
    QTest::addColumn<bool>("delayed");
    QTest::newRow("plain") << false;
    QTest::newRow("delayed lookups") << true;
}

void tst_Superkasse::burstKeepsScanOrder()
{
    QFETCH(bool, delayed);
    const QStringList plain = PlainEans(200);
    // Guards the test against thin sample data: with too few articles, many neighbouring scans
    // would be alike and a wrong order could go unnoticed.
    QVERIFY(plain.size() >= 100);
    QStringList codes;
    // Steps through the EANs by seven, so that scan order differs from article order. With 200
    // EANs the indexes run 0, 7, 14 and on, and scan 29 takes 203 % 200 = 3. As 7 and 200 share no
    // divisor, each EAN comes up once in 200 scans and five times in all.
    for (int i = 0; i < 1000; ++i)
        codes << plain[(i * 7) % plain.size()];
    TSuperkasseFr *till = fworld->OpenTill();
    fserver->ClearLog();
    // Holds three lookups back by 300 ms each. If the till placed articles in the order of the
    // answers, later scans would overtake these.
    if (delayed)
        fserver->AddFault({{"method", "ArtBy"}, {"delayMs", 300}, {"times", 3}});
    fworld->Type(till, codes);
    // The entry field is already empty while the lookups are still under way, so scanning does not
    // wait for them.
    QCOMPARE(till->Einput->text(), QString());
    // A thousand lookups under the sanitizers on a loaded machine took over two minutes; the
    // order is the point here, the speed is the benchmark's (Qt Test stops a case at five).
    QVERIFY(fworld->Idle(till, 280000));

    // The request log keeps the last 2,000 requests: the lookups it still holds are the last
    // ones, in scan order; the basket shows that every code was looked up once, in order.
    QStringList looked;
    for (const QJsonValue &entry : fserver->LogOf(QStringLiteral("ArtBy")))
        looked << TRefServer::Params(entry)[0].toString();
    // Without a lower bound the next check could pass on nothing: an empty list equals the empty
    // rest of the codes.
    QVERIFY(looked.size() >= 400);
    // Compares with the tail of the scans. If the log still holds 700 lookups, they have to match
    // codes 300 to 999.
    QCOMPARE(looked, codes.mid(codes.size() - looked.size()));
    MemTable &t = till->Basket().vtItems;
    // The EANs repeat within the burst, so 1000 rows also show that a second scan of an article
    // gets its own row instead of raising a quantity.
    QCOMPARE(t.RecordCount(), 1000);
    QStringList eans;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("burst"));
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        int i = 0;
        // Translates each basket row back into its EAN, which works because PlainEans() chose
        // codes that belong to one article. The block closes query and connection before
        // removeDatabase().
        for (t.First(); !t.Eof(); t.Next(), ++i) {
            q.prepare(QStringLiteral("SELECT ean FROM artikel WHERE artnr = ?"));
            q.addBindValue(t.FieldByName(QStringLiteral("artnr")).AsInteger());
            QVERIFY(q.exec() && q.next());
            eans << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("burst"));
    QCOMPARE(eans, codes);
    const int recalcs = till->RecalcsStarted();
    qInfo("1000 Scans, %d Neuberechnungen", recalcs);
    // Scans that arrive during a recalculation share the next one. Fewer than 100 for 1000 scans
    // means more than ten scans to each on average.
    QVERIFY2(recalcs < 100, qPrintable(QString::number(recalcs)));
}

void tst_Superkasse::keyLayoutPagesAndEmptyScheme()
{
    TSuperkasseFr *till = fworld->OpenTill();
    TSchemeRendererFr *keys = till->fSchemeRenderer;
    // Button() finds a key only while its page is on show. B_1000_1 and B_1000_2 therefore tell
    // which of the two pages is up, here and after each page change below.
    QVERIFY(keys->Button(QStringLiteral("AMengeAendern_1")));
    QVERIFY(keys->Button(QStringLiteral("B_1000_1")));
    QVERIFY(!keys->Button(QStringLiteral("B_1000_2")));
    // This key is laid out but disabled, so both its presence and its state are checked.
    QVERIFY(keys->Button(QStringLiteral("U_AGutschein_1")) != nullptr);
    QVERIFY(!keys->Button(QStringLiteral("U_AGutschein_1"))->isEnabled());
    QCOMPARE(keys->Caption(QStringLiteral("AHauptBar_1")), QStringLiteral("BAR"));
    QCOMPARE(keys->Caption(QStringLiteral("A_100905_1")), QStringLiteral("Altgerät"));
    keys->Click(QStringLiteral("C_2_1")); // the page key
    fworld->Release();
    QVERIFY(keys->Button(QStringLiteral("B_1000_2")));
    QVERIFY(keys->Button(QStringLiteral("AHauptBar_2_2")));
    QVERIFY(!keys->Button(QStringLiteral("B_1000_1")));
    keys->Click(QStringLiteral("AZurueck_2"));
    fworld->Release();
    QVERIFY(keys->Button(QStringLiteral("B_1000_1")));
    QVERIFY(till->RLeft->isVisible() && till->RRight->isVisible());

    // An article key adds its article.
    keys->Click(QStringLiteral("A_100905_1"));
    QVERIFY(fworld->Idle(till));
    QCOMPARE(Rows(till), QStringList{QStringLiteral("100905:1")});

    // A function key whose operation the till does not know says so.
    till->ActionEventClick(QStringLiteral("AHauptBar_2_2"));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Not implemented action yet!"));
    fworld->Answer(true);

    // A kind without keys hides both halves.
    till->fSchemeRenderer->Init(TSuperkasseSchema::ssSuperkasse, till->RFunctions);
    QVERIFY(fworld->Idle());
    QVERIFY(!till->RLeft->isVisible() && !till->RRight->isVisible());
    QCOMPARE(keys->Rules().Count(), 0);
}

void tst_Superkasse::picker_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("ivt");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<int>("offers");
    using V = TVersicherungsVermarktungsTyp;
    // In the ivt column -1 means that the parameter is not checked, since the list request is not
    // told apart by it.
    QTest::newRow("list") << int(V::vvtAqilo) << "Aqilo"
                          << "VersicherungsList" << -1 << false << 2;
    QTest::newRow("web") << int(V::vvtWertgarantieWEB) << "Wertgarantie Web"
                         << "WertgarantieWebList" << 5 << true << 1;
    // Uses the same request as the web offers; the ivt value is what tells the two kinds apart on
    // the server.
    QTest::newRow("ccr") << int(V::vvtWertgarantie) << "Wertgarantie CCR"
                         << "WertgarantieWebList" << 9 << false << 2;
    // A kind the combo box does not list: nothing is selected and nothing is requested, but the
    // monthly button still shows. The last row behaves the same.
    QTest::newRow("other kind") << int(V::vvtAssurant) << ""
                                << "" << -1 << true << 0;
    QTest::newRow("none") << int(V::vvtNone) << ""
                          << "" << -1 << true << 0;
}

void tst_Superkasse::picker()
{
    QFETCH(int, kind);
    QFETCH(QString, selected);
    QFETCH(QString, method);
    QFETCH(int, ivt);
    QFETCH(bool, monthly);
    QFETCH(int, offers);
    QList<int> picked;
    // The screen is opened by its interface, and the callback sets it up. The handler is set
    // before Init(), so it is in place before the picker starts to load.
    TServicesFr::Host().Open<IVersicherungPicker>(
            kVersicherungPickerScreen, [&](IVersicherungPicker &p) {
                p.SetOnMonatlich([&](int artnr, int, int, int vvt, double, double) {
                    picked << artnr << vvt;
                });
                p.Init(100008, QVariant(), 486.99, TVersicherungsVermarktungsTyp(kind));
            });
    QVERIFY(fworld->Idle());
    auto *picker = fworld->Current<TVersicherungPickerFr>();
    QVERIFY(picker);
    QCOMPARE(picker->cbTyp->currentText(), selected);
    QCOMPARE(picker->RMonatVer->isVisible(), monthly);
    QCOMPARE(picker->lvVersicherung->count(), offers);
    // Counts both kinds of request together, so a request of the wrong kind beside the right one
    // would also show.
    const int calls = int(fserver->LogOf(QStringLiteral("VersicherungsList")).size()
                          + fserver->LogOf(QStringLiteral("WertgarantieWebList")).size());
    QCOMPARE(calls, method.isEmpty() ? 0 : 1);
    if (!method.isEmpty()) {
        const QJsonArray params = TRefServer::Params(fserver->LogOf(method)[0]);
        QCOMPARE(params[0].toInt(), 100008);
        if (ivt >= 0)
            QCOMPARE(params[1].toInt(), ivt);
    }
    // Holds for the "web" row alone: the other rows with a selected kind hide the button. The
    // handler has to receive the article and the kind that Init() was given.
    if (monthly && !selected.isEmpty()) {
        picker->RMonatVer->click();
        QCOMPARE(picked, (QList<int>{100008, kind}));
    }
}

void tst_Superkasse::pickerShowsOnlyTheLatestKind()
{
    fserver->AddFault({{"method", "VersicherungsList"}, {"delayMs", 1500}});
    TServicesFr::Host().Open<IVersicherungPicker>(
            kVersicherungPickerScreen, [](IVersicherungPicker &p) {
                p.Init(100008, QVariant(), 486.99, TVersicherungsVermarktungsTyp::vvtAqilo);
            });
    // A single tick instead of Idle, so that the picker is open but its first answer is still held
    // back.
    fworld->Tick();
    auto *picker = fworld->Current<TVersicherungPickerFr>();
    QVERIFY(picker);
    // Entry 1 is the web kind, which has one offer where the list kind has two. The counts below
    // therefore show whose answer is on display.
    picker->cbTyp->setCurrentIndex(1); // while the list offers are still away
    // Waits until the slow answer is in as well. It arrives after the web offers and must be
    // dropped, or it would replace them.
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("VersicherungsList")).size(), 1);
    QCOMPARE(picker->lvVersicherung->count(), 1);
    QCOMPARE(picker->lvVersicherung->item(0)->text(),
             QStringLiteral("Komplettschutz online 2 Jahre"));
    QList<int> kinds;
    picker->SetOnPicked([&](int, int, int, int vvt, double, double) { kinds << vvt; });
    picker->lvVersicherung->setCurrentRow(0);
    picker->RVersicherung->click();
    // The pick has to report the kind of the offer on show, not the kind the picker was opened
    // with.
    QCOMPARE(kinds, QList<int>{int(TVersicherungsVermarktungsTyp::vvtWertgarantieWEB)});
}

void tst_Superkasse::screenshots()
{
    // Without this variable no picture is saved, but the test still walks through the pages and
    // checks that each one can be drawn.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TSuperkasseFr *till = fworld->OpenTill();
        QVERIFY(till);
        fworld->Type(till, {QStringLiteral("100001"), QStringLiteral("4006381000048")});
        QVERIFY(fworld->Idle(till));
        fworld->Release();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // A failed QVERIFY inside the lambda leaves just the lambda. The failure is recorded,
        // while the walk through the pages goes on.
        const auto grab = [&](const QString &name) {
            QCoreApplication::processEvents(); // the pending layouts
            QVERIFY(!fworld->form->grab().isNull());
            if (!dir.isEmpty())
                fworld->form->grab().save(dir + QStringLiteral("/till-%1-%2.png").arg(name, tag));
        };
        grab(QStringLiteral("basket"));
        // In the narrow window the keys have a tab of their own, which needs a picture of its own.
        // Afterwards the first tab is chosen again for the steps that follow.
        if (size.width() < 600) {
            till->tcMainInner->setCurrentWidget(till->tiActions);
            fworld->Release();
            grab(QStringLiteral("keys"));
            till->tcMainInner->setCurrentIndex(0);
        }
        // The list counts rows from 0: with the rows 100001, 100006, 100016 and 100004 this clicks
        // row 3.
        till->lvDataItemClick(Rows(till).size() - 1); // 100004 needs serial numbers
        QVERIFY(till->tcInner->isTabVisible(1));
        till->tcInner->setCurrentWidget(till->tiSerials);
        fworld->Release();
        grab(QStringLiteral("serials"));
        till->BBackFromSerialsClick();
        // The action does nothing with the value, since only the look of the page is wanted here.
        till->DoAmountAction(QStringLiteral("Menge ändern"), [](double) {});
        till->SuperkassePopupFr1->Init(1);
        fworld->Release();
        grab(QStringLiteral("value"));
        till->ShowMainPage();
        fworld->Type(till, {QStringLiteral("100008")});
        QVERIFY(fworld->Idle());
        QVERIFY(fworld->Current<TVersicherungPickerFr>());
        fworld->Release();
        grab(QStringLiteral("picker"));
        // Declining closes the picker, so that the next window size starts without one on top.
        fworld->Current<TVersicherungPickerFr>()->ROhneVersicherung->click();
        QVERIFY(fworld->Idle(till));
    }
}

// The test class stands in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
VELKORA_TEST_MAIN(tst_Superkasse)
#include "tst_Superkasse.moc"
