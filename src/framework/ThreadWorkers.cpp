#include "framework/ThreadWorkers.h"

#include "framework/GuiThread.h"

#include <QDebug>

#include <chrono>

namespace {

void LogEscapedError(const char *where, const std::exception *e)
{
    qCritical().noquote() << where << (e ? QString::fromUtf8(e->what()) : QStringLiteral("?"));
}

} // namespace

// ---------------------------------------------------------------------------------------------
TWorkInfo::TWorkInfo(const QObject *owner, TWorkCode code, QString name)
    : fcode(std::move(code))
    , fname(std::move(name))
    , fowner(owner)
{
    VASSERT(static_cast<bool>(fcode));
}

// ---------------------------------------------------------------------------------------------
TWorkerThread::TWorkerThread(QString athreadid, TThreadPool *afarmer, TWorkerThreadHooks hooks)
    : threadid(std::move(athreadid))
    , farmer(afarmer)
    , fhooks(std::move(hooks))
{
    StartThread([this] { Execute(); });
}

TWorkerThread::~TWorkerThread()
{
    Terminate();
    WaitFor();
}

void TWorkerThread::Terminate()
{
    SetTerminated();
    ev.SetEvent();
}

void TWorkerThread::DoWork(std::unique_ptr<TWorkInfo> &wi)
{
    if (!workcs.TryEnter())
        throw Exception(QStringLiteral("thread %1 currently working!").arg(threadid));
    std::lock_guard guard(workcs, std::adopt_lock);
    VASSERT_MSG(!work, QStringLiteral("not working, but work assigned?!"));
    work = std::move(wi);
    ev.SetEvent();
}

void TWorkerThread::Execute()
{
    // A failing start hook leaves the thread without its per-thread state; its works then fail
    // with their own errors, which is where the user learns about it.
    try {
        if (fhooks.onStart)
            fhooks.onStart();
    } catch (const std::exception &e) {
        LogEscapedError("Fehler beim Start eines Arbeitsthreads:", &e);
    }
    RunLoop();
    try {
        if (fhooks.onEnd)
            fhooks.onEnd();
    } catch (const std::exception &e) {
        LogEscapedError("Fehler beim Ende eines Arbeitsthreads:", &e);
    }
}

void TWorkerThread::RunLoop()
{
    if (Terminated())
        return;
    ev.WaitFor();
    while (!Terminated()) {
        {
            std::lock_guard guard(workcs);
            // An error that escapes a work must not cost the pool this worker: it is logged,
            // and the worker reports back and stays in service.
            try {
                VASSERT_MSG(work != nullptr,
                            QStringLiteral("thread %1 has been woken, but has nothing to do?!")
                                    .arg(threadid));
                work->fcode();
            } catch (const std::exception &e) {
                LogEscapedError("Fehler in einer Hintergrundarbeit:", &e);
            } catch (...) {
                LogEscapedError("Fehler in einer Hintergrundarbeit:", nullptr);
            }
            work.reset();
        }
        try {
            farmer->WorkerFinished(this);
        } catch (const std::exception &e) {
            LogEscapedError("Fehler bei der Rückmeldung eines Arbeitsthreads:", &e);
        }
        ev.WaitFor();
    }
}

// ---------------------------------------------------------------------------------------------
void TWorkerThreadProxy::DoWork(TThreadPool *tp, std::unique_ptr<TWorkInfo> &work)
{
    if (!wt)
        tp->CreateWorker(this);
    wt->DoWork(work);
}

// ---------------------------------------------------------------------------------------------
TThreadPool::TThreadPool(TWorkerCreator aworkercreator, TNotifyEvent aonfinished)
    : workercreator(std::move(aworkercreator))
    , fonfinished(std::move(aonfinished))
{}

TThreadPool::~TThreadPool()
{
    if (!stopping || !waiting.empty() || !busy.empty())
        qCritical() << kAssertionFailedText << "(thread pool destroyed while in use)";
}

TWorkerThread *TThreadPool::CreateWorker(TWorkerThreadProxy *proxy)
{
    // Creating a thread takes time; it happens outside the pool's lock.
    std::unique_ptr<TWorkerThread> created = workercreator(this);
    VASSERT(created != nullptr);
    std::lock_guard guard(farmercs);
    proxy->wt = created.get();
    fthreads.push_back(std::move(created));
    return proxy->wt;
}

bool TThreadPool::TryGetThread(const QObject *owner, int maxworkers, TWorkerThreadProxy *&wtp,
                               bool idleThreadOnly)
{
    // The proxy's list node is made before the lock and moved into the busy list under it: one
    // allocation per work, outside the lock (a refused node is freed after the lock is left).
    std::list<TWorkerThreadProxy> slot;
    slot.emplace_back(owner);
    wtp = nullptr;
    std::lock_guard guard(farmercs);
    if (idleThreadOnly && (stopping || waiting.empty()))
        return false;
    VASSERT_MSG(!stopping, QStringLiteral("attempt to get new thread while already stopping!"));
    if (int(busy.size()) >= maxworkers)
        return false;
    TWorkerThreadProxy &proxy = slot.front();
    if (!waiting.empty()) {
        proxy.wt = waiting.front();
        waiting.pop_front();
    }
    wtp = &proxy;
    busy.splice(busy.end(), slot);
    return true;
}

void TThreadPool::AbandonSlot(TWorkerThreadProxy *proxy)
{
    {
        std::lock_guard guard(farmercs);
        for (auto it = busy.begin(); it != busy.end(); ++it) {
            if (&*it != proxy)
                continue;
            if (proxy->wt)
                waiting.push_back(proxy->wt);
            busy.erase(it);
            break;
        }
    }
    workerfinishedevent.SetEvent();
}

void TThreadPool::WorkerFinished(TWorkerThread *wt)
{
    {
        std::lock_guard guard(farmercs);
        int found = 0;
        auto it = busy.end();
        while (it != busy.begin()) {
            --it;
            if (it->wt != wt)
                continue;
            ++found;
            VASSERT_MSG(found == 1, QStringLiteral("finished worker thread found twice?!"));
            it = busy.erase(it);
        }
        if (found == 0)
            throw Exception(QStringLiteral("finished worker not found!"));
        waiting.push_back(wt);
        if (!wt->workcs.TryEnter())
            throw Exception(QStringLiteral("finished, but could not enter?!"));
        wt->workcs.Release();
    }
    workerfinishedevent.SetEvent();
    if (fonfinished)
        fonfinished();
}

bool TThreadPool::OwnedActionRunning(const QObject *owner)
{
    std::lock_guard guard(farmercs);
    for (const auto &proxy : busy)
        if (proxy.fowner == owner)
            return true;
    return false;
}

int TThreadPool::CreatedThreads()
{
    std::lock_guard guard(farmercs);
    return int(fthreads.size());
}

void TThreadPool::WaitForAFinishedWorker()
{
    if (!GuiThread::IsGuiThread()) {
        workerfinishedevent.WaitFor();
        return;
    }
    // A busy worker may itself be waiting for the GUI thread (a callback); keep serving those
    // hand-offs while waiting, or both sides would wait for each other forever.
    using namespace std::chrono_literals;
    while (!workerfinishedevent.WaitFor(5ms))
        GuiThread::ServePending();
}

void TThreadPool::PrepareForDestroy()
{
    {
        std::lock_guard guard(farmercs);
        stopping = true;
    }
    for (;;) {
        bool empty = false;
        {
            std::lock_guard guard(farmercs);
            while (!waiting.empty()) {
                TWorkerThread *idle = waiting.front();
                waiting.pop_front();
                idle->Terminate();
                idle->WaitFor();
                std::erase_if(fthreads, [idle](const auto &t) { return t.get() == idle; });
            }
            empty = busy.empty() && waiting.empty();
        }
        if (empty)
            break;
        WaitForAFinishedWorker();
    }
}

// ---------------------------------------------------------------------------------------------
TSimpleThreadFarmer::Dispatcher::Dispatcher(TSimpleThreadFarmer *farmer)
    : ffarmer(farmer)
{
    StartThread([this] { ffarmer->Execute(this); });
}

void TSimpleThreadFarmer::Dispatcher::Terminate()
{
    SetTerminated();
    ffarmer->ev.SetEvent();
}

TSimpleThreadFarmer::TSimpleThreadFarmer(TThreadPool::TWorkerCreator aworkercreator,
                                         int amaxworkers)
    : simplefarmer(
            std::make_unique<TThreadPool>(std::move(aworkercreator), [this] { WorkerFinished(); }))
    , maxworkers(amaxworkers)
{
    fdispatcher = std::make_unique<Dispatcher>(this);
}

TSimpleThreadFarmer::~TSimpleThreadFarmer()
{
    Shutdown();
}

void TSimpleThreadFarmer::Shutdown()
{
    if (!fdispatcher)
        return;
    fclosing.store(true, std::memory_order_release);
    fdispatcher->Terminate();
    fdispatcher->WaitFor();
    fdispatcher.reset();

    auto takeQueued = [this] {
        std::lock_guard guard(queuecs);
        return workqueue2.Remove([](const std::unique_ptr<TWorkInfo> &) { return true; });
    };
    std::vector<std::unique_ptr<TWorkInfo>> left = takeQueued();
    for (const auto &wi : left)
        if (!wi->fretry)
            qCritical() << kAssertionFailedText << "(work" << wi->fname
                        << "still queued when the thread farm shut down)";
    Release(std::move(left));

    simplefarmer->PrepareForDestroy();
    // Retries that busy workers queued while the pool shut down never run.
    Release(takeQueued());
    simplefarmer.reset();
}

void TSimpleThreadFarmer::Release(std::vector<std::unique_ptr<TWorkInfo>> works)
{
    for (auto &wi : works) {
        if (!wi->fonremoved)
            continue;
        try {
            wi->fonremoved();
        } catch (const std::exception &e) {
            LogEscapedError("Fehler beim Verwerfen einer Hintergrundarbeit:", &e);
        }
    }
}

void TSimpleThreadFarmer::DoWork(const QObject *owner, TWorkInfo::TWorkCode work,
                                 const QString &workname, bool HighPriority)
{
    DoWork(std::make_unique<TWorkInfo>(owner, std::move(work), workname), HighPriority);
}

void TSimpleThreadFarmer::DoWork(std::unique_ptr<TWorkInfo> wi, bool HighPriority)
{
    VASSERT(wi && wi->fcode);
    bool wasEmpty = false;
    {
        std::lock_guard guard(queuecs);
        wasEmpty = workqueue2.IsEmpty();
        if (HighPriority)
            workqueue2.AddFirst(std::move(wi));
        else
            workqueue2.AddLast(std::move(wi));
    }
    // The dispatcher waits either for a work in an empty queue or for a free slot. A work queued
    // behind others brings neither: the dispatcher is already on its way to the head, or the head
    // waits for a slot, and the worker that frees one starts the head itself or wakes the
    // dispatcher. Waking it for every work of a long batch cost the queueing thread a system call
    // and the dispatcher a useless pass through both locks per work.
    if (wasEmpty)
        ev.SetEvent();
}

void TSimpleThreadFarmer::RemoveAllFromQueueWithOwner(const QObject *aowner)
{
    std::vector<std::unique_ptr<TWorkInfo>> removed;
    {
        std::lock_guard guard(queuecs);
        removed = workqueue2.Remove(
                [aowner](const std::unique_ptr<TWorkInfo> &wi) { return wi->fowner == aowner; });
    }
    Release(std::move(removed));
}

bool TSimpleThreadFarmer::OwnedActionRunning(const QObject *owner)
{
    return simplefarmer->OwnedActionRunning(owner);
}

void TSimpleThreadFarmer::WorkerFinished()
{
    // The worker that just finished starts the next queued work itself when an idle thread
    // (usually itself) can take it: it saves waking the dispatcher and then the worker, two
    // thread switches per server call. Queue order and the slot limit are the same, since the
    // head is taken under the queue lock either way. Creating threads stays with the dispatcher.
    if (!fclosing.load(std::memory_order_acquire)) {
        try {
            if (DispatchHead(true) != TDispatch::Blocked)
                return;
        } catch (const std::exception &e) {
            LogEscapedError("Fehler im Verteiler der Hintergrundarbeiten:", &e);
        }
    }
    ev.SetEvent();
}

TSimpleThreadFarmer::TDispatch TSimpleThreadFarmer::DispatchHead(bool idleThreadOnly)
{
    std::unique_ptr<TWorkInfo> todo;
    TWorkerThreadProxy *proxy = nullptr;
    {
        std::lock_guard guard(queuecs);
        if (workqueue2.IsEmpty())
            return TDispatch::QueueEmpty;
        const TWorkInfo *head = workqueue2.PeekFirst().get();
        VASSERT(head != nullptr);
        if (!simplefarmer->TryGetThread(head->fowner, maxworkers, proxy, idleThreadOnly)) {
            VASSERT(proxy == nullptr);
            return TDispatch::Blocked;
        }
        VASSERT(proxy != nullptr);
        todo = workqueue2.RemoveFirst();
        VASSERT(todo.get() == head);
    }
    try {
        proxy->DoWork(simplefarmer.get(), todo);
    } catch (const std::exception &e) {
        // The work could not be handed over (no thread could be made): give the slot back
        // and let whoever waits for the work learn that it is gone.
        LogEscapedError("Hintergrundarbeit konnte nicht gestartet werden:", &e);
        simplefarmer->AbandonSlot(proxy);
        // The freed slot may start the next work, and a work queued meanwhile did not wake the
        // dispatcher.
        ev.SetEvent();
        std::vector<std::unique_ptr<TWorkInfo>> lost;
        if (todo)
            lost.push_back(std::move(todo));
        Release(std::move(lost));
    }
    return TDispatch::Started;
}

void TSimpleThreadFarmer::Execute(const Dispatcher *self)
{
    // Only the head is ever considered, so works start strictly in queue order; a head that
    // cannot get a slot blocks the works behind it until a worker finishes.
    while (!self->Terminated()) {
        TDispatch result = TDispatch::Blocked;
        try {
            result = DispatchHead(false);
        } catch (const std::exception &e) {
            LogEscapedError("Fehler im Verteiler der Hintergrundarbeiten:", &e);
        }
        if (result != TDispatch::Started)
            ev.WaitFor();
    }
}
