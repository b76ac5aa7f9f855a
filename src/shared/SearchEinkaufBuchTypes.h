/*
 * Lists sort fields that are stored by position: eobdatum is 3.
 */
#pragma once

#include "datasnap/ContractTypes.h"

VENUM(TEinkaufbuchOrderByField, eobrechnr, eobname, eobsumme, eobdatum, eoblieferant)
