#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the history service.
VENUM(TVerlaufTyp, ttMenge, ttDB, ttRohertrag, ttNetto)
VENUM(TTagesVerlaufVJTyp, tvvjtVortag, tvvjtVorjahrestag, tvvjtVorjahreswochentag,
      tvvjtVorwochentag)
