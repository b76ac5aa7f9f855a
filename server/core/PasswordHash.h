#pragma once

#include <QString>

// Stored passwords: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
namespace PasswordHash {

QString Make(const QString &password);
bool Verify(const QString &password, const QString &stored);

} // namespace PasswordHash
