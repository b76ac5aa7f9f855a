// TSearchFabrikatMethodsDM: the make picker's search on the paged-search protocol, in the
// order of the make's name whatever its letter case.

#include "core/ServerCore.h"
#include "search/PagedSearch.h"

using namespace PagedSearch;

namespace {

using namespace Decl;

const Service kFabrikat{
        "SELECT fabrikatnr, fabrikat FROM fabrikat WHERE 1 = 1",
        {{QStringLiteral("fabrikatnr"), Int, 0, false}, Column("fabrikat", Text, 40)},
        {{"fabrikat", "Fabrikat", "fabrikat", Match::Prefix},
         {"enthaelt", "Fabrikat enthält", "fabrikat", Match::Contains},
         {"fabrikatnr", "Fabrikatnummer", "fabrikatnr", Match::Number}},
        "fabrikatnr",
        "fabrikat COLLATE NOCASE"};

} // namespace

void RegisterSearchFabrikatMethods(MethodRegistry &r)
{
    RegisterPlain(r, "TSearchFabrikatMethodsDM", "SearchFabrikat", kFabrikat);
}
