#pragma once

#include "gui/blocks/kartei/KarteiFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QList>

class QComboBox;

// The sales documents of one customer, page by page, on the card-index base: the record's
// "Belege" sub-tab over the period of the customer settings, and one year's documents opened from
// the turnover, with a year chooser in place of the period button. The server sorts by the
// grid's columns, in their order.
class TBelegeListFr : public TKarteiFr, public ITestAble
{
    Q_OBJECT

public:
    static constexpr int kPageLength = 100;
    static constexpr int kColumnCount = 8;

    explicit TBelegeListFr(QWidget *owner = nullptr);

    using TKarteiFr::Init;
    // The record's call: its customer, with the period of the customer settings.
    void Init(int kundnr, const QString &kundKompName);
    // One year of the customer's documents; jahrlist fills the year chooser.
    void Init(int kundnr, int jahr, const QList<int> &jahrlist);

    // A sort by the grid column (0 to 7), then a search from the first page.
    void gridDataColumnSorted(int ACol, bool descending);
    void cmbJahrChange();
    // The list shows no margin figures.
    void ToggleSecrets(bool aIsVisible) override;
    // ITestAble
    void TestMe() override;

    int KundNr() const { return fkundnr; }
    bool YearMode() const { return fYearMode; }

    QComboBox *cmbJahr;

protected:
    KarteiRules::TKarteiRequest ComposeRequest() override;
    TPageDemand SearchWork(const KarteiRules::TKarteiRequest &request) override;
    void ProcessResult(MemTable &ds) override;

private:
    int fkundnr = 0;
    QString fKundKompName;
    // True while the year chooser is being filled: its changes then start no search.
    bool FIsInitiatingDate = false;
    bool fYearMode = false;
};
