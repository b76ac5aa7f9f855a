#pragma once

#include <QString>

// The program's debug log and the debugger check.
//
// The debug log goes to the operating system's debug output (through Qt's message handler, in
// the logging category "velkora.consolelog"); nothing is written to a file. It is read by
// developers and may end up in support reports, so callers never pass it a password, a token,
// an Authorization header or a request body: only names, states and counts.
namespace THelperDebug {

// Writes one line "(<thread id>) <text>", the thread id being the operating system's numeric id
// of the calling thread in decimal. Safe on any thread.
void ConsoleLog(const QString &text);

// Writes a line as ConsoleLog does, in the category "velkora.consolelog.trace", which is off
// unless a developer switches it on (QT_LOGGING_RULES="velkora.consolelog.trace.debug=true").
// For the lines that come with every server call or every closed screen: they help in the
// debugger, but would drown the console of a normal run.
void TraceLog(const QString &text);

// True while a debugger is attached to the process. Developer behaviour may switch on it; access
// rights never do.
bool IsDebug();

// Whether this is a developer build (CMake option VELKORA_DEVELOPER_BUILD). The developer
// functions exist only there: a release build never offers them, whatever traces it.
#ifdef VELKORA_DEVELOPER_BUILD
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

} // namespace THelperDebug

// Shorthand for THelperDebug::ConsoleLog, used all over the program. The same rule holds: never
// a password, an Authorization header or a request body.
void ConsoleLog(const QString &text);
