/*
 * Reads record links out of free message text by walking a string view forward over it. Scan looks
 * for the next scheme, tries the type words and then the margin undercut, and the Take helpers cut
 * what they read off the front of the same view. Because the helpers consume even what they
 * reject, the scan goes on behind it and comes to an end. The finished links hold their own
 * strings and do not refer to the text.
 */
#include "app/customers/NachrichtenLinks.h"

#include <QStringView>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace NachrichtenLinks {

namespace {

const QString kScheme = QStringLiteral("vx://");
const QString kMinDBWord = QStringLiteral("MinDB");

// Pairs the word written in a link with the type name the opener expects; they differ for
// "Rechnung", which becomes "Beleg".
struct TTypeWord
{
    const char *word;
    const char *typ;
};

// Tried in this order at the very start of a link; the first that matches wins.
constexpr std::array<TTypeWord, 6> kTypeWords{{{"Artikel", "Artikel"},
                                               {"Rechnung", "Beleg"},
                                               {"Werkstatt", "Werkstatt"},
                                               {"Kunde", "Kunde"},
                                               {"Personal", "Personal"},
                                               {"Termin", "Termin"}}};

// Compares with the ASCII digits, as QChar::isDigit would also accept digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading digits of rest, consumed; null when there are none or they overflow an int.
std::optional<int> TakeNumber(QStringView &rest, QString *digits = nullptr)
{
    qsizetype n = 0;
    while (n < rest.size() && IsDigit(rest[n]))
        ++n;
    if (n == 0)
        return std::nullopt;
    const QStringView text = rest.first(n);
    // Consumed before the value is checked, so a number that is too large is skipped as a whole.
    rest = rest.sliced(n);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // The 64-bit conversion fails beyond its own range, and the second test catches what fits
    // there but not in an int, such as 2147483648.
    if (!ok || value > std::numeric_limits<int>::max())
        return std::nullopt;
    // Keeps leading zeros for display: "0815" gives the value 815 and the text "0815".
    if (digits)
        *digits = text.toString();
    return int(value);
}

// Digits with at most one "."; consumed.
std::optional<double> TakeDecimal(QStringView &rest)
{
    qsizetype n = 0;
    bool dot = false;
    // A second "." ends the number: "1.2.3" yields 1.2 and leaves ".3" in rest.
    while (n < rest.size() && (IsDigit(rest[n]) || (!dot && rest[n] == QLatin1Char('.')))) {
        dot = dot || rest[n] == QLatin1Char('.');
        ++n;
    }
    const QStringView text = rest.first(n);
    rest = rest.sliced(n);
    // The conversion also rejects an empty text and a lone ".".
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// rest begins after "vx://MinDB".
std::optional<TLink> TakeMinDB(QStringView &rest)
{
    if (rest.isEmpty())
        return std::nullopt;
    const QChar separator = rest[0];
    // A digit or "." as separator could not be told apart from the values it stands between.
    if (IsDigit(separator) || separator == QLatin1Char('.'))
        return std::nullopt;
    const auto skipSeparator = [&rest, separator] {
        if (rest.isEmpty() || rest[0] != separator)
            return false;
        rest = rest.sliced(1);
        return true;
    };
    TLink link;
    link.typ = kMinDBWord;
    // The order of the fields is the order in the link: ":7:815:100001:2:19.90:5" gives user 7,
    // document 815, article 100001, branch 2, gross price 19.90 and discount 5.
    for (int *field :
         {&link.mindb.usernr, &link.mindb.rechnr, &link.mindb.artnr, &link.mindb.filiale}) {
        if (!skipSeparator())
            return std::nullopt;
        const std::optional<int> value = TakeNumber(rest);
        if (!value)
            return std::nullopt;
        *field = *value;
    }
    for (double *field : {&link.mindb.brutto, &link.mindb.rabatt}) {
        if (!skipSeparator())
            return std::nullopt;
        const std::optional<double> value = TakeDecimal(rest);
        if (!value)
            return std::nullopt;
        *field = *value;
    }
    link.nr = link.mindb.artnr;
    link.text = QStringLiteral("MinDB %1").arg(link.mindb.artnr);
    return link;
}

} // namespace

std::vector<TLink> Scan(const QString &text)
{
    std::vector<TLink> links;
    QStringView rest(text);
    for (qsizetype at = rest.indexOf(kScheme); at >= 0; at = rest.indexOf(kScheme)) {
        // Moving past the scheme each time keeps the loop from finding the same link again.
        rest = rest.sliced(at + kScheme.size());
        bool matched = false;
        for (const TTypeWord &type : kTypeWords) {
            const QLatin1String word(type.word);
            if (!rest.startsWith(word))
                continue;
            matched = true;
            // The separator after the word is skipped whatever it is, a digit too.
            rest = rest.sliced(qMin(rest.size(), word.size() + 1));
            QString digits;
            if (const std::optional<int> nr = TakeNumber(rest, &digits))
                links.push_back({QLatin1String(type.typ),
                                 *nr,
                                 QLatin1String(type.typ) + QLatin1Char(' ') + digits,
                                 {}});
            break;
        }
        if (matched)
            continue;
        if (rest.startsWith(kMinDBWord)) {
            rest = rest.sliced(kMinDBWord.size());
            if (std::optional<TLink> link = TakeMinDB(rest))
                links.push_back(std::move(*link));
            continue;
        }
        // An unknown word: the scan goes on after the character behind "vx://".
        if (!rest.isEmpty())
            rest = rest.sliced(1);
    }
    return links;
}

} // namespace NachrichtenLinks
