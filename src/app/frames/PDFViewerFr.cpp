/*
 * Shows a PDF from a file or a web address in a scrolling view, with a text line above it for
 * progress and errors. Init sorts the address: paths go to LoadLocal, which loads at once, and
 * http(s) addresses go to Fetch, which returns immediately and leaves the rest to FetchFinished. A
 * download is held in fBuffer, and fDocument goes on reading from it while the pages are shown, so
 * the document must be closed before the buffer changes or goes away. Errors from either path end
 * in Failed.
 */
#include "app/frames/PDFViewerFr.h"

#include "app/frames/WebNavigation.h"
#include "gui/framework/Style.h"

#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QPdfView>
#include <QScroller>
#include <QVBoxLayout>

namespace {

QString LoadErrorText(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return QStringLiteral("Die Datei wurde nicht gefunden.");
    case QPdfDocument::Error::InvalidFileFormat:
        return QStringLiteral("Die Datei ist kein gültiges PDF-Dokument.");
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("Das Dokument ist mit einem Kennwort geschützt.");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("Die Verschlüsselung des Dokuments wird nicht unterstützt.");
    // Takes the remaining codes, so an unexpected one still gives the user a text.
    default:
        return QStringLiteral("Das Dokument kann nicht gelesen werden.");
    }
}

} // namespace

TPDFViewerFr::TPDFViewerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fHint = new QLabel(this);
    fHint->setObjectName(QStringLiteral("lblHint"));
    fHint->setAlignment(Qt::AlignCenter);
    fHint->setWordWrap(true);
    fHint->setMargin(Style::Metrics().padding);
    fHint->hide();
    fDocument = new QPdfDocument(this);
    fView = new QPdfView(this);
    fView->setObjectName(QStringLiteral("WebBrowser1"));
    fView->setDocument(fDocument);
    fView->setPageMode(QPdfView::PageMode::MultiPage);
    fView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    fView->setPageSpacing(Style::Metrics().spacing);
    QScroller::grabGesture(fView->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(fHint);
    layout->addWidget(fView, 1);
}

// Members such as fBuffer are destroyed before the base class deletes the child widgets and
// objects, fDocument among them. Without the close() here the document would outlive the buffer it
// reads from.
TPDFViewerFr::~TPDFViewerFr()
{
    if (fReply) {
        // Aborting reports the reply finished at once; this screen no longer listens.
        fReply->disconnect(this);
        fReply->abort();
    }
    // The document reads from the buffer until it is closed.
    fDocument->close();
}

QString TPDFViewerFr::HintText() const
{
    // isHidden() tells only whether the label itself was hidden, so the text is also returned
    // while the whole screen is not yet visible.
    return fHint->isHidden() ? QString() : fHint->text();
}

void TPDFViewerFr::Init(const QString &address)
{
    const QString trimmed = address.trimmed();
    // The server answers an empty address for an article without a data sheet.
    if (trimmed.isEmpty())
        return Failed(QStringLiteral("Es ist kein Dokument hinterlegt."));
    // Strict parsing leaves the URL empty for text that is no valid address, such as "Plan 5.pdf"
    // with its space; the scheme is then empty too and the text is tried as a path. The test for
    // an absolute path covers drive letters, which would otherwise pass for a scheme.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isLocalFile())
        LoadLocal(url.toLocalFile());
    else if (WebNavigation::IsWebAddress(url))
        Fetch(url);
    else if (url.scheme().isEmpty() || QFileInfo(trimmed).isAbsolute())
        LoadLocal(trimmed);
    else
        Failed(QStringLiteral("Die Adresse \"%1\" kann nicht angezeigt werden.").arg(address));
}

void TPDFViewerFr::LoadLocal(const QString &path)
{
    const QPdfDocument::Error error = fDocument->load(path);
    if (error != QPdfDocument::Error::None)
        return Failed(LoadErrorText(error));
    // Removes a text left by an earlier load that failed.
    fHint->hide();
}

void TPDFViewerFr::Fetch(const QUrl &url)
{
    if (!fNetwork)
        fNetwork = new QNetworkAccessManager(this);
    if (fReply)
        fReply->abort();
    fHint->setText(QStringLiteral("Das Dokument wird geladen …"));
    fHint->show();
    QNetworkRequest request(url);
    // A longer chain of redirects ends the reply with an error, which FetchFinished reports.
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = fNetwork->get(request);
    fReply = reply;
    // Stops by the announced size before the body is read. Without a length header the value is 0
    // and passes, which leaves the check to the progress handler.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxDownloadBytes)
            reply->abort();
    });
    // Counts what really arrives, since total is -1 when the size is unknown. Exactly 67108864
    // bytes still pass; one more aborts.
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
        if (received > kMaxDownloadBytes || total > kMaxDownloadBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { FetchFinished(reply); });
}

void TPDFViewerFr::FetchFinished(QNetworkReply *reply)
{
    // Deletion is deferred because this can run inside one of the reply's own signals, when a size
    // check aborts it.
    reply->deleteLater();
    if (reply != fReply)
        return;
    // The size checks end the reply with OperationCanceledError, so this must come before the
    // general error branch, which would show Qt's own text instead.
    if (reply->bytesAvailable() > kMaxDownloadBytes
        || reply->error() == QNetworkReply::OperationCanceledError)
        return Failed(QStringLiteral("Das Dokument ist zu groß, um es hier anzuzeigen."));
    if (reply->error() != QNetworkReply::NoError)
        return Failed(QStringLiteral("Das Dokument konnte nicht geladen werden: %1")
                              .arg(reply->errorString()));
    // The order matters: the document lets go of the old data first, then the buffer is closed,
    // because QBuffer does not accept setData while open, and it is reopened before the document
    // reads it.
    fDocument->close();
    fBuffer.close();
    fBuffer.setData(reply->readAll());
    fBuffer.open(QIODevice::ReadOnly);
    fDocument->load(&fBuffer);
    // Loading from a device returns no error code, unlike loading from a path, so the outcome is
    // taken from the status.
    if (fDocument->status() == QPdfDocument::Status::Error)
        return Failed(LoadErrorText(fDocument->error()));
    fHint->hide();
}

void TPDFViewerFr::Failed(const QString &message)
{
    fHint->setText(message);
    fHint->show();
    ShowError(message);
}
