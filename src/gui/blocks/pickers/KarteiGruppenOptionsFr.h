#pragma once

#include "gui/blocks/pickers/KarteiGruppenRules.h"
#include "gui/components/VelkoraFr.h"

#include <QHash>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TCustomPeriodSelectorFr;
class TFabrikatSucheFr;
class TKarteiFilterOptionFr;

// The options page behind "Weiter" of the card-index group picker: value ranges of quantity,
// gross and net price, margin, gross profit and gross discount, the brand, the period, the sort
// key and direction, and the entries into the shared sales filter (branches, channels, delivery
// types). A tile whose option is in force is filled with the selection colour. GUI thread only.
class TKarteiGruppenOptionsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TKarteiGruppenOptionsFr(QWidget *owner = nullptr);
    ~TKarteiGruppenOptionsFr() override;

    // Takes the shared filter onto the filter page, clears the brand, shows the card-index
    // period; with AIsGroupSet acts as a tap on "Sortierung".
    void Init(bool AIsGroupSet);
    // Puts the shared filter onto the filter page (inside the group options: no tab strip).
    void TakeFilter(TKarteiFilterOptionFr *filter);
    void UpdateDatePeriod();
    // Sums lists: six sort tiles off, "Menge" descending.
    void SetSortType(bool AIsSumme);
    void SetSortKey(quint8 AValue);
    void SetOrderbyDesc(bool AValue);
    quint8 SortKey() const { return fSortKey; }
    bool OrderbyDesc() const { return fOrderbyDesc; }
    QStringList GetSelectedFilter() const { return fRules.GetSelectedFilter(); }
    std::vector<qint32> SelectedFirmen();
    std::vector<qint32> SelectedFilialen();
    std::vector<qint32> SelectedVK();
    std::vector<qint32> SelectedLA();

    const TNotifyEvent &OnFinished() const { return fOnFinished; }
    void SetOnFinished(TNotifyEvent handler) { fOnFinished = std::move(handler); }

    // --- What the controls trigger; public so the owner and tests can drive them --------------
    void TileClicked(const QString &caption);
    void ValueTileClicked(TOptionType option);
    void ConditionClicked(int condition);
    void UnitClicked();
    void PresetClicked(double preset);
    void ManualClicked();
    // Enter in the manual field: a number is taken, anything else is refused without change.
    void ManualEntered();
    void RangeTextClicked();
    void HandleSelectedValue(double v);
    void SortTileClicked(quint8 key);
    void DirectionClicked(bool descending);
    void FabrikatSelected(const QString &AFabrikat);
    void ShowTiles();

    TKarteiGruppenRules fRules;
    QStackedWidget *pages;
    QWidget *pageTiles, *pageValue, *pageFabrikat, *pageSort, *pageDatum, *pageFilter;
    QPushButton *btnOK;
    // Option tiles by caption, with their value labels.
    QHash<QString, QPushButton *> fTiles;
    QHash<QString, QLabel *> fTileLabels;
    // The value page.
    QLabel *lblTitle, *lblRange, *lblCondition;
    QPushButton *btnKleiner, *btnGleich, *btnGroesser, *btnUnit, *btnManuell;
    QLineEdit *editManuell;
    std::vector<QPushButton *> fPresetTiles;
    // The sort page.
    QHash<int, QPushButton *> fSortTiles;
    QPushButton *btnDesc, *btnAsc;
    TFabrikatSucheFr *fFabrikatFr = nullptr;
    TCustomPeriodSelectorFr *fDatumFr = nullptr;
    QLabel *fCurrentLabel = nullptr;
    quint8 fSortKey = 5;
    bool fOrderbyDesc = true;
    bool fIsSortKeySet = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *Tile(QGridLayout *grid, int row, int col, const QString &caption, bool value);
    void ShowPresets(bool prices);
    void ShowPage(QWidget *page);
    void Colour(const QString &caption, bool inForce);
    void ColourFilterTiles();
    void ShowCondition();
    TKarteiFilterOptionFr *Filter() const;

    TNotifyEvent fOnFinished;
    QGridLayout *fPresetGrid = nullptr;
    bool fPricePresets = false;
};
