#pragma once

#include "shared/SearchArtikelSpecialFields.h"

#include <QString>

#include <array>
#include <vector>

// The rules of the search options panel without widgets: the chosen option ranges, the sales
// distribution, the rank and the single choices (make, assortment, promotion, supplier,
// central-warehouse light), the texts their tiles show, and how they become the article search's
// three request records. The panel's frame only shows this state and forwards taps.
//
// A range is a (lower, upper) pair of doubles; -1 is an open end, -3 to -8 are special values
// ("MB", "VM7" ... "VM360") that compare with the article's own figures.
class TArtikelBaumOptionsRules
{
public:
    using TPair = std::array<double, 2>;

    enum class TValueType { vtFloat, vtTage, vtDistribution, vtRang };
    enum class TPreisType { ptEuro, ptCent };
    enum class TNeuheitType { ntMonat, ntTag };
    enum class TValueList { Age, Price, Stock, Percent, General };

    static constexpr int kOptionCount = 12;
    static constexpr int kDistributionCount = 15;
    static constexpr int kValueTileCount = 23;
    static constexpr double kUnset = -1;
    static constexpr double kArrow = -2; // the tile that opens the special values
    static constexpr int kShelfOption = 8;
    static constexpr int kPriceOption = 1;
    static constexpr int kStockOption = 2;
    // The kinds of the distribution page; a distribution's index is kind + day - 33.
    static constexpr int kDistUmsatz = 33, kDistMenge = 38, kDistRohertrag = 43;
    // The statistics instance the tree mode's default rank column reads.
    static constexpr int kDefaultRangInstance = 5;

    struct TOptionDef
    {
        const char *tile;
        const char *title;
        const char *unit1;
        const char *unit2; // null: one unit, which is only a caption
        TValueList list;
        TSearchArtikelFloatField field;
        // The fields of MB, VM7 ... VM360, for the stock options only.
        bool hasSpecial;
        std::array<TSearchArtikelFloatField, 6> special;
    };

    // What a value choice led to.
    enum class TResult {
        Taken,
        Refused,     // "Falschen Wert ausgewählt!"
        OpenSpecial, // the arrow: show the special values
        Ignored,     // nothing to take (an empty manual entry)
    };

    static const TOptionDef &Option(int index);
    // The 23 tile values of a list (the percent list has no 0).
    static const std::array<int, kValueTileCount> &Values(TValueList list);
    // The seven special values -2 ... -8 and their names ("-->", "MB", "VM7" ... "VM360").
    static bool IsSpecial(double value);
    static QString ValueName(double value);
    // A range is right when a bound is special or lower < upper.
    static bool CheckCorrection(double lower, double upper);
    // "= v", "lower - upper", "> lower", "< upper" or "" for a stored pair.
    static QString PairLabel(const TPair &pair);
    // "U30", "VM7", "R360" for a distribution index.
    static QString DistributionLabel(int index);
    static const QStringList &DayTexts();             // "7" ... "360"
    static const std::array<int, 5> &RangInstances(); // 12, 13, 14, 5, 15
    static const QStringList &RangLetters();          // "U", "M", "R", "DB"
    static QString PromotionName(int promotion);      // "Aktuell", "Zukunft", "Vergangen"

    TArtikelBaumOptionsRules();

    // Modes ------------------------------------------------------------------------------------
    void SetBaum(bool isBaum, int level = 0, int id = -1);
    bool IsBaum() const { return fIsBaum; }
    int Level() const { return fLevel; }
    int ID() const { return fID; }
    // Fresh pairs, all open.
    void ResetPairs();

    // The value page ---------------------------------------------------------------------------
    // An option tile: a set option is cleared (returns false), otherwise its value page opens.
    bool OpenOption(int index);
    // The distribution page's kind (33, 38, 43) and day (0 to 4) tiles; true once both are
    // chosen and the value page opens for that distribution.
    bool ChooseDistributionKind(int kind);
    bool ChooseDistributionDay(int day);
    void ClearDistribution();
    bool HasDistribution() const;
    int DistributionKind() const { return fDistributionValueType; }
    int DistributionDay() const { return fDistributionValueTage; }

    TValueType ValueType() const { return fValueType; }
    int OptID() const { return fOptID; }
    // The list, units and page title of the open value page.
    TValueList PageList() const;
    QString PageTitle() const;
    QString PageUnit1() const;
    QString PageUnit2() const; // empty: one unit only
    bool ArrowEnabled() const; // tile 23: not for a distribution's quantity
    bool SecondUnitChosen() const;
    void ChooseUnit(bool second);

    // ">" 1, "=" 0, "<" -1.
    void SetCondition(int condition) { fCondition = condition; }
    int Condition() const { return fCondition; }
    static QString ConditionText(int condition); // "größer", "ist gleich", "kleiner"
    QString ValueLine() const { return fValueLine; }
    bool OptChanged() const { return fOptChanged; }

    // A value tile (converted by the chosen unit) or a special tile (-3 ... -8).
    TResult ChooseTile(int value);
    // The manual entry on Enter: digits only, taken as typed.
    TResult EnterManual(const QString &text);
    TResult HandleSelectedValue(double value);
    // "Zurück": the edited tile takes the value line.
    void LeaveValuePage();
    // A tap on the page title: the edited pair is open again.
    void ClearEdited();

    // Tile texts -------------------------------------------------------------------------------
    QString OptionLabel(int index) const { return fOptLabels[size_t(index)]; }
    void ClearOption(int index);
    QString DistributionTileLabel() const { return fDistributionLabel; }

    // Single choices
    QString fFabrik, fSortiment, fLieferant;
    int fPromotion = -1;
    int fLieferantNr = -1;
    int fKorvanisZL = 0;
    int fAuswertungType = 0;

    // Rank (tree mode) -------------------------------------------------------------------------
    void ResetRang();
    // Kind 0 to 3 (turnover, quantity, gross profit, margin) or a day tile 0 to 4; true once
    // both are chosen.
    bool ChooseRangType(int type);
    bool ChooseRangDay(int day);
    // Restores the stored (type, instance, days); "finished" when a type and a day or id are set.
    void RestoreRang(const std::vector<int> &stored);
    bool RangSelected() const { return fRangSelected; }
    QString RangLabel() const; // "R 60", or what is chosen so far
    std::vector<int> StoredRang() const { return {fRangType, fRangID, fRangDays}; }

    // Price bands ------------------------------------------------------------------------------
    // (von, bis) with -1 as open end: the price range, stock above 0.
    void PreisgruppenSelected(int von, int bis);
    QString PreisgruppenLabel() const { return fPreisgruppenLabel; }
    void ClearPreisgruppen();

    // Store ------------------------------------------------------------------------------------
    const std::vector<TPair> &OptionPairs() const { return fOpt; }
    const std::vector<TPair> &DistributionPairs() const { return fDist; }
    // Takes stored pairs (a shorter or damaged list leaves the rest open) and their labels.
    void RestoreOptions(const std::vector<std::vector<double>> &stored);
    void RestoreDistribution(const std::vector<std::vector<double>> &stored);
    static std::vector<std::vector<double>> ToStored(const std::vector<TPair> &pairs);

    // The request records ----------------------------------------------------------------------
    void PrepareParsForSearch(TSearchArtikelSpecialFields &pars, TArtikelAdditFields &addfields,
                              TArtikelOrderBy &sortkey) const;

private:
    TPair &EditedPair();
    void SetValueLine(const QString &line) { fValueLine = line; }
    void OpenValuePage(TValueList list);

    bool fIsBaum = false;
    int fLevel = 0;
    int fID = -1;

    std::vector<TPair> fOpt, fDist;
    std::array<QString, kOptionCount> fOptLabels;
    QString fDistributionLabel;
    QString fPreisgruppenLabel;

    int fOptID = 0;
    int fCondition = 1;
    TValueType fValueType = TValueType::vtFloat;
    bool fOptChanged = false;
    bool fSecondUnit = false;
    QString fValueLine;

    int fDistributionValueType = -1;
    int fDistributionValueTage = -1;
    int fDistributionIndex = 0;

    int fRangType = -1;
    int fRangID = -1;
    int fRangDays = -1;
    bool fRangSelected = false;
};
