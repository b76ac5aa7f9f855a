#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TSearchKundeMethodsDM: the paged customer search and its criteria.
// orderby is a TKundeOrderBy as JSON text (empty: JSON null).
class TSearchKundeMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    std::unique_ptr<MemTable> SearchKunde(const QString &kriteriumid, const QString &searchtext,
                                          const TJsonText &orderby, int pagelength, int page,
                                          bool &moreresults,
                                          const QString &ARequestFilter = QString());
    // A TKriteriumList, or null.
    TJsonText GetKriteriumList(const QString &ARequestFilter = QString());
    void GetHints(const QString &kriteriumid, const QString &searchtext, int cursorpos,
                  QString &hintpred, QString &hint, QString &hintsucc,
                  const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
