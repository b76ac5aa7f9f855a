#pragma once

#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/components/VelkoraFr.h"

#include <functional>

class MemTable;
class QStandardItem;
class TCheckTreeSelFr;

// The product-group tree of the server as one tree: the root "Alle" and below it up to four
// levels, GB, OG, UG and WG. Single selection with all levels for the feature search; with check
// boxes and two levels for the branch analysis. Embedded; GUI thread only.
class TGruppenCheckFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TGruppenSelectEvent = std::function<void(const TVelkoraGroup &AGroup)>;

    explicit TGruppenCheckFr(QWidget *AOwner = nullptr);

    // All groups: every group slot of the program starts from it.
    static TVelkoraGroup AllesGroup() { return TVelkoraGroup::AllesGroup(); }

    // Rebuilds the tree from the server and then selects the initial group. A load started
    // earlier and still under way is dropped: the tree shows the latest load only.
    void Init();
    // Remembers a copy of the group to select after each load and whether selecting it fires
    // OnGruppenSelected, then loads.
    void Init(const TVelkoraGroup &AGroup, bool AProceedSelection);

    // Id and depth of the selected node (0 the root "Alle", 1 GB ... 4 WG), both 0 without a
    // selection. Callers send them to the server as a group filter: level 0 with id -1 is all.
    int CurrentID();
    int CurrentLevel();

    // How many levels below the root are built (4 unless set); set before Init.
    int InitLevels() const { return FInitLevels; }
    void SetInitLevels(int value) { FInitLevels = value; }
    // Check boxes on every node; set before Init, since nodes get them as they are made.
    bool MultiSelectionAllowed() const;
    void SetMultiSelectionAllowed(bool value);
    // Fired when the user selects a node and after a load selected the initial group with the
    // proceed flag. The group carries the program's level (root -1, GB 1 ... WG 4), the node's id
    // and its text.
    const TGruppenSelectEvent &OnGruppenSelected() const { return FOnGruppenSelected; }
    void SetOnGruppenSelected(TGruppenSelectEvent handler)
    {
        FOnGruppenSelected = std::move(handler);
    }

    // Builds the tree anew, the root "Alle" and below it the levels from a "GruppenStamm" answer
    // (one row per goods group with its area, main and sub group) and selects the initial group.
    // Init's completion calls it; tests hand in rows of their own.
    void Fill(MemTable &rows);

    TCheckTreeSelFr *CheckTreeSelFr1; // the tree; owned as a child

private:
    void GruppenSelected(int depth, int id, const QString &text);
    // Empties the tree and adds the root "Alle", expanded.
    QStandardItem *ResetRoot();

    int FInitLevels = 4;
    TGruppenSelectEvent FOnGruppenSelected;
    TVelkoraGroup FInitGroup = TVelkoraGroup::AllesGroup();
    bool FShouldProceedGroupSelection = false;
    int floadGeneration = 0; // the answer of an older Init is dropped
};
