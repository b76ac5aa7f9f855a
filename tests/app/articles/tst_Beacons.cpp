// The beacon browser offscreen against the reference server with the simulated beacon source:
// the strict advertisement reader, the nearest beacon, the module's subscriptions and scanner,
// the lists filled from the server, and a tap that opens the search on the group's path.
#include "gui/blocks/BlocksWorld.h"
#include "gui/framework/StaffCaller.h"

#include "ArticleSearchStandIn.h"
#include "app/articles/BeaconViewerFr.h"
#include "gui/components/ListView.h"
#include "services/BeaconDM.h"
#include "services/DeviceIdentity.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// Makes the vector known to QVariant, so that it can be a column in the table of distances.
Q_DECLARE_METATYPE(std::vector<double>)

class tst_Beacons : public QObject, private StaffCaller
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        fserver = std::make_unique<TRefServer>();
        SetDebugComputerName(QStringLiteral("KASSE-01"));
    }
    void init();
    void cleanup();

    void advertisementsAreReadStrictly_data();
    void advertisementsAreReadStrictly();
    void nearestBeacon_data();
    void nearestBeacon();
    void scannerRunsWhileSubscribed();
    void listsFollowTheNearestBeacon();
    void tapOpensTheSearchOnTheGroupPath();

private:
    TBeaconViewerFr *NewViewer(int width, int height);
    // True once each call that was started has also ended, and at once if none is under way. A
    // step that triggers calls is therefore followed by Ended before its result is checked.
    bool Ended()
    {
        return QTest::qWaitFor([this] { return fstarted == fended; }, 10000);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<BlocksWorld> fworld;
    std::unique_ptr<ArticleSearchStandIn> fsearch;
    std::unique_ptr<TBeaconDM> fbeacons;
    // Valid only between init and the reset of fbeacons in cleanup; each test gets a new one.
    TSimulatedBeaconSource *fsource = nullptr; // owned by fbeacons
};

void tst_Beacons::init()
{
    fworld = std::make_unique<BlocksWorld>(1024, 768);
    StartCaller(*fserver);
    fsearch = std::make_unique<ArticleSearchStandIn>();
    auto source = std::make_unique<TSimulatedBeaconSource>();
    // The plain pointer is taken before the move, as the unique_ptr is empty afterwards.
    fsource = source.get();
    fbeacons = std::make_unique<TBeaconDM>(std::move(source));
    // Cleared last, so that calls made while the caller was started do not enter the counts of the
    // tests.
    fserver->ClearLog();
}

void tst_Beacons::cleanup()
{
    // Answers still on their way would find their screen gone, so they are awaited before anything
    // is freed.
    QVERIFY(Ended());
    fworld.reset(); // frees the screens, which unsubscribe
    // The module has to outlive the screens above, since these still call it to unsubscribe.
    fbeacons.reset();
    fsearch.reset();
    StopCaller();
}

TBeaconViewerFr *tst_Beacons::NewViewer(int width, int height)
{
    fworld->mainForm.resize(width, height);
    auto *viewer = new TBeaconViewerFr;
    fworld->Place(viewer);
    // Start subscribes the viewer, which switches the scanner on; beacons entered from here on
    // reach it.
    viewer->Start();
    return viewer;
}

namespace {
// Builds the 23 bytes of an iBeacon frame: type and length, 16 bytes of UUID, two each for major
// and minor, and one for the power.
QByteArray Advert(const QUuid &uuid, quint16 major, quint16 minor, qint8 power)
{
    QByteArray data;
    data.append(char(0x02)).append(char(0x15)).append(uuid.toRfc4122());
    // The high byte goes first: minor 513 is 0x0201 and is written as 02 01. A reader that swapped
    // the bytes would get 258.
    data.append(char(major >> 8)).append(char(major & 0xff));
    data.append(char(minor >> 8)).append(char(minor & 0xff));
    // The power is signed: -59 is stored as 0xC5, which read as unsigned would be 197.
    data.append(char(power));
    return data;
}
} // namespace

void tst_Beacons::advertisementsAreReadStrictly_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    // Both bytes of 513 are set and differ, so a swapped or dropped byte shows up in the result.
    const QByteArray valid = Advert(kBeaconRegion, 1, 513, -59);
    QTest::newRow("valid") << valid << true;
    QTest::newRow("other uuid") << Advert(
            QUuid(QStringLiteral("{f7826da6-4fa2-4e98-8024-bc5b71e0893e}")), 1, 2, -59)
                                << false;
    // One byte less than the full 23; the next case has one more. Neither is cut or padded to fit.
    QTest::newRow("short") << valid.left(22) << false;
    QTest::newRow("long") << valid + QByteArray(1, '\0') << false;
    QByteArray wrongType = valid;
    wrongType[0] = char(0x03);
    QTest::newRow("wrong type") << wrongType << false;
    QByteArray wrongLength = valid;
    // The right value 0x15 is 21, the 16 + 2 + 2 + 1 bytes that follow it. Here the byte claims 20
    // although the data has its full length.
    wrongLength[1] = char(0x14);
    QTest::newRow("wrong length byte") << wrongLength << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_Beacons::advertisementsAreReadStrictly()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    const auto advert = ParseIBeaconAdvert(data);
    QCOMPARE(advert.has_value(), accepted);
    if (accepted) {
        QCOMPARE(advert->major, quint16(1));
        QCOMPARE(advert->minor, quint16(513));
        QCOMPARE(advert->measuredPower, -59);
        TBeacon beacon;
        beacon.uuid = advert->uuid;
        // The text form has braces and capital letters. The same form goes to the server as the
        // first parameter of BeaconFlaechen.
        QCOMPARE(beacon.ProximityUUIDText(),
                 QStringLiteral("{01234567-89AB-CDEF-0123-000000000001}"));
    }
    // Nearer means a stronger signal; an unmeasured signal is an unknown distance.
    QVERIFY(BeaconDistance(-60, -59) < BeaconDistance(-70, -59));
    // The value -1.0 is what the table of distances below uses for an unknown one.
    QCOMPARE(BeaconDistance(0, -59), -1.0);
}

void tst_Beacons::nearestBeacon_data()
{
    QTest::addColumn<std::vector<double>>("distances");
    QTest::addColumn<int>("nearest"); // -1: none
    // Index 1 and 2 are equally near; only a strictly smaller distance replaces the one already
    // found.
    QTest::newRow("tie keeps the earlier") << std::vector<double>{2.0, 1.5, 1.5} << 1;
    // By plain comparison -1 would be smaller than 3.0, so an unknown distance in first place
    // needs its own treatment.
    QTest::newRow("unknown first is replaced") << std::vector<double>{-1, 3.0} << 1;
    QTest::newRow("unknown later stays out") << std::vector<double>{3.0, -1} << 1;
    QTest::newRow("one") << std::vector<double>{4.0} << 0;
    QTest::newRow("empty") << std::vector<double>{} << -1;
}

void tst_Beacons::nearestBeacon()
{
    QFETCH(std::vector<double>, distances);
    QFETCH(int, nearest);
    TBeaconList beacons;
    for (double d : distances) {
        auto b = std::make_shared<TBeacon>();
        b->distance = d;
        beacons.push_back(b);
    }
    IBeacon found;
    QCOMPARE(TBeaconDM::TryGetNearestBeacon(beacons, found), nearest >= 0);
    if (nearest >= 0)
        QCOMPARE(found.get(), beacons[size_t(nearest)].get());
    else
        QVERIFY(!found);
}

void tst_Beacons::scannerRunsWhileSubscribed()
{
    // The objects only serve as the keys under which the handlers are registered.
    QObject first, second;
    QVERIFY(!fsource->Enabled());
    int calls = 0;
    fbeacons->AddBeaconFoundEventHandler(&first,
                                         [&](const IBeacon &, const TBeaconList &) { ++calls; });
    QVERIFY(fsource->Enabled());
    // A second subscription of the same object is refused; the first stays.
    try {
        // The handler is empty because the refusal depends on the object alone. QFAIL is reached
        // only if no exception came.
        fbeacons->AddBeaconFoundEventHandler(&first, {});
        QFAIL("a duplicate subscription was taken");
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), QStringLiteral("Duplikate nicht zulässig"));
    }
    fbeacons->AddBeaconFoundEventHandler(&second, {});
    fsource->Enter(1, 1, 2.0);
    // The handler has run by the time Enter returns, so no waiting is needed.
    QCOMPARE(calls, 1);
    fbeacons->RemoveBeaconFoundEventHandler(&first);
    // One subscription is left, so the scanner must go on; only removing the last one stops it.
    QVERIFY(fsource->Enabled());
    fbeacons->RemoveBeaconFoundEventHandler(&second);
    QVERIFY(!fsource->Enabled());
    fsource->Exit(1, 1);
    // Nobody is subscribed any more, so the beacon leaving must not reach the first handler.
    QCOMPARE(calls, 1);
}

void tst_Beacons::listsFollowTheNearestBeacon()
{
    TBeaconViewerFr *viewer = NewViewer(1024, 768);
    QVERIFY(fsource->Enabled());
    // Minor 1 marks two areas: its one list gets the groups of both.
    fsource->Enter(1, 1, 1.5);
    // Two rounds of calls end here: one for the areas of the beacon, then one for the groups of
    // each area, which makes the two FlaechenGruppen below.
    QVERIFY(Ended());
    QCOMPARE(viewer->ListViews().size(), size_t(1));
    QCOMPARE(fserver->LogOf(QStringLiteral("BeaconFlaechen")).size(), 1);
    const QJsonArray params = fserver->LogOf(QStringLiteral("BeaconFlaechen"))
                                      .first()
                                      .toObject()[QStringLiteral("params")]
                                      .toArray();
    QCOMPARE(params.at(0).toString(), QStringLiteral("{01234567-89AB-CDEF-0123-000000000001}"));
    QCOMPARE(fserver->LogOf(QStringLiteral("FlaechenGruppen")).size(), 2);
    TMListView *lv = viewer->ListViews().at(0);
    QVERIFY(lv->ItemCount() >= 2);
    QCOMPARE(lv->ItemData(0, QStringLiteral("Detail")).toString(), QStringLiteral("1"));
    // Tall enough for the groups of both areas, whichever answer came last.
    QCOMPARE(lv->height(), TBeaconViewerFr::kRowHeight * (1 + lv->ItemCount()));

    // A farther beacon comes: the nearest is the same, the lists stay as they are.
    fsource->Enter(1, 2, 4.0);
    QVERIFY(Ended());
    QCOMPARE(viewer->ListViews().size(), size_t(1));
    // The same pointer, so the list was kept and not replaced by an equal one.
    QCOMPARE(viewer->ListViews().at(0), lv);
    QCOMPARE(fserver->LogOf(QStringLiteral("BeaconFlaechen")).size(), 1);

    // The first leaves: the other is nearest now, one list for it from the server.
    fsource->Exit(1, 1);
    QVERIFY(Ended());
    QCOMPARE(viewer->ListViews().size(), size_t(1));
    QCOMPARE(fserver->LogOf(QStringLiteral("BeaconFlaechen")).size(), 2);
    TMListView *other = viewer->ListViews().at(0);
    QCOMPARE(other->ItemCount(), 3);
    QCOMPARE(other->height(), TBeaconViewerFr::kRowHeight * 4);
    QCOMPARE(other->ItemData(0, QStringLiteral("Detail")).toString(), QStringLiteral("2"));

    // Both in range with minor 1 nearest again: a list per beacon.
    fsource->Enter(1, 1, 1.0);
    QVERIFY(Ended());
    // The new beacon at 1.0 is nearer than the other at 4.0, so the nearest changes and the lists
    // are built anew for both in range. The farther one that joined before did not cause this.
    QCOMPARE(viewer->ListViews().size(), size_t(2));
    GrabIfAsked(&fworld->mainForm, QStringLiteral("beacons-tablet"));
    fworld->mainForm.resize(400, 720);
    // The viewer gets the room below the top bar, so the height of the bar is taken off its own.
    viewer->setGeometry(0, TestMainForm::kTopBarHeight, 400, 720 - TestMainForm::kTopBarHeight);
    // The rows follow the narrower width instead of scrolling sideways.
    QApplication::processEvents();
    for (TMListView *list : viewer->ListViews())
        QVERIFY(list->visualRect(list->model()->index(0, 0)).right() < list->viewport()->width());
    GrabIfAsked(&fworld->mainForm, QStringLiteral("beacons-phone"));

    // No beacon left in range: the screen stays as it is.
    const auto lists = viewer->ListViews();
    // Init is called directly with an empty list of beacons. Comparing the pointers shows that the
    // lists were neither cleared nor rebuilt.
    viewer->Init({});
    QCOMPARE(viewer->ListViews(), lists);
}

void tst_Beacons::tapOpensTheSearchOnTheGroupPath()
{
    TBeaconViewerFr *viewer = NewViewer(1024, 768);
    fsource->Enter(1, 2, 1.0);
    QVERIFY(Ended());
    TMListView *lv = viewer->ListViews().at(0);
    QVERIFY(lv->ItemCount() > 0);

    // An item without "id" does not react.
    const int bare = lv->AddItem(TItemPurpose::None, QStringLiteral("ohne Gruppe"));
    // The handler is called directly here, while the real group below is clicked with the mouse to
    // cover the way from the click to the handler as well.
    viewer->ListViewItemClicked(lv, bare);
    QVERIFY(Ended());
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenInfo")).size(), 0);

    const QRect rect = lv->visualRect(lv->model()->index(0, 0));
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(Ended());
    // The group's chain is asked from the server first, and the search opens with the answer, so
    // both are checked only after Ended.
    QCOMPARE(fserver->LogOf(QStringLiteral("GruppenInfo")).size(), 1);
    QCOMPARE(fsearch->openings.size(), 1);
    const auto &opening = fsearch->openings[0];
    QCOMPARE(opening.place, ArtikelSucheEntry::TPlace::AsRoot);
    // The chain above the tapped goods group, then the group itself.
    QVERIFY(opening.groups.GB != -1 && opening.groups.OG != -1 && opening.groups.UG != -1);
    // The item keeps the id as its data, and the search has to receive that same number together
    // with the text shown in the row.
    QCOMPARE(opening.groups.WG, lv->ItemData(0, QStringLiteral("id")).toString().toInt());
    QCOMPARE(opening.groups.WGName, lv->Item(0).text);
}

VELKORA_TEST_MAIN(tst_Beacons)
#include "tst_Beacons.moc"
