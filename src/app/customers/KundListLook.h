#pragma once

#include <QString>

class MemTable;
class QWidget;
class TMListView;

// The two looks of the customer area's small lists, so that the contact persons, the event lists
// and their details read alike: rows of a caption and its value, and entries of a first line with
// a grey second line. Both lists take the item data "Text" and "Detail" (ListViewUtils::AddItem).
namespace KundListLook {

// A top-aligned list of caption/value rows (the caption left, the value beside it, an optional
// accessory at the right); it takes the height of its rows.
TMListView *NewRowList(QWidget *owner, const QString &objectName);
// A list of entries of one or two lines that fills its place and scrolls.
TMListView *NewEntryList(QWidget *owner, const QString &objectName);

// The text of a field of the current record; a date-time as "dd.MM.yyyy hh:mm", a date alone
// as "dd.MM.yyyy" when dateOnly is set; empty for a missing or null field.
QString FieldText(MemTable &table, const QString &field, bool dateOnly = false);

} // namespace KundListLook
