#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class SSLServer;
}

// An issue tracker as far as error reports see it: an HTTPS server on a free loopback port
// with a self-signed certificate made now, whose insertion page "/insert_bug.aspx" takes form
// posts and records them. Stop() takes it down, so the same address then refuses connections.
class TTrackerStandIn
{
public:
    struct Post
    {
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    TTrackerStandIn();
    ~TTrackerStandIn();

    int Port() const { return fport; }
    // "127.0.0.1:<port>", the form of the tracker host setting.
    QString Host() const;
    // The certificate (PEM), for a test that trusts it.
    QString CertificateFile() const;
    // Every post received so far, oldest first.
    QList<Post> Posts() const;
    // The status the insertion page answers with (200 unless set).
    void SetStatus(int status);
    void Stop();

private:
    QTemporaryDir fdir;
    std::unique_ptr<httplib::SSLServer> fserver;
    std::thread fthread;
    int fport = 0;
    mutable std::mutex fmutex;
    QList<Post> fposts;
    int fstatus = 200;
};
