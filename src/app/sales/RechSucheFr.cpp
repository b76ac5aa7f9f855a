/*
 * Searches documents by filters or by a single day and shows them in a paged list, beside a filter
 * page and a drawer of further functions. Init loads the criteria; a search empties list and table
 * together, composes a request from the widgets, and lets a worker fetch pages that PageLoaded
 * adds to both. Each search leaves itself in FOnRefreshNeeded, so that it can be repeated. A
 * changed filter or sort order only sets FIsRefreshNeeded, and the repeat waits until the list
 * page is shown again.
 */
#include "app/sales/RechSucheFr.h"

#include "api/ClientModule2.h"
#include "api/SearchRechbuchMethodsDMClient.h"
#include "framework/DayNumber.h"
#include "gui/blocks/base/KundSettingsDM.h"
#include "gui/blocks/periods/CustomPeriodSelectorFr.h"
#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/blocks/pickers/FilFirmCheckFr.h"
#include "gui/blocks/pickers/VertriebskanaeleFr.h"
#include "gui/components/Grids.h"
#include "gui/components/ItemAppearance.h"
#include "gui/components/ListView.h"
#include "gui/components/PagedLoader.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BelegeShared.h"
#include "shared/KriteriumAndSort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace RechSucheRules;

namespace {

// Leaves room for the detail text, which starts at 28 and is 42 high and so ends at 70.
constexpr int kItemHeight = 73;
// The upper limit the drawer is animated to; its maximum height moves between 0 and this.
constexpr int kButtonListHeight = 350;
constexpr int kAnimationMs = 300;
// Wider than this counts as a tablet (the main form's rule); the list alone when there is none.
constexpr int kWideFrom = 751;

// The kinds of TSearchBelegArt without their prefix "sba", in ordinal order.
const QStringList kArten{"Alles",
                         "Rechnungen",
                         "Lieferscheine",
                         "Auftraege",
                         "Reservierungen",
                         "Angebote",
                         "Garantie",
                         "Kulanz",
                         "Intern",
                         "Mietkauf",
                         "BNAuftraege",
                         "RetAnlieferungen",
                         "FilialUmlagerungen",
                         "Produktionsauftraege",
                         "Produktionsverbraeuche",
                         "AuftraegeRechnungen"};
// The position of "AuftraegeRechnungen" in kArten, which LoadFilters also uses as the entry's
// value. A kind inserted before it shifts both, and this number must follow.
constexpr int kAuftraegeRechnungen = 15;
// TErledigt without its first character.
const QStringList kErledigt{"Unerledigt", "Erledigt", "TeilweiseErledigt"};

// One row of the drawer. The text is also what a tap reports through FOnButtonClicked, so changing
// it changes what the listener receives.
struct TButtonEntry
{
    const char *text;
    const char *image;
    const char *right;  // the screen class the session must grant; null for always
    const char *target; // the screen the entry leads to; null for the list's own
};
const TButtonEntry kButtons[] = {
        {"Neuer Beleg", "add 64x64", nullptr, nullptr},
        {"Verkaufskartei", "note_block 64x64", "TAuswertungMainMenuFr", "TKarteiPositionFr"},
        {"Summierte Verkaufskartei", "spreadsheed_sum 64x64", "TAuswertungMainMenuFr",
         "TKarteiSummenFr"},
        {"Verkäuferübersicht", "spreadsheed_personal 48x48", "TAuswertungMainMenuFr",
         "TVerkauferSummenFr"},
        {"Gruppenauswertungen", "chart_pie 64x64", "TAuswertungMainMenuFr", "TAuswContainerFr"},
        {"Tagesübersicht", "spreadsheed_chart 64x64", "TAuswertungMainMenuFr",
         "TUmsatzUebersichtFr"},
        {"Positionskontrolle", "list_style_numbered 48x48", "TPositionKontrolleFr",
         "TPositionKontrolleFr"},
};

QPixmap Picture(const QString &name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(name) : QPixmap();
}

// A missing column and a null value both give an empty text, so a page without some field still
// fills its rows.
QString Text(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null count as 0: such a "bezahlt" shows the row as not paid, and such an "erledigt"
// has the index of "Unerledigt".
int Int(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double Float(const MemTable &t, const char *name)
{
    const MemField *f = t.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

bool IsWide(const QWidget *frame)
{
    if (NewLoginF)
        return NewLoginF->IsTablet();
    // Measured on the window, not on the frame, so a narrow frame in a wide window still gets the
    // wide layout. 751 is wide, 750 is not.
    return frame->window()->width() >= kWideFrom;
}

QPushButton *NewButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

// A filter of fixed values: multiple choice, no confirmation, no search box.
void MakeMultiFilter(TCustomSelFr *sel)
{
    sel->SetIsMultiSelectDisabled(false);
    sel->SetIsSelectConfirmNeeded(false);
    sel->SetIsSearchVisible(false);
}

} // namespace

TRechSucheFr::TRechSucheFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    BuildLayout();
    InitButtons();
    TabControl1->setCurrentWidget(tabData);

    // Shared by all filters: a change starts no search but marks the shown result as outdated.
    // Filling the filters in LoadFilters may set the mark too; that does no harm, as there is no
    // search to repeat yet and the first one clears it.
    auto changed = [this] {
        FilterChanged();
    };
    CustSelArt->OnSelChanged = changed;
    // The kind may be reported as a changed selection or as a single chosen item, so both are
    // connected; marking twice has no further effect.
    CustSelArt->OnSingleItemSelected = [this](int, const QVariant &, bool) {
        FilterChanged();
    };
    CustSelFil->SetMultiSelectionAllowed(true);
    CustSelFil->btnOK->hide();
    CustSelFil->SetOnFilSelected(changed);
    CustSelFil->CheckTreeSelFr1->SetOnChanged(changed);
    CustSelErledigt->OnSelChanged = changed;
    CustSelBezahlt->OnSelChanged = changed;
    VertriebskanaeleFr1->CheckTreeSelFr1->SetOnChanged(changed);
    CustomPeriodSelectorFr1->SetOnPeriodChanged(changed);

    InitSortList();
    // Set before LoadFilters, which calls this frame's Init: a report made during that call would
    // otherwise be lost, and with it the loading of the criteria that FilterInited starts.
    VertriebskanaeleFr1->SetOnInit([this](QObject *) { FilterInited(); });
    LoadFilters();
}

TRechSucheFr::~TRechSucheFr() = default;

// Builds and connects the widgets; the choices come later from InitButtons, InitSortList,
// LoadFilters and Init. The drawer and the bottom bar are placed below the page stack and not in
// it, so they stay reachable from both pages.
void TRechSucheFr::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    root->addWidget(TabControl1, 1);

    // The list page.
    tabData = new QWidget(TabControl1);
    tabData->setObjectName(QStringLiteral("tabData"));
    auto *data = new QVBoxLayout(tabData);
    data->setContentsMargins(4, 4, 4, 0);
    frowSearch = new QHBoxLayout;
    editSearchArtikel = new QLineEdit(tabData);
    editSearchArtikel->setObjectName(QStringLiteral("editSearchArtikel"));
    editSearchArtikel->setPlaceholderText(QStringLiteral("Suchen"));
    editSearchArtikel->setClearButtonEnabled(true);
    editSearchArtikel->setMinimumHeight(Style::Metrics().touchTarget);
    btnNew = NewButton(QStringLiteral("+"), QStringLiteral("btnNew"), tabData);
    btnNew->setToolTip(QStringLiteral("Neuer Beleg"));
    // Hidden until InitLayout decides; only the narrow layout shows it.
    btnNew->hide();
    frowSearch->addWidget(editSearchArtikel, 1);
    frowSearch->addWidget(btnNew);
    data->addLayout(frowSearch);

    frowMeine = new QWidget(tabData);
    frowMeine->setObjectName(QStringLiteral("rowMeine"));
    frowMeineBox = new QHBoxLayout(frowMeine);
    frowMeineBox->setContentsMargins(0, 0, 0, 0);
    // A tap anywhere on it switches, not only on the box.
    chkMeine = new TTouchSwitch(QStringLiteral("Meine"), frowMeine);
    chkMeine->setObjectName(QStringLiteral("chkMeine"));
    chkMeine->setMinimumHeight(Style::Metrics().touchTarget);
    CKriterium = new QComboBox(frowMeine);
    CKriterium->setObjectName(QStringLiteral("CKriterium"));
    CKriterium->setMinimumHeight(Style::Metrics().touchTarget);
    frowMeineBox->addWidget(chkMeine);
    frowMeineBox->addWidget(CKriterium, 1);
    data->addWidget(frowMeine);

    frowButtons = new QHBoxLayout;
    btnToday = NewButton(QStringLiteral("Heute"), QStringLiteral("btnToday"), tabData);
    btnToday->setIcon(Picture(QStringLiteral("calendar_1 48x48")));
    Button1 = NewButton(QStringLiteral("Suchen"), QStringLiteral("Button1"), tabData);
    Button1->setIcon(Picture(QStringLiteral("binocular 48x48")));
    DateEdit1 = new QDateEdit(QDate::currentDate(), tabData);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit1->setMinimumHeight(Style::Metrics().touchTarget);
    frowButtons->addWidget(btnToday);
    frowButtons->addWidget(Button1);
    frowButtons->addWidget(DateEdit1);
    data->addLayout(frowButtons);

    ListView1 = new TMListView(tabData);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetRowAppearance(ListView1);
    data->addWidget(ListView1, 1);
    TabControl1->addWidget(tabData);

    // The filter page.
    tabFilter = new QWidget(TabControl1);
    tabFilter->setObjectName(QStringLiteral("tabFilter"));
    auto *filter = new QVBoxLayout(tabFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    tcFilter = new QTabWidget(tabFilter);
    tcFilter->setObjectName(QStringLiteral("tcFilter"));
    tcFilter->setUsesScrollButtons(true);
    CustSelArt = new TCustomSelFr(tcFilter);
    CustSelArt->setObjectName(QStringLiteral("CustSelArt"));
    tcFilter->addTab(CustSelArt, QStringLiteral("Art"));
    CustSelFil = new TFilFirmCheckFr(tcFilter);
    CustSelFil->setObjectName(QStringLiteral("CustSelFil"));
    tcFilter->addTab(CustSelFil, QStringLiteral("Filiale"));
    lvSort = new QListWidget(tcFilter);
    lvSort->setObjectName(QStringLiteral("lvSort"));
    EnableKineticScrolling(lvSort);
    tcFilter->addTab(lvSort, QStringLiteral("Sortierung"));
    VertriebskanaeleFr1 = new TVertriebskanaeleFr(tcFilter);
    VertriebskanaeleFr1->setObjectName(QStringLiteral("VertriebskanaeleFr1"));
    tcFilter->addTab(VertriebskanaeleFr1, QStringLiteral("Vertriebskanäle"));
    CustSelErledigt = new TCustomSelFr(tcFilter);
    CustSelErledigt->setObjectName(QStringLiteral("CustSelErledigt"));
    tcFilter->addTab(CustSelErledigt, QStringLiteral("Erledigt"));
    CustSelBezahlt = new TCustomSelFr(tcFilter);
    CustSelBezahlt->setObjectName(QStringLiteral("CustSelBezahlt"));
    tcFilter->addTab(CustSelBezahlt, QStringLiteral("Bezahlt"));
    tabPeriode = new QWidget(tcFilter);
    tabPeriode->setObjectName(QStringLiteral("tabPeriode"));
    auto *periode = new QVBoxLayout(tabPeriode);
    periode->setContentsMargins(0, 0, 0, 0);
    CustomPeriodSelectorFr1 = new TCustomPeriodSelectorFr(tabPeriode);
    periode->addWidget(CustomPeriodSelectorFr1);
    tcFilter->addTab(tabPeriode, QStringLiteral("Periode"));
    filter->addWidget(tcFilter);
    TabControl1->addWidget(tabFilter);

    // The button list above the bottom bar, closed at first.
    rctSearchButtons = new QWidget(this);
    rctSearchButtons->setObjectName(QStringLiteral("rctSearchButtons"));
    auto *buttons = new QVBoxLayout(rctSearchButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    lvSearchButtons = new QListWidget(rctSearchButtons);
    lvSearchButtons->setObjectName(QStringLiteral("lvSearchButtons"));
    lvSearchButtons->setIconSize(QSize(32, 32));
    EnableKineticScrolling(lvSearchButtons);
    buttons->addWidget(lvSearchButtons);
    // Closed through its maximum height instead of hide(), because the animation opens it by
    // raising that same property.
    rctSearchButtons->setMaximumHeight(0);
    root->addWidget(rctSearchButtons);
    FloatAnimation1 = new QPropertyAnimation(rctSearchButtons, "maximumHeight", this);
    FloatAnimation1->setDuration(kAnimationMs);

    PnlSummary = new QWidget(this);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *bar = new QHBoxLayout(PnlSummary);
    bar->setContentsMargins(4, 2, 4, 2);
    btnSwitchDetailOptions
            = NewButton(QStringLiteral("☰"), QStringLiteral("btnSwitchDetailOptions"), PnlSummary);
    btnSwitchDetailOptions->setToolTip(QStringLiteral("Weitere Funktionen"));
    btnData = NewButton(QStringLiteral("Liste"), QStringLiteral("btnData"), PnlSummary);
    btnFilter = NewButton(QStringLiteral("Filter"), QStringLiteral("btnFilter"), PnlSummary);
    bar->addWidget(btnSwitchDetailOptions);
    bar->addWidget(btnData, 1);
    bar->addWidget(btnFilter, 1);
    root->addWidget(PnlSummary);

    // Connected only after the widgets have their first values, so that building the frame starts
    // no search.
    connect(btnNew, &QPushButton::clicked, this, [this] {
        if (FOnCreateNewBeleg)
            FOnCreateNewBeleg();
    });
    connect(editSearchArtikel, &QLineEdit::returnPressed, this, &TRechSucheFr::StartSearch);
    connect(Button1, &QPushButton::clicked, this, &TRechSucheFr::StartSearch);
    connect(btnToday, &QPushButton::clicked, this, &TRechSucheFr::btnTodayClick);
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] { DateEdit1Change(); });
    connect(chkMeine, &QCheckBox::toggled, this, [this] { chkMeineChange(); });
    connect(ListView1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ListView1ItemClick(index.row()); });
    connect(btnData, &QPushButton::clicked, this, &TRechSucheFr::ShowListPage);
    connect(btnFilter, &QPushButton::clicked, this, &TRechSucheFr::ShowFilterPage);
    connect(btnSwitchDetailOptions, &QPushButton::clicked, this,
            &TRechSucheFr::btnSwitchDetailOptionsClick);
    connect(lvSort, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lvSortItemClick(lvSort->row(item)); });
    connect(lvSearchButtons, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (FOnButtonClicked)
            FOnButtonClicked(item->text());
    });
}

// Fills the drawer afresh, so it can be called again. An entry appears when its right is granted
// and its target screen is registered, and a null in either place skips that test.
void TRechSucheFr::InitButtons()
{
    lvSearchButtons->clear();
    for (const TButtonEntry &entry : kButtons) {
        // Without a session every entry that needs a right is left out, and only "Neuer Beleg"
        // remains.
        if (entry.right && !(DAAL && DAAL->HasAccess(QLatin1String(entry.right))))
            continue;
        // What the program does not have is not offered.
        if (entry.target && !TScreenRegistry::Instance().IsRegistered(QLatin1String(entry.target)))
            continue;
        auto *item = new QListWidgetItem(QString::fromUtf8(entry.text), lvSearchButtons);
        item->setIcon(Picture(QLatin1String(entry.image)));
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
}

void TRechSucheFr::InitSortList()
{
    for (const char *text : {"RechNr", "Name", "Summe", "Datum"}) {
        auto *item = new QListWidgetItem(QLatin1String(text), lvSort);
        // Each entry starts as descending because lvSortItemClick reverses the stored direction:
        // the first tap therefore sorts ascending.
        item->setData(Qt::UserRole, true); // "desc"
        item->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
}

// Gives the filters their first state: every kind, each state of completion, paid and unpaid, and
// the last kPeriodDays days up to today. The stored values go into the request, so they matter
// more than the captions.
void TRechSucheFr::LoadFilters()
{
    // The value is the place in kArten, that is the ordinal of the kind; 0 is "Alles".
    for (int i = 0; i < kArten.size(); ++i)
        CustSelArt->AddItem(kArten[i], i);
    CustSelArt->SetSelectedIndex(0);

    MakeMultiFilter(CustSelErledigt);
    for (int i = 0; i < kErledigt.size(); ++i)
        CustSelErledigt->AddItem(kErledigt[i], i);
    CustSelErledigt->SetAllItemsSelected(true);

    MakeMultiFilter(CustSelBezahlt);
    // The values are 1 and 0, not the positions: "Bezahlt" stands first and yet carries 1.
    CustSelBezahlt->AddItem(QStringLiteral("Bezahlt"), 1);
    CustSelBezahlt->AddItem(QStringLiteral("Nicht Bezahlt"), 0);
    CustSelBezahlt->SetAllItemsSelected(true);

    CustSelFil->Init();
    VertriebskanaeleFr1->Init();
    const QDate today = QDate::currentDate();
    CustomPeriodSelectorFr1->Init(today.addDays(-kPeriodDays), today);
}

void TRechSucheFr::FilterChanged()
{
    // Only a mark, so that three filters changed in a row cost one search on the return to the
    // list, not three.
    FIsRefreshNeeded = true;
}

// Runs when the sales channel filter reports that it is ready, and starts the first loading of the
// criteria.
void TRechSucheFr::FilterInited()
{
    Init();
}

// Loads the search criteria into the combo and then runs what waits in FOnInited. It may be called
// again at any time: only the answer to the latest call counts, and the chosen criterion is kept
// where it still exists.
void TRechSucheFr::Init()
{
    InitLayout();
    // Numbers this call; an answer with an older number would otherwise overwrite the newer
    // criteria.
    const quint64 load = ++fkritLoad;
    Call<TKriteriumList>(
            [](int) {
                return ClientModule2->GetSearchRechbuchMethodsDMClient()->GetKriteriumList();
            },
            [this, load](TKriteriumList *list) {
                if (load != fkritLoad)
                    return;
                // A repeated Init loads the criteria afresh; the chosen one stays chosen.
                const int chosen = CKriterium->currentData().toInt();
                // The combo holds indexes into FKritData, which may point elsewhere after the
                // reload, so the choice is remembered by its id. An empty combo gives index 0, and
                // the range test turns that into "nothing chosen" while FKritData is empty.
                const QString chosenId
                        = chosen >= 0 && chosen < FKritData.size() ? FKritData[chosen] : QString();
                // Clearing and refilling would report index changes that no user made.
                const QSignalBlocker block(CKriterium);
                CKriterium->clear();
                FKritData.clear();
                // A null list leaves the combo empty but still completes the Init, so a waiting
                // search runs all the same, without a criterion.
                if (list) {
                    for (const TKriteriumNameUndId &k : list->items) {
                        CKriterium->addItem(k.name, int(FKritData.size()));
                        FKritData << k.id;
                    }
                }
                // If the chosen id moved from place 2 to place 4, index 4 is selected; if it is
                // gone, the first entry is; with no criteria at all it is -1.
                const qsizetype again = chosenId.isEmpty() ? -1 : FKritData.indexOf(chosenId);
                CKriterium->setCurrentIndex(again >= 0 ? int(again)
                                                       : (FKritData.isEmpty() ? -1 : 0));
                FInited = true;
                if (FOnInited) {
                    // Once: a later Init only refills the criteria.
                    const TOnInitEvent inited = std::move(FOnInited);
                    FOnInited = nullptr;
                    inited();
                } else {
                    editSearchArtikel->setFocus();
                }
            },
            QString());
}

void TRechSucheFr::Init(const QList<TBelegeItem> &belege)
{
    Init();
    // The given documents replace whatever search ran or waited for the criteria; they come
    // through the list's loader as its only page, so a page still under way is dropped and the
    // table keeps a row per item as after a search.
    FOnInited = nullptr;
    // With no search to repeat, changing "Meine" or a filter leaves the given documents in the
    // list.
    FOnRefreshNeeded = nullptr;
    PrepareSearch();
    LoadComponent(
            ListView1,
            [belege](int, bool &more) {
                more = false;
                return BelegePage(belege);
            },
            [this](MemTable &page) { PageLoaded(page); }, QStringLiteral("searchbelege"));
}

// Arranges the search rows for a wide or a narrow screen. Widgets change rows only when the mode
// changes, while the widths are set on every call, because they depend on the current size.
void TRechSucheFr::InitLayout()
{
    const bool wide = IsWide(this);
    // The lower limit keeps the widths usable before the frame has its real size: a third is then
    // at least 100.
    const int w = qMax(TabControl1->width(), 300);
    if (wide != fwide) {
        // The combo and "Meine" change rows; each row lets go of them first.
        for (QBoxLayout *row :
             {static_cast<QBoxLayout *>(frowSearch), static_cast<QBoxLayout *>(frowMeineBox),
              static_cast<QBoxLayout *>(frowButtons)}) {
            // Removing a widget from a layout that does not hold it does nothing, so there is no
            // need to know which row has it now.
            row->removeWidget(chkMeine);
            row->removeWidget(CKriterium);
        }
        if (wide) {
            frowMeineBox->addWidget(chkMeine);
            frowMeineBox->addWidget(CKriterium, 1);
        } else {
            // Place 1 lies between the search text and btnNew.
            frowSearch->insertWidget(1, CKriterium, 1);
            frowButtons->addWidget(chkMeine);
        }
        fwide = wide;
    }
    if (wide) {
        frowMeine->show();
        chkMeine->setFixedWidth(w / 3);
        CKriterium->setMinimumWidth(0);
        editSearchArtikel->setMinimumWidth(0);
        // The narrow layout fixed this width, which sets minimum and maximum alike; both must be
        // released or the field would stay at a third. The same goes for btnToday below.
        editSearchArtikel->setMaximumWidth(QWIDGETSIZE_MAX);
        btnToday->setMinimumWidth(0);
        btnToday->setMaximumWidth(QWIDGETSIZE_MAX);
        // With w at 900 this gives 292 beside 300 for the date, and btnToday takes what is left.
        Button1->setFixedWidth(w / 3 - 8);
        DateEdit1->setFixedWidth(w / 3);
        btnNew->hide();
    } else {
        frowMeine->hide();
        editSearchArtikel->setFixedWidth(w / 3);
        CKriterium->setMinimumWidth(w / 3);
        // Four to the row: each a quarter of what the margins and gaps leave.
        const QMargins margins = tabData->layout()->contentsMargins();
        // For w 360, margins of 4 on each side and a spacing of 6 this is (360 - 8 - 18) / 4 = 83;
        // the division rounds down, so the four never exceed the row.
        const int quarter = (w - margins.left() - margins.right() - 3 * frowButtons->spacing()) / 4;
        btnToday->setFixedWidth(quarter);
        Button1->setFixedWidth(quarter);
        DateEdit1->setFixedWidth(quarter);
        chkMeine->setFixedWidth(quarter);
        btnNew->show();
    }
}

void TRechSucheFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // A new size changes the widths and, where the main form gives no answer, perhaps the mode as
    // well.
    InitLayout();
}

// Copies the state of the widgets into a plain request that a worker can read without touching
// them. The filters and the sort order go into both kinds of search; the day belongs to the
// one-day search alone, and the criterion, text and period to the other.
RechSucheRules::TRequest TRechSucheFr::ComposeRequest(bool oneDay) const
{
    TRequest r;
    r.oneDay = oneDay;
    r.searchMine = chkMeine->isChecked();
    r.filialen = CustSelFil->GetFilialen();
    // Taken by PrepareSearch when the search began, not read from the filter now.
    r.art = fArt;
    r.vk = VertriebskanaeleFr1->GetChecked();
    r.erledigt = ErledigtValues(CustSelErledigt->SelectedIntegerValues(),
                                CustSelErledigt->ItemsCount());
    const QList<int> bezahlt = CustSelBezahlt->SelectedIntegerValues();
    r.bezahlt.assign(bezahlt.begin(), bezahlt.end());
    if (oneDay) {
        r.day = DateEdit1->date();
    } else {
        const int chosen = CKriterium->currentData().toInt();
        // An empty combo has index -1 but its data still reads as 0, so both are tested before
        // FKritData is accessed.
        if (CKriterium->currentIndex() >= 0 && chosen >= 0 && chosen < FKritData.size())
            r.kriteriumid = FKritData[chosen];
        r.searchtext = editSearchArtikel->text();
        r.von = QDateTime(CustomPeriodSelectorFr1->GetVon(), QTime(0, 0));
        r.bis = CustomPeriodSelectorFr1->GetBis();
    }
    r.orderby = FSortKey;
    return r;
}

// Common start of every search. List and table must be emptied together, because row i of the list
// stands for record i + 1 of the table and PageLoaded tells the first page by the empty list.
void TRechSucheFr::PrepareSearch()
{
    fArt = CustSelArt->SelectedValue().toInt();
    ListView1->ClearItems();
    if (VirtualTable1.Active())
        VirtualTable1.EmptyTable();
    if (editSearchArtikel->hasFocus())
        editSearchArtikel->clearFocus();
    // The search about to start uses the current filters, so nothing is outdated any more.
    FIsRefreshNeeded = false;
}

void TRechSucheFr::StartSearch()
{
    PrepareSearch();
    AddSearchResults();
}

void TRechSucheFr::AddSearchResults()
{
    // Remembers the whole search rather than the loading alone, so that a repeat also empties the
    // list and takes the kind afresh.
    FOnRefreshNeeded = [this] {
        StartSearch();
    };
    LoadPages(false);
}

void TRechSucheFr::StartSearchOfOneDay()
{
    // Refused before anything is cleared: the page in flight still belongs to the list.
    if (ListView1->GetIsWorking()) {
        Questions().ShowMessage(QStringLiteral("Ergebnisse werden noch geladen..."),
                                QStringLiteral("Info"));
        return;
    }
    PrepareSearch();
    // Carries the chosen day into the customer settings as a period that begins and ends on it.
    // While FInitiatedExplicitely is set, that period is left as it is.
    if (!FInitiatedExplicitely && KundSettingsDM) {
        const QDateTime day(DateEdit1->date(), QTime(0, 0));
        KundSettingsDM->FPeriod.SetPeriod(day, day);
    }
    AddSearchOneDayResults();
}

void TRechSucheFr::AddSearchOneDayResults()
{
    FOnRefreshNeeded = [this] {
        StartSearchOfOneDay();
    };
    // A one-day request carries no search text, so a text left standing would suggest a
    // restriction that does not apply.
    editSearchArtikel->clear();
    LoadPages(true);
}

// Loads the pages for both kinds of search in two stages: the outer function turns the widgets
// into a request, and the function it returns fetches one page by number and tells through "more"
// whether another follows.
void TRechSucheFr::LoadPages(bool oneDay)
{
    LoadComposedComponent(
            this, ListView1,
            [this, oneDay](int) -> TPageDemand {
                // Taken now, on the GUI thread; the worker reads only its copy.
                const TRequest request = ComposeRequest(oneDay);
                return [request](int page, bool &more) {
                    return FetchPage(request, page, more);
                };
            },
            QStringLiteral("searchbelege"), [this](MemTable &page) { PageLoaded(page); });
}

void TRechSucheFr::PageLoaded(MemTable &page)
{
    // The table keeps every page in list order; the list and the table are emptied together.
    if (ListView1->ItemCount() == 0)
        VirtualTable1.CopyFrom(page);
    else
        VirtualTable1.AppendRecords(page);
    // Comes last because it raises the item count tested above: filled first, the opening page
    // would be appended instead of copied.
    FillListView(ListView1, page);
}

// Describes where the parts of a row stand. Their names are the keys under which CreateItem stores
// the values, so a name changed here must change there too.
void TRechSucheFr::SetRowAppearance(TMListView *lv)
{
    auto look = std::make_unique<TListItemAppearance>(float(lv->width()));
    look->SetItemHeight(kItemHeight);
    auto add = [&](TListItemObject o) {
        look->Add(o);
    };
    TListItemObject image;
    image.name = QStringLiteral("Image");
    image.kind = TItemObjectKind::Image;
    image.width = 28;
    image.height = 28;
    image.verticalAlign = TItemAlign::Center;
    // The picture ends at 2 + 28 = 30, clear of the texts, which start at 36.
    image.offset = QPointF(2, 0);
    add(image);
    TListItemObject text;
    text.name = QStringLiteral("Text");
    text.width = -150;
    text.height = 24;
    text.offset = QPointF(36, 4);
    add(text);
    TListItemObject detail;
    detail.name = QStringLiteral("Detail");
    detail.width = -64;
    detail.height = 42;
    // Starts at 28, exactly where the name line ends (4 + 24).
    detail.offset = QPointF(36, 28);
    detail.isDetailText = true;
    detail.wordWrap = true;
    detail.textVerticalAlign = TItemAlign::Leading;
    detail.fontSize = float(Style::TextFont().pointSizeF() * 0.85);
    add(detail);
    TListItemObject right;
    right.name = QStringLiteral("TextRight");
    right.align = TItemAlign::Trailing;
    right.width = 110;
    right.height = 24;
    right.offset = QPointF(-26, 4);
    right.textAlign = TItemAlign::Trailing;
    right.color = QColor(0x1a, 0x2f, 0x8a);
    add(right);
    TListItemObject middle;
    middle.name = QStringLiteral("ImageMiddle");
    middle.kind = TItemObjectKind::Image;
    middle.align = TItemAlign::Trailing;
    middle.width = 18;
    middle.height = 18;
    middle.offset = QPointF(-30, 40);
    add(middle);
    TListItemObject accessory;
    accessory.name = QStringLiteral("Accessory");
    accessory.kind = TItemObjectKind::Accessory;
    accessory.align = TItemAlign::Trailing;
    accessory.width = 20;
    add(accessory);
    // Passes ownership to the list, so "look" must not be used after this.
    lv->SetItemAppearance(std::move(look));
}

// Adds one document as a row and returns its index. Besides the visible parts it stores "nr", by
// which ListView1ItemClick and TryGetData identify the document.
int TRechSucheFr::CreateItem(TMListView *lv, const QString &komName, const QString &art,
                             const QString &verkaufer, int rechnr, const QDateTime &datum,
                             double summe, int erledigt, bool bezahlt)
{
    const TRowLook look = RowLookOf(art, rechnr, datum, verkaufer, erledigt, bezahlt);
    const int item = lv->AddItem(TItemPurpose::None, komName);
    lv->SetItemData(item, QStringLiteral("nr"), rechnr);
    lv->SetItemData(item, QStringLiteral("art"), art);
    lv->SetItemData(item, QStringLiteral("Text"), komName);
    lv->SetItemData(item, QStringLiteral("TextRight"), MoneyStr(summe));
    lv->SetItemData(item, QStringLiteral("Detail"), look.detail);
    // The names stay beside the pictures, for whoever asks which mark a row shows.
    if (!look.image.isEmpty()) {
        lv->SetItemData(item, QStringLiteral("Image"), Picture(look.image));
        lv->SetItemData(item, QStringLiteral("Image#name"), look.image);
    }
    if (!look.imageMiddle.isEmpty()) {
        lv->SetItemData(item, QStringLiteral("ImageMiddle"), Picture(look.imageMiddle));
        lv->SetItemData(item, QStringLiteral("ImageMiddle#name"), look.imageMiddle);
    }
    return item;
}

// Adds a row for each record of one page. It moves the cursor of the page it is given, not that of
// VirtualTable1, so a record selected there stays selected.
void TRechSucheFr::FillListView(TMListView *lv, MemTable &res)
{
    lv->BeginUpdate();
    // The rows already shown count too, since later pages are added behind them.
    lv->ReserveItems(lv->ItemCount() + res.RecordCount());
    // Record numbers begin at 1, while list rows begin at 0.
    for (int r = 1; r <= res.RecordCount(); ++r) {
        res.SetRecNo(r);
        // Trimmed because either part may be missing: "Muster" without a first name would
        // otherwise keep the blank at its end.
        const QString name
                = QString(Text(res, "nachname") + QLatin1Char(' ') + Text(res, "vorname"))
                          .trimmed();
        const MemField *date = res.FindField(QStringLiteral("redatzeit"));
        // Without a date the row gets an invalid QDateTime, not day 0.
        const QDateTime datum
                = date && !date->IsNull() ? DayNumber::ToDateTime(date->AsDateTime()) : QDateTime();
        CreateItem(lv, name, Text(res, "art"), Text(res, "verkaeufer"), Int(res, "rechnr"), datum,
                   Float(res, "summe"), Int(res, "erledigt"), Int(res, "bezahlt") != 0);
    }
    lv->EndUpdate();
}

void TRechSucheFr::DateEdit1Change()
{
    // SearchMine sets the date itself and starts its own search afterwards; without this test
    // there would be two.
    if (!FInitiatedExplicitely)
        StartSearchOfOneDay();
}

void TRechSucheFr::btnTodayClick()
{
    // Setting the date that is already there reports no change, so in that case the search has to
    // be started directly.
    if (DateEdit1->date() != QDate::currentDate())
        DateEdit1->setDate(QDate::currentDate()); // its change starts the search
    else
        StartSearchOfOneDay();
}

// Shows the user's own documents of today. The flag keeps the switch and the date from starting
// searches while they are set, so a single search follows at the end.
void TRechSucheFr::SearchMine()
{
    FInitiatedExplicitely = true;
    if (CKriterium->count() > 0)
        CKriterium->setCurrentIndex(0);
    chkMeine->setChecked(true);
    if (DateEdit1->date() != QDate::currentDate())
        DateEdit1->setDate(QDate::currentDate());
    // Before the criteria are loaded the search waits in FOnInited, and Init runs it when their
    // answer arrives.
    if (FInited)
        StartSearchOfOneDay();
    else
        FOnInited = [this] {
            StartSearchOfOneDay();
        };
    // The signals raised above have been handled by now, so changes made by the user start
    // searches again from here on.
    FInitiatedExplicitely = false;
}

// Presets the filters and starts no search itself: orders and invoices together, limited to the
// values 0 and 2, which are "Unerledigt" and "TeilweiseErledigt".
void TRechSucheFr::Search4Warenausgabe()
{
    CustSelArt->SetSelectedValue(kAuftraegeRechnungen);
    CustSelErledigt->SetSelectedIntegerValues({0, 2});
    // The firm is selected when the next Init completes. That Init then does not focus the search
    // field, because it does so only when nothing waits; hence the call below.
    FOnInited = [this] {
        if (DAAL)
            CustSelFil->SelectFirm(DAAL->GetCurrentFirma());
    };
    editSearchArtikel->setFocus();
}

QDate TRechSucheFr::GetDate() const
{
    return DateEdit1->date();
}

// Gives the selected document's number and the table with its cursor on that document. The table
// belongs to this frame and is emptied by the next search, so the pointer is for immediate use. On
// false both outputs are left untouched.
bool TRechSucheFr::TryGetData(MemTable *&aDS, int &aNr)
{
    const int index = ListView1->SelectedIndex();
    // The special last row is no document and has no number to give.
    if (index < 0 || index >= ListView1->ItemCount() || ListView1->IsSpecialLastItem(index))
        return false;
    aNr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    // Row 0 is record 1: pages enter the list and the table in the same order.
    if (index < VirtualTable1.RecordCount())
        VirtualTable1.SetRecNo(index + 1);
    aDS = &VirtualTable1;
    return true;
}

// The same selection, for callers that need only the name shown in the row and the number.
bool TRechSucheFr::TryGetData(QString &aText, int &aNr)
{
    const int index = ListView1->SelectedIndex();
    if (index < 0 || index >= ListView1->ItemCount() || ListView1->IsSpecialLastItem(index))
        return false;
    aNr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    aText = ListView1->ItemData(index, QStringLiteral("Text")).toString();
    return true;
}

void TRechSucheFr::ListView1ItemClick(int index)
{
    if (index < 0 || index >= ListView1->ItemCount() || ListView1->IsSpecialLastItem(index))
        return;
    // Made current before the callback runs, so that a listener calling TryGetData gets the tapped
    // row.
    ListView1->setCurrentIndex(ListView1->model()->index(index, 0));
    const int nr = ListView1->ItemData(index, QStringLiteral("nr")).toInt();
    if (fOnSelectedItem)
        fOnSelectedItem(this, nr);
}

void TRechSucheFr::chkMeineChange()
{
    // Before the first search there is nothing to repeat, and during SearchMine its own search
    // follows anyway.
    if (!FInitiatedExplicitely && FOnRefreshNeeded)
        RepeatLastSearch();
}

// Runs the last search again; FOnRefreshNeeded must not be empty, which both callers test.
void TRechSucheFr::RepeatLastSearch()
{
    // Called through a copy, because the search assigns FOnRefreshNeeded anew and would otherwise
    // destroy the function while it is still running.
    const std::function<void()> again = FOnRefreshNeeded;
    again();
}

void TRechSucheFr::ShowListPage()
{
    TabControl1->setCurrentWidget(tabData);
    // Called directly and not on a page change, so a tap on "Liste" also refreshes an outdated
    // result when the list is already in front.
    TabControl1Change();
}

void TRechSucheFr::ShowFilterPage()
{
    TabControl1->setCurrentWidget(tabFilter);
}

void TRechSucheFr::TabControl1Change()
{
    if (TabControl1->currentWidget() != tabData)
        return;
    editSearchArtikel->setFocus();
    if (FIsRefreshNeeded && FOnRefreshNeeded) {
        // The repeated search runs with an empty text, so the changed filters apply to the full
        // range of documents.
        editSearchArtikel->clear();
        RepeatLastSearch();
    }
}

void TRechSucheFr::btnSwitchDetailOptionsClick()
{
    // Decided by the list's state, not its animated height: a second tap while the animation
    // runs reverses it.
    FloatAnimation1->stop();
    fbuttonsOpen = !fbuttonsOpen;
    // Starts from the height reached so far: reversed at 120 of 350, the drawer closes from 120
    // without a jump.
    FloatAnimation1->setStartValue(rctSearchButtons->maximumHeight());
    FloatAnimation1->setEndValue(fbuttonsOpen ? kButtonListHeight : 0);
    btnSwitchDetailOptions->setText(fbuttonsOpen ? QStringLiteral("▾") : QStringLiteral("☰"));
    FloatAnimation1->start();
}

// Makes the tapped field the only sort key. Like a filter, the new order takes effect when the
// list page is shown again.
void TRechSucheFr::lvSortItemClick(int index)
{
    QListWidgetItem *chosen = lvSort->item(index);
    if (!chosen)
        return;
    FIsRefreshNeeded = true;
    // Read before the loop, which sets every entry back to descending, the tapped one included.
    const bool wasDesc = chosen->data(Qt::UserRole).toBool();
    for (int i = 0; i < lvSort->count(); ++i) {
        lvSort->item(i)->setData(Qt::UserRole, true);
        lvSort->item(i)->setIcon(QIcon());
    }
    // The first choice of an item sorts ascending, the next descending.
    const bool desc = !wasDesc;
    // A first tap turns true into false and shows the upward arrow, a second turns it back and
    // shows the downward one. Tapping another field resets this one, so it begins ascending again.
    chosen->setData(Qt::UserRole, desc);
    chosen->setIcon(
            Picture(desc ? QStringLiteral("arrow_down 32x32") : QStringLiteral("arrow_up 32x32")));
    // A text that SortFieldOf does not know leaves the key empty, and the request then carries no
    // order.
    FSortKey.clear();
    if (const auto field = SortFieldOf(chosen->text()))
        FSortKey.emplace_back(*field, desc);
}
