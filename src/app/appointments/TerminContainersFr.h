#pragma once

#include "gui/components/VelkoraFr.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class TTerminContCellFr;
class TTerminContainerFr;

// The day strip of an appointment container: a date with a day back and forward, and the
// container's day below it with its slots. Only the answer of the newest load fills the strip: a
// package switch starts several loads at once, and an older answer must not put its day in
// beside (or before) the day the user is looking at.
class TTerminContainersFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TTerminContainersFr(QWidget *owner = nullptr);

    // Opens the strip on the day of aSelectedDatum (tomorrow when null) for container aTCnr
    // (empty when null); on that day the cell of slot aZeitRaum (the whole day when null) is
    // marked with aDauer minutes.
    void Init(const QVariant &aTCnr, const QVariant &aSelectedDatum, float aDauer,
              const QVariant &aZeitRaum);
    // Forgets the container and empties the strip.
    void Reset();
    void Clear();

    // The container of the date field's day; null when it is not loaded.
    TTerminContainerFr *ActiveContainer() const;
    TTerminContCellFr *SelectedCell() const;
    double SelectedDate() const;
    // The slot of the active day's marked cell: null for the whole day, without a day or a mark.
    QVariant GetSelectedZeitRaum() const;
    bool IsInitialized() const { return fInitialized; }

    // Fills a new day's minutes booked by the document's other packages (the package manager).
    std::function<void(double datum, QHash<int, float> &)> fOtherPaketsSource;
    std::function<void(TTerminContainerFr *)> fTOnItemSelect;

    QDateEdit *DateEdit1 = nullptr;
    QPushButton *RLeft = nullptr;
    QPushButton *RRight = nullptr;
    QScrollArea *HorzScrollBox1 = nullptr;

private:
    void Load();
    void MoveDays(int days);

    bool fInitialized = false;
    float fDauer = 0;
    QVariant fZeitRaum;
    QVariant fSelectedDatum;
    QVariant ftcnr;
    int fgeneration = 0;
    QWidget *fDays = nullptr;
    QHBoxLayout *fDaysLayout = nullptr;
    std::vector<TTerminContainerFr *> fContainers; // owned by fDays
};
