// What other devices send to app tethering: discovery datagrams, pairing messages and sealed
// frames. A datagram, hello or message that reads is written back and reads the same, and its
// texts stay one short line; the frame reader, fed the input in two pieces, never hands out
// more than arrived and never more than one frame's payload.

#include "FuzzSupport.h"

#include "platform/tethering/TetheringWire.h"

using namespace TetheringWire;

namespace {

bool OneLine(const QString &text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))
           && text.size() <= kMaxText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzBytes(data, size);

    if (const auto read = ParseAnnouncement(input)) {
        FUZZ_CHECK(input.size() <= kMaxDatagram);
        FUZZ_CHECK(OneLine(read->identity.text) && IsValidId(read->identity.managerId));
        FUZZ_CHECK(read->tcpPort > 0);
        const auto again = ParseAnnouncement(EncodeAnnouncement(*read));
        FUZZ_CHECK(again && again->identity.text == read->identity.text
                   && again->identity.group == read->identity.group
                   && again->tcpPort == read->tcpPort && again->kind == read->kind);
    }
    if (const auto hello = ParseHello(input)) {
        FUZZ_CHECK(hello->nonce.size() == kNonceSize && OneLine(hello->identity.text));
        const auto again = ParseHello(EncodeHello(*hello));
        FUZZ_CHECK(again && again->nonce == hello->nonce
                   && again->identity.profileId == hello->identity.profileId);
    }
    if (const auto message = ParseMessage(input)) {
        FUZZ_CHECK(OneLine(message->hint));
        const auto again = ParseMessage(EncodeMessage(*message));
        FUZZ_CHECK(again && again->value == message->value && again->hint == message->hint);
    }

    const QByteArray key(32, 'k');
    TFrameReader reader;
    reader.StartSealed(key);
    const qsizetype half = input.size() / 2;
    qsizetype delivered = 0;
    for (const QByteArray &piece : {input.left(half), input.mid(half)}) {
        reader.Append(piece);
        while (const auto payload = reader.Next()) {
            FUZZ_CHECK(payload->size() <= kMaxFrame - kFrameHeader - kMacSize);
            delivered += payload->size() + kFrameHeader + kMacSize;
        }
    }
    FUZZ_CHECK(delivered <= input.size());
    return 0;
}
