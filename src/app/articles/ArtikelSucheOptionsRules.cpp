/*
 * Keeps the sort choice as a small state machine and translates it into the records of a search.
 * The Choose methods switch between a field and a rank, each clearing what the other kind left
 * behind, and decide when the choice is complete enough for the sort buttons. TakeRangStat
 * supplies the ids that a later day choice looks up. PrepareSortData only reads this state, so it
 * can be called repeatedly with either direction.
 */
#include "app/articles/ArtikelSucheOptionsRules.h"

#include <QStringList>

namespace {
using O = TArtikelOrderByField;
}

// The order here is the order on the page. The two-tile entry comes last, so the gap before it
// falls at the end of a row of single tiles.
const std::vector<TArtikelSucheOptionsRules::TFieldTile> &TArtikelSucheOptionsRules::FieldTiles()
{
    static const std::vector<TFieldTile> tiles{
            {"Brutto", int(O::aobbrutto)},
            {"Provision", int(O::aobproges)},
            {"Rohertrag", int(O::aobrohertrag)},
            {"DB", int(O::aobdb)},
            {"Verfügbar", int(O::aobverfbestand)},
            {"Bestand", int(O::aobbestand)},
            {"LB-Alter", int(O::aoblbalter)},
            {"AK", int(O::aobaltersklasse)},
            {"Fabrikat + Bezeichnung", kFabrikatBezeichnung},
    };
    return tiles;
}

// The values are used in arithmetic: PrepareSortData adds them to type * 4, so they must stay
// within 0 to 3.
const std::vector<std::pair<const char *, int>> &TArtikelSucheOptionsRules::LevelTiles()
{
    static const std::vector<std::pair<const char *, int>> tiles{
            {"GB", 3}, {"OG", 2}, {"UG", 1}, {"WG", 0}};
    return tiles;
}

// Values 0 to 2 also serve as offsets for a rank without a level; 3 needs a level.
const std::vector<std::pair<const char *, int>> &TArtikelSucheOptionsRules::TypeTiles()
{
    static const std::vector<std::pair<const char *, int>> tiles{
            {"U", 0}, {"R", 2}, {"DB", 3}, {"Me", 1}};
    return tiles;
}

// A position in this list is also the index into fDayIds. A further day range would need a larger
// fDayIds, a higher bound in ChooseRang and an entry in TakeRangStat.
const QStringList &TArtikelSucheOptionsRules::DayTiles()
{
    static const QStringList days{QStringLiteral("7"), QStringLiteral("30"), QStringLiteral("60"),
                                  QStringLiteral("90"), QStringLiteral("360")};
    return days;
}

// Each row sets at most one id. A name with none of the numbers is skipped, and of two rows for
// the same range the later one wins.
void TArtikelSucheOptionsRules::TakeRangStat(const std::vector<std::pair<QString, int>> &nameAndId)
{
    // Tested in this order, so that "360" is not taken for "60" nor "30" for "360".
    static const std::pair<const char *, int> order[]
            = {{"7", 0}, {"30", 1}, {"90", 3}, {"360", 4}, {"60", 2}};
    for (const auto &[name, id] : nameAndId) {
        for (const auto &[text, day] : order) {
            if (name.contains(QLatin1String(text))) {
                fDayIds[size_t(day)] = id;
                break;
            }
        }
    }
}

// Leaves the buttons alone when no field was chosen, so changing one part of a finished rank
// choice does not disable them.
void TArtikelSucheOptionsRules::ClearFieldChoice()
{
    if (fSortFieldID != kUnset)
        fButtonsEnabled = false;
    fSortFieldID = kUnset;
}

// A field is a complete choice by itself, so the rank parts are dropped and sorting is possible at
// once.
void TArtikelSucheOptionsRules::ChooseField(int value)
{
    fSortRangID = {kUnset, kUnset, kUnset};
    fChosenDay = kUnset;
    fSortType = TSortType::stField;
    fSortFieldID = value;
    fButtonsEnabled = true;
}

// Switches to rank sorting but chooses no part of it. Coming from a field, the buttons stay
// disabled until ChooseRang has enough parts.
void TArtikelSucheOptionsRules::ChooseTopseller()
{
    ClearFieldChoice();
    fSortType = TSortType::stRang;
}

void TArtikelSucheOptionsRules::ChooseRang(TRangPart part, int value)
{
    ClearFieldChoice();
    fSortType = TSortType::stRang;
    if (part == rpInstance) {
        // The clamp keeps the index inside the five entries of fDayIds.
        fChosenDay = std::clamp(value, 0, 4);
        fSortRangID[rpInstance] = fDayIds[size_t(fChosenDay)];
    } else {
        fSortRangID[size_t(part)] = value;
    }
    // The day is tested through its index, because the id can be 0 for a day that was chosen.
    const bool typeSet = fSortRangID[rpType] != kUnset;
    const bool daysSet = fChosenDay != kUnset;
    // Type 3 with day 1 and no level gives false; choosing level 1 afterwards gives true. The
    // other types need only a type and a day.
    if (fSortRangID[rpType] == 3)
        // The margin rank exists only within a level.
        fButtonsEnabled = fSortRangID[rpLevel] != kUnset && daysSet;
    else if (typeSet && daysSet)
        fButtonsEnabled = true;
}

// Takes over a field as ChooseField does but leaves the button state as it was. The combined
// make-and-name sort is not in the list and so returns false.
bool TArtikelSucheOptionsRules::SetSort(TArtikelOrderByField field)
{
    static const O withTile[] = {O::aobdb,      O::aobbrutto,  O::aobrohertrag, O::aobverfbestand,
                                 O::aobbestand, O::aoblbalter, O::aobproges,    O::aobaltersklasse};
    if (std::find(std::begin(withTile), std::end(withTile), field) == std::end(withTile))
        return false;
    fSortRangID = {kUnset, kUnset, kUnset};
    fChosenDay = kUnset;
    fSortType = TSortType::stField;
    fSortFieldID = int(field);
    return true;
}

void TArtikelSucheOptionsRules::PrepareSortData(bool desc, TArtikelOrderBy &sortkey,
                                                TSearchArtikelSpecialFields &pars,
                                                TArtikelAdditFields &addfields) const
{
    // Cleared before any early return, so an incomplete rank choice yields empty sort parts and
    // not those of the previous call.
    sortkey.orderbyitems.clear();
    sortkey.statisticsfilialeitems.clear();
    pars.statisticsfilialeitems.clear();
    addfields.statisticsfilialeadditems.clear();
    const QString rang = QStringLiteral("rang");
    if (fSortType == TSortType::stRang) {
        const int level = fSortRangID[rpLevel], type = fSortRangID[rpType],
                  instance = fSortRangID[rpInstance];
        // Without a level only turnover, quantity and gross profit have a statistic.
        if (type < 0 || (level == kUnset && type > 2))
            return;
        // Ranks without a level lie in a row from aobsfUmsatz on, so type 2 is the third of them.
        // This branch adds no rank filter to pars.
        if (level == kUnset) {
            sortkey.Add(TArtikelOrderByField_StatisticsFiliale(
                                int(TArtikelOrderByField_StatisticsFiliale::aobsfUmsatz) + type),
                        instance, desc);
            addfields.Add(TSearchArtikelStatisticsFilialeField(
                                  int(TSearchArtikelStatisticsFilialeField::sasffUmsatz) + type),
                          instance, rang);
        } else {
            // Four levels per type: type 2 with level 3 gives 2 * 4 + 3 = 11. The same number is
            // cast to both enums, so their first 16 values must keep the same order.
            const int f = type * 4 + level;
            sortkey.Add(TArtikelOrderByField_StatisticsFiliale(f), instance, desc);
            // Limits the result to ranks up to 200 in the chosen statistic, besides sorting by it.
            pars.Add(TSearchArtikelStatisticsFilialeField(f), instance, TCompareType::ctLessEqual,
                     200);
            addfields.Add(TSearchArtikelStatisticsFilialeField(f), instance, rang);
        }
    } else if (fSortFieldID == kFabrikatBezeichnung) {
        // The make is added first and the name second, both in the same direction.
        sortkey.Add(O::aobfabrikat, desc);
        sortkey.Add(O::aobartbez, desc);
    } else if (fSortFieldID != kUnset) {
        sortkey.Add(O(fSortFieldID), desc);
    }
}
