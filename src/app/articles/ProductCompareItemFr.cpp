/*
 * Builds the head shown above one column of the article comparison and fills it later through
 * Init. Init sets the texts at once, while the picture is put into its label by the callback given
 * to GetScaledImage. A click on the remove button goes to the callback held by the head, with the
 * head itself as sender, so that the receiver can tell which article is meant.
 */
#include "app/articles/ProductCompareItemFr.h"

#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kImageHeight = 120;
}

TProductCompareItemFr::TProductCompareItemFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    RHead = new QWidget(this);
    auto *head = new QHBoxLayout(RHead);
    head->setContentsMargins(0, 0, 0, 0);
    BRemove = new QToolButton(RHead);
    BRemove->setObjectName(QStringLiteral("BRemove"));
    BRemove->setText(QStringLiteral("✕"));
    BRemove->setToolTip(QStringLiteral("Aus dem Vergleich nehmen"));
    BRemove->setMinimumSize(touch, touch);
    head->addStretch(1);
    head->addWidget(BRemove);
    layout->addWidget(RHead);
    imgArtikel = new QLabel(this);
    imgArtikel->setObjectName(QStringLiteral("imgArtikel"));
    imgArtikel->setAlignment(Qt::AlignCenter);
    // The fixed height keeps price and description at the same level in neighbouring heads, with
    // or without a picture.
    imgArtikel->setFixedHeight(kImageHeight);
    layout->addWidget(imgArtikel);
    LPrice = new QLabel(this);
    LPrice->setAlignment(Qt::AlignCenter);
    QFont bold = LPrice->font();
    bold.setBold(true);
    LPrice->setFont(bold);
    layout->addWidget(LPrice);
    LBez = new QLabel(this);
    LBez->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LBez->setWordWrap(true);
    layout->addWidget(LBez, 1);
    // The callback is looked up at click time, so it may be set after construction; until then a
    // click does nothing.
    connect(BRemove, &QToolButton::clicked, this, [this] {
        if (fRemoveClick)
            fRemoveClick(this);
    });
}

void TProductCompareItemFr::Init(int aArtNr, const QString &aImgID, const QString &aDesc,
                                 const QString &aPrice, int aImgWidth)
{
    fartnr = aArtNr;
    if (!aImgID.isEmpty())
        GetScaledImage(aImgID, aImgWidth, kImageHeight, [this](const QImage &picture) {
            imgArtikel->setPixmap(QPixmap::fromImage(picture));
        });
    LPrice->setText(aPrice);
    LBez->setText(aDesc);
}
