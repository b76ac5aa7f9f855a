#pragma once

#include "app/articles/ArtikelBaumOptionsRules.h"
#include "doors/articles/ArtikelBaumOptions.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TArtikelPreisGruppenFr;
class TArtikelPromotionFr;
class TArtikelSortimenteFr;
class TFabrikatSucheFr;
class TMListView;

// The tile panel on which a user narrows an article search. The rules and the state live in
// TArtikelBaumOptionsRules; this frame shows them on its pages (options, values, special
// values, distribution/rank/days, make, supplier, light, overview and the three choosers) and
// forwards taps. Search mode (Init) sits in the search's options drawer; tree mode
// (Init(level, id, fabrik, topreisgruppen)) on the group browser's "Weiter" page.
class TArtikelBaumOptionsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectedEvent = TSucheOptionsEvent;
    using TFeatureSucheSelectEvent = std::function<void()>;

    explicit TArtikelBaumOptionsFr(QWidget *owner = nullptr);
    ~TArtikelBaumOptionsFr() override;

    void Init();
    void Init(int level, int id, const QString &fabrik, bool topreisgruppen);
    const TSearchArtikelSpecialFields &GetPars();
    void PrepareParsForSearch(TSearchArtikelSpecialFields &pars, TArtikelAdditFields &addfields);
    const TArtikelAdditFields &AddFields() const { return *faddfields; }
    const TArtikelOrderBy &SortKey() const { return *fSortKey; }

    void SetOnSelected(TSelectedEvent handler) { fOnSelected = std::move(handler); }
    void SetOnSort(TSelectedEvent handler) { fOnSort = std::move(handler); }
    void SetOnFeatureSucheSelected(TFeatureSucheSelectEvent handler)
    {
        fOnFeatureSucheSelected = std::move(handler);
    }
    bool IsFabrikatAvailable() const;
    void SetIsFabrikatAvailable(bool value);

    TArtikelBaumOptionsRules &Rules() { return fRules; }

    // Taps, as the tiles call them (tests drive them the same way).
    void OptionSelected(int index);
    void RCValue1Click(int tile); // a value tile, 0 to 22
    void SpecialClick(int value); // MB ... VM360: -3 ... -8
    void ConditionClick(int condition);
    void UnitClick(bool second);
    void ManualEntered();
    void BackClick();
    void TitleClick();
    void DistributionClick();
    void KindClick(int kind);
    void DayClick(int day);
    void RangClick();
    void OverviewClick();
    void OverviewTileClick(int type);
    void PromotionClick();
    void SortimentClick();
    void LieferantClick();
    void FabrikatClick();
    void PreisgruppenClick();
    void KorvanisClick();
    void LightClick(int light);
    void ZeigenClick();
    void SortierungClick();
    // A price band chosen in the chooser; -1 for an open end.
    void PreisgruppenSelected(int von, int bis);

    // Pages and tiles, named as the tests and screenshots find them.
    QStackedWidget *fPages;
    QWidget *pgOptions, *pgValues, *pgSpecial, *pgDistribution, *pgMake, *pgLieferant, *pgLight,
            *pgOverview, *pgSortiment, *pgPromotion, *pgPreisgruppen;
    std::array<QPushButton *, TArtikelBaumOptionsRules::kOptionCount> fOptionTiles{};
    std::array<QLabel *, TArtikelBaumOptionsRules::kOptionCount> fOptionLabels{};
    QPushButton *RCPromotion, *RCDistribution, *RCFabrikat, *RCPreisgruppen, *RCRang, *RCOverview,
            *RCSort, *RCLieferant, *RCSortiment, *RCKorvanis, *RCZeigen;
    QLabel *LPromotion, *LDistribution, *LFabrikat, *LFabrikatTitle, *LPreisgruppen, *LRang,
            *LLieferant, *LSortiment, *LKorvanis;
    // Value page.
    QPushButton *RCTitle, *RCUnit1, *RCUnit2, *RCBack;
    std::array<QPushButton *, 3> fConditionTiles{}; // ">", "=", "<"
    QLabel *LValueLine, *LCondition;
    std::array<QPushButton *, TArtikelBaumOptionsRules::kValueTileCount> fValueTiles{};
    QLineEdit *edManuell;
    // Distribution, rank and day page.
    QLabel *LDistTitle;
    std::array<QPushButton *, 4> fKindTiles{};
    std::array<QPushButton *, 5> fDayTiles{};
    TMListView *lvLieferant;
    TFabrikatSucheFr *fFabrikatFr = nullptr;
    TArtikelSortimenteFr *fSortimenteFr;
    TArtikelPromotionFr *fPromotionFr;
    TArtikelPreisGruppenFr *fPreisGruppenFr;

private:
    QPushButton *NewTile(QWidget *page, const QString &caption, QLabel **value);
    void BuildOptionPage();
    void LayoutOptionTiles();
    void BuildValuePage();
    void BuildSpecialPage();
    void BuildDistributionPage();
    void BuildSmallPages();
    void ShowOptions();
    void ShowValuePage();
    void RefreshTiles();
    void ShowCondition();
    void ShowDistributionPage(TArtikelBaumOptionsRules::TValueType type);
    void TryRangFinished();
    void Refused();
    void SaveBaumSettings(bool withOptions);
    void RestoreFromStore();
    void ResetRangTiles();

    TArtikelBaumOptionsRules fRules;
    QGridLayout *fOptionGrid = nullptr;
    std::vector<QPushButton *> fOptionPageTiles; // in their order on the page
    std::unique_ptr<TSearchArtikelSpecialFields> fpars;
    std::unique_ptr<TArtikelAdditFields> faddfields;
    std::unique_ptr<TArtikelOrderBy> fSortKey;
    bool fInitialised = false;
    bool fToPreisGruppen = false;
    bool fLieferantenLoaded = false;
    bool fFabrikatMode = true; // "Marke" (search mode), else "Feature"
    TArtikelBaumOptionsRules::TValueType fDayPageType
            = TArtikelBaumOptionsRules::TValueType::vtTage;
    TSelectedEvent fOnSelected, fOnSort;
    TFeatureSucheSelectEvent fOnFeatureSucheSelected;
};
