#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>

class QDateEdit;
class QPushButton;
class QTimeEdit;

// A date edit (with a calendar to pick from) and a time edit and "OK" / "Abbrechen", for picking
// one start or end. It closes nothing itself: its owner hides it on either event. GUI thread only.
class TCustomDateTimePickerFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotify = std::function<void(QObject *sender)>;

    explicit TCustomDateTimePickerFr(QWidget *owner = nullptr);

    // Shows the date and the time of day of dateTime (a day number); the time edit takes input
    // exactly when timeEnabled.
    void Init(bool timeEnabled, double dateTime);
    // The calendar's day (a whole day number) and the time edit's time (a fraction of a day).
    double GetDate() const;
    double GetTime() const;

    void SetOnDateTimePicked(TNotify handler) { FDateTimePicked = std::move(handler); }
    void SetOnCanceled(TNotify handler) { FCanceled = std::move(handler); }

    void btnOKClick();
    void btnCancelClick();

    // The day, with the platform's calendar to pick it from.
    QDateEdit *Calendar1;
    QTimeEdit *TimeEdit1;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    TNotify FDateTimePicked;
    TNotify FCanceled;
};
