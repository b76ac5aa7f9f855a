#pragma once

#include <exception>
#include <functional>

// The synchronous hand-off from a worker thread to the GUI thread (the thread of the
// application object). A worker never touches a widget; it asks the GUI thread to run a piece
// of code and waits until that has run.
namespace GuiThread {

bool IsGuiThread();

// Runs fn on the GUI thread and returns when it has run. On the GUI thread itself, or when no
// application object exists, fn runs at once. An error raised by fn is handed to the
// application's error handling on the GUI thread; it never comes back to the waiting worker.
void Synchronize(const std::function<void()> &fn);

// Runs the hand-offs that are waiting right now. Code on the GUI thread that must wait for a
// worker (shutting the farm down) calls this in its wait, so a worker that waits for the GUI
// thread at the same time can finish.
void ServePending();

// The application's handling of errors that reach the top of the GUI thread. The shell installs
// a handler that shows the error; the default writes it to the debug log.
using ExceptionHandler = std::function<void(const std::exception &)>;
void SetApplicationExceptionHandler(ExceptionHandler handler);
void HandleApplicationException(const std::exception &e);

} // namespace GuiThread
