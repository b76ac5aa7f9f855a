/*
 * Keeps a map from qualified class name to ClassInfo, filled by Register and searched by Find. It
 * stores only pointers, so each registered ClassInfo must live as long as the program uses the
 * map.
 */
#include "datasnap/ContractRegistry.h"

#include <string>
#include <unordered_map>

namespace {
// The map is created on first call, so registrations from static initialisers work whatever order
// the source files are initialised in.
std::unordered_map<std::string, const ClassInfo *> &Classes()
{
    static std::unordered_map<std::string, const ClassInfo *> classes;
    return classes;
}
} // namespace

bool ContractRegistry::Register(const ClassInfo &info)
{
    const std::string name = info.QualifiedName().toStdString();
    const auto [it, inserted] = Classes().emplace(name, &info);
    VASSERT_MSG(inserted || it->second == &info,
                QStringLiteral("Vertragsklasse doppelt registriert: %1")
                        .arg(QString::fromLatin1(info.QualifiedName())));
    return true;
}

std::vector<const ClassInfo *> ContractRegistry::All()
{
    std::vector<const ClassInfo *> all;
    for (const auto &[name, info] : Classes())
        all.push_back(info);
    return all;
}

const ClassInfo *ContractRegistry::Find(std::string_view qualifiedname)
{
    const auto &classes = Classes();
    const auto it = classes.find(std::string(qualifiedname));
    return it == classes.end() ? nullptr : it->second;
}
