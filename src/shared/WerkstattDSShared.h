#pragma once

#include "shared/BaseDSShared.h"
#include "shared/FieldsEditor.h"
#include "shared/VelkoraTypen.h"

// The contracts of the workshop-order services: the field editor, and the delivery address and
// purchase data a new order is created with.

struct TWerkstattFieldValue : TEditorFieldValue<TWerkstattField>
{
    VRECORD()
    static TWerkstattFieldValue Create(TWerkstattField field, const QVariant &value)
    {
        return MakeEditorFieldValue<TWerkstattFieldValue>(field, value);
    }
};

class TWerkstattFieldsEditor : public TFieldsEditor<TWerkstattFieldValue>
{
    VCONTRACT(TWerkstattFieldsEditor)
};

class TLieferAdresse : public TContractObject
{
    VCONTRACT(TLieferAdresse)
public:
    qint32 kundnr = 0;
    QString vorname;
    QString name;
    QString strasse;
    QString PLZ;
    QString ort;
    QString telefon1;
    QString telefon2;
};

// The purchase data of the appliance.
class TStatusAuftrag : public TContractObject
{
    VCONTRACT(TStatusAuftrag)
public:
    double kaufdatum = 0;
    qint32 garantieM = 0; // warranty in months
    double anzahlung = 0;
};
