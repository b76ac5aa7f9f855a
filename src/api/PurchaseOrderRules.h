#pragma once

// The purchase-order screen's rules that stand apart from its widgets: which graduated price a
// quantity earns, and the positions of an order as the server takes them.

#include "shared/EinkaufDSShared.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class MemTable;

namespace PurchaseOrderRules {

// Purchase prices per order unit: list, invoice and net.
struct TEKPrices
{
    double listenEK = 0;
    double rechEK = 0;
    double nettoEK = 0;
    bool operator==(const TEKPrices &) const = default;
};

// The prices for `menge` from the graduated prices the server sent (rows by descending
// "menge_staffel", each with the normal prices too): the first row's normal prices, replaced
// by the "_staffel" prices of the first row whose "menge_staffel" is set and not greater than
// the quantity. Nothing for an empty answer: the position keeps its prices.
std::optional<TEKPrices> StaffelPrices(MemTable &staffeln, double menge);

// One position of the order as the screen holds it.
struct TOrderPosition
{
    qint32 artnr = 0;
    qint32 preisangnr = 0;
    qint32 kontonr = 0;
    qint32 kondnr = 0;
    double menge = 0;
    double listenEK = 0; // list purchase price per order unit
    QString kommission;
    QString bestellinfo;
    QString interninfo;
};

// One item per position, in order; lsnr is the delivery-note number the close-out recorded for
// the position's supplier, or empty.
std::unique_ptr<TEinkaufArtikelList> BuildArtikelList(const std::vector<TOrderPosition> &positions,
                                                      const QMap<qint32, QString> &lsnrBySupplier);

} // namespace PurchaseOrderRules
