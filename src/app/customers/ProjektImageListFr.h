#pragma once

#include "gui/blocks/lists/ImageListFr.h"

#include <QStringList>

// The files stored for one project: photos show their picture and open the picture viewer at
// their place, a PDF opens in the PDF viewer, any other file only stands in the list.
class TProjektImageListFr : public TImageListFr
{
    Q_OBJECT

public:
    explicit TProjektImageListFr(QWidget *owner = nullptr);

    QString FrameCaption() override { return QStringLiteral("Anlagen"); }

    // The project; the caller sets ImageSize and then starts the load with InitImages().
    void Init(int projektnr) { FNr = projektnr; }
    using TImageListFr::InitImages;
    void MListView1ItemClick(int index);

    // One entry per row: the picture id of a photo, empty for any other file.
    const QStringList &Images() const { return FImages; }

protected:
    std::unique_ptr<MemTable> GetImageData(int page, bool &moreRes) override;
    void InitImages(MemTable &ds) override;
    QString AddListTextItem(int AItem) override;

private:
    void OpenPdf(int fileNr);

    int FNr = 0;
    QStringList FImages;
};

inline const QString kProjektImageListScreen = QStringLiteral("TProjektImageListFr");
