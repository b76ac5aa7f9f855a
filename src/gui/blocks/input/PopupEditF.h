#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGridLayout;
class QLabel;
#include <QLineEdit>
class QPushButton;
class QVBoxLayout;

// The popup in which small numeric fields are edited on touch devices: an optional title, one
// edit, an optional digit pad, "Anwenden" and "Beenden". It writes the result into the edit it
// was opened for (and the field bound to that edit), or hands the text to OnGetStrVal.
//
// It lies over the whole window as a child of the main form, so taps cannot reach the screen
// below, and it is shown without a nested event loop: Show returns at once, and the caller
// learns the result from the source edit or the callback. Every close frees it (later, so a
// close from inside its own click is safe). A tap beside its panel closes it without result.
// GUI thread only.
class TPopupEditF : public QWidget
{
    Q_OBJECT

public:
    using TOnGetStrVal = std::function<void(const QString &aText)>;

    // Made over the main form, or over parent's window where there is no main form.
    explicit TPopupEditF(QWidget *parent = nullptr);

    // The edit being edited (not owned; it may be null when OnGetStrVal takes the result): its
    // keyboard kind is copied and its text becomes the starting value shown as the prompt.
    void Init(QLineEdit *aSource, bool justInteger);
    void SetTitle(const QString &AValue);
    void SetKeysVisible(bool AValue);
    TOnGetStrVal OnGetStrVal() const { return fOnGetStrVal; }
    void SetOnGetStrVal(TOnGetStrVal handler) { fOnGetStrVal = std::move(handler); }

    // Covers the window and takes the focus into the edit.
    void Show();
    // Hides and frees the popup; nothing is reported.
    void Close();
    bool IsClosing() const { return fclosing; }

    // The popup that is open, if any.
    static TPopupEditF *Current();

    void ApplyClick();
    void CancelClick();
    void KeyClick(const QString &key);

    QWidget *Rectangle1;
    QVBoxLayout *PanelLayout;
    QLabel *lblTitle;
    QLineEdit *Edit1;
    QPushButton *BApply;
    QPushButton *BCancel;
    QWidget *gplKeys;
    std::array<QPushButton *, 12> Keys; // 1 2 3 4 5 , 6 7 8 9 0 X

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitToParent();

    QPointer<QLineEdit> fSource;
    bool fJustInteger = false;
    TOnGetStrVal fOnGetStrVal;
    bool fclosing = false;
};

// The small frame that stands in a screen instead of a plain edit and opens the popup editor
// when tapped. The record screens switch whether it takes taps and whether its edit is
// read-only. GUI thread only.
class TPopupEditFr : public QWidget
{
    Q_OBJECT

public:
    explicit TPopupEditFr(QWidget *owner = nullptr);

    bool JustIntegerInput() const { return fJustInteger; }
    void SetJustIntegerInput(bool value) { fJustInteger = value; }
    QString TextValue() const;
    void SetTextValue(const QString &value);
    // Numbers: right-aligned with the numbers keyboard; else left-aligned, default keyboard.
    bool TextIsNumber() const { return fTextIsNumber; }
    void SetTextIsNumber(bool value);
    // Whether taps reach the edit (and so open the popup).
    bool HitTest() const;
    void SetHitTest(bool value);
    // Room left of the edit.
    void SetEditLeftMargin(int margin);
    int EditLeftMargin() const;

    // Opens the popup for the edit; the popup stays the caller's to watch.
    TPopupEditF *TapOrClick();

    QLineEdit *PopupEdit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool fJustInteger = false;
    bool fTextIsNumber = false;
};
