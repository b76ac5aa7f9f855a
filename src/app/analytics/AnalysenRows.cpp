/*
 * Turns an answer of period sums into rows of finished text for one chosen figure. The figure is
 * itself a field name and, behind the prefixes "color", "datenstrich", "anteil" and "proz", names
 * the fields that go with it. SumRows sets the display formats first and then reads the texts as
 * formatted, the rows before the totals, into one list.
 */
#include "app/analytics/AnalysenRows.h"

#include "platform/MemTable.h"

namespace {

// A field that the answer lacks is passed over, so the same list of formats fits answers with
// different columns.
void Format(MemTable &sums, const char *field, const QString &format, bool currency = false)
{
    if (MemField *f = sums.FindField(QLatin1String(field))) {
        f->SetDisplayFormat(format);
        if (currency)
            f->SetCurrency(true);
    }
}

QString Text(MemTable &sums, const QString &field)
{
    const MemField *f = sums.FindField(field);
    return f ? f->DisplayText() : QString();
}

// Moves the table's own cursor and leaves it at the end. A missing field gives an empty text, and
// a missing or null colour or bar gives 0.
void Append(MemTable &sums, const QString &figure, std::vector<TAnalysenRow> &out)
{
    const MemField *color = sums.FindField(QStringLiteral("color") + figure);
    const MemField *bar = sums.FindField(QStringLiteral("datenstrich") + figure);
    const bool margin = figure == QLatin1String("db");
    for (sums.First(); !sums.Eof(); sums.Next()) {
        TAnalysenRow row;
        row.id = Text(sums, QStringLiteral("id"));
        row.name = Text(sums, QStringLiteral("bez"));
        row.type = Text(sums, figure);
        row.proz = Text(sums, QStringLiteral("proz") + figure);
        row.color = color && !color->IsNull() ? color->AsInteger() : 0;
        if (!margin) {
            row.anteil = Text(sums, QStringLiteral("anteil") + figure);
            row.bar = bar && !bar->IsNull() ? bar->AsFloat() : 0;
        }
        out.push_back(std::move(row));
    }
}

} // namespace

QString FigureField(const QString &caption)
{
    const QString field = caption.toLower();
    return field == QLatin1String("umsatz") ? QStringLiteral("numsatz") : field;
}

void SetSumFormats(MemTable &sums)
{
    Format(sums, "numsatz", QStringLiteral(",###"), true);
    Format(sums, "rohertrag", QStringLiteral(",###"));
    for (const char *percent : {"db", "proznumsatz", "prozrohertrag", "prozdb", "prozmenge",
                                "anteilnumsatz", "anteilmenge", "anteilrohertrag"})
        Format(sums, percent, QStringLiteral("0.00 %"));
    for (const char *bar : {"datenstrichnumsatz", "datenstrichrohertrag", "datenstrichmenge"})
        Format(sums, bar, QStringLiteral("0.00"));
}

std::vector<TAnalysenRow> SumRows(MemTable &rows, MemTable *totals, const QString &figure)
{
    std::vector<TAnalysenRow> out;
    SetSumFormats(rows);
    Append(rows, figure, out);
    if (totals) {
        SetSumFormats(*totals);
        Append(*totals, figure, out);
    }
    return out;
}
