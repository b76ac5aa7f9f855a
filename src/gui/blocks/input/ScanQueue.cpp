/*
 * Hands codes to a handler one by one in arrival order. Attach and Add try to start a code at
 * once, while Done and Release leave that to a zero timer. The next code waits until Done is
 * called for the running one.
 */
#include "gui/blocks/input/ScanQueue.h"

#include <QLineEdit>
#include <QTimer>

TScanQueue::TScanQueue(QObject *parent, THandler handler)
    : QObject(parent)
    , fhandler(std::move(handler))
{}

void TScanQueue::Attach(QLineEdit *edit)
{
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
        const QString code = edit->text();
        edit->clear();
        Add(code);
    });
}

void TScanQueue::Add(const QString &code)
{
    fpending.append(code);
    ProcessNext();
}

void TScanQueue::Done()
{
    fbusy = false;
    ScheduleNext();
}

void TScanQueue::Hold()
{
    ++fholds;
}

void TScanQueue::Release()
{
    if (fholds > 0)
        --fholds;
    ScheduleNext();
}

void TScanQueue::ScheduleNext()
{
    // The next code goes on after the current callback has returned, so a handler never runs
    // inside another one.
    if (fscheduled)
        return;
    fscheduled = true;
    QTimer::singleShot(0, this, [this] {
        fscheduled = false;
        ProcessNext();
    });
}

void TScanQueue::ProcessNext()
{
    if (fbusy || fholds > 0 || fpending.isEmpty())
        return;
    // Set before the call, so that a Done from inside the handler is not overwritten afterwards.
    fbusy = true;
    fhandler(fpending.takeFirst());
}
