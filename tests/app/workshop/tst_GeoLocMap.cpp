// The technicians' map in the web page screen against the reference server playing the map
// service over HTTPS: the page runs the map library from the map host and shows every name as
// the server sent it.

#include "app/frames/FramesRegistration.h"
#include "app/frames/WebpageFr.h"
#include "app/workshop/GeoLocFr.h"
#include "app/workshop/GeoSettings.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ScreenWorld.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>
#include <QWidget>

namespace {

// The engine's view, read through its properties: the test links no engine.
QWidget *Browser(TGeoLocFr &map)
{
    auto *page = dynamic_cast<TWebpageFr *>(map.MapPage);
    return page ? page->Browser() : nullptr;
}

} // namespace

class tst_GeoLocMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapRunsTheMapLibraryAndShowsNamesAsText()
    {
        TRefServer maps(TRefServer::Options{.tls = true});
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = before;
        trusted.addCaCertificates(QSslCertificate::fromPath(maps.CertificateFile()));
        QSslConfiguration::setDefaultConfiguration(trusted);
        const auto restore
                = qScopeGuard([before] { QSslConfiguration::setDefaultConfiguration(before); });
        ScreenWorld world;
        if (!TScreenRegistry::Instance().IsRegistered(kWebpageScreen.ClassName()))
            RegisterFramesScreens();
        {
            TGeoSettingsDM settings;
            settings.SetValue(QString::fromLatin1(GeoSettings::kMapHost), maps.Address(QString()));
            settings.SetValue(QString::fromLatin1(GeoSettings::kFontHost), maps.Address(QString()));
        }
        TGeoLocFr map;
        map.resize(400, 720);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QVERIFY(map.MapPage);
        QVERIFY(!map.WebBrowser1->isVisible());
        map.Init({{QStringLiteral("Jan O'Brien </script><b>Kai</b>"), 53.5511, 9.9937},
                  {QStringLiteral("Ünal \"Ü\" & <!-- Söhne"), 51.5, 7.25}});
        QWidget *browser = Browser(map);
        QVERIFY(browser);
        // The map library's stand-in names what the page showed once its script ran: each name
        // unchanged, as text.
        const QString shown = QStringLiteral("Karte: Jan O'Brien </script><b>Kai</b> 53.5511, "
                                             "9.9937 | Ünal \"Ü\" & <!-- Söhne 51.5, 7.25");
        QTRY_COMPARE_WITH_TIMEOUT(browser->property("title").toString(), shown, 30000);
        if (const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR"); !dir.isEmpty()) {
            map.grab().save(QDir(dir).filePath(QStringLiteral("geoloc-400.png")));
            map.resize(1024, 768);
            QTest::qWait(500);
            map.grab().save(QDir(dir).filePath(QStringLiteral("geoloc-1024.png")));
        }
        // The page's origin is the map host, not the file it was also written to.
        QCOMPARE(browser->property("url").toUrl().scheme(), QStringLiteral("https"));
        QVERIFY(QFile::exists(TGeoLocFr::MapFilePath()));
        // Nothing moves the page away.
        const QUrl shownUrl = browser->property("url").toUrl();
        browser->setProperty("url", QUrl(QStringLiteral("https://example.org/")));
        QTest::qWait(500);
        QCOMPARE(browser->property("url").toUrl(), shownUrl);
        QCOMPARE(browser->property("title").toString(), shown);
        // No markers: the page shows, the stand-in names none (the title drops the blank).
        map.Init({});
        QTRY_COMPARE_WITH_TIMEOUT(browser->property("title").toString(), QStringLiteral("Karte:"),
                                  30000);
    }
};

VELKORA_TEST_MAIN(tst_GeoLocMap)
#include "tst_GeoLocMap.moc"
