/*
 * Turns the tables of one analysis answer into models a list can paint and into tap data for their
 * rows. CreateModels picks the tables by render kind and has CreateModelFromData fill one model
 * from each, sizing cells through the measuring function passed in. ItemData walks the same rows
 * on its own, and both number a missing row too, so a row index means the same in model and tap
 * data.
 */
#include "app/analytics/AuswModelBuilder.h"

#include "shared/AuswertungDSShared.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>

namespace AuswModelBuilder {

TMeasure FontMeasure(const QFont &font)
{
    // Shared pointers let copies of the returned function use one metrics object and one cache,
    // which is filled without a lock.
    auto metrics = std::make_shared<QFontMetricsF>(font);
    auto advances = std::make_shared<std::array<double, 128>>();
    advances->fill(-1);
    return [metrics, advances](const QString &text) {
        double width = 0;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            const bool figure = (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-'
                                || c == u'+' || c == u'%' || c == u' ';
            // One character outside the set, as in "12 km", drops the sum so far and measures the
            // whole text.
            if (!figure)
                return metrics->horizontalAdvance(text);
            // The test above admits ASCII characters only, so the index stays below 128.
            double &advance = (*advances)[c];
            if (advance < 0)
                advance = metrics->horizontalAdvance(ch);
            width += advance;
        }
        return width;
    };
}

std::unique_ptr<TTableModels> CreateModels(const TAuswDataSet &data, TRenderType kind,
                                           const TMeasure &measure)
{
    auto models = std::make_unique<TTableModels>();
    const size_t count = data.Tables.size();
    size_t first = 0, last = count;
    if (kind == TRenderType::noHeader)
        first = 1;
    else if (kind == TRenderType::onlyHeader)
        last = std::min<size_t>(1, count);
    // With no tables, noHeader gives first 1 and last 0, and the loop does not run.
    for (size_t t = first; t < last; ++t)
        if (data.Tables[t])
            CreateModelFromData(models->AddModel(), *data.Tables[t], measure);
    models->GetWidth();
    return models;
}

void CreateModelFromData(TTableModel &model, const TAuswTable &table, const TMeasure &measure)
{
    // Rows of 1, 5 and 5 fields give 5 columns; the single field of the first row then widens no
    // column.
    const int columns
            = table.Rows.empty() || !table.Rows.back() ? 0 : int(table.Rows.back()->Fields.size());
    model.InitLastRowFieldsWidths(columns);
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        TTableRow &row = model.AddRow();
        row.Height = 25;
        // The empty model row stays, which keeps later row numbers in step with the table.
        if (!table.Rows[r])
            continue;
        const auto &fields = table.Rows[r]->Fields;
        for (size_t c = 0; c < fields.size(); ++c) {
            const TAuswField &f = fields[c];
            TTableField &cell = row.AddField();
            cell.fHeight = 25;
            cell.fText = f.Caption;
            // A text 40 wide gives a cell of 70, one 100 wide a cell of 110.
            cell.fWidth = std::max(70.0, measure(f.Caption) + 10);
            if (int(fields.size()) == columns)
                model.UpdateMaxField(int(c), cell.fWidth);
            cell.SetColor(f.Color);
            cell.SetFontColor(f.fontcolor);
            cell.fIsNumber = f.IsNumber;
            cell.fColSpan = f.length;
            cell.fHint = f.Hint;
            if (r == 0 && c == 0)
                model.fTopGroupFieldWidth = cell.fWidth;
        }
    }
    model.ReCalculateSizes();
}

std::map<int, TModelItemData> ItemData(const TAuswTable &table)
{
    std::map<int, TModelItemData> out;
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        // The entry is created before the null check, so a missing row still has its index.
        TModelItemData &data = out[int(r)];
        data.Index = int(r);
        if (!table.Rows[r])
            continue;
        for (const auto &p : table.Rows[r]->Properties)
            if (p)
                data.fprops.emplace_back(p->Key, p->Value);
        if (!table.Rows[r]->Fields.empty())
            data.Text = table.Rows[r]->Fields.front().Caption;
    }
    return out;
}

} // namespace AuswModelBuilder
