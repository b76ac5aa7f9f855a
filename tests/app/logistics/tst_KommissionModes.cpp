/*
 * Drives the picking screen through its start modes as a user would, with clicks and scans, and
 * checks three things: what the screen shows, which calls reached the server's log, and what
 * stands in the server's SQLite file. A typical test logs in with Start, opens the screen with
 * OpenScreen and enters a mode through StartMode, which passes the group picker; the pick-list and
 * single-document modes are clicked directly. Requests are answered asynchronously, so Settle has
 * to run between an action and the checks that depend on its answer. Write changes the sample
 * behind the server's back, before or after the login, and Value reads it back.
 */
#include "LogisticsWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/GruppenSelFr.h"
#include "app/logistics/KommissWareFr.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "app/logistics/MultiMepoBoxDetailFr.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>

// The ways to start picking on the logged-in shell against the reference server's sample
// warehouse, on device SCAN-02 (workplace 16): carriers 1 "Paket", 2 "Spedition", 3 "Eigene
// Tour"; staff 17 Anna Berger and 23 Jürgen Lager on appointments of single-position orders; the
// pick lists 1 "Tour Nord" (orders 5101 and 5102) and 2 "Tour Süd" (none open); branch
// transfers 7001 (to branch 2) and 7002 (to branch 3) of 200005, revenue branch 1; pickups 8001
// (released, on stock), 8002 (not released) and 8003 (five of 200008, three on stock). Each test
// works on a server of its own.
class tst_KommissionModes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void groupPicker_data();
    void groupPicker();
    void backFromThePickingPickerDeletesTheRun();
    void carrierChoiceAndQuickStart();
    void staffChoice();
    void returnsSkipCarriersAndStaff();
    void doubleTapAppendsOnce();
    void flowHeight_data();
    void flowHeight();
    void pickListStarts();
    void pickListShortageAndSkip();
    void boxInput_data();
    void boxInput();
    void boxStart_data();
    void boxStart();
    void failedBoxStartDeletesTheRun();
    void boxStatesAndContent();
    void boxRunToHandover();
    void branchTransfer();
    void branchTransferAllConfirmRight_data();
    void branchTransferAllConfirmRight();
    void revenueBranchChoice();
    void singleDocumentInput_data();
    void singleDocumentInput();
    void singleDocumentShortStock();
    void singleDocumentHandoverOpensGoodsIssue();
    void goodsList();
    void goodsListShowsEveryWaitingLine();
    void modeRightsCheckedOnServer_data();
    void modeRightsCheckedOnServer();
    void screenshots();

private:
    void Start(const QString &user = QStringLiteral("anna"),
               const QString &password = QStringLiteral("anna123"));
    void Settle();
    QVariant Value(const QString &sql);
    void Write(const QString &sql);
    TKommissionFr *OpenScreen();
    // Starts a mode from the menu and picks "Alles" in the group picker.
    void StartMode(TKommissionFr::TModeItem &item);
    QStringList Params(const QString &method);
    void TapTile(QWidget *container, int tag);
    void Scan(QLineEdit *edit, const QString &text);
    QString Ean(int artnr);
    // Starts the boxed orders on two boxes by the quick start, skips the first article and
    // confirms every other, up to the handover hints; skipped takes the box of that article.
    void PickBoxRunToHandover(QString &skipped);

    // Declared before fworld because fworld is built on a reference to it: members are destroyed
    // in reverse order, so the world goes first even if cleanup() did not run.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<LogisticsWorld> fworld;
    // Borrowed from the frame host and not deleted here. It stays null until OpenScreen has run
    // and is cleared before the world goes.
    TKommissionFr *fscreen = nullptr;
};

// Qt Test calls init() and cleanup() around every data row as well as every test function, so two
// rows of one test do not see each other's runs, boxes or log.
void tst_KommissionModes::init()
{
    fserver = std::make_unique<TRefServer>();
}

// The order matters: first drop the borrowed screen pointer, then the world that talks to the
// server, and the server last.
void tst_KommissionModes::cleanup()
{
    fscreen = nullptr;
    fworld.reset();
    fserver.reset();
}

// Needs the server from init() and must come before OpenScreen, Settle and StartMode, which all
// use the world or the frames it brings up. A QVERIFY that fails here returns from this helper,
// not from the test that called it.
void tst_KommissionModes::Start(const QString &user, const QString &password)
{
    fworld = std::make_unique<LogisticsWorld>(*fserver, user, password, QStringLiteral("SCAN-02"));
    QVERIFY(fworld->ok);
    // Emptied after the login, so that checks such as "logged exactly once" count the test's own
    // calls and not those of logging in.
    fserver->ClearLog();
}

// Alternates event processing and world ticks for twelve rounds, so an answer whose handler sends
// another request is followed up in a later round. Idle() has to hold after each round. Some flows
// chain so many calls that the tests run it twice in a row.
void tst_KommissionModes::Settle()
{
    for (int i = 0; i < 12; ++i) {
        QCoreApplication::processEvents();
        fworld->Tick();
        QVERIFY(fworld->Idle());
    }
}

// Reads the first column of the first row over a read-only connection of its own, past the server.
// A failed query and an empty result both give an invalid QVariant, which turns into 0 or an empty
// string, so a mistyped statement shows up as a wrong value and not as an error.
QVariant tst_KommissionModes::Value(const QString &sql)
{
    const QString name = QStringLiteral("tst_KommissionModes-read");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            value = q.value(0);
    }
    // The connection may be removed once no QSqlDatabase or QSqlQuery object refers to it, hence
    // the inner block above. Removing it also frees the name for the next call.
    QSqlDatabase::removeDatabase(name);
    return value;
}

// Changes the sample directly in the server's file. It needs the server from init() but no login,
// so tests can call it before Start to shape what the client sees from its first request on.
// Unlike Value, it fails the test when the file does not open or the statement is wrong.
void tst_KommissionModes::Write(const QString &sql)
{
    const QString name = QStringLiteral("tst_KommissionModes-write");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fserver->DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }
    QSqlDatabase::removeDatabase(name);
}

// Looks the barcode up in the sample, so tests name articles by number. An unknown number gives an
// empty string, and scanning that is a case of its own that loads nothing.
QString tst_KommissionModes::Ean(int artnr)
{
    return Value(QStringLiteral("SELECT ean FROM artikel WHERE artnr = %1").arg(artnr)).toString();
}

// Returns null if the host hands back another frame type. Init runs in the callback given to Open,
// and Settle then lets the screen's first requests finish.
TKommissionFr *tst_KommissionModes::OpenScreen()
{
    fscreen = qobject_cast<TKommissionFr *>(TServicesFr::Host().Open<IInitScreen>(
            kKommissionScreen, [](IInitScreen &s) { s.Init(); }));
    Settle();
    return fscreen;
}

// Fits the modes whose menu button opens the group picker. Pick lists and the single pickup
// document go straight to a tab of their own, so tests click those buttons directly.
void tst_KommissionModes::StartMode(TKommissionFr::TModeItem &item)
{
    item.button->click();
    Settle();
    auto *picker = qobject_cast<TGrupSelKommisionFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(picker);
    picker->btnAlles->click();
    Settle();
    // Choosing the group sets off more than one request in a row; the second pass gives the later
    // ones time, so the mode's first tab stands when this returns.
    Settle();
}

// Gives one text per logged call of the method since Start cleared the log. Each is the parameter
// list as JSON text, which is why tests look for pieces such as "[17]" or an ending like ",3]". An
// empty list means the method was not called.
QStringList tst_KommissionModes::Params(const QString &method)
{
    return LoggedParams(*fserver, method);
}

// Finds the tile by its tag, the id it stands for, and not by its position, then sends a real
// mouse click. Tapping a carrier tile twice undoes its selection, so one call is one toggle there.
void tst_KommissionModes::TapTile(QWidget *container, int tag)
{
    for (TKommTile *tile : fscreen->Tiles(container))
        if (tile->Tag() == tag) {
            QTest::mouseClick(tile, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no tile %1").arg(tag)));
}

// Types the text key by key and ends with Return, as a scanner in keyboard mode does. It does not
// settle, which lets a test send two scans before the first answer arrives. An empty text sends
// the bare Return.
void tst_KommissionModes::Scan(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// --- Group picker --------------------------------------------------------------------------------

void tst_KommissionModes::groupPicker_data()
{
    // Steps separated by commas, one for each page the picker shows on the way: "a,m" is two taps
    // on two pages.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("reportedLevel");
    QTest::addColumn<int>("flevel");
    QTest::addColumn<bool>("nullId");
    // "m" taps an item's middle, "a" its arrow zone, "alles" the button.
    QTest::newRow("Alles: level -1 with a null id, own level 0") << "alles" << -1 << 0 << true;
    QTest::newRow("middle of an area picks the area") << "m" << 0 << 1 << false;
    // The arrow on page 0 opens page 1; the tap on the middle there picks, and the group reports
    // level 1, the page it was picked on.
    QTest::newRow("arrow zone moves down, then the middle picks") << "a,m" << 1 << 2 << false;
    // Three arrow taps lead from page 0 to page 3. The fourth lands in the arrow zone as well, but
    // there is no page below, so it picks and reports level 3.
    QTest::newRow("on the group page every tap picks") << "a,a,a,a" << 3 << 4 << false;
}

void tst_KommissionModes::groupPicker()
{
    QFETCH(QString, path);
    QFETCH(int, reportedLevel);
    QFETCH(int, flevel);
    QFETCH(bool, nullId);
    Start();
    // Opens the picker by its class name without the picking screen behind it, so the choice
    // reaches this test's callback and starts no run.
    auto *picker = qobject_cast<TGruppenSelFr *>(TServicesFr::Host().OpenFrame(
            QStringLiteral("TGrupSelKommisionFr"), [](TServicesFr *s) {
                qobject_cast<TGrupSelKommisionFr *>(s)->InitWithTyp(
                        TVelkoraGroup::AllesGroup(), int(TUmlagerungTyp::lputUmlagerung));
            }));
    QVERIFY(picker);
    // Becomes null once the picker is deleted. The check at the end uses it to see that the picker
    // went away by itself after the choice.
    QPointer<QObject> alive(picker);
    std::optional<TVelkoraGroup> chosen;
    picker->SetOnSelected([&chosen](const TVelkoraGroup &g) { chosen = g; });
    Settle();
    QVERIFY(picker->LVGbereiche->count() > 0);
    QVERIFY(!picker->barZurueck->isVisible());
    // The page expected next. Each tap that does not choose must move exactly one page down, and
    // from the second page on the back bar has to show.
    int page = 0;
    for (const QString &step : path.split(QLatin1Char(','))) {
        if (step == QLatin1String("alles")) {
            picker->btnAlles->click();
            break;
        }
        QListWidget *list = picker->List(TGruppenSelFr::TPage(page));
        QVERIFY2(list->count() > 0, qPrintable(QStringLiteral("page %1 empty").arg(page)));
        const QRect r = list->visualItemRect(list->item(0));
        // The arrow zone lies at the right edge, so 10 pixels from the right hit it, while 20
        // pixels from the left hit the item itself. The height is the centre of the first row in
        // both cases.
        const int x = step == QLatin1String("a") ? list->viewport()->width() - 10 : 20;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        Settle();
        if (chosen)
            break;
        ++page;
        QCOMPARE(int(picker->Page()), page);
        QVERIFY(picker->barZurueck->isVisible());
    }
    Settle();
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->flevel, reportedLevel);
    // The null id is what marks "Alles"; a group taken from a page must carry a real id.
    QCOMPARE(chosen->fid.isNull(), nullId);
    if (nullId)
        QCOMPARE(chosen->fcaption, QStringLiteral("Alles"));
    QVERIFY(fworld->Freed(alive));
    Q_UNUSED(flevel);
}

void tst_KommissionModes::backFromThePickingPickerDeletesTheRun()
{
    Start();
    OpenScreen();
    fscreen->lbiEPO.button->click();
    Settle();
    auto *picker = qobject_cast<TGrupSelKommisionFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(picker);
    // The group picker of picking asks the server with the mode.
    QVERIFY(Params(QStringLiteral("GetGruppenStammKommissionierung")).last().endsWith(",3]"));
    // Its first list goes down a level; back from there leaves the picker, it does not go up.
    QListWidget *list = picker->LVGbereiche;
    QVERIFY(list->count() > 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(list->viewport()->width() - 5,
                             list->visualItemRect(list->item(0)).center().y()));
    Settle();
    QCOMPARE(picker->Page(), TGruppenSelFr::TabOber);
    // Both flags start as true, so finding them false afterwards proves that the picker set them
    // itself.
    bool handled = true;
    bool closeMe = true;
    picker->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    QVERIFY(!closeMe);
    Settle();
    // The run exists on the server before the group is chosen. Leaving the picker therefore has to
    // delete it, or it would stay behind as an open run with the user back at the menu.
    QCOMPARE(fserver->LogOf(QStringLiteral("DeleteKommissionierung")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMenu);
}

// --- Start selections ----------------------------------------------------------------------------

void tst_KommissionModes::carrierChoiceAndQuickStart()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiEPO);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiSpediteur);
    QVERIFY(fscreen->HasRun());
    // Kept for the whole test: the tags are compared further down with what the quick start sent.
    const QList<TKommTile *> tiles = fscreen->Tiles(fscreen->flowLaySpedition);
    QVERIFY(tiles.size() >= 2);
    QCOMPARE(tiles.first()->size(), QSize(150, 50));
    // "Auswählen" with nothing chosen appends nothing and says so.
    fscreen->RAuswahlen->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Nichts ausgewählt."));
    QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
    fworld->AnswerMessage();
    // The refusal has to come before the request; an empty carrier list must not reach the server.
    QVERIFY(Params(QStringLiteral("AppendVersandTypen")).isEmpty());
    // A tap selects, a second tap unselects.
    TapTile(fscreen->flowLaySpedition, tiles.first()->Tag());
    QVERIFY(tiles.first()->Selected());
    TapTile(fscreen->flowLaySpedition, tiles.first()->Tag());
    QVERIFY(!tiles.first()->Selected());
    // The quick start with none chosen takes every carrier, and the server's staff.
    fscreen->RStartKomm->click();
    Settle();
    // Builds the id list in tile order. With the tiles 1, 2 and 3 the text is "1,2,3", and it has
    // to stand in the single AppendVersandTypen call.
    QStringList all;
    for (TKommTile *tile : tiles)
        all << QString::number(tile->Tag());
    const QStringList appended = Params(QStringLiteral("AppendVersandTypen"));
    QCOMPARE(appended.size(), 1);
    QVERIFY2(appended.first().contains(all.join(QLatin1Char(','))), qPrintable(appended.first()));
    QCOMPARE(fserver->LogOf(QStringLiteral("SchnelleinstiegKommissionierung")).size(), 1);
    // The quick start passes over the staff tab and lands on the scan screen at once.
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
}

void tst_KommissionModes::staffChoice()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiEPO);
    TapTile(fscreen->flowLaySpedition, 1);
    fscreen->RAuswahlen->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiTerminPersonals);
    QVERIFY(!fscreen->Tiles(fscreen->flowPersonals).isEmpty());
    // Staff chosen with "Auswählen" need a choice: an error, nothing appended.
    fscreen->Rectangle31->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Nichts ausgewählt."));
    // The same words as for the carriers, but without the "Info" caption: that is how this error
    // is told from the notice there.
    QCOMPARE(fworld->DialogCaption(), QString());
    fworld->AnswerMessage();
    QVERIFY(Params(QStringLiteral("AppendPersonal")).isEmpty());
    TapTile(fscreen->flowPersonals, 17);
    fscreen->Rectangle31->click();
    Settle();
    QCOMPARE(Params(QStringLiteral("AppendPersonal")).size(), 1);
    // With the brackets the match means that 17 is alone in the list; "17" by itself would also be
    // found in a longer one.
    QVERIFY(Params(QStringLiteral("AppendPersonal")).first().contains(QStringLiteral("[17]")));
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    // The scan screen waits for the pallet; the staff go with every later step.
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("Kommissionierpaletten-Nr."));
}

void tst_KommissionModes::returnsSkipCarriersAndStaff()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiRucksendung);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiFilialen);
    // isVisibleTo asks whether the button would show if the screen did, so it is also false for a
    // button on a tab that is not current. Here the branch tab's quick start must show and the
    // carrier tab's must not.
    QVERIFY(fscreen->RStartKommFil->isVisibleTo(fscreen));
    QVERIFY(!fscreen->RStartKomm->isVisibleTo(fscreen));
    TapTile(fscreen->flowLayFil, 1);
    fscreen->Rectangle10->click();
    Settle();
    QCOMPARE(Params(QStringLiteral("AppendFilialen")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QVERIFY(Params(QStringLiteral("AppendVersandTypen")).isEmpty());
    // The staff list is not even requested: returns go from the branches directly to the scan
    // screen.
    QVERIFY(Params(QStringLiteral("TerminPersonals")).isEmpty());
}

void tst_KommissionModes::doubleTapAppendsOnce()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiEPO);
    TapTile(fscreen->flowLaySpedition, 1);
    // Both taps arrive before the first answer.
    fscreen->RAuswahlen->click();
    fscreen->RAuswahlen->click();
    Settle();
    QCOMPARE(Params(QStringLiteral("AppendVersandTypen")).size(), 1);
    // Whatever holds back the second tap has to be lifted once the answer is in, or the button
    // would stay dead for the next choice.
    QVERIFY(fscreen->RAuswahlen->isEnabled());
}

void tst_KommissionModes::flowHeight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    // The expected rows follow count / 2 + 1 in whole numbers: 5 / 2 + 1 = 3, 4 / 2 + 1 = 3 and 1
    // / 2 + 1 = 1. A count that fills its last row thus gets one spare row below it.
    QTest::newRow("5 tiles, 2 per row") << 5 << 3;
    QTest::newRow("4 tiles, 2 per row") << 4 << 3;
    QTest::newRow("1 tile") << 1 << 1;
}

void tst_KommissionModes::flowHeight()
{
    // A row is a tile of 50 plus a gap of 8, so 5 and 4 tiles both give 3 * 58 = 174 and a single
    // tile gives 58.
    QFETCH(int, count);
    QFETCH(int, rows);
    // 2 tiles of 150 and their gaps of 8 fit into 330.
    QCOMPARE(TKommissionFr::FlowHeight(count, 330, 8, 8), rows * (50 + 8));
}

// --- Pick lists ----------------------------------------------------------------------------------

void tst_KommissionModes::pickListStarts()
{
    Start();
    OpenScreen();
    fscreen->lbiPickliste.button->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiPickliste);
    // List 2 has no open orders and gets no tile.
    QCOMPARE(fscreen->Tiles(fscreen->flowLayoutPickliste).size(), 1);
    // Without a chosen list neither start creates a run.
    for (QPushButton *start : {fscreen->RPicklisteAuswahl, fscreen->Rectangle66}) {
        start->click();
        Settle();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Nichts ausgewählt."));
        QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
        fworld->AnswerMessage();
    }
    QVERIFY(fserver->LogOf(QStringLiteral("CreateKommissionierungWithPickListe")).isEmpty());
    // The quick start: every carrier and every staff member, then the first transport order.
    TapTile(fscreen->flowLayoutPickliste, 1);
    fscreen->Rectangle66->click();
    Settle();
    // One click runs a chain of requests: create the run, append carriers, append staff, fetch the
    // first transport order. The second pass lets the end of that chain arrive.
    Settle();
    QCOMPARE(Params(QStringLiteral("CreateKommissionierungWithPickListe")).size(), 1);
    QCOMPARE(Params(QStringLiteral("AppendVersandTypen")).size(), 1);
    // The ids have to be written out in the call. An empty list would mean that the quick start
    // passed on the missing choice instead of everyone.
    QVERIFY(!Params(QStringLiteral("AppendVersandTypen")).first().contains(QStringLiteral("[]")));
    QCOMPARE(Params(QStringLiteral("AppendPersonal")).size(), 1);
    QVERIFY(!Params(QStringLiteral("AppendPersonal")).first().contains(QStringLiteral("[]")));
    QCOMPARE(fserver->LogOf(QStringLiteral("NextPicklisteFahrbefehle")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    // Order picking starts by asking for a pallet number here; a pick list goes straight to the
    // article scan.
    QCOMPARE(fscreen->LTopCaption->text(), QStringLiteral("EAN"));
    QVERIFY(LogistikSettingsDM->IsPickliste);
}

void tst_KommissionModes::pickListShortageAndSkip()
{
    Start();
    OpenScreen();
    fscreen->lbiPickliste.button->click();
    Settle();
    TapTile(fscreen->flowLayoutPickliste, 1);
    fscreen->Rectangle66->click();
    Settle();
    Settle();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiArtikel);
    // A text as missing quantity is refused here as in order picking.
    fscreen->RFehlbestand->click();
    Scan(fscreen->EInput, QStringLiteral("abc"));
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Fehlmenge ist nicht korrekt!"));
    fworld->AnswerMessage();
    QVERIFY(fserver->LogOf(QStringLiteral("FehlBestand_Pickliste")).isEmpty());
    Scan(fscreen->EInput, QStringLiteral("1"));
    Settle();
    QCOMPARE(Params(QStringLiteral("FehlBestand_Pickliste")).size(), 1);
    // The pick list's skip leaves the exclusions of order picking alone.
    if (fscreen->Info() == TKommissionFr::tiArtikel) {
        // Reached if an article is still shown after the shortage. Reporting one missing piece may
        // also finish the order, and then there is nothing to skip.
        QVERIFY(fscreen->RUeberspringen->isVisibleTo(fscreen));
        fscreen->RUeberspringen->click();
        Settle();
        QCOMPARE(fserver->LogOf(QStringLiteral("UeberspringenCurrentPicklisteUmlagerung")).size(),
                 1);
        QVERIFY(fscreen->ExcludedUmlags().empty());
    }
}

// --- Boxes ---------------------------------------------------------------------------------------

void tst_KommissionModes::boxInput_data()
{
    // The inputs are scanned in turn, listed is what the box list holds at the end, and error is
    // the text of the open dialog, empty if there is none.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("error");
    QTest::newRow("50 characters are taken")
            << QStringList{QString(50, QLatin1Char('B'))}
            << QStringList{QString(50, QLatin1Char('B'))} << QString();
    // The length is checked on 1 to 50, both ends included. The blank at the end of the message
    // belongs to the text compared.
    QTest::newRow("51 are refused") << QStringList{QString(51, QLatin1Char('B'))} << QStringList{}
                                    << QStringLiteral("BoxNr. ist nicht korrekt. (Länge 1-50) ");
    // " box-7 " equals "Box-7" once blanks are cut and case is ignored. The spelling scanned first
    // stays in the list.
    QTest::newRow("case and blanks make no new box")
            << QStringList{QStringLiteral("Box-7"), QStringLiteral(" box-7 ")}
            << QStringList{QStringLiteral("Box-7")}
            << QStringLiteral("Boxnummer mehrfach vorhanden.");
    // The word "tick" in this row's name switches the test to sending both scans without a pause,
    // so renaming the row changes what it tests.
    QTest::newRow("the same box twice in one tick is listed once")
            << QStringList{QStringLiteral("BOX-9"), QStringLiteral("box-9")}
            << QStringList{QStringLiteral("BOX-9")}
            << QStringLiteral("Boxnummer mehrfach vorhanden.");
}

void tst_KommissionModes::boxInput()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, listed);
    QFETCH(QString, error);
    Start();
    OpenScreen();
    StartMode(fscreen->lbiMultiMepo);
    fscreen->RStartKomm->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
    const bool oneTick
            = QString::fromLatin1(QTest::currentDataTag()).contains(QStringLiteral("tick"));
    // The first scan's check answers last: still the first scan is the box listed.
    if (oneTick)
        fserver->AddFault({{"method", "CheckMultiMepoBoxName"}, {"delayMs", 400}});
    // In the one-tick case both scans go out back to back while the first check is held up for 400
    // ms. The second is then judged while the first is still unanswered, and must still count as
    // the duplicate.
    for (const QString &input : inputs) {
        Scan(fscreen->Eboxinput, input);
        if (!oneTick) {
            Settle();
            // The field is emptied in every case.
            QCOMPARE(fscreen->Eboxinput->text(), QString());
        }
    }
    Settle();
    QStringList shown;
    for (int i = 0; i < fscreen->lvBoxes->count(); ++i)
        shown << fscreen->lvBoxes->item(i)->text();
    QCOMPARE(shown, listed);
    QCOMPARE(fworld->DialogText(), error);
}

void tst_KommissionModes::boxStart_data()
{
    QTest::addColumn<bool>("quick");
    QTest::newRow("quick start takes the server's staff") << true;
    QTest::newRow("normal start keeps the chosen staff") << false;
}

void tst_KommissionModes::boxStart()
{
    QFETCH(bool, quick);
    Start();
    OpenScreen();
    StartMode(fscreen->lbiMultiMepo);
    if (quick) {
        fscreen->RStartKomm->click();
        Settle();
    } else {
        TapTile(fscreen->flowLaySpedition, 2);
        fscreen->RAuswahlen->click();
        Settle();
        // Takes whichever person comes first, because the staff offered depend on the carrier
        // chosen before; a fixed id could be missing for carrier 2.
        TapTile(fscreen->flowPersonals, fscreen->Tiles(fscreen->flowPersonals).first()->Tag());
        fscreen->Rectangle31->click();
        Settle();
        // The pallet, then the boxes.
        fscreen->RAutoPalette->click();
        Settle();
    }
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
    // Starting without a box is refused on the spot. The test needs this refusal answered before
    // it goes on to register one.
    fscreen->Rectangle36->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Es gibt keinen Box."));
    fworld->AnswerMessage();
    // Remembered before the start, since the start may replace it. After a quick start it is still
    // empty here, because the staff come with the server's answer.
    const std::vector<qint32> chosen = fscreen->TerminPersonals();
    QCOMPARE(chosen.empty(), quick);
    Scan(fscreen->Eboxinput, QStringLiteral("BOX-A"));
    Settle();
    fscreen->Rectangle36->click();
    Settle();
    const QString method
            = quick ? QStringLiteral("MultiMepoStartSchnell") : QStringLiteral("MultiMepoStart");
    QCOMPARE(fserver->LogOf(method).size(), 1);
    // The other start method must not have been called as well.
    QCOMPARE(fserver->LogOf(quick ? QStringLiteral("MultiMepoStart")
                                  : QStringLiteral("MultiMepoStartSchnell"))
                     .size(),
             0);
    QCOMPARE(fscreen->Info(), TKommissionFr::tiArtikel);
    // The quick start takes the staff of the server's orders; the normal one keeps the choice.
    const QVariant staff = Value(QStringLiteral("SELECT group_concat(DISTINCT terminpersonal) FROM "
                                                "kommpos WHERE lknr IS NOT NULL"));
    if (quick)
        QCOMPARE(fscreen->TerminPersonals(), std::vector<qint32>{staff.toInt()});
    else
        QCOMPARE(fscreen->TerminPersonals(), chosen);
    QVERIFY(!fscreen->txtBox->text().isEmpty());
}

// Takes the normal start, not the quick one, because the fault is set on MultiMepoStart and the
// quick start calls another method.
void tst_KommissionModes::failedBoxStartDeletesTheRun()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiMultiMepo);
    TapTile(fscreen->flowLaySpedition, 2);
    fscreen->RAuswahlen->click();
    Settle();
    TapTile(fscreen->flowPersonals, fscreen->Tiles(fscreen->flowPersonals).first()->Tag());
    fscreen->Rectangle31->click();
    Settle();
    fscreen->RAutoPalette->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
    Scan(fscreen->Eboxinput, QStringLiteral("BOX-A"));
    Settle();
    // The server answers this method with status 500 and a JSON error. The text inside that body
    // has to reach the dialog.
    fserver->AddFault(
            QJsonObject{{QStringLiteral("method"), QStringLiteral("MultiMepoStart")},
                        {QStringLiteral("status"), 500},
                        {QStringLiteral("body"), QStringLiteral("{\"error\":\"Box klemmt\"}")}});
    fscreen->Rectangle36->click();
    Settle();
    QVERIFY2(fworld->DialogText().contains(QStringLiteral("Box klemmt")),
             qPrintable(fworld->DialogText()));
    // After the message is answered, the run that already exists on the server has to be deleted,
    // and the screen returns to the menu.
    fworld->AnswerMessage();
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("DeleteKommissionierung")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMenu);
}

void tst_KommissionModes::boxStatesAndContent()
{
    Start();
    OpenScreen();
    // A box run of this workplace with a box of each state and one article in the first box.
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    // The run is made by calling the client directly, and its boxes are written into the database
    // below. That gives one box of each state without picking articles through the screen.
    lg->CreateMultiMepoKommissionierungAndPalette(QString());
    // A status below 3 marks a run that is not finished; on the fresh server this is the one just
    // created.
    const QString lknr = Value(QStringLiteral("SELECT lknr FROM lagerkommissionierung WHERE status "
                                              "< 3"))
                                 .toString();
    // Box 901 belongs to order 6001 and is not full, 902 to order 6002 and is full, 903 has no
    // order. Together with the two updates that follow they give the red, the green and the
    // question mark image.
    Write(QStringLiteral("INSERT INTO lagerboxen (lagerboxnr, lknr, barcode, reihenfolge, belegnr, "
                         "voll) VALUES (901, %1, 'B-OFFEN', 1, 6001, 0), "
                         "(902, %1, 'B-VOLL', 2, 6002, 1), (903, %1, 'B-LEER', 3, NULL, 0)")
                  .arg(lknr));
    // One picked piece of order 6001 lies in box 901, which gives the content page opened further
    // down its single line.
    Write(QStringLiteral("UPDATE kommpos SET lknr = %1, lagerboxnr = 901, komm_menge = 1 WHERE "
                         "belegnr = 6001 AND posnr = 1")
                  .arg(lknr));
    Write(QStringLiteral("UPDATE kommpos SET status = 2, lknr = %1 WHERE belegnr = 6002")
                  .arg(lknr));
    bool parked = false;
    QString gegenscan, paletten;
    fscreen->FillBoxStatus(*lg->MepoInfo(parked, gegenscan, paletten));
    QListWidget *list = fscreen->lvBoxesStatus;
    QCOMPARE(list->count(), 3);
    // The row keeps the name of its state image under this role, so the state can be compared as
    // text and no pixels are needed.
    const auto image = [list](int row) {
        return list->item(row)->data(Qt::UserRole + 2).toString();
    };
    QCOMPARE(image(0), QStringLiteral("circle_red"));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("nicht versandfertig")));
    QCOMPARE(image(1), QStringLiteral("circle_green"));
    QCOMPARE(image(2), QStringLiteral("question"));
    QVERIFY(list->item(2)->text().contains(QStringLiteral("Box unbefüllt")));
    // A tap shows the box's content under its name.
    fscreen->BoxStatusTapped(list->item(0));
    Settle();
    auto *detail = qobject_cast<TMultiMepoBoxDetailFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(detail);
    QCOMPARE(detail->FrameCaption(), QStringLiteral("B-OFFEN"));
    // The name has to reach the window's caption too, not just the frame's own property.
    QCOMPARE(fworld->form->Caption()->text(), QStringLiteral("B-OFFEN"));
    QCOMPARE(detail->ListView1->count(), 1);
    QVERIFY(detail->ListView1->item(0)->text().endsWith(QStringLiteral("1 Stck.")));
    // Closes the content page, so that the picking screen is the current frame again before the
    // next row is tapped.
    TServicesFr::Host().CloseFree();
    Settle();
    // An empty box: an empty list, still under its name.
    fscreen->BoxStatusTapped(list->item(2));
    Settle();
    detail = qobject_cast<TMultiMepoBoxDetailFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(detail);
    QCOMPARE(detail->FrameCaption(), QStringLiteral("B-LEER"));
    QCOMPARE(detail->ListView1->count(), 0);
}

// Leaves the run at the handover but does not check that it got there; the caller has to. QVERIFY
// in here returns to the caller, not out of the test.
void tst_KommissionModes::PickBoxRunToHandover(QString &skipped)
{
    OpenScreen();
    QVERIFY(fscreen);
    StartMode(fscreen->lbiMultiMepo);
    fscreen->RStartKomm->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
    for (const QString &box : {QStringLiteral("BOX-A"), QStringLiteral("BOX-B")}) {
        Scan(fscreen->Eboxinput, box);
        Settle();
    }
    fscreen->Rectangle36->click();
    Settle();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiArtikel);
    // Read before the skip, because the screen moves on to another article, and maybe another box,
    // afterwards.
    skipped = fscreen->txtBox->text();
    fscreen->RUeberspringen->click();
    Settle();
    // Ends when either the tab before the handover or the handover itself shows. The limit of 8
    // stops a run that makes no progress from looping for good.
    for (int i = 0; i < 8 && fscreen->Tab() != TKommissionFr::tiPreUebergabe
                    && fscreen->Info() != TKommissionFr::tiUbergabe;
         ++i) {
        QVERIFY(!fscreen->txtBox->text().isEmpty());
        // Scans the EAN that the screen itself asks for, so the loop works whatever order the
        // server hands the articles out in.
        Scan(fscreen->EInput, fscreen->txtEANAsi->text());
        Settle();
        // Some articles are followed by a success page that has to be left before the next one
        // shows.
        if (fscreen->Tab() == TKommissionFr::tiSuccessfullBestaetigen) {
            fscreen->RNextArtikel2->click();
            Settle();
        }
    }
    // This page does not have to appear; where it does, it must be confirmed to reach the
    // handover.
    if (fscreen->Tab() == TKommissionFr::tiPreUebergabe) {
        fscreen->RPreuebergabe->click();
        Settle();
    }
}

// The handover of a box run lists the run's boxes with their states; a place scan books the
// pallet and the list goes with the handover.
void tst_KommissionModes::boxRunToHandover()
{
    Start();
    QString skipped;
    PickBoxRunToHandover(skipped);
    QVERIFY(!skipped.isEmpty());
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->Info(), TKommissionFr::tiUbergabe);
    QVERIFY(fscreen->UeberGeben());
    QListWidget *list = fscreen->lvBoxesStatus;
    QVERIFY(list->isVisibleTo(fscreen));
    QVERIFY(fscreen->RUeberLiefer->isVisibleTo(fscreen));
    // One row per box of the run, each with its barcode and the state the server gives it.
    const QString lknr = Value(QStringLiteral("SELECT lknr FROM lagerboxen WHERE barcode = "
                                              "'BOX-A'"))
                                 .toString();
    // Without this check an empty run number would make the count query below fail, and that would
    // read as 0.
    QVERIFY(!lknr.isEmpty());
    QCOMPARE(list->count(),
             Value(QStringLiteral("SELECT count(*) FROM lagerboxen WHERE lknr = %1").arg(lknr))
                     .toInt());
    // The first line of a row is the barcode, the second its state. The boxes must come in the
    // order they were registered, which the comparison with A, then B pins down.
    QStringList boxes;
    for (int i = 0; i < list->count(); ++i)
        boxes << list->item(i)->text().section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(boxes, (QStringList{QStringLiteral("BOX-A"), QStringLiteral("BOX-B")}));
    // The order of the skipped article is still open in its box; the other box is complete.
    for (int i = 0; i < list->count(); ++i) {
        // Whichever box held the skipped article is the open one. If that was BOX-A, row 0 must be
        // red and "nicht versandfertig", and row 1 green and "versandfertig".
        const bool open = boxes.at(i) == skipped;
        QCOMPARE(list->item(i)->data(Qt::UserRole + 2).toString(),
                 open ? QStringLiteral("circle_red") : QStringLiteral("circle_green"));
        QCOMPARE(list->item(i)->text().section(QLatin1Char('\n'), 1, 1),
                 open ? QStringLiteral("nicht versandfertig") : QStringLiteral("versandfertig"));
        // A row opens the box's content: it takes a finger.
        QVERIFY(list->visualItemRect(list->item(i)).height() >= Style::Metrics().touchTarget);
    }

    Scan(fscreen->EInput, QStringLiteral("GS-UE02"));
    Settle();
    // A message after the booking is possible but not required; if one shows, it is answered so
    // that it does not cover the screen.
    if (!fworld->DialogText().isEmpty())
        fworld->AnswerMessage();
    QCOMPARE(fscreen->Info(), TKommissionFr::tiOKMessage);
    QVERIFY(!fscreen->UeberGeben());
    // The list belongs to the handover and must not stay on the scan screen after the place is
    // booked.
    QVERIFY(!list->isVisibleTo(fscreen));
}

// --- Multi-branch transfer -----------------------------------------------------------------------

void tst_KommissionModes::branchTransfer()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiFilialMulti);
    Settle();
    // One revenue branch: no choice, straight to the boxes.
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
    // With a single revenue branch in the sample, the screen fills in branch 1 without showing the
    // choice.
    QCOMPARE(fscreen->SelectedErloesFiliale, 1);
    Scan(fscreen->Eboxinput, QStringLiteral("IC-BOX-1"));
    Settle();
    fscreen->Rectangle36->click();
    Settle();
    QCOMPARE(Params(QStringLiteral("ICMultiFilialPrepare")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialEAN);
    QVERIFY(!fscreen->RBottomInfo->isVisibleTo(fscreen));
    // An empty EAN loads nothing.
    Scan(fscreen->EFilialMultiEan, QString());
    Settle();
    QVERIFY(fserver->LogOf(QStringLiteral("ICFahrbefehle")).isEmpty());
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialEAN);
    Scan(fscreen->EFilialMultiEan, Ean(200005));
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialMain);
    QVERIFY(fscreen->lvFahrbefehle->count() > 0);
    // The row carries the name of its flag image under this role: red while the order is open,
    // chequered once it is done.
    QCOMPARE(fscreen->lvFahrbefehle->item(0)->data(Qt::UserRole + 3).toString(),
             QStringLiteral("signal_flag_red"));
    // isHidden() looks at the label's own flag and does not depend on which tab is current.
    QVERIFY(fscreen->txtMultiFilialEANDone->isHidden());
    // Measured against the EAN tab's page and not against the screen: the list tab is current now,
    // so against the screen the button would count as hidden in any case and the check would prove
    // nothing.
    QVERIFY(!fscreen->RUebergabe1->isVisibleTo(
            fscreen->TabControl1->widget(TKommissionFr::tiMultiFilialEAN)));
    QVERIFY(fscreen->RAlleBestaetigen->isVisibleTo(fscreen));
    // Once every order of the article is done, the done text and "Übergabe VP" appear.
    Write(QStringLiteral("UPDATE kommpos SET status = 2 WHERE typ = 5"));
    fscreen->Rectangle56->click();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialEAN);
    Scan(fscreen->EFilialMultiEan, Ean(200005));
    Settle();
    QVERIFY(!fscreen->txtMultiFilialEANDone->isHidden());
    QCOMPARE(fscreen->lvFahrbefehle->item(0)->data(Qt::UserRole + 3).toString(),
             QStringLiteral("signal_flag_checkered"));
    QVERIFY(fscreen->RUebergabe1->isVisibleTo(
            fscreen->TabControl1->widget(TKommissionFr::tiMultiFilialEAN)));
    // An article without orders says so and stays.
    Scan(fscreen->EFilialMultiEan, Ean(200001));
    Settle();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Es liegen keine IC Fahrbefehle für diese EAN vor."));
    fworld->AnswerMessage();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialMain);
    // A tapped order is picked on the scan screen.
    Write(QStringLiteral("UPDATE kommpos SET status = 0 WHERE typ = 5"));
    Scan(fscreen->EFilialMultiEan, Ean(200005));
    Settle();
    QCOMPARE(fscreen->lvFahrbefehle->item(0)->text().contains(QStringLiteral("Lübeck")), true);
    QTest::mouseClick(
            fscreen->lvFahrbefehle->viewport(), Qt::LeftButton, {},
            fscreen->lvFahrbefehle->visualItemRect(fscreen->lvFahrbefehle->item(0)).center());
    Settle();
    QCOMPARE(Params(QStringLiteral("ICFahrbefehlStart")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QCOMPARE(fscreen->txtArtNr->text(), QStringLiteral("200005"));
    // The bottom bar opens nothing in this mode.
    QTest::mouseClick(fscreen->RBottomInfo, Qt::LeftButton);
    Settle();
    QCOMPARE(TServicesFr::Host().CurrentFrame(), fscreen);
}

// The two users differ in the right for confirming everything at once. The second also takes a
// name with a slash and a password with a blank and an umlaut through the login.
void tst_KommissionModes::branchTransferAllConfirmRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("shown");
    QTest::newRow("anna") << "anna"
                          << "anna123" << true;
    QTest::newRow("Jürgen/Lager") << "Jürgen/Lager"
                                  << "p/ss wört" << false;
}

void tst_KommissionModes::branchTransferAllConfirmRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, shown);
    Start(user, password);
    OpenScreen();
    StartMode(fscreen->lbiFilialMulti);
    Settle();
    Scan(fscreen->Eboxinput, QStringLiteral("IC-BOX-1"));
    Settle();
    fscreen->Rectangle36->click();
    Settle();
    Scan(fscreen->EFilialMultiEan, Ean(200005));
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMultiFilialMain);
    QCOMPARE(fscreen->RAlleBestaetigen->isVisibleTo(fscreen), shown);
    if (!shown)
        return;
    // Pressed twice before the answer: one confirmation.
    fscreen->RAlleBestaetigen->click();
    fworld->form->GetDialog()->btnConfirm->click();
    // The first press is confirmed and its request is on the way, but no events have been
    // processed yet, so this press comes before the answer. The log must still hold a single call.
    fscreen->RAlleBestaetigen->click();
    Settle();
    fworld->AnswerMessage();
    QCOMPARE(fserver->LogOf(QStringLiteral("ICMultiBestaetigeAll")).size(), 1);
}

void tst_KommissionModes::revenueBranchChoice()
{
    // Moves transfer 7002 to revenue branch 2 while 7001 stays with branch 1. With two revenue
    // branches the screen can no longer choose by itself. It is written before the login, so the
    // client finds it from the start.
    Write(QStringLiteral("UPDATE kommpos SET erloesfiliale = 2 WHERE belegnr = 7002"));
    Start();
    OpenScreen();
    StartMode(fscreen->lbiFilialMulti);
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiFilialen);
    QCOMPARE(fscreen->Tiles(fscreen->flowLayFil).size(), 2);
    QVERIFY(!fscreen->RStartKommFil->isVisibleTo(fscreen));
    fscreen->Rectangle10->click();
    // No Settle is needed: the refusal comes from the screen itself, without asking the server.
    QCOMPARE(fworld->DialogText(), QStringLiteral("Eine ErloesFiliale auswaehlen."));
    fworld->AnswerMessage();
    // A second tap on another branch moves the selection.
    TapTile(fscreen->flowLayFil, 1);
    TapTile(fscreen->flowLayFil, 2);
    // A single choice, unlike the carriers: after taps on 1 and then 2 the selection holds just 2,
    // not both.
    QCOMPARE(fscreen->SelectedVals(fscreen->flowLayFil, false), std::vector<qint32>{2});
    fscreen->Rectangle10->click();
    Settle();
    QCOMPARE(fscreen->SelectedErloesFiliale, 2);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiBoxReg);
}

// --- Pickups -------------------------------------------------------------------------------------

void tst_KommissionModes::singleDocumentInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("answer"); // a forced answer of the stock check, or none
    QTest::addColumn<QString>("error");
    // Everything but the digits is dropped, so "AB-80/01x" is looked up as document 8001.
    QTest::newRow("letters and signs around the digits") << "AB-80/01x" << QString() << QString();
    // Refused before the server is asked. The test recognises this case by the start of the
    // message, so the text does more than name the error.
    QTest::newRow("no digits") << "abc" << QString() << "BelegNr.  ist nicht korrekt!";
    QTest::newRow("unknown document")
            << "9999" << QString()
            << "Abhol-Beleg-Nr. ist ungültig oder enthält keine offenen Abholungen!";
    QTest::newRow("not released")
            << "8002" << QString()
            << "Die Positionen des Abholbeleges sind nicht zur Ausgabe freigegeben.";
    // Differs from the row below in the first value of the forced answer alone. With it set the
    // message about the wrong document must win, although the other values are those of an empty
    // stock.
    QTest::newRow("wrong document wins over nothing on stock")
            << "8001"
            << "[true,true,false,\"\",false]"
            << "Abhol-Beleg-Nr. ist ungültig oder enthält keine offenen Abholungen!";
    QTest::newRow("nothing on stock")
            << "8001"
            << "[false,true,false,\"\",false]"
            << "Keine der abzuholenden Positionen wurde auf einem kommissionierbaren Lagerplatz "
               "gefunden.";
}

void tst_KommissionModes::singleDocumentInput()
{
    QFETCH(QString, input);
    QFETCH(QString, answer);
    QFETCH(QString, error);
    Start();
    OpenScreen();
    fscreen->lbiAbholungenEinzel.button->click();
    // The menu button shows this tab at once and without the group picker, so no Settle comes
    // between.
    QCOMPARE(fscreen->Tab(), TKommissionFr::tabAbholEinzel);
    // Replaces the server's answer for this method. For "[false,true,false,\"\",false]" the body
    // sent is {"result":[false,true,false,"",false]} with status 200, so the client takes it for a
    // normal result.
    if (!answer.isEmpty())
        fserver->AddFault(QJsonObject{
                {QStringLiteral("method"), QStringLiteral("IsEnoughMengeForAbholung")},
                {QStringLiteral("status"), 200},
                {QStringLiteral("body"), QStringLiteral("{\"result\":%1}").arg(answer)}});
    Scan(fscreen->EBelegNr, input);
    Settle();
    const QStringList checks = Params(QStringLiteral("IsEnoughMengeForAbholung"));
    // Two kinds of refusal: an input without digits stays in the field for correction and sends
    // nothing, while the other inputs cost exactly one stock check.
    if (error.startsWith(QStringLiteral("BelegNr."))) {
        QVERIFY(checks.isEmpty());
        QCOMPARE(fscreen->EBelegNr->text(), input);
    } else {
        QCOMPARE(checks.size(), 1);
    }
    if (error.isEmpty()) {
        QVERIFY(checks.first().contains(QStringLiteral("8001")));
        QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
        QVERIFY(fscreen->HasRun());
        QCOMPARE(LogistikSettingsDM->BelegNr->toInt(), 8001);
        return;
    }
    QCOMPARE(fscreen->Tab(), TKommissionFr::tabAbholEinzel);
    // Page 1 of this inner tab control holds the error text; the document tab itself stays
    // current.
    QCOMPARE(fscreen->tcAbhol->currentIndex(), 1);
    QCOMPARE(fscreen->txtAbholError->text(), error);
    // The stock check comes before the run is created, so a refused document leaves no run behind
    // on the server.
    QVERIFY(fserver->LogOf(QStringLiteral("CreateKommissionierung")).isEmpty());
}

void tst_KommissionModes::singleDocumentShortStock()
{
    Start();
    OpenScreen();
    fscreen->lbiAbholungenEinzel.button->click();
    // Document 8003 wants five pieces and three are on stock, so the screen asks before it creates
    // a run.
    Scan(fscreen->EBelegNr, QStringLiteral("8003"));
    Settle();
    QVERIFY2(fworld->DialogText().startsWith(
                     QStringLiteral("Es gibt bei folgenden Produkt(en) nicht genügend Stück auf "
                                    "Lager. Wollen Sie stattdessen die verfügbare Menge "
                                    "kommissionieren?\r\n")),
             qPrintable(fworld->DialogText()));
    // The fixed part of the question is 128 characters long, so a longer text means that the
    // products concerned are listed after it.
    QVERIFY(fworld->DialogText().size() > 130);
    // "Nein": nothing happens, the document tab stays.
    fworld->form->GetDialog()->btnNoConfirm->click();
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tabAbholEinzel);
    QVERIFY(fserver->LogOf(QStringLiteral("CreateKommissionierung")).isEmpty());
    // After "Nein" the same document can be scanned again and asks again.
    Scan(fscreen->EBelegNr, QStringLiteral("8003"));
    Settle();
    fworld->form->GetDialog()->btnConfirm->click();
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("CreateKommissionierung")).size(), 1);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
}

void tst_KommissionModes::singleDocumentHandoverOpensGoodsIssue()
{
    Start();
    OpenScreen();
    fscreen->lbiAbholungenEinzel.button->click();
    Scan(fscreen->EBelegNr, QStringLiteral("8001"));
    Settle();
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    fscreen->RAutoPalette->click();
    Settle();
    // The run of one document is picked with the document's number.
    QVERIFY(Params(QStringLiteral("FirstUmlagerungKommission"))
                    .first()
                    .contains(QStringLiteral("8001")));
    // Picks the few positions of the document, at most 4 rounds, by scanning the EAN the screen
    // shows. It stops when no article is asked for or the tab before the handover appears.
    for (int i = 0; i < 4 && fscreen->Info() == TKommissionFr::tiArtikel
                    && fscreen->Tab() != TKommissionFr::tiPreUebergabe;
         ++i) {
        Scan(fscreen->EInput, fscreen->txtEANAsi->text());
        Settle();
        if (fscreen->Tab() == TKommissionFr::tiSuccessfullBestaetigen) {
            fscreen->RNextArtikel2->click();
            Settle();
        }
    }
    if (fscreen->Tab() == TKommissionFr::tiPreUebergabe) {
        fscreen->RPreuebergabe->click();
        Settle();
    }
    QVERIFY(fscreen->UeberGeben());
    QVERIFY(fscreen->chbWaren->isVisibleTo(fscreen));
    // Ticked before the place is scanned: with it, the booked handover goes on to the goods issue.
    fscreen->chbWaren->setChecked(true);
    Scan(fscreen->EInput, QStringLiteral("GS-UE02"));
    Settle();
    // Compared by class name, since the type of that frame is not included here.
    QCOMPARE(QString::fromLatin1(TServicesFr::Host().CurrentFrame()->metaObject()->className()),
             QStringLiteral("TWarenAusgabeFr"));
    // The top bar follows the server's pickup state after the booked handover.
    QCOMPARE(fserver->LogOf(QStringLiteral("IsAbholungReady")).size(), 1);
    // The log was counted before this call on purpose, because the call adds an entry of its own.
    // It fetches the state the top bar should already show.
    bool keep = false;
    const bool ready = ClientModule2->GetLogistikMethodsDMClient()->IsAbholungReady(keep);
    QCOMPARE(TServicesFr::Host().HeaderFill(),
             ready ? QColor::fromRgba(0xFFFF6347) : QColor::fromRgba(0xFFE8E8E8));
    // Feeds in the opposite state, so both colours are checked whichever one the server reported.
    TKommissionFr::DoWithAbholungenStatus(!ready);
    QCOMPARE(TServicesFr::Host().HeaderFill(),
             !ready ? QColor::fromRgba(0xFFFF6347) : QColor::fromRgba(0xFFE8E8E8));
}

void tst_KommissionModes::goodsList()
{
    Start();
    OpenScreen();
    StartMode(fscreen->lbiAbholungen);
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
    QTest::mouseClick(fscreen->RBottomInfo, Qt::LeftButton);
    Settle();
    auto *list = qobject_cast<TKommissWareFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(list);
    QPointer<QObject> alive(list);
    QCOMPARE(list->gridData->ColumnCount(), 11);
    QCOMPARE(list->gridData->Column(0).Name, QStringLiteral("Bez"));
    QCOMPARE(list->gridData->Column(10).Name, QStringLiteral("Pal./Behälter-Nr."));
    QVERIFY(list->VirtualTable1.RecordCount() > 0);
    // Figures are aligned to the right, text to the leading edge.
    QVERIFY(list->gridData->CellLayout(1, 0).alignment & Qt::AlignRight);
    QVERIFY(list->gridData->CellLayout(0, 0).alignment & Qt::AlignLeading);
    // The header row names no line.
    QTest::mouseClick(list->gridData->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(10, 5));
    // Rows count from 1 here, so 0 stands for the header and must start nothing.
    list->RowTapped(0);
    Settle();
    QVERIFY(fserver->LogOf(QStringLiteral("StartQuickKommissionierung")).isEmpty());
    // Record 1 is the first line of the table and shows in the grid's model as row 0. Its transfer
    // number is read before the tap, because the list is deleted by choosing a line.
    list->VirtualTable1.SetRecNo(1);
    const int nr
            = list->VirtualTable1.FieldByName(QStringLiteral("lagerplatzumlagerungnr")).AsInteger();
    const QModelIndex first = list->gridData->model()->index(0, 0);
    QTest::mouseClick(list->gridData->viewport(), Qt::LeftButton, {},
                      list->gridData->visualRect(first).center());
    Settle();
    // Choosing a line starts the pick and closes the list for good, not just hides it.
    QVERIFY(fworld->Freed(alive));
    const QStringList starts = Params(QStringLiteral("StartQuickKommissionierung"));
    QCOMPARE(starts.size(), 1);
    // The line's transfer first, isabholung last: always false here.
    QVERIFY2(starts.first().startsWith(QStringLiteral("[%1,").arg(nr)), qPrintable(starts.first()));
    QVERIFY2(starts.first().endsWith(QStringLiteral("false]")), qPrintable(starts.first()));
    QCOMPARE(fscreen->Tab(), TKommissionFr::tiMain);
}

// More lines wait than a screenful of pages: the list holds every one of them, none dropped.
void tst_KommissionModes::goodsListShowsEveryWaitingLine()
{
    Write(QStringLiteral("INSERT INTO kommbelege (belegnr, empfaenger, filiale, paketdienst) "
                         "VALUES (8999, 'Lasttest', 1, '')"));
    // Counts i from 1 to 1200 and inserts one open position for each. The articles run through
    // 200001 to 200008: i = 1 gives 200002, i = 7 gives 200008 and i = 8 gives 200001 again.
    Write(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 1200) INSERT INTO kommpos (typ, belegnr, posnr, artnr, menge, "
                         "filiale, versandtyp, prioritaet) SELECT 6, 8999, i, 200001 + (i % 8), "
                         "1, 1, 3, 3 FROM n"));
    // Counts what has to be listed: open, released, and taken neither by a run nor by a pick list.
    // It is counted before the mode starts, so the new run cannot change the figure.
    const int waiting = Value(QStringLiteral("SELECT count(*) FROM kommpos WHERE status = 0 AND "
                                             "freigegeben = 1 AND lknr IS NULL AND picklistenr "
                                             "IS NULL"))
                                .toInt();
    // More than the 1200 just added, so the sample's own waiting lines are part of the count and
    // must show up beside them.
    QVERIFY(waiting > 1200);
    Start();
    OpenScreen();
    StartMode(fscreen->lbiAbholungen);
    QTest::mouseClick(fscreen->RBottomInfo, Qt::LeftButton);
    Settle();
    auto *list = qobject_cast<TKommissWareFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(list);
    QCOMPARE(list->VirtualTable1.RecordCount(), waiting);
    QCOMPARE(list->gridData->model()->rowCount(), waiting);
    // The most urgent first; the bulk of priority 3 at the end, in position order.
    list->VirtualTable1.SetRecNo(waiting);
    QCOMPARE(list->VirtualTable1.FieldByName(QStringLiteral("verkaufrechnr")).AsInteger(), 8999);
    // Each line keeps the source place of its article.
    list->VirtualTable1.SetRecNo(1);
    QVERIFY(!list->VirtualTable1.FieldByName(QStringLiteral("barcodegegenscan"))
                     .AsString()
                     .isEmpty());
}

// --- Rights --------------------------------------------------------------------------------------

void tst_KommissionModes::modeRightsCheckedOnServer_data()
{
    QTest::addColumn<QString>("right");
    // Selects the server call in the switch below; 1 and 2 test the same right on the two ways to
    // start boxes.
    QTest::addColumn<int>("call");
    QTest::newRow("pick lists") << "Logi_Komm_Komm_EPOMEPO" << 0;
    QTest::newRow("box start") << "Logi_Komm_Komm_MULTIMEPO" << 1;
    QTest::newRow("quick box start") << "Logi_Komm_Komm_MULTIMEPO" << 2;
    QTest::newRow("multi-branch boxes") << "Logi_Komm_Komm_MULTIFIL" << 3;
    QTest::newRow("single pickup document") << "Logi_Komm_Komm_AbholEinzel" << 4;
}

// What the menu hides without its right, the server refuses; the run stays as it was.
void tst_KommissionModes::modeRightsCheckedOnServer()
{
    QFETCH(QString, right);
    QFETCH(int, call);
    // Taken away before Start, so the login already happens without it.
    Write(QStringLiteral("DELETE FROM benutzer_rechte WHERE usernr = 1 AND recht = '%1'")
                  .arg(right));
    Start();
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    auto none = TIntegerArray::CreateFrom({});
    auto lists = TIntegerArray::CreateFrom({1});
    TGenericList<QString> boxes;
    boxes.Add(QStringLiteral("R-BOX"));
    TNullableInteger beleg{QVariant(8001)};
    std::unique_ptr<TIntegerArray> termpers;
    // These two calls need a box run to work on. It is made outside the try block, so a refusal at
    // this point cannot pass for the one being tested.
    if (call == 1 || call == 2)
        lg->CreateMultiMepoKommissionierungAndPalette(QString());
    if (call == 4)
        lg->CreateKommissionierung(6);
    QString text;
    try {
        switch (call) {
        case 0:
            lg->CreateKommissionierungWithPickListe(lists.get());
            break;
        case 1:
            lg->MultiMepoStart(&boxes, none.get(), -1, -1, none.get());
            break;
        case 2:
            lg->MultiMepoStartSchnell(&boxes, -1, -1, termpers);
            break;
        case 3:
            lg->ICMultiFilialPrepare(&boxes, 1);
            break;
        default:
            lg->FirstUmlagerungKommission(QString(), &beleg, -1, -1, none.get());
            break;
        }
    } catch (const Exception &e) {
        // Joins both texts of the exception, because the name of the right may stand in either. If
        // nothing is thrown, the text stays empty and the check below fails.
        text = QString::fromUtf8(e.what()) + QLatin1Char(' ') + e.Message();
    }
    QVERIFY2(text.contains(right), qPrintable(text));
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM lagerboxen")).toInt(), 0);
    // No active pick-list run and no active run of a document on this workplace (16).
    QCOMPARE(Value(QStringLiteral("SELECT count(*) FROM lagerkommissionierung WHERE arbplz = 16 "
                                  "AND status < 3 AND (ispickliste = 1 OR belegnr IS NOT NULL)"))
                     .toInt(),
             0);
}

// --- Screenshots ---------------------------------------------------------------------------------

void tst_KommissionModes::screenshots()
{
    // Two revenue branches make the branch choice appear, which would otherwise be passed over and
    // could not be grabbed.
    Write(QStringLiteral("UPDATE kommpos SET erloesfiliale = 2 WHERE belegnr = 7002"));
    Start();
    const auto grabAt = [&](const QString &name, QSize size) {
        QVERIFY(fworld->SaveGrab(name, size));
    };
    // Walks the modes once for each size, a phone and a tablet format. Each mode has to be left
    // again before the next one starts, or the menu would not be there to click.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const auto grab = [&](const QString &name) {
            grabAt(name, size);
        };
        OpenScreen();
        QVERIFY(fscreen);
        grab(QStringLiteral("modes-menue"));
        fscreen->lbiEPO.button->click();
        Settle();
        grab(QStringLiteral("modes-gruppen"));
        // Finds the button by its object name, which works on whichever picker is current.
        TServicesFr::Host()
                .CurrentFrame()
                ->findChild<QPushButton *>(QStringLiteral("btnAlles"))
                ->click();
        Settle();
        Settle();
        TapTile(fscreen->flowLaySpedition, 1);
        grab(QStringLiteral("modes-spediteure"));
        fscreen->RAuswahlen->click();
        Settle();
        grab(QStringLiteral("modes-personal"));
        TapTile(fscreen->flowPersonals, fscreen->Tiles(fscreen->flowPersonals).first()->Tag());
        fscreen->Rectangle31->click();
        Settle();
        QTest::mouseClick(fscreen->RBottomInfo, Qt::LeftButton);
        Settle();
        grab(QStringLiteral("modes-warenliste"));
        TServicesFr::Host().CloseFree();
        Settle();
        // Leaves the run and confirms the question, which brings the menu back.
        fscreen->SchliessenClick();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        fscreen->lbiFilialMulti.button->click();
        Settle();
        TServicesFr::Host()
                .CurrentFrame()
                ->findChild<QPushButton *>(QStringLiteral("btnAlles"))
                ->click();
        Settle();
        Settle();
        grab(QStringLiteral("modes-filialen"));
        TapTile(fscreen->flowLayFil, 1);
        fscreen->Rectangle10->click();
        Settle();
        Scan(fscreen->Eboxinput, QStringLiteral("IC-BOX-1"));
        Settle();
        grab(QStringLiteral("modes-boxen"));
        fscreen->Rectangle36->click();
        Settle();
        grab(QStringLiteral("modes-ic-ean"));
        Scan(fscreen->EFilialMultiEan, Ean(200005));
        Settle();
        grab(QStringLiteral("modes-ic-fahrbefehle"));
        fscreen->Rectangle54->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        fscreen->lbiAbholungenEinzel.button->click();
        // A text without digits brings up the error page without creating a run, so this tab can
        // be left without a question.
        Scan(fscreen->EBelegNr, QStringLiteral("x"));
        Settle();
        grab(QStringLiteral("modes-einzelbeleg"));
        fscreen->Rectangle17->click();
        fscreen->lbiPickliste.button->click();
        Settle();
        grab(QStringLiteral("modes-picklisten"));
        fscreen->Rectangle63->click();
        fworld->form->GetDialog()->btnConfirm->click();
        Settle();
        // Closes the picking screen, so the next size opens a new one and does not take over its
        // state.
        TServicesFr::Host().CloseFree();
        Settle();
    }

    // The box states show at the handover of a box run: on a fresh sample, shown once and
    // grabbed at both sizes.
    fscreen = nullptr;
    // The same order as in cleanup(): the world must be gone before the server it was built on is
    // replaced.
    fworld.reset();
    fserver = std::make_unique<TRefServer>();
    Start();
    QString skipped;
    PickBoxRunToHandover(skipped);
    QVERIFY(fscreen->lvBoxesStatus->isVisibleTo(fscreen));
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        Settle();
        grabAt(QStringLiteral("modes-boxstatus"), size);
    }
}

// Supplies the program's main. The include after it brings in the generated meta-object code,
// which a Q_OBJECT class defined in a .cpp file needs.
VELKORA_TEST_MAIN(tst_KommissionModes)
#include "tst_KommissionModes.moc"
