/*
 * Runs the static TConnectionManager against a Connections.ini in a temporary home and a
 * credential store in memory. Tests write profiles through the manager, then look at the result
 * from two sides: through the manager again, and in the file itself by IniFile or as raw bytes.
 * Handing over a key store with SetKeyStore also stands for a new program run, because the manager
 * then fetches the key afresh and no longer knows passwords it held just in memory. init() must
 * therefore set up both folder and store before a test touches the manager, whose state is shared
 * by all tests.
 */
#include "services/ConnectionManager.h"
#include "services/IniFile.h"
#include "services/PasswordCipher.h"

#include "services/TempAppFolder.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The values are given by position: webservice, user, password, velkorauser, velkorapass,
// kundenick. Sample("a") has the password "ws pass&=a", with characters that an INI file or a
// parameter list could misread. The fixed beginnings "ws pass" and "geheim" are what the tests
// search for in the file's bytes, so a change here must be made there too.
TConnectionData Sample(const QString &tag)
{
    return {"https://server/" + tag, "wsuser",      "ws pass&=" + tag, "anna",
            "geheim;'\"" + tag,      "kunde-" + tag};
}

// A file that cannot be opened gives empty bytes instead of an error.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_ConnectionManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempAppFolder> ffolder;
    // Shared with the manager, so a test can switch `available` or `hasKey` while the manager is
    // using the store, and can read the `reads` counter afterwards.
    std::shared_ptr<MemoryKeyStore> fstore;

    // Usable between init() and cleanup() only, as it dereferences ffolder.
    QString ConnectionsIni() const { return ffolder->File("Connections.ini"); }

private Q_SLOTS:
    void init()
    {
        ffolder = std::make_unique<TempAppFolder>();
        fstore = std::make_shared<MemoryKeyStore>();
        TConnectionManager::SetKeyStore(fstore);
    }

    // The old folder has to go before the next init(). There make_unique builds the new
    // TempAppFolder before the assignment destroys an old one, whose destructor would then set the
    // base back to the real home after the new folder had set its own.
    void cleanup() { ffolder.reset(); }

    // Slash, backslash and umlaut are plain parts of a profile name. "Filiale" is thus no profile
    // although "Filiale/Nord" exists, while a lookup in other case finds it.
    void profilesAreStoredAndListed()
    {
        QVERIFY(TConnectionManager::IsEmpty());
        TConnectionManager::SetConnection("Filiale/Nord", Sample("a"));
        TConnectionManager::SetConnection("Lager\\Süd", Sample("b"));
        TConnectionManager::SetConnection("leer", {"https://x", "", "", "", "", ""});

        QVERIFY(!TConnectionManager::IsEmpty());
        QStringList names;
        TConnectionManager::GetConnectionNames(names);
        // The names come back in the order they were stored and in their original spelling.
        QCOMPARE(names, (QStringList{"Filiale/Nord", "Lager\\Süd", "leer"}));
        QVERIFY(TConnectionManager::IsConnection("filiale/nord"));
        QVERIFY(!TConnectionManager::IsConnection("Filiale"));

        const TConnectionData a = TConnectionManager::GetConnectionData("Filiale/Nord");
        QCOMPARE(a.webservice, Sample("a").webservice);
        QCOMPARE(a.password, Sample("a").password);
        QCOMPARE(a.velkorapass, Sample("a").velkorapass);
        QCOMPARE(a.kundenick, Sample("a").kundenick);
        const TConnectionData empty = TConnectionManager::GetConnectionData("leer");
        QCOMPARE(empty.password, QString());
        QCOMPARE(empty.velkorapass, QString());

        // The six keys in their order, passwords sealed.
        const IniFile ini = IniFile::Load(ConnectionsIni());
        QCOMPARE(ini.Keys("Filiale/Nord"),
                 (QStringList{"webservice", "user", "password", "velkorauser", "velkorapass",
                              "kundenick"}));
        // An unknown profile raises EAssertionFailed. A missing key in a known profile does not:
        // it reads as an empty string, as the rename test below shows.
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed, TConnectionManager::GetConnectionData("fehlt"));
        QVERIFY_THROWS_EXCEPTION(EAssertionFailed,
                                 TConnectionManager::GetConnectionSetting("fehlt", "webshop"));
    }

    void lastConnectionFollowsRenameAndRemove_data()
    {
        QTest::addColumn<QString>("op"); // rename | remove
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lastBefore");
        QTest::addColumn<QString>("lastAfter");
        QTest::newRow("rename the last one") << "rename"
                                             << "A/1"
                                             << "A/1"
                                             << "Neu/Name";
        QTest::newRow("rename another one") << "rename"
                                            << "B"
                                            << "A/1"
                                            << "A/1";
        QTest::newRow("remove the last one") << "remove"
                                             << "A/1"
                                             << "A/1"
                                             << "";
        // The stored name is "A/1", so "a/1" has to match it both when the profile is removed and
        // when the last connection is cleared.
        QTest::newRow("remove the last one, other case") << "remove"
                                                         << "a/1"
                                                         << "A/1"
                                                         << "";
        QTest::newRow("remove another one") << "remove"
                                            << "B"
                                            << "A/1"
                                            << "A/1";
    }

    // The remembered last connection changes only if the operation hits that very profile: a
    // rename moves it to the new name, a removal empties it.
    void lastConnectionFollowsRenameAndRemove()
    {
        QFETCH(QString, op);
        QFETCH(QString, target);
        QFETCH(QString, lastBefore);
        QFETCH(QString, lastAfter);
        TConnectionManager::SetConnection("A/1", Sample("a"));
        TConnectionManager::SetConnection("B", Sample("b"));
        TConnectionManager::SetLastConnection(lastBefore);

        if (op == "rename")
            TConnectionManager::RenameConnection(target, "Neu/Name");
        else
            TConnectionManager::RemoveConnection(target);

        QCOMPARE(TConnectionManager::GetLastConnection(), lastAfter);
        QVERIFY(!TConnectionManager::IsConnection(target));
        if (op == "rename") {
            // Both passwords must still open under the new section name, not just be copied as
            // text.
            const TConnectionData moved = TConnectionManager::GetConnectionData("Neu/Name");
            const TConnectionData expected = Sample(target == "B" ? "b" : "a");
            QCOMPARE(moved.password, expected.password);
            QCOMPARE(moved.velkorapass, expected.velkorapass);
            QCOMPARE(moved.webservice, expected.webservice);
        }
    }

    // A rename carries over the six profile keys and drops extra ones such as "webshop". The
    // lookup with "WEBSHOP" also shows that key names ignore case.
    void renameKeepsOnlyTheSixKeys()
    {
        TConnectionManager::SetConnection("alt", Sample("a"));
        TConnectionManager::SetConnectionSetting("alt", "webshop", "3");
        QCOMPARE(TConnectionManager::GetConnectionSetting("alt", "WEBSHOP"), QString("3"));
        TConnectionManager::RenameConnection("alt", "neu");
        QCOMPARE(TConnectionManager::GetConnectionSetting("neu", "webshop"), QString());
        QCOMPARE(TConnectionManager::GetConnectionData("neu").user, QString("wsuser"));
    }

    // Both profiles get the same sample, so that the sealed forms of one password can be compared:
    // equal text in the file would reveal equal passwords.
    void passwordsAreNeverStoredInTheClear()
    {
        TConnectionManager::SetConnection("p", Sample("a"));
        TConnectionManager::SetConnection("q", Sample("a"));
        // The general setter has to seal a password key as well, not only SetConnection.
        TConnectionManager::SetConnectionSetting("q", "velkorapass", "extra");
        const QByteArray bytes = FileBytes(ConnectionsIni());
        QVERIFY(!bytes.contains("ws pass"));
        QVERIFY(!bytes.contains("geheim"));
        QVERIFY(!bytes.contains("extra"));
        const IniFile ini = IniFile::Load(ConnectionsIni());
        const QString p = ini.ReadString("p", "password");
        QVERIFY(PasswordCipher::IsEncrypted(p));
        QVERIFY(p != ini.ReadString("q", "password")); // a fresh nonce per value

        // A later run with the same key store reads them back.
        fstore->reads = 0;
        // Setting the same store again drops the key held so far. The counter was put to 0 just
        // before, and two reads of sealed values from different profiles must then raise it to 1,
        // not 2.
        TConnectionManager::SetKeyStore(fstore);
        QCOMPARE(TConnectionManager::GetConnectionData("p").password, Sample("a").password);
        QCOMPARE(TConnectionManager::GetConnectionSetting("q", "velkorapass"), QString("extra"));
        QVERIFY(TConnectionManager::TakeSecretNotices().isEmpty());
        QCOMPARE(fstore->reads, 1); // the key is fetched once per run
    }

    void plainPasswordOfAnOlderVersionReadsAndIsSealed_data()
    {
        QTest::addColumn<QByteArray>("section"); // as it stands between the brackets
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << QByteArray("alt") << QString("klartext");
        // Hand-written files: the profile is listed under these names and must open.
        QTest::newRow("blanks around the name") << QByteArray(" alt ") << QString("klartext");
        QTest::newRow("lone CR in the name") << QByteArray("a\rlt") << QString("klartext");
        // U+FEFF is also the byte order mark; inside a value it belongs to the password and must
        // survive reading and sealing.
        QTest::newRow("password starting with U+FEFF")
                << QByteArray("alt") << QString(QChar(0xFEFF)) + "klartext";
    }

    // Reading a profile is enough to seal a plain password in the file. The rest of the file has
    // to stay byte for byte as it was: the comment line, the section's own spelling, the empty
    // password and the extra key.
    void plainPasswordOfAnOlderVersionReadsAndIsSealed()
    {
        QFETCH(QByteArray, section);
        QFETCH(QString, password);
        const QByteArray old = "; von Hand\r\n[" + section
                               + "]\r\nwebservice=https://s\r\npassword=" + password.toUtf8()
                               + "\r\nvelkorapass=\r\nwebshop=7\r\n";
        // Nothing has been stored yet in this test, so the program's folder is made here before
        // the file is written into it.
        QVERIFY(QDir().mkpath(ffolder->Home() + "/VelkoraMobile"));
        AppFolder::WriteFileAtomically(ConnectionsIni(), old);

        QStringList names;
        TConnectionManager::GetConnectionNames(names);
        QCOMPARE(names.size(), 1);
        // The name is taken from the list, not from the test row, because the two may differ, for
        // example for "[ alt ]". What the list offers must open.
        const TConnectionData data = TConnectionManager::GetConnectionData(names.first());
        QCOMPARE(data.password, password);
        QCOMPARE(data.velkorapass, QString());

        const QByteArray now = FileBytes(ConnectionsIni());
        QVERIFY(!now.contains("klartext"));
        // For the row with blanks the head still has to read "[ alt ]", so sealing may not rewrite
        // the section line. An empty velkorapass stays empty and gets no sealed form.
        const QByteArray head
                = "; von Hand\r\n[" + section + "]\r\nwebservice=https://s\r\npassword={vkenc1}";
        QVERIFY(now.startsWith(head));
        QVERIFY(now.endsWith("\r\nvelkorapass=\r\nwebshop=7\r\n"));
        // This second read goes through the sealed value, whereas the first one found plain text.
        QCOMPARE(TConnectionManager::GetConnectionData(names.first()).password, password);
    }

    // Without a credential store the passwords live in the manager's memory: the file holds none,
    // yet reading and renaming the profile in the same run still give them.
    void withoutKeyStorePasswordsLastOnlyThisRun()
    {
        fstore->available = false;
        TConnectionManager::SetConnection("p", Sample("a"));

        QVERIFY(!FileBytes(ConnectionsIni()).contains("ws pass"));
        QCOMPARE(IniFile::Load(ConnectionsIni()).ReadString("p", "password"), QString());
        QCOMPARE(TConnectionManager::GetConnectionData("p").password, Sample("a").password);
        TConnectionManager::RenameConnection("p", "r");
        QCOMPARE(TConnectionManager::GetConnectionData("r").velkorapass, Sample("a").velkorapass);
        QVERIFY(!TConnectionManager::PasswordsAreRemembered());
        const QStringList notices = TConnectionManager::TakeSecretNotices();
        // One notice covers both passwords of the profile. Taking the notices empties the list,
        // and a further profile in the same run adds none.
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().contains("nicht gespeichert"));
        TConnectionManager::SetConnection("s", Sample("b"));
        QVERIFY(TConnectionManager::TakeSecretNotices().isEmpty()); // told once

        // The next run does not know them.
        TConnectionManager::SetKeyStore(fstore);
        QCOMPARE(TConnectionManager::GetConnectionData("r").password, QString());
    }

    // While the key is out of reach the password reads as empty, but that empty reading must not
    // be written back. The rename has to move the sealed text unchanged, so that it opens again
    // under the new name once the store returns.
    void sealedPasswordWithoutKeyStoreIsKeptNotDestroyed()
    {
        TConnectionManager::SetConnection("p", Sample("a"));
        const QString sealed = IniFile::Load(ConnectionsIni()).ReadString("p", "password");
        fstore->available = false;
        TConnectionManager::SetKeyStore(fstore);
        QCOMPARE(TConnectionManager::GetConnectionData("p").password, QString());
        TConnectionManager::RenameConnection("p", "q");
        fstore->available = true;
        TConnectionManager::SetKeyStore(fstore);
        QCOMPARE(IniFile::Load(ConnectionsIni()).ReadString("q", "password"), sealed);
        QCOMPARE(TConnectionManager::GetConnectionData("q").password, Sample("a").password);
    }

    void passwordSealedWithALostKeyReadsEmptyWithNotice_data()
    {
        QTest::addColumn<bool>("tamper");
        QTest::newRow("key lost") << false;
        QTest::newRow("value altered") << true;
    }

    void passwordSealedWithALostKeyReadsEmptyWithNotice()
    {
        QFETCH(bool, tamper);
        TConnectionManager::SetConnection("p", Sample("a"));
        if (tamper) {
            IniFile ini = IniFile::Load(ConnectionsIni());
            QString v = ini.ReadString("p", "password");
            // 'A' becomes 'B' and any other character becomes 'A', so the value differs in every
            // case. Its length and the marker at its start stay as they were.
            v[v.size() - 3] = v[v.size() - 3] == 'A' ? 'B' : 'A';
            ini.WriteString("p", "password", v);
            ini.Save(ConnectionsIni());
        } else {
            // From now on ReadKey() reports NotFound, although the old key bytes are still in the
            // store object.
            fstore->hasKey = false; // the keyring was reset
        }
        // Needed in both cases to begin a new run; the key fetched while storing the profile would
        // otherwise still be at hand.
        TConnectionManager::SetKeyStore(fstore);
        const TConnectionData data = TConnectionManager::GetConnectionData("p");
        QCOMPARE(data.password, QString());
        // The altered character spoils one value, so the other password still opens. A lost key
        // takes both.
        QCOMPARE(data.velkorapass, tamper ? Sample("a").velkorapass : QString());
        const QStringList notices = TConnectionManager::TakeSecretNotices();
        // Even with two unreadable passwords there is one notice, which names the profile in
        // quotes.
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().contains("\"p\""));
    }

    // "abcdefgh" is itself a valid result of eight letters, which makes it a name the generator
    // has to avoid. The names drawn in the loop are not stored, so each is checked against this
    // one profile.
    void newNameIsEightLettersAndUnused()
    {
        TConnectionManager::SetConnection("abcdefgh", Sample("a"));
        const QRegularExpression letters("^[A-Za-z]{8}$");
        for (int i = 0; i < 20; ++i) {
            const QString name = TConnectionManager::GetNewConnName();
            QVERIFY2(letters.match(name).hasMatch(), qPrintable(name));
            QVERIFY(!TConnectionManager::IsConnection(name));
        }
    }
};

// The test class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included
// after it.
VELKORA_TEST_GUILESS_MAIN(tst_ConnectionManager)
#include "tst_ConnectionManager.moc"
