#pragma once

#include "datasnap/ContractCodecs.h"

// One document of a document list.
struct TBelegeItem
{
    VRECORD()
    QString kompname;
    QString art;
    QString verkaeufer;
    qint32 rechnr = 0;
    qint32 filiale = 0;
    double redatzeit = 0; // day number
    double summe = 0;
    qint32 erledigt = 0;
    bool bezahlt = false;
};
