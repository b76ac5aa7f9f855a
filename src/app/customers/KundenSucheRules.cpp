/*
 * Holds the text rules of the customer search as plain functions without state, so they can be
 * used without a screen. PrefillOf and SpeechSearchText share one comma layout, one reading it and
 * the other writing it, and must change together.
 */
#include "app/customers/KundenSucheRules.h"

#include <QStringList>

namespace KundenSucheRules {

bool IsWholeNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are allowed. A number too large for 64 bits fails the conversion
    // and counts as text.
    text.trimmed().toLongLong(&ok);
    return ok && !text.trimmed().isEmpty();
}

std::optional<TKundeOrderByField> SortFieldOf(const QString &fieldName)
{
    static const struct
    {
        const char *name;
        TKundeOrderByField field;
    } kKeys[] = {{"kundnr", TKundeOrderByField::kobkundnr},   {"name", TKundeOrderByField::kobname},
                 {"strasse", TKundeOrderByField::kobstrasse}, {"land", TKundeOrderByField::kobland},
                 {"vorname", TKundeOrderByField::kobvorname}, {"plz", TKundeOrderByField::kobplz},
                 {"ort", TKundeOrderByField::kobort}};
    // The comparison is case-sensitive, so the ids must be spelled as in the table.
    for (const auto &key : kKeys)
        if (fieldName == QLatin1String(key.name))
            return key.field;
    return std::nullopt;
}

namespace {
QString TitleCase(const QString &part)
{
    // Just the first letter of the whole part is raised: "BAD HOMBURG" becomes "Bad homburg".
    QString s = part.toLower();
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}
} // namespace

TNewKundePrefill PrefillOf(const QString &searchText)
{
    const QStringList parts = searchText.split(QLatin1Char(','));
    TNewKundePrefill p;
    // value() gives an empty string past the end, so a text with one comma fills name and first
    // name and leaves the rest empty.
    p.name = TitleCase(parts.value(0));
    p.vorname = TitleCase(parts.value(1));
    p.strasse = TitleCase(parts.value(2));
    p.ort = TitleCase(parts.value(3));
    // Everything after the fifth comma, commas included.
    if (parts.size() > 5)
        p.plz = parts.mid(5).join(QLatin1Char(','));
    return p;
}

QString SpeechSearchText(const std::function<QString()> &next)
{
    const QString vorname = next();
    const QString name = next();
    QString plz;
    QString ort = next();
    // The third answer decides: a number is the postcode and the town is asked for next, otherwise
    // it is the town itself. The answers "Anna", "Meier", "50667", "Köln", "Ring" give
    // "Meier,Anna,Ring,Köln,,50667". The calls to next() must keep this order.
    if (IsWholeNumber(ort)) {
        plz = ort;
        ort = next();
    }
    const QString strasse = next();
    return name + QLatin1Char(',') + vorname + QLatin1Char(',') + strasse + QLatin1Char(',') + ort
           + QStringLiteral(",,") + plz;
}

TKundeListTexts ListTextsOf(const TKundeRow &row)
{
    TKundeListTexts t;
    t.text[0] = row.name + QStringLiteral(", ") + row.vorname;
    if (!row.titel.isEmpty())
        t.text[0] += QStringLiteral(", ") + row.titel;
    t.text[1] = row.strasse;
    t.text[2] = row.plz + QStringLiteral(", ") + row.ort;
    t.text[3] = row.firma;
    if (!row.firma2.isEmpty())
        t.text[3] += QStringLiteral(", ") + row.firma2;
    t.text[4] = QString::number(row.kundnr);
    t.text[5] = row.email;
    t.text[6] = row.telefon1;
    t.text[7] = row.telefon2;
    t.text[8] = row.mobiltel;
    return t;
}

QString KomplettName(const QString &vorname, const QString &name)
{
    return vorname.isEmpty() ? name : vorname + QLatin1Char(' ') + name;
}

} // namespace KundenSucheRules
