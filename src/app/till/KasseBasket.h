#pragma once

#include "platform/MemTable.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TArtikelItem;
class TArtikelList;
class TVerkaufItemAnc;

// The till's basket: one row per position in document order (vtItems; a row with artnr -1 is a
// text row), the serial numbers offered per position id (vtSerials) and the salespeople per
// article number (vtVerkaufPersonal). The server recalculates the basket after every change;
// its answer replaces all rows (ArtikelList2Dataset). GUI thread only.
class TKasseBasket
{
public:
    // The till's current salesperson: rows built from the server's positions that have none of
    // their own get it; each row keeps and sends its own.
    struct TStaff
    {
        QVariant vnr; // null: none
        QString name;
    };

    TKasseBasket();

    MemTable vtItems{QStringLiteral("vtItems")};
    MemTable vtSerials{QStringLiteral("vtSerials")};
    MemTable vtVerkaufPersonal{QStringLiteral("vtVerkaufPersonal")};

    // Every row, in table order, as a new position list; the current row stays.
    std::unique_ptr<TArtikelList> Dataset2Artikeln(TStaff &staff);
    // The current row as a new position.
    std::unique_ptr<TVerkaufItemAnc> Dataset2Artikel(TStaff &staff);
    // Replaces the three tables by the list's positions.
    void ArtikelList2Dataset(const TArtikelList &list, const TStaff &staff);
    void VerkaufItem2DataSet(const TVerkaufItemAnc &item, const TStaff &staff);

    // Appends a text row (not attached to any position).
    void AddText(const QString &text);
    // The largest row id, 0 for an empty basket; the cursor stays.
    int MaxVTItemID();
    // The id of the first row of the article; none when it is not in the basket. The cursor stays.
    std::optional<int> IndexByArtnr(int artnr);
    // Record number (from 1) of the last article row, 0 when there is none.
    int LastArtikelRecNo();
    // Deletes the row at the record number (from 1) with its serial numbers, the salespeople of
    // its article and the rows attached to it (one level deep).
    void DeleteRecord(int recNo);
    void Clear();

    bool IsArtikelRow() const;
    int MaxSavedId() const { return fmaxsavedid; }

    // The line total of a row: quantity times the price less its discount, per price unit;
    // none without a price unit and with a price unit of 0.
    static QVariant LineTotal(const QVariant &menge, const QVariant &preis, const QVariant &rabatt,
                              const QVariant &einheit);

private:
    void CalcFields(MemTable &t);
    void WriteArtikel(TArtikelItem &item, TStaff &staff);
    void ReadArtikel(const TArtikelItem &item, const TStaff &staff);

    int fmaxsavedid = 0;
};
