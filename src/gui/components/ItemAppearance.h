#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Where an object sits in its item, or a text inside its object.
enum class TItemAlign { Leading, Center, Trailing };
enum class TItemObjectKind { Text, Image, Accessory };
// The accessory's picture: a chevron pointing right, or a check mark.
enum class TAccessoryKind { More, Checkmark };

// One named drawable of a list item: a text, a picture or the accessory. A list view keeps one
// set per list (the appearance); an item only supplies the values by object name and may
// show or hide an object for itself.
struct TListItemObject
{
    QString name;
    TItemObjectKind kind = TItemObjectKind::Text;
    bool visible = true;
    // 0: the width left in the item after the offset; below 0: that less -width (room kept
    // free at the far end for another object)
    float width = 0;
    float height = 0; // 0: the item's height
    QPointF offset;   // moved from the aligned place
    TItemAlign align = TItemAlign::Leading;
    TItemAlign verticalAlign = TItemAlign::Leading;
    TItemAlign textAlign = TItemAlign::Leading;
    TItemAlign textVerticalAlign = TItemAlign::Center;
    float fontSize = 0; // points; 0 is the list's own font
    QColor color;       // invalid: the list's text colour (the detail colour for detail texts)
    bool isDetailText = false;
    bool wordWrap = false;
    TAccessoryKind accessoryKind = TAccessoryKind::More;

    // Takes every setting of the other object except the name, as the list views of the
    // appearances copy their Text object into new detail texts.
    void Assign(const TListItemObject &other)
    {
        const QString keep = name;
        *this = other;
        name = keep;
    }
};

// An object placed in one item: its settings after the item's own visibility and the
// appearance's layout rule, and its rectangle in the item.
struct TPlacedObject
{
    TListItemObject object;
    QRectF rect;
};

// The look of a list's items: the named objects in drawing order and the item height. Objects
// are set per list; the values (texts, pictures) come from each item by object name. An
// appearance may adjust the layout per item after the item's visibilities are applied
// (UpdateLayout), which is how the registered appearances move texts next to a shown image.
class TListItemAppearance
{
public:
    // parentWidth: W, the width of the list's parent when the appearance is made, which some
    // appearances divide into columns.
    explicit TListItemAppearance(float parentWidth = 0);
    virtual ~TListItemAppearance();

    float ParentWidth() const { return fParentWidth; }
    int ItemHeight() const { return fItemHeight; }
    void SetItemHeight(int value) { fItemHeight = value; }
    // The name of the appearance family; derived appearances may share their parent's.
    virtual QString Group() const { return QString(); }

    // Appends an object (a name may be used once); returns it.
    TListItemObject &Add(const TListItemObject &object);
    // Appends a new text that first takes every setting of the Text object.
    TListItemObject &AddCopyOfText(const QString &name);
    // The object with this name (exact), null when there is none.
    TListItemObject *Find(const QString &name);
    const TListItemObject *Find(const QString &name) const;
    // The object with this name; an assertion failure when there is none.
    TListItemObject &Object(const QString &name);
    const std::vector<TListItemObject> &Objects() const { return fObjects; }

    // The objects of one item of the given rectangle, with the item's own visibilities (object
    // name to shown) applied; hidden objects are left out.
    std::vector<TPlacedObject> Layout(const QRectF &itemRect,
                                      const QHash<QString, bool> *itemVisibility) const;
    // Where one object lands in an item rectangle.
    static QRectF Place(const TListItemObject &object, const QRectF &itemRect);

protected:
    // Adjusts the item's copy of the objects, visibilities already applied. Nothing in the base.
    virtual void UpdateLayout(std::vector<TListItemObject> &objects) const;
    // The object of an item's copy by name, null when there is none.
    static TListItemObject *FindIn(std::vector<TListItemObject> &objects, const QString &name);

private:
    float fParentWidth;
    int fItemHeight = 48;
    std::vector<TListItemObject> fObjects;
};

// Appearances every list view may select by name. Registered once at start-up; the factory is
// given W.
class TItemAppearanceRegistry
{
public:
    using TFactory = std::function<std::unique_ptr<TListItemAppearance>(float parentWidth)>;

    static TItemAppearanceRegistry &Instance();

    void Register(const QString &name, TFactory factory);
    void Unregister(const QString &name);
    bool IsRegistered(const QString &name) const;
    // A new appearance of the registered name; an assertion failure for an unknown name.
    std::unique_ptr<TListItemAppearance> Create(const QString &name, float parentWidth) const;

private:
    std::map<QString, TFactory> fFactories;
};

// The font of a text object: the list's font at the object's size.
QFont ObjectFont(const TListItemObject &object, const QFont &listFont);
// Qt's alignment for an object's text alignment pair.
Qt::Alignment TextAlignment(const TListItemObject &object);
