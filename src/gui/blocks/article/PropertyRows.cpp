/*
 * Flattens a property tree into list rows. Rows handles the top nodes and AddChildren descends
 * depth first, so a heading always comes directly before the rows of its children. ShownValue
 * translates the texts of the leaves on the way.
 */
#include "gui/blocks/article/PropertyRows.h"

#include "shared/PropertyTreeDSShared.h"

namespace PropertyRows {

namespace {

// The shown value of a leaf; empty when it carries none.
QString LeafValue(const THierarchieDS &node)
{
    // A node of another type or one without a value object gives an empty text, so its row has no
    // detail.
    const auto *leaf = dynamic_cast<const TPropertyNodeDS *>(&node);
    return leaf && leaf->propertyvalue ? ShownValue(leaf->propertyvalue->strvalue) : QString();
}

bool HasChildren(const THierarchieDS &node)
{
    return node.nodes && node.nodes->Count() > 0;
}

void AddChildren(const THierarchieDS &parent, int level, std::vector<TPropertyRow> &rows)
{
    // Level 1 gives 4 blanks, level 2 gives 8.
    const QString indent(4 * level, QLatin1Char(' '));
    for (const auto &child : parent.nodes->Values) {
        if (!child)
            continue;
        // This check also guards the recursion, which uses the child's nodes without testing the
        // pointer.
        if (HasChildren(*child)) {
            rows.push_back({indent + child->name, QString(), true});
            AddChildren(*child, level + 1, rows);
        } else {
            rows.push_back({indent + child->name, LeafValue(*child), false});
        }
    }
}

} // namespace

QString ShownValue(const QString &value)
{
    // The comparison is exact: "true" in small letters stays as it is.
    if (value == QLatin1String("True"))
        return QStringLiteral("Ja");
    if (value == QLatin1String("False"))
        return QStringLiteral("Nein");
    return value;
}

std::vector<TPropertyRow> Rows(const TPropertyTreeDS *tree)
{
    std::vector<TPropertyRow> rows;
    if (!tree)
        return rows;
    for (const auto &top : tree->Values) {
        if (!top)
            continue;
        if (HasChildren(*top)) {
            rows.push_back({top->name, QString(), true});
            AddChildren(*top, 1, rows);
        } else {
            rows.push_back({top->name, LeafValue(*top), false});
        }
    }
    return rows;
}

} // namespace PropertyRows
