#pragma once

#include "gui/blocks/lists/ImagePreviewFr.h"

class QLabel;

// The article's number, name, colour and price as the picture preview shows them.
struct TArtikelBaseInfo
{
    QString ArtNrStr;
    QString ArtBez;
    QString Farbe;
    QString PriceStr;
};

// The full-screen picture preview of an article, which the card opens on tablets: the picture
// viewer with the article's header above it. A tap on the picture shows or hides the header.
class TImagePreviewArtikelFr : public TImagePreviewFr
{
    Q_OBJECT

public:
    explicit TImagePreviewArtikelFr(QWidget *owner = nullptr);

    void Init(const QStringList &AImages, const TArtikelBaseInfo &AArtBaseInfo, int AImageIndex);
    void ImgBigTap() override;

    QWidget *RMainInfo = nullptr;
    QLabel *LArtnr = nullptr;
    QLabel *LBez = nullptr;
    QLabel *LColor = nullptr;
    QLabel *lblBigPrice = nullptr;
};
