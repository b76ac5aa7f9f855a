#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// The on-screen keyboard as the forms see it: one object through which every report of the
// keyboard showing or hiding passes. On a device it follows the platform's input method
// (QInputMethod); on a desktop without an on-screen keyboard no report ever comes. Tests report
// a keyboard themselves with ReportShown and ReportHidden.
//
// GUI thread only.
class TVirtualKeyboard : public QObject
{
    Q_OBJECT

public:
    // The program's keyboard, created on first use and bound to the input method.
    static TVirtualKeyboard *Instance();

    // The keyboard shows (or changes its size) over bounds, in screen coordinates.
    void ReportShown(const QRect &bounds);
    // The keyboard has gone; bounds is where it was.
    void ReportHidden(const QRect &bounds);

    bool Visible() const { return fvisible; }
    QRect Bounds() const { return fbounds; }

    // Height of the screen's work area (the screen without the system's bars) that holds form;
    // the keyboard covers the bottom of it.
    int WorkAreaHeight(const QWidget *form) const;
    // A fixed work-area height instead of the screen's (tests); 0 gives the screen's back.
    void SetWorkAreaHeight(int height) { fworkAreaHeight = height; }

Q_SIGNALS:
    void Shown(const QRect &bounds);
    void Hidden(const QRect &bounds);

private:
    explicit TVirtualKeyboard(QObject *parent);
    void FollowInputMethod();

    bool fvisible = false;
    QRect fbounds;
    int fworkAreaHeight = 0;
};
