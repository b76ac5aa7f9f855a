#pragma once

#include "shared/BaseDSShared.h"
#include "shared/FieldsEditor.h"
#include "shared/VelkoraTypen.h"

// The contracts of the appointment services: the field editor that creates and changes an
// appointment, the lists of linked records, the series kinds and the calendar summaries.

struct TTerminFieldValue : TEditorFieldValue<TTerminField>
{
    VRECORD()
    static TTerminFieldValue Create(TTerminField field, const QVariant &value)
    {
        return MakeEditorFieldValue<TTerminFieldValue>(field, value);
    }
};

class TTerminFieldsEditor : public TFieldsEditor<TTerminFieldValue>
{
    VCONTRACT(TTerminFieldsEditor)
public:
    static std::unique_ptr<TTerminFieldsEditor>
    CreateFrom(const std::vector<TTerminFieldValue> &afields);
};

// A list of record numbers linked to an appointment (staff, customers, suppliers, repair orders
// or documents).
class TIntArrayWrap : public TContractObject
{
    VCONTRACT(TIntArrayWrap)
public:
    static std::unique_ptr<TIntArrayWrap> CreateFrom(const std::vector<qint32> &aarray);

    std::vector<qint32> fields;
};

// The base of the series kinds; the "type" tells the server which kind it is. A single
// appointment sends no series (null).
class TerminSerieType : public TContractObject
{
    VCONTRACT(TerminSerieType)
};

// A daily series: every Tag days, or every working day (then Tag is 0).
class TagTerminSerieType : public TerminSerieType
{
    VCONTRACT(TagTerminSerieType)
public:
    qint32 Tag = 0;
    bool IsArbeitTag = false;
};

// A weekly series: every Woche weeks on the chosen weekdays.
class WocheTerminSerieType : public TerminSerieType
{
    VCONTRACT(WocheTerminSerieType)
public:
    qint32 Woche = 0;
    bool IsMontag = false;
    bool IsDienstag = false;
    bool IsMittwoch = false;
    bool IsDonnerstag = false;
    bool IsFreitag = false;
    bool IsSamstag = false;
    bool IsSonntag = false;
};

// An appointment in a calendar view.
class TTerminInfo : public TContractObject
{
    VCONTRACT(TTerminInfo)
public:
    QString Caption;
    qint32 Terminnr = 0;
    double StartTime = 0;
    double EndTime = 0;
    qint32 Color = 0;
    qint32 LeftExtraColor = 0;
    qint32 RightExtraColor = 0;
    std::vector<qint32> PersonalNrs;
    bool CanDelete = false;
    bool CanMove = false;
    double BaseStartTime = 0;
    double BaseEndTime = 0;
    QString Ort;
    qint32 Style = 0;
    QString Extratext;
};

// A new appointment made in a calendar view.
class TTerminInfoInput : public TContractObject
{
    VCONTRACT(TTerminInfoInput)
public:
    QString Caption;
    double StartTime = 0;
    double EndTime = 0;
    QString Extratext;
    std::vector<qint32> PersonalNrs;
};

class TTerminInfoList : public TRObjArray<TTerminInfo>
{
    VCONTRACT(TTerminInfoList)
};
