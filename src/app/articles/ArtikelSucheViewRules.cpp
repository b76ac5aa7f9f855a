/*
 * Works out what the list views show for a result row and turns marketing texts into plain text.
 * RowContent reads the table's current row by field name through small helpers that give a null
 * value or an empty text for a missing field, then fills texts and colours under the names of the
 * view's objects. JoinMarketingTexts walks a table of its own, moving its cursor, and strips the
 * markup with GetPlainText. No state is kept between calls.
 */
#include "app/articles/ArtikelSucheViewRules.h"

#include "framework/HelperColor.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "platform/MemTable.h"

#include <algorithm>
#include <cmath>

namespace ArtikelSucheViewRules {

namespace {

constexpr int kMaxTexts = 5;

// Rows of older servers lack some of these fields: a missing field reads as null.
QVariant Value(const MemTable &row, const char *name)
{
    const MemField *field = row.FindField(QLatin1String(name));
    return field && !field->IsNull() ? field->AsVariant() : QVariant();
}

QString Text(const MemTable &row, const char *name)
{
    const MemField *field = row.FindField(QLatin1String(name));
    return field ? field->AsString() : QString();
}

// Takes the field's DisplayText, where Text takes AsString; used for the make, name and price.
QString Display(const MemTable &row, const char *name)
{
    const MemField *field = row.FindField(QLatin1String(name));
    return field ? field->DisplayText() : QString();
}

// A missing or null field counts as 0, because an invalid QVariant converts to 0.
double Number(const MemTable &row, const char *name)
{
    return Value(row, name).toDouble();
}

QColor Quality(const QVariant &code)
{
    // Keeps the index within 0 to 5: null and negative codes take entry 0, a 9 takes entry 5.
    const int c = std::clamp(code.toInt(), 0, 5);
    return QColor(QLatin1String(TArtikelSettingsDM::COLOR_CODE[size_t(c)]));
}

QString Percent(double factor)
{
    return QString::number(qint64(std::llround(factor * 100)));
}

} // namespace

TRowContent RowContent(const MemTable &row, bool showAuslauf, bool showAuslist, double today)
{
    TRowContent c;
    const QVariant qrohertrag = Value(row, "qrohertrag");
    const QVariant qdb = Value(row, "qdb");
    c.texts[QStringLiteral("rrohertrag")] = QStringLiteral("R") + qrohertrag.toString();
    c.texts[QStringLiteral("rdb")] = QStringLiteral("D") + qdb.toString();
    c.texts[QStringLiteral("db")] = Percent(Number(row, "dbinklverbesserung"));
    c.texts[QStringLiteral("verkaufprov")] = Percent(Number(row, "proges"));
    // Exactly 1 gives "+"; anything less, a null included, gives "-"; more gives "++" followed by
    // tagebisauslauf, for example "++30".
    const double anzahl = Number(row, "anzahl");
    c.texts[QStringLiteral("kennzeichen")]
            = anzahl == 1  ? QStringLiteral("+")
              : anzahl < 1 ? QStringLiteral("-")
                           : QStringLiteral("++") + Text(row, "tagebisauslauf");
    c.texts[QStringLiteral("altersklasse")] = QStringLiteral("AK") + Text(row, "altersklasse");
    c.texts[QStringLiteral("verfbestand")] = QStringLiteral("V") + Text(row, "verfbestand");
    c.texts[QStringLiteral("reserviert")] = QStringLiteral("R") + Text(row, "reserviert");
    c.texts[QStringLiteral("bestellt")] = QStringLiteral("B") + Text(row, "bestellt");
    c.texts[QStringLiteral("bez")]
            = Display(row, "fabrikat") + QLatin1Char(' ') + Display(row, "artbez");
    c.texts[QStringLiteral("brutto")] = Display(row, "brutto");

    // The limit is the end of today, so a date with a time of day still counts: with today 45000,
    // 45000.75 is reached and 45001 is not. A null date is never reached.
    const auto reached = [&](const char *name) {
        const QVariant date = Value(row, name);
        return date.isValid() && date.toDouble() < today + 1;
    };
    if (showAuslauf && reached("auslauf_dat"))
        c.bezColor = QColor::fromRgba(0xFF0000FF);
    // Delisted wins over end of line.
    if (showAuslist && reached("auslist_dat"))
        c.bezColor = QColor::fromRgba(0xFFFF0000);

    const QColor steelBlue = QColor::fromRgba(0xFF4682B4);
    // QColor reads eight hex digits as alpha, red, green, blue; the leading FF means opaque.
    const QColor red = QColor(QStringLiteral("#FFED8E70"));
    const QColor green = QColor(QStringLiteral("#FF6DC66D"));
    c.fills[QStringLiteral("img_rrohertrag")] = Quality(qrohertrag);
    c.fills[QStringLiteral("img_rdb")] = Quality(qdb);
    c.fills[QStringLiteral("img_db")] = steelBlue;
    c.fills[QStringLiteral("img_kennzeichen")] = steelBlue;
    c.fills[QStringLiteral("img_verkaufprov")] = steelBlue;
    // A null altersklasse leaves the badge without a fill, although its text "AK" is set all the
    // same.
    if (Value(row, "altersklasse").isValid())
        c.fills[QStringLiteral("img_altersklasse")]
                = QColor::fromRgba(THelperColor::Int2AlphaColor(int(Number(row, "akfarbe"))));
    // A null stock counts as 0 and shows red. The two badges below turn transparent at 0 or less
    // instead, so they stand out only when there is something to report.
    c.fills[QStringLiteral("img_verfbestand")] = Number(row, "verfbestand") <= 0 ? red : green;
    c.fills[QStringLiteral("img_reserviert")]
            = Number(row, "reserviert") <= 0 ? QColor(Qt::transparent) : red;
    c.fills[QStringLiteral("img_bestellt")]
            = Number(row, "bestellt") <= 0 ? QColor(Qt::transparent) : green;
    return c;
}

QString GetPlainText(const QString &str)
{
    QString out;
    out.reserve(str.size());
    qsizetype i = 0;
    // "a<b>c<d" gives "ac<d": the first round adds "a" and skips to behind ">", the second finds
    // no closing ">" and leaves the loop, and the rest "c<d" is added below.
    while (i < str.size()) {
        const qsizetype open = str.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        const qsizetype close = str.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        out += QStringView(str).mid(i, open - i);
        i = close + 1;
    }
    out += QStringView(str).mid(i);
    return out;
}

QString JoinMarketingTexts(MemTable &texts)
{
    QString result;
    int taken = 0;
    for (texts.First(); !texts.Eof() && taken < kMaxTexts; texts.Next()) {
        const QString kurz = Text(texts, "kurztext");
        const QString lang = Text(texts, "langtext");
        // Tested before the markup goes, so a row holding nothing but tags still counts towards
        // the limit.
        if (kurz.isEmpty() && lang.isEmpty())
            continue;
        // Put in front of each counted row but the first, so the result neither starts nor ends
        // with a break that this loop added.
        if (taken > 0)
            result += QStringLiteral("\r\n");
        result += GetPlainText(kurz) + GetPlainText(lang);
        ++taken;
    }
    return result;
}

} // namespace ArtikelSucheViewRules
