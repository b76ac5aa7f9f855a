/*
 * Shows articles side by side: a tree with a row per property, grouped by category, and above it a
 * row of product heads that line up with the tree's columns. FItems decides what is shown; adding
 * or removing an article changes it and calls Load, which takes down heads and tree and, unless
 * FItems is empty, asks the server for the full list again. Fill builds both from the reply, with
 * product i in column i + 1 because column 0 holds the property names.
 */
#include "app/articles/ProductCompareFr.h"

#include "api/ClientModule2.h"
#include "app/articles/ProductCompareItemFr.h"
#include "shared/BaseDSShared.h"
#include "shared/PropertyTreeDSShared.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

TProductCompareFr::TProductCompareFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HorzScrollBox1 = new QScrollArea(this);
    // RMain keeps the size that Load and Fill give it, so the area scrolls sideways when the
    // products need more than the viewport.
    HorzScrollBox1->setWidgetResizable(false);
    HorzScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(HorzScrollBox1);

    RMain = new QWidget;
    RMain->setObjectName(QStringLiteral("RMain"));
    auto *main = new QVBoxLayout(RMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    RContainer = new QWidget(RMain);
    RContainer->setObjectName(QStringLiteral("RContainer"));
    auto *heads = new QHBoxLayout(RContainer);
    // The heads start where the first product column starts and are as wide as the columns.
    heads->setContentsMargins(kNameColumnWidth, 0, 0, 0);
    heads->setSpacing(0);
    heads->addStretch(1);
    main->addWidget(RContainer);
    treeData = new QTreeWidget(RMain);
    treeData->setObjectName(QStringLiteral("treeData"));
    treeData->setHeaderHidden(true);
    treeData->setFrameShape(QFrame::NoFrame); // a frame would shift the columns off their heads
    treeData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treeData->header()->setStretchLastSection(false);
    main->addWidget(treeData, 1);
    HorzScrollBox1->setWidget(RMain);
}

void TProductCompareFr::AddItems(const QList<int> &aArtNrs)
{
    FItems.append(aArtNrs);
    Load();
}

// The layout also holds the stretch, which has no widget; the cast gives null for it and leaves it
// out. Load can take heads out of the layout while looping, because this list is separate.
QList<TProductCompareItemFr *> TProductCompareFr::Heads() const
{
    QList<TProductCompareItemFr *> heads;
    auto *row = static_cast<QHBoxLayout *>(RContainer->layout());
    for (int i = 0; i < row->count(); ++i)
        if (auto *head = qobject_cast<TProductCompareItemFr *>(row->itemAt(i)->widget()))
            heads.append(head);
    return heads;
}

void TProductCompareFr::Load()
{
    for (TProductCompareItemFr *head : Heads()) {
        head->hide();
        RContainer->layout()->removeWidget(head);
        // A click on a head can lead here while that head's own handler still runs, so deletion
        // waits for the event loop; hiding it makes it vanish at once.
        head->deleteLater();
    }
    treeData->clear();
    treeData->setColumnCount(1);
    RMain->resize(kNameColumnWidth + kProductColumnWidth * int(FItems.size()),
                  HorzScrollBox1->viewport()->height());
    if (FItems.isEmpty())
        return;
    const QList<int> artnrs = FItems;
    Call<TProductCompareDS>(
            [artnrs](int) {
                TIntegerArray list;
                list.Values.assign(artnrs.begin(), artnrs.end());
                return CurrentClientModule2().GetArtikelMethodsDMClient()->ProductCompare(&list);
            },
            [this](TProductCompareDS *data) {
                if (data)
                    Fill(*data);
            },
            QStringLiteral("ProductCompare"));
}

void TProductCompareFr::Fill(const TProductCompareDS &data)
{
    treeData->setUpdatesEnabled(false);
    // Finds the row for a product's value by property id. If an id comes twice, the later row
    // replaces the earlier one here and gets the values.
    QHash<int, QTreeWidgetItem *> propertyRows;
    if (data.propertyCategories)
        for (const auto &category : data.propertyCategories->Items) {
            auto *root = new QTreeWidgetItem(treeData, {category->name});
            QFont bold = root->font(0);
            bold.setBold(true);
            root->setFont(0, bold);
            if (category->properties)
                for (const TPropertyDS &p : category->properties->Items)
                    propertyRows.insert(p.id, new QTreeWidgetItem(root, {p.name}));
            root->setExpanded(true);
        }
    const int products = data.productInfos ? data.productInfos->Count() : 0;
    treeData->setColumnCount(1 + products);
    treeData->setColumnWidth(0, kNameColumnWidth);
    auto *heads = static_cast<QHBoxLayout *>(RContainer->layout());
    for (int i = 0; i < products; ++i) {
        const TProductInfoDS &product = *data.productInfos->Items[size_t(i)];
        treeData->setColumnWidth(i + 1, kProductColumnWidth);
        auto *head = new TProductCompareItemFr(RContainer);
        head->setFixedWidth(kProductColumnWidth);
        head->SetOnRemoveClick([this](TProductCompareItemFr *item) { RemoveClicked(item); });
        head->Init(product.artnr, product.imageid, product.artbez, MoneyStr(product.brutto),
                   kProductColumnWidth);
        // Goes in before the stretch: the first head finds a count of 1 and lands at 0, the next
        // finds 2 and lands at 1, which keeps the order of the columns.
        heads->insertWidget(heads->count() - 1, head);
        // Values whose id has no row are skipped, and a property without a value leaves its cell
        // empty.
        if (product.propertyValues)
            for (const TPropertyValue2DS &v : product.propertyValues->Items)
                if (QTreeWidgetItem *row = propertyRows.value(v.id)) {
                    row->setText(i + 1, v.value);
                    row->setTextAlignment(i + 1, Qt::AlignCenter);
                }
    }
    RMain->resize(kNameColumnWidth + kProductColumnWidth * int(FItems.size()),
                  HorzScrollBox1->viewport()->height());
    treeData->setUpdatesEnabled(true);
}

void TProductCompareFr::RemoveClicked(TProductCompareItemFr *item)
{
    // If the number is in FItems twice, the first entry goes, whichever of the two heads was
    // clicked.
    FItems.removeOne(item->GetArtNr());
    Load();
}
