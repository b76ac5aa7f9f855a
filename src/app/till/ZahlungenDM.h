#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TZahlungList;

// The payments of one till sale against its target sum (the basket's gross total): one row per
// payment account with the amount as entered and the amount that counts. When the payments
// exceed the target, the excess is taken back from the accounts that may give change, in row
// order; accounts that may not are never reduced.
//
// Amounts are held in whole cents: summing 33.33 + 33.33 + 33.34 as doubles can leave a tiny
// open amount, and the sale would never be paid.
class TZahlungenDM
{
public:
    struct TRow
    {
        int kontonr = 0;
        QString kontobez;
        bool barzurueckmoeglich = false;
        qint64 val = 0;             // cents that count against the target
        qint64 originalzahlung = 0; // cents as entered
    };
    using TGetItemCallback = std::function<void(int kontonr, const QString &kontobez, double val)>;

    // Empties the payments; the target stays.
    void Init() { frows.clear(); }
    void UpdateTargetSum(double atargetsum);
    double TargetSum() const { return Money(ftarget); }

    // Books an amount on an account (a second amount on the same account adds to its row).
    void Add(int kontonr, const QString &kontobez, double val, bool barzurueckmoeglich);
    // Takes an over-payment back first; then whether the payments cover a target above 0.
    bool IsPaid();
    double CurrentSum() const { return Money(Sum(&TRow::val)); }
    double CurrentSumOriginal() const { return Money(Sum(&TRow::originalzahlung)); }
    // What is still to pay (0 or more).
    double NotPaidSum() const;
    // The change to give, as 0 or a negative amount.
    double CashBackSum() const;
    void ApplyOriginalZahlungen();
    void UpdateZahlungenIfGreaterThanTotalSum();
    // The payments as the server takes them, in row order.
    std::unique_ptr<TZahlungList> CreateZahlungList() const;
    void GenItems(const TGetItemCallback &itemcallback) const;

    const std::vector<TRow> &Rows() const { return frows; }
    bool IsEmpty() const { return frows.empty(); }

    static qint64 Cents(double value);
    static double Money(qint64 cents) { return double(cents) / 100.0; }

private:
    qint64 Sum(qint64 TRow::*field) const;

    std::vector<TRow> frows;
    qint64 ftarget = 0;
};
