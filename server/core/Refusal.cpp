#include "core/Refusal.h"
#include "core/CallInputs.h"

namespace Support {

ServerError Refusal(const QString &text)
{
    // The marker the client's caller looks for in a server's message.
    static const QString kMarker = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");
    return ServerError(500, kMarker + text);
}

} // namespace Support
