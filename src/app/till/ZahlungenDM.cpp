/*
 * Holds an entered and a counted amount for each account row and derives the open, returned and
 * paid state from their sums. Add resets the counted amounts to the entered ones, and IsPaid then
 * cuts them by the excess. The list and the item callback hand out counted amounts, so after an
 * over-payment they need that cut to have run first.
 */
#include "app/till/ZahlungenDM.h"

#include "shared/VerkaufDSShared.h"

#include <cmath>

qint64 TZahlungenDM::Cents(double value)
{
    // Rounds instead of truncating: 0.29 * 100.0 is slightly below 29 as a double and must still
    // give 29.
    return qint64(std::llround(value * 100.0));
}

void TZahlungenDM::UpdateTargetSum(double atargetsum)
{
    ftarget = Cents(atargetsum);
}

qint64 TZahlungenDM::Sum(qint64 TRow::*field) const
{
    qint64 sum = 0;
    for (const TRow &row : frows)
        sum += row.*field;
    return sum;
}

void TZahlungenDM::Add(int kontonr, const QString &kontobez, double val, bool barzurueckmoeglich)
{
    // A new amount may change what is over: the take-back is worked out afresh.
    ApplyOriginalZahlungen();
    TRow *row = nullptr;
    for (TRow &candidate : frows)
        if (candidate.kontonr == kontonr)
            row = &candidate;
    if (!row) {
        frows.push_back({});
        row = &frows.back();
    }
    const qint64 cents = Cents(val);
    row->kontonr = kontonr;
    row->barzurueckmoeglich = barzurueckmoeglich;
    row->originalzahlung += cents;
    row->val += cents;
    row->kontobez = kontobez;
}

bool TZahlungenDM::IsPaid()
{
    UpdateZahlungenIfGreaterThanTotalSum();
    // NotPaidSum stops at 0, so an excess that no row can give back still counts as paid.
    return ftarget != 0 && NotPaidSum() == 0;
}

double TZahlungenDM::NotPaidSum() const
{
    const qint64 open = ftarget - Sum(&TRow::val);
    return open >= 0 ? Money(open) : 0;
}

double TZahlungenDM::CashBackSum() const
{
    const qint64 back = ftarget - Sum(&TRow::originalzahlung);
    return back <= 0 ? Money(back) : 0;
}

void TZahlungenDM::ApplyOriginalZahlungen()
{
    for (TRow &row : frows)
        row.val = row.originalzahlung;
}

// With a target of 5000, a reducible row of 1500 and a fixed one of 5500, the rest is 2000: the
// first row drops to 0 and the fixed row stays.
void TZahlungenDM::UpdateZahlungenIfGreaterThanTotalSum()
{
    qint64 sum = Sum(&TRow::val);
    for (TRow &row : frows) {
        if (sum <= ftarget)
            break;
        if (!row.barzurueckmoeglich)
            continue;
        const qint64 rest = sum - ftarget;
        const qint64 reduced = row.val - rest;
        if (reduced > 0) {
            sum -= rest;
            row.val = reduced;
        } else {
            sum -= row.val;
            row.val = 0;
        }
    }
}

std::unique_ptr<TZahlungList> TZahlungenDM::CreateZahlungList() const
{
    auto list = std::make_unique<TZahlungList>();
    for (const TRow &row : frows) {
        TZahlungItem item;
        item.fkontonr = row.kontonr;
        item.fbetrag = Money(row.val);
        list->Add(item);
    }
    return list;
}

void TZahlungenDM::GenItems(const TGetItemCallback &itemcallback) const
{
    for (const TRow &row : frows)
        itemcallback(row.kontonr, row.kontobez, Money(row.val));
}
