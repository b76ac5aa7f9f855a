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
    // How long an idle keep-alive connection is kept open.
    time_t keepAliveSeconds = 15;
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
