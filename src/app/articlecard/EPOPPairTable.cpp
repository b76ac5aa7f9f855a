/*
 * Keeps the collected pairs and one current row, the target of the next entry. PutArtikel and
 * PutLabel fill the missing half of that row or append a new one through CurrentOrNew, which then
 * makes the new row current. fcurrent is either -1 or a valid index into frows, and a method that
 * adds or removes rows has to keep it so.
 */
#include "app/articlecard/EPOPPairTable.h"

const TEPOPPair *TEPOPPairTable::Current() const
{
    return fcurrent < 0 ? nullptr : &frows.at(size_t(fcurrent));
}

void TEPOPPairTable::SetCurrent(int index)
{
    if (index >= 0 && index < Count())
        fcurrent = index;
}

TEPOPPair &TEPOPPairTable::CurrentOrNew(bool takeCurrent)
{
    if (!takeCurrent || fcurrent < 0) {
        frows.emplace_back();
        fcurrent = Count() - 1;
    }
    return frows.at(size_t(fcurrent));
}

void TEPOPPairTable::PutArtikel(const TEPOPArtikel &artikel)
{
    const TEPOPPair *current = Current();
    // The condition is evaluated before the call; afterwards current must not be used, as
    // emplace_back may have moved the rows.
    TEPOPPair &row = CurrentOrNew(current && !current->artnr);
    row.artnr = artikel.artnr;
    row.fabrikat = artikel.fabrikat;
    row.artbez = artikel.artbez;
    row.artean = artikel.ean;
}

void TEPOPPairTable::PutLabel(const TEPOPLabel &label, const std::optional<TEPOPArtikel> &artikel)
{
    const TEPOPPair *current = Current();
    TEPOPPair &row = CurrentOrNew(current && !current->epopid);
    if (artikel) {
        row.artnr = artikel->artnr;
        row.fabrikat = artikel->fabrikat;
        row.artbez = artikel->artbez;
        row.artean = artikel->ean;
    }
    row.epopid = label.id;
    row.epopean = label.sernr;
    row.epoptyp = label.typ;
    row.epopausrichtung = label.ausrichtung;
}

void TEPOPPairTable::DeleteCurrent()
{
    if (fcurrent < 0)
        return;
    frows.erase(frows.begin() + fcurrent);
    // Gives -1 once no row is left. Of three rows, deleting row 0 makes index 1 current.
    fcurrent = Count() - 1;
}

void TEPOPPairTable::Clear()
{
    frows.clear();
    fcurrent = -1;
}

bool TEPOPPairTable::IsDuplicate(const QString &sernr, const QString &shownLabels) const
{
    const QString wanted = sernr.trimmed();
    for (const QString &shown : shownLabels.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        if (shown.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    for (const TEPOPPair &row : frows)
        if (row.epopean.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::pair<QList<int>, QList<int>> TEPOPPairTable::Pairs() const
{
    std::pair<QList<int>, QList<int>> pairs;
    for (const TEPOPPair &row : frows) {
        // A half pair is left out of both lists, so equal positions keep belonging together.
        if (row.artnr && row.epopid) {
            pairs.first.append(*row.artnr);
            pairs.second.append(*row.epopid);
        }
    }
    return pairs;
}

bool TEPOPPairTable::AllLabelled() const
{
    for (const TEPOPPair &row : frows)
        if (!row.epopid)
            return false;
    return true;
}
