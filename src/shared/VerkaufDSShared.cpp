/*
 * Registers the sale contracts with their field names and implements the calculations on them. A
 * TArtikelItem keeps its optional values as nullable objects behind QVariant properties, and its
 * price, delivery and serial number methods read those properties. TArtikelList owns positions of
 * both kinds, gives them their ids in Add and evaluates only the article positions for deposits
 * and delivery links. Mobile contract data is kept inside a position as JSON text and is decoded
 * on each access. The remaining types carry payments, taxes, coupons and the delivery time
 * planning, mostly as plain data.
 */
#include "shared/VerkaufDSShared.h"

#include "datasnap/ContractJson.h"
#include "datasnap/ContractRegistry.h"

#include <cmath>
#include <map>

namespace {
// The nullable-field rule: nil until first written; the first write creates the object.
template<class N>
QVariant GetNullable(const std::unique_ptr<N> &field)
{
    // A field that was never written gives an invalid QVariant, so callers test with
    // VariantConvert::IsNull and need not know whether the object exists.
    return field ? field->GetAsVariant() : QVariant();
}

// Writing null creates the object too. The setters never bring a field back to nil, so code that
// tests the pointer itself sees a difference between "never written" and "written as null".
template<class N>
void SetNullable(std::unique_ptr<N> &field, const QVariant &value)
{
    if (!field)
        field = std::make_unique<N>();
    field->SetAsVariant(value);
}
} // namespace

// The strings are the registered names of the unit, the class and the fields. They are independent
// of the C++ identifiers, so renaming a member must leave its string as it is.
VDEFINE_CONTRACT(TVerkaufItemAnc,
                 ClassBuilder<TVerkaufItemAnc>("VerkaufDSSharedU", "TVerkaufItemAnc")
                         .Field<&TVerkaufItemAnc::fid>("fid")
                         .Field<&TVerkaufItemAnc::fmainid>("fmainid")
                         .Field<&TVerkaufItemAnc::frealid>("frealid")
                         .Field<&TVerkaufItemAnc::text>("text")
                         .Flags(ClassInfo::RefCounted))
VREGISTER_CONTRACT(TVerkaufItemAnc);

// Lists the concrete kinds a value declared as TVerkaufItemAnc can have. Each entry is the unit
// name, a dot and the class name, and has to match the names given to ClassBuilder for that class.
// A further kind needs an entry here and a larger array size in the declaration.
const std::array<JSONDerivedTypeAttribute, 2> &TVerkaufItemAnc::DerivedTypes()
{
    static const std::array<JSONDerivedTypeAttribute, 2> types
            = {JSONDerivedTypeAttribute("VerkaufDSSharedU.TVerkaufTextItem"),
               JSONDerivedTypeAttribute("VerkaufDSSharedU.TArtikelItem")};
    return types;
}

// TArtikelList checks for duplicate ids only in Add. Changing the id of a position that is already
// in a list bypasses that check, so the caller must keep it unique.
void TVerkaufItemAnc::Setid(const QVariant &value)
{
    SetNullable(fid, value);
}

void TVerkaufItemAnc::Setmainid(const QVariant &value)
{
    SetNullable(fmainid, value);
}

void TVerkaufItemAnc::Setrealid(const QVariant &value)
{
    SetNullable(frealid, value);
}

// Adds no fields to the base. The separate type still matters, because TArtikelList tells text
// lines from articles by their class and leaves the text lines out of its calculations.
VDEFINE_CONTRACT(TVerkaufTextItem,
                 ClassBuilder<TVerkaufTextItem>("VerkaufDSSharedU", "TVerkaufTextItem")
                         .Base<TVerkaufItemAnc>())
VREGISTER_CONTRACT(TVerkaufTextItem);

// Registered under the name of the generic pair type and not under TSerNrPair, which is only the
// C++ name. Key is the serial number and Value tells whether it is selected.
VDEFINE_RECORD(TSerNrPair, RecordBuilder<TSerNrPair>("System.Generics.Collections",
                                                     "TPair<System.string,System.Boolean>")
                                   .Field<&TSerNrPair::Key>("Key")
                                   .Field<&TSerNrPair::Value>("Value"))

VDEFINE_RECORD(THandyData, RecordBuilder<THandyData>("VerkaufDSSharedU", "THandyData")
                                   .Field<&THandyData::providernr>("providernr")
                                   .Field<&THandyData::vertragsartnr>("vertragsartnr")
                                   .Field<&THandyData::tarifartnr>("tarifartnr")
                                   .Field<&THandyData::tarifnr>("tarifnr")
                                   .Field<&THandyData::imeiartnr>("imeiartnr")
                                   .Field<&THandyData::geschaeftsfall>("geschaeftsfall")
                                   .Field<&THandyData::vonummer>("vonummer")
                                   .Field<&THandyData::KundenNr>("KundenNr")
                                   .Field<&THandyData::KundenKontoNr>("KundenKontoNr")
                                   .Field<&THandyData::kartennr>("kartennr")
                                   .Field<&THandyData::RahmenvertragsNr>("RahmenvertragsNr")
                                   .Field<&THandyData::Rufnummer>("Rufnummer")
                                   .Field<&THandyData::info>("info")
                                   .Field<&THandyData::imeinummer>("imeinummer")
                                   .Field<&THandyData::referenznummer>("referenznummer")
                                   .Field<&THandyData::tarifinfo>("tarifinfo")
                                   .Field<&THandyData::Kennwort>("Kennwort")
                                   .Field<&THandyData::Vertragsinfo>("Vertragsinfo")
                                   .Field<&THandyData::tarifBEZ>("tarifBEZ")
                                   .Field<&THandyData::providerBEZ>("providerBEZ")
                                   .Field<&THandyData::tarifartBEZ>("tarifartBEZ")
                                   .Field<&THandyData::vertragsartBEZ>("vertragsartBEZ")
                                   .Field<&THandyData::paketpreis>("paketpreis")
                                   .Field<&THandyData::optpraemiennrs>("optpraemiennrs")
                                   .Field<&THandyData::ProvisionssummeManuelleEingabe>(
                                           "ProvisionssummeManuelleEingabe")
                                   .Field<&THandyData::allimeis>("allimeis")
                                   .Field<&THandyData::Generated>("Generated")
                                   .Field<&THandyData::editedbruttopreis>("editedbruttopreis"))

VDEFINE_CONTRACT(THandyDataWrap, ClassBuilder<THandyDataWrap>("VerkaufDSSharedU", "THandyDataWrap")
                                         .Field<&THandyDataWrap::fhandydata>("fhandydata"))
VREGISTER_CONTRACT(THandyDataWrap);

// The id fields and the text come from the base, so they are not repeated here. The mobile
// contract data appears only as the text field fHandyDataJSON; its record is not a field of the
// position. The capitals in the names are irregular (fliefertyp beside FLieferKundNr) and have to
// stay that way.
VDEFINE_CONTRACT(TArtikelItem,
                 ClassBuilder<TArtikelItem>("VerkaufDSSharedU", "TArtikelItem")
                         .Base<TVerkaufItemAnc>()
                         .Field<&TArtikelItem::fHandyDataJSON>("fHandyDataJSON")
                         .Field<&TArtikelItem::fLieferVon>("fLieferVon")
                         .Field<&TArtikelItem::fLieferBis>("fLieferBis")
                         .Field<&TArtikelItem::fdauer>("fdauer")
                         .Field<&TArtikelItem::fVerkaufPersonal>("fVerkaufPersonal")
                         .Field<&TArtikelItem::fpreis>("fpreis")
                         .Field<&TArtikelItem::fminpreis>("fminpreis")
                         .Field<&TArtikelItem::frabatt>("frabatt")
                         .Field<&TArtikelItem::fmenge>("fmenge")
                         .Field<&TArtikelItem::fpartialrabatt>("fpartialrabatt")
                         .Field<&TArtikelItem::ffiliale>("ffiliale")
                         .Field<&TArtikelItem::flager>("flager")
                         .Field<&TArtikelItem::fLieferArtGroup>("fLieferArtGroup")
                         .Field<&TArtikelItem::FLieferKundNr>("FLieferKundNr")
                         .Field<&TArtikelItem::FLieferAddresse>("FLieferAddresse")
                         .Field<&TArtikelItem::fversandtyp>("fversandtyp")
                         .Field<&TArtikelItem::fmodified>("fmodified")
                         .Field<&TArtikelItem::fIsAnzahlung>("fIsAnzahlung")
                         .Field<&TArtikelItem::fIsLiefeArtikel>("fIsLiefeArtikel")
                         .Field<&TArtikelItem::fkeeplocalchanges>("fkeeplocalchanges")
                         .Field<&TArtikelItem::fBestellAnf>("fBestellAnf")
                         .Field<&TArtikelItem::fPosVerkaufer>("fPosVerkaufer")
                         .Field<&TArtikelItem::fPosVerkauferName>("fPosVerkauferName")
                         .Field<&TArtikelItem::fGrundpreis>("fGrundpreis")
                         .Field<&TArtikelItem::fcontainer>("fcontainer")
                         .Field<&TArtikelItem::fzeitraum>("fzeitraum")
                         .Field<&TArtikelItem::fterminkategorie>("fterminkategorie")
                         .Field<&TArtikelItem::versich_zuordnr>("versich_zuordnr")
                         .Field<&TArtikelItem::fimageid>("fimageid")
                         .Field<&TArtikelItem::fprojektnr>("fprojektnr")
                         .Field<&TArtikelItem::fIsReadOnly>("fIsReadOnly")
                         .Field<&TArtikelItem::DBNR>("DBNR")
                         .Field<&TArtikelItem::preiseinheit>("preiseinheit")
                         .Field<&TArtikelItem::abgegangen>("abgegangen")
                         .Field<&TArtikelItem::Bez>("Bez")
                         .Field<&TArtikelItem::Fabrikat>("Fabrikat")
                         .Field<&TArtikelItem::Langtext>("Langtext")
                         .Field<&TArtikelItem::EAN>("EAN")
                         .Field<&TArtikelItem::SerNrRequired>("SerNrRequired")
                         .Field<&TArtikelItem::sernrlist>("sernrlist")
                         .Field<&TArtikelItem::artnr>("artnr")
                         .Field<&TArtikelItem::einkaufpreis>("einkaufpreis")
                         .Field<&TArtikelItem::mwst>("mwst")
                         .Field<&TArtikelItem::ofabgangmenge>("ofabgangmenge")
                         .Field<&TArtikelItem::ofrechmenge>("ofrechmenge")
                         .Field<&TArtikelItem::netto>("netto")
                         .Field<&TArtikelItem::brutto>("brutto")
                         .Field<&TArtikelItem::db>("db")
                         .Field<&TArtikelItem::rohertrag>("rohertrag")
                         .Field<&TArtikelItem::aufschlag>("aufschlag")
                         .Field<&TArtikelItem::netto_orig>("netto_orig")
                         .Field<&TArtikelItem::brutto_orig>("brutto_orig")
                         .Field<&TArtikelItem::verfbestand>("verfbestand")
                         .Field<&TArtikelItem::fliefertyp>("fliefertyp")
                         .Field<&TArtikelItem::fwafiliale>("fwafiliale")
                         .Field<&TArtikelItem::fwalager>("fwalager")
                         .Field<&TArtikelItem::LieferKommentar>("LieferKommentar")
                         .Field<&TArtikelItem::TerminTyp>("TerminTyp")
                         .Field<&TArtikelItem::VersicherungsTyp>("VersicherungsTyp")
                         .Field<&TArtikelItem::rabattdruckprozent>("rabattdruckprozent")
                         .Field<&TArtikelItem::rabattfaehig>("rabattfaehig")
                         .Field<&TArtikelItem::menge_ganzzahlig>("menge_ganzzahlig")
                         .Field<&TArtikelItem::fTerminContainerInfo>("fTerminContainerInfo"))
VREGISTER_CONTRACT(TArtikelItem);

TArtikelItem::TArtikelItem() = default;

// The amount goes through SetMenge, so its object exists afterwards even for a null amount. No
// price is set here, and sumpreis gives null until one is.
TArtikelItem::TArtikelItem(qint32 aartnr, const QVariant &amenge)
    : artnr(aartnr)
{
    SetMenge(amenge);
}

// Prices apply to a number of units, the price unit. A price of 250 per 100 units, an amount of 40
// and a discount of 10 percent give 250 / 100 * 40 = 100 and then 100 * 0.9 = 90. The result is
// not rounded.
double TArtikelItem::CalcGesamtPreisAdv(double apreis, double apreiseinheit, double amenge,
                                        const QVariant &arabattperc)
{
    // This test comes before the one for the price unit, so a position without a price gives 0
    // even if its price unit is 0, and no exception is raised.
    if (apreis == 0)
        return 0;
    // Dividing by a price unit of 0 would give an infinite price that no screen or server call
    // can use; say what is wrong instead.
    if (apreiseinheit == 0)
        throw Exception(QStringLiteral("Die Preiseinheit der Position ist 0; der Gesamtpreis "
                                       "lässt sich nicht berechnen."));
    double result = apreis / apreiseinheit * amenge;
    // A null discount leaves the price as it is. The percentage is not limited: 100 gives 0, a
    // negative value acts as a surcharge (-10 multiplies by 1.1), and a value above 100 turns the
    // sign.
    if (!VariantConvert::IsNull(arabattperc))
        result = result * (1 - VariantConvert::ToDouble(arabattperc) / 100);
    return result;
}

// Takes only the price from the caller; price unit, amount and discount are those of this
// position. This allows another price, such as the minimum price, to be totalled on the same
// terms. PartialRabatt does not enter the calculation.
double TArtikelItem::CalcGesamtPreis(double apreis) const
{
    return CalcGesamtPreisAdv(apreis, preiseinheit, VariantConvert::ToDouble(Menge()), rabatt());
}

QVariant TArtikelItem::sumpreis() const
{
    // A missing price gives a null total and not 0, so callers can tell "no price yet" from "free
    // of charge".
    const QVariant p = preis();
    if (VariantConvert::IsNull(p))
        return QVariant();
    return CalcGesamtPreis(VariantConvert::ToDouble(p));
}

bool TArtikelItem::IsAbholung() const
{
    return LieferArtTyp() == TVerkaufLieferArt::vlaAbholung;
}

// Collections from the customer and direct shipments count as deliveries as well; only taking the
// goods along and picking them up do not. HasUnsetTermin and LieferConnections both build on this
// grouping, so a change here alters both.
bool TArtikelItem::IsAuslieferung() const
{
    const TVerkaufLieferArt art = LieferArtTyp();
    return art == TVerkaufLieferArt::vlaAuslieferung || art == TVerkaufLieferArt::vlaRueckholung
           || art == TVerkaufLieferArt::vlaStreckenlieferung;
}

// Tells whether a delivery still lacks a detail of its appointment. The checks run from general to
// special: the delivery kind first, then the three values each delivery needs, then those needed
// for one kind of appointment.
bool TArtikelItem::HasUnsetTermin() const
{
    if (!IsAuslieferung())
        return false;
    auto isnull = [](const QVariant &v) {
        return VariantConvert::IsNull(v);
    };
    // One missing value is enough. A delivery with a shipping kind and a start but no end still
    // counts as unset.
    if (isnull(VersandTyp()) || isnull(LieferVon()) || isnull(LieferBis()))
        return true;
    // Only TerminTyp 4 also needs the container number and the appointment category. The number of
    // the container's period is not looked at, so its absence alone does not make the appointment
    // unset.
    return TerminTyp == 4
           && (isnull(TermincontainerNr()) || isnull(TermincontainerTerminkategorie()));
}

// Takes the ordinal as a plain number, so callers can pass a stored value without converting it.
// Two kinds begin with A, which is why they get the longer forms "Ab" and "Aus".
QString TArtikelItem::LeferArtTypShortName(int aliefertyp)
{
    switch (TVerkaufLieferArt(aliefertyp)) {
    case TVerkaufLieferArt::vlaMitnahme:
        return QStringLiteral("M");
    case TVerkaufLieferArt::vlaAbholung:
        return QStringLiteral("Ab");
    case TVerkaufLieferArt::vlaAuslieferung:
        return QStringLiteral("Aus");
    case TVerkaufLieferArt::vlaRueckholung:
        return QStringLiteral("R");
    case TVerkaufLieferArt::vlaStreckenlieferung:
        return QStringLiteral("S");
    }
    // Reached for numbers outside the enumeration, such as 7. The switch has no default branch, so
    // compilers that check enumerations can warn when a new kind is not handled.
    return QStringLiteral("NA");
}

// Takes over the values of another position field by field. Fields not named here keep their value
// in the target, among them artnr, Menge and realid. The source must be a different object,
// because the serial numbers and the salespeople of the target are cleared before those of the
// source are read. A new field of TArtikelItem has to be added here by hand if it is to be copied.
void TArtikelItem::CopyFrom(const TArtikelItem &aitem)
{
    // A source without an id must not wipe out the id of the target: a target that already belongs
    // to a TArtikelList would then fail the check in IdOf at the next Add.
    if (!VariantConvert::IsNull(aitem.id()))
        Setid(aitem.id());
    if (!VariantConvert::IsNull(aitem.mainid()))
        Setmainid(aitem.mainid());
    Bez = aitem.Bez;
    preiseinheit = aitem.preiseinheit;
    Fabrikat = aitem.Fabrikat;
    netto = aitem.netto;
    brutto = aitem.brutto;
    db = aitem.db;
    rohertrag = aitem.rohertrag;
    aufschlag = aitem.aufschlag;
    // Nullable values are copied through getter and setter, not by pointer, because each position
    // owns its objects. A value the source never had is written as null, which replaces an older
    // value in the target.
    Setminpreis(aitem.minpreis());
    einkaufpreis = aitem.einkaufpreis;
    Setpreis(aitem.preis());
    Setrabatt(aitem.rabatt());
    fmodified = aitem.fmodified;
    SetFiliale(aitem.Filiale());
    SetLager(aitem.Lager());
    SetLieferArtGroup(aitem.LieferArtGroup());
    SetLieferArtTyp(aitem.LieferArtTyp());
    SetLieferKundNr(aitem.LieferKundNr());
    SetLieferAddresse(aitem.LieferAddresse());
    SetVersandTyp(aitem.VersandTyp());
    SetLieferVon(aitem.LieferVon());
    SetLieferBis(aitem.LieferBis());
    fIsAnzahlung = aitem.fIsAnzahlung;
    SerNrRequired = aitem.SerNrRequired;
    LieferKommentar = aitem.LieferKommentar;
    TerminTyp = aitem.TerminTyp;
    mwst = aitem.mwst;
    Langtext = aitem.Langtext;
    brutto_orig = aitem.brutto_orig;
    netto_orig = aitem.netto_orig;
    rabattdruckprozent = aitem.rabattdruckprozent;
    rabattfaehig = aitem.rabattfaehig;
    menge_ganzzahlig = aitem.menge_ganzzahlig;
    // Emptied first so that the target ends up with exactly the numbers of the source, including
    // their selection, and not with the sum of both lists.
    ClearSerItems();
    for (const TSerNrPair &pair : aitem.sernrlist)
        AddSerItem(pair.Key, pair.Value);
    // The salespeople are replaced, not appended to: copying twice must not list them twice.
    TKeyValueList &personal = VerkaufPersonal();
    personal.Clear();
    // The field is read directly because VerkaufPersonal() is not const and would create a list in
    // the source. Each entry is built anew, so the two positions share no objects, and empty
    // entries are dropped.
    if (aitem.fVerkaufPersonal)
        for (const auto &kv : aitem.fVerkaufPersonal->Values)
            if (kv)
                personal.Add(TKeyValue::createfrom(kv->Key, kv->Value));
    fkeeplocalchanges = aitem.fkeeplocalchanges;
    fBestellAnf = aitem.fBestellAnf;
    SetPositionsVerkaufer(aitem.PositionsVerkaufer());
    fPosVerkauferName = aitem.fPosVerkauferName;
    fGrundpreis = aitem.fGrundpreis;
    SetWALager(aitem.WALager());
    SetWAFiliale(aitem.WAFiliale());
    fIsLiefeArtikel = aitem.fIsLiefeArtikel;
    SetTermincontainerNr(aitem.TermincontainerNr());
    SetTermincontainerZeitraumNr(aitem.TermincontainerZeitraumNr());
    SetTermincontainerTerminkategorie(aitem.TermincontainerTerminkategorie());
    SetDauer(aitem.Dauer());
    SetVers_Zuordnr(aitem.Vers_Zuordnr());
    VersicherungsTyp = aitem.VersicherungsTyp;
    fIsReadOnly = aitem.fIsReadOnly;
    // Copying the text is enough for an independent copy of the mobile contract data, since
    // HandyData() decodes a fresh record from it on every call.
    fHandyDataJSON = aitem.fHandyDataJSON;
    DBNR = aitem.DBNR;
    verfbestand = aitem.verfbestand;
    SetImageID(aitem.ImageID());
    SetPartialRabatt(aitem.PartialRabatt());
}

// Creates the list on first access, so callers can add to it at once. The returned reference
// belongs to the position and is valid only as long as the position lives. Const methods test
// fVerkaufPersonal itself instead.
TKeyValueList &TArtikelItem::VerkaufPersonal()
{
    if (!fVerkaufPersonal)
        fVerkaufPersonal = std::make_unique<TKeyValueList>();
    return *fVerkaufPersonal;
}

// Converts the keys of the salespeople list to numbers in list order. A position without a list
// gives an empty result. One bad key makes the whole call fail, so callers never get a partial
// list.
std::vector<qint32> TArtikelItem::VerkaufPersonalIDArray() const
{
    std::vector<qint32> ids;
    if (!fVerkaufPersonal)
        return ids;
    for (const auto &kv : fVerkaufPersonal->Values) {
        // ok stays false for an empty entry because toInt is not called then, so that entry raises
        // the same exception as a key that is no number. " 17 " gives 17, while "17a" and a blank
        // key are refused.
        bool ok = false;
        const qint32 id = kv ? kv->Key.trimmed().toInt(&ok) : 0;
        if (!ok)
            throw Exception(QStringLiteral("\"%1\" ist keine gültige Personalnummer")
                                    .arg(kv ? kv->Key : QString()));
        ids.push_back(id);
    }
    return ids;
}

// Does not look for an existing entry: adding the same number twice gives two entries, and both
// count if both are selected.
void TArtikelItem::AddSerItem(const QString &key, bool val)
{
    sernrlist.push_back({key, val});
}

int TArtikelItem::SelectedNumbersCount() const
{
    return int(std::count_if(sernrlist.begin(), sernrlist.end(),
                             [](const TSerNrPair &p) { return p.Value; }));
}

// Collects the selected numbers in list order. With A selected, B not and C selected the result is
// the list A, C, and SelectedNumbersCount gives 2.
QVariant TArtikelItem::SernrAsVariant() const
{
    QVariantList selected;
    for (const TSerNrPair &p : sernrlist)
        if (p.Value)
            selected.append(p.Key);
    // No selection gives null and not an empty list, so the caller can test the result like any
    // other missing value.
    return selected.isEmpty() ? QVariant() : QVariant(selected);
}

// Decodes the stored JSON on every call and returns a copy. Changing the returned record has no
// effect on the position until it is passed to SetHandyData.
THandyData TArtikelItem::HandyData() const
{
    // Mobile contract data has to be present; callers that are not sure must test fHandyDataJSON
    // first. The second assertion below covers text that is there but yields no object.
    VASSERT_MSG(!fHandyDataJSON.isEmpty(), QStringLiteral("HandyData null!"));
    const auto wrap = ContractJson::ReadNamed<THandyDataWrap>(fHandyDataJSON.toUtf8());
    VASSERT_MSG(wrap, QStringLiteral("HandyData null!"));
    return wrap->fhandydata;
}

// Replaces the whole stored text. The record is put into a THandyDataWrap because HandyData()
// reads that type back; the two methods have to use the same wrapper and the same named format.
void TArtikelItem::SetHandyData(const THandyData &data)
{
    THandyDataWrap wrap;
    wrap.fhandydata = data;
    fHandyDataJSON = QString::fromUtf8(ContractJson::WriteNamed(wrap));
}

// The flag lies inside the JSON text, so the record is decoded, changed and written back as a
// whole, which preserves its other fields. A position without mobile contract data fails in
// HandyData() before anything is written.
void TArtikelItem::SetHandyItemsGenerated(bool value)
{
    THandyData data = HandyData();
    data.Generated = value;
    SetHandyData(data);
}

// Generates the getter and the setter of a nullable property, so that they all follow the rule of
// GetNullable and SetNullable. The setter is named by putting Set before the name unchanged, hence
// Setpreis beside SetMenge.
#define VNULLABLE_PROPERTY(Name, Field)                                                            \
    QVariant TArtikelItem::Name() const                                                            \
    {                                                                                              \
        return GetNullable(Field);                                                                 \
    }                                                                                              \
    void TArtikelItem::Set##Name(const QVariant &value)                                            \
    {                                                                                              \
        SetNullable(Field, value);                                                                 \
    }

// Property and field names often differ, as with TermincontainerNr and fcontainer or Projekt and
// fprojektnr. The second argument decides which value is read and written; a wrong field of a
// nullable type would still compile.
VNULLABLE_PROPERTY(LieferVon, fLieferVon)
VNULLABLE_PROPERTY(LieferBis, fLieferBis)
VNULLABLE_PROPERTY(Dauer, fdauer)
VNULLABLE_PROPERTY(preis, fpreis)
VNULLABLE_PROPERTY(minpreis, fminpreis)
VNULLABLE_PROPERTY(rabatt, frabatt)
VNULLABLE_PROPERTY(Menge, fmenge)
VNULLABLE_PROPERTY(PartialRabatt, fpartialrabatt)
VNULLABLE_PROPERTY(Filiale, ffiliale)
VNULLABLE_PROPERTY(Lager, flager)
VNULLABLE_PROPERTY(LieferArtGroup, fLieferArtGroup)
VNULLABLE_PROPERTY(LieferKundNr, FLieferKundNr)
VNULLABLE_PROPERTY(LieferAddresse, FLieferAddresse)
VNULLABLE_PROPERTY(VersandTyp, fversandtyp)
VNULLABLE_PROPERTY(PositionsVerkaufer, fPosVerkaufer)
VNULLABLE_PROPERTY(TermincontainerNr, fcontainer)
VNULLABLE_PROPERTY(TermincontainerZeitraumNr, fzeitraum)
VNULLABLE_PROPERTY(TermincontainerTerminkategorie, fterminkategorie)
VNULLABLE_PROPERTY(Vers_Zuordnr, versich_zuordnr)
VNULLABLE_PROPERTY(ImageID, fimageid)
VNULLABLE_PROPERTY(Projekt, fprojektnr)
VNULLABLE_PROPERTY(WAFiliale, fwafiliale)
VNULLABLE_PROPERTY(WALager, fwalager)

VDEFINE_RECORD(TIDPair, RecordBuilder<TIDPair>("VerkaufDSSharedU", "TIDPair")
                                .Field<&TIDPair::ID1>("ID1")
                                .Field<&TIDPair::ID2>("ID2"))

VDEFINE_CONTRACT(TArtikelList, ClassBuilder<TArtikelList>("VerkaufDSSharedU", "TArtikelList")
                                       .Base<TRObjArray<TVerkaufItemAnc>>()
                                       .Field<&TArtikelList::maxsavedid>("maxsavedid"))
VREGISTER_CONTRACT(TArtikelList);

namespace {
// Reads the stored number without going through a QVariant and insists that it is set. Every
// position in a TArtikelList therefore needs an id, because GenerateItemId and ContainsItemId call
// this for all of them.
qint32 IdOf(const TVerkaufItemAnc &item)
{
    VASSERT(item.fid && !item.fid->fisnull);
    return item.fid->fvalue;
}
} // namespace

// Takes ownership of the position and makes sure it has an id that is unique in the list. A
// position without an id gets the next free one; one that brings its own id keeps it if no other
// position uses it.
void TArtikelList::Add(std::unique_ptr<TVerkaufItemAnc> aitem)
{
    // Checked first because the next step already reads the id through the pointer.
    VASSERT(aitem);
    if (VariantConvert::IsNull(aitem->id())) {
        // The new position counts with id 0, so the id is at least 1.
        aitem->Setid(std::max(GenerateItemId(), 1));
    } else {
        // Checked before the position goes in, so that a failed add leaves the list as it was.
        VASSERT(!ContainsItemId(aitem.get()));
    }
    // The base class does the actual storing. aitem is empty after the move, so anything that
    // needs the position has to happen above.
    TRObjArray<TVerkaufItemAnc>::Add(std::move(aitem));
}

// Gives the number after the highest one known. With maxsavedid 12 and positions 3 and 9 the
// result is 13; with maxsavedid 7 it is 10. Starting from maxsavedid keeps ids up to that number
// from being given out again when no position in the list carries them. maxsavedid itself is not
// changed, so two calls without an Add in between give the same number.
qint32 TArtikelList::GenerateItemId() const
{
    qint32 highest = maxsavedid;
    for (const auto &item : Values)
        highest = std::max(highest, IdOf(*item));
    return highest + 1;
}

// Looks for another position with the same id. The pointer comparison leaves out the position
// itself, so the method works for one already in the list as well as for one about to be added.
// The position must have an id.
bool TArtikelList::ContainsItemId(const TVerkaufItemAnc *item) const
{
    const qint32 id = IdOf(*item);
    for (const auto &other : Values)
        if (IdOf(*other) == id && other.get() != item)
            return true;
    return false;
}

// Adds up the totals of the deposit positions, optionally without one of them, for example the one
// being edited.
double TArtikelList::AnzalSumVKnRPreis(const TVerkaufItemAnc *aExceptItem) const
{
    // The exception is recognised by its id and not by its address, so a copy of the position
    // serves as well. Without an exception the variant is invalid and matches no position that has
    // an id.
    const QVariant except = aExceptItem ? aExceptItem->id() : QVariant();
    double sum = 0;
    for (const auto &item : Values) {
        const auto *art = dynamic_cast<const TArtikelItem *>(item.get());
        // Text lines fail the cast and are skipped here, so art can be used without a further
        // check below.
        if (!art || !art->fIsAnzahlung || art->id() == except)
            continue;
        // Uses the same rule as CalcGesamtPreis, discount included. A deposit with a price but a
        // price unit of 0 raises the exception there, and no sum is returned.
        sum += TArtikelItem::CalcGesamtPreisAdv(
                VariantConvert::ToDouble(art->preis()), art->preiseinheit,
                VariantConvert::ToDouble(art->Menge()), art->rabatt());
    }
    return sum;
}

// Links each ordinary delivery position with each delivery charge of the same delivery group. If
// group 1 holds the articles 11 and 12 and the charge 20, the result is (11, 20) and (12, 20). A
// group that has only articles or only charges gives no pair.
std::vector<TIDPair> TArtikelList::LieferConnections() const
{
    // Both kinds are collected first and paired afterwards, because a charge may stand before or
    // after its articles in the list.
    struct Group
    {
        std::vector<qint32> ordinary;
        std::vector<qint32> charges;
    };
    std::map<qint32, Group> groups;
    for (const auto &item : Values) {
        const auto *art = dynamic_cast<const TArtikelItem *>(item.get());
        // Positions that are not delivered or belong to no group are left out; a missing group
        // number must not be taken for a group of its own.
        if (!art || !art->IsAuslieferung() || VariantConvert::IsNull(art->LieferArtGroup()))
            continue;
        Group &g = groups[VariantConvert::ToInt(art->LieferArtGroup())];
        // The pairs carry realid and not the id that Add assigns, so callers must not look up the
        // results with the list's own ids.
        const qint32 realid = VariantConvert::ToInt(art->realid());
        (art->fIsLiefeArtikel ? g.charges : g.ordinary).push_back(realid);
    }
    std::vector<TIDPair> pairs;
    // The map orders the groups by number, and inside a group the order of the list is kept, so
    // the same list always gives the same sequence of pairs.
    for (const auto &[group, g] : groups)
        for (qint32 ordinary : g.ordinary)
            for (qint32 charge : g.charges)
                pairs.push_back({ordinary, charge});
    return pairs;
}

// Built on TArtikelItem and not on the common base as TArtikelList is, so it cannot hold text
// lines and its users need no cast.
VDEFINE_CONTRACT(TArtObjListWrapper,
                 ClassBuilder<TArtObjListWrapper>("VerkaufDSSharedU", "TArtObjListWrapper")
                         .Base<TRObjArray<TArtikelItem>>())
VREGISTER_CONTRACT(TArtObjListWrapper);

// Counting works on the iterators directly because dereferencing them gives the flag alone. With a
// std::map they would give pairs, and this line would not compile.
int TSerNrList::SelectedNumbersCount() const
{
    return int(std::count(fitems.cbegin(), fitems.cend(), true));
}

// Follows the convention of TArtikelItem::SernrAsVariant: a list of the selected numbers, or null
// if there are none. The explicit iterator is needed because a range loop would give the flags
// without the numbers.
QVariant TSerNrList::GetAsVariant() const
{
    QVariantList selected;
    for (auto it = fitems.cbegin(); it != fitems.cend(); ++it)
        if (it.value())
            selected.append(it.key());
    return selected.isEmpty() ? QVariant() : QVariant(selected);
}

VDEFINE_CONTRACT(TIDArray, ClassBuilder<TIDArray>("VerkaufDSSharedU", "TIDArray")
                                   .Field<&TIDArray::Values>("Values")
                                   .Field<&TIDArray::Lieferartikels>("Lieferartikels"))
VREGISTER_CONTRACT(TIDArray);

// Creates the object with both lists empty but present, so the caller can fill them without
// testing the pointers. The object owns the lists.
std::unique_ptr<TIDArray> TIDArray::CreateInstance()
{
    auto obj = std::make_unique<TIDArray>();
    obj->Values = std::make_unique<TGenericList<qint32>>();
    obj->Lieferartikels = std::make_unique<TGenericList<qint32>>();
    return obj;
}

VDEFINE_CONTRACT(TAnzahlung, ClassBuilder<TAnzahlung>("VerkaufDSSharedU", "TAnzahlung")
                                     .Field<&TAnzahlung::Value>("Value")
                                     .Field<&TAnzahlung::ValuePerc>("ValuePerc")
                                     .Field<&TAnzahlung::IsPercValueActive>("IsPercValueActive"))
VREGISTER_CONTRACT(TAnzahlung);

// Stores the three values as given. Neither the amount nor the percentage is calculated from the
// other, so it is up to the caller to pass values that agree.
void TAnzahlung::SetFrom(double aVal, double aValPerc, bool aIsPercValActive)
{
    Value = aVal;
    ValuePerc = aValPerc;
    IsPercValueActive = aIsPercValActive;
}

// The pattern for the small lists below: the entry is a record held by value, described with
// VDEFINE_RECORD, and the list is a contract based on TRArray that adds no fields. Only the list
// is registered with VREGISTER_CONTRACT.
VDEFINE_RECORD(TZahlungItem, RecordBuilder<TZahlungItem>("VerkaufDSSharedU", "TZahlungItem")
                                     .Field<&TZahlungItem::fkontonr>("fkontonr")
                                     .Field<&TZahlungItem::fbetrag>("fbetrag"))
VDEFINE_CONTRACT(TZahlungList, ClassBuilder<TZahlungList>("VerkaufDSSharedU", "TZahlungList")
                                       .Base<TRArray<TZahlungItem>>())
VREGISTER_CONTRACT(TZahlungList);

// An empty list gives 0. Negative amounts reduce the sum, and nothing is rounded, so comparisons
// with a document total should allow for the small errors of double.
double TZahlungList::Summe() const
{
    double sum = 0;
    for (const TZahlungItem &z : Values)
        sum += z.fbetrag;
    return sum;
}

VDEFINE_RECORD(TVATItem, RecordBuilder<TVATItem>("VerkaufDSSharedU", "TVATItem")
                                 .Field<&TVATItem::percent>("percent")
                                 .Field<&TVATItem::value>("value"))
VDEFINE_CONTRACT(TVATList,
                 ClassBuilder<TVATList>("VerkaufDSSharedU", "TVATList").Base<TRArray<TVATItem>>())
VREGISTER_CONTRACT(TVATList);

VDEFINE_RECORD(TGutscheinItem, RecordBuilder<TGutscheinItem>("VerkaufDSSharedU", "TGutscheinItem")
                                       .Field<&TGutscheinItem::fgutnr>("fgutnr")
                                       .Field<&TGutscheinItem::fbetrag>("fbetrag"))
VDEFINE_CONTRACT(TGutscheinList, ClassBuilder<TGutscheinList>("VerkaufDSSharedU", "TGutscheinList")
                                         .Base<TRArray<TGutscheinItem>>())
VREGISTER_CONTRACT(TGutscheinList);

VDEFINE_RECORD(TCouponItem, RecordBuilder<TCouponItem>("VerkaufDSSharedU", "TCouponItem")
                                    .Field<&TCouponItem::CouponNr>("CouponNr")
                                    .Field<&TCouponItem::RabattUsed>("RabattUsed")
                                    .Field<&TCouponItem::RabattValue>("RabattValue"))
VDEFINE_CONTRACT(TCouponList, ClassBuilder<TCouponList>("VerkaufDSSharedU", "TCouponList")
                                      .Base<TRArray<TCouponItem>>())
VREGISTER_CONTRACT(TCouponList);

// The totals are fields of their own beside resArtList. Nothing in these definitions derives them
// from the positions, so changing a position leaves resNetto, resBrutto and the tax list as they
// were.
VDEFINE_CONTRACT(TVerkaufObj, ClassBuilder<TVerkaufObj>("VerkaufDSSharedU", "TVerkaufObj")
                                      .Field<&TVerkaufObj::kundnr>("kundnr")
                                      .Field<&TVerkaufObj::repnr>("repnr")
                                      .Field<&TVerkaufObj::projektnr>("projektnr")
                                      .Field<&TVerkaufObj::belegrabatt>("belegrabatt")
                                      .Field<&TVerkaufObj::datum>("datum")
                                      .Field<&TVerkaufObj::resArtList>("resArtList")
                                      .Field<&TVerkaufObj::resNetto>("resNetto")
                                      .Field<&TVerkaufObj::resBrutto>("resBrutto")
                                      .Field<&TVerkaufObj::rohertrag>("rohertrag")
                                      .Field<&TVerkaufObj::db>("db")
                                      .Field<&TVerkaufObj::aufschlag>("aufschlag")
                                      .Field<&TVerkaufObj::resVATList>("resVATList")
                                      .Field<&TVerkaufObj::belegart>("belegart")
                                      .Field<&TVerkaufObj::belegrabatttyp>("belegrabatttyp")
                                      .Field<&TVerkaufObj::info>("info")
                                      .Field<&TVerkaufObj::belegrabattstr>("belegrabattstr")
                                      .Field<&TVerkaufObj::zuzahlen>("zuzahlen")
                                      .Field<&TVerkaufObj::erledigt>("erledigt"))
VREGISTER_CONTRACT(TVerkaufObj);

VDEFINE_CONTRACT(TTermincontainerZeitraum,
                 ClassBuilder<TTermincontainerZeitraum>("VerkaufDSSharedU",
                                                        "TTermincontainerZeitraum")
                         .Field<&TTermincontainerZeitraum::tczeitraumnr>("tczeitraumnr")
                         .Field<&TTermincontainerZeitraum::name>("name")
                         .Field<&TTermincontainerZeitraum::von>("von")
                         .Field<&TTermincontainerZeitraum::bis>("bis")
                         .Field<&TTermincontainerZeitraum::totaltime>("totaltime")
                         .Field<&TTermincontainerZeitraum::usedtime>("usedtime"))
VREGISTER_CONTRACT(TTermincontainerZeitraum);
// The list of periods has no named class of its own, unlike the list of days
// (TTermincontainerPlanung), so the template type is registered directly. TTermincontainerDay
// needs it for its field zeitraum.
VREGISTER_CONTRACT(TRObjArray<TTermincontainerZeitraum>);

// A day carries its own total and used time beside its periods. These are separate values, not
// sums formed here, so code that changes a period has to update the day as well.
VDEFINE_CONTRACT(TTermincontainerDay,
                 ClassBuilder<TTermincontainerDay>("VerkaufDSSharedU", "TTermincontainerDay")
                         .Field<&TTermincontainerDay::datum>("datum")
                         .Field<&TTermincontainerDay::totaltime>("totaltime")
                         .Field<&TTermincontainerDay::usedtime>("usedtime")
                         .Field<&TTermincontainerDay::zeitraum>("zeitraum"))
VREGISTER_CONTRACT(TTermincontainerDay);

// A new day starts with an empty list instead of a null pointer, so periods can be added at once.
TTermincontainerDay::TTermincontainerDay()
    : zeitraum(std::make_unique<TRObjArray<TTermincontainerZeitraum>>())
{}

// The top of the planning: a list of days, each of which owns its list of periods. Destroying the
// planning therefore frees all of them.
VDEFINE_CONTRACT(TTermincontainerPlanung,
                 ClassBuilder<TTermincontainerPlanung>("VerkaufDSSharedU",
                                                       "TTermincontainerPlanung")
                         .Base<TRObjArray<TTermincontainerDay>>())
VREGISTER_CONTRACT(TTermincontainerPlanung);

VDEFINE_CONTRACT(TPraemieObject, ClassBuilder<TPraemieObject>("VerkaufDSSharedU", "TPraemieObject")
                                         .Field<&TPraemieObject::praemienartnr>("praemienartnr")
                                         .Field<&TPraemieObject::ekwert>("ekwert")
                                         .Field<&TPraemieObject::vkwert>("vkwert")
                                         .Field<&TPraemieObject::lieferant>("lieferant")
                                         .Field<&TPraemieObject::color>("color")
                                         .Field<&TPraemieObject::provision>("provision"))
VREGISTER_CONTRACT(TPraemieObject);

// The spelling is mixed, items in lower case and the other two with a capital. The strings are the
// registered names, so they must not be evened out.
VDEFINE_CONTRACT(TVerkaufKarteiSummenData,
                 ClassBuilder<TVerkaufKarteiSummenData>("VerkaufDSSharedU",
                                                        "TVerkaufKarteiSummenData")
                         .Field<&TVerkaufKarteiSummenData::items>("items")
                         .Field<&TVerkaufKarteiSummenData::Kategorie>("Kategorie")
                         .Field<&TVerkaufKarteiSummenData::Werte>("Werte"))
VREGISTER_CONTRACT(TVerkaufKarteiSummenData);
