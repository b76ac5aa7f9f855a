#pragma once

#include "gui/components/VelkoraFr.h"

#include <QList>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TArtikelMerkListenFr;
class TMListView;

// The articles picked in the article search's multi-selection: hands the selection to the
// search's caller, or puts it on a new sales document, a purchase order or the price check, adds
// it to a watch list, or compares up to six of them. A swipe over a row takes it out.
class TArtikelSelectionFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TMultiArtikelSelectEvent = std::function<void(const QList<int> &AArtNrs)>;
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    // More articles cannot be compared side by side.
    static constexpr int kMaxCompared = 6;

    explicit TArtikelSelectionFr(QWidget *AOwner = nullptr);

    // Adds a row unless the article is selected already; the gross price is display text.
    void AddItem(int AArtNr, const QString &AArtBez, const QString &AFabrikat,
                 const QString &ABrutto);
    void ClearAll();
    // The selected article numbers in the order they were added.
    const QList<int> &Items() const { return FITems; }
    // What the delete gesture does to a row.
    void DeleteRow(int row);

    const TMultiArtikelSelectEvent &OnMultiArtikelSelected() const
    {
        return FOnMultiArtikelSelected;
    }
    void SetOnMultiArtikelSelected(TMultiArtikelSelectEvent h)
    {
        FOnMultiArtikelSelected = std::move(h);
    }
    const TNotifyEvent &OnAddAllArtikel() const { return FOnAddAllArtikel; }
    void SetOnAddAllArtikel(TNotifyEvent h) { FOnAddAllArtikel = std::move(h); }

    // The watch-list frame's list handler: adds the whole selection to list ANr, quantity 1 each.
    void AddToMerkliste(int ANr);

    QPushButton *btnVergleich;
    QPushButton *btnAdd2Merklist;
    QPushButton *btnUebernehmen;
    QWidget *RConfirm; // "Artikel in die ausgewählte Merkliste hinzugefügt"
    QTimer *Timer1;    // hides RConfirm after 2,000 ms
    QPushButton *btnAlle;
    QPushButton *btnKeine;
    QFrame *mvMenu; // the hand-on menu
    QPushButton *btnAdd2Beleg;
    QPushButton *btnAdd2Bestellung;
    QPushButton *btnAdd2PreisCheck;
    TMListView *ListView1;
    QFrame *FMV; // the watch-list popover
    TArtikelMerkListenFr *FArtMerkListenFr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TRow
    {
        int artnr;
        QString artbez;
        QString fabrikat;
        QString brutto;
    };
    void Render();
    void ItemsChanged();
    void CompareClicked();
    void TakeOverClicked();
    void ShowPopover(QFrame *popover, bool show);

    QList<int> FITems;
    std::vector<TRow> frows;
    TMultiArtikelSelectEvent FOnMultiArtikelSelected;
    TNotifyEvent FOnAddAllArtikel;
};
