#pragma once

#include <QString>

// Makes a new database file at path: the sample store with count more invented sales positions
// (one document each) over the two years before the card-index sample day, for measuring the
// card-index lists, and a second firm of 300 branches that sells every tenth of them, for
// measuring the branch analysis. Refuses an existing file.
namespace SalesGenerator {

void Generate(const QString &path, qint64 count);

} // namespace SalesGenerator
