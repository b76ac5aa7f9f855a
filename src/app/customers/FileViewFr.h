#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QString>

class QDateTimeEdit;
class QLabel;
class QListWidget;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// Two uses of one screen. As a viewer it shows one stored file, fetched once into the local
// cache folder and shown from there afterwards. As a browser it lists the files of a local
// folder changed since a start (an hour ago at first), previews the tapped one and hands it to
// the opener with "Übernehmen". PDFs, pictures and text files are previewed; any other file
// shows its name and that there is no preview. GUI thread only.
class TFileViewFr : public TVelkoraFr, public IFileViewScreen
{
    Q_OBJECT

public:
    explicit TFileViewFr(QWidget *owner = nullptr);
    ~TFileViewFr() override;

    // Viewer: the stored file with this id; extension with its dot (".pdf").
    void Init(const QString &fileID, const QString &extension);
    void InitFolder(const QString &path, bool apply) override;
    QString GetAktFilePath() const override;
    void SetOnApply(TOnApply handler) override { fOnApply = std::move(handler); }

    // The cache folder of the viewer, created when missing; tests move it.
    static QString LocalFolder();
    static void SetLocalFolderForTesting(const QString &folder);

    // Lists the folder's files changed after the start in "Von".
    void RRefreshClick();
    void ListBoxFilesItemClick(int row);
    void SBApplyClick();
    // The folder browsed, empty in viewer mode.
    QString Folder() const { return fPath; }
    // The local file shown, empty when none.
    QString ShownFile() const { return fShown; }

    QWidget *PLeft;
    QListWidget *ListBoxFiles;
    QDateTimeEdit *DateEdit;
    QPushButton *RRefresh;
    QWidget *PBottom;
    QPushButton *SBMV;
    QPushButton *SBApply;
    QStackedWidget *PDocument;
    QPdfView *DocumentViewer;
    QLabel *ImgPreview;
    QPlainTextEdit *TextPreview;
    QLabel *NoPreview;

private:
    void ShowFile(const QString &path);
    void CloseDocument();
    void CloseSelf();

    QString fPath;
    QString fFileName;
    QString fShown;
    TOnApply fOnApply;
    QPdfDocument *fPdf;
};
