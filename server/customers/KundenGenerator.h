#pragma once

#include <QString>

// Makes a new database file at path: the sample store with count more invented customers
// (numbers after the sample's), for measuring the customer search. Refuses an existing file.
namespace KundenGenerator {

void Generate(const QString &path, qint64 count);

} // namespace KundenGenerator
