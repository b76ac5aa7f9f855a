/*
 * Builds the two list styles of the customer area and turns table fields into display text. Both
 * builders start from NewList, which sets the common frame and scroll settings, then describe an
 * item through named objects and hand that appearance to the list. FieldText stands apart: it
 * reads the record the table currently points at.
 */
#include "app/customers/KundListLook.h"

#include "framework/DayNumber.h"
#include "framework/HelperDate.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "platform/MemTable.h"

namespace KundListLook {

namespace {

constexpr int kRowHeight = 44;
constexpr int kEntryHeight = 56;
constexpr float kRowCaptionWidth = 130;

// Hidden by default. It takes 20 plus the 6 of its offset, 26 in all, which fits into the 30 the
// text objects leave free at the right.
TListItemObject Accessory()
{
    TListItemObject accessory;
    accessory.name = QStringLiteral("Accessory");
    accessory.kind = TItemObjectKind::Accessory;
    accessory.visible = false;
    accessory.width = 20;
    accessory.align = TItemAlign::Trailing;
    accessory.verticalAlign = TItemAlign::Center;
    accessory.offset = QPointF(-6, 0);
    return accessory;
}

TMListView *NewList(QWidget *owner, const QString &objectName)
{
    auto *list = new TMListView(owner);
    list->setObjectName(objectName);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFrameShape(QFrame::NoFrame);
    return list;
}

} // namespace

TMListView *NewRowList(QWidget *owner, const QString &objectName)
{
    TMListView *list = NewList(owner, objectName);
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kRowHeight);
    TListItemObject caption;
    caption.name = QStringLiteral("Text");
    caption.width = kRowCaptionWidth;
    caption.offset = QPointF(10, 0);
    caption.isDetailText = true;
    look->Add(caption);
    TListItemObject value;
    value.name = QStringLiteral("Detail");
    // The caption ends at 10 + 130 = 140 and the value starts at 130 + 16 = 146, so a gap of 6
    // stays between them.
    value.offset = QPointF(kRowCaptionWidth + 16, 0);
    // Room for the accessory at the right.
    value.width = -30;
    value.wordWrap = true;
    look->Add(value);
    look->Add(Accessory());
    list->SetItemAppearance(std::move(look));
    list->SetTopAligned(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

TMListView *NewEntryList(QWidget *owner, const QString &objectName)
{
    TMListView *list = NewList(owner, objectName);
    auto look = std::make_unique<TListItemAppearance>();
    look->SetItemHeight(kEntryHeight);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.offset = QPointF(10, 4);
    text.height = 24;
    text.width = -30;
    look->Add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.isDetailText = true;
    // The first line spans 4 to 28 and this one 26 to 54, so both fit into the entry height of 56;
    // changing one height means checking the other values.
    detail.offset = QPointF(10, 26);
    detail.height = 28;
    detail.width = -30;
    detail.fontSize = 10;
    detail.wordWrap = true;
    detail.textVerticalAlign = TItemAlign::Leading;
    look->Add(detail);
    look->Add(Accessory());
    list->SetItemAppearance(std::move(look));
    return list;
}

QString FieldText(MemTable &table, const QString &field, bool dateOnly)
{
    const MemField *f = table.FindField(field);
    if (!f || f->IsNull())
        return QString();
    // dateOnly matters for date-time fields alone; other types come back as their plain string.
    if (f->DataType() == FieldType::DateTime)
        return dateOnly ? DayNumber::ToDate(f->AsDateTime()).toString(QStringLiteral("dd.MM.yyyy"))
                        : THelperDate::LongerDate(f->AsDateTime());
    return f->AsString();
}

} // namespace KundListLook
