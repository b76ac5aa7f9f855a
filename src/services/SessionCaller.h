#pragma once

class TCaller;

// The caller through which the screens' works run. The session sets it after each successful
// log-on and clears it before it drops that caller; the screen base reads it for every call.
// Null while nobody is logged on. Not owned.
TCaller *SessionCaller();
void SetSessionCaller(TCaller *caller);
