// TWarenAusgabeMethodsDM: handing the goods of a sales document out to the customer. It lists
// the positions still to issue with what a picking run put aside for them, the serial numbers in
// stock, the prefixes a scanned document number may carry and the shelf label of the goods, and
// books an issue: stock out of the issuing store, a delivery note over what went out, and the
// document's done state.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"

#include <QSet>

#include <cmath>

using namespace Support;

namespace {

using namespace Decl;

// The sales right that booking an issue needs: it takes goods out of stock.
constexpr const char *kIssueRight = "Warenausgabe";

// TWareAusgabeArt ordinals: automatic outgoing booking, delivery note, automatic return
// collection, return delivery. Each books the issue the same way here.
constexpr qint64 kIssueKinds = 4;

void VerkaufAktionPraefix(ServerCall &c)
{
    SetRows(c, "", {{"praefix", Text}},
            "SELECT praefix FROM verkaufaktion_praefixe ORDER BY reihenfolge, praefix");
}

// The open article positions of the document. komm_menge is what the picking run lknr put aside
// for a position; without a run (0) what every run did. menspeichern: the position takes part in
// the EAN check before its issue (it has an EAN, and the position was not left out of the check).
void Artikel(ServerCall &c)
{
    // A number the store does not know has nothing to hand out: no lines, no refusal.
    const qint64 rechnr = c.Int("rechnr");
    SetRows(c, "",
            {{"rechnr", Int},
             {"nr", Int},
             {"art", Text},
             {"redatzeit", DateTime},
             {"komplettname", Text},
             {"personalname", Text},
             {"erledigt", Int},
             {"artnr", Int},
             {"artbez", Text},
             {"ean", Text},
             {"ofabgangmenge", Float},
             {"komm_menge", Float},
             {"menge", Int},
             {"bestand", Int},
             {"lieferart", Int},
             {"liefermenge", Float},
             {"sernrrequired", Int},
             {"sernr", Text},
             {"sernrmenge", Int},
             {"ausgabefreigabe", Int},
             {"fakturiert", Int},
             {"filiale", Int},
             {"lager", Int},
             {"menspeichern", Bool}},
            "SELECT b.rechnr, p.posnr, v.bez, b.redatzeit, "
            "trim(coalesce(k.vorname, '') || ' ' || coalesce(k.name, '')), "
            "trim(coalesce(s.vorname, '') || ' ' || coalesce(s.name, '')), b.erledigt, p.artnr, "
            "a.artbez, a.ean, p.menge - p.abgegangen, "
            "coalesce((SELECT sum(q.komm_menge) FROM kommpos q WHERE q.belegnr = b.rechnr "
            "          AND q.posnr = p.posnr AND (?2 = 0 OR q.lknr = ?2)), 0), "
            "CAST(p.menge AS INTEGER), CAST(coalesce(st.menge, 0) AS INTEGER), p.lieferart, 0.0, "
            "a.sernrrequired, '', 0, p.ausgabefreigabe, "
            "b.art = 1 OR b.faktrechnr IS NOT NULL, p.filiale, p.lager, "
            "coalesce(a.ean, '') <> '' AND p.menspeichern <> 0 "
            "FROM belege b JOIN verkaufarten v ON v.belegart = b.art "
            "JOIN belegpositionen p ON p.rechnr = b.rechnr JOIN artikel a ON a.artnr = p.artnr "
            "LEFT JOIN suchkunden k ON k.kundnr = b.kundnr "
            "LEFT JOIN personal s ON s.vnr = b.vnr "
            "LEFT JOIN bestand st ON st.artnr = p.artnr AND st.filiale = p.filiale "
            "  AND st.lager = p.lager "
            "WHERE b.rechnr = ?1 AND p.menge - p.abgegangen > 0 ORDER BY p.sort",
            {rechnr, c.Int("lknr")});
}

void Kommissionen(ServerCall &c)
{
    SetRows(c, "",
            {{"kommposnr", Int},
             {"lknr", Int},
             {"nr", Int},
             {"artnr", Int},
             {"artbez", Text},
             {"menge", Float},
             {"komm_menge", Float},
             {"fehlmenge", Float},
             {"status", Int}},
            "SELECT p.kommposnr, p.lknr, p.posnr, p.artnr, a.artbez, p.menge, p.komm_menge, "
            "p.fehlmenge, p.status FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
            "WHERE p.belegnr = ? ORDER BY p.posnr, p.kommposnr",
            {c.Int("rechnr")});
}

// The label of the first open position whose article has one; 0 without.
void BelegEPOP(ServerCall &c)
{
    const auto row = c.Db().QueryOne(
            "SELECT e.epopid FROM belegpositionen p JOIN epop_etiketten e ON e.artnr = p.artnr "
            "WHERE p.rechnr = ? AND p.menge - p.abgegangen > 0 ORDER BY p.sort LIMIT 1",
            {c.Int("rechnr")});
    c.Set("hasEPOP", row.has_value());
    c.Set("", row ? row->at(0).toInt() : 0);
}

void SerNr(ServerCall &c)
{
    SetRows(c, "", {{"sernr", Text}}, "SELECT sernr FROM sernr WHERE artnr = ? ORDER BY sernr",
            {c.Int("artnr")});
}

void NeedAMPruefung(ServerCall &c)
{
    const auto row = c.Db().QueryOne("SELECT ampruefung FROM warenausgabe_einstellungen");
    c.Set("", row && row->at(0).toInt() != 0);
}

// One position to issue, checked against the stored document.
struct Issue
{
    qint64 bpnr;
    int posnr;
    qint64 artnr;
    double menge; // the stored position's quantity
    double liefermenge;
    QStringList serials;
};

QString Number(double value)
{
    return QString::number(value, 'g', 12);
}

// The sent rows with a quantity, each checked against the stored position: released, not more than
// is open, and with as many known serial numbers as pieces where the article needs them. A position
// may appear once.
std::vector<Issue> IssuesOf(Database &db, const SentTable &t, qint64 rechnr)
{
    std::vector<Issue> issues;
    QSet<int> positions;
    QSet<QString> serialsUsed;
    for (qsizetype i = 0; i < t.rows; ++i) {
        const int posnr = t.At("nr", i).toInt();
        const QJsonValue sent = t.At("liefermenge", i);
        const double liefermenge = sent.isNull() ? 0 : sent.toDouble(NAN);
        if (!std::isfinite(liefermenge) || liefermenge < 0)
            throw Refusal(QStringLiteral("Ungültige Liefermenge bei Position %1.").arg(posnr));
        if (liefermenge == 0)
            continue;
        if (positions.contains(posnr))
            throw Refusal(QStringLiteral("Position %1 ist doppelt angegeben.").arg(posnr));
        positions.insert(posnr);
        const auto stored = db.QueryOne(
                "SELECT p.bpnr, p.artnr, p.menge, p.menge - p.abgegangen, p.ausgabefreigabe, "
                "a.sernrrequired FROM belegpositionen p JOIN artikel a ON a.artnr = p.artnr "
                "WHERE p.rechnr = ? AND p.posnr = ?",
                {rechnr, posnr});
        if (!stored)
            throw Refusal(QStringLiteral("Beleg %1 hat keine Artikelposition %2.")
                                  .arg(rechnr)
                                  .arg(posnr));
        const double open = stored->at(3).toDouble();
        if (liefermenge > open + 1e-9)
            throw Refusal(QStringLiteral("Bei Position %1 sind nur noch %2 offen, nicht %3.")
                                  .arg(posnr)
                                  .arg(Number(open), Number(liefermenge)));
        if (stored->at(4).toInt() == 0)
            throw Refusal(QStringLiteral("Es liegt keine Ausgabefreigabe für Position %1 vor.")
                                  .arg(posnr));
        Issue issue{stored->at(0).toLongLong(), posnr,       stored->at(1).toLongLong(),
                    stored->at(2).toDouble(),   liefermenge, {}};
        if (stored->at(5).toInt() != 0) {
            for (const QString &s :
                 t.At("sernr", i).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!s.trimmed().isEmpty())
                    issue.serials << s.trimmed();
            if (liefermenge != std::floor(liefermenge)
                || issue.serials.size() != qsizetype(liefermenge))
                throw Refusal(QStringLiteral("Position %1 braucht %2 Seriennummern, angegeben "
                                             "sind %3.")
                                      .arg(posnr)
                                      .arg(Number(liefermenge))
                                      .arg(issue.serials.size()));
            for (const QString &s : issue.serials) {
                if (serialsUsed.contains(s))
                    throw Refusal(
                            QStringLiteral("Die Seriennummer %1 ist doppelt angegeben.").arg(s));
                serialsUsed.insert(s);
                if (!db.QueryOne("SELECT 1 FROM sernr WHERE artnr = ? AND sernr = ?",
                                 {issue.artnr, s}))
                    throw Refusal(QStringLiteral("Die Seriennummer %1 von Artikel %2 ist nicht "
                                                 "am Lager.")
                                          .arg(s)
                                          .arg(issue.artnr));
            }
        }
        issues.push_back(std::move(issue));
    }
    if (issues.empty())
        throw Refusal(QStringLiteral("Es ist keine Menge zum Ausgeben angegeben."));
    return issues;
}

// The delivery note over the issued quantities: the document's header, each position's share
// of its values, the serial numbers that went out.
qint64 WriteDeliveryNote(Database &db, const Session &s, qint64 rechnr,
                         const std::vector<Issue> &issues, qint64 filiale, qint64 lager)
{
    const double now = NowDay();
    const qint64 note
            = db.Query("INSERT INTO belege (art, rechnr2, redatzeit, anl_dat, filiale, lager, "
                       "firma, arbplatz, bearbeiter, vnr, kundnr, vkanal, nettoauftrag, info, "
                       "betreff, projektnr, summe, netto, rohertrag, ek, erledigt) "
                       "SELECT ?, ?, ?, ?, ?, ?, firma, ?, ?, vnr, kundnr, vkanal, nettoauftrag, "
                       "?, betreff, projektnr, 0, 0, 0, 0, ? FROM belege WHERE rechnr = ? "
                       "RETURNING rechnr",
                       {Sales::kLieferschein, Sales::NextRechnr2(db, Sales::kLieferschein, now),
                        now, now, filiale, lager, s.arbplz > 0 ? QVariant(s.arbplz) : QVariant(),
                        s.userNr,
                        QStringLiteral("Warenausgabe zu %1")
                                .arg(Sales::RequireDocument(db, int(rechnr)).rechnr2),
                        Sales::kDone, rechnr})
                      .at(0)
                      .at(0)
                      .toLongLong();
    for (const Issue &i : issues) {
        db.Exec("INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, menge, preis, "
                "rabatt, preiseinheit, mwst, brutto, netto, ek, lieferart, liefertyp, filiale, "
                "lager, abgegangen, ausgabefreigabe) "
                "SELECT ?1, posnr, sort, artnr, text, ?2, preis, rabatt, preiseinheit, mwst, "
                "round(brutto * ?3, 2), round(netto * ?3, 2), round(ek * ?3, 2), lieferart, 0, "
                "?4, ?5, ?2, 1 FROM belegpositionen WHERE bpnr = ?6",
                {note, i.liefermenge, i.liefermenge / i.menge, filiale, lager, i.bpnr});
        for (const QString &sernr : i.serials)
            db.Exec("INSERT INTO belegsernr (rechnr, posnr, sernr) VALUES (?, ?, ?)",
                    {note, i.posnr, sernr});
    }
    db.Exec("UPDATE belege SET summe = t.summe, netto = t.netto, ek = t.ek, "
            "rohertrag = round(t.netto - t.ek, 2), vatlist = t.vat "
            "FROM (SELECT round(sum(brutto), 2) AS summe, round(sum(netto), 2) AS netto, "
            "             round(sum(ek), 2) AS ek, "
            "             (SELECT json_group_array(json_array(mwst, v)) FROM "
            "               (SELECT mwst, round(sum(brutto - netto), 2) AS v "
            "                FROM belegpositionen WHERE rechnr = ?1 GROUP BY mwst)) AS vat "
            "      FROM belegpositionen WHERE rechnr = ?1) t WHERE rechnr = ?1",
            {note});
    return note;
}

// Books the rows' liefermenge: out of the issuing store (which may go below zero: the goods
// are in the customer's hands), serial numbers out of stock, a delivery note over it; the
// document is then done, partly done or still open. The delivery note's number.
void Ausgeben(ServerCall &c)
{
    Database &db = c.Db();
    const Session &s = c.GetSession();
    if (!Sales::HasRight(db, s.userNr, kIssueRight))
        throw Refusal(QStringLiteral("Keine Berechtigung für die Warenausgabe."));
    const qint64 waa = c.Int("waa");
    if (waa < 0 || waa >= kIssueKinds)
        throw Refusal(QStringLiteral("Unbekannte Art der Warenausgabe %1.").arg(waa));
    const qint64 rechnr = c.Int("aktrechnr");
    const qint64 filiale = c.Int("abgangfiliale");
    const qint64 lager = c.Int("abganglager");
    if (!db.QueryOne("SELECT 1 FROM lager WHERE filiale = ? AND lager = ?", {filiale, lager}))
        throw Refusal(QStringLiteral("Lager %1/%2 existiert nicht.").arg(filiale).arg(lager));
    const SentTable t = ReadSentTable(c.Json("_artikel"), "_artikel");
    t.Require({"rechnr", "nr", "liefermenge"});
    for (qsizetype i = 0; i < t.rows; ++i)
        if (qint64(t.At("rechnr", i).toDouble()) != rechnr)
            throw Refusal(QStringLiteral("Position %1 gehört nicht zu Beleg %2.")
                                  .arg(t.At("nr", i).toInt())
                                  .arg(rechnr));

    const qint64 note = InTransaction(db, [&] {
        // Checked inside the transaction, so that two issues of one document cannot both
        // take what is open.
        const Sales::DocumentHeader doc = Sales::RequireDocument(db, int(rechnr));
        if (doc.storniertvon || doc.stornozu)
            throw Refusal(QStringLiteral("Der Beleg %1 ist storniert.").arg(rechnr));
        if (doc.erledigt == Sales::kDone)
            throw Refusal(QStringLiteral("Dieser Beleg ist schon vollständig erledigt."));
        const std::vector<Issue> issues = IssuesOf(db, t, rechnr);
        for (const Issue &i : issues) {
            db.Exec("INSERT INTO bestand (artnr, filiale, lager, menge) VALUES (?1, ?2, ?3, -?4) "
                    "ON CONFLICT (artnr, filiale, lager) DO UPDATE SET menge = menge - ?4",
                    {i.artnr, filiale, lager, i.liefermenge});
            db.Exec("UPDATE belegpositionen SET abgegangen = abgegangen + ? WHERE bpnr = ?",
                    {i.liefermenge, i.bpnr});
            for (const QString &sernr : i.serials)
                db.Exec("DELETE FROM sernr WHERE artnr = ? AND sernr = ?", {i.artnr, sernr});
        }
        const qint64 nr = WriteDeliveryNote(db, s, rechnr, issues, filiale, lager);
        const auto state = db.QueryOne("SELECT coalesce(sum(abgegangen >= menge), 0), count(*), "
                                       "coalesce(sum(abgegangen > 0), 0) FROM belegpositionen "
                                       "WHERE rechnr = ? AND artnr IS NOT NULL",
                                       {rechnr});
        const int full = state->at(0).toInt(), all = state->at(1).toInt(),
                  some = state->at(2).toInt();
        db.Exec("UPDATE belege SET erledigt = ? WHERE rechnr = ?", {full == all ? Sales::kDone
                                                                    : some > 0  ? Sales::kPartlyDone
                                                                                : Sales::kOpen,
                                                                    rechnr});
        return nr;
    });
    c.Set("", note);
}

} // namespace

void RegisterWarenAusgabeMethods(MethodRegistry &r)
{
    const char *cls = "TWarenAusgabeMethodsDM";
    r.Add({cls, "VerkaufAktionPraefix", {{"", Ret, Table}}, Access::User, VerkaufAktionPraefix});
    r.Add({cls,
           "Artikel",
           {{"rechnr", In, Int},
            {"lknr", In, Int},
            {"iskommissionierung", In, Bool},
            {"", Ret, Table}},
           Access::User,
           Artikel});
    r.Add({cls,
           "Kommissionen",
           {{"rechnr", In, Int}, {"", Ret, Table}},
           Access::User,
           Kommissionen});
    r.Add({cls,
           "BelegEPOP",
           {{"rechnr", In, Int}, {"hasEPOP", Out, Bool}, {"", Ret, Int}},
           Access::User,
           BelegEPOP});
    r.Add({cls, "SerNr", {{"artnr", In, Int}, {"", Ret, Table}}, Access::User, SerNr});
    r.Add({cls, "NeedAMPruefung", {{"", Ret, Bool}}, Access::User, NeedAMPruefung});
    r.Add({cls,
           "Ausgeben",
           {{"_artikel", In, Table},
            {"waa", In, Int},
            {"aktrechnr", In, Int},
            {"abgangfiliale", In, Int},
            {"abganglager", In, Int},
            {"", Ret, Int}},
           Access::User,
           Ausgeben});
}
