#pragma once

#include <QLabel>
#include <QObject>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPushButton;
class QScrollArea;
class QStackedLayout;
class TMRoundRect;

// What the popup form and the popup frame share: the size classes of their box and the box
// itself (caption bar with a close and a save button, scrolling content, footer).

// The size class of a popup box.
enum class TPopupBoxSize { Small, Middle, Large, AutoRight, AutoLeft };

// The main form as a popup sizes itself against it.
struct TPopupArea
{
    int width = 0;  // the main form's client width
    int height = 0; // ... and height
    int topBar = 0; // height of the main form's top bar
    bool tablet = false;
    bool portrait = true;

    // The area of the main form NewLoginF; empty without one.
    static TPopupArea OfMainForm();
};

// Size and place of the box in the main form. On a phone every class fills the area below the
// top bar. On a tablet: Small is W/1.9 x H/1.9 in portrait (W/3 x H/1.5 in landscape), Middle
// W/1.5 x H/1.5, Large W-25 x H-25-T; the side classes are 350 wide, H-25-T high and dock 10 from
// the right or left edge. Boxes are centred in the area below the top bar.
QRectF PopupBoxRect(const TPopupArea &area, TPopupBoxSize size);

// The parts of a popup box, all owned by box.
struct TPopupBoxParts
{
    TMRoundRect *box = nullptr;
    TMRoundRect *header = nullptr;
    QWidget *headerContent = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnSave = nullptr;
    QLabel *caption = nullptr;
    TMRoundRect *content = nullptr;
    QStackedLayout *contentStack = nullptr; // the scroll box, or a frame laid over it
    QScrollArea *scroll = nullptr;
    QWidget *layout = nullptr; // inside scroll; holds the hosted frame
    TMRoundRect *footer = nullptr;
};

// Builds a box in parent. The two buttons get buttonWidth and the given texts; the box eats its
// clicks, so a click on it never reaches the veil behind it.
TPopupBoxParts BuildPopupBox(QWidget *parent, int buttonWidth, const QString &closeText,
                             const QString &saveText);
// Gives the close button closeWidth at least and both buttons the room their texts need; the
// caption stays centred. Called again after a button's text changed.
void FitHeaderButtons(const TPopupBoxParts &parts, int closeWidth);

// The veil a popup lays over the screens: a radial gradient (popup form) or a vertical one
// (popup frame). A click on the veil itself, not on the box above it, calls onClick.
class TPopupVeil : public QWidget
{
public:
    enum class TGradient { Radial, Vertical };

    TPopupVeil(TGradient gradient, QWidget *parent);

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TGradient fgradient;
    bool fpressed = false;
};

// A one-line label that shortens its text with "…" where it does not fit, instead of cutting
// it off at both ends.
class TElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Keeps a widget laid over the whole of its parent while the parent is resized.
class TFillParent : public QObject
{
public:
    explicit TFillParent(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *fwidget; // not owned; the filter is its child
};
