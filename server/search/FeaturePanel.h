#pragma once

// The feature search's side of the article search: the features of a product-group node
// (options with their counts, sliders with bounds and positions) computed from the articles'
// property values, the narrowing of the articles by the client's feature commands, and the
// "feature<nr>" result columns that show a property's value per article. Every value is bound;
// column names come from the server's own lists.

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QByteArray>
#include <QJsonObject>

#include <vector>

namespace FeaturePanel {

// One command of a request: an option of a feature, or a slider range.
struct Command
{
    int featureid = 0;
    int optionid = -1;
    bool slider = false;
    int minposition = 0;
    int maxposition = 0;
};

// The commands of a TFeatureSearchCommandWrapper in its JSON form ("null" gives none). A
// command of another kind is refused with 500.
std::vector<Command> ReadCommands(const QByteArray &wrapperJson);

// A product-group node as the client's group tree sends it: level 0 all groups, 1 business
// area ... 4 goods group; anything else is refused with 500.
struct Node
{
    int level = 0;
    qint64 id = -1;
};
Node CheckedNode(qint64 level, qint64 id);

// The articles of the node that the commands leave (commands of features the node does not
// offer are ignored and noted in the request log).
std::vector<qint64> MatchingArticles(ServerCall &c, const Node &node,
                                     const std::vector<Command> &commands);

// The TFeatureSearchResult of the node after the commands, in its JSON form.
QByteArray Features(ServerCall &c, const Node &node, const std::vector<Command> &commands);

// Adds one text column per feature field the client asked for in addfields ("featurefields":
// [kind, property number, column name]) and fills it with the page's articles' values.
// artnrColumn is the index of the article number in the rows.
void AppendFeatureColumns(Database &db, const QJsonObject &addfields, TableResult &page,
                          int artnrColumn = 0);

} // namespace FeaturePanel
