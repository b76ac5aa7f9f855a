#pragma once

#include <QStringList>

// String-array helpers; QStringList is the string list and the dynamic string array alike.
namespace THelperArray {

// Adds every element to the list in order.
void Append(QStringList &list, const QStringList &values);
// The elements of a followed by those of b.
QStringList Combine(const QStringList &a, const QStringList &b);
// A copy of the elements.
QStringList ToStringArray(const QStringList &values);

} // namespace THelperArray
