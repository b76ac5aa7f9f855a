/*
 * Lists the files of one project and opens the one that is tapped. GetImageData fetches the rows,
 * and InitImages turns each into a list row whose name, description, type and number are kept as
 * item data. AddListTextItem and MListView1ItemClick later work from that item data alone, without
 * the table. FImages grows in step with the rows, so a row's index is also its place in the
 * picture viewer. Init must have stored the project number before a load starts.
 */
#include "app/customers/ProjektImageListFr.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "api/ProjekteMethodsDMClient.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/lists/ImagePreviewFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "platform/MemTable.h"

namespace {

// Name and description are stored for every row, but type and id only for files that are not
// photos.
const QString kAnlageText = QStringLiteral("anlagetext");
const QString kAnlageDetail = QStringLiteral("anlagedetail");
const QString kFileType = QStringLiteral("filetype");
const QString kFileId = QStringLiteral("id");

// Carries the name of the saved file from the download to the callback that opens it.
struct TAnlagePdf
{
    QString fileName;
};

} // namespace

TProjektImageListFr::TProjektImageListFr(QWidget *owner)
    : TImageListFr(owner)
{
    setObjectName(QStringLiteral("ProjektImageListFr"));
    // The base tells only taps on photos; every row's tap is looked at here.
    connect(ListView(), &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { MListView1ItemClick(index.row()); });
}

std::unique_ptr<MemTable> TProjektImageListFr::GetImageData(int, bool &moreRes)
{
    // Every file of the project comes in one page.
    moreRes = false;
    return ClientModule2->GetProjekteMethodsDMClient()->EingebundeneDokumente(FNr);
}

void TProjektImageListFr::InitImages(MemTable &ds)
{
    ds.First();
    while (!ds.Eof()) {
        const QString nr = ds.FieldByName(QStringLiteral("nr")).AsString();
        const QString ext = ds.FieldByName(QStringLiteral("Extensions")).AsString().toLower();
        // Only "jpg" counts as a photo: the server stores pictures as JPEG under that extension.
        const bool photo = ext.contains(QLatin1String("jpg"));
        // The row is added first because its index addresses the item data below. An empty id
        // marks a file that is not a photo: file 12 with "jpg" adds "12", file 13 with "pdf" adds
        // an empty text.
        const int index = AddImageRow(photo ? nr : QString());
        // Files without a picture get an entry too; skipping them would shift the index of each
        // later photo.
        FImages.append(photo ? nr : QString());
        TMListView *list = ListView();
        if (!photo) {
            // Already in lower case, so the comparison with "pdf" on a tap also matches "PDF".
            list->SetItemData(index, kFileType, ext);
            list->SetItemData(index, kFileId, nr.toLower());
        }
        list->SetItemData(index, kAnlageText,
                          ds.FieldByName(QStringLiteral("dateiname")).AsString());
        list->SetItemData(index, kAnlageDetail,
                          ds.FieldByName(QStringLiteral("bezeichnung")).AsString());
        ds.Next();
    }
}

// Puts the description on a second line under the file name and leaves that line out when it is
// empty.
QString TProjektImageListFr::AddListTextItem(int AItem)
{
    TMListView *list = ListView();
    const QString detail = list->ItemData(AItem, kAnlageDetail).toString();
    const QString text = list->ItemData(AItem, kAnlageText).toString();
    return detail.isEmpty() ? text : text + QLatin1Char('\n') + detail;
}

void TProjektImageListFr::MListView1ItemClick(int index)
{
    TMListView *list = ListView();
    // The special last row stands for no file and carries none of the data read below.
    if (index < 0 || index >= list->ItemCount() || list->IsSpecialLastItem(index))
        return;
    if (!list->ItemData(index, QStringLiteral("imageid")).toString().isEmpty()) {
        // The whole list is handed over, empty entries included, so that index still points at the
        // tapped photo.
        const QStringList images = FImages;
        Host().OpenFrame(kImagePreviewScreen.ClassName(), [images, index](TServicesFr *screen) {
            if (auto *preview = qobject_cast<TImagePreviewFr *>(screen))
                preview->InitImages(images, index);
        });
        return;
    }
    if (list->ItemData(index, kFileType).toString() == QLatin1String("pdf"))
        OpenPdf(list->ItemData(index, kFileId).toInt());
    // Any other file has no viewer here.
}

void TProjektImageListFr::OpenPdf(int fileNr)
{
    // An id that is not a number arrives as 0 from toInt and ends here, before the server is
    // asked.
    if (fileNr <= 0)
        return;
    Call<TAnlagePdf>(
            [fileNr](int) {
                // GetFile delivers the content as Base64 text, which has to be decoded before it
                // is written; Base64 is plain ASCII, so toLatin1 loses nothing.
                const QByteArray data
                        = QByteArray::fromBase64(ClientModule2->GetFileMethodsDMClient()
                                                         ->GetFile(QString::number(fileNr))
                                                         .toLatin1());
                // Named by the number only: nothing the server sends picks the local path.
                auto pdf = std::make_unique<TAnlagePdf>();
                pdf->fileName = QStringLiteral("projektanlage-%1.pdf").arg(fileNr);
                SaveStreamToFile(pdf->fileName, data);
                return pdf;
            },
            [this](TAnlagePdf *pdf) { OpenLocalFile(GetSharedFilePath(pdf->fileName)); },
            QStringLiteral("GetFile"));
}
