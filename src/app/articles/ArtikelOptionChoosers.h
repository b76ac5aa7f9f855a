#pragma once

#include "gui/components/VelkoraFr.h"
#include "shared/SearchArtikelSpecialFields.h"

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TMListView;

// The pages of the search options panel that choose one thing: an assortment, a promotion kind
// or a price band. Each hands its choice back through its event.

// The catalogue's assortments (the server's "Sortimente").
class TArtikelSortimenteFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSortimentSelectEvent = std::function<void(const QString &ABez)>;

    explicit TArtikelSortimenteFr(QWidget *owner = nullptr);
    // Empties the list and loads the assortments.
    void Init();
    void SetOnSortimentSelected(TSortimentSelectEvent handler) { fOnSelected = std::move(handler); }
    TMListView *List() const { return lvSortimente; }

private:
    TMListView *lvSortimente;
    TSortimentSelectEvent fOnSelected;
};

// The three promotion kinds, "Aktuell", "Zukunft", "Vergangen".
class TArtikelPromotionFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TPromotionSelectEvent = std::function<void(const QString &AName, int AID)>;

    explicit TArtikelPromotionFr(QWidget *owner = nullptr);
    void Init();
    void SetOnPromotionSelected(TPromotionSelectEvent handler) { fOnSelected = std::move(handler); }
    TMListView *List() const { return lvPromotion; }

private:
    TMListView *lvPromotion;
    TPromotionSelectEvent fOnSelected;
};

// Up to nine price bands of the articles the panel's filters find, with their stock, turnover
// and quantity over a chosen day range (pages "Bestand", "Umsatz", "Menge"). A band with more
// than nine would have no tile: the first nine show.
class TArtikelPreisGruppenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    static constexpr int kBands = 9;
    // (von, bis) of the band, -1 for an open end.
    using TSelectedEvent = std::function<void(int von, int bis)>;

    explicit TArtikelPreisGruppenFr(QWidget *owner = nullptr);
    ~TArtikelPreisGruppenFr() override;

    // Takes a copy of the filters, chooses "90 Tage" and loads the bands. rangid is not used.
    void Init(const TSearchArtikelSpecialFields &pars, int rangid = 0);
    void SetOnSelected(TSelectedEvent handler) { fOnSelected = std::move(handler); }

    QComboBox *CBRang;
    QTabWidget *TabControl1;
    // The band tiles of the three pages (tagged 0 to 8).
    std::array<QPushButton *, kBands> fBestandTiles{}, fUmsatzTiles{}, fMengeTiles{};
    std::array<std::array<int, 2>, kBands> fPreisValueArray{};

private:
    void LoadBands();
    void Clear();
    QPushButton *NewBand(QWidget *page, int tag, QLabel **price, QLabel **value);

    std::unique_ptr<TSearchArtikelSpecialFields> fPars;
    std::array<QLabel *, 3 * kBands> fPreisArray{};
    std::array<QLabel *, kBands> fBestandArray{}, fUmsatzArray{}, fMengeArray{};
    TSelectedEvent fOnSelected;
    quint64 fLoad = 0; // only the latest load fills the tiles
};
