/*
 * Supplies the vocabulary of a query condition: how it compares, how conditions join and whether
 * the user may change them. TCompareType is also stored as an ordinal by the search records, so a
 * value inserted in its middle would shift the meaning of those after it.
 */
#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the server's query filters. Two of them accept older value names when read;
// they are always written with their declared names.

VENUM(TFilterType, ftPreFilter, ftPostFilter)
VENUM(TCompareType, ctStartingWith, ctEqual, ctGreater, ctLess, ctLike, ctGreaterEqual, ctLessEqual,
      ctUnequal, ctIsNull, ctIncludes, ctStartingWithAndIncludes, ctIncludes2, ctIsTrue,
      ctIncludesNoOrder)
VENUM(TCompareSubType, cstNormal, cstString, cstDisplay, cstAggSome, cstNormal_WithSpecPos,
      cstString_WithSpecPos, cstFloatNumber, cstDateOfDatetime, cstMemo, cstWaehrung, cstLookupNr,
      cstLookupNr_WithSpecPos, cstMemo_WithSpecPos, cstBoolExpr, cstLookupExpression)
VENUM(TConjunction, conjNone, conjAnd, conjOr)
VENUM(TExampleType, etString, etExpression, etSpecialValue)

inline constexpr EnumAlias kSingleFieldFilterUserInputAliases[] = {
        {"fuiNone", 0},
        {"fuiAllowedChecked", 1},
        {"ffuiEnabledSingle_Checked", 1},
        {"ffuiEnabledMulti_Checked", 1},
        {"fuiAllowedUnchecked", 2},
        {"ffuiEnabledSingle_Unchecked", 2},
        {"ffuiEnabledMulti_Unchecked", 2},
};
// Seven older names fold into three ordinals, so "ffuiEnabledSingle_Checked" and
// "ffuiEnabledMulti_Checked" both read as 1, ffuiEnabled_Checked. The table's numbers rely on the
// order of the values here.
VENUM_ALIASED(TSingleFieldFilterUserInput, kSingleFieldFilterUserInputAliases, ffuiDisabled,
              ffuiEnabled_Checked, ffuiEnabled_Unchecked)

VENUM(TMultiFieldFilterUserInput, mfuiDisabled, mfuiEnabled)

inline constexpr EnumAlias kExistsFilterUserInputAliases[] = {
        {"fuiNone", 0},
        {"fuiAllowedChecked", 1},
        {"fuiAllowedUnchecked", 2},
};
// Has its own table because only the "fui" names apply here; "fuiAllowedUnchecked" reads as 2,
// efuiEnabled_Unchecked.
VENUM_ALIASED(TExistsFilterUserInput, kExistsFilterUserInputAliases, efuiDisabled,
              efuiEnabled_Checked, efuiEnabled_Unchecked)
