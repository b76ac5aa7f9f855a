#pragma once

#include "datasnap/ContractTypes.h"

// Enumerations of the product-group history.
VENUM(TVerlaufWerte, vwUmsatz, vwRohertrag, vwDB, vwDBrutto)
VENUM(TVerlaufDarstellung, vdVorjahresvergleich, vdZeitreihe, vdZeitreiheAbsolut, vdZeitreiheProz)
VENUM(TVerlaufInterval, viTag, viWoche, viMonat, viQuartal)
VENUM(TVerlaufOrderBy, vobBezeichnung, vobIst, vobVJ)
