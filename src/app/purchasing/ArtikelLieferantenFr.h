#pragma once

#include "gui/components/VelkoraFr.h"
#include "platform/MemTable.h"

#include <functional>

class QLabel;
class QPushButton;
class TZOQFGrid;

// The suppliers of one article with their conditions and list prices, laid over the order; a
// tap on a row chooses that supplier once (the picker reports the first tap only and is freed by
// its owner). "Zurück" closes it without a choice.
class TArtikelLieferantenFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSelectLieferantEvent = std::function<void(const MemTable &vt)>;

    explicit TArtikelLieferantenFr(QWidget *owner);
    // Asks the server for the article's suppliers.
    void Init(int artnr);
    // A tap on data row `row` (from 1, below the header row) of the grid.
    void RowClicked(int row);

    TSelectLieferantEvent FOnLieferantSelected;
    MemTable vt{QStringLiteral("vtLieferanten")};
    QLabel *lblArtikel = nullptr;
    TZOQFGrid *grid = nullptr;
    QPushButton *btnZurueck = nullptr;

private:
    bool fselected = false;
};
