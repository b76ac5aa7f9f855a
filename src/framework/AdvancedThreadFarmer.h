#pragma once

#include "framework/Exception.h"
#include "framework/MSyncObjs.h"
#include "framework/ThreadWorkers.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The names of the works of one multi-call, in work order.
struct TMCInfo
{
    QStringList worknames;

    // The names joined with "+", or "Undefined" when there are none.
    QString GetName() const;
};

// Begin and end of one step as day numbers; 0 while not set.
struct TDuration
{
    double TaskBegin = 0.0;
    double TaskEnd = 0.0;
};

// One attempt of one work.
struct TActionDuration
{
    QString Name;
    TDuration Dur;
};

// The timings of a multi-call: every attempt in the order the attempts began, the callbacks,
// and the multi-call's own begin and end.
struct TCallDuration
{
    std::vector<TActionDuration> ActionDur;
    TDuration CallBackDur;
    TDuration FailDur;
    double CallsBegin = 0.0;
    double CallsEnd = 0.0;

    // A value copy; nothing is shared with the original.
    TCallDuration MakeCopy() const { return *this; }
};

// An untyped work: the attempt number (0 on the first run) and the stop flag, which enters as
// false; a work that sets it before it throws asks not to be retried.
using TCode = std::function<void(int retry, bool &stop)>;
template<class T>
using TCreatingCode = std::function<std::unique_ptr<T>(int retry, bool &stop)>;
// Receives the error of a finally failed work; the error is valid only during the call.
using TFailed = std::function<void(const Exception &e)>;
// Receives the result of a typed work; the result stays owned by the multi-call.
template<class T>
using TCreationFinished = std::function<void(T *result)>;
// Receives the results of a multi-work call in work order; they stay owned by the multi-call.
template<class T>
using TCreationsFinished = std::function<void(const std::vector<T *> &results)>;
using TOnMulticallOnOffEvent = std::function<void(const TMCInfo &)>;
using TThreadProcedure = std::function<void()>;

// Base of the result holders, so the multi-call can own one without knowing its type.
class TResultHolder
{
public:
    virtual ~TResultHolder() = default;
};

// Carries one result object from a worker to the completion callback, without copying.
template<class T>
class TClassEnvelope : public TResultHolder
{
public:
    std::unique_ptr<T> obj;
};

// One result slot per work of a multi-work call.
template<class T>
class TClassArrayEnvelope : public TResultHolder
{
public:
    explicit TClassArrayEnvelope(int cnt)
        : obj(size_t(cnt))
    {}
    std::vector<std::unique_ptr<T>> obj;
};

// The handle a screen keeps for one multi-call.
class IMultiCall
{
public:
    virtual ~IMultiCall() = default;
    // True guarantees that no callback of this multi-call runs any more; false means a callback
    // is running or about to run and will run to its end.
    virtual bool CancelCallback() = 0;
    virtual TCallDuration CallDuration() = 0;
};

class TQueuingThreadFarmer;

class IMultiCallInternal
{
public:
    virtual ~IMultiCallInternal() = default;
    virtual void DoOneWork(TQueuingThreadFarmer *queuingfarmer, const TCode &c,
                           const QString &workname, int retry)
            = 0;
    // A work of this multi-call left the queue without running.
    virtual void WorkRemoved() = 0;
};

// One request of a screen: works that run on pooled workers with retries, one completion
// callback after the last work, one failure callback on the first final failure. It ends
// exactly once, through the work that brings the count of ended works to the total: the
// result holder is freed and the ended notification sent.
class TMultiCall : public IMultiCall,
                   public IMultiCallInternal,
                   public std::enable_shared_from_this<TMultiCall>
{
public:
    struct Args
    {
        const QObject *owner = nullptr;
        std::unique_ptr<TResultHolder> res;
        int totalcallcount = 0;
        TThreadProcedure donecallback;
        TFailed failcallback;
        int maxretries = 0;
        TOnMulticallOnOffEvent oncreated;
        TOnMulticallOnOffEvent ondestroyed;
        TMCInfo info;
    };

    // Sends the created notification on the calling thread.
    explicit TMultiCall(Args args);

    void AddToQueue(TQueuingThreadFarmer *queuingfarmer, TCode c, const QString &workname,
                    int retry);

    bool CancelCallback() override;
    TCallDuration CallDuration() override;

    void DoOneWork(TQueuingThreadFarmer *queuingfarmer, const TCode &c, const QString &workname,
                   int retry) override;
    void WorkRemoved() override;
    // A multi-call without works ends at once: the completion callback with an empty result.
    void EndWithoutWorks();

private:
    // Frees the result holder, sends the ended notification and notes the end.
    void EndCalls();
    void Fail(const Exception &error);
    void Succeed();

    const QObject *fowner; // not owned
    TMCInfo finfo;
    TCallDuration fcallsdur;
    TOnMulticallOnOffEvent fOnDestroyed;
    std::unique_ptr<TResultHolder> res;
    int totalcallcount;
    TThreadProcedure donecallback;
    TFailed failcallback;
    int maxretries;
    TMCriticalSection cs;
    int callcounter = 0;
    int callingcallback = 0;
    bool skipnextcalls = false;
};

// The thread farm with multi-calls on top: every work of a multi-call goes to the tail of the
// queue, first attempts and retries alike.
class TQueuingThreadFarmer : public TSimpleThreadFarmer
{
public:
    using TSimpleThreadFarmer::TSimpleThreadFarmer;
    ~TQueuingThreadFarmer() override;

    void SetOnCallCreated(TOnMulticallOnOffEvent handler) { fOnCallCreated = std::move(handler); }
    void SetOnCallDestroyed(TOnMulticallOnOffEvent handler)
    {
        fOnCallDestroyed = std::move(handler);
    }

    // Creates a multi-call and queues its works; called on the GUI thread. With synchronized
    // the callbacks run on the GUI thread while the worker waits, otherwise on the worker.
    std::shared_ptr<IMultiCall> DoWorksAdvanced(const QObject *Owner,
                                                std::unique_ptr<TResultHolder> res,
                                                std::vector<TCode> works,
                                                const QStringList &worknames,
                                                TThreadProcedure workfinished, TFailed workfailed,
                                                int maxretries, bool synchronized);

    template<class T>
    std::shared_ptr<IMultiCall>
    DoWorkAdvancedAF(const QObject *Owner, TCreatingCode<T> work, const QString &workname,
                     TCreationFinished<T> workfinished, TFailed workfailed, int maxretries,
                     bool synchronized);

    template<class T>
    std::shared_ptr<IMultiCall>
    DoWorksAdvancedAF(const QObject *Owner, std::vector<TCreatingCode<T>> works,
                      const QStringList &worknames, TCreationsFinished<T> workfinished,
                      TFailed workfailed, int maxretries, bool synchronized);

    void OnMulticallCreated(const TMCInfo &info);
    void OnMulticallDestroyed(const TMCInfo &info);

private:
    TOnMulticallOnOffEvent fOnCallCreated;
    TOnMulticallOnOffEvent fOnCallDestroyed;
};

// An untyped work that runs a typed one and keeps its result in slot index of the envelope.
// A failed attempt leaves the slot as it was.
template<class T>
TCode ConvertCreatingCodeToCode(TClassArrayEnvelope<T> *envelope, int index, TCreatingCode<T> work)
{
    return [envelope, index, work = std::move(work)](int retry, bool &stop) {
        std::unique_ptr<T> result = work(retry, stop);
        envelope->obj[size_t(index)] = std::move(result);
    };
}

template<class T>
std::shared_ptr<IMultiCall>
TQueuingThreadFarmer::DoWorkAdvancedAF(const QObject *Owner, TCreatingCode<T> work,
                                       const QString &workname, TCreationFinished<T> workfinished,
                                       TFailed workfailed, int maxretries, bool synchronized)
{
    auto holder = std::make_unique<TClassEnvelope<T>>();
    TClassEnvelope<T> *envelope = holder.get(); // owned by the multi-call until it ends
    TCode untyped = [envelope, work = std::move(work)](int retry, bool &stop) {
        std::unique_ptr<T> result = work(retry, stop);
        envelope->obj = std::move(result);
    };
    TThreadProcedure finished = [envelope, workfinished = std::move(workfinished)] {
        if (workfinished)
            workfinished(envelope->obj.get());
    };
    // Moved in, not listed in braces: an initializer list can only be copied from, and copying
    // the work copies every callable wrapped inside it.
    std::vector<TCode> works;
    works.push_back(std::move(untyped));
    return DoWorksAdvanced(Owner, std::move(holder), std::move(works), {workname},
                           std::move(finished), std::move(workfailed), maxretries, synchronized);
}

template<class T>
std::shared_ptr<IMultiCall> TQueuingThreadFarmer::DoWorksAdvancedAF(
        const QObject *Owner, std::vector<TCreatingCode<T>> works, const QStringList &worknames,
        TCreationsFinished<T> workfinished, TFailed workfailed, int maxretries, bool synchronized)
{
    VASSERT(works.size() == size_t(worknames.size()));
    auto holder = std::make_unique<TClassArrayEnvelope<T>>(int(works.size()));
    TClassArrayEnvelope<T> *envelope = holder.get(); // owned by the multi-call until it ends
    std::vector<TCode> untyped;
    untyped.reserve(works.size());
    for (size_t i = 0; i < works.size(); ++i)
        untyped.push_back(ConvertCreatingCodeToCode<T>(envelope, int(i), std::move(works[i])));
    TThreadProcedure finished = [envelope, workfinished = std::move(workfinished)] {
        if (!workfinished)
            return;
        std::vector<T *> results;
        results.reserve(envelope->obj.size());
        for (const auto &slot : envelope->obj)
            results.push_back(slot.get());
        workfinished(results);
    };
    return DoWorksAdvanced(Owner, std::move(holder), std::move(untyped), worknames,
                           std::move(finished), std::move(workfailed), maxretries, synchronized);
}
