#pragma once

#include <QWidget>

// A drawer that slides over a frame from its right edge (or up from its bottom edge): a panel
// holding one content widget, with a veil over the rest of the frame whose tap closes it. It
// belongs to the frame it covers (its parent) and follows that frame's size. Hidden until
// opened. GUI thread only.
class TFrameDrawer : public QWidget
{
    Q_OBJECT

public:
    enum class Edge { Right, Bottom };

    explicit TFrameDrawer(QWidget *frame);
    // A drawer at the bottom edge is as wide as the frame and height high (less when the frame
    // is lower, so that the veil keeps room for a finger).
    TFrameDrawer(QWidget *frame, Edge edge, int height);

    // Puts the content into the panel (the drawer takes it as a child).
    void SetContent(QWidget *content);
    QWidget *Content() const { return fcontent; }
    void Open();
    void Close();
    bool IsOpen() const { return isVisible(); }
    // The panel's rectangle inside the frame.
    QRect PanelRect() const;

Q_SIGNALS:
    // The user closed the drawer with a tap on the veil.
    void ClosedByVeil();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Place();

    QWidget *fpanel;
    QWidget *fcontent = nullptr;
    Edge fedge = Edge::Right;
    int fheight = 0;
};
