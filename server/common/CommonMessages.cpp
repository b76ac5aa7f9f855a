// TCommonMethodsDM, part three: e-mail (journalled, never sent), the user picker, internal
// messages (each call acts only on the caller's own messages) and the two sales controls.

#include "common/CommonSupport.h"
#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Decl;
using Support::SetRows;

namespace {

// The attachments of one mail together; far below the request bound, and what a mail server
// would take.
constexpr qsizetype kMaxAttachmentBytes = 10 * 1024 * 1024;

// The lines of a TStringList parameter ("Strings"), joined with CR LF.
QString LinesOf(const ServerCall &c, const char *name)
{
    // A parameter without a "Strings" array gives an empty text, and an entry that is not a string
    // becomes an empty line. CR LF stands between lines only, not after the last.
    QStringList lines;
    for (const QJsonValue v : Support::Fields(c, name).value(QStringLiteral("Strings")).toArray())
        lines << v.toString();
    return lines.join(QStringLiteral("\r\n"));
}

// Header fields must stay one line: a CR or LF would let the text add headers of its own.
QString HeaderField(const ServerCall &c, const char *name)
{
    // The check comes before trimming, so even a line break at the very end is refused and not
    // quietly cut off.
    const QString text = c.Text(name);
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        throw ServerError(500, QStringLiteral("Zeilenumbruch im Feld \"%1\" ist nicht erlaubt.")
                                       .arg(QLatin1String(name)));
    return text.trimmed();
}

// Lists the accounts of the session's user only, the same ownership that SendMail demands of the
// account number it is given.
void EmailKontos(ServerCall &c)
{
    SetRows(c, "", {{"accountnr", Int}, {"name", Text}, {"email", Text}},
            "SELECT accountnr, name, email FROM email_konten WHERE usernr = ? ORDER BY accountnr",
            {c.GetSession().userNr});
}

// Checks header fields, account and attachments completely before the transaction starts, so a
// refused mail leaves no row in the journal. The mail and its attachments are then written
// together.
void SendMail(ServerCall &c)
{
    const QString to = HeaderField(c, "mailto"), cc = HeaderField(c, "mailcc"),
                  bcc = HeaderField(c, "mailbcc"), subject = HeaderField(c, "subject");
    // Only the main recipient is required; copy, blind copy and subject may be empty.
    if (to.isEmpty())
        throw ServerError(500, QStringLiteral("Kein Empfänger angegeben."));
    const qint64 account = c.Int("accountnr");
    // The account number comes from the call, so it is matched with the session's user. An account
    // of another user and one that does not exist get the same answer.
    if (!c.Db().QueryOne("SELECT 1 FROM email_konten WHERE accountnr = ? AND usernr = ?",
                         {account, c.GetSession().userNr}))
        throw ServerError(
                500,
                QStringLiteral("Das E-Mailkonto %1 gehört nicht zu Ihrem Benutzer.").arg(account));
    struct Attachment
    {
        QString name;
        QByteArray bytes;
    };
    std::vector<Attachment> attachments;
    // Counts the bytes of all attachments together, because the limit holds for the mail and not
    // for the single file.
    qsizetype total = 0;
    const QJsonArray values
            = Support::Fields(c, "Attachments").value(QStringLiteral("Values")).toArray();
    for (const QJsonValue v : values) {
        // Each attachment is a serialised object: its name lies directly under "fields", its
        // content one object deeper, in "FileData", "fields", "Values", as an array with one
        // number per byte. A missing step on the way gives an empty array and so an empty
        // attachment.
        const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
        QByteArray bytes;
        const QJsonArray data = f.value(QStringLiteral("FileData"))
                                        .toObject()
                                        .value(QStringLiteral("fields"))
                                        .toObject()
                                        .value(QStringLiteral("Values"))
                                        .toArray();
        // One array element is one byte, so the size is known before anything is unpacked. With
        // two files of 6 MB each, the second raises the total to 12 MB and is refused before
        // memory is reserved for it.
        total += data.size();
        if (total > kMaxAttachmentBytes)
            throw ServerError(500, QStringLiteral("Die Anhänge sind zu groß (höchstens %1 MB).")
                                           .arg(kMaxAttachmentBytes / (1024 * 1024)));
        bytes.reserve(data.size());
        // An entry that is not a whole number becomes a zero byte, since toInt() falls back to 0;
        // the attachment keeps its length.
        for (const QJsonValue b : data)
            bytes.append(char(b.toInt()));
        attachments.push_back(
                {Support::SafeBaseName(f.value(QStringLiteral("Name")).toString()), bytes});
    }
    // Names and sizes are put into a note on the call, for example "plan.pdf (2048 Bytes)"; the
    // content itself stays out of it.
    QStringList names;
    for (const Attachment &a : attachments)
        names << QStringLiteral("%1 (%2 Bytes)").arg(a.name).arg(a.bytes.size());
    if (!names.isEmpty())
        c.Note(QStringLiteral("Anhänge: ") + names.join(QStringLiteral(", ")));
    InTransaction(c.Db(), [&] {
        // The value returned by the insert is the mail's number, which the attachment rows need as
        // mailnr, so the mail must be written first.
        const qint64 nr = c.Db().Exec(
                "INSERT INTO mail_journal (usernr, accountnr, mailto, mailcc, mailbcc, subject, "
                "text, prio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {c.GetSession().userNr, account, to, cc, bcc, subject, LinesOf(c, "text"),
                 c.Int("prio")});
        // The content is stored as Base64 text, while groesse keeps the number of raw bytes: 3
        // bytes are recorded as 3 although their text has 4 characters.
        for (const Attachment &a : attachments)
            c.Db().Exec("INSERT INTO mail_anlagen (mailnr, name, groesse, data) VALUES (?, ?, ?, "
                        "?)",
                        {nr, a.name, a.bytes.size(), QString::fromLatin1(a.bytes.toBase64())});
    });
}

// The search text is literal: LIKE's wildcards in it match only themselves.
void Users(ServerCall &c)
{
    // The backslash has to be doubled first; done last, it would also double the ones just placed
    // before % and _. The input 5%_a becomes 5\%\_a. An empty search text leaves the pattern %%
    // and finds every user.
    QString text = c.Text("searchtext").trimmed();
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // The left joins keep users who have no group or no sales person; the latter appear under
    // their log-on name. A user in two groups gives two rows. ORDER BY 2 sorts by the name shown.
    SetRows(c, "", {{"nr", Int}, {"name", Text}, {"gnr", Int}, {"gname", Text}, {"vnr", Int}},
            "SELECT b.usernr, coalesce(p.komplettname, b.username), g.gnr, g.gname, b.vnr FROM "
            "benutzer b LEFT JOIN benutzer_gruppe bg ON bg.usernr = b.usernr LEFT JOIN "
            "benutzergruppen g ON g.gnr = bg.gnr LEFT JOIN sales_persons p ON p.vnr = b.vnr "
            "WHERE coalesce(p.komplettname, b.username) LIKE '%' || ?1 || '%' ESCAPE '\\' OR "
            "b.username LIKE '%' || ?1 || '%' ESCAPE '\\' ORDER BY 2",
            {text});
}

// Writes one row per recipient, so that each copy has its own read time and its own deletion
// marks. An unknown recipient throws from inside the transaction that holds the whole send.
void SendNachricht(ServerCall &c)
{
    const std::vector<int> recipients = Support::IntList(c, "EmpfNr");
    if (recipients.empty())
        throw ServerError(500, QStringLiteral("Keine Empfänger angegeben."));
    // The subject is trimmed first and then cut to 200 characters, so leading blanks do not use up
    // its length.
    const QString betreff = c.Text("Betreff").trimmed().left(200);
    const QString text = LinesOf(c, "Text");
    InTransaction(c.Db(), [&] {
        for (int usernr : recipients) {
            if (!c.Db().QueryOne("SELECT 1 FROM benutzer WHERE usernr = ?", {usernr}))
                throw ServerError(500, QStringLiteral("Benutzer %1 existiert nicht").arg(usernr));
            c.Db().Exec("INSERT INTO nachrichten (absender, empfaenger, betreff, text, gesendet) "
                        "VALUES (?, ?, ?, ?, ?)",
                        {c.GetSession().userNr, usernr, betreff, text, KundeSupport::Now()});
        }
    });
}

// A received message of the caller; any other number is refused alike, whoever holds it.
void RequireOwnMessage(ServerCall &c, qint64 nr)
{
    if (!c.Db().QueryOne("SELECT 1 FROM nachrichten WHERE nr = ? AND empfaenger = ? AND "
                         "empfaenger_geloescht = 0",
                         {nr, c.GetSession().userNr}))
        throw ServerError(500, QStringLiteral("Nachricht %1 nicht gefunden").arg(nr));
}

// Marks a message as read with the current time, or as unread again by clearing that time.
// AnzahlUngeleseneNachrichten counts the rows in which it is NULL.
void UpdateNachricht(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    // Must come before the update, whose condition names only the message number and does not look
    // at the recipient again.
    RequireOwnMessage(c, nr);
    c.Db().Exec("UPDATE nachrichten SET gelesen = ? WHERE nr = ?",
                {c.Bool("gelesen") ? QVariant(KundeSupport::Now()) : QVariant(), nr});
}

// The recipient takes the message out of the inbox; the sender takes the whole send (one row per
// recipient) out of the sent list. Neither takes it from the other's list.
void DeleteNachricht(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    const qint64 user = c.GetSession().userNr;
    // The caller may be recipient or sender, and the row counts only while it is still in that
    // person's list. Deleting the same message a second time therefore ends in "nicht gefunden".
    const auto row = c.Db().QueryOne(
            "SELECT absender, empfaenger, gesendet, betreff, text FROM nachrichten WHERE nr = ? "
            "AND ((empfaenger = ? AND empfaenger_geloescht = 0) OR (absender = ? AND "
            "absender_geloescht = 0))",
            {nr, user, user});
    if (!row)
        throw ServerError(500, QStringLiteral("Nachricht %1 nicht gefunden").arg(nr));
    // Two separate tests and no else: in a message sent to oneself both apply, and one call takes
    // it out of both lists.
    if (row->at(1).toLongLong() == user)
        c.Db().Exec("UPDATE nachrichten SET empfaenger_geloescht = 1 WHERE nr = ?", {nr});
    // Rows belong to the same send when sender, time, subject and text agree, which is why the
    // query above fetched these values.
    if (row->at(0).toLongLong() == user)
        c.Db().Exec("UPDATE nachrichten SET absender_geloescht = 1 WHERE absender = ? AND "
                    "gesendet = ? AND betreff = ? AND text = ?",
                    {user, row->at(2), row->at(3), row->at(4)});
    // A row is removed for good only when both sides have let go of it. If the sender deletes a
    // send to three people, its rows stay until each recipient has deleted their own.
    c.Db().Exec(
            "DELETE FROM nachrichten WHERE absender_geloescht = 1 AND empfaenger_geloescht = 1");
}

void AnzahlUngeleseneNachrichten(ServerCall &c)
{
    // count(*) without grouping returns one row even when nothing matches, so the result is used
    // without a test for a missing row.
    c.Set("", c.Db().QueryOne("SELECT count(*) FROM nachrichten WHERE empfaenger = ? AND gelesen "
                              "IS NULL AND empfaenger_geloescht = 0",
                              {c.GetSession().userNr})
                      ->at(0)
                      .toInt());
}

// The inbox, newest first. Fetching it does not mark anything as read; that takes a call of
// UpdateNachricht.
void Nachrichten(ServerCall &c)
{
    SetRows(c, "",
            {{"nr", Int},
             {"absender", Int},
             {"absendername", Text},
             {"betreff", Text},
             {"text", Text},
             {"gesendet", DateTime},
             {"gelesen", DateTime}},
            "SELECT n.nr, n.absender, b.username, n.betreff, n.text, n.gesendet, n.gelesen FROM "
            "nachrichten n JOIN benutzer b ON b.usernr = n.absender WHERE n.empfaenger = ? AND "
            "n.empfaenger_geloescht = 0 ORDER BY n.gesendet DESC",
            {c.GetSession().userNr});
}

// The mirror image of Nachrichten: a send to three people appears as three rows, each with the
// time at which that recipient read it. Whether the recipient deleted the message plays no part
// here.
void GesendeteNachrichten(ServerCall &c)
{
    SetRows(c, "",
            {{"nr", Int},
             {"empfaenger", Int},
             {"empfaengername", Text},
             {"betreff", Text},
             {"text", Text},
             {"gesendet", DateTime},
             {"gelesen", DateTime}},
            "SELECT n.nr, n.empfaenger, b.username, n.betreff, n.text, n.gesendet, n.gelesen FROM "
            "nachrichten n JOIN benutzer b ON b.usernr = n.empfaenger WHERE n.absender = ? AND "
            "n.absender_geloescht = 0 ORDER BY n.gesendet DESC",
            {c.GetSession().userNr});
}

// ---- sales controls -----------------------------------------------------------------------

void SteuernPH(ServerCall &c)
{
    // Only journals the chosen option; user and workplace come from the session and not from the
    // call.
    c.Db().Exec("INSERT INTO steuer_journal (usernr, arbplz, arbplatzoptionnr) VALUES (?, ?, ?)",
                {c.GetSession().userNr, c.GetSession().arbplz, c.Int("arbplatzoptionnr")});
}

// Recorded only with a reason; the logged-on user is journalled as the one who recorded it, so
// the user number the screen sends cannot stand in for someone else unnoticed.
void SetMinDB(ServerCall &c)
{
    const QString grund = c.Text("grund").trimmed();
    const qint64 usernr = c.Int("usernr");
    // The numbers come from a message text: a user, article or document that does not exist is
    // refused, never recorded (document 0 is a sale without a document).
    if (grund.isEmpty() || !c.Db().QueryOne("SELECT 1 FROM benutzer WHERE usernr = ?", {usernr})
        || !c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {c.Int("artnr")})
        || (c.Int("rechnr") != 0
            && !c.Db().QueryOne("SELECT 1 FROM belege WHERE rechnr = ?", {c.Int("rechnr")}))) {
        // A refusal is reported as the return value false and not thrown, unlike in the message
        // calls above.
        c.Set("", false);
        return;
    }
    // Keeps two users apart: usernr is the one named in the call, erfasst the one logged on. The
    // reason is cut to 500 characters.
    c.Db().Exec("INSERT INTO mindb_unterschreitungen (usernr, erfasst, artnr, rechnr, vkpreis, "
                "db, rabatt, grund) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {usernr, c.GetSession().userNr, c.Int("artnr"), c.Int("rechnr"), c.Float("vkpreis"),
                 c.Float("db"), c.Float("rabatt"), grund.left(500)});
    c.Set("", true);
}

} // namespace

void CommonSupport::RegisterCommonMessages(MethodRegistry &r)
{
    const char *cls = "TCommonMethodsDM";
    // Gives every method of this part the same class name and access level, so the lines below
    // differ only in name, parameters and handler.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("EmailKontos", {{"", Ret, Table}}, EmailKontos);
    // The parameter names must match the strings the handler reads, such as "mailto" in
    // HeaderField. "text" and "Attachments" are Json because they arrive as serialised objects.
    add("SendMail", {{"mailto", In, Text}, {"mailcc", In, Text}, {"mailbcc", In, Text}, {"subject", In, Text}, {"text", In, Json}, {"prio", In, Int}, {"accountnr", In, Int}, {"Attachments", In, Json}}, SendMail);
    add("Users", {{"searchtext", In, Text}, {"", Ret, Table}}, Users);
    add("SendNachricht", {{"EmpfNr", In, Json}, {"Betreff", In, Text}, {"Text", In, Json}}, SendNachricht);
    add("UpdateNachricht", {{"nr", In, Int}, {"gelesen", In, Bool}}, UpdateNachricht);
    add("DeleteNachricht", {{"nr", In, Int}}, DeleteNachricht);
    add("AnzahlUngeleseneNachrichten", {{"", Ret, Int}}, AnzahlUngeleseneNachrichten);
    add("Nachrichten", {{"", Ret, Table}}, Nachrichten);
    add("GesendeteNachrichten", {{"", Ret, Table}}, GesendeteNachrichten);
    add("SteuernPH", {{"arbplatzoptionnr", In, Int}}, SteuernPH);
    // The entry with the empty name is the return value, which the handler fills through c.Set("",
    // ...).
    add("SetMinDB", {{"usernr", In, Int}, {"artnr", In, Int}, {"rechnr", In, Int}, {"vkpreis", In, Float}, {"db", In, Float}, {"rabatt", In, Float}, {"grund", In, Text}, {"", Ret, Bool}}, SetMinDB);
    // clang-format on
}
