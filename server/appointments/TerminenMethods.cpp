// TTerminenMethodsDM: appointments with their links, series, the calendar's pick lists and the
// rights of the user per category.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/FieldEditor.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Support;

namespace {

using namespace Decl;

// What the user may do with an appointment: the bits of `atribut`.
constexpr int kDelete = 1;
constexpr int kChange = 2;
// Needed on top of kChange, not in place of it: EditTermin asks for kChange first and for this bit
// only when the start moves to a later time. An atribut of 3 (1 + 2) therefore allows deleting and
// editing, but no postponing.
constexpr int kMoveLater = 4;

// How long a series runs: its occurrences lie within this many days from its first one.
constexpr int kSeriesDays = 90;

// The internal category: a planner's quick appointment, which names none, lands in it.
constexpr qint64 kIntern = 5;

// Ties the field ids the client sends to the columns of termine. tfNr and tfAnlegernr have no
// column: the number comes from the insert or the nr parameter, and the maker is taken from the
// session when the appointment is created. CreateTermin, EditTermin and the helpers below look up
// some of these ids by their text, so an id renamed here has to be renamed there as well.
const EditorField kTerminFields[] = {
        {"tfNr", nullptr, FieldKind::Int},
        {"tfBezeichnung", "bezeichnung", FieldKind::Text, false},
        {"tfBeginn", "beginn", FieldKind::DateTime, false},
        {"tfEnde", "ende", FieldKind::DateTime, false},
        {"tfPrioritaet", "priority", FieldKind::Int, false},
        {"tfAnlegernr", nullptr, FieldKind::Int},
        {"tfZeitspannenr", "zeitspannenr", FieldKind::Int},
        {"tfKategorienr", "kategorie", FieldKind::Int, false},
        {"tfInfo", "info", FieldKind::Text, false},
        {"tfGleittermin", "gleittermin", FieldKind::Bool, false},
        {"tfDauer", "gleittermindauer", FieldKind::DateTime},
        {"tfOrtnr", "ortnr", FieldKind::Int},
        {"tfUid", "uid", FieldKind::Text},
        {"tfAnonymer", "anonymer", FieldKind::Bool, false},
        {"tfDeadline", "deadline", FieldKind::DateTime},
        {"tfOrtteilNr", "ortteilnr", FieldKind::Int},
        {"tfFixTermin", "fixtermin", FieldKind::Bool, false},
        {"tfErinnerung", "erinnerung", FieldKind::DateTime},
        {"tfStatus", "status", FieldKind::Int},
};

// The user's attribute bits for an appointment: the "meine" rights of its category when the
// user made it or takes part in it, else the "andere" rights. 0 for an unknown appointment.
const char *const kAtributSql
        = "SELECT CASE WHEN t.anlegernr = ?1 OR EXISTS (SELECT 1 FROM termin_personal tp "
          "WHERE tp.terminnr = t.nr AND tp.personalnr = ?2) THEN r.meine_atribut "
          "ELSE r.andere_atribut END "
          "FROM termine t JOIN termin_rechte r ON r.kategnr = t.kategorie AND r.usernr = ?1 "
          "WHERE t.nr = ?3";

// A user without a staff number binds NULL for ?2, which equals no personalnr, so only having made
// the appointment counts as "meine" then. The result is also 0 when the user has no rights row for
// the category, because the join finds nothing; no row thus means no rights.
int Atribut(ServerCall &c, qint64 nr)
{
    const auto row = c.Db().QueryOne(kAtributSql, {c.GetSession().userNr, c.UserVnr(), nr});
    return row ? row->at(0).toInt() : 0;
}

// Kept apart from the rights check because Atribut gives 0 both for an unknown number and for
// missing rights; this way the user learns which of the two it is.
void RequireTermin(ServerCall &c, qint64 nr)
{
    if (!c.Db().QueryOne("SELECT 1 FROM termine WHERE nr = ?", {nr}))
        throw Refusal(QStringLiteral("Termin %1 existiert nicht.").arg(nr));
}

// Takes one of the three bits above and refuses when the user lacks it. A caller that gets past
// this also knows that the appointment exists, which EditTermin relies on when it reads the old
// start.
void RequireRight(ServerCall &c, qint64 nr, int bit)
{
    RequireTermin(c, nr);
    if (!(Atribut(c, nr) & bit))
        throw Refusal(bit == kDelete ? QStringLiteral("Keine Berechtigung, den Termin zu löschen.")
                      : bit == kMoveLater
                              ? QStringLiteral("Keine Berechtigung, den Termin auf "
                                               "einen späteren Zeitpunkt zu verschieben.")
                              : QStringLiteral("Keine Berechtigung, den Termin zu ändern."));
}

// The integer list of a TIntArrayWrap ("fields") or a TIntegerArray ("Values").
std::vector<qint64> Numbers(const ServerCall &c, const char *name, const char *member)
{
    // A missing member reads as an empty array and gives an empty list. For the link setters that
    // is a valid request: it removes all links of that kind.
    std::vector<qint64> out;
    for (const QJsonValue &v : Fields(c, name).value(QLatin1String(member)).toArray()) {
        // One entry that is not a JSON number, such as the text "12", rejects the whole list
        // instead of being dropped, so a save cannot quietly lose a link.
        if (!v.isDouble())
            throw ServerError(
                    400,
                    QStringLiteral("Parameter %1: keine Zahlenliste").arg(QLatin1String(name)));
        out.push_back(qint64(v.toDouble()));
    }
    return out;
}

// Names one link table and its column for the linked number. SQL cannot bind table or column
// names, so ReplaceLinks, CopyTermin and DeleteTermin put these strings into the statement text
// itself. They must stay fixed literals from the constants below and never come from a call's
// input.
struct LinkKind
{
    const char *table;
    const char *column;
};
// These constants live as long as the program, which LinkSetter depends on because its handlers
// keep a reference to them. A further kind also has to be added to the lists in CopyTermin and
// DeleteTermin, or series copies would lack its links and deleted appointments would leave them
// behind.
const LinkKind kPersonal{"termin_personal", "personalnr"};
const LinkKind kKunden{"termin_kunden", "kundnr"};
const LinkKind kLieferanten{"termin_lieferanten", "kontonr"};
const LinkKind kWerkstatt{"termin_werkstatt", "repnr"};
const LinkKind kBelege{"termin_belege", "rechnr"};

// Makes the list the complete set of links of this kind: old rows go first, then the new ones are
// written in the list's order. Readers sort by rowid, so that order is what the user sees again.
// OR IGNORE passes over a row that would break a uniqueness rule of the table, so a number given
// twice does not abort the save. Call it inside a transaction, since the links are gone between
// the two steps.
void ReplaceLinks(Database &db, const LinkKind &kind, qint64 nr, const std::vector<qint64> &list)
{
    db.Query(QByteArray("DELETE FROM ") + kind.table + " WHERE terminnr = ?", {nr});
    for (qint64 v : list)
        db.Query(QByteArray("INSERT OR IGNORE INTO ") + kind.table + " (terminnr, " + kind.column
                         + ") VALUES (?, ?)",
                 {nr, v});
}

void Termine(ServerCall &c)
{
    // Gives one row per appointment and participant, so an appointment with three staff members
    // comes three times; one without staff comes once with empty staff columns. The period test is
    // an overlap with open ends: an appointment from 9:00 to 10:00 is not found by a period that
    // starts at 10:00, but one that began before the period and still runs into it is.
    QByteArray sql = "SELECT t.nr, t.beginn, t.ende, t.bezeichnung, k.farbe, tp.personalnr, "
                     "p.vorname, p.name, t.info AS termininfo, t.kategorie, t.status "
                     "FROM termine t JOIN termin_kategorien k ON k.nr = t.kategorie "
                     "LEFT JOIN termin_personal tp ON tp.terminnr = t.nr "
                     "LEFT JOIN personal p ON p.vnr = tp.personalnr "
                     "WHERE t.beginn < ? AND t.ende > ?";
    // Binds are positional and the SQL names the end of the period first, hence bis before von.
    // Each optional clause below appends its text and its bind together to keep both in step.
    std::vector<QVariant> binds{c.DateTime("bis"), c.DateTime("von")};
    const QByteArray vnrs = IntListJson(c, "vnrs");
    // An empty list means no filter. With a filter, only the rows of the listed staff remain:
    // other participants of the same appointment are missing from the result, and appointments
    // without staff drop out, because NULL is in no list. The list travels as one JSON text that
    // json_each unpacks, so its length does not change the statement.
    if (vnrs != "[]") {
        sql += " AND tp.personalnr IN (SELECT value FROM json_each(?))";
        binds.emplace_back(QString::fromUtf8(vnrs));
    }
    const QByteArray kategorien = IntListJson(c, "kategorie");
    if (kategorien != "[]") {
        sql += " AND t.kategorie IN (SELECT value FROM json_each(?))";
        binds.emplace_back(QString::fromUtf8(kategorien));
    }
    // Sorting by number after the start keeps the rows of one appointment together when several
    // begin at the same time.
    sql += " ORDER BY t.beginn, t.nr, tp.personalnr";
    c.SetTable("", MakeTable({{"nr", Int},
                              {"beginn", DateTime},
                              {"ende", DateTime},
                              {"bezeichnung", Text},
                              {"farbe", Int},
                              {"personalnr", Int},
                              {"vorname", Text},
                              {"name", Text},
                              {"termininfo", Text},
                              {"kategorie", Int},
                              {"status", Int}},
                             c.Db().Query(sql, binds)));
}

void PersonalList(ServerCall &c)
{
    // Staff with a leaving date are left out. The trim removes the blank that an empty first or
    // last name would leave at the edge of the full name.
    SetRows(c, "",
            {{"vnr", Int},
             {"name", Text},
             {"vorname", Text},
             {"komplettname", Text},
             {"strasse", Text},
             {"plz", Text},
             {"ort", Text},
             {"abteilung", Int}},
            "SELECT vnr, name, vorname, trim(vorname || ' ' || name), strasse, plz, ort, "
            "abteilungnr FROM personal WHERE austritt IS NULL ORDER BY name, vorname, vnr");
}

void PersonalAbteilungList(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"abteilung", Text}},
            "SELECT nr, abteilung FROM personal_abteilung ORDER BY nr");
}

void Kategorien(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"bez", Text}, {"farbe", Int}},
            "SELECT nr, bez, farbe FROM termin_kategorien ORDER BY nr");
}

void TerminStatus(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"bez", Text}}, "SELECT nr, bez FROM termin_status ORDER BY nr");
}

void Feiertag(ServerCall &c)
{
    // Rounding the start down to its day keeps the holiday of the first day: with a period from
    // 14:00 on, a holiday stored at that day's midnight would otherwise be missed.
    SetRows(c, "", {{"datum", DateTime}, {"tag", Text}},
            "SELECT datum, tag FROM feiertage WHERE datum >= floor(?) AND datum <= ? ORDER BY "
            "datum",
            {c.DateTime("beginn"), c.DateTime("ende")});
}

void UserRights(ServerCall &c)
{
    // Categories without a rights row do not appear here, and RequireAddRight refuses them in the
    // same way, so a client can treat a missing category as not allowed.
    SetRows(c, "", {{"kategnr", Int}, {"meine_hinzufuegen", Bool}, {"andere_hinzufuegen", Bool}},
            "SELECT kategnr, meine_hinzufuegen, andere_hinzufuegen FROM termin_rechte "
            "WHERE usernr = ? ORDER BY kategnr",
            {c.GetSession().userNr});
}

// Fills the main table with the appointment and one table per kind of link. An unknown number is
// not refused here; it simply gives empty tables.
void TerminInfo(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    Database &db = c.Db();
    // The columns are listed in the order of the SELECT below, and several have other names there
    // (catbez is k.bez), so a new column has to go to the same place in both lists. The last
    // expression repeats the rule of kAtributSql, with coalesce giving 0 where no rights row
    // exists; change the two together. The duration is shown only for a floating appointment, and
    // aufgabencount counts the tasks of the linked documents.
    c.SetTable(
            "",
            MakeTable({{"nr", Int},
                       {"beginn", DateTime},
                       {"ende", DateTime},
                       {"bezeichnung", Text},
                       {"info", Text},
                       {"kategorie", Int},
                       {"catbez", Text},
                       {"farbe", Int},
                       {"status", Int},
                       {"statusbez", Text},
                       {"priority", Int},
                       // A lead time in parts of a day, not a point in time: as a number it
                       // comes back as stored, also "Keine", which is minus one second and has
                       // no date-time text that reads back as the same number.
                       {"erinnerung", Float},
                       {"gleittermindauer", DateTime},
                       {"ort", Text},
                       {"ortnr", Int},
                       {"anlegeruser", Text},
                       {"anlegerpersonal", Text},
                       {"anlagedatum", DateTime},
                       {"aenderungsdatum", DateTime},
                       {"aufgabencount", Int},
                       {"dokumentecount", Int},
                       {"atribut", Int}},
                      db.Query("SELECT t.nr, t.beginn, t.ende, t.bezeichnung, t.info, "
                               "t.kategorie, k.bez, k.farbe, t.status, s.bez, t.priority, "
                               "t.erinnerung, CASE WHEN t.gleittermin THEN t.gleittermindauer END, "
                               "o.bez, t.ortnr, u.username, trim(p.vorname || ' ' || p.name), "
                               "t.anlagedatum, t.aenderungsdatum, "
                               "(SELECT count(*) FROM aufgaben a WHERE a.rechnr IN "
                               " (SELECT rechnr FROM termin_belege b WHERE b.terminnr = t.nr)), "
                               "(SELECT count(*) FROM termin_belege b WHERE b.terminnr = t.nr), "
                               "coalesce((SELECT CASE WHEN t.anlegernr = ?1 OR EXISTS "
                               " (SELECT 1 FROM termin_personal tp WHERE tp.terminnr = t.nr "
                               "  AND tp.personalnr = ?2) THEN r.meine_atribut "
                               " ELSE r.andere_atribut END FROM termin_rechte r "
                               " WHERE r.kategnr = t.kategorie AND r.usernr = ?1), 0) "
                               "FROM termine t "
                               "JOIN termin_kategorien k ON k.nr = t.kategorie "
                               "LEFT JOIN termin_status s ON s.nr = t.status "
                               "LEFT JOIN orte o ON o.nr = t.ortnr "
                               "LEFT JOIN benutzer u ON u.usernr = t.anlegernr "
                               "LEFT JOIN personal p ON p.vnr = u.vnr WHERE t.nr = ?3",
                               {c.GetSession().userNr, c.UserVnr(), nr})));
    // Sorting by rowid returns the staff in the order in which ReplaceLinks wrote them. The inner
    // join leaves out a link whose staff record does not exist, whereas the workshop and document
    // lists below use left joins and keep such a link with its bare number.
    SetRows(c, "personal",
            {{"personalnr", Int},
             {"name", Text},
             {"vorname", Text},
             {"komplettname", Text},
             {"abteilung", Int},
             {"strasse", Text},
             {"plz", Text},
             {"ort", Text}},
            "SELECT p.vnr, p.name, p.vorname, trim(p.vorname || ' ' || p.name), p.abteilungnr, "
            "p.strasse, p.plz, p.ort FROM termin_personal tp JOIN personal p ON p.vnr = "
            "tp.personalnr "
            "WHERE tp.terminnr = ? ORDER BY tp.rowid",
            {nr});
    SetRows(c, "kunden",
            {{"kundnr", Int},
             {"name", Text},
             {"vorname", Text},
             {"strasse", Text},
             {"plz", Text},
             {"ort", Text},
             {"TELEFON1", Text},
             {"land", Text}},
            "SELECT k.kundnr, k.name, k.vorname, k.strasse, k.plz, k.ort, k.telefon1, k.land "
            "FROM termin_kunden tk JOIN suchkunden k ON k.kundnr = tk.kundnr "
            "WHERE tk.terminnr = ? ORDER BY tk.rowid",
            {nr});
    // As with staff and customers, a link without a matching supplier is left out.
    SetRows(c, "lieferant", {{"nr", Int}, {"bez", Text}},
            "SELECT l.kontonr, l.name FROM termin_lieferanten tl "
            "JOIN lieferanten l ON l.kontonr = tl.kontonr WHERE tl.terminnr = ? ORDER BY tl.rowid",
            {nr});
    // The order's customer names the order in the appointment's list.
    SetRows(c, "werkstatt", {{"repnr", Int}, {"name", Text}, {"vorname", Text}},
            "SELECT tw.repnr, k.name, k.vorname FROM termin_werkstatt tw "
            "LEFT JOIN werkstatt w ON w.repnr = tw.repnr "
            "LEFT JOIN suchkunden k ON k.kundnr = w.kundnr "
            "WHERE tw.terminnr = ? ORDER BY tw.rowid",
            {nr});
    // The documents with what the document search shows of them, so that both list them alike.
    SetRows(c, "belege",
            {{"rechnr", Int},
             {"art", Text},
             {"redatzeit", DateTime},
             {"summe", Float},
             {"nachname", Text},
             {"vorname", Text},
             {"verkaeufer", Text},
             {"erledigt", Int},
             {"bezahlt", Int}},
            "SELECT tb.rechnr, v.kurz, b.redatzeit, b.summe, coalesce(k.name, ''), "
            "coalesce(k.vorname, ''), "
            "trim(coalesce(p.vorname, '') || ' ' || coalesce(p.name, '')), b.erledigt, b.bezahlt "
            "FROM termin_belege tb LEFT JOIN belege b ON b.rechnr = tb.rechnr "
            "LEFT JOIN verkaufarten v ON v.belegart = b.art "
            "LEFT JOIN suchkunden k ON k.kundnr = b.kundnr "
            "LEFT JOIN personal p ON p.vnr = b.vnr "
            "WHERE tb.terminnr = ? ORDER BY tb.rowid",
            {nr});
}

// Monday 0 to Sunday 6 of a day number (day 0, 1899-12-30, was a Saturday).
int Weekday(qint64 day)
{
    // Adding 5 makes Monday 0: day 46055, 2 February 2026, gives 46060, which 7 divides without
    // remainder. Adding 7 after the first remainder and taking it again keeps days before day 0 in
    // range, since % can be negative in C++: day -6 gives -1, then 6, a Sunday.
    return int(((day + 5) % 7 + 7) % 7);
}

// The day offsets (after the first appointment's day) of a series' further occurrences within
// kSeriesDays. Nothing for JSON null; 400 for a rule that names no interval.
std::vector<int> SeriesOffsets(const QByteArray &json, double beginn)
{
    std::vector<int> out;
    // Text that does not parse as a JSON object also ends up as an empty object here, and so as no
    // series.
    const QJsonObject obj = QJsonDocument::fromJson(json).object();
    if (obj.isEmpty())
        return out;
    const QString type = obj.value(QStringLiteral("type")).toString();
    const QJsonObject f = obj.value(QStringLiteral("fields")).toObject();
    // Only the day counts for the rule. The offsets are whole days, so every occurrence keeps the
    // time of day of the first.
    const qint64 first = qint64(std::floor(beginn));
    if (type == QLatin1String("TerminDSSharedU.TagTerminSerieType")) {
        // The workday rule takes precedence: when it is set, the interval in "Tag" is neither
        // checked nor used. Otherwise a missing or fractional interval reads as 0 and is refused
        // below, which also keeps the remainder in the loop from dividing by zero.
        const bool workdays = f.value(QStringLiteral("IsArbeitTag")).toBool();
        const int every = f.value(QStringLiteral("Tag")).toInt();
        if (!workdays && every < 1)
            throw ServerError(400, QStringLiteral("Die Serie braucht einen Abstand von mindestens "
                                                  "einem Tag"));
        // Starts at 1 because the first appointment itself is not a further occurrence, and ends
        // at day 89. An interval of 30 gives 30 and 60. The workday rule takes Monday to Friday by
        // weekday alone and does not look at the holidays.
        for (int d = 1; d < kSeriesDays; ++d)
            if (workdays ? Weekday(first + d) < 5 : d % every == 0)
                out.push_back(d);
        return out;
    }
    if (type == QLatin1String("TerminDSSharedU.WocheTerminSerieType")) {
        // A missing number of weeks reads as 0 and is refused, as the week test below takes a
        // remainder by it.
        const int every = f.value(QStringLiteral("Woche")).toInt();
        if (every < 1)
            throw ServerError(400, QStringLiteral("Die Serie braucht einen Abstand von mindestens "
                                                  "einer Woche"));
        // The order has to match Weekday, Monday at 0 to Sunday at 6, because its result indexes
        // the array built from these names.
        static const char *const kDays[] = {"IsMontag",  "IsDienstag", "IsMittwoch", "IsDonnerstag",
                                            "IsFreitag", "IsSamstag",  "IsSonntag"};
        bool days[7];
        bool any = false;
        // Stores each day's tick and notes in the same step whether there was one at all.
        for (int i = 0; i < 7; ++i)
            any |= days[i] = f.value(QLatin1String(kDays[i])).toBool();
        // Without a ticked day the series repeats on the weekday of the first appointment.
        if (!any)
            days[Weekday(first)] = true;
        // Weeks are counted from Monday to Sunday, not in blocks of seven days from the first
        // appointment. Both ends of the subtraction in the loop are Mondays, so the division by 7
        // leaves no remainder.
        const qint64 firstMonday = first - Weekday(first);
        for (int d = 1; d < kSeriesDays; ++d) {
            const qint64 day = first + d;
            // Say the first appointment is on Wednesday 46057, so firstMonday is 46055, with every
            // second week and Monday and Wednesday ticked. Monday 46062 is in week 1 and is
            // skipped; Monday 46069 is in week (46069 - 46055) / 7 = 2 and gives offset 12, and
            // the Wednesday after it gives 14. Ticked days later in the first week belong to week
            // 0 and count too.
            const qint64 week = (day - Weekday(day) - firstMonday) / 7;
            if (week % every == 0 && days[Weekday(day)])
                out.push_back(d);
        }
        return out;
    }
    // Also reached by an object that has content but no type.
    throw ServerError(400, QStringLiteral("Unbekannte Serienart \"%1\"").arg(type));
}

// The user may add to the category: for himself alone (or nobody) "meine_hinzufuegen", with
// other staff "andere_hinzufuegen".
void RequireAddRight(ServerCall &c, qint64 kategorie, const std::vector<qint64> &personal)
{
    // For a user without a staff number this is NULL, and then each listed person counts as
    // someone else.
    const QVariant vnr = c.UserVnr();
    bool others = false;
    // One other person is enough to switch to the second right. For a user with staff number 17
    // the list {17} asks for "meine_hinzufuegen", while {17, 4} asks for "andere_hinzufuegen"
    // alone. An empty list leaves others false.
    for (qint64 p : personal)
        others |= vnr.isNull() || p != vnr.toLongLong();
    const auto row = c.Db().QueryOne("SELECT meine_hinzufuegen, andere_hinzufuegen "
                                     "FROM termin_rechte WHERE usernr = ? AND kategnr = ?",
                                     {c.GetSession().userNr, kategorie});
    // A category without a rights row for this user is refused like one whose right is switched
    // off.
    if (!row || !row->at(others ? 1 : 0).toBool())
        throw Refusal(QStringLiteral("Keine Berechtigung, Termine dieser Kategorie anzulegen."));
}

// The appointment lists join the categories with an inner join, so an appointment with an unknown
// category would be stored but never shown. Refusing it beforehand prevents that. A null value
// matches no category and is refused as well.
void RequireKategorie(ServerCall &c, const QVariant &kategorie)
{
    if (!c.Db().QueryOne("SELECT 1 FROM termin_kategorien WHERE nr = ?", {kategorie}))
        throw Refusal(QStringLiteral("Unbekannte Terminkategorie %1.").arg(kategorie.toString()));
}

// Reads the stored row instead of the sent fields, so an edit that changes only the start is
// checked against the end already stored. It therefore has to run after the update, and inside its
// transaction, so that a refusal can still undo the write. Equal start and end are allowed; a
// missing one makes the comparison NULL, which counts as refused.
void RequirePeriod(ServerCall &c, qint64 nr)
{
    const auto row = c.Db().QueryOne("SELECT beginn <= ende FROM termine WHERE nr = ?", {nr});
    if (!row || !row->at(0).toBool())
        throw Refusal(QStringLiteral("Das Ende des Termins liegt vor seinem Beginn."));
}

// A copy of appointment nr moved by `days`, with its links; the copy's number.
qint64 CopyTermin(Database &db, qint64 nr, int days)
{
    // Start, end and deadline move by the same number of days, and an empty deadline stays empty,
    // since NULL plus a number is NULL. The reminder is copied unchanged because it is a lead
    // time, not a point in time. The number of the copied appointment goes into serie, which gives
    // all occurrences the same series number.
    const qint64 copy = db.Exec(
            "INSERT INTO termine (beginn, ende, bezeichnung, info, kategorie, status, priority, "
            "erinnerung, gleittermin, gleittermindauer, ortnr, ortteilnr, anlegernr, zeitspannenr, "
            "uid, anonymer, deadline, fixtermin, serie, anlagedatum) "
            "SELECT beginn + ?1, ende + ?1, bezeichnung, info, kategorie, status, priority, "
            "erinnerung, gleittermin, gleittermindauer, ortnr, ortteilnr, anlegernr, "
            "zeitspannenr, uid, anonymer, deadline + ?1, fixtermin, ?2, anlagedatum "
            "FROM termine WHERE nr = ?2",
            {days, nr});
    // The links are read from the tables, so the source appointment must have all of its links
    // before it is copied. Sorting by rowid carries their order over to the copy.
    for (const LinkKind *kind : {&kPersonal, &kKunden, &kLieferanten, &kWerkstatt, &kBelege})
        db.Query(QByteArray("INSERT INTO ") + kind->table + " (terminnr, " + kind->column
                         + ") SELECT ?, " + kind->column + " FROM " + kind->table
                         + " WHERE terminnr = ? ORDER BY rowid",
                 {copy, nr});
    return copy;
}

// The client sends the state of an appointment without one as 0: stored as none.
std::vector<FieldAssignment> ReadTerminFields(const ServerCall &c)
{
    // CreateTermin and EditTermin both read their fields through here, so the rule for the state
    // holds for new and changed appointments alike.
    std::vector<FieldAssignment> fields = ReadFieldsEditor(c, "fields", kTerminFields);
    for (FieldAssignment &a : fields)
        if (qstrcmp(a.field->id, "tfStatus") == 0 && !a.value.isNull() && a.value.toLongLong() == 0)
            a.value = QVariant();
    return fields;
}

// A floating appointment keeps its duration; one that is no longer floating has none.
void ClearDurationUnlessFloating(Database &db, qint64 nr,
                                 const std::vector<FieldAssignment> &fields)
{
    // Does nothing when the call did not send tfGleittermin. It has to follow UpdateFields,
    // because a tfDauer sent in the same call would otherwise be written after the clearing.
    const FieldAssignment *gleit = Find(fields, "tfGleittermin");
    if (gleit && !gleit->value.toBool())
        db.Exec("UPDATE termine SET gleittermindauer = NULL WHERE nr = ?", {nr});
}

// Reads and checks as much as it can first, then writes the appointment, its links and its series
// copies in one transaction, so a failure on the way leaves no half-made series. The answer is the
// number of the first occurrence.
void CreateTermin(ServerCall &c)
{
    const std::vector<FieldAssignment> fields = ReadTerminFields(c);
    const FieldAssignment *beginn = Find(fields, "tfBeginn");
    const FieldAssignment *ende = Find(fields, "tfEnde");
    if (!beginn || !ende)
        throw Refusal(QStringLiteral("Ein Termin braucht Beginn und Ende."));
    // Without a category (the planner's insert) the appointment is an internal one, with the
    // add right of that category.
    const FieldAssignment *kategorieField = Find(fields, "tfKategorienr");
    // A category field that is present but null does not fall back to the internal one;
    // RequireKategorie refuses it.
    const QVariant kategorie = kategorieField ? kategorieField->value : QVariant(kIntern);
    const std::vector<qint64> personal = Numbers(c, "personalnrs", "Values");
    RequireKategorie(c, kategorie);
    RequireAddRight(c, kategorie.toLongLong(), personal);
    // Worked out before the transaction, so a faulty rule ends the call with 400 before anything
    // is written.
    const std::vector<int> offsets
            = SeriesOffsets(c.Json("aTerminSerie"), beginn->value.toDouble());
    Database &db = c.Db();
    qint64 nr = 0;
    InTransaction(db, [&] {
        // Writes the values a new appointment needs to have a number; the maker comes from the
        // session and not from the sent fields. UpdateFields then brings in the remaining fields
        // under that number.
        nr = db.Exec("INSERT INTO termine (beginn, ende, kategorie, anlegernr, anlagedatum) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {beginn->value, ende->value, kategorie, c.GetSession().userNr, NowDay()});
        UpdateFields(db, "termine", "nr", nr, fields);
        ClearDurationUnlessFloating(db, nr, fields);
        // Comes after the fields are stored because it checks the row itself. Its refusal leaves
        // the transaction as an exception.
        RequirePeriod(c, nr);
        ReplaceLinks(db, kPersonal, nr, personal);
        ReplaceLinks(db, kKunden, nr, Numbers(c, "kundennrs", "Values"));
        ReplaceLinks(db, kLieferanten, nr, Numbers(c, "liefnrs", "Values"));
        ReplaceLinks(db, kWerkstatt, nr, Numbers(c, "repnrs", "Values"));
        ReplaceLinks(db, kBelege, nr, Numbers(c, "rechnrs", "Values"));
        // The first appointment carries its own number as series number, the same one CopyTermin
        // gives to the copies. A rule without a further day in range, such as every 120 days,
        // leaves offsets empty and the appointment is treated as a single one.
        if (!offsets.empty())
            db.Exec("UPDATE termine SET serie = nr WHERE nr = ?", {nr});
        // Copying comes last, since CopyTermin takes over the stored row and its links as they are
        // at that moment. With every seventh day the offsets run from 7 to 84, so 12 copies join
        // the first appointment.
        for (int d : offsets)
            CopyTermin(db, nr, d);
    });
    c.Set("", nr);
}

void EditTermin(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    const std::vector<FieldAssignment> fields = ReadTerminFields(c);
    // Comes before the old start is read: it makes sure that the appointment exists, so old below
    // holds a row.
    RequireRight(c, nr, kChange);
    if (const FieldAssignment *beginn = Find(fields, "tfBeginn")) {
        const auto old = c.Db().QueryOne("SELECT beginn FROM termine WHERE nr = ?", {nr});
        // Only a later start needs the additional right. Moving the start forward to an earlier
        // time, or changing nothing but the end, is covered by kChange.
        if (beginn->value.toDouble() > old->at(0).toDouble())
            RequireRight(c, nr, kMoveLater);
    }
    if (const FieldAssignment *kategorie = Find(fields, "tfKategorienr"))
        RequireKategorie(c, kategorie->value);
    // The steps build on each other: the fields are written first, then the duration is cleared if
    // needed, then the period is checked on the stored row. The change date is set only when that
    // check has passed.
    InTransaction(c.Db(), [&] {
        UpdateFields(c.Db(), "termine", "nr", nr, fields);
        ClearDurationUnlessFloating(c.Db(), nr, fields);
        RequirePeriod(c, nr);
        c.Db().Exec("UPDATE termine SET aenderungsdatum = ? WHERE nr = ?", {NowDay(), nr});
    });
}

// Removes just this one appointment; the other occurrences of a series stay, even when the first
// of them is deleted.
void DeleteTermin(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    RequireRight(c, nr, kDelete);
    InTransaction(c.Db(), [&] {
        // Link rows go before the appointment they point to, and all in one transaction, so no
        // link remains for a number that is gone.
        for (const LinkKind *kind : {&kPersonal, &kKunden, &kLieferanten, &kWerkstatt, &kBelege})
            c.Db().Query(QByteArray("DELETE FROM ") + kind->table + " WHERE terminnr = ?", {nr});
        // The project link is not one of the LinkKind tables and needs its own statement.
        c.Db().Exec("DELETE FROM projekt_termine WHERE terminnr = ?", {nr});
        c.Db().Exec("DELETE FROM termine WHERE nr = ?", {nr});
    });
}

// Builds the handler for one kind of link, so the five setters differ only in table and parameter
// name. The handler outlives this call and keeps a reference to kind and the pointer list; both
// must therefore refer to something that lasts, which the constants above and string literals do.
ServerHandler LinkSetter(const LinkKind &kind, const char *list)
{
    return [&kind, list](ServerCall &c) {
        const qint64 nr = c.Int("aTerminNr");
        // These lists hold their numbers under "fields", those of CreateTermin under "Values". The
        // list sent replaces the stored one completely, so a client that wants to add a single
        // link has to send the existing ones along.
        const std::vector<qint64> numbers = Numbers(c, list, "fields");
        RequireRight(c, nr, kChange);
        InTransaction(c.Db(), [&] { ReplaceLinks(c.Db(), kind, nr, numbers); });
    };
}

// Changes only the title, but asks for the same right as EditTermin and sets the change date like
// it.
void UpdateTerminBez(ServerCall &c)
{
    const qint64 nr = c.Int("terminnr");
    RequireRight(c, nr, kChange);
    c.Db().Exec("UPDATE termine SET bezeichnung = ?, aenderungsdatum = ? WHERE nr = ?",
                {c.Text("newbez"), NowDay(), nr});
}

// Adds one document and leaves the others linked, unlike BelegInTermin, which replaces the whole
// list.
void AddBeleg(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    RequireRight(c, nr, kChange);
    if (!c.Db().QueryOne("SELECT 1 FROM belege WHERE rechnr = ?", {c.Int("rechnr")}))
        throw Support::Refusal(QStringLiteral("Beleg %1 nicht gefunden.").arg(c.Int("rechnr")));
    // A document that a uniqueness rule already holds for this appointment is passed over without
    // an error, so repeating the call does no harm.
    c.Db().Exec("INSERT OR IGNORE INTO termin_belege (terminnr, rechnr) VALUES (?, ?)",
                {nr, c.Int("rechnr")});
}

// The staff member's appointments from that day on (and those still running then), by start.
void TerminlistOfPersonal(ServerCall &c)
{
    // Rounding down to the day includes appointments from earlier on the same day. Because the end
    // must lie after that midnight, one that ended exactly at midnight belongs to the day before
    // and is left out.
    const double day = std::floor(c.DateTime("beginn"));
    SetRows(c, "", {{"nr", Int}, {"beginn", DateTime}, {"ende", DateTime}},
            "SELECT t.nr, t.beginn, t.ende FROM termin_personal tp "
            "JOIN termine t ON t.nr = tp.terminnr "
            "WHERE tp.personalnr = ? AND t.ende > ? ORDER BY t.beginn, t.nr",
            {c.Int("vnr"), day});
}

// The appointment with its first customer, once per article position of each linked document
// (in the documents' order, so that a document's rows follow each other); once without
// documents. A position is stock-kept when its article has stock records. Without a document the
// make and article of the first linked workshop order stand in the row.
void TerminInfoOfPersonal(ServerCall &c)
{
    // The column list follows the SELECT by position, and a name here can differ from the column
    // there: ATYP is the category number and projektkundnr the customer of the project. Rows
    // without an article are dropped in the join condition for the positions, not in WHERE, so a
    // document that has no article position still gives its one row.
    SetRows(c, "", {{"terminnr", Int},      {"farbe", Int},     {"kategorie", Text},
                    {"Beginn", DateTime},   {"Ende", DateTime}, {"projektnr", Int},
                    {"projektkundnr", Int}, {"kundnr", Int},    {"Bezeichnung", Text},
                    {"rechnr", Int},        {"repnr", Int},     {"ANREDE", Text},
                    {"VORNAME", Text},      {"NAME", Text},     {"strasse", Text},
                    {"PLZ", Text},          {"ort", Text},      {"land", Text},
                    {"TEL", Text},          {"email", Text},    {"status", Int},
                    {"ATYP", Int},          {"Info", Text},     {"Bestandsfuehrung", Int},
                    {"lieferart", Int},     {"fabrikat", Text}, {"artbez", Text}},
            "SELECT t.nr, k.farbe, k.bez, t.beginn, t.ende, pt.nr, pr.kundnr, tk.kundnr, "
            "t.bezeichnung, tb.rechnr, "
            "(SELECT min(repnr) FROM termin_werkstatt w WHERE w.terminnr = t.nr), "
            "CASE WHEN ku.kundnr IS NOT NULL THEN '' END, ku.vorname, ku.name, ku.strasse, ku.plz, "
            "ku.ort, ku.land, ku.telefon1, ku.email, t.status, t.kategorie, t.info, "
            "CASE WHEN bp.artnr IS NOT NULL THEN "
            "  EXISTS (SELECT 1 FROM bestand s WHERE s.artnr = bp.artnr) END, "
            "bp.lieferart, coalesce(a.fabrikat, wa.fabrikat), "
            "coalesce(nullif(bp.text, ''), a.artbez, wa.artikel) "
            "FROM termine t JOIN termin_kategorien k ON k.nr = t.kategorie "
            "LEFT JOIN termin_kunden tk ON tk.terminnr = t.nr AND tk.rowid = "
            " (SELECT min(rowid) FROM termin_kunden x WHERE x.terminnr = t.nr) "
            "LEFT JOIN suchkunden ku ON ku.kundnr = tk.kundnr "
            "LEFT JOIN projekt_termine pt ON pt.terminnr = t.nr "
            "LEFT JOIN projekte pr ON pr.nr = pt.nr "
            "LEFT JOIN termin_belege tb ON tb.terminnr = t.nr "
            "LEFT JOIN belegpositionen bp ON bp.rechnr = tb.rechnr AND bp.artnr IS NOT NULL "
            "LEFT JOIN artikel a ON a.artnr = bp.artnr "
            "LEFT JOIN werkstatt wa ON wa.repnr = "
            " (SELECT min(repnr) FROM termin_werkstatt w WHERE w.terminnr = t.nr) "
            "WHERE t.nr = ? ORDER BY tb.rechnr, bp.sort",
            {c.Int("terminnr")});
}

// True when an earlier appointment is linked to the same document or workshop order.
void IsFolgeTermin(ServerCall &c)
{
    // The start compared is the one stored for terminnr. The tests for numbers above 0 switch off
    // the document or the workshop order when the caller has none; with 0 for both, the answer is
    // false. An unknown terminnr gives false too, as the join then finds no pair.
    const qint64 nr = c.Int("terminnr");
    const auto row = c.Db().QueryOne(
            "SELECT EXISTS (SELECT 1 FROM termine t JOIN termine this ON this.nr = ?1 "
            "WHERE t.beginn < this.beginn AND t.nr <> this.nr AND ("
            " (?2 > 0 AND EXISTS (SELECT 1 FROM termin_belege b WHERE b.terminnr = t.nr "
            "  AND b.rechnr = ?2)) OR "
            " (?3 > 0 AND EXISTS (SELECT 1 FROM termin_werkstatt w WHERE w.terminnr = t.nr "
            "  AND w.repnr = ?3))))",
            {nr, c.Int("rechnr"), c.Int("repnr")});
    c.Set("", row && row->at(0).toBool());
}

// Lists the participants in the order they were linked, as TerminInfo does.
void TerminPersonal(ServerCall &c)
{
    SetRows(c, "", {{"personalnr", Int}, {"komplettname", Text}},
            "SELECT p.vnr, trim(p.vorname || ' ' || p.name) FROM termin_personal tp "
            "JOIN personal p ON p.vnr = tp.personalnr WHERE tp.terminnr = ? ORDER BY tp.rowid",
            {c.Int("terminnr")});
}

// The customer's appointments, newest first; aktfil keeps those with staff of the session's
// branch.
void KundenTermin(ServerCall &c)
{
    // With aktfil off, NOT ?2 is true and the branch is not looked at. With it on, one participant
    // from the session's branch is enough, and the personal column still names all participants,
    // including those of other branches. That column is empty when nobody takes part.
    SetRows(c, "",
            {{"id", Int},
             {"datum", DateTime},
             {"ende", DateTime},
             {"bezeichnung", Text},
             {"kategorie", Text},
             {"personal", Text}},
            "SELECT t.nr, t.beginn, t.ende, t.bezeichnung, k.bez, "
            "(SELECT group_concat(trim(p.vorname || ' ' || p.name), ', ') FROM termin_personal tp "
            " JOIN personal p ON p.vnr = tp.personalnr WHERE tp.terminnr = t.nr) "
            "FROM termin_kunden tk JOIN termine t ON t.nr = tk.terminnr "
            "JOIN termin_kategorien k ON k.nr = t.kategorie WHERE tk.kundnr = ?1 AND (NOT ?2 OR "
            "EXISTS (SELECT 1 FROM termin_personal tp JOIN personal p ON p.vnr = tp.personalnr "
            "WHERE tp.terminnr = t.nr AND p.filiale = ?3)) ORDER BY t.beginn DESC, t.nr",
            {c.Int("kundnr"), c.Bool("aktfil"), c.GetSession().filiale});
}

// Builds one appointment as the planner's object, for the list in Terminen and for the answer of
// CreateNewTermin. The number must belong to a stored appointment with an existing category, since
// the row is read directly. The caller passes in its ContractOut, so all objects of one answer go
// through the same one.
QByteArray TerminInfoJson(ContractOut &out, Database &db, ServerCall &c, qint64 nr)
{
    const auto row = db.QueryOne(
            "SELECT t.bezeichnung, t.beginn, t.ende, k.farbe, coalesce(o.bez, ''), t.info "
            "FROM termine t JOIN termin_kategorien k ON k.nr = t.kategorie "
            "LEFT JOIN orte o ON o.nr = t.ortnr WHERE t.nr = ?",
            {nr});
    std::vector<QByteArray> staff;
    for (const auto &p : db.Query("SELECT personalnr FROM termin_personal WHERE terminnr = ? "
                                  "ORDER BY rowid",
                                  {nr}))
        staff.push_back(QByteArray::number(p.at(0).toLongLong()));
    // The planner gets two of the three bits as flags: an atribut of 5 (1 + 4) sets both CanDelete
    // and CanMove, one of 3 sets only CanDelete.
    const int atribut = Atribut(c, nr);
    using C = ContractOut;
    // The base times repeat the stored start and end, so at loading they equal StartTime and
    // EndTime.
    return out.Object("TerminDSSharedU.TTerminInfo",
                      {{"Caption", C::Str(row->at(0).toString())},
                       {"Terminnr", QByteArray::number(nr)},
                       {"StartTime", C::Num(row->at(1).toDouble())},
                       {"EndTime", C::Num(row->at(2).toDouble())},
                       {"Color", QByteArray::number(row->at(3).toLongLong())},
                       {"LeftExtraColor", "0"},
                       {"RightExtraColor", "0"},
                       {"PersonalNrs", C::Array(staff)},
                       {"CanDelete", C::Boolean(atribut & kDelete)},
                       {"CanMove", C::Boolean(atribut & kMoveLater)},
                       {"BaseStartTime", C::Num(row->at(1).toDouble())},
                       {"BaseEndTime", C::Num(row->at(2).toDouble())},
                       {"Ort", C::Str(row->at(4).toString())},
                       {"Style", "0"},
                       {"Extratext", C::Str(row->at(5).toString())}});
}

void Terminen(ServerCall &c)
{
    // The join yields one row per participant, and DISTINCT brings them back to one per
    // appointment. The period is tested as in Termine. Unlike there, a staff filter only chooses
    // the appointments: TerminInfoJson reads the participants again and lists all of them.
    QByteArray sql = "SELECT DISTINCT t.nr FROM termine t "
                     "LEFT JOIN termin_personal tp ON tp.terminnr = t.nr "
                     "WHERE t.beginn < ? AND t.ende > ?";
    std::vector<QVariant> binds{c.DateTime("bis"), c.DateTime("von")};
    const QByteArray vnrs = IntListJson(c, "vnrs");
    if (vnrs != "[]") {
        sql += " AND tp.personalnr IN (SELECT value FROM json_each(?))";
        binds.emplace_back(QString::fromUtf8(vnrs));
    }
    sql += " ORDER BY t.beginn, t.nr";
    // One ContractOut serves the items and the list around them; the items are finished first and
    // then handed to the list.
    ContractOut out;
    std::vector<QByteArray> items;
    for (const auto &row : c.Db().Query(sql, binds))
        items.push_back(TerminInfoJson(out, c.Db(), c, row.at(0).toLongLong()));
    c.SetJson("", out.Values("TerminDSSharedU.TTerminInfoList", items));
}

// A planner's quick appointment: an internal one (category 5) for the given staff.
void CreateNewTermin(ServerCall &c)
{
    // Takes only caption, text, times and staff from the planner's object. Colour, flags and
    // number in it are ignored, since they follow from the stored appointment.
    const QJsonObject f = Fields(c, "termininfo");
    std::vector<qint64> personal;
    for (const QJsonValue &v : f.value(QStringLiteral("PersonalNrs")).toArray())
        personal.push_back(qint64(v.toDouble()));
    // Checks the add right of the internal category by the same rule as CreateTermin, so a quick
    // appointment for other staff needs "andere_hinzufuegen".
    RequireAddRight(c, kIntern, personal);
    const double beginn = f.value(QStringLiteral("StartTime")).toDouble();
    const double ende = f.value(QStringLiteral("EndTime")).toDouble();
    // Both times are at hand here, so the period can be checked before writing, without
    // RequirePeriod. Equal times are allowed.
    if (ende < beginn)
        throw Refusal(QStringLiteral("Das Ende des Termins liegt vor seinem Beginn."));
    qint64 nr = 0;
    InTransaction(c.Db(), [&] {
        nr = c.Db().Exec("INSERT INTO termine (beginn, ende, bezeichnung, info, kategorie, "
                         "anlegernr, anlagedatum) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         {beginn, ende, f.value(QStringLiteral("Caption")).toString(),
                          f.value(QStringLiteral("Extratext")).toString(), kIntern,
                          c.GetSession().userNr, NowDay()});
        ReplaceLinks(c.Db(), kPersonal, nr, personal);
    });
    ContractOut out;
    // The answer is read back from the stored row, which gives the planner the new number together
    // with the category's colour and the user's rights.
    c.SetJson("", TerminInfoJson(out, c.Db(), c, nr));
}

} // namespace

// Declares each method with its parameters. The handlers fetch their inputs and set their outputs
// by these names, with the empty name for the return value, so a name changed here has to be
// changed in the handler too.
void RegisterTerminenMethods(MethodRegistry &r)
{
    const char *cls = "TTerminenMethodsDM";
    // Short form for methods that take no parameters and return one table.
    auto table = [&](const char *name, ServerHandler h) {
        r.Add({cls, name, {{"", Ret, Table}}, Access::User, std::move(h)});
    };
    table("PersonalList", PersonalList);
    table("PersonalAbteilungList", PersonalAbteilungList);
    r.Add({cls,
           "Termine",
           {{"von", In, DateTime},
            {"bis", In, DateTime},
            {"vnrs", In, Json},
            {"kategorie", In, Json},
            {"", Ret, Table}},
           Access::User,
           Termine});
    table("Kategorien", Kategorien);
    r.Add({cls,
           "TerminInfo",
           {{"nr", In, Int},
            {"personal", Out, Table},
            {"kunden", Out, Table},
            {"lieferant", Out, Table},
            {"werkstatt", Out, Table},
            {"belege", Out, Table},
            {"", Ret, Table}},
           Access::User,
           TerminInfo});
    table("TerminStatus", TerminStatus);
    r.Add({cls,
           "Terminen",
           {{"von", In, DateTime}, {"bis", In, DateTime}, {"vnrs", In, Json}, {"", Ret, Json}},
           Access::User,
           Terminen});
    r.Add({cls,
           "CreateNewTermin",
           {{"termininfo", In, Json}, {"", Ret, Json}},
           Access::User,
           CreateNewTermin});
    r.Add({cls,
           "CreateTermin",
           {{"fields", In, Json},
            {"personalnrs", In, Json},
            {"kundennrs", In, Json},
            {"liefnrs", In, Json},
            {"repnrs", In, Json},
            {"rechnrs", In, Json},
            {"aTerminSerie", In, Json},
            {"", Ret, Int}},
           Access::User,
           CreateTermin});
    r.Add({cls, "EditTermin", {{"nr", In, Int}, {"fields", In, Json}}, Access::User, EditTermin});
    r.Add({cls, "DeleteTermin", {{"nr", In, Int}}, Access::User, DeleteTermin});
    // Each entry gives the method name, the name of its list parameter and the link table it
    // replaces.
    const std::pair<const char *, std::pair<const char *, const LinkKind *>> setters[]
            = {{"PersonalInTermin", {"aPersonen", &kPersonal}},
               {"KundenInTermin", {"aKunden", &kKunden}},
               {"LieferantInTermin", {"aLief", &kLieferanten}},
               {"RAuftragInTermin", {"arepnr", &kWerkstatt}},
               {"BelegInTermin", {"arechnr", &kBelege}}};
    // The parameter name goes both into the declaration and into LinkSetter, so the two cannot
    // differ. The handlers stay valid after the loop because they refer to the LinkKind constants
    // and the string literals, not to the array or the loop variables.
    for (const auto &[name, arg] : setters)
        r.Add({cls,
               name,
               {{"aTerminNr", In, Int}, {arg.first, In, Json}},
               Access::User,
               LinkSetter(*arg.second, arg.first)});
    r.Add({cls,
           "TerminlistOfPersonal",
           {{"vnr", In, Int}, {"beginn", In, DateTime}, {"", Ret, Table}},
           Access::User,
           TerminlistOfPersonal});
    r.Add({cls,
           "TerminInfoOfPersonal",
           {{"terminnr", In, Int}, {"", Ret, Table}},
           Access::User,
           TerminInfoOfPersonal});
    r.Add({cls,
           "IsFolgeTermin",
           {{"terminnr", In, Int},
            {"beginn", In, DateTime},
            {"rechnr", In, Int},
            {"repnr", In, Int},
            {"", Ret, Bool}},
           Access::User,
           IsFolgeTermin});
    r.Add({cls,
           "UpdateTerminBez",
           {{"terminnr", In, Int}, {"newbez", In, Text}},
           Access::User,
           UpdateTerminBez});
    r.Add({cls, "AddBeleg", {{"nr", In, Int}, {"rechnr", In, Int}}, Access::User, AddBeleg});
    r.Add({cls,
           "Feiertag",
           {{"beginn", In, DateTime}, {"ende", In, DateTime}, {"", Ret, Table}},
           Access::User,
           Feiertag});
    table("UserRights", UserRights);
    r.Add({cls,
           "KundenTermin",
           {{"kundnr", In, Int}, {"aktfil", In, Bool}, {"", Ret, Table}},
           Access::User,
           KundenTermin});
    r.Add({cls,
           "TerminPersonal",
           {{"terminnr", In, Int}, {"", Ret, Table}},
           Access::User,
           TerminPersonal});
}
