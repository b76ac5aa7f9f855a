#pragma once

#include "gui/components/VelkoraFr.h"

class QButtonGroup;
class QDateEdit;
class QLabel;
class QPushButton;
class QStackedWidget;

// The small frame in which the editor changes a document's date and its price basis: two pages
// without tabs, "Datum" with the date, and "Fakturienrungsart" with "Auto", "Brutto" and "Netto"
// (tags 0 to 2, the ordinals of the price basis), of which exactly one stays pressed.
class TInvoiceSettingsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TInvoiceSettingsFr(QWidget *owner = nullptr);

    // datum as a day number; atyp 0 automatic, 1 gross, 2 net.
    void Init(double datum, int atyp);
    double Datum() const;
    // The tag of the pressed button; "Undefined bruttonettotyp" when none is pressed.
    int Typ() const;

    QStackedWidget *TabControl1;
    QWidget *tiDate;
    QWidget *tiFaktArt;
    QLabel *Label1;
    QDateEdit *DateEdit1;
    QLabel *Label2;
    QPushButton *sbtnAuto;
    QPushButton *sbtnBrutto;
    QPushButton *sbtnNetto;

private:
    QButtonGroup *fgroup;
};
