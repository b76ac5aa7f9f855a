/*
 * Carries an appointment from the edited row vtData to the server, or takes the edits back. A save
 * goes from the button through the rights check to DoApplyClick, which posts the row, validates it
 * and hands over to ProcessInsert or ProcessEdit according to fMode. Both first copy what they
 * need out of the row and the list widgets, and the works that call the server see only these
 * copies. IsSaving keeps a second save out while one is running, and fDeleting does the same for
 * deleting.
 */
#include "app/appointments/TerminDetailFr.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "app/appointments/CustomSelBelegFr.h"
#include "app/appointments/TerminserieFr.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <atomic>

// Saving, cancelling and deleting: the bottom bar's "Speichern", "Abbrechen" and "Löschen" and
// the popup's buttons.

namespace {

const QString kNoRightText = QStringLiteral("Sie haben dazu kein Recht.");
const QString kInfoCaption = QStringLiteral("Info");

// What a saving work hands back.
struct TCreatedNumber
{
    int nr = 0;
};
// The edit works have nothing to report, but each still has to return an object of some type.
struct TBatchDone
{
};

// Copies the numbers out of the list widget, so a work can use them without touching the widget.
std::vector<qint32> LinkNumbers(const TCustomSelFr *list)
{
    const QList<int> values = list->GetAllIntValues();
    return std::vector<qint32>(values.begin(), values.end());
}

// A date-time entry with the day number exactly as stored (a lead time of minus one second
// included), without a round trip through a calendar date.
TTerminFieldValue DayNumberEntry(TTerminField field, const QVariant &dayNumber)
{
    // Created without a value, so a null or invalid day number goes out as an empty entry.
    // Otherwise type and number are set directly below, and minus one second stays -1/86400, about
    // -0.0000116.
    TTerminFieldValue entry = TTerminFieldValue::Create(field, QVariant());
    if (dayNumber.isNull() || !dayNumber.isValid())
        return entry;
    entry.value.typ = TValueType::vtDateTime;
    entry.value.numvalue = dayNumber.toDouble();
    return entry;
}

} // namespace

// The edit batch's works note here, on their worker threads, when they start, end and fail. The
// batch is over once one failed and none runs any more: the works not yet started are skipped.
struct TTerminDetailFr::TEditBatch
{
    std::atomic<int> running{0};
    std::atomic<bool> failed{false};

    // A batch that succeeds is never over in this sense; its completion handler in ProcessEdit
    // clears fEditBatch instead. Before the first work starts, failed is still false, so the batch
    // already counts as saving.
    bool Over() const { return failed.load() && running.load() == 0; }
};

bool TTerminDetailFr::IsSaving() const
{
    // An insert is tracked by a flag, an edit by its batch. A failed batch stays in fEditBatch,
    // and Over keeps that leftover from blocking the next save.
    return fInserting || (fEditBatch && !fEditBatch->Over());
}

void TTerminDetailFr::btnSaveClick()
{
    if (IsSaving())
        return;
    if (fMode == TCurrentMode::Insert) {
        const QVariant kategorie = Value("kategorie");
        std::vector<int> personal;
        for (int nr : CSPersonal->GetAllIntValues())
            personal.push_back(nr);
        // The right depends on the category and the chosen staff. Without TerminSettingsDM it
        // cannot be checked, and the insert is refused too. A refusal leaves the entries on the
        // screen.
        if (TerminSettingsDM && TerminSettingsDM->CanInsertTermin(kategorie.toInt(), personal))
            DoApplyClick();
        else
            Questions().ShowMessage(kNoRightText, kInfoCaption);
        return;
    }
    if (fMode != TCurrentMode::Editing)
        return;
    if (fRights.verschieben) {
        DoApplyClick();
        return;
    }
    // Without the right to move an appointment keeps its start or starts earlier.
    const QVariant beginn = Value("beginn");
    const MemField *loaded = vtOriginalData.Active() && !vtOriginalData.IsEmpty()
                                     ? vtOriginalData.FindField(QStringLiteral("beginn"))
                                     : nullptr;
    // Day numbers grow with time: with a loaded start of 45000.5, a new start of 45000.25 is saved
    // and 45000.75 is refused. A start missing on either side is refused as well. Unlike a refused
    // insert, this one drops the edits through DoCancelClick.
    if (loaded && !loaded->IsNull() && !beginn.isNull()
        && beginn.toDouble() <= loaded->AsDateTime()) {
        DoApplyClick();
        return;
    }
    Questions().ShowMessage(kNoRightText, kInfoCaption);
    DoCancelClick();
}

void TTerminDetailFr::DoApplyClick()
{
    if (IsSaving() || fMode == TCurrentMode::Normal)
        return;
    // Pending entries are posted first, so that the validation and GetTerminData read the finished
    // row. State belongs to the table and fMode to the screen; the two change separately.
    if (vtData.State() == TableState::Edit || vtData.State() == TableState::Insert)
        vtData.Post();
    if (!Validated())
        return;
    // The text of the memo reaches the row only here. The Post that follows ends this edit before
    // GetTerminData reads the field.
    VTDataEdit(
            [&] { vtData.FieldByName(QStringLiteral("info")).SetAsString(Memo1->toPlainText()); });
    vtData.Post();
    if (fMode == TCurrentMode::Insert)
        ProcessInsert();
    else
        ProcessEdit();
}

bool TTerminDetailFr::VonBisValidated()
{
    const QVariant beginn = Value("beginn");
    const QVariant ende = Value("ende");
    // Equal start and end pass, so an appointment may have no length. If one of the two is missing
    // there is nothing to compare, and that passes too.
    if (beginn.isNull() || ende.isNull() || ende.toDouble() >= beginn.toDouble())
        return true;
    // Two messages, one after the other: the date check's own and then the screen's.
    Questions().ShowMessage(QStringLiteral("Datum ist nicht korrekt."), [] {
        Questions().ShowMessage(QStringLiteral("Datum incorrect!"), kInfoCaption);
    });
    return false;
}

bool TTerminDetailFr::Validated()
{
    if (!VonBisValidated())
        return false;
    // Only the first gap is reported, in the order subject, staff, category.
    QString missing;
    if (Value("bezeichnung").toString().isEmpty())
        missing = QStringLiteral("Betreff ist leer!");
    else if (CSPersonal->ItemsCount() == 0)
        missing = QStringLiteral("Keine Personen!");
    else if (Value("kategorie").isNull())
        missing = QStringLiteral("Kategorie ist leer!");
    if (missing.isEmpty())
        return true;
    Questions().ShowMessage(missing, kInfoCaption);
    return false;
}

std::vector<TTerminFieldValue> TTerminDetailFr::GetTerminData() const
{
    const auto field = [this](const char *name) -> const MemField & {
        return vtData.FieldByName(QString::fromLatin1(name));
    };
    // Whether tfGleittermin is set follows from the duration: a value in gleittermindauer makes it
    // true, and only then is tfDauer sent as well.
    const bool gleit = !field("gleittermindauer").IsNull();
    std::vector<TTerminFieldValue> fields{
            TTerminFieldValue::Create(TTerminField::tfBezeichnung, field("bezeichnung").AsString()),
            TTerminFieldValue::Create(TTerminField::tfKategorienr, field("kategorie").AsInteger()),
            TTerminFieldValue::Create(TTerminField::tfInfo, field("info").AsString()),
            DayNumberEntry(TTerminField::tfBeginn, field("beginn").AsDateTime()),
            DayNumberEntry(TTerminField::tfEnde, field("ende").AsDateTime()),
            DayNumberEntry(TTerminField::tfErinnerung, field("erinnerung").IsNull()
                                                               ? QVariant()
                                                               : field("erinnerung").AsDateTime()),
            TTerminFieldValue::Create(TTerminField::tfGleittermin, gleit),
            TTerminFieldValue::Create(TTerminField::tfPrioritaet, field("priority").AsInteger()),
            TTerminFieldValue::Create(TTerminField::tfStatus, field("status").AsInteger())};
    if (gleit)
        fields.push_back(
                DayNumberEntry(TTerminField::tfDauer, field("gleittermindauer").AsDateTime()));
    // A place typed by hand has no number: it goes as none, and the server keeps the name.
    fields.push_back(TTerminFieldValue::Create(TTerminField::tfOrtnr,
                                               field("ort").IsNull() || field("ortnr").IsNull()
                                                       ? QVariant()
                                                       : QVariant(field("ortnr").AsInteger())));
    return fields;
}

std::unique_ptr<TerminSerieType> TTerminDetailFr::GetTerminSerie() const
{
    // A null pointer stands for an appointment without a series. The page may throw if it cannot
    // describe one; ProcessInsert catches that.
    if (!swTerminserie->isChecked())
        return nullptr;
    return fTermserfr->GetTerminSerieType();
}

void TTerminDetailFr::ProcessInsert()
{
    // Shared ownership lets the work below capture the series by copy, which a unique_ptr would
    // not allow.
    std::shared_ptr<TerminSerieType> serie;
    try {
        serie = GetTerminSerie();
    } catch (const std::exception &e) {
        // A page that cannot describe its series abandons the save.
        ExceptionHandling(e);
        return;
    }
    // Everything is read now, before the work starts. The early return above comes before
    // fInserting is set, so after a faulty series the user can save again at once.
    const std::vector<TTerminFieldValue> fields = GetTerminData();
    const std::vector<qint32> personal = LinkNumbers(CSPersonal);
    const std::vector<qint32> kunden = LinkNumbers(CSKunden);
    const std::vector<qint32> lieferanten = LinkNumbers(CSLieferant);
    const std::vector<qint32> werkstatt = LinkNumbers(CSWerkstatt);
    const std::vector<qint32> belege = LinkNumbers(CSBelege);
    fInserting = true;
    Call<TCreatedNumber>(
            [=](int) {
                // The argument objects are built and owned inside the work, so they live until
                // CreateTermin has returned.
                const auto editor = TTerminFieldsEditor::CreateFrom(fields);
                const auto p = TIntegerArray::CreateFrom(personal);
                const auto k = TIntegerArray::CreateFrom(kunden);
                const auto l = TIntegerArray::CreateFrom(lieferanten);
                const auto r = TIntegerArray::CreateFrom(werkstatt);
                const auto b = TIntegerArray::CreateFrom(belege);
                auto answer = std::make_unique<TCreatedNumber>();
                answer->nr = ClientModule2->GetTerminenMethodsDMClient()->CreateTermin(
                        editor.get(), p.get(), k.get(), l.get(), r.get(), b.get(), serie.get());
                return answer;
            },
            [this](TCreatedNumber *answer) {
                // Cleared before the answer is looked at, so that an empty answer does not leave
                // the screen locked as saving.
                fInserting = false;
                if (!answer)
                    return;
                fNr = answer->nr;
                // The presets were for this appointment; the next one starts without them.
                if (TerminSettingsDM)
                    TerminSettingsDM->ClearData();
                // With a handler set, the caller decides what follows, and the screen does not
                // reload itself.
                if (fOnTerminCreated) {
                    fOnTerminCreated(fNr);
                    return;
                }
                btnCancel->setEnabled(false);
                // From here on the screen stands as if opened on an existing appointment: the row
                // gets its new number and LoadData fetches the stored state.
                VTDataEdit([&] { vtData.FieldByName(QStringLiteral("nr")).SetAsInteger(fNr); });
                vtData.Post();
                SetCurrentMode(TCurrentMode::Normal);
                CommonInit();
                LoadData();
            },
            [this](const std::exception &e) { SaveFailed(e); }, QString());
}

// Serves failed inserts. DoApplyClick has already posted the row, so the empty edit at the end
// opens it again; fMode is still Insert, and the next save takes the same path.
void TTerminDetailFr::SaveFailed(const std::exception &e)
{
    fInserting = false;
    ExceptionHandling(e);
    // The user corrects and saves again.
    VTDataEdit([] {});
}

void TTerminDetailFr::ProcessEdit()
{
    const int nr = fNr;
    const std::vector<TTerminFieldValue> fields = GetTerminData();
    // Each save has its own batch, shared with its works, so they can go on counting even when
    // fEditBatch already points to another one.
    auto batch = std::make_shared<TEditBatch>();
    fEditBatch = batch;
    // Each link call sends the whole list of its kind; the server keeps exactly that list.
    using TLinkCall = void (TTerminenMethodsDMClient::*)(int, const TIntArrayWrap *);
    // Builds the work for one kind of link. The member pointer selects the server method, so the
    // five lists share one way of counting and failing.
    const auto link = [batch, nr](TLinkCall call, std::vector<qint32> numbers) {
        return TSimpleCode<TBatchDone>([batch, nr, call, numbers](int) {
            ++batch->running;
            try {
                const auto wrap = TIntArrayWrap::CreateFrom(numbers);
                (ClientModule2->GetTerminenMethodsDMClient()->*call)(nr, wrap.get());
            } catch (...) {
                // Set before the count drops, so that a count of 0 after this failure goes with a
                // flag already set. The exception is thrown on so that Call learns of it.
                batch->failed = true;
                --batch->running;
                throw;
            }
            --batch->running;
            return std::make_unique<TBatchDone>();
        });
    };
    // Empty lists are sent as well: that is how the last link of a kind is removed.
    std::vector<TSimpleCode<TBatchDone>> works{
            link(&TTerminenMethodsDMClient::PersonalInTermin, LinkNumbers(CSPersonal)),
            link(&TTerminenMethodsDMClient::KundenInTermin, LinkNumbers(CSKunden)),
            link(&TTerminenMethodsDMClient::LieferantInTermin, LinkNumbers(CSLieferant)),
            link(&TTerminenMethodsDMClient::BelegInTermin, LinkNumbers(CSBelege)),
            link(&TTerminenMethodsDMClient::RAuftragInTermin, LinkNumbers(CSWerkstatt)),
            [batch, nr, fields](int) {
                // Counted as in the link works. An exit without the decrement would keep IsSaving
                // true after a failure.
                ++batch->running;
                try {
                    const auto editor = TTerminFieldsEditor::CreateFrom(fields);
                    ClientModule2->GetTerminenMethodsDMClient()->EditTermin(nr, editor.get());
                } catch (...) {
                    batch->failed = true;
                    --batch->running;
                    throw;
                }
                --batch->running;
                return std::make_unique<TBatchDone>();
            }};
    Call<TBatchDone>(std::move(works), [this, batch](const std::vector<TBatchDone *> &) {
        // Clears only its own batch; the end of an older one must not release a newer save.
        if (fEditBatch == batch)
            fEditBatch.reset();
        SetCurrentMode(TCurrentMode::Normal);
        if (fEditTermin)
            fEditTermin();
    });
}

void TTerminDetailFr::btnCancelClick()
{
    DoCancelClick();
}

void TTerminDetailFr::DoCancelClick()
{
    // Cancel drops only what is not yet posted. Entries that DoApplyClick posted before a failed
    // validation are replaced by the LoadData at the end.
    if (vtData.State() == TableState::Edit || vtData.State() == TableState::Insert)
        vtData.Cancel();
    // A new appointment that was never saved has nothing on the server to go back to.
    if (fMode == TCurrentMode::Insert && fNr == 0) {
        // The host is asked only while this is its current frame, so no other screen is closed in
        // its place. The return below keeps the rest of the method off a screen that may be gone.
        if (Host().CurrentFrame() == this)
            Host().CloseFree();
        return;
    }
    SetCurrentMode(TCurrentMode::Normal);
    LoadData();
}

void TTerminDetailFr::btnDeleteClick()
{
    if (fDeleting)
        return;
    if (!fRights.loeschen) {
        Questions().ShowMessage(kNoRightText, kInfoCaption);
        return;
    }
    // The answer comes later; this pointer reads as null if the screen has been destroyed by then.
    QPointer<TTerminDetailFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Termin wirklich löschen?"), [self] {
        if (self)
            self->DoDelete();
    });
}

void TTerminDetailFr::DoDelete()
{
    // Asked again, since a second question may have been opened before the first was answered.
    // Without a number the appointment was never saved, and there is nothing to delete.
    if (fDeleting || fNr <= 0 || !fDeleteTermin)
        return;
    // The caller deletes and closes the screen; a second confirmation must not delete again.
    fDeleting = true;
    fDeleteTermin(fNr);
}

void TTerminDetailFr::PopupSave()
{
    DoApplyClick();
}

void TTerminDetailFr::PopupForward(bool &handled)
{
    // The press counts as handled even with the drawer open, when nothing is saved.
    handled = true;
    if (!IsDrawerOpen())
        DoApplyClick();
    btnDelete->hide();
}

void TTerminDetailFr::PopupBack(bool &handled)
{
    // closeMe is received but not passed on. Once BackButtonClicked has nothing left to step back
    // from, the delete button that PopupForward hid is shown again.
    bool closeMe = false;
    BackButtonClicked(handled, closeMe);
    if (!handled)
        btnDelete->show();
}
