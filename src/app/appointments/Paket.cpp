/*
 * Groups sales positions and extra delivery articles into one package and reads and writes their
 * settings as if they were one. Reads go to the first position; writes run through
 * DoWithAllArtikel to the positions and the delivery articles, except for the staff, which goes to
 * positions only. Because the values live in the positions, a write changes the sales editor's
 * data at once, and undoing it is up to the caller.
 */
#include "app/appointments/Paket.h"

#include <algorithm>
#include <set>

int PositionId(const TArtikelItem &item)
{
    const QVariant id = item.id();
    return id.isNull() ? 0 : id.toInt();
}

void TPaket::AddItem(TArtikelItem *item)
{
    // The id is stored beside the pointer when the position is added, and later lookups compare
    // that stored id. An id that is already present leaves the package unchanged.
    const int id = PositionId(*item);
    if (ContainsItem(id))
        return;
    fitems.emplace_back(id, item);
}

void TPaket::RemoveItem(int id)
{
    // When the first position goes, the next one becomes the source of the settings: with ids 5
    // and 7, removing 5 makes every getter read from 7. An unknown id changes nothing.
    std::erase_if(fitems, [id](const auto &p) { return p.first == id; });
}

bool TPaket::ContainsItem(int id) const
{
    return std::any_of(fitems.begin(), fitems.end(), [id](const auto &p) { return p.first == id; });
}

bool TPaket::TryGetFirstItem(TArtikelItem *&item) const
{
    item = First();
    return item != nullptr;
}

void TPaket::SetLieferArtikel(std::unique_ptr<TArtikelItem> item)
{
    // The item must not be null, since its article number becomes the key. An entry with the same
    // number is destroyed by the assignment, so pointers to it end here.
    const int artnr = item->artnr;
    flieferartitems[artnr] = std::move(item);
}

void TPaket::RemoveLieferArtikel(int artnr)
{
    flieferartitems.erase(artnr);
}

void TPaket::DoWithAllArtikel(const std::function<void(TArtikelItem &)> &action) const
{
    for (const auto &p : fitems)
        action(*p.second);
    for (const auto &p : flieferartitems)
        action(*p.second);
}

std::vector<TArtikelItem *> TPaket::CreateLieferArtikelsArray() const
{
    std::vector<TArtikelItem *> out;
    std::set<int> seen;
    // The flag is tested before the number is recorded, so ordinary goods don't block a delivery
    // article. With a flagged position 900 and chosen articles 900 and 905, the result is the
    // position 900 followed by the chosen 905. The pointers are borrowed.
    for (const auto &p : fitems)
        if (p.second->fIsLiefeArtikel && seen.insert(p.second->artnr).second)
            out.push_back(p.second);
    for (const auto &p : flieferartitems)
        if (seen.insert(p.second->artnr).second)
            out.push_back(p.second.get());
    return out;
}

bool TPaket::HasAuslieferung() const
{
    if (!flieferartitems.empty())
        return true;
    return std::any_of(fitems.begin(), fitems.end(), [](const auto &p) {
        const TVerkaufLieferArt art = p.second->LieferArtTyp();
        return art == TVerkaufLieferArt::vlaAuslieferung || art == TVerkaufLieferArt::vlaRueckholung
               || art == TVerkaufLieferArt::vlaStreckenlieferung;
    });
}

// Each setting reads the first position (its empty value without one) and writes everywhere.
#define VELKORA_PAKET_VARIANT(Name, Getter, Setter)                                                \
    QVariant TPaket::Name() const                                                                  \
    {                                                                                              \
        const TArtikelItem *f = First();                                                           \
        return f ? f->Getter() : QVariant();                                                       \
    }                                                                                              \
    void TPaket::Set##Name(const QVariant &v)                                                      \
    {                                                                                              \
        ForAll([&v](TArtikelItem &a) { a.Setter(v); });                                            \
    }

// The first argument names the package's getter and setter, the other two name the position's
// methods: ContainerID() reads TermincontainerNr(), and SetContainerID() calls
// SetTermincontainerNr(). A package with delivery articles but no positions still takes writes,
// yet its getters return an empty value.
VELKORA_PAKET_VARIANT(VersandTyp, VersandTyp, SetVersandTyp)
VELKORA_PAKET_VARIANT(LieferVon, LieferVon, SetLieferVon)
VELKORA_PAKET_VARIANT(LieferBis, LieferBis, SetLieferBis)
VELKORA_PAKET_VARIANT(Dauer, Dauer, SetDauer)
VELKORA_PAKET_VARIANT(LieferKundnr, LieferKundNr, SetLieferKundNr)
VELKORA_PAKET_VARIANT(LieferAddresse, LieferAddresse, SetLieferAddresse)
VELKORA_PAKET_VARIANT(ContainerID, TermincontainerNr, SetTermincontainerNr)
VELKORA_PAKET_VARIANT(TerminContKat, TermincontainerTerminkategorie,
                      SetTermincontainerTerminkategorie)
VELKORA_PAKET_VARIANT(ZeitRaumNR, TermincontainerZeitraumNr, SetTermincontainerZeitraumNr)
#undef VELKORA_PAKET_VARIANT

TVerkaufVersandTyp TPaket::TerminTyp() const
{
    const TArtikelItem *f = First();
    // An empty package counts as having no appointment, whereas its VersandTyp is a null variant.
    return f ? TVerkaufVersandTyp(f->TerminTyp) : TVerkaufVersandTyp::vvtKeinTermin;
}

void TPaket::SetTerminTyp(TVerkaufVersandTyp v)
{
    ForAll([v](TArtikelItem &a) { a.TerminTyp = qint32(v); });
}

QString TPaket::LieferKommentar() const
{
    const TArtikelItem *f = First();
    return f ? f->LieferKommentar : QString();
}

void TPaket::SetLieferKommentar(const QString &v)
{
    ForAll([&v](TArtikelItem &a) { a.LieferKommentar = v; });
}

QString TPaket::TerminContainerInfo() const
{
    const TArtikelItem *f = First();
    return f ? f->fTerminContainerInfo : QString();
}

void TPaket::SetTerminContainerInfo(const QString &v)
{
    ForAll([&v](TArtikelItem &a) { a.fTerminContainerInfo = v; });
}

const TKeyValueList *TPaket::GetPersonal() const
{
    TArtikelItem *f = First();
    return f ? &f->VerkaufPersonal() : nullptr;
}

void TPaket::SetPersonal(const std::vector<const TKeyValue *> &personal)
{
    // The entries may come from a position of this very package: copy them before any list is
    // emptied.
    std::vector<std::pair<QString, QString>> entries;
    // Null entries are skipped. An empty vector therefore clears the staff of every position.
    for (const TKeyValue *kv : personal)
        if (kv)
            entries.emplace_back(kv->Key, kv->Value);
    for (const auto &p : fitems) {
        TKeyValueList &list = p.second->VerkaufPersonal();
        list.Clear();
        for (const auto &[key, value] : entries)
            list.Append(std::make_unique<TKeyValue>(key, value));
    }
}
