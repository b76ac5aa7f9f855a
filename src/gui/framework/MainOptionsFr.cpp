/*
 * Builds a titled list panel whose rows come from two sources: items the panel creates and owns
 * under a key, and items the caller keeps owning. Keyed items sit in fItems and in the list at
 * once, so removal takes the row out of the list first and frees the item afterwards; explicit
 * items are in the list alone. PrepareItem gives both kinds the same style and height, and the
 * delegate draws text and mark from the item's data roles. A click on a row is passed on as the
 * panel's own signal.
 */
#include "gui/framework/MainOptionsFr.h"

#include "framework/Exception.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Paints an item's text and, at the right, its accessory mark.
class TOptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height comes from the style table at each call, so it overrides the hint PrepareItem
        // stored in the item.
        size.setHeight(Style::Metrics().listItemHeight);
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const Style::TPalette &p = Style::Palette();
        const Style::TMetrics &m = Style::Metrics();
        // The view uses one painter for its rows, so pen and font are restored at the end and do
        // not leak into the next row.
        painter->save();
        const bool pressed = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, pressed ? p.buttonPressed : p.list);
        painter->setPen(p.listSeparator);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

        // The right side stays free for the mark even when there is none, so texts end at the same
        // place in each row. With a padding of 10 and an accessoryWidth of 30, a row 300 wide
        // leaves 260 for the text.
        QRect textRect = option.rect.adjusted(m.padding, 0, -m.accessoryWidth, 0);
        painter->setFont(Style::TextFont());
        // An option that cannot be used now is shown greyed out.
        QColor textColor = p.text;
        if (!(index.flags() & Qt::ItemIsEnabled))
            textColor.setAlphaF(0.4f);
        painter->setPen(textColor);
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                        textRect.width()));

        QString mark;
        // An item without accessory data yields 0 here, which is None, so explicit items need no
        // SetAccessory call to be drawn.
        switch (TListBoxItemAccessory(index.data(TMainOptionsFr::kItemAccessoryRole).toInt())) {
        case TListBoxItemAccessory::More:
            mark = QStringLiteral("\u203A");
            break;
        case TListBoxItemAccessory::Detail:
            mark = QStringLiteral("\u24D8");
            break;
        case TListBoxItemAccessory::Checkmark:
            mark = QStringLiteral("\u2713");
            break;
        case TListBoxItemAccessory::None:
            break;
        }
        if (!mark.isEmpty()) {
            QRect markRect(option.rect.right() - m.accessoryWidth, option.rect.top(),
                           m.accessoryWidth, option.rect.height());
            painter->setPen(p.headerButtonText);
            painter->setFont(Style::CaptionFont());
            painter->drawText(markRect, Qt::AlignCenter, mark);
        }
        painter->restore();
    }
};

} // namespace

TMainOptionsFr::TMainOptionsFr(QWidget *owner)
    : QWidget(owner)
{
    const Style::TMetrics &m = Style::Metrics();
    setAutoFillBackground(true);

    lblMainOpt = new QLabel(QStringLiteral("Einstellungen"), this);
    lblMainOpt->setObjectName(QStringLiteral("lblMainOpt"));
    lblMainOpt->setFont(Style::CaptionFont());
    lblMainOpt->setMinimumHeight(m.touchTarget);
    lblMainOpt->setContentsMargins(m.padding, 0, m.padding, 0);

    LBMainOptions = new QListWidget(this);
    LBMainOptions->setObjectName(QStringLiteral("LBMainOptions"));
    // The view does not take ownership of a delegate; the parent given here is what frees it.
    LBMainOptions->setItemDelegate(new TOptionDelegate(LBMainOptions));
    LBMainOptions->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all of them, which holds because the delegate gives each
    // row the same height.
    LBMainOptions->setUniformItemSizes(true);
    LBMainOptions->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    LBMainOptions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(LBMainOptions->viewport(), QScroller::LeftMouseButtonGesture);
    // Signal to signal: listeners of the panel need not know the list widget.
    connect(LBMainOptions, &QListWidget::itemClicked, this, &TMainOptionsFr::ItemClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lblMainOpt);
    layout->addWidget(LBMainOptions, 1);
    // Comes last because it uses both the label and the list.
    ApplyLook();
}

// Sets the panel's and the caption's colours. The rows need no setting: the delegate reads the
// palette at each paint, so a repaint of the viewport is enough.
void TMainOptionsFr::ApplyLook()
{
    const Style::TPalette &p = Style::Palette();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, p.list);
    setPalette(pal);
    // HexArgb keeps the alpha part of the colour, which the plain colour name would drop.
    lblMainOpt->setStyleSheet(
            QStringLiteral("color: %1;").arg(p.captionText.name(QColor::HexArgb)));
    LBMainOptions->viewport()->update();
}

TMainOptionsFr::~TMainOptionsFr()
{
    // From here on DeleteItem returns at once, so a call arriving during teardown touches neither
    // the list nor the map.
    FDestroying = true;
    // Every item leaves the list first: the list would free the screens' own items with it.
    while (LBMainOptions->count() > 0)
        LBMainOptions->takeItem(0);
    fItems.clear();
}

void TMainOptionsFr::PrepareItem(QListWidgetItem *item) const
{
    item->setData(kItemStyleRole, QStringLiteral("listboxitemnodetail"));
    // The width of 0 asks for no room of its own; only the height matters in this vertical list.
    item->setSizeHint(QSize(0, Style::Metrics().listItemHeight));
}

void TMainOptionsFr::SetAccessory(QListWidgetItem *item, TListBoxItemAccessory accessory)
{
    item->setData(kItemAccessoryRole, int(accessory));
}

// The new item goes to the end of the list. Its roles are filled before it is added, so the list
// sees it complete. The returned pointer stays valid until DeleteItem for the same key or the end
// of the panel, since moving the unique_ptr does not move the item.
QListWidgetItem *TMainOptionsFr::AddItem(const QString &key, const QString &text,
                                         TListBoxItemAccessory accessory)
{
    VASSERT_MSG(fItems.find(key) == fItems.end(),
                QStringLiteral("Option item already presented. Do you remove it in your frame?"));
    auto item = std::make_unique<QListWidgetItem>(text);
    SetAccessory(item.get(), accessory);
    PrepareItem(item.get());
    item->setData(kItemTagStringRole, key);
    QListWidgetItem *raw = item.get();
    LBMainOptions->addItem(raw);
    fItems.emplace(key, std::move(item));
    return raw;
}

void TMainOptionsFr::DeleteItem(const QString &key)
{
    if (FDestroying)
        return;
    auto it = fItems.find(key);
    if (it == fItems.end())
        return;
    // The row is looked up by the item's address, as rows shift when others are added or removed.
    // It is -1 if the item has already left the list, for example through RemoveItemExplicitely;
    // then only the map entry goes.
    const int row = LBMainOptions->row(it->second.get());
    if (row >= 0)
        LBMainOptions->takeItem(row);
    fItems.erase(it);
}

// On a miss item is set to nullptr, so the caller's old value does not survive. Explicit items are
// not in the map and are not found here.
bool TMainOptionsFr::TryGetItem(const QString &key, QListWidgetItem *&item) const
{
    auto it = fItems.find(key);
    item = it == fItems.end() ? nullptr : it->second.get();
    return item != nullptr;
}

// A null item or one already listed is ignored, so a screen may call this each time it is shown.
// Style and size hint are overwritten; text, key and accessory stay as the caller set them.
void TMainOptionsFr::AddItemExplicitely(QListWidgetItem *item)
{
    if (!item || LBMainOptions->row(item) >= 0)
        return;
    PrepareItem(item);
    LBMainOptions->addItem(item);
}

// Null and unlisted items both end as row -1 and change nothing. The pointer takeItem returns is
// dropped on purpose, since the caller holds the item.
void TMainOptionsFr::RemoveItemExplicitely(QListWidgetItem *item)
{
    const int row = item ? LBMainOptions->row(item) : -1;
    if (row >= 0)
        LBMainOptions->takeItem(row);
}
