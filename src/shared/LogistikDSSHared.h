#pragma once

#include "datasnap/ContractCodecs.h"
#include "datasnap/ContractGenericList.h"

#include <array>

// Declarations of the logistics service used by the picking and goods-receipt screens.

VENUM(KommisionDataTyp, ktNothingActive, ktKommissionierung, ktKommUmlagerung)
VENUM(ZielPlatzResult, zpNotFound, zpFound, zpFoundButWrongLagerzone, zpPaletteLeer)
VENUM(TMultiMepoStatus, mmsNichtVersandFertig, mmsMitAnderenBoxen, mmsFertig, mmsEmptyBox)

// The staff number that stands for no staff member.
inline constexpr qint32 OHNEPERSONAL = -55555;

// Texts of TMultiMepoStatus, by ordinal.
inline constexpr std::array<const char *, 4> MultiMepoStatusBez = {
        "nicht versandfertig", "mit anderen Boxen versandfertig", "versandfertig", "Box unbefüllt"};

// One purchase-order line to be taken into a goods receipt.
struct TBestellungItem
{
    VRECORD()
    qint32 WareneingangsNr = 0;
    qint32 rechnr = 0;
    qint32 nr = 0;
    qint32 liefnr = 0;
    QString lieferant;
    double menge = 0;
    double lidatum = 0; // day number
};

// Travels as "System.Generics.Collections.TList<LogistikDSSHaredU.TBestellungItem>".
using TBestellungItemList = TGenericList<TBestellungItem>;

// The result of the logistics service's Foo method: no fields.
class TJustFooType : public TContractObject
{
    VCONTRACT(TJustFooType)
};
