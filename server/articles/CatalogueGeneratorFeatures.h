#pragma once

#include <sqlite3.h>

// The generated catalogue's article properties and the feature search over them: three to six
// properties per goods group (two of them also in the bar above the result), each generated
// article with a value for every property of its group, spread so that the features narrow, and
// the options of the properties that are not sliders made again from those values. Runs inside
// the generator's transaction, after the articles are in. Throws ServerError on failure.
namespace CatalogueGenerator {

void AddFeatures(sqlite3 *db);

} // namespace CatalogueGenerator
