// The product-group picker and its picking variant.

#include "app/logistics/GruppenSelFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/GBereichMethodsDMClient.h"
#include "gui/components/Grids.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each list item carries its group's id under this role; selecting, descending and going up read
// it from there.
constexpr int kIdRole = Qt::UserRole;

// The page number is kept in the list's "tag" property. LoadData reads it back to know which page,
// loaded flag and request counter belong to the list, so it must match the list's position in
// TabControl.
QListWidget *GroupList(QWidget *parent, const QString &name, int page)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAlternatingRowColors(true);
    list->setProperty("tag", page);
    list->setUniformItemSizes(true);
    list->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }")
                                .arg(Style::Metrics().touchTarget));
    EnableKineticScrolling(list);
    return list;
}

} // namespace

TGruppenSelFr::TGruppenSelFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    barZurueck = new QWidget(this);
    auto *bar = new QHBoxLayout(barZurueck);
    const int pad = Style::Metrics().padding;
    bar->setContentsMargins(pad, pad / 2, pad, pad / 2);
    btnZurueck = new QPushButton(QStringLiteral("zurück"), barZurueck);
    btnZurueck->setObjectName(QStringLiteral("btnZurueck"));
    btnZurueck->setMinimumHeight(Style::Metrics().touchTarget);
    bar->addWidget(btnZurueck);
    bar->addStretch(1);
    layout->addWidget(barZurueck);

    TabControl = new QStackedWidget(this);
    auto *first = new QWidget(TabControl);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    btnAlles = new QPushButton(QStringLiteral("Alles"), first);
    btnAlles->setObjectName(QStringLiteral("btnAlles"));
    btnAlles->setMinimumHeight(Style::Metrics().touchTarget);
    firstLayout->addWidget(btnAlles);
    LVGbereiche = GroupList(first, QStringLiteral("LVGbereiche"), TabGBereiche);
    firstLayout->addWidget(LVGbereiche, 1);
    // The order in which the four pages are added must follow TPage, because Page() and SetPage()
    // convert directly between the enum and the stack's index.
    TabControl->addWidget(first);
    LVOber = GroupList(TabControl, QStringLiteral("LVOber"), TabOber);
    LVUnter = GroupList(TabControl, QStringLiteral("LVUnter"), TabUnter);
    LVGruppe = GroupList(TabControl, QStringLiteral("LVGruppe"), TabGruppe);
    TabControl->addWidget(LVOber);
    TabControl->addWidget(LVUnter);
    TabControl->addWidget(LVGruppe);
    layout->addWidget(TabControl, 1);

    // Mouse events of an item view arrive at its viewport, not at the list, so the filter sits
    // there. eventFilter finds the page by comparing viewports.
    for (QListWidget *list : {LVGbereiche, LVOber, LVUnter, LVGruppe})
        list->viewport()->installEventFilter(this);
    connect(btnAlles, &QPushButton::clicked, this, &TGruppenSelFr::AllesClick);
    connect(btnZurueck, &QPushButton::clicked, this, &TGruppenSelFr::ZurueckClick);
    SetPage(TabGBereiche);
    UpdateZurueck();
}

TGruppenSelFr::~TGruppenSelFr() = default;

QString TGruppenSelFr::FrameCaption()
{
    return fcaption;
}

TGruppenSelFr::TPage TGruppenSelFr::Page() const
{
    return TPage(TabControl->currentIndex());
}

// The array must keep the order of TPage, whose value is the index.
QListWidget *TGruppenSelFr::List(TPage page) const
{
    const std::array<QListWidget *, 4> lists{LVGbereiche, LVOber, LVUnter, LVGruppe};
    return lists[size_t(page)];
}

void TGruppenSelFr::SetPage(TPage page)
{
    TabControl->setCurrentIndex(int(page));
}

// Loads just when the current page has not been loaded yet. Level 0 or -1 opens the top list;
// levels 1 to 3 open the list that holds the group itself, with its siblings. For level 2 and id
// 40 that is LoadSameLevel(2, 40), which fills LVUnter and leaves the pages above unloaded until
// GoUp needs them. Other levels load nothing.
void TGruppenSelFr::Init(const TVelkoraGroup &grp)
{
    if (!ftabloadedArray[size_t(Page())]) {
        if (grp.flevel == 0 || grp.flevel == -1)
            LoadData(-1, -1, {}, LVGbereiche);
        else if (grp.flevel >= 1 && grp.flevel <= 3)
            LoadSameLevel(grp.flevel, grp.GetIDNumber());
    }
    UpdateZurueck();
}

// The query copies its arguments and does not hold this, so it can run without touching the
// screen.
TGruppenSelFr::TQuery TGruppenSelFr::GetGruppenInfo(int alevel, int aid) const
{
    return [alevel, aid] {
        return ClientModule2->GetCommonMethodsDMClient()->GruppenInfo(alevel, aid);
    };
}

TGruppenSelFr::TQuery TGruppenSelFr::GetGruppenStamm(int alevel, int aid) const
{
    return [alevel, aid] {
        return ClientModule2->GetGBereichMethodsDMClient()->GetGruppenStamm(alevel, aid);
    };
}

// Fills one list with the children of the group id at the given level and turns to that list's
// page. With FDisableLoad set nothing happens at all: the page is neither turned nor marked as
// loaded. The page counts as loaded from the request on, not from the answer.
void TGruppenSelFr::LoadData(int level, int id, std::function<void()> after, QListWidget *list)
{
    if (FDisableLoad)
        return;
    // Callers pass -1 for the top; the query gets 0 for it.
    if (level < 0)
        level = 0;
    const int page = list->property("tag").toInt();
    ftabloadedArray[size_t(page)] = true;
    SetPage(TPage(page));
    // Each list counts its own requests. If a second load starts while the first is under way, the
    // counter goes from 4 to 5, and the answer that carries 4 is dropped, whichever comes first.
    const int seq = ++floadSeq[size_t(page)];
    QPointer<TGruppenSelFr> self(this);
    QPointer<QListWidget> target(list);
    TQuery query = GetGruppenStamm(level, id);
    Call<MemTable>([query](int) { return query(); },
                   [self, target, seq, page, after](MemTable *rows) {
                       // A later load of the same list replaces this one.
                       if (!self || !target || seq != self->floadSeq[size_t(page)])
                           return;
                       // Cleared when the answer arrives, so a repeated load replaces the rows
                       // instead of adding to them.
                       target->clear();
                       for (rows->First(); !rows->Eof(); rows->Next()) {
                           auto *item = new QListWidgetItem(
                                   rows->FieldByName(QStringLiteral("name")).AsString(), target);
                           item->setData(kIdRole,
                                         rows->FieldByName(QStringLiteral("id")).AsInteger());
                       }
                       // Runs once the rows are in the list, since it may look for one of them; a
                       // dropped answer does not run it.
                       if (after)
                           after();
                   },
                   QStringLiteral("TGruppenSelFr GetGruppenStamm"));
}

// Finds the id in the row just before the first row of level lvl + 1, so the rows must come
// ordered from the top down. With rows (level 1, id 5), (level 2, id 12), (level 3, id 40), lvl 2
// stops at id 40 and returns 12. The result is -1 when no row has that level or when it is the
// first row.
int TGruppenSelFr::ParentFromInfo(MemTable &info, int lvl)
{
    int parent = -1;
    int previous = -1;
    for (info.First(); !info.Eof(); info.Next()) {
        if (info.FieldByName(QStringLiteral("level")).AsInteger() == lvl + 1) {
            parent = previous;
            break;
        }
        previous = info.FieldByName(QStringLiteral("id")).AsInteger();
    }
    return parent;
}

// Lists the group id together with its siblings and selects it. The siblings are the children of
// its parent, so the parent is asked for first and LoadData follows from that answer. At level 0
// there is no parent and the top list is loaded directly.
void TGruppenSelFr::LoadSameLevel(int lvl, int id)
{
    QPointer<TGruppenSelFr> self(this);
    if (lvl == 0) {
        LoadData(
                0, -1,
                [self, id] {
                    if (self)
                        self->SelectItemByID(self->LVGbereiche, id);
                },
                LVGbereiche);
        return;
    }
    // Page numbers start at 0 and the levels in the info rows one higher, hence lvl + 1 here and
    // in ParentFromInfo.
    TQuery query = GetGruppenInfo(lvl + 1, id);
    Call<MemTable>([query](int) { return query(); },
                   [self, lvl, id](MemTable *info) {
                       if (!self)
                           return;
                       const int parent = ParentFromInfo(*info, lvl);
                       // Without a parent there is no list to ask for, and the page stays as it
                       // is.
                       if (parent < 0)
                           return;
                       QListWidget *list = self->List(TPage(lvl));
                       self->LoadData(
                               lvl, parent,
                               [self, list, id] {
                                   if (self)
                                       self->SelectItemByID(list, id);
                               },
                               list);
                   },
                   QStringLiteral("TGruppenSelFr GruppenInfo"));
}

// Loads the list one page above the group id, with that group's parent selected. From page 2 with
// id 40 and parent 12 it calls LoadSameLevel(1, 12), which in turn looks up the parent of 12 to
// find its siblings.
void TGruppenSelFr::LoadPrevLevel(int lvl, int id)
{
    QPointer<TGruppenSelFr> self(this);
    TQuery query = GetGruppenInfo(lvl + 1, id);
    Call<MemTable>([query](int) { return query(); },
                   [self, lvl](MemTable *info) {
                       if (!self)
                           return;
                       const int parent = ParentFromInfo(*info, lvl);
                       if (parent >= 0)
                           self->LoadSameLevel(lvl - 1, parent);
                   },
                   QStringLiteral("TGruppenSelFr GruppenInfo"));
}

void TGruppenSelFr::SelectItemByID(QListWidget *list, int id)
{
    // An id that is not in the list selects nothing and raises no error.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(kIdRole).toInt() == id)
            list->item(i)->setSelected(true);
    switch (flevel) {
    case 2:
        SetPage(TabOber);
        break;
    case 3:
        SetPage(TabUnter);
        break;
    case 4:
        SetPage(TabGruppe);
        break;
    default:
        SetPage(TabGBereiche);
        break;
    }
    UpdateZurueck();
}

bool TGruppenSelFr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int page = TabGBereiche; page <= TabGruppe; ++page) {
            QListWidget *list = List(TPage(page));
            if (watched != list->viewport())
                continue;
            // The cast relies on the event type tested above. The position is in viewport
            // coordinates, and ItemTapped gets x measured from the item's left edge.
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (QListWidgetItem *item = list->itemAt(pos))
                ItemTapped(TPage(page), item, pos.x() - list->visualItemRect(item).left());
            // The release is consumed even on empty space, so the list's own click handling does
            // not see it.
            return true;
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// A row has two tap targets: its right edge, kArrowZone wide, opens the group's children, and the
// rest chooses the group. If the viewport is 400 wide and the zone 60, x from 340 on descends. The
// last page has no level below it, so there the whole row chooses.
void TGruppenSelFr::ItemTapped(TPage page, QListWidgetItem *item, int x)
{
    QListWidget *list = List(page);
    const bool arrowZone = x >= list->viewport()->width() - kArrowZone;
    if (page != TabGruppe && arrowZone) {
        fcaption = item->text();
        QListWidget *next = List(TPage(page + 1));
        // Emptied at once, so the children of another group are not shown while the answer is
        // awaited.
        next->clear();
        LoadData(page + 1, item->data(kIdRole).toInt(), {}, next);
        SetPage(TPage(page + 1));
        UpdateZurueck();
        return;
    }
    OnItemAuswaehlen(page, item);
}

// flevel is one above the page number, leaving 0 for the "Alles" choice, while the reported group
// is created with the page number itself: a row on TabUnter gives flevel 3 and a group made with
// 2.
void TGruppenSelFr::OnItemAuswaehlen(TPage page, QListWidgetItem *item)
{
    flevel = quint8(page + 1);
    fid = item->data(kIdRole).toInt();
    const TVelkoraGroup group = TVelkoraGroup::Create(int(page), fid, item->text());
    if (FOnSelected)
        FOnSelected(group);
    // Last step on purpose: the choice is reported before the screen is closed, and no member is
    // used afterwards.
    Host().CloseFree();
}

// Stands for no restriction to a group: the opener gets level -1 with the null id, and Init takes
// -1 as the top list again.
void TGruppenSelFr::AllesClick()
{
    flevel = 0;
    fid = -1;
    if (FOnSelected)
        FOnSelected(TVelkoraGroup::Create(-1, TVelkoraGroup::NullId(), QStringLiteral("Alles")));
    Host().CloseFree();
}

void TGruppenSelFr::ZurueckClick()
{
    GoUp();
}

// Shared by the "zurück" button and the Back handling. The page turns at once, and a list not
// loaded before fills when its answer arrives. An empty list gives no group to start from, so then
// the page turns without a request.
void TGruppenSelFr::GoUp()
{
    const TPage page = Page();
    if (page == TabGBereiche)
        return;
    const TPage previous = TPage(page - 1);
    if (!ftabloadedArray[size_t(previous)]) {
        // Only after Init with a group below the top: the siblings of the parent of the group
        // shown here, the selected one or else the first.
        QListWidget *list = List(page);
        QListWidgetItem *shown
                = list->selectedItems().isEmpty() ? list->item(0) : list->selectedItems().first();
        if (shown)
            LoadPrevLevel(int(page), shown->data(kIdRole).toInt());
    }
    SetPage(previous);
    UpdateZurueck();
}

// On the top page the call is left unhandled for the caller to deal with; on the pages below, Back
// goes up one page and keeps the picker open.
void TGruppenSelFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    if (Page() == TabGBereiche) {
        handled = false;
        return;
    }
    handled = true;
    closeMe = false;
    if (Page() == TabOber)
        fcaption = QStringLiteral("GruppenStamm");
    GoUp();
}

void TGruppenSelFr::UpdateZurueck()
{
    // The top page has nothing above it, so the bar is hidden there. Call this after each page
    // change.
    barZurueck->setVisible(Page() != TabGBereiche);
}

// --- Picking
// ---------------------------------------------------------------------------------------

TGrupSelKommisionFr::TGrupSelKommisionFr(QWidget *owner)
    : TGruppenSelFr(owner)
{}

void TGrupSelKommisionFr::InitWithTyp(const TVelkoraGroup &grp, int akommissiontyp)
{
    // Stored before Init, which may build its query right away, and the query copies the type.
    fkommissiontyp = akommissiontyp;
    Init(grp);
}

TGruppenSelFr::TQuery TGrupSelKommisionFr::GetGruppenInfo(int alevel, int aid) const
{
    // Copied into the query, so a later InitWithTyp does not alter a request already made.
    const int typ = fkommissiontyp;
    return [alevel, aid, typ] {
        return ClientModule2->GetCommonMethodsDMClient()->GruppenInfoKommission(alevel, aid, typ);
    };
}

TGruppenSelFr::TQuery TGrupSelKommisionFr::GetGruppenStamm(int alevel, int aid) const
{
    const int typ = fkommissiontyp;
    return [alevel, aid, typ] {
        return ClientModule2->GetGBereichMethodsDMClient()->GetGruppenStammKommissionierung(
                alevel, aid, typ);
    };
}

// Unlike the base class this does not use GoUp; here the "zurück" button is what walks up the
// pages.
void TGrupSelKommisionFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // Back leaves the picker on every page; the main form closes it as any screen.
    handled = false;
    closeMe = false;
    if (FOnBackRequested)
        FOnBackRequested();
}
