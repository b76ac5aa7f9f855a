#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLineEdit;

// Codes typed or scanned into an edit, handled one at a time in the order they arrived. A
// scanner types a whole code and Enter faster than any server answers, so each code is taken out
// of its edit the moment Enter arrives (the next code must not add to it) and waits here until
// the one before it is done. The handler starts a code's work and calls Done when that work has
// ended, whatever its outcome; while the queue is held (a question or a picker open), codes wait.
// GUI thread only.
class TScanCodeQueue : public QObject
{
public:
    using THandler = std::function<void(const QString &code)>;
    using TFinish = std::function<void()>;

    TScanCodeQueue(QObject *parent, THandler handler);

    // Takes the edit's text at Enter, empties the edit and queues the text (as Enter does).
    void Attach(QLineEdit *edit);
    // Queues a code; it starts at once when no other code runs.
    void Add(const QString &code);
    // Queues a code that starts only after the current event has been handled, like a typed one:
    // a handler that closes its screen must not run inside the key event of that screen's edit.
    void Enter(const QString &code);
    // The current code is done; the next one starts after the caller's callback has returned.
    void Done();
    // A Done for the code running now, for handlers whose work ends on several paths: the first
    // call ends that code; later calls, calls after a newer code started and calls after the
    // queue is gone do nothing.
    TFinish CurrentFinish();
    // Holds the queue until as many Release calls came; the current code is not affected.
    void Hold();
    void Release();
    // Forgets the waiting codes (the current one goes on).
    void Clear() { fpending.clear(); }

    bool Busy() const { return fbusy; }
    bool Held() const { return fholds > 0; }
    int Waiting() const { return int(fpending.size()); }

private:
    void ProcessNext();
    void ScheduleNext();

    THandler fhandler;
    QStringList fpending;
    bool fbusy = false;
    // Counts the codes started, so a finish knows whether its code is still the running one.
    quint64 fstarted = 0;
    bool fscheduled = false;
    int fholds = 0;
};
