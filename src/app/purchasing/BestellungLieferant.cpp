// The change of supplier of a row of the new order: the supplier picker, the chosen supplier's
// condition and prices, then its forecast, the purchase prices from the list price and the
// graduated prices. Every answer goes to the row of the article it was asked for.

#include "app/purchasing/BestellungDetailFr.h"

#include "api/ArtikelMethodsDMClient.h"
#include "api/ClientModule2.h"
#include "app/purchasing/ArtikelLieferantenFr.h"
#include "gui/components/GridUtils.h"
#include "gui/components/Grids.h"
#include "shared/BaseDSShared.h"

#include <QPointer>

namespace {

QVariant PickedValue(const MemTable &vt, const char *name)
{
    return vt.FieldByName(QLatin1String(name)).AsVariant();
}

} // namespace

TArtikelLieferantenFr *TBestellungDetailFr::LieferantenPicker() const
{
    return fpicker;
}

// Opens a picker for the current article, replacing one that is still open. The article number is
// captured, because the current article can change before a supplier is chosen.
void TBestellungDetailFr::LieferantWechselClick()
{
    if (!IsArtikelAvailable())
        return;
    const int artnr = FCurrentArtNr;
    if (fpicker)
        fpicker->deleteLater();
    fpicker = new TArtikelLieferantenFr(this);
    QPointer<TBestellungDetailFr> self(this);
    fpicker->FOnLieferantSelected = [self, artnr](const MemTable &vt) {
        if (!self)
            return;
        // LieferantChanged works on the current article, so it is set back to the one the picker
        // was opened for.
        self->FCurrentArtNr = artnr;
        self->LieferantChanged(vt);
    };
    fpicker->Init(artnr);
}

void TBestellungDetailFr::LieferantChanged(const MemTable &vt)
{
    // This runs inside the picker's own callback and vt is still read below, so the picker must
    // not be deleted at once; deleteLater waits for the event loop.
    if (fpicker)
        fpicker->deleteLater();
    // The row may have been deleted while the picker was open.
    if (!LocateArtikel(FCurrentArtNr))
        return;
    const double menge = vtArtikel.FieldByName(QStringLiteral("menge")).AsFloat();
    const double rech = PickedValue(vt, "rechEK").toDouble();
    const double netto = PickedValue(vt, "nettoEK").toDouble();
    vtArtikel.Edit();
    // Target column first, source column second. Only the three prices change their name, gaining
    // the suffix _BE in the order row.
    const std::pair<const char *, const char *> copied[]
            = {{"preisangnr", "preisangnr"},
               {"listenEK_BE", "listenEK"},
               {"rechEK_BE", "rechEK"},
               {"nettoEK_BE", "nettoEK"},
               {"lieferant", "lieferant"},
               {"kondbez", "kondbez"},
               {"kontonr", "kontonr"},
               {"kondnr", "kondnr"},
               {"mbeswert", "mbeswert"},
               {"mbeswertpflicht", "mbeswertpflicht"},
               {"mbeswertzuschlag", "mbeswertzuschlag"},
               {"FreiHausGrenze", "FreiHausGrenze"}};
    for (const auto &[to, from] : copied)
        vtArtikel.FieldByName(QLatin1String(to)).SetAsVariant(PickedValue(vt, from));
    // The row totals are stored, not computed on reading, so they must follow each price change: a
    // quantity of 3 at 2.50 gives 7.50.
    vtArtikel.FieldByName(QStringLiteral("rechEK_BESum")).SetAsFloat(rech * menge);
    vtArtikel.FieldByName(QStringLiteral("nettoEK_BESum")).SetAsFloat(netto * menge);
    vtArtikel.Post();
    FillItem(FCurrentArtNr);
    RefreshGrid(gridArtikel);
    UpdateSumme();
    // Comes after Post because the forecast request reads kontonr from the row, which must already
    // be the new supplier's.
    UpdateBestellungPrognose();
}

// Asks for the forecast of the current article with the supplier now in its row, then hands over
// to UpdateEK. The article, the supplier and the order are captured as they are now, so later
// changes on screen do not alter the request.
void TBestellungDetailFr::UpdateBestellungPrognose()
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    const int artnr = FCurrentArtNr;
    const QVariant konto = vtArtikel.FieldByName(QStringLiteral("kontonr")).AsVariant();
    QPointer<TBestellungDetailFr> self(this);
    Call<MemTable>(
            [artnr, konto](int) {
                // Both nullable arguments are built inside the request, so they outlive the call
                // that gets pointers to them.
                const TNullableInteger kontonr(konto);
                const auto days = TNullableDouble::CreateNull();
                return ClientModule2->GetArtikelMethodsDMClient()->ArtikelWithBestellPrognose(
                        artnr, &kontonr, days.get());
            },
            [self, artnr, order = fnewOrder](MemTable *rows) {
                // An answer is dropped when the screen is gone, another order has begun or the row
                // was deleted. A null result also ends the chain here, whereas an empty table only
                // skips the copying.
                if (!self || !rows || self->fnewOrder != order || !self->LocateArtikel(artnr))
                    return;
                if (rows->RecordCount() > 0) {
                    rows->First();
                    MemTable &t = self->vtArtikel;
                    t.Edit();
                    for (const char *name : {"bestellrhytmus_tage", "absatzsum", "bestellprognose"})
                        t.FieldByName(QLatin1String(name))
                                .SetAsVariant(rows->FieldByName(QLatin1String(name)).AsVariant());
                    t.Post();
                    self->FillItem(artnr);
                }
                // The purchase prices follow in every case, for this article.
                self->FCurrentArtNr = artnr;
                self->UpdateEK();
            },
            QStringLiteral("progn"));
}
