/*
 * Shows the appointments of the checked staff and categories in one of five views, which share the
 * data set vtData and the date field. Init sets the date and starts a chain: the staff list loads,
 * then the categories, then KatLoaded shows the first view. Changes of date, filter, position or
 * view lead to FillDataSet, which asks the server for the current view's period and hands the rows
 * to that view. The detail and list screens are opened through the host and report back through
 * callbacks, which reload the calendar or restart the chain.
 */
#include "app/appointments/CalendarFr.h"

#include "api/ClientModule2.h"
#include "app/appointments/AnsichtViews.h"
#include "app/appointments/CalKatSelFr.h"
#include "app/appointments/JahresAnsOptFr.h"
#include "app/appointments/PersonSelFr.h"
#include "framework/DayNumber.h"
#include "framework/HelperDate.h"
#include "framework/HelperDebug.h"
#include "gui/blocks/base/TerminSettingsDM.h"
#include "gui/framework/ScreenEntries.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "gui/framework/ZOQPopupF.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTouch = 48;

QToolButton *IconButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(text);
    button->setMinimumSize(kTouch, kTouch);
    return button;
}

QPushButton *TextButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(name);
    button->setMinimumHeight(kTouch);
    // The button is as wide as its text plus 24 pixels, but at least kTouch: a text of 10 pixels
    // gives 48, one of 100 gives 124.
    button->setMinimumWidth(std::max(kTouch, button->fontMetrics().horizontalAdvance(text) + 24));
    return button;
}

QPushButton *ViewButton(QWidget *owner, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, owner);
    button->setObjectName(name);
    button->setCheckable(true);
    // Auto-exclusive works among buttons with the same parent, so all view buttons must be created
    // with the same owner.
    button->setAutoExclusive(true);
    button->setMinimumSize(kTouch, kTouch);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: "
                                         "1px solid #c0c0c0; padding: 2px; }"
                                         "QPushButton:checked { background: #add8e6; }"));
    return button;
}

} // namespace

TCalendarFr::TCalendarFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    // Toolbar: the date and the actions.
    auto *tools = new QHBoxLayout;
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit1->setMinimumHeight(kTouch);
    DateEdit1->setMinimumWidth(150);
    // A starting value only, set before dateChanged is connected; Init replaces it with the real
    // date.
    DateEdit1->setDate(QDate(2017, 1, 1));
    btnNeu = IconButton(this, QStringLiteral("btnNeu"), QStringLiteral("+"));
    btnNeu->setToolTip(QStringLiteral("Neuer Termin"));
    btnRefresh = IconButton(this, QStringLiteral("btnRefresh"), QStringLiteral("⟳"));
    btnRefresh->setToolTip(QStringLiteral("Aktualisieren"));
    imgToggleFilter = IconButton(this, QStringLiteral("imgToggleFilter"), QStringLiteral("☰"));
    imgToggleFilter->setToolTip(QStringLiteral("Filter"));
    btnToggleFilter = TextButton(this, QStringLiteral("btnToggleFilter"), QStringLiteral("Filter"));
    btnToggleFilter->hide();
    tools->addWidget(imgToggleFilter);
    tools->addWidget(DateEdit1);
    tools->addStretch();
    tools->addWidget(btnNeu);
    tools->addWidget(btnRefresh);
    root->addLayout(tools);

    auto *actions = new QHBoxLayout;
    btnTerminList = TextButton(this, QStringLiteral("btnTerminList"), QStringLiteral("Übersicht"));
    BOptions = TextButton(this, QStringLiteral("BOptions"), QStringLiteral("Einstellungen"));
    BOptions->hide();
    actions->addWidget(btnTerminList);
    actions->addStretch();
    actions->addWidget(BOptions);
    root->addLayout(actions);

    // The view buttons.
    auto *views = new QHBoxLayout;
    views->setSpacing(2);
    btnTagesAnsicht = ViewButton(this, QStringLiteral("btnTagesAnsicht"), QStringLiteral("Tag"));
    btnTagMit = ViewButton(this, QStringLiteral("btnTagMit"), QStringLiteral("Tag-MA"));
    btnWochen = ViewButton(this, QStringLiteral("btnWochen"), QStringLiteral("Woche"));
    btnJahresansicht = ViewButton(this, QStringLiteral("btnJahresansicht"), QStringLiteral("Jahr"));
    btnMitarb = ViewButton(this, QStringLiteral("btnMitarb"), QStringLiteral("Monat-MA"));
    for (QPushButton *b : {btnTagesAnsicht, btnTagMit, btnWochen, btnJahresansicht, btnMitarb})
        views->addWidget(b, 1);
    btnTagesAnsicht->setChecked(true);
    root->addLayout(views);

    // The filter panel beside the view container.
    auto *body = new QHBoxLayout;
    Rectangle1 = new QWidget(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setMinimumWidth(180);
    Rectangle1->setMaximumWidth(280);
    auto *filterLayout = new QVBoxLayout(Rectangle1);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    tcFilter = new QTabWidget(Rectangle1);
    tcFilter->setObjectName(QStringLiteral("tcFilter"));
    tcFilter->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 48px; min-width: 90px; }"));
    PersonSelFr1 = new TPersonSelFr(tcFilter);
    CalKatSelFr1 = new TCalKatSelFr(tcFilter);
    tcFilter->addTab(PersonSelFr1, QStringLiteral("Mitarbeiter"));
    tcFilter->addTab(CalKatSelFr1, QStringLiteral("Kategorie"));
    tcFilter->setCurrentIndex(0);
    filterLayout->addWidget(tcFilter);
    RContainer = new QWidget(this);
    RContainer->setObjectName(QStringLiteral("RContainer"));
    fstack = new QStackedLayout(RContainer);
    fstack->setContentsMargins(0, 0, 0, 0);
    body->addWidget(Rectangle1);
    body->addWidget(RContainer, 1);
    root->addLayout(body, 1);

    // The load log, for developers at a debugger only.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(120);
    Memo1->setVisible(THelperDebug::kDeveloperBuild && THelperDebug::IsDebug());
    root->addWidget(Memo1);

    // Both lists must be in multi-select mode before they load: TCalKatSelFr drops all checks
    // after loading when multi-select is disabled, and FillDataSet asks for nothing without a
    // checked category.
    PersonSelFr1->SetIsMultiSelectDisabled(false);
    CalKatSelFr1->SetIsMultiSelectDisabled(false);
    PersonSelFr1->OnLoaded = [this](QObject *) {
        PersonalLoaded();
    };
    PersonSelFr1->OnSelChanged = [this] {
        PersonalSelChange();
    };
    CalKatSelFr1->OnSelChanged = [this] {
        KategorieSelChange();
    };
    CalKatSelFr1->OnLoaded = [this](QObject *) {
        KatLoaded();
    };

    // Fires for changes made in code as well as by the user; fExecuteDateChange tells the two
    // apart in DateEdit1Change.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    connect(btnNeu, &QToolButton::clicked, this, [this] { btnNeuClick(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { FillDataSet(); });
    connect(btnTerminList, &QPushButton::clicked, this, [this] { btnTerminListClick(); });
    connect(imgToggleFilter, &QToolButton::clicked, this, [this] { ToggleFilter(); });
    connect(btnToggleFilter, &QPushButton::clicked, this, [this] { ToggleFilter(); });
    connect(BOptions, &QPushButton::clicked, this, [this] { BOptionsClick(); });
    connect(btnTagesAnsicht, &QPushButton::clicked, this,
            [this] { ShowView(btnTagesAnsicht, GetTagesAnsicht()); });
    connect(btnTagMit, &QPushButton::clicked, this,
            [this] { ShowView(btnTagMit, GetTagesMitarbAns()); });
    connect(btnWochen, &QPushButton::clicked, this,
            [this] { ShowView(btnWochen, GetWochenAns()); });
    connect(btnJahresansicht, &QPushButton::clicked, this,
            [this] { ShowView(btnJahresansicht, GetJahresAnsicht()); });
    connect(btnMitarb, &QPushButton::clicked, this, [this] { ShowView(btnMitarb, GetMitarb()); });
    // The list of one staff member comes with its own screen; until then "Übersicht" is hidden.
    ScreenEntries::Bind(btnTerminList, kTerminListScreen);

    FIsTerminChanged = false;
    LoadUserRights();
}

TCalendarFr::~TCalendarFr() = default;

// --- Start-up chain ---------------------------------------------------------------------------

void TCalendarFr::LoadUserRights()
{
    if (!TerminSettingsDM)
        return;
    // Emptied before the call, so no earlier rights stay in force while the answer is under way.
    // If the answer is missing or has no rows, the table stays empty.
    TerminSettingsDM->vtUserRights.Close();
    TerminSettingsDM->vtUserRights.ClearFields();
    // The answer writes to the shared settings module and not to this frame, so it needs no guard
    // for the frame, but it checks the module again because that may be gone by then.
    Call<MemTable>([](int) { return ClientModule2->GetTerminenMethodsDMClient()->UserRights(); },
                   [](MemTable *rights) {
                       if (TerminSettingsDM && rights && rights->RecordCount() > 0)
                           TerminSettingsDM->vtUserRights.CopyFrom(*rights);
                   },
                   QStringLiteral("TCalendarFr UserRights"));
}

// Opens the calendar for today. A user with a staff number starts with that person preselected;
// without one the staff list loads with no preselection, and KatLoaded picks the view from what is
// checked then.
void TCalendarFr::Init()
{
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    const QVariant own
            = common ? TNullableInteger::AsVariantOf(common->personalnr.get()) : QVariant();
    const double today = DayNumber::FromDate(QDate::currentDate());
    if (own.isValid()) {
        Init(today, {own.toInt()});
        return;
    }
    // Switched on before the silent change, because SetSilentStartTime puts back the value it
    // found. From here on a date entered by the user reloads the view.
    fExecuteDateChange = true;
    SetSilentStartTime(today);
    Rectangle1->hide();
    PersonSelFr1->Init();
}

void TCalendarFr::Init(double date, const std::vector<int> &personal)
{
    fExecuteDateChange = true;
    SetSilentStartTime(THelperDate::NoTimeDate(date));
    Rectangle1->hide();
    PersonSelFr1->Init(personal);
}

// The categories load only after the staff list is ready, because KatLoaded reads the staff
// selection to choose the view and the first load needs both filters.
void TCalendarFr::PersonalLoaded()
{
    CalKatSelFr1->Init();
}

// Last step of the start-up chain. With nobody checked it opens the plain day view, otherwise the
// day view by staff: after Init(date, {7}) with number 7 checked, that is "Tag-MA". It also runs
// when BackFromTerminList restarts the chain, so the view open before is replaced.
void TCalendarFr::KatLoaded()
{
    if (PersonSelFr1->GetSelectedNR().empty())
        ShowView(btnTagesAnsicht, GetTagesAnsicht());
    else
        ShowView(btnTagMit, GetTagesMitarbAns());
}

// --- Views ------------------------------------------------------------------------------------

void TCalendarFr::SetupAnsicht(TAnsichtBaseFr *ansicht)
{
    ansicht->SetPersProvider(PersonSelFr1);
    ansicht->SetStartTimeOfView(GetStartTime());
    ansicht->OnLoadData = [this, ansicht] {
        // vtData is shared by the views and its cursor may stand anywhere, so it is rewound before
        // a view reads it.
        vtData.First();
        ansicht->LoadFrom(vtData);
    };
    ansicht->OnStartTimeOfViewChanged = [this] {
        AnsichtStartTimeChanged();
    };
    ansicht->OnItemClick = [this](TAnsichtBaseFr *a, TPlannerItem *item) {
        AnsichtItemClick(a, item);
    };
    // A staff view shows just a window of the checked staff, and only their appointments were
    // loaded, so moving the window needs a new load.
    ansicht->OnPositionChanged = [this](bool) {
        FillDataSet();
    };
    ansicht->OnSelectCell = [this](TAnsichtBaseFr *a, double date) {
        SelectCell(a, date);
    };
    ansicht->Init();
    ansicht->hide();
    fstack->addWidget(ansicht);
}

// The view is built on first use and then kept, so a view that is never opened costs nothing and
// one opened again keeps its state. The four getters below work the same way.
TAnsichtBaseFr *TCalendarFr::GetTagesAnsicht()
{
    if (!FTagesAnsicht) {
        FTagesAnsicht = new TTagesansichtFr(RContainer);
        SetupAnsicht(FTagesAnsicht);
    }
    return FTagesAnsicht;
}

TAnsichtBaseFr *TCalendarFr::GetTagesMitarbAns()
{
    if (!FTagesMitarbAnsicht) {
        FTagesMitarbAnsicht = new TTagMitarbFr(RContainer);
        SetupAnsicht(FTagesMitarbAnsicht);
    }
    return FTagesMitarbAnsicht;
}

TAnsichtBaseFr *TCalendarFr::GetWochenAns()
{
    if (!FWochenAns) {
        FWochenAns = new TWochenFr(RContainer);
        SetupAnsicht(FWochenAns);
    }
    return FWochenAns;
}

TAnsichtBaseFr *TCalendarFr::GetJahresAnsicht()
{
    if (!FJAhresAnsicht) {
        FJAhresAnsicht = new TJahresAnsichtFr(RContainer);
        SetupAnsicht(FJAhresAnsicht);
    }
    return FJAhresAnsicht;
}

TAnsichtBaseFr *TCalendarFr::GetMitarb()
{
    if (!FMitarbAns) {
        FMitarbAns = new TMitarbFr(RContainer);
        SetupAnsicht(FMitarbAns);
    }
    return FMitarbAns;
}

void TCalendarFr::UnpressButtons(QPushButton *pressed)
{
    // Qt does not let the checked button of an auto-exclusive group be unchecked directly, so
    // false may have no effect on the old button. It is released when the pressed one gets true.
    for (QPushButton *b : {btnTagesAnsicht, btnTagMit, btnWochen, btnJahresansicht, btnMitarb})
        b->setChecked(b == pressed);
}

void TCalendarFr::ShowView(QPushButton *button, TAnsichtBaseFr *ansicht)
{
    UnpressButtons(button);
    SwitchAnsicht(ansicht);
}

// Makes a view current and loads it. The date is passed on each time because a kept view may still
// hold the date of its last use. The view must be current before FillDataSet runs, since that
// works on CurrentAnsicht.
void TCalendarFr::SwitchAnsicht(TAnsichtBaseFr *ansicht)
{
    ansicht->SetStartTimeOfView(GetStartTime());
    ansicht->SetFirstPosition(0);
    fcurrent = ansicht;
    fstack->setCurrentWidget(ansicht);
    ansicht->SetRealPositionsCount(int(PersonSelFr1->GetSelectedNR().size()));
    // The settings button appears only for views that have options.
    BOptions->setVisible(ansicht->Options() != nullptr);
    FillDataSet();
}

// --- Loading ----------------------------------------------------------------------------------

void TCalendarFr::Log(const QString &line)
{
    Memo1->appendPlainText(line);
}

// Returns the staff numbers to load for a view. Views not arranged by staff get all checked
// numbers. For the others this also rebuilds the view's resources and returns just the numbers in
// the visible window, so columns and loaded appointments match.
std::vector<int> TCalendarFr::GetFilteredPersonals(TAnsichtBaseFr *ansicht)
{
    const TSelectedItems checked = PersonSelFr1->SelectedItems();
    std::vector<int> numbers;
    if (!ansicht->IsMitarbeiterType()) {
        for (const TSelectedItem &item : checked.Values)
            numbers.push_back(item.NR);
        return numbers;
    }
    ansicht->ClearResources();
    const int n = checked.Count();
    // Keeps the window within the list. If the limit were 5 with 12 staff checked, a first
    // position of 10 would become 7 and show indexes 7 to 11. With 3 checked, the upper bound is
    // max(0, -2) = 0 and all three are shown.
    const int first = std::clamp(ansicht->FirstPosition(), 0,
                                 std::max(0, n - TAnsichtBaseFr::PositionsLimit));
    const int last = std::min(first + TAnsichtBaseFr::PositionsLimit, n);
    ansicht->GetPlanner()->BeginUpdate();
    for (int i = first; i < last; ++i) {
        const TSelectedItem &item = checked.Values[size_t(i)];
        ansicht->AddResource(item.NR, item.Name);
        numbers.push_back(item.NR);
    }
    ansicht->GetPlanner()->EndUpdate();
    ansicht->ChangePositionsCount(std::min(last - first, int(TAnsichtBaseFr::PositionsLimit)));
    return numbers;
}

// Clears the current view and loads its period again. Each run raises fLoadGeneration, and an
// answer counts only if its number is still the latest: if load 3 is under way when a filter
// change starts load 4, answer 3 is dropped even when it arrives last.
void TCalendarFr::FillDataSet()
{
    Memo1->clear();
    TAnsichtBaseFr *ansicht = CurrentAnsicht();
    if (!ansicht)
        return;
    // Whatever an earlier load still brings is of no use now.
    const int generation = ++fLoadGeneration;
    ansicht->CleanContent();
    const double lbegin = ansicht->StartTimeOfView();
    const double lend = ansicht->EndTimeOfView();
    Log(QStringLiteral("View period:") + THelperDate::LongerDate(lbegin) + QStringLiteral(" - ")
        + THelperDate::LongerDate(lend));
    // Runs before the check for empty filters because it also rebuilds the columns of a staff
    // view, which must follow the selection even when nothing is loaded.
    const std::vector<int> personal = GetFilteredPersonals(ansicht);
    std::vector<int> kategorien;
    for (const TSelectedItem &item : CalKatSelFr1->SelectedItems().Values)
        kategorien.push_back(item.NR);
    // With no staff or no category checked the view stays empty and the server is not asked. The
    // generation has already been raised, so an earlier answer cannot fill the view again.
    if (personal.empty() || kategorien.empty())
        return;
    QPointer<TCalendarFr> self(this);
    // The request gets copies of the period and both filters and does not touch the frame, so
    // later changes in the widgets cannot alter it. The arrays belong to the lambda and live until
    // Termine has returned.
    Call<MemTable>(
            [lbegin, lend, personal, kategorien](int) {
                const auto vnrs = TIntegerArray::CreateFrom(personal);
                const auto kats = TIntegerArray::CreateFrom(kategorien);
                return ClientModule2->GetTerminenMethodsDMClient()->Termine(lbegin, lend,
                                                                            vnrs.get(), kats.get());
            },
            [self, generation](MemTable *result) {
                if (!self || !result || generation != self->fLoadGeneration
                    || !self->CurrentAnsicht())
                    return;
                self->vtData.CopyFrom(*result);
                self->Log(QStringLiteral("celkem: ") + QString::number(self->vtData.RecordCount()));
                // The rows are walked only when the log can be seen. The loop leaves the cursor at
                // the end, hence the rewind after it.
                if (self->Memo1->isVisible())
                    for (self->vtData.First(); !self->vtData.Eof(); self->vtData.Next())
                        self->Log(self->vtData.FieldByName(QStringLiteral("nr")).AsString()
                                  + QStringLiteral(" : ")
                                  + self->vtData.FieldByName(QStringLiteral("beginn")).AsString()
                                  + QStringLiteral("-")
                                  + self->vtData.FieldByName(QStringLiteral("ende")).AsString());
                self->vtData.First();
                self->CurrentAnsicht()->LoadData();
            },
            QStringLiteral("termine"));
}

// --- Triggers ---------------------------------------------------------------------------------

double TCalendarFr::GetStartTime() const
{
    return DayNumber::FromDate(DateEdit1->date());
}

// Changes the date field without starting a load. Qt emits dateChanged inside setDate, so
// DateEdit1Change sees the flag switched off. The old value is restored rather than set to true,
// so a call made while reloading is off leaves it off.
void TCalendarFr::SetSilentStartTime(double value)
{
    const bool execute = fExecuteDateChange;
    fExecuteDateChange = false;
    DateEdit1->setDate(DayNumber::ToDate(value));
    fExecuteDateChange = execute;
}

void TCalendarFr::DateEdit1Change()
{
    if (!fExecuteDateChange || !CurrentAnsicht())
        return;
    CurrentAnsicht()->SetStartTimeOfView(GetStartTime());
    FillDataSet();
}

// The way back from view to date field: the view has moved its period, and the field follows
// silently. Otherwise DateEdit1Change would set the view's start again and start a second load.
void TCalendarFr::AnsichtStartTimeChanged()
{
    SetSilentStartTime(CurrentAnsicht()->StartTimeOfView());
    FillDataSet();
}

// In a view that is not editable, picking a cell only moves the date field and loads nothing. The
// next view opened takes that date over through SwitchAnsicht.
void TCalendarFr::SelectCell(TAnsichtBaseFr *ansicht, double date)
{
    if (!ansicht->IsEditable())
        SetSilentStartTime(date);
}

void TCalendarFr::PersonalSelChange()
{
    if (TAnsichtBaseFr *ansicht = CurrentAnsicht()) {
        // Back to the first position, since the old one may lie beyond the end of a shorter
        // selection.
        ansicht->SetFirstPosition(0);
        ansicht->SetRealPositionsCount(int(PersonSelFr1->GetSelectedNR().size()));
        FillDataSet();
    }
}

void TCalendarFr::KategorieSelChange()
{
    FillDataSet();
}

// --- Appointments -----------------------------------------------------------------------------

void TCalendarFr::AnsichtItemClick(TAnsichtBaseFr *ansicht, TPlannerItem *item)
{
    if (ansicht->IsMonthView()) {
        // A click in a month view leads to the day view of that date. The view is switched first
        // so that the date change reaches the day view and not the month view. The switch loads
        // the old date, and setDate then starts a second load that outdates it; if the date is
        // already right, setDate emits nothing and the first load stands.
        const double day = THelperDate::NoTimeDate(item->StartTime);
        ShowView(btnTagesAnsicht, GetTagesAnsicht());
        DateEdit1->setDate(DayNumber::ToDate(day));
        return;
    }
    // An appointment just inserted in the planner has no number until the server gave it one.
    const int nr = item->DataInteger;
    if (nr <= 0 || !ScreenEntries::Offered(kTerminDetailScreen))
        return;
    QPointer<TCalendarFr> self(this);
    Host().Open<ITerminDetailScreen>(kTerminDetailScreen, [self, nr](ITerminDetailScreen &detail) {
        // The callbacks are set before Init loads the appointment. They may be called after this
        // frame is gone, so they check the QPointer first.
        detail.DisableNewButton();
        detail.SetOnDeleteTermin([self](int terminnr) {
            if (self)
                self->TerminDelete(terminnr);
        });
        detail.SetOnEditTermin([self] {
            if (self)
                self->TerminDetailSave();
        });
        detail.Init(nr);
    });
}

// The detail screen stays open after saving, unlike after deleting or creating. The flag makes
// BackButtonClicked tell the owner about the change.
void TCalendarFr::TerminDetailSave()
{
    FIsTerminChanged = true;
    FillDataSet();
}

void TCalendarFr::TerminDelete(int nr)
{
    FIsTerminChanged = true;
    Host().CloseFree();
    TAnsichtBaseFr *ansicht = CurrentAnsicht();
    if (!ansicht) {
        FillDataSet();
        return;
    }
    // Reloaded once the server has deleted it: a reload started beside the deletion could still
    // bring the appointment back.
    QPointer<TCalendarFr> self(this);
    ansicht->DeleteTermin(nr, [self] {
        if (self)
            self->FillDataSet();
    });
}

void TCalendarFr::btnNeuClick()
{
    // Without a current view both stay invalid, which is distinct from day number 0.
    QVariant start;
    QVariant end;
    if (TAnsichtBaseFr *ansicht = CurrentAnsicht()) {
        double s = 0;
        double e = 0;
        ansicht->GetSelectedDate(s, e);
        start = s;
        end = e;
    }
    // The right is checked before any screen opens; a missing settings module counts as no right.
    if (!TerminSettingsDM || !TerminSettingsDM->CanInsertTermin()) {
        Questions().ShowMessage(QStringLiteral("Sie haben dazu kein Recht."),
                                QStringLiteral("Info"));
        return;
    }
    if (!ScreenEntries::Offered(kTerminDetailScreen))
        return;
    // Taken at the moment of the click, so the new appointment gets the staff checked then, even
    // if the selection changes before the screen is ready.
    const std::vector<TPersonalData> personal = PersonSelFr1->GetSelected();
    QPointer<TCalendarFr> self(this);
    Host().Open<ITerminDetailScreen>(kTerminDetailScreen,
                                     [self, personal, start, end](ITerminDetailScreen &detail) {
                                         detail.SetOnTerminCreated([self](int terminnr) {
                                             if (self)
                                                 self->TerminCreated(terminnr);
                                         });
                                         detail.Init(personal, start, end);
                                     });
}

void TCalendarFr::TerminCreated(int nr)
{
    Host().CloseFree();
    // An owner that set this handler takes over from here: the calendar neither marks a change nor
    // reloads itself.
    if (FOnNewTerminCreated) {
        FOnNewTerminCreated(nr);
        return;
    }
    FIsTerminChanged = true;
    FillDataSet();
}

void TCalendarFr::btnTerminListClick()
{
    if (!ScreenEntries::Leads(btnTerminList) || !ScreenEntries::Offered(kTerminListScreen))
        return;
    const std::vector<TPersonalData> checked = PersonSelFr1->GetSelected();
    const double date = GetStartTime();
    QPointer<TCalendarFr> self(this);
    Host().Open<ITerminListScreen>(
            kTerminListScreen, [self, checked, date](ITerminListScreen &list) {
                list.SetOnBack([self](int vnr, double backDate) {
                    if (self)
                        self->BackFromTerminList(vnr, backDate);
                });
                // Exactly one checked person opens the list for that person at the calendar's
                // date. With none or several there is no single person to show, so the list starts
                // without a preset.
                if (checked.size() == 1)
                    list.Init(checked.front().nr, checked.front().komplettname, date);
                else
                    list.Init();
            });
}

// Runs the whole start-up chain again for one person: the filter panel is hidden, the staff list
// reloads with that number and the categories come back all checked.
void TCalendarFr::BackFromTerminList(int vnr, double date)
{
    Host().CloseFree();
    Init(date, {vnr});
}

// --- Options, filter, back --------------------------------------------------------------------

void TCalendarFr::BOptionsClick()
{
    TAnsichtBaseFr *ansicht = CurrentAnsicht();
    if (!ansicht || !ansicht->Options())
        return;
    // The calendar and the view are guarded separately, because either may be gone when the popup
    // saves or closes.
    QPointer<TAnsichtBaseFr> target(ansicht);
    QPointer<TCalendarFr> self(this);
    TVelkoraFr *frame = ansicht->Options()->GetFrame();
    // The options frame belongs to the view and is only lent to the popup. With ownFrame false the
    // popup does not keep it, and the handler on destroyed gives it back to the view.
    frame->setParent(nullptr);
    TShowPopupArgs args;
    args.size = TZOQPopupSize::Small;
    args.ownFrame = false;
    args.onSave = [self, target](TZOQPopupF *) {
        if (!self || !target)
            return;
        target->OptionsSaving();
        // Only the year view loads its appointments again after its options are saved; for the
        // others OptionsSaving is enough.
        if (qobject_cast<TJahresAnsichtFr *>(target.data()))
            self->FillDataSet();
    };
    TZOQPopupF *popup = TZOQPopupF::ShowPopup(frame, args);
    if (!popup)
        return;
    popup->SetCaption(QStringLiteral("Einstellungen"));
    // The popup hands the frame back without a parent; the view keeps it for the next time.
    QPointer<TVelkoraFr> options(frame);
    // With the view as context object, Qt drops this connection when the view is destroyed, so the
    // frame is not given to a dead parent.
    connect(popup, &QObject::destroyed, target.data(), [options, target] {
        if (options && target) {
            options->hide();
            options->setParent(target.data());
        }
    });
}

void TCalendarFr::ToggleFilter()
{
    Rectangle1->setVisible(!Rectangle1->isVisible());
}

// The calendar does not ask to be closed here. It handles the button only if an appointment was
// changed and the owner set a handler; in all other cases handled is false and the decision stays
// with the caller.
void TCalendarFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    handled = FIsTerminChanged && FOnBackClicked;
    if (handled)
        FOnBackClicked(this);
}
