#pragma once

#include "app/analytics/TableModel.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QFont;
class TAuswDataSet;
class TAuswResult;
class TAuswTable;

// Which tables of a data set a list shows: all but the first (beside a header column), the
// first only (the header column), or all.
enum class TRenderType { noHeader, onlyHeader, Full };

namespace AuswModelBuilder {

// The width a caption's text needs, in pixels (the view measures with its font).
using TMeasure = std::function<double(const QString &text)>;

// The text width in a font. Figures (digits, separators, signs, "%" and spaces) are summed from
// their characters' advances, which those fonts lay out without kerning: a wide answer has some
// hundred thousand of them, and measuring each as a whole text took a third of a second.
TMeasure FontMeasure(const QFont &font);

// The first two data sets at most are shown; any further ones are left out.
inline constexpr int kMaxDataSets = 2;

// One model per table of the data set that the render kind shows, in table order, each with its
// column widths computed. Too few tables give an empty set.
std::unique_ptr<TTableModels> CreateModels(const TAuswDataSet &data, TRenderType kind,
                                           const TMeasure &measure);
// One model from one table: cell width is the text width plus 10, at least 70; the columns are
// those of the table's last row.
void CreateModelFromData(TTableModel &model, const TAuswTable &table, const TMeasure &measure);
// The tap data of every row of the table: index, properties in order, first cell's caption.
std::map<int, TModelItemData> ItemData(const TAuswTable &table);

} // namespace AuswModelBuilder
