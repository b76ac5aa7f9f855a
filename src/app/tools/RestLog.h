#pragma once

#include "framework/AdvancedThreadFarmer.h"

#include <QRgb>
#include <QString>

#include <vector>

// One bar of the call-duration chart: a row, begin and end on the screen's time axis (days
// since the main form began showing the screen), the mark text and the fill.
struct TGanttBar
{
    int row = 0;
    double begin = 0.0;
    double end = 0.0;
    QString label;
    QRgb color = 0;
};

// One entry of the call-duration list: a completion action of a call.
struct TRestLogItem
{
    QString text;
    QString detail;
};

// Everything the call-duration screen shows, computed from a snapshot of the timings.
struct TRestLogData
{
    std::vector<TGanttBar> bars;
    std::vector<TRestLogItem> items;
    int rows = 0; // the highest row used
};

namespace RestLog {

// Fills of the chart's bars: the server work, the completion callback, one completion action,
// and the time the main form took to place the screen.
inline constexpr QRgb kCallColor = 0xFF0000FF;
inline constexpr QRgb kCallBackColor = 0xFFFF0000;
inline constexpr QRgb kActionColor = 0xBAFFFF00;
inline constexpr QRgb kFrameColor = 0xFFFFFFFF;

// A length of time (days) as "ss:zzz": seconds of the minute and milliseconds.
QString DurationText(double days);

// The list and the bars for a screen placed from frmStartBegin to frmStartEnd whose calls took
// dur. A moment that has not come yet (0) counts as now; its bar is marked "incomplete". The
// first call is on the top row (row n for n calls), the last on row 1, and the screen's own
// placing on the row above them all.
TRestLogData Build(double frmStartBegin, double frmStartEnd, const std::vector<TCallDuration> &dur,
                   double now);

} // namespace RestLog
