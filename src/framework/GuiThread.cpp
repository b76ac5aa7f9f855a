#include "framework/GuiThread.h"

#include "framework/Exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// One waiting hand-off; it lives on the stack of the worker that waits for it.
struct Request
{
    const std::function<void()> *fn = nullptr;
    bool done = false;
};

std::mutex gpendingMutex;
std::condition_variable gdoneCond;
std::deque<Request *> gpending;

std::mutex ghandlerMutex;
GuiThread::ExceptionHandler ghandler;

void RunGuarded(const std::function<void()> &fn)
{
    if (!fn)
        return;
    try {
        fn();
    } catch (const std::exception &e) {
        GuiThread::HandleApplicationException(e);
    } catch (...) {
        GuiThread::HandleApplicationException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
}

} // namespace

namespace GuiThread {

bool IsGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void Synchronize(const std::function<void()> &fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread()) {
        RunGuarded(fn);
        return;
    }
    Request request{&fn};
    {
        std::lock_guard guard(gpendingMutex);
        gpending.push_back(&request);
    }
    // The posted call only triggers the queue; a GUI thread that serves the queue from a wait
    // of its own may have run this request already, and then the posted call finds nothing.
    QMetaObject::invokeMethod(
            app, [] { ServePending(); }, Qt::QueuedConnection);
    std::unique_lock lock(gpendingMutex);
    gdoneCond.wait(lock, [&request] { return request.done; });
}

void ServePending()
{
    for (;;) {
        Request *request = nullptr;
        {
            std::lock_guard guard(gpendingMutex);
            if (gpending.empty())
                return;
            request = gpending.front();
            gpending.pop_front();
        }
        RunGuarded(*request->fn);
        {
            std::lock_guard guard(gpendingMutex);
            request->done = true;
        }
        gdoneCond.notify_all();
    }
}

void SetApplicationExceptionHandler(ExceptionHandler handler)
{
    std::lock_guard guard(ghandlerMutex);
    ghandler = std::move(handler);
}

void HandleApplicationException(const std::exception &e)
{
    ExceptionHandler handler;
    {
        std::lock_guard guard(ghandlerMutex);
        handler = ghandler;
    }
    if (handler) {
        try {
            handler(e);
            return;
        } catch (...) {
            // A failing handler must not take the GUI thread down; fall back to the log.
        }
    }
    qWarning().noquote() << "Unbehandelter Fehler:" << QString::fromUtf8(e.what());
}

} // namespace GuiThread
