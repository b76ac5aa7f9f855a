// TWerkstattMethodsDM, the repair order itself: reading it whole, creating and changing it
// through the field editor, deleting it, its status history and the pick lists of the intake
// and detail screens. Field ids map to columns only through kFields, so nothing the client
// sends becomes part of a statement's text.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/FieldEditor.h"
#include "core/Refusal.h"
#include "core/Tables.h"
#include "staff/RecordTasks.h"
#include "workshop/WerkstattSupport.h"

#include <QJsonObject>

using namespace Decl;
using Support::EditorField;
using Support::FieldAssignment;
using Support::FieldKind;
using Support::SetRows;

namespace Werkstatt {

// Only the existence of the row is tested, so nothing about the order comes back to the caller.
// The methods here that name an order call it first, so an unknown number ends in a refusal
// instead of an empty table or an UPDATE that matches no row. It lives in the named namespace
// because the working time methods use it too.
void RequireOrder(Database &db, qint64 repnr)
{
    if (!db.QueryOne("SELECT 1 FROM werkstatt WHERE repnr = ?", {repnr}))
        throw Support::Refusal(QStringLiteral("Reparaturauftrag %1 nicht gefunden.").arg(repnr));
}

} // namespace Werkstatt

namespace {

// Every TWerkstattField with its column. The intake sends repart (the repair type's code letter),
// the contact number and the cost limit as texts; the cost limit in the user's number format is
// read in ReadFields.
const EditorField kFields[] = {
        {"wfATyp", "atyp", FieldKind::Int, false},
        {"wfVDatum", "vdatum", FieldKind::DateTime, false},
        {"wfKundnr", "kundnr", FieldKind::Int},
        {"wfArtikel", "artikel", FieldKind::Text},
        {"wfFabrikat", "fabrikat", FieldKind::Text},
        {"wfFehlerinfo", "fehlerinfo", FieldKind::Text},
        {"wfAuftragg", "auftragg", FieldKind::Text},
        {"wfProtokol", "protokol", FieldKind::Text},
        {"wfGernr", "gernr", FieldKind::Text},
        {"wfZubehoer", "zubehoer", FieldKind::Text},
        {"wfTechnikernr", "technikernr", FieldKind::Int},
        {"wfAnnehmernr", "annehmernr", FieldKind::Int},
        {"wfRepart", "repart", FieldKind::Text},
        {"wfSonst", "sonst", FieldKind::Text},
        {"wfStatus", "status", FieldKind::Int, false},
        {"wfFiliale", "filiale", FieldKind::Int, false},
        {"wfAnnahmeort", "annahmeort", FieldKind::Text},
        {"wfGeraeteart", "gerartnr", FieldKind::Int},
        {"wfArtnr", "artnr", FieldKind::Int},
        {"wfBemerkung", "bemerkung", FieldKind::Text},
        {"wfLagerortFiliale", "lagerortfiliale", FieldKind::Int},
        {"wfLagerortLager", "lagerortlager", FieldKind::Int},
        {"wfBesitzer", "besitzer", FieldKind::Text},
        {"wfVersandFiliale", "versandfiliale", FieldKind::Int},
        {"wfKundAnsprechNr", "kundansprechnr", FieldKind::Int},
        {"wfRechNr", "rechnr", FieldKind::Int},
        {"wfRechPos", "rechpos", FieldKind::Int},
        {"wfPrior", "prior", FieldKind::Int, false},
        {"wfLeihGeraet", "leihgeraet", FieldKind::Int},
        {"wfExtBelegNr", "extbelegnr", FieldKind::Text},
        {"wfContactNr", "contactnr", FieldKind::Text},
        {"wfKostenGrenze", "kostengrenze", FieldKind::Text},
        {"wfZustand", "zustand", FieldKind::Text},
        {"wfADID", "ad_id", FieldKind::Int},
};

// The field list of the call, with the texts that stand for numbers read as numbers (a cost
// limit written "150,50" is 150.5; one that is no number is refused) and an unset text (the
// screens send a null device number) as the empty text.
std::vector<FieldAssignment> ReadFields(ServerCall &c)
{
    // Each assignment points to its entry in kFields rather than holding a copy. The table is
    // static, so these pointers stay valid while the list is passed on to the checks and the
    // statements.
    std::vector<FieldAssignment> fields = Support::ReadFieldsEditor(c, "fields", kFields);
    for (FieldAssignment &a : fields) {
        const QString id = QLatin1String(a.field->id);
        // The contact number and the cost limit are left out of this step, so a null sent for
        // either stays null and remains distinct from an empty text. Every other text field has
        // its null replaced.
        if (a.field->kind == FieldKind::Text && a.value.isNull()
            && id != QLatin1String("wfContactNr") && id != QLatin1String("wfKostenGrenze"))
            a.value = QString();
        if (id == QLatin1String("wfKostenGrenze") && !a.value.isNull()) {
            QString text = a.value.toString().trimmed();
            if (text.isEmpty()) {
                a.value = QVariant();
                continue;
            }
            // Grouping dots have to go before the comma becomes the decimal point; in the reverse
            // order the new decimal point would be removed as well. "1.500,50" becomes "1500,50",
            // then "1500.50", and is stored as 1500.5. A dot in the input is therefore read as
            // grouping, not as a decimal mark.
            text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            a.value = text.toDouble(&ok);
            if (!ok)
                throw ServerError(400, QStringLiteral("Feld wfKostenGrenze: \"%1\" ist keine Zahl")
                                               .arg(a.value.toString()));
        }
    }
    return fields;
}

// A field that was not sent and a field sent as null give the same empty result. Callers that must
// tell the two apart, as EditWerkstatt does for the loan device, have to use Support::Find
// themselves.
std::optional<qint64> IntOf(const std::vector<FieldAssignment> &fields, const char *id)
{
    const FieldAssignment *a = Support::Find(fields, id);
    if (!a || a->value.isNull())
        return std::nullopt;
    return a->value.toLongLong();
}

// Checks the references among the fields against their tables.
void CheckReferences(Database &db, const std::vector<FieldAssignment> &fields)
{
    // The checks run only for values that are present, so an edit that sends two fields is checked
    // for those two alone, and clearing a customer or device kind with null needs no matching row.
    // A value of 0 is not null and is looked up like any other number. The loan device is not
    // checked here, because LendDevice also has to know who holds it.
    if (const auto atyp = IntOf(fields, "wfATyp"))
        if (!db.QueryOne("SELECT 1 FROM werkstatt_auftragstypen WHERE atyp = ?", {*atyp}))
            throw Support::Refusal(QStringLiteral("Unbekannter Auftragstyp %1.").arg(*atyp));
    if (const auto kundnr = IntOf(fields, "wfKundnr"))
        if (!db.QueryOne("SELECT 1 FROM verkauf_kunden WHERE kundnr = ?", {*kundnr}))
            throw Support::Refusal(QStringLiteral("Kunde %1 nicht gefunden.").arg(*kundnr));
    if (const auto status = IntOf(fields, "wfStatus"))
        if (!db.QueryOne("SELECT 1 FROM werkstatt_status WHERE status = ?", {*status}))
            throw Support::Refusal(QStringLiteral("Unbekannter Status %1.").arg(*status));
    if (const auto gerartnr = IntOf(fields, "wfGeraeteart"))
        if (!db.QueryOne("SELECT 1 FROM werkstatt_geraetearten WHERE gerartnr = ?", {*gerartnr}))
            throw Support::Refusal(QStringLiteral("Unbekannte Geräteart %1.").arg(*gerartnr));
}

// A session without a branch has 0 here and falls back to branch 1. CreateWerkstatt uses the
// result as the default branch of a new order, and the staff group lists use it for their aktfil
// filter, so a change here affects both.
int CurrentBranch(ServerCall &c)
{
    return c.GetSession().filiale > 0 ? c.GetSession().filiale : 1;
}

// Adds one row and leaves werkstatt.status alone; the caller writes that column. Both callers do
// so in the same transaction, which keeps the newest history row and the order's status in step.
// StatusList derives its durations from these rows, so a status change written without this call
// would be counted as time in the previous status.
void AppendHistory(ServerCall &c, qint64 repnr, qint64 status, const QString &info)
{
    const Session &s = c.GetSession();
    // The time is the server's, and staff number, user and workplace come from the session, not
    // from the call's parameters. A session without a workplace stores NULL, for which StatusList
    // shows an empty workplace name.
    c.Db().Exec("INSERT INTO werkstatt_statushistorie (repnr, status, datum, info, vnr, usernr, "
                "arbplz) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {repnr, status, Support::NowDay(), info, c.UserVnr(), s.userNr,
                 s.arbplz > 0 ? QVariant(s.arbplz) : QVariant()});
}

// Lends the device to the order (0 or null: none), giving back the one it had.
void LendDevice(Database &db, qint64 repnr, qint64 device)
{
    // All refusals come before the first write of this function. A device that is already lent to
    // this same order passes, so saving an order again with its device unchanged is accepted. Zero
    // and negative numbers skip the lookup and mean no device.
    if (device > 0) {
        const auto row = db.QueryOne("SELECT repnr FROM leihgeraete WHERE nr = ?", {device});
        if (!row)
            throw Support::Refusal(QStringLiteral("Leihgerät %1 nicht gefunden.").arg(device));
        if (!row->at(0).isNull() && row->at(0).toLongLong() != repnr)
            throw Support::Refusal(
                    QStringLiteral("Leihgerät %1 ist bereits verliehen.").arg(device));
    }
    // The loan is recorded twice, in leihgeraete.repnr and in werkstatt.leihgeraet, and the three
    // updates keep both sides equal. If order 7 changes from device 3 to device 5, device 3 gets
    // repnr NULL, device 5 gets repnr 7 and the order gets leihgeraet 5. Releasing comes first:
    // done after the assignment, it would also free the device just lent. Callers run this inside
    // their transaction so that the two sides cannot part.
    db.Exec("UPDATE leihgeraete SET repnr = NULL WHERE repnr = ?", {repnr});
    if (device > 0)
        db.Exec("UPDATE leihgeraete SET repnr = ? WHERE nr = ?", {repnr, device});
    // With no device the column becomes NULL, not 0, in line with the free devices, which are
    // marked by a NULL repnr.
    db.Exec("UPDATE werkstatt SET leihgeraet = ? WHERE repnr = ?",
            {device > 0 ? QVariant(device) : QVariant(), repnr});
}

// The order keeps a copy of the kind's name beside its number, and WerkstattInfo shows that copy.
// It reads gerartnr from the stored row, so it must run after the fields have been written. A
// missing or unknown kind gives the empty text. Renaming a kind in werkstatt_geraetearten reaches
// an order only when this runs for it again.
void FillDeviceKind(Database &db, qint64 repnr)
{
    db.Exec("UPDATE werkstatt SET geraeteart = coalesce((SELECT geraeteart FROM "
            "werkstatt_geraetearten g WHERE g.gerartnr = werkstatt.gerartnr), '') WHERE repnr = ?",
            {repnr});
}

// Builds the order in steps within one transaction: the editor fields are inserted first, because
// everything after that needs the new number; then come the printed number, the device kind's
// name, the delivery address, the purchase data, the loan device and the first history row. The
// new order number is the return value.
void CreateWerkstatt(ServerCall &c)
{
    Database &db = c.Db();
    std::vector<FieldAssignment> fields = ReadFields(c);
    const QJsonObject adr = Support::Fields(c, "lieferadr");
    const QJsonObject status = Support::Fields(c, "status");
    const qint64 device = c.Int("leihgernr");
    const Session &s = c.GetSession();
    qint64 repnr = 0;
    // Parameters are read and converted before this point, so a malformed cost limit fails before
    // the transaction starts. Checks and writes then share one transaction, so a device refused by
    // LendDevice near the end does not leave a half-built order behind.
    InTransaction(db, [&] {
        CheckReferences(db, fields);
        // Defaults of what the screen may leave out; the order's own fields win.
        const std::vector<std::pair<const char *, QVariant>> defaults{
                {"wfVDatum", Support::NowDay()}, {"wfFiliale", CurrentBranch(c)}, {"wfStatus", 1}};
        // A default is added only when the field is absent from the list. A field that was sent as
        // null counts as present and gets no default. The inner loop finds the kFields entry for
        // the id, because an assignment needs the pointer to its column description.
        for (const auto &[id, value] : defaults)
            if (!Support::Find(fields, id))
                for (const EditorField &f : kFields)
                    if (qstrcmp(f.id, id) == 0)
                        fields.push_back({&f, value});
        // The return value is the key of the inserted row and is used as repnr by all the
        // statements below.
        repnr = Support::InsertFields(db, "werkstatt", fields);
        // repnr2 is derived from the key, so it can be set only after the insert. The number is
        // padded to five digits and longer ones are not cut: 42 gives R00042 and 123456 gives
        // R123456. A session without a store is entered with store 1.
        db.Exec("UPDATE werkstatt SET repnr2 = printf('R%05d', repnr), anlegernr = ?, lager = ? "
                "WHERE repnr = ?",
                {s.userNr, s.lager > 0 ? s.lager : 1, repnr});
        FillDeviceKind(db, repnr);
        // An empty address object leaves the la_ columns as the insert left them. Once the object
        // has any entry, all eight are written, and a missing key becomes an empty text or, for
        // kundnr, 0. The postcode key is the upper-case PLZ, and JSON keys are case sensitive.
        if (!adr.isEmpty())
            db.Exec("UPDATE werkstatt SET la_kundnr = ?, la_vorname = ?, la_name = ?, "
                    "la_strasse = ?, la_plz = ?, la_ort = ?, la_telefon1 = ?, la_telefon2 = ? "
                    "WHERE repnr = ?",
                    {adr.value(QStringLiteral("kundnr")).toInt(),
                     adr.value(QStringLiteral("vorname")).toString(),
                     adr.value(QStringLiteral("name")).toString(),
                     adr.value(QStringLiteral("strasse")).toString(),
                     adr.value(QStringLiteral("PLZ")).toString(),
                     adr.value(QStringLiteral("ort")).toString(),
                     adr.value(QStringLiteral("telefon1")).toString(),
                     adr.value(QStringLiteral("telefon2")).toString(), repnr});
        if (!status.isEmpty()) {
            // A missing purchase date, or one that is not a JSON number, reads as 0 and is stored
            // as NULL. WerkstattInfo depends on this: it computes a warranty end only where
            // kaufdatum is not NULL.
            const double kaufdatum = status.value(QStringLiteral("kaufdatum")).toDouble();
            db.Exec("UPDATE werkstatt SET kaufdatum = ?, garantie = ?, anzahlung = ? "
                    "WHERE repnr = ?",
                    {kaufdatum > 0 ? QVariant(kaufdatum) : QVariant(),
                     status.value(QStringLiteral("garantieM")).toInt(),
                     status.value(QStringLiteral("anzahlung")).toDouble(), repnr});
        }
        // The device comes from the leihgernr parameter. This call rewrites werkstatt.leihgeraet,
        // so it also overrides a wfLeihGeraet that was inserted with the field list; with
        // leihgernr 0 the column ends up NULL.
        LendDevice(db, repnr, device);
        // The defaults were added to the same list, so this normally finds the status that was
        // inserted. Every order created here thus starts with one history row, from which
        // StatusList measures the first stay.
        AppendHistory(c, repnr, IntOf(fields, "wfStatus").value_or(1),
                      QStringLiteral("Auftrag angenommen"));
    });
    c.Set("", repnr);
}

// Only the fields in the list are changed. The loan device is taken out of the list and handled by
// LendDevice, and a history row is written only when the status really changes. The order of the
// steps matters, since the old status has to be read before the update replaces it.
void EditWerkstatt(ServerCall &c)
{
    Database &db = c.Db();
    const qint64 repnr = c.Int("repnr");
    std::vector<FieldAssignment> fields = ReadFields(c);
    InTransaction(db, [&] {
        Werkstatt::RequireOrder(db, repnr);
        CheckReferences(db, fields);
        // RequireOrder has just found the row in the same transaction, so the result can be
        // dereferenced without a test. Moving this query above that call, or below UpdateFields,
        // would break either the dereference or the comparison at the end.
        const qint64 before = db.QueryOne("SELECT status FROM werkstatt WHERE repnr = ?", {repnr})
                                      ->at(0)
                                      .toLongLong();
        // Three cases are kept apart: an empty optional means the field was not sent and the loan
        // stays as it is; 0, also used for null, gives the device back; any other number lends
        // that device.
        std::optional<qint64> device;
        if (const FieldAssignment *a = Support::Find(fields, "wfLeihGeraet")) {
            device = a->value.isNull() ? 0 : a->value.toLongLong();
            // The field must leave the list so that UpdateFields does not set the column before
            // LendDevice has checked the device. The value was copied out beforehand because the
            // pointer no longer refers to this assignment after the erase.
            std::erase_if(fields, [&](const FieldAssignment &f) { return &f == a; });
        }
        Support::UpdateFields(db, "werkstatt", "repnr", repnr, fields);
        // Runs on every edit, whether or not the device kind was sent, so the copied name also
        // picks up a kind that has been renamed since the last save.
        FillDeviceKind(db, repnr);
        if (device)
            LendDevice(db, repnr, *device);
        const auto status = IntOf(fields, "wfStatus");
        // Screens may send the status along with other changes. Sending 3 for an order already in
        // status 3 adds nothing, while 4 adds one row; without the comparison each save would
        // split the stay in StatusList into pieces.
        if (status && *status != before)
            AppendHistory(c, repnr, *status, QStringLiteral("Status geändert"));
    });
}

// Checks in turn that the order exists, that the user holds the delete right and that nothing is
// attached which must outlive it. Only then does it remove the dependent rows and finally the
// order itself, all in one transaction.
void DeleteWerkstatt(ServerCall &c)
{
    Database &db = c.Db();
    const qint64 repnr = c.Int("repnr");
    InTransaction(db, [&] {
        Werkstatt::RequireOrder(db, repnr);
        // Access::User in the registration applies to the method as a whole; the right to delete
        // is a separate row in werkstatt_rechte, looked up for the session's user at each call.
        if (!db.QueryOne("SELECT 1 FROM werkstatt_rechte WHERE usernr = ? AND recht = 'Loeschen'",
                         {c.GetSession().userNr}))
            throw Support::Refusal(
                    QStringLiteral("Keine Berechtigung, Reparaturaufträge zu löschen."));
        // Receipts and attached documents block the deletion rather than being deleted with it.
        // One hit from either table is enough, hence UNION ALL without any sorting out of
        // duplicates. The number is bound twice because each half has its own placeholder.
        // Documents are matched by art as well, since recordnr alone does not say which kind of
        // record is meant.
        if (db.QueryOne("SELECT 1 FROM belege WHERE repnr = ? UNION ALL SELECT 1 FROM "
                        "eingebundene_dokumente WHERE art = 'werkstatt' AND recordnr = ?",
                        {repnr, repnr}))
            throw Support::Refusal(QStringLiteral("Reparaturauftrag %1 hat Belege oder Dokumente "
                                                  "und kann nicht gelöscht werden.")
                                           .arg(repnr));
        // The loan device is freed, not deleted, and shows up again in the LeihGeraete list. It
        // has to happen here because that list goes by leihgeraete.repnr and would otherwise keep
        // the device out for an order that is gone.
        db.Exec("UPDATE leihgeraete SET repnr = NULL WHERE repnr = ?", {repnr});
        db.Exec("DELETE FROM werkstatt_statushistorie WHERE repnr = ?", {repnr});
        db.Exec("DELETE FROM werkstatt_zeiten WHERE repnr = ?", {repnr});
        // Only the links between the order and its appointments go; the rows in termine remain.
        db.Exec("DELETE FROM termin_werkstatt WHERE repnr = ?", {repnr});
        db.Exec("DELETE FROM werkstatt WHERE repnr = ?", {repnr});
    });
}

void WerkstattInfo(ServerCall &c)
{
    // Without this check an unknown number would give an empty table, which a client could not
    // tell from a failed read.
    Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
    // Column list and SELECT belong together by position, as most expressions carry no alias: a
    // new column must be added at the same place in both. The LEFT JOINs keep the order's row when
    // its customer, staff, branch or contact person is not found, and coalesce turns those gaps
    // into empty texts. For g_ablauf the day number is shifted to a Julian day so that SQLite can
    // add calendar months, then shifted back: garantie 24 adds '+24 months', and 0 gives the
    // purchase date itself. Without a purchase date the result stays NULL.
    SetRows(c, "",
            {{"kundnr", Int},
             {"repnr", Int},
             {"repnr2", Text},
             {"vorname", Text},
             {"name", Text},
             {"strasse", Text},
             {"land", Text},
             {"plz", Text},
             {"ort", Text},
             {"auftragg", Text},
             {"geraeteart", Text},
             {"fabrikat", Text},
             {"artikel", Text},
             {"gernr", Text},
             {"zubehoer", Text},
             {"annehmernr", Int},
             {"technikernr", Int},
             {"annehmer", Text},
             {"techniker", Text},
             {"repart", Text},
             {"annahmeort", Text},
             {"filialebez", Text},
             {"sonst", Text},
             {"statusbez", Text},
             {"protokol", Text},
             {"kaufdatum", DateTime},
             {"g_ablauf", DateTime},
             {"gerartnr", Int},
             {"fehlerinfo", Text},
             {"artnr", Int},
             {"filiale", Int},
             {"atyp", Int},
             {"bemerkung", Text},
             {"garantie", Int},
             {"vdatum", DateTime},
             {"lager", Int},
             {"ansprechvorname", Text},
             {"ansprechname", Text},
             {"kundansprechnr", Int},
             {"telefon1", Text},
             {"LA_name", Text},
             {"LA_vorname", Text},
             {"LA_strasse", Text},
             {"LA_ort", Text},
             {"LA_plz", Text},
             {"LA_telefon1", Text},
             {"LA_telefon2", Text},
             {"LA_kundnr", Int},
             {"status", Int},
             {"email", Text},
             {"ad_id", Bool}},
            "SELECT w.kundnr, w.repnr, w.repnr2, coalesce(k.vorname, ''), coalesce(k.name, ''), "
            "coalesce(k.strasse, ''), coalesce(k.land, ''), coalesce(k.plz, ''), "
            "coalesce(k.ort, ''), w.auftragg, w.geraeteart, w.fabrikat, w.artikel, w.gernr, "
            "w.zubehoer, w.annehmernr, w.technikernr, "
            "trim(coalesce(pa.vorname, '') || ' ' || coalesce(pa.name, '')), "
            "trim(coalesce(pt.vorname, '') || ' ' || coalesce(pt.name, '')), w.repart, "
            "w.annahmeort, coalesce(f.bez, ''), w.sonst, coalesce(st.bez, ''), w.protokol, "
            "w.kaufdatum, CASE WHEN w.kaufdatum IS NULL THEN NULL ELSE julianday(w.kaufdatum + "
            "2415018.5, '+' || w.garantie || ' months') - 2415018.5 END, w.gerartnr, "
            "w.fehlerinfo, w.artnr, w.filiale, w.atyp, w.bemerkung, w.garantie, w.vdatum, w.lager, "
            "coalesce(a.vorname, ''), "
            "coalesce(a.name, ''), w.kundansprechnr, coalesce(k.telefon1, ''), w.la_name, "
            "w.la_vorname, w.la_strasse, w.la_ort, w.la_plz, w.la_telefon1, w.la_telefon2, "
            "w.la_kundnr, w.status, coalesce(k.email, ''), coalesce(w.ad_id, 0) <> 0 "
            "FROM werkstatt w LEFT JOIN suchkunden k ON k.kundnr = w.kundnr "
            "LEFT JOIN personal pa ON pa.vnr = w.annehmernr "
            "LEFT JOIN personal pt ON pt.vnr = w.technikernr "
            "LEFT JOIN filialen f ON f.filiale = w.filiale "
            "LEFT JOIN werkstatt_status st ON st.status = w.status "
            "LEFT JOIN ansprechpartner a ON a.kundnr = w.kundnr AND a.ansprechnr = "
            "w.kundansprechnr WHERE w.repnr = ?",
            {c.Int("repnr")});
}

// The history in the order it happened: how long the order stayed in each status (days, up to
// now for the current one) and how long it may still stay in the current one.
void StatusList(ServerCall &c)
{
    Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
    // Each row's end is the date of the next row by nr, or now for the last one. With rows at day
    // 100.0 and 102.5, now at 103.0 and a limit of 5 days, the first shows 2.5 days and no
    // remainder, the second 0.5 days and 4.5 remaining. An overrun limit shows 0, not a negative
    // number. The windows are computed before the join to werkstatt_status, so that join cannot
    // alter a duration. The time is bound first because its placeholder comes first in the text.
    SetRows(c, "",
            {{"bez", Text},
             {"datum", DateTime},
             {"info", Text},
             {"komplettname", Text},
             {"SMSBenachrichtigt", Bool},
             {"text", Text},
             {"verweildauer", Float},
             {"maxrestdauer", Float},
             {"maxverweildauer", Float},
             {"Arbplatzname", Text},
             {"username", Text},
             {"status", Int}},
            "SELECT s.bez, h.datum, h.info, trim(coalesce(p.vorname, '') || ' ' || "
            "coalesce(p.name, '')), h.sms, h.text, round(h.bis - h.datum, 2), "
            "CASE WHEN h.letzter THEN max(0, round(s.maxverweildauer - (h.bis - h.datum), 2)) "
            "ELSE 0 END, s.maxverweildauer, coalesce(ap.bez, ''), coalesce(u.username, ''), "
            "h.status "
            "FROM (SELECT *, coalesce(lead(datum) OVER (ORDER BY nr), ?) AS bis, "
            "lead(nr) OVER (ORDER BY nr) IS NULL AS letzter FROM werkstatt_statushistorie "
            "WHERE repnr = ?) h JOIN werkstatt_status s ON s.status = h.status "
            "LEFT JOIN personal p ON p.vnr = h.vnr LEFT JOIN arbeitsplaetze ap ON ap.arbplz = "
            "h.arbplz LEFT JOIN benutzer u ON u.usernr = h.usernr ORDER BY h.nr",
            {Support::NowDay(), c.Int("repnr")});
}

// Converts the columns one at a time and keeps their order, because rows are matched to columns by
// position.
std::vector<TableColumn> ColumnsOf(const std::vector<Support::Col> &cols)
{
    std::vector<TableColumn> columns;
    for (const Support::Col &col : cols)
        columns.push_back(Support::Columns({col}).front());
    return columns;
}

// A pick list: every row of its table.
void List(MethodRegistry &r, const char *name, std::initializer_list<Support::Col> cols,
          const char *sql)
{
    // The lambda outlives this call, while the array behind an initializer_list does not, so the
    // columns are converted into a vector that the lambda owns. The sql pointer is stored as it is
    // and must therefore be a string literal or live equally long. The query runs anew at each
    // call, so changes in the tables show without a restart.
    r.Add({"TWerkstattMethodsDM",
           name,
           {{"", Ret, Table}},
           Access::User,
           [columns = ColumnsOf(cols), sql](ServerCall &c) {
               c.SetTable("", Support::All(c.Db(), sql, {}, columns));
           }});
}

// The lists that name an order.
void OrderList(MethodRegistry &r, const char *name, std::initializer_list<Support::Col> cols,
               const char *sql)
{
    r.Add({"TWerkstattMethodsDM",
           name,
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [columns = ColumnsOf(cols), sql](ServerCall &c) {
               // An unknown order is refused, so an empty table from these methods means that the
               // order exists and has no such rows. The statement is given exactly one bound
               // value, the order number, and must be written for that.
               Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
               c.SetTable("", Support::All(c.Db(), sql, {c.Int("repnr")}, columns));
           }});
}

} // namespace

// Each entry ties a method name to its parameters, return type and handler. The names in the
// parameter lists must match those the handlers ask for through c.Int and the like, and the empty
// name stands for the return value. Plain pick lists go through List, those of one order through
// OrderList, and methods with other parameters are added directly.
void RegisterWerkstattOrders(MethodRegistry &r)
{
    const char *const cls = "TWerkstattMethodsDM";
    r.Add({cls,
           "WerkstattInfo",
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           WerkstattInfo});
    r.Add({cls,
           "CreateWerkstatt",
           {{"fields", In, Json},
            {"lieferadr", In, Json},
            {"status", In, Json},
            {"leihgernr", In, Int},
            {"", Ret, Int}},
           Access::User,
           CreateWerkstatt});
    r.Add({cls,
           "EditWerkstatt",
           {{"repnr", In, Int}, {"fields", In, Json}},
           Access::User,
           EditWerkstatt});
    r.Add({cls, "DeleteWerkstatt", {{"repnr", In, Int}}, Access::User, DeleteWerkstatt});
    r.Add({cls, "StatusList", {{"repnr", In, Int}, {"", Ret, Table}}, Access::User, StatusList});

    List(r, "Fabrikat", {{"fabrikat", Text}}, "SELECT fabrikat FROM fabrikat ORDER BY fabrikat");
    List(r, "Auftragstypen", {{"atyp", Int}, {"bez", Text}},
         "SELECT atyp, bez FROM werkstatt_auftragstypen ORDER BY atyp");
    // Registered by hand because its parameter is an order type, not an order, so neither helper
    // fits. An unknown type is not refused and gives an empty table.
    r.Add({cls, "Getart", {{"atyp", In, Int}, {"", Ret, Table}}, Access::User, [](ServerCall &c) {
               SetRows(c, "", {{"gerartnr", Int}, {"geraeteart", Text}},
                       "SELECT gerartnr, geraeteart FROM werkstatt_geraetearten WHERE atyp = ? "
                       "ORDER BY geraeteart",
                       {c.Int("atyp")});
           }});
    // Unlike Getart this covers all order types at once, limited to the kinds flagged as
    // suggestions; atyp leads the sort order, so the suggestions of one type stand together.
    List(r, "GerArtVorschlag",
         {{"ATYP", Int}, {"Gruppennr", Int}, {"GERARTNR", Int}, {"GERAETEART", Text}},
         "SELECT atyp, gruppennr, gerartnr, geraeteart FROM werkstatt_geraetearten "
         "WHERE vorschlag ORDER BY atyp, vorschlagnr, gerartnr");
    List(r, "Zubehoer", {{"Bemerkung", Text}},
         "SELECT bemerkung FROM werkstatt_zubehoer ORDER BY nr");
    List(r, "FehlerInfo", {{"fehlerinfo", Text}},
         "SELECT fehlerinfo FROM werkstatt_fehlerinfo ORDER BY nr");
    List(r, "Bemerkung", {{"bemerkung", Text}},
         "SELECT bemerkung FROM werkstatt_bemerkungen ORDER BY nr");
    List(r, "GeraetZustand", {{"nr", Int}, {"status", Text}, {"bemerkung", Text}},
         "SELECT nr, status, bemerkung FROM werkstatt_zustand ORDER BY nr");
    // Offers only devices that are free at the moment of the call. The device an order already
    // holds is missing from the list, even when the list is opened for that order. LendDevice
    // checks again on saving, as another order may have taken the device in the meantime.
    List(r, "LeihGeraete", {{"nr", Int}, {"bez", Text}},
         "SELECT nr, bez FROM leihgeraete WHERE repnr IS NULL ORDER BY nr");
    List(r, "Status", {{"status", Int}, {"bez", Text}},
         "SELECT status, bez FROM werkstatt_status ORDER BY status");

    // Only the places in the customer's town: an order whose town has none gets no row, and
    // the card then leaves the new appointment without a place.
    OrderList(r, "Ort", {{"ortnr", Int}, {"ort", Text}},
              "SELECT o.nr, o.bez FROM orte o, werkstatt w JOIN suchkunden k ON k.kundnr = "
              "w.kundnr WHERE w.repnr = ?1 AND o.ort = k.ort ORDER BY o.nr LIMIT 20");
    // One row per appointment and staff member, the rows of one appointment together.
    OrderList(r, "Termin",
              {{"terminnr", Int},
               {"Beginn", DateTime},
               {"Ende", DateTime},
               {"vnr", Int},
               {"komplettname", Text},
               {"Bezeichnung", Text},
               {"catbez", Text},
               {"info", Text},
               {"kundenvorname", Text},
               {"kundenname", Text},
               {"Prioritaet", Int},
               {"statusbez", Text}},
              "SELECT t.nr, t.beginn, t.ende, tp.personalnr, trim(coalesce(p.vorname, '') || ' ' "
              "|| coalesce(p.name, '')), t.bezeichnung, c.bez, t.info, k.vorname, k.name, "
              "t.priority, s.bez FROM termin_werkstatt tw JOIN termine t ON t.nr = tw.terminnr "
              "JOIN werkstatt w ON w.repnr = tw.repnr LEFT JOIN termin_personal tp ON "
              "tp.terminnr = t.nr LEFT JOIN personal p ON p.vnr = tp.personalnr LEFT JOIN "
              "termin_kategorien c ON c.nr = t.kategorie LEFT JOIN termin_status s ON s.nr = "
              "t.status LEFT JOIN verkauf_kunden k ON k.kundnr = w.kundnr WHERE tw.repnr = ? "
              "ORDER BY t.beginn, t.nr, tp.personalnr");
    // These are the same receipts, found by belege.repnr, that stop DeleteWerkstatt from removing
    // the order.
    OrderList(r, "Verkauf",
              {{"rechnr", Int}, {"name", Text}, {"art", Int}, {"redatzeit", DateTime}},
              "SELECT b.rechnr, trim(coalesce(k.vorname, '') || ' ' || coalesce(k.name, '')), "
              "b.art, b.redatzeit FROM belege b LEFT JOIN verkauf_kunden k ON k.kundnr = "
              "b.kundnr WHERE b.repnr = ? ORDER BY b.rechnr");
    r.Add({cls,
           "AufgabenList",
           {{"repnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // The rows come ready-made from RecordTasks, which needs the record kind beside the
               // number, so OrderList with its single statement cannot be used. The existence
               // check is repeated here for the same reason.
               Werkstatt::RequireOrder(c.Db(), c.Int("repnr"));
               c.SetTable("", RecordTasks::List(c.Db(), RecordTasks::Record::Werkstatt,
                                                c.Int("repnr")));
           }});

    // aktfil: only the groups and staff of the caller's current branch (branch 1 before a
    // workplace is chosen, as for documents).
    r.Add({cls,
           "MitarbeiterGruppen",
           {{"aktfil", In, Bool}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // With aktfil false, NOT ? is true for every row and the branch no longer matters;
               // with aktfil true only the comparison decides. This way one statement serves both
               // cases with the same two bound values.
               SetRows(c, "", {{"mitarbeitergruppenr", Int}, {"bez", Text}},
                       "SELECT mitarbeitergruppenr, bez FROM mitarbeitergruppen "
                       "WHERE NOT ? OR filiale = ? ORDER BY mitarbeitergruppenr",
                       {c.Bool("aktfil"), CurrentBranch(c)});
           }});
    r.Add({cls,
           "MitarbeiterGruppenPersonal",
           {{"gruppenr", In, Int}, {"aktfil", In, Bool}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               // The branch filter looks at the staff member's own branch, not at that of the
               // group, so a group can show fewer people with aktfil set. Group members without a
               // row in personal do not appear, because the join is an inner one.
               SetRows(c, "", {{"vnr", Int}, {"komplettname", Text}},
                       "SELECT p.vnr, trim(p.vorname || ' ' || p.name) FROM "
                       "mitarbeitergruppe_personal g JOIN personal p ON p.vnr = g.vnr "
                       "WHERE g.gruppenr = ? AND (NOT ? OR p.filiale = ?) ORDER BY p.name, p.vnr",
                       {c.Int("gruppenr"), c.Bool("aktfil"), CurrentBranch(c)});
           }});
}

// The class is registered in three parts that share the name TWerkstattMethodsDM. A further file
// of methods needs its own register function, declared in WerkstattSupport.h, and a call here.
void RegisterWerkstattMethods(MethodRegistry &r)
{
    RegisterWerkstattOrders(r);
    RegisterWerkstattZeiten(r);
    RegisterWerkstattAusgabe(r);
}
