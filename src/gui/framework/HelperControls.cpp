/*
 * Tree walks over Qt objects, lookups by the integer stored in an item's Qt::UserRole data, and
 * small list, button and screen helpers. The two searches share one recursive template, Walk,
 * instantiated for plain objects or for widgets. The combo-box functions build on one another:
 * selecting uses the index search, which leaves the match test to HoldsValue. No state is kept
 * between calls; Frame2Item recognises its earlier work by the object name it gave the container.
 */
#include "gui/framework/HelperControls.h"

#include "framework/Exception.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <type_traits>

namespace {

// The name of the container that holds the frame of a list item.
const QString kItemFrameName = QStringLiteral("{B4BF1BC9-CA99-4C95-A07B-C60D663921B1}");

constexpr int kSmallDeviceLimit = 768;

bool IsA(const QObject *object, const QMetaObject *cls)
{
    return cls && object->metaObject()->inherits(cls);
}

// Children are held by QPointer so that a callback that deletes a sibling does not leave the
// walk with a dangling pointer.
template<class T>
void Walk(T *object, const std::function<void(T *)> &callback, const QMetaObject *excluded)
{
    // The list is copied before recursing because callbacks may change it; children added to this
    // object from then on are not visited. The object itself stays a raw pointer until its own
    // callback, so a callback may delete its own object or a sibling but not an ancestor.
    QList<QPointer<QObject>> children;
    for (QObject *child : object->children())
        children << child;
    for (const QPointer<QObject> &child : children) {
        if (!child || IsA(child, excluded))
            continue;
        if constexpr (std::is_same_v<T, QWidget>) {
            // A child that is no widget is left out together with everything below it.
            if (child->isWidgetType())
                Walk<QWidget>(static_cast<QWidget *>(child.data()), callback, excluded);
        } else {
            Walk<QObject>(child.data(), callback, excluded);
        }
    }
    callback(object);
}

bool HoldsValue(const QComboBox *combo, int index, int value)
{
    // An item without data would convert to 0 and match a search for 0, hence the validity test.
    const QVariant data = combo->itemData(index, Qt::UserRole);
    return data.isValid() && data.toInt() == value;
}

QLabel *FirstLabel(QWidget *parent, bool withPixmap)
{
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->pixmap().isNull() != withPixmap)
            return label;
    }
    return nullptr;
}

} // namespace

namespace THelperControls {

void GetClosestComponent(QObject *component, const TComponentProc &callback,
                         const QMetaObject &targetClass)
{
    if (!component)
        return;
    for (QObject *p = component->parent(); p; p = p->parent()) {
        if (p->metaObject()->inherits(&targetClass)) {
            callback(p);
            return;
        }
    }
}

void SearchComponent(QObject *component, const TComponentProc &callback,
                     const QMetaObject *excludedClass)
{
    if (component)
        Walk<QObject>(component, callback, excludedClass);
}

void SearchControl(QWidget *control, const TControlProc &callback, const QMetaObject *excludedClass)
{
    if (control)
        Walk<QWidget>(control, callback, excludedClass);
}

bool TryGetItemIndexByVal(const QComboBox *combo, int value, int &index)
{
    bool found = false;
    // The loop does not stop at a hit, so a later duplicate overwrites the index: data 5, 7, 5
    // searched for 5 gives 2.
    for (int i = 0; i < combo->count(); ++i) {
        if (HoldsValue(combo, i, value)) {
            index = i;
            found = true;
        }
    }
    return found;
}

bool TrySelectItemByVal(QComboBox *combo, int value)
{
    int index = -1;
    if (!TryGetItemIndexByVal(combo, value, index))
        return false;
    combo->setCurrentIndex(index);
    return true;
}

void Frame2Item(QListWidgetItem *item, const TFrameFactory &createFrame,
                const TItemCreated &callback)
{
    QListWidget *list = item->listWidget();
    VASSERT_MSG(list, QStringLiteral("Frame2Item: das Element gehört zu keiner Liste"));
    // The name tells a container made here from any other item widget, which setItemWidget below
    // would replace.
    if (QWidget *container = list->itemWidget(item);
        container && container->objectName() == kItemFrameName) {
        const auto frames = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (callback && !frames.isEmpty())
            callback(frames.first());
        return;
    }
    // Until the list takes it over, the unique_ptr frees the container if createFrame throws.
    auto container = std::make_unique<QWidget>();
    container->setObjectName(kItemFrameName);
    auto *layout = new QVBoxLayout(container.get()); // owned by container
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);
    std::unique_ptr<QWidget> frame = createFrame();
    VASSERT(frame);
    // Many items hold a frame of the same class; the name would no longer be unique.
    frame->setObjectName(QString());
    QWidget *framePtr = frame.get();
    layout->addWidget(frame.release());             // owned by container
    list->setItemWidget(item, container.release()); // owned by list
    if (callback)
        callback(framePtr);
}

} // namespace THelperControls

namespace THelperStrings {

QString SelectedToString(const QListWidget *listBox, const QString &delimiter)
{
    QStringList values;
    for (int row = 0; row < listBox->count(); ++row) {
        const QListWidgetItem *item = listBox->item(row);
        // Rows are visited top to bottom, whatever order they were selected in; a selected item
        // without data adds 0.
        if (item->isSelected())
            values << QString::number(item->data(Qt::UserRole).toInt());
    }
    return values.join(delimiter);
}

} // namespace THelperStrings

namespace THelperStyles {

void ImageButtonCaptionPos(QWidget *sender)
{
    QLabel *image = FirstLabel(sender, true);
    if (!image)
        return;
    const Qt::Alignment alignment = image->alignment();
    // The whole flag set is compared, so a combination such as left plus vertically centred
    // matches neither branch.
    if (alignment == Qt::AlignCenter) {
        QLabel *caption = FirstLabel(sender, false);
        if (!caption)
            return;
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // In a button 60 high the caption starts at y = 46. The position is computed once, so a
        // resized button needs another call.
        caption->setGeometry(0, sender->height() - 14, sender->width(), 14);
        QFont font = caption->font();
        font.setPointSize(11);
        caption->setFont(font);
        caption->raise();
    } else if (alignment == Qt::AlignTop || alignment == Qt::AlignLeft
               || alignment == Qt::AlignRight || alignment == Qt::AlignBottom) {
        throw Exception(QStringLiteral("not implemented yet !"));
    }
}

} // namespace THelperStyles

namespace THelperDevice {

bool IsSmallDevice()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the answer is false.
    return screen && IsSmallDevice(screen->size());
}

bool IsSmallDevice(const QSize &screenSize)
{
    // One short side is enough, and the limit itself does not count as small: 1024 x 600 is small,
    // 768 x 1024 is not.
    return screenSize.width() < kSmallDeviceLimit || screenSize.height() < kSmallDeviceLimit;
}

} // namespace THelperDevice
