/*
 * Owns the thread farm and passes owner queries and queue removals on to it, while call
 * notifications come back through two optional handlers. Shutdown destroys the farm, so neither
 * forwarding method may be called afterwards.
 */
#include "framework/Caller.h"

TCaller::TCaller(int maxworkers)
    : qfarmer(std::make_unique<TQueuingThreadFarmer>(
            [this](TThreadPool *tp) { return CreateWorkerThread(tp); }, maxworkers))
{
    qfarmer->SetOnCallCreated([this](const TMCInfo &info) { InnerCallInc(info); });
    qfarmer->SetOnCallDestroyed([this](const TMCInfo &info) { InnerCallDec(info); });
}

TCaller::~TCaller()
{
    Shutdown();
}

void TCaller::Shutdown()
{
    // Resetting an already empty pointer does nothing, which lets the base destructor repeat a
    // descendant's earlier call.
    qfarmer.reset();
}

void TCaller::DoBeforeExecution(const QString &) {}

bool TCaller::OwnedActionRunning(const QObject *owner)
{
    return qfarmer->OwnedActionRunning(owner);
}

void TCaller::RemoveAllFromQueueWithOwner(const QObject *aowner)
{
    qfarmer->RemoveAllFromQueueWithOwner(aowner);
}

void TCaller::Classify(Exception &e, const QString &workname, bool &stop)
{
    // The descendant's decision overrides whatever the work set; only the (possibly rewritten)
    // message goes on, never the error's own class.
    stop = ProcessException(e, workname);
    throw Exception(e.Message());
}

void TCaller::InnerCallInc(const TMCInfo &info)
{
    // Invoking an empty std::function would throw std::bad_function_call.
    if (foncallInc)
        foncallInc(info);
}

void TCaller::InnerCallDec(const TMCInfo &info)
{
    if (foncallDec)
        foncallDec(info);
}
