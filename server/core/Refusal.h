#pragma once

// A refusal the user is meant to read as it stands (a missing right, a broken rule): status 500
// with the marker by which the client's caller shows a server's message unchanged and does not
// retry the call.

#include "core/ServerCore.h"

namespace Support {

ServerError Refusal(const QString &text);

} // namespace Support
