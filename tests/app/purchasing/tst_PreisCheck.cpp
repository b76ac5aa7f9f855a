/*
 * Drives the price check screen against a reference server started for each test and checks three
 * places: the screen's table and list items, the dialogs, and the calls the server logged. init
 * signs in and empties the log, a test opens the screen through Open and acts on it, and cleanup
 * tears down in reverse. Requests run asynchronously, so an action is followed by Idle before its
 * result is read, except where a test deliberately acts while an answer is pending. The log grows
 * until it is cleared, so tests that compare calls after some preparation clear it first.
 */
#include "PurchasingWorld.h"

#include "api/ArtikelMethodsDMClient.h"
#include "app/purchasing/PreisCheckEditValueFr.h"
#include "app/purchasing/PreisCheckFr.h"
#include "app/purchasing/PreisCheckMassenValueFr.h"
#include "app/purchasing/PreisCheckRules.h"
#include "app/purchasing/PurchasingStyle.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/PreisCheckSettingsDM.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// The price check against the reference server's sample (740_price_check.sql): 960001 listed
// with label 1, NOS and shelves 201/202; 960002 delisted; 960003 discontinued; 960004
// discontinued in 30 days; 960005 delisted and discontinued; 960006 without label, its first
// label list refused with 0; 960007/960008 the two hits of "Preischeck Doppel". anna signs in;
// "kassierer" is barred from the default price list 1.
class tst_PreisCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void scans_data();
    void scans();
    void multiPickAddsOnlyNewOrCounts_data();
    void multiPickAddsOnlyNewOrCounts();
    void coloursDotsAndHiddenMargins();
    void deviatingListNeedsItsRightAndSwitchesOff();
    void storedListRefusedForThisUserLoadsWithout();
    void loadsKeepTheirOwnCounts();
    void editorListsShelvesAndDirectPrint();
    void realtimeNoKeepsCoupling();
    void applyWritesBack_data();
    void applyWritesBack();
    void labelWriteBackLandsOnItsOwnRow();
    void wrongNumbersLeaveTheRow();
    void tickedLabelWithoutLayoutIsRefused();
    void discontinuationTicks();
    void ownPriceNeedsTheDefaultListRight();
    void serverRefusesPriceWithoutRight();
    void bulkValues();
    void bulkValuesApplyOncePerNewRow();
    void savingTheList();
    void countsAndStockCorrection();
    void backAsksWithRows();
    void screenshots();

private:
    // Without article numbers the screen starts empty; with them it loads these articles as its
    // first rows. Both ways return after the requests have settled.
    TPreisCheckFr *Open(const QList<int> &artnrs = {});
    // Hands the number to the screen as text together with the name of the field that was matched,
    // bypassing the search box.
    void Scan(TPreisCheckFr *s, int artnr) { s->ArtikelSearched(QString::number(artnr), "artnr"); }
    // Reads from the table behind the views, not from the displayed text.
    QVariant Field(TPreisCheckFr *s, int artnr, const char *name);
    int RowOf(TPreisCheckFr *s, int artnr);
    TPreisCheckEditValueFr *Editor(TPreisCheckFr *s, int artnr);
    // Counts calls since the last ClearLog, whether the server accepted or refused them.
    int Count(const QString &method) { return int(fserver->LogOf(method).size()); }
    QStringList Params(const QString &method) { return LoggedParams(*fserver, method); }
    // Each load as "articles/price list": "960001,960003/0".
    QStringList Loads();
    TPreisCheckSettingsDM &Settings() { return *PreisCheckSettingsDM; }
    // Signs in again as another user on the same server, with a fresh device.
    void SignInAs(const QString &user, const QString &password);

    // Declaration order matters: fworld is built on *fserver, and members are destroyed in
    // reverse, so the server outlives the world that talks to it. cleanup and SignInAs release in
    // the same direction.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<PurchasingWorld> fworld;
    std::unique_ptr<TPreisCheckSettingsDM> fsettings;
};

// Gives each test its own server, so prices, labels or shelves written by one test cannot show up
// in the next.
void tst_PreisCheck::init()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                               QStringLiteral("anna123"));
    // A failed check here makes Qt Test skip the test function, so the tests can rely on a
    // signed-in world.
    QVERIFY(fworld->ok);
    // The settings are reached through a global pointer. An own instance is made just when none
    // exists yet, and fsettings then stays its owner; otherwise fsettings remains null and the
    // existing one is used.
    if (!PreisCheckSettingsDM)
        fsettings = std::make_unique<TPreisCheckSettingsDM>();
    // Switches the margin figures on, which the test of the hidden margins needs as its starting
    // point.
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility), true);
    // Drops the calls of the sign-in, so that counts in the tests start at zero.
    fserver->ClearLog();
}

void tst_PreisCheck::SignInAs(const QString &user, const QString &password)
{
    // The settings go before the world, as in cleanup, and are made anew after the second sign-in.
    // Values set in Settings() before this call are therefore lost when fsettings owned them; set
    // them afterwards.
    fsettings.reset();
    fworld->Close();
    // Needed before the next line: assigning a new object to the pointer would construct the
    // second world while the first one still existed.
    fworld.reset();
    fworld = std::make_unique<PurchasingWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);
    if (!PreisCheckSettingsDM)
        fsettings = std::make_unique<TPreisCheckSettingsDM>();
    fserver->ClearLog();
}

void tst_PreisCheck::cleanup()
{
    // The pointer is tested because cleanup must also cope with a world that was never built.
    if (fworld)
        fworld->Close();
    fsettings.reset();
    fworld.reset();
    fserver.reset();
}

TPreisCheckFr *tst_PreisCheck::Open(const QList<int> &artnrs)
{
    // The lambda captures the list by value, so it does not depend on how long the caller's
    // argument lives.
    auto *s = fworld->Open<TPreisCheckFr>(kPreisCheckScreen.ClassName(),
                                          [artnrs](TPreisCheckFr &p) {
                                              if (artnrs.isEmpty())
                                                  p.Init();
                                              else
                                                  p.InitArtikel(artnrs);
                                          });
    // Lets the initial loads finish; without it a test would see the table before its rows have
    // arrived.
    fworld->Idle();
    return s;
}

// Rebuilds from the log which articles were asked for together and under which price list. One
// request for two articles gives one entry, "960001,960003/0", while two single requests give two.
QStringList tst_PreisCheck::Loads()
{
    QStringList loads;
    for (const QJsonValue &entry : fserver->LogOf("ArtikelInclDBPreisliste")) {
        const QJsonArray params = entry.toObject()["params"].toArray();
        const QJsonValue list = params.at(0);
        // The first parameter may be logged as JSON text or as an object already parsed; both
        // forms are brought to an object before the values are read.
        const QJsonObject array
                = list.isString() ? QJsonDocument::fromJson(list.toString().toUtf8()).object()
                                  : list.toObject();
        QStringList artnrs;
        for (const QJsonValue v : array["fields"].toObject()["Values"].toArray())
            artnrs << QString::number(v.toInt());
        loads << artnrs.join(',') + '/' + QString::number(params.at(1).toInt());
    }
    return loads;
}

// Searches in the table's current order and returns the position, or -1 if the article is absent.
// Tests use the result as item index in both list views, which holds as long as the views follow
// the order of the table.
int tst_PreisCheck::RowOf(TPreisCheckFr *s, int artnr)
{
    MemTable &t = s->vtArtikel;
    for (int pos = 0; pos < t.RecordCount(); ++pos)
        if (t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt() == artnr)
            return pos;
    return -1;
}

QVariant tst_PreisCheck::Field(TPreisCheckFr *s, int artnr, const char *name)
{
    const int pos = RowOf(s, artnr);
    // A missing row yields a text instead of an invalid value, so a failed comparison tells what
    // happened. Read as a number this text gives 0, so a check for 0 also needs a check that the
    // row exists.
    if (pos < 0)
        return QStringLiteral("no row");
    return s->vtArtikel.FieldByName(QLatin1String(name)).VariantAt(s->vtArtikel.RowAt(pos));
}

TPreisCheckEditValueFr *tst_PreisCheck::Editor(TPreisCheckFr *s, int artnr)
{
    // The last argument decides what the tap does: true leads on to the editor, while the tests
    // pass false to move to another row and stay in the list.
    s->ItemTapped(s->lvArtikel, RowOf(s, artnr), true);
    fworld->Idle();
    return fworld->Current<TPreisCheckEditValueFr>();
}

// A new row goes on top, so 960001 then 960003 gives the order 960003, 960001. Scanning 960001
// again without summing changes neither order nor count and needs no load, hence 2 loads for 3
// scans. With summing the rescan loads again, raises the count to 2 and brings the row to the top.
// The search box turns yellow for an article already listed and red for an unknown one.
void tst_PreisCheck::scans_data()
{
    QTest::addColumn<bool>("sum");
    QTest::addColumn<QList<int>>("scans");
    QTest::addColumn<QList<int>>("rows");   // artnrs in list order
    QTest::addColumn<QList<int>>("counts"); // their counts
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("loads");
    QTest::newRow("first scan") << false << QList<int>{960001} << QList<int>{960001}
                                << QList<int>{0} << "editgreen" << 1;
    QTest::newRow("second scan stays one row")
            << false << QList<int>{960001, 960003, 960001} << QList<int>{960003, 960001}
            << QList<int>{0, 0} << "edityellow" << 2;
    QTest::newRow("summing first scan") << true << QList<int>{960001} << QList<int>{960001}
                                        << QList<int>{1} << "editgreen" << 1;
    QTest::newRow("summing second scan on top")
            << true << QList<int>{960001, 960003, 960001} << QList<int>{960001, 960003}
            << QList<int>{2, 1} << "edityellow" << 3;
    QTest::newRow("unknown code") << false << QList<int>{42} << QList<int>{} << QList<int>{}
                                  << "editred" << 0;
}

void tst_PreisCheck::scans()
{
    QFETCH(bool, sum);
    QFETCH(QList<int>, scans);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, counts);
    QFETCH(QString, style);
    QFETCH(int, loads);
    // Set before Open, so the screen starts in the mode under test.
    Settings().SetShowSumMenge(sum);
    TPreisCheckFr *s = Open();
    QVERIFY(s);
    for (int artnr : scans) {
        Scan(s, artnr);
        // Waiting after each scan keeps the loads one after another; overlapping loads are tested
        // in loadsKeepTheirOwnCounts.
        QVERIFY(fworld->Idle());
    }
    QCOMPARE(s->SearchStyle(), style);
    QCOMPARE(Count("ArtikelInclDBPreisliste"), loads);
    QCOMPARE(s->vtArtikel.RecordCount(), rows.size());
    QCOMPARE(s->lvArtikel->ItemCount(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(s->lvArtikelKompakt->ItemData(i, "artnr").toInt(), rows[i]);
        QCOMPARE(Field(s, rows[i], "etikettanzahl").toInt(), counts[i]);
        // The scanned quantity is shown just in summing mode; otherwise the text must be empty,
        // not a quantity of 0.
        QCOMPARE(s->lvArtikelKompakt->ItemData(i, "Detail7").toString(),
                 sum ? QStringLiteral("Gescannte Menge: %1").arg(counts[i]) : QString());
    }
}

// One article of the two picked is already listed. Without summing it is left out of the request
// and keeps count 0; with summing both are requested and its count goes from 1 to 2.
void tst_PreisCheck::multiPickAddsOnlyNewOrCounts_data()
{
    QTest::addColumn<bool>("sum");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<int>("count");
    QTest::newRow("normal") << false << "960003/0" << 0;
    QTest::newRow("summing") << true << "960001,960003/0" << 2;
}

void tst_PreisCheck::multiPickAddsOnlyNewOrCounts()
{
    QFETCH(bool, sum);
    QFETCH(QString, asked);
    QFETCH(int, count);
    Settings().SetShowSumMenge(sum);
    TPreisCheckFr *s = Open();
    Scan(s, 960001);
    QVERIFY(fworld->Idle());
    // Removes the load of the preparing scan, so Loads() shows what the multiple pick asked for.
    fserver->ClearLog();
    s->MultiArtikelSelected({960001, 960003});
    QVERIFY(fworld->Idle());
    QCOMPARE(Loads(), QStringList{asked});
    QCOMPARE(s->vtArtikel.RecordCount(), 2);
    QCOMPARE(Field(s, 960001, "etikettanzahl").toInt(), count);
}

// 960005 is both delisted and discontinued and must come out red: delisting takes precedence over
// the blue of a discontinued article. For the same row the discontinuation date stays empty.
void tst_PreisCheck::coloursDotsAndHiddenMargins()
{
    TPreisCheckFr *s = Open({960001, 960002, 960003, 960005});
    QCOMPARE(s->vtArtikel.RecordCount(), 4);
    const struct
    {
        int artnr;
        QColor color;
        const char *dot;
    } cases[] = {{960001, QColor(0xFF000000u), "dot_green 64x64"},
                 {960002, QColor(0xFFFF0000u), "dot_red 64x64"},
                 {960003, QColor(0xFF0000FFu), "dot_blue 64x64"},
                 {960005, QColor(0xFFFF0000u), "dot_red 64x64"}};
    for (const auto &c : cases) {
        const int i = RowOf(s, c.artnr);
        QCOMPARE(s->lvArtikel->ItemData(i, "Detail2#color").value<QColor>(), c.color);
        QCOMPARE(s->lvArtikelKompakt->ItemData(i, "ImageRight#name").toString(),
                 QLatin1String(c.dot));
    }
    // The expected date is computed from today, 20 days back, because the sample sets its dates
    // relative to the current day; a fixed date would fail tomorrow.
    const QString date = QDate::currentDate().addDays(-20).toString("dd.MM.yyyy");
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960003), "Detail14").toString(),
             "Auslaufdatum: " + date);
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960005), "Detail14").toString(),
             QStringLiteral("Auslaufdatum: "));
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960001), "Detail17").toString(), "NOS");
    QVERIFY(s->lvArtikel->ItemData(RowOf(s, 960001), "Detail9").toString().contains("€"));
    // Hiding must rewrite items already in the list: the purchase price keeps its caption but
    // loses its value, and the margin part disappears from Detail7.
    s->ToggleSecrets(false);
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960001), "Detail9").toString(),
             QStringLiteral("Netto-EK (BE): "));
    QVERIFY(!s->lvArtikel->ItemData(RowOf(s, 960001), "Detail7").toString().contains("DB-Akt"));
    // The shelves came once per new row; the info panel shows the first row's figures.
    QCOMPARE(Count("ArtikelRegale"), 4);
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960001), "Detail3").toString(),
             QStringLiteral("Regal: 201, 202"));
    QCOMPARE(s->finfoValues[5]->text(), QString()); // BVBR is not loaded
}

// Walks through the three outcomes of choosing a list: refused without the right, which leaves the
// setting at 0; accepted, which sets it to 2; and chosen a second time, which switches it off
// again. 0 stands for no deviating list.
void tst_PreisCheck::deviatingListNeedsItsRightAndSwitchesOff()
{
    TPreisCheckFr *s = Open();
    s->PreislisteSelected(3); // anna holds no right on list 3
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kKeineBerechtigung));
    fworld->AnswerMessage();
    QCOMPARE(Settings().StandardPreisliste(), 0);
    s->PreislisteSelected(2);
    QVERIFY(fworld->Idle());
    QCOMPARE(Settings().StandardPreisliste(), 2);
    QCOMPARE(s->FlbiDefaultPreisliste->text(), QStringLiteral("Abw. Preisliste    Online-Shop"));
    Scan(s, 960001);
    QVERIFY(fworld->Idle());
    // The accepted list must also reach the server as second parameter of the next load, not
    // merely the caption.
    QCOMPARE(Loads().last(), QStringLiteral("960001/2"));
    s->PreislisteSelected(2);
    QVERIFY(fworld->Idle());
    QCOMPARE(Settings().StandardPreisliste(), 0);
    QCOMPARE(s->FlbiDefaultPreisliste->text(), QStringLiteral("Abw. Preisliste"));
}

void tst_PreisCheck::storedListRefusedForThisUserLoadsWithout()
{
    SignInAs("kassierer", "kasse123");
    // Set after SignInAs, since that call replaces the settings object the test owns.
    Settings().SetStandardPreisliste(1);
    TPreisCheckFr *s = Open();
    Scan(s, 960001);
    QVERIFY(fworld->Idle());
    QCOMPARE(Loads().last(), QStringLiteral("960001/0"));
    QCOMPARE(Settings().StandardPreisliste(), 1); // the device keeps it for those who may
}

void tst_PreisCheck::loadsKeepTheirOwnCounts()
{
    // Summing is needed here because without it a rescan of a listed article sends no load at all.
    Settings().SetShowSumMenge(true);
    TPreisCheckFr *s = Open();
    for (int artnr : {960001, 960001, 960001, 960003}) {
        Scan(s, artnr);
        QVERIFY(fworld->Idle());
    }
    QCOMPARE(Field(s, 960001, "etikettanzahl").toInt(), 3);
    // The load of 960001 (count 4) answers after that of 960003 (count 2).
    fserver->AddFault({{"method", "ArtikelInclDBPreisliste"},
                       {"match", "960001"},
                       {"delayMs", 800},
                       {"times", 1}});
    // No Idle between these two scans: waiting would finish the first load and the answers could
    // no longer overtake each other.
    Scan(s, 960001);
    Scan(s, 960003);
    QVERIFY(fworld->Idle());
    QCOMPARE(Field(s, 960001, "etikettanzahl").toInt(), 4);
    QCOMPARE(Field(s, 960003, "etikettanzahl").toInt(), 2);
    QCOMPARE(s->vtArtikel.RecordCount(), 2);
}

// Follows one editor from its initial state through refused lists, a new shelf and a direct print.
// The order counts: the shelf texts checked later build on the shelf added before, and the direct
// print leaves the editor.
void tst_PreisCheck::editorListsShelvesAndDirectPrint()
{
    TPreisCheckFr *s = Open({960001});
    TPreisCheckEditValueFr *e = Editor(s, 960001);
    QVERIFY(e);
    QVERIFY(fworld->Idle());
    QCOMPARE(e->cmbPreisListen->count(), 5);
    QCOMPARE(e->lbRegale->count(), 2);
    QVERIFY(e->chkEtikett->isChecked() && e->chkNOS->isChecked() && !e->chkAuslauf->isChecked());
    // List 3 is not changeable and list 5, though marked changeable, has access type 2: both
    // refused, back to the list chosen before.
    for (const int index : {2, 4}) {
        // The index counts from 0, so 2 and 4 are lists 3 and 5. After the refusal the box must
        // return to index 0, or an apply would write to a list the user may not change.
        e->cmbPreisListen->setCurrentIndex(index);
        e->PreislisteChanged();
        QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kKeineBerechtigung));
        fworld->AnswerMessage();
        QCOMPARE(e->cmbPreisListen->currentIndex(), 0);
    }
    QVERIFY(e->lblBrutto->text().startsWith("Standard"));
    // Shelves: an integer is added as main shelf; other texts are ignored.
    e->editRegal->setText("12a");
    QTest::keyClick(e->editRegal, Qt::Key_Return);
    QVERIFY(fworld->Idle());
    QCOMPARE(Count("AddArtikelRegal"), 0);
    fworld->Enter(e->editRegal, "12");
    // The server call carries the new shelf as main shelf, and both the editor's list and the text
    // in the article list must then show 12 ahead of 201 and 202.
    QCOMPARE(Params("AddArtikelRegal"), QStringList{"[960001,12,1,1,true]"});
    QCOMPARE(e->lbRegale->item(0)->text(), "12");
    QCOMPARE(s->RegalText(960001), QStringLiteral("Regal: 12, 201, 202"));
    // The layouts are loaded once, however often the assignment is ticked.
    e->chkEtikett->setChecked(false);
    e->chkEtikett->setChecked(true);
    QVERIFY(fworld->Idle());
    // 960001 already has a label, so its layouts are needed on opening; unticking and ticking
    // again must reuse them.
    QCOMPARE(Count("Etiketten"), 1);
    // A direct print with an empty quantity prints one label of the chosen layout.
    e->cmbPrintEtikett->setCurrentIndex(1);
    e->cmbPrintEtikettClosePopup();
    QVERIFY(fworld->Idle());
    // The parameters are article, quantity and layout. The empty quantity becomes 1, and the
    // chosen layout 2 is passed on; printing through the apply button sends 0 there instead.
    QCOMPARE(Params("PrintArtikelEtikett"), QStringList{"[960001,1,2]"});
    QVERIFY(fworld->Current<TPreisCheckFr>());
}

// Changing the price of a list with followers first asks about the coupling. Answering no must
// leave the coupling alone, so no ResetKopplung, but still write the price to the list and the
// row.
void tst_PreisCheck::realtimeNoKeepsCoupling()
{
    Settings().SetStandardPreisliste(1); // list 1 has followers in real time
    TPreisCheckFr *s = Open({960001});
    TPreisCheckEditValueFr *e = Editor(s, 960001);
    QVERIFY(fworld->Idle());
    e->editBrutto->setText("55");
    e->BApplyClick();
    // The apply stops at this question; the price is sent after the answer.
    QVERIFY(e->MultiView1->IsOpen());
    e->Button1Click(1); // "NEIN"
    QVERIFY(fworld->Idle());
    QCOMPARE(Count("ResetKopplung"), 0);
    QCOMPARE(Params("UpdatePreis"), QStringList{"[960001,1,55]"});
    QCOMPARE(Field(s, 960001, "brutto").toDouble(), 55.0);
}

// A price for the article itself goes out as UpdateArtikelValue and changes the row, while a price
// for list 2 goes out as UpdatePreis and leaves the row at 59.9, since the row does not show that
// list. Quantities below 1 print one label. The expected call is written as method name, a blank,
// then the logged parameters.
void tst_PreisCheck::applyWritesBack_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("list"); // index in the editor's lists
    QTest::addColumn<QString>("menge");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("priceCall");
    QTest::addColumn<double>("brutto"); // the row's price after
    QTest::addColumn<QString>("printed");
    QTest::newRow("empty price: label 0 only") << "" << 0 << "" << false << "" << 59.9 << "";
    QTest::newRow("other list: row unchanged")
            << "44" << 1 << "" << false << "UpdatePreis [960006,2,44]" << 59.9 << "";
    QTest::newRow("own price") << "61.5" << 0 << "" << false
                               << "UpdateArtikelValue [960006,\"brutto\",61.5]" << 61.5 << "";
    QTest::newRow("print 3") << "" << 0 << "3" << true << "" << 59.9 << "[960006,3,0]";
    QTest::newRow("print 0 gives 1") << "" << 0 << "0" << true << "" << 59.9 << "[960006,1,0]";
    QTest::newRow("print -2 gives 1") << "" << 0 << "-2" << true << "" << 59.9 << "[960006,1,0]";
}

void tst_PreisCheck::applyWritesBack()
{
    QFETCH(QString, price);
    QFETCH(int, list);
    QFETCH(QString, menge);
    QFETCH(bool, print);
    QFETCH(QString, priceCall);
    QFETCH(double, brutto);
    QFETCH(QString, printed);
    TPreisCheckFr *s = Open({960006});
    TPreisCheckEditValueFr *e = Editor(s, 960006);
    QVERIFY(fworld->Idle());
    QVERIFY(!e->chkEtikett->isChecked());
    e->cmbPreisListen->setCurrentIndex(list);
    e->PreislisteChanged();
    e->editBrutto->setText(price);
    e->editMenge->setText(menge);
    e->chkPrintEtikett->setChecked(print);
    // Opening the editor has sent its own requests; from here on the log holds what the apply
    // sends.
    fserver->ClearLog();
    e->BApplyClick();
    QVERIFY(fworld->Idle());
    QVERIFY(fworld->Current<TPreisCheckFr>());
    // The unticked label is written back as 0 in every case, even when no price was entered.
    QCOMPARE(Params("UpdateArtikelEtikett"), QStringList{"[960006,0]"});
    if (!priceCall.isEmpty()) {
        const QString method = priceCall.section(' ', 0, 0);
        QCOMPARE(Params(method), QStringList{priceCall.section(' ', 1)});
    }
    // Adding up both price methods catches a price sent through the wrong one, and also one sent
    // although the field was empty.
    QCOMPARE(Count("UpdatePreis") + Count("UpdateArtikelValue"), priceCall.isEmpty() ? 0 : 1);
    QCOMPARE(Field(s, 960006, "brutto").toDouble(), brutto);
    // Joining makes an empty log equal to the empty expected text, and a second print would show
    // up behind the bar.
    QCOMPARE(Params("PrintArtikelEtikett").join('|'), printed);
}

// The answer to the label write-back arrives after the current article has changed. It must be
// applied by the article number it was sent for: layout 3 on 960006, while 960001 keeps its 1. The
// print that goes with the apply must name 960006 too.
void tst_PreisCheck::labelWriteBackLandsOnItsOwnRow()
{
    TPreisCheckFr *s = Open({960001, 960006});
    TPreisCheckEditValueFr *e = Editor(s, 960006);
    QVERIFY(fworld->Idle());
    e->chkEtikett->setChecked(true);
    QVERIFY(fworld->Idle());
    // Selects the layout by its stored number, so the test does not depend on the order in the
    // box.
    e->cmbEtikett->setCurrentIndex(e->cmbEtikett->findData(3));
    e->chkPrintEtikett->setChecked(true);
    e->editMenge->setText("2");
    fserver->AddFault({{"method", "UpdateArtikelEtikett"}, {"delayMs", 600}, {"times", 1}});
    e->BApplyClick();
    // Meanwhile the user moves on to the other article.
    QTest::qWait(100);
    s->ItemTapped(s->lvArtikelKompakt, RowOf(s, 960001), false);
    QVERIFY(fworld->Idle());
    QCOMPARE(Field(s, 960006, "drucknr").toInt(), 3);
    QCOMPARE(Field(s, 960001, "drucknr").toInt(), 1);
    QCOMPARE(Params("PrintArtikelEtikett"), QStringList{"[960006,2,0]"});
}

// Checks that an apply is all or nothing. In each round one of the two numbers is wrong and the
// other right, and NOS is unticked as well; an apply that wrote field by field would lose NOS or
// send a request before it met the bad text.
void tst_PreisCheck::wrongNumbersLeaveTheRow()
{
    TPreisCheckFr *s = Open({960001});
    TPreisCheckEditValueFr *e = Editor(s, 960001);
    QVERIFY(fworld->Idle());
    for (const char *field : {"brutto", "menge"}) {
        e->editBrutto->setText(field == QLatin1String("brutto") ? "12x" : "12");
        e->editMenge->setText(field == QLatin1String("menge") ? "drei" : "3");
        e->chkNOS->setChecked(false);
        fserver->ClearLog();
        e->BApplyClick();
        QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kWertFalsch));
        fworld->AnswerMessage();
        QVERIFY(fworld->Idle());
        QCOMPARE(ScreenRequests(*fserver).size(), 0);
        QVERIFY(Field(s, 960001, "nos").toBool());
        QCOMPARE(Field(s, 960001, "brutto").toDouble(), 49.9);
        // The list refuses such texts as well, should they reach it.
        s->MultipleValueChanged(960001, "12x", "", false, false, false, {}, {}, {});
        QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kWertFalsch));
        fworld->AnswerMessage();
        QVERIFY(Field(s, 960001, "nos").toBool());
    }
}

void tst_PreisCheck::tickedLabelWithoutLayoutIsRefused()
{
    TPreisCheckFr *s = Open({960006});
    // Must be set before the layouts are requested; a fault added later would miss the answer it
    // has to delay.
    fserver->AddFault({{"method", "Etiketten"}, {"delayMs", 1500}, {"times", 1}});
    TPreisCheckEditValueFr *e = Editor(s, 960006);
    e->chkEtikett->setChecked(true); // the layouts are still on their way
    // Removes the requests so far, so the final count covers the refused apply alone.
    fserver->ClearLog();
    e->BApplyClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte Etikett auswählen."));
    fworld->AnswerMessage();
    // Waits for the delayed layouts too, so a write-back sent late, once they have arrived, would
    // still be counted below.
    QVERIFY(fworld->Idle());
    QCOMPARE(Count("UpdateArtikelEtikett"), 0);
}

void tst_PreisCheck::discontinuationTicks()
{
    TPreisCheckFr *s = Open({960001, 960003, 960004});
    // The table keeps the date as a day number, so today is converted the same way before
    // comparing.
    const double today = PreisCheckRules::DayNumber(QDate::currentDate());
    // Ticked on a listed row: discontinued from today, blue, with a blue dot.
    s->MultipleValueChanged(960001, "", "", true, true, false, {}, {}, {});
    QVERIFY(fworld->Idle());
    QCOMPARE(Field(s, 960001, "auslauf_dat").toDouble(), today);
    QCOMPARE(s->lvArtikelKompakt->ItemData(RowOf(s, 960001), "ImageRight#name").toString(),
             "dot_blue 64x64");
    QCOMPARE(s->lvArtikel->ItemData(RowOf(s, 960001), "Detail1#color").value<QColor>(),
             QColor(0xFF0000FFu));
    // Ticked on a row whose date is still to come: from today, not removed.
    s->MultipleValueChanged(960004, "", "", true, false, false, {}, {}, {});
    QVERIFY(fworld->Idle());
    QCOMPARE(Field(s, 960004, "auslauf_dat").toDouble(), today);
    // Unticked on a discontinued row: the date goes.
    s->MultipleValueChanged(960003, "", "", false, false, false, {}, {}, {});
    QVERIFY(fworld->Idle());
    QVERIFY(Field(s, 960003, "auslauf_dat").isNull());
    // Besides the rows, the server must have been told: one call per change, in the order made,
    // with true for set and false for cleared.
    QCOMPARE(Params("UpdateAuslaufdatum"),
             (QStringList{"[960001,true]", "[960004,true]", "[960003,false]"}));
    // A gross price of 0 has no margin.
    s->OnlyBruttoChanged(960001, 0);
    // The new margin has to be null rather than a number, since a margin relative to a price of 0
    // is undefined.
    QVERIFY(Field(s, 960001, "dbneu").isNull());
}

// Without a deviating list the price belongs to the article itself, and changing it takes the
// right on the default list. The screen refuses on both routes, through the apply and through
// BruttoChanged, without asking the server, and the row keeps 49.9.
void tst_PreisCheck::ownPriceNeedsTheDefaultListRight()
{
    SignInAs("kassierer", "kasse123");
    TPreisCheckFr *s = Open({960001});
    fserver->ClearLog();
    s->MultipleValueChanged(960001, "39", "", false, true, false, {}, {}, {});
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kKeineBerechtigung));
    fworld->AnswerMessage();
    QVERIFY(fworld->Idle());
    // The label write-back of the apply still went out.
    QCOMPARE(Params("UpdateArtikelEtikett"), QStringList{"[960001,0]"});
    s->BruttoChanged(960001, 35.0);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kKeineBerechtigung));
    fworld->AnswerMessage();
    QCOMPARE(Count("UpdateArtikelValue"), 0);
    QCOMPARE(Field(s, 960001, "brutto").toDouble(), 49.9);
}

// Calls the server directly, past the screen and its own checks, to prove that the right is
// enforced there as well. The same method then succeeds for an account with the right, so the
// refusals come from the right and not from the call.
void tst_PreisCheck::serverRefusesPriceWithoutRight()
{
    auto kassierer = LoggedOnAs(*fserver, "kassierer", "kasse123");
    QVERIFY(kassierer);
    // Returns the message of the exception, or an empty text if the call went through; the
    // contains checks then fail as they should.
    const auto refused = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    TArtikelMethodsDMClient *api = kassierer->GetArtikelMethodsDMClient();
    QVERIFY(refused([&] {
                api->UpdateArtikelValue(960001, "brutto", 1);
            }).contains("Keine Berechtigung für Preisänderung"));
    // A refusal ends the session of that module; the list price is asked on a fresh one.
    auto again = LoggedOnAs(*fserver, "kassierer", "kasse123");
    const QString list
            = refused([&] { again->GetArtikelMethodsDMClient()->UpdatePreis(960001, 1, 1); });
    QVERIFY2(list.contains("Keine Berechtigung für Preisänderung"), qPrintable(list));
    // Reads the database rather than an answer, to show that the refused calls changed nothing.
    QCOMPARE(ServerValue(*fserver, "SELECT brutto FROM artikel WHERE artnr = 960001").toDouble(),
             49.9);
    auto anna = LoggedOnAs(*fserver, "anna", "anna123");
    anna->GetArtikelMethodsDMClient()->UpdateArtikelValue(960001, "brutto", 47.5);
    QCOMPARE(ServerValue(*fserver, "SELECT brutto FROM artikel WHERE artnr = 960001").toDouble(),
             47.5);
}

// The bulk screen distinguishes three states: a null value leaves new rows as they are, while true
// and false are both values to be set. GetNOS is therefore null while its box is unticked and
// false, not null, once "no" is chosen.
void tst_PreisCheck::bulkValues()
{
    TPreisCheckFr *s = Open();
    s->MassenClick();
    QVERIFY(fworld->Idle());
    auto *m = fworld->Current<TPreisCheckMassenValueFr>();
    QVERIFY(m);
    QVERIFY(!m->chkEtikett->isChecked() && !m->chkRegal->isChecked() && !m->chkNOS->isChecked());
    QVERIFY(m->chkNOSTrue->isChecked() && !m->rctNOSValue->isEnabled());
    // A ticked shelf without a number must be refused and keep the bulk screen open.
    m->chkRegal->setChecked(true);
    m->BApplyClick();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Regalnummer ist falsch, bitte erneut eingeben."));
    fworld->AnswerMessage();
    QVERIFY(fworld->Current<TPreisCheckMassenValueFr>());
    m->editRegal->setText("7");
    // Unticking drops the number typed before, so it cannot be applied later unnoticed.
    m->chkRegal->setChecked(false);
    QVERIFY(m->editRegal->text().isEmpty() && m->GetRegalNr().isNull());
    QVERIFY(m->GetNOS().isNull());
    m->chkNOS->setChecked(true);
    m->chkNOSFalse->setChecked(true);
    QCOMPARE(m->GetNOS(), QVariant(false));
    m->chkEtikett->setChecked(true);
    m->cmbEtikett->setCurrentIndex(m->cmbEtikett->findData(2));
    m->BApplyClick();
    QVERIFY(fworld->Idle());
    QVERIFY(fworld->Current<TPreisCheckFr>());
    QCOMPARE(s->FMassenNOS, QVariant(false));
    QCOMPARE(s->FMassenEtikett.toInt(), 2);
    // Reopened, the bulk layout is chosen again once the layouts are there.
    s->MassenClick();
    QVERIFY(fworld->Idle());
    // Fetched again because the bulk screen was left and reopened; the earlier pointer must not be
    // relied on.
    m = fworld->Current<TPreisCheckMassenValueFr>();
    QCOMPARE(m->cmbEtikett->currentData().toInt(), 2);
    QVERIFY(m->chkNOS->isChecked() && m->chkNOSFalse->isChecked());
    m->BApplyClick();
    QVERIFY(fworld->Idle());
    // Returning to normal mode clears the bulk values, so later scans no longer change articles.
    s->NormalClick();
    QVERIFY(!s->IsMassenValueSet());
}

// Sets the bulk fields directly, without the bulk screen, to test what a new row does with them.
// Each of the three values is sent once per new article, in scan order.
void tst_PreisCheck::bulkValuesApplyOncePerNewRow()
{
    TPreisCheckFr *s = Open();
    s->FMassenNOS = true;
    s->FMassenRegalNr = 77;
    s->FMassenEtikett = 2;
    // The name goes along with the number because the row shows the layout by name.
    s->FMassenEtikettName = QStringLiteral("Preisschild groß");
    Scan(s, 960003);
    QVERIFY(fworld->Idle());
    Scan(s, 960006);
    QVERIFY(fworld->Idle());
    s->ToggleSecrets(false); // rebuilding items sends nothing
    QVERIFY(fworld->Idle());
    QCOMPARE(Params("UpdateNOS"), (QStringList{"[960003,1,true]", "[960006,1,true]"}));
    QCOMPARE(Params("AddArtikelRegal"),
             (QStringList{"[960003,77,1,1,true]", "[960006,77,1,1,true]"}));
    QCOMPARE(Params("UpdateArtikelEtikett"), (QStringList{"[960003,2]", "[960006,2]"}));
    // With a bulk shelf the new rows do not ask for their shelves; the text shows the shelf just
    // set.
    QCOMPARE(Count("ArtikelRegale"), 0);
    QCOMPARE(s->lvArtikelKompakt->ItemData(RowOf(s, 960003), "Detail3").toString(),
             QStringLiteral("Regal: 77"));
    QVERIFY(Field(s, 960006, "nos").toBool());
    QCOMPARE(Field(s, 960006, "etikett").toString(), QStringLiteral("Preisschild groß"));
}

// Goes through three ways a save can end: nothing counted, refused by the server, and stored. A
// list is given up when it was stored or held nothing to store; after a refusal the rows stay, so
// the user can try again.
void tst_PreisCheck::savingTheList()
{
    TPreisCheckFr *s = Open({960001, 960006});
    // Nothing counted: nothing sent, the list ends.
    s->SaveClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(Count("CreateEtikettliste"), 0);
    QCOMPARE(s->vtArtikel.RecordCount(), 0);
    QCOMPARE(s->FScanlistNr, -1);

    s->LoadArtikelData({960001, 960006});
    QVERIFY(fworld->Idle());
    // ChangeItemMenge works on the current article, so this has to be set before each series of
    // changes.
    s->FCurrentArtNr = 960001;
    s->ChangeItemMenge(-1);
    s->ChangeItemMenge(-1);
    s->FCurrentArtNr = 960006;
    s->ChangeItemMenge(1);
    // The first list with 960006 is refused: the list stays; a double tap sends once.
    fserver->AddFault({{"method", "CreateEtikettliste"}, {"delayMs", 500}, {"times", 1}});
    s->SaveClick();
    s->SaveClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(Count("CreateEtikettliste"), 1);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Fehler beim Speichern!"));
    fworld->AnswerMessage();
    QCOMPARE(s->vtArtikel.RecordCount(), 2);
    s->SaveClick();
    QVERIFY(fworld->Idle());
    // The log was not cleared in between, so 2 means the refused request plus this one.
    QCOMPARE(Count("CreateEtikettliste"), 2);
    QCOMPARE(s->vtArtikel.RecordCount(), 0);
    QVERIFY(s->FScanlistNr > 0);
    const QVariant menge = ServerValue(
            *fserver, "SELECT menge || '/' || anzahl FROM etikettliste_artikel WHERE artnr = "
                      "960001");
    // The quantity keeps its sign, while the number of labels is its absolute value: two steps of
    // -1 give -2 and 2.
    QCOMPARE(menge.toString(), QStringLiteral("-2.0/2.0"));
}

void tst_PreisCheck::countsAndStockCorrection()
{
    TPreisCheckFr *s = Open({960001});
    // The second argument is a difference, not the new stock: -1 leads to 7/9 in the item and to
    // the same 7 in the info panel. Rewriting the text must not lose the NOS line at its end.
    s->BestandKorrekturSaved(960001, -1);
    QCOMPARE(s->lvArtikel->ItemData(0, "Detail11").toString(),
             QStringLiteral("Verf./Bestand: 7/9"));
    QCOMPARE(s->finfoValues[0]->text(), QStringLiteral("7"));
    QVERIFY(s->lvArtikelKompakt->ItemData(0, "TextRight").toString().endsWith("\r\nNOS"));
    // Deleting in one view deletes the row and the item in the other.
    s->DeleteItem(0);
    QCOMPARE(s->vtArtikel.RecordCount(), 0);
    QCOMPARE(s->lvArtikel->ItemCount(), 0);
    QCOMPARE(s->lvArtikelKompakt->ItemCount(), 0);
}

void tst_PreisCheck::backAsksWithRows()
{
    TPreisCheckFr *s = Open();
    // Both flags start as true, so the checks prove that the screen sets them itself. Without rows
    // it leaves the back step to the caller; with rows it takes the step over and stays open until
    // the question is answered.
    bool handled = true, closeMe = true;
    s->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    Scan(s, 960001);
    QVERIFY(fworld->Idle());
    s->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !closeMe);
    QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kAbbrechen));
    fworld->form->GetDialog()->btnNoConfirm->click();
    fworld->Tick();
    QVERIFY(fworld->Current<TPreisCheckFr>());
    // Navigation without a row asks for one.
    s->DeleteItem(0);
    s->PrintOne();
    QCOMPARE(fworld->DialogText(), QString::fromUtf8(TPreisCheckFr::kNichtAusgewaehlt));
    fworld->AnswerMessage();
}

void tst_PreisCheck::screenshots()
{
    // Runs on request: without the environment variable the test is skipped and writes no files.
    const QString dir = qEnvironmentVariable("VELKORA_SHOTS");
    if (dir.isEmpty())
        QSKIP("VELKORA_SHOTS names the folder for the pictures");
    Settings().SetShowSumMenge(true);
    TPreisCheckFr *s = Open({960001, 960002, 960003, 960005, 960006});
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        fworld->form->resize(size);
        // Gives the window time to lay itself out in the new size before it is grabbed.
        QTest::qWait(50);
        s->ShowPage(0);
        fworld->form->grab().save(dir + "/preischeck-detail-" + tag + ".png");
        s->ShowPage(1);
        s->ItemTapped(s->lvArtikelKompakt, 1, false);
        fworld->form->grab().save(dir + "/preischeck-kompakt-" + tag + ".png");
        s->MultiView1->Open();
        fworld->form->grab().save(dir + "/preischeck-menu-" + tag + ".png");
        s->MultiView1->Close();
        TPreisCheckEditValueFr *e = Editor(s, 960001);
        QVERIFY(fworld->Idle());
        fworld->form->grab().save(dir + "/preischeck-editor-" + tag + ".png");
        e->RegalTapped(0);
        fworld->form->grab().save(dir + "/preischeck-regal-" + tag + ".png");
        // The shelf menu and the editor are closed again, so the bulk screen opens from the list
        // as it does for a user.
        e->FRegaleMenu->Close();
        e->BCancel->click();
        fworld->Tick();
        fworld->Idle();
        s->MassenClick();
        QVERIFY(fworld->Idle());
        fworld->form->grab().save(dir + "/preischeck-massen-" + tag + ".png");
        // With nothing ticked this sets no bulk values and returns to the list, where the next
        // size starts.
        fworld->Current<TPreisCheckMassenValueFr>()->BApplyClick();
        fworld->Idle();
    }
}

// The class uses Q_OBJECT inside a source file, so the moc output has to be included here, after
// the class is declared.
VELKORA_TEST_MAIN(tst_PreisCheck)
#include "tst_PreisCheck.moc"
