// TProjekteMethodsDM: projects with their field editor, six link lists (staff, responsible
// persons, tasks, appointments, customers, documents) and attached files.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/FieldEditor.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"
#include "staff/RecordFiles.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

using namespace Support;

namespace {

using namespace Decl;

// Maps the names the editor sends to columns of projekte; CreateProjekt and EditProjekt both read
// their "fields" input through this table. RequireRightForCustomers finds the project's customer
// by the column name "kundnr", so renaming that column here must be followed there or the check no
// longer fires.
const EditorField kProjektFields[] = {
        {"pfBez", "bez", FieldKind::Text, false},
        {"pfBeginn", "startdatum", FieldKind::DateTime},
        {"pfEnde", "endedatum", FieldKind::DateTime},
        {"pfAuslist", "auslistdatum", FieldKind::DateTime},
        {"pfInfo", "info", FieldKind::Text, false},
        {"pfExtProjNr", "extprojnr", FieldKind::Text, false},
        {"pfKundNr", "kundnr", FieldKind::Int},
};

// One kind of link between a project and something else. Each link table holds the project's
// number in nr and the linked number in `column`. SQL cannot bind table or column names, so these
// strings are pasted into the statements and must stay constants of this file; the numbers are
// bound as parameters.
struct LinkList
{
    // Name of the call parameter that carries the numbers. It has to match a name declared in
    // RegisterProjekteMethods.
    const char *parameter;
    const char *table;
    const char *column;
};
// The handlers made by DeleteLink and AddLink keep references to these constants, and DeleteLink
// recognises kKunden by its address, so they must stay single objects that live as long as the
// program.
const LinkList kMitarbeiter{"mitarbeiterList", "projekt_mitarbeiter", "vnr"};
const LinkList kVerantw{"verantwList", "projekt_verantwortliche", "vnr"};
const LinkList kAufgaben{"aufgabeList", "projekt_aufgaben", "aufgabenr"};
const LinkList kTermine{"terminList", "projekt_termine", "terminnr"};
const LinkList kKunden{"kundeList", "projekt_kunden", "kundnr"};
const LinkList kBelege{"belegList", "projekt_belege", "rechnr"};
// CreateProjekt, EditProjekt and DeleteProjekt loop over this array. A new list added here is
// therefore read on every create and edit, and its parameter must also go into `lists` in
// RegisterProjekteMethods.
const LinkList *const kAllLists[]
        = {&kMitarbeiter, &kVerantw, &kAufgaben, &kTermine, &kKunden, &kBelege};

// Makes the stored links equal to the sent ones by deleting and inserting again: stored 3, 5 and
// sent 5, 8 end as 5, 8, and an empty list removes all links. Callers wrap it in a transaction,
// since an insert failing after the DELETE would otherwise lose the old links.
void ReplaceList(ServerCall &c, qint64 nr, const LinkList &list)
{
    Database &db = c.Db();
    db.Query(QByteArray("DELETE FROM ") + list.table + " WHERE nr = ?", {nr});
    // Rows go in as sent, and the reading queries that sort by rowid rely on that order. OR IGNORE
    // lets a number sent twice pass where a unique key would otherwise fail the whole call.
    for (int v : IntList(c, list.parameter))
        db.Query(QByteArray("INSERT OR IGNORE INTO ") + list.table + " (nr, " + list.column
                         + ") VALUES (?, ?)",
                 {nr, v});
}

// Stops a call for an unknown project before it writes. Without it, the statements in
// DeleteProjekt would match no row and the call would still report success. It also serves as the
// `require` callback in kProjektFiles, so its signature has to fit RecordFiles::Kind.
void RequireProjekt(ServerCall &c, qint64 nr)
{
    if (!c.Db().QueryOne("SELECT 1 FROM projekte WHERE nr = ?", {nr}))
        throw Refusal(QStringLiteral("Projekt %1 existiert nicht.").arg(nr));
}

// A project's customers (its own and the linked ones) are part of those customers' records:
// changing them needs the customer right. `nr` 0 is a new project; `fields` null when the call
// sends none; `kundeList` false when the call sends no customer list.
void RequireRightForCustomers(ServerCall &c, qint64 nr, const std::vector<FieldAssignment> *fields,
                              bool kundeList)
{
    bool changes = false;
    if (fields)
        for (const FieldAssignment &f : *fields)
            if (qstrcmp(f.field->column, "kundnr") == 0) {
                // For a new project nr is 0 and no row is found, so the stored customer counts as
                // null: sending null is no change, sending 12 is one.
                const auto row = c.Db().QueryOne("SELECT kundnr FROM projekte WHERE nr = ?", {nr});
                const QVariant stored = row ? row->at(0) : QVariant();
                // Null is compared separately because toLongLong turns it into 0, which would make
                // "no customer" equal to customer 0. Stored 12 and sent 12 is no change; stored 12
                // and sent null is one.
                changes = changes || stored.isNull() != f.value.isNull()
                          || (!stored.isNull() && stored.toLongLong() != f.value.toLongLong());
            }
    if (kundeList) {
        // The sent list is brought into the form of the stored one, ascending and without repeats,
        // so only the set of customers counts. Sent 7, 3, 7 becomes 3, 7 and equals stored 3, 7; a
        // new order alone needs no right.
        std::vector<int> sent = IntList(c, kKunden.parameter);
        std::vector<int> stored;
        for (const auto &row :
             c.Db().Query("SELECT kundnr FROM projekt_kunden WHERE nr = ? ORDER BY kundnr", {nr}))
            stored.push_back(row.at(0).toInt());
        std::sort(sent.begin(), sent.end());
        sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
        changes = changes || sent != stored;
    }
    // Asked only on a real change, so a user without the customer right can still save other parts
    // of a project while its customers come back unaltered.
    if (changes)
        KundeSupport::RequireKundenRecht(c);
}

// Inserts a bare row with the creator and the day, then fills it through the same UpdateFields and
// ReplaceList steps as EditProjekt. Input and rights are handled before the transaction, so a
// refusal there leaves no half-made project.
void CreateProjekt(ServerCall &c)
{
    const std::vector<FieldAssignment> fields = ReadFieldsEditor(c, "fields", kProjektFields);
    RequireRightForCustomers(c, 0, &fields, true);
    qint64 nr = 0;
    InTransaction(c.Db(), [&] {
        // Exec hands back the new row's number, which the field update and all six link lists
        // need; the insert therefore has to come first.
        nr = c.Db().Exec("INSERT INTO projekte (anlegernr, anlagedatum) VALUES (?, ?)",
                         {c.UserVnr(), NowDay()});
        UpdateFields(c.Db(), "projekte", "nr", nr, fields);
        for (const LinkList *list : kAllLists)
            ReplaceList(c, nr, *list);
    });
    // Set after the transaction has ended, so the caller never receives the number of a project
    // that was rolled back.
    c.Set("", nr);
}

// Replaces all six lists along with the fields, so a caller has to send each list complete:
// numbers left out of a list are unlinked.
void EditProjekt(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    const std::vector<FieldAssignment> fields = ReadFieldsEditor(c, "fields", kProjektFields);
    RequireProjekt(c, nr);
    // Must run before ReplaceList. It compares the sent customers with the stored ones, and after
    // the write both would be the same and no right would be asked for.
    RequireRightForCustomers(c, nr, &fields, true);
    InTransaction(c.Db(), [&] {
        UpdateFields(c.Db(), "projekte", "nr", nr, fields);
        for (const LinkList *list : kAllLists)
            ReplaceList(c, nr, *list);
    });
}

// Removes the links, the attached files and the project itself in one transaction, so a failure
// midway leaves the project whole. The linked staff, tasks, appointments, customers and documents
// stay.
void DeleteProjekt(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    RequireProjekt(c, nr);
    InTransaction(c.Db(), [&] {
        for (const LinkList *list : kAllLists)
            c.Db().Query(QByteArray("DELETE FROM ") + list->table + " WHERE nr = ?", {nr});
        // Tasks also carry a project number of their own, apart from projekt_aufgaben. It is
        // cleared so that no task points to a deleted project.
        c.Db().Exec("UPDATE aufgaben SET projektnr = NULL WHERE projektnr = ?", {nr});
        RecordFiles::DeleteAll(c.Db(), "projekt", nr);
        // Last, once the rows that refer to this number are gone or detached.
        c.Db().Exec("DELETE FROM projekte WHERE nr = ?", {nr});
    });
}

// Answers with three tables: the project's row as the return value and two staff lists as out
// parameters. An unknown number is not refused; it yields empty tables.
void ProjektInfo(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    // The declared columns pair with the SELECT by position, so both lists must change together.
    // The LEFT JOIN keeps a project without a customer. In SQL, joining text with NULL gives NULL,
    // hence the coalesce; trim then drops the spare space when one half of the name is missing.
    SetRows(c, "",
            {{"nr", Int},
             {"bez", Text},
             {"kundnr", Int},
             {"kunde", Text},
             {"startdatum", DateTime},
             {"endedatum", DateTime},
             {"auslistdatum", DateTime},
             {"info", Text},
             {"extprojnr", Text}},
            "SELECT p.nr, p.bez, p.kundnr, trim(coalesce(k.name, '') || ' ' || "
            "coalesce(k.vorname, '')), p.startdatum, p.endedatum, p.auslistdatum, p.info, "
            "p.extprojnr FROM projekte p LEFT JOIN suchkunden k ON k.kundnr = p.kundnr "
            "WHERE p.nr = ?",
            {nr});
    // Both link tables have the same columns, so one query serves both with only the table name
    // swapped. A link whose person is not in personal is left out by the inner join.
    for (const auto &[out, table] : {std::pair{"db_verantwortlicher", "projekt_verantwortliche"},
                                     std::pair{"db_mitarbeiter", "projekt_mitarbeiter"}})
        c.SetTable(out, MakeTable({{"vnr", Int}, {"komplettname", Text}},
                                  c.Db().Query(QByteArray("SELECT p.vnr, trim(p.vorname || ' ' || "
                                                          "p.name) FROM ")
                                                       + table
                                                       + " l JOIN personal p ON p.vnr = l.vnr "
                                                         "WHERE l.nr = ? ORDER BY l.rowid",
                                               {nr})));
}

void AufgabenList(ServerCall &c)
{
    // The names come from a subquery, which keeps one row per task however many people work on it.
    // They are sorted by ap.pos in the inner SELECT before group_concat joins them. The LEFT JOIN
    // keeps tasks whose status has no entry in aufgaben_status.
    SetRows(c, "",
            {{"aufgabenr", Int},
             {"bez", Text},
             {"status", Text},
             {"faelligkeit", DateTime},
             {"bearbeiter", Text}},
            "SELECT a.nr, a.bez, s.bez, a.faelligkeit, "
            "(SELECT group_concat(n, ', ') FROM (SELECT trim(p.vorname || ' ' || p.name) AS n "
            " FROM aufgaben_personal ap JOIN personal p ON p.vnr = ap.vnr "
            " WHERE ap.aufgabenr = a.nr ORDER BY ap.pos)) "
            "FROM projekt_aufgaben pa JOIN aufgaben a ON a.nr = pa.aufgabenr "
            "LEFT JOIN aufgaben_status s ON s.nr = a.status WHERE pa.nr = ? ORDER BY pa.rowid",
            {c.Int("nr")});
}

void TerminList(ServerCall &c)
{
    // With "meine" false, NOT ?2 is true and every linked appointment passes; with it true, the
    // user must be among the participants. EXISTS only tests for that, so an appointment is not
    // repeated and its "personal" column still names the other participants.
    SetRows(c, "",
            {{"nr", Int},
             {"bezeichnung", Text},
             {"beginn", DateTime},
             {"ende", DateTime},
             {"personal", Text}},
            "SELECT t.nr, t.bezeichnung, t.beginn, t.ende, "
            "(SELECT group_concat(trim(p.vorname || ' ' || p.name), ', ') FROM termin_personal tp "
            " JOIN personal p ON p.vnr = tp.personalnr WHERE tp.terminnr = t.nr) "
            "FROM projekt_termine pt JOIN termine t ON t.nr = pt.terminnr "
            "WHERE pt.nr = ?1 AND (NOT ?2 OR EXISTS (SELECT 1 FROM termin_personal tp "
            " WHERE tp.terminnr = t.nr AND tp.personalnr = ?3)) ORDER BY t.beginn, t.nr",
            {c.Int("nr"), c.Bool("meine"), c.UserVnr()});
}

void VerlinkungKunden(ServerCall &c)
{
    // Lists only the customers in projekt_kunden; the project's own kundnr is not added. Numbers
    // without a row in suchkunden drop out.
    SetRows(c, "",
            {{"kundnr", Int},
             {"titel", Text},
             {"name", Text},
             {"vorname", Text},
             {"strasse", Text},
             {"plz", Text},
             {"ort", Text},
             {"firma", Text},
             {"firma2", Text},
             {"email", Text},
             {"telefon1", Text},
             {"telefon2", Text},
             {"mobiltel", Text}},
            "SELECT k.kundnr, k.titel, k.name, k.vorname, k.strasse, k.plz, k.ort, k.firma, "
            "k.firma2, k.email, k.telefon1, k.telefon2, k.mobiltel FROM projekt_kunden pk "
            "JOIN suchkunden k ON k.kundnr = pk.kundnr WHERE pk.nr = ? ORDER BY pk.rowid",
            {c.Int("nr")});
}

// The linked documents with their details from the document store, narrowed by kind (the
// search's document kinds, 0 all), the user's own and the days from von to bis, both included.
// Equal bounds (the page opens with today in both) or a reversed pair ask for every date: the
// record also reads all its links that way.
void VerlinkungBelege(ServerCall &c)
{
    // The caller picks a sort column by its index in this array, so no text from the call enters
    // the ORDER BY. "nachname" is the alias given to k.name in the SELECT below and must keep that
    // name.
    static const char *const kOrder[] = {"pb.rechnr", "nachname", "b.summe", "b.redatzeit"};
    // Indexed by the "art" input; each entry lists the values of belege.art it stands for. Input 2
    // selects value 4, input 15 selects both 2 and 1, and the empty entry at 0 means no filter.
    static const std::vector<std::vector<int>> kArten{{},   {1},  {4},  {2},   {5},  {3},
                                                      {6},  {7},  {10}, {11},  {13}, {14},
                                                      {15}, {16}, {17}, {2, 1}};
    QByteArray order;
    for (const QJsonValue &v :
         Fields(c, "orderby").value(QStringLiteral("orderbyitems")).toArray()) {
        // An item is a pair of column index and descending flag. Anything without a number in
        // first place becomes -1 and is rejected below; a missing flag sorts ascending.
        const int field = v.toArray().at(0).toInt(-1);
        if (field < 0 || field >= int(std::size(kOrder)))
            throw ServerError(400,
                              QStringLiteral("Sortierung %1 wird nicht unterstützt").arg(field));
        // Each part ends in a comma because pb.rechnr is appended to the query afterwards as the
        // last key. Items [2, true] and [1, false] give "b.summe DESC, nachname, pb.rechnr"; no
        // items leave pb.rechnr alone.
        order += QByteArray(kOrder[field]) + (v.toArray().at(1).toBool() ? " DESC, " : ", ");
    }
    const qint64 art = c.Int("art");
    if (art < 0 || art >= qint64(kArten.size()))
        throw ServerError(400, QStringLiteral("Unbekannte Belegart %1").arg(art));
    // Sent as one JSON text that json_each unpacks, so the SQL stays the same for any number of
    // kinds: input 15 binds "[2,1]". For input 0 it is "[]", which the query compares literally to
    // switch the filter off.
    QJsonArray arten;
    for (int a : kArten[size_t(art)])
        arten.append(a);
    const double von = c.DateTime("von");
    const double bis = c.DateTime("bis");
    // Times are day numbers with a fraction, so the bounds are cut to whole days. With von 45000.6
    // and bis 45002.3, rows from 45000 up to but not including 45003 match, which covers all of
    // the last day. Two times on one day count as equal bounds. A link without a row in belege
    // shows up with empty details only while no filter is on, since comparisons with NULL never
    // hold.
    c.SetTable("",
               MakeTable({{"rechnr", Int},
                          {"art", Text},
                          {"redatzeit", DateTime},
                          {"summe", Float},
                          {"nachname", Text},
                          {"vorname", Text},
                          {"verkaeufer", Text},
                          {"erledigt", Int},
                          {"bezahlt", Int}},
                         c.Db().Query(
                                 QByteArray("SELECT pb.rechnr, v.kurz, b.redatzeit, b.summe, "
                                            "k.name AS nachname, k.vorname, trim(coalesce("
                                            "p.vorname, '') || ' ' || coalesce(p.name, '')), "
                                            "b.erledigt, b.bezahlt FROM projekt_belege pb "
                                            "LEFT JOIN belege b ON b.rechnr = pb.rechnr "
                                            "LEFT JOIN verkaufarten v ON v.belegart = b.art "
                                            "LEFT JOIN suchkunden k ON k.kundnr = b.kundnr "
                                            "LEFT JOIN personal p ON p.vnr = b.vnr "
                                            "WHERE pb.nr = ?1 AND (?2 = '[]' OR b.art IN "
                                            "(SELECT value FROM json_each(?2))) AND (NOT ?3 OR "
                                            "b.vnr = (SELECT vnr FROM benutzer WHERE usernr = ?4)) "
                                            "AND (?5 >= ?6 OR (b.redatzeit >= ?5 AND "
                                            "b.redatzeit < ?7)) ORDER BY ")
                                         + order + "pb.rechnr",
                                 {c.Int("nr"),
                                  QString::fromUtf8(
                                          QJsonDocument(arten).toJson(QJsonDocument::Compact)),
                                  c.Bool("meine"), c.GetSession().userNr, std::floor(von),
                                  std::floor(bis), std::floor(bis) + 1})));
}

// Replaces only the document and customer lists; the other four keep their links. No fields are
// sent, hence the null pointer in the rights check, which again has to precede the writes.
void UpdateVerlinkung(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    RequireProjekt(c, nr);
    RequireRightForCustomers(c, nr, nullptr, true);
    InTransaction(c.Db(), [&] {
        ReplaceList(c, nr, kBelege);
        ReplaceList(c, nr, kKunden);
    });
}

// Builds a handler that removes one link; `value` names the call parameter holding the linked
// number. The handler outlives this function and keeps the reference and the pointer, so pass only
// the constants above and string literals.
ServerHandler DeleteLink(const LinkList &list, const char *value)
{
    return [&list, value](ServerCall &c) {
        // Compares addresses, not contents: a copy of kKunden would skip the customer right.
        if (&list == &kKunden)
            KundeSupport::RequireKundenRecht(c);
        // A link that is not there matches no row, and the call still succeeds.
        c.Db().Query(QByteArray("DELETE FROM ") + list.table + " WHERE nr = ? AND " + list.column
                             + " = ?",
                     {c.Int("nr"), c.Int(value)});
    };
}

// Adding a link that exists already changes nothing.
ServerHandler AddLink(const LinkList &list, const char *value, const char *target,
                      const char *targetKey)
{
    // Has no customer check, unlike DeleteLink; the registrations below use it for staff, tasks
    // and appointments only.
    return [&list, value, target, targetKey](ServerCall &c) {
        const qint64 nr = c.Int("nr");
        RequireProjekt(c, nr);
        // Looks the number up in the table it belongs to, so that no link to a missing record is
        // written. AddAufgabe, for example, looks for its "aufgabenr" in aufgaben.nr.
        if (!c.Db().Query(QByteArray("SELECT 1 FROM ") + target + " WHERE " + targetKey + " = ?",
                          {c.Int(value)})
                     .size())
            throw Refusal(QStringLiteral("Nummer %1 existiert nicht.").arg(c.Int(value)));
        c.Db().Query(QByteArray("INSERT OR IGNORE INTO ") + list.table + " (nr, " + list.column
                             + ") VALUES (?, ?)",
                     {nr, c.Int(value)});
    };
}

// RegisterUploads keeps a reference to this object in its handlers, so it needs to live as long as
// they do. The word "projekt" also appears in DeleteProjekt and EingebundeneDokumente; all three
// must agree, or uploaded files are neither listed nor deleted.
const RecordFiles::Kind kProjektFiles{"projekt", "nr", RequireProjekt};

} // namespace

// Declares each method's parameters and binds its handler. Handlers fetch input by name, so a
// parameter renamed here must be renamed in its handler as well.
void RegisterProjekteMethods(MethodRegistry &r)
{
    const char *cls = "TProjekteMethodsDM";
    // Shared by CreateProjekt and EditProjekt, which both replace every list.
    const std::vector<ServerParam> lists{{"mitarbeiterList", In, Json}, {"verantwList", In, Json},
                                         {"aufgabeList", In, Json},     {"terminList", In, Json},
                                         {"kundeList", In, Json},       {"belegList", In, Json}};
    r.Add({cls, "Projekte", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "",
                       {{"nr", Int},
                        {"bez", Text},
                        {"kundnr", Int},
                        {"startdatum", DateTime},
                        {"endedatum", DateTime}},
                       "SELECT nr, bez, kundnr, startdatum, endedatum FROM projekte ORDER BY nr");
           }});
    r.Add({cls,
           "ProjektInfo",
           {{"nr", In, Int},
            {"db_verantwortlicher", Out, Table},
            {"db_mitarbeiter", Out, Table},
            {"", Ret, Table}},
           Access::User,
           ProjektInfo});
    std::vector<ServerParam> create{{"fields", In, Json}};
    create.insert(create.end(), lists.begin(), lists.end());
    create.push_back({"", Ret, Int});
    r.Add({cls, "CreateProjekt", create, Access::User, CreateProjekt});
    std::vector<ServerParam> edit{{"nr", In, Int}, {"fields", In, Json}};
    edit.insert(edit.end(), lists.begin(), lists.end());
    r.Add({cls, "EditProjekt", edit, Access::User, EditProjekt});
    r.Add({cls, "DeleteProjekt", {{"nr", In, Int}}, Access::User, DeleteProjekt});
    r.Add({cls, "AufgabenList", {{"nr", In, Int}, {"", Ret, Table}}, Access::User, AufgabenList});
    r.Add({cls,
           "TerminList",
           {{"nr", In, Int}, {"meine", In, Bool}, {"", Ret, Table}},
           Access::User,
           TerminList});
    r.Add({cls,
           "VerlinkungKunden",
           {{"nr", In, Int}, {"", Ret, Table}},
           Access::User,
           VerlinkungKunden});
    r.Add({cls,
           "VerlinkungBelege",
           {{"nr", In, Int},
            {"art", In, Int},
            {"meine", In, Bool},
            {"orderby", In, Json},
            {"von", In, DateTime},
            {"bis", In, DateTime},
            {"", Ret, Table}},
           Access::User,
           VerlinkungBelege});
    r.Add({cls,
           "UpdateVerlinkung",
           {{"nr", In, Int}, {"belegList", In, Json}, {"kundeList", In, Json}},
           Access::User,
           UpdateVerlinkung});
    r.Add({cls,
           "DeleteVerlinkungKunde",
           {{"nr", In, Int}, {"kundnr", In, Int}},
           Access::User,
           DeleteLink(kKunden, "kundnr")});
    r.Add({cls,
           "DeleteVerlinkungBeleg",
           {{"nr", In, Int}, {"rechnr", In, Int}},
           Access::User,
           DeleteLink(kBelege, "rechnr")});
    // The first "vnr" is the call parameter, the last one the key column in personal. They differ
    // for tasks and appointments, where the key is nr.
    r.Add({cls,
           "AddMitarbeiter",
           {{"nr", In, Int}, {"vnr", In, Int}},
           Access::User,
           AddLink(kMitarbeiter, "vnr", "personal", "vnr")});
    r.Add({cls,
           "AddVerantwortlicher",
           {{"nr", In, Int}, {"vnr", In, Int}},
           Access::User,
           AddLink(kVerantw, "vnr", "personal", "vnr")});
    r.Add({cls,
           "AddAufgabe",
           {{"nr", In, Int}, {"aufgabenr", In, Int}},
           Access::User,
           AddLink(kAufgaben, "aufgabenr", "aufgaben", "nr")});
    r.Add({cls,
           "AddTermin",
           {{"nr", In, Int}, {"terminnr", In, Int}},
           Access::User,
           AddLink(kTermine, "terminnr", "termine", "nr")});
    r.Add({cls,
           "EingebundeneDokumente",
           {{"nr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               c.SetTable("", RecordFiles::List(c.Db(), "projekt", c.Int("nr")));
           }});
    RecordFiles::RegisterUploads(r, cls, kProjektFiles);
}
