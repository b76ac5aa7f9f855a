/*
 * Builds a two-page form for a document's date and price basis and translates between its widgets
 * and plain numbers. The constructor makes both pages and gives the three buttons their ids; Init
 * puts a day number and an id into the widgets, and Datum and Typ read them back on demand.
 * Nothing is stored or reported when the user changes something, so the caller has to ask. The
 * stack starts on the date page because that one is added first.
 */
#include "app/sales/InvoiceSettingsFr.h"

#include "framework/DayNumber.h"
#include "framework/Exception.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TInvoiceSettingsFr::TInvoiceSettingsFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1);
    layout->addStretch();

    tiDate = new QWidget(TabControl1);
    tiDate->setObjectName(QStringLiteral("tiDate"));
    auto *date = new QVBoxLayout(tiDate);
    Label1 = new QLabel(QStringLiteral("Datum"), tiDate);
    DateEdit1 = new QDateEdit(tiDate);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit1->setMinimumHeight(48);
    date->addWidget(Label1);
    date->addWidget(DateEdit1);
    date->addStretch();
    TabControl1->addWidget(tiDate);

    tiFaktArt = new QWidget(TabControl1);
    tiFaktArt->setObjectName(QStringLiteral("tiFaktArt"));
    auto *fakt = new QVBoxLayout(tiFaktArt);
    Label2 = new QLabel(QStringLiteral("Fakturienrungsart"), tiFaktArt);
    fakt->addWidget(Label2);
    auto *row = new QHBoxLayout;
    fgroup = new QButtonGroup(this);
    fgroup->setExclusive(true);
    const struct
    {
        QPushButton **button;
        const char *caption;
        const char *name;
    } buttons[] = {{&sbtnAuto, "Auto", "sbtnAuto"},
                   {&sbtnBrutto, "Brutto", "sbtnBrutto"},
                   {&sbtnNetto, "Netto", "sbtnNetto"}};
    // The ids follow the order of the table above: sbtnAuto 0, sbtnBrutto 1, sbtnNetto 2. Init
    // matches against them and Typ returns them, so reordering the table changes what the numbers
    // mean.
    int tag = 0;
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QLatin1String(b.caption), tiFaktArt);
        (*b.button)->setObjectName(QLatin1String(b.name));
        (*b.button)->setCheckable(true);
        (*b.button)->setMinimumHeight(48);
        fgroup->addButton(*b.button, tag++);
        row->addWidget(*b.button);
    }
    fakt->addLayout(row);
    fakt->addStretch();
    TabControl1->addWidget(tiFaktArt);
    sbtnAuto->setChecked(true);
}

void TInvoiceSettingsFr::Init(double datum, int atyp)
{
    DateEdit1->setDate(DayNumber::ToDateTime(datum).date());
    // An atyp without a button, such as 3, checks nothing and leaves the earlier choice pressed.
    for (QAbstractButton *b : fgroup->buttons())
        if (fgroup->id(b) == atyp)
            b->setChecked(true);
}

double TInvoiceSettingsFr::Datum() const
{
    // The edit holds a date alone, so a time of day passed to Init does not come back.
    return DayNumber::FromDateTime(DateEdit1->date().startOfDay());
}

int TInvoiceSettingsFr::Typ() const
{
    for (QPushButton *b : {sbtnAuto, sbtnBrutto, sbtnNetto})
        if (b->isChecked())
            return fgroup->id(b);
    throw Exception(QStringLiteral("Undefined bruttonettotyp"));
}
