/*
 * Holds the column lists of the branch analysis as constant tables of field IDs and captions,
 * together with the lists that say which of those fields are switched, hidden, formatted or
 * coloured. Each list is built at its first use and then handed out by reference for the rest of
 * the run. The screen passes a column list through Present, binds the result to a grid and then
 * applies the other lists by ID. The lists are tied together by these IDs alone, so a renamed or
 * added field has to be carried through each list it belongs to.
 */
#include "app/analytics/FilialAnalyseColumns.h"

#include "platform/MemTable.h"

namespace FilialAnalyseColumns {

namespace {

QStringList Words(const char *text)
{
    // Empty pieces are dropped, so extra blanks do no harm. A missing one does: where a list runs
    // over several string literals, each line but the last must end in a blank, or the last ID of
    // one line and the first of the next join into a single unknown ID.
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The ranking's columns: number and name, then per figure group its rank, previous year, year
// and change, as far as the group has them.
std::vector<TZoqColumn> MakeRanking()
{
    // These two lead the list because the ranking grid fixes its first two columns.
    std::vector<TZoqColumn> columns{{QStringLiteral("filialenr"), QStringLiteral("Filiale Nr.")},
                                    {QStringLiteral("filiale"), QStringLiteral("Filiale")}};
    struct Group
    {
        const char *prefix;
        const char *caption;
        const char *suffixes;
    };
    // The suffixes are appended to the prefix in the order given, which is also the column order;
    // "-" stands for the bare prefix. A group without a figure leaves its suffix out:
    // "flaechenetto" has no "vj", "menge" has no "rg". Some captions repeat between net and gross
    // groups, so a column can be told apart only by its ID.
    static const Group groups[] = {{"netto", "Netto", "rg vj - proz"},
                                   {"brutto", "Brutto", "rg vj - proz"},
                                   {"rohertrag", "Rohertrag", "rg vj - proz"},
                                   {"db", "DB", "rg vj - proz"},
                                   {"flaechenetto", "Fl-Prod", "rg - proz"},
                                   {"flaechebrutto", "Fl-Prod", "rg vj - proz"},
                                   {"manetto", "MA-Prod", "rg vj - proz"},
                                   {"mabrutto", "MA-Prod", "rg vj - proz"},
                                   {"dnetto", "Durch. Ums.", "rg vj - proz"},
                                   {"dbrutto", "Durch. Ums.", "rg vj - proz"},
                                   {"menge", "Menge", "vj - proz"},
                                   {"flaeche", "Fläche", "vj proz"},
                                   {"ma", "MA", "vj - proz"}};
    for (const Group &g : groups)
        for (const QString &suffix : Words(g.suffixes)) {
            // For "netto" the suffixes "rg vj - proz" give nettorg, nettovj, netto and nettoproz.
            const QString id = QString::fromUtf8(g.prefix)
                               + (suffix == QLatin1String("-") ? QString() : suffix);
            // Whatever is not "rg", "vj" or "-" gets "V.", so a new kind of suffix needs its own
            // branch here.
            const char *end = suffix == QLatin1String("rg")   ? "Rg"
                              : suffix == QLatin1String("vj") ? "VJ"
                              : suffix == QLatin1String("-")  ? "Jahr"
                                                              : "V.";
            // Continuing the example, the captions are "Netto Rg", "Netto VJ", "Netto Jahr" and
            // "Netto V.".
            columns.push_back(
                    {id, QString::fromUtf8(g.caption) + QLatin1Char(' ') + QLatin1String(end)});
        }
    return columns;
}

std::vector<TZoqColumn> Pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    std::vector<TZoqColumn> columns;
    // fromUtf8 keeps umlauts in the captions intact; the IDs go the same way.
    for (const auto &p : list)
        columns.push_back({QString::fromUtf8(p.first), QString::fromUtf8(p.second)});
    return columns;
}

} // namespace

const std::vector<TZoqColumn> &TagesUmsatz()
{
    // The order is the order in the grid. Net and gross columns are both listed, and TagesSwitch
    // names those of which one side shows at a time.
    static const std::vector<TZoqColumn> columns = Pairs({{"day", "Tag"},
                                                          {"month", "Monat"},
                                                          {"tagvj", "VJ"},
                                                          {"tag", "J"},
                                                          {"bruttovj", "Brutto VJ"},
                                                          {"brutto", "Brutto Jahr"},
                                                          {"bruttoproz", "Brutto V."},
                                                          {"bruttovjkum", "Brutto kum. VJ"},
                                                          {"bruttokum", "Brutto kum. Jahr"},
                                                          {"bruttodiff", "Brutto kum. Diff."},
                                                          {"bruttokumproz", "Brutto kum. V."},
                                                          {"nettovj", "Netto VJ"},
                                                          {"netto", "Netto Jahr"},
                                                          {"nettoproz", "Netto V."},
                                                          {"nettovjkum", "Netto kum. VJ"},
                                                          {"nettokum", "Netto kum. Jahr"},
                                                          {"nettodiff", "Netto kum. Diff."},
                                                          {"nettokumproz", "Netto kum. V."},
                                                          {"rohertragvj", "Rohertrag VJ"},
                                                          {"rohertrag", "Rohertrag Jahr"},
                                                          {"rohertragproz", "Rohertrag V."},
                                                          {"rohertragvjkum", "Roh kum. VJ"},
                                                          {"rohertragkum", "Roh kum. Jahr"},
                                                          {"rohertragdiff", "Roh kum. Diff."},
                                                          {"rohertragkumproz", "Roh kum. V."},
                                                          {"dbvj", "DB VJ"},
                                                          {"db", "DB Jahr"},
                                                          {"dbvjkum", "DB kum. VJ"},
                                                          {"dbkum", "DB kum. Jahr"}});
    return columns;
}

const std::vector<TZoqColumn> &TUSum()
{
    // Net and gross share the captions "Umsatz VJ", "Umsatz Jahr" and "Umsatz". That stays
    // unambiguous because TUSumSwitch shows only one side at a time.
    static const std::vector<TZoqColumn> columns = Pairs({{"info", ""},
                                                          {"typ", ""},
                                                          {"nettovj", "Umsatz VJ"},
                                                          {"netto", "Umsatz Jahr"},
                                                          {"nettoproz", "Umsatz"},
                                                          {"bruttovj", "Umsatz VJ"},
                                                          {"brutto", "Umsatz Jahr"},
                                                          {"bruttoproz", "Umsatz"},
                                                          {"rohertragvj", "Rohertrag VJ"},
                                                          {"rohertrag", "Rohertrag Jahr"},
                                                          {"rohertragproz", "Rohertrag"},
                                                          {"dbvj", "DB VJ"},
                                                          {"db", "DB Jahr"}});
    return columns;
}

const std::vector<TZoqColumn> &Ranking()
{
    static const std::vector<TZoqColumn> columns = MakeRanking();
    return columns;
}

const TSwitch &TagesSwitch()
{
    // A column in neither list, such as "day" or "rohertrag", is not affected by the switch.
    static const TSwitch s{
            Words("nettovj netto nettoproz nettovjkum nettokum nettodiff nettokumproz"),
            Words("bruttovj brutto bruttoproz bruttovjkum bruttokum bruttodiff bruttokumproz")};
    return s;
}

const TSwitch &TUSumSwitch()
{
    static const TSwitch s{Words("nettovj netto nettoproz"), Words("bruttovj brutto bruttoproz")};
    return s;
}

const TSwitch &RankSwitch()
{
    // The previous-year fields nettovj and bruttovj are in RankingVJ too. Switching a side
    // therefore shows its previous-year column again, and the screen has to apply the
    // previous-year choice after the switch.
    static const TSwitch s{Words("nettorg netto nettoproz nettovj"),
                           Words("bruttorg brutto bruttoproz bruttovj")};
    return s;
}

const TSwitch &KundenSwitch()
{
    // The customer grid takes its columns from the server's table, so these IDs have no
    // counterpart in a fixed column list here.
    static const TSwitch s{Words("netto rnetto bnetto rnettorg"),
                           Words("brutto rbrutto bbrutto rbruttorg")};
    return s;
}

const QStringList &RankingVJ()
{
    // One "vj" field for each figure group of MakeRanking. It includes rohertragvj, which
    // SecretRanking lists as well, so the confidential list must be applied last.
    static const QStringList l = Words("nettovj bruttovj rohertragvj dbvj flaechenettovj "
                                       "flaechebruttovj manettovj mabruttovj dnettovj dbruttovj "
                                       "mengevj flaechevj mavj");
    return l;
}

const QStringList &SecretTages()
{
    // Covers each TagesUmsatz column that begins with "rohertrag" or "db". A new column of that
    // kind must be added here too, or it would stay visible while confidential figures are off.
    static const QStringList l = Words("rohertrag rohertragvj rohertragproz rohertragkum "
                                       "rohertragvjkum rohertragkumproz rohertragdiff db dbvj "
                                       "dbkum dbvjkum");
    return l;
}

const QStringList &SecretTUSum()
{
    // The same rule as for SecretTages, for the five such columns of TUSum.
    static const QStringList l = Words("rohertrag rohertragvj rohertragproz db dbvj");
    return l;
}

const QStringList &SecretRanking()
{
    // Holds the rank column too, since the order of the branches alone would already tell
    // something about their gross profit.
    static const QStringList l = Words("rohertrag rohertragvj rohertragrg rohertragproz");
    return l;
}

const QStringList &TagesPercent()
{
    // The four "db" fields stand here although their names lack "proz": they are shown as
    // percentages, not as amounts.
    static const QStringList l = Words("bruttoproz bruttokumproz nettoproz nettokumproz "
                                       "rohertragproz rohertragkumproz dbvj db dbvjkum dbkum");
    return l;
}

const QStringList &TagesRounded()
{
    // Together with TagesPercent this covers the columns of TagesUmsatz except day, month, tagvj
    // and tag, and no field is in both lists. Keep them disjoint, since the screen applies one
    // format after the other.
    static const QStringList l = Words("bruttovj brutto bruttovjkum bruttokum bruttodiff nettovj "
                                       "netto nettovjkum nettokum nettodiff rohertragvj rohertrag "
                                       "rohertragvjkum rohertragkum rohertragdiff");
    return l;
}

const QStringList &TUSumPercent()
{
    // As in the daily grid, db and dbvj count as percentages.
    static const QStringList l = Words("bruttoproz nettoproz db dbvj rohertragproz");
    return l;
}

const QStringList &TUSumRounded()
{
    // The rest of TUSum's figures; info and typ get no number format.
    static const QStringList l = Words("nettovj netto bruttovj brutto rohertragvj rohertrag");
    return l;
}

const QStringList &RankingPercent()
{
    // The "proz" field of each ranking group, plus db and dbvj, which are percentages themselves.
    static const QStringList l = Words("bruttoproz nettoproz rohertragproz dbvj db dbproz "
                                       "flaechenettoproz flaechebruttoproz manettoproz "
                                       "mabruttoproz dnettoproz dbruttoproz mengeproz flaecheproz "
                                       "maproz");
    return l;
}

const QStringList &RankingRounded()
{
    static const QStringList l = Words(
            "bruttorg brutto nettorg netto nettovj bruttovj rohertragvj rohertrag rohertragrg "
            "flaechenettovj flaechenetto flaechebruttovj flaechebrutto manettovj manetto "
            "mabruttovj mabrutto dnettovj dnetto dbruttovj dbrutto mengevj menge flaechevj "
            "flaeche mavj ma");
    return l;
}

const TColourFields &Datenstrich()
{
    // The three lists stand in the member order tages, rank, kunden; swapping two of them would
    // compile and switch the wrong painters.
    static const TColourFields f{
            Words("brutto bruttovj netto nettovj rohertrag rohertragvj db dbvj"),
            Words("netto brutto rohertrag dnetto flaechenetto flaechebrutto manetto mabrutto"),
            Words("count_in rechnungcount quote rbrutto rnetto bbrutto bnetto")};
    return f;
}

const TColourFields &FarbskalaRang()
{
    // The daily list is empty, and accordingly the screen's handler for this box leaves the daily
    // colouring alone.
    static const TColourFields f{
            {},
            Words("nettorg bruttorg rohertragrg flaechenettorg flaechebruttorg manettorg "
                  "mabruttorg dnettorg dbruttorg"),
            Words("count_inrg rechnungcountrg quoterg rbruttorg rnettorg bbruttorg bnettorg")};
    return f;
}

const TColourFields &FarbskalaVeraenderung()
{
    // The daily grid has its change colours on cumulated fields only, while the ranking uses the
    // "proz" field of each group. The customer list is empty, and the handler skips that
    // colouring.
    static const TColourFields f{
            Words("nettokumproz bruttokumproz rohertragkumproz dbkum dbvjkum"),
            Words("nettoproz bruttoproz rohertragproz dbproz mengeproz flaecheproz maproz "
                  "dnettoproz dbruttoproz manettoproz mabruttoproz flaechenettoproz "
                  "flaechebruttoproz"),
            {}};
    return f;
}

const QStringList &KundenHidden()
{
    // Hidden by ID after binding, because the customer grid does not go through Present.
    static const QStringList l = Words("typ filialenr isfiliale");
    return l;
}

std::vector<TZoqColumn> Present(const std::vector<TZoqColumn> &columns, const MemTable &vt)
{
    std::vector<TZoqColumn> present;
    // With the columns day, tag and db and a table that has only day and db, the result is day,
    // db: gaps close and the order stays.
    for (const TZoqColumn &c : columns)
        if (vt.FindField(c.ID))
            present.push_back(c);
    return present;
}

} // namespace FilialAnalyseColumns
