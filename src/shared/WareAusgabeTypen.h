#pragma once

#include "datasnap/ContractTypes.h"

// How a goods issue is completed.
VENUM(TWareAusgabeArt, waaAutomatischAbgang, waaLieferschein, waaAutomatischRueckholung,
      waaRetourenanlieferung)
