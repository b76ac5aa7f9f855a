#pragma once

#include "gui/framework/ServicesFr.h"

class QLineEdit;

// The question for the store's tethering secret, shown in a popup when the user turns on
// tethering on a device that has none yet. The text is masked and goes nowhere but the
// popup's save handler.
class TTetheringSecretFr : public TServicesFr
{
    Q_OBJECT

public:
    static constexpr auto kCaption = "Tethering-Kennwort";

    explicit TTetheringSecretFr(QWidget *owner = nullptr);

    QString Secret() const;
    QLineEdit *EKennwort;
};
