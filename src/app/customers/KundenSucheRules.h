#pragma once

#include "shared/SearchKundeTypes.h"

#include <QString>

#include <functional>
#include <optional>

// The customer search's rules without widgets: the criterion of a number, the sort keys, the
// prefill of a new customer from the search text, the search text of a spoken address and the
// texts of a list item.
namespace KundenSucheRules {

// The customer-number criterion, chosen when the search text is a whole number.
inline constexpr const char *kKundNrKriteriumID = "{12BED87B-3C4E-44C0-A854-9DF5632BB0C5}14";
// Rows per page asked of the server.
inline constexpr int kPageLength = 200;

// Whether the text reads as a whole number (an optional sign, then digits).
bool IsWholeNumber(const QString &text);

// The sort key of a grid column id; none for a column the server cannot sort by.
std::optional<TKundeOrderByField> SortFieldOf(const QString &fieldName);

// A new customer's fields taken from the search text "name,first name,street,town,,postcode".
struct TNewKundePrefill
{
    QString name;
    QString vorname;
    QString strasse;
    QString ort;
    QString plz;
};
// The first four comma-separated parts in title case (the whole part lower-cased, its first
// character upper-cased, blanks kept); the postcode is the text after the fifth comma.
TNewKundePrefill PrefillOf(const QString &searchText);

// The search text of a spoken address: first name, name, then a postcode and town or a town
// alone, then the street, each taken by next(); composed as name,first name,street,town,,postcode.
QString SpeechSearchText(const std::function<QString()> &next);

// One result row as the list shows it: nine texts in three columns.
struct TKundeRow
{
    QString name, vorname, titel, strasse, plz, ort, firma, firma2, email, telefon1, telefon2,
            mobiltel;
    int kundnr = 0;
};
struct TKundeListTexts
{
    QString text[9];
};
TKundeListTexts ListTextsOf(const TKundeRow &row);

// "vorname name", or the name alone without a first name.
QString KomplettName(const QString &vorname, const QString &name);

} // namespace KundenSucheRules
