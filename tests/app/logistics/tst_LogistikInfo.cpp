#include "LogisticsWorld.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/AvailableLagerplaetzeFr.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikInfoFr.h"
#include "app/logistics/LogistikInfoItems.h"
#include "datasnap/RestErrors.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/components/ListView.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "support/OutsideChange.h"
#include "support/TestMain.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QStackedWidget>

#include <QSqlDatabase>
#include <QSqlQuery>

// The warehouse information's changes on the reference server: moving a handed-over picking
// pallet (run 900, pallet KP-4001 on the first shipping place, to the second) and changing a
// container's storage measure (BH-1011, Europalette, to Halbpalette) need the information
// screen's right, which Jürgen lacks. One log-on per case: a refusal ends the session.
class tst_LogistikInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesNeedTheInformationRight_data();
    void changesNeedTheInformationRight();
    void dispatchPlaceFilters_data();
    void dispatchPlaceFilters();
    void dispatchPlaceOnScreen();
    void manyPalletsShowWhenScrolledTo();
    void palletMovesToAnotherDispatchPlace();
    void placeItemsGuardTheirButtons();
    void immediateRelocationChecks();
    void nothingFoundGoesToTheOpener();
    void containerItemChangesMeasureAndRelocates();
    void availablePickingPlaces_data();
    void availablePickingPlaces();
    void screenshots();
};

namespace {

// The frames of a list of the information screen, top to bottom.
template<class T>
QList<T *> Frames(QListWidget *list)
{
    QList<T *> frames;
    for (int i = 0; i < list->count(); ++i)
        if (auto *frame = qobject_cast<T *>(list->itemWidget(list->item(i))))
            frames.append(frame);
    return frames;
}

QStringList Pallets(QListWidget *list)
{
    QStringList pallets;
    for (TLogistikInfoItemKommPalFr *frame : Frames<TLogistikInfoItemKommPalFr>(list))
        pallets.append(frame->txtPalette->text());
    return pallets;
}

TLogistikInfoFr *OpenInfo(LogisticsWorld &world)
{
    auto *info = world.Open<TLogistikInfoFr>(QStringLiteral("TLogistikInfoFr"),
                                             [](TLogistikInfoFr &s) { s.Init(); });
    world.Tick();
    return info;
}

} // namespace

void tst_LogistikInfo::changesNeedTheInformationRight_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("allowed");
    const QString anna = QStringLiteral("anna"), annaPass = QStringLiteral("anna123");
    const QString juergen = QStringLiteral("Jürgen/Lager"),
                  juergenPass = QStringLiteral("p/ss wört");
    for (const char *change : {"ChangeVersandPlatz", "ChangeBehaelterMass"}) {
        QTest::addRow("%s with the right", change) << anna << annaPass << change << true;
        QTest::addRow("%s without it", change) << juergen << juergenPass << change << false;
    }
}

void tst_LogistikInfo::changesNeedTheInformationRight()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, change);
    QFETCH(bool, allowed);
    TRefServer server;
    LogisticsWorld world(server, user, password, QStringLiteral("SCAN-02"));
    QVERIFY(world.ok);
    TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
    int status = 200;
    try {
        if (change == QLatin1String("ChangeVersandPlatz"))
            lg->ChangeVersandPlatz(900, 6);
        else
            lg->ChangeBehaelterMass(1011, 2);
    } catch (const EDSRestProtocolError &e) {
        status = e.Status();
    }
    QCOMPARE(status, allowed ? 200 : 403);
    // A refusal changed nothing.
    const QString name = QStringLiteral("tst_LogistikInfo-read");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.DatabaseFile());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT (SELECT lagerplatznr FROM lagerbehaelter WHERE "
                                      "lagerbehaelternr = 4001), (SELECT lagermassnr FROM "
                                      "lagerbehaelter WHERE lagerbehaelternr = 1011)")));
        QVERIFY(q.next());
        const bool moved = allowed && change == QLatin1String("ChangeVersandPlatz");
        const bool measured = allowed && change == QLatin1String("ChangeBehaelterMass");
        QCOMPARE(q.value(0).toInt(), moved ? 6 : 5);
        QCOMPARE(q.value(1).toInt(), measured ? 2 : 1);
    }
    QSqlDatabase::removeDatabase(name);
}

// Rows of a dispatch place: a row without "fil" counts as branch 0; the EAN filter compares
// whole entries of "eany".
void tst_LogistikInfo::dispatchPlaceFilters_data()
{
    QTest::addColumn<QVariant>("fil");
    QTest::addColumn<QString>("ean");
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<bool>("passes");
    const QVariantMap kiel{{QStringLiteral("fil"), 3},
                           {QStringLiteral("eany"), QStringLiteral("4001, 40012")}};
    const QVariantMap none{{QStringLiteral("fil"), QVariant()},
                           {QStringLiteral("eany"), QStringLiteral("4001")}};
    QTest::newRow("no filter") << QVariant() << QString() << kiel << true;
    QTest::newRow("same branch") << QVariant(3) << QString() << kiel << true;
    QTest::newRow("other branch") << QVariant(2) << QString() << kiel << false;
    QTest::newRow("no branch, filter 0") << QVariant(0) << QString() << none << true;
    QTest::newRow("no branch, filter 2") << QVariant(2) << QString() << none << false;
    QTest::newRow("second EAN") << QVariant(3) << QStringLiteral("40012") << kiel << true;
    QTest::newRow("part of an EAN") << QVariant(3) << QStringLiteral("400") << kiel << false;
}

void tst_LogistikInfo::dispatchPlaceFilters()
{
    QFETCH(QVariant, fil);
    QFETCH(QString, ean);
    QFETCH(QVariantMap, row);
    QFETCH(bool, passes);
    QCOMPARE(TLogistikInfoFr::FilterMatch(row, fil, ean), passes);
}

// GS-VS03 holds KP-4002 (Lübeck, one article), KP-4003 (Kiel, three) and KP-4004 (no document).
void tst_LogistikInfo::dispatchPlaceOnScreen()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    QVERIFY(info);
    Scan(world, info->Edit1, QStringLiteral("GS-VS03"));
    QCOMPARE(info->Page(), TLogistikInfoFr::tiVersandPlatzList);
    QCOMPARE(info->txtVersandplatz->text(), QStringLiteral("GS-VS03"));
    QCOMPARE(Pallets(info->lbKommPal),
             QStringList({QStringLiteral("KP-4002"), QStringLiteral("KP-4003"),
                          QStringLiteral("KP-4004")}));
    const auto frames = Frames<TLogistikInfoItemKommPalFr>(info->lbKommPal);
    // "und weitere..." only where the pallet holds more than one article.
    QVERIFY(frames[0]->txtMenge->isHidden());
    QVERIFY(!frames[1]->txtMenge->isHidden());
    QVERIFY(frames[0]->RChangeVersandPlatz->isHidden());
    QCOMPARE(frames[0]->txtDatum->text(),
             QLocale().toString(QDate(2026, 3, 3), QLocale::ShortFormat));
    QCOMPARE(frames[0]->txtKommtype->text(), QStringLiteral("Intercompany"));

    // The EAN filter waits for a branch.
    const int lookups = server.LogOf(QStringLiteral("BehaelterOrLagerPlatzInfo")).size();
    QVERIFY(world.Enter(info->EEANFilter, QStringLiteral("123")));
    QCOMPARE(world.DialogText(), QStringLiteral("Bitte zuerst Empfängerfiliale wählen."));
    world.AnswerMessage();
    QCOMPARE(server.LogOf(QStringLiteral("BehaelterOrLagerPlatzInfo")).size(), lookups);

    // The branch filter offers the two branches and keeps the chosen one's pallets.
    info->FilialeFilterClick();
    QCOMPARE(info->Page(), TLogistikInfoFr::tiFilialeFilter);
    QCOMPARE(info->lbFilialeFilter->ItemCount(), 2);
    QCOMPARE(info->lbFilialeFilter->Item(1).text, QStringLiteral("Filiale Kiel"));
    info->FilialeFilterTapped(1);
    Settle(world);
    QCOMPARE(info->Page(), TLogistikInfoFr::tiVersandPlatzList);
    QCOMPARE(Pallets(info->lbKommPal), QStringList({QStringLiteral("KP-4003")}));

    // Tapping the pallet opens it: the pallet item with its change button, then its articles.
    info->KommPalTapped(0);
    Settle(world);
    QCOMPARE(info->KommPaletteNr().toInt(), 902);
    QCOMPARE(Frames<TLogistikInfoItemKommPalFr>(info->lbKommPal).size(), 1);
    QVERIFY(!Frames<TLogistikInfoItemKommPalFr>(info->lbKommPal)[0]
                     ->RChangeVersandPlatz->isHidden());
    QCOMPARE(Frames<TLogistikInfoItemArtikelFr>(info->lbKommPal).size(), 3);
    QVERIFY(info->EBehaelterSuche->isHidden());

    // "Schließen" off the result page goes back to the input and drops the branch filter.
    info->SchliessenClick();
    QCOMPARE(info->Page(), TLogistikInfoFr::tiInfo);
    QVERIFY(info->FilteredFil().isNull());
}

// Forty more handed-over pallets on GS-VS03: every one is listed at once, and each shows its
// pallet once the list is scrolled to it, down to the last.
void tst_LogistikInfo::manyPalletsShowWhenScrolledTo()
{
    TRefServer server;
    const QString n = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) ");
    QVERIFY(ChangeFromOutside(
            server.DatabaseFile(),
            n
                    + QStringLiteral("INSERT INTO lagerbehaelter (lagerbehaelternr, "
                                     "barcode, lagerplatznr, kommpalette) SELECT 50000 + "
                                     "i, 'KP-B' || (50000 + i), 7, 1 FROM n")));
    QVERIFY(ChangeFromOutside(
            server.DatabaseFile(),
            n
                    + QStringLiteral("INSERT INTO lagerkommissionierung (lknr, arbplz, "
                                     "typ, status, palette, belegnr, uebergabeplatz, "
                                     "erstell_dat) SELECT 60000 + i, 16, 5, 3, 50000 + "
                                     "i, 8901, 7, 46300 FROM n")));
    QVERIFY(ChangeFromOutside(
            server.DatabaseFile(),
            n
                    + QStringLiteral("INSERT INTO lagerbestand (lagerbehaelternr, "
                                     "lagerplatznr, artnr, sernr, menge, standort) "
                                     "SELECT 50000 + i, NULL, 200007, '', 1, 7 FROM n")));
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    QVERIFY(info);
    Scan(world, info->Edit1, QStringLiteral("GS-VS03"));
    QCOMPARE(info->lbKommPal->count(), 43);
    QListWidget *list = info->lbKommPal;
    const auto shown = [list](int row) {
        auto *frame = qobject_cast<TLogistikInfoItemKommPalFr *>(list->itemWidget(list->item(row)));
        return frame ? frame->txtPalette->text() : QString();
    };
    QVERIFY(!shown(0).isEmpty());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(!shown(42).isEmpty());
    // A tap on a row opens that row's pallet.
    const QString last = shown(42);
    info->KommPalTapped(42);
    Settle(world);
    QCOMPARE(Pallets(list), QStringList({last}));
}

// A handed-over pallet: the change lists the free shipping places, the tap moves it, and
// "Schließen" then shows the dispatch place again instead of closing.
void tst_LogistikInfo::palletMovesToAnotherDispatchPlace()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    Scan(world, info->Edit1, QStringLiteral("KP-4001"));
    QCOMPARE(info->Page(), TLogistikInfoFr::tiVersandPlatzList);
    const auto pallets = Frames<TLogistikInfoItemKommPalFr>(info->lbKommPal);
    QCOMPARE(pallets.size(), 1);
    QCOMPARE(Frames<TLogistikInfoItemArtikelFr>(info->lbKommPal).size(), 2);
    QVERIFY(!info->EBehaelterSuche->isHidden());
    pallets[0]->RChangeVersandPlatz->click();
    Settle(world);
    QCOMPARE(info->Page(), TLogistikInfoFr::tiVersandPlatzSelection);
    QCOMPARE(info->txtEmpfaenger->text(), QStringLiteral("Filiale Kiel"));
    int target = -1;
    for (int i = 0; i < info->lbVersandPlaces->ItemCount(); ++i)
        if (info->lbVersandPlaces->Item(i).text == QLatin1String("GS-VS02"))
            target = i;
    QVERIFY(target >= 0);
    // A second tap while the move runs sends nothing more.
    info->VersandPlaceTapped(target);
    info->VersandPlaceTapped(target);
    Settle(world);
    QCOMPARE(info->Page(), TLogistikInfoFr::tiSuccess);
    QCOMPARE(info->txtSuccess->text(),
             QStringLiteral("Erfolgreich auf Versandplatz GS-VS02 abgestellt."));
    QCOMPARE(AnsweredParams(server, QStringLiteral("ChangeVersandPlatz")),
             QStringList({QStringLiteral("[900,6]")}));
    const int lookups = server.LogOf(QStringLiteral("BehaelterOrLagerPlatzInfo")).size();
    info->SchliessenClick();
    world.Tick();
    Settle(world);
    QCOMPARE(server.LogOf(QStringLiteral("BehaelterOrLagerPlatzInfo")).size(), lookups + 1);
    QCOMPARE(info->Page(), TLogistikInfoFr::tiVersandPlatzList);
    QVERIFY(world.Current<TLogistikInfoFr>() == info);
}

// Place items: a blocked place refuses the immediate relocation before any call; an article
// with serials in purchase and sale offers none; the block-storage quantity is bounded.
void tst_LogistikInfo::placeItemsGuardTheirButtons()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    Scan(world, info->Edit1, QStringLiteral("GS-BL02"));
    auto places = Frames<TLogistikInfoItem2Fr>(info->lbMain);
    const auto article = [&places](const char *artnr) -> TLogistikInfoItem2Fr * {
        for (TLogistikInfoItem2Fr *place : places)
            if (place->txtArtNr->text() == QLatin1String(artnr))
                return place;
        return nullptr;
    };
    QVERIFY(article("10") && article("200050"));
    QVERIFY(!article("10")->btnSofortulagerung->isHidden());
    QVERIFY(article("200050")->btnSofortulagerung->isHidden());
    QVERIFY(!article("10")->glyphSymbol->isHidden());

    // 3 of 2 pieces are refused, 2 of 2 go to block storage.
    int blockCalls = 0;
    article("10")->SetOnUmlBlock([&](int, int, const QString &, double, int) { ++blockCalls; });
    QVERIFY(!article("10")->UmlBlockMengePicked(3));
    QCOMPARE(world.DialogText(), QStringLiteral("Nicht genug Artikel"));
    world.AnswerMessage();
    QVERIFY(article("10")->UmlBlockMengePicked(2));
    QCOMPARE(blockCalls, 1);

    Scan(world, info->Edit1, QStringLiteral("GS-A10"));
    places = Frames<TLogistikInfoItem2Fr>(info->lbMain);
    QCOMPARE(places.size(), 1);
    const int before = ScreenRequests(server).size();
    places[0]->btnSofortulagerung->click();
    QCOMPARE(world.DialogText(),
             QStringLiteral("Lagerplatz ist gesperrt. Sofortumlagerung nicht möglich."));
    world.AnswerMessage();
    QCOMPARE(info->Page(), TLogistikInfoFr::tiInfo);
    QCOMPARE(ScreenRequests(server).size(), before);
}

// The immediate relocation of BH-1010 (24 pieces on GS-A01): not more than the source holds, a
// branch chosen, and a double tap moves the goods once.
void tst_LogistikInfo::immediateRelocationChecks()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    Scan(world, info->Edit1, QStringLiteral("GS-A01"));
    Frames<TLogistikInfoItem2Fr>(info->lbMain)[0]->btnSofortulagerung->click();
    QCOMPARE(info->Page(), TLogistikInfoFr::tiSofortUmlagerung);
    QCOMPARE(info->txtMenge->text(), QStringLiteral("24"));
    QVERIFY(!info->SofortMengePicked(25));
    QCOMPARE(world.DialogText(), QStringLiteral("Sie übersteigen die maximale Umlagerungsmenge."));
    world.AnswerMessage();
    QVERIFY(info->SofortMengePicked(1));
    QCOMPARE(info->txtMenge->text(), QStringLiteral("1"));
    info->btnSofortMengeUebernehmen->click();
    Settle(world);
    QCOMPARE(info->SofortPage(), TLogistikInfoFr::tiSofortFilLag);
    // The server leaves the own branch and store out of the list.
    QVERIFY(info->lvFilLag->ItemCount() > 0);
    info->lvFilLag->setCurrentIndex(info->lvFilLag->model()->index(0, 0));
    info->btnSofortFilLagUebernehmen->click();
    info->btnSofortFilLagUebernehmen->click();
    Settle(world);
    QCOMPARE(server.LogOf(QStringLiteral("SofortUmlag")).size(), 1);
    QCOMPARE(info->Page(), TLogistikInfoFr::tiInfo);
    QCOMPARE(info->InfoPage(), TLogistikInfoFr::tiSofortOK);
    QCOMPARE(info->txtSofortOK->text(),
             QStringLiteral("Ware erfolgreich umgelagert.  Bitte nächsten "
                            "Artikel/Lagerplatz/Palette scannen. "));
}

// An empty answer goes to the opener's handler when there is one, else to the not-found page.
void tst_LogistikInfo::nothingFoundGoesToTheOpener()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    Scan(world, info->Edit1, QStringLiteral("GIBT-ES-NICHT"));
    QCOMPARE(info->InfoPage(), TLogistikInfoFr::tabNotFound);
    int reported = 0;
    info->SetOnNoInfoFound([&](QObject *) { ++reported; });
    Scan(world, info->Edit1, QStringLiteral("GIBT-ES-NICHT"));
    QCOMPARE(reported, 1);
}

// BH-1011 (Europalette on GS-A02): the measure row changes the container's measure on the
// server and shows the new one; the relocation button closes the information one tick later and
// opens manual relocation with the container.
void tst_LogistikInfo::containerItemChangesMeasureAndRelocates()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    TLogistikInfoFr *info = OpenInfo(world);
    Scan(world, info->Edit1, QStringLiteral("BH-1011"));
    const auto containers = Frames<TLogistikInfoItem1Fr>(info->lbMain);
    QCOMPARE(containers.size(), 1);
    QCOMPARE(containers[0]->txtBez->text(), QStringLiteral("BH-1011"));
    QCOMPARE(containers[0]->RLagBezA->text(), QStringLiteral("LM-EURO"));
    containers[0]->MassSelect(QStringLiteral("Halbpalette"), 2);
    Settle(world);
    QCOMPARE(AnsweredParams(server, QStringLiteral("ChangeBehaelterMass")),
             QStringList({QStringLiteral("[1011,2]")}));
    QCOMPARE(containers[0]->RLagBezA->text(), QStringLiteral("Halbpalette"));

    QPointer<QObject> shown(info);
    containers[0]->RUmlagerung->click();
    QVERIFY(world.Current<TLogistikInfoFr>() == info);
    QVERIFY(world.Freed(shown));
    Settle(world);
    QVERIFY(world.Current<TLogistikFr>());
}

// The item lists, the dispatch place, a pallet and the immediate relocation at phone and tablet
// size; saved into VELKORA_GRAB_DIR when it names a folder.
void tst_LogistikInfo::screenshots()
{
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    QVERIFY(world.ok);
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        world.form->resize(size);
        const auto grab = [&](const QString &name) {
            Settle(world);
            QVERIFY(world.SaveGrab(name, size));
        };
        TLogistikInfoFr *info = OpenInfo(world);
        QVERIFY(info);
        Scan(world, info->Edit1, QStringLiteral("GS-A01"));
        grab(QStringLiteral("info-platz"));
        Scan(world, info->Edit1, QStringLiteral("BH-1011"));
        grab(QStringLiteral("info-behaelter"));
        Scan(world, info->Edit1, QStringLiteral("GS-VS03"));
        grab(QStringLiteral("info-versandplatz"));
        info->KommPalTapped(1);
        grab(QStringLiteral("info-palette"));
        info->SchliessenClick();
        Scan(world, info->Edit1, QStringLiteral("GS-A01"));
        Frames<TLogistikInfoItem2Fr>(info->lbMain)[0]->btnSofortulagerung->click();
        grab(QStringLiteral("info-sofort-menge"));
        QVERIFY(info->SofortMengePicked(1));
        info->btnSofortMengeUebernehmen->click();
        grab(QStringLiteral("info-sofort-filiale"));
        TServicesFr::Host().CloseFree();
        Settle(world);
    }
}

VELKORA_TEST_MAIN(tst_LogistikInfo)
#include "tst_LogistikInfo.moc"

void tst_LogistikInfo::availablePickingPlaces_data()
{
    QTest::addColumn<bool>("holdsCommand");
    QTest::addRow("picking holds an article") << true;
    QTest::addRow("nothing held: an empty list") << false;
}

// The places picking may take the held article from: each named with its container, never
// offering immediate relocation, and a tap reaching a handler set after the list was loaded.
void tst_LogistikInfo::availablePickingPlaces()
{
    QFETCH(bool, holdsCommand);
    TRefServer server;
    LogisticsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"),
                         QStringLiteral("SCAN-02"));
    QVERIFY(world.ok);
    if (holdsCommand) {
        TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
        auto none = std::make_unique<TIntegerArray>();
        TNullableInteger noPlace(QVariant{});
        QVERIFY(lg->CreateKommissionierung(3) > 0);
        auto step = lg->FirstUmlagerungKommission(QStringLiteral("KP-TEST"), &noPlace, -1, -1,
                                                  none.get());
        QCOMPARE(step->FieldByName("artnr").AsInteger(), 200002);
    }
    TAvailableLagerplaetzeFr list;
    list.resize(400, 720);
    list.Init();
    QObject *tapped = nullptr;
    list.SetOnItemClicked([&tapped](QObject *sender) { tapped = sender; });
    Settle(world);

    const auto places = Frames<TLogistikInfoItem2Fr>(list.lbMain);
    if (!holdsCommand) {
        QCOMPARE(list.lbMain->count(), 0);
        return;
    }
    QVERIFY(!places.isEmpty());
    QStringList names;
    for (TLogistikInfoItem2Fr *place : places) {
        names.append(place->txtBez->text());
        QCOMPARE(place->txtArtNr->text(), QStringLiteral("200002"));
        QVERIFY(place->btnSofortulagerung->isHidden());
    }
    for (int i = 0; i < list.lbMain->count(); ++i)
        QCOMPARE(list.lbMain->item(i)->sizeHint().height(), 220);
    // Each place is named with its container's barcode in brackets. Loose stock on the fixed
    // shelf K-01-02 is not offered: a tap names a container, and picking could not take it.
    QCOMPARE(names,
             QStringList({QStringLiteral("A-01-02(BH-1011)"), QStringLiteral("A-03-01(BH-1041)")}));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.lbMain->scrollToItem(list.lbMain->item(0));
    QTest::mouseClick(places.front(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(tapped, places.front());
}
