/*
 * Serves HTTPS from a background thread and keeps what is posted to it. The constructor makes the
 * certificate, loads it into the server, binds a port and only then starts the thread. The handler
 * runs on the server's threads while a test calls Posts and SetStatus, so fmutex guards fposts and
 * fstatus.
 */
#include "support/TrackerStandIn.h"

#include "support/TestCertificate.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

TTrackerStandIn::TTrackerStandIn()
{
    if (!fdir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString key = fdir.filePath(QStringLiteral("key.pem"));
    MakeTestCertificate(CertificateFile(), key);

    fserver = std::make_unique<httplib::SSLServer>(CertificateFile().toLocal8Bit().constData(),
                                                   key.toLocal8Bit().constData());
    if (!fserver->is_valid())
        throw std::runtime_error("tracker stand-in: TLS setup failed");
    fserver->Post("/insert_bug.aspx", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard guard(fmutex);
        fposts.append({QByteArray::fromStdString(req.path),
                       QByteArray::fromStdString(req.get_header_value("Content-Type")),
                       QByteArray::fromStdString(req.body)});
        res.status = fstatus;
        res.set_content("<html><body>ok</body></html>", "text/html");
    });
    // Binding before the thread starts means fport is already set when the constructor returns and
    // is not written again.
    fport = fserver->bind_to_any_port("127.0.0.1");
    if (fport <= 0)
        throw std::runtime_error("tracker stand-in: no port");
    fthread = std::thread([this] { fserver->listen_after_bind(); });
    // Posts are accepted once the loop runs; wait for it with a generous bound.
    for (int i = 0; i < 10000 && !fserver->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TTrackerStandIn::~TTrackerStandIn()
{
    Stop();
}

QString TTrackerStandIn::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(fport);
}

QString TTrackerStandIn::CertificateFile() const
{
    return fdir.filePath(QStringLiteral("cert.pem"));
}

QList<TTrackerStandIn::Post> TTrackerStandIn::Posts() const
{
    // The list is copied under the lock, so the caller's copy stays unchanged when further posts
    // arrive.
    std::lock_guard guard(fmutex);
    return fposts;
}

void TTrackerStandIn::SetStatus(int status)
{
    std::lock_guard guard(fmutex);
    fstatus = status;
}

void TTrackerStandIn::Stop()
{
    // After the join the thread is no longer joinable, so the destructor's call does nothing when
    // a test has already stopped the server.
    if (!fthread.joinable())
        return;
    fserver->stop();
    fthread.join();
}
