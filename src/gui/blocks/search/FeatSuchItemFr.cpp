/*
 * Shows one feature either as a list of options or as a pair of number boxes, and passes the
 * user's choice to the listener. Init picks the page by the feature's type and fills it; from then
 * on the control works from its own copies: the id, the slider flag and the data on the items. A
 * choice changes nothing in the control itself, it only calls FeatNotify. The size queries depend
 * on the filled page and on the row layout, so they belong after Init and SetIsRowLayout.
 */
#include "gui/blocks/search/FeatSuchItemFr.h"

#include "framework/Exception.h"
#include "gui/blocks/search/FeatSuchInterfaces.h"
#include "gui/components/Grids.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "shared/FeatureSearchShared.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

constexpr int kOptionFontPointSize = 11;

// Draws an option with its accessory mark: the check mark of a chosen check box, the arrow of a
// button or combo-box option.
class OptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // An item without accessory data yields 0, which is None, so items straight from
        // CreateListItem are drawn as ordinary text.
        const auto accessory
                = TFeatSuchItemFr::TAccessory(index.data(TFeatSuchItemFr::kAccessoryRole).toInt());
        if (accessory == TFeatSuchItemFr::TAccessory::None) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The check mark stands before its option, so that side by side it cannot be read as
        // the next option's; the arrow of a button or combo box at the right as usual.
        const int markWidth = Style::Metrics().accessoryWidth;
        const bool check = accessory == TFeatSuchItemFr::TAccessory::Checkmark;
        // The text is painted into a copy of the option narrowed by the mark's width, so caption
        // and mark cannot overlap; the mark's own rectangle comes from the untouched option.
        QStyleOptionViewItem text = option;
        if (check)
            text.rect.setLeft(text.rect.left() + markWidth);
        else
            text.rect.setRight(text.rect.right() - markWidth);
        QStyledItemDelegate::paint(painter, text, index);
        const QRectF mark(check ? option.rect.left() : option.rect.right() - markWidth,
                          option.rect.top(), markWidth, option.rect.height());
        DrawAccessory(painter, mark, check ? TAccessoryKind::Checkmark : TAccessoryKind::More,
                      Style::Palette().text);
    }
};

// The value boxes of a range take any number; the feature's bounds are shown, not enforced.
QDoubleSpinBox *RangeBox(QWidget *parent, const char *name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A QDoubleSpinBox clamps to its range, which by default ends at 99.99. Without the wide range
    // a larger bound would be cut as soon as FillRange sets it.
    box->setRange(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    box->setDecimals(2);
    box->setMinimumHeight(Style::Metrics().touchTarget);
    return box;
}

} // namespace

int TFeatSuchItemFr::ItemHeight()
{
    return Style::Metrics().touchTarget;
}

TFeatSuchItemFr::TFeatSuchItemFr(QWidget *owner)
    : QWidget(owner)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    outer->addWidget(TabControl1);

    tabButtonCheck = new QWidget(TabControl1);
    tabButtonCheck->setObjectName(QStringLiteral("tabButtonCheck"));
    auto *listLayout = new QVBoxLayout(tabButtonCheck);
    listLayout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(tabButtonCheck);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new OptionDelegate(ListBox1));
    // Lets the view measure one item and use that size for the rest, which holds because
    // CreateListItem gives every item the same size hint.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The builders give the control the height of all its items, so the list has nothing to scroll
    // vertically.
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setFrameShape(QFrame::NoFrame);
    EnableKineticScrolling(ListBox1);
    listLayout->addWidget(ListBox1);
    TabControl1->addWidget(tabButtonCheck);

    tabRange = new QWidget(TabControl1);
    tabRange->setObjectName(QStringLiteral("tabRange"));
    auto *rangeLayout = new QVBoxLayout(tabRange);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    RContainer = new QWidget(tabRange);
    RContainer->setObjectName(QStringLiteral("RContainer"));
    auto *boxes = new QHBoxLayout(RContainer);
    boxes->setContentsMargins(4, 4, 4, 4);
    NumberBox1 = RangeBox(RContainer, "NumberBox1");
    NumberBox2 = RangeBox(RContainer, "NumberBox2");
    auto *dash = new QLabel(QStringLiteral("–"), RContainer);
    BRangeOk = new QPushButton(QStringLiteral("OK"), RContainer);
    BRangeOk->setObjectName(QStringLiteral("BRangeOk"));
    BRangeOk->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    BRangeOk->setStyleSheet(Style::PrimaryButtonStyleSheet());
    boxes->addWidget(NumberBox1, 1);
    boxes->addWidget(dash);
    boxes->addWidget(NumberBox2, 1);
    boxes->addWidget(BRangeOk);
    // The 8 are the layout's top and bottom margins of 4 each around a button of touch height.
    // RealHeight returns this height for a slider, and being fixed it is right even before the
    // layout has run.
    RContainer->setFixedHeight(Style::Metrics().touchTarget + 8);
    rangeLayout->addWidget(RContainer);
    rangeLayout->addStretch();
    TabControl1->addWidget(tabRange);

    connect(ListBox1, &QListWidget::itemClicked, this, &TFeatSuchItemFr::ListBox1ItemClick);
    connect(BRangeOk, &QPushButton::clicked, this, &TFeatSuchItemFr::BRangeOkClick);
}

void TFeatSuchItemFr::Init(IFeatureSucheList *afsl, const TFeature *afeat)
{
    ffsl = afsl;
    FFeat = afeat;
    // Id and slider flag are copied because the click handlers and RealHeight need them after
    // Init, when the feature may be gone. Without a feature they become 0 and false, and the page
    // stays as it was.
    fFeatID = afeat ? afeat->id : 0;
    fIsSlider = afeat && afeat->typ == TOptionTyp::otSlider;
    if (!afeat)
        return;
    if (afeat->typ == TOptionTyp::otSlider) {
        TabControl1->setCurrentWidget(tabRange);
        FillRange();
    } else {
        TabControl1->setCurrentWidget(tabButtonCheck);
        FillLV();
    }
}

QListWidgetItem *TFeatSuchItemFr::CreateListItem(const TFeature &aFeature, const TOption &aOption,
                                                 QListWidget *aParent)
{
    // Passing aParent to the constructor appends the item and gives it to the list, so callers
    // neither add nor delete it. An option "Rot" found 12 times reads "Rot [12]".
    auto *item = new QListWidgetItem(aOption.caption + QStringLiteral(" [")
                                             + QString::number(aOption.count) + QStringLiteral("]"),
                                     aParent);
    QFont font = item->font();
    font.setPointSize(kOptionFontPointSize);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // RealWidth and RealHeight multiply the item count by these same two measures, so a different
    // hint here would make both wrong.
    item->setSizeHint(QSize(kRowItemWidth, ItemHeight()));
    item->setData(kTagRole, aOption.id);
    item->setData(kTagFloatRole, double(aFeature.id));
    if (aFeature.typ == TOptionTyp::otSlider)
        item->setData(kTagStringRole, QStringLiteral("slider"));
    return item;
}

void TFeatSuchItemFr::FillLV()
{
    // Init may run again for another feature, so the old items go first.
    ListBox1->clear();
    for (const auto &option : FFeat->options->Items) {
        QListWidgetItem *item = CreateListItem(*FFeat, *option, ListBox1);
        // Only check boxes show their state, as a check mark or nothing. Button and combo-box
        // options get the arrow whether selected or not.
        TAccessory accessory = TAccessory::More;
        if (FFeat->typ == TOptionTyp::otCheckbox)
            accessory = option->selected ? TAccessory::Checkmark : TAccessory::None;
        item->setData(kAccessoryRole, int(accessory));
    }
}

void TFeatSuchItemFr::FillRange()
{
    // The boxes start at the current positions, which setValue rounds to two decimals. The bounds
    // are merely attached as a property, so a typed value beyond them still reaches the listener.
    NumberBox1->setValue(FFeat->MinPosition);
    NumberBox1->setProperty("TagFloat", FFeat->Min);
    NumberBox2->setValue(FFeat->MaxPosition);
    NumberBox2->setProperty("TagFloat", FFeat->Max);
}

bool TFeatSuchItemFr::IsRowLayout() const
{
    return fIsRowLayout;
}

void TFeatSuchItemFr::SetIsRowLayout(bool value)
{
    fIsRowLayout = value;
    if (value) {
        ListBox1->setFlow(QListView::LeftToRight);
        ListBox1->setWrapping(false);
        ListBox1->setFixedHeight(ItemHeight());
    } else {
        // setFixedHeight set both the minimum and the maximum, so going back to a column has to
        // release both.
        ListBox1->setFlow(QListView::TopToBottom);
        ListBox1->setMinimumHeight(0);
        ListBox1->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    ListBox1->setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

int TFeatSuchItemFr::RealHeight() const
{
    // The slider is tested first because row layout changes only the option list; a range is
    // equally high in both layouts.
    if (fIsSlider)
        return RContainer->height();
    if (fIsRowLayout)
        return ItemHeight();
    // Four options need four times ItemHeight, and a feature without options needs 0.
    return ListBox1->count() * ItemHeight();
}

int TFeatSuchItemFr::RealWidth() const
{
    if (!fIsRowLayout)
        throw Exception(QStringLiteral("not implemented yet"));
    // Five options side by side give 5 * 120 = 600.
    return ListBox1->count() * kRowItemWidth;
}

void TFeatSuchItemFr::ListBox1ItemClick(QListWidgetItem *item)
{
    if (!item || !ffsl)
        return;
    // The option's id comes from the item's tag and not from its row, so the call does not depend
    // on the order of the list.
    ffsl->FeatNotify(fFeatID, item->data(kTagRole).toInt(), -1, -1, false);
}

void TFeatSuchItemFr::BRangeOkClick()
{
    // A range typed as 2.5 to 3.5 is reported as 2 and 4, because both halves go to the even
    // number.
    if (!ffsl)
        return;
    // Halves go to the even neighbour (the default rounding mode), as the server rounds.
    ffsl->FeatNotify(fFeatID, -1, int(std::nearbyint(NumberBox1->value())),
                     int(std::nearbyint(NumberBox2->value())), true);
}
