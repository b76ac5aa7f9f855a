/*
 * Shows a record's attachments as rows with thumbnails and lets the user open one to edit its info
 * or view the file. Entries live in fItems, and row i of ListView1 belongs to fItems[i], so both
 * are changed together. Init and AddItem fill them, RefreshItem draws a row, and ItemClick sets
 * fSelected, which the memo and the Show button then work on. Pictures from the server arrive
 * later through callbacks: a thumbnail finds its entry by key, a big picture is matched by a
 * request number.
 */
#include "app/customers/DocumentViewFr.h"

#include "app/customers/DocumentRules.h"
#include "app/customers/FileViewFr.h"
#include "app/customers/StoredFiles.h"
#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemField.h"
#include "platform/MemTable.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDocThumbSize = 40;
constexpr int kDocItemHeight = 70;
constexpr int kBigPictureSide = 1920;

// The server's rows may lack a column (the article's attachments have no "info").
QString DocumentCell(const MemTable &ds, const char *name, int row)
{
    const MemField *field = ds.FindField(QLatin1String(name));
    return field ? field->StringAt(row) : QString();
}

} // namespace

TDocumentViewFr::TDocumentViewFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(pad, pad / 2, pad, pad / 2);
    btnBack = new QPushButton(QStringLiteral("zurück"), ToolBar1);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setMinimumHeight(touch);
    bar->addWidget(btnBack);
    bar->addStretch(1);
    outer->addWidget(ToolBar1);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    outer->addWidget(TabControl1, 1);

    TabList = new QWidget(TabControl1);
    TabList->setObjectName(QStringLiteral("TabList"));
    auto *listLayout = new QVBoxLayout(TabList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(TabList);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setIconSize(QSize(kDocThumbSize, kDocThumbSize));
    ListView1->setWordWrap(true);
    EnableKineticScrolling(ListView1);
    listLayout->addWidget(ListView1);
    TabControl1->addWidget(TabList);

    TabDetail = new QWidget(TabControl1);
    TabDetail->setObjectName(QStringLiteral("TabDetail"));
    auto *detail = new QVBoxLayout(TabDetail);
    detail->setContentsMargins(pad, pad, pad, pad);
    detail->addWidget(new QLabel(QStringLiteral("Bez."), TabDetail));
    LabelEditFr1 = new QLineEdit(TabDetail);
    LabelEditFr1->setObjectName(QStringLiteral("LabelEditFr1"));
    LabelEditFr1->setMinimumHeight(touch);
    detail->addWidget(LabelEditFr1);
    detail->addWidget(new QLabel(QStringLiteral("Info"), TabDetail));
    Memo1 = new QPlainTextEdit(TabDetail);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    detail->addWidget(Memo1, 1);
    btnShow = new QPushButton(QStringLiteral("Show"), TabDetail);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->setMinimumHeight(touch);
    detail->addWidget(btnShow);
    TabControl1->addWidget(TabDetail);

    TabImage = new QWidget(TabControl1);
    TabImage->setObjectName(QStringLiteral("TabImage"));
    auto *imageLayout = new QVBoxLayout(TabImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    ImgBig = new QLabel(TabImage);
    ImgBig->setObjectName(QStringLiteral("ImgBig"));
    ImgBig->setAlignment(Qt::AlignCenter);
    // Without an explicit minimum the label would ask for at least the size of its pixmap, and the
    // screen could not shrink below the picture last shown.
    ImgBig->setMinimumSize(1, 1);
    imageLayout->addWidget(ImgBig);
    TabControl1->addWidget(TabImage);

    // The icon of entries that are not pictures.
    fDefaultIcon = QApplication::style()
                           ->standardIcon(QStyle::SP_FileIcon)
                           .pixmap(kDocThumbSize, kDocThumbSize)
                           .toImage();

    connect(ListView1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ItemClick(ListView1->row(item)); });
    connect(btnBack, &QPushButton::clicked, this, &TDocumentViewFr::btnBackClick);
    connect(btnShow, &QPushButton::clicked, this, &TDocumentViewFr::btnShowClick);
    // The info is the entry's second line at once; the caption edit is not written back.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // ItemClick fills the memo while the detail page is already up, so this runs then too and
        // writes to the entry just selected. After RemoveItem took out the selected entry,
        // fSelected is -1 and typing changes nothing.
        if (fSelected < 0 || fSelected >= ItemCount() || !IsInDetail())
            return;
        fItems[size_t(fSelected)].info = Memo1->toPlainText();
        RefreshItem(fSelected);
    });
    ShowPage(TabList);
}

TDocumentViewFr::~TDocumentViewFr() = default;

void TDocumentViewFr::Init(const MemTable &ds)
{
    ClearAllItems();
    // RecNo counts from 1 and positions from 0: at record 3 the loop starts at position 2 and
    // leaves the first two rows out. A RecNo below 1 is treated as the first record.
    const int from = std::max(ds.RecNo(), 1) - 1;
    for (int pos = from; pos < ds.RecordCount(); ++pos) {
        const int row = ds.RowAt(pos);
        AddItem(DocumentCell(ds, "nr", row), DocumentCell(ds, "bezeichnung", row),
                DocumentCell(ds, "info", row), DocumentCell(ds, "dateiname", row));
    }
    if (fOnInitialized)
        fOnInitialized();
}

// The order matters: the entry goes into fItems, then a row into ListView1, then RefreshItem draws
// it, which needs both. The handlers run last, so they find the entry complete and may ask for it
// by index.
int TDocumentViewFr::AddItem(const QString &anr, const QString &acaption, const QString &ainfo,
                             const QString &afilename, QImage image)
{
    TEntry entry;
    // Keys start at 1 and are not handed out twice, not even after ClearAllItems, so a late answer
    // for a removed entry cannot land on a newer one.
    entry.key = fNextKey++;
    entry.nr = anr;
    entry.caption = acaption.isEmpty() ? QFileInfo(afilename).fileName() : acaption;
    entry.info = ainfo;
    entry.fileName = afilename;
    if (!image.isNull()) {
        const QSize size = DocumentRules::ScaledToMaxHeight(image.size());
        if (size != image.size())
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        entry.image = std::move(image);
    }
    fItems.push_back(std::move(entry));
    // Passing the list as parent appends the row at the end and gives it to the list, so its
    // number equals the index of the entry just pushed.
    auto *item = new QListWidgetItem(ListView1);
    item->setSizeHint(QSize(0, kDocItemHeight));
    const int index = GetLastIndex();
    RefreshItem(index);
    if (OnItemAdded)
        OnItemAdded(anr, acaption, ainfo, afilename, index);
    if (fOnItemAddedPlain)
        fOnItemAddedPlain();
    return index;
}

void TDocumentViewFr::ClearAllItems()
{
    fItems.clear();
    ListView1->clear();
    fSelected = -1;
}

void TDocumentViewFr::RemoveItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    fItems.erase(fItems.begin() + index);
    delete ListView1->takeItem(index);
    // Keeps fSelected on the same entry: with 3 selected, removing 1 makes it 2, and removing 5
    // leaves it at 3. Removing 3 itself leaves nothing selected, so the memo and Show stop acting.
    if (fSelected == index)
        fSelected = -1;
    else if (fSelected > index)
        --fSelected;
}

void TDocumentViewFr::RefreshItem(int index)
{
    QListWidgetItem *item = ListView1->item(index);
    if (!item)
        return;
    const TEntry &entry = fItems[size_t(index)];
    item->setText(entry.info.isEmpty() ? entry.caption
                                       : entry.caption + QLatin1Char('\n') + entry.info);
    // Three outcomes: a held picture is drawn, a file that is not a picture gets the default icon,
    // and a picture file without its picture yet stays null for the empty square below.
    const QImage &picture = entry.image.isNull() && !DocumentRules::IsImage(entry.fileName)
                                    ? fDefaultIcon
                                    : entry.image;
    // The thumbnail on a square, so the texts of all rows start at one edge; a server picture
    // not fetched yet keeps the square empty.
    QPixmap thumb(kDocThumbSize, kDocThumbSize);
    thumb.fill(Qt::transparent);
    if (picture.isNull()) {
        item->setIcon(QIcon(thumb));
        return;
    }
    QPainter painter(&thumb);
    const QImage scaled = picture.scaled(kDocThumbSize, kDocThumbSize, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    // Centres the scaled picture: 160 by 120 becomes 40 by 30 and is drawn at x 0, y 5.
    painter.drawImage((kDocThumbSize - scaled.width()) / 2, (kDocThumbSize - scaled.height()) / 2,
                      scaled);
    painter.end();
    item->setIcon(QIcon(thumb));
}

bool TDocumentViewFr::IsInDetail() const
{
    return TabControl1->currentWidget() == TabDetail;
}

// This and the other getters by index answer one outside the list with an empty value, so the -1
// of GetLastIndex or IndexOfKey can be passed in as it is. An empty number also marks a photo that
// is not uploaded yet.
QString TDocumentViewFr::GetNR(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].nr : QString();
}

QString TDocumentViewFr::GetCaption(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].caption
                                                     : QString();
}

QString TDocumentViewFr::GetINFO(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].info : QString();
}

QString TDocumentViewFr::GetFileName(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].fileName
                                                     : QString();
}

QImage TDocumentViewFr::GetImage(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].image : QImage();
}

quint64 TDocumentViewFr::ItemKey(int itemindex) const
{
    return itemindex >= 0 && itemindex < ItemCount() ? fItems[size_t(itemindex)].key : 0;
}

int TDocumentViewFr::IndexOfKey(quint64 key) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (fItems[size_t(i)].key == key)
            return i;
    return -1;
}

int TDocumentViewFr::GetLastIndex() const
{
    return ItemCount() - 1;
}

int TDocumentViewFr::NewImagesCount() const
{
    return int(std::count_if(fItems.begin(), fItems.end(), [](const TEntry &entry) {
        return DocumentRules::IsImage(entry.fileName);
    }));
}

void TDocumentViewFr::GetNewImages(TNewImage callback)
{
    if (!callback)
        return;
    // A copy: the callback may change the list.
    const std::vector<TEntry> entries = fItems;
    // The index passed on is the position in the copy; once the callback removes an entry, the
    // later ones no longer match the live list.
    for (int i = 0; i < int(entries.size()); ++i) {
        const TEntry &entry = entries[size_t(i)];
        if (DocumentRules::IsImage(entry.fileName))
            callback(entry.nr, entry.caption, i, entry.fileName, entry.info);
    }
}

// Encodes in memory with Qt's default quality. A null image cannot be saved and gives an empty
// array.
QByteArray TDocumentViewFr::JpegOf(const QImage &image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return jpeg;
}

// Hands the callback an entry's picture as encoded bytes. A missing server picture is fetched, and
// the callback gets the bytes as received when they arrive; otherwise it runs at once with a JPEG
// of the held picture. An index outside the list gives no callback at all.
void TDocumentViewFr::GetItemIconStream(int index, TIconStream callback)
{
    if (index < 0 || index >= ItemCount())
        return;
    TEntry &entry = fItems[size_t(index)];
    if (DocumentRules::IsImage(entry.fileName) && entry.image.isNull()) {
        // A picture from the server without its thumbnail yet.
        VASSERT(!entry.nr.isEmpty());
        const quint64 key = entry.key;
        GetImageStream(
                entry.nr, 640,
                [this, key, callback](const QByteArray &stream) {
                    const int at = IndexOfKey(key);
                    if (at >= 0) {
                        // Bytes that are no readable picture give a null image: the row keeps its
                        // empty square, and a later call asks the server again.
                        fItems[size_t(at)].image = QImage::fromData(stream);
                        RefreshItem(at);
                    }
                    if (callback)
                        callback(stream);
                },
                480);
        return;
    }
    // From here on the entry holds the icon as its own picture, so GetImage returns it as well.
    if (entry.image.isNull())
        entry.image = fDefaultIcon;
    if (callback)
        callback(JpegOf(entry.image));
}

void TDocumentViewFr::LoadImagesIcons()
{
    for (int i = 0; i < ItemCount(); ++i)
        GetItemIconStream(i, [](const QByteArray &) {});
}

void TDocumentViewFr::ShowPage(QWidget *page)
{
    TabControl1->setCurrentWidget(page);
    ToolBar1->setVisible(page != TabList);
}

void TDocumentViewFr::ItemClick(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    // Set before the memo is filled below: its textChanged handler writes to fItems[fSelected] and
    // would otherwise change the entry selected before.
    fSelected = index;
    const TEntry &entry = fItems[size_t(index)];
    LabelEditFr1->setText(entry.caption);
    ShowPage(TabDetail);
    Memo1->setPlainText(entry.info);
    // "Show" needs a file to show.
    btnShow->setEnabled(!entry.fileName.isEmpty());
    if (OnItemSelected)
        OnItemSelected(*this);
}

void TDocumentViewFr::btnBackClick()
{
    // Outdates a big picture still on its way: if Show took request 5, this makes the counter 6,
    // and the answer for 5 is dropped.
    ++fBigRequest;
    ShowPage(TabList);
}

void TDocumentViewFr::btnShowClick()
{
    if (fSelected < 0 || fSelected >= ItemCount())
        return;
    const TEntry entry = fItems[size_t(fSelected)];
    if (entry.fileName.isEmpty())
        return;
    switch (DocumentRules::ShowKindOf(entry.fileName)) {
    case DocumentRules::TShowKind::Pdf:
        StoredFiles::DownloadOpenPDF(*this, entry.nr);
        return;
    case DocumentRules::TShowKind::Picture: {
        ShowPage(TabImage);
        // A photo not uploaded yet has no number: it is shown from the list.
        if (entry.nr.isEmpty()) {
            ShowBigPicture(entry.image);
            return;
        }
        // Both the label and the kept picture are emptied, or a resize during the fetch would
        // bring the previous picture back.
        ImgBig->clear();
        fBigPicture = QImage();
        // Decoded on the worker at a screen's size; an earlier picture arriving late is dropped.
        const quint64 request = ++fBigRequest;
        GetScaledImage(entry.nr, kBigPictureSide, kBigPictureSide,
                       [this, request](const QImage &picture) {
                           if (request == fBigRequest)
                               ShowBigPicture(picture);
                       });
        return;
    }
    case DocumentRules::TShowKind::OtherFile: {
        const QString nr = entry.nr;
        const QString extension = DocumentRules::ExtensionWithDot(entry.fileName);
        // Number and extension are captured by value, so they do not depend on the list any more.
        // If the frame has another type, the cast gives null and nothing is set up.
        Host().OpenFrame(kFileViewScreen.ClassName(), [nr, extension](TServicesFr *frame) {
            if (auto *viewer = qobject_cast<TFileViewFr *>(frame))
                viewer->Init(nr, extension);
        });
        return;
    }
    }
}

// Keeps the picture as received, so each resize scales from it and not from an already shrunken
// copy. A 1920 by 1080 picture in an 800 by 600 label is shown as 800 by 450. A null picture
// empties the label.
void TDocumentViewFr::ShowBigPicture(const QImage &picture)
{
    fBigPicture = picture;
    if (picture.isNull()) {
        ImgBig->clear();
        return;
    }
    ImgBig->setPixmap(
            QPixmap::fromImage(picture.scaled(ImgBig->size().expandedTo(QSize(1, 1)),
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TDocumentViewFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    if (!fBigPicture.isNull())
        ShowBigPicture(fBigPicture);
}
