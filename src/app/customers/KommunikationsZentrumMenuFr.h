#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

#include <QPushButton>

#include <vector>

class QVBoxLayout;

// The communication centre: the user's calendar, internal messages (with the number of unread
// ones), own tasks and the project search. An entry is offered when the user may open its screen
// and the screen is part of the program. GUI thread only.
class TKommunikationsZentrumMenuFr : public TVelkoraFr, public IInitScreen
{
    Q_OBJECT

public:
    explicit TKommunikationsZentrumMenuFr(QWidget *owner = nullptr);

    // Builds the entries and asks for the unread count.
    void Init() override;
    // Shown again (after the messages closed, say): the unread count is asked for afresh.
    void OnShownFrame() override;

    // Opens the entry's screen; the text decides which.
    void ListMainMenuItemClick(QPushButton *item);
    // The entries in list order.
    std::vector<QPushButton *> Items() const;

private:
    void AddItem(const QString &text, const QString &icon, const QString &className, bool granted);
    void GetUngeleseneNachrichtenAnzahl();

    QVBoxLayout *flist;
    std::vector<QPushButton *> fitems;
    bool finited = false;
    // Only the latest count answer is shown.
    int fcountSeq = 0;
};
