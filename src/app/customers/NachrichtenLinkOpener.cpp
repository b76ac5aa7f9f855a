/*
 * Turns one scanned message link into the screen that shows its record. The type text picks the
 * branch, and each branch names a screen and hands the host a callback that loads the record once
 * the host supplies the screen. The type texts have to match those that NachrichtenLinks::Scan
 * writes; a text without a branch falls through and opens nothing.
 */
#include "app/customers/NachrichtenLinkOpener.h"

#include "doors/appointments/AppointmentsDoor.h"
#include "doors/articlecard/ArtikelCard.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/customers/UnterschreitungMinDB.h"
#include "doors/sales/SalesDoor.h"
#include "doors/workshop/WorkshopDoor.h"
#include "gui/framework/ScreenHost.h"

namespace NachrichtenLinkOpener {

void Open(IScreenHost &host, const NachrichtenLinks::TLink &link)
{
    // The callbacks capture copies of the values and not the link, so they do not depend on how
    // long the caller keeps it.
    const int nr = link.nr;
    if (link.typ == QLatin1String("Artikel")) {
        host.Open<IArtikelDetailScreen>(kArtikelDetailScreen,
                                        [nr](IArtikelDetailScreen &card) { card.LoadArtikel(nr); });
    } else if (link.typ == QLatin1String("Beleg")) {
        // The scanner stores the link word "Rechnung" as "Beleg", so this branch serves the
        // invoice links.
        host.Open<IInvoiceDetail>(kInvoiceDetailScreen, [nr](IInvoiceDetail &editor) {
            editor.Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
        });
    } else if (link.typ == QLatin1String("Kunde")) {
        host.Open<IKundenDetailScreen>(kKundenDetailScreen,
                                       [nr](IKundenDetailScreen &record) { record.Init(nr, 0); });
    } else if (link.typ == QLatin1String("Personal")) {
        host.Open<IPersonalDetailScreen>(kPersonalDetailScreen,
                                         [nr](IPersonalDetailScreen &record) { record.Init(nr); });
    } else if (link.typ == QLatin1String("Werkstatt")) {
        host.Open<IWerkstattDetailScreen>(kWerkstattDetailScreen,
                                          [nr](IWerkstattDetailScreen &order) { order.Init(nr); });
    } else if (link.typ == QLatin1String("Termin")) {
        host.Open<ITerminDetailScreen>(kTerminDetailScreen,
                                       [nr](ITerminDetailScreen &termin) { termin.Init(nr); });
    } else if (link.typ == QLatin1String("MinDB")) {
        // An undercut needs all six values to fill its view, not just the number in link.nr.
        const NachrichtenLinks::TMinDB v = link.mindb;
        host.Open<IUnterschreitungMinDBScreen>(
                kUnterschreitungMinDBScreen, [v](IUnterschreitungMinDBScreen &view) {
                    view.Init(v.usernr, v.rechnr, v.artnr, v.filiale, v.brutto, v.rabatt);
                });
    }
}

} // namespace NachrichtenLinkOpener
