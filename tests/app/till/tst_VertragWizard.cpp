// The phone-contract wizard in the real shell against the reference server: the steps and their
// skipping, going back by tab, the tariff and device lists, the summary's calculation, the
// contract data with its checks, the finished position and its re-opening.
//
// Sample data: operator 1 "Funkwelle" with the kinds "Funkwelle Laufzeitvertrag" (tariff kinds
// "Smartphone-Tarife" with "Funk S/M/L", "Datentarife" with "Daten 20", "Daten 5 Fest" (fixed
// options only) and "Daten Basis" (none), "Tablet-Tarife" without tariffs) and "Funkwelle
// Prepaid" (no tariff kinds); operator 3 "Leerfunk" without kinds. Devices 900001-900040, serial
// duty 1 except 900004 (2); 900002's serial numbers are its IMEIs; 900006 has no stock.

#include "TillWorld.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/till/VertragArtVerkaufFr.h"
#include "datasnap/RestErrors.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/components/ListView.h"
#include "services/GlobalProperties.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The request log's parameter of the last call of method at position index.
QJsonValue LastParam(const TRefServer &server, const QString &method, int index)
{
    // An empty log gives a null value, and its toInt() is 0. A comparison with 0 therefore doesn't
    // prove that the call was made, while a comparison with another number does.
    const QJsonArray log = server.LogOf(method);
    return log.isEmpty() ? QJsonValue() : TRefServer::Params(log.last()).at(index);
}

} // namespace

// Drives the wizard through its real widgets and checks three things: the page shown, the
// collected Data(), and the calls the reference server has logged. The server lives for the whole
// run. init() and cleanup() build and drop a till world around each test, and around each row of a
// data-driven one, so no wizard state passes from one test to the next.
class tst_VertragWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void backByTab_data();
    void backByTab();
    void tabNamesOnPhoneAndTablet();
    void tariffFilterKeptOverReload();
    void compactListBoxes();
    void devicePagesFiltersAndPictures();
    void devicePicturesComeAsOneBatchFittedToTheirRoom();
    void deviceListLoadsWithoutCover();
    void lateKindsOfEarlierPartnerDropped();
    void editsTakeAtMostTheirField();
    void calculationRequests();
    void symbolCalculatesTwice();
    void proposedSerialSelectsItsImei();
    void listPagesTakeATap();
    void checkBeforeContractData_data();
    void checkBeforeContractData();
    void mandatoryFields();
    void completionAndReopening();
    void ohneProvisionIsTheBareDevice();
    void serverImeiDuty_data();
    void serverImeiDuty();
    void screenshots();

private:
    // The returned pointer is not owned by the test. After CloseFree() the tests don't use it
    // again and open a new wizard instead.
    TVertragArtVerkaufFr *Open(const QVariant &artnr, bool auftrag = true,
                               const QString &sernr = QString());
    // Failures in these helpers return from the helper alone, as QVERIFY2 and QFAIL do. The
    // calling test runs on, so the first message in the output is the one to read.
    void Click(QListWidget *lv, const QString &text);
    void ClickTarif(TVertragArtVerkaufFr *w, const QString &name);
    // Partner, kind, tariff kind and tariff by their texts, as far as given.
    void Walk(TVertragArtVerkaufFr *w, const QStringList &steps);
    void ClickTab(TVertragArtVerkaufFr *w, int page);
    void ToSummary(TVertragArtVerkaufFr *w, int device);
    void PickDevice(TVertragArtVerkaufFr *w, int device);

    // Declared before fworld, because the world is built on a reference to this server. Members
    // are destroyed in reverse order, so the world goes first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<TillWorld> fworld;
    // Counts the calls of the wizard's save handler. It is set back in init(), and by hand where
    // one test completes two wizards.
    int fsaved = 0;
};

void tst_VertragWizard::initTestCase()
{
    // One server serves all tests, so its log and its faults outlive a single test and init() has
    // to clear them.
    fserver = std::make_unique<TRefServer>();
}

void tst_VertragWizard::init()
{
    // The world is built before the log is cleared below, so calls made while it starts don't show
    // up in the counts of a test.
    fworld = std::make_unique<TillWorld>(*fserver);
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights({QStringLiteral("TSuperkasseFr"),
                                     QStringLiteral("TArtikelSucheFr"),
                                     QStringLiteral("TVertragArtVerkaufFr")});
    // Set by the log-on in the program: the number picker reads it when shown.
    TServicesFr::Host().SetGlobalProperty(QString::fromUtf8(GlobalProperty::kShowKeyboard), false);
    // A test that failed half way may leave delays unused. Without this they would hit the next
    // test's calls.
    fserver->ClearFaults();
    fserver->ClearLog();
    fsaved = 0;
}

void tst_VertragWizard::cleanup()
{
    // The old world is gone before the next init() builds its own, so two of them don't share the
    // server at once.
    fworld.reset();
}

TVertragArtVerkaufFr *tst_VertragWizard::Open(const QVariant &artnr, bool auftrag,
                                              const QString &sernr)
{
    // The lambda takes copies of the arguments, so it doesn't depend on how long the caller's
    // references live.
    TServicesFr::Host().Open<IVertragArtVerkauf>(
            kVertragArtVerkaufScreen, [this, artnr, auftrag, sernr](IVertragArtVerkauf &w) {
                w.Init(artnr, QVariant(), auftrag, sernr);
                // The handler counts and does nothing else. It doesn't close the wizard, so a test
                // can press the button twice and still call CreateArtikelItem() afterwards.
                w.SetOnSave([this](QObject *) { ++fsaved; });
            });
    // The opening loads run to their end first. The pointer is null when the current screen is not
    // the wizard, which navigation() checks before it goes on.
    fworld->Idle();
    return fworld->Current<TVertragArtVerkaufFr>();
}

void tst_VertragWizard::Click(QListWidget *lv, const QString &text)
{
    // The whole text must match. If two rows carry the same text, the first is taken.
    const QList<QListWidgetItem *> items = lv->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(lv->objectName() + QStringLiteral(": ") + text));
    // The signal is emitted directly, so the row need not be in sight and the list need not be on
    // the current page. listPagesTakeATap() covers the real mouse click.
    Q_EMIT lv->itemClicked(items.first());
    fworld->Idle();
}

void tst_VertragWizard::ClickTarif(TVertragArtVerkaufFr *w, const QString &name)
{
    // Tiles are plain buttons found by their accessible name, which has to equal the tariff's
    // name. The loop ends with the click, so it touches no tile after the wizard has reacted.
    for (QPushButton *tile : w->flTarife->findChildren<QPushButton *>())
        if (tile->accessibleName() == name) {
            tile->click();
            fworld->Idle();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no tile ") + name));
}

void tst_VertragWizard::Walk(TVertragArtVerkaufFr *w, const QStringList &steps)
{
    // The order of the array is the order of the wizard's first three pages, so the index of a
    // step picks its list.
    QListWidget *lists[] = {w->lvPartners, w->lvArt, w->lvTarifArt};
    for (int i = 0; i < steps.size(); ++i) {
        // With {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"}, steps 0
        // to 2 are clicked in the lists and step 3 is a tile. A shorter list of steps stops on an
        // earlier page.
        if (i < 3)
            Click(lists[i], steps[i]);
        else
            ClickTarif(w, steps[i]);
    }
}

void tst_VertragWizard::ClickTab(TVertragArtVerkaufFr *w, int page)
{
    // The bar may have scrolled the tab out of sight; the click is what the bar reports.
    Q_EMIT w->TabControl1->tabBar()->tabBarClicked(page);
    fworld->Idle();
}

void tst_VertragWizard::PickDevice(TVertragArtVerkaufFr *w, int device)
{
    // The list is searched on its own page, so the tariff has to be chosen in a wizard that was
    // opened without a device.
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiGeraet));
    // Devices without available stock are listed once "verfügbar > 0" is off.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The row's tag holds the device number, while GeraetKlik() takes the row's index. The
        // search covers the rows loaded so far, and the list comes in pages of 25, so a device on
        // a later page is not found.
        for (int i = 0; i < w->lvGeraete->ItemCount(); ++i)
            if (w->lvGeraete->Item(i).tag == device) {
                w->GeraetKlik(i);
                fworld->Idle();
                return;
            }
        // The first miss switches the filter and the second pass searches the reloaded list. After
        // a second miss the test fails.
        w->btnVerfuegbar->click();
        fworld->Idle();
    }
    QFAIL("device not listed");
}

// From a wizard started with device to the summary through "Funk S" and its options page.
void tst_VertragWizard::ToSummary(TVertragArtVerkaufFr *w, int device)
{
    // The device was already given to Open(). The parameter stays in the signature so that a call
    // shows which device the summary is for.
    Q_UNUSED(device);
    // This path needs a wizard opened with a device. Without one, "Funk S" leads to the device
    // page, as the first row of navigation_data() shows, and the next check fails.
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"});
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiOptionen));
    // No additional option is ticked here. A test that needs one goes back to the options page by
    // its tab.
    w->btnWeiterOptionen->click();
    fworld->Idle();
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiZusammen));
}

void tst_VertragWizard::navigation_data()
{
    // 0 becomes a null QVariant in navigation(), which starts the wizard without a device.
    QTest::addColumn<int>("device"); // 0: none
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("deviceShown");
    using W = TVertragArtVerkaufFr;
    QTest::newRow("without device: device page after the tariff")
            << 0
            << QStringList{"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"}
            << int(W::tiGeraet) << false;
    // Both the device page and the options page are skipped here: the device is already known, and
    // the tariff leaves nothing to choose.
    QTest::newRow("device, tariff without additional options: summary")
            << 900003
            << QStringList{"Funkwelle", "Funkwelle Laufzeitvertrag", "Datentarife", "Daten 5 Fest"}
            << int(W::tiZusammen) << true;
    QTest::newRow("device with options: options page")
            << 900003
            << QStringList{"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"}
            << int(W::tiOptionen) << true;
    // A single click jumps over kind, tariff kind and tariff to the device page. An empty list
    // must not leave the user on a page with nothing to choose.
    QTest::newRow("operator without kinds")
            << 0 << QStringList{"Leerfunk"} << int(W::tiGeraet) << false;
    QTest::newRow("kind without tariff kinds")
            << 0 << QStringList{"Funkwelle", "Funkwelle Prepaid"} << int(W::tiGeraet) << false;
    QTest::newRow("tariff kind without tariffs")
            << 0 << QStringList{"Funkwelle", "Funkwelle Laufzeitvertrag", "Tablet-Tarife"}
            << int(W::tiGeraet) << false;
}

void tst_VertragWizard::navigation()
{
    QFETCH(int, device);
    QFETCH(QStringList, steps);
    TVertragArtVerkaufFr *w = Open(device ? QVariant(device) : QVariant());
    QVERIFY(w);
    // The button for selling without a contract makes sense only with a device, so it is hidden
    // when the wizard starts without one. isHidden() asks for the widget's own state, whether or
    // not its parents are on the screen.
    QCOMPARE(!w->btnOhne->isHidden(), device != 0);
    Walk(w, steps);
    QTEST(w->ActivePage(), "page");
    // The device block in the summary follows the given device, even when the walk ends before the
    // summary page.
    QTEST(!w->expHW[1]->isHidden(), "deviceShown");
    // Forward tabs stay closed, earlier ones open.
    for (int i = 0; i < TVertragArtVerkaufFr::kPageCount; ++i)
        QCOMPARE(w->TabControl1->isTabEnabled(i), i <= w->ActivePage());
}

void tst_VertragWizard::backByTab_data()
{
    // Going back to a page drops the choice made on that page and those made after it. For "3.
    // Tarifart" the kind stays, while the tariff kind and the tariff go.
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("kindKept");
    QTest::addColumn<bool>("tariffKindKept");
    using W = TVertragArtVerkaufFr;
    QTest::newRow("2. Vertragsart") << int(W::tiVertragsart) << false << false;
    QTest::newRow("3. Tarifart") << int(W::tiTarifart) << true << false;
    QTest::newRow("4. Tarif") << int(W::tiTarif) << true << true;
    QTest::newRow("5. Gerät") << int(W::tiGeraet) << true << true;
}

void tst_VertragWizard::backByTab()
{
    QFETCH(int, tab);
    QFETCH(bool, kindKept);
    QFETCH(bool, tariffKindKept);
    TVertragArtVerkaufFr *w = Open(900003);
    ToSummary(w, 900003);
    // The lists and the sum must be filled before the step back, otherwise the checks for
    // emptiness below would prove nothing.
    QVERIFY(w->lvImeis->count() > 0);
    QVERIFY(!w->Data().SumBrutto.isNull());
    ClickTab(w, tab);
    QCOMPARE(w->ActivePage(), tab);
    const TVertragArtVerkaufFr::TData &d = w->Data();
    // No row goes back to the first tab, so the partner stays in each case.
    QCOMPARE(d.partner.toInt(), 1);
    QCOMPARE(!d.vertragart.isNull(), kindKept);
    QCOMPARE(!d.tarifartnr.isNull(), tariffKindKept);
    QCOMPARE(!d.tarifartbez.isNull(), tariffKindKept);
    // The tariff goes with every one of these tabs but the device's.
    QCOMPARE(d.tarifnr.isNull(), tab != TVertragArtVerkaufFr::tiGeraet);
    // Sum, IMEI and VO number belong to one calculation of the summary. They go with each of these
    // tabs, even the device's, where the tariff stays.
    QVERIFY(d.SumBrutto.isNull() && d.imeicaption.isNull() && d.VONummerCaption.isNull());
    // Counts can't be negative, so a total of 0 means that each of the four lists is empty.
    QCOMPARE(w->lvImeis->count() + w->lvVONummern->count() + w->lvSerialnummern->count()
                     + w->lvGeschaeftsfall->count(),
             0);
    // The tab after the current one closes again, so the user can't jump forward over a choice
    // that was just dropped.
    QVERIFY(!w->TabControl1->isTabEnabled(tab + 1));
    QCOMPARE(w->TabStyle(tab), QStringLiteral("TabItemIsActive"));
    QCOMPARE(w->TabStyle(tab + 1), QStringLiteral("TabItemIsDisabled"));
    // Each row goes back to tab 1 or later, so tab 0 is an earlier, open tab here and carries the
    // normal style.
    QCOMPARE(w->TabStyle(0), QStringLiteral("TabItemIsNormal"));
}

void tst_VertragWizard::tabNamesOnPhoneAndTablet()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    // Three steps end on the tariff page, which makes tab 3 the active one for the checks below.
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife"});
    QCOMPARE(w->TabControl1->tabText(3), QStringLiteral("4. Tarif"));
    QCOMPARE(w->TabControl1->tabText(0), QStringLiteral("1. Vertragspartner"));
    // At a width of 400 the active tab keeps its name and the others shrink to their number.
    // UpdateLayout() is called directly, so the check doesn't depend on when a resize event
    // arrives.
    fworld->form->resize(400, 720);
    w->UpdateLayout();
    QCOMPARE(w->TabControl1->tabText(3), QStringLiteral("4. Tarif"));
    QCOMPARE(w->TabControl1->tabText(0), QStringLiteral("1."));
    QCOMPARE(w->TabControl1->tabText(1), QStringLiteral("2."));
}

void tst_VertragWizard::tariffFilterKeptOverReload()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife"});
    w->btnSortKey[1]->click(); // "Tarifname"
    w->btnSortUp->click();     // descending
    fworld->Idle();
    // By name, descending: S comes before M, and M before L.
    QCOMPARE(w->ShownTarifs(), (QStringList{"Funk S", "Funk M", "Funk L"}));
    QVERIFY(w->btnSortKey[1]->font().bold());
    // "einmalig bis" sets a limit through the number picker; a second tap removes it.
    w->btnEinmalig->click();
    fworld->Idle();
    auto *picker = fworld->Current<TNumberPickerFr>();
    QVERIFY(picker);
    // The limit of 20 drops "Funk S" and keeps the other two in the order chosen before.
    picker->Edit1->setText(QStringLiteral("20"));
    picker->BApply->click();
    fworld->Idle();
    // After BApply the same wizard object must be on the screen again, not a new one that has lost
    // its choices.
    QCOMPARE(fworld->Current<TVertragArtVerkaufFr>(), w);
    QCOMPARE(w->ShownTarifs(), (QStringList{"Funk M", "Funk L"}));
    // Another tariff kind: the filter and order stay, no sort key is bold.
    ClickTab(w, TVertragArtVerkaufFr::tiTarifart);
    Click(w->lvTarifArt, QStringLiteral("Datentarife"));
    // The names still run in descending order: after the common "Daten ", "B" sorts after "5" and
    // "5" after "2". All three tariffs pass the limit of 20.
    QCOMPARE(w->ShownTarifs(), (QStringList{"Daten Basis", "Daten 5 Fest", "Daten 20"}));
    for (QPushButton *key : w->btnSortKey)
        QVERIFY(!key->font().bold());
    w->btnEinmalig->click();
    fworld->Idle();
    QCOMPARE(w->ShownTarifs().size(), 3);
    // Three tariffs were already listed under the limit, so the count above can't show that it is
    // gone. The filter itself has to be asked.
    QVERIFY(!w->TarifFilter().einmalig);
    // This tariff kind has no tile height: the standard 300, one tile under the other here.
    QCOMPARE(w->FlowHeight(), 300 * 2 + 50);
}

void tst_VertragWizard::compactListBoxes()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife"});
    QListWidget *lv = w->lvTarif;
    QCOMPARE(lv->count(), 3);
    // A row opens and closes by its size hint, so the hint tells its state without a paint.
    const auto height = [lv](int row) {
        return lv->item(row)->sizeHint().height();
    };
    // The second argument is the horizontal position of the tap. 20 hits the icon that opens the
    // row, and 200 lies to the right of it.
    w->TarifItemClickEx(0, 20);
    fworld->Idle();
    QCOMPARE(height(0), 400);
    w->TarifItemClickEx(1, 20);
    fworld->Idle();
    // Opening row 1 closes row 0, so one row at a time is open: 400 for the open one, 70 for the
    // closed one.
    QCOMPARE(height(0), 70);
    QCOMPARE(height(1), 400);
    // A second tap on the icon closes the row at once. Nothing is loaded for it, so the height is
    // checked without Idle().
    w->TarifItemClickEx(1, 20);
    QCOMPARE(height(1), 70);
    // Right of the icon chooses the tariff.
    w->TarifItemClickEx(2, 200);
    fworld->Idle();
    // The list and ShownTarifs() must have the same order, otherwise a tap on row 2 would choose a
    // different tariff from the one shown there.
    QCOMPARE(w->Data().tarifbez.toString(), w->ShownTarifs().value(2));
}

void tst_VertragWizard::devicePagesFiltersAndPictures()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"});
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiGeraet));
    const QJsonArray first = fserver->LogOf(QStringLiteral("VertragGeraete"));
    // Opening the page must cost one call. A second one would mean that the list loads the next
    // page before anyone has scrolled.
    QCOMPARE(first.size(), 1);
    QCOMPARE(TRefServer::Params(first.last()).at(2).toInt(), 1);  // page
    QCOMPARE(TRefServer::Params(first.last()).at(3).toInt(), 25); // page length
    TMListView *lv = w->lvGeraete;
    QCOMPARE(lv->ItemCount(), 26); // a page and the loading row
    // Scrolled to the end: the next page.
    lv->scrollToBottom();
    // The request follows from the scrolling through the event loop, so the check waits for it
    // instead of reading the log at once.
    QTRY_COMPARE(fserver->LogOf(QStringLiteral("VertragGeraete")).size(), 2);
    fworld->Idle();
    QCOMPARE(TRefServer::Params(fserver->LogOf(QStringLiteral("VertragGeraete")).last())
                     .at(2)
                     .toInt(),
             2);

    // Pictures: once each, only for the rows drawn that have one.
    lv->scrollToTop();
    fworld->Idle();
    // Pictures are asked for when their rows are drawn. The wait lets the paint happen and the
    // Idle() after it lets the answers come in.
    QTest::qWait(50);
    fworld->Idle();
    // The device pictures are stored picture 2; the tariff tiles' are picture 1.
    const auto devicePictures = [this] {
        int n = 0;
        // A true comparison adds 1, so this counts the calls for picture 2 and leaves out those
        // for the tariff tiles.
        for (const QJsonValue &entry : fserver->LogOf(QStringLiteral("GetImageStream")))
            n += TRefServer::Params(entry).at(0).toString() == QLatin1String("2");
        return n;
    };
    const int asked = devicePictures();
    QVERIFY(asked > 0);
    // Counts the rows that are marked as handled and name a picture. A row without a picture may
    // be marked too, but it must not cause a request, so it is left out.
    int expected = 0;
    for (int i = 0; i < lv->ItemCount(); ++i)
        if (lv->ItemData(i, QStringLiteral("img_loaded")).toBool()
            && !lv->ItemData(i, QStringLiteral("img")).toString().isEmpty())
            ++expected;
    QCOMPARE(asked, expected);
    // A second paint of the same rows must not ask the server again, so the count has to stay the
    // same.
    lv->viewport()->update();
    QTest::qWait(50);
    fworld->Idle();
    QCOMPARE(devicePictures(), asked);

    // "Bestand > 0" twice sends -1, then 0 again, and is bold only at 0.
    const auto stock = [this] {
        return LastParam(*fserver, QStringLiteral("VertragGeraete"), 4).toInt();
    };
    w->btnBestand->click();
    fworld->Idle();
    QCOMPARE(stock(), -1);
    QVERIFY(!w->btnBestand->font().bold());
    w->btnBestand->click();
    fworld->Idle();
    QCOMPARE(stock(), 0);
    QVERIFY(w->btnBestand->font().bold());
    // Two makes one after the other: both names, both numbers.
    w->FabrikatChosen(3, QStringLiteral("Samsung"));
    fworld->Idle();
    w->FabrikatChosen(7, QStringLiteral("Sony"));
    fworld->Idle();
    QCOMPARE(w->btnFabrikatText->text(), QStringLiteral("Samsung,Sony"));
    // A JSON document holds an array or an object at its top, so the parameter is wrapped in an
    // array to print it whatever its own form is.
    const QByteArray makes
            = QJsonDocument(QJsonArray{LastParam(*fserver, QStringLiteral("VertragGeraete"), 9)})
                      .toJson(QJsonDocument::Compact);
    // The numbers must appear in this order with something other than a digit between them: "3,7"
    // matches, "37" does not.
    QVERIFY2(
            QRegularExpression(QStringLiteral("3\\D+7")).match(QString::fromUtf8(makes)).hasMatch(),
            makes.constData());
}

void tst_VertragWizard::devicePicturesComeAsOneBatchFittedToTheirRoom()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    TMListView *lv = w->lvGeraete;
    // Each list update that brings pictures, and the pictures it brings.
    QList<int> arrivals;
    int shown = 0;
    // Connected before the walk, because the first page and its pictures arrive while the walk is
    // still running.
    connect(lv->model(), &QAbstractItemModel::dataChanged, this, [&] {
        int now = 0;
        for (int i = 0; i < lv->ItemCount(); ++i)
            now += lv->ItemData(i, QStringLiteral("Image2")).isValid();
        // Updates that bring no picture, such as changed text or marks, leave the count as it is
        // and are not recorded.
        if (now > shown)
            arrivals.append(now - shown);
        shown = now;
    });
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"});
    // The pictures follow the list as work of their own, so the test waits until no work is
    // registered before it counts.
    QTRY_VERIFY(TNewLoginF::WorkNames().isEmpty());
    fworld->Idle();
    // The first page's drawn rows hold several pictures; they reach the list together.
    QCOMPARE(arrivals.size(), 1);
    // With a single picture, one batch and one update per picture would look the same.
    QVERIFY2(arrivals.first() >= 2, "too few pictures drawn to tell one batch from many");
    // Fitted to the picture's room in the row (50 x 60), so a paint draws it as it is.
    for (int i = 0; i < lv->ItemCount(); ++i) {
        const QPixmap picture = lv->ItemData(i, QStringLiteral("Image2")).value<QPixmap>();
        if (picture.isNull())
            continue;
        QVERIFY(picture.width() <= 50 && picture.height() <= 60);
        // At least one side must fill its room, which keeps the picture from being scaled too
        // small. 50 x 40 and 45 x 60 pass; 40 x 40 fits but fails here.
        QVERIFY(picture.width() == 50 || picture.height() == 60);
    }
}

void tst_VertragWizard::deviceListLoadsWithoutCover()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"});
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiGeraet));
    // A reload of the device list: the indicator runs, the list stays open to the finger.
    w->btnGeraetUp->click();
    // Checked right after the click. Idle() would let the load finish, and neither the indicator
    // nor the cover could be seen.
    QVERIFY(TNewLoginF::WorkNames().contains(QStringLiteral("geraete")));
    QVERIFY(fworld->form->IndicatorVisible());
    QVERIFY(!fworld->form->CoverVisible());
    fworld->Idle();
    // A device chosen: the options load on their own page, under the cover again.
    w->GeraetKlik(0);
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiOptionen));
    QVERIFY(TNewLoginF::WorkNames().contains(QStringLiteral("optionen")));
    QVERIFY(fworld->form->CoverVisible());
    fworld->Idle();
    // Back on the device page, the wizard closed there: the next screen's loads are covered.
    ClickTab(w, TVertragArtVerkaufFr::tiGeraet);
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiGeraet));
    // Closed while the device page is showing, the one page whose loads run without a cover here.
    // That exception must end with the wizard.
    TServicesFr::Host().CloseFree();
    fworld->Idle();
    QVERIFY(!fworld->Current<TVertragArtVerkaufFr>());
    // Open() is not used here because it ends with Idle(), which would finish the loads before the
    // cover is checked.
    TServicesFr::Host().Open<IVertragArtVerkauf>(
            kVertragArtVerkaufScreen,
            [](IVertragArtVerkauf &again) { again.Init(QVariant(), QVariant(), true, QString()); });
    QVERIFY(!TNewLoginF::WorkNames().isEmpty());
    QVERIFY(fworld->form->CoverVisible());
    fworld->Idle();
}

void tst_VertragWizard::lateKindsOfEarlierPartnerDropped()
{
    TVertragArtVerkaufFr *w = Open(QVariant());
    // The first partner's kinds come after 1.5 s, the second's after 3 s more.
    fserver->AddFault({{"method", "VertragArt"}, {"delayMs", 1500}});
    fserver->AddFault({{"method", "VertragArt"}, {"delayMs", 3000}});
    // Click() would wait for the answer. Here the next step must come while the answer is still on
    // its way, so the signal is emitted without Idle().
    const auto partner = [w](const QString &name) {
        Q_EMIT w->lvPartners->itemClicked(w->lvPartners->findItems(name, Qt::MatchExactly).first());
    };
    partner(QStringLiteral("Funkwelle"));
    // Back to the partners before the first answer came, and the other operator.
    Q_EMIT w->TabControl1->tabBar()->tabBarClicked(TVertragArtVerkaufFr::tiVertragspartner);
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiVertragspartner));
    partner(QStringLiteral("Nordnetz Mobil"));
    // The first answer is in, the second not yet: the first fills nothing.
    QElapsedTimer clock;
    clock.start();
    // 2.5 s lies between the two answers: the first is due at 1.5 s and the second at about 4.5 s.
    // Tick() keeps the wizard working meanwhile, so a wrongly accepted answer would show up in the
    // list.
    while (clock.elapsed() < 2500) {
        fworld->Tick();
        QTest::qWait(50);
    }
    QVERIFY(w->lvArt->findItems(QStringLiteral("Funkwelle Laufzeitvertrag"), Qt::MatchExactly)
                    .isEmpty());
    fworld->Idle();
    // Both calls must have reached the server. Otherwise an empty list above could simply mean
    // that the first one was not sent.
    QCOMPARE(fserver->LogOf(QStringLiteral("VertragArt")).size(), 2);
    QStringList kinds;
    for (int i = 0; i < w->lvArt->count(); ++i)
        kinds << w->lvArt->item(i)->text();
    // The whole list is compared, so kinds of the first operator left over beside the right one
    // would fail as well.
    QCOMPARE(kinds, QStringList{QStringLiteral("Nordnetz Neuvertrag")});
    QCOMPARE(w->Data().partnerbez, QStringLiteral("Nordnetz Mobil"));
}

void tst_VertragWizard::editsTakeAtMostTheirField()
{
    TVertragArtVerkaufFr *w = Open(900003);
    // Typed where the user types them: on the contract-data page.
    w->TabControl1->setTabEnabled(TVertragArtVerkaufFr::tiVertragsdaten, true);
    w->TabControl1->setCurrentIndex(TVertragArtVerkaufFr::tiVertragsdaten);
    fworld->Idle();
    const QString longText = QStringLiteral("1234567890123456789012345");
    QTest::keyClicks(w->edReferenznummer, longText);
    // 25 characters are typed and the first 20 stay, "12345678901234567890". Data() follows the
    // typing without any button being pressed.
    QCOMPARE(w->Data().referenznummer, longText.left(20));
    QTest::keyClicks(w->edRufnummer, longText);
    QCOMPARE(w->Data().rufnummer, longText); // 200 characters fit
    QCOMPARE(w->edVertragskennwort->echoMode(), QLineEdit::Password);
}

void tst_VertragWizard::calculationRequests()
{
    // 900006 has no IMEIs in stock.
    TVertragArtVerkaufFr *w = Open(900006);
    ToSummary(w, 900006);
    QCOMPARE(w->lvImeis->count(), 0);
    const QJsonArray calcs = fserver->LogOf(QStringLiteral("VertragsData"));
    // Reaching the summary costs one calculation, although lists and prices are filled on the way
    // there.
    QCOMPARE(calcs.size(), 1);
    const QJsonArray p = TRefServer::Params(calcs.last());
    QCOMPARE(p.at(4).toString(), QString()); // imeinr
    QCOMPARE(p.at(5).toString(), QString()); // firstimei
    // Null, an empty object and an object with a null in it are all taken as "no value" here. The
    // request is printed when none of them fits.
    QVERIFY2(p.at(6).isNull() || p.at(6).toObject().isEmpty()
                     || QJsonDocument(p.at(6).toObject()).toJson().contains("null"),
             QJsonDocument(p).toJson(QJsonDocument::Compact).constData());
    QVERIFY(p.at(8).isNull() || QJsonDocument(QJsonArray{p.at(8)}).toJson().contains("null"));
    // A typed price goes as the wish.
    w->btnPreis->click();
    fworld->Idle();
    auto *picker = fworld->Current<TNumberPickerFr>();
    QVERIFY(picker);
    picker->Edit1->setText(QStringLiteral("99"));
    picker->BApply->click();
    fworld->Idle();
    // The flag marks the price as set by hand, and the sum must then be the typed 99, not the
    // calculated price.
    QVERIFY(w->Data().PreisEdited);
    QCOMPARE(w->Data().SumBrutto.toDouble(), 99.0);
    QVERIFY(QJsonDocument(QJsonArray{LastParam(*fserver, QStringLiteral("VertragsData"), 8)})
                    .toJson()
                    .contains("99"));
    // Without "rohdbvisibility" the figures stay empty; commission given: "HWR...".
    QVERIFY(w->lblRohertrag->text().isEmpty());
    // The right to see the figures is switched on while the wizard is open. Going back to the
    // options and forward again calculates the summary anew and fills the labels.
    TServicesFr::Host().SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
    ClickTab(w, TVertragArtVerkaufFr::tiOptionen);
    w->btnWeiterOptionen->click();
    fworld->Idle();
    QVERIFY(w->lblRohertrag->text().startsWith(QStringLiteral("Rohertrag ")));
    QVERIFY(w->lblHWR->text().startsWith(QStringLiteral("HWR")));
    QVERIFY(w->lblHWR->text() != QStringLiteral("HWR0"));
}

void tst_VertragWizard::symbolCalculatesTwice()
{
    TVertragArtVerkaufFr *w = Open(900003);
    ToSummary(w, 900003);
    // Forgets the calculation that led to the summary, so the two counted below both come from the
    // symbol button.
    fserver->ClearLog();
    w->btnSymbol[2]->click();
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("ZusatzBruttoBySymbol")).size(), 1);
    // Parameter 2 carries the symbol, which is the index of the pressed button.
    QCOMPARE(LastParam(*fserver, QStringLiteral("ZusatzBruttoBySymbol"), 2).toInt(), 2);
    const QJsonArray calcs = fserver->LogOf(QStringLiteral("VertragsData"));
    QCOMPARE(calcs.size(), 2);
    // The first without a wish, the second with the symbol's amount.
    QVERIFY(QJsonDocument(QJsonArray{TRefServer::Params(calcs.first()).at(8)})
                    .toJson()
                    .contains("null"));
    // The symbol's amount counts as a price set by hand, just like one typed in the number picker.
    QVERIFY(w->Data().PreisEdited);
    // The answer decides the pressed symbol: one at most.
    int pressed = 0;
    for (QPushButton *b : w->btnSymbol)
        pressed += b->isChecked();
    QVERIFY(pressed <= 1);
}

void tst_VertragWizard::proposedSerialSelectsItsImei()
{
    // 900002's serial numbers are its IMEIs; propose the second one.
    TVertragArtVerkaufFr *probe = Open(900002);
    ToSummary(probe, 900002);
    // The second IMEI is needed. If the first were proposed, a wizard that merely selects the
    // first row would pass too.
    QVERIFY(probe->lvImeis->count() >= 2);
    const QString imei = probe->lvImeis->item(1)->text();
    // The text was copied before, so it outlives the wizard it was read from. The second wizard
    // then starts without any choice from the first.
    TServicesFr::Host().CloseFree();
    fworld->Release();

    TVertragArtVerkaufFr *w = Open(900002, true, imei);
    ToSummary(w, 900002);
    QCOMPARE(w->Data().serialnr, imei);
    // The one proposed number must end up as serial number, as shown IMEI and as the IMEI handed
    // on, without a click in either list.
    QCOMPARE(w->Data().imeicaption.toString(), imei);
    QCOMPARE(w->GetImei().toString(), imei);
}

// The summary's and the contract data's lists open as pages of their own; a finger tap on a row
// chooses it and returns to the page that opened the list.
void tst_VertragWizard::listPagesTakeATap()
{
    TVertragArtVerkaufFr *w = Open(900003);
    ToSummary(w, 900003);
    const auto tapFirst = [&](QPushButton *opener, QListWidget *lv, int back) {
        opener->click();
        fworld->Idle();
        // Checked before item(0) is used. A disabled list would ignore the tap, and an empty one
        // has no row to tap.
        QVERIFY2(lv->isEnabled() && lv->count() > 0, qPrintable(lv->objectName()));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the list itself. Unlike Click(), this passes through the real mouse handling.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {},
                          lv->visualItemRect(lv->item(0)).center());
        fworld->Idle();
        QCOMPARE(w->ActivePage(), back);
    };
    tapFirst(w->btnImei, w->lvImeis, TVertragArtVerkaufFr::tiZusammen);
    QVERIFY(!w->Data().imeicaption.isNull());
    tapFirst(w->btnSeriennummer, w->lvSerialnummern, TVertragArtVerkaufFr::tiZusammen);
    QVERIFY(!w->Data().serialnr.isEmpty());
    // IMEI and serial number are both chosen by now, so the check before the contract data raises
    // no dialog and the page opens.
    w->btnWeiterZusammen->click();
    fworld->Idle();
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiVertragsdaten));
    tapFirst(w->btnVONummer, w->lvVONummern, TVertragArtVerkaufFr::tiVertragsdaten);
}

void tst_VertragWizard::checkBeforeContractData_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("auftrag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    using W = TVertragArtVerkaufFr;
    // With duty 1 the message names the serial number alone. With duty 2 it asks for the IMEI as
    // well.
    QTest::newRow("duty 1 without serial: dialog, stays")
            << "anna"
            << "anna123" << 900003 << true << "Geben Sie eine Serien-Nummer an."
            << int(W::tiZusammen);
    // The one row that goes on after the dialog. The two rows below each change one condition, the
    // kind of document or the user, and then the wizard stays on the summary.
    QTest::newRow("duty 2, order, no IMEI duty: both messages, contract data")
            << "admin"
            << "admin123" << 900004 << true
            << "Geben Sie eine Serien-Nummer an.\nBitte wählen Sie eine Imei."
            << int(W::tiVertragsdaten);
    QTest::newRow("duty 2, not an order: stays")
            << "admin"
            << "admin123" << 900004 << false
            << "Geben Sie eine Serien-Nummer an.\nBitte wählen Sie eine Imei."
            << int(W::tiZusammen);
    QTest::newRow("duty 2 with the IMEI duty: stays")
            << "anna"
            << "anna123" << 900004 << true
            << "Geben Sie eine Serien-Nummer an.\nBitte wählen Sie eine Imei."
            << int(W::tiZusammen);
}

void tst_VertragWizard::checkBeforeContractData()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, device);
    QFETCH(bool, auftrag);
    // Dropped before the new one is built. Assigning directly would create the second world while
    // the first still exists.
    fworld.reset();
    fworld = std::make_unique<TillWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);
    fworld->rights.LoadAccessRights({QStringLiteral("TVertragArtVerkaufFr")});
    // The device from the list, which names its serial duty.
    TVertragArtVerkaufFr *w = Open(QVariant(), auftrag);
    Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife", "Funk S"});
    PickDevice(w, device);
    QCOMPARE(w->Data().sernrrequired, device == 900004 ? 2 : 1);
    w->btnWeiterOptionen->click();
    fworld->Idle();
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiZusammen));
    // Neither a serial number nor an IMEI has been chosen, so the check must speak up in each row.
    w->btnWeiterZusammen->click();
    fworld->Idle();
    QTEST(fworld->DialogText(), "message");
    fworld->Answer(true);
    fworld->Idle();
    // The page is read after the dialog was answered, since going on to the contract data follows
    // the answer.
    QTEST(w->ActivePage(), "page");
}

void tst_VertragWizard::mandatoryFields()
{
    // The sample's settings: reference, card and phone, and the VO number are mandatory.
    TVertragArtVerkaufFr *w = Open(900002, true, QString());
    ToSummary(w, 900002);
    // For this device the serial numbers are its IMEIs, so this one click satisfies the check for
    // both.
    Click(w->lvSerialnummern, w->lvSerialnummern->item(0)->text());
    w->btnWeiterZusammen->click();
    fworld->Idle();
    QCOMPARE(w->ActivePage(), int(TVertragArtVerkaufFr::tiVertragsdaten));
    // The VO number is mandatory too, but it is already filled, so the messages below name other
    // fields.
    QVERIFY(!w->Data().VONummerCaption.isNull()); // the server's default
    const auto press = [&] {
        w->btnUebernehmen->click();
        fworld->Idle();
        // The text is taken before the answer, which closes the dialog.
        const QString text = fworld->DialogText();
        fworld->Answer(true);
        return text;
    };
    QTest::keyClicks(w->edReferenznummer, QStringLiteral("R-1"));
    QTest::keyClicks(w->edKartennummer, QStringLiteral("8949"));
    // Reference and card number are filled and the phone number is not, so it is the one reported.
    QCOMPARE(press(), QStringLiteral("Rufnummer ist leer."));
    // An edit filled and emptied again is missing as well.
    QTest::keyClicks(w->edRufnummer, QStringLiteral("0171"));
    w->edReferenznummer->selectAll();
    // The edit now holds an empty text instead of never having been touched. The phone number is
    // filled by now, so the reference is the only one missing.
    QTest::keyClick(w->edReferenznummer, Qt::Key_Backspace);
    QCOMPARE(press(), QStringLiteral("Referenznummer ist leer."));
    QCOMPARE(fsaved, 0);
}

void tst_VertragWizard::completionAndReopening()
{
    TVertragArtVerkaufFr *w = Open(900002, true, QString());
    ToSummary(w, 900002);
    // One additional option ticked before the summary.
    ClickTab(w, TVertragArtVerkaufFr::tiOptionen);
    QListWidgetItem *multi
            = w->lvZusatz->findItems(QStringLiteral("Multi-SIM"), Qt::MatchExactly).first();
    multi->setCheckState(Qt::Checked);
    // The option's number is stored at the row. It is compared with the finished record further
    // down.
    const int multiTag = multi->data(Qt::UserRole + 1).toInt();
    w->btnWeiterOptionen->click();
    fworld->Idle();
    Click(w->lvSerialnummern, w->lvSerialnummern->item(0)->text());
    // Kept as a copy, because it is needed again after the wizard has been closed.
    const QString serial = w->Data().serialnr;
    QCOMPARE(w->GetImei().toString(), serial);
    w->btnWeiterZusammen->click();
    fworld->Idle();
    QTest::keyClicks(w->edReferenznummer, QStringLiteral("R-1"));
    QTest::keyClicks(w->edKartennummer, QStringLiteral("8949"));
    QTest::keyClicks(w->edRufnummer, QStringLiteral("0171 555"));
    // The space, "&" and "#" must come back unchanged from the JSON, both in this position and in
    // the re-opened one.
    QTest::keyClicks(w->edVertragskennwort, QStringLiteral("geheim & #1"));
    // Two taps before the caller closes the wizard: one position.
    w->btnUebernehmen->click();
    w->btnUebernehmen->click();
    fworld->Idle();
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(fsaved, 1);

    // The caller owns the new item, so it stays usable after the wizard is closed.
    const std::unique_ptr<TArtikelItem> item = w->CreateArtikelItem();
    QCOMPARE(item->artnr, 900002);
    QCOMPARE(item->Menge().toDouble(), 1.0);
    QCOMPARE(item->SerNrListCount(), 1);
    QCOMPARE(item->sernrlist.front().Key, serial);
    QVERIFY(item->sernrlist.front().Value);
    QVERIFY(!item->fmodified);
    const QJsonObject json = QJsonDocument::fromJson(item->HandyDataJSON().toUtf8()).object();
    const THandyData hd = item->HandyData();
    QCOMPARE(hd.providernr, 1);
    QCOMPARE(hd.vertragsartnr, 1);
    QCOMPARE(hd.tarifartnr, 1);
    QCOMPARE(hd.tarifnr, 1);
    QCOMPARE(hd.providerBEZ.GetVal().toString(), QStringLiteral("Funkwelle"));
    QCOMPARE(hd.vertragsartBEZ.GetVal().toString(), QStringLiteral("Funkwelle Laufzeitvertrag"));
    QCOMPARE(hd.tarifartBEZ.GetVal().toString(), QStringLiteral("Smartphone-Tarife"));
    QCOMPARE(hd.tarifBEZ.GetVal().toString(), QStringLiteral("Funk S"));
    QCOMPARE(hd.imeinummer.GetVal().toString(), serial);
    QCOMPARE(hd.imeiartnr.GetVal().toInt(), 900002);
    QCOMPARE(hd.vonummer.GetVal().toString(), QStringLiteral("VO-10071"));
    QCOMPARE(hd.geschaeftsfall.GetVal().toInt(), 1);
    QCOMPARE(hd.Rufnummer.GetVal().toString(), QStringLiteral("0171 555"));
    QCOMPARE(hd.kartennr.GetVal().toString(), QStringLiteral("8949"));
    QCOMPARE(hd.referenznummer.GetVal().toString(), QStringLiteral("R-1"));
    QCOMPARE(hd.Kennwort.GetVal().toString(), QStringLiteral("geheim & #1"));
    // A field left untouched stays null in the record instead of becoming an empty text.
    QVERIFY(hd.RahmenvertragsNr.GetVal().isNull());
    // Exactly the ticked option is expected. An option added by the wizard itself would make the
    // list longer and fail.
    QCOMPARE(hd.optpraemiennrs, std::vector<qint32>{multiTag});
    QVERIFY(hd.paketpreis.GetVal().toDouble() > 0);
    // The price in the position must be the sum the user saw in the summary.
    QCOMPARE(hd.editedbruttopreis.GetVal().toDouble(), w->Data().SumBrutto.toDouble());
    QVERIFY(!hd.allimeis && !hd.Generated);
    QVERIFY(hd.info.GetVal().isNull());
    QVERIFY(!json.isEmpty());
    const QString datajson = item->HandyDataJSON();
    TServicesFr::Host().CloseFree();
    fworld->Release();

    // Re-opened and completed without changes: the record comes back the same.
    fsaved = 0;
    TServicesFr::Host().Open<IVertragArtVerkauf>(
            kVertragArtVerkaufScreen, [&](IVertragArtVerkauf &r) {
                // InitFrom() takes the stored JSON in place of the choices the user made page by
                // page.
                r.InitFrom(900002, QVariant(), datajson, true, serial, false);
                r.SetOnSave([this](QObject *) { ++fsaved; });
            });
    fworld->Idle();
    auto *again = fworld->Current<TVertragArtVerkaufFr>();
    QVERIFY(again && again->IsEdited());
    // The wizard opens on its last page with all tabs up to there enabled, so the user can go back
    // to any step without walking through the earlier ones.
    QCOMPARE(again->ActivePage(), int(TVertragArtVerkaufFr::tiVertragsdaten));
    for (int i = 0; i <= TVertragArtVerkaufFr::tiVertragsdaten; ++i)
        QVERIFY(again->TabControl1->isTabEnabled(i));
    again->btnUebernehmen->click();
    fworld->Idle();
    QCOMPARE(fsaved, 1);
    // HandyData() is copied into back, so it outlives the temporary item it was read from.
    const THandyData back = again->CreateArtikelItem()->HandyData();
    QCOMPARE(back.tarifnr, hd.tarifnr);
    QCOMPARE(back.tarifBEZ.GetVal(), hd.tarifBEZ.GetVal());
    QCOMPARE(back.Rufnummer.GetVal(), hd.Rufnummer.GetVal());
    QCOMPARE(back.Kennwort.GetVal(), hd.Kennwort.GetVal());
    QCOMPARE(back.imeinummer.GetVal(), hd.imeinummer.GetVal());
    QCOMPARE(back.optpraemiennrs, hd.optpraemiennrs);
    QCOMPARE(back.vonummer.GetVal(), hd.vonummer.GetVal());
    QCOMPARE(back.geschaeftsfall.GetVal(), hd.geschaeftsfall.GetVal());
    QVERIFY(!back.Generated);
}

void tst_VertragWizard::ohneProvisionIsTheBareDevice()
{
    TVertragArtVerkaufFr *w = Open(900003);
    w->btnOhne->click();
    // A second tap must not create a second position. The save handler runs within the click, so
    // no Idle() is needed before counting.
    w->btnOhne->click();
    QCOMPARE(fsaved, 1);
    const std::unique_ptr<TArtikelItem> item = w->CreateArtikelItem();
    QCOMPARE(item->artnr, 900003);
    QCOMPARE(item->Menge().toDouble(), 1.0);
    // The empty contract data is what sets a bare device apart from a contract position. No serial
    // number was proposed, so that list is empty as well.
    QVERIFY(item->HandyDataJSON().isEmpty());
    QCOMPARE(item->SerNrListCount(), 0);
}

void tst_VertragWizard::serverImeiDuty_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("belegart");
    QTest::addColumn<bool>("refused");
    // The IMEI may be missing when the document is an order (2) and the user has no IMEI duty.
    // Each of the other rows changes one of these two.
    QTest::newRow("order, no IMEI duty") << "admin"
                                         << "admin123" << 2 << false;
    QTest::newRow("invoice") << "admin"
                             << "admin123" << 1 << true;
    QTest::newRow("order, IMEI duty") << "anna"
                                      << "anna123" << 2 << true;
}

// The server holds the IMEI duty itself: a contract position without IMEI is refused before
// anything is priced or stored.
void tst_VertragWizard::serverImeiDuty()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, belegart);
    QFETCH(bool, refused);
    fworld.reset();
    fworld = std::make_unique<TillWorld>(*fserver, user, password);
    QVERIFY(fworld->ok);
    // The position is built by hand, because the wizard would stop some of these cases before the
    // server is asked. No IMEI is set in it.
    auto item = std::make_unique<TArtikelItem>(900002, QVariant(1));
    item->preiseinheit = 1;
    THandyData hd;
    hd.providernr = 1;
    hd.vertragsartnr = 1;
    hd.tarifartnr = 1;
    hd.tarifnr = 1;
    item->SetHandyData(hd);
    TArtikelList list;
    // The list takes over the item, and item is null from here on.
    list.Add(std::move(item));
    const TZahlungList none;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20003);
    QString error;
    try {
        // Called straight on the client, so the refusal can come from the server alone and not
        // from the wizard's own check.
        ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                belegart, &list, &kunde, 46100, 0, QString(), nullptr, nullptr, 0, nullptr,
                QString(), nullptr, QStringLiteral("Test"), &none, false, QString(),
                &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
                &vouchers, &coupons, &down, &TNullableInteger::NullNullableInt());
    } catch (const EDSRestProtocolError &e) {
        error = e.Message();
    }
    // The IMEI message alone decides. An error with another text counts as not refused here, and
    // its text is printed when the check fails.
    QVERIFY2(error.contains(QStringLiteral("Bitte wählen Sie eine Imei.")) == refused,
             qPrintable(error));
}

VELKORA_TEST_MAIN(tst_VertragWizard)
#include "tst_VertragWizard.moc"

// The wizard's steps at phone and tablet size; the pictures go to VELKORA_GRAB_DIR when it is set.
void tst_VertragWizard::screenshots()
{
    // Without the variable the pictures are still taken and checked for content, just not written.
    // The directory must exist, since saving doesn't create it.
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        const auto grab = [&](const QString &name) {
            // Loads have to finish first, otherwise the picture would show the cover or
            // half-filled lists.
            fworld->Idle();
            const QPixmap picture = fworld->form->grab();
            QVERIFY(!picture.isNull());
            if (!dir.isEmpty())
                QVERIFY(picture.save(QDir(dir).filePath(QStringLiteral("vertrag_%1_%2x%3.png")
                                                                .arg(name)
                                                                .arg(size.width())
                                                                .arg(size.height()))));
        };
        TVertragArtVerkaufFr *w = Open(QVariant());
        QVERIFY(w);
        grab(QStringLiteral("1-partner"));
        Walk(w, {"Funkwelle", "Funkwelle Laufzeitvertrag", "Smartphone-Tarife"});
        grab(QStringLiteral("4-tarif"));
        w->expTarifFilter->click();
        grab(QStringLiteral("4-tarif-filter"));
        // Switches from the tiles to the compact list, where the tap at 20 opens the first row so
        // that the picture shows an open box.
        w->tcTarifInner->setCurrentIndex(1);
        w->TarifItemClickEx(0, 20);
        grab(QStringLiteral("4-kompakt-filter"));
        // Filter and inner tab are put back, so the next steps start from the tiles.
        w->expTarifFilter->click();
        w->tcTarifInner->setCurrentIndex(0);
        ClickTarif(w, QStringLiteral("Funk S"));
        grab(QStringLiteral("5-geraet"));
        w->expGeraetFilter->click();
        grab(QStringLiteral("5-geraet-filter"));
        w->expGeraetFilter->click();
        PickDevice(w, 900003);
        grab(QStringLiteral("6-optionen"));
        w->btnWeiterOptionen->click();
        grab(QStringLiteral("7-zusammen"));
        w->btnImei->click();
        grab(QStringLiteral("7-imeis"));
        // Choosing a row leads from the list's page back to the summary. With IMEI and serial
        // number set, no dialog stands in the way of the contract data.
        Click(w->lvImeis, w->lvImeis->item(0)->text());
        Click(w->lvSerialnummern, w->lvSerialnummern->item(0)->text());
        w->btnWeiterZusammen->click();
        grab(QStringLiteral("8-vertragsdaten"));
        // The next size starts with a new wizard on the first page.
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}
