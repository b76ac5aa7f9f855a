/*
 * Picks the purchase prices a quantity earns from a table of graduated prices, and turns screen
 * positions into the item list sent to the server. Both functions keep no state, but StaffelPrices
 * moves the cursor of the table it is given.
 */
#include "api/PurchaseOrderRules.h"

#include "platform/MemTable.h"

namespace PurchaseOrderRules {

std::optional<TEKPrices> StaffelPrices(MemTable &staffeln, double menge)
{
    if (staffeln.RecordCount() == 0)
        return std::nullopt;
    staffeln.First();
    TEKPrices prices{staffeln.FieldByName("listenEK_normal").AsFloat(),
                     staffeln.FieldByName("rechEK_normal").AsFloat(),
                     staffeln.FieldByName("nettoEK_normal").AsFloat()};
    for (; !staffeln.Eof(); staffeln.Next()) {
        const MemField &staffel = staffeln.FieldByName("menge_staffel");
        // With steps 100, 50 and 10, a quantity of 60 skips 100, takes 50 and stops; without the
        // break, 10 would overwrite it. A quantity of 5 matches no step and keeps the normal
        // prices.
        if (!staffel.IsNull() && staffel.AsFloat() <= menge) {
            prices = {staffeln.FieldByName("listenEK_staffel").AsFloat(),
                      staffeln.FieldByName("rechEK_staffel").AsFloat(),
                      staffeln.FieldByName("nettoEK_staffel").AsFloat()};
            break;
        }
    }
    return prices;
}

std::unique_ptr<TEinkaufArtikelList> BuildArtikelList(const std::vector<TOrderPosition> &positions,
                                                      const QMap<qint32, QString> &lsnrBySupplier)
{
    auto list = std::make_unique<TEinkaufArtikelList>();
    // The supplier number is the map key, so positions of one supplier share a delivery-note
    // number; value() gives an empty string for a supplier without an entry.
    for (const TOrderPosition &p : positions)
        list->Values.push_back(std::make_unique<TEinkaufArtikelItem>(
                TEinkaufArtikelItem::Args{.AArtNr = p.artnr,
                                          .APreisAngNr = p.preisangnr,
                                          .AKontoNr = p.kontonr,
                                          .AKondNr = p.kondnr,
                                          .AMenge = p.menge,
                                          .AEKPreis = p.listenEK,
                                          .AKommission = p.kommission,
                                          .ABestellInfo = p.bestellinfo,
                                          .AInternInfo = p.interninfo,
                                          .ALsnr = lsnrBySupplier.value(p.kontonr)}));
    return list;
}

} // namespace PurchaseOrderRules
