#pragma once

// The capabilities a screen offers to the main form. A screen takes part by inheriting the
// interface; the main form asks with dynamic_cast. Holding one never keeps a screen alive.

// The diagnostics option of the main frame calls this on the current screen.
class IHandleInfoButton
{
public:
    virtual ~IHandleInfoButton() = default;
    virtual void InfoClicked() = 0;
};

// A popup window that survives while its screen is covered (declared with the popups).
class IPersistentForm;
