/*
 * Declares an order position and its list; a position is either filled member by member or built
 * in one go from an Args bundle.
 */
#pragma once

#include "shared/BaseDSShared.h"

// The article positions of a purchase order.

class TEinkaufArtikelItem : public TContractObject
{
    VCONTRACT(TEinkaufArtikelItem)
public:
    // Values are set by name here, so the four integers in a row cannot be swapped unnoticed as
    // positional arguments could.
    struct Args
    {
        qint32 AArtNr = 0;
        qint32 APreisAngNr = 0;
        qint32 AKontoNr = 0;
        qint32 AKondNr = 0;
        double AMenge = 0;
        double AEKPreis = 0;
        QString AKommission;
        QString ABestellInfo;
        QString AInternInfo;
        QString ALsnr;
    };

    TEinkaufArtikelItem() = default;
    explicit TEinkaufArtikelItem(const Args &a);

    qint32 artnr = 0;
    qint32 preisangnr = 0; // price quotation number
    qint32 kontonr = 0;    // supplier account
    qint32 kondnr = 0;     // condition number
    double menge = 0;
    double ek_preis = 0;
    QString kommission;
    QString bestellinfo;
    QString interninfo;
    QString lsnr; // delivery-note number
};

class TEinkaufArtikelList : public TRObjArray<TEinkaufArtikelItem>
{
    VCONTRACT(TEinkaufArtikelList)
};
