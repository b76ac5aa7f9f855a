#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the sales card index.
VENUM(TSummenSpalte, ssBeleg, ssResAnforderung, ssResevierung, ssErlAbgang, ssErlRechnung)
VENUM(TSummenZeile, szMenge, szBrutto, szNetto, szRohertragKonz, szDBKonz, szRohertragIC, szDBIC,
      szNettoAbw, szPraemie)
