/*
 * Describes the appointment data to the contract system: field edits, number lists, the kinds of
 * series, and appointments with their list. Most of the code only maps members to contract names
 * and registers the classes. The two CreateFrom methods wrap a plain vector in a contract object,
 * so that it can be passed where an object is expected.
 */
#include "shared/TerminDSShared.h"

#include "datasnap/ContractRegistry.h"

// A record, not a class, and therefore not registered by name here; it is used as the element of
// TTerminFieldsEditor::fields.
VDEFINE_RECORD(TTerminFieldValue,
               RecordBuilder<TTerminFieldValue>("TerminDSSharedU", "TTerminFieldValue")
                       .Field<&TTerminFieldValue::field>("field")
                       .Field<&TTerminFieldValue::value>("value"))

VDEFINE_CONTRACT(TTerminFieldsEditor,
                 ClassBuilder<TTerminFieldsEditor>("TerminDSSharedU", "TTerminFieldsEditor")
                         .Field<&TTerminFieldsEditor::fields>("fields"))
VREGISTER_CONTRACT(TTerminFieldsEditor);

// The caller owns the new object. An empty vector gives an editor with no fields, not nullptr.
std::unique_ptr<TTerminFieldsEditor>
TTerminFieldsEditor::CreateFrom(const std::vector<TTerminFieldValue> &afields)
{
    auto editor = std::make_unique<TTerminFieldsEditor>();
    // Copies the entries, so later changes to the caller's vector do not reach the editor.
    editor->fields = afields;
    return editor;
}

// Gives a plain list of numbers a registered class of its own.
VDEFINE_CONTRACT(TIntArrayWrap, ClassBuilder<TIntArrayWrap>("TerminDSSharedU", "TIntArrayWrap")
                                        .Field<&TIntArrayWrap::fields>("fields"))
VREGISTER_CONTRACT(TIntArrayWrap);

// Works as TTerminFieldsEditor::CreateFrom does: a copy of the numbers in an object the caller
// owns, in the same order and with duplicates kept.
std::unique_ptr<TIntArrayWrap> TIntArrayWrap::CreateFrom(const std::vector<qint32> &aarray)
{
    auto wrap = std::make_unique<TIntArrayWrap>();
    wrap->fields = aarray;
    return wrap;
}

// Has no fields of its own. It is the common base of the day and week series, so the concrete
// class is what tells the two apart.
VDEFINE_CONTRACT(TerminSerieType,
                 ClassBuilder<TerminSerieType>("TerminDSSharedU", "TerminSerieType"))
VREGISTER_CONTRACT(TerminSerieType);

// Base links the class to TerminSerieType, which adds no fields, so Tag and IsArbeitTag are all
// that this contract describes.
VDEFINE_CONTRACT(TagTerminSerieType,
                 ClassBuilder<TagTerminSerieType>("TerminDSSharedU", "TagTerminSerieType")
                         .Base<TerminSerieType>()
                         .Field<&TagTerminSerieType::Tag>("Tag")
                         .Field<&TagTerminSerieType::IsArbeitTag>("IsArbeitTag"))
VREGISTER_CONTRACT(TagTerminSerieType);

// Each weekday has a field of its own, so one series can cover several days, for instance IsMontag
// and IsDonnerstag together with a single Woche.
VDEFINE_CONTRACT(WocheTerminSerieType,
                 ClassBuilder<WocheTerminSerieType>("TerminDSSharedU", "WocheTerminSerieType")
                         .Base<TerminSerieType>()
                         .Field<&WocheTerminSerieType::Woche>("Woche")
                         .Field<&WocheTerminSerieType::IsMontag>("IsMontag")
                         .Field<&WocheTerminSerieType::IsDienstag>("IsDienstag")
                         .Field<&WocheTerminSerieType::IsMittwoch>("IsMittwoch")
                         .Field<&WocheTerminSerieType::IsDonnerstag>("IsDonnerstag")
                         .Field<&WocheTerminSerieType::IsFreitag>("IsFreitag")
                         .Field<&WocheTerminSerieType::IsSamstag>("IsSamstag")
                         .Field<&WocheTerminSerieType::IsSonntag>("IsSonntag"))
VREGISTER_CONTRACT(WocheTerminSerieType);

// The Base times are fields separate from StartTime and EndTime, so code that changes one pair
// must decide about the other itself.
VDEFINE_CONTRACT(TTerminInfo, ClassBuilder<TTerminInfo>("TerminDSSharedU", "TTerminInfo")
                                      .Field<&TTerminInfo::Caption>("Caption")
                                      .Field<&TTerminInfo::Terminnr>("Terminnr")
                                      .Field<&TTerminInfo::StartTime>("StartTime")
                                      .Field<&TTerminInfo::EndTime>("EndTime")
                                      .Field<&TTerminInfo::Color>("Color")
                                      .Field<&TTerminInfo::LeftExtraColor>("LeftExtraColor")
                                      .Field<&TTerminInfo::RightExtraColor>("RightExtraColor")
                                      .Field<&TTerminInfo::PersonalNrs>("PersonalNrs")
                                      .Field<&TTerminInfo::CanDelete>("CanDelete")
                                      .Field<&TTerminInfo::CanMove>("CanMove")
                                      .Field<&TTerminInfo::BaseStartTime>("BaseStartTime")
                                      .Field<&TTerminInfo::BaseEndTime>("BaseEndTime")
                                      .Field<&TTerminInfo::Ort>("Ort")
                                      .Field<&TTerminInfo::Style>("Style")
                                      .Field<&TTerminInfo::Extratext>("Extratext"))
VREGISTER_CONTRACT(TTerminInfo);

// Carries five of TTerminInfo's fields under the same names. It has no Terminnr, colours or
// permission fields, so an input object alone does not say which existing appointment it belongs
// to.
VDEFINE_CONTRACT(TTerminInfoInput,
                 ClassBuilder<TTerminInfoInput>("TerminDSSharedU", "TTerminInfoInput")
                         .Field<&TTerminInfoInput::Caption>("Caption")
                         .Field<&TTerminInfoInput::StartTime>("StartTime")
                         .Field<&TTerminInfoInput::EndTime>("EndTime")
                         .Field<&TTerminInfoInput::Extratext>("Extratext")
                         .Field<&TTerminInfoInput::PersonalNrs>("PersonalNrs"))
VREGISTER_CONTRACT(TTerminInfoInput);

// Adds no fields; its content comes entirely from the object array it is based on, whose elements
// are TTerminInfo objects.
VDEFINE_CONTRACT(TTerminInfoList,
                 ClassBuilder<TTerminInfoList>("TerminDSSharedU", "TTerminInfoList")
                         .Base<TRObjArray<TTerminInfo>>())
VREGISTER_CONTRACT(TTerminInfoList);
