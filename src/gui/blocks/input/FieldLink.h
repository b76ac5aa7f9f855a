#pragma once

#include "platform/MemTableBinding.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QLineEdit>

// Ties an edit to one field of a table's current record, in both directions: the edit shows the
// field's value whenever the table reports a change (Refresh does it on demand, after the cursor
// moved), and when the program tells the link that the control changed, the record takes the
// edit's text, the table going into edit state first when it is browsing. The link belongs to
// the edit and ends with it; a table that dies first is forgotten. GUI thread only.
class TFieldLink : public QObject, private MemTableObserver
{
    Q_OBJECT

public:
    TFieldLink(QLineEdit *edit, MemTable *table, const QString &fieldName);

    // The link of an edit, or null when it has none.
    static TFieldLink *Of(const QLineEdit *edit);

    // The edit's text goes into the field of the current record.
    void ControlChanged();
    // The field's value of the current record goes into the edit.
    void Refresh();

    MemTable *Table() const { return fbinding.Table(); }
    QString FieldName() const { return ffieldName; }

private:
    void TableReset() override { Refresh(); }
    void RowInserted() override { Refresh(); }
    void RowRemoved() override { Refresh(); }
    void RowChanged(int) override { Refresh(); }
    void AllRowsChanged() override { Refresh(); }

    QPointer<QLineEdit> fedit;
    MemTableBinding fbinding;
    QString ffieldName;
    bool fwriting = false;
};
