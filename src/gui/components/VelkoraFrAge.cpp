// The age-structure part of the screen base: loading the shares of stock by age for a product
// group and drawing them as a bar. Kept apart from VelkoraFr.cpp because it reaches the server
// proxies, whose error types must not meet the string helpers' in one file.

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "gui/components/VelkoraFr.h"
#include "services/DataSnapAccessDM.h"

#include <QPainter>

#include <cmath>

namespace {

// The part p (percent) of the width w, on whole pixels.
double PartOf(double w, double p)
{
    // For example, w = 250 and p = 33 give 82.5, which rounds to 83.
    return std::round(w / 100.0 * p);
}

} // namespace

// Age structure -----------------------------------------------------------------------------

void TVelkoraFr::AppendAgeItems(MemTable &data, TAlterstrItems &items)
{
    // The column is looked up once for the whole table. Without it each item gets colour 0, whose
    // alpha is zero, so its segment is drawn transparent.
    const bool hasColor = data.FindField(QStringLiteral("color")) != nullptr;
    qint32 color = 0;
    for (data.First(); !data.Eof(); data.Next()) {
        TAlterstrItem item;
        item.Text = data.FieldByName(QStringLiteral("wert")).AsString();
        item.Value = data.FieldByName(QStringLiteral("proz")).AsFloat();
        if (hasColor)
            color = data.FieldByName(QStringLiteral("color")).AsInteger();
        item.Color = color;
        item.ID = data.FieldByName(QStringLiteral("gruppe")).AsInteger();
        item.GroupName = data.FieldByName(QStringLiteral("name")).AsString();
        // Items go behind those already in the list; a caller that wants only the new ones empties
        // it first.
        items.push_back(std::move(item));
    }
}

void TVelkoraFr::Fill(int groupid, int grouplevel, TAlterstrItems *items, TCallback callback)
{
    VASSERT(items != nullptr);
    VASSERT(DAAL != nullptr);
    // The branch is read before the work starts and captured by value, so the work itself does not
    // touch DAAL.
    const int filiale = DAAL->GetCurrentFiliale();
    Call<MemTable>(
            [grouplevel, groupid, filiale](int) {
                return CurrentClientModule2()
                        .GetAuswertungMethodsDMClient()
                        ->AlterstrukturUnterGruppeMenge(grouplevel, groupid, filiale, nullptr);
            },
            [items, callback](MemTable *data) {
                // Without data the items stay as they were, but the callback still runs, so the
                // caller can go on.
                if (data)
                    AppendAgeItems(*data, *items);
                if (callback)
                    callback();
            },
            QStringLiteral("Alterstruktur"));
}

void TVelkoraFr::AlterstrukturGruppeBar(QPainter *canvas, int groupid, const TAlterstrItems &items,
                                        const QRectF &rect, bool showNames, bool showTexts,
                                        const QColor &textColor)
{
    // The names take their margin out of the rectangle: 550 wide with names leaves 400 for the
    // bar, and 25 percent of it is 100 pixels.
    const double margin = showNames ? kAgeBarNameMargin : 0;
    const double w = rect.width() - margin;
    canvas->save();
    QFont font = canvas->font();
    font.setPointSize(10);
    canvas->setFont(font);
    double used = 0;
    for (const TAlterstrItem &item : items) {
        if (item.ID != groupid)
            continue;
        // Both edges are rounded from the running total, so neighbours share an edge and rounding
        // errors do not add up. With w = 250, two shares of 33 run from 0 to 83 and from 83 to
        // 165.
        const QRectF segment(
                QPointF(rect.left() + PartOf(w, used) + margin, rect.top()),
                QPointF(rect.left() + PartOf(w, used + item.Value) + margin, rect.bottom() - 5));
        // The signed value is reread as unsigned ARGB; fromRgba keeps the alpha that the plain
        // QRgb constructor of QColor ignores.
        canvas->fillRect(segment, QColor::fromRgba(quint32(item.Color)));
        canvas->setPen(textColor);
        if (showTexts)
            canvas->drawText(segment, Qt::AlignCenter, item.Text);
        used += item.Value;
        if (showNames)
            canvas->drawText(QRectF(rect.left(), rect.top(), margin, rect.height() - 5),
                             Qt::AlignLeft | Qt::AlignVCenter, item.GroupName);
    }
    // The guide lines come last so that the segments do not cover them. They use the same
    // rounding: with w = 400 they stand at 80, 160, 240 and 320 from the bar's start.
    canvas->setPen(QPen(Qt::white, 1));
    for (int i = 1; i <= 4; ++i) {
        const double x = PartOf(w, 20 * i) + rect.left() + margin;
        canvas->drawLine(QPointF(x, rect.top() + 5), QPointF(x, rect.bottom() - 10));
    }
    canvas->restore();
}
