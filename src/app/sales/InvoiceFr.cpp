/*
 * Runs the sales hub: a search list at the side, a content area holding one document editor or
 * document view, and the card-index pages. Picking a document leads to OpenDetailFrame; a new one
 * goes from btnNewClick through the kind popover to OpenBelegDetailInner. Both empty the container
 * first, then hook the events, place the frame and initialise it, in that order. fdetail and
 * feditor say what the container holds, and events of other frames are ignored. Whether the side
 * list shows follows from fmvWidth, fmvMode and fmvMasterShown, which ApplySidePanel turns into
 * visible widgets.
 */
#include "app/sales/InvoiceFr.h"

#include "api/ClientModule2.h"
#include "api/LogonMethodsClient.h"
#include "app/sales/BelegartSelFr.h"
#include "app/sales/InvoiceSettings.h"
#include "doors/analytics/AnalyticsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/Exception.h"
#include "framework/PeriodRules.h"
#include "gui/blocks/article/ArtikelListFr.h"
#include "gui/blocks/article/ArtikelListenFr.h"
#include "gui/blocks/article/ArtikelMerkListenFr.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/blocks/pickers/VelkoraGroup.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/MainOptionsFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/GlobalProperties.h"
#include "services/ThreadDM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kSidePanelWidth = 320;
constexpr int kBelegartWidth = 350;
constexpr int kBelegartHeight = 350;
constexpr int kGlyphNotFull = 211;
constexpr int kGlyphFull = 212;

struct TVnrAnswer
{
    bool found = false;
};

// The three switches: the item's text, the global property and the stored setting.
struct TOption
{
    const char *text;
    const char *property;
    const char *setting;
};
// The order is fixed: BuildOptionItems and OptionItem use the same indexes, and OptionItemClicked
// treats index 2 on its own.
const TOption kOptions[] = {
        {"Beim anl. Art. Editieren ", GlobalProperty::kArtikelEditieren,
         InvoiceSettings::kEditPosition},
        {"Menge abfragen ", GlobalProperty::kEditMengeAfterAdd, InvoiceSettings::kEditMenge},
        {"Scanmodus ", GlobalProperty::kScanModeActive, InvoiceSettings::kScanModeActive},
};

// A missing login form and a property that was never set both read as false, so callers need no
// check of their own.
bool GlobalBool(const char *property)
{
    if (!NewLoginF)
        return false;
    try {
        return TServicesFr::Host().GetGlobalProperty(QLatin1String(property)).toBool();
    } catch (const Exception &) {
        return false; // not set yet
    }
}

void SetGlobal(const char *property, bool value)
{
    if (NewLoginF)
        TServicesFr::Host().SetGlobalProperty(QLatin1String(property), value);
}

void SetCheck(QListWidgetItem *item, bool on)
{
    TMainOptionsFr::SetAccessory(item, on ? TListBoxItemAccessory::Checkmark
                                          : TListBoxItemAccessory::None);
}

} // namespace

TInvoiceFr::TInvoiceFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // 1. The layout and the search list with its three events.
    BuildLayout();
    RechSucheFr1 = nullptr;
    // Create may return null; each later use of fRechSuche tests for that. RechSucheFr1 receives
    // the widget that belongs to it.
    fRechSuche = RechSuche::Create(Rectangle1, RechSucheFr1);
    if (fRechSuche) {
        Rectangle1->layout()->addWidget(RechSucheFr1);
        fRechSuche->SetOnSelectedItem([this](QObject *, int rechnr) { OnItemIsSelected(rechnr); });
        fRechSuche->SetOnButtonClicked([this](const QString &text) { ButtonClicked(text); });
        fRechSuche->SetOnCreateNewBeleg([this] { btnNewClick(); });
    }
    // 5. The kind popover and its picker, which loads the kinds at once.
    fBelegartSel = new TBelegartSelFr(mvBelegart);
    mvBelegart->layout()->addWidget(fBelegartSel);
    // Both handlers are set before Init, so the end of loading reaches BelegArtLoaded and
    // fkindsLoaded is set.
    fBelegartSel->SetOnSelectedItem(
            [this](TVerkaufTyp typ, const QString &caption) { BelegartSelected(typ, caption); });
    fBelegartSel->SetOnItemInited([this] { BelegArtLoaded(); });
    fBelegartSel->Init();
    // 6. The switches of the side options; each global property starts from its setting.
    BuildOptionItems();
    // 7. The view type's store.
    finvOptions = new TInvoiceOptionsFr(this);
    finvOptions->setObjectName(QString());
    finvOptions->hide();
    finvOptions->SetViewType(TViewType::Rich);
    // 9. Confidential figures as the session shows them.
    if (NewLoginF)
        ToggleSecrets(GlobalBool("rohdbvisibility"));
    // 10. The user's own documents of today.
    if (fRechSuche)
        fRechSuche->SearchMine();
}

TInvoiceFr::~TInvoiceFr() = default;

// The side panel mv has a fixed width and PnlContent takes the rest. mvBelegart belongs to no
// layout; ShowBelegartPopover gives it its place each time.
void TInvoiceFr::BuildLayout()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    root->addWidget(TabControl1);

    tiInvoice = new QWidget(TabControl1);
    tiInvoice->setObjectName(QStringLiteral("tiInvoice"));
    auto *invoice = new QHBoxLayout(tiInvoice);
    invoice->setContentsMargins(0, 0, 0, 0);
    invoice->setSpacing(0);
    mv = new QWidget(tiInvoice);
    mv->setObjectName(QStringLiteral("mv"));
    auto *side = new QVBoxLayout(mv);
    side->setContentsMargins(0, 0, 0, 0);
    Rectangle1 = new QWidget(mv);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto *list = new QVBoxLayout(Rectangle1);
    list->setContentsMargins(0, 0, 0, 0);
    side->addWidget(Rectangle1);
    invoice->addWidget(mv);

    PnlContent = new QWidget(tiInvoice);
    PnlContent->setObjectName(QStringLiteral("PnlContent"));
    auto *content = new QVBoxLayout(PnlContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    ToolBar1 = new QWidget(PnlContent);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(4, 2, 4, 2);
    btnZoom = new QPushButton(ToolBar1);
    btnZoom->setObjectName(QStringLiteral("btnZoom"));
    btnZoom->setToolTip(QStringLiteral("Vollbild"));
    btnZoom->setMinimumSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
    btnZoom->setCheckable(true);
    btnZoom->hide();
    btnNew = new QPushButton(QStringLiteral("Neuer Beleg"), ToolBar1);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setMinimumHeight(Style::Metrics().touchTarget);
    bar->addWidget(btnZoom);
    bar->addStretch(1);
    bar->addWidget(btnNew);
    content->addWidget(ToolBar1);
    RPnlContentInner = new QWidget(PnlContent);
    RPnlContentInner->setObjectName(QStringLiteral("RPnlContentInner"));
    auto *inner = new QVBoxLayout(RPnlContentInner);
    inner->setContentsMargins(0, 0, 0, 0);
    content->addWidget(RPnlContentInner, 1);
    invoice->addWidget(PnlContent, 1);
    TabControl1->addWidget(tiInvoice);

    // The card-index pages; their lists come from the analytics area when it registers them.
    for (auto [page, name] : {std::pair{&tiKartei, "tiKartei"}, std::pair{&tiSummen, "tiSummen"},
                              std::pair{&tiVerkaufer, "tiVerkaufer"}}) {
        *page = new QWidget(TabControl1);
        (*page)->setObjectName(QLatin1String(name));
        // The layout installs itself on the page. KarteiPosition relies on this when it adds its
        // frame to tiKartei->layout().
        new QVBoxLayout(*page);
        TabControl1->addWidget(*page);
    }
    TabControl1->setCurrentWidget(tiInvoice);

    // The kind popover lies over the hub below btnNew.
    mvBelegart = new QFrame(this);
    mvBelegart->setObjectName(QStringLiteral("mvBelegart"));
    mvBelegart->setFrameShape(QFrame::StyledPanel);
    mvBelegart->setAutoFillBackground(true);
    auto *popover = new QVBoxLayout(mvBelegart);
    popover->setContentsMargins(1, 1, 1, 1);
    mvBelegart->hide();

    mv->setFixedWidth(kSidePanelWidth);
    RefreshZoomBtn(false);
    connect(btnNew, &QPushButton::clicked, this, &TInvoiceFr::btnNewClick);
    connect(btnZoom, &QPushButton::clicked, this, &TInvoiceFr::btnZoomClick);
}

// The stored setting wins at start: it is written to the global property and to the check mark, so
// all three agree from the beginning.
void TInvoiceFr::BuildOptionItems()
{
    std::unique_ptr<QListWidgetItem> *items[]
            = {&flbiBeimAnzArtEdit, &flbiEditMengeAfterAdd, &flbiScanModeActive};
    for (int i = 0; i < 3; ++i) {
        const TOption &option = kOptions[i];
        const bool stored = InvoiceSettings::Value(option.setting);
        SetGlobal(option.property, stored);
        *items[i] = std::make_unique<QListWidgetItem>(QString::fromUtf8(option.text));
        SetCheck(items[i]->get(), stored);
    }
}

// Hands out a borrowed pointer; the unique_ptr members keep ownership. An index outside 0 to 2
// gives null.
QListWidgetItem *TInvoiceFr::OptionItem(int index) const
{
    switch (index) {
    case 0:
        return flbiBeimAnzArtEdit.get();
    case 1:
        return flbiEditMengeAfterAdd.get();
    case 2:
        return flbiScanModeActive.get();
    default:
        return nullptr;
    }
}

// Lends the three switches to the main options while the hub is shown; OnHideFrame takes them
// back.
void TInvoiceFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    if (!NewLoginF || !Host().GetMainOptions())
        return;
    TMainOptionsFr *options = Host().GetMainOptions();
    for (int i = 0; i < 3; ++i)
        options->AddItemExplicitely(OptionItem(i));
    // Connected once only. With two connections a single click would toggle a switch on and
    // straight off again.
    if (!foptionsConnection)
        foptionsConnection = connect(options, &TMainOptionsFr::ItemClicked, this,
                                     [this](QListWidgetItem *item) { OptionItemClicked(item); });
}

void TInvoiceFr::OnHideFrame()
{
    TVelkoraFr::OnHideFrame();
    if (!NewLoginF || !Host().GetMainOptions())
        return;
    for (int i = 0; i < 3; ++i)
        Host().GetMainOptions()->RemoveItemExplicitely(OptionItem(i));
    disconnect(foptionsConnection);
    foptionsConnection = {};
}

void TInvoiceFr::OptionItemClicked(QListWidgetItem *item)
{
    if (item == flbiScanModeActive.get()) {
        Host().HideMainOptions();
        ToggleOption(item, kOptions[2].property, kOptions[2].setting);
        // The switch as it now stands (also when the device could not store it).
        if (IInvoiceDetail *editor = Editor())
            editor->ScanModeActive(GlobalBool(kOptions[2].property));
        return;
    }
    // ItemClicked also reports items that are not ours; those match neither index and nothing
    // happens.
    for (int i = 0; i < 2; ++i)
        if (item == OptionItem(i))
            ToggleOption(item, kOptions[i].property, kOptions[i].setting);
}

// The new value is the opposite of the global property, not of the check mark or the stored
// setting. Property, setting and mark are then all written with the same value.
void TInvoiceFr::ToggleOption(QListWidgetItem *item, const char *property, const char *setting)
{
    const bool value = !GlobalBool(property);
    SetGlobal(property, value);
    InvoiceSettings::SetValue(setting, value);
    SetCheck(item, value);
}

// --- Entry points --------------------------------------------------------------------------------

void TInvoiceFr::InitFrom(int belegnr)
{
    OnItemIsSelected(belegnr);
}

// Starts a new document of type vtAuftrag and hands it the one article. Nothing happens if no
// editor could be created.
void TInvoiceFr::InitFrom(int artnr, const QString &kind)
{
    if (IInvoiceDetail *editor = OpenBelegDetailInner(TVerkaufTyp::vtAuftrag, kind))
        editor->InitFrom(QList<int>{artnr});
}

// The articles wait in FArtNrArray until a kind is chosen; OpenBelegDetailInner then passes them
// to the new editor and empties the list.
void TInvoiceFr::InitArtikel(const QList<int> &artnrs)
{
    FArtNrArray = artnrs;
    // Kinds already there: the popover asks at once, as it would once they arrive.
    if (fkindsLoaded)
        BelegArtLoaded();
}

// With this callback set, InvoiceCreated reports the new number to the caller instead of opening
// the document here.
void TInvoiceFr::InitArtikelHub(const QList<int> &artnrs,
                                std::function<void(int belegnr)> onBelegCreated)
{
    FOnArtikelBelegCreated = std::move(onBelegCreated);
    InitArtikel(artnrs);
}

// OpenBelegDetailInner has already initialised the editor for the kind; the customer data follows
// in a second step. The callback is stored first and makes InvoiceCreated close the hub before it
// reports the number.
void TInvoiceFr::InitKunde(std::optional<int> akundnr, int anr, TVerkaufTyp atyp,
                           const QString &acaption, TInitFromTyp ainittyp,
                           std::function<void(int belegnr)> onBelegCreated)
{
    fOnBelegCreated = std::move(onBelegCreated);
    if (IInvoiceDetail *editor = OpenBelegDetailInner(atyp, acaption))
        editor->InitFrom(akundnr, anr, ainittyp, false, false);
}

// The editor is first opened as a new document of the given type and then initialised again for
// this number. FRechNr and FRechTyp keep their values until InvoiceEditingFinished resets them.
void TInvoiceFr::InitFakturierung(int arechnr, TVerkaufTyp atyp)
{
    FRechNr = arechnr;
    FRechTyp = atyp;
    if (IInvoiceDetail *editor = OpenBelegDetailInner(atyp, QString()))
        editor->Init(FRechNr, TInitMode::imFakturierung, FRechTyp, TInitFromTyp::iftArbZeit);
}

void TInvoiceFr::InitBelege(const QList<TBelegeItem> &belege)
{
    if (fRechSuche)
        fRechSuche->Init(belege);
}

// The page is shown even when no card-index list can be created; only the group selection is then
// left out.
void TInvoiceFr::InitFromGroup(const TVelkoraGroup &agroup)
{
    ShowTab(tiKartei);
    IKarteiList *list = KarteiPosition();
    if (!list)
        return;
    // The card index counts "all groups" as level 0, id 0.
    if (agroup.IsRootGroup())
        list->SetCurrentGroup(0, 0, agroup.fcaption);
    else
        list->SetCurrentGroup(agroup.flevel, agroup.GetIDNumber(), agroup.fcaption);
    list->Init();
}

// Creates the list on first use and keeps it. A failed attempt is not remembered, so the next call
// tries again.
IKarteiList *TInvoiceFr::KarteiPosition()
{
    if (fkarteiPosition)
        return fkarteiPosition;
    TServicesFr *frame
            = TScreenRegistry::Instance().Create(kKarteiPositionList.ClassName(), tiKartei);
    if (!frame)
        return nullptr;
    frame->setObjectName(QString());
    tiKartei->layout()->addWidget(frame);
    frame->show();
    // The cast is right only as long as the typeid argument names the same interface as the cast
    // does.
    fkarteiPosition = static_cast<IKarteiList *>(ScreenNameDetail::InitInterface(
            frame, kKarteiPositionList.ClassName(), typeid(IKarteiList)));
    return fkarteiPosition;
}

// --- The detail container ------------------------------------------------------------------------

IInvoiceDetail *TInvoiceFr::Editor() const
{
    // Null while a document view is shown: EraseMainContainer clears feditor and only the editor
    // paths set it again. Callers therefore always test the result.
    return fdetail ? feditor : nullptr;
}

// New means an editor whose document has no number yet. An empty container and a document view
// both give false.
bool TInvoiceFr::IsNewBelegMode() const
{
    IInvoiceDetail *editor = Editor();
    return editor && !editor->BelegNR().has_value();
}

// Takes the current frame out at once but deletes it through the event loop. Both pointers are
// null on return, so events the old frame still sends fail the comparison with fdetail.
void TInvoiceFr::EraseMainContainer()
{
    btnZoom->hide();
    // Freed once control has left it: the frame may be the one whose event brought us here.
    if (fdetail) {
        RPnlContentInner->layout()->removeWidget(fdetail);
        fdetail->hide();
        fdetail->StopExecution();
        fdetail->deleteLater();
    }
    fdetail = nullptr;
    feditor = nullptr;
    PnlContent->update();
}

// Makes the frame the current one. It has to run before the frame's Init, since the hooked
// handlers drop events from any frame that is not fdetail.
void TInvoiceFr::PlaceDetail(TServicesFr *frame)
{
    frame->setObjectName(QString());
    RPnlContentInner->layout()->addWidget(frame);
    frame->show();
    fdetail = frame;
}

void TInvoiceFr::HookEditor(IInvoiceDetail *editor, TServicesFr *frame)
{
    // Events of a frame that has left the container are not ours any more.
    QPointer<TServicesFr> source(frame);
    // Both tests are needed: once the frame is deleted, source is null, and with an empty
    // container fdetail is null too, so the comparison alone would succeed.
    auto mine = [this, source] {
        return source && source == fdetail;
    };
    editor->SetOnInvoiceCreated([this, mine](int anr) {
        if (mine())
            InvoiceCreated(anr);
    });
    editor->SetOnEditingBegun([this, mine] {
        if (mine())
            InvoiceEditingBegun();
    });
    editor->SetOnEditingFinished([this, mine] {
        if (mine())
            InvoiceEditingFinished();
    });
    editor->SetOnPnlOptionShown([this, mine] {
        if (mine())
            ShowFullScreen();
    });
    // The flag true says that the request comes from the editor, which means a change to the
    // document view.
    editor->SetOnRequestChangeView([this, mine](QObject *, int arechnr, TInitMode amode) {
        if (mine())
            RequestChangeViewType(true, arechnr, amode);
    });
}

// Hides a drawer that is out, on a phone or when the editor is the view. A docked panel stays,
// because ApplySidePanel looks at fmvMasterShown only in Drawer mode.
void TInvoiceFr::OnItemIsSelected(int rechnr)
{
    if (ViewType() == TViewType::Rich || !IsTablet()) {
        fmvMasterShown = false;
        ApplySidePanel();
    }
    OpenDetailFrame(rechnr, false, TInitMode::imNormal);
}

// Shows an existing document, in the editor or in the document view. If the frame cannot be
// created, the container stays empty.
void TInvoiceFr::OpenDetailFrame(int rechnr, bool editMode, TInitMode mode)
{
    EraseMainContainer();
    btnZoom->show();
    // The view type alone is not enough: without a registered document view the editor is used
    // even for Grid.
    const bool grid = ViewType() == TViewType::Grid
                      && TScreenRegistry::Instance().IsRegistered(kBelegeDetailScreen.ClassName());
    if (!grid) {
        TServicesFr *frame = nullptr;
        IInvoiceDetail *editor = InvoiceDetail::Create(RPnlContentInner, frame);
        if (!editor)
            return;
        HookEditor(editor, frame);
        PlaceDetail(frame);
        feditor = editor;
        editor->ToggleSecrets(fsecrets);
        editor->Init(rechnr, mode, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        // Edit mode comes after Init, once the editor knows which document it holds.
        if (editMode)
            editor->EnableEditMode();
    } else {
        TServicesFr *frame = TScreenRegistry::Instance().Create(kBelegeDetailScreen.ClassName(),
                                                                RPnlContentInner);
        // A registered frame without the expected interface is of no use here. It is deleted
        // directly, as it was never placed or hooked.
        auto *view = frame ? dynamic_cast<IBelegeDetailScreen *>(frame) : nullptr;
        if (!view) {
            delete frame;
            return;
        }
        QPointer<TServicesFr> source(frame);
        view->SetOnRequestChangeView([this, source](int arechnr, int amode) {
            if (source && source == fdetail)
                RequestChangeViewType(false, arechnr, TInitMode(amode));
        });
        view->SetOnRequestEditMode([this, source](int arechnr, int) {
            if (source && source == fdetail)
                RequestEditMode(arechnr);
        });
        PlaceDetail(frame);
        view->Init(rechnr);
    }
    // On a phone the list would cover the whole width and ApplySidePanel would hide the content,
    // so the list has to go.
    if (!IsTablet())
        HiddenDrawer();
    ZoomButtonByLeftPnlVisibility();
}

// Swaps between editor and document view for the same number: from the editor to Grid, from the
// view back to Rich.
void TInvoiceFr::RequestChangeViewType(bool fromEditor, int arechnr, TInitMode amode)
{
    // Without a document view the editor stays: "Info" has nothing to swap to.
    if (fromEditor && !TScreenRegistry::Instance().IsRegistered(kBelegeDetailScreen.ClassName()))
        return;
    ShowFullScreen();
    // Set before the frame is opened, because OpenDetailFrame chooses the frame by the view type.
    finvOptions->SetViewType(fromEditor ? TViewType::Grid : TViewType::Rich);
    // The QPointer is tested when the step runs, so nothing is called on a hub that has been
    // deleted in the meantime.
    ThreadDM->XCall(this, [self = QPointer<TInvoiceFr>(this), arechnr, amode] {
        if (self)
            self->OpenDetailFrame(arechnr, false, amode);
    });
}

// Comes from the document view, which cannot edit: the view type goes to Rich and the editor opens
// with edit mode on.
void TInvoiceFr::RequestEditMode(int arechnr)
{
    finvOptions->SetViewType(TViewType::Rich);
    ThreadDM->XCall(this, [self = QPointer<TInvoiceFr>(this), arechnr] {
        if (self)
            self->OpenDetailFrame(arechnr, true, TInitMode::imNormal);
    });
}

// Opens a new document, always in the editor whatever the view type is. On null the old frame is
// already gone, but waiting articles and an open popover remain.
IInvoiceDetail *TInvoiceFr::OpenBelegDetailInner(TVerkaufTyp typ, const QString &acaption)
{
    EraseMainContainer();
    TServicesFr *frame = nullptr;
    IInvoiceDetail *editor = InvoiceDetail::Create(RPnlContentInner, frame);
    if (!editor)
        return nullptr;
    HookEditor(editor, frame);
    PlaceDetail(frame);
    feditor = editor;
    editor->ToggleSecrets(fsecrets);
    editor->Init(typ, acaption, TInitFromTyp::iftInvoice);
    // The waiting articles go into this one new document only; the next starts empty.
    if (!FArtNrArray.isEmpty()) {
        // Emptied before the editor gets the articles, so an event during InitFrom cannot hand
        // them out a second time.
        const QList<int> artnrs = std::exchange(FArtNrArray, {});
        editor->InitFrom(artnrs);
    }
    HiddenDrawer();
    btnZoom->hide();
    InvoiceEditingBegun();
    HideBelegartPopover();
    return editor;
}

// --- Editor events -------------------------------------------------------------------------------

void TInvoiceFr::InvoiceCreated(int anr)
{
    // The article callback comes first and leaves the hub open. It stays set, so further documents
    // are reported in the same way.
    if (FOnArtikelBelegCreated) {
        FOnArtikelBelegCreated(anr);
        return;
    }
    if (fOnBelegCreated) {
        // Copied to a local variable because CloseFree may destroy the hub and its members with
        // it; after that call only the copy and the parameter are used.
        const TArtikelBelegCreateEvent created = fOnBelegCreated;
        Host().CloseFree();
        created(anr);
        return;
    }
    // Without a callback the search list is loaded again, so that the new document can appear in
    // it, and the document is opened by its number.
    if (fRechSuche)
        fRechSuche->SearchMine();
    OpenDetailFrame(anr, false, TInitMode::imNormal);
}

// Gives the editor all the room and enables the watch list, which GetMerkliste creates on first
// use.
void TInvoiceFr::InvoiceEditingBegun()
{
    ShowFullScreen();
    ToolBar1->hide();
    if (TArtikelListenFr *merkliste = GetMerkliste())
        merkliste->setEnabled(true);
}

// Hides the list at once with width 0 and lets it return later: MVAsPanel sets the mode, but the
// panel stays hidden until the queued RefreshLeftPanelSize gives it a width again, for example 320
// on a tablet.
void TInvoiceFr::InvoiceEditingFinished()
{
    fmvWidth = 0;
    fmvMode = TSidePanelMode::Popover;
    ApplySidePanel();
    ToolBar1->show();
    // Uses the member and not GetMerkliste, so that closing a document does not create a watch
    // list just to disable it.
    if (FMerkListenFr)
        FMerkListenFr->setEnabled(false);
    Queue(&TInvoiceFr::RefreshLeftPanelSize);
    MVAsPanel();
    FRechNr = 0;
    FRechTyp = TVerkaufTyp::vtNone;
}

// --- New document --------------------------------------------------------------------------------

void TInvoiceFr::btnNewClick()
{
    // A second tap on the popover's anchor closes it, as a tap beside it would.
    if (BelegartPopoverShown()) {
        HideBelegartPopover();
        return;
    }
    // One seller check at a time; a further press is ignored until the answer or the error clears
    // the flag.
    if (fvnrInFlight)
        return;
    fvnrInFlight = true;
    const QString username = DAAL ? DAAL->GetCurrentUser() : QString();
    Call<TVnrAnswer>(
            [username](int) {
                auto answer = std::make_unique<TVnrAnswer>();
                int vnr = 0;
                // Only whether a number exists matters here; the number itself is not used.
                answer->found = ClientModule2->GetLogonMethodsClient()->TryGetVNR(username, vnr);
                return answer;
            },
            [this](TVnrAnswer *answer) {
                fvnrInFlight = false;
                if (answer->found)
                    ShowBelegartPopover();
                else
                    Questions().ShowErrorMessage(
                            QStringLiteral("Bitte hinterlegen Sie einen Verkäufer!"));
            },
            [this](const Exception &e) {
                fvnrInFlight = false;
                ExceptionHandling(e);
            },
            QStringLiteral("Invoice TryGetVNR"));
}

void TInvoiceFr::BelegartSelected(TVerkaufTyp typ, const QString &acaption)
{
    OpenBelegDetailInner(typ, acaption);
}

// The popover opens by itself only if articles are waiting for a document. Otherwise the flag is
// all that changes, and InitArtikel looks at it later.
void TInvoiceFr::BelegArtLoaded()
{
    fkindsLoaded = true;
    if (!FArtNrArray.isEmpty())
        ShowBelegartPopover();
}

void TInvoiceFr::ShowBelegartPopover()
{
    // Below btnNew, or at the top when the toolbar is hidden.
    const QPoint below = btnNew->isVisible()
                                 ? btnNew->mapTo(this, QPoint(btnNew->width(), btnNew->height()))
                                 : QPoint(width(), 0);
    const int w = qMin(kBelegartWidth, width());
    const int h = qMin(kBelegartHeight, height());
    // The right edge lines up with btnNew, and the popover is kept inside the hub. With a hub 1000
    // wide and the button ending at 996, x is 996 - 350 = 646. With a hub 300 wide, w shrinks to
    // 300 and x is held at 0.
    mvBelegart->setGeometry(qBound(0, below.x() - w, qMax(0, width() - w)),
                            qBound(0, below.y(), qMax(0, height() - h)), w, h);
    mvBelegart->show();
    mvBelegart->raise();
}

void TInvoiceFr::HideBelegartPopover()
{
    mvBelegart->hide();
}

bool TInvoiceFr::BelegartPopoverShown() const
{
    return mvBelegart->isVisible();
}

// --- Search-list buttons -------------------------------------------------------------------------

void TInvoiceFr::ButtonClicked(const QString &AText)
{
    // The texts must match the captions of the search list exactly; an unknown one does nothing.
    // Captions with umlauts use QStringLiteral, since QLatin1String would take each byte of the
    // source text as a character of its own.
    if (AText == QLatin1String("Neuer Beleg")) {
        btnNewClick();
    } else if (AText == QLatin1String("Verkaufskartei")) {
        ShowTab(tiKartei);
    } else if (AText == QLatin1String("Summierte Verkaufskartei")) {
        ShowTab(tiSummen);
    } else if (AText == QStringLiteral("Verkäuferübersicht")) {
        ShowTab(tiVerkaufer);
    } else if (AText == QLatin1String("Gruppenauswertungen")) {
        btnAuswertungClick();
    } else if (AText == QStringLiteral("Tagesübersicht")) {
        const QDate day = fRechSuche ? fRechSuche->GetDate() : QDate::currentDate();
        Host().Open<IUmsatzUebersichtScreen>(kUmsatzUebersichtScreen,
                                             [day](IUmsatzUebersichtScreen &s) { s.Init(day); });
    } else if (AText == QLatin1String("Positionskontrolle")) {
        Host().OpenFrame(QStringLiteral("TPositionKontrolleFr"));
    }
}

// Width 0 keeps the search list hidden beside a card-index page. BackButtonClicked brings it back
// when it returns to tiInvoice.
void TInvoiceFr::ShowTab(QWidget *page)
{
    TabControl1->setCurrentWidget(page);
    fmvWidth = 0;
    fmvMode = TSidePanelMode::Popover;
    ApplySidePanel();
}

void TInvoiceFr::btnAuswertungClick()
{
    // The interval of the page that shows: the list's day on the documents page. The card-index
    // pages hold no list of their own in this program, so they give the same day.
    const QDate day = fRechSuche ? fRechSuche->GetDate() : QDate::currentDate();
    // The interval is set before the screen opens and covers a single day, as start and end are
    // the same.
    if (ArtikelSettingsDM)
        ArtikelSettingsDM->SetCurrentDateInterval(TDateInterval::CreateFrom(day, day));
    Host().Open<IAuswContainerScreen>(kAuswContainerScreen, [](IAuswContainerScreen &) {});
}

// --- Watch list, secrets -------------------------------------------------------------------------

TArtikelListenFr *TInvoiceFr::GetMerkliste()
{
    // Created hidden and disabled on first use; InvoiceEditingBegun enables it and
    // InvoiceEditingFinished disables it. Both inner lists report to the same handler.
    if (!FMerkListenFr) {
        FMerkListenFr = new TArtikelListenFr(this);
        FMerkListenFr->setObjectName(QString());
        FMerkListenFr->hide();
        auto selected = [self = QPointer<TInvoiceFr>(this)](int artnr) {
            if (self)
                self->MerklistArtikelSelected(artnr);
        };
        FMerkListenFr->ArtikelListFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->ArtikelMerkListenFr1->SetOnArtikelSelected(selected);
        FMerkListenFr->Init();
        FMerkListenFr->setEnabled(false);
    }
    return FMerkListenFr;
}

// Asking for the frame is enough to create it, so this does not return null.
QWidget *TInvoiceFr::GetRightViewFrame()
{
    return GetMerkliste();
}

void TInvoiceFr::MerklistArtikelSelected(int AArtNr)
{
    if (FOnMerlistArtikelSelected)
        FOnMerlistArtikelSelected(AArtNr);
}

// The value is also kept for later: each editor opened afterwards receives fsecrets before its
// Init.
void TInvoiceFr::ToggleSecrets(bool aIsVisible)
{
    fsecrets = aIsVisible;
    if (IInvoiceDetail *editor = Editor())
        editor->ToggleSecrets(aIsVisible);
}

// --- Back button ---------------------------------------------------------------------------------

void TInvoiceFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    // closeMe stays false on every path. handled becomes false only on the documents page with an
    // empty container, where there is nothing left to go back from.
    closeMe = false;
    // An open kind popover goes first, as a popup does.
    if (BelegartPopoverShown()) {
        HideBelegartPopover();
        handled = true;
        return;
    }
    if (!fdetail) {
        if (TabControl1->currentWidget() == tiInvoice) {
            handled = false;
            return;
        }
        // From a card-index page the way leads back to the documents page. The list becomes
        // visible with the queued step, which restores the width ShowTab had set to 0.
        TabControl1->setCurrentWidget(tiInvoice);
        Queue(&TInvoiceFr::RefreshLeftPanelSize);
        MVAsPanel();
        handled = true;
        return;
    }
    handled = true;
    // One press takes one step: first the detail panel closes, then the editor returns to its
    // first page, and only after that is the document itself closed.
    if (IInvoiceDetail *editor = Editor()) {
        if (editor->IsDetailPanelVisible()) {
            editor->HideDetailPanel();
            return;
        }
        if (!editor->IsOnFirstPage()) {
            editor->ShowFirstPage();
            return;
        }
    }
    // Only a document without a number would be lost, so only then is the user asked. The answer
    // may come after the hub is gone, hence the QPointer.
    if (IsNewBelegMode())
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie wirklich abbrechen?"),
                                     [self = QPointer<TInvoiceFr>(this)](bool yes) {
                                         if (self)
                                             self->CloseConfirm(yes);
                                     });
    else
        CloseConfirm(true);
}

// A "no" leaves the editor as it is. Otherwise the container is emptied and the hub returns to its
// state outside editing.
void TInvoiceFr::CloseConfirm(bool ok)
{
    if (!ok)
        return;
    ZoomButtonByLeftPnlVisibility();
    EraseMainContainer();
    InvoiceEditingFinished();
}

// --- Side panel ----------------------------------------------------------------------------------

bool TInvoiceFr::IsTablet() const
{
    // Without the login form the window width decides: 751 counts as a tablet, 750 does not.
    return NewLoginF ? NewLoginF->IsTablet() : window()->width() > 750;
}

// isHidden reports only the panel's own state. isVisible would also be false whenever the hub
// itself is not on screen.
bool TInvoiceFr::SidePanelShown() const
{
    return !mv->isHidden();
}

// Turns width, mode and fmvMasterShown into visibility; the methods that change one of them call
// this afterwards. With a width of 320 in a hub of 1000, list and content show side by side. With
// 360 in a hub of 360, the content hides while the list shows.
void TInvoiceFr::ApplySidePanel()
{
    // Docked, a drawer that is out, or nothing; the popover of the card-index pages is 0 wide.
    const bool shown = fmvWidth > 0
                       && (fmvMode == TSidePanelMode::Panel
                           || (fmvMode == TSidePanelMode::Drawer && fmvMasterShown));
    // A width of 0 means "not shown" and is not passed on, so mv keeps its last real width.
    if (fmvWidth > 0)
        mv->setFixedWidth(fmvWidth);
    mv->setVisible(shown);
    // On a phone the list takes the whole width: the detail shows only while the list hides.
    PnlContent->setVisible(!shown || fmvWidth < width() || width() == 0);
}

void TInvoiceFr::MVAsDrawer()
{
    fmvMode = TSidePanelMode::Drawer;
    fmvMasterShown = true;
    ApplySidePanel();
}

void TInvoiceFr::MVAsPanel()
{
    fmvMode = TSidePanelMode::Panel;
    fmvMasterShown = true;
    ApplySidePanel();
}

void TInvoiceFr::HiddenDrawer()
{
    fmvMode = TSidePanelMode::Drawer;
    fmvMasterShown = false;
    ApplySidePanel();
}

// Does nothing when the list is already a drawer, so a drawer that is out is not closed here.
void TInvoiceFr::ShowFullScreen()
{
    if (IsDrawer())
        return;
    btnZoom->setChecked(true);
    HiddenDrawer();
}

// Docks the list again only from the drawer state and never for a new document, which keeps the
// full width.
void TInvoiceFr::btnZoomClick()
{
    if (!IsNewBelegMode() && IsDrawer()) {
        MVAsPanel();
        RefreshZoomBtn(false);
    } else {
        HiddenDrawer();
        RefreshZoomBtn(true);
    }
}

void TInvoiceFr::RefreshZoomBtn(bool full)
{
    const QPixmap glyph
            = SourcesDM ? SourcesDM->GetSourceBitmap(full ? kGlyphFull : kGlyphNotFull) : QPixmap();
    btnZoom->setIcon(glyph);
    btnZoom->setText(glyph.isNull() ? QString(full ? QStringLiteral("»") : QStringLiteral("«"))
                                    : QString());
    // btnZoom is checkable and changes its own state on a click; setting it here keeps it in step
    // with the real panel state.
    btnZoom->setChecked(full);
}

void TInvoiceFr::ZoomButtonByLeftPnlVisibility()
{
    RefreshZoomBtn(IsDrawer());
}

// Sets the width and shows or hides the list to match. A tablet gets 320. A phone gets the smaller
// of both widths, so 400 and 360 give 360, and the main form's width while the hub has none yet.
void TInvoiceFr::RefreshLeftPanelSize()
{
    const bool wide = IsTablet();
    // On a phone the list takes the whole width, which is the hub's own within the main form.
    const int whole = NewLoginF ? NewLoginF->RealWidth() : width();
    fmvWidth = wide ? kSidePanelWidth : (width() > 0 ? qMin(whole, width()) : whole);
    ApplySidePanel();
    // Comes last, so that a new document or a card-index page hides the list again after the new
    // width would have shown it.
    if (IsNewBelegMode() || TabControl1->currentWidget() != tiInvoice)
        HiddenDrawer();
}

// Changes the mode only and leaves fmvMasterShown alone, so a drawer that was out stays out.
// Without the login form portrait is assumed.
void TInvoiceFr::ChangeViewByTyp()
{
    // The program lays itself out as portrait: the editor gets the room, the list a drawer.
    const bool portrait = NewLoginF ? NewLoginF->IsPortrait() : true;
    if (portrait && ViewType() == TViewType::Rich)
        fmvMode = TSidePanelMode::Drawer;
    else
        fmvMode = TSidePanelMode::Panel;
    ApplySidePanel();
    ZoomButtonByLeftPnlVisibility();
}

// Runs the step once control is back in the event loop. The hub is the context object, so Qt drops
// the call if the hub is destroyed first, and the plain this is enough.
void TInvoiceFr::Queue(void (TInvoiceFr::*step)())
{
    QMetaObject::invokeMethod(
            this, [this, step] { (this->*step)(); }, Qt::QueuedConnection);
}

void TInvoiceFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    // The steps below use mv and TabControl1, which exist only after BuildLayout.
    if (!mv)
        return;
    if (IsNewBelegMode())
        HiddenDrawer();
    else if (TabControl1->currentWidget() == tiInvoice)
        Queue(&TInvoiceFr::ChangeViewByTyp);
    else
        HiddenDrawer();
    // Queued after ChangeViewByTyp and so run after it: the mode is settled first, then the width.
    // Both run outside the resize event, as they change the layout themselves.
    Queue(&TInvoiceFr::RefreshLeftPanelSize);
}
