#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <functional>
#include <vector>

class QPushButton;
class TCheckTreeSelFr;

// The firms and branches as a check tree: "Alles", below it the firms, below each firm its
// branches, loaded from the server. In plain mode a multi-selection filter in which the session's
// branch starts checked; in turnover mode (InitUmsatz) each firm and branch shows one figure of
// the caller's choice beside its name, without check boxes. Embedded by the sales filter, the
// analysis container, the document search and the purchase-book search. GUI thread only.
class TFilFirmCheckFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TFilSelectEvent = std::function<void()>;

    explicit TFilFirmCheckFr(QWidget *owner = nullptr);
    ~TFilFirmCheckFr() override;

    // Loads the firms and branches and shows them in plain mode; the list is kept for Refresh.
    void Init();
    // Shows the kept list again in plain mode, without a server call: the user's checks are
    // rebuilt, so only the session's branch is checked afterwards.
    void Refresh();
    // Loads the figure AFieldName per firm and branch of the group (ALevel, AID) for the period,
    // with the shared sales filter's selections, and shows it in turnover mode with AUmsatzStr
    // beside "Alles".
    void InitUmsatz(int ALevel, int AID, const QDateTime &AVon, const QDateTime &ABis,
                    const QString &AFieldName, const QString &AUmsatzStr);
    // Replaces the tree by the rows of ads (firmennr, firmabez, filnr, filbez and, in turnover
    // mode, AFieldName + "_fir" and "_fil"), from its first row.
    void ShowData(MemTable &ads, bool AHasUmsatz, const QString &AFieldName,
                  const QString &AUmsatzStr);

    // Firms, in tree order, that are checked or have a checked branch; each once.
    std::vector<qint32> GetFirmen();
    // Checked branches, in tree order.
    std::vector<qint32> GetFilialen();
    // Unchecks everything, then checks the firm (or, failing that, a branch) with that number as
    // a user's check would.
    void SelectFirm(int AFirm);

    bool GetSelectionMode() const;
    void SetSelectionMode(bool value);
    bool MultiSelectionAllowed() const { return GetSelectionMode(); }
    void SetMultiSelectionAllowed(bool value) { SetSelectionMode(value); }
    const TFilSelectEvent &OnFilSelected() const { return FOnFilSelected; }
    void SetOnFilSelected(TFilSelectEvent handler) { FOnFilSelected = std::move(handler); }

    TCheckTreeSelFr *CheckTreeSelFr1;
    QPushButton *btnOK;
    // The last firm and branch list, shown again by Refresh.
    MemTable VirtualTable1{QStringLiteral("vtFilFirm")};

private:
    void btnOKClick();

    TFilSelectEvent FOnFilSelected;
    // Only the answer to the latest load fills the tree.
    quint64 fload = 0;
};
