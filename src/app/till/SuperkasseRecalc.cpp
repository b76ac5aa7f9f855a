// The till's server recalculation: one at a time, each with its own copy of the positions.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufRecalc.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/ListView.h"
#include "shared/VerkaufDSShared.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <iterator>

namespace {

std::unique_ptr<TArtikelItem> CopyItem(const TArtikelItem &item)
{
    auto copy = std::make_unique<TArtikelItem>(item.artnr, item.Menge());
    copy->Setid(item.id());
    copy->Setmainid(item.mainid());
    copy->SetVers_Zuordnr(item.Vers_Zuordnr());
    copy->VersicherungsTyp = item.VersicherungsTyp;
    copy->brutto = item.brutto;
    copy->einkaufpreis = item.einkaufpreis;
    return copy;
}

std::unique_ptr<TNullableInteger> NullableInt(const QVariant &value)
{
    return value.isNull() ? nullptr : std::make_unique<TNullableInteger>(value);
}

// A sale-wide discount worked out by the server on the whole basket: its answer is the new basket,
// as a recalculation's is.
std::unique_ptr<TVerkaufRecalcResult> RunGesamtRabatt(const TVerkaufRecalcInput &input,
                                                      bool prozent, double value)
{
    auto r = std::make_unique<TVerkaufRecalcResult>();
    TVerkaufObj &o = *r->obj;
    r->nettoauftrag = input.nettoauftrag;
    const TCouponList coupons;
    const TGutscheinList vouchers;
    auto *verkauf = ClientModule2->GetVerkaufMethodsDMClient();
    const auto method = prozent ? &TVerkaufMethodsDMClient::GesamtProzRabattAendern
                                : &TVerkaufMethodsDMClient::GesamtSumRabattAendern;
    (verkauf->*method)(value, input.positions.get(), input.kundnr.get(), input.datum, o.resArtList,
                       o.resNetto, o.resBrutto, o.rohertrag, o.db, o.aufschlag, o.resVATList,
                       r->nettoauftrag, input.belegrabatt.get(), input.belegrabatttyp,
                       input.editrechnr.get(), &coupons, &vouchers, QString());
    return r;
}

} // namespace

void TSuperkasseFr::QueueGesamtRabatt(bool prozent, double value)
{
    TChange change;
    change.gesamtRabatt = std::make_pair(prozent, value);
    fpending.push_back(std::move(change));
    fRecalcWanted = true;
    KickRecalc();
}

void TSuperkasseFr::DropServerChanges()
{
    ++fgeneration;
    fInFlight = false;
    fRecalcWanted = false;
    fBasketChangedMeanwhile = false;
    fpending.clear();
    fsent.clear();
}

void TSuperkasseFr::UpdatePricesAndSums(std::unique_ptr<TArtObjListWrapper> aartItems,
                                        TActionEvent afterAction)
{
    std::function<void(int)> after;
    if (afterAction)
        after = [afterAction = std::move(afterAction)](int) {
            afterAction();
        };
    QueueChange(std::move(aartItems), std::move(after));
}

void TSuperkasseFr::QueueChange(std::unique_ptr<TArtObjListWrapper> items,
                                std::function<void(int)> after)
{
    TChange change;
    if (items)
        for (auto &item : items->Values)
            change.items.push_back(std::move(item));
    change.after = std::move(after);
    fpending.push_back(std::move(change));
    fRecalcWanted = true;
    KickRecalc();
}

void TSuperkasseFr::KickRecalc()
{
    // While scanned codes still wait for their lookup, their articles join this change in one
    // recalculation; a long burst still shows its basket every kScanBatch articles.
    const bool scansComing = fscans->Waiting() > 0 && !fscans->Held();
    if (fRecalcWanted && !fInFlight && (!scansComing || int(fpending.size()) >= kScanBatch))
        StartRecalc();
}

void TSuperkasseFr::BasketChanged()
{
    if (fInFlight)
        fBasketChangedMeanwhile = true;
}

void TSuperkasseFr::StartRecalc()
{
    fRecalcWanted = false;
    fInFlight = true;
    ++fRecalcsStarted;
    fBasketChangedMeanwhile = false;
    // A sale-wide discount goes alone, in its turn: the changes before it go first, and those
    // after it wait for the basket its answer gives.
    fsent.clear();
    std::optional<std::pair<bool, double>> rabatt;
    if (!fpending.empty() && fpending.front().gesamtRabatt) {
        rabatt = fpending.front().gesamtRabatt;
        fsent.push_back(std::move(fpending.front()));
        fpending.erase(fpending.begin());
    } else {
        const auto end = std::find_if(fpending.begin(), fpending.end(),
                                      [](const TChange &c) { return c.gesamtRabatt.has_value(); });
        std::move(fpending.begin(), end, std::back_inserter(fsent));
        fpending.erase(fpending.begin(), end);
    }
    fRecalcWanted = !fpending.empty();

    auto input = std::make_shared<TVerkaufRecalcInput>();
    input->positions = fbasket.Dataset2Artikeln(fstaff);
    // The server numbers new positions on from the highest id, in order; each change learns the
    // id of its first position, which the insurance offer needs.
    int top = std::max(fbasket.MaxVTItemID(), fbasket.MaxSavedId());
    for (TChange &change : fsent) {
        change.firstId = change.items.empty() ? 0 : top + 1;
        for (const auto &item : change.items) {
            auto copy = CopyItem(*item);
            copy->Setid(++top);
            input->newItems->Append(std::move(copy));
        }
    }
    input->kundnr = NullableInt(fKundeNr);
    input->datum = fDatum;
    input->nettoauftrag = fBruttoNetto;
    if (!fbelegrabatt.isNull())
        input->belegrabatt = std::make_unique<TNullableDouble>(fbelegrabatt);
    input->belegrabatttyp = fbelegrabatttyp;
    input->editrechnr = NullableInt(fAUftragNR);
    input->belegrabattstr = fbelegrabattstr;

    const quint64 generation = ++fgeneration;
    Call<TRecalcResult>(
            [input, rabatt](int) {
                return rabatt ? RunGesamtRabatt(*input, rabatt->first, rabatt->second)
                              : RunVerkaufRecalc(*input);
            },
            [this, generation](TRecalcResult *r) {
                if (generation == fgeneration)
                    RecalcDone(r);
            },
            [this, generation](const Exception &e) {
                if (generation != fgeneration)
                    return;
                fInFlight = false;
                fsent.clear();
                ExceptionHandling(e);
                KickRecalc();
            },
            QString());
}

void TSuperkasseFr::RecalcDone(TRecalcResult *r)
{
    fInFlight = false;
    if (fBasketChangedMeanwhile) {
        // The basket was changed on the screen while this answer was under way, so it no longer
        // describes the basket: its changes go again, first, with the basket as it is now.
        for (auto it = fsent.rbegin(); it != fsent.rend(); ++it)
            fpending.insert(fpending.begin(), std::move(*it));
        fsent.clear();
        StartRecalc();
        return;
    }
    fBruttoNetto = r->nettoauftrag;
    DoWithVerkaufObj(*r->obj);
    std::vector<TChange> done = std::move(fsent);
    fsent.clear();
    for (TChange &change : done)
        if (change.after)
            change.after(change.firstId);
    // What came in meanwhile goes out now, with the basket this answer left.
    KickRecalc();
}

void TSuperkasseFr::DoWithVerkaufObj(TVerkaufObj &res)
{
    LBZahlung->clear();
    AddOrSetZahlung(TZahlShowType::gesamt, MoneyStr(res.resBrutto), QString());
    txtTotal->setText(MoneyStr(res.resBrutto));
    FillVats(res.resVATList.get());
    fZahlungen.UpdateTargetSum(res.resBrutto);
    RefreshZalungenList();
    if (res.resArtList)
        fbasket.ArtikelList2Dataset(*res.resArtList, fstaff);
    else
        fbasket.Clear();
    RefreshListView();
}
