// The ini reader and writer, on files as hands, editors and older versions leave them. A file
// that is not changed writes back byte for byte; a value written, to a key that is there or to
// a new one, reads back, and every other value of the file reads as before.

#include "FuzzSupport.h"

#include "framework/Exception.h"
#include "services/IniFile.h"

#include <QList>
#include <QPair>

namespace {

using Values = QList<QPair<QPair<QString, QString>, QString>>;

// The first few values of the file, by section and key as a reader would ask for them.
Values FirstValues(const IniFile &ini)
{
    Values values;
    for (const QString &section : ini.Sections())
        for (const QString &key : ini.Keys(section)) {
            if (values.size() == 16)
                return values;
            values.append({{section, key}, ini.ReadString(section, key)});
        }
    return values;
}

// Writes one value and checks the file as the next reader sees it.
void WriteAndReread(IniFile ini, const Values &before, const QString &section, const QString &key)
{
    const QString value = QStringLiteral("neu=[x];#");
    const QByteArray unchanged = ini.ToBytes();
    try {
        ini.WriteString(section, key, value);
    } catch (const Exception &) {
        // A name that could plant lines of its own is refused, and nothing is written.
        FUZZ_CHECK(ini.ToBytes() == unchanged);
        return;
    }
    const IniFile again = IniFile::FromBytes(ini.ToBytes());
    FUZZ_CHECK(again.ReadString(section, key) == value);
    for (const auto &[where, old] : before) {
        // The first of a doubled key is the one read and the one replaced.
        if (where.first.compare(section, Qt::CaseInsensitive) == 0
            && where.second.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        FUZZ_CHECK(again.ReadString(where.first, where.second) == old);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const IniFile ini = IniFile::FromBytes(bytes);
    FUZZ_CHECK(ini.ToBytes() == bytes);
    const Values before = FirstValues(ini);
    for (const auto &value : before.mid(0, 4))
        WriteAndReread(ini, before, value.first.first, value.first.second);
    const QStringList sections = ini.Sections();
    WriteAndReread(ini, before, sections.isEmpty() ? QStringLiteral("neu") : sections.last(),
                   QStringLiteral("neuerSchluessel"));
    WriteAndReread(ini, before, QStringLiteral("Neuer Abschnitt"), QStringLiteral("k"));
    return 0;
}
