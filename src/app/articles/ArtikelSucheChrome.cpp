// Hooks of the screen's toolbar: the search-button panel and the multi-selection button.
#include "app/articles/ArtikelSucheFr.h"

#include <QToolButton>

void TArtikelSucheFr::HideSearchButtonPanel() {}

void TArtikelSucheFr::UpdateMultiSelGlyph()
{
    if (!btnMultiSel)
        return;
    btnMultiSel->setChecked(fMultiSelOn);
    btnMultiSel->setProperty("imageIndex", fMultiSelOn ? 49 : 48);
}
