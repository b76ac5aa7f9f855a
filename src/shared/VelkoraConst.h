#pragma once

#include "shared/VelkoraTypen.h"

#include <QChar>
#include <QString>

#include <array>

// Text tables, one-character document codes and numeric constants shared with the server.
// Resource texts (marked "Res") are the program's translatable texts; the German built-in text is
// the source. The start-up tables hold copies made once, on first use (after the program's
// translations are installed); the Res tables hold the source texts and translate on each use.
namespace VelkoraConst {

// A table of texts indexed by an enumeration whose values run from First to First+N-1.
template<class E, int N, int First = 0>
struct TEnumTextTable
{
    const QString &operator[](E value) const
    {
        const int index = int(value) - First;
        VASSERT(index >= 0 && index < N);
        return texts[size_t(index)];
    }
    static constexpr int Low() { return First; }
    static constexpr int High() { return First + N - 1; }

    std::array<QString, N> texts;
};

// Loads each resource text into the string at the same position.
template<size_t N>
void FillResStringArray(const std::array<const char *, N> &resources,
                        std::array<QString, N> &strings);
QString LoadResString(const char *source);

// Start-up tables.
const TEnumTextTable<TLagerart, 2> &Lagerarten();
const TEnumTextTable<TLagerKoordinateBeschriftung, 3> &LagerKoordinateBeschriftungen();
const TEnumTextTable<TLagerplatzArt, 6> &Lagerplatzartnamen();
const TEnumTextTable<TLagerplatzSperrStatus, 4> &LagerPlatzSperrStatusNamen();
const TEnumTextTable<TUmlagerungTyp, 9> &umlagerungtypnamen();
const TEnumTextTable<TLagerbereichProzesstyp, 3> &lagerbereichprozesstypnamen();
const TEnumTextTable<TAnzeigeKreditlimitVerkauf, 2> &anzeigekreditlimitverkauftexte();
const TEnumTextTable<TBIDCouponsScope, 3> &BIDCouponsScope();
// Indexed 1 to 3: there is no entry for ordinal 0.
const TEnumTextTable<TBIDDiscountType, 3, 1> &BIDCouponsDiscountType();
const TEnumTextTable<TBIDClearingType, 3> &BIDCouponsClearingType();
const TEnumTextTable<TAdressCheck, 5> &AdressCheckAngaben();
const TEnumTextTable<TVerkaufSetAufloesung, 3> &VerkaufSetAufloesungTypen();

// Constant tables, by ordinal.
inline constexpr std::array<char, 18> VerkaufTypenShort = {
        ' ', 'R', 'U', 'A', 'L', 'S', 'G', 'K', 'E', 'V', 'I', 'M', 'D', 'N', 'T', 'F', 'P', 'B'};
inline constexpr std::array<const char *, 11> WerkstattReparaturArten_Short
        = {"G", "K", "L", "R", "W", "N", "V", "O", "E", "D", "T"};
inline constexpr std::array<const char *, 11> WerkstattReparaturArten_BezRes
        = {"Antrag auf Gewährleistung",
           "Antrag auf Kulanz",
           "Lieferung",
           "Rechnung",
           "Wartung",
           "Antrag auf Reklamation",
           "Reparaturkostenermittlung",
           "Antrag auf Geräteschutz",
           "Antrag auf Hersteller-Garantie",
           "DOA",
           "Transportversicherung"};
inline constexpr std::array<const char *, 4> RechnungsVersandTypesBezRes
        = {"per Post", "per E-Mail", "per E-Mail E-Rechnung", "per Peppol E-Rechnung"};
inline constexpr std::array<const char *, 3> AufgabenPrioritaetBezRes
        = {"Niedrig", "Normal", "Hoch"};
inline constexpr std::array<const char *, 5> AufgabenErledigtBez
        = {"0%", "25%", "50%", "75%", "100%"};
inline constexpr std::array<const char *, 2> EPOPAusrichtungTextRes = {"Hochformat", "Querformat"};
inline constexpr std::array<const char *, 4> ArtikelZustandText
        = {"Neu", "B-Ware", "Generalüberholt", "Ausstellung"};
// From ptMonth to ptYear.
inline constexpr std::array<qint64, 4> TestPeriodenProYear = {12, 4, 2, 1};

// The document kind whose code is c (case matters); raises "verkauftyp nicht gefunden!" for a
// character that is no document code.
TVerkaufTyp VerkaufTypShort2VerkaufTyp(QChar c);
QString WerkstattReparaturArten_Bez(TWerkstattReparaturArten aWerkstattReparaturArten);
QString EPOPAusrichtungText(TEPOPAusrichtung aEPOPAusrichtung);
QString RechnungsVersandTypesBez(TRechnungsVersandTyp value);
QString AufgabenPrioritaetBez(TAufgabenPrioritaet value);

// Dates and limits. VertragUnendlichDate is the day number of 31 December 2399.
inline constexpr int VertragUnendlichDate = 182622;
inline constexpr int Max_EAN_Laenge = 14;
inline constexpr int maxjournalsumme = 100000000;
// Association and store numbers.
inline constexpr int RICVerbandnr = 700001;
inline constexpr int RICVirtuellLager = 700003;
inline constexpr int HamaVerbandnr = 703001;
inline constexpr int VivancoVerbandnr = 708739;
inline constexpr int KarstadtVerbandnr = 722616;
inline constexpr int RICStandardEANCOMEDINr = 1000000;
inline constexpr char RICStandardPreislisteKarstadt = '1';
// Categories.
inline constexpr int UrlaubKategorieNr = 1;
inline constexpr int StandardFormatLangtextKat = 1;
inline constexpr int StandardHTMLLangtextKat = 1;
inline constexpr int TivomarkWebEmotionalFLK = 2;
inline constexpr int TivomarkWebTechnischFLK = 3;
inline constexpr int TivomarkWebTeaserFLK = 4;
inline constexpr int TivomarkWebGruppeFLK = 5;
inline constexpr int TivomarkPrintFLK = 6;
inline constexpr int TivomarkPrintGruppe = 7;
// Sales-channel hierarchy.
inline constexpr int Hiernr_Vertriebskanaele = 11;
inline constexpr int letztebenenr_vertriebskanaele = 21;
inline constexpr int vorletztebenenr_vertriebskanaele = 20;
inline constexpr int vorvorletztebenenr_vertriebskanaele = 19;
// Article picture kinds.
inline constexpr int cAGStandardbild = 121;
inline constexpr int cAGWeiteresBild = 122;
inline constexpr int cAGEnergielabelGross = 123;
inline constexpr int cAGEnergielabelPfeilLinks = 124;
inline constexpr int cAGEnergielabelPfeilRechts = 125;
inline constexpr int cAGUSKFSK = 193;
inline constexpr int cAGTestLogo = 194;
inline constexpr int cAGAwardLogo = 195;
inline constexpr int cAGDimensionszeichnung = 196;
// Image indexes and sounds.
inline constexpr int Rechbucharbzeit_imageindex_start = 94;
inline constexpr int Rechbucharbzeit_imageindex_pause = 93;
inline constexpr int IDArtikelNichtGefunden_wav = 1;
inline constexpr int IDBitteSerienNummerScan_wav = 2;
// Customer cards.
inline constexpr int KundenKartenTypAndere = 0;
inline constexpr int kktWinCard = 1;
inline constexpr int kktWerkmarktDirekt = 2;
inline constexpr int KundenKartenTypKorvanisNAHDA = 4;
// Shipping, fees, surcharges.
inline constexpr int VersandserviceNrNormal = 1;
inline constexpr int VersandserviceNrExpress = 2;
inline constexpr int VerkaufGebuehrTypMarktplatzgebuehr = 1;
inline constexpr int Rohstoff_Kupferzuschlag = 0;
// Leasing providers.
inline constexpr int WertgarantieLeasingAnbieterNr = 19;
inline constexpr int WertgarantieLeasingArbeitnehmerID = 425;
inline constexpr int JobradLeasingAnbieterNr = 9;

template<size_t N>
void FillResStringArray(const std::array<const char *, N> &resources,
                        std::array<QString, N> &strings)
{
    for (size_t i = 0; i < N; ++i)
        strings[i] = LoadResString(resources[i]);
}

} // namespace VelkoraConst
