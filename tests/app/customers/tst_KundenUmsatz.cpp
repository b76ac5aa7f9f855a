// A customer's open items and turnover offscreen in the logged-in shell against the reference
// server: open items page by page, sorted on the server, with their done flags and the way to the
// document and the editor and back; the turnover by year with its signpost, and by month with
// its confidential columns, quantities and local sorting.
#include "CustomersWorld.h"

#include "app/customers/BelegeDetailFr.h"
#include "app/customers/KundenOPFr.h"
#include "app/customers/KundenUmsatzFr.h"
#include "doors/sales/SalesDoor.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/GlobalProperties.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest>

using namespace KundenDetailRules;
using namespace Qt::StringLiterals;

namespace {

// The editor belongs to the sales area; this stands in for it and notes what it was told.
class TInvoiceDetailStandIn : public TServicesFr, public IInvoiceDetail
{
    Q_OBJECT

public:
    explicit TInvoiceDetailStandIn(QWidget *owner = nullptr)
        : TServicesFr(owner)
    {}
    void Init(TVerkaufTyp, const QString &, TInitFromTyp) override {}
    // Keeps number, mode and origin so that a test can compare them once the screen is open. The
    // other Init overloads drop what they are given, so a caller that used one of them would leave
    // the starting values 0, imNormal and iftArbZeit standing.
    void Init(int anr, TInitMode amode, TVerkaufTyp, TInitFromTyp afrom) override
    {
        nr = anr;
        mode = amode;
        from = afrom;
    }
    void InitFrom(std::optional<int>, int, TInitFromTyp, bool, bool) override {}
    void InitFrom(const QList<int> &) override {}
    void EnableEditMode() override {}
    void ScanModeActive(bool) override {}
    void ToggleSecrets(bool) override {}
    bool IsCreatingOrEditing() const override { return false; }
    // Gives 0, not an empty optional, until the Init overload with a number has run.
    std::optional<int> BelegNR() const override { return nr; }
    bool IsDetailPanelVisible() const override { return false; }
    void HideDetailPanel() override {}
    bool IsOnFirstPage() const override { return true; }
    void ShowFirstPage() override {}
    void SetOnInvoiceCreated(TOnInvoiceCreated) override {}
    // Stored so that a test can fire the request itself, the way the real editor would when the
    // user wants another view.
    void SetOnRequestChangeView(TOnRequestChangeView event) override { onRequest = event; }
    void SetOnEditingBegun(TEditingBeginEvent) override {}
    void SetOnEditingFinished(TEditingFinishEvent) override {}
    void SetOnPnlOptionShown(TOnPnlOptionShown) override {}
    void SetOnFakturieren(TFakturierenEvent) override {}
    int nr = 0;
    TInitMode mode = TInitMode::imNormal;
    TInitFromTyp from = TInitFromTyp::iftArbZeit;
    TOnRequestChangeView onRequest;
};

template<class TStandIn, class I>
void RegisterStandIn(const TScreenName<I> &name)
{
    // An entry that is already there stays as it is. The first registration of a name wins, and
    // calling this twice does no harm.
    if (TScreenRegistry::Instance().IsRegistered(name.ClassName()))
        return;
    TScreenRegistry::Instance().Register(
            name.ClassName(), [](QWidget *owner) -> TServicesFr * { return new TStandIn(owner); },
            &typeid(I),
            [](TServicesFr *screen) -> void * {
                return static_cast<I *>(static_cast<TStandIn *>(screen));
            });
}

// Reads the texts of one column from top to bottom. Grid row 0 is the header, so the list begins
// with grid row 1: index 0 here is the first data row, which is also how GridTap and DoneIcon
// count.
QStringList Column(TZOQFGrid *grid, const QString &id)
{
    QStringList values;
    const int col = grid->RealColumnByID(id);
    for (int row = 1; row < grid->RowCount(); ++row)
        values << grid->CellText(col, row);
    return values;
}

} // namespace

// The tests share one server but not the shell: each calls World() for a fresh login, opens its
// screen through the helpers below, and then compares both what is shown and what the server
// logged.
class tst_KundenUmsatz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        RegisterCustomersScreens();
        // RegisterStandIn does nothing when the name is taken, so the editor test depends on no
        // earlier registration having claimed this screen.
        RegisterStandIn<TInvoiceDetailStandIn>(kInvoiceDetailScreen);
    }
    void init() { fserver->ClearLog(); }
    // Qt Test runs this after a failed test too. A QCOMPARE that leaves the test early therefore
    // cannot carry the German locale of the months test over into the next one.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        // Assigning a new world in World() would build it before the old one is destroyed.
        // Dropping the old one here keeps two shells from existing side by side.
        fworld.reset();
    }

    void openItemsArriveInPagesAndSortOnTheServer();
    void openItemLeadsToTheEditorAndTheEditorsRequestClosesIt();
    void yearsListOnceAndOfferTheirWaysOn();
    void monthsHideSecretsRoundUpAndSortByValue();
    void documentHeaderShowsItsItemsAndSendsOnce();

private:
    // Has to run before Record() or any other opening of a screen, since these work on the shell
    // made here.
    void World()
    {
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fworld->shell->Grant({u"TKundenSucheFr"_s, kBelegeDetailScreen.ClassName(),
                              kInvoiceDetailScreen.ClassName(),
                              QStringLiteral("TKundenUmsatzMonatFr")});
        // Whatever login and granting sent is forgotten, so that the call counts in the tests
        // begin with the test's own steps.
        fserver->ClearLog();
    }
    // Opens the customer's record on the given tab and returns once the work it started is done,
    // so callers can read the loaded data at once.
    TKundenDetailFr *Record(int kundnr, int tab)
    {
        TKundenDetailFr *record = fworld->OpenRecord(
                [kundnr, tab](IKundenDetailScreen &r) { r.Init(kundnr, tab); });
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // pointer. The lambda takes that return; after a failure the test is marked as failed, but
        // the helper still runs on.
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record;
    }
    // Expects the record to be on its documents tab. The result is nullptr if no open items frame
    // was made there, which is why callers check it first.
    TKundenOPFr *OpenItems(TKundenDetailFr *record)
    {
        record->tcBelege->setCurrentIndex(2);
        [&] {
            QVERIFY(fworld->Idle());
        }();
        return record->tabs[tiBelege]->findChild<TKundenOPFr *>();
    }
    // Brings the last loaded row into view and has it painted at once. The paging test relies on
    // this to make the grid ask for its next page; scrolling alone would leave the painting to a
    // later moment.
    void ShowLastRow(TZOQFGrid *grid)
    {
        grid->scrollToBottom();
        grid->viewport()->repaint();
        // Delivers what scrolling and painting have queued, so that Idle() below has the resulting
        // work to wait for.
        QCoreApplication::processEvents();
        [&] {
            QVERIFY(fworld->Idle());
        }();
    }

    // Members are destroyed in reverse order, so declaring the server first lets it outlive the
    // world that refers to it.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenUmsatz::openItemsArriveInPagesAndSortOnTheServer()
{
    World();
    TKundenDetailFr *record = Record(20003, tiBelege);
    TKundenOPFr *items = OpenItems(record);
    QVERIFY(items);
    QVERIFY(items->isVisible());
    // The customer has 230 open items, and opening the tab brings just the first page of 100.
    QCOMPARE(items->VirtualTable1.RecordCount(), 100);
    // Two more pages are left, of 100 and 30 rows, but the end is shown three times. The count of
    // three calls below thus also proves that a grid with all its rows loaded asks for nothing
    // further.
    ShowLastRow(items->gridData);
    ShowLastRow(items->gridData);
    ShowLastRow(items->gridData);
    QCOMPARE(items->VirtualTable1.RecordCount(), 230);
    QList<QJsonArray> calls = fworld->Calls(QStringLiteral("OffenePostenList2"));
    QCOMPARE(calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // kundnr, count, page, orderby, desc: due date ascending.
        QCOMPARE(calls[i].at(0).toInt(), 20003);
        QCOMPARE(calls[i].at(1).toInt(), 100);
        // The log keeps the order of sending and pages count from 1, so the call at index 0
        // carries page 1.
        QCOMPARE(calls[i].at(2).toInt(), i + 1);
        QCOMPARE(calls[i].at(3).toInt(), 2);
        QCOMPARE(calls[i].at(4).toBool(), false);
    }
    // Every fourth invoice is paid in part: its flag is the third one, the others the first.
    const QStringList rechnr = Column(items->gridData, QStringLiteral("rechnr"));
    // The position in the column is the data row that DoneIcon expects. A missing number would
    // give -1, hence the check before it is used.
    const int partly = rechnr.indexOf(QStringLiteral("900004"));
    QVERIFY(partly >= 0);
    QCOMPARE(items->DoneIcon(partly), QStringLiteral("signal_flag2 64x64"));
    QCOMPARE(items->DoneIcon(rechnr.indexOf(QStringLiteral("900001"))),
             QStringLiteral("signal_flag8 64x64"));
    fworld->GrabBoth(QStringLiteral("kunde-offene-posten"));

    // "Mahnstufe" tapped twice: descending, from the first page again.
    fserver->ClearLog();
    const int mahnstufe = items->gridData->RealColumnByID(QStringLiteral("mahnstufe"));
    // sectionClicked is a signal of the header. Emitting it acts as a tap on the caption without
    // needing to know where the column lies on the screen.
    items->gridData->horizontalHeader()->sectionClicked(mahnstufe);
    // Waiting between the taps lets the first sorting finish, so that both taps show up as calls
    // of their own.
    QVERIFY(fworld->Idle());
    items->gridData->horizontalHeader()->sectionClicked(mahnstufe);
    QVERIFY(fworld->Idle());
    calls = fworld->Calls(QStringLiteral("OffenePostenList2"));
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.last().at(2).toInt(), 1);
    QCOMPARE(calls.last().at(3).toInt(), 7);
    QCOMPARE(calls.last().at(4).toBool(), true);
    // Back to 100 from 230: the rows of the old order are gone, not kept in front of or behind the
    // new ones.
    QCOMPARE(items->VirtualTable1.RecordCount(), 100);
    // The dunned invoices come first, with the date of their last notice.
    QCOMPARE(Column(items->gridData, QStringLiteral("mahnstufe")).first(), QStringLiteral("3"));
    QVERIFY(!Column(items->gridData, QStringLiteral("mahndatum")).first().isEmpty());

    // A column number without a server order behind it, too high or negative, has to raise an
    // Exception.
    QVERIFY_THROWS_EXCEPTION(Exception, items->gridDataColumnSorted(9, false));
    QVERIFY_THROWS_EXCEPTION(Exception, items->gridDataColumnSorted(-1, false));
}

void tst_KundenUmsatz::openItemLeadsToTheEditorAndTheEditorsRequestClosesIt()
{
    World();
    TKundenDetailFr *record = Record(20003, tiBelege);
    TKundenOPFr *items = OpenItems(record);
    QVERIFY(items);
    // The row is looked up by invoice number, so the test does not depend on where the server's
    // order puts it.
    const int row = Column(items->gridData, QStringLiteral("rechnr")).indexOf(u"900002"_s);
    QVERIFY(row >= 0);
    items->GridTap(row);
    // The current frame is asked for only after Release(), as the way to the next screen is not
    // finished when the tap returns.
    fworld->Release();
    auto *header = qobject_cast<TBelegeDetailFr *>(fworld->Current());
    QVERIFY(header);
    QCOMPARE(header->BelegNr(), 900002);

    header->OptionClicked(u"Beleg ändern"_s);
    fworld->Release();
    auto *editor = dynamic_cast<TInvoiceDetailStandIn *>(fworld->Current());
    QVERIFY(editor);
    QCOMPARE(editor->nr, 900002);
    QCOMPARE(editor->mode, TInitMode::imEdit);
    QCOMPARE(editor->from, TInitFromTyp::iftInvoice);

    // The editor's own wish for another view takes the editor off; the header stays.
    editor->onRequest(editor, 900002, TInitMode::imNormal);
    fworld->Release();
    QVERIFY(fworld->Idle());
    // Compares pointers: the very header opened before must be back, not a new one for the same
    // document.
    QCOMPARE(fworld->Current(), header);
}

void tst_KundenUmsatz::yearsListOnceAndOfferTheirWaysOn()
{
    World();
    TKundenDetailFr *record = Record(20003, tiStatistik);
    auto *years = record->tabs[tiStatistik]->findChild<TKundenUmsatzJahrFr *>();
    QVERIFY(years);
    // The newest year comes first and the sum row last, at data row 3.
    const QStringList expected{u"2023"_s, u"2022"_s, u"2021"_s, TKundenUmsatzJahrFr::kSumRow};
    QCOMPARE(Column(years->gridData, u"jahr"_s), expected);
    // Shown a second time, the tab lists each year once.
    record->SetActiveTab(tiMain);
    record->SetActiveTab(tiStatistik);
    QVERIFY(fworld->Idle());
    QCOMPARE(Column(years->gridData, u"jahr"_s), expected);
    // Each showing of the tab asks the server once. Since the list is fetched again, the old rows
    // must be replaced; appending would give eight rows in place of four.
    QCOMPARE(fworld->Calls(u"KundenblattUmsatzNachJahren"_s).size(), 2);
    fworld->GrabBoth(QStringLiteral("kunde-umsatz-jahre"));

    // The sum row is no year to go into.
    years->GridTap(3);
    fworld->Release();
    QVERIFY(!years->Popup());

    years->GridTap(0);
    fworld->Release();
    QVERIFY(years->Popup());
    auto *signpost = years->Popup()->InnerFrame<TKundstBrutSignPostFr>();
    QVERIFY(signpost);
    QCOMPARE(signpost->Jahr(), 2023);
    // The years offered leave out the sum row. The outer parentheses are needed because the
    // preprocessor would otherwise split the macro's arguments at the commas inside the braces.
    QCOMPARE(signpost->JahrList(), (QList<int>{2023, 2022, 2021}));
    QVERIFY(!signpost->btnMonat->isHidden());
    fworld->GrabBoth(QStringLiteral("kunde-umsatz-wegweiser"));

    // Cleared here so that the count below covers just what the button sends.
    fserver->ClearLog();
    signpost->btnMonat->click();
    fworld->Release();
    QVERIFY(fworld->Idle());
    // Choosing a way closes the signpost before the months are shown.
    QVERIFY(!years->Popup());
    auto *months = qobject_cast<TKundenUmsatzMonatFr *>(fworld->Current());
    QVERIFY(months);
    const QList<QJsonArray> calls = fworld->Calls(u"KundenstammStatistikMonatsumsatz"_s);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].at(0).toInt(), 20003);
    QCOMPARE(calls[0].at(1).toInt(), 2023);
}

void tst_KundenUmsatz::monthsHideSecretsRoundUpAndSortByValue()
{
    // The server writes German numbers, as a German device reads them.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    World();
    // Set before the frame opens, so that its confidential columns have to start hidden;
    // ToggleSecrets(true) at the end brings one of them back.
    TServicesFr::Host().SetGlobalProperty(QLatin1String(GlobalProperty::kRohDBVisibility), false);
    auto *months = qobject_cast<TKundenUmsatzMonatFr *>(
            TServicesFr::Host().OpenFrame(u"TKundenUmsatzMonatFr"_s, [](TServicesFr *f) {
                qobject_cast<TKundenUmsatzMonatFr *>(f)->Init(20003, 2021);
            }));
    QVERIFY(months);
    QVERIFY(fworld->Idle());
    TZOQFGrid *grid = months->gridData;
    // RowCount() includes the header row, so twelve months make 13.
    QCOMPARE(grid->RowCount() - 1, 12);
    for (const char *id : {"rohertragstr", "dbstr"})
        QVERIFY(grid->isColumnHidden(grid->RealColumnByID(QLatin1String(id))));
    QVERIFY(!grid->isColumnHidden(grid->RealColumnByID(u"bsummestr"_s)));
    // January holds two and a half units: a started piece counts.
    QCOMPARE(Column(grid, u"menge"_s).first(), u"3"_s);
    // Hiding concerns the view alone: the hidden column still has its texts, and Column() can read
    // them.
    QVERIFY(Column(grid, u"dbstr"_s).first().endsWith(QLatin1Char('%')));
    fworld->GrabBoth(QStringLiteral("kunde-umsatz-monate"));

    const int monat = grid->RealColumnByID(u"monat"_s);
    grid->horizontalHeader()->sectionClicked(monat);
    // Compared as text, "10" would follow directly after "1". Finding 2 to 9 in between shows that
    // the months are sorted by their value.
    QCOMPARE(Column(grid, u"monat"_s).mid(0, 10),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s,
                          u"10"_s}));
    // The second tap turns the order round. By value 12 is first; by text it would be 9.
    grid->horizontalHeader()->sectionClicked(monat);
    QCOMPARE(Column(grid, u"monat"_s).first(), u"12"_s);
    const int brutto = grid->RealColumnByID(u"bsummestr"_s);
    grid->horizontalHeader()->sectionClicked(brutto);
    grid->horizontalHeader()->sectionClicked(brutto);
    // The order is kept as an index on the table in memory: the field name, with "desc" added
    // after the second tap.
    QCOMPARE(months->VirtualTable1.IndexFieldNames(), u"bsummestr desc"_s);

    months->ToggleSecrets(true);
    QVERIFY(!grid->isColumnHidden(grid->RealColumnByID(u"dbstr"_s)));
}

void tst_KundenUmsatz::documentHeaderShowsItsItemsAndSendsOnce()
{
    World();
    const QTemporaryDir documents;
    // Has to be set before anything is printed, as the document is written below this folder.
    TVelkoraFr::SetDocumentsFolderForTesting(documents.path());
    auto *header = qobject_cast<TBelegeDetailFr *>(TServicesFr::Host().Open<IBelegeDetailScreen>(
            kBelegeDetailScreen, [](IBelegeDetailScreen &view) { view.Init(900004); }));
    QVERIFY(header);
    QVERIFY(fworld->Idle());
    QStringList captions;
    for (int i = 0; i < header->TableView->ItemCount(); ++i) {
        const QVariant text = header->TableView->ItemData(i, u"Text"_s);
        // An entry may carry its caption as a "Text" value or as its plain text; the value goes
        // first and the plain text fills in when there is none.
        captions << (text.isValid() ? text.toString() : header->TableView->Item(i).text);
    }
    // Dates and amounts always; texts only when there are some: this invoice was never
    // cancelled and has no appointment text.
    for (const char *shown : {"BELEGINFORMATION", "Beleg-Nr.", "Datum-Uhrzeit", "Brutto-Summe",
                              "Zahlungen", "Termin", "Anlagedatum"})
        QVERIFY2(captions.contains(QString::fromUtf8(shown)), shown);
    QVERIFY(!captions.contains(u"Storniert von"_s));
    QVERIFY(!captions.contains(u"Storniert zu"_s));
    QVERIFY(!captions.contains(u"Betreff"_s));

    // The menu: ten entries, made once.
    header->btnSwitchDetailOptionsClick();
    header->btnSwitchDetailOptionsClick();
    header->btnSwitchDetailOptionsClick();
    // An odd number of taps leaves the menu open. Had each opening added its entries again, the
    // count below would exceed ten.
    QVERIFY(header->OptionsOpen());
    QCOMPARE(header->lvOption->count(), 10);
    // Waits for the height, which need not have reached its final value directly after the tap.
    QTRY_COMPARE(header->rctOptionsDetail->maximumHeight(), TBelegeDetailFr::kOptionsHeight);
    fworld->GrabBoth(u"beleg-kopf"_s);

    // Printing tapped twice asks once and writes the document under its number.
    fserver->ClearLog();
    header->OptionClicked(u"Drucken"_s);
    header->OptionClicked(u"Drucken"_s);
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(u"Print2Pdf"_s).size(), 1);
    QVERIFY(QFile::exists(TVelkoraFr::GetSharedFilePath(u"ID_900004.pdf"_s)));

    // No picture, no call; a signature sent twice at once goes once.
    header->SignatureDelivered(QByteArray());
    header->SignatureDelivered("png");
    header->SignatureDelivered("png");
    QVERIFY(fworld->Idle());
    // Three deliveries, one call: the empty picture sends nothing and the repeated one is dropped
    // while the first is still on its way.
    QCOMPARE(fworld->Calls(u"SavePDFWithSignature"_s).size(), 1);
    // The folder setting is static and would outlast this test, pointing to a directory that
    // QTemporaryDir deletes on leaving.
    TVelkoraFr::SetDocumentsFolderForTesting(QString());
}

// The moc include below is needed because classes with Q_OBJECT are declared in this source file
// and not in a header.
VELKORA_TEST_MAIN(tst_KundenUmsatz)
#include "tst_KundenUmsatz.moc"
