#pragma once

#include "doors/articlecard/ArtikelActionTargets.h"
#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QImage>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// The attached documents and photos of a record: a list (caption, info, thumbnail), a detail page
// for caption and info with "Show", and a page with the big picture. Other screens fill it from
// the server's attachment rows (Init) or add photos one by one (AddItem). Photos are kept at most
// 1080 pixels high. GUI thread only.
class TDocumentViewFr : public TVelkoraFr, public IDocumentView, public IDocumentViewScreen
{
    Q_OBJECT

public:
    using TOnItemAdded
            = std::function<void(const QString &anr, const QString &acaption, const QString &ainfo,
                                 const QString &afilename, int index)>;
    using TOnItemSelected = std::function<void(TDocumentViewFr &docView)>;

    explicit TDocumentViewFr(QWidget *owner = nullptr);
    ~TDocumentViewFr() override;

    // One entry per row from the current row on ("nr", "bezeichnung", "info", "dateiname").
    void Init(const MemTable &ds) override;
    // Appends an entry and returns its index. An empty caption shows the file name without
    // folder; a picture taller than 1080 pixels is scaled down first. OnItemAdded gets the caption
    // as it was passed in.
    int AddItem(const QString &anr, const QString &acaption, const QString &ainfo,
                const QString &afilename, QImage image = QImage());
    void ClearAllItems();
    // Takes one entry out (the photo upload drops the photos the server has taken).
    void RemoveItem(int index) override;
    int ItemCount() const { return int(fItems.size()); }
    bool IsInDetail() const;
    QString GetNR(int itemindex) const;
    QString GetCaption(int itemindex) const;
    QString GetINFO(int itemindex) const;
    QString GetFileName(int itemindex) const;
    // The entry's picture as held in the list (null for a server picture not fetched yet).
    QImage GetImage(int itemindex) const;
    // A picture as the list sends it to the server. Any thread: the photo upload encodes its
    // photos on worker threads.
    static QByteArray JpegOf(const QImage &image);
    // A number that names the entry while entries before it come and go.
    quint64 ItemKey(int itemindex) const;
    int IndexOfKey(quint64 key) const;

    // IDocumentView
    int NewImagesCount() const override;
    void GetNewImages(TNewImage callback) override;
    void GetItemIconStream(int index, TIconStream callback) override;
    int GetLastIndex() const override;
    void SetOnInitialized(std::function<void()> handler) override
    {
        fOnInitialized = std::move(handler);
    }
    void SetOnItemAdded(std::function<void()> handler) override
    {
        fOnItemAddedPlain = std::move(handler);
    }
    // Fills every thumbnail (server pictures are fetched once).
    void LoadImagesIcons();

    void ItemClick(int index);
    void btnBackClick();
    void btnShowClick();

    TOnItemAdded OnItemAdded;
    TOnItemSelected OnItemSelected;

    QStackedWidget *TabControl1;
    QWidget *TabList;
    QWidget *TabDetail;
    QWidget *TabImage;
    QListWidget *ListView1;
    QLineEdit *LabelEditFr1;
    QPlainTextEdit *Memo1;
    QPushButton *btnShow;
    QLabel *ImgBig;
    QWidget *ToolBar1;
    QPushButton *btnBack;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TEntry
    {
        quint64 key = 0;
        QString nr;
        QString caption;
        QString info;
        QString fileName;
        QImage image;
    };

    void ShowPage(QWidget *page);
    void RefreshItem(int index);
    void ShowBigPicture(const QImage &picture);

    std::vector<TEntry> fItems;
    quint64 fNextKey = 1;
    int fSelected = -1;
    quint64 fBigRequest = 0;
    QImage fBigPicture;
    QImage fDefaultIcon;
    std::function<void()> fOnInitialized;
    std::function<void()> fOnItemAddedPlain;
};
