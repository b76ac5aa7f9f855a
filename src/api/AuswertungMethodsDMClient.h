/*
 * Declares typed calls to the analysis methods of a DataSnap REST server, so the rest of the
 * program can request sales, stock and plan figures like local functions. A call passes plain
 * numbers, strings and JSON text, and its answer comes back as the return value, in some methods
 * joined by reference arguments for a second table, a flag or further JSON. Tables arrive as
 * MemTable objects that the caller owns. The class adds no data members, so whatever lasts between
 * calls lives in the base class. Methods() describes the same calls as data and needs no client
 * object.
 */
#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

// A forward declaration is enough to declare pointers and unique_ptr results. Code that receives
// such a result and lets it be destroyed needs the full MemTable definition, because the default
// deleter of unique_ptr does not compile on an incomplete type.
class MemTable;

// Proxy of the server class TAuswertungMethodsDM: group analyses, period sums, the sales-history
// card index, turnover, branch analysis and the analytics charts. Parameters in ordinal order;
// out parameters are references, date-times day numbers, contracts JSON text (an empty
// TJsonText goes out as null and a null answer comes back empty). The optional last argument of
// a method with outputs is the request filter (always empty in this program).
class TAuswertungMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // The five CalcFields calls take the table by raw const pointer: the caller keeps ownership
    // and gets nothing back through the argument. With no outputs there is nothing for a request
    // filter to act on, hence no such argument.
    void QVerkaufCalcFields(const MemTable *DataSet);
    void QPreisGruppenCalcFields(const MemTable *DataSet);
    void QAlterstrukturCalcFields(const MemTable *DataSet);
    void QAlterstrukturUntergruppenCalcFields(const MemTable *DataSet);
    void QUmsatzvergleichCalcFields(const MemTable *DataSet);
    // The request filter is a QString directly behind prefix, so an extra string is accepted
    // without complaint: in VerkaufFilialeMacro(1, 5, a, b), b becomes the filter and not a second
    // prefix. ComboItems has the same shape.
    QString VerkaufFilialeMacro(int firma, int filiale, const QString &prefix,
                                const QString &ARequestFilter = QString());
    // The day number datum stands between int arguments. C++ converts silently in both directions,
    // so a shifted argument list still compiles: a day number of 100.75 landing in vjtyp arrives
    // as 100, and the fraction, which is the time of day, is lost.
    std::unique_ptr<MemTable> TagesVerlauf(int warenbereich, int warenbereichschluessel,
                                           int filiale, double datum, int vjtyp, int minutes,
                                           int starthour, int endhour, int typ,
                                           const QString &ARequestFilter = QString());
    // Three extra ints, plan, rw and dispo, come between id and firma, whereas the other JSON
    // reports from Fabrikat to Filialvergleich have firma right after id. An argument list copied
    // from one of those has to be extended here, not at the end.
    TJsonText PlanVergleich(int level, int id, int plan, int rw, int dispo, int firma,
                            const TJsonText &filialen, const TJsonText &vk, double von, double bis,
                            double vjvon, double vjbis, bool showDBRoh,
                            const QString &ARequestFilter = QString());
    // Has the same parameter types as MonateUmsaetze, so the compiler cannot tell a count meant
    // for one from a count meant for the other: 12 asks for 12 as wochenCount here and as
    // monatCount there.
    std::unique_ptr<MemTable> WochenUmsaetze(int artnr, int wochenCount,
                                             const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> MonateUmsaetze(int artnr, int monatCount,
                                             const QString &ARequestFilter = QString());
    TJsonText ComboItems(const QString &typ, const QString &ARequestFilter = QString());
    // Two periods travel as four day numbers, von to bis and then vjvon to vjbis. They are
    // independent arguments, so a caller that moves the first period has to move the second
    // itself; a shift by one week adds 7.0 to a value.
    TJsonText Fabrikat(int level, int id, int firma, const TJsonText &filialen, const TJsonText &vk,
                       int maxrow, int sort, double von, double bis, double vjvon, double vjbis,
                       bool showDBRoh, const QString &ARequestFilter = QString());
    // Differs from Fabrikat by the JSON argument modelle, placed before showDBRoh. Leaving modelle
    // empty sends null, which is how a caller passes no value for it, as the argument itself has
    // no default.
    TJsonText Verkaufer(int level, int id, int firma, const TJsonText &filialen,
                        const TJsonText &vk, int maxrow, int sort, double von, double bis,
                        double vjvon, double vjbis, const TJsonText &modelle, bool showDBRoh,
                        const QString &ARequestFilter = QString());
    TJsonText Umsatzuebersicht(int level, int id, int firma, const TJsonText &filialen,
                               const TJsonText &vk, double von, double bis,
                               const QString &ARequestFilter = QString());
    // dayhourtyp comes before the period, while days and hours follow it as JSON text. Both can
    // therefore go out as null, which a plain int argument could not express.
    TJsonText Frequenz(int level, int id, int firma, const TJsonText &filialen, const TJsonText &vk,
                       int dayhourtyp, double von, double bis, const TJsonText &days,
                       const TJsonText &hours, const QString &ARequestFilter = QString());
    // The period is given as whole numbers for month and year, not as day numbers.
    // Periodenvergleich looks alike but has no typ and ends in a bool: passing it 3, 6, 2020
    // compiles and means month 3, year 6 and showDBRoh true.
    TJsonText Filial(int level, int id, int firma, const TJsonText &filialen, const TJsonText &vk,
                     int typ, int month, int year, const QString &ARequestFilter = QString());
    // Takes no date, month or number of days, so a caller has no say over the period through this
    // call.
    TJsonText Kurzfristige(int level, int id, int firma, const TJsonText &filialen,
                           const TJsonText &vk, bool showDBRoh,
                           const QString &ARequestFilter = QString());
    TJsonText Periodenvergleich(int level, int id, int firma, const TJsonText &filialen,
                                const TJsonText &vk, int month, int year, bool showDBRoh,
                                const QString &ARequestFilter = QString());
    // One int, typ, stands where Verkaufer has the pair maxrow and sort; the remaining arguments
    // match. Turning one call into the other means replacing two values by one, or the dates shift
    // into the wrong places.
    TJsonText VerkauferProv(int level, int id, int firma, const TJsonText &filialen,
                            const TJsonText &vk, int typ, double von, double bis, double vjvon,
                            double vjbis, const TJsonText &modelle, bool showDBRoh,
                            const QString &ARequestFilter = QString());
    TJsonText PLZ(int level, int id, int firma, const TJsonText &filialen, const TJsonText &vk,
                  int sort, double von, double bis, double vjvon, double vjbis, bool showDBRoh,
                  const QString &ARequestFilter = QString());
    // The period is a number of days, tage, instead of a von and bis pair. It sits between ranktyp
    // and top, three ints in a row whose order the compiler cannot check.
    TJsonText ArtRanking(int level, int id, int firma, const TJsonText &filialen,
                         const TJsonText &vk, int ranktyp, int tage, int top, bool showDBRoh,
                         const QString &ARequestFilter = QString());
    TJsonText Gewaehlte(int level, int id, int firma, const TJsonText &filialen,
                        const TJsonText &vk, const TJsonText &fabrikat, bool showDBRoh,
                        const QString &ARequestFilter = QString());
    // lid is a string although id is an int, so a numeric key has to be converted to text for the
    // one and not for the other. ltyp and lid are adjacent strings and can be swapped unnoticed.
    TJsonText Untergeordnete(int level, int id, int firma, const TJsonText &filialen,
                             const TJsonText &vk, int typ, int sort, const QString &ltyp,
                             const QString &lid, const TJsonText &fabrikat,
                             const QString &ARequestFilter = QString());
    TJsonText Filialvergleich(int level, int id, int firma, const TJsonText &filialen,
                              const TJsonText &vk, double von, double bis,
                              const QString &ARequestFilter = QString());
    // Delivers two tables: the return value and gesamt. A non-const reference does not bind to a
    // temporary, so the caller needs a named unique_ptr for gesamt, and that variable owns the
    // second table independently of the first.
    std::unique_ptr<MemTable> VerkaufZeitraumSummen(int level, int id, int firma, int filiale,
                                                    double von, double bis,
                                                    std::unique_ptr<MemTable> &gesamt,
                                                    const QString &ARequestFilter = QString());
    // maxcount comes before the two day numbers and orderby after them, as in
    // FabrikatZeitraumSummen. Swapping orderby with a date compiles through implicit conversion,
    // so check the order when editing a call.
    std::unique_ptr<MemTable> VerkaeuferZeitraumSummen(int level, int id, int firma, int filiale,
                                                       int maxcount, double von, double bis,
                                                       int orderby,
                                                       std::unique_ptr<MemTable> &gesamt,
                                                       const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> FabrikatZeitraumSummen(int level, int id, int firma, int filiale,
                                                     int maxcount, double von, double bis,
                                                     int orderby, std::unique_ptr<MemTable> &gesamt,
                                                     const QString &ARequestFilter = QString());
    // Takes four ints, just like the Firma variant below, but the second and third mean something
    // else: filiale with rangfilialestatistikid here, firma with rangfirmastatistikid there. The
    // variant without either word takes firma and filiale together and a number of days in place
    // of the statistics id.
    std::unique_ptr<MemTable>
    ArtikelFilialeRStaerkeUmsatzanteilGesamtanzahl(int artnr, int filiale,
                                                   int rangfilialestatistikid, int rankingtyp,
                                                   const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    ArtikelFirmaRStaerkeUmsatzanteilGesamtanzahl(int artnr, int firma, int rangfirmastatistikid,
                                                 int rankingtyp,
                                                 const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    ArtikelRStaerkeUmsatzanteilGesamtanzahl(int artnr, int firma, int filiale,
                                            int ArtikelrankingTage, int rankingtyp,
                                            const QString &ARequestFilter = QString());
    // count comes before page here, while KarteiPosition has page before pagelength. For 20 rows
    // of page 2 the arguments run 20, 2 in this call and 2, 20 in that one. moreresults is an
    // output and needs a bool variable.
    std::unique_ptr<MemTable> RangList(int artnr, int filiale, int ArtikelrankingTage,
                                       int rankingtyp, int rangumsatztyp, int count, int page,
                                       bool &moreresults,
                                       const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> UmsatzHistorie(int artnr, int firma, int filiale, int typ,
                                             double datum,
                                             const QString &ARequestFilter = QString());
    // Takes the same inputs as UmsatzHistorie and differs in the answer, JSON text instead of a
    // table. A null answer shows up as empty text, so test for that before parsing.
    TJsonText UmsatzHistorieChart(int artnr, int firma, int filiale, int typ, double datum,
                                  const QString &ARequestFilter = QString());
    // The three quota calls return a bare double, which has no empty state; a caller cannot read
    // from the value alone whether the server had a figure to give.
    double AbverkaufsquoteFiliale(int artnr, int filiale, int rangfilialestatistikid,
                                  const QString &ARequestFilter = QString());
    double AbverkaufsquoteFirma(int artnr, int firma, int rangfirmastatistikid,
                                const QString &ARequestFilter = QString());
    double Abverkaufsquote(int artnr, int firma, int filiale, int ArtikelrankingTage,
                           const QString &ARequestFilter = QString());
    // Both results leave through references, hence the void return. reichweite is JSON text and
    // can come back empty for a null answer, whereas lagerumschlag is a plain double and has no
    // such state, so the two need different handling.
    void LagerumschlagReichweiteFiliale(int artnr, int filiale, int rangfilialestatistikid,
                                        double &lagerumschlag, TJsonText &reichweite,
                                        const QString &ARequestFilter = QString());
    void LagerumschlagReichweiteFirma(int artnr, int firma, int rangfirmastatistikid,
                                      double &lagerumschlag, TJsonText &reichweite,
                                      const QString &ARequestFilter = QString());
    void LagerumschlagReichweite(int artnr, int firma, int filiale, int ArtikelrankingTage,
                                 double &lagerumschlag, TJsonText &reichweite,
                                 const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Preisgruppen(int level, int id, int filiale,
                                           int rangfilialestatistikid,
                                           const QString &ARequestFilter = QString());
    // Has the same four int types as Preisgruppen, but the fourth is a number of days and not a
    // statistics id. Passing 30 here sets ArtikelrankingTage to 30; passing it to Preisgruppen
    // would select rangfilialestatistikid 30, and both compile.
    std::unique_ptr<MemTable> PreisgruppenT(int level, int id, int filiale, int ArtikelrankingTage,
                                            const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Preisgruppen2(int filiale, int ArtikelrankingTage,
                                            const TJsonText &pars,
                                            const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Abverkauf(int artnr, double datum,
                                        const QString &ARequestFilter = QString());
    // The four Alterstruktur calls share one parameter list, so switching between them changes
    // just the method name. An empty fabrikat goes out as null.
    std::unique_ptr<MemTable> AlterstrukturGruppeMenge(int level, int id, int filiale,
                                                       const TJsonText &fabrikat,
                                                       const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> AlterstrukturGruppeWert(int level, int id, int filiale,
                                                      const TJsonText &fabrikat,
                                                      const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    AlterstrukturUnterGruppeMenge(int level, int id, int filiale, const TJsonText &fabrikat,
                                  const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    AlterstrukturUnterGruppeWert(int level, int id, int filiale, const TJsonText &fabrikat,
                                 const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> FabrikatVMengeBestand(int level, int id, int filiale,
                                                    int ArtikelrankingTage,
                                                    const QString &ARequestFilter = QString());
    // Takes the period as two day numbers where FabrikatVMengeBestand takes a number of days. The
    // price-group pair below is split in the same way.
    std::unique_ptr<MemTable>
    FabrikatVMengeBestandVonBis(int level, int id, int filiale, double von, double bis,
                                const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> PreisgruppenVMengeBestand(int level, int id, int filiale,
                                                        int ArtikelrankingTage,
                                                        const QString &ARequestFilter = QString());
    // Two day counts stand side by side, ArtikelrankingTage first and RWTage second; exchanging
    // them gives a valid call with a different meaning.
    std::unique_ptr<MemTable>
    PreisgruppenBestandsabweichung(int level, int id, int filiale, int ArtikelrankingTage,
                                   int RWTage, const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    PreisgruppenVMengeBestandVonBis(int level, int id, int filiale, double von, double bis,
                                    const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> PeriodenCharts(int level, int id, int firma, int filiale,
                                             const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Lagerumschlag(int level, int id, int firma, int filiale,
                                            const QString &ARequestFilter = QString());
    // typ comes before level, so the arguments of PeriodenCharts or Lagerumschlag fit here after
    // one value is put in front, not appended.
    std::unique_ptr<MemTable> PeriodenUmsatzanteil(int typ, int level, int id, int firma,
                                                   int filiale,
                                                   const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> PlanvergleichChart(int level, int id, int plannr, double von,
                                                 double bis,
                                                 const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> PlanvergleichMonate(int level, int id, int plannr, double datum,
                                                  const QString &ARequestFilter = QString());
    double PlanAbweichung(int level, int id, int plannr, int RWTage,
                          const QString &ARequestFilter = QString());
    // The request filter is the sole argument, so a string passed here is a filter and never a
    // plan name.
    std::unique_ptr<MemTable> Plans(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Artikelstatistiken(int level, int id, int top, int filiale, int tage,
                                                 int orderby,
                                                 const QString &ARequestFilter = QString());
    // The first six arguments match Artikelstatistiken; five switches follow. Adjacent bools are
    // indistinguishable to the compiler, so naming them in local variables at the call keeps their
    // order checkable.
    std::unique_ptr<MemTable> ArtikelstatistikenFilter(int level, int id, int top, int filiale,
                                                       int tage, int orderby, bool numsatzfilter,
                                                       bool bestandfilter, bool verfbestandfilter,
                                                       bool mengefilter, bool lbalterfilter,
                                                       const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> VerkaufAdresse(int level, int id, int firma, int filiale, double von,
                                             double bis, const QString &ARequestFilter = QString());
    // The output moreresults is not the last argument before the filter: the input vnr follows it
    // and has no default. A caller must therefore pass a bool variable in the middle of the list
    // and still supply vnr, which may be empty to send null.
    std::unique_ptr<MemTable> KarteiPosition(int level, int id, const TJsonText &kundnr, int page,
                                             int pagelength, double von, double bis,
                                             const TJsonText &filter, const TJsonText &filialen,
                                             int orderby, bool orderbydesc, bool &moreresults,
                                             const TJsonText &vnr,
                                             const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> VerkauferSummen(int level, int id, double von, double bis,
                                              const TJsonText &typen, const TJsonText &filialen,
                                              const QString &ARequestFilter = QString());
    // Shares the seven leading arguments, level through vnr, with KundenGeoPosition. Here
    // groupbyfiliale and orderbydesc enclose the int orderby, and as bool and int convert into
    // each other, a wrong order passes the compiler.
    std::unique_ptr<MemTable> KarteiSummen(int level, int id, double von, double bis,
                                           const TJsonText &filter, const TJsonText &filialen,
                                           const TJsonText &vnr, bool groupbyfiliale, int orderby,
                                           bool orderbydesc,
                                           const QString &ARequestFilter = QString());
    void FilialanalyseBerechnen(double fromDate, double toDate);
    // Brings back three results: the returned table, a second table in QSum and JSON text in
    // GridColor. The caller supplies variables for the latter two and owns both tables separately.
    std::unique_ptr<MemTable>
    FilialanalyseTagesumsatz(double fromDate, double toDate, const TJsonText &gbereiche,
                             const TJsonText &obergruppen, const TJsonText &filialen,
                             int vergleichstag, std::unique_ptr<MemTable> &QSum,
                             TJsonText &GridColor, const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    FilialanalyseRanking(double fromDate, double toDate, const TJsonText &gbereiche,
                         const TJsonText &obergruppen, const TJsonText &filialen, int vergleichstag,
                         TJsonText &GridColor, const QString &ARequestFilter = QString());
    // The main result is a QString and not a table, as in FilialanalyseKundenfrequenz, with
    // GridColor as a separate JSON output beside it.
    QString FilialanalyseFilialuebersicht(double fromDate, double toDate, int level,
                                          const TJsonText &gbereiche, const TJsonText &obergruppen,
                                          const TJsonText &filialen, int vergleichstag, int werttyp,
                                          int anteiltyp, TJsonText &GridColor,
                                          const QString &ARequestFilter = QString());
    // Repeats the inputs of FilialanalyseFilialuebersicht and adds the single int filiale after
    // anteiltyp. It exists next to the JSON argument filialen, and the two are passed
    // independently.
    std::unique_ptr<MemTable>
    FilialanalysePotenzialanalyse(double fromDate, double toDate, int level,
                                  const TJsonText &gbereiche, const TJsonText &obergruppen,
                                  const TJsonText &filialen, int vergleichstag, int werttyp,
                                  int anteiltyp, int filiale, TJsonText &GridColor,
                                  const QString &ARequestFilter = QString());
    QString FilialanalyseKundenfrequenz(double fromDate, double toDate, const TJsonText &tage,
                                        const TJsonText &filialen, TJsonText &GridColor,
                                        const QString &ARequestFilter = QString());
    // firma and filiale are JSON text in this call and the three UmsatzNach calls, where many
    // other methods use ints. An empty text thus sends null, while an int of 0 would be an
    // ordinary value.
    std::unique_ptr<MemTable> Umsatzvergleich(int art, int level, int id, const TJsonText &firma,
                                              const TJsonText &filiale, const TJsonText &filter,
                                              double von, double bis, double vjvon, double vjbis,
                                              const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> UmsatzNachFiliale(int art, int level, int id, const TJsonText &firma,
                                                const TJsonText &filiale, const TJsonText &vk,
                                                const TJsonText &lieferart, double von, double bis,
                                                const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> UmsatzNachLieferArt(int art, int level, int id,
                                                  const TJsonText &firma, const TJsonText &filiale,
                                                  const TJsonText &vk, const TJsonText &lieferart,
                                                  double von, double bis,
                                                  const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    UmsatzNachVertriebsKanal(int art, int level, int id, const TJsonText &firma,
                             const TJsonText &filiale, const TJsonText &vk,
                             const TJsonText &lieferart, double von, double bis,
                             const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> KundenGeoPosition(int level, int id, double von, double bis,
                                                const TJsonText &filter, const TJsonText &filialen,
                                                const TJsonText &vnr,
                                                const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Regalauswertung(int afiliale, int atage, int atyp,
                                              const TJsonText &apars,
                                              const QString &ARequestFilter = QString());
    // Unlike RangList it has neither rangumsatztyp nor the moreresults output, so a caller paging
    // through the list gets no separate flag telling it whether another page follows.
    std::unique_ptr<MemTable> RangListen(int artnr, int filiale, int ArtikelrankingTage,
                                         int rankingtyp, int count, int page,
                                         const QString &ARequestFilter = QString());

    // The method declarations, for tests and the retry rule.
    static const std::vector<const DSMethod *> &Methods();
};
