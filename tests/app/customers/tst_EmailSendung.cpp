// The e-mail screen and the text-snippet picker offscreen in the logged-in shell against the
// reference server: the sender accounts (none closes the screen), the address book with the
// contact persons that have an address, the address page's "OK", attachments in the order
// chosen, one journalled mail per press with its account and attachment bytes, a failed send
// that keeps everything, and the snippets loaded once and put into the text.
#include "CustomersWorld.h"

#include "app/customers/EmailSendungFr.h"
#include "app/customers/EmailSendungRules.h"
#include "app/customers/TextBausteinFr.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kKunde = 20001;
const char *const kKundeMail = "kunde@example.de";

// One mail as the server journalled it, with its attachments as name and decoded bytes. Journal()
// fills it by position, so the order of the fields must match the order of the columns in its
// SELECT.
struct TJournal
{
    int accountnr = 0;
    QString mailto, mailcc, subject, text;
    QList<QPair<QString, QByteArray>> anlagen;
};

} // namespace

// The server starts on first use through Server(), and cleanup() drops it, so each test finds an
// empty journal. Open() builds the world and the mail screen together; OpenMail() only opens the
// screen in the shell that is current, which lets the test without an account bring its own. The
// tests then work the screen's widgets directly and check the result either on the screen or,
// through Journal(), in the server's database.
class tst_EmailSendung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // fmail only borrows the screen, which goes away with the world, so it is cleared first.
        // The world in turn goes before the server it was built on.
        fmail = nullptr;
        fworld.reset();
        fserver.reset();
    }

    void addressTexts_data();
    void addressTexts();
    void departmentsAreListedPerRun_data();
    void departmentsAreListedPerRun();
    void withoutAccountTheScreenClosesWithTheMessage();
    void addressBookOffersCustomerAndContactsWithAddress();
    void okReplacesCcAndBccOnlyWhenChosen();
    void attachmentsKeepTheirOrderAndTwoTapsSendOneMail();
    void unreadableFilesAreRefusedWithThePath();
    void failedSendKeepsEverything();
    void snippetsLoadOnceAndReplaceTheText();

private:
    // The screen for customer kKunde as the sales editor opens it; the accounts loaded.
    TEmailSendungFr *Open();
    TEmailSendungFr *OpenMail();
    QString File(const QString &name, const QByteArray &content);
    QList<TJournal> Journal() const;

    // A server of its own for each test that talks to one, started on first use; the rules
    // alone start none.
    TRefServer &Server()
    {
        if (!fserver)
            fserver = std::make_unique<TRefServer>();
        return *fserver;
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
    TEmailSendungFr *fmail = nullptr;
    // One folder for all tests of the run; cleanup() leaves it alone, so writing a name again
    // replaces the earlier file.
    QTemporaryDir fdir;
};

TEmailSendungFr *tst_EmailSendung::Open()
{
    fworld = std::make_unique<CustomersWorld>(Server());
    fmail = OpenMail();
    // The sender accounts are loaded in the background; without this wait a test would find the
    // account box still empty.
    fworld->Idle();
    fworld->Release();
    return fmail;
}

TEmailSendungFr *tst_EmailSendung::OpenMail()
{
    return qobject_cast<TEmailSendungFr *>(TServicesFr::Host().Open<IEmailSendungScreen>(
            kEmailSendungScreen, [](IEmailSendungScreen &mail) {
                // The subject is set before Init() and has to survive it, which the address book
                // test checks. Init() takes the surname before the first name: "Berger", "Eva" is
                // offered later as "Eva Berger".
                mail.SetSubject(QStringLiteral("Ihr Beleg"));
                mail.Init(kKunde, QStringLiteral("Berger"), QStringLiteral("Eva"),
                          QLatin1String(kKundeMail));
            }));
}

QString tst_EmailSendung::File(const QString &name, const QByteArray &content)
{
    const QString path = fdir.filePath(name);
    QFile file(path);
    // Opening for writing creates the file, so empty content leaves a file of zero bytes, which
    // the test for unreadable files needs.
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Reads the server's SQLite file directly and not through the client, so it shows what was really
// stored. It uses fserver without a check, so Server() must have been called before.
QList<TJournal> tst_EmailSendung::Journal() const
{
    QList<TJournal> mails;
    {
        // The block ends the life of the database handle and its queries before removeDatabase().
        // Qt warns and leaves queries unusable when a connection is removed while still in use,
        // and the name "journal" has to be free for the next call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "journal");
        db.setDatabaseName(fserver->DatabaseFile());
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT nr, accountnr, mailto, mailcc, subject, text FROM "
                              "mail_journal ORDER BY nr"));
        while (q.next()) {
            // Column 0, the mail's number, is not kept in the record; it serves below to find the
            // attachments.
            TJournal mail{q.value(1).toInt(),    q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), q.value(5).toString(), {}};
            // A query object of its own, because running this on q would lose its place among the
            // mails.
            QSqlQuery a(db);
            // Sorting by rowid gives the attachments in the order they were inserted, which the
            // test of the attachment order relies on.
            a.prepare(QStringLiteral("SELECT name, data FROM mail_anlagen WHERE mailnr = ? ORDER "
                                     "BY rowid"));
            a.addBindValue(q.value(0));
            a.exec();
            while (a.next())
                mail.anlagen.append({a.value(0).toString(),
                                     QByteArray::fromBase64(a.value(1).toString().toLatin1())});
            mails.append(mail);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("journal"));
    return mails;
}

void tst_EmailSendung::addressTexts_data()
{
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<QString>("rolle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("neither") << QString() << QString() << "Ute Lang (u@x.de)";
    // The square brackets appear only when there is a function or a role, and the semicolon only
    // when there are both.
    QTest::newRow("function") << "Einkauf" << QString() << "Ute Lang (u@x.de [Funktion: Einkauf])";
    QTest::newRow("role") << QString() << "Techniker"
                          << "Ute Lang (u@x.de [Partnerrolle: Techniker])";
    QTest::newRow("both") << "Einkauf"
                          << "Techniker"
                          << "Ute Lang (u@x.de [Funktion: Einkauf; Partnerrolle: Techniker])";
}

void tst_EmailSendung::addressTexts()
{
    QFETCH(QString, funktion);
    QFETCH(QString, rolle);
    QFETCH(QString, expected);
    QCOMPARE(EmailSendungRules::KontaktName(QStringLiteral("Ute"), QStringLiteral("Lang"),
                                            QStringLiteral("u@x.de"), funktion, rolle),
             expected);
}

void tst_EmailSendung::departmentsAreListedPerRun_data()
{
    QTest::addColumn<QStringList>("abteilungen");
    QTest::addColumn<QStringList>("expected");
    // Only neighbours are merged: the second A follows a B and is listed again, while A, A, B, B,
    // B shrinks to A, B.
    QTest::newRow("A B A") << QStringList{"A", "B", "A"} << QStringList{"A", "B", "A"};
    QTest::newRow("runs") << QStringList{"A", "A", "B", "B", "B"} << QStringList{"A", "B"};
    QTest::newRow("empty") << QStringList() << QStringList();
}

void tst_EmailSendung::departmentsAreListedPerRun()
{
    QFETCH(QStringList, abteilungen);
    QFETCH(QStringList, expected);
    QCOMPARE(EmailSendungRules::DepartmentRuns(abteilungen), expected);
}

void tst_EmailSendung::withoutAccountTheScreenClosesWithTheMessage()
{
    // The registry is shared by the whole process and this test does not use CustomersWorld. It
    // registers what is missing itself and asks first, so it works alone as well as after other
    // tests.
    if (!TScreenRegistry::Instance().IsRegistered(kEmailSendungScreen.ClassName()))
        RegisterCustomersScreens();
    if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
        RegisterShellScreens();
    // A user to whom the reference server gives no mail account. The shell is local, so it is gone
    // before cleanup() drops the server.
    ShellWorld shell(Server(), QStringLiteral("Jürgen/Lager"), QStringLiteral("p/ss wört"));
    shell.form->resize(1024, 768);
    shell.OpenMainFrame();
    shell.Idle();
    shell.Release();
    TEmailSendungFr *mail = OpenMail();
    QVERIFY(mail);
    shell.Idle();
    shell.Release();
    // The screen may already be destroyed, so its address is compared and nothing is read from it.
    // The message belongs to the shell's dialog and stays visible after the screen has closed.
    QVERIFY(shell.form->CurrentFrame() != mail);
    TDialogF *dialog = shell.form->GetDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->Text(), QStringLiteral("An Ihrem Benutzer ist kein E-Mailkonto hinterlegt."));
    QVERIFY(Server().LogOf(QStringLiteral("SendMail")).isEmpty());
}

void tst_EmailSendung::addressBookOffersCustomerAndContactsWithAddress()
{
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    QCOMPARE(fworld->Current(), mail);
    // The user's two accounts, the first chosen.
    QCOMPARE(mail->cmbEmailKontos->count(), 2);
    QCOMPARE(mail->cmbEmailKontos->currentText(),
             QStringLiteral("Anna Berger <anna.berger@velkora.example>"));
    QCOMPARE(mail->editMailTo->text(), QLatin1String(kKundeMail));
    QCOMPARE(mail->editBetreff->text(), QStringLiteral("Ihr Beleg"));
    fworld->GrabBoth(QStringLiteral("email-main"));

    mail->btnAddress2->click();
    fworld->Idle();
    QCOMPARE(mail->TabControl1->currentWidget(), mail->tiAddress);
    // The customer first, then the one contact person with an address; Tom Keller has none.
    QStringList offered;
    for (int i = 0; i < mail->cmbMailCc->count(); ++i)
        offered << mail->cmbMailCc->itemText(i);
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered.at(0), QStringLiteral("Eva Berger (kunde@example.de)"));
    // The text is checked only up to "Partnerrolle: "; the role that follows is left open, and a
    // failure prints the whole entry.
    QVERIFY2(offered.at(1).contains(QStringLiteral("(kontakt1.20001@example.de [Funktion: "
                                                   "Einkauf; Partnerrolle: ")),
             qPrintable(offered.at(1)));
    QVERIFY(!offered.join(QLatin1Char('|')).contains(QStringLiteral("Keller")));
    QCOMPARE(mail->cmbMailTo->currentIndex(), 0);
    fworld->GrabBoth(QStringLiteral("email-address"));

    // The second visit asks nothing again.
    mail->btnAddressCancel->click();
    // Another button than before, yet it leads to the same page and the same loaded list, so
    // AnsprechpartnerList is still called once.
    mail->btnAddress1->click();
    fworld->Idle();
    QCOMPARE(fworld->Calls(QStringLiteral("AnsprechpartnerList")).size(), 1);
    QCOMPARE(mail->cmbMailCc->count(), 2);
}

void tst_EmailSendung::okReplacesCcAndBccOnlyWhenChosen()
{
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    // Each field gets a text of its own, so a value that lands in the wrong field or is
    // overwritten shows up.
    mail->editMailTo->setText(QStringLiteral("getippt@x.de"));
    mail->editMailCc->setText(QStringLiteral("cc@x.de"));
    mail->editMailBcc->setText(QStringLiteral("bcc@x.de"));
    mail->btnAddress1->click();
    fworld->Idle();
    mail->btnAddressOK->click();
    QCOMPARE(mail->TabControl1->currentWidget(), mail->tiMain);
    // "An" always takes the chosen entry; nothing chosen for Cc and Bcc keeps them.
    QCOMPARE(mail->editMailTo->text(), QLatin1String(kKundeMail));
    QCOMPARE(mail->editMailCc->text(), QStringLiteral("cc@x.de"));
    QCOMPARE(mail->editMailBcc->text(), QStringLiteral("bcc@x.de"));

    mail->btnAddress2->click();
    // Entry 1 is the contact person. Only the address reaches the field, without the name and the
    // part in brackets that the box displays.
    mail->cmbMailCc->setCurrentIndex(1);
    mail->cmbMailTo->setCurrentIndex(1);
    mail->btnAddressOK->click();
    QCOMPARE(mail->editMailTo->text(), QStringLiteral("kontakt1.20001@example.de"));
    QCOMPARE(mail->editMailCc->text(), QStringLiteral("kontakt1.20001@example.de"));
    QCOMPARE(mail->editMailBcc->text(), QStringLiteral("bcc@x.de"));

    // "Abbrechen" on the address page changes nothing.
    mail->btnAddress3->click();
    mail->cmbMailBcc->setCurrentIndex(0);
    mail->btnAddressCancel->click();
    QCOMPARE(mail->editMailBcc->text(), QStringLiteral("bcc@x.de"));
}

void tst_EmailSendung::attachmentsKeepTheirOrderAndTwoTapsSendOneMail()
{
    QByteArray big(3 * 1024 * 1024, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values before it repeats, zero bytes and line
    // breaks included. A step that treats the 3 MiB as text would therefore change them and fail
    // the comparison.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const QString a = File(QStringLiteral("a.pdf"), big);
    const QString b = File(QStringLiteral("b.pdf"), QByteArrayLiteral("%PDF-b"));
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    // The large file first: read side by side, the small one is done first but stays second.
    mail->SetAttachment(a);
    mail->SetAttachment(b);
    // Sending is blocked while files are still being read; otherwise a mail could leave without
    // them.
    QVERIFY(!mail->btnSend->isEnabled());
    fworld->Idle();
    QCOMPARE(mail->editAnlagen->text(), QStringLiteral("a.pdf;b.pdf;"));
    QVERIFY(mail->btnSend->isEnabled());

    mail->SetBody(QStringLiteral("Zeile 1\nZeile 2"));
    // The delay keeps the first send open while the second is tried.
    Server().AddFault({{"method", "SendMail"}, {"delayMs", 300}});
    mail->btnSend->click();
    // The handler is called directly because click() does nothing on a disabled button; this way
    // the handler's own guard against a second send is tested.
    mail->btnSendClick();
    fworld->Idle();
    fworld->Release();
    QVERIFY(fworld->Current() != mail);
    const QList<TJournal> journal = Journal();
    QCOMPARE(journal.size(), 1);
    // Account 1 belongs to the entry chosen by default in the account box.
    QCOMPARE(journal.at(0).accountnr, 1);
    QCOMPARE(journal.at(0).mailto, QLatin1String(kKundeMail));
    QCOMPARE(journal.at(0).subject, QStringLiteral("Ihr Beleg"));
    // The line break typed as \n is sent as \r\n.
    QCOMPARE(journal.at(0).text, QStringLiteral("Zeile 1\r\nZeile 2"));
    QCOMPARE(journal.at(0).anlagen.size(), 2);
    QCOMPARE(journal.at(0).anlagen.at(0).first, QStringLiteral("a.pdf"));
    QVERIFY(journal.at(0).anlagen.at(0).second == big);
    QCOMPARE(journal.at(0).anlagen.at(1).second, QByteArrayLiteral("%PDF-b"));
}

void tst_EmailSendung::unreadableFilesAreRefusedWithThePath()
{
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    const QString missing = fdir.filePath(QStringLiteral("fehlt.pdf"));
    const QString empty = File(QStringLiteral("leer.pdf"), QByteArray());
    // A missing and an empty file get different messages, each followed by the full path. An empty
    // file is refused because there is nothing to read from it.
    for (const auto &[path, message] :
         {std::pair<QString, QString>{missing, QStringLiteral("File not exists! ") + missing},
          std::pair<QString, QString>{empty, QStringLiteral("Cannot read file! ") + empty}}) {
        mail->UploadFile(path);
        fworld->Idle();
        QVERIFY2(fworld->Shown().contains(message), qPrintable(fworld->Shown()));
        // Hidden before the next file, so the text checked then comes from that file's message.
        fworld->Dialog()->hide();
    }
    QVERIFY(mail->Anlagen().empty());
    QCOMPARE(mail->editAnlagen->text(), QString());
    // Reading blocks the button, so a refused file has to release it again.
    QVERIFY(mail->btnSend->isEnabled());
}

void tst_EmailSendung::failedSendKeepsEverything()
{
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    // Without a recipient there is nothing to send.
    QVERIFY(mail->btnSend->isEnabled());
    mail->editMailTo->clear();
    QVERIFY(!mail->btnSend->isEnabled());
    mail->editMailTo->setText(QStringLiteral("x@y.de"));
    // A line break in the subject is refused by the server: the screen stays as it was.
    mail->editBetreff->setText(QStringLiteral("Betreff\r\nBcc: x@y.de"));
    mail->Memo1->setPlainText(QStringLiteral("Text"));
    mail->btnSend->click();
    fworld->Idle();
    fworld->Release();
    QCOMPARE(fworld->Current(), mail);
    QVERIFY(fworld->Shown().contains(QStringLiteral("Zeilenumbruch")));
    QCOMPARE(mail->Memo1->toPlainText(), QStringLiteral("Text"));
    QVERIFY(mail->btnSend->isEnabled());
    // The refused mail left no row behind, so pressing send again cannot produce a duplicate of
    // it.
    QVERIFY(Journal().isEmpty());
}

void tst_EmailSendung::snippetsLoadOnceAndReplaceTheText()
{
    TEmailSendungFr *mail = Open();
    QVERIFY(mail);
    mail->Memo1->setPlainText(QStringLiteral("alter Text"));
    // This button opens the picker by department; the other one, used further down, opens the same
    // picker as a flat list.
    mail->btnTextBausteine2->click();
    fworld->Idle();
    TTextBausteinFr *picker = mail->TextBausteinFr1;
    QCOMPARE(mail->TabControl1->currentWidget(), mail->tiBausteine);
    QVERIFY(picker->lvAbteilung->isVisible());
    QVERIFY(!picker->ListView1->isVisible());
    QVERIFY(picker->lvAbteilung->count() > 1);
    // The short texts stay hidden until a department has been chosen.
    QVERIFY(!picker->lvKurztext->isVisible());
    fworld->GrabBoth(QStringLiteral("email-snippets"));
    picker->lvAbteilungItemClick(0);
    QVERIFY(picker->lvKurztext->isVisible());
    QVERIFY(picker->lvKurztext->count() > 0);
    const QString department = picker->lvAbteilung->item(0)->text();
    QListWidgetItem *first = picker->lvKurztext->item(0);
    // Choosing an item in code does not emit itemClicked, so the signal is sent by hand to reach
    // the picker as a tap would.
    Q_EMIT picker->lvKurztext->itemClicked(first);
    QString expected;
    // Department and short text together identify the snippet; if several match, the first one
    // counts.
    for (const TTextBausteinFr::TBaustein &b : picker->Bausteine())
        if (b.abteilung == department && b.kurztext == first->text()) {
            expected = b.langtext;
            break;
        }
    // Without this check an empty long text would let the comparisons below pass with nothing put
    // in.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(picker->GetText(), expected);
    mail->btnApplyTextBau->click();
    QCOMPARE(mail->TabControl1->currentWidget(), mail->tiMain);
    QCOMPARE(mail->Memo1->toPlainText(), expected);

    // List mode on the second visit: "abteilung - kurztext", nothing loaded again.
    mail->btnTextBausteine->click();
    fworld->Idle();
    QVERIFY(picker->ListView1->isVisible());
    QVERIFY(!picker->lvKurztext->isVisible());
    // The flat list has one row for each snippet in the order loaded, without merging departments.
    QCOMPARE(picker->ListView1->count(), int(picker->Bausteine().size()));
    QCOMPARE(picker->ListView1->item(0)->text(), picker->Bausteine().front().abteilung
                                                         + QStringLiteral(" - ")
                                                         + picker->Bausteine().front().kurztext);
    QCOMPARE(fworld->Calls(QStringLiteral("TextBausteine")).size(), 1);
    // "Abbrechen" leaves the text alone.
    mail->btnBausteineCancel->click();
    // The text still holds the snippet applied before, as opening the picker and leaving it by
    // cancel does not touch it.
    QCOMPARE(mail->Memo1->toPlainText(), expected);
}

VELKORA_TEST_MAIN(tst_EmailSendung)
#include "tst_EmailSendung.moc"
