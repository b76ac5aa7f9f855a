// Hooks where the result views other than the table attach (overview, list, gallery) and where
// the card's group and ranking events lead. Until those views exist the table is the only view.
#include "app/articles/ArtikelSucheFr.h"

#include "gui/blocks/ArtikelCard.h"

#include <QPointer>

void TArtikelSucheFr::RebuildActiveView()
{
    // Only the table: the other views' flags stay set until they are built.
}

int TArtikelSucheFr::ViewSelectedIndex()
{
    return -1;
}

void TArtikelSucheFr::SelectViewsItem(int) {}

void TArtikelSucheFr::BindGroupCardEvents(IArtikelCard &card)
{
    const QPointer<TArtikelSucheFr> self(this);
    card.SetOnShowWG([self](int groupnr, const QString &groupname, const QString &sort) {
        if (self)
            self->ShowArtikelWG(groupnr, groupname, sort);
    });
    card.SetOnShowGB(
            [self](int groupnr, const QString &groupname, int statgroup, TRangUmsatzTyp typ) {
                if (self)
                    self->ShowGruppenArtikel(groupnr, groupname, statgroup, typ);
            });
    card.SetOnShowPreisGruppen([self](int groupnr, const QString &groupname) {
        if (self)
            self->ShowPreisgruppen(groupnr, groupname);
    });
    card.SetOnShowSortedWGArtikel(
            [self](int groupnr, const QString &groupname, TArtikelOrderByField sort) {
                if (self)
                    self->ShowSortedWGArtikel(groupnr, groupname, sort);
            });
    card.SetOnArtikelBaumClicked([self] {
        if (self)
            self->BaumSucheClicked();
    });
}
