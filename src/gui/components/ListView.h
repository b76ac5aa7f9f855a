#pragma once

#include "gui/components/ItemAppearance.h"
#include "gui/components/Loadable.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <vector>

class TMListView;

// Key of an item's data that marks the extra last item of a list with further pages.
inline constexpr const char *kLastItemKey = "jeposledni";

enum class TItemPurpose { None, Header };

// One item of a list view: its purpose, its text and its data dictionary (string key to value).
// Lists of derived views may tie an item to a record of their own store.
struct TListItem
{
    TItemPurpose purpose = TItemPurpose::None;
    int record = -1; // record in the view's own store, -1 for none
    QString text;
    int tag = 0;
    std::unique_ptr<QHash<QString, QVariant>> data; // created on the first own value
    // The item's own visibility of named objects of the list's appearance, where it differs.
    std::unique_ptr<QHash<QString, bool>> shown;
};

// The items of a TMListView, one contiguous vector; bulk changes are one reset.
class TListItemsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit TListItemsModel(TMListView *view);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    friend class TMListView;
    TMListView *fview; // not owned: the view owns the model
    std::vector<TListItem> fitems;
    // The row count the views know. Inside an update, appended items are announced at its end
    // as one insertion, which keeps the user's place and selection; any other change makes the
    // update one reset.
    int fshown = 0;
    int fupdating = 0;
    bool fresetting = false;
    bool fchanged = false;
};

// The pageable list view. While more pages exist its last item is an extra item (data
// "jeposledni" true) that shows a loading hint; drawing it raises the last-row callback, and the
// paged loader fetches the next page. Screens draw their items through OnDrawItem.
class TMListView : public QListView, public ILoadable
{
    Q_OBJECT

public:
    using TOnDrawItem
            = std::function<void(QPainter *painter, const QRect &rect, int index, bool selected)>;

    explicit TMListView(QWidget *owner = nullptr);
    ~TMListView() override;

    // --- Items ----------------------------------------------------------------------------
    int ItemCount() const { return int(fmodel->fitems.size()); }
    TListItem &Item(int index) { return fmodel->fitems[size_t(index)]; }
    const TListItem &Item(int index) const { return fmodel->fitems[size_t(index)]; }
    // Appends an item and returns its index.
    int AddItem(TItemPurpose purpose = TItemPurpose::None, const QString &text = QString());
    // Appends `count` empty items of one purpose in one step; returns the index of the first.
    int AddItems(int count, TItemPurpose purpose = TItemPurpose::None);
    void DeleteItem(int index);
    void ClearItems();
    // Between these, item changes reach the view at once: appended items as one insertion, any
    // other change as one reset.
    void BeginUpdate();
    void EndUpdate();
    // Room for this many items in all, so that a large fill does not move the items around.
    void ReserveItems(int count) { fmodel->fitems.reserve(size_t(count)); }
    // The item's data under a key; invalid when absent.
    virtual QVariant ItemData(int index, const QString &key) const;
    void SetItemData(int index, const QString &key, const QVariant &value);
    bool IsSpecialLastItem(int index) const;
    int SelectedIndex() const;

    // --- Item appearance --------------------------------------------------------------------
    // With an appearance, every item is drawn as the appearance's named objects, each filled
    // with the item's data under the object's name (the item's text for "Text" when it has no
    // data of that name): texts as text (in the colour under "<name>#color" when the item has
    // one), pictures from a QPixmap or QImage, a QColor as a fill of the object's rectangle.
    TListItemAppearance *ItemAppearance() const { return fappearance.get(); }
    // A registered appearance, made with W = the parent's width (the list's own without a
    // parent); an assertion failure for an unknown name.
    void SetItemAppearance(const QString &registeredName);
    void SetItemAppearance(std::unique_ptr<TListItemAppearance> appearance);
    // Redraws the items after the appearance's objects were changed.
    void AppearanceChanged();
    // The one height of every item: the appearance's, else the one set, else the style's row.
    int ItemHeight() const;
    void SetItemHeight(int value);
    // The list sits at the top of its parent and takes the height its items need
    // (ListHeightByItems); otherwise its parent's layout sizes it.
    bool TopAligned() const { return fTopAligned; }
    void SetTopAligned(bool value) { fTopAligned = value; }
    // Whether the item shows the named object: its own choice, else the appearance's.
    bool ItemObjectVisible(int index, const QString &name) const;
    void SetItemObjectVisible(int index, const QString &name, bool visible);
    // The objects of an item as they are drawn at the given rectangle.
    std::vector<TPlacedObject> ItemObjects(int index, const QRectF &itemRect) const;

    // --- Paging ---------------------------------------------------------------------------
    int AddSpecialLastItem();
    void RemoveSpecialLastItem();
    int ScrollPosition() const;
    void SetScrollPosition(int value);

    // ILoadable
    bool GetIsWorking() const override { return fIsWorking; }
    int GetCurrentPage() const override { return fCurrentPage; }
    bool GetAllLoaded() const override { return fAllLoaded; }
    TOnLastRawDraw GetOnLastRawDraw() const override { return fOnLastRawDraw; }
    void SetIsWorking(bool value) override { fIsWorking = value; }
    // A page count above 1 removes the extra last item, which a new page replaces.
    void SetCurrentPage(int value) override;
    // Not all loaded with items appends the extra last item.
    void SetAllLoaded(bool value) override;
    void SetOnLastRawDraw(TOnLastRawDraw value) override { fOnLastRawDraw = std::move(value); }
    void ClearComponent() override;
    QWidget *LoadableWidget() override { return this; }

    TOnDrawItem OnDrawItem;

    // Called while the item `index` is drawn: raises the last-row callback for the extra item.
    void ItemDrawn(int index);
    // The paint of one item; derived views draw their columns here.
    virtual void PaintItem(QPainter *painter, const QStyleOptionViewItem &option, int index);

protected:
    // Inside an update: the views are told of a reset before the items change.
    void StartReset();
    virtual void DoLastItemVisible();
    virtual void DoClearList() {}

private:
    void PaintAppearanceItem(QPainter *painter, const QStyleOptionViewItem &option, int index);
    void ItemChanged(int index);

    TListItemsModel *fmodel;
    std::unique_ptr<TListItemAppearance> fappearance;
    int fItemHeight = 0;
    bool fTopAligned = false;
    bool fAllLoaded = false;
    int fCurrentPage = 0;
    bool fIsWorking = false;
    TOnLastRawDraw fOnLastRawDraw;
    bool fLastItemPosted = false;
};

// Draws an accessory picture (chevron or check mark) centred in rect.
void DrawAccessory(QPainter *painter, const QRectF &rect, TAccessoryKind kind, const QColor &color);

// Keeps the vertical scroll positions of two lists equal: every 200 ms the list not last pressed
// follows the one last pressed.
class TListViewSync : public QObject
{
    Q_OBJECT

public:
    explicit TListViewSync(QObject *owner = nullptr);

    QAbstractItemView *ListA() const { return fListA; }
    void SetListA(QAbstractItemView *list) { fListA = list; }
    QAbstractItemView *ListB() const { return fListB; }
    void SetListB(QAbstractItemView *list) { fListB = list; }
    // After both lists are set: starts following them. With only one list it does nothing.
    void Loaded();
    QAbstractItemView *ActiveList() const { return FActiveList; }
    QAbstractItemView *InactiveList() const;
    bool IsRunning() const { return FTimer != nullptr; }
    void OnTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MouseDown(QAbstractItemView *list);

    QPointer<QAbstractItemView> fListA;
    QPointer<QAbstractItemView> fListB;
    QPointer<QAbstractItemView> FActiveList;
    QTimer *FTimer = nullptr; // owned through the QObject tree
};
