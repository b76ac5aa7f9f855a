#pragma once

#include "datasnap/ContractCodecs.h"

// What the customer, staff, supplier and other pickers hand back to the screen that asked.

struct TKundeData
{
    VRECORD()
    qint32 nr = 0;
    qint32 rechnungsversand = 0; // ordinal of TRechnungsVersandTyp
    qint32 ortnr = 0;
    QString name;
    QString vorname;
    QString strasse;
    QString plz;
    QString komplettname;
    QString ort;
    QString land;
    QString tel;
    QString email;
    QString firma;
    QString mobil;
    bool sperre = false;
};

struct TPersonalData
{
    VRECORD()
    qint32 nr = 0;
    qint32 abteilung = 0;
    QString name;
    QString vorname;
    QString strasse;
    QString plz;
    QString ort;
    QString komplettname;
};

struct TFoundData
{
    VRECORD()
    qint32 nr = 0;
    QString name;
    QString data1;
};

struct TLieferantData
{
    VRECORD()
    qint32 nr = 0;
    QString name;
    QString vorname;
    QString strasse;
    QString plz;
    QString komplettname;
};
