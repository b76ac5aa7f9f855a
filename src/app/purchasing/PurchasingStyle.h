#pragma once

#include <QString>

class QWidget;

// Colours and sizes of the goods-receipt screens, next to the program's style table
// (gui/framework/Style.h), which they follow for everything else.
namespace PurchasingStyle {

// The style names a scan edit reports its result with: "editgreen" found or added, "edityellow"
// counted up, "editred" not found, "editblue" another supplier's; any other name is the plain
// edit. The name stays readable as the widget's "styleName" property.
void SetEditStyle(QWidget *edit, const QString &styleName);
QString EditStyle(const QWidget *edit);

// Item heights of the position list in the detail and the compact view, of the order list and
// of a saved scan list. On a list narrower than kDetailPairsWidth the detail view puts each
// figure of a pair on a line of its own, four lines more.
constexpr int kDetailItemHeight = 210;
constexpr int kDetailItemHeightStacked = 290;
constexpr int kDetailPairsWidth = 500;
constexpr int kKompaktItemHeight = 95;
constexpr int kBestellItemHeight = 120;
constexpr int kScanListItemHeight = 96;
constexpr int kEdiItemHeight = 96;
// The status pictures of a position.
constexpr int kStatusImage = 32;
// How far a list is pulled down at its top before it reloads.
constexpr int kPullDistance = 80;

} // namespace PurchasingStyle

#include <QPixmap>

namespace PurchasingStyle {

// The status pictures of the goods receipt (image list ILStatus): 0 factory, 1 package,
// 2 to 4 the delivery-note states (missing, differs, reached), 5 the scanner, 6 to 11 the order
// states (nothing ordered, less, exact, beyond the orders, beyond but exact, reached). A
// coloured dot in the corner tells the states of one picture apart. Null outside 0 to 11.
QPixmap StatusPixmap(int index);
// The glyphs of the EDI status on the delivery-note step.
QPixmap EdiGlyph(bool available);

} // namespace PurchasingStyle

class QPushButton;

namespace PurchasingStyle {

// A picture of the shared image list by name; null before the images are loaded.
QPixmap Picture(const QString &name);
// A push button of touch height with its object name.
QPushButton *NewButton(const QString &text, const QString &name, QWidget *parent);
// A quantity as plain number text in the current format ("12", "4,5").
QString Number(double value);

} // namespace PurchasingStyle
