#pragma once

#include "platform/MemTable.h"

#include <QString>
#include <QVariant>

#include <memory>

// The personal options: device-local choices that survive a restart. Each member's name is the
// name of its column in the options table.
enum class TPersOptions {
    style, // empty: the default look; 1 light, 2 dark (TStyleType)
};
QString PersOptionName(TPersOptions option);

// The personal options table (one row, one integer column per option) mirrored in a file. Only
// this program reads the file; it holds the table in the wire's table form, layout and content.
// GUI thread only.
class TPersonalOptions
{
public:
    static constexpr auto kFileName = "persopt.fds";

    // The built-in table: one row whose options are all empty. path is the file it mirrors.
    explicit TPersonalOptions(QString path);
    ~TPersonalOptions();

    // Replaces the table with the file's when the file exists. A file that cannot be read, or
    // whose layout lacks an option's column, must not keep the program from starting: it is
    // moved aside as "<file>.defekt-<time>", logged, and the built-in table stays. Returns the
    // name it was moved to, empty when nothing was set aside.
    QString Load();

    // The option's value in the current row; an invalid QVariant when empty or without a row.
    QVariant Get(TPersOptions option) const;
    // Stores the value (an invalid QVariant empties it) and saves the whole table to the file,
    // replacing it as a whole. Raises Exception when the file cannot be written.
    void Set(TPersOptions option, const QVariant &value);

    const QString &Path() const { return fpath; }
    const MemTable &Table() const { return *FDPersOptions; }

private:
    static std::unique_ptr<MemTable> BuiltInTable();

    QString fpath;
    std::unique_ptr<MemTable> FDPersOptions;
};
