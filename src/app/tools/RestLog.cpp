#include "app/tools/RestLog.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kIncomplete = QStringLiteral("incomplete");

double NowIfEmpty(double value, double now)
{
    return value == 0.0 ? now : value;
}

bool Unfinished(double begin, double end)
{
    return begin == 0.0 || end == 0.0;
}

} // namespace

QString RestLog::DurationText(double days)
{
    qint64 ms = std::llround(days * 86400000.0);
    const bool negative = ms < 0;
    if (negative)
        ms = -ms;
    return QStringLiteral("%1%2:%3")
            .arg(negative ? QStringLiteral("-") : QString())
            .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

TRestLogData RestLog::Build(double frmStartBegin, double frmStartEnd,
                            const std::vector<TCallDuration> &dur, double now)
{
    TRestLogData data;
    const int n = int(dur.size());
    // Adds a bar for begin..end (now standing in for a moment still to come); returns whether
    // it is unfinished.
    const auto addBar = [&](int row, double begin, double end, QRgb color) {
        const double from = NowIfEmpty(begin, now);
        const double to = NowIfEmpty(end, now);
        const bool unfinished = Unfinished(begin, end);
        data.bars.push_back({row, from - frmStartBegin, to - frmStartBegin,
                             unfinished ? kIncomplete : DurationText(to - from), color});
        return unfinished;
    };

    for (int i = 0; i < n; ++i) {
        const TCallDuration &call = dur[size_t(i)];
        const int row = n - i;
        addBar(row, call.CallsBegin, call.CallsEnd, kCallColor);
        // The list shows the length of the whole call beside each of its actions.
        const QString callLength
                = DurationText(NowIfEmpty(call.CallsEnd, now) - NowIfEmpty(call.CallsBegin, now));
        // Once the callback or an action of the call is unfinished, every later action of the
        // call is listed as not finished.
        bool notFinished
                = addBar(row, call.CallBackDur.TaskBegin, call.CallBackDur.TaskEnd, kCallBackColor);
        for (const TActionDuration &action : call.ActionDur) {
            if (addBar(row, action.Dur.TaskBegin, action.Dur.TaskEnd, kActionColor))
                notFinished = true;
            QString detail = QStringLiteral("Duration: ") + callLength;
            if (notFinished)
                detail += QStringLiteral("\r\nWas not finished!");
            data.items.push_back({action.Name, detail});
        }
    }
    // The screen's own placing goes on the row numbered by the bars drawn before it: above
    // every call, and on row 0 when the screen made no call.
    const int frameRow = int(data.bars.size());
    data.rows = std::max(n, frameRow);
    data.bars.push_back({frameRow, 0.0, frmStartEnd - frmStartBegin,
                         DurationText(frmStartEnd - frmStartBegin), kFrameColor});
    return data;
}
