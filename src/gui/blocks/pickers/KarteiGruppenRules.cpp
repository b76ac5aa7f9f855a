/*
 * Turns tapped and typed numbers into value ranges, and those ranges into filter clauses.
 * HandleSelectedValue writes the bounds of the current option; GetSelectedFilter later reads the
 * bounds of each option in its table. Both take -1 as the mark of an open bound. Text for the user
 * follows the default locale, numbers in the clauses follow the C locale.
 */
#include "gui/blocks/pickers/KarteiGruppenRules.h"

#include <QLocale>

#include <cmath>

namespace {

bool Set(double bound)
{
    return bound != -1;
}

// The C locale keeps the decimal point, so 0.5 stays "0.5" in a clause even where Number shows
// "0,5".
QString Invariant(double v)
{
    return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Takes a copy because replace works in place: a'b becomes 'a''b'.
QString Quoted(QString value)
{
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

} // namespace

QString TKarteiGruppenRules::Number(double v)
{
    return QLocale().toString(v, 'g', QLocale::FloatingPointShortest);
}

bool TKarteiGruppenRules::IsPriceOption(TOptionType option)
{
    return option != TOptionType::otMenge && option != TOptionType::otDB;
}

QString TKarteiGruppenRules::ConditionCaption(int condition)
{
    if (condition == kKleiner)
        return QStringLiteral("kleiner");
    if (condition == kGleich)
        return QStringLiteral("ist gleich");
    return QStringLiteral("größer");
}

std::optional<QString> TKarteiGruppenRules::HandleSelectedValue(double v)
{
    // From an empty range in mode kGroesser, 10 gives "> 10" and sets Von, then 50 gives "10 - 50"
    // and sets Bis; a following 20 moves Von and gives "20 - 50".
    TRange &r = Current();
    QString text;
    if (fCondition == kKleiner) {
        // An equal value is refused too, so two taps cannot build Von == Bis, which would be sent
        // as an equality.
        if (Set(r.Von) && !(v > r.Von))
            return std::nullopt;
        text = Set(r.Von) ? QString(Number(r.Von) + QStringLiteral(" - ") + Number(v))
                          : QString(QStringLiteral("< ") + Number(v));
        r.Bis = v;
        fCondition = kGroesser;
    } else if (fCondition == kGleich) {
        text = QStringLiteral("= ") + Number(v);
        r.Von = v;
        r.Bis = v;
    } else {
        if (Set(r.Bis) && !(r.Bis > v))
            return std::nullopt;
        text = Set(r.Bis) ? QString(Number(v) + QStringLiteral(" - ") + Number(r.Bis))
                          : QString(QStringLiteral("> ") + Number(v));
        r.Von = v;
        fCondition = kKleiner;
    }
    return text;
}

QStringList TKarteiGruppenRules::GetSelectedFilter() const
{
    QStringList out;
    if (!fFabrikat.isEmpty())
        out << QStringLiteral("fabrikat=") + Quoted(fFabrikat);
    static const std::pair<TOptionType, const char *> kFields[]
            = {{TOptionType::otMenge, "menge"},          {TOptionType::otDB, "db"},
               {TOptionType::otBrutto, "brutto"},        {TOptionType::otNetto, "netto"},
               {TOptionType::otRohertrag, "erohertrag"}, {TOptionType::otBNachlass, "babw"}};
    for (const auto &[option, name] : kFields) {
        const TRange &r = Range(option);
        const QString f = QLatin1String(name);
        // Must come before the equality test: two open bounds are equal and would be written as
        // "=-1".
        if (!Set(r.Von) && !Set(r.Bis))
            continue;
        if (r.Von == r.Bis) {
            out << f + QLatin1Char('=') + Invariant(r.Von);
            continue;
        }
        // For babw, Von 5 and Bis 10 become "babw< -5" and "babw> -10".
        const bool turned = option == TOptionType::otBNachlass;
        if (Set(r.Von))
            out << f + (turned ? QStringLiteral("< -") : QStringLiteral(">")) + Invariant(r.Von);
        if (Set(r.Bis))
            out << f + (turned ? QStringLiteral("> -") : QStringLiteral("<")) + Invariant(r.Bis);
    }
    return out;
}

double TKarteiGruppenRules::PresetValue(double preset, bool pricePresets) const
{
    // Both conditions must hold: a price preset of 250 in ptCent gives 2.5, a quantity preset of
    // 250 stays 250.
    return pricePresets && fPreisValueType == TKarteiPreisType::ptCent ? preset / 100.0 : preset;
}

std::optional<double> TKarteiGruppenRules::ParseManual(const QString &typed)
{
    QLocale locale;
    // Changes this local copy only. With a German locale "1.000" is refused instead of being read
    // as 1000.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool TKarteiGruppenRules::IsManualChar(QChar c)
{
    // No minus sign, so text made of these characters cannot yield the -1 mark.
    return c.isDigit() || c == QLatin1Char(',');
}
