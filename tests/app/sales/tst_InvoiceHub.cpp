// The sales hub in the real shell against the reference server, with its real search list and
// kind picker. The editor and the document view are stand-ins that record what the hub asks of
// them and raise the events a user's actions would raise: the editor does not save yet and the
// document view belongs to an area still to come.

#include "SalesWorld.h"
#include "app/sales/BelegartSelFr.h"
#include "app/sales/InvoiceDetailFr.h"
#include "app/sales/InvoiceFr.h"
#include "app/sales/InvoiceSettings.h"
#include "app/sales/RechSucheFr.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/ListView.h"
#include "gui/framework/MainOptionsFr.h"
#include "support/TestMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace {

QStringList &Told()
{
    // One list for the whole process: the frames are created through the screen registry, so the
    // tests can't hand them a list of their own to write into.
    static QStringList told;
    return told;
}

// The editor as the hub sees it; its state is what the test sets.
class TEditorStandIn : public TServicesFr, public IInvoiceDetail
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(TVerkaufTyp typ, const QString &caption, TInitFromTyp) override
    {
        // The kind goes in as its enum number, so an invoice reads "new 1 Rechnung". nummer stays
        // unset here, which is what makes the document count as unsaved.
        Told() << QStringLiteral("new %1 %2").arg(int(typ)).arg(caption);
    }
    void Init(int nr, TInitMode mode, TVerkaufTyp, TInitFromTyp) override
    {
        Told() << QStringLiteral("open %1 %2").arg(nr).arg(int(mode));
        // Having a number is what tells a saved document from a new one: from here on
        // IsCreatingOrEditing answers false, even when the mode was imEdit.
        nummer = nr;
    }
    void InitFrom(std::optional<int> kundnr, int anr, TInitFromTyp, bool, bool) override
    {
        // A missing customer number is written as 0, so the text always has two numbers.
        Told() << QStringLiteral("customer %1 %2").arg(kundnr.value_or(0)).arg(anr);
    }
    void InitFrom(const QList<int> &artnrs) override
    {
        QStringList list;
        for (int a : artnrs)
            list << QString::number(a);
        Told() << QStringLiteral("articles %1").arg(list.join(QLatin1Char(',')));
    }
    void EnableEditMode() override { Told() << QStringLiteral("edit"); }
    void ScanModeActive(bool on) override { Told() << QStringLiteral("scan %1").arg(on); }
    void ToggleSecrets(bool) override {}
    // Derived from the number alone. The back button rows "saved" and "new" differ for the hub
    // through this answer.
    bool IsCreatingOrEditing() const override { return !nummer; }
    std::optional<int> BelegNR() const override { return nummer; }
    bool IsDetailPanelVisible() const override { return detailPanel; }
    void HideDetailPanel() override { detailPanel = false; }
    bool IsOnFirstPage() const override { return firstPage; }
    void ShowFirstPage() override { firstPage = true; }
    // Kept rather than called: a test raises the event itself, as with created(4711), and so
    // decides the moment at which the hub hears of it.
    void SetOnInvoiceCreated(TOnInvoiceCreated e) override { created = std::move(e); }
    void SetOnRequestChangeView(TOnRequestChangeView e) override { changeView = std::move(e); }
    void SetOnEditingBegun(TEditingBeginEvent) override {}
    void SetOnEditingFinished(TEditingFinishEvent) override {}
    void SetOnPnlOptionShown(TOnPnlOptionShown) override {}
    void SetOnFakturieren(TFakturierenEvent) override {}

    std::optional<int> nummer;
    // Set directly by the back button test to put the editor into a state. The hub's
    // HideDetailPanel and ShowFirstPage calls change them back, which the test then reads.
    bool detailPanel = false;
    bool firstPage = true;
    TOnInvoiceCreated created;
    TOnRequestChangeView changeView;
};

// The read-only document view.
class TDocumentViewStandIn : public TServicesFr, public IBelegeDetailScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init(int belegnr) override { Told() << QStringLiteral("view %1").arg(belegnr); }
    // This handler takes the number and the mode as an int, while the editor's handler of the same
    // type name also takes the asking frame and the enum. The two can't be exchanged.
    void SetOnRequestChangeView(TOnRequestChangeView h) override { changeView = std::move(h); }
    void SetOnRequestEditMode(TOnRequestChangeView) override {}
    TOnRequestChangeView changeView;
};

// The sales card index of the hub's tab.
class TKarteiListStandIn : public TServicesFr, public IKarteiList
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    void Init() override { Told() << QStringLiteral("init"); }
    // Worded differently from Init, so a comparison with "init" fails if the hub takes this way
    // instead.
    void InitWithoutOptions() override { Told() << QStringLiteral("init without options"); }
    void SetCurrentGroup(int level, int id, const QString &caption) override
    {
        Told() << QStringLiteral("group %1 %2 %3").arg(level).arg(id).arg(caption);
    }
    void SetDateVonBis(const QDateTime &, const QDateTime &) override {}
    void SetFilListSpec(const QList<int> &) override {}
    void SetOnSelected(TSelectEvent) override {}
    bool IsMapRequired() const override { return false; }
    void SetIsMapRequired(bool) override {}
};

} // namespace

class tst_InvoiceHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void fromTheMenu();
    void createdEvents_data();
    void createdEvents();
    void infoAndChangeSwapViewsOnTheSameNumber();
    void backButton_data();
    void backButton();
    void waitingArticlesGoIntoTheFirstNewDocumentOnly();
    void narrowFormHidesTheListOnceADocumentOpens();
    void switchesInTheSideOptionsWhileTheHubShows();
    void looks();
    // Qt Test runs the slots in declaration order and this one leaves the world logged on as
    // admin, so the slots declared below it run under that log-on. Tests that need anna's
    // documents or a new document belong above it.
    void userWithoutSalespersonGetsNoEditor();
    void groupOpensTheCardIndexOnIt_data();
    void groupOpensTheCardIndexOnIt();

private:
    TInvoiceFr *OpenHub();
    // Null when the detail is empty or shows another frame, such as the document view, so a
    // QVERIFY on the result also checks which view is showing.
    TEditorStandIn *Editor(TInvoiceFr *hub) const
    {
        return qobject_cast<TEditorStandIn *>(hub->DetailFrame());
    }
    // Presses "new document" and picks the first kind (an invoice for anna).
    TEditorStandIn *NewDocument(TInvoiceFr *hub);

    // Declared before the world, which is built on it: members are destroyed in reverse order, so
    // the world goes first and the server last.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
};

void tst_InvoiceHub::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Unregister(kInvoiceDetailScreen.ClassName());
    registry.RegisterStandIn<TEditorStandIn>(kInvoiceDetailScreen);
    registry.RegisterStandIn<TDocumentViewStandIn>(kBelegeDetailScreen);
    registry.Unregister(kKarteiPositionList.ClassName());
    registry.RegisterStandIn<TKarteiListStandIn>(kKarteiPositionList);
}

void tst_InvoiceHub::init()
{
    Told().clear();
    // Undoes the narrow size a test may have left behind, since the form is shared by all tests.
    fworld->form->resize(1024, 768);
}

void tst_InvoiceHub::cleanup()
{
    // A failed check leaves its test at once and may leave a question open, and the admin test
    // ends with its message still showing. It is answered before the frames are closed.
    if (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // Loops because closing one hub may bring another to the front; it ends when the current frame
    // is no hub.
    while (qobject_cast<TInvoiceFr *>(fworld->form->CurrentFrame()))
        fworld->form->CloseFree();
    fworld->Release();
}

TInvoiceFr *tst_InvoiceHub::OpenHub()
{
    // The cast gives null if the frame now in front is not the hub. The search list may still be
    // filling when this returns, which is why tests that count its rows poll for them.
    auto *hub = qobject_cast<TInvoiceFr *>(
            fworld->form->OpenFrame(kInvoiceScreen.ClassName(), {}, false));
    SalesWorld::Idle();
    fworld->Tick();
    return hub;
}

TEditorStandIn *tst_InvoiceHub::NewDocument(TInvoiceFr *hub)
{
    hub->btnNewClick();
    SalesWorld::Idle();
    fworld->Tick();
    // Null is an expected result here: a user without a salesperson gets a message instead of the
    // popover, and the admin test relies on this return.
    if (!hub->BelegartPopoverShown())
        return nullptr;
    hub->findChild<TBelegartSelFr *>()->ItemClick(0);
    return Editor(hub);
}

// The list shows anna's four documents of today; the detail is empty; only btnNew shows.
void tst_InvoiceHub::fromTheMenu()
{
    // Emptied before the hub opens, so the single search counted below is the one that opening it
    // caused; a second fetch of the day's list would fail the test.
    fserver->ClearLog();
    TInvoiceFr *hub = OpenHub();
    QVERIFY(hub);
    auto *list = hub->findChild<TRechSucheFr *>();
    QVERIFY(list);
    QTRY_COMPARE(list->ListView1->ItemCount(), 4);
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchRechbuchOfDay")).size(), 1);
    QVERIFY(!hub->DetailFrame());
    // isVisibleTo asks whether the button would show if the hub did, so the answer doesn't depend
    // on the state of the windows around the hub.
    QVERIFY(hub->btnNew->isVisibleTo(hub));
    QVERIFY(!hub->btnZoom->isVisibleTo(hub));
    QVERIFY(hub->SidePanelShown());
}

void tst_InvoiceHub::createdEvents_data()
{
    // The number picks the way the hub is opened in createdEvents; the other three columns say
    // what must follow once the editor reports document 4711 as created.
    QTest::addColumn<int>("opener"); // 0 menu, 1 repair order (OnBelegCreated), 2 articles
    QTest::addColumn<bool>("hubStays");
    QTest::addColumn<bool>("searchedAgain");
    QTest::addColumn<QStringList>("openerGot");
    QTest::newRow("from the menu: list again, document reopened")
            << 0 << true << true << QStringList();
    QTest::newRow("repair order: the hub closes, the opener gets the number")
            << 1 << false << false << QStringList{"4711"};
    QTest::newRow("articles: the opener gets the number, the hub stays")
            << 2 << true << false << QStringList{"4711"};
}

void tst_InvoiceHub::createdEvents()
{
    QFETCH(int, opener);
    QFETCH(bool, hubStays);
    QFETCH(bool, searchedAgain);
    QFETCH(QStringList, openerGot);
    QStringList got;
    // Writes into a local by reference, so the hub must not call it after the test has returned.
    // The only created event is raised further down in this same test.
    auto gets = [&got](int nr) {
        got << QString::number(nr);
    };
    TInvoiceFr *hub = OpenHub();
    TEditorStandIn *editor = nullptr;
    // The three ways differ in how the editor appears: InitKunde brings it at once with the kind
    // given, waiting articles bring the popover unasked, and from the menu the new button has to
    // be pressed first.
    if (opener == 1) {
        hub->InitKunde(20001, 17, TVerkaufTyp::vtRechnung, QStringLiteral("Reparatur"),
                       TInitFromTyp::iftReparatur, gets);
        editor = Editor(hub);
    } else if (opener == 2) {
        // The kind popover comes by itself for the waiting article.
        hub->InitArtikelHub({4}, gets);
        QTRY_VERIFY(hub->BelegartPopoverShown());
        hub->findChild<TBelegartSelFr *>()->ItemClick(0);
        editor = Editor(hub);
    } else {
        editor = NewDocument(hub);
    }
    QVERIFY(editor);
    // Opening the hub has already searched and the editor has already been told things. Both
    // records are emptied here so that what follows comes from the created event alone.
    fserver->ClearLog();
    Told().clear();
    editor->created(4711);
    QVERIFY(SalesWorld::Idle());
    fworld->Release();
    QCOMPARE(got, openerGot);
    // Only the pointer's value is compared. In the repair order row the hub has been closed by
    // now, so nothing may be called on it after the event.
    QCOMPARE(fworld->form->CurrentFrame() == hub, hubStays);
    QCOMPARE(fserver->LogOf(QStringLiteral("SearchRechbuchOfDay")).size() == 1, searchedAgain);
    // The hub reopens the new document as if it had been picked in the list, with the same mode 0
    // that selecting document 5 gives elsewhere.
    if (opener == 0)
        QCOMPARE(Told(), QStringList{"open 4711 0"});
}

// The editor's "Info" swaps to the document view of the same number; its "Beleg ändern" swaps
// back to the editor in change mode; each only once the asking frame's event has returned.
void tst_InvoiceHub::infoAndChangeSwapViewsOnTheSameNumber()
{
    TInvoiceFr *hub = OpenHub();
    hub->OnItemIsSelected(5);
    TEditorStandIn *editor = Editor(hub);
    QVERIFY(editor);
    QCOMPARE(Told(), QStringList{"open 5 0"});
    // Raised with the editor as the asking frame. The hub only notes the wish now; the swap
    // happens during the Tick that follows the next check.
    editor->changeView(editor, 5, TInitMode::imNormal);
    QCOMPARE(hub->DetailFrame(), editor); // not inside the editor's own event
    fworld->Tick();
    auto *view = qobject_cast<TDocumentViewStandIn *>(hub->DetailFrame());
    QVERIFY(view);
    QCOMPARE(hub->ViewType(), TInvoiceFr::TViewType::Grid);
    view->changeView(5, int(TInitMode::imEdit));
    fworld->Tick();
    // The editor is fetched anew because the earlier pointer belongs to a frame that was swapped
    // out and may be gone.
    QVERIFY(Editor(hub));
    QCOMPARE(hub->ViewType(), TInvoiceFr::TViewType::Rich);
    // Three entries and no more: each swap starts its frame once, and the last one carries imEdit,
    // logged as 1, where the first opening had 0.
    QCOMPARE(Told(), (QStringList{"open 5 0", "view 5", "open 5 1"}));
}

void tst_InvoiceHub::backButton_data()
{
    // The state column picks the setup and the after column the check. The two "new" rows share a
    // setup and differ only in the answer given to the question.
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty: the hub closes") << "empty" << false << false << "empty";
    QTest::newRow("card-index page: back to the documents")
            << "kartei" << false << true << "documents";
    QTest::newRow("detail panel: only it closes") << "panel" << false << true << "editor";
    QTest::newRow("second page: to the first") << "page" << false << true << "editor";
    QTest::newRow("saved document: emptied") << "saved" << false << true << "empty";
    QTest::newRow("unsaved new, Nein: kept") << "new" << false << true << "editor";
    QTest::newRow("unsaved new, Ja: emptied") << "new" << true << true << "empty";
}

void tst_InvoiceHub::backButton()
{
    QFETCH(QString, state);
    QFETCH(bool, answerYes);
    QFETCH(bool, handled);
    QFETCH(QString, after);
    TInvoiceFr *hub = OpenHub();
    TEditorStandIn *editor = nullptr;
    if (state == QLatin1String("kartei")) {
        hub->ButtonClicked(QStringLiteral("Verkaufskartei"));
        QCOMPARE(hub->TabControl1->currentWidget(), hub->tiKartei);
    } else if (state == QLatin1String("new")) {
        editor = NewDocument(hub);
    } else if (state != QLatin1String("empty")) {
        hub->OnItemIsSelected(5);
        editor = Editor(hub);
        // Each state sets at most one flag away from its default. With "saved" neither differs, so
        // the hub finds nothing to close or turn back and empties the detail.
        editor->detailPanel = state == QLatin1String("panel");
        editor->firstPage = state != QLatin1String("page");
    }
    // Started with the opposite of what is expected of closeMe, so the hub has to write false into
    // it itself; an untouched value would fail.
    bool wasHandled = false, closeMe = true;
    hub->BackButtonClicked(wasHandled, closeMe);
    QVERIFY(!closeMe);
    QCOMPARE(wasHandled, handled);
    // The step already counts as handled while the question is still open; the answer decides
    // afterwards whether the document is kept or emptied.
    if (state == QLatin1String("new")) {
        QCOMPARE(fworld->DialogText(), QStringLiteral("Wollen Sie wirklich abbrechen?"));
        fworld->Answer(answerYes);
    }
    fworld->Tick();
    if (after == QLatin1String("empty"))
        QVERIFY(!hub->DetailFrame());
    // Comparing with the earlier pointer shows that the same frame stayed and was not opened
    // again. One condition serves both the panel and the page row, as the flag a row didn't touch
    // already has the wanted value.
    if (after == QLatin1String("editor")) {
        QCOMPARE(Editor(hub), editor);
        QVERIFY(!editor->detailPanel && editor->firstPage);
    }
    if (after == QLatin1String("documents"))
        QCOMPARE(hub->TabControl1->currentWidget(), hub->tiInvoice);
}

// Opened with articles, the kind popover comes by itself; the chosen kind's new document takes
// them, and a further new document of the same hub starts empty.
void tst_InvoiceHub::waitingArticlesGoIntoTheFirstNewDocumentOnly()
{
    TInvoiceFr *hub = OpenHub();
    hub->InitArtikelHub({4, 11}, [](int) {});
    QTRY_VERIFY(hub->BelegartPopoverShown());
    hub->findChild<TBelegartSelFr *>()->ItemClick(0);
    QVERIFY(!hub->BelegartPopoverShown());
    QCOMPARE(Told(), (QStringList{"new 1 Rechnung", "articles 4,11"}));
    Told().clear();
    QVERIFY(NewDocument(hub));
    // No "articles" entry this time: the hub let go of 4 and 11 when it handed them to the first
    // document.
    QCOMPARE(Told(), QStringList{"new 1 Rechnung"});
}

void tst_InvoiceHub::narrowFormHidesTheListOnceADocumentOpens()
{
    // Resized before the hub opens, so that the hub is laid out narrow from the start.
    fworld->form->resize(400, 720);
    TInvoiceFr *hub = OpenHub();
    // Lets pending layout work run before widths are read; without it they could still be those
    // from before the resize.
    QCoreApplication::processEvents();
    QVERIFY(hub->SidePanelShown());
    QVERIFY(hub->mv->width() >= hub->width() - 1); // the list takes the whole width
    hub->OnItemIsSelected(5);
    QCoreApplication::processEvents();
    QVERIFY(!hub->SidePanelShown());
    QVERIFY(hub->PnlContent->isVisible());
}

// The three switches are in the side options while the hub shows; a tap turns the global
// property and the stored setting together, and scan mode reaches the open editor.
void tst_InvoiceHub::switchesInTheSideOptionsWhileTheHubShows()
{
    TInvoiceFr *hub = OpenHub();
    hub->OnItemIsSelected(5);
    TMainOptionsFr *options = fworld->form->GetMainOptions();
    // Counts exact matches, so the blank at the end of each text matters: "Scanmodus" without it
    // would give 0.
    const auto shown = [options](const QString &text) {
        return options->LBMainOptions->findItems(text, Qt::MatchExactly).size();
    };
    QCOMPARE(shown(QStringLiteral("Beim anl. Art. Editieren ")), 1);
    QCOMPARE(shown(QStringLiteral("Menge abfragen ")), 1);
    QListWidgetItem *scan = hub->OptionItem(2);
    QCOMPARE(scan->text(), QStringLiteral("Scanmodus "));
    QCOMPARE(shown(scan->text()), 1);
    const QString property = QStringLiteral("scanmodeactive");
    // The starting value is read rather than assumed, so the test works from either position of
    // the switch.
    const bool was = fworld->form->GetGlobalProperty(property).toBool();
    QCOMPARE(InvoiceSettings::Value(InvoiceSettings::kScanModeActive), was);
    Told().clear();
    // Raised on the form's options list instead of calling the hub, so the connection between the
    // two is tested as well.
    Q_EMIT options->ItemClicked(scan);
    QCOMPARE(fworld->form->GetGlobalProperty(property).toBool(), !was);
    QCOMPARE(InvoiceSettings::Value(InvoiceSettings::kScanModeActive), !was);
    // arg writes a bool as a number, so switching on reads "scan 1" and switching off "scan 0".
    QCOMPARE(Told(), QStringList{QStringLiteral("scan %1").arg(!was)});
    Q_EMIT options->ItemClicked(scan); // as it was
    QCOMPARE(InvoiceSettings::Value(InvoiceSettings::kScanModeActive), was);
    // The hub is gone after this. Only the options list, which was taken from the form, is asked
    // again, to see that the hub removed its entries.
    fworld->form->CloseFree();
    fworld->Release();
    QCOMPARE(shown(QStringLiteral("Scanmodus ")), 0);
}

// The hub with the real editor at phone and tablet size: the list and a document, the filter
// page, the button list and the kind popover, which stays inside the hub; the pictures go to
// VELKORA_GRAB_DIR when it is set.
void tst_InvoiceHub::looks()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Unregister(kInvoiceDetailScreen.ClassName());
    registry.Register<TInvoiceDetailFr>(kInvoiceDetailScreen);
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TInvoiceFr *hub = OpenHub();
        auto *list = hub->findChild<TRechSucheFr *>();
        QTRY_COMPARE(list->ListView1->ItemCount(), 4);
        // Events are handled and work is waited for even when no picture is saved, so the steps
        // run alike with and without a directory.
        const auto grab = [&](const QString &name) {
            QCoreApplication::processEvents();
            SalesWorld::Idle();
            QCoreApplication::processEvents();
            if (!dir.isEmpty())
                fworld->form->grab().save(
                        QStringLiteral("%1/hub-%2-%3.png").arg(dir, name).arg(size.width()));
        };
        grab(QStringLiteral("list"));
        list->ShowFilterPage();
        grab(QStringLiteral("filter"));
        list->ShowListPage();
        list->btnSwitchDetailOptions->click();
        // Polled, because the button list need not have its full height as soon as the click
        // returns.
        QTRY_COMPARE(list->rctSearchButtons->maximumHeight(), 350);
        grab(QStringLiteral("buttons"));
        list->btnSwitchDetailOptions->click();
        hub->btnNewClick();
        QTRY_VERIFY(hub->BelegartPopoverShown());
        // geometry() is in the parent's coordinates, so it can be compared with the hub's own
        // rectangle as long as the popover is a direct child of the hub.
        QVERIFY(hub->rect().contains(hub->mvBelegart->geometry()));
        grab(QStringLiteral("kinds"));
        hub->findChild<TBelegartSelFr *>()->ItemClick(0);
        grab(QStringLiteral("new"));
        // A fresh hub for the document picture, so it doesn't start with the unsaved new document
        // from the step before.
        fworld->form->CloseFree();
        fworld->Release();
        hub = OpenHub();
        list = hub->findChild<TRechSucheFr *>();
        QTRY_COMPARE(list->ListView1->ItemCount(), 4);
        list->ListView1ItemClick(0);
        QVERIFY(qobject_cast<TInvoiceDetailFr *>(hub->DetailFrame()));
        if (size.width() > 750)
            hub->btnZoomClick(); // the list beside the document
        grab(QStringLiteral("document"));
        fworld->form->CloseFree();
        fworld->Release();
    }
    registry.Unregister(kInvoiceDetailScreen.ClassName());
    registry.RegisterStandIn<TEditorStandIn>(kInvoiceDetailScreen);
}

// admin has no salesperson: the message, and the detail stays empty. Last: it logs on anew.
void tst_InvoiceHub::userWithoutSalespersonGetsNoEditor()
{
    // Destroyed first on purpose: assigning straight away would build the second world while the
    // first was still alive.
    fworld.reset();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("admin"),
                                          QStringLiteral("admin123"));
    QVERIFY(fworld->ok);
    TInvoiceFr *hub = OpenHub();
    QVERIFY(!NewDocument(hub));
    QCOMPARE(fworld->DialogText(), QStringLiteral("Bitte hinterlegen Sie einen Verkäufer!"));
    QVERIFY(!hub->DetailFrame());
    QVERIFY(!hub->BelegartPopoverShown());
}

void tst_InvoiceHub::groupOpensTheCardIndexOnIt_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("told");
    QTest::newRow("goods group") << 4 << QVariant(12) << "group 4 12 Gruppe";
    // The id column is a QVariant because this row has no number to give. The hub must turn level
    // -1 and the null id into 0 and 0 for the list.
    QTest::newRow("all groups: level 0, id 0")
            << -1 << TVelkoraGroup::NullId() << "group 0 0 Gruppe";
}

// The card index's tab shows, its list gets the group before its Init, and a second opening
// reuses the one list.
void tst_InvoiceHub::groupOpensTheCardIndexOnIt()
{
    QFETCH(int, level);
    QFETCH(QVariant, id);
    QFETCH(QString, told);
    TInvoiceFr *hub = OpenHub();
    Told().clear();
    const TVelkoraGroup group = TVelkoraGroup::Create(level, id, QStringLiteral("Gruppe"));
    hub->InitFromGroup(group);
    QCOMPARE(hub->TabControl1->currentWidget(), hub->tiKartei);
    QCOMPARE(Told(), (QStringList{told, "init"}));
    hub->InitFromGroup(group);
    // Counted below the tab itself, so a second list created by the repeated call would show up as
    // 2.
    QCOMPARE(hub->tiKartei->findChildren<TKarteiListStandIn *>().size(), 1);
}

VELKORA_TEST_MAIN(tst_InvoiceHub)
#include "tst_InvoiceHub.moc"
