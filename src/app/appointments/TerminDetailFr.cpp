/*
 * Shows one appointment as a list of rows, either as a read-only card or as a form, with a side
 * drawer for lists and pickers and a bottom drawer for date and time. Each Init first preloads
 * categories and states, then loads an appointment or starts a new one. vtData holds the record:
 * edits go into it through VTDataEdit, and RefreshListItems rebuilds the rows from it. fMode
 * decides which layout, taps and change handlers are active, and FIsInitiating silences handlers
 * while code fills the controls.
 */
#include "app/appointments/TerminDetailFr.h"

#include "api/ClientModule2.h"
#include "api/TerminenMethodsDMClient.h"
#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/CustomDateTimePickerFr.h"
#include "app/appointments/CustomSelBelegFr.h"
#include "app/appointments/OrtSucheFr.h"
#include "app/appointments/TerminDetailRow.h"
#include "app/appointments/TerminserieFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "framework/DayNumber.h"
#include "framework/HelperColor.h"
#include "framework/HelperDate.h"
#include "framework/RtfToPlainText.h"
#include "gui/blocks/base/FrameDrawer.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/AccessRights.h"
#include "services/DataSnapAccessDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace TerminDetailRules;

namespace {

// The left margin of the note below the card's rows.
constexpr int kCardMemoMargin = 55;
// The room left of every row's text for the clock beside the date rows.
constexpr int kIconColumn = 36;

// One table of the preload.
struct TTableAnswer
{
    // May be null when the request brought no table; DoPreload tests it before use.
    std::unique_ptr<MemTable> table;
};

// Turns a NULL field into an empty string, so callers need no test of their own.
QString Text(const MemTable &ds, const char *name)
{
    const MemField &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString();
}

// A NULL field reads as 0 here, so a caller cannot tell it from a stored 0.
int Int(const MemTable &ds, const char *name)
{
    const MemField &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? 0 : f.AsInteger();
}

QPushButton *Button(QWidget *owner, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

} // namespace

TTerminDetailFr::TTerminDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    fNr = 0;
    // Without a login object the narrower assumption holds and the phone margin is taken.
    const bool tablet = NewLoginF && NewLoginF->IsTablet();
    FLeftMargin = tablet ? kTabletLeftMargin : kPhoneLeftMargin;

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("lbTerminDetailScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbTerminDetail = new QWidget;
    lbTerminDetail->setObjectName(QStringLiteral("lbTerminDetail"));
    frows = new QVBoxLayout(lbTerminDetail);
    frows->setContentsMargins(0, 0, 0, 0);
    frows->setSpacing(1);
    // Has to run before the table is set up below, because the calculated fields read swGanzerTag,
    // which is created here. The stretch added afterwards keeps the rows at the top of the list.
    BuildRows();
    frows->addStretch(1);
    scroll->setWidget(lbTerminDetail);
    root->addWidget(scroll, 1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bar = new QHBoxLayout(pnlBottom);
    bar->setContentsMargins(4, 4, 4, 4);
    btnDelete = Button(pnlBottom, "btnDelete", QStringLiteral("Löschen"));
    btnEdit = Button(pnlBottom, "btnEdit", QStringLiteral("Bearbeiten"));
    btnSave = Button(pnlBottom, "btnSave", QStringLiteral("Speichern"));
    btnCancel = Button(pnlBottom, "btnCancel", QStringLiteral("Abbrechen"));
    for (QPushButton *b : {btnDelete, btnEdit, btnSave, btnCancel})
        bar->addWidget(b);
    btnSave->hide();
    btnCancel->hide();
    root->addWidget(pnlBottom);
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });

    BuildDrawer();

    FMV = new TFrameDrawer(this, TFrameDrawer::Edge::Bottom, kPickerDrawerHeight);
    FMV->setObjectName(QStringLiteral("FMV"));
    FCustomDateTimePicker = new TCustomDateTimePickerFr;
    FMV->SetContent(FCustomDateTimePicker);
    FCustomDateTimePicker->SetOnDateTimePicked([this](QObject *) { DateTimeChanged(); });
    FCustomDateTimePicker->SetOnCanceled([this](QObject *) { DateTimeChangeCanceled(); });

    // Null bounds make SetDefaultStartEnd fall back to today when a new appointment is started.
    FStart = QVariant();
    FEnd = QVariant();
    FillPriorities();
    FillErinnerung();

    // The one appointment shown; every control reads and writes it.
    const auto add = [this](const char *name, FieldType type, FieldKind kind = FieldKind::Data) {
        // Fields declared as Data are copied by name from the server's answer in DataLoaded; those
        // declared as Calculated are filled only by the handler set below.
        vtData.AddField(QString::fromLatin1(name), type, 0, kind);
    };
    add("nr", FieldType::Integer);
    add("beginn", FieldType::DateTime);
    add("ende", FieldType::DateTime);
    add("anlegeruser", FieldType::String);
    add("anlegerpersonal", FieldType::String);
    add("anlagedatum", FieldType::DateTime);
    add("aenderungsdatum", FieldType::DateTime);
    add("gleittermindauer", FieldType::DateTime);
    add("bezeichnung", FieldType::String);
    add("ort", FieldType::String);
    add("info", FieldType::String);
    add("fullanleger", FieldType::String, FieldKind::Calculated);
    add("catbez", FieldType::String);
    add("farbe", FieldType::LargeInt);
    add("aufgabencount", FieldType::Integer);
    add("kategorie", FieldType::Integer);
    add("dokumentecount", FieldType::Integer);
    add("ortnr", FieldType::Integer);
    add("status", FieldType::Integer);
    add("statusbez", FieldType::String);
    add("priority", FieldType::Integer);
    add("endecalc", FieldType::DateTime, FieldKind::Calculated);
    add("begincalc", FieldType::DateTime, FieldKind::Calculated);
    add("erinnerung", FieldType::DateTime);
    // The end shown depends on the switch and not only on the record: with the switch on, an
    // appointment from 46000.0 to 46001.0 gets 46000.0 as endecalc. That is why
    // RefreshGanzerTagSwitch recalculates the table after it has moved the switch.
    vtData.SetOnCalcFields([this](MemTable &t) {
        t.FieldByName(QStringLiteral("fullanleger"))
                .SetAsString(QStringLiteral("%1 (%2)").arg(
                        t.FieldByName(QStringLiteral("anlegerpersonal")).AsString(),
                        t.FieldByName(QStringLiteral("anlegeruser")).AsString()));
        const MemField &beginn = t.FieldByName(QStringLiteral("beginn"));
        const MemField &ende = t.FieldByName(QStringLiteral("ende"));
        t.FieldByName(QStringLiteral("begincalc")).SetAsVariant(beginn.AsVariant());
        t.FieldByName(QStringLiteral("endecalc"))
                .SetAsVariant(swGanzerTag->isChecked() ? beginn.AsVariant() : ende.AsVariant());
    });
    vtData.Open();

    // The start mode is set directly and DoModeChanged is called by hand. With FModeInitialized
    // set, a later SetCurrentMode(Normal) on a screen that is already normal does nothing.
    fMode = TCurrentMode::Normal;
    FModeInitialized = true;
    FIsInitiating = false;
    DoModeChanged();
}

TTerminDetailFr::~TTerminDetailFr() = default;

// Creates the rows in their basic order and puts the edit controls into them. The controls exist
// in both modes; RefreshListItemsText, RefreshDateTimeEditVisible and DoModeChanged show or hide
// them.
void TTerminDetailFr::BuildRows()
{
    // Takes the member pointer by reference so that it can assign the new row to it.
    const auto row = [this](TDetailRow *&target, const char *name, const QString &caption) {
        target = new TDetailRow(QString::fromLatin1(name), caption, lbTerminDetail);
        target->Tap->layout()->setContentsMargins(kIconColumn, 2, 8, 2);
        // Captures the row's pointer by value: target is a reference parameter that ends with this
        // lambda, while the click comes much later.
        target->OnClick = [this, r = target] {
            lbTerminDetailItemClick(r);
        };
        frows->addWidget(target);
    };
    row(ListBoxItem1, "ListBoxItem1", QString());
    row(ListBoxItem2, "ListBoxItem2", QString());
    row(lbTitle, "lbTitle", QStringLiteral("Betreff"));
    row(lbiCat, "lbiCat", QStringLiteral("Terminart"));
    row(lbiOrt, "lbiOrt", QStringLiteral("Ort"));
    row(lbiStart, "lbiStart", QStringLiteral("Beginn"));
    row(lbiende, "lbiende", QStringLiteral("Ende"));
    row(lbiGanzerTag, "lbiGanzerTag", QStringLiteral("Ganztägig"));
    row(lbiGleittermin, "lbiGleittermin", QStringLiteral("Gleittermin"));
    row(lbiErinnerung, "lbiErinnerung", QStringLiteral("Erinnerung"));
    row(lbiTerminserie, "lbiTerminserie", QStringLiteral("Terminserie"));
    row(lbiRichInfo, "lbiRichInfo", QStringLiteral("Notiz"));
    row(lbiMitarbeiter, "lbiMitarbeiter", QStringLiteral("Mitarbeiter"));
    row(lbiKunden, "lbiKunden", QStringLiteral("Kunden"));
    row(lbiLieferanten, "lbiLieferanten", QStringLiteral("Lieferanten"));
    row(lbiBelege, "lbiBelege", QStringLiteral("Belege"));
    row(lbiServiceAuftraege, "lbiServiceAuftraege", QStringLiteral("Serviceaufträge"));
    row(lbiStatus, "lbiStatus", QStringLiteral("Status"));
    row(lbiPriority, "lbiPriority", QStringLiteral("Priority"));
    row(lbiDokumente, "lbiDokumente", QStringLiteral("Dokumente"));
    row(lbNR, "lbNR", QStringLiteral("Nr."));
    ListBoxItem1->SetHeading();

    const int touch = Style::Metrics().touchTarget;
    EBez = new QLineEdit;
    EBez->setObjectName(QStringLiteral("EBez"));
    EBez->setMinimumHeight(touch);
    lbTitle->AddControl(EBez);
    // textEdited fires only for typing, not for setText, so filling the field from the record does
    // not write back into the record.
    connect(EBez, &QLineEdit::textEdited, this, [this](const QString &text) {
        VTDataEdit([&] { vtData.FieldByName(QStringLiteral("bezeichnung")).SetAsString(text); });
    });
    auto *dot = new QLabel;
    dot->setObjectName(QStringLiteral("RoundRect1"));
    dot->setFixedSize(16, 16);
    lbiCat->AddControl(dot);
    lblStart = new QPushButton;
    lblStart->setObjectName(QStringLiteral("lblStart"));
    lblEnd = new QPushButton;
    lblEnd->setObjectName(QStringLiteral("lblEnd"));
    for (QPushButton *l : {lblStart, lblEnd}) {
        l->setFlat(true);
        l->setMinimumHeight(touch);
        l->setStyleSheet(QStringLiteral("text-align: left;"));
    }
    lbiStart->AddControl(lblStart);
    lbiende->AddControl(lblEnd);
    connect(lblStart, &QPushButton::clicked, this, [this] { lblStartClick(); });
    connect(lblEnd, &QPushButton::clicked, this, [this] { lblEndClick(); });
    swGanzerTag = new TTouchSwitch(QString());
    swGanzerTag->setObjectName(QStringLiteral("swGanzerTag"));
    swGanzerTag->setMinimumSize(touch, touch);
    lbiGanzerTag->AddControl(swGanzerTag);
    ckbGleitTermin = new TTouchSwitch(QString());
    ckbGleitTermin->setObjectName(QStringLiteral("ckbGleitTermin"));
    ckbGleitTermin->setMinimumSize(touch, touch);
    timeGleitTerminDauer = new QTimeEdit;
    timeGleitTerminDauer->setObjectName(QStringLiteral("timeGleitTerminDauer"));
    timeGleitTerminDauer->setDisplayFormat(QStringLiteral("HH:mm"));
    timeGleitTerminDauer->setMinimumHeight(touch);
    timeGleitTerminDauer->setEnabled(false);
    lbiGleittermin->AddControl(ckbGleitTermin);
    lbiGleittermin->AddControl(timeGleitTerminDauer);
    cmbErinnerung = new QComboBox;
    cmbErinnerung->setObjectName(QStringLiteral("cmbErinnerung"));
    cmbErinnerung->setMinimumHeight(touch);
    lbiErinnerung->AddControl(cmbErinnerung);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(3 * touch);
    lbiRichInfo->AddControl(Memo1);

    // Not part of the layout: the clock is a free child of the list, spanning several rows in the
    // column left of their text, and RefreshImages places it.
    imgCalendarClock = new QLabel(lbTerminDetail);
    if (SourcesDM)
        imgCalendarClock->setPixmap(
                SourcesDM->GetSourceBitmap(QStringLiteral("calendar_clock"))
                        .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imgCalendarClock->setObjectName(QStringLiteral("imgCalendarClock"));
    imgCalendarClock->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The clock lies on top of the date rows; taps and clicks have to pass through to what is
    // beneath it.
    imgCalendarClock->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The filter tells RefreshImages when one of the rows beside the clock moves, resizes, appears
    // or disappears.
    for (TDetailRow *dateRow : {lbiStart, lbiende, lbiGanzerTag, lbiGleittermin})
        dateRow->installEventFilter(this);

    // Unlike textEdited, these signals also fire when code changes a control. The handlers
    // therefore test fMode and FIsInitiating first, and the refresh code blocks the signals where
    // it sets a value.
    connect(swGanzerTag, &QCheckBox::toggled, this, [this] { GanzerTagChange(); });
    connect(ckbGleitTermin, &QCheckBox::toggled, this, [this] { ckbGleitTerminChange(); });
    connect(timeGleitTerminDauer, &QTimeEdit::timeChanged, this,
            [this] { timeGleitTerminDauerChange(); });
    connect(cmbErinnerung, &QComboBox::currentIndexChanged, this,
            [this] { cmbErinnerungChange(); });
    // Nothing shows or switches on a series: the switch stays hidden and off.
    swTerminserie = new TTouchSwitch(QString());
    swTerminserie->setObjectName(QStringLiteral("swTerminserie"));
    swTerminserie->setEnabled(false);
    lbiTerminserie->AddControl(swTerminserie);
    swTerminserie->hide();
}

// Puts all lists, pickers and search buttons into one layout, hidden at first. ShowMV makes one of
// them visible at a time, so the drawer's content is built only once.
void TTerminDetailFr::BuildDrawer()
{
    MultiView1 = new TFrameDrawer(this);
    MultiView1->setObjectName(QStringLiteral("MultiView1"));
    MultiViewContent = new QWidget;
    MultiViewContent->setObjectName(QStringLiteral("MultiViewContent"));
    auto *layout = new QVBoxLayout(MultiViewContent);
    layout->setContentsMargins(0, 0, 0, 0);
    BPersSuche = Button(MultiViewContent, "BPersSuche", QStringLiteral("Mitarbeiter suchen"));
    BKundenSuche = Button(MultiViewContent, "BKundenSuche", QStringLiteral("Kunden suchen"));
    btnSearchLief = Button(MultiViewContent, "btnSearchLief", QStringLiteral("Lieferanten suchen"));
    BBelegeSuche = Button(MultiViewContent, "BBelegeSuche", QStringLiteral("Belege suchen"));
    BSearchWerkstatt = Button(MultiViewContent, "BSearchWerkstatt",
                              QStringLiteral("Serviceaufträge suchen"));
    for (QPushButton *b :
         {BPersSuche, BKundenSuche, btnSearchLief, BBelegeSuche, BSearchWerkstatt}) {
        layout->addWidget(b);
        b->hide();
    }
    connect(BPersSuche, &QPushButton::clicked, this, [this] { BPersSucheClick(); });
    connect(BKundenSuche, &QPushButton::clicked, this, [this] { BKundenSucheClick(); });
    connect(btnSearchLief, &QPushButton::clicked, this, [this] { btnSearchLiefClick(); });
    connect(BBelegeSuche, &QPushButton::clicked, this, [this] { BBelegeSucheClick(); });
    connect(BSearchWerkstatt, &QPushButton::clicked, this, [this] { BSearchWerkstattClick(); });

    // Returns the base type, which is why the two special lists below are cast back; the casts
    // hold because the object passed in is of exactly that type.
    const auto list = [&](TCustomSelFr *sel, const char *name) {
        sel->setObjectName(QString::fromLatin1(name));
        layout->addWidget(sel, 1);
        sel->hide();
        return sel;
    };
    CSKunden = list(new TCustomSelFr(MultiViewContent), "CSKunden");
    CSPersonal = list(new TCustomSelFr(MultiViewContent), "CSPersonal");
    CSLieferant = list(new TCustomSelFr(MultiViewContent), "CSLieferant");
    CSWerkstatt = list(new TCustomSelFr(MultiViewContent), "CSWerkstatt");
    CSStatus = list(new TCustomSelFr(MultiViewContent), "CSStatus");
    CSPriority = list(new TCustomSelFr(MultiViewContent), "CSPriority");
    fTermserfr = new TTerminserieFr(MultiViewContent);
    fTermserfr->setObjectName(QStringLiteral("fTermserfr"));
    layout->addWidget(fTermserfr, 1);
    fTermserfr->hide();
    CSBelege = static_cast<TCustomSelBelegFr *>(
            list(new TCustomSelBelegFr(MultiViewContent), "CSBelege"));
    CalKatSelFr1
            = static_cast<TCalKatSelFr *>(list(new TCalKatSelFr(MultiViewContent), "CalKatSelFr1"));
    // Category, status and priority are single values in the record, so these three pickers allow
    // one choice only.
    for (TCustomSelFr *picker : {static_cast<TCustomSelFr *>(CalKatSelFr1), CSStatus, CSPriority})
        picker->SetIsMultiSelectDisabled(true);

    rctOrtSuche = new QWidget(MultiViewContent);
    rctOrtSuche->setObjectName(QStringLiteral("rctOrtSuche"));
    auto *ort = new QVBoxLayout(rctOrtSuche);
    Edit1 = new QLineEdit(rctOrtSuche);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumHeight(Style::Metrics().touchTarget);
    btnSearchOrt = Button(rctOrtSuche, "btnSearchOrt", QStringLiteral("Ort suchen"));
    btnRemoveOrt = Button(rctOrtSuche, "btnRemoveOrt", QStringLiteral("Ort entfernen"));
    ort->addWidget(Edit1);
    ort->addWidget(btnSearchOrt);
    ort->addWidget(btnRemoveOrt);
    ort->addStretch(1);
    layout->addWidget(rctOrtSuche, 1);
    rctOrtSuche->hide();
    connect(btnSearchOrt, &QPushButton::clicked, this, [this] { btnSearchOrtClick(); });
    connect(btnRemoveOrt, &QPushButton::clicked, this, [this] { btnRemoveOrtClick(); });
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A typed name is another place than the one picked before: its number goes, so that
        // the new name is not saved under the old place.
        VTDataEdit([&] {
            vtData.FieldByName(QStringLiteral("ort")).SetAsString(text);
            vtData.FieldByName(QStringLiteral("ortnr")).Clear();
        });
        RefreshListItems();
    });
    MultiView1->SetContent(MultiViewContent);

    // A choice in a picker goes into the record, closes the drawer and refreshes the rows. The
    // handlers ignore the changes that DoPreload and FillData cause, because FIsInitiating is set
    // then.
    CalKatSelFr1->OnSelChanged = [this] {
        CalKatChange();
    };
    CSStatus->OnSelChanged = [this] {
        StatusSelect();
    };
    CSPriority->OnSelChanged = [this] {
        PrioritySelect();
    };
    // A removed link changes only its list, not vtData, so the row's summary has to be built again
    // from the list.
    CSPersonal->OnItemDeleted = [this] {
        RefreshSummaries();
    };
    CSLieferant->OnItemDeleted = [this] {
        RefreshSummaries();
    };
    CSKunden->OnItemDeleted = [this] {
        RefreshSummaries();
    };
    CSBelege->OnItemDeleted = [this] {
        RefreshSummaries();
    };
    CSWerkstatt->OnItemDeleted = [this] {
        RefreshSummaries();
    };
    CSPersonal->OnItemClicked = [this](const QVariant &v) {
        PersonalClicked(v.toInt());
    };
    CSKunden->OnItemClicked = [this](const QVariant &v) {
        KundenClicked(v.toInt());
    };
    CSWerkstatt->OnItemClicked = [this](const QVariant &v) {
        WerkstattClicked(v.toInt());
    };
    CSBelege->OnItemClicked = [this](const QVariant &v) {
        BelegClicked(v.toInt());
    };
    // Supplier entries get no click handler, in line with RecordOpens, which answers false for the
    // supplier row.
    CSLieferant->SetIsReadOnly(true);
}

// The stored value runs from 0 to 3 and the text from 1 to 4: stored 0 appears as "1".
// RefreshListItemsText adds the same 1 for the row, so both places must change together.
void TTerminDetailFr::FillPriorities()
{
    for (int i = 0; i < 4; ++i)
        CSPriority->AddItem(QString::number(i + 1), QVariant(i), QString());
    CSPriority->MakeNoneChecked();
}

// The entries must keep the order of Erinnerungen(): RefreshListItemsText uses the index from
// ErinnerungIndex both for that list and for this combo box. The seconds stored with each entry
// are what cmbErinnerungChange writes to the record.
void TTerminDetailFr::FillErinnerung()
{
    for (const TErinnerung &e : Erinnerungen())
        cmbErinnerung->addItem(QString::fromUtf8(e.text), e.seconds);
}

// --- Opening ---------------------------------------------------------------------------------

void TTerminDetailFr::DoPreload(std::function<void()> doAfterPreload)
{
    // Two requests whose answers are read by position: index 0 is the category table, index 1 the
    // states. A further request has to be added at the end, and the size test in the answer
    // handler has to follow.
    std::vector<TSimpleCode<TTableAnswer>> works{
            [](int) {
                auto answer = std::make_unique<TTableAnswer>();
                answer->table = TCalKatSelFr::LoadDataSync();
                return answer;
            },
            [](int) {
                auto answer = std::make_unique<TTableAnswer>();
                answer->table = ClientModule2->GetTerminenMethodsDMClient()->TerminStatus();
                return answer;
            }};
    Call<TTableAnswer>(std::move(works), [this, doAfterPreload = std::move(doAfterPreload)](
                                                 const std::vector<TTableAnswer *> &results) {
        // If either table is missing, doAfterPreload is not called and the Init that asked goes no
        // further.
        if (results.size() != 2 || !results[0] || !results[1] || !results[0]->table
            || !results[1]->table)
            return;
        // Keeps CalKatChange and StatusSelect from taking the filling of the pickers for a choice
        // by the user.
        FIsInitiating = true;
        CalKatSelFr1->LoadFrom(*results[0]->table);
        const TTermCategory first = CalKatSelFr1->GetDefaultCategory();
        if (!first.IsEmpty)
            CalKatSelFr1->SetCategory(first.ID);
        // A second Init on the same screen must not list every state twice.
        CSStatus->Clear();
        MemTable &states = *results[1]->table;
        for (; !states.Eof(); states.Next())
            CSStatus->AddItem(Text(states, "bez"), QVariant(Int(states, "nr")), QString());
        CSStatus->MakeNoneChecked();
        FIsInitiating = false;
        // Runs with FIsInitiating off again; a continuation that fills controls has to set the
        // flag itself, as DataLoaded does.
        doAfterPreload();
    });
}

// Opens an existing appointment. The rights are cleared at once, before the preload, because
// CheckUserRights only adds to them; otherwise those of the appointment shown before would carry
// over.
void TTerminDetailFr::Init(int nr)
{
    fRights = TRights();
    DoPreload([this, nr] {
        CommonInit();
        // LoadData reads fNr, so the number has to be set first.
        fNr = nr;
        LoadData();
    });
}

// Starts a new appointment for the given staff and time span. If the settings hold a customer or a
// service order, it also presets the customer, the place if there is one, the subject and the link
// to the service order.
void TTerminDetailFr::Init(const std::vector<TPersonalData> &personal, const QVariant &beginn,
                           const QVariant &ende)
{
    DoPreload([this, personal, beginn, ende] {
        // The bounds must be in place before the mode changes: DoModeChanged writes them into the
        // new record through SetDefaultStartEnd.
        FStart = beginn;
        FEnd = ende;
        // Saving asks the insert rights; an opener other than the calendar has not loaded them.
        LoadUserRights();
        // The rights arrive later, through their own call; nothing below waits for them.
        CommonInit();
        AppendPersonals(personal);
        SetCurrentMode(TCurrentMode::Insert);
        // SetCurrentMode has just made the button visible; on this path it can be seen but not
        // pressed.
        btnCancel->setEnabled(false);
        AssignCurrentCategory();
        if (!TerminSettingsDM
            || (!TerminSettingsDM->IsServiceSet() && !TerminSettingsDM->IsKundeSet()))
            return;
        const TKundeData kunde = TerminSettingsDM->FKunde;
        KundeFound(kunde);
        QString bez = kunde.name;
        // Without a preset place the subject is the customer's name alone, not "name, ".
        if (TerminSettingsDM->IsOrtSet()) {
            ortfound(TerminSettingsDM->FOrt);
            bez += QStringLiteral(", ") + TerminSettingsDM->FOrt.name;
        }
        VTDataEdit([&] { vtData.FieldByName(QStringLiteral("bezeichnung")).SetAsString(bez); });
        // Closes the record that VTDataEdit opened. The table is back in Browse and not empty, so
        // the user's next change opens this same record with Edit instead of appending a second
        // one.
        vtData.Post();
        if (TerminSettingsDM->IsServiceSet())
            AddWerkstattToCSWerkstatt(QString::number(TerminSettingsDM->FRepNr),
                                      TerminSettingsDM->FRepNr);
        RefreshSummaries();
    });
}

void TTerminDetailFr::Init()
{
    DoPreload([this] {
        SetCurrentMode(TCurrentMode::Insert);
        const double today = std::floor(DayNumber::FromDate(QDate::currentDate()));
        FStart = today;
        FEnd = today + 1.0;
        LoadUserRights();
    });
}

// An open edit is cancelled before the table is emptied, so the table is back in Browse and
// VTDataEdit appends a fresh record for the next appointment.
void TTerminDetailFr::CommonInit()
{
    if (vtData.State() == TableState::Edit || vtData.State() == TableState::Insert)
        vtData.Cancel();
    vtData.EmptyTable();
}

// The rights are kept in TerminSettingsDM and shared from there, so a filled table is not fetched
// again. An empty or missing answer leaves the table as it was, and the next call asks once more.
void TTerminDetailFr::LoadUserRights()
{
    if (!TerminSettingsDM)
        return;
    MemTable &rights = TerminSettingsDM->vtUserRights;
    if (rights.Active() && !rights.IsEmpty())
        return;
    Call<MemTable>([](int) { return ClientModule2->GetTerminenMethodsDMClient()->UserRights(); },
                   [](MemTable *rows) {
                       // Tested again because the answer comes later, when TerminSettingsDM may be
                       // gone. The handler captures nothing of this screen.
                       if (rows && !rows->IsEmpty() && TerminSettingsDM)
                           TerminSettingsDM->vtUserRights.CopyFrom(*rows);
                   },
                   QStringLiteral("termuserrights"));
}

// --- Loading ---------------------------------------------------------------------------------

void TTerminDetailFr::LoadData()
{
    const int load = ++fLoadGeneration;
    // A copy for the request, so that a later change of fNr cannot alter a call already under way.
    const int nr = fNr;
    Call<TSvcTerminInfoData>(
            [nr](int) {
                // One call brings everything: the appointment as the return value, and staff,
                // customers, suppliers, service orders and documents through the five arguments.
                auto data = std::make_unique<TSvcTerminInfoData>();
                data->ResData = ClientModule2->GetTerminenMethodsDMClient()->TerminInfo(
                        nr, data->Pers, data->Kund, data->Lief, data->Werkstatt, data->Belege);
                return data;
            },
            [this, load](TSvcTerminInfoData *data) {
                // Only the newest load is shown: an older answer arriving late would bring
                // back the appointment as it was before a save or a cancel.
                if (!data || load != fLoadGeneration)
                    return;
                DataLoaded(*data);
            },
            QStringLiteral("termdetail"));
}

// Replaces the whole shown appointment with the answer. All six tables must be there; if one is
// missing, the screen stays as it was rather than showing half of the new data.
void TTerminDetailFr::DataLoaded(TSvcTerminInfoData &data)
{
    if (!data.ResData || !data.Pers || !data.Kund || !data.Lief || !data.Werkstatt || !data.Belege)
        return;
    FIsInitiating = true;
    // Keeps the answer with fields that vtData does not have, such as "atribut", from which the
    // rights are derived below.
    vtOriginalData.CopyFrom(*data.ResData);
    // Discards changes still open in the old record before the table is emptied and filled again.
    if (vtData.State() == TableState::Edit || vtData.State() == TableState::Insert)
        vtData.Cancel();
    vtData.EmptyTable();
    for (vtOriginalData.First(); !vtOriginalData.Eof(); vtOriginalData.Next()) {
        vtData.Append();
        // Copied by name, so the order of the answer's columns does not matter. Calculated fields
        // are left out because the OnCalcFields handler derives them from the copied ones.
        for (int i = 0; i < vtData.FieldCount(); ++i) {
            MemField &f = vtData.Field(i);
            if (f.Kind() == FieldKind::Data)
                f.SetAsVariant(vtOriginalData.FieldByName(f.FieldName()).AsVariant());
        }
        vtData.Post();
    }
    vtOriginalData.First();
    // Value() reads the current record, so the table has to stand on the first one before FillData
    // asks for fields.
    vtData.First();
    FillData();
    FillPersonals(*data.Pers);
    FillKunden(*data.Kund);
    FillLieferanten(*data.Lief);
    FillBelege(*data.Belege);
    FillWerkstatt(*data.Werkstatt);
    RefreshSummaries();
    FIsInitiating = false;
    Memo1->setReadOnly(true);
    // The lookup tolerates an answer without a record or without this field; CheckUserRights then
    // gets 0.
    const MemField *atribut = vtOriginalData.IsEmpty()
                                      ? nullptr
                                      : vtOriginalData.FindField(QStringLiteral("atribut"));
    CheckUserRights(atribut ? atribut->AsInteger() : 0);
}

// Passes the note, the pickers, the colour and the all-day switch what the loaded record holds.
// DataLoaded calls it with FIsInitiating set, so the pickers' handlers do not write these values
// back.
void TTerminDetailFr::FillData()
{
    // A note may be RTF or plain text. In "abc{\rtf1 ..." the marker is found at 3 and conversion
    // starts at the brace, dropping "abc". Plain text keeps its content; its \r\n and single \r
    // both become \n. The pair has to be replaced first, or each such line end would turn into
    // two.
    const QString info = Value("info").toString();
    const int rtf = info.indexOf(QLatin1String("{\\rtf1"));
    QString plain;
    if (rtf >= 0)
        plain = RtfToPlainText(info.mid(rtf));
    else if (!info.isEmpty())
        plain = QString(info)
                        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setPlainText(plain);
    // Without a record only the note has been reset; the pickers keep their state.
    if (vtData.IsEmpty())
        return;
    CalKatSelFr1->SetCategory(Value("kategorie").toInt());
    CSPriority->SetSelectedValue(Value("priority"));
    CSStatus->SetSelectedValue(Value("status"));
    // The colour is converted once on loading, because RefreshListItemsText reads the field as an
    // RGBA value. The Post that follows puts the record back into Browse, so loading does not
    // leave it open as if the user were editing.
    if (!Value("farbe").isNull()) {
        const quint32 color = THelperColor::Int2AlphaColor(int(Value("farbe").toLongLong()));
        VTDataEdit([&] { vtData.FieldByName(QStringLiteral("farbe")).SetAsLargeInt(color); });
        vtData.Post();
    }
    RefreshGanzerTagSwitch();
}

void TTerminDetailFr::CheckUserRights(int atribut)
{
    // The flags are only ever set here; Init(nr) clears them before it loads.
    const TRights r = RightsOf(atribut);
    fRights.verschieben = fRights.verschieben || r.verschieben;
    fRights.aendern = fRights.aendern || r.aendern;
    fRights.loeschen = fRights.loeschen || r.loeschen;
}

// --- Modes -----------------------------------------------------------------------------------

void TTerminDetailFr::SetCurrentMode(TCurrentMode value)
{
    // FModeInitialized lets the very first call through even if fMode already holds the wanted
    // value; after that, a repeated mode costs nothing.
    if (value == fMode && FModeInitialized)
        return;
    FModeInitialized = true;
    fMode = value;
    const bool editing = value != TCurrentMode::Normal;
    btnSave->setVisible(editing);
    btnCancel->setVisible(editing);
    btnEdit->setVisible(!editing);
    btnDelete->setVisible(!editing);
    // Shows every row, so it has to come before DoModeChanged, whose refresh hides those the mode
    // does not want.
    ComponentsEditing(editing);
    // An empty change only opens the record: Edit for a loaded one, Append for an empty table.
    // Value() can then read the fields of a new appointment, for which it would otherwise answer
    // null.
    if (editing)
        VTDataEdit([] {});
    DoModeChanged();
}

void TTerminDetailFr::ComponentsEditing(bool aenable)
{
    // The link lists allow swiping entries away while editing; the status, priority and
    // category pickers never do, or a choice would vanish from the picker until the next load.
    for (TCustomSelFr *list :
         {CSKunden, CSPersonal, CSLieferant, CSWerkstatt, static_cast<TCustomSelFr *>(CSBelege)})
        list->SetSwipeToDelete(aenable);
    // The card hides rows without content; a form needs them back so that they can be filled.
    for (TDetailRow *row : lbTerminDetail->findChildren<TDetailRow *>())
        row->show();
}

// Brings the whole screen in line with fMode. The order matters: a new record gets its defaults
// first, then the all-day switch is set from the dates, and only then are the rows drawn, since
// their text and style ask the switch.
void TTerminDetailFr::DoModeChanged()
{
    const bool normal = fMode == TCurrentMode::Normal;
    if (fMode == TCurrentMode::Insert) {
        // A new appointment has no number yet, and the note still holds the text of the one shown
        // before.
        lbNR->hide();
        Memo1->clear();
        SetDefaultStartEnd();
        AssignCurrentCategory();
    }
    Memo1->setReadOnly(normal);
    // The search buttons are bound anew on each change of mode, as searching is part of editing
    // only.
    for (QPushButton *b :
         {BPersSuche, btnSearchLief, btnSearchOrt, BKundenSuche, BSearchWerkstatt, BBelegeSuche})
        ScreenEntries::Bind(b, SearchTarget(b), !normal);
    CalKatSelFr1->SetIsReadOnly(normal);
    swGanzerTag->setEnabled(!normal);
    for (QWidget *w :
         {static_cast<QWidget *>(cmbErinnerung), static_cast<QWidget *>(timeGleitTerminDauer),
          static_cast<QWidget *>(ckbGleitTermin)})
        w->setVisible(!normal);
    RefreshGanzerTagSwitch();
    RefreshPopup();
    lbiTerminserie->setVisible(fMode != TCurrentMode::Insert);
    RefreshListItems();
}

// Uses the bounds given by the opener only if both are there; a single one is ignored. Otherwise
// the appointment runs from midnight to midnight: if today is 46000, beginn becomes 46000.0 and
// ende 46001.0.
void TTerminDetailFr::SetDefaultStartEnd()
{
    VTDataEdit([&] {
        if (FStart.isNull() || FEnd.isNull() || !FStart.isValid() || !FEnd.isValid()) {
            const double today = std::floor(DayNumber::FromDate(QDate::currentDate()));
            vtData.FieldByName(QStringLiteral("beginn")).SetAsDateTime(today);
            vtData.FieldByName(QStringLiteral("ende")).SetAsDateTime(today + 1.0);
        } else {
            vtData.FieldByName(QStringLiteral("beginn")).SetAsDateTime(FStart.toDouble());
            vtData.FieldByName(QStringLiteral("ende")).SetAsDateTime(FEnd.toDouble());
        }
    });
}

// Derives the switch from the two dates; a missing date turns it off. The signal is blocked
// because GanzerTagChange would otherwise overwrite the times in the record when code, not the
// user, moves the switch.
void TTerminDetailFr::RefreshGanzerTagSwitch()
{
    const QVariant beginn = Value("beginn");
    const QVariant ende = Value("ende");
    const bool on = !beginn.isNull() && !ende.isNull()
                    && THelperDate::IsOneDayRange(beginn.toDouble(), ende.toDouble());
    {
        const QSignalBlocker block(swGanzerTag);
        swGanzerTag->setChecked(on);
    }
    // The shown end follows the switch.
    if (vtData.State() == TableState::Browse && !vtData.IsEmpty())
        vtData.RecalcAll();
}

// The switch is the one source for this question. Rows, labels, picker and EndeCalc all ask here,
// so it has to be set before they are refreshed.
bool TTerminDetailFr::IsAllDay() const
{
    return swGanzerTag->isChecked();
}

// --- Layout ----------------------------------------------------------------------------------

void TTerminDetailFr::RefreshListItems()
{
    // Painting is held back while texts, styles and positions of the rows change. RefreshImages
    // comes last because it needs the rows' final heights.
    lbTerminDetail->setUpdatesEnabled(false);
    RefreshListItemsText();
    RefreshListItemsStyle();
    RefreshDateTimeEditVisible();
    RefreshTaps();
    lbTerminDetail->setUpdatesEnabled(true);
    RefreshImages();
}

void TTerminDetailFr::RefreshListItemsText()
{
    // Fills the rows for both modes. The first part reads values that are shown either way; the
    // form then returns early, and the rest builds the card, in which a row without a value
    // disappears.
    const bool normal = fMode == TCurrentMode::Normal;
    const bool allDay = IsAllDay();
    // What the rows show of the appointment itself.
    lbTitle->SetDetail(Value("bezeichnung").toString());
    lbNR->SetDetail(Value("nr").isNull() ? QString() : QString::number(Value("nr").toInt()));
    lbiCat->SetDetail(Value("catbez").toString());
    lbiOrt->SetDetail(Value("ort").toString());
    lbiStatus->SetDetail(Value("statusbez").toString());
    // Priorities are stored from 0 and shown from 1, as in FillPriorities; a stored 2 reads "3".
    lbiPriority->SetDetail(Value("priority").isNull()
                                   ? QString()
                                   : QString::number(Value("priority").toInt() + 1));
    lbiDokumente->SetDetail(Value("dokumentecount").isNull()
                                    ? QString()
                                    : QString::number(Value("dokumentecount").toInt()));
    // The dot is found by the object name given in BuildRows, so the two must stay alike. name()
    // yields only #RRGGBB, so the alpha part of the stored colour has no effect here.
    if (QWidget *dot = lbiCat->findChild<QWidget *>(QStringLiteral("RoundRect1"))) {
        const QColor c = QColor::fromRgba(QRgb(Value("farbe").toLongLong()));
        dot->setStyleSheet(
                Value("farbe").isNull()
                        ? QString()
                        : QStringLiteral("background: %1; border-radius: 8px;").arg(c.name()));
    }
    {
        // The text is set only if it differs: this also runs while the user types, and setText
        // would throw the cursor to the end of the line.
        const QSignalBlocker block(EBez);
        if (EBez->text() != lbTitle->Detail())
            EBez->setText(lbTitle->Detail());
    }
    {
        const QSignalBlocker block(Edit1);
        if (Edit1->text() != lbiOrt->Detail())
            Edit1->setText(lbiOrt->Detail());
    }

    const QList<TDetailRow *> rows = lbTerminDetail->findChildren<TDetailRow *>();
    if (!normal) {
        ListBoxItem1->SetDetail(QStringLiteral("Termin bearbeiten"));
        // The card has replaced each row's text with its value, so the form takes the text back
        // from TagString and shows every row again.
        for (TDetailRow *row : rows) {
            row->SetText(row->TagString);
            row->show();
        }
        // After the loop, which has just given the heading the same treatment as the other rows.
        ListBoxItem1->SetText(ListBoxItem1->Detail());
        lbiDokumente->hide();
        lbNR->hide();
        // In the form the all-day switch stands above the start, since it decides whether the
        // times below it count. The card moves the row back below the end.
        MoveRowBefore(lbiGanzerTag, lbiStart);
        for (TDetailRow *row :
             {lbTitle, lbiStart, lbiende, lbiGanzerTag, lbiGleittermin, lbiErinnerung, lbiRichInfo})
            row->SetLeftWidth(FLeftMargin);
        // The controls show these values in the form.
        lbiGleittermin->SetDetail(QString());
        lbiErinnerung->SetDetail(QString());
        lbiGanzerTag->SetDetail(QString());
        EBez->show();
        swGanzerTag->show();
        return;
    }

    ListBoxItem1->SetDetail(QStringLiteral("Termin"));
    lbiGanzerTag->SetDetail(allDay ? QStringLiteral("Ganztägig") : QString());
    // A length of time stored as a fraction of a day: 0.0625 is shown as 01:30.
    const QVariant dauer = Value("gleittermindauer");
    if (!dauer.isNull())
        lbiGleittermin->SetDetail(
                QStringLiteral("Gleittermin ")
                + DayNumber::ToDateTime(dauer.toDouble()).time().toString(QStringLiteral("HH:mm")));
    // Replaces the plain count set above; the card's text also takes in the number of tasks.
    lbiDokumente->SetDetail(
            DokumenteText(Value("dokumentecount").toInt(), Value("aufgabencount").toInt()));
    lbiStart->SetDetail(vtData.IsEmpty() && vtData.State() == TableState::Browse
                                ? QString()
                                : DateText(BeginCalc(), allDay));
    lbiende->SetDetail(vtData.IsEmpty() && vtData.State() == TableState::Browse
                               ? QString()
                               : DateText(EndeCalc(), allDay));
    const QVariant erinnerung = Value("erinnerung");
    if (erinnerung.isNull()) {
        lbiErinnerung->SetDetail(QString());
    } else if (const int index = ErinnerungIndex(erinnerung.toDouble()); index >= 0) {
        lbiErinnerung->SetDetail(QString::fromUtf8(Erinnerungen()[size_t(index)].text));
        // Blocked so that preparing the combo box for a later edit does not count as a choice.
        const QSignalBlocker block(cmbErinnerung);
        cmbErinnerung->setCurrentIndex(index);
    }
    // Sets the flexible-time controls to the record even though the card hides them, so they are
    // right when editing begins. Without a duration the time field is disabled.
    if (!dauer.isNull()) {
        const QSignalBlocker block(ckbGleitTermin);
        ckbGleitTermin->setChecked(true);
        timeGleitTerminDauer->setEnabled(true);
        timeGleitTerminDauer->setTime(DayNumber::ToDateTime(dauer.toDouble()).time());
    } else {
        lbiGleittermin->SetDetail(QString());
        const QSignalBlocker block(ckbGleitTermin);
        ckbGleitTermin->setChecked(false);
        timeGleitTerminDauer->setEnabled(false);
    }
    // On the card the value itself is the row's text, and a row without one is hidden. The lines
    // after the loop handle rows for which this rule is not enough.
    for (TDetailRow *row : rows) {
        row->SetText(row->Detail());
        row->setVisible(!row->Text().isEmpty());
    }
    // Only after the loop: it overwrites all texts and hides the row when the priority is empty.
    // The prefix added here cannot bring that row back, as the visibility is already decided.
    lbiPriority->SetText(QStringLiteral("Priorität ") + lbiPriority->Detail());
    ListBoxItem1->show();
    ListBoxItem2->show();
    lbTitle->show();
    // The note sits in Memo1 and not in the row's detail, so the loop has hidden the row even when
    // there is a note.
    lbiRichInfo->setVisible(!Value("info").toString().isEmpty());
    lbiGanzerTag->setVisible(allDay);
    lbiGleittermin->setVisible(!dauer.isNull());
    MoveRowAfter(lbiGanzerTag, lbiende);
    for (TDetailRow *row :
         {lbTitle, lbiStart, lbiende, lbiGanzerTag, lbiGleittermin, lbiErinnerung})
        row->SetLeftWidth(0);
    lbiRichInfo->SetLeftWidth(kCardMemoMargin);
    EBez->hide();
    swGanzerTag->hide();
}

// Gives all rows a base style first and then the exceptions, so later calls override earlier ones.
// The date rows form one group, whose last row carries the footer style.
void TTerminDetailFr::RefreshListItemsStyle()
{
    const QList<TDetailRow *> rows = lbTerminDetail->findChildren<TDetailRow *>();
    if (fMode != TCurrentMode::Normal) {
        for (TDetailRow *row : rows)
            row->SetStyleLookup(QStringLiteral("listboxiconitemrightdetail"));
        lbTitle->SetStyleLookup(QStringLiteral("listboxitemnodetail"));
        lbiStart->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
        lbiende->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
        lbiGanzerTag->SetStyleLookup(QStringLiteral("listboxiconitemrightdetailgroup"));
        lbiGleittermin->SetStyleLookup(QStringLiteral("listboxiconitemrightdetailgroupfooter"));
        // The heading is its text alone.
        ListBoxItem1->SetStyleLookup(QStringLiteral("listboxitemnodetail"));
        return;
    }
    for (TDetailRow *row : rows)
        row->SetStyleLookup(QStringLiteral("listboxitemnodetail"));
    lbiStart->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
    lbiende->SetStyleLookup(QStringLiteral("listboxitemnodetailgroupfooter"));
    // Moves the footer to whichever row ends the group. With all-day and flexible time both set,
    // the all-day row first becomes the footer, then the block below turns it into a middle row
    // and makes the flexible-time row the footer.
    if (IsAllDay()) {
        lbiende->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
        lbiGanzerTag->SetStyleLookup(QStringLiteral("listboxitemnodetailgroupfooter"));
    }
    if (!Value("gleittermindauer").isNull()) {
        lbiende->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
        lbiGanzerTag->SetStyleLookup(QStringLiteral("listboxitemnodetailgroup"));
        lbiGleittermin->SetStyleLookup(QStringLiteral("listboxitemnodetailgroupfooter"));
    }
}

// Places the clock beside the block of date rows. It reads the rows' real geometry, so a pending
// layout has to be carried out first.
void TTerminDetailFr::RefreshImages()
{
    if (frefreshingImages)
        return;
    // activate() may move and resize the rows, and eventFilter calls this method again for each
    // such event. The flag ends those nested calls at once.
    frefreshingImages = true;
    frows->activate();
    frefreshingImages = false;
    const auto height = [](TDetailRow *row) {
        return row->isHidden() ? 0 : row->height();
    };
    int top;
    int h;
    // The form's block starts with the all-day row and has all four rows visible; with rows of 44
    // pixels the height is 4 * 44 - 1 = 175. The card's block starts at the beginning row and
    // counts the last two only if shown: with all-day alone it is 44 + 44 - 1 + 44 = 131.
    if (fMode != TCurrentMode::Normal) {
        top = lbiGanzerTag->y();
        h = lbiStart->height() + lbiende->height() + lbiGanzerTag->height()
            + lbiGleittermin->height() - 1;
    } else {
        top = lbiStart->y();
        h = lbiStart->height() + lbiende->height() - 1;
        if (!lbiGanzerTag->isHidden())
            h += height(lbiGanzerTag);
        if (!lbiGleittermin->isHidden())
            h += height(lbiGleittermin);
    }
    imgCalendarClock->setGeometry(0, top, kIconColumn, qMax(0, h));
    imgCalendarClock->raise();
}

// The start and end buttons belong to the form; the card shows the same dates as row text.
// DateTimeChanged and GanzerTagChange call this alone, without rebuilding the other rows.
void TTerminDetailFr::RefreshDateTimeEditVisible()
{
    const bool normal = fMode == TCurrentMode::Normal;
    lblStart->setVisible(!normal);
    lblEnd->setVisible(!normal);
    const bool empty = vtData.IsEmpty() && vtData.State() == TableState::Browse;
    lblStart->setText(empty ? QString() : DateText(BeginCalc(), IsAllDay()));
    lblEnd->setText(empty ? QString() : DateText(EndeCalc(), IsAllDay()));
}

// Tells whether a tap on the card leads anywhere. Several entries open the list in the drawer,
// which needs no other screen; otherwise the record's own screen must be offered and, for staff,
// also granted. The rows named here are those lbTerminDetailItemClick handles in normal mode, so a
// new one belongs in both.
bool TTerminDetailFr::RecordOpens(TDetailRow *row) const
{
    if (row == lbiServiceAuftraege)
        return CSWerkstatt->ItemsCount() > 1 || ScreenEntries::Offered(kWerkstattDetailScreen);
    if (row == lbiBelege)
        return CSBelege->ItemsCount() > 1 || ScreenEntries::Offered(kInvoiceDetailScreen);
    if (row == lbiMitarbeiter)
        return CSPersonal->ItemsCount() > 1
               || (ScreenEntries::Offered(kPersonalDetailScreen) && StaffRecordGranted());
    if (row == lbiKunden)
        return CSKunden->ItemsCount() > 1 || ScreenEntries::Offered(kKundenDetailScreen);
    return false;
}

// Marks the rows that react to a tap. On the card a row needs content and a target; in the form
// the listed rows react even when empty, because the tap is how they get filled.
void TTerminDetailFr::RefreshTaps()
{
    const bool normal = fMode == TCurrentMode::Normal;
    const QList<TDetailRow *> rows = lbTerminDetail->findChildren<TDetailRow *>();
    for (TDetailRow *row : rows) {
        bool tappable;
        if (normal)
            tappable = !row->Detail().isEmpty() && RecordOpens(row);
        else
            tappable = row == lbiStatus || row == lbiServiceAuftraege || row == lbiBelege
                       || row == lbiMitarbeiter || row == lbiKunden || row == lbiPriority
                       || row == lbiOrt || row == lbiLieferanten || row == lbiCat
                       || row == lbiTerminserie;
        row->SetTappable(tappable);
    }
}

// The row is taken out before the other's index is asked for, since removing it may shift that
// index by one.
void TTerminDetailFr::MoveRowBefore(TDetailRow *row, TDetailRow *before)
{
    frows->removeWidget(row);
    frows->insertWidget(frows->indexOf(before), row);
}

// The same order as in MoveRowBefore. For rows A, B, C, moving A after B: once A is out, B has
// index 0, and A goes in at 1, between B and C.
void TTerminDetailFr::MoveRowAfter(TDetailRow *row, TDetailRow *after)
{
    frows->removeWidget(row);
    frows->insertWidget(frows->indexOf(after) + 1, row);
}

// Only listens: the event is passed on to the base class, so the rows still handle it themselves.
bool TTerminDetailFr::eventFilter(QObject *watched, QEvent *event)
{
    // The clock follows the date rows once the list has laid them out.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize
         || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && (watched == lbiStart || watched == lbiende || watched == lbiGanzerTag
            || watched == lbiGleittermin))
        RefreshImages();
    return TVelkoraFr::eventFilter(watched, event);
}

void TTerminDetailFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    RefreshImages();
}

// Lets the owner know that the mode or the drawer's content has changed; without a handler nothing
// happens.
void TTerminDetailFr::RefreshPopup()
{
    if (fPopupNotify)
        fPopupNotify(this);
}

// --- The side drawer -------------------------------------------------------------------------

void TTerminDetailFr::ShowMV(QWidget *sel, QPushButton *sucheBtn)
{
    // Everything is hidden first, so exactly one list or picker remains visible. A null selection
    // stands for the place panel, which is not a list.
    for (QWidget *w : {static_cast<QWidget *>(CSKunden), static_cast<QWidget *>(CSPersonal),
                       static_cast<QWidget *>(CSLieferant), static_cast<QWidget *>(CSBelege),
                       static_cast<QWidget *>(CSWerkstatt), static_cast<QWidget *>(CSStatus),
                       static_cast<QWidget *>(CSPriority), static_cast<QWidget *>(CalKatSelFr1),
                       static_cast<QWidget *>(fTermserfr), rctOrtSuche})
        w->hide();
    (sel ? sel : rctOrtSuche)->show();
    // The search buttons are hidden as well; the one that fits the list is then bound again and is
    // meant for editing only, not for the card.
    for (QPushButton *b : {BKundenSuche, BBelegeSuche, btnSearchLief, BPersSuche, BSearchWerkstatt})
        b->hide();
    if (sucheBtn)
        ScreenEntries::Bind(sucheBtn, SearchTarget(sucheBtn), fMode != TCurrentMode::Normal);
    MultiView1->Open();
    RefreshPopup();
}

// The screen class a search button opens, as ScreenEntries::Bind expects it. The last return
// serves btnSearchOrt, the one remaining button that is bound.
QString TTerminDetailFr::SearchTarget(const QPushButton *button) const
{
    if (button == BKundenSuche)
        return kKundenSucheScreen.ClassName();
    if (button == BBelegeSuche)
        return kRechSucheScreen.ClassName();
    if (button == btnSearchLief)
        return kLieferSucheScreen.ClassName();
    if (button == BPersSuche)
        return kPersonalSucheScreen.ClassName();
    if (button == BSearchWerkstatt)
        return kWerkstattSucheScreen.ClassName();
    return QStringLiteral("TOrtSucheFr");
}

// Open also while a search opened from the drawer covers the screen.
bool TTerminDetailFr::IsDrawerOpen() const
{
    // isHidden looks only at the drawer's own state, whereas isVisible would also turn false when
    // a parent is hidden.
    return !MultiView1->isHidden();
}

bool TTerminDetailFr::IsPickerOpen() const
{
    return !FMV->isHidden();
}

// Each press closes one layer: the date picker first, as it lies on top, then the side drawer.
// With neither open, handled stays false and the caller decides. closeMe is false in every case.
void TTerminDetailFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    handled = false;
    if (IsPickerOpen()) {
        FMV->Close();
        handled = true;
    } else if (IsDrawerOpen()) {
        MultiView1->Close();
        handled = true;
    }
}

// A tap on a link row of the card. An empty row does nothing, a single entry opens its record
// directly, and several entries open the list in the drawer.
void TTerminDetailFr::OpenListOrRecord(TDetailRow *row, TCustomSelFr *list, QPushButton *sucheBtn,
                                       const std::function<void(int nr)> &open)
{
    if (row->Detail().isEmpty())
        return;
    if (list->ItemsCount() == 1)
        open(list->GetAllIntValues().value(0));
    else
        ShowMV(list, sucheBtn);
}

// On the card a tap leads to linked records, in the form to the picker or list that changes the
// value. Rows named in neither branch ignore the tap.
void TTerminDetailFr::lbTerminDetailItemClick(TDetailRow *item)
{
    if (fMode == TCurrentMode::Normal) {
        if (item == lbiServiceAuftraege)
            OpenListOrRecord(item, CSWerkstatt, BSearchWerkstatt,
                             [this](int nr) { WerkstattClicked(nr); });
        else if (item == lbiBelege)
            OpenListOrRecord(item, CSBelege, BBelegeSuche, [this](int nr) { BelegClicked(nr); });
        else if (item == lbiMitarbeiter)
            OpenListOrRecord(item, CSPersonal, BPersSuche, [this](int nr) { PersonalClicked(nr); });
        else if (item == lbiKunden)
            OpenListOrRecord(item, CSKunden, BKundenSuche, [this](int nr) { KundenClicked(nr); });
        return;
    }
    // An empty link row opens its search first; the drawer with the list waits beneath it.
    const auto link
            = [&](TCustomSelFr *list, QPushButton *sucheBtn, void (TTerminDetailFr::*search)()) {
                  if (item->Detail().isEmpty())
                      (this->*search)();
                  ShowMV(list, sucheBtn);
              };
    if (item == lbiStatus)
        ShowMV(CSStatus);
    else if (item == lbiTerminserie)
        ShowMV(fTermserfr);
    else if (item == lbiServiceAuftraege)
        link(CSWerkstatt, BSearchWerkstatt, &TTerminDetailFr::BSearchWerkstattClick);
    else if (item == lbiBelege)
        link(CSBelege, BBelegeSuche, &TTerminDetailFr::BBelegeSucheClick);
    else if (item == lbiMitarbeiter)
        link(CSPersonal, BPersSuche, &TTerminDetailFr::BPersSucheClick);
    else if (item == lbiKunden)
        link(CSKunden, BKundenSuche, &TTerminDetailFr::BKundenSucheClick);
    else if (item == lbiPriority)
        ShowMV(CSPriority);
    else if (item == lbiOrt) {
        // A place already set opens the panel where it can be renamed, searched again or removed;
        // without one the search opens directly.
        if (!Value("ort").toString().isEmpty())
            ShowMV(nullptr);
        else
            btnSearchOrtClick();
    } else if (item == lbiLieferanten)
        link(CSLieferant, btnSearchLief, &TTerminDetailFr::btnSearchLiefClick);
    else if (item == lbiCat)
        ShowMV(CalKatSelFr1);
}

// --- Field changes ----------------------------------------------------------------------------

void TTerminDetailFr::VTDataEdit(const std::function<void()> &change)
{
    // Opens the record only if it is not open yet, so several changes in a row gather in one edit.
    // There is no Post here: callers that want the table back in Browse post it themselves, as
    // FillData does.
    if (vtData.State() == TableState::Browse) {
        if (vtData.IsEmpty())
            vtData.Append();
        else
            vtData.Edit();
    }
    change();
}

// Copies number, name and colour together, because the row shows the name and the dot while the
// number identifies the category. Without a selected category the record keeps what it has.
void TTerminDetailFr::AssignCurrentCategory()
{
    const TTermCategory cat = CalKatSelFr1->GetSelectedCategory();
    if (cat.IsEmpty)
        return;
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("catbez")).SetAsString(cat.Name);
        vtData.FieldByName(QStringLiteral("kategorie")).SetAsInteger(cat.ID);
        vtData.FieldByName(QStringLiteral("farbe")).SetAsLargeInt(cat.Color.rgba());
    });
}

// Reacts only to a choice made by the user in the form; filling the picker while loading or
// showing the card must not change the record.
void TTerminDetailFr::CalKatChange()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal)
        return;
    AssignCurrentCategory();
    MultiView1->Close();
    RefreshListItems();
}

void TTerminDetailFr::StatusSelect()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal)
        return;
    // Name and number are written together: the row shows statusbez, and a number alone would
    // leave the old name standing.
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("statusbez")).SetAsString(CSStatus->SelectedName());
        vtData.FieldByName(QStringLiteral("status")).SetAsVariant(CSStatus->SelectedValue());
    });
    MultiView1->Close();
    RefreshListItems();
}

void TTerminDetailFr::PrioritySelect()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal)
        return;
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("priority")).SetAsVariant(CSPriority->SelectedValue());
    });
    MultiView1->Close();
    RefreshListItems();
}

// Takes over a place from the search or from the presets. Name and number are set together, in
// contrast to a typed name, which clears the number.
void TTerminDetailFr::ortfound(const TFoundData &aData)
{
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("ort")).SetAsString(aData.name);
        vtData.FieldByName(QStringLiteral("ortnr")).SetAsInteger(aData.nr);
    });
    RefreshListItems();
}

// Clears both fields, so that no number stays behind without its name. The refresh also empties
// the edit field in the drawer.
void TTerminDetailFr::btnRemoveOrtClick()
{
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("ort")).Clear();
        vtData.FieldByName(QStringLiteral("ortnr")).Clear();
    });
    RefreshListItems();
}

void TTerminDetailFr::lblStartClick()
{
    // Remembered until the picker answers: it selects the value the picker starts with and, in
    // DateTimeChanged, the field the result goes into.
    FIsEditingStart = true;
    ShowDateTimePicker();
}

void TTerminDetailFr::lblEndClick()
{
    FIsEditingStart = false;
    ShowDateTimePicker();
}

void TTerminDetailFr::ShowDateTimePicker()
{
    FMV->Open();
    // The first argument is false for an all-day appointment, where only the date counts.
    FCustomDateTimePicker->Init(!IsAllDay(), FIsEditingStart ? BeginCalc() : EndeCalc());
}

void TTerminDetailFr::DateTimeChanged()
{
    FMV->Close();
    // Whole minutes: the seconds of the picker's time are dropped.
    const QTime time = DayNumber::ToTime(FCustomDateTimePicker->GetTime());
    // The time is added as a fraction of a day: 14:30 is 870 minutes, and 870 / 1440 gives about
    // 0.604. For an all-day appointment the time is left out.
    const double value = IsAllDay() ? FCustomDateTimePicker->GetDate()
                                    : FCustomDateTimePicker->GetDate()
                                              + (time.hour() * 60 + time.minute()) / 1440.0;
    VTDataEdit([&] {
        vtData.FieldByName(FIsEditingStart ? QStringLiteral("beginn") : QStringLiteral("ende"))
                .SetAsDateTime(value);
    });
    RefreshDateTimeEditVisible();
}

void TTerminDetailFr::DateTimeChangeCanceled()
{
    FMV->Close();
}

// Runs for the user's tap on the switch, since RefreshGanzerTagSwitch blocks the signal. The time
// of day is cut off first: a start of 46000.375, 9:00, becomes 46000. Switched on, the appointment
// ends at 46001.0; switched off, it ends at 46000.5, which is 12:00. A missing start counts as
// today.
void TTerminDetailFr::GanzerTagChange()
{
    if (fMode == TCurrentMode::Normal || FIsInitiating)
        return;
    const QVariant beginn = Value("beginn");
    const double day = std::floor(beginn.isNull() ? DayNumber::FromDate(QDate::currentDate())
                                                  : beginn.toDouble());
    // On: the whole day to midnight; off: the morning of that day.
    const double ende = swGanzerTag->isChecked() ? day + 1.0 : day + 720.0 / 1440.0;
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("beginn")).SetAsDateTime(day);
        vtData.FieldByName(QStringLiteral("ende")).SetAsDateTime(ende);
    });
    RefreshDateTimeEditVisible();
}

// Switching on stores the time the field shows at that moment, even if the user does not touch it;
// switching off sets the duration to NULL. An hour and a half is 5400000 / 86400000 = 0.0625.
void TTerminDetailFr::ckbGleitTerminChange()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal)
        return;
    const bool gleit = ckbGleitTermin->isChecked();
    timeGleitTerminDauer->setEnabled(gleit);
    VTDataEdit([&] {
        MemField &dauer = vtData.FieldByName(QStringLiteral("gleittermindauer"));
        if (gleit)
            dauer.SetAsDateTime(timeGleitTerminDauer->time().msecsSinceStartOfDay() / 86400000.0);
        else
            dauer.Clear();
    });
    if (gleit)
        timeGleitTerminDauer->setFocus();
}

// A time changed while the switch is off is ignored, as NULL in this field is what marks an
// appointment without flexible time.
void TTerminDetailFr::timeGleitTerminDauerChange()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal || !ckbGleitTermin->isChecked())
        return;
    VTDataEdit([&] {
        vtData.FieldByName(QStringLiteral("gleittermindauer"))
                .SetAsDateTime(timeGleitTerminDauer->time().msecsSinceStartOfDay() / 86400000.0);
    });
}

void TTerminDetailFr::cmbErinnerungChange()
{
    if (FIsInitiating || fMode == TCurrentMode::Normal)
        return;
    // An index of -1 means that nothing is selected and is stored as NULL. An entry of 900 seconds
    // becomes 900 / 86400, about 0.0104.
    const int index = cmbErinnerung->currentIndex();
    VTDataEdit([&] {
        MemField &erinnerung = vtData.FieldByName(QStringLiteral("erinnerung"));
        // A lead time as a fraction of a day; "Keine" is minus one second, not empty.
        if (index < 0)
            erinnerung.Clear();
        else
            erinnerung.SetAsDateTime(cmbErinnerung->itemData(index).toInt() / 86400.0);
    });
}

// A missing start reads as 0, so callers that show text test for an empty record first.
double TTerminDetailFr::BeginCalc() const
{
    return Value("beginn").toDouble();
}

double TTerminDetailFr::EndeCalc() const
{
    // An all-day appointment shows its start day as its end.
    return IsAllDay() ? Value("beginn").toDouble() : Value("ende").toDouble();
}

// Without the access object the answer is no. The screen's secure attribute is part of the
// question, so the class name alone would not do.
bool TTerminDetailFr::StaffRecordGranted()
{
    const QString cls = kPersonalDetailScreen.ClassName();
    return DAAL && DAAL->HasAccess(TScreenClass{cls, SecureFrmAttributeOf(cls).has_value()});
}

// The one reading access for rows and handlers. It answers null for a closed table, for an empty
// one in Browse and for a NULL field. An empty table with an open new record is still read, so
// that the values entered so far appear.
QVariant TTerminDetailFr::Value(const char *field) const
{
    if (!vtData.Active() || (vtData.IsEmpty() && vtData.State() == TableState::Browse))
        return QVariant();
    const MemField &f = vtData.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? QVariant() : f.AsVariant();
}

// --- The bottom bar --------------------------------------------------------------------------

void TTerminDetailFr::btnEditClick()
{
    // The flag is cleared by Init(nr) and set again only when the appointment's data has arrived,
    // so editing is refused until then.
    if (fRights.aendern)
        SetCurrentMode(TCurrentMode::Editing);
    else
        Questions().ShowMessage(QStringLiteral("Sie haben dazu kein Recht."),
                                QStringLiteral("Info"));
}
