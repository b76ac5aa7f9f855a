/*
 * Fills a checkable list with the appointment categories and answers which of them are checked.
 * LoadData empties the list and fetches the rows through Call; LoadFrom turns them into items and
 * then reports through OnLoaded. Until that report the selection queries find nothing. Number,
 * text and colour live as item data in ListView1, and the queries read them back by row index.
 */
#include "app/appointments/CalKatSelFr.h"

#include "api/ClientModule2.h"
#include "framework/HelperColor.h"
#include "platform/MemTable.h"

#include <QPointer>

namespace {

const QString kValue = QStringLiteral("__itemval");
const QString kColor = QStringLiteral("__color");
const QString kText = QStringLiteral("Text");

} // namespace

TCalKatSelFr::TCalKatSelFr(QWidget *owner)
    : TCustomSelFr(owner)
{
    setObjectName(QStringLiteral("CalKatSelFr"));
}

void TCalKatSelFr::Init()
{
    LoadData();
}

std::unique_ptr<MemTable> TCalKatSelFr::LoadDataSync()
{
    return ClientModule2->GetTerminenMethodsDMClient()->Kategorien();
}

void TCalKatSelFr::LoadData()
{
    fList.clear();
    Clear();
    // The answer can arrive after the widget is gone; the QPointer is null then and the rows are
    // dropped.
    QPointer<TCalKatSelFr> self(this);
    Call<MemTable>([](int) { return LoadDataSync(); },
                   [self](MemTable *rows) {
                       if (self && rows)
                           self->LoadFrom(*rows);
                   },
                   QStringLiteral("termkat"));
}

void TCalKatSelFr::LoadFrom(MemTable &ads)
{
    fList.clear();
    Clear();
    ListView1->BeginUpdate();
    for (; !ads.Eof(); ads.Next()) {
        const int nr = ads.FieldByName(QStringLiteral("nr")).AsInteger();
        // An ARGB value with full alpha, such as 0xFF0000FF = 4278190335, does not fit a signed
        // 32-bit int, so it is stored as qlonglong and CategoryAt narrows it back to QRgb.
        const quint32 color = THelperColor::Int2AlphaColor(
                ads.FieldByName(QStringLiteral("farbe")).AsInteger());
        const int index = AddItem(ads.FieldByName(QStringLiteral("bez")).AsString(), nr, {kColor},
                                  {qlonglong(color)}, QString());
        fList.push_back(nr);
        if (index >= 0 && !IsChecked(index))
            MakeItemChecked(index);
    }
    ListView1->EndUpdate();
    // Must come before OnLoaded, so that the handler already sees the final selection.
    if (IsMultiSelectDisabled())
        MakeNoneChecked();
    if (OnLoaded)
        OnLoaded(this);
}

TSelectedItems TCalKatSelFr::SelectedItems() const
{
    TSelectedItems items;
    for (int i = 0; i < ItemsCount(); ++i)
        if (IsChecked(i))
            items.Values.push_back({ListView1->ItemData(i, kText).toString(),
                                    ListView1->ItemData(i, kValue).toInt()});
    return items;
}

TTermCategory TCalKatSelFr::CategoryAt(int index) const
{
    TTermCategory category;
    // An index outside the list yields the default value with IsEmpty true, which is also what
    // GetDefaultCategory returns for an empty list.
    if (index < 0 || index >= ItemsCount())
        return category;
    category.ID = ListView1->ItemData(index, kValue).toInt();
    category.Name = ListView1->ItemData(index, kText).toString();
    category.Color = QColor::fromRgba(QRgb(ListView1->ItemData(index, kColor).toLongLong()));
    category.IsEmpty = false;
    return category;
}

TTermCategory TCalKatSelFr::GetSelectedCategory() const
{
    for (int i = 0; i < ItemsCount(); ++i)
        if (IsChecked(i))
            return CategoryAt(i);
    return TTermCategory();
}

TTermCategory TCalKatSelFr::GetDefaultCategory() const
{
    return CategoryAt(0);
}

void TCalKatSelFr::SetCategory(int value)
{
    MakeNoneChecked();
    for (int i = 0; i < ItemsCount(); ++i)
        if (ListView1->ItemData(i, kValue).toInt() == value) {
            MakeItemChecked(i);
            return;
        }
}
