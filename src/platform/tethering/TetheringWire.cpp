/*
 * Turns identities, announcements, hellos, proofs and messages into compact JSON and back, and
 * packs bytes into length-prefixed frames. The JSON parsers first demand the exact member set
 * through StrictObject and then check the values, so a result is handed out whole or not at all.
 * In a pairing both encoded hellos feed Proof, and their nonces feed FrameKey. After that,
 * SealFrame and a TFrameReader switched by StartSealed must use the same key for a direction and
 * count its frames from 1. Only the reader keeps state between calls: its mode, buffer, key, last
 * number and error.
 */
#include "platform/tethering/TetheringWire.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>
#include <QtEndian>

#include <cmath>

namespace TetheringWire {

namespace {

// Parses a JSON object that has exactly the given members; anything else gives nothing.
std::optional<QJsonObject> StrictObject(const QByteArray &bytes, const QSet<QString> &members)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // Equal counts, together with the test of each key below, mean that both sets of names are the
    // same; an extra member cannot stand in for a missing one.
    if (object.size() != members.size())
        return std::nullopt;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!members.contains(it.key()))
            return std::nullopt;
    return object;
}

std::optional<qint64> WholeNumber(const QJsonValue &value, qint64 lowest, qint64 highest)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested on the double, before the cast, because converting a double that qint64
    // cannot hold is undefined. For a port, 80.0 passes as 80, while 80.5, 0 and 65536 give
    // nothing.
    if (!std::isfinite(number) || std::floor(number) != number || number < double(lowest)
        || number > double(highest))
        return std::nullopt;
    return qint64(number);
}

bool RightVersion(const QJsonObject &object)
{
    return WholeNumber(object.value(QStringLiteral("v")), kVersion, kVersion).has_value();
}

// A device name as the list shows it: one line of printable text.
bool IsValidText(const QString &text)
{
    // The size counts UTF-16 units, so a character outside the basic plane uses up two of the
    // kMaxText units.
    if (text.isEmpty() || text.size() > kMaxText || !text.isValidUtf16())
        return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

bool IsValidGroup(const QString &group)
{
    if (group.isEmpty() || group.size() > kMaxGroup)
        return false;
    // The bound of 128 narrows isLetterOrNumber to ASCII: "ü" is a letter for Qt but is refused
    // here.
    for (const QChar c : group)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-')
            && c != QLatin1Char('_'))
            return false;
    return true;
}

QJsonObject IdentityMembers(const TIdentity &identity)
{
    QJsonObject object;
    object.insert(QStringLiteral("v"), kVersion);
    object.insert(QStringLiteral("manager"), identity.managerId);
    object.insert(QStringLiteral("profile"), identity.profileId);
    object.insert(QStringLiteral("text"), identity.text);
    object.insert(QStringLiteral("group"), identity.group);
    return object;
}

std::optional<TIdentity> ReadIdentity(const QJsonObject &object)
{
    const QJsonValue manager = object.value(QStringLiteral("manager"));
    const QJsonValue profile = object.value(QStringLiteral("profile"));
    const QJsonValue text = object.value(QStringLiteral("text"));
    const QJsonValue group = object.value(QStringLiteral("group"));
    if (!manager.isString() || !profile.isString() || !text.isString() || !group.isString())
        return std::nullopt;
    TIdentity identity{manager.toString(), profile.toString(), text.toString(), group.toString()};
    if (!IsValidId(identity.managerId) || !IsValidId(identity.profileId)
        || !IsValidText(identity.text) || !IsValidGroup(identity.group))
        return std::nullopt;
    return identity;
}

QByteArray Compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Base64 of exactly `size` bytes.
std::optional<QByteArray> FixedBytes(const QJsonValue &value, int size)
{
    if (!value.isString())
        return std::nullopt;
    // Without the abort option Qt skips characters outside the Base64 alphabet, and many different
    // texts would then decode to the same bytes.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

QByteArray Hmac(const QByteArray &key, const QByteArray &data)
{
    // Qt's function takes the data first and the key second, the reverse of this helper. Both are
    // QByteArray, so a swap would still compile.
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// Each part with its length in front, so two different lists never give the same bytes.
QByteArray Joined(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray &part : parts) {
        // {"ab", "c"} gives 00000002 "ab" 00000001 "c", while {"a", "bc"} gives 00000001 "a"
        // 00000002 "bc"; without the lengths both would be "abc".
        char length[4];
        qToBigEndian<quint32>(quint32(part.size()), length);
        out.append(length, 4).append(part);
    }
    return out;
}

QByteArray SeqBytes(quint64 seq)
{
    char bytes[8];
    qToBigEndian<quint64>(seq, bytes);
    return QByteArray(bytes, 8);
}

} // namespace

bool IsValidId(const QString &id)
{
    // QUuid also reads the form in braces, which has 38 characters; the length test leaves only
    // the bare hyphenated form, so one id has no second spelling with braces. The all-zero UUID is
    // refused as null.
    return id.size() == 36 && !QUuid::fromString(id).isNull();
}

QByteArray EncodeAnnouncement(const TAnnouncement &announcement)
{
    QJsonObject object = IdentityMembers(announcement.identity);
    object.insert(QStringLiteral("kind"), announcement.kind == TAnnouncement::TKind::Probe
                                                  ? QStringLiteral("probe")
                                                  : QStringLiteral("answer"));
    object.insert(QStringLiteral("port"), int(announcement.tcpPort));
    return Compact(object);
}

std::optional<TAnnouncement> ParseAnnouncement(const QByteArray &datagram)
{
    if (datagram.size() > kMaxDatagram)
        return std::nullopt;
    const auto object
            = StrictObject(datagram, {"v", "kind", "manager", "profile", "text", "group", "port"});
    if (!object || !RightVersion(*object))
        return std::nullopt;
    TAnnouncement announcement;
    const QJsonValue kind = object->value(QStringLiteral("kind"));
    // Comparing whole QJsonValues also compares their type, so a missing or non-string kind ends
    // in the refusing branch.
    if (kind == QJsonValue(QStringLiteral("probe")))
        announcement.kind = TAnnouncement::TKind::Probe;
    else if (kind == QJsonValue(QStringLiteral("answer")))
        announcement.kind = TAnnouncement::TKind::Answer;
    else
        return std::nullopt;
    const auto identity = ReadIdentity(*object);
    // Port 0 is refused, and 0 is also the default of tcpPort, so a sender has to fill it in
    // before encoding or its datagram is dropped.
    const auto port = WholeNumber(object->value(QStringLiteral("port")), 1, 65535);
    if (!identity || !port)
        return std::nullopt;
    announcement.identity = *identity;
    announcement.tcpPort = quint16(*port);
    return announcement;
}

QByteArray EncodeHello(const THello &hello)
{
    QJsonObject object = IdentityMembers(hello.identity);
    object.insert(QStringLiteral("nonce"), QString::fromLatin1(hello.nonce.toBase64()));
    object.insert(QStringLiteral("port"), int(hello.tcpPort));
    return Compact(object);
}

// Proof works on the hello's bytes as sent, so a caller needs to keep the message itself besides
// the parsed result; a re-encoded hello is no substitute for it.
std::optional<THello> ParseHello(const QByteArray &message)
{
    const auto object
            = StrictObject(message, {"v", "manager", "profile", "text", "group", "nonce", "port"});
    if (!object || !RightVersion(*object))
        return std::nullopt;
    const auto identity = ReadIdentity(*object);
    const auto nonce = FixedBytes(object->value(QStringLiteral("nonce")), kNonceSize);
    const auto port = WholeNumber(object->value(QStringLiteral("port")), 1, 65535);
    if (!identity || !nonce || !port)
        return std::nullopt;
    return THello{*identity, *nonce, quint16(*port)};
}

QByteArray EncodeProof(const QByteArray &proof)
{
    QJsonObject object;
    object.insert(QStringLiteral("v"), kVersion);
    object.insert(QStringLiteral("proof"), QString::fromLatin1(proof.toBase64()));
    return Compact(object);
}

std::optional<QByteArray> ParseProof(const QByteArray &message)
{
    const auto object = StrictObject(message, {"v", "proof"});
    if (!object || !RightVersion(*object))
        return std::nullopt;
    return FixedBytes(object->value(QStringLiteral("proof")), kMacSize);
}

QByteArray Proof(const QByteArray &secret, TRole role, const QByteArray &initiatorHello,
                 const QByteArray &acceptorHello)
{
    // The label makes the two sides' proofs differ over the same hellos, so a side cannot pass by
    // sending back the proof it has just received. Both sides must put the initiator's hello
    // first, whichever role they have themselves.
    const QByteArray label = role == TRole::Initiator ? QByteArrayLiteral("zoq-proof-initiator")
                                                      : QByteArrayLiteral("zoq-proof-acceptor");
    return Hmac(secret, Joined({label, initiatorHello, acceptorHello}));
}

bool SameMac(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are collected with OR and the loop has no early exit: 0x0F against 0x0D leaves
    // 0x02 in diff, and no later byte can clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray FrameKey(const QByteArray &secret, TRole sender, const QByteArray &initiatorNonce,
                    const QByteArray &acceptorNonce)
{
    // The label names the sender, so each direction has its own key and a frame sent back to its
    // sender fails the MAC check. The labels also differ from those in Proof, which keeps these
    // keys apart from the proofs that cross the wire. Fresh nonces give a fresh key, which lets
    // the numbers restart at 1.
    const QByteArray label = sender == TRole::Initiator ? QByteArrayLiteral("zoq-frames-initiator")
                                                        : QByteArrayLiteral("zoq-frames-acceptor");
    return Hmac(secret, Joined({label, initiatorNonce, acceptorNonce}));
}

QByteArray NewNonce()
{
    // The generator fills whole 32-bit words, four for 16 bytes, so kNonceSize must stay a
    // multiple of 4. Every byte is overwritten, which is why the array may start uninitialized.
    QByteArray nonce(kNonceSize, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(nonce.data()),
                                         reinterpret_cast<quint32 *>(nonce.data() + kNonceSize));
    return nonce;
}

QByteArray EncodeMessage(const TMessage &message)
{
    QJsonObject object;
    if (message.kind == TMessage::TKind::Shutdown) {
        object.insert(QStringLiteral("k"), QStringLiteral("bye"));
    } else {
        object.insert(QStringLiteral("k"), QStringLiteral("res"));
        object.insert(QStringLiteral("hint"), message.hint);
        object.insert(QStringLiteral("value"), message.value);
    }
    return Compact(object);
}

std::optional<TMessage> ParseMessage(const QByteArray &payload)
{
    // The two kinds have different member sets, so the set is tried first and "k" is checked
    // afterwards. An object with "k" alone is either "bye" or refused.
    if (const auto bye = StrictObject(payload, {"k"})) {
        if (bye->value(QStringLiteral("k")) == QJsonValue(QStringLiteral("bye")))
            return TMessage{TMessage::TKind::Shutdown, {}, {}};
        return std::nullopt;
    }
    const auto object = StrictObject(payload, {"k", "hint", "value"});
    if (!object || object->value(QStringLiteral("k")) != QJsonValue(QStringLiteral("res")))
        return std::nullopt;
    const QJsonValue hint = object->value(QStringLiteral("hint"));
    const QJsonValue value = object->value(QStringLiteral("value"));
    // The hint must be one non-empty line of at most kMaxText units. The value only has to be a
    // string: it may be empty or have several lines, and the frame size is what limits it.
    if (!hint.isString() || !value.isString() || !IsValidText(hint.toString()))
        return std::nullopt;
    return TMessage{TMessage::TKind::Resource, hint.toString(), value.toString()};
}

QByteArray SealFrame(const QByteArray &key, quint64 seq, const QByteArray &payload)
{
    // The header and MAC take 44 bytes, so the largest payload is 65536 - 44 = 65492 bytes. On an
    // empty result the caller must not use up the sequence number, because the reader fails on a
    // gap.
    const qsizetype total = kFrameHeader + payload.size() + kMacSize;
    if (total > kMaxFrame)
        return {};
    QByteArray frame;
    frame.reserve(total);
    char length[4];
    // The prefix does not count its own 4 bytes: a payload of 10 bytes makes a frame of 54 and a
    // prefix of 50.
    qToBigEndian<quint32>(quint32(total - 4), length);
    frame.append(length, 4);
    const QByteArray seqBytes = SeqBytes(seq);
    frame.append(seqBytes).append(payload);
    frame.append(Hmac(key, seqBytes + payload));
    return frame;
}

QByteArray FrameHandshake(const QByteArray &message)
{
    char length[4];
    qToBigEndian<quint32>(quint32(message.size()), length);
    return QByteArray(length, 4) + message;
}

// The buffer is kept, so bytes that arrived right behind the last pairing message are read as
// sealed frames. Call this after Next has returned that message and before Next is called again.
void TFrameReader::StartSealed(const QByteArray &key)
{
    fmode = TMode::Sealed;
    fkey = key;
    flastSeq = 0;
}

void TFrameReader::Append(const QByteArray &bytes)
{
    if (Failed())
        return;
    fbuffer.append(bytes);
}

// Takes at most one message per call, so one Append may need several calls until nothing comes
// back.
std::optional<QByteArray> TFrameReader::Next()
{
    if (Failed() || fbuffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(fbuffer.constData());
    const qint64 cap = fmode == TMode::Handshake ? kMaxHandshakeMessage : kMaxFrame - 4;
    // A sealed body needs at least 8 bytes of number and 32 of MAC, so 40 is the least and an
    // empty payload is allowed. Lengths below that are reported as Oversized too.
    const qint64 least = fmode == TMode::Handshake ? 0 : kFrameHeader - 4 + kMacSize;
    // The length is checked before waiting for the bytes: a peer cannot make us hold more.
    if (qint64(length) > cap || qint64(length) < least) {
        ferror = TError::Oversized;
        fbuffer.clear();
        return std::nullopt;
    }
    if (fbuffer.size() < 4 + qsizetype(length))
        return std::nullopt;
    QByteArray body = fbuffer.mid(4, length);
    fbuffer.remove(0, 4 + length);
    if (fmode == TMode::Handshake)
        return body;
    const QByteArray seqBytes = body.left(8);
    const QByteArray payload = body.mid(8, body.size() - 8 - kMacSize);
    const QByteArray mac = body.right(kMacSize);
    // The MAC is checked before the number is used, so a forged number is reported as BadMac and
    // never reaches the sequence check.
    if (!SameMac(mac, Hmac(fkey, seqBytes + payload))) {
        ferror = TError::BadMac;
        fbuffer.clear();
        return std::nullopt;
    }
    const quint64 seq = qFromBigEndian<quint64>(seqBytes.constData());
    // Each frame carries the next number: an old frame sent again, or one left out, ends the
    // connection.
    if (seq != flastSeq + 1) {
        ferror = TError::Replayed;
        fbuffer.clear();
        return std::nullopt;
    }
    flastSeq = seq;
    return payload;
}

void TFrameReader::Finish()
{
    // An earlier error is kept. Any bytes left count as truncated, even a complete message, so
    // Next has to be called until it gives nothing before this.
    if (!Failed() && !fbuffer.isEmpty())
        ferror = TError::Truncated;
}

} // namespace TetheringWire
