#pragma once

#include "gui/components/VelkoraFr.h"

class TMListView;

// Every working-time booking running now, over all repair orders: who, since when, on which
// order, activity and mode. A tap on a line's button opens the order's working time, a tap on
// its text the order's card.
class TRauftragZeitenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TRauftragZeitenFr(QWidget *owner = nullptr);

    Q_INVOKABLE void Init();
    QString FrameCaption() override;
    // A tap on item index at x (list coordinates).
    void ItemTapped(int index, int x);

    TMListView *ListView1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LayoutList();
    int fListWidth = -1;
    // Set when a tap opened an order: back here, the list is read again, since the order may
    // have been deleted or its booking ended meanwhile.
    bool fReloadOnShow = false;
};
