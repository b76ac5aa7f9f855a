#pragma once

#include "shared/BaseDSShared.h"
#include "shared/ChartDSShared.h"

// The contracts of the customer services: the customer summary with its contact persons and
// workshop orders, open items, sales history, call journal, turnover with charts, a delivery
// address and the advertising consent. Fields ending in Str carry amounts the server formatted.

// The sort columns of the customer's document list; the ordinal travels as `orderby`.
VENUM(TKundenKarteiOrderBy, kkobArt, kkobDatum, kkobRechnr, kkobFiliale, kkobErledigt, kkobSumme,
      kkobVnr, kkobVerkaufer, kkobLieferArt)
// The sort columns of the position lists of the sales history.
VENUM(TKundenKarteiPositionOrderBy, kkpobErledigt, kkpobArt, kkpobFiliale, kkpobFabrikat,
      kkpobArtbez, kkpobRedatzeit, kkpobMenge, kkpobBrutto, kkpobNetto, kkpobRohertrag, kkpobDB,
      kkpobBabw, kkpobNabw, kkpobBumsatz, kkpobNumsatz, kkpobVnr, kkpobRechnr, kkpobNr,
      kkpobKundenVorname, kkpobKundenName, kkpobVerfbestand, kkpobArtNr, kkpobKundNr,
      kkpobLieferArt)
// The sort columns of the customer's open items.
VENUM(TKundenOffenePostenOrderBy, kopobRechNr, kopobRedatZeit, kopobFaelligDatum, kopobSumme,
      kopobZarest, kopobErledigt, kopobErledigtDat, kopobMahnstufe, kopobMahnDat)

// A contact person of a customer.
class TKundAnsprech : public TContractObject
{
    VCONTRACT(TKundAnsprech)
public:
    TKundAnsprech();
    // Every field of this one, with an image list of its own.
    std::unique_ptr<TKundAnsprech> MakeCopy() const;

    qint32 Ansprechnr = 0;
    QString Anrede;
    QString Name;
    QString Vorname;
    QString Email;
    QString Telefon;
    QString Funktion;
    QString Handy;
    QString Skype;
    std::unique_ptr<TStringArray> Images;
};

// A workshop order of the customer.
class TWerkstatt : public TContractObject
{
    VCONTRACT(TWerkstatt)
public:
    std::unique_ptr<TWerkstatt> MakeCopy() const;

    qint32 Repnr = 0;
    QString Techniker;
    QString Fehlerangabe;
    QString Bemerkung;
    QString KostengrenzeStr;
    QString Geraeteart;
    QString Fabrikat;
    QString Artbez;
};

// The customer summary.
class TKundeInfo : public TContractObject
{
    VCONTRACT(TKundeInfo)
public:
    TKundeInfo();
    // First name, one blank and surname; the blank is there also without a first name.
    QString FullName() const;
    // A copy that shares no contact person, workshop order or image list with this one.
    std::unique_ptr<TKundeInfo> MakeCopy() const;

    qint32 nr = 0;
    qint32 rang = 0;
    // How invoices are sent.
    qint32 rechnungsversand = 0;
    QString Name;
    QString vorname;
    QString strasse;
    QString ort;
    QString plz;
    QString land;
    QString telefon;
    QString mobil;
    QString email;
    QString skype;
    QString BruttoumsatzStr;
    QString infohtml;
    double rangProz = 0;
    std::unique_ptr<TRObjArray<TKundAnsprech>> AnsprechPartners;
    std::unique_ptr<TRObjArray<TWerkstatt>> Werkstatts;
};

class TOffenePostenItem : public TContractObject
{
    VCONTRACT(TOffenePostenItem)
public:
    qint32 Rechnr = 0;
    double Datum = 0;
    QString SummeStr;
    QString BezahltStr;
    QString OffenStr;
};

class TOffenePosten : public TRObjArray<TOffenePostenItem>
{
    VCONTRACT(TOffenePosten)
};

// An entry of the customer's sales history.
class TKundeKartei : public TContractObject
{
    VCONTRACT(TKundeKartei)
public:
    QString Art;
    QString ArtBez;
    QString VerkaufTypenBez;
    QString Fabrikat;
    QString BruttoStr;
    QString DBStr;
    QString BezArt;
    double Redatzeit = 0;
    double Menge = 0;
    qint32 Rechnr = 0;
    qint32 Nr = 0;
    qint32 VNR = 0;
    qint32 artnr = 0;
};

class TKundeKarteien : public TRObjArray<TKundeKartei>
{
    VCONTRACT(TKundeKarteien)
};

// An entry of the call journal.
class TKontakt : public TContractObject
{
    VCONTRACT(TKontakt)
public:
    double Datum = 0;
    double Naechster_kontakt = 0;
    QString Bezeichnung;
    QString Kontaktgrund;
    QString Anrufer;
    QString Angerufener;
    QString Typ;
    qint32 Prioritat = 0;
};

class TKontakte : public TRObjArray<TKontakt>
{
    VCONTRACT(TKontakte)
};

class TKundenstammStatistikMonatsumsatzItem : public TContractObject
{
    VCONTRACT(TKundenstammStatistikMonatsumsatzItem)
public:
    qint32 Jahr = 0;
    qint32 Monat = 0;
    QString NSummeStr;
    QString BSummeStr;
    QString RohertragStr;
    QString Menge;
    QString DBStr;
};

// The monthly turnover with its charts (which arrive set or null).
class TKundenstammStatistikMonatsumsatz : public TContractObject
{
    VCONTRACT(TKundenstammStatistikMonatsumsatz)
public:
    TKundenstammStatistikMonatsumsatz();

    std::unique_ptr<TRObjArray<TKundenstammStatistikMonatsumsatzItem>> Values;
    std::unique_ptr<TChartData> ChartNetto;
    std::unique_ptr<TChartData> ChartBrutto;
    std::unique_ptr<TChartData> ChartRohertrag;
    std::unique_ptr<TChartData> ChartMenge;
};

class TKundenblattUmsatzNachJahrenItem : public TContractObject
{
    VCONTRACT(TKundenblattUmsatzNachJahrenItem)
public:
    bool Sumrow = false;
    QString Jahr;
    QString BruttoumsatzStr;
    QString Rang_prozentStr;
    qint32 Rang = 0;
};

// The turnover by year with its chart.
class TKundenblattUmsatzNachJahren : public TContractObject
{
    VCONTRACT(TKundenblattUmsatzNachJahren)
public:
    TKundenblattUmsatzNachJahren();

    std::unique_ptr<TRObjArray<TKundenblattUmsatzNachJahrenItem>> Values;
    std::unique_ptr<TChartData> Chart;
};

class TKundenLieferAdresse : public TContractObject
{
    VCONTRACT(TKundenLieferAdresse)
public:
    qint32 anrede = 0;
    QString titel;
    QString vorname;
    QString name;
    QString strassenname;
    QString hausnummer;
    QString PLZ;
    QString ortsname;
    QString ortsteil;
    QString telefon;
    QString email;
    QString mobiltel;
    QString zusatz;
    QString zusatz2;
};

// The customer's advertising consent.
class TKundenDirektmarketing : public TContractObject
{
    VCONTRACT(TKundenDirektmarketing)
public:
    // Copies the consent values of source; KundNr, FirmenNr and GeburtstagStr stay as they are.
    // Each nullable date becomes a new one holding the source's value (null when it has none).
    void CopyValue(const TKundenDirektmarketing &source);

    qint32 KundNr = 0;
    qint32 FirmenNr = 0;
    qint32 Rechnungsversand = 0;
    qint32 KundenDatumChangeTyp = 0;
    qint32 Newsletter = 0;
    bool Post = false;
    bool Telefon = false;
    bool Fax = false;
    bool Email = false;
    bool SMS = false;
    bool Speichern = false;
    bool Geburtstag = false;
    bool Kooperation = false;
    bool KundenProgramActive = false;
    bool CampaignPlusAktiv = false;
    bool DigitalerKunde = false;
    QString Signature;
    QString GeburtstagStr;
    std::unique_ptr<TNullableDateTime> KundenProgramChangeDatum;
    std::unique_ptr<TNullableDateTime> AgreeDisagreedatum;
    std::unique_ptr<TNullableDateTime> WaitDatum;
};
