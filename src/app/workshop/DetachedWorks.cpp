#include "app/workshop/DetachedWorks.h"

#include "gui/framework/UserQuestions.h"

#include <QCoreApplication>
#include <QPointer>

namespace DetachedWorks {

QObject *Owner()
{
    // A child of the application: freed with it, after every screen.
    static QPointer<QObject> owner;
    if (!owner) {
        owner = new QObject(QCoreApplication::instance());
        owner->setObjectName(QStringLiteral("DetachedWorks"));
    }
    return owner.data();
}

void ShowFailure(const Exception &e)
{
    TCaller *caller = TServicesFr::Caller();
    const QString text = caller ? caller->GetExceptionText(e) : QString::fromUtf8(e.what());
    TServicesFr::Questions().ShowMessage(text, QStringLiteral("Info"));
}

} // namespace DetachedWorks
