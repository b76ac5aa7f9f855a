/*
 * Puts the article pad into the popup editor and derives the prompt from the pad's tiles.
 */
#include "gui/blocks/input/EditPopupBestellungF.h"

#include "gui/blocks/input/KeyBoardFr.h"
#include "platform/MemTable.h"

#include <QLineEdit>
#include <QVBoxLayout>

TEditPopupBestellungF::TEditPopupBestellungF(QWidget *parent)
    : TPopupEditF(parent)
{
    setObjectName(QStringLiteral("TEditPopupBestellungF"));
    Rectangle1->setMinimumHeight(353);
    Edit1->setPlaceholderText(QStringLiteral("1"));
    fPad = new TCustomKBArtikelFr(Rectangle1);
    // Index 0 places the pad above the title and the edit.
    PanelLayout->insertWidget(0, fPad);
}

void TEditPopupBestellungF::InitButtonValue(MemTable *ads)
{
    fPad->AssignEdit(Edit1);
    fPad->InitButtonValue(ads);
    if (!ads)
        return;
    const MemField &minimum = ads->FieldByName(QStringLiteral("minbestellmenge"));
    // The tile texts are ready only after the pad's InitButtonValue. A non-zero minimum takes
    // precedence over the packing unit, even a compulsory one.
    if (minimum.AsFloat() != 0)
        Edit1->setPlaceholderText(fPad->btnMBMenge.tagString());
    else if (ads->FieldByName(QStringLiteral("VPEPFLICHT")).AsBoolean())
        Edit1->setPlaceholderText(fPad->btnSPMenge.tagString());
}
