/*
 * Lets the user enter a text in either a one-line edit or a memo, and hands changes and the
 * confirmed result to the OnChange and OnSave callbacks. Init chooses the editor by hiding the
 * other one, and Text and SetText follow that visibility, so Init has to run before they are used.
 */
#include "app/sales/TextPickerFr.h"

#include "gui/framework/ScreenHost.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTextPickerFr::TTextPickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    ROK = new QPushButton(QStringLiteral("Übernehmen"), this);
    ROK->setObjectName(QStringLiteral("ROK"));
    ROK->setMinimumHeight(48);
    EText = new QLineEdit(this);
    EText->setObjectName(QStringLiteral("EText"));
    EText->setMinimumHeight(48);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(ROK);
    layout->addWidget(EText);
    layout->addWidget(Memo1, 1);
    ROK->hide();
    connect(ROK, &QPushButton::clicked, this, [this] { ROKClick(); });
    connect(EText, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange();
    });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // The memo has no length limit of its own.
        if (fmaxLength > 0 && Memo1->toPlainText().size() > fmaxLength) {
            // Setting the shortened text raises textChanged again, and that nested call reports
            // the change; returning here keeps OnChange from running twice.
            Memo1->setPlainText(Memo1->toPlainText().left(fmaxLength));
            return;
        }
        if (OnChange)
            OnChange();
    });
}

void TTextPickerFr::Init(const QString &defaultValue, const QString &caption, bool IsMultiLine,
                         int MaxLength)
{
    if (!caption.isEmpty())
        window()->setWindowTitle(caption);
    // Set before the memo gets its text, so that the handler cuts a default that is too long: with
    // 5, "abcdefg" becomes "abcde".
    fmaxLength = MaxLength;
    Memo1->setVisible(IsMultiLine);
    EText->setVisible(!IsMultiLine);
    if (IsMultiLine) {
        Memo1->clear();
        Memo1->setPlainText(defaultValue);
        Memo1->setFocus();
    } else {
        EText->setMaxLength(MaxLength);
        EText->setText(defaultValue);
        EText->setFocus();
    }
    ROK->setVisible(!caption.isEmpty());
}

bool TTextPickerFr::IsMultiLine() const
{
    // isHidden reflects the explicit hide from Init, whereas isVisible would be false until the
    // window is shown.
    return !Memo1->isHidden();
}

QString TTextPickerFr::Text() const
{
    return IsMultiLine() ? Memo1->toPlainText() : EText->text();
}

void TTextPickerFr::SetText(const QString &value)
{
    if (IsMultiLine())
        Memo1->setPlainText(value);
    else
        EText->setText(value);
}

void TTextPickerFr::ROKClick()
{
    if (OnSave)
        OnSave(this);
    // OnSave may have changed the current frame, so the picker closes only if it is still the one
    // on show.
    if (Host().CurrentFrame() == this)
        Host().CloseFree();
}
