// What lives beside a sales document on the server and is sent with its number: the photos of
// the photo panel, files from the device, the attachment list and the project link.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/AttachmentUploadRules.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/OpenOther.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct TNewPhoto
{
    int index = -1;
    QString fileName, caption, info;
};

struct TFolderAnswer
{
    QString folder;
};

struct TFileSent
{
    bool read = false;
};

} // namespace

void TInvoiceDetailFr::EnsureAttachFrame()
{
    if (fattachFrame)
        return;
    TServicesFr *frame = nullptr;
    IUploadFotosFrame *photos
            = CreateRegisteredFrame(kUploadFotosFrame, foptPanel->ROptContainer, frame);
    if (!photos)
        return; // the photo frame is not part of the program
    frame->setObjectName(QStringLiteral("FInvoiceAttachFr"));
    frame->hide();
    fattachFrame = frame;
    fattach = photos;
    // The frame's own upload button does what "Übernehmen" does: the editor sends the photos
    // with the document's number, or keeps them for the save.
    QPointer<TInvoiceDetailFr> self(this);
    photos->SetOnSave([self] {
        if (self)
            self->SaveImage();
    });
    // The image area shows the photo last added, or the first one the panel loaded.
    IDocumentView &view = photos->DocumentView();
    view.SetOnInitialized([self] {
        if (self)
            self->ShowAttachmentIcon(0);
    });
    view.SetOnItemAdded([self] {
        if (self && self->AttachmentView())
            self->ShowAttachmentIcon(self->AttachmentView()->GetLastIndex());
    });
}

void TInvoiceDetailFr::BuildImageArea(QWidget *content, QVBoxLayout *column)
{
    const int thumb = 2 * Style::Metrics().touchTarget;
    RImgContainer = new QPushButton(content);
    RImgContainer->setObjectName(QStringLiteral("RImgContainer"));
    RImgContainer->setAccessibleName(QStringLiteral("Fotos"));
    RImgContainer->setMinimumHeight(thumb + 8);
    auto *row = new QHBoxLayout(RImgContainer);
    row->setContentsMargins(4, 4, 4, 4);
    Image4 = new QLabel(RImgContainer);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setFixedSize(thumb, thumb);
    Image4->setAlignment(Qt::AlignCenter);
    Image4->setFrameShape(QFrame::StyledPanel);
    auto *caption = new QLabel(QStringLiteral("Fotos"), RImgContainer);
    // The tap belongs to the area, not to the labels on it.
    for (QLabel *l : {Image4, caption})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(Image4);
    row->addWidget(caption, 1);
    column->addWidget(RImgContainer);
    // Without the photo panel of the customers area there is nothing to show or to add.
    RImgContainer->setVisible(
            TScreenRegistry::Instance().IsRegistered(kUploadFotosFrame.ClassName()));
    connect(RImgContainer, &QPushButton::clicked, this, [this] { btnUploadImageClick(); });
}

void TInvoiceDetailFr::ShowAttachmentIcon(int index)
{
    IDocumentView *view = AttachmentView();
    if (!view || index < 0)
        return;
    QPointer<TInvoiceDetailFr> self(this);
    view->GetItemIconStream(index, [self](const QByteArray &stream) {
        if (!self)
            return;
        QPixmap picture;
        if (!picture.loadFromData(stream))
            return;
        self->Image4->setPixmap(picture.scaled(self->Image4->size(), Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation));
    });
}

QPixmap TInvoiceDetailFr::AttachmentThumbnail() const
{
    return Image4->pixmap();
}

IDocumentView *TInvoiceDetailFr::AttachmentView() const
{
    return fattachFrame && fattach ? &fattach->DocumentView() : nullptr;
}

void TInvoiceDetailFr::btnUploadImageClick()
{
    EnsureAttachFrame();
    if (!fattachFrame)
        return;
    foptPanel->ShowKeptOption(fattachFrame, [this] { SaveImage(); });
}

void TInvoiceDetailFr::SaveImage()
{
    const IDocumentView *view = AttachmentView();
    // A batch ends in the last save step, which reloads a document in change mode: sent from
    // there, the photos would throw away the changes not yet saved. So they go up at once only
    // for a saved document that is not being changed; otherwise they stay in the panel and go
    // up with the next save.
    if (view && view->NewImagesCount() > 0 && fAUftragNR && GetIsReadOnly())
        SaveAttachments(*fAUftragNR);
    foptPanel->Close();
}

void TInvoiceDetailFr::SaveAttachments(int rechnr)
{
    // A second "Übernehmen" while photos go up would send them twice: one batch at a time. The
    // running batch ends in the customer-data check itself.
    if (fattachBatch.running)
        return;
    IDocumentView *view = AttachmentView();
    if (!view || view->NewImagesCount() <= 0)
        return;
    std::vector<TNewPhoto> photos;
    view->GetNewImages([&photos](const QString &, const QString &caption, int index,
                                 const QString &fileName, const QString &info) {
        photos.push_back({index, fileName, caption, info});
    });
    if (photos.empty())
        return;
    fattachBatch.running = true;
    fattachBatch.rechnr = rechnr;
    fattachBatch.count = int(photos.size());
    fattachBatch.answered = 0;
    fattachBatch.uploaded.clear();
    QPointer<TInvoiceDetailFr> self(this);
    for (const TNewPhoto &photo : photos) {
        view->GetItemIconStream(photo.index, [self, rechnr, photo](const QByteArray &stream) {
            if (!self)
                return;
            // Each upload sends its own copy of the picture.
            const QByteArray copy(stream.constData(), stream.size());
            self->Call<int>(
                    [rechnr, photo, copy](int) {
                        TStreamWrap wrap;
                        wrap.fdata = QString::fromLatin1(copy.toBase64());
                        return std::make_unique<int>(
                                ClientModule2->GetVerkaufMethodsDMClient()->UploadImage(
                                        rechnr, photo.fileName, photo.caption, photo.info, &wrap));
                    },
                    [self, index = photo.index](int *) {
                        if (self)
                            self->AttachmentUploaded(index, true);
                    },
                    [self, index = photo.index](const Exception &e) {
                        if (!self)
                            return;
                        self->ExceptionHandling(e);
                        self->AttachmentUploaded(index, false);
                    },
                    QString());
        });
    }
}

void TInvoiceDetailFr::AttachmentUploaded(int index, bool ok)
{
    if (!fattachBatch.running)
        return;
    ++fattachBatch.answered;
    if (ok)
        fattachBatch.uploaded.append(index);
    if (fattachBatch.answered < fattachBatch.count)
        return;
    fattachBatch.running = false;
    // The photos the server took leave the panel; a failed one stays for another try and is
    // not sent again with those that went up. Photos taken while the batch ran lie behind the
    // batch's own and keep their places.
    if (IDocumentView *view = AttachmentView()) {
        QList<int> done = fattachBatch.uploaded;
        std::sort(done.begin(), done.end(), std::greater<int>());
        for (int index : done)
            view->RemoveItem(index);
    }
    if (fattachBatch.uploaded.size() == fattachBatch.count)
        TestP4PVoraussetzung(fattachBatch.rechnr);
}

void TInvoiceDetailFr::btnAnlagenClick()
{
    // The list shows what the server holds for the document: nothing to show before the first
    // save.
    if (!fAUftragNR)
        return;
    OpenOther<IInvoiceImageList>(kInvoiceImageListScreen,
                                 [nr = *fAUftragNR](IInvoiceImageList &list) { list.Init(nr); });
}

void TInvoiceDetailFr::UploadFile()
{
    if (!fAUftragNR || fuploadFolderLoading)
        return;
    fuploadFolderLoading = true;
    QPointer<TInvoiceDetailFr> self(this);
    Call<TFolderAnswer>(
            [](int) {
                auto answer = std::make_unique<TFolderAnswer>();
                answer->folder = ClientModule2->GetVerkaufMethodsDMClient()->GetMobileAppPath(-1);
                return answer;
            },
            [self](TFolderAnswer *answer) {
                if (!self)
                    return;
                self->fuploadFolderLoading = false;
                const QString folder = AttachmentUploadRules::UploadFolder(
                        answer ? answer->folder : QString(), QDir::homePath(),
                        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
                OpenOther<IFileViewScreen>(kFileViewScreen, [self, folder](IFileViewScreen &v) {
                    v.SetOnApply([self](IFileViewScreen &chosen) {
                        if (self && self->fAUftragNR)
                            self->UploadFileToServer(chosen.GetAktFilePath());
                    });
                    v.InitFolder(folder, true);
                });
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fuploadFolderLoading = false;
                self->ExceptionHandling(e);
            },
            QString());
}

void TInvoiceDetailFr::UploadFileToServer(const QString &AFileName)
{
    if (!fAUftragNR || ffileUploading)
        return;
    if (AFileName.isEmpty() || !QFileInfo::exists(AFileName)) {
        ExceptionHandling(Exception(QStringLiteral("File not exists! ") + AFileName));
        return;
    }
    ffileUploading = true;
    QPointer<TInvoiceDetailFr> self(this);
    Call<TFileSent>(
            [rechnr = *fAUftragNR, AFileName](int) {
                auto sent = std::make_unique<TFileSent>();
                QFile file(AFileName);
                QByteArray data;
                if (file.open(QIODevice::ReadOnly))
                    data = file.readAll();
                // Nothing to send: told on the GUI thread, as the user's own error rather than
                // as a fault of the program.
                if (data.isEmpty())
                    return sent;
                TRArray<quint8> bytes;
                bytes.Values.assign(data.cbegin(), data.cend());
                // Only the file's own name: the device's folders are none of the server's
                // business.
                ClientModule2->GetVerkaufMethodsDMClient()->AddNewFileForAuftrag(
                        rechnr, QFileInfo(AFileName).fileName(), &bytes);
                sent->read = true;
                return sent;
            },
            [self, AFileName](TFileSent *sent) {
                if (!self)
                    return;
                self->ffileUploading = false;
                if (!sent || !sent->read) {
                    self->ExceptionHandling(
                            Exception(QStringLiteral("Cannot read file! ") + AFileName));
                    return;
                }
                // The list shows the new file among the others.
                self->btnAnlagenClick();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->ffileUploading = false;
                self->ExceptionHandling(e);
            },
            QString());
}

void TInvoiceDetailFr::ProjektSelected(int AProjektNr)
{
    // From now on every position carries the project; the next save links the document.
    fProjektNr = AProjektNr;
}

void TInvoiceDetailFr::SaveProjektVerlinkung()
{
    if (!fProjektNr || !fAUftragNR)
        return;
    Call<bool>(
            [projektnr = *fProjektNr, rechnr = *fAUftragNR](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->SaveProjekt(projektnr, rechnr);
                return std::make_unique<bool>(true);
            },
            {}, QStringLiteral("SaveProjekt"));
}
