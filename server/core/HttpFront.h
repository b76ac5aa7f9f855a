#pragma once

// The HTTP front of the reference server: cpp-httplib with the limits and the connection
// handling a server for many devices needs. The request handlers themselves live in
// RefServer.cpp.

#include <QString>

#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

struct HttpLimits
{
    size_t maxBodyBytes = 16 * 1024 * 1024; // larger: 413
    size_t maxHeaderBytes = 64 * 1024;      // all headers together; larger: 431
    size_t maxHeaders = 100;                // more: 431
    // Connections served at once, each on a thread of its own; further ones wait for a free
    // thread.
    int maxConnections = 1024;
    // How long an idle keep-alive connection (or a new one that has sent nothing) is kept open.
    time_t keepAliveSeconds = 15;
    // How long a request head may take from its first byte to its end, however slowly its bytes
    // come; the connection is closed then.
    time_t headSeconds = 10;
    // Connections waiting for their next request head, over plain HTTP, wait without a thread
    // (one thread watches them all); beyond this many a new one is closed at once.
    int maxWaitingConnections = 20000;
    // Bytes of request bodies read and being answered at once; a body that finds no room waits
    // for it up to bodyWaitSeconds, then gets 503 with a retry hint. Bodies below
    // freeBodyBytes (nearly every call) take nothing from it. At least one body of the largest
    // size always fits.
    size_t bodyBytesInFlight = 48 * 1024 * 1024;
    size_t freeBodyBytes = 64 * 1024;
    int bodyWaitSeconds = 10;
};

// Answers one request. `body` is the request's body, read within the limits.
using HttpHandler
        = std::function<void(const httplib::Request &, httplib::Response &, const std::string &)>;

// A server over HTTP, or HTTPS when a certificate and key are given; null when they cannot be
// read.
std::unique_ptr<httplib::Server> MakeHttpFront(const HttpLimits &limits, const QString &tlsCert,
                                               const QString &tlsKey, HttpHandler handler);

// Binds the address (port 0: any free port) and returns the port, or -1.
int BindHttpFront(httplib::Server &server, const std::string &host, int port);
