/*
 * Lists the customer sort fields; position is the stored number.
 */
#pragma once

#include "datasnap/ContractTypes.h"

VENUM(TKundeOrderByField, kobkundnr, kobname, kobstrasse, kobland, kobvorname, kobplz, kobort)
