/*
 * Lets the user assign a service appointment, either by taking one the customer already has or by
 * creating a new one at a tapped time. Loading runs as a chain from DateEdit1Change: groups, then
 * the staff of the first group, then their appointments in the planner; the customer's own
 * appointments load separately into the grid. Each of these requests has its own counter, and an
 * answer that is no longer the latest of its kind is dropped. SelectCell and btnUseTerminClick set
 * fIsNewTerminCreated, which decides whether btnOKClick calls the server to create an appointment
 * or just reports the chosen one.
 */
#include "app/appointments/ServiceTerminFr.h"

#include "app/appointments/DayStepper.h"
#include "app/appointments/PlannerWorkingHours.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/WerkstattMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "framework/HelperColor.h"
#include "framework/HelperDate.h"
#include "gui/components/Planner.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "platform/ValueText.h"
#include "shared/BaseDSShared.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Holds the number behind a row: the group number in lvGruppe, the staff number in lvMitarbeiter.
constexpr int kNrRole = Qt::UserRole + 7;

QListWidget *List(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

void AddRow(QListWidget *list, const QString &text, int nr)
{
    // Passing the list to the constructor appends the row and makes the list its owner.
    auto *item = new QListWidgetItem(text, list);
    item->setData(kNrRole, nr);
    item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
}

} // namespace

TServiceTerminFr::TServiceTerminFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("ServiceTerminFr"));
    const int touch = Style::Metrics().touchTarget;
    auto *box = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    btnPersListToggle = new QPushButton(QStringLiteral("Mitarbeiter"), this);
    btnPersListToggle->setObjectName(QStringLiteral("btnPersListToggle"));
    btnPersListToggle->setCheckable(true);
    btnPersListToggle->setChecked(true);
    bar->addWidget(btnPersListToggle);
    const TDayStepper day = AddDayStepper(this, bar);
    RLeft = day.left;
    DateEdit1 = day.date;
    RRight = day.right;
    RZoom = new QPushButton(QStringLiteral("Angaben"), this);
    RZoom->setObjectName(QStringLiteral("RZoom"));
    RZoom->setCheckable(true);
    RZoom->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPersListToggle, RZoom})
        w->setMinimumHeight(touch);
    bar->addWidget(RZoom);
    box->addLayout(bar);

    rectTop = new QWidget(this);
    auto *form = new QFormLayout(rectTop);
    form->setContentsMargins(0, 0, 0, 0);
    editExtBelegNr = new QLineEdit(rectTop);
    editExtBelegNr->setObjectName(QStringLiteral("editExtBelegNr"));
    editInfo = new QLineEdit(rectTop);
    editInfo->setObjectName(QStringLiteral("editInfo"));
    editArbZeit = new QLineEdit(rectTop);
    editArbZeit->setObjectName(QStringLiteral("editArbZeit"));
    // Sends the field's events through eventFilter, which takes over the typed duration when Enter
    // is released.
    editArbZeit->installEventFilter(this);
    form->addRow(QStringLiteral("Externe Beleg-Nr."), editExtBelegNr);
    form->addRow(QStringLiteral("Info"), editInfo);
    form->addRow(QStringLiteral("Zeitbedarf (Min.)"), editArbZeit);
    for (QWidget *w : std::initializer_list<QWidget *>{editExtBelegNr, editInfo, editArbZeit})
        w->setMinimumHeight(touch);
    box->addWidget(rectTop);

    auto *body = new QHBoxLayout;
    rectMitarbeiter = new QWidget(this);
    rectMitarbeiter->setObjectName(QStringLiteral("rectMitarbeiter"));
    auto *staff = new QVBoxLayout(rectMitarbeiter);
    staff->setContentsMargins(0, 0, 0, 0);
    ckbAktFil = new TTouchSwitch(QStringLiteral("Nur Mitarbeiter der aktuellen Filiale anzeigen"),
                                 rectMitarbeiter);
    ckbAktFil->setObjectName(QStringLiteral("ckbAktFil"));
    // Set before the signals are connected further down, so building the frame starts no request.
    ckbAktFil->setChecked(true);
    ckbAktFil->setMinimumHeight(touch);
    staff->addWidget(ckbAktFil);
    auto *lists = new QHBoxLayout;
    lvGruppe = List(rectMitarbeiter, "lvGruppe");
    lvMitarbeiter = List(rectMitarbeiter, "lvMitarbeiter");
    lists->addWidget(lvGruppe);
    lists->addWidget(lvMitarbeiter);
    staff->addLayout(lists, 1);
    btnUseTermin = new QPushButton(QStringLiteral("Zu Termin und übernehmen"), rectMitarbeiter);
    btnUseTermin->setObjectName(QStringLiteral("btnUseTermin"));
    btnUseTermin->setMinimumHeight(touch);
    staff->addWidget(btnUseTermin);
    gridTermin = new QTableWidget(0, 3, rectMitarbeiter);
    gridTermin->setObjectName(QStringLiteral("gridTermin"));
    gridTermin->setHorizontalHeaderLabels(
            {QStringLiteral("Datum"), QStringLiteral("Bezeichnung"), QStringLiteral("Personal")});
    gridTermin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridTermin->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridTermin->setSelectionMode(QAbstractItemView::SingleSelection);
    gridTermin->verticalHeader()->hide();
    gridTermin->verticalHeader()->setDefaultSectionSize(touch);
    gridTermin->horizontalHeader()->setStretchLastSection(true);
    staff->addWidget(gridTermin, 1);
    // Off a tablet the panel keeps to a narrow strip beside the planner.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    rectMitarbeiter->setFixedWidth(tablet ? 420 : 300);
    if (!tablet)
        for (QListWidget *l : {lvGruppe, lvMitarbeiter}) {
            QFont small = l->font();
            small.setPointSize(10);
            l->setFont(small);
        }
    body->addWidget(rectMitarbeiter);
    TMSFMXPlanner1 = new TPlanner(this);
    TMSFMXPlanner1->setObjectName(QStringLiteral("TMSFMXPlanner1"));
    TMSFMXPlanner1->SetMode(TPlannerMode::Day);
    TMSFMXPlanner1->SetPositionCount(0);
    TMSFMXPlanner1->setMinimumHeight(320);
    body->addWidget(TMSFMXPlanner1, 1);
    box->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK = new QPushButton(QStringLiteral("Termin zuordnen"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    for (QPushButton *b : {btnCancel, btnOK}) {
        b->setMinimumHeight(touch);
        buttons->addWidget(b);
    }
    box->addLayout(buttons);

    connect(btnPersListToggle, &QPushButton::toggled, rectMitarbeiter, &QWidget::setVisible);
    connect(RZoom, &QPushButton::toggled, rectTop, &QWidget::setVisible);
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    // Both the groups and the customer's appointments are requested with this switch, so both are
    // loaded again. Staff and planner follow from the groups.
    connect(ckbAktFil, &QCheckBox::toggled, this, [this] {
        LoadGruppen();
        LoadKundenTerminen();
    });
    // Only a click by the user arrives here. The first group selected after a load raises no
    // click, which is why LoadGruppen calls LoadPersonal itself.
    connect(lvGruppe, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { LoadPersonal(item->data(kNrRole).toInt()); });
    connect(btnUseTermin, &QPushButton::clicked, this, [this] { btnUseTerminClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [] { Host().CloseFree(); });
    // The end of the selection is ignored, because the length of the appointment comes from the
    // time needed and not from the cells marked.
    TMSFMXPlanner1->OnSelectCells = [this](double start, double) {
        SelectCell(start);
    };

    // Only the range is set here; the planner's day and the first load wait for Init.
    fVon = DayNumber::FromDate(QDate::currentDate());
    fBis = fVon + 1;
}

void TServiceTerminFr::Init(const TNullableInteger &kundnr, double zeitBedarf)
{
    ApplyArbeitZeit(*TMSFMXPlanner1);
    const QDate today = QDate::currentDate();
    // The date field signals only a real change, so when today is already shown the handler is
    // called directly. Otherwise no groups would be loaded.
    if (DateEdit1->date() != today)
        DateEdit1->setDate(today); // its change loads the groups
    else
        DateEdit1Change();
    // A missing customer number stays a null variant, which LoadKundenTerminen reads as no
    // customer. It must be set before that call.
    fKundNr = VariantConvert::IsNull(kundnr.GetAsVariant())
                      ? QVariant()
                      : QVariant(VariantConvert::ToInt(kundnr.GetAsVariant()));
    LoadKundenTerminen();
    fDauer = zeitBedarf;
    editArbZeit->setText(ValueText::FormatFloat(QStringLiteral("0.##"), fDauer));
}

void TServiceTerminFr::DateEdit1Change()
{
    fVon = DayNumber::FromDate(DateEdit1->date());
    fBis = fVon + 1;
    // The planner moves to the new day at once, while its appointments follow only at the end of
    // the chain that LoadGruppen starts.
    TMSFMXPlanner1->SetModeStartTime(fVon);
    LoadGruppen();
}

void TServiceTerminFr::LoadGruppen()
{
    // Raising the counter first makes any earlier answer stale, for example when the branch switch
    // is flipped twice in quick succession.
    const int generation = ++fgruppenGeneration;
    lvGruppe->clear();
    // Read here, because the lambda receives only this copy and does not touch the widget while
    // the call runs.
    const bool aktfil = ckbAktFil->isChecked();
    Call<MemTable>(
            [aktfil](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->MitarbeiterGruppen(aktfil);
            },
            [this, generation](MemTable *rows) {
                // Past this check there is at least one row, which the access to item 0 below
                // depends on.
                if (generation != fgruppenGeneration || !rows || rows->IsEmpty())
                    return;
                lvGruppe->clear();
                for (rows->First(); !rows->Eof(); rows->Next())
                    AddRow(lvGruppe, rows->FieldByName(QStringLiteral("bez")).AsString(),
                           rows->FieldByName(QStringLiteral("mitarbeitergruppenr")).AsInteger());
                lvGruppe->setCurrentRow(0);
                LoadPersonal(lvGruppe->item(0)->data(kNrRole).toInt());
            },
            QStringLiteral("MitarbeiterGruppen"));
}

void TServiceTerminFr::LoadPersonal(int gruppenr)
{
    // Clicking through several groups leaves several calls open; only the answer for the group
    // clicked last may fill the list.
    const int generation = ++fpersonalGeneration;
    const bool aktfil = ckbAktFil->isChecked();
    Call<MemTable>(
            [gruppenr, aktfil](int) {
                return ClientModule2->GetWerkstattMethodsDMClient()->MitarbeiterGruppenPersonal(
                        gruppenr, aktfil);
            },
            [this, generation](MemTable *rows) {
                if (generation != fpersonalGeneration)
                    return;
                // Emptied before the check for rows, so a group without staff shows no names.
                lvMitarbeiter->clear();
                if (!rows || rows->IsEmpty())
                    return;
                TMSFMXPlanner1->BeginUpdate();
                TMSFMXPlanner1->ClearItems();
                TMSFMXPlanner1->ClearResources();
                int count = 0;
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const QString name
                            = rows->FieldByName(QStringLiteral("komplettname")).AsString();
                    const int vnr = rows->FieldByName(QStringLiteral("vnr")).AsInteger();
                    // The column carries the staff number. StaffColumn uses it to place
                    // appointments, and SelectCell reads it back for a tapped column.
                    TMSFMXPlanner1->AddResource(name, vnr);
                    AddRow(lvMitarbeiter, name, vnr);
                    ++count;
                }
                TMSFMXPlanner1->SetPositionCount(count);
                TMSFMXPlanner1->EndUpdate();
                // Comes last because LoadTermine collects the staff numbers from the rows just
                // added.
                LoadTermine();
            },
            QStringLiteral("MitarbeiterGruppenPersonal"));
}

void TServiceTerminFr::LoadTermine()
{
    // Its own counter is needed because btnUseTerminClick also starts this load directly, without
    // a new staff request.
    const int generation = ++ftermineGeneration;
    std::vector<qint32> staff;
    for (int i = 0; i < lvMitarbeiter->count(); ++i)
        staff.push_back(lvMitarbeiter->item(i)->data(kNrRole).toInt());
    // Shared with the lambda, so the array lives until the call has read it.
    auto vnrs = std::shared_ptr<TIntegerArray>(TIntegerArray::CreateFrom(staff));
    // Taken from the date field and not from fVon, which holds the tapped time after SelectCell. A
    // tap at 10:00 would otherwise make the query run from 10:00 to 10:00 the next day.
    const double von = DayNumber::FromDate(DateEdit1->date());
    Call<MemTable>(
            [vnrs, von](int) {
                TIntegerArray none;
                return ClientModule2->GetTerminenMethodsDMClient()->Termine(von, von + 1,
                                                                            vnrs.get(), &none);
            },
            [this, generation](MemTable *rows) {
                // An older day's answer, or an empty one, leaves the planner as it is.
                if (generation != ftermineGeneration || !rows || rows->IsEmpty())
                    return;
                TMSFMXPlanner1->BeginUpdate();
                // The old items go only when new ones are there to replace them, inside the same
                // update block.
                TMSFMXPlanner1->ClearItems();
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const int position = StaffColumn(
                            *TMSFMXPlanner1,
                            rows->FieldByName(QStringLiteral("personalnr")).AsInteger());
                    // An appointment of someone without a column is not this day's to show.
                    if (position < 0)
                        continue;
                    TPlannerItem *item = TMSFMXPlanner1->AddItem(
                            rows->FieldByName(QStringLiteral("beginn")).AsFloat(),
                            rows->FieldByName(QStringLiteral("ende")).AsFloat());
                    const int nr = rows->FieldByName(QStringLiteral("nr")).AsInteger();
                    const quint32 color = THelperColor::Int2AlphaColor(
                            rows->FieldByName(QStringLiteral("farbe")).AsInteger());
                    item->Resource = position;
                    item->DataInteger = nr;
                    item->Title = rows->FieldByName(QStringLiteral("bezeichnung")).AsString();
                    // The body gets a brightened shade of the appointment's colour and the title
                    // bar the colour itself, so the two stay distinguishable.
                    item->Color = QColor::fromRgba(THelperColor::Brighten(color));
                    item->TitleColor = QColor::fromRgba(color);
                    // Marks the appointment taken from the customer's grid or the one just
                    // created. The check for a positive number keeps 0 from matching a row while
                    // none is chosen.
                    item->Selected = fTerminNr > 0 && nr == fTerminNr;
                }
                TMSFMXPlanner1->EndUpdate();
            },
            QStringLiteral("Termine"));
}

void TServiceTerminFr::LoadKundenTerminen()
{
    // Raised even when there is no customer, so an answer still on its way for an earlier one
    // cannot fill the grid.
    const int generation = ++fkundenGeneration;
    if (fKundNr.isNull())
        return;
    gridTermin->setRowCount(0);
    // Grid rows and fKundenTermine are always cleared and filled together: row i of the grid is
    // entry i of the vector, which btnUseTerminClick relies on. Sorting the grid alone would break
    // this.
    fKundenTermine.clear();
    const int kundnr = fKundNr.toInt();
    const bool aktfil = ckbAktFil->isChecked();
    Call<MemTable>(
            [kundnr, aktfil](int) {
                return ClientModule2->GetTerminenMethodsDMClient()->KundenTermin(kundnr, aktfil);
            },
            [this, generation](MemTable *rows) {
                if (generation != fkundenGeneration || !rows)
                    return;
                gridTermin->setRowCount(0);
                fKundenTermine.clear();
                for (rows->First(); !rows->Eof(); rows->Next()) {
                    const double datum = rows->FieldByName(QStringLiteral("datum")).AsFloat();
                    // Keeps the id and the unformatted date, which the grid shows only as text or
                    // not at all.
                    fKundenTermine.push_back(
                            {rows->FieldByName(QStringLiteral("id")).AsInteger(), datum});
                    const int row = gridTermin->rowCount();
                    gridTermin->insertRow(row);
                    gridTermin->setItem(row, 0,
                                        new QTableWidgetItem(THelperDate::DateAndTime(datum)));
                    gridTermin->setItem(
                            row, 1,
                            new QTableWidgetItem(
                                    rows->FieldByName(QStringLiteral("bezeichnung")).AsString()));
                    gridTermin->setItem(
                            row, 2,
                            new QTableWidgetItem(
                                    rows->FieldByName(QStringLiteral("personal")).AsString()));
                }
            },
            QStringLiteral("Search TServiceTerminFr"));
}

void TServiceTerminFr::SelectCell(double start)
{
    // From now on btnOKClick creates a new appointment, even if one of the customer's was taken
    // before.
    fIsNewTerminCreated = true;
    fVon = start;
    // The end follows the working time known at the tap, rounded up to whole minutes.
    fBis = fVon + std::ceil(fDauer) / 1440.0;
    const int position = TMSFMXPlanner1->SelectionPosition();
    const auto &resources = TMSFMXPlanner1->Resources();
    // The staff number of the tapped column, or 0 when the selection lies on no column; btnOKClick
    // treats 0 as no choice made.
    fVNR = position >= 0 && size_t(position) < resources.size()
                   ? resources[size_t(position)].DataInteger
                   : 0;
}

bool TServiceTerminFr::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the release of the main or the keypad Enter key. The event is still passed to the
    // base class afterwards.
    if (watched == editArbZeit && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Focus is given up before the value is checked, because TakeArbZeit may open a
            // message.
            editArbZeit->clearFocus();
            TakeArbZeit();
        }
    }
    return TVelkoraFr::eventFilter(watched, event);
}

void TServiceTerminFr::TakeArbZeit()
{
    bool ok = false;
    // Reads the number by the rules of the default locale: where the comma is the decimal sign,
    // "7,5" gives 7.5. Text that is no number leaves ok false.
    const double value = QLocale().toDouble(editArbZeit->text().trimmed(), &ok);
    if (ok) {
        fDauer = value;
        return;
    }
    Questions().ShowMessage(
            QStringLiteral("Bitte tragen Sie eine gültige Dauer in Zeitbedarf ein."),
            QStringLiteral("Info"));
    // After invalid input the field returns to the last accepted duration, so text and fDauer
    // agree again.
    editArbZeit->setText(ValueText::FormatFloat(QStringLiteral("0.##"), fDauer));
}

void TServiceTerminFr::btnUseTerminClick()
{
    // With no appointment of the customer there is nothing to take.
    if (fKundenTermine.empty())
        return;
    // Switches btnOKClick to reporting the existing appointment; nothing is reported yet at this
    // point.
    fIsNewTerminCreated = false;
    // Without a selected row the grid answers -1, and the first appointment is taken. The check
    // above ensures that there is one.
    const int row = gridTermin->currentRow() >= 0 ? gridTermin->currentRow() : 0;
    const TKundenTermin &termin = fKundenTermine[size_t(row)];
    // Set before the day is loaded, because LoadTermine compares each appointment with this number
    // to mark it as selected.
    fTerminNr = termin.id;
    // Drops the time of day, since only the day decides whether the date field has to move.
    const QDate day = DayNumber::ToDate(termin.datum);
    if (day != DateEdit1->date())
        DateEdit1->setDate(day); // reloads the day, which selects it
    else
        LoadTermine();
}

void TServiceTerminFr::btnOKClick()
{
    // The text is checked rather than fDauer, so clearing the field is noticed even without Enter.
    // This check applies to taken and new appointments alike.
    const QString zeit = editArbZeit->text().trimmed();
    if (zeit.isEmpty() || zeit == QStringLiteral("0")) {
        Questions().ShowMessage(QStringLiteral("Bitte tragen Sie eine Dauer in Zeitbedarf ein."),
                                QStringLiteral("Info"));
        return;
    }
    const QString ext = editExtBelegNr->text();
    if (!fIsNewTerminCreated) {
        // An existing appointment needs no server call here; its number and the external document
        // number go straight to the listener.
        if (fOnTerminUsed)
            fOnTerminUsed(fTerminNr, ext);
        return;
    }
    // A new appointment needs its place: a staff member's time tapped on the planner.
    if (fVNR == 0) {
        Questions().ShowMessage(QStringLiteral("Bitte wählen Sie im Kalender eine Zeit bei einem "
                                               "Mitarbeiter."),
                                QStringLiteral("Info"));
        return;
    }
    // One appointment per tap, however often the button is pressed while the call runs.
    if (fCreating)
        return;
    // Set before the call starts and cleared in both of its endings, by the answer and by the
    // error handler.
    fCreating = true;
    const QString info = editInfo->text();
    // The values at the moment of the press are copied, so another tap on the planner while the
    // call runs cannot change the appointment being created.
    const double von = fVon, bis = fBis;
    const int vnr = fVNR;
    const QVariant kundnr = fKundNr;
    Call<int>(
            [ext, info, von, bis, vnr, kundnr](int) {
                // Created inside the lambda because the server method takes a pointer to it, which
                // has to stay valid for the length of the call.
                TNullableInteger customer(kundnr);
                return std::make_unique<int>(
                        ClientModule2->GetVerkaufMethodsDMClient()->ServiceTerminAnlegen(
                                ext, info, von, bis, &customer, vnr));
            },
            [this, ext](int *nr) {
                // Cleared before the null check, so an answer without a number also lets the user
                // press again.
                fCreating = false;
                if (!nr)
                    return;
                // Stored before the listener runs, so a reload of the planner from there already
                // marks the new appointment.
                fTerminNr = *nr;
                if (fOnTerminCreated)
                    fOnTerminCreated(fTerminNr, ext);
            },
            [this](const Exception &e) {
                // A failed call must release the button too, or no further appointment could be
                // created in this frame. The tapped time and staff member are kept, so pressing
                // again repeats the attempt.
                fCreating = false;
                ExceptionHandling(e);
            },
            QStringLiteral("ServiceTerminAnlegen"));
}
