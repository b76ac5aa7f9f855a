/*
 * Drives the purchasing screen in the real shell against a reference server, from the document
 * book through a new order to the close-out. Each test starts with a new server, a signed-in world
 * and an emptied call log; OpenScreen opens the screen and NewOrder starts an order whose rows
 * live in the detail frame's vtArtikel. Actions send their requests in the background, so a test
 * calls fworld->Idle() before it looks at the answers. Results are read from the rows, the lists,
 * the dialog, the server's log and its database. Several tests leave Idle out on purpose, to act
 * while a request is still on its way.
 */
#include "PurchasingWorld.h"

#include "api/EinkaufMethodsDMClient.h"
#include "app/purchasing/ArtikelLieferantenFr.h"
#include "app/purchasing/BestellungDetailFr.h"
#include "app/purchasing/BestellungEditFrames.h"
#include "app/purchasing/BestellungFr.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/EBuchSucheFr.h"
#include "app/purchasing/EinkaufAbschlussFr.h"
#include "app/purchasing/EinkaufLieferantFr.h"
#include "gui/blocks/base/GridSettingsDM.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "services/GlobalProperties.h"
#include "shared/EinkaufDSShared.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>

// The purchasing screen against the reference server's sample: 130 documents of today by anna
// (the signed-in buyer), older ones of others; articles 950001 (proposal 5), 950002 (unit 6
// bound), 950003 (nothing set), 950004 (discontinued), 950005 (of supplier 70001) and 950006
// (its first order is answered with 0), all of supplier 70000 but 950005.
class tst_Bestellung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void articlesOpenKindsAndGoIntoEveryNewOrder();
    void backOnDocumentNeedsNoQuestion();
    void documentOnAPhoneKeepsThePhonesWidth();
    void emptyOrderGoesWithoutQuestion();
    void graduatedPricesFollowTheQuantity();
    void listPriceTypedByHand();
    void priceAnswersGoToTheirOwnRows();
    void closeOutAsksAndPlacesWithOrderNumbers();
    void supplierChangeRunsTheChain();
    void firstQuantitiesAndTotal();
    void pickingAgainConfirmsAndAddsNothing();
    void supplierRestrictionKeepsOthersOut();
    void filterHidesConfirmedRows();
    void deletingTheLastRowLeavesZero();
    void quantityAskedOnlyForSinglePick();
    void quantityTypedIntoItsCell();
    void tappedGridRowIsTheOneUsed();
    void cancelledChangeKeepsTheRow();
    void valuePopupKeepsTheTabletKeyboardDown_data();
    void valuePopupKeepsTheTabletKeyboardDown();
    void infoTextsTakeTwentyCharacters();
    void viewIsKeptForTheNextOrder();
    void orderOfTwoSuppliersIsOneCall();
    void failedOrderKeepsTheRows();
    void secondSaveWhileFirstRunsPlacesNothing();
    void laterDocumentWins();
    void pdfIsWritten();
    void bookPagesAndSortOrder();
    void filtersSearchOnReturnToList();
    void todayMineIsOneSearch();
    void serverChecksTheOrder();
    void screenshots();

private:
    // Without articles the screen opens on the book; with articles the popover with the kinds of
    // order opens by itself, and they go into every order begun on this screen.
    TBestellungFr *OpenScreen(const QList<int> &artnrs = {});
    // Starts an order of the first kind and adds artnrs to whatever OpenScreen handed over. The
    // result is the screen's one detail frame, so the pointer stays good for later orders on the
    // same screen.
    TBestellungDetailFr *NewOrder(TBestellungFr *s, const QList<int> &artnrs = {});
    double Menge(TBestellungDetailFr *d, int artnr);
    // A field of the row of artnr; -1 when there is no such row.
    double Field(TBestellungDetailFr *d, int artnr, const char *name);
    bool HasRow(TBestellungDetailFr *d, int artnr);
    // Yes presses btnConfirm and no presses btnNoConfirm, whatever their captions say. In the
    // packing-unit question both carry a quantity, so there "no" means the larger one, for example
    // 12 instead of 6.
    void Answer(bool yes)
    {
        TDialogF *dialog = fworld->form->GetDialog();
        (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
        fworld->Tick();
    }
    // Counts the calls of one method since the log was last cleared, so a test that cares about a
    // single step clears the log right before it.
    int CountLogged(const QString &method) { return int(fserver->LogOf(method).size()); }

    // The world works on a reference to the server, so the server is declared first and destroyed
    // last. cleanup releases the three in the same reverse order.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<PurchasingWorld> fworld;
    // The column settings store the start-up makes before any screen.
    std::unique_ptr<TGridSettingsDM> fgridSettings;
};

void tst_Bestellung::init()
{
    // The order matters: the server must exist before the world signs in to it, and the column
    // settings must exist before a test opens a screen.
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                               QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fgridSettings = std::make_unique<TGridSettingsDM>();
    // The main frame sets it at start.
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility), true);
    // Signing in makes calls of its own; without this they would be counted with those of the
    // test.
    fserver->ClearLog();
}

void tst_Bestellung::cleanup()
{
    // The world is closed before it is destroyed. It need not be the one init made, because
    // serverChecksTheOrder and screenshots put others in its place.
    if (fworld)
        fworld->Close();
    fgridSettings.reset();
    fworld.reset();
    fserver.reset();
}

TBestellungFr *tst_Bestellung::OpenScreen(const QList<int> &artnrs)
{
    // The list is captured by value, so the callback has its own copy and does not depend on the
    // caller's list.
    auto *s = fworld->Open<TBestellungFr>(kBestellungScreen.ClassName(),
                                          [artnrs](TBestellungFr &b) { b.InitArtikel(artnrs); });
    fworld->Idle();
    return s;
}

TBestellungDetailFr *tst_Bestellung::NewOrder(TBestellungFr *s, const QList<int> &artnrs)
{
    s->EinkaufArtClicked(0);
    if (!artnrs.isEmpty())
        s->BestellungDetailFr1->AddArtikel(artnrs);
    fworld->Idle();
    return s->BestellungDetailFr1;
}

double tst_Bestellung::Field(TBestellungDetailFr *d, int artnr, const char *name)
{
    // Goes through the table by position and turns each position into a row with RowAt, as the
    // table's order differs from the order of entry. An empty field reads as 0, so only -1 tells
    // that the article is missing.
    MemTable &t = d->vtArtikel;
    for (int pos = 0; pos < t.RecordCount(); ++pos)
        if (t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt() == artnr)
            return t.FieldByName(QLatin1String(name)).VariantAt(t.RowAt(pos)).toDouble();
    return -1;
}

double tst_Bestellung::Menge(TBestellungDetailFr *d, int artnr)
{
    MemTable &t = d->vtArtikel;
    for (int pos = 0; pos < t.RecordCount(); ++pos)
        if (t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt() == artnr)
            return t.FieldByName(QStringLiteral("menge")).VariantAt(t.RowAt(pos)).toDouble();
    return -1;
}

bool tst_Bestellung::HasRow(TBestellungDetailFr *d, int artnr)
{
    // Rests on Menge giving -1 for a missing article; a row with quantity 0 still counts as
    // present.
    return Menge(d, artnr) >= 0;
}

void tst_Bestellung::articlesOpenKindsAndGoIntoEveryNewOrder()
{
    TBestellungFr *s = OpenScreen({950003});
    QVERIFY(s);
    // The popover opens as soon as the kinds are there, each with its picture by position.
    QVERIFY(s->KindPopoverOpen());
    // The server knows five kinds but there are pictures for four, so positions 0 to 3 carry a
    // picture name in UserRole + 1 and position 4 has none. UserRole itself holds the number of
    // the kind, which the order takes over.
    QCOMPARE(s->lvEinkaufArt->count(), 5);
    QCOMPARE(s->lvEinkaufArt->item(0)->data(Qt::UserRole + 1).toString(),
             QStringLiteral("Shopping_cart 64x64"));
    QCOMPARE(s->lvEinkaufArt->item(3)->data(Qt::UserRole + 1).toString(),
             QStringLiteral("rfq 64x64"));
    // A kind beyond the four pictures is listed without one.
    QVERIFY(s->lvEinkaufArt->item(4)->data(Qt::UserRole + 1).isNull());
    QVERIFY(s->lvEinkaufArt->item(4)->icon().isNull());

    s->EinkaufArtClicked(1);
    fworld->Idle();
    TBestellungDetailFr *d = s->BestellungDetailFr1;
    QVERIFY(d->GetCreatingNew());
    QVERIFY(!s->KindPopoverOpen());
    QCOMPARE(d->FEinkaufsArtNr, s->lvEinkaufArt->item(1)->data(Qt::UserRole).toInt());
    // 950003 has neither proposal nor packing unit, so its first quantity falls back to 1.
    QCOMPARE(Menge(d, 950003), 1.0);
    // One article asked for and added is confirmed at once.
    QVERIFY(d->IsConfirmed(950003));
    QVERIFY(!s->ToolBar1->isVisible());
    QCOMPARE(s->GridSettingsName(), QStringLiteral("TBestellungDetailFr_gridArtikel"));

    // Back while writing asks; "Nein" keeps the order, "Ja" drops it.
    bool handled = false, closeMe = true;
    s->BackButtonClicked(handled, closeMe);
    // handled with closeMe false tells the shell that the screen used the button itself and stays
    // open, here to put its question.
    QVERIFY(handled && !closeMe);
    QCOMPARE(fworld->DialogText(), QString::fromLatin1(TBestellungFr::kQuestion));
    Answer(false);
    QVERIFY(d->GetCreatingNew());
    s->BackButtonClicked(handled, closeMe);
    Answer(true);
    QVERIFY(!d->GetCreatingNew());
    QCOMPARE(d->vtArtikel.RecordCount(), 0);

    // The next order gets the handed-over article again.
    NewOrder(s);
    QCOMPARE(d->vtArtikel.RecordCount(), 1);
    QCOMPARE(Menge(d, 950003), 1.0);
}

// Looking at a stored document loses nothing, so back returns to the book without asking, and only
// a second back leaves the screen.
void tst_Bestellung::backOnDocumentNeedsNoQuestion()
{
    TBestellungFr *s = OpenScreen();
    QVERIFY(s);
    QVERIFY(!s->KindPopoverOpen());
    s->EBuchItemClicked(910001);
    fworld->Idle();
    TBestellungDetailFr *d = s->BestellungDetailFr1;
    QVERIFY(d->isVisible());
    QVERIFY(!d->GetCreatingNew());
    QCOMPARE(d->vtEinkauf.RecordCount(), 1);
    // Document and new order use different grids, and each keeps its column settings under its own
    // name.
    QCOMPARE(s->GridSettingsName(), QStringLiteral("TBestellungDetailFr_gridData"));
    bool handled = false, closeMe = true;
    s->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !closeMe);
    QVERIFY(fworld->DialogText().isEmpty());
    QVERIFY(!d->isVisible());
    QVERIFY(s->PanelShown());
    QVERIFY(!s->CloseNeedConfirmation());
    s->BackButtonClicked(handled, closeMe);
    // handled is still true from the call before, so the screen must set it to false itself to
    // hand the button back to the shell.
    QVERIFY(!handled);
}

// On a phone the book gives way to the document: the screen never grows beyond the phone, and the
// document starts at its left edge.
void tst_Bestellung::documentOnAPhoneKeepsThePhonesWidth()
{
    // The form gets its phone size, and the resize is worked off, before the screen is opened, so
    // the screen lays itself out for 400 pixels from the start.
    fworld->form->resize(400, 720);
    QCoreApplication::processEvents();
    TBestellungFr *s = OpenScreen();
    QVERIFY(s);
    s->EBuchItemClicked(910001);
    fworld->Idle();
    QVERIFY(!s->PanelShown());
    QVERIFY(s->BestellungDetailFr1->isVisible());
    QCOMPARE(fworld->form->width(), 400);
    QCOMPARE(s->BestellungDetailFr1->x(), 0);
}

// A new order without articles has nothing to lose: back and closing drop it without asking,
// and articles asked for by an order dropped meanwhile do not turn up in the next one.
void tst_Bestellung::emptyOrderGoesWithoutQuestion()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s);
    QVERIFY(d->GetCreatingNew());
    QVERIFY(!s->CloseNeedConfirmation());
    // CloseNeedConfirmation does more than answer: when it returns true it has also put the
    // question on the screen. Both are checked, here that neither happens.
    QVERIFY(fworld->DialogText().isEmpty());
    bool handled = false, closeMe = true;
    s->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !closeMe);
    QVERIFY(fworld->DialogText().isEmpty());
    QVERIFY(!d->GetCreatingNew());
    QVERIFY(!d->isVisible());
    QVERIFY(s->PanelShown());
    QVERIFY(s->ToolBar1->isVisible());

    // Articles asked for, the order dropped before they came: they are not entered.
    s->EinkaufArtClicked(0);
    // There is no Idle between asking and going back, so the answer with the two articles arrives
    // when its order no longer exists.
    d->AddArtikel({950001, 950003});
    s->BackButtonClicked(handled, closeMe);
    fworld->Idle();
    QVERIFY(fworld->DialogText().isEmpty());
    QVERIFY(d->vtArtikel.IsEmpty());
    // The detail frame is the same one as before, so a late answer could still find a table to
    // write to. Only the article of the new order may be in it.
    NewOrder(s, {950003});
    QVERIFY(HasRow(d, 950003));
    QVERIFY(!HasRow(d, 950001));
    // With an article the question is back.
    QVERIFY(s->CloseNeedConfirmation());
    QCOMPARE(fworld->DialogText(), QString::fromLatin1(TBestellungFr::kQuestion));
    // Takes the question away again, so that no dialog is open when the test ends.
    Answer(false);
}

// 950007's agreement: from 10 units 8.00, from 5 units 9.00, else the normal 10.50. 950010 has no
// agreement, so its graduated prices come back empty. First quantities keep the delivered prices
// and ask for none.
void tst_Bestellung::graduatedPricesFollowTheQuantity()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950007, 950010});
    // The first quantities, here 1 each, come with their prices, so the log must hold no request
    // for graduated prices yet.
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 0);
    // The last case goes back to 3 on purpose: after 12 units at 8.00 the row must find its normal
    // price of 10.50 again and not keep the lower one.
    const std::pair<double, double> cases[] = {{3, 10.5}, {7, 9}, {12, 8}, {3, 10.5}};
    for (const auto &[menge, rechEK] : cases) {
        // MengeChanged works on the article in FCurrentArtNr and takes the quantity as text, as a
        // popup would deliver it.
        d->FCurrentArtNr = 950007;
        d->MengeChanged(QString::number(menge));
        fworld->Idle();
        QCOMPARE(Menge(d, 950007), menge);
        QCOMPARE(Field(d, 950007, "rechEK_BE"), rechEK);
        QCOMPARE(Field(d, 950007, "rechEK_BESum"), rechEK * menge);
    }
    // One request per change of quantity, four in all; the fourth shows that a quantity priced
    // before is asked for again.
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 4);

    const double delivered = Field(d, 950010, "rechEK_BE");
    QVERIFY(delivered > 0);
    d->FCurrentArtNr = 950010;
    d->MengeChanged(QStringLiteral("4"));
    fworld->Idle();
    // The request is sent for an article without an agreement too. Its empty answer leaves the
    // price alone, but the row sum still follows the quantity: four times the delivered price.
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 5);
    QCOMPARE(Field(d, 950010, "rechEK_BE"), delivered);
    QCOMPARE(Field(d, 950010, "rechEK_BESum"), delivered * 4);
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(3 * 10.5 + delivered * 4));
}

// 950008's agreement takes 4 % and 2 % off the list price and has no graduated prices.
void tst_Bestellung::listPriceTypedByHand()
{
    const QLocale system;
    // The price is typed with a decimal comma, so the test needs a German locale. The guard
    // restores the old one even when a failed check leaves the test early; otherwise later tests
    // would run with the wrong locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(system); });
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950008});
    const double listeBefore = Field(d, 950008, "listenEK_BE");
    const double rechBefore = Field(d, 950008, "rechEK_BE");
    // Plays one change of the list price: makes the article current, opens the popup, sets the
    // text and applies it. A failed check in here ends only the lambda.
    const auto type = [&](const QString &text) {
        d->FCurrentArtNr = 950008;
        d->ListenEKClick();
        QVERIFY(d->ValuePopup());
        QCOMPARE(d->ValuePopup()->lblTitle->text(), QStringLiteral("Neuer Listen-EK"));
        d->ValuePopup()->edtValue->setText(text);
        d->ValuePopup()->AnwendenClick();
        fworld->Idle();
    };
    type(QStringLiteral("abc"));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Kein gültiger Preis!"));
    fworld->AnswerMessage();
    QCOMPARE(Field(d, 950008, "listenEK_BE"), listeBefore);
    QCOMPARE(Field(d, 950008, "rechEK_BE"), rechBefore);
    // A text that is no number is refused on the client, so nothing is sent to the server and the
    // row keeps both prices.
    QCOMPARE(CountLogged(QStringLiteral("ComputeEK")), 0);

    type(QStringLiteral("12,50"));
    QVERIFY(fworld->DialogText().isEmpty());
    QCOMPARE(CountLogged(QStringLiteral("ComputeEK")), 1);
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 1);
    const double menge = Menge(d, 950008);
    QCOMPARE(Field(d, 950008, "listenEK_BE"), 12.5);
    // 12.50 less 4 % is 12.00, and less 2 % of that 11.76. Row sum and order total are built from
    // the 12.00, not from the net price.
    QCOMPARE(Field(d, 950008, "rechEK_BE"), 12.0);
    QCOMPARE(Field(d, 950008, "nettoEK_BE"), 11.76);
    QCOMPARE(Field(d, 950008, "rechEK_BESum"), 12.0 * menge);
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(12.0 * menge));
}

// The buyer goes on while prices are asked for: each answer writes the row of its own article,
// and an answer for a row deleted meanwhile writes nothing.
void tst_Bestellung::priceAnswersGoToTheirOwnRows()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950007, 950010, 950003});
    const double other = Field(d, 950010, "rechEK_BE");
    const double third = Field(d, 950003, "rechEK_BE");
    // Both quantities change before either answer is in, so the second request starts while the
    // current article is already another one.
    d->FCurrentArtNr = 950007;
    d->MengeChanged(QStringLiteral("12"));
    d->FCurrentArtNr = 950010;
    d->MengeChanged(QStringLiteral("2"));
    fworld->Idle();
    QCOMPARE(Field(d, 950007, "rechEK_BE"), 8.0);
    // 12 units reach the step at 8.00, which makes 96.00. 950010 has no graduated prices and only
    // its sum doubles.
    QCOMPARE(Field(d, 950007, "rechEK_BESum"), 96.0);
    QCOMPARE(Field(d, 950010, "rechEK_BE"), other);
    QCOMPARE(Field(d, 950010, "rechEK_BESum"), other * 2);

    d->FCurrentArtNr = 950007;
    d->MengeChanged(QStringLiteral("7"));
    // Deletes the row whose price has just been asked for. Then 950003 is made current, so an
    // answer written to the current row instead of its own would change a price that is checked
    // below.
    d->DeleteArtikel();
    d->FCurrentArtNr = 950003;
    fworld->Idle();
    QVERIFY(!HasRow(d, 950007));
    QCOMPARE(d->vtArtikel.RecordCount(), 2);
    QCOMPARE(Field(d, 950003, "rechEK_BE"), third);
    QCOMPARE(Field(d, 950010, "rechEK_BE"), other);
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(other * 2 + third * Menge(d, 950003)));
}

// Checks how a first quantity is found: the proposal (5), else the packing unit (6), else 1, also
// for a discontinued article. Then the row sums, the total and the compact list are held against
// the same rows.
void tst_Bestellung::firstQuantitiesAndTotal()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950001, 950002, 950003, 950004});
    const std::pair<int, double> expected[] = {{950001, 5}, {950002, 6}, {950003, 1}, {950004, 1}};
    for (const auto &[artnr, menge] : expected)
        QCOMPARE(Menge(d, artnr), menge);
    // A multi-pick confirms nothing; the newest article comes first in table and lists.
    for (const auto &[artnr, menge] : expected)
        QVERIFY(!d->IsConfirmed(artnr));
    QCOMPARE(d->lvArtikel->ItemData(0, QStringLiteral("artnr")).toInt(), 950004);
    QCOMPARE(d->lvArtikelKompakt->ItemCount(), 4);
    double sum = 0;
    MemTable &t = d->vtArtikel;
    for (int pos = 0; pos < t.RecordCount(); ++pos) {
        const int row = t.RowAt(pos);
        const double rech = t.FieldByName(QStringLiteral("rechEK_BE")).VariantAt(row).toDouble();
        const double menge = t.FieldByName(QStringLiteral("menge")).VariantAt(row).toDouble();
        // The expected total is summed up from the rows themselves, so the test does not depend on
        // the prices in the sample.
        QCOMPARE(t.FieldByName(QStringLiteral("rechEK_BESum")).VariantAt(row).toDouble(),
                 rech * menge);
        sum += rech * menge;
    }
    QVERIFY(sum > 0);
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(sum));
    QCOMPARE(d->lvArtikelKompakt
                     ->ItemData(d->ItemOf(d->lvArtikelKompakt, 950002), QStringLiteral("TextRight"))
                     .toString(),
             QStringLiteral("6"));
}

void tst_Bestellung::pickingAgainConfirmsAndAddsNothing()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950001, 950003});
    // Drops the calls of NewOrder from the log, so that a count of 0 below really means that
    // picking a known article sends nothing.
    fserver->ClearLog();
    d->ArtikelSelected(950003);
    fworld->Idle();
    QCOMPARE(d->vtArtikel.RecordCount(), 2);
    QCOMPARE(CountLogged(QStringLiteral("ArtikelDataSetWithBestellPrognose")), 0);
    // The style of the search field tells the buyer the result: yellow for an article that is
    // already in the order, blue for one kept out by the supplier restriction.
    QCOMPARE(d->SearchStyle(), QStringLiteral("edityellow"));
    QVERIFY(d->IsConfirmed(950003));
    QVERIFY(!d->IsConfirmed(950001));
    // Picking both again adds nothing and sends nothing.
    d->MultiArtikelSelected({950001, 950003});
    fworld->Idle();
    QCOMPARE(d->vtArtikel.RecordCount(), 2);
    QCOMPARE(CountLogged(QStringLiteral("ArtikelDataSetWithBestellPrognose")), 0);
}

void tst_Bestellung::supplierRestrictionKeepsOthersOut()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003});
    // Limits the order to the supplier of the current article, here 70000, so 950005 of supplier
    // 70001 is turned away while 950001 still gets in.
    d->LieferantThis();
    QCOMPARE(d->Lieferant().toInt(), 70000);
    d->ArtikelSelected(950005);
    fworld->Idle();
    QVERIFY(!HasRow(d, 950005));
    QCOMPARE(d->SearchStyle(), QStringLiteral("editblue"));
    d->ArtikelSelected(950001);
    fworld->Idle();
    QVERIFY(HasRow(d, 950001));
    // The same article that was refused before is taken once the restriction is lifted, so the
    // refusal left nothing behind.
    d->LieferantAll();
    d->ArtikelSelected(950005);
    fworld->Idle();
    QVERIFY(HasRow(d, 950005));
}

void tst_Bestellung::filterHidesConfirmedRows()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950001, 950002, 950003});
    // The last argument says whether the right half was tapped, which confirms the row. Three
    // articles picked together start unconfirmed, so this is the only confirmed one when the
    // filter goes on.
    d->ListItemTapped(d->lvArtikel, d->ItemOf(d->lvArtikel, 950002), true);
    QVERIFY(d->IsConfirmed(950002));
    // A tap on the left half only selects.
    d->ListItemTapped(d->lvArtikel, d->ItemOf(d->lvArtikel, 950001), false);
    QVERIFY(!d->IsConfirmed(950001));
    QCOMPARE(d->FCurrentArtNr, 950001);
    d->FilterClick();
    QVERIFY(d->FilterOn());
    // Three rows less the confirmed one leaves two. ItemOf gives -1 for an article that a list
    // does not show.
    QCOMPARE(d->lvArtikel->ItemCount(), 2);
    QCOMPARE(d->ItemOf(d->lvArtikel, 950002), -1);
    QCOMPARE(d->ItemOf(d->lvArtikelKompakt, 950002), -1);
    // Confirming with the filter on takes the row out of both lists.
    d->ListItemTapped(d->lvArtikelKompakt, d->ItemOf(d->lvArtikelKompakt, 950003), true);
    QCOMPARE(d->lvArtikel->ItemCount(), 1);
    QCOMPARE(d->lvArtikelKompakt->ItemCount(), 1);
    d->FilterClick();
    QCOMPARE(d->lvArtikel->ItemCount(), 3);
    // The filter works on the lists only; the table kept its three rows all along, so confirmed
    // articles are still part of the order.
    QCOMPARE(d->vtArtikel.RecordCount(), 3);
}

void tst_Bestellung::deletingTheLastRowLeavesZero()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003});
    // While this switch is on, a tap on a row asks whether to delete it instead of confirming it.
    // "Nein" leaves both the row and the switch as they were, so the next tap asks again.
    d->swLoeschen->setChecked(true);
    d->ListItemTapped(d->lvArtikel, 0, true);
    QVERIFY(fworld->DialogText().startsWith(QStringLiteral("Wollen Sie Artikel Einkauf ")));
    Answer(false);
    QCOMPARE(d->vtArtikel.RecordCount(), 1);
    d->ListItemTapped(d->lvArtikel, 0, true);
    Answer(true);
    QCOMPARE(d->vtArtikel.RecordCount(), 0);
    QCOMPARE(d->lvArtikel->ItemCount(), 0);
    QCOMPARE(d->lvArtikelKompakt->ItemCount(), 0);
    // An empty order shows a zero amount, not an empty text and not the sum of the row just
    // deleted.
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(0));
}

void tst_Bestellung::quantityAskedOnlyForSinglePick()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s);
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired), true);
    // With the quantity required, a multi-pick still takes its first quantities silently, 5 for
    // 950001; a popup per article would hold up the buyer. Only a single pick opens the popup.
    d->MultiArtikelSelected({950001, 950003});
    fworld->Idle();
    QVERIFY(!d->ValuePopup());
    QCOMPARE(Menge(d, 950001), 5.0);

    d->ArtikelSelected(950002);
    fworld->Idle();
    QVERIFY(d->ValuePopup());
    // The packing unit is offered; an odd quantity is refused with its two neighbours.
    QCOMPARE(d->ValuePopup()->edtValue->placeholderText(), QStringLiteral("6"));
    // 10 is no multiple of the packing unit 6, so the dialog offers the multiples below and above
    // it, 6 and 12. Answering "no" takes the 12.
    d->ValuePopup()->edtValue->setText(QStringLiteral("10"));
    d->ValuePopup()->AnwendenClick();
    QCOMPARE(fworld->form->GetDialog()->btnConfirm->text(), QStringLiteral("6"));
    QCOMPARE(fworld->form->GetDialog()->btnNoConfirm->text(), QStringLiteral("12"));
    Answer(false);
    QCOMPARE(Menge(d, 950002), 12.0);

    // Cancelling the first quantity removes the article.
    d->ArtikelSelected(950004);
    fworld->Idle();
    QVERIFY(d->ValuePopup());
    d->ValuePopup()->BeendenClick();
    QVERIFY(!HasRow(d, 950004));
    // 950001, 950003 and 950002 stay; only the cancelled 950004 is gone.
    QCOMPARE(d->vtArtikel.RecordCount(), 3);
}

// The quantity typed into the grid's cell goes the popup's way: a number is priced for its
// graduated price, an emptied cell keeps the row as it was, a text that is no number is
// refused, and Escape changes nothing. 950007 earns 8.00 from 10 units.
void tst_Bestellung::quantityTypedIntoItsCell()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950007, 950003});
    // The grid must be the page in front, because the test edits its cell with real key presses.
    d->TabControl2->setCurrentWidget(d->gridArtikel);
    TZOQFGrid *grid = d->gridArtikel;
    const int col = grid->RealColumnByID(QStringLiteral("menge"));
    // The position in vtArtikel is also the row in the grid's model, so this finds the line to
    // edit by its article number.
    const auto rowOf = [d](int artnr) {
        MemTable &t = d->vtArtikel;
        for (int pos = 0; pos < t.RecordCount(); ++pos)
            if (t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt() == artnr)
                return pos;
        return -1;
    };
    // Types text into the quantity cell of artnr and ends with key.
    const auto type = [&](int artnr, const QString &text, Qt::Key key) {
        d->FCurrentArtNr = 950003; // another row is current while typing
        grid->setCurrentIndex(grid->Model()->index(rowOf(artnr), col));
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        // An editor closed earlier may still be a child of the viewport, only hidden. The visible
        // one is the one that F2 has just opened.
        for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
            if (!e->isHidden())
                editor = e;
        QVERIFY(editor);
        // The editor opens with the stored quantity. Since this runs at every try, it also proves
        // that the try before left the 1 untouched.
        QCOMPARE(editor->text(), QStringLiteral("1"));
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents();
        QVERIFY(fworld->Idle());
    };
    const double before = Field(d, 950007, "rechEK_BE");

    // Three ways to enter nothing: an emptied cell, a number given up with Escape and a text that
    // is no number. Only the last one brings a message, and none asks for a price.
    type(950007, QString(), Qt::Key_Return);
    type(950007, QStringLiteral("5"), Qt::Key_Escape);
    type(950007, QStringLiteral("abc"), Qt::Key_Return);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Keine gültige Menge!"));
    fworld->AnswerMessage();
    QCOMPARE(Menge(d, 950007), 1.0);
    QCOMPARE(Field(d, 950007, "rechEK_BE"), before);
    // CellText wants the visual column, so the logical one is translated first, and its row is one
    // higher than the position in the table.
    QCOMPARE(grid->CellText(grid->horizontalHeader()->visualIndex(col), rowOf(950007) + 1),
             QStringLiteral("1"));
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 0);

    type(950007, QStringLiteral("12"), Qt::Key_Return);
    // 950003 was current while typing; entering the value makes the edited row current, so the
    // price is written to 950007 and not to the other row.
    QCOMPARE(d->FCurrentArtNr, 950007);
    QCOMPARE(CountLogged(QStringLiteral("StaffelEK")), 1);
    QCOMPARE(Menge(d, 950007), 12.0);
    QCOMPARE(Field(d, 950007, "rechEK_BE"), 8.0);
    QCOMPARE(Field(d, 950007, "rechEK_BESum"), 96.0);
    QCOMPARE(Menge(d, 950003), 1.0);
}

// A tap on the order grid acts on the row tapped, the first one included.
void tst_Bestellung::tappedGridRowIsTheOneUsed()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950001, 950003});
    d->TabControl2->setCurrentWidget(d->gridArtikel);
    TZOQFGrid *grid = d->gridArtikel;
    const int col = grid->RealColumnByID(QStringLiteral("menge"));
    MemTable &t = d->vtArtikel;
    for (int pos : {0, 1}) {
        const int artnr = t.FieldByName(QStringLiteral("artnr")).VariantAt(t.RowAt(pos)).toInt();
        // 0 stands for no article, so the number found afterwards can only come from the click.
        // Position 0 is tried too, because it could be mistaken for "no row".
        d->FCurrentArtNr = 0;
        Q_EMIT grid->clicked(grid->Model()->index(pos, col));
        QCOMPARE(d->FCurrentArtNr, artnr);
        QVERIFY(d->IsConfirmed(artnr));
    }
}

// Cancelling the quantity popup of a row already in the order leaves its quantity and prices
// and asks the server nothing; the next first quantity is asked as a first one again.
void tst_Bestellung::cancelledChangeKeepsTheRow()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950007});
    const double rech = Field(d, 950007, "rechEK_BESum");
    // From here on a single StaffelEK call would mean that cancelling had been treated as a
    // change.
    fserver->ClearLog();
    d->FCurrentArtNr = 950007;
    d->MengeClick();
    QVERIFY(d->ValuePopup());
    d->ValuePopup()->BeendenClick();
    QVERIFY(fworld->Idle());
    // A popup given up with deleteLater goes only when its deferred delete is delivered. Sending
    // it by hand makes ValuePopup empty now and not at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d->ValuePopup());
    QVERIFY(HasRow(d, 950007));
    QCOMPARE(Menge(d, 950007), 1.0);
    QCOMPARE(Field(d, 950007, "rechEK_BESum"), rech);
    QCOMPARE(fserver->LogOf(QStringLiteral("StaffelEK")).size(), 0);

    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired), true);
    d->ArtikelSelected(950003);
    QVERIFY(fworld->Idle());
    QVERIFY(d->ValuePopup());
    // The same button has two meanings: for a row already in the order it keeps the row, for a
    // first quantity it takes the article out again. The cancelled change before must not have
    // left the popup in the wrong one of the two.
    d->ValuePopup()->BeendenClick();
    QVERIFY(!HasRow(d, 950003));
    QVERIFY(HasRow(d, 950007));
}

// The keyboard is held down only on a tablet with the keyboard property off. On the phone the
// property is off as well, yet the mode stays at the system's default.
void tst_Bestellung::valuePopupKeepsTheTabletKeyboardDown_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("showKeyboard");
    QTest::addColumn<bool>("keptDown");
    QTest::newRow("tablet, keyboard off") << 1024 << false << true;
    QTest::newRow("tablet, keyboard on") << 1024 << true << false;
    QTest::newRow("phone") << 400 << false << false;
}

void tst_Bestellung::valuePopupKeepsTheTabletKeyboardDown()
{
    QFETCH(int, width);
    QFETCH(bool, showKeyboard);
    QFETCH(bool, keptDown);
    using Mode = TVelkoraFr::TVKShowMode;
    // The mode is static and outlives a test, so each row starts from a known value.
    TVelkoraFr::SetVKShowMode(Mode::SystemDefault);
    fworld->form->resize(width, 768);
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kShowKeyboard),
                                          showKeyboard);
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003});
    d->FCurrentArtNr = 950003;
    d->MengeClick();
    QVERIFY(d->ValuePopup());
    QCOMPARE(TVelkoraFr::VKShowMode(), keptDown ? Mode::Never : Mode::SystemDefault);
    d->ValuePopup()->BeendenClick();
    QVERIFY(fworld->Idle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d->ValuePopup());
    // The mode comes back only once the popup is really gone, hence the deferred delete above; a
    // popup that kept it would leave later input fields without a keyboard.
    QCOMPARE(TVelkoraFr::VKShowMode(), Mode::SystemDefault);
    fworld->form->resize(1024, 768);
}

void tst_Bestellung::infoTextsTakeTwentyCharacters()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003});
    d->InfoTextClick();
    auto *popup = d->findChild<TBestellungEditInfoFr *>();
    QVERIFY(popup);
    // The typed text has 25 characters; "Kommission-" takes 11 and the nine digits fill it up to
    // 20, so "ABCDE" is cut off.
    QTest::keyClicks(popup->edits[0], QStringLiteral("Kommission-123456789ABCDE"));
    QCOMPARE(popup->edits[0]->text(), QStringLiteral("Kommission-123456789"));
    popup->edits[2]->setText(QStringLiteral("intern"));
    popup->AnwendenClick();
    // Locate makes the article's row the current one, from which AsString reads below.
    QVERIFY(d->vtArtikel.Locate(QStringLiteral("artnr"), 950003));
    QCOMPARE(d->vtArtikel.FieldByName(QStringLiteral("kommission")).AsString(),
             QStringLiteral("Kommission-123456789"));
    // The field that was not filled in stays empty, so the texts do not slip into a neighbouring
    // field.
    QCOMPARE(d->vtArtikel.FieldByName(QStringLiteral("bestellinfo")).AsString(), QString());
    QCOMPARE(d->vtArtikel.FieldByName(QStringLiteral("interninfo")).AsString(),
             QStringLiteral("intern"));
}

void tst_Bestellung::viewIsKeptForTheNextOrder()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s);
    QCOMPARE(d->ViewIndex(), 0);
    const char *names[] = {"Detail", "Kompakt", "Tabelle"};
    // The button goes round three views, from table (0) to detail (1), compact (2) and back to the
    // table. One more click below leaves the detail view, a value that differs from the start.
    for (int i = 0; i < 3; ++i) {
        d->ViewClick();
        QCOMPARE(d->btnView->text(), QLatin1String(names[i]));
    }
    d->ViewClick();
    d->btnInfo->click();
    QVERIFY(d->pnlArtInfo->isVisible());
    // Ends the order and begins the next one on the same frame. View and article info must come
    // through this change, and the view is also written to the settings.
    d->SetCreatingNew(false);
    d->SetCreatingNew(true);
    QCOMPARE(d->ViewIndex(), 1);
    QCOMPARE(d->btnView->text(), QStringLiteral("Detail"));
    QVERIFY(d->pnlArtInfo->isVisible());
    QCOMPARE(BestellungSettings::Value(BestellungSettings::kViewMode).toInt(), 1);
}

namespace {

// Builds what the close-out hands to the order: one row per supplier account with the order number
// entered for it, at most 25 characters. The caller owns the table and must keep it while
// AbschlussFinished uses it.
std::unique_ptr<MemTable> Abschluss(std::initializer_list<std::pair<int, const char *>> rows)
{
    auto t = std::make_unique<MemTable>(QStringLiteral("abschluss"));
    t->AddField(QStringLiteral("kontonr"), FieldType::Integer);
    t->AddField(QStringLiteral("lsnr"), FieldType::String, 25);
    t->Open();
    for (const auto &[konto, lsnr] : rows)
        t->AppendRecord({konto, QString::fromUtf8(lsnr)});
    return t;
}

} // namespace

void tst_Bestellung::orderOfTwoSuppliersIsOneCall()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003, 950005});
    int saved = 0;
    // Takes the place of the frame's callback to catch the document number, and passes it on to
    // the screen so that the book is still brought up to date.
    d->FOnNewBestellungSaved = [&saved, s](int rechnr) {
        saved = rechnr;
        s->NewBestellungSaved(rechnr);
    };
    fserver->ClearLog();
    // The suppliers are listed in the opposite order to the check below, so a number matched by
    // position instead of by account would end up on the wrong document.
    const auto abschluss = Abschluss({{70001, "LS-B"}, {70000, "LS-A"}});
    d->AbschlussFinished(abschluss.get());
    fworld->Idle();
    const QStringList calls = LoggedParams(*fserver, QStringLiteral("Bestellen"));
    QCOMPARE(calls.size(), 1);
    QVERIFY(saved > 0);
    QCOMPARE(d->FRechNr, saved);
    QVERIFY(!d->GetCreatingNew());
    // One document per supplier, each with the number entered for it.
    for (const auto &[konto, lsnr] : {std::pair{70000, "LS-A"}, std::pair{70001, "LS-B"}})
        QCOMPARE(ServerValue(*fserver, QStringLiteral("SELECT lsnr FROM einkaufbelege WHERE nr >= "
                                                      "%1 AND kontonr = %2")
                                               .arg(saved)
                                               .arg(konto))
                         .toString(),
                 QLatin1String(lsnr));
    // The book lists today's own documents afterwards, the new one among them.
    QVERIFY(s->EBuchSucheFr1->chkMeine->isChecked());
    QCOMPARE(d->vtEinkauf.RecordCount(), 1);
}

// "Speichern" goes through the close-out: one row per supplier with its conditions (the sample's
// article rows carry a minimum of 50 and free delivery from 500, so these small orders ask), an
// order number of at most 25 characters per supplier, "Ändern" back to the order, and the
// supplier's own conditions from the server on a tap.
void tst_Bestellung::closeOutAsksAndPlacesWithOrderNumbers()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003, 950005, 950001});
    QVERIFY(d->btnSpeichern->isEnabled());
    // The button opens the close-out and places nothing yet: the order is still being written,
    // only the page has changed.
    d->btnSpeichern->click();
    TEinkaufAbschlussFr *a = d->Abschluss();
    QVERIFY(a);
    QCOMPARE(d->TabControl1->currentWidget(), d->TabSaveNew);
    QVERIFY(d->GetCreatingNew());
    // Suppliers in the order of their first row (the newest article first): 70000 sums two rows.
    QCOMPARE(a->vtSum.RecordCount(), 2);
    a->vtSum.First();
    QCOMPARE(a->vtSum.FieldByName(QStringLiteral("kontonr")).AsInteger(), 70000);
    QCOMPARE(a->vtSum.FieldByName(QStringLiteral("rechEK_BESum")).AsFloat(),
             Field(d, 950001, "rechEK_BESum") + Field(d, 950003, "rechEK_BESum"));
    QCOMPARE(a->Status(0), BestellungRules::asFrage);
    QCOMPARE(a->gridSum->item(0, 0)->background().color(), QColor(0xFF, 0xD7, 0x00));

    // At most 25 characters; what is typed is the supplier's order number.
    QTest::keyClicks(a->LsnrEdit(0), QString(26, QLatin1Char('7')));
    a->vtSum.First();
    QCOMPARE(a->vtSum.FieldByName(QStringLiteral("lsnr")).AsString(),
             QString(25, QLatin1Char('7')));
    // The order misses a supplier's condition, so saving asks first. "Nein" sends no order and
    // leaves the close-out open.
    a->btnSpeichern->click();
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Bestellbedingung nicht erfüllt, Bestellung speichern?"));
    Answer(false);
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("Bestellen")), 0);

    // "Ändern" keeps the rows; the next close-out starts without order numbers.
    a->btnAendern->click();
    QCOMPARE(d->TabControl1->currentWidget(), d->tabNew);
    QCOMPARE(d->vtArtikel.RecordCount(), 3);
    // Opens the same close-out again, so it has to clear the number typed before; otherwise the
    // old text would go out with the changed order.
    d->btnSpeichern->click();
    QVERIFY(a->LsnrEdit(0)->text().isEmpty());
    a->vtSum.First();
    QVERIFY(a->vtSum.FieldByName(QStringLiteral("lsnr")).AsString().isEmpty());

    // The supplier's own conditions against its order value: 250 obligatory, free from 500.
    a->LieferantClicked(0);
    fworld->Idle();
    TEinkaufLieferantFr *b = a->Bedingungen();
    QVERIFY(b);
    QCOMPARE(b->fvalues[TEinkaufLieferantFr::rMbeswert]->text(), TVelkoraFr::MoneyStr(250));
    QCOMPARE(b->fvalues[TEinkaufLieferantFr::rPflicht]->text(), QStringLiteral("Ja"));
    QCOMPARE(b->fvalues[TEinkaufLieferantFr::rFreiHaus]->text(), TVelkoraFr::MoneyStr(500));
    // The order value lies below the obligatory 250, so minimum and obligation are both marked as
    // missed. Free delivery from 500 is not reached either but is never marked, as it is an offer
    // and not a demand.
    QVERIFY(b->Missed(TEinkaufLieferantFr::rMbeswert));
    QVERIFY(b->Missed(TEinkaufLieferantFr::rPflicht));
    QVERIFY(!b->Missed(TEinkaufLieferantFr::rFreiHaus));
    b->btnZurueck->click();

    // Row 1 is supplier 70001, because the newest article, 950001, puts 70000 first. The database
    // check at the end looks for the number under that account.
    QTest::keyClicks(a->LsnrEdit(1), QStringLiteral("LS-9"));
    a->btnSpeichern->click();
    Answer(true);
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("Bestellen")), 1);
    QVERIFY(d->FRechNr > 0);
    QVERIFY(!d->GetCreatingNew());
    QCOMPARE(ServerValue(*fserver, QStringLiteral("SELECT lsnr FROM einkaufbelege WHERE nr >= %1 "
                                                  "AND kontonr = 70001")
                                           .arg(d->FRechNr))
                     .toString(),
             QStringLiteral("LS-9"));
}

// 950008 has three suppliers. Choosing the second one writes its name, condition and minimum
// order data at once; then its forecast, the purchase prices from its list price and the
// graduated prices follow, in this order, and the total. A double tap chooses once.
void tst_Bestellung::supplierChangeRunsTheChain()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950008});
    fserver->ClearLog();
    d->FCurrentArtNr = 950008;
    d->btnLieferantWechsel->click();
    fworld->Idle();
    // Choosing a supplier may destroy the picker, so a guarded pointer is used, which turns to
    // null in that case. The check after the choice accepts a picker that is gone as well as one
    // that is hidden.
    const QPointer<TArtikelLieferantenFr> p = d->LieferantenPicker();
    QVERIFY(p);
    QCOMPARE(p->vt.RecordCount(), 3);
    int row = 0;
    for (int i = 1; i <= 3; ++i) {
        // Records count from 1, and RowClicked takes the same number, so row 0 can stand for "not
        // found".
        p->vt.SetRecNo(i);
        if (p->vt.FieldByName(QStringLiteral("kontonr")).AsInteger() == 70001)
            row = i;
    }
    QVERIFY(row > 0);
    // The second tap comes before any answer is in. If it counted, the chain of calls below would
    // hold its steps twice.
    p->RowClicked(row);
    p->RowClicked(row);
    const auto text = [d](const char *name) {
        d->vtArtikel.Locate(QStringLiteral("artnr"), 950008);
        return d->vtArtikel.FieldByName(QLatin1String(name)).AsString();
    };
    // Checked before Idle: these values come from the chosen row of the picker and need no further
    // answer from the server.
    QCOMPARE(Field(d, 950008, "kontonr"), 70001.0);
    QCOMPARE(text("lieferant"), QStringLiteral("Euronics Einkauf"));
    QCOMPARE(text("kondbez"), QStringLiteral("Aktionskondition"));
    QCOMPARE(Field(d, 950008, "FreiHausGrenze"), 750.0);
    QCOMPARE(Field(d, 950008, "preisangnr"), 9500081.0);
    fworld->Idle();
    QVERIFY(!p || !p->isVisible());
    const QStringList steps{"ArtikelLieferanten", "ArtikelWithBestellPrognose", "ComputeEK",
                            "StaffelEK"};
    QStringList chain;
    // Reduces the log to the four methods of the chain in the order they arrived. Comparing the
    // whole list checks order and number at once.
    for (const QJsonValue &entry : fserver->Log())
        if (const QString method = entry.toObject().value(QStringLiteral("method")).toString();
            steps.contains(method))
            chain << method;
    QCOMPARE(chain, steps);
    // 19.00 less 5 % is 18.05, less 2 % cash discount 17.69; no graduated prices.
    const double menge = Menge(d, 950008);
    QCOMPARE(Field(d, 950008, "listenEK_BE"), 19.0);
    QCOMPARE(Field(d, 950008, "rechEK_BE"), 18.05);
    QCOMPARE(Field(d, 950008, "nettoEK_BE"), 17.69);
    QCOMPARE(Field(d, 950008, "rechEK_BESum"), 18.05 * menge);
    QCOMPARE(d->LSumme->text(), TVelkoraFr::MoneyStr(18.05 * menge));
}

void tst_Bestellung::failedOrderKeepsTheRows()
{
    TBestellungFr *s = OpenScreen();
    // 950006 makes the server answer the first order with 0, which counts as failed even though
    // the call itself went through.
    TBestellungDetailFr *d = NewOrder(s, {950006, 950003});
    const auto abschluss = Abschluss({{70000, ""}});
    d->AbschlussFinished(abschluss.get());
    fworld->Idle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Fehler beim Speichern!"));
    fworld->AnswerMessage();
    QVERIFY(d->GetCreatingNew());
    QCOMPARE(d->vtArtikel.RecordCount(), 2);
    // The second try uses the same rows and the same table and goes through, so a failure leaves
    // the order ready to be sent again.
    d->AbschlussFinished(abschluss.get());
    fworld->Idle();
    QVERIFY(d->FRechNr > 0);
    QVERIFY(!d->GetCreatingNew());
}

void tst_Bestellung::secondSaveWhileFirstRunsPlacesNothing()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = NewOrder(s, {950003});
    fserver->ClearLog();
    const auto abschluss = Abschluss({{70000, ""}});
    // Both calls come without Idle in between, so the second meets an order that is still being
    // saved and must be dropped. Otherwise the goods would be ordered twice.
    d->AbschlussFinished(abschluss.get());
    d->AbschlussFinished(abschluss.get());
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("Bestellen")), 1);
}

void tst_Bestellung::laterDocumentWins()
{
    TBestellungFr *s = OpenScreen();
    TBestellungDetailFr *d = s->BestellungDetailFr1;
    // Stops the world from ticking by itself, so that both documents are asked for before an
    // answer is taken in. The ticks below then let the answers in by hand.
    fworld->tickWhileIdle = false;
    s->EBuchItemClicked(910001);
    s->EBuchItemClicked(910002);
    // Both loads run side by side; whichever answers last, the view shows the later choice.
    fworld->Tick();
    fworld->Tick();
    fworld->tickWhileIdle = true;
    fworld->Idle();
    QCOMPARE(d->FRechNr, 910002);
    QCOMPARE(d->vtEinkauf.RecordCount(), 1);
    QCOMPARE(d->vtEinkauf.FieldByName(QStringLiteral("belegnr")).AsInteger(), 910002);
}

void tst_Bestellung::pdfIsWritten()
{
    TBestellungFr *s = OpenScreen();
    s->EBuchItemClicked(910003);
    fworld->Idle();
    s->BestellungDetailFr1->PdfClick();
    fworld->Idle();
    // The file name carries the document number, so PDFs of different documents do not overwrite
    // each other.
    QFile pdf(TVelkoraFr::GetSharedFilePath(QStringLiteral("Bestellung_910003.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF begins with these characters; an empty file or an error text saved under the name
    // would fail here.
    QVERIFY(pdf.read(5).startsWith("%PDF"));
}

void tst_Bestellung::bookPagesAndSortOrder()
{
    TBestellungFr *s = OpenScreen();
    TEBuchSucheFr *b = s->EBuchSucheFr1;
    const QStringList sums{"true", "false", "true"};
    for (int tap = 0; tap < 3; ++tap) {
        // Entry 2 sorts by the sum. Tapping it again replaces its direction instead of adding a
        // second sort field, so the request holds one entry after each tap.
        b->lvSortItemClick(2);
        QCOMPARE(b->ComposeRequest().orderby.size(), size_t(1));
        QCOMPARE(b->ComposeRequest().orderby[0].first, TEinkaufbuchOrderByField::eobsumme);
        // Ascending, descending, ascending.
        QCOMPARE(b->ComposeRequest().orderby[0].second, tap == 1);
    }
    fserver->ClearLog();
    b->btnTodayClick();
    fworld->Idle();
    // While more pages are to come, the list may end in a special row that is no document. It is
    // taken off, so the page counts 100 documents.
    QCOMPARE(b->ListView1->ItemCount()
                     - (b->ListView1->IsSpecialLastItem(b->ListView1->ItemCount() - 1) ? 1 : 0),
             100);
    QCOMPARE(CountLogged(QStringLiteral("SearchEinkaufBuch")), 1);
    QVERIFY(LoggedParams(*fserver, QStringLiteral("SearchEinkaufBuch"))[0].contains(
            QStringLiteral("100")));
    // Drawing the last row asks for the next page.
    b->ListView1->scrollToBottom();
    // The next page is asked for by painting, not by scrolling alone, so the view gets time to
    // settle and is then forced to repaint. The second page brings the list to at least the 130
    // documents of today.
    QTest::qWait(50);
    b->ListView1->viewport()->repaint();
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("SearchEinkaufBuch")), 2);
    QVERIFY(b->ListView1->ItemCount() >= 130);
}

void tst_Bestellung::filtersSearchOnReturnToList()
{
    TBestellungFr *s = OpenScreen();
    TEBuchSucheFr *b = s->EBuchSucheFr1;
    b->editSearch->setText(QStringLiteral("x"));
    b->DateEdit1->setDate(QDate::currentDate().addDays(-1));
    // A date change empties the text.
    QVERIFY(b->editSearch->text().isEmpty());
    // Lets a search started by the new date finish, so that it does not slip into the log after it
    // is cleared.
    fworld->Idle();
    fserver->ClearLog();
    b->ShowFilterPage();
    b->lvSortItemClick(0);
    b->lvSortItemClick(3);
    QCOMPARE(CountLogged(QStringLiteral("SearchEinkaufBuch")), 0);
    // Changes on the filter page are only noted down. The two taps lead to a single search when
    // the list comes back, and a return without changes leads to none.
    QVERIFY(b->IsRefreshNeeded());
    b->ShowListPage();
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("SearchEinkaufBuch")), 1);
    b->ShowListPage();
    fworld->Idle();
    QCOMPARE(CountLogged(QStringLiteral("SearchEinkaufBuch")), 1);
}

void tst_Bestellung::todayMineIsOneSearch()
{
    TBestellungFr *s = OpenScreen();
    TEBuchSucheFr *b = s->EBuchSucheFr1;
    QVERIFY(b->CKriterium->count() > 1);
    b->CKriterium->setCurrentIndex(1);
    {
        // A date change normally empties the search text and may search. With its signals blocked,
        // the date moves silently, so that only SearchTodayMine has to put things right.
        const QSignalBlocker block(b->DateEdit1);
        b->DateEdit1->setDate(QDate::currentDate().addDays(-3));
    }
    b->editSearch->setText(QStringLiteral("Nord"));
    fserver->ClearLog();
    b->SearchTodayMine();
    // Criterion, date, text and the "mine" box are all reset, yet only one search may go out; a
    // search per field would let a half-reset filter answer last.
    fworld->Idle();
    const QStringList calls = LoggedParams(*fserver, QStringLiteral("SearchEinkaufBuch"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(b->CKriterium->currentIndex(), 0);
    QVERIFY(b->chkMeine->isChecked());
    QCOMPARE(b->DateEdit1->date(), QDate::currentDate());
    QVERIFY(b->editSearch->text().isEmpty());
    QVERIFY(b->ListView1->ItemCount() >= 100);
}

void tst_Bestellung::serverChecksTheOrder()
{
    // Sent as the screens send, each on a session of its own (a refusal ends the caller's).
    auto place = [](int filialeDelta, int lagerDelta, int art) {
        // The list lives in this lambda and is passed by address, so it keeps its items until the
        // call returns. Bestellen is called directly and blocks, hence no Idle.
        TEinkaufArtikelList list;
        list.Values.push_back(std::make_unique<TEinkaufArtikelItem>(
                TEinkaufArtikelItem::Args{.AArtNr = 950003,
                                          .APreisAngNr = 950003,
                                          .AKontoNr = 70000,
                                          .AKondNr = 1,
                                          .AMenge = 1,
                                          .AEKPreis = 8}));
        try {
            return ClientModule2->GetEinkaufMethodsDMClient()->Bestellen(
                    &list, DAAL->GetCurrentFiliale() + filialeDelta,
                    DAAL->GetCurrentLager() + lagerDelta, art);
        } catch (const Exception &) {
            // Turns a refusal by exception into a number that is no document, so that "greater
            // than 0" covers both ways of failing.
            return -1;
        }
    };
    struct Case
    {
        const char *user;
        const char *password;
        int filialeDelta, lagerDelta, art;
        bool placed;
    };
    // The deltas are added to the user's own branch and store, so 0, 0 is the place signed in to.
    // Kinds count from 0, which makes 4 the fifth and last one.
    const Case cases[] = {{"anna", "anna123", 0, 0, 2, true},
                          {"anna", "anna123", 0, 1, 2, false},            // another store
                          {"anna", "anna123", 1, 0, 2, false},            // another branch
                          {"anna", "anna123", 0, 0, 4, true},             // the fifth kind
                          {"anna", "anna123", 0, 0, 7, false},            // not a kind of order
                          {"Jürgen/Lager", "p/ss wört", 0, 0, 2, false}}; // no right
    for (const Case &c : cases) {
        // Close and the order of the resets follow cleanup. The server stays, so all cases run on
        // the same data; the column settings are not made again, because no screen is opened.
        fworld->Close();
        fgridSettings.reset();
        fworld.reset();
        fworld = std::make_unique<PurchasingWorld>(*fserver, QString::fromUtf8(c.user),
                                                   QString::fromUtf8(c.password));
        QVERIFY(fworld->ok);
        QCOMPARE(place(c.filialeDelta, c.lagerDelta, c.art) > 0, c.placed);
    }
}

void tst_Bestellung::screenshots()
{
    // Skipped unless the variable names a folder. The pictures are for people to look at, and the
    // test compares none of them.
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    // Each size on a screen of its own, opened at that size as on the device.
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        QCoreApplication::processEvents();
        TBestellungFr *s = OpenScreen();
        QVERIFY(s);
        const auto grab = [&](const QString &name) {
            // A device's screen keeps its size whatever the content asks for.
            fworld->form->resize(size);
            QCoreApplication::processEvents();
            // The width ends the name, so the two sizes do not overwrite each other: "buch" gives
            // bestellung-buch-400.png and bestellung-buch-1024.png.
            fworld->form->grab().save(
                    QStringLiteral("%1/bestellung-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        s->EBuchSucheFr1->btnTodayClick();
        fworld->Idle();
        grab(QStringLiteral("buch"));
        s->EBuchSucheFr1->ShowFilterPage();
        grab(QStringLiteral("filter"));
        s->EBuchSucheFr1->ShowListPage();
        fworld->Idle();
        s->OpenKindPopover();
        grab(QStringLiteral("arten"));
        s->EBuchItemClicked(910001);
        fworld->Idle();
        grab(QStringLiteral("beleg"));
        TBestellungDetailFr *d = NewOrder(s, {950001, 950002, 950003, 950004});
        d->btnInfo->click();
        grab(QStringLiteral("neu-tabelle"));
        // From the table the view goes on to detail and compact, and the third click further down
        // returns to the table. So the second size also starts in the table, as its file names
        // say.
        d->ViewClick();
        grab(QStringLiteral("neu-detail"));
        d->ViewClick();
        grab(QStringLiteral("neu-kompakt"));
        d->InfoTextClick();
        grab(QStringLiteral("infotexte"));
        d->findChild<TBestellungEditInfoFr *>()->BeendenClick();
        d->ViewClick();
        // The quantity popup, the packing-unit question, the supplier picker, the close-out and
        // a supplier's conditions.
        d->AddArtikel({950008});
        fworld->Idle();
        d->FCurrentArtNr = 950002;
        d->MengeClick();
        grab(QStringLiteral("menge"));
        d->ValuePopup()->BeendenClick();
        fworld->Idle();
        // 10 does not fit the packing unit 6 of 950002, which brings up the question for the
        // picture. "Ja" then takes the 6.
        d->MengeChanged(QStringLiteral("10"));
        grab(QStringLiteral("vpe-frage"));
        Answer(true);
        fworld->Idle();
        d->FCurrentArtNr = 950008;
        d->LieferantWechselClick();
        fworld->Idle();
        grab(QStringLiteral("lieferanten"));
        d->LieferantenPicker()->btnZurueck->click();
        fworld->Idle();
        d->btnSpeichern->click();
        grab(QStringLiteral("abschluss"));
        d->Abschluss()->LieferantClicked(0);
        fworld->Idle();
        grab(QStringLiteral("bedingungen"));
        d->Abschluss()->Bedingungen()->btnZurueck->click();
        d->Abschluss()->AendernClick();
        // The unfinished order goes with its world, so the next size begins with a new session.
        // Column settings and the visibility property are set up again as in init, because another
        // screen will be opened.
        fworld->Close();
        fgridSettings.reset();
        fworld.reset();
        fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                                   QStringLiteral("anna123"));
        fgridSettings = std::make_unique<TGridSettingsDM>();
        TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility),
                                              true);
    }
}

VELKORA_TEST_MAIN(tst_Bestellung)
#include "tst_Bestellung.moc"
