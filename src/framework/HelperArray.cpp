/*
 * Thin wrappers around QStringList operations; Append changes its first argument, the others
 * return a new list.
 */
#include "framework/HelperArray.h"

namespace THelperArray {

void Append(QStringList &list, const QStringList &values)
{
    list.append(values);
}

QStringList Combine(const QStringList &a, const QStringList &b)
{
    return a + b;
}

QStringList ToStringArray(const QStringList &values)
{
    return values;
}

} // namespace THelperArray
