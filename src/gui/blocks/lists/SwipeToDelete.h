#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAbstractItemView;
class QPushButton;

// A list frame whose rows can be swiped away; the record screens allow it only while editing.
class ISwipeToDelete
{
public:
    virtual ~ISwipeToDelete() = default;
    virtual void SetSwipeToDelete(bool value) = 0;
};

// Swipe-to-delete on a list: a finger that swipes a row to the left uncovers a "Löschen" button
// at the row's right end, and a tap on that button deletes the row through OnDelete. A tap
// anywhere else, a scroll or a new swipe puts the button away. Swipes that are mostly vertical
// are left to the list's kinetic scrolling.
//
// The list's scroller may hold a press back for a moment, so a swipe starts at whichever comes
// first: the press or the first move with the button held. Belongs to the view (its parent).
// GUI thread only.
class TSwipeToDelete : public QObject
{
public:
    // How far a finger must travel to the left, and how much further than up or down.
    static constexpr int kSwipeDistance = 40;

    TSwipeToDelete(QAbstractItemView *view, std::function<void(int row)> onDelete);
    ~TSwipeToDelete() override;

    void SetEnabled(bool value);
    bool Enabled() const { return fenabled; }
    // The row whose button shows, -1 for none.
    int ButtonRow() const { return fbuttonRow; }
    QPushButton *Button() const { return fbutton; }
    void HideButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowButton(int row);

    QAbstractItemView *fview; // not owned: the view owns this
    // The view's viewport, kept apart: while the view is destroyed its viewport still sends
    // events here, and the view can no longer be asked for it then.
    QWidget *fviewport;
    std::function<void(int row)> fonDelete;
    QPushButton *fbutton;
    bool fenabled = false;
    bool ftracking = false;
    bool fswallowRelease = false;
    QPoint fstart;
    int fbuttonRow = -1;
};
