#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TInventurMethodsDM: stock-taking scan lists (create, list, fill,
// correct, close) and the look-up of scanned codes.
class TInventurMethodsDMClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    // The open scan lists: "scanlistenr", "name", "datum".
    std::unique_ptr<MemTable> GetScanlisten(const QString &ARequestFilter = QString());
    int createscanliste(const QString &name, const QString &ARequestFilter = QString());
    void closescanliste(int scanlistenr);
    // The detail lines: "nr", "artnr", "artbez", "fabrikat", "ean", "sernr", "sernrrequired",
    // "menge".
    std::unique_ptr<MemTable> GetScanliste(int scanlistenr,
                                           const QString &ARequestFilter = QString());
    void deletescanlistedetail(int scanlistenr, int nr);
    int Addscanlistedetail(int scanlistenr, int artnr, const QString &ean, const QString &sernr,
                           const QString &ARequestFilter = QString());
    void ChangeScanListeDetailMenge(int scanlistenr, int nr, double menge);
    // True when the code identifies an article; ean_found is set when it did so other than as
    // the article's EAN (a serial number), and is cleared before the request.
    bool SearchEAN(const QString &ean, int &artnr, bool &sernrrequired, QString &ean_found,
                   const QString &ARequestFilter = QString());
    // Empty when the shelf is unknown.
    std::unique_ptr<MemTable> ScanlisteBy(int scangroupnr, int regalnr,
                                          const QString &ARequestFilter = QString());
    void insertscanlistedetail(const MemTable *q);
    void deletefromscanlistedetail(const MemTable *q);
    std::unique_ptr<MemTable> ArtStamm(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> RegalVerwaltung(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> EANNummern(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Farben(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Getscanlistegruppen(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Getscanlistekopf(const QString &ARequestFilter = QString());
    std::unique_ptr<MemTable> Getscanlistezuordnung(const QString &ARequestFilter = QString());
    int GetCountFromScanlisteNr(int scanlistenr, const QString &ARequestFilter = QString());

    static const std::vector<const DSMethod *> &Methods();
};
