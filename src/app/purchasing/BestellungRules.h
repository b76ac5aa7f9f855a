#pragma once

#include "shared/SearchEinkaufBuchTypes.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MemTable;

// The rules of purchase orders and the purchase book that need no widget: the first quantity an
// added article gets, the packing-unit check of a typed quantity, the sort fields of the book
// and what one page of the book's search sends.
namespace BestellungRules {

// The figures of an article that decide its first quantity.
struct TFirstMengeInput
{
    std::optional<double> bestellprognose; // null when the server has no forecast
    double bestellvorschlag = 0;
    double bestellanf = 0;
    double minbestellmenge = 0;
    double vpe = 0;
    bool vpePflicht = false;
};

// The forecast when the order-rhythm option is on and there is one; else the proposal less the
// open requests when positive; else the minimum order quantity when positive; else the packing
// unit when quantities are bound to it; else 1.
double FirstMenge(const TFirstMengeInput &in, bool bestellRythmus);

// What the packing-unit check makes of a typed quantity: taken as it is, or refused with the two
// nearest quantities that are allowed.
struct TMengeCheck
{
    bool accepted = true;
    double lower = 0;
    double upper = 0;
};

// With the packing-unit obligation a quantity is allowed when it reaches the minimum order
// quantity and exceeds it by whole packing units; below the minimum the minimum and one unit
// more are offered. Without the obligation, or without a packing unit, any quantity is taken.
TMengeCheck CheckMenge(double menge, double vpe, double minbestellmenge, bool vpePflicht);

// One supplier of an order at its close-out: the sum of its rows, with the conditions of its
// first row.
struct TLieferantSumme
{
    int kontonr = 0;
    QString lieferant;
    double summe = 0;
    double mbeswert = 0;
    bool mbeswertpflicht = false;
    double mbeswertzuschlag = 0;
    double freiHausGrenze = 0;
};

// The order's suppliers (fields of the order table) in the order of their first row.
std::vector<TLieferantSumme> SummenJeLieferant(const MemTable &order);

// The close-out's verdict on a supplier or on the whole order.
enum TAbschlussStatus { asErfuellt = 0, asFrage = 1, asVerweigert = 2 };

// Below a minimum order value: a question, or a refusal when the minimum is obligatory; from
// the minimum on but below the free-delivery limit: a question; else met. A minimum or limit of
// 0 is always met.
TAbschlussStatus LieferantStatus(const TLieferantSumme &lieferant);
// A refused supplier refuses the order; else any question asks; else met.
TAbschlussStatus GesamtStatus(const std::vector<TAbschlussStatus> &status);

// The purchase-book kinds without their prefix, in ordinal order.
const QStringList &EinkaufArten();

// The sort field of a sort item's text ("RechNr", "Name", "Summe", "Datum", "Lieferant"),
// compared in lower case; none for any other text.
std::optional<TEinkaufbuchOrderByField> SortFieldOf(const QString &itemText);

inline constexpr int kPageLength = 100;

// Everything one page of the purchase-book search sends, taken on the GUI thread when the page
// is asked for; the worker reads only its copy.
struct TEBuchRequest
{
    QString kriteriumid;
    QString searchtext;
    std::vector<qint32> filialen;
    int art = 0;
    bool searchMine = false;
    QDate day;
    std::vector<std::pair<TEinkaufbuchOrderByField, bool>> orderby; // (field, descending)
};

// One page (from 1) of the search; an empty text searches the request's day only. Worker thread.
std::unique_ptr<MemTable> FetchPage(const TEBuchRequest &request, int page, bool &more);

} // namespace BestellungRules
