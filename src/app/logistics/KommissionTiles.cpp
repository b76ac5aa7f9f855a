// The picking screen's start selections: the tiles of carriers, branches, staff and pick lists,
// their selection, appending them to the run, the quick starts, and pick-list picking.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/KommissionFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "framework/HelperStrings.h"
#include "gui/components/FlowLayout.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Result holder for the tile queries. Call creates it in its first lambda and hands it to the
// second, which reads the rows while the holder still owns the table.
struct TKommTilesObj
{
    std::unique_ptr<MemTable> ds;
};

struct TKommRunObj
{
    // Number of the newly created picking run; it becomes Lagerkommissionierungnr, which later
    // appends send as their target.
    int nr = 0;
};

struct TKommQuickObj
{
    std::unique_ptr<MemTable> ds;
    // Filled through an output argument of the quick-start call and may stay null, so it is tested
    // before use.
    std::unique_ptr<TIntegerArray> termpers;
};

// Empty because the append calls return nothing; Call still needs a result type to signal success.
struct TKommDoneObj
{
};

// Reads a display column and gives an empty string if the table lacks it, so one tile layout can
// serve results with different columns. The key columns go through FieldByName instead.
QString TileField(const MemTable &ds, const char *field)
{
    const MemField *f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

} // namespace

// --- Form ----------------------------------------------------------------------------------------

QWidget *
TKommissionFr::BuildTileTab(const QString &title, QWidget *&container,
                            std::initializer_list<std::pair<QPushButton **, QString>> buttons)
{
    // Builds one selection page: bold caption, scrolling tile area, then the buttons. The new
    // container is handed back through the reference, and each button is written to the pointer
    // that its entry supplies, so the form's members are set once this returns.
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    auto *caption = new QLabel(title, page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    auto *scroll = new QScrollArea(page);
    // The container follows the width of the scroll area, while the minimum height set by
    // RecalcFlowHeight decides when scrolling starts.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    container = new QWidget(scroll);
    container->setObjectName(title);
    new TFlowLayout(container, Style::Metrics().spacing);
    scroll->setWidget(container);
    layout->addWidget(scroll, 1);
    auto *bar = new QGridLayout;
    bar->setSpacing(pad / 2);
    int i = 0;
    for (const auto &entry : buttons) {
        auto *button = new TKommNavButton(entry.second, page);
        *entry.first = button;
        // Buttons fill two columns row by row: the third one (i = 2) lands in row 1, column 0.
        bar->addWidget(button, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(bar);
    return page;
}

// Computes the height for the full rows plus one more, which holds the remainder. With 3 tiles per
// row, 7 tiles give 7 / 3 = 2 rows plus 1, so 3; 6 tiles also give 3, the last one being spare. An
// empty container still gets one row.
int TKommissionFr::FlowHeight(int count, int formWidth, int hgap, int vgap)
{
    // At least one tile per row, so a window narrower than a tile cannot cause a division by zero
    // below.
    const int perRow = std::max(1, formWidth / (TKommTile::kWidth + hgap));
    const int rows = count / perRow;
    return rows * (TKommTile::kHeight + vgap) + TKommTile::kHeight + vgap;
}

// Sizes the carrier, branch and staff containers from their present tile count, so it has to run
// after tiles were added. The width is that of the whole window, not of the container. The cast
// relies on the flow layout that BuildTileTab installs.
void TKommissionFr::RecalcFlowHeight()
{
    const int width = window()->width();
    for (QWidget *container : {flowLaySpedition, flowLayFil, flowPersonals}) {
        auto *flow = static_cast<TFlowLayout *>(container->layout());
        container->setMinimumHeight(FlowHeight(int(Tiles(container).size()), width,
                                               flow->HorizontalGap(), flow->VerticalGap()));
    }
}

// --- Tiles ---------------------------------------------------------------------------------------

QWidget *TKommissionFr::ContainerOf(TTileKind kind) const
{
    switch (kind) {
    case TTileKind::Spediteur:
        return flowLaySpedition;
    case TTileKind::Filialen:
        return flowLayFil;
    case TTileKind::Personal:
        return flowPersonals;
    // Pick lists leave the switch and share the final return, so the function has a result on
    // every path.
    case TTileKind::Pickliste:
        break;
    }
    return flowLayoutPickliste;
}

// Returns the tiles in layout order, which is the order they were added, and skips layout items
// that are not tiles. The list is a snapshot, so callers may change the layout while walking
// through it.
QList<TKommTile *> TKommissionFr::Tiles(QWidget *container) const
{
    QList<TKommTile *> tiles;
    for (int i = 0; i < container->layout()->count(); ++i)
        if (auto *tile = dynamic_cast<TKommTile *>(container->layout()->itemAt(i)->widget()))
            tiles << tile;
    return tiles;
}

// Removes and deletes at once, so tile pointers obtained earlier are invalid afterwards. Walking
// the snapshot from Tiles keeps the loop correct while the layout shrinks.
void TKommissionFr::ClearTiles(QWidget *container)
{
    for (TKommTile *tile : Tiles(container)) {
        container->layout()->removeWidget(tile);
        delete tile;
    }
}

// Creates a tile whose tag is the database number that SelectedVals later returns. Carriers and
// branches show three texts; staff and pick lists show only first and count, and second is ignored
// for them.
void TKommissionFr::AddTile(TTileKind kind, int tag, const QString &first, const QString &second,
                            const QString &count)
{
    QWidget *container = ContainerOf(kind);
    auto *tile = new TKommTile(container, tag);
    auto *fill = new QVBoxLayout(tile);
    fill->setContentsMargins(0, 0, 0, 0);
    if (kind == TTileKind::Spediteur || kind == TTileKind::Filialen) {
        auto *t = new TTemplate3Fr(tile);
        t->txtFirst->setText(first);
        t->txtSecond->setText(second);
        t->txtThird->setText(count);
        fill->addWidget(t);
    } else {
        auto *t = new TTemplate2Fr(tile);
        t->txtVal->setText(first);
        t->txtRightSubText->setText(count);
        fill->addWidget(t);
    }
    // Each tile reports its tap to the form, so the selection rules sit in TileTapped rather than
    // in the tile.
    tile->tapped = [this](TKommTile *t) {
        TileTapped(t);
    };
    container->layout()->addWidget(tile);
}

// Toggles the tapped tile. A selected tile is simply switched off and returns early, so the
// single-branch rule applies only when a tile is being switched on.
void TKommissionFr::TileTapped(TKommTile *tile)
{
    if (tile->Selected()) {
        tile->SetSelected(false);
        return;
    }
    // One branch only in the multi-branch transfer.
    if (IsFilialMulti() && tile->parentWidget() == flowLayFil)
        for (TKommTile *other : Tiles(flowLayFil))
            other->SetSelected(false);
    tile->SetSelected(true);
}

void TKommissionFr::AlleClick(QWidget *container)
{
    for (TKommTile *tile : Tiles(container))
        tile->SetSelected(true);
}

// Collects tile tags in layout order. With allTiles set, the selection state is ignored and each
// tile counts.
std::vector<qint32> TKommissionFr::SelectedVals(QWidget *container, bool allTiles) const
{
    std::vector<qint32> values;
    for (TKommTile *tile : Tiles(container))
        if (allTiles || tile->Selected())
            values.push_back(tile->Tag());
    return values;
}

// Reloads the tiles of one kind: empties the container, queries the matching list, then adds one
// tile per row. andThen runs after the tiles exist and the heights are set, so a follow-up step
// may read them. It does not touch the tile-call counter; callers that need the buttons locked
// meanwhile hold the counter themselves.
void TKommissionFr::FillTiles(TTileKind kind, std::function<void()> andThen)
{
    ClearTiles(ContainerOf(kind));
    // The form can be closed before the answer arrives; the guarded pointer then becomes null and
    // the answer is dropped.
    QPointer<TKommissionFr> self(this);
    // The filter values are copied here, so the query works with the state at the time of the
    // request and does not reach into the form.
    const int typ = int(FTyp);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    const bool pickliste = LogistikSettingsDM->IsPickliste;
    Call<TKommTilesObj>(
            [kind, typ, groupid, grouplev, pickliste](int) {
                auto res = std::make_unique<TKommTilesObj>();
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                switch (kind) {
                case TTileKind::Spediteur:
                    res->ds = lg->VersandTypen(typ, groupid, grouplev, pickliste);
                    break;
                case TTileKind::Filialen:
                    res->ds = lg->Filialen(typ, groupid, grouplev);
                    break;
                case TTileKind::Personal:
                    res->ds = lg->TerminPersonals(grouplev, groupid, pickliste);
                    break;
                case TTileKind::Pickliste:
                    res->ds = lg->OffenePickliste();
                    break;
                }
                return res;
            },
            [self, kind, andThen](TKommTilesObj *res) {
                if (!self)
                    return;
                // A later fill of the same tiles removed these; the answer of this one counts
                // as the newest, since each fill empties first.
                self->ClearTiles(self->ContainerOf(kind));
                MemTable &ds = *res->ds;
                for (ds.First(); !ds.Eof(); ds.Next()) {
                    const QString count = TileField(ds, "cnt");
                    switch (kind) {
                    case TTileKind::Spediteur:
                        self->AddTile(kind, ds.FieldByName(QStringLiteral("nr")).AsInteger(),
                                      TileField(ds, "name"), TileField(ds, "bez"), count);
                        break;
                    case TTileKind::Filialen:
                        self->AddTile(kind, ds.FieldByName(QStringLiteral("filiale")).AsInteger(),
                                      TileField(ds, "filiale"), TileField(ds, "bez"), count);
                        break;
                    case TTileKind::Personal:
                        // Staff tiles carry the staff number as tag and show the count in
                        // brackets, for example 4 as (4).
                        self->AddTile(kind, ds.FieldByName(QStringLiteral("vnr")).AsInteger(),
                                      TileField(ds, "komplettname"), QString(),
                                      QStringLiteral("(%1)").arg(count));
                        break;
                    case TTileKind::Pickliste:
                        self->AddTile(kind,
                                      ds.FieldByName(QStringLiteral("picklistenr")).AsInteger(),
                                      TileField(ds, "bez"), QString(), QString());
                        break;
                    }
                }
                self->RecalcFlowHeight();
                if (andThen)
                    andThen();
            },
            QStringLiteral("TKommissionFr FillTiles"));
}

// Locks the start and selection buttons while a server step is running. Calls nest through a
// counter, and only the change from 0 to 1 disables the buttons.
void TKommissionFr::BeginTileCall()
{
    if (fTileCalls++ == 0)
        for (QPushButton *b : {RAuswahlen, RStartKomm, Rectangle10, RStartKommFil, Rectangle31,
                               RPicklisteAuswahl, Rectangle66})
            b->setEnabled(false);
}

void TKommissionFr::EndTileCall()
{
    // The test for a positive count matters because an error handler may already have set the
    // counter to 0 while another step is still open; that step's late end then does nothing
    // instead of driving the count negative.
    if (fTileCalls > 0 && --fTileCalls == 0)
        for (QPushButton *b : {RAuswahlen, RStartKomm, Rectangle10, RStartKommFil, Rectangle31,
                               RPicklisteAuswahl, Rectangle66})
            b->setEnabled(true);
}

// --- Choosing and appending ----------------------------------------------------------------------

void TKommissionFr::ChooseSelectedItemsClick(QPushButton *button)
{
    // The click handlers test the counter as well, so a click during a running step is ignored.
    if (fTileCalls > 0)
        return;
    // The branch button has two meanings. While the flag is set, it picks the one ErloesFiliale
    // and appends nothing to the run; afterwards the same button appends branches.
    if (button == Rectangle10 && fIsErloesFilialePick) {
        const std::vector<qint32> chosen = SelectedVals(flowLayFil, false);
        if (chosen.size() != 1) {
            Questions().ShowErrorMessage(QStringLiteral("Eine ErloesFiliale auswaehlen."));
            return;
        }
        SelectedErloesFiliale = chosen.front();
        // Cleared before the branches are loaded again, so the next press on this button goes to
        // the normal append further down.
        fIsErloesFilialePick = false;
        QPointer<TKommissionFr> self(this);
        FillFilialen([self] {
            if (self)
                self->StartFilialMulti();
        });
        UpdateLayout();
        return;
    }
    if (button == RPicklisteAuswahl) {
        const std::vector<qint32> lists = SelectedVals(flowLayoutPickliste, false);
        if (lists.empty())
            Questions().ShowMessage(QStringLiteral("Nichts ausgewählt."), QStringLiteral("Info"));
        else
            CreateKommissionierungWithPickListe(lists);
        return;
    }
    if (button == RAuswahlen) {
        AppendSelected(TTileKind::Spediteur, {});
        return;
    }
    if (button == Rectangle10) {
        AppendSelected(TTileKind::Filialen, {});
        return;
    }
    // Reached by buttons not handled above: the staff choice. The numbers are copied before the
    // append, so the follow-up uses what was chosen at the click even if the tiles have changed
    // since.
    const std::vector<qint32> staff = SelectedVals(flowPersonals, false);
    if (staff.empty()) {
        ShowError(QStringLiteral("Nichts ausgewählt."));
        return;
    }
    QPointer<TKommissionFr> self(this);
    AppendSelected(TTileKind::Personal, [self, staff] {
        if (!self)
            return;
        // A pick-list run fetches its first orders right away. Other runs keep the staff numbers
        // in the form and go to the main tab to wait for input.
        if (LogistikSettingsDM->IsPickliste) {
            self->StartPicklisteKommissionierung();
            return;
        }
        // Replaces the earlier staff list, whereas StartSchnellEinsteigKomm adds to it.
        self->terminpersonals = staff;
        self->SetTab(tiMain);
        self->EInput->setFocus();
        self->UpdateAuftraegeAnzahl();
        self->UpdateLayout();
    });
}

// Sends the chosen numbers of one kind to the current run and then moves on. With andThen given,
// the caller decides the next step; without it, the kind and FTyp decide which tab follows.
// andThen runs only after the server call has succeeded.
void TKommissionFr::AppendSelected(TTileKind kind, std::function<void()> andThen)
{
    QWidget *container = ContainerOf(kind);
    // The pick-list quick start always takes every staff member.
    const bool all = kind == TTileKind::Personal && fQuickKomm;
    std::vector<qint32> selection = SelectedVals(container, all);
    // A caller with a follow-up treats no selection as all tiles. With 5 carrier tiles and none
    // selected, StartKommClick appends all 5, while the plain choice in ChooseSelectedItemsClick
    // stops with the message below.
    if (andThen && selection.empty())
        selection = SelectedVals(container, true);
    // Returns before BeginTileCall, so the counter stays balanced and andThen is not run.
    if (selection.empty()) {
        if (kind == TTileKind::Filialen)
            ShowError(QStringLiteral("Nichts ausgewählt."));
        else
            Questions().ShowMessage(QStringLiteral("Nichts ausgewählt."), QStringLiteral("Info"));
        return;
    }
    const TSessionValue &run = LogistikSettingsDM->Lagerkommissionierungnr;
    // An unset or null run number is sent as 0.
    const int lknr = run && !run->isNull() ? run->toInt() : 0;
    // Shared ownership keeps the array alive inside the lambda, which passes only a raw pointer to
    // the client.
    std::shared_ptr<TIntegerArray> values = TIntegerArray::CreateFrom(selection);
    BeginTileCall();
    QPointer<TKommissionFr> self(this);
    Call<TKommDoneObj>(
            [kind, lknr, values](int) {
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                if (kind == TTileKind::Spediteur)
                    lg->AppendVersandTypen(lknr, values.get());
                else if (kind == TTileKind::Filialen)
                    lg->AppendFilialen(lknr, values.get());
                else
                    lg->AppendPersonal(lknr, values.get());
                return std::make_unique<TKommDoneObj>();
            },
            [self, kind, andThen](TKommDoneObj *) {
                if (!self)
                    return;
                // The follow-up runs before this call's EndTileCall. If it starts another counted
                // step, the counter goes 1, 2, 1 and the buttons stay locked between the two
                // steps. Ending first would unlock them briefly.
                if (andThen) {
                    andThen();
                } else if (kind == TTileKind::Spediteur) {
                    // These transfer types need staff next, so their tab opens once the staff
                    // tiles are loaded; the others go straight to input.
                    if (self->FTyp == TUmlagerungTyp::utEPO || self->FTyp == TUmlagerungTyp::utMEPO
                        || self->FTyp == TUmlagerungTyp::utIntercompany) {
                        // FillPersonal does not count itself, so this extra begin keeps the
                        // buttons locked until its tiles are there. The matching end is in its
                        // follow-up.
                        self->BeginTileCall();
                        self->FillPersonal([self] {
                            if (!self)
                                return;
                            self->SetTab(tiTerminPersonals);
                            self->UpdateLayout();
                            self->EndTileCall();
                        });
                    } else {
                        self->SetTab(tiMain);
                        self->EInput->setFocus();
                    }
                } else if (kind == TTileKind::Filialen) {
                    // Returns have no carrier step and go straight to input; other types continue
                    // with the carrier tiles.
                    if (self->FTyp == TUmlagerungTyp::utRuecksendung) {
                        self->SetTab(tiMain);
                        self->EInput->setFocus();
                    } else {
                        self->SetTab(tiSpediteur);
                        self->FillSpediteur({});
                    }
                }
                self->UpdateLayout();
                self->EndTileCall();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // A failure ends the whole chain. Setting the counter to 1 lets the single
                // EndTileCall release the buttons, however many nested steps were open.
                self->fTileCalls = 1;
                self->EndTileCall();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr Append"));
}

// Quick start from the carrier tab: appends the selected carriers, or all if none is selected. It
// then goes to the boxes for a multi MEPO, otherwise straight to the first orders.
void TKommissionFr::StartKommClick()
{
    if (fTileCalls > 0)
        return;
    QPointer<TKommissionFr> self(this);
    if (LogistikSettingsDM->IsMultiMepo) {
        SchnellEinsteigRequested = true;
        AppendSelected(TTileKind::Spediteur, [self] {
            if (self)
                self->GotoBoxes();
        });
        return;
    }
    AppendSelected(TTileKind::Spediteur, [self] {
        if (self)
            self->StartSchnellEinsteigKomm();
    });
}

// Quick start from the branch tab. Returns append branches only; other types append branches and
// then carriers, one after the other, and start runs only when both have succeeded.
void TKommissionFr::StartKommFilClick()
{
    if (fTileCalls > 0)
        return;
    QPointer<TKommissionFr> self(this);
    auto start = [self] {
        if (!self)
            return;
        if (LogistikSettingsDM->IsMultiMepo)
            self->GotoBoxes();
        else
            self->StartSchnellEinsteigKomm();
    };
    if (FTyp == TUmlagerungTyp::utRuecksendung) {
        AppendSelected(TTileKind::Filialen, start);
        return;
    }
    AppendSelected(TTileKind::Filialen, [self, start] {
        if (self)
            self->AppendSelected(TTileKind::Spediteur, start);
    });
}

// Asks the server for the quick-start orders of the current group and passes them to ProcessData.
// Staff numbers that come back are added to terminpersonals first, so they are in place when the
// orders are processed.
void TKommissionFr::StartSchnellEinsteigKomm()
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    BeginTileCall();
    Call<TKommQuickObj>(
            [groupid, grouplev](int) {
                auto res = std::make_unique<TKommQuickObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()
                                  ->SchnelleinstiegKommissionierung(groupid, grouplev,
                                                                    res->termpers);
                return res;
            },
            [self](TKommQuickObj *res) {
                if (!self)
                    return;
                if (res->termpers)
                    for (qint32 nr : res->termpers->Values)
                        self->terminpersonals.push_back(nr);
                self->ProcessData(res->ds.get(), KommisionDataTyp::ktKommUmlagerung);
                self->EndTileCall();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fTileCalls = 1;
                self->EndTileCall();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr SchnelleinstiegKommissionierung"));
}

// --- Pick lists ----------------------------------------------------------------------------------

void TKommissionFr::PicklisteClick()
{
    // fStarting blocks a second click until the answer or an error has arrived; both paths clear
    // it.
    if (fStarting)
        return;
    FTyp = TUmlagerungTyp::utEPO;
    fQuickKomm = false;
    fStarting = true;
    ClearTiles(flowLayoutPickliste);
    QPointer<TKommissionFr> self(this);
    Call<TKommTilesObj>(
            [](int) {
                auto res = std::make_unique<TKommTilesObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->OffenePickliste();
                return res;
            },
            [self](TKommTilesObj *res) {
                if (!self)
                    return;
                // Cleared before the empty check, so the early return does not block the next
                // click.
                self->fStarting = false;
                MemTable &ds = *res->ds;
                if (ds.IsEmpty()) {
                    self->Questions().ShowErrorMessage(QStringLiteral("Keine offene Pickliste."));
                    return;
                }
                // Emptied again because other tiles may have been added to this container since
                // the request; without it, lists could appear twice.
                self->ClearTiles(self->flowLayoutPickliste);
                for (ds.First(); !ds.Eof(); ds.Next())
                    self->AddTile(TTileKind::Pickliste,
                                  ds.FieldByName(QStringLiteral("picklistenr")).AsInteger(),
                                  TileField(ds, "bez"), QString(), QString());
                self->SetTab(tiPickliste);
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fStarting = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr OffenePickliste"));
}

// Starts the chosen pick lists as a quick start. fQuickKomm is set only after the empty check, so
// a click without a selection leaves it unchanged.
void TKommissionFr::PicklisteStartClick()
{
    if (fTileCalls > 0)
        return;
    const std::vector<qint32> lists = SelectedVals(flowLayoutPickliste, false);
    if (lists.empty()) {
        Questions().ShowMessage(QStringLiteral("Nichts ausgewählt."), QStringLiteral("Info"));
        return;
    }
    fQuickKomm = true;
    CreateKommissionierungWithPickListe(lists);
}

// Creates a run from the given pick lists, makes it the current run and loads its carriers. The
// buttons stay locked from the request until the carrier tiles are there and the group is
// selected.
void TKommissionFr::CreateKommissionierungWithPickListe(const std::vector<qint32> &numbers)
{
    std::shared_ptr<TIntegerArray> lists = TIntegerArray::CreateFrom(numbers);
    BeginTileCall();
    QPointer<TKommissionFr> self(this);
    Call<TKommRunObj>(
            [lists](int) {
                auto res = std::make_unique<TKommRunObj>();
                res->nr = ClientModule2->GetLogistikMethodsDMClient()
                                  ->CreateKommissionierungWithPickListe(lists.get());
                return res;
            },
            [self](TKommRunObj *res) {
                if (!self)
                    return;
                // Both session values must be set before FillSpediteur: FillTiles reads
                // IsPickliste for its query, and AppendSelected reads the run number.
                LogistikSettingsDM->IsPickliste = true;
                LogistikSettingsDM->Lagerkommissionierungnr = QVariant(res->nr);
                // The quick start appends the carrier tiles: it waits for them.
                self->FillSpediteur([self] {
                    if (!self)
                        return;
                    self->GroupSelect(TVelkoraGroup::Create(-1, -1, QString()));
                    self->UpdateLayout();
                    self->EndTileCall();
                });
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // Reset because AppendSelected would otherwise keep taking all staff in a later
                // normal start.
                self->fQuickKomm = false;
                self->fTileCalls = 1;
                self->EndTileCall();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr CreateKommissionierungWithPickListe"));
}

// Runs the pick-list quick start as a chain: append carriers, load staff, append all staff, fetch
// the first orders. Starting from 0, the counter moves between 1 and 2 and returns to 0 only after
// the last step, so the buttons stay locked throughout.
void TKommissionFr::StartQuickPicklisteKomm()
{
    QPointer<TKommissionFr> self(this);
    AppendSelected(TTileKind::Spediteur, [self] {
        if (!self)
            return;
        self->BeginTileCall();
        self->FillPersonal([self] {
            if (!self)
                return;
            // Must wait for the staff tiles, since AppendSelected reads its numbers from them.
            self->AppendSelected(TTileKind::Personal, [self] {
                if (self)
                    self->StartPicklisteKommissionierung();
            });
            self->EndTileCall();
        });
    });
}

// Fetches the next orders of the pick list for the current group and shows them through
// ProcessData. Both the manual staff choice and the quick start end here.
void TKommissionFr::StartPicklisteKommissionierung()
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    BeginTileCall();
    Step(
            QStringLiteral("NextPicklisteFahrbefehle"),
            [groupid, grouplev] {
                return ClientModule2->GetLogistikMethodsDMClient()->NextPicklisteFahrbefehle(
                        groupid, grouplev);
            },
            [self](MemTable *ds) {
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                self->EndTileCall();
            },
            [self](const Exception &e) {
                self->fTileCalls = 1;
                self->EndTileCall();
                self->ExceptionHandling(e);
            });
}

// Sends the entered code to the server as confirmation and processes the orders that come back.
// finish is called on success and on error, so the caller can take the next input either way.
void TKommissionFr::HandlePicklisteInput(const QString &aLPOrEAN, TFinish finish)
{
    ArchiveCurrentArtikel();
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    Step(
            QStringLiteral("KommissionPicklisteBestaetige"),
            [aLPOrEAN, groupid, grouplev] {
                return ClientModule2->GetLogistikMethodsDMClient()->KommissionPicklisteBestaetige(
                        aLPOrEAN, groupid, grouplev);
            },
            [self, finish](MemTable *ds) {
                // Set only around ProcessData, so the flag is seen during this processing and not
                // by later calls.
                self->fAnotherArtikelInProgress = true;
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                self->fAnotherArtikelInProgress = false;
                finish();
            },
            [self, finish](const Exception &e) {
                self->ShowError(self->InnerExceptionText(e));
                finish();
            });
}

// Reports a shortage quantity for the current pick-list order. The quantity is stored in the form
// before the request and reset to null if the server refuses it, so a failed report leaves no
// value behind.
void TKommissionFr::ProcessFehlbestand_Pickliste(const QVariant &amenge, TFinish finish)
{
    FFehlBestand = amenge;
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    // The request passes a raw pointer, so the lambda shares ownership to keep the value alive
    // until it has run.
    auto menge = std::make_shared<TNullableDouble>(amenge);
    Step(
            QStringLiteral("FehlBestand_Pickliste"),
            [menge, groupid, grouplev] {
                return ClientModule2->GetLogistikMethodsDMClient()->FehlBestand_Pickliste(
                        menge.get(), groupid, grouplev);
            },
            [self, finish](MemTable *ds) {
                // The shortage mode is switched off before the next orders are processed, so
                // ProcessData already sees the normal state.
                LogistikSettingsDM->FehlBestand = QVariant(false);
                self->ProcessData(ds, KommisionDataTyp::ktKommUmlagerung);
                finish();
            },
            [self, finish](const Exception &e) {
                self->FFehlBestand = QVariant();
                self->ExceptionHandling(e);
                finish();
            });
}

// Skips the current transfer on the server and hands the returned table to PassArrived instead of
// ProcessData. finish follows on both paths.
void TKommissionFr::PicklisteSkip(TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    // The pick list's own skip: the excluded transfers of order picking stay as they are.
    Step(
            QStringLiteral("UeberspringenCurrentPicklisteUmlagerung"),
            [groupid, grouplev] {
                return ClientModule2->GetLogistikMethodsDMClient()
                        ->UeberspringenCurrentPicklisteUmlagerung(groupid, grouplev);
            },
            [self, finish](MemTable *ds) {
                self->PassArrived(ds);
                finish();
            },
            [self, finish](const Exception &e) {
                self->ExceptionHandling(e);
                finish();
            });
}
