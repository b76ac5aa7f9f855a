#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One row of the appointment detail: a text, a detail text on the right and, in the form
// layout, an input control beside them. Its style name says how it looks: "…rightdetail…"
// shows the detail, "…group…" joins it to the next row, "…footer" ends a group. The text area
// is a button that the screen enables only where a tap does something.
class TDetailRow : public QWidget
{
    Q_OBJECT

public:
    TDetailRow(const QString &name, const QString &caption, QWidget *parent);

    // Shows the text as the heading of the list.
    void SetHeading();
    QString Text() const;
    void SetText(const QString &text);
    QString Detail() const { return fdetail; }
    void SetDetail(const QString &detail);
    QString StyleLookup() const { return fstyle; }
    void SetStyleLookup(const QString &style);
    // Puts a control right of the text area; the text area then keeps leftWidth.
    void AddControl(QWidget *control);
    void SetLeftWidth(int leftWidth);
    void SetTappable(bool tappable);
    bool Tappable() const;

    // The caption the row was made with, for the form layout to restore.
    QString TagString;
    std::function<void()> OnClick;
    QPushButton *Tap;

private:
    void UpdateDetailLabel();

    QLabel *ftext;
    QLabel *fdetailLabel;
    QHBoxLayout *flayout;
    QString fdetail;
    QString fstyle;
    int fleftWidth = 0;
};
