#include "gui/framework/DebugLog.h"

#include <QDebug>
#include <QFile>
#include <QThread>

namespace DebugLog {

void Write(const QString &text)
{
    qDebug().noquote()
            << QStringLiteral("(%1) %2").arg(quintptr(QThread::currentThreadId())).arg(text);
}

bool IsDebug()
{
    // Linux reports the tracing process in the status file; 0 means nobody is attached.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray prefix("TracerPid:");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed() != "0";
    }
    return false;
}

} // namespace DebugLog
