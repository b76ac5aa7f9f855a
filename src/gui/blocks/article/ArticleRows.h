#pragma once

#include <QString>

#include <functional>
#include <memory>

class TListItemAppearance;
class TMListView;

// What the article area's lists share: the look of an article row (name, make below it, price on
// the right, a list name on the left of a header row) and the quantity texts.
namespace ArticleRows {

inline constexpr int kItemHeight = 55;

// Objects "Text", "Detail", "TextRight" and "TextLeft" (the header's name).
std::unique_ptr<TListItemAppearance> Appearance();

// A quantity in the user's number format without fixed decimals ("2,5", "3").
QString QuantityText(double value);
// The user's number; false for anything else (also "2.5" in German, which is no number there).
bool ParseQuantity(const QString &text, double &value);

// Taps and the delete gesture on a list's rows: a short press-and-release is a tap at the x
// position of the release; a long horizontal stroke over a row deletes it. The watcher lives as
// long as the list.
void WatchRowGestures(TMListView *list, std::function<void(int row, int x)> tap,
                      std::function<void(int row)> swipe);

} // namespace ArticleRows
