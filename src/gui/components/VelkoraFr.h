#pragma once

#include "gui/components/PagedLoader.h"
#include "gui/framework/ServicesFr.h"

#include <functional>

enum class TDialogResult;

// The base of nearly every screen: page-wise loading of lists and grids, the shared folder for
// files from the server, money and percent formats and the close-confirmation hook.
// GUI thread only.
class TVelkoraFr : public TServicesFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TVelkoraFr(QWidget *owner = nullptr);
    ~TVelkoraFr() override;

    // Clears the list or grid (owned by this frame) and loads it page by page in background
    // works named workname; the next page is asked for when the control draws its last row.
    void LoadComponent(ILoadable *ALoadable, TPageDemand workDemand, TPageFinished workfinished,
                       const QString &workname);

    // Whether leaving the screen must be confirmed first; a screen that answers true shows its
    // own question with CloseFrameConfirmed as the answer.
    virtual bool CloseNeedConfirmation() { return false; }
    void CloseFrameConfirmed(TDialogResult res);
    void SetCloseFrame(TNotifyEvent handler) { FCloseFrame = std::move(handler); }

    // Display formats of amounts and percentages.
    static QString MoneyFormat();
    static QString PercFormat();
    static QString MoneyStr(double amount);

    // The folder for files received from the server (created owner-only) and a file in it. A
    // file name from the server is reduced to its base name, so it cannot point elsewhere.
    static QString GetVelkoraDocumentsFolder();
    static QString GetSharedFolderPath();
    static QString GetSharedFilePath(const QString &fileName);
    // Tests move the documents folder.
    static void SetDocumentsFolderForTesting(const QString &folder);

    // Writes data as the named file of the shared folder, replacing it.
    static void SaveStreamToFile(const QString &fileName, const QByteArray &data);
    // Inflates a compressed PDF (Base64 of zlib data) into the shared folder and opens it.
    void OpenZippedPDF(const QString &zippedPdf, const QString &fileName);
    // Opens the PDF viewer screen for a local file.
    void OpenLocalFile(const QString &path);
    void OpenURLFile(const QString &path, bool /*isPdf*/) { OpenLocalFile(path); }
    // Shows a message in the program's dialog.
    void ShowError(const QString &message);

private:
    TNotifyEvent FCloseFrame;
};
