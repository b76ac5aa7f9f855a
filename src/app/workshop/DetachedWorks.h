#pragma once

#include "gui/framework/ServicesFr.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Works a screen starts just before it closes (deleting what it booked, uploading what it
// took): a closing screen drops its works that have not started yet, so these run under an
// owner that lives as long as the program. A failure is still shown to the user.
namespace DetachedWorks {

// The owner of the works; lives until the application ends. GUI thread only.
QObject *Owner();
// Shows a failure of such a work the way a screen would.
void ShowFailure(const Exception &e);

template<class T>
void Run(TSimpleCode<T> work, std::function<void(T *)> finished, const QString &workname)
{
    TCaller *caller = TServicesFr::Caller();
    if (!caller)
        return;
    caller->DoWorkAdvancedAF<T>(Owner(), TServicesFr::TransformCode<T>(std::move(work)), workname,
                                std::move(finished), [](const Exception &e) { ShowFailure(e); });
}

} // namespace DetachedWorks
