// The document calculation in the editor's option panel: a wanted total, a discount on all
// positions and the document discount, each recalculated by the server for the whole document.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufMethodsDMClient.h"
#include "api/VerkaufRecalc.h"
#include "app/sales/InvoiceKalkulFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "gui/framework/UserQuestions.h"

#include <QPushButton>

// Fills a new calculation view from the totals in fkalk and the document discount. What the user
// enters comes back through four callbacks: three lead to GesamtAendern, the fourth to
// BelegRabattChange.
void TInvoiceDetailFr::ShowKalkul()
{
    auto *kalk = new TInvoiceKalkulFr(foptPanel->ROptContainer);
    kalk->SetReadOnly(GetIsReadOnly());
    kalk->SetNetto(fBruttoNetto == 2);
    kalk->Init(fkalk.netto, fkalk.brutto, fkalk.rohertrag, fkalk.db, fkalk.aufschlag, fbelegrabatt,
               fbelegrabatttyp, fbelegrabattstr);
    // The callbacks belong to the view, not the editor; the guarded pointer turns null once the
    // editor is destroyed, so a late callback then does nothing.
    QPointer<TInvoiceDetailFr> self(this);
    kalk->OnGesamtPrice = [self](TInvoiceKalkulFr *, double value) {
        if (self)
            self->GesamtAendern(TGesamtAenderung::Preis, value);
    };
    kalk->OnGesamtProzRabatt = [self](TInvoiceKalkulFr *, double value) {
        if (self)
            self->GesamtAendern(TGesamtAenderung::ProzRabatt, value);
    };
    kalk->OnGesamtSumRabatt = [self](TInvoiceKalkulFr *, double value) {
        if (self)
            self->GesamtAendern(TGesamtAenderung::SumRabatt, value);
    };
    kalk->OnBelegRabattPrice
            = [self](TInvoiceKalkulFr *, double rabatt, int typ, const QString &bez) {
                  if (self)
                      self->BelegRabattChange(rabatt, typ, bez);
              };
    foptPanel->ShowOption(kalk, {});
    foptPanel->gplSaveCancel->hide();
}

// Sends all positions with the wanted value to the server and shows its answer like that of a
// recalculation. A request made while a call runs is dropped, not queued.
void TInvoiceDetailFr::GesamtAendern(TGesamtAenderung what, double value)
{
    // One change of the whole document at a time, and none beside a recalculation: both answers
    // replace all positions.
    if (frecalcInFlight || GetIsReadOnly())
        return;
    frecalcInFlight = true;
    // Shared because the call's function may be copied; the list must live until the server has
    // answered. The header values below are copied too, so edits made meanwhile do not alter the
    // request.
    auto list = std::shared_ptr<TArtikelList>(VTItems.Dataset2Artikeln(fProjektNr));
    const std::optional<int> kunde = fKundeNr;
    const std::optional<double> belegrabatt = fbelegrabatt;
    const std::optional<int> nr = fAUftragNR;
    const double datum = fDatum;
    const int belegrabatttyp = fbelegrabatttyp;
    const int bruttoNetto = fBruttoNetto;
    // If the call starts in generation 4 and an Init makes it 5, both handlers below drop the
    // outcome, so it cannot overwrite the newly opened document.
    const quint64 generation = fgeneration;
    Call<TRecalcResult>(
            [=](int) {
                auto r = std::make_unique<TRecalcResult>();
                // An absent value is passed as an empty QVariant, so no customer, discount or
                // document number is not mistaken for 0.
                TNullableInteger kundnr(kunde ? QVariant(*kunde) : QVariant());
                TNullableDouble rabatt(belegrabatt ? QVariant(*belegrabatt) : QVariant());
                TNullableInteger edit(nr ? QVariant(*nr) : QVariant());
                TVerkaufObj &o = *r->obj;
                // Carries the price basis into the call; the success handler reads it back into
                // fBruttoNetto.
                r->nettoauftrag = bruttoNetto;
                auto *client = ClientModule2->GetVerkaufMethodsDMClient();
                auto call = [&](auto method) {
                    (client->*method)(value, list.get(), &kundnr, datum, o.resArtList, o.resNetto,
                                      o.resBrutto, o.rohertrag, o.db, o.aufschlag, o.resVATList,
                                      r->nettoauftrag, &rabatt, belegrabatttyp, &edit, nullptr,
                                      nullptr, QString());
                };
                switch (what) {
                case TGesamtAenderung::Preis:
                    call(&TVerkaufMethodsDMClient::GesamtpreisAendern);
                    break;
                case TGesamtAenderung::ProzRabatt:
                    call(&TVerkaufMethodsDMClient::GesamtProzRabattAendern);
                    break;
                case TGesamtAenderung::SumRabatt:
                    call(&TVerkaufMethodsDMClient::GesamtSumRabattAendern);
                    break;
                }
                return r;
            },
            [this, generation](TRecalcResult *r) {
                // Leaves before touching frecalcInFlight, which may by now belong to a call of the
                // newer document.
                if (generation != fgeneration)
                    return;
                frecalcInFlight = false;
                if (r) {
                    fBruttoNetto = r->nettoauftrag;
                    DoWithVerkaufObj(*r->obj, {});
                }
                foptPanel->Close();
                // With changes pending, a waiting save or cash sale is not released yet: the next
                // call's answer has to be shown first.
                if (frecalcPending)
                    StartRecalc();
                else
                    RecalcSettled(true);
            },
            [this, generation](const Exception &e) {
                if (generation != fgeneration)
                    return;
                frecalcInFlight = false;
                ExceptionHandling(e);
                // Settling as failed comes before the next call starts, so a waiting save is
                // dropped rather than carried on by that call's answer. Positions, totals and the
                // open panel stay as they were.
                RecalcSettled(false);
                if (frecalcPending)
                    StartRecalc();
            },
            QString());
}

// The document discount is part of the header, so it is stored first and the ordinary
// recalculation sends it. Unlike GesamtAendern, this also works during a running call: the
// discount then goes with the next one.
void TInvoiceDetailFr::BelegRabattChange(double arabatt, int abelegrabatttyp,
                                         const QString &arabattbez)
{
    if (GetIsReadOnly())
        return;
    fbelegrabatt = arabatt;
    fbelegrabatttyp = abelegrabatttyp;
    fbelegrabattstr = arabattbez;
    QPointer<TInvoiceDetailFr> self(this);
    // Passed as the after-action, so the panel closes only once the recalculated document is
    // shown.
    UpdatePricesAndSums(nullptr, [self] {
        if (self)
            self->foptPanel->Close();
    });
}
