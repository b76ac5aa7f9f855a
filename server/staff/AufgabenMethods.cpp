// TAufgabenMethodsDM: tasks, created and saved as a one-row data set, their assignees, the task
// list's filters, and pictures attached to tasks.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/FieldEditor.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"
#include "staff/RecordFiles.h"

#include <QDate>

#include <cmath>

using namespace Support;

namespace {

using namespace Decl;

// The columns of aufgaben that a sent row may set, used for creating and saving alike. The row's
// personals, katnr, dateiname and dateibez are missing here because Assignees and StorePayload
// read them separately.
const EditorField kAufgabenFields[] = {
        {"bez", "bez", FieldKind::Text, false},
        {"prioritaet", "prioritaet", FieldKind::Int, false},
        {"status", "status", FieldKind::Int, false},
        {"kategorie", "kategorie", FieldKind::Int, false},
        {"erledigt", "erledigt", FieldKind::Int, false},
        {"beginn", "beginn", FieldKind::DateTime},
        {"faelligkeit", "faelligkeit", FieldKind::DateTime},
        {"erinnerung", "erinnerung", FieldKind::DateTime},
        {"info", "info", FieldKind::Text, false},
        {"loesung", "loesung", FieldKind::Text, false},
};

// Required fields of a new task, with the texts the task card uses for them.
const std::pair<const char *, const char *> kRequired[]
        = {{"prioritaet", "Priorität kann nicht leer sein!"},
           {"erledigt", "Erledigt kann nicht leer sein!"},
           {"kategorie", "Kategorie kann nicht leer sein!"},
           {"status", "Status kann nicht leer sein!"}};

// The assignees of the row's "personals" ("3,17,20"), each a known staff member; nothing when
// the row has no such column.
std::optional<std::vector<qint64>> Assignees(ServerCall &c, const SentTable &t)
{
    // A missing column and an empty one mean different things: without the column
    // AufgabenEditierenDS keeps the stored assignees, with an empty or null value it removes them
    // all.
    if (!t.Has(QStringLiteral("personals")))
        return std::nullopt;
    std::vector<qint64> out;
    const QJsonValue v = t.At("personals", 0);
    if (!v.isNull() && !v.isString())
        throw ServerError(400, QStringLiteral("Feld personals: ungültiger Wert"));
    // Empty parts are skipped, so "3,,17" gives 3 and 17. A part that is only blanks is not empty
    // and is refused below as an unknown staff member.
    for (const QString &part : v.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 vnr = part.trimmed().toLongLong(&ok);
        if (!ok || !c.Db().QueryOne("SELECT 1 FROM personal WHERE vnr = ?", {vnr}))
            throw Refusal(QStringLiteral("Unbekannter Mitarbeiter \"%1\".").arg(part.trimmed()));
        // A repeated number keeps its first place: "3,17,3" gives 3, 17.
        if (std::find(out.begin(), out.end(), vnr) == out.end())
            out.push_back(vnr);
    }
    return out;
}

// Writes the whole list anew, with pos counting from 1 in the order given, so "17,3" stores 17 at
// 1 and 3 at 2. The queries that list assignees sort by pos. Both callers run this inside their
// transaction, because between the delete and the last insert the list is incomplete.
void ReplaceAssignees(Database &db, qint64 nr, const std::vector<qint64> &vnrs)
{
    db.Exec("DELETE FROM aufgaben_personal WHERE aufgabenr = ?", {nr});
    int pos = 0;
    for (qint64 vnr : vnrs)
        db.Exec("INSERT INTO aufgaben_personal (aufgabenr, vnr, pos) VALUES (?, ?, ?)",
                {nr, vnr, ++pos});
}

// Checks only the fields the row brought along, so a save that leaves out category or status
// passes. A value that is sent must exist in its lookup table.
void CheckRefs(ServerCall &c, const std::vector<FieldAssignment> &fields)
{
    if (const FieldAssignment *f = Find(fields, "kategorie");
        f && !c.Db().QueryOne("SELECT 1 FROM aufgaben_kategorien WHERE nr = ?", {f->value}))
        throw Refusal(QStringLiteral("Unbekannte Kategorie %1.").arg(f->value.toString()));
    if (const FieldAssignment *f = Find(fields, "status");
        f && !c.Db().QueryOne("SELECT 1 FROM aufgaben_status WHERE nr = ?", {f->value}))
        throw Refusal(QStringLiteral("Unbekannter Status %1.").arg(f->value.toString()));
}

// A picture kept on the unsaved task card goes in with the record: category, name and label
// from the row, the picture from the payload.
void StorePayload(ServerCall &c, const SentTable &t, qint64 nr)
{
    // No picture in the payload is the normal case and leaves the file store untouched.
    const QString data = RecordFiles::PayloadData(c.Json("jsondata"));
    if (data.isEmpty())
        return;
    // The category counts only if it came as a JSON number; null, text or a missing value is
    // stored as no category.
    const QJsonValue katnr = t.At("katnr", 0);
    RecordFiles::StoreJpeg(c.Db(),
                           {"aufgabe",
                            nr,
                            katnr.isDouble() ? QVariant(katnr.toInteger()) : QVariant(),
                            t.At("dateiname", 0).toString(),
                            t.At("dateibez", 0).toString(),
                            {}},
                           data);
}

// Also handed to kAufgabeFiles below, so the picture methods refuse an unknown task with the same
// text.
void RequireAufgabe(ServerCall &c, qint64 nr)
{
    if (!c.Db().QueryOne("SELECT 1 FROM aufgaben WHERE nr = ?", {nr}))
        throw Refusal(QStringLiteral("Aufgabe %1 existiert nicht.").arg(nr));
}

// Creates a task in two steps, a row with provisional values and then the sent fields over it. The
// row, its references, the assignees and the project are checked before the transaction starts, so
// a refusal there has written nothing. Returns the new task's number.
void AufgabenAnlagenDS(ServerCall &c)
{
    // A task made for a customer changes the customer's record.
    if (NullableInt(c, "kundnr"))
        KundeSupport::RequireKundenRecht(c);
    const SentTable t = ReadSentTable(c.Json("_ds"), "_ds");
    const std::vector<FieldAssignment> fields = OneRowFields(t, kAufgabenFields);
    // Tests only that the row brought the field. Whether category and status exist is left to
    // CheckRefs.
    for (const auto &[name, text] : kRequired)
        if (!Find(fields, name))
            throw Refusal(QString::fromUtf8(text));
    CheckRefs(c, fields);
    const std::optional<std::vector<qint64>> assignees = Assignees(c, t);
    const std::optional<int> kundnr = NullableInt(c, "kundnr");
    const std::optional<int> rechnr = NullableInt(c, "rechnr");
    const std::optional<int> repnr = NullableInt(c, "repnr");
    const std::optional<int> projektnr = NullableInt(c, "projektnr");
    // Turns a missing number into a null value, so the link columns hold NULL and not 0 when the
    // task has no such link.
    auto opt = [](const std::optional<int> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    if (projektnr && !c.Db().QueryOne("SELECT 1 FROM projekte WHERE nr = ?", {*projektnr}))
        throw Refusal(QStringLiteral("Projekt %1 existiert nicht.").arg(*projektnr));
    // Declared outside the lambda because the number is needed again for the answer after the
    // transaction.
    qint64 nr = 0;
    InTransaction(c.Db(), [&] {
        // The fixed values only bridge the time until UpdateFields. Priority, status and category
        // are certain to be overwritten, since kRequired insists on them; bez stays empty when the
        // row brings none. The creator and the creation day are set here and are not among the
        // editable fields.
        nr = c.Db().Exec(
                "INSERT INTO aufgaben (bez, prioritaet, status, kategorie, anlegernr, "
                "anlagedatum, kundnr, rechnr, repnr, projektnr) "
                "VALUES ('', 0, 1, 1, ?, ?, ?, ?, ?, ?)",
                {c.UserVnr(), NowDay(), opt(kundnr), opt(rechnr), opt(repnr), opt(projektnr)});
        UpdateFields(c.Db(), "aufgaben", "nr", nr, fields);
        ReplaceAssignees(c.Db(), nr, assignees.value_or(std::vector<qint64>{}));
        // The project link is kept twice, in the task's projektnr and as a row in
        // projekt_aufgaben. OR IGNORE lets an already existing pair pass without an error.
        if (projektnr)
            c.Db().Exec("INSERT OR IGNORE INTO projekt_aufgaben (nr, aufgabenr) VALUES (?, ?)",
                        {*projektnr, nr});
        StorePayload(c, t, nr);
    });
    c.Set("", nr);
}

// Saves only the fields the row contains. The links to customer, document, repair and project are
// not parameters here and stay as they were when the task was created.
void AufgabenEditierenDS(ServerCall &c)
{
    const qint64 nr = c.Int("aufgabenr");
    const SentTable t = ReadSentTable(c.Json("_newds"), "_newds");
    const std::vector<FieldAssignment> fields = OneRowFields(t, kAufgabenFields);
    CheckRefs(c, fields);
    const std::optional<std::vector<qint64>> assignees = Assignees(c, t);
    RequireAufgabe(c, nr);
    InTransaction(c.Db(), [&] {
        UpdateFields(c.Db(), "aufgaben", "nr", nr, fields);
        // Tests whether a list was sent, not whether it has entries: an empty list gets through
        // and clears the assignees.
        if (assignees)
            ReplaceAssignees(c.Db(), nr, *assignees);
        StorePayload(c, t, nr);
    });
}

void DeleteAufgabe(ServerCall &c)
{
    const qint64 nr = c.Int("aufgabenr");
    RequireAufgabe(c, nr);
    // Assignees, project links and pictures go before the task itself, so no row is left pointing
    // at a deleted task. A new table that refers to tasks needs its own delete here.
    InTransaction(c.Db(), [&] {
        c.Db().Exec("DELETE FROM aufgaben_personal WHERE aufgabenr = ?", {nr});
        c.Db().Exec("DELETE FROM projekt_aufgaben WHERE aufgabenr = ?", {nr});
        RecordFiles::DeleteAll(c.Db(), "aufgabe", nr);
        c.Db().Exec("DELETE FROM aufgaben WHERE nr = ?", {nr});
    });
}

void AufgabenDetail(ServerCall &c)
{
    const qint64 nr = c.Int("aufgabenr");
    // The names in this list are matched to the select columns by position, since the computed
    // columns carry no alias. erledigt counts quarters, so 3 reads '75%'. The inner selects sort
    // by pos before group_concat joins them, which keeps numbers and names in the same order. The
    // last three columns are NULL: they are the picture fields StorePayload reads from a sent row.
    // An unknown number gives no row, not a refusal.
    SetRows(c, "",
            {{"nr", Int},
             {"bez", Text},
             {"prioritaet", Int},
             {"prioritaet_bez", Text},
             {"status", Int},
             {"status_bez", Text},
             {"kategorie", Int},
             {"kategorie_bez", Text},
             {"erledigt", Int},
             {"erledigt_bez", Text},
             {"beginn", DateTime},
             {"faelligkeit", DateTime},
             {"erinnerung", DateTime},
             {"info", Text},
             {"loesung", Text},
             {"personals", Text},
             {"personalsname", Text},
             {"anlagedatum", DateTime},
             {"anlegernr", Int},
             {"anlegername", Text},
             {"katnr", Int},
             {"dateiname", Text},
             {"dateibez", Text}},
            "SELECT a.nr, a.bez, a.prioritaet, CASE a.prioritaet WHEN 0 THEN 'Niedrig' "
            "WHEN 1 THEN 'Normal' WHEN 2 THEN 'Hoch' END, a.status, s.bez, "
            "a.kategorie, k.name, a.erledigt, CASE a.erledigt WHEN 0 THEN '0%' WHEN 1 THEN '25%' "
            "WHEN 2 THEN '50%' WHEN 3 THEN '75%' WHEN 4 THEN '100%' END, "
            "a.beginn, a.faelligkeit, a.erinnerung, a.info, a.loesung, "
            "(SELECT group_concat(vnr, ',') FROM (SELECT vnr FROM aufgaben_personal "
            " WHERE aufgabenr = a.nr ORDER BY pos)), "
            "(SELECT group_concat(n, ',') FROM (SELECT trim(p.vorname || ' ' || p.name) AS n "
            " FROM aufgaben_personal ap JOIN personal p ON p.vnr = ap.vnr "
            " WHERE ap.aufgabenr = a.nr ORDER BY ap.pos)), "
            "a.anlagedatum, a.anlegernr, trim(an.vorname || ' ' || an.name), NULL, NULL, NULL "
            "FROM aufgaben a LEFT JOIN aufgaben_status s ON s.nr = a.status "
            "LEFT JOIN aufgaben_kategorien k ON k.nr = a.kategorie "
            "LEFT JOIN personal an ON an.vnr = a.anlegernr WHERE a.nr = ?",
            {nr});
    // The same assignees again, now as one row each with number and name.
    SetRows(c, "mitarbeiter", {{"vnr", Int}, {"komplettname", Text}},
            "SELECT p.vnr, trim(p.vorname || ' ' || p.name) FROM aufgaben_personal ap "
            "JOIN personal p ON p.vnr = ap.vnr WHERE ap.aufgabenr = ? ORDER BY ap.pos",
            {nr});
}

void AufgabenPersonal(ServerCall &c)
{
    // The same query as the mitarbeiter table of AufgabenDetail, for a caller that needs only the
    // assignees.
    SetRows(c, "", {{"vnr", Int}, {"komplettname", Text}},
            "SELECT p.vnr, trim(p.vorname || ' ' || p.name) FROM aufgaben_personal ap "
            "JOIN personal p ON p.vnr = ap.vnr WHERE ap.aufgabenr = ? ORDER BY ap.pos",
            {c.Int("aufgabenr")});
}

// Who is meant by a "bearbeiter" or "auftraggeber" code: 0 the user, 1 the user's department,
// 2 everybody, 3 the chosen staff member. `staff` is the statement's expression for one staff
// number of the task ("ap.vnr" or "a.anlegernr").
void AddWhoFilter(QByteArray &where, std::vector<QVariant> &binds, qint64 code, qint64 chosen,
                  const QVariant &userVnr, const char *inTask)
{
    // Each case adds its text and its value together, because the placeholders are filled in order
    // of appearance. inTask is a subquery in parentheses that yields staff numbers, so the same
    // text works for several assignees and for the single creator.
    switch (code) {
    case 0:
        where += QByteArray(" AND ? IN ") + inTask;
        binds.push_back(userVnr);
        break;
    // Matches when at least one of the task's people is in the user's department. If the user has
    // no department the comparison is with NULL and no task matches.
    case 1:
        where += QByteArray(" AND EXISTS (SELECT 1 FROM personal x WHERE x.vnr IN ") + inTask
                 + " AND x.abteilungnr = (SELECT abteilungnr FROM personal WHERE vnr = ?))";
        binds.push_back(userVnr);
        break;
    // Adds no condition, so tasks without an assignee are listed too.
    case 2:
        break;
    // The only case that uses the chosen number; with the other codes it is ignored.
    case 3:
        where += QByteArray(" AND ? IN ") + inTask;
        binds.emplace_back(chosen);
        break;
    default:
        throw ServerError(400, QStringLiteral("Unbekannte Auswahl %1").arg(code));
    }
}

// Builds one WHERE from three independent choices: due date, assignee and creator. where and binds
// grow in step, so a new condition has to append its value at the same point as its text.
void Aufgaben(ServerCall &c)
{
    const double today = TodayDay();
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    switch (c.Int("faellig")) {
    // Open tasks are those below 4, the value AufgabenDetail shows as '100%'. The inner switch
    // narrows them by due date, and there a task without a due date drops out, as a comparison
    // with NULL is not true.
    case 0: {
        where += " AND a.erledigt < 4";
        switch (c.Int("faelligoffen")) {
        case 0:
            break;
        case 1:
            where += " AND a.faelligkeit >= ? AND a.faelligkeit < ?";
            // Half-open, so a task due today at 23:59 is included and one due tomorrow at midnight
            // is not.
            binds.insert(binds.end(), {today, today + 1});
            break;
        case 2: {
            // This week: Monday to Sunday.
            const double monday = today - (QDate::currentDate().dayOfWeek() - 1);
            where += " AND a.faelligkeit >= ? AND a.faelligkeit < ?";
            // dayOfWeek runs from 1 for Monday to 7 for Sunday. On a Wednesday it is 3, so the
            // range starts at today - 2 and ends before the following Monday.
            binds.insert(binds.end(), {monday, monday + 7});
            break;
        }
        case 3: {
            // Today counts in addition to the given days: 0 means today only, 7 covers today and
            // the next seven days. Overdue tasks are not part of this range.
            const qint64 tage = c.Int("tage");
            if (tage < 0)
                throw ServerError(400, QStringLiteral("Ungültige Anzahl Tage %1").arg(tage));
            where += " AND a.faelligkeit >= ? AND a.faelligkeit < ?";
            binds.insert(binds.end(), {today, today + double(tage) + 1});
            break;
        }
        default:
            throw ServerError(400,
                              QStringLiteral("Unbekannter Filter %1").arg(c.Int("faelligoffen")));
        }
        break;
    }
    // Overdue means due before today began, so a task due earlier today is not listed yet.
    case 1:
        where += " AND a.erledigt < 4 AND a.faelligkeit < ?";
        binds.emplace_back(today);
        break;
    case 2:
        where += " AND a.erledigt = 4";
        break;
    // Open and finished tasks alike; faelligoffen is read only for faellig 0.
    case 3:
        break;
    default:
        throw ServerError(400, QStringLiteral("Unbekannter Filter %1").arg(c.Int("faellig")));
    }
    const QVariant vnr = c.UserVnr();
    AddWhoFilter(where, binds, c.Int("bearbeiter"), c.Int("bearbeiternr"), vnr,
                 "(SELECT vnr FROM aufgaben_personal WHERE aufgabenr = a.nr)");
    // The creator is a single column, wrapped in a select so that it fits behind the IN that
    // AddWhoFilter writes.
    AddWhoFilter(where, binds, c.Int("auftraggeber"), c.Int("auftraggebernr"), vnr,
                 "(SELECT a.anlegernr)");
    // The first sort key is 0 for tasks with a due date and 1 for those without, so undated tasks
    // come last; the number settles equal dates. where holds only fixed SQL text and placeholders,
    // the call's values being in binds.
    c.SetTable("", MakeTable({{"nr", Int},
                              {"bez", Text},
                              {"info", Text},
                              {"beginn", DateTime},
                              {"faelligkeit", DateTime},
                              {"anlegername", Text},
                              {"anleger", Int},
                              {"nameskuerzel", Text},
                              {"erledigt", Int},
                              {"prioritaet", Int}},
                             c.Db().Query("SELECT a.nr, a.bez, a.info, a.beginn, a.faelligkeit, "
                                          "trim(an.vorname || ' ' || an.name), a.anlegernr, "
                                          "an.nameskuerzel, a.erledigt, a.prioritaet "
                                          "FROM aufgaben a LEFT JOIN personal an "
                                          "ON an.vnr = a.anlegernr WHERE "
                                                  + where
                                                  + " ORDER BY a.faelligkeit IS NULL, "
                                                    "a.faelligkeit, a.nr",
                                          binds)));
}

// Ties pictures to tasks under the kind "aufgabe", the same word StorePayload and DeleteAufgabe
// use. All three must agree, or pictures would be stored under one kind and looked for under
// another.
const RecordFiles::Kind kAufgabeFiles{"aufgabe", "aufgabenr", RequireAufgabe};

} // namespace

void RegisterAufgabenMethods(MethodRegistry &r)
{
    const char *cls = "TAufgabenMethodsDM";
    r.Add({cls, "DeleteAufgabe", {{"aufgabenr", In, Int}}, Access::User, DeleteAufgabe});
    r.Add({cls, "Kategorie", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "", {{"nr", Int}, {"name", Text}, {"standard", Bool}},
                       "SELECT nr, name, standard FROM aufgaben_kategorien ORDER BY nr");
           }});
    r.Add({cls, "Status", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "", {{"nr", Int}, {"bez", Text}},
                       "SELECT nr, bez FROM aufgaben_status ORDER BY nr");
           }});
    r.Add({cls,
           "AufgabenDetail",
           {{"aufgabenr", In, Int}, {"mitarbeiter", Out, Table}, {"", Ret, Table}},
           Access::User,
           AufgabenDetail});
    r.Add({cls,
           "AufgabenPersonal",
           {{"aufgabenr", In, Int}, {"", Ret, Table}},
           Access::User,
           AufgabenPersonal});
    // The four link numbers are declared as Json, not Int, because they may be null; the handler
    // reads them with NullableInt.
    r.Add({cls,
           "AufgabenAnlagenDS",
           {{"_ds", In, Table},
            {"kundnr", In, Json},
            {"rechnr", In, Json},
            {"repnr", In, Json},
            {"projektnr", In, Json},
            {"jsondata", In, Json},
            {"", Ret, Int}},
           Access::User,
           AufgabenAnlagenDS});
    r.Add({cls,
           "AufgabenEditierenDS",
           {{"aufgabenr", In, Int}, {"_newds", In, Table}, {"jsondata", In, Json}},
           Access::User,
           AufgabenEditierenDS});
    r.Add({cls,
           "Aufgaben",
           {{"faellig", In, Int},
            {"faelligoffen", In, Int},
            {"tage", In, Int},
            {"bearbeiter", In, Int},
            {"bearbeiternr", In, Int},
            {"auftraggeber", In, Int},
            {"auftraggebernr", In, Int},
            {"", Ret, Table}},
           Access::User,
           Aufgaben});
    // The picture methods are registered under this class name too, but their code is shared and
    // gets the task details from kAufgabeFiles.
    RecordFiles::RegisterUploads(r, cls, kAufgabeFiles);
}
