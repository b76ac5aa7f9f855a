#pragma once

#include "gui/components/VelkoraFr.h"

#include <QStringList>

#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;
class TCustomSelFr;
class TFilFirmCheckFr;
class TKarteiFilterFr;
class TVertriebskanaeleFr;

// The sales filter that the card-index lists, the group options and the turnover screens share:
// firms and branches, sales channels, delivery types, and (on the tabs a host asks for) the
// document type with its done states and the value clauses. One instance lives for the session
// (KarteiOptions); the screen that shows it takes it into its own panel and hooks OnFilterSet.
// GUI thread only.
class TKarteiFilterOptionFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    // Builds the tabs; the branch tree and the channel list start loading at once.
    explicit TKarteiFilterOptionFr(QWidget *owner = nullptr);
    ~TKarteiFilterOptionFr() override;

    // Shows the kept firm and branch list again: only the session's branch is checked after.
    void Init();

    std::vector<qint32> SelectedFirmen();
    std::vector<qint32> SelectedFilialen();
    // [-1] when every channel is checked.
    std::vector<qint32> SelectedVK();
    std::vector<qint32> SelectedLA();
    // The focused document type ("Rechnung" 1 until the user picks another).
    int SelectedArt();
    std::vector<qint32> SelectedErledigt();
    QStringList SelectedFilter();

    // Shows or hides "Belegart" and "Erledigt" together.
    void SetIsBelegArtNeeded(bool value);
    void SetIsExtraFilterNeeded(bool value);
    // True inside the group options: no "OK", no tab strip (the host picks the tab); False: "OK"
    // and the tabs on top.
    void SetIsInGruppenOption(bool value);
    bool IsInGruppenOption() const { return fIsInGruppenOption; }

    const TNotifyEvent &OnFilterSet() const { return FOnFilterSet; }
    void SetOnFilterSet(TNotifyEvent handler) { FOnFilterSet = std::move(handler); }
    void btnOKClick();

    // Tab indexes, in order.
    enum TTab {
        tabFilialen,
        tabVertriebskanaele,
        tabWarenausgabe,
        tabBelegart,
        tabErledigt,
        tabFilter
    };

    QPushButton *btnOK;
    QTabWidget *TabControl1;
    TFilFirmCheckFr *FilFirmCheckFr1;
    TVertriebskanaeleFr *VertriebskanaeleFr1;
    TCustomSelFr *CustSelLieferArt;
    TCustomSelFr *CustSelArt;
    TCustomSelFr *CustSelErledigt;
    TKarteiFilterFr *KarteiFilterFr1;

private:
    TNotifyEvent FOnFilterSet;
    bool fIsInGruppenOption = false;
};
