#pragma once

#include <QString>

#include <vector>

// Record links inside message texts: "vx://", a type word, one separator character and the
// record number in decimal digits ("vx://Artikel:100001", "vx://Rechnung/0815"). A margin
// undercut travels as "vx://MinDB", a separator character, then user, document, article and
// branch numbers (digits) and the gross price and the discount (digits with at most one "."),
// each after the same separator character.
//
// The texts come from other users, so the reader takes nothing on trust: type words match
// exactly, numbers are digits only and must fit an integer, and a link that breaks a rule gives
// no item while the scan goes on with the next link.
namespace NachrichtenLinks {

// The values a margin-undercut link carries.
struct TMinDB
{
    int usernr = 0;
    int rechnr = 0;
    int artnr = 0;
    int filiale = 0;
    double brutto = 0.0;
    double rabatt = 0.0;
};

struct TLink
{
    // "Artikel", "Beleg", "Werkstatt", "Kunde", "Personal", "Termin" or "MinDB".
    QString typ;
    int nr = 0;
    // What the link list shows: the type and the number as written ("Beleg 0815").
    QString text;
    TMinDB mindb; // only for "MinDB"
};

// Every readable link of the text, in text order.
std::vector<TLink> Scan(const QString &text);

} // namespace NachrichtenLinks
