#pragma once

// A refusal the user is meant to read as it stands (a missing right, a broken rule): status 500
// with the marker by which the client's caller shows a server's message unchanged and does not
// retry the call.

#include "core/ServerCore.h"

namespace Support {

ServerError Refusal(const QString &text);

// Whether the session's user holds the right (a named right or a secured screen's class name).
bool HasRight(ServerCall &c, const QString &right);
// Refuses the call (a Refusal with the text) unless the session's user holds the right. A client
// hides what its user may not do; the server checks again, since anyone with the web-service
// credentials can send the request without the client.
void RequireRight(ServerCall &c, const QString &right, const QString &refusal);

} // namespace Support
