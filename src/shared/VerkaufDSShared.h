#pragma once

#include "shared/BaseDSShared.h"
#include "shared/JSONDerivedTypeAttribute.h"
#include "shared/VelkoraTypen.h"

#include <QMap>

#include <array>

// The contracts of sales documents: positions and the position list with its id bookkeeping,
// payments, VAT lines, vouchers, coupons, delivery-appointment capacity, the result of a
// document calculation and the mobile-contract data of a position.

VENUM(TBruttoNettoTyp, bntUnknown, bntBrutto, bntNetto)
VENUM(TBelegrabattTyp, brtProz, brtAbs)

// An object that carries an inner object for list views.
template<class T>
class IObjCarrier
{
public:
    virtual ~IObjCarrier() = default;
    virtual T *GetInnerObj() = 0;
};

// The common base of document positions. Its nullable fields stay nil until their property is
// first written; the first write creates the object, even for a null value.
class TVerkaufItemAnc : public TContractObject
{
    VCONTRACT(TVerkaufItemAnc)
public:
    TVerkaufItemAnc() = default;
    explicit TVerkaufItemAnc(QString atext)
        : text(std::move(atext))
    {}

    // The concrete classes that may stand in its place.
    static const std::array<JSONDerivedTypeAttribute, 2> &DerivedTypes();

    QVariant id() const { return TNullableInteger::AsVariantOf(fid.get()); }
    void Setid(const QVariant &value);
    QVariant mainid() const { return TNullableInteger::AsVariantOf(fmainid.get()); }
    void Setmainid(const QVariant &value);
    // The server's id of the position; the position id while none is set.
    QVariant realid() const { return frealid ? frealid->GetAsVariant() : id(); }
    void Setrealid(const QVariant &value);

    std::unique_ptr<TNullableInteger> fid;
    std::unique_ptr<TNullableInteger> fmainid;
    std::unique_ptr<TNullableInteger> frealid;
    QString text;
};

// A text-only position.
class TVerkaufTextItem : public TVerkaufItemAnc
{
    VCONTRACT(TVerkaufTextItem)
public:
    using TVerkaufItemAnc::TVerkaufItemAnc;
};

// One serial number of a position with its selected flag.
struct TSerNrPair
{
    VRECORD()
    QString Key;
    bool Value = false;
};

struct THandyData
{
    VRECORD()
    qint32 providernr = 0;
    qint32 vertragsartnr = 0;
    qint32 tarifartnr = 0;
    qint32 tarifnr = 0;
    TIntSerializable imeiartnr;
    TIntSerializable geschaeftsfall;
    TStringSerializable vonummer;
    TStringSerializable KundenNr;
    TStringSerializable KundenKontoNr;
    TStringSerializable kartennr;
    TStringSerializable RahmenvertragsNr;
    TStringSerializable Rufnummer;
    TStringSerializable info;
    TStringSerializable imeinummer;
    TStringSerializable referenznummer;
    TStringSerializable tarifinfo;
    TStringSerializable Kennwort;
    TStringSerializable Vertragsinfo;
    TStringSerializable tarifBEZ;
    TStringSerializable providerBEZ;
    TStringSerializable tarifartBEZ;
    TStringSerializable vertragsartBEZ;
    TFloatSerializable paketpreis;
    std::vector<qint32> optpraemiennrs;
    std::vector<qint32> ProvisionssummeManuelleEingabe;
    bool allimeis = false;
    bool Generated = false;
    TFloatSerializable editedbruttopreis;
};

// Exists only to turn THandyData into its JSON text (the name-based form).
class THandyDataWrap : public TContractObject
{
    VCONTRACT(THandyDataWrap)
public:
    THandyData fhandydata;
};

// An article position.
class TArtikelItem : public TVerkaufItemAnc, public IObjCarrier<TArtikelItem>
{
    VCONTRACT(TArtikelItem)
public:
    TArtikelItem();
    TArtikelItem(qint32 aartnr, const QVariant &amenge);

    TArtikelItem *GetInnerObj() override { return this; }

    // 0 when apreis is 0, else apreis / apreiseinheit * amenge, less arabattperc percent when
    // that is not null. A price unit of 0 raises an Exception (there is no total to give).
    static double CalcGesamtPreisAdv(double apreis, double apreiseinheit, double amenge,
                                     const QVariant &arabattperc);
    double CalcGesamtPreis(double apreis) const;
    // Null when preis is null.
    QVariant sumpreis() const;
    bool IsAbholung() const;
    bool IsAuslieferung() const;
    bool HasUnsetTermin() const;
    static QString LeferArtTypShortName(int aliefertyp);

    // Replaces this position's data with the other's (not its text, real id, quantity, article
    // number, EAN, issued and open quantities, project and container text).
    void CopyFrom(const TArtikelItem &aitem);

    // Created empty on first use.
    TKeyValueList &VerkaufPersonal();
    // The staff numbers of the salespeople; a key that is no number raises an Exception.
    std::vector<qint32> VerkaufPersonalIDArray() const;

    void AddSerItem(const QString &key, bool val);
    void ClearSerItems() { sernrlist.clear(); }
    int SerNrListCount() const { return int(sernrlist.size()); }
    int SelectedNumbersCount() const;
    // Null when none is selected, else the selected numbers in list order.
    QVariant SernrAsVariant() const;

    // Reading needs mobile-contract text ("HandyData null!" otherwise).
    THandyData HandyData() const;
    void SetHandyData(const THandyData &data);
    bool HandyItemsGenerated() const { return HandyData().Generated; }
    void SetHandyItemsGenerated(bool value);

    const QString &HandyDataJSON() const { return fHandyDataJSON; }
    void SetHandyDataJSON(const QString &value) { fHandyDataJSON = value; }
    QVariant LieferVon() const;
    void SetLieferVon(const QVariant &value);
    QVariant LieferBis() const;
    void SetLieferBis(const QVariant &value);
    QVariant Dauer() const;
    void SetDauer(const QVariant &value);
    QVariant preis() const;
    void Setpreis(const QVariant &value);
    QVariant minpreis() const;
    void Setminpreis(const QVariant &value);
    QVariant rabatt() const;
    void Setrabatt(const QVariant &value);
    QVariant Menge() const;
    void SetMenge(const QVariant &value);
    QVariant PartialRabatt() const;
    void SetPartialRabatt(const QVariant &value);
    QVariant Filiale() const;
    void SetFiliale(const QVariant &value);
    QVariant Lager() const;
    void SetLager(const QVariant &value);
    QVariant LieferArtGroup() const;
    void SetLieferArtGroup(const QVariant &value);
    QVariant LieferKundNr() const;
    void SetLieferKundNr(const QVariant &value);
    QVariant LieferAddresse() const;
    void SetLieferAddresse(const QVariant &value);
    QVariant VersandTyp() const;
    void SetVersandTyp(const QVariant &value);
    QVariant PositionsVerkaufer() const;
    void SetPositionsVerkaufer(const QVariant &value);
    QVariant TermincontainerNr() const;
    void SetTermincontainerNr(const QVariant &value);
    QVariant TermincontainerZeitraumNr() const;
    void SetTermincontainerZeitraumNr(const QVariant &value);
    QVariant TermincontainerTerminkategorie() const;
    void SetTermincontainerTerminkategorie(const QVariant &value);
    QVariant Vers_Zuordnr() const;
    void SetVers_Zuordnr(const QVariant &value);
    QVariant ImageID() const;
    void SetImageID(const QVariant &value);
    QVariant Projekt() const;
    void SetProjekt(const QVariant &value);
    QVariant WAFiliale() const;
    void SetWAFiliale(const QVariant &value);
    QVariant WALager() const;
    void SetWALager(const QVariant &value);
    TVerkaufLieferArt LieferArtTyp() const { return TVerkaufLieferArt(fliefertyp); }
    void SetLieferArtTyp(TVerkaufLieferArt value) { fliefertyp = qint32(value); }

    QString fHandyDataJSON;
    std::unique_ptr<TNullableDateTime> fLieferVon;
    std::unique_ptr<TNullableDateTime> fLieferBis;
    std::unique_ptr<TNullableDateTime> fdauer;
    std::unique_ptr<TKeyValueList> fVerkaufPersonal;
    std::unique_ptr<TNullableDouble> fpreis;
    std::unique_ptr<TNullableDouble> fminpreis;
    std::unique_ptr<TNullableDouble> frabatt;
    std::unique_ptr<TNullableDouble> fmenge;
    std::unique_ptr<TNullableDouble> fpartialrabatt;
    std::unique_ptr<TNullableInteger> ffiliale;
    std::unique_ptr<TNullableInteger> flager;
    std::unique_ptr<TNullableInteger> fLieferArtGroup;
    std::unique_ptr<TNullableInteger> FLieferKundNr;
    std::unique_ptr<TNullableInteger> FLieferAddresse;
    std::unique_ptr<TNullableInteger> fversandtyp;
    bool fmodified = false;
    bool fIsAnzahlung = false;
    bool fIsLiefeArtikel = false;
    bool fkeeplocalchanges = false;
    bool fBestellAnf = false;
    std::unique_ptr<TNullableInteger> fPosVerkaufer;
    QString fPosVerkauferName;
    QString fGrundpreis;
    std::unique_ptr<TNullableInteger> fcontainer;
    std::unique_ptr<TNullableInteger> fzeitraum;
    std::unique_ptr<TNullableInteger> fterminkategorie;
    std::unique_ptr<TNullableInteger> versich_zuordnr;
    std::unique_ptr<TNullableInteger> fimageid;
    std::unique_ptr<TNullableInteger> fprojektnr;
    bool fIsReadOnly = false;
    qint32 DBNR = 0;
    double preiseinheit = 0;
    double abgegangen = 0;
    QString Bez;
    QString Fabrikat;
    QString Langtext;
    QString EAN;
    TSerNrPflicht SerNrRequired = TSerNrPflicht::snpKeine;
    std::vector<TSerNrPair> sernrlist;
    qint32 artnr = 0;
    double einkaufpreis = 0;
    double mwst = 0;
    double ofabgangmenge = 0;
    double ofrechmenge = 0;
    double netto = 0;
    double brutto = 0;
    double db = 0;
    double rohertrag = 0;
    double aufschlag = 0;
    double netto_orig = 0;
    double brutto_orig = 0;
    double verfbestand = 0;
    qint32 fliefertyp = 0; // a TVerkaufLieferArt
    std::unique_ptr<TNullableInteger> fwafiliale;
    std::unique_ptr<TNullableInteger> fwalager;
    QString LieferKommentar;
    qint32 TerminTyp = 0; // 4: an appointment in a capacity container
    qint32 VersicherungsTyp = 0;
    bool rabattdruckprozent = true;
    bool rabattfaehig = true;
    bool menge_ganzzahlig = true;
    QString fTerminContainerInfo;
};

struct TIDPair
{
    VRECORD()
    qint32 ID1 = 0;
    qint32 ID2 = 0;
};

// The positions of a document. Every position has an id, unique in the list; new positions get
// one more than the largest of all ids and maxsavedid, so ids the server has stored are never
// reused.
class TArtikelList : public TRObjArray<TVerkaufItemAnc>
{
    VCONTRACT(TArtikelList)
public:
    // Gives a position without id the next free id. A position whose id another position
    // already has fails an assertion and is not added.
    void Add(std::unique_ptr<TVerkaufItemAnc> aitem) override;
    qint32 GenerateItemId() const;
    bool ContainsItemId(const TVerkaufItemAnc *item) const;
    // The total of the down-payment lines except the one with aExceptItem's id.
    double AnzalSumVKnRPreis(const TVerkaufItemAnc *aExceptItem) const;
    // (ordinary position, delivery-charge position) real ids of every delivery package.
    std::vector<TIDPair> LieferConnections() const;

    qint32 maxsavedid = 0;
};

// New positions handed to the server in one call.
class TArtObjListWrapper : public TRObjArray<TArtikelItem>
{
    VCONTRACT(TArtObjListWrapper)
};

// Serial number -> selected.
class TSerNrList
{
public:
    void AddAndUse(const QString &sernr) { fitems.insert(sernr, true); }
    void AddAndNotUse(const QString &sernr) { fitems.insert(sernr, false); }
    int SelectedNumbersCount() const;
    int Count() const { return int(fitems.size()); }
    // Null when none is selected, else the selected numbers.
    QVariant GetAsVariant() const;

private:
    QMap<QString, bool> fitems;
};

class TIDArray : public TContractObject
{
    VCONTRACT(TIDArray)
public:
    static std::unique_ptr<TIDArray> CreateInstance();

    std::unique_ptr<TGenericList<qint32>> Values;
    std::unique_ptr<TGenericList<qint32>> Lieferartikels;
};

// The down payment of a cash sale.
class TAnzahlung : public TContractObject
{
    VCONTRACT(TAnzahlung)
public:
    void SetFrom(double aVal, double aValPerc, bool aIsPercValActive);

    double Value = 0;
    double ValuePerc = 0;
    bool IsPercValueActive = false;
};

struct TZahlungItem
{
    VRECORD()
    qint32 fkontonr = 0;
    double fbetrag = 0;
};

class TZahlungList : public TRArray<TZahlungItem>
{
    VCONTRACT(TZahlungList)
public:
    double Summe() const;
};

struct TVATItem
{
    VRECORD()
    TVATItem() = default;
    TVATItem(double apercent, double avalue)
        : percent(apercent)
        , value(avalue)
    {}
    double percent = 0;
    double value = 0;
};

class TVATList : public TRArray<TVATItem>
{
    VCONTRACT(TVATList)
};

struct TGutscheinItem
{
    VRECORD()
    qint32 fgutnr = 0;
    double fbetrag = 0;
};

class TGutscheinList : public TRArray<TGutscheinItem>
{
    VCONTRACT(TGutscheinList)
};

struct TCouponItem
{
    VRECORD()
    TCouponItem() = default;
    TCouponItem(QString aCouponNr, double aRabattUsed, double aRabattValue)
        : CouponNr(std::move(aCouponNr))
        , RabattUsed(aRabattUsed)
        , RabattValue(aRabattValue)
    {}
    QString CouponNr;
    double RabattUsed = 0;
    double RabattValue = 0;
};

class TCouponList : public TRArray<TCouponItem>
{
    VCONTRACT(TCouponList)
};

// The result of a document calculation.
class TVerkaufObj : public TContractObject
{
    VCONTRACT(TVerkaufObj)
public:
    std::unique_ptr<TNullableInteger> kundnr;
    std::unique_ptr<TNullableInteger> repnr;
    std::unique_ptr<TNullableInteger> projektnr;
    std::unique_ptr<TNullableDouble> belegrabatt;
    double datum = 0;
    std::unique_ptr<TArtikelList> resArtList;
    double resNetto = 0;
    double resBrutto = 0;
    double rohertrag = 0;
    double db = 0;
    double aufschlag = 0;
    std::unique_ptr<TVATList> resVATList;
    qint32 belegart = 0;
    qint32 belegrabatttyp = 0;
    QString info;
    QString belegrabattstr;
    double zuzahlen = 0;
    qint32 erledigt = 0;
};

// A period of a delivery-capacity container: its capacity and the part already booked.
class TTermincontainerZeitraum : public TContractObject
{
    VCONTRACT(TTermincontainerZeitraum)
public:
    qint32 tczeitraumnr = 0;
    QString name;
    double von = 0;
    double bis = 0;
    double totaltime = 0;
    double usedtime = 0;
};

class TTermincontainerDay : public TContractObject
{
    VCONTRACT(TTermincontainerDay)
public:
    TTermincontainerDay();

    double datum = 0;
    double totaltime = 0;
    double usedtime = 0;
    std::unique_ptr<TRObjArray<TTermincontainerZeitraum>> zeitraum;
};

// The capacity plan of a container, one entry per day.
class TTermincontainerPlanung : public TRObjArray<TTermincontainerDay>
{
    VCONTRACT(TTermincontainerPlanung)
};

// A premium article offered with a contract sale.
class TPraemieObject : public TContractObject
{
    VCONTRACT(TPraemieObject)
public:
    qint32 praemienartnr = 0;
    double ekwert = 0;
    double vkwert = 0;
    qint32 lieferant = 0;
    qint32 color = 0;
    double provision = 0;
};

// Totals of the sales card index: rows of text cells.
class TVerkaufKarteiSummenData : public TContractObject
{
    VCONTRACT(TVerkaufKarteiSummenData)
public:
    std::vector<std::vector<QString>> items;
    std::vector<QString> Kategorie;
    std::vector<QString> Werte;
};
