#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The bytes that two tethering managers exchange, without sockets: the discovery datagrams, the
// pairing messages and the sealed frames of a paired connection. Everything read here comes
// from the network, so every reader is strict: a wrong version, a missing or extra member, a
// text that is too long or a size over its cap gives nothing, never a guess.
//
// A connection is paired when each side has proved that it knows the shared secret: each sends
// a random nonce in its hello, then an HMAC-SHA256 under the secret over both nonces and both
// hellos (which carry the ids, text and group), so a proof cannot be replayed on another
// connection or for another identity. The frames after that carry a sequence number and an
// HMAC under a key derived from the secret and both nonces.
namespace TetheringWire {

inline constexpr int kVersion = 1;
// A discovery datagram and a pairing message are small; anything larger is dropped unread.
inline constexpr int kMaxDatagram = 1024;
inline constexpr int kMaxHandshakeMessage = 1024;
// The most a frame of a paired connection may hold, header and MAC included.
inline constexpr int kMaxFrame = 64 * 1024;
inline constexpr int kMaxText = 64;
inline constexpr int kMaxGroup = 32;
inline constexpr int kNonceSize = 16;
inline constexpr int kMacSize = 32;
// Length prefix (4) and sequence number (8) in front of the payload.
inline constexpr int kFrameHeader = 12;

// Who a manager is: its id (new for every start), its app profile's id, text and group.
struct TIdentity
{
    QString managerId;
    QString profileId;
    QString text;
    QString group;
};

// A discovery datagram: a probe asks every manager that hears it to answer; both tell where the
// sender accepts pairing connections.
struct TAnnouncement
{
    enum class TKind { Probe, Answer };
    TKind kind = TKind::Probe;
    TIdentity identity;
    quint16 tcpPort = 0;
};

QByteArray EncodeAnnouncement(const TAnnouncement &announcement);
std::optional<TAnnouncement> ParseAnnouncement(const QByteArray &datagram);

// The first message of each side of a pairing connection.
struct THello
{
    TIdentity identity;
    QByteArray nonce;    // kNonceSize random bytes
    quint16 tcpPort = 0; // where the sender accepts connections, for a later reconnect
};

QByteArray EncodeHello(const THello &hello);
std::optional<THello> ParseHello(const QByteArray &message);

// The second message of each side: its proof.
QByteArray EncodeProof(const QByteArray &proof);
std::optional<QByteArray> ParseProof(const QByteArray &message);

enum class TRole { Initiator, Acceptor };

// The proof of one side. Both hellos go in as the bytes that were sent, so neither side can
// be told one identity and prove another.
QByteArray Proof(const QByteArray &secret, TRole role, const QByteArray &initiatorHello,
                 const QByteArray &acceptorHello);
// Compares two MACs in time that does not depend on where they differ.
bool SameMac(const QByteArray &a, const QByteArray &b);
// The key of the frames of one connection, one per direction.
QByteArray FrameKey(const QByteArray &secret, TRole sender, const QByteArray &initiatorNonce,
                    const QByteArray &acceptorNonce);
QByteArray NewNonce();
bool IsValidId(const QString &id);

// A message of a paired connection.
struct TMessage
{
    enum class TKind { Resource, Shutdown };
    TKind kind = TKind::Resource;
    QString hint;  // the resource's description ("URL", "APP")
    QString value; // the string resource
};

QByteArray EncodeMessage(const TMessage &message);
std::optional<TMessage> ParseMessage(const QByteArray &payload);

// A frame: length, sequence number, payload, MAC over key, sequence number and payload.
// Empty when the frame would be larger than kMaxFrame.
QByteArray SealFrame(const QByteArray &key, quint64 seq, const QByteArray &payload);

// Splits a stream into length-prefixed messages and checks them. Once it has failed it stays
// failed: the connection is to be closed.
class TFrameReader
{
public:
    enum class TMode { Handshake, Sealed };
    enum class TError { None, Oversized, BadMac, Replayed, Truncated };

    explicit TFrameReader(TMode mode = TMode::Handshake)
        : fmode(mode)
    {}

    // Switches to sealed frames under key; the next expected sequence number is 1.
    void StartSealed(const QByteArray &key);
    void Append(const QByteArray &bytes);
    // The next complete message (the payload of a sealed frame); nothing when more bytes are
    // needed or the reader has failed.
    std::optional<QByteArray> Next();
    // Marks the end of the stream: a partial message left over is an error.
    void Finish();
    TError Error() const { return ferror; }
    bool Failed() const { return ferror != TError::None; }
    // Bytes held that do not yet make a message.
    qsizetype Pending() const { return fbuffer.size(); }

private:
    TMode fmode;
    QByteArray fkey;
    QByteArray fbuffer;
    quint64 flastSeq = 0;
    TError ferror = TError::None;
};

// Frames a pairing message with its length.
QByteArray FrameHandshake(const QByteArray &message);

} // namespace TetheringWire
