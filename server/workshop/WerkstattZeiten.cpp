// TWerkstattMethodsDM, working time on repair orders: the activities, the bookings of an order
// and all running ones, and starting, stopping and booking minutes back from now. A person has
// at most one running booking: starting a new one ends the one that runs.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/Tables.h"
#include "workshop/WerkstattSupport.h"

#include <algorithm>

using namespace Decl;
using Support::SetRows;

namespace {

// Staff numbers, activity and mode of a booking, checked against the server's own tables.
std::vector<int> CheckBooking(ServerCall &c)
{
    // Shared by StartRauftragZeit and StopRauftragZeitMinuten and run before either opens its
    // transaction. It only reads, and it checks everything before returning, so one unknown person
    // in the list means that nobody is booked.
    Database &db = c.Db();
    Werkstatt::RequireOrder(db, c.Int("repnr"));
    if (!db.QueryOne("SELECT 1 FROM werkstatt_taetigkeiten WHERE taetigkeitnr = ?",
                     {c.Int("taetigkeitnr")}))
        throw Support::Refusal(
                QStringLiteral("Unbekannte Tätigkeit %1.").arg(c.Int("taetigkeitnr")));
    if (!db.QueryOne("SELECT 1 FROM werkstatt_modi WHERE modus = ?", {c.Int("modus")}))
        throw Support::Refusal(QStringLiteral("Unbekannter Modus %1.").arg(c.Int("modus")));
    // The order of first mention is kept: 5, 7, 5 gives 5, 7. That order matters to the callers,
    // whose return value comes from the last person in the list.
    std::vector<int> vnrs;
    // A staff member named twice is booked once: a second booking would end the first at once.
    for (const int vnr : Support::IntList(c, "vnrs"))
        if (std::find(vnrs.begin(), vnrs.end(), vnr) == vnrs.end())
            vnrs.push_back(vnr);
    // The callers rely on at least one entry; with an empty list they would write nothing and
    // return 0 as if it were a booking.
    if (vnrs.empty())
        throw Support::Refusal(QStringLiteral("Kein Mitarbeiter gewählt."));
    for (const int vnr : vnrs)
        if (!db.QueryOne("SELECT 1 FROM personal WHERE vnr = ?", {vnr}))
            throw Support::Refusal(QStringLiteral("Mitarbeiter %1 nicht gefunden.").arg(vnr));
    return vnrs;
}

// For each person it first ends the running booking and then inserts the new one. Together with
// the removal of repeated numbers in CheckBooking, this keeps a person to one open row.
void StartRauftragZeit(ServerCall &c)
{
    const std::vector<int> vnrs = CheckBooking(c);
    Database &db = c.Db();
    qint64 last = 0;
    InTransaction(db, [&] {
        // The time is read once for the whole call, so all people start at the same moment and the
        // end of an old booking equals the start of the new one, with no gap or overlap.
        const double now = Support::NowDay();
        for (const int vnr : vnrs) {
            // The search goes by person, not by order, so a booking still running on a different
            // repair order is ended too. This must come before the insert; afterwards it would
            // match the new row, whose ende is still NULL, and close it at once.
            db.Exec("UPDATE werkstatt_zeiten SET ende = ? WHERE vnr = ? AND ende IS NULL",
                    {now, vnr});
            last = db.Exec("INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, "
                           "beginn, info) VALUES (?, ?, ?, ?, ?, ?)",
                           {c.Int("repnr"), vnr, c.Int("taetigkeitnr"), c.Int("modus"), now,
                            c.Text("info")});
        }
    });
    // Only one value can be returned for several people: the one Exec gave for the last insert.
    // With staff 5 and 7 it belongs to the booking of 7.
    c.Set("", last);
}

void StopRauftragZeit(ServerCall &c)
{
    Database &db = c.Db();
    // The query asks only whether the end is still open, which separates two refusals: no row
    // means that the booking does not exist, and a false value means that it has already ended.
    // Ending it again would overwrite the recorded end time.
    const auto row
            = db.QueryOne("SELECT ende IS NULL FROM werkstatt_zeiten WHERE nr = ?", {c.Int("nr")});
    if (!row)
        throw Support::Refusal(QStringLiteral("Buchung %1 nicht gefunden.").arg(c.Int("nr")));
    if (!row->at(0).toBool())
        throw Support::Refusal(QStringLiteral("Buchung %1 ist bereits beendet.").arg(c.Int("nr")));
    const QString info = c.Text("info");
    // An empty info keeps the text entered at the start, and any other text replaces it. The text
    // is bound twice, once for the comparison and once for the new value, so the order of the
    // bound values has to follow the placeholders.
    db.Exec("UPDATE werkstatt_zeiten SET ende = ?, info = CASE WHEN ? = '' THEN info ELSE ? END "
            "WHERE nr = ?",
            {Support::NowDay(), info, info, c.Int("nr")});
}

// Despite its name it stops no booking: it adds a finished one per person that ends now and began
// the given number of minutes ago. Since ende is set on insert, the row never counts as running,
// and a booking the person has open stays open.
void StopRauftragZeitMinuten(ServerCall &c)
{
    const qint64 minuten = c.Int("minuten");
    // The limits allow 1 to 1440 minutes, that is up to one full day. A zero or negative value
    // would put the start at or after the end.
    if (minuten <= 0 || minuten > 24 * 60)
        throw Support::Refusal(
                QStringLiteral("Die Minuten müssen zwischen 1 und 1440 liegen (%1).").arg(minuten));
    const std::vector<int> vnrs = CheckBooking(c);
    Database &db = c.Db();
    qint64 last = 0;
    InTransaction(db, [&] {
        // Times are day numbers, so minutes are divided by 1440: 90 minutes are 0.0625 of a day.
        // As in StartRauftragZeit, one reading of the clock serves everyone, which gives all
        // people the same start and end.
        const double now = Support::NowDay();
        for (const int vnr : vnrs)
            last = db.Exec("INSERT INTO werkstatt_zeiten (repnr, vnr, taetigkeitnr, modus, "
                           "beginn, ende, info) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {c.Int("repnr"), vnr, c.Int("taetigkeitnr"), c.Int("modus"),
                            now - double(minuten) / 1440.0, now, c.Text("info")});
    });
    c.Set("", last);
}

// The bookings with their people, activity and mode: "SELECT <select> FROM ... <rest>".
void SetBookings(ServerCall &c, std::initializer_list<Support::Col> cols, const char *select,
                 const char *rest, const std::vector<QVariant> &binds)
{
    // The pieces become one statement, so select and rest must be fixed texts from this file and
    // values belong in binds. Placeholders are counted over the finished text: those in select
    // come before those in rest. The inner joins drop a booking whose activity, mode or order has
    // no row, while one whose staff member is missing stays, with an empty name if the caller uses
    // coalesce.
    const QByteArray sql
            = QByteArray("SELECT ") + select
              + " FROM werkstatt_zeiten z JOIN werkstatt_taetigkeiten t ON t.taetigkeitnr = "
                "z.taetigkeitnr JOIN werkstatt_modi m ON m.modus = z.modus LEFT JOIN personal p "
                "ON p.vnr = z.vnr JOIN werkstatt w ON w.repnr = z.repnr "
              + rest;
    // The result is matched to cols by position, so each caller must keep its column list and its
    // select text in the same order.
    c.SetTable("", Support::MakeTable(cols, c.Db().Query(sql, binds)));
}

} // namespace

// The three booking lists differ only in their columns and their condition and share the joins in
// SetBookings. A running booking is recognised everywhere by ende being NULL, the same mark that
// the start and stop methods work with.
void RegisterWerkstattZeiten(MethodRegistry &r)
{
    const char *const cls = "TWerkstattMethodsDM";
    r.Add({cls, "Taetigkeiten", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "", {{"taetigkeitnr", Int}, {"bez", Text}, {"gruppe", Text}},
                       "SELECT taetigkeitnr, bez, gruppe FROM werkstatt_taetigkeiten "
                       "ORDER BY taetigkeitnr");
           }});
    // dauer is a time of day (a fraction of a day, up to now for a running booking); art "BA"
    // marks a running booking, "BE" an ended one.
    r.Add({cls,
           "RauftragZeiten",
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
               // The current time is bound first, since its placeholder stands in the select part
               // ahead of the one for the order. A booking begun at 100.25 and still running at
               // 100.5 has a dauer of 0.25, which is six hours; on the next call it will be
               // longer, while that of an ended booking stays the same.
               SetBookings(
                       c,
                       {{"nr", Int},
                        {"repnr", Int},
                        {"art", Text},
                        {"beginn", DateTime},
                        {"ende", DateTime},
                        {"dauer", DateTime},
                        {"technikernr", Int},
                        {"techniker", Text},
                        {"taetigkeitnr", Int},
                        {"taetigkeit", Text},
                        {"arbartnr", Int},
                        {"arbeinheit", Int},
                        {"modus", Int},
                        {"modusname", Text},
                        {"info", Text}},
                       "z.nr, z.repnr, CASE WHEN z.ende IS NULL THEN 'BA' ELSE 'BE' END, "
                       "z.beginn, z.ende, coalesce(z.ende, ?) - z.beginn, z.vnr, "
                       "trim(coalesce(p.vorname, '') || ' ' || coalesce(p.name, '')), "
                       "z.taetigkeitnr, t.bez, t.arbartnr, t.arbeinheit, z.modus, m.name, z.info",
                       "WHERE z.repnr = ? ORDER BY z.beginn, z.nr",
                       {Support::NowDay(), c.Int("repnr")});
           }});
    r.Add({cls,
           "AktuelleRauftragZeiten",
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // There is no RequireOrder here, so an unknown order gives the same empty table as
               // an order on which nobody is working.
               SetBookings(c,
                           {{"nr", Int},
                            {"beginn", DateTime},
                            {"techniker", Text},
                            {"modusname", Text},
                            {"taetigkeit", Text}},
                           "z.nr, z.beginn, trim(coalesce(p.vorname, '') || ' ' || "
                           "coalesce(p.name, '')), m.name, t.bez",
                           "WHERE z.repnr = ? AND z.ende IS NULL ORDER BY z.nr", {c.Int("repnr")});
           }});
    r.Add({cls, "AlleAktuelleRauftragZeiten", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               // Covers all orders, which is why repnr and the customer number are among the
               // columns. There is no placeholder in either part, hence the empty bind list.
               SetBookings(c,
                           {{"nr", Int},
                            {"repnr", Int},
                            {"kundnr", Int},
                            {"beginn", DateTime},
                            {"techniker", Text},
                            {"modusname", Text},
                            {"taetigkeit", Text}},
                           "z.nr, z.repnr, w.kundnr, z.beginn, trim(coalesce(p.vorname, '') || "
                           "' ' || coalesce(p.name, '')), m.name, t.bez",
                           "WHERE z.ende IS NULL ORDER BY z.beginn, z.nr", {});
           }});
    // vnrs is declared as Json because it carries a list of staff numbers, which CheckBooking
    // reads through Support::IntList.
    r.Add({cls,
           "StartRauftragZeit",
           {{"repnr", In, Int},
            {"taetigkeitnr", In, Int},
            {"modus", In, Int},
            {"vnrs", In, Json},
            {"info", In, Text},
            {"", Ret, Int}},
           Access::User,
           StartRauftragZeit});
    // A single booking is ended by its own number, so no staff list, activity or order is needed
    // here.
    r.Add({cls,
           "StopRauftragZeit",
           {{"nr", In, Int}, {"info", In, Text}},
           Access::User,
           StopRauftragZeit});
    r.Add({cls,
           "StopRauftragZeitMinuten",
           {{"repnr", In, Int},
            {"taetigkeitnr", In, Int},
            {"modus", In, Int},
            {"minuten", In, Int},
            {"vnrs", In, Json},
            {"info", In, Text},
            {"", Ret, Int}},
           Access::User,
           StopRauftragZeitMinuten});
}
