// Hooks where the feature-search mode attaches. Until it exists the screen never enters it.
#include "app/articles/ArtikelSucheFr.h"

void TArtikelSucheFr::ReloadFeatureSuche() {}

void TArtikelSucheFr::LeaveFeatureSuche()
{
    fIsFeatureSuche = false;
}
