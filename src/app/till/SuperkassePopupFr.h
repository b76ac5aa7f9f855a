#pragma once

#include "gui/framework/ServicesFr.h"

#include <optional>

class QLineEdit;
class TCustomKBKasseFr;

// The value entry of the till: a read-only edit over the till keypad. Init shows a default
// value that the first key replaces; later keys extend what was typed.
class TSuperkassePopupFr : public TServicesFr
{
    Q_OBJECT

public:
    explicit TSuperkassePopupFr(QWidget *owner = nullptr);

    void Init(double aval);
    // The edit's text as a number in the program's notation; false when it is none.
    bool TryGetValue(double &val) const;
    void Clear();

    QLineEdit *Edit1;
    TCustomKBKasseFr *fr;

private:
    void BeforeVal();

    std::optional<double> fDefaultValue;
};
