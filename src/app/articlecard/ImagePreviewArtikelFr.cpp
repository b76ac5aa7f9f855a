/*
 * Rebuilds the inherited picture viewer with an article header on top. The constructor takes the
 * base class's finished layout apart and moves its widgets into a new row under the header, so it
 * depends on the base constructor having installed a box layout. Init fills the labels before it
 * hands the pictures on.
 */
#include "app/articlecard/ImagePreviewArtikelFr.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

QLabel *NewLabel(QWidget *parent, const QString &name, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

TImagePreviewArtikelFr::TImagePreviewArtikelFr(QWidget *owner)
    : TImagePreviewFr(owner)
{
    // The header goes above the viewer's own row of strip and picture.
    auto *viewer = static_cast<QBoxLayout *>(layout());
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    RMainInfo = new QWidget(this);
    RMainInfo->setObjectName(QStringLiteral("RMainInfo"));
    auto *header = new QHBoxLayout(RMainInfo);
    auto *texts = new QVBoxLayout;
    LArtnr = NewLabel(RMainInfo, QStringLiteral("LArtnr"), 14);
    LBez = NewLabel(RMainInfo, QStringLiteral("LBez"), 30);
    LBez->setWordWrap(true);
    LColor = NewLabel(RMainInfo, QStringLiteral("LColor"), 14);
    texts->addWidget(LArtnr);
    texts->addWidget(LBez);
    texts->addWidget(LColor);
    header->addLayout(texts, 1);
    lblBigPrice = NewLabel(RMainInfo, QStringLiteral("lblBigPrice"), 40);
    header->addWidget(lblBigPrice, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    while (viewer->count() > 0) {
        // takeAt gives up the item but leaves its widget alive, so the item is deleted here while
        // the widget moves to the new row. ImgBig gets the spare width.
        QLayoutItem *item = viewer->takeAt(0);
        row->addWidget(item->widget(), item->widget() == ImgBig ? 1 : 0);
        delete item;
    }
    // setLayout refuses a second layout on a widget, so the emptied one must go before outer is
    // installed.
    delete viewer;
    outer->addWidget(RMainInfo);
    outer->addLayout(row, 1);
    setLayout(outer);
}

void TImagePreviewArtikelFr::Init(const QStringList &AImages, const TArtikelBaseInfo &AArtBaseInfo,
                                  int AImageIndex)
{
    LArtnr->setText(AArtBaseInfo.ArtNrStr);
    LBez->setText(AArtBaseInfo.ArtBez);
    LColor->setText(AArtBaseInfo.Farbe);
    lblBigPrice->setText(AArtBaseInfo.PriceStr);
    InitImages(AImages, AImageIndex);
}

void TImagePreviewArtikelFr::ImgBigTap()
{
    TImagePreviewFr::ImgBigTap();
    // isHidden reads the header's own flag, whereas isVisible is also false while a parent is not
    // shown.
    RMainInfo->setVisible(RMainInfo->isHidden());
}
