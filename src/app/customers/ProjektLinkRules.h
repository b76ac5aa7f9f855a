#pragma once

#include "shared/SearchGBuecherTypes.h"

#include <QString>
#include <QStringList>

class MemTable;

// What the project's links page shows of a linked document or customer, how its sort captions
// and document kinds are named, and where a tap opens a record; no widgets.
namespace ProjektLinkRules {

// A linked document's item: the customer's name, the total, its kind, number, day and
// salesperson, a flag for its state and, for an invoice, a dot for paid or unpaid. Picture
// names are empty for none.
struct TBelegLook
{
    int nr = 0;
    QString text;
    double summe = 0;
    QString detail;
    QString image;
    QString imageMiddle;
};
// The document at the table's current row.
TBelegLook BelegLook(MemTable &row);

// A linked customer's nine texts ("Text1" to "Text9"), three columns of three lines: name,
// street, town; firm, number, e-mail; the three phone numbers.
struct TKundeLook
{
    int nr = 0;
    QStringList texts;
};
// The customer at the table's current row.
TKundeLook KundeLook(MemTable &row);

// The columns of a customer item in a list this wide: the first two share what the third
// (90 wide, at the right edge) leaves.
struct TKundeColumns
{
    int width = 0; // of the first and the second column
    int secondX = 0;
    int thirdX = 0;
    static constexpr int kThirdWidth = 90;
};
TKundeColumns KundeColumns(int listWidth);

// The sort captions of the documents list, in order.
QStringList SortCaptions();
// The order field of a sort caption ("RechNr", "Name", "Summe", "Datum", in any letter case);
// any other caption raises "Sort type <caption> is not implemented!".
TRechbuchOrderByField SortFieldOf(const QString &caption);

// The document kinds the links page filters by, each as its name without the prefix; a kind's
// ordinal is its place in the list.
QStringList BelegArtNames();

// Whether a tap this far from a list's left edge opens the tapped record: only on its right
// quarter; elsewhere the tap only selects the item, so that a user can select a link to
// remove it without leaving the page.
bool TapOpensRecord(int x, int listWidth);

} // namespace ProjektLinkRules
