#pragma once

#include <QString>

#include <exception>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// The few controls the session screens are made of, sized for a finger and styled from the
// style table.
namespace SessionControls {

// A caption above a line edit, added to layout; the edit is named objectName.
QLineEdit *AddField(QBoxLayout *layout, QWidget *parent, const QString &caption,
                    const QString &objectName, bool password = false);
QPushButton *AddButton(QBoxLayout *layout, QWidget *parent, const QString &text,
                       const QString &objectName);
// The error and information boxes of the program's dialog.
void ShowError(const QString &text);
void ShowInfo(const QString &text);

} // namespace SessionControls

namespace SessionControls {
// The credential store's notices (passwords not remembered, a password no longer readable),
// each shown once.
void ShowSecretNotices();
// A failure's text for the user.
QString ErrorText(const std::exception &e);
} // namespace SessionControls
