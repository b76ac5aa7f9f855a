#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Stored passwords are encrypted with AES-256-GCM: a fresh random nonce per value, the
// authentication tag appended. The stored text is the marker followed by base64 of
// nonce | cipher text | tag; a value without the marker is an old plain value.
namespace PasswordCipher {

inline constexpr int kKeySize = 32;
inline constexpr const char *kMarker = "{vkenc1}";

QByteArray NewKey();
bool IsEncrypted(const QString &stored);
QString Encrypt(const QString &plain, const QByteArray &key);
// The plain text, or nothing when the value was not encrypted with this key or was altered.
std::optional<QString> Decrypt(const QString &stored, const QByteArray &key);

} // namespace PasswordCipher
