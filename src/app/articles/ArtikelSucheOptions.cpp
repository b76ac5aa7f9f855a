// Hooks of the options drawer: the filter set it holds and the options button's fill.
#include "app/articles/ArtikelSucheFr.h"

const TSearchArtikelSpecialFields &TArtikelSucheFr::DrawerPars() const
{
    static const TSearchArtikelSpecialFields none;
    return none;
}

void TArtikelSucheFr::SetOptionsActive(bool active)
{
    fOptionsActive = active;
}
