#pragma once

#include "datasnap/DSRestClient.h"

#include <QString>

#include <memory>
#include <vector>

class MemTable;

// Proxy of the server class TTestMethods, the developers' test methods. Nothing in the program
// calls them; the reference server answers Echo.
class TTestMethodsClient : public TDSAdminRestClient
{
public:
    using TDSAdminRestClient::TDSAdminRestClient;

    QString ReverseString1(const QString &Value, const QString &ARequestFilter = QString());
    QString ReverseString2(const QString &Value, const QString &ARequestFilter = QString());
    void Sleep(int ms);
    std::unique_ptr<MemTable> LoginAndSearch(const QString &searchtext,
                                             const QString &ARequestFilter = QString());
    int UploadString(const TJsonText &Value, const QString &ARequestFilter = QString());
    TJsonText MakeAV(const QString &ARequestFilter = QString());
    void MakeMemoryLeak();
    QString PDFTest(const QString &ARequestFilter = QString());
    QString GetTemporaryFolder(const QString &ARequestFilter = QString());
    QString Echo(const QString &Value, const QString &ARequestFilter = QString());
    QString Gutschein(const QString &nr, const QString &ARequestFilter = QString());
    QString ArtikelProduktBlatt(int artnr, const QString &ARequestFilter = QString());
    QString ArtikelProduktBlatt2(int artnr, const QString &ARequestFilter = QString());
    int ArbplatzAnlegen(const QString &bez, const QString &computername,
                        const QString &ARequestFilter = QString());
    // obj: a TArtilleryTestClass in its contract JSON; the answer is one too.
    TJsonText ArtilleryTest(const TJsonText &obj, const QString &ARequestFilter = QString());
    void MakeUserException();
    void MakeInvalidPointerOperation();

    static const std::vector<const DSMethod *> &Methods();
};
