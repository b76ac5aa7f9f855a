#pragma once

#include <QString>

// Builds a new database file from the sample data whose catalogue holds `count` made-up articles
// instead of the sample's: names from their product group, make and model, valid EAN-13 codes
// (some articles with a second one), prices, stock in every store, ranks, serial numbers and
// pictures; the sample's sales positions move onto the new articles and the sales card index is
// computed from them. Every row that belonged to a sample article goes. The same count always
// gives the same articles.
// Refuses a file that already exists. Throws ServerError on failure.
namespace CatalogueGenerator {

void Generate(const QString &path, qint64 count);

// The EAN-13 check digit of twelve digits.
int EanCheckDigit(const QString &twelveDigits);

} // namespace CatalogueGenerator
