/*
 * Sends what the user inserts, moves, sizes or deletes in the planner to the server and settles
 * the planner once the answer comes. DataInteger ties an item to its appointment; while it is zero
 * or less, a move or a deletion sends nothing. fPlaced remembers the times the server last took,
 * so a refused move can be undone. As the view may reload before an answer arrives, the answers to
 * inserts and moves check StillShown before touching their item.
 */
#include "app/appointments/AnsichtBaseFr.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "app/appointments/CalendarInterfaces.h"
#include "framework/Exception.h"
#include "gui/framework/UserQuestions.h"
#include "shared/TerminDSShared.h"

#include <QPointer>

// Editing appointments in a view's planner: inserting after a selection, moving, resizing and
// deleting, each written to the server at once. What the server refuses goes back to how the
// server has it.

namespace {

struct TInsertedNumber
{
    int nr = 0;
};
struct TPlannerChangeDone
{
};

// A date-time entry with the planner's day number as it stands.
TTerminFieldValue PlannerDateTime(TTerminField field, double dayNumber)
{
    // Type and number are set directly on an empty entry, so the day number needs no conversion:
    // 45000.5 stays 45000.5, half a day into day 45000.
    TTerminFieldValue entry = TTerminFieldValue::Create(field, QVariant());
    entry.value.typ = TValueType::vtDateTime;
    entry.value.numvalue = dayNumber;
    return entry;
}

// The text the user typed into the insert dialog: the planner keeps it escaped for its markup.
QString InsertDialogText(QString markup)
{
    // The ampersand comes last. A typed "&lt;" is kept as "&amp;lt;" and comes back as "&lt;";
    // with the ampersand first it would turn into "<".
    return markup.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

void TAnsichtBaseFr::SetIsEditable(bool value)
{
    fEditable = value;
    fplanner->BeginUpdate();
    for (int i = 0; i < fplanner->ItemCount(); ++i) {
        TPlannerItem *item = fplanner->Item(i);
        item->Editable = value;
        item->Deletable = value;
        item->Movable = value;
        item->Sizeable = value;
    }
    fplanner->EndUpdate();
    SetInsertAllowed(value);
}

void TAnsichtBaseFr::SetInsertAllowed(bool allowed)
{
    fInsertAllowed = allowed;
}

void TAnsichtBaseFr::BeforeOpenInsertDialog(bool &allow)
{
    // The new appointment is created for the selected staff, so at least one must be selected.
    allow = fEditable && !fInserting && fPersProvider && !fPersProvider->GetSelectedNR().empty();
}

// The pointer is only compared, not followed, so the item may already be deleted. Both tests are
// needed: after a reload a new item could sit at the old address, which the generation catches,
// while an item removed within the same load is missed by the search.
bool TAnsichtBaseFr::StillShown(TPlannerItem *item, int generation) const
{
    if (generation != fLoadGeneration)
        return false;
    for (int i = 0; i < fplanner->ItemCount(); ++i)
        if (fplanner->Item(i) == item)
            return true;
    return false;
}

void TAnsichtBaseFr::ReturnToPlace(TPlannerItem *item)
{
    const auto placed = fPlaced.constFind(item);
    if (placed == fPlaced.cend())
        return;
    item->StartTime = placed->start;
    item->EndTime = placed->end;
    fplanner->BeginUpdate();
    fplanner->EndUpdate();
}

void TAnsichtBaseFr::AfterInsertItem(TPlannerItem *item)
{
    // The planner already holds the item when this runs, so it is taken out again when nothing
    // will be sent for it.
    if (!fEditable || !fPersProvider) {
        fplanner->RemoveItem(item);
        return;
    }
    item->Movable = item->Sizeable = item->Deletable = fEditable;
    item->Editable = false;
    const std::vector<int> checked = fPersProvider->GetSelectedNR();
    const std::vector<qint32> personal(checked.begin(), checked.end());
    const std::vector<TTerminFieldValue> fields{
            TTerminFieldValue::Create(TTerminField::tfBezeichnung, item->Title),
            TTerminFieldValue::Create(TTerminField::tfInfo, InsertDialogText(item->Text)),
            PlannerDateTime(TTerminField::tfBeginn, item->StartTime),
            PlannerDateTime(TTerminField::tfEnde, item->EndTime)};
    fInserting = true;
    const int generation = fLoadGeneration;
    QPointer<TAnsichtBaseFr> self(this);
    Call<TInsertedNumber>(
            [fields, personal](int) {
                const auto editor = TTerminFieldsEditor::CreateFrom(fields);
                const auto staff = TIntegerArray::CreateFrom(personal);
                const auto none = TIntegerArray::CreateFrom({});
                auto answer = std::make_unique<TInsertedNumber>();
                answer->nr = ClientModule2->GetTerminenMethodsDMClient()->CreateTermin(
                        editor.get(), staff.get(), none.get(), none.get(), none.get(), none.get(),
                        nullptr);
                return answer;
            },
            [self, item, generation](TInsertedNumber *answer) {
                // Cleared ahead of the early return, or a reload during the insert would keep the
                // insert dialog blocked.
                self->fInserting = false;
                if (!answer || !self->StillShown(item, generation))
                    return;
                item->DataInteger = answer->nr;
                self->fPlaced.insert(item, {item->StartTime, item->EndTime});
            },
            [self, item, generation](const Exception &e) {
                self->fInserting = false;
                // What the server did not take is not shown as if it were there.
                if (self->StillShown(item, generation)) {
                    // The map is keyed by address, so the entry goes with the item; left behind,
                    // it could be taken for the place of a later item.
                    self->fPlaced.remove(item);
                    self->fplanner->RemoveItem(item);
                }
                self->ExceptionHandling(e);
            },
            QStringLiteral("termine insert"));
}

void TAnsichtBaseFr::AfterMoveOrSizeItem(TPlannerItem *item)
{
    if (!fEditable)
        return;
    const int nr = item->DataInteger;
    // An item still waiting for its number has nothing on the server to move yet.
    if (nr <= 0) {
        ReturnToPlace(item);
        return;
    }
    // The item already has its new times here while fPlaced still has the old ones. Dragged from
    // 9-10 to 11-12, it shows 11-12 during the call; success records 11-12, a refusal writes 9-10
    // back.
    const double start = item->StartTime;
    const double end = item->EndTime;
    const int generation = fLoadGeneration;
    QPointer<TAnsichtBaseFr> self(this);
    Call<TPlannerChangeDone>(
            [nr, start, end](int) {
                const auto editor = TTerminFieldsEditor::CreateFrom(
                        {PlannerDateTime(TTerminField::tfBeginn, start),
                         PlannerDateTime(TTerminField::tfEnde, end)});
                ClientModule2->GetTerminenMethodsDMClient()->EditTermin(nr, editor.get());
                return std::make_unique<TPlannerChangeDone>();
            },
            [self, item, generation, start, end](TPlannerChangeDone *) {
                // Records the times that were sent, not the item's present ones, which may have
                // changed since.
                if (self->StillShown(item, generation))
                    self->fPlaced.insert(item, {start, end});
            },
            [self, item, generation](const Exception &e) {
                if (self->StillShown(item, generation))
                    self->ReturnToPlace(item);
                self->ExceptionHandling(e);
            },
            QStringLiteral("termine edit"));
}

void TAnsichtBaseFr::BeforeDeleteItem(TPlannerItem *item, bool &allow)
{
    // The planner never removes an item itself: it goes once the server has deleted it.
    allow = false;
    // fTermToDelete also serves as a lock: while it is not -1, a question or deletion is pending
    // and a further request is ignored. A no, a refusal or InnerDeleteItem frees it.
    if (!fEditable || fTermToDelete != -1 || item->DataInteger <= 0)
        return;
    fTermToDelete = item->DataInteger;
    QPointer<TAnsichtBaseFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Löschen?"), [self](bool yes) {
        // The question can be answered after the view has been destroyed; self is null then.
        if (!self)
            return;
        if (yes)
            self->DeleteTermin(self->fTermToDelete);
        else
            self->fTermToDelete = -1;
    });
}

void TAnsichtBaseFr::DeleteTermin(int anr, std::function<void()> deleted)
{
    fTermToDelete = anr;
    QPointer<TAnsichtBaseFr> self(this);
    Call<TPlannerChangeDone>(
            [anr](int) {
                ClientModule2->GetTerminenMethodsDMClient()->DeleteTermin(anr);
                return std::make_unique<TPlannerChangeDone>();
            },
            [self, anr, deleted](TPlannerChangeDone *) {
                // The items are found by number, so this also works after a reload. The callback
                // runs afterwards, with the items gone and fTermToDelete back at -1.
                self->InnerDeleteItem(anr);
                if (deleted)
                    deleted();
            },
            [self](const Exception &e) {
                self->fTermToDelete = -1;
                self->ExceptionHandling(e);
            },
            QStringLiteral("termine delete"));
}

void TAnsichtBaseFr::InnerDeleteItem(int anr)
{
    // In the staff views an appointment of several staff members has an item for each.
    fplanner->BeginUpdate();
    // Runs backwards because a removal moves the later items down: going forwards, removing item 1
    // would put item 2 in its place and the loop would step over it.
    for (int i = fplanner->ItemCount() - 1; i >= 0; --i) {
        TPlannerItem *item = fplanner->Item(i);
        if (item->DataInteger != anr)
            continue;
        fPlaced.remove(item);
        // The key also holds the staff member, so the item is searched by value. All three maps
        // drop the pointer before RemoveItem takes the item away.
        for (auto it = FItemsDict.begin(); it != FItemsDict.end();)
            it = it.value() == item ? FItemsDict.erase(it) : std::next(it);
        if (FItemsByNr.value(anr) == item)
            FItemsByNr.remove(anr);
        fplanner->RemoveItem(item);
    }
    fplanner->EndUpdate();
    fTermToDelete = -1;
}
