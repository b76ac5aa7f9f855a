/*
 * Leads the user through booking a goods receipt as a wizard of stacked pages: pick or start a
 * scan list, enter the delivery note, record the articles, compare, finish. Init resets forms and
 * tables, asks the server about the set-up and fills the list of receipts only after that answer.
 * Choosing or starting a receipt makes its row current in vtWareneingang, and later steps read the
 * receipt number from that row. Server work goes through Call or LoadComponent: the worker lambda
 * gets copies of values instead of the screen, and the answer checks a QPointer before it touches
 * tables or widgets.
 */
#include "app/purchasing/WarenEingangFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/BestellListFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFunc.h"
#include "app/purchasing/WarenEingangTables.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/blocks/pickers/FilialePickerFr.h"
#include "gui/components/ListView.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/BaseDSShared.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Boxes a plain value, because Call passes a worker's result on as an owned object and hands the
// answer a pointer that may be null.
struct TBoolObj
{
    bool value = false;
};

struct TIntObj
{
    int value = 0;
};

// The two tables of a receipt's notes and orders.
struct TTwoTables
{
    // LoadDetails uses the same pair for the lines and the IMEI rows of one note; there both stay
    // null when the note has no number.
    std::unique_ptr<MemTable> first;
    std::unique_ptr<MemTable> second;
};

// The touch target is a minimum in both directions, so a button with a short or empty text can
// still be hit with a finger. The parent owns the button.
QPushButton *MakeButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    button->setMinimumWidth(Style::Metrics().touchTarget);
    return button;
}

// The step number and title of a tab.
void SetStep(QWidget *tab, int number, const QString &title)
{
    // Stored as dynamic properties on the page itself, so StepNumber and StepTitle need no table
    // of pages. A page without them reads as step 0 with an empty title.
    tab->setProperty("stepNr", number);
    tab->setProperty("stepTitle", title);
}

QString DateText(double day)
{
    // Day 0 stands for "no date" and gives an empty text instead of the calendar day that 0 would
    // convert to.
    return day == 0 ? QString() : QLocale().toString(DayNumber::ToDate(day), QLocale::ShortFormat);
}

} // namespace

// Sets up tables first, then the widgets, then the signals that read them. No data is loaded here;
// that takes a call of Init.
TWarenEingangFr::TWarenEingangFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtWareneingang(QStringLiteral("vtWareneingang"))
    , vtLieferscheine(QStringLiteral("vtLieferscheine"))
    , vtBestellungen(QStringLiteral("vtBestellungen"))
    , vtBestellungDetail(QStringLiteral("vtBestellungDetail"))
    , vtLieferscheineDetail(QStringLiteral("vtLieferscheineDetail"))
    , vtLieferscheineImei(QStringLiteral("vtLieferscheineImei"))
    , vtArtikelSerNrs(QStringLiteral("vtArtikelSerNrs"))
    , vtArtikels(QStringLiteral("vtArtikels"))
    , vtLieferanten(QStringLiteral("vtLieferanten"))
{
    // Only these five tables get their fields here. The detail tables and the supplier table are
    // filled by CopyFrom when their data arrives, which is why other methods ask Active() before
    // they empty or read a detail table.
    WarenEingangTables::DefineWareneingang(vtWareneingang);
    WarenEingangTables::DefineLieferscheine(vtLieferscheine);
    WarenEingangTables::DefineBestellungen(vtBestellungen);
    WarenEingangTables::DefineArtikelSerNrs(vtArtikelSerNrs);
    WarenEingangTables::DefineArtikels(vtArtikels);
    vtArtikels.SetOnCalcFields([this](MemTable &t) { vtArtikelsCalcFields(t); });
    // Runs after each posted position, so the calculated fields are worked out again from the
    // values just stored.
    vtArtikels.SetAfterPost([](MemTable &t) { WarenEingangFunc::RecalculateCalcFields(t); });

    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);
    BuildHeader(layout);
    TabControl1 = new QStackedWidget(this);
    // The stretch of 1 gives the pages all the height that the header leaves over.
    layout->addWidget(TabControl1, 1);
    BuildScanList();
    BuildBelegErfassung();
    BuildEDIBelege();
    BuildLieferanten();
    BuildBestellungen();
    BuildArtikelErfassung();
    BuildDiff();
    BuildSerials();
    BuildFinish();
    // Connected only after all pages are built: a stacked widget already emits currentChanged when
    // its first page is added, and RefreshLayout reads widgets from several pages.
    connect(TabControl1, &QStackedWidget::currentChanged, this, [this] { RefreshLayout(); });
    // A selection made any way (tap, keys, code) decides which buttons are offered.
    for (TMListView *list : {ListView1, lvLieferscheine, lvArtikels, lvDiffArtikels})
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { UpdateStepButtons(); });
    // The inner stack needs its own connection, since "Weiter" is shown on only one of its pages
    // and the outer stack does not change when the user switches between them.
    connect(ArtikelTabs, &QStackedWidget::currentChanged, this, [this] { RefreshLayout(); });

    fstate = TProcessState::lief;
    // An invalid QVariant means that no article has been added yet; ResetDataSources puts the same
    // value back.
    lastaddedartnr = QVariant();
    // The two buttons that start a new receipt each need their named right.
    btnNeuAusIC->setVisible(DAAL && DAAL->HasAccess(QStringLiteral("WarenEingangNeuAusIC")));
    // Without a session object (DAAL is null) the right counts as missing and the button stays
    // hidden.
    btnNeueScanliste->setVisible(DAAL && DAAL->HasAccess(QStringLiteral("WarenEingangNeuScan")));
    SetTab(tiScanList);
    RefreshLayout();
}

TWarenEingangFr::~TWarenEingangFr()
{
    // The calculated-fields handler reads this screen's tables; the positions go first.
    vtArtikels.SetOnCalcFields({});
    vtArtikels.SetAfterPost({});
}

// --- Building ------------------------------------------------------------------------------------

void TWarenEingangFr::BuildHeader(QVBoxLayout *layout)
{
    auto *bar = new QHBoxLayout;
    btnHome = MakeButton(QStringLiteral("Home"), this);
    lblStepNr = new QLabel(this);
    lblStepNr->setFont(Style::CaptionFont());
    lblStepTitle = new QLabel(this);
    lblStepTitle->setFont(Style::CaptionFont());
    lblStepTitle->setWordWrap(true);
    lblCount = new QLabel(this);
    lblCount->setFont(Style::CaptionFont());
    btnSerialNr = MakeButton(QStringLiteral("Serial-Nr."), this);
    btnWeiter = MakeButton(QStringLiteral("Weiter"), this);
    // On a phone the step title wraps; the two buttons keep room for their texts.
    for (QPushButton *b : {btnSerialNr, btnWeiter})
        b->setMinimumWidth(b->sizeHint().width());
    btnFiliale = MakeButton(QString(), this);
    // The branch stays the session's: the button is never shown.
    btnFiliale->hide();
    bar->addWidget(btnHome);
    bar->addWidget(lblStepNr);
    bar->addWidget(lblStepTitle, 1);
    bar->addWidget(lblCount);
    bar->addWidget(btnSerialNr);
    bar->addWidget(btnWeiter);
    bar->addWidget(btnFiliale);
    layout->addLayout(bar);
    connect(btnHome, &QPushButton::clicked, this, &TWarenEingangFr::HomeClick);
    connect(btnFiliale, &QPushButton::clicked, this, &TWarenEingangFr::FilialeClick);
    connect(btnWeiter, &QPushButton::clicked, this, &TWarenEingangFr::btnFertigClick);
    connect(btnSerialNr, &QPushButton::clicked, this, [this] { ActivateSerNr(0); });
}

void TWarenEingangFr::BuildScanList()
{
    // Builds the start page. Each row of ListView1 mirrors one record of vtWareneingang, and the
    // buttons below either use the selected row or start a new receipt.
    tiScanList = new QWidget(TabControl1);
    auto *v = new QVBoxLayout(tiScanList);
    v->setContentsMargins(0, 0, 0, 0);
    ListView1 = new TMListView(tiScanList);
    ListView1->SetItemHeight(PurchasingStyle::kScanListItemHeight);
    ListView1->OnDrawItem = [this](QPainter *p, const QRect &r, int i, bool s) {
        DrawScanListItem(p, r, i, s);
    };
    // Mouse events of a scrolling view arrive at its viewport, not at the view, so the filter for
    // the pull gesture has to sit there.
    ListView1->viewport()->installEventFilter(this);
    v->addWidget(ListView1, 1);
    // Two rows, so that the three texts fit a phone's width.
    btnVerwenden = MakeButton(QStringLiteral("Verwenden"), tiScanList);
    btnNeueScanliste = MakeButton(QStringLiteral("Neue Scanliste"), tiScanList);
    btnNeuAusIC = MakeButton(QStringLiteral("Neu aus IC"), tiScanList);
    v->addWidget(btnVerwenden);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNeueScanliste);
    buttons->addWidget(btnNeuAusIC);
    v->addLayout(buttons);
    TabControl1->addWidget(tiScanList);
    connect(btnVerwenden, &QPushButton::clicked, this, &TWarenEingangFr::VerwendenClick);
    connect(btnNeueScanliste, &QPushButton::clicked, this, &TWarenEingangFr::NeueScanlisteClick);
    // Both buttons run the same handler, which is not told which one was pressed; they differ in
    // their text and in the right that shows them.
    connect(btnNeuAusIC, &QPushButton::clicked, this, &TWarenEingangFr::NeueScanlisteClick);
    connect(ListView1, &QAbstractItemView::clicked, this, [this] { UpdateStepButtons(); });
}

void TWarenEingangFr::SetTab(QWidget *tab)
{
    TabControl1->setCurrentWidget(tab);
    // Called explicitly because currentChanged is not emitted when the tab is already the current
    // one, and the header must be brought up to date in that case too.
    RefreshLayout();
}

QWidget *TWarenEingangFr::ActiveTab() const
{
    return TabControl1->currentWidget();
}

QWidget *TWarenEingangFr::ActiveArtikelTab() const
{
    return ArtikelTabs->currentWidget();
}

int TWarenEingangFr::StepNumber() const
{
    return ActiveTab()->property("stepNr").toInt();
}

QString TWarenEingangFr::StepTitle() const
{
    return ActiveTab()->property("stepTitle").toString();
}

// Recognises the pull-to-refresh gesture on the scan list and adapts the row height of the article
// list. Everything else goes on to the base class.
bool TWarenEingangFr::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mouse events are mouse events: the viewport gets polish and paint events too.
    const bool pressed = event->type() == QEvent::MouseButtonPress;
    if (watched == ListView1->viewport()
        && (pressed || event->type() == QEvent::MouseButtonRelease)) {
        const int y = int(static_cast<QMouseEvent *>(event)->position().y());
        if (pressed) {
            // A pull counts only if it starts with the list scrolled to its top; -1 marks a press
            // that cannot become one. A press at y = 40 at the top stores 40, and a release at 40
            // + kPullDistance or lower on the screen triggers the reload.
            fPullStartY = ListView1->verticalScrollBar()->value() == 0 ? y : -1;
        } else {
            const bool pulled
                    = fPullStartY >= 0 && y - fPullStartY >= PurchasingStyle::kPullDistance;
            // Forgotten before the reload, so that a release without a new press cannot count as a
            // second pull.
            fPullStartY = -1;
            if (pulled) {
                PullToRefresh();
                // The release is swallowed, so the list does not also treat the end of the pull as
                // a click on a row.
                return true;
            }
        }
    }
    // The null check is needed because BuildScanList installs this filter before the article list
    // exists. The height is set only when it differs, so an ordinary resize causes no new layout
    // of the rows.
    if (lvArtikels && watched == lvArtikels->viewport() && event->type() == QEvent::Resize
        && lvArtikels->ItemHeight() != ArtikelItemHeight())
        lvArtikels->SetItemHeight(ArtikelItemHeight());
    return TVelkoraFr::eventFilter(watched, event);
}

// --- The wizard ----------------------------------------------------------------------------------

void TWarenEingangFr::Init()
{
    // A direct article left over from the previous receipt would make AfterWarenEingangSet add
    // articles from orders to the next one.
    fDirectArtikel.isUsed = false;
    fstate = TProcessState::lief;
    ResetForms();
    ResetDataSources();
    LoadLieferanten();
    QPointer<TWarenEingangFr> self(this);
    // The order inside the answer matters: InitInner sets the branch that LoadData then asks for.
    // Until the answer arrives the screen has empty tables but keeps its current tab.
    SetupCheck([self] {
        if (!self)
            return;
        self->InitInner();
        self->RefreshLayout();
        self->LoadData();
    });
}

void TWarenEingangFr::ResetForms()
{
    ELSNR->clear();
    ELieferant->clear();
    // The number is reset together with the supplier's text, so that the field never looks empty
    // while an old supplier is still chosen.
    fLieferantNr = QVariant();
    ELiefEAN->clear();
    // 0 is the value for "no date", which ArtikelErfassenClick refuses.
    SetDatum(0);
}

void TWarenEingangFr::ResetDataSources()
{
    // These are the five tables defined in the constructor, so they can be emptied without asking
    // whether they are active. The supplier table is left out because LoadLieferanten closes and
    // refills it.
    for (MemTable *t :
         {&vtLieferscheine, &vtArtikels, &vtBestellungen, &vtWareneingang, &vtArtikelSerNrs})
        t->EmptyTable();
    // These tables may not have been loaded yet, hence the check of Active().
    for (MemTable *t : {&vtBestellungDetail, &vtLieferscheineImei, &vtLieferscheineDetail})
        if (t->Active())
            t->EmptyTable();
    lvArtikels->ClearItems();
    lvLieferscheine->ClearItems();
    lastaddedartnr = QVariant();
    fSerialsExpected = 0;
}

// Asks the server once and keeps the answer in fBehaelterVisible. The answer does not decide
// whether the wizard goes on: isok runs for false as well as for true, and is skipped only when
// the screen or the result is gone.
void TWarenEingangFr::SetupCheck(std::function<void()> isok)
{
    QPointer<TWarenEingangFr> self(this);
    Call<TBoolObj>(
            [](int) {
                auto res = std::make_unique<TBoolObj>();
                res->value = ClientModule2->GetLogistikMethodsDMClient()->StandardWEPlatzExists();
                return res;
            },
            [self, isok = std::move(isok)](TBoolObj *res) {
                if (!self || !res)
                    return;
                self->fBehaelterVisible = res->value;
                if (isok)
                    isok();
            },
            QStringLiteral("TWarenEingangFr StandardWEPlatzExists"));
}

// Puts the wizard on its first page, takes over branch and warehouse from the session and labels
// the pages. Before its first run all pages read as step 0 without a title.
void TWarenEingangFr::InitInner()
{
    ArtikelTabs->setCurrentWidget(tiArtikel);
    TabControl1->setCurrentWidget(tiScanList);
    if (DAAL) {
        btnFiliale->setText(DAAL->GetCurrentFilBez());
        // Branch and warehouse are kept as members: LoadData and BestellDetail use the branch, and
        // CreateWareneingang sends both to the server.
        fFiliale = DAAL->GetCurrentFiliale();
        flager = DAAL->GetCurrentLager();
    }
    SetStep(tiScanList, 1, QStringLiteral("Gespeicherte Scanlisten"));
    // Several pages share a number because they are alternatives or side pages within one step, so
    // the number cannot be used to identify a page. The supplier choice belongs to no step and
    // gets 0.
    SetStep(tiBelegErfassung, 2, QStringLiteral("Belegerfassung"));
    SetStep(tiEDIBelege, 2, QStringLiteral("EDIBelege"));
    SetStep(tiBestellungen, 2, QStringLiteral("Bestellungen"));
    SetStep(tiArtikelErfassung, 3, QStringLiteral("Artikelerfassung"));
    SetStep(tiSerialNums, 3, QStringLiteral("Seriennummern"));
    SetStep(tiDiff, 4, QStringLiteral("EDI-Differenzliste"));
    SetStep(tiFinish, 5, QStringLiteral("Abschluss"));
    SetStep(tiLieferanten, 0, QString());
}

void TWarenEingangFr::FilialeClick()
{
    auto *picker = new TFilialePickerFr(TabControl1);
    TabControl1->addWidget(picker);
    SetStep(picker, 1, QStringLiteral("Filiale"));
    TabControl1->setCurrentWidget(picker);
    QPointer<TFilialePickerFr> page(picker);
    picker->OnSelectedItem = [this, page](int anr, int, const QString &abez) {
        // The scan list is made current before the picker goes, so the stack does not have to
        // choose a page itself. The picker is removed with deleteLater because this code still
        // runs inside its own callback.
        SetTab(tiScanList);
        FilialeSelected(anr, abez);
        if (page)
            page->deleteLater();
    };
    picker->Init();
}

void TWarenEingangFr::FilialeSelected(int filiale, const QString &name)
{
    fFiliale = filiale;
    btnFiliale->setText(name);
    LoadData();
}

// Starts two independent requests, whose answers may come in either order: whether the pallet
// button is shown, and the scan lists of the current branch.
void TWarenEingangFr::LoadData()
{
    // Table and list are emptied at once, so no old receipt can be picked while the new ones are
    // on their way.
    vtWareneingang.EmptyTable();
    ListView1->ClearItems();
    UpdateStepButtons();
    QPointer<TWarenEingangFr> self(this);
    Call<TBoolObj>(
            [](int) {
                auto res = std::make_unique<TBoolObj>();
                res->value
                        = ClientModule2->GetLogistikMethodsDMClient()->WareneingangPaletteEnabled();
                return res;
            },
            [self](TBoolObj *res) {
                if (!self || !res)
                    return;
                self->fPaletteEnabled = res->value;
                self->btnPalette->setVisible(res->value);
            },
            QStringLiteral("TWarenEingangFr WareneingangPaletteEnabled"));
    const int filiale = fFiliale;
    // Numbers each request for the lists. If request 5 is still open when request 6 starts, the
    // answer to 5 finds 6 in fScanListSeq and is dropped, so a slow answer for an earlier branch
    // cannot replace the newer one.
    const int seq = ++fScanListSeq;
    Call<MemTable>(
            [filiale](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->Scanlisten(filiale);
            },
            [self, seq](MemTable *lists) {
                if (!self || !lists || seq != self->fScanListSeq)
                    return;
                TWarenEingangFr &s = *self;
                s.vtWareneingang.EmptyTable();
                WarenEingangTables::CopyRows(*lists, s.vtWareneingang);
                s.ListView1->BeginUpdate();
                // Rows are added in table order, so list index i belongs to record i + 1.
                // VerwendenClick depends on this.
                for (s.vtWareneingang.First(); !s.vtWareneingang.Eof(); s.vtWareneingang.Next())
                    s.AddScanListItem();
                s.ListView1->EndUpdate();
                s.RefreshLayout();
            },
            QStringLiteral("TWarenEingangFr Scanlisten"));
}

// Adds one list row from the current record of vtWareneingang; the caller moves the record and
// brackets the loop with BeginUpdate and EndUpdate.
void TWarenEingangFr::AddScanListItem()
{
    const auto f = [this](const char *name) {
        return vtWareneingang.FieldByName(QString::fromLatin1(name));
    };
    const int i = ListView1->AddItem();
    TListItem &item = ListView1->Item(i);
    // The tag holds the receipt number, with which VerwendenClick checks that row and record still
    // belong together.
    item.tag = f("wareneingangsnr").AsInteger();
    ListView1->SetItemData(i, QStringLiteral("txtLieferant"), f("lieferant").AsString());
    ListView1->SetItemData(i, QStringLiteral("txtLieferschein"), f("lfsnr").AsString());
    ListView1->SetItemData(i, QStringLiteral("filiale"), f("filiale").AsString());
    ListView1->SetItemData(i, QStringLiteral("usernr"), f("usernr").AsString());
    // The format 'g' with 15 digits drops trailing zeros: a quantity of 3 shows as "3", and 2.5
    // keeps its decimal with the separator of the locale.
    ListView1->SetItemData(i, QStringLiteral("menge"),
                           QLocale().toString(f("menge").AsFloat(), 'g', 15));
    ListView1->SetItemData(i, QStringLiteral("txtDatum"), DateText(f("lsdatum").AsDateTime()));
    ListView1->SetItemData(i, QStringLiteral("kontonr"), f("kontonr").AsInteger());
}

void TWarenEingangFr::LoadLieferanten()
{
    // The old suppliers go before the request, so neither table nor list offers them while the new
    // ones load.
    vtLieferanten.Close();
    lvLieferanten->ClearItems();
    QPointer<TWarenEingangFr> self(this);
    // The server hands the whole list at once: one page, and no further one.
    LoadComponent(
            lvLieferanten,
            [](int, bool &more) {
                more = false;
                return ClientModule2->GetCommonMethodsDMClient()->Lieferanten();
            },
            [self](MemTable &data) {
                if (!self)
                    return;
                self->vtLieferanten.CopyFrom(data);
                self->FilterLieferanten();
            },
            QStringLiteral("LoadLieferanten"));
}

// Derives the header from the active page alone: step, title, count and which buttons are visible.
// Whether a visible button can be pressed is decided by UpdateStepButtons, which runs last.
void TWarenEingangFr::RefreshLayout()
{
    QWidget *a = ActiveTab();
    lblStepNr->setText(QString::number(StepNumber()));
    lblStepTitle->setText(StepTitle());
    // Only these three pages show a list whose length is worth a counter; each takes its count
    // from a different source below.
    const bool counted = a == tiScanList || a == tiEDIBelege || a == tiBestellungen;
    lblCount->setVisible(counted);
    if (a == tiScanList)
        lblCount->setText(QString::number(ListView1->ItemCount()));
    else if (a == tiEDIBelege)
        lblCount->setText(QString::number(vtLieferscheine.RecordCount()));
    else if (a == tiBestellungen)
        lblCount->setText(QString::number(fbestellfr->GetItemsCount()));
    btnWeiter->setVisible(a == tiArtikelErfassung && ActiveArtikelTab() == tiArtikel);
    btnHome->setVisible(a == tiBelegErfassung || a == tiArtikelErfassung || a == tiDiff
                        || a == tiFinish);
    btnSerialNr->setVisible(RequiresSerialNumber());
    UpdateStepButtons();
}

// Sets only the enabled state, from selections, input fields and the running flags. Code that
// changes one of these without a signal must call this method afterwards, as EnableErfassen does.
void TWarenEingangFr::UpdateStepButtons()
{
    // A button that would do nothing is not offered: "Verwenden" needs a list; "Weiter" and
    // "Speichern ohne Zugang" wait for the work they started.
    btnVerwenden->setEnabled(ListView1->SelectedIndex() >= 0);
    btnWeiter->setEnabled(!fWeiterRunning);
    btnSave->setEnabled(!fSaveRunning);
    btnArtikelErfassen->setEnabled(!fErfassenRunning);
    // Either text is enough, so a date without a note number can be cleared too.
    btnClearLSNR->setEnabled(!ELSNR->text().isEmpty() || !DEDatum->text().isEmpty());
    const bool selected = IsArtikelSelected();
    btnMenge->setEnabled(selected);
    btnArtikelLoeschen->setEnabled(selected);
    btnPosScannen->setEnabled(lvDiffArtikels->SelectedIndex() >= 0);
    btnUseEDIBeleg->setEnabled(lvLieferscheine->SelectedIndex() >= 0);
}

void TWarenEingangFr::GotoArtikelErfassung()
{
    // The inner page is set first, so SetTab already refreshes the header for the article page.
    // Focus comes last, because a field on a page that is not current does not count as visible.
    ArtikelTabs->setCurrentWidget(tiArtikel);
    SetTab(tiArtikelErfassung);
    if (EArtErfEAN->isVisible())
        EArtErfEAN->setFocus();
}

// --- Step 1 --------------------------------------------------------------------------------------

void TWarenEingangFr::VerwendenClick()
{
    const int index = ListView1->SelectedIndex();
    // The list can briefly have more rows than the table: Init empties the table at once, while
    // LoadData clears the list only after the server has answered.
    if (index < 0 || index >= vtWareneingang.RecordCount())
        return;
    // Records count from 1 and list rows from 0, so row 0 is record 1. The record stays current,
    // and CurrentWenr reads the receipt number from it.
    vtWareneingang.SetRecNo(index + 1);
    // The list was built from the table in its order; a row that no longer matches is not used.
    if (vtWareneingang.FieldByName(QStringLiteral("wareneingangsnr")).AsInteger()
        != ListView1->Item(index).tag)
        return;
    QPointer<TWarenEingangFr> self(this);
    // The articles are loaded only when the receipt's notes and orders are in their tables.
    PreparePageBelegErfassung([self] {
        if (self)
            self->LoadArtikels();
    });
}

void TWarenEingangFr::NeueScanlisteClick()
{
    ListView1->clearSelection();
    // Clearing the selection leaves the current index in place, so it is reset separately;
    // otherwise the old row would remain the current one beside the new receipt.
    ListView1->setCurrentIndex(QModelIndex());
    SetTab(tiBelegErfassung);
    ELSNR->setFocus();
    // Read once, so that the creation and change dates of the new row are exactly equal.
    const double now = DayNumber::FromDateTime(QDateTime::currentDateTime());
    vtWareneingang.Append();
    // The empty number marks a receipt that the server does not know yet. AddOrSetWarenEingang
    // tests for it to choose between creating and updating.
    vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr")).Clear();
    vtWareneingang.FieldByName(QStringLiteral("AnlageDatum")).SetAsDateTime(now);
    vtWareneingang.FieldByName(QStringLiteral("AenderungDatum")).SetAsDateTime(now);
    vtWareneingang.FieldByName(QStringLiteral("NewWarenEingangs")).SetAsBoolean(true);
    vtWareneingang.FieldByName(QStringLiteral("LastUsedNr")).SetAsInteger(0);
    vtWareneingang.Post();
    UpdateStepButtons();
}

void TWarenEingangFr::PullToRefresh()
{
    // A pull restarts the whole wizard, suppliers and forms included, not just the list.
    Init();
}

// Loads notes and orders of the current receipt in one call, so both tables are replaced together.
// If either result is missing, both keep their rows and the callback does not run.
void TWarenEingangFr::PreparePageBelegErfassung(std::function<void()> preparedCallback)
{
    // The number is read before the call, because the current record may have moved by the time
    // the worker runs.
    const int wenr = CurrentWenr();
    QPointer<TWarenEingangFr> self(this);
    Call<TTwoTables>(
            [wenr](int) {
                auto res = std::make_unique<TTwoTables>();
                res->first = ClientModule2->GetLogistikMethodsDMClient()->Lieferscheine(wenr);
                res->second = ClientModule2->GetLogistikMethodsDMClient()->Bestellungen(wenr);
                return res;
            },
            [self, cb = std::move(preparedCallback)](TTwoTables *res) {
                if (!self || !res || !res->first || !res->second)
                    return;
                self->vtLieferscheine.EmptyTable();
                WarenEingangTables::CopyRows(*res->first, self->vtLieferscheine);
                self->vtBestellungen.EmptyTable();
                WarenEingangTables::CopyRows(*res->second, self->vtBestellungen);
                if (cb)
                    cb();
            },
            QStringLiteral("TWarenEingangFr Lieferscheine Bestellungen"));
}

// Returns 0 when there is no receipt row. To tell a new receipt from a stored one, test the field
// for null as AddOrSetWarenEingang does.
int TWarenEingangFr::CurrentWenr() const
{
    return vtWareneingang.IsEmpty()
                   ? 0
                   : vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr")).AsInteger();
}

int TWarenEingangFr::CurrentKontoNr() const
{
    return vtWareneingang.IsEmpty()
                   ? 0
                   : vtWareneingang.FieldByName(QStringLiteral("KontoNr")).AsInteger();
}

// --- Step 2 to 3 ---------------------------------------------------------------------------------

void TWarenEingangFr::ArtikelErfassenClick()
{
    // A second press while the first is still being worked on is ignored, so one receipt is not
    // created twice.
    if (fErfassenRunning)
        return;
    if (DEDatum->text().trimmed().isEmpty() || Datum() == 0) {
        Questions().ShowMessage(QStringLiteral("Datum is leer."), QStringLiteral("Info"));
        return;
    }
    // Past this point there is at least one note. Exactly one goes on to the server; with two or
    // more the user is sent to the choice first.
    if (vtLieferscheine.IsEmpty())
        return;
    // Several notes stay after the choice was left with "Abbrechen": one must be chosen first.
    if (vtLieferscheine.RecordCount() > 1) {
        LoadLieferscheineListView();
        SetTab(tiEDIBelege);
        return;
    }
    QPointer<TWarenEingangFr> self(this);
    AddOrSetWarenEingang([self] {
        if (self)
            self->AfterWarenEingangSet();
    });
}

void TWarenEingangFr::EnableErfassen()
{
    fErfassenRunning = false;
    UpdateStepButtons();
}

// Stores the delivery note with the receipt, creating the receipt if it has no number yet, and
// then runs aaction. It sets the running flag, and a failure clears it here; after success the
// action has to lead to EnableErfassen, as AfterWarenEingangSet does.
void TWarenEingangFr::AddOrSetWarenEingang(std::function<void()> aaction)
{
    if (!IsLieferantSelected()) {
        Questions().ShowMessage(QStringLiteral("Wählen Sie bitte einen Lieferant"), QString());
        return;
    }
    if (vtWareneingang.IsEmpty())
        return;
    // Set only after both early returns, which would otherwise leave the button locked.
    fErfassenRunning = true;
    UpdateStepButtons();
    if (vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr")).IsNull()) {
        CreateWareneingang(std::move(aaction));
        return;
    }
    // The number and date sent are those of the first note; ArtikelErfassenClick gets here only
    // when there is exactly one.
    vtLieferscheine.First();
    const int wenr = CurrentWenr();
    const QString lfsnr = vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString();
    const double datum = vtLieferscheine.FieldByName(QStringLiteral("LSDatum")).AsDateTime();
    QPointer<TWarenEingangFr> self(this);
    Call<TBoolObj>(
            [wenr, lfsnr, datum](int) {
                ClientModule2->GetLogistikMethodsDMClient()->UpdateWELieferscheine(wenr, lfsnr,
                                                                                   datum);
                // The value in this box is not read; it only tells the answer that the update came
                // back.
                return std::make_unique<TBoolObj>();
            },
            [aaction](TBoolObj *) {
                // The existence of the screen is not checked here, so the action passed in must do
                // that itself, as the one from ArtikelErfassenClick does.
                if (aaction)
                    aaction();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->EnableErfassen();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TWarenEingangFr UpdateWELieferscheine"));
}

void TWarenEingangFr::CreateWareneingang(std::function<void()> aaction)
{
    vtLieferscheine.First();
    const QString lfsnr = vtLieferscheine.FieldByName(QStringLiteral("Lfsnr")).AsString();
    const double datum = vtLieferscheine.FieldByName(QStringLiteral("LSDatum")).AsDateTime();
    const int filiale = fFiliale, lager = flager;
    // Kept as a variant for the table row, while the server gets it as an integer.
    const QVariant konto = GetLieferantNr();
    const int kontonr = konto.toInt();
    QPointer<TWarenEingangFr> self(this);
    Call<TIntObj>(
            [lfsnr, datum, filiale, lager, kontonr](int) {
                auto res = std::make_unique<TIntObj>();
                TNullableInteger icrechnr;
                res->value = ClientModule2->GetLogistikMethodsDMClient()->CreateWareneingang(
                        lfsnr, datum, filiale, lager, kontonr, &icrechnr);
                return res;
            },
            [self, konto, aaction](TIntObj *res) {
                if (!self || !res)
                    return;
                TWarenEingangFr &s = *self;
                // The server's number goes into the current row. From then on the field is no
                // longer null, so pressing the button again updates this receipt instead of
                // creating another.
                s.vtWareneingang.Edit();
                s.vtWareneingang.FieldByName(QStringLiteral("kontonr")).SetAsVariant(konto);
                s.vtWareneingang.FieldByName(QStringLiteral("WareneingangsNr"))
                        .SetAsInteger(res->value);
                s.vtWareneingang.Post();
                if (aaction)
                    aaction();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->EnableErfassen();
                self->ExceptionHandling(e);
            },
            QStringLiteral("TWarenEingangFr CreateWareneingang"));
}

// Runs once the server knows the receipt. It makes sure the order lines are taken over, adds
// articles from the orders if one was chosen directly, and then loads the articles.
void TWarenEingangFr::AfterWarenEingangSet()
{
    // Orders are committed only if their lines are not there yet, so coming back to this step does
    // not commit them again.
    if (!vtBestellungen.IsEmpty() && (!vtBestellungDetail.Active() || vtBestellungDetail.IsEmpty()))
        CommitBestellungen();
    QPointer<TWarenEingangFr> self(this);
    // Handed on as the last step, so the button is released only when the articles have been
    // loaded and not already when the receipt is stored.
    const auto loaded = [self] {
        if (self)
            self->EnableErfassen();
    };
    fstate = TProcessState::arts;
    if (!vtBestellungen.IsEmpty() && fDirectArtikel.isUsed) {
        const int wenr = CurrentWenr();
        const int first = fDirectArtikel.artnr;
        // The selection is copied into a shared list, which lives as long as the worker needs it
        // and does not change if the user changes the selection meanwhile.
        auto items = std::make_shared<TBestellungItemList>();
        for (const TBestellungItem &item : fbestellfr->SelectedItems())
            items->Add(item);
        Call<TIntObj>(
                [wenr, first, items](int) {
                    auto res = std::make_unique<TIntObj>();
                    res->value = ClientModule2->GetLogistikMethodsDMClient()
                                         ->AddArtikelsFromBestellungen(wenr, first, items.get());
                    return res;
                },
                [self, loaded](TIntObj *res) {
                    if (!self || !res)
                        return;
                    // The number returned by the server is kept in the receipt's row, where a new
                    // receipt starts with 0, before the articles are loaded.
                    self->vtWareneingang.Edit();
                    self->vtWareneingang.FieldByName(QStringLiteral("LastUsedNr"))
                            .SetAsInteger(res->value);
                    self->vtWareneingang.Post();
                    self->LoadArtikelsThen(loaded);
                },
                [self](const Exception &e) {
                    if (!self)
                        return;
                    self->EnableErfassen();
                    self->ExceptionHandling(e);
                },
                QStringLiteral("TWarenEingangFr AddArtikelsFromBestellungen"));
        return;
    }
    LoadArtikelsThen(loaded);
}

void TWarenEingangFr::HomeClick()
{
    // Switches the page at once; the switch made through Init happens only after the server has
    // answered.
    SetTab(tiScanList);
    ResetForms();
    RefreshLayout();
    Init();
}

// --- Details of the loaded receipt
// -----------------------------------------------------------------

void TWarenEingangFr::LoadDetails()
{
    // Lines can be compared only against one definite note. With none or several, the line tables
    // are emptied instead, so nothing from an earlier note remains.
    if (vtLieferscheine.RecordCount() == 1) {
        vtLieferscheine.First();
        const int ilrechnr = vtLieferscheine.FieldByName(QStringLiteral("IlRechnr")).AsInteger();
        QPointer<TWarenEingangFr> self(this);
        Call<TTwoTables>(
                [ilrechnr](int) {
                    auto res = std::make_unique<TTwoTables>();
                    // A note entered by hand has no lines on the server.
                    if (ilrechnr != 0) {
                        res->first
                                = ClientModule2->GetLogistikMethodsDMClient()->LieferscheineDetail(
                                        ilrechnr);
                        res->second
                                = ClientModule2->GetLogistikMethodsDMClient()->LieferscheineIMEI(
                                        ilrechnr);
                    }
                    return res;
                },
                [self](TTwoTables *res) {
                    if (!self || !res)
                        return;
                    // A missing result empties its table. For a note with number 0 both pointers
                    // are null, so lines and IMEI rows of the previous note disappear.
                    for (auto [from, to] :
                         {std::pair{res->first.get(), &self->vtLieferscheineDetail},
                          std::pair{res->second.get(), &self->vtLieferscheineImei}})
                        if (from)
                            to->CopyFrom(*from);
                        else if (to->Active())
                            to->EmptyTable();
                    // The positions' announced quantities are read again.
                    self->UpdateArtikelView();
                },
                QStringLiteral("TWarenEingangFr LieferscheineDetail LieferscheineIMEI"));
    } else {
        // Without one chosen note there are no note lines to compare against.
        for (MemTable *t : {&vtLieferscheineDetail, &vtLieferscheineImei})
            if (t->Active())
                t->EmptyTable();
    }
    // Does not wait for the note lines: the two answers fill different tables and may arrive in
    // either order.
    LoadBestellungDetail();
    RefreshLayout();
}

void TWarenEingangFr::LoadBestellungDetail()
{
    LoadBestellungDetailThen({});
}

// Loads the lines of all orders of the receipt and then runs the given step. With a step, a
// failure goes to ScanFailed; without one it goes to ExceptionHandling. The step is copied into
// the answer, not moved, because another argument of the same call still tests it.
void TWarenEingangFr::LoadBestellungDetailThen(std::function<void()> then)
{
    auto rechnrs = std::make_shared<TGenericList<qint32>>();
    // Reads by position without moving the current record, which other code may be using. Orders
    // numbered 11 and 12 give the list 11, 12; without orders an empty list is sent.
    for (int pos = 0; pos < vtBestellungen.RecordCount(); ++pos)
        rechnrs->Add(vtBestellungen.FieldByName(QStringLiteral("rechnr"))
                             .VariantAt(vtBestellungen.RowAt(pos))
                             .toInt());
    const int filiale = fFiliale;
    QPointer<TWarenEingangFr> self(this);
    Call<MemTable>(
            [rechnrs, filiale](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->BestellDetail(rechnrs.get(),
                                                                                  filiale);
            },
            [self, then](MemTable *lines) {
                if (!self)
                    return;
                // Without a result the old lines stay, but the next step still runs, so a waiting
                // scan is not left hanging.
                if (lines)
                    self->vtBestellungDetail.CopyFrom(*lines);
                if (then)
                    then();
            },
            then ? ScanFailed() : TFailed([self](const Exception &e) {
                if (self)
                    self->ExceptionHandling(e);
            }),
            QStringLiteral("TWarenEingangFr BestellDetail"));
}
