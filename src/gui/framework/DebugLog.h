#pragma once

#include <QString>

// The screen framework's access to the debug log and to the "debugger attached" switch. Kept in
// one place so that both can be pointed at the program-wide helpers without touching callers.
namespace DebugLog {

// One line of the debug output, prefixed with the calling thread's id.
void Write(const QString &text);

// True while a debugger is attached to the process; developer behaviour switches on it.
bool IsDebug();

} // namespace DebugLog
