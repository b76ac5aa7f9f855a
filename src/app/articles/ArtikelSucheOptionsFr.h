#pragma once

#include "app/articles/ArtikelSucheOptionsRules.h"
#include "doors/articles/ArtikelSucheOptions.h"
#include "gui/components/VelkoraFr.h"

#include <array>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
class TArtikelBaumOptionsFr;

// The options drawer of the article search: "Sortieren" (a field or a top-seller rank, two
// direction buttons) and "Filtern" (the search options panel). A direction button or the
// panel's "Zeigen" hands the three records to the search through OnOptionsSet.
class TArtikelSucheOptionsFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TOptionsSetEvent = IArtikelSucheOptions::TOptionsSetEvent;

    explicit TArtikelSucheOptionsFr(QWidget *owner = nullptr);
    ~TArtikelSucheOptionsFr() override;

    void Init();
    const TSearchArtikelSpecialFields &GetPars() const { return *FPars; }
    void SetSort(TArtikelOrderByField ASort);
    void SetOnOptionsSet(TOptionsSetEvent handler) { FOnOptionsSet = std::move(handler); }

    // A direction button: descending for the left one.
    void PrepareSortData(bool AIsDesc);
    // The panel's records into the drawer's, then OnOptionsSet.
    void SetFilterFinished();

    TArtikelSucheOptionsRules &Rules() { return fRules; }
    TArtikelBaumOptionsFr *FilterFr() const { return FFilterFr; }

    QTabWidget *TabControl1;
    std::vector<QPushButton *> fFieldTiles, fLevelTiles, fTypeTiles, fDayTiles;
    QPushButton *RCTopseller, *btnDesc, *btnAsc;

private:
    void LoadRangStat();
    void RefreshTiles();

    TArtikelSucheOptionsRules fRules;
    std::unique_ptr<TArtikelOrderBy> FSortKey;
    std::unique_ptr<TSearchArtikelSpecialFields> FPars;
    std::unique_ptr<TArtikelAdditFields> FAddFields;
    TArtikelBaumOptionsFr *FFilterFr;
    TOptionsSetEvent FOnOptionsSet;
};
