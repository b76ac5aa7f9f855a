#pragma once

#include "gui/blocks/pickers/GruppenBaumFr.h"
#include "gui/framework/ShellScreens.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QDate>
#include <QHash>

#include <array>
#include <memory>
#include <vector>

class QPushButton;
class TPeriodenEditorFr;

// "Ad-hoc-Analysen": the period sums of one figure (turnover, gross profit, margin or quantity)
// per product group, drilled down from all groups through GB, OG, UG and WG, one grid per level;
// and the same sums per salesperson or make within the current group. Each row shows its share,
// the figure on a data bar, the change against the previous year on the server's colour and the
// group's age structure. From the option tab it opens the chart screens, the customer map, the
// article search on the chosen groups and the group analyses.
//
// Loads are owned per grid: an answer fills only the grid it was asked for, and only while it is
// that grid's latest request (a level the user left, or a load superseded by a newer one, is
// dropped). GUI thread only.
class TAnalysenFr : public TGruppenBaumFr, public IInitScreen, public ISecrets
{
    Q_OBJECT

public:
    // The tab pages, in index order.
    enum TTab { kTabGB, kTabOG, kTabUG, kTabWG, kTabOther, kTabOption, kTabData };
    // What the screen shows: the group grids, the salesperson sums or the make sums.
    enum TLoadTag { kGroups = 0, kVerkaeufer = 1, kFabrikat = 2 };

    explicit TAnalysenFr(QWidget *owner = nullptr);
    ~TAnalysenFr() override;

    void Init() override;
    QString FrameCaption() override;
    // Shows or hides the confidential figure tiles ("Rohertrag", "DB").
    void ToggleSecrets(bool Value) override;

    void SetColumnWidth(int ACol, int ANewWidth) override;
    void SetCurrentParameters(TGroupComponents *AGroup) override;
    void LoadCurrentGroup(TGroupComponents *AGroup) override;
    void LoadNextGroup(TGroupComponents *AGroup) override;
    bool HasNextGroup(TZOQGrid *AGrid, int ARow) override;

    // A figure tile: chooses the figure, loads nothing.
    void LType0Click(QPushButton *tile);
    // "Zeigen": reloads the current view with the chosen figure.
    void LBackClick();
    // "Verkäufer" and "Fabrikat": the sums within the current group.
    void BData1Click();
    void BData2Click();
    // "Zeitraum" and the period chosen there.
    void RCPeriodClick();
    void PeriodSelected(const QDate &von, const QDate &bis);
    // "Weiter": the option tab.
    void RCOptionTabClick();
    // "Karte", "ArtikelBaum", "Gruppenausw." and the chart screens.
    void Rectangle13Click();
    void RCArtStammClick();
    void RCGruppenauswClick();
    void AlterstrukturClick();
    void PlanChartsClick();
    void PeriodenChartsClick();
    void BestandChartsClick();

    // The period as the grids use it and the tile shows it ("dd.MM.yyyy - dd.MM.yyyy").
    QDate DateFrom() const { return fDateFrom; }
    QDate DateTo() const { return fDateTo; }
    QString DateLabel() const;
    // The colour (server form) and bar of a grid row; 0 beyond the rows.
    qint32 ColorAt(const TZOQGrid *grid, int row) const;
    double BarAt(const TZOQGrid *grid, int row) const;
    // Fills the grid with the rows, then the totals, for the chosen figure.
    void ShowResultsInGrid(MemTable &rows, MemTable *totals, TZOQGrid *grid);
    // The table behind any of the five grids.
    MemTable &TableOf(const TZOQGrid *grid);

    TZOQGrid *gridData;
    QWidget *TabData;
    TPeriodenEditorFr *FPeriodenEditorFr;
    QPushButton *BData1, *BData2, *BAlterstruktur;
    QPushButton *LType0, *LType1, *LType3, *LType2; // Umsatz, Rohertrag, DB, Menge
    QPushButton *LBack, *RCGruppenausw, *RCPlanCharts, *RCPeriodenCharts, *RCBestandCharts,
            *Rectangle13, *RCArtStamm;

    int fLoadTag = kGroups;
    int fFirma = 0;
    int fFiliale = 0;
    QString fType = QStringLiteral("numsatz");
    int fZeitRaumSummenOrderBy = 0;
    bool fIsDateChanged = false;
    bool fIsOptionChanged = false;
    TVelkoraGroup fCurrentGroup;
    int fCurrentTabIndex = kTabGB;
    TZOQGrid *fCurrentGrid = nullptr;
    int fFontSize = 9;
    // The age structure of the groups shown in each level's grid: entries 1 (GB) to 4 (WG).
    std::array<TAlterstrItems, 5> fAlterListArray;

protected:
    void EmptyLevel(TGroupComponents *group) override;

private:
    using TSumsWork = std::function<std::unique_ptr<MemTable>(std::unique_ptr<MemTable> &gesamt)>;
    struct TSums;

    void DoInit();
    void RefreshDateLabel();
    // Age structure of the group's sub-groups, then the group's sums, into the level's grid.
    void LoadLevel(TZOQGrid *grid, const TVelkoraGroup &group);
    void LoadVerkauf(TZOQGrid *grid);
    void LoadVerkauf(TZOQGrid *grid, const TVelkoraGroup &group);
    void LoadVerkaeufer(TZOQGrid *grid);
    void LoadFabrikat(TZOQGrid *grid);
    void LoadSums(TZOQGrid *grid, const QString &workname, TSumsWork work);
    void ReloadView();
    void ClearLoadedFlags();
    void PaintCell(const TZOQGrid *grid, QPainter *painter, const QRectF &rect, int col, int row);
    TZOQGrid *MakeDataGrid();
    int TabOf(const TZOQGrid *grid) const;
    TGroupComponents *LevelOfGrid(const TZOQGrid *grid) const;
    // The group sums' period end: the whole last day.
    double VonDay() const;
    double BisDay() const;

    QDate fDateFrom;
    QDate fDateTo;
    MemTable fDataTable;
    // Colour and bar per grid row, by tab: as many entries as the grid has rows.
    std::array<std::vector<qint32>, 7> fColorArray;
    std::array<std::vector<double>, 7> fDatenstrichArray;
    QHash<const TZOQGrid *, quint64> fLoads; // the latest request per grid
};
