#pragma once

#include "api/ClientModule2Getters.h"
#include "datasnap/DSRestConnection.h"

#include <QVariant>

#include <memory>
#include <vector>

// A thread's access point to the application server: one REST connection (one HTTP client, one
// set of credentials, one server session) and one proxy per server class, made on first use.
// Every thread that talks to the server has its own module (ClientModule2); modules never share
// proxies, commands or connections across threads, so nothing here is locked. The getters, one
// per server class (GetLogonMethodsClient, ...), are generated from the proxy schemas of
// src/api into TClientModule2Getters; a new proxy is a schema file and its line in
// src/api/CMakeLists.txt.
class TClientModule2 : public TClientModule2Getters<TClientModule2>
{
public:
    TClientModule2();
    ~TClientModule2();
    TClientModule2(const TClientModule2 &) = delete;
    TClientModule2 &operator=(const TClientModule2 &) = delete;

    // Sets protocol, host, port and path from the address, and the web-service credentials.
    // A port that is no decimal number raises an error after the protocol has been set; host,
    // path and credentials then keep their values.
    void InitConnection(const QString &webservice, const QString &webserviceuser,
                        const QString &webservicepass);

    TDSRestConnection &DSRestConnection1() { return fconnection; }

    // The workplace of the logged-on device; null until the log-on has selected one. While it
    // is set, every request carries it in the header "arbeitplatznrheader".
    QVariant ArbPlatzNr() const { return farbplatznr; }
    void SetArbPlatzNr(const QVariant &value) { farbplatznr = value; }

    bool InstanceOwner() const { return FInstanceOwner; }

private:
    friend class TClientModule2Getters<TClientModule2>;

    // The proxy of class P, created on the first request and kept until the module is freed.
    template<typename P>
    P *Proxy()
    {
        static const size_t slot = NextProxySlot();
        if (fproxies.size() <= slot)
            fproxies.resize(slot + 1);
        if (!fproxies[slot])
            fproxies[slot] = std::make_unique<P>(&fconnection, FInstanceOwner);
        return static_cast<P *>(fproxies[slot].get());
    }
    static size_t NextProxySlot();
    void BeforeExecute(TDSRestConnection &connection);

    TDSRestConnection fconnection;
    // Proxies never free what passes through them: ownership is in the types (data sets come
    // back as unique_ptr), and the flag is handed on for the proxies' interface.
    bool FInstanceOwner = false;
    QVariant farbplatznr;
    // After the connection, so they go first.
    std::vector<std::unique_ptr<TDSAdminRestClient>> fproxies;
};

// The current thread's module; null on a thread that has none. Owned by the thread that set it
// (see TClientModule2Scope).
extern thread_local TClientModule2 *ClientModule2;

// The current thread's module; raises a German error on a thread that has none, instead of
// letting a request go anywhere.
TClientModule2 &CurrentClientModule2();

// Creates a module for the current thread, makes it ClientModule2, and frees it again at the end
// of the scope (a worker thread's start and end hooks, the GUI thread's start-up).
class TClientModule2Scope
{
public:
    TClientModule2Scope();
    ~TClientModule2Scope();
    TClientModule2Scope(const TClientModule2Scope &) = delete;
    TClientModule2Scope &operator=(const TClientModule2Scope &) = delete;

    TClientModule2 &Module() { return *fmodule; }

private:
    std::unique_ptr<TClientModule2> fmodule;
    TClientModule2 *fprevious;
};
