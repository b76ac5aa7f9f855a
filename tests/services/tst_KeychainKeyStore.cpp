#include "services/ConnectionManager.h"
#include "services/PasswordCipher.h"
#include "services/SecretKeyStore.h"

#include "services/TempAppFolder.h"
#include "support/TestMain.h"

#include <qt6keychain/keychain.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>

// The platform's credential store itself. CTest runs this twice: once as it is (on a build
// machine without a session bus: the store is unavailable) and, where dbus-run-session and
// gnome-keyring are installed, once inside a private session with an unlocked keyring.
class tst_KeychainKeyStore : public QObject
{
    Q_OBJECT

    const QString fservice
            = QStringLiteral("VelkoraMobileTest-%1").arg(QCoreApplication::applicationPid());

    static bool HasSessionBus() { return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"); }

private Q_SLOTS:
    void withoutSessionBusTheStoreIsUnavailableAtOnce()
    {
        if (HasSessionBus())
            QSKIP("a session bus is present");
        QElapsedTimer timer;
        timer.start();
        TKeychainKeyStore store(fservice);
        QCOMPARE(store.ReadKey().Status, ISecretKeyStore::TReadStatus::Unavailable);
        QVERIFY(!store.WriteKey(PasswordCipher::NewKey()));
        QVERIFY(timer.elapsed() < 5000);

        // The profiles then keep passwords for this run only and say so.
        TempAppFolder folder;
        TConnectionManager::SetKeyStore(std::make_shared<TKeychainKeyStore>(fservice));
        TConnectionManager::SetConnection("p", {"https://s", "u", "pw", "anna", "geheim", "k"});
        QCOMPARE(TConnectionManager::GetConnectionData("p").velkorapass, QString("geheim"));
        QCOMPARE(TConnectionManager::TakeSecretNotices().size(), 1);
    }

    void keyringKeepsTheKey()
    {
        if (!HasSessionBus())
            QSKIP("no session bus");
        TKeychainKeyStore store(fservice);
        const ISecretKeyStore::TReadResult before = store.ReadKey();
        if (before.Status == ISecretKeyStore::TReadStatus::Unavailable)
            QSKIP("no credential store answers on this session bus");
        QCOMPARE(before.Status, ISecretKeyStore::TReadStatus::NotFound);
        const QByteArray key = PasswordCipher::NewKey();
        QVERIFY(store.WriteKey(key));
        const ISecretKeyStore::TReadResult after = TKeychainKeyStore(fservice).ReadKey();
        QCOMPARE(after.Status, ISecretKeyStore::TReadStatus::Found);
        QCOMPARE(after.Key, key);
    }

    void cleanupTestCase()
    {
        if (!HasSessionBus())
            return;
        QKeychain::DeletePasswordJob job(fservice);
        job.setAutoDelete(false);
        job.setKey(QStringLiteral("connections-key"));
        QEventLoop loop;
        connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        job.start();
        loop.exec();
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_KeychainKeyStore)
#include "tst_KeychainKeyStore.moc"
