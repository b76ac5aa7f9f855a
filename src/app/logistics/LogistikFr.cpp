/*
 * Runs put-away, manual relocation, replenishment and ordered relocation on one screen, with ftyp
 * choosing rights, captions and server calls. Init checks the entry right and asks the server for
 * an unfinished relocation; if there is one it is loaded into the form, otherwise the order kinds
 * go on to the next order and a handed-in container is entered like a scan. The state is split
 * between the shared LogistikSettingsDM and a few flags here, and UpdateLayout derives captions,
 * colours and visibility from both, so it has to follow a change of either. Abort and close delete
 * the open relocation on the server first and go on in its callback.
 */
#include "app/logistics/LogistikFr.h"

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/DataSnapAccessDM.h"
#include "services/ThreadDM.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Wraps a count for Call, whose handler receives a pointer: null means there was no result, which
// a plain 0 could not be told apart from.
struct TUmlCountObj
{
    int val = 0;
};

// Result of a call where nothing but its completion matters; ClearActiveUmlagerung's handler
// ignores it.
struct TUmlDeleteObj
{
};

// Green marks the place or button that is due next, grey the place that is not, and tomato is the
// abort button's default fill.
const QColor kUmlLightGreen(0x90, 0xEE, 0x90);
const QColor kUmlLightGray(0xD3, 0xD3, 0xD3);
const QColor kUmlTomato(0xFF, 0x63, 0x47);

QPushButton *UmlButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

QLabel *UmlCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    return label;
}

// Word wrap lets a long value, such as an article description, grow downwards instead of widening
// the form.
QLabel *UmlValue(QWidget *parent, bool bold = true)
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

// A tile: a framed box with a caption above a value.
QFrame *UmlTile(QLabel *caption, QLabel *value, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setFrameShape(QFrame::StyledPanel);
    tile->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(tile);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(0);
    // Under the tile the labels share its visibility and enabled state, and the label rule in
    // SetFill's style sheet reaches them.
    caption->setParent(tile);
    value->setParent(tile);
    layout->addWidget(caption);
    layout->addWidget(value);
    return tile;
}

} // namespace

// Draws the icon in code, so it needs no picture file. The loop sets the key dots at x = 5, 9, 13
// and 17, with one line below them.
QIcon LogistikKeyboardIcon()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkGray, 1.5));
    painter.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
    for (int x = 5; x <= 17; x += 4)
        painter.drawPoint(x, 10);
    painter.drawLine(7, 14, 17, 14);
    return QIcon(picture);
}

// The form has to be built first, because SetStatusPage works on the page stack that BuildForm
// creates. Each scanned text goes to InputInserted together with the queue's CurrentFinish.
TLogistikFr::TLogistikFr(QWidget *owner)
    : TVelkoraFr(owner)
    , fScans(new TScanCodeQueue(
              this, [this](const QString &text) { InputInserted(text, fScans->CurrentFinish()); }))
{
    BuildForm();
    // The settings object is shared with other screens, so the container state left by an earlier
    // use is reset before Init reads from it.
    LogistikSettingsDM->ResetToBehaelterState();
    SetStatusPage(tiEmpty);
}

TLogistikFr::~TLogistikFr() = default;

// Builds the widgets and connects them, without any server call. The whole form sits in a scroll
// area, so it stays reachable on a low display. What is visible, enabled or coloured for a kind is
// left to UpdateLayout.
void TLogistikFr::BuildForm()
{
    const int pad = Style::Metrics().padding;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    LTopCaption = new QLabel(content);
    QFont big = LTopCaption->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    LTopCaption->setFont(big);
    layout->addWidget(LTopCaption);

    EInput = new QLineEdit(content);
    EInput->setObjectName(QStringLiteral("EInput"));
    EInput->setMinimumHeight(Style::Metrics().touchTarget);
    QAction *keyboard = EInput->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    connect(keyboard, &QAction::triggered, this, [this] { DirectKeyboardToggleHandler(EInput); });
    layout->addWidget(EInput);

    // The order in which pages are added is a contract: SetStatusPage uses the numeric value of
    // TStatusPage as the stack's index. A page inserted in the middle would shift the ones behind
    // it.
    pages = new QStackedWidget(content);
    // tiArtikel
    auto *artikel = new QWidget(pages);
    auto *artikelLayout = new QGridLayout(artikel);
    artikelLayout->setContentsMargins(0, 0, 0, 0);
    txtArtNr = UmlValue(artikel);
    txtEAN = UmlValue(artikel, false);
    txtFabrikat = UmlValue(artikel, false);
    txtArtBez = UmlValue(artikel);
    txtGruppe = UmlValue(artikel, false);
    // Counts on past the loop, so a further caption and value pair pushes the container row and
    // the cross-docking button down by itself.
    int row = 0;
    for (auto [caption, value] :
         {std::pair{"Art.-Nr.", txtArtNr}, std::pair{"EAN", txtEAN},
          std::pair{"Fabrikat", txtFabrikat}, std::pair{"Bezeichnung", txtArtBez},
          std::pair{"Warengruppe", txtGruppe}}) {
        artikelLayout->addWidget(UmlCaption(QString::fromUtf8(caption), artikel), row, 0);
        artikelLayout->addWidget(value, row++, 1);
    }
    // Caption and value share one widget, so UpdateLayout can show or hide the container row with
    // a single call.
    rowBehaelter = new QWidget(artikel);
    auto *behaelterLayout = new QHBoxLayout(rowBehaelter);
    behaelterLayout->setContentsMargins(0, 0, 0, 0);
    behaelterLayout->addWidget(UmlCaption(QStringLiteral("Paletten/Behälter-Nr."), rowBehaelter));
    txtBehaelter = UmlValue(rowBehaelter);
    behaelterLayout->addWidget(txtBehaelter, 1);
    artikelLayout->addWidget(rowBehaelter, row++, 0, 1, 2);
    btnCrossDocking = UmlButton(QStringLiteral("Cross Docking"), artikel);
    btnCrossDocking->setStyleSheet(
            QStringLiteral("QPushButton { background-color: red; color: white; }"));
    artikelLayout->addWidget(btnCrossDocking, row++, 0, 1, 2);
    artikelLayout->setColumnStretch(1, 1);
    pages->addWidget(artikel);
    // tiNotFound, tiOKMessage, tiError, tiEmpty
    txtNotFound = UmlValue(pages);
    txtNotFound->setStyleSheet(QStringLiteral("color: #FF4500;"));
    txtOK = UmlValue(pages);
    txtOK->setText(QStringLiteral("Ware auf Zielplatz erfolgreich eingelagert!"));
    txtOK->setStyleSheet(QStringLiteral("color: #228B22;"));
    txtError = UmlValue(pages);
    txtError->setStyleSheet(QStringLiteral("color: #FF4500;"));
    // The order of this list gives the stack indexes: not found becomes page 1, the success
    // message 2 and the error 3.
    for (QLabel *label : {txtNotFound, txtOK, txtError}) {
        label->setAlignment(Qt::AlignCenter);
        pages->addWidget(label);
    }
    // Page 4, left blank for tiEmpty.
    pages->addWidget(new QWidget(pages));
    layout->addWidget(pages);

    // Present place and quantity, source and target place.
    auto *places = new QHBoxLayout;
    txtAktPlatz = UmlValue(content);
    rctAktPlatz
            = UmlTile(UmlCaption(QStringLiteral("Akt. Lagerplatz"), content), txtAktPlatz, content);
    txtAnzahl = UmlValue(content);
    auto *anzahl = UmlTile(UmlCaption(QStringLiteral("Anzahl"), content), txtAnzahl, content);
    places->addWidget(rctAktPlatz, 2);
    places->addWidget(anzahl, 1);
    layout->addLayout(places);
    auto *route = new QHBoxLayout;
    lblQuelleCaption = UmlCaption(QStringLiteral("QP"), content);
    txtQuelle = UmlValue(content);
    rctQuelle = UmlTile(lblQuelleCaption, txtQuelle, content);
    lblZielCaption = UmlCaption(QStringLiteral("Zielplatz"), content);
    txtZiel = UmlValue(content);
    rctZiel = UmlTile(lblZielCaption, txtZiel, content);
    // SetFill selects a tile by its object name, so a tile that is to be coloured needs one.
    rctQuelle->setObjectName(QStringLiteral("rctQuelle"));
    rctZiel->setObjectName(QStringLiteral("rctZiel"));
    route->addWidget(rctQuelle, 1);
    route->addWidget(rctZiel, 1);
    layout->addLayout(route);

    auto *tools = new QHBoxLayout;
    txtLagerbestandsmass = UmlValue(content);
    rctLagerbestandsmass = UmlTile(UmlCaption(QStringLiteral("Lagerbestandsmaß"), content),
                                   txtLagerbestandsmass, content);
    btnManuellLP = UmlButton(QStringLiteral("Manueller LP"), content);
    btnEtikett = UmlButton(QStringLiteral("Artikel- etikett"), content);
    btnUeberspringen = UmlButton(QStringLiteral("Überspringen"), content);
    tools->addWidget(rctLagerbestandsmass, 1);
    tools->addWidget(btnManuellLP);
    tools->addWidget(btnEtikett);
    tools->addWidget(btnUeberspringen);
    layout->addLayout(tools);

    RLeerPalette = new QWidget(content);
    auto *leer = new QHBoxLayout(RLeerPalette);
    leer->setContentsMargins(0, 0, 0, 0);
    leer->addWidget(new QLabel(QStringLiteral("Menge"), RLeerPalette));
    EMenge = new QLineEdit(QStringLiteral("1"), RLeerPalette);
    EMenge->setPlaceholderText(QStringLiteral("Menge eintragen"));
    EMenge->setMinimumHeight(Style::Metrics().touchTarget);
    // The hint shapes the on-screen keyboard; it is no validator for what ends up in the field.
    EMenge->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QAction *mengeKeyboard = EMenge->addAction(LogistikKeyboardIcon(), QLineEdit::TrailingPosition);
    connect(mengeKeyboard, &QAction::triggered, this,
            [this] { DirectKeyboardToggleHandler(EMenge); });
    leer->addWidget(EMenge, 1);
    layout->addWidget(RLeerPalette);

    auto *buttons = new QHBoxLayout;
    btnAbbruch = UmlButton(QStringLiteral("Abbruch"), content);
    btnSchliessen = UmlButton(QStringLiteral("Schließen"), content);
    buttons->addWidget(btnAbbruch);
    buttons->addWidget(btnSchliessen);
    layout->addLayout(buttons);

    auto *counters = new QGridLayout;
    txtWEAnzahl = UmlValue(content);
    txtNachschubAnzahl = UmlValue(content);
    counters->addWidget(UmlCaption(QStringLiteral("Anzahl Paletten/Behälter auf WE"), content), 0,
                        0);
    counters->addWidget(txtWEAnzahl, 0, 1);
    counters->addWidget(UmlCaption(QStringLiteral("Anzahl Nachschubaufträge"), content), 1, 0);
    counters->addWidget(txtNachschubAnzahl, 1, 1);
    counters->setColumnStretch(0, 1);
    layout->addLayout(counters);
    layout->addStretch(1);

    fScans->Attach(EInput);
    connect(btnAbbruch, &QPushButton::clicked, this, &TLogistikFr::AbbruchClick);
    connect(btnSchliessen, &QPushButton::clicked, this, &TLogistikFr::SchliessenClick);
    connect(btnManuellLP, &QPushButton::clicked, this, &TLogistikFr::ManuellerLPClick);
    connect(btnCrossDocking, &QPushButton::clicked, this, &TLogistikFr::CrossDockingClick);
    connect(btnEtikett, &QPushButton::clicked, this, &TLogistikFr::EtikettClick);
    connect(btnUeberspringen, &QPushButton::clicked, this, &TLogistikFr::UeberspringenClick);
    // A QFrame has no clicked signal, so the tile's taps are picked up in eventFilter.
    rctLagerbestandsmass->installEventFilter(this);
    // The quantity's Enter books the article once its key event is over. An Enter while one
    // waits or books is the same tap again and sends nothing.
    connect(EMenge, &QLineEdit::returnPressed, this, [this] {
        if (fMengePending || fBooking)
            return;
        fMengePending = true;
        QPointer<TLogistikFr> self(this);
        ThreadDM->XCall(this, [self] {
            if (!self)
                return;
            // Cleared before the booking starts, so however that ends, this flag does not block
            // the next Enter. From here on fBooking is what holds back a repeated one.
            self->fMengePending = false;
            self->LeerPaletteMengeInserted();
        });
    });
    btnCrossDocking->hide();
}

// Picking is left out, although EntryRight still answers for it: its travel commands are finished
// on the picking screen.
bool TLogistikFr::SupportsKind(TUmlType kind)
{
    return kind == TUmlType::einlagerung || kind == TUmlType::umlagerung
           || kind == TUmlType::nachschube || kind == TUmlType::umlauftrag;
}

// There is no default branch, so a compiler that warns about unhandled enumerators can point out a
// newly added kind. The return after the switch serves kommission and any value outside the
// enumerators.
QString TLogistikFr::EntryRight(TUmlType kind)
{
    switch (kind) {
    case TUmlType::einlagerung:
        return QStringLiteral("EinlagerungvonWE");
    case TUmlType::umlagerung:
        return QStringLiteral("Umlagerungmanuell");
    case TUmlType::nachschube:
        return QStringLiteral("UmlagerungNachschuebe");
    case TUmlType::umlauftrag:
        return QStringLiteral("Umlagerungbeauftragt");
    case TUmlType::kommission:
        break;
    }
    return QStringLiteral("Kommissionierung");
}

// The stack's index is the only record of the status page. The cast holds as long as the pages are
// added in the order of the enumerators.
TLogistikFr::TStatusPage TLogistikFr::StatusPage() const
{
    return TStatusPage(pages->currentIndex());
}

void TLogistikFr::SetStatusPage(TStatusPage page)
{
    pages->setCurrentIndex(int(page));
}

// An event filter sees the release even when the tile is disabled, so the enabled state is asked
// here; UpdateLayout disables the tile while there is no container. The event is then passed on to
// the base class, so the tap is not swallowed.
bool TLogistikFr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rctLagerbestandsmass && event->type() == QEvent::MouseButtonRelease
        && rctLagerbestandsmass->isEnabled())
        LagerbestandsmassClick();
    return TVelkoraFr::eventFilter(watched, event);
}

void TLogistikFr::OnShownFrame()
{
    TVelkoraFr::OnShownFrame();
    // Scans come from the wedge scanner; the keyboard shows only on demand (the keyboard icons).
    SetVKShowMode(TVKShowMode::Never);
}

// Counterpart of OnShownFrame. The mode is set to Always, not to whatever it was before the screen
// was shown.
void TLogistikFr::OnHideFrame()
{
    SetVKShowMode(TVKShowMode::Always);
    TVelkoraFr::OnHideFrame();
}

// --- Start and resume ----------------------------------------------------------------------------

void TLogistikFr::Init(TUmlType atyp, const QString &beh_barcode)
{
    // Hidden again at each start, because UpdateLayout leaves this button as it is for put-away.
    btnCrossDocking->hide();
    // Set before anything else reads it. ReconcileKind may change it once the server's answer is
    // in, so later steps go by ftyp and not by the kind handed in.
    ftyp = atyp;
    // The menu's entries are not the only way here (the information screen opens put-away too),
    // so the screen asks for the entry's right itself.
    if (!DAAL->HasAccess(EntryRight(atyp))) {
        Refuse();
        return;
    }
    if (LogistikSettingsDM->IsLogistikWithoutPalette) {
        // Makes UpdateLayout show the quantity row from the start, except in the steps that hide
        // it again.
        fIsOhnePaletteUml = true;
        SetStatusPage(tiEmpty);
    }
    QPointer<TLogistikFr> self(this);
    // Exactly one of the two callbacks runs: the first when the server has an open relocation, the
    // second when it has none.
    LoadCurrentStateIfPossible(
            [self, beh_barcode] {
                // The resumed relocation comes first; the handed-in container is not processed.
                if (self && !beh_barcode.isEmpty())
                    self->ShowError(QStringLiteral("Unvollständiger Zustand geladen."));
            },
            [self, beh_barcode] {
                if (!self)
                    return;
                if (self->ftyp == TUmlType::nachschube || self->ftyp == TUmlType::umlauftrag) {
                    // For the two order kinds the order decides what is moved, so a handed-in
                    // barcode is not used here.
                    self->NextOrderInit();
                    return;
                }
                if ((self->ftyp == TUmlType::einlagerung || self->ftyp == TUmlType::umlagerung)
                    && !beh_barcode.isEmpty()) {
                    // The barcode goes through the scan queue, so it takes the same path as a
                    // scanned one. Enter is given the text itself, which is why the field can be
                    // emptied right afterwards.
                    self->EInput->setText(beh_barcode);
                    self->fScans->Enter(beh_barcode);
                    self->EInput->clear();
                }
            });
}

void TLogistikFr::Refuse()
{
    ShowError(QStringLiteral("Sie haben dazu kein Recht."));
    // Closed after the opening has finished, not from inside it.
    QPointer<TLogistikFr> self(this);
    ThreadDM->XCall(this, [self] {
        // By the time this runs another screen may be the current one, and CloseFree would then
        // hit the wrong frame.
        if (self && self->Host().CurrentFrame() == self)
            self->Host().CloseFree();
    });
}

// Asks the server for the open relocation and runs either callback before the layout is computed,
// so what it changes is already in the first picture. A relocation that belongs to picking is
// still filled in and announced, but then the screen closes instead of updating its layout.
void TLogistikFr::LoadCurrentStateIfPossible(std::function<void()> found,
                                             std::function<void()> missing)
{
    QPointer<TLogistikFr> self(this);
    Call<MemTable>(
            [](int) { return ClientModule2->GetLogistikMethodsDMClient()->ActiveUmlagerung(); },
            [self, found, missing](MemTable *record) {
                if (!self)
                    return;
                // No answer table is treated like an empty one: there is nothing to resume.
                if (!record || record->IsEmpty()) {
                    missing();
                } else {
                    record->First();
                    // Has to come before LoadAktPlatzData, which chooses the quantity to show by
                    // ftyp. With the old kind, a resumed order could show the stock instead of the
                    // ordered amount.
                    const bool stays = self->ReconcileKind(
                            record->FieldByName(QStringLiteral("umlagerungtyp")).AsInteger(),
                            record->FieldByName(QStringLiteral("isinWE")).AsBoolean());
                    // ClearActiveUmlagerung needs this number to delete the relocation on abort or
                    // close.
                    LogistikSettingsDM->LagerPlatzUmlagerungNr
                            = record->FieldByName(QStringLiteral("lagerplatzumlagerungnr"))
                                      .AsVariant();
                    // Status 1 means that the container has been confirmed at its source, so the
                    // target place is next; any other status asks for the confirmation again.
                    self->fBehaelterBestatigt
                            = record->FieldByName(QStringLiteral("status")).AsInteger() == 1;
                    const QString akt
                            = record->FieldByName(QStringLiteral("aktplatzbez")).AsString();
                    self->txtAktPlatz->setText(akt);
                    self->txtQuelle->setText(akt);
                    self->LoadAktPlatzData(*record);
                    self->FillZielPlatz(
                            record->FieldByName(QStringLiteral("zielplatznr")).AsVariant(),
                            record->FieldByName(QStringLiteral("zielplatzbez")).AsString());
                    found();
                    if (!stays) {
                        // Nothing is deleted on the server here, so the picking screen can still
                        // finish the command. The return keeps the lines below away from a screen
                        // that is being closed.
                        self->Host().CloseFree();
                        return;
                    }
                }
                self->EInput->setFocus();
                self->UpdateLayout();
            },
            QStringLiteral("TLogistikFr ActiveUmlagerung"));
}

// Brings ftyp in line with the kind the server reports and tells the worker about a switch. For
// example, u = 0 with the goods still in goods receipt turns a manual relocation into a put-away,
// and u = 1 turns any other kind into replenishment. False is returned for picking alone and makes
// the caller close the screen.
bool TLogistikFr::ReconcileKind(int u, bool isinWE)
{
    // The first matching row applies.
    if (u == 0) {
        if (ftyp == TUmlType::umlagerung && isinWE) {
            ftyp = TUmlType::einlagerung;
            ShowError(
                    QStringLiteral("Bitte beenden Sie zuerst den aktuellen Einlagerungsvorgang."));
        } else if (ftyp == TUmlType::einlagerung && !isinWE) {
            ftyp = TUmlType::umlagerung;
            Questions().ShowMessage(QStringLiteral("Einlagerung -> Umlagerung geändert."),
                                    QStringLiteral("Info"));
        }
        return true;
    }
    if (u == 1) {
        if (ftyp != TUmlType::nachschube) {
            ShowError(QStringLiteral("Bitte beenden Sie zuerst den aktuellen Nachschubauftrag."));
            ftyp = TUmlType::nachschube;
        }
        return true;
    }
    // Tested before the branch for 3 and above, which would otherwise take 7 for a picking
    // command.
    if (u == 7) {
        if (ftyp != TUmlType::umlauftrag) {
            Questions().ShowMessage(QStringLiteral("Umlagerung beauftragt geändert."),
                                    QStringLiteral("Info"));
            ftyp = TUmlType::umlauftrag;
        }
        return true;
    }
    if (u >= 3) {
        // A travel command of picking is finished on the picking screen.
        ShowError(QStringLiteral("Bitte beenden Sie zuerst die Kommissionierung."));
        return false;
    }
    // Of the values from 0 upwards just 2 gets this far; the kind stays as it was opened.
    return true;
}

// Copies one record into the shared settings and the labels. ftyp must already be the final kind,
// and the layout is not refreshed here, so the caller follows up with UpdateLayout.
void TLogistikFr::LoadAktPlatzData(MemTable &record)
{
    SetStatusPage(tiArtikel);
    // A column the record lacks yields a null value instead of failing, which shows as an empty
    // text, or as 0 for the quantity.
    auto field = [&record](const char *name) {
        const MemField *f = record.FindField(QLatin1String(name));
        return f ? f->AsVariant() : QVariant();
    };
    // Container and article number decide most of UpdateLayout: which step is due and which
    // controls are enabled.
    LogistikSettingsDM->BehaelterNr = field("lagerbehaelternr");
    LogistikSettingsDM->ARTNR = field("artnr");
    txtArtNr->setText(field("artnr").toString());
    txtArtBez->setText(field("artbez").toString());
    txtFabrikat->setText(field("fabrikat").toString());
    txtEAN->setText(field("ean").toString());
    txtGruppe->setText(field("gruppenbez").toString());
    txtBehaelter->setText(field("behaelter").toString());
    txtLagerbestandsmass->setText(field("massbarcode").toString());
    // Kind 3 shows what the order asks for, when it names a quantity.
    const QVariant menge = field("menge");
    // With an ordered quantity of 5 and a stock of 12, an ordered relocation shows 5 and the other
    // kinds show 12. An order with a quantity of null or 0 falls back to the 12 as well.
    const bool ordered = ftyp == TUmlType::umlauftrag && !menge.isNull() && menge.toDouble() > 0;
    // Up to 15 significant digits without padding zeros: 12 stays 12, and 2.5 gets the locale's
    // decimal sign.
    txtAnzahl->setText(
            QLocale().toString((ordered ? menge : field("bestand")).toDouble(), 'g', 15));
}

void TLogistikFr::FillZielPlatz(const QVariant &zielnr, const QString &zielbez)
{
    // Stored first, because HasZielPlatz in the next statement judges by it.
    LogistikSettingsDM->ZielPlatzNr = zielnr;
    // A relocation without a proposed place asks for a manual target at once.
    LogistikSettingsDM->IsManuellZielplatz = !LogistikSettingsDM->HasZielPlatz();
    LogistikSettingsDM->ZielPlatzBez = zielbez;
    txtZiel->setText(zielbez);
}

// Clears the tiles and the step flags. The article labels keep their texts, so the caller has to
// switch the status page, and the shared settings need their own reset, as AbbruchClick does.
void TLogistikFr::ClearForm()
{
    for (QLabel *label : {txtZiel, txtAktPlatz, txtLagerbestandsmass, txtAnzahl, txtQuelle})
        label->clear();
    fBehaelterBestatigt = false;
    fPaletteLeer = false;
    if (LogistikSettingsDM->IsLogistikWithoutPalette)
        fIsOhnePaletteUml = true;
}

// --- Layout --------------------------------------------------------------------------------------

void TLogistikFr::SetFill(QWidget *widget, const QColor &color)
{
    // The tile rule names its object on purpose: QLabel derives from QFrame, so a bare QFrame rule
    // would fill the labels inside as well. For rctZiel in light green it reads QFrame#rctZiel
    // with the background #90ee90.
    if (qobject_cast<QPushButton *>(widget))
        widget->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; }")
                                      .arg(color.name()));
    else
        // Dark text on the light fills, whatever the look.
        widget->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; } "
                                             "QFrame#%1 QLabel { color: black; }")
                                      .arg(widget->objectName(), color.name()));
}

// Computes the whole picture from the current state in a fixed order: defaults, then the row for
// the present step, then the overrides for a manual target and for replenishment without pallets,
// and the rights last. The rights step can only hide, so anything made visible after it would
// bypass a missing right. Each pass also asks the server for both counters and returns the focus
// to the scan field.
void TLogistikFr::UpdateLayout()
{
    const TLogistikSettingsDM &s = *LogistikSettingsDM;
    const bool kind23 = ftyp == TUmlType::nachschube || ftyp == TUmlType::umlauftrag;
    const bool hasBehaelter = s.HasBehaelterNr();
    // The article counts as missing when it was never set and also when it was set to a null
    // value.
    const bool artnrNull = !s.ARTNR || s.ARTNR->isNull();

    // 1-3
    btnEtikett->setVisible(ftyp == TUmlType::einlagerung && !artnrNull);
    // Hides without ever showing: during put-away the button keeps the state it already has.
    if (ftyp != TUmlType::einlagerung)
        btnCrossDocking->hide();
    lblZielCaption->setText(QStringLiteral("Zielplatz"));
    rctQuelle->setVisible(ftyp == TUmlType::nachschube);
    rowBehaelter->setVisible(ftyp == TUmlType::nachschube);
    // Text and fill go back to their defaults first, because the rows below change them just for
    // their own step. Otherwise "Nächste Umlagerung" would remain after a container has been
    // loaded.
    btnAbbruch->setText(QStringLiteral("Abbruch"));
    SetFill(btnAbbruch, kUmlTomato);
    RLeerPalette->setVisible(fPaletteLeer || fIsOhnePaletteUml);

    // 4: the first matching row.
    QString caption;
    // This row comes first because it alone hides the quantity again: an order that is not yet
    // confirmed needs its article scanned before a quantity makes sense.
    if (s.IsLogistikWithoutPalette && ftyp == TUmlType::umlauftrag && !fBehaelterBestatigt) {
        RLeerPalette->hide();
        caption = QStringLiteral("EAN/ArtNr.");
    } else if (fPaletteLeer && !fIsOhnePaletteUml) {
        caption = QStringLiteral("EAN/ArtNr.(Palette leer)");
    } else if (s.IsLogistikWithoutPalette && artnrNull) {
        caption = QStringLiteral("EAN/ArtNr.");
    } else if (kind23 && !hasBehaelter) {
        // No container yet: the abort button now offers the next order, matching the first branch
        // of AbbruchClick.
        SetFill(rctZiel, kUmlLightGreen);
        btnAbbruch->setText(QStringLiteral("Nächste Umlagerung"));
        SetFill(btnAbbruch, kUmlLightGreen);
        // An earlier pass for put-away or manual relocation may have disabled the button in the
        // last branch.
        btnAbbruch->setEnabled(true);
        caption = QStringLiteral("Paletten/Behälter-Nr.");
    } else if (kind23 && fBehaelterBestatigt) {
        // Container confirmed: the green moves from the source tile to the target tile.
        SetFill(rctZiel, kUmlLightGreen);
        SetFill(rctQuelle, kUmlLightGray);
        caption = QStringLiteral("Zielplatz bestätigen");
        lblQuelleCaption->setText(QStringLiteral("Quellplatz"));
        lblZielCaption->setText(QStringLiteral("Bitte Zielplatz anfahren"));
    } else if (kind23) {
        SetFill(rctZiel, kUmlLightGray);
        SetFill(rctQuelle, kUmlLightGreen);
        // Matches the second branch of AbbruchClick, which asks for no confirmation.
        btnAbbruch->setText(QStringLiteral("Fehlbestand"));
        caption = QStringLiteral("Paletten/Behälter-Nr. bestätigen");
        lblQuelleCaption->setText(QStringLiteral("Bitte Quellplatz anfahren"));
    } else {
        // For put-away and manual relocation there is nothing to abort until a container is
        // loaded.
        btnAbbruch->setEnabled(hasBehaelter);
        SetFill(rctZiel, kUmlLightGreen);
        caption = hasBehaelter ? QStringLiteral("Zielplatz bestätigen")
                               : QStringLiteral("Paletten/Behälter-Nr.");
    }
    LTopCaption->setText(caption);

    // 5-6
    rctAktPlatz->setEnabled(hasBehaelter);
    rctLagerbestandsmass->setEnabled(hasBehaelter);
    rctZiel->setEnabled(hasBehaelter);
    // Not offered when the target is already manual, nor for an ordered relocation.
    btnManuellLP->setEnabled(hasBehaelter && !s.IsManuellZielplatz && ftyp != TUmlType::umlauftrag);
    // Runs after the rows above, so it replaces the proposed place and the step's caption.
    // FillZielPlatz sets this state when the server proposes no place.
    if (s.IsManuellZielplatz) {
        txtZiel->setText(QStringLiteral("MANUELL"));
        LTopCaption->setText(QStringLiteral("Lagerplatz auswählen"));
    }

    // 7-8
    btnUeberspringen->setVisible(ftyp == TUmlType::nachschube);
    // Without pallets the quantity row would otherwise be visible here. The caption set now also
    // wins over the one for a manual target.
    if (ftyp == TUmlType::nachschube && s.IsLogistikWithoutPalette && fBehaelterBestatigt) {
        RLeerPalette->hide();
        lblZielCaption->setText(QStringLiteral("Bitte Zielplatz anfahren"));
        LTopCaption->setText(QStringLiteral("Zielplatz bestätigen"));
    }

    // 9
    UpdateWithAccessRights();
    StartCounters();
    EInput->setFocus();
}

// Builds each right's name from the kind's prefix and the control's suffix, so manual relocation
// and "Abbruch" give "Logi_UmlMan_Abbruch". The prefixes are indexed by the numeric kind, so their
// order must follow TUmlType; a kind outside 0 to 3 changes nothing.
void TLogistikFr::UpdateWithAccessRights()
{
    static const char *const kPrefix[]
            = {"Logi_Einlagerung_", "Logi_UmlMan_", "Logi_Nachsch_", "Logi_UmlBea_"};
    const int kind = int(ftyp);
    if (kind < 0 || kind > 3)
        return;
    const QString prefix = QLatin1String(kPrefix[kind]);
    // A missing right hides its control; this step never shows one.
    const std::pair<const char *, QWidget *> controls[]
            = {{"Lagerbestandsmass", rctLagerbestandsmass},
               {"ManuellerLP", btnManuellLP},
               {"Abbruch", btnAbbruch},
               {"Schliessen", btnSchliessen}};
    for (const auto &[suffix, control] : controls)
        if (!DAAL->HasAccess(prefix + QLatin1String(suffix)))
            control->hide();
    // UpdateLayout shows this button anew on each pass for replenishment, so its right has to be
    // asked after that.
    if (ftyp == TUmlType::nachschube
        && !DAAL->HasAccess(QStringLiteral("Logi_Nachsch_Ueberspringen")))
        btnUeberspringen->hide();
}

void TLogistikFr::StartCounters()
{
    // Each layout step asks again; an older answer that arrives after a newer one is dropped.
    QPointer<TLogistikFr> self(this);
    // Only the answer to the latest request counts: with requests 4 and 5 open, the answer to 4 is
    // dropped even when it comes in first.
    const int we = ++fWECounterSeq;
    Call<TUmlCountObj>(
            [](int) {
                auto res = std::make_unique<TUmlCountObj>();
                res->val = ClientModule2->GetLogistikMethodsDMClient()->BehaelterAufWE();
                return res;
            },
            [self, we](TUmlCountObj *res) {
                // Without a result the label and the stored count keep their last values.
                if (!self || !res || we != self->fWECounterSeq)
                    return;
                // Kept in the settings too, because the storage-measure picker shows this count
                // without asking the server.
                LogistikSettingsDM->WEAnzahl = res->val;
                self->txtWEAnzahl->setText(QString::number(res->val));
            },
            QStringLiteral("__TLogistikFr BehaelterAufWE"));
    // A sequence of its own, so that a new request for one counter does not invalidate an open
    // answer for the other.
    const int nachschub = ++fNachschubCounterSeq;
    Call<TUmlCountObj>(
            [](int) {
                auto res = std::make_unique<TUmlCountObj>();
                res->val = ClientModule2->GetLogistikMethodsDMClient()->Nachschubauftraege();
                return res;
            },
            [self, nachschub](TUmlCountObj *res) {
                if (self && res && nachschub == self->fNachschubCounterSeq)
                    self->txtNachschubAnzahl->setText(QString::number(res->val));
            },
            QStringLiteral("__TLogistikFr Nachschubauftraege"));
}

// --- Abort and close -----------------------------------------------------------------------------

void TLogistikFr::AbbruchClick()
{
    // The branches follow the captions UpdateLayout gives the button: next order, shortage, and
    // otherwise a real abort with a confirmation.
    const bool kind23 = ftyp == TUmlType::nachschube || ftyp == TUmlType::umlauftrag;
    if (kind23 && !LogistikSettingsDM->HasBehaelterNr()) {
        // "Nächste Umlagerung": kind 3 asks for its own kind of order, as all its other paths do.
        NextOrderInit();
        return;
    }
    if (kind23 && !fBehaelterBestatigt) {
        // "Fehlbestand": replenishment moves on; an ordered relocation has no shortage path.
        if (ftyp == TUmlType::nachschube)
            NachschubInit();
        return;
    }
    QPointer<TLogistikFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wirklich abbrechen?"), [self](TDialogResult res) {
        if (!self || res != TDialogResult::dOK)
            return;
        // The local reset waits for the callback, because the deletion reads the relocation number
        // from the settings that are reset here. UpdateLayout comes after both resets, since it
        // reads the flags as well as the settings.
        self->ClearActiveUmlagerung([self] {
            if (!self)
                return;
            self->ClearForm();
            self->SetStatusPage(tiEmpty);
            LogistikSettingsDM->ResetToBehaelterState();
            self->UpdateLayout();
            self->EInput->setFocus();
        });
    });
}

void TLogistikFr::SchliessenClick()
{
    // Without a container there is nothing to lose, so the screen closes without asking.
    if (!LogistikSettingsDM->HasBehaelterNr()) {
        Host().CloseFree();
        return;
    }
    QPointer<TLogistikFr> self(this);
    Questions().ShowConfirmation(QStringLiteral("Wirklich schließen?"), [self](TDialogResult res) {
        if (!self || res != TDialogResult::dOK)
            return;
        // Closes after the deletion has been answered, so the relocation is not offered for
        // resuming at the next start.
        self->ClearActiveUmlagerung([self] {
            if (self)
                self->Host().CloseFree();
        });
    });
}

// Deletes the open relocation on the server and then runs acall. Without a relocation number acall
// runs at once, inside this call, so callers must cope with both timings. The answer's handler
// does not check whether the screen still exists; the callbacks passed in do that themselves.
void TLogistikFr::ClearActiveUmlagerung(std::function<void()> acall)
{
    if (!LogistikSettingsDM->HasLagerplatzUmlagerungNr()) {
        acall();
        return;
    }
    // Number and kind are copied before the call, so a later change of the settings or of ftyp
    // cannot redirect the deletion.
    const int nr = TLogistikSettingsDM::AsInt(LogistikSettingsDM->LagerPlatzUmlagerungNr);
    const TUmlType kind = ftyp;
    Call<TUmlDeleteObj>(
            [nr, kind](int) {
                TLogistikMethodsDMClient *lg = ClientModule2->GetLogistikMethodsDMClient();
                // Replenishment and ordered relocations have deletion methods of their own;
                // put-away and manual relocation share the last one.
                if (kind == TUmlType::nachschube)
                    lg->DeleteCurrentNachschub(nr);
                else if (kind == TUmlType::umlauftrag)
                    lg->DeleteCurrentBeauftragt(nr);
                else
                    lg->DeleteLagerPlatzUmlagerung(nr);
                return std::make_unique<TUmlDeleteObj>();
            },
            [acall](TUmlDeleteObj *) { acall(); },
            QStringLiteral("TLogistikFr ClearActiveUmlagerung"));
}
