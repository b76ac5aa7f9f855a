#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TSearchArtikelMethodsDM: the paged article search in its plain,
// EAN-transforming, filter-only and feature-driven forms, and its search criteria. Contracts
// travel as JSON text (ContractJson::Write / Read at the caller); a missing object is an empty
// TJsonText and goes out as JSON null. Pages count from 1; moreresults says whether rows beyond
// the page exist.
class TSearchArtikelMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // pars: TSearchArtikelSpecialFields, addfields: TArtikelAdditFields, orderby:
    // TArtikelOrderBy.
    std::unique_ptr<MemTable> SearchArtikel(const QString &kriteriumid, const QString &searchtext,
                                            const TJsonText &pars, const TJsonText &addfields,
                                            const TJsonText &orderby, int pagelength, int page,
                                            bool &moreresults,
                                            const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable>
    SearchArtikelWithEANTransform(const QString &kriteriumid, const QString &searchtext,
                                  const TJsonText &pars, const TJsonText &addfields,
                                  const TJsonText &orderby, int pagelength, int page,
                                  bool &moreresults, const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> SearchArtikel2(const TJsonText &pars, const TJsonText &addfields,
                                             const TJsonText &orderby, int pagelength, int page,
                                             bool &moreresults,
                                             const QString &ARequestFilter = QString());
    void MinMaxPrize(const TJsonText &pars, double &min, double &max,
                     const QString &ARequestFilter = QString());
    // commandWrapper: TFeatureSearchCommandWrapper; hiernr: TNullableInteger; features receives
    // a TFeatureSearchResult, or null.
    std::unique_ptr<MemTable> FeatureSearch(const TJsonText &commandWrapper, int level, int id,
                                            const TJsonText &hiernr, const TJsonText &pars,
                                            const TJsonText &addfields, const TJsonText &orderby,
                                            int pagelength, int page, bool &moreresults,
                                            TJsonText &features,
                                            const QString &ARequestFilter = QString());
    // A TKriteriumList, or null.
    TJsonText GetKriteriumList(const QString &ARequestFilter = QString());
    void GetHints(const QString &kriteriumid, const QString &searchtext, int cursorpos,
                  QString &hintpred, QString &hint, QString &hintsucc,
                  const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
