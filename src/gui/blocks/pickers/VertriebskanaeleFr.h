#pragma once

#include "gui/components/VelkoraFr.h"

#include <functional>
#include <vector>

class MemTable;
class TCheckTreeSelFr;

// The sales channels as a check tree: "Alles", below it up to three category levels, loaded from
// the server. In plain mode a multi-selection filter, everything checked at first, with one more
// node "<ohne Angabe>" (id 0) for sales without a channel; in turnover mode (InitUmsatz) each
// node shows one figure beside its name, without check boxes. Embedded by the sales filter, the
// analysis option panels and the document search. GUI thread only.
class TVertriebskanaeleFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *Sender)>;

    explicit TVertriebskanaeleFr(QWidget *owner = nullptr);
    ~TVertriebskanaeleFr() override;

    // Loads the channel list and shows it in plain mode.
    void Init();
    // Loads the figure AFieldName per channel on each level for the group (ALevel, AID) and the
    // period, with the shared sales filter's selections, and shows it in turnover mode.
    void InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                    const QString &AFieldName, const QString &AUmsatzStr);
    // Replaces the tree by the rows of ads (kategnr1..3, kategname1..3 and, in turnover mode,
    // AFieldName + "1", "2", "3"), from its first row.
    void ShowData(MemTable &ads, bool AHasUmsatz, const QString &AFieldName,
                  const QString &AUmsatzStr);

    // [-1] when "Alles" is checked (no restriction), also while the tree is still empty;
    // otherwise the checked nodes below "Alles" in tree order, "<ohne Angabe>" as 0.
    std::vector<qint32> GetChecked();

    const TNotifyEvent &OnInit() const { return FOnInit; }
    void SetOnInit(TNotifyEvent handler) { FOnInit = std::move(handler); }

    TCheckTreeSelFr *CheckTreeSelFr1;

private:
    void Load(std::function<std::unique_ptr<MemTable>()> work, bool AHasUmsatz,
              const QString &AFieldName, const QString &AUmsatzStr);

    TNotifyEvent FOnInit;
    // Only the answer to the latest load fills the tree.
    quint64 fload = 0;
};
