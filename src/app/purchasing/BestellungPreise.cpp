// The quantity and the purchase prices of a row of the new order: a changed quantity earns the
// graduated price of its agreement, a list price typed by hand gives the invoice and net price.
// Every answer is written into the row of the article it was asked for, and only while no newer
// request of the same kind for that article was made.

#include "app/purchasing/BestellungDetailFr.h"

#include "api/ClientModule2.h"
#include "api/EinkaufMethodsDMClient.h"
#include "api/PurchaseOrderRules.h"
#include "app/purchasing/BestellungEditFrames.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/framework/UserQuestions.h"

#include <QLineEdit>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

double RowPrice(const MemTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name)).AsVariant().toDouble();
}

void SetRowPrice(MemTable &t, const char *name, double value)
{
    t.FieldByName(QLatin1String(name)).SetAsFloat(value);
}

// The invoice and net price ComputeEK gives for a list price.
struct TComputedEK
{
    double rpreis = 0;
    double npreis = 0;
};

} // namespace

void TBestellungDetailFr::ApplyNewMenge(double menge)
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    UpdateMenge(menge);
    ArtikelSearchBoxFr1->editSearchArtikel->clear();
    ArtikelSearchBoxFr1->editSearchArtikel->setFocus();
}

void TBestellungDetailFr::UpdateMenge(double menge)
{
    const int artnr = vtArtikel.FieldByName(QStringLiteral("artnr")).AsInteger();
    vtArtikel.Edit();
    vtArtikel.FieldByName(QStringLiteral("menge")).SetAsFloat(menge);
    if (FIsLoadingArtikelData) {
        // The first quantity of an article just entered keeps the prices delivered with it.
        FIsLoadingArtikelData = false;
        FinishRow();
        return;
    }
    // Until the graduated prices are there the row shows the new quantity at its old prices.
    vtArtikel.Post();
    FillItem(artnr);
    const int preisangnr = vtArtikel.FieldByName(QStringLiteral("preisangnr")).AsInteger();
    const int ticket = ++fstaffelTicket[artnr];
    QPointer<TBestellungDetailFr> self(this);
    Call<MemTable>(
            [artnr, preisangnr](int) {
                return ClientModule2->GetEinkaufMethodsDMClient()->StaffelEK(artnr, preisangnr);
            },
            [self, artnr, menge, ticket, order = fnewOrder](MemTable *staffeln) {
                // An answer for an order dropped since, for a quantity changed again since, or
                // for a row deleted since is not written anywhere.
                if (!self || !staffeln || self->fnewOrder != order
                    || self->fstaffelTicket.value(artnr) != ticket || !self->LocateArtikel(artnr))
                    return;
                MemTable &t = self->vtArtikel;
                t.Edit();
                if (const auto prices = PurchaseOrderRules::StaffelPrices(*staffeln, menge)) {
                    SetRowPrice(t, "listenEK_BE", prices->listenEK);
                    SetRowPrice(t, "rechEK_BE", prices->rechEK);
                    SetRowPrice(t, "nettoEK_BE", prices->nettoEK);
                }
                self->FinishRow();
            },
            QStringLiteral("BestellungDetail StaffelEK"));
}

void TBestellungDetailFr::UpdateEK()
{
    if (!LocateArtikel(FCurrentArtNr))
        return;
    const int artnr = FCurrentArtNr;
    const double liste = RowPrice(vtArtikel, "listenEK_BE");
    const int preisangnr = vtArtikel.FieldByName(QStringLiteral("preisangnr")).AsInteger();
    const int ticket = ++fcomputeTicket[artnr];
    QPointer<TBestellungDetailFr> self(this);
    Call<TComputedEK>(
            [liste, preisangnr](int) {
                auto ek = std::make_unique<TComputedEK>();
                ClientModule2->GetEinkaufMethodsDMClient()->ComputeEK(liste, preisangnr, ek->rpreis,
                                                                      ek->npreis);
                return ek;
            },
            [self, artnr, ticket, order = fnewOrder](TComputedEK *ek) {
                if (!self || !ek || self->fnewOrder != order
                    || self->fcomputeTicket.value(artnr) != ticket || !self->LocateArtikel(artnr))
                    return;
                MemTable &t = self->vtArtikel;
                t.Edit();
                SetRowPrice(t, "rechEK_BE", ek->rpreis);
                SetRowPrice(t, "nettoEK_BE", ek->npreis);
                t.Post();
                self->UpdateMenge(RowPrice(t, "menge"));
            },
            QStringLiteral("BestellungDetail SearchArtikel"));
}

void TBestellungDetailFr::MengeClick()
{
    FIsEditing = true;
    ShowMengeEditPopup();
}

void TBestellungDetailFr::ListenEKClick()
{
    if (!IsArtikelAvailable())
        return;
    const int artnr = FCurrentArtNr;
    auto *popup = new TBestellungEditValueFr(this);
    fvaluePopup = popup;
    popup->Init(QStringLiteral("Neuer Listen-EK"), MoneyStr(RowPrice(vtArtikel, "listenEK_BE")),
                &vtArtikel);
    QPointer<TBestellungDetailFr> self(this);
    popup->SetOnGetStrVal([self, artnr](const QString &text) {
        if (!self)
            return;
        if (self->fvaluePopup)
            self->fvaluePopup->deleteLater();
        self->FCurrentArtNr = artnr;
        self->ListenEKChanged(text);
    });
}

void TBestellungDetailFr::ListenEKChanged(const QString &text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const double liste = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(liste)) {
        Questions().ShowErrorMessage(QStringLiteral("Kein gültiger Preis!"));
        return;
    }
    if (!IsArtikelAvailable())
        return;
    vtArtikel.Edit();
    SetRowPrice(vtArtikel, "listenEK_BE", liste);
    vtArtikel.Post();
    UpdateEK();
}
