/*
 * Drives a picker that narrows articles through four nested group levels (GB, OG, UG, WG), then a
 * make, then options, with one tab page for each step. A click on a row takes the group, empties
 * the levels below, asks the server for the next list and shows its page. fGroupSelections holds
 * the chosen chain, while fLevel and fID name the group that makes and options are loaded for.
 * Answers arrive later, so fRequests numbers the loads of each level list and outdated answers are
 * dropped. Init must run before a chain is preset, as it resets these fields and loads the top
 * list.
 */
#include "gui/blocks/pickers/ArtikelBaumNewFr.h"

#include "api/ClientModule2.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item data key for a row's group id. LoadLevelList writes it, and the click handler and
// WGNameCompletion read it back.
const QString kGroupNr = QStringLiteral("groupnr");

} // namespace

TArtikelBaumNewFr::TArtikelBaumNewFr(QWidget *owner)
    : TGroupTreeFr(owner, QStringLiteral("Marke"))
{
    lvGB = NewLevelList(TabGB, 1);
    lvOG = NewLevelList(TabOG, 2);
    lvUG = NewLevelList(TabUG, 3);
    lvWG = NewLevelList(TabWG, 4);

    edFabrikat = new QLineEdit(TabOther);
    edFabrikat->setObjectName(QStringLiteral("edFabrikat"));
    edFabrikat->setPlaceholderText(QStringLiteral("Suchen"));
    edFabrikat->setClearButtonEnabled(true);
    edFabrikat->setMinimumHeight(Style::Metrics().touchTarget);
    TabOther->layout()->addWidget(edFabrikat);
    lvFabrikat = new TMListView(TabOther);
    lvFabrikat->setObjectName(QStringLiteral("lvFabrikat"));
    lvFabrikat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnableKineticScrolling(lvFabrikat);
    TabOther->layout()->addWidget(lvFabrikat);
    connect(edFabrikat, &QLineEdit::textChanged, this, &TArtikelBaumNewFr::FilterFabrikat);
    connect(lvFabrikat, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { lvFabrikatItemClick(index.row()); });

    // Make may give null. The option page then stays empty, and TabControl1Change passes nothing
    // on.
    ArtikelBaumOptionsFr1 = ArtikelBaumOptions::Make(TabOption);
    if (ArtikelBaumOptionsFr1)
        TabOption->layout()->addWidget(ArtikelBaumOptionsFr1->Widget());

    for (QPushButton *tile : {RCGB, RCOG, RCUG, RCWG})
        connect(tile, &QPushButton::clicked, this, [this, tile] { RCGBClick(tile); });
    // A handler set from outside replaces the built-in action rather than adding to it.
    connect(RCOther, &QPushButton::clicked, this,
            [this] { fOtherHandler ? fOtherHandler() : RCOtherClick(); });
    connect(RCOption, &QPushButton::clicked, this,
            [this] { fOptionHandler ? fOptionHandler() : RCOptionClick(); });
    connect(TabControl1, &QTabWidget::currentChanged, this, [this] { TabControl1Change(); });
    // Takes the finished lists, so it has to come after the NewLevelList calls.
    CreateLevels(lvGB, lvOG, lvUG, lvWG);
    TabControl1->setCurrentWidget(TabGB);
}

TArtikelBaumNewFr::~TArtikelBaumNewFr() = default;

TMListView *TArtikelBaumNewFr::NewLevelList(QWidget *page, int tag)
{
    auto *list = new TMListView(page);
    // Drops the first three characters of the page's name, so a page named "TabGB" gives the list
    // "lvGB".
    list->setObjectName(QStringLiteral("lv") + page->objectName().mid(3));
    list->setProperty("Tag", tag);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chosen row shows on the tile; the list itself keeps no highlight.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    EnableKineticScrolling(list);
    page->layout()->addWidget(list);
    connect(list, &QAbstractItemView::clicked, this,
            [this, list](const QModelIndex &index) { lvGBItemClick(list, index.row()); });
    return list;
}

// The cast is unchecked: fgrid must be null or point to a TMListView.
TMListView *TArtikelBaumNewFr::ListOf(TGroupComponents *group) const
{
    return static_cast<TMListView *>(group->fgrid);
}

// A level without a list counts as empty, which makes RCGBClick ignore its tile.
int TArtikelBaumNewFr::LevelRowCount(TGroupComponents *group) const
{
    return group->fgrid ? ListOf(group)->ItemCount() : 0;
}

void TArtikelBaumNewFr::EmptyLevel(TGroupComponents *group)
{
    if (!group->fgrid)
        return;
    // An answer still on its way for this list is for a choice that no longer holds.
    ++fRequests[ListOf(group)];
    ListOf(group)->ClearItems();
}

void TArtikelBaumNewFr::Init()
{
    fLevel = 0;
    fID = -1;
    // Set before the first load, because LoadLevelList calls it after each answer it accepts.
    fOnGridLoaded = [this] {
        WGNameCompletion();
    };
    if (ArtikelSettingsDM && ArtikelSettingsDM->BaumSaved
        && ArtikelSettingsDM->IsBaumOptionsChanged())
        ColourTile(RCOption, true);
    fColumnWidth = 0;
    fGroupSelections.Reset();
    CreateLevels(lvGB, lvOG, lvUG, lvWG);
    // With the bar hidden, the user changes pages through tiles and rows, not through tabs.
    TabControl1->tabBar()->hide();
    fCurrentGroup = TVelkoraGroup::AllesGroup();
    LoadLevelList(lvGB, -1, -1);
}

// Fills the list with the groups below the given level and id. The old rows stay until the answer
// arrives, so callers that move to another group empty the list first.
void TArtikelBaumNewFr::LoadLevelList(TMListView *list, int level, int id)
{
    // The server takes "all groups" as level 0.
    const int sentLevel = level < 0 ? 0 : level;
    // Numbers the loads per list. If this load gets 5 and EmptyLevel or a later load raises the
    // count to 6, the answer carrying 5 is dropped.
    const quint64 ticket = ++fRequests[list];
    Call<MemTable>(
            [sentLevel, id](int) {
                return CurrentClientModule2().GetGBereichMethodsDMClient()->GetGruppenStamm(
                        sentLevel, id);
            },
            [this, list, ticket](MemTable *rows) {
                if (ticket != fRequests.value(list))
                    return;
                list->BeginUpdate();
                list->ClearItems();
                // Without a table the list ends up empty, but the update is still closed and the
                // hook still runs.
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        const int i = list->AddItem(
                                TItemPurpose::None,
                                rows->FieldByName(QStringLiteral("name")).AsString());
                        list->SetItemData(i, kGroupNr,
                                          rows->FieldByName(QStringLiteral("id")).AsInteger());
                    }
                list->EndUpdate();
                if (fOnGridLoaded)
                    fOnGridLoaded();
            },
            QString());
}

// Adds the name of a WG that was preset by number only, as when InitWG gets an empty name. It runs
// after every accepted list load. If the WG rows are not there yet, nothing matches and the next
// load tries again.
void TArtikelBaumNewFr::WGNameCompletion()
{
    if (fLevel != int(TGroupLevel::WG) || !fGroupSelections.WGName.isEmpty())
        return;
    for (int i = 0; i < lvWG->ItemCount(); ++i)
        if (lvWG->ItemData(i, kGroupNr).toInt() == fGroupSelections.WG) {
            const QString name = lvWG->Item(i).text;
            fGroupSelections.WGName = name;
            fGroupName = name;
            LWG->setText(name);
            fWG->fvelkoragroup
                    = TVelkoraGroup::Create(int(TGroupLevel::WG), fGroupSelections.WG, name);
            return;
        }
}

// Serves all four level lists; the list itself tells which level was clicked.
void TArtikelBaumNewFr::lvGBItemClick(TMListView *list, int index)
{
    if (index < 0 || index >= list->ItemCount())
        return;
    TGroupComponents *level = FindGroupComponents(list);
    ChooseGroup(level, list->ItemData(index, kGroupNr).toInt(), list->Item(index).text, true);
    // WG is the deepest level, so there is no further list to empty or load.
    if (level->flevel == TGroupLevel::WG)
        return;
    TGroupComponents *next = FindNextGroup(level);
    // Must come before the load: EmptyLevel raises the list's request number, which would make the
    // new load's own answer outdated.
    ClearFrom(next);
    LoadLevelList(ListOf(next), fLevel, fID);
    ShowTab(next->ftab);
}

// Empties the given level and those below it and leaves the ones above alone. From OG on, that
// covers OG, UG and WG, while GB keeps its rows and choice. The walk ends at Alles, which stands
// after WG.
void TArtikelBaumNewFr::ClearFrom(TGroupComponents *group)
{
    ClearSelections(group);
    ResetTilesFrom(group);
    for (TGroupComponents *g = group; g->flevel != TGroupLevel::Alles; g = FindNextGroup(g))
        EmptyLevel(g);
}

// The first click on a tile only brings up its page. A click while that page is already showing
// takes the choice back. Tiles whose list has no rows do nothing.
void TArtikelBaumNewFr::RCGBClick(QPushButton *tile)
{
    TGroupComponents *group = FindGroupComponents(tile);
    if (LevelRowCount(group) == 0)
        return;
    if (TabControl1->currentWidget() != group->ftab) {
        ShowTab(group->ftab);
        return;
    }
    TakeBack(group);
}

// Sets a known group as the choice of its level without a click, then loads what lies below: the
// next list, or the makes for a WG. With showtab it shows the group's own page, not the next one.
void TArtikelBaumNewFr::LoadGroupList(int level, int id, bool showtab, TGroupComponents *group,
                                      const QString &bez)
{
    fGroupSelections.SetGroupValue(SlotOf(group->flevel), id, bez);
    fGroupName = bez;
    group->flbl->setText(bez);
    group->fvelkoragroup = TVelkoraGroup::Create(level, id, bez);
    if (group->flevel == TGroupLevel::WG) {
        LoadFabrikat(level, id);
    } else {
        TGroupComponents *next = FindNextGroup(group);
        ClearFrom(next);
        LoadLevelList(ListOf(next), level, id);
    }
    // Set after ClearFrom, so that the group given here is the one that counts in the end.
    fLevel = level;
    fID = id;
    if (showtab)
        ShowTab(group->ftab);
}

// Replays a stored chain from the top level down, then restores a saved make if there is one.
void TArtikelBaumNewFr::InitGruppen(const TGroupID &groups, bool topreisgruppen)
{
    fGroupSelections.Equal(groups);
    if (fGroupSelections.RecordNotSet())
        return;
    // LoadGroupList writes to fGroupSelections and clears the levels below while the loop runs, so
    // the chain is read from a copy.
    const TGroupID chain = fGroupSelections;
    const std::pair<int, QString> chosen[] = {{chain.GB, chain.GBName},
                                              {chain.OG, chain.OGName},
                                              {chain.UG, chain.UGName},
                                              {chain.WG, chain.WGName}};
    TGroupComponents *deepest = fGB.get();
    // Stops at the first level that is not set. With GB 3, OG 12 and UG -1 it takes levels 1 and
    // 2, loads the UG list for group 12 and shows the OG page. Each pass clears only levels below
    // its own, so loads started for the lists above stay valid.
    for (int slot = 0; slot < 4 && chosen[slot].first != -1; ++slot) {
        TGroupComponents *group = LevelObject(TGroupLevel(slot + 1));
        LoadGroupList(slot + 1, chosen[slot].first, false, group, chosen[slot].second);
        ColourTile(group->frect, true);
        deepest = group;
    }
    ShowTab(deepest->ftab);
    // The saved make belongs to the saved group, so level and id are taken from there too.
    if (ArtikelSettingsDM && !ArtikelSettingsDM->BaumFabrikat.isEmpty()) {
        fLevel = ArtikelSettingsDM->BaumGroup.flevel;
        fID = ArtikelSettingsDM->BaumGroup.GetIDNumber();
        fFabrik = ArtikelSettingsDM->BaumFabrikat;
        LOther->setText(fFabrik);
        ColourTile(RCOther, true);
    }
    // Must be set before the option page opens, since TabControl1Change hands it to InitBaum.
    fToPreisGruppen = topreisgruppen;
    if (fToPreisGruppen)
        RCOptionClick();
}

// Takes the rows as the chain from the top: the first row goes to slot 0 (GB), the fourth to slot
// 3 (WG), and further rows are ignored. Slots without a row keep their value.
void TArtikelBaumNewFr::StoreChainRows(MemTable &rows)
{
    int slot = 0;
    for (rows.First(); !rows.Eof() && slot < 4; rows.Next(), ++slot)
        fGroupSelections.SetGroupValue(slot, rows.FieldByName(QStringLiteral("ID")).AsInteger(),
                                       rows.FieldByName(QStringLiteral("Bezeichnung")).AsString());
}

void TArtikelBaumNewFr::InitWG(int groupnr, const QString &groupname, bool topreisgruppen)
{
    Call<MemTable>(
            [groupnr](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GruppenInfo(
                        int(TGroupLevel::WG), groupnr);
            },
            [this, groupnr, groupname, topreisgruppen](MemTable *rows) {
                if (rows)
                    StoreChainRows(*rows);
                // Written after the rows, so the caller's number and name win over the server's
                // for the WG.
                fGroupSelections.SetGroupValue(SlotOf(TGroupLevel::WG), groupnr, groupname);
                InitGruppen(fGroupSelections, topreisgruppen);
            },
            QStringLiteral("gruppeninfo"));
}

void TArtikelBaumNewFr::InitGroup(int ALevel, int AID, const QString &ABez)
{
    // Reset first, because StoreChainRows leaves slots without a row as they were.
    fGroupSelections.Reset();
    ClearFrom(fGB.get());
    fCurrentGroup = TVelkoraGroup::Create(ALevel, AID, ABez);
    Call<MemTable>(
            [ALevel, AID](int) {
                return CurrentClientModule2().GetCommonMethodsDMClient()->GruppenInfo(ALevel, AID);
            },
            [this, ALevel, AID, ABez](MemTable *rows) {
                if (rows)
                    StoreChainRows(*rows);
                // Levels count from 1 and slots from 0, so level 2 goes to slot 1. Any other level
                // has no slot.
                if (ALevel >= 1 && ALevel <= 4)
                    fGroupSelections.SetGroupValue(ALevel - 1, AID, ABez);
                InitGruppen(fGroupSelections, false);
                // Comes last, since InitGruppen shows the page of the deepest group.
                ShowTab(TabOther);
            },
            QStringLiteral("gruppeninfo"));
}

void TArtikelBaumNewFr::LoadFabrikat(int level, int id)
{
    // Cleared first, so an old search text does not hide the new group's makes.
    edFabrikat->clear();
    LoadComponent(
            lvFabrikat,
            [level, id](int page, bool &more) {
                return CurrentClientModule2().GetArtikelMethodsDMClient()->Fabrikat(
                        level, id, page, kFabrikatPageLength, more);
            },
            [this](MemTable &rows) {
                // Rows are appended page by page. A special item left at the end has to go first,
                // or it would stand between two pages.
                const int last = lvFabrikat->ItemCount() - 1;
                if (last >= 0 && lvFabrikat->IsSpecialLastItem(last))
                    lvFabrikat->RemoveSpecialLastItem();
                lvFabrikat->BeginUpdate();
                lvFabrikat->ReserveItems(lvFabrikat->ItemCount() + rows.RecordCount());
                // Looked up once: the field reads from the row the table currently stands on.
                const MemField &make = rows.FieldByName(QStringLiteral("fabrikat"));
                for (rows.First(); !rows.Eof(); rows.Next())
                    lvFabrikat->AddItem(TItemPurpose::None, make.AsString());
                lvFabrikat->EndUpdate();
                // New rows come in visible, so a text typed in the meantime is applied to them
                // here.
                FilterFabrikat(edFabrikat->text());
            },
            QStringLiteral("loadfabrikat"));
}

// Hides loaded rows without asking the server. Typing " AB " keeps "Kabel", as spaces around the
// text and case do not count. An empty text shows everything, and the special last item is never
// hidden.
void TArtikelBaumNewFr::FilterFabrikat(const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < lvFabrikat->ItemCount(); ++i)
        lvFabrikat->setRowHidden(
                i, !wanted.isEmpty() && !lvFabrikat->IsSpecialLastItem(i)
                           && !lvFabrikat->Item(i).text.contains(wanted, Qt::CaseInsensitive));
}

// On the make page a click drops the chosen make. From any other page it loads the makes for the
// current fLevel and fID.
void TArtikelBaumNewFr::RCOtherClick()
{
    if (TabControl1->currentWidget() == TabOther) {
        LOther->clear();
        fFabrik.clear();
        ColourTile(RCOther, false);
    } else {
        LoadFabrikat(fLevel, fID);
    }
    ShowTab(TabOther);
}

void TArtikelBaumNewFr::lvFabrikatItemClick(int index)
{
    if (index < 0 || index >= lvFabrikat->ItemCount() || lvFabrikat->IsSpecialLastItem(index))
        return;
    // fFabrik must be set before saving and before the page change, because both read it.
    fFabrik = lvFabrikat->Item(index).text;
    LOther->setText(fFabrik);
    SaveBrowseState();
    ShowTab(TabOption);
    ColourTile(RCOther, true);
}

void TArtikelBaumNewFr::RCOptionClick()
{
    SaveBrowseState();
    ShowTab(TabOption);
}

// Keeps the choice in the shared settings, where Init and InitGruppen look for it. Without
// settings nothing is kept.
void TArtikelBaumNewFr::SaveBrowseState()
{
    if (!ArtikelSettingsDM)
        return;
    ArtikelSettingsDM->BaumSaved = true;
    ArtikelSettingsDM->BaumSelections = fGroupSelections;
    ArtikelSettingsDM->BaumGroup = TVelkoraGroup::Create(fLevel, fID, fGroupName);
    ArtikelSettingsDM->BaumFabrikat = fFabrik;
}

// Qt reports only a real page change, so showing the option page while it is already open does not
// run InitBaum again.
void TArtikelBaumNewFr::ShowTab(QWidget *page)
{
    TabControl1->setCurrentWidget(page);
}

// Hands group, price group flag and make to the options each time their page comes up, so these
// fields must be current before ShowTab(TabOption).
void TArtikelBaumNewFr::TabControl1Change()
{
    if (TabControl1->currentWidget() == TabOption && ArtikelBaumOptionsFr1)
        ArtikelBaumOptionsFr1->InitBaum(fLevel, fID, fToPreisGruppen, fFabrik);
}

// Fills the given level with the groups below fCurrentGroup, not below fLevel and fID. Alles
// stands for the step after WG, where the makes are shown instead.
void TArtikelBaumNewFr::LoadNextGroup(TGroupComponents *group)
{
    if (group->flevel == TGroupLevel::Alles) {
        LoadFabrikat(fCurrentGroup.flevel, fCurrentGroup.GetIDNumber());
        ShowTab(TabOther);
        return;
    }
    ClearFrom(group);
    LoadLevelList(ListOf(group), fCurrentGroup.flevel, fCurrentGroup.GetIDNumber());
    ShowTab(group->ftab);
}
