#pragma once

#include "shared/VerkaufDSShared.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// The positions of the document in the editor: one row per position in the order shown, each
// holding the position as the server last sent it (so every field of it goes back unchanged)
// plus the reorder key. Beside them the two side tables: the serial numbers per position id and
// the further salespeople per article number (two positions of the same article share them).
//
// The table is the editor's working copy; the server recalculates it after every change and its
// answer replaces all rows.
class TInvoicePositions
{
public:
    struct TSalesperson
    {
        int vnr = 0;
        QString name;
        bool operator==(const TSalesperson &) const = default;
    };
    struct TSerial
    {
        QString sernr;
        bool selected = false;
    };
    struct TRow
    {
        std::unique_ptr<TVerkaufItemAnc> item;
        // The sort key while positions are reordered.
        int pos = 0;

        bool IsText() const;
        int Id() const;
        int ArtNr() const; // -1 for a text line
        // The main position this one belongs to; none for a main position.
        std::optional<int> Related() const;
        TArtikelItem *Artikel() const; // null for a text line
    };

    // The staff number and name a position without salesperson gets.
    struct TSessionStaff
    {
        std::optional<int> vnr;
        QString name;
    };

    // Replaces all rows by the positions of list; positions without salesperson get staff's.
    void ArtikelList2Dataset(const TArtikelList &list, const TSessionStaff &staff);
    // The same with a list the caller gives up (the server's answer): its positions become the
    // rows as they are, without a copy each.
    void ArtikelList2Dataset(std::unique_ptr<TArtikelList> list, const TSessionStaff &staff);
    // Appends one position (a copy) as a new row.
    void VerkaufItem2DataSet(const TVerkaufItemAnc &item, const TSessionStaff &staff);
    // Row index takes a copy of item in its place (its serial numbers and its article's
    // salespeople go into the side tables as on loading).
    void ReplaceItem(int index, const TVerkaufItemAnc &item, const TSessionStaff &staff);
    // Inserts a text line at row at (Count(): appended) with the id MaxVTItemID() + 1 and, when
    // given, the main position it belongs to; returns the row it stands in.
    int InsertText(int at, const QString &text, std::optional<int> related);
    // Row index as a new contract object: the salespeople of its article and its serial numbers
    // put in, the project stamped when there is one.
    std::unique_ptr<TVerkaufItemAnc> Dataset2Artikel(int index, std::optional<int> projektnr) const;
    // All rows, in table order, as a new contract list.
    std::unique_ptr<TArtikelList> Dataset2Artikeln(std::optional<int> projektnr) const;

    int Count() const { return int(frows.size()); }
    const TRow &Row(int index) const { return frows[size_t(index)]; }
    TRow &Row(int index) { return frows[size_t(index)]; }
    void Clear();

    // The largest position id, 0 for an empty table.
    int MaxVTItemID() const;
    // The id of the first position of the article; none when it is not in the table.
    std::optional<int> IndexByArtnr(int artnr) const;

    // Deletes the row with everything that depends on it (its text lines, insurance, linked and
    // delivery positions, also in chains and wherever they stand), its serial numbers and the
    // further salespeople of its article. Returns the number of rows removed.
    int DeleteRecord(int index);
    // Moves the rows to the order given by the list's tags (tags[i] is the row shown at i).
    void ChangeItemsPositions(const QList<int> &tags);

    // The maximal price basis keeps the last maxsavedid of the server's list.
    int MaxSavedId() const { return fmaxsavedid; }

    const std::vector<TSalesperson> &Salespeople(int artnr) const;
    void SetSalespeople(int artnr, std::vector<TSalesperson> people);
    const std::vector<TSerial> &Serials(int id) const;

    // The line total: quantity times the price less its discount (to the cent, half to even) per
    // price unit; none without a price or with a price unit of 0.
    static std::optional<double> LineTotal(const TArtikelItem &item);
    // The delivery kind's short name: "M", "Ab", "Aus", "R", "S"; "NA" for anything else.
    static QString LieferArtShort(int lieferarttyp);

private:
    // Appends the position itself as a new row.
    void TakeItem(std::unique_ptr<TVerkaufItemAnc> item, const TSessionStaff &staff);
    // The row for the position, its side tables filled.
    TRow MakeRow(std::unique_ptr<TVerkaufItemAnc> item, const TSessionStaff &staff);

    std::vector<TRow> frows;
    std::map<int, std::vector<TSalesperson>> fpersonal;
    std::map<int, std::vector<TSerial>> fserials;
    int fmaxsavedid = 0;
};
