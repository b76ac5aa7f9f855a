// A saved document's output from the editor against the reference server: the PDF written to the
// shared folder and shown (and overwritten by the next print), the e-mail with subject and file,
// the signature (an empty one sends nothing), the e-receipt with its code and address, and
// output of a document that has no number yet. The PDF viewer, the e-mail screen and the web
// page screen belong to other areas and are stood in here under their door names.

#include "SalesWorld.h"
#include "app/sales/EBonURLQRCodeFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/shell/ShellDoor.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The PDF viewer and the web page screen: both note the address they were given.
class TAddressStandIn : public TVelkoraFr, public IAddressScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Static because the registry creates the screens and the test holds no pointer to them. The
    // list outlives the screen and is emptied in init().
    static inline QStringList opened;
    void Init(const QString &address) override { opened << address; }
};

class TWebpageStandIn : public TVelkoraFr, public IWebpageScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QStringList opened;
    void Init(const QString &address) override { opened << address; }
    void InitHTML(const QString &) override {}
    // With nothing opened the index is -1, and value() then returns an empty string where
    // operator[] would assert.
    QString ShownAddress() const override { return opened.value(opened.size() - 1); }
};

class TEmailStandIn : public TVelkoraFr, public IEmailSendungScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Notes the calls in the order they arrive, with a word in front for the kind, so a test can
    // check the sequence as well as the contents.
    static inline QStringList told;
    void Init(int kundnr, const QString &name, const QString &vorname,
              const QString &mailto) override
    {
        // The three texts are put in by one arg() call, so a percent sign in a name is left alone.
        // The first name comes before the name here, the reverse of the parameter order.
        told << QStringLiteral("to %1 %2 %3 %4").arg(kundnr).arg(vorname, name, mailto);
    }
    void SetSubject(const QString &text) override { told << QStringLiteral("subject ") + text; }
    void SetAttachment(const QString &path) override { told << QStringLiteral("file ") + path; }
};

} // namespace

class tst_InvoiceOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void printWritesTheFileAndShowsIt();
    void emailCarriesSubjectAndFile();
    void signature_data();
    void signature();
    void eReceiptShowsCodeAndAddress();
    void eReceiptOpensOnlyWebAddresses_data();
    void eReceiptOpensOnlyWebAddresses();
    void noNumberNoOutput_data();
    void noNumberNoOutput();
    void looks();

private:
    void Settle();
    // Opens a stored document by its number in a new editor and waits until its loading calls are
    // done. cleanup() frees the editor.
    TInvoiceDetailFr *Saved(int nr)
    {
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        Settle();
        return editor;
    }
    // Counts the calls of one server method since the log was last cleared.
    int Logged(const char *method) const { return fserver->LogOf(QLatin1String(method)).size(); }
    // A saved document with a customer.
    int InvoiceWithCustomer() const
    {
        // Picks the lowest-numbered document that has a customer from 20000 to 29999 and takes no
        // part in a cancellation, read straight from the server's database file. If there is none
        // the result stays 0, which the caller has to check.
        int nr = 0;
        {
            // The inner block makes the connection and the query go out of scope before
            // removeDatabase(), which would otherwise warn that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "output");
            db.setDatabaseName(fserver->DatabaseFile());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral(
                    "SELECT rechnr FROM belege WHERE kundnr BETWEEN 20000 AND 29999 AND "
                    "storniertvon IS NULL AND stornozu IS NULL ORDER BY rechnr "
                    "LIMIT 1"));
            if (q.next())
                nr = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("output"));
        return nr;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_InvoiceOutput::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.RegisterStandIn<TAddressStandIn>(kPDFViewerScreen);
    registry.RegisterStandIn<TWebpageStandIn>(kWebpageScreen);
    registry.RegisterStandIn<TEmailStandIn>(kEmailSendungScreen);
}

void tst_InvoiceOutput::init()
{
    fserver->ClearLog();
    TAddressStandIn::opened.clear();
    TWebpageStandIn::opened.clear();
    TEmailStandIn::told.clear();
}

void tst_InvoiceOutput::cleanup()
{
    QVERIFY(SalesWorld::Idle());
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // Closes the screens stacked above the root one by one. The first condition ends the loop if
    // no frame is current.
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
}

void tst_InvoiceOutput::Settle()
{
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        // Idle alone is not taken as the end: the form's outstanding calls and the running work
        // must be gone too. It usually leaves early; after 50 rounds it returns without an error
        // of its own, and the test's checks decide.
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

void tst_InvoiceOutput::printWritesTheFileAndShowsIt()
{
    TInvoiceDetailFr *editor = Saved(12);
    QCOMPARE(editor->BelegNR(), std::optional<int>(12));
    const QString path = TInvoiceDetailFr::PdfFileName(12);
    QVERIFY(path.endsWith(QStringLiteral("/ID_12.pdf")));
    // Removes what an earlier run may have left, so a file found below was written by this print.
    // It does not matter if there was none.
    QFile::remove(path);
    editor->OptionChosen(QStringLiteral("Drucken"));
    Settle();
    QCOMPARE(TAddressStandIn::opened, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file starts with these four characters, so this checks that real content arrived and
    // not just a file.
    QVERIFY(file.read(4) == "%PDF");
    file.close();
    // A second print of the same document replaces the file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the content with a marker. If the second print left the file alone, the first bytes
    // would read "alt" and the check below would fail.
    file.write("alt");
    file.close();
    editor->btnPrintClick();
    Settle();
    // The viewer is opened again for the second print. That print starts from the button's
    // handler, the first one from the drawer's caption, so both ways are covered.
    QCOMPARE(TAddressStandIn::opened.size(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(4) == "%PDF");
    QCOMPARE(Logged("Print2Pdf"), 2);
}

void tst_InvoiceOutput::emailCarriesSubjectAndFile()
{
    const int nr = InvoiceWithCustomer();
    QVERIFY(nr > 0);
    TInvoiceDetailFr *editor = Saved(nr);
    QVERIFY(editor->KundeNr());
    // The customer's data arrive separately from the document, so the test waits for the name
    // before it presses the e-mail button.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->LCustName->text().isEmpty(), 20000);
    QVERIFY(editor->rctSendEmail->isVisible());
    QTest::mouseClick(editor->rctSendEmail, Qt::LeftButton);
    Settle();
    // The indexes fix the order: subject, then attachment, then the recipient through Init(). An
    // editor that called Init() first would fail here.
    QCOMPARE(TEmailStandIn::told.value(0),
             QStringLiteral("subject Ihr Beleg %1 %2").arg(editor->LCaption->text()).arg(nr));
    QCOMPARE(TEmailStandIn::told.value(1),
             QStringLiteral("file ") + TInvoiceDetailFr::PdfFileName(nr));
    // The space after the number closes it off, so a longer number with the same beginning would
    // not match.
    QVERIFY(TEmailStandIn::told.value(2).startsWith(
            QStringLiteral("to %1 ").arg(*editor->KundeNr())));
    QVERIFY(TEmailStandIn::told.value(2).endsWith(editor->lblEmail->text()));
    QVERIFY(QFile::exists(TInvoiceDetailFr::PdfFileName(nr)));
}

void tst_InvoiceOutput::signature_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<int>("sent");
    QTest::newRow("empty") << QByteArray() << 0;
    // The length is given explicitly: 8 bytes up to the second line feed plus the 11 of
    // "-signature-" make 19.
    QTest::newRow("drawn") << QByteArray("\x89PNG\r\n\x1a\n-signature-", 19) << 1;
}

void tst_InvoiceOutput::signature()
{
    QFETCH(QByteArray, picture);
    QFETCH(int, sent);
    TInvoiceDetailFr *editor = Saved(12);
    // Hands over the picture as bytes, without the drawing screen. Empty bytes must end before the
    // server is called, so the expected count is 0.
    editor->SaveSignature(picture);
    Settle();
    QCOMPARE(Logged("SavePDFWithSignature"), sent);
}

void tst_InvoiceOutput::eReceiptShowsCodeAndAddress()
{
    TInvoiceDetailFr *editor = Saved(12);
    editor->rctQRCodeClick();
    Settle();
    const QJsonArray log = fserver->LogOf(QStringLiteral("EBonURLAndQRCodePNG"));
    // The code and the address come from a single call, so a log of one entry is enough for both.
    QCOMPARE(log.size(), 1);
    auto *screen = qobject_cast<TEBonURLQRCodeFr *>(fworld->form->CurrentFrame());
    QVERIFY(screen);
    QVERIFY(screen->URL().startsWith(QStringLiteral("https://")));
    QCOMPARE(screen->ImgBig->size(),
             QSize(TInvoiceDetailFr::kEBonSize, TInvoiceDetailFr::kEBonSize));
    // The label has its fixed size even without a picture; a pixmap width above 0 shows that the
    // received image could be decoded.
    QVERIFY(screen->ImgBig->pixmap().width() > 0);
    // The frame's height is worked out as 200 plus the heights of the label and the button, so a
    // change to either must move the frame with it.
    QCOMPARE(screen->Rectangle2->height(),
             200 + screen->Label1->height() + screen->Button1->height());
    // Code, label and button one below the other, none over another.
    QVERIFY(screen->Label1->geometry().top() >= screen->ImgBig->geometry().bottom());
    QVERIFY(screen->Button1->geometry().top() >= screen->Label1->geometry().bottom());
    QTest::mouseClick(screen->Button1, Qt::LeftButton);
    QCOMPARE(TWebpageStandIn::opened, QStringList{screen->URL()});
}

void tst_InvoiceOutput::eReceiptOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://bon.example/r/abc" << true;
    QTest::newRow("http") << "http://bon.example/r/abc" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    // The scheme is allowed here, but three slashes leave the host empty, so checking the scheme
    // alone would let this address through.
    QTest::newRow("no host") << "https:///r" << false;
}

void tst_InvoiceOutput::eReceiptOpensOnlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    TEBonURLQRCodeFr screen;
    screen.Init(QByteArray(), 200, url);
    screen.OpenReceipt();
    QCOMPARE(TWebpageStandIn::opened.size(), opened ? 1 : 0);
    // Exactly one of two things happens: the page opens and no dialog shows, or the dialog names
    // the refused address and nothing opens.
    QCOMPARE(fworld->DialogText().isEmpty(), opened);
    if (!opened)
        QVERIFY(fworld->DialogText().contains(url));
}

void tst_InvoiceOutput::noNumberNoOutput_data()
{
    QTest::addColumn<bool>("copy"); // a copy of a saved document, else a new one
    QTest::addColumn<QString>("action");
    // Two kinds of document times three actions give six rows, named like "new Drucken" or "copy
    // E-Bon".
    for (bool copy : {false, true})
        for (const char *action : {"Drucken", "Signatur", "E-Bon"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                    copy ? QStringLiteral("copy") : QStringLiteral("new"), QLatin1String(action))))
                    << copy << QString::fromLatin1(action);
}

void tst_InvoiceOutput::noNumberNoOutput()
{
    QFETCH(bool, copy);
    QFETCH(QString, action);
    TInvoiceDetailFr *editor = fworld->NewEditor();
    if (copy)
        editor->Init(12, TInitMode::imCopy, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    else
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    Settle();
    if (copy) {
        // Opening in copy mode asks first, and the copy exists only after the "yes"; the second
        // wait covers the work that this answer starts.
        QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie diesen Beleg kopieren?"));
        fworld->Answer(true);
        Settle();
    }
    // The copy has no number, although it was made from document 12. Output must not fall back on
    // the original's number.
    QVERIFY(!editor->BelegNR());
    fserver->ClearLog();
    if (action == QLatin1String("Drucken"))
        editor->btnPrintClick();
    else if (action == QLatin1String("Signatur"))
        QTest::mouseClick(editor->btnSignature, Qt::LeftButton);
    else
        editor->rctQRCodeClick();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Der Beleg ist noch nicht gespeichert."));
    fworld->Answer(true);
    Settle();
    // Beyond the message nothing may have happened: no screen lies on top of the root, and none of
    // the three output methods reached the server.
    QCOMPARE(fworld->form->CurrentFrame(), fworld->form->RootFrame());
    for (const char *method : {"Print2Pdf", "SavePDFWithSignature", "EBonURLAndQRCodePNG"})
        QCOMPARE(Logged(method), 0);
}

// The e-receipt screen at phone and tablet size; the pictures go to VELKORA_GRAB_DIR when it is
// set. Code, label and button stay inside the screen.
void tst_InvoiceOutput::looks()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TInvoiceDetailFr *editor = Saved(12);
        editor->rctQRCodeClick();
        Settle();
        auto *screen = qobject_cast<TEBonURLQRCodeFr *>(fworld->form->CurrentFrame());
        QVERIFY(screen);
        QCoreApplication::processEvents();
        for (QWidget *part :
             {static_cast<QWidget *>(screen->ImgBig), static_cast<QWidget *>(screen->Label1),
              static_cast<QWidget *>(screen->Button1)}) {
            // geometry() would be relative to the direct parent, so the position is mapped to the
            // screen before the rectangles are compared.
            const QRect inScreen(part->mapTo(screen, QPoint()), part->size());
            QVERIFY2(screen->rect().contains(inScreen), qPrintable(part->objectName()));
        }
        // The editor of this test lies outside the form's screen stack, over the screen.
        if (!dir.isEmpty())
            screen->grab().save(QStringLiteral("%1/ebon-%2.png").arg(dir).arg(size.width()));
        // Called by hand so that the second size starts without the first one's screen and editor;
        // Qt Test calls it once more after the function.
        cleanup();
    }
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceOutput)
#include "tst_InvoiceOutput.moc"
