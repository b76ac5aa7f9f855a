// Attached documents and photos offscreen in the logged-in shell against the reference server:
// the rules for scaling, "Show" and names, the document list filled from a customer's
// attachments, the photo upload to the six kinds of record (parallel uploads, a late and a failed
// one), the attachment upload of a customer and of a task not saved yet, and the customer's
// attachment list.
#include "CustomersWorld.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "app/customers/DocumentRules.h"
#include "app/customers/DocumentViewFr.h"
#include "app/customers/FileViewFr.h"
#include "app/customers/UploadEingebundeneDokuFr.h"
#include "app/customers/UploadFotosFr.h"
#include "app/customers/WerkstattImageListFr.h"
#include "gui/blocks/lists/PhotoActions.h"
#include "gui/components/ListView.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The single-digit second shows the zero padding: a photo name carries it as 14-05-09, while an
// attachment name stops at the minute, 1405. Changing this value means changing the names spelled
// out in the tests and the fault matches on 14-05-09 and 14-05-11.
const QDateTime kAt1405(QDate(2025, 10, 23), QTime(14, 5, 9));

// A one-colour picture, since the tests look at sizes and not at content. QImage leaves the pixels
// of a new image uninitialised, so the fill gives it defined content before it is scaled or
// written as a JPG.
QImage Photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so every row
// starts with an empty cache folder, the picture provider in place and no server. Tests that need
// the shell call World() first; until then fserver and fworld are null, and OpenUpload() and
// Arrived() depend on them. Clock, provider and cache folder are static hooks of the application
// classes, not members here, which is why cleanup() has to put them back.
class tst_Dokumente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Switches QStandardPaths to its test locations for the whole run, so code that asks it for a
    // folder does not get the user's real one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // A new folder each time: a file fetched by an earlier test is not in it, so the tests can
        // count GetFile calls from zero.
        fcache = std::make_unique<QTemporaryDir>();
        TFileViewFr::SetLocalFolderForTesting(fcache->path());
        // Serves camera and library alike and ignores both arguments. At 4000 by 3000 the picture
        // is higher than the document list's 1080 limit, so an entry made from it must come out
        // smaller, yet it stays under the attachment screens' 4096 limit in width.
        PhotoActions::SetProviderForTesting(
                [](PhotoActions::TSource, int) { return Photo(4000, 3000); });
    }
    void cleanup()
    {
        // The world was built on the server, so it goes first, while the server still exists.
        // Resetting an empty pointer does nothing, so tests that never called World() pass through
        // here as well.
        fworld.reset();
        fserver.reset();
        // The hooks are taken out whether or not the test set them; a clock left behind would give
        // the next test's photos this test's times.
        TFileViewFr::SetLocalFolderForTesting(QString());
        PhotoActions::SetProviderForTesting({});
        TUploadFotosFr::SetClock({});
        TUploadEingebundeneDokuFr::SetClock({});
    }

    void scaling_data();
    void scaling();
    void showKinds_data();
    void showKinds();
    void names();
    void photoCategory_data();
    void photoCategory();
    void libraryPicturesArriveScaled();

    void captionDefaultsToTheFileName();
    void listOfACustomersAttachments();
    void uploadGoesToTheKindsServerClass_data();
    void uploadGoesToTheKindsServerClass();
    void uploadClosesOnlyWhenEveryPhotoIsTaken();
    void attachmentOfACustomerAndOfANewTask();
    void customersAttachmentList();

private:
    // The logged-in shell on a server of its own, for the tests that need one; the rules alone
    // start none.
    void World()
    {
        fserver = std::make_unique<TRefServer>();
        fworld = std::make_unique<CustomersWorld>(*fserver);
        fworld->shell->Grant({QStringLiteral("TKundenSucheFr"), QStringLiteral("TUploadFotosFr"),
                              QStringLiteral("TDocumentViewFr"), QStringLiteral("TFileViewFr"),
                              QStringLiteral("TKundenUploadFr"),
                              QStringLiteral("TAufgabenUploadFr"),
                              QStringLiteral("TWerkstattImageListFr")});
    }
    // Number and kind are captured by value and handed to Init() in the host's callback. The
    // result is null when the opened frame is of another class. Once the screen has closed, the
    // tests use the pointer for comparison only.
    TUploadFotosFr *OpenUpload(int nr, TModullTyp typ)
    {
        return qobject_cast<TUploadFotosFr *>(TServicesFr::Host().Open<IUploadFotosFrame>(
                kUploadFotosFrame, [nr, typ](IUploadFotosFrame &f) { f.Init(nr, typ); }));
    }
    // Photos taken one second apart, so each has its own name.
    void TakePhotos(TUploadFotosFr *upload, int count)
    {
        // The clock outlives this function, so the counter is shared instead of being captured by
        // reference. Each reading moves it on: three photos get 14-05-09, 14-05-10 and 14-05-11,
        // provided a photo reads the clock once. A second call starts at 14-05-09 again and would
        // repeat the names.
        auto second = std::make_shared<int>(0);
        TUploadFotosFr::SetClock([second] { return kAt1405.addSecs((*second)++); });
        for (int i = 0; i < count; ++i)
            upload->RTakePhoto->click();
    }

    // Calls of the method the server answered (a worker thread's first call may meet an
    // unknown session and is sent again after the logon).
    int Arrived(const QString &method) const
    {
        // The comparison adds 1 or 0. Only 403 is left out, so an upload that failed with 500
        // still counts as arrived.
        int count = 0;
        for (const QJsonValue &entry : fserver->LogOf(method))
            count += entry.toObject()[QStringLiteral("status")].toInt() != 403;
        return count;
    }

    // Members are destroyed in reverse order, so with the server declared before the world it also
    // outlives it when cleanup() has not run.
    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<CustomersWorld> fworld;
    std::unique_ptr<QTemporaryDir> fcache;
};

void tst_Dokumente::scaling_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("kept");
    // Only the height decides: above 1080 it becomes 1080 and the width follows in proportion,
    // here 4000 * 1080 / 3000 = 1440, and for the upright picture 500 * 1080 / 2000 = 270. A
    // height of 1080 or less leaves the size alone, so nothing is enlarged.
    QTest::newRow("camera") << QSize(4000, 3000) << QSize(1440, 1080);
    QTest::newRow("full HD") << QSize(1920, 1080) << QSize(1920, 1080);
    QTest::newRow("upright") << QSize(500, 2000) << QSize(270, 1080);
    QTest::newRow("small") << QSize(640, 480) << QSize(640, 480);
}

void tst_Dokumente::scaling()
{
    QFETCH(QSize, size);
    QFETCH(QSize, kept);
    QCOMPARE(DocumentRules::ScaledToMaxHeight(size), kept);
}

void tst_Dokumente::showKinds_data()
{
    QTest::addColumn<QString>("file");
    // Passed as int, the enum needs no metatype of its own, and a failed comparison prints its
    // number.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture");
    using K = DocumentRules::TShowKind;
    QTest::newRow("pdf") << "c.pdf" << int(K::Pdf) << false;
    // The kind depends on the case of the ending: c.pdf is Pdf, C.PDF is any other file.
    QTest::newRow("PDF") << "C.PDF" << int(K::OtherFile) << false;
    QTest::newRow("jpg") << "a.jpg" << int(K::Picture) << true;
    QTest::newRow("png") << "a.png" << int(K::Picture) << true;
    // Kind and picture flag are separate rules and differ here: a.JPG and b.bmp count as images
    // but are shown as other files, while b.jpeg is neither a Picture nor an image.
    QTest::newRow("JPG") << "a.JPG" << int(K::OtherFile) << true;
    QTest::newRow("jpeg") << "b.jpeg" << int(K::OtherFile) << false;
    QTest::newRow("bmp") << "b.bmp" << int(K::OtherFile) << true;
    QTest::newRow("docx") << "d.docx" << int(K::OtherFile) << false;
}

void tst_Dokumente::showKinds()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(bool, picture);
    QCOMPARE(int(DocumentRules::ShowKindOf(file)), kind);
    QCOMPARE(DocumentRules::IsImage(file), picture);
}

void tst_Dokumente::names()
{
    // The photo name keeps the seconds, so photos taken one second apart differ; the attachment
    // name below drops them.
    QCOMPARE(DocumentRules::PhotoFileName(kAt1405), QStringLiteral("23.10.2025_14-05-09.jpg"));
    QCOMPARE(DocumentRules::AttachmentFileName(kAt1405, 4711),
             QStringLiteral("4711-2025-10-23-1405.jpg"));
    // Without a number its hyphen goes too, so the name starts with the year.
    QCOMPARE(DocumentRules::AttachmentFileName(kAt1405, std::nullopt),
             QStringLiteral("2025-10-23-1405.jpg"));
    QCOMPARE(DocumentRules::ExtensionWithDot(QStringLiteral("d.docx")), QStringLiteral(".docx"));
}

void tst_Dokumente::photoCategory_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<int>("chosen");
    // Each list entry stands for one category and holds its endings separated by semicolons. The
    // result is the index of the category, here 1, although its jpg is written in capitals.
    QTest::newRow("sample") << QStringList{"pdf;docx", "JPG;jpeg;png", "mp4"} << 1;
    // Both categories take jpg, so the lower index wins; within a category the position of jpg
    // does not matter, as "png;jpg" shows.
    QTest::newRow("first of two") << QStringList{"jpg", "png;jpg"} << 0;
    // No category for pictures: the first, so that the upload has one.
    QTest::newRow("no jpg") << QStringList{"pdf;docx", "mp4"} << 0;
    // With no category at all there is no first one to fall back on, hence -1, which callers must
    // not use as an index.
    QTest::newRow("none") << QStringList{} << -1;
}

void tst_Dokumente::photoCategory()
{
    QFETCH(QStringList, extensions);
    QFETCH(int, chosen);
    QCOMPARE(DocumentRules::PhotoCategoryIndex(extensions), chosen);
}

void tst_Dokumente::libraryPicturesArriveScaled()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gross.jpg"));
    QVERIFY(Photo(5000, 2500).save(file, "JPG"));
    // The limit applies to the width here: 5000 becomes 4096 and the height 2500 * 4096 / 5000 =
    // 2048. A limit above the width, as in the next check, leaves the picture at its own size.
    QCOMPARE(PhotoActions::ReadScaled(file, 4096).size(), QSize(4096, 2048));
    QCOMPARE(PhotoActions::ReadScaled(file, 10240).size(), QSize(5000, 2500));
    // A file that does not exist gives a null image, so callers have to test for isNull().
    QVERIFY(PhotoActions::ReadScaled(dir.filePath(QStringLiteral("fehlt.jpg")), 4096).isNull());
}

void tst_Dokumente::captionDefaultsToTheFileName()
{
    World();
    TDocumentViewFr view;
    QStringList added;
    // The handler records the caption as it was passed to AddItem(), not as the list shows it.
    // That is why the first entry is reported as "@0" although its caption reads foto.jpg.
    view.OnItemAdded = [&added](const QString &, const QString &caption, const QString &,
                                const QString &, int index) {
        added << caption + QLatin1Char('@') + QString::number(index);
    };
    // An entry with a picture but no number counts as new; the one after it has a number and no
    // picture and does not. The empty caption is filled with the file name without its folder, and
    // the picture is stored scaled to 1440 by 1080.
    view.AddItem(QString(), QString(), QStringLiteral("Info"), QStringLiteral("ordner/foto.jpg"),
                 Photo(4000, 3000));
    view.AddItem(QStringLiteral("7"), QStringLiteral("Plan"), QString(), QStringLiteral("p.pdf"));
    QCOMPARE(view.GetCaption(0), QStringLiteral("foto.jpg"));
    QCOMPARE(view.ListView1->item(0)->text(), QStringLiteral("foto.jpg\nInfo"));
    QCOMPARE(added, (QStringList{QStringLiteral("@0"), QStringLiteral("Plan@1")}));
    QCOMPARE(view.GetImage(0).size(), QSize(1440, 1080));
    QCOMPARE(view.NewImagesCount(), 1);
    QCOMPARE(view.GetLastIndex(), 1);

    // The memo writes the entry's second line at once; the caption edit does not.
    view.ItemClick(0);
    QVERIFY(view.IsInDetail());
    // The test does not show the view, so isVisible() would be false for all its children.
    // isVisibleTo() asks whether the toolbar would appear if the view were shown.
    QVERIFY(view.ToolBar1->isVisibleTo(&view));
    view.Memo1->setPlainText(QStringLiteral("neu"));
    view.LabelEditFr1->setText(QStringLiteral("anders"));
    QCOMPARE(view.GetINFO(0), QStringLiteral("neu"));
    QCOMPARE(view.GetCaption(0), QStringLiteral("foto.jpg"));
    view.btnBack->click();
    QVERIFY(!view.IsInDetail());
    QVERIFY(!view.ToolBar1->isVisibleTo(&view));

    // A new photo's picture page shows it from the list, without the server.
    view.ItemClick(0);
    view.btnShow->click();
    QCOMPARE(view.TabControl1->currentWidget(), view.TabImage);
    QVERIFY(view.ImgBig->pixmap().width() > 0);
    QVERIFY(fserver->LogOf(QStringLiteral("GetImageStream")).isEmpty());
}

void tst_Dokumente::listOfACustomersAttachments()
{
    World();
    std::unique_ptr<MemTable> docs
            = ClientModule2->GetKundeMethodsDMClient()->EingebundeneDokumente(20001);
    auto *view = qobject_cast<TDocumentViewFr *>(TServicesFr::Host().Open<IDocumentViewScreen>(
            kDocumentViewScreen, [&docs](IDocumentViewScreen &v) { v.Init(*docs); }));
    QVERIFY(view);
    fworld->Idle();
    QStringList files;
    // The order matters beyond this check: the rest of the test addresses a.JPG as 1, c.pdf as 3
    // and d.docx as 4.
    for (int i = 0; i < view->ItemCount(); ++i)
        files << view->GetFileName(i);
    QCOMPARE(files, (QStringList{"Einwilligung.txt", "a.JPG", "b.jpeg", "c.pdf", "d.docx"}));
    fworld->GrabBoth(QStringLiteral("dokumente-liste"));

    // The server's pictures are reported too; their thumbnails are fetched once.
    QStringList reported;
    view->GetNewImages([&reported](const QString &nr, const QString &, int index,
                                   const QString &fileName, const QString &) {
        reported << QStringLiteral("%1:%2:%3").arg(index).arg(nr, fileName);
    });
    // Only a.JPG is reported; b.jpeg is not an image by DocumentRules::IsImage(), which also keeps
    // the thumbnail requests below at one.
    QCOMPARE(reported, QStringList{QStringLiteral("1:%1:a.JPG").arg(view->GetNR(1))});
    view->LoadImagesIcons();
    fworld->Idle();
    // The second call finds the thumbnail already there, so the count of GetImageStream stays at
    // 1.
    view->LoadImagesIcons();
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetImageStream")).size(), 1);
    QVERIFY(!view->GetImage(1).isNull());

    // "Show": the detail page, then the PDF fetched into the cache, the Word file in the viewer.
    view->ItemClick(3);
    fworld->GrabBoth(QStringLiteral("dokumente-detail"));
    view->btnShow->click();
    fworld->Idle();
    fworld->Release();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFile")).size(), 1);
    // The cached file is named after the document's number plus the ending, not c.pdf, so
    // documents that share a file name do not overwrite each other.
    const QString pdf = QDir(fcache->path()).filePath(view->GetNR(3) + QStringLiteral(".pdf"));
    QVERIFY(QFile(pdf).size() > 0);
    QVERIFY(QFile(pdf).open(QIODevice::ReadOnly));
    // This program has no PDF viewer registered: it says so, and the list stays.
    QCOMPARE(fworld->Current(), view);
    fworld->Dialog()->hide();

    // Any other file goes to the file viewer by its number and extension.
    view->btnBack->click();
    view->ItemClick(4);
    view->btnShow->click();
    fworld->Idle();
    auto *viewer = qobject_cast<TFileViewFr *>(fworld->Current());
    QVERIFY(viewer);
    QCOMPARE(viewer->ShownFile(),
             QDir(fcache->path()).filePath(view->GetNR(4) + QStringLiteral(".docx")));
    // One fetch for the PDF and one for the Word file.
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFile")).size(), 2);
}

void tst_Dokumente::uploadGoesToTheKindsServerClass_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("serverClass");
    QTest::newRow("article") << int(TModullTyp::mtArtikel) << 100001 << "TArtikelMethodsDM";
    QTest::newRow("task") << int(TModullTyp::mtAufgabe) << 1 << "TAufgabenMethodsDM";
    QTest::newRow("document") << int(TModullTyp::mtBeleg) << 900004 << "TVerkaufMethodsDM";
    QTest::newRow("customer") << int(TModullTyp::mtKunde) << 20001 << "TKundeMethodsDM";
    QTest::newRow("repair") << int(TModullTyp::mtWerkstatt) << 440 << "TWerkstattMethodsDM";
    QTest::newRow("project") << int(TModullTyp::mtProjekt) << 1 << "TProjekteMethodsDM";
}

void tst_Dokumente::uploadGoesToTheKindsServerClass()
{
    QFETCH(int, typ);
    QFETCH(int, nr);
    QFETCH(QString, serverClass);
    World();
    TUploadFotosFr *upload = OpenUpload(nr, TModullTyp(typ));
    QVERIFY(upload);
    TakePhotos(upload, 1);
    QCOMPARE(upload->DocumentViewFr1->GetFileName(0), QStringLiteral("23.10.2025_14-05-09.jpg"));
    upload->RUpload->click();
    // The second click follows without an Idle() between, so the screen itself has to ignore it
    // while the first upload is under way.
    upload->RUpload->click(); // a second tap sends nothing more
    fworld->Idle();
    QCOMPARE(Arrived(QStringLiteral("UploadImage")), 1);
    // A refused first attempt may stand earlier in the log, so the last entry is the one that was
    // answered.
    const QJsonObject entry = fserver->LogOf(QStringLiteral("UploadImage")).last().toObject();
    QCOMPARE(entry[QStringLiteral("class")].toString(), serverClass);
    QCOMPARE(entry[QStringLiteral("status")].toInt(), 200);
    const QJsonArray params = entry[QStringLiteral("params")].toArray();
    // Going through a variant accepts the number whether it was sent as a JSON number or as a
    // string; QJsonValue::toInt() would give 0 for a string.
    QCOMPARE(params.at(0).toVariant().toInt(), nr);
    QCOMPARE(params.at(1).toString(), QStringLiteral("23.10.2025_14-05-09.jpg"));
    QCOMPARE(params.at(2).toString(), QStringLiteral("23.10.2025_14-05-09.jpg"));
    QCOMPARE(params.at(3).toString(), QString());
    fworld->Release();
    QVERIFY(fworld->Current() != upload);
}

void tst_Dokumente::uploadClosesOnlyWhenEveryPhotoIsTaken()
{
    World();
    TUploadFotosFr *upload = OpenUpload(20001, TModullTyp::mtKunde);
    TakePhotos(upload, 3);
    QCOMPARE(upload->DocumentViewFr1->ItemCount(), 3);
    fworld->GrabBoth(QStringLiteral("fotoupload"));

    // The first photo's upload is late, the third one fails: the screen stays with the third.
    fserver->AddFault({{"method", "UploadImage"}, {"match", "14-05-09"}, {"delayMs", 800}});
    fserver->AddFault({{"method", "UploadImage"},
                       {"match", "14-05-11"},
                       {"status", 500},
                       {"body", "{\"error\":\"Speicher voll\"}"}});
    upload->RUpload->click();
    fworld->Idle();
    fworld->Release();
    // The failed third upload is among the three, as its status is 500 and not 403.
    QCOMPARE(Arrived(QStringLiteral("UploadImage")), 3);
    QCOMPARE(fworld->Current(), upload);
    QVERIFY(fworld->Shown().contains(QStringLiteral("Speicher voll")));
    fworld->Dialog()->hide();
    // Entries shift as photos are taken off: once the second is gone, the third moves from index 2
    // to 1, and to 0 after the first. Removing by the index an upload started with would hit the
    // wrong entry, so the name is checked as well as the count.
    QCOMPARE(upload->DocumentViewFr1->ItemCount(), 1);
    QCOMPARE(upload->DocumentViewFr1->GetFileName(0), QStringLiteral("23.10.2025_14-05-11.jpg"));

    // Another try sends only that one, and the screen closes after it.
    upload->RUpload->click();
    fworld->Idle();
    fworld->Release();
    // Three calls from the first try and one from this; the two photos already taken are not sent
    // again.
    QCOMPARE(Arrived(QStringLiteral("UploadImage")), 4);
    QVERIFY(fworld->Current() != upload);
}

void tst_Dokumente::attachmentOfACustomerAndOfANewTask()
{
    World();
    TUploadEingebundeneDokuFr::SetClock([] { return kAt1405; });
    auto *upload = qobject_cast<TUploadEingebundeneDokuFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TKundenUploadFr")));
    QVERIFY(upload);
    upload->Init(20001);
    fworld->Idle();
    // The sample's category for pictures is the second.
    QCOMPARE(upload->ComboBoxPhoto->currentText(), QStringLiteral("Fotos"));
    QVERIFY(!upload->ComboBoxPhoto->isEnabled());

    // Without a picture nothing goes up.
    upload->ButtonSendImage->click();
    QCOMPARE(fworld->Shown(), QStringLiteral("Kein Bild für den Upload!"));
    fworld->Dialog()->hide();

    upload->ButtonTakePhotoFromLibrary->click();
    fworld->GrabBoth(QStringLiteral("anlagenupload"));
    upload->ButtonSendImage->click();
    upload->ButtonSendImage->click(); // the second tap waits for the first
    fworld->Idle();
    const QList<QJsonArray> calls = fworld->Calls(QStringLiteral("UploadEingebundeneDokument"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().at(0).toVariant().toInt(), 20001);
    // The category goes up by its number, 2. The description was left empty, so the file name
    // appears in its place as the last parameter checked.
    QCOMPARE(calls.first().at(1).toVariant().toInt(), 2);
    QCOMPARE(calls.first().at(2).toString(), QStringLiteral("20001-2025-10-23-1405.jpg"));
    QCOMPARE(calls.first().at(3).toString(), QStringLiteral("20001-2025-10-23-1405.jpg"));
    QCOMPARE(fworld->Shown(), QStringLiteral("Bild erfolgreich hochgeladen. Wollen Sie zurück?"));
    fworld->Answer(true);
    QVERIFY(fworld->Current() != upload);
    // The customer's list has it now.
    std::unique_ptr<MemTable> docs
            = ClientModule2->GetKundeMethodsDMClient()->EingebundeneDokumente(20001);
    QVERIFY(docs->Locate(QStringLiteral("dateiname"), QStringLiteral("20001-2025-10-23-1405.jpg")));

    // A task not saved yet: the picture is handed over, nothing is uploaded.
    auto *task = qobject_cast<TUploadEingebundeneDokuFr *>(
            TServicesFr::Host().OpenFrame(QStringLiteral("TAufgabenUploadFr")));
    QVERIFY(task);
    QStringList handed;
    QSize handedSize;
    task->SetOnImgSelected([&](int katnr, const QString &dateiname, const QString &bezeichnung,
                               const QImage &img) {
        handed << QString::number(katnr) << dateiname << bezeichnung;
        handedSize = img.size();
    });
    // The usual 4000 by 3000 picture would fit within 4096 and show no scaling. From 8000 by 6000
    // the height becomes 6000 * 4096 / 8000 = 3072.
    PhotoActions::SetProviderForTesting(
            [](PhotoActions::TSource, int) { return Photo(8000, 6000); });
    task->Init(std::nullopt);
    fworld->Idle();
    task->ButtonTakePhotoFromCamera->click();
    task->EBezeichnung->setText(QStringLiteral("Vorher"));
    task->ButtonSendImage->click();
    fworld->Idle();
    QCOMPARE(handed, (QStringList{"2", "2025-10-23-1405.jpg", "Vorher"}));
    // The attachment screens keep a photo at most 4096 pixels wide.
    QCOMPARE(handedSize, QSize(4096, 3072));
    // The one call is the customer's from the first half of the test.
    QCOMPARE(fworld->Calls(QStringLiteral("UploadEingebundeneDokument")).size(), 1);
}

void tst_Dokumente::customersAttachmentList()
{
    World();
    TKundenImageListFr list;
    list.SetImageSize(200);
    list.Init(20001);
    list.InitImages();
    fworld->Idle();
    // Pictures by their category, the others with an empty id, index for index.
    QCOMPARE(list.Images().size(), 5);
    QVERIFY(list.Images().at(0).isEmpty());
    QVERIFY(!list.Images().at(1).isEmpty());
    QVERIFY(!list.Images().at(2).isEmpty());
    QVERIFY(list.Images().at(3).isEmpty());
    QVERIFY(list.Images().at(4).isEmpty());
    // A PDF of a category of several kinds opens by its own ending.
    fserver->ClearLog();
    list.MListView1ItemClick(3);
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFile")).size(), 1);
    // The Word file does nothing.
    list.MListView1ItemClick(4);
    fworld->Idle();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetFile")).size(), 1);
}

VELKORA_TEST_MAIN(tst_Dokumente)
#include "tst_Dokumente.moc"
