/*
 * Defines the contracts around a customer and implements copying for some of them. Copying runs
 * from the top down: TKundeInfo::MakeCopy calls MakeCopy on its contacts and workshop entries, so
 * the result shares no such object with its source. The constructors create the list members, and
 * the copy methods rely on this when they add to a new object's lists without testing them. The
 * marketing settings work differently: CopyValue writes into an existing object and rebuilds its
 * nullable dates through a helper.
 */
#include "shared/KundeDSShared.h"

#include "datasnap/ContractRegistry.h"

// MakeCopy below assigns the same ten members by hand. A field added here needs a line there too,
// or copies lose it silently.
VDEFINE_CONTRACT(TKundAnsprech, ClassBuilder<TKundAnsprech>("KundeDSSharedU", "TKundAnsprech")
                                        .Field<&TKundAnsprech::Ansprechnr>("Ansprechnr")
                                        .Field<&TKundAnsprech::Anrede>("Anrede")
                                        .Field<&TKundAnsprech::Name>("Name")
                                        .Field<&TKundAnsprech::Vorname>("Vorname")
                                        .Field<&TKundAnsprech::Email>("Email")
                                        .Field<&TKundAnsprech::Telefon>("Telefon")
                                        .Field<&TKundAnsprech::Funktion>("Funktion")
                                        .Field<&TKundAnsprech::Handy>("Handy")
                                        .Field<&TKundAnsprech::Skype>("Skype")
                                        .Field<&TKundAnsprech::Images>("Images"))
VREGISTER_CONTRACT(TKundAnsprech);

// Images exists from the start, so entries can be added to a new contact at once.
TKundAnsprech::TKundAnsprech()
    : Images(std::make_unique<TStringArray>())
{}

// Fills a new object member by member and gives it an image array of its own. The caller owns the
// result, and changes to either object do not reach the other.
std::unique_ptr<TKundAnsprech> TKundAnsprech::MakeCopy() const
{
    auto copy = std::make_unique<TKundAnsprech>();
    copy->Ansprechnr = Ansprechnr;
    copy->Anrede = Anrede;
    copy->Name = Name;
    copy->Vorname = Vorname;
    copy->Email = Email;
    copy->Telefon = Telefon;
    copy->Funktion = Funktion;
    copy->Handy = Handy;
    copy->Skype = Skype;
    // Only the source needs the test, because the constructor has already created the copy's
    // array. A source with null Images thus gives a copy with an empty array, not a null one.
    if (Images)
        copy->Images->AddRange(Images->Values);
    return copy;
}

// The eight fields are the ones MakeCopy below assigns, so both places have to be extended
// together.
VDEFINE_CONTRACT(TWerkstatt, ClassBuilder<TWerkstatt>("KundeDSSharedU", "TWerkstatt")
                                     .Field<&TWerkstatt::Repnr>("Repnr")
                                     .Field<&TWerkstatt::Techniker>("Techniker")
                                     .Field<&TWerkstatt::Fehlerangabe>("Fehlerangabe")
                                     .Field<&TWerkstatt::Bemerkung>("Bemerkung")
                                     .Field<&TWerkstatt::KostengrenzeStr>("KostengrenzeStr")
                                     .Field<&TWerkstatt::Geraeteart>("Geraeteart")
                                     .Field<&TWerkstatt::Fabrikat>("Fabrikat")
                                     .Field<&TWerkstatt::Artbez>("Artbez"))
VREGISTER_CONTRACT(TWerkstatt);

// There are no nested objects here, so plain assignments are enough for an independent copy.
std::unique_ptr<TWerkstatt> TWerkstatt::MakeCopy() const
{
    auto copy = std::make_unique<TWerkstatt>();
    copy->Repnr = Repnr;
    copy->Techniker = Techniker;
    copy->Fehlerangabe = Fehlerangabe;
    copy->Bemerkung = Bemerkung;
    copy->KostengrenzeStr = KostengrenzeStr;
    copy->Geraeteart = Geraeteart;
    copy->Fabrikat = Fabrikat;
    copy->Artbez = Artbez;
    return copy;
}

// The last two fields are lists of owned objects; the others are copied by plain assignment in
// MakeCopy. The spelling of the strings is mixed, such as "Name" beside "vorname", and has to stay
// as it is because it belongs to the contract.
VDEFINE_CONTRACT(TKundeInfo, ClassBuilder<TKundeInfo>("KundeDSSharedU", "TKundeInfo")
                                     .Field<&TKundeInfo::nr>("nr")
                                     .Field<&TKundeInfo::rang>("rang")
                                     .Field<&TKundeInfo::rechnungsversand>("rechnungsversand")
                                     .Field<&TKundeInfo::Name>("Name")
                                     .Field<&TKundeInfo::vorname>("vorname")
                                     .Field<&TKundeInfo::strasse>("strasse")
                                     .Field<&TKundeInfo::ort>("ort")
                                     .Field<&TKundeInfo::plz>("plz")
                                     .Field<&TKundeInfo::land>("land")
                                     .Field<&TKundeInfo::telefon>("telefon")
                                     .Field<&TKundeInfo::mobil>("mobil")
                                     .Field<&TKundeInfo::email>("email")
                                     .Field<&TKundeInfo::skype>("skype")
                                     .Field<&TKundeInfo::BruttoumsatzStr>("BruttoumsatzStr")
                                     .Field<&TKundeInfo::infohtml>("infohtml")
                                     .Field<&TKundeInfo::rangProz>("rangProz")
                                     .Field<&TKundeInfo::AnsprechPartners>("AnsprechPartners")
                                     .Field<&TKundeInfo::Werkstatts>("Werkstatts"))
VREGISTER_CONTRACT(TKundeInfo);

// Both lists are created empty, which MakeCopy depends on when it adds to the lists of its new
// object.
TKundeInfo::TKundeInfo()
    : AnsprechPartners(std::make_unique<TRObjArray<TKundAnsprech>>())
    , Werkstatts(std::make_unique<TRObjArray<TWerkstatt>>())
{}

// The space is added even when a part is empty: "Anna" and "Berg" give "Anna Berg", an empty
// vorname gives " Berg", and two empty parts give a single space. Testing the result for emptiness
// therefore does not show whether a name is present.
QString TKundeInfo::FullName() const
{
    return vorname + u' ' + Name;
}

// Makes a deep copy: plain members are assigned, contacts and workshop entries are duplicated one
// by one. All fields of the contract above are covered, and a new one has to be added here by
// hand. The caller owns the result.
std::unique_ptr<TKundeInfo> TKundeInfo::MakeCopy() const
{
    auto copy = std::make_unique<TKundeInfo>();
    copy->nr = nr;
    copy->rang = rang;
    // The server's copy left this at 0, so an edited copy sent back would reset how the
    // customer's invoices go out.
    copy->rechnungsversand = rechnungsversand;
    copy->Name = Name;
    copy->vorname = vorname;
    copy->strasse = strasse;
    copy->ort = ort;
    copy->plz = plz;
    copy->land = land;
    copy->telefon = telefon;
    copy->mobil = mobil;
    copy->email = email;
    copy->skype = skype;
    copy->BruttoumsatzStr = BruttoumsatzStr;
    copy->infohtml = infohtml;
    copy->rangProz = rangProz;
    // A null list leaves the copy with the empty list from its constructor. A null entry is handed
    // on as null and not called through, so a list of one contact and one null adds a new contact
    // and then a null.
    if (AnsprechPartners)
        for (const auto &a : AnsprechPartners->Values)
            copy->AnsprechPartners->Add(a ? a->MakeCopy() : nullptr);
    // Follows the same rules as the contacts: a null list becomes an empty one, and null entries
    // are passed on.
    if (Werkstatts)
        for (const auto &w : Werkstatts->Values)
            copy->Werkstatts->Add(w ? w->MakeCopy() : nullptr);
    return copy;
}

// One row of TOffenePosten, which is defined next.
VDEFINE_CONTRACT(TOffenePostenItem,
                 ClassBuilder<TOffenePostenItem>("KundeDSSharedU", "TOffenePostenItem")
                         .Field<&TOffenePostenItem::Rechnr>("Rechnr")
                         .Field<&TOffenePostenItem::Datum>("Datum")
                         .Field<&TOffenePostenItem::SummeStr>("SummeStr")
                         .Field<&TOffenePostenItem::BezahltStr>("BezahltStr")
                         .Field<&TOffenePostenItem::OffenStr>("OffenStr"))
VREGISTER_CONTRACT(TOffenePostenItem);

// Adds no fields to the object array, but gives it a contract name of its own. The lists inside
// TKundeInfo use the array type directly instead.
VDEFINE_CONTRACT(TOffenePosten, ClassBuilder<TOffenePosten>("KundeDSSharedU", "TOffenePosten")
                                        .Base<TRObjArray<TOffenePostenItem>>())
VREGISTER_CONTRACT(TOffenePosten);

// Upper and lower case differ from field to field, as in "Nr", "VNR" and "artnr". The strings have
// to be kept exactly, even if the members are renamed.
VDEFINE_CONTRACT(TKundeKartei, ClassBuilder<TKundeKartei>("KundeDSSharedU", "TKundeKartei")
                                       .Field<&TKundeKartei::Art>("Art")
                                       .Field<&TKundeKartei::ArtBez>("ArtBez")
                                       .Field<&TKundeKartei::VerkaufTypenBez>("VerkaufTypenBez")
                                       .Field<&TKundeKartei::Fabrikat>("Fabrikat")
                                       .Field<&TKundeKartei::BruttoStr>("BruttoStr")
                                       .Field<&TKundeKartei::DBStr>("DBStr")
                                       .Field<&TKundeKartei::BezArt>("BezArt")
                                       .Field<&TKundeKartei::Redatzeit>("Redatzeit")
                                       .Field<&TKundeKartei::Menge>("Menge")
                                       .Field<&TKundeKartei::Rechnr>("Rechnr")
                                       .Field<&TKundeKartei::Nr>("Nr")
                                       .Field<&TKundeKartei::VNR>("VNR")
                                       .Field<&TKundeKartei::artnr>("artnr"))
VREGISTER_CONTRACT(TKundeKartei);

// Another named array without fields of its own; the rows are TKundeKartei objects.
VDEFINE_CONTRACT(TKundeKarteien, ClassBuilder<TKundeKarteien>("KundeDSSharedU", "TKundeKarteien")
                                         .Base<TRObjArray<TKundeKartei>>())
VREGISTER_CONTRACT(TKundeKarteien);

// One entry of TKontakte below. The string "Prioritat" is part of the contract as spelled, so
// correcting it on one side alone would break the match.
VDEFINE_CONTRACT(TKontakt, ClassBuilder<TKontakt>("KundeDSSharedU", "TKontakt")
                                   .Field<&TKontakt::Datum>("Datum")
                                   .Field<&TKontakt::Naechster_kontakt>("Naechster_kontakt")
                                   .Field<&TKontakt::Bezeichnung>("Bezeichnung")
                                   .Field<&TKontakt::Kontaktgrund>("Kontaktgrund")
                                   .Field<&TKontakt::Anrufer>("Anrufer")
                                   .Field<&TKontakt::Angerufener>("Angerufener")
                                   .Field<&TKontakt::Typ>("Typ")
                                   .Field<&TKontakt::Prioritat>("Prioritat"))
VREGISTER_CONTRACT(TKontakt);

VDEFINE_CONTRACT(TKontakte, ClassBuilder<TKontakte>("KundeDSSharedU", "TKontakte")
                                    .Base<TRObjArray<TKontakt>>())
VREGISTER_CONTRACT(TKontakte);

// One row of the monthly figures, identified by Jahr and Monat; the rows are held in the Values
// list of the class below.
VDEFINE_CONTRACT(
        TKundenstammStatistikMonatsumsatzItem,
        ClassBuilder<TKundenstammStatistikMonatsumsatzItem>("KundeDSSharedU",
                                                            "TKundenstammStatistikMonatsumsatzItem")
                .Field<&TKundenstammStatistikMonatsumsatzItem::Jahr>("Jahr")
                .Field<&TKundenstammStatistikMonatsumsatzItem::Monat>("Monat")
                .Field<&TKundenstammStatistikMonatsumsatzItem::NSummeStr>("NSummeStr")
                .Field<&TKundenstammStatistikMonatsumsatzItem::BSummeStr>("BSummeStr")
                .Field<&TKundenstammStatistikMonatsumsatzItem::RohertragStr>("RohertragStr")
                .Field<&TKundenstammStatistikMonatsumsatzItem::Menge>("Menge")
                .Field<&TKundenstammStatistikMonatsumsatzItem::DBStr>("DBStr"))
VREGISTER_CONTRACT(TKundenstammStatistikMonatsumsatzItem);

// Carries the same statistics as rows in Values and as four separate chart fields. There is no
// chart field for DBStr, which appears in the rows only.
VDEFINE_CONTRACT(
        TKundenstammStatistikMonatsumsatz,
        ClassBuilder<TKundenstammStatistikMonatsumsatz>("KundeDSSharedU",
                                                        "TKundenstammStatistikMonatsumsatz")
                .Field<&TKundenstammStatistikMonatsumsatz::Values>("Values")
                .Field<&TKundenstammStatistikMonatsumsatz::ChartNetto>("ChartNetto")
                .Field<&TKundenstammStatistikMonatsumsatz::ChartBrutto>("ChartBrutto")
                .Field<&TKundenstammStatistikMonatsumsatz::ChartRohertrag>("ChartRohertrag")
                .Field<&TKundenstammStatistikMonatsumsatz::ChartMenge>("ChartMenge"))
VREGISTER_CONTRACT(TKundenstammStatistikMonatsumsatz);

// Only the row list is created here. The chart fields keep their member defaults, so code that
// reads a chart must not take its presence from this constructor.
TKundenstammStatistikMonatsumsatz::TKundenstammStatistikMonatsumsatz()
    : Values(std::make_unique<TRObjArray<TKundenstammStatistikMonatsumsatzItem>>())
{}

// One row of the yearly figures. Sumrow is a field of the row itself, so code adding up or
// counting the rows has to look at it and cannot go by position.
VDEFINE_CONTRACT(
        TKundenblattUmsatzNachJahrenItem,
        ClassBuilder<TKundenblattUmsatzNachJahrenItem>("KundeDSSharedU",
                                                       "TKundenblattUmsatzNachJahrenItem")
                .Field<&TKundenblattUmsatzNachJahrenItem::Sumrow>("Sumrow")
                .Field<&TKundenblattUmsatzNachJahrenItem::Jahr>("Jahr")
                .Field<&TKundenblattUmsatzNachJahrenItem::BruttoumsatzStr>("BruttoumsatzStr")
                .Field<&TKundenblattUmsatzNachJahrenItem::Rang_prozentStr>("Rang_prozentStr")
                .Field<&TKundenblattUmsatzNachJahrenItem::Rang>("Rang"))
VREGISTER_CONTRACT(TKundenblattUmsatzNachJahrenItem);

// Built like the monthly statistics, but with a single chart beside the rows.
VDEFINE_CONTRACT(TKundenblattUmsatzNachJahren,
                 ClassBuilder<TKundenblattUmsatzNachJahren>("KundeDSSharedU",
                                                            "TKundenblattUmsatzNachJahren")
                         .Field<&TKundenblattUmsatzNachJahren::Values>("Values")
                         .Field<&TKundenblattUmsatzNachJahren::Chart>("Chart"))
VREGISTER_CONTRACT(TKundenblattUmsatzNachJahren);

// As with the monthly statistics, rows can be added at once, while Chart keeps its member default.
TKundenblattUmsatzNachJahren::TKundenblattUmsatzNachJahren()
    : Values(std::make_unique<TRObjArray<TKundenblattUmsatzNachJahrenItem>>())
{}

// The field names differ from those of TKundeInfo for similar data: "PLZ" here and "plz" there,
// "mobiltel" here and "mobil" there. Neither set can be reused for the other.
VDEFINE_CONTRACT(TKundenLieferAdresse,
                 ClassBuilder<TKundenLieferAdresse>("KundeDSSharedU", "TKundenLieferAdresse")
                         .Field<&TKundenLieferAdresse::anrede>("anrede")
                         .Field<&TKundenLieferAdresse::titel>("titel")
                         .Field<&TKundenLieferAdresse::vorname>("vorname")
                         .Field<&TKundenLieferAdresse::name>("name")
                         .Field<&TKundenLieferAdresse::strassenname>("strassenname")
                         .Field<&TKundenLieferAdresse::hausnummer>("hausnummer")
                         .Field<&TKundenLieferAdresse::PLZ>("PLZ")
                         .Field<&TKundenLieferAdresse::ortsname>("ortsname")
                         .Field<&TKundenLieferAdresse::ortsteil>("ortsteil")
                         .Field<&TKundenLieferAdresse::telefon>("telefon")
                         .Field<&TKundenLieferAdresse::email>("email")
                         .Field<&TKundenLieferAdresse::mobiltel>("mobiltel")
                         .Field<&TKundenLieferAdresse::zusatz>("zusatz")
                         .Field<&TKundenLieferAdresse::zusatz2>("zusatz2"))
VREGISTER_CONTRACT(TKundenLieferAdresse);

// The last three fields are pointers to TNullableDateTime, so a date can be missing in two ways:
// the pointer is null, or the object has fisnull set. CopyDate below treats both alike.
VDEFINE_CONTRACT(
        TKundenDirektmarketing,
        ClassBuilder<TKundenDirektmarketing>("KundeDSSharedU", "TKundenDirektmarketing")
                .Field<&TKundenDirektmarketing::KundNr>("KundNr")
                .Field<&TKundenDirektmarketing::FirmenNr>("FirmenNr")
                .Field<&TKundenDirektmarketing::Rechnungsversand>("Rechnungsversand")
                .Field<&TKundenDirektmarketing::KundenDatumChangeTyp>("KundenDatumChangeTyp")
                .Field<&TKundenDirektmarketing::Newsletter>("Newsletter")
                .Field<&TKundenDirektmarketing::Post>("Post")
                .Field<&TKundenDirektmarketing::Telefon>("Telefon")
                .Field<&TKundenDirektmarketing::Fax>("Fax")
                .Field<&TKundenDirektmarketing::Email>("Email")
                .Field<&TKundenDirektmarketing::SMS>("SMS")
                .Field<&TKundenDirektmarketing::Speichern>("Speichern")
                .Field<&TKundenDirektmarketing::Geburtstag>("Geburtstag")
                .Field<&TKundenDirektmarketing::Kooperation>("Kooperation")
                .Field<&TKundenDirektmarketing::KundenProgramActive>("KundenProgramActive")
                .Field<&TKundenDirektmarketing::CampaignPlusAktiv>("CampaignPlusAktiv")
                .Field<&TKundenDirektmarketing::DigitalerKunde>("DigitalerKunde")
                .Field<&TKundenDirektmarketing::Signature>("Signature")
                .Field<&TKundenDirektmarketing::GeburtstagStr>("GeburtstagStr")
                .Field<&TKundenDirektmarketing::KundenProgramChangeDatum>(
                        "KundenProgramChangeDatum")
                .Field<&TKundenDirektmarketing::AgreeDisagreedatum>("AgreeDisagreedatum")
                .Field<&TKundenDirektmarketing::WaitDatum>("WaitDatum"))
VREGISTER_CONTRACT(TKundenDirektmarketing);

namespace {
// Returns a new object in every case, also for a null source, so a date that went through here can
// be read without testing the pointer first.
std::unique_ptr<TNullableDateTime> CopyDate(const TNullableDateTime *source)
{
    // The day number itself, not a round trip through a date-time value, which could round it.
    auto copy = std::make_unique<TNullableDateTime>();
    // The pointer is tested first, so fisnull is read only when there is an object. A null source
    // counts as a null date.
    copy->fisnull = !source || source->fisnull;
    // Reading the source is allowed here because a false fisnull implies that it exists. A null
    // date gets the value 0 whatever the source held: fisnull true with 45000.5 becomes fisnull
    // true with 0, while a set 45000.5 is taken over unchanged.
    copy->fvalue = copy->fisnull ? 0 : source->fvalue;
    return copy;
}
} // namespace

// Overwrites the settings of this object with those of the source. KundNr, FirmenNr and
// GeburtstagStr are not touched, so the target keeps its own: copying from customer 12 into
// customer 34 leaves KundNr at 34. A field added to the contract has to be added here by hand if
// it is to be copied.
void TKundenDirektmarketing::CopyValue(const TKundenDirektmarketing &source)
{
    Post = source.Post;
    Telefon = source.Telefon;
    Fax = source.Fax;
    Email = source.Email;
    SMS = source.SMS;
    Speichern = source.Speichern;
    Geburtstag = source.Geburtstag;
    Kooperation = source.Kooperation;
    Signature = source.Signature;
    Rechnungsversand = source.Rechnungsversand;
    KundenProgramActive = source.KundenProgramActive;
    KundenDatumChangeTyp = source.KundenDatumChangeTyp;
    CampaignPlusAktiv = source.CampaignPlusAktiv;
    Newsletter = source.Newsletter;
    DigitalerKunde = source.DigitalerKunde;
    // The dates are owned through pointers and cannot be assigned like the members above, so each
    // gets a new object. That object is complete before the assignment frees the old one, so
    // passing the object itself as the source works. Afterwards all three pointers are set, even
    // where the source had null.
    KundenProgramChangeDatum = CopyDate(source.KundenProgramChangeDatum.get());
    AgreeDisagreedatum = CopyDate(source.AgreeDisagreedatum.get());
    WaitDatum = CopyDate(source.WaitDatum.get());
}
