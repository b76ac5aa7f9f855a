#include "framework/HelperDebug.h"
#include "support/TestMain.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>

#include <thread>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // The trace is off in a normal run and on once the logging rules switch it on; it keeps
    // the console's line form.
    void traceLogIsOffUnlessSwitchedOn()
    {
        static QStringList trace;
        trace.clear();
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &m) {
            if (QByteArrayView(context.category) == "velkora.consolelog.trace")
                trace << m;
        });
        THelperDebug::TraceLog(QStringLiteral("still"));
        QLoggingCategory::setFilterRules(QStringLiteral("velkora.consolelog.trace.debug=true"));
        THelperDebug::TraceLog(QStringLiteral("on"));
        QLoggingCategory::setFilterRules(QString());
        THelperDebug::TraceLog(QStringLiteral("off again"));
        QCOMPARE(trace.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\(\\d+\\) on$")).match(trace[0]).hasMatch(),
                 qPrintable(trace[0]));
    }

    // The test runs without a debugger (CTest starts it plainly); a child that asks its parent
    // to trace it is traced for real and must see it.
    void isDebugSeesARealTracer()
    {
        QVERIFY(!THelperDebug::IsDebug());

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(2);
            _exit(THelperDebug::IsDebug() ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2)
            QSKIP("this machine lets no process trace its children");
        QCOMPARE(WEXITSTATUS(status), 1);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperDebug)
#include "tst_HelperDebug.moc"
