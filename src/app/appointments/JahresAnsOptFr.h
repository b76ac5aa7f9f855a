#pragma once

#include "app/appointments/CalendarInterfaces.h"
#include "gui/components/VelkoraFr.h"

class QLabel;
class QSlider;

// The year view's option: how many months it shows, 1 to 12 (2 at first).
class TJahresAnsOptFr : public TVelkoraFr, public ICalOptions
{
    Q_OBJECT

public:
    explicit TJahresAnsOptFr(QWidget *owner = nullptr);
    TVelkoraFr *GetFrame() override { return this; }
    int Months() const;

    QLabel *Label1;
    QSlider *TrackBar1;
    QLabel *lblValue;
};
