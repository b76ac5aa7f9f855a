#pragma once

#include <QColor>
#include <QHash>
#include <QString>

class MemTable;

// What the overview and the list show of one result row, worked out without widgets: the texts
// of the named objects, the fills of the badges and the colour of the name.
namespace ArtikelSucheViewRules {

// The badge objects, leading six then trailing three, each with the text object of its name
// without the "img_" prefix.
inline constexpr const char *kLeadingBadges[]
        = {"img_rrohertrag",  "img_rdb",         "img_db",
           "img_kennzeichen", "img_verkaufprov", "img_altersklasse"};
inline constexpr const char *kTrailingBadges[]
        = {"img_verfbestand", "img_reserviert", "img_bestellt"};

struct TRowContent
{
    QHash<QString, QString> texts; // object name -> text
    QHash<QString, QColor> fills;  // badge object name -> fill; absent: none
    QColor bezColor;               // invalid: the list's own text colour
};

// The item of the table's current row. today is a day number; the two flags are the session's
// end-of-line and delisting switches.
TRowContent RowContent(const MemTable &row, bool showAuslauf, bool showAuslist, double today);

// A marketing text without its markup: every span from a "<" to the next ">" goes, in one pass
// from left to right; a "<" without a closing ">" stays as it is.
QString GetPlainText(const QString &str);

// Up to five texts of an article's marketing texts ("kurztext", "langtext"), each line the plain
// short text followed by the plain long text; rows with both empty do not count.
QString JoinMarketingTexts(MemTable &texts);

} // namespace ArtikelSucheViewRules
