// The till's server recalculation: one at a time, each with its own copy of the positions.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufRecalc.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/ListView.h"
#include "shared/VerkaufDSShared.h"

#include <QLabel>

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

} // namespace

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
    fsent = std::move(fpending);
    fpending.clear();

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
    Call<TRecalcResult>([input](int) { return RunVerkaufRecalc(*input); },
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
    txtTotal->setText(MoneyStr(res.resBrutto));
    if (res.resArtList)
        fbasket.ArtikelList2Dataset(*res.resArtList, fstaff);
    else
        fbasket.Clear();
    RefreshListView();
}
