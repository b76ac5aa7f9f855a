/*
 * Shows a fixed set of commands as an icon list and passes the picked item's value to the owner's
 * handler. Each item keeps its caption and its value as item data beside the visible text, so
 * captions can be switched on and off without rebuilding the list. Init appends to what is already
 * there and does not clear it, so it is meant to run once per list.
 */
#include "app/articlecard/CustomSelOnlyImageFr.h"

#include "gui/components/Grids.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {
// The caption of an item, kept apart from its shown text so that hiding captions loses nothing.
constexpr int kCaptionRole = Qt::UserRole + 2;
} // namespace

TCustomSelOnlyImageFr::TCustomSelOnlyImageFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Eight pixels less than the row, so the icon keeps a margin: a row height of 48 gives icons
    // of 40.
    const int icon = Style::Metrics().listItemHeight - 8;
    ListView1->setIconSize(QSize(icon, icon));
    // Lets Qt measure one item for the whole list, which holds only while AddItem gives each item
    // the same size hint.
    ListView1->setUniformItemSizes(true);
    ListView1->setFrameShape(QFrame::NoFrame);
    EnableKineticScrolling(ListView1);
    layout->addWidget(ListView1);
    connect(ListView1, &QListWidget::itemClicked, this, &TCustomSelOnlyImageFr::ItemClicked);
}

void TCustomSelOnlyImageFr::Init(bool ACreateFirstItem)
{
    ListView1->setUpdatesEnabled(false);
    if (ACreateFirstItem)
        AddItem(QStringLiteral("Shopping_cart2_information 64x64"), QStringLiteral("Virtual Shelf"),
                QString());
    // The article card appends a value starting with "#" to the product address, so for article
    // 4711 this one ends in "/product/4711#top".
    AddItem(QStringLiteral("flatscreen_tv_information 64x64"), QStringLiteral("Artikel"),
            QStringLiteral("#top"));
    AddItem(QStringLiteral("information_blue 64x64"), QStringLiteral("Beschreibung"),
            QStringLiteral("#mainProp"));
    AddItem(QStringLiteral("window_explorer 64x64"), QStringLiteral("Eigenschaften"),
            QStringLiteral("#prop"));
    AddItem(QStringLiteral("projector 64x64"), QStringLiteral("Video"), QStringLiteral("#video"));
    AddItem(QStringLiteral("factory_information 64x64"), QStringLiteral("Herstellerinfo"),
            QStringLiteral("#loadBee"));
    AddItem(QStringLiteral("shelf_full 64x64"), QStringLiteral("Zubehör"),
            QStringLiteral("#equipmentP"));
    // The two shelf commands carry no "#": the card compares them literally and handles them
    // before it builds an address.
    AddItem(QStringLiteral("elements3 64x64"), QStringLiteral("An letztes VS "),
            QStringLiteral("anvs"));
    AddItem(QStringLiteral("elements3 64x64"), QStringLiteral("Von VS "), QStringLiteral("vonvs"));
    ListView1->setUpdatesEnabled(true);
}

void TCustomSelOnlyImageFr::AddItem(const QString &AImage, const QString &AName,
                                    const QVariant &AValue)
{
    auto *item = new QListWidgetItem(ListView1);
    if (SourcesDM)
        item->setIcon(QIcon(SourcesDM->GetSourceBitmap(AImage)));
    item->setData(kCaptionRole, AName);
    // The current setting applies to new items too, so SetTextVisible may be called before or
    // after the items are added.
    item->setText(fTextVisible ? AName : QString());
    item->setData(kItemValRole, AValue);
    item->setSizeHint(QSize(0, Style::Metrics().listItemHeight));
}

// With a row height of 48, the eight standard items need 389 pixels, and 437 with the optional
// first one.
int TCustomSelOnlyImageFr::RealHeight() const
{
    return Style::Metrics().listItemHeight * ListView1->count() + 5;
}

void TCustomSelOnlyImageFr::SetTextVisible(bool AValue)
{
    fTextVisible = AValue;
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *item = ListView1->item(i);
        item->setText(AValue ? item->data(kCaptionRole).toString() : QString());
    }
}

void TCustomSelOnlyImageFr::ItemClicked(QListWidgetItem *item)
{
    if (item && FOnItemClicked)
        FOnItemClicked(item->data(kItemValRole));
}
