/*
 * Drives the goods-receipt screen through serial numbers, pallets, the difference list and the
 * closing save, and checks the outcome on the screen, in the server's call log and in its
 * database. init() gives a test row its own reference server; OpenReceipt() builds the client
 * world on it at the first call, so a test that needs other data changes the database before it
 * opens the receipt concerned. OpenReceipt() also clears the call log, so later log checks see
 * only what the test itself caused. One test leaves the screen out and calls the server's methods
 * directly, to show that access is checked there as well.
 */
#include "PurchasingWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/WarenEingangFr.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "gui/blocks/pickers/FilialePickerFr.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QStackedWidget>

// Serial numbers, pallets and the finish of the goods receipt against the reference server's
// sample: receipt 603 on the electronic note W-7106 announces for the phone 200100 (position 1,
// no serial yet) three IMEIs and "X490154203237542", for 200050 (position 2, its serial taken,
// on pallet BH-2102 with "LM-EURO") one, and a line of 200406 without a position. Receipt 601
// (note W-601) and 602 (typed note, 200404 on pallet BH-2101 that has left the receipt) as in
// the capture's tests; BH-2001 is an empty pallet, "LM-HALB" a storage dimension.
class tst_WarenEingangFertig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // QtTest pairs a slot with its "_data" slot by name: serialValidity() runs once per row added
    // there, with init() and cleanup() around each row.
    void serialValidity_data();
    void serialValidity();
    void serialFrameTakesTicksAndLoadsMissing();
    void pallets();
    void weiter_data();
    void weiter();
    void weiterTwiceAddsOnce();
    void differenceFilterCycles();
    void speichernOhneZugang();
    void serverRefusesOtherBranchAndMissingRight();
    void branchPickerReloadsTheLists();
    void screenshots();

private:
    // Opens the saved receipt and waits until its positions are shown.
    TWarenEingangFr *OpenReceipt(int wenr);
    // Makes the position with this number the current one. If the list has no such position, the
    // earlier selection stays, so a wrong number shows up only in the checks that follow.
    void Select(TWarenEingangFr *s, int nr);
    // Returns the quantity the difference list shows for a position, or "-" if the position is not
    // listed. That keeps "absent" apart from a listed quantity of "0".
    QString MengeText(TWarenEingangFr *s, int nr);

    // Declared before fworld because members are destroyed in reverse order, and the world is
    // built on this server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<PurchasingWorld> fworld;
};

// QtTest calls this before each test function and each data row, so serials, pallets or settings
// written by one case never reach the next.
void tst_WarenEingangFertig::init()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_WarenEingangFertig::cleanup()
{
    // The world goes first, as it was constructed with a reference to the server. Resetting it
    // also makes the next OpenReceipt() log on afresh instead of reusing a client of the old
    // server.
    fworld.reset();
    fserver.reset();
}

// Works like a user: opens the screen, marks the receipt in the list of saved ones and presses the
// button that takes it. Returns null if the logon or the screen fails, so callers verify the
// pointer before using it.
TWarenEingangFr *tst_WarenEingangFertig::OpenReceipt(int wenr)
{
    // Created on first use and kept, so a second call within one test opens another receipt in the
    // same session.
    if (!fworld) {
        fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                                   QStringLiteral("anna123"));
        if (!fworld->ok)
            return nullptr;
    }
    auto *s = fworld->Open<TWarenEingangFr>(kWarenEingangScreen.ClassName(),
                                            [](TWarenEingangFr &w) { w.Init(); });
    fworld->Idle();
    if (!s)
        return nullptr;
    // The list items carry the receipt number as their tag, so the row is found by number and not
    // by its place in the list.
    for (int i = 0; i < s->ListView1->ItemCount(); ++i)
        if (s->ListView1->Item(i).tag == wenr)
            s->ListView1->setCurrentIndex(s->ListView1->model()->index(i, 0));
    s->VerwendenClick();
    fworld->Idle();
    // Opening a receipt makes server calls of its own; dropping them lets tests compare exact call
    // counts.
    fserver->ClearLog();
    return s;
}

void tst_WarenEingangFertig::Select(TWarenEingangFr *s, int nr)
{
    for (int i = 0; i < s->lvArtikels->ItemCount(); ++i)
        if (s->lvArtikels->ItemData(i, QStringLiteral("nr")).toInt() == nr) {
            s->lvArtikels->setCurrentIndex(s->lvArtikels->model()->index(i, 0));
            // The view's current row and the screen's current record are set separately. The
            // actions under test work on the selected position, so both must point to the same
            // one.
            s->SetRecNoByItem(i);
        }
}

QString tst_WarenEingangFertig::MengeText(TWarenEingangFr *s, int nr)
{
    for (int i = 0; i < s->lvDiffArtikels->ItemCount(); ++i)
        if (s->lvDiffArtikels->ItemData(i, QStringLiteral("nr")).toInt() == nr)
            return s->lvDiffArtikels->ItemData(i, QStringLiteral("Menge")).toString();
    return QStringLiteral("-");
}

void tst_WarenEingangFertig::serialValidity_data()
{
    // The columns must have the same names and types as the QFETCH lines in serialValidity().
    QTest::addColumn<int>("wenr");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("serial");
    // 1 recorded valid, 0 recorded invalid, -1 refused as a duplicate.
    QTest::addColumn<int>("expected");
    // With no announced serials there is nothing to compare against, so an arbitrary text counts
    // as valid.
    QTest::newRow("typed note announces none") << 602 << 2 << "ANY-1" << 1;
    QTest::newRow("announced for the article") << 603 << 1 << "490154203237518" << 1;
    // The note announces "X490154203237542"; only the first letter differs in case, which is
    // enough to make the serial invalid. The comparison is case-sensitive.
    QTest::newRow("letter case differs") << 603 << 1 << "x490154203237542" << 0;
    QTest::newRow("another article's serial") << 603 << 1 << "X490154203237599" << 0;
    // Position 2 of the same receipt already holds this serial, so it is refused outright and not
    // merely marked invalid.
    QTest::newRow("announced for the other article") << 603 << 1 << "353918052251906" << -1;
    QTest::newRow("recorded on another position") << 601 << 1 << "356938035643817" << -1;
}

void tst_WarenEingangFertig::serialValidity()
{
    QFETCH(int, wenr);
    QFETCH(int, nr);
    QFETCH(QString, serial);
    QFETCH(int, expected);
    TWarenEingangFr *s = OpenReceipt(wenr);
    QVERIFY(s);
    // Receipts 601 and 603 start with recorded serials, so the checks compare with this count and
    // not with zero.
    const int before = s->vtArtikelSerNrs.RecordCount();
    s->AddSerNr(nr, serial);
    QVERIFY(fworld->Idle());
    if (expected < 0) {
        QCOMPARE(fworld->DialogText(), QStringLiteral("Seriennummer ist bereits vorhanden!"));
        QCOMPARE(s->vtArtikelSerNrs.RecordCount(), before);
        // The duplicate is found on the client: neither the local table nor the server gets the
        // serial.
        QVERIFY(fserver->LogOf(QStringLiteral("AddSernr")).isEmpty());
        return;
    }
    QCOMPARE(s->vtArtikelSerNrs.RecordCount(), before + 1);
    // Locate also moves the table to the new record, so the "valid" flag read next belongs to this
    // serial.
    QVERIFY(s->vtArtikelSerNrs.Locate(QStringLiteral("SerNr"), serial));
    QCOMPARE(s->vtArtikelSerNrs.FieldByName(QStringLiteral("valid")).AsBoolean(), expected == 1);
    // Invalid serials are sent too. The row with the lower-case letter, for example, must log
    // [603,1,"x490154203237542"].
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddSernr")),
             QStringList{QStringLiteral("[%1,%2,\"%3\"]").arg(wenr).arg(nr).arg(serial)});
}

void tst_WarenEingangFertig::serialFrameTakesTicksAndLoadsMissing()
{
    TWarenEingangFr *s = OpenReceipt(603);
    QVERIFY(s);
    // SerialFrame() is cast because loading, ticking and taking over are called on TSerialNrFr
    // itself. A null result would mean that another kind of frame is in use.
    auto *frame = dynamic_cast<TSerialNrFr *>(s->SerialFrame());
    QVERIFY(frame);
    Select(s, 1);
    // Expecting two: "Laden" adds two of this article's announced serials, not the other's.
    s->ActivateSerNr(2);
    QCOMPARE(s->ActiveTab(), s->tiSerialNums);
    // The argument of ActivateSerNr() is added to the quantity already received. Position 1 has 0,
    // so the frame expects 0 + 2 = 2.
    QCOMPARE(frame->Menge(), 2);
    // Three serials are announced for this article, but loading stops at the expected number, so
    // two rows appear.
    frame->LadenClick();
    QCOMPARE(frame->RowCount(), 2);
    // Cancelling drops the loaded rows: the position keeps no serials, and the next activation
    // starts from quantity 0 again.
    s->SerialsCancel();
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QCOMPARE(s->GetSerNrCountForNr(1), 0);

    // Expecting three: all three of the article's IMEIs, unticked; two ticked are taken.
    Select(s, 1);
    s->ActivateSerNr(3);
    frame->LadenClick();
    QCOMPARE(frame->RowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        // The article's three IMEIs share this prefix. The serials "X490154203237542" and
        // "353918052251906" do not, so a row taken from elsewhere would fail here.
        QVERIFY(frame->RowText(row).startsWith(QStringLiteral("4901542032375")));
        QVERIFY(!frame->RowTicked(row));
    }
    // Rows 0 and 2 are ticked and row 1 is left out, so the selection is not simply the first two
    // rows.
    frame->SetRowTicked(0, true);
    frame->SetRowTicked(2, true);
    frame->UebernehmenClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 1));
    // The quantity follows the ticks: three were expected, two were ticked, so the position ends
    // at 2.
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("menge")).AsFloat(), 2.0);
    QCOMPARE(s->GetSerNrCountForNr(1), 2);
    // The unticked serial is kept as an invalid one. The count above therefore gives 2, while the
    // position as a whole does not pass as valid.
    QVERIFY(!s->IsAllSerNrValid(1));
    // The server stores all three rows, the unticked one included. This is why the frame lists
    // three again when it is reopened below.
    QCOMPARE(ServerValue(*fserver, QStringLiteral("SELECT count(*) FROM we_sernr WHERE wenr = "
                                                  "603 AND nr = 1"))
                     .toInt(),
             3);
    // Position 2 keeps its serial.
    QCOMPARE(s->GetSerNrCountForNr(2), 1);

    // Quantity 2 and one unit more expects 3; the frame lists three, so "Laden" adds nothing.
    Select(s, 1);
    s->ActivateSerNr(1);
    QCOMPARE(frame->Menge(), 3);
    // Two of the three listed serials are ticked, against an expected number of three.
    QCOMPARE(frame->CounterText().contains(QStringLiteral("2/3")), true);
    frame->LadenClick();
    QCOMPARE(frame->RowCount(), 3);
}

void tst_WarenEingangFertig::pallets()
{
    TWarenEingangFr *s = OpenReceipt(603);
    QVERIFY(s);
    // An invalid index clears the current row, which puts the screen in the state where no
    // position is selected.
    s->lvArtikels->setCurrentIndex(QModelIndex());
    s->btnPaletteClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Nichts ausgewählt."));
    // The message has to be answered before the test goes on, or it would still be there for the
    // next dialog check.
    fworld->AnswerMessage();
    QCOMPARE(s->ActiveArtikelTab(), s->tiArtikel);

    // The position's own pallet: asked whether it may change, found, nothing changed.
    Select(s, 2);
    s->btnPaletteClick();
    QCOMPARE(s->ActiveArtikelTab(), s->tiBehaelter);
    QCOMPARE(s->EPalette->text(), QStringLiteral("BH-2102"));
    // Entering the same pallet again still runs both lookups, but no insert follows because the
    // position already lies on it.
    QVERIFY(fworld->Enter(s->EPalette, QStringLiteral("BH-2102")));
    QCOMPARE(fserver->LogOf(QStringLiteral("IsPaletteInWarenEingang")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchPalette")).size(), 1);
    QVERIFY(fserver->LogOf(QStringLiteral("InsertArtikelBehaelter")).isEmpty());
    // The dimension field is filled from the pallet that was found, without being typed.
    QCOMPARE(s->ELagerbestandsmass->text(), QStringLiteral("LM-EURO"));

    // Position 1 lies on no pallet: the server is not asked whether it may change.
    struct Case
    {
        // One attempt to put position 1 on a pallet: the code typed, the message expected (empty
        // for none) and whether an insert must reach the server.
        const char *typed;
        const char *message;
        bool inserted;
    };
    // The accepted pallet must come last. Once position 1 lies on BH-2001, the server would be
    // asked whether that may change, and the check for an empty IsPaletteInWarenEingang log would
    // no longer hold.
    const Case cases[] = {{"BH-2102", "Palette ist nicht leer.", false},
                          {"BH-9999", "Palette nicht gefunden.", false},
                          {"BH-2001", "", true}};
    for (const Case &c : cases) {
        // Cleared per case, so the counts below belong to this pallet alone. The Save check after
        // the loop likewise sees only the calls of the last case.
        fserver->ClearLog();
        Select(s, 1);
        s->btnPaletteClick();
        QVERIFY(fworld->Enter(s->EPalette, QString::fromLatin1(c.typed)));
        QVERIFY2(fserver->LogOf(QStringLiteral("IsPaletteInWarenEingang")).isEmpty(), c.typed);
        QCOMPARE(fworld->DialogText(), QString::fromUtf8(c.message));
        fworld->AnswerMessage();
        QCOMPARE(fserver->LogOf(QStringLiteral("InsertArtikelBehaelter")).size(),
                 c.inserted ? 1 : 0);
    }
    QCOMPARE(s->EPalette->text(), QStringLiteral("BH-2001"));
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 1));
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("lagerbehaelternr")).AsInteger(), 2001);
    // Accepting the pallet saves the position at once. The values are pallet 2001, article 200100,
    // receipt 603 and position 1, followed by a 0.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("Save")),
             QStringList{QStringLiteral("[2001,200100,603,1,0]")});

    // An unknown dimension leaves the sub-tab and the fields as they were.
    fserver->ClearLog();
    // The server is asked once and refuses. The position's dimension then stays null and nothing
    // is saved.
    QVERIFY(fworld->Enter(s->ELagerbestandsmass, QStringLiteral("LM-NIX")));
    QCOMPARE(fserver->LogOf(QStringLiteral("UpdateBestandMass")).size(), 1);
    QCOMPARE(s->ActiveArtikelTab(), s->tiBehaelter);
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 1));
    QVERIFY(s->vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode")).IsNull());
    QVERIFY(fserver->LogOf(QStringLiteral("Save")).isEmpty());
    // An accepted one is taken and leads back to the list.
    QVERIFY(fworld->Enter(s->ELagerbestandsmass, QStringLiteral("LM-HALB")));
    QCOMPARE(s->ActiveArtikelTab(), s->tiArtikel);
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 1));
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("LagerMasseBarcode")).AsString(),
             QStringLiteral("LM-HALB"));
    // The log was last cleared before the refused dimension, and no save had followed that one, so
    // this single call comes from "LM-HALB".
    QCOMPARE(fserver->LogOf(QStringLiteral("Save")).size(), 1);

    // A pallet that has left the receipt changes neither way.
    s = OpenReceipt(602);
    QVERIFY(s);
    Select(s, 3);
    s->btnPaletteClick();
    QVERIFY(fworld->Enter(s->EPalette, QStringLiteral("BH-2001")));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Palette kann nicht geändert werden."));
    fworld->AnswerMessage();
    QVERIFY(fworld->Enter(s->ELagerbestandsmass, QStringLiteral("LM-HALB")));
    QCOMPARE(fworld->DialogText(), QStringLiteral("rs_LagerbestandsmassNichtGefunden"));
    fworld->AnswerMessage();
    // Both refusals come before the lookups: neither the pallet search nor the dimension update
    // reaches the server.
    QVERIFY(fserver->LogOf(QStringLiteral("SearchPalette")).isEmpty());
    QVERIFY(fserver->LogOf(QStringLiteral("UpdateBestandMass")).isEmpty());
}

void tst_WarenEingangFertig::weiter_data()
{
    // "palletTab" tells whether the pallet sub-tab is in use, and "step" names the tab that must
    // be active after "Weiter".
    QTest::addColumn<int>("wenr");
    QTest::addColumn<bool>("palletTab");
    // SQL run on the server's database before the screen opens.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("step");
    QTest::newRow("typed note") << 602 << false << ""
                                << ""
                                << "tiFinish";
    // The quantity of position 1 is set to 8 so that receipt 601 agrees with its note. Left as it
    // is, the same receipt ends on the difference list, as differenceFilterCycles() shows.
    QTest::newRow("note matched")
            << 601 << false << "UPDATE we_positionen SET menge = 8 WHERE wenr = 601 AND nr = 1"
            << ""
            << "tiFinish";
    QTest::newRow("note line without position") << 603 << false << ""
                                                << ""
                                                << "tiDiff";
    // With the pallet tab in use, a position without pallet data stops "Weiter" with this message,
    // and the screen stays on the article entry.
    QTest::newRow("positions without pallet")
            << 602 << true << ""
            << "Bitte erfassen Sie für alle Positionen die Paletten-Nr. und ein Lagerbestandsmaß."
            << "tiArtikelErfassung";
}

void tst_WarenEingangFertig::weiter()
{
    QFETCH(int, wenr);
    QFETCH(bool, palletTab);
    QFETCH(QString, before);
    QFETCH(QString, message);
    QFETCH(QString, step);
    // Without a standard goods-receipt place the screen shows no pallet tab. The setting is
    // changed before the receipt is opened so that the screen starts with it; the check on
    // BehaelterTabVisible() confirms that it took effect.
    if (!palletTab)
        QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                                  QStringLiteral("UPDATE lagereinstellungen SET standardweplatz "
                                                 "= NULL")));
    if (!before.isEmpty())
        QVERIFY(ChangeFromOutside(fserver->DatabaseFile(), before));
    TWarenEingangFr *s = OpenReceipt(wenr);
    QVERIFY(s);
    QCOMPARE(s->BehaelterTabVisible(), palletTab);
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), message);
    // The data rows are built before a screen exists, so they name the tab as text and it is
    // turned into the widget here.
    const std::map<QString, QWidget *> steps{
            {QStringLiteral("tiFinish"), s->tiFinish},
            {QStringLiteral("tiDiff"), s->tiDiff},
            {QStringLiteral("tiArtikelErfassung"), s->tiArtikelErfassung}};
    QCOMPARE(s->ActiveTab(), steps.at(step));
    if (wenr == 603) {
        // The note's 200406 got a position at 0, listed with the phone that lacks its three.
        QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddArtikel")).size(), 1);
        // Only the receipt and the article are compared; the remaining values of the call are left
        // open.
        QVERIFY(LoggedParams(*fserver, QStringLiteral("AddArtikel"))
                        .front()
                        .startsWith(QStringLiteral("[603,200406,")));
        QCOMPARE(s->lvDiffArtikels->ItemCount(), 2);
        QCOMPARE(MengeText(s, 1), QStringLiteral("0"));
        QCOMPARE(MengeText(s, 3), QStringLiteral("0"));
        // Position 2 has its one announced serial, so it is no difference and must be missing from
        // the list.
        QCOMPARE(MengeText(s, 2), QStringLiteral("-"));
        for (int i = 0; i < s->lvDiffArtikels->ItemCount(); ++i)
            if (s->lvDiffArtikels->ItemData(i, QStringLiteral("nr")).toInt() == 1)
                QCOMPARE(s->lvDiffArtikels->ItemData(i, QStringLiteral("BelegMengeVal")).toString(),
                         QStringLiteral("3"));
        QCOMPARE(s->txtDiffLieferschein->text().startsWith(QStringLiteral("W-7106 / ")), true);
        QVERIFY(!s->txtDiffLieferschein->text().contains(QLatin1Char(':')));
    }
}

void tst_WarenEingangFertig::weiterTwiceAddsOnce()
{
    QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                              QStringLiteral("UPDATE lagereinstellungen SET standardweplatz = "
                                             "NULL")));
    TWarenEingangFr *s = OpenReceipt(603);
    QVERIFY(s);
    // Holds back the answer to one call of the first run by 300 ms, so the second click surely
    // falls into a run that is still going.
    fserver->AddFault({{"method", "GetFirstEditablePosition"}, {"delayMs", 300}});
    s->btnFertigClick();
    QVERIFY(!s->btnWeiter->isEnabled());
    // Calling the handler directly gets past the disabled button. The handler itself must ignore
    // the second call, or article 200406 would be added twice.
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("AddArtikel")).size(), 1);
    QCOMPARE(s->ActiveTab(), s->tiDiff);
    QVERIFY(s->btnWeiter->isEnabled());

    // A serial position whose count does not match stops "Weiter" on its serial frame.
    s->AlleposScanClick();
    QVERIFY(fworld->Idle());
    s = OpenReceipt(601);
    QVERIFY(s);
    Select(s, 3);
    // Raises serial position 3 to quantity 3. Cancelling the serials then leaves the quantity but
    // not the matching number of serials, which is the mismatch "Weiter" has to catch.
    s->MengeChange(QStringLiteral("3"));
    QVERIFY(fworld->Idle());
    s->SerialsCancel();
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Die Anzahl der Seriennummern stimmt nicht. Bitte korrigieren Sie!"));
    QCOMPARE(s->ActiveTab(), s->tiSerialNums);
    // The frame opens for the position at fault with its full quantity, so the user can correct it
    // on the spot.
    QCOMPARE(s->SerialsNr(), 3);
    QCOMPARE(s->SerialFrame()->Menge(), 3);
}

void tst_WarenEingangFertig::differenceFilterCycles()
{
    QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                              QStringLiteral("UPDATE lagereinstellungen SET standardweplatz = "
                                             "NULL")));
    TWarenEingangFr *s = OpenReceipt(601);
    QVERIFY(s);
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(s->ActiveTab(), s->tiDiff);
    // The list starts unfiltered, so this is the full number of differences that the filtered
    // counts are held against.
    const int all = s->lvDiffArtikels->ItemCount();
    QVERIFY(all > 0);
    int seen = 0;
    // Each click moves one step on: reasons 0, 1 and 2, then -1 for no filter. The frame around
    // the filter button is outlined only while a filter is active.
    for (const int tag : {0, 1, 2, -1}) {
        s->btnFilterClick();
        QCOMPARE(s->DiffFilterTag(), tag);
        QCOMPARE(s->rectFilter->property("outlined").toBool(), tag != -1);
        if (tag == -1)
            continue;
        for (int i = 0; i < s->lvDiffArtikels->ItemCount(); ++i)
            QCOMPARE(s->lvDiffArtikels->ItemData(i, QStringLiteral("_grund")).toInt(), tag);
        seen += s->lvDiffArtikels->ItemCount();
    }
    QCOMPARE(s->lvDiffArtikels->ItemCount(), all);
    // A row has one reason and is counted at most once, so the sum cannot exceed the total. It may
    // be smaller if a row has a reason outside 0 to 2.
    QVERIFY(seen <= all);
    // "Scan abschliessen" leaves the differences as they are.
    s->btnAbschliessenClick();
    QCOMPARE(s->ActiveTab(), s->tiFinish);
    // Scanning can be closed with differences left, but booking stays locked. Printing the labels,
    // tried next, still works.
    QVERIFY(!s->btnZugangBuchen->isEnabled());
    s->EtikettenDruckenClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("PrintEtiketten")),
             QStringList{QStringLiteral("[601]")});
}

void tst_WarenEingangFertig::speichernOhneZugang()
{
    QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                              QStringLiteral("UPDATE lagereinstellungen SET standardweplatz = "
                                             "NULL")));
    // Without a pallet nothing is sent; the screen starts over on its saved lists.
    TWarenEingangFr *s = OpenReceipt(602);
    QVERIFY(s);
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(s->ActiveTab(), s->tiFinish);
    Select(s, 1);
    s->btnSaveClick();
    QVERIFY(fworld->Idle());
    QVERIFY(fserver->LogOf(QStringLiteral("Save")).isEmpty());
    // Back on the list of receipts with an empty position table: saving has closed the receipt
    // even though no call was needed.
    QCOMPARE(s->ActiveTab(), s->tiScanList);
    QVERIFY(s->vtArtikels.IsEmpty());

    // With a pallet the values go out as they stood; a refusal is shown on the receipt it
    // concerns, and a second tap while the first runs sends nothing more. The server puts the
    // pallet on its goods-receipt place.
    QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                              QStringLiteral("UPDATE lagereinstellungen SET standardweplatz = 1")));
    s = OpenReceipt(603);
    QVERIFY(s);
    s->btnAbschliessenClick();
    Select(s, 2);
    // The fault applies once: the first save fails with status 500 and the later retry goes
    // through.
    fserver->AddFault(
            {{"method", "Save"}, {"status", 500}, {"body", "Lager belegt"}, {"times", 1}});
    s->btnSaveClick();
    // The second tap comes before Idle(), while the first save is still running. The log must
    // therefore show one call.
    s->btnSaveClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("Save")).size(), 1);
    QVERIFY(!fworld->DialogText().isEmpty());
    fworld->AnswerMessage();
    // After the failure the receipt stays open with its positions, and the button is enabled
    // again, so the user can retry without entering anything anew.
    QCOMPARE(s->ActiveTab(), s->tiFinish);
    QVERIFY(!s->vtArtikels.IsEmpty());
    QVERIFY(s->btnSave->isEnabled());
    s->btnSaveClick();
    QVERIFY(fworld->Idle());
    // The log was not cleared in between, so it holds the failed call and the successful one.
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("Save")).size(), 2);
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("Save")).last(),
             QStringLiteral("[2102,200050,603,2,1]"));
    QCOMPARE(s->ActiveTab(), s->tiScanList);
}

void tst_WarenEingangFertig::serverRefusesOtherBranchAndMissingRight()
{
    TNullableInteger none;
    // An empty table with the serial fields, needed as an argument for SaveWareneingangsSerial().
    auto table = std::make_unique<MemTable>();
    table->AddField(QStringLiteral("WareneingangsNr"), FieldType::Integer);
    table->AddField(QStringLiteral("SerNr"), FieldType::String, 50);
    table->AddField(QStringLiteral("lsnr"), FieldType::String, 25);
    table->AddField(QStringLiteral("Nr"), FieldType::Integer);
    table->Open();
    // "aushilfe" holds no goods-receipt right; anna may not reach branch 2's receipt 500.
    for (const auto &[user, password, wenr] :
         {std::tuple{"aushilfe", "aushilfe1", 603}, std::tuple{"anna", "anna123", 500}}) {
        auto module
                = LoggedOnAs(*fserver, QString::fromLatin1(user), QString::fromLatin1(password));
        // The logon itself must work for both users, so the exceptions below come from the
        // individual calls and not from a missing session.
        QVERIFY(module);
        TLogistikMethodsDMClient *c = module->GetLogistikMethodsDMClient();
        QVERIFY_THROWS_EXCEPTION(std::exception, c->AddSernr(wenr, 1, QStringLiteral("S-1")));
        QVERIFY_THROWS_EXCEPTION(std::exception, c->SaveWareneingangsSerial(wenr, 1, table.get()));
        QVERIFY_THROWS_EXCEPTION(std::exception, c->InsertArtikelBehaelter(200100, wenr, 1, 2001));
        QVERIFY_THROWS_EXCEPTION(std::exception, c->Save(2102, 200050, wenr, 2, 1));
        QVERIFY_THROWS_EXCEPTION(std::exception, c->PrintEtiketten(wenr));
        // This call carries no receipt number, so it cannot be tied to the foreign receipt 500.
        // Only the missing right is tested with it.
        if (QLatin1String(user) == QLatin1String("aushilfe"))
            QVERIFY_THROWS_EXCEPTION(std::exception,
                                     c->UpdateBestandMass(QStringLiteral("LM-HALB"), 2001, &none));
    }
    // An exception alone would not prove that nothing was written, so the database is checked for
    // the serials of both receipts.
    QCOMPARE(ServerValue(*fserver, QStringLiteral("SELECT count(*) FROM we_sernr WHERE wenr IN "
                                                  "(500, 603) AND nr = 1"))
                     .toInt(),
             0);
}

void tst_WarenEingangFertig::branchPickerReloadsTheLists()
{
    TWarenEingangFr *s = OpenReceipt(603);
    QVERIFY(s);
    s->HomeClick();
    QVERIFY(fworld->Idle());
    // The lists were already loaded when the screen opened; only the reload after the choice may
    // count.
    fserver->ClearLog();
    s->btnFiliale->click();
    QVERIFY(fworld->Idle());
    auto *picker = qobject_cast<TFilialePickerFr *>(s->ActiveTab());
    QVERIFY(picker);
    int own = -1;
    // Finds the branch shown on the button by its text. Choosing the branch already set must still
    // reload the lists.
    for (int i = 0; i < picker->List()->ItemCount(); ++i)
        if (picker->List()->Item(i).text == s->btnFiliale->text())
            own = i;
    QVERIFY(own >= 0);
    picker->ItemClicked(own);
    QVERIFY(fworld->Idle());
    QCOMPARE(s->ActiveTab(), s->tiScanList);
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("Scanlisten")),
             QStringList{QStringLiteral("[1]")});
    QCOMPARE(s->ListView1->ItemCount(), 3);
}

void tst_WarenEingangFertig::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    // Pictures are made only on request. Without the variable the test is reported as skipped, not
    // as passed.
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    TWarenEingangFr *s = OpenReceipt(603);
    QVERIFY(s);
    // Saves the form in a narrow and a wide size, with the width in the file name, for example
    // "we-serials-400.png" and "we-serials-1024.png".
    const auto grab = [&](const QString &name) {
        for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
            fworld->form->resize(size);
            // Lets the pending layout and paint events run, so the picture shows the new size.
            QCoreApplication::processEvents();
            fworld->form->grab().save(
                    QStringLiteral("%1/%2-%3.png").arg(dir, name).arg(size.width()));
        }
    };
    Select(s, 1);
    s->ActivateSerNr(3);
    dynamic_cast<TSerialNrFr *>(s->SerialFrame())->LadenClick();
    grab(QStringLiteral("we-serials"));
    s->SerialsCancel();
    Select(s, 2);
    s->btnPaletteClick();
    grab(QStringLiteral("we-palette"));
    s->BBackFromPaletteClick();
    // Switches the pallet tab off for the remaining pictures; otherwise position 1, which has no
    // pallet, would stop "Weiter" before the difference list.
    QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                              QStringLiteral("UPDATE lagereinstellungen SET standardweplatz = "
                                             "NULL")));
    s = OpenReceipt(603);
    s->btnFertigClick();
    QVERIFY(fworld->Idle());
    grab(QStringLiteral("we-diff"));
    s->btnAbschliessenClick();
    grab(QStringLiteral("we-finish"));
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included at the end, after the class is complete.
VELKORA_TEST_MAIN(tst_WarenEingangFertig)
#include "tst_WarenEingangFertig.moc"
