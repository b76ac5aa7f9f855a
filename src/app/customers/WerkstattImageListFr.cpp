/*
 * Shows a record's attached documents, pictures as image rows and others as plain rows.
 * GetImageData loads them through the virtual LoadDocuments, which the customer and invoice lists
 * override with their own server class. InitImages(MemTable &) turns the rows into list entries
 * and fills FImages and fTexts in step with them. A tap uses the same index to open the picture
 * preview or, for a PDF, the stored file.
 */
#include "app/customers/WerkstattImageListFr.h"

#include "api/ClientModule2.h"
#include "api/KundeMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "app/customers/StoredFiles.h"
#include "doors/shell/ShellDoor.h"
#include "gui/blocks/lists/ImagePreviewFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "platform/MemField.h"
#include "platform/MemTable.h"

#include <QFileInfo>

namespace {

const QString kAttachmentFileType = QStringLiteral("filetype");
const QString kAttachmentId = QStringLiteral("id");

// The server gives either the file's own extension or its category's list ("pdf;docx"); a list
// says nothing about this file, whose own ending then counts.
QString AttachmentFileType(const QString &extensions, const QString &fileName)
{
    // "PDF" gives "pdf" whatever the file is called. "pdf;docx" with the file "Plan.DOCX" gives
    // "docx", and an empty value also falls back to the ending.
    const QString type = extensions.toLower();
    if (type.contains(QLatin1Char(';')) || type.isEmpty())
        return QFileInfo(fileName).suffix().toLower();
    return type;
}

} // namespace

TWerkstattImageListFr::TWerkstattImageListFr(QWidget *owner)
    : TImageListFr(owner)
{
    // After the base's own handling of the tap, which tells the selected picture.
    connect(ListView(), &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { MListView1ItemClick(index.row()); });
}

TWerkstattImageListFr::~TWerkstattImageListFr() = default;

void TWerkstattImageListFr::InitImages()
{
    // Emptied before the base starts over, because new documents are appended and old entries
    // would shift the indexes.
    FImages.clear();
    fTexts.clear();
    TImageListFr::InitImages();
}

std::unique_ptr<MemTable> TWerkstattImageListFr::GetImageData(int, bool &moreRes)
{
    // The documents come in a single load, so there is no further page to ask for.
    moreRes = false;
    return LoadDocuments(FNr);
}

std::unique_ptr<MemTable> TWerkstattImageListFr::LoadDocuments(int nr)
{
    return CurrentClientModule2().GetWerkstattMethodsDMClient()->EingebundeneDokumente(nr);
}

void TWerkstattImageListFr::InitImages(MemTable &ds)
{
    const auto text = [&ds](const char *name) {
        // A missing column reads as an empty text. Without "Extensions" a document thus becomes a
        // plain row, typed by the ending of its file name.
        const MemField *field = ds.FindField(QLatin1String(name));
        return field ? field->AsString() : QString();
    };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString nr = text("nr");
        const QString extensions = text("Extensions");
        // Pictures are the documents of a category for JPEG pictures.
        if (extensions.toLower().contains(QLatin1String("jpg"))) {
            AddImageRow(nr);
            FImages << nr;
        } else {
            const int index = ListView()->AddItem();
            ListView()->SetItemData(index, kAttachmentFileType,
                                    AttachmentFileType(extensions, text("dateiname")));
            ListView()->SetItemData(index, kAttachmentId, nr.toLower());
            // The empty entry marks a row that is no picture and keeps FImages at one entry per
            // row, as the tap handler needs.
            FImages << QString();
        }
        fTexts << text("dateiname") + QLatin1Char('\n') + text("bezeichnung");
    }
}

QString TWerkstattImageListFr::AddListTextItem(int AItem)
{
    // value() gives an empty text for an index outside the list.
    return fTexts.value(AItem);
}

void TWerkstattImageListFr::MListView1ItemClick(int index)
{
    if (index < 0 || index >= FImages.size())
        return;
    if (!FImages.at(index).isEmpty()) {
        // Copied for the callback, so the preview does not depend on this list. The empty entries
        // go along, which keeps index pointing at the tapped picture.
        const QStringList images = FImages;
        Host().OpenFrame(kImagePreviewScreen.ClassName(), [images, index](TServicesFr *frame) {
            if (auto *preview = qobject_cast<TImagePreviewFr *>(frame))
                preview->InitImages(images, index);
        });
        return;
    }
    // Other types, such as docx, do not react to a tap.
    if (ListView()->ItemData(index, kAttachmentFileType).toString() == QLatin1String("pdf"))
        StoredFiles::DownloadOpenPDF(*this, ListView()->ItemData(index, kAttachmentId).toString());
}

// Only the source differs; the result is read by the same column names as in the base: nr,
// Extensions, dateiname and bezeichnung.
std::unique_ptr<MemTable> TKundenImageListFr::LoadDocuments(int nr)
{
    return CurrentClientModule2().GetKundeMethodsDMClient()->EingebundeneDokumente(nr);
}

TInvoiceImageListFr::TInvoiceImageListFr(QWidget *owner)
    : TWerkstattImageListFr(owner)
{
    ImageSize = 200;
}

void TInvoiceImageListFr::Init(int rechnr)
{
    // The number has to be set before InitImages, because the load reads FNr.
    TWerkstattImageListFr::Init(rechnr);
    InitImages();
}

std::unique_ptr<MemTable> TInvoiceImageListFr::LoadDocuments(int nr)
{
    return CurrentClientModule2().GetVerkaufMethodsDMClient()->EingebundeneDokumente(nr);
}
