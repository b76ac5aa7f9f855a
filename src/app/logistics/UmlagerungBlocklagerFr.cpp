/*
 * Moves articles between storage places and the warehouse vehicle: AUS loads from a place, EIN
 * unloads the ticked articles to a place. A place chosen on the place page ends in
 * ProcessLPInserted, which sets fPlatz and the active direction. Article codes from the edit, the
 * camera or the article list pass through fInputScans to EANInserted and ArtikelFound, which
 * extends fFound or ticks a row of fLoaded. OK, or the scan itself under the confirmation-free
 * right, starts the transfer, and TransferDone reloads the vehicle list. UpdateLayout derives the
 * visible state from these fields.
 */
#include "app/logistics/UmlagerungBlocklagerFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LogistikFr.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/blocks/input/BarcodeScanFr.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/CustomListItemAppearances.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"
#include "shared/BaseDSShared.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The place number under which the server answers for the vehicle's load.
constexpr int kFahrzeugPlatz = -5555;
// Shorter inputs cannot be an article code.
constexpr int kMinEanLength = 8;

// Rights keys for DAAL->HasAccess: the first opens the screen, the second transfers without the OK
// button, the third offers the article list and the fourth adds wegoptlpbarcode to the vehicle
// rows.
const QString kBlockRight = QStringLiteral("UmlagerungBlocklager");
const QString kOhneBestaetigung = QStringLiteral("UmlagerungOhneBestaetigung");
const QString kArtSuche = QStringLiteral("UmlagerungBlocklagerArtSuche");
const QString kSortierung = QStringLiteral("SortierungUmlBlock");

// Fill of the active AUS tile, of the active EIN tile and of a tile whose direction is not active.
const QColor kAusColor(0xF0, 0x80, 0x80);
const QColor kEinColor(0x92, 0xD0, 0x50);
const QColor kOffColor(0xD3, 0xD3, 0xD3);

// Empty result of the transfers: the server methods called there give nothing back, but Call
// passes a typed result to its success callback, so the background part returns one of these.
struct TBlockDone
{
};

QString Amount(double value)
{
    // The format 'g' with 15 significant digits drops trailing zeros: 3.0 shows as "3", and 2.5 as
    // "2.5" or "2,5" depending on the locale's decimal sign.
    return QLocale().toString(value, 'g', 15);
}

QPushButton *BlockButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

// A tile of the work page: a direction with its place, or the quantity with "OK".
void PaintTile(QPushButton *tile, const QColor &fill, bool border)
{
    tile->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                       "border: %2; text-align: center; }")
                                .arg(fill.name(), border ? QStringLiteral("2px solid black")
                                                         : QStringLiteral("none")));
}

// A check box: an empty frame, with the shared check mark inside when ticked.
QPixmap CheckPicture(bool ticked)
{
    constexpr int kSide = 28;
    QPixmap box(kSide, kSide);
    // A new QPixmap has undefined content, so it must be filled before anything is painted. The
    // check mark of 20 by 20 pixels starts at 4, which leaves a gap to the frame around it.
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawRect(QRect(1, 1, kSide - 3, kSide - 3));
    if (ticked && SourcesDM)
        painter.drawPixmap(QRect(4, 4, kSide - 8, kSide - 8),
                           SourcesDM->GetSourceBitmap(QStringLiteral("check")));
    return box;
}

} // namespace

// Each edit has its own queue, so a place code does not wait for an article code. BuildForm has to
// run before Attach, because it creates both edits.
TUmlagerungBlocklagerFr::TUmlagerungBlocklagerFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fInputScans(new TScanCodeQueue(this, [this](const QString &code) { InputScanned(code); }))
    , fPlaceScans(new TScanCodeQueue(this, [this](const QString &code) { PlaceScanned(code); }))
{
    BuildForm();
    fInputScans->Attach(EEanOrMenge);
    fPlaceScans->Attach(ELagerplatz);
    // Every key first empties the error line.
    for (QLineEdit *edit : {EEanOrMenge, ELagerplatz})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetError(QString()); });
}

// --- Form ----------------------------------------------------------------------------------------

void TUmlagerungBlocklagerFr::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages = new QStackedWidget(this);
    // The pages must be added in the order of TPage: SetPage casts the enum value to the stack's
    // index and Page casts it back, so another order would show the wrong page.
    pages->addWidget(BuildMainPage());
    pages->addWidget(BuildPlacePage());
    pages->addWidget(BuildArticlePage());
    layout->addWidget(pages);
}

QWidget *TUmlagerungBlocklagerFr::BuildMainPage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    // The EAN edit and its buttons share one container, so UpdateLayout can hide the whole input
    // row at once while no direction is active.
    RInput = new QWidget(page);
    auto *input = new QHBoxLayout(RInput);
    input->setContentsMargins(0, 0, 0, 0);
    input->addWidget(new QLabel(QStringLiteral("EAN"), RInput));
    EEanOrMenge = new QLineEdit(RInput);
    EEanOrMenge->setObjectName(QStringLiteral("EEanOrMenge"));
    EEanOrMenge->setMinimumHeight(Style::Metrics().touchTarget);
    input->addWidget(EEanOrMenge, 1);
    // The keyboard shows on demand only, through the symbol in the edit (as in put-away).
    QAction *eanKeyboard
            = EEanOrMenge->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    btnEanCamera = BlockButton(QStringLiteral("Kamera"), RInput);
    btnArtikelListe = BlockButton(QStringLiteral("Artikel"), RInput);
    for (QPushButton *b : {btnEanCamera, btnArtikelListe}) {
        // Maximum stops the buttons from growing beyond their size hint, so spare width goes to
        // the edit.
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        input->addWidget(b);
    }
    layout->addWidget(RInput);

    txtError = new QLabel(page);
    txtError->setWordWrap(true);
    txtError->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(txtError);
    txtArtikel = new QLabel(page);
    txtArtikel->setWordWrap(true);
    layout->addWidget(txtArtikel);

    auto *tiles = new QHBoxLayout;
    btnAus = BlockButton(QString(), page);
    btnAus->setObjectName(QStringLiteral("btnAus"));
    btnEin = BlockButton(QString(), page);
    btnEin->setObjectName(QStringLiteral("btnEin"));
    for (QPushButton *tile : {btnAus, btnEin})
        tile->setMinimumHeight(Style::Metrics().touchTarget * 2);
    // The tiles' texts live in labels so that the place shows below the direction.
    const auto tileText = [](QPushButton *tile, const QString &caption) {
        auto *v = new QVBoxLayout(tile);
        auto *head = new QLabel(caption, tile);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        auto *value = new QLabel(tile);
        for (QLabel *label : {head, value}) {
            label->setAlignment(Qt::AlignCenter);
            // The labels lie on top of the button. Without this attribute a tap on the text would
            // end at the label and the tile would not report a click.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
            v->addWidget(label);
        }
        return value;
    };
    txtAus = tileText(btnAus, QStringLiteral("AUS"));
    txtEin = tileText(btnEin, QStringLiteral("EIN"));

    // Quantity button, amount and OK share a container because UpdateLayout shows them together
    // once the active direction has a place.
    RMenge = new QWidget(page);
    auto *menge = new QVBoxLayout(RMenge);
    menge->setContentsMargins(0, 0, 0, 0);
    btnMenge = BlockButton(QStringLiteral("Menge"), RMenge);
    txtMenge = new QLabel(RMenge);
    txtMenge->setAlignment(Qt::AlignCenter);
    btnOK = BlockButton(QStringLiteral("OK"), RMenge);
    menge->addWidget(btnMenge);
    menge->addWidget(txtMenge);
    menge->addWidget(btnOK);
    tiles->addWidget(btnAus, 1);
    tiles->addWidget(RMenge, 1);
    tiles->addWidget(btnEin, 1);
    layout->addLayout(tiles);

    auto *vehicle = new QHBoxLayout;
    lvLoadedArtikels = new TMListView(page);
    lvLoadedArtikels->setObjectName(QStringLiteral("lvLoadedArtikels"));
    lvLoadedArtikels->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    vehicle->addWidget(lvLoadedArtikels, 1);
    RSide = new QWidget(page);
    auto *side = new QVBoxLayout(RSide);
    side->setContentsMargins(0, 0, 0, 0);
    RAlle = BlockButton(QStringLiteral("Alle"), RSide);
    RKeiner = BlockButton(QStringLiteral("Keiner"), RSide);
    RInfo = BlockButton(QStringLiteral("Info"), RSide);
    for (QPushButton *b : {RAlle, RKeiner, RInfo})
        side->addWidget(b);
    side->addStretch(1);
    vehicle->addWidget(RSide);
    layout->addLayout(vehicle, 1);

    connect(eanKeyboard, &QAction::triggered, this,
            [this] { DirectKeyboardToggleHandler(EEanOrMenge); });
    connect(btnEanCamera, &QPushButton::clicked, this, [this] { OpenCamera(false); });
    connect(btnArtikelListe, &QPushButton::clicked, this,
            &TUmlagerungBlocklagerFr::ArtikelListeClick);
    connect(btnAus, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::AusClick);
    connect(btnEin, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::EinClick);
    connect(btnMenge, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::MengeClick);
    connect(btnOK, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::OKClick);
    connect(RAlle, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::AlleClick);
    connect(RKeiner, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::KeinerClick);
    connect(RInfo, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::InfoClick);
    // Connected to clicked and not to a change of the current row, so the setCurrentIndex calls in
    // ArtikelFound and FillLoadedList select a row without toggling its tick.
    connect(lvLoadedArtikels, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { VehicleItemTapped(index.row()); });
    return page;
}

// One page serves both directions: PickLagerPlatz sets the title and fIsAusLPEntering before
// showing it, and a tapped row as well as a scanned code end in ProcessLPInserted.
QWidget *TUmlagerungBlocklagerFr::BuildPlacePage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    lblLPTitle = new QLabel(page);
    QFont bold = lblLPTitle->font();
    bold.setBold(true);
    lblLPTitle->setFont(bold);
    layout->addWidget(lblLPTitle);
    auto *row = new QHBoxLayout;
    ELagerplatz = new QLineEdit(page);
    ELagerplatz->setObjectName(QStringLiteral("ELagerplatz"));
    ELagerplatz->setMinimumHeight(Style::Metrics().touchTarget);
    row->addWidget(ELagerplatz, 1);
    QAction *lpKeyboard
            = ELagerplatz->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    btnLPCamera = BlockButton(QStringLiteral("Kamera"), page);
    row->addWidget(btnLPCamera);
    layout->addLayout(row);
    lvTargetLPs = new TMListView(page);
    lvTargetLPs->setObjectName(QStringLiteral("lvTargetLPs"));
    lvTargetLPs->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    layout->addWidget(lvTargetLPs, 1);
    connect(lpKeyboard, &QAction::triggered, this,
            [this] { DirectKeyboardToggleHandler(ELagerplatz); });
    connect(btnLPCamera, &QPushButton::clicked, this, [this] { OpenCamera(true); });
    connect(lvTargetLPs, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { PlaceTapped(index.row()); });
    return page;
}

// Lists what lies at the AUS place and is shown by ArtikelListeClick when there is more than one
// article. A tap on a row merely selects it; AuswaehlenClick takes it over.
QWidget *TUmlagerungBlocklagerFr::BuildArticlePage()
{
    const int pad = Style::Metrics().padding;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(pad, pad, pad, pad);
    lvAllAusArtikels = new TMListView(page);
    lvAllAusArtikels->setObjectName(QStringLiteral("lvAllAusArtikels"));
    lvAllAusArtikels->SetItemAppearance(std::make_unique<TDetailBelowTextItemAppearance>(0));
    layout->addWidget(lvAllAusArtikels, 1);
    btnAuswaehlen = BlockButton(QStringLiteral("Auswählen"), page);
    layout->addWidget(btnAuswaehlen);
    connect(btnAuswaehlen, &QPushButton::clicked, this, &TUmlagerungBlocklagerFr::AuswaehlenClick);
    return page;
}

void TUmlagerungBlocklagerFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    // The edits get the focus after many steps, and that alone must not bring up the on-screen
    // keyboard; the symbol in each edit toggles it instead.
    SetVKShowMode(TVKShowMode::Never);
}

void TUmlagerungBlocklagerFr::OnHideFrame()
{
    // Sets Always whatever mode applied before this screen was shown, since the former mode is not
    // stored.
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

// --- Start ---------------------------------------------------------------------------------------

bool TUmlagerungBlocklagerFr::CheckRight()
{
    // The menu is not the only opener (the information screen opens it too).
    if (DAAL->HasAccess(kBlockRight))
        return true;
    ShowError(QStringLiteral("Sie haben dazu kein Recht."));
    QPointer<TUmlagerungBlocklagerFr> self(this);
    // Deferred, so that the opener's call into Init or InitWith can return while the screen still
    // exists. Another screen may have come to the front by then, hence the test for the current
    // frame before closing.
    ThreadDM->XCall(this, [self] {
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
    return false;
}

void TUmlagerungBlocklagerFr::Init()
{
    if (!CheckRight())
        return;
    // Reached with the right only. Otherwise nothing is reset or loaded, and the screen just waits
    // for the close that CheckRight has queued.
    InitInternal();
    LoadArtikels();
}

// Starts with a known place and article and loads the article onto the vehicle at once, without a
// scan or OK. The second parameter is ignored. The vehicle list is not loaded here, because
// TransferDone does that after the transfer, also when it failed.
void TUmlagerungBlocklagerFr::InitWith(int artnr, int, int lagernr, double menge,
                                       const QString &lpbez)
{
    if (!CheckRight())
        return;
    InitInternal();
    SetAusActive(true);
    fPlatz.ausNr = lagernr;
    fPlatz.ausBez = lpbez;
    TFoundArtikel found;
    found.artnr = artnr;
    found.menge = menge;
    fFound.push_back(found);
    TransferToFahrzeug();
}

void TUmlagerungBlocklagerFr::InitInternal()
{
    // A quantity left from an earlier choice in the article list would otherwise be given to the
    // first article scanned after the start.
    FListItemMenge.reset();
    SetPage(tiMain);
    ELagerplatz->setFocus();
    Reset();
}

// Empties the texts and switches both directions off; fPlatz, fFound and fLoaded are not touched.
// UpdateLayout then finds no direction, hides the input row and shows the hint to choose one.
void TUmlagerungBlocklagerFr::Reset()
{
    for (QLineEdit *edit : {ELagerplatz, EEanOrMenge})
        edit->clear();
    txtMenge->clear();
    txtArtikel->clear();
    txtError->clear();
    fAusActive = false;
    fEinActive = false;
    UpdateLayout();
}

// On the place and article pages Back returns to the work page and counts as handled, leaving the
// direction and places as they were. On the work page handled is false, which leaves the reaction
// to the caller; closeMe is false in both cases.
void TUmlagerungBlocklagerFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    closeMe = false;
    if (Page() != tiMain) {
        SetPage(tiMain);
        handled = true;
        return;
    }
    handled = false;
}

TUmlagerungBlocklagerFr::TPage TUmlagerungBlocklagerFr::Page() const
{
    return TPage(pages->currentIndex());
}

void TUmlagerungBlocklagerFr::SetPage(TPage page)
{
    pages->setCurrentIndex(int(page));
}

void TUmlagerungBlocklagerFr::SetAusActive(bool value)
{
    // The directions exclude each other, so switching one off here switches the other on. The
    // state without any direction comes from writing both fields directly, as Reset and
    // LoadArtikels do.
    fAusActive = value;
    fEinActive = !value;
}

void TUmlagerungBlocklagerFr::SetEinActive(bool value)
{
    fEinActive = value;
    fAusActive = !value;
}

bool TUmlagerungBlocklagerFr::OhneBestaetigung() const
{
    return DAAL->HasAccess(kOhneBestaetigung);
}

void TUmlagerungBlocklagerFr::SetError(const QString &text)
{
    txtError->setText(text);
    txtError->setVisible(!text.isEmpty());
}

// --- Directions and places -----------------------------------------------------------------------

void TUmlagerungBlocklagerFr::AusClick()
{
    // A tap opens the place page if no AUS place is known or AUS is already active. Otherwise it
    // just switches back: with AUS place 12 stored and EIN active, the tap activates AUS and keeps
    // 12, and a second tap lets the user pick another place.
    if (fAusActive || fPlatz.ausNr.isNull()) {
        PickLagerPlatz(false);
    } else {
        SetAusActive(true);
        EEanOrMenge->setFocus();
    }
    // Ticks mark articles for unloading, so a tap on AUS drops them all, even before a place has
    // been chosen.
    for (TLoadedArtikel &a : fLoaded)
        a.ticked = false;
    FillLoadedList();
    UpdateLayout();
}

void TUmlagerungBlocklagerFr::EinClick()
{
    // An empty vehicle has nothing to unload, so EIN neither becomes active nor asks for a place.
    if (fLoaded.empty()) {
        UpdateLayout();
        return;
    }
    // Same rule as for AUS: a stored place is reused when the direction changes, and a tap on the
    // active tile leads to the place page.
    if (!fEinActive && !fPlatz.einNr.isNull()) {
        SetEinActive(true);
        EEanOrMenge->setFocus();
        UpdateLayout();
    } else {
        PickLagerPlatz(true);
    }
}

void TUmlagerungBlocklagerFr::PickLagerPlatz(bool forEin)
{
    // Kept in a field because the answer comes later, through PlaceTapped or PlaceScanned;
    // LoadPlaces and ProcessLPInserted read it too. The active direction changes only when a place
    // is accepted, so leaving the page with Back has no effect on it.
    fIsAusLPEntering = !forEin;
    lblLPTitle->setText(forEin ? QStringLiteral("Einlagerplatz wählen")
                               : QStringLiteral("Auslagerplatz wählen"));
    SetPage(tiLP);
    ELagerplatz->setFocus();
    LoadPlaces();
}

void TUmlagerungBlocklagerFr::LoadPlaces()
{
    lvTargetLPs->ClearItems();
    const bool ein = !fIsAusLPEntering;
    // Each load takes the next number. If AUS places are requested as number 3 and EIN places as
    // number 4, the answer to 3 finds fPlacesSeq at 4 and is dropped, so it cannot fill the list
    // with places for the other direction.
    const int seq = ++fPlacesSeq;
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<MemTable>(
            [ein](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->LagerplaetzeForBlockUmlagerung(
                        ein);
            },
            [self, seq](MemTable *rows) {
                if (!self || seq != self->fPlacesSeq)
                    return;
                TMListView *list = self->lvTargetLPs;
                list->BeginUpdate();
                list->ClearItems();
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        const QString gegen
                                = rows->FieldByName(QStringLiteral("barcodegegenscan")).AsString();
                        // Only whether automatiklp is null counts, not its value. Such a place
                        // gets a picture in the list and, once chosen for AUS, makes ArtikelFound
                        // drop the preset quantity.
                        const bool automatik
                                = !rows->FieldByName(QStringLiteral("automatiklp")).IsNull();
                        const int i = list->AddItem(TItemPurpose::None, gegen);
                        list->SetItemData(
                                i, QStringLiteral("lagerplatznr"),
                                rows->FieldByName(QStringLiteral("lagerplatznr")).AsInteger());
                        list->SetItemData(i, QStringLiteral("puregegenbarcode"),
                                          rows->FieldByName(QStringLiteral("purebarcodegegenscan"))
                                                  .AsString());
                        list->SetItemData(i, QStringLiteral("gegenbarcode"), gegen);
                        list->SetItemData(i, QStringLiteral("Text"), gegen);
                        list->SetItemData(i, QStringLiteral("automatiklp"), automatik);
                        if (automatik) {
                            list->SetItemData(
                                    i, QStringLiteral("Image"),
                                    SourcesDM->GetSourceBitmap(QStringLiteral("home 64x64")));
                            list->SetItemObjectVisible(i, QStringLiteral("Image"), true);
                        }
                    }
                list->EndUpdate();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->Questions().ShowMessage(self->InnerExceptionText(e), QStringLiteral("Info"));
                self->ELagerplatz->clear();
                self->ELagerplatz->setFocus();
            },
            QStringLiteral("TUmlagerungBlocklagerFr LagerplaetzeForBlockUmlagerung"));
}

void TUmlagerungBlocklagerFr::PlaceTapped(int index)
{
    if (index < 0 || index >= lvTargetLPs->ItemCount())
        return;
    const auto data = [this, index](const char *key) {
        return lvTargetLPs->ItemData(index, QString::fromLatin1(key));
    };
    ELagerplatz->clear();
    // The row carries everything LoadPlaces received for the place, so a tap needs no further
    // server call, whereas a typed or scanned code has to be looked up by PlaceScanned first.
    ProcessLPInserted(data("lagerplatznr"), data("gegenbarcode").toString(),
                      data("puregegenbarcode").toString(), data("automatiklp").toBool());
}

void TUmlagerungBlocklagerFr::PlaceScanned(const QString &text)
{
    // Taken now, while this scan is the current one, and captured by both answers. Each way out
    // has to call it, because later place codes wait until this scan has ended.
    const TScanCodeQueue::TFinish finish = fPlaceScans->CurrentFinish();
    // A code can wait in the queue until the place page has been left. It is then discarded, so it
    // cannot change a place while the user is already working on another page.
    if (text.isEmpty() || Page() != tiLP) {
        finish();
        return;
    }
    const bool ein = !fIsAusLPEntering;
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<MemTable>(
            [ein, text](int) {
                // The direction goes along with the code, so the server is asked about the place
                // for the same direction as the list on the page.
                return ClientModule2->GetLogistikMethodsDMClient()->LagerplatzInfo(ein, text);
            },
            [self, finish](MemTable *rows) {
                finish();
                if (!self)
                    return;
                if (!rows || rows->IsEmpty()) {
                    self->Questions().ShowMessage(QStringLiteral("Lagerplatz nicht gefunden."),
                                                  QStringLiteral("Info"));
                    return;
                }
                rows->First();
                self->ProcessLPInserted(
                        rows->FieldByName(QStringLiteral("lagerplatznr")).AsInteger(),
                        rows->FieldByName(QStringLiteral("barcodegegenscan")).AsString(),
                        rows->FieldByName(QStringLiteral("purebarcodegegenscan")).AsString(),
                        !rows->FieldByName(QStringLiteral("automatiklp")).IsNull());
            },
            [self, finish](const Exception &e) {
                finish();
                if (!self)
                    return;
                self->Questions().ShowMessage(self->InnerExceptionText(e), QStringLiteral("Info"));
                self->ELagerplatz->clear();
                self->ELagerplatz->setFocus();
            },
            QStringLiteral("TUmlagerungBlocklagerFr LagerplatzInfo"));
}

// Common end of a tapped and a scanned place: stores it for the direction that PickLagerPlatz
// noted, makes this direction active and returns to the work page.
void TUmlagerungBlocklagerFr::ProcessLPInserted(const QVariant &nr, const QString &bez,
                                                const QString &pure, bool automatik)
{
    if (fIsAusLPEntering) {
        SetAusActive(true);
        // Articles found at the former AUS place do not belong to the new one. If they stayed, OK
        // would be offered at once and would send the last of them with the new place number.
        fFound.clear();
        fPlatz.ausNr = nr;
        fPlatz.ausBez = bez;
        // Stored for AUS only, where ArtikelListeClick names the place with it when no article
        // lies there.
        fPlatz.ausGegenscan = pure;
        fPlatz.ausAutomatik = automatik;
    } else {
        SetEinActive(true);
        fPlatz.einNr = nr;
        fPlatz.einBez = bez;
        fPlatz.einAutomatik = automatik;
    }
    SetError(QString());
    SetPage(tiMain);
    // Rebuilt because the rows carry check boxes only while EIN is active, and the direction may
    // just have changed.
    FillLoadedList();
    UpdateLayout();
    QPointer<TUmlagerungBlocklagerFr> self(this);
    // Deferred, so the focus moves after the tap or key event that chose the place has been
    // handled.
    ThreadDM->XCall(this, [self] {
        if (self)
            self->EEanOrMenge->setFocus();
    });
}

void TUmlagerungBlocklagerFr::OpenCamera(bool forPlace)
{
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Host().OpenFrame(QStringLiteral("TBarcodeScanFr"), [self, forPlace](TServicesFr *screen) {
        auto *scan = qobject_cast<TBarcodeScanFr *>(screen);
        if (!scan)
            return;
        // The target is fixed when the camera opens, so the code goes to the queue of the edit it
        // was opened for. Both screens are held by guarded pointers, since either may be gone when
        // a code is found.
        scan->OnBarcodeFound
                = [self, forPlace, camera = QPointer<TBarcodeScanFr>(scan)](const QString &text) {
                      // The camera is closed only while it is the current frame. A further code
                      // from a camera that has already left the front closes nothing else.
                      if (camera && camera->Host().CurrentFrame() == camera)
                          camera->Host().CloseFree();
                      if (!self)
                          return;
                      // The same way as a typed code, so a camera code waits for a running one.
                      (forPlace ? self->fPlaceScans : self->fInputScans)->Enter(text);
                  };
        scan->Init();
    });
}

// --- Article input -------------------------------------------------------------------------------

void TUmlagerungBlocklagerFr::InputScanned(const QString &text)
{
    const TScanCodeQueue::TFinish finish = fInputScans->CurrentFinish();
    SetError(QString());
    // Kept in a field because the later steps read it there: EANInserted sends it to the server
    // and ArtikelFound compares it with the codes on the vehicle.
    fLastInputVal = text.trimmed();
    EEanOrMenge->clear();
    if (fLastInputVal.isEmpty() || (!fAusActive && !fEinActive) || Page() != tiMain) {
        // SetError above has emptied the line that asks for a direction; UpdateLayout puts that
        // hint back. On another page, or for an empty input, there is nothing to restore.
        if (!fAusActive && !fEinActive)
            UpdateLayout();
        finish();
        return;
    }
    // The length counts after trimming: "1234567" with a space on each side has 9 characters, but
    // 7 remain and the input is refused, while 8 are enough.
    if (fLastInputVal.size() < kMinEanLength) {
        SetError(QStringLiteral("Falscher Wert."));
        finish();
        return;
    }
    EANInserted();
}

void TUmlagerungBlocklagerFr::EANInserted()
{
    const TScanCodeQueue::TFinish finish = fInputScans->CurrentFinish();
    VASSERT(fAusActive || fEinActive);
    // An article is looked up where it lies now: at the AUS place while loading, on the vehicle
    // while unloading. The EIN place plays no part until the transfer.
    const int platz = fAusActive ? fPlatz.ausNr.toInt() : kFahrzeugPlatz;
    // Copied, because the background part must not read fields that the GUI thread may change
    // meanwhile.
    const QString ean = fLastInputVal;
    const bool aus = fAusActive;
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<MemTable>(
            [platz, ean, aus](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->LagerplatzArtikelInfo(platz,
                                                                                          ean, aus);
            },
            [self, finish](MemTable *rows) {
                if (!self) {
                    finish();
                    return;
                }
                self->ArtikelFound(rows);
                // A confirmation-free transfer ends the scan once it has been answered, so the
                // next scan waits for it.
                if (self->fTransferring)
                    self->fTransferFinish = finish;
                else
                    finish();
            },
            [self, finish](const Exception &e) {
                finish();
                if (self)
                    self->ExceptionHandling(e);
            },
            QStringLiteral("TUmlagerungBlocklagerFr LagerplatzArtikelInfo"));
}

// Takes the answer to a code, presets the quantity and, with the confirmation-free right, starts
// the transfer. Found rows are appended to fFound, and the other methods work with the last entry,
// which is the most recent article.
void TUmlagerungBlocklagerFr::ArtikelFound(MemTable *rows)
{
    bool foundAny = false;
    if (rows)
        for (rows->First(); !rows->Eof(); rows->Next()) {
            TFoundArtikel a;
            a.artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
            a.artbez = rows->FieldByName(QStringLiteral("artbez")).AsString();
            a.fabrikat = rows->FieldByName(QStringLiteral("fabrikat")).AsString();
            a.bestand = rows->FieldByName(QStringLiteral("bestand")).AsFloat();
            fFound.push_back(a);
            foundAny = true;
        }
    // While unloading, the code is also searched among the loaded articles, because the tick
    // belongs to a row of fLoaded. The comparison is exact, and the first row wins if two share a
    // code.
    int onVehicle = -1;
    if (fEinActive)
        for (size_t i = 0; i < fLoaded.size(); ++i)
            if (fLoaded[i].ean == fLastInputVal) {
                onVehicle = int(i);
                break;
            }
    if (onVehicle >= 0) {
        // A scan replaces the earlier choice: all ticks go before the scanned row gets its own, so
        // the next transfer takes this article alone.
        for (TLoadedArtikel &a : fLoaded)
            a.ticked = false;
        TLoadedArtikel &a = fLoaded[size_t(onVehicle)];
        a.ticked = true;
        // One scan stands for one piece: with a stock of 12 the quantity becomes 1. Without stock
        // the quantity is left as it was.
        if (a.bestand > 0)
            a.menge = 1.0;
        FillLoadedList();
        // Comes after FillLoadedList, which rebuilds the rows and restores the former selection.
        // RefreshArtikelInfo and ProcessMenge read the selected row, so it has to be the scanned
        // one.
        lvLoadedArtikels->setCurrentIndex(lvLoadedArtikels->model()->index(onVehicle, 0));
    } else if (foundAny || FListItemMenge) {
        TFoundArtikel &a = fFound.back();
        // A quantity from the article list takes precedence over the single piece of a scan:
        // choosing a row with 40 pieces gives 40, scanning the same article gives 1.
        if (FListItemMenge || a.bestand > 0)
            a.menge = FListItemMenge ? *FListItemMenge : 1.0;
    }
    // Has to follow the preset above, because it overrides it: at an automatic AUS place the last
    // article goes without a quantity of its own, whether it came from a scan or from the list.
    if (fAusActive && fPlatz.ausAutomatik && !fFound.empty())
        fFound.back().menge.reset();
    RefreshArtikelInfo();
    if (onVehicle < 0 && fFound.empty())
        SetError(QStringLiteral("Keinen Artikel gefunden."));
    else if (OhneBestaetigung() && IsConfirmable()) {
        // The transfer sets fTransferring before it returns. EANInserted's callback sees that and
        // leaves the scan open until TransferDone ends it.
        if (fEinActive)
            TransferFromFahrzeug();
        else
            TransferToFahrzeug();
    }
    EEanOrMenge->setFocus();
    // Valid for this one answer only; the next scan has to start from a single piece again.
    FListItemMenge.reset();
    UpdateLayout();
}

void TUmlagerungBlocklagerFr::ArtikelListeClick()
{
    // Holds because btnArtikelListe is visible only with AUS active, and the switch to AUS goes
    // along with a stored place.
    VASSERT(!fPlatz.ausNr.isNull());
    SetError(QString());
    lvAllAusArtikels->ClearItems();
    const int lpnr = fPlatz.ausNr.toInt();
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<MemTable>(
            [lpnr](int) {
                return ClientModule2->GetLogistikMethodsDMClient()->ArtikelsInLagerplatz(lpnr);
            },
            [self](MemTable *rows) {
                if (!self)
                    return;
                TMListView *list = self->lvAllAusArtikels;
                list->BeginUpdate();
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        const QString bez = rows->FieldByName(QStringLiteral("artbez")).AsString()
                                            + QLatin1Char(' ')
                                            + rows->FieldByName(QStringLiteral("farbe")).AsString();
                        const int i = list->AddItem(TItemPurpose::None, bez);
                        const double menge = rows->FieldByName(QStringLiteral("bestand")).AsFloat();
                        list->SetItemData(i, QStringLiteral("artbez"), bez);
                        list->SetItemData(i, QStringLiteral("Text"), bez);
                        list->SetItemData(i, QStringLiteral("fabrikat"),
                                          rows->FieldByName(QStringLiteral("fabrikat")).AsString());
                        list->SetItemData(i, QStringLiteral("Detail"),
                                          rows->FieldByName(QStringLiteral("ean")).AsString());
                        list->SetItemData(i, QStringLiteral("ean"),
                                          rows->FieldByName(QStringLiteral("ean")).AsString());
                        list->SetItemData(i, QStringLiteral("menge"), menge);
                        list->SetItemData(i, QStringLiteral("TextRight"), Amount(menge));
                    }
                list->EndUpdate();
                // A single article needs no choice: its code goes to the input queue as if
                // scanned, together with its stock as quantity. One row with a stock of 24
                // therefore ends with 24 in ArtikelFound, not with 1.
                if (list->ItemCount() == 1) {
                    self->fLastInputVal = list->ItemData(0, QStringLiteral("ean")).toString();
                    self->FListItemMenge = list->ItemData(0, QStringLiteral("menge")).toDouble();
                    self->fInputScans->Add(self->fLastInputVal);
                } else if (list->ItemCount() > 1) {
                    // The first row is preselected, so the button for choosing works without a tap
                    // on the list; AuswaehlenClick does nothing while no row is selected.
                    list->setCurrentIndex(list->model()->index(0, 0));
                    self->SetPage(tiAusAllIartikels);
                } else {
                    self->SetError(QStringLiteral("Es liegen aktuell keine Artikel am gewählten "
                                                  "Lagerplatz ")
                                   + self->fPlatz.ausGegenscan);
                }
                self->UpdateLayout();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->SetError(self->InnerExceptionText(e));
                self->UpdateLayout();
            },
            QStringLiteral("TUmlagerungBlocklagerFr ArtikelsInLagerplatz"));
}

void TUmlagerungBlocklagerFr::AuswaehlenClick()
{
    const int i = lvAllAusArtikels->SelectedIndex();
    if (i < 0 || i >= lvAllAusArtikels->ItemCount())
        return;
    // The quantity and the page have to be set before the code is queued: ArtikelFound takes the
    // quantity from this field, and InputScanned discards codes while another page than the work
    // page shows.
    FListItemMenge = lvAllAusArtikels->ItemData(i, QStringLiteral("menge")).toDouble();
    SetPage(tiMain);
    // Through the input's queue, so it waits for a scan that still runs.
    fInputScans->Add(lvAllAusArtikels->ItemData(i, QStringLiteral("ean")).toString());
}

// --- Quantity ------------------------------------------------------------------------------------

void TUmlagerungBlocklagerFr::MengeClick()
{
    // With this right a scan is transferred at once, so there is no moment in which its quantity
    // could still be changed.
    if (OhneBestaetigung())
        return;
    // The picker starts with the stock, not with the preset quantity: an article with 12 pieces
    // that a scan has set to 1 opens with 12. Without an article it starts with 0.
    double bestand = 0;
    if (fAusActive && !fFound.empty())
        bestand = fFound.back().bestand;
    else if (const int i = SelectedLoaded(); !fAusActive && i >= 0)
        bestand = fLoaded[size_t(i)].bestand;
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Host().OpenFrame(QStringLiteral("TNumberPickerFr"), [self, bestand](TServicesFr *screen) {
        auto *picker = qobject_cast<TNumberPickerFr *>(screen);
        if (!picker)
            return;
        picker->Init(QStringLiteral("Menge"), Amount(bestand));
        // Only whole numbers can be entered, although quantities are held as double throughout.
        picker->SetAcceptFloat(false);
        picker->SetOnGetVal([self, picker](double value) {
            if (self)
                self->MengePicked(value);
            if (picker->Host().CurrentFrame() == picker)
                picker->Host().CloseFree();
        });
    });
}

void TUmlagerungBlocklagerFr::MengePicked(double value)
{
    ProcessMenge(value);
    UpdateLayout();
    EEanOrMenge->setFocus();
}

void TUmlagerungBlocklagerFr::ProcessMenge(double aMenge)
{
    if (fEinActive) {
        int ticked = 0;
        for (const TLoadedArtikel &a : fLoaded)
            ticked += a.ticked ? 1 : 0;
        // One picked value cannot be divided among several articles, so with two or more ticks
        // none is changed.
        if (ticked > 1) {
            SetError(QStringLiteral("Kann aendern nur ein Artikel Menge."));
            return;
        }
        const int i = SelectedLoaded();
        if (ticked == 1 && i >= 0) {
            TLoadedArtikel &a = fLoaded[size_t(i)];
            // The stock itself is still allowed: of 12 pieces, 12 can be entered, while 15 shows
            // the error and leaves the former quantity in place.
            if (aMenge > a.bestand)
                SetError(QStringLiteral("Nicht genug Artikel."));
            else
                a.menge = aMenge;
            FillLoadedList();
            return;
        }
    }
    if (fAusActive && fFound.empty()) {
        SetError(QStringLiteral("EAN unbekannt."));
        return;
    }
    // Reached while unloading if no article is ticked, or if one is ticked but no row is selected.
    if (!fAusActive) {
        SetError(QStringLiteral("Kann nicht Menge aendern jetzt."));
        return;
    }
    TFoundArtikel &a = fFound.back();
    if (aMenge > a.bestand)
        SetError(QStringLiteral("Nicht genug Artikel."));
    else
        a.menge = aMenge;
}

// --- Vehicle list --------------------------------------------------------------------------------

void TUmlagerungBlocklagerFr::LoadArtikels()
{
    // Emptied before the call, so during the load no article can be ticked or sent that may
    // already have left the vehicle.
    fLoaded.clear();
    lvLoadedArtikels->ClearItems();
    const QVariant von = fPlatz.ausNr;
    const int seq = ++fLoadSeq;
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<MemTable>(
            [von](int) {
                // An unset AUS place goes to the server as a null pointer and not as place 0. The
                // unique_ptr owns the number until the call, which gets a bare pointer, has
                // returned.
                std::unique_ptr<TNullableInteger> vonLP;
                if (!von.isNull())
                    vonLP = std::make_unique<TNullableInteger>(von);
                return ClientModule2->GetLogistikMethodsDMClient()->FahrzeugArtikels(vonLP.get());
            },
            [self, seq](MemTable *rows) {
                // An older load answering late must not replace the newer list.
                if (!self || seq != self->fLoadSeq)
                    return;
                self->fLoaded.clear();
                if (rows)
                    for (rows->First(); !rows->Eof(); rows->Next()) {
                        TLoadedArtikel a;
                        a.artnr = rows->FieldByName(QStringLiteral("artnr")).AsInteger();
                        a.ean = rows->FieldByName(QStringLiteral("ean")).AsString();
                        a.artbez = rows->FieldByName(QStringLiteral("artbez")).AsString();
                        a.fabrikat = rows->FieldByName(QStringLiteral("fabrikat")).AsString();
                        a.bestand = rows->FieldByName(QStringLiteral("bestand")).AsFloat();
                        // Null is remembered separately from the text, because FillLoadedList
                        // shows "Kein Lagerbestand" for null only, not for an empty text.
                        const MemField &weg = rows->FieldByName(QStringLiteral("wegoptlpbarcode"));
                        a.wegoptNull = weg.IsNull();
                        a.wegoptlpbarcode = weg.AsString();
                        self->fLoaded.push_back(a);
                    }
                self->FillLoadedList();
                // Once the vehicle is empty, EIN has nothing left to do. With a stored AUS place
                // the screen turns to loading; without one both directions go off and UpdateLayout
                // asks for a choice.
                if (self->fLoaded.empty()) {
                    if (self->fPlatz.ausNr.isNull()) {
                        self->fAusActive = false;
                        self->fEinActive = false;
                    } else if (self->fEinActive) {
                        self->SetAusActive(true);
                    }
                }
                self->UpdateLayout();
            },
            QStringLiteral("TUmlagerungBlocklagerFr FahrzeugArtikels"));
}

void TUmlagerungBlocklagerFr::FillLoadedList()
{
    // The rows are rebuilt in the order of fLoaded, so row 2 shows fLoaded[2]; taps and the
    // selection rely on this. Clearing loses the selection, so it is read first and restored
    // afterwards if the index still fits.
    const int selected = SelectedLoaded();
    const bool sortierung = DAAL->HasAccess(kSortierung);
    TMListView *list = lvLoadedArtikels;
    list->BeginUpdate();
    list->ClearItems();
    for (const TLoadedArtikel &a : fLoaded) {
        const QString bez = a.fabrikat.trimmed() + QLatin1Char(' ') + a.artbez;
        QString ean = a.ean;
        // With the sorting right, EAN 12345678 and wegoptlpbarcode A-12 show as "12345678/A-12";
        // for null the part after the slash reads "Kein Lagerbestand".
        if (sortierung)
            ean += QLatin1Char('/')
                   + (a.wegoptNull ? QStringLiteral("Kein Lagerbestand") : a.wegoptlpbarcode);
        const int i = list->AddItem(TItemPurpose::None, bez);
        list->SetItemData(i, QStringLiteral("artnr"), a.artnr);
        list->SetItemData(i, QStringLiteral("Text"), bez);
        list->SetItemData(i, QStringLiteral("Detail"), ean);
        list->SetItemData(i, QStringLiteral("TextRight"), Amount(a.Amount()));
        // The check boxes show only while unloading.
        if (fEinActive) {
            list->SetItemData(i, QStringLiteral("Image"), CheckPicture(a.ticked));
            list->SetItemObjectVisible(i, QStringLiteral("Image"), true);
        }
    }
    list->EndUpdate();
    if (selected >= 0 && selected < list->ItemCount())
        list->setCurrentIndex(list->model()->index(selected, 0));
}

int TUmlagerungBlocklagerFr::SelectedLoaded() const
{
    // The index is tested against fLoaded and not against the view, because callers use it to
    // access the vector. They have to expect -1 for no usable selection.
    const int i = lvLoadedArtikels->SelectedIndex();
    return i >= 0 && i < int(fLoaded.size()) ? i : -1;
}

void TUmlagerungBlocklagerFr::SetTicked(int index, bool ticked)
{
    if (index < 0 || index >= int(fLoaded.size()))
        return;
    fLoaded[size_t(index)].ticked = ticked;
    FillLoadedList();
    UpdateLayout();
}

void TUmlagerungBlocklagerFr::VehicleItemTapped(int index)
{
    if (!fEinActive || index < 0 || index >= int(fLoaded.size()))
        return;
    // Selected before the tick changes: SetTicked refills the list, and FillLoadedList restores
    // the selection it finds at that moment.
    lvLoadedArtikels->setCurrentIndex(lvLoadedArtikels->model()->index(index, 0));
    SetTicked(index, !fLoaded[size_t(index)].ticked);
}

void TUmlagerungBlocklagerFr::AlleClick()
{
    // Sets ticks only. Each article keeps its own quantity, whereas a scan in ArtikelFound presets
    // one piece.
    for (TLoadedArtikel &a : fLoaded)
        a.ticked = true;
    FillLoadedList();
    UpdateLayout();
}

void TUmlagerungBlocklagerFr::KeinerClick()
{
    for (TLoadedArtikel &a : fLoaded)
        a.ticked = false;
    FillLoadedList();
    UpdateLayout();
}

void TUmlagerungBlocklagerFr::InfoClick()
{
    const int i = SelectedLoaded();
    if (i < 0)
        return;
    // Copied out before the other screen opens, so the callback does not depend on fLoaded, which
    // a reload may replace.
    const QString artnr = QString::number(fLoaded[size_t(i)].artnr);
    Host().Open<ILogistikInfoScreen>(kLogistikInfoScreen,
                                     [artnr](ILogistikInfoScreen &s) { s.InitWith(artnr); });
}

// --- Transfers -----------------------------------------------------------------------------------

bool TUmlagerungBlocklagerFr::IsConfirmable() const
{
    // Loading needs a place and a found article, unloading a place and at least one tick; without
    // a direction the result is false. OKClick, the visibility of OK and the confirmation-free
    // path in ArtikelFound share this test.
    if (fAusActive)
        return !fPlatz.ausNr.isNull() && !fFound.empty();
    if (fEinActive) {
        if (fPlatz.einNr.isNull())
            return false;
        for (const TLoadedArtikel &a : fLoaded)
            if (a.ticked)
                return true;
    }
    return false;
}

void TUmlagerungBlocklagerFr::OKClick()
{
    // A second tap while the first transfer runs sends nothing.
    if (fTransferring || !IsConfirmable())
        return;
    // IsConfirmable has just returned true, so one direction is active, and if it is not AUS it
    // must be EIN.
    if (fAusActive)
        TransferToFahrzeug();
    else
        TransferFromFahrzeug();
}

void TUmlagerungBlocklagerFr::TransferToFahrzeug()
{
    // OKClick and ArtikelFound test IsConfirmable first, and InitWith fills both fields itself.
    // The condition matters because back() on an empty vector is undefined.
    VASSERT(!fPlatz.ausNr.isNull() && !fFound.empty());
    const int from = fPlatz.ausNr.toInt();
    const int artnr = fFound.back().artnr;
    const double menge = fFound.back().Amount();
    // Set before the call starts, so that a second tap on OK and the callback in EANInserted
    // already see the running transfer; UpdateLayout disables OK from it.
    fTransferring = true;
    UpdateLayout();
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<TBlockDone>(
            [from, artnr, menge](int) {
                ClientModule2->GetLogistikMethodsDMClient()->ArtikelTransferToFahrzeug(from, artnr,
                                                                                       menge);
                return std::make_unique<TBlockDone>();
            },
            [self](TBlockDone *) {
                if (self)
                    self->TransferDone();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                // A failure ends in TransferDone as well. Otherwise fTransferring would stay set,
                // OK would remain disabled and a scan held in fTransferFinish would not end.
                self->ExceptionHandling(e);
                self->TransferDone();
            },
            QStringLiteral("TUmlagerungBlocklagerFr ArtikelTransferToFahrzeug"));
}

void TUmlagerungBlocklagerFr::TransferFromFahrzeug()
{
    VASSERT(!fPlatz.einNr.isNull());
    const int to = fPlatz.einNr.toInt();
    // Shared pointers keep the lists alive for the background part, which passes bare pointers on.
    // Entries belong together by position: ticked articles 7 and 9 with quantities 1 and 5 give 7,
    // 9 in the first list and 1, 5 in the second.
    auto artnrs = std::make_shared<TGenericList<qint32>>();
    auto mengen = std::make_shared<TGenericList<double>>();
    for (const TLoadedArtikel &a : fLoaded)
        if (a.ticked) {
            artnrs->Add(a.artnr);
            mengen->Add(a.Amount());
        }
    fTransferring = true;
    UpdateLayout();
    QPointer<TUmlagerungBlocklagerFr> self(this);
    Call<TBlockDone>(
            [to, artnrs, mengen](int) {
                ClientModule2->GetLogistikMethodsDMClient()->ArtikelTransferFromFahrzeug(
                        to, artnrs.get(), mengen.get());
                return std::make_unique<TBlockDone>();
            },
            [self](TBlockDone *) {
                if (self)
                    self->TransferDone();
            },
            [self](const Exception &e) {
                if (!self)
                    return;
                self->ExceptionHandling(e);
                self->TransferDone();
            },
            QStringLiteral("TUmlagerungBlocklagerFr ArtikelTransferFromFahrzeug"));
}

void TUmlagerungBlocklagerFr::TransferDone()
{
    // Common end of both directions. The found articles are dropped, so the next loading needs a
    // new scan, and the vehicle's content is asked of the server again instead of being corrected
    // here.
    fTransferring = false;
    fFound.clear();
    LoadArtikels();
    EEanOrMenge->setFocus();
    UpdateLayout();
    // The member is emptied before the callback runs, because ending the scan may start the next
    // one, whose transfer stores its own callback here. After a transfer started by OK there is
    // usually none to call.
    if (fTransferFinish)
        std::exchange(fTransferFinish, {})();
}

// --- Layout --------------------------------------------------------------------------------------

void TUmlagerungBlocklagerFr::RefreshArtikelInfo()
{
    // Unloading shows the selected row, ticked or not; loading shows the article found last. With
    // neither, the fields are emptied so that no former article stays visible.
    const int i = SelectedLoaded();
    if (fEinActive && i >= 0) {
        const TLoadedArtikel &a = fLoaded[size_t(i)];
        txtArtikel->setText(a.fabrikat.trimmed() + QLatin1Char(' ') + a.artbez);
        txtMenge->setText(Amount(a.Amount()));
    } else if (fAusActive && !fFound.empty()) {
        const TFoundArtikel &a = fFound.back();
        txtArtikel->setText(a.fabrikat.trimmed() + QLatin1Char(' ') + a.artbez);
        txtMenge->setText(Amount(a.Amount()));
    } else {
        txtArtikel->clear();
        txtMenge->clear();
    }
}

// Derives the visible parts from the fields and changes no direction, place or list itself, so it
// can be called after any change and repeatedly. A method that changes one of these fields has to
// call it, or the screen keeps showing the former state.
void TUmlagerungBlocklagerFr::UpdateLayout()
{
    RefreshArtikelInfo();
    const bool ohne = OhneBestaetigung();
    // With the confirmation-free right OK never shows. During a transfer the button is disabled
    // rather than hidden by this flag.
    btnOK->setVisible(IsConfirmable() && !ohne);
    btnOK->setEnabled(!fTransferring);
    const bool items = !fLoaded.empty();
    RAlle->setVisible(fEinActive && items);
    RKeiner->setVisible(fEinActive && items);
    // The information screen is offered once the program has it.
    RInfo->setVisible(fEinActive && SelectedLoaded() >= 0
                      && TScreenRegistry::Instance().IsRegistered(kLogistikInfoScreen.ClassName()));
    // Only the place of the active direction counts: with AUS active, a stored EIN place does not
    // show the quantity part.
    const bool placeSet
            = (fAusActive && !fPlatz.ausNr.isNull()) || (fEinActive && !fPlatz.einNr.isNull());
    RMenge->setVisible(placeSet);
    btnMenge->setEnabled(!ohne);
    txtAus->setText(fPlatz.ausBez);
    txtEin->setText(fPlatz.einBez);
    PaintTile(btnAus, fAusActive ? kAusColor : kOffColor, fAusActive);
    PaintTile(btnEin, fEinActive ? kEinColor : kOffColor, fEinActive);
    // Outside EIN the list serves for reading only; VehicleItemTapped tests the direction as well.
    lvLoadedArtikels->setEnabled(fEinActive);
    RSide->setVisible(fEinActive);
    RInput->setVisible(fAusActive || fEinActive);
    // Without a direction this hint replaces any error text; with one, the text from SetError
    // stays.
    if (!fAusActive && !fEinActive)
        txtError->setText(QStringLiteral("Wählen Sie zuerst Aus- bzw. Einlagerung"));
    txtError->setVisible(!txtError->text().isEmpty());
    // The list shows the content of the AUS place, so it needs that direction in addition to the
    // right.
    btnArtikelListe->setVisible(fAusActive && DAAL->HasAccess(kArtSuche));
}
