#include "framework/HelperDebug.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTest>

#include <thread>

namespace {
QMutex gMutex;
QStringList gLines;

void Capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArrayView(context.category) != "velkora.consolelog")
        return;
    QMutexLocker lock(&gMutex);
    gLines << message;
}
} // namespace

class tst_HelperDebug : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        gLines.clear();
        qInstallMessageHandler(Capture);
    }
    void cleanup() { qInstallMessageHandler(nullptr); }

    // Each line carries the id of the thread that wrote it, so lines of two threads differ in
    // their prefix and keep their text unchanged.
    void consoleLogPrefixesTheThreadId()
    {
        ConsoleLog(QStringLiteral("in callback"));
        std::thread other([] { THelperDebug::ConsoleLog(QStringLiteral("Stück (1) % %1")); });
        other.join();

        QCOMPARE(gLines.size(), 2);
        const QRegularExpression line(QStringLiteral("^\\((\\d+)\\) (.*)$"));
        const auto first = line.match(gLines[0]);
        const auto second = line.match(gLines[1]);
        QVERIFY2(first.hasMatch(), qPrintable(gLines[0]));
        QVERIFY2(second.hasMatch(), qPrintable(gLines[1]));
        QCOMPARE(first.captured(2), QStringLiteral("in callback"));
        QCOMPARE(second.captured(2), QStringLiteral("Stück (1) % %1"));
        QVERIFY(first.captured(1) != second.captured(1));
    }

    // The test runs without a debugger (CTest starts it plainly).
    void isDebugIsFalseWithoutDebugger() { QVERIFY(!THelperDebug::IsDebug()); }
};

QTEST_GUILESS_MAIN(tst_HelperDebug)
#include "tst_HelperDebug.moc"
