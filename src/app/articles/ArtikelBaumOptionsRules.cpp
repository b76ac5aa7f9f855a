#include "app/articles/ArtikelBaumOptionsRules.h"

#include <QLocale>

#include <cmath>

namespace {

using F = TSearchArtikelFloatField;
using L = TArtikelBaumOptionsRules::TValueList;

constexpr std::array<F, 6> kNoSpecial{};
constexpr std::array<F, 6> kBestandSpecial{F::saffBestandDiff,     F::saffBestandVM7Diff,
                                           F::saffBestandVM30Diff, F::saffBestandVM60Diff,
                                           F::saffBestandVM90Diff, F::saffBestandVM360Diff};
constexpr std::array<F, 6> kVerfSpecial{F::saffVerfBestandDiff,     F::saffVerfBestandVM7Diff,
                                        F::saffVerfBestandVM30Diff, F::saffVerfBestandVM60Diff,
                                        F::saffVerfBestandVM90Diff, F::saffVerfBestandVM360Diff};
constexpr std::array<F, 6> kVerfBestelltSpecial{
        F::saffVerfBestelltDiff,     F::saffVerfBestelltVM7Diff,  F::saffVerfBestelltVM30Diff,
        F::saffVerfBestelltVM60Diff, F::saffVerfBestelltVM90Diff, F::saffVerfBestelltVM360Diff};

const TArtikelBaumOptionsRules::TOptionDef kOptions[TArtikelBaumOptionsRules::kOptionCount] = {
        {"LB-Alter", "LB-Alter", "Monate", "Tage", L::Age, F::saffLagerbestandalter, false,
         kNoSpecial},
        {"Preis", "Preis", "€", "Cent", L::Price, F::saffBrutto, false, kNoSpecial},
        {"Bestand", "Bestand", "Bestand", nullptr, L::Stock, F::saffBestand, true, kBestandSpecial},
        {"Neuheit", "Neuheit", "Monate", "Tage", L::Age, F::saifErfLetztTag, false, kNoSpecial},
        {"Ersparnis UVP", "Ersparnis UVP", "%", nullptr, L::Percent, F::saffPreisersparnisUVP,
         false, kNoSpecial},
        {"Verf. B.", "Verf. B.", "Verf. B", nullptr, L::Stock, F::saffVerfBestand, true,
         kVerfSpecial},
        {"Reserviert", "Reserviert", "Reserviert", nullptr, L::General, F::saffReserviert, false,
         kNoSpecial},
        {"Bestellt", "Bestellt", "Bestellt", nullptr, L::General, F::saffBestellt, false,
         kNoSpecial},
        {"Regal-Fil.", "Regal", "Regal", nullptr, L::General, F::saffRegal, false, kNoSpecial},
        {"Verf.+Bestellt", "Verf.+Bestellt", "Verf.+Bestellt", nullptr, L::Stock,
         F::saffVerfBestellt, true, kVerfBestelltSpecial},
        {"BV-BR", "BV-BR", "BV-BR", nullptr, L::General, F::saffBVBR, false, kNoSpecial},
        {"Reduziert", "Reduziert", "%", nullptr, L::Percent, F::saffPreisersparnis, false,
         kNoSpecial},
};

constexpr std::array<double, 6> kSpecialValues{-3, -4, -5, -6, -7, -8};
const char *const kSpecialNames[] = {"-->", "MB", "VM7", "VM30", "VM60", "VM90", "VM360"};
constexpr int kDays[] = {7, 30, 60, 90, 360};

// The exclusive range rules: an open end is any negative bound.
void AddRange(TSearchArtikelSpecialFields &pars, TSearchArtikelFloatField field,
              const TArtikelBaumOptionsRules::TPair &pair)
{
    const double lower = pair[0], upper = pair[1];
    if (lower >= 0 && upper < 0) {
        pars.Add(field, TCompareType::ctGreater, lower);
    } else if (lower >= 0 && upper == lower) {
        pars.Add(field, TCompareType::ctEqual, lower);
    } else if (lower >= 0) {
        pars.Add(field, TCompareType::ctGreater, lower);
        pars.Add(field, TCompareType::ctLess, upper);
    } else if (upper >= 0) {
        pars.Add(field, TCompareType::ctLess, upper);
    }
}

} // namespace

const TArtikelBaumOptionsRules::TOptionDef &TArtikelBaumOptionsRules::Option(int index)
{
    return kOptions[std::clamp(index, 0, kOptionCount - 1)];
}

const std::array<int, TArtikelBaumOptionsRules::kValueTileCount> &
TArtikelBaumOptionsRules::Values(TValueList list)
{
    static const std::array<int, kValueTileCount> age{
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 21, 24, 28, 30, 31, 36, 0};
    static const std::array<int, kValueTileCount> price{1,   2,   3,   4,    5,    6,    7,   8,
                                                        9,   10,  20,  25,   50,   75,   100, 200,
                                                        300, 500, 750, 1000, 1500, 2000, 0};
    static const std::array<int, kValueTileCount> stock{
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 100, 0, -2};
    static const std::array<int, kValueTileCount> percent{
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 60, 75, 90};
    static const std::array<int, kValueTileCount> general{
            1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 25, 30, 40, 50, 100, 200, 0};
    switch (list) {
    case TValueList::Age:
        return age;
    case TValueList::Price:
        return price;
    case TValueList::Stock:
        return stock;
    case TValueList::Percent:
        return percent;
    case TValueList::General:
        break;
    }
    return general;
}

bool TArtikelBaumOptionsRules::IsSpecial(double value)
{
    return value <= -2 && value >= -8 && value == std::floor(value);
}

QString TArtikelBaumOptionsRules::ValueName(double value)
{
    if (IsSpecial(value))
        return QString::fromUtf8(kSpecialNames[int(-value) - 2]);
    QLocale german(QLocale::German);
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    return german.toString(value, 'g', 15);
}

bool TArtikelBaumOptionsRules::CheckCorrection(double lower, double upper)
{
    return IsSpecial(lower) || IsSpecial(upper) || lower < upper;
}

QString TArtikelBaumOptionsRules::PairLabel(const TPair &pair)
{
    const double lower = pair[0], upper = pair[1];
    const bool hasLower = lower != kUnset, hasUpper = upper != kUnset;
    if (hasLower && hasUpper && lower == upper)
        return QStringLiteral("= ") + ValueName(lower);
    if (hasLower && hasUpper)
        return ValueName(lower) + QStringLiteral(" - ") + ValueName(upper);
    if (hasLower)
        return QStringLiteral("> ") + ValueName(lower);
    if (hasUpper)
        return QStringLiteral("< ") + ValueName(upper);
    return {};
}

QString TArtikelBaumOptionsRules::DistributionLabel(int index)
{
    static const char *const letters[] = {"U", "VM", "R"};
    index = std::clamp(index, 0, kDistributionCount - 1);
    return QString::fromLatin1(letters[index / 5]) + QString::number(kDays[index % 5]);
}

const QStringList &TArtikelBaumOptionsRules::DayTexts()
{
    static const QStringList texts{QStringLiteral("7"), QStringLiteral("30"), QStringLiteral("60"),
                                   QStringLiteral("90"), QStringLiteral("360")};
    return texts;
}

const std::array<int, 5> &TArtikelBaumOptionsRules::RangInstances()
{
    static const std::array<int, 5> ids{12, 13, 14, 5, 15};
    return ids;
}

const QStringList &TArtikelBaumOptionsRules::RangLetters()
{
    static const QStringList letters{QStringLiteral("U"), QStringLiteral("M"), QStringLiteral("R"),
                                     QStringLiteral("DB")};
    return letters;
}

QString TArtikelBaumOptionsRules::PromotionName(int promotion)
{
    if (promotion < 0 || promotion > int(TArtikelPromotionTyp::aptVergangen))
        return {};
    return EnumName(TArtikelPromotionTyp(promotion)).mid(3);
}

TArtikelBaumOptionsRules::TArtikelBaumOptionsRules()
{
    ResetPairs();
}

void TArtikelBaumOptionsRules::SetBaum(bool isBaum, int level, int id)
{
    fIsBaum = isBaum;
    fLevel = isBaum ? level : 0;
    fID = isBaum ? id : -1;
}

void TArtikelBaumOptionsRules::ResetPairs()
{
    fOpt.assign(kOptionCount, TPair{kUnset, kUnset});
    fDist.assign(kDistributionCount, TPair{kUnset, kUnset});
}

TArtikelBaumOptionsRules::TPair &TArtikelBaumOptionsRules::EditedPair()
{
    if (fValueType == TValueType::vtDistribution)
        return fDist[size_t(std::clamp(fDistributionIndex, 0, kDistributionCount - 1))];
    return fOpt[size_t(std::clamp(fOptID, 0, kOptionCount - 1))];
}

void TArtikelBaumOptionsRules::OpenValuePage(TValueList)
{
    fSecondUnit = false;
    fValueLine.clear();
    fCondition = 1;
    fOptChanged = false;
}

bool TArtikelBaumOptionsRules::OpenOption(int index)
{
    if (index < 0 || index >= kOptionCount)
        return false;
    fOptID = index;
    fValueType = TValueType::vtFloat;
    fOpt[size_t(index)] = {kUnset, kUnset};
    if (!fOptLabels[size_t(index)].isEmpty()) {
        fOptLabels[size_t(index)].clear();
        return false;
    }
    OpenValuePage(Option(index).list);
    if (index == kShelfOption)
        fCondition = 0;
    return true;
}

bool TArtikelBaumOptionsRules::ChooseDistributionKind(int kind)
{
    fDistributionValueType = kind;
    return ChooseDistributionDay(fDistributionValueTage);
}

bool TArtikelBaumOptionsRules::ChooseDistributionDay(int day)
{
    fDistributionValueTage = day;
    if (fDistributionValueType < 0 || fDistributionValueTage < 0)
        return false;
    fDistributionIndex = std::clamp(fDistributionValueType + fDistributionValueTage - kDistUmsatz,
                                    0, kDistributionCount - 1);
    fValueType = TValueType::vtDistribution;
    fDistributionLabel = DistributionLabel(fDistributionIndex);
    OpenValuePage(PageList());
    return true;
}

void TArtikelBaumOptionsRules::ClearDistribution()
{
    fDist.assign(kDistributionCount, TPair{kUnset, kUnset});
    fDistributionValueType = -1;
    fDistributionValueTage = -1;
    fDistributionLabel.clear();
}

bool TArtikelBaumOptionsRules::HasDistribution() const
{
    return !fDistributionLabel.isEmpty();
}

TArtikelBaumOptionsRules::TValueList TArtikelBaumOptionsRules::PageList() const
{
    if (fValueType == TValueType::vtDistribution)
        return fDistributionValueType == kDistMenge ? Option(kStockOption).list
                                                    : Option(kPriceOption).list;
    return Option(fOptID).list;
}

QString TArtikelBaumOptionsRules::PageTitle() const
{
    if (fValueType == TValueType::vtDistribution)
        return DistributionLabel(fDistributionIndex);
    return QString::fromUtf8(Option(fOptID).title);
}

QString TArtikelBaumOptionsRules::PageUnit1() const
{
    if (fValueType == TValueType::vtDistribution)
        return QString::fromUtf8(
                Option(fDistributionValueType == kDistMenge ? kStockOption : kPriceOption).unit1);
    return QString::fromUtf8(Option(fOptID).unit1);
}

QString TArtikelBaumOptionsRules::PageUnit2() const
{
    const TOptionDef &def
            = Option(fValueType == TValueType::vtDistribution
                             ? (fDistributionValueType == kDistMenge ? kStockOption : kPriceOption)
                             : fOptID);
    return def.unit2 ? QString::fromUtf8(def.unit2) : QString();
}

bool TArtikelBaumOptionsRules::ArrowEnabled() const
{
    return !(fValueType == TValueType::vtDistribution && fDistributionValueType == kDistMenge);
}

bool TArtikelBaumOptionsRules::SecondUnitChosen() const
{
    return fSecondUnit;
}

void TArtikelBaumOptionsRules::ChooseUnit(bool second)
{
    fSecondUnit = second && !PageUnit2().isEmpty();
}

QString TArtikelBaumOptionsRules::ConditionText(int condition)
{
    if (condition > 0)
        return QStringLiteral("größer");
    if (condition < 0)
        return QStringLiteral("kleiner");
    return QStringLiteral("ist gleich");
}

TArtikelBaumOptionsRules::TResult TArtikelBaumOptionsRules::ChooseTile(int value)
{
    if (value == int(kArrow))
        return TResult::OpenSpecial;
    double v = value;
    if (!IsSpecial(v)) {
        // Prices in Cent and ages in months (the first unit) are converted to Euro and days.
        if (PageList() == TValueList::Price && fSecondUnit)
            v = v / 100;
        else if (PageList() == TValueList::Age && !fSecondUnit)
            v = v * 30;
    }
    const TResult result = HandleSelectedValue(v);
    if (result == TResult::Taken)
        fOptChanged = true;
    return result;
}

TArtikelBaumOptionsRules::TResult TArtikelBaumOptionsRules::EnterManual(const QString &text)
{
    // An empty entry is nothing to take; anything but digits never gets this far.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return TResult::Ignored;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok || value < 0)
        return TResult::Refused;
    const TResult result = HandleSelectedValue(value);
    if (result == TResult::Taken)
        fOptChanged = true;
    return result;
}

TArtikelBaumOptionsRules::TResult TArtikelBaumOptionsRules::HandleSelectedValue(double value)
{
    TPair &pair = EditedPair();
    const double lower = pair[0], upper = pair[1];
    if (fCondition < 0) {
        if (lower != kUnset) {
            if (!CheckCorrection(lower, value))
                return TResult::Refused;
            SetValueLine(ValueName(lower) + QStringLiteral(" - ") + ValueName(value));
        } else {
            SetValueLine(QStringLiteral("< ") + ValueName(value));
        }
        pair[1] = value;
        fCondition = 1;
    } else if (fCondition == 0) {
        SetValueLine(QStringLiteral("= ") + ValueName(value));
        pair = {value, value};
    } else {
        if (upper != kUnset) {
            if (!CheckCorrection(value, upper))
                return TResult::Refused;
            SetValueLine(ValueName(value) + QStringLiteral(" - ") + ValueName(upper));
        } else {
            SetValueLine(QStringLiteral("> ") + ValueName(value));
        }
        pair[0] = value;
        fCondition = -1;
    }
    return TResult::Taken;
}

void TArtikelBaumOptionsRules::LeaveValuePage()
{
    if (fValueType == TValueType::vtFloat && fOptChanged)
        fOptLabels[size_t(fOptID)] = fValueLine;
    else if (fValueType == TValueType::vtDistribution)
        fDistributionLabel
                = QString(DistributionLabel(fDistributionIndex) + QLatin1Char(' ') + fValueLine)
                          .trimmed();
}

void TArtikelBaumOptionsRules::ClearEdited()
{
    fValueLine.clear();
    EditedPair() = {kUnset, kUnset};
}

void TArtikelBaumOptionsRules::ClearOption(int index)
{
    if (index < 0 || index >= kOptionCount)
        return;
    fOpt[size_t(index)] = {kUnset, kUnset};
    fOptLabels[size_t(index)].clear();
}

void TArtikelBaumOptionsRules::ResetRang()
{
    fRangType = fRangID = fRangDays = -1;
    fRangSelected = false;
}

bool TArtikelBaumOptionsRules::ChooseRangType(int type)
{
    fRangType = std::clamp(type, 0, 3);
    fRangSelected = fRangType >= 0 && fRangDays >= 0;
    return fRangSelected;
}

bool TArtikelBaumOptionsRules::ChooseRangDay(int day)
{
    day = std::clamp(day, 0, 4);
    fRangID = RangInstances()[size_t(day)];
    fRangDays = kDays[day];
    fRangSelected = fRangType >= 0;
    return fRangSelected;
}

void TArtikelBaumOptionsRules::RestoreRang(const std::vector<int> &stored)
{
    if (stored.size() != 3)
        return;
    fRangType = stored[0] >= 0 && stored[0] <= 3 ? stored[0] : -1;
    fRangID = stored[1];
    fRangDays = stored[2];
    fRangSelected = fRangType >= 0 && (fRangDays >= 0 || fRangID >= 0);
}

QString TArtikelBaumOptionsRules::RangLabel() const
{
    const QString letter = fRangType >= 0 ? RangLetters()[fRangType] : QString();
    const QString days = fRangDays >= 0 ? QString::number(fRangDays) : QString();
    if (!letter.isEmpty() && !days.isEmpty())
        return letter + QLatin1Char(' ') + days;
    return letter.isEmpty() ? days : letter;
}

void TArtikelBaumOptionsRules::PreisgruppenSelected(int von, int bis)
{
    fOpt[kStockOption][0] = 0;
    fOptLabels[kStockOption] = PairLabel(fOpt[kStockOption]);
    fOptLabels[kPriceOption].clear();
    fOpt[kPriceOption] = {double(von), double(bis)};
    if (von < 0 && bis >= 0)
        fPreisgruppenLabel = QStringLiteral("< ") + QString::number(bis);
    else if (von >= 0 && bis < 0)
        fPreisgruppenLabel = QStringLiteral("> ") + QString::number(von);
    else if (von >= 0)
        fPreisgruppenLabel = QString::number(von) + QStringLiteral(" - ") + QString::number(bis);
    else
        fPreisgruppenLabel.clear();
}

void TArtikelBaumOptionsRules::ClearPreisgruppen()
{
    fOpt[kPriceOption] = {kUnset, kUnset};
    fOptLabels[kPriceOption].clear();
    fPreisgruppenLabel.clear();
}

void TArtikelBaumOptionsRules::RestoreOptions(const std::vector<std::vector<double>> &stored)
{
    for (int i = 0; i < kOptionCount; ++i) {
        const bool valid = size_t(i) < stored.size() && stored[size_t(i)].size() == 2;
        fOpt[size_t(i)]
                = valid ? TPair{stored[size_t(i)][0], stored[size_t(i)][1]} : TPair{kUnset, kUnset};
        fOptLabels[size_t(i)] = PairLabel(fOpt[size_t(i)]);
    }
}

void TArtikelBaumOptionsRules::RestoreDistribution(const std::vector<std::vector<double>> &stored)
{
    fDistributionLabel.clear();
    for (int i = 0; i < kDistributionCount; ++i) {
        const bool valid = size_t(i) < stored.size() && stored[size_t(i)].size() == 2;
        fDist[size_t(i)]
                = valid ? TPair{stored[size_t(i)][0], stored[size_t(i)][1]} : TPair{kUnset, kUnset};
        if (fDist[size_t(i)][0] != kUnset || fDist[size_t(i)][1] != kUnset)
            fDistributionLabel = DistributionLabel(i);
    }
}

std::vector<std::vector<double>> TArtikelBaumOptionsRules::ToStored(const std::vector<TPair> &pairs)
{
    std::vector<std::vector<double>> out;
    out.reserve(pairs.size());
    for (const TPair &pair : pairs)
        out.push_back({pair[0], pair[1]});
    return out;
}

void TArtikelBaumOptionsRules::PrepareParsForSearch(TSearchArtikelSpecialFields &pars,
                                                    TArtikelAdditFields &addfields,
                                                    TArtikelOrderBy &sortkey) const
{
    pars.stringitems.clear();
    pars.floatitems.clear();
    pars.promotionitems.clear();
    if (fIsBaum) {
        pars.statisticsfilialeitems.clear();
        addfields.statisticsfilialeadditems.clear();
        static const F groupFields[]
                = {F::saffGBereich, F::saffOberGruppe, F::saifUnterGruppe, F::saifGruppe};
        if (fLevel >= 1 && fLevel <= 4)
            pars.Add(groupFields[fLevel - 1], TCompareType::ctEqual, double(fID));
    }
    if (!fFabrik.isEmpty())
        pars.Add(TSearchArtikelStringField::sasfFabrikat, TCompareType::ctEqual, fFabrik);
    if (!fSortiment.isEmpty())
        pars.Add(TSearchArtikelStringField::sasfSortiment, TCompareType::ctEqual, fSortiment);
    if (fPromotion >= 0 && fPromotion <= int(TArtikelPromotionTyp::aptVergangen))
        pars.AddPromotion(TArtikelPromotionTyp(fPromotion));
    if (fLieferantNr != -1)
        pars.Add(F::saffLieferant, TCompareType::ctEqual, double(fLieferantNr));

    for (int i = 0; i < kOptionCount; ++i) {
        const TOptionDef &def = Option(i);
        const TPair &pair = fOpt[size_t(i)];
        if (def.hasSpecial) {
            for (size_t s = 0; s < kSpecialValues.size(); ++s) {
                const double special = kSpecialValues[s];
                const bool atLower = pair[0] == special, atUpper = pair[1] == special;
                if (atLower && atUpper)
                    pars.Add(def.special[s], TCompareType::ctEqual, 0);
                else if (atLower)
                    pars.Add(def.special[s], TCompareType::ctGreater, 0);
                else if (atUpper)
                    pars.Add(def.special[s], TCompareType::ctLess, 0);
            }
        }
        AddRange(pars, def.field, pair);
    }
    for (int i = 0; i < kDistributionCount; ++i)
        AddRange(pars, F(int(F::saffUmsatz7) + i), fDist[size_t(i)]);
    if (fKorvanisZL > 0)
        pars.Add(F::saffKorvanisZL, TCompareType::ctEqual, double(fKorvanisZL));

    if (!fIsBaum || fLevel <= 0 || fLevel > 4)
        return;
    if (fRangSelected && fRangType >= 0) {
        const int f = fRangType * 4 + 4 - fLevel;
        pars.Add(TSearchArtikelStatisticsFilialeField(f), fRangID, TCompareType::ctLessEqual, 200);
        addfields.Add(TSearchArtikelStatisticsFilialeField(f), fRangID, QStringLiteral("rang"));
        sortkey.statisticsfilialeitems.clear();
        sortkey.Add(TArtikelOrderByField_StatisticsFiliale(f), fRangID, false);
    } else if (addfields.statisticsfilialeadditems.empty()) {
        addfields.Add(TSearchArtikelStatisticsFilialeField(4 - fLevel), kDefaultRangInstance,
                      QStringLiteral("rang"));
    }
}
