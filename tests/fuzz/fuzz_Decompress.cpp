// Compressed documents (Base64 text of a zlib stream, written to a file). Whatever arrives, the
// target file holds exactly the inflated stream, or the call raises Exception and an older file
// of that name stays as it was; nothing beyond the size limit is written.

#include "FuzzSupport.h"

#include "framework/HelperStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <zlib.h>

namespace {

constexpr qint64 kLimit = 1 << 20;

// The stream inflated by zlib directly, up to its end; nothing when it is not a whole stream
// within the limit.
std::optional<QByteArray> Inflated(const QByteArray &compressed)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    QByteArray out;
    char chunk[16384];
    int ret = Z_OK;
    while (ret == Z_OK && out.size() <= kLimit) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        ret = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    }
    inflateEnd(&zs);
    if (ret != Z_STREAM_END || out.size() > kLimit)
        return std::nullopt;
    return out;
}

QByteArray FileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the form of the rest: the Base64 text as it arrives, or the bytes of
    // a stream that are sent as Base64 (so the fuzzer reaches the inflater more often).
    if (size == 0)
        return 0;
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    const QString base64 = QString::fromLatin1(data[0] & 1 ? rest : rest.toBase64());

    static const bool limited = (THelperStrings::SetMaxInflatedSize(kLimit), true);
    (void)limited;
    static QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("beleg.pdf"));
    const QByteArray old("eine ältere Datei");
    {
        QFile f(target);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
    }

    std::optional<QByteArray> compressed;
    try {
        compressed = THelperStrings::CreateStreamFrom(base64);
    } catch (const Exception &) {
    }
    std::optional<QByteArray> expected;
    if (compressed)
        expected = Inflated(*compressed);
    try {
        THelperStrings::Decompress(base64, target);
    } catch (const Exception &) {
        FUZZ_CHECK(!expected);
        FUZZ_CHECK(FileContent(target) == old);
        return 0;
    }
    FUZZ_CHECK(expected.has_value());
    FUZZ_CHECK(FileContent(target) == *expected);
    return 0;
}
