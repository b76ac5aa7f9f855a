#pragma once

#include "shared/BaseDSShared.h"
#include "shared/VelkoraTypen.h"
#include "shared/VerkaufDSShared.h"

#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// One delivery package of a sales document. It keeps nothing of its own: every setting lives in
// the package's positions, so reading a setting reads the first position and writing it writes
// every position and every delivery article of the package. The positions belong to the sales
// editor; the delivery articles chosen here belong to the package until the editor gets copies.
class TPaket
{
public:
    explicit TPaket(int packetIndex)
        : PacketIndex(packetIndex)
    {}
    TPaket(const TPaket &) = delete;
    TPaket &operator=(const TPaket &) = delete;

    // The index given when the package was made; never renumbered.
    const int PacketIndex;

    // --- The positions, by position id in the order they were added (the first added is the
    // one every setting is read from).
    void AddItem(TArtikelItem *item);
    void RemoveItem(int id);
    bool ContainsItem(int id) const;
    int ItemCount() const { return int(fitems.size()); }
    TArtikelItem *Item(int index) const { return fitems[size_t(index)].second; }
    bool TryGetFirstItem(TArtikelItem *&item) const;

    // --- The delivery articles, by article number; replacing or removing one frees it.
    void SetLieferArtikel(std::unique_ptr<TArtikelItem> item);
    void RemoveLieferArtikel(int artnr);
    const std::map<int, std::unique_ptr<TArtikelItem>> &LieferArtItems() const
    {
        return flieferartitems;
    }

    // Every position, then every delivery article.
    void DoWithAllArtikel(const std::function<void(TArtikelItem &)> &action) const;
    // The positions that are delivery articles, then the chosen delivery articles; each article
    // number once, the first occurrence wins.
    std::vector<TArtikelItem *> CreateLieferArtikelsArray() const;
    // Whether anything is delivered (picked-up goods alone deliver nothing).
    bool HasAuslieferung() const;

    // --- The settings.
    QVariant VersandTyp() const;
    void SetVersandTyp(const QVariant &v);
    TVerkaufVersandTyp TerminTyp() const;
    void SetTerminTyp(TVerkaufVersandTyp v);
    QVariant LieferVon() const;
    void SetLieferVon(const QVariant &v);
    QVariant LieferBis() const;
    void SetLieferBis(const QVariant &v);
    QVariant Dauer() const;
    void SetDauer(const QVariant &v);
    QVariant LieferKundnr() const;
    void SetLieferKundnr(const QVariant &v);
    QVariant LieferAddresse() const;
    void SetLieferAddresse(const QVariant &v);
    QString LieferKommentar() const;
    void SetLieferKommentar(const QString &v);
    QVariant ContainerID() const;
    void SetContainerID(const QVariant &v);
    QVariant TerminContKat() const;
    void SetTerminContKat(const QVariant &v);
    QVariant ZeitRaumNR() const;
    void SetZeitRaumNR(const QVariant &v);
    QString TerminContainerInfo() const;
    void SetTerminContainerInfo(const QString &v);

    // The staff of the first position; null for an empty package.
    const TKeyValueList *GetPersonal() const;
    // Only the positions take the staff (delivery articles carry none), each as copies of its
    // own, so no two positions share an entry.
    void SetPersonal(const std::vector<const TKeyValue *> &personal);

private:
    TArtikelItem *First() const { return fitems.empty() ? nullptr : fitems.front().second; }
    void ForAll(const std::function<void(TArtikelItem &)> &action) const
    {
        DoWithAllArtikel(action);
    }

    std::vector<std::pair<int, TArtikelItem *>> fitems; // not owned
    std::map<int, std::unique_ptr<TArtikelItem>> flieferartitems;
};

// The position id of a position (its id, 0 without one).
int PositionId(const TArtikelItem &item);
