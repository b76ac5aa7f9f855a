/*
 * Fills a checkable tree with property categories below their groups and hands the checked ones to
 * a callback. Init fetches the rows and copies them into VirtualTable1, ShowData builds the tree
 * from that copy, and btnOKClick goes back to it to find the names of the checked numbers. The
 * table must therefore stay unchanged between showing the tree and confirming the choice.
 */
#include "app/articles/ArtikelSucheZusatzFelderFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/framework/Style.h"
#include "platform/VirtualTableFunctions.h"

#include <QPushButton>
#include <QStandardItem>
#include <QTreeView>
#include <QVBoxLayout>

#include <set>

namespace {
// The root node comes from no table row, so it gets an id of its own.
constexpr int kRootId = -1;
} // namespace

TArtikelSucheZusatzFelderFr::TArtikelSucheZusatzFelderFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(Style::Metrics().touchTarget);
    btnOK->setStyleSheet(Style::PrimaryButtonStyleSheet());
    layout->addWidget(btnOK);
    CheckTreeSelFr1 = new TCheckTreeSelFr(this);
    CheckTreeSelFr1->setObjectName(QStringLiteral("CheckTreeSelFr1"));
    layout->addWidget(CheckTreeSelFr1, 1);
    connect(btnOK, &QPushButton::clicked, this, &TArtikelSucheZusatzFelderFr::btnOKClick);
}

void TArtikelSucheZusatzFelderFr::Init()
{
    Call<MemTable>(
            [](int) {
                return ClientModule2->GetCommonMethodsDMClient()->EigenschaftenHierarchie();
            },
            [this](MemTable *data) {
                if (!data)
                    return;
                data->First();
                // Copied because btnOKClick still needs the rows after this callback has ended.
                CopyStructureAndRecordsToVirtualTable(*data, VirtualTable1);
                ShowData(VirtualTable1);
            },
            QString());
}

void TArtikelSucheZusatzFelderFr::ShowData(MemTable &ads)
{
    CheckTreeSelFr1->SetMultiSelectionAllowed(true);
    CheckTreeSelFr1->LDictItems.clear();
    if (QStandardItem *root = CheckTreeSelFr1->Root())
        root->model()->clear();
    // Leaves before the root is added, so without rows the tree stays entirely empty.
    if (ads.RecordCount() == 0)
        return;
    QStandardItem *root = CheckTreeSelFr1->Col0AddNode(kRootId, QStringLiteral("Eigenschaften"),
                                                       nullptr, false);
    std::set<int> stored;
    if (ArtikelSettingsDM)
        for (const TZusatzFelder &field : ArtikelSettingsDM->ZusatzFelder())
            stored.insert(field.Nr);
    CheckTreeSelFr1->fncTreeView->setUpdatesEnabled(false);
    // Two dictionaries, because group and category numbers are separate ranges: with one, group 5
    // and category 5 would share a node.
    QHash<int, QStandardItem *> groups;
    QHash<int, QStandardItem *> categories;
    for (ads.First(); !ads.Eof(); ads.Next()) {
        QStandardItem *group
                = AddNodes(ads.FieldByName(QStringLiteral("hiernr")).AsInteger(),
                           ads.FieldByName(QStringLiteral("hiername")).AsString(), groups, root);
        const int kategnr = ads.FieldByName(QStringLiteral("kategnr")).AsInteger();
        QStandardItem *category = AddNodes(
                kategnr, ads.FieldByName(QStringLiteral("name")).AsString(), categories, group);
        if (stored.count(kategnr))
            CheckTreeSelFr1->CheckNode(category);
    }
    CheckTreeSelFr1->fncTreeView->setUpdatesEnabled(true);
    CheckTreeSelFr1->fncTreeView->expandAll();
}

// Each row repeats its group, so three categories of one group create the group node once and find
// it twice. For a known id, the name and parent passed in are ignored.
QStandardItem *TArtikelSucheZusatzFelderFr::AddNodes(int aid, const QString &AName,
                                                     QHash<int, QStandardItem *> &nodes,
                                                     QStandardItem *parent)
{
    if (QStandardItem *node = nodes.value(aid))
        return node;
    QStandardItem *node = CheckTreeSelFr1->Col0AddNode(aid, AName, parent, false);
    nodes.insert(aid, node);
    return node;
}

void TArtikelSucheZusatzFelderFr::btnOKClick()
{
    std::vector<int> nrs;
    // Root is level one, groups level two, categories level three; only the last are wanted.
    for (const qint32 nr : CheckTreeSelFr1->Get3rdLevelCheckedIntData())
        nrs.push_back(nr);
    QStringList names;
    for (const int nr : nrs) {
        QString name;
        // Stops at the first row with that number and a non-empty name.
        for (VirtualTable1.First(); !VirtualTable1.Eof() && name.isEmpty(); VirtualTable1.Next())
            if (VirtualTable1.FieldByName(QStringLiteral("kategnr")).AsInteger() == nr)
                name = VirtualTable1.FieldByName(QStringLiteral("name")).AsString();
        // Added even when empty, so that names[i] always belongs to nrs[i].
        names << name;
    }
    if (OnSelected)
        OnSelected(nrs, names);
}
