#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/blocks/kartei/KarteiPositionFr.h"

// The sales-history positions of one customer: the record's "Kartei" sub-tab, and the positions
// card the workshop intake picks the repaired position from. Every search is restricted to the
// customer; the "Meine" switch and the map are hidden.
class TKundKarteiPositionFr : public TKarteiPositionFr, public IKundKarteiPositionFrame
{
    Q_OBJECT

public:
    explicit TKundKarteiPositionFr(QWidget *owner = nullptr);

    using TKarteiPositionFr::Init;
    // Sets the customer filter, then starts the first search.
    void Init(int kundnr) override;
    void SetFilListSpec(const QList<int> &branches) override
    {
        TKarteiPositionFr::SetFilListSpec(branches);
    }
    void SetOnSelected(TOnSelected handler) override
    {
        TKarteiPositionFr::SetOnSelected(std::move(handler));
    }

protected:
    // A customer's card shows what the customer bought from anyone: the hidden switch does not
    // narrow it to the signed-in salesperson, as it does on an employee's card.
    std::optional<int> VnrRestriction() const override { return std::nullopt; }
};
