/*
 * Passes a prepared input to the sales proxy and collects the answer in a new result that the
 * caller owns.
 */
#include "api/VerkaufRecalc.h"

#include "api/ClientModule2.h"

std::unique_ptr<TVerkaufRecalcResult> RunVerkaufRecalc(const TVerkaufRecalcInput &input)
{
    auto r = std::make_unique<TVerkaufRecalcResult>();
    TVerkaufObj &o = *r->obj;
    // The input is const, so the call works on this copy of the price basis.
    r->nettoauftrag = input.nettoauftrag;
    const TCouponList coupons;
    const TGutscheinList vouchers;
    ClientModule2->GetVerkaufMethodsDMClient()->VerkaufSummenAddMoreArtikel(
            input.newItems.get(), input.positions.get(), input.kundnr.get(), input.datum,
            o.resArtList, o.resNetto, o.resBrutto, o.rohertrag, o.db, o.aufschlag, o.resVATList,
            r->nettoauftrag, input.belegrabatt.get(), input.belegrabatttyp, input.editrechnr.get(),
            input.belegrabattstr, &coupons, &vouchers, false);
    return r;
}
