#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One line or a block of free text. With a caption it shows the "Übernehmen" bar and names the
// window; without one it is a plain field inside another frame.
class TTextPickerFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TTextPickerFr(QWidget *owner = nullptr);

    void Init(const QString &defaultValue, const QString &caption, bool IsMultiLine, int MaxLength);
    QString Text() const;
    void SetText(const QString &value);
    bool IsMultiLine() const;

    // "Übernehmen": raised first, then the picker closes when it is the top screen.
    std::function<void(TTextPickerFr *)> OnSave;
    // Any change of the text.
    std::function<void()> OnChange;

    void ROKClick();

    QPushButton *ROK;
    QLineEdit *EText;
    QPlainTextEdit *Memo1;

private:
    int fmaxLength = 0;
};
