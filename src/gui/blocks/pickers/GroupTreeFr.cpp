/*
 * Runs a drill-down through the group levels GB, OG, UG and WG, with a row of tiles above pages
 * whose tab headers are hidden. The constructor builds tiles and pages; CreateLevels must follow
 * before a level is looked up or chosen, since it binds each tile, label, page and list to a level
 * object. ChooseGroup records a choice, and TakeBack returns to the level above. Both update the
 * current level, number, name and group, the chain fGroupSelections and the tile colours.
 */
#include "gui/blocks/pickers/GroupTreeFr.h"

#include "gui/blocks/base/BlocksStyle.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/Style.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The chain's level of a browser level (GB is the business area).
TGruppenLevelGbereichGruppe ChainLevel(TGroupLevel level)
{
    // GB has ordinal 1 and becomes 0, WG has 4 and becomes 3. "Alles" would give -1, so
    // SetCurrentSelection returns before it gets here.
    return TGruppenLevelGbereichGruppe(int(level) - 1);
}

} // namespace

TGroupTreeFr::TGroupTreeFr(QWidget *owner, const QString &otherCaption)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setSpacing(2);
    RCGB = NewTile(QStringLiteral("RCGB"), QStringLiteral("GB"), 1, &LGB);
    RCOG = NewTile(QStringLiteral("RCOG"), QStringLiteral("OG"), 2, &LOG);
    RCUG = NewTile(QStringLiteral("RCUG"), QStringLiteral("UG"), 3, &LUG);
    RCWG = NewTile(QStringLiteral("RCWG"), QStringLiteral("WG"), 4, &LWG);
    RCOther = NewTile(QStringLiteral("RCOther"), otherCaption, 0, &LOther);
    QLabel *none = nullptr;
    RCOption = NewTile(QStringLiteral("RCOption"), QStringLiteral("Weiter"), 0, &none);
    for (QPushButton *tile : {RCGB, RCOG, RCUG, RCWG, RCOther, RCOption})
        bar->addWidget(tile, 1);
    layout->addLayout(bar);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // Counts the pages: the first four get the tags 1 to 4, equal to those of their tiles and to
    // the ordinals of TGroupLevel. The last two get 0, which FindGroupComponents takes as "Alles".
    int tag = 1;
    for (auto [page, name] :
         {std::pair{&TabGB, "TabGB"}, std::pair{&TabOG, "TabOG"}, std::pair{&TabUG, "TabUG"},
          std::pair{&TabWG, "TabWG"}, std::pair{&TabOther, "TabOther"},
          std::pair{&TabOption, "TabOption"}}) {
        *page = new QWidget(TabControl1);
        (*page)->setObjectName(QLatin1String(name));
        (*page)->setProperty("Tag", tag <= 4 ? tag : 0);
        auto *pageLayout = new QVBoxLayout(*page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        TabControl1->addTab(*page, QLatin1String(name).mid(3));
        ++tag;
    }
    // The tiles are the navigation; the tab headers would only repeat them.
    TabControl1->tabBar()->hide();
    layout->addWidget(TabControl1, 1);
    for (QPushButton *tile : {RCGB, RCOG, RCUG, RCWG, RCOther})
        ColourTile(tile, false);
}

TGroupTreeFr::~TGroupTreeFr() = default;

QPushButton *TGroupTreeFr::NewTile(const QString &name, const QString &caption, int tag,
                                   QLabel **value)
{
    auto *tile = new QPushButton(this);
    tile->setObjectName(name);
    // FindGroupComponents reads this tag to get from a control to its level.
    tile->setProperty("Tag", tag);
    // Six tiles share the row; in the card indexes' 300 px side panel each keeps a finger's
    // width, and a caption such as "Zeigen" just fits inside it.
    tile->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    auto *inner = new QVBoxLayout(tile);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    auto *title = new QLabel(caption, tile);
    title->setAlignment(Qt::AlignCenter);
    // The labels lie on top of the button; transparent to the mouse, they leave its clicks to the
    // tile.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(title);
    // The value label is named after its tile: "RCGB" gives "LGB".
    if (value) {
        // A group's name can be far longer than its tile in a side panel; it is shortened with
        // an ellipsis instead of being cut at the tile's edge or widening the tile.
        *value = new TElidedLabel(tile);
        (*value)->setObjectName(QLatin1Char('L') + name.mid(2));
        (*value)->setAlignment(Qt::AlignCenter);
        (*value)->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(*value);
    }
    return tile;
}

// A second call replaces the level objects, so pointers obtained earlier from LevelObject or the
// Find methods become invalid. Before the first call those methods return null.
void TGroupTreeFr::CreateLevels(QAbstractItemView *gb, QAbstractItemView *og, QAbstractItemView *ug,
                                QAbstractItemView *wg)
{
    const TVelkoraGroup alles = TVelkoraGroup::AllesGroup();
    fAlles = std::make_unique<TGroupComponents>(QStringLiteral("Alles"), alles, nullptr, nullptr,
                                                nullptr, nullptr, TGroupLevel::Alles);
    fGB = std::make_unique<TGroupComponents>(QStringLiteral("GB"), alles, TabGB, gb, LGB, RCGB,
                                             TGroupLevel::GB);
    fOG = std::make_unique<TGroupComponents>(QStringLiteral("OG"), alles, TabOG, og, LOG, RCOG,
                                             TGroupLevel::OG);
    fUG = std::make_unique<TGroupComponents>(QStringLiteral("UG"), alles, TabUG, ug, LUG, RCUG,
                                             TGroupLevel::UG);
    fWG = std::make_unique<TGroupComponents>(QStringLiteral("WG"), alles, TabWG, wg, LWG, RCWG,
                                             TGroupLevel::WG);
}

TGroupComponents *TGroupTreeFr::LevelObject(TGroupLevel level) const
{
    switch (level) {
    case TGroupLevel::GB:
        return fGB.get();
    case TGroupLevel::OG:
        return fOG.get();
    case TGroupLevel::UG:
        return fUG.get();
    case TGroupLevel::WG:
        return fWG.get();
    case TGroupLevel::Alles:
        break;
    }
    return fAlles.get();
}

TGroupComponents *TGroupTreeFr::FindGroupComponents(const QObject *control) const
{
    // A null control and one without the property both count as 0 and lead to "Alles", as does a
    // tag outside 1 to 4.
    const int tag = control ? control->property("Tag").toInt() : 0;
    return tag >= 1 && tag <= 4 ? LevelObject(TGroupLevel(tag)) : fAlles.get();
}

TGroupComponents *TGroupTreeFr::FindNextGroup(const TGroupComponents *group) const
{
    // The levels form a ring downwards: after WG comes "Alles", which the loops below use as their
    // end mark, and after "Alles" comes GB.
    return group->flevel == TGroupLevel::WG ? fAlles.get()
                                            : LevelObject(TGroupLevel(int(group->flevel) + 1));
}

TGroupComponents *TGroupTreeFr::FindPrevGroup(const TGroupComponents *group) const
{
    // Upwards there is no ring: "Alles" is its own predecessor.
    return group->flevel == TGroupLevel::Alles ? fAlles.get()
                                               : LevelObject(TGroupLevel(int(group->flevel) - 1));
}

void TGroupTreeFr::ClearSelections(TGroupComponents *group)
{
    // Empties the given level and those below it: UG clears UG and WG. Starting from "Alles"
    // clears nothing.
    for (TGroupComponents *g = group; g && g->flevel != TGroupLevel::Alles; g = FindNextGroup(g)) {
        g->flbl->clear();
        g->EmptyVelkoraGroup();
    }
}

void TGroupTreeFr::SetCurrentSelection(TGroupComponents *prev, TGroupComponents *group)
{
    // prev must lie above group, because its stored group is read further down, after group and
    // the levels below it have been emptied.
    ClearSelections(group);
    fLevel = int(prev->flevel);
    // With nothing chosen above, the whole chain is dropped and the number becomes -1.
    if (prev->flevel == TGroupLevel::Alles) {
        fGroupSelections.Reset();
        fID = -1;
        fGroupName.clear();
        fCurrentGroup = TVelkoraGroup::AllesGroup();
        return;
    }
    fGroupSelections.ResetSubGroups(ChainLevel(prev->flevel));
    fID = prev->fvelkoragroup.GetIDNumber();
    fGroupName = prev->fvelkoragroup.fcaption;
    fCurrentGroup = prev->fvelkoragroup;
}

void TGroupTreeFr::ChooseGroup(TGroupComponents *level, int id, const QString &name,
                               bool resetTilesBelow)
{
    if (resetTilesBelow && level->flevel != TGroupLevel::WG)
        ResetTilesFrom(FindNextGroup(level));
    fLevel = int(level->flevel);
    fID = id;
    fGroupName = name;
    level->fvelkoragroup = TVelkoraGroup::Create(fLevel, fID, name);
    fCurrentGroup = level->fvelkoragroup;
    // A new business area starts a new chain. The reset has to come before SetGroupValue, or it
    // would wipe out the choice just made.
    if (level->flevel == TGroupLevel::GB)
        fGroupSelections.Reset();
    fGroupSelections.SetGroupValue(SlotOf(level->flevel), id, name);
    level->flbl->setText(name);
    ColourTile(level->frect, true);
}

void TGroupTreeFr::TakeBack(TGroupComponents *group)
{
    // Taking back UG makes OG the current choice again, clears the labels and groups of UG and WG
    // and uncolours both tiles. EmptyLevel then runs for WG alone, as the loop starts one level
    // below the group taken back.
    SetCurrentSelection(FindPrevGroup(group), group);
    ResetTilesFrom(group);
    for (TGroupComponents *g = FindNextGroup(group); g->flevel != TGroupLevel::Alles;
         g = FindNextGroup(g))
        EmptyLevel(g);
}

void TGroupTreeFr::ResetTilesFrom(TGroupComponents *group)
{
    for (TGroupComponents *g = group; g->flevel != TGroupLevel::Alles; g = FindNextGroup(g))
        ColourTile(g->frect, false);
}

void TGroupTreeFr::ColourTile(QAbstractButton *tile, bool selected)
{
    // The selected colour comes from a static call and needs no ArtikelSettingsDM; the normal
    // colour does, and falls back to white without it.
    const QColor fill = selected            ? TArtikelSettingsDM::Color_Selected()
                        : ArtikelSettingsDM ? ArtikelSettingsDM->GetColorNormal()
                                            : QColor(Qt::white);
    BlocksStyle::Paint(tile, fill);
    // Keeps the state readable on the tile itself, independent of the colours in use.
    tile->setProperty("selected", selected);
}

QColor TGroupTreeFr::TileFill(const QAbstractButton *tile)
{
    // Reads the fill back from the tile, so no second record of it is kept here.
    return BlocksStyle::PaintedFill(tile);
}
