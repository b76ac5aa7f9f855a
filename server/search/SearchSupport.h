#pragma once

// What the search-like server classes share beyond the support layer: safe pieces of SQL for
// the filters, the criteria lists and the hints. Identifiers in SQL only ever come from the
// server's own lists; every value the client sends is bound.

#include "core/CallInputs.h"
#include "core/ServerCore.h"
#include "core/Tables.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <vector>

namespace SearchSupport {

using namespace Support;

// A LIKE pattern that matches value literally: "contains" or "starts with".
QString Contains(const QString &value);
QString StartsWith(const QString &value);

// "<column> <op> ?" for a compare type of the filters (ctStartingWith, ctEqual, ...), with the
// value appended to binds. column is one of the caller's own names. 500 for a compare type the
// server does not offer.
QByteArray Compare(const char *column, int compareType, const QVariant &value,
                   std::vector<QVariant> &binds);

// The rows of a TKriteriumList as its JSON form.
QByteArray KriteriumList(const std::vector<std::pair<QString, QString>> &nameAndId);

// The three parts of a hint around the cursor: the typed text before the cursor, the rest of
// completion beyond it, and the typed text after the cursor.
void Hint(ServerCall &c, const QString &completion);

} // namespace SearchSupport
