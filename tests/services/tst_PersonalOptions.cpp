/*
 * Checks that a one-column options table survives in a file on disk, that damaged files are kept
 * and replaced, and that a keyed set of global values behaves as a plain lookup. A typical options
 * test builds TPersonalOptions on a path, calls Load, then Get or Set, and builds a second object
 * on the same path to play the next program start. Load reports through its return value: an empty
 * string when no file had to be moved, otherwise the path where the damaged file now lies. The
 * tests share one temporary folder, which is emptied after each of them.
 */
#include "datasnap/TableForm.h"
#include "services/GlobalProperties.h"
#include "services/PersonalOptions.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Truncate replaces whatever an earlier step left at the path. The file is closed when the helper
// returns, so the content is on disk before the caller builds an object that reads it.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A file that cannot be opened gives the same empty array as a file without content.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file as the program writes it after choosing the dark style.
QByteArray DarkFile()
{
    MemTable table(QStringLiteral("FDPersOptions"));
    table.AddField(QStringLiteral("style"), FieldType::Integer);
    table.Open();
    table.AppendRecord({2});
    return WriteTableForm(table);
}

} // namespace

class tst_PersonalOptions : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files of one test would be visible to the next
    // without cleanup().
    QTemporaryDir fdir;
    QString Path() const { return fdir.filePath(QStringLiteral("persopt.fds")); }
    QStringList SetAsideFiles() const
    {
        return QDir(fdir.path()).entryList({QStringLiteral("persopt.fds.defekt-*")}, QDir::Files);
    }

private Q_SLOTS:
    // QtTest calls this after every test function and every data row. It removes plain files
    // directly in the folder but no subfolders, so a test that creates a subfolder has to remove
    // it itself.
    void cleanup()
    {
        for (const QString &name : QDir(fdir.path()).entryList(QDir::Files))
            QFile::remove(fdir.filePath(name));
    }

    void freshInstallationHasNoStyleAndWritesNothing()
    {
        TPersonalOptions options(Path());
        QCOMPARE(options.Load(), QString());
        QVERIFY(!options.Get(TPersOptions::style).isValid());
        QVERIFY(!QFile::exists(Path()));
    }

    void chosenValueSurvivesARestart()
    {
        {
            // The inner block destroys the first object before the file is read again, so the 2
            // found later cannot come from memory.
            TPersonalOptions options(Path());
            options.Load();
            options.Set(TPersOptions::style, 2);
            // There was no file and so no row; Set had to add the row before it could store the
            // value.
            QCOMPARE(options.Table().RecordCount(), 1);
        }
        TPersonalOptions restarted(Path());
        QCOMPARE(restarted.Load(), QString());
        QCOMPARE(restarted.Get(TPersOptions::style).toInt(), 2);

        // Emptying the choice is stored too ("Default").
        restarted.Set(TPersOptions::style, QVariant());
        // A third object proves that the empty value reached the file. The row itself stays, with
        // an empty style in it, so the record count is still 1.
        TPersonalOptions again(Path());
        again.Load();
        QVERIFY(!again.Get(TPersOptions::style).isValid());
        QCOMPARE(again.Table().RecordCount(), 1);
    }

    void firstChoiceCreatesTheMissingDocumentsFolder()
    {
        // Neither "neu" nor "Dokumente" exists yet. Load must treat that like a missing file, and
        // Set must create both levels before it writes.
        const QString path = fdir.filePath(QStringLiteral("neu/Dokumente/persopt.fds"));
        TPersonalOptions options(path);
        QCOMPARE(options.Load(), QString());
        options.Set(TPersOptions::style, 2);
        TPersonalOptions restarted(path);
        restarted.Load();
        QCOMPARE(restarted.Get(TPersOptions::style).toInt(), 2);
        QDir(fdir.filePath(QStringLiteral("neu"))).removeRecursively();
    }

    void storedTableWithoutRowsGetsOneOnWrite()
    {
        // A valid file with the column but no rows is not damage: Load returns an empty string and
        // Get an invalid value. Set then cannot just edit a record, it needs to add one first.
        MemTable empty(QStringLiteral("FDPersOptions"));
        empty.AddField(QStringLiteral("style"), FieldType::Integer);
        empty.Open();
        WriteFile(Path(), WriteTableForm(empty));
        TPersonalOptions options(Path());
        QCOMPARE(options.Load(), QString());
        QVERIFY(!options.Get(TPersOptions::style).isValid());
        options.Set(TPersOptions::style, 1);
        TPersonalOptions restarted(Path());
        restarted.Load();
        QCOMPARE(restarted.Get(TPersOptions::style).toInt(), 1);
    }

    void damagedFileIsSetAsideAndBuiltInOptionsApply_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not json") << QByteArray("\x01\x02garbage");
        // The first half of a valid file, as an interrupted write would leave it.
        QTest::newRow("cut off") << DarkFile().left(DarkFile().size() / 2);
        QTest::newRow("no columns") << QByteArray(R"({"table":[]})");
        // Well-formed JSON can still be unusable as a table; this row and the two after it cover
        // that.
        QTest::newRow("style as text")
                << QByteArray(R"({"table":[["style",1]],"style":["dunkel"]})");
        // The style column has one value and x has none, so the number of rows is undefined.
        QTest::newRow("unequal columns")
                << QByteArray(R"({"table":[["style",6],["x",6]],"style":[2],"x":[]})");
    }
    void damagedFileIsSetAsideAndBuiltInOptionsApply()
    {
        QFETCH(QByteArray, content);
        WriteFile(Path(), content);
        TPersonalOptions options(Path());
        // The returned path is the only link to the moved file, and the checks below read the old
        // content through it.
        const QString aside = options.Load();

        QVERIFY(!aside.isEmpty());
        // The original name must be free again, otherwise the Set below would meet the damaged
        // file.
        QVERIFY(!QFile::exists(Path()));
        QCOMPARE(ReadFile(aside), content); // nothing of the old file is lost
        QVERIFY(!options.Get(TPersOptions::style).isValid());

        // The program goes on with the built-in options and can store a new choice.
        options.Set(TPersOptions::style, 2);
        TPersonalOptions restarted(Path());
        QCOMPARE(restarted.Load(), QString());
        QCOMPARE(restarted.Get(TPersOptions::style).toInt(), 2);
    }

    void secondDamagedFileDoesNotReplaceTheFirst()
    {
        // Both files are damaged within moments of each other, so the name of the set-aside file
        // must differ even for two loads in quick succession.
        WriteFile(Path(), "eins");
        TPersonalOptions(Path()).Load();
        WriteFile(Path(), "zwei");
        TPersonalOptions(Path()).Load();
        const QStringList aside = SetAsideFiles();
        QCOMPARE(aside.size(), 2);
        QStringList contents;
        for (const QString &name : aside)
            contents << QString::fromLatin1(ReadFile(fdir.filePath(name)));
        // Sorted because the order of the file names need not be the order in which the files were
        // set aside.
        contents.sort();
        QCOMPARE(contents, (QStringList{"eins", "zwei"}));
    }

    void globalPropertiesKeepTheirLastValue()
    {
        TGlobalProperties properties;
        // Reading a property that was not set throws instead of giving an empty value, so callers
        // must set it first.
        QVERIFY_THROWS_EXCEPTION(EGlobalPropertyNotFound,
                                 properties.Get(GlobalProperty::kRohDBVisibility));
        properties.Set(GlobalProperty::kRohDBVisibility, true);
        properties.Set(GlobalProperty::kRohDBVisibility, false);
        QCOMPARE(properties.Get(GlobalProperty::kRohDBVisibility), QVariant(false));
        properties.Set(GlobalProperty::kWebshop, 3);
        QCOMPARE(properties.Get(GlobalProperty::kWebshop).toInt(), 3);
        // Keys are compared exactly.
        QVERIFY_THROWS_EXCEPTION(EGlobalPropertyNotFound, properties.Get("RohDBVisibility"));
    }

    void webshopStartsFromTheConnectionSetting_data()
    {
        // Only a whole number is taken over; other text gives 0. "2.5" therefore gives 0 and is
        // not cut down to 2.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("webshop");
        QTest::newRow("number") << "3" << 3;
        QTest::newRow("not a number") << "shop" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("fraction") << "2.5" << 0;
    }
    void webshopStartsFromTheConnectionSetting()
    {
        QFETCH(QString, setting);
        QTEST(TGlobalProperties::WebshopFromSetting(setting), "webshop");
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_PersonalOptions)
#include "tst_PersonalOptions.moc"
