/*
 * Turns the rows and values behind an appointment card into display text and picture names, maps a
 * tap to a card region, and builds working-time histories with a total row. The functions keep no
 * state of their own, but those that walk a table move its current record. Field reads go through
 * small helpers that turn a missing or null field into an empty text or 0, so callers need no
 * checks of their own. Durations in days pass through whole seconds before they are formatted.
 */
#include "app/appointments/TerminListRules.h"

#include "framework/RtfToPlainText.h"
#include "platform/MemTable.h"

#include <QStringList>

#include <cmath>

namespace TerminListRules {

namespace {

QString Text(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

int Integer(const MemTable &rows, const char *name)
{
    const MemField *f = rows.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Contribution(const MemTable &rows)
{
    const QString fabrikat = Text(rows, "fabrikat");
    const QString artbez = Text(rows, "artbez");
    return fabrikat.isEmpty() ? artbez : fabrikat + QLatin1Char(' ') + artbez;
}

} // namespace

QString HoursMinutes(qint64 minutes)
{
    const qint64 m = qMax<qint64>(0, minutes);
    // The width of 2 is a minimum, so hours may grow: 1510 minutes give 1510 / 60 = 25 and 1510 %
    // 60 = 10, shown as "25:10".
    return QStringLiteral("%1:%2")
            .arg(m / 60, 2, 10, QLatin1Char('0'))
            .arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString HoursMinutesSeconds(qint64 seconds)
{
    const qint64 s = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
            .arg(s / 3600, 2, 10, QLatin1Char('0'))
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
}

qint64 DaysToSeconds(double days)
{
    // Rounds rather than truncates, because a day fraction is rarely exact in binary and could
    // otherwise lose a second.
    return std::llround(days * 86400.0);
}

// Moves the current record of rows; a caller that needs its position must restore it.
QString ArticleText(MemTable &rows, bool workshopOrder)
{
    if (rows.RecordCount() == 0)
        return QString();
    rows.First();
    if (workshopOrder)
        return Contribution(rows);
    const QString firstRechnr = Text(rows, "rechnr");
    QStringList parts;
    for (; !rows.Eof(); rows.Next()) {
        // Stops at the first other number, so a later row of the first document is not reached. If
        // the first row has no number, nothing ends the walk early and all rows are considered.
        if (!firstRechnr.isEmpty() && Text(rows, "rechnr") != firstRechnr)
            break;
        const MemField *stock = rows.FindField(QStringLiteral("Bestandsfuehrung"));
        const int lieferart = Integer(rows, "lieferart");
        if (stock && !stock->IsNull() && stock->AsBoolean() && (lieferart == 2 || lieferart == 3))
            parts << Contribution(rows);
    }
    return parts.join(QStringLiteral(", "));
}

QString InfoText(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    QString text;
    // The link test comes before the RTF test: a note holding both markers is cut after its first
    // line, and the remainder is not converted.
    if (stored.contains(QLatin1String("vx://"))) {
        const int cut = stored.indexOf(QLatin1String("\r\n"));
        text = cut < 0 ? QString() : stored.mid(cut + 2);
    } else if (stored.contains(QLatin1String("{\\rtf1"))) {
        text = RtfToPlainText(stored.mid(stored.indexOf(QLatin1String("{\\rtf1"))));
    } else {
        text = stored;
    }
    // The pair must go first; replacing single characters first would turn each CR LF into two
    // blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString StatusImage(int status)
{
    switch (status) {
    case -1:
        return QStringLiteral("clock_forward");
    case 1:
        return QStringLiteral("clock_forward_yellow 64x64");
    case 2:
        return QStringLiteral("clock_forward_red 64x64");
    case 3:
        return QStringLiteral("clock_forward_green 64x64");
    default:
        return QString();
    }
}

QString BookingImage(const QString &art)
{
    if (art == QLatin1String("BA"))
        return QStringLiteral("clock_forward_yellow 64x64");
    if (art == QLatin1String("BE"))
        return QStringLiteral("clock_forward_green 64x64");
    return QStringLiteral("clock_forward");
}

// The first matching rule wins, which matters where regions overlap on a narrow card. With a width
// of 400, x = 350 and y = 30 hit the action icon, x = 300 the project icon, and x = 340 neither,
// so it counts as the appointment.
TCardTap CardTapAt(double x, double y, const TCardGeometry &card, bool hasKunde)
{
    const double w = card.width;
    if (hasKunde && x < 40 && y > 20 && y < 50)
        return TCardTap::Kunde;
    if (x < 40 && y > 75 && y < 105)
        return TCardTap::Telefon;
    if (x > w - 60 && y > 20 && y < 50)
        return TCardTap::Aktion;
    if (x > w - 60 && y > 55 && y < 85)
        return TCardTap::Route;
    if (x > w - 60 && y > 90 && y < 120)
        return TCardTap::Email;
    if (x > card.imageTypeX && x < card.imageTypeX + card.rechRepNrWidth && y < 20)
        return TCardTap::BelegNummer;
    if (x > card.newBelegX && x < card.newBelegX + card.newBelegWidth && y < 20)
        return TCardTap::NeuerBeleg;
    if (x > w - 110 && x < w - 60 && y > 20 && y < 50)
        return TCardTap::Projekt;
    return TCardTap::Termin;
}

int RoundMinutes(double value)
{
    // floor keeps rest from 0 up to below 1 for negative values too.
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest > 0.5)
        return int(down) + 1;
    if (rest < 0.5)
        return int(down);
    return std::fmod(down, 2.0) == 0.0 ? int(down) : int(down) + 1;
}

void FillHistory(MemTable &source, MemTable &target, TDauer dauer, const QString &labelField)
{
    const QString dauerName = QStringLiteral("dauer");
    const MemField *sourceDauer = source.FindField(dauerName);
    if (target.FieldCount() == 0) {
        if (dauer == TDauer::Days) {
            for (int i = 0; i < source.FieldCount(); ++i) {
                const MemField &f = source.Field(i);
                const bool isDauer = f.FieldName().compare(dauerName, Qt::CaseInsensitive) == 0;
                // In days mode the target's duration becomes text, since it will hold values such
                // as "26:00:15".
                target.AddField(f.FieldName(), isDauer ? FieldType::String : f.DataType(),
                                isDauer ? 20 : f.Size());
            }
            target.Open();
        } else {
            target.CopyStructure(source);
            target.Open();
        }
    }
    // Emptied before the source is checked, so an empty source also clears the rows of an earlier
    // fill.
    target.EmptyTable();
    if (source.RecordCount() == 0)
        return;
    MemField *targetDauer = target.FindField(dauerName);
    MemField *label = labelField.isEmpty() ? nullptr : target.FindField(labelField);
    if (dauer == TDauer::Minutes) {
        target.AppendRecords(source);
        if (!targetDauer || targetDauer->DataType() != FieldType::Integer)
            return;
        // Summed before the total row is appended, so that row cannot count itself.
        qint64 total = 0;
        for (target.First(); !target.Eof(); target.Next())
            total += targetDauer->IsNull() ? 0 : targetDauer->AsInteger();
        target.Append();
        targetDauer->SetAsInteger(qint32(total));
        if (label)
            label->SetAsString(QStringLiteral("Gesamt"));
        target.Post();
        return;
    }
    target.AppendRecords(source, 1, 2147483647, {dauerName});
    qint64 total = 0;
    MemTable &rows = source;
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++row) {
        const qint64 seconds = sourceDauer && !sourceDauer->IsNull()
                                       ? DaysToSeconds(sourceDauer->AsDateTime())
                                       : 0;
        // Adds the rounded seconds, so the total equals the sum of the durations shown.
        total += seconds;
        if (!targetDauer)
            continue;
        // Record numbers start at 1 while row starts at 0; the pairing relies on the target
        // holding the source rows in the same order.
        target.SetRecNo(row + 1);
        target.Edit();
        targetDauer->SetAsString(HoursMinutesSeconds(seconds));
        target.Post();
    }
    if (!targetDauer)
        return;
    target.Append();
    targetDauer->SetAsString(HoursMinutesSeconds(total));
    if (label)
        label->SetAsString(QStringLiteral("Gesamt"));
    target.Post();
}

} // namespace TerminListRules
