#pragma once

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A day with a step back and forward, as the day planners show it: "<", the date field and ">"
// at finger size, added to a row. The buttons move the date by one day; whoever owns the date
// field reacts to its change.
struct TDayStepper
{
    QPushButton *left = nullptr;
    QDateEdit *date = nullptr;
    QPushButton *right = nullptr;
};

TDayStepper AddDayStepper(QWidget *parent, QHBoxLayout *row);
