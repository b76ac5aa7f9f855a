/*
 * Offers two exclusive buttons for the view type and keeps the choice in ftyp. A click goes
 * through btnclick, which stores the type and then runs the callback, so the callback already
 * reads the new value.
 */
#include "app/sales/InvoiceOptionsFr.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TInvoiceOptionsFr::TInvoiceOptionsFr(QWidget *owner)
    : QWidget(owner)
{
    auto *box = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Öffnen Detail als"), this);
    btnGrid = new QPushButton(QStringLiteral("Grid"), this);
    btnGrid->setObjectName(QStringLiteral("btnGrid"));
    btnRich = new QPushButton(QStringLiteral("Erweitert"), this);
    btnRich->setObjectName(QStringLiteral("btnRich"));
    auto *ansicht = new QButtonGroup(this);
    for (QPushButton *button : {btnGrid, btnRich}) {
        button->setCheckable(true);
        ansicht->addButton(button);
    }
    btnGrid->setChecked(true);
    box->addWidget(Label1);
    box->addWidget(btnGrid);
    box->addWidget(btnRich);
    connect(btnGrid, &QPushButton::clicked, this, [this] { btnclick(TViewType::Grid); });
    connect(btnRich, &QPushButton::clicked, this, [this] { btnclick(TViewType::Rich); });
}

void TInvoiceOptionsFr::SetViewType(TViewType value)
{
    // Checking a button from code does not emit clicked, so setting the type here does not run the
    // callback.
    ftyp = value;
    (value == TViewType::Grid ? btnGrid : btnRich)->setChecked(true);
}

void TInvoiceOptionsFr::btnclick(TViewType value)
{
    ftyp = value;
    // The callback is optional; without one the click just stores the type.
    if (ftypech)
        ftypech();
}
