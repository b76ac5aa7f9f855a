#include "framework/GuiThread.h"

#include "framework/Exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

// One waiting hand-off. Each has its own condition so that finishing one wakes only its worker;
// both sides hold it, so the GUI thread can signal after releasing the lock without the worker
// having freed it already.
struct Request
{
    const std::function<void()> *fn = nullptr;
    bool done = false;
    std::condition_variable doneCond;
};

std::mutex gpendingMutex;
std::deque<std::shared_ptr<Request>> gpending;
// A drain of the queue is posted to the GUI thread's event loop and has not found the queue
// empty yet; further requests ride on it instead of posting an event each.
bool gdrainPosted = false;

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
    // One request per thread, used again for its next hand-off: a thread waits for each of its
    // hand-offs to finish, so it never has two at once, and a long batch of server calls saves an
    // allocation per call. The GUI thread may still hold the request for a moment after marking
    // it done; its late signal then at most wakes the next wait, which finds its own request not
    // done yet and waits on.
    thread_local const std::shared_ptr<Request> request = std::make_shared<Request>();
    bool post = false;
    {
        std::lock_guard guard(gpendingMutex);
        request->fn = &fn;
        request->done = false;
        gpending.push_back(request);
        post = !gdrainPosted;
        gdrainPosted = true;
    }
    // The posted call only triggers the queue; a GUI thread that serves the queue from a wait
    // of its own may have run this request already, and then the posted call finds nothing.
    if (post)
        QMetaObject::invokeMethod(
                app, [] { ServePending(); }, Qt::QueuedConnection);
    std::unique_lock lock(gpendingMutex);
    request->doneCond.wait(lock, [] { return request->done; });
}

void ServePending()
{
    for (;;) {
        std::shared_ptr<Request> request;
        {
            std::lock_guard guard(gpendingMutex);
            if (gpending.empty()) {
                gdrainPosted = false;
                return;
            }
            request = gpending.front();
            gpending.pop_front();
        }
        RunGuarded(*request->fn);
        {
            std::lock_guard guard(gpendingMutex);
            request->done = true;
        }
        request->doneCond.notify_one();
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
