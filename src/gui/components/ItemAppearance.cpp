/*
 * Builds the look of a list item from named objects and turns it into rectangles for drawing. An
 * appearance is filled once with objects. Layout then works on a copy of them for each item: it
 * applies the item's visibilities, lets UpdateLayout adjust the copy, and places what is still
 * visible. The registry maps names to factories that make such appearances, and two helpers at the
 * end translate an object's font size and text alignment into Qt's types.
 */
#include "gui/components/ItemAppearance.h"

#include "framework/Exception.h"

#include <algorithm>

TListItemAppearance::TListItemAppearance(float parentWidth)
    : fParentWidth(parentWidth)
{}

TListItemAppearance::~TListItemAppearance() = default;

// The returned reference points into the vector, so a later Add may invalidate it; finish changing
// the object first or look it up again by name.
TListItemObject &TListItemAppearance::Add(const TListItemObject &object)
{
    VASSERT_MSG(!Find(object.name), "Objekt " + object.name + " doppelt");
    fObjects.push_back(object);
    return fObjects.back();
}

TListItemObject &TListItemAppearance::AddCopyOfText(const QString &name)
{
    TListItemObject copy;
    copy.name = name;
    // The Text object must have been added before this. Assign keeps the new name, which would
    // otherwise be a second "Text" and fail the check in Add.
    copy.Assign(Object(QStringLiteral("Text")));
    return Add(copy);
}

TListItemObject *TListItemAppearance::Find(const QString &name)
{
    return FindIn(fObjects, name);
}

const TListItemObject *TListItemAppearance::Find(const QString &name) const
{
    for (const TListItemObject &o : fObjects)
        if (o.name == name)
            return &o;
    return nullptr;
}

TListItemObject &TListItemAppearance::Object(const QString &name)
{
    TListItemObject *o = Find(name);
    VASSERT_MSG(o, "Objekt " + name + " fehlt");
    return *o;
}

TListItemObject *TListItemAppearance::FindIn(std::vector<TListItemObject> &objects,
                                             const QString &name)
{
    for (TListItemObject &o : objects)
        if (o.name == name)
            return &o;
    return nullptr;
}

void TListItemAppearance::UpdateLayout(std::vector<TListItemObject> &) const {}

QRectF TListItemAppearance::Place(const TListItemObject &object, const QRectF &itemRect)
{
    // With an item width of 300, offset 40 and width -60 this gives 300 - 40 - 60 = 200: a leading
    // object spans 40 to 240 and leaves 60 free. The outer max stops a narrow item from producing
    // a negative width.
    const qreal w = object.width > 0
                            ? object.width
                            : std::max<qreal>(0, itemRect.width() - std::abs(object.offset.x())
                                                         + std::min<qreal>(0, object.width));
    const qreal h = object.height > 0 ? object.height : itemRect.height();
    auto along = [](TItemAlign a, qreal start, qreal room, qreal size) {
        switch (a) {
        case TItemAlign::Leading:
            return start;
        case TItemAlign::Center:
            return start + (room - size) / 2;
        case TItemAlign::Trailing:
            return start + room - size;
        }
        return start;
    };
    // The offset is added after aligning, so a trailing object needs a negative x to move inwards.
    // Leading is the left edge whatever the layout direction.
    const qreal x = along(object.align, itemRect.left(), itemRect.width(), w) + object.offset.x();
    const qreal y
            = along(object.verticalAlign, itemRect.top(), itemRect.height(), h) + object.offset.y();
    return QRectF(x, y, w, h);
}

std::vector<TPlacedObject>
TListItemAppearance::Layout(const QRectF &itemRect,
                            const QHash<QString, bool> *itemVisibility) const
{
    std::vector<TListItemObject> objects = fObjects;
    if (itemVisibility)
        for (TListItemObject &o : objects) {
            // Objects the item does not mention keep the visibility set in the appearance.
            const auto it = itemVisibility->constFind(o.name);
            if (it != itemVisibility->constEnd())
                o.visible = it.value();
        }
    // Must run before the visibility test below, as an override may show, hide or move objects
    // depending on what this item shows.
    UpdateLayout(objects);
    std::vector<TPlacedObject> placed;
    placed.reserve(objects.size());
    for (TListItemObject &o : objects)
        if (o.visible) {
            // The rectangle is computed first because the next line moves the object away.
            const QRectF r = Place(o, itemRect);
            placed.push_back({std::move(o), r});
        }
    return placed;
}

// ---------------------------------------------------------------------------------------------

TItemAppearanceRegistry &TItemAppearanceRegistry::Instance()
{
    static TItemAppearanceRegistry registry;
    return registry;
}

void TItemAppearanceRegistry::Register(const QString &name, TFactory factory)
{
    // Registering a name again replaces its earlier factory.
    fFactories[name] = std::move(factory);
}

void TItemAppearanceRegistry::Unregister(const QString &name)
{
    fFactories.erase(name);
}

bool TItemAppearanceRegistry::IsRegistered(const QString &name) const
{
    return fFactories.count(name) > 0;
}

std::unique_ptr<TListItemAppearance> TItemAppearanceRegistry::Create(const QString &name,
                                                                     float parentWidth) const
{
    const auto it = fFactories.find(name);
    VASSERT_MSG(it != fFactories.end(), "Unbekannte Darstellung " + name);
    return it->second(parentWidth);
}

QFont ObjectFont(const TListItemObject &object, const QFont &listFont)
{
    QFont f = listFont;
    // A size of 0 keeps the list font's own size; Qt accepts only point sizes above 0.
    if (object.fontSize > 0)
        f.setPointSizeF(object.fontSize);
    return f;
}

Qt::Alignment TextAlignment(const TListItemObject &object)
{
    Qt::Alignment a;
    switch (object.textAlign) {
    case TItemAlign::Leading:
        a = Qt::AlignLeading;
        break;
    case TItemAlign::Center:
        a = Qt::AlignHCenter;
        break;
    case TItemAlign::Trailing:
        a = Qt::AlignTrailing;
        break;
    }
    switch (object.textVerticalAlign) {
    case TItemAlign::Leading:
        return a | Qt::AlignTop;
    case TItemAlign::Center:
        return a | Qt::AlignVCenter;
    case TItemAlign::Trailing:
        return a | Qt::AlignBottom;
    }
    return a;
}
