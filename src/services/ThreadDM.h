#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <mutex>

class QTimer;

using TXCallback = std::function<void()>;

// One posted callback and the object it was posted for.
struct TXCallBackCarrier
{
    const QObject *Owner = nullptr; // identity for CancelXCalls; not owned
    QPointer<const QObject> fAlive; // null once the owner is destroyed
    TXCallback Action;
};

// Runs GUI work later instead of now: a 50 ms timer on the GUI thread runs at most one posted
// callback per tick, in posting order. Screens use it to leave the current event handler before
// they act (the dialog answers only after it has hidden itself, input fields act after the
// Enter key event has finished). A second queue with a 1000 ms timer has the same interface.
//
// Callbacks always run on the GUI thread, never inside XCall. A callback whose owner has been
// destroyed is dropped unrun: it was posted on behalf of an object that no longer exists.
class TThreadDM : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int xcallIntervalMs = 50;
        int xcallLongIntervalMs = 1000;
        // No timer runs; whoever owns the module calls the tick handlers (tests).
        bool manualTicks = false;
    };

    explicit TThreadDM(QObject *parent = nullptr);
    TThreadDM(Options options, QObject *parent = nullptr);
    ~TThreadDM() override;

    // Posts to the 50 ms queue; callable from any thread. AOwner must not be null.
    void XCall(const QObject *AOwner, TXCallback callback);
    // Posts to the 1000 ms queue, whose timer starts with the first post.
    void XCallLong(const QObject *AOwner, TXCallback callback);
    // Removes every callback of AOwner from the 50 ms queue; the others keep their order.
    void CancelXCalls(const QObject *AOwner);
    // Whether a callback of root, or of an object below root, waits in either queue.
    bool HasPendingXCalls(const QObject *root);

    // One tick of each queue: runs the head callback, if any.
    void timerXCallTimer();
    void timerXCallLongerTimer();

    QTimer *timerXCall() const { return ftimerXCall; }
    QTimer *timerXCallLonger() const { return ftimerXCallLonger; }

private:
    void Post(std::deque<TXCallBackCarrier> &queue, QTimer *timer, const QObject *AOwner,
              TXCallback callback);
    void RunHead(std::deque<TXCallBackCarrier> &queue, QTimer *timer);
    void EnableOnGuiThread(QTimer *timer);

    Options foptions;
    QTimer *ftimerXCall;       // owned (child)
    QTimer *ftimerXCallLonger; // owned (child)
    // The one lock of both queues; re-entrant, so a running callback may post or cancel.
    std::recursive_mutex crit;
    std::deque<TXCallBackCarrier> FQueueXCall;
    std::deque<TXCallBackCarrier> FQueueXCallLonger;
};

// The module of the program; not owned. Set by the start-up code (and by tests).
extern TThreadDM *ThreadDM;
