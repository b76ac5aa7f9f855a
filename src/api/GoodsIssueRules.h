#pragma once

// The goods-issue screen's reading of a typed or scanned document number.

#include <QString>
#include <QStringList>

#include <optional>

namespace GoodsIssueRules {

// The text itself when it is a number in digits; otherwise the number after the first of the
// prefixes (in the order given) that the text starts with. An empty prefix never fits, and a prefix
// fits only at the start of the text: "X12345" with the prefix "12" is no document number. Nothing
// when no number results.
std::optional<int> DocumentNumber(const QString &text, const QStringList &prefixes);

} // namespace GoodsIssueRules
