/*
 * Keeps the prepared commands of a proxy and holds the failure paths that the Invoke template
 * calls, so that their message texts stay out of the header. Invoke first fetches the command
 * through Command, then lets CheckArity compare the C++ call with the declaration before a TDSCall
 * is built.
 */
#include "datasnap/DSRestClient.h"

#include "datasnap/RestErrors.h"
#include "framework/Exception.h"

TDSAdminRestClient::TDSAdminRestClient(TDSRestConnection *connection, bool instanceOwner)
    : fconnection(connection)
    , finstanceowner(instanceOwner)
{}

TDSAdminRestClient::~TDSAdminRestClient() = default;

TDSRestCommand &TDSAdminRestClient::Command(const DSMethod &method)
{
    // The key is the address of the declaration, not its name, so two equal declarations would get
    // two commands.
    for (auto &entry : fcommands)
        if (entry.first == &method)
            return *entry.second;
    // The unique_ptr keeps references handed out earlier valid when the vector grows.
    fcommands.emplace_back(&method, std::make_unique<TDSRestCommand>(fconnection, method));
    return *fcommands.back().second;
}

void TDSAdminRestClient::CheckArity(const TDSRestCommand &command, int args, bool hasReturn)
{
    VASSERT_MSG(command.ParamCount() == args && (command.ReturnParam() != nullptr) == hasReturn,
                QStringLiteral("Proxy-Methode %1 passt nicht zu ihrer Deklaration")
                        .arg(command.Text()));
}

void TDSAdminRestClient::FailNotInput(const TDSCall &call, int ordinal)
{
    throw EAssertionFailed(QStringLiteral("%1: Parameter %2 kann nicht gesendet werden")
                                   .arg(call.Command().Text())
                                   .arg(ordinal),
                           __FILE__, __LINE__);
}

void TDSAdminRestClient::FailNotWritable(const TDSCall &call, int ordinal)
{
    throw EAssertionFailed(QStringLiteral("%1: Ausgabeparameter %2 ist nicht beschreibbar")
                                   .arg(call.Command().Text())
                                   .arg(ordinal),
                           __FILE__, __LINE__);
}
