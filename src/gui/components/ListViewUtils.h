#pragma once

#include "gui/components/ListView.h"

#include <QFont>

#include <vector>

// Small routines for lists of text/value items and for lists sized to their items.
namespace ListViewUtils {

enum class TItemOptionType { iotTag, iotShowAccessory, iotDruhyCislo };

// One option of AddItem; a plain integer is a tag.
struct TAddItemOption
{
    TAddItemOption(qint32 tag)
        : fintegervalue(tag)
    {}
    TAddItemOption(TItemOptionType type, qint32 value = 0)
        : fitemoptiontype(type)
        , fintegervalue(value)
    {}

    TItemOptionType fitemoptiontype = TItemOptionType::iotTag;
    qint32 fintegervalue = 0;
};
using TAddItemOptions = std::vector<TAddItemOption>;

// Appends an item with text and detail value; the options apply in order: a tag sets the
// item's tag, iotShowAccessory shows the accessory (when the list's appearance has one), any
// other kind hides it. Returns the item's index.
int AddItem(TMListView *lv, const QString &text, const QString &value,
            const TAddItemOptions &options = {});
// AddItem with the amount as money text of the session's currency ("1.234,50 EUR").
int AddMoneyItem(TMListView *lv, const QString &text, const TAddItemOptions &options, double val);
// AddItem only when the value is not empty; whether an item was added. The second form gives
// the item's index, -1 when none was added.
bool AddItemIfNotEmpty(TMListView *lv, const QString &text, const QString &value,
                       const TAddItemOptions &options = {});
bool AddItemIfNotEmpty(TMListView *lv, const QString &text, const QString &value,
                       const TAddItemOptions &options, int &item);

// A top-aligned list gets the height of its items (count x item height), or is hidden when it
// has none; any other list keeps its height. The list must be given.
void ListHeightByItems(TMListView *lv);
// ListHeightByItems for every list view directly owned by the container, which must be given.
void ListHeightsByItems(QWidget *lvContainer);

// The height (rounded up) the text takes in a text object of the given width, laid out with the
// object's font, alignments and word wrap and unlimited height.
int GetTextHeight(const TListItemObject &D, const QString &Text, float Width,
                  const QFont &listFont);

} // namespace ListViewUtils
