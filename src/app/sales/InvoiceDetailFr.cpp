/*
 * Builds the sales document editor and takes a document through its states: new, loaded, edited,
 * copied or turned into an invoice or delivery note. Both Init overloads reset the state of the
 * previous document; for a saved one StartLoad then fetches the data, fills header and positions,
 * and lets InitWithMode start what the caller wanted. Answers carry the generation they were asked
 * in and are dropped once ResetDocument has raised it. Whether the editor is read-only is not
 * stored but read from the save button's hidden state, and UpdateView brings the visible parts in
 * line with it and the positions.
 */
#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/ArtInvoiceOptPnlFr.h"
#include "app/sales/ArtInvoiceOptionsFr.h"
#include "app/sales/InvoiceSettingsDM.h"
#include "app/sales/LabelValFr.h"
#include "doors/articlecard/ArtikelCardFrames.h"
#include "framework/DayNumber.h"
#include "gui/blocks/lists/SwipeToDelete.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "gui/components/SmallControls.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "shared/CommonDSShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

// What the load of a saved document brings back: the server's document and the values its call
// gives beside it. The worker writes only here, never into the editor.
struct TInvoiceDetailFr::TLoadResult
{
    // Created up front because VerkaufInfo writes its results straight into the object's members.
    std::unique_ptr<TVerkaufObj> obj = std::make_unique<TVerkaufObj>();
    int nettoauftrag = 0;
    bool existrueckrech = false;
    QString extbelegnr;
    QString belegbetreff;
};

namespace {

// The caption of the kinds whose caption comes from the kind; other kinds keep theirs.
QString KindCaption(TVerkaufTyp typ, const QString &current)
{
    switch (typ) {
    case TVerkaufTyp::vtRechnung:
        return QStringLiteral("Rechnung");
    case TVerkaufTyp::vtAuftrag:
        return QStringLiteral("Auftrag");
    case TVerkaufTyp::vtAngebot:
        return QStringLiteral("Angebot");
    case TVerkaufTyp::vtLieferschein:
        return QStringLiteral("Lieferschein");
    default:
        return current;
    }
}

// Turns the server's nullable number into an optional, so that a missing value stays distinct from
// 0.
std::optional<int> OptInt(const TNullableInteger *value)
{
    const QVariant v = TNullableInteger::AsVariantOf(value);
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

constexpr int kColumnsHeight = 32;

// Without the main form's services the editor behaves as on a phone.
bool IsTablet()
{
    return NewLoginF && NewLoginF->IsTablet();
}

} // namespace

TInvoiceDetailFr::TInvoiceDetailFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    // A fresh editor counts as read-only (save buttons hidden) until an Init says otherwise.
    BuildLayout();
    // The build steps depend on each other: the buttons need the summary bar from BuildLayout, and
    // BuildCustomerArea needs the customer search button created here.
    BuildButtons();
    BuildSearchBox();
    BuildOptions();
    BuildSaving();
    BuildCustomerArea();
    BuildServiceTermin();
    RVertrag->hide();
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    // The service appointment button depends on a session setting; without session data it stays
    // hidden.
    btnServiceTermin->setVisible(common && common->isVeloConnect);
    tcBase->setCurrentWidget(tiBase);
    // This is what makes the new editor read-only, since GetIsReadOnly looks at this button. It
    // must happen before UpdateView at the end.
    BSpeichern->hide();
    BSpeichern2->hide();
    PnlLeftOptions->hide();
    pnlEditMode->hide();
    // The debug delete button is a developer's tool: only a developer build has it.
#ifdef VELKORA_DEVELOPER_BUILD
    btnDebugDelete->show();
#else
    btnDebugDelete->hide();
#endif
    // If nobody has set the property, confidential figures are shown; it takes an explicit false
    // to hide them.
    const QVariant secrets = Host().GetGlobalProperty(QStringLiteral("rohdbvisibility"));
    ToggleSecrets(!secrets.isValid() || secrets.toBool());
    // Hidden before scan mode is checked, because ScanModeActive loads the search criteria only
    // when it finds the box hidden.
    pnlArtikelSuche->hide();
    // In scan mode the search box is there from the start.
    if (InvoiceSettingsDM().ScanModeActive())
        ScanModeActive(true);
    // The document date and the caption take taps (the date change and the settings).
    lblDate->installEventFilter(this);
    LCaption->installEventFilter(this);
    // Comes last because it reads the save button, the positions and the customer block, which all
    // exist only now.
    UpdateView();
}

// Runs at each showing, not just the first, so HookOwner is called again whenever the editor
// reappears.
void TInvoiceDetailFr::showEvent(QShowEvent *event)
{
    TVelkoraFr::showEvent(event);
    // The embedding screen is known once the editor is placed in it.
    HookOwner();
}

TInvoiceDetailFr::~TInvoiceDetailFr() = default;

// Adds a button at the end of the bottom bar, so the order of the calls is the order on screen.
// The summary bar and its layout must already exist.
QPushButton *TInvoiceDetailFr::AddBarButton(const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, PnlSummary);
    button->setObjectName(name);
    button->setMinimumHeight(48);
    PnlSummary->layout()->addWidget(button);
    return button;
}

// Creates the fixed frame: the options panel at the left, the document side at the right. The
// document side is one scrolling column with the bottom bars below it, so the bars stay in view
// while the page scrolls.
void TInvoiceDetailFr::BuildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    tcBase = new QStackedWidget(this);
    tcBase->setObjectName(QStringLiteral("tcBase"));
    outer->addWidget(tcBase, 1);
    tiBase = new QWidget(tcBase);
    tiBase->setObjectName(QStringLiteral("tiBase"));
    tcBase->addWidget(tiBase);
    auto *base = new QHBoxLayout(tiBase);
    base->setContentsMargins(0, 0, 0, 0);
    base->setSpacing(0);

    PnlLeftOptions = new QWidget(tiBase);
    PnlLeftOptions->setObjectName(QStringLiteral("PnlLeftOptions"));
    base->addWidget(PnlLeftOptions);

    auto *right = new QWidget(tiBase);
    // Kept because RefreshDetailPanelSize needs the smallest width of this side to size the
    // options panel on a phone.
    fdocumentSide = right;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    base->addWidget(right, 1);

    ScrollBox = new QScrollArea(right);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    rightLayout->addWidget(ScrollBox, 1);
    auto *content = new QWidget(ScrollBox);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(6);
    ScrollBox->setWidget(content);

    // Header: caption, price basis, number, sum and date.
    PnlInfo = new QWidget(content);
    PnlInfo->setObjectName(QStringLiteral("PnlInfo"));
    auto *info = new QGridLayout(PnlInfo);
    info->setContentsMargins(0, 0, 0, 0);
    LCaption = new QLabel(PnlInfo);
    LCaption->setObjectName(QStringLiteral("LCaption"));
    QFont big = LCaption->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    LCaption->setFont(big);
    LFArt = new QLabel(PnlInfo);
    LFArt->setObjectName(QStringLiteral("LFArt"));
    lblInvoiceNr = new QLabel(PnlInfo);
    lblInvoiceNr->setObjectName(QStringLiteral("lblInvoiceNr"));
    LSumme = new QLabel(PnlInfo);
    LSumme->setObjectName(QStringLiteral("LSumme"));
    LSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LSumme->setFont(big);
    lblDate = new QLabel(PnlInfo);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    lblDate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    info->addWidget(LCaption, 0, 0);
    info->addWidget(LSumme, 0, 1);
    info->addWidget(LFArt, 1, 0);
    info->addWidget(lblDate, 1, 1);
    info->addWidget(lblInvoiceNr, 2, 0);
    col->addWidget(PnlInfo);

    // The customer area; choosing a customer comes with its own step.
    RCustContainer = new QLabel(content);
    RCustContainer->setObjectName(QStringLiteral("RCustContainer"));
    RCustContainer->setMinimumHeight(40);
    col->addWidget(RCustContainer);

    RNewItemContainer = new QLabel(QStringLiteral("Noch keine Positionen"), content);
    RNewItemContainer->setObjectName(QStringLiteral("RNewItemContainer"));
    static_cast<QLabel *>(RNewItemContainer)->setAlignment(Qt::AlignCenter);
    RNewItemContainer->setMinimumHeight(80);
    col->addWidget(RNewItemContainer);

    // The position list: no scrolling of its own, the page scrolls.
    pnlContent = new QWidget(content);
    pnlContent->setObjectName(QStringLiteral("pnlContent"));
    auto *list = new QVBoxLayout(pnlContent);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    ColumnsPanel1 = new TColumnsPanel(pnlContent);
    ColumnsPanel1->setObjectName(QStringLiteral("ColumnsPanel1"));
    ColumnsPanel1->setFixedHeight(kColumnsHeight);
    RichListView1 = new TRichListView(pnlContent);
    RichListView1->setObjectName(QStringLiteral("RichListView1"));
    RichListView1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichListView1->SetItemHeight(60);
    RichListView1->SetShowGridLines(false);
    RichListView1->SetShowAutoHeader(false);
    // One entry per column, in display order. The loop below turns each into a list column, and
    // the column header takes its captions from the list it is attached to.
    const struct
    {
        const char *field;
        const char *caption;
        float size;
        TSizeStyle style;
        bool number;
    } columns[] = {
            {"artbez", "Beschreibung", 40, TSizeStyle::ssPercent, false},
            {"menge", "Menge", 15, TSizeStyle::ssPercent, true},
            {"rabatt", "Rabatt %", 17, TSizeStyle::ssPercent, true},
            {"preis", "Preis", 15, TSizeStyle::ssPercent, true},
            {"preissum", "Gesamt", 15, TSizeStyle::ssPercent, true},
            {"lieferarttyp", "Typ", 35, TSizeStyle::ssAbsolute, false},
    };
    for (const auto &c : columns) {
        TColumnItem &item = RichListView1->Columns().Add();
        item.fFieldName = QLatin1String(c.field);
        item.fCaption = QLatin1String(c.caption);
        item.fSize = c.size;
        item.fSizeStyle = c.style;
        item.fIsNumber = c.number;
    }
    ColumnsPanel1->SetFillCols(QBrush(Qt::white));
    ColumnsPanel1->SetFontColor(QColor(Qt::gray));
    ColumnsPanel1->SetCaptionAlign(Qt::AlignCenter);
    ColumnsPanel1->SetRichListView(RichListView1);
    list->addWidget(ColumnsPanel1);
    list->addWidget(RichListView1);
    col->addWidget(pnlContent);
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the list itself.
    RichListView1->viewport()->installEventFilter(this);
    fswipe = new TSwipeToDelete(RichListView1, [this](int row) {
        if (!DeleteAllowed())
            return;
        // DeleteSelected works on the selection, so the swiped row has to be selected first. The
        // permission is checked before that, so a refused swipe leaves the selection as it was.
        RichListView1->setCurrentIndex(RichListView1->model()->index(row, 0));
        DeleteSelected();
    });

    // Summary: comment and contract marker at the left, the totals at the right.
    RSummaryContainer = new QWidget(content);
    RSummaryContainer->setObjectName(QStringLiteral("RSummaryContainer"));
    auto *summary = new QHBoxLayout(RSummaryContainer);
    summary->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget(RSummaryContainer);
    left->setObjectName(QStringLiteral("RSummaryLeft"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    RVertrag = new QLabel(QStringLiteral("Vertrag"), left);
    RVertrag->setObjectName(QStringLiteral("RVertrag"));
    RVertrag->installEventFilter(this);
    LComment = new QLabel(left);
    LComment->setObjectName(QStringLiteral("LComment"));
    LComment->setWordWrap(true);
    leftLayout->addWidget(RVertrag);
    leftLayout->addWidget(LComment);
    leftLayout->addStretch();
    RTotalInfo = new QWidget(RSummaryContainer);
    RTotalInfo->setObjectName(QStringLiteral("RTotalInfo"));
    fTotalLines = new QVBoxLayout(RTotalInfo);
    fTotalLines->setContentsMargins(0, 0, 0, 0);
    fTotalLines->setSpacing(0);
    fTotalLines->addStretch();
    summary->addWidget(left, 1);
    summary->addWidget(RTotalInfo, 1);
    col->addWidget(RSummaryContainer);

    // The round add buttons half over the summary's top edge; adding positions is its own step.
    RndAddItem = new QPushButton(QStringLiteral("+"), content);
    RndAddItem->setObjectName(QStringLiteral("RndAddItem"));
    RndAddTextLine = new QPushButton(QStringLiteral("T"), content);
    RndAddTextLine->setObjectName(QStringLiteral("RndAddTextLine"));
    for (QPushButton *b : {RndAddItem, RndAddTextLine}) {
        b->setFixedSize(48, 48);
        // The radius is half of the 48 pixel size, which makes the square button a circle. The two
        // values must change together.
        b->setStyleSheet(QStringLiteral("border-radius: 24px;"));
    }

    // Reorder switch with the move buttons that follow the selected row.
    pnlEditMode = new QWidget(content);
    pnlEditMode->setObjectName(QStringLiteral("pnlEditMode"));
    auto *edit = new QHBoxLayout(pnlEditMode);
    edit->setContentsMargins(0, 0, 0, 0);
    // The switch spans its row, so a tap anywhere on the row switches, not only on the box.
    Switch1 = new TTouchSwitch(QStringLiteral("Positionen verschieben"), pnlEditMode);
    Switch1->setObjectName(QStringLiteral("Switch1"));
    edit->addWidget(Switch1, 1);
    connect(Switch1, &QCheckBox::toggled, this, [this](bool on) {
        // Acts only on a real change. If the mode was set in code and the switch merely follows,
        // the states are already equal and SetReorderMode is not entered again.
        if (on != freorder)
            SetReorderMode(on);
    });
    col->addWidget(pnlEditMode);
    // The move buttons belong to the list's viewport, so their positions are in the same
    // coordinates as the rows. They stay hidden until reordering needs them.
    btnUp = new QPushButton(QStringLiteral("^"), RichListView1->viewport());
    btnUp->setObjectName(QStringLiteral("up"));
    btnDown = new QPushButton(QStringLiteral("v"), RichListView1->viewport());
    btnDown->setObjectName(QStringLiteral("down"));
    for (QPushButton *b : {btnUp, btnDown}) {
        b->setMinimumSize(48, 48);
        b->hide();
    }
    connect(btnUp, &QPushButton::clicked, this, [this] { GoUp(); });
    connect(btnDown, &QPushButton::clicked, this, [this] { GoDown(); });

    pnlBetreff = new QWidget(content);
    pnlBetreff->setObjectName(QStringLiteral("pnlBetreff"));
    col->addWidget(pnlBetreff);
    BuildImageArea(content, col);
    pnlArtikelSuche = new QWidget(content);
    pnlArtikelSuche->setObjectName(QStringLiteral("pnlArtikelSuche"));
    col->addWidget(pnlArtikelSuche);
    // Takes up the spare height, so a short document stays at the top of the page instead of being
    // stretched.
    col->addStretch();

    // The bottom bars.
    auto *bar = new QScrollArea(right);
    // The bar lies in a scroll area of its own because it holds more buttons than a narrow screen
    // can show side by side; it can then be moved sideways.
    bar->setObjectName(QStringLiteral("PnlSummaryScroll"));
    bar->setWidgetResizable(true);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PnlSummary = new QWidget(bar);
    PnlSummary->setObjectName(QStringLiteral("PnlSummary"));
    auto *bl = new QHBoxLayout(PnlSummary);
    bl->setContentsMargins(4, 4, 4, 4);
    bar->setWidget(PnlSummary);
    // A button of 48 and the two margins of 4 need 56, so 64 leaves 8 to spare.
    bar->setFixedHeight(64);
    rightLayout->addWidget(bar);
    PnlKompakt = new QWidget(right);
    PnlKompakt->setObjectName(QStringLiteral("PnlKompakt"));
    auto *kl = new QHBoxLayout(PnlKompakt);
    kl->setContentsMargins(4, 4, 4, 4);
    btnFakturierenKompakt = new QPushButton(QStringLiteral("Fakturieren"), PnlKompakt);
    btnFakturierenKompakt->setObjectName(QStringLiteral("btnFakturierenKompakt"));
    btnFakturierenKompakt->setMinimumHeight(48);
    kl->addStretch();
    kl->addWidget(btnFakturierenKompakt);
    // The compact bar stays hidden until a compact mode shows it in place of the normal one; see
    // InitWithMode and InitFrom.
    PnlKompakt->hide();
    rightLayout->addWidget(PnlKompakt);
}

void TInvoiceDetailFr::BuildButtons()
{
    // The editor takes no payments: its pay and financing buttons do not exist here.
    btnLeftPanel = AddBarButton(QStringLiteral("Detail"), QStringLiteral("btnLeftPanel"));
    btnChangeBelegView = AddBarButton(QStringLiteral("Info"), QStringLiteral("btnChangeBelegView"));
    btnPrint = AddBarButton(QStringLiteral("Drucken"), QStringLiteral("btnPrint"));
    BSpeichern = AddBarButton(QStringLiteral("Speichern"), QStringLiteral("BSpeichern"));
    BSpeichern2 = AddBarButton(QStringLiteral("Speichern"), QStringLiteral("BSpeichern2"));
    BPaket = AddBarButton(QStringLiteral("Termin"), QStringLiteral("BPaket"));
    BCashLine = AddBarButton(QStringLiteral("Cash Lane"), QStringLiteral("BCashLine"));
    btnVertragsArtVerkauf = AddBarButton(QStringLiteral("Vertragsverkauf"),
                                         QStringLiteral("btnVertragsArtVerkauf"));
    btnUploadImage = AddBarButton(QStringLiteral("Foto"), QStringLiteral("btnUploadImage"));
    btnDeletePos = AddBarButton(QStringLiteral("Löschen"), QStringLiteral("btnDeletePos"));
    btnWAArt = AddBarButton(QStringLiteral("Warenausgabeart"), QStringLiteral("btnWAArt"));
    btnKundSuche = AddBarButton(QStringLiteral("Kundensuche"), QStringLiteral("btnKundSuche"));
    btnArtSuche = AddBarButton(QStringLiteral("Artikelsuche"), QStringLiteral("btnArtSuche"));
    btnSignature = AddBarButton(QStringLiteral("Signatur"), QStringLiteral("btnSignature"));
    btnStandard = AddBarButton(QStringLiteral("Beleg"), QStringLiteral("btnStandard"));
    btnServiceTermin
            = AddBarButton(QStringLiteral("Servicetermin"), QStringLiteral("btnServiceTermin"));
    btnAnlagen = AddBarButton(QStringLiteral("Anlagen"), QStringLiteral("btnAnlagen"));
    btnFakturieren = AddBarButton(QStringLiteral("Fakturieren"), QStringLiteral("btnFakturieren"));
    btnAendern = AddBarButton(QStringLiteral("Ändern"), QStringLiteral("btnAendern"));
    btnDebugDelete = AddBarButton(QStringLiteral("X"), QStringLiteral("BDeleteItem"));
    // The constructor decides afterwards whether this button appears, once the session data can be
    // read.
    btnServiceTermin->hide();

    connect(btnLeftPanel, &QPushButton::clicked, this, [this] {
        // The panel describes the selected position. If none is selected, the first one is taken,
        // so that the panel does not open empty while there are positions.
        if (RichListView1->SelectedIndex() < 0 && RichListView1->ItemCount() > 0)
            RichListView1->setCurrentIndex(RichListView1->model()->index(0, 0));
        PnlLeftOptions->setVisible(!PnlLeftOptions->isVisible());
        // Filled only when the tap has opened it, and before the embedding screen is told, so that
        // the callback finds it up to date.
        if (PnlLeftOptions->isVisible())
            RefreshOptionsPanel(int(TOptionType::otInfoOnly));
        if (PnlLeftOptions->isVisible() && FOnPnlOptionShown)
            FOnPnlOptionShown();
    });
    connect(btnChangeBelegView, &QPushButton::clicked, this, [this] {
        // Needs a saved document: without a number there is nothing another view could load.
        if (fOnRequestChangeView && fAUftragNR)
            fOnRequestChangeView(this, *fAUftragNR, TInitMode::imNormal);
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnSignature, &QPushButton::clicked, this, [this] { btnSignatureClick(); });
    connect(btnUploadImage, &QPushButton::clicked, this, [this] { btnUploadImageClick(); });
    connect(btnAnlagen, &QPushButton::clicked, this, [this] { btnAnlagenClick(); });
    connect(btnVertragsArtVerkauf, &QPushButton::clicked, this,
            [this] { btnVertragsArtVerkaufClick(); });
    connect(btnDeletePos, &QPushButton::clicked, this, [this] {
        if (DeleteAllowed())
            DeleteSelected();
    });
    // Does the same as the normal delete button, including the permission check; the constructor
    // decides by build kind whether it is visible.
    connect(btnDebugDelete, &QPushButton::clicked, this, [this] {
        if (DeleteAllowed())
            DeleteSelected();
    });
}

// Walks up the parents and returns the nearest one that implements the interface. An editor that
// is not embedded in such a screen gets null, so callers have to check.
IInvoiceDetailOwner *TInvoiceDetailFr::Owner() const
{
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *owner = dynamic_cast<IInvoiceDetailOwner *>(o))
            return owner;
    return nullptr;
}

// Gives the signed-in person's number and name as the default staff for positions. Without session
// data both stay empty.
TInvoicePositions::TSessionStaff TInvoiceDetailFr::SessionStaff() const
{
    TInvoicePositions::TSessionStaff staff;
    const TCommonInfo *common = DAAL ? DAAL->GetCommonInfo() : nullptr;
    if (common) {
        staff.vnr = OptInt(common->personalnr.get());
        staff.name = common->personalname;
    }
    return staff;
}

// Cuts the ties to the document shown before: outdated answers, a waiting save, queued articles
// and the reorder mode. Both Init overloads call it first, so that everything they start runs
// under the new generation.
void TInvoiceDetailFr::ResetDocument()
{
    // A new generation: answers of earlier loads and recalculations no longer apply.
    ++fgeneration;
    // The running recalculation belongs to the old document, so the new one begins with none
    // counted as running and none waiting.
    frecalcInFlight = false;
    frecalcPending = false;
    // A save that waited for the old document's prices does not go on with a new one.
    if (fafterRecalc) {
        // The waiting step is cleared before the submit is ended, so it can no longer be started
        // for the new document.
        fafterRecalc = nullptr;
        EndSubmit();
    }
    // These lists hold new articles, follow-up steps and row backups, each as already sent and
    // still waiting. Left in place, articles or old values of the previous document could end up
    // in the next one.
    fsentNew.clear();
    fpendingNew.clear();
    fsentAfter.clear();
    fpendingAfter.clear();
    fsentBackups.clear();
    fpendingBackups.clear();
    freorder = false;
    // The switch is set back with its signals blocked, so that nothing connected to it treats the
    // reset as a tap by the user.
    Switch1->blockSignals(true);
    Switch1->setChecked(false);
    Switch1->blockSignals(false);
}

// Empties the customer, the references, the discount, the remarks and the dispatch line for a new
// document. The positions are not touched here; Init clears them itself.
void TInvoiceDetailFr::ClearHeader()
{
    // The editor may have shown another document before: a new one takes nothing of it, neither
    // shown nor sent with the save.
    fKundeNr.reset();
    // Must be emptied along with the labels. Otherwise, if the next document had the same
    // customer, UpdateCustomerArea would take the data as loaded and the block would stay empty.
    floadedKunde.reset();
    ++fkundeLoad; // a customer answer still on its way belongs to the previous document
    FKundName.clear();
    FKundVorname.clear();
    for (QLabel *l : {LCustName, LCustStreet, LCustCity, lblEmail})
        l->clear();
    UpdateRechnungVersand(0);
    frepnr.reset();
    fProjektNr.reset();
    fServiceTerminNr.reset();
    fbelegrabatt.reset();
    fbelegrabatttyp = 0;
    fbelegrabattstr.clear();
    // The caption shows "netto" for the value 2 alone, so a new document starts as "brutto".
    fBruttoNetto = 0;
    fzuzahlen = 0;
    fzbnr.reset();
    FExtBelegNr.clear();
    editBetreff->clear();
    cmbBetreffe->setCurrentIndex(-1);
    LComment->clear();
    fsaveaftertermin = false;
    ResetFakturierungParams();
}

// Starts an empty, editable document of the given kind, dated now. No server call is made here;
// the prices follow when positions are added.
void TInvoiceDetailFr::Init(TVerkaufTyp typ, const QString &acaption, TInitFromTyp ainitfromtyp)
{
    ResetDocument();
    ClearHeader();
    FInitFromTyp = ainitfromtyp;
    fIsEditMode = false;
    fExistRueckRech = false;
    // Shows the whole set of editing buttons, so it has to come before the lines that hide single
    // ones again, such as the print button in SetAuftragNr.
    SetIsReadOnly(false);
    btnChangeBelegView->hide();
    FCaption = acaption;
    ftyp = typ;
    // Caption and price basis are read from the fields set above, so this cannot move further up.
    RefreshCaption();
    lblInvoiceNr->hide();
    fDatum = DayNumber::Now();
    lblDate->setText(DayNumber::ToDateTime(fDatum).toString(QStringLiteral("dd.MM.yyyy")));
    VTItems.Clear();
    FillList();
    // An empty document still shows its two totals with 0, so the summary does not look
    // unfinished.
    ClearVATsAndSums();
    AddLine(QStringLiteral("Netto"), 0);
    AddLine(QStringLiteral("Brutto"), 0);
    LSumme->setText(MoneyStr(0));
    SetAuftragNr(std::nullopt);
    UpdateView();
    // Set last, because SetIsReadOnly above has shown this button for every kind and UpdateView
    // leaves it alone.
    BCashLine->setVisible(typ == TVerkaufTyp::vtAuftrag || typ == TVerkaufTyp::vtReservierung);
}

// Stores the number in one of two places. For a normal document, 1200 becomes its own number. When
// invoicing, 1200 is merely the source: it goes to fAuftragNrFakturierung, and the document itself
// counts as not yet saved. An empty number clears both.
void TInvoiceDetailFr::SetAuftragNr(std::optional<int> anr)
{
    if (anr && !fIsFakturierung) {
        fAUftragNR = anr;
        fAuftragNrFakturierung.reset();
        btnPrint->show();
        lblInvoiceNr->setText(QStringLiteral("Nr. %1").arg(*anr));
    } else {
        fAUftragNR.reset();
        fAuftragNrFakturierung = anr;
        btnPrint->hide();
        lblInvoiceNr->clear();
    }
}

// Opens a saved document. It is read-only at first; the mode can make it editable once the data
// has arrived.
void TInvoiceDetailFr::Init(int nr, TInitMode mode, TVerkaufTyp typ, TInitFromTyp ainitfromtyp)
{
    ResetDocument();
    // Has to be set before SetAuftragNr, which decides by this flag whether the number is the
    // document's own or its source.
    fIsFakturierung = mode == TInitMode::imFakturierung;
    FInitFromTyp = ainitfromtyp;
    SetAuftragNr(nr);
    lblInvoiceNr->show();
    SetIsReadOnly(true);
    btnChangeBelegView->show();
    BCashLine->hide();
    fIsEditMode = false;
    fExistRueckRech = false;
    // The call returns before the data is there, so whatever depends on the loaded document
    // belongs in the answer of StartLoad and not after this line.
    StartLoad(nr, mode, typ);
}

// Loads the document in a worker and takes it over in the answer: header fields first, then the
// positions, then the step the mode asks for.
void TInvoiceDetailFr::StartLoad(int nr, TInitMode mode, TVerkaufTyp typ)
{
    // Copied now, so the answer can tell whether the editor still shows the document it was asked
    // for.
    const quint64 generation = fgeneration;
    Call<TLoadResult>(
            [nr](int) {
                auto r = std::make_unique<TLoadResult>();
                TVerkaufObj &o = *r->obj;
                std::unique_ptr<TNullableDouble> rabatt;
                ClientModule2->GetVerkaufMethodsDMClient()->VerkaufInfo(
                        nr, o.kundnr, o.datum, o.resArtList, o.resNetto, o.resBrutto, o.rohertrag,
                        o.db, o.aufschlag, o.resVATList, r->nettoauftrag, o.belegart, o.info,
                        o.belegrabatt, o.belegrabatttyp, o.belegrabattstr, o.repnr, r->belegbetreff,
                        r->existrueckrech, o.zuzahlen, r->extbelegnr, o.projektnr, o.erledigt);
                return r;
            },
            [this, generation, mode, typ](TLoadResult *r) {
                // After another Init the generation has moved on, and this answer would write an
                // old document over the new one.
                if (!r || generation != fgeneration)
                    return;
                TVerkaufObj &o = *r->obj;
                // Later decides between "netto" for 2 and "brutto" for other values in
                // RefreshCaption.
                fBruttoNetto = r->nettoauftrag;
                fExistRueckRech = r->existrueckrech;
                FExtBelegNr = r->extbelegnr;
                fzuzahlen = o.zuzahlen;
                if (o.resArtList)
                    for (int i = 0; i < o.resArtList->Count(); ++i)
                        if (auto *a = dynamic_cast<TArtikelItem *>((*o.resArtList)[i]))
                            a->ClearSerItems();
                // A kind given by the caller wins over the stored one. That is how an order can be
                // opened as an invoice: the data is the order's, but ftyp is already vtRechnung.
                // With vtNone the document keeps its own kind.
                ftyp = typ == TVerkaufTyp::vtNone ? TVerkaufTyp(o.belegart) : typ;
                FCaption = KindCaption(ftyp, FCaption);
                LComment->setText(o.info);
                // Saved again, the document sends its subject back unchanged.
                editBetreff->setText(r->belegbetreff);
                const std::optional<int> kundnr = OptInt(o.kundnr.get());
                // When invoicing, a customer that is already set stays; in the other modes the
                // document's customer is taken. A document without a customer changes nothing
                // here.
                if (!(mode == TInitMode::imFakturierung && fKundeNr) && kundnr)
                    fKundeNr = kundnr;
                // A missing discount leaves the field as it is, so that no 0 is entered for a
                // value the server did not send.
                if (o.belegrabatt && !o.belegrabatt->GetAsVariant().isNull())
                    fbelegrabatt = o.belegrabatt->GetAsVariant().toDouble();
                if (const auto rep = OptInt(o.repnr.get()))
                    frepnr = rep;
                if (const auto projekt = OptInt(o.projektnr.get()))
                    fProjektNr = projekt;
                fbelegrabatttyp = o.belegrabatttyp;
                fbelegrabattstr = o.belegrabattstr;
                fDatum = o.datum;
                lblDate->setText(
                        DayNumber::ToDateTime(fDatum).toString(QStringLiteral("dd.MM.yyyy")));
                // A document reported as settled, with the value 1, cannot be invoiced again.
                btnFakturieren->setEnabled(o.erledigt != 1);
                // The positions have to be in the list before the mode is handled, because
                // invoicing goes through them to set the open quantities. The empty second
                // argument means that no follow-up step is passed.
                DoWithVerkaufObj(o, {});
                InitWithMode(mode);
            },
            QString());
}

// Starts what the caller wanted after loading. Editing, copying and cancelling ask the user first,
// so here just the question is opened and the work is done in the callback.
void TInvoiceDetailFr::InitWithMode(TInitMode mode)
{
    switch (mode) {
    case TInitMode::imNormal:
        break;
    case TInitMode::imEdit:
        EnableEditMode();
        break;
    case TInitMode::imNormalKompakt:
        // PnlSummary sits in the viewport of its scroll area, so two steps up reach the whole bar.
        // Hiding the panel alone would leave an empty strip of the bar's fixed height.
        PnlSummary->parentWidget()->parentWidget()->hide();
        PnlKompakt->show();
        // A document that already is an invoice cannot be turned into one again.
        btnFakturierenKompakt->setEnabled(ftyp != TVerkaufTyp::vtRechnung);
        break;
    case TInitMode::imFakturierung: {
        // Every position takes its open quantity: for a delivery note what has not gone out yet,
        // for an invoice what has not been invoiced yet.
        bool changed = false;
        if (ftyp == TVerkaufTyp::vtLieferschein || ftyp == TVerkaufTyp::vtRechnung) {
            for (int i = 0; i < VTItems.Count(); ++i) {
                TArtikelItem *a = VTItems.Row(i).Artikel();
                if (!a)
                    continue;
                // With 10 ordered and 4 delivered, ofabgangmenge is 6, and the delivery note takes
                // 6 in place of 10. An invoice uses ofrechmenge in the same way.
                const double open
                        = ftyp == TVerkaufTyp::vtLieferschein ? a->ofabgangmenge : a->ofrechmenge;
                // The change is only noted here, so the prices are asked for once after the loop
                // and not for each position.
                if (a->Menge().toDouble() != open) {
                    a->SetMenge(open);
                    changed = true;
                }
            }
        }
        // Comes before the recalculation and the question, so both already work on the new,
        // editable document.
        MakeCopy();
        if (changed)
            UpdatePricesAndSums();
        if (FInitFromTyp == TInitFromTyp::iftReparatur || FInitFromTyp == TInitFromTyp::iftArbZeit)
            Questions().ShowConfirmation(
                    QStringLiteral("Arbeitseinheiten der Techniker übernehmen?\n"
                                   "(Prüfen Sie bitte die Zeiterfassung)"),
                    [self = QPointer<TInvoiceDetailFr>(this)](bool yes) {
                        if (self)
                            self->LoadRepArtikel(yes);
                    });
        break;
    }
    case TInitMode::imCopy:
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie diesen Beleg kopieren?"),
                                     [self = QPointer<TInvoiceDetailFr>(this)](bool yes) {
                                         if (self)
                                             self->BelegCopyCallback(yes);
                                     });
        break;
    case TInitMode::imCancel:
        Questions().ShowConfirmation(QStringLiteral("Wollen Sie den Beleg wirklich stornieren?"),
                                     [self = QPointer<TInvoiceDetailFr>(this)](bool yes) {
                                         if (self)
                                             self->BelegStorno(yes);
                                     });
        break;
    case TInitMode::imExtBelegNr:
        ShowExtBelegNr();
        break;
    case TInitMode::imPaket:
        // Uses the button's own click, so the mode takes the same way as a tap by the user.
        BPaket->click();
        break;
    case TInitMode::imPositionDetail:
        // Opens the detail panel through its button, which also selects the first position when
        // none is selected.
        btnLeftPanel->click();
        break;
    }
}

// Used for invoicing, where the loaded document is just the template. The source number in
// fAuftragNrFakturierung is not touched, so the new document still knows what it came from.
void TInvoiceDetailFr::MakeCopy()
{
    // The loaded document becomes a new unsaved one: no number, dated now, editable.
    fAUftragNR.reset();
    btnPrint->hide();
    lblInvoiceNr->clear();
    fDatum = DayNumber::Now();
    lblDate->setText(DayNumber::ToDateTime(fDatum).toString(QStringLiteral("dd.MM.yyyy")));
    SetIsReadOnly(false);
    fIsEditMode = false;
    UpdateView();
    // Tells the embedding screen that editing has begun; this comes last, when the editor is
    // already in its new state.
    if (FOnEditingBegun)
        FOnEditingBegun();
}

// Begins a document from a repair, a project or recorded working time. It resets neither positions
// nor generation, so it builds on an editor that is already initialised. The source number is kept
// for two types: iftReparatur with 55 sets frepnr to 55, and iftProjekt sets fProjektNr.
void TInvoiceDetailFr::InitFrom(std::optional<int> akundnr, int anr, TInitFromTyp atyp,
                                bool akompaktview, bool aautosave)
{
    (void)aautosave; // saving at once comes with the save step
    if (akompaktview) {
        PnlSummary->parentWidget()->parentWidget()->hide();
        PnlKompakt->show();
    }
    fIsEditMode = false;
    fExistRueckRech = false;
    // 0 is no customer: sent as such, the server would refuse the pricing with an unknown
    // customer in place of the request to choose one.
    fKundeNr = akundnr && *akundnr != 0 ? akundnr : std::nullopt;
    if (atyp == TInitFromTyp::iftReparatur)
        frepnr = anr;
    else if (atyp == TInitFromTyp::iftProjekt)
        fProjektNr = anr;
    // Started even without a customer; the request to choose one follows below. The reference
    // number is set before this, so the calculation can already use it.
    UpdatePricesAndSums();
    FInitFromTyp = atyp;
    if (!akundnr || *akundnr == 0) {
        Questions().ShowMessage(QStringLiteral("Bitte wählen Sie einen Kunden aus."),
                                QStringLiteral("Info"));
        return;
    }
    RCustContainer->setText(QStringLiteral("Kunde %1").arg(*akundnr));
    UpdateView();
    // Working time is offered only when the embedding screen reports that there is some; without
    // such a screen the question is left out.
    IInvoiceDetailOwner *owner = Owner();
    if ((atyp == TInitFromTyp::iftReparatur || atyp == TInitFromTyp::iftArbZeit) && owner
        && owner->ExistsArbZeitItem())
        Questions().ShowConfirmation(QStringLiteral("Arbeitseinheiten der Techniker übernehmen?\n"
                                                    "(Prüfen Sie bitte die Zeiterfassung)"),
                                     [self = QPointer<TInvoiceDetailFr>(this)](bool yes) {
                                         if (self)
                                             self->LoadRepArtikel(yes);
                                     });
}

// Begins with articles chosen elsewhere. A single one, such as 101, goes into the search text as
// "101". Several, such as 101 and 102, are priced at once with quantity 1 each. An empty list adds
// nothing.
void TInvoiceDetailFr::InitFrom(const QList<int> &aartnr)
{
    fIsEditMode = false;
    fExistRueckRech = false;
    if (aartnr.size() == 1) {
        FSearchText = QString::number(aartnr.first());
    } else if (!aartnr.isEmpty()) {
        auto items = std::make_unique<TArtObjListWrapper>();
        for (int artnr : aartnr)
            items->Append(std::make_unique<TArtikelItem>(artnr, 1.0));
        UpdatePricesAndSums(std::move(items));
    }
}

// Just asks the question; the change to editing is made in BelegEditCallback once the user has
// answered.
void TInvoiceDetailFr::EnableEditMode()
{
    Questions().ShowConfirmation(QStringLiteral("Wollen Sie diesen Beleg ändern?"),
                                 [self = QPointer<TInvoiceDetailFr>(this)](bool yes) {
                                     if (self)
                                         self->BelegEditCallback(yes);
                                 });
}

// Shows or hides the article search for scanning and moves the round buttons to fit the new page.
// An empty criteria list is the sign that the box has not been loaded yet, so switching off and on
// again does not load it twice.
void TInvoiceDetailFr::ScanModeActive(bool aIsActive)
{
    // The box loads its criteria the first time it is shown.
    if (aIsActive && pnlArtikelSuche->isHidden() && fsearchBox->CKriterium->count() == 0)
        fsearchBox->Init(QString(), true);
    pnlArtikelSuche->setVisible(aIsActive);
    PlaceRoundButtons();
}

// Shows or hides confidential figures in the panels that exist at this moment and keeps the state
// in fsecrets. Panels that are absent are passed over.
void TInvoiceDetailFr::ToggleSecrets(bool aIsVisible)
{
    fsecrets = aIsVisible;
    if (fartinvopt)
        fartinvopt->ToggleSecrets(aIsVisible);
    if (auto *k = dynamic_cast<IArtikelKalkulation *>(FArtKalkul.data()))
        k->ToggleSecrets(aIsVisible);
    if (FArtInvOptions)
        FArtInvOptions->ToggleSecrets(aIsVisible);
}

// Tells whether the panel is switched on inside the editor. isVisible would say no whenever the
// editor itself is off screen, for example behind another tab.
bool TInvoiceDetailFr::IsDetailPanelVisible() const
{
    return PnlLeftOptions->isVisibleTo(const_cast<TInvoiceDetailFr *>(this));
}

void TInvoiceDetailFr::HideDetailPanel()
{
    PnlLeftOptions->hide();
}

// Page 0 is tiBase, the document itself, which BuildLayout adds first.
bool TInvoiceDetailFr::IsOnFirstPage() const
{
    return tcBase->currentIndex() == 0;
}

void TInvoiceDetailFr::ShowFirstPage()
{
    tcBase->setCurrentIndex(0);
}

// The save button doubles as the read-only flag, so whoever hides or shows it also changes the
// state of the editor. isHidden looks at the button's own setting and gives the right answer even
// while the editor is off screen.
bool TInvoiceDetailFr::GetIsReadOnly() const
{
    return BSpeichern->isHidden();
}

// Switches the whole editor between viewing and changing. One group of buttons is for viewing, the
// other for changing. BSpeichern is in the second, and with it GetIsReadOnly changes for
// everything called afterwards.
void TInvoiceDetailFr::SetIsReadOnly(bool value)
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnAendern, btnStandard, btnUploadImage})
        w->setVisible(value);
    for (QWidget *w : std::initializer_list<QWidget *>{
                 BSpeichern, BSpeichern2, BPaket, BCashLine, btnPrint, btnArtSuche, btnKundSuche,
                 btnWAArt, btnDeletePos, btnVertragsArtVerkauf})
        w->setVisible(!value);
    // Only the hiding is done here. Whether the reorder switch appears when editing depends on the
    // number of positions, which UpdateView checks.
    if (value)
        pnlEditMode->hide();
    if (fdrawer)
        fdrawer->FollowReadOnly(value);
    // The e-mail and e-receipt symbols are for saved documents.
    if (rctSendEmail) {
        rctSendEmail->setVisible(value);
        rctQRCode->setVisible(value);
    }
    // Swiping deletes a position, so it works only while the document can be changed.
    fswipe->SetEnabled(!value);
    pnlBetreff->setEnabled(!value);
    // Has to come after the buttons, because UpdateView asks GetIsReadOnly and would otherwise lay
    // out the page for the old state.
    UpdateView();
}

void TInvoiceDetailFr::RefreshCaption()
{
    LCaption->setText(FCaption);
    LFArt->setText(QStringLiteral("%1 %2").arg(
            IsTablet() ? QStringLiteral("Fakturierungsart:") : QStringLiteral("FA.:"),
            fBruttoNetto == 2 ? QStringLiteral("netto") : QStringLiteral("brutto")));
}

// Adjusts the page to the positions, the customer and the read-only state. It can be called as
// often as needed; the customer block does start a load when a customer is set whose data has not
// been fetched.
void TInvoiceDetailFr::UpdateView()
{
    const bool any = VTItems.Count() > 0;
    // Reordering needs at least two positions, so with one or none the switch is not offered even
    // while editing.
    pnlEditMode->setVisible(VTItems.Count() >= 2 && (!GetIsReadOnly() || fIsEditMode));
    RCustContainer->setText(fKundeNr ? QStringLiteral("Kunde %1").arg(*fKundeNr)
                                     : QStringLiteral("Kunde"));
    ColumnsPanel1->setVisible(any);
    pnlContent->setVisible(any);
    RNewItemContainer->setVisible(!any);
    // The height is raised to at least 120 and never lowered, so a larger minimum set elsewhere is
    // kept.
    RSummaryContainer->setMinimumHeight(std::max(120, RSummaryContainer->minimumHeight()));
    ResizeByDeviceSize();
    PlaceRoundButtons();
    UpdateCustomerArea();
}

void TInvoiceDetailFr::ResizeByDeviceSize()
{
    QFont f = RichListView1->font();
    // The larger font is for a tablet on which the editor has the full width. Embedded in a
    // narrower area, or on a phone, the list uses 11.
    f.setPointSize(IsTablet() && width() >= (NewLoginF ? NewLoginF->RealWidth() : 0) ? 13 : 11);
    RichListView1->setFont(f);
}

void TInvoiceDetailFr::PlaceRoundButtons()
{
    // Half over the summary's top edge: the add button's right edge at the middle, the text
    // button one button width right of it.
    QWidget *content = RSummaryContainer->parentWidget();
    if (!content)
        return;
    // With a page 600 wide the middle is 300: the 48 wide add button covers 252 to 300, and the
    // text button starts at 348. If the summary begins at 400, both start at 376.
    const int middle = content->width() / 2;
    const int y = RSummaryContainer->y() - RndAddItem->height() / 2;
    RndAddItem->move(middle - RndAddItem->width(), y);
    RndAddTextLine->move(middle + RndAddItem->width(), y);
    // Positions cannot be added while viewing or while rows are being moved, so the buttons are
    // away in both cases.
    const bool show = !GetIsReadOnly() && !freorder;
    RndAddItem->setVisible(show);
    RndAddTextLine->setVisible(show);
    // As the buttons overlap the summary without being in the layout, they have to be brought to
    // the front, or the widgets below could cover them.
    RndAddItem->raise();
    RndAddTextLine->raise();
}

// Sets the width of the options panel. On a tablet with a real width of 1280 it gets 880 and
// leaves 400 for the document. On a phone 400 wide whose document side needs at least 60, it gets
// 340.
void TInvoiceDetailFr::RefreshDetailPanelSize()
{
    const int width = NewLoginF ? NewLoginF->RealWidth() : this->width();
    // On a phone the panel takes what the document side leaves: wider, the document side would
    // lie over the panel's right edge and cut what stands there.
    PnlLeftOptions->setFixedWidth(
            IsTablet() ? std::max(0, width - 400)
                       : std::max(0, this->width() - fdocumentSide->minimumSizeHint().width()));
}

// Panel width, list font and round buttons are calculated from the current size and not managed by
// a layout, so each change of size has to set them again. The buttons come last because the first
// two steps can shift the page they are placed on.
void TInvoiceDetailFr::resizeEvent(QResizeEvent *event)
{
    TVelkoraFr::resizeEvent(event);
    RefreshDetailPanelSize();
    ResizeByDeviceSize();
    PlaceRoundButtons();
}
