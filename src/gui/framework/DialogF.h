#pragma once

#include "gui/framework/UserQuestions.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TMRoundRect;

// The program's one dialog for messages, yes/no confirmations and three-way choices. It is not
// modal: a show returns at once and the answer comes later through the callbacks, which run on
// the GUI thread through the deferred callback queue after the dialog has hidden itself, never
// inside the click. A show while the dialog is up replaces the question; the earlier one is
// abandoned without any callback.
//
// The main form creates it once, as a child that covers the whole form; the veil keeps taps
// away from the screens below while a question is open. GUI thread only.
class TDialogF : public QWidget, public IUserQuestions
{
    Q_OBJECT

public:
    explicit TDialogF(QWidget *mainform);

    // IUserQuestions
    void ShowMessage(const QString &text, const QString &buttontext,
                     const QString &caption) override;
    void ShowMessage(const QString &text, const QString &caption) override;
    void ShowMessage(const QString &text, TActionCallback callback) override;
    void ShowErrorMessage(const QString &text) override;
    void ShowConfirmation(const QString &text, TOnActionCallback callback) override;
    void ShowConfirmation(const QString &text, TActionCallback successcallback,
                          TActionCallback cancelcallback) override;
    void ShowConfirmation(const QString &text, TActionCallback successcallback) override;
    void ShowConfirmation(const QString &text, TOnActionCallbackRef callback) override;
    void ShowChoice(const QString &text, TActionCallback jacallback, TActionCallback neincallback,
                    TActionCallback abbrechencallback) override;

    void SetCaption(const QString &text);
    void SetText(const QString &text);
    void ShowDialog();
    void HideDialog();
    // Gives the confirmation buttons back their own texts after a caller relabelled them.
    void ResetButtonText();

    QString Caption() const;
    QString Text() const;

    // The form's controls. A caller may relabel btnConfirm and btnNoConfirm right before a
    // confirmation; answering it restores "Ja" and "Nein".
    TMRoundRect *Rectangle2;
    TMRoundRect *RecHeader;
    QLabel *LCaption;
    TMRoundRect *RecContent;
    QScrollArea *MemoScroll;
    QLabel *Memo1;
    QStackedWidget *TabControl1;
    QWidget *tabMessage;
    QPushButton *btnSMOK;
    QWidget *tabConfirm;
    QPushButton *btnConfirm;
    QPushButton *btnNoConfirm;
    QWidget *tabChoose;
    QPushButton *btnJa;
    QPushButton *btnNein;
    QPushButton *btnAbbrechen;
    TMRoundRect *MRoFooter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PrepareConfirmation(const QString &text);
    void PrepareChoice(const QString &text);
    // Hides the dialog, then runs action on a later tick of the deferred queue.
    void Answer(TActionCallback action);
    void btnSMOKClick();
    void btnConfirmClick(bool yes);
    void LayoutBox();

    TOnActionCallback fcallback;
    TOnActionCallbackRef fcallbackPar;
    TActionCallback fSuccessCallback;
    TActionCallback fCancelCallback;
    TActionCallback fMessageCallback;
    TActionCallback fJaCallback;
    TActionCallback fNeinCallback;
    TActionCallback fAbbrechenCallback;
    // Counts the shows, so that an answer knows whether a newer question came after it.
    quint64 fshows = 0;
};
