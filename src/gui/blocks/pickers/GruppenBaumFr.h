#pragma once

#include "gui/blocks/pickers/GroupTreeFr.h"
#include "platform/MemTable.h"

#include <QHash>

#include <array>

class TZOQGrid;
class TZoqGridBase;

// The base of drill-down screens with one grid per group level (GB, OG, UG, WG), each row a
// group with its figures; tapping a row opens the level below it. It carries the navigation of
// the article group browser (tiles, pages, the chosen chain, taking a choice back) and leaves the
// data to the derived screen: GetDataFromServer fetches a level (on a worker thread, so it may
// use only ClientModule2 and its arguments), ProcessData fills the level's grid with it.
//
// Every grid shows its own table with the columns "name", "alterstruktur", "anteil", "type",
// "proz", "prozcolor" and "id" (texts; "id" the group's number). Unlike the browser, choosing a
// row leaves the tiles below coloured as they were.
class TGruppenBaumFr : public TGroupTreeFr
{
    Q_OBJECT

public:
    explicit TGruppenBaumFr(QWidget *owner = nullptr);
    ~TGruppenBaumFr() override;

    // Sets column ACol of all four grids to the width.
    virtual void SetColumnWidth(int ACol, int ANewWidth);
    // Shows TabOther.
    virtual void LoadTabOther(int level, int id);
    // The rows of a level (worker thread); the base has none.
    virtual std::unique_ptr<MemTable> GetDataFromServer(int level, int id);
    // Fills a level's grid with what GetDataFromServer returned (null for nothing); the base
    // does nothing.
    virtual void ProcessData(MemTable *res, TZOQGrid *grid);
    // Told of the level whose tile was tapped, before anything else happens.
    virtual void SetCurrentParameters(TGroupComponents *AGroup);
    // A tapped tile's page is about to be shown.
    virtual void LoadCurrentGroup(TGroupComponents *AGroup);
    // For "Alles" the further page with the current group, else the children of the current
    // group into that level's grid.
    virtual void LoadNextGroup(TGroupComponents *AGroup);
    // Whether a row may be opened (a total row may not); the base allows every row.
    virtual bool HasNextGroup(TZOQGrid *AGrid, int ARow);
    // Starts afresh with the business areas.
    virtual void Init();

    // Column stretching on, columns 2 to 4 as wide as fColumnWidth, columns 5 and 6 hidden
    // (their values stay).
    void SetGridLayout(TZOQGrid *grid);
    // One background call of GetDataFromServer; its answer goes to ProcessData and then to
    // fOnGridLoaded. A grid shows only its latest request's answer.
    void LoadGBereich(int level, int id, TZOQGrid *grid);
    void RCOptionClick();
    void RCOtherClick();
    // A tapped cell (grid row counted from 0) and a tapped level tile.
    void gridGBCellClick(TZOQGrid *grid, int row);
    void RCGBClick(QPushButton *tile);

    // The table behind a level's grid.
    MemTable &GridTable(const TZOQGrid *grid);

    TZOQGrid *gridGB, *gridOG, *gridUG, *gridWG;

protected:
    int LevelRowCount(TGroupComponents *group) const override;
    void EmptyLevel(TGroupComponents *group) override;

private:
    TZOQGrid *NewGrid(QWidget *page, int tag);

    std::array<MemTable, 4> fTables;
    QHash<const TZOQGrid *, quint64> fRequests;
};
