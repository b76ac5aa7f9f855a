#pragma once

#include <QFrame>
#include <QPushButton>

#include <functional>

class QLabel;

// The small widgets of the picking screen: its wrapping bar buttons and the selection tiles of
// carriers, branches, staff and pick lists with the two templates that fill them.

// A button of a bar: four share a row on a phone, so a long caption wraps onto a second line
// instead of being cut.
class TKommNavButton : public QPushButton
{
public:
    TKommNavButton(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A tile's content: one text filling it and a small count at the top right.
class TTemplate2Fr : public QFrame
{
public:
    explicit TTemplate2Fr(QWidget *parent);
    QLabel *txtVal;
    QLabel *txtRightSubText;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A tile's content: three rows of about equal height, the last one bold.
class TTemplate3Fr : public QFrame
{
public:
    explicit TTemplate3Fr(QWidget *parent);
    QLabel *txtFirst;
    QLabel *txtSecond;
    QLabel *txtThird;
};

// One selectable tile (150 x 50) of a start selection: its tag is the number of the carrier,
// branch, staff member or pick list; its fill tells whether it is selected. A tap is reported
// through the tapped callback; the screen decides what changes.
class TKommTile : public QFrame
{
public:
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 50;

    TKommTile(QWidget *parent, int tag);

    int Tag() const { return ftag; }
    bool Selected() const { return fselected; }
    void SetSelected(bool value);

    std::function<void(TKommTile *)> tapped;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int ftag;
    bool fselected = false;
};
