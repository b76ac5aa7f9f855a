// The picking screen's form, its start, the resume, the choice of the tab from each answer, the
// start of a mode, the counters, leaving and the reset of the picking state.

#include "app/logistics/KommissionFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/GruppenSelFr.h"
#include "app/logistics/KommissionWidgets.h"
#include "app/logistics/LogistikFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Carries the answer of one Call. The first lambda creates and fills it, and the answer lambda
// gets a plain pointer that it only borrows, so anything needed longer has to be copied out there.
// The table belongs to this object.
struct TKommResumeObj
{
    std::unique_ptr<MemTable> ds;
    int kommState = 0;
    // Minus one means that the answer names no mode; LoadPreviousStateIfAny then leaves FTyp as it
    // is.
    int currenttyp = -1;
    bool ismultimepo = false;
    bool ispickliste = false;
};

// Holds the table of open order counts. Its columns are named by the number of a mode, plus one
// called "total", see KommColumnOf and TypColumn.
struct TKommCountObj
{
    std::unique_ptr<MemTable> ds;
};

struct TKommIntObj
{
    int inval = 0;
};

// Also serves as an empty receipt: DoKommDelete returns it untouched just to say that the call
// came through.
struct TKommBoolObj
{
    bool val = false;
};

QPushButton *KommButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

// The caption is scaled from the label's own font, so it follows the platform's text size: 10
// points become 8.5. This needs a font set in points, since Qt reports -1 as the point size of a
// font set in pixels.
QLabel *KommCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

// Word wrap lets a long article name or recipient grow downwards instead of forcing the page wider
// than a handheld's screen.
QLabel *KommValue(QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The article rows of the two confirmation tabs: caption and value, one per row.
QWidget *KommArticleRows(QWidget *parent,
                         std::initializer_list<std::pair<const char *, QLabel **>> rows)
{
    auto *box = new QWidget(parent);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Each pair holds the address of a label member, which is filled here, so the caller can use
    // its members as soon as this returns. Row 1, the second one, is set bold; in both callers
    // that is "Artikel", so putting a row before it would move the emphasis.
    for (const auto &[caption, value] : rows) {
        *value = KommValue(box, row == 1);
        grid->addWidget(KommCaption(QString::fromUtf8(caption), box), row, 0);
        // The row number is raised only here, after the caption has used it, so caption and value
        // share one grid row.
        grid->addWidget(*value, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// The count table names its columns by the enum's number: a mode with the value 5 reads column
// "5". Renumbering TUmlagerungTyp would therefore read the wrong counts without any error.
QString KommColumnOf(TUmlagerungTyp typ)
{
    return QString::number(int(typ));
}

} // namespace

TKommissionFr::TKommissionFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fScans(new TScanCodeQueue(
              this, [this](const QString &text) { ProcessInput(text, fScans->CurrentFinish()); }))
{
    // The queue's callback uses fScans only when an input is processed, so it may be set up before
    // the member itself is filled. BuildForm comes afterwards because the input line it connects
    // hands its text to that queue.
    activeGroup = TVelkoraGroup::AllesGroup();
    BuildForm();
    // The shortage strip exists only once BuildForm has run, hence the order. It starts hidden and
    // appears only when something shows it.
    RFehlbestStatus->hide();
}

TKommissionFr::~TKommissionFr() = default;

// --- Form ----------------------------------------------------------------------------------------

void TKommissionFr::BuildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // SetTab and Tab cast between TOuterTab and the stack's index, so the order of the addWidget
    // calls below must match the enum. The menu is index 0, the main page 1, the confirmation 5
    // and the pick lists 12. A page inserted in the middle without the same change in the enum
    // shifts all the later tabs.
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->addWidget(BuildMenu());
    TabControl1->addWidget(BuildMain());
    // BuildTileTab receives the addresses of the button members. The connects at the end of this
    // method use those members and must therefore stay behind the building of all tabs.
    TabControl1->addWidget(BuildTileTab(QStringLiteral("Spediteure"), flowLaySpedition,
                                        {{&RZuruck, QStringLiteral("Zurück")},
                                         {&RAuswahlen, QStringLiteral("Auswählen")},
                                         {&RAlleSped, QStringLiteral("Alle")},
                                         {&RStartKomm, QStringLiteral("Start Kommissionierung")}}));
    TabControl1->addWidget(
            BuildTileTab(QStringLiteral("Filialen"), flowLayFil,
                         {{&Rectangle9, QStringLiteral("Zurück")},
                          {&Rectangle10, QStringLiteral("Auswählen")},
                          {&Rectangle11, QStringLiteral("Alle")},
                          {&RStartKommFil, QStringLiteral("Start Kommissionierung")}}));
    TabControl1->addWidget(BuildAbholEinzel());
    TabControl1->addWidget(BuildConfirmation());
    TabControl1->addWidget(BuildTileTab(QStringLiteral("Personal"), flowPersonals,
                                        {{&Rectangle30, QStringLiteral("Zurück")},
                                         {&Rectangle31, QStringLiteral("Auswählen")},
                                         {&Rectangle32, QStringLiteral("Alle")}}));
    TabControl1->addWidget(BuildBoxReg());
    TabControl1->addWidget(BuildPreUebergabe());
    TabControl1->addWidget(BuildMultiFilialEAN());
    TabControl1->addWidget(BuildMultiFilialMain());
    TabControl1->addWidget(BuildESL());
    TabControl1->addWidget(
            BuildTileTab(QStringLiteral("Picklisten"), flowLayoutPickliste,
                         {{&Rectangle63, QStringLiteral("Zurück")},
                          {&RPicklisteAuswahl, QStringLiteral("Auswählen")},
                          {&Rectangle65, QStringLiteral("Alle")},
                          {&Rectangle66, QStringLiteral("Start Kommissionierung")}}));
    outer->addWidget(TabControl1, 1);

    // The bottom info bar, under every tab.
    RBottomInfo = new QWidget(this);
    RBottomInfo->setObjectName(QStringLiteral("RBottomInfo"));
    RBottomInfo->setAutoFillBackground(true);
    auto *info = new QHBoxLayout(RBottomInfo);
    const int pad = Style::Metrics().padding;
    info->setContentsMargins(pad, pad / 2, pad, pad / 2);
    Glyph5 = new QLabel(RBottomInfo);
    Glyph5->setAlignment(Qt::AlignCenter);
    txtKommArt = KommValue(RBottomInfo);
    Text8 = KommCaption(QStringLiteral("Offene Fahrbefehle"), RBottomInfo);
    RGlyphSumme = new QLabel(QStringLiteral("\u03A3"), RBottomInfo);
    txtAnzahlPalette = KommValue(RBottomInfo, true);
    // A lined sheet for the documents' count: a sign the devices' fonts all carry (the page
    // sign of the newer emoji blocks showed as an empty box).
    RGlyphDoc = new QLabel(QStringLiteral("\u25A4"), RBottomInfo);
    txtKommMengeBeleg = KommValue(RBottomInfo, true);
    info->addWidget(Glyph5);
    info->addWidget(txtKommArt, 1);
    info->addWidget(Text8);
    info->addWidget(RGlyphSumme);
    info->addWidget(txtAnzahlPalette);
    info->addWidget(RGlyphDoc);
    info->addWidget(txtKommMengeBeleg);
    outer->addWidget(RBottomInfo);
    // A plain widget has no clicked signal, so eventFilter watches the bar and turns a mouse
    // release on it into BottomInfoClick.
    RBottomInfo->installEventFilter(this);

    for (QPushButton *back : {RZuruck, Rectangle9, Rectangle30, Rectangle63})
        connect(back, &QPushButton::clicked, this, &TKommissionFr::ZurueckClick);
    // The four tile tabs share one slot. The pressed button is captured by value and handed over,
    // so that the slot can tell which tab's selection is meant.
    for (QPushButton *choose : {RAuswahlen, Rectangle10, Rectangle31, RPicklisteAuswahl})
        connect(choose, &QPushButton::clicked, this,
                [this, choose] { ChooseSelectedItemsClick(choose); });
    // Pairs each "Alle" button with the tile container it acts on. The containers are members that
    // get their value while the tabs are built, so this table can't be set up any earlier.
    const std::pair<QPushButton *, QWidget *> alle[] = {{RAlleSped, flowLaySpedition},
                                                        {Rectangle11, flowLayFil},
                                                        {Rectangle32, flowPersonals},
                                                        {Rectangle65, flowLayoutPickliste}};
    for (const auto &entry : alle) {
        // The pointer is copied out first because the table is a local array: a lambda holding a
        // reference to the entry would outlive it.
        QWidget *container = entry.second;
        connect(entry.first, &QPushButton::clicked, this,
                [this, container] { AlleClick(container); });
    }
    connect(RStartKomm, &QPushButton::clicked, this, &TKommissionFr::StartKommClick);
    connect(RStartKommFil, &QPushButton::clicked, this, &TKommissionFr::StartKommFilClick);
    connect(Rectangle66, &QPushButton::clicked, this, &TKommissionFr::PicklisteStartClick);

    // An empty Enter is refused at once; only "Automatisch" sends an empty input.
    connect(EInput, &QLineEdit::returnPressed, this, [this] {
        const QString code = EInput->text();
        // The text is copied and the field emptied before anything is processed, so the next scan
        // starts in an empty line even while this one still waits in the queue. Otherwise two
        // codes could run together into one.
        EInput->clear();
        if (code.isEmpty())
            ShowError(QStringLiteral("Eingabe ist leer."));
        else
            fScans->Enter(code);
    });
}

// Builds one menu line as a row widget holding the button and its count label, and keeps both in
// the item. Init later reaches the row through the button's parentWidget, so the button has to
// stay a direct child of the row; wrapping it once more would leave the count visible on a hidden
// mode.
void TKommissionFr::AddModeItem(QVBoxLayout *layout, TModeItem &item, const QString &caption,
                                const QString &right, bool landed, std::function<void()> onTap)
{
    auto *row = new QWidget(layout->parentWidget());
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    item.button = KommButton(caption, row);
    item.button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 12px;"));
    item.count = KommValue(row, true);
    item.count->setMinimumWidth(40);
    item.count->setAlignment(Qt::AlignCenter);
    item.right = right;
    item.landed = landed;
    h->addWidget(item.button, 1);
    h->addWidget(item.count);
    layout->addWidget(row);
    connect(item.button, &QPushButton::clicked, this, std::move(onTap));
    // The rows start hidden, and Init shows those the user has the right for. When Init refuses
    // the whole screen, none of them ever becomes visible.
    row->setVisible(false);
}

// The calls below set the order of the menu. Each passes the name of the right that Init asks for,
// so a mode can be withheld from a user without touching the others, even where two modes share
// the same order type.
QWidget *TKommissionFr::BuildMenu()
{
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad, pad, pad, pad);
    AddModeItem(layout, lbiEPO, QStringLiteral("EPO Einpositionsauftrag"),
                QStringLiteral("Logi_Komm_Komm_EPO"), true, [this] { EPOClick(); });
    AddModeItem(layout, lbiMEPO, QStringLiteral("MEPO Mehrpositionsauftrag"),
                QStringLiteral("Logi_Komm_Komm_MEPO"), true, [this] { MEPOClick(); });
    AddModeItem(layout, lbiMultiMepo, QStringLiteral("MULTI-MEPO Mehrpositionsauftrag mit Boxen"),
                QStringLiteral("Logi_Komm_Komm_MULTIMEPO"), true, [this] { MultiMepoClick(); });
    AddModeItem(layout, lbiPickliste, QStringLiteral("EPO/MEPO Sammelkommissionierung"),
                QStringLiteral("Logi_Komm_Komm_EPOMEPO"), true, [this] { PicklisteClick(); });
    AddModeItem(layout, lbiFilum, QStringLiteral("Filialumlagerung"),
                QStringLiteral("Logi_Komm_Komm_FILIAL"), true, [this] { FilumClick(); });
    AddModeItem(layout, lbiFilialMulti, QStringLiteral("MULTI-Filialumlagerung mit Boxen"),
                QStringLiteral("Logi_Komm_Komm_MULTIFIL"), true, [this] { FilialMultiClick(); });
    AddModeItem(layout, lbiAbholungen, QStringLiteral("Abholungen"),
                QStringLiteral("Logi_Komm_Komm_Abhol"), true, [this] { AbholungenClick(); });
    AddModeItem(layout, lbiAbholungenEinzel, QStringLiteral("Abholung Einzelbeleg"),
                QStringLiteral("Logi_Komm_Komm_AbholEinzel"), true,
                [this] { AbholungenEinzelClick(); });
    AddModeItem(layout, lbiRucksendung, QStringLiteral("Rücksendung"),
                QStringLiteral("Logi_Komm_Komm_Rueck"), true, [this] { RucksendungClick(); });
    layout->addStretch(1);
    auto *close = KommButton(QStringLiteral("Schließen"), page);
    close->setObjectName(QStringLiteral("menuSchliessen"));
    connect(close, &QPushButton::clicked, this, [] { Host().CloseFree(); });
    layout->addWidget(close);
    return page;
}

QWidget *TKommissionFr::BuildMain()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(TabControl1);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    // Only the content scrolls. The button bar is added to the page's own layout further down and
    // so stays on the screen however long the article's data gets.
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);
    scroll->setWidget(content);
    pageLayout->addWidget(scroll, 1);

    // Top bar: pallet and recipient, quantity, priority.
    auto *top = new QHBoxLayout;
    auto *palette = new QVBoxLayout;
    txtKomissionPalette = KommValue(content, true);
    txtEmpfaenger = KommValue(content);
    palette->addWidget(txtKomissionPalette);
    palette->addWidget(txtEmpfaenger);
    top->addLayout(palette, 1);
    Rectangle6 = new QFrame(content);
    Rectangle6->setFrameShape(QFrame::StyledPanel);
    auto *anzahl = new QHBoxLayout(Rectangle6);
    anzahl->setContentsMargins(pad, 0, pad, 0);
    txtAnzahl = KommValue(Rectangle6, true);
    QFont big = txtAnzahl->font();
    // The quantity is enlarged relative to the platform's font, from 10 to 16 points for example,
    // to be readable at arm's length.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    txtAnzahl->setFont(big);
    anzahl->addWidget(txtAnzahl);
    anzahl->addWidget(KommCaption(QStringLiteral("Stck"), Rectangle6));
    top->addWidget(Rectangle6);
    glyPriority = new QLabel(content);
    glyPriority->setAlignment(Qt::AlignCenter);
    top->addWidget(glyPriority);
    layout->addLayout(top);

    LTopCaption = KommValue(content, true);
    layout->addWidget(LTopCaption);
    auto *input = new QHBoxLayout;
    RBoxName = new QWidget(content);
    auto *box = new QHBoxLayout(RBoxName);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(KommCaption(QStringLiteral("Box"), RBoxName));
    txtBox = KommValue(RBoxName, true);
    box->addWidget(txtBox);
    input->addWidget(RBoxName);
    EInput = new QLineEdit(content);
    EInput->setObjectName(QStringLiteral("EInput"));
    EInput->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard = EInput->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    // OnShownFrame switches off the automatic keyboard for this screen, because the codes usually
    // come from the scanner. This icon is the way to call it up for typing by hand.
    connect(keyboard, &QAction::triggered, this, [this] { DirectKeyboardToggleHandler(EInput); });
    input->addWidget(EInput, 1);
    Rectangle49 = KommButton(QStringLiteral("Kamera"), content);
    input->addWidget(Rectangle49);
    RAutoPalette = KommButton(QStringLiteral("Automatisch"), content);
    input->addWidget(RAutoPalette);
    layout->addLayout(input);

    // SetInfo casts TInfoTab to this stack's index, so the pages must be added in the enum's
    // order: article 0, not found 1, message 2, error 3, empty 4, handover 5.
    tabInfo = new QStackedWidget(content);
    // tiArtikel
    auto *artikel = new QWidget(tabInfo);
    auto *a = new QVBoxLayout(artikel);
    a->setContentsMargins(0, 0, 0, 0);
    txtArtNr = KommValue(artikel);
    txtFabrikat = KommValue(artikel, true);
    a->addWidget(txtArtNr);
    a->addWidget(txtFabrikat);
    Rectangle7 = new QWidget(artikel);
    auto *beh = new QHBoxLayout(Rectangle7);
    beh->setContentsMargins(0, 0, 0, 0);
    beh->addWidget(KommCaption(QStringLiteral("Paletten/Behälter-Nr."), Rectangle7));
    txtBehaelter = KommValue(Rectangle7, true);
    beh->addWidget(txtBehaelter, 1);
    a->addWidget(Rectangle7);
    RQuellPlatz = new QFrame(artikel);
    RQuellPlatz->setObjectName(QStringLiteral("RQuellPlatz"));
    RQuellPlatz->setFrameShape(QFrame::StyledPanel);
    RQuellPlatz->setMinimumHeight(Style::Metrics().touchTarget);
    auto *platz = new QVBoxLayout(RQuellPlatz);
    platz->setContentsMargins(pad, 0, pad, 0);
    platz->addWidget(KommCaption(QStringLiteral("Lagerplatz"), RQuellPlatz));
    txtLagerplatz = KommValue(RQuellPlatz, true);
    platz->addWidget(txtLagerplatz);
    // The frame has no click signal either; eventFilter turns a release on it into
    // QuellPlatzClick.
    RQuellPlatz->installEventFilter(this);
    a->addWidget(RQuellPlatz);
    auto *grid = new QGridLayout;
    txtEANAsi = KommValue(artikel);
    txtArtKat = KommValue(artikel);
    txtFarbe = KommValue(artikel);
    grid->addWidget(KommCaption(QStringLiteral("EAN"), artikel), 0, 0);
    grid->addWidget(txtEANAsi, 0, 1);
    grid->addWidget(KommCaption(QStringLiteral("Warengruppe"), artikel), 1, 0);
    grid->addWidget(txtArtKat, 1, 1);
    grid->addWidget(KommCaption(QStringLiteral("Farbe"), artikel), 2, 0);
    grid->addWidget(txtFarbe, 2, 1);
    grid->setColumnStretch(1, 1);
    a->addLayout(grid);
    RFehlbestStatus = new QFrame(artikel);
    RFehlbestStatus->setStyleSheet(QStringLiteral("background-color: #FFE4B5;"));
    auto *fehl = new QHBoxLayout(RFehlbestStatus);
    fehl->addWidget(new QLabel(QStringLiteral("Fehlbestand"), RFehlbestStatus));
    txtFehlBestand = KommValue(RFehlbestStatus, true);
    fehl->addWidget(txtFehlBestand);
    fehl->addWidget(new QLabel(QStringLiteral("Stck"), RFehlbestStatus));
    fehl->addStretch(1);
    a->addWidget(RFehlbestStatus);
    RBestand = new QWidget(artikel);
    auto *bestand = new QHBoxLayout(RBestand);
    bestand->setContentsMargins(0, 0, 0, 0);
    txtBestande = KommValue(RBestand);
    bestand->addWidget(txtBestande);
    a->addWidget(RBestand);
    txtHinweis = KommValue(artikel);
    txtHinweis->setObjectName(QStringLiteral("txtHinweis"));
    txtHinweis->setFrameShape(QFrame::StyledPanel);
    a->addWidget(txtHinweis);
    a->addStretch(1);
    tabInfo->addWidget(artikel);
    // tiNotFound, tiOKMessage, tiError, tiEmpty
    tabInfo->addWidget(new QWidget(tabInfo));
    auto *okMessage = new QWidget(tabInfo);
    auto *okLayout = new QVBoxLayout(okMessage);
    okLayout->setContentsMargins(0, 0, 0, 0);
    Text9 = KommValue(okMessage, true);
    Text9->setAlignment(Qt::AlignCenter);
    Text9->setStyleSheet(QStringLiteral("color: #228B22;"));
    okLayout->addWidget(Text9);
    RESL = KommButton(QStringLiteral("ESL Zuordnung"), okMessage);
    RESL->setObjectName(QStringLiteral("RESL"));
    okLayout->addWidget(RESL);
    okLayout->addStretch(1);
    tabInfo->addWidget(okMessage);
    // These blank pages show nothing, but they hold the positions 3 and 4. Without them the
    // handover page would slip from 5 to 3 and SetInfo would open the wrong one.
    tabInfo->addWidget(new QWidget(tabInfo));
    tabInfo->addWidget(new QWidget(tabInfo));
    // tiUbergabe
    auto *ueber = new QWidget(tabInfo);
    auto *u = new QVBoxLayout(ueber);
    u->setContentsMargins(0, 0, 0, 0);
    RUeberLiefer = KommValue(ueber, true);
    RUeberLiefer->setText(QStringLiteral("Bitte Übergabeplatz für Lieferungen anfahren."));
    RUeberAbhol = KommValue(ueber, true);
    RUeberAbhol->setText(QStringLiteral("Bitte Übergabeplatz für Abholungen anfahren"));
    RUeberKeineWiteren = KommValue(ueber);
    RUeberKeineWiteren->setText(
            QStringLiteral("Keine weiteren offenen Kommissionieraufträge vorhanden "));
    RParkedFahrbefehle = KommValue(ueber);
    RParkedFahrbefehle->setText(
            QStringLiteral("Es wurden nicht alle Artikel des Belegs kommissioniert."));
    RParkedFahrbefehle->setStyleSheet(QStringLiteral("color: #FF4500;"));
    RArtikelAlreadyInLP = KommValue(ueber);
    RArtikelAlreadyInLP->setStyleSheet(QStringLiteral("color: #FF4500;"));
    chbWaren = new QCheckBox(QStringLiteral("Übergabe an AP + sofortige Warenausgabe"), ueber);
    lvBoxesStatus = new QListWidget(ueber);
    lvBoxesStatus->setObjectName(QStringLiteral("lvBoxesStatus"));
    lvBoxesStatus->setWordWrap(true);
    lvBoxesStatus->setMinimumHeight(3 * Style::Metrics().touchTarget);
    connect(lvBoxesStatus, &QListWidget::itemClicked, this, &TKommissionFr::BoxStatusTapped);
    // The list's type is spelled out because its entries are of different classes, labels and a
    // check box; the compiler could not deduce a common pointer type by itself.
    for (QWidget *w :
         std::initializer_list<QWidget *>{RUeberLiefer, RUeberAbhol, RUeberKeineWiteren,
                                          RParkedFahrbefehle, RArtikelAlreadyInLP, chbWaren})
        u->addWidget(w);
    u->addWidget(lvBoxesStatus, 1);
    u->addStretch(1);
    tabInfo->addWidget(ueber);
    layout->addWidget(tabInfo, 1);
    // Connected only after all pages are in, because a stacked widget already emits currentChanged
    // when it gets its first page, and the hints would then run on a half-built form. The signal
    // comes only on a real change: setting the page that is already showing does not refresh the
    // hints.
    connect(tabInfo, &QStackedWidget::currentChanged, this, [this] { UbergabeHints(); });

    // The bottom button bar.
    RNav = new QWidget(page);
    RNav->setObjectName(QStringLiteral("RNav"));
    auto *nav = new QGridLayout(RNav);
    nav->setContentsMargins(pad, pad / 2, pad, pad / 2);
    nav->setSpacing(pad / 2);
    RFehlbestand = new TKommNavButton(QStringLiteral("Fehlbestand"), RNav);
    RSchliessen = new TKommNavButton(QStringLiteral("Schließen"), RNav);
    RUeberspringen = new TKommNavButton(QStringLiteral("Überspringen Nächster Artikel"), RNav);
    // "Palette voll" and "Lagerplatz ist leer" share a single cell of the bar. Which one can be
    // pressed depends on the page chosen in this small stack.
    tcVollOrLeer = new QStackedWidget(RNav);
    // With the width hint ignored, the longer caption of the two stacked buttons can't make its
    // column wider than the other three.
    tcVollOrLeer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    RUebergabe = new TKommNavButton(QStringLiteral("Palette voll Übergabeplatz"), tcVollOrLeer);
    RLPLeer = new TKommNavButton(QStringLiteral("Lagerplatz ist leer"), tcVollOrLeer);
    tcVollOrLeer->addWidget(RUebergabe);
    tcVollOrLeer->addWidget(RLPLeer);
    REPOP = new TKommNavButton(QStringLiteral("Blinken"), RNav);
    RArtInfo = new TKommNavButton(QStringLiteral("Artikelinformation"), RNav);
    RFreigegeben = new TKommNavButton(QStringLiteral("Parken"), RNav);
    RBoxVoll = new TKommNavButton(QStringLiteral("Box voll"), RNav);
    const QList<QWidget *> navButtons{RFehlbestand, RUeberspringen, tcVollOrLeer, RFreigegeben,
                                      REPOP,        RArtInfo,       RBoxVoll,     RSchliessen};
    // Spreads the buttons row by row over four columns. Number 5, the article information, lands
    // in row 5 / 4 = 1 and column 5 % 4 = 1; the close button is number 7 and ends up at the right
    // of the second row.
    for (int i = 0; i < navButtons.size(); ++i)
        nav->addWidget(navButtons[i], i / 4, i % 4);
    // Equal stretch keeps the four columns the same width whatever the captions say.
    for (int column = 0; column < 4; ++column)
        nav->setColumnStretch(column, 1);
    pageLayout->addWidget(RNav);

    connect(RAutoPalette, &QPushButton::clicked, this, &TKommissionFr::AutoPaletteClick);
    connect(Rectangle49, &QPushButton::clicked, this, &TKommissionFr::CameraClick);
    connect(RFehlbestand, &QPushButton::clicked, this, &TKommissionFr::FehlbestandClick);
    connect(RLPLeer, &QPushButton::clicked, this, &TKommissionFr::LPLeerClick);
    connect(RUeberspringen, &QPushButton::clicked, this, &TKommissionFr::UeberspringenClick);
    connect(RFreigegeben, &QPushButton::clicked, this, &TKommissionFr::FreigegebenClick);
    connect(RUebergabe, &QPushButton::clicked, this, &TKommissionFr::UebergabeClick);
    connect(RSchliessen, &QPushButton::clicked, this, &TKommissionFr::SchliessenClick);
    connect(RArtInfo, &QPushButton::clicked, this, &TKommissionFr::ArtInfoClick);
    connect(REPOP, &QPushButton::clicked, this, &TKommissionFr::EPOPClick);
    connect(RBoxVoll, &QPushButton::clicked, this, &TKommissionFr::BoxVollClick);
    return page;
}

// The page shown after a confirmed article while picking goes on. KommArticleRows fills the label
// members passed here, and the values are written into them elsewhere. "Palette voll" leads to the
// same UebergabeClick as the button on the main page, so the handover has one entry for both.
QWidget *TKommissionFr::BuildConfirmation()
{
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    auto *ok = KommValue(page, true);
    ok->setText(QStringLiteral("Artikel erfolgreich bestätigt."));
    ok->setStyleSheet(QStringLiteral("color: #228B22;"));
    layout->addWidget(ok);
    layout->addWidget(KommArticleRows(page, {{"Palette", &txtKommissionPalette2},
                                             {"Artikel", &txtFabrikat2},
                                             {"Art.-Nr.", &txtArtNr2},
                                             {"Menge", &txtAnzahl2},
                                             {"EAN", &txtEAN2},
                                             {"Warengruppe", &txtArtKat2},
                                             {"Box", &txtBox2}}));
    Rectangle25 = new QWidget(page);
    auto *beh = new QHBoxLayout(Rectangle25);
    beh->setContentsMargins(0, 0, 0, 0);
    beh->addWidget(KommCaption(QStringLiteral("Paletten/Behälter-Nr."), Rectangle25));
    txtBehaelter2 = KommValue(Rectangle25, true);
    beh->addWidget(txtBehaelter2, 1);
    layout->addWidget(Rectangle25);
    layout->addStretch(1);
    RPaletteVoll2 = KommButton(QStringLiteral("Palette voll Übergabeplatz"), page);
    RNextArtikel2 = KommButton(QStringLiteral("Nächster Artikel"), page);
    layout->addWidget(RPaletteVoll2);
    layout->addWidget(RNextArtikel2);
    connect(RPaletteVoll2, &QPushButton::clicked, this, &TKommissionFr::UebergabeClick);
    connect(RNextArtikel2, &QPushButton::clicked, this, &TKommissionFr::NextArtikelClick);
    return page;
}

// Built like the confirmation page but with labels of its own, so both can hold their texts at
// once. It offers no next article, only the handover.
QWidget *TKommissionFr::BuildPreUebergabe()
{
    auto *page = new QWidget(TabControl1);
    auto *layout = new QVBoxLayout(page);
    auto *ok = KommValue(page, true);
    ok->setText(QStringLiteral("Artikel erfolgreich bestätigt."));
    ok->setStyleSheet(QStringLiteral("color: #228B22;"));
    layout->addWidget(ok);
    layout->addWidget(KommArticleRows(page, {{"Palette", &Text59},
                                             {"Artikel", &txtFabrikatVP},
                                             {"Art.-Nr.", &txtArtnrVP},
                                             {"Menge", &txtAnzahlVP},
                                             {"Behälter", &txtBehaelterVP},
                                             {"Warengruppe", &txtArtKatVP},
                                             {"Box", &txtBoxVP}}));
    auto *none = KommValue(page, true);
    none->setText(QStringLiteral("Keine weiteren zu kommissionierenden Artikel."));
    layout->addWidget(none);
    layout->addStretch(1);
    RPreuebergabe = KommButton(QStringLiteral("Übergabe an VP"), page);
    layout->addWidget(RPreuebergabe);
    connect(RPreuebergabe, &QPushButton::clicked, this, &TKommissionFr::PreuebergabeClick);
    return page;
}

// Gives a tap to widgets that have no click signal. The event is only observed: the base class
// still gets it and decides about the return value, so the watched widgets go on working as usual.
bool TKommissionFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RQuellPlatz && event->type() == QEvent::MouseButtonRelease)
        QuellPlatzClick();
    if (watched == RBottomInfo && event->type() == QEvent::MouseButtonRelease)
        BottomInfoClick();
    // Any key released in the document number field marks the input as a single document.
    // AbholungenClick and ClearKommissionierungState take the mark back.
    if (watched == EBelegNr && event->type() == QEvent::KeyRelease)
        feinzelbeleg = true;
    return TVelkoraFr::eventFilter(watched, event);
}

void TKommissionFr::resizeEvent(QResizeEvent *event)
{
    // The base class goes first so that the new geometry is in place when the height of the tile
    // areas is worked out from it.
    TVelkoraFr::resizeEvent(event);
    RecalcFlowHeight();
}

void TKommissionFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    // Keeps the on-screen keyboard from popping up whenever the input line takes the focus, which
    // happens after every answer in ProcessData.
    SetVKShowMode(TVKShowMode::Never);
}

void TKommissionFr::OnHideFrame()
{
    // Undoes the setting of OnShownFrame. It goes back to Always and not to a remembered value, so
    // each hide must really pass here, or the next screen is left without its keyboard.
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

TKommissionFr::TOuterTab TKommissionFr::Tab() const
{
    return TOuterTab(TabControl1->currentIndex());
}

// Only switches the page. Buttons and texts that depend on the tab follow with UpdateLayout, which
// the caller has to run after its last change of state.
void TKommissionFr::SetTab(TOuterTab tab)
{
    TabControl1->setCurrentIndex(int(tab));
}

TKommissionFr::TInfoTab TKommissionFr::Info() const
{
    return TInfoTab(tabInfo->currentIndex());
}

void TKommissionFr::SetInfo(TInfoTab tab)
{
    tabInfo->setCurrentIndex(int(tab));
}

// The session's run number is unassigned until picking wrote it once; neither that nor null is
// a run.
bool TKommissionFr::HasRun() const
{
    // The first test asks whether the value was ever assigned, and only then is it dereferenced
    // for the null test, so the order of the two can't be swapped.
    const TSessionValue &nr = LogistikSettingsDM->Lagerkommissionierungnr;
    return nr && !nr->isNull();
}

// --- Arguments -----------------------------------------------------------------------------------

int TKommissionFr::GroupId() const
{
    // The root group has no number to send, so it travels as -1, together with the level -1 from
    // GroupLev. Both methods ask IsRootGroup and thus always send a matching pair.
    return activeGroup.IsRootGroup() ? -1 : activeGroup.GetIDNumber();
}

int TKommissionFr::GroupLev() const
{
    return activeGroup.IsRootGroup() ? -1 : activeGroup.flevel;
}

// Makes a new object for every call, owned by the caller. The request works on this copy, so a
// later change of the member does not reach a call already under way. ExcludedArg and
// LatestLagerPlatzArg follow the same pattern.
std::unique_ptr<TIntegerArray> TKommissionFr::TerminPersonalsArg() const
{
    return TIntegerArray::CreateFrom(terminpersonals);
}

std::unique_ptr<TIntegerArray> TKommissionFr::ExcludedArg() const
{
    return TIntegerArray::CreateFrom(FExcludedUmlags);
}

std::unique_ptr<TNullableInteger> TKommissionFr::LatestLagerPlatzArg() const
{
    return std::make_unique<TNullableInteger>(FLatestLagerPlatz);
}

std::unique_ptr<TNullableInteger> TKommissionFr::BelegNrArg() const
{
    const TSessionValue &nr = LogistikSettingsDM->BelegNr;
    // An unassigned number and a null one both go out as null, so the receiver doesn't have to
    // tell the two apart.
    return std::make_unique<TNullableInteger>(nr ? *nr : QVariant());
}

// Picks the count column for the bottom bar. The five modes listed have one of their own; any
// other value reads "total", among them lputUmlagerung, which ShowMenu sets, so the bar shows the
// overall number while the menu is open.
QString TKommissionFr::TypColumn() const
{
    switch (FTyp) {
    case TUmlagerungTyp::utEPO:
    case TUmlagerungTyp::utMEPO:
    case TUmlagerungTyp::utIntercompany:
    case TUmlagerungTyp::utAbholung:
    case TUmlagerungTyp::utRuecksendung:
        return KommColumnOf(FTyp);
    default:
        return QStringLiteral("total");
    }
}

bool TKommissionFr::IsFilialMulti() const
{
    // Both halves are needed: the flag is also set for MULTI-MEPO, and the type alone also fits
    // the plain branch transfer. Whoever sets one of them must have set the other before asking
    // here.
    return LogistikSettingsDM->IsMultiMepo && FTyp == TUmlagerungTyp::utIntercompany;
}

// --- Start and resume ----------------------------------------------------------------------------

void TKommissionFr::Refuse()
{
    ShowError(QStringLiteral("Sie haben dazu kein Recht."));
    // By the time the close runs, the user may have left or another screen may be in front. The
    // guarded pointer and the comparison with the current frame make sure that only this screen is
    // closed.
    QPointer<TKommissionFr> self(this);
    ThreadDM->XCall(this, [self] {
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
}

// Prepares the form for use: asks for the right, resets the local state, looks for an unfinished
// run and then shows the permitted menu rows. A refusal returns before any of this, so no request
// is sent and the input queue is never held.
void TKommissionFr::Init()
{
    // The logistics menu is not the only way here, so the screen asks for the right itself.
    if (!DAAL->HasAccess(QStringLiteral("Kommissionierung"))) {
        Refuse();
        return;
    }
    QPointer<TKommissionFr> self(this);
    Call<TKommBoolObj>(
            [](int) {
                auto res = std::make_unique<TKommBoolObj>();
                res->val = ClientModule2->GetLogistikMethodsDMClient()
                                   ->Blocklagerkommissionierung_bestaetigunglagerplatz();
                return res;
            },
            [self](TKommBoolObj *res) {
                if (self)
                    self->Blocklagerkommissionierung_bestaetigunglagerplatz = res->val;
            },
            QStringLiteral("TKommissionFr Blocklagerkommissionierung_bestaetigunglagerplatz"));
    // The place and the group are reset before the resume because its arguments are read from
    // them. The request thus goes out with a null place and with -1 for group and level.
    FLatestLagerPlatz = QVariant();
    activeGroup = TVelkoraGroup::AllesGroup();
    SetTab(tiMenu);
    SetInfo(tiEmpty);
    fShowEpop = false;
    // The resume is a step like a scan: scans typed meanwhile wait for it.
    fScans->Hold();
    // Whoever holds the queue must release it exactly once. LoadPreviousStateIfAny calls this
    // function after an answer as well as after an error; a path that forgot it would leave the
    // scanner dead until the screen is opened again.
    LoadPreviousStateIfAny([self] {
        if (self)
            self->fScans->Release();
    });
    txtMultiFilialEANDone->hide();
    // The parent is the row made by AddModeItem, so button and count appear or vanish together.
    // Rights are read on every Init, and a row shown earlier is hidden again if the right is gone.
    for (TModeItem *item : {&lbiEPO, &lbiMEPO, &lbiMultiMepo, &lbiPickliste, &lbiFilum,
                            &lbiFilialMulti, &lbiAbholungen, &lbiAbholungenEinzel, &lbiRucksendung})
        item->button->parentWidget()->setVisible(item->landed && DAAL->HasAccess(item->right));
}

// Asks the server whether a run is still open and lets ProcessData choose the tab from the answer.
// The arguments are read from the members here, before the call, so that the request itself
// doesn't touch the form.
void TKommissionFr::LoadPreviousStateIfAny(TFinish finish)
{
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    auto personal = TerminPersonalsArg();
    auto latest = LatestLagerPlatzArg();
    // The arrays are moved into shared pointers because a lambda that captures a unique_ptr can't
    // be copied.
    Call<TKommResumeObj>(
            [groupid, grouplev, personal = std::shared_ptr<TIntegerArray>(std::move(personal)),
             latest = std::shared_ptr<TNullableInteger>(std::move(latest))](int) {
                auto res = std::make_unique<TKommResumeObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->Kommisionierung(
                        res->kommState, groupid, grouplev, personal.get(), latest.get(),
                        res->currenttyp, res->ismultimepo, res->ispickliste);
                return res;
            },
            [self, finish](TKommResumeObj *res) {
                if (self) {
                    TLogistikSettingsDM &s = *LogistikSettingsDM;
                    s.IsPickliste = res->ispickliste;
                    // FTyp is set before ProcessData runs, because an empty table has no "typ"
                    // column value to take it from, and IsFilialMulti needs it a few lines below.
                    if (res->currenttyp != -1)
                        self->FTyp = TUmlagerungTyp(res->currenttyp);
                    const auto kind = KommisionDataTyp(res->kommState);
                    if (res->ds->IsEmpty() && kind == KommisionDataTyp::ktKommUmlagerung) {
                        // A run with nothing left to pick: its pallet waits for the handover.
                        self->IsPreUebergabe = false;
                        // Must come before IsFilialMulti, which reads this flag. For an ordinary
                        // run FUeberGeben then sends ProcessData into its handover branch. For a
                        // multi-branch run it is not set here, and unless a pallet is already
                        // known ProcessData ends at the branch's EAN tab.
                        s.IsMultiMepo = res->ismultimepo;
                        if (!self->IsFilialMulti())
                            self->FUeberGeben = true;
                    }
                    self->ProcessData(res->ds.get(), kind);
                }
                // Runs even if the form is gone, since the caller's function checks for itself
                // whether there is still something to release.
                if (finish)
                    finish();
            },
            [self, finish](const Exception &e) {
                if (self)
                    self->ExceptionHandling(e);
                if (finish)
                    finish();
            },
            QStringLiteral("TKommissionFr Kommisionierung"));
}

// Turns an answer into a tab. An empty transfer answer during a run means that everything is
// picked and leads to the handover; a filled one leads to the main page or to a choice still
// missing; anything else goes back to the multi-branch start or the menu. A null table counts as
// empty.
void TKommissionFr::ProcessData(MemTable *ds, KommisionDataTyp kind)
{
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    const bool empty = !ds || ds->IsEmpty();
    if (kind == KommisionDataTyp::ktKommUmlagerung && empty
        && (s.IsKommissionierungPalette() || FUeberGeben)) {
        // Set before the handover starts, so that the steps after it already know that no article
        // follows.
        FKeineWeiterenData = true;
        UpdateLastArtikel();
        if (!IsFilialMulti()) {
            // With the last branch's EAN known, its orders are loaded again and the user goes on
            // there; without one the branch has to be scanned first.
            DoUebergaben();
        } else if (flastmultifilialean.isEmpty()) {
            SetTab(tiMultiFilialEAN);
        } else {
            SetTab(tiMultiFilialMain);
            LoadFilialMultiFahrbefehle(flastmultifilialean);
        }
    } else if (!empty && kind != KommisionDataTyp::ktNothingActive) {
        // The main page is only the first assumption; the checks below replace it when a selection
        // is still open or a confirmation has to be shown.
        SetTab(tiMain);
        LoadKommisData(*ds);
        // The row's type replaces whatever mode was set before, because the choice of the tab
        // below depends on what the server is really working on.
        FTyp = TUmlagerungTyp(ds->FieldByName(QStringLiteral("typ")).AsInteger());
        if (s.IsKommissionierungPalette()) {
            SetInfo(tiArtikel);
            LoadData(*ds);
            // The next article is already loaded into the main page at this point. The
            // confirmation merely covers it until the user goes on.
            if (fAnotherArtikelInProgress)
                SetTab(tiSuccessfullBestaetigen);
        } else if (FTyp == TUmlagerungTyp::utIntercompany
                   && ds->FieldByName(QStringLiteral("filialen")).AsInteger() == 0) {
            // A count of 0 means that nothing has been chosen yet. A branch transfer with filialen
            // 0 goes to the branches; a mail order with versandtypen 0 goes to the carriers. A
            // pickup has neither choice and stays on the main page.
            SetTab(tiFilialen);
        } else if (FTyp != TUmlagerungTyp::utAbholung
                   && ds->FieldByName(QStringLiteral("versandtypen")).AsInteger() == 0) {
            SetTab(tiSpediteur);
        }
    } else if (IsFilialMulti()) {
        SetTab(tiMultiFilialEAN);
        EFilialMultiEan->setFocus();
    } else {
        SetTab(tiMenu);
    }
    EInput->setFocus();
    // Comes last on every path, when tab, mode and session values have all settled.
    UpdateLayout();
}

// --- Starting a mode -----------------------------------------------------------------------------

void TKommissionFr::StartMode(TUmlagerungTyp typ, bool multimepo)
{
    // A second tap while the first request is still out is dropped. Without this it could change
    // FTyp under the running check and open the group picker twice.
    if (fStarting)
        return;
    // Mode and flag are fixed before the check, because the group picker and the later steps read
    // them from here and not from the menu item. The order of a start is: check, group picker,
    // GroupSelect, second check, CreateProcess.
    FTyp = typ;
    LogistikSettingsDM->IsMultiMepo = multimepo;
    QPointer<TKommissionFr> self(this);
    CheckOffeneAuftraege(
            FTyp,
            [self] {
                if (self)
                    self->OpenGroupPicker();
            },
            true);
}

void TKommissionFr::EPOClick()
{
    StartMode(TUmlagerungTyp::utEPO, false);
}

void TKommissionFr::MEPOClick()
{
    StartMode(TUmlagerungTyp::utMEPO, false);
}

void TKommissionFr::MultiMepoClick()
{
    // The same order type as MEPO; only the flag tells them apart. That is why both menu rows show
    // the same count.
    StartMode(TUmlagerungTyp::utMEPO, true);
}

void TKommissionFr::FilumClick()
{
    StartMode(TUmlagerungTyp::utIntercompany, false);
}

void TKommissionFr::FilialMultiClick()
{
    StartMode(TUmlagerungTyp::utIntercompany, true);
}

void TKommissionFr::AbholungenClick()
{
    // StartMode has this test too, but the flag below would already be cleared by then, in the
    // middle of a start that is still running.
    if (fStarting)
        return;
    feinzelbeleg = false;
    StartMode(TUmlagerungTyp::utAbholung, false);
}

void TKommissionFr::RucksendungClick()
{
    StartMode(TUmlagerungTyp::utRuecksendung, false);
}

void TKommissionFr::OpenGroupPicker()
{
    QPointer<TKommissionFr> self(this);
    // Copied now because the picker is prepared in a callback, and by then the member may hold
    // another mode.
    const int typ = int(FTyp);
    Host().OpenFrame(QStringLiteral("TGrupSelKommisionFr"), [self, typ](TServicesFr *screen) {
        auto *picker = qobject_cast<TGrupSelKommisionFr *>(screen);
        if (!picker)
            return;
        picker->SetOnSelected([self](const TVelkoraGroup &group) {
            if (self)
                self->GroupSelect(group);
        });
        // Going back from the picker gives up the start: DoKommDelete clears the run on the server
        // and, once that has worked, shows the menu.
        picker->SetOnGoBack([self] {
            if (self)
                self->DoKommDelete();
        });
        // Both handlers are set before the picker is filled, so a choice can't be made while
        // nobody listens.
        picker->InitWithTyp(TVelkoraGroup::AllesGroup(), typ);
    });
}

// Runs the callback only if the given mode has open orders, otherwise it shows a message. It is
// used twice per start: first over all groups, then, with first set to false, for the group just
// chosen.
void TKommissionFr::CheckOffeneAuftraege(TUmlagerungTyp mode, std::function<void()> callback,
                                         bool first)
{
    SchnellEinsteigRequested = false;
    if (mode == TUmlagerungTyp::utMEPO)
        UpdateKommMengeBeleg();
    if (first) {
        // Has to happen before GroupId and GroupLev are read below, or the first check would still
        // count within the group of an earlier run.
        activeGroup = TVelkoraGroup::AllesGroup();
    } else {
        FillFilialen({});
        FillSpediteur({});
    }
    fStarting = true;
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    // Taken from the parameter and fixed now, so the answer is judged by the mode it was asked
    // for, whatever FTyp holds by then.
    const QString column = KommColumnOf(mode);
    Call<TKommCountObj>(
            [groupid, grouplev, personal](int) {
                auto res = std::make_unique<TKommCountObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->OffeneKommissionierauftraege(
                        groupid, grouplev, personal.get());
                return res;
            },
            [self, callback, column](TKommCountObj *res) {
                if (!self)
                    return;
                // Cleared before the callback, not after it: GroupSelect's callback goes on to
                // CreateProcess, which sets the flag again for its own request. Clearing it
                // afterwards would open the menu to taps while the run is being created.
                self->fStarting = false;
                const MemField *field = res->ds->FindField(column);
                // An empty table, a missing column and a count of 0 are treated alike. For a mode
                // with the value 5, a 3 in column "5" runs the callback and a 0 brings the
                // message.
                if (!res->ds->IsEmpty() && field && field->AsInteger() != 0)
                    callback();
                else
                    self->ShowError(
                            QStringLiteral("Keine offenen Kommissionieraufträge vorhanden."));
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fStarting = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr OffeneKommissionierauftraege"));
}

void TKommissionFr::GroupSelect(const TVelkoraGroup &group)
{
    activeGroup = group;
    // A pick list run needs no further check of open orders here; it starts at once in the quick
    // mode or goes on to the choice of carrier.
    if (LogistikSettingsDM->IsPickliste) {
        if (fQuickKomm)
            StartQuickPicklisteKomm();
        else
            SetTab(tiSpediteur);
        return;
    }
    CheckOffeneAuftraege(
            FTyp,
            [this] {
                // The plain this is enough in this callback, because CheckOffeneAuftraege tests
                // its guarded pointer before calling it. The inner request needs a guard of its
                // own, since its answer comes later.
                terminpersonals.clear();
                switch (FTyp) {
                case TUmlagerungTyp::utEPO:
                case TUmlagerungTyp::utMEPO:
                    SetTab(tiSpediteur);
                    break;
                case TUmlagerungTyp::utIntercompany:
                    // The multi-branch mode keeps its tab for now: its branches are loaded by
                    // LoadErloesFilialen, and only after the run has been created.
                    if (!IsFilialMulti())
                        SetTab(tiFilialen);
                    break;
                case TUmlagerungTyp::utAbholung:
                    SetTab(tiMain);
                    break;
                case TUmlagerungTyp::utRuecksendung:
                    SetTab(tiFilialen);
                    break;
                default:
                    break;
                }
                QPointer<TKommissionFr> self(this);
                CreateProcess(FTyp, [self] {
                    if (self && self->IsFilialMulti())
                        self->LoadErloesFilialen();
                });
            },
            false);
}

// Creates the run on the server and stores its number, from which point HasRun is true. If that
// fails, the chosen tab stays open without a run; "Zurück" then leads to the menu without a delete
// on the server.
void TKommissionFr::CreateProcess(TUmlagerungTyp atyp, std::function<void()> andThen)
{
    fStarting = true;
    QPointer<TKommissionFr> self(this);
    Call<TKommIntObj>(
            [atyp](int) {
                auto res = std::make_unique<TKommIntObj>();
                res->inval = ClientModule2->GetLogistikMethodsDMClient()->CreateKommissionierung(
                        int(atyp));
                return res;
            },
            [self, andThen](TKommIntObj *res) {
                if (!self)
                    return;
                self->fStarting = false;
                // The number is stored before andThen, so that the follow-up step already finds a
                // run. The layout is updated last and takes in what that step changed.
                LogistikSettingsDM->Lagerkommissionierungnr = QVariant(res->inval);
                self->SetInfo(tiEmpty);
                if (andThen)
                    andThen();
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fStarting = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr CreateKommissionierung"));
}

// --- Counters ------------------------------------------------------------------------------------

void TKommissionFr::UpdateAuftraegeAnzahl()
{
    if (LogistikSettingsDM->IsPickliste)
        return;
    // Every request takes the next number and its answer counts only while that number is still
    // the newest. If requests 7 and 8 are out and 7 answers last, it is dropped and the figures of
    // 8 remain.
    const int seq = ++fCounterSeq;
    QPointer<TKommissionFr> self(this);
    const int groupid = GroupId();
    const int grouplev = GroupLev();
    std::shared_ptr<TIntegerArray> personal = TerminPersonalsArg();
    Call<TKommCountObj>(
            [groupid, grouplev, personal](int) {
                auto res = std::make_unique<TKommCountObj>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->OffeneKommissionierauftraege(
                        groupid, grouplev, personal.get());
                return res;
            },
            [self, seq](TKommCountObj *res) {
                // An answer of an older layout step is stale once a newer one was asked.
                if (!self || seq != self->fCounterSeq || res->ds->IsEmpty())
                    return;
                MemTable &ds = *res->ds;
                // The columns must exist here, as FieldByName is used, unlike the check before a
                // start, which looks them up with FindField. The lambda holds a reference to the
                // table and is used only within this answer.
                auto text = [&ds](const char *column) {
                    return QString::number(ds.FieldByName(QLatin1String(column)).AsInteger());
                };
                self->lbiEPO.count->setText(text("3"));
                self->lbiMEPO.count->setText(text("4"));
                // The multi modes have no column of their own and repeat the count of their plain
                // partner: 4 for both MEPO rows, 5 for both branch rows. The pick list and the
                // single pickup get no figure from this table.
                self->lbiMultiMepo.count->setText(text("4"));
                self->lbiFilum.count->setText(text("5"));
                self->lbiFilialMulti.count->setText(text("5"));
                self->lbiAbholungen.count->setText(text("6"));
                self->lbiRucksendung.count->setText(text("8"));
                // The column is picked when the answer arrives, so the bar fits the mode that is
                // active then and not the one at the time of the request.
                self->txtAnzahlPalette->setText(
                        QString::number(ds.FieldByName(self->TypColumn()).AsInteger()));
            },
            QStringLiteral("TKommissionFr OffeneKommissionierauftraege"));
    UpdateKommMengeBeleg();
}

void TKommissionFr::UpdateKommMengeBeleg()
{
    // Has a sequence of its own because CheckOffeneAuftraege also asks for this figure alone. With
    // a shared number, that request would make a running count of orders look stale.
    const int seq = ++fMengeBelegSeq;
    QPointer<TKommissionFr> self(this);
    Call<TKommIntObj>(
            [](int) {
                auto res = std::make_unique<TKommIntObj>();
                res->inval = ClientModule2->GetLogistikMethodsDMClient()
                                     ->Offenekommissioniermengebeleg();
                return res;
            },
            [self, seq](TKommIntObj *res) {
                if (self && seq == self->fMengeBelegSeq)
                    self->txtKommMengeBeleg->setText(QString::number(res->inval));
            },
            QStringLiteral("TKommissionFr Offenekommissioniermengebeleg"));
}

// --- Leaving -------------------------------------------------------------------------------------

void TKommissionFr::SchliessenClick()
{
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    // Closes one level at a time. While a shortage is being entered, only that entry is dropped
    // and the run goes on; without a run the menu opens at once; with one the user is asked first,
    // because the run gets deleted.
    if (s.IsFehlBestand()) {
        s.FehlBestand = TLogistikSettingsDM::Null();
        UpdateLayout();
    } else if (!HasRun()) {
        ShowMenu();
    } else {
        AskDeleteRun(QStringLiteral("Wirklich schließen?"));
    }
    UpdateAuftraegeAnzahl();
}

void TKommissionFr::ZurueckClick()
{
    AskDeleteRun(QStringLiteral("Zurück zum Hauptmenü?"));
}

// Resets the local state only and sends nothing to the server. A run that still exists there has
// to be deleted first, which is why DoKommDelete calls this after its success.
void TKommissionFr::ShowMenu()
{
    ClearKommissionierungState();
    SetTab(tiMenu);
    // Set after the tab and before UpdateLayout, so that the layout no longer works with the mode
    // just left.
    FTyp = TUmlagerungTyp::lputUmlagerung;
    UpdateLayout();
}

void TKommissionFr::AskDeleteRun(const QString &question)
{
    QPointer<TKommissionFr> self(this);
    Questions().ShowConfirmation(question, [self] {
        if (!self)
            return;
        // Without a run there is nothing to delete on the server: back to the menu as
        // "Schließen" goes there.
        if (self->HasRun())
            self->DoKommDelete();
        else
            self->ShowMenu();
    });
}

// Deletes the run on the server first and clears the form only after that succeeded. On an error
// the number and the state stay, so the user can try again. The flag drops further requests while
// one is out.
void TKommissionFr::DoKommDelete()
{
    if (fDeleting)
        return;
    fDeleting = true;
    // Read before the call because the request must not depend on the session, and ShowMenu resets
    // this state afterwards.
    const bool einzel = LogistikSettingsDM->IsEinzelAbholung();
    QPointer<TKommissionFr> self(this);
    Call<TKommBoolObj>(
            [einzel](int) {
                ClientModule2->GetLogistikMethodsDMClient()->DeleteKommissionierung(einzel);
                return std::make_unique<TKommBoolObj>();
            },
            [self](TKommBoolObj *) {
                if (!self)
                    return;
                self->fDeleting = false;
                self->ShowMenu();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->fDeleting = false;
                self->ExceptionHandling(e);
            },
            QStringLiteral("TKommissionFr DeleteKommissionierung"));
}

// Brings the session values and the form's marks back to the state without a run. Group, mode and
// the multi flag are not touched here: ShowMenu sets the mode, and the next StartMode sets the
// flag and has the group reset.
void TKommissionFr::ClearKommissionierungState()
{
    TLogistikSettingsDM &s = *LogistikSettingsDM;
    fAnotherArtikelInProgress = false;
    txtKomissionPalette->clear();
    txtKommArt->clear();
    FArtikelStr.clear();
    FUeberGeben = false;
    // From here on UpdateAuftraegeAnzahl asks for the order counts again, which it skips during a
    // pick list run.
    s.IsPickliste = false;
    s.LagerPlatzUmlagerungNr = TLogistikSettingsDM::Null();
    // Makes HasRun false, so leaving the screen no longer asks for a run to be deleted.
    s.Lagerkommissionierungnr = TLogistikSettingsDM::Null();
    s.KommissPalette = TLogistikSettingsDM::Null();
    s.FehlBestand = TLogistikSettingsDM::Null();
    s.BelegNr = TLogistikSettingsDM::Null();
    FExcludedUmlags.clear();
    txtKommArt->clear();
    s.ResetEinzelAbholung();
    FFehlBestand = QVariant();
    // True is the resting value here, unlike the other marks. The resume sets it to false when it
    // finds a run with nothing left to pick.
    IsPreUebergabe = true;
    feinzelbeleg = false;
    fQuickKomm = false;
    fIsErloesFilialePick = false;
}
