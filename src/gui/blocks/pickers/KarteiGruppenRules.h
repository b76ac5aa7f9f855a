#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Unit of the price presets.
enum class TKarteiPreisType { ptEuro, ptCent };
// The option whose range is being edited, in the order of the value tiles.
enum class TOptionType { otMenge, otBrutto, otNetto, otDB, otRohertrag, otBNachlass };

// The value ranges, the brand and the compare mode of the card-index group options, without
// widgets: what a tapped or typed value does to a range, and the value clauses sent to the
// server. -1 means "not set" for every bound.
class TKarteiGruppenRules
{
public:
    struct TRange
    {
        double Von = -1;
        double Bis = -1;
    };
    static constexpr int kKleiner = -1;
    static constexpr int kGleich = 0;
    static constexpr int kGroesser = 1;

    // Takes the value v into the current option's range under the compare mode. Returns the
    // range's new text (numbers in the user's format), or nothing when v would turn the range
    // upside down, which changes nothing. "kleiner" and "größer" switch to each other after an
    // accepted value, so that two taps give a closed range.
    std::optional<QString> HandleSelectedValue(double v);
    // The clauses: the brand first, then the ranges of "menge", "db", "brutto", "netto",
    // "erohertrag", "babw" (whose comparison turns and whose numbers get a minus sign). Numbers
    // in their invariant form, the brand quoted with its single quotes doubled.
    QStringList GetSelectedFilter() const;
    // A preset tile's value: in Cent mode on the price presets a hundredth.
    double PresetValue(double preset, bool pricePresets) const;
    // A typed value in the user's number format; nothing for an empty or malformed text.
    static std::optional<double> ParseManual(const QString &typed);
    // Whether a typed character may stand in the manual field (a digit or the comma).
    static bool IsManualChar(QChar c);
    // The compare caption of a mode: "kleiner", "ist gleich", "größer".
    static QString ConditionCaption(int condition);
    // The user's number format of a value.
    static QString Number(double v);
    // Whether the option is edited with the price presets.
    static bool IsPriceOption(TOptionType option);

    TRange &Range(TOptionType option) { return fRanges[size_t(option)]; }
    const TRange &Range(TOptionType option) const { return fRanges[size_t(option)]; }
    TRange &Current() { return Range(fCurrentOptType); }

    int fCondition = kGroesser;
    QString fFabrikat;
    TKarteiPreisType fPreisValueType = TKarteiPreisType::ptEuro;
    TOptionType fCurrentOptType = TOptionType::otMenge;

private:
    std::array<TRange, 6> fRanges;
};
