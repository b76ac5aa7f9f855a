#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the sales-sum service.
VENUM(TSumKategorie, skBeleg, skResAnforderung, skReservierung, skErlAbgang, skErlRechnung)
VENUM(TSumWert, swMenge, swNettoSumme, swRohertrag, swNettoAbw, swPraemie, swBruttoSumme,
      swICRohertrag)
