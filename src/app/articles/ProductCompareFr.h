#pragma once

#include "doors/articles/ArticlesDoor.h"
#include "gui/components/VelkoraFr.h"

#include <QList>

class QScrollArea;
class QTreeWidget;
class TProductCompareDS;
class TProductCompareItemFr;

// Up to six articles side by side: one column per article with its head (picture, price,
// description, remove button) above it, and the rows of the property categories any of them has.
// Heads and columns share one horizontal scroll, so each head stays above its column.
class TProductCompareFr : public TVelkoraFr, public IProductCompareScreen
{
    Q_OBJECT

public:
    static constexpr int kNameColumnWidth = 300;
    static constexpr int kProductColumnWidth = 200;

    explicit TProductCompareFr(QWidget *AOwner = nullptr);

    // Appends the articles and loads the comparison again.
    void AddItems(const QList<int> &aArtNrs) override;
    const QList<int> &Items() const { return FItems; }
    // The heads shown, left to right.
    QList<TProductCompareItemFr *> Heads() const;

    QScrollArea *HorzScrollBox1;
    QWidget *RMain;
    QWidget *RContainer;
    QTreeWidget *treeData;

private:
    void Load();
    void Fill(const TProductCompareDS &data);
    void RemoveClicked(TProductCompareItemFr *item);

    QList<int> FItems;
};
