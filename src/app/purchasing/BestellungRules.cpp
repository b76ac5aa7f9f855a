/*
 * Holds the purchasing rules that need no screen: the first quantity of an article, the check
 * against packing units, the totals and order status per supplier, and the paged search of the
 * purchase book. For the closing check, SummenJeLieferant groups the order rows, LieferantStatus
 * judges each group and GesamtStatus merges the results. The functions keep no state between
 * calls; apart from FetchPage, which asks the server, they work only on what they are given.
 */
#include "app/purchasing/BestellungRules.h"

#include "api/ClientModule2.h"
#include "api/SearchEinkaufBuchMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"
#include "shared/SearchEinkaufBuchSpecialFields.h"

#include <algorithm>
#include <cmath>

namespace BestellungRules {

namespace {

// Quantities are typed with at most a few decimals; a remainder below this is no remainder.
constexpr double kTolerance = 1e-9;

} // namespace

// The first rule that applies wins. A proposal of 12 with 5 already requested gives 7; with 12
// requested nothing is left, and a minimum of 10 gives 10. A forecast is taken as it stands, even
// when it is 0.
double FirstMenge(const TFirstMengeInput &in, bool bestellRythmus)
{
    if (bestellRythmus && in.bestellprognose)
        return *in.bestellprognose;
    if (in.bestellvorschlag - in.bestellanf > 0)
        return in.bestellvorschlag - in.bestellanf;
    if (in.minbestellmenge > 0)
        return in.minbestellmenge;
    if (in.vpePflicht)
        return in.vpe;
    return 1;
}

// Valid quantities are the minimum plus whole packing units; otherwise the nearest ones below and
// above are returned. With a minimum of 10 and a unit of 6, 15 gives 10 and 16, while 7 lies below
// the minimum and also gives 10 and 16. Without vpePflicht the minimum is not checked either.
TMengeCheck CheckMenge(double menge, double vpe, double minbestellmenge, bool vpePflicht)
{
    // A packing unit of 0 binds nothing (and must not be divided by).
    if (!vpePflicht || !(vpe > 0))
        return {};
    const double min = std::max(minbestellmenge, 0.0);
    if (menge < min - kTolerance)
        return {false, min, min + vpe};
    double rest = std::fmod(menge - min, vpe);
    // Rounding can leave the remainder just under a full unit: fmod of 0.3 by 0.1 gives about 0.1,
    // not 0. Hence both ends are tested.
    if (rest < kTolerance || vpe - rest < kTolerance)
        return {};
    const double lower = menge - rest;
    return {false, lower, lower + vpe};
}

// Gives one entry per kontonr, in the order the suppliers first appear. Rows without a number fall
// together under 0.
std::vector<TLieferantSumme> SummenJeLieferant(const MemTable &order)
{
    std::vector<TLieferantSumme> result;
    const auto value = [&order](const char *name, int row) {
        return order.FieldByName(QLatin1String(name)).VariantAt(row);
    };
    for (int pos = 0; pos < order.RecordCount(); ++pos) {
        const int row = order.RowAt(pos);
        const int kontonr = value("kontonr", row).toInt();
        const double summe = value("rechEK_BESum", row).toDouble();
        auto known
                = std::find_if(result.begin(), result.end(), [kontonr](const TLieferantSumme &l) {
                      return l.kontonr == kontonr;
                  });
        if (known != result.end()) {
            known->summe += summe;
            continue;
        }
        // Name and conditions come from the supplier's first row; later rows only add to the sum.
        result.push_back({kontonr, value("lieferant", row).toString(), summe,
                          value("mbeswert", row).toDouble(), value("mbeswertpflicht", row).toBool(),
                          value("mbeswertzuschlag", row).toDouble(),
                          value("FreiHausGrenze", row).toDouble()});
    }
    return result;
}

// With a minimum value of 100 and a limit of 250, a sum of 80 is refused if the minimum is binding
// and otherwise asked about, 180 is asked about, and exactly 250 is fulfilled.
TAbschlussStatus LieferantStatus(const TLieferantSumme &l)
{
    if (l.summe < l.mbeswert)
        return l.mbeswertpflicht ? asVerweigert : asFrage;
    if (l.summe < l.freiHausGrenze)
        return asFrage;
    return asErfuellt;
}

// One refusal outweighs everything and ends the loop; a question outweighs fulfilled. An empty
// list counts as fulfilled.
TAbschlussStatus GesamtStatus(const std::vector<TAbschlussStatus> &status)
{
    TAbschlussStatus result = asErfuellt;
    for (TAbschlussStatus s : status) {
        if (s == asVerweigert)
            return asVerweigert;
        if (s == asFrage)
            result = asFrage;
    }
    return result;
}

const QStringList &EinkaufArten()
{
    static const QStringList arten{"Alles",
                                   "Zugang",
                                   "Bestellung",
                                   "Bestellwunsch",
                                   "Dispo",
                                   "VirtuelleBestellung",
                                   "Preisanfrage",
                                   "Lieferngebot",
                                   "BestellQuittierung",
                                   "Kommissionszugang",
                                   "Warenkorb"};
    return arten;
}

// Upper and lower case do not matter, but surrounding spaces do: "Datum" is found, " Datum" is
// not.
std::optional<TEinkaufbuchOrderByField> SortFieldOf(const QString &itemText)
{
    const QString text = itemText.toLower();
    if (text == QLatin1String("rechnr"))
        return TEinkaufbuchOrderByField::eobrechnr;
    if (text == QLatin1String("name"))
        return TEinkaufbuchOrderByField::eobname;
    if (text == QLatin1String("summe"))
        return TEinkaufbuchOrderByField::eobsumme;
    if (text == QLatin1String("datum"))
        return TEinkaufbuchOrderByField::eobdatum;
    if (text == QLatin1String("lieferant"))
        return TEinkaufbuchOrderByField::eoblieferant;
    return std::nullopt;
}

std::unique_ptr<MemTable> FetchPage(const TEBuchRequest &request, int page, bool &more)
{
    const auto filialen = TIntegerArray::CreateFrom(request.filialen);
    TEinkaufbuchOrderBy order;
    // Keeps the sort fields in the order of the request.
    for (const auto &[field, desc] : request.orderby)
        order.orderbyitems.emplace_back(field, desc);
    // The client gets plain pointers to filialen and order, which live until this call returns.
    // Through the reference more, the call can report back to the caller.
    return ClientModule2->GetSearchEinkaufBuchMethodsDMClient()->SearchEinkaufBuch(
            request.kriteriumid, request.searchtext, filialen.get(), request.art,
            request.searchMine, request.searchtext.isEmpty(), DayNumber::FromDate(request.day),
            &order, kPageLength, page, more);
}

} // namespace BestellungRules
