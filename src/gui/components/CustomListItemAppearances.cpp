/*
 * Builds the program's preset list item layouts and registers a factory for each under a fixed
 * name. Each constructor first gets the four preset objects from TPresetItemAppearance, then
 * adjusts them by name and adds its own, so derived layouts work on what their base has already
 * set. Positions that depend on the item's width are computed in the constructor from parentWidth.
 * Only the two-line layouts also adapt later, in UpdateLayout, to which pictures are visible.
 */
#include "gui/components/CustomListItemAppearances.h"

#include <cmath>

namespace {

// The value colour of these items: green 245, blue 129, no red.
const QColor kValueGreen(0, 245, 129);
const QColor kBlue(0, 0, 255);

// These names are the keys by which Object and FindIn find what the preset constructor added, so
// adding and looking up must use the same constants.
const QString kText = QStringLiteral("Text");
const QString kDetail = QStringLiteral("Detail");
const QString kImage = QStringLiteral("Image");
const QString kAccessory = QStringLiteral("Accessory");

// The large value at the right of an item.
TListItemObject TextRight()
{
    // The offset moves the right-aligned box 20 to the left, which is the width the preset gives
    // the accessory at the same edge, so value and accessory can stand side by side.
    TListItemObject o;
    o.name = QStringLiteral("TextRight");
    o.align = TItemAlign::Trailing;
    o.fontSize = 17;
    o.width = 200;
    o.offset = QPointF(-20, 0);
    o.textAlign = TItemAlign::Trailing;
    o.textVerticalAlign = TItemAlign::Center;
    o.color = kValueGreen;
    return o;
}

// A small detail text made from the Text object at (x, y).
TListItemObject &SmallDetail(TListItemAppearance &a, int number, qreal x, qreal y, float width = -1)
{
    // The copy starts with whatever Text holds at this moment. Several callers hide Text first,
    // which is why visible is set again here.
    TListItemObject &o = a.AddCopyOfText(QStringLiteral("Detail%1").arg(number));
    o.visible = true;
    o.isDetailText = false;
    o.height = 20;
    o.fontSize = 10;
    o.textVerticalAlign = TItemAlign::Center;
    o.offset = QPointF(x, y);
    // A negative width means that the width copied from Text stays. Zero is passed on as a real
    // value.
    if (width >= 0)
        o.width = width;
    return o;
}

} // namespace

TPresetItemAppearance::TPresetItemAppearance(float parentWidth)
    : TListItemAppearance(parentWidth)
{
    // Image and Accessory start hidden, and a layout that wants them must show them. All four are
    // added here, before any derived constructor body runs, so the derived code can look them up
    // without adding them.
    TListItemObject text;
    text.name = kText;
    Add(text);
    TListItemObject detail;
    detail.name = kDetail;
    detail.isDetailText = true;
    Add(detail);
    TListItemObject image;
    image.name = kImage;
    image.kind = TItemObjectKind::Image;
    image.visible = false;
    Add(image);
    TListItemObject accessory;
    accessory.name = kAccessory;
    accessory.kind = TItemObjectKind::Accessory;
    accessory.visible = false;
    accessory.width = 20;
    accessory.align = TItemAlign::Trailing;
    accessory.verticalAlign = TItemAlign::Center;
    Add(accessory);
}

TDetailBelowTextItemAppearance::TDetailBelowTextItemAppearance(float parentWidth)
    : TPresetItemAppearance(parentWidth)
{
    SetItemHeight(55);
    TListItemObject &text = Object(kText);
    text.visible = true;
    text.fontSize = 13;
    text.height = 20;
    text.width = 0;
    text.offset = QPointF(0, 2);
    text.textAlign = TItemAlign::Leading;
    text.textVerticalAlign = TItemAlign::Leading;

    TListItemObject &detail = Object(kDetail);
    detail.visible = true;
    detail.isDetailText = true;
    detail.align = TItemAlign::Leading;
    detail.fontSize = 11;
    detail.height = 30;
    detail.width = 0;
    // Centred in the 55 high item, the 30 high detail would start at 12.5. The offset of 11 moves
    // it to 23.5, so it ends at 53.5 and leaves the upper part to the name.
    detail.offset = QPointF(0, 11);
    detail.textAlign = TItemAlign::Leading;
    detail.textVerticalAlign = TItemAlign::Center;
    detail.verticalAlign = TItemAlign::Center;

    Add(TextRight());

    TListItemObject &image = Object(kImage);
    image.visible = false;
    image.width = 29;

    TListItemObject middle;
    middle.name = QStringLiteral("ImageMiddle");
    middle.kind = TItemObjectKind::Image;
    middle.visible = false;
    middle.width = 12;
    middle.height = 12;
    middle.align = TItemAlign::Leading;
    middle.verticalAlign = TItemAlign::Trailing;
    // The mark covers 185 to 197 across, and UpdateLayout relies on that left edge when it narrows
    // the detail.
    middle.offset = QPointF(185, -5);
    Add(middle);

    TListItemObject &accessory = Object(kAccessory);
    accessory.visible = true;
    accessory.accessoryKind = TAccessoryKind::More;
    accessory.width = 20;
}

void TDetailBelowTextItemAppearance::UpdateLayout(std::vector<TListItemObject> &objects) const
{
    // Works on the objects passed in, so the visibility found there decides, not the one set in
    // the constructor. Text and Detail must be in the list whenever one of the pictures is
    // visible, as they are used without a null check.
    TListItemObject *text = FindIn(objects, kText);
    TListItemObject *detail = FindIn(objects, kDetail);
    const TListItemObject *image = FindIn(objects, kImage);
    const TListItemObject *middle = FindIn(objects, QStringLiteral("ImageMiddle"));
    if (image && image->visible) {
        // The picture is 29 wide, so 35 leaves a gap of 6 before the texts.
        text->offset.setX(35);
        detail->offset.setX(35);
    }
    if (middle && middle->visible) {
        text->width = 200;
        // With the picture shown as well, the detail runs from 35 to 185 and ends exactly where
        // the middle mark begins. Changing one of these numbers means checking the others.
        detail->width = 150;
    }
}

TDetailAboveTextItemAppearance::TDetailAboveTextItemAppearance(float parentWidth)
    : TDetailBelowTextItemAppearance(parentWidth)
{
    // The base constructor has already run, so its item height of 55, the value at the right, the
    // middle mark and UpdateLayout still apply. Only what differs is set below.
    TListItemObject &text = Object(kText);
    text.visible = true;
    text.isDetailText = false;
    text.align = TItemAlign::Leading;
    text.fontSize = 13;
    text.height = 30;
    text.width = 200;
    text.offset = QPointF(0, 20);
    text.textAlign = TItemAlign::Leading;
    text.textVerticalAlign = TItemAlign::Leading;
    text.verticalAlign = TItemAlign::Center;

    TListItemObject &detail = Object(kDetail);
    detail.visible = true;
    detail.isDetailText = true;
    detail.fontSize = 11;
    detail.height = 20;
    detail.width = 200;
    detail.offset = QPointF(0, -10);
    detail.verticalAlign = TItemAlign::Center;
    detail.textAlign = TItemAlign::Leading;
    detail.textVerticalAlign = TItemAlign::Center;

    Object(kAccessory).visible = false;

    // The copy is taken after Text has been set up, so the left text inherits its width of 200,
    // its height of 30 and its vertical centring. Moving this above the Text block would change
    // it.
    TListItemObject &left = AddCopyOfText(QStringLiteral("TextLeft"));
    left.visible = true;
    left.isDetailText = false;
    left.fontSize = 17;
    left.offset = QPointF(0, 10);
    left.textVerticalAlign = TItemAlign::Center;
    left.color = kBlue;
}

TDetailRightItemAppearance::TDetailRightItemAppearance(float parentWidth)
    : TPresetItemAppearance(parentWidth)
{
    TListItemObject &text = Object(kText);
    text.visible = true;
    text.fontSize = 11;
    text.color = kValueGreen;
    TListItemObject &detail = Object(kDetail);
    detail.visible = true;
    detail.isDetailText = true;
    detail.fontSize = 13;
    detail.offset = QPointF(120, 0);
    detail.align = TItemAlign::Leading;
    detail.verticalAlign = TItemAlign::Center;
    detail.textAlign = TItemAlign::Leading;
}

TDetailOnlyItemAppearance::TDetailOnlyItemAppearance(float parentWidth)
    : TPresetItemAppearance(parentWidth)
{
    SetItemHeight(80);
    Object(kText).visible = false;
    Object(kDetail).visible = false;
    // For a parent width of 320 the left column starts at 5 and is 155 wide, ending at 160, and
    // the right one starts at 165. Four rows of 20 fill the height of 80.
    const qreal half = parentWidth / 2;
    for (int i = 0; i < 4; ++i)
        SmallDetail(*this, i + 1, 5, i * 20, float(half - 5));
    for (int i = 0; i < 4; ++i)
        SmallDetail(*this, i + 5, half + 5, i * 20);
}

TMoreDetailOnlyItemAppearance::TMoreDetailOnlyItemAppearance(float parentWidth)
    : TDetailOnlyItemAppearance(parentWidth)
{
    // The base has added Detail1 to Detail8 in the upper 80, so numbering and y go on from there.
    // From 13 on the numbers alternate between left and right, unlike the column by column order
    // before.
    SetItemHeight(160);
    const qreal half = parentWidth / 2;
    const float leftWidth = float(half - 5);
    SmallDetail(*this, 9, 5, 80, leftWidth);
    SmallDetail(*this, 10, 5, 100, leftWidth);
    SmallDetail(*this, 11, half + 5, 80);
    SmallDetail(*this, 12, half + 5, 100);
    SmallDetail(*this, 13, 5, 120);
    SmallDetail(*this, 14, half + 5, 120);
    SmallDetail(*this, 15, 5, 140);
    SmallDetail(*this, 16, half + 5, 140);
}

TDetailOneColItemAppearance::TDetailOneColItemAppearance(float parentWidth)
    : TPresetItemAppearance(parentWidth)
{
    SetItemHeight(200);
    Object(kText).visible = false;
    Object(kDetail).visible = false;
    for (int i = 0; i < 8; ++i)
        SmallDetail(*this, i + 1, 5, i * 20);
    // Detail9 spans 40 to 80 and so lies over the rows of Detail3 and Detail4. Text in both places
    // would overlap.
    TListItemObject &nine = SmallDetail(*this, 9, 5, 40);
    nine.height = 40;
    nine.fontSize = 13;
    Add(TextRight());
    TListItemObject corner;
    corner.name = QStringLiteral("ImageRightLower");
    corner.kind = TItemObjectKind::Image;
    corner.width = 20;
    corner.height = 20;
    corner.align = TItemAlign::Trailing;
    corner.verticalAlign = TItemAlign::Trailing;
    Add(corner);
}

TDetailWithImageItemAppearance::TDetailWithImageItemAppearance(float parentWidth)
    : TPresetItemAppearance(parentWidth)
{
    SetItemHeight(100);
    Object(kText).visible = false;
    Object(kDetail).visible = false;
    const qreal half = parentWidth / 2;
    // Rounding puts the right column on a whole pixel. For a width of 375, half is 187.5 and h is
    // 188, while the left texts end at 25 + 162.5 = 187.5, just before the right icons.
    const qreal h = std::round(half);
    const float leftWidth = float(half - 25);
    SmallDetail(*this, 1, 25, 0, leftWidth);
    SmallDetail(*this, 2, h + 25, 0);
    SmallDetail(*this, 3, 25, 20);
    SmallDetail(*this, 4, 25, 40, leftWidth);
    SmallDetail(*this, 5, h + 25, 40);
    SmallDetail(*this, 6, 25, 60, leftWidth);
    SmallDetail(*this, 7, h + 25, 60);
    SmallDetail(*this, 8, 25, 80);
    const struct
    {
        // Entry i is the icon of Detail i + 1 and lies 25 to the left of it, which leaves 5 beside
        // the 20 wide icon. Keep this list in step with the texts above.
        qreal x, y;
    } icons[] = {{0, 0}, {h, 0}, {0, 20}, {0, 40}, {h, 40}, {0, 60}, {h, 60}, {0, 80}};
    for (int i = 0; i < 8; ++i) {
        TListItemObject icon;
        icon.name = QStringLiteral("Image%1").arg(i + 1);
        icon.kind = TItemObjectKind::Image;
        icon.width = 20;
        icon.height = 20;
        icon.offset = QPointF(icons[i].x, icons[i].y);
        Add(icon);
    }
}

namespace {

template<class T>
void RegisterOne(const char *name)
{
    // The registry gets a factory, not an object, so each call builds a new appearance for the
    // width it is given.
    TItemAppearanceRegistry::Instance().Register(QLatin1String(name),
                                                 [](float w) { return std::make_unique<T>(w); });
}

// Registration picks names by index, while removal walks the whole array. A new name therefore
// needs its own RegisterOne line, and reordering the array would pair names with other classes.
const char *const kNames[]
        = {"DetailBelowTextItem", "DetailAboveTextItem", "DetailRightItem",    "DetailOnlyItem",
           "MoreDetailOnlyItem",  "DetailOneColItem",    "DetailWithImageItem"};

} // namespace

void RegisterCustomListItemAppearances()
{
    RegisterOne<TDetailBelowTextItemAppearance>(kNames[0]);
    RegisterOne<TDetailAboveTextItemAppearance>(kNames[1]);
    RegisterOne<TDetailRightItemAppearance>(kNames[2]);
    RegisterOne<TDetailOnlyItemAppearance>(kNames[3]);
    RegisterOne<TMoreDetailOnlyItemAppearance>(kNames[4]);
    RegisterOne<TDetailOneColItemAppearance>(kNames[5]);
    RegisterOne<TDetailWithImageItemAppearance>(kNames[6]);
}

void UnregisterCustomListItemAppearances()
{
    for (const char *name : kNames)
        TItemAppearanceRegistry::Instance().Unregister(QLatin1String(name));
}
