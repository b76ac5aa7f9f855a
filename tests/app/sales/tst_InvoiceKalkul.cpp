// The document calculation against the reference server: which total a net, gross or read-only
// document takes, the discount and document discount handed on with their kind and text, and an
// entry that is no number refused with a message instead of being sent as -1.

#include "SalesWorld.h"
#include "app/sales/InvoiceKalkulFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "gui/components/RichListView.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Checks the calculation frame in two surroundings. On its own it gets plain numbers through Init,
// and the tests look at its fields or collect what its callbacks hand out. Inside the real editor,
// the server's log shows which calls a click caused and the dialog shows what was refused. Those
// tests start from a document that has finished calculating and wait again after each click,
// because the log is only meaningful once nothing is pending.
class tst_InvoiceKalkul : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void totalEdits_data();
    void totalEdits();
    void discountsHandedOn();
    void notANumberIsRefused_data();
    void notANumberIsRefused();
    void wantedTotalRecalculatesTheDocument();
    void looks();

private:
    void Settle();
    // Builds an order with one article in a new editor. The article list is moved into
    // UpdatePricesAndSums and can't be used here afterwards, and the wait ensures the sums are in
    // before a test changes them.
    TInvoiceDetailFr *Document()
    {
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
        auto list = std::make_unique<TArtObjListWrapper>();
        list->Append(std::make_unique<TArtikelItem>(100080, 1.0));
        editor->UpdatePricesAndSums(std::move(list));
        Settle();
        return editor;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_InvoiceKalkul::initTestCase()
{
    // Set before the server and the world are made. Numbers in the tests are typed the German way,
    // so "2,5" has to arrive as 2.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
}

void tst_InvoiceKalkul::init()
{
    fserver->ClearLog();
}

void tst_InvoiceKalkul::cleanup()
{
    // Work under way is waited for before the editors that may have started it are deleted.
    QVERIFY(SalesWorld::Idle());
    // A loop, since answering one dialog can bring up the next.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // findChildren returns a list of its own, so deleting the editors doesn't disturb the loop.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
}

// Repeats because one answer can start the next call. It stops when neither calls for the form nor
// named work are left, and gives up quietly after 50 rounds. A failed check in here leaves only
// this method, so the calling test goes on.
void tst_InvoiceKalkul::Settle()
{
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

void tst_InvoiceKalkul::totalEdits_data()
{
    QTest::addColumn<bool>("netto");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("brutto"); // editBrutto shown
    QTest::addColumn<bool>("nettoEdit");
    QTest::newRow("gross") << false << false << true << false;
    QTest::newRow("net") << true << false << false << true;
    // Read-only wins over net and gross: neither total can be edited in the last two rows.
    QTest::newRow("read-only net") << true << true << false << false;
    QTest::newRow("read-only gross") << false << true << false << false;
}

void tst_InvoiceKalkul::totalEdits()
{
    QFETCH(bool, netto);
    QFETCH(bool, readOnly);
    QFETCH(bool, brutto);
    QFETCH(bool, nettoEdit);
    TInvoiceKalkulFr frame;
    frame.resize(400, 720);
    // isVisible is false for everything inside a window that isn't shown, so without this the rows
    // expecting a visible field would fail.
    frame.show();
    // The read-only and net settings are made before Init brings the numbers, so the frame knows
    // its fields when it fills them.
    frame.SetReadOnly(readOnly);
    frame.SetNetto(netto);
    frame.Init(100, 119, 40, 40, 66.67, std::nullopt, int(TBelegrabattTyp::brtProz), QString());
    QCOMPARE(frame.editBrutto->isVisible(), brutto);
    QCOMPARE(frame.editNetto->isVisible(), nettoEdit);
    QCOMPARE(frame.editRabatt->isVisible(), !readOnly);
    QCOMPARE(frame.editBelegRab->isVisible(), !readOnly);
    // Holds in every row: the gross total of 119 is in the label even where its edit field is
    // hidden.
    QCOMPARE(frame.lblBrutto->text(), TVelkoraFr::MoneyStr(119));
}

void tst_InvoiceKalkul::discountsHandedOn()
{
    TInvoiceKalkulFr frame;
    QStringList told;
    frame.OnGesamtProzRabatt = [&](TInvoiceKalkulFr *, double v) {
        told << QStringLiteral("proz %1").arg(v);
    };
    frame.OnGesamtSumRabatt = [&](TInvoiceKalkulFr *, double v) {
        told << QStringLiteral("sum %1").arg(v);
    };
    frame.OnBelegRabattPrice = [&](TInvoiceKalkulFr *, double v, int typ, const QString &text) {
        told << QStringLiteral("beleg %1 %2 %3").arg(v).arg(typ).arg(text);
    };
    // An existing document discount of 3 with kind brtAbs must come back as the checked button and
    // as the text "3", without decimals.
    frame.Init(100, 119, 40, 40, 66.67, 3.0, int(TBelegrabattTyp::brtAbs), QStringLiteral("alt"));
    QVERIFY(frame.rbBelegRabAbs->isChecked());
    QCOMPARE(frame.editBelegRab->text(), QStringLiteral("3"));
    frame.editRabatt->setText(QStringLiteral("2,5"));
    frame.btnRabatt->click();
    // The text 2,5 is left as it was; only the kind changes, so the same number must now go to the
    // other callback.
    frame.rbRabAbsolut->setChecked(true);
    frame.btnRabatt->click();
    frame.rbBelegRabPerc->setChecked(true);
    frame.editBelegRab->setText(QStringLiteral("5"));
    frame.editBezeichnung->setText(QStringLiteral("Treue"));
    frame.btnBezeichnung->click();
    // Three clicks give three entries, so no click reports twice. The last one carries the new
    // text and kind in place of "alt" and brtAbs from Init.
    QCOMPARE(told,
             (QStringList{"proz 2.5", "sum 2.5",
                          QStringLiteral("beleg 5 %1 Treue").arg(int(TBelegrabattTyp::brtProz))}));
}

void tst_InvoiceKalkul::notANumberIsRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty total") << "editBrutto"
                                 << ""
                                 << "Betrag nicht korrekt!";
    QTest::newRow("text total") << "editBrutto"
                                << "hundert"
                                << "Betrag nicht korrekt!";
    QTest::newRow("text discount") << "editRabatt"
                                   << "5%"
                                   << "Betrag nicht korrekt!";
    QTest::newRow("empty document discount") << "editBelegRab"
                                             << ""
                                             << "Belegrabatt nicht korrekt!";
}

void tst_InvoiceKalkul::notANumberIsRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TInvoiceDetailFr *editor = Document();
    editor->OptionChosen(QStringLiteral("Belegkalkulation"));
    auto *frame = qobject_cast<TInvoiceKalkulFr *>(editor->OptionPanel()->Hosted());
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QVERIFY(!editor->OptionPanel()->gplSaveCancel->isVisible());
    auto *field = frame->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    field->setText(text);
    // Creating the document has already called the server; emptied here so that only calls after
    // the click count.
    fserver->ClearLog();
    // The button's name follows from the field's: "editRabatt" without its first four letters
    // gives "btnRabatt". A new row needs a pair named this way.
    frame->findChild<QPushButton *>(QStringLiteral("btn") + edit.mid(4))->click();
    QCOMPARE(fworld->DialogText(), message);
    fworld->Answer(true);
    // Gives a call sent by mistake the time to reach the log; checking at once could miss it.
    Settle();
    for (const char *method : {"GesamtpreisAendern", "GesamtProzRabattAendern",
                               "GesamtSumRabattAendern", "VerkaufSummenAddMoreArtikel"})
        QCOMPARE(fserver->LogOf(QLatin1String(method)).size(), 0);
}

void tst_InvoiceKalkul::wantedTotalRecalculatesTheDocument()
{
    TInvoiceDetailFr *editor = Document();
    editor->OptionChosen(QStringLiteral("Belegkalkulation"));
    auto *frame = qobject_cast<TInvoiceKalkulFr *>(editor->OptionPanel()->Hosted());
    QVERIFY(frame);
    frame->editBrutto->setText(QStringLiteral("200"));
    fserver->ClearLog();
    frame->btnBrutto->click();
    frame->btnBrutto->click(); // a double tap changes the document once
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("GesamtpreisAendern")).size(), 1);
    // After the new total is in, the panel holding the calculation closes by itself.
    QVERIFY(editor->PnlLeftOptions->isHidden());
    QVERIFY(editor->LSumme->text().contains(QStringLiteral("200")));
}

// The calculation frame beside its document at phone and tablet size; the pictures go to
// VELKORA_GRAB_DIR when it is set. The frame and its buttons stay inside the editor.
void tst_InvoiceKalkul::looks()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TInvoiceDetailFr *editor = Document();
        editor->setGeometry(QRect(QPoint(), size));
        editor->OptionChosen(QStringLiteral("Belegkalkulation"));
        QTest::qWait(400); // the panel's slide
        auto *frame = qobject_cast<TInvoiceKalkulFr *>(editor->OptionPanel()->Hosted());
        QVERIFY(frame && frame->isVisible());
        for (QPushButton *button : frame->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            // The buttons sit at different depths inside the frame, so their positions are
            // converted to the editor's coordinates before they are compared.
            const QRect inEditor(button->mapTo(editor, QPoint()), button->size());
            QVERIFY2(editor->rect().contains(inEditor), qPrintable(button->objectName()));
        }
        if (!dir.isEmpty())
            editor->grab().save(QStringLiteral("%1/kalkul-%2.png").arg(dir).arg(size.width()));
        // Called by hand so that the first editor is deleted before the second size is set up; Qt
        // Test runs it once more when the test ends.
        cleanup();
    }
    // init doesn't resize the form in this class, so the usual size is put back here.
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceKalkul)
#include "tst_InvoiceKalkul.moc"
