/*
 * Runs a stocktake as a chain of pages: counting group, count one to three, place, and then scan
 * by scan the pallets, articles, quantities and serial numbers. Typed, scanned and camera codes
 * pass through one of two TScanCodeQueue objects, and each handler must call the queue's finish
 * function once its code is dealt with. fState says what the next code on the process page means,
 * while tcMain holds the page on view. vtArtikels keeps the rows counted so far, its current
 * record being the article shown. UpdateLayout derives the labels and buttons from all this and
 * has to follow a change of state. Server answers reach the screen through QPointer guards, as it
 * may have closed meanwhile.
 */
#include "app/logistics/LogistikInventurFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikFr.h"
#include "app/logistics/LogistikSettingsDM.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The access right Init asks for before it opens tables or loads anything.
const QString kInventurRight = QStringLiteral("LogistikInventur");

// Carries a table from the worker of a Call to its result function. ds stays null for calls that
// return no table, such as ClearScanlisten, and the result functions that read it test for null
// first.
struct TInvTable
{
    std::unique_ptr<MemTable> ds;
};

QPushButton *InvButton(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    if (name)
        button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel *InvLabel(const QString &text, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// Returns the page and leaves its layout in the caller's pointer. BuildWarningPages reuses one
// pointer for page after page, so a page must get its widgets before the next call replaces the
// pointer. The page is not yet in the stack; the caller adds it.
QWidget *InvPage(QWidget *parent, QVBoxLayout *&layout)
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    return page;
}

// The appearance gives each row a second line under its text, which the callers fill through the
// "Detail" item data.
TMListView *InvTextList(const QString &name, QWidget *parent)
{
    auto *list = new TMListView(parent);
    list->setObjectName(name);
    list->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    return list;
}

// An edit with the keyboard inside it and a camera button beside it; the camera's code goes the
// way of a typed one.
QWidget *ScanRow(TLogistikInventurFr *screen, QLineEdit *edit, TScanCodeQueue *queue)
{
    auto *row = new QWidget(screen);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard = edit->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    QPushButton *camera = InvButton(QStringLiteral("Kamera"), row);
    layout->addWidget(edit, 1);
    layout->addWidget(camera);
    QObject::connect(keyboard, &QAction::triggered, screen,
                     [edit] { TVelkoraFr::DirectKeyboardToggleHandler(edit); });
    // The camera screen can deliver its code after the queue is gone, so the handlers hold the
    // queue through a QPointer and drop the code in that case.
    QPointer<TScanCodeQueue> q(queue);
    QObject::connect(camera, &QPushButton::clicked, screen, [screen, q] {
        screen->Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [q](TServicesFr *s) {
            auto *scanner = qobject_cast<TBarcodeScanFr *>(s);
            if (!scanner)
                return;
            // The scanner is closed before the code is entered. What the code sets off may change
            // the page or open another screen, and a close after that could hit the wrong frame;
            // the comparison with the current frame also covers a scanner the user has already
            // left.
            scanner->OnBarcodeFound
                    = [q, shown = QPointer<TBarcodeScanFr>(scanner)](const QString &code) {
                          if (shown && shown->Host().CurrentFrame() == shown)
                              shown->Host().CloseFree();
                          if (q)
                              q->Enter(code);
                      };
            // Init comes after the handler is set, so no code can be found while there is nobody
            // to take it.
            scanner->Init();
        });
    });
    return row;
}

// Takes the count as ZaehlungTapped stores it, 1 to 3, and throws for anything else, so it may be
// called only after a count was chosen. The names contain umlauts and are UTF-8, which is why the
// caller converts them with fromUtf8.
const char *ZaehlungName(int zaehlung)
{
    switch (zaehlung) {
    case 1:
        // The first count's name as the warehouse has always shown it.
        return "Erstzählungz";
    case 2:
        return "Zweitzählung";
    case 3:
        return "Drittzählung";
    }
    throw std::runtime_error("Unknown Zaehlung!");
}

} // namespace

// Both scan queues are created in the initializer list because the page builders called from the
// body attach their edits to them. fScans serves the input on the process page, fPlaceScans the
// place input. The tables are only created here; Init opens vtArtikels and vtTempArtikel.
TLogistikInventurFr::TLogistikInventurFr(QWidget *owner)
    : TVelkoraFr(owner)
    , vtArtikels(std::make_unique<MemTable>(QStringLiteral("vtArtikels")))
    , vt1(std::make_unique<MemTable>(QStringLiteral("vt1")))
    , vtTempArtikel(std::make_unique<MemTable>(QStringLiteral("vtTempArtikel")))
    , vtMissingArtikel(std::make_unique<MemTable>(QStringLiteral("vtMissingArtikel")))
    , fScans(new TScanCodeQueue(this, [this](const QString &code) { InputInserted(code); }))
    , fPlaceScans(new TScanCodeQueue(this, [this](const QString &code) { LagerPlatzEnter(code); }))
{
    // The counted table travels to the server as it is: these columns in this order.
    vtArtikels->AddField(QStringLiteral("sernrreq"), FieldType::Boolean);
    // Whole pieces. The field is null in a new row until IncreaseMenge or TakeMenge writes it, and
    // a row with a serial number is counted by its "sernr" instead.
    vtArtikels->AddField(QStringLiteral("menge"), FieldType::Integer);
    vtArtikels->AddField(QStringLiteral("artnr"), FieldType::Integer);
    vtArtikels->AddField(QStringLiteral("fabrikat"), FieldType::String, 200);
    vtArtikels->AddField(QStringLiteral("group"), FieldType::String, 300);
    vtArtikels->AddField(QStringLiteral("artbez"), FieldType::String, 200);
    vtArtikels->AddField(QStringLiteral("ean"), FieldType::String, 200);
    vtArtikels->AddField(QStringLiteral("sernr"), FieldType::String, 200);
    vtArtikels->AddField(QStringLiteral("farbe"), FieldType::String, 200);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetPage and Page use the enum value as the stack index, so the order of the addWidget calls,
    // here and in BuildWarningPages, has to be that of TPage. A page added in between shifts all
    // later ones.
    tcMain = new QStackedWidget(this);
    layout->addWidget(tcMain);

    QVBoxLayout *l = nullptr;
    QWidget *groups = InvPage(tcMain, l);
    l->addWidget(InvLabel(QStringLiteral("Zählgruppe"), groups, true));
    lbGroups = InvTextList(QStringLiteral("lbGroups"), groups);
    l->addWidget(lbGroups, 1);
    tcMain->addWidget(groups);

    QWidget *counts = InvPage(tcMain, l);
    lbZaehlung = new QListWidget(counts);
    lbZaehlung->setObjectName(QStringLiteral("lbZaehlung"));
    for (const char *name : {"Erstzählung", "Zweitzählung", "Drittzählung"}) {
        auto *row = new QListWidgetItem(QString::fromUtf8(name), lbZaehlung);
        row->setSizeHint(QSize(0, Style::Metrics().touchTarget));
    }
    l->addWidget(lbZaehlung, 1);
    tcMain->addWidget(counts);

    tcMain->addWidget(BuildPlacePage());
    tcMain->addWidget(BuildProcessPage());
    BuildWarningPages();

    connect(lbGroups, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { GroupTapped(index.row()); });
    // List rows count from 0 and counts from 1: tapping "Zweitzählung", row 1, passes 2.
    connect(lbZaehlung, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ZaehlungTapped(lbZaehlung->row(item) + 1); });

    SetPage(tiGroups);
    tcArtikel->setCurrentIndex(tiEmptyArtikel);
    txtScanIcon->hide();
    txtMultiMarker->hide();
}

// Defined here, where MemTable is a complete type; the unique_ptr members need that to delete
// their tables.
TLogistikInventurFr::~TLogistikInventurFr() = default;

QWidget *TLogistikInventurFr::BuildPlacePage()
{
    QVBoxLayout *l = nullptr;
    QWidget *page = InvPage(tcMain, l);
    l->addWidget(InvLabel(QStringLiteral("Lagerplatz"), page, true));
    ELagerplatz = new QLineEdit(page);
    ELagerplatz->setObjectName(QStringLiteral("ELagerplatz"));
    // Attaching the edit sends what is typed into it through the place queue, the same one that
    // ScanRow gives the camera, so both ways end in LagerPlatzEnter.
    fPlaceScans->Attach(ELagerplatz);
    l->addWidget(ScanRow(this, ELagerplatz, fPlaceScans));
    lbLagerplatz = InvTextList(QStringLiteral("lbLagerplatz"), page);
    l->addWidget(lbLagerplatz, 1);
    btnLagerplatzZurueck = InvButton(QStringLiteral("Zurück"), page, "btnLagerplatzZurueck");
    l->addWidget(btnLagerplatzZurueck);
    connect(lbLagerplatz, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { PlaceTapped(index.row()); });
    // Going back gives up the current place, so it asks first and acts only on a yes. The answer
    // may come after the screen has closed, hence the QPointer. UpdateLayout shows the button only
    // while places are listed.
    const auto askAbort = [this] {
        QPointer<TLogistikInventurFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Zählung bei diesem Lagerplatz abbrechen?"),
                                     [self](bool yes) {
                                         if (self && yes)
                                             self->RestartState();
                                     });
    };
    connect(btnLagerplatzZurueck, &QPushButton::clicked, this, askAbort);
    return page;
}

// The input stays at the top for every input state, and below it tcArtikel switches between the
// article's details and an empty page with just a back button. UpdateLayout picks the inner page,
// caption and colours from fState.
QWidget *TLogistikInventurFr::BuildProcessPage()
{
    QVBoxLayout *l = nullptr;
    QWidget *page = InvPage(tcMain, l);
    txtCaption = InvLabel(QString(), page, true);
    l->addWidget(txtCaption);
    EInput = new QLineEdit(page);
    EInput->setObjectName(QStringLiteral("EInput"));
    fScans->Attach(EInput);
    wInput = ScanRow(this, EInput, fScans);
    wInput->setAutoFillBackground(true);
    auto *inputRow = new QHBoxLayout;
    txtScanIcon = InvLabel(QStringLiteral("▮▮▮"), page);
    inputRow->addWidget(txtScanIcon);
    inputRow->addWidget(wInput, 1);
    l->addLayout(inputRow);
    txtLagerplatz = InvLabel(QString(), page);
    txtLagerplatz->setObjectName(QStringLiteral("txtLagerplatz"));
    txtPalette = InvLabel(QString(), page);
    txtPalette->setObjectName(QStringLiteral("txtPalette"));
    l->addWidget(txtLagerplatz);
    l->addWidget(txtPalette);

    tcArtikel = new QStackedWidget(page);
    QVBoxLayout *a = nullptr;
    QWidget *artikel = InvPage(tcArtikel, a);
    txtArtNr = InvLabel(QString(), artikel);
    txtEAN = InvLabel(QString(), artikel);
    txtArtikel = InvLabel(QString(), artikel, true);
    txtGroup = InvLabel(QString(), artikel);
    for (QLabel *label : {txtArtNr, txtEAN, txtArtikel, txtGroup})
        a->addWidget(label);
    auto *mengeRow = new QHBoxLayout;
    mengeRow->addWidget(InvLabel(QStringLiteral("Gezählte Menge"), artikel));
    txtMenge = InvLabel(QString(), artikel, true);
    txtMenge->setObjectName(QStringLiteral("txtMenge"));
    mengeRow->addWidget(txtMenge);
    // Hidden at first and after each restart; UebernehmenOp shows it when a scan is taken over for
    // an article other than the one on display.
    txtMultiMarker = InvLabel(QStringLiteral("Mehrere Artikel"), artikel);
    txtMultiMarker->setStyleSheet(QStringLiteral("color: #ff0000;"));
    mengeRow->addWidget(txtMultiMarker);
    mengeRow->addStretch(1);
    a->addLayout(mengeRow);
    a->addStretch(1);
    auto *buttons = new QHBoxLayout;
    btnMengeReset = InvButton(QStringLiteral("Menge auf 0 zurücksetzen"), artikel, "btnMengeReset");
    btnMenge = InvButton(QStringLiteral("Menge"), artikel, "btnMenge");
    buttons->addWidget(btnMengeReset);
    buttons->addWidget(btnMenge);
    a->addLayout(buttons);
    auto *finish = new QHBoxLayout;
    btnAbbruch = InvButton(QStringLiteral("Abbruch"), artikel, "btnAbbruch");
    btnFertig = InvButton(QStringLiteral("Fertig Nächster LP"), artikel, "btnFertig");
    finish->addWidget(btnAbbruch);
    finish->addWidget(btnFertig);
    a->addLayout(finish);
    // The button sits in a widget of its own so that UpdateLayout can fold the whole row to height
    // 0 at a place with a single position. The button's own visibility is a separate matter and
    // follows the pending serial number.
    wNaechstePalette = new QWidget(artikel);
    auto *nextRow = new QHBoxLayout(wNaechstePalette);
    nextRow->setContentsMargins(0, 0, 0, 0);
    btnNaechstePalette
            = InvButton(QStringLiteral("Nächste Palette"), wNaechstePalette, "btnNaechstePalette");
    nextRow->addWidget(btnNaechstePalette);
    a->addWidget(wNaechstePalette);
    // InnerPage casts the index to TInnerPage, so the article page has to be added before the
    // empty one.
    tcArtikel->addWidget(artikel);
    QVBoxLayout *e = nullptr;
    QWidget *empty = InvPage(tcArtikel, e);
    e->addStretch(1);
    btnEmptyZurueck = InvButton(QStringLiteral("Zurück"), empty, "btnEmptyZurueck");
    e->addWidget(btnEmptyZurueck);
    tcArtikel->addWidget(empty);
    l->addWidget(tcArtikel, 1);

    connect(btnMengeReset, &QPushButton::clicked, this, &TLogistikInventurFr::MengeResetClick);
    connect(btnMenge, &QPushButton::clicked, this, &TLogistikInventurFr::MengeClick);
    // This abort drops the count at once, without the question that the back button of the empty
    // page asks, even though rows may already have been counted.
    connect(btnAbbruch, &QPushButton::clicked, this, [this] { RestartState(); });
    connect(btnFertig, &QPushButton::clicked, this, &TLogistikInventurFr::FertigClick);
    connect(btnNaechstePalette, &QPushButton::clicked, this,
            &TLogistikInventurFr::NaechstePaletteClick);
    connect(btnEmptyZurueck, &QPushButton::clicked, this, [this] {
        QPointer<TLogistikInventurFr> self(this);
        Questions().ShowConfirmation(QStringLiteral("Zählung bei diesem Lagerplatz abbrechen?"),
                                     [self](bool yes) {
                                         if (self && yes)
                                             self->RestartState();
                                     });
    });
    return page;
}

// Adds nine pages to tcMain itself, from tiUebernehmen to tiShowMissingArtikel, in the order of
// TPage. Most of them interrupt the count with a warning; their buttons lead back to the process
// page, to a new place or on to booking. It runs after the first four pages have been added, and
// moving a block changes its page index.
QWidget *TLogistikInventurFr::BuildWarningPages()
{
    const QString warnung = QStringLiteral("WARNUNG");
    QVBoxLayout *l = nullptr;

    // tiUebernehmen
    QWidget *take = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, take, true));
    // One page serves two questions. FurtherArtikel fills these labels and the take-over button
    // for another article, ProcessSerialNummer for an unknown serial number; fState later tells
    // UebernehmenOp which of the two was answered.
    txtWarn1 = InvLabel(QString(), take);
    txtWarn2 = InvLabel(QString(), take, true);
    txtWarn3 = InvLabel(QString(), take);
    for (QLabel *label : {txtWarn1, txtWarn2, txtWarn3})
        l->addWidget(label);
    l->addStretch(1);
    btnNeuScannen = InvButton(QStringLiteral("Neu scannen"), take, "btnNeuScannen");
    btnUebernehmen = InvButton(QString(), take, "btnUebernehmen");
    l->addWidget(btnNeuScannen);
    l->addWidget(btnUebernehmen);
    tcMain->addWidget(take);
    connect(btnNeuScannen, &QPushButton::clicked, this, &TLogistikInventurFr::NeuScannenClick);
    connect(btnUebernehmen, &QPushButton::clicked, this, &TLogistikInventurFr::UebernehmenOp);

    // tiUnknown
    QWidget *unknown = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, unknown, true));
    // The text is set just before the page is shown, by PlaceLookedUp for a place outside the zone
    // or an unknown one, and by ZaehlungLoaded when the chosen count is not required there. The
    // only way on is back to the place input.
    txtUnknown = InvLabel(QString(), unknown);
    txtUnknown->setObjectName(QStringLiteral("txtUnknown"));
    l->addWidget(txtUnknown);
    l->addStretch(1);
    QPushButton *unknownAbbruch
            = InvButton(QStringLiteral("Abbruch"), unknown, "btnUnknownAbbruch");
    l->addWidget(unknownAbbruch);
    tcMain->addWidget(unknown);
    connect(unknownAbbruch, &QPushButton::clicked, this, [this] { RestartState(); });

    // tiMultipleArtikeln
    QWidget *multiple = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, multiple, true));
    txtMultiple = InvLabel(QString(), multiple);
    l->addWidget(txtMultiple);
    l->addWidget(InvLabel(QStringLiteral("Folgenden Artikel beibehalten:"), multiple, true));
    LBMultipleArtikel = new QListWidget(multiple);
    LBMultipleArtikel->setObjectName(QStringLiteral("LBMultipleArtikel"));
    l->addWidget(LBMultipleArtikel, 1);
    auto *multiButtons = new QHBoxLayout;
    QPushButton *multiAbbruch = InvButton(QStringLiteral("Abbruch"), multiple, "btnMultiAbbruch");
    QPushButton *multiNeu = InvButton(QStringLiteral("Neu zählen"), multiple, "btnMultiNeuZaehlen");
    multiButtons->addWidget(multiAbbruch);
    multiButtons->addWidget(multiNeu);
    l->addLayout(multiButtons);
    tcMain->addWidget(multiple);
    connect(LBMultipleArtikel, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { MultipleArtikelTapped(LBMultipleArtikel->row(item)); });
    // Abort keeps the counted rows and returns to them, while counting anew also sets the quantity
    // of the current row to 0.
    connect(multiAbbruch, &QPushButton::clicked, this, [this] { BackToProcess(); });
    connect(multiNeu, &QPushButton::clicked, this, [this] { NeuZahlenState(); });

    // tiIncorrectMenge
    QWidget *incorrect = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, incorrect, true));
    l->addWidget(InvLabel(QStringLiteral("Es wurden Mengendifferenzen erkannt."), incorrect));
    l->addStretch(1);
    QPushButton *incAbbruch = InvButton(QStringLiteral("Abbruch"), incorrect, "btnIncAbbruch");
    QPushButton *incNeu = InvButton(QStringLiteral("Neu zählen"), incorrect, "btnIncNeuZaehlen");
    btnVerbuchenNaechste
            = InvButton(QStringLiteral("Verbuchen Nächste"), incorrect, "btnVerbuchenNaechste");
    for (QPushButton *b : {incAbbruch, incNeu, btnVerbuchenNaechste})
        l->addWidget(b);
    tcMain->addWidget(incorrect);
    connect(incAbbruch, &QPushButton::clicked, this, [this] { RestartState(); });
    connect(incNeu, &QPushButton::clicked, this, [this] { NeuZahlenState(); });
    // A tap is ignored while fWorking is set, so the same count is not sent twice. After the
    // booking, fclosescanliste decides how to go on: when it is set the place is done and the next
    // place is asked for, otherwise the next pallet of the same place follows.
    connect(btnVerbuchenNaechste, &QPushButton::clicked, this, [this] {
        if (fWorking)
            return;
        QPointer<TLogistikInventurFr> self(this);
        InnerSave([self] {
            if (!self)
                return;
            if (self->fclosescanliste)
                self->RestartState();
            else
                self->NextPaletteState();
        });
    });

    // tiAlreadyCalced
    QWidget *calced = InvPage(tcMain, l);
    l->addWidget(InvLabel(QStringLiteral("Der Lagerplatz wurde bereits gezählt!"), calced, true));
    l->addStretch(1);
    QPushButton *calcedAbbruch = InvButton(QStringLiteral("Abbruch"), calced, "btnCalcedAbbruch");
    btnZaehlungFortsetzen
            = InvButton(QStringLiteral("Zählung fortsetzen"), calced, "btnZaehlungFortsetzen");
    l->addWidget(calcedAbbruch);
    l->addWidget(btnZaehlungFortsetzen);
    tcMain->addWidget(calced);
    connect(calcedAbbruch, &QPushButton::clicked, this, [this] { RestartState(); });
    connect(btnZaehlungFortsetzen, &QPushButton::clicked, this,
            &TLogistikInventurFr::ZaehlungFortsetzenClick);

    // tiInsertMenge
    QWidget *insert = InvPage(tcMain, l);
    EMenge = new QLineEdit(insert);
    EMenge->setObjectName(QStringLiteral("EMenge"));
    EMenge->setPlaceholderText(QStringLiteral("Bitte Menge eingeben ..."));
    EMenge->setMinimumHeight(Style::Metrics().touchTarget);
    l->addWidget(EMenge);
    l->addStretch(1);
    QPushButton *insertZurueck = InvButton(QStringLiteral("Zurück"), insert, "btnMengeZurueck");
    l->addWidget(insertZurueck);
    tcMain->addWidget(insert);
    // The entry is handed to XCall and does not run inside the edit's own signal.
    // InsertMengeEntered therefore has to check again whether this page is still showing.
    connect(EMenge, &QLineEdit::returnPressed, this, [this] {
        QPointer<TLogistikInventurFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (self)
                self->InsertMengeEntered();
        });
    });
    // Leaves without taking the quantity. The page is changed before FocusInput, because
    // FocusInput acts only on the process page.
    connect(insertZurueck, &QPushButton::clicked, this, [this] {
        SetVKShowMode(TVKShowMode::Never);
        SetPage(tiProcess);
        FocusInput();
    });

    // tiArtikelAlreadyInScanliste
    QWidget *already = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, already, true));
    txtAlreadyInScanliste = InvLabel(QString(), already);
    l->addWidget(txtAlreadyInScanliste);
    l->addStretch(1);
    btnMengeUebernehmen = InvButton(QString(), already, "btnMengeUebernehmen");
    btnMengeAddieren = InvButton(QStringLiteral("Zur vorherigen Menge addieren"), already,
                                 "btnMengeAddieren");
    l->addWidget(btnMengeUebernehmen);
    l->addWidget(btnMengeAddieren);
    tcMain->addWidget(already);

    // tiMissingArtikel
    QWidget *missing = InvPage(tcMain, l);
    l->addWidget(InvLabel(warnung, missing, true));
    l->addWidget(InvLabel(QStringLiteral("Laut System befinden sich auf diesem Lagerplatz weitere "
                                         "Artikel. Trotzdem abschließen?"),
                          missing));
    l->addStretch(1);
    btnJaVerbuchen = InvButton(QStringLiteral("Ja, verbuchen."), missing, "btnJaVerbuchen");
    QPushButton *weiter = InvButton(QStringLiteral("Weiter zählen"), missing, "btnWeiterZaehlen");
    QPushButton *zeige = InvButton(QStringLiteral("Zeige Artikel"), missing, "btnZeigeArtikel");
    for (QPushButton *b : {btnJaVerbuchen, weiter, zeige})
        l->addWidget(b);
    tcMain->addWidget(missing);
    // The fWorking test comes first, so a second tap cannot change fignoremissingartikel under a
    // booking that is already running.
    connect(btnJaVerbuchen, &QPushButton::clicked, this, [this] {
        if (fWorking)
            return;
        fignoremissingartikel = true;
        Save();
    });
    connect(weiter, &QPushButton::clicked, this, [this] { BackToProcess(); });
    connect(zeige, &QPushButton::clicked, this, &TLogistikInventurFr::ShowMissingArtikel);

    // tiShowMissingArtikel
    QWidget *show = InvPage(tcMain, l);
    // This page has no button of its own; BackButtonClicked leads from here back to
    // tiMissingArtikel.
    lvMissingArtikel = InvTextList(QStringLiteral("lvMissingArtikel"), show);
    l->addWidget(lvMissingArtikel, 1);
    tcMain->addWidget(show);
    return take;
}

// On this screen the on-screen keyboard does not come up by itself, since codes mostly arrive from
// a scanner. The setting pairs with OnHideFrame, which puts it back to Always; the quantity page
// switches it on for a while in between.
void TLogistikInventurFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    SetVKShowMode(TVKShowMode::Never);
}

void TLogistikInventurFr::OnHideFrame()
{
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

// --- Start, groups, counts and places ------------------------------------------------------------

void TLogistikInventurFr::Init()
{
    // The menu checks the entry too; whoever else opens the screen must not count without it.
    if (!DAAL->HasAccess(kInventurRight)) {
        ShowError(QStringLiteral("Sie haben dazu kein Recht."));
        QPointer<TLogistikInventurFr> self(this);
        // The close is handed to XCall and not made from within Init, and it happens only if this
        // screen is still the current frame by then. Returning here leaves the tables closed and
        // the groups unloaded.
        ThreadDM->XCall(this, [self] {
            if (self && self->Host().CurrentFrame() == self)
                self->Host().CloseFree();
        });
        return;
    }
    RestartInputstate();
    // The tables must be open before UpdateLayout runs at the end of Init, as that method asks
    // vtArtikels for its rows and its current record.
    vtTempArtikel->Open();
    vtArtikels->Open();
    // Without pallets the step from one pallet to the next becomes a step from article to article,
    // so only the caption changes and the button keeps its handler.
    if (LogistikSettingsDM->IsLogistikWithoutPalette)
        btnNaechstePalette->setText(QStringLiteral("Nächster Artikel"));
    LoadGroups();
    UpdateLayout();
}

// The list is cleared only once an answer is there, so an answer without a table leaves the rows
// as they were. The group number is stored twice: as the detail line for the user and as the tag
// that GroupTapped reads.
void TLogistikInventurFr::LoadGroups()
{
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [](int) {
                auto res = std::make_unique<TInvTable>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->InvGroups();
                return res;
            },
            [self](TInvTable *res) {
                if (!self || !res->ds)
                    return;
                self->lbGroups->ClearItems();
                MemTable &ds = *res->ds;
                for (ds.First(); !ds.Eof(); ds.Next()) {
                    const int i = self->lbGroups->AddItem(
                            TItemPurpose::None, ds.FieldByName(QStringLiteral("bez")).AsString());
                    self->lbGroups->SetItemData(i, QStringLiteral("Detail"),
                                                ds.FieldByName(QStringLiteral("nr")).AsString());
                    self->lbGroups->Item(i).tag = ds.FieldByName(QStringLiteral("nr")).AsInteger();
                }
            },
            QStringLiteral("TLogistikInventurFr InvGroups"));
}

// An index outside the list is ignored. The group number is kept for the place lookup and the
// count query; RestartState leaves it alone, so it holds for all places counted after this tap.
void TLogistikInventurFr::GroupTapped(int index)
{
    if (index < 0 || index >= lbGroups->ItemCount())
        return;
    fGroupNr = lbGroups->Item(index).tag;
    SetPage(tiScanliste);
}

// Only 1 to 3 are accepted, since ZaehlungLoaded builds column names from the number and
// ZaehlungName throws for others. The focus is set after the page change so that the next scan
// lands in the place input.
void TLogistikInventurFr::ZaehlungTapped(int zaehlung)
{
    if (zaehlung < 1 || zaehlung > 3)
        return;
    fZaehlung = zaehlung;
    SetPage(tiLagerplatz);
    ELagerplatz->setFocus();
    UpdateLayout();
}

void TLogistikInventurFr::LagerPlatzEnter(const QString &text)
{
    // The finish function belongs to the code being handled now, so it is fetched before anything
    // else and captured by the answers. It is called once on each way out: for empty text, after
    // an answer and after an error.
    const TScanCodeQueue::TFinish finish = fPlaceScans->CurrentFinish();
    if (text.isEmpty()) {
        finish();
        return;
    }
    // Numbers the lookup so that its answer can be matched. If lookup 1 answers after lookup 2 has
    // started, 1 no longer equals fLookupSeq and the answer is dropped; finish has been called all
    // the same.
    const int seq = ++fLookupSeq;
    const int group = fGroupNr;
    QPointer<TLogistikInventurFr> self(this);
    Call<TResTyp>(
            [group, text](int) {
                auto res = std::make_unique<TResTyp>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->InvLagerplaetze(group, text,
                                                                                       res->inzone);
                return res;
            },
            [self, seq, text, finish](TResTyp *res) {
                finish();
                // A lookup answering after a newer one would put an old place in the list.
                if (self && seq == self->fLookupSeq)
                    self->PlaceLookedUp(text, *res);
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInventurFr InvLagerplaetze"));
}

// The zone is checked first, so a place outside it gets its own message even when the table is
// empty. After these checks the table has at least one row, and each becomes a list entry whose
// tag is the place number.
void TLogistikInventurFr::PlaceLookedUp(const QString &text, const TResTyp &res)
{
    if (!res.inzone) {
        txtUnknown->setText(QStringLiteral(
                "Der Lagerplatz ist für ihr Fahrzeug nicht zur Zählung zugeordnet!"));
        SetPage(tiUnknown);
        return;
    }
    if (!res.ds || res.ds->IsEmpty()) {
        txtUnknown->setText(QStringLiteral("Der Lagerplatz ") + text
                            + QStringLiteral(" ist unbekannt!"));
        SetPage(tiUnknown);
        return;
    }
    MemTable &ds = *res.ds;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int i = lbLagerplatz->AddItem(
                TItemPurpose::None, ds.FieldByName(QStringLiteral("aktplatzbez")).AsString());
        lbLagerplatz->SetItemData(i, QStringLiteral("Detail"), QStringLiteral("Lagerplatz"));
        lbLagerplatz->Item(i).tag = ds.FieldByName(QStringLiteral("lagerplatznr")).AsInteger();
        // Anything but exactly one position makes the place a multiple one: 1 gives false, 4 gives
        // true. PlaceTapped turns this into fMultiStelle, which decides on the row for the next
        // pallet and on whether continuing a count clears it first.
        lbLagerplatz->SetItemData(i, QStringLiteral("multi"),
                                  ds.FieldByName(QStringLiteral("anzahlplaetze")).AsInteger() != 1);
    }
    UpdateLayout();
    // With a single place in the list there is nothing to choose, so it is taken as if it had been
    // tapped.
    if (lbLagerplatz->ItemCount() == 1)
        PlaceTapped(0);
}

// Remembers the place and sets the input state back, so that the first scan there is a pallet, or
// an article in the mode without pallets. The page does not change yet; ZaehlungLoaded decides
// from the answer whether counting starts, a warning comes or nothing is to be counted.
void TLogistikInventurFr::PlaceTapped(int index)
{
    if (index < 0 || index >= lbLagerplatz->ItemCount())
        return;
    fLagerplatz = lbLagerplatz->Item(index).tag;
    txtLagerplatz->setText(lbLagerplatz->Item(index).text);
    RestartInputstate();
    fMultiStelle = lbLagerplatz->ItemData(index, QStringLiteral("multi")).toBool();
    const int group = fGroupNr, lpnr = fLagerplatz;
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [group, lpnr](int) {
                auto res = std::make_unique<TInvTable>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->InvZaehlung(group, lpnr);
                return res;
            },
            [self](TInvTable *res) {
                if (self && res->ds)
                    self->ZaehlungLoaded(*res->ds);
            },
            QStringLiteral("TLogistikInventurFr InvZaehlung"));
}

// The answer holds the columns of all counts side by side, and the chosen number picks its own:
// count 2 reads "scanliste2", "scaninprogress2" and "scanliste2geschlossen". An absent or null
// list means this count is not required at the place.
void TLogistikInventurFr::ZaehlungLoaded(const MemTable &ds)
{
    const QString n = QString::number(fZaehlung);
    const MemField *liste = ds.FindField(QStringLiteral("scanliste") + n);
    if (!liste || liste->IsNull()) {
        txtUnknown->setText(QStringLiteral("Für dieses Regal ist keine ")
                            + QString::fromUtf8(ZaehlungName(fZaehlung))
                            + QStringLiteral(" erforderlich."));
        SetPage(tiUnknown);
        return;
    }
    fScanListeNr = liste->AsInteger();
    if (ds.FieldByName(QStringLiteral("scaninprogress") + n).AsInteger() != 0) {
        // A count already begun can be continued only while its closing column is null. For a
        // closed one the button disappears and only the abort remains.
        btnZaehlungFortsetzen->setVisible(
                ds.FieldByName(QStringLiteral("scanliste") + n + QStringLiteral("geschlossen"))
                        .IsNull());
        SetPage(tiAlreadyCalced);
        return;
    }
    SetPage(tiProcess);
    UpdateLayout();
}

void TLogistikInventurFr::ZaehlungFortsetzenClick()
{
    // A single-position place is counted anew: what was counted before goes.
    if (!fMultiStelle) {
        // Copied for the worker, since RestartState sets fScanListeNr to -1 and the screen may
        // move on while the call runs. A multiple place skips the clearing and keeps what was
        // counted at its other positions.
        const int nr = fScanListeNr;
        Call<TInvTable>(
                [nr](int) {
                    ClientModule2->GetLogistikMethodsDMClient()->ClearScanlisten(nr);
                    return std::make_unique<TInvTable>();
                },
                [](TInvTable *) {}, QStringLiteral("TLogistikInventurFr ClearScanlisten"));
    }
    SetPage(tiProcess);
    UpdateLayout();
}

// --- States and layout
// -----------------------------------------------------------------------------

TLogistikInventurFr::TPage TLogistikInventurFr::Page() const
{
    return TPage(tcMain->currentIndex());
}

TLogistikInventurFr::TInnerPage TLogistikInventurFr::InnerPage() const
{
    return TInnerPage(tcArtikel->currentIndex());
}

// Switches the page and nothing else. Callers that also change fState or the rows call
// UpdateLayout afterwards, and they do so after SetPage, because the focus is given only once the
// process page is on view.
void TLogistikInventurFr::SetPage(TPage page)
{
    tcMain->setCurrentIndex(int(page));
}

// The back button never closes this screen, so a count is not lost by a stray press. It is handled
// only on the list of missing articles, where it returns to the question before it; elsewhere
// handled stays false.
void TLogistikInventurFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    handled = Page() == tiShowMissingArtikel;
    if (handled)
        SetPage(tiMissingArtikel);
}

// The first scan expected at a place or for a new pallet: the pallet's number, or the article at
// once where the warehouse works without pallets.
void TLogistikInventurFr::RestartInputstate()
{
    fState = LogistikSettingsDM->IsLogistikWithoutPalette ? TInputState::ean
                                                          : TInputState::behaelter;
}

// Gives up the current place and asks for the next. Group and count number stay, so the next place
// belongs to the same count. Clearing FArtNrToSave makes the displayed sum 0, and -1 stands for no
// count list. The input state is left alone, as PlaceTapped resets it for the new place.
void TLogistikInventurFr::RestartState()
{
    lbLagerplatz->ClearItems();
    vtArtikels->EmptyTable();
    txtMultiMarker->hide();
    FArtNrToSave = QVariant();
    fScanListeNr = -1;
    SetPage(tiLagerplatz);
    ELagerplatz->setFocus();
    UpdateLayout();
}

// Unlike RestartState this stays at the place: the place number and the count list remain, and
// only the counted rows, the marker and the input state start afresh. The input state is reset
// before UpdateLayout, which takes its caption and inner page from it.
void TLogistikInventurFr::NextPaletteState()
{
    RestartInputstate();
    SetPage(tiProcess);
    vtArtikels->EmptyTable();
    txtMultiMarker->hide();
    FArtNrToSave = QVariant();
    UpdateLayout();
}

// BackToProcess comes first, since it may also restore the input state from before a booking. Only
// the quantity of the current row goes to 0; the row itself and all others stay, so the article
// remains on display and can be scanned again.
void TLogistikInventurFr::NeuZahlenState()
{
    BackToProcess();
    if (!vtArtikels->IsEmpty()) {
        vtArtikels->Edit();
        vtArtikels->FieldByName(QStringLiteral("menge")).SetAsInteger(0);
        vtArtikels->Post();
    }
    UpdateLayout();
}

void TLogistikInventurFr::BackToProcess()
{
    // A pallet finish that did not save leaves the pallet being counted: its next scan is an
    // article again, not the start of a new pallet.
    if (fState == TInputState::nextpalette)
        fState = fStateBeforeSave;
    SetPage(tiProcess);
    UpdateLayout();
}

// UpdateLayout calls this from any page. The test keeps it from pulling the focus away from the
// place input or the quantity input while one of those pages is open.
void TLogistikInventurFr::FocusInput()
{
    if (Page() == tiProcess)
        EInput->setFocus();
}

// Whether the article on display needs a serial number. The test for an empty table comes first,
// because without a row there is no current record to read.
bool TLogistikInventurFr::IsSerialRow() const
{
    return !vtArtikels->IsEmpty()
           && vtArtikels->FieldByName(QStringLiteral("sernrreq")).AsBoolean();
}

// Adds up the pieces of the article in FArtNrToSave only. With 3 of that article and 2 of another
// on the pallet, the result is 3. Without rows or without a chosen article it is 0.
int TLogistikInventurFr::SumFoundArtikels() const
{
    if (vtArtikels->IsEmpty() || FArtNrToSave.isNull())
        return 0;
    const int artnr = FArtNrToSave.toInt();
    const MemField &art = vtArtikels->FieldByName(QStringLiteral("artnr"));
    const MemField &req = vtArtikels->FieldByName(QStringLiteral("sernrreq"));
    const MemField &sernr = vtArtikels->FieldByName(QStringLiteral("sernr"));
    const MemField &menge = vtArtikels->FieldByName(QStringLiteral("menge"));
    int sum = 0;
    // Read by row so the current record stays where it is.
    for (int i = 0; i < vtArtikels->RecordCount(); ++i) {
        const int row = vtArtikels->RowAt(i);
        if (art.VariantAt(row).toInt() != artnr)
            continue;
        // A row of an article with serial numbers stands for one piece and counts once its serial
        // is known: three rows, one of them still waiting for its serial, give 2. Other rows count
        // their quantity, and a null quantity adds 0.
        if (req.VariantAt(row).toBool())
            sum += sernr.StringAt(row).isEmpty() ? 0 : 1;
        else
            sum += menge.VariantAt(row).toInt();
    }
    return sum;
}

// Sets the whole display again from fState, the current row, fMultiStelle and the place list,
// without changing any of them, so it can be called as often as needed. Colours and the scan icon
// go back to normal first; the serial state below sets its own, and without this reset they would
// stay after it.
void TLogistikInventurFr::UpdateLayout()
{
    const bool withoutPalette = LogistikSettingsDM->IsLogistikWithoutPalette;
    btnLagerplatzZurueck->setVisible(lbLagerplatz->ItemCount() > 0);
    txtMenge->setText(QString::number(SumFoundArtikels()));
    wInput->setStyleSheet(QString());
    EInput->setStyleSheet(QStringLiteral("color: #000000;"));
    txtScanIcon->hide();
    txtArtikel->setStyleSheet(QStringLiteral("color: #000000;"));
    // An article whose serial number is still to be scanned is not a finished piece. Until then
    // both the finish button and the one for the next pallet are hidden, so an incomplete row
    // cannot be booked with them.
    const bool serialPending
            = IsSerialRow()
              && vtArtikels->FieldByName(QStringLiteral("sernr")).AsString().isEmpty();
    btnFertig->setVisible(!serialPending);
    btnNaechstePalette->setVisible(!serialPending);
    // Entering a quantity is offered only for articles counted by number; an article in the serial
    // state gets its count from its serials.
    btnMenge->setVisible(fState == TInputState::eanmenge);
    // The row is 45 high, but never lower than its button's touch height, which would cut the
    // button's lower edge.
    wNaechstePalette->setFixedHeight(fMultiStelle ? qMax(45, Style::Metrics().touchTarget) : 0);
    const auto emptyTexts = [this] {
        txtPalette->clear();
        for (QLabel *label : {txtArtNr, txtEAN, txtArtikel, txtGroup})
            label->clear();
    };
    switch (fState) {
    case TInputState::behaelter:
        txtCaption->setText(QStringLiteral("Paletten/Behälter-Nr."));
        tcArtikel->setCurrentIndex(tiEmptyArtikel);
        emptyTexts();
        break;
    case TInputState::ean:
        txtCaption->setText(QStringLiteral("EAN/Artikel-Nr."));
        tcArtikel->setCurrentIndex(tiArtikel);
        // Without pallets this is the starting state, so the texts of the previous article must
        // go. With pallets they were cleared in the pallet state already, and clearing here would
        // also wipe the pallet number just scanned.
        if (withoutPalette)
            emptyTexts();
        break;
    case TInputState::serial:
        txtCaption->setText(QStringLiteral("Seriennummer"));
        wInput->setStyleSheet(QStringLiteral("background-color: #ffc0cb;"));
        EInput->setStyleSheet(QStringLiteral("color: #ff0000;"));
        txtScanIcon->show();
        txtArtikel->setStyleSheet(QStringLiteral("color: #8a2be2;"));
        tcArtikel->setCurrentIndex(tiArtikel);
        break;
    case TInputState::eanmenge:
        txtCaption->setText(QStringLiteral("EAN/Menge"));
        tcArtikel->setCurrentIndex(tiArtikel);
        break;
    // Keeps what is on display. The state lasts only until the next code, when InputInserted turns
    // it back into the starting state.
    case TInputState::nextpalette:
        break;
    }
    // Comes after the switch, so the values of the current row replace what a state has just
    // cleared. With an empty table the labels stay as the switch left them.
    if (!vtArtikels->IsEmpty()) {
        const auto text = [this](const char *name) {
            return vtArtikels->FieldByName(QString::fromLatin1(name)).AsString();
        };
        txtArtNr->setText(text("artnr"));
        txtEAN->setText(text("ean"));
        txtArtikel->setText(text("fabrikat") + QLatin1Char(' ') + text("artbez") + QLatin1Char(' ')
                            + text("farbe"));
        txtGroup->setText(text("group"));
    }
    txtPalette->setVisible(!withoutPalette);
    FocusInput();
}

// --- Scans ---------------------------------------------------------------------------------------

void TLogistikInventurFr::InputInserted(const QString &code)
{
    // Fetched before the code is handled and passed on to the method chosen below, which from then
    // on has to call it on each of its ways out. An empty code ends here and needs no server call.
    const TScanCodeQueue::TFinish finish = fScans->CurrentFinish();
    if (code.isEmpty()) {
        finish();
        return;
    }
    if (fState == TInputState::nextpalette)
        RestartInputstate();
    switch (fState) {
    case TInputState::behaelter:
        BehaelterInsert(code, finish);
        break;
    case TInputState::serial:
        SerInsert(code, finish);
        break;
    case TInputState::ean:
    case TInputState::eanmenge:
        EANOrArtNrInsert(code, finish);
        break;
    default:
        // Finishes the code before throwing, so that the queue does not keep waiting for a code
        // nobody handles any more.
        finish();
        throw std::runtime_error("Unknown state input type.");
    }
    // Runs before the server has answered and so still shows the old state. The answer functions
    // call UpdateLayout again once they have changed something.
    UpdateLayout();
}

// Looks up the scanned pallet. An unknown one shows a message and leaves the state as it is, so
// the next scan is taken as a pallet number again; only a known one moves the state on to
// articles.
void TLogistikInventurFr::BehaelterInsert(const QString &code, const std::function<void()> &finish)
{
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [code](int) {
                auto res = std::make_unique<TInvTable>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->InvBehaelter(code);
                return res;
            },
            [self, code, finish](TInvTable *res) {
                finish();
                if (!self)
                    return;
                if (!res->ds || res->ds->IsEmpty()) {
                    self->ShowError(QStringLiteral("Palette ") + code
                                    + QStringLiteral(" ist unbekannt!"));
                    return;
                }
                self->fState = TInputState::ean;
                self->fBehaelterNR
                        = res->ds->FieldByName(QStringLiteral("lagerbehaelternr")).AsInteger();
                self->UpdateLayout();
                // Set after UpdateLayout, which empties this label in the pallet state; the other
                // way round the number could be wiped again.
                self->txtPalette->setText(code);
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInventurFr InvBehaelter"));
}

// Looks the code up as an article and goes one of three ways. While quantities are being counted,
// the first hit goes to FurtherArtikel. For the first article of a pallet, a single hit is taken
// directly, and several open the article picker, whose choice comes back through ArtikelSpecified.
void TLogistikInventurFr::EANOrArtNrInsert(const QString &code, const std::function<void()> &finish)
{
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [code](int) {
                auto res = std::make_unique<TInvTable>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->ArtBy(code);
                return res;
            },
            [self, code, finish](TInvTable *res) {
                finish();
                if (!self || !res->ds)
                    return;
                // The screen takes over the table, so the reference below stays valid beyond this
                // answer's own result object. The next lookup replaces it, which is why
                // FurtherArtikel copies what it needs later.
                self->vt1 = std::move(res->ds);
                MemTable &found = *self->vt1;
                if (found.IsEmpty()) {
                    self->ShowError(QStringLiteral("EAN/ArtNr ist unbekannt!"));
                    return;
                }
                found.First();
                if (self->fState == TInputState::eanmenge)
                    self->FurtherArtikel(found);
                else if (found.RecordCount() == 1)
                    self->ProcessFoundArtikel(found);
                else {
                    ArtikelPicker::Open(self->Host(), [self, code](IArtikelPicker &picker) {
                        picker.SetDetailOnSelect(false);
                        picker.SetOnArtikelSelected([self](IArtikelPicker &frm, int artnr) {
                            TServicesFr *shown = frm.Screen();
                            // Closes the picker before the article is processed, and only when it
                            // is still the current frame, so that the count page is in front when
                            // the layout is updated.
                            if (shown && shown->Host().CurrentFrame() == shown)
                                shown->Host().CloseFree();
                            if (self)
                                self->ArtikelSpecified(artnr);
                        });
                        picker.Init(code);
                    });
                }
                self->UpdateLayout();
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInventurFr ArtBy"));
}

// The picker returns only a number, so the article's data is loaded here and then takes the same
// way as a single hit. An empty answer changes nothing, and the next scan starts over.
void TLogistikInventurFr::ArtikelSpecified(int artnr)
{
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [artnr](int) {
                auto res = std::make_unique<TInvTable>();
                // The list stays in a local variable until the worker ends, because the call gets
                // only the raw pointer.
                const auto list = TIntegerArray::CreateFrom({artnr});
                res->ds = ClientModule2->GetArtikelMethodsDMClient()->ArtikelDataSet(list.get());
                return res;
            },
            [self](TInvTable *res) {
                if (!self || !res->ds || res->ds->IsEmpty())
                    return;
                res->ds->First();
                self->ProcessFoundArtikel(*res->ds);
                self->UpdateLayout();
            },
            QStringLiteral("TLogistikInventurFr ArtikelDataSet"));
}

void TLogistikInventurFr::FillArtikelInfo(MemTable &res)
{
    // The tables come from different server calls and need not have the same columns. A column
    // that is absent reads as a null value and ends as an empty text, where FieldByName would
    // insist on it.
    const auto value = [&res](const char *name) {
        const MemField *f = res.FindField(QString::fromLatin1(name));
        return f ? f->AsVariant() : QVariant();
    };
    // Always adds a row, even for an article already listed; callers look for an existing row
    // first when they want to add to it. Quantity and serial stay empty here, and the caller
    // completes the new current row with IncreaseMenge or AssignSerial.
    vtArtikels->Append();
    vtArtikels->FieldByName(QStringLiteral("artnr")).SetAsVariant(value("artnr"));
    vtArtikels->FieldByName(QStringLiteral("fabrikat")).SetAsString(value("fabrikat").toString());
    vtArtikels->FieldByName(QStringLiteral("artbez")).SetAsString(value("artbez").toString());
    if (res.FindField(QStringLiteral("gbbez")))
        vtArtikels->FieldByName(QStringLiteral("group")).SetAsString(value("gbbez").toString());
    // Only the value 2 marks an article whose pieces are counted by serial number here; any other
    // value, and an absent column, gives false. ProcessFoundArtikel and FurtherArtikel use the
    // same test, so the three have to change together.
    vtArtikels->FieldByName(QStringLiteral("sernrreq"))
            .SetAsBoolean(value("sernrrequired").toInt() == 2);
    vtArtikels->FieldByName(QStringLiteral("ean")).SetAsString(value("ean").toString());
    vtArtikels->Post();
}

// Adds one piece to the current row, so the caller must have the right row current and the table
// not empty. A null quantity becomes 1, and 4 becomes 5.
void TLogistikInventurFr::IncreaseMenge()
{
    MemField &menge = vtArtikels->FieldByName(QStringLiteral("menge"));
    vtArtikels->Edit();
    menge.SetAsInteger(menge.IsNull() ? 1 : menge.AsInteger() + 1);
    vtArtikels->Post();
}

// Starts the pallet's first article. The scan itself counts as one piece, so an ordinary article
// begins with 1 and the state moves on to counting. An article with serial numbers gets a row
// without a quantity, and the state waits for its first serial.
void TLogistikInventurFr::ProcessFoundArtikel(MemTable &res)
{
    FArtNrToSave = res.FieldByName(QStringLiteral("artnr")).AsVariant();
    FillArtikelInfo(res);
    if (res.FieldByName(QStringLiteral("sernrrequired")).AsInteger() == 2)
        fState = TInputState::serial;
    else {
        IncreaseMenge();
        fState = TInputState::eanmenge;
    }
}

// Handles a scan while quantities are being counted. The article on display simply gets one more
// piece. One listed on another row is also counted without a question, and a new one brings up the
// warning page first. With A and B listed and B showing, a scan of A raises A, while a scan of C
// asks.
void TLogistikInventurFr::FurtherArtikel(MemTable &res)
{
    if (res.FieldByName(QStringLiteral("sernrrequired")).AsInteger() == 2) {
        ShowError(QStringLiteral("Innerhalb einer Palette kann nicht ein Artikel ohne und ein "
                                 "Artikel mit Seriennummernpflicht gescannt werden."));
        return;
    }
    const int artnr = res.FieldByName(QStringLiteral("artnr")).AsInteger();
    if (!vtArtikels->IsEmpty()
        && vtArtikels->FieldByName(QStringLiteral("artnr")).AsInteger() == artnr) {
        IncreaseMenge();
        return;
    }
    txtWarn1->setText(QStringLiteral("Die gescannte EAN"));
    txtWarn2->setText(res.FieldByName(QStringLiteral("ean")).AsString());
    txtWarn3->setText(QStringLiteral("unterscheidet sich von den bisher gescannten EANs und "
                                     "gehört zu einem anderen Artikel!"));
    btnUebernehmen->setText(QStringLiteral("Als Artikel übernehmen"));
    // The answer to the question may come after another lookup has replaced vt1, so the article is
    // copied into a table of its own for UebernehmenOp.
    vtTempArtikel = std::make_unique<MemTable>(QStringLiteral("vtTempArtikel"));
    vtTempArtikel->CopyFrom(res);
    vtTempArtikel->First();
    // Locate moves the current record, and the current record is what the screen shows. The
    // position is restored, so a user who declines finds the same article on display;
    // UebernehmenOp searches again by itself.
    const int current = vtArtikels->RecNo();
    const bool listed = vtArtikels->Locate(QStringLiteral("artnr"), artnr);
    if (current > 0)
        vtArtikels->SetRecNo(current);
    if (listed)
        UebernehmenOp();
    else
        SetPage(tiUebernehmen);
}

void TLogistikInventurFr::SerInsert(const QString &code, const std::function<void()> &finish)
{
    // A serial belongs to the article of the current row.
    if (vtArtikels->IsEmpty()) {
        finish();
        return;
    }
    // Read now, since the current row may be another one by the time the server answers.
    const int artnr = vtArtikels->FieldByName(QStringLiteral("artnr")).AsInteger();
    QPointer<TLogistikInventurFr> self(this);
    Call<TInvTable>(
            [artnr, code](int) {
                auto res = std::make_unique<TInvTable>();
                res->ds = ClientModule2->GetLogistikMethodsDMClient()->ArtBySerialNr(artnr, code);
                return res;
            },
            [self, code, finish](TInvTable *res) {
                finish();
                if (!self || !res->ds)
                    return;
                res->ds->First();
                self->ProcessSerialNummer(*res->ds, code);
                self->UpdateLayout();
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TLogistikInventurFr ArtBySerialNr"));
}

void TLogistikInventurFr::ProcessSerialNummer(MemTable &res, const QString &serial)
{
    // Kept even if the serial is known, because UebernehmenOp takes it from here when the user
    // accepts an unknown one.
    fScannedSerial = serial;
    // The test for an empty table comes first, so the count is read only from an existing row. A
    // count of 0 means the server does not know this serial for the article, and the user is
    // asked; otherwise it is assigned at once.
    if (res.IsEmpty() || res.FieldByName(QStringLiteral("sercnt")).AsInteger() == 0) {
        txtWarn1->setText(QStringLiteral("Die gescannte Seriennummer"));
        txtWarn2->setText(serial);
        txtWarn3->setText(QStringLiteral("ist für diesen Artikel unbekannt."));
        btnUebernehmen->setText(QStringLiteral("Als Serien-Nr. übernehmen"));
        vtTempArtikel = std::make_unique<MemTable>(QStringLiteral("vtTempArtikel"));
        vtTempArtikel->CopyFrom(res);
        vtTempArtikel->First();
        SetPage(tiUebernehmen);
        return;
    }
    AssignSerial(res, serial);
}

void TLogistikInventurFr::AssignSerial(MemTable &res, const QString &serial)
{
    // Every row of the pallet is searched: a serial counted on an earlier row is still counted.
    const MemField &sernr = vtArtikels->FieldByName(QStringLiteral("sernr"));
    for (int i = 0; i < vtArtikels->RecordCount(); ++i)
        if (sernr.StringAt(vtArtikels->RowAt(i)) == serial) {
            ShowError(QStringLiteral("SerNr. existiert bereits."));
            return;
        }
    // The article's row starts without a serial and takes the first one. From the second on, a new
    // row is added for each piece: after S1 and S2 there are two rows, and the sum shows 2.
    if (IsSerialRow() && !sernr.AsString().isEmpty())
        FillArtikelInfo(res);
    vtArtikels->Edit();
    vtArtikels->FieldByName(QStringLiteral("sernr")).SetAsString(serial);
    vtArtikels->Post();
}

// Runs either from the button of the warning page or straight from FurtherArtikel for an article
// already listed. It works on vtTempArtikel, the copy made with the scan, and always ends on the
// process page.
void TLogistikInventurFr::UebernehmenOp()
{
    // Only a scan that asked for it can be taken over.
    if ((fState != TInputState::eanmenge && fState != TInputState::serial)
        || vtTempArtikel->IsEmpty()) {
        SetPage(tiProcess);
        return;
    }
    // From here on the displayed sum is that of the article taken over, no longer that of the one
    // before.
    FArtNrToSave = vtTempArtikel->FieldByName(QStringLiteral("artnr")).AsVariant();
    if (fState == TInputState::serial)
        AssignSerial(*vtTempArtikel, fScannedSerial);
    else if (fState == TInputState::eanmenge) {
        txtMultiMarker->show();
        // A successful Locate also makes the found row current, so IncreaseMenge adds to it and
        // the screen then shows this article.
        if (vtArtikels->Locate(QStringLiteral("artnr"), FArtNrToSave))
            IncreaseMenge();
        else {
            // The scanned piece is counted: a new row starts at one, as a second scan of a
            // listed article adds one.
            FillArtikelInfo(*vtTempArtikel);
            IncreaseMenge();
        }
    }
    SetPage(tiProcess);
    UpdateLayout();
}

// Declines the scan that raised the warning. For articles counted by quantity, rows are deleted
// from the end until one is left: A, B, C becomes A, with its quantity untouched. In the serial
// state all rows stay, since each stands for a piece already scanned.
void TLogistikInventurFr::NeuScannenClick()
{
    if (fState != TInputState::serial)
        while (vtArtikels->RecordCount() > 1) {
            vtArtikels->Last();
            vtArtikels->Delete();
        }
    vtArtikels->First();
    SetPage(tiProcess);
    UpdateLayout();
}

// --- Quantities ----------------------------------------------------------------------------------

bool TLogistikInventurFr::TakeMenge(const QString &text)
{
    // Reads the number in the default locale: under a German one "2,5" is 2.5 and becomes 2, while
    // "3,5" becomes 4. The limit of 2e9 keeps the later conversion inside a 32-bit int, and the
    // finite test turns away "inf" and "nan". On a refusal the message is shown and the row keeps
    // its value.
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2e9) {
        ShowError(QStringLiteral("Ungültiger Wert."));
        return false;
    }
    // Without a row there is nothing to write to, but the text was valid, so the caller may go on
    // as after a success.
    if (vtArtikels->IsEmpty())
        return true;
    vtArtikels->Edit();
    // Halves go to the even neighbour (the default rounding mode).
    vtArtikels->FieldByName(QStringLiteral("menge")).SetAsInteger(int(std::nearbyint(value)));
    vtArtikels->Post();
    return true;
}

// Keeps the article's row and sets its quantity to 0 without asking. The state becomes eanmenge,
// so the next scan of the same article makes it 1 again and the quantity button is available.
void TLogistikInventurFr::MengeResetClick()
{
    if (vtArtikels->IsEmpty())
        return;
    fState = TInputState::eanmenge;
    vtArtikels->Edit();
    vtArtikels->FieldByName(QStringLiteral("menge")).SetAsInteger(0);
    vtArtikels->Post();
    UpdateLayout();
}

// A text waiting in the scan input is taken as a quantity and not as a code. It replaces the
// counted quantity, it does not add to it, and the input is emptied even when the value was
// refused. With an empty input the quantity page opens instead.
void TLogistikInventurFr::MengeClick()
{
    const QString text = EInput->text();
    if (!text.isEmpty()) {
        TakeMenge(text);
        EInput->clear();
        UpdateLayout();
        return;
    }
    EMenge->clear();
    SetPage(tiInsertMenge);
    // The screen otherwise keeps the on-screen keyboard off. It is needed on this page and is
    // switched off again when the quantity is accepted or the user goes back.
    SetVKShowMode(TVKShowMode::Always);
    EMenge->setFocus();
}

void TLogistikInventurFr::InsertMengeEntered()
{
    // This call arrives through XCall, after the key press. If the user has gone back in the
    // meantime, the quantity must no longer be written.
    if (Page() != tiInsertMenge)
        return;
    // A refused quantity leaves the page, its text and the keyboard as they are, so the user can
    // correct the entry.
    if (!TakeMenge(EMenge->text()))
        return;
    SetPage(tiProcess);
    SetVKShowMode(TVKShowMode::Never);
    UpdateLayout();
}
