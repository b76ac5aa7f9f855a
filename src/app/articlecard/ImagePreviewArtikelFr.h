#pragma once

#include "doors/articlecard/ArtikelCardFrames.h"
#include "gui/blocks/lists/ImagePreviewFr.h"

class QLabel;

// The full-screen picture preview of an article, which the card opens on tablets: the picture
// viewer with the article's header above it. A tap on the picture shows or hides the header.
class TImagePreviewArtikelFr : public TImagePreviewFr, public IImagePreviewArtikelScreen
{
    Q_OBJECT

public:
    explicit TImagePreviewArtikelFr(QWidget *owner = nullptr);

    void Init(const QStringList &AImages, const TArtikelBaseInfo &AArtBaseInfo,
              int AImageIndex) override;
    void ImgBigTap() override;

    QWidget *RMainInfo = nullptr;
    QLabel *LArtnr = nullptr;
    QLabel *LBez = nullptr;
    QLabel *LColor = nullptr;
    QLabel *lblBigPrice = nullptr;
};
