#pragma once

#include "shared/BaseDSShared.h"
#include "shared/VelkoraTypen.h"

// The article contracts beside the data sets: an article's master record, procurement,
// watch-list and label-list entries, and the purchase advisor's question-and-answer protocol.

VENUM(TKaufberaterAntwortTyp, katRadiobuttons, katCheckboxes)
VENUM(TKaufberaterLayoutTyp, kltVertical, kltHorizontal)
// The sort column of an article's sales history; its ordinal travels as `orderby`.
VENUM(TArtikelKarteiOrderBy, akobFiliale, akobErledigt, akobArt, akobVdatum, akobVorname,
      akobNachname, akobMenge, akobBrutto, akobDB, akobVnr, akobLieferart, akobRechnr, akobStrasse,
      akobOrt, akobPLZ, akobLand)
// The sort column of an article's purchasing history; its ordinal travels as `orderby`.
VENUM(TArtikelBeschaffungNeuOrderBy, abobFiliale, abobArt, abobArt2, abobLsnr, abobLidatum,
      abobLieferant, abobMenge, abobEckpreis, abobRpreis, abobNpreis, abobOrechnr, abobTermin,
      abobAnl_dat, abobVnr, abobRechnr)

class TEANItem : public TContractObject
{
    VCONTRACT(TEANItem)
public:
    qint32 nr = 0;
    QString name;       // the EAN
    bool haupt = false; // the main EAN
};

// An article's master record.
class TArtikelData : public TContractObject
{
    VCONTRACT(TArtikelData)
public:
    TArtikelData();

    qint32 nr = 0;
    qint32 groupID = 0;
    qint32 filiale = 0;
    QString bez;
    QString fabrikat;
    QString farbe;
    QString dekStr;
    QString langtext;
    QString info;
    QString gewichtStr;
    QString Herstellernummer;
    QString ean;
    QString groupName;
    double netto = 0;
    double brutto = 0;
    double db = 0;
    double rang = 0;
    double verfbestand = 0;
    double VMmonat = 0;
    double dek = 0;
    double rohertrag = 0;
    std::unique_ptr<TNullableDouble> nnek; // unset until the server sends one
    std::unique_ptr<TRObjArray<TEANItem>> EANs;
    std::unique_ptr<TStringArray> Images;
};

class TBeschaffungItem : public TContractObject
{
    VCONTRACT(TBeschaffungItem)
public:
    QString Art;
    QString Bezart;
    QString Kondbez;
    QString Lieferant;
    QString NPreis; // net price as text
    double Lidatum = 0;
    double Menge = 0;
};

class TBeschaffungen : public TRObjArray<TBeschaffungItem>
{
    VCONTRACT(TBeschaffungen)
};

class TMerklistenArtikelItem : public TContractObject
{
    VCONTRACT(TMerklistenArtikelItem)
public:
    qint32 ArtNr = 0;
    double Menge = 0;
    QString Info;
};

class TMerklistenArtikelList : public TRObjArray<TMerklistenArtikelItem>
{
    VCONTRACT(TMerklistenArtikelList)
};

class TEtikettlistenArtikelItem : public TContractObject
{
    VCONTRACT(TEtikettlistenArtikelItem)
public:
    TEtikettlistenArtikelItem() = default;
    TEtikettlistenArtikelItem(qint32 AArtNr, QString AEAN, double AMenge, double AEtikettAnzahl,
                              double ABrutto)
        : ArtNr(AArtNr)
        , Menge(AMenge)
        , EAN(std::move(AEAN))
        , EtikettAnzahl(AEtikettAnzahl)
        , Brutto(ABrutto)
    {}

    qint32 ArtNr = 0;
    double Menge = 0;
    QString EAN;
    double EtikettAnzahl = 0; // number of labels
    double Brutto = 0;
};

class TEtikettlistenArtikelList : public TRObjArray<TEtikettlistenArtikelItem>
{
    VCONTRACT(TEtikettlistenArtikelList)
};

// The purchase advisor: a guided sequence of questions whose answers narrow the articles.

struct TArtikelRating
{
    VRECORD()
    qint32 artnr = 0;
    double rating = 0;
};

// The answers chosen in one step.
struct TAntwort
{
    VRECORD()
    qint32 schrittnr = 0;
    std::vector<qint32> antworten;
};

struct TKaufberaterAntwort
{
    VRECORD()
    qint32 antwortid = 0;
    QString antwort;
    QString info;
    QString imageid;
    double imagedate = 0;
    qint32 artikelcount = 0; // articles left with this answer
    std::vector<TArtikelRating> artikellist;
    bool required = false;
};

struct TKaufberaterSchritt
{
    VRECORD()
    qint32 schrittnr = 0;
    QString frage;
    QString info;
    TKaufberaterAntwortTyp typ = TKaufberaterAntwortTyp::katRadiobuttons;
    TKaufberaterLayoutTyp layout = TKaufberaterLayoutTyp::kltVertical;
    qint32 artikelcount = 0;
    std::vector<TArtikelRating> artikellist;
    std::vector<TKaufberaterAntwort> antworten;
};

// The article count of one product group.
struct TGruppenStammCount
{
    VRECORD()
    qint32 key = 0;
    qint32 artikelcount = 0;
};

struct TKaufberaterSchrittPlan
{
    VRECORD()
    qint32 schrittnr = 0;
    QString name;
    qint32 prio = 0;
    QString imageid;
    double imagedate = 0;
};

struct TKaufberater
{
    VRECORD()
    qint32 beraternr = 0;
    QString name;
    QString info;
    qint32 artikelcount = 0;
    TKaufberaterTyp typ = TKaufberaterTyp::kbtAbsolute;
    std::vector<TGruppenStammCount> gbereiche;
    std::vector<TGruppenStammCount> obergruppen;
    std::vector<TGruppenStammCount> untergruppen;
    std::vector<TGruppenStammCount> gruppen;
    std::vector<TKaufberaterSchrittPlan> steps;
};

class TArtikelRatingWrapper : public TContractObject
{
    VCONTRACT(TArtikelRatingWrapper)
public:
    std::vector<TArtikelRating> val;
};

class TKaufberaterListWrapper : public TContractObject
{
    VCONTRACT(TKaufberaterListWrapper)
public:
    std::vector<TKaufberater> KaufberaterList;
};

class TKaufberaterSchrittWrapper : public TContractObject
{
    VCONTRACT(TKaufberaterSchrittWrapper)
public:
    TKaufberaterSchritt KaufberaterSchritt;
};

// For every step answered so far, the step number and the chosen answer ids.
class TAntwortWrapper : public TContractObject
{
    VCONTRACT(TAntwortWrapper)
public:
    TAntwortWrapper();

    std::unique_ptr<TGenericList<TAntwort>> Antworts;
};
