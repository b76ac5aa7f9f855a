#include "search/FeaturePanel.h"

#include "core/CallInputs.h"
#include "core/ContractOut.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace FeaturePanel {

namespace {

using Support::ContractOut;

constexpr const char *kUnit = "FeatureSearchSharedU.";

// The article columns of the group levels, by the tree's level (1 business area ... 4 goods
// group); level 0 is every article.
const char *LevelColumn(int level)
{
    static const char *const columns[]
            = {nullptr, "gbereich", "obergruppe", "untergruppe", "gruppe"};
    return columns[level];
}

// The names of the option kinds as the contract writes them, by the stored typ.
const char *TypName(int typ)
{
    static const char *const names[] = {"otButton", "otCheckbox", "otCombobox", "otSlider"};
    return names[typ];
}

struct Feature
{
    int id = 0;
    QString caption;
    int typ = 0;
    bool top = false;
};

// The features the node offers, each once, in the order of their position in the node's goods
// groups.
std::vector<Feature> NodeFeatures(Database &db, const Node &node)
{
    QByteArray sql = "SELECT m.eigenschaftnr, e.name, min(m.typ), max(m.oben), min(m.pos) "
                     "FROM featuresuche_merkmale m JOIN eigenschaften e "
                     "ON e.eigenschaftnr = m.eigenschaftnr";
    std::vector<QVariant> binds;
    if (node.level > 0) {
        sql += " JOIN gruppenpfad p ON p.gruppe = m.gruppe WHERE p."
               + QByteArray(LevelColumn(node.level)) + " = ?";
        binds.emplace_back(node.id);
    }
    sql += " GROUP BY m.eigenschaftnr ORDER BY min(m.pos), m.eigenschaftnr";
    std::vector<Feature> out;
    for (const auto &row : db.Query(sql, binds))
        out.push_back({row[0].toInt(), row[1].toString(), row[2].toInt(), row[3].toBool()});
    return out;
}

// The condition that keeps the articles ("a") of the node.
void AddNodeCondition(const Node &node, QByteArray &where, std::vector<QVariant> &binds)
{
    if (node.level == 0)
        return;
    where += " AND a." + QByteArray(LevelColumn(node.level)) + " = ?";
    binds.emplace_back(node.id);
}

// The condition of one feature's commands: any of its chosen options, or the slider range.
// Each is a look-up of the article's own value by the property table's key (article, property),
// so that a group's articles are checked one by one instead of the whole table being read.
void AddFeatureCondition(int featureid, const std::vector<Command> &commands, QByteArray &where,
                         std::vector<QVariant> &binds)
{
    QJsonArray options;
    for (const Command &cmd : commands) {
        if (cmd.featureid != featureid)
            continue;
        if (cmd.slider) {
            where += " AND EXISTS (SELECT 1 FROM artikel_eigenschaften x WHERE x.artnr = a.artnr "
                     "AND x.eigenschaftnr = ? AND CAST(x.wert AS REAL) BETWEEN ? AND ?)";
            binds.insert(binds.end(), {featureid, cmd.minposition, cmd.maxposition});
        } else {
            options.append(cmd.optionid);
        }
    }
    if (options.isEmpty())
        return;
    where += " AND EXISTS (SELECT 1 FROM artikel_eigenschaften x JOIN featuresuche_optionen o "
             "ON o.eigenschaftnr = x.eigenschaftnr AND o.wert = x.wert WHERE x.artnr = a.artnr "
             "AND x.eigenschaftnr = ? AND o.optionid IN (SELECT value FROM json_each(?)))";
    binds.emplace_back(featureid);
    binds.emplace_back(QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact)));
}

// The conditions of every offered feature's commands except those of `except`.
void AddCommandConditions(const std::vector<Feature> &features,
                          const std::vector<Command> &commands, int except, QByteArray &where,
                          std::vector<QVariant> &binds)
{
    for (const Feature &f : features)
        if (f.id != except)
            AddFeatureCondition(f.id, commands, where, binds);
}

const Command *SliderCommand(int featureid, const std::vector<Command> &commands)
{
    const Command *found = nullptr;
    for (const Command &cmd : commands)
        if (cmd.slider && cmd.featureid == featureid)
            found = &cmd; // the newest wins
    return found;
}

QByteArray Option(ContractOut &out, const QString &caption, int id, qint64 count, bool selected)
{
    return out.Object("FeatureSearchSharedU.TOption",
                      {{"caption", ContractOut::Str(caption)},
                       {"id", QByteArray::number(id)},
                       {"count", QByteArray::number(count)},
                       {"selected", ContractOut::Boolean(selected)}});
}

// How many of the node's articles hold each value of each offered feature, among the articles
// that a set of commands leaves (all but those of the feature `except`).
using Tally = std::map<int, std::map<QString, qint64>>;

Tally CountValues(Database &db, const Node &node, const std::vector<Feature> &features,
                  const std::vector<Command> &commands, int except)
{
    QJsonArray ids;
    for (const Feature &f : features)
        ids.append(f.id);
    std::vector<QVariant> binds{
            QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))};
    const bool narrowed = std::any_of(commands.begin(), commands.end(),
                                      [except](const Command &c) { return c.featureid != except; });
    Tally tally;
    if (!narrowed) {
        // Without commands the counts per goods group are kept by the database
        // (featuresuche_zaehlung); a higher node adds up its goods groups.
        QByteArray sql = "SELECT z.eigenschaftnr, z.wert, sum(z.anzahl) FROM "
                         "featuresuche_zaehlung z WHERE z.anzahl > 0 AND z.eigenschaftnr IN "
                         "(SELECT value FROM json_each(?))";
        if (node.level > 0) {
            sql += " AND z.gruppe IN (SELECT p.gruppe FROM gruppenpfad p WHERE p."
                   + QByteArray(LevelColumn(node.level)) + " = ?)";
            binds.emplace_back(node.id);
        }
        for (const auto &row : db.Query(sql + " GROUP BY z.eigenschaftnr, z.wert", binds))
            tally[row[0].toInt()][row[1].toString()] = row[2].toLongLong();
        return tally;
    }
    QByteArray where = "1 = 1";
    AddNodeCondition(node, where, binds);
    AddCommandConditions(features, commands, except, where, binds);
    // The articles lead (the node's index finds them), each article's rows follow by key.
    for (const auto &row : db.Query("SELECT ae.eigenschaftnr, ae.wert, count(*) FROM artikel a "
                                    "CROSS JOIN artikel_eigenschaften ae ON ae.artnr = a.artnr "
                                    "WHERE ae.eigenschaftnr IN (SELECT value FROM json_each(?)) "
                                    "AND " + where
                                            + " GROUP BY ae.eigenschaftnr, ae.wert",
                                    binds))
        tally[row[0].toInt()][row[1].toString()] = row[2].toLongLong();
    return tally;
}

// The counts a feature's options show: among the node's articles that the other features'
// commands leave (a feature's own choices do not narrow its own options, so the user can add a
// second one). Features without commands share one pass; `base` is the pass without any command.
class Tallies
{
public:
    Tallies(Database &db, const Node &node, const std::vector<Feature> &features,
            const std::vector<Command> &commands)
        : fdb(db)
        , fnode(node)
        , ffeatures(features)
        , fcommands(commands)
    {}

    const std::map<QString, qint64> &For(int featureid)
    {
        const bool own = std::any_of(fcommands.begin(), fcommands.end(),
                                     [&](const Command &c) { return c.featureid == featureid; });
        return Values(Pass(own ? featureid : -1), featureid);
    }
    const std::map<QString, qint64> &Base(int featureid)
    {
        if (fcommands.empty())
            return For(featureid);
        if (!fbase)
            fbase = CountValues(fdb, fnode, ffeatures, {}, -1);
        return Values(*fbase, featureid);
    }

private:
    const Tally &Pass(int except)
    {
        auto it = fpasses.find(except);
        if (it == fpasses.end())
            it = fpasses.emplace(except, CountValues(fdb, fnode, ffeatures, fcommands, except))
                         .first;
        return it->second;
    }
    static const std::map<QString, qint64> &Values(const Tally &tally, int featureid)
    {
        static const std::map<QString, qint64> none;
        const auto it = tally.find(featureid);
        return it == tally.end() ? none : it->second;
    }

    Database &fdb;
    const Node &fnode;
    const std::vector<Feature> &ffeatures;
    const std::vector<Command> &fcommands;
    std::map<int, Tally> fpasses;
    std::optional<Tally> fbase;
};

// The options of the offered features that are not sliders: (property, value) -> (id, caption).
using OptionKey = std::pair<int, QString>;
std::map<OptionKey, std::pair<int, QString>> FeatureOptions(Database &db,
                                                            const std::vector<Feature> &features)
{
    QJsonArray ids;
    for (const Feature &f : features)
        ids.append(f.id);
    std::map<OptionKey, std::pair<int, QString>> out;
    for (const auto &row :
         db.Query("SELECT eigenschaftnr, wert, optionid, caption FROM featuresuche_optionen WHERE "
                  "eigenschaftnr IN (SELECT value FROM json_each(?))",
                  {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}))
        out[{row[0].toInt(), row[1].toString()}] = {row[2].toInt(), row[3].toString()};
    return out;
}

// One feature as the contract writes it: its options with their counts, or the slider's bounds
// over the node's articles with its chosen positions and the count inside them.
QByteArray FeatureJson(ContractOut &out, const Feature &f, Tallies &tallies,
                       const std::map<OptionKey, std::pair<int, QString>> &optionOf,
                       const std::vector<Command> &commands)
{
    std::vector<QByteArray> options;
    double min = 0, max = 0, minPos = 0, maxPos = 0;
    if (f.typ == 3) {
        // Values are compared as numbers, as SQLite casts them (text that is no number is 0).
        const auto number = [](const QString &v) {
            return v.toDouble();
        };
        const auto &base = tallies.Base(f.id);
        if (!base.empty()) {
            min = max = number(base.begin()->first);
            for (const auto &[value, count] : base) {
                min = std::min(min, number(value));
                max = std::max(max, number(value));
            }
        }
        min = std::floor(min);
        max = std::ceil(max);
        minPos = min;
        maxPos = max;
        if (const Command *cmd = SliderCommand(f.id, commands)) {
            minPos = cmd->minposition;
            maxPos = cmd->maxposition;
        }
        // The slider's one option is its current range with the articles inside it.
        qint64 inRange = 0;
        for (const auto &[value, count] : tallies.For(f.id))
            if (number(value) >= minPos && number(value) <= maxPos)
                inRange += count;
        options.push_back(Option(out, QStringLiteral("%1 bis %2").arg(minPos).arg(maxPos), 0,
                                 inRange, false));
    } else {
        std::set<int> chosen;
        for (const Command &cmd : commands)
            if (!cmd.slider && cmd.featureid == f.id)
                chosen.insert(cmd.optionid);
        // Only the options some article holds, in the order of their numbers.
        std::map<int, std::pair<QString, qint64>> shown;
        for (const auto &[value, count] : tallies.For(f.id)) {
            const auto option = optionOf.find({f.id, value});
            if (option != optionOf.end())
                shown[option->second.first] = {option->second.second, count};
        }
        for (const auto &[id, captionAndCount] : shown)
            options.push_back(Option(out, captionAndCount.first, id, captionAndCount.second,
                                     chosen.count(id) > 0));
    }
    return out.Object("FeatureSearchSharedU.TFeature",
                      {{"options", out.ListHelper("FeatureSearchSharedU.TFeatOptList", options)},
                       {"caption", ContractOut::Str(f.caption)},
                       {"typ", ContractOut::Str(QLatin1String(TypName(f.typ)))},
                       {"id", QByteArray::number(f.id)},
                       {"Max", ContractOut::Num(max)},
                       {"MaxPosition", ContractOut::Num(maxPos)},
                       {"Min", ContractOut::Num(min)},
                       {"MinPosition", ContractOut::Num(minPos)},
                       {"IsDateTime", ContractOut::Boolean(false)}});
}

} // namespace

std::vector<Command> ReadCommands(const QByteArray &wrapperJson)
{
    std::vector<Command> out;
    const QJsonObject fields = Support::Fields(wrapperJson, "commandWrapper");
    for (const QJsonValue &v : fields.value(QStringLiteral("fCommands")).toArray()) {
        const QJsonObject object = v.toObject();
        const QString type = object.value(QStringLiteral("type")).toString();
        const QJsonObject f = object.value(QStringLiteral("fields")).toObject();
        Command cmd;
        cmd.featureid = f.value(QStringLiteral("featureid")).toInt();
        if (type == QLatin1String(kUnit) + QLatin1String("TFeatureSearchCommand")) {
            cmd.optionid = f.value(QStringLiteral("optionid")).toInt();
        } else if (type == QLatin1String(kUnit) + QLatin1String("TFeatureSearchSliderCommand")) {
            cmd.slider = true;
            cmd.minposition = f.value(QStringLiteral("minposition")).toInt();
            cmd.maxposition = f.value(QStringLiteral("maxposition")).toInt();
        } else {
            throw ServerError(500, QStringLiteral("Unbekannter Merkmalsbefehl \"%1\"").arg(type));
        }
        out.push_back(cmd);
    }
    return out;
}

Node CheckedNode(qint64 level, qint64 id)
{
    if (level < 0 || level > 4)
        throw ServerError(500, QStringLiteral("Ungültige Gruppenebene %1").arg(level));
    return {int(level), id};
}

std::vector<qint64> MatchingArticles(ServerCall &c, const Node &node,
                                     const std::vector<Command> &commands)
{
    const std::vector<Feature> features = NodeFeatures(c.Db(), node);
    std::set<int> offered;
    for (const Feature &f : features)
        offered.insert(f.id);
    for (const Command &cmd : commands)
        if (!offered.count(cmd.featureid))
            c.Note(QStringLiteral("Merkmal %1 gehört nicht zur Gruppe, ignoriert")
                           .arg(cmd.featureid));
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    AddNodeCondition(node, where, binds);
    AddCommandConditions(features, commands, -1, where, binds);
    std::vector<qint64> out;
    for (const auto &row : c.Db().Query("SELECT a.artnr FROM artikel a WHERE " + where, binds))
        out.push_back(row[0].toLongLong());
    return out;
}

QByteArray Features(ServerCall &c, const Node &node, const std::vector<Command> &commands)
{
    const std::vector<Feature> features = NodeFeatures(c.Db(), node);
    Tallies tallies(c.Db(), node, features, commands);
    const auto optionOf = FeatureOptions(c.Db(), features);
    ContractOut out;
    std::vector<QByteArray> top;
    std::vector<QByteArray> left;
    for (const Feature &f : features) {
        // Each list gets objects of its own: the reader gives every object one owner.
        if (f.top)
            top.push_back(FeatureJson(out, f, tallies, optionOf, commands));
        left.push_back(FeatureJson(out, f, tallies, optionOf, commands));
    }
    const QByteArray topList = out.Values("FeatureSearchSharedU.TFeatWrapList", top);
    const QByteArray leftList = out.Values("FeatureSearchSharedU.TFeatWrapList", left);
    return out.Object("FeatureSearchSharedU.TFeatureSearchResult",
                      {{"TopFeatures", topList}, {"LeftFeatures", leftList}});
}

void AppendFeatureColumns(Database &db, const QJsonObject &addfields, TableResult &page,
                          int artnrColumn)
{
    const QJsonArray fields = addfields.value(QStringLiteral("featurefields")).toArray();
    if (fields.isEmpty())
        return;
    QJsonArray artnrs;
    std::map<qint64, size_t> rowOf;
    for (size_t i = 0; i < page.rows.size(); ++i) {
        const qint64 artnr = page.rows[i].at(size_t(artnrColumn)).toLongLong();
        artnrs.append(artnr);
        rowOf[artnr] = i;
    }
    const QString artnrList
            = QString::fromUtf8(QJsonDocument(artnrs).toJson(QJsonDocument::Compact));
    for (const QJsonValue &v : fields) {
        const QJsonArray item = v.toArray();
        const QString name = item.at(2).toString();
        if (name.isEmpty())
            throw ServerError(500, QStringLiteral("Zusatzfeld ohne Namen"));
        page.columns.push_back({name, WireType::Text, 80});
        for (auto &row : page.rows)
            row.emplace_back();
        // Yes/no values read as words and dates as German dates, as the card shows them.
        const auto values = db.Query(
                "SELECT ae.artnr, CASE e.wertart WHEN 'bool' THEN CASE ae.wert WHEN '1' THEN "
                "'Ja' ELSE 'Nein' END WHEN 'date' THEN strftime('%d.%m.%Y', ae.wert + "
                "2415018.5) ELSE ae.wert END FROM artikel_eigenschaften ae JOIN eigenschaften e "
                "ON e.eigenschaftnr = ae.eigenschaftnr WHERE ae.eigenschaftnr = ? AND ae.artnr "
                "IN (SELECT value FROM json_each(?))",
                {item.at(1).toInt(), artnrList});
        for (const auto &value : values) {
            const auto at = rowOf.find(value[0].toLongLong());
            if (at != rowOf.end())
                page.rows[at->second].back() = value[1];
        }
    }
}

} // namespace FeaturePanel
