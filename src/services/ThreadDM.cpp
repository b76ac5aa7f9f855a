#include "services/ThreadDM.h"

#include "framework/Exception.h"
#include "framework/GuiThread.h"

#include <QTimer>

TThreadDM *ThreadDM = nullptr;

TThreadDM::TThreadDM(QObject *parent)
    : TThreadDM(Options{}, parent)
{}

TThreadDM::TThreadDM(Options options, QObject *parent)
    : QObject(parent)
    , foptions(options)
    , ftimerXCall(new QTimer(this))
    , ftimerXCallLonger(new QTimer(this))
{
    ftimerXCall->setInterval(foptions.xcallIntervalMs);
    ftimerXCallLonger->setInterval(foptions.xcallLongIntervalMs);
    connect(ftimerXCall, &QTimer::timeout, this, &TThreadDM::timerXCallTimer);
    connect(ftimerXCallLonger, &QTimer::timeout, this, &TThreadDM::timerXCallLongerTimer);
    // The fast timer ticks for the module's whole life, also with an empty queue.
    if (!foptions.manualTicks)
        ftimerXCall->start();
}

TThreadDM::~TThreadDM()
{
    // Callbacks still queued are released without running.
    std::lock_guard guard(crit);
    FQueueXCall.clear();
    FQueueXCallLonger.clear();
}

void TThreadDM::XCall(const QObject *AOwner, TXCallback callback)
{
    Post(FQueueXCall, ftimerXCall, AOwner, std::move(callback));
}

void TThreadDM::XCallLong(const QObject *AOwner, TXCallback callback)
{
    Post(FQueueXCallLonger, ftimerXCallLonger, AOwner, std::move(callback));
}

void TThreadDM::Post(std::deque<TXCallBackCarrier> &queue, QTimer *timer, const QObject *AOwner,
                     TXCallback callback)
{
    VASSERT(AOwner != nullptr);
    {
        std::lock_guard guard(crit);
        queue.push_back(
                TXCallBackCarrier{AOwner, QPointer<const QObject>(AOwner), std::move(callback)});
    }
    EnableOnGuiThread(timer);
}

void TThreadDM::EnableOnGuiThread(QTimer *timer)
{
    if (foptions.manualTicks)
        return;
    if (GuiThread::IsGuiThread()) {
        if (!timer->isActive())
            timer->start();
        return;
    }
    QMetaObject::invokeMethod(
            timer,
            [timer] {
                if (!timer->isActive())
                    timer->start();
            },
            Qt::QueuedConnection);
}

void TThreadDM::CancelXCalls(const QObject *AOwner)
{
    std::lock_guard guard(crit);
    std::deque<TXCallBackCarrier> kept;
    for (TXCallBackCarrier &carrier : FQueueXCall)
        if (carrier.Owner != AOwner)
            kept.push_back(std::move(carrier));
    FQueueXCall.swap(kept);
}

bool TThreadDM::HasPendingXCalls(const QObject *root)
{
    std::lock_guard guard(crit);
    for (const auto *queue : {&FQueueXCall, &FQueueXCallLonger}) {
        for (const TXCallBackCarrier &carrier : *queue) {
            for (const QObject *o = carrier.fAlive.data(); o; o = o->parent())
                if (o == root)
                    return true;
        }
    }
    return false;
}

void TThreadDM::timerXCallTimer()
{
    RunHead(FQueueXCall, ftimerXCall);
}

void TThreadDM::timerXCallLongerTimer()
{
    RunHead(FQueueXCallLonger, ftimerXCallLonger);
}

void TThreadDM::RunHead(std::deque<TXCallBackCarrier> &queue, QTimer *timer)
{
    // The lock stays held while the callback runs; it is re-entrant for this thread, so the
    // callback may post or cancel, while a worker that posts meanwhile waits for it.
    std::lock_guard guard(crit);
    if (queue.empty()) {
        EnableOnGuiThread(timer);
        return;
    }
    // Callbacks of owners that no longer exist are dropped on the way to the first live one.
    TXCallBackCarrier carrier;
    while (!queue.empty() && !carrier.Action) {
        carrier = std::move(queue.front());
        queue.pop_front();
        if (!carrier.fAlive)
            carrier.Action = nullptr;
    }
    if (!carrier.Action)
        return;
    // An error leaves this tick only; the carrier is already out of the queue.
    try {
        carrier.Action();
    } catch (const std::exception &e) {
        GuiThread::HandleApplicationException(e);
    } catch (...) {
        GuiThread::HandleApplicationException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
}
