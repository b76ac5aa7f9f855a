#include "services/IniFile.h"

#include "services/TempAppFolder.h"

#include "framework/Exception.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

class tst_IniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unchangedFileRoundTripsByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("comments, blanks, odd names")
                << QByteArray("; head comment\n# other comment\n\n[a/b]\nwebservice=https://x/y?"
                              "a=b\n  spaced key = value with blanks  \n[a\\b]\nnot a key line\n"
                              "user=\n\n[]\n=no key\n");
        QTest::newRow("CRLF, BOM, no final line end")
                << QByteArray("\xEF\xBB\xBF[Connections]\r\nLastConnection=Filiale 1\r\nx=1");
        QTest::newRow("mixed line ends, umlauts") << QByteArray("[Größe]\r\nkey=äöü\nk2=\r\n");
        QTest::newRow("duplicate sections and keys") << QByteArray("[s]\nk=1\nk=2\n[S]\nk=3\n");
    }

    void unchangedFileRoundTripsByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(IniFile::FromBytes(bytes).ToBytes(), bytes);
    }

    void readsRegardlessOfCaseAndOddSectionNames()
    {
        const IniFile ini = IniFile::FromBytes("[Prof/One]\nWebService=a=b\n[x\\y]\n"
                                               "user= padded \n[s]\nk=1\n[S]\nk=2\nj=3\n");
        QCOMPARE(ini.Sections(), (QStringList{"Prof/One", "x\\y", "s"}));
        QVERIFY(ini.SectionExists("prof/one"));
        QCOMPARE(ini.ReadString("PROF/ONE", "webservice"), QString("a=b"));
        QCOMPARE(ini.ReadString("X\\Y", "USER"), QString(" padded "));
        QCOMPARE(ini.ReadString("x\\y", "missing", "fallback"), QString("fallback"));
        QCOMPARE(ini.ReadString("s", "k"), QString("1")); // first of a doubled key
        QCOMPARE(ini.ReadString("s", "j"), QString("3")); // a doubled section reads as one
    }

    void changesTouchOnlyTheirLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("op"); // write | delete | erase
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("replace in place, case-insensitive")
                << QByteArray("; c\n[ABC]\nKey=old\n# keep\nother=1\n") << "write"
                << "abc"
                << "key"
                << "new" << QByteArray("; c\n[ABC]\nkey=new\n# keep\nother=1\n");
        QTest::newRow("new key before the blank line of the next section")
                << QByteArray("[a]\nx=1\n; note\n\n[b]\ny=2\n") << "write"
                << "a"
                << "z"
                << "3" << QByteArray("[a]\nx=1\n; note\nz=3\n\n[b]\ny=2\n");
        QTest::newRow("new section at the end, set apart")
                << QByteArray("[a]\r\nx=1") << "write"
                << "p/q\\r"
                << "user"
                << "u" << QByteArray("[a]\r\nx=1\r\n\r\n[p/q\\r]\r\nuser=u\r\n");
        QTest::newRow("new key in the last section without final line end")
                << QByteArray("[a]\nx=1") << "write"
                << "a"
                << "y"
                << "" << QByteArray("[a]\nx=1\ny=\n");
        QTest::newRow("new key after a last line ending in a lone CR")
                << QByteArray("[a]\nx=1\r") << "write"
                << "a"
                << "y"
                << "2" << QByteArray("[a]\nx=1\r\ny=2\n");
        // A value that ends in a CR before that lone CR keeps it.
        QTest::newRow("new key after a last value ending in a CR")
                << QByteArray("[a]\nx=1\r\r") << "write"
                << "a"
                << "y"
                << "2" << QByteArray("[a]\nx=1\r\r\ny=2\n");
        QTest::newRow("replace in a section with blanks around its name")
                << QByteArray("[ alt ]\npassword=x\n") << "write"
                << " alt "
                << "password"
                << "y" << QByteArray("[ alt ]\npassword=y\n");
        QTest::newRow("replace in a section with a CR in its name")
                << QByteArray("[a\rb]\r\nKey=x\r\n") << "write"
                << "a\rb"
                << "key"
                << "y" << QByteArray("[a\rb]\r\nkey=y\r\n");
        QTest::newRow("new key in a section with blanks around its name")
                << QByteArray("[ alt ]\npassword=x\n") << "write"
                << " alt "
                << "user"
                << "u" << QByteArray("[ alt ]\npassword=x\nuser=u\n");
        // A key that begins with a byte-order mark (after a blank in the file) keeps it once the
        // write puts it at the start of its line.
        QTest::newRow("replace a key that begins with a byte-order mark")
                << QByteArray("[a]\n \xEF\xBB\xBFk=1\n") << "write"
                << "a" << QString(QChar(0xFEFF)) + QLatin1Char('k') << "2"
                << QByteArray("[a]\n\xEF\xBB\xBFk=2\n");
        QTest::newRow("value with ini syntax stays one value")
                << QByteArray() << "write"
                << "s"
                << "k"
                << "[x]=;#" << QByteArray("[s]\nk=[x]=;#\n");
        QTest::newRow("delete key") << QByteArray("[a]\nx=1\nX=2\ny=3\n") << "delete"
                                    << "a"
                                    << "x"
                                    << "" << QByteArray("[a]\ny=3\n");
        QTest::newRow("erase every section of the name")
                << QByteArray("; top\n[a]\nx=1\n\n[b]\ny=2\n\n[A]\nz=3\n") << "erase"
                << "a"
                << ""
                << "" << QByteArray("; top\n[b]\ny=2\n\n");
    }

    void changesTouchOnlyTheirLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, op);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        IniFile ini = IniFile::FromBytes(before);
        if (op == "write")
            ini.WriteString(section, key, value);
        else if (op == "delete")
            ini.DeleteKey(section, key);
        else
            ini.EraseSection(section);
        QCOMPARE(ini.ToBytes(), after);
        // What was written is what a fresh reader sees.
        if (op == "write") {
            QCOMPARE(IniFile::FromBytes(after).ReadString(section, key), value);
            // and every other value of the file reads as before
            const IniFile old = IniFile::FromBytes(before);
            for (const QString &s : old.Sections())
                for (const QString &k : old.Keys(s))
                    if (s.compare(section, Qt::CaseInsensitive) != 0
                        || k.compare(key, Qt::CaseInsensitive) != 0)
                        QCOMPARE(IniFile::FromBytes(after).ReadString(s, k), old.ReadString(s, k));
        }
    }

    void lineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("value") << "s"
                               << "k"
                               << "a\n[evil]\npassword=x";
        QTest::newRow("value CR") << "s"
                                  << "k"
                                  << "a\rb";
        QTest::newRow("section") << "s\n[t]"
                                 << "k"
                                 << "v";
        QTest::newRow("key with =") << "s"
                                    << "k=x"
                                    << "v";
        QTest::newRow("empty key") << "s"
                                   << ""
                                   << "v";
    }

    void lineBreaksAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        IniFile ini = IniFile::FromBytes("[s]\nk=1\n");
        QVERIFY_THROWS_EXCEPTION(Exception, ini.WriteString(section, key, value));
        QCOMPARE(ini.ToBytes(), QByteArray("[s]\nk=1\n"));
    }

    void saveReplacesTheFileOwnerOnly()
    {
        TempAppFolder folder;
        const QString path = AppFolder::FilePath("t.ini");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[a]\nx=1\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                   | QFileDevice::ReadOther));

        IniFile ini = IniFile::Load(path);
        ini.WriteString("a", "y", "2");
        ini.Save(path);

        QCOMPARE(IniFile::Load(path).ToBytes(), QByteArray("[a]\nx=1\ny=2\n"));
        QCOMPARE(FileMode(path), 0600);
        const QString dir = folder.Home() + "/VelkoraMobile";
        QCOMPARE(FileMode(dir), 0700);
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{"t.ini"}); // no temporary left
        QVERIFY(IniFile::Load(AppFolder::FilePath("missing.ini")).Sections().isEmpty());
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
