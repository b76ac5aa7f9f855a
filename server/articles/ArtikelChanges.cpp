// TArtikelMethodsDM: the changes a user makes from the article's panels: the default price, the
// price of one list and its real-time coupling, five order and stock parameters, and the stock
// correction with its serial numbers. Each change needs the right of the screen that leads to
// it, and every change shows in the reads that list the value.

#include "articles/ArtikelSupport.h"
#include "core/PriceRights.h"
#include "core/Refusal.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

using namespace ArtikelSupport;

// A refusal for a user who lacks all of the given rights.
void RequireAnyRight(ServerCall &c, std::initializer_list<const char *> rights)
{
    for (const char *right : rights)
        if (c.Db().QueryOne("SELECT 1 FROM benutzer_rechte WHERE usernr = ? AND recht = ?",
                            {c.GetSession().userNr, QString::fromLatin1(right)}))
            return;
    throw Refusal(
            QStringLiteral("Keine Berechtigung für %1").arg(QString::fromLatin1(*rights.begin())));
}

double Price(const ServerCall &c, const char *name)
{
    const double p = c.Float(name);
    if (!std::isfinite(p) || p < 0)
        throw ServerError(500, QStringLiteral("Ungültiger Preis"));
    return p;
}

// Lists whose prices are not bound to another list follow the article's default price, with
// their mark-up, as long as their own price is still coupled.
void FollowDefaultPrice(ServerCall &c, qint64 artnr)
{
    c.Db().Exec("UPDATE artikelpreise SET brutto = round((SELECT a.brutto FROM artikel a "
                "WHERE a.artnr = artikelpreise.artnr) * (SELECT l.aufschlag FROM preislisten l "
                "WHERE l.listennr = artikelpreise.listennr), 2), normalbrutto = round((SELECT "
                "a.brutto FROM artikel a WHERE a.artnr = artikelpreise.artnr) * (SELECT "
                "l.aufschlag FROM preislisten l WHERE l.listennr = artikelpreise.listennr), 2) "
                "WHERE artnr = ? AND gekoppelt = 1 AND listennr NOT IN "
                "(SELECT abhaengig FROM preisliste_folge)",
                {artnr});
}

void UpdateDefaultPreis(ServerCall &c)
{
    // The calculation and the card's margin icon both lead here.
    RequireAnyRight(c, {"ArtikelstammOptionenKalkulation", "ArtikelstammKompakt"});
    RequireArtikel(c, c.Int("aArtNr"));
    const double preis = Price(c, "aPreis");
    InTransaction(c.Db(), [&] {
        c.Db().Exec("UPDATE artikel SET brutto = ? WHERE artnr = ?", {preis, c.Int("aArtNr")});
        FollowDefaultPrice(c, c.Int("aArtNr"));
    });
}

const QString kKeineBerechtigung = QStringLiteral("Keine Berechtigung für Preisänderung");

void UpdatePreis(ServerCall &c)
{
    RequireAnyRight(c, {"ArtikelstammDetailliert"});
    const qint64 artnr = c.Int("aArtNr");
    const qint64 liste = c.Int("aListeNr");
    RequireArtikel(c, artnr);
    const auto list = c.Db().QueryOne(
            "SELECT aenderbar, zugrifftyp, aufschlag FROM preislisten WHERE listennr = ?", {liste});
    if (!list)
        throw Refusal(QStringLiteral("Preisliste %1 existiert nicht").arg(liste));
    const int zugriff = list->at(1).toInt();
    if (!list->at(0).toBool() || (zugriff != 1 && zugriff != 3))
        throw Refusal(QStringLiteral("Die Preise der Preisliste %1 können nicht geändert werden")
                              .arg(liste));
    // The user's right on the list, as the client asks before it offers the list.
    if (!MayChangePrices(c.Db(), c.GetSession().userNr, liste))
        throw Refusal(kKeineBerechtigung);
    const double preis = Price(c, "aPreis");
    InTransaction(c.Db(), [&] {
        // A price typed for a list ends its coupling to the default price.
        c.Db().Exec("INSERT INTO artikelpreise (artnr, listennr, brutto, normalbrutto, "
                    "gekoppelt) VALUES (?1, ?2, ?3, ?3, 0) ON CONFLICT (artnr, listennr) DO "
                    "UPDATE SET brutto = ?3, normalbrutto = ?3, gekoppelt = 0",
                    {artnr, liste, preis});
        // The lists that follow this one in real time take the price with their mark-up,
        // unless someone typed a price of their own for them.
        c.Db().Exec("INSERT INTO artikelpreise (artnr, listennr, brutto, normalbrutto, "
                    "gekoppelt) SELECT ?1, f.abhaengig, round(?3 * l.aufschlag / ?4, 2), "
                    "round(?3 * l.aufschlag / ?4, 2), 1 FROM preisliste_folge f JOIN preislisten "
                    "l ON l.listennr = f.abhaengig WHERE f.listennr = ?2 AND true ON CONFLICT "
                    "(artnr, listennr) DO UPDATE SET brutto = excluded.brutto, normalbrutto = "
                    "excluded.normalbrutto WHERE gekoppelt = 1",
                    {artnr, liste, preis, list->at(2).toDouble()});
    });
}

// The lists that follow the given list in real time take its price again for the article.
void ResetKopplung(ServerCall &c)
{
    RequireAnyRight(c, {"ArtikelstammDetailliert"});
    RequireArtikel(c, c.Int("artnr"));
    c.Db().Exec("UPDATE artikelpreise SET gekoppelt = 1 WHERE artnr = ? AND listennr IN "
                "(SELECT abhaengig FROM preisliste_folge WHERE listennr = ?)",
                {c.Int("artnr"), c.Int("preisliste")});
}

// The numeric article fields a client may set by name: the order and stock parameters of the
// procurement panel. The name only picks one of these fixed statements; it never becomes part
// of the SQL text. The gross price ("brutto") is the default price: it needs the right on the
// default price list of the common information, and the coupled lists follow it.
struct Settable
{
    const char *field;
    const char *sql;
};
const Settable kSettable[] = {
        {"mbes", "UPDATE artikel SET mbes = ? WHERE artnr = ?"},
        {"sollbes", "UPDATE artikel SET sollbes = ? WHERE artnr = ?"},
        {"minbestellmenge", "UPDATE artikel SET minbestellmenge = ? WHERE artnr = ?"},
        {"vpe", "UPDATE artikel SET vpe = ? WHERE artnr = ?"},
        {"vpepflicht", "UPDATE artikel SET vpepflicht = ? WHERE artnr = ?"},
};

void UpdateArtikelValue(ServerCall &c)
{
    RequireAnyRight(c, {"ArtikelstammDetailliert"});
    const QString field = c.Text("fieldname");
    if (field.compare(QLatin1String("brutto"), Qt::CaseInsensitive) == 0) {
        const auto info = c.Db().QueryOne("SELECT defpreisliste FROM commoninfo WHERE id = 1");
        if (!MayChangePrices(c.Db(), c.GetSession().userNr, info ? info->at(0).toLongLong() : 0))
            throw Refusal(kKeineBerechtigung);
        const qint64 artnr = c.Int("artnr");
        RequireArtikel(c, artnr);
        const double preis = Price(c, "newval");
        InTransaction(c.Db(), [&] {
            c.Db().Exec("UPDATE artikel SET brutto = ? WHERE artnr = ?", {preis, artnr});
            FollowDefaultPrice(c, artnr);
        });
        return;
    }
    for (const Settable &s : kSettable) {
        if (field.compare(QLatin1String(s.field), Qt::CaseInsensitive) == 0) {
            RequireArtikel(c, c.Int("artnr"));
            const double v = c.Float("newval");
            if (!std::isfinite(v))
                throw ServerError(500, QStringLiteral("Ungültiger Wert"));
            c.Db().Exec(s.sql, {v, c.Int("artnr")});
            return;
        }
    }
    throw ServerError(500, QStringLiteral("Das Feld \"%1\" kann nicht geändert werden").arg(field));
}

QStringList SerialNumbers(const ServerCall &c)
{
    QStringList sernrs;
    for (const QJsonValue v : Fields(c, "sernrs").value(QStringLiteral("Values")).toArray())
        sernrs << v.toString();
    return sernrs;
}

// Books the correction into the session's store. For an article under serial-number control
// the pieces that leave must be in stock, and those that come in must be new; the booking and
// the serial numbers go in together or not at all.
void SaveBestandKorrektur(ServerCall &c)
{
    RequireAnyRight(c, {"ArtikelstammOptionenBestandKorr"});
    const qint64 artnr = c.Int("artnr");
    RequireArtikel(c, artnr);
    const Session &s = c.GetSession();
    const QStringList sernrs = SerialNumbers(c);
    const double menge = c.Float("korrekturmenge");
    if (!std::isfinite(menge))
        throw ServerError(500, QStringLiteral("Ungültige Menge"));
    if (!c.Db().QueryOne("SELECT 1 FROM bestandkorrekturarten WHERE bestandkorrekturartnr = ?",
                         {c.Int("korrekturart")}))
        throw Refusal(
                QStringLiteral("Unbekannte Bestandskorrekturart %1").arg(c.Int("korrekturart")));
    QStringList distinct = sernrs;
    distinct.removeDuplicates();
    if (c.Int("sernrrequired") == 2
        && (menge != std::trunc(menge) || distinct.size() != qsizetype(std::fabs(menge))
            || distinct.size() != sernrs.size()))
        throw Refusal(
                QStringLiteral("Für %1 Stück sind %1 Seriennummern nötig").arg(std::fabs(menge)));
    InTransaction(c.Db(), [&] {
        for (const QString &sn : sernrs) {
            const bool inStock = bool(c.Db().QueryOne(
                    "SELECT 1 FROM sernr WHERE artnr = ? AND sernr = ?", {artnr, sn}));
            if (menge < 0 && !inStock)
                throw Refusal(QStringLiteral("Seriennummer %1 ist nicht im Bestand").arg(sn));
            if (menge > 0 && inStock)
                throw Refusal(QStringLiteral("Seriennummer %1 ist schon im Bestand").arg(sn));
            if (menge > 0)
                c.Db().Exec("INSERT INTO sernr VALUES (?, ?)", {artnr, sn});
            else
                c.Db().Exec("DELETE FROM sernr WHERE artnr = ? AND sernr = ?", {artnr, sn});
        }
        c.Db().Exec("INSERT INTO bestandkorrekturen (artnr, filiale, lager, korrekturart, menge, "
                    "grund, usernr) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {artnr, s.filiale, s.lager, c.Int("korrekturart"), menge, c.Text("grund"),
                     s.userNr});
        // A store that never held the article gets its first stock row.
        c.Db().Exec("INSERT INTO bestand (artnr, filiale, lager, menge) VALUES (?1, ?2, ?3, ?4) "
                    "ON CONFLICT (artnr, filiale, lager) DO UPDATE SET menge = menge + ?4",
                    {artnr, s.filiale, s.lager, menge});
    });
}

} // namespace

void RegisterArtikelChanges(MethodRegistry &r)
{
    const char *cls = "TArtikelMethodsDM";
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("UpdatePreis", {{"aArtNr", In, Int}, {"aListeNr", In, Int}, {"aPreis", In, Float}}, UpdatePreis);
    add("UpdateDefaultPreis", {{"aArtNr", In, Int}, {"aPreis", In, Float}}, UpdateDefaultPreis);
    add("UpdateArtikelValue", {{"artnr", In, Int}, {"fieldname", In, Text}, {"newval", In, Float}}, UpdateArtikelValue);
    add("ResetKopplung", {{"artnr", In, Int}, {"preisliste", In, Int}}, ResetKopplung);
    add("SaveBestandKorrektur", {{"artnr", In, Int}, {"korrekturart", In, Int}, {"sernrrequired", In, Int}, {"korrekturmenge", In, Float}, {"grund", In, Text}, {"sernrs", In, Json}}, SaveBestandKorrektur);
    // clang-format on
}
