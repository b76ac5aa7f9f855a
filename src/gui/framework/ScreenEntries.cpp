/*
 * Ties entries to the screens they open by storing the target's class name on the widget or list
 * row and asking TScreenRegistry whether that class is registered. Bind decides visibility once,
 * while Leads asks again at the tap. ShownEntriesLeadingNowhere reads the same marks back from a
 * widget tree.
 */
#include "gui/framework/ScreenEntries.h"

#include "gui/framework/ScreenRegistry.h"

#include <QListWidget>
#include <QVariant>
#include <QWidget>

namespace ScreenEntries {

bool Offered(const QString &className)
{
    return !className.isEmpty() && TScreenRegistry::Instance().IsRegistered(className);
}

bool Bind(QWidget *entry, const QString &className, bool shown)
{
    entry->setProperty(kTargetProperty, className);
    // A class registered later does not bring the entry back by itself; Bind has to be called
    // again.
    const bool visible = shown && Offered(className);
    entry->setVisible(visible);
    // Returns the decision rather than isVisible(), which would be false while a parent is still
    // hidden.
    return visible;
}

void BindTapZone(QWidget *zone, const QString &className)
{
    zone->setProperty(kTargetProperty, className);
}

void BindRow(QListWidgetItem *row, const QString &className)
{
    row->setData(kTargetRole, className);
}

bool Leads(const QObject *entry)
{
    const QString target = TargetOf(entry);
    return target.isEmpty() || Offered(target);
}

QString TargetOf(const QObject *entry)
{
    // An entry without the property gives an empty string too, so Leads is true for null and
    // unbound entries alike.
    return entry ? entry->property(kTargetProperty).toString() : QString();
}

QString TargetOf(const QListWidgetItem *row)
{
    return row ? row->data(kTargetRole).toString() : QString();
}

namespace {

void Collect(const QWidget *widget, QStringList &nowhere)
{
    // Ends the whole branch: nothing below a hidden widget is looked at, and a root not yet on
    // screen gives an empty list.
    if (!widget->isVisible())
        return;
    const QString target = TargetOf(widget);
    if (!target.isEmpty() && !Offered(target))
        nowhere.append(target);
    // Rows are items, not child widgets, so the walk over children below would miss them.
    if (const auto *list = qobject_cast<const QListWidget *>(widget))
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem *row = list->item(i);
            const QString rowTarget = TargetOf(row);
            if (!row->isHidden() && !rowTarget.isEmpty() && !Offered(rowTarget))
                nowhere.append(rowTarget);
        }
    for (const QObject *child : widget->children())
        if (child->isWidgetType())
            Collect(static_cast<const QWidget *>(child), nowhere);
}

} // namespace

QStringList ShownEntriesLeadingNowhere(const QWidget *root)
{
    QStringList nowhere;
    if (root)
        Collect(root, nowhere);
    // A target behind both a tile and a row is reported once.
    nowhere.removeDuplicates();
    return nowhere;
}

} // namespace ScreenEntries
