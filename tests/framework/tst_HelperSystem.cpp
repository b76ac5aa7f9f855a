/*
 * Checks the app folder, the paths built inside it and the small file, URL and variant helpers
 * against a real directory tree. HOME is pointed at a temporary directory before the first test
 * runs, and the folder tests compare the helper's answers with paths put together by hand from
 * that directory. The listing test uses a second temporary directory of its own, and the URL and
 * variant tests are fed from data tables, so these do not depend on the app folder.
 */
#include "framework/HelperSystem.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// Leaves an empty file behind, closed by the QFile destructor. A failing QVERIFY returns from this
// helper alone, so the calling test carries on, already marked as failed.
void Touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

// A temporary home folder stands in for the user's home, so the app folder is created there.
class tst_HelperSystem : public QObject
{
    Q_OBJECT

    QTemporaryDir fhome;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fhome.isValid());
        // Has to happen before the first GetHomeDir() call, because the tests expect the app
        // folder below this path.
        qputenv("HOME", QFile::encodeName(fhome.path()));
    }

    void appFolderIsCreatedForItsOwnerOnly()
    {
        const QString expected = QDir::toNativeSeparators(fhome.path() + "/VelkoraMobile");
        QCOMPARE(THelperSystem::GetHomeDir(), expected);
        QVERIFY(QFileInfo(expected).isDir());
#if !defined(Q_OS_WIN)
        // The last two hex digits of QFile::Permissions hold the rights of the group and of
        // everyone else, so nothing may be left under the mask 0x0077.
        QCOMPARE(QFileInfo(expected).permissions() & 0x0077, QFile::Permissions());
        // A folder left wide open by an older version is closed again.
        QFile::setPermissions(expected, QFile::Permissions(0x7755));
        // Called for its effect on a folder that already exists: 0x7755 & 0x0077 is 0x0055 before
        // the call and must be 0 after it.
        THelperSystem::GetHomeDir();
        QCOMPARE(QFileInfo(expected).permissions() & 0x0077, QFile::Permissions());
#endif
        // Created again when it went missing.
        QVERIFY(QDir(expected).removeRecursively());
        QCOMPARE(THelperSystem::GetHomeDir(), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void pathsInTheAppFolder()
    {
        const QString sep = QDir::separator();
        const QString home = THelperSystem::GetHomeDir();
        const QString shared = home + sep + "A07C51FFD19F4982BA179552DAB00BF1";
        QCOMPARE(THelperSystem::GetFullPath("Connections.ini"), home + sep + "Connections.ini");
        QCOMPARE(THelperSystem::GetFolderPath(), shared);
        // Asking for the path alone must not create the folder.
        QVERIFY(!QFileInfo::exists(shared));
        QCOMPARE(THelperSystem::GetFilePath("4711.pdf"), shared + sep + "4711.pdf");
        QCOMPARE(THelperSystem::GetFileURL("4711.pdf"),
                 QUrl::fromLocalFile(shared + sep + "4711.pdf").toString());
        QVERIFY(THelperSystem::GetFileURL("4711.pdf").startsWith("file:///"));
    }

    void extractUrlFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "https://h/docs/a.pdf"
                              << "a.pdf";
        // The name is what follows the last slash, so nothing is left here, while a text without a
        // slash comes back whole.
        QTest::newRow("trailing slash") << "https://h/docs/"
                                        << "";
        QTest::newRow("no slash") << "a.pdf"
                                  << "a.pdf";
        QTest::newRow("empty") << ""
                               << "";
    }

    void extractUrlFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(THelperSystem::ExtractUrlFileName(url), name);
    }

    // The listing holds every entry, the folder's own and its parent's included; deleting
    // removes the files only and leaves sub-folders with their content.
    void listAndDeleteFiles()
    {
        QTemporaryDir dir;
        Touch(dir.filePath("a.pdf"));
        Touch(dir.filePath(".hidden"));
        Touch(dir.filePath("noext"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        Touch(dir.filePath("sub/inner.txt"));

        // Both spellings of the folder must give the same paths; simply joining the second one
        // with a separator would produce "//".
        for (const QString &folder : QStringList{dir.path(), dir.path() + "/"}) {
            QStringList names;
            for (const QString &path : THelperSystem::FilesPaths(folder)) {
                QVERIFY2(path.startsWith(dir.path() + QDir::separator())
                                 || path.startsWith(dir.path() + "/"),
                         qPrintable(path));
                QVERIFY2(!path.contains("//"), qPrintable(path));
                names << QFileInfo(path).fileName();
            }
            names.sort();
            // "sub" is listed but its inner.txt is not, so the listing stays on one level.
            QCOMPARE(names, (QStringList{".", "..", ".hidden", "a.pdf", "noext", "sub"}));
        }

        THelperSystem::DeleteAllFiles(dir.path());
        // The Hidden filter is needed here, or a surviving .hidden would go unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"sub"});
        QVERIFY(QFile::exists(dir.filePath("sub/inner.txt")));

        QVERIFY(THelperSystem::FilesPaths(dir.filePath("missing")).isEmpty());
        // Passes if the call returns without throwing for a folder that does not exist.
        THelperSystem::DeleteAllFiles(dir.filePath("missing"));
    }

    void varNotNullOrEmpty_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("filled");
        QTest::newRow("empty") << QVariant() << false;
        QTest::newRow("null") << QVariant::fromValue(nullptr) << false;
        // What counts is whether a value is present, not what it is: 0 and an empty text are both
        // filled.
        QTest::newRow("zero") << QVariant(0) << true;
        QTest::newRow("empty text") << QVariant(QString()) << true;
        QTest::newRow("text") << QVariant("x") << true;
    }

    void varNotNullOrEmpty()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, filled);
        QCOMPARE(THelperSystem::VarNotNullOrEmpty(value), filled);
    }
};

VELKORA_TEST_GUILESS_MAIN(tst_HelperSystem)
#include "tst_HelperSystem.moc"
