#pragma once

#include "gui/framework/ScreenName.h"

#include <QString>
#include <QStringList>

class QListWidgetItem;
class QObject;
class QWidget;

// The one rule for every entry that leads to another area's screen (a menu row, tile, tab,
// button, tap zone or side option): while no area registers the target, the entry is left out
// or does nothing, and the user never sees an error for it. Areas are built side by side, so a
// target may be missing for a while; an entry that opened nothing or failed would be worse than
// none.
//
// Bind marks the entry with its target, so that whoever walks the screens (the tour) can tell
// an entry that leads nowhere from one that is merely hidden.
namespace ScreenEntries {

// The dynamic property of a bound widget and the data role of a bound list row that hold the
// target's class name.
inline constexpr const char *kTargetProperty = "velkoraEntryTarget";
inline constexpr int kTargetRole = Qt::UserRole + 0x0D00;

// Whether an entry leading to the class may be offered: some area registered it.
bool Offered(const QString &className);
template<class I>
bool Offered(const TScreenName<I> &name)
{
    return Offered(name.ClassName());
}

// Marks the entry as leading to the class and shows it exactly when shown (the entry's own
// conditions, such as a right) holds and the class is offered. Returns whether it is shown.
bool Bind(QWidget *entry, const QString &className, bool shown = true);
template<class I>
bool Bind(QWidget *entry, const TScreenName<I> &name, bool shown = true)
{
    return Bind(entry, name.ClassName(), shown);
}
// Marks a tap zone that shows something of its own (a picture that, tapped, opens a bigger view)
// as leading to the class; it stays visible whether or not the class is offered, and its
// handler asks Leads before opening. An empty class name unbinds it (nothing to open now).
void BindTapZone(QWidget *zone, const QString &className);
// The same for a row of a list widget: the row carries its target; the caller adds only rows
// that are offered.
void BindRow(QListWidgetItem *row, const QString &className);
template<class I>
void BindRow(QListWidgetItem *row, const TScreenName<I> &name)
{
    BindRow(row, name.ClassName());
}

// False for an entry bound to a class that is not registered: its handler does nothing then,
// even when a tap reaches it past its hiding. True for an unbound entry.
bool Leads(const QObject *entry);

// The target an entry or row was bound to; empty for none.
QString TargetOf(const QObject *entry);
QString TargetOf(const QListWidgetItem *row);

// The class names of the visible bound entries and rows under root (root included) whose
// target is not registered: entries that a screen shows although they lead nowhere.
QStringList ShownEntriesLeadingNowhere(const QWidget *root);

} // namespace ScreenEntries
