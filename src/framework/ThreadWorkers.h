#pragma once

#include "framework/LinkedList.h"
#include "framework/MSyncObjs.h"
#include "framework/Thread.h"

#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <list>
#include <memory>

class QObject;
class TThreadPool;

// One queued or running work: a body without arguments, a name for logs and displays, and the
// owner tag (the screen that queued it), which is only ever compared by identity.
class TWorkInfo
{
public:
    using TWorkCode = std::function<void()>;

    TWorkInfo(const QObject *owner, TWorkCode code, QString name);

    TWorkCode fcode;
    QString fname;
    const QObject *fowner; // not owned
    // Called instead of fcode when the work leaves the queue without running (its owner closed,
    // or the farm shut down), so whoever waits for the work learns that it is gone.
    TWorkCode fonremoved;
    // A retry of an earlier attempt. A busy worker may queue one while the farm shuts down;
    // such a work is released, not treated as an owner that forgot to remove its works.
    bool fretry = false;
};

// Code that runs on a worker thread itself, before its first work and after its last: the
// server caller creates and frees the thread's own client module here.
struct TWorkerThreadHooks
{
    std::function<void()> onStart;
    std::function<void()> onEnd;
};

// A pooled thread that runs one work at a time and waits on its event in between.
class TWorkerThread : public TThread
{
public:
    // Starts the thread; it runs hooks.onStart and then waits for its first work.
    TWorkerThread(QString athreadid, TThreadPool *afarmer, TWorkerThreadHooks hooks = {});
    ~TWorkerThread() override;

    // Hands over a work; called by the dispatcher. A worker that is still running a work
    // refuses with an error, and wi stays with the caller.
    void DoWork(std::unique_ptr<TWorkInfo> &wi);
    // Sets the terminated flag and wakes the thread so an idle worker leaves its loop.
    void Terminate();

private:
    friend class TThreadPool;
    void Execute();

    void RunLoop();

    QString threadid;
    TThreadPool *farmer; // not owned
    TWorkerThreadHooks fhooks;
    TEvent ev;
    TMCriticalSection workcs; // held for the whole run of a work
    std::unique_ptr<TWorkInfo> work;
};

// The pool's entry for one dispatched work. Holds the worker that runs it, once there is one.
class TWorkerThreadProxy
{
public:
    explicit TWorkerThreadProxy(const QObject *owner)
        : fowner(owner)
    {}

    // Takes a thread from the pool's creator when the proxy has none yet, then hands the work
    // to the thread. Runs outside every lock of the farm. On an error the work stays with the
    // caller.
    void DoWork(TThreadPool *tp, std::unique_ptr<TWorkInfo> &work);

    const QObject *fowner;       // not owned
    TWorkerThread *wt = nullptr; // owned by the pool
};

// The reusable worker threads of one farmer: a queue of idle threads and the list of busy
// slots. A thread is created only when none is idle and fewer than the maximum are busy.
class TThreadPool
{
public:
    using TWorkerCreator = std::function<std::unique_ptr<TWorkerThread>(TThreadPool *)>;
    using TNotifyEvent = std::function<void()>;

    TThreadPool(TWorkerCreator aworkercreator, TNotifyEvent aonfinished);
    ~TThreadPool();

    // Grants a slot for one work of owner when fewer than maxworkers works are busy; the
    // granted proxy carries the idle thread that waited longest, or none when a new thread
    // must be created. Not owned by the caller: the proxy stays in the busy list.
    // With idleThreadOnly the slot is granted only together with an idle thread, and refused
    // (not asserted) once the pool is stopping.
    bool TryGetThread(const QObject *owner, int maxworkers, TWorkerThreadProxy *&wtp,
                      bool idleThreadOnly = false);
    // Called by a worker after each work: the slot is freed and the thread becomes idle.
    void WorkerFinished(TWorkerThread *wt);
    // True from the dispatch of one of owner's works until its worker has reported back.
    bool OwnedActionRunning(const QObject *owner);
    // Stops new grants, then ends idle threads until no thread is left, waiting for busy ones.
    void PrepareForDestroy();

    // Gives back a granted slot whose work could not be handed over.
    void AbandonSlot(TWorkerThreadProxy *proxy);

    // Number of threads the pool has created so far (for tests and diagnostics).
    int CreatedThreads();

private:
    friend class TWorkerThreadProxy;
    TWorkerThread *CreateWorker(TWorkerThreadProxy *proxy);
    void WaitForAFinishedWorker();

    TWorkerCreator workercreator;
    TNotifyEvent fonfinished;
    std::vector<std::unique_ptr<TWorkerThread>> fthreads; // every thread ever created
    std::deque<TWorkerThread *> waiting;
    std::list<TWorkerThreadProxy> busy; // a proxy keeps its address while it is listed
    TMCriticalSection farmercs;
    bool stopping = false;
    TEvent workerfinishedevent;
};

// The dispatcher: one thread that starts queued works on pooled workers, strictly in queue
// order and never more than maxworkers at once.
class TSimpleThreadFarmer
{
public:
    TSimpleThreadFarmer(TThreadPool::TWorkerCreator aworkercreator, int amaxworkers);
    // Stops the dispatcher and shuts the pool down. Works still queued are released without
    // running (their owners should have removed them).
    virtual ~TSimpleThreadFarmer();
    TSimpleThreadFarmer(const TSimpleThreadFarmer &) = delete;
    TSimpleThreadFarmer &operator=(const TSimpleThreadFarmer &) = delete;

    // Queues a work at the head (HighPriority) or the tail; callable from any thread.
    void DoWork(const QObject *owner, TWorkInfo::TWorkCode work, const QString &workname,
                bool HighPriority);
    void DoWork(std::unique_ptr<TWorkInfo> wi, bool HighPriority);
    // Drops every queued work of aowner; running works are not touched.
    void RemoveAllFromQueueWithOwner(const QObject *aowner);
    bool OwnedActionRunning(const QObject *owner);

    int MaxWorkers() const { return maxworkers; }
    TThreadPool &Pool() { return *simplefarmer; }

private:
    class Dispatcher : public TThread
    {
    public:
        explicit Dispatcher(TSimpleThreadFarmer *farmer);
        void Terminate();

    private:
        TSimpleThreadFarmer *ffarmer;
    };

    enum class TDispatch { QueueEmpty, Started, Blocked };

    void Execute(const Dispatcher *self);
    // Starts the head of the queue when the pool grants a slot for it.
    TDispatch DispatchHead(bool idleThreadOnly);
    void WorkerFinished();
    static void Release(std::vector<std::unique_ptr<TWorkInfo>> works);

protected:
    // Stops the dispatcher and the pool. A descendant whose members the works use calls it
    // first thing in its own destructor; calling it again does nothing.
    void Shutdown();

private:
    std::unique_ptr<TThreadPool> simplefarmer;
    int maxworkers;
    TEvent ev;
    std::atomic_bool fclosing{false};
    TLinkedList<std::unique_ptr<TWorkInfo>> workqueue2;
    TMCriticalSection queuecs;
    std::unique_ptr<Dispatcher> fdispatcher;
};
