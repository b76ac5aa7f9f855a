/*
 * Keeps one borrowed caller pointer, null until the setter runs.
 */
#include "services/SessionCaller.h"

namespace {

TCaller *gSessionCaller = nullptr;

} // namespace

TCaller *SessionCaller()
{
    return gSessionCaller;
}

void SetSessionCaller(TCaller *caller)
{
    gSessionCaller = caller;
}
