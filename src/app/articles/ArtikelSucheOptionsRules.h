#pragma once

#include "shared/SearchArtikelSpecialFields.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

// The sort page of the search options drawer without widgets: a sort by an article field or by
// a top-seller rank (level, type, day range), which tiles are chosen, whether the two sort
// buttons may be pressed, and the sort and rank records a button gives.
class TArtikelSucheOptionsRules
{
public:
    enum class TSortType { stField, stRang };
    // The make-and-name sort, which has no field of its own.
    static constexpr int kFabrikatBezeichnung = 17;
    static constexpr int kUnset = -1;
    // Places in the rank choice.
    enum TRangPart { rpLevel = 0, rpType = 1, rpInstance = 2 };

    struct TFieldTile
    {
        const char *text;
        int value; // a TArtikelOrderByField or kFabrikatBezeichnung
    };
    static const std::vector<TFieldTile> &FieldTiles();
    // "GB", "OG", "UG", "WG" carry 3, 2, 1, 0; "U", "R", "DB", "Me" 0, 2, 3, 1.
    static const std::vector<std::pair<const char *, int>> &LevelTiles();
    static const std::vector<std::pair<const char *, int>> &TypeTiles();
    static const QStringList &DayTiles(); // "7", "30", "60", "90", "360"

    // The statistics instances by name: the first day range a name contains, tested in the
    // order 7, 30, 90, 360, 60 ("Umsatz 360 Tage" contains "60" too). A day range that does not
    // come back keeps the id 0.
    void TakeRangStat(const std::vector<std::pair<QString, int>> &nameAndId);
    int DayInstance(int day) const { return fDayIds[size_t(day)]; }

    // A field tile: the only chosen tile, both buttons enabled.
    void ChooseField(int value);
    // "Topseller": rank sorting, no field.
    void ChooseTopseller();
    // A level, type or day tile (day: index 0 to 4 of DayTiles).
    void ChooseRang(TRangPart part, int value);
    // A grid's sort shown here when the field has a tile; true when it had one.
    bool SetSort(TArtikelOrderByField field);

    TSortType SortType() const { return fSortType; }
    int SortFieldID() const { return fSortFieldID; }
    int RangPart(TRangPart part) const { return fSortRangID[size_t(part)]; }
    int ChosenDay() const { return fChosenDay; }
    bool TopsellerChosen() const { return fSortType == TSortType::stRang; }
    bool ButtonsEnabled() const { return fButtonsEnabled; }

    // The sort button: empties the sort and rank parts of the three records and fills them.
    void PrepareSortData(bool desc, TArtikelOrderBy &sortkey, TSearchArtikelSpecialFields &pars,
                         TArtikelAdditFields &addfields) const;

private:
    void ClearFieldChoice();

    TSortType fSortType = TSortType::stField;
    int fSortFieldID = kUnset;
    std::array<int, 3> fSortRangID{kUnset, kUnset, kUnset};
    int fChosenDay = kUnset;
    std::array<int, 5> fDayIds{0, 0, 0, 0, 0};
    bool fButtonsEnabled = false;
};
