#include "services/DeviceIdentity.h"

#include <QMutex>
#include <QSysInfo>

namespace {

// Set once at start-up in the program; tests set it between logins while worker threads of an
// earlier session may still read it, hence the lock.
QMutex gDebugNameLock;
QString gDebugName;

} // namespace

void SetDebugComputerName(const QString &name)
{
    QMutexLocker lock(&gDebugNameLock);
    gDebugName = name;
}

QString DebugComputerName()
{
    QMutexLocker lock(&gDebugNameLock);
    return gDebugName;
}

QString GetDeviceName()
{
    const QString debugName = DebugComputerName();
    if (!debugName.isEmpty())
        return debugName;
    QString host = QSysInfo::machineHostName();
    // The short name only: the part before the domain.
    host = host.section(QLatin1Char('.'), 0, 0);
    return host.left(15);
}

TDeviceInfo GetDeviceInfo()
{
    const QString version = QSysInfo::productVersion();
    bool ok = false;
    const int major = version.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return TDeviceInfo{QStringLiteral("Unknown"), QSysInfo::productType(),
                       ok ? QString::number(major) : QStringLiteral("0")};
}

QString AppIDParam()
{
    return QStringLiteral("Velkora@DataSnap");
}
