#pragma once

// The sales document store (tables in sampledata/100_sales_documents.sql) and the pricing of a
// document's positions. Positions travel as the client's contract objects (TArtikelItem,
// TVerkaufTextItem in a TArtikelList); the server keeps each one's fields as sent, prices it
// again and fills in what it computes, so a saved document reads back as it was written.
//
// Read API for other server classes (customer card, workshop): DocumentHeader, CustomerSums.

#include "core/ServerCore.h"
#include "sales/Pricing.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

class Database;

namespace Sales {

// TVerkaufTyp ordinals the server treats specially.
enum Kind : int { kRechnung = 1, kAuftrag = 2, kAngebot = 3, kLieferschein = 4 };
// TErledigt ordinals as stored in belege.erledigt.
enum Done : int { kOpen = 0, kDone = 1, kPartlyDone = 2 };

// One position: an article position or a text line, with its wire fields.
struct Position
{
    bool text = false;
    QJsonObject fields;

    int Id() const; // 0 when it has none
    void SetId(int id);
    int Artnr() const;
    double Menge() const; // 1 when the quantity is null
};

struct PositionList
{
    std::vector<Position> items;
    int maxsavedid = 0;
    // Length of the JSON text the list was read from: the answer that writes it back is about
    // as long.
    qsizetype textBytes = 0;
};

// Readers of the contract inputs; null gives an empty list or nothing. A malformed object is a
// 500 with a German message naming the parameter.
PositionList ReadArtikelList(const QByteArray &json, const char *parameter);
std::vector<Position> ReadNewPositions(const QByteArray &json, const char *parameter);
std::optional<Position> ReadArtikelItem(const QByteArray &json, const char *parameter);
// A TNullableDouble or TNullableInteger input; nothing for null or a null value.
std::optional<double> NullableNumber(const QByteArray &json, const char *parameter);
// Coupons and vouchers are not settled by this server: nil and empty lists pass, a list with
// entries is refused.
void RefuseNonEmptyList(const QByteArray &json, const char *what);

// The fields of an article position with the contract's defaults, for positions the server
// makes itself (the sample year's documents have no stored position).
QJsonObject NewArtikelFields();

// Writers of the outputs (ids numbered within each value).
QByteArray WriteArtikelList(const PositionList &list);
QByteArray WriteVatList(const std::vector<VatLine> &vat);
QByteArray WriteNullableInt(std::optional<int> value);
QByteArray WriteNullableDouble(std::optional<double> value);

// What pricing needs besides the positions.
struct PricingInput
{
    std::optional<int> kundnr;
    double datum = 0;
    int nettoauftrag = 0; // 0 automatic, 1 gross, 2 net
    std::optional<double> belegrabatt;
    int belegrabatttyp = 0; // 0 percent, 1 amount
};

struct PricedDocument
{
    PositionList positions;
    Totals totals;
    int nettoauftrag = 1;
    std::vector<Line> lines;        // one per article position, in position order
    std::vector<size_t> lineOf;     // index of each line's position
    std::vector<double> minPrices;  // per line: the article's minimum price, -1 when none
    std::vector<double> listPrices; // per line: the list price before discounts
};

// Gives every position without an id, and every new one, an id above all ids and maxsavedid;
// a new position with the id of an existing one replaces it. With group set, a new position
// of an article already in the list (and neither changed by hand nor with serial numbers)
// adds its quantity there.
void MergePositions(PositionList &list, std::vector<Position> added, bool group);

// Prices every article position and computes the totals. Raises "Preis nicht gefunden" when an
// article has no price valid on the date.
PricedDocument Price(Database &db, const Session &session, PositionList positions,
                     const PricingInput &in);

// The header row of a saved document, or nothing.
struct DocumentHeader
{
    int rechnr = 0;
    int art = 0;
    QString rechnr2;
    std::optional<int> kundnr;
    double summe = 0;
    double zahlsumme = 0;
    int erledigt = 0;
    std::optional<int> storniertvon;
    std::optional<int> stornozu;
};
std::optional<DocumentHeader> FindDocument(Database &db, int rechnr);
// The same; a 500 "Beleg n nicht gefunden." when there is none.
DocumentHeader RequireDocument(Database &db, int rechnr);

// Why a saved document may not be changed; empty when it may.
QString WhyNotEditable(Database &db, const DocumentHeader &doc);

// The next yearly number of a kind ("R2025-00042"); taken inside the writing transaction.
QString NextRechnr2(Database &db, int belegart, double datum);

// A user's right on documents ("Aendern", "Stornieren", "Preissenkung", "Mindestpreis") and
// whether the user may write documents of a kind.
bool HasRight(Database &db, int usernr, const char *right);
bool MayUseKind(Database &db, int usernr, int belegart);

// Per customer: number of documents and gross turnover of invoices (cancellations included).
struct CustomerSums
{
    int belege = 0;
    double umsatz = 0;
};
CustomerSums SumsOfCustomer(Database &db, int kundnr);

} // namespace Sales
