// TTestMethods: the connection test of the client's developers.

#include "core/ServerCore.h"

void RegisterTestMethods(MethodRegistry &r)
{
    r.Add({"TTestMethods",
           "Echo",
           {{"Value", ParamDir::In, WireType::Text}, {"", ParamDir::Return, WireType::Text}},
           Access::Anyone,
           [](ServerCall &c) {
               c.Set("", c.Text("Value"));
           }});
}
