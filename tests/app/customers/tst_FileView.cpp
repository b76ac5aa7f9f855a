// The file viewer and browser offscreen in the logged-in shell against the reference server: the
// cache names a server id may give, the listed period around midnight, the cached file shown
// without a second fetch, the browser's "Übernehmen", and attaching a picked file to a sales
// document from its header view.
#include "CustomersWorld.h"

#include "app/customers/BelegeDetailFr.h"
#include "app/customers/FileViewFr.h"
#include "app/customers/FileViewRules.h"
#include "support/TestMain.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs init() and cleanup() around each test function and each data row, so a test starts
// with an empty cache folder and without a server. Tests that open a screen follow one order:
// build fworld on Server(), open the frame, act on it, let Idle() finish the background work, then
// check the widgets, the cache folder and the server's call log.
class tst_FileView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode sends the standard settings, data and cache locations to test directories, which
    // keeps a run away from the settings of the person running it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Assigning a new folder deletes the one of the previous test. The viewer takes its folder
        // from a static setting, so this has to happen before any frame is opened.
        fcache = std::make_unique<QTemporaryDir>();
        TFileViewFr::SetLocalFolderForTesting(fcache->path());
    }
    void cleanup()
    {
        // The world was built on a reference to the server and has to go first. The folder setting
        // is static and would outlast the test, so it is handed back here; the folder itself stays
        // until the next init() replaces it.
        fworld.reset();
        fserver.reset();
        TFileViewFr::SetLocalFolderForTesting(QString());
    }

    void cacheNames_data();
    void cacheNames();
    void periodStartsAnHourBefore_data();
    void periodStartsAnHourBefore();
    void viewerFetchesOnceAndRefusesForeignNames();
    void browserListsTheLastHourAndHandsTheChoiceOver();
    void browserOfAFolderThatIsNotThereCloses();
    void headerAttachesAPickedFileOnce();

private:
    // Opens a viewer frame through the host by its class name, so fworld must exist before the
    // call. The result is null when the host gives no frame of this type.
    TFileViewFr *Viewer();
    // A server of its own for each test that talks to one, started on first use; the rules
    // alone start none.
    TRefServer &Server()
    {
        if (!fserver)
            fserver = std::make_unique<TRefServer>();
        return *fserver;
    }

    // Members are destroyed in reverse order, so fworld goes before the server it refers to even
    // where cleanup() did not run. Keep this order.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
    std::unique_ptr<QTemporaryDir> fcache;
};

void tst_FileView::cacheNames_data()
{
    // The rows fix the bounds of a cache name: an id of digits, and an extension of a dot with one
    // to eight characters. ".abcdefg8" has eight after the dot and is taken, ".abcdefghi" has nine
    // and is refused. "./../a" has five, so its length would pass and its characters are what rule
    // it out.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("taken");
    QTest::newRow("pdf") << "123"
                         << ".pdf" << true;
    QTest::newRow("eight") << "7"
                           << ".abcdefg8" << true;
    QTest::newRow("up") << "../x"
                        << ".pdf" << false;
    QTest::newRow("letters") << "12a"
                             << ".pdf" << false;
    QTest::newRow("empty id") << ""
                              << ".pdf" << false;
    QTest::newRow("no dot") << "12"
                            << "pdf" << false;
    QTest::newRow("slash") << "12"
                           << "./../a" << false;
    QTest::newRow("nine") << "12"
                          << ".abcdefghi" << false;
    QTest::newRow("dot only") << "12"
                              << "." << false;
}

void tst_FileView::cacheNames()
{
    QFETCH(QString, id);
    QFETCH(QString, extension);
    QFETCH(bool, taken);
    // A refused name comes back as an empty optional, not as a corrected path. For a taken one the
    // parent directory of the path must be the cache folder itself, neither a subfolder nor a
    // folder above. Both sides are made absolute so that the spelling of the folder does not
    // matter.
    const std::optional<QString> path = FileViewRules::CachePath(fcache->path(), id, extension);
    QCOMPARE(path.has_value(), taken);
    if (path)
        QCOMPARE(QFileInfo(*path).absolutePath(), QDir(fcache->path()).absolutePath());
}

void tst_FileView::periodStartsAnHourBefore_data()
{
    // Start and now are full date-times because the hour can cross a day. 00:05 on 1 January 2026
    // gives 23:05 on 31 December 2025; subtracting from the time alone would leave the date a day,
    // and here a year, too late.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("start");
    QTest::newRow("morning") << QDateTime(QDate(2025, 10, 23), QTime(10, 30))
                             << QDateTime(QDate(2025, 10, 23), QTime(9, 30));
    QTest::newRow("after midnight") << QDateTime(QDate(2025, 10, 23), QTime(0, 30))
                                    << QDateTime(QDate(2025, 10, 22), QTime(23, 30));
    QTest::newRow("new year") << QDateTime(QDate(2026, 1, 1), QTime(0, 5))
                              << QDateTime(QDate(2025, 12, 31), QTime(23, 5));
}

void tst_FileView::periodStartsAnHourBefore()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, start);
    QCOMPARE(FileViewRules::PeriodStart(now), start);
}

TFileViewFr *tst_FileView::Viewer()
{
    return qobject_cast<TFileViewFr *>(TServicesFr::Host().OpenFrame(kFileViewScreen.ClassName()));
}

void tst_FileView::viewerFetchesOnceAndRefusesForeignNames()
{
    fworld = std::make_unique<CustomersWorld>(Server());
    TFileViewFr *viewer = Viewer();
    QVERIFY(viewer);
    // A name that leads out of the cache folder fetches nothing and writes nothing.
    viewer->Init(QStringLiteral("../x"), QStringLiteral(".txt"));
    fworld->Idle();
    QVERIFY(fworld->Shown().contains(QStringLiteral("kann nicht angezeigt werden")));
    fworld->Dialog()->hide();
    // The call log, not just the message, shows that the refusal came before any request was sent.
    QVERIFY(Server().LogOf(QStringLiteral("GetFile")).isEmpty());

    // The sample's text file 1: fetched, kept in the cache and shown as text.
    viewer->Init(QStringLiteral("1"), QStringLiteral(".txt"));
    fworld->Idle();
    const QString cached = QDir(fcache->path()).filePath(QStringLiteral("1.txt"));
    QVERIFY(QFileInfo::exists(cached));
    QCOMPARE(viewer->PDocument->currentWidget(), viewer->TextPreview);
    QVERIFY(viewer->TextPreview->toPlainText().startsWith(QStringLiteral("Hinweise zum Daten")));
    fworld->GrabBoth(QStringLiteral("fileview-viewer"));
    // Nothing but the file is left in the folder: no half-written temporary.
    QCOMPARE(QDir(fcache->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("1.txt")});

    // The next time it comes from the cache.
    TFileViewFr *again = Viewer();
    again->Init(QStringLiteral("1"), QStringLiteral(".txt"));
    fworld->Idle();
    // A second frame shows the same path while the log still holds the one GetFile from above, so
    // the cache on disk served it and not something the first frame remembered.
    QCOMPARE(again->ShownFile(), cached);
    QCOMPARE(Server().LogOf(QStringLiteral("GetFile")).size(), 1);

    // A kind without preview names the file.
    QFile other(QDir(fcache->path()).filePath(QStringLiteral("5.docx")));
    // Placing 5.docx in the cache by hand makes the next Init() a cache hit, which is why the
    // widgets are checked right after it without waiting. The file is closed first so that its
    // bytes are on disk.
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("PK");
    other.close();
    again->Init(QStringLiteral("5"), QStringLiteral(".docx"));
    QCOMPARE(again->PDocument->currentWidget(), again->NoPreview);
    QVERIFY(again->NoPreview->text().startsWith(QStringLiteral("5.docx")));
}

void tst_FileView::browserListsTheLastHourAndHandsTheChoiceOver()
{
    fworld = std::make_unique<CustomersWorld>(Server());
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTime();
    // The ages are in seconds: two hours, ten minutes and one minute. With a period that starts an
    // hour back, alt.pdf falls outside and the other two are listed, newest first.
    for (const auto &[name, age] :
         {std::pair{"alt.pdf", 2 * 3600}, std::pair{"neu.txt", 600}, std::pair{"neuer.png", 60}}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Written out first: a later flush would make the file new again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    }
    QStringList applied;
    TFileViewFr *browser = Viewer();
    // Each hand-over adds an entry, so comparing the whole list at the end also proves that the
    // choice was handed over once.
    browser->SetOnApply([&applied](IFileViewScreen &view) { applied << view.GetAktFilePath(); });
    browser->InitFolder(folder.path(), true);
    fworld->Idle();
    QVERIFY(browser->SBApply->isVisible());
    QCOMPARE(browser->ListBoxFiles->count(), 2);
    QVERIFY(browser->ListBoxFiles->item(0)->text().startsWith(QStringLiteral("neuer.png\n")));
    QVERIFY(browser->ListBoxFiles->item(1)->text().startsWith(QStringLiteral("neu.txt\n")));
    fworld->GrabBoth(QStringLiteral("fileview-browser"));

    // "Übernehmen" without a chosen file does nothing.
    QVERIFY(!browser->SBApply->isEnabled());
    // Calls the handler directly, since a disabled button would swallow a click. The handler has
    // to check for a chosen file itself.
    browser->SBApplyClick();
    fworld->Idle();
    QVERIFY(applied.isEmpty());
    QCOMPARE(fworld->Current(), browser);

    // An earlier start lists the older file too.
    browser->DateEdit->setDateTime(now.addSecs(-3 * 3600));
    browser->RRefresh->click();
    QCOMPARE(browser->ListBoxFiles->count(), 3);

    // Newest first makes the order neuer.png, neu.txt, alt.pdf, so index 2 is the file that the
    // earlier start added.
    browser->ListBoxFilesItemClick(2);
    QCOMPARE(browser->GetAktFilePath(), folder.filePath(QStringLiteral("alt.pdf")));
    browser->SBApply->click();
    fworld->Idle();
    fworld->Release();
    QCOMPARE(applied, QStringList{folder.filePath(QStringLiteral("alt.pdf"))});
    // The browser may be destroyed by now, so its pointer is compared and not followed.
    QVERIFY(fworld->Current() != browser);
}

void tst_FileView::browserOfAFolderThatIsNotThereCloses()
{
    fworld = std::make_unique<CustomersWorld>(Server());
    TFileViewFr *browser = Viewer();
    // filePath() just builds a name inside the temporary folder; nothing creates "fehlt".
    browser->InitFolder(fcache->filePath(QStringLiteral("fehlt")), true);
    fworld->Idle();
    fworld->Release();
    QVERIFY(fworld->Current() != browser);
    QVERIFY(fworld->Shown().contains(QStringLiteral("kann nicht gelesen werden")));
}

void tst_FileView::headerAttachesAPickedFileOnce()
{
    fworld = std::make_unique<CustomersWorld>(Server());
    fworld->shell->Grant({QStringLiteral("TKundenSucheFr"), kBelegeDetailScreen.ClassName(),
                          kFileViewScreen.ClassName()});
    auto *header = qobject_cast<TBelegeDetailFr *>(TServicesFr::Host().Open<IBelegeDetailScreen>(
            kBelegeDetailScreen, [](IBelegeDetailScreen &view) { view.Init(900004); }));
    QVERIFY(header);
    fworld->Idle();

    // No upload folder for the workplace: the browser opens on the downloads, which a fresh
    // machine's home may not have yet.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // Two taps in a row, before the first has its answer, must end in one browser and one
    // GetMobileAppPath call, which is counted below.
    header->OptionClicked(QStringLiteral("Belegupload"));
    header->OptionClicked(QStringLiteral("Belegupload"));
    fworld->Idle();
    fworld->Release();
    auto *browser = qobject_cast<TFileViewFr *>(fworld->Current());
    QVERIFY(browser);
    QCOMPARE(browser->Folder(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QCOMPARE(Server().LogOf(QStringLiteral("GetMobileAppPath")).size(), 1);
    fworld->shell->form->CloseFree();
    fworld->Release();
    QCOMPARE(fworld->Current(), header);

    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("fehlt.pdf"));
    // Returns the full path of a file with the given size. The QFile is closed when the lambda
    // ends, so the content is on disk before UploadFile() looks at it.
    auto write = [&folder](const QString &name, qint64 size) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(size, 'x'));
        return folder.filePath(name);
    };
    const QString empty = write(QStringLiteral("leer.pdf"), 0);
    // One byte above the limit is the smallest size that must be refused.
    const QString huge = write(QStringLiteral("gross.pdf"), TBelegeDetailFr::kMaxUploadBytes + 1);
    for (const auto &[path, message] :
         {std::pair<QString, QString>{missing, QStringLiteral("File not exists! ") + missing},
          std::pair<QString, QString>{empty, QStringLiteral("Cannot read file! ") + empty},
          std::pair<QString, QString>{huge, QStringLiteral("zu groß")}}) {
        header->UploadFile(path);
        fworld->Idle();
        QVERIFY2(fworld->Shown().contains(message), qPrintable(fworld->Shown()));
        // Hiding the dialog keeps this message from being taken for that of the next case.
        fworld->Dialog()->hide();
    }
    QVERIFY(Server().LogOf(QStringLiteral("AddNewFileForAuftrag")).isEmpty());

    const QString good = write(QStringLiteral("c.pdf"), 2000);
    header->UploadFile(good);
    // The second call comes while the first upload is still running and must not add the file
    // twice.
    header->UploadFile(good);
    fworld->Idle();
    QCOMPARE(fworld->Shown(), QStringLiteral("Datei wurde hinzugefügt"));
    const QJsonArray calls = Server().LogOf(QStringLiteral("AddNewFileForAuftrag"));
    QCOMPARE(calls.size(), 1);
    const QJsonArray params = TRefServer::Params(calls.at(0));
    QCOMPARE(params.at(0).toInt(), 900004);
    // The server gets the bare file name, not the local path.
    QCOMPARE(params.at(1).toString(), QStringLiteral("c.pdf"));
}

VELKORA_TEST_MAIN(tst_FileView)
#include "tst_FileView.moc"
