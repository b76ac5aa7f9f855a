#pragma once

// What the proxy tests against the reference server share: a client module logged on as a
// staff member, and the server's error text of a refused call.

#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "support/RefServer.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace ServerCalls {

// A client module of the calling thread, logged on to the server as the user. A failed log-on
// ends the test run: every test after it would fail for that reason alone.
inline std::unique_ptr<TClientModule2> LoggedOn(const TRefServer &server,
                                                const QString &user = QStringLiteral("anna"),
                                                const QString &password = QStringLiteral("anna123"))
{
    auto module = std::make_unique<TClientModule2>();
    module->InitConnection(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
    int usernr = 0;
    double auslist = 0;
    if (!module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), user, password, usernr,
                                                auslist))
        qFatal("log-on of %s failed", qPrintable(user));
    return module;
}

// The server's "error" text of a call it refused with 500 ("status n" for another status; empty
// when the call went through). The client forgets its session after an error, so `logOnAgain`
// runs then.
inline QString Refusal(const std::function<void()> &call, const std::function<void()> &logOnAgain)
{
    try {
        call();
    } catch (const EDSRestProtocolError &e) {
        logOnAgain();
        if (e.Status() != 500)
            return QStringLiteral("status %1").arg(e.Status());
        return e.Message().section(QLatin1Char('\n'), 1);
    }
    return QString();
}

} // namespace ServerCalls
