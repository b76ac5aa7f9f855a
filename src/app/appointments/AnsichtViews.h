#pragma once

#include "app/appointments/AnsichtBaseFr.h"

#include <QPointer>

class TJahresAnsOptFr;

// The five calendar views. Each is one planner set up for its kind of period.

// One day.
class TTagesansichtFr : public TAnsichtBaseFr
{
    Q_OBJECT
public:
    explicit TTagesansichtFr(QWidget *owner = nullptr);

protected:
    double GetEndTimeOfView() const override;
};

// One day with a column per staff member (at most five at once).
class TTagMitarbFr : public TAnsichtBaseFr, public IMitarbeiter
{
    Q_OBJECT
public:
    explicit TTagMitarbFr(QWidget *owner = nullptr);

protected:
    double GetEndTimeOfView() const override;
};

// Five days.
class TWochenFr : public TAnsichtBaseFr
{
    Q_OBJECT
public:
    explicit TWochenFr(QWidget *owner = nullptr);

protected:
    double GetEndTimeOfView() const override;
};

// One to twelve months, a column per month and a row per day; the month count is its option.
class TJahresAnsichtFr : public TAnsichtBaseFr
{
    Q_OBJECT
public:
    explicit TJahresAnsichtFr(QWidget *owner = nullptr);
    ~TJahresAnsichtFr() override;
    void OptionsSaving() override;
    TJahresAnsOptFr *OptionsFrame() const { return foptions; }

protected:
    double GetEndTimeOfView() const override;
    void DoSetStartTimeOfView(double value) override;

private:
    // Lent to the options popup, which hands it back without a parent.
    QPointer<TJahresAnsOptFr> foptions;
};

// One month with a column per staff member (at most five at once) and a row per day.
class TMitarbFr : public TAnsichtBaseFr, public IMitarbeiter
{
    Q_OBJECT
public:
    explicit TMitarbFr(QWidget *owner = nullptr);

protected:
    double GetEndTimeOfView() const override;
    void DoSetStartTimeOfView(double value) override;
};
