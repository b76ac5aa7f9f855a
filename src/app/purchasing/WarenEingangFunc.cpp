/*
 * Spreads the totals that each position of an article repeats over the positions of that article,
 * and picks the status pictures and the summary text. RecalculateCalcFields reads the unfiltered
 * table into plain rows, passes them to Allocate and writes the shares back. Allocate groups the
 * rows by receipt and article and walks them in row order, so a share depends on what earlier
 * positions took. The only state kept between calls is the pass counter.
 */
#include "app/purchasing/WarenEingangFunc.h"

#include "platform/MemTable.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

namespace WarenEingangFunc {

namespace {

std::atomic<long long> gPasses{0};

using TArticleKey = std::pair<int, int>; // receipt, article

// What is still free of an article's three totals while its positions take their shares.
struct TFree
{
    double bestellt = 0;
    double bestellungen = 0;
    double lieferschein = 0;
};

// The positions of one article in one receipt, in row order.
struct TGroup
{
    std::vector<int> rows;
    double sumEinkaufPosMenge = 0;
};

// Keeps a reference to the rows, not a copy: the vector must outlive the spreader and stay
// unchanged, as the groups hold indexes into it.
class TSpreader
{
public:
    explicit TSpreader(const std::vector<TPositionIn> &rows)
        : frows(rows)
    {
        for (int i = 0; i < int(rows.size()); ++i) {
            TGroup &g = fgroups[{rows[size_t(i)].wenr, rows[size_t(i)].artnr}];
            g.rows.push_back(i);
            g.sumEinkaufPosMenge += rows[size_t(i)].einkaufposmenge;
        }
    }

    const TGroup &GroupOf(int i) const
    {
        return fgroups.at({frows[size_t(i)].wenr, frows[size_t(i)].artnr});
    }

    // The first position of the group with the number nr (normally the row itself).
    const TPositionIn *FirstWithNr(const TGroup &g, int nr) const
    {
        for (int r : g.rows)
            if (frows[size_t(r)].nr == nr)
                return &frows[size_t(r)];
        // Not reached from SetCalcField, whose row is itself a member of the group it searches.
        return nullptr;
    }

    // What the article's other positions received beyond their own purchase positions.
    double ReachArtMengeSum(const TGroup &g, int nr) const
    {
        // Another position with purchase quantity 6 that received 8 adds 2; one that received 4
        // adds 0, not -2, so a shortfall never offsets a surplus. Only the first row numbered nr
        // is left out.
        double sum = 0;
        bool skipped = false;
        for (int r : g.rows) {
            const TPositionIn &p = frows[size_t(r)];
            if (!skipped && p.nr == nr) {
                skipped = true;
                continue;
            }
            if (p.einkaufposmenge < p.menge)
                sum += p.menge - p.einkaufposmenge;
        }
        return sum;
    }

    bool LastArtNrPos(const TGroup &g, int nr) const
    {
        return !g.rows.empty() && frows[size_t(g.rows.back())].nr == nr;
    }

    // One share of row i out of the free amount; field holds the plain value on entry.
    void SetCalcField(double &field, int i, double &free) const
    {
        // The field still holds the article's total here, so 0 means there is nothing to spread.
        if (field == 0)
            return;
        const TPositionIn &row = frows[size_t(i)];
        const TGroup &g = GroupOf(i);
        const TPositionIn *own = FirstWithNr(g, row.nr);
        const double bestellMenge = own ? own->bestellungenmenge : 0;
        // When the purchase positions add up to the order quantity, each position claims its own.
        // Example: total 10, purchase quantities 6 and 4, received 8 and 1. The first claims 6, is
        // raised to the received 8 and leaves 2 free; the second claims 4 less the other's surplus
        // of 2, which is 2.
        if (g.sumEinkaufPosMenge == bestellMenge) {
            field = (own ? own->einkaufposmenge : 0) - ReachArtMengeSum(g, row.nr);
            if (row.menge > field)
                field = row.menge;
        }
        // For the last position these steps cancel its own claim: free 2 and claim 5 give free -3,
        // then a share of 2, exactly what was left.
        free -= field;
        if (LastArtNrPos(g, row.nr))
            field += free;
        // The rest is negative when more was received than the total: 12 received of 10 leaves -2
        // for the last position, stored as 0.
        if (field < 0)
            field = 0;
    }

private:
    const std::vector<TPositionIn> &frows;
    std::map<TArticleKey, TGroup> fgroups;
};

// NaN is caught as well, because it would turn every quotient and product of the position into
// NaN.
double Packing(double v)
{
    return v == 0 || std::isnan(v) ? 1.0 : v;
}

} // namespace

double PackingContent(const QVariant &value)
{
    return value.isValid() && !value.isNull() ? Packing(value.toDouble()) : 1.0;
}

std::vector<TAllocation> Allocate(const std::vector<TPositionIn> &rows)
{
    const TSpreader spreader(rows);
    std::map<TArticleKey, TFree> free;
    std::vector<TAllocation> out(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        const TPositionIn &p = rows[size_t(i)];
        const double v = Packing(p.verpackung);
        // Each article's totals are taken once, at its first position of the receipt.
        const auto [it, fresh] = free.try_emplace({p.wenr, p.artnr});
        // The packing of the first position converts both order totals for the whole article; the
        // delivery-note quantity is taken undivided.
        if (fresh)
            it->second = {p.bestellt / v, p.bestellungenmenge / v, p.lieferscheinenmenge};
        TAllocation &a = out[size_t(i)];
        // With packing 12, a received quantity of 3 is 36 BE, and 24 BE ordered are 2 received
        // units.
        a.CalcMengeInBe = p.menge * v;
        a.CalcBestellt = p.bestellt / v;
        a.CalcBestellungenMenge = p.bestellungenmenge / v;
        a.CalcBestelltInBe = p.bestellt;
        a.CalcBestellungenMengeInBe = p.bestellungenmenge;
        a.CalcLieferscheinenMenge = p.lieferscheinenmenge;
        // A lone position keeps the plain totals set above. Otherwise each call draws on its own
        // free amount, which the article's next position finds reduced.
        if (spreader.GroupOf(i).rows.size() > 1) {
            spreader.SetCalcField(a.CalcBestellt, i, it->second.bestellt);
            spreader.SetCalcField(a.CalcBestellungenMenge, i, it->second.bestellungen);
            spreader.SetCalcField(a.CalcLieferscheinenMenge, i, it->second.lieferschein);
            // Derived again from the shares; otherwise the BE figures would still show the
            // article's whole total.
            a.CalcBestelltInBe = a.CalcBestellt * v;
            a.CalcBestellungenMengeInBe = a.CalcBestellungenMenge * v;
        }
    }
    return out;
}

namespace {

// Restores what the pass changed on the table, also when a step fails.
class TPassScope
{
public:
    // The current record is kept as a row index, read before the filter goes off, because record
    // numbers shift with the filter.
    explicit TPassScope(MemTable &q)
        : fq(q)
        , fafterPost(q.AfterPost())
        , ffiltered(q.Filtered())
        , frow(q.IsEmpty() ? -1 : q.CurrentRow())
    {
        fq.SetAfterPost({});
        fq.SetFiltered(false);
        fq.DisableControls();
    }
    ~TPassScope()
    {
        // A step that threw between Edit and Post leaves the record open; it is cancelled before
        // the handler is attached again.
        if (fq.State() == TableState::Edit || fq.State() == TableState::Insert)
            fq.Cancel();
        fq.SetAfterPost(fafterPost);
        fq.SetFiltered(ffiltered);
        fq.EnableControls();
        // Back to the record that was current, wherever the filter puts it now.
        for (int pos = 0; frow >= 0 && pos < fq.RecordCount(); ++pos)
            if (fq.RowAt(pos) == frow) {
                // Record numbers start at 1, positions at 0. A row that the filter hides is not
                // found, and no move is made.
                fq.SetRecNo(pos + 1);
                break;
            }
    }
    TPassScope(const TPassScope &) = delete;
    TPassScope &operator=(const TPassScope &) = delete;

private:
    MemTable &fq;
    MemTable::TableEvent fafterPost;
    bool ffiltered;
    int frow;
};

// Null reads as 0 here; the packing goes through PackingContent instead, where null means 1.
double Num(const MemField &f, int row)
{
    const QVariant v = f.VariantAt(row);
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

} // namespace

void RecalculateCalcFields(MemTable &Q)
{
    ++gPasses;
    {
        // Ends with the inner block, so RecalcAll runs with the filter, the handler and the
        // current record back in place.
        TPassScope scope(Q);
        const MemField &wenr = Q.FieldByName(QStringLiteral("WareneingangsNr"));
        const MemField &artnr = Q.FieldByName(QStringLiteral("ArtNr"));
        const MemField &nr = Q.FieldByName(QStringLiteral("Nr"));
        const MemField &menge = Q.FieldByName(QStringLiteral("Menge"));
        const MemField &bestellt = Q.FieldByName(QStringLiteral("Bestellt"));
        const MemField &bestellungen = Q.FieldByName(QStringLiteral("BestellungenMenge"));
        const MemField &lieferschein = Q.FieldByName(QStringLiteral("LieferscheinenMenge"));
        const MemField &posmenge = Q.FieldByName(QStringLiteral("EinkaufPosMenge"));
        const MemField &packing = Q.FieldByName(QStringLiteral("verpackung_inhalt"));
        std::vector<TPositionIn> rows;
        rows.reserve(size_t(Q.RecordCount()));
        for (int pos = 0; pos < Q.RecordCount(); ++pos) {
            const int row = Q.RowAt(pos);
            rows.push_back({int(Num(wenr, row)), int(Num(artnr, row)), int(Num(nr, row)),
                            Num(menge, row), Num(bestellt, row), Num(bestellungen, row),
                            Num(lieferschein, row), Num(posmenge, row),
                            PackingContent(packing.VariantAt(row))});
        }
        const std::vector<TAllocation> shares = Allocate(rows);
        MemField &mengeInBe = Q.FieldByName(QStringLiteral("CalcMengeInBe"));
        MemField &calcBestellt = Q.FieldByName(QStringLiteral("CalcBestellt"));
        MemField &calcBestellungen = Q.FieldByName(QStringLiteral("CalcBestellungenMenge"));
        MemField &calcLieferschein = Q.FieldByName(QStringLiteral("CalcLieferscheinenMenge"));
        MemField &bestelltInBe = Q.FieldByName(QStringLiteral("CalcBestelltInBe"));
        MemField &bestellungenInBe = Q.FieldByName(QStringLiteral("CalcBestellungenMengeInBe"));
        for (int pos = 0; pos < Q.RecordCount(); ++pos) {
            // The shares are matched by position alone, so this loop must meet the rows in the
            // same order as the reading loop.
            const TAllocation &a = shares[size_t(pos)];
            Q.SetRecNo(pos + 1);
            Q.Edit();
            mengeInBe.SetAsFloat(a.CalcMengeInBe);
            calcBestellt.SetAsFloat(a.CalcBestellt);
            calcBestellungen.SetAsFloat(a.CalcBestellungenMenge);
            calcLieferschein.SetAsFloat(a.CalcLieferscheinenMenge);
            bestelltInBe.SetAsFloat(a.CalcBestelltInBe);
            bestellungenInBe.SetAsFloat(a.CalcBestellungenMengeInBe);
            Q.Post();
        }
    }
    Q.RecalcAll();
}

long long AllocationPasses()
{
    return gPasses.load();
}

int EdiIcon(double lieferscheinenmenge, double menge, double calcLieferscheinenMenge,
            bool serialsRequired, int validSerials, bool allSerialsValid)
{
    // The article's whole total decides whether the note lists it, the position's share whether
    // the quantity fits: total 5, share 0 and nothing received gives 4, not 2.
    if (lieferscheinenmenge == 0)
        return 2;
    if (menge != calcLieferscheinenMenge)
        return 3;
    if (serialsRequired)
        return double(validSerials) == menge && allSerialsValid ? 4 : 3;
    return 4;
}

std::optional<int> BestellungIcon(double cb, double cbm, double m)
{
    if (cb == 0)
        return 6;
    // The order of the tests matters. With cb 10 and cbm 6, m of 4 gives 7, 6 gives 8, 8 gives 9,
    // 10 gives 10 and 12 gives 11; with cbm 10, m of 10 already stops at 8.
    const double least = std::min(cb, cbm);
    if (m < least)
        return 7;
    if (m == least)
        return 8;
    if (cbm > 0 && m > cbm && m < cb)
        return 9;
    if (cbm > 0 && m > cbm && m == cb)
        return 10;
    if (m >= cb)
        return 11;
    // Reached, for example, with cb 10, cbm 0 and m 5.
    return std::nullopt;
}

long long RoundHalfEven(double value)
{
    // nearbyint rounds in the current mode, which is to nearest, ties to even, unless changed.
    return (long long)std::nearbyint(value);
}

TSumLabel SumLabel(double announced, double scanned)
{
    TSumLabel label;
    // Compares the unrounded figures, so 10.4 announced and 10 scanned reads "10 / 10" but still
    // gets image 2.
    label.image = announced > scanned ? 2 : announced == scanned ? 4 : 3;
    label.text
            = QStringLiteral("%1 / %2").arg(RoundHalfEven(scanned)).arg(RoundHalfEven(announced));
    return label;
}

} // namespace WarenEingangFunc
