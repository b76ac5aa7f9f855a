#pragma once

#include <QString>

#include <functional>

enum class TDialogResult { dOK, dCancel };

// Answer of a confirmation as a result value.
using TOnActionCallback = std::function<void(TDialogResult res)>;
using TActionCallback = std::function<void()>;
// Answer of a confirmation: true for "Ja", false for "Nein".
using TOnActionCallbackRef = std::function<void(bool)>;

// Questions to the user: messages, yes/no confirmations and three-way choices. A show returns
// at once; the answer arrives later through the callbacks, on the GUI thread, after the
// question has gone from the screen. A new show while one is open replaces it, and the earlier
// question gets no answer.
//
// The program's dialog (TDialogF) implements it; code that asks the user something depends on
// this interface only, so tests answer with a stand-in of their own. GUI thread only.
class IUserQuestions
{
public:
    virtual ~IUserQuestions() = default;

    virtual void ShowMessage(const QString &text, const QString &buttontext, const QString &caption)
            = 0;
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
    virtual void ShowMessage(const QString &text, TActionCallback callback) = 0;
    virtual void ShowErrorMessage(const QString &text) = 0;
    virtual void ShowConfirmation(const QString &text, TOnActionCallback callback) = 0;
    virtual void ShowConfirmation(const QString &text, TActionCallback successcallback,
                                  TActionCallback cancelcallback)
            = 0;
    virtual void ShowConfirmation(const QString &text, TActionCallback successcallback) = 0;
    virtual void ShowConfirmation(const QString &text, TOnActionCallbackRef callback) = 0;
    virtual void ShowChoice(const QString &text, TActionCallback jacallback,
                            TActionCallback neincallback, TActionCallback abbrechencallback)
            = 0;
};
