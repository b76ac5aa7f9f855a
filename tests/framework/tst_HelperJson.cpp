/*
 * Checks how an error text is drawn from a server response: the "error" member of a JSON object,
 * or the whole response when it is an HTML or XML page. Each row gives a response, the expected
 * return value and the expected output text.
 */
#include "framework/HelperJson.h"
#include "support/TestMain.h"

#include <QTest>

class tst_HelperJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tryGetErrorText_data()
    {
        QTest::addColumn<QString>("response");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text");
        QTest::newRow("error member")
                << "{\"error\":\"Artikel gesperrt\"}" << true << "Artikel gesperrt";
        QTest::newRow("error among others")
                << "{\"code\":7,\"error\":\"Falsches Passwort\",\"x\":[1]}" << true
                << "Falsches Passwort";
        QTest::newRow("number as text") << "{\"error\":42.5}" << true << "42.5";
        // A page is no JSON, so it is handed back whole as the error text. The last row shows that
        // the "<" must be the very first character.
        QTest::newRow("html page") << "<html><body>Proxy Error</body></html>" << true
                                   << "<html><body>Proxy Error</body></html>";
        QTest::newRow("xml page") << "<?xml version=\"1.0\"?><e/>" << true
                                  << "<?xml version=\"1.0\"?><e/>";
        QTest::newRow("object without error") << "{\"result\":[]}" << false << "";
        QTest::newRow("empty text") << "" << false << "";
        QTest::newRow("plain sentence") << "Service Unavailable" << false << "";
        // Only a member of the outermost object counts; an object inside an array is not searched.
        QTest::newRow("json array") << "[{\"error\":\"x\"}]" << false << "";
        QTest::newRow("json string") << "\"error\"" << false << "";
        QTest::newRow("truncated json") << "{\"error\":\"abc" << false << "";
        QTest::newRow("blank before page") << " <html/>" << false << "";
    }

    void tryGetErrorText()
    {
        QFETCH(QString, response);
        QFETCH(bool, found);
        QFETCH(QString, text);
        // The old content proves that the output is overwritten even when nothing is found: those
        // rows expect an empty text.
        QString out = QStringLiteral("stale");
        QCOMPARE(THelperJson::TryGetErrorText(response, out), found);
        QCOMPARE(out, text);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperJson)
#include "tst_HelperJson.moc"
