/*
 * Reads and writes one secret through asynchronous keychain jobs, made synchronous by RunJob, and
 * reduces the outcome to a status or a bool.
 */
#include "services/SecretKeyStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace {

void RunJob(QKeychain::Job &job)
{
    // The answer may come before the loop runs; the flag keeps the loop from waiting forever.
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    if (!done)
        loop.exec();
}

} // namespace

TKeychainKeyStore::TKeychainKeyStore(QString service, QString key)
    : fservice(std::move(service))
    , fkey(std::move(key))
{}

ISecretKeyStore::TReadResult TKeychainKeyStore::ReadKey()
{
    QKeychain::ReadPasswordJob job(fservice);
    // The job lives on the stack and its result is read after it has finished, so it must not
    // delete itself.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(fkey);
    RunJob(job);
    switch (job.error()) {
    case QKeychain::NoError:
        return {TReadStatus::Found, job.binaryData()};
    case QKeychain::EntryNotFound:
        return {TReadStatus::NotFound, {}};
    default:
        // Kept apart from NotFound, so a caller can tell a store that failed to answer from one
        // that holds no key yet.
        return {TReadStatus::Unavailable, {}};
    }
}

bool TKeychainKeyStore::WriteKey(const QByteArray &key)
{
    QKeychain::WritePasswordJob job(fservice);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(fkey);
    job.setBinaryData(key);
    RunJob(job);
    return job.error() == QKeychain::NoError;
}
