// The workshop search offscreen in the logged-in shell against the reference server, read from
// the request log: the request and its pages, "Meine" on every page, the order-type filter, the
// local sort, the three ways of opening, the tiles and the side option.
#include "WorkshopWorld.h"

#include "app/workshop/GeoLocFr.h"
#include "app/workshop/RauftragZeitenFr.h"
#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattSucheFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/MainOptionsFr.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Each test gets its own logged-in world, while the server and its request log are shared by the
// whole run. A test therefore empties the log just before the step it measures, so that the calls
// made by opening the screen don't enter its counts.
class tst_WerkstattSuche : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fserver = std::make_unique<TRefServer>(); }
    void init() { fworld = std::make_unique<WorkshopWorld>(*fserver); }
    void cleanup() { fworld.reset(); }

    void searchAsksPagesOnlyAtTheLastRow();
    void mineHoldsForEveryPageOfItsSearch();
    void orderTypesLoadOnceAndAllTickedSendsNone();
    void secondHeaderTapSortsDescendingWithoutACall();
    void openings_data();
    void openings();
    void tilesAndTheSideOption();
    void mapShowsThePositionsOfTheLastHours();

private:
    // Opens the screen by its registered name and starts it through the callback. The cast gives
    // null when the host returns a screen of another class. Nothing is awaited here: the caller
    // has to let the world go idle before it reads rows.
    TWerkstattSucheFr *Search(const QString &text, bool openDetail = false)
    {
        auto *search = qobject_cast<TWerkstattSucheFr *>(TServicesFr::Host().Open<ISearchScreen>(
                kWerkstattSucheScreen, [&](ISearchScreen &s) { s.InitSearch(text, openDetail); }));
        return search;
    }
    // The order types of a logged call: the integer array's values.
    static QVariantList Types(const QJsonValue &v)
    {
        // The argument arrives as a string that itself holds JSON, so it is parsed a second time.
        // A text without "fields" and "Values" gives an empty list, the same result as an array
        // without values.
        const QJsonObject array = QJsonDocument::fromJson(v.toString().toUtf8()).object();
        return array[QStringLiteral("fields")][QStringLiteral("Values")].toArray().toVariantList();
    }
    // Loads one more page the way a user does. The expected number is the total in the table after
    // that page, not the size of the page. A failed check leaves only this helper, so the calling
    // test is marked as failed but runs on.
    void ScrollToEnd(TWerkstattSucheFr *search, int expected)
    {
        search->gridData->scrollToBottom();
        // Rows arrive some time after the scroll, so the count is polled for up to ten seconds.
        // The wait ends as soon as the total matches.
        QVERIFY(QTest::qWaitFor([&] { return search->VirtualTable1.RecordCount() == expected; },
                                10000));
        QVERIFY(fworld->Idle());
    }

    // The order of these two members matters: the world is built on a reference to the server, and
    // members are destroyed in reverse, so the world goes first.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<WorkshopWorld> fworld;
};

void tst_WerkstattSuche::searchAsksPagesOnlyAtTheLastRow()
{
    TWerkstattSucheFr *search = Search(QString());
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    QCOMPARE(search->FrameCaption(), QStringLiteral("Service Suchen"));
    // Opened from the menu: criteria loaded, nothing searched yet.
    QCOMPARE(fworld->Calls(QStringLiteral("SearchWerkstatt")).size(), 0);
    fserver->ClearLog();
    search->btnSucheClick();
    QVERIFY(fworld->Idle());
    // A full first page: 200 rows are asked for in argument 4 and 200 arrive, both in the table
    // and as cards.
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    QCOMPARE(search->lvData->ItemCount(), 200);
    QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SearchWerkstatt"));
    QCOMPARE(calls.size(), 1);
    // The arguments are checked by position: 0 is the "Meine" flag, 1 the order types, 4 the page
    // size and 5 the page number, which starts at 1.
    QCOMPARE(calls[0].at(0).toBool(), false);
    QCOMPARE(Types(calls[0].at(1)), QVariantList());
    QCOMPARE(calls[0].at(2).toString(), QStringLiteral("name"));
    QCOMPARE(calls[0].at(3).toString(), QString());
    QCOMPARE(calls[0].at(4).toInt(), 200);
    QCOMPARE(calls[0].at(5).toInt(), 1);
    // The grid's columns in their order.
    QStringList headers;
    for (int i = 0; i < search->gridData->ColumnCount(); ++i)
        headers << search->gridData->Column(i).Name;
    QCOMPARE(headers, QStringList({"Nr.", "Name", "Vorname", "Geräteart", "Datum", "Fabrikat",
                                   "Typ", "Statusbezeichnung", "Filiale"}));
    // The server has 450 matching rows. At 200 a page the total grows from 200 to 400 and then to
    // 450, so the third page brings only 50 and ends the search.
    ScrollToEnd(search, 400);
    ScrollToEnd(search, 450);
    calls = fworld->Calls(QStringLiteral("SearchWerkstatt"));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[1].at(5).toInt(), 2);
    QCOMPARE(calls[2].at(5).toInt(), 3);
    // The cards grew page by page, in the table's order.
    QCOMPARE(search->lvData->ItemCount(), 450);
    // Records count from 1 and cards from 0, so record 450 has to show the same order number as
    // card 449.
    search->VirtualTable1.SetRecNo(450);
    QCOMPARE(search->lvData->ItemData(449, QStringLiteral("RepNr")).toString(),
             search->VirtualTable1.FieldByName(QStringLiteral("repnr")).AsString());
    // Page 3 was the last one, so reaching the bottom again must not ask for page 4. The events
    // are processed first, so that a call started by this scroll would be in the log when it is
    // counted.
    search->gridData->scrollToBottom();
    QApplication::processEvents();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("SearchWerkstatt")).size(), 3);
    fworld->Grab(QStringLiteral("werkstatt-suche-tabelle"));
    // One button switches both ways between table and cards, and its text changes with the view.
    search->btnTabelleClick();
    QCOMPARE(search->TabControl1->currentWidget(), search->Liste);
    QCOMPARE(search->btnTabelle->text(), QStringLiteral("Liste"));
    fworld->Grab(QStringLiteral("werkstatt-suche-karten"));
    search->btnTabelleClick();
    QCOMPARE(search->TabControl1->currentWidget(), search->Tabelle);
}

void tst_WerkstattSuche::mineHoldsForEveryPageOfItsSearch()
{
    TWerkstattSucheFr *search = Search(QString());
    QVERIFY(fworld->Idle());
    fserver->ClearLog();
    search->btnMeineClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(search->VirtualTable1.RecordCount(), 200);
    // The user's own orders number 405, so three pages are needed: 200, 200 and 5.
    ScrollToEnd(search, 400);
    ScrollToEnd(search, 405);
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SearchWerkstatt"));
    QCOMPARE(calls.size(), 3);
    // Only page 1 comes from the button; the others are started by scrolling. The search has to
    // remember the flag, or later pages would mix in other people's orders.
    for (const QJsonArray &call : calls)
        QCOMPARE(call.at(0).toBool(), true);
    // The next search is everyone's again.
    fserver->ClearLog();
    search->btnSucheClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("SearchWerkstatt")).value(0).at(0).toBool(), false);
}

void tst_WerkstattSuche::orderTypesLoadOnceAndAllTickedSendsNone()
{
    TWerkstattSucheFr *search = Search(QString());
    QVERIFY(fworld->Idle());
    fserver->ClearLog();
    // A second tap before the answer loads nothing more and adds nothing twice.
    search->btnRepArtenClick();
    search->btnRepArtenClick();
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("Auftragstypen")).size(), 1);
    // The sample has four order types, and they start out all ticked.
    QCOMPARE(search->FRepArtSel->ItemsCount(), 4);
    QVERIFY(search->mvRepArt->isVisible());
    QVERIFY(search->FRepArtSel->IsAllItemsSelected());
    fworld->Grab(QStringLiteral("werkstatt-suche-reparaturarten"));
    // OK both closes the panel and starts a search. With all four ticked the list is sent empty,
    // which means no filter.
    search->FRepArtSel->btnOK->click();
    QVERIFY(fworld->Idle());
    QVERIFY(!search->mvRepArt->isVisible());
    QList<QJsonArray> calls = fworld->Calls(QStringLiteral("SearchWerkstatt"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(Types(calls[0].at(1)), QVariantList());
    // Two types ticked: exactly those go to the server, on every page.
    search->btnRepArtenClick();
    // The types stay loaded, so this opening makes no further call and the ticks can be set at
    // once without waiting.
    QCOMPARE(fworld->Calls(QStringLiteral("Auftragstypen")).size(), 1);
    search->FRepArtSel->SetSelectedIntegerValues({2, 4});
    fserver->ClearLog();
    search->FRepArtSel->btnOK->click();
    QVERIFY(fworld->Idle());
    calls = fworld->Calls(QStringLiteral("SearchWerkstatt"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(Types(calls[0].at(1)), QVariantList({2, 4}));
    // The filter is checked on the rows themselves as well as on the request: each loaded row must
    // carry one of the two ticked types. The message prints the first type that doesn't fit.
    for (int r = 1; r <= search->VirtualTable1.RecordCount(); ++r) {
        search->VirtualTable1.SetRecNo(r);
        const QString type
                = search->VirtualTable1.FieldByName(QStringLiteral("Auftragstyp")).AsString();
        QVERIFY2(type == QLatin1String("Garantie") || type == QLatin1String("Vor-Ort-Service"),
                 qPrintable(type));
    }
}

void tst_WerkstattSuche::secondHeaderTapSortsDescendingWithoutACall()
{
    TWerkstattSucheFr *search = Search(QStringLiteral("Fisch"));
    QVERIFY(fworld->Idle());
    // With fewer rows an ascending and a descending list could hardly be told apart, so the search
    // text has to give at least three hits.
    QVERIFY(search->VirtualTable1.RecordCount() > 2);
    fserver->ClearLog();
    // The column is found by its field name, so the test doesn't depend on the caption or on the
    // position in the grid.
    const int nr = search->gridData->RealColumnByID(QStringLiteral("repnr"));
    QHeaderView *header = search->gridData->horizontalHeader();
    // Reads the order numbers from the table behind the grid, record by record. This moves the
    // current record, which ends up on the last row.
    const auto order = [&] {
        QList<int> numbers;
        for (int r = 1; r <= search->VirtualTable1.RecordCount(); ++r) {
            search->VirtualTable1.SetRecNo(r);
            numbers << search->VirtualTable1.FieldByName(QStringLiteral("repnr")).AsInteger();
        }
        return numbers;
    };
    // Emitting the header's signal stands for a tap and needs no mouse position. The first tap
    // sorts ascending.
    header->sectionClicked(nr);
    QList<int> ascending = order();
    QVERIFY(std::is_sorted(ascending.begin(), ascending.end()));
    header->sectionClicked(nr);
    QList<int> descending = order();
    // Read from the back, a descending list is ascending, hence the reverse iterators.
    QVERIFY(std::is_sorted(descending.rbegin(), descending.rend()));
    // The cards must follow the table's new order, so the first card now shows the highest number.
    QCOMPARE(search->lvData->ItemData(0, QStringLiteral("RepNr")).toInt(), descending.first());
    // A third tap turns the order round again and must give exactly the list of the first tap.
    header->sectionClicked(nr);
    QCOMPARE(order(), ascending);
    // Waiting before counting makes sure that a call started by one of the taps would already be
    // logged.
    QVERIFY(fworld->Idle());
    QCOMPARE(fworld->Calls(QStringLiteral("SearchWerkstatt")).size(), 0);
}

// A card opens when the search has a single hit or when the main frame asked for it. The picker
// never opens one here, even for a single hit.
void tst_WerkstattSuche::openings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromMainFrame");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<bool>("cardOpens");
    QTest::newRow("one hit opens its card") << "7" << false << false << true;
    QTest::newRow("several hits open nothing") << "Fisch" << false << false << false;
    QTest::newRow("main frame opens row 1 of several") << "Fisch" << true << false << true;
    QTest::newRow("picker reports and opens nothing") << "7" << false << true << false;
}

void tst_WerkstattSuche::openings()
{
    QFETCH(QString, text);
    QFETCH(bool, fromMainFrame);
    QFETCH(bool, picker);
    QFETCH(bool, cardOpens);
    QList<int> picked;
    fserver->ClearLog();
    TWerkstattSucheFr *search = nullptr;
    if (picker) {
        // The picker is opened without a search text and only gets it once it is idle. Its
        // callback collects the reported order numbers in a list, so a number reported twice would
        // show.
        search = qobject_cast<TWerkstattSucheFr *>(OpenWerkstattPicker(
                TServicesFr::Host(), [&picked](int repnr) { picked << repnr; }));
        QVERIFY(search);
        QVERIFY(fworld->Idle());
        search->InitSearch(text, false);
    } else {
        search = Search(text, fromMainFrame);
    }
    QVERIFY(search);
    QVERIFY(fworld->Idle());
    fworld->Release();
    const int rows = search->VirtualTable1.RecordCount();
    QVERIFY(rows > 0);
    auto *card = fworld->CurrentAs<TWerkstattDetailFr>();
    // The current screen counts as a card only if it has the card's class, so null means that the
    // search is still in front or something else is.
    QCOMPARE(card != nullptr, cardOpens);
    if (card) {
        QVERIFY(fworld->Idle());
        // The card must show record 1. The table is moved there explicitly, because its current
        // record isn't guaranteed to be the first.
        search->VirtualTable1.SetRecNo(1);
        QCOMPARE(card->vtData.FieldByName(QStringLiteral("repnr")).AsInteger(),
                 search->VirtualTable1.FieldByName(QStringLiteral("repnr")).AsInteger());
    }
    if (picker) {
        QCOMPARE(rows, 1);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked[0], search->VirtualTable1.FieldByName(QStringLiteral("repnr")).AsInteger());
        // The picker stays; its receiver closes it.
        QCOMPARE(fworld->Current(), static_cast<TServicesFr *>(search));
        QCOMPARE(fworld->Calls(QStringLiteral("WerkstattInfo")).size(), 0);
    }
}

void tst_WerkstattSuche::tilesAndTheSideOption()
{
    // A login without the service platform, whichever logins have it in the sample.
    DAAL->GetCommonInfo()->isKorvanisDB = false;
    // Opened only after the flag is off, so the tiles below belong to a login without the
    // platform.
    TWerkstattSucheFr *search = Search(QString());
    QVERIFY(fworld->Idle());
    // Without the service platform, and with only the screens this program has: "Meine" and the
    // scan (the intake wizard and the appointment list come with their areas).
    QStringList tiles;
    for (int i = 0; i < search->lvSearchButtons->count(); ++i)
        tiles << search->lvSearchButtons->item(i)->text();
    QVERIFY(!tiles.contains(QStringLiteral("KORVANIS Serviceplattform")));
    QVERIFY(tiles.contains(QStringLiteral("Meine Reparaturaufträge")));
    // Presence is compared with the registry instead of a fixed answer, so the check holds whether
    // or not these screens are part of the program.
    QCOMPARE(tiles.contains(QStringLiteral("Neuen Auftrag anlegen")),
             TScreenRegistry::Instance().IsRegistered(QStringLiteral("TWerkstattAnnahmeFr")));
    QCOMPARE(tiles.contains(QStringLiteral("Terminübersicht")),
             TScreenRegistry::Instance().IsRegistered(QStringLiteral("TTerminListFr")));
    // The panel opens and closes.
    search->btnSwitchDetailOptionsClick();
    // The height doesn't have to be reached at once, so it is polled: 300 is open, 0 is closed.
    QTRY_COMPARE(search->rctSearchButtons->maximumHeight(), 300);
    fworld->Grab(QStringLiteral("werkstatt-suche-kacheln"));
    search->btnSwitchDetailOptionsClick();
    QTRY_COMPARE(search->rctSearchButtons->maximumHeight(), 0);

    // "Akt. Zeiten" is offered only while the search is shown.
    QListWidget *options = TServicesFr::Host().GetMainOptions()->LBMainOptions;
    // Compares item pointers, not texts, so only this search's own entry counts.
    const auto offered = [&] {
        for (int i = 0; i < options->count(); ++i)
            if (options->item(i) == search->AktuelleItem())
                return true;
        return false;
    };
    QVERIFY(offered());
    // The times screen covers the search, which takes the option away; closing it brings both
    // back.
    search->AktuelleZeitenClick();
    QVERIFY(fworld->Idle());
    QVERIFY(fworld->CurrentAs<TRauftragZeitenFr>());
    QVERIFY(!offered());
    TServicesFr::Host().CloseFree();
    fworld->Release();
    QCOMPARE(fworld->Current(), static_cast<TServicesFr *>(search));
    QVERIFY(offered());
}

void tst_WerkstattSuche::mapShowsThePositionsOfTheLastHours()
{
    TWerkstattSucheFr *search = Search(QString());
    QVERIFY(fworld->Idle());
    // A map file left by an earlier run could pass the checks, so it is removed before the screen
    // writes its own.
    QFile::remove(TGeoLocFr::MapFilePath());
    search->SpecButtClicked(nullptr);
    QVERIFY(fworld->Idle());
    auto *map = fworld->CurrentAs<TGeoLocFr>();
    QVERIFY(map);
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("GeolocationHistory"));
    QCOMPARE(calls.last().at(0).toInt(), 480);
    // Both field technicians' recent positions, none from yesterday; their names as text.
    QFile file(TGeoLocFr::MapFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // File and screen hold the same page, so the checks that follow cover both.
    QCOMPARE(page, map->Page());
    QVERIFY(page.contains(QStringLiteral(
            "[\"Jan O'Brien "
            "\\u003c/script\\u003e\\u003cb\\u003eKai\\u003c/b\\u003e\",53.5511,9.9937]")));
    QVERIFY(page.contains(QStringLiteral("[\"praktikant\",54.3233,10.1228]")));
    QVERIFY(!page.contains(QStringLiteral("52.52")));
    QVERIFY(!page.contains(QStringLiteral("53.0793")));
    // The screen lists the same markers itself, names as plain text; a tap opens the position's
    // map page on the map host outside the program.
    QListWidget *list = map->WebBrowser1;
    QCOMPARE(list->count(), 2);
    // The row is searched by its text, because the order of the markers isn't fixed here; -1 means
    // not found.
    int jan = -1;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text()
            == QStringLiteral("Jan O'Brien </script><b>Kai</b>\n53.5511, 9.9937"))
            jan = row;
    QVERIFY(jan >= 0);
    QList<QUrl> opened;
    // The opener is replaced by one that records the address, so no browser starts during the
    // test.
    DeviceLinks::SetUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // The recorder refers to a local list. The guard puts the default opener back even when a
    // check leaves the test early, so no later call can reach a list that is gone.
    const auto restore = qScopeGuard([] { DeviceLinks::SetUrlOpener({}); });
    map->MarkerTapped(jan);
    QCOMPARE(opened, QList<QUrl>{QUrl(
                             QStringLiteral("https://maps.googleapis.com/maps?q=53.5511,9.9937"))});
    fworld->Grab(QStringLiteral("karte"));
}

VELKORA_TEST_MAIN(tst_WerkstattSuche)
#include "tst_WerkstattSuche.moc"
