#pragma once

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QLineEdit;
class QObject;

// The scans of one warehouse screen, run one step at a time in the order they came. A wedge
// scanner types faster than the server answers: without the queue a second scan would start its
// step while the first still waits, and the first answer would then overwrite what the second
// had already shown. Enter queues the scan as deferred GUI work owned by the screen; a step that
// starts while another runs waits until that one has finished. GUI thread only.
class TScanQueue
{
public:
    // Ends the running step; safe to call more than once (only the first counts).
    using TFinish = std::function<void()>;
    using TStep = std::function<void(const QString &text, TFinish finish)>;

    TScanQueue(QObject *owner, TStep step);
    ~TScanQueue();
    TScanQueue(const TScanQueue &) = delete;
    TScanQueue &operator=(const TScanQueue &) = delete;

    // Enter (key code 13) in the edit queues its text and empties it for the next scan.
    void Attach(QLineEdit *edit);
    // Queues one scan as if it had been typed and ended with Enter.
    void Enter(const QString &text);
    // A step runs and has not finished yet.
    bool Busy() const { return frunning != nullptr; }
    // Scans that wait for the running step.
    int Waiting() const { return int(fwaiting.size()); }

private:
    void Arrived(const QString &text);
    void RunNext();

    QPointer<QObject> fowner;
    TStep fstep;
    std::deque<QString> fwaiting;
    // The token of the running step; a finish whose token is no longer running does nothing.
    std::shared_ptr<bool> frunning;
};
