#pragma once

#include "gui/components/VelkoraFr.h"
#include "shared/LogistikDSSHared.h"

#include <QVariant>

#include <functional>
#include <vector>

class TMListView;

// The open purchase orders of a branch that contain one article, for the goods receipt to book
// the delivery against. Every item carries a check mark; only orders of one supplier may be
// checked together (the supplier of the first order clicked since the last load). Embedded in the
// goods-receipt wizard. GUI thread only.
class TBestellListFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TBestellListFr(QWidget *owner = nullptr);
    ~TBestellListFr() override;

    // Loads the open orders of the branch containing the article (of one supplier, or of all
    // when aLieferantNr is null); fires the "loaded" event when the list is filled. The answer
    // of an earlier load that arrives late is dropped.
    void Init(int aArtNr, int filiale, const QVariant &aLieferantNr);
    void SetOnInitialized(TNotifyEvent handler) { fInitialized = std::move(handler); }
    // A load that failed (shown already) fires no "loaded"; this tells the opener instead.
    void SetOnFailed(std::function<void()> handler) { fFailed = std::move(handler); }

    // The checked items, and every item, in list order (WareneingangsNr -1).
    std::vector<TBestellungItem> SelectedItems() const;
    std::vector<TBestellungItem> AllItems() const;
    int GetItemsCount() const;
    // Unchecks the first checked item.
    void DeselectFirst();
    // A click on the item: checks or unchecks it under the one-supplier rule.
    void lvBestellungItemClick(int index);
    bool IsChecked(int index) const;

    int ArtNr() const { return fArtNr; }
    const QVariant &LiefNr() const { return fLiefNR; }

    TMListView *lvBestellung;

private:
    bool IsSameLieferant(int index);
    void MakeItemChecked(int index, bool checked);
    TBestellungItem ItemAt(int index) const;
    void DrawItem(QPainter *painter, const QRect &rect, int index, bool selected);

    int fArtNr = 0;
    QVariant fLiefNR;
    TNotifyEvent fInitialized;
    std::function<void()> fFailed;
    int fLoadSeq = 0;
};
