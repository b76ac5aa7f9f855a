#pragma once

#include "gui/components/VelkoraFr.h"

class QLineEdit;

// The external document number of a document: one labelled row, shown in the editor's option
// panel when a save asks for the number and from the options entry "Externe Belegnummer".
class TInvoiceDataFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TInvoiceDataFr(QWidget *owner = nullptr);

    QString GetExtBelegNr() const;
    void SetExtBelegNr(const QString &value);

    QLineEdit *Edit1 = nullptr;
};
