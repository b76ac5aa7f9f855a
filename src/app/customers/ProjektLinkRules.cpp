/*
 * Turns customer and document rows into the texts, image names and column positions of a list, and
 * translates sort captions and taps into decisions. The functions keep no state and can be called
 * in any order; those that take a table read its current record and do not move it. RowText and
 * RowInt do the reading for BelegLook and KundeLook and hide missing values from them.
 * SortCaptions and SortFieldOf belong together, since the second has to know each caption the
 * first returns.
 */
#include "app/customers/ProjektLinkRules.h"

#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "platform/MemTable.h"
#include "shared/VelkoraTypen.h"

#include <QDateTime>

namespace ProjektLinkRules {

namespace {

// A column that is absent and one that is null both read as empty text, so a query with fewer
// columns still gives a usable row.
QString RowText(MemTable &row, const char *name)
{
    const MemField *f = row.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Absent and null read as 0, so callers cannot tell them from a stored 0.
int RowInt(MemTable &row, const char *name)
{
    const MemField *f = row.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// "a, b", or "a" alone when b is empty.
QString WithOptional(const QString &a, const QString &b)
{
    return b.isEmpty() ? a : a + QStringLiteral(", ") + b;
}

} // namespace

TBelegLook BelegLook(MemTable &row)
{
    TBelegLook look;
    look.nr = RowInt(row, "rechnr");
    // Trimming removes the separating space when one of the names is missing: an empty nachname
    // and "Anna" give "Anna".
    look.text = QString(RowText(row, "nachname") + QLatin1Char(' ') + RowText(row, "vorname"))
                        .trimmed();
    const MemField *summe = row.FindField(QStringLiteral("summe"));
    look.summe = summe && !summe->IsNull() ? summe->AsFloat() : 0;
    const MemField *datum = row.FindField(QStringLiteral("redatzeit"));
    const QString day = datum && !datum->IsNull() ? DayNumber::ToDateTime(datum->AsDateTime())
                                                            .toString(QStringLiteral("dd.MM.yyyy"))
                                                  : QString();
    const QString art = RowText(row, "art");
    // For example "R - 1042 - 03.05.2024" with the verkaeufer on the next line. An empty day
    // leaves its place blank but keeps the dashes.
    look.detail = art + QStringLiteral(" - ") + QString::number(look.nr) + QStringLiteral(" - ")
                  + day + QLatin1Char('\n') + RowText(row, "verkaeufer");
    // A missing erledigt counts as 0 and gets that flag; values other than 0, 1 and 2 leave the
    // image as it was initialised.
    switch (RowInt(row, "erledigt")) {
    case 0:
        look.image = QStringLiteral("signal_flag8 64x64");
        break;
    case 1:
        look.image = QStringLiteral("signal_flag5 64x64");
        break;
    case 2:
        look.image = QStringLiteral("signal_flag2 64x64");
        break;
    default:
        break;
    }
    // Only rows of art "R" get a dot, and a missing bezahlt shows the red one.
    if (art == QLatin1String("R"))
        look.imageMiddle = RowInt(row, "bezahlt") != 0 ? QStringLiteral("dot_green 64x64")
                                                       : QStringLiteral("dot_red 64x64");
    return look;
}

TKundeLook KundeLook(MemTable &row)
{
    TKundeLook look;
    look.nr = RowInt(row, "kundnr");
    // The texts are told apart by position alone, so an empty field keeps its slot and the order
    // must not change without the reader of the list.
    look.texts
            = {WithOptional(RowText(row, "name") + QStringLiteral(", ") + RowText(row, "vorname"),
                            RowText(row, "titel")),
               RowText(row, "strasse"),
               RowText(row, "plz") + QStringLiteral(", ") + RowText(row, "ort"),
               WithOptional(RowText(row, "firma"), RowText(row, "firma2")),
               QString::number(look.nr),
               RowText(row, "email"),
               RowText(row, "telefon1"),
               RowText(row, "telefon2"),
               RowText(row, "mobiltel")};
    return look;
}

TKundeColumns KundeColumns(int listWidth)
{
    TKundeColumns c;
    // The third column has a fixed width and the other two share the rest. With 601 pixels left
    // over, both are 300 wide, the second starts at 300 and the third at 601, the odd pixel
    // staying between them. A list narrower than the third column gives 0 for all three values.
    c.width = qMax(0, (listWidth - TKundeColumns::kThirdWidth) / 2);
    c.secondX = c.width;
    c.thirdX = qMax(0, listWidth - TKundeColumns::kThirdWidth);
    return c;
}

QStringList SortCaptions()
{
    return {QStringLiteral("RechNr"), QStringLiteral("Name"), QStringLiteral("Summe"),
            QStringLiteral("Datum")};
}

TRechbuchOrderByField SortFieldOf(const QString &caption)
{
    // Lower case makes "RechNr" and "rechnr" equal. A caption that matches none of the four, an
    // empty one included, ends in the exception.
    const QString key = caption.toLower();
    if (key == QLatin1String("rechnr"))
        return TRechbuchOrderByField::robrechnr;
    if (key == QLatin1String("name"))
        return TRechbuchOrderByField::robname;
    if (key == QLatin1String("summe"))
        return TRechbuchOrderByField::robsumme;
    if (key == QLatin1String("datum"))
        return TRechbuchOrderByField::robdatum;
    throw Exception(QStringLiteral("Sort type ") + caption
                    + QStringLiteral(" is not implemented!"));
}

QStringList BelegArtNames()
{
    const EnumInfo &info = EnumInfoOf(TSearchBelegArt{});
    QStringList names;
    for (int i = 0; i < info.Count(); ++i) {
        // Names come from the enum's own table in order, so entry i belongs to the value First() +
        // i.
        QString name = QString::fromLatin1(info.Name(info.First() + i));
        if (name.startsWith(QLatin1String("sba")))
            name.remove(0, 3);
        names << name;
    }
    return names;
}

bool TapOpensRecord(int x, int listWidth)
{
    // True only in the right quarter of the list: at width 400, x 300 is still outside and 301 is
    // inside. Multiplying both sides avoids the rounding of an integer division, and a width of 0
    // never counts as a hit.
    return listWidth > 0 && 4 * x > 3 * listWidth;
}

} // namespace ProjektLinkRules
