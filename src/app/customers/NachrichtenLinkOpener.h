#pragma once

#include "app/customers/NachrichtenLinks.h"

class IScreenHost;

// Opens the record a message link names, through the screen stack with its access check: a
// secured record stays closed for a user without its right. A type without a record screen, or
// whose screen is not part of the program, opens nothing.
namespace NachrichtenLinkOpener {

void Open(IScreenHost &host, const NachrichtenLinks::TLink &link);

} // namespace NachrichtenLinkOpener
