// The document loader against the reference server: Return loads the typed number's rows and
// empties the field, a text is refused, "Ja" on an order offers the kinds an order may become and
// hands the choice on, "Nein" opens nothing, a pick in the search list asks at once, and the
// editor's "Beleg laden" starts a document from the choice.

#include "SalesWorld.h"
#include "app/sales/BelegLadenFr.h"
#include "app/sales/BelegartSelFr.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>

// Drives the loader frame inside one SalesWorld that the cases share, so the server and the shell
// are built once and cleanup() leaves them ready for the next case. A case takes a loader, either
// a free one from Loader() or the one the editor opens in the form, enters a number and calls
// Settle() before it looks at the rows. Questions are read with DialogText() and closed with
// Answer(), while the server's log shows how many searches were sent. Order() reads a fitting
// number straight from the server's database, and Row() turns it into a list position.
class tst_BelegLaden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void returnListsTheNumbersRows();
    void textIsRefused();
    void confirmedOrderOffersItsKinds_data();
    void confirmedOrderOffersItsKinds();
    void searchListPickAsksAtOnce();
    void editorStartsTheDocumentFromTheChoice();
    void looks();

private:
    void Settle();
    // Searches by the "nr" in the row's data, not by position, since one number can bring several
    // rows. Gives the first match, or -1 when there is none.
    static int Row(const TBelegLadenFr &loader, int nr)
    {
        for (int i = 0; i < loader.MListView1->ItemCount(); ++i)
            if (loader.MListView1->ItemData(i, QStringLiteral("nr")).toInt() == nr)
                return i;
        return -1;
    }
    // The caller owns the loader, so it is destroyed when the case returns, before cleanup() runs.
    std::unique_ptr<TBelegLadenFr> Loader()
    {
        auto loader = std::make_unique<TBelegLadenFr>();
        loader->resize(400, 720);
        // A child's isVisible() is true only while its ancestors are shown, so the popover checks
        // need the loader on screen.
        loader->show();
        loader->Init();
        Settle();
        return loader;
    }
    // The first saved order that is not cancelled.
    int Order() const
    {
        // Stays 0 when the query finds no row.
        int nr = 0;
        {
            // The inner block destroys the query and the connection object before
            // removeDatabase(), because Qt complains about a connection that is still in use when
            // it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "loader");
            db.setDatabaseName(fserver->DatabaseFile());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT rechnr FROM belege WHERE art = 2 AND storniertvon IS "
                                  "NULL ORDER BY rechnr LIMIT 1"));
            if (q.next())
                nr = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("loader"));
        return nr;
    }

    // Declared before fworld, so the world, which is built on this server, is destroyed first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_BelegLaden::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    // A failure here makes Qt Test skip the cases, which could do nothing without the world.
    QVERIFY(fworld->ok);
}

void tst_BelegLaden::init()
{
    // The cases compare exact log sizes, so entries of an earlier case or data row must not
    // remain.
    fserver->ClearLog();
}

void tst_BelegLaden::cleanup()
{
    QVERIFY(SalesWorld::Idle());
    // Open questions go first and are declined, so that tidying up does not take over a document.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    // These editors lie outside the form's screen stack, so closing frames does not reach them.
    // findChildren() returns a list of its own, which deleting an editor does not change.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
}

void tst_BelegLaden::Settle()
{
    // Ticks first so that queued work can run, then stops as soon as the form has no pending calls
    // and no named work is left. The 50 rounds bound the wait.
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

void tst_BelegLaden::returnListsTheNumbersRows()
{
    auto loader = Loader();
    // Real key events instead of setText() and BelegLaden(), so the field's handling of Return is
    // part of the test.
    QTest::keyClicks(loader->Edit1, QStringLiteral("12"));
    QTest::keyClick(loader->Edit1, Qt::Key_Return);
    // Checked before Settle(): the field empties with the key press, not with the server's answer.
    QVERIFY(loader->Edit1->text().isEmpty());
    Settle();
    const QJsonArray log = fserver->LogOf(QStringLiteral("BelegSuche"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(TRefServer::Params(log.at(0)).at(0).toInt(), 12);
    // The number is looked for as document, yearly and external number.
    QVERIFY(Row(*loader, 12) >= 0);
    QVERIFY(fworld->DialogText().isEmpty());
}

void tst_BelegLaden::textIsRefused()
{
    auto loader = Loader();
    // The first text ends in digits, which must not be picked out as a number; the second is an
    // empty field. Both get the same message.
    for (const QString &text : {QStringLiteral("R2025-00012"), QString()}) {
        loader->Edit1->setText(text);
        loader->BelegLaden();
        QCOMPARE(fworld->DialogText(),
                 QStringLiteral("Bitte geben Sie eine gültige Rechnungsnummer ein!"));
        fworld->Answer(true);
    }
    // Gives a search sent by mistake the time to reach the log before the log is expected to be
    // empty.
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegSuche")).size(), 0);
    QCOMPARE(loader->MListView1->ItemCount(), 0);
}

void tst_BelegLaden::confirmedOrderOffersItsKinds_data()
{
    // The column is both the answer given and the expected visibility of the kind popover.
    QTest::addColumn<bool>("yes");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void tst_BelegLaden::confirmedOrderOffersItsKinds()
{
    QFETCH(bool, yes);
    const int order = Order();
    QVERIFY(order > 0);
    auto loader = Loader();
    // Collects each call, so the size also shows that the choice is handed on just once.
    QList<std::pair<int, TVerkaufTyp>> chosen;
    loader->OnBelegSelected = [&](int rechnr, TVerkaufTyp typ) {
        chosen.append({rechnr, typ});
    };
    loader->Edit1->setText(QString::number(order));
    loader->BelegLaden();
    Settle();
    const int row = Row(*loader, order);
    QVERIFY(row >= 0);
    // An item view takes its mouse events on the viewport, and visualRect() is in viewport
    // coordinates.
    QTest::mouseClick(
            loader->MListView1->viewport(), Qt::LeftButton, {},
            loader->MListView1->visualRect(loader->MListView1->model()->index(row, 0)).center());
    QCOMPARE(fworld->DialogText(), QStringLiteral("Beleg übernehmen?"));
    fworld->Answer(yes);
    QCOMPARE(loader->mvBelegart->isVisible(), yes);
    QCOMPARE(loader->MListView1->ItemCount() >= 1, true);
    if (!yes) {
        QVERIFY(chosen.isEmpty());
        return;
    }
    QVERIFY(loader->mvBelegart->width() <= 350 && loader->mvBelegart->height() <= 350);
    QStringList shown;
    for (int i = 0; i < loader->FBelegartSelFr->LVArten->count(); ++i)
        shown << loader->FBelegartSelFr->LVArten->item(i)->text();
    // The order counts too: ItemClick(0) below relies on "Rechnung" being the first entry.
    QCOMPARE(shown, (QStringList{"Rechnung", "Lieferschein", "Garantie", "Kulanz"}));
    loader->FBelegartSelFr->ItemClick(0);
    QVERIFY(!loader->mvBelegart->isVisible());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).first, order);
    QCOMPARE(chosen.at(0).second, TVerkaufTyp::vtRechnung);
}

void tst_BelegLaden::searchListPickAsksAtOnce()
{
    auto loader = Loader();
    // The search list is open on top; its pick closes it and loads the number.
    fworld->form->OpenFrame(kRechSucheScreen.ClassName());
    Settle();
    TServicesFr *search = fworld->form->CurrentFrame();
    QVERIFY(search && search->objectName() != QLatin1String("BelegLadenFr"));
    // Called directly, as a pick of number 12 in the search list would do.
    loader->BelegSelected(12);
    Settle();
    fworld->Release();
    // Only the pointer is compared, since the frame may already be destroyed.
    QVERIFY(fworld->form->CurrentFrame() != search);
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegSuche")).size(), 1);
    // The row was selected without a click, so the question below refers to the first hit.
    QCOMPARE(loader->MListView1->SelectedIndex(), 0);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Beleg übernehmen?"));
}

void tst_BelegLaden::editorStartsTheDocumentFromTheChoice()
{
    const int order = Order();
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"), TInitFromTyp::iftInvoice);
    Settle();
    editor->OptionChosen(QStringLiteral("Beleg laden"));
    Settle();
    auto *loader = qobject_cast<TBelegLadenFr *>(fworld->form->CurrentFrame());
    QVERIFY(loader);
    loader->Edit1->setText(QString::number(order));
    loader->BelegLaden();
    Settle();
    // This loader was opened by the editor, so the choice goes to the editor's own handler instead
    // of one set by the test.
    loader->ItemClick(Row(*loader, order));
    fworld->Answer(true);
    loader->FBelegartSelFr->ItemClick(0); // "Rechnung"
    Settle();
    fworld->Release();
    QVERIFY(fworld->form->CurrentFrame() != static_cast<TServicesFr *>(loader));
    // Without a customer the picked document is taken at once for invoicing.
    QVERIFY(editor->Positions().Count() > 0);
    QCOMPARE(editor->Typ(), TVerkaufTyp::vtRechnung);
}

// The loader with an order's rows and its kind popover at phone and tablet size; the pictures go
// to VELKORA_GRAB_DIR when it is set. The popover lies inside the loader.
void tst_BelegLaden::looks()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    const int order = Order();
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"), TInitFromTyp::iftInvoice);
        Settle();
        editor->OptionChosen(QStringLiteral("Beleg laden"));
        Settle();
        auto *loader = qobject_cast<TBelegLadenFr *>(fworld->form->CurrentFrame());
        QVERIFY(loader);
        loader->Edit1->setText(QString::number(order));
        loader->BelegLaden();
        Settle();
        loader->ItemClick(Row(*loader, order));
        fworld->Answer(true);
        // Lets pending show and layout events run before the popover is measured.
        QCoreApplication::processEvents();
        QVERIFY(loader->mvBelegart->isVisible());
        // mapTo() turns the popover's corner into loader coordinates, so it can be compared with
        // the loader's rect().
        const QRect popover(loader->mvBelegart->mapTo(loader, QPoint()),
                            loader->mvBelegart->size());
        QVERIFY(loader->rect().contains(popover));
        // The editor of this test lies outside the form's screen stack, over the loader.
        if (!dir.isEmpty())
            loader->grab().save(
                    QStringLiteral("%1/loader-kinds-%2.png").arg(dir).arg(size.width()));
        // Called by hand between the sizes, so the second round starts with a new editor and an
        // empty screen stack.
        cleanup();
    }
    // The form is shared, so it gets its usual size back.
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_BelegLaden)
#include "tst_BelegLaden.moc"
