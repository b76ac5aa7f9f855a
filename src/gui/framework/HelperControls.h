#pragma once

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QMetaObject;
class QObject;
class QSize;
class QWidget;

// Callbacks of the tree walks: one object (a "component", any QObject in the ownership tree)
// or one widget (a "control" in the widget tree). Pointers are not owned.
using TComponentProc = std::function<void(QObject *)>;
using TControlProc = std::function<void(QWidget *)>;
// Called with the frame that sits in a list item.
using TItemCreated = std::function<void(QWidget *frame)>;
// Creates the frame that goes into a list item.
using TFrameFactory = std::function<std::unique_ptr<QWidget>()>;

// Helpers that walk widgets. Combo-box items carry their integer in the data slot
// (Qt::UserRole, see Integer2Object in PlatformFunctions.h); the Combo* functions of
// PlatformFunctions.h use the item's tag instead.
namespace THelperControls {

// Calls callback once with the nearest ancestor (starting at the parent) that is a targetClass
// or derived from it; nothing if there is none.
void GetClosestComponent(QObject *component, const TComponentProc &callback,
                         const QMetaObject &targetClass);
// Depth-first over the owned objects: each child that is no excludedClass is searched first,
// then callback sees the object itself, so the start object comes last. Excluded objects and
// everything below them are skipped. excludedClass may be null; a null start does nothing.
void SearchComponent(QObject *component, const TComponentProc &callback,
                     const QMetaObject *excludedClass = nullptr);
// The same over the child widgets.
void SearchControl(QWidget *control, const TControlProc &callback,
                   const QMetaObject *excludedClass = nullptr);

// The index of the last item whose data slot holds value; index is untouched when none does.
bool TryGetItemIndexByVal(const QComboBox *combo, int value, int &index);
// Selects the last item whose data slot holds value.
bool TrySelectItemByVal(QComboBox *combo, int value);

// Puts a frame into a list item (which must be in a list widget). An item holds at most one:
// when it already has one, callback gets that frame; otherwise createFrame makes one, which
// fills the item with a bottom margin of 1 and is owned by the list, and callback gets it.
void Frame2Item(QListWidgetItem *item, const TFrameFactory &createFrame,
                const TItemCreated &callback = {});

} // namespace THelperControls

namespace THelperStrings {

// The integers in the data slots (Qt::UserRole) of the selected items, in item order, joined
// with the delimiter.
QString SelectedToString(const QListWidget *listBox, const QString &delimiter);

} // namespace THelperStrings

namespace THelperStyles {

// Places the caption of a button that carries an image. The button's first child label showing
// a pixmap is the image; with centre alignment the button's first other child label (the
// caption) goes to the bottom of the button, centred, 14 high, font size 11. An image aligned
// only to the top, left, right or bottom raises "not implemented yet !"; anything else, or no
// image, leaves the button as it is.
void ImageButtonCaptionPos(QWidget *sender);

} // namespace THelperStyles

namespace THelperDevice {

// True when the primary screen is narrower or lower than 768 logical pixels (phones, small
// tablets); screens then use their compact layout.
bool IsSmallDevice();
// The same rule for a given screen size.
bool IsSmallDevice(const QSize &screenSize);

} // namespace THelperDevice
