#pragma once

#include "doors/logistics/LogisticsDoor.h"
#include "gui/components/VelkoraFr.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TMListView;
class TScanCodeQueue;

// Picks a storage measure (pallet, half pallet, small load carrier, ...) for a container: by
// tapping it or by scanning its barcode. It reports the choice to its opener, which closes it.
// GUI thread only.
class TLagerBestandMassFr : public TVelkoraFr, public ILagerBestandMassScreen
{
    Q_OBJECT

public:
    using TOnItemSelect = std::function<void(const QString &aName, int aNr)>;

    explicit TLagerBestandMassFr(QWidget *owner = nullptr);

    // showInfo: the counters of the put-away screen show as well.
    void Init(bool AShowInfo) override;

    TOnItemSelect fOnItemSelect;

    QLabel *lblTitle;
    QLineEdit *EInput;
    QWidget *RCounters;
    QLabel *txtWEAnzahl;
    QLabel *txtNachschubAnzahl;
    TMListView *lvMass;
    QPushButton *btnZurueck;
    QPushButton *btnAuswaehlen;

private:
    void LoadMasse();
    void SelectByText(const QString &text);
    void AuswaehlenClick();

    TScanCodeQueue *fScans;
};
