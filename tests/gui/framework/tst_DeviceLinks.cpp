/*
 * Tests how mail links are built and which addresses are handed to the desktop. The tests replace
 * the URL opener with a lambda that records or refuses the request, so no browser or mail program
 * starts. An address passes through OpenURL to that opener, whose result decides between success
 * and failure, and the flag of OpenURL selects whether a failure is returned as false or thrown.
 */
#include "framework/Exception.h"
#include "gui/framework/DeviceLinks.h"
#include "support/TestMain.h"

#include <QTest>

class tst_DeviceLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row. The installed lambdas refer to
    // local variables of the test, so an opener left in place would point to dead stack variables.
    void cleanup() { DeviceLinks::SetUrlOpener(nullptr); }

    // Every part is encoded: a character that would end the part stays inside it.
    void mailLinkPartsAreEncoded_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("link");
        QTest::newRow("plain") << "kunde@example.de"
                               << "Angebot"
                               << "Guten Tag"
                               << "mailto:kunde@example.de?subject=Angebot&body=Guten%20Tag";
        QTest::newRow("ampersand") << "a@b.de"
                                   << "Haus & Garten"
                                   << "x"
                                   << "mailto:a@b.de?subject=Haus%20%26%20Garten&body=x";
        // In the address, "?" becomes %3F and "=" becomes %3D, so the text after it cannot start a
        // parameter list; "@" stays readable there but becomes %40 in the body. The line break
        // turns into %0A and "&" into %26.
        QTest::newRow("smuggled parameters")
                << "a@b.de?cc=boss@b.de"
                << "s"
                << "b\n&bcc=x@y.de"
                << "mailto:a@b.de%3Fcc%3Dboss@b.de?subject=s&body=b%0A%26bcc%3Dx%40y.de";
        // Non-ASCII letters are encoded as their UTF-8 bytes: "ö" gives %C3%B6 and "ß" gives
        // %C3%9F.
        QTest::newRow("umlauts") << "m@b.de"
                                 << "Größe"
                                 << "ä"
                                 << "mailto:m@b.de?subject=Gr%C3%B6%C3%9Fe&body=%C3%A4";
    }
    void mailLinkPartsAreEncoded()
    {
        QFETCH(QString, address);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, link);
        QCOMPARE(DeviceLinks::MailLink(address, subject, body), link);
        QUrl opened;
        DeviceLinks::SetUrlOpener([&](const QUrl &url) {
            opened = url;
            return true;
        });
        QVERIFY(DeviceLinks::SendMail(address, subject, body));
        // The fully encoded form is needed for the comparison, because the default form of
        // toString() decodes part of the escapes.
        QCOMPARE(opened.toString(QUrl::FullyEncoded), link);
    }

    // Only web and mail addresses leave the program; the rest is refused before the desktop
    // sees it.
    void onlyWebAndMailAddressesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://shop.example.de/artikel?id=5" << true;
        // QUrl stores the scheme in lower case, so the spelling of the input does not matter.
        QTest::newRow("http upper case") << "HTTP://example.de" << true;
        QTest::newRow("mailto") << "mailto:info@example.de" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "ssh://host" << false;
        QTest::newRow("no scheme") << "/usr/bin/xterm" << false;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("http without host") << "http:///etc/passwd" << false;
        QTest::newRow("empty mailto") << "mailto:" << false;
        QTest::newRow("broken") << "http://exa mple.de" << false;
    }
    void onlyWebAndMailAddressesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        int calls = 0;
        DeviceLinks::SetUrlOpener([&](const QUrl &) {
            ++calls;
            return true;
        });
        QCOMPARE(DeviceLinks::OpenURL(address, false), opens);
        // A refused address must not reach the opener at all; a false result on its own would not
        // prove that.
        QCOMPARE(calls, opens ? 1 : 0);
        // The same refusal has to surface as an exception once the flag is true.
        if (!opens)
            QVERIFY_THROWS_EXCEPTION(Exception, DeviceLinks::OpenURL(address, true));
    }

    // A desktop without a browser is a failure the caller may show, not a silent success.
    void aDesktopThatCannotOpenIsReported()
    {
        // The address is acceptable here, so the failure can come only from the opener's false
        // result.
        DeviceLinks::SetUrlOpener([](const QUrl &) { return false; });
        QVERIFY(!DeviceLinks::OpenURL(QStringLiteral("https://example.de"), false));
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 DeviceLinks::OpenURL(QStringLiteral("https://example.de"), true));
    }
};

VELKORA_TEST_MAIN(tst_DeviceLinks)
#include "tst_DeviceLinks.moc"
