#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the task service.
VENUM(TFaelligkeit, fkOffen, fkUeberfaellig, fkErledigt, fkAlle)
VENUM(TFaelligOffene, foAlle, foHeute, foDieseWoche, foTage)
VENUM(TPersonTyp, ptIch, ptAbteilung, ptAlle, ptWahl)
