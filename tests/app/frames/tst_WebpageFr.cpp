/*
 * Checks which navigations the embedded web page screen permits, first as plain rules and then in
 * the running engine. The table-driven tests call the WebNavigation functions directly with an
 * address and, where it matters, the kind of navigation and the frame; the later ones load pages
 * into a TWebpageFr, tap links in it and watch its title, address and callbacks. Two settings are
 * shared by the whole process: the DeviceLinks opener, which cleanup() resets, and the default TLS
 * configuration, which the tests that change it put back through a scope guard. The last test
 * concerns PluginLibrary and its error texts for a library or entry point that cannot be resolved.
 */
#include "app/frames/PluginLibrary.h"
#include "app/frames/WebNavigation.h"
#include "app/frames/WebpageFr.h"
#include "framework/Exception.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenWorld.h"
#include "support/RefServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

using WebNavigation::TDecision;
using WebNavigation::TKind;

// QTest keeps the table values as QVariants, so both types must be declared as metatypes, at
// global scope and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(TKind)
Q_DECLARE_METATYPE(TDecision)

namespace {

// The screen's engine view, read through its properties: the test links no engine, so the
// engine is loaded by the screen, as in the program.
QString Title(const TWebpageFr &frame)
{
    return frame.Browser()->property("title").toString();
}
QUrl Url(const TWebpageFr &frame)
{
    return frame.Browser()->property("url").toUrl();
}

} // namespace

class tst_WebpageFr : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each test function, failed ones too. The openers set below capture
    // locals of their test by reference, so one left in place would point at dead variables.
    void cleanup() { DeviceLinks::SetUrlOpener(nullptr); }

    // Only the screen's own loads stay in it; a tapped link goes outside; nothing else moves it.
    void navigationRules_data()
    {
        // kind and mainFrame describe how the navigation came about, serverHtml which content the
        // screen is showing. The same sort of address can end differently: https is allowed as a
        // redirect, opened outside as a tapped link and refused as TKind::Other in the main frame.
        QTest::addColumn<QString>("url");
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("serverHtml");
        QTest::addColumn<TDecision>("decision");
        QTest::newRow("own html") << "data:text/html;charset=UTF-8,x" << TKind::ProgramLoad << true
                                  << true << TDecision::Allow;
        QTest::newRow("own address") << "https://preise.example.de/a" << TKind::ProgramLoad << true
                                     << false << TDecision::Allow;
        // The scheme outweighs the origin: a file address is refused even as the program's own
        // load, and likewise as a link, a redirect or a frame.
        QTest::newRow("own file address")
                << "file:///etc/passwd" << TKind::ProgramLoad << true << false << TDecision::Refuse;
        QTest::newRow("tapped link") << "https://example.de/info" << TKind::LinkClicked << true
                                     << false << TDecision::OpenOutside;
        QTest::newRow("tapped mail link")
                << "mailto:a@b.de" << TKind::LinkClicked << true << false << TDecision::OpenOutside;
        QTest::newRow("tapped file link")
                << "file:///etc/passwd" << TKind::LinkClicked << true << false << TDecision::Refuse;
        // Unlike https and mailto, an app scheme is not passed outside by this rule. The screen
        // hands such a tap to its app link handler, as appLinksGoToTheOpenerAndLoadsAreReported
        // shows.
        QTest::newRow("tapped custom scheme")
                << "zoqapp://kasse" << TKind::LinkClicked << true << false << TDecision::Refuse;
        QTest::newRow("redirect") << "https://example.de/b" << TKind::Redirect << true << false
                                  << TDecision::Allow;
        QTest::newRow("redirect to file")
                << "file:///tmp/x" << TKind::Redirect << true << false << TDecision::Refuse;
        // Here kind Other stands for a move that is neither a tap, a redirect nor the program's
        // load. It is refused in the main frame, while the next row with mainFrame false may load:
        // a page can embed a web frame but not replace itself.
        QTest::newRow("meta refresh")
                << "https://evil.example/" << TKind::Other << true << false << TDecision::Refuse;
        QTest::newRow("frame in the page")
                << "https://example.de/chart" << TKind::Other << false << false << TDecision::Allow;
        QTest::newRow("local frame")
                << "file:///etc/passwd" << TKind::Other << false << false << TDecision::Refuse;
    }
    void navigationRules()
    {
        QFETCH(QString, url);
        QFETCH(TKind, kind);
        QFETCH(bool, mainFrame);
        QFETCH(bool, serverHtml);
        QFETCH(TDecision, decision);
        const auto content = serverHtml ? WebNavigation::TContent::ServerHtml
                                        : WebNavigation::TContent::WebPage;
        QCOMPARE(WebNavigation::Decide(QUrl(url), kind, mainFrame, content), decision);
    }

    // The lender's form goes only to its own https host and to the two feedback addresses
    // (with whatever query the lender adds); frames only to the lender; scripts only there.
    void lenderNavigation_data()
    {
        // decision tells whether the address may load, scripts whether it may run scripts once
        // there. The two come from separate functions and need not agree: a feedback address loads
        // with scripts off.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<TDecision>("decision");
        QTest::addColumn<bool>("scripts");
        QTest::newRow("the form") << "https://bank.example:8443/web/ecommerce/gewuenschte-rate?a=1"
                                  << true << TDecision::Allow << true;
        // QUrl stores host names in lower case, so BANK and bank compare equal; the path is free
        // as long as scheme, host and port fit.
        QTest::newRow("another page of the lender")
                << "https://BANK.example:8443/web/schritt2" << true << TDecision::Allow << true;
        QTest::newRow("lender frame")
                << "https://bank.example:8443/web/rechner" << false << TDecision::Allow << true;
        QTest::newRow("lender without https")
                << "http://bank.example:8443/web/x" << true << TDecision::Refuse << false;
        // Without a port https means 443, which is not the form's 8443. The rows before and after
        // it likewise change a single part of the address, the scheme or the user name.
        QTest::newRow("lender on another port")
                << "https://bank.example/web/x" << true << TDecision::Refuse << false;
        QTest::newRow("lender with a user")
                << "https://me@bank.example:8443/web/x" << true << TDecision::Refuse << false;
        QTest::newRow("success")
                << "http://10.0.0.5/rrest/x.dll/datasnap/rest/TTestMethods/Echo/OK/" << true
                << TDecision::Allow << false;
        // The feedback address is matched without its query, so ?id=7 does not stand in the way.
        QTest::newRow("failure with the lender's query")
                << "http://10.0.0.5/rrest/x.dll/datasnap/rest/TTestMethods/Echo/ERROR/?id=7" << true
                << TDecision::Allow << false;
        QTest::newRow("feedback in a frame")
                << "http://10.0.0.5/rrest/x.dll/datasnap/rest/TTestMethods/Echo/OK/" << false
                << TDecision::Refuse << false;
        // Same host and same leading path as the feedback, but another method: sharing the server
        // is not enough, the rest of the path has to match too.
        QTest::newRow("other method of the server")
                << "http://10.0.0.5/rrest/x.dll/datasnap/rest/TVerkaufMethodsDM/CommerzFin/1"
                << true << TDecision::Refuse << false;
        QTest::newRow("elsewhere") << "https://evil.example/" << true << TDecision::Refuse << false;
        QTest::newRow("local file") << "file:///etc/passwd" << true << TDecision::Refuse << false;
        QTest::newRow("app link") << "zoqapp://kasse" << true << TDecision::Refuse << false;
    }
    void lenderNavigation()
    {
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(TDecision, decision);
        QFETCH(bool, scripts);
        // One scope serves all rows: the form's address, which gives the scheme, host and port to
        // compare with, and the feedback addresses. The form's own path does not limit the lender,
        // as the row with schritt2 shows.
        const WebNavigation::TLenderScope scope{
                QUrl(QStringLiteral("https://bank.example:8443/web/ecommerce/gewuenschte-rate")),
                {QUrl(QStringLiteral(
                         "http://10.0.0.5/rrest/x.dll/datasnap/rest/TTestMethods/Echo/OK/")),
                 QUrl(QStringLiteral(
                         "http://10.0.0.5/rrest/x.dll/datasnap/rest/TTestMethods/Echo/ERROR/"))}};
        QCOMPARE(WebNavigation::DecideLender(QUrl(url), mainFrame, scope), decision);
        QCOMPARE(WebNavigation::ScriptsAllowed(QUrl(url), scope), scripts);
    }

    // The route page stays on the map host (scheme, host and port), runs scripts only there,
    // and an address carrying "intent://" is a handover, wherever it hides.
    void routeMapNavigation_data()
    {
        // decision and handover are independent answers. An address can be refused and still be a
        // handover, or be allowed and carry one in its query, so a caller has to ask for both.
        QTest::addColumn<QString>("url");
        QTest::addColumn<TDecision>("decision");
        QTest::addColumn<bool>("handover");
        QTest::newRow("the route")
                << "https://maps.example:8443/maps?saddr=1,2" << TDecision::Allow << false;
        QTest::newRow("another page of the map host")
                << "https://MAPS.example:8443/maps/tiles/1" << TDecision::Allow << false;
        QTest::newRow("without https")
                << "http://maps.example:8443/maps" << TDecision::Refuse << false;
        QTest::newRow("another port") << "https://maps.example/maps" << TDecision::Refuse << false;
        QTest::newRow("with a user")
                << "https://me@maps.example:8443/maps" << TDecision::Refuse << false;
        QTest::newRow("elsewhere") << "https://evil.example/" << TDecision::Refuse << false;
        QTest::newRow("local file") << "file:///etc/passwd" << TDecision::Refuse << false;
        QTest::newRow("map app") << "intent://maps/dir/#Intent;scheme=https;end"
                                 << TDecision::Refuse << true;
        // The colon and slashes are percent-encoded here, %3A%2F%2F for ://, so a search of the
        // raw address for the plain text alone would not find the handover.
        QTest::newRow("map app inside an address")
                << "https://maps.example:8443/r?to=intent%3A%2F%2Fmaps" << TDecision::Allow << true;
    }
    void routeMapNavigation()
    {
        QFETCH(QString, url);
        QFETCH(TDecision, decision);
        QFETCH(bool, handover);
        const QUrl route(QStringLiteral("https://maps.example:8443/maps?saddr=1,2&daddr=x"));
        QCOMPARE(WebNavigation::DecideRouteMap(QUrl(url), route), decision);
        // No column of its own: on the route page scripts are expected exactly where the address
        // is allowed.
        QCOMPARE(WebNavigation::RouteMapScriptsAllowed(QUrl(url), route),
                 decision == TDecision::Allow);
        QCOMPARE(WebNavigation::IsAppHandover(QUrl(url)), handover);
    }

    // The program's map page: its own load runs scripts (as the data address it arrives as, or
    // its map-host base), frames load only from the map host, and the page itself never moves.
    void mapPageNavigation_data()
    {
        // The script answer depends only on the address and the map host, since
        // MapPageScriptsAllowed gets neither kind nor frame. That is why a page moving itself to
        // another address of the map host is refused and still has scripts set to true.
        QTest::addColumn<QString>("url");
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<TDecision>("decision");
        QTest::addColumn<bool>("scripts");
        QTest::newRow("the program's page")
                << "data:text/html;charset=UTF-8,%3Chtml%3E" << TKind::ProgramLoad << true
                << TDecision::Allow << true;
        QTest::newRow("its base") << "https://maps.example:8443/" << TKind::ProgramLoad << true
                                  << TDecision::Allow << true;
        QTest::newRow("map host frame") << "https://MAPS.example:8443/tiles/1" << TKind::Other
                                        << false << TDecision::Allow << true;
        QTest::newRow("the page moves itself") << "https://maps.example:8443/x" << TKind::Other
                                               << true << TDecision::Refuse << true;
        QTest::newRow("a data page the page opens")
                << "data:text/html,x" << TKind::Other << true << TDecision::Refuse << true;
        QTest::newRow("tapped link") << "https://maps.example:8443/terms" << TKind::LinkClicked
                                     << true << TDecision::Refuse << true;
        QTest::newRow("frame elsewhere")
                << "https://evil.example/" << TKind::Other << false << TDecision::Refuse << false;
        QTest::newRow("frame without https") << "http://maps.example:8443/" << TKind::Other << false
                                             << TDecision::Refuse << false;
        QTest::newRow("local file") << "file:///home/geo.html" << TKind::ProgramLoad << true
                                    << TDecision::Refuse << false;
    }
    void mapPageNavigation()
    {
        QFETCH(QString, url);
        QFETCH(TKind, kind);
        QFETCH(bool, mainFrame);
        QFETCH(TDecision, decision);
        QFETCH(bool, scripts);
        // The host is given without a path; scheme, host and port decide, so tiles/1 and the bare
        // root both pass.
        const QUrl host(QStringLiteral("https://maps.example:8443"));
        QCOMPARE(WebNavigation::DecideMapPage(QUrl(url), kind, mainFrame, host), decision);
        QCOMPARE(WebNavigation::MapPageScriptsAllowed(QUrl(url), host), scripts);
        // A map host that is not https runs nothing.
        QCOMPARE(WebNavigation::MapPageScriptsAllowed(
                         QUrl(url), QUrl(QStringLiteral("http://maps.example:8443"))),
                 false);
    }

    // The customer map: only the program's own load of its page, no other page or frame; a
    // program link counts only as the user's tap on the page itself.
    void markerMapNavigation_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<TKind>("kind");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<TDecision>("decision");
        QTest::addColumn<bool>("link");
        const QString data = QStringLiteral("data:text/html;charset=UTF-8,%3Chtml%3E");
        const QString link = QStringLiteral("ZoqVelkora://kunde?kundnr=5");
        QTest::newRow("the page") << data << TKind::ProgramLoad << true << TDecision::Allow
                                  << false;
        QTest::newRow("the page in a frame")
                << data << TKind::ProgramLoad << false << TDecision::Refuse << false;
        QTest::newRow("a page by itself")
                << data << TKind::Other << true << TDecision::Refuse << false;
        QTest::newRow("a web page") << "https://example.org/" << TKind::ProgramLoad << true
                                    << TDecision::Refuse << false;
        QTest::newRow("a tapped web link") << "https://example.org/" << TKind::LinkClicked << true
                                           << TDecision::Refuse << false;
        QTest::newRow("a local file")
                << "file:///etc/passwd" << TKind::Other << false << TDecision::Refuse << false;
        // Refused as a navigation, so the map page stays, yet recognised as a program link. The
        // two rows after it have the same address and fail on the kind or the frame.
        QTest::newRow("a tapped marker")
                << link << TKind::LinkClicked << true << TDecision::Refuse << true;
        QTest::newRow("a marker link by script")
                << link << TKind::Other << true << TDecision::Refuse << false;
        QTest::newRow("a marker link in a frame")
                << link << TKind::LinkClicked << false << TDecision::Refuse << false;
    }
    void markerMapNavigation()
    {
        QFETCH(QString, url);
        QFETCH(TKind, kind);
        QFETCH(bool, mainFrame);
        QFETCH(TDecision, decision);
        QFETCH(bool, link);
        QCOMPARE(WebNavigation::DecideMarkerMap(QUrl(url), kind, mainFrame), decision);
        QCOMPARE(WebNavigation::IsMarkerLink(QUrl(url), kind, mainFrame), link);
    }

    // Server HTML is shown without running its scripts, and a link leaves only when tapped.
    void serverHtmlRunsNoScriptAndLinksWaitForATap()
    {
        ScreenWorld world;
        QList<QUrl> opened;
        DeviceLinks::SetUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        TWebpageFr frame;
        frame.resize(480, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QWidget *browser = frame.Browser();
        QVERIFY(browser);
        QCOMPARE(browser->metaObject()->className(), "QWebEngineView");
        // The signal is named as text because QWebEngineView is not linked here; it is looked up
        // in the view's meta object at run time. The spy is set up before InitHTML so that the
        // first load is not missed.
        QSignalSpy loaded(browser, SIGNAL(loadFinished(bool)));
        // The page tries to get away twice, by a refresh after 0 seconds and by a script setting
        // location.href, and the script would also change the title. The link starts at the top
        // edge and is 200 px high, which gives the later click its target.
        frame.InitHTML(QStringLiteral(
                "<html><head><title>Artikel</title>"
                "<meta http-equiv=\"refresh\" content=\"0; url=https://example.org/weg\"></head>"
                "<body style=\"margin:0;font-family:sans-serif\">"
                "<a id=\"l\" href=\"https://example.org/datenblatt\" style=\"display:block;"
                "height:200px;background:#dde\">Datenblatt</a>"
                "<p>Akkuschrauber 18 V</p>"
                "<script>document.title = 'Skript lief'; "
                "location.href = 'https://example.org/skript';</script></body></html>"));
        // At least one, since a refused navigation may report a finished load too.
        QTRY_VERIFY_WITH_TIMEOUT(loaded.size() >= 1, 30000);
        QTest::qWait(300); // a refresh or a script would navigate now
        // The title is the one from the head; a script that ran would have made it Skript lief.
        // The empty opened list shows that neither the refresh nor the script was sent to the
        // system instead.
        QCOMPARE(Title(frame), QStringLiteral("Artikel"));
        QVERIFY(opened.isEmpty());
        QCOMPARE(Url(frame).scheme(), QStringLiteral("data"));
        const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
        if (!dir.isEmpty())
            frame.grab().save(QDir(dir).filePath(QStringLiteral("webpage.png")));

        // The engine draws the page in a child widget of the view, which is its focus proxy. Mouse
        // events have to go there; sent to the view itself they would not reach the page.
        QWidget *input = browser->focusProxy();
        QVERIFY(input);
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 10000);
        QCOMPARE(opened.first(), QUrl(QStringLiteral("https://example.org/datenblatt")));
        QCOMPARE(Url(frame).scheme(), QStringLiteral("data"));
    }

    // A tapped app link goes to the opener with the page it came from; the page stays, and
    // every finished load is reported.
    void appLinksGoToTheOpenerAndLoadsAreReported()
    {
        ScreenWorld world;
        QList<QUrl> opened;
        DeviceLinks::SetUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        TWebpageFr frame;
        frame.resize(480, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList loads;
        QStringList links;
        frame.SetOnLoadFinished([&](const QString &address) { loads.append(address); });
        frame.SetOnAppLink([&](const QString &link, const QString &page) {
            links.append(link + QLatin1Char(' ') + page);
        });
        // With a base address the page counts as coming from that base instead of from a data
        // address; the load callback and the link callback are both expected to receive it.
        frame.InitHTMLWithBase(QStringLiteral("<html><body style=\"margin:0\">"
                                              "<a href=\"zoqapp://?artikel=4711\" style=\""
                                              "display:block;height:200px\">App</a></body></html>"),
                               QStringLiteral("https://shop.example/"));
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 30000);
        QCOMPARE(loads.first(), QStringLiteral("https://shop.example/"));
        QCOMPARE(frame.CurrentAddress(), QStringLiteral("https://shop.example/"));

        QTest::mouseClick(frame.Browser()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_COMPARE_WITH_TIMEOUT(links.size(), 1, 10000);
        // Link and page are joined by one blank in the callback above. The DeviceLinks opener
        // stays unused, so an app link reaches only the handler set on the screen.
        QCOMPARE(links.first(), QStringLiteral("zoqapp://?artikel=4711 https://shop.example/"));
        QVERIFY(opened.isEmpty());
        QCOMPARE(frame.CurrentAddress(), QStringLiteral("https://shop.example/"));
    }

    // The lender's form over HTTPS with a certificate the program's settings trust: its script
    // runs there and nowhere else, and the page goes to a feedback address but not elsewhere.
    void lenderFormRunsItsScriptOnlyThere()
    {
        TRefServer lender(TRefServer::Options{.tls = true});
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = before;
        trusted.addCaCertificates(QSslCertificate::fromPath(lender.CertificateFile()));
        // The default configuration holds for the whole process. The certificate is added to a
        // copy, which is installed before the screen is made; the guard puts the saved one back
        // even when a failed check returns early.
        QSslConfiguration::setDefaultConfiguration(trusted);
        const auto restore
                = qScopeGuard([before] { QSslConfiguration::setDefaultConfiguration(before); });
        ScreenWorld world;
        TWebpageFr frame;
        frame.resize(480, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList loads;
        frame.SetOnLoadFinished([&](const QString &address) { loads.append(address); });
        const QString form = lender.Address(QStringLiteral("/web/ecommerce/gewuenschte-rate"))
                             + QStringLiteral("?order_id=4711");
        // The feedback goes to the application server, a host of its own.
        TRefServer server;
        // A separate server outside the form's own origin, so its address can be shown only
        // because it is handed to InitLenderForm below.
        const QString ok
                = server.Address() + QStringLiteral("/datasnap/rest/TTestMethods/Echo/OK/");
        // As a plain web page the form runs no script.
        frame.Init(form);
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 30000);
        QTest::qWait(300);
        // The page comes with this title; its script, given 300 ms to act, would have changed it
        // to Skript aktiv.
        QCOMPARE(Title(frame), QStringLiteral("Gewünschte Rate"));
        // The same address once more, now as the lender's form: the way it is loaded, not the
        // address, is what turns scripts on.
        frame.InitLenderForm(form, {ok});
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Title(frame), QStringLiteral("Skript aktiv"), 10000);
        // Elsewhere is refused; the feedback address is shown.
        frame.Browser()->setProperty("url", QUrl(QStringLiteral("https://example.org/")));
        // Setting the url property drives the view directly, without the screen's Init methods, so
        // the refusal has to come from the check on the engine's navigation. Nothing should
        // change, so there is no state to wait for, only a fixed pause.
        QTest::qWait(500);
        QCOMPARE(Url(frame), QUrl(form));
        frame.Browser()->setProperty("url", QUrl(ok));
        QTRY_COMPARE_WITH_TIMEOUT(Url(frame), QUrl(ok), 30000);
    }

    // The map service's route page over HTTPS: its script runs, it does not leave its host, and
    // its map app link reaches the opener only, never the system.
    void routeMapRunsItsScriptAndHandsOver()
    {
        TRefServer maps(TRefServer::Options{.tls = true});
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = before;
        trusted.addCaCertificates(QSslCertificate::fromPath(maps.CertificateFile()));
        QSslConfiguration::setDefaultConfiguration(trusted);
        const auto restore
                = qScopeGuard([before] { QSslConfiguration::setDefaultConfiguration(before); });
        ScreenWorld world;
        QList<QUrl> opened;
        DeviceLinks::SetUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        TWebpageFr frame;
        frame.resize(480, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList loads;
        frame.SetOnLoadFinished([&](const QString &address) { loads.append(address); });
        int handovers = 0;
        const QString route = maps.Address(QStringLiteral("/maps"))
                              + QStringLiteral("?saddr=48.123456,11.654321&daddr=M%C3%BCnchen");
        // InitRouteMap takes the handover as a callback without arguments, so the test can count
        // the taps but does not see the link.
        frame.InitRouteMap(route, [&handovers] { ++handovers; });
        QTRY_COMPARE_WITH_TIMEOUT(loads.size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Title(frame), QStringLiteral("Route aktiv"), 10000);
        if (const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR"); !dir.isEmpty())
            frame.grab().save(QDir(dir).filePath(QStringLiteral("routemap.png")));
        frame.Browser()->setProperty("url", QUrl(QStringLiteral("https://example.org/")));
        QTest::qWait(500);
        QCOMPARE(Url(frame), QUrl(route));
        // The map app link sits right under the page's bar (48 px).
        QTest::mouseClick(frame.Browser()->focusProxy(), Qt::LeftButton, {}, QPoint(60, 80));
        QTRY_COMPARE_WITH_TIMEOUT(handovers, 1, 10000);
        // The link went to the callback alone; the DeviceLinks opener was not asked.
        QVERIFY(opened.isEmpty());
        QCOMPARE(Url(frame), QUrl(route));
        // Only https is a route.
        frame.InitRouteMap(QStringLiteral("http://maps.example/maps"),
                           [&handovers] { ++handovers; });
        // The refusal is told in the dialog at once, and the earlier route stays on display
        // instead of an empty page.
        QVERIFY(world.Dialog()->isVisible());
        QCOMPARE(Url(frame), QUrl(route));
    }

    // The program's customer map: its own script runs and draws the links; a tapped program
    // link comes back to the opener, while a web link and a script's own navigation go nowhere.
    void markerMapRunsItsScriptAndReturnsItsLinks()
    {
        ScreenWorld world;
        QList<QUrl> opened;
        DeviceLinks::SetUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        TWebpageFr frame;
        frame.resize(480, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList loads;
        QStringList links;
        frame.SetOnLoadFinished([&](const QString &address) { loads.append(address); });
        // The script puts the program link into the div above the web link. Both are 100 px high
        // with no margin, so y = 0 to 100 is Maria and 100 to 200 is Web; the clicks at 50 and 150
        // hit one each. After 50 ms the script also tries to leave by itself.
        const QString page = QStringLiteral(
                "<html><head><title>Karte</title></head><body style=\"margin:0\">"
                "<div id=\"m\"></div><a href=\"https://example.org/\" style=\"display:block;"
                "height:100px\">Web</a><script>"
                "var a = document.createElement('a'); a.href = 'ZOQVELKORA://kunde?kundnr=5';"
                "a.textContent = 'Maria'; a.style = 'display:block;height:100px';"
                "document.getElementById('m').appendChild(a); document.title = 'Karte aktiv';"
                "setTimeout(function () { location.href = 'https://example.org/skript'; }, 50);"
                "</script></body></html>");
        frame.InitMarkerMap(page, [&](const QString &link) { links.append(link); });
        // The script's refused navigation may report its end soon after the page's own: the
        // page's load is the first.
        QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 30000);
        QCOMPARE(QUrl(loads.first()).scheme(), QStringLiteral("data"));
        QTRY_COMPARE_WITH_TIMEOUT(Title(frame), QStringLiteral("Karte aktiv"), 10000);
        QTest::qWait(300); // the script's own navigation would have happened now
        QCOMPARE(Url(frame).scheme(), QStringLiteral("data"));
        QTest::mouseClick(frame.Browser()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 50));
        QTRY_COMPARE_WITH_TIMEOUT(links.size(), 1, 10000);
        // Compared as QUrl, which lower-cases the scheme: the page writes ZOQVELKORA and the
        // expected link zoqvelkora.
        QCOMPARE(QUrl(links.first()), QUrl(QStringLiteral("zoqvelkora://kunde?kundnr=5")));
        QTest::mouseClick(frame.Browser()->focusProxy(), Qt::LeftButton, {}, QPoint(40, 150));
        // The web link should have no effect, so nothing can be waited for; after the pause the
        // single entry in links and the empty opened list show that the tap was dropped.
        QTest::qWait(500);
        QVERIFY(opened.isEmpty());
        QCOMPARE(links.size(), 1);
        QCOMPARE(Url(frame).scheme(), QStringLiteral("data"));
    }

    void anAddressOtherThanWebIsRefused()
    {
        ScreenWorld world;
        TWebpageFr frame;
        frame.Init(QStringLiteral("file:///etc/passwd"));
        // Checked right after Init: the address is turned down before the view is given anything
        // to load, so its url is still empty.
        QVERIFY(world.Dialog()->isVisible());
        QVERIFY(Url(frame).isEmpty());
    }

    // A library that is not there, or lacks the entry point, is named in a German error.
    void aMissingLibraryIsReportedByName()
    {
        try {
            // The bare name is turned into a library file name, so the message speaks of
            // libvelkora_gibtesnicht.so. QFAIL is reached only if Resolve returns without
            // throwing.
            PluginLibrary::Resolve(QStringLiteral("velkora_gibtesnicht"), "Einstieg");
            QFAIL("no error");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QLatin1String("\"libvelkora_gibtesnicht.so\" fehlt")),
                     qPrintable(e.Message()));
        }
        try {
            // This library can be loaded but has no entry point called Einstieg, which must give
            // the other message: the two causes are told apart.
            PluginLibrary::Resolve(QStringLiteral("velkora_webview"), "Einstieg");
            QFAIL("no error");
        } catch (const Exception &e) {
            QVERIFY2(e.Message().contains(QLatin1String("keinen Einstieg \"Einstieg\"")),
                     qPrintable(e.Message()));
        }
    }
};

VELKORA_TEST_MAIN(tst_WebpageFr)
#include "tst_WebpageFr.moc"
