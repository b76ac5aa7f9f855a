#pragma once

#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/ListView.h"
#include "gui/components/VelkoraFr.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;
class TIntegerArray;
class TKeyValueList;

// One picked item: its name and number.
struct TSelectedItem
{
    QString Name;
    qint32 NR = 0;
};

struct TSelectedItems
{
    std::vector<TSelectedItem> Values;
    int Count() const { return int(Values.size()); }
    // The numbers of all values in order; the caller owns the array.
    std::unique_ptr<TIntegerArray> CreateSelectedItems() const;
};

// The general list picker: items with a name, an info text and a value, shown with a check mark
// when checked, and the buttons "Alles", "Keine" and "OK" below. Serves as a single-select picker
// (the default: a tap checks the item and unchecks the others), as a multi-select filter, and as
// a click list whose taps go to OnItemClicked. An item is checked exactly when its "Accessory"
// object shows; the focused item (the list's current item) is a separate notion used by the
// singular getters. GUI thread only.
class TCustomSelFr : public TVelkoraFr, public ISwipeToDelete
{
    Q_OBJECT

public:
    using TSingleItemSelectEvent
            = std::function<void(int index, const QVariant &value, bool checked)>;
    using TOnItemDeleted = std::function<void()>;
    using TOnSelChanged = std::function<void()>;
    using TOnLoaded = std::function<void(QObject *Sender)>;
    using TItemClickEvent = std::function<void(const QVariant &value)>;
    using TMultiItemsSelectEvent = std::function<void()>;

    static constexpr int kItemHeight = 55;
    static constexpr int kButtonRowHeight = 50;

    explicit TCustomSelFr(QWidget *owner = nullptr);
    ~TCustomSelFr() override;

    // --- Items --------------------------------------------------------------------------------
    int AddItem(const QString &AName, const QString &AValue);
    int AddItem(const QString &AName, int AValue);
    // The basic form: name, value and info text, then the default check (the first item of a
    // single-select list without OnItemClicked is checked). Returns the item's index.
    int AddItem(const QString &AName, const QVariant &AValue, const QString &AInfo);
    // With values under extra keys ("__color" also draws a colour mark). Keys and values must
    // pair up; otherwise an assertion failure and no item. The default check runs twice here,
    // so the first item added this way ends unchecked.
    int AddItem(const QString &AName, int AValue, const QStringList &ASpecValKeys,
                const QVariantList &ASpecVals, const QString &AInfo);
    // Replaces all items by one per pair (key as name, value text as value); checks all or none.
    void AddItems(const TKeyValueList &AList, bool ASelectAll);
    void Clear();
    int ItemsCount() const;

    // --- Reading --------------------------------------------------------------------------------
    int SelectedIndex() const;
    QVariant SelectedValue() const;
    QString SelectedName() const;
    QVariant GetSelectedSpecValue(const QString &AKey) const;
    QList<int> SelectedIndexes() const;
    QVariantList SelectedValues() const;
    QList<int> SelectedIntegerValues() const;
    QStringList SelectedStringValues() const;
    QStringList SelectedNames() const;
    QVariantList GetSelectedSpecValues(const QString &AKey) const;
    QVariantList GetAllValues() const;
    QList<int> GetAllIntValues() const;
    QStringList GetAllStringValues() const;
    QString GetAllSpecValuesString(const QString &akey) const;
    QString TextByVal(int aVal) const;
    bool IsAllItemsSelected() const;
    virtual int RealHeight();
    bool IsChecked(int index) const;

    // --- Changing the checks --------------------------------------------------------------------
    void SetSelectedIndex(int i);
    void SetSelectedValue(const QVariant &v);
    void SetSelectedSpecValue(const QString &AKey, const QVariant &v);
    void SetSelectedIndexes(const QList<int> &list);
    void SetSelectedIntegerValues(const QList<int> &list);
    bool SetSelectedStringValues(const QStringList &list);
    void SetAllItemsSelected(bool ASelected);
    void MakeItemChecked(int AItem);
    void MakeNoneChecked();

    // --- Switches ---------------------------------------------------------------------------
    bool IsMultiSelectDisabled() const;
    void SetIsMultiSelectDisabled(bool value);
    bool IsSelectConfirmNeeded() const;
    void SetIsSelectConfirmNeeded(bool value);
    bool IsReadOnly() const { return FIsReadOnly; }
    void SetIsReadOnly(bool value) { FIsReadOnly = value; }
    bool AllowDelete() const { return fAllowDelete; }
    // Swipe-to-delete: a row swiped to the left shows "Löschen", whose tap deletes the row.
    void SetAllowDelete(bool value);
    // ISwipeToDelete: the record screens allow deleting only while editing.
    void SetSwipeToDelete(bool value) override { SetAllowDelete(value); }
    bool IsSearchVisible() const;
    void SetIsSearchVisible(bool value);

    // --- Events -------------------------------------------------------------------------------
    TSingleItemSelectEvent OnSingleItemSelected;
    TOnItemDeleted OnItemDeleted;
    TOnSelChanged OnSelChanged;
    TOnLoaded OnLoaded;
    TItemClickEvent OnItemClicked;
    TMultiItemsSelectEvent OnMultiItemsSelected;

    // A tap on an item.
    void ListView1ItemClick(int index);
    // Deletes an item as a swipe would (when AllowDelete) and tells OnItemDeleted.
    void DeleteItem(int index);

    // The form.
    QLineEdit *editSearch;
    TMListView *ListView1;
    QWidget *GridPanelLayout1;
    QPushButton *btnAlles;
    QPushButton *btnNone;
    QPushButton *btnOK;

private:
    void SetChecked(int index, bool checked);
    void Toggle(int index);
    void DefaultCheck(int index);
    int IndexOfValue(const QString &key, const QVariant &v) const;
    QVariant ValueOf(int index, const QString &key) const;
    void FilterItems(const QString &text);

    bool FIsReadOnly = false;
    bool fAllowDelete = false;
    TSwipeToDelete *fswipe = nullptr; // made on the first SetAllowDelete(true); the list owns it
};
