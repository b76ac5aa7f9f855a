#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/ShellScreens.h"

#include <QBuffer>
#include <QPointer>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPdfDocument;
class QPdfView;

// Shows a PDF document filling the screen: a local file (documents from the server are saved in
// the shared folder first) or a web address, which is fetched into memory. Pages follow one
// another and fit the width; the view scrolls kinetically. GUI thread only.
class TPDFViewerFr : public TVelkoraFr, public IAddressScreen
{
    Q_OBJECT

public:
    // A document fetched from an address may not be larger than this.
    static constexpr qint64 kMaxDownloadBytes = 64LL * 1024 * 1024;

    explicit TPDFViewerFr(QWidget *owner = nullptr);
    ~TPDFViewerFr() override;

    // A local path, a file address or an http(s) address of a PDF document.
    void Init(const QString &address) override;

    QPdfDocument *Document() const { return fDocument; }
    QPdfView *View() const { return fView; }
    // The hint shown while a document is fetched or when it cannot be shown.
    QString HintText() const;

private:
    void LoadLocal(const QString &path);
    void Fetch(const QUrl &url);
    void FetchFinished(QNetworkReply *reply);
    void Failed(const QString &message);

    QPdfDocument *fDocument;
    QPdfView *fView;
    QLabel *fHint;
    QNetworkAccessManager *fNetwork = nullptr; // created on the first fetch (child)
    QPointer<QNetworkReply> fReply;
    QBuffer fBuffer; // the fetched document, read by fDocument
};
