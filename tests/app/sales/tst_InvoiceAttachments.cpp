// What goes up beside a sales document, against the reference server's request log: the photos
// of the photo panel (the customers area's real photo frame) before and after the save, files
// from the device, the attachment list (the real one) and the project link. The file browser is
// a stand-in under the door's name that reports the folder it was opened on.

#include "SalesWorld.h"
#include "app/customers/DocumentViewFr.h"
#include "app/customers/UploadFotosFr.h"
#include "app/customers/WerkstattImageListFr.h"
#include "app/sales/AttachmentUploadRules.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "services/ThreadDM.h"
#include "shared/KundeDSShared.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class TFileViewStandIn : public TVelkoraFr, public IFileViewScreen
{
    Q_OBJECT
public:
    using TVelkoraFr::TVelkoraFr;
    void InitFolder(const QString &path, bool apply) override
    {
        folders << path;
        applyShown = apply;
    }
    QString GetAktFilePath() const override { return chosen; }
    void SetOnApply(TOnApply handler) override { onApply = std::move(handler); }
    static inline QStringList folders;
    static inline bool applyShown = false;
    QString chosen;
    TOnApply onApply;
};

QString MethodOf(const QJsonValue &entry)
{
    return entry.toObject().value(QStringLiteral("method")).toString();
}

QImage Photo(Qt::GlobalColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class tst_InvoiceAttachments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void uploadFolder_data();
    void uploadFolder();
    void photosGoUpWithTheSave_data();
    void photosGoUpWithTheSave();
    void photosOfASavedDocumentGoUpOnce();
    void photosInChangeModeWaitForTheSave();
    void imageAreaShowsTheLastPhoto();
    void fileUpload_data();
    void fileUpload();
    void attachmentList();
    void projectLink_data();
    void projectLink();
    void looks();

private:
    int SaveQuote();
    TInvoiceDetailFr *NewQuote();
    TInvoiceDetailFr *Open(int nr);
    TUploadFotosFr *ShowPhotoPanel(TInvoiceDetailFr *editor);
    void SaveWithTerms(TInvoiceDetailFr *editor);
    void Settle();

    std::unique_ptr<TRefServer> fserver;
    std::unique_ptr<SalesWorld> fworld;
    QStringList fevents;
};

void tst_InvoiceAttachments::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
    fworld = std::make_unique<SalesWorld>(*fserver, QStringLiteral("anna"),
                                          QStringLiteral("anna123"));
    QVERIFY(fworld->ok);
    TScreenRegistry &registry = TScreenRegistry::Instance();
    registry.Register<TUploadFotosFr>(kUploadFotosFrame);
    registry.Register<TInvoiceImageListFr>(kInvoiceImageListScreen);
    registry.RegisterStandIn<TFileViewStandIn>(kFileViewScreen);
    // Each photo a second after the one before, so every photo has a name of its own.
    TUploadFotosFr::SetClock([] {
        static QDateTime at(QDate(2025, 3, 14), QTime(9, 30));
        at = at.addSecs(1);
        return at;
    });
}

void tst_InvoiceAttachments::cleanup()
{
    fserver->ClearFaults();
    QVERIFY(SalesWorld::Idle());
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    while (fworld->form->CurrentFrame()
           && fworld->form->CurrentFrame() != fworld->form->RootFrame())
        fworld->form->CloseFree();
    for (auto *editor : fworld->form->findChildren<TInvoiceDetailFr *>())
        delete editor;
    fworld->Release();
    fevents.clear();
    TFileViewStandIn::folders.clear();
    fserver->ClearLog();
}

void tst_InvoiceAttachments::Settle()
{
    for (int i = 0; i < 50; ++i) {
        fworld->Tick();
        QVERIFY(SalesWorld::Idle());
        if (!ThreadDM->HasPendingXCalls(fworld->form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

int tst_InvoiceAttachments::SaveQuote()
{
    TArtikelList list;
    auto item = std::make_unique<TArtikelItem>(9, 1);
    item->preiseinheit = 1;
    list.Add(std::move(item));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20002);
    const TNullableInteger terms(1);
    return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            int(TVerkaufTyp::vtAngebot), &list, &kunde, DayNumber::Now(), 0, QString(), &terms,
            nullptr, 0, nullptr, QString(), nullptr, QString(), &payments, false, QString(),
            &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(), &vouchers,
            &coupons, &down, &TNullableInteger::NullNullableInt());
}

TInvoiceDetailFr *tst_InvoiceAttachments::NewQuote()
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->Init(TVerkaufTyp::vtAngebot, QStringLiteral("Angebot"), TInitFromTyp::iftInvoice);
    editor->SetOnInvoiceCreated(
            [this](int nr) { fevents << QStringLiteral("created %1").arg(nr); });
    TKundeData kunde;
    kunde.nr = 20002;
    editor->KundeSelected(kunde);
    Settle();
    auto list = std::make_unique<TArtObjListWrapper>();
    auto item = std::make_unique<TArtikelItem>(9, 1);
    item->preiseinheit = 1;
    list->Append(std::move(item));
    editor->UpdatePricesAndSums(std::move(list));
    Settle();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(false);
    return editor;
}

TInvoiceDetailFr *tst_InvoiceAttachments::Open(int nr)
{
    TInvoiceDetailFr *editor = fworld->NewEditor();
    editor->SetOnInvoiceCreated([this](int n) { fevents << QStringLiteral("created %1").arg(n); });
    editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    Settle();
    return editor;
}

TUploadFotosFr *tst_InvoiceAttachments::ShowPhotoPanel(TInvoiceDetailFr *editor)
{
    editor->btnUploadImage->click();
    return qobject_cast<TUploadFotosFr *>(editor->AttachmentFrame());
}

void tst_InvoiceAttachments::SaveWithTerms(TInvoiceDetailFr *editor)
{
    editor->BSpeichern->click();
    Settle();
    editor->PaymentSelected(QVariant(1), QStringLiteral("bar"));
    Settle();
}

// The folder the file browser opens on: the server's only when it is a folder inside home.
void tst_InvoiceAttachments::uploadFolder_data()
{
    QTest::addColumn<QString>("answer"); // {home} and {outside} stand for the two folders
    QTest::addColumn<bool>("taken");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("a folder inside home") << "{home}/Belege" << true;
    QTest::newRow("with blanks around it") << "  {home}/Belege " << true;
    QTest::newRow("home's parent by ..") << "{home}/Belege/../.." << false;
    QTest::newRow("missing") << "{home}/fehlt" << false;
    QTest::newRow("a file, no folder") << "{home}/Belege/a.pdf" << false;
    QTest::newRow("outside home") << "{outside}" << false;
    QTest::newRow("a link inside home that leads out") << "{home}/raus" << false;
}

void tst_InvoiceAttachments::uploadFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, taken);
    QTemporaryDir home, outside;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Belege")));
    QFile file(home.filePath(QStringLiteral("Belege/a.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(outside.path(), home.filePath(QStringLiteral("raus"))));
    answer.replace(QStringLiteral("{home}"), home.path());
    answer.replace(QStringLiteral("{outside}"), outside.path());
    const QString downloads = QStringLiteral("/downloads");
    const QString folder = AttachmentUploadRules::UploadFolder(answer, home.path(), downloads);
    QCOMPARE(folder, taken ? QFileInfo(home.filePath(QStringLiteral("Belege"))).canonicalFilePath()
                           : downloads);
}

// Photos of a new document wait in the panel ("Übernehmen" sends nothing) and go up with the
// save's number; the customer-data check comes once, after the last upload, and leads to the
// last save step. A failed upload keeps its photo (and only it) and ends the chain.
void tst_InvoiceAttachments::photosGoUpWithTheSave_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<bool>("uploadFails");
    QTest::newRow("three photos") << 3 << false;
    QTest::newRow("no photo") << 0 << false;
    QTest::newRow("an upload fails") << 3 << true;
}

void tst_InvoiceAttachments::photosGoUpWithTheSave()
{
    QFETCH(int, photos);
    QFETCH(bool, uploadFails);
    TInvoiceDetailFr *editor = NewQuote();
    if (photos) {
        TUploadFotosFr *panel = ShowPhotoPanel(editor);
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < photos; ++i)
            panel->PhotoTaken(Photo(colours[i]));
        fserver->ClearLog();
        editor->OptionPanel()->btnSaveOption->click();
        Settle();
        QVERIFY(!panel->isVisible());
        QCOMPARE(fserver->LogOf(QStringLiteral("UploadImage")).size(), 0);
        QCOMPARE(editor->AttachmentView()->NewImagesCount(), photos);
        // Shown again, the panel still holds them.
        QCOMPARE(ShowPhotoPanel(editor), panel);
        QCOMPARE(panel->DocumentViewFr1->ItemCount(), photos);
        editor->OptionPanel()->btnCancelOption->click();
    }
    if (uploadFails)
        fserver->AddFault({{"method", "UploadImage"}, {"status", 500}, {"times", 1}});
    fserver->ClearLog();
    SaveWithTerms(editor);
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    Settle();
    QVERIFY(editor->BelegNR());
    const int nr = *editor->BelegNR();
    const QJsonArray log = fserver->Log();
    QStringList order;
    for (const QJsonValue &entry : log)
        if (MethodOf(entry) == QLatin1String("UploadImage")
            || MethodOf(entry) == QLatin1String("IsP4PVoraussetzung"))
            order << MethodOf(entry);
    const QJsonArray uploads = fserver->LogOf(QStringLiteral("UploadImage"));
    QCOMPARE(uploads.size(), photos);
    QSet<QString> names;
    for (const QJsonValue &upload : uploads) {
        const QJsonArray params = TRefServer::Params(upload);
        if (params.isEmpty())
            continue; // refused by the fault before the server read it
        QCOMPARE(params[0].toInt(), nr);
        names << params[1].toString();
    }
    QCOMPARE(names.size(), uploadFails ? photos - 1 : photos);
    QStringList expected(photos, QStringLiteral("UploadImage"));
    if (!uploadFails)
        expected << QStringLiteral("IsP4PVoraussetzung");
    QCOMPARE(order, expected);
    QCOMPARE(fevents,
             uploadFails ? QStringList() : QStringList{QStringLiteral("created %1").arg(nr)});
    QCOMPARE(editor->AttachmentsUploading(), false);
    if (photos)
        QCOMPARE(editor->AttachmentView()->NewImagesCount(), uploadFails ? 1 : 0);
}

// The document's image area opens the photo panel and shows the photo taken last; on a phone
// the panel's three buttons stand one below the other rather than being cut at its edge.
void tst_InvoiceAttachments::imageAreaShowsTheLastPhoto()
{
    TInvoiceDetailFr *editor = NewQuote();
    QVERIFY(editor->RImgContainer->isVisibleTo(editor));
    QVERIFY(editor->AttachmentThumbnail().isNull());
    QTest::mouseClick(editor->RImgContainer, Qt::LeftButton);
    auto *panel = qobject_cast<TUploadFotosFr *>(editor->AttachmentFrame());
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    panel->PhotoTaken(Photo(Qt::red));
    panel->PhotoTaken(Photo(Qt::blue));
    Settle();
    const QImage shown = editor->AttachmentThumbnail().toImage();
    QVERIFY(!shown.isNull());
    const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));

    for (const int width : {1000, 380}) {
        panel->resize(width, 600);
        QApplication::sendPostedEvents();
        panel->layout()->activate();
        for (const QPushButton *b : {panel->RUpload, panel->RTakePhoto, panel->RTakeLib}) {
            QVERIFY2(b->geometry().right() < panel->width(), qPrintable(b->text()));
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
    }
}

// On a saved document "Übernehmen" sends the photos at once; pressed again while they go up
// (with a photo taken meanwhile) it sends nothing twice, and the later photo goes with the next
// "Übernehmen".
void tst_InvoiceAttachments::photosOfASavedDocumentGoUpOnce()
{
    const int nr = SaveQuote();
    TInvoiceDetailFr *editor = Open(nr);
    TUploadFotosFr *panel = ShowPhotoPanel(editor);
    QVERIFY(panel);
    panel->PhotoTaken(Photo(Qt::red));
    panel->PhotoTaken(Photo(Qt::green));
    fserver->ClearLog();
    // The uploads answer late, so the second press comes while they run.
    fserver->AddFault({{"method", "UploadImage"}, {"delayMs", 400}, {"times", 2}});
    editor->OptionPanel()->btnSaveOption->click();
    QVERIFY(editor->AttachmentsUploading());
    QCOMPARE(ShowPhotoPanel(editor), panel);
    panel->PhotoTaken(Photo(Qt::blue));
    panel->RUpload->click(); // the panel's own upload button does what "Übernehmen" does
    QVERIFY(!panel->isVisible());
    Settle();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("UploadImage")).size(), 2);
    QCOMPARE(fserver->LogOf(QStringLiteral("IsP4PVoraussetzung")).size(), 1);
    QCOMPARE(editor->AttachmentView()->NewImagesCount(), 1);
    ShowPhotoPanel(editor);
    editor->OptionPanel()->btnSaveOption->click();
    Settle();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    Settle();
    const QJsonArray uploads = fserver->LogOf(QStringLiteral("UploadImage"));
    QCOMPARE(uploads.size(), 3);
    QSet<QString> sent;
    for (const QJsonValue &upload : uploads)
        sent << TRefServer::Params(upload)[1].toString();
    QCOMPARE(sent.size(), 3); // three different photos, none twice
    QCOMPARE(editor->AttachmentView()->NewImagesCount(), 0);
}

// A document being changed keeps its photos for the save: sent at once, the batch's last step
// would reload the document and drop the changes not yet saved.
void tst_InvoiceAttachments::photosInChangeModeWaitForTheSave()
{
    const int nr = SaveQuote();
    TInvoiceDetailFr *editor = Open(nr);
    editor->SetOnEditingFinished([this] { fevents << QStringLiteral("finished"); });
    editor->EnableEditMode();
    fworld->Answer(true);
    Settle();
    QVERIFY(editor->IsCreatingOrEditing());
    TUploadFotosFr *panel = ShowPhotoPanel(editor);
    QVERIFY(panel);
    panel->PhotoTaken(Photo(Qt::red));
    fserver->ClearLog();
    editor->OptionPanel()->btnSaveOption->click();
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("UploadImage")).size(), 0);
    QVERIFY(editor->IsCreatingOrEditing());
    QCOMPARE(fevents, QStringList());
    editor->BSpeichern->click();
    Settle();
    while (fworld->form->GetDialog()->isVisible())
        fworld->Answer(true);
    Settle();
    const QJsonArray uploads = fserver->LogOf(QStringLiteral("UploadImage"));
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(TRefServer::Params(uploads[0])[0].toInt(), nr);
    QCOMPARE(fevents, QStringList{QStringLiteral("finished")});
}

// "Dateiupload": the folder the server names for the workplace (none for the till here), then
// the chosen file under its own name; the attachment list then shows it, and the same file sent
// twice twice. A file that is gone or
// empty is refused with its message and nothing is sent.
void tst_InvoiceAttachments::fileUpload_data()
{
    QTest::addColumn<QString>("content"); // "-" for a file that does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("a file") << "%PDF-1.4 Beleg"
                            << "";
    QTest::newRow("missing") << "-"
                             << "File not exists! ";
    QTest::newRow("empty") << ""
                           << "Cannot read file! ";
}

void tst_InvoiceAttachments::fileUpload()
{
    QFETCH(QString, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("unter/ordner")));
    const QString path = dir.filePath(QStringLiteral("unter/ordner/Aufmaß Küche.pdf"));
    if (content != QLatin1String("-")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }
    const int nr = SaveQuote();
    TInvoiceDetailFr *editor = Open(nr);
    fserver->ClearLog();
    editor->UploadFile();
    editor->UploadFile(); // a double tap asks once
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("GetMobileAppPath")).size(), 1);
    QCOMPARE(TRefServer::Params(fserver->LogOf(QStringLiteral("GetMobileAppPath"))[0])[0].toInt(),
             -1);
    QCOMPARE(TFileViewStandIn::folders,
             QStringList{QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)});
    auto *browser = dynamic_cast<TFileViewStandIn *>(fworld->form->CurrentFrame());
    QVERIFY(browser);
    QVERIFY(TFileViewStandIn::applyShown);
    browser->chosen = path;
    browser->onApply(*browser);
    Settle();
    const QJsonArray uploads = fserver->LogOf(QStringLiteral("AddNewFileForAuftrag"));
    if (!message.isEmpty()) {
        QCOMPARE(fworld->DialogText(), message + path);
        QCOMPARE(uploads.size(), 0);
        return;
    }
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(TRefServer::Params(uploads[0])[0].toInt(), nr);
    QCOMPARE(TRefServer::Params(uploads[0])[1].toString(), QStringLiteral("Aufmaß Küche.pdf"));
    auto *list = qobject_cast<TInvoiceImageListFr *>(fworld->form->CurrentFrame());
    QVERIFY(list);
    Settle();
    QCOMPARE(list->ListView()->ItemCount(), 1);
    // The same file again is a second attachment, not a replacement.
    browser->onApply(*browser);
    Settle();
    QCOMPARE(fserver->LogOf(QStringLiteral("AddNewFileForAuftrag")).size(), 2);
    list = qobject_cast<TInvoiceImageListFr *>(fworld->form->CurrentFrame());
    QVERIFY(list);
    QCOMPARE(list->ListView()->ItemCount(), 2);
}

// "Anlagen" lists what the server holds for a saved document (invoice 900802: a photo and a
// PDF); a new document has none to show and opens nothing.
void tst_InvoiceAttachments::attachmentList()
{
    TInvoiceDetailFr *fresh = NewQuote();
    TServicesFr *before = fworld->form->CurrentFrame();
    fresh->btnAnlagen->click();
    Settle();
    QCOMPARE(fworld->form->CurrentFrame(), before);
    TInvoiceDetailFr *editor = Open(900802);
    fserver->ClearLog();
    editor->btnAnlagen->click();
    Settle();
    auto *list = qobject_cast<TInvoiceImageListFr *>(fworld->form->CurrentFrame());
    QVERIFY(list);
    QCOMPARE(list->ImageSize, 200);
    QCOMPARE(TRefServer::Params(fserver->LogOf(QStringLiteral("EingebundeneDokumente"))[0])[0]
                     .toInt(),
             900802);
    QCOMPARE(list->ListView()->ItemCount(), 2);
}

// The project chosen for a document is linked by every save, and only once it has a number.
void tst_InvoiceAttachments::projectLink_data()
{
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("save");
    QTest::newRow("project, saved") << true << true;
    QTest::newRow("no project, saved") << false << true;
    QTest::newRow("project, no number") << true << false;
}

void tst_InvoiceAttachments::projectLink()
{
    QFETCH(bool, project);
    QFETCH(bool, save);
    TInvoiceDetailFr *editor = NewQuote();
    if (project)
        editor->ProjektSelected(10);
    fserver->ClearLog();
    if (save) {
        SaveWithTerms(editor);
        while (fworld->form->GetDialog()->isVisible())
            fworld->Answer(true);
        Settle();
        QVERIFY(editor->BelegNR());
    } else {
        editor->SaveProjektVerlinkung();
        Settle();
    }
    const QJsonArray links = fserver->LogOf(QStringLiteral("SaveProjekt"));
    QCOMPARE(links.size(), project && save ? 1 : 0);
    if (!links.isEmpty()) {
        QCOMPARE(TRefServer::Params(links[0])[0].toInt(), 10);
        QCOMPARE(TRefServer::Params(links[0])[1].toInt(), *editor->BelegNR());
    }
}

// The photo panel with two photos beside a saved document at phone and tablet size; the pictures
// go to VELKORA_GRAB_DIR when it is set. The panel and its buttons stay inside the editor.
void tst_InvoiceAttachments::looks()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    TInvoiceDetailFr *editor = Open(900802);
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        editor->setGeometry(QRect(QPoint(), size));
        TUploadFotosFr *panel = ShowPhotoPanel(editor);
        QVERIFY(panel);
        if (panel->DocumentViewFr1->ItemCount() == 0) {
            panel->PhotoTaken(Photo(Qt::darkCyan));
            panel->PhotoTaken(Photo(Qt::darkYellow));
        }
        QCoreApplication::processEvents();
        const QRect inEditor(panel->mapTo(editor, QPoint()), panel->size());
        QVERIFY(editor->rect().contains(inEditor));
        QVERIFY(panel->RUpload->height() >= 48);
        if (!dir.isEmpty())
            editor->grab().save(
                    QStringLiteral("%1/attach-photos-%2.png").arg(dir).arg(size.width()));
        editor->OptionPanel()->btnCancelOption->click();
        // The document with its image area showing the last photo.
        QCoreApplication::processEvents();
        editor->ScrollBox->ensureWidgetVisible(editor->RImgContainer);
        QCoreApplication::processEvents();
        if (!dir.isEmpty())
            editor->grab().save(
                    QStringLiteral("%1/attach-thumbnail-%2.png").arg(dir).arg(size.width()));
    }
    fworld->form->resize(1024, 768);
}

VELKORA_TEST_MAIN(tst_InvoiceAttachments)
#include "tst_InvoiceAttachments.moc"
