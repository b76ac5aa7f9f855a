#include "app/customers/FileViewFr.h"

#include "api/ClientModule2.h"
#include "api/FileMethodsDMClient.h"
#include "app/customers/FileViewRules.h"
#include "framework/Exception.h"
#include "framework/HelperSystem.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/ThreadDM.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Text files are previewed up to this size; a log of gigabytes is not read whole.
constexpr qint64 kMaxTextPreview = 1024 * 1024;

QString &LocalFolderOverride()
{
    static QString folder;
    return folder;
}

struct TFetched
{
    QString path;
};

} // namespace

TFileViewFr::TFileViewFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fPdf(new QPdfDocument(this))
{
    const int pad = Style::Metrics().padding;
    const int touch = Style::Metrics().touchTarget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    PLeft = new QWidget(this);
    PLeft->setObjectName(QStringLiteral("PLeft"));
    auto *left = new QVBoxLayout(PLeft);
    left->setContentsMargins(pad, pad, pad, pad);
    ListBoxFiles = new QListWidget(PLeft);
    ListBoxFiles->setObjectName(QStringLiteral("ListBoxFiles"));
    left->addWidget(ListBoxFiles, 1);
    auto *datum = new QHBoxLayout;
    datum->addWidget(new QLabel(QStringLiteral("Von"), PLeft));
    DateEdit = new QDateTimeEdit(PLeft);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    DateEdit->setCalendarPopup(true);
    DateEdit->setMinimumHeight(touch);
    datum->addWidget(DateEdit, 1);
    RRefresh = new QPushButton(QStringLiteral("Neu einlesen"), PLeft);
    RRefresh->setObjectName(QStringLiteral("RRefresh"));
    RRefresh->setMinimumHeight(touch);
    datum->addWidget(RRefresh);
    left->addLayout(datum);
    middle->addWidget(PLeft, 1);

    PDocument = new QStackedWidget(this);
    PDocument->setObjectName(QStringLiteral("PDocument"));
    DocumentViewer = new QPdfView(PDocument);
    DocumentViewer->setObjectName(QStringLiteral("DocumentViewer"));
    DocumentViewer->setDocument(fPdf);
    DocumentViewer->setPageMode(QPdfView::PageMode::SinglePage);
    DocumentViewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    ImgPreview = new QLabel(PDocument);
    ImgPreview->setObjectName(QStringLiteral("ImgPreview"));
    ImgPreview->setAlignment(Qt::AlignCenter);
    TextPreview = new QPlainTextEdit(PDocument);
    TextPreview->setObjectName(QStringLiteral("TextPreview"));
    TextPreview->setReadOnly(true);
    NoPreview = new QLabel(PDocument);
    NoPreview->setObjectName(QStringLiteral("NoPreview"));
    NoPreview->setAlignment(Qt::AlignCenter);
    NoPreview->setWordWrap(true);
    for (QWidget *page :
         {static_cast<QWidget *>(DocumentViewer), static_cast<QWidget *>(ImgPreview),
          static_cast<QWidget *>(TextPreview), static_cast<QWidget *>(NoPreview)})
        PDocument->addWidget(page);
    PDocument->setCurrentWidget(NoPreview);
    middle->addWidget(PDocument, 2);

    PBottom = new QWidget(this);
    PBottom->setObjectName(QStringLiteral("PBottom"));
    auto *bottom = new QHBoxLayout(PBottom);
    bottom->setContentsMargins(pad, pad, pad, pad);
    SBMV = new QPushButton(QStringLiteral("Dateien"), PBottom);
    SBMV->setObjectName(QStringLiteral("SBMV"));
    SBMV->setMinimumHeight(touch);
    SBApply = new QPushButton(QStringLiteral("Übernehmen"), PBottom);
    SBApply->setObjectName(QStringLiteral("SBApply"));
    SBApply->setMinimumHeight(touch);
    bottom->addWidget(SBMV);
    bottom->addStretch(1);
    bottom->addWidget(SBApply);
    outer->addWidget(PBottom);

    // Viewer mode until a folder is given.
    PLeft->hide();
    PBottom->hide();
    LocalFolder();

    connect(RRefresh, &QPushButton::clicked, this, &TFileViewFr::RRefreshClick);
    connect(ListBoxFiles, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ListBoxFilesItemClick(ListBoxFiles->row(item)); });
    connect(SBApply, &QPushButton::clicked, this, &TFileViewFr::SBApplyClick);
    connect(SBMV, &QPushButton::clicked, this, [this] { PLeft->setVisible(!PLeft->isVisible()); });
}

TFileViewFr::~TFileViewFr() = default;

QString TFileViewFr::LocalFolder()
{
    const QString folder
            = LocalFolderOverride().isEmpty()
                      ? QDir(THelperSystem::GetHomeDir())
                                .filePath(QStringLiteral("7527CAE7BB674ABB6BA0C8F9B041105"))
                      : LocalFolderOverride();
    QDir().mkpath(folder);
    return folder;
}

void TFileViewFr::SetLocalFolderForTesting(const QString &folder)
{
    LocalFolderOverride() = folder;
}

void TFileViewFr::Init(const QString &fileID, const QString &extension)
{
    // The id and extension come from the server and name a local file: a name that could lead
    // out of the cache folder is refused.
    const std::optional<QString> path = FileViewRules::CachePath(LocalFolder(), fileID, extension);
    if (!path) {
        ShowError(QStringLiteral("Die Datei \"%1%2\" kann nicht angezeigt werden.")
                          .arg(fileID, extension));
        return;
    }
    fFileName = *path;
    if (QFileInfo::exists(*path)) {
        ShowFile(*path);
        return;
    }
    const QString target = *path;
    QPointer<TFileViewFr> self(this);
    Call<TFetched>(
            [fileID, target](int) {
                const QByteArray data = QByteArray::fromBase64(
                        ClientModule2->GetFileMethodsDMClient()->GetFile(fileID).toLatin1());
                // Written beside and renamed when complete: a broken download never stands in
                // the cache as the file.
                QSaveFile file(target);
                if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
                    || !file.commit())
                    throw Exception(
                            QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.")
                                    .arg(QFileInfo(target).fileName()));
                auto fetched = std::make_unique<TFetched>();
                fetched->path = target;
                return fetched;
            },
            [self](TFetched *fetched) {
                if (self && fetched)
                    self->ShowFile(fetched->path);
            },
            QStringLiteral("TFileViewFr GetFile"));
}

void TFileViewFr::InitFolder(const QString &path, bool apply)
{
    fPath = path;
    PLeft->show();
    PBottom->show();
    SBApply->setVisible(apply);
    DateEdit->setDateTime(FileViewRules::PeriodStart(QDateTime::currentDateTime()));
    RRefreshClick();
    CloseDocument();
}

void TFileViewFr::RRefreshClick()
{
    ListBoxFiles->clear();
    fShown.clear();
    // "Übernehmen" waits for a chosen file.
    SBApply->setEnabled(false);
    QString error;
    const QList<QFileInfo> files = FileViewRules::FilesSince(fPath, DateEdit->dateTime(), &error);
    if (!error.isEmpty()) {
        CloseSelf();
        Questions().ShowMessage(error, QStringLiteral("Info"));
        return;
    }
    for (const QFileInfo &info : files) {
        auto *item = new QListWidgetItem(
                info.fileName() + QLatin1Char('\n')
                        + info.lastModified().toString(QStringLiteral("dd.MM.yyyy")),
                ListBoxFiles);
        item->setData(Qt::UserRole, info.fileName());
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget * 3 / 2));
    }
}

void TFileViewFr::ListBoxFilesItemClick(int row)
{
    QListWidgetItem *item = ListBoxFiles->item(row);
    if (!item)
        return;
    ListBoxFiles->setCurrentRow(row);
    SBApply->setEnabled(true);
    ShowFile(QDir(fPath).filePath(item->data(Qt::UserRole).toString()));
}

QString TFileViewFr::GetAktFilePath() const
{
    QListWidgetItem *item = ListBoxFiles->currentItem();
    if (fPath.isEmpty() || !item)
        return QString();
    return QDir(fPath).filePath(item->data(Qt::UserRole).toString());
}

void TFileViewFr::SBApplyClick()
{
    if (GetAktFilePath().isEmpty())
        return;
    if (fOnApply)
        fOnApply(*this);
    CloseSelf();
}

void TFileViewFr::CloseDocument()
{
    fPdf->close();
    ImgPreview->clear();
    TextPreview->clear();
    NoPreview->clear();
    PDocument->setCurrentWidget(NoPreview);
}

void TFileViewFr::ShowFile(const QString &path)
{
    CloseDocument();
    fShown = path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString name = QFileInfo(path).fileName();
    if (suffix == QLatin1String("pdf")) {
        if (fPdf->load(path) == QPdfDocument::Error::None) {
            PDocument->setCurrentWidget(DocumentViewer);
            return;
        }
    } else if (QImageReader::supportedImageFormats().contains(suffix.toLatin1())) {
        // Decoded at the shown size: a camera picture is not held at full size.
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize area = PDocument->size().expandedTo(QSize(200, 200));
        const QSize full = reader.size();
        if (full.isValid())
            reader.setScaledSize(full.scaled(area, Qt::KeepAspectRatio).boundedTo(full));
        const QImage image = reader.read();
        if (!image.isNull()) {
            ImgPreview->setPixmap(QPixmap::fromImage(image));
            PDocument->setCurrentWidget(ImgPreview);
            return;
        }
    } else if (suffix == QLatin1String("txt") || suffix == QLatin1String("csv")
               || suffix == QLatin1String("log")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            TextPreview->setPlainText(QString::fromUtf8(file.read(kMaxTextPreview)));
            PDocument->setCurrentWidget(TextPreview);
            return;
        }
    }
    NoPreview->setText(name + QStringLiteral("\n\nFür diese Datei gibt es keine Vorschau."));
    PDocument->setCurrentWidget(NoPreview);
}

void TFileViewFr::CloseSelf()
{
    const QPointer<TFileViewFr> self(this);
    // Not inside the screen's own event: it would be freed under its caller.
    ThreadDM->XCall(this, [self] {
        if (self && TServicesFr::Host().CurrentFrame() == self.data())
            TServicesFr::Host().CloseFree();
    });
}
