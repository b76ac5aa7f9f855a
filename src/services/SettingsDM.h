#pragma once

#include "framework/Exception.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One setting of a local settings store: its column, the SQL type the column is created with,
// and its value while the table has no row. The value's kind on reading and writing follows the
// SQL type: "bit"/"boolean" are Booleans (stored 0 or 1), types with "int" whole numbers, "real",
// "double", "float" numbers, anything else text.
struct TSettingColumn
{
    QString Name;
    QString SqlType;
    QVariant Default;
    bool Key = false; // part of the primary key
};

// A store's table, declared once by the store. An empty name: the store keeps no table of its
// own and only uses the connection.
struct TSettingsTable
{
    QString Name;
    std::vector<TSettingColumn> Columns;
};

// The local settings database was unreadable; it has been set aside under `SetAsidePath` and the
// next opening starts with an empty one.
class ESettingsDatabaseCorrupt : public Exception
{
public:
    ESettingsDatabaseCorrupt(const QString &setAsidePath);
    const QString &SetAsidePath() const { return fsetAsidePath; }

private:
    QString fsetAsidePath;
};

// The base of the device's local settings stores in "zoqvelkora.db" in the program's folder.
// A store declares its table once; on creation the table is made when missing, columns that a
// newer version declares are added (never removed or retyped), and the store's one row is read.
// Every value goes into the SQL as a bound parameter; table and column names come only from the
// declaration and are checked to be plain identifiers.
//
// Use from one thread (the GUI thread): each store owns its own connection.
class TSettingsDM
{
public:
    explicit TSettingsDM(TSettingsTable table = {});
    virtual ~TSettingsDM();
    TSettingsDM(const TSettingsDM &) = delete;
    TSettingsDM &operator=(const TSettingsDM &) = delete;

    // Opens "zoqvelkora.db" under a connection of that name (folder 0700, file 0600). An
    // unreadable file is set aside and ESettingsDatabaseCorrupt raised; other failures raise
    // Exception. The caller removes the connection when done (QSqlDatabase::removeDatabase).
    static QSqlDatabase InitFDConnection(const QString &connectionName);

    QSqlDatabase Connection() const { return fdb; }
    const TSettingsTable &Table() const { return ftable; }

    QVariant Value(const QString &column) const;
    // Sets the value and at once stores the whole row.
    void SetValue(const QString &column, const QVariant &value);
    // Writes the row ("insert or replace": the primary key replaces the row of the key).
    void SaveSettings();

    // The columns that this opening added to an older table.
    const QStringList &AddedColumns() const { return faddedColumns; }

private:
    void CreateTabel();
    void InitSettings();
    int ColumnIndex(const QString &column) const;

    TSettingsTable ftable;
    QString fconnectionName;
    QSqlDatabase fdb;
    std::vector<bool> FExistsCol;
    std::vector<QVariant> fvalues; // parallel to the declared columns
    QStringList faddedColumns;
};
