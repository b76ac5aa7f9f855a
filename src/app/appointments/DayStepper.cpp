/*
 * Builds the two buttons and the date field, adds them to the row with the spare width going to
 * the field, and wires both buttons to the field, so that a tap reaches the owner as an ordinary
 * date change.
 */
#include "app/appointments/DayStepper.h"

#include "gui/framework/Style.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>

TDayStepper AddDayStepper(QWidget *parent, QHBoxLayout *row)
{
    TDayStepper s;
    const int touch = Style::Metrics().touchTarget;
    s.left = new QPushButton(QStringLiteral("<"), parent);
    s.left->setObjectName(QStringLiteral("RLeft"));
    s.left->setToolTip(QStringLiteral("Vorheriger Tag"));
    s.date = new QDateEdit(parent);
    s.date->setObjectName(QStringLiteral("DateEdit1"));
    s.date->setCalendarPopup(true);
    s.date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    s.date->setMinimumHeight(touch);
    s.right = new QPushButton(QStringLiteral(">"), parent);
    s.right->setObjectName(QStringLiteral("RRight"));
    s.right->setToolTip(QStringLiteral("Nächster Tag"));
    for (QPushButton *b : {s.left, s.right}) {
        b->setMinimumHeight(touch);
        b->setFixedWidth(touch);
    }
    row->addWidget(s.left);
    row->addWidget(s.date, 1);
    row->addWidget(s.right);
    QDateEdit *date = s.date;
    // The date field is the connection's context object, so the connection ends with it and the
    // lambda does not run on a deleted field. addDays crosses month ends: one step back from
    // 01.03.2023 gives 28.02.2023.
    QObject::connect(s.left, &QPushButton::clicked, date,
                     [date] { date->setDate(date->date().addDays(-1)); });
    QObject::connect(s.right, &QPushButton::clicked, date,
                     [date] { date->setDate(date->date().addDays(1)); });
    return s;
}
