/*
 * Shows one day of the delivery staff in a planner and reports the time chosen there. Init or a
 * change of date starts a chain: LoadTerminPersonal asks for the staff who may deliver the item,
 * its answer builds the planner columns and the tick list, and LoadTermine then fills the columns
 * with appointments. Both answers are checked against fgeneration, so one that belongs to an
 * earlier load is dropped. Taps, drawn items and moved items go through Report to
 * fOnTerminTimeChanged, and the ticks are read back with GetSelectedPersonal.
 */
#include "app/appointments/PaketTerminFr.h"

#include "app/appointments/DayStepper.h"
#include "app/appointments/PlannerWorkingHours.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "gui/components/Planner.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/Style.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"
#include "shared/VerkaufDSShared.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each list row carries its staff number under this role, so ticks are matched by number and not
// by the displayed name, which two people may share.
constexpr int kVnrRole = Qt::UserRole + 7;

} // namespace

TPaketTerminFr::TPaketTerminFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("PaketTerminFr"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    btnPersListToggle = new QPushButton(QStringLiteral("Personal"), this);
    btnPersListToggle->setObjectName(QStringLiteral("btnPersListToggle"));
    btnPersListToggle->setCheckable(true);
    btnPersListToggle->setChecked(true);
    bar->addWidget(btnPersListToggle);
    const TDayStepper day = AddDayStepper(this, bar);
    RLeft = day.left;
    DateEdit1 = day.date;
    RRight = day.right;
    RZoom = new QPushButton(QStringLiteral("Vergrößern"), this);
    RZoom->setObjectName(QStringLiteral("RZoom"));
    RZoom->setCheckable(true);
    const int touch = Style::Metrics().touchTarget;
    for (QWidget *w : std::initializer_list<QWidget *>{btnPersListToggle, RZoom})
        w->setMinimumHeight(touch);
    bar->addWidget(RZoom);
    box->addLayout(bar);

    auto *body = new QHBoxLayout;
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Off a tablet the list keeps to a narrow strip beside the planner.
    if (!(NewLoginF && NewLoginF->IsTablet())) {
        ListView1->setFixedWidth(150);
        QFont small = ListView1->font();
        small.setPointSize(10);
        ListView1->setFont(small);
    } else {
        ListView1->setFixedWidth(220);
    }
    body->addWidget(ListView1);
    TMSFMXPlanner1 = new TPlanner(this);
    TMSFMXPlanner1->setObjectName(QStringLiteral("TMSFMXPlanner1"));
    TMSFMXPlanner1->SetMode(TPlannerMode::Day);
    TMSFMXPlanner1->SetPositionCount(0);
    TMSFMXPlanner1->setMinimumHeight(320);
    body->addWidget(TMSFMXPlanner1, 1);
    box->addLayout(body, 1);

    connect(btnPersListToggle, &QPushButton::toggled, ListView1, &QWidget::setVisible);
    // The button changes nothing here itself; enlarging the view is left to whoever sets
    // fOnZoomed.
    connect(RZoom, &QPushButton::clicked, this, [this] {
        if (fOnZoomed)
            fOnZoomed();
    });
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    connect(ListView1, &QListWidget::itemClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    TMSFMXPlanner1->AfterInsertItem = [this](TPlannerItem *item) {
        // Before the day's appointments are known a drawn item may overlap one of them: it
        // counts only from the first load on.
        if (!fTerminEditable)
            return;
        item->Deletable = true;
        // A drawn item adds its staff member to the ticks, while selecting cells below makes that
        // person the only one ticked.
        Tick(item->Resource, false);
        Report(item->StartTime, item->EndTime);
    };
    TMSFMXPlanner1->OnSelectCells = [this](double start, double lastCell) {
        Tick(TMSFMXPlanner1->SelectionPosition(), true);
        // The planner gives the start of the last cell, so one unit is added to reach its end.
        // With half-hour cells, a selection from 9:00 to the 10:00 cell is reported as 9:00 to
        // 10:30.
        Report(start, lastCell + TMSFMXPlanner1->UnitDays());
    };
    TMSFMXPlanner1->AfterMoveItem = [this](TPlannerItem *item) {
        Report(item->StartTime, item->EndTime);
    };
    // This copies the handler, so it has to follow the assignment of AfterMoveItem; a later change
    // to that one would not reach this one.
    TMSFMXPlanner1->AfterSizeItem = TMSFMXPlanner1->AfterMoveItem;
    // Navigating in the planner only moves the date field. Its change signal then sets the range,
    // reports it and loads the day.
    TMSFMXPlanner1->AfterNavigate = [this](bool, double, double newDate) {
        DateEdit1->setDate(DayNumber::ToDate(newDate));
    };
    const QDate today = QDate::currentDate();
    {
        // Without the blocker the first date would already run DateEdit1Change and start a load
        // before Init has given an item. The range and the planner's day are therefore set by hand
        // below.
        const QSignalBlocker block(DateEdit1);
        DateEdit1->setDate(today);
    }
    fVon = DayNumber::FromDate(today);
    // Day numbers count whole days and carry the time as a fraction, so adding 1 gives the
    // following midnight and the range covers the full day.
    fBis = fVon + 1;
    TMSFMXPlanner1->SetModeStartTime(fVon);
}

TPaketTerminFr::~TPaketTerminFr() = default;

void TPaketTerminFr::Init(TArtikelItem *AArtItem)
{
    // While this is set, DateEdit1Change loads the day but does not report it, so opening a
    // package does not overwrite its time with a whole day.
    fInitialization = true;
    ApplyArbeitZeit(*TMSFMXPlanner1);
    fArtItem = AArtItem;
    // Without an item or a delivery start the day stays invalid, and the date already shown is
    // kept.
    const QVariant start = AArtItem ? AArtItem->LieferVon() : QVariant();
    const QDate day = VariantConvert::IsNull(start)
                              ? QDate()
                              : DayNumber::ToDate(VariantConvert::ToDouble(start));
    // The date field signals only a real change. When the day is already shown, the staff must be
    // loaded directly or the new item would keep the old list.
    if (day.isValid() && day != DateEdit1->date())
        DateEdit1->setDate(day); // its change loads the staff
    else
        LoadTerminPersonal();
    fInitialization = false;
}

void TPaketTerminFr::ChangeDate(const QDate &date)
{
    // Setting the date already shown raises no signal, so in that case nothing is reported or
    // loaded.
    DateEdit1->setDate(date);
}

void TPaketTerminFr::ChangeDateExplicitely(const QDate &date)
{
    // The blocker holds back DateEdit1Change as a whole, so no staff or appointments are loaded
    // here either. An Init for the same day afterwards does load them.
    const QSignalBlocker block(DateEdit1);
    DateEdit1->setDate(date);
    fVon = DayNumber::FromDate(date);
    fBis = fVon + 1;
    TMSFMXPlanner1->SetModeStartTime(fVon);
}

void TPaketTerminFr::DateEdit1Change()
{
    // The range has to be set before the load starts, because LoadTermine reads fVon and fBis once
    // the staff have arrived.
    fVon = DayNumber::FromDate(DateEdit1->date());
    fBis = fVon + 1;
    if (!fInitialization)
        Report(fVon, fBis);
    TMSFMXPlanner1->SetModeStartTime(fVon);
    LoadTerminPersonal();
}

void TPaketTerminFr::Report(double start, double end)
{
    if (fOnTerminTimeChanged)
        fOnTerminTimeChanged(start, end);
}

void TPaketTerminFr::LoadTerminPersonal()
{
    // Every load supersedes the one before: the answer of a day or package shown earlier must
    // not replace the staff and appointments of the one shown now.
    const int generation = ++fgeneration;
    ListView1->clear();
    // Clearing comes before the check for an item, so without one the list ends up empty and an
    // answer still on its way is dropped by the raised counter.
    fPersonal.clear();
    if (!fArtItem)
        return;
    // The request holds its own copy, so the caller may change or delete its item while the call
    // is running.
    auto item = std::make_shared<TArtikelItem>(0, QVariant());
    item->CopyFrom(*fArtItem);
    Call<TKeyValueList>(
            [item](int) {
                return ClientModule2->GetVerkaufMethodsDMClient()->BelegTerminPersonal(item.get());
            },
            [this, generation](TKeyValueList *staff) {
                if (generation != fgeneration || !staff)
                    return;
                TMSFMXPlanner1->BeginUpdate();
                TMSFMXPlanner1->ClearItems();
                TMSFMXPlanner1->ClearResources();
                // Columns, fPersonal and list rows are filled in the same pass, so index i means
                // the same person in all three. Tick relies on this when it turns a column into a
                // staff number.
                for (const auto &kv : staff->Values) {
                    const int vnr = kv->Key.toInt();
                    TMSFMXPlanner1->AddResource(kv->Value, vnr);
                    fPersonal.push_back(vnr);
                    auto *row = new QListWidgetItem(kv->Value, ListView1);
                    row->setData(kVnrRole, vnr);
                    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                    row->setCheckState(Qt::Unchecked);
                    row->setSizeHint(QSize(0, Style::Metrics().touchTarget));
                }
                TMSFMXPlanner1->SetPositionCount(int(fPersonal.size()));
                TMSFMXPlanner1->EndUpdate();
                // The new rows start unticked, so the wanted staff are ticked again after every
                // load.
                ShowSelectedPersonalsInListView();
                LoadTermine();
            },
            QStringLiteral("BelegTerminPersonal"));
}

void TPaketTerminFr::LoadTermine()
{
    // The counter is read, not raised: this request is the second half of the staff load and
    // becomes stale together with it.
    const int generation = fgeneration;
    // The lambda shares ownership of the array, which keeps it alive until the call has used it.
    auto vnrs = std::shared_ptr<TIntegerArray>(TIntegerArray::CreateFrom(fPersonal));
    const double von = fVon, bis = fBis;
    Call<MemTable>(
            [vnrs, von, bis](int) {
                TIntegerArray none;
                return ClientModule2->GetTerminenMethodsDMClient()->Termine(von, bis, vnrs.get(),
                                                                            &none);
            },
            [this, generation](MemTable *rows) {
                if (generation != fgeneration || !rows)
                    return;
                TMSFMXPlanner1->BeginUpdate();
                // This also removes anything drawn while the answer was on its way.
                TMSFMXPlanner1->ClearItems();
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int position = StaffColumn(
                            *TMSFMXPlanner1,
                            rows->FieldByName(QStringLiteral("personalnr")).AsInteger());
                    // An appointment whose staff number has no column cannot be placed and is
                    // skipped.
                    if (position < 0)
                        continue;
                    TPlannerItem *item = TMSFMXPlanner1->AddItem(
                            rows->FieldByName(QStringLiteral("beginn")).AsFloat(),
                            rows->FieldByName(QStringLiteral("ende")).AsFloat());
                    item->Resource = position;
                    item->Title = rows->FieldByName(QStringLiteral("bezeichnung")).AsString();
                }
                TMSFMXPlanner1->EndUpdate();
                fTerminEditable = true;
            },
            QStringLiteral("Termine"));
}

// Ticks the person of a planner column. With fPersonal {12, 7}, position 1 ticks the row of number
// 7. A position outside the list, such as -1, changes nothing.
void TPaketTerminFr::Tick(int position, bool exclusive)
{
    if (position < 0 || size_t(position) >= fPersonal.size())
        return;
    const int vnr = fPersonal[size_t(position)];
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *row = ListView1->item(i);
        if (row->data(kVnrRole).toInt() == vnr)
            row->setCheckState(Qt::Checked);
        else if (exclusive)
            row->setCheckState(Qt::Unchecked);
    }
}

std::vector<std::pair<QString, QString>> TPaketTerminFr::GetSelectedPersonal() const
{
    std::vector<std::pair<QString, QString>> out;
    for (int i = 0; i < ListView1->count(); ++i) {
        const QListWidgetItem *row = ListView1->item(i);
        if (row->checkState() == Qt::Checked)
            out.emplace_back(QString::number(row->data(kVnrRole).toInt()), row->text());
    }
    return out;
}

void TPaketTerminFr::SetSelectedPersonal(const std::vector<std::pair<QString, QString>> &personal)
{
    // The numbers are kept as well as applied, so the call may come before the staff are loaded;
    // the next staff answer ticks them. A key that is not a number becomes 0.
    fSelectedPersonals.clear();
    for (const auto &[key, name] : personal)
        fSelectedPersonals.push_back(key.toInt());
    ShowSelectedPersonalsInListView();
}

// Only adds ticks: rows whose number is not in fSelectedPersonals keep the state they have.
void TPaketTerminFr::ShowSelectedPersonalsInListView()
{
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *row = ListView1->item(i);
        if (std::find(fSelectedPersonals.begin(), fSelectedPersonals.end(),
                      row->data(kVnrRole).toInt())
            != fSelectedPersonals.end())
            row->setCheckState(Qt::Checked);
    }
}
