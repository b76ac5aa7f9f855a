/*
 * Gives C++ callers typed methods for remote operations on articles, so that no caller has to put
 * a request together by hand. The constructors are inherited from TDSAdminRestClient and no data
 * member is added, so whatever is kept between calls sits in the base class. Results leave a
 * method as its return value, through reference parameters, or both ways at once. A method that
 * hands nothing back takes no request filter; the others accept one. Numbers that link calls, such
 * as a list number or a page, are carried from one call to the next by the caller.
 */
#pragma once

#include "datasnap/ContractGenericList.h"
#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

// Forward declarations are enough here because these types appear only behind pointers and
// unique_ptr in signatures. Code that calls a method returning a unique_ptr needs the full class,
// since destroying the pointer deletes the object and an incomplete type cannot be deleted there.
class MemTable;
class TIntegerArray;
class TStringArray;
class TNullableInteger;
class TNullableDouble;
class TNullableDateTime;
class TStreamWrap;
class TArtikelData;
class TBeschaffungen;
class TMerklistenArtikelList;
class TEtikettlistenArtikelList;
class TKaufberaterListWrapper;
class TAntwortWrapper;
class TKaufberaterSchrittWrapper;
class TArtikelRatingWrapper;
class TPropertyTreeDS;
class TProductCompareDS;
class TKarteiFilterList;

// Proxy of the server class TArtikelMethodsDM: article rows, stock, prices, procurement, labels,
// shelves, watch lists, texts and images, the purchase advisor. Parameters in ordinal order; out
// parameters are references. Contract inputs are borrowed pointers (null travels as null) and
// contract results come back owned by the caller, null where the server sent null. Date-times
// are day numbers. The optional last argument is the request filter.
class TArtikelMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;
    using Table = std::unique_ptr<MemTable>;
    using StringList = TGenericList<QString>;

    // The server data module's own events; the client never calls them.
    void DataModuleCreate(const TJsonText &Sender);
    void DataModuleDestroy(const TJsonText &Sender);
    std::unique_ptr<TArtikelData> Artikel(int id, const QString &ARequestFilter = QString());
    std::unique_ptr<TArtikelData> ArtikelByFiliale(int id, int filiale,
                                                   const QString &ARequestFilter = QString());
    std::unique_ptr<TBeschaffungen> Beschaffung(int artnr, int filiale,
                                                const QString &ARequestFilter = QString());
    // The number in the name marks a separate method, not an overload of Beschaffung: calling it
    // is the way to ask without a branch, as Beschaffung has no default for filiale.
    std::unique_ptr<TBeschaffungen> Beschaffung1(int artnr,
                                                 const QString &ARequestFilter = QString());
    // Paging in steps: the caller passes page, reads moreresults after the call and asks for the
    // next page while it is true. The page size cannot be set here, unlike in Fabrikat and
    // BeschaffungNeu, which take a pagelength.
    Table Distribution(int artnr, int filiale, int page, const QString &art, bool &moreresults,
                       const QString &ARequestFilter = QString());
    Table Distribution1(int artnr, int page, const QString &art, bool &moreresults,
                        const QString &ARequestFilter = QString());

    // Article rows and article relations.
    Table ArtikelDataSet(const TIntegerArray *artnrlist, const QString &ARequestFilter = QString());
    Table ArtikelDataSetFiliale(const TIntegerArray *artnrlist, int filiale,
                                const QString &ARequestFilter = QString());
    Table ArtikelInclDB(const TIntegerArray *artnrlist, const QString &ARequestFilter = QString());
    Table ArtikelInclDBPreisliste(const TIntegerArray *artnrlist, int preisliste,
                                  const QString &ARequestFilter = QString());
    Table ArtikelKettArtikel(int artnr, const QString &ARequestFilter = QString());
    Table VerbundeneArtikel(int aartnr, int afiliale, int atyp, bool nurverfuegbar,
                            const QString &ARequestFilter = QString());
    Table Lieferungen(const TIntegerArray *aartarray, int afiliale,
                      const QString &ARequestFilter = QString());
    std::unique_ptr<TProductCompareDS> ProductCompare(const TIntegerArray *artnrs,
                                                      const QString &ARequestFilter = QString());
    std::unique_ptr<TPropertyTreeDS> Eigenschaften(int artnr,
                                                   const QString &ARequestFilter = QString());

    // Catalogue lists and statistics.
    Table Fabrikat(int level, int id, int page, int pagelength, bool &moreresults,
                   const QString &ARequestFilter = QString());
    Table RangStat(const QString &ARequestFilter = QString());
    Table RangStatFirma(const QString &ARequestFilter = QString());
    Table Sortimente(const QString &ARequestFilter = QString());
    Table ArtikelMonatsVKMengen(int artnr, int filiale, double datum,
                                const QString &ARequestFilter = QString());
    Table Datenpool(int artnr, const QString &ARequestFilter = QString());
    Table TivomarkMarktpreise(int artnr, bool ShowOwnPricelist, bool ShowKORVANIS,
                              bool ShowDefPricelist, const QString &ARequestFilter = QString());
    // Returns three texts through references of one type, in the order chart, details, history.
    // Swapped variables compile and simply receive each other's web address, so keep this order at
    // the call.
    void TivomarkMarktpreiseWebpages(int artnr, QString &charturl, QString &detailsurl,
                                     QString &historyurl,
                                     const QString &ARequestFilter = QString());

    // Prices.
    Table ArtikelPreislisten(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelPreislistenFiliale(int artnr, int filiale,
                                    const QString &ARequestFilter = QString());
    // von and bis are pointers to nullable values here, so null can be passed for a bound, while
    // Kartei takes plain doubles and needs both. The two tables come back through references,
    // because a return value could carry just one.
    void Verkaufspreisentwicklung(int artnr, int listennr, const TNullableDateTime *von,
                                  const TNullableDateTime *bis, Table &listenpreise,
                                  Table &verkaufspreise, const QString &ARequestFilter = QString());
    // The int list number stands before the double price and both convert silently:
    // UpdatePreis(4711, 19.99, 2) would compile and send list 19 with price 2.0.
    // UpdateDefaultPreis is the variant without a list number.
    void UpdatePreis(int aArtNr, int aListeNr, double aPreis);
    void UpdateDefaultPreis(int aArtNr, double aPreis);
    // fieldname picks the value to change at run time, so a misspelt name is not caught when
    // compiling. The new value is a double, which means that text or null cannot be set by this
    // call.
    void UpdateArtikelValue(int artnr, const QString &fieldname, double newval);
    void ResetKopplung(int artnr, int preisliste);

    // Stock, stock correction and serial numbers.
    Table Bestand(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelFilialWerte(int artnr, int firmennr, const QString &ARequestFilter = QString());
    Table ArtikelLagerBestaende(int artnr, const QString &ARequestFilter = QString());
    Table BestandKorrekturArten(const QString &ARequestFilter = QString());
    void SaveBestandKorrektur(int artnr, int korrekturart, int sernrrequired, double korrekturmenge,
                              const QString &grund, const TStringArray *sernrs);
    Table ArtikelSerNr(int artnr, const QString &ARequestFilter = QString());
    std::unique_ptr<TStringArray> GenerateSerialNumbers(int artnr, int menge,
                                                        const StringList *serials,
                                                        const QString &ARequestFilter = QString());
    QString GenerateSerialNumber(int artnr, const StringList *serials,
                                 const QString &ARequestFilter = QString());

    // Procurement, card index and ordering.
    Table ArtikelLieferanten(int artnr, const QString &ARequestFilter = QString());
    Table BeschaffungNeu(int artnr, int page, int pagelength, const TIntegerArray *firmen,
                         const TIntegerArray *filialen, double von, double bis,
                         const TIntegerArray *typen, int orderby, bool orderbydesc,
                         bool &moreresults, const QString &ARequestFilter = QString());
    // Kartei plus sorting: orderby and orderbydesc follow the period, and the inputs before them
    // match Kartei one for one. KundenGeoPosition shares that same filter set.
    Table KarteiOB(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                   const TKarteiFilterList *filter, double von, double bis, int orderby,
                   bool orderbydesc, const QString &ARequestFilter = QString());
    Table Kartei(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                 const TKarteiFilterList *filter, double von, double bis,
                 const QString &ARequestFilter = QString());
    Table KundenGeoPosition(int artnr, const TIntegerArray *firmen, const TIntegerArray *filialen,
                            const TKarteiFilterList *filter, double von, double bis,
                            const QString &ARequestFilter = QString());
    Table ArtikelDataSetWithBestellPrognose(const TIntegerArray *artnrlist,
                                            const TNullableDouble *bestellrhytmustage,
                                            const QString &ARequestFilter = QString());
    // Both nullable inputs are pointers, so null can be passed for either one. The list form above
    // has no liefkontonr, so that value can be given for a single article only.
    Table ArtikelWithBestellPrognose(int artnr, const TNullableInteger *liefkontonr,
                                     const TNullableDouble *bestellrhytmustage,
                                     const QString &ARequestFilter = QString());

    // Price check, labels, shelves and shelf displays.
    Table Etiketten(const QString &ARequestFilter = QString());
    int CreateEtikettliste(const QString &name, int filiale, int lager,
                           const TEtikettlistenArtikelList *artlist,
                           const QString &ARequestFilter = QString());
    void AddToEtikettliste(int etikettlistenr, const TEtikettlistenArtikelList *artlist);
    void UpdateArtikelEtikett(int artnr, int drucknr_neu);
    void PrintArtikelEtikett(int artnr, int menge, int etikett);
    void PrintArtikelListEtikett(const TIntegerArray *artnrs);
    // The caller passes a flag and not a date, whatever the name suggests, so a particular day
    // cannot be set from here.
    void UpdateAuslaufdatum(int artnr, bool isausgelaufen);
    void UpdateNOS(int artnr, int filiale, bool nos);
    Table ArtikelRegale(int artnr, int filiale, int lager,
                        const QString &ARequestFilter = QString());
    // regalnr comes directly after artnr here and in the next two methods, ahead of the filiale
    // and lager pair that ArtikelRegale takes in second and third place. Each of the three hands a
    // table back, unlike the void updates above.
    Table SetHauptArtikelRegal(int artnr, int regalnr, int filiale, int lager,
                               const QString &ARequestFilter = QString());
    Table DeleteArtikelRegal(int artnr, int regalnr, int filiale, int lager,
                             const QString &ARequestFilter = QString());
    Table AddArtikelRegal(int artnr, int regalnr, int filiale, int lager, bool ishauptregal,
                          const QString &ARequestFilter = QString());
    Table ArtikelESL(int artnr, const QString &ARequestFilter = QString());
    void ArtikelEPOP(int artnr, bool &hasEPOP, const QString &ARequestFilter = QString());

    // Watch lists.
    Table Merklisten(const QString &ARequestFilter = QString());
    Table MerklisteArtikel(int merklistenr, const QString &ARequestFilter = QString());
    int CreateMerkliste(const QString &name, const QString &ARequestFilter = QString());
    void DeleteMerkliste(int merklistenr);
    void AddToMerkliste(int merklistenr, int artnr, double menge, const QString &infotext);
    // The entry is named by list and article together. infotext can be given when adding, but this
    // update has no parameter for it and passes the quantity alone.
    void UpdateInMerkliste(int merklistenr, int artnr, double menge);
    void DeleteFromMerkliste(int merklistenr, int artnr);
    void AddMultiArtikelToMerkliste(int merklistenr, const TMerklistenArtikelList *artlist);

    // Texts, images, links, media and documents.
    void ArtikelTexte(int artnr, Table &langtexte, Table &marketingtexte,
                      Table &marketingtextebilder, Table &langtexthtmlbilder, QString &langtexthtml,
                      const QString &ARequestFilter = QString());
    QString ArtikelLangtext(int artnr, const QString &ARequestFilter = QString());
    QString ArtikelEnergieLabel(int artnr, const QString &ARequestFilter = QString());
    QString FabrikatImage(const QString &fabrikat, const QString &ARequestFilter = QString());
    Table ArtikelMarketingtexte(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelMarketingmedien(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelImages(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelImages2(int artnr, int width, int height, QString &img,
                         const QString &ARequestFilter = QString());
    Table InternetLinks(int artnr, const QString &ARequestFilter = QString());
    Table ArtikelWebshopURL(int artnr, const QString &ARequestFilter = QString());
    // Easy to confuse with ArtikelWebshopURL: that one returns a table for the article, this one
    // writes a single text for the shop given by shopnr.
    void WebshopArtikelURL(int artnr, int shopnr, QString &url,
                           const QString &ARequestFilter = QString());
    // The shop comes first and the article number is text here, unlike the leading int artnr in
    // ArtikelWebshopURL.
    Table GetWebshopArtikelAbholung(int ShopNr, const QString &ArtNr,
                                    const QString &ARequestFilter = QString());
    Table GetWebshopArtikelAuslieferung(int ShopNr, const QString &ArtNr,
                                        const QString &ARequestFilter = QString());
    QString MediaAssetURL(int aartnr, const QString &ARequestFilter = QString());
    Table EingebundeneDokumente(int artnr, const QString &ARequestFilter = QString());
    Table DateiKategorien(const QString &ARequestFilter = QString());
    int UploadImage(int artnr, const QString &dateiname, const QString &bezeichnung,
                    const QString &info, const TStreamWrap *data,
                    const QString &ARequestFilter = QString());
    int UploadEingebundeneDokument(int artnr, int katnr, const QString &dateiname,
                                   const QString &bezeichnung, const TJsonText &jsondata,
                                   const QString &ARequestFilter = QString());

    // Purchase advisor. Kaufberater's result is a flag: its lowest byte not 0 means the advice
    // is complete and artikellist (possibly null) holds the rated articles.
    std::unique_ptr<TKaufberaterListWrapper> KaufberaterList(const QString &ARequestFilter
                                                             = QString());
    // Test the lowest byte and not the whole int: 256 has a lowest byte of 0 and means that the
    // advice goes on, 257 has 1 and means that it is complete. Both unique_ptr references are
    // outputs, so an object held in nextstep or artikellist before the call is freed when a new
    // one is put in. nextstep also has to be checked for null before use.
    int Kaufberater(int nr, const TAntwortWrapper *route,
                    std::unique_ptr<TKaufberaterSchrittWrapper> &nextstep,
                    std::unique_ptr<TArtikelRatingWrapper> &artikellist,
                    const QString &ARequestFilter = QString());

    // The method declarations, for tests and the retry rule.
    static const std::vector<const DSMethod *> &Methods();
};
