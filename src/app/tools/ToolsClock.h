#pragma once

#include <QDateTime>

#include <functional>

// The clock of the developer tools: their sleeps (on worker threads) and their "now". Tests
// replace both, so a five-second work or a timed lookup takes no real time there.
namespace ToolsClock {

void Sleep(int ms);
QDateTime Now();
// Empty functions restore the real clock.
void SetForTesting(std::function<void(int ms)> sleep, std::function<QDateTime()> now);

} // namespace ToolsClock
