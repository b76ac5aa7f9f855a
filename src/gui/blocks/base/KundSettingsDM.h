#pragma once

#include <QDateTime>

// The period of the sales-history lists: from and to as date-times (whole days at 00:00 unless
// an opener sets a time).
struct TPeriod
{
    QDateTime Von;
    QDateTime Bis;

    void SetPeriod(const QDateTime &AVon, const QDateTime &ABis)
    {
        Von = AVon;
        Bis = ABis;
    }
};

// What the card-index lists and the customer record share for the session, in memory only:
// the period with which the next card-index list opens (both ends today at creation) and the
// tab with which the next customer record opens when its opener names none (0). Created once at
// start-up and reached through the global KundSettingsDM while it lives. GUI thread only.
class TKundSettingsDM
{
public:
    TKundSettingsDM();
    ~TKundSettingsDM();
    TKundSettingsDM(const TKundSettingsDM &) = delete;
    TKundSettingsDM &operator=(const TKundSettingsDM &) = delete;

    const TPeriod &Period() const { return FPeriod; }
    void SetPeriod(const TPeriod &value) { FPeriod = value; }
    int InitTabIndex() const { return FInitTabIndex; }
    void SetInitTabIndex(int value) { FInitTabIndex = value; }

    // Openers set the period in place: KundSettingsDM->FPeriod.SetPeriod(von, bis).
    TPeriod FPeriod;
    int FInitTabIndex = 0;
};

// The one store while it lives (set by its constructor, cleared by its destructor).
extern TKundSettingsDM *KundSettingsDM;
