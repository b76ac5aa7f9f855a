/*
 * Declares one enumeration whose first value covers all goods, the others grouping levels.
 */
#pragma once

#include "datasnap/ContractTypes.h"

VENUM(TVerlaufWarenBereich, vwbAlles, vwbGBereich, vwbObergruppe, vwbUntergruppe, vwbGruppe)
