// Writing a document's positions in the editor against the reference server: the search box and
// the scanner, linked articles, the quantity, discount and price popups with the minimum-price
// check, text lines, the technicians' work units and the document date.

#include "SalesWorld.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/WorkUnits.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "platform/MemTable.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// The article search as the editor sees it while the articles area is not part of this test: it
// notes the text it was opened with.
class TPickerStandIn : public TVelkoraFr, public ISearchScreen, public IArtikelPicker
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Static because the tests hold no pointer to the screen the registry creates. InitSearch()
    // and Init() both append here, adding() compares the list, and cleanup() empties it so that
    // one data row does not see the text of the row before.
    static inline QStringList opened;
    void InitSearch(const QString &text, bool) override { opened << text; }
    void SetOnArtikelSelected(TArtikelSelectedEvent) override {}
    void SetOnMultiArtikelSelected(TMultiArtikelSelectedEvent) override {}
    void SetOnBackButtonClicked(TBackButtonClickedEvent) override {}
    void SetDetailOnSelect(bool) override {}
    bool DetailOnSelect() const override { return false; }
    void SetDoEANTransformations(bool) override {}
    bool DoEANTransformations() const override { return false; }
    void Init(const QString &text) override { opened << text; }
    void InitWith(const std::vector<TArtikelRating> &, bool) override {}
    bool TryGetItemData(TArtikelItemData &) override { return false; }
    bool IsVerkaufsperre(const QList<int> &) override { return false; }
    QString LastInput() const override { return {}; }
    void ClearText() override {}
    TServicesFr *Screen() override { return this; }
};

// A text line counts too and gives its article number -1, so the result has one entry per row.
QList<int> PositionArtNrs(const TInvoicePositions &table)
{
    QList<int> result;
    for (int i = 0; i < table.Count(); ++i)
        result << table.Row(i).ArtNr();
    return result;
}

// Rows without an article are skipped. Once a table holds text lines, the result is shorter than
// Count() and its indexes no longer match the row indexes.
QList<double> Mengen(const TInvoicePositions &table)
{
    QList<double> result;
    for (int i = 0; i < table.Count(); ++i)
        if (const TArtikelItem *a = table.Row(i).Artikel())
            result << a->Menge().toDouble();
    return result;
}

// Shows the order of a mixed table in one list: a text line gives its text, an article its number
// as a string, for example {"4", "\n\r", "11"}.
QStringList Texts(const TInvoicePositions &table)
{
    QStringList result;
    for (int i = 0; i < table.Count(); ++i)
        result << (table.Row(i).IsText() ? table.Row(i).item->text
                                         : QString::number(table.Row(i).ArtNr()));
    return result;
}

} // namespace

// The test functions share one server and one logged-in world. Qt Test runs initTestCase() once
// and cleanup() after each function or data row, so a test starts without the editors, dialogs and
// popup of the one before. The usual course is NewDocument(), then ClearLog(), one action on the
// editor, Settle(), and then the checks on positions, dialog text and server log. Checks made
// before Settle() would miss what the deferred queue and the server calls still have to deliver.
class tst_InvoicePositionEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void adding_data();
    void adding();
    void salesBlockSendsNothing();
    void editMengeOpensThePopup();
    void scannerBurst();
    void popups_data();
    void popups();
    void quantityUnderAnInsurance();
    void moreSerialsThanTheNewQuantity();
    void minimumPriceWithTheRight_data();
    void minimumPriceWithTheRight();
    void textLines();
    void workUnits_data();
    void workUnits();
    void workUnitsOfARepairOrder();
    void otherUsers_data();
    void otherUsers();

private:
    void Login(const QString &user, const QString &password);
    TInvoiceDetailFr *NewDocument(const QList<int> &artnrs);
    // Runs the deferred GUI queue and the server calls until both are quiet.
    void Settle();
    // Counts since the last ClearLog(). Clear the log after NewDocument(), or the calls made while
    // filling the document are counted as well.
    int Recalcs() const
    {
        return fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel")).size();
    }
    QStringList Eans(int count) const;
    void Select(TInvoiceDetailFr *editor, int index)
    {
        editor->List()->setCurrentIndex(editor->List()->model()->index(index, 0));
    }

    // Declared before fworld on purpose: members are destroyed in reverse order, so the world,
    // which was built on this server, goes first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_InvoicePositionEdit::Login(const QString &user, const QString &password)
{
    // The old world has to go before the next one is built. With the assignment alone, make_unique
    // would construct the second world while the first still exists.
    fworld.reset();
    fworld = std::make_unique<SalesWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);
    // The user may open the article search.
    fworld->rights.LoadAccessRights({QStringLiteral("TArtikelSucheFr")});
}

// The server comes first because Login() dereferences it. The search screen is registered before a
// test can open it.
void tst_InvoicePositionEdit::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    Login(QStringLiteral("anna"), QStringLiteral("anna123"));
    TScreenRegistry::Instance().RegisterStandIn<TPickerStandIn>(kArtikelSucheScreen);
    // With this setting on, adding an article opens the quantity popup. editMengeOpensThePopup()
    // turns it on for itself and cleanup() turns it off again.
    InvoiceSettingsDM().SetEditMenge(false);
    InvoiceSettingsDM().SetScanModeActive(false);
}

void tst_InvoicePositionEdit::cleanup()
{
    fserver->ClearFaults();
    // The popup and the dialogs are closed while the editors still exist; the editors are deleted
    // after that.
    if (TPopupEditF *popup = TPopupEditF::Current())
        popup->Close();
    // A loop rather than a single answer, because another dialog may show once the first is
    // answered. No is the answer that does not confirm a pending change.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // findChildren() returns a list of its own, so deleting an editor, which takes it out of the
    // form's children, does not disturb the loop.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
    TPickerStandIn::opened.clear();
    InvoiceSettingsDM().SetEditMenge(false);
}

void tst_InvoicePositionEdit::Settle()
{
    // Ticks before it checks, so that work queued by the test's last action gets started. The
    // limit keeps a call that does not end from hanging the run; after 50 rounds the function
    // simply returns, and the caller's comparisons decide.
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        // Both must be quiet in the same round: an answer that has arrived can queue new work, and
        // finished work can start another call.
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

// An empty list gives an editor without positions. Otherwise the articles go in together, with
// quantity 1 each, and are settled on return, so row indexes follow the order of artnrs.
TInvoiceDetailFr *tst_InvoicePositionEdit::NewDocument(const QList<int> &artnrs)
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    if (!artnrs.isEmpty()) {
        auto list = std::make_unique<TArtObjListWrapper>();
        for (int artnr : artnrs)
            list->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
        // The editor takes over the list; the local pointer is null afterwards.
        editor->UpdatePricesAndSums(std::move(list));
    }
    Settle();
    return editor;
}

QStringList tst_InvoicePositionEdit::Eans(int count) const
{
    QStringList result;
    {
        // The inner block ends the life of db and q before removeDatabase() below. Qt requires
        // that no connection object or query is still using the connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "eans");
        db.setDatabaseName(fserver->DatabaseFile());
        // Must be set before open() to take effect. The file belongs to the running server, so the
        // test just reads it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        // The conditions keep one scan to one new position: a code with several matches would open
        // the search, and a linked article would bring further rows. scannerBurst() counts on
        // this.
        QSqlQuery q(db);
        // Plain articles: their own EAN only, no sales block, no linked articles.
        q.exec(QStringLiteral("SELECT a.ean FROM artikel a WHERE a.verkaufsperre = 0 AND a.ean IS "
                              "NOT NULL "
                              "AND a.artnr BETWEEN 100020 AND 100400 AND a.artnr NOT IN (SELECT "
                              "artnr FROM "
                              "kettartikel) AND (SELECT count(*) FROM artikel_ean e WHERE e.ean = "
                              "a.ean) = 1 "
                              "ORDER BY a.artnr LIMIT %1")
                       .arg(count));
        // May give fewer codes than asked for, since LIMIT is just an upper bound; the caller
        // checks the size.
        while (q.next())
            result << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("eans"));
    return result;
}

void tst_InvoicePositionEdit::adding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("artnrs");
    QTest::addColumn<QList<double>>("mengen");
    QTest::addColumn<int>("recalcs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("picker");
    QTest::newRow("one match adds")
            << "100020" << QList<int>{100020} << QList<double>{1} << 1 << "" << false;
    // Article 100001 brings 100006 once and 100016 twice. The three positions still cost a single
    // recalculation, which is what the 1 after the quantities stands for.
    QTest::newRow("linked articles in one call") << "100001" << QList<int>{100001, 100006, 100016}
                                                 << QList<double>{1, 1, 2} << 1 << "" << false;
    QTest::newRow("none") << "gibt es nicht 4711" << QList<int>{} << QList<double>{} << 0
                          << "Artikel nicht gefunden." << false;
    // Several matches add nothing and show no message; the typed text is handed on to the search
    // screen instead.
    QTest::newRow("several open the search")
            << "Kühl" << QList<int>{} << QList<double>{} << 0 << "" << true;
}

void tst_InvoicePositionEdit::adding()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, artnrs);
    QFETCH(QList<double>, mengen);
    QFETCH(int, recalcs);
    QFETCH(QString, message);
    QFETCH(bool, picker);
    TInvoiceDetailFr *editor = NewDocument({});
    // Cleared after the document is set up, so the counts below belong to the search alone.
    fserver->ClearLog();
    editor->ArtikelSearched(text, QString());
    Settle();
    // One search call is expected in every row, also where nothing is found.
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchArtikel")).size(), 1);
    QCOMPARE(PositionArtNrs(editor->Positions()), artnrs);
    QCOMPARE(Mengen(editor->Positions()), mengen);
    QCOMPARE(Recalcs(), recalcs);
    QCOMPARE(fworld->DialogText(), message);
    QCOMPARE(TPickerStandIn::opened, picker ? QStringList{text} : QStringList{});
}

void tst_InvoicePositionEdit::salesBlockSendsNothing()
{
    TInvoiceDetailFr *editor = NewDocument({});
    fserver->ClearLog();
    editor->AddArtikel(100007, 0, true, 10);
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Verkaufssperre beim Artikel 100007 vorhanden"));
    // Looks at the whole log and not just at the recalculations: the block has to be noticed
    // before a request goes out.
    QCOMPARE(fserver->Log().size(), 0);
    QCOMPARE(editor->Positions().Count(), 0);
}

void tst_InvoicePositionEdit::editMengeOpensThePopup()
{
    InvoiceSettingsDM().SetEditMenge(true);
    TInvoiceDetailFr *editor = NewDocument({4});
    editor->AddArtikel(11, 0, false, 0);
    Settle();
    QCOMPARE(PositionArtNrs(editor->Positions()), QList<int>({4, 11}));
    // The new article is the selected row, and its quantity is asked for.
    QCOMPARE(editor->List()->SelectedIndex(), 1);
    TPopupEditF *popup = TPopupEditF::Current();
    QVERIFY(popup);
    // Compares the beginning only, because the article's name follows in the brackets; popups()
    // checks the full title.
    QVERIFY2(popup->lblTitle->text().startsWith(QStringLiteral("Bitte Menge eingeben (")),
             qPrintable(popup->lblTitle->text()));
    popup->Edit1->setText(QStringLiteral("3"));
    popup->ApplyClick();
    Settle();
    // The 3 lands on the new article in row 1, while article 4 in row 0 keeps its 1.
    QCOMPARE(Mengen(editor->Positions()), QList<double>({1, 3}));
}

void tst_InvoicePositionEdit::scannerBurst()
{
    const QStringList eans = Eans(30);
    QCOMPARE(eans.size(), 30);
    TInvoiceDetailFr *editor = NewDocument({});
    editor->ScanModeActive(true);
    Settle();
    auto *box = editor->findChild<TArtikelSearchBoxFr *>(QStringLiteral("ArtikelSearchBoxFr1"));
    QVERIFY(box);
    QVERIFY(box->CKriterium->count() > 0);
    // A scanner types each code and Enter faster than any answer comes.
    for (const QString &ean : eans) {
        // There is no Settle() between two codes, so the next one is typed while earlier searches
        // are still open.
        QTest::keyClicks(box->editSearchArtikel, ean);
        QTest::keyClick(box->editSearchArtikel, Qt::Key_Return);
    }
    // Up to 20 calls of Settle() with up to 50 rounds each, which is at most 1000 ticks; the loop
    // ends as soon as 30 positions are there.
    for (int i = 0; i < 20 && editor->Positions().Count() < 30; ++i)
        Settle();
    QCOMPARE(editor->Positions().Count(), 30);
    // Together with the count this shows that no scan was lost, doubled or merged into another
    // position's quantity.
    QCOMPARE(Mengen(editor->Positions()), QList<double>(30, 1.0));
    // cleanup() does not reset the scan mode, so a test that turns it on also turns it off.
    editor->ScanModeActive(false);
}

void tst_InvoicePositionEdit::popups_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("typed");
    QTest::newRow("menge") << "menge"
                           << "Bitte Menge eingeben"
                           << "2";
    QTest::newRow("rabatt") << "rabatt"
                            << "Bitte Rabatt (%) eingeben"
                            << "10";
    // The price must not raise the minimum-price question: popups() answers no dialog and expects
    // the recalculation straight away.
    QTest::newRow("preis") << "preis"
                           << "Bitte Preis eingeben"
                           << "700";
}

void tst_InvoicePositionEdit::popups()
{
    QFETCH(QString, target);
    QFETCH(QString, title);
    QFETCH(QString, typed);
    TInvoiceDetailFr *editor = NewDocument({11});
    Select(editor, 0);
    const TArtikelItem *a = editor->Positions().Row(0).Artikel();
    // The title shows the name, or the position's text when the name is empty. It is copied here,
    // before the recalculation can change the row.
    const QString bez = a->Bez.isEmpty() ? a->text : a->Bez;
    editor->ShowPopup(target);
    TPopupEditF *popup = TPopupEditF::Current();
    QVERIFY(popup);
    QCOMPARE(popup->lblTitle->text(), title + " (" + bez + ")");
    fserver->ClearLog();
    popup->Edit1->setText(typed);
    popup->ApplyClick();
    Settle();
    QCOMPARE(Recalcs(), 1);
    // Read from the table again, so the check does not rest on the pointer taken before the
    // recalculation.
    const TArtikelItem *after = editor->Positions().Row(0).Artikel();
    // A target other than "menge" and "rabatt" is read as the price, so a new data row needs its
    // own branch here.
    const QVariant value = target == "menge"    ? after->Menge()
                           : target == "rabatt" ? after->rabatt()
                                                : after->preis();
    QCOMPARE(value.toDouble(), typed.toDouble());
}

void tst_InvoicePositionEdit::quantityUnderAnInsurance()
{
    TInvoiceDetailFr *editor = NewDocument({11, 4});
    // The second position is the first one's insurance.
    auto &table = const_cast<TInvoicePositions &>(editor->Positions());
    // Two things make row 1 the insurance of row 0: the main id that points to it and the
    // insurance assignment set on the article.
    table.Row(1).item->Setmainid(table.Row(0).Id());
    table.Row(1).Artikel()->SetVers_Zuordnr(5);
    Select(editor, 0);
    QVERIFY(!editor->MengeCanBeChanged());
    editor->ShowPopup(QStringLiteral("menge"));
    QVERIFY(!TPopupEditF::Current());
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Änderung aufgrund einer Versicherung nicht möglich"));
    // Answered before the next popup is asked for, so the message of the refused quantity is out
    // of the way.
    fworld->Answer(true);
    // Price and discount stay open.
    editor->ShowPopup(QStringLiteral("rabatt"));
    QVERIFY(TPopupEditF::Current());
}

void tst_InvoicePositionEdit::moreSerialsThanTheNewQuantity()
{
    TInvoiceDetailFr *editor = NewDocument({11});
    // The position as the server sent it, with two chosen serial numbers.
    auto &table = const_cast<TInvoicePositions &>(editor->Positions());
    // Works on a separate item that the test owns, then clears the table and writes the item back.
    // The serial numbers are looked up by position id in the table, so they have to enter it with
    // the item.
    std::unique_ptr<TVerkaufItemAnc> item = table.Dataset2Artikel(0, std::nullopt);
    auto *a = static_cast<TArtikelItem *>(item.get());
    a->SetMenge(2);
    a->SerNrRequired = TSerNrPflicht::snpVerkauf;
    a->AddSerItem(QStringLiteral("SN1"), true);
    a->AddSerItem(QStringLiteral("SN2"), true);
    table.Clear();
    table.VerkaufItem2DataSet(*item, {});
    QCOMPARE(editor->Positions().Serials(editor->Positions().Row(0).Id()).size(), size_t(2));
    Select(editor, 0);
    // Quantity 1 is less than the two chosen serial numbers, so the change is not taken and the
    // position stays at 2.
    editor->MengeChanged(QStringLiteral("1"));
    Settle();
    QCOMPARE(Mengen(editor->Positions()), QList<double>({2}));
}

void tst_InvoicePositionEdit::minimumPriceWithTheRight_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Ja sends") << true;
    QTest::newRow("Nein restores") << false;
}

void tst_InvoicePositionEdit::minimumPriceWithTheRight()
{
    QFETCH(bool, yes);
    TInvoiceDetailFr *editor = NewDocument({1});
    Select(editor, 0);
    const TArtikelItem *before = editor->Positions().Row(0).Artikel();
    // Quantity, discount and price are copied as values, because the row is changed and read again
    // below.
    const double menge = before->Menge().toDouble();
    const QVariant rabatt = before->rabatt();
    const double preis = before->preis().toDouble();
    // A precondition for the data: the price has to be well above the 500 set below, so that the
    // new price falls under the minimum.
    QVERIFY(preis > 990);
    fserver->ClearLog();
    editor->PreisChanged(QStringLiteral("500"));
    Settle();
    QVERIFY2(!fworld->DialogText().isEmpty(), "the server's text is asked");
    fworld->Answer(yes);
    Settle();
    // The question comes before the recalculation: Yes sends one call, No sends none and puts the
    // old price back.
    QCOMPARE(Recalcs(), yes ? 1 : 0);
    const TArtikelItem *after = editor->Positions().Row(0).Artikel();
    QCOMPARE(after->preis().toDouble(), yes ? 500.0 : preis);
    QCOMPARE(after->Menge().toDouble(), menge);
    QCOMPARE(after->rabatt(), rabatt);
    // After No the position must not count as changed either, although a new price had been
    // entered.
    if (!yes)
        QVERIFY(!after->fmodified);
}

// The checks follow each step without Settle(), so these edits have to act on the table at once.
// An empty line is stored as "\n\r".
void tst_InvoicePositionEdit::textLines()
{
    TInvoiceDetailFr *editor = NewDocument({4, 11});
    // After the last position: appended.
    Select(editor, 1);
    editor->LeerChosen();
    QCOMPARE(Texts(editor->Positions()), QStringList({"4", "11", "\n\r"}));
    // After another position: right below it; the next one is appended again.
    Select(editor, 0);
    editor->LeerChosen();
    // The insertion above made four rows, so index 3 is now the last one and the next empty line
    // is appended as row 4.
    Select(editor, 3);
    editor->LeerChosen();
    QCOMPARE(Texts(editor->Positions()), QStringList({"4", "\n\r", "11", "\n\r", "\n\r"}));
    // Editing a text line in place keeps its place.
    Select(editor, 1);
    editor->TextAutoSave(QStringLiteral("Aufbau inklusive"));
    QCOMPARE(Texts(editor->Positions()),
             QStringList({"4", "Aufbau inklusive", "11", "\n\r", "\n\r"}));
    // A text of a position goes right below it and belongs to it.
    Select(editor, 2);
    editor->Uebernehmen(QStringLiteral("Farbe weiß"));
    QCOMPARE(editor->Positions().Row(3).item->text, QStringLiteral("Farbe weiß"));
    QCOMPARE(editor->Positions().Row(3).Related(),
             std::optional<int>(editor->Positions().Row(2).Id()));
    // The selection stays on article 11 in row 2 and does not move to the new text line in row 3.
    QCOMPARE(editor->List()->SelectedIndex(), 2);
}

void tst_InvoicePositionEdit::workUnits_data()
{
    // One row: arbartnr (-1 none), unit, minutes, technician, mode.
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<QList<int>>("mengen");
    // 50 and 40 minutes make 90, which is 3 units of 30. Rounding them up one by one would give 2
    // + 2 = 4.
    QTest::newRow("one technician and mode summed first")
            << QList<QList<int>>{{100904, 30, 50, 17, 0}, {100904, 30, 40, 17, 0}} << QList<int>{3};
    // Not summed because the modes differ: 50 / 30 = 1.67 and 40 / 30 = 1.33 are both rounded up
    // to 2.
    QTest::newRow("other mode apart")
            << QList<QList<int>>{{100904, 30, 50, 17, 0}, {100904, 30, 40, 17, 1}}
            << QList<int>{2, 2};
    QTest::newRow("25 hours are 1500 minutes")
            << QList<QList<int>>{{100904, 30, 1500, 23, 1}} << QList<int>{50};
    // Just the last row is left over: 16 minutes in units of 15 are 1.07, rounded up to 2.
    QTest::newRow("unit 0, no article, no duration skipped")
            << QList<QList<int>>{{100904, 0, 50, 17, 0},
                                 {-1, 30, 50, 17, 0},
                                 {100904, 30, 0, 17, 0},
                                 {100904, 15, 16, 18, 0}}
            << QList<int>{2};
}

void tst_InvoicePositionEdit::workUnits()
{
    QFETCH(QList<QList<int>>, rows);
    QFETCH(QList<int>, mengen);
    MemTable times;
    times.AddField(QStringLiteral("arbartnr"), FieldType::Integer);
    times.AddField(QStringLiteral("arbeinheit"), FieldType::Integer);
    times.AddField(QStringLiteral("dauer"), FieldType::DateTime);
    times.AddField(QStringLiteral("technikernr"), FieldType::Integer);
    times.AddField(QStringLiteral("modus"), FieldType::Integer);
    times.Open();
    // The duration is stored as a fraction of a day, so minutes are divided by 1440: 1500 minutes
    // become about 1.04, more than a whole day. An article number below 0 is stored as null.
    for (const QList<int> &r : rows)
        times.AppendRecord(
                {r[0] < 0 ? QVariant() : QVariant(r[0]), r[1], r[2] / 1440.0, r[3], r[4]});
    QList<int> artnrs, result;
    // Two steps: Collect() gathers the times into groups, and Quantities() turns the groups into
    // parallel lists of article numbers and units.
    WorkUnits::Quantities(WorkUnits::Collect(times), artnrs, result);
    QCOMPARE(result, mengen);
}

void tst_InvoicePositionEdit::workUnitsOfARepairOrder()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"), TInitFromTyp::iftReparatur);
    editor->InitFrom(20400, 400, TInitFromTyp::iftReparatur, false, false);
    Settle();
    // Loading the repair order makes calls of its own; clearing here leaves those of
    // LoadRepArtikel() to be counted.
    fserver->ClearLog();
    editor->LoadRepArtikel(true);
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("RauftragZeiten")).size(), 1);
    // The same article appears twice, so the two quantities are kept as separate positions and not
    // added up.
    QCOMPARE(PositionArtNrs(editor->Positions()), QList<int>({100904, 100904}));
    QCOMPARE(Mengen(editor->Positions()), QList<double>({3, 50}));
}

void tst_InvoicePositionEdit::otherUsers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The slash, the blank and the umlauts in name and password have to reach the server unchanged
    // for this login to succeed.
    QTest::newRow("Jürgen/Lager") << QStringLiteral("Jürgen/Lager") << QStringLiteral("p/ss wört");
    QTest::newRow("admin") << QStringLiteral("admin") << QStringLiteral("admin123");
}

void tst_InvoicePositionEdit::otherUsers()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    Login(user, password);
    TInvoiceDetailFr *editor = NewDocument({1});
    QCOMPARE(editor->Positions().Count(), 1);
    Select(editor, 0);
    const QVariant preis = editor->Positions().Row(0).Artikel()->preis();
    if (user == QLatin1String("admin")) {
        // The date may not be changed by admin; anna may (below).
        editor->DateClicked();
        Settle();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Datumsänderung ist nicht erlaubt."));
        // The picker may not have been created at all or may exist hidden; both mean that no date
        // can be chosen.
        QVERIFY(!editor->DatePicker() || editor->DatePicker()->isHidden());
    } else {
        // No price change for Jürgen, and a discount below the minimum is not kept.
        editor->AskPreisPopup();
        Settle();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Preisänderung ist nicht erlaubt."));
        QVERIFY(!TPopupEditF::Current());
        // Closes the refusal first, so that the dialog text checked after the discount comes from
        // the discount.
        fworld->Answer(true);
        fserver->ClearLog();
        editor->RabattChanged(QStringLiteral("60"));
        Settle();
        QVERIFY(!fworld->DialogText().isEmpty());
        // Unlike the Yes case in minimumPriceWithTheRight(), nothing is sent here: price and
        // discount stay as they were and the position is not marked as changed.
        QCOMPARE(Recalcs(), 0);
        const TArtikelItem *a = editor->Positions().Row(0).Artikel();
        QCOMPARE(a->preis(), preis);
        // No discount may be held as null or as 0, so both are accepted.
        QVERIFY(a->rabatt().isNull() || a->rabatt().toDouble() == 0);
        QVERIFY(!a->fmodified);
    }
    // Called by hand because the user changes in the middle of the test: dialogs and editors of
    // the old world are cleared before Login() replaces it. Qt Test calls it once more at the end,
    // then on anna's world.
    cleanup();
    Login(QStringLiteral("anna"), QStringLiteral("anna123"));
    editor = NewDocument({});
    editor->DateClicked();
    Settle();
    QCOMPARE(fworld->DialogText(), QString());
    QVERIFY(editor->DatePicker() && editor->DatePicker()->isVisible());
}

VELKORA_TEST_MAIN(tst_InvoicePositionEdit)
#include "tst_InvoicePositionEdit.moc"
