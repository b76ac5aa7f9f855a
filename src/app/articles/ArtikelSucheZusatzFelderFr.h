#pragma once

#include "doors/articles/ZusatzFelderChooser.h"
#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <QHash>

class QPushButton;
class QStandardItem;
class TCheckTreeSelFr;

// The chooser of the additional search fields: every property category under its property
// group in a checked tree (root "Eigenschaften"), the stored fields checked; "OK" hands the
// checked categories to OnSelected. GUI thread only.
class TArtikelSucheZusatzFelderFr : public TVelkoraFr, public IZusatzFelderChooser
{
    Q_OBJECT

public:
    explicit TArtikelSucheZusatzFelderFr(QWidget *owner = nullptr);

    void SetOnSelected(TSelectEvent handler) override { OnSelected = std::move(handler); }
    // Loads the hierarchy in the background and shows it; a failed load leaves the tree empty.
    void Init() override;
    // Builds the tree from the hierarchy's rows ("hiernr", "hiername", "kategnr", "name").
    void ShowData(MemTable &ads);
    // The node with that id from the dictionary, or a new unchecked one under the parent.
    QStandardItem *AddNodes(int aid, const QString &AName, QHash<int, QStandardItem *> &nodes,
                            QStandardItem *parent);
    void btnOKClick();

    TSelectEvent OnSelected;

    QPushButton *btnOK;
    TCheckTreeSelFr *CheckTreeSelFr1;
    MemTable VirtualTable1{QStringLiteral("VirtualTable1")};
};
