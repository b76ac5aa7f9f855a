#pragma once

#include "gui/components/VelkoraFr.h"

class QLabel;
class QPushButton;

// The order conditions of one supplier against the order value of the close-out: minimum order
// value, its obligation, free-delivery limit and surcharge, each missed condition in tomato. It
// covers the close-out until "Zurück".
class TEinkaufLieferantFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum TRow { rMbeswert = 0, rPflicht = 1, rFreiHaus = 2, rZuschlag = 3 };

    explicit TEinkaufLieferantFr(QWidget *owner);
    // Asks the server for the conditions of supplier kontonr and shows them against sum.
    void Init(int kontonr, double sum);
    // Whether the value of a row is shown as a missed condition.
    bool Missed(TRow row) const { return fmissed[row]; }

    double FSum = 0;
    QLabel *lblTitle = nullptr;
    QLabel *fvalues[4] = {};
    QPushButton *btnZurueck = nullptr;

private:
    bool fmissed[4] = {};
};
