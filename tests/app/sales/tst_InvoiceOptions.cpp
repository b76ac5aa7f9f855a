// The editor's options drawer and option panel, its pickers and the sales settings: the drawer's
// lists and what their captions do, the hosting rules of the panel, the text selection, the
// document-kind, payment-terms and branch pickers against the reference server, and the
// settings row in a fresh local database.

#include "SalesWorld.h"
#include "app/sales/BelegartSelFr.h"
#include "app/sales/FilLagerSelFr.h"
#include "app/sales/InvoiceOptionLists.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/InvoiceSettingsFr.h"
#include "app/sales/PaymentSelFr.h"
#include "app/sales/TextPickerFr.h"
#include "app/sales/TextSelectionFr.h"
#include "app/shell/ShellSettings.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/components/RichListView.h"
#include "services/AppFolder.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace InvoiceOptions;

namespace {

// The settings database of a fresh device, in a folder of its own; the real one comes back at
// the end.
class FreshDevice
{
public:
    // The redirect has to be in place before a settings store or a look at the database resolves a
    // path, so the tests create this object first. The temporary folder is a member and therefore
    // exists before this body runs.
    FreshDevice() { AppFolder::SetBaseFolder(fhome.path()); }
    ~FreshDevice()
    {
        // Closes the look-in connection before the folder goes. The QSqlDatabase copies are locals
        // of the methods below, so none is left open here, and fhome deletes its directory after
        // this body has ended.
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
        AppFolder::SetBaseFolder(QString());
    }
    // The rows of "belegsettings" as "column=value" lists, and its columns.
    QStringList Columns()
    {
        // Gives the names in table order, which the tests rely on when they compare the whole list
        // or take the last entry. Without the table the list is empty, so a comparison fails with
        // readable output.
        QSqlDatabase db = Open();
        return db.tables().contains(QStringLiteral("belegsettings"))
                       ? RecordNames(db.record(QStringLiteral("belegsettings")))
                       : QStringList();
    }
    QList<QVariantList> Rows()
    {
        // The values follow the table's column order, so a test addresses them by position: 0 is
        // user, 2 rohdbvisible, 4 editmenge and 7 scanmodeactive. A query that fails also ends as
        // an empty list, because next() then returns false.
        QSqlDatabase db = Open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM belegsettings"));
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    }
    void Exec(const QString &sql)
    {
        QSqlDatabase db = Open();
        QSqlQuery q(db);
        // A failing statement marks the test as failed and shows the SQL, but the macro returns
        // from this helper, not from the test that called it.
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

private:
    QSqlDatabase Open()
    {
        // The connection is registered under a name and used again on later calls; adding the same
        // name twice would replace the registered connection while copies may still refer to it.
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("look"))
                                  ? QSqlDatabase::database(QStringLiteral("look"))
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                              QStringLiteral("look"));
        // The path is worked out on each call, under the base folder set at that moment, and takes
        // effect with the open() that follows.
        db.setDatabaseName(AppFolder::FilePath(QStringLiteral("zoqvelkora.db")));
        db.open();
        return db;
    }
    static QStringList RecordNames(const QSqlRecord &r)
    {
        QStringList names;
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        return names;
    }
    QTemporaryDir fhome;
};

// Reads the caption from Qt::UserRole instead of the item's display text, so the comparison does
// not depend on how an entry is drawn.
QStringList Captions(QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->data(Qt::UserRole).toString();
    return result;
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase() once at the start and
// cleanup() after each test and each data row. The server, the world and the saved document are
// shared by the tests, while editors are made per test and removed in cleanup(). A test that
// changes shared state, such as the form's size or the program's settings store, has to put it
// back itself.
class tst_InvoiceOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void drawer_data();
    void drawer();
    void drawerOfACopyOffersSaving();
    void captionsAct();
    void secondHostedFrameFreesTheFirst();
    void textLineShowsTheTextPage();
    void serialsWithoutSelection();
    void blankLineThenLongText();
    void textLineThroughThePanel();
    void settingsFrame();
    void kindPicker_data();
    void kindPicker();
    void paymentPicker();
    void branchPicker();
    void settingsOfAFreshDevice();
    void olderTableGainsScanMode();
    void shellAndSalesStoreShareTheRow();
    void looks();

private:
    // Runs a fixed ten rounds and has no early exit. The QVERIFY leaves this helper alone when the
    // world does not become idle; the calling test continues, already marked as failed.
    void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            fworld->Tick();
            QVERIFY(SalesWorld::Idle());
        }
    }
    // Builds an unsaved order with one position per article number, in the given order.
    // UpdatePricesAndSums takes over the list, and Settle() lets the work it starts finish before
    // the test looks at rows. An empty argument skips that call and leaves a document without
    // positions. The editor is freed by cleanup() unless the test deletes it first.
    TInvoiceDetailFr *NewDocument(const QList<int> &artnrs)
    {
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
        auto list = std::make_unique<TArtObjListWrapper>();
        for (int artnr : artnrs)
            list->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
        if (!artnrs.isEmpty())
            editor->UpdatePricesAndSums(std::move(list));
        Settle();
        return editor;
    }

    // Members are destroyed in reverse order, so the world, which was built on a reference to this
    // server, goes before the server does.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    // Number of the document stored in initTestCase(), above 0 from then on. Tests that need a
    // saved document open this one.
    int fsaved = 0;
};

// If a check fails in here, Qt Test does not run the test functions, so they can count on a
// working world and a valid fsaved.
void tst_InvoiceOptions::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TArtikelList list;
    list.Add(std::make_unique<TArtikelItem>(11, 1.0));
    // The list hands out its base type; the cast holds because the one element was added as a
    // TArtikelItem on the line before.
    static_cast<TArtikelItem *>(list[0])->preiseinheit = 1;
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20001);
    // Stores the document through the server method directly, so the tests of saved documents do
    // not depend on the editor's own saving. The arguments are addresses of locals, which outlive
    // the call; payments, vouchers and coupons are empty lists. The return value is the new
    // document's number.
    fsaved = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            2, &list, &kunde, DayNumber::Now(), 0, QString(), nullptr, nullptr, 0, nullptr,
            QString(), nullptr, QString(), &payments, false, QString(),
            &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(), &vouchers,
            &coupons, &down, &TNullableInteger::NullNullableInt());
    QVERIFY(fsaved > 0);
}

// Dialogs are dismissed first, in a loop, since answering one may bring up the next.
// findChildren() returns a list of its own, so deleting the editors does not disturb the
// iteration.
void tst_InvoiceOptions::cleanup()
{
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
}

void tst_InvoiceOptions::drawer_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("pageButtons");
    // An editable document opens on "Beleg" at 250 with the page buttons; a saved one opens on its
    // own page at 350 without them.
    QTest::newRow("new document") << false << 250 << int(pgBeleg) << true;
    QTest::newRow("saved document") << true << 350 << int(pgSaved) << false;
}

void tst_InvoiceOptions::drawer()
{
    QFETCH(bool, saved);
    QFETCH(int, height);
    QFETCH(int, page);
    QFETCH(bool, pageButtons);
    TInvoiceDetailFr *editor = fworld->NewEditor();
    if (saved)
        editor->Init(fsaved, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    else
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    Settle();
    TInvoiceOptionsDrawer *drawer = editor->OptionsDrawer();
    QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
    QVERIFY(drawer->IsOpen());
    // The target height is known as soon as the drawer opens, while the real height gets there by
    // animation. That is why the widget's own height is polled further down, for up to five
    // seconds.
    QCOMPARE(drawer->TargetHeight(), height);
    QCOMPARE(drawer->GlyphImage(), 203);
    QCOMPARE(drawer->CurrentPage(), page);
    QCOMPARE(drawer->rctOptions->isVisible(), pageButtons);
    QTRY_COMPARE_WITH_TIMEOUT(drawer->height(), height, 5000);
    // "Cash Lane" and "Speichern" only on a list filled for an editable document.
    const QStringList beleg = Captions(drawer->List(pgBeleg));
    QCOMPARE(beleg.contains(QStringLiteral("Speichern")), !saved);
    QCOMPARE(beleg.contains(QStringLiteral("Cash Lane")), !saved);
    // This list has its 13 entries in both data rows, so it is filled even when the document shown
    // is a new one.
    QCOMPARE(Captions(drawer->List(pgSaved)).size(), 13);
    if (pageButtons) {
        // "Beleg" is the page already showing, so its button stands last: the clicks go Beleg,
        // Info, Edit, Add, Beleg, and each one really changes the page.
        const QList<QPair<QPushButton *, int>> buttons = {{drawer->btnOptionInfo, pgInfo},
                                                          {drawer->btnOptionEdit, pgEdit},
                                                          {drawer->btnOptionAdd, pgAdd},
                                                          {drawer->btnOptionBeleg, pgBeleg}};
        // The shown page's button shows pressed, and only that one.
        auto pressed = [&] {
            QList<int> pages;
            for (const auto &[button, page] : buttons)
                if (button->isChecked())
                    pages << page;
            return pages;
        };
        // Before any click the start page's button must already be pressed, otherwise the buttons
        // would disagree with the page until the first use.
        QCOMPARE(pressed(), QList<int>{pgBeleg});
        for (const auto &[button, want] : buttons) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(drawer->CurrentPage(), want);
            QCOMPARE(pressed(), QList<int>{want});
        }
    }
    QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
    QVERIFY(!drawer->IsOpen());
    QCOMPARE(drawer->GlyphImage(), 202);
    // Closing slides too: IsOpen() is false at once, but the height needs time to reach 0.
    QTRY_COMPARE_WITH_TIMEOUT(drawer->height(), 0, 5000);
}

// The drawer opened on a saved document, then the document copied: the copy is editable, so
// the drawer's "Beleg" page offers "Speichern" again; and back to a saved one, the drawer does
// not keep the bar with "Ändern" hidden.
void tst_InvoiceOptions::drawerOfACopyOffersSaving()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(fsaved, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    Settle();
    TInvoiceOptionsDrawer *drawer = editor->OptionsDrawer();
    QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
    // The starting point matters: "Speichern" must be absent here, or finding it after the copy
    // would prove nothing.
    QVERIFY(!Captions(drawer->List(pgBeleg)).contains(QStringLiteral("Speichern")));
    // Gives the "yes" to the copy question directly, without going through the dialog, and turns
    // the open document into an unsaved copy in the same editor.
    editor->BelegCopyCallback(true);
    Settle();
    // The test does not fix whether copying leaves the drawer open. Closing it if needed makes the
    // next click an opening one in either case.
    if (drawer->IsOpen())
        QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
    QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
    QVERIFY(drawer->IsOpen());
    QCOMPARE(drawer->CurrentPage(), int(pgBeleg));
    const QStringList beleg = Captions(drawer->List(pgBeleg));
    QVERIFY2(beleg.contains(QStringLiteral("Speichern")), qPrintable(beleg.join(", ")));
    // The list was filled once for the saved document and again for the copy; exactly one
    // "Speichern" shows that refilling does not add entries twice.
    QCOMPARE(beleg.count(QStringLiteral("Speichern")), 1);
    // Saved again (opened as the save reopens it): the drawer open in the editable layout
    // closes, so the bar with "Ändern" shows.
    editor->Init(fsaved, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    Settle();
    QVERIFY(!drawer->IsOpen());
    QVERIFY(editor->btnAendern->isVisible());
}

void tst_InvoiceOptions::captionsAct()
{
    // Every caption leads to its entry's action; the three captions of two lists act as their
    // entry in the list "Beleg".
    int shared = 0;
    for (TPage page : kLookupOrder)
        for (const TEntry &entry : List(page)) {
            const QString caption = QString::fromUtf8(entry.caption);
            // ActionOf() receives the caption alone, without the page it came from. A caption
            // found on two pages therefore resolves to one action, which has to suit both entries.
            const std::optional<TAction> action = ActionOf(caption);
            QVERIFY2(action, entry.caption);
            // A difference would be tolerated for an entry of the saved page, and is counted. The
            // check after the loop then demands a count of 0, so a new entry that reuses a caption
            // with another action fails the test.
            if (*action != entry.action) {
                QCOMPARE(page, pgSaved);
                ++shared;
            }
        }
    QCOMPARE(shared, 0); // the shared ones have the same action in both lists
    QVERIFY(ActionOf(QStringLiteral("Beleg ändern")) == TAction::Bearbeiten);
    // The trailing space is part of the key: "Projekt " shows a project and "Projekt" searches for
    // one. Trimming captions anywhere on the way to ActionOf() would merge the two.
    QVERIFY(ActionOf(QStringLiteral("Projekt ")) == TAction::ProjektAnzeigen);
    QVERIFY(ActionOf(QStringLiteral("Projekt")) == TAction::ProjektSuchen);
    QVERIFY(!ActionOf(QStringLiteral("Unbekannt")));
}

void tst_InvoiceOptions::secondHostedFrameFreesTheFirst()
{
    TInvoiceDetailFr *editor = NewDocument({});
    TInvoiceOptionPanel *panel = editor->OptionPanel();
    // QPointer turns null when the widget is destroyed, which makes the deletion observable; a
    // plain pointer would dangle.
    QPointer<QWidget> first = new QWidget(panel->ROptContainer);
    panel->ShowOption(first, {});
    QCOMPARE(panel->Hosted(), first.data());
    panel->ShowOption(new QWidget(panel->ROptContainer), {});
    // A deletion requested with deleteLater() waits as a posted event. Delivering those events
    // here makes the result visible without returning to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(panel->Hosted());
    QTest::mouseClick(panel->btnCancelOption, Qt::LeftButton);
    // isHidden() asks for the widget's own state, so the check does not pass merely because a
    // parent is not shown.
    QVERIFY(editor->PnlLeftOptions->isHidden());
}

void tst_InvoiceOptions::textLineShowsTheTextPage()
{
    TInvoiceDetailFr *editor = NewDocument({11});
    // With article 11 in row 0 selected, the accepted text becomes row 1. The test then moves
    // between the two rows to see the panel change page with the kind of row.
    editor->List()->setCurrentIndex(editor->List()->model()->index(0, 0));
    editor->Uebernehmen(QStringLiteral("Lieferung frei Haus"));
    editor->List()->setCurrentIndex(editor->List()->model()->index(1, 0));
    editor->OptionChosen(QStringLiteral("Bearbeiten"));
    TInvoiceOptionPanel *panel = editor->OptionPanel();
    QVERIFY(editor->PnlLeftOptions->isVisible());
    QCOMPARE(panel->CurrentPage(), int(TInvoiceOptionPanel::tiText));
    // On the text page the panel's save and cancel buttons are hidden; on the article page below
    // they are visible again.
    QVERIFY(panel->gplSaveCancel->isHidden());
    QCOMPARE(panel->fTextSelection->Text(), QStringLiteral("Lieferung frei Haus"));
    // An article row shows its page; "Kalkulation" would show it without the buttons.
    editor->List()->setCurrentIndex(editor->List()->model()->index(0, 0));
    editor->RefreshOptionsPanel(int(TOptionType::otBasic));
    QCOMPARE(panel->CurrentPage(), int(TInvoiceOptionPanel::tiArtikel));
    QVERIFY(panel->gplSaveCancel->isVisible());
}

void tst_InvoiceOptions::serialsWithoutSelection()
{
    TInvoiceDetailFr *editor = NewDocument({});
    // The document has no positions, so nothing can be selected and the action answers with a
    // message. The dialog stays open and is dismissed by cleanup().
    editor->OptionChosen(QStringLiteral("Seriennummer bearbeiten"));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte zuerst einen Artikel auswählen."));
}

void tst_InvoiceOptions::blankLineThenLongText()
{
    // A later long text must not be answered with the blank line chosen before it.
    TTextSelectionFr selection;
    selection.LeerzeileChosen();
    // The blank line is represented by a line feed followed by a carriage return, in that order.
    // Code that compares or stores it has to keep this sequence.
    QCOMPARE(selection.Text(), QStringLiteral("\n\r"));
    selection.LangtextChosen();
    // The picker is looked up as a child of the frame after the long text has been chosen; from
    // then on Text() has to answer from its memo and no longer from the earlier choice.
    auto *picker = selection.findChild<TTextPickerFr *>();
    QVERIFY(picker);
    picker->Memo1->setPlainText(QStringLiteral("Aufbau und Anschluss"));
    QCOMPARE(selection.Text(), QStringLiteral("Aufbau und Anschluss"));
}

void tst_InvoiceOptions::textLineThroughThePanel()
{
    // "T": the choices in the panel; "Langtext", typed, "Übernehmen" appends the line.
    TInvoiceDetailFr *editor = NewDocument({11});
    QTest::mouseClick(editor->RndAddTextLine, Qt::LeftButton);
    // The cast gives null when the panel hosts some other frame, so the next check tests the kind
    // of frame as well as its presence.
    auto *selection = qobject_cast<TTextSelectionFr *>(editor->OptionPanel()->Hosted());
    QVERIFY(selection);
    selection->ItemClick(0);
    auto *picker = selection->findChild<TTextPickerFr *>();
    QVERIFY(picker);
    picker->Memo1->setPlainText(QStringLiteral("Montage am Dienstag"));
    QTest::mouseClick(editor->OptionPanel()->btnSaveOption, Qt::LeftButton);
    // One article plus the new line make two positions. Rows count from 0, so the text is in row
    // 1, behind the article.
    QCOMPARE(editor->Positions().Count(), 2);
    QCOMPARE(editor->Positions().Row(1).item->text, QStringLiteral("Montage am Dienstag"));
    QVERIFY(editor->PnlLeftOptions->isHidden());
}

void tst_InvoiceOptions::settingsFrame()
{
    TInvoiceDetailFr *editor = NewDocument({11});
    editor->ShowSettings();
    auto *frame = qobject_cast<TInvoiceSettingsFr *>(editor->OptionPanel()->Hosted());
    QVERIFY(frame);
    QCOMPARE(frame->TabControl1->currentWidget(), frame->tiFaktArt);
    // The document's price basis is pressed.
    QCOMPARE(frame->Typ(), editor->BruttoNetto());
    // A valid date with an invalid time becomes midnight in QDateTime, so the number stands for
    // the start of 2 March 2026.
    const double day = DayNumber::FromDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
    frame->Init(day, 2);
    QVERIFY(frame->sbtnNetto->isChecked());
    // The three buttons exclude one another: with type 2 "Netto" is down and the other two are up.
    QVERIFY(!frame->sbtnAuto->isChecked() && !frame->sbtnBrutto->isChecked());
    QCOMPARE(frame->Typ(), 2);
    // QCOMPARE on two doubles accepts a tiny relative difference, so this is not a bitwise
    // comparison.
    QCOMPARE(frame->Datum(), day);
    // Saving through the panel carries both values into the document: the price basis becomes 2
    // and the date label follows the frame's day.
    QTest::mouseClick(editor->OptionPanel()->btnSaveOption, Qt::LeftButton);
    Settle();
    QCOMPARE(editor->BruttoNetto(), 2);
    QCOMPARE(editor->lblDate->text(), QStringLiteral("02.03.2026"));
    QVERIFY(editor->PnlLeftOptions->isHidden());
}

void tst_InvoiceOptions::kindPicker_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("offered");
    // The expected lists are compared with their order. A delivery note cannot become another
    // delivery note, so it has one choice fewer than an order, and a quote is offered nothing.
    QTest::newRow("delivery note")
            << int(TVerkaufTyp::vtLieferschein) << QStringList{"Rechnung", "Garantie", "Kulanz"};
    QTest::newRow("order") << int(TVerkaufTyp::vtAuftrag)
                           << QStringList{"Rechnung", "Lieferschein", "Garantie", "Kulanz"};
    QTest::newRow("quote") << int(TVerkaufTyp::vtAngebot) << QStringList{};
}

void tst_InvoiceOptions::kindPicker()
{
    QFETCH(int, from);
    QFETCH(QStringList, offered);
    TBelegartSelFr picker;
    bool inited = false;
    // The callback is set before Init(), so the report that the kinds have arrived cannot slip by
    // unnoticed.
    picker.SetOnItemInited([&] { inited = true; });
    picker.Init();
    QTRY_VERIFY_WITH_TIMEOUT(inited, 20000);
    // The unfiltered list must be longer than the expected one. Otherwise the comparison below
    // could succeed without the filter having removed anything; for the quote this means at least
    // one entry.
    QVERIFY(picker.LVArten->count() > offered.size());
    picker.InitWithVerkauftyp(TVerkaufTyp(from));
    QStringList shown;
    for (int i = 0; i < picker.LVArten->count(); ++i)
        shown << picker.LVArten->item(i)->text();
    QCOMPARE(shown, offered);
}

void tst_InvoiceOptions::paymentPicker()
{
    TPaymentSelFr picker;
    QVariant chosen;
    QString name;
    int reports = 0;
    // Counting the reports, besides keeping the last one, shows up a choice that is announced
    // twice or announced without a click.
    picker.OnSelectedItem = [&](const QVariant &nr, const QString &text) {
        chosen = nr;
        name = text;
        ++reports;
    };
    picker.Init(20012, 2, true, false, false, 0);
    QTRY_VERIFY_WITH_TIMEOUT(picker.ListView1->count() > 0, 20000);
    // Filling the picker without a default must not count as a choice, so the callback has stayed
    // silent so far.
    QCOMPARE(reports, 0);
    QCOMPARE(picker.TabControl1->currentWidget(), picker.tiMenu);
    QCOMPARE(picker.lbiAutoZBNR->text(), QStringLiteral("Zahlbar innerhalb 30 Tagen netto"));
    // First report: the automatic terms shown in the label have number 3.
    picker.lbiAutoZBNRClick();
    QCOMPARE(chosen, QVariant(3));
    // Without automatic terms the list of all terms shows; a default is reported at once.
    picker.Init(std::nullopt, 2, true, false, false, 2);
    QTRY_COMPARE_WITH_TIMEOUT(reports, 2, 20000);
    QCOMPARE(picker.TabControl1->currentWidget(), picker.tiAndere);
    QCOMPARE(chosen, QVariant(2));
    QCOMPARE(name, QStringLiteral("Zahlbar innerhalb 14 Tagen netto"));
}

void tst_InvoiceOptions::branchPicker()
{
    TFilLagerSelFr picker;
    int changes = 0;
    picker.OnFilLagChange = [&](QObject *) {
        ++changes;
    };
    picker.Init();
    // At least two branches are needed, because the test switches to a different one further down.
    QTRY_VERIFY_WITH_TIMEOUT(picker.CFil->count() > 1, 20000);
    QCOMPARE(picker.GetFilID(), QVariant(DAAL->GetCurrentFiliale()));
    QCOMPARE(picker.GetLagerID(), QVariant(DAAL->GetCurrentLager()));
    // Preselecting the current branch and warehouse is not a change by the user and must not be
    // reported.
    QCOMPARE(changes, 0);
    // Takes index 1 when 0 is current and index 0 otherwise, so the index really changes; setting
    // the current index again would emit no signal.
    picker.CFil->setCurrentIndex(picker.CFil->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(changes, 1);
    // After the switch the warehouse list has entries but none is chosen, and GetLagerID() gives
    // an invalid QVariant. One report covers the whole switch, including the refilled warehouse
    // list.
    QCOMPARE(picker.GetLagerID(), QVariant());
    QVERIFY(picker.CLager->count() > 0);
}

void tst_InvoiceOptions::settingsOfAFreshDevice()
{
    FreshDevice device;
    {
        // The inner block ends this store's life before the second one is made, so what the second
        // store knows has come from the database.
        TInvoiceSettingsDM settings;
        QCOMPARE(device.Columns(),
                 QStringList({"user", "gesamtvisible", "rohdbvisible", "editpos", "editmenge",
                              "stdzahlbednr", "stdzahlbed", "scanmodeactive"}));
        // Constructing the store creates the table but no row. Until the first write the getters
        // answer with defaults: margin visible, the other three switches off.
        QCOMPARE(device.Rows().size(), 0);
        QVERIFY(settings.RohDBVisible());
        QVERIFY(!settings.EditPosition() && !settings.EditMenge() && !settings.ScanModeActive());
        settings.SetScanModeActive(true);
        // The first write inserts the row, and the columns that were not set get their defaults:
        // gesamtvisible is 1 although the test touched scan mode alone.
        const QList<QVariantList> rows = device.Rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("zoq"));
        QCOMPARE(rows[0][1].toInt(), 1);
        QCOMPARE(rows[0][7].toInt(), 1);
        // A quote in the terms text is stored as typed.
        settings.SetStdZahlBed(7, QStringLiteral("Kunde's Bedingung"));
    }
    TInvoiceSettingsDM again;
    QVERIFY(again.ScanModeActive());
    QCOMPARE(again.StdZahlBed().Nr, 7);
    QCOMPARE(again.StdZahlBed().Name, QStringLiteral("Kunde's Bedingung"));
}

void tst_InvoiceOptions::olderTableGainsScanMode()
{
    FreshDevice device;
    // The table as it looks without the scan-mode column, with seven columns instead of eight.
    // Opening a store on it has to add the column and keep the row.
    device.Exec(QStringLiteral(
            "CREATE TABLE belegsettings (user string, gesamtvisible bit, rohdbvisible bit, "
            "editpos bit, editmenge bit, stdzahlbednr integer, stdzahlbed string, PRIMARY KEY "
            "(user))"));
    // Margin visible is 0 and edit position is 1, both the opposite of the defaults, so the
    // getters below show that the row was read and not replaced.
    device.Exec(QStringLiteral("INSERT INTO belegsettings VALUES ('zoq', 1, 0, 1, 0, 0, '')"));
    TInvoiceSettingsDM settings;
    QCOMPARE(device.Columns().last(), QStringLiteral("scanmodeactive"));
    QVERIFY(!settings.ScanModeActive());
    QVERIFY(!settings.RohDBVisible());
    QVERIFY(settings.EditPosition());
    // A switch written by another store of the row meanwhile survives this store's write.
    device.Exec(QStringLiteral("UPDATE belegsettings SET rohdbvisible = 1"));
    // This store read rohdbvisible as 0, and the row now holds 1. Writing the whole row from
    // memory would put the 0 back; the write must leave that column as it is.
    settings.SetScanModeActive(true);
    TInvoiceSettingsDM after;
    QVERIFY(after.RohDBVisible());
    QVERIFY(after.ScanModeActive());
}

// The shell's margin switch and the sales store's switches, changed in turn: each side reads
// what the other wrote, and neither puts back an older copy of the other's column.
void tst_InvoiceOptions::shellAndSalesStoreShareTheRow()
{
    FreshDevice device;
    // The sales store lives as long as the program and may hold values read under another folder,
    // so it has to read again after the redirect.
    InvoiceSettingsDM().Reload();
    // Declared before the owner of the shell settings, so it is destroyed after them. They were
    // constructed with its address.
    QObject form;
    std::unique_ptr<TShellSettings> own;
    // A shell store is made only if the program has none yet. Its constructor has to register it,
    // since ShellSettings() is dereferenced right after.
    if (!ShellSettings())
        own = std::make_unique<TShellSettings>(&form);
    TShellSettings &shell = *ShellSettings();
    QVERIFY(shell.RohDBVisible());
    InvoiceSettingsDM().SetScanModeActive(true);
    shell.SetRohDBVisible(false);
    // Each store must notice a write by the other without a reload call from the test. The
    // edit-quantity write that follows must not bring the margin switch back to its earlier value.
    QVERIFY(!InvoiceSettingsDM().RohDBVisible());
    InvoiceSettingsDM().SetEditMenge(true);
    QVERIFY(!shell.RohDBVisible());
    InvoiceSettingsDM().SetRohDBVisible(true);
    QVERIFY(shell.RohDBVisible());
    shell.SetRohDBVisible(false);
    // The last margin write came from the shell with false, while both sales switches were set to
    // true, so the one shared row must read 0, 1 and 1.
    const QList<QVariantList> rows = device.Rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][2].toInt(), 0); // rohdbvisible
    QCOMPARE(rows[0][4].toInt(), 1); // editmenge
    QCOMPARE(rows[0][7].toInt(), 1); // scanmodeactive
    // The program's store goes on as a fresh device's for the tests after this one.
    InvoiceSettingsDM().SetScanModeActive(false);
    InvoiceSettingsDM().SetEditMenge(false);
    InvoiceSettingsDM().SetRohDBVisible(true);
}

void tst_InvoiceOptions::looks()
{
    // Both drawer lists, the quantity popup, the text selection and the settings frame at phone
    // and tablet size; the pictures go to VELKORA_GRAB_DIR when it is set.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        // Used after every step: it resizes the editor, waits for movement to end, checks the
        // button texts and then takes the picture. The width check runs even when no folder is
        // set, so the test has a result without pictures.
        const auto grab = [&](TInvoiceDetailFr *editor, const QString &name) {
            editor->setGeometry(QRect(QPoint(), size));
            QTest::qWait(400); // the drawer's slide
            QCoreApplication::processEvents();
            // The page buttons' texts fit.
            for (QPushButton *b :
                 editor->findChildren<QPushButton *>(QRegularExpression("^btnOption")))
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()),
                             qPrintable(b->text()));
            // The popup lies over the main form; everything else is the editor's own.
            QWidget *shown = TPopupEditF::Current() ? static_cast<QWidget *>(fworld->form)
                                                    : static_cast<QWidget *>(editor);
            if (!dir.isEmpty())
                shown->grab().save(
                        QStringLiteral("%1/options-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        TInvoiceDetailFr *editor = NewDocument({4, 11});
        editor->setGeometry(QRect(QPoint(), size));
        QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
        grab(editor, QStringLiteral("drawer-beleg"));
        QTest::mouseClick(editor->OptionsDrawer()->btnOptionEdit, Qt::LeftButton);
        grab(editor, QStringLiteral("drawer-edit"));
        QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
        editor->List()->setCurrentIndex(editor->List()->model()->index(0, 0));
        editor->ShowPopup(QStringLiteral("menge"));
        grab(editor, QStringLiteral("quantity"));
        TPopupEditF::Current()->Close();
        // Delivers pending deletions after the close, so a popup freed that way is gone before the
        // next picture decides which widget to take.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor->RndAddTextLineClick();
        grab(editor, QStringLiteral("textselection"));
        editor->ShowSettings();
        grab(editor, QStringLiteral("settings"));
        // cleanup() runs after the whole function, not after a loop pass, so the editors are
        // deleted by hand here.
        delete editor;
        editor = fworld->NewEditor();
        editor->Init(fsaved, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        Settle();
        editor->setGeometry(QRect(QPoint(), size));
        QTest::mouseClick(editor->btnSwitchDetailOptions, Qt::LeftButton);
        grab(editor, QStringLiteral("drawer-saved"));
        delete editor;
    }
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceOptions)
#include "tst_InvoiceOptions.moc"
