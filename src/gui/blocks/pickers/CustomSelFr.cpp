/*
 * Implements a list picker whose items carry a name, a detail text, a value and further keyed
 * values, all kept in ListView1. An item counts as checked when its check mark object is visible;
 * there is no second record. A tap goes to ListView1ItemClick, which either hands the value to
 * OnItemClicked or changes the checks and raises the selection handlers. Single or multiple choice
 * is read from whether the button row is hidden. Adding items consults that mode and
 * OnItemClicked, so both belong before the filling. The SetSelected methods raise none of the
 * handlers themselves.
 */
#include "gui/blocks/pickers/CustomSelFr.h"

#include "framework/Exception.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/components/Grids.h"
#include "gui/framework/Style.h"
#include "shared/BaseDSShared.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text, Detail, Accessory and Image are also the names of objects in PickerAppearance(), so data
// and layout must go on sharing these constants. The last two keys name no object there.
const QString kText = QStringLiteral("Text");
const QString kDetail = QStringLiteral("Detail");
const QString kAccessory = QStringLiteral("Accessory");
const QString kImage = QStringLiteral("Image");
const QString kValue = QStringLiteral("__itemval");
const QString kColor = QStringLiteral("__color");

// The objects of the picker's items: check mark, info, colour mark, small mark, name and a
// right-hand text, each with its size and place in a 55 high item.
std::unique_ptr<TListItemAppearance> PickerAppearance()
{
    auto a = std::make_unique<TListItemAppearance>();
    a->SetItemHeight(TCustomSelFr::kItemHeight);
    TListItemObject accessory;
    accessory.name = kAccessory;
    accessory.kind = TItemObjectKind::Accessory;
    accessory.accessoryKind = TAccessoryKind::Checkmark;
    accessory.visible = false; // shown on checked items only
    accessory.width = 20;
    accessory.align = TItemAlign::Trailing;
    accessory.verticalAlign = TItemAlign::Center;
    a->Add(accessory);
    TListItemObject detail;
    detail.name = kDetail;
    detail.fontSize = 11;
    detail.isDetailText = true;
    detail.height = 30;
    detail.offset = QPointF(0, 11);
    detail.textVerticalAlign = TItemAlign::Trailing; // below the name
    a->Add(detail);
    TListItemObject image;
    image.name = kImage;
    image.kind = TItemObjectKind::Image;
    // Stays off until an item arrives with a kColor value; AddItem then turns it on and moves the
    // name aside.
    image.visible = false;
    image.width = image.height = 29;
    image.verticalAlign = TItemAlign::Center;
    a->Add(image);
    TListItemObject middle;
    middle.name = QStringLiteral("ImageMiddle");
    middle.kind = TItemObjectKind::Image;
    middle.visible = false;
    middle.width = middle.height = 12;
    middle.offset = QPointF(185, -5);
    middle.verticalAlign = TItemAlign::Center;
    a->Add(middle);
    TListItemObject text;
    text.name = kText;
    text.fontSize = 13;
    text.height = 20;
    text.offset = QPointF(0, 2);
    text.textVerticalAlign = TItemAlign::Leading;
    a->Add(text);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.fontSize = 17;
    right.textAlign = TItemAlign::Trailing;
    // fromRgba reads alpha, red, green, blue: FF is opaque, then red 0, green 11 and blue 127, a
    // dark blue.
    right.color = QColor::fromRgba(0xFF000B7F);
    right.width = 200;
    right.align = TItemAlign::Trailing;
    right.offset = QPointF(-20, 0);
    a->Add(right);
    return a;
}

} // namespace

// Keeps the order of Values and any repeated NR. The caller owns the new array.
std::unique_ptr<TIntegerArray> TSelectedItems::CreateSelectedItems() const
{
    std::vector<qint32> nrs;
    for (const TSelectedItem &v : Values)
        nrs.push_back(v.NR);
    return TIntegerArray::CreateFrom(nrs);
}

TCustomSelFr::TCustomSelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    editSearch = new QLineEdit(this);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setPlaceholderText(QStringLiteral("Suchen"));
    editSearch->setClearButtonEnabled(true);
    editSearch->setMinimumHeight(touch);
    layout->addWidget(editSearch);
    ListView1 = new TMListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->SetItemAppearance(PickerAppearance());
    layout->addWidget(ListView1, 1);
    GridPanelLayout1 = new QWidget(this);
    GridPanelLayout1->setObjectName(QStringLiteral("GridPanelLayout1"));
    GridPanelLayout1->setFixedHeight(kButtonRowHeight);
    auto *buttons = new QGridLayout(GridPanelLayout1);
    buttons->setContentsMargins(0, 1, 0, 1);
    buttons->setSpacing(2);
    btnAlles = new QPushButton(QStringLiteral("Alles"), GridPanelLayout1);
    btnNone = new QPushButton(QStringLiteral("Keine"), GridPanelLayout1);
    btnOK = new QPushButton(QStringLiteral("OK"), GridPanelLayout1);
    for (QPushButton *b : {btnAlles, btnNone, btnOK})
        b->setMinimumHeight(touch);
    buttons->addWidget(btnAlles, 0, 0);
    buttons->addWidget(btnNone, 0, 1);
    buttons->addWidget(btnOK, 0, 2);
    layout->addWidget(GridPanelLayout1);

    connect(btnAlles, &QPushButton::clicked, this, [this] { SetAllItemsSelected(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { SetAllItemsSelected(false); });
    // OK changes no checks; the handler reads the choice from the frame.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (OnMultiItemsSelected)
            OnMultiItemsSelected();
    });
    // The filter hides rows without renumbering them, so the view's row is also the item's index.
    connect(ListView1, &QListView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
    connect(editSearch, &QLineEdit::textChanged, this, &TCustomSelFr::FilterItems);

    // Sets the visibility of the button row and its buttons explicitly, because the mode getters
    // read it back from there.
    SetIsMultiSelectDisabled(true);
    SetIsSelectConfirmNeeded(false);
}

TCustomSelFr::~TCustomSelFr() = default;

// --- Items ------------------------------------------------------------------------------------

int TCustomSelFr::AddItem(const QString &AName, const QString &AValue)
{
    return AddItem(AName, QVariant(AValue), QString());
}

int TCustomSelFr::AddItem(const QString &AName, int AValue)
{
    return AddItem(AName, QVariant(AValue), QString());
}

// The value is stored with the type it came in. IndexOfValue compares it as a QVariant, while the
// integer and string methods convert it first.
int TCustomSelFr::AddItem(const QString &AName, const QVariant &AValue, const QString &AInfo)
{
    const int index = ListView1->AddItem(TItemPurpose::None, AName);
    ListView1->SetItemData(index, kText, AName);
    ListView1->SetItemData(index, kDetail, AInfo);
    ListView1->SetItemData(index, kValue, AValue);
    // Must come before DefaultCheck, which flips whatever state it finds.
    ListView1->SetItemObjectVisible(index, kAccessory, false);
    DefaultCheck(index);
    return index;
}

int TCustomSelFr::AddItem(const QString &AName, int AValue, const QStringList &ASpecValKeys,
                          const QVariantList &ASpecVals, const QString &AInfo)
{
    // Checked before anything is added, so lists of unequal length leave the picker as it was.
    VASSERT_MSG(ASpecValKeys.size() == ASpecVals.size(),
                QStringLiteral("Schlüssel und Werte passen nicht zusammen"));
    const int index = AddItem(AName, QVariant(AValue), AInfo);
    DefaultCheck(index);
    for (int k = 0; k < ASpecValKeys.size(); ++k) {
        ListView1->SetItemData(index, ASpecValKeys[k], ASpecVals[k]);
        if (ASpecValKeys[k] != kColor)
            continue;
        TListItemAppearance *a = ListView1->ItemAppearance();
        // The appearance belongs to the whole list, so this happens once, at the first coloured
        // item, and shifts the names of uncoloured items too. The 40 cover the 29 wide mark and a
        // gap of 11.
        if (!a->Object(kImage).visible) {
            a->Object(kImage).visible = true;
            a->Object(kText).offset.rx() += 40;
            ListView1->AppearanceChanged();
        }
        QPixmap mark(200, 200);
        // An opaque colour does not fit a signed 32-bit int: 0xFF000B7F is 4278193023, above
        // 2147483647. Read as 64 bits and cut to QRgb it keeps its bits, and so does the same
        // colour stored as -16774273. The alpha byte counts: a value without one gives a fully
        // transparent mark.
        mark.fill(QColor::fromRgba(QRgb(ASpecVals[k].toLongLong())));
        ListView1->SetItemData(index, kImage, mark);
    }
    return index;
}

void TCustomSelFr::AddItems(const TKeyValueList &AList, bool ASelectAll)
{
    ListView1->BeginUpdate();
    Clear();
    for (const auto &pair : AList.Values)
        AddItem(pair->Key, QVariant(pair->Value), QString());
    // Overrides whatever DefaultCheck did while adding, so with ASelectAll false nothing is
    // checked, not even in single choice.
    for (int i = 0; i < ItemsCount(); ++i)
        SetChecked(i, ASelectAll);
    ListView1->EndUpdate();
}

void TCustomSelFr::Clear()
{
    ListView1->ClearItems();
}

int TCustomSelFr::ItemsCount() const
{
    return ListView1->ItemCount();
}

// The swipe helper is made on the first switch to true and from then on only enabled or disabled;
// switching off before that creates nothing.
void TCustomSelFr::SetAllowDelete(bool value)
{
    fAllowDelete = value;
    if (value && !fswipe)
        fswipe = new TSwipeToDelete(ListView1, [this](int row) { DeleteItem(row); });
    if (fswipe)
        fswipe->SetEnabled(value);
}

void TCustomSelFr::DeleteItem(int index)
{
    if (!fAllowDelete || index < 0 || index >= ItemsCount())
        return;
    // Deleted before the handler runs, so OnItemDeleted sees the shortened list. It is not told
    // which item went.
    ListView1->DeleteItem(index);
    if (OnItemDeleted)
        OnItemDeleted();
}

// --- Checks -----------------------------------------------------------------------------------

bool TCustomSelFr::IsChecked(int index) const
{
    return ListView1->ItemObjectVisible(index, kAccessory);
}

void TCustomSelFr::SetChecked(int index, bool checked)
{
    ListView1->SetItemObjectVisible(index, kAccessory, checked);
}

void TCustomSelFr::Toggle(int index)
{
    SetChecked(index, !IsChecked(index));
}

// Acts on item 0 alone, in single choice and only while no OnItemClicked is set. The mode and
// handler count as they are at the moment of adding; later changes do not revisit the item.
void TCustomSelFr::DefaultCheck(int index)
{
    if (IsMultiSelectDisabled() && index == 0 && !OnItemClicked)
        Toggle(index);
}

// Flips the check, so a second call for the same item takes it off again. The index is not checked
// here.
void TCustomSelFr::MakeItemChecked(int AItem)
{
    ListView1->BeginUpdate();
    Toggle(AItem);
    ListView1->EndUpdate();
}

void TCustomSelFr::MakeNoneChecked()
{
    ListView1->BeginUpdate();
    for (int i = 0; i < ItemsCount(); ++i)
        SetChecked(i, false);
    ListView1->EndUpdate();
}

QVariant TCustomSelFr::ValueOf(int index, const QString &key) const
{
    return ListView1->ItemData(index, key);
}

// The first match wins when several items share a value; -1 means none.
int TCustomSelFr::IndexOfValue(const QString &key, const QVariant &v) const
{
    for (int i = 0; i < ItemsCount(); ++i)
        if (ValueOf(i, key) == v)
            return i;
    return -1;
}

// An index out of range changes nothing, and that includes the -1 from IndexOfValue: selecting an
// unknown value keeps the old choice.
void TCustomSelFr::SetSelectedIndex(int i)
{
    if (i < 0 || i >= ItemsCount())
        return;
    ListView1->setCurrentIndex(ListView1->model()->index(i, 0));
    // Clearing first makes the Toggle below end in a checked item in single choice. In multiple
    // choice the others stay and Toggle flips this one, so a second call unchecks it.
    if (IsMultiSelectDisabled())
        MakeNoneChecked();
    Toggle(i);
}

void TCustomSelFr::SetSelectedValue(const QVariant &v)
{
    SetSelectedSpecValue(kValue, v);
}

void TCustomSelFr::SetSelectedSpecValue(const QString &AKey, const QVariant &v)
{
    SetSelectedIndex(IndexOfValue(AKey, v));
}

// Expects each index once: after the clearing, Toggle checks an item the first time and unchecks
// it the second, so {2, 2} leaves item 2 off. Indexes out of range are skipped, and the current
// row does not move.
void TCustomSelFr::SetSelectedIndexes(const QList<int> &list)
{
    MakeNoneChecked();
    for (int i : list)
        if (i >= 0 && i < ItemsCount())
            Toggle(i);
}

void TCustomSelFr::SetSelectedIntegerValues(const QList<int> &list)
{
    MakeNoneChecked();
    // A value that is no number converts to 0, so a 0 in the list also checks such items.
    for (int i = 0; i < ItemsCount(); ++i)
        if (list.contains(ValueOf(i, kValue).toInt()))
            SetChecked(i, true);
}

bool TCustomSelFr::SetSelectedStringValues(const QStringList &list)
{
    bool any = false;
    ListView1->BeginUpdate();
    for (int i = 0; i < ItemsCount(); ++i) {
        // Compared as text, so an item added with the integer 5 matches "5". Each item is set on
        // or off here, which is why no clearing comes first.
        const bool hit = list.contains(ValueOf(i, kValue).toString());
        SetChecked(i, hit);
        any = any || hit;
    }
    ListView1->EndUpdate();
    return any;
}

// Takes in items hidden by the search as well. OnSingleItemSelected runs for each item, even one
// whose check did not change, and OnSelChanged once after the last.
void TCustomSelFr::SetAllItemsSelected(bool ASelected)
{
    ListView1->BeginUpdate();
    for (int i = 0; i < ItemsCount(); ++i) {
        SetChecked(i, ASelected);
        if (OnSingleItemSelected)
            OnSingleItemSelected(i, ValueOf(i, kValue), ASelected);
    }
    ListView1->EndUpdate();
    if (OnSelChanged)
        OnSelChanged();
}

void TCustomSelFr::ListView1ItemClick(int index)
{
    if (index < 0 || index >= ItemsCount())
        return;
    // Replaces the check handling altogether, so it works in a read-only picker too and leaves the
    // checks alone.
    if (OnItemClicked) {
        OnItemClicked(ValueOf(index, kValue));
        return;
    }
    if (FIsReadOnly)
        return;
    if (IsMultiSelectDisabled())
        for (int i = 0; i < ItemsCount(); ++i)
            if (i != index)
                SetChecked(i, false);
    // In single choice a tap on the checked item leaves it checked, so the user cannot empty the
    // choice. In multiple choice the same tap takes the check off.
    if (IsMultiSelectDisabled())
        SetChecked(index, true);
    else
        Toggle(index);
    // The handlers run after the checks have changed, so they can read the new choice from the
    // frame.
    if (OnSingleItemSelected)
        OnSingleItemSelected(index, ValueOf(index, kValue), IsChecked(index));
    if (OnSelChanged)
        OnSelChanged();
}

// --- Reading ----------------------------------------------------------------------------------

int TCustomSelFr::SelectedIndex() const
{
    return ListView1->currentIndex().isValid() ? ListView1->currentIndex().row() : -1;
}

QVariant TCustomSelFr::SelectedValue() const
{
    return GetSelectedSpecValue(kValue);
}

QString TCustomSelFr::SelectedName() const
{
    return GetSelectedSpecValue(kText).toString();
}

// Without a current row the result is an invalid QVariant, which SelectedName turns into an empty
// string.
QVariant TCustomSelFr::GetSelectedSpecValue(const QString &AKey) const
{
    const int i = SelectedIndex();
    return i < 0 ? QVariant() : ValueOf(i, AKey);
}

// In list order, not in the order of tapping. Checked items that the search has hidden are
// included.
QList<int> TCustomSelFr::SelectedIndexes() const
{
    QList<int> out;
    for (int i = 0; i < ItemsCount(); ++i)
        if (IsChecked(i))
            out << i;
    return out;
}

// One entry per checked item, so the lists for two keys line up position by position.
QVariantList TCustomSelFr::GetSelectedSpecValues(const QString &AKey) const
{
    QVariantList out;
    for (int i : SelectedIndexes())
        out << ValueOf(i, AKey);
    return out;
}

QVariantList TCustomSelFr::SelectedValues() const
{
    return GetSelectedSpecValues(kValue);
}

QList<int> TCustomSelFr::SelectedIntegerValues() const
{
    QList<int> out;
    for (const QVariant &v : SelectedValues())
        out << v.toInt();
    return out;
}

QStringList TCustomSelFr::SelectedStringValues() const
{
    QStringList out;
    for (const QVariant &v : SelectedValues())
        out << v.toString();
    return out;
}

QStringList TCustomSelFr::SelectedNames() const
{
    QStringList out;
    for (const QVariant &v : GetSelectedSpecValues(kText))
        out << v.toString();
    return out;
}

QVariantList TCustomSelFr::GetAllValues() const
{
    QVariantList out;
    for (int i = 0; i < ItemsCount(); ++i)
        out << ValueOf(i, kValue);
    return out;
}

QList<int> TCustomSelFr::GetAllIntValues() const
{
    QList<int> out;
    for (const QVariant &v : GetAllValues())
        out << v.toInt();
    return out;
}

QStringList TCustomSelFr::GetAllStringValues() const
{
    QStringList out;
    for (const QVariant &v : GetAllValues())
        out << v.toString();
    return out;
}

// An empty value still takes its place: "a", "" and "b" give "a, , b".
QString TCustomSelFr::GetAllSpecValuesString(const QString &akey) const
{
    QStringList out;
    for (int i = 0; i < ItemsCount(); ++i)
        out << ValueOf(i, akey).toString();
    return out.join(QStringLiteral(", "));
}

// Compares as integers, so asking for 0 also finds the first item whose value is no number. An
// empty result means no match, or an item with an empty name.
QString TCustomSelFr::TextByVal(int aVal) const
{
    for (int i = 0; i < ItemsCount(); ++i)
        if (ValueOf(i, kValue).toInt() == aVal)
            return ValueOf(i, kText).toString();
    return QString();
}

// True for an empty list, since no item is unchecked.
bool TCustomSelFr::IsAllItemsSelected() const
{
    for (int i = 0; i < ItemsCount(); ++i)
        if (!IsChecked(i))
            return false;
    return true;
}

// Allows for one item more than the list holds: three items of height 55 give 4 * 55 = 220 plus
// the button row. That row has a fixed height, which is added even while it is hidden.
int TCustomSelFr::RealHeight()
{
    return kItemHeight * (ItemsCount() + 1) + GridPanelLayout1->height();
}

// --- Switches ---------------------------------------------------------------------------------

bool TCustomSelFr::IsMultiSelectDisabled() const
{
    return GridPanelLayout1->isHidden();
}

// Existing checks are not touched: several may remain after a switch to single choice, until the
// next tap or SetSelectedIndex clears them. In multiple choice the view's own selection is off,
// leaving the check marks to show the choice.
void TCustomSelFr::SetIsMultiSelectDisabled(bool value)
{
    GridPanelLayout1->setVisible(!value);
    ListView1->setSelectionMode(value ? QAbstractItemView::SingleSelection
                                      : QAbstractItemView::NoSelection);
}

bool TCustomSelFr::IsSelectConfirmNeeded() const
{
    return !btnOK->isHidden();
}

// OK and the pair "Alles" and "Keine" take turns in the row. Whichever is on shows only in
// multiple choice, because single choice hides the whole row.
void TCustomSelFr::SetIsSelectConfirmNeeded(bool value)
{
    btnOK->setVisible(value);
    btnAlles->setVisible(!value);
    btnNone->setVisible(!value);
}

bool TCustomSelFr::IsSearchVisible() const
{
    return !editSearch->isHidden();
}

void TCustomSelFr::SetIsSearchVisible(bool value)
{
    editSearch->setVisible(value);
}

// Matches anywhere in the name, ignoring case, and leaves the detail text out: "sch" keeps both
// "Tisch" and "Schrank". Checks of hidden items stay and still count in the results. It runs when
// the text changes; AddItem does not apply it to new items.
void TCustomSelFr::FilterItems(const QString &text)
{
    for (int i = 0; i < ItemsCount(); ++i)
        ListView1->setRowHidden(
                i, !text.isEmpty()
                           && !ValueOf(i, kText).toString().contains(text, Qt::CaseInsensitive));
}
