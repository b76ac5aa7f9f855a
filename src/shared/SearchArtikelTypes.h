#pragma once

#include "datasnap/ContractTypes.h"

// The vocabulary of the article search. Except for TArtikelPromotionTyp these travel as
// ordinals, so the order of every list is part of the wire format.

VENUM(TSearchArtikelStringField, sasfFabrikat, sasfSortiment)
VENUM(TSearchArtikelFloatField, saffGBereich, saffOberGruppe, saifUnterGruppe, saifGruppe,
      saifErfLetztTag, saffBrutto, saffBestand, saffVerfBestand, saffPreisersparnisUVP,
      saffLagerbestandalter, saffBestandDiff, saffVerfBestandDiff, saffReserviert, saffBestellt,
      saffRegal, saffLieferant, saffBestandVM7Diff, saffBestandVM30Diff, saffBestandVM60Diff,
      saffBestandVM90Diff, saffBestandVM360Diff, saffVerfBestandVM7Diff, saffVerfBestandVM30Diff,
      saffVerfBestandVM60Diff, saffVerfBestandVM90Diff, saffVerfBestandVM360Diff, saffVerfBestellt,
      saffVerfBestelltDiff, saffVerfBestelltVM7Diff, saffVerfBestelltVM30Diff,
      saffVerfBestelltVM60Diff, saffVerfBestelltVM90Diff, saffVerfBestelltVM360Diff, saffUmsatz7,
      saffUmsatz30, saffUmsatz60, saffUmsatz90, saffUmsatz360, saffMenge7, saffMenge30, saffMenge60,
      saffMenge90, saffMenge360, saffRohertrag7, saffRohertrag30, saffRohertrag60, saffRohertrag90,
      saffRohertrag360, saffBVBR, saffPreisersparnis, saffKorvanisZL)
// Values 0 to 15: the rank by turnover, quantity, gross profit or margin (blocks of four)
// within group, sub-group, upper group or area (position inside the block).
VENUM(TSearchArtikelStatisticsFilialeField, sasffRangUmsatzGruppe, sasffRangUmsatzUntergruppe,
      sasffRangUmsatzObergruppe, sasffRangUmsatzGBereich, sasffRangMengeGruppe,
      sasffRangMengeUntergruppe, sasffRangMengeObergruppe, sasffRangMengeGBereich,
      sasffRangRohertragGruppe, sasffRangRohertragUntergruppe, sasffRangRohertragObergruppe,
      sasffRangRohertragGBereich, sasffRangDBGruppe, sasffRangDBUntergruppe, sasffRangDBObergruppe,
      sasffRangDBGBereich, sasffVMenge90T, sasffUmsatz, sasffMenge, sasffRohertrag)
VENUM(TArtikelOrderByField, aobArtnr, aobartbez, aobdb, aobbrutto, aobrohertrag, aobfabrikat,
      aobverfbestand, aobrang, aobfarbe, aobbestand, aobbestellt, aobreserviert, aobvm90,
      aoblbalter, aobproges, aobsortiment, aobaltersklasse)
// Like TSearchArtikelStatisticsFilialeField without sasffVMenge90T: from aobsfUmsatz on the
// ordinals are one lower.
VENUM(TArtikelOrderByField_StatisticsFiliale, aobsfRangUmsatzGruppe, aobsfRangUmsatzUntergruppe,
      aobsfRangUmsatzObergruppe, aobsfRangUmsatzGBereich, aobsfRangMengeGruppe,
      aobsfRangMengeUntergruppe, aobsfRangMengeObergruppe, aobsfRangMengeGBereich,
      aobsfRangRohertragGruppe, aobsfRangRohertragUntergruppe, aobsfRangRohertragObergruppe,
      aobsfRangRohertragGBereich, aobsfRangDBGruppe, aobsfRangDBUntergruppe, aobsfRangDBObergruppe,
      aobsfRangDBGBereich, aobsfUmsatz, aobsfMenge, aobsfRohertrag)
VENUM(TSearchArtikelAdditField, _saafLangtext, _saafInfo, saafFarbe,
      saafImageId_totalshitslowuselessfromversion101987, saafLBAlter, saafAltersklasse, saafAKFarbe,
      saafWSImageNr)
VENUM(TSearchArtikelAdditField_FormatierbarerLangtext, saaflLangtextRTFToText)
VENUM(TSearchArtikelAdditField_Feature, saaffEmpty)
// Travels by name ("aptZukunft"), unlike the others.
VENUM(TArtikelPromotionTyp, aptAktuell, aptZukunft, aptVergangen)
