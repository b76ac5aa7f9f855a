#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>
#include <utility>

class QListWidget;

// The storage places picking may take the held article from instead of the proposed one. The
// picking screen opens it from its source-place box, handles the tap and closes it after a choice.
// GUI thread only.
class TAvailableLagerplaetzeFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TAvailableLagerplaetzeFr(QWidget *owner = nullptr);

    // Loads the list once; a failure is shown and leaves the list empty.
    void Init();
    // The tapped place item is the Sender. May be set after Init: the items take the handler
    // only when the answer arrives.
    void SetOnItemClicked(TNotifyEvent handler) { fOnItemClick = std::move(handler); }

    QListWidget *lbMain;

private:
    TNotifyEvent fOnItemClick;
};
