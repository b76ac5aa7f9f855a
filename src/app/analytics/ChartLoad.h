#pragma once

#include "gui/framework/ServicesFr.h"

#include <QString>

#include <functional>

// Numbers the loads of one chart: a quick change of plan, month or period starts a new load while
// the earlier one still runs, and the earlier answer may come last. Only the answer to the latest
// request may fill the chart.
class TLatestLoad
{
public:
    int Next() { return ++fnumber; }
    bool IsLatest(int number) const { return number == fnumber; }

private:
    int fnumber = 0;
};

// Starts work as a background call of frame and hands its result to fill on the GUI thread,
// unless a later load of latest has been started meanwhile. latest belongs to frame, whose
// callbacks never run once it is gone.
template<class T>
void LoadLatest(TServicesFr *frame, TLatestLoad &latest, const QString &workname,
                TSimpleCode<T> work, std::function<void(T &result)> fill)
{
    const int number = latest.Next();
    TLatestLoad *numbers = &latest;
    frame->Call<T>(
            std::move(work),
            [numbers, number, fill = std::move(fill)](T *result) {
                if (result && numbers->IsLatest(number))
                    fill(*result);
            },
            workname);
}
