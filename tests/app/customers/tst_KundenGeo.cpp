// The route to a customer and the colour marking of the customer record offscreen in the
// logged-in shell against the reference server: the route address whatever the locale and the
// address text, no route without a position, only the held https address handed outside, the
// picker's swatches and "OK", and the record's side menu in the picked colours.
#include "CustomersWorld.h"

#include "app/customers/CustomColorPickerFr.h"
#include "app/customers/KundenGeoFr.h"
#include "app/customers/KundenGeoRules.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenRegistry.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QScopeGuard>
#include <QUrlQuery>
#include <QtTest>

namespace {

// The web page screen: notes the route pages it was asked to show and keeps the last handover.
class TRoutePageStandIn : public TVelkoraFr, public IWebpageScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QStringList routes;
    static inline THandover handover;
    void Init(const QString &address) override { routes << QStringLiteral("plain ") + address; }
    void InitHTML(const QString &) override {}
    QString ShownAddress() const override { return QString(); }
    void InitRouteMap(const QString &address, THandover h) override
    {
        routes << address;
        handover = std::move(h);
    }
};

} // namespace

class tst_KundenGeo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        fworld.reset();
        fserver.reset();
        DeviceLinks::SetUrlOpener({});
    }

    void routeAddress_data();
    void routeAddress();
    void routeKeepsTheLocale();
    void noPositionNoRoute();
    void routeGoesOutsideOnlyAsHeld();
    void routeShowsInThePageAndHandsOverTheHeldAddress();
    void mapHostSetting_data();
    void mapHostSetting();
    void swatches_data();
    void swatches();
    void pickerReportsWhatWasChosen();
    void recordColoursItsSideMenu();

private:
    // The logged-in shell on a server of its own, for the tests that need one; the rules and the
    // picker alone start none.
    void StartWorld()
    {
        fserver = std::make_unique<TRefServer>();
        fworld = std::make_unique<CustomersWorld>(*fserver);
    }

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
};

void tst_KundenGeo::routeAddress_data()
{
    QTest::addColumn<QString>("strasse");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("daddr");
    QTest::newRow("umlauts") << "Hauptstraße 5"
                             << "München"
                             << "Hauptstraße 5, 80331 München, Deutschland(Hauptstraße 5, 80331 "
                                "München)";
    // Delimiters in the address stay part of it: no parameter, fragment or host of their own.
    QTest::newRow("delimiters") << "A&b=c #1"
                                << "X?y"
                                << "A&b=c #1, 80331 X?y, Deutschland(A&b=c #1, 80331 X?y)";
}

void tst_KundenGeo::routeAddress()
{
    QFETCH(QString, strasse);
    QFETCH(QString, ort);
    QFETCH(QString, daddr);
    const QUrl url = KundenGeoRules::RouteUrl(QStringLiteral("maps.example"), 48.123456, 11.654321,
                                              strasse, QStringLiteral("80331"), ort,
                                              QStringLiteral("Deutschland"));
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("maps.example"));
    QCOMPARE(url.path(), QStringLiteral("/maps"));
    QVERIFY(!url.hasFragment());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded),
             QStringLiteral("48.123456,11.654321"));
    QCOMPARE(query.queryItemValue(QStringLiteral("daddr"), QUrl::FullyDecoded), daddr);
    const QString wire = url.toString(QUrl::FullyEncoded);
    QVERIFY2(!wire.contains(QLatin1Char(' ')) && !wire.contains(QStringLiteral("ü")),
             qPrintable(wire));
    // A host setting that is more than a host gives no address at all.
    QVERIFY(KundenGeoRules::RouteUrl(QStringLiteral("evil.example/x?a="), 1, 1, strasse, QString(),
                                     ort, QString())
                    .isEmpty());
}

void tst_KundenGeo::routeKeepsTheLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QUrl url = KundenGeoRules::RouteUrl(
            QStringLiteral("maps.example"), 48.1234564, 11.6543206, QStringLiteral("Weg 1"),
            QStringLiteral("1"), QStringLiteral("Ort"), QStringLiteral("DE"));
    QVERIFY2(url.toString(QUrl::FullyEncoded).contains(QStringLiteral("saddr=48.123456,11.654321")),
             qPrintable(url.toString()));
    QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
    QLocale::setDefault(before);
}

void tst_KundenGeo::noPositionNoRoute()
{
    // A fresh main form knows no position yet.
    StartWorld();
    QCOMPARE(fworld->shell->form->LastLocation(), QPointF(0.0, 0.0));
    QStringList opened;
    DeviceLinks::SetUrlOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    auto *map = qobject_cast<TKundenGeoFr *>(
            TServicesFr::Host().Open<IKundenGeoFrame>(kKundenGeoFrame, [](IKundenGeoFrame &m) {
                m.Init(QStringLiteral("Hauptstraße 5"), QStringLiteral("80331"),
                       QStringLiteral("München"), QStringLiteral("Deutschland"));
            }));
    QVERIFY(map);
    fworld->Idle();
    QCOMPARE(fworld->Shown(), QStringLiteral("GPS location not ready yet. Is GPS on?"));
    QVERIFY(map->Url().isEmpty());
    QVERIFY(!map->btnOpen->isEnabled());
    map->btnOpenClick();
    QVERIFY(opened.isEmpty());
}

void tst_KundenGeo::routeGoesOutsideOnlyAsHeld()
{
    StartWorld();
    // The device's position reaches the main form, which the map asks.
    fworld->shell->form->LocationChanged(48.123456, 11.654321);
    QStringList opened;
    DeviceLinks::SetUrlOpener([&opened](const QUrl &url) {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    });
    auto *map = qobject_cast<TKundenGeoFr *>(
            TServicesFr::Host().Open<IKundenGeoFrame>(kKundenGeoFrame, [](IKundenGeoFrame &m) {
                m.Init(QStringLiteral("Hauptstraße 5"), QStringLiteral("80331"),
                       QStringLiteral("München"), QStringLiteral("Deutschland"));
            }));
    QVERIFY(map);
    fworld->Idle();
    QCOMPARE(fworld->Shown(), QString());
    QCOMPARE(map->Url().host(), QLatin1String(KundenGeoRules::kDefaultHost));
    QVERIFY(map->btnOpen->isEnabled());
    fworld->GrabBoth(QStringLiteral("kundengeo"));
    // The encoded address has long runs without a space: it wraps within a phone's width
    // instead of widening the window.
    QVERIFY2(map->minimumSizeHint().width() <= 400,
             qPrintable(QString::number(map->minimumSizeHint().width())));
    map->btnOpen->click();
    QCOMPARE(opened, QStringList{map->Url().toString(QUrl::FullyEncoded)});
    // The header's button builds the route again from the position then current.
    fworld->shell->form->LocationChanged(53.5, 10.0);
    map->SpecButtClicked(nullptr);
    QVERIFY(map->Url().toString().contains(QStringLiteral("saddr=53.500000,10.000000")));
}

// The map page shows the route built here; when it hands over to a map app, the system gets the
// held route address and nothing of the page's.
void tst_KundenGeo::routeShowsInThePageAndHandsOverTheHeldAddress()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Unregister(kWebpageScreen.ClassName());
    registry.RegisterStandIn<TRoutePageStandIn>(kWebpageScreen);
    const auto unregister = qScopeGuard([&registry] {
        registry.Unregister(kWebpageScreen.ClassName());
        TRoutePageStandIn::routes.clear();
        TRoutePageStandIn::handover = {};
    });
    StartWorld();
    QStringList opened;
    DeviceLinks::SetUrlOpener([&opened](const QUrl &url) {
        opened << url.toString(QUrl::FullyEncoded);
        return true;
    });
    const auto open = [] {
        return qobject_cast<TKundenGeoFr *>(
                TServicesFr::Host().Open<IKundenGeoFrame>(kKundenGeoFrame, [](IKundenGeoFrame &m) {
                    m.Init(QStringLiteral("Hauptstraße 5"), QStringLiteral("80331"),
                           QStringLiteral("München"), QStringLiteral("Deutschland"));
                }));
    };
    // No position: no page.
    QVERIFY(open());
    fworld->Idle();
    QVERIFY(TRoutePageStandIn::routes.isEmpty());

    fworld->shell->form->LocationChanged(48.123456, 11.654321);
    TKundenGeoFr *map = open();
    QVERIFY(map);
    fworld->Idle();
    QVERIFY(map->WebBrowser1);
    QVERIFY(!map->lblRoute->isVisible());
    const QString route = map->Url().toString(QUrl::FullyEncoded);
    QCOMPARE(TRoutePageStandIn::routes, QStringList{route});
    QVERIFY(opened.isEmpty());
    QVERIFY(TRoutePageStandIn::handover);
    TRoutePageStandIn::handover();
    QCOMPARE(opened, QStringList{route});
    // The header's button shows the route from the position then current in the same page.
    fworld->shell->form->LocationChanged(53.5, 10.0);
    map->SpecButtClicked(nullptr);
    QCOMPARE(TRoutePageStandIn::routes.size(), 2);
    QVERIFY(TRoutePageStandIn::routes.last().contains(QStringLiteral("saddr=53.500000,10.000000")));
}

// "Settings.ini" [Karte] Host names a host, with a port where it is not 443, and nothing more.
void tst_KundenGeo::mapHostSetting_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("route");
    QTest::newRow("host") << "maps.example"
                          << "https://maps.example/maps";
    QTest::newRow("with a port") << "127.0.0.1:8443"
                                 << "https://127.0.0.1:8443/maps";
    QTest::newRow("path and query") << "evil.example/x?a="
                                    << "";
    QTest::newRow("user") << "me@maps.example"
                          << "";
    QTest::newRow("second address") << "maps.example#evil.example"
                                    << "";
    QTest::newRow("bad port") << "maps.example:http"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_KundenGeo::mapHostSetting()
{
    QFETCH(QString, host);
    QFETCH(QString, route);
    const QUrl url
            = KundenGeoRules::RouteUrl(host, 1, 2, QStringLiteral("Weg 1"), QStringLiteral("1"),
                                       QStringLiteral("Ort"), QStringLiteral("DE"));
    QCOMPARE(url.adjusted(QUrl::RemoveQuery).toString(), route);
}

void tst_KundenGeo::swatches_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("first") << 0 << quint32(0xFF053977u);
    QTest::newRow("46") << 46 << quint32(0xFFF58CD9u);
    QTest::newRow("white") << 47 << quint32(0xFFFFFFFFu);
}

void tst_KundenGeo::swatches()
{
    QFETCH(int, index);
    QFETCH(quint32, argb);
    QCOMPARE(TCustomColorPickerFr::SwatchColor(index), argb);
}

void tst_KundenGeo::pickerReportsWhatWasChosen()
{
    TCustomColorPickerFr picker;
    QList<QPair<quint32, quint32>> picked;
    picker.OnColorPicked = [&picked](quint32 background, quint32 text) {
        picked.append({background, text});
    };
    picker.btnOK->click();
    QTest::mouseClick(picker.lblTextfarbe, Qt::LeftButton);
    QVERIFY(picker.rbText->isChecked());
    picker.swatches[46]->click();
    picker.btnOK->click();
    QTest::mouseClick(picker.rctSelfDefined, Qt::LeftButton);
    QVERIFY(picker.rbBackground->isChecked());
    picker.swatches[0]->click();
    picker.btnOK->click();
    QCOMPARE(picked, (QList<QPair<quint32, quint32>>{
                             {0u, 0u}, {0u, 0xFFF58CD9u}, {0xFF053977u, 0xFFF58CD9u}}));
}

void tst_KundenGeo::recordColoursItsSideMenu()
{
    StartWorld();
    TKundenDetailFr *record = fworld->OpenRecord([](IKundenDetailScreen &r) { r.Init(20001, 0); });
    QVERIFY(record);
    fworld->Idle();
    fworld->Release();
    QListWidget *options = TServicesFr::Host().GetMainOptions()->LBMainOptions;
    auto farben = [options]() -> QListWidgetItem * {
        const auto found
                = options->findItems(QStringLiteral("Farben definieren"), Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    };
    QVERIFY(farben());
    const QString before = record->Rectangle1->styleSheet();

    // "OK" without a choice changes nothing.
    Q_EMIT TServicesFr::Host().GetMainOptions()->ItemClicked(farben());
    fworld->Release();
    auto *picker = qobject_cast<TCustomColorPickerFr *>(fworld->Current());
    QVERIFY(picker);
    // The record's option is gone while the picker is shown.
    QVERIFY(!farben());
    fworld->GrabBoth(QStringLiteral("colorpicker"));
    picker->btnOK->click();
    fworld->Idle();
    fworld->Release();
    QCOMPARE(fworld->Current(), record);
    QCOMPARE(record->Rectangle1->styleSheet(), before);

    QVERIFY(farben());
    Q_EMIT TServicesFr::Host().GetMainOptions()->ItemClicked(farben());
    fworld->Release();
    picker = qobject_cast<TCustomColorPickerFr *>(fworld->Current());
    QVERIFY(picker);
    picker->swatches[46]->click();
    picker->btnOK->click();
    fworld->Idle();
    fworld->Release();
    QCOMPARE(fworld->Current(), record);
    QVERIFY2(record->Rectangle1->styleSheet().contains(QStringLiteral("background-color: #f58cd9")),
             qPrintable(record->Rectangle1->styleSheet()));
}

VELKORA_TEST_MAIN(tst_KundenGeo)
#include "tst_KundenGeo.moc"
