/*
 * Feeds waiting codes to a handler one at a time. Enter, Done and Release go through ScheduleNext,
 * which lets a single zero timer call ProcessNext later, while Add calls ProcessNext directly. A
 * code starts only when none is running, no hold is open and one is waiting, so the running code
 * needs a Done before the next can begin.
 */
#include "gui/blocks/input/ScanCodeQueue.h"

#include <QLineEdit>
#include <QTimer>

TScanCodeQueue::TScanCodeQueue(QObject *parent, THandler handler)
    : QObject(parent)
    , fhandler(std::move(handler))
{}

void TScanCodeQueue::Attach(QLineEdit *edit)
{
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
        const QString code = edit->text();
        edit->clear();
        Enter(code);
    });
}

void TScanCodeQueue::Add(const QString &code)
{
    fpending.append(code);
    ProcessNext();
}

void TScanCodeQueue::Enter(const QString &code)
{
    fpending.append(code);
    ScheduleNext();
}

void TScanCodeQueue::Done()
{
    fbusy = false;
    ScheduleNext();
}

void TScanCodeQueue::Hold()
{
    ++fholds;
}

void TScanCodeQueue::Release()
{
    if (fholds > 0)
        --fholds;
    ScheduleNext();
}

void TScanCodeQueue::ScheduleNext()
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

void TScanCodeQueue::ProcessNext()
{
    if (fbusy || fholds > 0 || fpending.isEmpty())
        return;
    fbusy = true;
    ++fstarted;
    fhandler(fpending.takeFirst());
}

TScanCodeQueue::TFinish TScanCodeQueue::CurrentFinish()
{
    // A finish made for code 3 does nothing once code 4 has raised fstarted, so it cannot end the
    // wrong code.
    return [queue = QPointer<TScanCodeQueue>(this), started = fstarted] {
        if (queue && queue->fbusy && queue->fstarted == started)
            queue->Done();
    };
}
