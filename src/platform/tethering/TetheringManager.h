#pragma once

#include "platform/tethering/TetheringWire.h"

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>

class QTcpServer;
class QTimer;
class QUdpSocket;

namespace Tethering {

class TPeerLink;

// Where a manager looks for others and waits for them.
struct TOptions
{
    // The UDP port of the probes and answers; 0 takes a free one (tests).
    quint16 discoveryPort = 2020;
    // Probed besides the broadcast addresses: other devices, or other programs on this machine.
    QList<QPair<QHostAddress, quint16>> peers;
    // Whether probes go to every up interface's broadcast address.
    bool broadcast = true;
    // Where discovery and pairing listen.
    QHostAddress listenAddress = QHostAddress::AnyIPv4;
    // A pairing that has not finished by then is given up.
    int handshakeTimeoutMs = 5000;
};

// A companion's app profile, known once its manager has paired with this one.
struct TRemoteProfile
{
    QString managerId;
    QString profileId;
    QString text;
    QString group;
};

// The app-tethering manager with its one app profile, on Qt Network: discovery by UDP probes,
// pairing over TCP with the shared secret, string resources in sealed frames. A remote profile
// is listed only after its manager has proved the secret; everything received comes with the
// paired profile that sent it. Lives on the GUI thread; all signals come from the event loop.
class TTetheringManager : public QObject
{
    Q_OBJECT

public:
    // text: the app profile's text (the device name); group: its group.
    TTetheringManager(const QString &text, const QString &group, QObject *parent = nullptr);
    // Tells every paired manager that this one is going away.
    ~TTetheringManager() override;

    const TetheringWire::TIdentity &Identity() const { return fidentity; }
    void SetOptions(const TOptions &options) { foptions = options; }
    // The shared secret; without one nothing is paired.
    void SetSecret(const QByteArray &secret) { fsecret = secret; }

    bool Enabled() const { return fenabled; }
    // Opens the discovery and pairing sockets; false, with ErrorText, when that fails.
    bool Enable();
    QString ErrorText() const { return ferrorText; }
    quint16 DiscoveryPort() const;
    quint16 TcpPort() const;

    // Probes for other managers for timeoutMs and pairs with each that answers;
    // EndProfilesDiscovery and EndAutoConnect follow once the pairings begun have ended.
    void AutoConnect(int timeoutMs);
    // The paired managers' profiles, in the order they first paired.
    QList<TRemoteProfile> RemoteProfiles() const { return fprofiles; }
    bool IsConnected(const QString &profileId) const;
    // Starts a connection attempt to a known profile that is not connected.
    void Connect(const QString &profileId);
    // Sends a string resource to a connected profile; false when it is not connected or the
    // resource does not fit into one frame.
    bool SendString(const QString &profileId, const QString &description, const QString &value);
    // Says goodbye to every paired manager and closes the sockets.
    void Shutdown();

Q_SIGNALS:
    void EndProfilesDiscovery();
    void EndAutoConnect();
    // A profile's manager paired (first time or again after the connection was lost).
    void ProfileConnected(const Tethering::TRemoteProfile &profile);
    // A paired manager said goodbye; its profile is no longer listed.
    void RemoteManagerShutdown(const QString &managerId);
    void ResourceReceived(const Tethering::TRemoteProfile &sender, const QString &hint,
                          const QString &value);
    // A connection was closed for a reason of its own (wrong secret, bad frame, ...): the text
    // names the reason and the peer's address, never a secret.
    void LinkRefused(const QString &reason);

private:
    void ReadDatagrams();
    void Probe();
    void HeardOf(const TetheringWire::TAnnouncement &announcement, const QHostAddress &from);
    void StartLink(const QString &managerId);
    void Accept();
    void Adopt(TPeerLink *link);
    void LinkPaired(TPeerLink *link);
    void LinkMessage(TPeerLink *link, const TetheringWire::TMessage &message);
    void LinkClosed(TPeerLink *link, const QString &reason);
    void MaybeEndAutoConnect();
    int ProfileIndex(const QString &managerId) const;

    TetheringWire::TIdentity fidentity;
    TOptions foptions;
    QByteArray fsecret;
    bool fenabled = false;
    QString ferrorText;
    QUdpSocket *fudp = nullptr;
    QTcpServer *fserver = nullptr;
    QTimer *fautoConnectTimer = nullptr;
    QTimer *fprobeTimer = nullptr;
    bool fautoConnecting = false;
    // Where each manager heard of accepts connections.
    QMap<QString, QPair<QHostAddress, quint16>> faddresses;
    QList<TRemoteProfile> fprofiles;
    QList<TPeerLink *> flinks;             // owned through Qt parenthood
    QMap<QString, TPeerLink *> fpaired;    // by manager id
    QMap<QString, TPeerLink *> finitiated; // pairings we started that are still running
};

} // namespace Tethering
