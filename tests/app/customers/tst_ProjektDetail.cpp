// The project record offscreen in the logged-in shell against the reference server: the field
// editor it sends, reloads that list each person once, saves that keep the links it has no page
// for, staff joining once the server took them, tasks and appointments made on its pages, new
// sales documents through the hub, its attachments, and the links page with its linked
// documents and customers.

#include "ShellWorld.h"

#include "api/ClientModule2.h"
#include "api/ProjekteMethodsDMClient.h"
#include "app/customers/AufgabenDetailFr.h"
#include "app/customers/AufgabenListFr.h"
#include "app/customers/CustomersRegistration.h"
#include "app/customers/ProjektDetailFr.h"
#include "app/customers/ProjektImageListFr.h"
#include "app/customers/ProjektLinkRules.h"
#include "doors/shell/ShellDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/lists/ImagePreviewFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/ScreenHost.h"
#include "shared/ProjektDSShared.h"
#include "shared/SearchGBuecherSpecialFields.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <cmath>

using TCurrentMode = TCRUDFr::TCurrentMode;

namespace {

// Wraps the logged-in shell for one test. It borrows the reference server and owns the shell; the
// helpers pair a step with the wait or release that must follow it, so a test reads screens after
// Idle and requests through Calls.
class ProjectDetailWorld
{
public:
    // The registry is one object for the process while a world is built for each test. The first
    // world registers the screens, and later ones find the probed class name there and skip the
    // whole group.
    explicit ProjectDetailWorld(TRefServer &server)
        : fserver(server)
    {
        if (!TScreenRegistry::Instance().IsRegistered(kProjektDetailScreen.ClassName()))
            RegisterCustomersScreens();
        if (!TScreenRegistry::Instance().IsRegistered(QStringLiteral("TMainFrameFr")))
            RegisterShellScreens();
        shell = std::make_unique<ShellWorld>(server);
        // The rights are granted before the main frame opens. They include the screens these tests
        // reach from the project record, such as the task, the document editor, the document
        // search and the customer record.
        shell->Grant({QStringLiteral("TAufgabenDetailFr"), QStringLiteral("TPersonalSucheFr"),
                      QStringLiteral("TInvoiceFr"), QStringLiteral("TInvoiceDetailFr"),
                      QStringLiteral("TRechSucheFr"), QStringLiteral("TKundenSucheFr"),
                      QStringLiteral("TKundenDetailFr")});
        // The tablet size, the same one GrabBoth returns to, so widths measured in a test don't
        // depend on whether pictures were taken.
        shell->form->resize(1024, 768);
        shell->OpenMainFrame();
        Idle();
    }
    ~ProjectDetailWorld()
    {
        // The server is shared by all tests. A fault that a test set up and did not use must not
        // answer a request of the next one.
        fserver.ClearFaults();
        shell->Release();
    }

    // Waits for the shell to settle, then lets go of closed screens, whether or not the wait
    // succeeded. A pointer to a screen that was closed meanwhile must not be used after this call.
    bool Idle()
    {
        const bool idle = shell->Idle();
        shell->Release();
        return idle;
    }
    TServicesFr *Current() { return shell->form->CurrentFrame(); }
    // The text of the dialog on display, or an empty string while none is visible. The visibility
    // is checked first because the dialog object can still exist when hidden.
    QString Shown()
    {
        TDialogF *d = shell->form->GetDialog();
        return d->isVisible() ? d->Text() : QString();
    }
    // Presses the real button of the dialog, so that its handler runs as it would for a user. It
    // doesn't wait for requests this sets off; a test that needs them done calls Idle next.
    void Answer(bool yes)
    {
        TDialogF *d = shell->form->GetDialog();
        (yes ? d->btnConfirm : d->btnNoConfirm)->click();
        shell->Release();
    }
    // One array of parameters for each logged request of this method, in log order. The size is
    // therefore the number of requests sent since the last ClearLog, and at(n) on an entry is the
    // parameter at position n, counted from 0.
    QList<QJsonArray> Calls(const QString &method) const
    {
        QList<QJsonArray> calls;
        for (const QJsonValue &entry : fserver.LogOf(method))
            calls.append(TRefServer::Params(entry));
        return calls;
    }
    // Opens the project record as the current screen and waits for its load. Number 0 gives a new
    // record in Insert mode, other numbers load that project. The result is null when the opened
    // screen has another class, so callers check it first.
    TProjektDetailFr *Record(int nr)
    {
        auto *record
                = qobject_cast<TProjektDetailFr *>(TServicesFr::Host().Open<IProjektDetailScreen>(
                        kProjektDetailScreen, [nr](IProjektDetailScreen &r) { r.Init(nr); }));
        Idle();
        return record;
    }
    void GrabBoth(const QString &name)
    {
        // Pictures are taken on request only. Without the environment variable the window is not
        // resized at all, and a test runs the same steps either way.
        if (qEnvironmentVariableIsEmpty("VELKORA_GRAB_DIR"))
            return;
        for (const auto &[size, suffix] :
             {std::pair{QSize(1024, 768), "-tablet"}, std::pair{QSize(400, 720), "-phone"}}) {
            shell->form->resize(size);
            // The resize has to be worked off before the grab, otherwise the picture could show
            // the layout of the previous size.
            QApplication::processEvents();
            shell->Grab(name + QLatin1String(suffix));
        }
        shell->form->resize(1024, 768);
        QApplication::processEvents();
    }

    // Borrowed from the test object, which creates it once and must keep it alive longer than this
    // world, because the destructor still calls it.
    TRefServer &fserver;
    std::unique_ptr<ShellWorld> shell;
};

// Takes over the table, counts its rows and frees it. A missing table gives -1, which sets it
// apart from an empty one with 0 and also fails a check for more than 0.
int Rows(std::unique_ptr<MemTable> table)
{
    return table ? table->RecordCount() : -1;
}

// What the stand-ins of the sales area and the PDF viewer were told, in order.
QStringList &Told()
{
    static QStringList told;
    return told;
}

// Takes the place of the picker for the document kind. It keeps the callback the record installs,
// and the test calls that callback to play the user's choice.
class TBelegartStandIn : public TServicesFr, public IBelegartSel
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override {}
    void SetOnSelectedItem(std::function<void(TVerkaufTyp, const QString &)> event) override
    {
        onSelected = std::move(event);
    }
    void SetOnItemInited(std::function<void()>) override {}
    void InitWithVerkauftyp(TVerkaufTyp) override {}
    std::function<void(TVerkaufTyp, const QString &)> onSelected;
};

// Takes the place of the hub for new sales documents. It notes what it was opened with and keeps
// the callback for the finished document, which the test calls with a number of its own.
class TBelegHubStandIn : public TServicesFr, public IBelegScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void InitFrom(int) override {}
    void InitFrom(int, const QString &) override {}
    void InitArtikel(const QList<int> &) override {}
    void InitArtikelHub(const QList<int> &, std::function<void(int)>) override {}
    void InitKunde(std::optional<int> kundnr, int anr, TVerkaufTyp typ, const QString &caption,
                   TInitFromTyp from, std::function<void(int)> created) override
    {
        onCreated = std::move(created);
        // The arguments become one line of text, so a test compares them all at once. A project
        // without a customer shows as "null": project 12 starts with InitKunde(null,12, while
        // project 10 starts with InitKunde(20071,10.
        Told() << QStringLiteral("InitKunde(%1,%2,%3,%4,%5)")
                          .arg(kundnr ? QString::number(*kundnr) : QStringLiteral("null"))
                          .arg(anr)
                          .arg(int(typ))
                          .arg(caption)
                          .arg(int(from));
    }
    std::function<void(int)> onCreated;
};

// Takes the place of the document editor. Opening a document by its number leaves a note; the
// queries answer like an editor at rest: nothing being edited, no document, first page.
class TEditorStandIn : public TServicesFr, public IInvoiceDetail
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(TVerkaufTyp, const QString &, TInitFromTyp) override {}
    // The note holds the number and the mode as an integer, which lets tests tell an opened
    // document from one opened in another mode.
    void Init(int anr, TInitMode amode, TVerkaufTyp, TInitFromTyp) override
    {
        Told() << QStringLiteral("Editor(%1,%2)").arg(anr).arg(int(amode));
    }
    void InitFrom(std::optional<int>, int, TInitFromTyp, bool, bool) override {}
    void InitFrom(const QList<int> &) override {}
    void EnableEditMode() override {}
    void ScanModeActive(bool) override {}
    void ToggleSecrets(bool) override {}
    bool IsCreatingOrEditing() const override { return false; }
    std::optional<int> BelegNR() const override { return std::nullopt; }
    bool IsDetailPanelVisible() const override { return false; }
    void HideDetailPanel() override {}
    bool IsOnFirstPage() const override { return true; }
    void ShowFirstPage() override {}
    void SetOnInvoiceCreated(TOnInvoiceCreated) override {}
    void SetOnRequestChangeView(TOnRequestChangeView) override {}
    void SetOnEditingBegun(TEditingBeginEvent) override {}
    void SetOnEditingFinished(TEditingFinishEvent) override {}
    void SetOnPnlOptionShown(TOnPnlOptionShown) override {}
    void SetOnFakturieren(TFakturierenEvent) override {}
};

// Takes the place of the PDF viewer. Its note is the prefix "PDF " followed by the address; the
// attachments test cuts off these four characters to get at the file.
class TPdfViewerStandIn : public TServicesFr, public IAddressScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(const QString &address) override { Told() << QStringLiteral("PDF ") + address; }
};

// The document search: hands over the row of the document the test chooses.
class TRechSucheStandIn : public TServicesFr, public IRechSuche
{
    Q_OBJECT
public:
    explicit TRechSucheStandIn(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {
        // The order of the fields is part of the contract: AppendRecord fills a row by position,
        // so a test lists number, kind, last name, first name, sum, date, seller and the two state
        // flags in just this order. All fields are added before the table opens.
        rows.AddField(QStringLiteral("rechnr"), FieldType::Integer);
        rows.AddField(QStringLiteral("art"), FieldType::String, 5);
        rows.AddField(QStringLiteral("nachname"), FieldType::String, 50);
        rows.AddField(QStringLiteral("vorname"), FieldType::String, 50);
        rows.AddField(QStringLiteral("summe"), FieldType::Float);
        rows.AddField(QStringLiteral("redatzeit"), FieldType::DateTime);
        rows.AddField(QStringLiteral("verkaeufer"), FieldType::String, 50);
        rows.AddField(QStringLiteral("erledigt"), FieldType::Integer);
        rows.AddField(QStringLiteral("bezahlt"), FieldType::Integer);
        rows.Open();
    }
    void Init() override {}
    void SearchMine() override {}
    void Search4Warenausgabe() override {}
    QDate GetDate() const override { return QDate::currentDate(); }
    // Lends out the table with its cursor on the chosen document; the table stays owned by this
    // screen and is gone with it. The number alone decides the result: with a choice but no
    // matching row the cursor ends behind the last row and the call still returns true, which lets
    // a test choose a document without adding a row.
    bool TryGetData(MemTable *&aDS, int &aNr) override
    {
        if (chosen <= 0)
            return false;
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.FieldByName(QStringLiteral("rechnr")).AsInteger() == chosen)
                break;
        aDS = &rows;
        aNr = chosen;
        return true;
    }
    bool TryGetData(QString &, int &) override { return false; }
    void Init(const QList<TBelegeItem> &) override {}
    void SetOnSelectedItem(TOnSelectedItem event) override { onSelected = std::move(event); }
    void SetOnButtonClicked(TOnButtonClicked) override {}
    void SetOnCreateNewBeleg(TOnCreateNewBeleg) override {}
    // The user taps the document.
    void Choose(int rechnr)
    {
        // The number is stored before the callback runs, so a handler that asks TryGetData during
        // the call gets this choice. The handler may close the search, so the test doesn't touch
        // this object again after waiting.
        chosen = rechnr;
        onSelected(this, rechnr);
    }

    MemTable rows{QStringLiteral("rows")};
    // Number of the chosen document; 0 means that nothing was chosen yet.
    int chosen = 0;
    TOnSelectedItem onSelected;
};

template<class TStandIn, class I>
void StandIn(const TScreenName<I> &name)
{
    if (!TScreenRegistry::Instance().IsRegistered(name.ClassName()))
        TScreenRegistry::Instance().RegisterStandIn<TStandIn>(name);
}

// Collects the kind of each row in table order, so a comparison covers the sorting as well as the
// selection. It moves the cursor of the caller's table and leaves it at the end.
QStringList Arts(MemTable *rows)
{
    QStringList arts;
    rows->First();
    while (!rows->Eof()) {
        arts << rows->FieldByName(QStringLiteral("art")).AsString();
        rows->Next();
    }
    return arts;
}

} // namespace

// Runs all tests against one server, with a new shell for each. Between tests the request log and
// the notes are emptied and the shell is dropped, but nothing here puts changed projects back. A
// test that adds or removes links can therefore be seen by a later one that uses the same project
// number.
class tst_ProjektDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets up what lasts for the whole run: the server, a temporary documents folder and the
    // screens of other areas. The screens must be in the registry before World() is first called.
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        QVERIFY(fdocs.isValid());
        TVelkoraFr::SetDocumentsFolderForTesting(fdocs.path());
        // The sales area and the PDF viewer are other areas: stand-ins note what they are told.
        StandIn<TBelegartStandIn>(kBelegartSelScreen);
        StandIn<TBelegHubStandIn>(kInvoiceScreen);
        StandIn<TEditorStandIn>(kInvoiceDetailScreen);
        StandIn<TPdfViewerStandIn>(kPDFViewerScreen);
        StandIn<TRechSucheStandIn>(kRechSucheScreen);
        if (!TScreenRegistry::Instance().IsRegistered(kImagePreviewScreen.ClassName()))
            TScreenRegistry::Instance().Register<TImagePreviewFr>(kImagePreviewScreen);
    }
    void cleanupTestCase() { TVelkoraFr::SetDocumentsFolderForTesting(QString()); }
    void init()
    {
        // The server keeps its log across tests, and counts of requests would otherwise include
        // those of earlier ones.
        fserver->ClearLog();
        Told().clear();
    }
    // Qt Test also calls this after a failed check, so the shell is closed and leftover faults are
    // cleared even when a test stopped halfway.
    void cleanup() { fworld.reset(); }

    void newProjectSendsTheSixFieldsOnce();
    void emptyTitleSendsNothing();
    void reloadsListEachPersonOnceAndKeepTheLinks();
    void failedEditStaysInEditing();
    void staffJoinOnceTheServerTookThem();
    void tasksMadeOnThePageAreLinkedOnlyOnce();
    void backReturnsToTheMainPage();
    void appointmentsListAndLinkWhatWasMade();
    void newDocumentGoesThroughTheHubOnce_data();
    void newDocumentGoesThroughTheHubOnce();
    void attachmentsOpenPhotosAndPdfsOnly();
    void linkedDocumentsByKindAndDay_data();
    void linkedDocumentsByKindAndDay();
    void unknownKindOrSortIsRefused_data();
    void unknownKindOrSortIsRefused();
    void linksPageShowsDocumentsAndCustomers();
    void documentKindAndSortLoadWhatWasChosen();
    void sortCaptions();
    void tapSelectsOnTheLeftAndOpensOnTheRight();
    void addedLinksWaitForTheirSave();

private:
    // Builds the shell for the running test and logs on. It is meant to be called once per test: a
    // second call would finish building the new world before the old one is destroyed.
    ProjectDetailWorld &World()
    {
        fworld = std::make_unique<ProjectDetailWorld>(*fserver);
        return *fworld;
    }

    // The order of these three members matters. They are destroyed from the last to the first, so
    // the world goes while the server its destructor calls still exists, and the folder goes last.
    QTemporaryDir fdocs;
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<ProjectDetailWorld> fworld;
};

// Follows a new project from the input to the stored row: first the fields the page would send,
// then the single request, then the row read back from the server.
void tst_ProjektDetail::newProjectSendsTheSixFieldsOnce()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(0);
    QVERIFY(record);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
    // isVisibleTo asks whether the part would show if the record itself were shown, so the answer
    // doesn't depend on the state of the windows above it.
    QVERIFY(!record->PnlSummary->isVisibleTo(record));
    world.GrabBoth(QStringLiteral("projekt-neu"));
    record->EBez->setText(QStringLiteral("Ladenbau"));
    record->memoInfo->setPlainText(QStringLiteral("erste Zeile\nzweite Zeile"));
    // The begin is ticked and dated while the end stays unticked. This gives one date that must be
    // sent and one that must arrive as no value.
    record->fBeginn.check->setChecked(true);
    record->fBeginn.date->setDate(QDate(2026, 4, 1));
    // The field editor: six entries in their order, unticked dates as none.
    std::unique_ptr<TProjektFieldsEditor> fields = record->BuildFields();
    QCOMPARE(fields->fields.size(), size_t(6));
    // Later code reads the entries by position, so the order is checked first. With the input
    // above, entry 2 holds the two lines of text, entry 3 the day 1 April 2026, and entries 1, 4
    // and 5 are null.
    const TProjektField order[]
            = {TProjektField::pfBez,    TProjektField::pfKundNr, TProjektField::pfInfo,
               TProjektField::pfBeginn, TProjektField::pfEnde,   TProjektField::pfAuslist};
    for (size_t i = 0; i < 6; ++i)
        QCOMPARE(fields->fields[i].field, order[i]);
    QVERIFY(fields->fields[1].AsVariant().isNull());
    QCOMPARE(fields->fields[2].AsVariant().toString(), QStringLiteral("erste Zeile\nzweite Zeile"));
    QCOMPARE(DayNumber::ToDate(fields->fields[3].AsVariant().toDouble()), QDate(2026, 4, 1));
    QVERIFY(fields->fields[4].AsVariant().isNull());
    QVERIFY(fields->fields[5].AsVariant().isNull());

    // A second tap while the create runs sends nothing.
    fserver->AddFault({{"method", "CreateProjekt"}, {"delayMs", 400}});
    // The delay of 400 ms holds the first request open, so the second click falls within its run.
    // Without the delay the first could already be finished, and the second click would meet the
    // record in another mode.
    record->btnApply->click();
    record->btnApply->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> calls = world.Calls(QStringLiteral("CreateProjekt"));
    QCOMPARE(calls.size(), 1);
    // The request's first parameter is the field editor as text. A field outside the six must not
    // be named there.
    QVERIFY(!calls[0].at(0).toString().contains(QStringLiteral("pfExtProjNr")));
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // The record starts with number 0, so a positive one shows that it took over the number from
    // the server's answer.
    QVERIFY(record->Nr() > 0);
    QCOMPARE(record->lblNr->text(), QString::number(record->Nr()));
    // ProjektInfo returns the project's row and fills the two tables for responsible persons and
    // staff. The call bypasses the page, so the checks below see what was stored and not what the
    // page still displays.
    std::unique_ptr<MemTable> staff, resp;
    std::unique_ptr<MemTable> stored
            = ClientModule2->GetProjekteMethodsDMClient()->ProjektInfo(record->Nr(), resp, staff);
    stored->First();
    QCOMPARE(stored->FieldByName(QStringLiteral("bez")).AsString(), QStringLiteral("Ladenbau"));
    QCOMPARE(DayNumber::ToDate(stored->FieldByName(QStringLiteral("startdatum")).AsDateTime()),
             QDate(2026, 4, 1));
    // An unticked date and a missing customer are stored as NULL. Stored as 0 they would look like
    // a real day or a customer number.
    QVERIFY(stored->FieldByName(QStringLiteral("endedatum")).IsNull());
    QVERIFY(stored->FieldByName(QStringLiteral("kundnr")).IsNull());
}

// The page checks the title itself and stops before any request. The record has to stay in Insert
// mode, so the user can fill in the title and apply again.
void tst_ProjektDetail::emptyTitleSendsNothing()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(0);
    QVERIFY(record);
    record->btnApply->click();
    QCOMPARE(world.Shown(), QStringLiteral("Bezeichnung ist leer."));
    world.Answer(true);
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("CreateProjekt")).isEmpty());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Insert);
}

// Covers two things a save with its reload can spoil: tables that are filled again without being
// emptied, and links that are lost because the page doesn't show them.
void tst_ProjektDetail::reloadsListEachPersonOnceAndKeepTheLinks()
{
    // Project 10: one staff member, one responsible person and its customer.
    ProjectDetailWorld &world = World();
    TProjekteMethodsDMClient *projekte = ClientModule2->GetProjekteMethodsDMClient();
    // The counts are read from the server before the record opens, as the measure for the
    // comparison after the saves. World() has to come first, since these calls need the login.
    const int termine = Rows(projekte->TerminList(10, false));
    const int kunden = Rows(projekte->VerlinkungKunden(10));
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
    QCOMPARE(record->vtVerantwortlicher.RecordCount(), 1);
    world.GrabBoth(QStringLiteral("projekt"));
    // Two rounds show a list that grows. If the reload added to the old rows, the staff table
    // would hold 2 rows after the first round and 3 after the second, instead of 1 each time.
    for (int round = 0; round < 2; ++round) {
        record->btnEdit->click();
        QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
        record->EBez->setText(QStringLiteral("Runde %1").arg(round));
        record->btnApply->click();
        QVERIFY(world.Idle());
        QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
        QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
        QCOMPARE(record->vtVerantwortlicher.RecordCount(), 1);
        // The project's own row is counted too; the record reads its fields from a table that must
        // hold one row after each reload.
        QCOMPARE(record->vtData.RecordCount(), 1);
        QCOMPARE(record->fMitarbeiter.list->count(), 1);
    }
    const QList<QJsonArray> edits = world.Calls(QStringLiteral("EditProjekt"));
    QCOMPARE(edits.size(), 2);
    // What the record has no page for went back as it was loaded.
    QCOMPARE(Rows(projekte->TerminList(10, false)), termine);
    QCOMPARE(Rows(projekte->VerlinkungKunden(10)), kunden);
    // Guards the comparison above: had the project no customer, equal counts would prove nothing
    // about links being kept.
    QVERIFY(kunden > 0);
    QCOMPARE(record->EBez->text(), QStringLiteral("Runde 1"));

    // The same for a project with linked appointments.
    int dated = 0;
    // Looks for the lowest project number with an appointment and stops there. A missing table
    // counts as -1 and is passed over like an empty one.
    for (int nr = 1; nr <= 450 && !dated; ++nr)
        if (Rows(projekte->TerminList(nr, false)) > 0)
            dated = nr;
    QVERIFY(dated > 0);
    const int linked = Rows(projekte->TerminList(dated, false));
    record = world.Record(dated);
    QVERIFY(record);
    // Nothing is typed between the two clicks, so a changed number of appointments could come from
    // the save alone.
    record->btnEdit->click();
    record->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    QCOMPARE(Rows(projekte->TerminList(dated, false)), linked);
}

// A refused save must not cost the user the input: the record stays in Editing with the typed
// title, and the button is enabled again for another try.
void tst_ProjektDetail::failedEditStaysInEditing()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(20);
    QVERIFY(record);
    record->btnEdit->click();
    record->EBez->setText(QStringLiteral("Nicht gespeichert"));
    fserver->AddFault({{"method", "EditProjekt"}, {"status", 500}, {"body", "kaputt"}});
    record->btnApply->click();
    QVERIFY(world.Idle());
    // The test accepts a message as well as none, but one that is open has to be answered so that
    // it doesn't stay in front of the record.
    if (!world.Shown().isEmpty())
        world.Answer(true);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Editing);
    QCOMPARE(record->EBez->text(), QStringLiteral("Nicht gespeichert"));
    QVERIFY(record->btnApply->isEnabled());
}

// Plays the person picker's answer three times: with someone already listed, with a new person
// while the server fails, and with the same person once it works. A person enters the list after
// the last of these only.
void tst_ProjektDetail::staffJoinOnceTheServerTookThem()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(30);
    QVERIFY(record);
    QCOMPARE(record->vtMitarbeiter.RecordCount(), 1);
    record->vtMitarbeiter.First();
    // The number is read from the loaded table, so the test doesn't depend on who is assigned to
    // project 30.
    const int listed = record->vtMitarbeiter.FieldByName(QStringLiteral("vnr")).AsInteger();
    // Already listed: nothing changes, nothing is sent.
    record->PersonChosen(record->fMitarbeiter, listed, QStringLiteral("Schon da"));
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("AddMitarbeiter")).isEmpty());
    // Picks a number that is surely not the listed one: if 17 is listed it takes 23, otherwise 17.
    const int other = listed == 17 ? 23 : 17;
    // Refused by the server: the list stays as it was.
    fserver->AddFault({{"method", "AddMitarbeiter"}, {"status", 500}, {"body", "kaputt"}});
    record->PersonChosen(record->fMitarbeiter, other, QStringLiteral("Neu"));
    QVERIFY(world.Idle());
    if (!world.Shown().isEmpty())
        world.Answer(true);
    QCOMPARE(record->fMitarbeiter.list->count(), 1);
    // Removes the failure, so that the same call now reaches the server's normal answer.
    fserver->ClearFaults();
    record->PersonChosen(record->fMitarbeiter, other, QStringLiteral("Neu"));
    QVERIFY(world.Idle());
    QCOMPARE(record->fMitarbeiter.list->count(), 2);
    const QList<QJsonArray> adds = world.Calls(QStringLiteral("AddMitarbeiter"));
    // The refused attempt is logged as well, which makes two requests. The last one is the
    // accepted one, with the project first and the person second.
    QCOMPARE(adds.size(), 2);
    QCOMPARE(adds.last().at(0).toInt(), 30);
    QCOMPARE(adds.last().at(1).toInt(), other);
    std::unique_ptr<MemTable> staff, resp;
    // Asks the server itself, because the list on the page would also show 2 if the person had
    // been added there alone.
    ClientModule2->GetProjekteMethodsDMClient()->ProjektInfo(30, resp, staff);
    QCOMPARE(staff->RecordCount(), 2);
}

// The page hears of saved tasks in two cases, a changed one and a new one. It may link only the
// new one, since the changed one is linked to the project already.
void tst_ProjektDetail::tasksMadeOnThePageAreLinkedOnlyOnce()
{
    // Project 14 has task 14.
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(14);
    QVERIFY(record);
    record->ShowPage(record->tiAufgaben);
    QVERIFY(world.Idle());
    TAufgabenListFr *tasks = record->lvAufgaben;
    QCOMPARE(tasks->TaskNrs(), QList<int>{14});
    world.GrabBoth(QStringLiteral("projekt-aufgaben"));

    // An existing task saved from the page: the list loads again, nothing is linked.
    tasks->ListView1ItemClick(0);
    QVERIFY(world.Idle());
    // The tapped task is now the current screen. The cast gives null if another screen opened, and
    // the check stops the test before the buttons are used.
    auto *task = qobject_cast<TAufgabenDetailFr *>(world.Current());
    QVERIFY(task);
    task->btnEdit->click();
    task->btnApply->click();
    QVERIFY(world.Idle());
    // Saving closes the task and brings the project back to the front, so the list is read on the
    // record again.
    QCOMPARE(world.Current(), record);
    QVERIFY(world.Calls(QStringLiteral("AddAufgabe")).isEmpty());
    QCOMPARE(tasks->TaskNrs(), QList<int>{14});

    // A new task from the page joins the list and is linked once.
    tasks->btnNewClick();
    QVERIFY(world.Idle());
    task = qobject_cast<TAufgabenDetailFr *>(world.Current());
    QVERIFY(task);
    task->edBez->setText(QStringLiteral("Aus dem Projekt"));
    task->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    // The task's screen is closed and freed by now: the new number is read from the list.
    const QList<int> listed = tasks->TaskNrs();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.first(), 14);
    const int made = listed.last();
    QVERIFY(made > 0);
    const QList<QJsonArray> adds = world.Calls(QStringLiteral("AddAufgabe"));
    // One request for the whole test so far: the save of task 14 added none, and the new task
    // added one with its number as second parameter.
    QCOMPARE(adds.size(), 1);
    QCOMPARE(adds[0].at(1).toInt(), made);
}

void tst_ProjektDetail::backReturnsToTheMainPage()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    // Both start with the opposite of what the first call must deliver, so a call that left them
    // untouched would fail.
    bool handled = false, closeMe = true;
    for (QWidget *page : {record->tiAufgaben, record->fMitarbeiter.page, record->tiTermine}) {
        record->ShowPage(page);
        record->BackButtonClicked(handled, closeMe);
        QVERIFY(handled);
        QVERIFY(!closeMe);
        QCOMPARE(record->tcMain->currentWidget(), record->tiMain);
    }
    // On the main page the record leaves the back button to others. The loop left handled at true,
    // so the call has to write false itself to pass.
    record->BackButtonClicked(handled, closeMe);
    QVERIFY(!handled);
    QVERIFY(!closeMe);
}

// Goes through the appointments page: the load with its texts, the filter for one's own
// appointments, and linking a newly made one.
void tst_ProjektDetail::appointmentsListAndLinkWhatWasMade()
{
    ProjectDetailWorld &world = World();
    TProjekteMethodsDMClient *projekte = ClientModule2->GetProjekteMethodsDMClient();
    // A snapshot from before the record opens. It is not loaded again, so it still gives the old
    // count when the new appointment is checked at the end.
    std::unique_ptr<MemTable> linked = projekte->TerminList(10, false);
    QVERIFY(linked->RecordCount() >= 2);
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    // The option is found by its caption, so this text has to match the entry in the record's
    // option list.
    record->OptionClicked(QStringLiteral("Zugeordnete Termine"));
    QVERIFY(world.Idle());
    QCOMPARE(record->tcMain->currentWidget(), record->tiTermine);
    QCOMPARE(record->lvTermine->count(), linked->RecordCount());
    // Title, then the day it begins and who attends; one without staff ends after the day.
    linked->First();
    // The expected text includes the comma and the names, so the first linked appointment must
    // have staff assigned for this comparison to fit.
    const QString first
            = linked->FieldByName(QStringLiteral("bezeichnung")).AsString() + "\n"
              + DayNumber::ToDate(linked->FieldByName(QStringLiteral("beginn")).AsDateTime())
                        .toString(QStringLiteral("dd.MM.yyyy"))
              + ", " + linked->FieldByName(QStringLiteral("personal")).AsString();
    QCOMPARE(record->lvTermine->item(0)->text(), first);
    world.GrabBoth(QStringLiteral("projekt-termine"));

    record->chkMeine->setChecked(true);
    QVERIFY(world.Idle());
    const QList<QJsonArray> loads = world.Calls(QStringLiteral("TerminList"));
    QVERIFY(!loads.isEmpty());
    // The second parameter carries the tick. The last request counts here, because opening the
    // page has already sent one without it.
    QCOMPARE(loads.last().at(1).toBool(), true);
    QCOMPARE(record->lvTermine->count(), Rows(projekte->TerminList(10, true)));
    record->chkMeine->setChecked(false);
    QVERIFY(world.Idle());

    // An appointment made from the page is linked once and the page loads again with it.
    QList<int> listed;
    for (linked->First(); !linked->Eof(); linked->Next())
        listed << linked->FieldByName(QStringLiteral("nr")).AsInteger();
    // Finds the lowest number from 2 upwards that is not linked yet. With 2 and 3 linked it would
    // be 4.
    int made = 2;
    while (listed.contains(made))
        ++made;
    // From here on the requests are counted exactly. The test must not load the appointments
    // itself before the count of TerminList below, or it would count its own request.
    fserver->ClearLog();
    record->TerminCreated(made);
    QVERIFY(world.Idle());
    const QList<QJsonArray> adds = world.Calls(QStringLiteral("AddTermin"));
    QCOMPARE(adds.size(), 1);
    QCOMPARE(adds[0].at(0).toInt(), 10);
    QCOMPARE(adds[0].at(1).toInt(), made);
    QCOMPARE(world.Calls(QStringLiteral("TerminList")).size(), 1);
    QCOMPARE(record->lvTermine->count(), linked->RecordCount() + 1);
    // The same number reported again adds no second link, so the count of AddTermin stays at 1.
    record->TerminCreated(made);
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("AddTermin")).size(), 1);
}

// The customer column holds the text the hub's note shows for it, so the missing customer of
// project 12 is the word "null".
void tst_ProjektDetail::newDocumentGoesThroughTheHubOnce_data()
{
    QTest::addColumn<int>("projekt");
    QTest::addColumn<QString>("kunde");
    // Project 10 belongs to a customer, project 12 to none.
    QTest::newRow("with customer") << 10 << QStringLiteral("20071");
    QTest::newRow("without customer") << 12 << QStringLiteral("null");
}

void tst_ProjektDetail::newDocumentGoesThroughTheHubOnce()
{
    QFETCH(int, projekt);
    QFETCH(QString, kunde);
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(projekt);
    QVERIFY(record);
    QVERIFY(record->btnNeuerBeleg->isVisibleTo(record));
    record->btnNeuerBeleg->click();
    QVERIFY(record->mvBelegart->isVisible());
    QCOMPARE(record->mvBelegart->width(), 300);
    // The picker sits inside the panel of the record and is not the current screen, so it is
    // searched among the panel's children.
    auto *picker = record->mvBelegart->findChild<TBelegartStandIn *>();
    // Both are checked before the call, the picker and its callback, since the callback is empty
    // until the record has installed one.
    QVERIFY(picker && picker->onSelected);
    picker->onSelected(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"));
    QVERIFY(!record->mvBelegart->isVisible());
    auto *hub = qobject_cast<TBelegHubStandIn *>(world.Current());
    QVERIFY(hub);
    // A second tap while the hub of the first is open starts no second document.
    picker->onSelected(TVerkaufTyp::vtRechnung, QStringLiteral("Rechnung"));
    // The whole list is compared and not just its last entry, so a second InitKunde from the
    // repeated choice would show.
    QCOMPARE(Told(), QStringList{QStringLiteral("InitKunde(%1,%2,%3,Rechnung,%4)")
                                         .arg(kunde)
                                         .arg(projekt)
                                         .arg(int(TVerkaufTyp::vtRechnung))
                                         .arg(int(TInitFromTyp::iftProjekt))});
    fserver->ClearLog();
    hub->onCreated(4711);
    QVERIFY(world.Idle());
    QCOMPARE(Told().last(), QStringLiteral("Editor(4711,%1)").arg(int(TInitMode::imNormal)));
    // The record loads itself once after the document was made. The log was emptied just before,
    // so the load at its opening isn't counted.
    QCOMPARE(world.Calls(QStringLiteral("ProjektInfo")).size(), 1);
    QCOMPARE(record->tcMain->currentWidget(), record->tiMain);
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
}

// Taps each of the four attachments of project 10. Which of them open depends on the file's
// ending, and the photo and the PDF go to different viewers.
void tst_ProjektDetail::attachmentsOpenPhotosAndPdfsOnly()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    record->btnAnlagen->click();
    QVERIFY(world.Idle());
    auto *files = qobject_cast<TProjektImageListFr *>(world.Current());
    QVERIFY(files);
    QCOMPARE(files->ImageSize, 200);
    // "b.jpeg", "a.JPG", "c.pdf", "d.docx": only the upper-case JPG counts as a photo.
    QCOMPARE(files->ListView()->ItemCount(), 4);
    // The list has one entry per attachment, empty for what is no photo. So the position of a row
    // is also its position among the images, here 1 for the file 7302.
    QCOMPARE(files->Images(),
             (QStringList{QString(), QStringLiteral("7302"), QString(), QString()}));
    world.GrabBoth(QStringLiteral("projekt-anlagen"));

    // Neither the picture under "jpeg" nor the Word file opens anything.
    for (int index : {0, 3})
        files->MListView1ItemClick(index);
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), files);
    // A tap that opens nothing must not fetch the file either.
    QVERIFY(world.Calls(QStringLiteral("GetFile")).isEmpty());

    // The PDF is fetched and shown.
    files->MListView1ItemClick(2);
    QVERIFY(world.Idle());
    const QList<QJsonArray> fetched = world.Calls(QStringLiteral("GetFile"));
    QCOMPARE(fetched.size(), 1);
    // The file is asked for by its number as text; row 2 of the list is the file 7303.
    QCOMPARE(fetched[0].at(0).toString(), QStringLiteral("7303"));
    QCOMPARE(Told().size(), 1);
    // Cuts the four characters of "PDF " off the note. What remains must be a local path, because
    // the file is opened with it below.
    const QString path = Told().first().mid(4);
    QVERIFY2(Told().first().startsWith(QStringLiteral("PDF ")), qPrintable(Told().first()));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these characters, so the check shows that the fetched content was
    // written and not just an empty file made.
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    TServicesFr::Host().CloseFree();
    QVERIFY(world.Idle());

    // The photo opens the viewer with one entry per row, at its own place.
    QCOMPARE(world.Current(), files);
    files->MListView1ItemClick(1);
    QVERIFY(world.Idle());
    auto *preview = qobject_cast<TImagePreviewFr *>(world.Current());
    QVERIFY(preview);
    // The viewer gets the list with its empty entries. If they were left out, the photo would be
    // at position 0 and no longer match its row.
    QCOMPARE(preview->Images(), files->Images());
    QCOMPARE(preview->ImageIndex(), 1);
}

// Each row gives kind, first day, last day and the kinds of document expected, in the order the
// server returns them.
void tst_ProjektDetail::linkedDocumentsByKindAndDay_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<QStringList>("arts");
    // Project 10's documents of 1 to 6 March 2019: "R" paid, "R" unpaid, "U", "A", "L", "S".
    const QDate today = QDate::currentDate();
    const QStringList all{"R", "R", "U", "A", "L", "S"};
    // Today as both bounds still brings documents from 2019, so this pair works as no limit by
    // day. The page starts with it.
    QTest::newRow("the page's start: every kind, today twice") << 0 << today << today << all;
    QTest::newRow("invoices") << 1 << today << today << QStringList{"R", "R"};
    QTest::newRow("orders and invoices") << 15 << today << today << QStringList{"R", "R", "U"};
    // The last day is part of the range: with 1 to 2 March the second invoice has to be there as
    // well.
    QTest::newRow("the last day counts")
            << 0 << QDate(2019, 3, 1) << QDate(2019, 3, 2) << QStringList{"R", "R"};
    // Two different days do limit the result, and a year without documents gives an empty table,
    // not a missing one.
    QTest::newRow("outside the days")
            << 0 << QDate(2020, 1, 1) << QDate(2020, 12, 31) << QStringList{};
}

// Asks the server directly, without opening the record. The world is needed for the login alone.
void tst_ProjektDetail::linkedDocumentsByKindAndDay()
{
    QFETCH(int, art);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(QStringList, arts);
    World(); // logged on
    // An order without items, which leaves the sorting to the server.
    const TRechbuchOrderBy none;
    std::unique_ptr<MemTable> rows = ClientModule2->GetProjekteMethodsDMClient()->VerlinkungBelege(
            10, art, false, &none, DayNumber::FromDate(von), DayNumber::FromDate(bis));
    QVERIFY(rows);
    QCOMPARE(Arts(rows.get()), arts);
}

// In the sort column -1 means that no order item is sent. Kinds run from 0 to 15 and sort fields
// from 0 to 3, so 16, -1 and 4 lie just outside.
void tst_ProjektDetail::unknownKindOrSortIsRefused_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("message");
    // The server maps kinds and sort fields through its own lists; anything else is refused.
    QTest::newRow("kind past the last") << 16 << -1 << QStringLiteral("Unbekannte Belegart 16");
    QTest::newRow("negative kind") << -1 << -1 << QStringLiteral("Unbekannte Belegart -1");
    QTest::newRow("sort field past the last")
            << 0 << 4 << QStringLiteral("Sortierung 4 wird nicht unterstützt");
}

void tst_ProjektDetail::unknownKindOrSortIsRefused()
{
    QFETCH(int, art);
    QFETCH(int, sort);
    QFETCH(QString, message);
    World(); // logged on
    TRechbuchOrderBy orderby;
    // The cast lets a number without a name in the enumeration through, so that the refusal comes
    // from the server.
    if (sort >= 0)
        orderby.orderbyitems.emplace_back(TRechbuchOrderByField(sort), false);
    // Stays empty if nothing is thrown, and the check below then fails because the expected
    // message is not in it.
    QString error;
    try {
        ClientModule2->GetProjekteMethodsDMClient()->VerlinkungBelege(10, art, false, &orderby, 0,
                                                                      0);
    } catch (const Exception &e) {
        error = e.Message();
    }
    QVERIFY2(error.contains(message), qPrintable(error));
}

namespace {

// The order items of a logged order object (its JSON text).
QJsonArray OrderItems(const QJsonValue &orderby)
{
    // A step that is missing in the JSON gives an empty array and no error. A test that expects no
    // items must therefore also check that the text names "orderbyitems" at all.
    return QJsonDocument::fromJson(orderby.toString().toUtf8())
            .object()[QStringLiteral("fields")]
            .toObject()[QStringLiteral("orderbyitems")]
            .toArray();
}

// The numbers of the list's items from top to bottom, as the page shows them. Compared with
// LinkedBelege and LinkedKunden this tells what is displayed from what is stored.
QList<int> ItemNrs(TMListView *list)
{
    QList<int> nrs;
    for (int i = 0; i < list->ItemCount(); ++i)
        nrs << list->ItemData(i, QStringLiteral("nr")).toInt();
    return nrs;
}

// Takes over the table and reads one column in row order. The table must exist; an empty one gives
// an empty list.
QList<int> Numbers(std::unique_ptr<MemTable> rows, const char *field)
{
    QList<int> nrs;
    for (rows->First(); !rows->Eof(); rows->Next())
        nrs << rows->FieldByName(QLatin1String(field)).AsInteger();
    return nrs;
}

// The documents linked on the server, asked for with kind 0, no order and 0 as both days. The
// filter chosen on the page has no influence on it.
QList<int> LinkedBelege(int projekt)
{
    const TRechbuchOrderBy none;
    return Numbers(ClientModule2->GetProjekteMethodsDMClient()->VerlinkungBelege(projekt, 0, false,
                                                                                 &none, 0, 0),
                   "rechnr");
}

// The customers linked on the server, whatever the page has added and not yet saved.
QList<int> LinkedKunden(int projekt)
{
    return Numbers(ClientModule2->GetProjekteMethodsDMClient()->VerlinkungKunden(projekt),
                   "kundnr");
}

// Sets up links for a test with one request, without the page. The two arrays stay owned here and
// are freed on return. Tests call it before they open the record, so that the record loads these
// links.
void Link(int projekt, const QList<int> &belege, const QList<int> &kunden)
{
    const std::unique_ptr<TIntegerArray> b(
            TIntegerArray::CreateFrom(std::vector<qint32>(belege.cbegin(), belege.cend())));
    const std::unique_ptr<TIntegerArray> k(
            TIntegerArray::CreateFrom(std::vector<qint32>(kunden.cbegin(), kunden.cend())));
    ClientModule2->GetProjekteMethodsDMClient()->UpdateVerlinkung(projekt, b.get(), k.get());
}

// A tap on the item at this share of the list's width.
void Tap(TMListView *list, int index, double share)
{
    // The height comes from the item and the width from the visible area, because the list decides
    // by the place of the tap. In a list 800 wide, a share of 0.7 taps at 560 and 0.8 at 640, on
    // either side of the last quarter's start at 600.
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(int(list->viewport()->width() * share), item.center().y()));
}

} // namespace

// Opens the links page as a user would and checks the first request, the items of both tabs and
// the layout of the customers' columns.
void tst_ProjektDetail::linksPageShowsDocumentsAndCustomers()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    // The record's own load is dropped from the log, so the one request counted below belongs to
    // the page.
    fserver->ClearLog();
    record->btnOptionen->click();
    QList<QListWidgetItem *> entry
            = record->lvOption->findItems(QStringLiteral("Verlinkungen"), Qt::MatchExactly);
    QCOMPARE(entry.size(), 1);
    // Sends the signal of a tapped entry, so the record's own handler chooses the page.
    Q_EMIT record->lvOption->itemClicked(entry[0]);
    QVERIFY(world.Idle());
    QCOMPARE(record->tcMain->currentWidget(), record->tiVerlinkungen);
    QCOMPARE(record->tcVerlinkungen->currentWidget(), record->tiBeleg);
    QVERIFY(!record->btnSaveVerlinkung->isVisibleTo(record));

    // The first load: every kind, not only the user's own, no order, today as both bounds.
    const QList<QJsonArray> loads = world.Calls(QStringLiteral("VerlinkungBelege"));
    QCOMPARE(loads.size(), 1);
    const double today = DayNumber::FromDate(QDate::currentDate());
    QCOMPARE(loads[0].at(0).toInt(), 10);
    QCOMPARE(loads[0].at(1).toInt(), 0);
    QCOMPARE(loads[0].at(2).toBool(), false);
    QVERIFY2(loads[0].at(3).toString().contains(QStringLiteral("orderbyitems")),
             qPrintable(loads[0].at(3).toString()));
    QVERIFY(OrderItems(loads[0].at(3)).isEmpty());
    // The bounds are rounded down because they may carry a time of day, while the expected value
    // is a whole day.
    QCOMPARE(std::floor(loads[0].at(4).toDouble()), today);
    QCOMPARE(std::floor(loads[0].at(5).toDouble()), today);

    // A flag by state (none for 3), and for an invoice a dot, green when paid.
    struct
    {
        int nr;
        const char *flag;
        const char *dot;
    } const expected[] = {{900801, "signal_flag5 64x64", "dot_green 64x64"},
                          {900802, "signal_flag8 64x64", "dot_red 64x64"},
                          {900803, "signal_flag8 64x64", ""},
                          {900804, "signal_flag5 64x64", ""},
                          {900805, "signal_flag2 64x64", ""},
                          {900806, "", ""}};
    TMListView *belege = record->lvBeleg;
    // The count is checked before the loop, which reads the items by position.
    QCOMPARE(belege->ItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(belege->ItemData(i, QStringLiteral("nr")).toInt(), expected[i].nr);
        QCOMPARE(belege->ItemData(i, QStringLiteral("Image#name")).toString(),
                 QLatin1String(expected[i].flag));
        QCOMPARE(belege->ItemData(i, QStringLiteral("ImageMiddle#name")).toString(),
                 QLatin1String(expected[i].dot));
    }
    // The expected sum goes through the same function as on the page, so the test doesn't fix a
    // currency format.
    QCOMPARE(belege->ItemData(0, QStringLiteral("TextRight")).toString(),
             TVelkoraFr::MoneyStr(119.0));
    const QString detail = belege->ItemData(0, QStringLiteral("Detail")).toString();
    QVERIFY2(detail.startsWith(QStringLiteral("R - 900801 - 01.03.2019\n")), qPrintable(detail));
    QVERIFY(!belege->ItemData(0, QStringLiteral("Text")).toString().isEmpty());
    world.GrabBoth(QStringLiteral("projekt-verlinkungen-belege"));
    record->btnBelegArt->click();
    QCOMPARE(record->tcBeleg->currentWidget(), record->tiBelegArt);
    world.GrabBoth(QStringLiteral("projekt-verlinkungen-art"));
    record->btnSort->click();
    QCOMPARE(record->tcBeleg->currentWidget(), record->tiBelegSort);
    world.GrabBoth(QStringLiteral("projekt-verlinkungen-sortierung"));

    // The customers: loaded when their tab shows, three columns of three lines.
    record->tcVerlinkungen->setCurrentWidget(record->tiKunde);
    QVERIFY(world.Idle());
    QVERIFY(!record->rectVerlinkBelegOptions->isVisibleTo(record));
    // Exactly one load: it comes when the tab is first shown, not with the documents.
    QCOMPARE(world.Calls(QStringLiteral("VerlinkungKunden")).size(), 1);
    TMListView *kunden = record->lvKunde;
    QCOMPARE(ItemNrs(kunden), (QList<int>{20071, 20024}));
    // Reads the given text line of the second item, the customer 20024, which has a title and an
    // extra name to be joined with a comma.
    const auto text = [kunden](int n) {
        return kunden->ItemData(1, QStringLiteral("Text%1").arg(n)).toString();
    };
    QVERIFY2(text(1).endsWith(QStringLiteral(", Dr.")), qPrintable(text(1)));
    QVERIFY2(text(4).endsWith(QStringLiteral(", Niederlassung Nord")), qPrintable(text(4)));
    QCOMPARE(text(5), QStringLiteral("20024"));
    // The first customer has nothing to add to the name, so the joined text must not end with a
    // comma.
    QVERIFY(!kunden->ItemData(0, QStringLiteral("Text1")).toString().endsWith(QLatin1Char(',')));
    const int width = kunden->viewport()->width();
    // The right column is 90 wide and the rest is shared by two equal ones. At a width of 990 this
    // gives 450 each, and the columns start at 0, 450 and 900.
    const int w = (width - 90) / 2;
    QHash<QString, QRectF> placed;
    for (const TPlacedObject &o :
         kunden->ItemObjects(0, QRectF(0, 0, width, kunden->ItemAppearance()->ItemHeight())))
        placed.insert(o.object.name, o.rect);
    for (const auto &[name, left] : {std::pair{"Text3", 0}, std::pair{"Text4", 1},
                                     std::pair{"Text6", 1}, std::pair{"Text9", 2}}) {
        // The second value of the pair is the column: 0 starts at the left edge, 1 after the first
        // column, 2 at 90 before the right edge.
        const int x = left == 0 ? 0 : left == 1 ? w : width - 90;
        // Up to 10 pixels of margin inside the column are accepted.
        QVERIFY2(placed.value(QLatin1String(name)).left() >= x
                         && placed.value(QLatin1String(name)).left() < x + 10,
                 name);
    }
    QVERIFY(placed.value(QStringLiteral("Text9")).right() <= width);
    world.GrabBoth(QStringLiteral("projekt-verlinkungen-kunden"));
}

// Kind and sorting behave differently: a chosen kind loads at once, while captions of the sorting
// can be tapped several times before "OK" sends one request.
void tst_ProjektDetail::documentKindAndSortLoadWhatWasChosen()
{
    ProjectDetailWorld &world = World();
    TProjektDetailFr *record = world.Record(10);
    QVERIFY(record);
    record->ShowPage(record->tiVerlinkungen);
    QVERIFY(world.Idle());

    // A kind is sent by its place in the list and loads at once.
    for (const auto &[art, name, count] :
         {std::tuple{15, "AuftraegeRechnungen", 3}, std::tuple{0, "Alles", 6}}) {
        // Emptied in each round, so that each choice is seen to cause one request. The second
        // round goes back to kind 0 and must bring all six documents again.
        fserver->ClearLog();
        record->btnBelegArt->click();
        QCOMPARE(record->CustSelArt->TextByVal(art), QLatin1String(name));
        record->CustSelArt->ListView1ItemClick(art);
        QVERIFY(world.Idle());
        QCOMPARE(record->tcBeleg->currentWidget(), record->tiBelegList);
        const QList<QJsonArray> loads = world.Calls(QStringLiteral("VerlinkungBelege"));
        QCOMPARE(loads.size(), 1);
        QCOMPARE(loads[0].at(1).toInt(), art);
        QCOMPARE(record->lvBeleg->ItemCount(), count);
        QCOMPARE(record->btnBelegArt->text(), QLatin1String(name));
    }

    // A caption sorts ascending at its first tap, descending at the next; only "OK" loads.
    fserver->ClearLog();
    record->btnSort->click();
    QListWidget *sort = record->lvSort;
    // Each caption holds its direction under UserRole, true for descending, and the name of its
    // arrow picture in the role after it.
    const auto arrow = [sort](int row) {
        return sort->item(row)->data(Qt::UserRole + 1).toString();
    };
    QVERIFY(arrow(2).isEmpty());
    for (const auto &[desc, shown] :
         {std::pair{false, "arrow_up 32x32"}, std::pair{true, "arrow_down 32x32"}}) {
        // The same row is tapped twice: the first tap gives ascending with the arrow up, the
        // second descending with the arrow down.
        record->SortItemClick(2);
        QCOMPARE(sort->item(2)->data(Qt::UserRole).toBool(), desc);
        QCOMPARE(arrow(2), QLatin1String(shown));
        QVERIFY(arrow(0).isEmpty());
    }
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("VerlinkungBelege")).isEmpty());
    record->btnSortOK->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> loads = world.Calls(QStringLiteral("VerlinkungBelege"));
    QCOMPARE(loads.size(), 1);
    const QJsonArray order = OrderItems(loads[0].at(3));
    // Two taps on one caption leave one order item, a pair of sort field and descending flag.
    QCOMPARE(order.size(), 1);
    QCOMPARE(order[0].toArray().at(0).toInt(), int(TRechbuchOrderByField::robsumme));
    QCOMPARE(order[0].toArray().at(1).toBool(), true);
    QCOMPARE(ItemNrs(record->lvBeleg),
             (QList<int>{900806, 900805, 900804, 900803, 900802, 900801}));
    // Another caption starts afresh and takes the arrow.
    record->SortItemClick(0);
    QCOMPARE(sort->item(0)->data(Qt::UserRole).toBool(), false);
    QVERIFY(arrow(2).isEmpty());
    // The row that lost the arrow keeps its stored direction. Which caption is in use can
    // therefore not be read from the direction alone, the arrow tells it.
    QCOMPARE(sort->item(2)->data(Qt::UserRole).toBool(), true);
}

// Captions are matched without regard to case, as the mixed spellings show. An unknown one throws
// with the caption in the message and doesn't fall back to some field.
void tst_ProjektDetail::sortCaptions()
{
    using ProjektLinkRules::SortFieldOf;
    QCOMPARE(SortFieldOf(QStringLiteral("RechNr")), TRechbuchOrderByField::robrechnr);
    QCOMPARE(SortFieldOf(QStringLiteral("name")), TRechbuchOrderByField::robname);
    QCOMPARE(SortFieldOf(QStringLiteral("SUMME")), TRechbuchOrderByField::robsumme);
    QCOMPARE(SortFieldOf(QStringLiteral("Datum")), TRechbuchOrderByField::robdatum);
    QString error;
    try {
        SortFieldOf(QStringLiteral("Kunde"));
    } catch (const Exception &e) {
        error = e.Message();
    }
    QCOMPARE(error, QStringLiteral("Sort type Kunde is not implemented!"));
}

// The place of a tap decides between selecting and opening, and the removal works on the
// selection. Both tabs follow the same rule.
void tst_ProjektDetail::tapSelectsOnTheLeftAndOpensOnTheRight()
{
    // Project 12 has no links of its own: an invoice and an order and a customer are linked.
    ProjectDetailWorld &world = World();
    Link(12, {900801, 900803}, {20024});
    TProjektDetailFr *record = world.Record(12);
    QVERIFY(record);
    record->ShowPage(record->tiVerlinkungen);
    QVERIFY(world.Idle());
    TMListView *belege = record->lvBeleg;
    QCOMPARE(ItemNrs(belege), (QList<int>{900801, 900803}));

    // Nothing selected: nothing to remove, nothing sent.
    fserver->ClearLog();
    record->btnVerlinkungEntfernen->click();
    QVERIFY(world.Idle());
    QVERIFY(world.Calls(QStringLiteral("DeleteVerlinkungBeleg")).isEmpty());
    QCOMPARE(belege->ItemCount(), 2);

    // A tap left of the last quarter only selects; the removal takes the selected document.
    Tap(belege, 1, 0.7);
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    QCOMPARE(belege->SelectedIndex(), 1);
    // No note means that the editor was not opened by the tap on the left.
    QVERIFY(Told().isEmpty());
    record->btnVerlinkungEntfernen->click();
    QVERIFY(world.Idle());
    const QList<QJsonArray> removed = world.Calls(QStringLiteral("DeleteVerlinkungBeleg"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed[0].at(0).toInt(), 12);
    QCOMPARE(removed[0].at(1).toInt(), 900803);
    QCOMPARE(ItemNrs(belege), QList<int>{900801});
    // The list and the server are compared separately: the item has to leave the page, and the
    // link has to be gone where it is stored.
    QCOMPARE(LinkedBelege(12), QList<int>{900801});

    // On the last quarter the tap opens the document.
    Tap(belege, 0, 0.8);
    QVERIFY(world.Idle());
    // The single note shows that neither the tap on the left nor the removal opened a document
    // before.
    QCOMPARE(Told(),
             QStringList{QStringLiteral("Editor(900801,%1)").arg(int(TInitMode::imNormal))});
    TServicesFr::Host().CloseFree();
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);

    // The same on the customers tab: the record opens on the right, the link goes on the left.
    record->tcVerlinkungen->setCurrentWidget(record->tiKunde);
    QVERIFY(world.Idle());
    TMListView *kunden = record->lvKunde;
    QCOMPARE(ItemNrs(kunden), QList<int>{20024});
    Tap(kunden, 0, 0.9);
    QVERIFY(world.Idle());
    QVERIFY(world.Current() != record);
    QCOMPARE(world.Current()->metaObject()->className(), "TKundenDetailFr");
    TServicesFr::Host().CloseFree();
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    // Selects the customer for the removal. The same button serves both tabs, and the one in front
    // decides between DeleteVerlinkungKunde and DeleteVerlinkungBeleg.
    Tap(kunden, 0, 0.2);
    record->btnVerlinkungEntfernen->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("DeleteVerlinkungKunde")).size(), 1);
    QCOMPARE(kunden->ItemCount(), 0);
    QVERIFY(LinkedKunden(12).isEmpty());
}

// Added links live on the page until they are saved. The save has to send the full set of links,
// including documents that the chosen kind hides.
void tst_ProjektDetail::addedLinksWaitForTheirSave()
{
    // Project 16 has its customer 20113 and an order linked; the page shows invoices only.
    ProjectDetailWorld &world = World();
    Link(16, {900803}, {20113});
    TProjektDetailFr *record = world.Record(16);
    QVERIFY(record);
    record->ShowPage(record->tiVerlinkungen);
    QVERIFY(world.Idle());
    // Kind 1 shows invoices, so the linked order 900803 disappears from the page although it is
    // still linked.
    record->CustSelArt->ListView1ItemClick(1);
    QVERIFY(world.Idle());
    QCOMPARE(record->lvBeleg->ItemCount(), 0);
    fserver->ClearLog();

    // A document from the search joins the list at once and closes the search.
    record->btnNeueVerlinkung->click();
    QVERIFY(world.Idle());
    auto *search = qobject_cast<TRechSucheStandIn *>(world.Current());
    QVERIFY(search);
    search->rows.AppendRecord({900802, QStringLiteral("R"), QStringLiteral("Kunde"),
                               QStringLiteral("Karl"), 238.0, 43526.4, QStringLiteral("anna"), 0,
                               0});
    search->Choose(900802);
    QVERIFY(world.Idle());
    QCOMPARE(world.Current(), record);
    QCOMPARE(ItemNrs(record->lvBeleg), QList<int>{900802});
    QCOMPARE(record->lvBeleg->ItemData(0, QStringLiteral("ImageMiddle#name")).toString(),
             QStringLiteral("dot_red 64x64"));
    // The button appears once there is something unsaved, which is how the user learns that the
    // link isn't stored yet.
    QVERIFY(record->btnSaveVerlinkung->isVisibleTo(record));
    // Linked already, also where the page does not show it: the search stays open.
    for (const int nr : {900802, 900803}) {
        // Each turn opens a new search. 900802 was added a moment ago and is not saved, 900803 is
        // linked but hidden by the kind, and both must be refused.
        record->btnNeueVerlinkung->click();
        QVERIFY(world.Idle());
        search = qobject_cast<TRechSucheStandIn *>(world.Current());
        QVERIFY(search);
        search->Choose(nr);
        QVERIFY(world.Idle());
        QCOMPARE(world.Current(), search);
        // The refused choice leaves the search open, so the test closes it before the next turn.
        TServicesFr::Host().CloseFree();
        QVERIFY(world.Idle());
    }
    QCOMPARE(record->lvBeleg->ItemCount(), 1);

    // A customer linked already changes nothing; another one joins.
    record->tcVerlinkungen->setCurrentWidget(record->tiKunde);
    QVERIFY(world.Idle());
    // Plays the answer of the customer search twice. 20113 is the project's own customer and must
    // keep its item, 20024 is new and goes to the end.
    record->KundeLinked(20113, QStringLiteral("Schon da"));
    record->KundeLinked(20024, QStringLiteral("Dr. Neu"));
    QCOMPARE(ItemNrs(record->lvKunde), (QList<int>{20113, 20024}));
    QCOMPARE(record->lvKunde->ItemData(1, QStringLiteral("Text1")).toString(),
             QStringLiteral("Dr. Neu"));
    // Up to here nothing was sent: the new document and the new customer exist on the page alone.
    QVERIFY(world.Calls(QStringLiteral("UpdateVerlinkung")).isEmpty());

    // Saved once, with every link of the project, also the one the filter hides.
    fserver->AddFault({{"method", "UpdateVerlinkung"}, {"delayMs", 400}});
    // The delay keeps the first save running while the second click arrives, so one request shows
    // that the second was ignored.
    record->btnSaveVerlinkung->click();
    record->btnSaveVerlinkung->click();
    QVERIFY(world.Idle());
    QCOMPARE(world.Calls(QStringLiteral("UpdateVerlinkung")).size(), 1);
    QVERIFY(!record->btnSaveVerlinkung->isVisibleTo(record));
    // 900803 never appeared in the list under this kind. It would be missing here if the save had
    // sent the visible items only.
    QCOMPARE(LinkedBelege(16), (QList<int>{900802, 900803}));
    QCOMPARE(LinkedKunden(16), (QList<int>{20113, 20024}));

    // While editing the button stays hidden: an added link goes with the project's save.
    record->ShowPage(record->tiMain);
    record->btnEdit->click();
    record->ShowPage(record->tiVerlinkungen);
    record->tcVerlinkungen->setCurrentWidget(record->tiKunde);
    // Waits for the customers to be loaded, so that the link added next joins the full list.
    QVERIFY(world.Idle());
    record->KundeLinked(20030, QStringLiteral("Neu"));
    QVERIFY(!record->btnSaveVerlinkung->isVisibleTo(record));
    record->ShowPage(record->tiMain);
    record->btnApply->click();
    QVERIFY(world.Idle());
    QCOMPARE(record->GetCurrentMode(), TCurrentMode::Normal);
    // The project's own save carries the added customer, and the links saved before are still
    // there along with it.
    QCOMPARE(LinkedKunden(16), (QList<int>{20113, 20024, 20030}));
    QCOMPARE(LinkedBelege(16), (QList<int>{900802, 900803}));
}

VELKORA_TEST_MAIN(tst_ProjektDetail)
#include "tst_ProjektDetail.moc"
