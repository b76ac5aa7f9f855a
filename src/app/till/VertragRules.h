#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

// The arithmetic and the list rules of the phone-contract wizard, kept apart from its widgets.
namespace VertragRules {

// The tariff tiles of the "Beratung" view: how many sit in a row, their size and the height of
// the layout that holds them.
struct TFlow
{
    int perRow = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int layoutHeight = 0;
};

// formWidth: the main form's width; imgheight 0 means the standard tile height of 300.
TFlow RecalcFlow(int formWidth, bool tablet, bool portrait, int imgheight, int tiles);

// One tariff as the server lists it.
struct TTarifRow
{
    int tarifnr = 0;
    QString name;
    std::optional<double> einmalig;
    double grundgebuehr = 0;
    QString img;
    double provision = 0;
    QString aktion;
    QDateTime aktionvon; // invalid: none
    QDateTime aktionbis; // invalid: none
};

// The user's filter and order of the tariff list; nothing typed here is ever read as an
// expression, each condition is a comparison of its own.
struct TTarifFilter
{
    QString sortfield; // "grundgebuehr", "name", "provision", "einmalig"; empty: "name"
    int sorttype = 0;  // 2: descending, anything else ascending
    bool aktionstarife = false;
    QString suchbegriff; // contained in the name, ignoring case
    std::optional<double> einmalig;
    std::optional<double> monatlich;
};

// The rows that pass the filter, as indexes into rows, in the filter's order (ties keep the
// server's order).
std::vector<int> FilterAndSort(const std::vector<TTarifRow> &rows, const TTarifFilter &filter,
                               const QDateTime &datum);

// The text a phone shows on a step tab: the full text on the active tab, its first two
// characters ("1.", "2.") on the others.
QString PhoneTabText(const QString &full, bool active);

// The mandatory contract fields in the order "Übernehmen" checks them: the settings column that
// makes the field mandatory, the field's value and the message when it is missing.
struct TPflicht
{
    const char *setting;
    QString value;
    const char *message;
};
// The first message of a mandatory field that is missing (an empty text counts as missing);
// empty when all are given. setting answers whether a settings column is true.
QString FirstMissing(const std::vector<TPflicht> &checks,
                     const std::function<bool(const char *)> &setting);

} // namespace VertragRules
