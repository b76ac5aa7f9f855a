#pragma once

#include <QString>

#include <vector>

class TPropertyTreeDS;

// The rows of an article's property list, read from its property tree without widgets.
namespace PropertyRows {

// "True" reads "Ja", "False" "Nein", any other value as it is.
QString ShownValue(const QString &value);

// One row of the list: a heading (a category or a group of properties) or a property with its
// value as the detail; a property without a value has no detail.
struct TPropertyRow
{
    QString text;
    QString detail;
    bool heading = false;
};

// Every top node is a heading row (or, without children, a property row); below it, depth first,
// each node indented by four spaces per level: a node with children a heading, a leaf a property
// with its shown value. No rows for a missing or empty tree.
std::vector<TPropertyRow> Rows(const TPropertyTreeDS *tree);

} // namespace PropertyRows
