// TGBereichMethodsDM: the product-group tree (0 areas, 1 upper groups, 2 sub-groups, 3 groups).

#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

namespace {

using namespace Decl;

int Level(ServerCall &c)
{
    const qint64 level = c.Int("level");
    if (level < 0 || level > 3)
        throw ServerError(500, QStringLiteral("Ungültige Gruppenebene %1").arg(level));
    return int(level);
}

std::vector<TableColumn> Columns()
{
    return {{QStringLiteral("id"), Int, 0, false}, {QStringLiteral("name"), Text, 60, false}};
}

void GetGruppenStamm(ServerCall &c)
{
    // The areas have no parent: level 0 lists all of them whatever id says.
    c.SetTable("", Support::All(c.Db(),
                                "SELECT id, name FROM gruppenstamm WHERE level = ?1 "
                                "AND (?1 = 0 OR parent = ?2) ORDER BY name",
                                {Level(c), c.Int("id")}, Columns()));
}

void GetGruppenStammKommissionierung(ServerCall &c)
{
    // Relocations (kinds 0 to 2) offer the groups that hold available stock; a relocation within
    // the branch (kind 1) also takes groups whose stock is all reserved. The picking modes (3 to
    // 8, the open-orders columns) offer the groups with open picking positions of that mode.
    const char *sql
            = "SELECT id, name FROM gruppenstamm g WHERE level = ?1 AND (?1 = 0 OR parent = ?2) "
              "AND EXISTS (SELECT 1 FROM artikel a WHERE ?1 IN (0, 1, 2, 3) AND "
              "CASE ?1 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe WHEN 2 THEN a.untergruppe "
              "ELSE a.gruppe END = g.id AND CASE WHEN ?3 <= 2 THEN "
              "  (CASE ?3 WHEN 1 THEN a.bestand ELSE a.verfbestand END) > 0 "
              "ELSE EXISTS (SELECT 1 FROM kommpos p WHERE p.artnr = a.artnr AND p.typ = ?3 "
              "  AND p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL) END) "
              "ORDER BY name";
    const qint64 kind = c.Int("umlagerungtyp");
    if (kind < 0 || kind > 8)
        throw ServerError(500, QStringLiteral("Unbekannte Umlagerungsart %1").arg(kind));
    c.SetTable("", Support::All(c.Db(), sql, {Level(c), c.Int("id"), kind}, Columns()));
}

} // namespace

void RegisterGBereichMethods(MethodRegistry &r)
{
    const char *cls = "TGBereichMethodsDM";
    r.Add({cls,
           "GetGruppenStamm",
           {{"level", In, Int}, {"id", In, Int}, {"", Ret, Table}},
           Access::User,
           GetGruppenStamm});
    r.Add({cls,
           "GetGruppenStammKommissionierung",
           {{"level", In, Int}, {"id", In, Int}, {"umlagerungtyp", In, Int}, {"", Ret, Table}},
           Access::User,
           GetGruppenStammKommissionierung});
}
