/*
 * Holds the document's positions as rows that own their contract objects, and converts between
 * these rows and contract lists. On the way in, MakeRow takes the further salespeople and serial
 * numbers out of each article and puts them into maps keyed by article number and position id. On
 * the way out, Dataset2Artikel copies the row's object and puts both back. Rows refer to each
 * other by position id, not by index, so reordering leaves the links intact.
 */
#include "app/sales/InvoicePositions.h"

#include "datasnap/ContractJson.h"
#include "framework/HelperNumber.h"

#include <algorithm>
#include <set>

namespace {

// A deep copy through the contract's own form, so no field of the position is left behind.
std::unique_ptr<TVerkaufItemAnc> Copy(const TVerkaufItemAnc &item)
{
    // Reading back as the source's own contract class keeps the concrete type, on which the later
    // casts to TArtikelItem and the text line test depend.
    std::unique_ptr<TContractObject> copy
            = ContractJson::Read(ContractJson::Write(&item), item.ContractClass());
    return std::unique_ptr<TVerkaufItemAnc>(static_cast<TVerkaufItemAnc *>(copy.release()));
}

// Shared empty lists, so that Salespeople and Serials can return a reference when the key has no
// entry.
const std::vector<TInvoicePositions::TSalesperson> kNoSalespeople;
const std::vector<TInvoicePositions::TSerial> kNoSerials;

} // namespace

bool TInvoicePositions::TRow::IsText() const
{
    return dynamic_cast<const TArtikelItem *>(item.get()) == nullptr;
}

int TInvoicePositions::TRow::Id() const
{
    // A missing id reads as 0, so code that must tell the two apart, as DeleteRecord does, has to
    // test id().isNull() itself.
    return item->id().isNull() ? 0 : item->id().toInt();
}

int TInvoicePositions::TRow::ArtNr() const
{
    const TArtikelItem *a = Artikel();
    return a ? a->artnr : -1;
}

std::optional<int> TInvoicePositions::TRow::Related() const
{
    if (item->mainid().isNull())
        return std::nullopt;
    return item->mainid().toInt();
}

TArtikelItem *TInvoicePositions::TRow::Artikel() const
{
    return dynamic_cast<TArtikelItem *>(item.get());
}

void TInvoicePositions::Clear()
{
    frows.clear();
    fpersonal.clear();
    fserials.clear();
}

void TInvoicePositions::ArtikelList2Dataset(const TArtikelList &list, const TSessionStaff &staff)
{
    fmaxsavedid = list.maxsavedid;
    Clear();
    for (int i = 0; i < list.Count(); ++i)
        VerkaufItem2DataSet(*list[i], staff);
}

void TInvoicePositions::ArtikelList2Dataset(std::unique_ptr<TArtikelList> list,
                                            const TSessionStaff &staff)
{
    // Read before the loop moves the positions out; the list is left with empty pointers and is
    // freed on return.
    fmaxsavedid = list->maxsavedid;
    Clear();
    frows.reserve(list->Values.size());
    for (std::unique_ptr<TVerkaufItemAnc> &item : list->Values)
        TakeItem(std::move(item), staff);
}

void TInvoicePositions::VerkaufItem2DataSet(const TVerkaufItemAnc &item, const TSessionStaff &staff)
{
    TakeItem(Copy(item), staff);
}

void TInvoicePositions::TakeItem(std::unique_ptr<TVerkaufItemAnc> item, const TSessionStaff &staff)
{
    TRow row = MakeRow(std::move(item), staff);
    // Count() is taken before the row is added, so the first row gets 0 and the key equals the
    // row's index.
    row.pos = Count();
    frows.push_back(std::move(row));
}

void TInvoicePositions::ReplaceItem(int index, const TVerkaufItemAnc &item,
                                    const TSessionStaff &staff)
{
    TRow row = MakeRow(Copy(item), staff);
    // The sort key comes from the old row, which the next line destroys.
    row.pos = frows[size_t(index)].pos;
    frows[size_t(index)] = std::move(row);
}

TInvoicePositions::TRow TInvoicePositions::MakeRow(std::unique_ptr<TVerkaufItemAnc> item,
                                                   const TSessionStaff &staff)
{
    TRow row;
    row.item = std::move(item);
    if (TArtikelItem *a = row.Artikel()) {
        // Session staff fills in just where the position names nobody; a salesperson already set
        // is kept.
        if (a->PositionsVerkaufer().isNull() && staff.vnr) {
            a->SetPositionsVerkaufer(*staff.vnr);
            a->fPosVerkauferName = staff.name;
        }
        // The further salespeople belong to the article, not to this position; the list is
        // kept beside the rows and put back into every position of the article on the way out.
        std::vector<TSalesperson> people;
        if (a->fVerkaufPersonal) {
            for (int i = 0; i < a->fVerkaufPersonal->Count(); ++i) {
                const TKeyValue &kv = *(*a->fVerkaufPersonal)[i];
                people.push_back({kv.Key.toInt(), kv.Value});
            }
            // Emptied because Dataset2Artikel appends the people from the map; names left in the
            // item would go out twice.
            a->fVerkaufPersonal.reset();
        }
        // Stored even when empty, so among several positions of one article the one loaded last
        // decides the shared list.
        fpersonal[a->artnr] = std::move(people);
        std::vector<TSerial> serials;
        if (a->SerNrRequired != TSerNrPflicht::snpKeine)
            for (const TSerNrPair &s : a->sernrlist)
                serials.push_back({s.Key, s.Value});
        a->ClearSerItems();
        // An entry from an earlier load of the same id is removed, so a position that now comes
        // without serial numbers does not keep the old ones.
        if (serials.empty())
            fserials.erase(row.Id());
        else
            fserials[row.Id()] = std::move(serials);
    }
    return row;
}

std::unique_ptr<TVerkaufItemAnc>
TInvoicePositions::Dataset2Artikel(int index, std::optional<int> projektnr) const
{
    const TRow &row = Row(index);
    // The side tables are merged into a copy, so the row stays stripped and the method can be
    // called repeatedly with the same result.
    std::unique_ptr<TVerkaufItemAnc> out = Copy(*row.item);
    if (auto *a = dynamic_cast<TArtikelItem *>(out.get())) {
        for (const TSalesperson &p : Salespeople(a->artnr))
            a->VerkaufPersonal().Append(
                    std::make_unique<TKeyValue>(QString::number(p.vnr), p.name));
        for (const TSerial &s : Serials(row.Id()))
            a->AddSerItem(s.sernr, s.selected);
        if (projektnr)
            a->SetProjekt(*projektnr);
    }
    return out;
}

std::unique_ptr<TArtikelList>
TInvoicePositions::Dataset2Artikeln(std::optional<int> projektnr) const
{
    auto list = std::make_unique<TArtikelList>();
    list->maxsavedid = fmaxsavedid;
    for (int i = 0; i < Count(); ++i)
        list->Add(Dataset2Artikel(i, projektnr));
    return list;
}

int TInvoicePositions::InsertText(int at, const QString &text, std::optional<int> related)
{
    // An index outside the table is pulled to the nearest end: -1 inserts at the top, anything
    // above Count() appends.
    at = std::clamp(at, 0, Count());
    TRow row;
    row.item = std::make_unique<TVerkaufTextItem>(text);
    // The id is worked out before the row joins the table. With ids 3 and 7 the new line gets 8,
    // in an empty table 1.
    row.item->Setid(MaxVTItemID() + 1);
    if (related)
        row.item->Setmainid(*related);
    frows.insert(frows.begin() + at, std::move(row));
    // The rows behind the new one have moved by one, so the sort keys are written anew to match
    // the indexes.
    for (int i = 0; i < Count(); ++i)
        frows[size_t(i)].pos = i;
    return at;
}

int TInvoicePositions::MaxVTItemID() const
{
    int result = 0;
    for (const TRow &row : frows)
        result = std::max(result, row.Id());
    return result;
}

std::optional<int> TInvoicePositions::IndexByArtnr(int artnr) const
{
    // Despite the name, the result is a position id and must not be passed to Row().
    for (const TRow &row : frows)
        if (row.ArtNr() == artnr)
            return row.Id();
    return std::nullopt;
}

int TInvoicePositions::DeleteRecord(int index)
{
    if (index < 0 || index >= Count())
        return 0;
    const TRow &row = Row(index);
    fserials.erase(row.Id());
    if (row.ArtNr() >= 0)
        fpersonal.erase(row.ArtNr());
    // Dependents point to their main by id, so a row without one has none and goes alone.
    if (row.item->id().isNull()) {
        frows.erase(frows.begin() + index);
        return 1;
    }
    // A dependent may stand before its main once the positions were reordered, so one pass in
    // table order is not enough: collect until nothing new joins.
    std::set<int> ids{row.Id()};
    // Take the order 6 (main 5), 5 (main 4), 4 and delete 4: the first pass adds 5, the second
    // adds 6, the third finds nothing and ends the loop, so three rows go. Insert reports success
    // just for new ids, which also ends the loop when links form a circle.
    for (bool grown = true; grown;) {
        grown = false;
        for (const TRow &r : frows) {
            const std::optional<int> main = r.Related();
            if (main && ids.count(*main) && ids.insert(r.Id()).second)
                grown = true;
        }
    }
    const auto before = frows.size();
    std::erase_if(frows, [&](const TRow &r) {
        // The null test keeps rows without an id, which read as 0, from being matched by number.
        const bool gone = !r.item->id().isNull() && ids.count(r.Id());
        if (gone)
            fserials.erase(r.Id());
        return gone;
    });
    return int(before - frows.size());
}

void TInvoicePositions::ChangeItemsPositions(const QList<int> &tags)
{
    if (tags.size() != Count())
        return;
    std::vector<TRow> moved;
    moved.reserve(frows.size());
    std::vector<bool> taken(frows.size(), false);
    // The whole order is checked before anything moves: a tag out of range or given twice leaves
    // the table untouched. After that each row is moved from exactly once.
    for (int tag : tags) {
        if (tag < 0 || tag >= Count() || taken[size_t(tag)])
            return;
        taken[size_t(tag)] = true;
    }
    for (int i = 0; i < tags.size(); ++i) {
        // Tags 2, 0, 1 turn the rows A, B, C into C, A, B, with the keys 0, 1, 2.
        moved.push_back(std::move(frows[size_t(tags[i])]));
        moved.back().pos = i;
    }
    frows = std::move(moved);
}

const std::vector<TInvoicePositions::TSalesperson> &TInvoicePositions::Salespeople(int artnr) const
{
    const auto it = fpersonal.find(artnr);
    return it == fpersonal.end() ? kNoSalespeople : it->second;
}

void TInvoicePositions::SetSalespeople(int artnr, std::vector<TSalesperson> people)
{
    fpersonal[artnr] = std::move(people);
}

const std::vector<TInvoicePositions::TSerial> &TInvoicePositions::Serials(int id) const
{
    // Looked up with find, so asking for an unknown id adds no entry. The reference holds until
    // that entry is erased, so copy it before changing the table.
    const auto it = fserials.find(id);
    return it == fserials.end() ? kNoSerials : it->second;
}

std::optional<double> TInvoicePositions::LineTotal(const TArtikelItem &item)
{
    if (item.preis().isNull() || item.preiseinheit == 0)
        return std::nullopt;
    const double preis = item.preis().toDouble();
    const double rabatt = item.rabatt().isNull() ? 0.0 : item.rabatt().toDouble();
    const double menge = item.Menge().isNull() ? 0.0 : item.Menge().toDouble();
    // The discounted unit price is rounded before it is multiplied, the total is not. A price of
    // 9.99 less 10 percent is 8.991, rounded 8.99, and three pieces at price unit 1 make 26.97. A
    // missing quantity counts as 0 and gives a total of 0, not an empty result.
    return menge * THelperNumber::RoundTo2Dec(preis - rabatt * preis / 100) / item.preiseinheit;
}

QString TInvoicePositions::LieferArtShort(int lieferarttyp)
{
    return TArtikelItem::LeferArtTypShortName(lieferarttyp);
}
