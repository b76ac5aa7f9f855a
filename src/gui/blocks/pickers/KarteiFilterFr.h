#pragma once

#include "gui/blocks/search/SuchFilterFr.h"

class TFabrikatSucheFr;

// The value clauses of the sales filter: "Preis" (gross price) and "Menge" (quantity) as typed
// numbers, "Marke" (brand) as brands chosen in the brand search, which gather into one "in" list
// from the second brand on. Its own OK button is hidden: the sales filter's "OK" confirms.
class TKarteiFilterFr : public TSuchFilterFr
{
    Q_OBJECT

public:
    explicit TKarteiFilterFr(QWidget *owner = nullptr);
    ~TKarteiFilterFr() override;

    // A brand chosen in the brand search: shown as the value, added to (or merged into) the
    // "Marke" clause, back to the options tab.
    void FabrikatSelected(const QString &AFabrikat);
    // The value field tapped: for "Marke" the brand search opens (made and loaded on first use).
    void ValueClicked();

    QWidget *tabFabrikat;
    TFabrikatSucheFr *FabrikatSucheFr1 = nullptr;

protected:
    void SetFilterName() override;
    void SetFilterField() override;
    void SetFilterType() override;
    void SetValueType() override;
    void PrepareFilterData() override {}
    void SetFilterFinished() override {}
    void InitOtherTabs() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
