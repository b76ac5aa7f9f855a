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

    TScanCodeQueue(QObject *parent, THandler handler);

    // Takes the edit's text at Enter, empties the edit and queues the text.
    void Attach(QLineEdit *edit);
    void Add(const QString &code);
    // The current code is done; the next one starts after the caller's callback has returned.
    void Done();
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
    bool fscheduled = false;
    int fholds = 0;
};
