/*
 * Builds the captioned fields and buttons of the session screens and puts their messages on the
 * main form's dialog. The builders add a styled widget to the caller's layout and hand back the
 * one the caller goes on working with. The message helpers reach the dialog through NewLoginF and
 * do nothing while there is no main form.
 */
#include "app/session/SessionControls.h"

#include "framework/Exception.h"
#include "gui/framework/DialogF.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"
#include "services/ConnectionManager.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SessionControls {

QLineEdit *AddField(QBoxLayout *layout, QWidget *parent, const QString &caption,
                    const QString &objectName, bool password)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(Style::TextFont());
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setFont(Style::TextFont());
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    // If the caption carries an ampersand mnemonic, its shortcut puts the focus into this edit.
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

QPushButton *AddButton(QBoxLayout *layout, QWidget *parent, const QString &text,
                       const QString &objectName)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFont(Style::ButtonFont());
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setStyleSheet(Style::PrimaryButtonStyleSheet());
    layout->addWidget(button);
    return button;
}

void ShowError(const QString &text)
{
    if (NewLoginF)
        NewLoginF->GetDialog()->ShowErrorMessage(text);
}

void ShowInfo(const QString &text)
{
    if (NewLoginF)
        NewLoginF->GetDialog()->ShowMessage(text, QStringLiteral("Info"));
}

} // namespace SessionControls

namespace SessionControls {

void ShowSecretNotices()
{
    // Without a main form the notices stay for a later call.
    if (!NewLoginF)
        return;
    const QStringList notices = TConnectionManager::TakeSecretNotices();
    // Several notices share one box with a blank line between them; with none, no box opens.
    if (!notices.isEmpty())
        ShowInfo(notices.join(QStringLiteral("\n\n")));
}

QString ErrorText(const std::exception &e)
{
    // The pointer cast gives null for other exception types instead of throwing, so those fall
    // through to what(), read as UTF-8.
    if (const auto *ex = dynamic_cast<const Exception *>(&e))
        return ex->Message();
    return QString::fromUtf8(e.what());
}

} // namespace SessionControls
