// Hooks where the result views other than the table attach (overview, list, gallery) and where
// the card's group and ranking events lead. Until those views exist the table is the only view.
#include "app/articles/ArtikelSucheFr.h"

#include "gui/blocks/ArtikelCard.h"

void TArtikelSucheFr::RebuildActiveView()
{
    // Only the table: the other views' flags stay set until they are built.
}

int TArtikelSucheFr::ViewSelectedIndex()
{
    return -1;
}

void TArtikelSucheFr::SelectViewsItem(int) {}

void TArtikelSucheFr::BindGroupCardEvents(IArtikelCard &) {}
