/*
 * Makes and checks salted password hashes with OpenSSL's PBKDF2. Both directions share one
 * derivation, and the stored text carries its own iteration count and salt, so a check can repeat
 * what was done when the hash was made.
 */
#include "core/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// For new hashes only: Verify takes the count from the stored text, so a change here leaves
// existing hashes valid.
constexpr int kIterations = 100000;

QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                      iterations, EVP_sha256(), int(out.size()),
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

} // namespace

namespace PasswordHash {

QString Make(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size()));
    // Hex never contains a "$", so Verify's split finds exactly four parts.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(kIterations)
            .arg(QString::fromLatin1(salt.toHex()),
                 QString::fromLatin1(Derive(password, salt, kIterations).toHex()));
}

bool Verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    // toInt() gives 0 for text that is no number, which is refused below.
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (iterations <= 0 || expected.size() != 32)
        return false;
    const QByteArray actual = Derive(password, salt, iterations);
    // Takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(actual.constData(), expected.constData(), 32) == 0;
}

} // namespace PasswordHash
