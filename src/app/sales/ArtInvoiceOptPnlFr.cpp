/*
 * Shows and edits one position of a sales document. Init loads the item into fdata; an edit hands
 * its value to a setter, which derives the dependent amounts, redraws through ShowData and, for
 * price, discount and quantity, calls AutoSave. Saving asks the server for the minimum price in
 * CheckMinimum and writes to the item through FillOutputData. Server answers come later, so
 * fpositionSeq and flieferartSeq mark what a question belonged to and outdated answers are
 * dropped. fInitialization keeps loading from being taken for user input.
 */
#include "app/sales/ArtInvoiceOptPnlFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/sales/ArtInvoiceOptRules.h"
#include "app/sales/OpenOther.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/articles/ArticlesDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "framework/Exception.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMargins>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The two widths of rctMenu. btnZoom switches between them, and ShowMenuCaptions takes the wide
// one as the sign to show names.
constexpr int kOptMenuNarrow = 52;
constexpr int kOptMenuWide = 120;

// Reads a number as the default locale writes it, so "12,50" is 12.5 under a German one. Blank
// text and text that is no number both give an empty value, which the setters treat as a cleared
// field.
std::optional<double> PnlNumber(const QString &text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Rounds for display alone: under a German locale 3.14159 shows as "3,14" while fdata keeps its
// digits. No value gives an empty text, not "0,00".
QString PnlText(std::optional<double> v)
{
    return v ? QLocale().toString(*v, 'f', 2) : QString();
}

// An empty minimum means that the server named none, which differs from a minimum of 0.
struct TPnlMinPreisAnswer
{
    std::optional<double> minimum;
};

struct TPnlSenkbarAnswer
{
    bool yes = false;
};

// filiale and lager count only when found is true; otherwise the panel keeps its present
// selection.
struct TPnlFilLagerAnswer
{
    bool found = false;
    int filiale = 0;
    int lager = 0;
};

QPushButton *PnlButton(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(Style::Metrics().touchTarget);
    return b;
}

} // namespace

// The widgets are built first, since the calls after that already use them. The server is then
// asked whether the sale price may be changed, and the answer switches EAIVKPreis on or off; the
// panel may be closed by then, hence the QPointer.
TArtInvoiceOptPnlFr::TArtInvoiceOptPnlFr(QWidget *AOwner, TArtikelList *aartikelList)
    : TVelkoraFr(AOwner)
    , fArtikelList(aartikelList)
{
    setObjectName(QStringLiteral("ArtInvoiceOptPnlFr"));
    fKundeNr.SetAsVariant(QVariant());
    BuildTopAndMenu();
    BuildOptionPage();
    FilLagerSelFr1->Init();
    RAnzRight->setEnabled(false);
    ShowPage(tiOption);
    pnlFlaechenRechner->hide();
    QPointer<TArtInvoiceOptPnlFr> self(this);
    Call<TPnlSenkbarAnswer>(
            [](int) {
                auto a = std::make_unique<TPnlSenkbarAnswer>();
                a->yes = ClientModule2->GetCommonMethodsDMClient()->PreisInVerkaufSenkbar();
                return a;
            },
            [self](TPnlSenkbarAnswer *a) {
                if (self && a)
                    self->EAIVKPreis->setEnabled(a->yes);
            },
            QStringLiteral("PreisInVerkaufSenkbar"));
}

TArtInvoiceOptPnlFr::~TArtInvoiceOptPnlFr() = default;

// Must run before BuildOptionPage, which fills the tiOption page created here. The handlers
// connected here read fitem at the time of the click, so they follow whichever position Init
// loaded last.
void TArtInvoiceOptPnlFr::BuildTopAndMenu()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    Rectangle10 = new QWidget(this);
    Rectangle10->setObjectName(QStringLiteral("Rectangle10"));
    auto *top = new QHBoxLayout(Rectangle10);
    top->setContentsMargins(8, 0, 0, 0);
    btnShowHideMenu = PnlButton(QStringLiteral("Menü"), Rectangle10, "btnShowHideMenu");
    btnZoom = PnlButton(QStringLiteral("Zoom"), Rectangle10, "btnZoom");
    LFabAndBez = new QLabel(Rectangle10);
    LFabAndBez->setObjectName(QStringLiteral("LFabAndBez"));
    btnGotoArt = PnlButton(QStringLiteral("Artikel"), Rectangle10, "btnGotoArt");
    top->addWidget(btnShowHideMenu);
    top->addWidget(btnZoom);
    top->addWidget(LFabAndBez, 1);
    // Keeps the article button at the right when the caption is hidden.
    top->addStretch(0);
    top->addWidget(btnGotoArt);
    box->addWidget(Rectangle10);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    box->addLayout(body, 1);
    rctMenu = new QWidget(this);
    rctMenu->setObjectName(QStringLiteral("rctMenu"));
    rctMenu->setFixedWidth(kOptMenuNarrow);
    auto *menu = new QVBoxLayout(rctMenu);
    menu->setContentsMargins(0, 0, 0, 0);
    rctStandard = PnlButton(QStringLiteral("Bearbeiten"), rctMenu, "rctStandard");
    rctKalkul = PnlButton(QStringLiteral("Kalkulation"), rctMenu, "rctKalkul");
    rctBestand = PnlButton(QStringLiteral("Bestand"), rctMenu, "rctBestand");
    rctErweitert = PnlButton(QStringLiteral("Erweitert"), rctMenu, "rctErweitert");
    rctInfo = PnlButton(QStringLiteral("Info"), rctMenu, "rctInfo");
    // The narrow menu shows a sign per entry, the wide one its name as well.
    const std::pair<QPushButton *, const char *> signs[] = {{rctStandard, "✎"},
                                                            {rctKalkul, "∑"},
                                                            {rctBestand, "▦"},
                                                            {rctErweitert, "⊕"},
                                                            {rctInfo, "i"}};
    // The caption is saved as a property because ShowMenuCaptions overwrites the button text. It
    // has to be taken here, before that first call, or the name would be lost.
    for (const auto &[b, sign] : signs) {
        b->setProperty("menuSign", QString::fromUtf8(sign));
        b->setProperty("menuCaption", b->text());
        b->setToolTip(b->text());
        menu->addWidget(b);
    }
    ShowMenuCaptions();
    menu->addStretch(1);
    body->addWidget(rctMenu);
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    tiOption = new QWidget;
    tiInfo = new QWidget;
    tiKalkul = new QWidget;
    tiBestand = new QWidget;
    tiErweitert = new QWidget;
    // The pages are created without a parent; addWidget makes the stack their owner. The box
    // layout given to them here is what the static_cast below and the layout() calls for the other
    // pages count on.
    for (QWidget *page : {tiOption, tiInfo, tiKalkul, tiBestand, tiErweitert}) {
        TabControl1->addWidget(page);
        new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
    }
    body->addWidget(TabControl1, 1);
    // The info page: description and long text.
    auto *info = static_cast<QVBoxLayout *>(tiInfo->layout());
    info->addWidget(new QLabel(QStringLiteral("Bezeichnung"), tiInfo));
    DescriptionEdit = new QLineEdit(tiInfo);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setMinimumHeight(Style::Metrics().touchTarget);
    info->addWidget(DescriptionEdit);
    info->addWidget(new QLabel(QStringLiteral("Langtext"), tiInfo));
    MemoLangtext = new QPlainTextEdit(tiInfo);
    MemoLangtext->setObjectName(QStringLiteral("MemoLangtext"));
    info->addWidget(MemoLangtext, 1);
    btnUebernehmen = PnlButton(QStringLiteral("Übernehmen"), tiInfo, "btnUebernehmen");
    info->addWidget(btnUebernehmen);

    connect(btnShowHideMenu, &QPushButton::clicked, this,
            [this] { rctMenu->setVisible(!rctMenu->isVisible()); });
    connect(btnZoom, &QPushButton::clicked, this, [this] {
        // The captions are redone after the width is set, because ShowMenuCaptions decides by the
        // menu's new width.
        rctMenu->setFixedWidth(rctMenu->width() == kOptMenuWide ? kOptMenuNarrow : kOptMenuWide);
        ShowMenuCaptions();
    });
    // OnOptionsClosed fires for the menu entries other than rctErweitert, whether or not that page
    // was open before, so a receiver must cope with repeated calls.
    connect(rctStandard, &QPushButton::clicked, this, [this] {
        if (OnOptionsClosed)
            OnOptionsClosed();
        ShowPage(tiOption);
    });
    connect(rctKalkul, &QPushButton::clicked, this, [this] {
        if (OnOptionsClosed)
            OnOptionsClosed();
        // The receiver gets the page itself and can fill it before it is shown.
        if (OnKalkulOpened)
            OnKalkulOpened(tiKalkul);
        ShowPage(tiKalkul);
        tiKalkul->setEnabled(!fIsReadOnly);
    });
    connect(rctBestand, &QPushButton::clicked, this, [this] {
        if (OnOptionsClosed)
            OnOptionsClosed();
        // The stock frame is created when the page is first opened and used again later. If none
        // can be created, the page stays empty. Init below runs at every opening, so that the
        // reused frame follows the current article.
        if (!FBestandFr) {
            FBestandFr
                    = TScreenRegistry::Instance().Create(kBestaendeScreen.ClassName(), tiBestand);
            if (FBestandFr)
                tiBestand->layout()->addWidget(FBestandFr);
        }
        if (auto *stock = dynamic_cast<IFrameDetail *>(FBestandFr.data()); stock && fitem)
            stock->Init(fitem->artnr);
        ShowPage(tiBestand);
    });
    connect(rctErweitert, &QPushButton::clicked, this, [this] {
        // Counterpart of OnOptionsClosed: the receiver is handed the tiErweitert page to put its
        // content in.
        if (OnOptionsOpened)
            OnOptionsOpened(tiErweitert);
        ShowPage(tiErweitert);
    });
    connect(rctInfo, &QPushButton::clicked, this, [this] {
        if (OnOptionsClosed)
            OnOptionsClosed();
        ShowPage(tiInfo);
    });
    connect(btnGotoArt, &QPushButton::clicked, this, [this] {
        // The article number is copied into the lambda, so opening the screen does not depend on
        // fitem still being the same position.
        if (fitem)
            OpenOther<IArtikelDetailScreen>(
                    kArtikelDetailScreen,
                    [artnr = fitem->artnr](IArtikelDetailScreen &s) { s.LoadArtikel(artnr); });
    });
    // The long text leaves the panel by this route; FillOutputData writes the description but not
    // the long text.
    connect(btnUebernehmen, &QPushButton::clicked, this, [this] {
        if (OnUebernehmen)
            OnUebernehmen(MemoLangtext->toPlainText());
    });
    // textEdited comes from typing and not from setText, so loading the description in Init does
    // not arrive here.
    connect(DescriptionEdit, &QLineEdit::textEdited, this, [this] {
        if (!fInitialization)
            AutoSave();
    });
}

// Stacks eight blocks in one scrollable column; InitWithOptionType later picks which of them are
// shown. The second half connects the edits to the setters, once the widgets it names exist.
void TArtInvoiceOptPnlFr::BuildOptionPage()
{
    VertScrollBox1 = new QScrollArea(tiOption);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    // Lets the content follow the width of the viewport, from which PlaceLieferartButtons works
    // out its columns.
    VertScrollBox1->setWidgetResizable(true);
    tiOption->layout()->addWidget(VertScrollBox1);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    VertScrollBox1->setWidget(content);
    auto edit = [](QWidget *parent, const char *name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMinimumHeight(Style::Metrics().touchTarget);
        return e;
    };
    // 1. Article data.
    RArtDetInfo = new QWidget(content);
    RArtDetInfo->setObjectName(QStringLiteral("RArtDetInfo"));
    auto *grid = new QGridLayout(RArtDetInfo);
    EAIMenge = edit(RArtDetInfo, "EAIMenge");
    EAIVKPreis = edit(RArtDetInfo, "EAIVKPreis");
    EAIAbs = edit(RArtDetInfo, "EAIAbs");
    EAIIn = edit(RArtDetInfo, "EAIIn");
    EAIVKNR = edit(RArtDetInfo, "EAIVKNR");
    // Derived by PreisNRab and rewritten by ShowData, so there is nothing to type here; the same
    // goes for EAIDB below, which DB() supplies.
    EAIVKNR->setReadOnly(true);
    EAIDB = edit(RArtDetInfo, "EAIDB");
    EAIDB->setReadOnly(true);
    DBLabel = new QLabel(QStringLiteral("DB"), RArtDetInfo);
    DBLabel->setObjectName(QStringLiteral("DB"));
    grid->addWidget(new QLabel(QStringLiteral("Menge"), RArtDetInfo), 0, 0);
    grid->addWidget(EAIMenge, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("VK-Preis"), RArtDetInfo), 0, 1);
    grid->addWidget(EAIVKPreis, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("abs."), RArtDetInfo), 2, 0);
    grid->addWidget(EAIAbs, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("in %"), RArtDetInfo), 2, 1);
    grid->addWidget(EAIIn, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("VK n. R."), RArtDetInfo), 4, 0);
    grid->addWidget(EAIVKNR, 5, 0);
    grid->addWidget(DBLabel, 4, 1);
    grid->addWidget(EAIDB, 5, 1);
    col->addWidget(RArtDetInfo);
    // 2. Base price.
    RGrundpreis = new QWidget(content);
    RGrundpreis->setObjectName(QStringLiteral("RGrundpreis"));
    auto *gp = new QHBoxLayout(RGrundpreis);
    gp->addWidget(new QLabel(QStringLiteral("Grundpreis"), RGrundpreis));
    LGrundPreis = new QLabel(RGrundpreis);
    LGrundPreis->setObjectName(QStringLiteral("LGrundPreis"));
    gp->addWidget(LGrundPreis, 1);
    col->addWidget(RGrundpreis);
    // 3. Down payment.
    Ranzahlung = new QWidget(content);
    Ranzahlung->setObjectName(QStringLiteral("Ranzahlung"));
    auto *anz = new QHBoxLayout(Ranzahlung);
    btnAnzahlung = PnlButton(QStringLiteral("Anzahlung"), Ranzahlung, "btnAnzahlung");
    btnAnzahlung->setCheckable(true);
    anz->addWidget(btnAnzahlung);
    // Percent and amount sit in a widget of their own so that they can be disabled together while
    // btnAnzahlung beside them stays usable.
    RAnzRight = new QWidget(Ranzahlung);
    auto *anzRight = new QGridLayout(RAnzRight);
    Edit1 = edit(RAnzRight, "Edit1");
    Edit2 = edit(RAnzRight, "Edit2");
    anzRight->addWidget(new QLabel(QStringLiteral("in %"), RAnzRight), 0, 0);
    anzRight->addWidget(Edit1, 1, 0);
    anzRight->addWidget(new QLabel(QStringLiteral("abs."), RAnzRight), 0, 1);
    anzRight->addWidget(Edit2, 1, 1);
    anz->addWidget(RAnzRight, 1);
    col->addWidget(Ranzahlung);
    // 4. Salesperson.
    Rectangle7 = new QWidget(content);
    Rectangle7->setObjectName(QStringLiteral("Rectangle7"));
    auto *vk = new QHBoxLayout(Rectangle7);
    vk->addWidget(new QLabel(QStringLiteral("Verkäufer"), Rectangle7));
    btnVerkaufer = PnlButton(QStringLiteral("..."), Rectangle7, "btnVerkaufer");
    vk->addWidget(btnVerkaufer, 1);
    col->addWidget(Rectangle7);
    // 5. Delivery kind, in the order staff read it; each button stands for its kind.
    RTransport = new QWidget(content);
    RTransport->setObjectName(QStringLiteral("RTransport"));
    auto *tr = new QGridLayout(RTransport);
    btnMithnahme = PnlButton(QStringLiteral("Mitnahme"), RTransport, "btnMithnahme");
    btnAbholung = PnlButton(QStringLiteral("Abholung"), RTransport, "btnAbholung");
    btnAuslieferung = PnlButton(QStringLiteral("Auslieferung"), RTransport, "btnAuslieferung");
    btnStreckenLieferung
            = PnlButton(QStringLiteral("Streckenlieferung"), RTransport, "btnStreckenLieferung");
    btnRueckholung = PnlButton(QStringLiteral("Rückholung"), RTransport, "btnRueckholung");
    // A button group is exclusive by default: checking one kind releases the others, also when the
    // code does it with setChecked.
    auto *group = new QButtonGroup(RTransport);
    const std::pair<QPushButton *, TVerkaufLieferArt> kinds[]
            = {{btnMithnahme, TVerkaufLieferArt::vlaMitnahme},
               {btnAbholung, TVerkaufLieferArt::vlaAbholung},
               {btnAuslieferung, TVerkaufLieferArt::vlaAuslieferung},
               {btnStreckenLieferung, TVerkaufLieferArt::vlaStreckenlieferung},
               {btnRueckholung, TVerkaufLieferArt::vlaRueckholung}};
    int i = 0;
    for (const auto &[button, art] : kinds) {
        button->setCheckable(true);
        group->addButton(button, int(art));
        // Starts with three in a row: the fourth button, i = 3, lands in row 1, column 0.
        // PlaceLieferartButtons rearranges them when the viewport calls for another number of
        // columns.
        tr->addWidget(button, i / 3, i % 3);
        ++i;
        // art = art makes a copy of its own, because a structured binding cannot be captured by
        // name in C++17.
        connect(button, &QPushButton::clicked, this, [this, art = art] { LieferartClick(art); });
    }
    col->addWidget(RTransport);
    // The viewport's resize events reach eventFilter this way and trigger PlaceLieferartButtons.
    VertScrollBox1->viewport()->installEventFilter(this);
    // 6. Branch and store.
    pnlLagerFil = new QWidget(content);
    pnlLagerFil->setObjectName(QStringLiteral("pnlLagerFil"));
    auto *fl = new QVBoxLayout(pnlLagerFil);
    fl->setContentsMargins(0, 0, 0, 0);
    FilLagerSelFr1 = new TFilLagerSelFr(pnlLagerFil);
    fl->addWidget(FilLagerSelFr1);
    col->addWidget(pnlLagerFil);
    // 7. Buttons row.
    RBestell = new QWidget(content);
    RBestell->setObjectName(QStringLiteral("RBestell"));
    auto *bs = new QHBoxLayout(RBestell);
    btnBestellAnf = PnlButton(QStringLiteral("Bestell-Anf."), RBestell, "btnBestellAnf");
    btnBestellAnf->setCheckable(true);
    btnSerialNr = PnlButton(QStringLiteral("Serien.-Nr"), RBestell, "btnSerialNr");
    btnFlaeche = PnlButton(QStringLiteral("Fläche"), RBestell, "btnFlaeche");
    bs->addWidget(btnBestellAnf);
    bs->addWidget(btnSerialNr);
    bs->addWidget(btnFlaeche);
    col->addWidget(RBestell);
    // 8. Area calculator.
    pnlFlaechenRechner = new QWidget(content);
    pnlFlaechenRechner->setObjectName(QStringLiteral("pnlFlaechenRechner"));
    auto *fr = new QGridLayout(pnlFlaechenRechner);
    editLaenge = edit(pnlFlaechenRechner, "editLaenge");
    editBreite = edit(pnlFlaechenRechner, "editBreite");
    fr->addWidget(new QLabel(QStringLiteral("Länge"), pnlFlaechenRechner), 0, 0);
    fr->addWidget(editLaenge, 1, 0);
    fr->addWidget(new QLabel(QStringLiteral("Breite"), pnlFlaechenRechner), 0, 1);
    fr->addWidget(editBreite, 1, 1);
    col->addWidget(pnlFlaechenRechner);
    col->addStretch(1);

    // A value reaches its field when the edit is left (or Return takes the focus away).
    auto bind = [this](QLineEdit *e, void (TArtInvoiceOptPnlFr::*set)(std::optional<double>)) {
        // Blank or unreadable text arrives at the setter as an empty value and clears the field.
        // The fInitialization test keeps a focus change during loading from counting as input.
        connect(e, &QLineEdit::editingFinished, this, [this, e, set] {
            if (!fInitialization)
                (this->*set)(PnlNumber(e->text()));
        });
    };
    // Price, discounts and down payment depend on one another: the setter records which of two
    // linked edits was typed last, and the other one is derived from it.
    bind(EAIMenge, &TArtInvoiceOptPnlFr::SetMenge);
    bind(EAIVKPreis, &TArtInvoiceOptPnlFr::SetVKPreis);
    bind(EAIAbs, &TArtInvoiceOptPnlFr::SetRabattAbs);
    bind(EAIIn, &TArtInvoiceOptPnlFr::SetRabattPerc);
    bind(Edit1, &TArtInvoiceOptPnlFr::SetAnzahlPerc);
    bind(Edit2, &TArtInvoiceOptPnlFr::SetAnzahl);
    connect(btnAnzahlung, &QPushButton::clicked, this, [this] { AnzahlungClick(); });
    // Opening the calculator marks the quantity as coming from an area, hiding it takes the mark
    // away. AutoSave passes the mark on to AutoSaveSuccess.
    connect(btnFlaeche, &QPushButton::clicked, this, [this] {
        pnlFlaechenRechner->setVisible(!pnlFlaechenRechner->isVisible());
        FIsFlaecheMenge = pnlFlaechenRechner->isVisible();
    });
    // The quantity follows while length and width are being typed. As long as Flaeche yields no
    // value, the old quantity stays. The mark is set before SetMenge because the save started
    // there reports it.
    for (QLineEdit *e : {editLaenge, editBreite}) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            FIsFlaecheMenge = true;
            if (const auto m = ArtInvoiceOptRules::Flaeche(editLaenge->text(), editBreite->text()))
                SetMenge(m);
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { FlaecheReturn(); });
    }
    // This flag goes straight into the item, since FillOutputData does not carry it.
    connect(btnBestellAnf, &QPushButton::clicked, this, [this] {
        if (fitem)
            fitem->fBestellAnf = btnBestellAnf->isChecked();
        AutoSave();
    });
    connect(btnVerkaufer, &QPushButton::clicked, this, [this] { VerkauferClick(); });
    connect(btnSerialNr, &QPushButton::clicked, this, [this] { SerialNrClick(); });
    // These eight edits report focus changes to eventFilter. Length and width are missing from the
    // Return list below because Return has its own handler there, FlaecheReturn.
    for (QLineEdit *e : {Edit1, Edit2, EAIMenge, EAIVKPreis, EAIAbs, EAIIn, editLaenge, editBreite})
        e->installEventFilter(this);
    // Return takes the focus away, which hands the value to its field.
    for (QLineEdit *e : {Edit1, Edit2, EAIMenge, EAIVKPreis, EAIAbs, EAIIn})
        connect(e, &QLineEdit::returnPressed, e, [e] { e->clearFocus(); });
}

// The delivery kinds stand three in a row where three fit; on a phone the panel is narrower than
// three of its widest button, which would push the page sideways, so they stand two or one.
void TArtInvoiceOptPnlFr::PlaceLieferartButtons()
{
    auto *grid = static_cast<QGridLayout *>(RTransport->layout());
    QPushButton *const buttons[]
            = {btnMithnahme, btnAbholung, btnAuslieferung, btnStreckenLieferung, btnRueckholung};
    int widest = 0;
    for (const QPushButton *button : buttons)
        widest = std::max(widest, button->sizeHint().width());
    const QMargins page = VertScrollBox1->widget()->layout()->contentsMargins();
    const QMargins own = grid->contentsMargins();
    // The width left for the buttons: the viewport less the margins of the page and of the grid
    // itself.
    const int room = VertScrollBox1->viewport()->width() - page.left() - page.right() - own.left()
                     - own.right();
    // horizontalSpacing can be -1 when a layout has no single value for it, and that would spoil
    // the division below.
    const int spacing = std::max(0, grid->horizontalSpacing());
    // n columns need n buttons and n - 1 gaps, so adding one gap to the room allows a plain
    // division. With a widest button of 120 and a spacing of 6, a room of 372 gives 378 / 126 = 3
    // columns and a room of 300 gives 2. A room of 100 gives 0 and is raised to 1.
    const int columns = std::clamp((room + spacing) / std::max(1, widest + spacing), 1, 3);
    // Most resizes leave the number of columns alone, and the grid is then not touched.
    if (columns == fLieferartColumns)
        return;
    fLieferartColumns = columns;
    int i = 0;
    for (QPushButton *button : buttons) {
        // Taken out first, so that the layout does not hold the button in its old cell as well as
        // in the new one.
        grid->removeWidget(button);
        grid->addWidget(button, i / columns, i % columns);
        ++i;
    }
}

// Reacts to events without swallowing them: each path ends in the base class filter, so the edits
// still handle their focus changes themselves. Length and width get scrolling, the other edits the
// prompt behaviour.
bool TArtInvoiceOptPnlFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VertScrollBox1->viewport() && event->type() == QEvent::Resize)
        PlaceLieferartButtons();
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return TVelkoraFr::eventFilter(watched, event);
    const bool area = edit == editLaenge || edit == editBreite;
    if (area) {
        // The area calculator sits at the bottom: entering it lifts the page above the keyboard.
        QScrollBar *bar = VertScrollBox1->verticalScrollBar();
        // The lift happens only while the article data stands above the calculator; the scroll bar
        // limits the value to its own range. The page goes back to the top once neither of the two
        // edits has the focus.
        if (event->type() == QEvent::FocusIn) {
            if (RArtDetInfo->isVisible())
                bar->setValue(bar->value() + 300);
        } else if (!editLaenge->hasFocus() && !editBreite->hasFocus()) {
            bar->setValue(0);
        }
        return TVelkoraFr::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // The value stands in the prompt while a new one is typed; left empty, it comes back.
        FCurrentEdit = edit;
        // An edit showing 10,00 becomes blank with 10,00 as its prompt, so the user can type
        // without deleting first.
        if (!edit->text().isEmpty()) {
            edit->setPlaceholderText(edit->text());
            edit->clear();
        }
    } else if (edit->text().isEmpty()) {
        // The filter runs before the edit handles the focus event, so the old text is back by the
        // time editingFinished reads it. Otherwise entering an edit and leaving it again would
        // clear the value.
        edit->setText(edit->placeholderText());
    }
    return TVelkoraFr::eventFilter(watched, event);
}

// Opens the staff search and takes the pick over for the position shown at the click. The choice
// goes directly into the item, because FillOutputData does not hold the salesperson; the AutoSave
// afterwards checks and reports the position.
void TArtInvoiceOptPnlFr::VerkauferClick()
{
    if (!fitem || fIsReadOnly)
        return;
    QPointer<TArtInvoiceOptPnlFr> self(this);
    const quint64 seq = fpositionSeq;
    // Opened with the access check like every other screen: who may pick staff is the staff
    // search's right, not this panel's.
    OpenOther<ISearchScreen>(kPersonalSucheScreen, [self, seq](ISearchScreen &s) {
        // The handler is attached when the opened screen offers the staff interface, and before
        // InitSearch, so that no pick is missed.
        if (auto *staff = dynamic_cast<IPersonalSucheScreen *>(&s))
            staff->SetOnSelectedEvent([self, seq](const TPersonalData &data) {
                // A pick for a position the panel no longer shows is dropped.
                if (!self || !self->fitem || seq != self->fpositionSeq)
                    return;
                // The full name is preferred. Put together from two parts it is trimmed, so that a
                // missing first or last name leaves no blank at the edge.
                const QString name
                        = data.komplettname.isEmpty()
                                  ? QString(data.vorname + QLatin1Char(' ') + data.name).trimmed()
                                  : data.komplettname;
                self->fitem->SetPositionsVerkaufer(data.nr);
                self->fitem->fPosVerkauferName = name;
                self->btnVerkaufer->setText(name);
                self->AutoSave();
            });
        s.InitSearch(QString(), false);
    });
}

// Hands the item's serials and the quantity to the serial screen and, on apply, makes the quantity
// equal to the number of ticked serials.
void TArtInvoiceOptPnlFr::SerialNrClick()
{
    if (!fitem)
        return;
    std::vector<ISerialNrScreen::TSerialItem> items;
    for (const TSerNrPair &s : fitem->sernrlist)
        items.emplace_back(s.Key, s.Value);
    // Fractions are cut off, not rounded: 2.7 asks for 2 serials, and a missing quantity asks for
    // 0.
    const int menge = int(fdata.menge.value_or(0));
    QPointer<TArtInvoiceOptPnlFr> self(this);
    const quint64 seq = fpositionSeq;
    // The apply handler needs the opened frame, which is known only when OpenOther returns. The
    // shared holder exists beforehand and is filled then; the QPointer inside turns null if the
    // frame is destroyed.
    auto screen = std::make_shared<QPointer<TServicesFr>>();
    *screen = OpenOther<ISerialNrScreen>(
            kSerialNrScreen, [self, seq, items, menge, screen](ISerialNrScreen &s) {
                s.Init(items, menge);
                s.SetOnApply([self, seq, screen, &s](QObject *) {
                    // If the panel is gone, shows another position or has become read-only, the
                    // serials are not taken over, yet the screen still closes.
                    if (self && self->fitem && seq == self->fpositionSeq && !self->fIsReadOnly) {
                        int ticked = 0;
                        s.ReFillSers(*self->fitem, ticked, false);
                        // Written directly rather than through SetMenge; the two calls below are
                        // the same ones SetMenge makes after storing its value.
                        self->fdata.menge = ticked;
                        self->RecalcAnzahlung();
                        self->AutoSave();
                    }
                    // Closes the serial screen only while it is the current frame, so that another
                    // screen opened in front is not closed in its place.
                    if (*screen && Host().CurrentFrame() == *screen)
                        Host().CloseFree();
                });
            });
}

void TArtInvoiceOptPnlFr::ShowPage(QWidget *page)
{
    TabControl1->setCurrentWidget(page);
}

// Reads the minimum width, which setFixedWidth changes at once, while the actual width may wait
// for the layout. The wide menu shows "✎ Bearbeiten", the narrow one "✎".
void TArtInvoiceOptPnlFr::ShowMenuCaptions()
{
    const bool wide = rctMenu->minimumWidth() >= kOptMenuWide;
    for (QPushButton *b : {rctStandard, rctKalkul, rctBestand, rctErweitert, rctInfo}) {
        const QString sign = b->property("menuSign").toString();
        b->setText(wide ? sign + QLatin1Char(' ') + b->property("menuCaption").toString() : sign);
    }
}

// Null stands for a delivery kind without a button. Init refuses such a position, ShowLieferart
// leaves the buttons as they are.
QPushButton *TArtInvoiceOptPnlFr::LieferartButton(TVerkaufLieferArt art) const
{
    switch (art) {
    case TVerkaufLieferArt::vlaMitnahme:
        return btnMithnahme;
    case TVerkaufLieferArt::vlaAbholung:
        return btnAbholung;
    case TVerkaufLieferArt::vlaAuslieferung:
        return btnAuslieferung;
    case TVerkaufLieferArt::vlaRueckholung:
        return btnRueckholung;
    case TVerkaufLieferArt::vlaStreckenlieferung:
        return btnStreckenLieferung;
    default:
        return nullptr;
    }
}

// Loads a position and leaves the panel showing it. The order matters: the counters go up first,
// fdata is filled before ShowData draws it, and the option type comes last because it may switch
// to another page.
void TArtInvoiceOptPnlFr::Init(TArtikelItem *aitem, const QVariant &akunde, double aDatum,
                               TOptionType aOptionType)
{
    fitem = aitem;
    // Raising both counters makes answers that are still on their way for the previous position
    // fail their comparison, whether they concern price, staff, serials or delivery kind.
    ++fpositionSeq;
    ++flieferartSeq;
    fDatum = aDatum;
    editLaenge->clear();
    editBreite->clear();
    FIsFlaecheMenge = false;
    fKundeNr.SetAsVariant(akunde);
    fInitialization = true;
    fdata = TData();
    // A null in the item stays an empty value and is not read as 0, so an unset quantity, price or
    // discount also shows as an empty edit.
    fdata.menge = aitem->Menge().isNull() ? std::nullopt
                                          : std::optional<double>(aitem->Menge().toDouble());
    if (!aitem->rabatt().isNull())
        fdata.rabattperc = aitem->rabatt().toDouble();
    if (!aitem->preis().isNull())
        fdata.vkpreis = aitem->preis().toDouble();
    // The item stores the percentage, so that is the leading value here and the amount is derived.
    // If price or percentage is missing, israbattabs stays empty and RecalcRabatt derives nothing.
    if (fdata.rabattperc && fdata.vkpreis) {
        fdata.israbattabs = false;
        fdata.rabattabs = ArtInvoiceOptRules::RabattAbs(*fdata.vkpreis, *fdata.rabattperc);
    }
    btnSerialNr->setVisible(aitem->SerNrRequired != TSerNrPflicht::snpKeine);
    QPushButton *kind = LieferartButton(aitem->LieferArtTyp());
    if (!kind) {
        // The guard has to come off before the throw; left on, it would keep blocking the edits
        // and AutoSave.
        fInitialization = false;
        throw Exception(QStringLiteral("LieferArt not implemented yet!"));
    }
    flieferart = aitem->LieferArtTyp();
    ShowLieferart();
    RAnzRight->setEnabled(aitem->fIsAnzahlung);
    // setChecked does not emit clicked, so AnzahlungClick does not run and cannot change the
    // delivery kind while loading.
    btnAnzahlung->setChecked(aitem->fIsAnzahlung);
    btnVerkaufer->setText(aitem->fPosVerkauferName.isEmpty() ? QStringLiteral("...")
                                                             : aitem->fPosVerkauferName);
    RGrundpreis->setVisible(!aitem->fGrundpreis.isEmpty());
    LGrundPreis->setText(aitem->fGrundpreis);
    LFabAndBez->setText(aitem->Bez);
    DescriptionEdit->setText(aitem->Bez);
    MemoLangtext->setPlainText(aitem->Langtext);
    btnBestellAnf->setChecked(aitem->fBestellAnf);
    ShowData();
    fInitialization = false;
    ToggleSecrets(Host().GetGlobalProperty(QStringLiteral("rohdbvisibility")).toBool());
    // The item's own place is used only when branch and store are both set; with one of them
    // missing, the current pair of the session applies.
    if (!aitem->Filiale().isNull() && !aitem->Lager().isNull())
        FilLagerSelFr1->SetFilLager(aitem->Filiale().toInt(), aitem->Lager().toInt());
    else if (DAAL)
        FilLagerSelFr1->SetFilLager(DAAL->GetCurrentFiliale(), DAAL->GetCurrentLager());
    ShowPage(tiOption);
    EAIAbs->setEnabled(aitem->rabattfaehig);
    EAIIn->setEnabled(aitem->rabattfaehig);
    // Follows ShowPage(tiOption) because some option types press a menu button and move on to
    // another page, and their handlers need fitem set.
    InitWithOptionType(aOptionType);
}

// Cuts the panel down to the part that the caller asks for. otNone is the full panel with its
// menu; the other types show a few blocks of the option page or open one of the other pages.
void TArtInvoiceOptPnlFr::InitWithOptionType(TOptionType aOptionType)
{
    Rectangle10->show();
    btnZoom->hide();
    btnShowHideMenu->hide();
    rctMenu->setVisible(aOptionType == TOptionType::otNone);
    QWidget *const blocks[] = {RArtDetInfo, RGrundpreis, Ranzahlung, Rectangle7,
                               RTransport,  pnlLagerFil, RBestell,   pnlFlaechenRechner};
    // Hides the eight blocks before showing the named ones, so nothing is left over from the
    // option type used before.
    auto optionsPage = [&](std::initializer_list<QWidget *> shown) {
        ShowPage(tiOption);
        for (QWidget *b : blocks)
            b->hide();
        for (QWidget *b : shown)
            b->show();
    };
    switch (aOptionType) {
    case TOptionType::otNone:
        for (QWidget *b : blocks)
            b->show();
        break;
    case TOptionType::otInfoOnly:
        optionsPage({RArtDetInfo, pnlLagerFil, RTransport, RGrundpreis, RBestell});
        pnlLagerFil->setContentsMargins(0, 20, 0, 0);
        btnBestellAnf->hide();
        btnFlaeche->hide();
        btnSerialNr->show();
        break;
    case TOptionType::otBasic:
        optionsPage({RArtDetInfo});
        break;
    case TOptionType::otAnzahlung:
        optionsPage({Ranzahlung});
        break;
    case TOptionType::otAusgabeArt:
        optionsPage({RTransport, pnlLagerFil});
        pnlLagerFil->setContentsMargins(0, 20, 0, 0);
        break;
    case TOptionType::otKalkulation:
        // Pressing the button runs the same handlers as a tap, so OnOptionsClosed and
        // OnKalkulOpened fire and the page gets its content. The other menu pages below are opened
        // the same way.
        rctKalkul->click();
        break;
    case TOptionType::otVerkaufer:
        optionsPage({Rectangle7});
        break;
    case TOptionType::otVerbundeneArtikel:
        rctErweitert->click();
        break;
    case TOptionType::otFlaeche:
        optionsPage({pnlFlaechenRechner});
        pnlFlaechenRechner->setContentsMargins(0, 50, 0, 0);
        break;
    case TOptionType::otProduktInfo:
        rctInfo->click();
        break;
    case TOptionType::otFilialUebersicht:
        rctBestand->click();
        break;
    case TOptionType::otBestellAnf:
        optionsPage({RBestell});
        btnFlaeche->hide();
        btnSerialNr->hide();
        break;
    }
}

// Disabling a block also disables the edits and buttons inside it, while their content stays
// readable. VerkauferClick and the apply handler of the serial screen test fIsReadOnly themselves,
// as does the button that opens the calculation page.
void TArtInvoiceOptPnlFr::SetIsReadOnly(bool Value)
{
    fIsReadOnly = Value;
    for (QWidget *w :
         {RArtDetInfo, RGrundpreis, RTransport, Ranzahlung, static_cast<QWidget *>(btnVerkaufer),
          static_cast<QWidget *>(rctKalkul), static_cast<QWidget *>(rctErweitert),
          static_cast<QWidget *>(MemoLangtext), static_cast<QWidget *>(FilLagerSelFr1), RBestell})
        w->setEnabled(!Value);
}

// Changes visibility only; ShowData goes on filling EAIDB while it is hidden, so the value is
// current when it is shown again.
void TArtInvoiceOptPnlFr::ToggleSecrets(bool aIsVisible)
{
    DBLabel->setVisible(aIsVisible);
    EAIDB->setVisible(aIsVisible);
}

// Uses the discount amount and not the percentage, so RecalcRabatt must have brought rabattabs up
// to date. A missing price or discount counts as 0.
std::optional<double> TArtInvoiceOptPnlFr::PreisNRab() const
{
    return ArtInvoiceOptRules::PreisNachRabatt(fdata.vkpreis.value_or(0),
                                               fdata.rabattabs.value_or(0));
}

// Starts from the price after discount. Without a position, tax and purchase price count as 0; an
// empty result makes ShowData leave the edit blank.
std::optional<double> TArtInvoiceOptPnlFr::DB() const
{
    return ArtInvoiceOptRules::DB(*PreisNRab(), fitem ? fitem->mwst : 0,
                                  fitem ? fitem->einkaufpreis : 0);
}

// Rewrites the edits from fdata, which is the one place the values are kept. setText does not emit
// editingFinished, so drawing does not call the setters again. The quantity uses the short number
// format, so 3 shows as "3" and not "3,00".
void TArtInvoiceOptPnlFr::ShowData()
{
    EAIMenge->setText(fdata.menge ? QLocale().toString(*fdata.menge) : QString());
    EAIVKPreis->setText(PnlText(fdata.vkpreis));
    EAIAbs->setText(PnlText(fdata.rabattabs));
    EAIIn->setText(PnlText(fdata.rabattperc));
    EAIVKNR->setText(PnlText(PreisNRab()));
    const std::optional<double> db = DB();
    EAIDB->setText(db ? PnlText(db) + QStringLiteral(" %") : QString());
    Edit1->setText(PnlText(fdata.anzahlperc));
    Edit2->setText(PnlText(fdata.anzahl));
}

// setChecked emits no clicked signal, so showing the kind does not ask the server for a branch and
// store as a tap would.
void TArtInvoiceOptPnlFr::ShowLieferart()
{
    if (QPushButton *b = LieferartButton(flieferart))
        b->setChecked(true);
}

// israbattabs has three states: true means the amount was typed and the percentage follows, false
// the reverse, empty means no discount to derive. After 10 % was typed, a new price keeps the 10 %
// and changes the amount. The down payment is redone in either case, as its basis contains the
// price.
void TArtInvoiceOptPnlFr::RecalcRabatt()
{
    if (fdata.israbattabs) {
        const double preis = fdata.vkpreis.value_or(0);
        if (*fdata.israbattabs)
            fdata.rabattperc = ArtInvoiceOptRules::RabattPerc(preis, fdata.rabattabs.value_or(0));
        else
            fdata.rabattabs = ArtInvoiceOptRules::RabattAbs(preis, fdata.rabattperc.value_or(0));
    }
    RecalcAnzahlung();
}

// isanzahlperc works like israbattabs: the side typed last is kept and the other follows from the
// basis. With no down payment typed, nothing is derived, but ShowData still runs, and the setters
// rely on that to redraw.
void TArtInvoiceOptPnlFr::RecalcAnzahlung()
{
    if (fdata.isanzahlperc && fitem && fArtikelList) {
        // Stays 0 without a price or with a price unit of 0. The line is worked out from fdata and
        // not read from the item, because the item gets the edited values only in FillOutputData.
        double line = 0;
        if (fdata.vkpreis && fitem->preiseinheit != 0)
            line = TArtikelItem::CalcGesamtPreisAdv(
                    *fdata.vkpreis, fitem->preiseinheit, fdata.menge.value_or(0),
                    fdata.rabattperc ? QVariant(*fdata.rabattperc) : QVariant());
        const double basis = fArtikelList->AnzalSumVKnRPreis(fitem) + line;
        if (*fdata.isanzahlperc)
            fdata.anzahl = ArtInvoiceOptRules::AnzahlungAbs(fdata.anzahlperc.value_or(0), basis);
        else
            fdata.anzahlperc = ArtInvoiceOptRules::AnzahlungPerc(fdata.anzahl.value_or(0), basis);
    }
    ShowData();
}

// The discount is recalculated before saving, so that the check and the item see a percentage that
// fits the new price.
void TArtInvoiceOptPnlFr::SetVKPreis(std::optional<double> v)
{
    fdata.vkpreis = v;
    RecalcRabatt();
    AutoSave();
}

// Typing an amount makes it the leading side. Clearing it clears the percentage and the flag too;
// otherwise RecalcRabatt would bring the amount back from the old percentage.
void TArtInvoiceOptPnlFr::SetRabattAbs(std::optional<double> v)
{
    fdata.rabattabs = v;
    if (v) {
        fdata.israbattabs = true;
    } else {
        fdata.israbattabs.reset();
        fdata.rabattperc.reset();
    }
    RecalcRabatt();
    AutoSave();
}

// Mirror of SetRabattAbs: the percentage leads, and clearing it takes the amount along.
void TArtInvoiceOptPnlFr::SetRabattPerc(std::optional<double> v)
{
    fdata.rabattperc = v;
    if (v) {
        fdata.israbattabs = false;
    } else {
        fdata.israbattabs.reset();
        fdata.rabattabs.reset();
    }
    RecalcRabatt();
    AutoSave();
}

// The discount is held per price and does not depend on the quantity, so only the down payment has
// to be recalculated.
void TArtInvoiceOptPnlFr::SetMenge(std::optional<double> v)
{
    fdata.menge = v;
    RecalcAnzahlung();
    AutoSave();
}

// Ends without AutoSave, as does SetAnzahlPerc: FillOutputData writes no down payment amount to
// the item.
void TArtInvoiceOptPnlFr::SetAnzahl(std::optional<double> v)
{
    fdata.anzahl = v;
    if (v) {
        fdata.isanzahlperc = false;
    } else {
        fdata.isanzahlperc.reset();
        fdata.anzahlperc.reset();
    }
    RecalcAnzahlung();
}

void TArtInvoiceOptPnlFr::SetAnzahlPerc(std::optional<double> v)
{
    fdata.anzahlperc = v;
    if (v) {
        fdata.isanzahlperc = true;
    } else {
        fdata.isanzahlperc.reset();
        fdata.anzahl.reset();
    }
    RecalcAnzahlung();
}

// The down payment flag goes into the item at once, and not with the next save. Enabling the two
// edits and the recalculation follow the state of the button.
void TArtInvoiceOptPnlFr::AnzahlungClick()
{
    RAnzRight->setEnabled(btnAnzahlung->isChecked());
    // A down payment means the goods are not taken along now.
    if (btnAnzahlung->isChecked() && btnMithnahme->isChecked()) {
        // setChecked does not run LieferartClick, so flieferart has to be set here as well; button
        // and field would otherwise disagree.
        flieferart = TVerkaufLieferArt::vlaAbholung;
        btnAbholung->setChecked(true);
    }
    if (fitem)
        fitem->fIsAnzahlung = btnAnzahlung->isChecked();
    RecalcAnzahlung();
}

// Return in the calculator takes over the area and scrolls back up. Just blank edits bring the
// message; if Flaeche yields nothing for the typed text, the quantity stays as it was.
void TArtInvoiceOptPnlFr::FlaecheReturn()
{
    if (editLaenge->text().trimmed().isEmpty() || editBreite->text().trimmed().isEmpty()) {
        Questions().ShowMessage(QStringLiteral("Bitte Länge/Breite eingeben."),
                                QStringLiteral("Info"));
        return;
    }
    editLaenge->clearFocus();
    editBreite->clearFocus();
    FIsFlaecheMenge = true;
    if (const auto m = ArtInvoiceOptRules::Flaeche(editLaenge->text(), editBreite->text()))
        SetMenge(m);
    VertScrollBox1->verticalScrollBar()->setValue(0);
}

// Takes the tapped kind over and asks the server which branch and store belong to it and the
// article. The number drawn here is compared twice, in the queued step and in the answer, so of
// several quick taps the last one counts.
void TArtInvoiceOptPnlFr::LieferartClick(TVerkaufLieferArt art)
{
    if (!fitem)
        return;
    const quint64 seq = ++flieferartSeq;
    const int artnr = fitem->artnr;
    QPointer<TArtInvoiceOptPnlFr> self(this);
    // After the button group has settled on the pressed button.
    QMetaObject::invokeMethod(
            this,
            [self, art, seq, artnr] {
                if (!self || seq != self->flieferartSeq)
                    return;
                // The kind is taken over before the server is asked, so it stands even when no
                // branch and store are found for it.
                self->flieferart = art;
                self->Call<TPnlFilLagerAnswer>(
                        [art, artnr](int) {
                            auto a = std::make_unique<TPnlFilLagerAnswer>();
                            a->found = ClientModule2->GetVerkaufMethodsDMClient()
                                               ->TryGetFilialeAndLager(int(art), artnr, a->filiale,
                                                                       a->lager);
                            return a;
                        },
                        [self, seq](TPnlFilLagerAnswer *a) {
                            // An answer for an earlier tap must not undo the user's later
                            // choice.
                            if (self && a && a->found && seq == self->flieferartSeq)
                                self->FilLagerSelFr1->SetFilLager(a->filiale, a->lager);
                        },
                        QStringLiteral("TryGetFilialeAndLager"));
            },
            Qt::QueuedConnection);
}

// Asks the server for the minimum price and judges the position when the answer comes. Needs a
// position, which both callers test. Exactly one of done and failed follows, except when the panel
// is gone or shows another position: then neither is called.
void TArtInvoiceOptPnlFr::CheckMinimum(std::function<void(bool, const QString &)> done,
                                       std::function<void()> failed)
{
    // Copied here because the worker runs later and must not read the panel, whose values may
    // change meanwhile.
    const quint64 seq = fpositionSeq;
    const int artnr = fitem->artnr;
    const double ekpreis = fitem->einkaufpreis;
    const double menge = fdata.menge.value_or(0);
    const double datum = fDatum;
    const QVariant kunde = fKundeNr.GetAsVariant();
    QPointer<TArtInvoiceOptPnlFr> self(this);
    Call<TPnlMinPreisAnswer>(
            [artnr, ekpreis, menge, datum, kunde](int) {
                auto a = std::make_unique<TPnlMinPreisAnswer>();
                const TNullableInteger kundnr(kunde);
                const auto min = ClientModule2->GetVerkaufMethodsDMClient()->GetMinPreis(
                        artnr, ekpreis, menge, datum, &kundnr);
                // A missing answer and one marked as null both leave the minimum empty.
                if (min && !min->fisnull)
                    a->minimum = min->fvalue;
                return a;
            },
            [self, seq, done](TPnlMinPreisAnswer *a) {
                // The answer belongs to the position asked about: applied to another one it
                // would pass or refuse the wrong price.
                if (!self || !a || seq != self->fpositionSeq)
                    return;
                // Price and discount are read when the answer arrives, so input made while waiting
                // is judged too.
                const bool ok = ArtInvoiceOptRules::IsPreisOK(a->minimum,
                                                              self->fdata.rabattperc.value_or(0),
                                                              self->fdata.vkpreis.value_or(0));
                // The refusal text reads the minimum without a test, so IsPreisOK has to accept a
                // position that has none.
                done(ok, ok ? QString() : ArtInvoiceOptRules::UnterMindestpreis(*a->minimum));
            },
            [self, failed](const Exception &e) {
                if (!self)
                    return;
                self->ExceptionHandling(e);
                if (failed)
                    failed();
            },
            QStringLiteral("GetMinPreis"));
}

void TArtInvoiceOptPnlFr::AutoSave()
{
    // Does nothing while a position is loading, which is why Init holds fInitialization over its
    // own changes.
    if (!fIsAutosave || fInitialization || !fitem)
        return;
    QPointer<TArtInvoiceOptPnlFr> self(this);
    CheckMinimum([self](bool ok, const QString &error) {
        // Leaving the focused edit emits its editingFinished, so a value still being typed reaches
        // fdata before FillOutputData copies it.
        if (QWidget *focused = self->focusWidget())
            focused->clearFocus();
        if (!ok) {
            if (self->AutoSaveFail)
                self->AutoSaveFail(error);
            return;
        }
        self->FillOutputData();
        if (self->AutoSaveSuccess)
            self->AutoSaveSuccess(self->FIsFlaecheMenge,
                                  ArtInvoiceOptRules::FlaechenText(self->editLaenge->text(),
                                                                   self->editBreite->text()));
        // Cleared after a successful save only; a refused one keeps the mark for the next attempt.
        self->FIsFlaecheMenge = false;
    });
}

// The explicit save: unlike AutoSave it does not depend on fIsAutosave and reports through the
// given callbacks. A price below the minimum hands its text to callbackFail.
void TArtInvoiceOptPnlFr::SaveData(std::function<void()> callbackSucces,
                                   std::function<void(QString)> callbackFail)
{
    if (!fitem)
        return;
    FillOutputData();
    QPointer<TArtInvoiceOptPnlFr> self(this);
    CheckMinimum(
            [self, callbackSucces, callbackFail](bool ok, const QString &error) {
                if (!ok) {
                    if (callbackFail)
                        callbackFail(error);
                    return;
                }
                // Written a second time, so that input made while the server was being asked also
                // gets into the item.
                self->FillOutputData();
                if (callbackSucces)
                    callbackSucces();
            },
            // The failure was shown; an empty text tells the caller that nothing was saved.
            [callbackFail] {
                if (callbackFail)
                    callbackFail(QString());
            });
}

// Moves the panel's values into the item; an empty value is written as a null variant and so
// clears what the item held. Quantity, price and discount take the reverse path in Init.
void TArtInvoiceOptPnlFr::FillOutputData()
{
    if (!fitem)
        return;
    fitem->SetFiliale(FilLagerSelFr1->GetFilID());
    fitem->SetLager(FilLagerSelFr1->GetLagerID());
    fitem->Setpreis(fdata.vkpreis ? QVariant(*fdata.vkpreis) : QVariant());
    fitem->SetMenge(fdata.menge ? QVariant(*fdata.menge) : QVariant());
    // A discount typed as an amount turns this flag off; in the other cases it is left as the item
    // had it.
    if (fdata.israbattabs.value_or(false))
        fitem->rabattdruckprozent = false;
    // The item is given the percentage alone; Init derives the amount from it again when the
    // position is next opened.
    fitem->Setrabatt(fdata.rabattperc ? QVariant(*fdata.rabattperc) : QVariant());
    fitem->SetLieferArtTyp(flieferart);
    fitem->Bez = DescriptionEdit->text();
}
