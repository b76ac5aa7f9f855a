// The discovery answer of a supplier's web service, which names the application servers a
// customer may connect to. Reading gives the whole list or raises Exception; each entry becomes
// a connection profile that either is refused with Exception or reads back exactly as found, so
// an answer cannot plant lines of its own in "Connections.ini".

#include "FuzzSupport.h"

#include "services/ConnectionManager.h"
#include "services/TempAppFolder.h"
#include "services/WebServiceDM.h"

#include "framework/Exception.h"

#include <QDir>
#include <QLoggingCategory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("velkora.*=false"));
        TConnectionManager::SetKeyStore(std::make_shared<MemoryKeyStore>());
        return true;
    }();
    (void)ready;
    std::vector<TWebSvcInfo> list;
    try {
        list = Json2WebSvcInfoList(FuzzBytes(data, size));
    } catch (const Exception &) {
        return 0;
    }
    TempAppFolder folder;
    FUZZ_CHECK(QDir().mkpath(folder.Home() + QStringLiteral("/VelkoraMobile")));
    for (size_t i = 0; i < list.size() && i < 4; ++i) {
        const TWebSvcInfo &info = list[i];
        const TConnectionData profile{info.url,  info.user, info.pass,
                                      QString(), QString(), info.Database};
        const QString name = QStringLiteral("Profil%1").arg(i);
        try {
            TConnectionManager::SetConnection(name, profile);
        } catch (const Exception &) {
            continue;
        }
        const TConnectionData back = TConnectionManager::GetConnectionData(name);
        FUZZ_CHECK(back.webservice == profile.webservice && back.user == profile.user
                   && back.password == profile.password && back.kundenick == profile.kundenick);
    }
    return 0;
}
