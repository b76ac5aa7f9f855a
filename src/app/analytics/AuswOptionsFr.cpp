/*
 * Builds the option panels of the group analyses, loads their choice lists and copies the user's
 * choices out for a load. The constructor creates the controls and starts the channel tree; Init
 * later gathers works and callbacks through AddLoads and runs them as one call. Each callback
 * fills the control that belongs to the work at the same position. Two flags record the two
 * arrivals, and Reported tells the owner once both are set. Values then reads the controls, with
 * derived panels adding their part through ReadValues.
 */
#include "app/analytics/AuswOptionsFr.h"

#include "api/ClientModule2.h"
#include "framework/Exception.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

// --- TAuswOptionsBaseFr ---------------------------------------------------------------------

TAuswOptionsBaseFr::TAuswOptionsBaseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // resizeEvent uses flayout without a null check, so it is set before anything else in the
    // constructor.
    auto *layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    flayout = layout;
    layout->setContentsMargins(4, 4, 4, 4);
    VertriebskanaeleFr1 = new TVertriebskanaeleFr(this);
    VertriebskanaeleFr1->setObjectName(QStringLiteral("VertriebskanaeleFr1"));
    layout->addWidget(VertriebskanaeleFr1, 1);
    LChildrenOptions = new QWidget(this);
    LChildrenOptions->setObjectName(QStringLiteral("LChildrenOptions"));
    fform = new QFormLayout(LChildrenOptions);
    fform->setRowWrapPolicy(QFormLayout::WrapLongRows);
    layout->addWidget(LChildrenOptions, 1);

    // The handler is attached before Init, so a tree that finishes at once is still noticed.
    VertriebskanaeleFr1->SetOnInit([this](QObject *) { VKInitFinished(); });
    VertriebskanaeleFr1->Init();
}

TAuswOptionsBaseFr::~TAuswOptionsBaseFr() = default;

// A width of 599 stacks the two parts, 600 puts them side by side.
void TAuswOptionsBaseFr::resizeEvent(QResizeEvent *event)
{
    // On a phone the choices go below the channel tree rather than beside it.
    flayout->setDirection(width() < 600 ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    TVelkoraFr::resizeEvent(event);
}

// This cannot move into the constructor: AddLoads is virtual, and during base construction neither
// the derived override nor the derived controls would be there.
void TAuswOptionsBaseFr::Init()
{
    // A second call returns here, so the lists are not loaded again over choices the user has
    // made.
    if (finitstarted)
        return;
    finitstarted = true;
    std::vector<TLoadAction> actions;
    std::vector<TLoadCallback> callbacks;
    AddLoads(actions, callbacks);
    // Works and callbacks are paired by index alone, so an override that adds one without the
    // other would break the pairing.
    VASSERT(!actions.empty() && actions.size() == callbacks.size());
    std::vector<TSimpleCode<TLoadResult>> works;
    for (TLoadAction &action : actions)
        works.push_back([action](int) { return action(); });
    // The callbacks are captured by copy because the local vector is gone once Init returns.
    Call<TLoadResult>(std::move(works),
                      [this, callbacks](const std::vector<TLoadResult *> &results) {
                          // A result that is not there is passed as null, so every callback has to
                          // accept null.
                          for (size_t i = 0; i < callbacks.size(); ++i)
                              callbacks[i](i < results.size() ? results[i] : nullptr);
                          // Set after the last callback, so a ready panel has its lists filled in.
                          finitfinished = true;
                          Reported();
                      });
}

void TAuswOptionsBaseFr::VKInitFinished()
{
    fvkinitfinished = true;
    Reported();
}

// The event has to be assigned before the later load arrives, because nothing calls this again
// afterwards.
void TAuswOptionsBaseFr::Reported()
{
    // Readiness is told once, when the later of the two loads has arrived.
    if (freported || !IsReady() || !fOnIsInitialized)
        return;
    // Marked before the call, so a handler that leads back here does not report a second time.
    freported = true;
    fOnIsInitialized();
}

// The event fires without comparing the choices, so leaving an unchanged panel tells the owner as
// well.
void TAuswOptionsBaseFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    handled = true;
    closeMe = true;
    if (fOnChanged)
        fOnChanged();
}

// Starts from the defaults of the struct, so choices a panel does not have keep them: a panel
// without a row count still sends rows as 15.
TAuswOptionValues TAuswOptionsBaseFr::Values() const
{
    TAuswOptionValues values;
    values.vk = GetVertriebskanaele();
    ReadValues(values);
    return values;
}

std::vector<qint32> TAuswOptionsBaseFr::GetVertriebskanaele() const
{
    return VertriebskanaeleFr1->GetChecked();
}

void TAuswOptionsBaseFr::AddLoads(std::vector<TLoadAction> &actions,
                                  std::vector<TLoadCallback> &callbacks)
{
    // The base has no list of its own; one empty work keeps the multi-call and its completion.
    actions.push_back([] { return std::make_unique<TLoadResult>(); });
    // Does nothing, but keeps both lists the same length, so that derived entries line up from
    // position 1.
    callbacks.push_back([](TLoadResult *) {});
}

void TAuswOptionsBaseFr::ReadValues(TAuswOptionValues &) const {}

// Without a caption the control spans both columns of the form, which suits the selection lists.
void TAuswOptionsBaseFr::AddRow(const QString &caption, QWidget *control)
{
    if (caption.isEmpty())
        fform->addRow(control);
    else
        fform->addRow(caption, control);
}

QComboBox *TAuswOptionsBaseFr::NewCombo(const QString &name)
{
    auto *combo = new QComboBox(LChildrenOptions);
    combo->setObjectName(name);
    return combo;
}

QSpinBox *TAuswOptionsBaseFr::NewNumberBox(const QString &name, int minimum, int maximum, int value)
{
    auto *box = new QSpinBox(LChildrenOptions);
    box->setObjectName(name);
    // The range comes before the value, because a spin box clamps to its current range: with the
    // default maximum of 99, a larger start value would be cut.
    box->setRange(minimum, maximum);
    box->setSingleStep(1);
    box->setValue(value);
    return box;
}

TCustomSelFr *TAuswOptionsBaseFr::NewMultiSel(const QString &name)
{
    auto *list = new TCustomSelFr(LChildrenOptions);
    list->setObjectName(name);
    list->SetIsMultiSelectDisabled(false);
    list->setMinimumHeight(200);
    return list;
}

// The work holds its own copy of the code and touches no widget, so it does not depend on the
// panel's controls while it runs.
TAuswOptionsBaseFr::TLoadAction TAuswOptionsBaseFr::ComboItemsWork(const QString &code)
{
    return [code] {
        auto result = std::make_unique<TLoadResult>();
        result->items = CurrentClientModule2().GetAuswertungMethodsDMClient()->ComboItems(code);
        return result;
    };
}

// select counts the entries offered, not those received: for the values "1", "x" and "3" the
// second is dropped, and select 1 lands on 3. A null list leaves the combo empty.
void TAuswOptionsBaseFr::FillCombo(QComboBox *combo, const TKeyValueList *items, int select)
{
    combo->clear();
    if (items)
        for (const auto &pair : items->Values) {
            // A null pair leaves ok false and is skipped like a value that is no number.
            bool ok = false;
            const int number = pair ? pair->Value.trimmed().toInt(&ok) : 0;
            // An entry whose value is no number cannot be sent back; it is not offered.
            if (ok)
                combo->addItem(pair->Key, number);
        }
    // Needed for -1 too, since a combo selects its first entry by itself when it is added to an
    // empty list.
    combo->setCurrentIndex(select >= 0 && select < combo->count() ? select : -1);
}

// Without the index check an empty selection would read as 0, which can be a real entry value, as
// in the weekday choice.
int TAuswOptionsBaseFr::ComboNumber(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

namespace {

// A missing result leaves the list as it was; selectAll decides whether the new entries start
// selected.
TAuswOptionsBaseFr::TLoadCallback IntoMultiSel(TCustomSelFr *list, bool selectAll)
{
    return [list, selectAll](TAuswOptionsBaseFr::TLoadResult *r) {
        if (r && r->items)
            list->AddItems(*r->items, selectAll);
    };
}

// A missing result still goes to FillCombo, which empties the combo and leaves it without a
// selection.
TAuswOptionsBaseFr::TLoadCallback IntoCombo(QComboBox *combo, int select)
{
    return [combo, select](TAuswOptionsBaseFr::TLoadResult *r) {
        TAuswOptionsBaseFr::FillCombo(combo, r ? r->items.get() : nullptr, select);
    };
}

int Rounded(const QSpinBox *box)
{
    return int(std::nearbyint(box->value()));
}

} // namespace

// --- The derived panels -----------------------------------------------------------------------

TFabrikatOptionsFr::TFabrikatOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CSort = NewCombo(QStringLiteral("CSort"));
    AddRow(QStringLiteral("Sortieren"), CSort);
    // The start value of 15 matches the default of rows in TAuswOptionValues.
    NumberBox1 = NewNumberBox(QStringLiteral("NumberBox1"), 0, 200, 15);
    AddRow(QStringLiteral("Max.Anzahl"), NumberBox1);
}

void TFabrikatOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                  std::vector<TLoadCallback> &callbacks)
{
    // The base goes first in each override, which fixes the positions the derived works and
    // callbacks share.
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAFAB")));
    // The make analysis starts on the second sort order.
    callbacks.push_back(IntoCombo(CSort, 1));
}

void TFabrikatOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // With fewer than two sort orders the preselection finds no entry, and -1 is sent until the
    // user picks one.
    values.sortId = ComboNumber(CSort);
    values.rows = Rounded(NumberBox1);
}

// The make panel's constructor runs first, so its sort and count rows stand above this list.
TVerkauferOptionsFr::TVerkauferOptionsFr(QWidget *owner)
    : TFabrikatOptionsFr(owner)
{
    CustomSelFr1 = NewMultiSel(QStringLiteral("CustomSelFr1"));
    AddRow(QString(), CustomSelFr1);
}

void TVerkauferOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                   std::vector<TLoadCallback> &callbacks)
{
    // Calls the direct parent, not the common base, so the sort orders are loaded too: the works
    // are the empty one, GAFAB and GAVPM.
    TFabrikatOptionsFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAVPM")));
    callbacks.push_back(IntoMultiSel(CustomSelFr1, false));
}

void TVerkauferOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // Without this call sortId and rows would stay at their defaults whatever the user chose.
    TFabrikatOptionsFr::ReadValues(values);
    for (int v : CustomSelFr1->SelectedIntegerValues())
        values.modelle.push_back(v);
}

TFrequenzOptionsFr::TFrequenzOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CTyp = NewCombo(QStringLiteral("CTyp"));
    // The two entries are fixed here; their numbers 0 and 1 are what CTypChange and ReadValues
    // compare with.
    CTyp->addItem(QStringLiteral("Wochentage"), 0);
    CTyp->addItem(QStringLiteral("Stunden"), 1);
    CTyp->setCurrentIndex(0);
    AddRow(QStringLiteral("Typ"), CTyp);
    LDay = NewMultiSel(QStringLiteral("LDay"));
    AddRow(QString(), LDay);
    LHour = NewMultiSel(QStringLiteral("LHour"));
    AddRow(QString(), LHour);
    LHour->hide();
    // Connected last: adding the first entry already changes the index, and the handler would then
    // use lists that are not yet created.
    connect(CTyp, &QComboBox::currentIndexChanged, this, [this] { CTypChange(); });
}

void TFrequenzOptionsFr::CTypChange()
{
    const int tag = ComboNumber(CTyp);
    LDay->setVisible(tag == 0);
    LHour->setVisible(tag == 1);
}

void TFrequenzOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                  std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAFID")));
    // Both lists start fully selected, the hidden one included.
    callbacks.push_back(IntoMultiSel(LDay, true));
    actions.push_back(ComboItemsWork(QStringLiteral("GAFIH")));
    callbacks.push_back(IntoMultiSel(LHour, true));
}

void TFrequenzOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // Anything but hours, including no selection, is sent as weekdays, so this value never becomes
    // -1.
    values.hoursOrDays = ComboNumber(CTyp) == 1 ? 1 : 0;
    values.days = LDay->SelectedStringValues();
    values.hours = LHour->SelectedStringValues();
}

// The code is stored because the load is composed later, when Init calls AddLoads.
TTypOptionsFr::TTypOptionsFr(QWidget *owner, const QString &code)
    : TAuswOptionsBaseFr(owner)
    , fcode(code)
{
    CTyp = NewCombo(QStringLiteral("CTyp"));
    AddRow(QStringLiteral("Typ"), CTyp);
}

void TTypOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                             std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(fcode));
    callbacks.push_back(IntoCombo(CTyp, 0));
}

void TTypOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // An empty answer leaves the combo without a selection, and typ is sent as -1.
    values.typ = ComboNumber(CTyp);
}

// Differs from its parent only in the code of the list it loads.
TFilialOptionsFr::TFilialOptionsFr(QWidget *owner)
    : TTypOptionsFr(owner, QStringLiteral("GAFIL"))
{}

TVerkProvOptionsFr::TVerkProvOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CTyp = NewCombo(QStringLiteral("CTyp"));
    AddRow(QStringLiteral("Typ"), CTyp);
    CustomSelFr1 = NewMultiSel(QStringLiteral("CustomSelFr1"));
    AddRow(QString(), CustomSelFr1);
}

// The lists load in another order than the rows appear; what counts is that each callback directly
// follows its own work.
void TVerkProvOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                  std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAVPM")));
    callbacks.push_back(IntoMultiSel(CustomSelFr1, false));
    actions.push_back(ComboItemsWork(QStringLiteral("GAVPT")));
    callbacks.push_back(IntoCombo(CTyp, 0));
}

void TVerkProvOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    values.typ = ComboNumber(CTyp);
    // Values passes in a fresh struct, so modelle starts empty and holds just the selected
    // numbers; with no selection it stays empty.
    for (int v : CustomSelFr1->SelectedIntegerValues())
        values.modelle.push_back(v);
}

TPLZOptionsFr::TPLZOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CSort = NewCombo(QStringLiteral("CSort"));
    AddRow(QStringLiteral("Sort"), CSort);
}

void TPLZOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                             std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAPLZ")));
    callbacks.push_back(IntoCombo(CSort, 0));
}

// Fills sort, not the sortId that the make panel fills.
void TPLZOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    values.sort = ComboNumber(CSort);
}

TArtRankOptionsFr::TArtRankOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CTage = NewCombo(QStringLiteral("CTage"));
    AddRow(QStringLiteral("Tage"), CTage);
    CTyp = NewCombo(QStringLiteral("CTyp"));
    AddRow(QStringLiteral("Typ"), CTyp);
    // At least 1 can be chosen here, unlike the make panel's count, which may be 0; the start
    // value of 20 matches the default of top.
    NTop = NewNumberBox(QStringLiteral("NTop"), 1, 5000, 20);
    AddRow(QStringLiteral("Top"), NTop);
}

// Type and days are separate works in one call, so the panel becomes ready only after both combos
// are filled.
void TArtRankOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                 std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("GAARTYP")));
    callbacks.push_back(IntoCombo(CTyp, 0));
    actions.push_back(ComboItemsWork(QStringLiteral("GAARTAG")));
    callbacks.push_back(IntoCombo(CTage, 0));
}

void TArtRankOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    values.typ = ComboNumber(CTyp);
    values.tage = ComboNumber(CTage);
    values.top = Rounded(NTop);
}

TAlterstruktOptionsFr::TAlterstruktOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CustomSelFr1 = NewMultiSel(QStringLiteral("CustomSelFr1"));
    AddRow(QString(), CustomSelFr1);
}

void TAlterstruktOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                                     std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    actions.push_back(ComboItemsWork(QStringLiteral("FAB")));
    // Starts with all entries selected, so an untouched panel sends the complete list.
    callbacks.push_back(IntoMultiSel(CustomSelFr1, true));
}

void TAlterstruktOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // These values are sent as text, so entries that are no numbers are kept, unlike in the
    // combos.
    values.fabrikat = CustomSelFr1->SelectedStringValues();
}

TPlanOptionsFr::TPlanOptionsFr(QWidget *owner)
    : TAuswOptionsBaseFr(owner)
{
    CPlan = NewCombo(QStringLiteral("CPlan"));
    AddRow(QStringLiteral("Plan"), CPlan);
}

void TPlanOptionsFr::AddLoads(std::vector<TLoadAction> &actions,
                              std::vector<TLoadCallback> &callbacks)
{
    TAuswOptionsBaseFr::AddLoads(actions, callbacks);
    // Plans come as a table instead of a key-value list, so this panel brings its own work and
    // callback rather than the shared helpers.
    actions.push_back([] {
        auto result = std::make_unique<TLoadResult>();
        result->table = CurrentClientModule2().GetAuswertungMethodsDMClient()->Plans();
        return result;
    });
    // Clearing first means a missing result leaves an empty combo.
    callbacks.push_back([this](TLoadResult *r) {
        CPlan->clear();
        if (r && r->table) {
            MemTable &t = *r->table;
            // Goes back to the first row before reading, so the loop does not depend on where the
            // table's cursor stood.
            for (t.First(); !t.Eof(); t.Next())
                CPlan->addItem(t.FieldByName(QStringLiteral("name")).AsString(),
                               t.FieldByName(QStringLiteral("value")).AsInteger());
        }
        // No plan is chosen until the user picks one.
        CPlan->setCurrentIndex(-1);
    });
}

void TPlanOptionsFr::ReadValues(TAuswOptionValues &values) const
{
    // Stays -1 until a plan is picked, even when the list holds a single plan.
    values.plan = ComboNumber(CPlan);
}
