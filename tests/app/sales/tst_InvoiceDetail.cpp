// The sales document editor against the reference server: opening saved and new documents,
// the server's totals, deleting and reordering positions, and the order of the server's answers.

#include "SalesWorld.h"
#include "app/sales/LabelValFr.h"
#include "framework/DayNumber.h"
#include "gui/components/RichListView.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

// The price unit is set to 1 so that a price counts per piece. listCells raises it to 100 on the
// returned item, which the caller owns until it moves it into a list.
std::unique_ptr<TArtikelItem> Item(int artnr, double menge)
{
    auto item = std::make_unique<TArtikelItem>(artnr, menge);
    item->preiseinheit = 1;
    return item;
}

// The totals area as "label=value" lines.
QStringList TotalLines(TInvoiceDetailFr *editor)
{
    // The rows come in the order findChildren yields them, and the tests rely on it:
    // newDocumentTotals compares the whole list, twoVatRates reads rows by index.
    QStringList lines;
    for (TLabelValFr *line : editor->RTotalInfo->findChildren<TLabelValFr *>())
        lines << line->Label() + QLatin1Char('=') + line->Value();
    return lines;
}

// Article numbers in table order, which lets a test compare content and sequence in one step. A
// text line has no article and shows up as -1.
QList<int> ArtNrs(const TInvoicePositions &table)
{
    QList<int> result;
    for (int i = 0; i < table.Count(); ++i)
        result << table.Row(i).ArtNr();
    return result;
}

} // namespace

// The server, the login and three saved documents are made once and shared by all tests; editors
// are made per test and deleted in cleanup. Tests may open the shared documents but should not
// change them, because load, laterInitWins and invoicingTakesOpenQuantities expect their exact
// positions and quantities.
class tst_InvoiceDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void load_data();
    void load();
    void failedLoadKeepsTheNumber();
    void newDocumentTotals();
    void twoVatRates();
    void deletesWhileACallRuns();
    void failedRecalculation_data();
    void failedRecalculation();
    void laterInitWins();
    void reorder_data();
    void reorder();
    void readOnlyButtons();
    void invoicingTakesOpenQuantities();
    void listCells();
    void newForCustomer_data();
    void newForCustomer();
    void looks();

private:
    int Save(int belegart, std::vector<std::unique_ptr<TVerkaufItemAnc>> items,
             const TNullableInteger *faktrechnr = nullptr);
    TInvoiceDetailFr *NewDocument(const QList<int> &artnrs);

    // Declared before fworld, which is built on a reference to it: members are destroyed in
    // reverse order, so the world goes while its server still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    int forder = 0;  // an order with a text line under its first position
    int fquote = 0;  // a quote of one position
    int fpartly = 0; // an order of 3, 1 invoiced
};

// Stores a document directly through the client, without an editor, and returns its number. The
// items are moved out of the vector into a local list. A null faktrechnr stands for a document
// that invoices no order; otherwise it points to the number of the order being invoiced and must
// stay valid during the call.
int tst_InvoiceDetail::Save(int belegart, std::vector<std::unique_ptr<TVerkaufItemAnc>> items,
                            const TNullableInteger *faktrechnr)
{
    TArtikelList list;
    for (auto &item : items)
        list.Add(std::move(item));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20001);
    return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            belegart, &list, &kunde, DayNumber::Now(), 0, QStringLiteral("Kommentar"), nullptr,
            nullptr, 0, nullptr, QString(), nullptr, QStringLiteral("Betreff"), &payments, false,
            QString(), &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
            &vouchers, &coupons, &down,
            faktrechnr ? faktrechnr : &TNullableInteger::NullNullableInt());
}

// Logs in first, since the saves go through the client, then stores the three documents the tests
// open. The number each save returns is kept in a field, so no test depends on fixed numbers.
void tst_InvoiceDetail::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    {
        std::vector<std::unique_ptr<TVerkaufItemAnc>> items;
        items.push_back(Item(4, 2));
        auto text = std::make_unique<TVerkaufTextItem>(QStringLiteral("Lieferung frei Haus"));
        // The text line hangs on the article by number: its mainid 1 matches the id 1 given to the
        // first item below. At that point the vector holds only the article, so front() is the
        // main position.
        text->Setid(2);
        text->Setmainid(1);
        items.front()->Setid(1);
        items.push_back(std::move(text));
        items.push_back(Item(11, 1));
        // Kind 2 is the order and kind 3 the quote; load expects the same numbers back from Typ().
        forder = Save(2, std::move(items));
    }
    {
        std::vector<std::unique_ptr<TVerkaufItemAnc>> items;
        items.push_back(Item(11, 1));
        fquote = Save(3, std::move(items));
    }
    {
        std::vector<std::unique_ptr<TVerkaufItemAnc>> items;
        items.push_back(Item(11, 3));
        fpartly = Save(2, std::move(items));
        // A second document of kind 1 takes 1 of the 3 ordered pieces and refers to the order
        // through fakt. That leaves the 2 open pieces invoicingTakesOpenQuantities looks for. Its
        // own number is not needed.
        const TNullableInteger fakt(fpartly);
        std::vector<std::unique_ptr<TVerkaufItemAnc>> part;
        part.push_back(Item(11, 1));
        Save(1, std::move(part), &fakt);
    }
    // A save that gave no number stops the run here, rather than letting later tests open document
    // 0.
    QVERIFY(forder > 0 && fquote > 0 && fpartly > 0);
}

void tst_InvoiceDetail::cleanup()
{
    // Faults go first, so that one a test did not use up cannot hit the calls of the next test.
    fserver->ClearFaults();
    // Tests such as failedRecalculation end with their message still open. Answering no closes it
    // without agreeing to anything.
    if (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // findChildren returns a list of its own, so deleting editors does not disturb the loop. With
    // them gone, the next test finds no leftover editor on the shared form.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
}

// Init sets the kind and InitFrom adds the articles. The wait at the end lets the server's prices
// arrive, so callers can read positions and totals at once. An empty list gives an empty document
// that still has its totals.
TInvoiceDetailFr *tst_InvoiceDetail::NewDocument(const QList<int> &artnrs)
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    editor->InitFrom(artnrs);
    SalesWorld::Idle();
    return editor;
}

void tst_InvoiceDetail::load_data()
{
    QTest::addColumn<int>("which"); // 0 the order, 1 the quote
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("wantTyp");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("positions");
    // A typ of 0 leaves the kind to the server: the order comes back as 2. In the next row the
    // caller passes 3 for the same order, and the editor shows it as a quote, still with all three
    // positions.
    QTest::newRow("kind from the server") << 0 << 0 << 2 << "Auftrag" << 3;
    QTest::newRow("given kind wins") << 0 << 3 << 3 << "Angebot" << 3;
    QTest::newRow("quote") << 1 << 0 << 3 << "Angebot" << 1;
    // A kind without a caption of its own keeps the one the editor had.
    QTest::newRow("reservation keeps caption") << 1 << 5 << 5 << "" << 1;
}

void tst_InvoiceDetail::load()
{
    QFETCH(int, which);
    QFETCH(int, typ);
    QFETCH(int, wantTyp);
    QFETCH(QString, caption);
    QFETCH(int, positions);
    const int nr = which == 0 ? forder : fquote;
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(nr, TInitMode::imNormal, TVerkaufTyp(typ), TInitFromTyp::iftInvoice);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(int(editor->Typ()), wantTyp);
    QCOMPARE(editor->LCaption->text(), caption);
    QCOMPARE(editor->lblInvoiceNr->text(), QStringLiteral("Nr. %1").arg(nr));
    QCOMPARE(editor->BelegNR(), std::optional<int>(nr));
    // A saved document opens for reading, so there is nothing to save yet. isHidden looks at the
    // button's own state, whereas isVisible would also be false if just a parent were hidden.
    QVERIFY(!editor->IsCreatingOrEditing());
    QVERIFY(editor->BSpeichern->isHidden());
    QCOMPARE(editor->Positions().Count(), positions);
    QCOMPARE(editor->LComment->text(), QStringLiteral("Kommentar"));
    QCOMPARE(editor->LFArt->text(), QStringLiteral("Fakturierungsart: brutto"));
    QVERIFY(editor->btnFakturieren->isEnabled());
    // "Info" asks the opener to show the same document in its other view.
    QStringList asked;
    editor->SetOnRequestChangeView([&](QObject *sender, int arechnr, TInitMode amode) {
        // The three parts are whether the sender is this editor, the document number and the mode,
        // so order 17 would give "1 17 0".
        asked << QStringLiteral("%1 %2 %3").arg(sender == editor).arg(arechnr).arg(int(amode));
    });
    editor->btnChangeBelegView->click();
    QCOMPARE(asked, QStringList(QStringLiteral("1 %1 0").arg(nr)));
    // Only the order was saved with a text line; the quote has a single row, and row 1 does not
    // exist there.
    if (which == 0) {
        // The text line stays under its main position and is drawn as text.
        QCOMPARE(editor->Positions().Row(1).ArtNr(), -1);
        QCOMPARE(editor->List()->ItemData(1, QStringLiteral("desc")).toString(),
                 QStringLiteral("Lieferung frei Haus"));
    }
}

void tst_InvoiceDetail::failedLoadKeepsTheNumber()
{
    // The load is expected to end in a message. The requested number stays in the label all the
    // same, while the table stays empty and the area for adding items is shown.
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(987654, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    QVERIFY(SalesWorld::Idle());
    QVERIFY(!fworld->DialogText().isEmpty());
    QCOMPARE(editor->lblInvoiceNr->text(), QStringLiteral("Nr. 987654"));
    QCOMPARE(editor->Positions().Count(), 0);
    QVERIFY(editor->RNewItemContainer->isVisible());
}

void tst_InvoiceDetail::newDocumentTotals()
{
    TInvoiceDetailFr *editor = NewDocument({});
    // The expected zero comes from the same formatter the editor's base class offers, so the test
    // does not fix the money format itself. Without positions there is no VAT row, just net and
    // gross.
    const QString zero = TVelkoraFr::MoneyStr(0);
    QCOMPARE(TotalLines(editor), QStringList({"Netto=" + zero, "Brutto=" + zero}));
    QCOMPARE(editor->LSumme->text(), zero);
    QVERIFY(editor->IsCreatingOrEditing());
    QCOMPARE(editor->BelegNR(), std::nullopt);
    QVERIFY(editor->RNewItemContainer->isVisible());
    // The edit panel holds the reorder switch and is hidden while there are no positions;
    // twoVatRates sees it with two.
    QVERIFY(editor->pnlEditMode->isHidden());
}

void tst_InvoiceDetail::twoVatRates()
{
    // The two articles carry different VAT rates, 7 and 19 percent. That makes four rows: net, one
    // per rate in rising order, and gross.
    TInvoiceDetailFr *editor = NewDocument({100905, 4});
    QCOMPARE(editor->Positions().Count(), 2);
    const QStringList lines = TotalLines(editor);
    // QCOMPARE leaves the test when it fails, so the reads up to lines[3] below happen only when
    // four rows exist.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith("Netto="), qPrintable(lines.join(';')));
    QVERIFY2(lines[1].startsWith("MWSt 7,00 %="), qPrintable(lines.join(';')));
    QVERIFY2(lines[2].startsWith("MWSt 19,00 %="), qPrintable(lines.join(';')));
    QVERIFY2(lines[3].startsWith("Brutto="), qPrintable(lines.join(';')));
    QCOMPARE(editor->RTotalInfo->height(), 100);
    // "Brutto=" has 7 characters; mid(7) leaves the bare amount, which the sum label must repeat
    // exactly.
    QCOMPARE(editor->LSumme->text(), lines[3].mid(7));
    QVERIFY(editor->pnlEditMode->isVisible());
}

void tst_InvoiceDetail::deletesWhileACallRuns()
{
    TInvoiceDetailFr *editor = NewDocument({4, 11, 200001});
    QCOMPARE(ArtNrs(editor->Positions()), QList<int>({4, 11, 200001}));
    // Building the document has already caused calls of its own; clearing the log leaves just
    // those of the deletes to count.
    fserver->ClearLog();
    // The first recalculation's answer comes late; the second delete happens meanwhile.
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "VerkaufSummenAddMoreArtikel"},
                                  {"delayMs", 1500},
                                  {"times", 1}});
    // Both deletes name row 0. The first removes article 4, article 11 moves up into its place,
    // and the second removes that, leaving 200001.
    editor->DeleteRecord(0);
    editor->DeleteRecord(0);
    // Checked before waiting: the rows go at once, without the server's answer. The same check
    // after the wait shows that the late answer did not bring article 11 back.
    QCOMPARE(ArtNrs(editor->Positions()), QList<int>({200001}));
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(ArtNrs(editor->Positions()), QList<int>({200001}));
    // One call at a time: the second went after the first had answered, with both deletes; the
    // first answer, which still had the second position, was not shown over them.
    const QJsonArray log = fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel"));
    QCOMPARE(log.size(), 2);
}

void tst_InvoiceDetail::failedRecalculation_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("shown");
    // The missing price is the one server text replaced entirely by a message of its own. Any
    // other text, like the one in the second row, is kept and put behind the general message.
    QTest::newRow("no price") << "Preis nicht gefunden"
                              << "Verkauf nicht möglich - bitte Preislisteneintrag prüfen";
    QTest::newRow("other") << "Kunde gesperrt"
                           << "Die Anwendung funktioniert nicht richtig. Bitte kontaktieren Sie "
                              "Kundensupport.\r\nKunde gesperrt";
}

void tst_InvoiceDetail::failedRecalculation()
{
    QFETCH(QString, server);
    QFETCH(QString, shown);
    TInvoiceDetailFr *editor = NewDocument({4, 11});
    // Set after the document is built, since the fault works once and the first pricing would
    // otherwise use it up. The server text is put into the JSON as it stands, so a data row must
    // not contain quotes or backslashes.
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "VerkaufSummenAddMoreArtikel"},
                                  {"status", 500},
                                  {"body", QStringLiteral("{\"error\":\"%1\"}").arg(server)},
                                  {"times", 1}});
    editor->DeleteRecord(0);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(fworld->DialogText(), shown);
    QCOMPARE(fworld->form->GetDialog()->Caption(), QStringLiteral("Fehler"));
    // The deletion stays.
    QCOMPARE(ArtNrs(editor->Positions()), QList<int>({11}));
}

void tst_InvoiceDetail::laterInitWins()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    // The match on the order's number keeps the delay to the first load, so the quote's answer
    // overtakes it.
    fserver->AddFault(QJsonObject{{"class", "TVerkaufMethodsDM"},
                                  {"method", "VerkaufInfo"},
                                  {"match", QStringLiteral("/%1").arg(forder)},
                                  {"delayMs", 1500},
                                  {"times", 1}});
    editor->Init(forder, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    editor->Init(fquote, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    // The wait has to cover the delayed answer too; the checks prove something only once it has
    // arrived. Shown over the quote, it would leave three positions and the caption "Auftrag".
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(editor->BelegNR(), std::optional<int>(fquote));
    QCOMPARE(editor->Positions().Count(), 1);
    QCOMPARE(editor->LCaption->text(), QStringLiteral("Angebot"));
}

void tst_InvoiceDetail::reorder_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QList<int>>("sent");
    // Moving row 1 up turns 4, 11, 200001 into 11, 4, 200001. "Nein" has to restore the order from
    // before the move.
    QTest::newRow("Ja") << true << QList<int>({11, 4, 200001});
    QTest::newRow("Nein") << false << QList<int>({4, 11, 200001});
}

void tst_InvoiceDetail::reorder()
{
    QFETCH(bool, yes);
    QFETCH(QList<int>, sent);
    TInvoiceDetailFr *editor = NewDocument({4, 11, 200001});
    // A finger switches anywhere on the switch's row, also far from the box and its caption.
    QVERIFY(editor->pnlEditMode->isVisible());
    QCOMPARE(editor->Switch1->width(), editor->pnlEditMode->contentsRect().width());
    // The click lands two pixels from the lower right corner, so it works only if the whole row
    // reacts. The width check before it makes sure that the switch fills the row.
    QTest::mouseClick(editor->Switch1, Qt::LeftButton, {},
                      QPoint(editor->Switch1->width() - 2, editor->Switch1->height() - 2));
    QVERIFY(editor->ReorderMode());
    QVERIFY(SalesWorld::Idle());
    // GoUp moves the current row, so article 11 is selected first. The list shows the new order
    // immediately, while the positions themselves are compared only after the question is
    // answered.
    editor->List()->setCurrentIndex(editor->List()->model()->index(1, 0));
    editor->GoUp();
    QCOMPARE(editor->List()->ItemData(0, QStringLiteral("artnr")).toString(), QStringLiteral("11"));
    // Cleared just before the mode ends, so that the count at the end covers the answer alone: one
    // recalculation for yes, none for no.
    fserver->ClearLog();
    editor->Switch1->setChecked(false);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Positionen verschieben?"));
    fworld->Answer(yes);
    QVERIFY(SalesWorld::Idle());
    QVERIFY(!editor->ReorderMode());
    QCOMPARE(ArtNrs(editor->Positions()), sent);
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel")).size(), yes ? 1 : 0);
}

void tst_InvoiceDetail::readOnlyButtons()
{
    TInvoiceDetailFr *editor = NewDocument({4, 11});
    const QList<QPushButton *> readOnlyOnly
            = {editor->btnAendern, editor->btnStandard, editor->btnUploadImage};
    const QList<QPushButton *> editableOnly
            = {editor->BSpeichern, editor->BSpeichern2,  editor->BPaket,
               editor->BCashLine,  editor->btnArtSuche,  editor->btnKundSuche,
               editor->btnWAArt,   editor->btnDeletePos, editor->btnVertragsArtVerkauf};
    // The document starts out editable, so the three passes cover the change to read-only, back,
    // and to read-only again. The last pass also leaves the state the delete check below needs.
    for (bool readOnly : {true, false, true}) {
        editor->SetIsReadOnly(readOnly);
        QCOMPARE(editor->IsCreatingOrEditing(), !readOnly);
        for (QPushButton *b : readOnlyOnly)
            QVERIFY2(b->isHidden() == !readOnly, qPrintable(b->objectName()));
        for (QPushButton *b : editableOnly)
            QVERIFY2(b->isHidden() == readOnly, qPrintable(b->objectName()));
        QCOMPARE(editor->pnlBetreff->isEnabled(), !readOnly);
    }
    // Deleting on a read-only document does nothing.
    editor->List()->setCurrentIndex(editor->List()->model()->index(0, 0));
    // A row is selected beforehand; otherwise the click could do nothing simply for lack of a
    // selection, and the test would say nothing about read-only.
    editor->btnDeletePos->click();
    QCOMPARE(editor->Positions().Count(), 2);
}

void tst_InvoiceDetail::invoicingTakesOpenQuantities()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    int begun = 0;
    editor->SetOnEditingBegun([&] { ++begun; });
    // The order is opened as the source of a new invoice: the editor is in edit mode without a
    // number, and its label is empty, because the order's number must not pass for the invoice's.
    editor->Init(fpartly, TInitMode::imFakturierung, TVerkaufTyp::vtRechnung,
                 TInitFromTyp::iftInvoice);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(editor->BelegNR(), std::nullopt);
    QVERIFY(editor->lblInvoiceNr->text().isEmpty());
    QVERIFY(editor->IsCreatingOrEditing());
    QCOMPARE(editor->Positions().Count(), 1);
    // 3 ordered, 1 invoiced: 2 are left to invoice.
    QCOMPARE(editor->Positions().Row(0).Artikel()->Menge().toDouble(), 2.0);
    // Opening for invoicing counts as the start of editing and has to be reported exactly once.
    QCOMPARE(begun, 1);
}

void tst_InvoiceDetail::listCells()
{
    // A price per 100 pieces, a position without discount and one with 5 %.
    std::vector<std::unique_ptr<TVerkaufItemAnc>> items;
    // 200 pieces at 50.00 per 100 make 200 / 100 * 50 = 100.00, the sum expected in row 0. Leaving
    // out the price unit would give 10,000.
    auto hundred = Item(11, 200);
    hundred->preiseinheit = 100;
    hundred->Setpreis(50.0);
    hundred->fmodified = true;
    items.push_back(std::move(hundred));
    auto plain = Item(4, 1);
    // The discount is set to 0 explicitly, and its cell must stay empty rather than read "0,00";
    // the third position shows how a real discount looks.
    plain->Setrabatt(0.0);
    items.push_back(std::move(plain));
    auto discounted = Item(4, 1);
    discounted->Setrabatt(5.0);
    items.push_back(std::move(discounted));
    const int nr = Save(2, std::move(items));
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    QVERIFY(SalesWorld::Idle());
    TRichListView *list = editor->List();
    QCOMPARE(list->ItemCount(), 3);
    QVERIFY2(list->ItemData(0, QStringLiteral("preis")).toString().endsWith(QLatin1String("/100")),
             qPrintable(list->ItemData(0, QStringLiteral("preis")).toString()));
    QCOMPARE(list->ItemData(0, QStringLiteral("preissum")).toString(), QStringLiteral("100,00"));
    QCOMPARE(list->ItemData(1, QStringLiteral("rabatt")).toString(), QString());
    QCOMPARE(list->ItemData(2, QStringLiteral("rabatt")).toString(), QStringLiteral("5,00"));
    QCOMPARE(list->ItemData(1, QStringLiteral("lieferarttyp")).toString(), QStringLiteral(" M"));
}

void tst_InvoiceDetail::newForCustomer_data()
{
    QTest::addColumn<QVariant>("kundnr");
    QTest::addColumn<QString>("said");
    // The column is a QVariant because an int could not tell "no customer" from customer 0. Both
    // have to lead to the same message.
    QTest::newRow("none") << QVariant() << "Bitte wählen Sie einen Kunden aus.";
    QTest::newRow("0") << QVariant(0) << "Bitte wählen Sie einen Kunden aus.";
    QTest::newRow("customer") << QVariant(20001) << "";
}

void tst_InvoiceDetail::newForCustomer()
{
    QFETCH(QVariant, kundnr);
    QFETCH(QString, said);
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    // An empty variant becomes nullopt, while 0 is passed on as a real value, so the editor itself
    // has to treat it as no customer.
    editor->InitFrom(kundnr.isNull() ? std::nullopt : std::optional<int>(kundnr.toInt()), 0,
                     TInitFromTyp::iftInvoice, false, false);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(fworld->DialogText(), said);
    // The empty document is priced once all the same.
    QCOMPARE(TotalLines(editor).size(), 2);
}

void tst_InvoiceDetail::looks()
{
    // A saved document with two VAT rates, a new empty one and the reorder mode, at phone and
    // tablet size; the pictures go to VELKORA_GRAB_DIR when it is set.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    std::vector<std::unique_ptr<TVerkaufItemAnc>> items;
    // The same two articles as in twoVatRates, hence the four total rows checked for the saved
    // document.
    items.push_back(Item(100905, 1));
    items.push_back(Item(4, 2));
    const int saved = Save(2, std::move(items));
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        // Sizes the editor like the form and lets pending layout events run before it measures. A
        // failing QVERIFY in here leaves only this lambda; the test is marked as failed, but the
        // loop goes on. The position of the add button is checked even when no pictures are
        // written.
        const auto grab = [&](TInvoiceDetailFr *editor, const QString &name) {
            editor->setGeometry(QRect(QPoint(), size));
            QCoreApplication::processEvents();
            // The round add buttons sit inside the page.
            if (editor->RndAddItem->isVisible())
                QVERIFY(editor->RndAddItem->geometry().right() < size.width());
            if (!dir.isEmpty())
                editor->grab().save(
                        QStringLiteral("%1/editor-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(saved, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        QVERIFY(SalesWorld::Idle());
        QCOMPARE(TotalLines(editor).size(), 4);
        grab(editor, QStringLiteral("saved"));
        // Each editor is deleted before the next is made, so a picture shows one editor alone.
        delete editor;
        editor = NewDocument({});
        grab(editor, QStringLiteral("new"));
        delete editor;
        editor = NewDocument({4, 11, 200001});
        editor->Switch1->setChecked(true);
        QVERIFY(SalesWorld::Idle());
        editor->List()->setCurrentIndex(editor->List()->model()->index(1, 0));
        // Down and up again runs both moves and ends in the original order, so the picture shows
        // articles 4, 11, 200001 with the reorder mode still on.
        editor->GoDown();
        editor->GoUp();
        grab(editor, QStringLiteral("reorder"));
        delete editor;
    }
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceDetail)
#include "tst_InvoiceDetail.moc"
