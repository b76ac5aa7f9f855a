#include "core/HttpFront.h"

#include "core/ByteBudget.h"
#include "core/WireFormat.h"

#include <QScopeGuard>

#include <httplib.h>

#include <netdb.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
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
#include <map>
#include <mutex>
#include <string_view>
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
    // `onShutdown` runs first when the server stops (it stops what still hands in work).
    ConnectionThreads(int maxThreads, std::function<void()> onShutdown)
        : fmax(size_t(std::max(1, maxThreads)))
        , fonshutdown(std::move(onShutdown))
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
        if (fonshutdown)
            std::exchange(fonshutdown, nullptr)();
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
    std::function<void()> fonshutdown;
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
        // has read the answer. Not when nothing was answered (a connection given up while it
        // waited for a request): the waiting thread must not stop for it.
        ::shutdown(fsock, SHUT_WR);
        char sink[16384];
        for (int rounds = 0; flinger && rounds < 64 && Poll(POLLIN, 100); ++rounds)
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
    // The whole head has one deadline, from its first byte on (or from now when that has not
    // come yet), however slowly the bytes come.
    void BeginRequest()
    {
        fhead = true;
        fheadbytes = 0;
        fline = 0;
        fwrote = false;
        if (!fheadstarted)
            StartHeadClock();
    }
    void EndOfHead()
    {
        fhead = false;
        fheadstarted = false;
        ++fserved;
    }
    void StartHeadClock()
    {
        fheadstarted = true;
        fheadend = std::chrono::steady_clock::now() + std::chrono::seconds(flimits.headSeconds);
    }
    bool HeadStarted() const { return fheadstarted; }
    std::chrono::steady_clock::time_point HeadEnd() const { return fheadend; }
    int Served() const { return fserved; }

    // For the thread that watches waiting connections (plain sockets only): reads what has
    // arrived without waiting. 0 when the peer closed or the connection failed, -1 when nothing
    // was there.
    ssize_t ReadWaiting()
    {
        if (fpos > 0) { // keep only what the parser has not taken
            fbuffer.erase(fbuffer.begin(), fbuffer.begin() + qsizetype(fpos));
            fpos = 0;
        }
        char chunk[16384];
        const ssize_t n = ::recv(fsock, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : 0;
        fbuffer.insert(fbuffer.end(), chunk, chunk + n);
        return n;
    }
    // Whether the buffered bytes hold the end of a request head (an empty line), or more than a
    // head may have: either way the parser takes over.
    bool HeadReady() const
    {
        const std::string_view data(fbuffer.data() + fpos, fbuffer.size() - fpos);
        return data.find("\n\r\n") != data.npos || data.find("\n\n") != data.npos
               || data.starts_with("\r\n") || data.size() > flimits.maxHeaderBytes;
    }
    // Gives back the memory of a connection about to wait, when nothing of it is unread.
    void Trim()
    {
        if (fpos == fbuffer.size()) {
            fbuffer.clear();
            fbuffer.shrink_to_fit();
            fpos = 0;
        }
    }
    void CloseWithoutLinger() { flinger = false; }
    bool HeadTooLarge() const { return ftoolarge; }
    bool Wrote() const { return fwrote; }
    void CloseAfterAnswer() { fclose = true; }
    bool MustClose() const { return fclose || ftoolarge; }

    bool Buffered() const { return fpos < fbuffer.size() || (fssl && SSL_pending(fssl) > 0); }

private:
    static constexpr size_t kMaxHeaderLine = 8192 + 2; // with its CRLF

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
        int wait = freadms;
        if (fhead) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    fheadend - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            wait = int(std::min<qint64>(wait, left.count()));
        }
        if (!(fssl && SSL_pending(fssl) > 0) && !Poll(POLLIN, wait))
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
    bool flinger = true;
    bool fheadstarted = false;
    std::chrono::steady_clock::time_point fheadend;
    int fserved = 0;
};

// Plain HTTP connections between requests, new ones included, wait here without a thread of
// their own: one thread watches them all (epoll) and hands a connection to the connection
// threads once the head of its next request is in. A thread per waiting connection let 1,100
// clients that send their heads a byte a second (or nothing) hold every thread, and nobody else
// was answered. A connection that sends nothing for the keep-alive time, or whose head is not
// complete within its deadline, is closed.
class WaitingConnections
{
public:
    using Ready = std::function<void(std::shared_ptr<ConnectionStream>)>;

    WaitingConnections(const HttpLimits &limits, Ready ready)
        : flimits(limits)
        , fready(std::move(ready))
        , fepoll(epoll_create1(EPOLL_CLOEXEC))
        , fwake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fwake;
        epoll_ctl(fepoll, EPOLL_CTL_ADD, fwake, &e);
        fthread = std::thread([this] { Run(); });
    }
    ~WaitingConnections()
    {
        Stop();
        ::close(fepoll);
        ::close(fwake);
    }
    WaitingConnections(const WaitingConnections &) = delete;
    WaitingConnections &operator=(const WaitingConnections &) = delete;

    // Takes the connection until its next request head is in, its time is up or it closes.
    void Wait(std::shared_ptr<ConnectionStream> strm)
    {
        if (strm->HeadReady()) { // a request sent ahead is in already
            fready(std::move(strm));
            return;
        }
        strm->Trim();
        if (strm->Buffered() && !strm->HeadStarted())
            strm->StartHeadClock();
        std::shared_ptr<ConnectionStream> refused;
        {
            std::lock_guard lock(fmutex);
            if (fstopped || int(fwaiting.size()) >= flimits.maxWaitingConnections) {
                refused = std::move(strm);
            } else {
                const int fd = strm->socket();
                const auto idleEnd = std::chrono::steady_clock::now()
                                     + std::chrono::seconds(flimits.keepAliveSeconds);
                fwaiting[fd] = {std::move(strm), idleEnd};
                epoll_event e{};
                e.events = EPOLLIN | EPOLLRDHUP;
                e.data.fd = fd;
                epoll_ctl(fepoll, EPOLL_CTL_ADD, fd, &e);
            }
        }
        if (refused)
            refused->CloseWithoutLinger();
    }

    // Ends the watching; the waiting connections are closed.
    void Stop()
    {
        {
            std::lock_guard lock(fmutex);
            if (fstopped)
                return;
            fstopped = true;
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fwake, &one, sizeof one);
        if (fthread.joinable())
            fthread.join();
        std::map<int, Entry> left;
        {
            std::lock_guard lock(fmutex);
            left.swap(fwaiting);
        }
        for (auto &[fd, entry] : left)
            entry.strm->CloseWithoutLinger();
    }

private:
    struct Entry
    {
        std::shared_ptr<ConnectionStream> strm;
        std::chrono::steady_clock::time_point idleEnd;
    };

    void Run()
    {
        std::vector<epoll_event> events(256);
        auto nextSweep = std::chrono::steady_clock::now();
        for (;;) {
            const int n = epoll_wait(fepoll, events.data(), int(events.size()), 100);
            std::vector<std::shared_ptr<ConnectionStream>> ready, closed;
            {
                std::lock_guard lock(fmutex);
                if (fstopped)
                    return;
                for (int i = 0; i < n; ++i) {
                    const auto it = fwaiting.find(events[size_t(i)].data.fd);
                    if (it == fwaiting.end())
                        continue;
                    ConnectionStream &strm = *it->second.strm;
                    ssize_t got;
                    while ((got = strm.ReadWaiting()) > 0 && !strm.HeadReady()) {
                    }
                    if (got == 0 && !strm.HeadReady()) {
                        closed.push_back(Take(it));
                        continue;
                    }
                    if (!strm.HeadStarted() && strm.Buffered())
                        strm.StartHeadClock();
                    if (strm.HeadReady())
                        ready.push_back(Take(it));
                }
                const auto now = std::chrono::steady_clock::now();
                if (now >= nextSweep) {
                    nextSweep = now + std::chrono::milliseconds(100);
                    for (auto it = fwaiting.begin(); it != fwaiting.end();) {
                        const ConnectionStream &strm = *it->second.strm;
                        const bool over = strm.HeadStarted() ? now >= strm.HeadEnd()
                                                             : now >= it->second.idleEnd;
                        if (over)
                            closed.push_back(Take(it++));
                        else
                            ++it;
                    }
                }
            }
            // Closing and handing over outside the lock: Wait() may be called meanwhile.
            for (const std::shared_ptr<ConnectionStream> &strm : closed)
                strm->CloseWithoutLinger();
            closed.clear();
            for (std::shared_ptr<ConnectionStream> &strm : ready)
                fready(std::move(strm));
        }
    }

    // Removes the entry (under fmutex) and stops watching its socket.
    std::shared_ptr<ConnectionStream> Take(std::map<int, Entry>::iterator it)
    {
        epoll_ctl(fepoll, EPOLL_CTL_DEL, it->first, nullptr);
        std::shared_ptr<ConnectionStream> strm = std::move(it->second.strm);
        fwaiting.erase(it);
        return strm;
    }

    const HttpLimits &flimits;
    const Ready fready;
    const int fepoll;
    const int fwake;
    std::mutex fmutex;
    std::map<int, Entry> fwaiting; // by socket
    bool fstopped = false;
    std::thread fthread;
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
            auto *queue = new ConnectionThreads(maxConnections, [this] {
                if (fwaiting)
                    fwaiting->Stop();
            });
            fqueue = queue;
            return queue;
        };
        if constexpr (!kTls)
            fwaiting = std::make_unique<WaitingConnections>(
                    flimits, [this](std::shared_ptr<ConnectionStream> strm) {
                        ConnectionThreads *queue = fqueue.load();
                        if (!queue) {
                            strm->CloseWithoutLinger();
                            return;
                        }
                        queue->enqueue([this, strm = std::move(strm)]() mutable {
                            Serve(std::move(strm));
                        });
                    });
    }
    ~Front() override
    {
        if (fwaiting)
            fwaiting->Stop();
    }
    void SetListenQueue(int length) override { ::listen(this->svr_sock_, length); }

private:
    static constexpr bool kTls = std::is_same_v<Base, httplib::SSLServer>;

    // One connection from accept to close, in place of the library's loop, which waits for the
    // next request by polling every few milliseconds and reads with its unbounded line reader.
    // A plain connection goes to the waiting connections at once and comes back to a thread for
    // each request; a TLS connection (its session is read on its thread) keeps its thread.
    bool process_and_close_socket(socket_t sock) override
    {
        if constexpr (!kTls) {
            fwaiting->Wait(std::make_shared<ConnectionStream>(
                    sock, nullptr, flimits, this->read_timeout_sec_, this->write_timeout_sec_));
            return true;
        }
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
            AnswerHeadTooLarge(strm);
            if (!ok || closed || strm.MustClose())
                break;
        }
        tConnection = nullptr;
        return ok;
    }

    // Answers the request whose head has come in, on a connection thread; the connection then
    // waits for its next request without the thread.
    void Serve(std::shared_ptr<ConnectionStream> strm)
    {
        tConnection = strm.get();
        const bool last = size_t(strm->Served()) + 1 >= this->keep_alive_max_count_;
        strm->BeginRequest();
        bool closed = false;
        const bool ok = this->process_request(*strm, last, closed,
                                              [&](httplib::Request &) { strm->EndOfHead(); });
        AnswerHeadTooLarge(*strm);
        tConnection = nullptr;
        if (ok && !closed && !last && !strm->MustClose() && this->svr_sock_ != INVALID_SOCKET)
            fwaiting->Wait(std::move(strm));
    }

    // The library gives up on a head over the bounds without an answer.
    void AnswerHeadTooLarge(ConnectionStream &strm)
    {
        if (!strm.HeadTooLarge() || strm.Wrote())
            return;
        const QByteArray body = WireFormat::ErrorBody(HeadTooLargeText(flimits));
        const std::string answer = QString::fromLatin1(kHeadTooLarge)
                                           .arg(body.size())
                                           .arg(QString::fromUtf8(body))
                                           .toStdString();
        strm.write(answer.data(), answer.size());
    }

    const HttpLimits flimits;
    std::atomic<ConnectionThreads *> fqueue{nullptr};
    std::unique_ptr<WaitingConnections> fwaiting; // plain HTTP only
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
    // chunked body would grow without end. Each large body holds its share of the bodies'
    // budget from before it is read until it has been answered: reading and answering it costs
    // a few times its size, and ten bodies near the bound at once took 750 MB.
    const auto budget
            = std::make_shared<ByteBudget>(std::max(limits.bodyBytesInFlight, limits.maxBodyBytes));
    const auto reading = [handler, limits, budget](const httplib::Request &req,
                                                   httplib::Response &res,
                                                   const httplib::ContentReader &reader) {
        std::string body;
        // A declared length within the bound is taken at its word: one block, no copies as the
        // body grows.
        const size_t declared
                = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        size_t held = 0;
        const auto giveBack = qScopeGuard([&] { budget->Give(held); });
        // Covers `bytes` of body with the budget (small bodies need nothing); false when there
        // was no room in time.
        const auto cover = [&](size_t bytes) {
            if (bytes < limits.freeBodyBytes || bytes <= held)
                return true;
            // A body without a declared length grows in steps of a MiB.
            size_t more = std::max(bytes, held + 1024 * 1024) - held;
            if (!budget->Take(more, std::chrono::seconds(limits.bodyWaitSeconds)))
                return false;
            held += more;
            return true;
        };
        // A body that finds no room is still read to its end, but dropped as it comes: a client
        // that sends its whole request before it reads could not take the answer otherwise.
        bool busy = false;
        if (declared <= limits.maxBodyBytes) {
            busy = !cover(declared);
            if (!busy)
                body.reserve(declared);
        }
        bool tooLarge = false;
        size_t received = 0;
        const bool complete = reader([&](const char *data, size_t length) {
            received += length;
            if (received > limits.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            if (!busy && !cover(received)) {
                busy = true;
                std::string().swap(body);
            }
            if (!busy)
                body.append(data, length);
            return true;
        });
        if (tooLarge || res.status == 413) {
            AnswerError(res, 413, TooLarge(limits), true);
        } else if (busy) {
            AnswerError(res, 503, QString::fromUtf8(kBusyText), !complete);
            res.set_header("Retry-After", "2");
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
