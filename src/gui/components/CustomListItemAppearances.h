#pragma once

#include "gui/components/ItemAppearance.h"

// The program's own item appearances, which every list view may select by their registered
// names: two-line items with a value at the right, items of eight or sixteen small detail texts
// in one or two columns, and items of eight text-and-icon rows. Each starts from the preset
// objects Text, Detail, Image and Accessory and adds its own named objects in a fixed order.

// The preset objects every appearance below starts from.
class TPresetItemAppearance : public TListItemAppearance
{
public:
    explicit TPresetItemAppearance(float parentWidth);
};

// "DetailBelowTextItem": name above a detail line, a large value at the right, an optional
// picture in front and a small mark in the middle.
class TDetailBelowTextItemAppearance : public TPresetItemAppearance
{
public:
    explicit TDetailBelowTextItemAppearance(float parentWidth);
    QString Group() const override { return QStringLiteral("TDetailBelowTextItemAppearance"); }

protected:
    // A shown picture moves name and detail right of it; a shown middle mark narrows them.
    void UpdateLayout(std::vector<TListItemObject> &objects) const override;
};

// "DetailAboveTextItem": the detail above the name, with a large text at the left.
class TDetailAboveTextItemAppearance : public TDetailBelowTextItemAppearance
{
public:
    explicit TDetailAboveTextItemAppearance(float parentWidth);
};

// "DetailRightItem": a small name with the detail 120 to its right.
class TDetailRightItemAppearance : public TPresetItemAppearance
{
public:
    explicit TDetailRightItemAppearance(float parentWidth);
};

// "DetailOnlyItem": eight detail texts in two columns of four.
class TDetailOnlyItemAppearance : public TPresetItemAppearance
{
public:
    explicit TDetailOnlyItemAppearance(float parentWidth);
};

// "MoreDetailOnlyItem": the eight of DetailOnlyItem and eight more below them.
class TMoreDetailOnlyItemAppearance : public TDetailOnlyItemAppearance
{
public:
    explicit TMoreDetailOnlyItemAppearance(float parentWidth);
};

// "DetailOneColItem": eight detail texts in one column, a larger ninth over the middle, a value
// at the right and a small picture in the lower right corner.
class TDetailOneColItemAppearance : public TPresetItemAppearance
{
public:
    explicit TDetailOneColItemAppearance(float parentWidth);
};

// "DetailWithImageItem": eight texts, each behind a small icon, in five rows.
class TDetailWithImageItemAppearance : public TPresetItemAppearance
{
public:
    explicit TDetailWithImageItemAppearance(float parentWidth);
};

// Registers the seven under their names with TItemAppearanceRegistry (start-up), and removes
// them again together.
void RegisterCustomListItemAppearances();
void UnregisterCustomListItemAppearances();
