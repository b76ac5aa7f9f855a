/*
 * Holds the card index's logic that works without widgets: column and type tables, the filter a
 * search sends, and the text of the customer map. The column tables tie a grid index to a server
 * order code, and the frames look up both directions in them. For the map, MarkerEntries turns
 * each row into a script literal through MarkerEntry, and FillMapPage puts the joined literals
 * into the page. CustomerOfLink goes the other way and reads the customer number from a link. The
 * functions share no changing state; the tables are built once on first use.
 */
#include "gui/blocks/kartei/KarteiRules.h"

#include "platform/MemTable.h"
#include "shared/AuswertungDSShared.h"
#include "shared/BaseDSShared.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace KarteiRules {

// The position in this table is the grid's real column index, so moving an entry moves the column.
// The code travels with its entry and is what the server gets.
const std::vector<TColumn> &PositionColumns()
{
    static const std::vector<TColumn> columns{{"erledigt", "Erl", 0},
                                              {"art", "Art", 1},
                                              {"filiale", "Fil", 2},
                                              {"fabrikat", "Fabrikat", 3},
                                              {"artbez", "Art.Bez.", 4},
                                              {"menge", "Menge", 6},
                                              {"brutto", "Brutto", 7},
                                              {"netto", "Netto", 8},
                                              {"erohertrag", "Rohertrag", 9},
                                              {"db", "DB", 10},
                                              {"lieferart", "W.Aus.", 23},
                                              {"verfbestand", "Verfügbar", 20},
                                              {"babw", "B-Abw.", 11},
                                              {"nabw", "N-Abw.", 12},
                                              {"bumsatz", "B-Umsatz", 13},
                                              {"numsatz", "N-Umsatz", 14},
                                              {"rechnr", "Beleg-Nr.", 16},
                                              {"redatzeit", "Re.-Datum", 5},
                                              {"vnr", "VNR", 15},
                                              {"nachname", "Kundenname", 19},
                                              {"vorname", "Kundenvorname", 18},
                                              {"nr", "Nr", 17},
                                              {"artnr", "Art.Nr", 21}};
    return columns;
}

// "filiale" must stay at index 1, because the sums frame hides the branch column by that number.
// The entries with -1 are refused there when their header is clicked.
const std::vector<TColumn> &SummenColumns()
{
    static const std::vector<TColumn> columns{{"art", "Art", 1},
                                              {"filiale", "Fil", 2},
                                              {"fabrikat", "Fabrikat", 3},
                                              {"artbez", "Art.Bez.", 4},
                                              {"menge", "Menge", 6},
                                              {"brutto", "G-Brutto", 7},
                                              {"netto", "G-Netto", 8},
                                              {"erohertrag", "G-Rohertrag", 9},
                                              {"db", "DB", 10},
                                              {"verfbestand", "Verfügbar", 20},
                                              {"babw", "B-Abw.", 11},
                                              {"nabw", "N-Abw.", 12},
                                              {"durchbrutto", "D-Brutto", -1},
                                              {"durchnetto", "D-Netto", -1},
                                              {"durchrohertrag", "D-Rohertrag", -1},
                                              {"artnr", "Art.Nr", 21}};
    return columns;
}

// A negative code means not sortable and so has no tile either; code 0 ("Erl") does have one.
bool HasSortTile(int code)
{
    static const QList<int> withoutTile{12, 14, 17, 18, 20, 23};
    return code >= 0 && !withoutTile.contains(code);
}

// Code 6 gives 5 in the position table and 4 in the sums table. Code 5 gives 17 for positions but
// -1 for sums, which have no such column.
int ColumnOfCode(const std::vector<TColumn> &columns, int code)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].code == code)
            return int(i);
    return -1;
}

const std::vector<TTyp> &VerkaufTypen()
{
    static const std::vector<TTyp> types{{1, "Rechnung"}, {4, "Lieferschein"}, {2, "Auftrag"},
                                         {3, "Angebot"},  {5, "Reservierung"}, {6, "Garantie"},
                                         {7, "Kulanz"},   {11, "Mietkauf"}};
    return types;
}

// The position is the state's value, 0 for "Unerledigt" up to 2 for "TeilweiseErledigt", so
// reordering would mislabel the states.
const QStringList &ErledigtNames()
{
    static const QStringList names{QStringLiteral("Unerledigt"), QStringLiteral("Erledigt"),
                                   QStringLiteral("TeilweiseErledigt")};
    return names;
}

// With types 1 and 4 pressed and states 0 and 2 stored for type 1 only, the list gets one entry:
// type 1 with 0 and 2. A type stored with an empty state list still gets an entry. If done states
// are not available, the type list stays empty but is not null.
std::shared_ptr<TKarteiFilterList> BuildFilter(const TFilterInput &in,
                                               std::vector<qint32> &filialen)
{
    auto filter = std::make_shared<TKarteiFilterList>();
    filter->isErledigtNeeded = in.erledigtAvailable;
    filter->typenfilterlist = std::make_unique<TRObjArray<TKarteiTypenFilter>>();
    if (in.erledigtAvailable)
        for (int typ : in.pressedTypes) {
            // A pressed type whose done states were never confirmed adds nothing.
            if (!in.erledigt.contains(typ))
                continue;
            const QList<int> states = in.erledigt.value(typ);
            filter->typenfilterlist->Add(TKarteiTypenFilter::CreateFrom(
                    typ, std::vector<qint32>(states.begin(), states.end())));
        }
    // Replaces the caller's list instead of merging: fixed branches {3} and checked branches {1,
    // 2} give {3}.
    filialen = !in.filListSpec.empty() ? in.filListSpec : in.checkedFilialen;
    filter->verkaufkanal->AddRange(in.vk);
    filter->lieferart->AddRange(in.la);
    if (in.extraFilterNeeded)
        for (const QString &clause : in.valueClauses)
            filter->filter->Values.push_back(clause);
    return filter;
}

// "Max", "Muster", "52,5", "13,4" and "1001" give ["Max Muster", 52.5, 13.4, 1001].
QString MarkerEntry(const QString &vorname, const QString &name, const QString &latitude,
                    const QString &longitude, const QString &kundnr)
{
    // QJsonDocument takes only an array or object at the top, so the name is wrapped in a
    // one-element array, which escapes quotes and backslashes. Cutting the first and last byte
    // removes the brackets and leaves the quoted string.
    QByteArray json = QJsonDocument(QJsonArray{QJsonValue(vorname + QLatin1Char(' ') + name)})
                              .toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // The page puts the entries into a script: "<", ">" and "&" as escapes, so that no name can
    // end the script element or open a comment.
    literal.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    // These replacements must follow the JSON step, which would otherwise double their
    // backslashes.
    literal.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    literal.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    // Coordinates and number must be plain numbers; anything else would be script.
    const auto number = [](QString text) {
        // "52,5" becomes "52.5". "1.234,5" becomes "1.234.5", which does not parse, so 0 is
        // written, as for an empty text.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        text.trimmed().toDouble(&ok);
        return ok ? text.trimmed() : QStringLiteral("0");
    };
    bool isInt = false;
    const qint64 nr = kundnr.trimmed().toLongLong(&isInt);
    return QLatin1Char('[') + literal + QStringLiteral(", ") + number(latitude)
           + QStringLiteral(", ") + number(longitude) + QStringLiteral(", ")
           + QString::number(isInt ? nr : 0) + QLatin1Char(']');
}

// A missing or null field counts as empty text, so such a row still gives an entry, with 0 for a
// missing coordinate or number. The table's cursor is left at the end.
QStringList MarkerEntries(MemTable &rows)
{
    QStringList out;
    const auto text = [&](const char *name) {
        const MemField *f = rows.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    for (rows.First(); !rows.Eof(); rows.Next())
        out << MarkerEntry(text("vorname"), text("name"), text("latitude"), text("longitude"),
                           text("kundnr"));
    return out;
}

// Skipping empty entries avoids two commas in a row. With no entries the placeholder is simply
// removed.
QString FillMapPage(const QString &page, const QStringList &entries)
{
    QStringList nonEmpty;
    for (const QString &e : entries)
        if (!e.isEmpty())
            nonEmpty << e;
    QString out = page;
    out.replace(QLatin1String(kMarkersPlaceholder), nonEmpty.join(QLatin1Char(',')));
    return out;
}

bool IsProgramLink(const QString &url)
{
    return url.startsWith(QLatin1String("zoqvelkora://"), Qt::CaseInsensitive);
}

// Everything after the first "=" must be the number: "kundnr=123" gives 123, while
// "kundnr=123&x=1" gives nothing. An empty result is distinct from customer number 0.
std::optional<int> CustomerOfLink(const QString &url)
{
    if (!IsProgramLink(url) || !url.contains(QLatin1String("kundnr")))
        return std::nullopt;
    const qsizetype eq = url.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    bool ok = false;
    const int nr = url.mid(eq + 1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return nr;
}

} // namespace KarteiRules
