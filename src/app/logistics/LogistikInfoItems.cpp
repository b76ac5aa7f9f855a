/*
 * Builds and fills the widgets that stand for one row of a server answer in the warehouse
 * information lists: a container, a place, a picking pallet or a picked article. The container and
 * the place item share a base whose constructor makes the stock labels and action buttons; each
 * derived constructor then slots its own heading and the button row into the base's layout. Their
 * Init copies the row through ShowStock, and later taps act on those copies. Relocations go to the
 * host through handlers that may be unset, while label printing and the change of a container's
 * measure call the server from here.
 */
#include "app/logistics/LogistikInfoItems.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/logistics/LagerBestandMassFr.h"
#include "gui/blocks/input/KeyBoardFr.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "services/DataSnapAccessDM.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// An empty result for server calls that bring nothing back: the worker given to Call has to return
// a pointer to some result type, even when only the end of the call matters.
struct TInfoItemDone
{
};

// Up to 15 significant digits without trailing zeros, in the default locale: 3.0 shows as "3", and
// 2.5 as "2,5" under a German locale. Binary noise such as 0.1 + 0.2 is rounded away and reads as
// 0.3.
QString InfoAmount(double value)
{
    return QLocale().toString(value, 'g', 15);
}

// The minimum height keeps a button large enough for a finger, whatever its text or font.
QPushButton *InfoItemButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

// Starts from the label's own font and changes only the weight, so family and size stay those of
// the surrounding style.
QLabel *BoldLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

} // namespace

// --- Stock items ---------------------------------------------------------------------------------

TLogistikInfoStockItemFr::TLogistikInfoStockItemFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    const int pad = Style::Metrics().padding;
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(2);
    fRows = new QWidget(this);
    auto *grid = new QGridLayout(fRows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(pad);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(fRows);
    // The article name and the three buttons are created here but placed nowhere yet. The derived
    // constructors put them into the layout, the name near the top and the buttons through
    // ButtonRow; a new derived item must do the same, or they lie unplaced over its corner.
    txtArtBez = BoldLabel(this);
    txtArtNr = AddRow(QStringLiteral("Artikel-Nr."));
    txtEANAsi = AddRow(QStringLiteral("EAN"));
    txtArtKat = AddRow(QStringLiteral("Warengruppe"));
    txtFabrikat = AddRow(QStringLiteral("Fabrikat"));
    txtFarbe = AddRow(QStringLiteral("Farbe"));
    txtAnzahl = AddRow(QStringLiteral("Anzahl"));
    txtAnzahl->setText(QStringLiteral("0"));
    btnPrintEtikett = InfoItemButton(QStringLiteral("Etikett"), this);
    btnSofortulagerung = InfoItemButton(QStringLiteral("Sofortumlagerung"), this);
    btnUmlBlock = InfoItemButton(QStringLiteral("In Umlagerung Blocklager"), this);
    // The right is read once, when the item is built. ShowStock sets the visibility of the other
    // two buttons on each fill but leaves this one alone, so what a derived item decides about it
    // later stays in force.
    btnSofortulagerung->setVisible(DAAL->HasAccess(QStringLiteral("Sofortumlagerung")));
    connect(btnPrintEtikett, &QPushButton::clicked, this,
            &TLogistikInfoStockItemFr::PrintEtikettClick);
    connect(btnSofortulagerung, &QPushButton::clicked, this,
            &TLogistikInfoStockItemFr::SofortUmlagerungClick);
    connect(btnUmlBlock, &QPushButton::clicked, this, &TLogistikInfoStockItemFr::UmlBlockClick);
    setAutoFillBackground(true);
    // The type selector also matches the derived items, and it keeps the line to the item itself;
    // a bare border rule would be inherited by every label and button inside.
    setStyleSheet(QStringLiteral("TLogistikInfoStockItemFr { border-bottom: 1px solid gray; }"));
}

// Appends below the rows already there, so rows added by a derived constructor follow those of the
// base. A new QGridLayout already reports one row, so the first caption lands in row 1 and row 0
// stays empty without taking height.
QLabel *TLogistikInfoStockItemFr::AddRow(const QString &caption)
{
    auto *grid = static_cast<QGridLayout *>(fRows->layout());
    const int row = grid->rowCount();
    auto *title = new QLabel(caption, fRows);
    title->setStyleSheet(QStringLiteral("color: gray;"));
    auto *value = new QLabel(fRows);
    value->setWordWrap(true);
    // Without text interaction the label lets mouse events pass on to the item, which the place
    // item needs to notice a tap on its values.
    value->setTextInteractionFlags(Qt::NoTextInteraction);
    grid->addWidget(title, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

// Moves the three buttons out of the item into a row of their own and returns it unplaced. The
// derived constructors append it last, below their own content. The expanding width lets the
// visible buttons fill the line, and a hidden one leaves no gap.
QWidget *TLogistikInfoStockItemFr::ButtonRow()
{
    auto *row = new QWidget(this);
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnPrintEtikett, btnSofortulagerung, btnUmlBlock}) {
        b->setParent(row);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(b);
    }
    return row;
}

// Copies one row into the fields the button handlers work with and into the labels. The derived
// Init methods call it first and then set their own labels, among them the place text that
// PlatzText reads back.
void TLogistikInfoStockItemFr::ShowStock(int behnr, int artnr, int lpnr, double anzahl,
                                         const QString &artbez, const QString &fabrikat,
                                         const QString &groupbez, const QString &ean,
                                         const QString &farbe, TLagerplatzSperrStatus lpsperrstatus)
{
    fbehnr = behnr;
    fartnr = artnr;
    flpnr = lpnr;
    fMenge = anzahl;
    flpsperrstatus = lpsperrstatus;
    txtArtNr->setText(QString::number(artnr));
    txtEANAsi->setText(ean);
    txtArtBez->setText(artbez);
    txtArtKat->setText(groupbez);
    txtFabrikat->setText(fabrikat);
    txtFarbe->setText(farbe);
    txtAnzahl->setText(InfoAmount(anzahl));
    // The block-storage button needs three things: loaded settings, the mode without pallets, and
    // the right. The pointer is tested first, so unset settings simply hide the button.
    btnUmlBlock->setVisible(LogistikSettingsDM && LogistikSettingsDM->IsLogistikWithoutPalette
                            && DAAL->HasAccess(QStringLiteral("Logi_Info_UmlBlock")));
    btnPrintEtikett->setVisible(DAAL->HasAccess(QStringLiteral("Logi_Info_Etikett")));
}

// The worker captures the article number and not the item, so the print can finish even if the
// list drops this item meanwhile. Nothing is shown afterwards, hence the empty result function.
// The work name comes from the derived item and tells the two kinds apart.
void TLogistikInfoStockItemFr::PrintEtikettClick()
{
    const int artnr = fartnr;
    Call<TInfoItemDone>(
            [artnr](int) {
                ClientModule2->GetArtikelMethodsDMClient()->PrintArtikelEtikett(artnr, 1, 0);
                return std::make_unique<TInfoItemDone>();
            },
            [](TInfoItemDone *) {}, EtikettWorkName());
}

// Without a handler the tap does nothing. A place in any state but lpssAktiv is refused with a
// message before the host hears of it. The host receives the whole stock quantity: a row of 12
// pieces passes 12.
void TLogistikInfoStockItemFr::SofortUmlagerungClick()
{
    if (!fOnSofortUmlager)
        return;
    if (flpsperrstatus != TLagerplatzSperrStatus::lpssAktiv) {
        ShowError(QStringLiteral("Lagerplatz ist gesperrt. Sofortumlagerung nicht möglich."));
        return;
    }
    fOnSofortUmlager(fartnr, fbehnr, fMenge);
}

void TLogistikInfoStockItemFr::UmlBlockClick()
{
    if (!fOnUmlBlock)
        return;
    if (flpsperrstatus != TLagerplatzSperrStatus::lpssAktiv) {
        ShowError(QStringLiteral("Lagerplatz ist gesperrt."));
        return;
    }
    // The number picker can outlive this item, because its list may be refilled while the picker
    // is open. The QPointer then turns null and the picked quantity is dropped; the prompt is
    // captured as text so that it does not depend on the item either.
    QPointer<TLogistikInfoStockItemFr> self(this);
    const QString prompt = InfoAmount(fMenge);
    Host().OpenFrame(QStringLiteral("TNumberPickerFr"), [self, prompt](TServicesFr *screen) {
        auto *picker = qobject_cast<TNumberPickerFr *>(screen);
        if (!picker)
            return;
        picker->Init(QStringLiteral("Menge zum Umlagern"), prompt);
        // The host's handler closes the picker; a refused quantity keeps it open.
        picker->SetOnGetVal([self](double value) {
            if (self)
                self->UmlBlockMengePicked(value);
        });
    });
}

// The quantity may equal the stock but not exceed it: with 12 in stock, 12 is passed on, while
// 12.5 shows the message and returns false. The check uses the quantity from the last ShowStock,
// not a fresh one from the server.
bool TLogistikInfoStockItemFr::UmlBlockMengePicked(double menge)
{
    if (menge > fMenge) {
        ShowError(QStringLiteral("Nicht genug Artikel"));
        return false;
    }
    if (fOnUmlBlock)
        fOnUmlBlock(fartnr, fbehnr, PlatzText(), menge, flpnr);
    return true;
}

// --- Container item ------------------------------------------------------------------------------

TLogistikInfoItem1Fr::TLogistikInfoItem1Fr(QWidget *owner)
    : TLogistikInfoStockItemFr(owner)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    txtBez = BoldLabel(this);
    // Inserting at 0 and 1 pushes the base's value grid down, so the barcode stands first, the
    // article name second and the grid below them. The cast above holds because the base
    // constructor installs a QVBoxLayout.
    layout->insertWidget(0, txtBez);
    layout->insertWidget(1, txtArtBez);
    txtLagerplatz = AddRow(QStringLiteral("Akt. Lagerplatz"));
    RLagBezA = InfoItemButton(QString(), this);
    RLagBezA->setObjectName(QStringLiteral("RLagBezA"));
    RUmlagerung = InfoItemButton(QStringLiteral("Umlagern"), this);
    auto *mass = new QHBoxLayout;
    auto *massTitle = new QLabel(QStringLiteral("Lagerbestandsmaß"), this);
    massTitle->setStyleSheet(QStringLiteral("color: gray;"));
    mass->addWidget(massTitle);
    mass->addWidget(RLagBezA, 1);
    mass->addWidget(RUmlagerung);
    layout->addLayout(mass);
    layout->addWidget(ButtonRow());
    connect(RLagBezA, &QPushButton::clicked, this, &TLogistikInfoItem1Fr::LagerBestandMassClick);
    connect(RUmlagerung, &QPushButton::clicked, this, &TLogistikInfoItem1Fr::UmlagerungClick);
}

// Two labels double as data. UmlagerungClick hands the text of txtBez to the host as the barcode,
// and PlatzText reads txtLagerplatz for the block-storage relocation, so decorating either text
// would change what is passed on.
void TLogistikInfoItem1Fr::Init(int behnr, int artnr, int lpnr, double anzahl,
                                const QString &behaelterbarcode, const QString &aktplatzbez,
                                const QString &massbez, const QString &ean, const QString &fabrikat,
                                const QString &artbez, const QString &gruppebez,
                                const QString &farbe, TUmlType atyp,
                                TLagerplatzSperrStatus lpsperrstatus)
{
    ShowStock(behnr, artnr, lpnr, anzahl, artbez, fabrikat, gruppebez, ean, farbe, lpsperrstatus);
    txtBez->setText(behaelterbarcode);
    txtLagerplatz->setText(aktplatzbez);
    RLagBezA->setText(massbez);
    ftyp = atyp;
}

QString TLogistikInfoItem1Fr::PlatzText() const
{
    return txtLagerplatz->text();
}

QString TLogistikInfoItem1Fr::EtikettWorkName() const
{
    return QStringLiteral("info1 PrintArtikelEtikett");
}

void TLogistikInfoItem1Fr::LagerBestandMassClick()
{
    QPointer<TLogistikInfoItem1Fr> self(this);
    Host().OpenFrame(QStringLiteral("TLagerBestandMassFr"), [self](TServicesFr *s) {
        // The cast gives null if the host opened some other screen, and then nothing is wired up.
        // The selection handler guards the item with a QPointer, since the measure may be picked
        // after the item is gone.
        auto *picker = qobject_cast<TLagerBestandMassFr *>(s);
        if (!picker)
            return;
        picker->Init(false);
        picker->fOnItemSelect = [self](const QString &aName, int aNr) {
            if (self)
                self->MassSelect(aName, aNr);
        };
    });
}

// The new name reaches the button only in the result function, once the server call has returned,
// so the button does not show a measure the server has not taken yet. Number and name are captured
// by value because the call runs on after this method returns.
void TLogistikInfoItem1Fr::MassSelect(const QString &aName, int aNr)
{
    const int behnr = fbehnr;
    QPointer<TLogistikInfoItem1Fr> self(this);
    Call<TInfoItemDone>(
            [behnr, aNr](int) {
                ClientModule2->GetLogistikMethodsDMClient()->ChangeBehaelterMass(behnr, aNr);
                return std::make_unique<TInfoItemDone>();
            },
            [self, aName](TInfoItemDone *) {
                if (!self)
                    return;
                self->RLagBezA->setText(aName);
                // The user may have left the picker during the call. Closing only when it is still
                // the current frame keeps CloseFree from closing another screen.
                if (qobject_cast<TLagerBestandMassFr *>(self->Host().CurrentFrame()))
                    self->Host().CloseFree();
            },
            QStringLiteral("info1 ChangeBehaelterMass"));
}

void TLogistikInfoItem1Fr::UmlagerungClick()
{
    if (fOnUmlager)
        fOnUmlager(ftyp, txtBez->text());
}

// --- Place item ----------------------------------------------------------------------------------

TLogistikInfoItem2Fr::TLogistikInfoItem2Fr(QWidget *owner)
    : TLogistikInfoStockItemFr(owner)
{
    // The heading row of symbol, place name and category goes above the article name and the
    // base's value grid. The symbol label has a fixed size and stays hidden until Init knows
    // whether the place has one.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *head = new QHBoxLayout;
    glyphSymbol = new QLabel(this);
    glyphSymbol->setFixedSize(32, 32);
    glyphSymbol->setScaledContents(true);
    glyphSymbol->hide();
    txtBez = BoldLabel(this);
    txtKatBez = new QLabel(this);
    head->addWidget(glyphSymbol);
    head->addWidget(txtBez, 1);
    head->addWidget(txtKatBez);
    layout->insertLayout(0, head);
    layout->insertWidget(1, txtArtBez);
    txtBehaelter = AddRow(QStringLiteral("Behälter"));
    layout->addWidget(ButtonRow());
}

// Symbols count from 1 and the table from 0: symbol 1 gives 65, symbol 11 gives 78, and 0 or 12
// gives -1. A null QVariant converts to 0 and so needs no test of its own.
int TLogistikInfoItem2Fr::SymbolImageIndex(int symbol)
{
    static constexpr std::array<int, 11> kImages = {65, 66, 64, 63, 68, 67, 80, 59, 79, 77, 78};
    return symbol >= 1 && symbol <= int(kImages.size()) ? kImages[size_t(symbol - 1)] : -1;
}

void TLogistikInfoItem2Fr::Init(int behnr, int artnr, int lpnr, double anzahl,
                                const QString &aktplatzbez, const QString &lagkatbez,
                                const QString &artbez, const QString &fabrikat,
                                const QString &groupbez, const QString &ean,
                                const QString &behaelterbarcode, const QString &farbe,
                                const QVariant &symbol, TLagerplatzSperrStatus lpsperrstatus,
                                TSerNrPflicht sernrtyp)
{
    ShowStock(behnr, artnr, lpnr, anzahl, artbez, fabrikat, groupbez, ean, farbe, lpsperrstatus);
    txtBez->setText(aktplatzbez);
    txtKatBez->setText(lagkatbez);
    txtBehaelter->setText(behaelterbarcode);
    glyphSymbol->setVisible(!symbol.isNull());
    if (const int image = SymbolImageIndex(symbol.toInt()); image >= 0 && SourcesDM)
        glyphSymbol->setPixmap(SourcesDM->GetSourceBitmap(image));
    // Takes the button away for this kind of serial number duty, whatever the right says.
    // SetSofortUmlagerungAvailable overrides this, so it has to be called after Init to have the
    // last word.
    if (sernrtyp == TSerNrPflicht::snpEinkaufVerkauf)
        btnSofortulagerung->hide();
}

// Sets the immediate relocation regardless of the right read in the constructor. Call it after
// Init, because ShowStock decides anew about the block-storage button and could bring it back.
void TLogistikInfoItem2Fr::SetSofortUmlagerungAvailable(bool value)
{
    btnSofortulagerung->setVisible(value);
    btnUmlBlock->hide();
}

QString TLogistikInfoItem2Fr::PlatzText() const
{
    return txtBez->text();
}

QString TLogistikInfoItem2Fr::EtikettWorkName() const
{
    return QStringLiteral("info2 PrintArtikelEtikett");
}

// Qt sends the release to the widget that took the press, even when the finger has moved away. The
// rect test makes sliding off the item cancel the tap. Releases on the item's buttons are consumed
// there and do not count as a tap on the item.
void TLogistikInfoItem2Fr::mouseReleaseEvent(QMouseEvent *event)
{
    TLogistikInfoStockItemFr::mouseReleaseEvent(event);
    if (fOnItemClick && rect().contains(event->position().toPoint()))
        fOnItemClick(this);
}

// --- Pallet item ---------------------------------------------------------------------------------

TLogistikInfoItemKommPalFr::TLogistikInfoItemKommPalFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(2);
    auto *head = new QHBoxLayout;
    txtPalette = BoldLabel(this);
    txtKommtype = new QLabel(this);
    head->addWidget(txtPalette, 1);
    head->addWidget(txtKommtype);
    layout->addLayout(head);
    auto *when = new QHBoxLayout;
    txtDatum = new QLabel(this);
    txtTime = new QLabel(this);
    when->addWidget(txtDatum);
    when->addWidget(txtTime);
    when->addStretch(1);
    layout->addLayout(when);
    // The article labels share one container widget, so Init can hide the whole block with a
    // single call when no article is to be shown.
    RArtikelInfo = new QWidget(this);
    auto *info = new QVBoxLayout(RArtikelInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(1);
    txtArtNr = new QLabel(RArtikelInfo);
    txtEANAsi = new QLabel(RArtikelInfo);
    txtArtBez = new QLabel(RArtikelInfo);
    txtArtGrp = new QLabel(RArtikelInfo);
    for (QLabel *l : {txtArtBez, txtArtNr, txtEANAsi, txtArtGrp}) {
        l->setWordWrap(true);
        info->addWidget(l);
    }
    layout->addWidget(RArtikelInfo);
    Rectangle4 = new QWidget(this);
    auto *more = new QHBoxLayout(Rectangle4);
    more->setContentsMargins(0, 0, 0, 0);
    txtMenge = new QLabel(QStringLiteral("und weitere..."), Rectangle4);
    more->addWidget(txtMenge);
    layout->addWidget(Rectangle4);
    RChangeVersandPlatz = InfoItemButton(QStringLiteral("Versandplatz ändern"), this);
    layout->addWidget(RChangeVersandPlatz);
    layout->addStretch(1);
    // The item passes itself as the sender, so one handler can serve many pallets and ask the
    // sender for its KommPaletteNr.
    connect(RChangeVersandPlatz, &QPushButton::clicked, this, [this] {
        if (fOnChangeVersandPlatz)
            fOnChangeVersandPlatz(this);
    });
}

void TLogistikInfoItemKommPalFr::Init(bool aAllowEditPalette, bool showArtikelInfo,
                                      const QString &aPalette, const QString &atyp,
                                      const QString &aDate, const QString &aTime,
                                      const QString &artnr, const QString &artbez,
                                      const QString &ean, const QString &agruppenbez,
                                      int aKommPaletteNr, double aMenge)
{
    RChangeVersandPlatz->setVisible(aAllowEditPalette);
    RArtikelInfo->setVisible(showArtikelInfo);
    txtPalette->setText(aPalette);
    txtKommtype->setText(atyp);
    txtDatum->setText(aDate);
    txtTime->setText(aTime);
    txtArtNr->setText(artnr);
    txtArtBez->setText(artbez);
    txtEANAsi->setText(ean);
    txtArtGrp->setText(agruppenbez);
    fKommPaletteNr = aKommPaletteNr;
    // A pallet without an article number shows no article lines; this comes on top of
    // showArtikelInfo, which hides the whole block.
    for (QLabel *l : {txtArtNr, txtArtBez, txtArtGrp})
        l->setVisible(!artnr.isEmpty());
    Rectangle4->setVisible(!aAllowEditPalette);
    // The note about further articles needs both conditions, a pallet that cannot be edited and a
    // quantity other than 1: a read-only pallet with 3 shows it, one with 1 does not. Hiding
    // Rectangle4 hides the note whatever its own flag says.
    txtMenge->setVisible(aMenge != 1);
}

// --- Article item --------------------------------------------------------------------------------

TLogistikInfoItemArtikelFr::TLogistikInfoItemArtikelFr(QWidget *owner)
    : QWidget(owner)
{
    // A two-column grid whose second column takes the spare width; the article name spans both
    // columns, so a long name has the full line before it wraps.
    const int pad = Style::Metrics().padding;
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(pad, pad / 2, pad, pad / 2);
    layout->setVerticalSpacing(1);
    txtArtBez = BoldLabel(this);
    txtArtNr = new QLabel(this);
    txtEANAsi = new QLabel(this);
    txtArtGrp = new QLabel(this);
    txtSpecVal = new QLabel(this);
    layout->addWidget(txtArtBez, 0, 0, 1, 2);
    layout->addWidget(txtArtNr, 1, 0);
    layout->addWidget(txtEANAsi, 1, 1);
    layout->addWidget(txtArtGrp, 2, 0);
    auto *picked = new QLabel(QStringLiteral("Kommissionierte Menge"), this);
    picked->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(picked, 3, 0);
    layout->addWidget(txtSpecVal, 3, 1);
    layout->setColumnStretch(1, 1);
}

void TLogistikInfoItemArtikelFr::Init(const QString &aartnr, const QString &aean,
                                      const QString &aartbez, const QString &artgrp, double menge)
{
    txtArtNr->setText(aartnr);
    txtEANAsi->setText(aean);
    txtArtBez->setText(aartbez);
    txtArtGrp->setText(artgrp);
    txtSpecVal->setText(InfoAmount(menge));
}
