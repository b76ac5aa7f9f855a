#pragma once

#include "gui/framework/Components.h"
#include "platform/MemTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointF>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

class TPanelShadow;

using TNotifyEvent = std::function<void(QObject *Sender)>;
using TTapEvent = std::function<void(QObject *Sender, const QPointF &Point)>;

// A rectangle that reports a click or a tap through one event.
class TMRectangle : public QWidget
{
    Q_OBJECT

public:
    explicit TMRectangle(QWidget *owner = nullptr);

    QColor FillColor() const { return ffill; }
    void SetFillColor(const QColor &color);
    QColor StrokeColor() const { return fstroke; }
    void SetStrokeColor(const QColor &color);
    // The click step: DoClickOrTap, then OnClickOrTap.
    void Click();

    TNotifyEvent OnClickOrTap;

protected:
    virtual void DoClickOrTap() {}
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor ffill;
    QColor fstroke; // invalid for no border
    bool fpressed = false;
};

// A pressable toggle with a caption: a click flips it, or with StaysPressed only presses it.
class TMRecPress : public TMRectangle
{
    Q_OBJECT

public:
    explicit TMRecPress(QWidget *owner = nullptr);

    bool IsPressed() const { return fIsPRessed; }
    void SetIsPressed(bool value);
    QColor PressedColor() const { return fPressedCol; }
    void SetPressedColor(const QColor &color) { fPressedCol = color; }
    QColor NotPressedColor() const { return fNotPressedCol; }
    void SetNotPressedColor(const QColor &color) { fNotPressedCol = color; }
    bool StaysPressed() const { return fStaysPressed; }
    void SetStaysPressed(bool value) { fStaysPressed = value; }
    QLabel *TextLabel() const { return fLbl; }
    QString LabelText() const { return fLbl->text(); }
    void SetLabelText(const QString &text) { fLbl->setText(text); }
    // The caption label's style name (its object name, which style sheets select).
    QString TextLabelStyle() const { return fLbl->objectName(); }
    void SetTextLabelStyle(const QString &name) { fLbl->setObjectName(name); }

protected:
    void DoClickOrTap() override;

private:
    bool fIsPRessed = false;
    QColor fPressedCol;
    QColor fNotPressedCol;
    QLabel *fLbl; // owned through the widget tree
    bool fStaysPressed = false;
};

// Turns a tap handler into a click handler when the form set only the tap handler, so mouse and
// keyboard reach it too.
class TTapToClick
{
public:
    TNotifyEvent OnClick;
    TTapEvent OnTap;

protected:
    // After the form has set its handlers.
    void MoveTapToClick(QObject *self);
    // Runs the handlers for a click; a tap handler also runs for a touch.
    void Clicked(QObject *self, bool byTouch);

private:
    TTapEvent fTapEv;
};

class TZoqButton : public QToolButton, public TTapToClick
{
    Q_OBJECT

public:
    explicit TZoqButton(QWidget *owner = nullptr);
    void Loaded() { MoveTapToClick(this); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool flastByTouch = false;
};

class TZoqRectangle : public TMRectangle, public TTapToClick
{
    Q_OBJECT

public:
    explicit TZoqRectangle(QWidget *owner = nullptr);
    void Loaded() { MoveTapToClick(this); }

protected:
    void DoClickOrTap() override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool flastByTouch = false;
};

// An edit with a required flag and a red shadow that screens switch on for required edits in
// edit mode.
class TLBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TLBEdit(QWidget *owner = nullptr);

    bool IsRequired() const { return FIsRequired; }
    void SetIsRequired(bool value) { FIsRequired = value; }
    bool IsRequiredEffect() const;
    void SetIsRequiredEffect(bool value);

    // The left margin every new TLBEdit gets.
    static float FLeftMargin;

private:
    bool FIsRequired = false;
    TPanelShadow *FEffect; // beside the edit, deleted with it
};

// An edit that does not take the focus; a tap opens the program's popup editor through the
// class-wide enter handler.
class TMPopupEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMPopupEdit(QWidget *owner = nullptr);

    bool IsTest() const { return fIsTest; }
    bool JustInteger() const { return fJustInteger; }
    void SetJustInteger(bool value) { fJustInteger = value; }
    void DoMClick(QObject *Sender);
    void TestMe();

    static TNotifyEvent fEnterEvent;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool fIsTest = false;
    bool fJustInteger = false;
};

// A label that sizes itself to its text.
class TMLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TMLabel(QWidget *owner = nullptr);
    void SetText(const QString &text);
};

// Stock controls that screens tell apart by class (edit mode makes TMEdit read-only outside it
// and shows TLBOnlyEditButton only in it).
class TMEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TMEdit(QWidget *owner = nullptr);
};

class TLBOnlyEditButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TLBOnlyEditButton(QWidget *owner = nullptr);
};

// An on/off switch with a caption for fingers: at least a touch target high, with a large box,
// and a tap anywhere on it switches, not only on the box and its caption.
class TTouchSwitch : public QCheckBox
{
    Q_OBJECT

public:
    explicit TTouchSwitch(const QString &text, QWidget *owner = nullptr);

protected:
    bool hitButton(const QPoint &pos) const override;
};

// A choice for fingers: a tap anywhere on it chooses, not only on the dot and its caption.
class TTouchRadio : public QRadioButton
{
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override;
};

class TMListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TMListBox(QWidget *owner = nullptr);
};

// The in-memory table of the screens, with a recalculation of all calculated fields.
class TZoqVirtualTable : public MemTable
{
public:
    using MemTable::MemTable;
    // Recomputes the calculated fields of every record; the current record does not move. Not
    // while the table computes calculated fields (assertion failure).
    void RecalcAll();
};
