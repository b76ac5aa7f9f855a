/*
 * Base frame of the appointment views: it wires a TPlanner to the frame's events and turns
 * appointment rows into planner items. LoadFrom empties the view, asks for the holidays and sends
 * each row through DSToItem, which creates an item or adds a further staff member to an existing
 * one. In staff views the resources must be there before LoadFrom, since a row of an unknown staff
 * member raises an exception. The holidays arrive later in vtFeiertag, and fLoadGeneration drops
 * an answer that belongs to an emptied view. They then show as items in month views and as
 * inactive times and header text elsewhere.
 */
#include "app/appointments/AnsichtBaseFr.h"

#include "api/ClientModule2.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "framework/HelperColor.h"
#include "framework/HelperDate.h"
#include "framework/RtfToPlainText.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// From this number of short appointments on, a day shrinks to a single item in the views that
// reduce; three still show one by one.
constexpr int kCrowdedDay = 4;

QColor ColorOf(quint32 argb)
{
    // fromRgba keeps the alpha part, which the QColor constructor taking a QRgb would ignore.
    return QColor::fromRgba(argb);
}

// Short date-time: the date alone at midnight.
QString ShortDateTime(double t)
{
    const QDateTime dt = DayNumber::ToDateTime(t);
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

} // namespace

TAnsichtBaseFr::TAnsichtBaseFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fplanner = new TPlanner(this);
    fplanner->setObjectName(QStringLiteral("Planner"));
    layout->addWidget(fplanner);
}

TAnsichtBaseFr::~TAnsichtBaseFr() = default;

// Call it once per view: it adds the first working hour to ViewStart, so a second call would move
// the visible part again. The frame's own events are tested when they fire and may therefore be
// set after Init.
void TAnsichtBaseFr::Init()
{
    DoInit();
    fplanner->AfterSelectItem = [this](TPlannerItem *item) {
        if (OnItemClick)
            OnItemClick(this, item);
    };
    fplanner->AfterNavigate = [this](bool forward, double oldDate, double newDate) {
        PlannerAfterNavigate(forward, oldDate, newDate);
    };
    fplanner->OnGetItemText = [this](TPlannerItem *item, QString &text) {
        GetItemText(item, text);
    };
    // The listener hears of the chosen cell first, and only then may the insert dialog open.
    fplanner->OnSelectCells = [this](double start, double) {
        if (OnSelectCell)
            OnSelectCell(this, start);
        if (fInsertAllowed)
            fplanner->OpenInsertDialog();
    };
    fplanner->OnBeforeOpenInsertDialog = [this](bool &allow) {
        BeforeOpenInsertDialog(allow);
    };
    fplanner->AfterInsertItem = [this](TPlannerItem *item) {
        AfterInsertItem(item);
    };
    fplanner->AfterMoveItem = [this](TPlannerItem *item) {
        AfterMoveOrSizeItem(item);
    };
    fplanner->AfterSizeItem = [this](TPlannerItem *item) {
        AfterMoveOrSizeItem(item);
    };
    fplanner->BeforeDeleteItem = [this](TPlannerItem *item, bool &allow) {
        BeforeDeleteItem(item, allow);
    };
    fplanner->OnGetPositionText = [this](int position, double date, QString &text) {
        GetPositionText(position, date, text);
    };
    fplanner->OnIsDateTimeInActive = [this](double t, bool &inactive) {
        IsDateTimeInActive(t, inactive);
    };
    // Working hours from the session; the visible part starts at their beginning.
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    // Only the full hour counts, so 7:30 gives 7. Without session data both hours are 0, and
    // neither the active range nor the start of the visible part changes.
    const int von = common ? DayNumber::ToTime(common->kalenderarbzeitvon).hour() : 0;
    const int bis = common ? DayNumber::ToTime(common->kalenderarbzeitbis).hour() : 0;
    TPlannerTimeline &timeline = fplanner->Timeline();
    const double unitMinutes = fplanner->UnitDays() * 1440.0;
    // Units per hour: units of 30 minutes give 2, so working hours from 8 to 18 become the units
    // 16 to 36. Units of a whole day give int(60 / 1440) = 0.
    const int perHour = unitMinutes >= 1 ? int(60 / unitMinutes) : 0;
    if (common && bis > von) {
        timeline.ActiveStart = perHour * von;
        timeline.ActiveEnd = perHour * bis;
    }
    if (fplanner->Mode() != TPlannerMode::MultiMonth && unitMinutes > 0)
        timeline.ViewStart += int(von * 60 / unitMinutes);
    // The timeline's fields were written directly, so the planner has to be told.
    fplanner->TimelineChanged();
}

// --- Period -----------------------------------------------------------------------------------

double TAnsichtBaseFr::GetStartTimeOfView() const
{
    return fplanner->ModeStartTime();
}

void TAnsichtBaseFr::DoSetStartTimeOfView(double value)
{
    fplanner->SetModeStartTime(value);
}

void TAnsichtBaseFr::GetSelectedDate(double &start, double &end) const
{
    start = fplanner->SelectionStart();
    end = CorrectEndDateTime(fplanner->SelectionEnd());
}

double TAnsichtBaseFr::CorrectEndDateTime(double value) const
{
    // Moves the end of the selection on by one unit: with units of 30 minutes 10:00 becomes 10:30,
    // with whole days 5 May becomes 6 May.
    return value + fplanner->UnitDays();
}

// --- Kind of view -----------------------------------------------------------------------------

bool TAnsichtBaseFr::IsMitarbeiterType() const
{
    // Finds the interface on the derived class at run time, so a view becomes a staff view just by
    // implementing IMitarbeiter. Within this base constructor the answer would still be false.
    return dynamic_cast<const IMitarbeiter *>(this) != nullptr;
}

bool TAnsichtBaseFr::IsMonthView() const
{
    return fplanner->Mode() == TPlannerMode::DayPeriod
           || fplanner->Mode() == TPlannerMode::MultiMonth;
}

bool TAnsichtBaseFr::ViewNeedsReduction() const
{
    // Compares the exact class name: a renamed view, or a subclass with a meta object of its own,
    // loses the reduction without any compile error.
    const QLatin1String name(metaObject()->className());
    return name == QLatin1String("TJahresAnsichtFr") || name == QLatin1String("TMitarbFr");
}

// --- Content ----------------------------------------------------------------------------------

void TAnsichtBaseFr::LoadData()
{
    if (OnLoadData)
        OnLoadData();
}

void TAnsichtBaseFr::CleanContent()
{
    // Holidays still on their way belong to what was emptied.
    ++fLoadGeneration;
    // The maps point to items of the planner and have to be emptied together with it; a leftover
    // entry would make DSToItem add a name to an item that is no longer shown.
    FItemsDict.clear();
    FItemsByNr.clear();
    fPlaced.clear();
    fplanner->BeginUpdate();
    fplanner->ClearItems();
    fplanner->EndUpdate();
}

void TAnsichtBaseFr::ClearResources()
{
    fplanner->ClearResources();
}

int TAnsichtBaseFr::AddResource(int vnr, const QString &name)
{
    // The vnr is kept as the resource's DataInteger, by which GetMitarbeiterResource finds the
    // index again.
    return fplanner->AddResource(name, vnr);
}

void TAnsichtBaseFr::ChangePositionsCount(int value)
{
    fplanner->SetPositionCount(value);
}

void TAnsichtBaseFr::LoadFrom(MemTable &ads)
{
    // CleanContent comes first because it raises fLoadGeneration; LoadFeiertag then remembers the
    // new number, and its answer is accepted.
    CleanContent();
    LoadFeiertag();
    // Crowded days by calendar date: in the year view equal days of different months are
    // different days.
    std::map<double, std::vector<TPlannerItem *>> days;
    const bool reduce = ViewNeedsReduction();
    fplanner->BeginUpdate();
    try {
        // Reading starts at the current record, without First(), so the caller has to hand over
        // the table at its first row.
        for (; !ads.Eof(); ads.Next()) {
            bool isNew = false;
            TPlannerItem *item = DSToItem(ads, isNew);
            // The further rows of an appointment of several staff members only add their
            // names: it counts once and gets its time range once.
            if (!reduce || !isNew)
                continue;
            const double beginn = ads.FieldByName(QStringLiteral("beginn")).AsDateTime();
            const double ende = ads.FieldByName(QStringLiteral("ende")).AsDateTime();
            if (!THelperDate::IsLessDayRange(beginn, ende))
                continue;
            AppendRangeText(item);
            days[THelperDate::NoTimeDate(item->StartTime)].push_back(item);
        }
    } catch (...) {
        // DSToItem can throw for an unknown staff member; the update must be closed all the same,
        // or the planner would stay in it.
        fplanner->EndUpdate();
        throw;
    }
    fplanner->EndUpdate();
    // Only after the last row is the number of appointments in each day known.
    if (reduce)
        OptimizeTooManyTermsInDay(days);
}

// Returns the item of a row and tells whether it was created for it. An appointment 12 with the
// staff members 3 and 5 gives two items in a staff view, one per resource, and elsewhere one item
// carrying both names.
TPlannerItem *TAnsichtBaseFr::DSToItem(MemTable &ads, bool &isNew)
{
    const int nr = ads.FieldByName(QStringLiteral("nr")).AsInteger();
    const int personalnr = ads.FieldByName(QStringLiteral("personalnr")).AsInteger();
    const QString name
            = QStringLiteral("%1 %2").arg(ads.FieldByName(QStringLiteral("vorname")).AsString(),
                                          ads.FieldByName(QStringLiteral("name")).AsString());
    const TTerminKey key{nr, personalnr};
    const bool staffView = IsMitarbeiterType();
    TPlannerItem *item = staffView ? FItemsDict.value(key) : FItemsByNr.value(nr);
    isNew = item == nullptr;
    if (isNew) {
        const double beginn = ads.FieldByName(QStringLiteral("beginn")).AsDateTime();
        const double ende = ads.FieldByName(QStringLiteral("ende")).AsDateTime();
        // The resource first: an unknown staff member adds no item.
        const int resource = staffView ? GetMitarbeiterResource(personalnr) : 0;
        // In month views a row that passes ZeroTimeComparison is placed as one whole day: a start
        // on 5 May gives 5 May to 6 May, whatever the end says.
        if (IsMonthView() && THelperDate::ZeroTimeComparison(beginn, ende)) {
            const double day = THelperDate::NoTimeDate(beginn);
            item = fplanner->AddItem(day, day + 1);
        } else {
            item = fplanner->AddItem(beginn, ende);
        }
        item->DBKey = QString::number(nr);
        item->Resource = resource;
        FItemsDict.insert(key, item);
        FItemsByNr.insert(nr, item);
        fPlaced.insert(item, {item->StartTime, item->EndTime});
        // Creates the TItemData that the cast below expects, so it has to run before it.
        FillDataItem(item, ads);
    }
    auto *data = dynamic_cast<TItemData *>(item->DataObject.get());
    VASSERT(data != nullptr);
    data->AddPersonal(personalnr, name);
    item->Editable = false;
    return item;
}

void TAnsichtBaseFr::FillDataItem(TPlannerItem *item, MemTable &ads)
{
    const int nr = ads.FieldByName(QStringLiteral("nr")).AsInteger();
    item->DataInteger = nr;
    const QString bezeichnung = ads.FieldByName(QStringLiteral("bezeichnung")).AsString();
    // An appointment with a blank name still needs something to show, so its number stands in.
    item->Title = bezeichnung.trimmed().isEmpty() ? QString::number(nr) : bezeichnung;
    const quint32 color
            = THelperColor::Int2AlphaColor(ads.FieldByName(QStringLiteral("farbe")).AsInteger());
    item->TitleColor = ColorOf(color);
    item->Color = ColorOf(THelperColor::Brighten(color));
    item->Movable = fEditable;
    item->Sizeable = fEditable;
    item->Deletable = fEditable;
    auto data = std::make_unique<TItemData>();
    // The times as stored in the row. They can differ from the item's StartTime and EndTime, which
    // DSToItem may have widened to a whole day.
    data->OriginalStartTime = ads.FieldByName(QStringLiteral("beginn")).AsDateTime();
    data->OriginalEndTime = ads.FieldByName(QStringLiteral("ende")).AsDateTime();
    item->DataObject = std::move(data);
    const QString info = RtfToPlainText(ads.FieldByName(QStringLiteral("termininfo")).AsString());
    // The text is markup, so the note is escaped; a "<" in it would otherwise be read as a tag.
    item->Text = QStringLiteral("<i>") + QString::number(nr) + QStringLiteral("</i><br>")
                 + ShortDateTime(item->StartTime) + QStringLiteral("<br>")
                 + ShortDateTime(item->EndTime) + QStringLiteral("<br>") + QStringLiteral("<p>")
                 + TPlanner::Escape(info) + QStringLiteral("</p>");
}

// Puts the stored times before the title, as in "09:00 - 10:30 Inspection". A second call would
// add them again, which is why LoadFrom calls it only for new items.
void TAnsichtBaseFr::AppendRangeText(TPlannerItem *item)
{
    const auto *data = dynamic_cast<const TItemData *>(item->DataObject.get());
    VASSERT(data != nullptr);
    const auto hhmm = [](double t) {
        return DayNumber::ToTime(t).toString(QStringLiteral("hh:mm"));
    };
    // The arg() call with several values fills them in one pass, so a "%1" within the title stays
    // as it is.
    item->Title
            = QStringLiteral("%1 - %2 %3")
                      .arg(hhmm(data->OriginalStartTime), hhmm(data->OriginalEndTime), item->Title);
}

void TAnsichtBaseFr::OptimizeTooManyTermsInDay(
        const std::map<double, std::vector<TPlannerItem *>> &days)
{
    for (const auto &[day, items] : days) {
        if (int(items.size()) < kCrowdedDay)
            continue;
        // The first item stands for the whole day: with five appointments four are hidden and the
        // first is titled "[5]". The hidden ones stay in the planner and in the maps.
        for (size_t i = 1; i < items.size(); ++i)
            items[i]->Visible = false;
        items.front()->Title = QStringLiteral("[%1]").arg(items.size());
        items.front()->Text.clear();
    }
    fplanner->BeginUpdate();
    fplanner->EndUpdate();
}

int TAnsichtBaseFr::GetMitarbeiterResource(int vnr) const
{
    const auto &resources = fplanner->Resources();
    for (size_t i = 0; i < resources.size(); ++i)
        if (resources[i].DataInteger == vnr)
            return int(i);
    // An exception rather than a default index, since the appointment would otherwise appear under
    // another person.
    throw Exception(QStringLiteral("Resource not found!"));
}

// --- Holidays ---------------------------------------------------------------------------------

void TAnsichtBaseFr::LoadFeiertag()
{
    // Remembered for the answer, which comes later: if CleanContent has run in between, the
    // numbers differ and the holidays are dropped.
    const int generation = fLoadGeneration;
    const double beginn = StartTimeOfView();
    const double ende = EndTimeOfView();
    QPointer<TAnsichtBaseFr> self(this);
    Call<MemTable>(
            [beginn, ende](int) {
                return ClientModule2->GetTerminenMethodsDMClient()->Feiertag(beginn, ende);
            },
            [self, generation](MemTable *result) {
                // A later load has emptied the view since: its own answer brings its holidays.
                if (!self || !result || generation != self->fLoadGeneration)
                    return;
                self->vtFeiertag.CopyFrom(*result);
                self->ShowFeiertage();
            },
            QString());
}

void TAnsichtBaseFr::ShowFeiertage()
{
    if (IsMonthView() && vtFeiertag.Active()) {
        fplanner->BeginUpdate();
        for (vtFeiertag.First(); !vtFeiertag.Eof(); vtFeiertag.Next()) {
            const double datum = vtFeiertag.FieldByName(QStringLiteral("datum")).AsDateTime();
            // Holiday items carry no TItemData and enter none of the maps, so DSToItem never takes
            // one for an appointment. ClearItems removes them with the rest.
            TPlannerItem *item = fplanner->AddItem(datum, datum + 1);
            item->Title = vtFeiertag.FieldByName(QStringLiteral("tag")).AsString();
            item->Color = QColor(220, 220, 220);
        }
        fplanner->EndUpdate();
    }
    // The other views get no items here, but their inactive times and header texts read vtFeiertag
    // and need a repaint.
    fplanner->update();
}

void TAnsichtBaseFr::IsDateTimeInActive(double dateTime, bool &inactive)
{
    if (inactive || !vtFeiertag.Active())
        return;
    // The search moves the current record of vtFeiertag, so it must not run inside another loop
    // over that table. SetRecNo counts from 1.
    for (int i = 0; i < vtFeiertag.RecordCount(); ++i) {
        vtFeiertag.SetRecNo(i + 1);
        const double datum = vtFeiertag.FieldByName(QStringLiteral("datum")).AsDateTime();
        // The end is exclusive: a holiday on 1 May covers 1 May 00:00 up to, but not including, 2
        // May 00:00.
        if (datum <= dateTime && dateTime < datum + 1) {
            inactive = true;
            return;
        }
    }
}

void TAnsichtBaseFr::GetPositionText(int, double date, QString &text)
{
    // Month views already show the holiday as an item and would name it twice.
    if (IsMonthView() || !vtFeiertag.Active())
        return;
    for (int i = 0; i < vtFeiertag.RecordCount(); ++i) {
        vtFeiertag.SetRecNo(i + 1);
        // An exact comparison: it matches only if date is the same day number as datum, without a
        // time of day.
        if (vtFeiertag.FieldByName(QStringLiteral("datum")).AsDateTime() == date) {
            text += QStringLiteral("\r\n")
                    + vtFeiertag.FieldByName(QStringLiteral("tag")).AsString();
            return;
        }
    }
}

// --- Items at display, navigation -------------------------------------------------------------

void TAnsichtBaseFr::GetItemText(TPlannerItem *item, QString &text)
{
    const auto *data = dynamic_cast<const TItemData *>(item->DataObject.get());
    // Holiday items have no TItemData and keep their text unchanged.
    if (!data)
        return;
    text += QStringLiteral("<br>");
    for (const TItemData::TPersonal &p : data->PersonalList)
        text += QStringLiteral("<br>") + TPlanner::Escape(p.Name);
}

void TAnsichtBaseFr::PlannerAfterNavigate(bool forward, double oldDate, double)
{
    if (IsMitarbeiterType()) {
        // The staff views page through the staff; the date stays.
        SetStartTimeOfView(oldDate);
        // fFirstPos has already moved when the listener is called, so it can load the staff from
        // the new position. At either end nothing moves and nobody is called.
        if (TryUpdateFirstPosition(forward) && OnPositionChanged)
            OnPositionChanged(forward);
        return;
    }
    if (OnStartTimeOfViewChanged)
        OnStartTimeOfViewChanged();
}

// Moves the first visible staff member by one, not by a page. With a limit of 5 and 7 staff
// members fFirstPos runs from 0 to 2: at 2 a step forward fails because 2 + 5 >= 7, at 0 a step
// back fails.
bool TAnsichtBaseFr::TryUpdateFirstPosition(bool forward)
{
    if (fRealPositionsCount < PositionsLimit)
        return false;
    if (!forward && fFirstPos == 0)
        return false;
    if (forward && fFirstPos + PositionsLimit >= fRealPositionsCount)
        return false;
    fFirstPos += forward ? 1 : -1;
    return true;
}
