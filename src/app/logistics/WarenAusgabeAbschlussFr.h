#pragma once

#include "app/logistics/WarenAusgabeRules.h"
#include "gui/components/VelkoraFr.h"

#include <functional>

class QPushButton;

// The completion dialog of goods issue: the delivery note is always written; the print and the
// electronic signature are toggles preset from the device's preferences. "OK" stores the
// preferences and hands the choice to the goods-issue screen, which books the issue; the dialog
// stays open, with "OK" disabled, until the booking has answered. GUI thread only.
class TWarenAusgabeAbschlussFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TFinishEvent = std::function<void(TWareAusgabeArt AAusgabeArt, bool ANeedPrint,
                                            bool ANeedSignature)>;

    explicit TWarenAusgabeAbschlussFr(QWidget *owner = nullptr);

    void SetOnFinished(TFinishEvent handler) { FOnFinished = std::move(handler); }
    bool ShouldPrint() const { return FShouldPrint; }
    bool ShouldSign() const { return FShouldSign; }

    void AusdruckClick();
    void UnterschriftClick();
    void OKClick();
    void AbbrechenClick();
    // The booking failed: "OK" may be pressed again.
    void BookingFailed();

    QPushButton *rctAbgangsbeleg;
    QPushButton *rctAusdruck;
    QPushButton *rctUnterschrift;
    QPushButton *btnOK;
    QPushButton *btnAbbrechen;

private:
    void ShowToggles();

    TFinishEvent FOnFinished;
    bool FShouldPrint = false;
    bool FShouldSign = false;
};
