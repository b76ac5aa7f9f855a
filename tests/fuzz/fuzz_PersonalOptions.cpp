// The personal options file ("persopt.fds"), as a crash, a disk or an older version may leave
// it. Loading never fails: a file it cannot use is set aside and the built-in options apply.
// Whatever was loaded, the next choice is saved in a form that the next start reads back, so a
// user's options are never lost to a file the program wrote itself.

#include "FuzzSupport.h"

#include "services/PersonalOptions.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet
            = (QLoggingCategory::setFilterRules(QStringLiteral("velkora.*=false")), true);
    (void)quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(TPersonalOptions::kFileName));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    TPersonalOptions options(path);
    const QString aside = options.Load();
    FUZZ_CHECK(aside.isEmpty() == QFile::exists(path));
    (void)options.Get(TPersOptions::style);
    options.Set(TPersOptions::style, 2);

    TPersonalOptions next(path);
    FUZZ_CHECK(next.Load().isEmpty());
    FUZZ_CHECK(next.Get(TPersOptions::style) == QVariant(2));
    return 0;
}
