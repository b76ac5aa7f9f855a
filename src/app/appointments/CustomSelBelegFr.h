#pragma once

#include "gui/blocks/pickers/CustomSelFr.h"

class MemTable;

// The list of an appointment's sales documents: its rows look like those of the document
// search (BelegListEntry in the appointments door), and each carries the document's number as
// its value.
class TCustomSelBelegFr : public TCustomSelFr
{
    Q_OBJECT

public:
    using TCustomSelFr::TCustomSelFr;

    // One row from the current row of ads ("verkaeufer", "rechnr", "redatzeit", "summe",
    // "erledigt", "bezahlt", "art", "nachname", "vorname"), with value and the extra values
    // under their keys. Keys and values must pair up (an assertion failure otherwise). Returns
    // the row's index.
    int AddItem(const MemTable &ads, int value, const QVariantList &specVals,
                const QStringList &specValKeys);
};
