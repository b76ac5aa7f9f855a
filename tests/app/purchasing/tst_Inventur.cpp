/*
 * Drives the stock-taking screens as a user would and checks what they show and what they ask of
 * the server. init builds a new TRefServer and a PurchasingWorld logged in on it, and cleanup
 * takes both down again. A test opens a screen, types or clicks, and calls Idle to let the answers
 * arrive; then it compares dialogs, list rows and the server's request log. The usual path runs
 * from OpenInventur through Shelf to a chosen count, whose scan list Detail returns, while
 * OpenDetail reaches a list directly. The article search is replaced by TPickerStandIn for the
 * whole run.
 */
#include "PurchasingWorld.h"

#include "app/purchasing/BestellungFr.h"
#include "app/purchasing/BestellungSettings.h"
#include "app/purchasing/InventurDetailFr.h"
#include "app/purchasing/InventurFr.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainOptionsFr.h"
#include "services/GlobalProperties.h"
#include "services/SettingsDM.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>

#include <map>

namespace {

// Stands in for the article search: records how it was started and hands back the articles the
// test picks, one or several at once.
class TPickerStandIn : public TServicesFr, public ISearchScreen, public IArtikelPicker
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitSearch(const QString &, bool) override {}
    void SetOnArtikelSelected(TArtikelSelectedEvent handler) override
    {
        fselected = std::move(handler);
    }
    void SetOnMultiArtikelSelected(TMultiArtikelSelectedEvent handler) override
    {
        fmulti = std::move(handler);
    }
    void SetOnBackButtonClicked(TBackButtonClickedEvent) override {}
    void SetDetailOnSelect(bool) override {}
    bool DetailOnSelect() const override { return false; }
    // Kept only so that a test can ask afterwards how the search was set up.
    void SetDoEANTransformations(bool value) override { ftransform = value; }
    bool DoEANTransformations() const override { return ftransform; }
    // The text the search was started with comes back through LastInput, where a test can compare
    // it with the scanned code.
    void Init(const QString &text) override { flast = text; }
    void InitWith(const std::vector<TArtikelRating> &, bool) override {}
    bool TryGetItemData(TArtikelItemData &) override { return false; }
    bool IsVerkaufsperre(const QList<int> &) override { return false; }
    QString LastInput() const override { return flast; }
    void ClearText() override {}
    TServicesFr *Screen() override { return this; }

    // Calls the stored handler at once, as if the user had confirmed a multiple selection. The
    // screen under test must have set it through SetOnMultiArtikelSelected before.
    void PickSeveral(const QList<int> &artnrs) { fmulti(*this, artnrs); }

private:
    TArtikelSelectedEvent fselected;
    TMultiArtikelSelectedEvent fmulti;
    bool ftransform = false;
    QString flast;
};

// Finds the label by its object name inside the row's widget. A missing label gives an empty text,
// but the row itself must exist and have a widget.
QString RowText(QListWidget *list, int row, const char *label)
{
    auto *l = list->itemWidget(list->item(row))->findChild<QLabel *>(QLatin1String(label));
    return l ? l->text() : QString();
}

} // namespace

// The store stock-taking against the reference server's sample (441_store_stocktaking.sql):
// group 1 with shelf 101 (first count running on list 1, second not required, third list 11),
// 102 (list 2 untouched with a serial line of article 100010, second list 12, third closed)
// and 103 (first not required, lists 14 and 15). anna counts; Jürgen may not open a scan list.
class tst_Inventur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls initTestCase once before the first test, and init and cleanup around each test
    // function, for a table around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    void freshSettingsStartOffAndWriteOneRow();
    void olderSettingsTableGainsTheNewColumn();
    void stockTakingOptionIsWhatPurchasingReadsNext();

    void shelfNumberMustBeWhole_data();
    void shelfNumberMustBeWhole();
    void countChoice_data();
    void countChoice();
    void backMarksTheCountRunningAndKeepsTheList();
    void nextShelfGoesStraightIntoTheSameCount();
    void listOpenedScanListReturnsToTheGroups();
    void openListsCloseOnceAfterAsking();
    void newListStartsCountingOnce();
    void scanListNeedsItsClassRight();

    void unknownCodeOpensTheSearchWithIt();
    void knownSerialAddsItsLineWithoutQuantity();
    void serialDutyAsksForTheSerialAndKeepsTheQuantity();
    void quantityAskedOnlyForASingleScan();
    void typedNumberChangesTheSelectedLine();
    void deletedLineGoesOnlyWhenTheServerDeletedIt_data();
    void deletedLineGoesOnlyWhenTheServerDeletedIt();
    void pickedSerialArticlesEachGetTheirOwnSerial();

    void screenshots();

private:
    TInventurFr *OpenInventur();
    // Group 1, then the shelf number typed with Enter.
    void Shelf(TInventurFr *s, const QString &regal);
    // Opens a scan list without the stock-taking screen, so nothing on the way to it, such as
    // group, shelf or count, plays a part.
    TInventurDetailFr *OpenDetail(int scanlistnr);
    // Null when no detail screen is open or when it is of another class; tests use this to show
    // that no list was opened.
    TInventurDetailFr *Detail(TInventurFr *s)
    {
        return qobject_cast<TInventurDetailFr *>(s->DetailScreen());
    }
    // Needs an open dialog. The click can start a request, so the answer is awaited before
    // returning and the caller can check the result right away.
    void Answer(bool yes)
    {
        TDialogF *dialog = fworld->form->GetDialog();
        (yes ? dialog->btnConfirm : dialog->btnNoConfirm)->click();
        fworld->Tick();
        fworld->Idle();
    }
    // The logged parameters of a method's answered requests, as value lists.
    QList<QVariantList> Calls(const QString &method)
    {
        // Only requests answered with status 200 are listed. To show that nothing was sent at all,
        // tests look at LogOf instead, which also holds the others.
        QList<QVariantList> calls;
        for (const QJsonValue &entry : fserver->LogOf(method))
            if (entry.toObject().value(QStringLiteral("status")).toInt() == 200)
                calls << TRefServer::Params(entry).toVariantList();
        return calls;
    }
    // Reads the article's ean straight from the server's database, so the tests need not repeat
    // sample data. An unknown article gives an empty text.
    QString Ean(int artnr)
    {
        // A connection name of its own keeps this apart from other connections; it is removed
        // again below, so the next call can add it anew.
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ean"));
        QString ean;
        {
            // The inner block ends the query's life before the connection is removed. Qt warns
            // that a connection is still in use if a query or a QSqlDatabase copy outlives it,
            // which is also why db is emptied afterwards.
            db.setDatabaseName(fserver->DatabaseFile());
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT ean FROM artikel WHERE artnr = ?"));
            q.addBindValue(artnr);
            if (q.exec() && q.next())
                ean = q.value(0).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ean"));
        return ean;
    }
    // Changes only the global property, not the stored setting;
    // stockTakingOptionIsWhatPurchasingReadsNext relies on the two being able to differ.
    void SetMengeRequired(bool on)
    {
        TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired), on);
    }
    // An empty name means that no popup is open, so comparing with QString() checks that nothing
    // is asked.
    QString PopupName()
    {
        TPopupEditF *popup = TPopupEditF::Current();
        return popup ? popup->objectName() : QString();
    }
    // A failed check leaves only this helper, not the calling test, which goes on after it.
    void ApplyPopup(const QString &text)
    {
        TPopupEditF *popup = TPopupEditF::Current();
        QVERIFY(popup);
        popup->Edit1->setText(text);
        popup->ApplyClick();
        // Objects waiting in deleteLater() are destroyed here, as plain event processing in a test
        // may leave them alive. The closed popup is then out of the way before Idle goes on and
        // another one can appear.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fworld->Idle();
    }

    // Declared before fworld, so that it is destroyed after it: the world is built on this server.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<PurchasingWorld> fworld;
};

void tst_Inventur::initTestCase()
{
    TScreenRegistry::Instance().RegisterStandIn<TPickerStandIn>(kArtikelSucheScreen);
}

// Each test starts with its own server and login, so lists closed or created by one test are
// untouched in the next.
void tst_Inventur::init()
{
    fserver = std::make_unique<TRefServer>();
    // The user depends on the name of the running test. Renaming that test without changing this
    // text would log in anna, with all rights, and the test would lose its point. QByteArray makes
    // == compare the text and not the pointers.
    const bool juergen = QByteArray(QTest::currentTestFunction()) == "scanListNeedsItsClassRight";
    // The screen rights as the sample grants them: Jürgen has the stock-taking but no scan list.
    const QStringList granted = juergen ? QStringList{QStringLiteral("TInventurFr")}
                                        : QStringList{QStringLiteral("TInventurFr"),
                                                      QStringLiteral("TInventurDetailFr"),
                                                      QStringLiteral("TBestellungFr"),
                                                      QStringLiteral("TArtikelSucheFr")};
    fworld = std::make_unique<PurchasingWorld>(
            *fserver, juergen ? QStringLiteral("Jürgen/Lager") : QStringLiteral("anna"),
            juergen ? QStringLiteral("p/ss wört") : QStringLiteral("anna123"),
            QStringLiteral("KASSE-01"), granted);
    // If the login fails here, Qt Test does not run the test function itself.
    QVERIFY(fworld->ok);
    // Drops the requests logged while the world was set up, so the tests count only their own.
    fserver->ClearLog();
}

// Takes things down from the inside out: first a popup that a failed test may have left open, then
// the world, and the server last because the world works on it.
void tst_Inventur::cleanup()
{
    if (TPopupEditF *popup = TPopupEditF::Current())
        popup->Close();
    if (fworld)
        fworld->Close();
    fworld.reset();
    fserver.reset();
}

// Waits until the first answers are in, so callers can read LBScans at once. Can return null,
// which callers may check with QVERIFY.
TInventurFr *tst_Inventur::OpenInventur()
{
    auto *s = fworld->Open<TInventurFr>(kInventurScreen.ClassName());
    fworld->Idle();
    return s;
}

// Works from either starting point. On another tab it goes through the groups first; on the shelf
// tab it types at once, which keeps the count remembered from the previous shelf.
void tst_Inventur::Shelf(TInventurFr *s, const QString &regal)
{
    if (s->Tab() != TInventurFr::tiScanRegal) {
        s->RGoToRegalClick();
        fworld->Idle();
        // The group is found by the number stored in its item, not by its position. If it is
        // missing, row stays -1 and the check below fails before anything is clicked.
        int row = -1;
        for (int i = 0; i < s->lbGroups->count(); ++i)
            if (s->lbGroups->item(i)->data(Qt::UserRole).toInt() == 1)
                row = i;
        QVERIFY(row >= 0);
        s->ItemClick(row);
    }
    QCOMPARE(s->Tab(), TInventurFr::tiScanRegal);
    QVERIFY(fworld->Enter(s->ERegal, regal));
}

// The list number is handed over in the callback, while the screen is being opened; Idle then
// waits for its lines.
TInventurDetailFr *tst_Inventur::OpenDetail(int scanlistnr)
{
    auto *d = fworld->Open<TInventurDetailFr>(
            kInventurDetailScreen.ClassName(),
            [scanlistnr](TInventurDetailFr &detail) { detail.Init(scanlistnr); });
    fworld->Idle();
    return d;
}

// --- Settings ------------------------------------------------------------------------------

void tst_Inventur::freshSettingsStartOffAndWriteOneRow()
{
    using namespace BestellungSettings;
    // Nothing is stored yet, so each option must come back with its default.
    QCOMPARE(Value(kEditMenge).toBool(), false);
    QCOMPARE(Value(kViewMode).toInt(), 0);
    QCOMPARE(Value(kShowInfoPnl).toBool(), false);
    QCOMPARE(Value(kUseBVBR).toBool(), false);
    // Setting one option has to write a complete row, with the defaults for the others: 1, 0, 0,
    // 0.
    QVERIFY(SetValue(kEditMenge, true));
    TSettingsDM db;
    QSqlQuery q(db.Connection());
    QVERIFY(q.exec(QStringLiteral("select user, editmenge, viewmode, showinfopnl, usebvbr "
                                  "from bestellungsettings")));
    QVERIFY(q.next());
    // The row's key is "zoq" although anna is logged in, so it does not depend on the login.
    // toInt() makes bit and boolean columns comparable as 0 and 1.
    QCOMPARE((QVariantList{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                           q.value(3).toInt(), q.value(4).toInt()}),
             (QVariantList{QStringLiteral("zoq"), 1, 0, 0, 0}));
    QVERIFY(!q.next());
}

void tst_Inventur::olderSettingsTableGainsTheNewColumn()
{
    {
        // Builds a table without the usebvbr column and fills one row. The block closes the query
        // and the connection object before the settings are read.
        TSettingsDM db;
        QSqlQuery q(db.Connection());
        QVERIFY(q.exec(QStringLiteral(
                "create table bestellungsettings (user string, editmenge bit, viewmode integer, "
                "showinfopnl boolean, primary key (user));")));
        QVERIFY(q.exec(QStringLiteral("insert into bestellungsettings values ('zoq', 1, 2, 1);")));
    }
    using namespace BestellungSettings;
    // Reading the new option must work on the old table and give its default, and the values
    // already there, 1 and 2, must survive.
    QCOMPARE(Value(kUseBVBR).toBool(), false);
    QCOMPARE(Value(kEditMenge).toBool(), true);
    QCOMPARE(Value(kViewMode).toInt(), 2);
    QVERIFY(SetValue(kUseBVBR, true));
    QCOMPARE(Value(kUseBVBR).toBool(), true);
    // Still the 1 inserted at the start: writing usebvbr must not reset the other columns of the
    // row.
    QCOMPARE(Value(kShowInfoPnl).toBool(), true);
}

void tst_Inventur::stockTakingOptionIsWhatPurchasingReadsNext()
{
    TInventurFr *s = OpenInventur();
    QVERIFY(s);
    // Starting from off, this one call must switch on both the global property and the stored
    // setting.
    s->MengeRequired();
    QCOMPARE(TServicesFr::Host()
                     .GetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired))
                     .toBool(),
             true);
    QCOMPARE(BestellungSettings::Value(BestellungSettings::kEditMenge).toBool(), true);
    // The global value is set anew from the store by the next screen that reads it.
    SetMengeRequired(false);
    // The property was just set to false while the store still says true. Opening purchasing must
    // bring the stored value back, as the checkmark and the property show.
    auto *b = fworld->Open<TBestellungFr>(kBestellungScreen.ClassName(),
                                          [](TBestellungFr &f) { f.InitArtikel({}); });
    QVERIFY(b);
    fworld->Idle();
    QCOMPARE(b->flbiMengeRequired->data(TMainOptionsFr::kItemAccessoryRole).toInt(),
             int(TListBoxItemAccessory::Checkmark));
    QCOMPARE(TServicesFr::Host()
                     .GetGlobalProperty(QLatin1String(GlobalProperty::kMengeRequired))
                     .toBool(),
             true);
}

// --- Shelves and counts --------------------------------------------------------------------

void tst_Inventur::shelfNumberMustBeWhole_data()
{
    // Each text fails for its own reason: a trailing letter, a fraction with a decimal comma, and
    // nothing typed at all.
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "12a";
    QTest::newRow("decimal part") << "1,5";
    QTest::newRow("empty") << "";
}

void tst_Inventur::shelfNumberMustBeWhole()
{
    QFETCH(QString, text);
    TInventurFr *s = OpenInventur();
    Shelf(s, text);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Ungültiger Wert!"));
    QCOMPARE(s->ERegal->text(), QString());
    QCOMPARE(s->Tab(), TInventurFr::tiScanRegal);
    // The text is refused on the screen itself: not even a failed request for the shelf may be in
    // the log.
    QVERIFY(fserver->LogOf(QStringLiteral("ScanlisteBy")).isEmpty());
}

void tst_Inventur::countChoice_data()
{
    QTest::addColumn<QString>("regal");
    QTest::addColumn<int>("zaehlung");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("opened"); // the scan list opened, 0 for none
    // A count of 0 stands for no choice: this shelf is already refused when its number is entered,
    // before the counts are shown.
    QTest::newRow("unknown shelf") << "999" << 0 << "Regal-Nr. 999 ist unbekannt." << 0;
    QTest::newRow("second not required")
            << "101" << 2 << "Für dieses Regal ist keine Zweitzählung erforderlich." << 0;
    QTest::newRow("first not required")
            << "103" << 1 << "Für dieses Regal ist keine Erstzählungz erforderlich." << 0;
    QTest::newRow("closed") << "102" << 3 << "Scanliste ist schon geschlossen." << 0;
    // The only row with both a message and a list: the message is a question, and saying yes opens
    // list 1.
    QTest::newRow("running asks") << "101" << 1
                                  << "Lagerplatz wurde bereits gezählt! Erfassung fortsetzen?" << 1;
    // An empty message means that list 2 opens without any dialog.
    QTest::newRow("open and untouched") << "102" << 1 << "" << 2;
}

void tst_Inventur::countChoice()
{
    QFETCH(QString, regal);
    QFETCH(int, zaehlung);
    QFETCH(QString, message);
    QFETCH(int, opened);
    TInventurFr *s = OpenInventur();
    Shelf(s, regal);
    // An unknown shelf never reaches the count list, so the test ends here.
    if (zaehlung == 0) {
        QCOMPARE(fworld->DialogText(), message);
        QCOMPARE(s->Tab(), TInventurFr::tiScanRegal);
        return;
    }
    QCOMPARE(s->Tab(), TInventurFr::tiErsteZweite);
    s->lbscanlisteclick(zaehlung);
    fworld->Idle();
    QCOMPARE(fworld->DialogText(), message);
    // A message with a list behind it is a question and gets a yes; a message without one is only
    // acknowledged.
    if (!message.isEmpty() && opened)
        Answer(true);
    else if (!message.isEmpty())
        fworld->AnswerMessage();
    TInventurDetailFr *d = Detail(s);
    // Having no detail screen counts as list 0, which matches the 0 in the table.
    QCOMPARE(d ? d->ScanlistNr() : 0, opened);
    if (d)
        QCOMPARE(fworld->Current<TInventurDetailFr>(), d);
}

void tst_Inventur::backMarksTheCountRunningAndKeepsTheList()
{
    TInventurFr *s = OpenInventur();
    Shelf(s, QStringLiteral("102"));
    QCOMPARE(s->CountDetail(1), QString());
    QCOMPARE(s->CountDetail(3), QStringLiteral("Zählung abgeschlossen"));
    s->lbscanlisteclick(1);
    fworld->Idle();
    // The screen is freed when it goes back, so a QPointer is used: it turns null by itself where
    // a plain pointer would dangle.
    QPointer<TInventurDetailFr> d = Detail(s);
    QVERIFY(d);
    // Both flags start with the opposite of what is expected, so the test passes only if the call
    // sets them both.
    bool handled = false;
    bool closeMe = true;
    d->BackButtonClicked(handled, closeMe);
    QVERIFY(handled && !closeMe);
    QVERIFY(fworld->Freed(QPointer<QObject>(d.data())));
    QCOMPARE(fworld->Current<TInventurFr>(), s);
    QCOMPARE(s->CountDetail(1), QStringLiteral("Zählung aktuell am Laufen"));
    // Going back is not closing: the list stays open on the server, and only its state on the
    // screen changes.
    QVERIFY(fserver->LogOf(QStringLiteral("closescanliste")).isEmpty());
    // Chosen again, the count asks before it goes on.
    s->lbscanlisteclick(1);
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Lagerplatz wurde bereits gezählt! Erfassung fortsetzen?"));
}

void tst_Inventur::nextShelfGoesStraightIntoTheSameCount()
{
    TInventurFr *s = OpenInventur();
    Shelf(s, QStringLiteral("102"));
    s->lbscanlisteclick(2);
    fworld->Idle();
    QPointer<TInventurDetailFr> d = Detail(s);
    QVERIFY(d);
    QCOMPARE(d->ScanlistNr(), 12);
    // A double tap closes the list once.
    d->RCloseAndRegal->click();
    d->RCloseAndRegal->click();
    fworld->Idle();
    QVERIFY(fworld->Freed(QPointer<QObject>(d.data())));
    // Two clicks were made before Idle, yet list 12 was closed exactly once.
    QCOMPARE(Calls(QStringLiteral("closescanliste")), QList<QVariantList>{{12}});
    QCOMPARE(s->Tab(), TInventurFr::tiScanRegal);
    // The count stays remembered after closing, and this is what lets the next shelf skip the
    // choice.
    QCOMPARE(s->Zaehlung().toInt(), 2);

    // The screen is already on the shelf tab, so Shelf only types the number. Count 2 still holds
    // and opens list 14 directly, without showing tiErsteZweite.
    Shelf(s, QStringLiteral("103"));
    QCOMPARE(s->Tab(), TInventurFr::tiScanRegal);
    d = Detail(s);
    QVERIFY(d);
    QCOMPARE(d->ScanlistNr(), 14);
    // "Fertig" forgets the count: the next shelf shows the count list.
    d->RCloseAndScanlist->click();
    fworld->Idle();
    QVERIFY(fworld->Freed(QPointer<QObject>(d.data())));
    QVERIFY(s->Zaehlung().isNull());
    Shelf(s, QStringLiteral("101"));
    QCOMPARE(s->Tab(), TInventurFr::tiErsteZweite);
}

void tst_Inventur::listOpenedScanListReturnsToTheGroups()
{
    TInventurFr *s = OpenInventur();
    // The sample has six open lists. Row 1 is the second one, as rows count from 0, and it shows
    // list 2.
    QCOMPARE(s->LBScans->count(), 6);
    QCOMPARE(RowText(s->LBScans, 1, "text"), QStringLiteral("Inventur 2025 Regal A2"));
    QCOMPARE(RowText(s->LBScans, 1, "detail"), QStringLiteral("Scan. Nr. 2"));
    QCOMPARE(RowText(s->LBScans, 1, "detail2"), QStringLiteral("30.12.2025 08:30"));
    s->LBScansItemClick(1);
    fworld->Idle();
    QPointer<TInventurDetailFr> d = Detail(s);
    QVERIFY(d);
    QCOMPARE(d->ScanlistNr(), 2);
    d->RCloseAndRegal->click();
    fworld->Idle();
    QVERIFY(fworld->Freed(QPointer<QObject>(d.data())));
    // This list was opened from the overview and not by a shelf, so the same button that otherwise
    // leads to the next shelf ends at the groups.
    QCOMPARE(s->Tab(), TInventurFr::tiGruppen);
    QVERIFY(s->lbGroups->count() > 0);
}

void tst_Inventur::openListsCloseOnceAfterAsking()
{
    TInventurFr *s = OpenInventur();
    auto *close = s->LBScans->itemWidget(s->LBScans->item(0))->findChild<QPushButton *>();
    QVERIFY(close);
    close->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Scanliste schließen?"));
    Answer(false);
    QVERIFY(fserver->LogOf(QStringLiteral("closescanliste")).isEmpty());
    // Two taps on "Schliessen" while the first close runs close the list once.
    fworld->tickWhileIdle = false;
    close->click();
    fworld->form->GetDialog()->btnConfirm->click();
    close->click();
    fworld->form->GetDialog()->btnConfirm->click();
    fworld->tickWhileIdle = true;
    fworld->Idle();
    QCOMPARE(Calls(QStringLiteral("closescanliste")), QList<QVariantList>{{1}});
    // Six lists were shown before; the closed one has left the list.
    QCOMPARE(s->LBScans->count(), 5);
}

void tst_Inventur::newListStartsCountingOnce()
{
    TInventurFr *s = OpenInventur();
    s->PlusClicked();
    TNewScanlistFr *n = s->NewScanlistScreen();
    QVERIFY(n);
    // Without a name the screen only shows a message and stays open, so the name can be typed
    // afterwards.
    n->btnNewScan->click();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Keine Bezeichnung eingegeben!"));
    fworld->AnswerMessage();
    n->Edit1->setText(QStringLiteral("Lager Nachzählung"));
    // Three clicks on two buttons before any answer arrives: together they may create only one
    // list.
    n->btnNewScan->click();
    n->btnNewScan->click();
    n->btnNew->click();
    fworld->Idle();
    QCOMPARE(Calls(QStringLiteral("createscanliste")),
             QList<QVariantList>{{QStringLiteral("Lager Nachzählung")}});
    TInventurDetailFr *d = Detail(s);
    QVERIFY(d);
    QCOMPARE(fworld->Current<TInventurDetailFr>(), d);
    // The new list is also added to the overview behind the scan list: 6 + 1 = 7.
    QCOMPARE(s->LBScans->count(), 7);
}

void tst_Inventur::scanListNeedsItsClassRight()
{
    // Jürgen may open the stock-taking but not a scan list, neither from the list nor by shelf.
    TInventurFr *s = OpenInventur();
    QVERIFY(s);
    s->LBScansItemClick(1);
    fworld->Idle();
    QVERIFY(!s->DetailScreen());
    // The refusal shows a message, which has to be acknowledged before the test can go on to the
    // shelf.
    fworld->AnswerMessage();
    Shelf(s, QStringLiteral("102"));
    s->lbscanlisteclick(1);
    fworld->Idle();
    QVERIFY(!s->DetailScreen());
    QCOMPARE(fworld->Current<TInventurFr>(), s);
}

// --- The scan list -------------------------------------------------------------------------

void tst_Inventur::unknownCodeOpensTheSearchWithIt()
{
    TInventurDetailFr *d = OpenDetail(2);
    QVERIFY(fworld->Enter(d->Edit1, QStringLiteral("ZZ-UNBEKANNT")));
    auto *search = fworld->Current<TPickerStandIn>();
    QVERIFY(search);
    QCOMPARE(search->LastInput(), QStringLiteral("ZZ-UNBEKANNT"));
    // The search is also told to treat its input as a scanned code, and until an article is picked
    // no line is booked.
    QVERIFY(search->DoEANTransformations());
    QVERIFY(Calls(QStringLiteral("Addscanlistedetail")).isEmpty());
}

void tst_Inventur::knownSerialAddsItsLineWithoutQuantity()
{
    // Quantity entry is switched on here on purpose: a serial number stands for one piece, so even
    // then no popup may ask for a quantity.
    SetMengeRequired(true);
    TInventurDetailFr *d = OpenDetail(2);
    QCOMPARE(d->listInventur->ItemCount(), 1);
    QVERIFY(fworld->Enter(d->Edit1, QStringLiteral("SN100010-2")));
    // The serial alone is enough to find the article: the request carries list 2, article 100010,
    // its ean and the serial.
    QCOMPARE(Calls(QStringLiteral("Addscanlistedetail")),
             (QList<QVariantList>{{2, 100010, Ean(100010), QStringLiteral("SN100010-2")}}));
    QCOMPARE(d->listInventur->ItemCount(), 2);
    QCOMPARE(d->LineData(0, TInventurDetailFr::ARTNR).toInt(), 100010);
    QCOMPARE(d->LineData(0, TInventurDetailFr::MENGE).toString(), QStringLiteral("1"));
    QCOMPARE(PopupName(), QString());
}

void tst_Inventur::serialDutyAsksForTheSerialAndKeepsTheQuantity()
{
    TInventurDetailFr *d = OpenDetail(2);
    // This time the article's ean is scanned and not a serial, so the screen cannot know which
    // piece it is and has to ask before it books.
    QVERIFY(fworld->Enter(d->Edit1, Ean(100010)));
    QCOMPARE(PopupName(), QStringLiteral("SerNrPopup"));
    QCOMPARE(TPopupEditF::Current()->lblTitle->text(), QStringLiteral("Seriennummer"));
    ApplyPopup(QStringLiteral("SN-NEU-1"));
    QCOMPARE(Calls(QStringLiteral("Addscanlistedetail")),
             (QList<QVariantList>{{2, 100010, Ean(100010), QStringLiteral("SN-NEU-1")}}));
    QCOMPARE(d->LineData(0, TInventurDetailFr::SERNR).toInt(), 2);
    // The quantity of a line with a serial stays as it is: the change is answered with a message
    // and no change request goes through.
    d->MengeChanged(QStringLiteral("3"));
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Seriennummer ist benötigt, Menge kann nicht geändert werden."));
    QVERIFY(Calls(QStringLiteral("ChangeScanListeDetailMenge")).isEmpty());
}

void tst_Inventur::quantityAskedOnlyForASingleScan()
{
    SetMengeRequired(true);
    TInventurDetailFr *d = OpenDetail(2);
    // One scanned article: its line is added first, and the quantity typed into the popup follows
    // as a separate change request.
    QVERIFY(fworld->Enter(d->Edit1, QStringLiteral("4000000115838")));
    QCOMPARE(PopupName(), QStringLiteral("MengePopup"));
    QCOMPARE(TPopupEditF::Current()->lblTitle->text(), QStringLiteral("Bitte Menge eingeben."));
    ApplyPopup(QStringLiteral("4"));
    QCOMPARE(Calls(QStringLiteral("ChangeScanListeDetailMenge")).size(), 1);
    QCOMPARE(d->LineData(0, TInventurDetailFr::MENGE).toString(), QStringLiteral("4"));

    QVERIFY(fworld->Enter(d->Edit1, QStringLiteral("ZZ-UNBEKANNT")));
    auto *search = fworld->Current<TPickerStandIn>();
    QVERIFY(search);
    // Two articles at once: both are added without asking, although quantity entry is still on.
    search->PickSeveral({200002, 200003});
    fworld->Idle();
    // One scan and two picks make 3 requests. With the line already on the list there are now 1 +
    // 1 + 2 = 4 lines.
    QCOMPARE(Calls(QStringLiteral("Addscanlistedetail")).size(), 3);
    QCOMPARE(d->listInventur->ItemCount(), 4);
    QCOMPARE(PopupName(), QString());
    QCOMPARE(fworld->Current<TInventurDetailFr>(), d);
}

void tst_Inventur::typedNumberChangesTheSelectedLine()
{
    TInventurDetailFr *d = OpenDetail(1);
    QCOMPARE(d->listInventur->ItemCount(), 6);
    d->listInventur->setCurrentIndex(d->listInventur->model()->index(2, 0));
    // The server knows a line by its scan number and not by its row, so the number is read for the
    // later comparison.
    const int scannr = d->LineData(2, TInventurDetailFr::SCANNR).toInt();
    // The number is already in the input field, so btnMenge uses it directly without opening a
    // popup, and the field is empty afterwards.
    d->Edit1->setText(QStringLiteral("5"));
    d->btnMenge->click();
    fworld->Idle();
    QCOMPARE(PopupName(), QString());
    QCOMPARE(Calls(QStringLiteral("ChangeScanListeDetailMenge")),
             (QList<QVariantList>{{1, scannr, 5}}));
    QCOMPARE(d->LineData(2, TInventurDetailFr::MENGE).toString(), QStringLiteral("5"));
    QCOMPARE(d->Edit1->text(), QString());
}

void tst_Inventur::deletedLineGoesOnlyWhenTheServerDeletedIt_data()
{
    QTest::addColumn<bool>("goneOnServer");
    // False is the normal case; true removes the line on the server first, so that the delete
    // request fails.
    QTest::newRow("deleted") << false;
    QTest::newRow("unknown line fails") << true;
}

void tst_Inventur::deletedLineGoesOnlyWhenTheServerDeletedIt()
{
    QFETCH(bool, goneOnServer);
    TInventurDetailFr *d = OpenDetail(1);
    const int scannr = d->LineData(0, TInventurDetailFr::SCANNR).toInt();
    // The line is deleted directly in the server's database, behind the screen's back, while the
    // screen still shows it.
    if (goneOnServer)
        QVERIFY(ChangeFromOutside(fserver->DatabaseFile(),
                                  QStringLiteral("DELETE FROM scanlistedetail WHERE nr = ?"),
                                  {scannr}));
    // Holds back the server's answer so that the moment between request and answer can be checked.
    fworld->tickWhileIdle = false;
    d->listInventurDeletingItem(0);
    // Nothing goes before the answer.
    QCOMPARE(d->IndexOfScanNr(scannr), 0);
    fworld->tickWhileIdle = true;
    fworld->Idle();
    // On success the line is gone, index -1 and 5 lines left. On failure it stays at row 0, all 6
    // lines remain, and the dialog gives the reason.
    QCOMPARE(d->IndexOfScanNr(scannr), goneOnServer ? 0 : -1);
    QCOMPARE(d->listInventur->ItemCount(), goneOnServer ? 6 : 5);
    QCOMPARE(fworld->DialogText().contains(QStringLiteral("existiert nicht")), goneOnServer);
}

void tst_Inventur::pickedSerialArticlesEachGetTheirOwnSerial()
{
    TInventurDetailFr *d = OpenDetail(2);
    QVERIFY(fworld->Enter(d->Edit1, QStringLiteral("ZZ-UNBEKANNT")));
    auto *search = fworld->Current<TPickerStandIn>();
    QVERIFY(search);
    // Both articles need a serial, so the popups must come one after the other, the second only
    // once the first is applied.
    search->PickSeveral({100010, 100020});
    fworld->Idle();
    // Maps article to serial. Which of the two is asked first is left open; it only matters that
    // each gets its own.
    std::map<int, QString> booked;
    for (const char *serial : {"S-ERST", "S-ZWEIT"}) {
        QCOMPARE(PopupName(), QStringLiteral("SerNrPopup"));
        ApplyPopup(QLatin1String(serial));
    }
    for (const QVariantList &call : Calls(QStringLiteral("Addscanlistedetail")))
        booked[call[1].toInt()] = call[3].toString();
    QCOMPARE(booked.size(), size_t(2));
    // Checked before booked[...] is read below, because operator[] would add an empty entry for a
    // missing article.
    QCOMPARE(booked.count(100010) + booked.count(100020), size_t(2));
    QVERIFY(booked[100010] != booked[100020]);
    const auto eans = Calls(QStringLiteral("Addscanlistedetail"));
    // The ean must belong to the article of the same request, so that picking several does not mix
    // them up.
    for (const QVariantList &call : eans)
        QCOMPARE(call[2].toString(), Ean(call[1].toInt()));
}

void tst_Inventur::screenshots()
{
    // Runs only when the variable names a folder; otherwise the test is skipped and writes
    // nothing.
    const QString dir = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("VELKORA_SCREENSHOTS names no folder");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        QCoreApplication::processEvents();
        // Resizes and processes events before each picture, so the layout of a newly opened screen
        // has settled. The width in the name, 400 or 1024, keeps the two sets apart.
        const auto grab = [&](const QString &name) {
            fworld->form->resize(size);
            QCoreApplication::processEvents();
            fworld->form->grab().save(
                    QStringLiteral("%1/inventur-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        TInventurFr *s = OpenInventur();
        grab(QStringLiteral("listen"));
        s->PlusClicked();
        grab(QStringLiteral("neu"));
        // Closes only the screen for a new list; the stock-taking screen below it is still needed
        // for the shelf.
        TServicesFr::Host().CloseFree();
        fworld->Release();
        Shelf(s, QStringLiteral("101"));
        grab(QStringLiteral("zaehlungen"));
        s->lbscanlisteclick(3);
        fworld->Idle();
        grab(QStringLiteral("scanliste"));
        // Two screens are open here, the scan list and the stock-taking under it, so closing is
        // done twice before list 1 is opened alone.
        TServicesFr::Host().CloseFree();
        fworld->Release();
        TServicesFr::Host().CloseFree();
        fworld->Release();
        TInventurDetailFr *d = OpenDetail(1);
        QVERIFY(d);
        grab(QStringLiteral("scanliste-voll"));
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_Inventur)
#include "tst_Inventur.moc"
