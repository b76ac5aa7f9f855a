/*
 * Keeps one article's gross price, net price, discount and margin consistent when one of them
 * changes. The setters work on a copy of the row and store it once the new margin or price could
 * be computed, which is how a refused value leaves the old row intact. EK supplies the purchase
 * price for each margin. The two tables are not refreshed by the setters, so they must be
 * calculated again after a change.
 */
#include "app/articlecard/KalkulationRules.h"

#include <cmath>

std::optional<double> TKalkulationRules::DBFromVK(double vk, int mwst, double ek)
{
    // A gross price of 119 at 19 % is 100 net; with a purchase price of 60 the margin is 40 %.
    const double netto = vk * 100 / (100 + mwst);
    if (netto == 0 || !std::isfinite(netto))
        return std::nullopt;
    return (netto - ek) * 100 / netto;
}

std::optional<double> TKalkulationRules::VKFromDB(double db, int mwst, double ek)
{
    if (db == 100 || !std::isfinite(db))
        return std::nullopt;
    // The reverse of DBFromVK: a purchase price of 60 and a margin of 40 % give 60 * 100 / 60 =
    // 100 net, or 119 gross at 19 %.
    const double netto = ek * 100 / (100 - db);
    return (100 + mwst) * netto / 100;
}

int TKalkulationRules::WholeMwst(double mwst)
{
    // Halves to the even neighbour, as the server's own rounding does.
    return std::isfinite(mwst) ? int(std::nearbyint(mwst)) : 0;
}

double TKalkulationRules::EK() const
{
    switch (fbasis) {
    case TEKBasis::LetztZugang:
        return frow.letztzugangpreis;
    case TEKBasis::LetztBestell:
        return frow.letztbestellpreis;
    case TEKBasis::Custom:
        return frow.customEK;
    case TEKBasis::AktEK:
        break;
    }
    return frow.aktEK;
}

std::optional<double> TKalkulationRules::DBOfBruttoNR(const TKalkulationRow &row) const
{
    // EK reads frow and not the row passed in, which works because the setters change no purchase
    // price in their copy.
    return DBFromVK(row.BruttoNR(), row.mwst, EK());
}

bool TKalkulationRules::TakeWithDB(TKalkulationRow row)
{
    const auto db = DBOfBruttoNR(row);
    if (!db)
        return false;
    row.db = *db;
    frow = row;
    return true;
}

bool TKalkulationRules::SetBrutto(double value)
{
    TKalkulationRow row = frow;
    row.brutto = value;
    row.netto = value * 100 / (100 + row.mwst);
    return TakeWithDB(row);
}

bool TKalkulationRules::SetNetto(double value)
{
    TKalkulationRow row = frow;
    row.netto = value;
    row.brutto = (100 + row.mwst) * value / 100;
    return TakeWithDB(row);
}

bool TKalkulationRules::SetRabatt(double value)
{
    TKalkulationRow row = frow;
    row.rabatt = value;
    return TakeWithDB(row);
}

bool TKalkulationRules::SetDB(double value)
{
    if (frow.rabatt == 100)
        return false;
    const auto bruttoNR = VKFromDB(value, frow.mwst, EK());
    if (!bruttoNR)
        return false;
    TKalkulationRow row = frow;
    row.db = value;
    // Undoes the discount to find the list price: 119 after 15 % off comes from 119 * 100 / 85 =
    // 140.
    row.brutto = *bruttoNR * 100 / (100 - row.rabatt);
    row.netto = row.brutto * 100 / (100 + row.mwst);
    frow = row;
    return true;
}

bool TKalkulationRules::SetBasis(TEKBasis basis)
{
    fbasis = basis;
    // Without a price there is no margin to measure; the basis is still the user's choice.
    const auto db = DBOfBruttoNR(frow);
    if (!db)
        return false;
    frow.db = *db;
    return true;
}

void TKalkulationRules::CalculateVKWithRabatt()
{
    // Discounts run from 0 to 99 and keep their place in the table; later calls overwrite just the
    // computed columns.
    if (frabatt.empty()) {
        frabatt.resize(kTableRows);
        for (int i = 0; i < kTableRows; ++i)
            frabatt[i].rabatt = i;
    }
    const double bruttoNR = frow.BruttoNR();
    for (TRabattZeile &z : frabatt) {
        z.vkbrutto = (100 - z.rabatt) * bruttoNR / 100;
        z.db = DBFromVK(z.vkbrutto, frow.mwst, EK());
        z.rohertrag.reset();
        // The first factor is one percent of the net price, so 119 gross at 19 % with a margin of
        // 40 earns 1 * 40 = 40.
        if (z.db)
            z.rohertrag = z.vkbrutto / (100 + frow.mwst) * *z.db;
    }
}

void TKalkulationRules::CalculateVKWithDB()
{
    // Margins stop at 99, which keeps the divisor 100 - db in VKFromDB above 0.
    if (fdb.empty()) {
        fdb.resize(kTableRows);
        for (int i = 0; i < kTableRows; ++i)
            fdb[i].db = i;
    }
    for (TDBZeile &z : fdb) {
        z.vkbrutto = VKFromDB(z.db, frow.mwst, EK());
        z.rohertrag.reset();
        if (z.vkbrutto)
            z.rohertrag = *z.vkbrutto / (100 + frow.mwst) * z.db;
    }
}
