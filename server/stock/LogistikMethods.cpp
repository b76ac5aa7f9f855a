// TLogistikMethodsDM: the logistics services. So far only the question the main frame polls:
// whether customer pick-ups wait at the counter of the session's branch and store.

#include "core/Database.h"
#include "core/ServerCore.h"

namespace {

// keepchecking is false for a branch that hands out no pick-ups, so its devices stop asking.
void IsAbholungReady(ServerCall &c)
{
    const Session &s = c.GetSession();
    const bool handled
            = c.Db().QueryOne("SELECT 1 FROM abholung_filialen WHERE filiale = ?", {s.filiale})
                      .has_value();
    const bool ready = handled
                       && c.Db().QueryOne("SELECT 1 FROM abholungen WHERE filiale = ? AND "
                                          "lager = ? AND bereit = 1 AND ausgegeben = 0 LIMIT 1",
                                          {s.filiale, s.lager})
                                  .has_value();
    c.Set("keepchecking", handled);
    c.Set("", ready);
}

} // namespace

void RegisterLogistikMethods(MethodRegistry &r)
{
    r.Add({"TLogistikMethodsDM",
           "IsAbholungReady",
           {{"keepchecking", ParamDir::Out, WireType::Boolean},
            {"", ParamDir::Return, WireType::Boolean}},
           Access::User,
           IsAbholungReady});
}
