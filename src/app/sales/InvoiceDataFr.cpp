/*
 * Lays out a caption and a line edit in one row and passes the edit's text in and out unchanged;
 * the edit itself holds the value, with no trimming or checking.
 */
#include "app/sales/InvoiceDataFr.h"

#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TInvoiceDataFr::TInvoiceDataFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("TInvoiceDataFr"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Externe Beleg-Nr."), this);
    Edit1 = new QLineEdit(this);
    // Tests and the tour find the entry by this name.
    Edit1->setObjectName(QStringLiteral("edtExtBelegNr"));
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(label);
    row->addWidget(Edit1, 1);
    column->addLayout(row);
    // The stretch takes the spare height, which keeps the row at the top.
    column->addStretch(1);
}

QString TInvoiceDataFr::GetExtBelegNr() const
{
    return Edit1->text();
}

void TInvoiceDataFr::SetExtBelegNr(const QString &value)
{
    Edit1->setText(value);
}
