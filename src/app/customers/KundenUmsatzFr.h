#pragma once

#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "gui/framework/ZOQPopupF.h"
#include "platform/MemTable.h"

#include <QList>
#include <QPointer>

#include <functional>

class QChart;
class QChartView;
class QPushButton;
class TZOQFGrid;

// The customer's gross turnover per year with the customer's rank among all customers, as a grid
// over a bar chart. Tapping a year offers its documents or its months in a small popup.
class TKundenUmsatzJahrFr : public TVelkoraFr
{
    Q_OBJECT

public:
    // The sum row the server puts last; it is no year to go into.
    static inline const QString kSumRow = QStringLiteral("seit Kundenanlage");

    explicit TKundenUmsatzJahrFr(QWidget *owner = nullptr);
    ~TKundenUmsatzJahrFr() override;

    void Init(int kundnr);
    // A tap on a data row (from 0).
    void GridTap(int row);
    int KundNr() const { return FKundNr; }
    // The signpost popup open now, null when none is.
    TZOQPopupF *Popup() const { return fpopup; }

    TZOQFGrid *gridData;
    QChart *ChartUmsatz;
    QChartView *chartView;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    int FKundNr = 0;
    int fJahr = 0;
    // Only the answer to the latest Init fills the grid.
    int fseq = 0;
    QPointer<TZOQPopupF> fpopup;
};

// The two ways on from one year of the turnover: its documents ("Kartei") or its months.
class TKundstBrutSignPostFr : public TVelkoraFr
{
    Q_OBJECT

public:
    enum class TOptions { Kartei, Monat };
    using TSelectedEvent = std::function<void()>;

    explicit TKundstBrutSignPostFr(QWidget *owner = nullptr);

    void Init(int kundnr, int jahr, const QList<int> &jahrlist);
    void SetOnSelected(TSelectedEvent handler) { OnSelected = std::move(handler); }
    void Choose(TOptions option);

    int Jahr() const { return fJahr; }
    const QList<int> &JahrList() const { return fJahrList; }

    QPushButton *btnKartei;
    QPushButton *btnMonat;
    TSelectedEvent OnSelected;

private:
    int fKundNr = 0;
    int fJahr = 0;
    QList<int> fJahrList;
};

// One year of the customer's turnover by month: net, gross, gross profit, quantity and margin per
// month as a grid over a bar chart of the gross turnover. Gross profit and margin show only where
// confidential figures are allowed. A column tapped twice sorts the other way round.
class TKundenUmsatzMonatFr : public TVelkoraFr, public ISecrets
{
    Q_OBJECT

public:
    explicit TKundenUmsatzMonatFr(QWidget *owner = nullptr);
    ~TKundenUmsatzMonatFr() override;

    void Init(int kundnr, int jahr);
    void ToggleSecrets(bool aIsVisible) override;
    // A sort of the grid by the column with this id.
    void SortBy(const QString &columnId);

    TZOQFGrid *gridData;
    QChart *ChartUmsatz;
    QChartView *chartView;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};

private:
    int fseq = 0;
};
