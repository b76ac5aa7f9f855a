#pragma once

#include "shared/BaseDSShared.h"

// The field editors of appointments, workshop orders and projects: a list of (field, typed
// value) pairs naming only the fields the client sets. Each unit declares its own record and
// editor class (their names travel on the wire); the behaviour is this one template.

// A (field, value) pair; on the wire [fieldname, [typ, strvalue, numvalue]].
template<class Field>
struct TEditorFieldValue
{
    QVariant AsVariant() const { return value.AsVariant(); }

    Field field{};
    TFieldValue value;
};

template<class Record>
class TFieldsEditor : public TContractObject
{
public:
    using FieldType = decltype(Record::field);

    // The same field may be added twice; the entries keep the order of adding.
    void AddField(FieldType field, const QVariant &value)
    {
        TAppender<Record>::Append(fields, Record::Create(field, value));
    }

    std::vector<Record> fields;
};

// Record constructor of an editor's record type R: the field and the value made from a variant.
template<class R, class Field>
R MakeEditorFieldValue(Field field, const QVariant &value)
{
    R r;
    r.field = field;
    r.value = TFieldValue::Create(value);
    return r;
}
