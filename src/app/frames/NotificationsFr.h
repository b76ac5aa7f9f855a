#pragma once

#include "doors/shell/ShellDoor.h"
#include "gui/components/VelkoraFr.h"

class MemTable;
class QListWidget;

// The list of received push messages, newest first: the title ("Text1") over the body
// ("Text2") of each. GUI thread only.
class TNotificationsFr : public TVelkoraFr, public INotificationsScreen
{
    Q_OBJECT

public:
    // Where an item of lvMessages keeps its two texts.
    static constexpr int kText1Role = Qt::UserRole + 1;
    static constexpr int kText2Role = Qt::UserRole + 2;

    explicit TNotificationsFr(QWidget *owner = nullptr);

    // Fills the list from the main form's push-message table.
    void Init() override;
    // Fills the list from a table with the text fields "datakey", "json" and "dataobject".
    void Fill(MemTable &pushMessages);

    QListWidget *lvMessages;
};
