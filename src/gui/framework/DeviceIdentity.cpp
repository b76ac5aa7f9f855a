/*
 * Supplies the name, system type and version by which the device is described. A debug name, held
 * in one static string for the whole process, replaces the host name until it is set to empty
 * again.
 */
#include "gui/framework/DeviceIdentity.h"

#include <QSysInfo>

namespace {

QString &DebugName()
{
    static QString name;
    return name;
}

} // namespace

void SetDebugComputerName(const QString &name)
{
    DebugName() = name;
}

QString DebugComputerName()
{
    return DebugName();
}

QString GetDeviceName()
{
    if (!DebugName().isEmpty())
        return DebugName();
    QString host = QSysInfo::machineHostName();
    // The short name only: the part before the domain.
    host = host.section(QLatin1Char('.'), 0, 0);
    // "desk7.example.lan" becomes "desk7"; longer names are cut after 15 characters.
    return host.left(15);
}

TDeviceInfo GetDeviceInfo()
{
    const QString version = QSysInfo::productVersion();
    bool ok = false;
    const int major = version.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    // "22.04" yields "22"; a version without a leading number yields "0".
    return TDeviceInfo{QStringLiteral("Unknown"), QSysInfo::productType(),
                       ok ? QString::number(major) : QStringLiteral("0")};
}

QString AppIDParam()
{
    return QStringLiteral("Velkora@DataSnap");
}
