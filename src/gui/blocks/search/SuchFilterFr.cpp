/*
 * Lets the user put together filter clauses: choose a filter, a compare symbol and a value, and
 * collect the results as entries of a list. Names, fields, types and value types lie in parallel
 * lists that Init has filled before anything can be chosen; one index ties them together, and
 * lookups go from any list to any other. Typed numbers become entries through ApplyFilterValue,
 * delivered texts through AddNewStringItem, which may extend an entry already there. Each entry
 * carries its finished clause and the parts it was made of, and GetFilters reads the clauses back.
 * The choice row's labels are working state: the code reads the current filter and symbol from
 * their texts.
 */
#include "gui/blocks/search/SuchFilterFr.h"

#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The words the type lists are compared with. "str" marks a filter whose value is delivered, "num"
// one whose compare symbol may be changed, and "single" one where a later value replaces the
// earlier one.
const QString kNum = QStringLiteral("num");
const QString kStr = QStringLiteral("str");
const QString kSingle = QStringLiteral("single");
const QString kEquals = QStringLiteral("=");
// The values of a text entry as they were delivered, from which its "in" list is rebuilt; the
// joined "__value" cannot be split back when a value holds a comma.
const QString kValues = QStringLiteral("__values");

// A cell of the choice row: a framed label that reacts to a tap.
class TTapCell : public QFrame
{
public:
    TTapCell(const QString &name, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::StyledPanel);
        setMinimumHeight(Style::Metrics().touchTarget);
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the cell does nothing, so a finger that slides off cancels the tap.
        if (OnClick && rect().contains(event->position().toPoint()))
            OnClick();
    }
};

QLabel *CellLabel(const QString &name, const QString &text, QWidget *cell)
{
    auto *label = new QLabel(text, cell);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(label);
    return label;
}

QString Quoted(QString value)
{
    // Doubling each apostrophe keeps the whole value inside the literal: O'Neil becomes 'O''Neil'.
    // Without it the value's own apostrophe would end the literal early.
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

// A typed number in the program's number format (decimal comma, an exponent allowed), written
// in the invariant form a clause needs; empty for anything else, infinities included.
QString InvariantNumber(const QString &typed)
{
    QLocale locale;
    // Group separators are refused, not skipped. In a locale with a decimal comma "1.500"
    // therefore gives an empty result instead of 1500, and a point typed for a comma cannot
    // multiply the value by a thousand.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return QString();
    // The C locale writes a point whatever the user's format is, and the shortest form adds no
    // stray digits: "1,5" becomes "1.5" and "0,10" becomes "0.1".
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QWidget *Page(const QString &name, QWidget *content)
{
    // The page has no parent at first; the stacked widget takes ownership when the caller adds it,
    // and the content goes with its page.
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    content->setParent(page);
    return page;
}

} // namespace

TSuchFilterFr::TSuchFilterFr(QWidget *owner)
    : TVelkoraFr(owner)
    , FCompareType({QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("="),
                    QStringLiteral("<="), QStringLiteral("<")})
{
    const int touch = Style::Metrics().touchTarget;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnBack = new QPushButton(QStringLiteral("Zurück"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setMinimumHeight(touch);
    layout->addWidget(btnBack);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);

    // The options tab: reset, the choice row (filter, compare symbol, value), the entries, OK.
    tabOptions = new QWidget;
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    auto *options = new QVBoxLayout(tabOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(4);
    btnReset = new QPushButton(QStringLiteral("Alles Zurücksetzen"), tabOptions);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnReset->setMinimumHeight(touch);
    options->addWidget(btnReset);
    GridPanelLayout2 = new QWidget(tabOptions);
    GridPanelLayout2->setObjectName(QStringLiteral("GridPanelLayout2"));
    auto *row = new QGridLayout(GridPanelLayout2);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    auto *filterCell = new TTapCell(QStringLiteral("rctFilter"), GridPanelLayout2);
    lblFilterName
            = CellLabel(QStringLiteral("lblFilterName"), QStringLiteral("Filter"), filterCell);
    filterCell->OnClick = [this] {
        rctFilterClick();
    };
    rctFilter = filterCell;
    auto *compareCell = new TTapCell(QStringLiteral("rctCompareType"), GridPanelLayout2);
    lblCompareType = CellLabel(QStringLiteral("lblCompareType"), QStringLiteral(">"), compareCell);
    compareCell->OnClick = [this] {
        rctCompareTypeClick();
    };
    // Wide enough for a finger and for "<=" at the larger fonts of a phone.
    compareCell->setFixedWidth(touch + 8);
    rctCompareType = compareCell;
    // Holds both value fields in one place: the edit for typed numbers and the label for delivered
    // texts. Both start hidden, and FilterSelected shows the one that fits the chosen filter.
    rctValue = new QWidget(GridPanelLayout2);
    rctValue->setObjectName(QStringLiteral("rctValue"));
    rctValue->setFixedWidth(120);
    auto *valueLayout = new QVBoxLayout(rctValue);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    editValue = new QLineEdit(rctValue);
    editValue->setObjectName(QStringLiteral("editValue"));
    editValue->setMinimumHeight(touch);
    // This only suggests a keyboard to the platform and restricts nothing; InvariantNumber decides
    // what counts as a number.
    editValue->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    editValue->hide();
    lblValue = new QLabel(rctValue);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    lblValue->setMinimumHeight(touch);
    lblValue->hide();
    valueLayout->addWidget(editValue);
    valueLayout->addWidget(lblValue);
    row->addWidget(filterCell, 0, 0);
    row->addWidget(compareCell, 0, 1);
    row->addWidget(rctValue, 0, 2);
    // The other two cells have fixed widths, so the filter name gets all the width that remains.
    row->setColumnStretch(0, 1);
    options->addWidget(GridPanelLayout2);
    ListView1 = new TMListView(tabOptions);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    options->addWidget(ListView1, 1);
    btnOK = new QPushButton(QStringLiteral("OK"), tabOptions);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(touch);
    options->addWidget(btnOK);
    TabControl1->addWidget(tabOptions);

    CustSelCompare = new TCustomSelFr;
    CustSelCompare->setObjectName(QStringLiteral("CustSelCompare"));
    CustSelCompare->SetIsSearchVisible(false);
    tabCompareSymbols = Page(QStringLiteral("tabCompareSymbols"), CustSelCompare);
    TabControl1->addWidget(tabCompareSymbols);
    CustSelFilter = new TCustomSelFr;
    CustSelFilter->setObjectName(QStringLiteral("CustSelFilter"));
    CustSelFilter->SetIsSearchVisible(false);
    tabFilterName = Page(QStringLiteral("tabFilterName"), CustSelFilter);
    TabControl1->addWidget(tabFilterName);

    connect(btnBack, &QPushButton::clicked, this, &TSuchFilterFr::btnBackClick);
    connect(btnReset, &QPushButton::clicked, this, &TSuchFilterFr::btnResetClick);
    connect(btnOK, &QPushButton::clicked, this, &TSuchFilterFr::btnOKClick);
    connect(editValue, &QLineEdit::returnPressed, this, &TSuchFilterFr::ApplyFilterValue);
    connect(TabControl1, &QStackedWidget::currentChanged, this, &TSuchFilterFr::TabControl1Change);
    TabControl1->setCurrentWidget(tabOptions);
    // tabOptions was added first and is already the current page, so the call above emits no
    // currentChanged. Without this direct call the back button would stay visible on the options
    // page.
    TabControl1Change();
}

TSuchFilterFr::~TSuchFilterFr() = default;

void TSuchFilterFr::Init()
{
    // The four lists are filled on the first call only. The pickers below are built from them each
    // time, so the filling has to come first.
    if (!farraysFilled) {
        SetFilterName();
        SetFilterField();
        SetFilterType();
        SetValueType();
        farraysFilled = true;
    }
    InitCompare();
    InitFilter();
    InitOtherTabs();
}

void TSuchFilterFr::InitCompare()
{
    CustSelCompare->OnItemClicked = [this](const QVariant &v) {
        CompareSymbolSelected(v);
    };
    // Emptied first, so that a repeated Init does not list the symbols twice.
    CustSelCompare->Clear();
    for (const QString &symbol : FCompareType)
        CustSelCompare->AddItem(symbol, symbol);
}

void TSuchFilterFr::InitFilter()
{
    CustSelFilter->OnItemClicked = [this](const QVariant &v) {
        FilterSelected(v);
    };
    CustSelFilter->Clear();
    // Stops at the shorter list, so a name without a field is not offered. The picker shows the
    // name but hands back the field, which is what FilterSelected expects.
    for (int i = 0; i < FFilterName.size() && i < FFilterField.size(); ++i)
        CustSelFilter->AddItem(FFilterName[i], FFilterField[i]);
}

QString TSuchFilterFr::FindFilterProperty(const QStringList &ASource, const QStringList &ATarget,
                                          const QString &ASearchStr)
{
    // Works between any two of the parallel lists. The match is exact and the first one counts, so
    // names and fields should each be unique. An unknown text, or a target list that is too short,
    // gives an empty string, which ApplyFilterValue takes as "no filter chosen".
    const int i = ASource.indexOf(ASearchStr);
    return i >= 0 && i < ATarget.size() ? ATarget[i] : QString();
}

// --- Choosing ---------------------------------------------------------------------------------

void TSuchFilterFr::FilterSelected(const QVariant &AValue)
{
    const QString field = AValue.toString();
    lblFilterName->setText(FindFilterProperty(FFilterField, FFilterName, field));
    // A "str" filter gets the label and "=", the only symbol AddNewStringItem accepts. Any other
    // type gets the edit and starts with ">".
    const bool delivered = FindFilterProperty(FFilterField, FFilterType, field) == kStr;
    lblCompareType->setText(delivered ? kEquals : QStringLiteral(">"));
    editValue->setVisible(!delivered);
    lblValue->setVisible(delivered);
    // A value left from the previous filter would otherwise be applied to the new field, since OK
    // applies whatever the edit holds, even while it is hidden.
    editValue->clear();
    lblValue->clear();
    TabControl1->setCurrentWidget(tabOptions);
}

void TSuchFilterFr::CompareSymbolSelected(const QVariant &AValue)
{
    // Only the symbol changes; a number typed before the symbol was chosen stays in the edit.
    lblCompareType->setText(AValue.toString());
    TabControl1->setCurrentWidget(tabOptions);
}

void TSuchFilterFr::rctFilterClick()
{
    TabControl1->setCurrentWidget(tabFilterName);
}

void TSuchFilterFr::rctCompareTypeClick()
{
    // For a delivered text the tap does nothing, which keeps its "=" in place. The filter is
    // looked up by its displayed name, as the label is the only record of the choice.
    if (FindFilterProperty(FFilterName, FFilterType, lblFilterName->text()) == kNum)
        TabControl1->setCurrentWidget(tabCompareSymbols);
}

void TSuchFilterFr::btnBackClick()
{
    TabControl1->setCurrentWidget(tabOptions);
}

void TSuchFilterFr::TabControl1Change()
{
    // The options page is where the back button leads, so the button shows only on the other
    // pages.
    btnBack->setVisible(TabControl1->currentWidget() != tabOptions);
}

void TSuchFilterFr::SetOKButtonVisible(bool AValue)
{
    btnOK->setVisible(AValue);
}

// --- Entries ----------------------------------------------------------------------------------

int TSuchFilterFr::EntryCount() const
{
    return ListView1->ItemCount();
}

QString TSuchFilterFr::EntryText(int index) const
{
    return ListView1->Item(index).text;
}

QVariant TSuchFilterFr::EntryData(int index, const QString &key) const
{
    return ListView1->ItemData(index, key);
}

void TSuchFilterFr::SetEntryText(int index, const QString &text)
{
    ListView1->Item(index).text = text;
    // The text is changed in the item itself, so the view is asked to repaint here.
    ListView1->viewport()->update();
}

QStringList TSuchFilterFr::GetFilters() const
{
    // One clause per entry, in the order of the list, and an empty list without entries. The
    // clauses are not joined here.
    QStringList filters;
    for (int i = 0; i < EntryCount(); ++i)
        filters << EntryData(i, QLatin1String(kQuery)).toString();
    return filters;
}

void TSuchFilterFr::AddItem(const QString &AText, const QString &AData, const QString &AField,
                            const QString &ACondition, const QString &AValue,
                            const QVariant &AItemVal)
{
    // The new row is expected to be the last one: AddNewStringItem adds its value list to row
    // EntryCount() - 1 right afterwards.
    const int i = ListView1->AddItem(TItemPurpose::None, AText);
    ListView1->SetItemData(i, QLatin1String(kQuery), AData);
    ListView1->SetItemData(i, QLatin1String(kField), AField);
    ListView1->SetItemData(i, QLatin1String(kCondition), ACondition);
    ListView1->SetItemData(i, QLatin1String(kValue), AValue);
    ListView1->SetItemData(i, QLatin1String(kItemVal), AItemVal);
}

void TSuchFilterFr::ApplyFilterValue()
{
    // Nothing is replaced here: each confirmed number is a new entry, so "> 10" and "< 20" on one
    // field can stand together as a range. With a filter "Preis" on the field preis, ">=" and
    // "1,5" give the text "Preis >= 1,5" and the clause "preis>=1.5": the display keeps what was
    // typed, the clause gets the invariant number.
    const QString typed = editValue->text();
    const QString number = InvariantNumber(typed);
    const QString name = lblFilterName->text();
    const QString field = FindFilterProperty(FFilterName, FFilterField, name);
    // No number, or no filter chosen yet: nothing that could become a clause.
    if (number.isEmpty() || field.isEmpty())
        return;
    editValue->clearFocus();
    const QString condition = lblCompareType->text();
    AddItem(name + QLatin1Char(' ') + condition + QLatin1Char(' ') + typed,
            field + condition + number, field, condition, typed, QVariant());
    // An empty edit is what tells btnOKClick that nothing is pending, so without this OK would add
    // the same entry again instead of finishing.
    editValue->clear();
}

// AField is the displayed name, field the name used in the clause. Gives the row of the first
// entry matching both, or -1.
int TSuchFilterFr::FindEntryOfField(const QString &AField, const QString &field) const
{
    // The entry must also be of this field: a display name that begins with another one
    // ("Marke" and "Markenpreis") would otherwise update the other filter's entry.
    for (int i = 0; i < EntryCount(); ++i)
        if (EntryText(i).startsWith(AField) && EntryData(i, QLatin1String(kField)) == field)
            return i;
    return -1;
}

void TSuchFilterFr::AddNewStringItem(const QString &AField, const QVariant &AItemVal)
{
    // The label starts as ">" and becomes "=" when a "str" filter is chosen, so this also stops a
    // call made before such a choice.
    if (lblCompareType->text() != kEquals) {
        Questions().ShowErrorMessage(QStringLiteral("Bitte für dieses Feld nur '=' benutzen!"));
        return;
    }
    const QString field = FindFilterProperty(FFilterName, FFilterField, AField);
    // One text filter has one entry: a further value goes into the existing row, through
    // UpdateItem, and a second row is not made.
    const int existing = FindEntryOfField(AField, field);
    if (existing >= 0) {
        UpdateItem(existing);
        return;
    }
    // The value is read from the label, not from a parameter, so lblValue must hold the new text
    // before this method is called; UpdateItem reads it the same way.
    const QString v = lblValue->text();
    AddItem(AField + QStringLiteral(" = ") + v, field + kEquals + Quoted(v), field, kEquals, v,
            AItemVal);
    // The raw value starts the list that UpdateItem extends. Without it the next value would build
    // an "in" list that lacks this first one.
    ListView1->SetItemData(EntryCount() - 1, kValues, QStringList{v});
}

void TSuchFilterFr::UpdateItem(int index)
{
    const QString v = lblValue->text();
    const QString field = EntryData(index, QLatin1String(kField)).toString();
    const QString name = FindFilterProperty(FFilterField, FFilterName, field);
    QStringList values = EntryData(index, kValues).toStringList();
    // A "single" filter swaps its value: text, clause, value and value list are all rewritten, so
    // that none still speaks of the old one. The condition stays the "=" the entry was created
    // with.
    if (FindFilterProperty(FFilterField, FValueType, field) == kSingle) {
        const QString condition = EntryData(index, QLatin1String(kCondition)).toString();
        SetEntryText(index, name + QLatin1Char(' ') + condition + QLatin1Char(' ') + v);
        ListView1->SetItemData(index, QLatin1String(kQuery),
                               QString(field + condition + Quoted(v)));
        ListView1->SetItemData(index, QLatin1String(kValue), v);
        ListView1->SetItemData(index, kValues, QStringList{v});
        return;
    }
    // The values gather into an "in" list. Both texts are written anew from the values, so a
    // value holding ")", "=" or "'" cannot change the shape of the clause. The display text
    // keeps its familiar look: "Marke in (A, B , C)".
    values << v;
    // The new value was just appended, so values[0] exists even if the entry had no list before.
    QString text = name + QStringLiteral(" in (") + values[0];
    for (int k = 1; k < values.size(); ++k)
        text += (k == 1 ? QStringLiteral(", ") : QStringLiteral(" , ")) + values[k];
    // The clause quotes each value separately. An entry holding A that receives B and then C ends
    // as field in ('A', 'B', 'C'), and a comma inside a value stays within its quotes.
    QStringList quoted;
    for (const QString &value : values)
        quoted << Quoted(value);
    SetEntryText(index, text + QLatin1Char(')'));
    const QString clause = field + QStringLiteral(" in (") + quoted.join(QStringLiteral(", "))
                           + QLatin1Char(')');
    ListView1->SetItemData(index, QLatin1String(kQuery), clause);
    ListView1->SetItemData(index, QLatin1String(kCondition), QStringLiteral("in"));
    // The joined form grows by one value per call, "A" to "A,B" to "A,B,C". It has to be read
    // before it is overwritten, and the clause is never built from it.
    const QString joined
            = EntryData(index, QLatin1String(kValue)).toString() + QLatin1Char(',') + v;
    ListView1->SetItemData(index, QLatin1String(kValue), joined);
    ListView1->SetItemData(index, kValues, values);
}

void TSuchFilterFr::btnOKClick()
{
    // A number still in the edit becomes an entry first, and the dialog stays open; the next tap,
    // with the edit empty, finishes. Text that is no number stays in the edit, so it is not
    // dropped silently by finishing.
    if (!editValue->text().isEmpty()) {
        ApplyFilterValue();
        return;
    }
    PrepareFilterData();
    SetFilterFinished();
}

void TSuchFilterFr::btnResetClick()
{
    // Only the entries go. The chosen filter, its symbol and a typed value stay, so the next OK
    // would still turn that value into an entry.
    ListView1->ClearItems();
}
