#pragma once

#include "shared/FieldsEditor.h"
#include "shared/VelkoraTypen.h"

// The field editor that creates and changes a project.

struct TProjektFieldValue : TEditorFieldValue<TProjektField>
{
    VRECORD()
    static TProjektFieldValue Create(TProjektField field, const QVariant &value)
    {
        return MakeEditorFieldValue<TProjektFieldValue>(field, value);
    }
};

class TProjektFieldsEditor : public TFieldsEditor<TProjektFieldValue>
{
    VCONTRACT(TProjektFieldsEditor)
};
