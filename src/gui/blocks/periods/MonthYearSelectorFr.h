#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;

// A month and a year combo box that yield the first day of the chosen month (the analyses'
// month choice). Years run from ten before to ten after the year given. GUI thread only.
class TMonthYearSelectorFr : public QWidget
{
    Q_OBJECT

public:
    using TOnSelectedEvent = std::function<void(const QDate &date)>;

    explicit TMonthYearSelectorFr(QWidget *owner = nullptr);

    // Selects the month and fills the years around year.
    void InitBeginDate(int month, int year);
    void InitCurrentDate();
    int GetMonth() const;
    int GetYear() const;
    // The first day of the chosen month and year.
    QDate GetDate() const;

    TOnSelectedEvent OnSelected() const { return fOnSelected; }
    void SetOnSelected(TOnSelectedEvent handler) { fOnSelected = std::move(handler); }
    // Every change of either combo reports the date.
    bool ChangeIsSelection = false;

    QComboBox *CMonth;
    QComboBox *CYear;

private:
    void Init();
    void FillYears(int year);
    void Changed();

    TOnSelectedEvent fOnSelected;
    bool finitialized = false;
};
