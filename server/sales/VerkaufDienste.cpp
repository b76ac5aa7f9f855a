// TVerkaufMethodsDM, the services around a saved document: the service appointment and the
// project it is linked to, the working time booked on it, its attachments and tasks, the
// e-receipt address with its QR code, and two services used outside selling (the delivery-note
// prefixes of the goods receipt and the purchase-order PDF).

#include "common/CommonSupport.h"
#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/PdfOut.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"
#include "staff/RecordFiles.h"
#include "staff/RecordTasks.h"

#include <QDate>
#include <QFont>
#include <QJsonArray>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

using namespace Decl;
using namespace Sales;

namespace {

// Category of service appointments in the calendar.
constexpr int kServiceKategorie = 4;

// Checks the time span, the staff member, the caller's right and the customer before it writes
// anything, so a refused call leaves no partial appointment. The result is the new appointment's
// number. The link to a document is not made here: extbelegnr goes into the title as text, and
// SaveServiceTermin later ties the appointment to a rechnr.
void ServiceTerminAnlegen(ServerCall &c)
{
    Database &db = c.Db();
    const double von = c.DateTime("von");
    const double bis = c.DateTime("bis");
    // Written as a negated comparison so that an end equal to the start is refused too, as is a
    // value that does not compare at all (NaN).
    if (!(bis > von))
        throw Support::Refusal(QStringLiteral("Das Ende des Termins liegt nicht nach dem Beginn."));
    const qint64 vnr = c.Int("vnr");
    if (!db.QueryOne("SELECT 1 FROM personal WHERE vnr = ?", {vnr}))
        throw Support::Refusal(QStringLiteral("Mitarbeiter %1 nicht gefunden.").arg(vnr));
    // A service appointment is an appointment of the service category: the caller needs that
    // category's add right, for another staff member the right to add for others, as when the
    // calendar creates one.
    const QVariant own = c.UserVnr();
    // A user without a staff member has a null own number and so needs the right for others,
    // whoever the appointment is for. With own 7, vnr 7 reads column 0 (meine_hinzufuegen) and vnr
    // 8 reads column 1 (andere_hinzufuegen).
    const bool forOthers = own.isNull() || own.toLongLong() != vnr;
    const auto right = db.QueryOne("SELECT meine_hinzufuegen, andere_hinzufuegen FROM "
                                   "termin_rechte WHERE usernr = ? AND kategnr = ?",
                                   {c.GetSession().userNr, kServiceKategorie});
    // No row in termin_rechte for this user and category counts as no right. The index depends on
    // the column order of the SELECT above, so the two must change together.
    if (!right || !right->at(forOthers ? 1 : 0).toBool())
        throw Support::Refusal(
                QStringLiteral("Keine Berechtigung, Termine dieser Kategorie anzulegen."));
    // The customer is optional: without a number, both the existence check and the termin_kunden
    // row are skipped. The number arrives as a double and is cast to qint64 wherever it is used as
    // a key.
    const std::optional<double> kundnr = NullableNumber(c.Json("kundnr"), "kundnr");
    if (kundnr && !db.QueryOne("SELECT 1 FROM verkauf_kunden WHERE kundnr = ?", {qint64(*kundnr)}))
        throw Support::Refusal(QStringLiteral("Kunde %1 nicht gefunden.").arg(qint64(*kundnr)));
    const QString ext = c.Text("extbelegnr");
    qint64 terminnr = 0;
    // The appointment and its links to staff member and customer are written together, so a
    // failing link insert does not leave an appointment that belongs to nobody.
    InTransaction(db, [&] {
        // The value Exec returns for this insert is the key for the link rows below, so this
        // statement has to run first. An empty extbelegnr gives the plain title "Servicetermin";
        // otherwise the text is appended after a space.
        terminnr = db.Exec("INSERT INTO termine (beginn, ende, bezeichnung, info, kategorie, "
                           "anlegernr, anlagedatum) VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {von, bis,
                            ext.isEmpty() ? QStringLiteral("Servicetermin")
                                          : QStringLiteral("Servicetermin ") + ext,
                            c.Text("info"), kServiceKategorie, own, Now()});
        db.Exec("INSERT INTO termin_personal (terminnr, personalnr) VALUES (?, ?)",
                {terminnr, vnr});
        if (kundnr)
            db.Exec("INSERT INTO termin_kunden (terminnr, kundnr) VALUES (?, ?)",
                    {terminnr, qint64(*kundnr)});
    });
    c.Set("", terminnr);
}

// Links an existing appointment to an existing document. Both are looked up first, so an unknown
// number ends in an error instead of a dangling link. OR IGNORE lets a repeated save pass quietly
// where the table's unique key already holds the pair.
void SaveServiceTermin(ServerCall &c)
{
    Database &db = c.Db();
    RequireDocument(db, int(c.Int("rechnr")));
    if (!db.QueryOne("SELECT 1 FROM termine WHERE nr = ?", {c.Int("terminnr")}))
        throw Support::Refusal(QStringLiteral("Termin %1 nicht gefunden.").arg(c.Int("terminnr")));
    db.Exec("INSERT OR IGNORE INTO termin_belege (terminnr, rechnr) VALUES (?, ?)",
            {c.Int("terminnr"), c.Int("rechnr")});
}

// Stores the link in two places, the projekt_belege row and belege.projektnr, in one transaction
// so that they cannot drift apart when one write fails. The column is overwritten on each call and
// names the project saved last, while this code leaves earlier projekt_belege rows in place.
void SaveProjekt(ServerCall &c)
{
    Database &db = c.Db();
    RequireDocument(db, int(c.Int("rechnr")));
    if (!db.QueryOne("SELECT 1 FROM projekte WHERE nr = ?", {c.Int("projektnr")}))
        throw Support::Refusal(
                QStringLiteral("Projekt %1 nicht gefunden.").arg(c.Int("projektnr")));
    InTransaction(db, [&] {
        db.Exec("INSERT OR IGNORE INTO projekt_belege (nr, rechnr) VALUES (?, ?)",
                {c.Int("projektnr"), c.Int("rechnr")});
        db.Exec("UPDATE belege SET projektnr = ? WHERE rechnr = ?",
                {c.Int("projektnr"), c.Int("rechnr")});
    });
}

// Working time on a document: one row per stretch of work; a running one has no end. The
// "Try" forms answer False with the name of another user whose work runs on the document.
void TryRunningOther(ServerCall &c)
{
    RequireDocument(c.Db(), int(c.Int("rechnr")));
    // The caller's own running row is left out by the usernr condition, so it does not make the
    // answer False. If several others are at work, the one with the lowest row number is named.
    const auto other = c.Db().QueryOne(
            "SELECT u.username FROM beleg_arbeitszeiten a JOIN benutzer u ON u.usernr = "
            "a.usernr WHERE a.rechnr = ? AND a.bis IS NULL AND a.usernr <> ? ORDER BY a.nr "
            "LIMIT 1",
            {c.Int("rechnr"), c.GetSession().userNr});
    // Nothing is started or ended here: the answer is True with an empty name when nobody else is
    // running. The client then calls RechbucharbzeitStart or RechbucharbzeitFertig as a separate
    // step.
    c.Set("usernamestr", other ? other->at(0).toString() : QString());
    c.Set("", !other);
}

void RechbucharbzeitStart(ServerCall &c)
{
    Database &db = c.Db();
    RequireDocument(db, int(c.Int("rechnr")));
    // Looking for a running row and inserting a new one share a transaction, which keeps the rule
    // of at most one running row per user and document.
    InTransaction(db, [&] {
        // A second start while the user's work is still running changes nothing and keeps the
        // first start time. After a pause the old row has an end, so the next start opens a new
        // one. A session workplace of 0 or less is stored as null.
        if (!db.QueryOne("SELECT 1 FROM beleg_arbeitszeiten WHERE rechnr = ? AND usernr = ? AND "
                         "bis IS NULL",
                         {c.Int("rechnr"), c.GetSession().userNr}))
            db.Exec("INSERT INTO beleg_arbeitszeiten (rechnr, usernr, von, arbplatz) "
                    "VALUES (?, ?, ?, ?)",
                    {c.Int("rechnr"), c.GetSession().userNr, Now(),
                     c.GetSession().arbplz > 0 ? QVariant(c.GetSession().arbplz) : QVariant()});
    });
}

// Ends the caller's own running row and records the reason; other users keep running. There is no
// resume call: work goes on through RechbucharbzeitStart with a fresh row. If nothing is running,
// the update matches no row and the call still succeeds.
void RechbucharbzeitPause(ServerCall &c)
{
    RequireDocument(c.Db(), int(c.Int("rechnr")));
    c.Db().Exec("UPDATE beleg_arbeitszeiten SET bis = ?, grund = ?, art = 'Pause' "
                "WHERE rechnr = ? AND usernr = ? AND bis IS NULL",
                {Now(), c.Text("grund"), c.Int("rechnr"), c.GetSession().userNr});
}

// Ends every work running on the document, the other users' too (the user confirmed it).
void RechbucharbzeitFertig(ServerCall &c)
{
    RequireDocument(c.Db(), int(c.Int("rechnr")));
    // Rows that were already ended by a pause keep their end time and their art 'Pause', because
    // the update is limited to rows without an end.
    c.Db().Exec("UPDATE beleg_arbeitszeiten SET bis = ?, art = 'Fertig' WHERE rechnr = ? AND "
                "bis IS NULL",
                {Now(), c.Int("rechnr")});
}

// One row per stretch of work with its day and time of start and end, workplace, user and the
// user's staff member; dauer in whole minutes (up to now for a running stretch), so that the
// client can add the rows up. username stays for older callers.
void ArbZeitHistorie(ServerCall &c)
{
    RequireDocument(c.Db(), int(c.Int("rechnr")));
    // The column list and the SELECT follow the same order, so a new column has to go into both at
    // the same place; u.username is selected twice, for name and username. Times are days since
    // 30.12.1899, and adding 2415018.5 turns them into the Julian days strftime expects: 45000.5
    // gives 15.03.2023. One day has 1440 minutes, so 45000.5 to 45000.5625 gives a dauer of 90.
    // The left joins keep rows without a workplace or staff member.
    Support::SetRows(
            c, "",
            {{"nr", Int},
             {"datumvon", Text},
             {"datumbis", Text},
             {"arbplatznr", Int},
             {"arbplatzbez", Text},
             {"usernr", Int},
             {"name", Text},
             {"username", Text},
             {"vnr", Int},
             {"personalkomplettname", Text},
             {"von", DateTime},
             {"bis", DateTime},
             {"grund", Text},
             {"dauer", Int},
             {"art", Text}},
            "SELECT a.nr, strftime('%d.%m.%Y', a.von + 2415018.5), "
            "strftime('%d.%m.%Y', a.bis + 2415018.5), a.arbplatz, ap.bez, a.usernr, u.username, "
            "u.username, u.vnr, trim(coalesce(p.vorname, '') || ' ' || coalesce(p.name, '')), "
            "a.von, a.bis, a.grund, CAST(round((coalesce(a.bis, ?) - a.von) * 1440) AS INTEGER), "
            "a.art FROM beleg_arbeitszeiten a JOIN benutzer u ON u.usernr = a.usernr "
            "LEFT JOIN arbeitsplaetze ap ON ap.arbplz = a.arbplatz "
            "LEFT JOIN personal p ON p.vnr = u.vnr WHERE a.rechnr = ? ORDER BY a.nr",
            {Now(), c.Int("rechnr")});
}

void UploadServiceImage(ServerCall &c)
{
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    const QString data = Support::Fields(c, "data").value(QStringLiteral("fdata")).toString();
    // The store numbers a picture after the highest number so far: the photos of one save go up
    // side by side and would take the same number, so numbering and insert are one transaction.
    c.Set("", InTransaction(c.Db(), [&] {
              // The picture is filed under "beleg" and the document number. The number StoreJpeg
              // returns passes through InTransaction and becomes the result of the call.
              return RecordFiles::StoreJpeg(c.Db(),
                                            {"beleg",
                                             rechnr,
                                             {},
                                             c.Text("dateiname"),
                                             c.Text("bezeichnung"),
                                             c.Text("info")},
                                            data);
          }));
}

// Takes a file as a JSON object whose "Values" array holds one number per byte, turns it back into
// bytes and files it under the document. The file name also serves as the description, and the
// info text stays empty.
void AddNewFileForAuftrag(ServerCall &c)
{
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    const QJsonArray values
            = Support::Fields(c, "newfilebinary").value(QStringLiteral("Values")).toArray();
    // One array element is one byte, so the element count can be held against the limit before any
    // memory is reserved for the copy.
    if (values.size() > RecordFiles::kMaxBytes)
        throw Support::Refusal(QStringLiteral("Die Datei ist größer als 10 MB."));
    QByteArray bytes;
    bytes.reserve(values.size());
    for (const QJsonValue v : values) {
        const double b = v.toDouble(-1);
        // Elements that are not numbers, lie outside 0 to 255 or have a fraction refuse the whole
        // file: 12.5 fails because int(12.5) is 12. The range test comes before the cast, so
        // int(b) is only computed for values that fit.
        if (!v.isDouble() || b < 0 || b > 255 || b != double(int(b)))
            throw Support::Refusal(QStringLiteral("Die Dateidaten sind keine Bytes."));
        bytes.append(char(int(b)));
    }
    const qint64 nr = InTransaction(c.Db(), [&] {
        return RecordFiles::StoreFile(
                c.Db(), {"beleg", rechnr, {}, c.Text("filename"), c.Text("filename"), QString()},
                bytes);
    });
    c.SetJson("", WriteNullableInt(int(nr)));
}

// The address carries a random token of its own per document, never the document number, so
// that one receipt's address does not lead to the others.
void EBonURLAndQRCodePNG(ServerCall &c)
{
    Database &db = c.Db();
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(db, rechnr);
    const qint64 size = c.Int("size");
    if (size < 50 || size > 1000)
        throw Support::Refusal(QStringLiteral("Ungültige Bildgröße %1.").arg(size));
    const QString base = db.QueryOne("SELECT baseurl FROM ebon_einstellungen")->at(0).toString();
    // Checked before the token is looked up or created, so a wrong base address does not leave a
    // new token row behind.
    if (!base.startsWith(QLatin1String("https://")))
        throw Support::Refusal(QStringLiteral("Die Adresse der E-Bons ist nicht https."));
    QString token;
    // Reading and creating the token are one transaction, so that two calls for the same document
    // do not each create one. Later calls find the stored token, and an address already handed out
    // stays the same.
    InTransaction(db, [&] {
        const auto row = db.QueryOne("SELECT token FROM ebon_tokens WHERE rechnr = ?", {rechnr});
        if (row) {
            token = row->at(0).toString();
            // Leaves just the lambda; the address and QR code below are built in the same way for
            // a stored and a new token.
            return;
        }
        QByteArray raw(18, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()),
                                              raw.size() / int(sizeof(quint32)));
        // The URL form of Base64 uses '-' and '_' in place of '+' and '/', so the token can be
        // appended to the base address without escaping.
        token = QString::fromLatin1(
                raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        db.Exec("INSERT INTO ebon_tokens (rechnr, token) VALUES (?, ?)", {rechnr, token});
    });
    const QString url = base + token;
    c.Set("url", url);
    // The picture encodes the same address that is returned in url. The PNG bytes go out as Base64
    // because the result of this method is text.
    c.Set("", QString::fromLatin1(CommonSupport::QrCodePng(url.toUtf8(), int(size)).toBase64()));
}

// The longest known prefix wins, whatever its letter case; what follows it is the number.
void IsPrefix(ServerCall &c)
{
    const QString input = c.Text("input").trimmed();
    // Sorting by falling length makes the first match the longest one. With the prefixes "L" and
    // "LS", the input "ls 4711" meets "LS" first and yields "4711"; in the other order, "L" would
    // match and leave "s 4711".
    for (const auto &row : c.Db().Query("SELECT praefix FROM lieferschein_praefixe ORDER BY "
                                        "length(praefix) DESC, praefix")) {
        const QString prefix = row[0].toString();
        // The input must be longer than the prefix, so a prefix entered without a number after it
        // is not split by that same prefix.
        if (input.size() > prefix.size() && input.startsWith(prefix, Qt::CaseInsensitive)) {
            c.Set("outputstr", input.mid(prefix.size()).trimmed());
            c.Set("", true);
            return;
        }
    }
    // Without a match the caller still gets its input back, with outer blanks removed, so
    // outputstr is usable whether the answer is True or False.
    c.Set("outputstr", input);
    c.Set("", false);
}

// Draws the order top down: y is the baseline of the next line and moves on after each one. The
// head and the positions come from separate queries, and the finished PDF is returned as bytes.
QByteArray RenderPurchaseOrder(Database &db, qint64 anr)
{
    // The inner join means an order whose supplier row is missing is also reported as not found,
    // and this happens before any PDF is begun.
    const auto h = db.QueryOne("SELECT e.nr, e.anl_dat, l.name, e.bemerkung FROM einkaufbelege "
                               "e JOIN lieferanten l ON l.kontonr = e.kontonr WHERE e.nr = ?",
                               {anr});
    if (!h)
        throw ServerError(500, QStringLiteral("Bestellung %1 nicht gefunden.").arg(anr));
    Support::PdfOut out(QStringLiteral("Bestellung %1").arg(anr));
    QPdfWriter &writer = out.Writer();
    QPainter p(&writer);
    QFont normal(QStringLiteral("DejaVu Sans"), 9);
    QFont heading = normal;
    heading.setPointSize(15);
    heading.setBold(true);
    int y = 20;
    p.setFont(heading);
    p.drawText(0, y, QStringLiteral("Bestellung %1").arg(anr));
    p.setFont(normal);
    y += 24;
    p.drawText(0, y, QStringLiteral("Lieferant: ") + h->at(2).toString());
    y += 14;
    // The date is a day count from 30.12.1899, and the cast drops the time of day: 45000.75
    // becomes day 45000 and prints as 15.03.2023.
    p.drawText(0, y,
               QStringLiteral("Datum: ")
                       + QDate(1899, 12, 30)
                                 .addDays(qint64(h->at(1).toDouble()))
                                 .toString(QStringLiteral("dd.MM.yyyy")));
    y += 24;
    // The left join keeps positions whose article number is not in artikel; they print with an
    // empty description.
    for (const auto &row : db.Query("SELECT e.pos, e.artnr, coalesce(a.artbez, ''), e.menge, "
                                    "e.npreis FROM einkaufpositionen e LEFT JOIN artikel a ON "
                                    "a.artnr = e.artnr WHERE e.belegnr = ? ORDER BY e.pos",
                                    {anr})) {
        // Tested before a position is drawn, so a line that would fall into the bottom 40 units
        // starts the next page instead. The order's head is not repeated there.
        if (y > writer.height() - 40) {
            writer.newPage();
            y = 20;
        }
        p.drawText(0, y, row[0].toString());
        p.drawText(30, y, row[1].toString());
        p.drawText(90, y, row[2].toString());
        // Quantity and price are right-aligned, which needs a rectangle instead of a baseline
        // point. Its top is set 11 units above y so that the text lines up with the columns drawn
        // at y.
        p.drawText(QRect(330, y - 11, 60, 14), Qt::AlignRight, row[3].toString());
        // QString::number writes a point whatever the locale, hence the replacement: 1234.5 prints
        // as 1234,50, without a thousands separator.
        p.drawText(QRect(400, y - 11, 90, 14), Qt::AlignRight,
                   QString::number(row[4].toDouble(), 'f', 2)
                           .replace(QLatin1Char('.'), QLatin1Char(',')));
        y += 14;
    }
    if (!h->at(3).toString().isEmpty())
        p.drawText(0, y + 14, h->at(3).toString());
    // The painter must be finished before the bytes are fetched, because ending it completes the
    // PDF; without this the document would be cut off.
    p.end();
    return out.Bytes();
}

} // namespace

// Publishes the handlers above under their remote names. The parameter names listed here are the
// ones the handlers pass to c.Int, c.Text and c.Set, so a rename has to be made in both places;
// the entry with the empty name is the return value.
void RegisterVerkaufDienste(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls,
           "ServiceTerminAnlegen",
           {{"extbelegnr", In, Text},
            {"info", In, Text},
            {"von", In, DateTime},
            {"bis", In, DateTime},
            {"kundnr", In, Json},
            {"vnr", In, Int},
            {"", Ret, Int}},
           Access::User,
           ServiceTerminAnlegen});
    r.Add({cls,
           "SaveServiceTermin",
           {{"terminnr", In, Int}, {"rechnr", In, Int}},
           Access::User,
           SaveServiceTermin});
    r.Add({cls,
           "SaveProjekt",
           {{"projektnr", In, Int}, {"rechnr", In, Int}},
           Access::User,
           SaveProjekt});
    // Both names ask the same question, whether someone else is working on the document, and so
    // share one handler.
    for (const char *name : {"TryRechbucharbzeitStart", "TryRechbucharbzeitFertig"})
        r.Add({cls,
               name,
               {{"rechnr", In, Int}, {"usernamestr", Out, Text}, {"", Ret, Bool}},
               Access::User,
               TryRunningOther});
    r.Add({cls, "RechbucharbzeitStart", {{"rechnr", In, Int}}, Access::User, RechbucharbzeitStart});
    r.Add({cls,
           "RechbucharbzeitPause",
           {{"rechnr", In, Int}, {"grund", In, Text}},
           Access::User,
           RechbucharbzeitPause});
    r.Add({cls,
           "RechbucharbzeitFertig",
           {{"rechnr", In, Int}},
           Access::User,
           RechbucharbzeitFertig});
    r.Add({cls,
           "ArbZeitHistorie",
           {{"rechnr", In, Int}, {"", Ret, Table}},
           Access::User,
           ArbZeitHistorie});
    // The remote name is UploadImage, while the handler is called UploadServiceImage.
    r.Add({cls,
           "UploadImage",
           {{"rechnr", In, Int},
            {"dateiname", In, Text},
            {"bezeichnung", In, Text},
            {"info", In, Text},
            {"data", In, Json},
            {"", Ret, Int}},
           Access::User,
           UploadServiceImage});
    r.Add({cls,
           "EingebundeneDokumente",
           {{"rechnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               RequireDocument(c.Db(), int(c.Int("rechnr")));
               // Lists the entries filed under 'beleg' with this document number, in the order of
               // their numbers. The result column Extensions is filled from the table's extension
               // column.
               Support::SetRows(c, "",
                                {{"nr", Int},
                                 {"dateiname", Text},
                                 {"bezeichnung", Text},
                                 {"info", Text},
                                 {"Extensions", Text}},
                                "SELECT nr, dateiname, bezeichnung, info, extension FROM "
                                "eingebundene_dokumente WHERE art = 'beleg' AND recordnr = ? "
                                "ORDER BY nr",
                                {c.Int("rechnr")});
           }});
    // -1 stands for the caller's own workplace; no setting means the device's own folder.
    r.Add({cls,
           "GetMobileAppPath",
           {{"ArbPlatz", In, Int}, {"", Ret, Text}},
           Access::User,
           [](ServerCall &c) {
               const qint64 asked = c.Int("ArbPlatz");
               // Any negative number selects the session's workplace, not just -1. For a session
               // at workplace 3, -1 looks up 3 and 7 looks up 7.
               const auto row = c.Db().QueryOne(
                       "SELECT mobileapppath FROM arbeitsplatz_einstellungen WHERE arbplz = ?",
                       {asked < 0 ? qint64(c.GetSession().arbplz) : asked});
               c.Set("", row ? row->at(0).toString() : QString());
           }});
    r.Add({cls,
           "AddNewFileForAuftrag",
           {{"rechnr", In, Int},
            {"filename", In, Text},
            {"newfilebinary", In, Json},
            {"", Ret, Json}},
           Access::User,
           AddNewFileForAuftrag});
    r.Add({cls,
           "AufgabenList",
           {{"rechnr", In, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               c.SetTable("",
                          RecordTasks::List(c.Db(), RecordTasks::Record::Beleg, c.Int("rechnr")));
           }});
    r.Add({cls,
           "EBonURLAndQRCodePNG",
           {{"rechnr", In, Int}, {"size", In, Int}, {"url", Out, Text}, {"", Ret, Text}},
           Access::User,
           EBonURLAndQRCodePNG});
    r.Add({cls,
           "IsPrefix",
           {{"input", In, Text}, {"outputstr", Out, Text}, {"", Ret, Bool}},
           Access::User,
           IsPrefix});
    r.Add({cls,
           "PrintBestellung2Pdf",
           {{"anr", In, Int}, {"", Ret, Text}},
           Access::User,
           [](ServerCall &c) {
               // An unknown order number leaves RenderPurchaseOrder with an error, so no result is
               // set in that case.
               c.Set("", Support::Packed(RenderPurchaseOrder(c.Db(), c.Int("anr"))));
           }});
}
