#pragma once

// The warehouse model that the logistics handlers share: who calls (the workplace, its rights,
// its vehicle's areas), refusals the worker is shown, transactions, places and containers, the
// relocation record as the screens read it, and the one routine that books stock.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

#include <QString>

#include <optional>
#include <vector>

namespace Lager {

using Row = Database::Row;

// Relocation kinds (the wire's TUmlagerungTyp).
enum Typ : int {
    kUmlagerung = 0,
    kNachschub = 1,
    kFehlbestand = 2,
    kEPO = 3,
    kMEPO = 4,
    kIntercompany = 5,
    kAbholung = 6,
    kAuftrag = 7,
    kRuecksendung = 8
};

// Place kinds (lagerplaetze.platzart).
enum Platzart : int {
    kFestregal = 0,
    kBlock = 1,
    kWareneingang = 2,
    kCrossDocking = 3,
    kUebergabe = 4,
    kVersand = 5
};

// Record states (lagerplatzumlagerung.status).
enum Status : int { kOffen = 0, kQuelleBestaetigt = 1, kGebucht = 2, kAufgegeben = 3 };

// Bounds on what a client may send.
inline constexpr int kMaxListEntries = 1000;
inline constexpr int kMaxBarcodeChars = 50;
inline constexpr double kMaxMenge = 100000;

// A refusal the worker reads as it stands: the server's business-message marker makes the
// client show the text unchanged instead of asking to call support.
[[noreturn]] void Refuse(const QString &text);

// The calling workplace: a logged-on user whose request names the session's workplace in its
// header. State is per workplace, so a call without one is refused.
int Workplace(ServerCall &c);
// The named right of the logged-on user (as the screens name it); refused otherwise.
void RequireRight(ServerCall &c, const char *right);
// A barcode or scan as sent, trimmed; refused when longer than kMaxBarcodeChars.
QString Scan(ServerCall &c, const char *name);
// A TIntegerArray input, refused beyond kMaxListEntries entries.
std::vector<int> IdList(ServerCall &c, const char *name);
QByteArray IdListJson(const std::vector<int> &ids);

// A data set a screen sent: read only by the named columns, each of the given wire type
// (Decl::Int, Float, Text or Bool; null is accepted for every type), at most kMaxSentRows rows.
// A missing column, a wrong value or too many rows is a 400 naming it.
inline constexpr int kMaxSentRows = 10000;
struct SentColumn
{
    const char *name;
    int type;
};
Support::SentTable SentRows(ServerCall &c, const char *param,
                            std::initializer_list<SentColumn> columns);
qint64 IntAt(const Support::SentTable &t, const char *name, qsizetype row);
QString TextAt(const Support::SentTable &t, const char *name, qsizetype row);
// The items of a generic-list input (TList<...>), refused beyond kMaxListEntries.
QJsonArray ListItems(ServerCall &c, const char *name);
// A quantity a client sends: refused outside [0, kMaxMenge] (or (0, kMaxMenge] when not
// zeroAllowed).
double Quantity(double menge, bool zeroAllowed);
std::optional<qint64> OptOf(const QVariant &v);
QVariant Opt(const std::optional<qint64> &v);

// The areas the workplace's vehicle was logged on with; empty when no vehicle is logged on.
std::vector<int> VehicleAreas(Database &db, int arbplz);

// A place by its barcode or its check code; nothing when unknown.
std::optional<Row> PlaceByScan(Database &db, const QString &scan);
// A container by barcode; nothing when unknown. Columns: lagerbehaelternr, barcode,
// lagerplatznr, lagermassnr, kommpalette.
std::optional<Row> ContainerByBarcode(Database &db, const QString &barcode);
std::optional<Row> ContainerByNr(Database &db, qint64 nr);
// An article by article number or any of its EANs; nothing when unknown.
std::optional<int> ArticleByCode(Database &db, const QString &code);

// A free fixed-shelf place for a container of the measure: no stock, no container, no picking
// article, not blocked, not the target of an open record; first on the route. inAreas restricts
// to those areas, notInAreas excludes them (both may be empty). Columns: lagerplatznr, barcode,
// bez, lagerbereichnr.
std::optional<Row> FreePlace(Database &db, std::optional<qint64> massnr,
                             const std::vector<int> &inAreas, const std::vector<int> &notInAreas);

// The relocation record as the put-away, relocation and replenishment screens read it (also
// what ActiveUmlagerung answers): one row, or none for nr 0.
TableResult RelocationTable(Database &db, qint64 nr);
// The open record (status 0 or 1) the workplace holds: lagerplatzumlagerungnr, umlagerungtyp,
// status, lagerbehaelternr, von_platz, artnr, menge, ziel_platz, isinwe, kommposnr, lknr.
std::optional<Row> HeldRecord(Database &db, int arbplz);
// The held record with the number the client sent; refused when the workplace does not hold it.
Row RequireHeldRecord(Database &db, int arbplz, qint64 nr);

// A new container named prefix-number, on the place (or on none) and, for picking, marked as a
// picking pallet. Returns its number.
qint64 NewContainer(Database &db, const QString &prefix, const QVariant &platz, bool kommpalette);

// The goods-receipt place new pallets are put on; refused when the warehouse has none.
qint64 StandardWEPlatz(Database &db);
// A container still at goods receipt: on no place or on a goods-receipt place.
bool AtGoodsReceipt(Database &db, qint64 behaelter);

// The one booking routine. Every movement of stock goes through it inside the caller's
// transaction and leaves a journal line; stock never goes negative.
struct Ort
{
    std::optional<qint64> behaelter;
    std::optional<qint64> platz;
    bool IsNone() const { return !behaelter && !platz; }
};

struct Buchung
{
    int arbplz = 0;
    const char *art = ""; // what the line is for: "umlagerung", "kommission", "fehlbestand", ...
    qint64 artnr = 0;
    QString sernr;
    double menge = 0;
    Ort von;  // none: the stock enters the warehouse
    Ort nach; // none: the stock leaves the warehouse
    std::optional<qint64> umlagerungnr;
};

void Buchen(Database &db, const Buchung &b);
// Moves a container with everything in it onto a place: one journal line per stock row.
void BehaelterBewegen(Database &db, int arbplz, qint64 behaelter, qint64 platz,
                      std::optional<qint64> umlagerungnr);
// The stock of an article in a container or loose on a place (all serial numbers).
double Menge(Database &db, const Ort &ort, qint64 artnr);

} // namespace Lager
