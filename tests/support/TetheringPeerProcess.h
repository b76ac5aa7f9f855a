#pragma once

// The companion app of the tethering tests as a second process (TetheringPeer.cpp): started
// with a text, group and secret, probing the given discovery ports on loopback.

#include <QProcess>
#include <QStringList>

class TTetheringPeerProcess
{
public:
    struct Args
    {
        QString text;
        QString group = QStringLiteral("zoq");
        QString secret;
        QList<quint16> probe; // discovery ports on 127.0.0.1
    };

    // Starts the peer and waits until it listens; false when it does not come up.
    bool Start(const Args &args);
    ~TTetheringPeerProcess();

    void Command(const QString &line);
    // Waits until a line of output starts with prefix and gives it; empty after the time.
    QString WaitFor(const QString &prefix, int timeoutMs = 20000);
    // Every line it has written so far.
    QStringList Lines();
    // Says goodbye ("quit") and waits for the process to end.
    bool Quit();

    quint16 DiscoveryPort() const { return fdiscoveryPort; }
    quint16 TcpPort() const { return ftcpPort; }

private:
    QProcess fprocess;
    QStringList flines;
    QByteArray fpartial;
    quint16 fdiscoveryPort = 0;
    quint16 ftcpPort = 0;
};
