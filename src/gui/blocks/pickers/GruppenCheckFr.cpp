#include "gui/blocks/pickers/GruppenCheckFr.h"

#include "api/ClientModule2.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "platform/MemTable.h"

#include <QHash>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

TGruppenCheckFr::TGruppenCheckFr(QWidget *AOwner)
    : TVelkoraFr(AOwner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CheckTreeSelFr1 = new TCheckTreeSelFr(this);
    CheckTreeSelFr1->setObjectName(QStringLiteral("CheckTreeSelFr1"));
    layout->addWidget(CheckTreeSelFr1);
    CheckTreeSelFr1->SetOnSelected(
            [this](int depth, int id, const QString &text) { GruppenSelected(depth, id, text); });
}

bool TGruppenCheckFr::MultiSelectionAllowed() const
{
    return CheckTreeSelFr1->MultiSelectionAllowed();
}

void TGruppenCheckFr::SetMultiSelectionAllowed(bool value)
{
    CheckTreeSelFr1->SetMultiSelectionAllowed(value);
}

void TGruppenCheckFr::Init(const TVelkoraGroup &AGroup, bool AProceedSelection)
{
    FInitGroup = TVelkoraGroup::Create(AGroup.flevel, AGroup.fid, AGroup.fcaption);
    FShouldProceedGroupSelection = AProceedSelection;
    Init();
}

void TGruppenCheckFr::Init()
{
    ResetRoot();
    const int generation = ++floadGeneration;
    Call<MemTable>(
            [](int) { return CurrentClientModule2().GetCommonMethodsDMClient()->GruppenStamm(); },
            [this, generation](MemTable *rows) {
                if (rows && generation == floadGeneration)
                    Fill(*rows);
            },
            QStringLiteral("GruppenStamm in GruppenCheck"));
}

QStandardItem *TGruppenCheckFr::ResetRoot()
{
    auto *model = static_cast<QStandardItemModel *>(CheckTreeSelFr1->fncTreeView->model());
    model->removeRows(0, model->rowCount());
    QStandardItem *root = CheckTreeSelFr1->Col0AddNode(-1, QStringLiteral("Alle"), nullptr, true);
    CheckTreeSelFr1->fncTreeView->expand(root->index());
    return root;
}

void TGruppenCheckFr::Fill(MemTable &rows)
{
    QStandardItem *root = ResetRoot();
    if (rows.IsEmpty())
        return;
    QTreeView *view = CheckTreeSelFr1->fncTreeView;
    view->setUpdatesEnabled(false);

    // The answer repeats every area, main group and sub group once per goods group below it.
    // The maps are keyed by the id alone within a level, as the server numbers its groups
    // uniquely per level; goods groups are never looked up, every row adds one.
    QHash<int, QStandardItem *> gbNodes, ogNodes, ugNodes;
    const MemField &gb = rows.FieldByName(QStringLiteral("gbereich"));
    const MemField &gbName = rows.FieldByName(QStringLiteral("gb_bez"));
    const MemField &og = rows.FieldByName(QStringLiteral("obergruppe"));
    const MemField &ogName = rows.FieldByName(QStringLiteral("og_bez"));
    const MemField &ug = rows.FieldByName(QStringLiteral("untergruppe"));
    const MemField &ugName = rows.FieldByName(QStringLiteral("ug_bez"));
    const MemField &wg = rows.FieldByName(QStringLiteral("gruppe"));
    const MemField &wgName = rows.FieldByName(QStringLiteral("gruppenbez"));

    const bool hasInitId = !FInitGroup.fid.isNull();
    const int initId = hasInitId ? FInitGroup.fid.toInt() : 0;
    QStandardItem *initial = nullptr;
    const auto tryInitial = [&](int level, int id, QStandardItem *node) {
        if (!initial && hasInitId && FInitGroup.flevel == level && id == initId)
            initial = node;
    };
    const auto nodeFor = [this](QHash<int, QStandardItem *> &map, int id, const QString &text,
                                QStandardItem *parent) {
        QStandardItem *&node = map[id];
        if (!node)
            node = CheckTreeSelFr1->Col0AddNode(id, text, parent, true);
        return node;
    };

    for (rows.First(); !rows.Eof(); rows.Next()) {
        QStandardItem *gbNode = nodeFor(gbNodes, gb.AsInteger(), gbName.AsString(), root);
        tryInitial(1, gb.AsInteger(), gbNode);
        if (FInitLevels <= 1)
            continue;
        QStandardItem *ogNode = nodeFor(ogNodes, og.AsInteger(), ogName.AsString(), gbNode);
        tryInitial(2, og.AsInteger(), ogNode);
        if (FInitLevels <= 2)
            continue;
        QStandardItem *ugNode = nodeFor(ugNodes, ug.AsInteger(), ugName.AsString(), ogNode);
        tryInitial(3, ug.AsInteger(), ugNode);
        if (FInitLevels <= 3)
            continue;
        QStandardItem *wgNode
                = CheckTreeSelFr1->Col0AddNode(wg.AsInteger(), wgName.AsString(), ugNode, true);
        tryInitial(4, wg.AsInteger(), wgNode);
    }
    view->setUpdatesEnabled(true);

    // Selected once the tree is whole, so a handler of the selection sees all of it.
    if (initial)
        CheckTreeSelFr1->SelectNode(initial, FShouldProceedGroupSelection);
}

int TGruppenCheckFr::CurrentID()
{
    return CheckTreeSelFr1->CurrentID();
}

int TGruppenCheckFr::CurrentLevel()
{
    return CheckTreeSelFr1->CurrentLevel();
}

void TGruppenCheckFr::GruppenSelected(int depth, int id, const QString &text)
{
    if (!FOnGruppenSelected)
        return;
    // The tree counts the root as depth 0; the program's levels put all groups at -1.
    const int level = depth == 0 ? -1 : depth;
    FOnGruppenSelected(TVelkoraGroup::Create(level, id, text));
}
