/*
 * Converts numbers and day numbers to German text and back. Floats first become a Decimal, a digit
 * string with a point position, and both plain and formatted output are built from those digits
 * rather than from the binary value. A number format is split into sections, and the chosen one is
 * scanned, rounded and filled. Date-times are split into a date and the milliseconds of the day,
 * which one left-to-right scan over the format turns into text. The parsers return nothing on text
 * they cannot read.
 */
#include "platform/ValueText.h"

#include "platform/DayParts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace {

// Decimal digits of |value| rounded to 15 significant digits, as the platform converts floats:
// digits without leading zeros and the position of the decimal point relative to them.
struct Decimal
{
    QByteArray digits; // "12345"
    // 0.5 has point 0 and 0.05 has point -1, so for small values -point is the number of zeros
    // right after the decimal mark.
    int point = 0;     // 12.345 -> 2
    bool zero = true;
};

// Zero, infinities and NaN all come back as the zero Decimal, so callers sort out non-finite
// values first. The sign is dropped as well and has to be taken from the original value.
Decimal ToDecimal(double value)
{
    Decimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: "d.dddddddddddddde+xx"
    const QByteArray s(buf);
    const int e = s.indexOf('e');
    // Joins the digit before the mark with those after it: 12.345 prints as 1.23450000000000e+01,
    // which gives digits "12345" and, from exponent 1, point 2.
    QByteArray digits = s.left(1) + s.mid(2, e - 2);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    d.digits = digits;
    d.point = s.mid(e + 1).toInt() + 1;
    d.zero = false;
    return d;
}

// Rounds half away from zero to `decimals` digits after the point.
Decimal RoundDecimal(Decimal d, int decimals)
{
    if (d.zero)
        return d;
    // The number of leading digits that survive: 12.345 to two decimals keeps 2 + 2 = 4, the fifth
    // digit 5 rounds up, and "1234" becomes "1235".
    const int keep = d.point + decimals;
    if (keep < 0) {
        d = Decimal();
        return d;
    }
    if (keep >= d.digits.size())
        return d;
    // The digits are already rounded to 15 places, so 1.005, whose binary value lies slightly
    // below that, still rounds to 1.01.
    const bool up = d.digits[keep] >= '5';
    QByteArray digits = d.digits.left(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        // Every kept digit was a 9, or none was kept: 9.96 to one decimal turns "99" into "100"
        // with point 2, and 0.5 to no decimals turns "" into "1" with point 1.
        if (i < 0) {
            digits.prepend('1');
            ++d.point;
        } else {
            digits[i] = char(digits[i] + 1);
        }
    }
    while (!digits.isEmpty() && digits.endsWith('0'))
        digits.chop(1);
    if (digits.isEmpty())
        return Decimal();
    d.digits = digits;
    return d;
}

// Quote marks stay in the sections because FormatSection interprets them again; here they only
// stop a quoted semicolon from splitting. The result has at least one entry, which lets
// FormatFloat read sections[0] unchecked.
QStringList SplitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Takes the magnitude in value and the sign in minus. With "#,##0.00" and 1234.5 the scan finds
// one integer zero, two decimals and grouping; the digits become "1234" and "50", and the result
// is "1.234,50".
QString FormatSection(const QString &section, const Decimal &value, bool minus)
{
    // Scan the placeholders: the integer part up to '.', then the decimals.
    int firstPlaceholder = -1, lastPlaceholder = -1;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool inFraction = false, grouping = false, hasPoint = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#';
        if (placeholder || c == u'.' || c == u',') {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            lastPlaceholder = i;
        }
        if (c == u'.') {
            if (!inFraction)
                hasPoint = true;
            inFraction = true;
        } else if (c == u',' && !inFraction) {
            grouping = true;
        } else if (c == u'0') {
            (inFraction ? fracZeros : intZeros)++;
        } else if (c == u'#' && inFraction) {
            ++fracHashes;
        }
    }
    auto literal = [&](int from, int to) {
        QString out;
        QChar q;
        for (int i = from; i < to; ++i) {
            const QChar c = section[i];
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'"' || c == u'\'') {
                q = c;
            } else {
                out += c;
            }
        }
        return out;
    };
    if (firstPlaceholder < 0) // no digits at all: the section is the whole text
        return literal(0, section.size());

    const int decimals = hasPoint ? fracZeros + fracHashes : 0;
    // Rounding strips trailing zeros, so '#' places stay empty while the padding below restores
    // the '0' places: 2.5 gives "2,5" under "0.##" and "2,50" under "0.00".
    const Decimal d = RoundDecimal(value, decimals);
    QString intDigits;
    QString fracDigits;
    if (!d.zero) {
        for (int i = 0; i < d.point; ++i)
            intDigits += i < d.digits.size() ? QChar::fromLatin1(d.digits[i]) : u'0';
        if (d.point < 0)
            fracDigits = QString(-d.point, u'0');
        for (int i = std::max(d.point, 0); i < d.digits.size(); ++i)
            fracDigits += QChar::fromLatin1(d.digits[i]);
    }
    while (intDigits.size() < intZeros)
        intDigits.prepend(u'0');
    while (fracDigits.size() < fracZeros)
        fracDigits += u'0';
    // Runs after the zero padding, so padded zeros are grouped too. A dot goes in wherever the
    // number of remaining digits is a multiple of three: 1234567 gets one before index 1 and one
    // before index 4.
    if (grouping && intDigits.size() > 3) {
        QString grouped;
        const int n = int(intDigits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u'.';
            grouped += intDigits[i];
        }
        intDigits = grouped;
    }
    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += u',' + fracDigits;
    // Tests the rounded value, so -0.001 under "0.00" gives "0,00" and not "-0,00".
    if (minus && !d.zero)
        number.prepend(u'-');
    return literal(0, firstPlaceholder) + number
           + literal(lastPlaceholder + 1, int(section.size()));
}

QString Pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

namespace ValueText {

QString FromFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Decimal d = ToDecimal(value);
    if (d.zero)
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(d.digits);
    // Plain notation covers 0.0001 (point -3) up to 15 integer digits; 1e15 has point 16 and
    // becomes "1E15", 0.00001 has point -4 and becomes "1E-5".
    if (d.point > 15 || d.point < -3) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += u'E' + QString::number(d.point - 1);
        return out;
    }
    if (d.point <= 0)
        return out + QStringLiteral("0,") + QString(-d.point, u'0') + digits;
    if (d.point >= digits.size())
        return out + digits + QString(d.point - digits.size(), u'0');
    return out + digits.left(d.point) + u',' + digits.mid(d.point);
}

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FromFloat(value);
    const QStringList sections = SplitSections(format);
    const Decimal d = ToDecimal(value);
    // The negative section brings its own sign, so none is added: -2.5 under "0.00;(0.00)" gives
    // "(2,50)". An empty negative section leaves the value to the steps below.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return FormatSection(sections[1], d, false);
    if (sections.size() > 2 && !sections[2].isEmpty()) {
        // The zero section applies to values that round to zero in the first section.
        const QString probe = FormatSection(sections[0], d, false);
        if (!probe.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            return FormatSection(sections[2], d, false);
    }
    return FormatSection(sections[0], d, value < 0);
}

QString FromCurrency(double value)
{
    return FormatFloat(QStringLiteral("#,##0.00 €"), value);
}

QString FromDateTime(double dayNumber)
{
    return FormatDateTime(QString(), dayNumber);
}

QString FormatDateTime(const QString &format, double dayNumber)
{
    // Has to come before Split; a day number that DayParts cannot represent gives an empty text.
    if (!DayParts::IsRepresentable(dayNumber))
        return QString();
    QDate date;
    int msecs = 0;
    DayParts::Split(dayNumber, date, msecs);
    // For example, 45296789 ms is 12:34:56.789.
    const int hour = msecs / 3600000, minute = msecs / 60000 % 60, second = msecs / 1000 % 60,
              milli = msecs % 1000;
    const QString fmt = format.isEmpty() ? QStringLiteral("c") : format;
    const QLocale german(QLocale::German, QLocale::Germany);

    QString out;
    bool afterHour = false;
    int i = 0;
    const int n = int(fmt.size());
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && fmt[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = fmt[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            // Text without a closing quote runs to the end of the format. The continue skips the
            // afterHour update, so in hh"h"mm the mm still means minutes.
            const int end = int(fmt.indexOf(c, i + 1));
            out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        int len = 1;
        if (lc == u'c') {
            // Composite specifiers call this function again with formats that hold only elementary
            // ones, so the recursion stops one level down.
            out += FormatDateTime(QStringLiteral("dd.mm.yyyy"), dayNumber);
            if (msecs != 0)
                out += u' ' + FormatDateTime(QStringLiteral("hh:nn:ss"), dayNumber);
        } else if (lc == u'd') {
            len = run(u'd');
            switch (len) {
            case 1:
                out += QString::number(date.day());
                break;
            case 2:
                out += Pad(date.day(), 2);
                break;
            case 3:
                out += german.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                break;
            case 4:
                out += german.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case 5:
                out += FormatDateTime(QStringLiteral("dd.mm.yyyy"), dayNumber);
                break;
            default:
                len = 6;
                out += FormatDateTime(QStringLiteral("dddd, d. mmmm yyyy"), dayNumber);
                break;
            }
        } else if (lc == u'm') {
            len = std::min(run(u'm'), 4);
            // One or two m mean minutes after an hour; three or four are a month name even there.
            if (afterHour && len <= 2)
                out += len == 2 ? Pad(minute, 2) : QString::number(minute);
            else if (len == 1)
                out += QString::number(date.month());
            else if (len == 2)
                out += Pad(date.month(), 2);
            else
                out += german.monthName(date.month(),
                                        len == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (lc == u'y') {
            len = run(u'y');
            out += len <= 2 ? Pad(date.year() % 100, 2) : Pad(date.year(), 4);
        } else if (lc == u'h') {
            len = std::min(run(u'h'), 2);
            out += len == 2 ? Pad(hour, 2) : QString::number(hour);
        } else if (lc == u'n') {
            len = std::min(run(u'n'), 2);
            out += len == 2 ? Pad(minute, 2) : QString::number(minute);
        } else if (lc == u's') {
            len = std::min(run(u's'), 2);
            out += len == 2 ? Pad(second, 2) : QString::number(second);
        } else if (lc == u'z') {
            len = std::min(run(u'z'), 3);
            out += len == 3 ? Pad(milli, 3) : QString::number(milli);
        } else if (lc == u't') {
            len = std::min(run(u't'), 2);
            out += FormatDateTime(len == 2 ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"),
                                  dayNumber);
        } else if (c == u'/') {
            out += u'.';
        } else {
            out += c;
        }
        // Minutes are an 'm' whose previous specifier was the hour, separators between.
        if (lc.isLetter())
            afterHour = lc == u'h';
        i += len;
    }
    return out;
}

std::optional<double> ToFloat(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A comma marks German notation, where dots are grouping: "1.234,5" gives 1234.5. Without a
    // comma a dot is the decimal mark, so "1.234" gives 1.234.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> ToDateTime(const QString &text)
{
    static const QRegularExpression german(QStringLiteral(
            R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(
            R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,3}))?)?)?\s*$)"));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    QRegularExpressionMatch m = german.match(text);
    if (m.hasMatch()) {
        d = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // Groups of an absent time part are empty and toInt turns them into 0, so a bare date
        // means midnight.
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
    } else {
        m = iso.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
        const QString z = m.captured(7);
        // Pads the fraction on the right to milliseconds: "5" becomes "500" and "25" becomes
        // "250".
        ms = z.isEmpty() ? 0 : QString(z + QStringLiteral("00")).left(3).toInt();
    }
    const QDate date(y, mo, d);
    // The patterns check only digit counts, so a 31 February or an hour of 25 gets this far and is
    // rejected here.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return DayParts::Join(date, ((h * 60 + mi) * 60 + s) * 1000 + ms);
}

} // namespace ValueText
