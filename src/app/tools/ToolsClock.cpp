#include "app/tools/ToolsClock.h"

#include <QThread>

namespace ToolsClock {

namespace {
// Set before the tools run and not while they do, so the workers read them unlocked.
std::function<void(int)> gSleep;
std::function<QDateTime()> gNow;
} // namespace

void Sleep(int ms)
{
    if (gSleep)
        gSleep(ms);
    else
        QThread::msleep(ulong(ms));
}

QDateTime Now()
{
    return gNow ? gNow() : QDateTime::currentDateTime();
}

void SetForTesting(std::function<void(int ms)> sleep, std::function<QDateTime()> now)
{
    gSleep = std::move(sleep);
    gNow = std::move(now);
}

} // namespace ToolsClock
