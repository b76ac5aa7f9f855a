/*
 * Resolves shared German texts along two paths. A start-up table is a function-local static: its
 * first call runs Load, FillResStringArray and LoadResString once for each text, and later calls
 * return the same object. The _Bez and Text functions go through ResText instead, which asks for
 * the translation on every call, so they follow a later change of language while the tables do
 * not. A table first used before the translations are installed therefore keeps the German texts
 * until the program ends.
 */
#include "shared/VelkoraConst.h"

#include <QCoreApplication>

namespace VelkoraConst {

// The German text is itself the lookup key within the "VelkoraConst" context. Rewording a text in
// a table detaches it from its translation, and Qt then returns the German text unchanged.
QString LoadResString(const char *source)
{
    return QCoreApplication::translate("VelkoraConst", source);
}

namespace {
// A start-up table is filled once, on its first use, and read-only afterwards.
template<class Table, size_t N>
Table Load(const std::array<const char *, N> &resources)
{
    // N is deduced from both the list of texts and table.texts, so a table declared for 9 entries
    // but given 8 texts does not compile.
    Table table;
    FillResStringArray(resources, table.texts);
    return table;
}
} // namespace

// The static inside the function delays the translation until the first call and is initialised
// only once, even when several threads arrive together.
#define VSTARTUP_TABLE(Name, Table, ...)                                                           \
    const Table &Name()                                                                            \
    {                                                                                              \
        static const Table table = Load<Table>(std::array{__VA_ARGS__});                           \
        return table;                                                                              \
    }

using LagerartTexts = TEnumTextTable<TLagerart, 2>;
using BeschriftungTexts = TEnumTextTable<TLagerKoordinateBeschriftung, 3>;
using PlatzartTexts = TEnumTextTable<TLagerplatzArt, 6>;
using SperrStatusTexts = TEnumTextTable<TLagerplatzSperrStatus, 4>;
using UmlagerungTexts = TEnumTextTable<TUmlagerungTyp, 9>;
using ProzesstypTexts = TEnumTextTable<TLagerbereichProzesstyp, 3>;
using KreditlimitTexts = TEnumTextTable<TAnzeigeKreditlimitVerkauf, 2>;
using ScopeTexts = TEnumTextTable<TBIDCouponsScope, 3>;
using DiscountTexts = TEnumTextTable<TBIDDiscountType, 3, 1>;
using ClearingTexts = TEnumTextTable<TBIDClearingType, 3>;
using AdressCheckTexts = TEnumTextTable<TAdressCheck, 5>;
using SetAufloesungTexts = TEnumTextTable<TVerkaufSetAufloesung, 3>;

// The texts stand in the order of the enumeration values. BIDCouponsDiscountType starts at 1, so
// BDTAmount (1) reads position 0 and BDTFreeShipping (3) reads position 2.
VSTARTUP_TABLE(Lagerarten, LagerartTexts, "Festregal", "Blockregal")
VSTARTUP_TABLE(LagerKoordinateBeschriftungen, BeschriftungTexts, "Frei", "Zahl", "Buchstabe")
VSTARTUP_TABLE(Lagerplatzartnamen, PlatzartTexts, "Greifplatz", "Reserveplatz", "Wareneingang",
               "Abholplatz", "Versandplatz", "Transfer")
VSTARTUP_TABLE(LagerPlatzSperrStatusNamen, SperrStatusTexts, "Aktiv, kann verwendet werden",
               "Gesperrt, Zusammenfassung mit anderen Lagerplatz", "Temporär gesperrt",
               "Dauerhaft gesperrt")
VSTARTUP_TABLE(umlagerungtypnamen, UmlagerungTexts, "Umlagerung", "Nachschub", "Fehlbestand", "EPO",
               "MEPO (Mehrpositionsauftrag)", "Intercompany", "Abholung", "Auftrag",
               "Rücksendung an Lieferanten")
VSTARTUP_TABLE(lagerbereichprozesstypnamen, ProzesstypTexts, "Versand/Abholung", "Retoure",
               "Interim")
VSTARTUP_TABLE(anzeigekreditlimitverkauftexte, KreditlimitTexts,
               "Kreditlimit (Kreditlimit - OP + K.Anz.)",
               "Freies Kreditlimit (Kreditlimit - OP - off. Pos. + Anz.)")
VSTARTUP_TABLE(BIDCouponsScope, ScopeTexts, "Marketplace", "POS", "RetailerShop")
VSTARTUP_TABLE(BIDCouponsDiscountType, DiscountTexts, "Absoluter Rabattbetrag",
               "Prozentualer Rabatt", "Versandkostenfrei")
VSTARTUP_TABLE(BIDCouponsClearingType, ClearingTexts, "Korvanis", "Industrie", "Partner")
VSTARTUP_TABLE(AdressCheckAngaben, AdressCheckTexts, "nicht geprüft", "nicht prüfbar",
               "nicht korrekt", "korrekt", "manuell korrekt")
VSTARTUP_TABLE(VerkaufSetAufloesungTypen, SetAufloesungTexts, "Nicht auflösen",
               "Auf Bestandteile mit Titelsummen auflösen", "Auf Bestandteile mit Preisen auflösen")

TVerkaufTyp VerkaufTypShort2VerkaufTyp(QChar c)
{
    // The position of the code is the ordinal of the kind: 'U' stands at 2 and gives vtAuftrag,
    // 'A' stands at 3 and gives vtAngebot. A blank is a valid code and gives vtNone.
    for (size_t i = 0; i < VerkaufTypenShort.size(); ++i)
        if (c == QLatin1Char(VerkaufTypenShort[i]))
            return TVerkaufTyp(int(i));
    throw Exception(QStringLiteral("verkauftyp nicht gefunden!"));
}

namespace {
template<class E, size_t N>
QString ResText(const std::array<const char *, N> &table, E value)
{
    // These tables start at ordinal 0, so no offset is subtracted as in TEnumTextTable.
    const int index = int(value);
    VASSERT(index >= 0 && index < int(N));
    return LoadResString(table[size_t(index)]);
}
} // namespace

QString WerkstattReparaturArten_Bez(TWerkstattReparaturArten aWerkstattReparaturArten)
{
    return ResText(WerkstattReparaturArten_BezRes, aWerkstattReparaturArten);
}

QString EPOPAusrichtungText(TEPOPAusrichtung aEPOPAusrichtung)
{
    return ResText(EPOPAusrichtungTextRes, aEPOPAusrichtung);
}

QString RechnungsVersandTypesBez(TRechnungsVersandTyp value)
{
    return ResText(RechnungsVersandTypesBezRes, value);
}

QString AufgabenPrioritaetBez(TAufgabenPrioritaet value)
{
    return ResText(AufgabenPrioritaetBezRes, value);
}

} // namespace VelkoraConst
