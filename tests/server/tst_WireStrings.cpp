// The server writes a text value of an answer as a JSON string that reads back as the same text,
// escaped byte for byte as a conforming JSON writer (Qt's) escapes it.

#include "core/WireFormat.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class tst_WireStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Sofa Berga 2-Sitzer");
        QTest::newRow("empty") << QString();
        QTest::newRow("quote and backslash") << QStringLiteral("19\" Rack \\ Regal \"");
        QTest::newRow("named controls") << QStringLiteral("a\nb\rc\td\be\ff");
        QTest::newRow("other controls") << QString::fromUtf8("\x01x\x1f\x7f");
        QTest::newRow("umlauts and euro") << QStringLiteral("Größe 12,50 € für Ärzte");
        QTest::newRow("outside the basic plane") << QString::fromUtf8("Sessel \xF0\x9F\x9B\x8B");
        QTest::newRow("escape at the end") << QStringLiteral("Ende\\");
    }
    void textReadsBackAsWritten()
    {
        QFETCH(QString, text);
        QByteArray out("[");
        WireFormat::AppendString(out, text);
        out += ']';
        QCOMPARE(out, QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
        QJsonParseError error;
        const QJsonDocument back = QJsonDocument::fromJson(out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(back.array().at(0).toString(), text);
    }
};

VELKORA_TEST_APPLESS_MAIN(tst_WireStrings)
#include "tst_WireStrings.moc"
