#pragma once

#include "doors/articles/ArticlesDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"
#include "platform/MemTable.h"

#include <QColor>

#include <memory>
#include <vector>

class TZOQFGrid;

// How the articles the panel's filters find spread over the chosen grouping: the total
// ("Summe") first, then one row per group, every figure column coloured from red (its smallest
// value) over yellow to green (its largest). A header tap sorts by that column.
class TRegalAuswertungFr : public TVelkoraFr, public IRegalAuswertungScreen, public ISecrets
{
    Q_OBJECT

public:
    explicit TRegalAuswertungFr(QWidget *owner = nullptr);
    ~TRegalAuswertungFr() override;

    void Init(int ATage, int AType, const TSearchArtikelSpecialFields &APars) override;
    void ToggleSecrets(bool aIsVisible) override;

    // The fill of each figure column (from 1) per row number: the rows ordered by the column,
    // the smallest taking the scale's first colour. The first column and the total have none.
    static std::vector<std::vector<QColor>> CalcColors(MemTable &table);
    // The fill of a displayed data cell (col, row from 0), invalid for none.
    QColor CellFill(int col, int row) const;

    TZOQFGrid *gridData;
    MemTable VirtualTable1;

private:
    void ApplyColumns();
    void SortByColumn(int displayedCol);

    QString fFirstField, fFirstHeader;
    QStringList fShownFields; // the grid's columns' fields in display order
    bool fSecretsVisible = true;
    std::vector<std::vector<QColor>> FColorArray;
    QString fSortField;
    bool fSortDesc = false;
};
