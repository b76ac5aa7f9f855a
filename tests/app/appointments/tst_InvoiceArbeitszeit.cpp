/*
 * Drives the working time screen of a sales document through real button clicks and checks three
 * things: what it shows, what it asks, and which requests reach the reference server. One server
 * serves all cases, while each case gets a fresh logged-on world and opens its screen through
 * Open. Requests are asynchronous, so a case clicks, lets the world go idle and only then reads
 * the dialog text or the server log. Bookings made on the server outlive a case, which is why
 * cases that start work on document 960102 go on to finish or pause it.
 */
#include "WorkingTimeWorld.h"

#include "api/VerkaufMethodsDMClient.h"
#include "app/appointments/InvoiceArbeitszeitFr.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>

// The working time on a sales document against the reference server: document 960101 with 30,
// 45 and 15 minutes booked, document 960102 without any; a second user (Jürgen/Lager) works on a
// document through a client of his own.
class tst_InvoiceArbeitszeit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void historyEndsWithTheTotal();
    void startWithoutOtherUserStartsOnce();
    void startWhileAnotherUserWorksAsks_data();
    void startWhileAnotherUserWorksAsks();
    void pauseSendsTheReasonEvenEmpty();
    void finishWithoutOtherUserEndsTheWork();
    void startNeedsASavedDocument();
    void backWhileWritingAsks();
    void fitsAPhone();

private:
    TInvoiceArbeitszeitFr *Open(std::function<void(IInvoiceArbeitszeitFrame &)> init);
    int HistoryRows(const QString &user);

    // Declared before the world, which is built on a reference to it: members are destroyed in
    // reverse order, so the server goes last.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkingTimeWorld> fworld;
    // The screen last opened by Open, not owned here; it is null between cases and after the
    // screen has closed itself.
    TInvoiceArbeitszeitFr *fscreen = nullptr;
};

void tst_InvoiceArbeitszeit::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_InvoiceArbeitszeit::init()
{
    // Qt Test calls this before every case and every data row, so dialogs and screens never carry
    // over, though the server's bookings do.
    fworld = std::make_unique<WorkingTimeWorld>(*fserver, QStringLiteral("anna"),
                                                QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    // Drops the requests logged while logging on, so that a case counts only its own.
    fserver->ClearLog();
}

void tst_InvoiceArbeitszeit::cleanup()
{
    // Cleared before the world goes, so that the pointer never outlives the screen it names.
    fscreen = nullptr;
    fworld.reset();
}

// Opens the screen through the host by its registered name, with init choosing the document, and
// waits for the requests this causes. The result is null if the host opened nothing or a screen of
// another class, so callers wrap the call in QVERIFY before touching fscreen.
TInvoiceArbeitszeitFr *
tst_InvoiceArbeitszeit::Open(std::function<void(IInvoiceArbeitszeitFrame &)> init)
{
    fscreen = qobject_cast<TInvoiceArbeitszeitFr *>(
            TServicesFr::Host().Open<IInvoiceArbeitszeitFrame>(kInvoiceArbeitszeitFrame, init));
    fworld->Idle();
    return fscreen;
}

// The history rows of a user's name the screen shows.
int tst_InvoiceArbeitszeit::HistoryRows(const QString &user)
{
    int rows = 0;
    MemTable &h = fscreen->vtHistory;
    // Walks the dataset's own cursor and leaves it at the end, so a caller that needs a certain
    // row must position it again afterwards.
    for (h.First(); !h.Eof(); h.Next())
        rows += h.FieldByName(QStringLiteral("name")).AsString() == user ? 1 : 0;
    return rows;
}

void tst_InvoiceArbeitszeit::historyEndsWithTheTotal()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960101); }));
    MemTable &h = fscreen->vtHistory;
    // Three bookings plus the total row make four; the total is 30 + 45 + 15 = 90 minutes.
    QCOMPARE(h.RecordCount(), 4);
    h.Last();
    QCOMPARE(h.FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Gesamt"));
    QCOMPARE(h.FieldByName(QStringLiteral("dauer")).AsInteger(), 90);
    h.First();
    QCOMPARE(h.FieldByName(QStringLiteral("personalkomplettname")).AsString().isEmpty(), false);
    QVERIFY(fscreen->GetExistsArbZeitItem());
    // The history alone: no document area.
    QVERIFY(fscreen->rectBeleg->isHidden());
}

// Covers the free document: the screen first asks the server with TryRechbucharbzeitStart and, as
// nobody else is working, sends RechbucharbzeitStart without a dialog.
void tst_InvoiceArbeitszeit::startWithoutOtherUserStartsOnce()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960102, 20007); }));
    QVERIFY(!fscreen->GetExistsArbZeitItem());
    fscreen->btnStart->click();
    // Clicked again before the first answer can be handled; each of the two requests must still
    // appear once in the log.
    fscreen->btnStart->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(fserver->LogOf(QStringLiteral("TryRechbucharbzeitStart")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("RechbucharbzeitStart")).size(), 1);
    // The document had no bookings, so the history now holds one row for the running work and one
    // for the total.
    QCOMPARE(HistoryRows(QStringLiteral("anna")), 1);
    QCOMPARE(HistoryRows(QStringLiteral("Gesamt")), 1);
    // Init got a second argument here, and the document area is shown, unlike in
    // historyEndsWithTheTotal.
    QVERIFY(!fscreen->rectBeleg->isHidden());
    // Done again for the next cases of this document.
    fscreen->btnFertig->click();
    QVERIFY(fworld->Idle());
}

void tst_InvoiceArbeitszeit::startWhileAnotherUserWorksAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no sends nothing") << false;
    QTest::newRow("yes starts") << true;
}

// Runs once per answer. A second client starts work first, so the click on start has to end in a
// question; only "yes" may send the start.
void tst_InvoiceArbeitszeit::startWhileAnotherUserWorksAsks()
{
    QFETCH(bool, yes);
    auto juergen
            = LoggedOnAs(*fserver, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    QVERIFY(juergen);
    juergen->GetVerkaufMethodsDMClient()->RechbucharbzeitStart(960102);
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960102); }));
    // The other client's own RechbucharbzeitStart is in the same log. Left there, it would make
    // the counts 2 and 1 instead of 1 and 0.
    fserver->ClearLog();
    fscreen->btnStart->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Der Beleg wird aktuell bereits von Jürgen/Lager bearbeitet. Möchten "
                            "Sie den Beleg trotzdem ebenfalls bearbeiten?"));
    if (yes)
        fworld->form->GetDialog()->btnConfirm->click();
    else
        fworld->form->GetDialog()->btnNoConfirm->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("RechbucharbzeitStart")).size(), yes ? 1 : 0);
    // The other user's work is ended, with the question that names him.
    fscreen->btnFertig->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Der Beleg wird aktuell von Jürgen/Lager bearbeitet. Möchten Sie "
                            "diese Bearbeitung beenden?"));
    fworld->form->GetDialog()->btnConfirm->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fserver->LogOf(QStringLiteral("RechbucharbzeitFertig")).size(), 1);
}

// Pausing first opens the reason area without a request; the request goes out with OK.
void tst_InvoiceArbeitszeit::pauseSendsTheReasonEvenEmpty()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960102); }));
    fscreen->btnStart->click();
    QVERIFY(fworld->Idle());
    fscreen->btnPause->click();
    QVERIFY(!fscreen->rctGrund->isHidden());
    fscreen->btnGrundOK->click();
    // A second OK in a row must not send another pause: the logged parameters hold a single entry,
    // the document number with an empty reason.
    fscreen->btnGrundOK->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(LoggedParams(*fserver, QStringLiteral("RechbucharbzeitPause")),
             QStringList{QStringLiteral("[960102,\"\"]")});
    QVERIFY(fscreen->rctGrund->isHidden());
}

void tst_InvoiceArbeitszeit::finishWithoutOtherUserEndsTheWork()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960102); }));
    fscreen->btnStart->click();
    QVERIFY(fworld->Idle());
    // From here the log covers finishing alone, so the one ArbZeitHistorie counted below is the
    // history being reloaded afterwards.
    fserver->ClearLog();
    fscreen->btnFertig->click();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(fserver->LogOf(QStringLiteral("RechbucharbzeitFertig")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("ArbZeitHistorie")).size(), 1);
    auto juergen
            = LoggedOnAs(*fserver, QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    QString other;
    // Asked as the other user: the try succeeds only if no work of anna's is still open on the
    // document.
    QVERIFY(juergen->GetVerkaufMethodsDMClient()->TryRechbucharbzeitStart(960102, other));
}

// A new document has no number to book on yet, so the click is answered locally: the message is
// there without waiting, no try is sent, and the document area stays usable.
void tst_InvoiceArbeitszeit::startNeedsASavedDocument()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.CreateNewBeleg(TVerkaufTyp::vtAuftrag); }));
    fscreen->btnStart->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte speichern Sie zuerst den Beleg."));
    QCOMPARE(fworld->DialogCaption(), QStringLiteral("Info"));
    fworld->AnswerMessage();
    QVERIFY(fserver->LogOf(QStringLiteral("TryRechbucharbzeitStart")).isEmpty());
    QVERIFY(fscreen->GetRightViewFrame()->isEnabled());
}

void tst_InvoiceArbeitszeit::backWhileWritingAsks()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(20006, TVerkaufTyp::vtAuftrag); }));
    // Makes the embedded editor report that it is being written in, which is the condition for the
    // question.
    TEditorStandIn::Last()->editing = true;
    bool handled = false, closeMe = true;
    fscreen->BackButtonClicked(handled, closeMe);
    // Handled means the screen has taken the back button over itself, so the caller must not close
    // it.
    QVERIFY(handled);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie wirklich abbrechen?"));
    fworld->form->GetDialog()->btnNoConfirm->click();
    // After "no" the screen must still be the current one, and the same object as before.
    fworld->Release();
    QCOMPARE(fworld->Current<TInvoiceArbeitszeitFr>(), fscreen);
    // A QPointer turns null when its object is destroyed, so it can be watched after "yes", when
    // fscreen itself would dangle.
    QPointer<QObject> screen(fscreen);
    fscreen->BackButtonClicked(handled, closeMe);
    fworld->form->GetDialog()->btnConfirm->click();
    QVERIFY(fworld->Freed(screen));
    fscreen = nullptr;
}

VELKORA_TEST_MAIN(tst_InvoiceArbeitszeit)
// The button bar's four captions and arrow fit a phone's 400 pixels.
void tst_InvoiceArbeitszeit::fitsAPhone()
{
    QVERIFY(Open([](IInvoiceArbeitszeitFrame &f) { f.Init(960101, 20006); }));
    QVERIFY2(fscreen->minimumSizeHint().width() <= 400,
             qPrintable(QString::number(fscreen->minimumSizeHint().width())));
}

#include "tst_InvoiceArbeitszeit.moc"
