/*
 * Runs scans strictly one after another: Enter posts the text as deferred work, Arrived appends it
 * to the queue, and RunNext starts a step whose finish callback starts the next.
 */
#include "app/logistics/ScanQueue.h"

#include "services/ThreadDM.h"

#include <QLineEdit>

TScanQueue::TScanQueue(QObject *owner, TStep step)
    : fowner(owner)
    , fstep(std::move(step))
{}

TScanQueue::~TScanQueue()
{
    // A step may still hold its finish callback when the queue dies; the token set to false makes
    // that callback return before it touches any member.
    if (frunning)
        *frunning = false;
}

void TScanQueue::Attach(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [this, edit] {
        const QString text = edit->text();
        edit->clear();
        Enter(text);
    });
}

void TScanQueue::Enter(const QString &text)
{
    // The step runs after the key event has finished, as deferred work of the screen: it is
    // dropped with the screen.
    ThreadDM->XCall(fowner, [self = fowner, this, text] {
        if (self)
            Arrived(text);
    });
}

void TScanQueue::Arrived(const QString &text)
{
    fwaiting.push_back(text);
    if (!Busy())
        RunNext();
}

void TScanQueue::RunNext()
{
    if (fwaiting.empty() || !fowner)
        return;
    const QString text = fwaiting.front();
    fwaiting.pop_front();
    auto token = std::make_shared<bool>(true);
    frunning = token;
    QPointer<QObject> owner = fowner;
    fstep(text, [this, token, owner] {
        if (!owner || !*token)
            return;
        *token = false;
        frunning.reset();
        RunNext();
    });
}
