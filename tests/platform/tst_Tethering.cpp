// The tethering layer: what it reads from the network, and two managers pairing on loopback.

#include "platform/tethering/TetheringManager.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

using namespace Tethering;
using namespace TetheringWire;

namespace {

// Well-formed ids shared by the hand-written announcements and RawInitiator, where kIdA is the
// manager and kIdB the profile.
const QString kIdA = QStringLiteral("0b8f6a3e-5d0c-4c53-9a55-2f1b7d0e4a11");
const QString kIdB = QStringLiteral("7e1f3c22-90ab-4d1e-8f2a-6c3b5d4e9f02");

// A manager on loopback that probes only the given discovery ports.
std::unique_ptr<TTetheringManager> Manager(const QString &text, const QByteArray &secret,
                                           const QString &group = QStringLiteral("zoq"))
{
    auto manager = std::make_unique<TTetheringManager>(text, group);
    TOptions options;
    // Port 0 lets the system pick a free port, so two managers on one machine do not collide. The
    // real number has to be asked for with DiscoveryPort() once the manager is enabled.
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    options.handshakeTimeoutMs = 3000;
    manager->SetOptions(options);
    manager->SetSecret(secret);
    return manager;
}

// Points a manager at the discovery ports of others. Those must be enabled already, as their ports
// are not known before; the tests therefore enable b, call this for a, and enable a last.
void Probes(TTetheringManager &manager, const QList<TTetheringManager *> &others)
{
    // Starts from default options and replaces the whole set, so the loopback settings of
    // Manager() are repeated here. A setting added there is needed here as well.
    TOptions options;
    options.discoveryPort = 0;
    options.broadcast = false;
    options.listenAddress = QHostAddress::LocalHost;
    options.handshakeTimeoutMs = 3000;
    for (TTetheringManager *other : others)
        options.peers.append({QHostAddress::LocalHost, other->DiscoveryPort()});
    manager.SetOptions(options);
}

QStringList Texts(const QList<TRemoteProfile> &profiles)
{
    QStringList texts;
    for (const TRemoteProfile &p : profiles)
        texts.append(p.text);
    return texts;
}

// One side of a pairing written by hand, for frames the real manager would never send.
class RawInitiator
{
public:
    // Runs the whole handshake as the connecting side: hellos are exchanged, then proofs over both
    // hellos, then the frame key is derived. When it succeeds, the manager on the other end can
    // treat this socket as a paired profile.
    explicit RawInitiator(quint16 port, const QByteArray &secret)
        : fsecret(secret)
    {
        fsocket.connectToHost(QHostAddress::LocalHost, port);
        // Blocking is fine here because the system completes a loopback connection for a listening
        // socket by itself. Later answers need the manager's code to run and so go through the
        // event loop.
        QVERIFY(fsocket.waitForConnected(5000));
        // The encoded bytes are kept because both proofs cover exactly what was sent. The group is
        // the one Manager() uses by default.
        fhello = EncodeHello(
                {{kIdA, kIdB, QStringLiteral("Roh"), QStringLiteral("zoq")}, NewNonce(), 1234});
        fsocket.write(FrameHandshake(fhello));
        const QByteArray theirs = ReadHandshake();
        const auto hello = ParseHello(theirs);
        QVERIFY(hello.has_value());
        // Our proof can only be made after their hello has arrived, since it covers both messages.
        fsocket.write(
                FrameHandshake(EncodeProof(Proof(fsecret, TRole::Initiator, fhello, theirs))));
        const auto proof = ParseProof(ReadHandshake());
        QVERIFY(proof.has_value());
        // The acceptor's proof covers the same two hellos in the same order, ours first; only the
        // role differs. Swapping the hellos here would make a correct proof fail.
        QVERIFY(SameMac(*proof, Proof(fsecret, TRole::Acceptor, fhello, theirs)));
        // Both nonces enter the key, so frames sealed for one connection do not fit another.
        fkey = FrameKey(fsecret, TRole::Initiator, ParseHello(fhello)->nonce, hello->nonce);
    }

    // Waits in the event loop: the manager answering runs on this thread.
    QByteArray ReadHandshake()
    {
        // A message is a four-byte big-endian length followed by that many bytes. The first size
        // test must come before the length is read, and the cast keeps the sum from being done in
        // 32 bits.
        auto complete = [this] {
            fbuffer.append(fsocket.readAll());
            return fbuffer.size() >= 4
                   && fbuffer.size() >= 4 + qsizetype(qFromBigEndian<quint32>(fbuffer.constData()));
        };
        // A timeout gives an empty message, which the caller's parse check then reports.
        if (!QTest::qWaitFor(complete, 5000))
            return {};
        const quint32 length = qFromBigEndian<quint32>(fbuffer.constData());
        const QByteArray message = fbuffer.mid(4, length);
        // Only the first message is taken out. One read may already hold the start of the next,
        // which stays in fbuffer for the next call.
        fbuffer.remove(0, 4 + length);
        return message;
    }

    // The caller picks the sequence number, so a test can repeat or skip one. A fresh connection
    // starts at 1.
    QByteArray Frame(quint64 seq, const QString &value)
    {
        return SealFrame(fkey, seq,
                         EncodeMessage({TMessage::TKind::Resource, QStringLiteral("APP"), value}));
    }

    QTcpSocket fsocket;
    QByteArray fsecret;
    QByteArray fhello;
    QByteArray fbuffer;
    // Seals the frames this side sends; tests also use it directly to seal payloads that are no
    // proper message.
    QByteArray fkey;
};

} // namespace

// The first tests feed bytes straight to the parsers and the frame reader. The later ones run real
// managers on loopback, all in this one thread, so each wait has to spin the event loop or the
// other side would never answer. Spies are created before the action they watch, as a signal sent
// earlier would be missed.
class tst_Tethering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void announcementFromTheWireIsRead();
    void badDatagramsAreDropped_data();
    void badDatagramsAreDropped();
    void frameReaderRefusesBadFrames_data();
    void frameReaderRefusesBadFrames();
    void pairedManagersListAndExchange();
    void wrongSecretIsNeverListed();
    void lostConnectionReconnects();
    void remoteShutdownRemovesProfile();
    void badFramesCloseThePairedConnection_data();
    void badFramesCloseThePairedConnection();
};

// Written by hand from the format, so a renamed member fails here.
void tst_Tethering::announcementFromTheWireIsRead()
{
    const QByteArray datagram = R"({"v":1,"kind":"answer","manager":")" + kIdA.toLatin1()
                                + R"(","profile":")" + kIdB.toLatin1()
                                + R"(","text":"Kasse 2","group":"zoq","port":40123})";
    const auto read = ParseAnnouncement(datagram);
    QVERIFY(read.has_value());
    QCOMPARE(read->kind, TAnnouncement::TKind::Answer);
    QCOMPARE(read->identity.managerId, kIdA);
    QCOMPARE(read->identity.profileId, kIdB);
    QCOMPARE(read->identity.text, QStringLiteral("Kasse 2"));
    QCOMPARE(read->identity.group, QStringLiteral("zoq"));
    QCOMPARE(read->tcpPort, quint16(40123));
    // Encoding what was read and parsing it again must keep the text, which ties the encoder to
    // the hand-written format above.
    QCOMPARE(ParseAnnouncement(EncodeAnnouncement(*read))->identity.text, read->identity.text);
}

void tst_Tethering::badDatagramsAreDropped_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // Both ids are valid here, so each row built with them is refused for the one defect in its
    // other members.
    const QByteArray ids
            = R"("manager":")" + kIdA.toLatin1() + R"(","profile":")" + kIdB.toLatin1() + '"';
    auto with = [&](const QByteArray &members) {
        return QByteArray("{" + ids + "," + members + "}");
    };
    // Cutting five bytes removes the end from the t of port onwards, leaving JSON that stops
    // inside a member name.
    QTest::newRow("truncated")
            << with(R"("v":1,"kind":"probe","text":"K","group":"zoq","port":9)").chopped(5);
    QTest::newRow("wrong version")
            << with(R"("v":2,"kind":"probe","text":"K","group":"zoq","port":9)");
    QTest::newRow("unknown kind") << with(
            R"("v":1,"kind":"hello","text":"K","group":"zoq","port":9)");
    QTest::newRow("extra member") << with(
            R"("v":1,"kind":"probe","text":"K","group":"zoq","port":9,"x":1)");
    QTest::newRow("missing port") << with(R"("v":1,"kind":"probe","text":"K","group":"zoq")");
    // The number is whole but above 65535, so it must be refused rather than cut down to 16 bits.
    QTest::newRow("port out of range")
            << with(R"("v":1,"kind":"probe","text":"K","group":"zoq","port":70000)");
    QTest::newRow("port not whole")
            << with(R"("v":1,"kind":"probe","text":"K","group":"zoq","port":9.5)");
    // In a raw string the backslash stays, so this is valid JSON whose decoded text holds a line
    // break. The refusal has to come from checking the text, not from the JSON parser.
    QTest::newRow("text with line break")
            << with(R"("v":1,"kind":"probe","text":"K\nX","group":"zoq","port":9)");
    QTest::newRow("text too long")
            << with(R"("v":1,"kind":"probe","text":")" + QByteArray(kMaxText + 1, 'x')
                    + R"(","group":"zoq","port":9)");
    QTest::newRow("group with blank")
            << with(R"("v":1,"kind":"probe","text":"K","group":"zo q","port":9)");
    // Written out in full because the shared ids always carry a valid manager.
    QTest::newRow("manager no id")
            << QByteArray(R"({"v":1,"kind":"probe","manager":"x","profile":")") + kIdB.toLatin1()
                       + R"(","text":"K","group":"zoq","port":9})";
    // Trailing blanks are legal in JSON and everything else is valid, so only the size can be the
    // reason for refusal.
    QByteArray oversized = with(R"("v":1,"kind":"probe","text":"K","group":"zoq","port":9)");
    oversized.append(QByteArray(kMaxDatagram, ' '));
    QTest::newRow("oversized") << oversized;
}

void tst_Tethering::badDatagramsAreDropped()
{
    QFETCH(QByteArray, datagram);
    QVERIFY(!ParseAnnouncement(datagram).has_value());
}

// Each row gives a byte stream, the number of frames that must come out before the reader stops,
// and the error it must end with. Good frames ahead of a bad one still count.
void tst_Tethering::frameReaderRefusesBadFrames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<int>("error");
    const QByteArray key(32, 'k');
    const QByteArray one = SealFrame(key, 1, "a");
    const QByteArray two = SealFrame(key, 2, "b");
    QByteArray flipped = two;
    // A single flipped bit is enough to break the MAC; the frame before it stays valid.
    flipped[14] = flipped[14] ^ 1;
    QByteArray huge(4, '\0');
    // A length field equal to kMaxFrame is already too large. Only these four bytes are sent, so
    // the reader must refuse on the length alone without waiting for a body.
    qToBigEndian<quint32>(kMaxFrame, huge.data());
    using E = TFrameReader::TError;
    QTest::newRow("two in order") << one + two << 2 << int(E::None);
    QTest::newRow("payload changed") << one + flipped << 1 << int(E::BadMac);
    QTest::newRow("other key") << SealFrame(QByteArray(32, 'x'), 1, "a") << 0 << int(E::BadMac);
    QTest::newRow("replayed") << one + one << 1 << int(E::Replayed);
    // A stream that begins with number 2 leaves a gap where 1 was expected. Gaps and repeats share
    // one error, because only the exact next number is accepted.
    QTest::newRow("one left out") << two << 0 << int(E::Replayed);
    QTest::newRow("length over the cap") << one + huge << 1 << int(E::Oversized);
    // The size is given because the literal starts with zero bytes, at which a plain conversion
    // would stop. The length says 3, too short for a sealed frame.
    QTest::newRow("length under a frame") << QByteArray("\0\0\0\3abc", 7) << 0 << int(E::Oversized);
    // Part of a frame is no error while more bytes may follow; it becomes one only when Finish is
    // called.
    QTest::newRow("truncated") << one + two.left(20) << 1 << int(E::Truncated);
}

void tst_Tethering::frameReaderRefusesBadFrames()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, delivered);
    QFETCH(int, error);
    TFrameReader reader;
    // The same key as in the data rows; only the row with the other key is meant to mismatch.
    reader.StartSealed(QByteArray(32, 'k'));
    int count = 0;
    // Byte by byte, as a slow network would deliver it.
    for (char c : stream) {
        reader.Append(QByteArray(1, c));
        // Next is called until it has nothing more, since appended bytes may complete a frame and
        // the count must include all of them.
        while (reader.Next())
            ++count;
    }
    reader.Finish();
    QCOMPARE(count, delivered);
    QCOMPARE(int(reader.Error()), error);
    // A payload that cannot fit a frame gives an empty result instead of a frame the other side
    // would refuse.
    QVERIFY(SealFrame(QByteArray(32, 'k'), 1, QByteArray(kMaxFrame, 'x')).isEmpty());
}

void tst_Tethering::pairedManagersListAndExchange()
{
    auto a = Manager(QStringLiteral("Kasse 1"), "geheim");
    auto b = Manager(QStringLiteral("Display"), "geheim");
    QVERIFY(b->Enable());
    Probes(*a, {b.get()});
    QVERIFY(a->Enable());
    QSignalSpy ended(a.get(), &TTetheringManager::EndAutoConnect);
    a->AutoConnect(300);
    QVERIFY(ended.wait(10000));
    QCOMPARE(Texts(a->RemoteProfiles()), QStringList{QStringLiteral("Display")});
    // The end of the search is a's view of the pairing. The other side may finish a moment later,
    // so its list is polled.
    QVERIFY(QTest::qWaitFor([&] { return b->RemoteProfiles().size() == 1; }, 5000));
    QCOMPARE(b->RemoteProfiles().first().profileId, a->Identity().profileId);

    QSignalSpy received(b.get(), &TTetheringManager::ResourceReceived);
    QVERIFY(a->SendString(b->Identity().profileId, QStringLiteral("APP"),
                          QStringLiteral("artikel=123")));
    QVERIFY(received.wait(5000));
    QCOMPARE(received[0][0].value<TRemoteProfile>().profileId, a->Identity().profileId);
    QCOMPARE(received[0][1].toString(), QStringLiteral("APP"));
    QCOMPARE(received[0][2].toString(), QStringLiteral("artikel=123"));
    // The text alone already fills the frame limit, so sending must report failure to the caller.
    QVERIFY(!a->SendString(b->Identity().profileId, QStringLiteral("APP"),
                           QString(kMaxFrame, QLatin1Char('x'))));
}

void tst_Tethering::wrongSecretIsNeverListed()
{
    auto a = Manager(QStringLiteral("Kasse 1"), "geheim");
    auto b = Manager(QStringLiteral("Fremd"), "anders");
    QVERIFY(b->Enable());
    Probes(*a, {b.get()});
    QVERIFY(a->Enable());
    QSignalSpy refusedA(a.get(), &TTetheringManager::LinkRefused);
    // The refusal is required on b; on a it may be missing, which is why the reasons below are
    // joined with a check for an empty spy.
    QSignalSpy refusedB(b.get(), &TTetheringManager::LinkRefused);
    QSignalSpy ended(a.get(), &TTetheringManager::EndAutoConnect);
    a->AutoConnect(300);
    QVERIFY(ended.wait(10000));
    QVERIFY(a->RemoteProfiles().isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return !refusedB.isEmpty(); }, 5000));
    QVERIFY(b->RemoteProfiles().isEmpty());
    const QString reasons = (refusedA.isEmpty() ? QString() : refusedA[0][0].toString())
                            + refusedB[0][0].toString();
    // Refusal reasons may end up in front of users or in logs, so neither side's secret may appear
    // in them.
    QVERIFY(!reasons.contains(QLatin1String("geheim")) && !reasons.contains("anders"));
    // With an empty secret a manager must not start at all.
    QVERIFY(Manager(QStringLiteral("Ohne"), QByteArray())->Enable() == false);
}

void tst_Tethering::lostConnectionReconnects()
{
    auto a = Manager(QStringLiteral("Kasse 1"), "geheim");
    auto b = Manager(QStringLiteral("Display"), "geheim");
    QVERIFY(b->Enable());
    Probes(*a, {b.get()});
    QVERIFY(a->Enable());
    QSignalSpy ended(a.get(), &TTetheringManager::EndAutoConnect);
    a->AutoConnect(300);
    QVERIFY(ended.wait(10000));
    // Kept as a copy because the id is needed for several checks while the connection goes down
    // and comes back.
    const QString displayId = b->Identity().profileId;
    QVERIFY(a->IsConnected(displayId));

    // The display's side of the connection breaks without a goodbye.
    for (QTcpSocket *socket : b->findChildren<QTcpSocket *>())
        socket->abort();
    QVERIFY(QTest::qWaitFor([&] { return !a->IsConnected(displayId); }, 5000));
    // A lost connection leaves the profile listed, unlike an announced shutdown. That is what lets
    // Connect find it again by id, while sending fails until then.
    QCOMPARE(Texts(a->RemoteProfiles()), QStringList{QStringLiteral("Display")});
    QVERIFY(!a->SendString(displayId, QStringLiteral("URL"), QStringLiteral("https://x.de")));

    QSignalSpy connected(a.get(), &TTetheringManager::ProfileConnected);
    a->Connect(displayId);
    QVERIFY(connected.wait(5000));
    QVERIFY(a->IsConnected(displayId));
}

// Destroying a manager announces its shutdown to the paired side, which drops the profile entirely
// instead of keeping it for a reconnect.
void tst_Tethering::remoteShutdownRemovesProfile()
{
    auto a = Manager(QStringLiteral("Kasse 1"), "geheim");
    auto b = Manager(QStringLiteral("Display"), "geheim");
    QVERIFY(b->Enable());
    Probes(*a, {b.get()});
    QVERIFY(a->Enable());
    QSignalSpy ended(a.get(), &TTetheringManager::EndAutoConnect);
    a->AutoConnect(300);
    QVERIFY(ended.wait(10000));
    QSignalSpy shutdown(a.get(), &TTetheringManager::RemoteManagerShutdown);
    // Read before the reset, as b no longer exists when the signal is compared.
    const QString managerId = b->Identity().managerId;
    b.reset();
    QVERIFY(shutdown.wait(5000));
    QCOMPARE(shutdown[0][0].toString(), managerId);
    QVERIFY(a->RemoteProfiles().isEmpty());
}

// Rows carry only a name, because the frames need a key that exists only after the handshake in
// the test itself.
void tst_Tethering::badFramesCloseThePairedConnection_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("bad MAC") << "mac";
    QTest::newRow("replayed") << "replay";
    QTest::newRow("oversized") << "oversized";
    QTest::newRow("not a message") << "garbage";
}

void tst_Tethering::badFramesCloseThePairedConnection()
{
    QFETCH(QString, kind);
    auto b = Manager(QStringLiteral("Display"), "geheim");
    QVERIFY(b->Enable());
    QSignalSpy received(b.get(), &TTetheringManager::ResourceReceived);
    QSignalSpy refused(b.get(), &TTetheringManager::LinkRefused);
    RawInitiator raw(b->TcpPort(), "geheim");
    // The raw side finishes its handshake first; b has to list it before frames are sent.
    QVERIFY(QTest::qWaitFor([&] { return b->RemoteProfiles().size() == 1; }, 5000));
    const QByteArray good = raw.Frame(1, QStringLiteral("artikel=1"));
    QByteArray bad;
    if (kind == QLatin1String("mac")) {
        // Number 2 is the right next one, so the changed last byte is the only fault.
        bad = raw.Frame(2, QStringLiteral("artikel=2"));
        bad[bad.size() - 1] = bad[bad.size() - 1] ^ 1;
    } else if (kind == QLatin1String("replay")) {
        // The same bytes again: the MAC is valid, but number 1 has been used.
        bad = good;
    } else if (kind == QLatin1String("oversized")) {
        bad = QByteArray(4, '\0');
        qToBigEndian<quint32>(kMaxFrame + 1, bad.data());
    } else {
        // Key and number are right, yet the payload lacks members of a message. Knowing the secret
        // does not excuse malformed content.
        bad = SealFrame(raw.fkey, 2, "{\"k\":\"res\"}");
    }
    // Both frames go out in one write, so the good one must be delivered even when the bad one
    // arrives right behind it.
    raw.fsocket.write(good + bad);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.size(), 1);
    QVERIFY(QTest::qWaitFor(
            [&] { return raw.fsocket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QVERIFY(!refused.isEmpty());
    // kIdB is the profile id that RawInitiator gave in its hello.
    QVERIFY(!b->IsConnected(kIdB));
    // Counted again after the close, in case the bad frame was delivered late.
    QCOMPARE(received.size(), 1);
}

VELKORA_TEST_GUILESS_MAIN(tst_Tethering)
#include "tst_Tethering.moc"
