/*
 * Finds other managers by UDP probes and answers, pairs with them over TCP by proof of a shared
 * password, and exchanges sealed messages. Enable opens both sockets and must come first;
 * AutoConnect then probes, ReadDatagrams records who was heard, and StartLink or Accept creates a
 * TPeerLink per connection. The link runs the handshake alone and tells the manager through
 * PairedNow, Received and Ended. In the manager, flinks holds the open links, finitiated our own
 * attempts not yet paired, and fpaired the one link in use per remote manager.
 */
#include "platform/tethering/TetheringManager.h"

#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

Q_LOGGING_CATEGORY(lcTethering, "velkora.tethering")

namespace Tethering {

using namespace TetheringWire;

namespace {

// Bounds on what strangers on the network can make us hold.
constexpr int kMaxLinks = 32;
constexpr int kMaxKnownManagers = 64;
// Probes are datagrams and may be lost: a search sends a few.
constexpr int kProbesPerSearch = 3;

// Random, 36 characters, lower case. LinkPaired relies on two managers having different ids that
// both sides order alike.
QString NewId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString Where(const QTcpSocket *socket)
{
    return socket->peerAddress().toString() + QLatin1Char(':')
           + QString::number(socket->peerPort());
}

} // namespace

// One TCP connection to another manager: the pairing, then sealed frames both ways.
class TPeerLink : public QObject
{
    Q_OBJECT

public:
    TPeerLink(QTcpSocket *socket, TRole role, const TIdentity &self, quint16 ownPort,
              const QByteArray &secret, int timeoutMs, QObject *parent)
        : QObject(parent)
        , fsocket(socket)
        , frole(role)
        , fsecret(secret)
    {
        // A socket from the server starts as the server's child; taking it over lets the link
        // outlive the server and frees the socket with the link.
        fsocket->setParent(this);
        // The hello is encoded once and kept, because both proofs are computed over its exact
        // bytes, fresh nonce included.
        fownHello = EncodeHello({self, NewNonce(), ownPort});
        connect(fsocket, &QTcpSocket::readyRead, this, &TPeerLink::Read);
        // A dropped connection or socket error counts as an ordinary end: the empty reason keeps
        // the manager from reporting a refusal.
        connect(fsocket, &QTcpSocket::disconnected, this, [this] { Close(QString()); });
        connect(fsocket, &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError) { Close(QString()); });
        QTimer::singleShot(timeoutMs, this, [this] {
            if (!fpaired)
                Close(QStringLiteral("Kopplung nicht rechtzeitig beendet"));
        });
        // An accepted socket is already connected and may hold data that came before readyRead was
        // hooked up, so it is read at once. The initiator speaks first, as soon as it is
        // connected.
        if (role == TRole::Acceptor)
            Read();
        else if (fsocket->state() == QAbstractSocket::ConnectedState)
            SendHello();
        else
            connect(fsocket, &QTcpSocket::connected, this, &TPeerLink::SendHello);
    }

    // Stays true after the link has closed, so Send tests both flags.
    bool Paired() const { return fpaired; }
    bool Closed() const { return fclosed; }
    TRole Role() const { return frole; }
    const THello &Remote() const { return fremote; }
    QHostAddress PeerAddress() const { return fsocket->peerAddress(); }

    bool Send(const TMessage &message)
    {
        if (!fpaired || fclosed)
            return false;
        // The first frame carries number 1. The counter advances only once a frame exists, so a
        // message that cannot be sealed leaves no gap in the numbering.
        const QByteArray frame = SealFrame(fsendKey, fsendSeq + 1, EncodeMessage(message));
        if (frame.isEmpty())
            return false;
        ++fsendSeq;
        fsocket->write(frame);
        return true;
    }

    // Closes the connection; reason is empty for an ordinary end.
    void Close(const QString &reason)
    {
        if (fclosed)
            return;
        // Set before the socket is touched, so a nested call returns at once and Ended is emitted
        // once per link, whichever way it closes.
        fclosed = true;
        fsocket->disconnect(this);
        fsocket->abort();
        Q_EMIT Ended(this, reason.isEmpty()
                                   ? reason
                                   : reason + QStringLiteral(" (") + fwhere + QLatin1Char(')'));
    }

    // Writes what is queued, then closes.
    void CloseGracefully()
    {
        if (fclosed)
            return;
        fclosed = true;
        fsocket->disconnect(this);
        fsocket->flush();
        fsocket->disconnectFromHost();
        Q_EMIT Ended(this, QString());
    }

Q_SIGNALS:
    void PairedNow(Tethering::TPeerLink *link);
    void Received(Tethering::TPeerLink *link, const TetheringWire::TMessage &message);
    void Ended(Tethering::TPeerLink *link, const QString &reason);

private:
    // The step decides how the next message is parsed. It only moves forward: Hello, Proof,
    // Sealed.
    enum class TStep { Hello, Proof, Sealed };

    void SendHello()
    {
        fwhere = Where(fsocket);
        fsocket->write(FrameHandshake(fownHello));
    }

    void Read()
    {
        // The peer's address is stored while connected, since Close builds its reason after the
        // abort, when the socket no longer knows it.
        if (fwhere.isEmpty())
            fwhere = Where(fsocket);
        freader.Append(fsocket->readAll());
        // One read can bring several messages, and handling any of them may close the link, hence
        // the test before each.
        while (!fclosed) {
            const std::optional<QByteArray> message = freader.Next();
            if (!message)
                break;
            Handle(*message);
        }
        if (!fclosed && freader.Failed())
            Close(freader.Error() == TFrameReader::TError::Oversized
                          ? QStringLiteral("Nachricht zu groß")
                  : freader.Error() == TFrameReader::TError::Replayed
                          ? QStringLiteral("Nachricht wiederholt")
                          : QStringLiteral("Nachricht verfälscht"));
    }

    void Handle(const QByteArray &message)
    {
        switch (fstep) {
        // The order on the wire is initiator hello, acceptor hello, initiator proof, acceptor
        // proof. Each side therefore answers the other's hello differently.
        case TStep::Hello: {
            const std::optional<THello> hello = ParseHello(message);
            if (!hello)
                return Close(QStringLiteral("Ungültige Begrüßung"));
            fremote = *hello;
            // The raw bytes are kept, not a re-encoding, because the proofs must cover exactly
            // what the peer sent.
            fremoteHello = message;
            if (frole == TRole::Acceptor)
                fsocket->write(FrameHandshake(fownHello));
            else
                fsocket->write(FrameHandshake(EncodeProof(OwnProof())));
            fstep = TStep::Proof;
            return;
        }
        case TStep::Proof: {
            const std::optional<QByteArray> proof = ParseProof(message);
            if (!proof || !SameMac(*proof, RemoteProof()))
                return Close(QStringLiteral("Falscher Nachweis des Kennworts"));
            // The acceptor shows its own proof only after the initiator's has been accepted.
            if (frole == TRole::Acceptor)
                fsocket->write(FrameHandshake(EncodeProof(OwnProof())));
            // Both nonces are sorted by role, not by own and remote, so the two ends derive the
            // same keys.
            const QByteArray initiatorNonce
                    = frole == TRole::Initiator ? OwnNonce() : fremote.nonce;
            const QByteArray acceptorNonce = frole == TRole::Acceptor ? OwnNonce() : fremote.nonce;
            const TRole other = frole == TRole::Initiator ? TRole::Acceptor : TRole::Initiator;
            // Each direction has its own key, named by the sender's role: our sending key is the
            // one the peer reads with. The reader must switch to sealed frames here, before Read
            // asks it for the next message.
            fsendKey = FrameKey(fsecret, frole, initiatorNonce, acceptorNonce);
            freader.StartSealed(FrameKey(fsecret, other, initiatorNonce, acceptorNonce));
            // The secret is needed no more on this connection.
            fsecret.fill('\0');
            fsecret.clear();
            fstep = TStep::Sealed;
            // Set before the signal, so that a listener can already send from its handler.
            fpaired = true;
            Q_EMIT PairedNow(this);
            return;
        }
        case TStep::Sealed: {
            const std::optional<TMessage> parsed = ParseMessage(message);
            if (!parsed)
                return Close(QStringLiteral("Ungültige Nachricht"));
            Q_EMIT Received(this, *parsed);
            return;
        }
        }
    }

    QByteArray OwnNonce() const { return ParseHello(fownHello)->nonce; }
    const QByteArray &InitiatorHello() const
    {
        return frole == TRole::Initiator ? fownHello : fremoteHello;
    }
    const QByteArray &AcceptorHello() const
    {
        return frole == TRole::Acceptor ? fownHello : fremoteHello;
    }
    // Needs fsecret, so neither proof can be computed after the Proof step has cleared it. The
    // hellos go in by role, initiator first, which gives both ends the same input.
    QByteArray OwnProof() const { return Proof(fsecret, frole, InitiatorHello(), AcceptorHello()); }
    QByteArray RemoteProof() const
    {
        const TRole other = frole == TRole::Initiator ? TRole::Acceptor : TRole::Initiator;
        return Proof(fsecret, other, InitiatorHello(), AcceptorHello());
    }

    QTcpSocket *fsocket;
    TRole frole;
    QByteArray fsecret;
    QByteArray fownHello;
    QByteArray fremoteHello;
    THello fremote;
    TFrameReader freader;
    TStep fstep = TStep::Hello;
    QByteArray fsendKey;
    quint64 fsendSeq = 0;
    bool fpaired = false;
    bool fclosed = false;
    QString fwhere;
};

// Both ids are made anew for each manager object, so a restarted program appears to others as a
// new manager.
TTetheringManager::TTetheringManager(const QString &text, const QString &group, QObject *parent)
    : QObject(parent)
    , fidentity{NewId(), NewId(), text.left(kMaxText), group}
{
    fautoConnectTimer = new QTimer(this);
    fautoConnectTimer->setSingleShot(true);
    // A single-shot timer is already inactive when it fires, which lets MaybeEndAutoConnect pass
    // its timer test here. If an attempt is still running, the search ends later, when that link
    // pairs or closes.
    connect(fautoConnectTimer, &QTimer::timeout, this, [this] {
        fprobeTimer->stop();
        MaybeEndAutoConnect();
    });
    fprobeTimer = new QTimer(this);
    connect(fprobeTimer, &QTimer::timeout, this, &TTetheringManager::Probe);
}

TTetheringManager::~TTetheringManager()
{
    // Done here while the members still exist, because closing the links calls back into
    // LinkClosed.
    Shutdown();
}

bool TTetheringManager::Enable()
{
    if (fenabled)
        return true;
    if (fsecret.isEmpty()) {
        ferrorText = QStringLiteral("Für Tethering ist kein Kennwort eingerichtet.");
        return false;
    }
    // Both sockets stay in local variables until both are open, so a failure leaves the manager
    // disabled with no half-open state, and Enable can be tried again.
    auto *udp = new QUdpSocket(this);
    if (!udp->bind(foptions.listenAddress, foptions.discoveryPort,
                   QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        ferrorText = QStringLiteral("Tethering: Port %1 ist nicht verfügbar (%2).")
                             .arg(foptions.discoveryPort)
                             .arg(udp->errorString());
        delete udp;
        return false;
    }
    auto *server = new QTcpServer(this);
    // Port 0 lets the system pick a free port; the others learn it from the announcements and the
    // hello.
    if (!server->listen(foptions.listenAddress, 0)) {
        ferrorText = QStringLiteral("Tethering: keine Verbindungen möglich (%1).")
                             .arg(server->errorString());
        delete udp;
        delete server;
        return false;
    }
    fudp = udp;
    fserver = server;
    connect(fudp, &QUdpSocket::readyRead, this, &TTetheringManager::ReadDatagrams);
    connect(fserver, &QTcpServer::newConnection, this, &TTetheringManager::Accept);
    fenabled = true;
    ferrorText.clear();
    return true;
}

quint16 TTetheringManager::DiscoveryPort() const
{
    return fudp ? fudp->localPort() : 0;
}

quint16 TTetheringManager::TcpPort() const
{
    return fserver ? fserver->serverPort() : 0;
}

void TTetheringManager::AutoConnect(int timeoutMs)
{
    if (!fenabled)
        return;
    fautoConnecting = true;
    Probe();
    // With 3000 ms the first probe goes out at once and the next ones 1000 ms apart. The lower
    // bound of 1 matters below 3 ms, where the division gives 0 and the timer would fire without
    // pause.
    fprobeTimer->start(qMax(1, timeoutMs / kProbesPerSearch));
    fautoConnectTimer->start(timeoutMs);
}

void TTetheringManager::Probe()
{
    if (!fudp)
        return;
    const QByteArray probe
            = EncodeAnnouncement({TAnnouncement::TKind::Probe, fidentity, TcpPort()});
    for (const auto &[address, port] : foptions.peers)
        fudp->writeDatagram(probe, address, port);
    if (!foptions.broadcast)
        return;
    // With a configured port of 0 the system chose one, and the broadcast goes to that same
    // number.
    const quint16 port = foptions.discoveryPort ? foptions.discoveryPort : DiscoveryPort();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::CanBroadcast))
            continue;
        const auto entries = interface.addressEntries();
        // Entries without a broadcast address, such as IPv6 ones, are passed over.
        for (const QNetworkAddressEntry &entry : entries)
            if (!entry.broadcast().isNull())
                fudp->writeDatagram(probe, entry.broadcast(), port);
    }
}

void TTetheringManager::ReadDatagrams()
{
    while (fudp && fudp->hasPendingDatagrams()) {
        // The spare byte reveals oversized datagrams: one of exactly kMaxDatagram bytes passes,
        // while a longer one is cut to kMaxDatagram + 1 and dropped.
        QByteArray datagram(kMaxDatagram + 1, Qt::Uninitialized);
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 size = fudp->readDatagram(datagram.data(), datagram.size(), &from, &fromPort);
        if (size < 0 || size > kMaxDatagram)
            continue;
        datagram.truncate(size);
        const std::optional<TAnnouncement> announcement = ParseAnnouncement(datagram);
        // Our own broadcast can come back to us and is recognised by our id.
        if (!announcement || announcement->identity.managerId == fidentity.managerId)
            continue;
        if (announcement->kind == TAnnouncement::TKind::Probe)
            fudp->writeDatagram(
                    EncodeAnnouncement({TAnnouncement::TKind::Answer, fidentity, TcpPort()}), from,
                    fromPort);
        HeardOf(*announcement, from);
    }
}

// A manager that answers our search is paired at once; one that only probes pairs with us
// itself, so two searching at once do not both start.
void TTetheringManager::HeardOf(const TAnnouncement &announcement, const QHostAddress &from)
{
    const QString &id = announcement.identity.managerId;
    // When the table is full, new managers are ignored, but the address of a known one is still
    // refreshed.
    if (!faddresses.contains(id) && faddresses.size() >= kMaxKnownManagers)
        return;
    faddresses.insert(id, {from, announcement.tcpPort});
    if (announcement.kind == TAnnouncement::TKind::Answer && fautoConnecting)
        StartLink(id);
}

void TTetheringManager::StartLink(const QString &managerId)
{
    // At most one link per manager is started from here. The kMaxLinks bound counts accepted and
    // started links together, paired or not.
    if (fpaired.contains(managerId) || finitiated.contains(managerId) || flinks.size() >= kMaxLinks
        || !faddresses.contains(managerId))
        return;
    const auto [address, port] = faddresses.value(managerId);
    auto *socket = new QTcpSocket;
    auto *link = new TPeerLink(socket, TRole::Initiator, fidentity, TcpPort(), fsecret,
                               foptions.handshakeTimeoutMs, this);
    // The link is filed and its signals are connected before the connection attempt starts, so
    // that even an early failure reaches LinkClosed.
    finitiated.insert(managerId, link);
    Adopt(link);
    socket->connectToHost(address, port);
}

void TTetheringManager::Accept()
{
    while (fserver && fserver->hasPendingConnections()) {
        QTcpSocket *socket = fserver->nextPendingConnection();
        if (flinks.size() >= kMaxLinks) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Adopt(new TPeerLink(socket, TRole::Acceptor, fidentity, TcpPort(), fsecret,
                            foptions.handshakeTimeoutMs, this));
    }
}

void TTetheringManager::Adopt(TPeerLink *link)
{
    flinks.append(link);
    connect(link, &TPeerLink::PairedNow, this, &TTetheringManager::LinkPaired);
    connect(link, &TPeerLink::Received, this, &TTetheringManager::LinkMessage);
    connect(link, &TPeerLink::Ended, this, &TTetheringManager::LinkClosed);
}

int TTetheringManager::ProfileIndex(const QString &managerId) const
{
    for (int i = 0; i < fprofiles.size(); ++i)
        if (fprofiles[i].managerId == managerId)
            return i;
    return -1;
}

void TTetheringManager::LinkPaired(TPeerLink *link)
{
    const TIdentity &remote = link->Remote().identity;
    if (remote.managerId == fidentity.managerId)
        return link->Close(QStringLiteral("Verbindung mit sich selbst"));
    // Searched by link, not by id: the entry was filed under the announced id, and the hello may
    // name another.
    for (auto it = finitiated.begin(); it != finitiated.end(); ++it)
        if (it.value() == link) {
            finitiated.erase(it);
            break;
        }
    if (TPeerLink *existing = fpaired.value(remote.managerId); existing && !existing->Closed()) {
        // Both sides paired with each other at once: both keep the connection that the manager
        // with the smaller id started, and drop the other.
        const QString &initiatorOfNew
                = link->Role() == TRole::Initiator ? fidentity.managerId : remote.managerId;
        const QString &initiatorOfOld
                = existing->Role() == TRole::Initiator ? fidentity.managerId : remote.managerId;
        // If our id is "a" and the remote one "b", the link we started survives on both sides,
        // whichever paired first. If both links have the same initiator, the ids are equal and the
        // newer link replaces the older.
        if (initiatorOfOld < initiatorOfNew) {
            link->Close(QString());
            MaybeEndAutoConnect();
            return;
        }
        // LinkClosed runs inside this call and takes the old link out of fpaired before the new
        // one goes in.
        existing->Close(QString());
    }
    fpaired.insert(remote.managerId, link);
    // The port comes from the hello, because the remote port of an accepted connection is not the
    // one the peer listens on.
    if (faddresses.contains(remote.managerId) || faddresses.size() < kMaxKnownManagers)
        faddresses.insert(remote.managerId, {link->PeerAddress(), link->Remote().tcpPort});
    const TRemoteProfile profile{remote.managerId, remote.profileId, remote.text, remote.group};
    const int index = ProfileIndex(remote.managerId);
    if (index < 0)
        fprofiles.append(profile);
    else
        fprofiles[index] = profile;
    Q_EMIT ProfileConnected(profile);
    MaybeEndAutoConnect();
}

void TTetheringManager::LinkMessage(TPeerLink *link, const TMessage &message)
{
    const QString managerId = link->Remote().identity.managerId;
    // Only the link filed for this manager may deliver; one that has been replaced is ignored.
    if (fpaired.value(managerId) != link)
        return;
    const int index = ProfileIndex(managerId);
    if (index < 0)
        return;
    if (message.kind == TMessage::TKind::Shutdown) {
        // A manager that says goodbye is forgotten entirely, before the signal goes out. After a
        // mere loss of connection its profile and address stay, so Connect can reach it again.
        fpaired.remove(managerId);
        fprofiles.removeAt(index);
        faddresses.remove(managerId);
        link->Close(QString());
        Q_EMIT RemoteManagerShutdown(managerId);
        return;
    }
    Q_EMIT ResourceReceived(fprofiles[index], message.hint, message.value);
}

// Every link ends here, whether refused, lost, replaced or shut down. The maps are searched by
// link, so closing a replaced one cannot remove its successor.
void TTetheringManager::LinkClosed(TPeerLink *link, const QString &reason)
{
    flinks.removeOne(link);
    for (auto it = finitiated.begin(); it != finitiated.end(); ++it)
        if (it.value() == link) {
            finitiated.erase(it);
            break;
        }
    for (auto it = fpaired.begin(); it != fpaired.end(); ++it)
        if (it.value() == link) {
            fpaired.erase(it);
            break;
        }
    // Deleted later, because this runs inside a method of the link itself.
    link->deleteLater();
    if (!reason.isEmpty()) {
        qCInfo(lcTethering, "Verbindung geschlossen: %s", qUtf8Printable(reason));
        Q_EMIT LinkRefused(reason);
    }
    MaybeEndAutoConnect();
}

// The search is over when its time has run out and no attempt of ours is still open. Each event
// that can settle the last of these conditions calls this.
void TTetheringManager::MaybeEndAutoConnect()
{
    if (!fautoConnecting || fautoConnectTimer->isActive() || !finitiated.isEmpty())
        return;
    // Cleared before the signals, so the end is reported once per search and a listener may start
    // a new one.
    fautoConnecting = false;
    Q_EMIT EndProfilesDiscovery();
    Q_EMIT EndAutoConnect();
}

bool TTetheringManager::IsConnected(const QString &profileId) const
{
    for (const TRemoteProfile &profile : fprofiles)
        if (profile.profileId == profileId) {
            const TPeerLink *link = fpaired.value(profile.managerId);
            return link && !link->Closed();
        }
    return false;
}

// Does nothing for an unknown or already connected profile. The attempt runs on its own; success
// shows as ProfileConnected.
void TTetheringManager::Connect(const QString &profileId)
{
    for (const TRemoteProfile &profile : fprofiles)
        if (profile.profileId == profileId && !IsConnected(profileId)) {
            StartLink(profile.managerId);
            return;
        }
}

// The description is cut to kMaxText, the value is not. True means the frame was handed to the
// socket, not that it arrived.
bool TTetheringManager::SendString(const QString &profileId, const QString &description,
                                   const QString &value)
{
    for (const TRemoteProfile &profile : fprofiles)
        if (profile.profileId == profileId) {
            TPeerLink *link = fpaired.value(profile.managerId);
            return link
                   && link->Send({TMessage::TKind::Resource, description.left(kMaxText), value});
        }
    return false;
}

void TTetheringManager::Shutdown()
{
    fautoConnectTimer->stop();
    fprobeTimer->stop();
    // Cleared before the links close, otherwise the last LinkClosed would report the end of a
    // search that was broken off.
    fautoConnecting = false;
    // A copy is walked, because each closing link removes itself from flinks.
    const QList<TPeerLink *> links = flinks;
    for (TPeerLink *link : links) {
        // Only a paired link has a key to seal the goodbye with; the others are just closed.
        if (link->Paired())
            link->Send({TMessage::TKind::Shutdown, {}, {}});
        link->CloseGracefully();
    }
    delete fudp;
    fudp = nullptr;
    delete fserver;
    fserver = nullptr;
    fenabled = false;
}

} // namespace Tethering

#include "TetheringManager.moc"
