/*
 * Turns the platform input method's changes into Shown and Hidden signals in screen coordinates.
 * Both input method signals run the same handler, which ends in ReportShown or ReportHidden. These
 * store the new state before they emit, so a slot that asks Visible or Bounds already sees it.
 */
#include "gui/framework/VirtualKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TVirtualKeyboard::TVirtualKeyboard(QObject *parent)
    : QObject(parent)
{}

TVirtualKeyboard *TVirtualKeyboard::Instance()
{
    static TVirtualKeyboard *instance = [] {
        // A child of the application object: it lives as long as the forms that listen to it.
        auto *keyboard = new TVirtualKeyboard(QCoreApplication::instance());
        keyboard->FollowInputMethod();
        return keyboard;
    }();
    return instance;
}

void TVirtualKeyboard::FollowInputMethod()
{
    QInputMethod *im = QGuiApplication::inputMethod();
    if (!im)
        return;
    // The input method reports its rectangle in the coordinates of the window with focus.
    auto onScreen = [im] {
        const QRect inWindow = im->keyboardRectangle().toAlignedRect();
        QWindow *window = QGuiApplication::focusWindow();
        if (!window)
            return inWindow;
        return QRect(window->mapToGlobal(inWindow.topLeft()), inWindow.size());
    };
    // A visible keyboard with an empty rectangle counts as gone. The fvisible test keeps Hidden
    // from being emitted when no keyboard was reported, and Hidden carries the last stored bounds
    // because the current rectangle may already be empty.
    auto update = [this, im, onScreen] {
        const QRect bounds = onScreen();
        if (im->isVisible() && !bounds.isEmpty())
            ReportShown(bounds);
        else if (fvisible)
            ReportHidden(fbounds);
    };
    connect(im, &QInputMethod::visibleChanged, this, update);
    connect(im, &QInputMethod::keyboardRectangleChanged, this, update);
}

void TVirtualKeyboard::ReportShown(const QRect &bounds)
{
    fvisible = true;
    fbounds = bounds;
    Q_EMIT Shown(bounds);
}

void TVirtualKeyboard::ReportHidden(const QRect &bounds)
{
    fvisible = false;
    Q_EMIT Hidden(bounds);
}

int TVirtualKeyboard::WorkAreaHeight(const QWidget *form) const
{
    // A positive override wins; without one and without a screen the height is 0.
    if (fworkAreaHeight > 0)
        return fworkAreaHeight;
    QScreen *screen = form ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}
