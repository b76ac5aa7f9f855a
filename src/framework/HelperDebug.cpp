#include "framework/HelperDebug.h"

#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcConsoleLog, "velkora.consolelog")
Q_LOGGING_CATEGORY(lcTraceLog, "velkora.consolelog.trace", QtInfoMsg)

namespace {

quint64 CurrentThreadNumber()
{
#if defined(Q_OS_WIN)
    return quint64(GetCurrentThreadId());
#elif defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    return quint64(gettid());
#else
    return quint64(quintptr(QThread::currentThreadId()));
#endif
}

} // namespace

namespace THelperDebug {

void ConsoleLog(const QString &text)
{
    qCDebug(lcConsoleLog).noquote()
            << QStringLiteral("(%1) %2").arg(QString::number(CurrentThreadNumber()), text);
}

void TraceLog(const QString &text)
{
    qCDebug(lcTraceLog).noquote() << QStringLiteral("(%1) %2").arg(
            QString::number(CurrentThreadNumber()), text);
}

bool IsDebug()
{
#if defined(Q_OS_WIN)
    return IsDebuggerPresent();
#elif defined(Q_OS_LINUX) || defined(Q_OS_ANDROID)
    // The kernel names the tracing process in the status file; 0 means none. A procfs file
    // reports the size 0, so it is read to its end in one go rather than up to a size.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = status.readAll();
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
#else
    return false;
#endif
}

} // namespace THelperDebug

void ConsoleLog(const QString &text)
{
    THelperDebug::ConsoleLog(text);
}
