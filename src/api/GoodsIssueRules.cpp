#include "api/GoodsIssueRules.h"

namespace GoodsIssueRules {

namespace {

std::optional<int> Integer(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt allows blanks around the digits; a document number has none.
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> DocumentNumber(const QString &text, const QStringList &prefixes)
{
    if (const auto number = Integer(text))
        return number;
    for (const QString &prefix : prefixes)
        if (!prefix.isEmpty() && text.startsWith(prefix))
            if (const auto number = Integer(text.mid(prefix.size())))
                return number;
    return std::nullopt;
}

} // namespace GoodsIssueRules
