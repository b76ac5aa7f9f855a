#pragma once

// A data set the client sends (the protocol's table form), read by column name, and the one way
// to run a batch of changes as one transaction.

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <mutex>

namespace Support {

struct SentTable
{
    QHash<QString, QJsonArray> columns; // by lower-case name
    qsizetype rows = 0;

    bool Has(const char *name) const { return columns.contains(QString::fromUtf8(name).toLower()); }
    // The column's value in row i; null when the table has no such column.
    QJsonValue At(const char *name, qsizetype i) const;
    // 500 naming the first column the table lacks.
    void Require(std::initializer_list<const char *> names) const;
};

// 500 ("Der Parameter <parameter> ist kein gültiger Datensatz") for anything but a table form
// whose columns all have the same length.
SentTable ReadSentTable(const QByteArray &json, const char *parameter);

// Runs f in one transaction on the writer: everything or nothing.
template<class F>
void InTransaction(Database &db, F f)
{
    std::lock_guard lock(db.Lock());
    db.ExecScript("BEGIN");
    try {
        f();
        db.ExecScript("COMMIT");
    } catch (...) {
        db.ExecScript("ROLLBACK");
        throw;
    }
}

// A refusal the user is meant to read as it stands (a missing right, a broken rule): status 500
// with the marker by which the client shows a server's message unchanged and does not retry.
ServerError Refusal(const QString &text);

} // namespace Support
