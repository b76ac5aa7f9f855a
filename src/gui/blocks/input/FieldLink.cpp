/*
 * Copies text between an edit and a table field. Table notifications lead to Refresh,
 * ControlChanged writes the other way, and fwriting keeps the two from answering each other.
 */
#include "gui/blocks/input/FieldLink.h"

#include <QLineEdit>

namespace {
constexpr auto kLinkProperty = "velkoraFieldLink";
}

TFieldLink::TFieldLink(QLineEdit *edit, MemTable *table, const QString &fieldName)
    : QObject(edit)
    , fedit(edit)
    , fbinding(*this)
    , ffieldName(fieldName)
{
    // A second link on the same edit replaces the first.
    if (TFieldLink *old = Of(edit))
        old->deleteLater();
    // The old link is deleted later, but Of finds the new one from here on.
    edit->setProperty(kLinkProperty, QVariant::fromValue<QObject *>(this));
    fbinding.Bind(table);
    Refresh();
}

TFieldLink *TFieldLink::Of(const QLineEdit *edit)
{
    if (!edit)
        return nullptr;
    return qobject_cast<TFieldLink *>(edit->property(kLinkProperty).value<QObject *>());
}

void TFieldLink::ControlChanged()
{
    MemTable *table = Table();
    if (!table || !fedit || !table->Active())
        return;
    // The write below can make the table notify this link, and Refresh would then overwrite the
    // edit's text.
    fwriting = true;
    try {
        if (table->State() == TableState::Browse)
            table->Edit();
        table->FieldByName(ffieldName).SetAsString(fedit->text());
    } catch (...) {
        // Left set, the flag would block every later Refresh.
        fwriting = false;
        throw;
    }
    fwriting = false;
}

void TFieldLink::Refresh()
{
    MemTable *table = Table();
    if (fwriting || !fedit || !table || !table->Active())
        return;
    // An empty table has a record to read only while one is being inserted or edited.
    fedit->setText(table->IsEmpty() && table->State() == TableState::Browse
                           ? QString()
                           : table->FieldByName(ffieldName).AsString());
}
