#pragma once

#include <QString>

// Sends a string resource to the companion devices the user selected for app tethering (the
// article card sends the web address it shows, so a customer display follows). Does nothing
// while none is selected; a selected device that is not connected is reported to the user and
// reconnected by the tethering module itself, so callers need not care whether one is there.
class ITetheringSender
{
public:
    virtual ~ITetheringSender() = default;
    virtual void SendString(const QString &ADescription, const QString &AString) = 0;
};

// The program's sender; never null: without a tethering module, one that sends nothing.
ITetheringSender *TetheringSender();
// Not owned; null goes back to the one that sends nothing.
void SetTetheringSender(ITetheringSender *sender);
