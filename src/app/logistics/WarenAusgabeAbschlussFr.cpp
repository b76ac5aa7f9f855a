/*
 * Lets the user choose print and signature before a goods issue is booked. The two flags are
 * loaded in the constructor, flipped by the tiles and written back only by OKClick, which then
 * passes them to the finished handler. The handler's owner does the booking and either closes the
 * dialog or calls BookingFailed to release the button again.
 */
#include "app/logistics/WarenAusgabeAbschlussFr.h"

#include "app/logistics/LogisticsStyle.h"
#include "app/logistics/WarenAusgabeSettingsDM.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The three colours go in as strings in one arg call; the radius is a number and needs a second
// call, which fills the remaining %4.
QString TileSheet(const QColor &fill)
{
    // The tiles are light in either look, so their text is always the dark one.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                          "border-radius: %4px; }")
            .arg(fill.name(QColor::HexArgb), Style::ReadableTextOn(fill).name(),
                 Style::Palette().buttonBorder.name())
            .arg(Style::Metrics().buttonRadius);
}

QPushButton *Tile(const QString &text, QWidget *parent)
{
    auto *tile = new QPushButton(text, parent);
    tile->setMinimumHeight(2 * Style::Metrics().touchTarget);
    return tile;
}

} // namespace

TWarenAusgabeAbschlussFr::TWarenAusgabeAbschlussFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(Style::Metrics().spacing);

    rctAbgangsbeleg = Tile(QStringLiteral("Abgangsbeleg"), this);
    // This tile is never a choice: it is disabled, has no click handler and keeps one fixed
    // colour.
    rctAbgangsbeleg->setEnabled(false);
    rctAbgangsbeleg->setStyleSheet(TileSheet(LogisticsStyle::FixedTile()));
    rctAusdruck = Tile(QStringLiteral("Ausdruck"), this);
    rctUnterschrift = Tile(QStringLiteral("Elektr. Unterschrift"), this);
    for (QPushButton *tile : {rctAbgangsbeleg, rctAusdruck, rctUnterschrift})
        layout->addWidget(tile);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton *b : {btnAbbrechen, btnOK}) {
        b->setMinimumHeight(Style::Metrics().touchTarget);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(rctAusdruck, &QPushButton::clicked, this, &TWarenAusgabeAbschlussFr::AusdruckClick);
    connect(rctUnterschrift, &QPushButton::clicked, this,
            &TWarenAusgabeAbschlussFr::UnterschriftClick);
    connect(btnOK, &QPushButton::clicked, this, &TWarenAusgabeAbschlussFr::OKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TWarenAusgabeAbschlussFr::AbbrechenClick);

    // Without the settings module both flags keep their default of false, and ShowToggles below
    // still colours the tiles.
    if (WarenAusgabeSettingsDM) {
        FShouldPrint = WarenAusgabeSettingsDM->ShouldPrint();
        FShouldSign = WarenAusgabeSettingsDM->ShouldSign();
    }
    ShowToggles();
}

// Both tiles are coloured afresh from the flags, so a flag must be changed before this call, not
// after it.
void TWarenAusgabeAbschlussFr::ShowToggles()
{
    rctAusdruck->setStyleSheet(
            TileSheet(FShouldPrint ? LogisticsStyle::ToggleOn() : LogisticsStyle::ToggleOff()));
    rctUnterschrift->setStyleSheet(
            TileSheet(FShouldSign ? LogisticsStyle::ToggleOn() : LogisticsStyle::ToggleOff()));
}

// Only the member changes here. Leaving with "Abbrechen" therefore drops the new choice, and the
// stored preference stays as it was.
void TWarenAusgabeAbschlussFr::AusdruckClick()
{
    FShouldPrint = !FShouldPrint;
    ShowToggles();
}

void TWarenAusgabeAbschlussFr::UnterschriftClick()
{
    FShouldSign = !FShouldSign;
    ShowToggles();
}

void TWarenAusgabeAbschlussFr::OKClick()
{
    // One booking per dialog: a second tap while the first is on its way does nothing.
    if (!btnOK->isEnabled())
        return;
    // Disabled before the handler runs, so that a BookingFailed call coming out of the handler is
    // not undone afterwards.
    btnOK->setEnabled(false);
    if (WarenAusgabeSettingsDM) {
        // The preferences are stored before the booking is attempted and so remain changed even if
        // it fails.
        WarenAusgabeSettingsDM->SetAusgabeArt(int(TWareAusgabeArt::waaAutomatischAbgang));
        WarenAusgabeSettingsDM->SetShouldPrint(FShouldPrint);
        WarenAusgabeSettingsDM->SetShouldSign(FShouldSign);
    }
    if (FOnFinished)
        FOnFinished(TWareAusgabeArt::waaAutomatischAbgang, FShouldPrint, FShouldSign);
}

void TWarenAusgabeAbschlussFr::AbbrechenClick()
{
    Host().CloseFree();
}

// The flags are untouched, so a second "OK" sends the same choice unless the user flips a tile
// first.
void TWarenAusgabeAbschlussFr::BookingFailed()
{
    btnOK->setEnabled(true);
}
