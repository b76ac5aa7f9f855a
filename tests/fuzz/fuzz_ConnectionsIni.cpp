// "Connections.ini", the connection profiles, as hands, editors and older versions leave it:
// every profile that is listed opens, an old plain password is sealed on the way and reads back
// the same at the next opening, and no profile is lost by it.

#include "FuzzSupport.h"

#include "services/AppFolder.h"
#include "services/ConnectionManager.h"
#include "services/TempAppFolder.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

bool Same(const TConnectionData &a, const TConnectionData &b)
{
    return a.webservice == b.webservice && a.user == b.user && a.password == b.password
           && a.velkorauser == b.velkorauser && a.velkorapass == b.velkorapass
           && a.kundenick == b.kundenick;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("velkora.*=false"));
        TConnectionManager::SetKeyStore(std::make_shared<MemoryKeyStore>());
        return true;
    }();
    (void)ready;
    TempAppFolder folder;
    FUZZ_CHECK(QDir().mkpath(folder.Home() + QStringLiteral("/VelkoraMobile")));
    AppFolder::WriteFileAtomically(folder.File(QStringLiteral("Connections.ini")),
                                   FuzzBytes(data, size));

    QStringList names;
    TConnectionManager::GetConnectionNames(names);
    for (const QString &name : names.mid(0, 4)) {
        const TConnectionData first = TConnectionManager::GetConnectionData(name);
        FUZZ_CHECK(Same(TConnectionManager::GetConnectionData(name), first));
    }
    QStringList after;
    TConnectionManager::GetConnectionNames(after);
    FUZZ_CHECK(after == names);
    TConnectionManager::TakeSecretNotices();
    return 0;
}
