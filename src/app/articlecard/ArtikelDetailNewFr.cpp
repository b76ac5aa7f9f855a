#include "app/articlecard/ArtikelDetailNewFr.h"

TArtikelDetailNewFr::TArtikelDetailNewFr(QWidget *owner)
    : TVelkoraFr(owner)
{}

TArtikelDetailNewFr::~TArtikelDetailNewFr() = default;

void TArtikelDetailNewFr::Init(const QList<int> &artnrarray, int artnrindex)
{
    fArtNrArray = artnrarray;
    fArtNrIndex = artnrindex;
}

void TArtikelDetailNewFr::LoadArtikel(int artnr)
{
    fartnr = artnr;
}

void TArtikelDetailNewFr::Layout30Click() {}

void TArtikelDetailNewFr::InitSpecButt(QAbstractButton *) {}

void TArtikelDetailNewFr::SpecButtClicked(QAbstractButton *) {}

void TArtikelDetailNewFr::ToggleSecrets(bool) {}

void TArtikelDetailNewFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    handled = false;
    closeMe = false;
    if (fOnChanged)
        fOnChanged(fArtNrIndex);
}
