/*
 * Reads a small set of HTML tags into runs of evenly formatted text and paints them. Parse walks
 * the text once, keeping the bold, italic and colour state, and emits a run for the text before
 * each tag. PlainText and Paint both build on these runs, so they agree on text and breaks.
 * Unknown tags change no state and vanish.
 */
#include "app/workshop/SimpleHtml.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace SimpleHtml {

namespace {

QString Entities(QString text)
{
    // "&amp;" must stay last: "&amp;lt;" then becomes the text "&lt;". Replaced first, it would go
    // on to become "<".
    static const std::pair<const char *, const char *> kEntities[]
            = {{"&lt;", "<"},   {"&gt;", ">"},        {"&quot;", "\""}, {"&#39;", "'"},
               {"&apos;", "'"}, {"&nbsp;", "\u00a0"}, {"&amp;", "&"}};
    for (const auto &[entity, plain] : kEntities)
        text.replace(QLatin1String(entity), QString::fromUtf8(plain), Qt::CaseInsensitive);
    return text;
}

// Takes the value after "color=", quoted or not; without one, or with an unknown name, the result
// is an invalid colour.
QColor ColorOf(const QString &tag)
{
    static const QRegularExpression color(
            QStringLiteral("color\\s*=\\s*[\"']?\\s*(#[0-9a-fA-F]{3,8}|[a-zA-Z]+)"));
    const QRegularExpressionMatch m = color.match(tag);
    if (!m.hasMatch())
        return QColor();
    const QColor c = QColor::fromString(m.captured(1));
    return c.isValid() ? c : QColor();
}

} // namespace

std::vector<TRun> Parse(const QString &html)
{
    std::vector<TRun> runs;
    // Counters rather than flags, so that in nested tags the inner end does not switch the format
    // off early.
    int bold = 0;
    int italic = 0;
    std::vector<QColor> colors;
    bool pendingBreak = false;
    // An empty text still gives a run when a break is pending: "a<br><br>b" yields "a", an empty
    // run with a break, and "b" with a break. A break at the very end has no run to carry it and
    // is dropped.
    auto add = [&](const QString &raw) {
        if (raw.isEmpty() && !pendingBreak)
            return;
        TRun run;
        run.text = Entities(raw);
        run.bold = bold > 0;
        run.italic = italic > 0;
        run.color = colors.empty() ? QColor() : colors.back();
        run.lineBreak = pendingBreak;
        pendingBreak = false;
        runs.push_back(run);
    };
    qsizetype pos = 0;
    while (pos < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), pos);
        if (open < 0) {
            add(html.mid(pos));
            break;
        }
        add(html.mid(pos, open - pos));
        const qsizetype close = html.indexOf(QLatin1Char('>'), open);
        if (close < 0) {
            // A lone "<" is text.
            add(html.mid(open));
            break;
        }
        const QString tag = html.mid(open + 1, close - open - 1).trimmed();
        const bool end = tag.startsWith(QLatin1Char('/'));
        // Cuts at the first blank or slash: "br/" gives "br", and "FONT color=red" gives "font".
        const QString name = tag.mid(end ? 1 : 0)
                                     .section(QRegularExpression(QStringLiteral("[\\s/]")), 0, 0)
                                     .toLower();
        if (name == QLatin1String("b") || name == QLatin1String("strong"))
            bold = qMax(0, bold + (end ? -1 : 1));
        else if (name == QLatin1String("i") || name == QLatin1String("em"))
            italic = qMax(0, italic + (end ? -1 : 1));
        else if (name == QLatin1String("br") || (name == QLatin1String("p") && end))
            pendingBreak = true;
        else if (name == QLatin1String("font") || name == QLatin1String("span")) {
            if (end) {
                if (!colors.empty())
                    colors.pop_back();
            } else {
                const QColor c = ColorOf(tag);
                // Tags without a colour push the current one again, so that each end tag removes
                // just its own entry and the outer colour returns.
                colors.push_back(c.isValid() ? c : (colors.empty() ? QColor() : colors.back()));
            }
        }
        pos = close + 1;
    }
    return runs;
}

QString PlainText(const QString &html)
{
    QString text;
    for (const TRun &run : Parse(html))
        text += (run.lineBreak ? QStringLiteral("\n") : QString()) + run.text;
    return text;
}

void Paint(QPainter *painter, const QRectF &rect, const QString &html, const QFont &font,
           const QColor &color)
{
    const std::vector<TRun> runs = Parse(html);
    // Line height and centring use the base font for all runs, so the lines stay evenly spaced.
    const QFontMetricsF base(font);
    qreal x = rect.left();
    qreal y = rect.top() + qMax<qreal>(0, (rect.height() - base.height()) / 2);
    // With breaks the lines start at the top.
    for (const TRun &run : runs)
        if (run.lineBreak) {
            y = rect.top() + 2;
            break;
        }
    // Saved and restored because the clip, font and pen set here would otherwise leak into the
    // caller's painting.
    painter->save();
    painter->setClipRect(rect);
    for (const TRun &run : runs) {
        if (run.lineBreak) {
            x = rect.left();
            y += base.height();
        }
        QFont f = font;
        f.setBold(run.bold);
        f.setItalic(run.italic);
        painter->setFont(f);
        painter->setPen(run.color.isValid() ? run.color : color);
        const QFontMetricsF fm(f);
        // drawText expects the baseline, so the ascent is added to the line's top. Lines are not
        // wrapped; the clip cuts what is too wide.
        painter->drawText(QPointF(x, y + fm.ascent()), run.text);
        x += fm.horizontalAdvance(run.text);
    }
    painter->restore();
}

} // namespace SimpleHtml
