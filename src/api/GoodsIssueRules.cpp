/*
 * Reads a document number by trying the whole text first and then what follows each matching
 * prefix.
 */
#include "api/GoodsIssueRules.h"

#include <algorithm>

namespace GoodsIssueRules {

namespace {

// A document number is written in digits only: no sign, no blanks.
std::optional<int> Integer(const QString &text)
{
    // The empty test is needed because all_of is true for an empty range.
    if (text.isEmpty()
        || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    // Digits alone can still overflow: "2147483648" fails here and gives nothing.
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> DocumentNumber(const QString &text, const QStringList &prefixes)
{
    if (const auto number = Integer(text))
        return number;
    // A prefix whose remainder is no number does not end the search: with "A" and "AB", "AB7"
    // first leaves "B7", then 7.
    for (const QString &prefix : prefixes)
        if (!prefix.isEmpty() && text.startsWith(prefix))
            if (const auto number = Integer(text.mid(prefix.size())))
                return number;
    return std::nullopt;
}

} // namespace GoodsIssueRules
