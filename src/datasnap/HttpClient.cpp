/*
 * Carries HTTP requests over libcurl's socket-driven multi interface while Qt's event loop does
 * the waiting. Perform takes an easy handle, ties it to a Transfer on its own stack and waits in
 * that transfer's loop. curl names the sockets and deadlines it needs through OnSocket and
 * OnTimer; the notifiers and the timer set up there call Act, which lets curl work and ends
 * finished transfers. The header and body callbacks meanwhile fill the response and renew its
 * silence timer. Calls may nest and then share the multi handle, which is dropped only once
 * running is back at 0.
 */
#include "datasnap/HttpClient.h"

#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

void GlobalInit()
{
    // Several clients may be built, possibly in different threads, but the process-wide
    // initialisation has to run once and before the first handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The system's certificate bundle, read once: a private authority is added to it, never put in
// its place.
const QByteArray &SystemBundle()
{
    static const QByteArray bundle = [] {
        // The probe sends nothing; it is only asked for the bundle path curl uses by default. If
        // curl reports no path or the file cannot be opened, the text stays empty.
        CURL *probe = curl_easy_init();
        char *path = nullptr;
        QByteArray text;
        if (probe && curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path) {
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::ReadOnly))
                text = file.readAll();
        }
        if (probe)
            curl_easy_cleanup(probe);
        return text;
    }();
    return bundle;
}

// Sorts curl's codes into the reasons a caller can tell apart. Perform's own time-out does not
// come through here, because it ends the wait while curl has reported no result yet.
THttpFailure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return THttpFailure::None;
    case CURLE_COULDNT_CONNECT:
        return THttpFailure::Refused;
    case CURLE_COULDNT_RESOLVE_HOST:
        return THttpFailure::HostNotFound;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return THttpFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
        return THttpFailure::Tls;
    case CURLE_OPERATION_TIMEDOUT:
        return THttpFailure::TimedOut;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return THttpFailure::Closed;
    case CURLE_PARTIAL_FILE:
        return THttpFailure::Incomplete;
    default:
        return THttpFailure::Other;
    }
}

// One request in flight: its easy handle, its answer and its own wait.
struct Transfer
{
    CURL *easy = nullptr;
    THttpResponse response;
    bool sent = false;
    bool timedOut = false;
    bool done = false;
    CURLcode code = CURLE_OK;
    int readTimeoutMs = 0;
    // Single-shot timer with two roles in turn: it first limits the connect phase, then, from
    // OnPrereq on, the gaps between pieces of the answer.
    QTimer silence;
    QEventLoop loop;
    char error[CURL_ERROR_SIZE] = {};

    // Called by Act with curl's result or by the silence timer. It only ends the wait; taking the
    // handle out of the multi is left to Perform, so nothing is removed while curl's messages are
    // still being read.
    void Finish()
    {
        done = true;
        silence.stop();
        loop.quit();
    }
    // Every sign of life of the answer renews the read time-out.
    void Alive() { silence.start(readTimeoutMs); }
};

} // namespace

QByteArray THttpResponse::Header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// curl holds the bare address of this object for its socket and timer callbacks, so it must not
// move while multi exists.
struct THttpClient::Impl
{
    // The notifiers of one socket that curl watches.
    struct Watch
    {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    // Null before the first request and after DropMulti; Perform creates it on demand.
    CURLM *multi = nullptr;
    std::vector<CURL *> idle; // easy handles between requests; each keeps its TLS sessions
    std::map<curl_socket_t, Watch> watches;
    // Notifiers curl no longer needs. One may be the sender of the signal being handled, so
    // they are freed only when no request runs.
    std::vector<std::unique_ptr<QSocketNotifier>> retired;
    QTimer curlTimer;
    int running = 0; // requests in flight (more than one only when Perform is entered again)
    bool closeConnections = false;
    QList<QSslCertificate> trustedExtra;
    QByteArray caBundle; // system bundle plus trustedExtra; empty when nothing was added

    Impl()
    {
        GlobalInit();
        curlTimer.setSingleShot(true);
        QObject::connect(&curlTimer, &QTimer::timeout, [this] { Act(CURL_SOCKET_TIMEOUT, 0); });
    }

    ~Impl()
    {
        DropMulti();
        for (CURL *e : idle)
            curl_easy_cleanup(e);
    }

    // Both callbacks must be set before a transfer is added, since they are the only way curl's
    // sockets and deadlines reach the event loop.
    void MakeMulti()
    {
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::OnSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::OnTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }

    // Closes every kept-alive connection; only while no request runs.
    void DropMulti()
    {
        if (!multi)
            return;
        curl_multi_cleanup(multi);
        multi = nullptr;
        // Stopped after the cleanup and not before, so that no pending timeout can call Act with a
        // null multi.
        curlTimer.stop();
        for (auto &w : watches) {
            Retire(w.second.read);
            Retire(w.second.write);
        }
        watches.clear();
        retired.clear();
    }

    // Leaves the caller's pointer null, so a later Notify on the same slot builds a new notifier.
    void Retire(std::unique_ptr<QSocketNotifier> &n)
    {
        if (!n)
            return;
        n->setEnabled(false);
        retired.push_back(std::move(n));
    }

    // The one place where curl makes progress: events names what the socket is ready for, and
    // CURL_SOCKET_TIMEOUT stands for an expired deadline or a first start. With nested calls one
    // run may finish the transfer of an outer Perform too, so the message queue is drained and
    // each result goes to the Transfer stored as the handle's private pointer.
    void Act(curl_socket_t socket, int events)
    {
        int stillRunning = 0;
        curl_multi_socket_action(multi, socket, events, &stillRunning);
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            Transfer *t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // A transfer whose silence timer has already fired keeps that outcome, even if curl
            // reports a result before Perform removes the handle.
            if (t && !t->done) {
                t->code = msg->data.result;
                t->Finish();
            }
        }
    }

    // An unwanted direction is only switched off, which is cheap to undo and leaves the notifier
    // alive if its own signal is being handled.
    void Notify(std::unique_ptr<QSocketNotifier> &n, curl_socket_t s, QSocketNotifier::Type type,
                bool wanted)
    {
        if (!wanted) {
            if (n)
                n->setEnabled(false);
            return;
        }
        if (!n) {
            n = std::make_unique<QSocketNotifier>(qintptr(s), type);
            const int events = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
            QObject::connect(n.get(), &QSocketNotifier::activated, n.get(),
                             [this, s, events] { Act(s, events); });
        }
        n->setEnabled(true);
    }

    static int OnSocket(CURL *, curl_socket_t s, int what, void *userp, void *)
    {
        auto *self = static_cast<Impl *>(userp);
        // The entry must go at once: the system may give the same descriptor number to a later
        // socket, which then needs notifiers of its own.
        if (what == CURL_POLL_REMOVE) {
            const auto it = self->watches.find(s);
            if (it != self->watches.end()) {
                self->Retire(it->second.read);
                self->Retire(it->second.write);
                self->watches.erase(it);
            }
            return 0;
        }
        // The value is a bit mask: CURL_POLL_OUT alone enables just the write notifier,
        // CURL_POLL_INOUT enables both, and a direction missing from it is disabled.
        Watch &w = self->watches[s];
        self->Notify(w.read, s, QSocketNotifier::Read, what & CURL_POLL_IN);
        self->Notify(w.write, s, QSocketNotifier::Write, what & CURL_POLL_OUT);
        return 0;
    }

    static int OnTimer(CURLM *, long timeoutMs, void *userp)
    {
        auto *self = static_cast<Impl *>(userp);
        // A negative value means that curl has no deadline. Zero means act now, yet it still goes
        // through the timer, because curl must not be entered again from inside its own callback.
        if (timeoutMs < 0)
            self->curlTimer.stop();
        else
            self->curlTimer.start(int(timeoutMs));
        return 0;
    }

    // curl calls this when the connection is ready and the request is about to be written. That is
    // where sent becomes true and the connect time-out gives way to the read time-out.
    static int OnPrereq(void *clientp, char *, char *, int, int)
    {
        auto *t = static_cast<Transfer *>(clientp);
        t->sent = true;
        t->Alive();
        return CURL_PREREQFUNC_OK;
    }

    static size_t OnBody(char *data, size_t, size_t size, void *userp)
    {
        auto *t = static_cast<Transfer *>(userp);
        // The bytes arrive already decompressed, in pieces of any size. Returning a count other
        // than size would make curl abort the transfer.
        t->response.body.append(data, qsizetype(size));
        t->Alive();
        return size;
    }

    static size_t OnHeader(char *data, size_t, size_t size, void *userp)
    {
        auto *t = static_cast<Transfer *>(userp);
        t->Alive();
        const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
        if (line.startsWith("HTTP/")) {
            // A new status line (after an interim answer) starts the headers afresh.
            t->response.headers.clear();
            // For "HTTP/1.1 500 Internal Server Error" the reason starts at 8 + 3 + 2 = 13, which
            // keeps its inner spaces. "HTTP/1.1 200" has two parts and gives an empty reason.
            const QList<QByteArray> parts = line.split(' ');
            t->response.reason = parts.size() > 2 ? line.mid(parts[0].size() + parts[1].size() + 2)
                                                  : QByteArray();
            return size;
        }
        // The blank line that closes the headers has no colon and is skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            t->response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        return size;
    }

    // The trust of Qt's default SSL configuration: what the program added there joins the
    // system's bundle.
    void UpdateTrust()
    {
        const QList<QSslCertificate> extra
                = QSslConfiguration::defaultConfiguration().caCertificates();
        if (extra == trustedExtra)
            return;
        // Remembered before the test for an empty list, so that taking the last extra certificate
        // away also clears the bundle and restores curl's default.
        trustedExtra = extra;
        caBundle.clear();
        if (extra.isEmpty())
            return;
        caBundle = SystemBundle();
        for (const QSslCertificate &c : extra)
            caBundle += '\n' + c.toPem();
    }

    // Handles are recycled, so settings that vary between requests are written each time, in both
    // directions. curl keeps plain pointers to t, the header list and the body; all three must
    // outlive the transfer.
    void Prepare(Transfer &t, const THttpRequest &r, curl_slist *headers)
    {
        CURL *e = t.easy;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.constData());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        // An empty string also switches off proxies named in environment variables.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // Empty means every encoding this curl supports, which it then decodes itself.
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (caBundle.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, nullptr);
        } else {
            // curl takes its own copy, because a nested Perform may rebuild caBundle while this
            // transfer is still running.
            curl_blob blob{caBundle.data(), size_t(caBundle.size()), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, long(r.ownConnection));
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, long(r.ownConnection));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        if (r.verb == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.constData());
        } else {
            // Also turns a handle that last sent a POST back to GET.
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Impl::OnPrereq);
        curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    }
};

THttpClient::THttpClient()
    : d(std::make_unique<Impl>())
{}

THttpClient::~THttpClient() = default;

void THttpClient::CloseConnections()
{
    if (d->running == 0)
        d->DropMulti();
    else
        d->closeConnections = true;
}

THttpResult THttpClient::Perform(const THttpRequest &request)
{
    if (d->running == 0) {
        d->retired.clear();
        if (d->closeConnections) {
            d->closeConnections = false;
            d->DropMulti();
        }
    }
    if (!d->multi)
        d->MakeMulti();
    d->UpdateTrust();

    curl_slist *headers = nullptr;
    for (const auto &h : request.headers)
        headers = curl_slist_append(headers, QByteArray(h.first + ": " + h.second).constData());
    // curl would announce larger bodies with "Expect: 100-continue" and, on a refusal, send the
    // request once more without it.
    headers = curl_slist_append(headers, "Expect:");

    Transfer t;
    t.readTimeoutMs = request.readTimeoutMs;
    // A nested call finds the outer call's handle gone from the pool and creates another if none
    // is left.
    t.easy = d->idle.empty() ? curl_easy_init() : d->idle.back();
    if (!d->idle.empty())
        d->idle.pop_back();
    d->Prepare(t, request, headers);
    t.silence.setSingleShot(true);
    QObject::connect(&t.silence, &QTimer::timeout, [&t] {
        t.timedOut = true;
        t.Finish();
    });
    // Until the connection stands and the request goes out the connect time-out runs.
    t.silence.start(request.connectTimeoutMs);

    ++d->running;
    curl_multi_add_handle(d->multi, t.easy);
    d->Act(CURL_SOCKET_TIMEOUT, 0);
    // The first Act may already have finished the transfer; its quit would then have come before
    // the loop ran, and exec would wait for nothing.
    if (!t.done)
        t.loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Removing an unfinished transfer closes its connection.
    curl_multi_remove_handle(d->multi, t.easy);
    --d->running;
    curl_slist_free_all(headers);

    THttpResult result;
    result.sent = t.sent;
    // Tested first, since code is still CURLE_OK after a time-out and would read as success.
    if (t.timedOut) {
        result.failure = THttpFailure::TimedOut;
    } else {
        result.failure = FailureOf(t.code);
        if (result.failure != THttpFailure::None)
            result.detail = QString::fromUtf8(t.error[0] ? t.error : curl_easy_strerror(t.code));
    }
    if (result.failure == THttpFailure::None) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = int(status);
        // Handed over only on success, so a partly received body never reaches the caller.
        result.response = std::move(t.response);
    }
    // The handle goes back without settings that point into this call.
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, nullptr);
    d->idle.push_back(t.easy);
    // Only the outermost call gets here with running at 0 and can carry out a close requested
    // meanwhile.
    if (d->running == 0 && d->closeConnections) {
        d->closeConnections = false;
        d->DropMulti();
    }
    return result;
}
