#pragma once

#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/GroupComponents.h"
#include "gui/components/VelkoraFr.h"

#include <functional>
#include <memory>

class QLabel;
class QAbstractButton;
class QPushButton;
class QTabWidget;

// What the two group browsers share: the tile bar (GB, OG, UG, WG, a further tile and "Weiter"),
// a tab control without headers with one page per level plus two more, the chain of chosen
// groups and the navigation rules: a level chosen, the choice taken back, the level objects
// found by control, next and previous level. The article group browser shows lists, the
// drill-down base of the analyses grids; each fills its own level pages.
class TGroupTreeFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TGridLoadedEvent = std::function<void()>;

    ~TGroupTreeFr() override;

    // The level object whose tile, label, list or page carries the control's tag 1 to 4; "Alles"
    // for any other control.
    TGroupComponents *FindGroupComponents(const QObject *control) const;
    // Alles -> GB -> OG -> UG -> WG -> Alles.
    TGroupComponents *FindNextGroup(const TGroupComponents *group) const;
    // WG -> UG -> OG -> GB -> Alles; Alles stays.
    TGroupComponents *FindPrevGroup(const TGroupComponents *group) const;
    TGroupComponents *LevelObject(TGroupLevel level) const;
    // Empties the label and group of the level and of every level below it.
    void ClearSelections(TGroupComponents *group);
    // Takes the choice on `group` back to `prev`, the level above it: the labels and groups from
    // `group` down are emptied, and the chain ends at `prev` (no group at all for "Alles").
    void SetCurrentSelection(TGroupComponents *prev, TGroupComponents *group);

    TVelkoraGroup CurrentGroup() const { return fCurrentGroup; }
    // The fill a tile shows: the selected colour for a level with a choice, else the normal one.
    static QColor TileFill(const QAbstractButton *tile);

    // The tiles and their value labels, the tab control and its pages.
    QPushButton *RCGB, *RCOG, *RCUG, *RCWG, *RCOther, *RCOption;
    QLabel *LGB, *LOG, *LUG, *LWG, *LOther;
    QTabWidget *TabControl1;
    QWidget *TabGB, *TabOG, *TabUG, *TabWG, *TabOther, *TabOption;

    int fLevel = 0; // 0 to 4: the level of the deepest chosen group
    int fID = -1;   // its id, -1 for none
    int fColumnWidth = 0;
    QString fGroupName;
    TGroupID fGroupSelections;
    TVelkoraGroup fCurrentGroup = TVelkoraGroup::AllesGroup();
    std::unique_ptr<TGroupComponents> fAlles, fGB, fOG, fUG, fWG;
    TGridLoadedEvent fOnGridLoaded;

protected:
    // otherCaption: the caption of the further tile ("Marke" in the article browser, none in
    // the drill-down). The derived frame adds its level pages' contents and calls CreateLevels.
    TGroupTreeFr(QWidget *owner, const QString &otherCaption);

    // Makes the five level objects from the frame's controls, each level with no choice.
    void CreateLevels(QAbstractItemView *gb, QAbstractItemView *og, QAbstractItemView *ug,
                      QAbstractItemView *wg);
    // A row of a level list or grid chosen: the chain ends at this group and its tile shows it.
    // With resetTilesBelow, the tiles of the levels below go back to the normal colour.
    void ChooseGroup(TGroupComponents *level, int id, const QString &name, bool resetTilesBelow);
    // Takes the choice on the shown level back (SetCurrentSelection with the level above), then
    // the tiles from that level down go normal and the lists below it are emptied.
    void TakeBack(TGroupComponents *group);
    // The tile of a level with or without a choice.
    static void ColourTile(QAbstractButton *tile, bool selected);
    // Tiles of this level and the levels below go back to the normal colour.
    void ResetTilesFrom(TGroupComponents *group);

    // The rows of a level's list or grid, and emptying it (the derived frame's own kind).
    virtual int LevelRowCount(TGroupComponents *group) const = 0;
    virtual void EmptyLevel(TGroupComponents *group) = 0;

    // The chain's slot of a level (GB 0 to WG 3).
    static int SlotOf(TGroupLevel level) { return int(level) - 1; }

private:
    QPushButton *NewTile(const QString &name, const QString &caption, int tag, QLabel **value);
};
