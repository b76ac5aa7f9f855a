#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <functional>

class QTimer;
class TServicesFr;

// Closes screens at once and frees them later. A closed screen disappears immediately and its
// queued works are removed; works of it that already run still deliver their results and
// failures to the detached screen. A 400 ms timer frees it once no work of it runs, no retry of
// it waits and no deferred callback of it is queued. Screens that must survive their closing go
// through CloseNotFree, which only detaches them.
//
// GUI thread only.
class TFrReleaserDM : public QObject
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    struct Options
    {
        int intervalMs = 400;
        // No timer runs; whoever owns the module calls Timer1Timer (tests).
        bool manualTicks = false;
    };

    // Ticks in a row that the head screen may stay blocked before it is reported.
    static constexpr int kBlockedTicksBeforeReport = 10;

    explicit TFrReleaserDM(QObject *parent = nullptr);
    TFrReleaserDM(Options options, QObject *parent = nullptr);
    // Frees the screens still waiting: once detached, nothing else owns them.
    ~TFrReleaserDM() override;

    // Closes a screen now and frees it later.
    void CloseFree(TServicesFr *afr);
    // Closes a screen without freeing it: detaches it and lets the main form go back one page.
    void CloseNotFree(TServicesFr *afr);
    void ResetCounter() { fcounter = 0; }

    TNotifyEvent OnIdle() const { return FOnIdle; }
    void SetOnIdle(TNotifyEvent handler) { FOnIdle = std::move(handler); }

    // One release step: frees the head screen when nothing of it is pending any more.
    void Timer1Timer();

    bool TimerActive() const;
    int WaitingCount() const { return int(fq.size()); }
    // Whether the screen waits here to be freed (a closed screen has no parent meanwhile).
    bool Holds(const TServicesFr *afr) const
    {
        return std::any_of(fq.begin(), fq.end(),
                           [afr](const QPointer<TServicesFr> &held) { return held.data() == afr; });
    }

private:
    void Tick();
    bool StillBusy(TServicesFr *frame);

    Options foptions;
    QTimer *Timer1; // owned (child)
    bool fticking = false;
    std::deque<QPointer<TServicesFr>> fq;
    int fcounter = 0;
    TNotifyEvent FOnIdle;
};

// The module of the program; not owned. Set by the start-up code (and by tests).
extern TFrReleaserDM *FrReleaserDM;
