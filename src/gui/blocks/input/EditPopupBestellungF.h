#pragma once

#include "gui/blocks/input/PopupEditF.h"

class MemTable;
class TCustomKBArtikelFr;

// The order-quantity popup: the popup editor with the article pad at the top of its panel.
// The prompt becomes the minimum order quantity, or the compulsory packing unit. GUI thread
// only.
class TEditPopupBestellungF : public TPopupEditF
{
    Q_OBJECT

public:
    explicit TEditPopupBestellungF(QWidget *parent = nullptr);

    // Binds the pad to the edit, fills the tiles from the current record of ads and sets the
    // prompt; without a table only the binding happens.
    void InitButtonValue(MemTable *ads);

    TCustomKBArtikelFr *ArtikelPad() const { return fPad; }

private:
    TCustomKBArtikelFr *fPad;
};
