/*
 * Lays out a label and a right-aligned value in one row of fixed height; the label takes the spare
 * width, which keeps the value at the right edge, and Init can replace both texts again.
 */
#include "app/sales/LabelValFr.h"

#include <QHBoxLayout>

TLabelValFr::TLabelValFr(QWidget *owner)
    : QWidget(owner)
    , lblLabel(new QLabel(this))
    , lblVal(new QLabel(this))
{
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    lblVal->setObjectName(QStringLiteral("lblVal"));
    lblVal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(lblLabel, 1);
    layout->addWidget(lblVal);
    setFixedHeight(kHeight);
}

void TLabelValFr::Init(const QString &label, const QString &value)
{
    lblLabel->setText(label);
    lblVal->setText(value);
}
