#include "core/HttpFront.h"

#include "core/WireFormat.h"

#include <httplib.h>

#include <netdb.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>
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
        UpdateStarved();
    }

    // Whether new connections wait for a thread: idle keep-alive connections then make room.
    bool Starved() const { return fstarved.load(std::memory_order_relaxed); }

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
                UpdateStarved();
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

    void UpdateStarved() // under fmutex
    {
        fstarved = fjobs.size() > fidle && fthreads.size() - fended.size() >= fmax;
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
    std::atomic<bool> fstarved{false};
};

// The connection a thread serves at the moment (each connection has a thread of its own), for
// the handlers that must tell it to close or ask why the library refused a request.
class ConnectionStream;
thread_local ConnectionStream *tConnection = nullptr;

void AnswerError(httplib::Response &res, int status, const QString &message, bool close);

// A connection's socket (and TLS session) as cpp-httplib's request parser reads it, with the
// bounds the library lacks: it buffers a request line or header line of any length before it
// checks its 8 KiB limit, and takes any number of lines. This stream refuses more than
// `maxHeaderBytes` before the end of the headers and any header line over 8 KiB, so that no
// request head costs more memory than that, and the answer is a 431.
class ConnectionStream : public httplib::Stream
{
public:
    ConnectionStream(int sock, SSL *ssl, const HttpLimits &limits, time_t readSeconds,
                     time_t writeSeconds)
        : fsock(sock)
        , fssl(ssl)
        , flimits(limits)
        , freadms(int(readSeconds * 1000))
        , fwritems(int(writeSeconds * 1000))
    {}
    ~ConnectionStream() override
    {
        if (fssl) {
            SSL_shutdown(fssl);
            SSL_free(fssl);
        }
        // Lingering close: what the client still sends (the rest of a refused body) is read and
        // dropped for a moment, so that closing does not reset the connection before the client
        // has read the answer.
        ::shutdown(fsock, SHUT_WR);
        char sink[16384];
        for (int rounds = 0; rounds < 64 && Poll(POLLIN, 100); ++rounds)
            if (::recv(fsock, sink, sizeof sink, 0) <= 0)
                break;
        ::close(fsock);
    }
    ConnectionStream(const ConnectionStream &) = delete;
    ConnectionStream &operator=(const ConnectionStream &) = delete;

    bool is_readable() const override { return Buffered() || Poll(POLLIN, freadms); }
    bool is_writable() const override { return Poll(POLLOUT, fwritems); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (fpos == fbuffer.size() && !Fill())
            return -1;
        size_t n = std::min(size, fbuffer.size() - fpos);
        if (fhead && !CountHead(n))
            return -1;
        std::memcpy(ptr, fbuffer.data() + fpos, n);
        fpos += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        fwrote = true;
        size_t done = 0;
        while (done < size) {
            if (!Poll(POLLOUT, fwritems))
                return -1;
            const ssize_t n = fssl ? SSL_write(fssl, ptr + done, int(size - done))
                                   : ::send(fsock, ptr + done, size - done, MSG_NOSIGNAL);
            if (n <= 0)
                return -1;
            done += size_t(n);
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        Address(getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        Address(getsockname, ip, port);
    }
    socket_t socket() const override { return fsock; }

    // Waits for the next request of a kept-alive connection: false after `seconds` without
    // one, when the peer closed, or as soon as new connections wait for a thread.
    bool WaitForRequest(time_t seconds, const std::function<bool()> &starved)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (Buffered())
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || (fserved > 0 && starved()))
                return false;
            if (Poll(POLLIN, int(std::min<qint64>(left.count(), 1000))))
                return true;
        }
    }
    // The head of the next request begins; the library calls EndOfHead once it has read it.
    void BeginRequest()
    {
        fhead = true;
        fheadbytes = 0;
        fline = 0;
        fwrote = false;
    }
    void EndOfHead()
    {
        fhead = false;
        ++fserved;
    }
    bool HeadTooLarge() const { return ftoolarge; }
    bool Wrote() const { return fwrote; }
    void CloseAfterAnswer() { fclose = true; }
    bool MustClose() const { return fclose || ftoolarge; }

private:
    static constexpr size_t kMaxHeaderLine = 8192 + 2; // with its CRLF

    bool Buffered() const { return fpos < fbuffer.size() || (fssl && SSL_pending(fssl) > 0); }

    bool Poll(short events, int ms) const
    {
        pollfd p{fsock, events, 0};
        int rc;
        while ((rc = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
        }
        return rc > 0;
    }

    bool Fill()
    {
        if (!(fssl && SSL_pending(fssl) > 0) && !Poll(POLLIN, freadms))
            return false;
        fbuffer.resize(16384);
        const ssize_t n = fssl ? SSL_read(fssl, fbuffer.data(), int(fbuffer.size()))
                               : ::recv(fsock, fbuffer.data(), fbuffer.size(), 0);
        fbuffer.resize(size_t(std::max<ssize_t>(n, 0)));
        fpos = 0;
        return n > 0;
    }

    // Counts the bytes of a request head handed to the parser; false once they are too many.
    bool CountHead(size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            ++fheadbytes;
            fline = fbuffer[fpos + i] == '\n' ? 0 : fline + 1;
            // The request line is bounded by the library's own target limit (414).
            const bool firstLine = fheadbytes == fline;
            if (fheadbytes > flimits.maxHeaderBytes || (!firstLine && fline > kMaxHeaderLine)) {
                ftoolarge = true;
                return false;
            }
        }
        return true;
    }

    template<class F>
    void Address(F get, std::string &ip, int &port) const
    {
        sockaddr_storage addr{};
        socklen_t length = sizeof addr;
        char host[NI_MAXHOST] = {};
        char service[NI_MAXSERV] = {};
        if (get(fsock, reinterpret_cast<sockaddr *>(&addr), &length) == 0
            && getnameinfo(reinterpret_cast<sockaddr *>(&addr), length, host, sizeof host, service,
                           sizeof service, NI_NUMERICHOST | NI_NUMERICSERV)
                       == 0) {
            ip = host;
            port = std::atoi(service);
        }
    }

    const int fsock;
    SSL *const fssl;
    const HttpLimits &flimits;
    const int freadms;
    const int fwritems;
    std::vector<char> fbuffer;
    size_t fpos = 0;
    bool fhead = false;
    size_t fheadbytes = 0;
    size_t fline = 0;
    bool ftoolarge = false;
    bool fwrote = false;
    bool fclose = false;
    int fserved = 0;
};

void AnswerError(httplib::Response &res, int status, const QString &message, bool close)
{
    res.status = status;
    res.set_content(WireFormat::ErrorBody(message).toStdString(),
                    "application/json; charset=UTF-8");
    // The rest of the request is still unread; the connection cannot carry another one.
    if (close) {
        res.set_header("Connection", "close");
        if (tConnection)
            tConnection->CloseAfterAnswer();
    }
}

QString HeadTooLargeText(const HttpLimits &limits)
{
    return QStringLiteral("Die Kopfzeilen der Anfrage sind zu groß (höchstens %1 Bytes in %2 "
                          "Zeilen von höchstens 8192 Bytes)")
            .arg(limits.maxHeaderBytes)
            .arg(limits.maxHeaders);
}

QString TooLarge(const HttpLimits &limits)
{
    return QStringLiteral("Der Inhalt der Anfrage ist zu groß (höchstens %1 Bytes)")
            .arg(limits.maxBodyBytes);
}

// The answer when the library gave up on a request head without answering.
constexpr char kHeadTooLarge[]
        = "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: application/json; "
          "charset=UTF-8\r\nConnection: close\r\nContent-Length: %1\r\n\r\n%2";

class ListenQueue
{
public:
    virtual ~ListenQueue() = default;
    virtual void SetListenQueue(int length) = 0;
};

// cpp-httplib's server with our connection threads and our reading of connections. The library
// listens with a queue of 5 waiting connections; a burst of clients connecting at once would
// see their attempts dropped and retried a second later, hence SetListenQueue.
template<class Base>
class Front : public Base, public ListenQueue
{
public:
    template<class... Args>
    explicit Front(const HttpLimits &limits, Args &&...args)
        : Base(std::forward<Args>(args)...)
        , flimits(limits)
    {
        const int maxConnections = limits.maxConnections;
        this->new_task_queue = [this, maxConnections] {
            auto *queue = new ConnectionThreads(maxConnections);
            fqueue = queue;
            return queue;
        };
    }
    void SetListenQueue(int length) override { ::listen(this->svr_sock_, length); }

private:
    static constexpr bool kTls = std::is_same_v<Base, httplib::SSLServer>;

    // One connection from accept to close, in place of the library's loop, which waits for the
    // next request by polling every few milliseconds and reads with its unbounded line reader.
    bool process_and_close_socket(socket_t sock) override
    {
        SSL *ssl = nullptr;
        if constexpr (kTls) {
            ssl = SSL_new(this->ssl_context());
            if (!ssl || SSL_set_fd(ssl, sock) != 1 || SSL_accept(ssl) != 1) {
                SSL_free(ssl);
                ::close(sock);
                return false;
            }
        }
        ConnectionStream strm(sock, ssl, flimits, this->read_timeout_sec_,
                              this->write_timeout_sec_);
        tConnection = &strm;
        const std::function<bool()> starved = [this] {
            const ConnectionThreads *queue = fqueue.load();
            return queue && queue->Starved();
        };
        bool ok = true;
        for (size_t left = this->keep_alive_max_count_;
             left > 0 && this->svr_sock_ != INVALID_SOCKET; --left) {
            if (!strm.WaitForRequest(this->keep_alive_timeout_sec_, starved))
                break;
            strm.BeginRequest();
            bool closed = false;
            ok = this->process_request(strm, left == 1, closed,
                                       [&](httplib::Request &) { strm.EndOfHead(); });
            if (strm.HeadTooLarge() && !strm.Wrote()) {
                const QByteArray body = WireFormat::ErrorBody(HeadTooLargeText(flimits));
                const std::string answer = QString::fromLatin1(kHeadTooLarge)
                                                   .arg(body.size())
                                                   .arg(QString::fromUtf8(body))
                                                   .toStdString();
                strm.write(answer.data(), answer.size());
            }
            if (!ok || closed || strm.MustClose())
                break;
        }
        tConnection = nullptr;
        return ok;
    }

    const HttpLimits flimits;
    std::atomic<const ConnectionThreads *> fqueue{nullptr};
};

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
        server = std::make_unique<Front<httplib::SSLServer>>(limits, tlsCert.toUtf8().constData(),
                                                             tlsKey.toUtf8().constData());
    else
        server = std::make_unique<Front<httplib::Server>>(limits);
    if (!server->is_valid())
        return nullptr;
    RaiseDescriptorLimit();
    // OpenSSL writes to the socket itself: a client gone mid-answer must end that connection,
    // not the server.
    std::signal(SIGPIPE, SIG_IGN);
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
        AnswerError(res, 431, HeadTooLargeText(limits), true);
        return httplib::Server::HandlerResponse::Handled;
    });

    // The library's own refusals (a body over the bound, a malformed request, a head over the
    // connection stream's bounds) come without a body; the client expects the protocol's error
    // object.
    const httplib::Server::HandlerWithResponse bodyForErrors = [limits](const httplib::Request &,
                                                                        httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled; // the handler's own answer
        QString message;
        if (tConnection && tConnection->HeadTooLarge())
            res.status = 431;
        switch (res.status) {
        case 431:
            message = HeadTooLargeText(limits);
            break;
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
        // A declared length within the bound is taken at its word: one block, no copies as the
        // body grows.
        const size_t declared
                = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        if (declared <= limits.maxBodyBytes)
            body.reserve(declared);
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
