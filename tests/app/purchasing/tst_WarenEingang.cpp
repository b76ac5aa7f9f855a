#include "PurchasingWorld.h"

#include "api/LogistikMethodsDMClient.h"
#include "api/LogonMethodsClient.h"
#include "app/purchasing/BestellListFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "doors/purchasing/PurchasingDoor.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "shared/BaseDSShared.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

// The goods receipt on the logged-in shell against the reference server's sample: branch 1 has
// receipt 601 (EDI note W-601, article 200406 on two positions against the order lines of 6 and
// 4, received 7 and 2, and an IMEI phone with two serial numbers) and 602 (typed note, 200401
// packed by 6, 200402 with packing content 0, 200404 on a pallet that has left), and 603 of the
// finish's tests (note W-7106); branch 3 (device
// WE-03) has none. Notes: W-7102 known once with order 9204, W-7103 twice, W-7105 of supplier
// 70002; "DN-" is a prefix the server strips.
class tst_WarenEingang : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savedListsOpenTheirPositions();
    void branchWithoutLists();
    void withoutTheNamedRightsOnlyVerwenden();
    void receiptIsCreatedOnceThenUpdated();
    void noteLookup_data();
    void noteLookup();
    void noteOfAnotherSupplierIsRefused();
    void olderLookupLosesToNewer();
    void ordersBeforeTheReceiptGoOutWithIt();
    void captureCountsUpOrCreates();
    void countUpWritesItsOwnRow();
    void refusedQuantityLeavesTheRow();
    void serialOnEdiNoteCreatesPositionAtZero();
    void alleScannenEmptiesTheReceipt();
    void serverRefusesWithoutTheRight();
    void screenshots();

private:
    TWarenEingangFr *OpenScreen();
    // Opens the saved receipt and waits until its positions are shown.
    TWarenEingangFr *OpenReceipt(int wenr);
    // A new receipt up to its positions: number, date and supplier typed on step 2.
    TWarenEingangFr *NewReceipt(const QString &lsnr, double datum);
    int ItemOf(TWarenEingangFr *s, int nr);
    double MengeOf(TWarenEingangFr *s, int nr);
    QString Ean(int artnr);

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<PurchasingWorld> fworld;
};

void tst_WarenEingang::initTestCase() {}

void tst_WarenEingang::init()
{
    // Each test changes receipts of the sample: each gets a fresh server.
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                               QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    fserver->ClearLog();
}

void tst_WarenEingang::cleanup()
{
    fworld.reset();
    fserver.reset();
}

TWarenEingangFr *tst_WarenEingang::OpenScreen()
{
    auto *screen = fworld->Open<TWarenEingangFr>(kWarenEingangScreen.ClassName(),
                                                 [](TWarenEingangFr &s) { s.Init(); });
    fworld->Idle();
    return screen;
}

TWarenEingangFr *tst_WarenEingang::OpenReceipt(int wenr)
{
    TWarenEingangFr *s = OpenScreen();
    if (!s)
        return nullptr;
    for (int i = 0; i < s->ListView1->ItemCount(); ++i)
        if (s->ListView1->Item(i).tag == wenr)
            s->ListView1->setCurrentIndex(s->ListView1->model()->index(i, 0));
    s->VerwendenClick();
    fworld->Idle();
    return s;
}

TWarenEingangFr *tst_WarenEingang::NewReceipt(const QString &lsnr, double datum)
{
    TWarenEingangFr *s = OpenScreen();
    if (!s)
        return nullptr;
    s->NeueScanlisteClick();
    s->SetDatum(datum);
    fworld->Enter(s->ELSNR, lsnr);
    if (!s->IsLieferantSelected())
        s->SetLieferant(70000, QStringLiteral("Elektro-Großhandel Nord"));
    s->ArtikelErfassenClick();
    fworld->Idle();
    return s;
}

int tst_WarenEingang::ItemOf(TWarenEingangFr *s, int nr)
{
    for (int i = 0; i < s->lvArtikels->ItemCount(); ++i)
        if (s->lvArtikels->ItemData(i, QStringLiteral("nr")).toInt() == nr)
            return i;
    return -1;
}

double tst_WarenEingang::MengeOf(TWarenEingangFr *s, int nr)
{
    MemTable &t = s->vtArtikels;
    for (int pos = 0; pos < t.RecordCount(); ++pos)
        if (t.FieldByName(QStringLiteral("nr")).VariantAt(t.RowAt(pos)).toInt() == nr)
            return t.FieldByName(QStringLiteral("menge")).VariantAt(t.RowAt(pos)).toDouble();
    return -1;
}

QString tst_WarenEingang::Ean(int artnr)
{
    return ServerValue(*fserver,
                       QStringLiteral("SELECT ean FROM artikel WHERE artnr = %1").arg(artnr))
            .toString();
}

void tst_WarenEingang::savedListsOpenTheirPositions()
{
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    QCOMPARE(s->StepNumber(), 1);
    QCOMPARE(s->StepTitle(), QStringLiteral("Gespeicherte Scanlisten"));
    QCOMPARE(s->ListView1->ItemCount(), 3);
    QCOMPARE(s->lblCount->text(), QStringLiteral("3"));
    QVERIFY(!s->btnVerwenden->isEnabled());

    s = OpenReceipt(601);
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QCOMPARE(s->State(), TProcessState::arts);
    QCOMPARE(s->StepTitle(), QStringLiteral("Artikelerfassung"));
    QCOMPARE(s->vtArtikels.RecordCount(), 3);
    // The article's totals of 10 are spread as in the worked example: 7 and 3.
    for (const auto &[nr, share] : {std::pair{1, 7.0}, std::pair{2, 3.0}}) {
        QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), nr));
        QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("CalcBestellt")).AsFloat(), share);
        QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("CalcLieferscheinenMenge")).AsFloat(),
                 share);
    }
    // The detail view shows the texts; the compact view only the quantity, until switched back.
    const int first = ItemOf(s, 1);
    QCOMPARE(s->ArtikelItemText(first, QStringLiteral("Menge")), QStringLiteral("Menge 7"));
    s->btnViewClick();
    QVERIFY(!s->IsKompaktView());
    s->btnViewClick();
    QVERIFY(s->IsKompaktView());
    QCOMPARE(s->ArtikelItemText(ItemOf(s, 1), QStringLiteral("Menge")), QString());
    QCOMPARE(s->ArtikelItemText(ItemOf(s, 1), QStringLiteral("MengeKompakt")), QStringLiteral("7"));
    s->btnViewClick();
    QCOMPARE(s->ArtikelItemText(ItemOf(s, 1), QStringLiteral("Menge")), QStringLiteral("Menge 7"));
    // The serial numbers come with the positions; loading again keeps each once.
    QCOMPARE(s->GetSerNrCountForNr(3), 2);
    s->LoadArtikels();
    fworld->Idle();
    QCOMPARE(s->vtArtikelSerNrs.RecordCount(), 2);
    QCOMPARE(s->vtLieferscheineImei.RecordCount(), 2);
    QVERIFY(!s->vtBestellungDetail.IsEmpty());

    // Home starts over: every table of the receipt empty, back on step 1.
    s->HomeClick();
    fworld->Idle();
    QCOMPARE(s->ActiveTab(), s->tiScanList);
    QCOMPARE(s->State(), TProcessState::lief);
    QVERIFY(!s->DirectArtikel().isUsed);
    for (MemTable *t :
         {&s->vtArtikels, &s->vtLieferscheine, &s->vtBestellungen, &s->vtBestellungDetail,
          &s->vtArtikelSerNrs, &s->vtLieferscheineImei, &s->vtLieferscheineDetail})
        QVERIFY2(t->IsEmpty(), qPrintable(t->Name()));
    QCOMPARE(s->ListView1->ItemCount(), 3);
}

void tst_WarenEingang::branchWithoutLists()
{
    fworld.reset();
    fworld = std::make_unique<PurchasingWorld>(*fserver, QStringLiteral("anna"),
                                               QStringLiteral("anna123"), QStringLiteral("WE-03"));
    QVERIFY(fworld->ok);
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    QCOMPARE(s->Filiale(), 3);
    QCOMPARE(s->ListView1->ItemCount(), 0);
    QCOMPARE(s->lblCount->text(), QStringLiteral("0"));
    QVERIFY(!s->btnVerwenden->isEnabled());
    s->VerwendenClick();
    fworld->Idle();
    QCOMPARE(s->ActiveTab(), s->tiScanList);
    QVERIFY(fserver->LogOf(QStringLiteral("Lieferscheine")).isEmpty());
}

void tst_WarenEingang::withoutTheNamedRightsOnlyVerwenden()
{
    fworld->dm.LoadAccessRights({QStringLiteral("TWarenEingangFr")});
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    QVERIFY(s->btnNeueScanliste->isHidden());
    QVERIFY(s->btnNeuAusIC->isHidden());
    QVERIFY(!s->btnVerwenden->isHidden());
}

void tst_WarenEingang::receiptIsCreatedOnceThenUpdated()
{
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    s->NeueScanlisteClick();
    QCOMPARE(s->ActiveTab(), s->tiBelegErfassung);
    // An empty date is named before anything else, even without a note.
    s->ArtikelErfassenClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Datum is leer."));
    QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
    fworld->AnswerMessage();
    // A typed number the server does not know becomes a note entered by hand.
    s->SetDatum(46340);
    QVERIFY(fworld->Enter(s->ELSNR, QStringLiteral("HAND-77")));
    QCOMPARE(s->vtLieferscheine.RecordCount(), 1);
    QCOMPARE(s->vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).AsInteger(), 0);
    QVERIFY(!s->vtLieferscheine.FieldByName(QStringLiteral("ISEDI")).AsBoolean());
    QVERIFY(!s->IsLieferantSelected());
    // Without a supplier nothing is created.
    s->ArtikelErfassenClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wählen Sie bitte einen Lieferant"));
    fworld->AnswerMessage();
    QVERIFY(fserver->LogOf(QStringLiteral("CreateWareneingang")).isEmpty());
    // The supplier list: a tap takes the supplier and returns to the note.
    s->LieferantSearchClick();
    fworld->Idle();
    QCOMPARE(s->ActiveTab(), s->tiLieferanten);
    QCOMPARE(s->StepNumber(), 0);
    QCOMPARE(s->StepTitle(), QString());
    const int all = s->lvLieferanten->ItemCount();
    s->ELieferantenFilter->setText(QStringLiteral("Elektro-Großhandel Nord"));
    QCOMPARE(s->lvLieferanten->ItemCount(), 1);
    QVERIFY(all > 1);
    s->LieferantClick(0);
    QCOMPARE(s->ActiveTab(), s->tiBelegErfassung);
    QCOMPARE(s->GetLieferantNr().toInt(), 70000);
    // A double tap creates one receipt.
    s->btnArtikelErfassen->click();
    s->btnArtikelErfassen->click();
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("CreateWareneingang")).size(), 1);
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QVERIFY(s->vtArtikels.IsEmpty());
    const int wenr = s->vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr")).AsInteger();
    QVERIFY(wenr > 0);
    // Again for the receipt that exists: its note is updated, no second receipt made.
    s->ArtikelErfassenClick();
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("CreateWareneingang")).size(), 1);
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("UpdateWELieferscheine")).size(), 1);
    QVERIFY(LoggedParams(*fserver, QStringLiteral("UpdateWELieferscheine"))
                    .first()
                    .startsWith(QStringLiteral("[%1,\"HAND-77\"").arg(wenr)));
}

void tst_WarenEingang::noteLookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<int>("notes");    // rows of vtLieferscheine afterwards
    QTest::addColumn<int>("ilrechnr"); // of the note taken, -1: none taken
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("number"); // the number edit afterwards
    QTest::newRow("unknown with date") << "UNBEK-1" << true << 1 << 0 << ""
                                       << "Kein EDI Lieferschein vorhanden"
                                       << "UNBEK-1";
    QTest::newRow("unknown without date") << "UNBEK-2" << false << 0 << -1 << ""
                                          << "Kein EDI Lieferschein vorhanden"
                                          << "UNBEK-2";
    QTest::newRow("known once") << "W-7102" << false << 1 << 7102 << "Euronics Einkauf"
                                << "EDI Lieferschein vorhanden"
                                << "W-7102";
    QTest::newRow("prefix stripped") << "DN-W-7102" << false << 1 << 7102 << "Euronics Einkauf"
                                     << "EDI Lieferschein vorhanden"
                                     << "W-7102";
    QTest::newRow("known twice") << "W-7103" << false << 2 << -1 << ""
                                 << ""
                                 << "W-7103";
}

void tst_WarenEingang::noteLookup()
{
    QFETCH(QString, typed);
    QFETCH(bool, withDate);
    QFETCH(int, notes);
    QFETCH(int, ilrechnr);
    QFETCH(QString, supplier);
    QFETCH(QString, status);
    QFETCH(QString, number);
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    s->NeueScanlisteClick();
    if (withDate)
        s->SetDatum(46340);
    QVERIFY(fworld->Enter(s->ELSNR, typed));
    QCOMPARE(s->ELSNR->text(), number);
    QCOMPARE(s->vtLieferscheine.RecordCount(), notes);
    QCOMPARE(s->ELieferant->text(), supplier);
    if (!status.isEmpty())
        QCOMPARE(s->LLiefEDI->text(), status);
    if (ilrechnr >= 0) {
        QCOMPARE(s->vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).AsInteger(), ilrechnr);
        QCOMPARE(s->ActiveTab(), s->tiBelegErfassung);
    }
    if (ilrechnr > 0) {
        // The note brings its date and its intercompany order, which a repeated lookup does not
        // attach twice.
        QCOMPARE(s->Datum(), 46331.0);
        QCOMPARE(s->txtEDIMenge->text(), QStringLiteral("6 Menge"));
        QCOMPARE(s->vtBestellungen.RecordCount(), 1);
        s->DoAddLieferScheine();
        fworld->Idle();
        QCOMPARE(s->vtBestellungen.RecordCount(), 1);
        QCOMPARE(s->vtBestellungen.FieldByName(QStringLiteral("rechnr")).AsInteger(), 9204);
    }
    if (notes == 2) {
        // The choice lists both; "Abbrechen" keeps both, and "Artikel Erfassen" asks again.
        QCOMPARE(s->ActiveTab(), s->tiEDIBelege);
        QCOMPARE(s->lvLieferscheine->ItemCount(), 2);
        QCOMPARE(s->lblCount->text(), QStringLiteral("2"));
        QVERIFY(!s->btnUseEDIBeleg->isEnabled());
        s->BackFromEDIClick();
        QCOMPARE(s->vtLieferscheine.RecordCount(), 2);
        s->SetDatum(46340);
        s->SetLieferant(70001, QStringLiteral("Euronics Einkauf"));
        s->ArtikelErfassenClick();
        QCOMPARE(s->ActiveTab(), s->tiEDIBelege);
        QVERIFY(fserver->LogOf(QStringLiteral("CreateWareneingang")).isEmpty());
        s->lvLieferscheine->setCurrentIndex(s->lvLieferscheine->model()->index(1, 0));
        Q_EMIT s->lvLieferscheine->clicked(s->lvLieferscheine->model()->index(1, 0));
        s->UseEDIBelegClick();
        fworld->Idle();
        QCOMPARE(s->vtLieferscheine.RecordCount(), 1);
        QCOMPARE(s->vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).AsInteger(), 7104);
    }
}

void tst_WarenEingang::noteOfAnotherSupplierIsRefused()
{
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    s->NeueScanlisteClick();
    QVERIFY(fworld->Enter(s->ELSNR, QStringLiteral("W-7102")));
    QCOMPARE(s->vtBestellungen.RecordCount(), 1);
    QVERIFY(fworld->Enter(s->ELSNR, QStringLiteral("W-7105")));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Lieferant stimmt nicht überein!"));
    fworld->AnswerMessage();
    QCOMPARE(s->ELSNR->text(), QString());
    QCOMPARE(s->vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).AsInteger(), 7102);
    // Clearing the number also clears the date.
    s->ELSNR->setText(QStringLiteral("X"));
    s->ClearLSNRClick();
    QCOMPARE(s->ELSNR->text(), QString());
    QCOMPARE(s->Datum(), 0.0);
}

void tst_WarenEingang::olderLookupLosesToNewer()
{
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    s->NeueScanlisteClick();
    fserver->AddFault(
            {{"method", "LieferscheinInfo"}, {"match", "W-7102"}, {"delayMs", 1500}, {"times", 1}});
    s->ELSNR->setText(QStringLiteral("W-7102"));
    s->DoAddLieferScheine();
    QTest::qWait(200);
    s->SetDatum(46340);
    s->ELSNR->setText(QStringLiteral("UNBEK-3"));
    s->DoAddLieferScheine();
    QVERIFY(fworld->Idle());
    QTest::qWait(1500);
    fworld->Idle();
    QCOMPARE(s->vtLieferscheine.RecordCount(), 1);
    QCOMPARE(s->vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString(),
             QStringLiteral("UNBEK-3"));
    QVERIFY(s->vtBestellungen.IsEmpty());
}

void tst_WarenEingang::ordersBeforeTheReceiptGoOutWithIt()
{
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    s->NeueScanlisteClick();
    // An article without open orders stays on the note step.
    QVERIFY(fworld->Enter(s->ELiefEAN, Ean(200403)));
    QCOMPARE(s->ActiveTab(), s->tiBelegErfassung);
    QVERIFY(s->DirectArtikel().isUsed);
    // Two orders of 70000 and one of 70002: the second supplier is refused at its first order.
    QVERIFY(fworld->Enter(s->ELiefEAN, Ean(200405)));
    QCOMPARE(s->ActiveTab(), s->tiBestellungen);
    QCOMPARE(s->fbestellfr->GetItemsCount(), 3);
    QCOMPARE(s->lblCount->text(), QStringLiteral("3"));
    s->ApplyBestellungenClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Es ist nichts ausgewählt."));
    fworld->AnswerMessage();
    int other = -1;
    for (int i = 0; i < 3; ++i) {
        if (s->fbestellfr->AllItems()[size_t(i)].liefnr == 70000)
            s->fbestellfr->lvBestellungItemClick(i);
        else
            other = i;
    }
    s->fbestellfr->lvBestellungItemClick(other);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte wählen Sie gleichen Lieferanten."));
    fworld->AnswerMessage();
    QVERIFY(!s->fbestellfr->IsChecked(other));
    QCOMPARE(int(s->fbestellfr->SelectedItems().size()), 2);
    // "Übernehmen" on the note step sets the orders' supplier, replacing one chosen before.
    s->SetLieferant(70002, QStringLiteral("Hausgeräte Direkt GmbH"));
    s->ApplyBestellungenClick();
    QCOMPARE(s->ActiveTab(), s->tiBelegErfassung);
    QCOMPARE(s->GetLieferantNr().toInt(), 70000);
    QCOMPARE(s->vtBestellungen.RecordCount(), 2);
    QVERIFY(fserver->LogOf(QStringLiteral("AddBestellungen")).isEmpty());
    // "Artikel Erfassen" creates the receipt, then attaches the orders and books the direct
    // article onto them.
    s->SetDatum(46340);
    QVERIFY(fworld->Enter(s->ELSNR, QStringLiteral("HAND-88")));
    s->ArtikelErfassenClick();
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("CreateWareneingang")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("AddBestellungen")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("AddArtikelsFromBestellungen")).size(), 1);
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QCOMPARE(s->vtArtikels.RecordCount(), 2);
}

void tst_WarenEingang::captureCountsUpOrCreates()
{
    TWarenEingangFr *s = OpenReceipt(601);
    QVERIFY(s);
    QCOMPARE(s->LastAddedNr(), QVariant());
    QVERIFY(s->IsArtikelSelected());
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger(), 1);
    fserver->ClearLog();
    // The selected position's article counts up by one without asking for a position.
    QVERIFY(fworld->Enter(s->EArtErfEAN, Ean(200406)));
    QCOMPARE(s->EArtErfEAN->text(), QString());
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("UpdateArtikelMenge")),
             QStringList{QStringLiteral("[601,1,8]")});
    QVERIFY(fserver->LogOf(QStringLiteral("GetFirstEditablePosition")).isEmpty());
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddToWareneingangScanlog")),
             QStringList{QStringLiteral("[601,200406,8]")});
    QCOMPARE(MengeOf(s, 1), 8.0);
    QCOMPARE(PurchasingStyle::EditStyle(s->EArtErfEAN), QStringLiteral("edityellow"));
    // Another article without open orders: the server is asked, then a new position goes on top
    // and is selected; the scan log gets the quantity it was given.
    fserver->ClearLog();
    QVERIFY(fworld->Enter(s->EArtErfEAN, Ean(200403)));
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFirstEditablePosition")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("AddArtikel")).size(), 1);
    QCOMPARE(s->vtArtikels.RecordCount(), 4);
    QCOMPARE(s->lvArtikels->ItemData(0, QStringLiteral("nr")).toInt(), 4);
    QCOMPARE(s->lvArtikels->SelectedIndex(), 0);
    QCOMPARE(MengeOf(s, 4), 1.0);
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddToWareneingangScanlog")),
             QStringList{QStringLiteral("[601,200403,1]")});
    // Typed 5 and "Menge": the selected position gets 5 without the popup.
    fserver->ClearLog();
    s->EArtErfEAN->setText(QStringLiteral("5"));
    s->MengeClick();
    fworld->Idle();
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("UpdateArtikelMenge")),
             QStringList{QStringLiteral("[601,4,5]")});
    QCOMPARE(MengeOf(s, 4), 5.0);
    QCOMPARE(s->EArtErfEAN->text(), QString());
    // An unknown code turns the edit red and changes nothing.
    QVERIFY(fworld->Enter(s->EArtErfEAN, QStringLiteral("0000000000000")));
    QCOMPARE(PurchasingStyle::EditStyle(s->EArtErfEAN), QStringLiteral("editred"));
    QCOMPARE(s->vtArtikels.RecordCount(), 4);
}

void tst_WarenEingang::countUpWritesItsOwnRow()
{
    TWarenEingangFr *s = OpenReceipt(601);
    QVERIFY(s);
    fserver->AddFault({{"method", "UpdateArtikelMenge"}, {"delayMs", 1500}, {"times", 1}});
    s->EArtErfEAN->setText(Ean(200406));
    QTest::keyClick(s->EArtErfEAN, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
            [&] {
                fworld->Tick();
                return !fserver->LogOf(QStringLiteral("AddToWareneingangScanlog")).isEmpty();
            },
            10000));
    // Meanwhile the user taps position 2.
    const int second = ItemOf(s, 2);
    s->lvArtikels->setCurrentIndex(s->lvArtikels->model()->index(second, 0));
    Q_EMIT s->lvArtikels->clicked(s->lvArtikels->model()->index(second, 0));
    QVERIFY(fworld->Idle());
    QCOMPARE(MengeOf(s, 1), 8.0);
    QCOMPARE(MengeOf(s, 2), 2.0);
}

void tst_WarenEingang::refusedQuantityLeavesTheRow()
{
    TWarenEingangFr *s = OpenReceipt(602);
    QVERIFY(s);
    // A position on no pallet changes; a refused change leaves the row as it was.
    const int item = ItemOf(s, 2);
    s->lvArtikels->setCurrentIndex(s->lvArtikels->model()->index(item, 0));
    fserver->AddFault({{"method", "UpdateArtikelMenge"}, {"status", 500}, {"times", 1}});
    s->MengeChange(QStringLiteral("4"));
    fworld->Idle();
    fworld->AnswerMessage();
    QCOMPARE(MengeOf(s, 2), 2.0);
    // Packing content 0 counts as 1.
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 2));
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("CalcMengeInBe")).AsFloat(), 2.0);
    // Packed by 6: 12 BE ordered are 2 units; 1 received is 6 BE.
    QVERIFY(s->vtArtikels.Locate(QStringLiteral("nr"), 1));
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("CalcBestellt")).AsFloat(), 2.0);
    QCOMPARE(s->vtArtikels.FieldByName(QStringLiteral("CalcMengeInBe")).AsFloat(), 6.0);
    // The pallet of position 3 has left the goods receipt: its quantity stays.
    fserver->ClearLog();
    const int onPallet = ItemOf(s, 3);
    s->lvArtikels->setCurrentIndex(s->lvArtikels->model()->index(onPallet, 0));
    s->MengeChange(QStringLiteral("3"));
    fworld->Idle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("rs_MengeKannNichtAendern"));
    fworld->AnswerMessage();
    QVERIFY(fserver->LogOf(QStringLiteral("UpdateArtikelMenge")).isEmpty());
    QCOMPARE(MengeOf(s, 3), 1.0);
}

void tst_WarenEingang::serialOnEdiNoteCreatesPositionAtZero()
{
    TWarenEingangFr *s = NewReceipt(QStringLiteral("W-7102"), 0);
    QVERIFY(s);
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    fserver->ClearLog();
    // On an EDI note a code is first taken as a serial number: the phone gets a new position at
    // 0, the serial capture opens expecting 1, and the number is stored for the new position.
    QVERIFY(fworld->Enter(s->EArtErfEAN, QStringLiteral("356938035643833")));
    QCOMPARE(fserver->LogOf(QStringLiteral("AddArtikel")).size(), 1);
    QCOMPARE(s->vtArtikels.RecordCount(), 1);
    const int nr = s->vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger();
    QCOMPARE(MengeOf(s, nr), 0.0);
    QCOMPARE(s->ActiveTab(), s->tiSerialNums);
    QCOMPARE(s->SerialsExpected(), 1);
    const int wenr = s->vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr")).AsInteger();
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddSernr")),
             QStringList{QStringLiteral("[%1,%2,\"356938035643833\"]").arg(wenr).arg(nr)});
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("AddToWareneingangScanlog")),
             QStringList{QStringLiteral("[%1,200100,0]").arg(wenr)});
    QCOMPARE(s->GetSerNrCountForNr(nr), 1);
}

void tst_WarenEingang::alleScannenEmptiesTheReceipt()
{
    TWarenEingangFr *s = OpenReceipt(601);
    QVERIFY(s);
    s->AlleposScanClick();
    fworld->Idle();
    QVERIFY(s->vtArtikels.IsEmpty());
    QVERIFY(s->vtArtikelSerNrs.IsEmpty());
    QCOMPARE(s->lvArtikels->ItemCount(), 0);
    QCOMPARE(s->ActiveTab(), s->tiArtikelErfassung);
    QCOMPARE(ServerValue(*fserver,
                         QStringLiteral("SELECT count(*) FROM we_positionen WHERE wenr = 601"))
                     .toInt(),
             0);
}

void tst_WarenEingang::serverRefusesWithoutTheRight()
{
    // "aushilfe" may log on but holds no goods-receipt right: the server refuses the changes.
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(fserver->Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    QVERIFY(module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(),
                                                   QStringLiteral("aushilfe"),
                                                   QStringLiteral("aushilfe1"), usernr, auslist));
    TNullableInteger none;
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             module->GetLogistikMethodsDMClient()->CreateWareneingang(
                                     QStringLiteral("X-1"), 46340, 1, 1, 70000, &none));
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             module->GetLogistikMethodsDMClient()->UpdateWELieferscheine(
                                     601, QStringLiteral("X-1"), 46340));
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             module->GetLogistikMethodsDMClient()->UpdateArtikelMenge(601, 1, 9));
    QCOMPARE(ServerValue(*fserver, QStringLiteral("SELECT menge FROM we_positionen WHERE wenr = "
                                                  "601 AND nr = 1"))
                     .toDouble(),
             7.0);
}

void tst_WarenEingang::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    TWarenEingangFr *s = OpenScreen();
    QVERIFY(s);
    const auto grab = [&](const QString &name) {
        for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
            fworld->form->resize(size);
            QCoreApplication::processEvents();
            fworld->form->grab().save(
                    QStringLiteral("%1/%2-%3.png").arg(dir, name).arg(size.width()));
        }
    };
    s->ListView1->setCurrentIndex(s->ListView1->model()->index(0, 0));
    grab(QStringLiteral("scanlisten"));
    s->NeueScanlisteClick();
    fworld->Enter(s->ELSNR, QStringLiteral("W-7102"));
    grab(QStringLiteral("beleg"));
    s->LieferantSearchClick();
    grab(QStringLiteral("lieferanten"));
    s->LieferantClick(0);
    fworld->Enter(s->ELSNR, QStringLiteral("W-7103"));
    grab(QStringLiteral("edibelege"));
    s->BackFromEDIClick();
    fworld->Enter(s->ELiefEAN, Ean(200405));
    grab(QStringLiteral("bestellungen"));
    s = OpenReceipt(601);
    grab(QStringLiteral("artikel-detail"));
    s->btnViewClick();
    s->btnViewClick();
    grab(QStringLiteral("artikel-kompakt"));
}

VELKORA_TEST_MAIN(tst_WarenEingang)
#include "tst_WarenEingang.moc"
