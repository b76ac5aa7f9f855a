/*
 * Adds text/value rows to a list view and computes heights from items or text. The adding
 * functions all end in AddItem, which appends the row first and then applies options and data by
 * its index. The height functions expect items and appearance to be in place already, since they
 * only read them.
 */
#include "gui/components/ListViewUtils.h"

#include "framework/Exception.h"
#include "framework/HelperStrings.h"
#include "services/DataSnapAccessDM.h"

#include <QFontMetricsF>

#include <cmath>

namespace ListViewUtils {

int AddItem(TMListView *lv, const QString &text, const QString &value,
            const TAddItemOptions &options)
{
    const int index = lv->AddItem(TItemPurpose::None, text);
    const QString accessory = QStringLiteral("Accessory");
    const TListItemAppearance *appearance = lv->ItemAppearance();
    const bool hasAccessory = appearance && appearance->Find(accessory);
    // The last accessory option wins: showing followed by iotDruhyCislo ends hidden, while a tag
    // in between changes no visibility.
    for (const TAddItemOption &option : options) {
        if (option.fitemoptiontype == TItemOptionType::iotTag)
            lv->Item(index).tag = option.fintegervalue;
        else if (hasAccessory)
            lv->SetItemObjectVisible(index, accessory,
                                     option.fitemoptiontype == TItemOptionType::iotShowAccessory);
    }
    lv->SetItemData(index, QStringLiteral("Text"), text);
    lv->SetItemData(index, QStringLiteral("Detail"), value);
    return index;
}

// A zero amount still adds a row, since the emptiness test is not used here.
int AddMoneyItem(TMListView *lv, const QString &text, const TAddItemOptions &options, double val)
{
    return AddItem(lv, text, THelperStrings::CurrencyStr(val, TDataSnapAccessDM::CurrencySymbol()),
                   options);
}

// Only the value is tested: an empty text with a value still adds a row.
bool AddItemIfNotEmpty(TMListView *lv, const QString &text, const QString &value,
                       const TAddItemOptions &options, int &item)
{
    item = value.isEmpty() ? -1 : AddItem(lv, text, value, options);
    return item >= 0;
}

bool AddItemIfNotEmpty(TMListView *lv, const QString &text, const QString &value,
                       const TAddItemOptions &options)
{
    int item;
    return AddItemIfNotEmpty(lv, text, value, options, item);
}

void ListHeightByItems(TMListView *lv)
{
    VASSERT(lv);
    if (!lv->TopAligned())
        return;
    // Five items of height 40 give 200. The extra last row counts too.
    const int height = lv->ItemCount() * lv->ItemHeight();
    if (height == 0)
        lv->hide();
    else
        lv->setFixedHeight(height);
}

void ListHeightsByItems(QWidget *lvContainer)
{
    VASSERT(lvContainer);
    // Lists nested deeper in the container keep their height.
    for (TMListView *lv : lvContainer->findChildren<TMListView *>(Qt::FindDirectChildrenOnly))
        ListHeightByItems(lv);
}

int GetTextHeight(const TListItemObject &D, const QString &Text, float Width, const QFont &listFont)
{
    const QFontMetricsF metrics(ObjectFont(D, listFont));
    int flags = int(TextAlignment(D));
    if (D.wordWrap)
        flags |= Qt::TextWordWrap;
    // The width limits the text only with word wrap; 1e6 stands in for unlimited height. A height
    // of 33.2 becomes 34, so the last line is not cut.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, Width, 1e6), flags, Text);
    return int(std::ceil(bounds.height()));
}

} // namespace ListViewUtils
