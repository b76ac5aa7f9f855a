// The article options screen and the position options panel in the editor, against the
// reference server: a new article priced by the server and returned as one position with the
// panel's choice, a ticked delivery that needs "Auslieferung", nothing sent before "Übernehmen",
// a delivery service reaching the recalculation with its shipping kind and container, and the
// panel's salesperson and serial buttons through the staff search and the serial screen (both
// other areas' screens, stood in here under their door names).
// Sample: washing machine 100080 with the deliveries 100901 (shipping kind 3, container 1) and
// 100902 (4, 2); the central store answers 1/2 for a delivery.

#include "SalesWorld.h"
#include "app/sales/ArtInvoiceOptPnlFr.h"
#include "app/sales/ArtInvoiceOptionsFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/VerbundeneArtikelFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/components/RichListView.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The staff search as the panel sees it: it keeps the handler for the test to pick with.
class TStaffSearchStandIn : public TVelkoraFr, public IPersonalSucheScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Static because the registry creates the screen and the test holds no pointer to it.
    // cleanup() resets both members between tests.
    static inline TOnSelectedEvent picked;
    static inline int opened = 0;
    // Counts searches that were started, not screens that were created.
    void InitSearch(const QString &, bool) override { ++opened; }
    void SetOnSelectedEvent(TOnSelectedEvent handler) override { picked = std::move(handler); }
};

// The serial screen: its rows are what the opener gave; "Übernehmen" is the test's to press.
class TSerialStandIn : public TVelkoraFr, public ISerialNrScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    // Turns null by itself when the screen is destroyed, which is how serials() sees that the
    // panel has closed it.
    static inline QPointer<TSerialStandIn> current;
    // Pairs of serial number and tick. Only ticked ones count as valid.
    std::vector<TSerialItem> rows;
    int menge = 0;
    ISerialNrScreen::TNotifyEvent apply;
    TRelatedArtikel related;

    // Appends to the rows instead of replacing them, and makes this instance reachable for the
    // test. The overload with a MemTable does neither.
    void Init(const std::vector<TSerialItem> &aitems, int amenge) override
    {
        rows.insert(rows.end(), aitems.begin(), aitems.end());
        menge = amenge;
        current = this;
    }
    void Init(MemTable &, const QString &, const QString &) override {}
    void AddSerial(const QString &aname, bool checked) override
    {
        rows.emplace_back(aname, checked);
    }
    void SetMenge(int value) override { menge = value; }
    int Menge() const override { return menge; }
    TRelatedArtikel &RelatedProduct() override { return related; }
    // Counts the ticked rows only: with SN-1 and SN-2 ticked and SN-3 not, the result is 2.
    int ValidSerialsCount() const override
    {
        return int(std::count_if(rows.begin(), rows.end(), [](const auto &r) { return r.second; }));
    }
    void ForeachSerialsDo(const TSerialAction &callback) const override
    {
        for (const auto &[serial, ticked] : rows)
            callback(serial, ticked);
    }
    // Rebuilds the position's serials from scratch, so numbers it had before are lost. Of SN-1 and
    // SN-2 ticked and SN-3 not, two are added, or all three with ANeedAllItems; amenge becomes 2
    // in both cases because it counts ticks.
    void ReFillSers(TArtikelItem &ai, int &amenge, bool ANeedAllItems) const override
    {
        ai.ClearSerItems();
        for (const auto &[serial, ticked] : rows)
            if (ticked || ANeedAllItems)
                ai.AddSerItem(serial, ticked);
        amenge = ValidSerialsCount();
    }
    // Reports the count only and leaves the list it is given as it was.
    void ReFill(TSerNrList &, int &amenge) const override { amenge = ValidSerialsCount(); }
    void DoInput() override {}
    void SetOnApply(ISerialNrScreen::TNotifyEvent handler) override { apply = std::move(handler); }
    void SetOnCancel(ISerialNrScreen::TNotifyEvent) override {}
    void SetOnLadenSerials(ISerialNrScreen::TNotifyEvent) override {}
};

// Quantity is 1 here as well, but the caller chooses the delivery kind, since several tests depend
// on starting with or without delivery.
std::unique_ptr<TArtikelItem> Position(int artnr, double preis, TVerkaufLieferArt art)
{
    auto item = std::make_unique<TArtikelItem>(artnr, 1.0);
    item->preiseinheit = 1;
    item->Setpreis(preis);
    item->SetLieferArtTyp(art);
    return item;
}

// Returns the first row whose ID is the article number, or null if there is none, so callers check
// the result before ticking it.
TCustomListItemFr *RelatedRow(TVerbundeneArtikelFr *fr, int artnr)
{
    for (TCustomListItemFr *row : fr->Rows())
        if (row->ID == artnr)
            return row;
    return nullptr;
}

} // namespace

class tst_ArtInvoiceOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void initWithoutPreInitIsRefused();
    void newArticleComesBackAsOneCopyWithThePanelsChoice();
    void tickedDeliveryNeedsAuslieferung();
    void editPositionSendsNothingBeforeUebernehmen();
    void deliveryReachesTheRecalculationWithItsShipping();
    void detailShowsThePositionForReading();
    void panelChangeReplacesTheRowAndRecalculates();
    void salespersonThroughTheStaffSearch();
    void serials_data();
    void serials();
    void looks();

private:
    // Drives ticks and background work until both have run dry; needed after each action whose
    // result passes through the timers.
    void Settle();
    // A free-standing options screen that is ready for Init(). The edit mode is set before
    // PreInit(), and PreInit() has to come before Init(), which asserts otherwise.
    std::unique_ptr<TArtInvoiceOptionsFr> Screen(bool editMode)
    {
        auto screen = std::make_unique<TArtInvoiceOptionsFr>();
        screen->IsEditMode = editMode;
        screen->resize(1024, 768);
        screen->show();
        screen->PreInit(&flist, std::nullopt, DayNumber::Now(), std::nullopt, 0, std::nullopt,
                        QString());
        return screen;
    }
    // An editor holding a new order, with one position if an item is given. The item's ownership
    // moves into the list and on to the editor. Everything has settled and the first row is
    // selected on return, because the panel works on the current position.
    TInvoiceDetailFr *Document(std::unique_ptr<TArtikelItem> item)
    {
        TInvoiceDetailFr *editor = fworld->NewEditor();
        editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
        if (item) {
            auto list = std::make_unique<TArtObjListWrapper>();
            list->Append(std::move(item));
            editor->UpdatePricesAndSums(std::move(list));
        }
        Settle();
        editor->List()->setCurrentIndex(editor->List()->model()->index(0, 0));
        return editor;
    }
    // Number of calls the server has logged under this name since the last ClearLog().
    int Logged(const char *method) const { return fserver->LogOf(QLatin1String(method)).size(); }

    // Must outlive fworld, whose session talks to it; members are destroyed in reverse order.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    TArtikelList flist;
};

void tst_ArtInvoiceOptions::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TScreenRegistry::Instance().RegisterStandIn<TStaffSearchStandIn>(kPersonalSucheScreen);
    TScreenRegistry::Instance().RegisterStandIn<TSerialStandIn>(kSerialNrScreen);
    // These two settings stay fixed for the whole run. EditPosition is the one that tests switch,
    // and cleanup() puts it back.
    InvoiceSettingsDM().SetEditMenge(false);
    InvoiceSettingsDM().SetScanModeActive(false);
}

// Each test counts server calls from zero.
void tst_ArtInvoiceOptions::init()
{
    fserver->ClearLog();
}

// Takes the shared form back to its bare state. The order matters: work ends first, then open
// questions are answered, then screens are closed, and only then are the editors deleted.
void tst_ArtInvoiceOptions::cleanup()
{
    QVERIFY(SalesWorld::Idle());
    fserver->ClearFaults();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    // Screens lie on a stack, so they are closed one by one until the root frame is reached or
    // none is left.
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    // findChildren() returns a list of its own, so deleting children during the loop does not
    // disturb it.
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    // The ticks and the deferred deletes run now, so no closed screen lives on into the next test.
    fworld->Release();
    InvoiceSettingsDM().SetEditPosition(false);
    // The kept handler belongs to a panel that has just been deleted with its editor.
    TStaffSearchStandIn::picked = {};
    TStaffSearchStandIn::opened = 0;
}

// A tick may start work, and finished work may queue further calls for the next tick, so one round
// is not enough. It returns as soon as neither is pending, or after 50 rounds without failing; the
// caller's own checks then decide.
void tst_ArtInvoiceOptions::Settle()
{
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

// Uses a bare screen because Screen() would already call PreInit(). Both Init() overloads must
// assert, and nothing may have been sent to the server by then.
void tst_ArtInvoiceOptions::initWithoutPreInitIsRefused()
{
    TArtInvoiceOptionsFr screen;
    auto item = Position(100080, 500, TVerkaufLieferArt::vlaMitnahme);
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, screen.Init(100080, 0));
    QVERIFY_THROWS_EXCEPTION(EAssertionFailed, screen.Init(item.get()));
    QCOMPARE(Logged("VerkaufSummenAddArtikel"), 0);
}

// Follows an article from its number to the returned position: priced by the server, given a
// delivery kind in the panel, accepted, and handed out as a copy.
void tst_ArtInvoiceOptions::newArticleComesBackAsOneCopyWithThePanelsChoice()
{
    auto screen = Screen(false);
    screen->Init(100080, 0);
    // Init() gets only the number; the current item is null until the server has priced it.
    QTRY_VERIFY_WITH_TIMEOUT(screen->CurrentItem() != nullptr, 20000);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(Logged("VerkaufSummenAddArtikel"), 1);
    QVERIFY(screen->CurrentItem()->preis().toDouble() > 0);
    // A new article's related articles are for reading only.
    QVERIFY(!screen->VerbundeneArtikelFr1->Rows().isEmpty());
    QVERIFY(!screen->VerbundeneArtikelFr1->Rows().first()->CheckVisible());
    QTest::mouseClick(screen->Panel()->btnAuslieferung, Qt::LeftButton);
    // The branch lookup must be finished before accepting, since the copy is expected to carry
    // branch 1 and store 2 from it.
    QTRY_COMPARE_WITH_TIMEOUT(Logged("TryGetFilialeAndLager"), 1, 20000);
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(screen->Panel()->Lager(), QVariant(2));
    int accepted = 0;
    // The handler compares the sender and counts, so a second acceptance would show.
    screen->OnAccepted = [&](TArtInvoiceOptionsFr *sender) {
        QCOMPARE(sender, screen.get());
        ++accepted;
    };
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton); // a double tap accepts once
    QTRY_COMPARE_WITH_TIMEOUT(accepted, 1, 20000);
    // After the first acceptance the test waits again and compares once more, which catches a
    // second one arriving late. The single GetMinPreis shows that the second tap did not start
    // another check.
    QVERIFY(SalesWorld::Idle());
    QCOMPARE(accepted, 1);
    QCOMPARE(Logged("GetMinPreis"), 1);
    const std::unique_ptr<TArtObjListWrapper> list = screen->CreateSelectedArtikel();
    QCOMPARE(list->Count(), 1);
    const TArtikelItem &copy = *list->Item(0);
    // The list holds an object of its own, so the document can take it over while the screen keeps
    // its current item.
    QVERIFY(&copy != screen->CurrentItem());
    QCOMPARE(copy.artnr, 100080);
    QCOMPARE(copy.preis(), screen->CurrentItem()->preis());
    QCOMPARE(copy.LieferArtTyp(), TVerkaufLieferArt::vlaAuslieferung);
    QCOMPARE(copy.Filiale(), QVariant(1));
    QCOMPARE(copy.Lager(), QVariant(2));
    QVERIFY(copy.fkeeplocalchanges);
    // The server numbered the priced position within an empty list: added with that number it
    // would replace the document's first position.
    QVERIFY(copy.id().isNull());
}

// First the refusal, then the same save with delivery chosen. The ticked service 100902 cannot go
// with a position that the customer takes along.
void tst_ArtInvoiceOptions::tickedDeliveryNeedsAuslieferung()
{
    auto screen = Screen(true);
    auto item = Position(100080, 500, TVerkaufLieferArt::vlaMitnahme);
    screen->Init(item.get());
    QVERIFY(SalesWorld::Idle());
    TCustomListItemFr *delivery = RelatedRow(screen->VerbundeneArtikelFr1, 100902);
    QVERIFY(delivery && delivery->CheckVisible());
    delivery->CheckClicked();
    int accepted = 0;
    screen->OnAccepted = [&](TArtInvoiceOptionsFr *) {
        ++accepted;
    };
    // Cleared after the screen has loaded, so that the counts below belong to the save alone.
    fserver->ClearLog();
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Sie müssen Auslieferung auswählen."));
    fworld->Answer(true);
    QVERIFY(SalesWorld::Idle());
    // The refusal comes before the minimum price is asked for, and the position keeps its kind.
    QCOMPARE(Logged("GetMinPreis"), 0);
    QCOMPARE(accepted, 0);
    QCOMPARE(item->LieferArtTyp(), TVerkaufLieferArt::vlaMitnahme);

    QTest::mouseClick(screen->Panel()->btnAuslieferung, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Logged("TryGetFilialeAndLager"), 1, 20000);
    QVERIFY(SalesWorld::Idle());
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(accepted, 1, 20000);
    // In edit mode the choice is written to the very position passed to Init(), not to a copy.
    QCOMPARE(item->LieferArtTyp(), TVerkaufLieferArt::vlaAuslieferung);
    // Editing a position: only the ticked articles come back, from where the position leaves.
    const std::unique_ptr<TArtObjListWrapper> list = screen->CreateSelectedArtikel();
    QCOMPARE(list->Count(), 1);
    QCOMPARE(list->Item(0)->artnr, 100902);
    QCOMPARE(list->Item(0)->Lager(), QVariant(2));
}

// With EditPosition on, adding an article opens the options screen instead of putting the row
// straight into the document. Until the add button is pressed, the document stays empty and no
// recalculation is requested.
void tst_ArtInvoiceOptions::editPositionSendsNothingBeforeUebernehmen()
{
    InvoiceSettingsDM().SetEditPosition(true);
    TInvoiceDetailFr *editor = Document(nullptr);
    fserver->ClearLog();
    editor->AddArtikel(100080, 0, false, 0);
    Settle();
    auto *screen = qobject_cast<TArtInvoiceOptionsFr *>(fworld->form->CurrentFrame());
    QVERIFY(screen);
    QTRY_VERIFY_WITH_TIMEOUT(screen->CurrentItem() != nullptr, 20000);
    Settle();
    // VerkaufSummenAddArtikel is left out of these checks because pricing the new article for the
    // screen uses it.
    QCOMPARE(Logged("VerkaufSummenAddMoreArtikel"), 0);
    QCOMPARE(Logged("ArtikelKettArtikel"), 0);
    QCOMPARE(editor->Positions().Count(), 0);
    QTest::mouseClick(screen->btnAdd, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Logged("VerkaufSummenAddMoreArtikel"), 1, 20000);
    Settle();
    // Only the address is compared; the screen may already have been freed after closing.
    QVERIFY(fworld->form->CurrentFrame() != static_cast<TServicesFr *>(screen));
    QCOMPARE(editor->Positions().Count(), 1);
    QCOMPARE(editor->Positions().Row(0).ArtNr(), 100080);
}

// Here the options screen sits inside the editor's panel. A ticked delivery must end up as a
// second row that carries the shipping data of its article.
void tst_ArtInvoiceOptions::deliveryReachesTheRecalculationWithItsShipping()
{
    TInvoiceDetailFr *editor = Document(Position(100080, 500, TVerkaufLieferArt::vlaAuslieferung));
    QCOMPARE(editor->Positions().Count(), 1);
    editor->RefreshOptionsPanel(int(TOptionType::otVerbundeneArtikel));
    Settle();
    TArtInvoiceOptionsFr *related = editor->ArtInvOptions();
    QVERIFY(related && related->isVisible());
    QCOMPARE(editor->PositionPanel()->TabControl1->currentWidget(),
             editor->PositionPanel()->tiErweitert);
    // Embedded, the screen has no add button of its own; the surrounding panel's save button takes
    // that part.
    QVERIFY(!related->btnAdd->isVisible());
    TCustomListItemFr *delivery = RelatedRow(related->VerbundeneArtikelFr1, 100902);
    QVERIFY(delivery && delivery->CheckVisible());
    delivery->CheckClicked();
    fserver->ClearLog();
    QTest::mouseClick(editor->OptionPanel()->btnSaveOption, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Logged("VerkaufSummenAddMoreArtikel"), 1, 20000);
    Settle();
    // One lookup of the shipping kind is expected for the one ticked delivery.
    QCOMPARE(Logged("VersandTypOfLieferArtikel"), 1);
    QCOMPARE(editor->Positions().Count(), 2);
    const TArtikelItem *added = editor->Positions().Row(1).Artikel();
    QVERIFY(added);
    QCOMPARE(added->artnr, 100902);
    // 100902 has shipping kind 4 and container 2, where 100901 would give 3 and 1, so the values
    // show that the right article was looked up.
    QCOMPARE(added->VersandTyp(), QVariant(4));
    QCOMPARE(added->TermincontainerNr(), QVariant(2));
    QCOMPARE(added->LieferArtTyp(), TVerkaufLieferArt::vlaAuslieferung);
    // A successful save also closes the options at the left.
    QVERIFY(!editor->PnlLeftOptions->isVisible());
}

// The button opens the panel without its menu: details, transport and serial numbers can be seen,
// the down payment is left out.
void tst_ArtInvoiceOptions::detailShowsThePositionForReading()
{
    TInvoiceDetailFr *editor = Document(Position(100080, 500, TVerkaufLieferArt::vlaMitnahme));
    QTest::mouseClick(editor->btnLeftPanel, Qt::LeftButton);
    Settle();
    TArtInvoiceOptPnlFr *panel = editor->PositionPanel();
    QVERIFY(panel && panel->isVisible());
    QVERIFY(!panel->rctMenu->isVisible());
    QVERIFY(panel->RArtDetInfo->isVisible() && panel->RTransport->isVisible());
    QVERIFY(!panel->Ranzahlung->isVisible());
    QVERIFY(panel->btnSerialNr->isVisible());
    QCOMPARE(panel->GetArtItem()->artnr, 100080);
}

// A discount set in the panel goes through the minimum-price check and then one recalculation,
// without a save button.
void tst_ArtInvoiceOptions::panelChangeReplacesTheRowAndRecalculates()
{
    TInvoiceDetailFr *editor = Document(Position(100080, 500, TVerkaufLieferArt::vlaMitnahme));
    // Read after the document has settled, because the price to compare with is the one in the
    // row, not necessarily the 500 passed in.
    const double preis = editor->Positions().Row(0).Artikel()->preis().toDouble();
    editor->RefreshOptionsPanel(int(TOptionType::otBasic));
    TArtInvoiceOptPnlFr *panel = editor->PositionPanel();
    fserver->ClearLog();
    panel->SetRabattPerc(10);
    QTRY_COMPARE_WITH_TIMEOUT(Logged("VerkaufSummenAddMoreArtikel"), 1, 20000);
    Settle();
    QCOMPARE(Logged("GetMinPreis"), 1);
    // Fetched again after the recalculation, which may have replaced the row's article. The
    // discount is kept in its own field, so the price itself stays the same.
    const TArtikelItem *row = editor->Positions().Row(0).Artikel();
    QCOMPARE(row->rabatt().toDouble(), 10.0);
    QCOMPARE(row->preis().toDouble(), preis);
}

// The test plays the search screen: the click must open it once and hand it a handler, and calling
// that handler stands for the user's pick.
void tst_ArtInvoiceOptions::salespersonThroughTheStaffSearch()
{
    TInvoiceDetailFr *editor = Document(Position(100080, 500, TVerkaufLieferArt::vlaMitnahme));
    editor->RefreshOptionsPanel(int(TOptionType::otVerkaufer));
    TArtInvoiceOptPnlFr *panel = editor->PositionPanel();
    QTest::mouseClick(panel->btnVerkaufer, Qt::LeftButton);
    QCOMPARE(TStaffSearchStandIn::opened, 1);
    QVERIFY(TStaffSearchStandIn::picked);
    fserver->ClearLog();
    TPersonalData bea;
    bea.nr = 7;
    bea.vorname = QStringLiteral("Bea");
    bea.name = QStringLiteral("Berg");
    // The button shows the name as soon as the handler returns; the row follows only after the
    // recalculation.
    TStaffSearchStandIn::picked(bea);
    QCOMPARE(panel->btnVerkaufer->text(), QStringLiteral("Bea Berg"));
    QTRY_COMPARE_WITH_TIMEOUT(Logged("VerkaufSummenAddMoreArtikel"), 1, 20000);
    Settle();
    const TArtikelItem *row = editor->Positions().Row(0).Artikel();
    QCOMPARE(row->PositionsVerkaufer(), QVariant(7));
    QCOMPARE(row->fPosVerkauferName, QStringLiteral("Bea Berg"));
}

// The item starts with quantity 1. Two ticked serials raise it to 2 in an editable panel, while a
// read-only one keeps 1 and takes over no serials.
void tst_ArtInvoiceOptions::serials_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("menge"); // the panel's quantity afterwards
    QTest::addColumn<int>("serials");
    QTest::newRow("editable") << false << 2 << 2;
    QTest::newRow("read-only") << true << 1 << 0;
}

// Opens the serial screen, ticks two of three numbers and applies them, once for an editable and
// once for a read-only panel. Both close the screen, but only the editable one changes the
// position and saves.
void tst_ArtInvoiceOptions::serials()
{
    QFETCH(bool, readOnly);
    QFETCH(int, menge);
    QFETCH(int, serials);
    TArtInvoiceOptPnlFr panel(nullptr, &flist);
    panel.fIsAutosave = true;
    auto item = Position(100080, 500, TVerkaufLieferArt::vlaMitnahme);
    panel.Init(item.get(), QVariant(), DayNumber::Now(), TOptionType::otInfoOnly);
    // Comes after Init(), so the panel already holds its position when it is locked.
    panel.SetIsReadOnly(readOnly);
    int saved = 0;
    panel.AutoSaveSuccess = [&](bool, const QString &) {
        ++saved;
    };
    // A read-only panel's buttons row is disabled; its serial numbers open for reading.
    if (readOnly)
        panel.SerialNrClick();
    else
        QTest::mouseClick(panel.btnSerialNr, Qt::LeftButton);
    QVERIFY(TSerialStandIn::current);
    // The screen is opened with the position's quantity.
    QCOMPARE(TSerialStandIn::current->menge, 1);
    TSerialStandIn::current->AddSerial(QStringLiteral("SN-1"), true);
    TSerialStandIn::current->AddSerial(QStringLiteral("SN-2"), true);
    TSerialStandIn::current->AddSerial(QStringLiteral("SN-3"), false);
    TSerialStandIn::current->apply(TSerialStandIn::current);
    QVERIFY(SalesWorld::Idle());
    // Lets the closed screen be destroyed, without which the pointer checked next would still be
    // set.
    fworld->Release();
    QVERIFY(!TSerialStandIn::current); // closed either way
    QCOMPARE(item->SelectedNumbersCount(), serials);
    QCOMPARE(panel.Data().menge.value_or(0), double(menge));
    QCOMPARE(saved, readOnly ? 0 : 1);
    QCOMPARE(item->Menge().toDouble(), double(menge));
}

// The article options screen (its panel with the left menu, the related articles beside it) for
// an article being added, and the editor's "Detail" of a position, at phone and tablet size; the
// pictures go to VELKORA_GRAB_DIR when it is set. Panels and lists stay inside their screens.
void tst_ArtInvoiceOptions::looks()
{
    // Empty when the variable is not set; the layout checks then run without writing pictures.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    // Maps the part's corner into the screen and requires its whole rectangle to fit. On a screen
    // 400 wide, a button 60 wide at x = 350 would reach 410 and fail.
    const auto inside = [](QWidget *part, QWidget *screen) {
        return screen->rect().contains(QRect(part->mapTo(screen, QPoint()), part->size()));
    };
    InvoiceSettingsDM().SetEditPosition(true);
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TInvoiceDetailFr *editor = Document(nullptr);
        editor->AddArtikel(100080, 0, false, 0);
        Settle();
        auto *screen = qobject_cast<TArtInvoiceOptionsFr *>(fworld->form->CurrentFrame());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->CurrentItem() != nullptr, 20000);
        Settle();
        // Lets pending layout requests take effect before positions are measured.
        QCoreApplication::processEvents();
        QVERIFY(screen->Panel()->rctMenu->isVisible());
        QVERIFY(!screen->VerbundeneArtikelFr1->Rows().isEmpty());
        // On a phone the screen keeps to the display's width.
        QCOMPARE(fworld->form->width(), size.width());
        QVERIFY(screen->width() <= size.width());
        QVERIFY(inside(screen->btnAdd, screen));
        QVERIFY(!screen->Panel()->VertScrollBox1->horizontalScrollBar()->isVisible());
        // The editor of this test lies outside the form's screen stack, over the screen.
        if (!dir.isEmpty())
            screen->grab().save(QStringLiteral("%1/artoptions-%2.png").arg(dir).arg(size.width()));
        // The options screen is closed and released before the editor that opened it is deleted.
        while (fworld->form->CurrentFrame()
               && fworld->form->CurrentFrame() != fworld->form->RootFrame())
            fworld->form->CloseFree();
        fworld->Release();
        delete editor;

        editor = Document(Position(100080, 500, TVerkaufLieferArt::vlaMitnahme));
        // NewEditor() gives every editor 1024 x 768, so it has to be fitted to the size under
        // test.
        editor->setGeometry(QRect(QPoint(), size));
        QTest::mouseClick(editor->btnLeftPanel, Qt::LeftButton);
        Settle();
        QTest::qWait(400); // the panel's slide
        TArtInvoiceOptPnlFr *panel = editor->PositionPanel();
        QVERIFY(panel && panel->isVisible());
        // The page scrolls down only: the delivery kinds wrap on a phone instead of pushing it
        // sideways.
        QVERIFY(!panel->VertScrollBox1->horizontalScrollBar()->isVisible());
        QWidget *page = panel->VertScrollBox1->viewport();
        // Only the right edge is checked, and against the viewport, because the page may be longer
        // than the screen but not wider.
        for (QWidget *part : {static_cast<QWidget *>(panel->btnAuslieferung),
                              static_cast<QWidget *>(panel->btnSerialNr)})
            QVERIFY2(part->mapTo(page, QPoint()).x() + part->width() <= page->width(),
                     qPrintable(part->objectName()));
        if (!dir.isEmpty())
            editor->grab().save(QStringLiteral("%1/detail-%2.png").arg(dir).arg(size.width()));
        delete editor;
    }
    InvoiceSettingsDM().SetEditPosition(false);
    // The form is shared by all tests and cleanup() does not touch its size.
    fworld->form->resize(1024, 768);
}

// Starts the test class. The moc output is included after it because a class with Q_OBJECT is
// defined in this .cpp and not in a header.
VELKORA_TEST_MAIN(tst_ArtInvoiceOptions)
#include "tst_ArtInvoiceOptions.moc"
