/*
 * Encrypts passwords with AES-256-GCM into a text that can be stored, and turns such a text back.
 * The stored form is the marker followed by the Base64 of nonce, ciphertext and tag, in that
 * order; Encrypt and Decrypt must agree on it. Encrypt treats a wrong key size or a library
 * failure as an assertion, while Decrypt answers unusable input with nullopt.
 */
#include "services/PasswordCipher.h"

#include "framework/Exception.h"

#include <QStringDecoder>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// 12 bytes is OpenSSL's default nonce length for GCM, so no call sets it. Changing either size
// makes values already stored unreadable.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherCtx NewCtx()
{
    // The deleter frees the context on every way out, early returns and exceptions included.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    VASSERT(ctx != nullptr);
    return ctx;
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    VASSERT_MSG(RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) == 1,
                QStringLiteral("Keine Zufallszahlen verfügbar"));
    return bytes;
}

auto *Bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

auto *Bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

} // namespace

namespace PasswordCipher {

QByteArray NewKey()
{
    return RandomBytes(kKeySize);
}

bool IsEncrypted(const QString &stored)
{
    return stored.startsWith(QLatin1String(kMarker));
}

QString Encrypt(const QString &plain, const QByteArray &key)
{
    VASSERT(key.size() == kKeySize);
    // A fresh nonce for each call: GCM must not use one twice with the same key. Encrypting the
    // same password again therefore gives a different text.
    const QByteArray nonce = RandomBytes(kNonceSize);
    const QByteArray in = plain.toUtf8();
    // GCM adds no padding, so the output is as long as the input. A password of 3 bytes gives 12 +
    // 3 + 16 = 31 bytes, or 44 Base64 characters after the marker.
    QByteArray out(in.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    CipherCtx ctx = NewCtx();
    int len = 0;
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce))
              == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), Bytes(out), &len, Bytes(in), int(in.size())) == 1;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), Bytes(out) + len, &len) == 1;
    // The tag can be fetched only after the final step has computed it.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, Bytes(tag)) == 1;
    VASSERT_MSG(ok, QStringLiteral("Verschlüsselung fehlgeschlagen"));
    return QLatin1String(kMarker) + QString::fromLatin1(QByteArray(nonce + out + tag).toBase64());
}

std::optional<QString> Decrypt(const QString &stored, const QByteArray &key)
{
    if (!IsEncrypted(stored) || key.size() != kKeySize)
        return std::nullopt;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            stored.mid(int(qstrlen(kMarker))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 28 bytes is the least that can be valid: nonce and tag around an empty password. The check
    // also keeps the length computed for the middle part from going negative.
    if (!decoded || (*decoded).size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray nonce = (*decoded).left(kNonceSize);
    const QByteArray in = (*decoded).mid(kNonceSize, (*decoded).size() - kNonceSize - kTagSize);
    QByteArray tag = (*decoded).right(kTagSize);
    QByteArray out(in.size(), Qt::Uninitialized);
    CipherCtx ctx = NewCtx();
    int len = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce))
              == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), Bytes(out), &len, Bytes(in), int(in.size())) == 1;
    // The expected tag has to be set before the final step, which compares against it. Until that
    // step succeeds, out holds unverified bytes and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) == 1;
    // The final step checks the tag: a wrong key or an altered value fails here.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), Bytes(out) + len, &len) == 1;
    if (!ok)
        return std::nullopt;
    // Decoded keeping a leading U+FEFF: it is a character of the password, not a byte order mark.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return QString(decode(out));
}

} // namespace PasswordCipher
