#pragma once

// The program's own caller (DSCall) for screens tested against the reference server: each
// worker logs in as a staff member (anna unless told otherwise), and the multi-calls it starts
// and ends are counted, so that a test can wait until all of them are over. A test class
// derives from it beside QObject and starts the caller in its init().

#include "gui/framework/ServicesFr.h"
#include "services/DSCall.h"
#include "support/RefServer.h"

#include <atomic>
#include <memory>

class StaffCaller
{
protected:
    // A new caller becomes the screens' caller, with both counts at zero.
    void StartCaller(const TRefServer &server, const QString &user = QStringLiteral("anna"),
                     const QString &password = QStringLiteral("anna123"))
    {
        TServicesFr::initservices(nullptr);
        fcaller = std::make_unique<DSCall>(server.Address(), TRefServer::kWebUser,
                                           TRefServer::kWebPassword, user, password, QString(),
                                           false);
        // After the old caller is gone: its last works may still have counted.
        fstarted = fended = 0;
        fcaller->SetOnCallInc([this](const TMCInfo &) { ++fstarted; });
        fcaller->SetOnCallDec([this](const TMCInfo &) { ++fended; });
        TServicesFr::initservices(fcaller.get());
    }
    void StopCaller()
    {
        TServicesFr::initservices(nullptr);
        fcaller.reset();
    }

    std::unique_ptr<DSCall> fcaller;
    std::atomic_int fstarted{0};
    std::atomic_int fended{0};
};
