/*
 * Lets the user pick one moment as a day and a time in two separate fields and hands it back in
 * two parts. Init splits a day number into the fields; GetDate and GetTime read them back, and
 * their sum is the day number picked. The OK and cancel buttons carry no value: they only run the
 * owner's handler, which reads the parts itself.
 */
#include "app/appointments/CustomDateTimePickerFr.h"

#include "framework/DayNumber.h"
#include "gui/framework/Style.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

TCustomDateTimePickerFr::TCustomDateTimePickerFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int touch = Style::Metrics().touchTarget;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(new QLabel(QStringLiteral("Datum"), this));
    Calendar1 = new QDateEdit(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::German, QLocale::Germany));
    Calendar1->setCalendarPopup(true);
    Calendar1->setDisplayFormat(QStringLiteral("dddd, dd.MM.yyyy"));
    Calendar1->setMinimumHeight(touch);
    root->addWidget(Calendar1);
    root->addWidget(new QLabel(QStringLiteral("Uhrzeit"), this));
    TimeEdit1 = new QTimeEdit(this);
    TimeEdit1->setObjectName(QStringLiteral("TimeEdit1"));
    TimeEdit1->setDisplayFormat(QStringLiteral("HH:mm"));
    TimeEdit1->setMinimumHeight(touch);
    root->addWidget(TimeEdit1);
    root->addStretch(1);
    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnCancel}) {
        b->setMinimumHeight(touch);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TCustomDateTimePickerFr::Init(bool timeEnabled, double dateTime)
{
    const QDateTime dt = DayNumber::ToDateTime(dateTime);
    Calendar1->setDate(dt.date());
    // Only hour and minute are kept: a value at 14:30:45 shows and reads back as 14:30:00.
    TimeEdit1->setTime(QTime(dt.time().hour(), dt.time().minute()));
    // A disabled time edit still holds the time set above, so GetTime returns it either way.
    TimeEdit1->setEnabled(timeEnabled);
}

double TCustomDateTimePickerFr::GetDate() const
{
    return DayNumber::FromDate(Calendar1->date());
}

double TCustomDateTimePickerFr::GetTime() const
{
    const QTime t = TimeEdit1->time();
    // The minutes since midnight over the 1440 minutes of a day: 14:30 gives 870 / 1440, about
    // 0.604.
    return (t.hour() * 60 + t.minute()) / 1440.0;
}

void TCustomDateTimePickerFr::btnOKClick()
{
    // Without a handler a tap does nothing.
    if (FDateTimePicked)
        FDateTimePicked(this);
}

void TCustomDateTimePickerFr::btnCancelClick()
{
    if (FCanceled)
        FCanceled(this);
}
