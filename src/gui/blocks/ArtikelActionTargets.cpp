/*
 * Keeps one process-wide login query; while no callable is set, the answer is false, not a failed
 * call.
 */
#include "gui/blocks/ArtikelActionTargets.h"

namespace WarehouseVehicle {
namespace {
std::function<bool()> &Query()
{
    static std::function<bool()> query;
    return query;
}
} // namespace

bool IsLoggedIn()
{
    return Query() && Query()();
}

void SetIsLoggedInQuery(std::function<bool()> query)
{
    Query() = std::move(query);
}
} // namespace WarehouseVehicle
