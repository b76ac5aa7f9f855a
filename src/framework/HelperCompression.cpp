// The compressed-payload members of THelperStrings: documents (PDF) that the server sends as
// Base64 text of a zlib stream.
#include "framework/HelperStrings.h"

#include <QFileInfo>
#include <QSaveFile>

#include <atomic>

#include <zlib.h>

namespace {

// Atomic because the limit may be changed on one thread while another one reads it.
std::atomic<qint64> gMaxInflatedSize{THelperStrings::kDefaultMaxInflatedSize};

constexpr int kChunkSize = 64 * 1024;

// Ends the inflater on every way out.
class Inflater
{
public:
    // If this throws, the destructor does not run, so inflateEnd is called only for a stream that
    // was started.
    Inflater()
    {
        // Window bits 15: the zlib format only; raw deflate and gzip fail their header check.
        if (inflateInit2(&fstream, 15) != Z_OK)
            throw Exception(QStringLiteral("Der Entpacker konnte nicht gestartet werden."));
    }
    ~Inflater() { inflateEnd(&fstream); }
    // zlib's internal state belongs to this one z_stream; two copies would both try to end it.
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    z_stream &Stream() { return fstream; }

private:
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's default
    // allocator, and the input fields.
    z_stream fstream{};
};

// Shows the bare file name without its folder, unlike WriteError, which shows the path as passed.
Exception CorruptError(const QString &fileName)
{
    return Exception(QStringLiteral("Die Datei \"%1\" konnte nicht entpackt werden: die Daten "
                                    "sind beschädigt oder unvollständig.")
                             .arg(QFileInfo(fileName).fileName()));
}

Exception WriteError(const QString &fileName, const QString &reason)
{
    return Exception(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                             .arg(fileName, reason));
}

} // namespace

namespace THelperStrings {

qint64 MaxInflatedSize()
{
    return gMaxInflatedSize.load();
}

void SetMaxInflatedSize(qint64 bytes)
{
    // A limit of 0 would refuse every payload that inflates to at least one byte.
    VASSERT(bytes > 0);
    gMaxInflatedSize.store(bytes);
}

void Decompress(const QString &base64, const QString &fileName)
{
    const QByteArray compressed = CreateStreamFrom(base64);
    // Read once, so a change of the limit during the run does not affect this file.
    const qint64 limit = MaxInflatedSize();

    Inflater inflater;
    z_stream &zs = inflater.Stream();
    // zlib declares its input pointer non-const but inflate only reads from it. The compressed
    // array must stay alive and unchanged until the loop ends.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());

    // QSaveFile writes beside the target and renames only on commit(); leaving this scope by an
    // error discards the temporary file, so an existing target is never half overwritten.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(fileName, file.errorString());

    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    qint64 total = 0;
    int ret = Z_OK;
    // Only the stream's own end marker finishes the loop, not the end of the input. Each pass
    // offers a fresh output buffer, so a call that can make no progress returns Z_BUF_ERROR
    // instead of looping forever; empty input fails that way on the first pass.
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
        zs.avail_out = uInt(chunk.size());
        ret = inflate(&zs, Z_NO_FLUSH);
        // Z_BUF_ERROR: the input ended before the stream did (truncated payload).
        if (ret != Z_OK && ret != Z_STREAM_END)
            throw CorruptError(fileName);
        // avail_out counts down from the chunk size: 60000 left of 65536 means 5536 bytes were
        // produced.
        const qint64 produced = chunk.size() - qint64(zs.avail_out);
        total += produced;
        // Checked before the chunk is written, so a small payload that inflates enormously stops
        // early and never puts more than the limit into the temporary file.
        if (total > limit) {
            throw Exception(QStringLiteral("Die Datei \"%1\" ist entpackt größer als die "
                                           "erlaubten %2 MB und wurde nicht gespeichert.")
                                    .arg(QFileInfo(fileName).fileName())
                                    .arg(limit / (1024 * 1024)));
        }
        if (produced > 0 && file.write(chunk.constData(), produced) != produced)
            throw WriteError(fileName, file.errorString());
    }
    // Errors may surface only here, when the remaining data is flushed and the file renamed, so
    // success is not certain before this returns true.
    if (!file.commit())
        throw WriteError(fileName, file.errorString());
}

// The same loop as in Decompress, but it collects the result in memory, takes raw bytes instead of
// Base64 and uses the caller's limit rather than the global one.
QByteArray InflateToMemory(const QByteArray &compressed, qint64 limit)
{
    Inflater inflater;
    z_stream &zs = inflater.Stream();
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    QByteArray out;
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    int ret = Z_OK;
    while (ret != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
        zs.avail_out = uInt(chunk.size());
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END)
            throw Exception(QStringLiteral("Die Daten konnten nicht entpackt werden: sie sind "
                                           "beschädigt oder unvollständig."));
        const qint64 produced = chunk.size() - qint64(zs.avail_out);
        // Tested before appending, so out never grows beyond limit; a result of exactly limit
        // bytes is still accepted.
        if (out.size() + produced > limit)
            throw Exception(QStringLiteral("Die Daten sind entpackt größer als die erlaubten %1 "
                                           "KB und wurden nicht geladen.")
                                    .arg(limit / 1024));
        out.append(chunk.constData(), produced);
    }
    return out;
}

// Does the same as Decompress, with the same limit and errors.
void UnzippAndDecompress(const QString &base64, const QString &fileName)
{
    Decompress(base64, fileName);
}

} // namespace THelperStrings
