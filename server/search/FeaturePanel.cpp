#include "search/FeaturePanel.h"

#include "core/CallInputs.h"
#include "core/ContractOut.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <map>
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
void AddFeatureCondition(int featureid, const std::vector<Command> &commands, QByteArray &where,
                         std::vector<QVariant> &binds)
{
    QJsonArray options;
    for (const Command &cmd : commands) {
        if (cmd.featureid != featureid)
            continue;
        if (cmd.slider) {
            where += " AND a.artnr IN (SELECT artnr FROM artikel_eigenschaften WHERE "
                     "eigenschaftnr = ? AND CAST(wert AS REAL) BETWEEN ? AND ?)";
            binds.insert(binds.end(), {featureid, cmd.minposition, cmd.maxposition});
        } else {
            options.append(cmd.optionid);
        }
    }
    if (options.isEmpty())
        return;
    where += " AND a.artnr IN (SELECT ae.artnr FROM artikel_eigenschaften ae JOIN "
             "featuresuche_optionen o ON o.eigenschaftnr = ae.eigenschaftnr AND o.wert = ae.wert "
             "WHERE ae.eigenschaftnr = ? AND o.optionid IN (SELECT value FROM json_each(?)))";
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

// One feature as the contract writes it: its options with their counts among the node's
// articles that the other features' commands leave (a feature's own choices do not narrow its
// own options, so the user can add a second one), or the slider's bounds over the node's
// articles and its chosen positions.
QByteArray FeatureJson(ContractOut &out, Database &db, const Node &node, const Feature &f,
                       const std::vector<Feature> &features, const std::vector<Command> &commands)
{
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds{f.id};
    AddNodeCondition(node, where, binds);
    std::vector<QByteArray> options;
    double min = 0, max = 0, minPos = 0, maxPos = 0;
    if (f.typ == 3) {
        const auto bounds
                = db.Query("SELECT min(CAST(ae.wert AS REAL)), max(CAST(ae.wert AS REAL)) FROM "
                           "artikel_eigenschaften ae JOIN artikel a ON a.artnr = ae.artnr WHERE "
                           "ae.eigenschaftnr = ? AND "
                                   + where,
                           binds);
        min = std::floor(bounds.at(0).at(0).toDouble());
        max = std::ceil(bounds.at(0).at(1).toDouble());
        minPos = min;
        maxPos = max;
        if (const Command *cmd = SliderCommand(f.id, commands)) {
            minPos = cmd->minposition;
            maxPos = cmd->maxposition;
        }
        // The slider's one option is its current range with the articles inside it.
        AddCommandConditions(features, commands, f.id, where, binds);
        QByteArray inRange = where + " AND CAST(ae.wert AS REAL) BETWEEN ? AND ?";
        std::vector<QVariant> rangeBinds = binds;
        rangeBinds.insert(rangeBinds.end(), {minPos, maxPos});
        const auto count = db.Query("SELECT count(*) FROM artikel_eigenschaften ae JOIN artikel a "
                                    "ON a.artnr = ae.artnr WHERE ae.eigenschaftnr = ? AND "
                                            + inRange,
                                    rangeBinds);
        options.push_back(Option(out, QStringLiteral("%1 bis %2").arg(minPos).arg(maxPos), 0,
                                 count.at(0).at(0).toLongLong(), false));
    } else {
        AddCommandConditions(features, commands, f.id, where, binds);
        std::set<int> chosen;
        for (const Command &cmd : commands)
            if (!cmd.slider && cmd.featureid == f.id)
                chosen.insert(cmd.optionid);
        const auto rows = db.Query(
                "SELECT o.optionid, o.caption, count(*) FROM artikel_eigenschaften ae JOIN "
                "featuresuche_optionen o ON o.eigenschaftnr = ae.eigenschaftnr AND o.wert = "
                "ae.wert JOIN artikel a ON a.artnr = ae.artnr WHERE ae.eigenschaftnr = ? AND "
                        + where + " GROUP BY o.optionid ORDER BY o.optionid",
                binds);
        for (const auto &row : rows)
            options.push_back(Option(out, row[1].toString(), row[0].toInt(), row[2].toLongLong(),
                                     chosen.count(row[0].toInt()) > 0));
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
    ContractOut out;
    std::vector<QByteArray> top;
    std::vector<QByteArray> left;
    for (const Feature &f : features) {
        // Each list gets objects of its own: the reader gives every object one owner.
        if (f.top)
            top.push_back(FeatureJson(out, c.Db(), node, f, features, commands));
        left.push_back(FeatureJson(out, c.Db(), node, f, features, commands));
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
