// Saving documents in the editor against the reference server: what each way of working sends,
// the serial-number and customer checks before the save, the customer of the document, the
// operations on saved documents (change, copy, cancel, invoice) and the cash lane. The customer
// search and record of the customers area are stand-ins registered under the door's names.

#include "SalesWorld.h"
#include "app/sales/InvoiceDataFr.h"
#include "app/sales/InvoiceOptionLists.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceOptionsDrawer.h"
#include "app/sales/PaymentSelFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/SerialNrFr.h"
#include "gui/components/RichListView.h"
#include "gui/framework/ScreenHost.h"
#include "shared/KundeDSShared.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>

namespace {

// The customer search: remembers that it opened and hands a customer over on request.
class TKundenSucheStandIn : public TVelkoraFr, public IKundenSucheScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Static because the registry builds the screen and a test has no instance to ask. cleanup()
    // sets it back to 0, so a count belongs to one test row.
    static inline int opened = 0;
    static inline TOnSelectedEvent selected;
    // Holds the last value passed to SetReturnNewKundeImmediately and keeps it across tests, since
    // cleanup() does not touch it. customerOnSavedDocument reads it right after opening the
    // search.
    static inline bool newImmediately = false;
    void InitSearch(const QString &, bool) override { ++opened; }
    void SetOnSelectedEvent(TOnSelectedEvent handler) override { selected = std::move(handler); }
    void SetDetailOnSelect(bool) override {}
    void SetReturnNewKundeImmediately(bool value) override { newImmediately = value; }
    int SelectedNr() const override { return 0; }
};

// The customer record: what it was opened with, and its back button.
class TKundenDetailStandIn : public TVelkoraFr, public IKundenDetailScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Calls in the order the editor made them, as short texts such as "Init 20001 9". Comparing
    // the whole list checks the order as well as the arguments, so a changed text format here
    // breaks the expectations in consentAfterTheTotals and dispatchLine.
    static inline QStringList calls;
    // The handler the editor passed in. A test calls it to play the back button; cleanup() empties
    // it, so a test that finds it set knows that its own editor set it.
    static inline TOnBack back;
    // The answer of GetRechnungsversand(). It has to be set before the back handler is called, and
    // being static it holds for whichever instance is handed to that handler.
    static inline int versand = 0;
    void Init(int kundnr, int inittab) override
    {
        calls << QStringLiteral("Init %1 %2").arg(kundnr).arg(inittab);
    }
    void Init(const QString &, const QString &, const QString &, const QString &,
              const QString &) override
    {}
    // A bool goes through arg() as a number, so true is logged as "exit 1".
    void SetExitOnBack(bool value) override { calls << QStringLiteral("exit %1").arg(value); }
    bool ExitOnBack() const override { return true; }
    void SetOnBack(TOnBack handler) override { back = std::move(handler); }
    void SetOnKundeCreated(TOnKundeCreated) override {}
    void SetAnsprechNr(int) override {}
    void SetActiveTab(int index) override { calls << QStringLiteral("tab %1").arg(index); }
    void btnEditClick() override { calls << QStringLiteral("edit"); }
    int GetRechnungsversand() const override { return versand; }
};

// The service appointment screen: what it was opened with, and its two answers.
class TServiceTerminStandIn : public TVelkoraFr, public IServiceTerminScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // One entry per opening, so the length of the list also shows whether a double tap opened the
    // screen twice.
    static inline QStringList inits;
    // The two ways the screen can answer. The editor fills them when it opens the screen, a test
    // calls one of them with an appointment number and a document number, and cleanup() empties
    // both.
    static inline TTerminEvent created, used;
    void Init(const TNullableInteger &kundnr, double zeitBedarf) override
    {
        // A null customer is logged as -1. The double is written without trailing zeros: customer
        // 20002 with 90.0 minutes gives "20002 90".
        inits << QStringLiteral("%1 %2").arg(kundnr.fisnull ? -1 : kundnr.fvalue).arg(zeitBedarf);
    }
    void SetOnTerminCreated(TTerminEvent handler) override { created = std::move(handler); }
    void SetOnTerminUsed(TTerminEvent handler) override { used = std::move(handler); }
};

// Builds a position with a price unit of 1 and the given delivery kind, taken along unless the
// test says otherwise. The caller owns it and moves it on into a list.
std::unique_ptr<TArtikelItem> SavedItem(int artnr, double menge,
                                        TVerkaufLieferArt art = TVerkaufLieferArt::vlaMitnahme)
{
    auto item = std::make_unique<TArtikelItem>(artnr, menge);
    item->preiseinheit = 1;
    item->SetLieferArtTyp(art);
    return item;
}

// A nullable integer as sent (the log keeps objects as their JSON text): its value, or -1 for
// null.
int NullableValue(const QJsonValue &v)
{
    // Accepts both forms, the JSON text and a real object, so callers can pass a logged parameter
    // as it is.
    const QJsonObject o
            = v.isString() ? QJsonDocument::fromJson(v.toString().toUtf8()).object() : v.toObject();
    const QJsonObject f = o.value(QStringLiteral("fields")).toObject();
    // A parameter sent as a plain null, or one without a "fields" object, ends up with an empty
    // object here and also counts as -1. A sent value of -1 could not be told apart from null,
    // which does no harm as the tests expect positive numbers.
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return -1;
    return f.value(QStringLiteral("fvalue")).toInt();
}

// One value of a saved document's header, read from the server's file.
QVariant Stored(const QString &file, const QString &column, int rechnr)
{
    // A connection name of its own keeps this apart from the default connection and from the one
    // in StoredArticles.
    const QString name = QStringLiteral("read");
    QVariant value;
    {
        // The inner block matters: the connection and the query must both be gone before
        // removeDatabase(), otherwise Qt warns that the connection is still in use and the query
        // stops working.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Read-only, so that looking at the file cannot change it while the server has it open.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        // The column is put into the text because SQL cannot bind a column name; it comes from
        // literals in the tests.
        if (db.open()
            && q.exec(QStringLiteral("SELECT %1 FROM belege WHERE rechnr = %2")
                              .arg(column)
                              .arg(rechnr))
            && q.next())
            value = q.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The article numbers of a saved document's positions, in position order, read from the
// server's file.
QList<int> StoredArticles(const QString &file, int rechnr)
{
    // Same pattern as in Stored: own connection name, and a block that destroys the handles before
    // the connection is removed.
    const QString name = QStringLiteral("articles");
    QList<int> articles;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        // A failed open or query leaves the list empty, so a comparison with the expected articles
        // fails instead of passing unnoticed.
        if (db.open()
            && q.exec(QStringLiteral("SELECT artnr FROM belegpositionen WHERE rechnr = %1 "
                                     "ORDER BY posnr")
                              .arg(rechnr)))
            while (q.next())
                articles << q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return articles;
}

} // namespace

// One reference server serves the whole run, and Qt Test calls cleanup() after every data row.
// Documents saved by earlier rows therefore stay in the server's file, which is why the tests
// compare numbers with each other instead of expecting fixed ones. Server settings a test changes
// outlive it too and have to be set back.
class tst_InvoiceSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void saveTable_data();
    void saveTable();
    void newSaveSendsTheWholeDocument();
    void noCustomerSendsNothing();
    void newDocumentAfterAnotherStartsEmpty();
    void serials_data();
    void serials();
    void serialScreenSetsTheQuantity();
    void externalNumber_data();
    void externalNumber();
    void externalNumberOfASavedDocument_data();
    void externalNumberOfASavedDocument();
    void doubleTapsSubmitOnce_data();
    void doubleTapsSubmitOnce();
    void saveWaitsForTheRecalculation_data();
    void saveWaitsForTheRecalculation();
    void lateCustomerAnswerIsDropped();
    void nonHubChangeKeepsTheTerms();
    void customerOnSavedDocument();
    void blockedCustomer();
    void consentAfterTheTotals();
    void dispatchLine_data();
    void dispatchLine();
    void customerDataCheck_data();
    void customerDataCheck();
    void savedDocuments_data();
    void savedDocuments();
    void changeModeShowsThePageButtons_data();
    void changeModeShowsThePageButtons();
    void invoicing_data();
    void invoicing();
    void onFakturierenIsHandedOver();
    void orderInvoicedInTwoSteps();
    void cashLane_data();
    void cashLane();
    void dateNeedsTheOption_data();
    void dateNeedsTheOption();
    void kundeUebernehmen_data();
    void kundeUebernehmen();
    void serviceTermin_data();
    void serviceTermin();
    void looks();

private:
    // Stores a document directly through the client, without an editor, and returns its number.
    // Tests use it to get a saved document to start from.
    int Save(int belegart, std::vector<std::unique_ptr<TArtikelItem>> items, int kundnr = 20002,
             std::optional<int> zbnr = std::nullopt);
    // Gives an editor with an unsaved document. Passing std::nullopt as the customer leaves the
    // document without one, which the customer check, the cash lane and the search tests need.
    TInvoiceDetailFr *NewDocument(TVerkaufTyp typ, std::vector<std::unique_ptr<TArtikelItem>> items,
                                  std::optional<int> kundnr = 20002);
    TInvoiceDetailFr *Open(int nr);
    void Choose(TInvoiceDetailFr *editor, int kundnr);
    void Settle();
    void Login(const QString &user, const QString &password);
    // Closes what the tests opened over the editor (record, search, serial numbers).
    static void CloseOpened();

    // Declared before fworld, which is built on it: members are destroyed in reverse order, so the
    // world goes first while the server still exists.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    // What the editor reported through its handlers, in order: "created <nr>", "finished" and
    // "begun". Tests clear it just before the action they examine.
    QStringList fevents;
};

// The arguments are positional, and tests that read the log use the same positions from 0: 0 kind,
// 2 customer, 5 comment, 6 terms, 7 discount, 9 number of the document being changed, 12 subject,
// 15 external number, 21 source document. Inserting a parameter on the server shifts these indexes
// throughout the tests.
int tst_InvoiceSave::Save(int belegart, std::vector<std::unique_ptr<TArtikelItem>> items,
                          int kundnr, std::optional<int> zbnr)
{
    TArtikelList list;
    for (auto &item : items)
        list.Add(std::move(item));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(kundnr);
    // Without terms an empty QVariant is passed instead of a number, so that 0 is not sent as if
    // it were a real choice.
    const TNullableInteger terms(zbnr ? QVariant(*zbnr) : QVariant());
    // Number 9 is null, so this creates a new document instead of changing one, and number 21 is
    // null, so it books against no source. The external number stays empty, which
    // externalNumberOfASavedDocument relies on.
    return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            belegart, &list, &kunde, DayNumber::Now(), 0, QStringLiteral("Kommentar"), &terms,
            nullptr, 0, nullptr, QString(), nullptr, QStringLiteral("Betreff"), &payments, false,
            QString(), &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
            &vouchers, &coupons, &down, &TNullableInteger::NullNullableInt());
}

// Alternates waiting and ticking, because the answer to one call can start a timer or a further
// call: choosing a customer, for example, leads on to new prices and then to the consent question.
// One wait would stop in the middle of such a chain.
void tst_InvoiceSave::Settle()
{
    for (int i = 0; i < 4; ++i) {
        // QVERIFY in a helper leaves only the helper. The test is marked as failed, but the
        // calling code goes on to its next line.
        QVERIFY(SalesWorld::Idle());
        fworld->Tick();
    }
    QVERIFY(SalesWorld::Idle());
}

// Plays the customer search's answer by calling the editor's handler directly. Only the number is
// filled in; blockedCustomer builds its own data because it also needs the block flag.
void tst_InvoiceSave::Choose(TInvoiceDetailFr *editor, int kundnr)
{
    TKundeData kunde;
    kunde.nr = kundnr;
    editor->KundeSelected(kunde);
    Settle();
}

TInvoiceDetailFr *tst_InvoiceSave::NewDocument(TVerkaufTyp typ,
                                               std::vector<std::unique_ptr<TArtikelItem>> items,
                                               std::optional<int> kundnr)
{
    // The order mirrors working by hand: kind first, then customer, then articles, so that the
    // positions are priced with the customer already known. The handlers are connected after Init,
    // so anything reported during Init is not logged.
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(typ, QStringLiteral("Beleg"), TInitFromTyp::iftInvoice);
    editor->SetOnInvoiceCreated(
            [this](int nr) { fevents << QStringLiteral("created %1").arg(nr); });
    editor->SetOnEditingFinished([this] { fevents << QStringLiteral("finished"); });
    editor->SetOnEditingBegun([this] { fevents << QStringLiteral("begun"); });
    if (kundnr)
        Choose(editor, *kundnr);
    auto list = std::make_unique<TArtObjListWrapper>();
    for (auto &item : items)
        list->Append(std::move(item));
    // Called even when there are no items; the editor then gets an empty list and ownership of it.
    editor->UpdatePricesAndSums(std::move(list));
    Settle();
    return editor;
}

// Unlike NewDocument, this connects the handlers before Init, so events raised while the document
// loads are in fevents. Tests that expect an exact list clear it before their action.
TInvoiceDetailFr *tst_InvoiceSave::Open(int nr)
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->SetOnInvoiceCreated([this](int n) { fevents << QStringLiteral("created %1").arg(n); });
    editor->SetOnEditingFinished([this] { fevents << QStringLiteral("finished"); });
    editor->SetOnEditingBegun([this] { fevents << QStringLiteral("begun"); });
    editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    Settle();
    return editor;
}

void tst_InvoiceSave::CloseOpened()
{
    // Takes frames off the top until one turns up that is not on the list, so an editor or start
    // screen underneath stays. With no frame at all the casts give null and it returns. The limit
    // of five keeps a frame that refuses to close from looping forever.
    for (int i = 0; i < 5; ++i) {
        TServicesFr *top = TServicesFr::Host().CurrentFrame();
        if (!(qobject_cast<TSerialNrFr *>(top) || dynamic_cast<TKundenDetailStandIn *>(top)
              || dynamic_cast<TKundenSucheStandIn *>(top)
              || dynamic_cast<TServiceTerminStandIn *>(top)))
            return;
        TServicesFr::Host().CloseFree();
    }
}

// Replaces the whole client side while the server and its documents stay. Editors live in the old
// world's form, so pointers to them are invalid afterwards; tests that switch users in the middle
// call cleanup() first.
void tst_InvoiceSave::Login(const QString &user, const QString &password)
{
    // Destroyed before the new one is made. Assigning make_unique straight away would build the
    // second world while the first still exists.
    fworld.reset();
    fworld = std::make_unique<SalesWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);
    // The user may open the customer search and record and the serial numbers.
    fworld->rights.LoadAccessRights(
            {QStringLiteral("TKundenSucheFr"), QStringLiteral("TKundenDetailFr"),
             QStringLiteral("TSerialNrFr"), QStringLiteral("TServiceTerminFr")});
}

void tst_InvoiceSave::initTestCase()
{
    // The server has to exist before Login, which builds the world on it.
    fserver = std::make_unique<TRefServer>();
    Login(QStringLiteral("anna"), QStringLiteral("anna123"));
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.RegisterStandIn<TKundenSucheStandIn>(kKundenSucheScreen);
    registry.RegisterStandIn<TKundenDetailStandIn>(kKundenDetailScreen);
    registry.RegisterStandIn<TServiceTerminStandIn>(kServiceTerminScreen);
    // The serial-number screen is the real one, as serialScreenSetsTheQuantity works with its
    // logic. It is registered only if nobody has done so yet.
    if (!registry.IsRegistered(kSerialNrScreen.ClassName()))
        registry.Register<TSerialNrFr>(kSerialNrScreen);
}

// Runs after each row and is also called directly before a change of user. It works from the
// outside in: faults first so that closing meets a normal server, then popup, dialogs and opened
// screens, then the editors, and last the recorded state.
void tst_InvoiceSave::cleanup()
{
    fserver->ClearFaults();
    if (TPopupEditF *popup = TPopupEditF::Current())
        popup->Close();
    // A loop, because declining one dialog may bring up the next. Answering no keeps the clean-up
    // from starting further saves or changes.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    CloseOpened();
    // findChildren returns a list of its own, so deleting the editors while walking through it
    // does not disturb the loop.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
    fevents.clear();
    TKundenSucheStandIn::opened = 0;
    TKundenDetailStandIn::calls.clear();
    // The stored handlers were set by editors that have just been deleted, so they must not be
    // called any more.
    TKundenDetailStandIn::back = nullptr;
    TServiceTerminStandIn::inits.clear();
    TServiceTerminStandIn::created = nullptr;
    TServiceTerminStandIn::used = nullptr;
}

void tst_InvoiceSave::saveTable_data()
{
    QTest::addColumn<QString>("mode");
    // The columns state what must be in the sent call and how the editor looks afterwards;
    // saveTable turns the two number flags into the actual numbers of that run.
    QTest::addColumn<bool>("ownNumber");  // editrechnr is the document's own number
    QTest::addColumn<bool>("withSource"); // faktrechnr is the source document
    QTest::addColumn<bool>("picker");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("reopened"); // read-only again with the saved number
    QTest::newRow("new") << "new" << false << false << true << "created" << false;
    QTest::newRow("change") << "change" << true << false << false << "finished" << true;
    QTest::newRow("copy") << "copy" << false << false << false << "finished" << true;
    // Invoicing creates a new document that names its source, so only faktrechnr is set. Changing
    // names the document itself, so only editrechnr is set.
    QTest::newRow("invoicing") << "invoicing" << false << true << true << "created" << false;
    // After a first save, a new document stays open for editing with its number. Saving again must
    // therefore change that same document instead of creating a twin, though it still asks for the
    // terms and reports "created".
    QTest::newRow("second save") << "second" << true << false << true << "created" << false;
}

// Brings the editor into one of five starting states, then runs the same save for all of them and
// compares what was sent, what was reported and how the editor ends up.
void tst_InvoiceSave::saveTable()
{
    QFETCH(QString, mode);
    QFETCH(bool, ownNumber);
    QFETCH(bool, withSource);
    QFETCH(bool, picker);
    QFETCH(QString, event);
    QFETCH(bool, reopened);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 2));
    // Saved in every mode, even where the editor does not open it: the check at the end that a new
    // number differs from this one needs it.
    const int order = Save(2, std::move(items));
    TInvoiceDetailFr *editor = nullptr;
    std::optional<int> own;
    if (mode == QLatin1String("new") || mode == QLatin1String("second")) {
        std::vector<std::unique_ptr<TArtikelItem>> positions;
        positions.push_back(SavedItem(4, 1));
        editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(positions));
        if (mode == QLatin1String("second")) {
            editor->BSpeichern->click();
            editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
            Settle();
            // The number given by the first save, which the second save has to send as editrechnr
            // and keep.
            own = editor->BelegNR();
            QVERIFY(own);
            fevents.clear();
        }
    } else if (mode == QLatin1String("change")) {
        editor = Open(order);
        own = order;
        editor->EnableEditMode();
        QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie diesen Beleg ändern?"));
        fworld->Answer(true);
        Settle();
        QVERIFY(editor->IsCreatingOrEditing());
    } else if (mode == QLatin1String("copy")) {
        editor = Open(order);
        // Calls the handler of the copy question with yes, so no dialog has to be answered here.
        // The dialog route is covered in savedDocuments.
        editor->BelegCopyCallback(true);
    } else {
        editor = fworld->NewEditor();
        editor->SetOnInvoiceCreated(
                [this](int nr) { fevents << QStringLiteral("created %1").arg(nr); });
        editor->SetOnEditingFinished([this] { fevents << QStringLiteral("finished"); });
        editor->Init(order, TInitMode::imFakturierung, TVerkaufTyp::vtRechnung,
                     TInitFromTyp::iftInvoice);
        Settle();
    }
    // Opening, changing and copying have already left events and calls; only those of the save
    // below should count.
    fevents.clear();
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    // Change and copy save without asking for terms, so the picker must stay closed. Calling
    // PaymentSelected in those rows would be an answer to a question nobody asked.
    QCOMPARE(editor->PaymentPopover()->isVisible(), picker);
    if (picker)
        editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    const QJsonArray p = TRefServer::Params(saves[0]);
    // own is read only when ownNumber is true, which holds for the change and second-save rows,
    // and both of these have set it. Otherwise -1 stands for null.
    QCOMPARE(NullableValue(p[9]), ownNumber ? *own : -1);
    QCOMPARE(NullableValue(p[21]), withSource ? order : -1);
    QVERIFY(editor->BelegNR());
    const int saved = *editor->BelegNR();
    if (ownNumber)
        QCOMPARE(saved, *own);
    else
        QVERIFY(saved != order);
    // The whole list is compared, so a save that reported both "created" and "finished", or one of
    // them twice, fails.
    QCOMPARE(fevents,
             QStringList{event == QLatin1String("created") ? QStringLiteral("created %1").arg(saved)
                                                           : event});
    QCOMPARE(!editor->IsCreatingOrEditing(), reopened);
    QCOMPARE(editor->lblInvoiceNr->text(), QStringLiteral("Nr. %1").arg(saved));
    QVERIFY(editor->btnPrint->isVisibleTo(editor) || reopened);
}

void tst_InvoiceSave::newSaveSendsTheWholeDocument()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 2));
    items.push_back(SavedItem(11, 1));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAngebot, std::move(items));
    editor->LComment->setText(QStringLiteral("Bitte liefern"));
    editor->cmbBetreffe->setCurrentIndex(1);
    // setCurrentIndex only changes the selection; QComboBox emits activated when a user picks an
    // entry. The signal is sent by hand because the editor copies the text into the subject on a
    // pick.
    Q_EMIT editor->cmbBetreffe->activated(1);
    QCOMPARE(editor->editBetreff->text(), QStringLiteral("Ihre Bestellung"));
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(2), QStringLiteral("14 Tage"));
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    const QJsonArray p = TRefServer::Params(saves[0]);
    // Pins the number of parameters, since every index used in these tests depends on it.
    QCOMPARE(p.size(), 22);
    // The kind is sent as the enum's number: vtAngebot arrives as 3.
    QCOMPARE(p[0].toInt(), 3);
    QCOMPARE(NullableValue(p[2]), 20002);
    QCOMPARE(p[5].toString(), QStringLiteral("Bitte liefern"));
    QCOMPARE(NullableValue(p[6]), 2);
    QCOMPARE(p[12].toString(), QStringLiteral("Ihre Bestellung"));
    QCOMPARE(p[14].toBool(), false);
    QCOMPARE(NullableValue(p[16]), -1);
    QCOMPARE(NullableValue(p[17]), -1);
    const int nr = *editor->BelegNR();
    // The log shows what was sent; these two reads show that the server also stored the subject
    // and the terms.
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("betreff"), nr).toString(),
             QStringLiteral("Ihre Bestellung"));
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("zbnr"), nr).toInt(), 2);
}

// The customer check comes before the terms: the message appears, the picker stays closed and no
// save reaches the server.
void tst_InvoiceSave::noCustomerSendsNothing()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items), std::nullopt);
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte wählen Sie einen Kunden aus."));
    QVERIFY(!editor->PaymentPopover()->isVisible());
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 0);
}

void tst_InvoiceSave::newDocumentAfterAnotherStartsEmpty()
{
    // A document with every header value the editor loads and sends again.
    TArtikelList positions;
    // The values differ from the defaults on purpose (terms 2, discount 5.0, repair number 7,
    // "Treue", "EXT-7"). If the editor kept one of them, the save of the second document would
    // show it.
    positions.Add(SavedItem(4, 1));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20002);
    const TNullableInteger terms(2);
    const TNullableDouble rabatt(5.0);
    const TNullableInteger repnr(7);
    const int previous = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            2, &positions, &kunde, DayNumber::Now(), 2, QStringLiteral("Kommentar"), &terms,
            &rabatt, 0, nullptr, QStringLiteral("Treue"), &repnr, QStringLiteral("Betreff"),
            &payments, false, QStringLiteral("EXT-7"), &TNullableInteger::NullNullableInt(),
            &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &down,
            &TNullableInteger::NullNullableInt());
    TInvoiceDetailFr *editor = Open(previous);
    QCOMPARE(editor->KundeNr(), std::optional<int>(20002));
    QVERIFY(!editor->LCustName->text().isEmpty());
    QCOMPARE(editor->editBetreff->text(), QStringLiteral("Betreff"));

    // The same editor starts a new document, as its embedders do through the door.
    IInvoiceDetail &door = *editor;
    door.Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    Settle();
    QCOMPARE(editor->KundeNr(), std::nullopt);
    QVERIFY(editor->RCustContainer->isVisibleTo(editor));
    QVERIFY(!editor->Rectangle1->isVisibleTo(editor));
    QCOMPARE(editor->LCustName->text(), QString());
    QCOMPARE(editor->editBetreff->text(), QString());
    QCOMPARE(editor->LComment->text(), QString());
    QVERIFY(editor->LFArt->text().endsWith(QStringLiteral("brutto")));
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    // Getting this message proves that the old customer is really gone from the document and not
    // merely from the labels.
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte wählen Sie einen Kunden aus."));
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 0);
    // The message has to be closed before the next save; the dialog is shared by the whole form.
    fworld->Answer(true);

    // A different customer from the first document's 20002, so a leftover number would be noticed
    // in the sent call and in the stored row.
    Choose(editor, 20003);
    auto added = std::make_unique<TArtObjListWrapper>();
    added->Append(SavedItem(11, 1));
    editor->UpdatePricesAndSums(std::move(added));
    Settle();
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    const QJsonArray p = TRefServer::Params(saves[0]);
    QCOMPARE(NullableValue(p[2]), 20003);
    QCOMPARE(p[5].toString(), QString());
    // 1 is the choice just made in the picker; a 2 would be the terms of the earlier document.
    QCOMPARE(NullableValue(p[6]), 1);
    QCOMPARE(NullableValue(p[7]), -1);
    // The most important of these empty values: with the earlier number here, the save would
    // overwrite that document instead of creating a new one.
    QCOMPARE(NullableValue(p[9]), -1);
    QCOMPARE(p[10].toString(), QString());
    QCOMPARE(NullableValue(p[11]), -1);
    QCOMPARE(p[12].toString(), QString());
    QCOMPARE(p[15].toString(), QString());
    QCOMPARE(NullableValue(p[21]), -1);
    const int nr = *editor->BelegNR();
    QVERIFY(nr != previous);
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("kundnr"), nr).toInt(), 20003);
}

void tst_InvoiceSave::serials_data()
{
    // Each row sells 2 pieces with some serial numbers ticked. Too few stop the save only where
    // the goods leave at once: a delivery note (4), or an invoice (1) whose position is taken
    // along (0). Quotes, orders and invoices with pick-up or delivery are saved with numbers still
    // open.
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("art"); // TVerkaufLieferArt
    QTest::addColumn<int>("menge");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("saved");
    QTest::newRow("quote short") << 3 << 0 << 2 << 1 << true;
    QTest::newRow("order short") << 2 << 0 << 2 << 0 << true;
    QTest::newRow("invoice pick-up short") << 1 << 1 << 2 << 1 << true;
    QTest::newRow("invoice delivery short") << 1 << 2 << 2 << 1 << true;
    QTest::newRow("invoice taken along short") << 1 << 0 << 2 << 1 << false;
    QTest::newRow("delivery note short") << 4 << 0 << 2 << 1 << false;
    // Too many ticked numbers do not stop the save: 3 for a quantity of 2 goes through, even on an
    // invoice taken along. Only a shortage is held back.
    QTest::newRow("three for two") << 1 << 0 << 2 << 3 << true;
}

void tst_InvoiceSave::serials()
{
    QFETCH(int, typ);
    QFETCH(int, art);
    QFETCH(int, menge);
    QFETCH(int, selected);
    QFETCH(bool, saved);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    auto item = SavedItem(200100, menge, TVerkaufLieferArt(art));
    // Offers SN200100-1 to SN200100-3 and ticks the first ones: with selected = 1 only the first
    // is ticked, with 3 all of them.
    for (int i = 1; i <= 3; ++i)
        item->AddSerItem(QStringLiteral("SN200100-%1").arg(i), i <= selected);
    items.push_back(std::move(item));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp(typ), std::move(items));
    // Switches the question for an external number off, so that the save follows directly on the
    // choice of terms and only the serial-number check can hold it up.
    ChangeFromOutside(fserver->DatabaseFile(),
                      QStringLiteral("UPDATE verkauf_einstellungen SET extbelegnr_abfragen = 0"));
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    if (saved) {
        // An open picker means that the serial-number check has let the document pass.
        QVERIFY(editor->PaymentPopover()->isVisible());
        editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
        Settle();
        QCOMPARE(fworld->DialogText(), QString());
        QVERIFY(editor->BelegNR());
    } else {
        QCOMPARE(fworld->DialogText(),
                 QStringLiteral("Die Verkaufsmenge stimmt nicht mit der Anzahl der "
                                "Seriennummern überein."));
        // Besides the message, the editor opens the screen on which the numbers can be completed.
        // Neither the picker nor a save may come before that.
        QVERIFY(qobject_cast<TSerialNrFr *>(TServicesFr::Host().CurrentFrame()));
        QVERIFY(!editor->PaymentPopover()->isVisible());
        QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 0);
    }
    // The setting lives in the shared server database, so it is switched back on for the tests
    // that follow.
    ChangeFromOutside(fserver->DatabaseFile(),
                      QStringLiteral("UPDATE verkauf_einstellungen SET extbelegnr_abfragen = 1"));
}

// The quantity is 3 but one number is ticked, so the save is held back and the serial-number
// screen opens. Accepting there makes the quantity follow the ticked numbers, from 3 down to 1,
// instead of demanding two more.
void tst_InvoiceSave::serialScreenSetsTheQuantity()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    auto item = SavedItem(200100, 3);
    item->AddSerItem(QStringLiteral("SN200100-1"), true);
    item->AddSerItem(QStringLiteral("SN200100-2"), false);
    items.push_back(std::move(item));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtRechnung, std::move(items));
    editor->BSpeichern->click();
    Settle();
    fworld->Answer(true);
    auto *screen = qobject_cast<TSerialNrFr *>(TServicesFr::Host().CurrentFrame());
    QVERIFY(screen);
    // The one ticked number is taken: the position now sells one piece.
    screen->UebernehmenClick();
    Settle();
    QVERIFY(!qobject_cast<TSerialNrFr *>(TServicesFr::Host().CurrentFrame()));
    QCOMPARE(editor->Positions().Row(0).Artikel()->Menge().toDouble(), 1.0);
}

void tst_InvoiceSave::externalNumber_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("asked");
    // Orders with a delivery position ask for an external number (the sample's rules).
    QTest::newRow("switch on") << true << true;
    QTest::newRow("switch off") << false << false;
}

// The number is asked for after the terms and before the sending. The save waits until the option
// panel's save button is pressed, then goes out with the typed number in parameter 15.
void tst_InvoiceSave::externalNumber()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, asked);
    // Set explicitly in both rows, so the result does not depend on the state an earlier test left
    // behind.
    ChangeFromOutside(fserver->DatabaseFile(),
                      QStringLiteral("UPDATE verkauf_einstellungen SET extbelegnr_abfragen = ?"),
                      {switchOn ? 1 : 0});
    std::vector<std::unique_ptr<TArtikelItem>> items;
    // The delivery kind is what makes the order ask; a position taken along would not show the
    // difference between the rows.
    items.push_back(SavedItem(4, 1, TVerkaufLieferArt::vlaAuslieferung));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items));
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    auto *entry = editor->findChild<QLineEdit *>(QStringLiteral("edtExtBelegNr"));
    // The field may not exist at all when the number isn't asked for, so a null result counts as
    // not asked and is checked before it is used.
    QCOMPARE(entry != nullptr && entry->isVisibleTo(editor), asked);
    if (asked) {
        // Nothing may have been sent while the question is still open.
        QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 0);
        entry->setText(QStringLiteral("EXT-77"));
        editor->OptionPanel()->btnSaveOption->click();
        Settle();
    }
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(TRefServer::Params(saves[0])[15].toString(),
             asked ? QStringLiteral("EXT-77") : QString());
    ChangeFromOutside(fserver->DatabaseFile(),
                      QStringLiteral("UPDATE verkauf_einstellungen SET extbelegnr_abfragen = 1"));
}

void tst_InvoiceSave::externalNumberOfASavedDocument_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("calls");
    // Save() stores no external number, so an empty entry equals the stored one and must not cause
    // a call.
    QTest::newRow("unchanged") << "" << 0;
    QTest::newRow("changed") << "EXT-5" << 1;
}

// For a saved document the number has its own call, UpdateExtBelegNr. The document itself is not
// sent again, and an unchanged entry sends nothing.
void tst_InvoiceSave::externalNumberOfASavedDocument()
{
    QFETCH(QString, typed);
    QFETCH(int, calls);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = Open(Save(2, std::move(items)));
    fserver->ClearLog();
    editor->OptionChosen(QStringLiteral("Externe Belegnummer"));
    auto *frame = editor->findChild<TInvoiceDataFr *>();
    QVERIFY(frame && frame->isVisibleTo(editor));
    QCOMPARE(frame->findChild<QLabel *>()->text(), QStringLiteral("Externe Beleg-Nr."));
    frame->SetExtBelegNr(typed);
    editor->OptionPanel()->btnSaveOption->click();
    Settle();
    const QJsonArray log = fserver->LogOf(QStringLiteral("UpdateExtBelegNr"));
    QCOMPARE(log.size(), calls);
    if (calls)
        QCOMPARE(TRefServer::Params(log[0])[1].toString(), typed);
}

void tst_InvoiceSave::doubleTapsSubmitOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("save") << "BelegAnlegen";
    QTest::newRow("cash lane") << "SaveCashLine";
    QTest::newRow("cancel") << "BelegStornieren";
}

void tst_InvoiceSave::doubleTapsSubmitOnce()
{
    QFETCH(QString, method);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = nullptr;
    if (method == QLatin1String("BelegStornieren")) {
        editor = Open(Save(2, std::move(items)));
    } else {
        editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items));
        // For the save, the picker is opened beforehand, so that the two taps below fall on the
        // choice of terms, the step that sends the document.
        if (method == QLatin1String("BelegAnlegen")) {
            editor->BSpeichern->click();
            Settle();
        }
    }
    fserver->ClearLog();
    // Holds the first answer back for 1.5 seconds. The second tap follows about 100 ms after the
    // first and so surely falls into the running call. Without the delay the first call could be
    // finished by then and the test would prove nothing.
    fserver->AddFault({{"method", method}, {"delayMs", 1500}, {"times", 1}});
    for (int tap = 0; tap < 2; ++tap) {
        if (method == QLatin1String("BelegAnlegen")) {
            // The picker's choice twice, then "Speichern" while the save runs.
            editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
            editor->BSpeichern->click();
        } else if (method == QLatin1String("SaveCashLine")) {
            editor->BCashLine->click();
        } else {
            // Yes to the cancel question, given directly, so the second tap does not depend on a
            // dialog.
            editor->BelegStorno(true);
        }
        // Runs the event loop, so the request is really on its way before the next tap.
        QTest::qWait(100);
    }
    // Pressing "Speichern" while a save is running must not open the picker again.
    QVERIFY(!editor->PaymentPopover()->isVisible());
    Settle();
    QCOMPARE(fserver->LogOf(method).size(), 1);
    // The block on further submits has to be lifted once the answer is in, or the editor could not
    // save any more.
    QVERIFY(!editor->SubmitRunning());
}

// A save or cash sale pressed while an added article is still being priced waits for the prices,
// so the article goes with it; a second press meanwhile sends nothing more, and a failed pricing
// drops the waiting save.
void tst_InvoiceSave::saveWaitsForTheRecalculation_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("recalcFails");
    QTest::addColumn<int>("saves");
    // The rows cover three routes to the server: through the picker, directly without terms, and
    // through the cash lane. The last row lets the pricing fail, after which nothing may be sent.
    QTest::newRow("new document, terms picked after the prices") << "new" << false << 1;
    QTest::newRow("change, saved without terms") << "change" << false << 1;
    QTest::newRow("cash lane") << "cash" << false << 1;
    QTest::newRow("pricing fails") << "change" << true << 0;
}

void tst_InvoiceSave::saveWaitsForTheRecalculation()
{
    QFETCH(QString, way);
    QFETCH(bool, recalcFails);
    QFETCH(int, saves);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = nullptr;
    if (way == QLatin1String("change")) {
        editor = Open(Save(2, std::move(items)));
        editor->EnableEditMode();
        fworld->Answer(true);
        Settle();
    } else {
        editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items));
    }
    const QString method = way == QLatin1String("cash") ? QStringLiteral("SaveCashLine")
                                                        : QStringLiteral("BelegAnlegen");
    // The fault is set only now, after the editor's own first pricing, so its single use falls on
    // the article added below.
    fserver->ClearLog();
    if (recalcFails)
        fserver->AddFault(
                {{"method", "VerkaufSummenAddMoreArtikel"}, {"status", 500}, {"times", 1}});
    else
        fserver->AddFault(
                {{"method", "VerkaufSummenAddMoreArtikel"}, {"delayMs", 800}, {"times", 1}});
    auto added = std::make_unique<TArtObjListWrapper>();
    added->Append(SavedItem(11, 1));
    editor->UpdatePricesAndSums(std::move(added));
    QPushButton *press = way == QLatin1String("cash") ? editor->BCashLine : editor->BSpeichern;
    // Both presses come before any answer can be handled: the first puts the save on hold, the
    // second must neither queue another nor open the picker.
    press->click();
    press->click();
    QVERIFY(editor->WaitsForRecalc());
    QVERIFY(!editor->PaymentPopover()->isVisible());
    Settle();
    // A failed pricing is reported in a dialog, which has to be closed before the state is
    // checked.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    QVERIFY(!editor->WaitsForRecalc());
    // For a new document the held save continues with the question for the terms, so the picker
    // opens only now that the prices are there.
    if (way == QLatin1String("new")) {
        QVERIFY(editor->PaymentPopover()->isVisible());
        editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
        Settle();
    }
    QCOMPARE(fserver->LogOf(method).size(), saves);
    QVERIFY(!editor->SubmitRunning());
    if (saves) {
        QVERIFY(editor->BelegNR());
        // Article 4 was there from the start and 11 was still being priced when the button was
        // pressed. Finding both in this order shows that the save did not go out with the old
        // positions.
        QCOMPARE(StoredArticles(fserver->DatabaseFile(), *editor->BelegNR()), (QList<int>{4, 11}));
    }
}

// Two customers are chosen in quick succession and the answer for the first one arrives last. The
// editor must show the later choice, so an answer has to be dropped when it no longer belongs to
// the current customer.
void tst_InvoiceSave::lateCustomerAnswerIsDropped()
{
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {}, std::nullopt);
    // The match limits the delay to the request for 20003; the one for 20002 is answered at normal
    // speed and overtakes it.
    fserver->AddFault(
            {{"method", "KundeInfo"}, {"match", "20003"}, {"delayMs", 1500}, {"times", 1}});
    TKundeData a;
    a.nr = 20003;
    editor->KundeSelected(a);
    TKundeData b;
    b.nr = 20002;
    editor->KundeSelected(b);
    Settle();
    // Longer than the delay of 1500 ms, so the late answer has had its chance to overwrite the
    // name and address.
    QTest::qWait(1600);
    Settle();
    QCOMPARE(editor->KundeNr(), std::optional<int>(20002));
    // Fetched separately for the comparison, so the test does not depend on the sample customer's
    // name and street.
    std::unique_ptr<TKundeInfo> info = ClientModule2->GetKundeMethodsDMClient()->KundeInfo(20002);
    QCOMPARE(editor->LCustName->text(), info->FullName());
    QCOMPARE(editor->LCustStreet->text(), info->strasse);
}

// The change sends no terms at all, and the server then keeps the stored ones: parameter 6 is null
// while zbnr in the file is still 2. Null here means unchanged, not deleted.
void tst_InvoiceSave::nonHubChangeKeepsTheTerms()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    const int order = Save(2, std::move(items), 20002, 2);
    TInvoiceDetailFr *editor = Open(order);
    editor->EnableEditMode();
    fworld->Answer(true);
    Settle();
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(NullableValue(TRefServer::Params(saves[0])[6]), -1);
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("zbnr"), order).toInt(), 2);
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("betreff"), order).toString(),
             QStringLiteral("Betreff"));
}

void tst_InvoiceSave::customerOnSavedDocument()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    const int order = Save(2, std::move(items));
    TInvoiceDetailFr *editor = Open(order);
    editor->EnableEditMode();
    fworld->Answer(true);
    Settle();
    QVERIFY(editor->IsCreatingOrEditing());
    // The customer of a saved document is fixed, even while it is being changed. Both ways to the
    // search, the method and the button, have to stay without effect.
    editor->KundenSuche();
    editor->btnKundSuche->click();
    QCOMPARE(TKundenSucheStandIn::opened, 0);
    // A new document searches, and takes a customer made in the search at once.
    TInvoiceDetailFr *fresh = NewDocument(TVerkaufTyp::vtAuftrag, {}, std::nullopt);
    QTest::mouseClick(fresh->RCustContainer, Qt::LeftButton);
    QCOMPARE(TKundenSucheStandIn::opened, 1);
    QVERIFY(TKundenSucheStandIn::newImmediately);
}

// The block flag comes with the chosen customer, so the refusal needs no server: the log stays
// empty and the document keeps customer 20002.
void tst_InvoiceSave::blockedCustomer()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items));
    fserver->ClearLog();
    TKundeData blocked;
    blocked.nr = 20045;
    blocked.sperre = true;
    editor->KundeSelected(blocked);
    Settle();
    QCOMPARE(fworld->DialogText(), QStringLiteral("Kunde ist gesperrt!"));
    QCOMPARE(editor->KundeNr(), std::optional<int>(20002));
    QCOMPARE(fserver->Log().size(), 0);
}

void tst_InvoiceSave::consentAfterTheTotals()
{
    // 20001 has never been asked: the record opens on its consent page, in edit mode, once
    // the prices for the customer are shown.
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    // Starts without a customer so that the choice below is the first one, and with a position so
    // that there is something to price.
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items), std::nullopt);
    fserver->ClearLog();
    Choose(editor, 20001);
    const QJsonArray log = fserver->Log();
    QStringList order;
    for (const QJsonValue &entry : log) {
        const QString target = entry.toObject().value(QStringLiteral("method")).toString();
        // Other calls made by the choice are left out; the test is about the order of these two
        // alone.
        if (target == QLatin1String("VerkaufSummenAddMoreArtikel")
            || target == QLatin1String("AskDirektmarketing"))
            order << target;
    }
    QCOMPARE(order, QStringList({"VerkaufSummenAddMoreArtikel", "AskDirektmarketing"}));
    // The order counts: leaving on back is set before Init, the consent page (9) is selected
    // afterwards, and editing starts last, on the page that is then shown.
    QCOMPARE(TKundenDetailStandIn::calls, QStringList({"exit 1", "Init 20001 9", "tab 9", "edit"}));
    // 20002 gave consent: nothing opens.
    TKundenDetailStandIn::calls.clear();
    Choose(editor, 20002);
    QCOMPARE(TKundenDetailStandIn::calls, QStringList());
}

void tst_InvoiceSave::dispatchLine_data()
{
    QTest::addColumn<int>("kundnr");
    QTest::addColumn<QString>("shown");
    // The value the customer record reports when it is left, followed by the text the line must
    // then show. The last row gives 7, for which the line has no wording, so only the "Beleg: " in
    // front remains.
    QTest::addColumn<int>("back");
    QTest::addColumn<QString>("afterBack");
    QTest::newRow("post") << 20002 << "Beleg: per Post" << 1 << "Beleg: per E-Mail";
    QTest::newRow("e-invoice") << 20024 << "Beleg: per E-Mail E-Rechnung" << 3
                               << "Beleg: per Peppol E-Rechnung";
    QTest::newRow("peppol") << 20391 << "Beleg: per Peppol E-Rechnung" << 7 << "Beleg: ";
}

// Checks the text for the customer's stored way of sending, then the way through the record: a
// click opens it, and on going back the line takes over the record's current value without
// choosing the customer again.
void tst_InvoiceSave::dispatchLine()
{
    QFETCH(int, kundnr);
    QFETCH(QString, shown);
    QFETCH(int, back);
    QFETCH(QString, afterBack);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {}, kundnr);
    QCOMPARE(editor->lblRechnungsversand->text(), shown);
    // Choosing the customer may already have opened the record; only the calls of the click should
    // remain.
    TKundenDetailStandIn::calls.clear();
    QTest::mouseClick(editor->rctRechnungsversand, Qt::LeftButton);
    // Only the first two calls are compared; what the editor does with the record after Init is
    // not part of this test.
    QCOMPARE(TKundenDetailStandIn::calls.mid(0, 2),
             QStringList({"exit 1", QStringLiteral("Init %1 9").arg(kundnr)}));
    QVERIFY(TKundenDetailStandIn::back);
    // Set before the handler runs, because the handler asks the record for it. The local record
    // below can answer since the value is static.
    TKundenDetailStandIn::versand = back;
    TKundenDetailStandIn record;
    TKundenDetailStandIn::back(record);
    QCOMPARE(editor->lblRechnungsversand->text(), afterBack);
}

void tst_InvoiceSave::customerDataCheck_data()
{
    QTest::addColumn<int>("kundnr");
    QTest::addColumn<bool>("asked");
    QTest::newRow("no contact data") << 20392 << true;
    QTest::newRow("with contact data") << 20002 << false;
}

void tst_InvoiceSave::customerDataCheck()
{
    QFETCH(int, kundnr);
    QFETCH(bool, asked);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(9, 1));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAngebot, std::move(items), kundnr);
    // Choosing the customer may bring up questions or the record. They are cleared away, so that a
    // dialog found later can only come from the save.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    CloseOpened();
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    // The document is saved before the missing customer data is asked for; the question does not
    // hold up the save itself.
    QVERIFY(editor->BelegNR());
    if (asked) {
        QVERIFY(fworld->DialogText().startsWith(
                QStringLiteral("Für den Beleg müssen noch Kundendaten übermittelt werden.")));
        // The embedder is told about the new document only after the question is answered.
        // Reporting it earlier could take the editor away under the open dialog.
        QCOMPARE(fevents, QStringList());
        fworld->Answer(true);
    }
    QCOMPARE(fevents, QStringList(QStringLiteral("created %1").arg(*editor->BelegNR())));
}

void tst_InvoiceSave::savedDocuments_data()
{
    QTest::addColumn<QString>("user");
    // Says which document to prepare: a positive number is a saved document of that kind, 0 a new
    // unsaved one, and -2 an order that has been fully invoiced.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls"); // the server methods the action called
    QTest::addColumn<bool>("editable");
    const QStringList none;
    // The expected calls show how far a check gets. An invoice is refused with no call at all, a
    // kind the user may not use after GetVerkaufarten, and a completed order only after
    // BelegEditierbar as well.
    QTest::newRow("change an invoice") << "anna" << 1 << "aendern"
                                       << "Sie dürfen diesen Beleg nicht ändern." << none << false;
    QTest::newRow("change a kind not allowed")
            << "Jürgen/Lager" << 4 << "aendern"
            << "Sie dürfen diesen Beleg nicht ändern." << QStringList{"GetVerkaufarten"} << false;
    QTest::newRow("server says no") << "anna" << -2 << "aendern"
                                    << "Der Beleg ist erledigt und kann nicht geändert werden."
                                    << QStringList{"GetVerkaufarten", "BelegEditierbar"} << false;
    QTest::newRow("copy") << "anna" << 2 << "copy"
                          << "" << none << true;
    QTest::newRow("cancel a new one") << "anna" << 0 << "cancel"
                                      << "Der Beleg ist noch nicht gespeichert." << none << true;
    QTest::newRow("cancel without the right")
            << "Jürgen/Lager" << 2 << "cancel"
            << "Sie haben kein Recht, einen Beleg zu stornieren." << none << false;
    QTest::newRow("cancel") << "anna" << 2 << "cancel"
                            << "" << QStringList{"BelegStornieren"} << false;
    QTest::newRow("invoice while changing") << "anna" << 2 << "fakturieren-edit"
                                            << "Bitte zuerst Änderungen speichern." << none << true;
    QTest::newRow("invoice without the kind")
            << "Jürgen/Lager" << 2 << "fakturieren"
            << "Sie dürfen nicht fakturieren." << QStringList{"GetVerkaufarten"} << false;
}

void tst_InvoiceSave::savedDocuments()
{
    QFETCH(QString, user);
    QFETCH(int, kind);
    QFETCH(QString, action);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);
    QFETCH(bool, editable);
    // Documents are saved by anna; Jürgen/Lager opens them.
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    int nr = 0;
    if (kind == -2) {
        // A completed order: fully invoiced.
        nr = Save(2, std::move(items));
        // An invoice over the order's full quantity of 1, with the order as its source in
        // parameter 21, completes the order.
        const TNullableInteger fakt(nr);
        TArtikelList list;
        list.Add(SavedItem(4, 1));
        const TZahlungList payments;
        const TGutscheinList vouchers;
        const TCouponList coupons;
        const TAnzahlung down;
        const TNullableInteger kunde(20002);
        ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                1, &list, &kunde, DayNumber::Now(), 0, QString(), nullptr, nullptr, 0, nullptr,
                QString(), nullptr, QString(), &payments, false, QString(),
                &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
                &vouchers, &coupons, &down, &fakt);
    } else if (kind > 0) {
        nr = Save(kind, std::move(items));
    }
    if (user != QLatin1String("anna")) {
        // The editors and dialogs belong to the world that Login is about to replace, so they are
        // cleared first. The document number stays valid because the server keeps running.
        cleanup();
        Login(user, QStringLiteral("p/ss wört"));
    }
    TInvoiceDetailFr *editor = nullptr;
    if (nr > 0) {
        editor = Open(nr);
    } else {
        std::vector<std::unique_ptr<TArtikelItem>> positions;
        positions.push_back(SavedItem(4, 1));
        editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(positions));
    }
    if (action == QLatin1String("fakturieren-edit")) {
        editor->EnableEditMode();
        fworld->Answer(true);
        Settle();
        fevents.clear();
    }
    // From here on the log holds only the calls made by the action itself.
    fserver->ClearLog();
    if (action == QLatin1String("aendern")) {
        editor->btnAendern->click();
        Settle();
        // The question comes only if the change is allowed. A refusal shows its own message
        // instead, which stays open so that it can be compared below.
        if (fworld->DialogText() == QStringLiteral("Wollen Sie diesen Beleg ändern?")) {
            fworld->Answer(true);
            Settle();
        }
    } else if (action == QLatin1String("copy")) {
        editor->OptionChosen(QStringLiteral("Kopieren"));
        fworld->Answer(true);
        Settle();
        QCOMPARE(editor->BelegNR(), std::nullopt);
        // isHidden() asks about the label's own state, so the check also works if a parent isn't
        // shown.
        QVERIFY(editor->lblInvoiceNr->isHidden());
        QCOMPARE(editor->lblDate->text(),
                 QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        QCOMPARE(fevents, QStringList(QStringLiteral("begun")));
    } else if (action == QLatin1String("cancel")) {
        editor->OptionChosen(QStringLiteral("Storno"));
        fworld->Answer(true);
        Settle();
        if (message.isEmpty()) {
            // Cancelling creates a document of its own. The editor moves on to that one, so its
            // number differs from the cancelled one and is the one reported.
            const int storno = *editor->BelegNR();
            QVERIFY(storno != nr);
            QCOMPARE(editor->lblInvoiceNr->text(), QStringLiteral("Nr. %1").arg(storno));
            QCOMPARE(fevents, QStringList(QStringLiteral("created %1").arg(storno)));
        }
    } else {
        editor->btnFakturieren->click();
        Settle();
    }
    QCOMPARE(fworld->DialogText(), message);
    QStringList called;
    for (const QJsonValue &entry : fserver->Log()) {
        const QString method = entry.toObject().value(QStringLiteral("method")).toString();
        // These two load the document and its totals and come with almost any action, so they say
        // nothing about the checks.
        if (method != QLatin1String("VerkaufInfo")
            && method != QLatin1String("VerkaufSummenAddMoreArtikel"))
            called << method;
    }
    // What the first row's tap after a change loads does not count here.
    QCOMPARE(called.mid(0, calls.size()), calls);
    if (calls.isEmpty())
        QCOMPARE(called, QStringList());
    QCOMPARE(editor->IsCreatingOrEditing(), editable);
    // A refused change leaves the options drawer on its first page; it must not switch to the page
    // for editing.
    if (action == QLatin1String("aendern") && kind == -2)
        QCOMPARE(editor->OptionsDrawer()->CurrentPage(), 0);
    // The following tests and rows expect anna's rights.
    if (user != QLatin1String("anna"))
        Login(QStringLiteral("anna"), QStringLiteral("anna123"));
}

void tst_InvoiceSave::changeModeShowsThePageButtons_data()
{
    QTest::addColumn<bool>("drawerOpen");
    QTest::newRow("drawer open") << true;
    QTest::newRow("drawer closed keeps the bar") << false;
}

void tst_InvoiceSave::changeModeShowsThePageButtons()
{
    QFETCH(bool, drawerOpen);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = Open(Save(2, std::move(items)));
    // Reached through two parents of the summary panel, so this depends on how the panel is nested
    // in the layout.
    QWidget *actionBar = editor->PnlSummary->parentWidget()->parentWidget();
    auto *pageButtons = editor->findChild<QWidget *>(QStringLiteral("rctOptions"));
    if (drawerOpen)
        editor->btnSwitchDetailOptions->click();
    QVERIFY(actionBar->isVisible());
    // Yes to the change question, given directly. The drawer goes to the document page whether it
    // is open or closed; what differs is which buttons are visible.
    editor->BelegEditCallback(true);
    Settle();
    QVERIFY(editor->IsEditMode());
    QCOMPARE(editor->OptionsDrawer()->CurrentPage(), int(InvoiceOptions::pgBeleg));
    // The action bar and the page buttons take turns: with the drawer open the page buttons are
    // shown and the bar is hidden, with it closed the bar stays.
    QCOMPARE(actionBar->isVisible(), !drawerOpen);
    QCOMPARE(pageButtons->isVisible(), drawerOpen);
}

void tst_InvoiceSave::invoicing_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("message"); // empty: reopened as a new document of the kind
    // The allowed steps go one way: an order (2) may become a delivery note (4) or an invoice (1),
    // a delivery note only an invoicing kind. A quote (3) cannot be invoiced directly.
    QTest::newRow("order to delivery note") << 2 << 4 << "";
    QTest::newRow("order to invoice") << 2 << 1 << "";
    QTest::newRow("delivery note to invoice") << 4 << 1 << "";
    QTest::newRow("delivery note to delivery note")
            << 4 << 4
            << "Abgangsbelege dürfen nur in Fakturierungsbelege (Rechnung, Garantie, Kulanz) "
               "geladen werden.";
    QTest::newRow("quote") << 3 << 1
                           << "Reservierungsbelege dürfen nur in Fakturierungsbelege oder "
                              "Lieferscheine geladen werden.";
}

void tst_InvoiceSave::invoicing()
{
    QFETCH(int, source);
    QFETCH(int, chosen);
    QFETCH(QString, message);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 2));
    const int nr = Save(source, std::move(items));
    TInvoiceDetailFr *editor = Open(nr);
    editor->btnFakturieren->click();
    Settle();
    // The choice of kinds opens for every source, even a quote. Whether the pair fits is checked
    // only once a kind has been picked.
    QVERIFY(editor->BelegArtPopover()->isVisible());
    editor->BelegartSelected(TVerkaufTyp(chosen), QStringLiteral("Folgebeleg"));
    Settle();
    QVERIFY(!editor->BelegArtPopover()->isVisible());
    QCOMPARE(fworld->DialogText(), message);
    if (!message.isEmpty()) {
        // After a refusal the editor still shows the source document.
        QCOMPARE(editor->BelegNR(), std::optional<int>(nr));
        return;
    }
    // A new document of the chosen kind from the source: saved, it books against the source.
    QCOMPARE(int(editor->Typ()), chosen);
    QCOMPARE(editor->BelegNR(), std::nullopt);
    QVERIFY(editor->IsCreatingOrEditing());
    fserver->ClearLog();
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    // The link to the source travels in parameter 21; the server uses it to mark the source.
    QCOMPARE(NullableValue(TRefServer::Params(saves[0])[21]), nr);
    QVERIFY(editor->BelegNR());
    // The full quantity of 2 was taken over, so nothing is left on the source and it counts as
    // completed.
    QCOMPARE(Stored(fserver->DatabaseFile(), QStringLiteral("erledigt"), nr).toInt(), 1);
}

void tst_InvoiceSave::onFakturierenIsHandedOver()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 2));
    const int nr = Save(2, std::move(items));
    TInvoiceDetailFr *editor = Open(nr);
    QStringList handed;
    // With this handler set, the embedder takes over: the editor passes on the number and the
    // kind, keeps showing the order and does not load the new document itself.
    editor->SetOnFakturieren([&](int anr, TVerkaufTyp typ) {
        handed << QStringLiteral("%1 %2").arg(anr).arg(int(typ));
    });
    editor->btnFakturieren->click();
    Settle();
    fserver->ClearLog();
    editor->BelegartSelected(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"));
    Settle();
    QCOMPARE(handed, QStringList(QStringLiteral("%1 1").arg(nr)));
    QCOMPARE(editor->BelegNR(), std::optional<int>(nr));
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufInfo")).size(), 0);
}

// An order over 3 pieces is invoiced as 1 and then 2. The first invoice leaves the order partly
// done (state 2), the second completes it (state 1).
void tst_InvoiceSave::orderInvoicedInTwoSteps()
{
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 3));
    const int order = Save(2, std::move(items));
    const QString file = fserver->DatabaseFile();
    const QList<double> parts{1, 2};
    const QList<int> states{2, 1};
    for (int step = 0; step < 2; ++step) {
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(order, TInitMode::imFakturierung, TVerkaufTyp::vtRechnung,
                     TInitFromTyp::iftInvoice);
        Settle();
        // The editor offers what is still open: 3 in the first step, and 3 - 1 = 2 in the second.
        QCOMPARE(editor->Positions().Row(0).Artikel()->Menge().toDouble(), 3.0 - step);
        // The position list gives read-only access. The quantity is set on the item directly,
        // which skips the editor's own way of changing it and is enough for the amount sent.
        auto *a = const_cast<TArtikelItem *>(editor->Positions().Row(0).Artikel());
        a->SetMenge(parts[step]);
        editor->BSpeichern->click();
        Settle();
        editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
        Settle();
        QVERIFY(editor->BelegNR());
        QCOMPARE(Stored(file, QStringLiteral("erledigt"), order).toInt(), states[step]);
        // Each step starts with a fresh editor that loads the order again, so the open quantity
        // comes from the server.
        delete editor;
    }
}

void tst_InvoiceSave::cashLane_data()
{
    QTest::addColumn<QString>("way"); // "customer", "typed", "change"
    QTest::addColumn<QString>("betreff");
    QTest::addColumn<QString>("event");
    QTest::newRow("with customer") << "customer"
                                   << ""
                                   << "created";
    QTest::newRow("without customer") << "typed"
                                      << "Laufkunde"
                                      << "created";
    QTest::newRow("change mode") << "change"
                                 << ""
                                 << "finished";
}

// A cash sale needs a subject. With a customer it is the customer's name; without one the editor
// asks for it in a popup and sends nothing until that is applied.
void tst_InvoiceSave::cashLane()
{
    QFETCH(QString, way);
    QFETCH(QString, betreff);
    QFETCH(QString, event);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = nullptr;
    std::unique_ptr<TKundeInfo> info = ClientModule2->GetKundeMethodsDMClient()->KundeInfo(20002);
    if (way == QLatin1String("change")) {
        editor = Open(Save(2, std::move(items)));
        editor->EnableEditMode();
        fworld->Answer(true);
        Settle();
        QVERIFY(editor->BCashLine->isVisibleTo(editor));
        fevents.clear();
    } else {
        editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items),
                             way == QLatin1String("customer") ? std::optional<int>(20002)
                                                              : std::nullopt);
    }
    // An empty subject in the row stands for the name of customer 20002, fetched above before the
    // log is cleared.
    if (betreff.isEmpty())
        betreff = info->Name;
    fserver->ClearLog();
    editor->BCashLine->click();
    Settle();
    TPopupEditF *popup = TPopupEditF::Current();
    // The popup may appear only in the row without a customer.
    QCOMPARE(popup != nullptr, way == QLatin1String("typed"));
    if (popup) {
        popup->Edit1->setText(betreff);
        popup->ApplyClick();
        Settle();
    }
    const QJsonArray sales = fserver->LogOf(QStringLiteral("SaveCashLine"));
    QCOMPARE(sales.size(), 1);
    // Parameter 1 of SaveCashLine carries the subject, whether it came from the customer or the
    // popup.
    QCOMPARE(TRefServer::Params(sales[0])[1].toString(), betreff);
    QVERIFY(editor->BelegNR());
    const int nr = *editor->BelegNR();
    QCOMPARE(editor->lblInvoiceNr->text(), QStringLiteral("Nr. %1").arg(nr));
    QCOMPARE(fevents,
             QStringList(event == QLatin1String("created") ? QStringLiteral("created %1").arg(nr)
                                                           : event));
    // The editor shows what it has: no reload.
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufInfo")).size(), 0);
}

void tst_InvoiceSave::dateNeedsTheOption_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("days"); // the date sent, from today
    QTest::addColumn<bool>("saved");
    // admin lacks the date option; anna has it.
    QTest::newRow("admin today") << "admin"
                                 << "admin123" << 0 << true;
    QTest::newRow("admin yesterday") << "admin"
                                     << "admin123" << -1 << false;
    QTest::newRow("anna yesterday") << "anna"
                                    << "anna123" << -1 << true;
}

// Talks to the server directly, without an editor, because the date rule has to hold there
// whatever the client shows.
void tst_InvoiceSave::dateNeedsTheOption()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, days);
    QFETCH(bool, saved);
    if (user != QLatin1String("anna")) {
        cleanup();
        Login(user, password);
    }
    TArtikelList list;
    list.Add(SavedItem(4, 1));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20002);
    // Saves the same order with a given date; a filled second argument makes it a change of that
    // document.
    const auto save = [&](double datum, const TNullableInteger &edit) {
        return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                2, &list, &kunde, datum, 0, QString(), nullptr, nullptr, 0, &edit, QString(),
                nullptr, QString(), &payments, false, QString(),
                &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
                &vouchers, &coupons, &down, &TNullableInteger::NullNullableInt());
    };
    bool ok = true;
    int nr = 0;
    // The client reports a refusal by the server as an exception, so catching one means the date
    // was not accepted.
    try {
        nr = save(DayNumber::Now() + days, TNullableInteger::NullNullableInt());
    } catch (const std::exception &) {
        ok = false;
    }
    QCOMPARE(ok, saved);
    // Reached by the row "admin today": the new order is accepted, then a change that moves it
    // three days back must be refused, since admin lacks the option.
    if (ok && days == 0) {
        // A change keeps the stored date; another one is refused the same way.
        bool changed = true;
        try {
            save(DayNumber::Now() - 3, TNullableInteger(nr));
        } catch (const std::exception &) {
            changed = false;
        }
        QCOMPARE(changed, user == QLatin1String("anna"));
    }
    if (user != QLatin1String("anna")) {
        cleanup();
        Login(QStringLiteral("anna"), QStringLiteral("anna123"));
    }
}

void tst_InvoiceSave::kundeUebernehmen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("kundnr"); // the editor's customer afterwards
    QTest::addColumn<bool>("loaded");
    // Cancelling loads nothing, no loads the positions and keeps customer 20002, yes loads them
    // and also takes over the document's customer 20003.
    QTest::newRow("Abbrechen") << "Abbrechen" << 20002 << false;
    QTest::newRow("Nein") << "Nein" << 20002 << true;
    QTest::newRow("Ja") << "Ja" << 20003 << true;
}

void tst_InvoiceSave::kundeUebernehmen()
{
    QFETCH(QString, answer);
    QFETCH(int, kundnr);
    QFETCH(bool, loaded);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    items.push_back(SavedItem(11, 1));
    // Saved for a customer other than the editor's, as the difference is what raises the question.
    const int order = Save(2, std::move(items), 20003);
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, {}, 20002);
    editor->BelegLadenSelected(order, TVerkaufTyp::vtRechnung);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Kunde übernehmen?"));
    TDialogF *dialog = fworld->form->GetDialog();
    QPushButton *button = answer == QLatin1String("Ja")     ? dialog->btnJa
                          : answer == QLatin1String("Nein") ? dialog->btnNein
                                                            : dialog->btnAbbrechen;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    QCOMPARE(editor->KundeNr(), std::optional<int>(kundnr));
    // The editor starts without positions and the loaded order has one, so the count tells whether
    // it was loaded.
    QCOMPARE(editor->Positions().Count(), loaded ? 1 : 0);
    if (answer == QLatin1String("Abbrechen")) {
        // The pick is forgotten: a later answer would load nothing.
        QCOMPARE(editor->BelegNR(), std::nullopt);
    }
}

void tst_InvoiceSave::serviceTermin_data()
{
    QTest::addColumn<QString>("answer"); // of the appointment screen: created, used or none
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<int>("renames");
    QTest::addColumn<int>("links");
    // A new appointment already carries its document number and is only linked; an existing one is
    // renamed to that number first and then linked.
    QTest::newRow("new appointment") << "created" << false << 0 << 1;
    QTest::newRow("existing appointment") << "used" << false << 1 << 1;
    QTest::newRow("none chosen") << "none" << false << 0 << 0;
    QTest::newRow("save refused") << "created" << true << 0 << 0;
}

void tst_InvoiceSave::serviceTermin()
{
    QFETCH(QString, answer);
    QFETCH(bool, saveFails);
    QFETCH(int, renames);
    QFETCH(int, links);
    std::vector<std::unique_ptr<TArtikelItem>> items;
    // Two pieces make 90 minutes, the value the screen must be opened with. Article 4 is there to
    // show that goods add no working time.
    items.push_back(SavedItem(100902, 2)); // 45 minutes of work each
    items.push_back(SavedItem(4, 1));
    TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items));
    fserver->ClearLog();
    // The sample store has its service platform connected, so the document offers the button.
    QVERIFY(editor->btnServiceTermin->isVisibleTo(editor));
    // A double tap asks the working time once and opens the screen once.
    editor->btnServiceTermin->click();
    editor->btnServiceTermin->click();
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("ArbeitszeitBedarf")).size(), 1);
    QCOMPARE(TServiceTerminStandIn::inits, QStringList{QStringLiteral("20002 90")});
    QVERIFY(dynamic_cast<TServiceTerminStandIn *>(TServicesFr::Host().CurrentFrame()));
    if (answer == QLatin1String("created"))
        TServiceTerminStandIn::created(7, QStringLiteral("SP-4711"));
    else if (answer == QLatin1String("used"))
        TServiceTerminStandIn::used(7, QStringLiteral("SP-4711"));
    else
        TServicesFr::Host().CloseFree();
    Settle();
    QVERIFY(!dynamic_cast<TServiceTerminStandIn *>(TServicesFr::Host().CurrentFrame()));
    const QJsonArray renamed = fserver->LogOf(QStringLiteral("UpdateTerminBez"));
    QCOMPARE(renamed.size(), renames);
    if (renames) {
        QCOMPARE(TRefServer::Params(renamed[0])[0].toInt(), 7);
        QCOMPARE(TRefServer::Params(renamed[0])[1].toString(), QStringLiteral("SP-4711"));
    }
    // Makes the save fail exactly once. The link needs the new document's number, so without a
    // saved document there must be no link either.
    if (saveFails)
        fserver->AddFault({{"method", "BelegAnlegen"}, {"status", 500}, {"times", 1}});
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
    // The failed save shows a message, and other rows may ask something as well; all of it is
    // declined so that nothing is left waiting.
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    Settle();
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    // The log counts requests, so the refused save is in it too. A second entry would mean that
    // the editor had tried again by itself.
    QCOMPARE(saves.size(), 1);
    // The appointment's document number goes with the save.
    if (!saveFails)
        QCOMPARE(TRefServer::Params(saves[0])[15].toString(),
                 answer == QLatin1String("none") ? QString() : QStringLiteral("SP-4711"));
    const QJsonArray linked = fserver->LogOf(QStringLiteral("SaveServiceTermin"));
    QCOMPARE(linked.size(), links);
    if (links) {
        QCOMPARE(TRefServer::Params(linked[0])[0].toInt(), 7);
        // The link joins appointment 7 to the number the save has just returned, so it can only be
        // sent after the save.
        QCOMPARE(TRefServer::Params(linked[0])[1].toInt(), *editor->BelegNR());
    }
}

void tst_InvoiceSave::looks()
{
    // The payment popover, the customer area with its dispatch line and the cash-lane subject
    // popup at phone and tablet size; the pictures go to VELKORA_GRAB_DIR when it is set.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        // Without the variable the lambda only lets pending events run, and the test still makes
        // its layout checks. The width goes into the file name, so the two sizes do not overwrite
        // each other.
        const auto grab = [&](QWidget *widget, const QString &name) {
            QCoreApplication::processEvents();
            if (!dir.isEmpty())
                widget->grab().save(
                        QStringLiteral("%1/save-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        std::vector<std::unique_ptr<TArtikelItem>> items;
        items.push_back(SavedItem(4, 1));
        items.push_back(SavedItem(11, 2));
        TInvoiceDetailFr *editor = NewDocument(TVerkaufTyp::vtAuftrag, std::move(items), 20024);
        CloseOpened();
        // The editor is sized by hand to the form's size, so the layout is measured at exactly
        // this width.
        editor->setGeometry(QRect(QPoint(), size));
        QCOMPARE(editor->lblRechnungsversand->text(),
                 QStringLiteral("Beleg: per E-Mail E-Rechnung"));
        // The dispatch line keeps its glyph inside the block.
        QVERIFY(editor->lblRechnungsversand->geometry().right()
                <= editor->rctRechnungsversand->width());
        grab(editor, QStringLiteral("customer"));
        editor->BSpeichern->click();
        Settle();
        QVERIFY(editor->PaymentPopover()->isVisible());
        // The whole popover has to lie inside the screen, which is tightest at a width of 400.
        QVERIFY(QRect(QPoint(), size).contains(editor->PaymentPopover()->geometry()));
        grab(editor, QStringLiteral("payment"));
        editor->PaymentPopover()->hide();
        delete editor;
        // No customer, so that the cash lane has to ask for the subject and its popup appears.
        editor = NewDocument(TVerkaufTyp::vtAuftrag, {}, std::nullopt);
        editor->setGeometry(QRect(QPoint(), size));
        editor->BCashLine->click();
        QVERIFY(TPopupEditF::Current());
        grab(fworld->form, QStringLiteral("cashlane"));
        TPopupEditF::Current()->Close();
        delete editor;
    }
    // Back to the larger size, as the form is shared with whatever runs after this.
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceSave)
#include "tst_InvoiceSave.moc"
