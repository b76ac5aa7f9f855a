#pragma once

struct sqlite3;

namespace CatalogueGenerator {

// Gives the generated articles what the article search shows beside prices and stock: a few
// articles blocked for sale, a few delisted (most in the past, some on a coming day) and the
// count of run-out orders (mostly one, some none, some several). Runs inside the generator's
// transaction, before its indexes are made again. Throws ServerError on failure.
void FillSalesFlags(sqlite3 *db);

} // namespace CatalogueGenerator
