#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the key that encrypts stored passwords lives: the platform's credential store. Behind
// an interface so that tests use a store of their own.
class ISecretKeyStore
{
public:
    enum class TReadStatus { Found, NotFound, Unavailable };
    struct TReadResult
    {
        TReadStatus Status = TReadStatus::Unavailable;
        QByteArray Key;
    };

    virtual ~ISecretKeyStore() = default;
    virtual TReadResult ReadKey() = 0;
    // False when the store did not take the key.
    virtual bool WriteKey(const QByteArray &key) = 0;
};

// The platform's credential store through QtKeychain (Secret Service on Linux). The key is kept
// as binary data under the service "VelkoraMobile". The calls wait for the store's answer in a
// local event loop, so they must run on a thread with an event dispatcher (the GUI thread). The
// library's plain-text fallback is switched off: no store means no key.
class TKeychainKeyStore : public ISecretKeyStore
{
public:
    explicit TKeychainKeyStore(QString service = QStringLiteral("VelkoraMobile"),
                               QString key = QStringLiteral("connections-key"));
    TReadResult ReadKey() override;
    bool WriteKey(const QByteArray &key) override;

private:
    QString fservice;
    QString fkey;
};
