#pragma once

#include "datasnap/ContractTypes.h"

// The program-wide enumerations shared with the server. Their value names travel on the wire
// and screens build labels from them, so they keep their spelling, odd ones included; where an
// enumeration travels as an ordinal, its order is the wire format too.

// Sales, documents and customers.
VENUM(TVerkaufTyp, vtNone, vtRechnung, vtAuftrag, vtAngebot, vtLieferschein, vtReservierung,
      vtGarantie, vtKulanz, vtSets, vtVertrag, vtIntern, vtMietkauf, vtDeleted, vtBNAuftrag,
      vtRetourenAnlieferung, vtFilialUmlagerung, vtProduktionsauftrag, vtProduktionsverbrauch)
VENUM(TVerkaufLieferArt, vlaMitnahme, vlaAbholung, vlaAuslieferung, vlaRueckholung,
      vlaStreckenlieferung)
VENUM(TVerkaufVersandTyp, vvtKeinTermin, vvtTerminangabe, vvtAbrufDurchKunde, vvtSofort,
      vvtTermincontainer)
VENUM(TSearchBelegArt, sbaAlles, sbaRechnungen, sbaLieferscheine, sbaAuftraege, sbaReservierungen,
      sbaAngebote, sbaGarantie, sbaKulanz, sbaIntern, sbaMietkauf, sbaBNAuftraege,
      sbaRetAnlieferungen, sbaFilialUmlagerungen, sbaProduktionsauftraege,
      sbaProduktionsverbraeuche, sbaAuftraegeRechnungen)
VENUM(TErledigt, eUnerledigt, eErledigt, eTeilweiseErledigt)
VENUM(TSerNrPflicht, snpKeine, snpVerkauf, snpEinkaufVerkauf)
VENUM(TVersicherungsVermarktungsTyp, vvtNone, vvtWertgarantie, vvtAssurant, vvtAqilo, vvtAssona,
      vvtAssonaSOAP, vvtWertgarantieWEB, vvtDFV, vvtGarant, vvtAqiloWEB, vvtWertgarantieDGG)
VENUM(TSuperkasseSchema, ssVerkaufend, ssSuperkasse, ssHandy, ssNurZahlung, ssVelkoraWeb,
      ssVelkoraWebSelfCheckout)
VENUM(TRechnungsVersandTyp, rvtPerPost, rvtPerEmail, rvtPerEmailERechnung, rvtPerPeppolERechnung)
VENUM(TVerkaufSetAufloesung, vsaNichtAufloesen, vsaTitelsummen, vsaPreise)
VENUM(TAnzeigeKreditlimitVerkauf, akvKreditlimit, akvFreiesKreditlimit)
VENUM(TAdressCheck, acNichtGeprueft, acNichtPruefbar, acNichtKorrekt, acKorrekt, acManuellKorrekt)
VENUM(TBIDCouponsScope, BCSMarketplace, BCSPOS, BCSRetailerShop)
VENUM(TBIDDiscountType, BDTAmount = 1, BDTPercentage, BDTFreeShipping)
VENUM(TBIDClearingType, BCTKorvanis, BCTIndustry, BCTPartner)
VENUM(TArtikelZustand, azNew, azUsed, azRefurbished, azExhibition)
VENUM(TArtikelDetail, adZusatzOption, adAehnlich, adNachfolger, adVorgaeger, adKettArtikelAbsatz,
      adUnsinn, adKettArtikelEinkauf, adSetPosition, adVerpackungsEinheit, adDienstleistung,
      adVersicherung, adLieferung, adAndererZustand, adIdentisch)
VENUM(TEKSehenWunsch, ekswNichtSehen, ekswSehen, ekswSehenAlt, ekswVerschluesselt,
      ekswVerschluesseltAlt, ekswFalsch)
VENUM(TSoftwareLieferantTyp, sltZOQ, sltMirt, sltQx)

// Purchasing.
VENUM(TEinkaufsArt, eaZugang, eaBestellung, eaBestellwunsch, eaDispo, eaInventur, eaEntnahme,
      eaRueckgabe, eaUmlagerung, eaKorrektur, eaVirtuelleBestellung, eaPreisanfrage,
      eaLieferangebot, eaLagerDifferenzAusgleich, eaBestandsFuehrungUmschalten, eaICVerrechnung,
      eaKorvanisPrepaid, eaKorvanisCR, eaKorvanisOrder, eaKorvanisPowerseller, eaBestandsaufloesung,
      eaBestellQuittierung, eaKommissionszugang, eaBestellung_Umlagerung,
      eaBestellwunsch_Umlagerung, eaAutoZugang, eaKommissionsentnahme,
      eaKommissionsBestandsaufloesung, eaKommissionsBestandsFuehrungUmschalten, eaWarenkorb,
      eaSperrbestandEinlagern, eaSperrbestandRuecksenden, eaBestellnummerVorreservierung,
      eaBestellungproduktion, eaZugangProduktion, eaBestellanforderungproduktion)
VENUM(TSearchEinkaufArt, seaAlles, seaZugang, seaBestellung, seaBestellwunsch, seaDispo,
      seaVirtuelleBestellung, seaPreisanfrage, seaLieferngebot, seaBestellQuittierung,
      seaKommissionszugang, seaWarenkorb)

// Warehouse.
VENUM(TLagerart, laFestregal, laBlockregal)
VENUM(TLagerKoordinateBeschriftung, lkbFrei, lkbZahl, lkbBuchstabe)
VENUM(TLagerplatzArt, lpaGreifplatz, lpaReserveplatz, lpaWareneingang, lpaAbholplatz,
      lpaVersandplatz, lpaTransfer)
VENUM(TLagerplatzSperrStatus, lpssAktiv, lpssZusammengefasst, lpssTemporaer, lpssDauerhaft)
VENUM(TUmlagerungTyp, lputUmlagerung, utNachschub, utFehlbestand, utEPO, utMEPO, utIntercompany,
      utAbholung, utAuftrag, utRuecksendung)
VENUM(TLagerbereichProzesstyp, lbptVersandAbholung, lbptRetoure, lbptInterim)

// Workshop, appointments, projects and tasks.
VENUM(TWerkstattReparaturArten, wraGarantie, wraKulanz, wraLieferung, wraRechnung, wraWartung,
      wraReklamation, wraKostenvoranschlag, wraVollschutz, wraGarantieEcht, wraDOA,
      wraTransportversicherung)
VENUM(TWerkstattAuftragSubType, wastDefault, wastInnendienst, wastAussendienst, wastEinsendung,
      wastKVABestaetigung, wastRuecksendung, wastEinsendungMahnstufe1, wastEinsendungMahnstufe2,
      wastEinsendungMahnstufe3, wastUmlagerung, wastPDF)
VENUM(TWerkstattField, wfATyp, wfVDatum, wfKundnr, wfArtikel, wfFabrikat, wfFehlerinfo, wfAuftragg,
      wfProtokol, wfGernr, wfZubehoer, wfTechnikernr, wfAnnehmernr, wfRepart, wfSonst, wfStatus,
      wfFiliale, wfAnnahmeort, wfGeraeteart, wfArtnr, wfBemerkung, wfLagerortFiliale,
      wfLagerortLager, wfBesitzer, wfVersandFiliale, wfKundAnsprechNr, wfRechNr, wfRechPos, wfPrior,
      wfLeihGeraet, wfExtBelegNr, wfContactNr, wfKostenGrenze, wfZustand, wfADID)
VENUM(TTerminField, tfNr, tfBezeichnung, tfBeginn, tfEnde, tfPrioritaet, tfAnlegernr,
      tfZeitspannenr, tfKategorienr, tfInfo, tfGleittermin, tfDauer, tfOrtnr, tfUid, tfAnonymer,
      tfDeadline, tfOrtteilNr, tfFixTermin, tfErinnerung, tfStatus)
VENUM(TProjektField, pfBez, pfBeginn, pfEnde, pfAuslist, pfInfo, pfExtProjNr, pfKundNr)
VENUM(TAufgabenPrioritaet, apNiedrig, apNormal, apHoch)
VENUM(TAufgabenErledigt, ae0, ae25, ae50, ae75, ae100)
VENUM(TEPOPAusrichtung, epopaHochformat, epopaQuerformat)

// Analytics and classification.
VENUM(TFilialUebersichtWertTyp, fuwtNetto, fuwtBrutto, fuwtRohertrag, fuwtMenge, fuwtDB, fuwtDBV)
VENUM(TFilialUebersichtAnteilTyp, fuatAbsolut, fuatFlaeche, fuatMA)
VENUM(TEbeneType, etNone, etAlles, etGBereich, etObergruppe, etUntergruppe, etGruppe)
// pt_Count is the number of the others.
VENUM(TPeriodenTyp, ptMonth, ptQuartal, ptHalfYear, ptYear, pt_Count)
VENUM(THierarchieTyp, htGruppen, htKonten, htKunden, htAnalysen, htArtikel, htLieferanten,
      htArtEigenschaften, htKundEigenschaften, htGrupEigenschaften, htRechEigenschaften,
      htPersonalGrafiken, htKundeGrafiken, htLieferantGrafiken, htArtikelGrafiken,
      htFilialeGrafiken, htFabrikatGrafiken, htLiefEigenschaften, htProjektEigenschaften,
      htFarbenGrafiken, htGruppenGrafiken, htUntergruppenGrafiken, htObergruppenGrafiken,
      htGBereicheGrafiken, htRechProfil, htSchadensfallGrafiken, htProduktweltenGrafiken,
      htEinkaufEigenschaften, htArtikelselektionen, htWalletGrafiken, htRegalGrafiken,
      htFilialeigenschaften, htEbeneKategorieGrafiken, htLeasingEigenschaften)
VENUM(THierarchieWertTyp, hwtReserved, hwtLogic, hwtText, hwtLangtext, hwtDatum, hwtFloat,
      hwtTextDropDown, hwtFloatDropDown)
VENUM(TKaufberaterTyp, kbtAbsolute, kbtPercent)
