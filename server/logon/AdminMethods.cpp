// TAdminMethods: sessions and health, for administrators.

#include "core/RefServer.h"
#include "core/ServerCore.h"

// Registers the administrator calls, which report the number of sessions and of database
// connections and change how long sessions live. Each handler works directly on the server state
// and needs no workplace, since Access::Admin is the condition for calling it.
void RegisterAdminMethods(MethodRegistry &r)
{
    const char *cls = "TAdminMethods";
    r.Add({cls,
           "GetSessionCount",
           {{"", ParamDir::Return, WireType::Int32}},
           Access::Admin,
           [](ServerCall &c) {
               c.Set("", c.State().SessionCount());
           }});
    // One SQLite connection serves every request.
    r.Add({cls,
           "AvailableDBConnectionCount",
           {{"", ParamDir::Return, WireType::Int32}},
           Access::Admin,
           [](ServerCall &c) {
               c.Set("", 1);
           }});
    r.Add({cls, "MarkUnhealthy", {}, Access::Admin, [](ServerCall &) {
           }});
    r.Add({cls,
           "setsessionlife",
           {{"lifetimems", ParamDir::In, WireType::Int32}},
           Access::Admin,
           [](ServerCall &c) {
               // Zero and negative lifetimes are refused before the server state is touched, so
               // the previous session life stays in force.
               if (c.Int("lifetimems") <= 0)
                   throw ServerError(500, QStringLiteral("Ungültige Sitzungsdauer"));
               c.State().SetSessionLife(int(c.Int("lifetimems")));
           }});
}
