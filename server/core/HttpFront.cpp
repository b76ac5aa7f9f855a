#include "core/HttpFront.h"

#include "core/WireFormat.h"

#include <httplib.h>

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// cpp-httplib serves a connection on one task from its accept to its close, keep-alive waits
// included. Its own pool has a fixed number of threads (8 here), so as many idle keep-alive
// connections stall every other client until they time out. This queue gives each connection
// a thread of its own, up to a bound; threads are reused and end after a while without work.
class ConnectionThreads : public httplib::TaskQueue
{
public:
    explicit ConnectionThreads(int maxThreads)
        : fmax(size_t(std::max(1, maxThreads)))
    {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard lock(fmutex);
        JoinEnded();
        fjobs.push_back(std::move(fn));
        if (fjobs.size() > fidle && fthreads.size() < fmax)
            fthreads.emplace_back([this] { Work(); });
        else
            fwake.notify_one();
    }

    void shutdown() override
    {
        std::list<std::thread> threads;
        {
            std::lock_guard lock(fmutex);
            fshutdown = true;
            threads.swap(fthreads);
        }
        fwake.notify_all();
        for (std::thread &t : threads)
            if (t.joinable())
                t.join();
    }

private:
    // A few threads stay for the next burst; the others end after this long without work.
    static constexpr size_t kKeep = 8;
    static constexpr std::chrono::seconds kIdleEnd{30};

    void Work()
    {
        std::unique_lock lock(fmutex);
        for (;;) {
            if (!fjobs.empty()) {
                std::function<void()> job = std::move(fjobs.front());
                fjobs.pop_front();
                lock.unlock();
                job();
                job = nullptr; // the connection's state goes before the lock is taken again
                lock.lock();
                continue;
            }
            if (fshutdown)
                return;
            ++fidle;
            const bool work
                    = fwake.wait_for(lock, kIdleEnd, [&] { return !fjobs.empty() || fshutdown; });
            --fidle;
            if (!work && fthreads.size() - fended.size() > kKeep) {
                fended.push_back(std::this_thread::get_id());
                return;
            }
        }
    }

    // Joins the threads that ended for want of work (under fmutex; they no longer need it).
    void JoinEnded()
    {
        for (const std::thread::id id : fended) {
            const auto it = std::find_if(fthreads.begin(), fthreads.end(),
                                         [&](const std::thread &t) { return t.get_id() == id; });
            if (it != fthreads.end()) {
                it->join();
                fthreads.erase(it);
            }
        }
        fended.clear();
    }

    const size_t fmax;
    std::mutex fmutex;
    std::condition_variable fwake;
    std::deque<std::function<void()>> fjobs;
    std::list<std::thread> fthreads;
    std::vector<std::thread::id> fended;
    size_t fidle = 0;
    bool fshutdown = false;
};

class ListenQueue
{
public:
    virtual ~ListenQueue() = default;
    virtual void SetListenQueue(int length) = 0;
};

// The library listens with a queue of 5 waiting connections; a burst of clients connecting at
// once would see their connection attempts dropped and retried a second later.
template<class Base>
class Front : public Base, public ListenQueue
{
public:
    using Base::Base;
    void SetListenQueue(int length) override { ::listen(this->svr_sock_, length); }
};

void AnswerError(httplib::Response &res, int status, const QString &message, bool close)
{
    res.status = status;
    res.set_content(WireFormat::ErrorBody(message).toStdString(),
                    "application/json; charset=UTF-8");
    // The rest of the request is still unread; the connection cannot carry another one.
    if (close)
        res.set_header("Connection", "close");
}

QString TooLarge(const HttpLimits &limits)
{
    return QStringLiteral("Der Inhalt der Anfrage ist zu groß (höchstens %1 Bytes)")
            .arg(limits.maxBodyBytes);
}

// A file descriptor per connection: the soft limit (often 1024) would end accepting long
// before the connection bound.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

std::unique_ptr<httplib::Server> MakeHttpFront(const HttpLimits &limits, const QString &tlsCert,
                                               const QString &tlsKey, HttpHandler handler)
{
    std::unique_ptr<httplib::Server> server;
    if (!tlsCert.isEmpty())
        server = std::make_unique<Front<httplib::SSLServer>>(tlsCert.toUtf8().constData(),
                                                             tlsKey.toUtf8().constData());
    else
        server = std::make_unique<Front<httplib::Server>>();
    if (!server->is_valid())
        return nullptr;
    RaiseDescriptorLimit();

    const int maxConnections = limits.maxConnections;
    server->new_task_queue = [maxConnections] {
        return new ConnectionThreads(maxConnections);
    };
    // Headers and body go out in separate writes; without this each answer waits for an ACK.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(10000);
    server->set_keep_alive_timeout(limits.keepAliveSeconds);
    // A declared length above the bound is refused before any of the body is read.
    server->set_payload_max_length(limits.maxBodyBytes);

    server->set_pre_routing_handler([limits](const httplib::Request &req, httplib::Response &res) {
        size_t bytes = req.method.size() + req.target.size() + req.version.size() + 4;
        for (const auto &[name, value] : req.headers)
            bytes += name.size() + value.size() + 4;
        if (req.headers.size() <= limits.maxHeaders && bytes <= limits.maxHeaderBytes)
            return httplib::Server::HandlerResponse::Unhandled;
        AnswerError(res, 431,
                    QStringLiteral("Die Kopfzeilen der Anfrage sind zu groß (höchstens %1 Bytes "
                                   "in %2 Zeilen)")
                            .arg(limits.maxHeaderBytes)
                            .arg(limits.maxHeaders),
                    true);
        return httplib::Server::HandlerResponse::Handled;
    });

    // The library's own refusals (a body over the bound, a malformed request, a line over its
    // length limit) come without a body; the client expects the protocol's error object.
    const httplib::Server::HandlerWithResponse bodyForErrors = [limits](const httplib::Request &,
                                                                        httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled; // the handler's own answer
        QString message;
        switch (res.status) {
        case 413:
            message = TooLarge(limits);
            break;
        case 414:
            message = QStringLiteral("Die Adresse der Anfrage ist zu lang");
            break;
        case 404:
            message = QStringLiteral("Unbekannter Pfad");
            break;
        default:
            message = QStringLiteral("Ungültige Anfrage");
        }
        AnswerError(res, res.status, message, res.status != 404);
        return httplib::Server::HandlerResponse::Handled;
    };
    server->set_error_handler(bodyForErrors);

    const std::string pattern = R"(/[\s\S]*)";
    server->Get(pattern, [handler](const httplib::Request &req, httplib::Response &res) {
        handler(req, res, req.body);
    });
    // Bodies are read here, not by the library, whose bound covers only a declared length: a
    // chunked body would grow without end.
    const auto reading = [handler, limits](const httplib::Request &req, httplib::Response &res,
                                           const httplib::ContentReader &reader) {
        std::string body;
        bool tooLarge = false;
        const bool complete = reader([&](const char *data, size_t length) {
            if (body.size() + length > limits.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge || res.status == 413) {
            AnswerError(res, 413, TooLarge(limits), true);
        } else if (!complete) {
            AnswerError(res, 400, QStringLiteral("Der Inhalt der Anfrage ist unvollständig"), true);
        } else {
            handler(req, res, body);
        }
    };
    server->Post(pattern, reading);
    server->Put(pattern, reading);
    server->Delete(pattern, reading);
    return server;
}

int BindHttpFront(httplib::Server &server, const std::string &host, int port)
{
    if (port == 0)
        port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port))
        port = -1;
    if (port >= 0)
        if (auto *queue = dynamic_cast<ListenQueue *>(&server))
            queue->SetListenQueue(SOMAXCONN);
    return port;
}
