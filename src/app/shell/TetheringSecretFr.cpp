/*
 * Lays out a wrapped hint above one masked line edit and hands out its text exactly as typed, so
 * the popup's handler gets blanks at either end as well.
 */
#include "app/shell/TetheringSecretFr.h"

#include "gui/framework/Style.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TTetheringSecretFr::TTetheringSecretFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *box = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Das Kennwort, das alle Geräte des Geschäfts für "
                                           "Tethering gemeinsam haben:"),
                            this);
    hint->setWordWrap(true);
    hint->setFont(Style::TextFont());
    box->addWidget(hint);
    EKennwort = new QLineEdit(this);
    EKennwort->setObjectName(QStringLiteral("EKennwort"));
    EKennwort->setEchoMode(QLineEdit::Password);
    EKennwort->setPlaceholderText(QLatin1String(kCaption));
    EKennwort->setMinimumHeight(Style::Metrics().touchTarget);
    EKennwort->setFont(Style::TextFont());
    box->addWidget(EKennwort);
    // The stretch takes up the spare height, so hint and field stay together at the top of a tall
    // popup.
    box->addStretch();
}

QString TTetheringSecretFr::Secret() const
{
    return EKennwort->text();
}
