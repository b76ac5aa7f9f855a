#pragma once

#include "gui/components/VelkoraFr.h"
#include "shared/BaseTypes.h"

#include <QVariant>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// The delivery address of a package: whether the package goes to a different address
// ("Abweichende Lieferadresse") and which one, from the delivery addresses of the document's
// customer or of another customer picked here.
class TLieferAdresseFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TLieferAdresseFr(QWidget *owner = nullptr);

    // Shows the addresses of the customer (none when null) with the address number chosen. The
    // combo is emptied at once, so the addresses of a customer shown before can never be chosen
    // for this one; only the answer of the newest Init fills it.
    void Init(const QVariant &AKundNr, const QVariant &AAddrNr);
    // The chosen address while "Abweichende Lieferadresse" is on; null otherwise.
    QVariant GetAddrNr() const;
    bool IsAbweichAddrNeeded() const { return fAbweich; }
    void SetAbweich(bool on);
    // The customer whose delivery address is meant; null when none.
    QVariant fKundNr;

    void KundeSelected(const TKundeData &AKundData);
    void AddedNewLieferAdresse(int AKundNr, int AAdrNr);

    QPushButton *btnAbweichAddr = nullptr;
    QWidget *rctAddress = nullptr;
    QComboBox *cmbAddress = nullptr;
    QLabel *lblKundName = nullptr, *lblZusatz1 = nullptr, *lblZusatz2 = nullptr,
           *lblStrasse = nullptr, *lblOrt = nullptr;
    QPushButton *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;

private:
    struct TAddress
    {
        int adressenr = 0;
        int kundnr = 0;
        QString anredestr, titel, vorname, name, zusatz, zusatz2, strasse, plz, ort, ortsteil;
    };
    void ClearLabels();
    void HideEmptyLabels();
    void cmbAddressChange();

    std::vector<TAddress> faddresses;
    bool fAbweich = false;
    int fgeneration = 0;
};
