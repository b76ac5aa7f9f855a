#pragma once

// A client module connected to a reference server with the web-service user and logged on as
// the sample store's "anna", as most tests of the server's methods begin. The test links
// velkora_api.

#include "api/ClientModule2.h"
#include "support/RefServer.h"

#include <memory>

// Nothing when the server refuses the log-on.
inline std::unique_ptr<TClientModule2> LoggedOnModule(const QString &address)
{
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(address, TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    if (!module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), "anna", "anna123", usernr,
                                                auslist))
        return nullptr;
    return module;
}

inline std::unique_ptr<TClientModule2> LoggedOnModule(const TRefServer &server)
{
    return LoggedOnModule(server.Address());
}
