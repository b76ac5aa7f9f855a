#pragma once

#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"

#include <functional>

// Opens a screen of another area on the stack (with the access check); null when that area is
// not part of the program, so an entry that leads to it simply does nothing.
template<class I>
TServicesFr *OpenOther(const TScreenName<I> &name, std::function<void(I &)> init = {})
{
    if (!TScreenRegistry::Instance().IsRegistered(name.ClassName()))
        return nullptr;
    return TServicesFr::Host().Open<I>(name, std::move(init));
}
