// The recalculation round trip and the totals area of the editor.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "api/VerkaufRecalc.h"
#include "app/sales/LabelValFr.h"
#include "datasnap/ContractJson.h"
#include "gui/components/RichListView.h"
#include "gui/framework/UserQuestions.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The copy goes through JSON: the item is written out and read back as a new object. The request
// then owns its own items while fsentNew keeps the originals, which RecalcDone may have to queue
// again.
std::unique_ptr<TArtikelItem> CopyItem(const TArtikelItem &item)
{
    return ContractJson::Read<TArtikelItem>(ContractJson::Write(&item));
}

// An empty value becomes a null pointer, not a wrapped 0. A value of 0 is still wrapped, so "none"
// and "zero" stay apart in the request.
std::unique_ptr<TNullableInteger> NullableInt(std::optional<int> value)
{
    if (!value)
        return nullptr;
    return std::make_unique<TNullableInteger>(*value);
}

} // namespace

// Work is collected here and sent in batches, with one call under way at a time. If three changes
// arrive while a call runs, they only add to the pending lists and set frecalcPending; RecalcDone
// or RecalcFailed then starts a single call for all three.
void TInvoiceDetailFr::UpdatePricesAndSums(std::unique_ptr<TArtObjListWrapper> aartItems,
                                           std::function<void()> afterAction)
{
    if (aartItems)
        for (auto &item : aartItems->Values)
            fpendingNew.push_back(std::move(item));
    if (afterAction)
        fpendingAfter.push_back(std::move(afterAction));
    frecalcPending = true;
    if (!frecalcInFlight)
        StartRecalc();
}

// Moves everything pending over to the sent lists, so that changes arriving from now on gather in
// empty pending lists and cannot mix with what this call covers. The caller makes sure that no
// other call is in flight.
void TInvoiceDetailFr::StartRecalc()
{
    frecalcPending = false;
    frecalcInFlight = true;
    fsentNew = std::move(fpendingNew);
    fpendingNew.clear();
    fsentAfter = std::move(fpendingAfter);
    fpendingAfter.clear();
    fsentBackups = std::move(fpendingBackups);
    fpendingBackups.clear();

    auto input = std::make_shared<TVerkaufRecalcInput>();
    for (const auto &item : fsentNew)
        input->newItems->Append(CopyItem(*item));
    // The positions are read from the table at the moment of sending, so edits made since the
    // first request are already in them.
    input->positions = VTItems.Dataset2Artikeln(fProjektNr);
    input->kundnr = NullableInt(fKundeNr);
    input->datum = fDatum;
    input->nettoauftrag = fBruttoNetto;
    if (fbelegrabatt)
        input->belegrabatt = std::make_unique<TNullableDouble>(*fbelegrabatt);
    input->belegrabatttyp = fbelegrabatttyp;
    input->editrechnr = NullableInt(fAUftragNR);
    input->belegrabattstr = fbelegrabattstr;

    // The answer counts only if fgeneration is still the same when it arrives. An outdated one
    // returns before RecalcDone or RecalcFailed and so leaves frecalcInFlight and the sent lists
    // untouched.
    const quint64 generation = fgeneration;
    Call<TRecalcResult>([input](int) { return RunVerkaufRecalc(*input); },
                        [this, generation](TRecalcResult *r) {
                            if (generation != fgeneration)
                                return;
                            RecalcDone(r);
                        },
                        [this, generation](const Exception &e) {
                            if (generation != fgeneration)
                                return;
                            RecalcFailed(e.Message());
                        },
                        QString());
}

void TInvoiceDetailFr::RecalcDone(TRecalcResult *r)
{
    frecalcInFlight = false;
    if (frecalcPending) {
        // The positions changed while this answer was under way; it no longer describes the
        // table. Its new articles go again, first, with the next call, and only that answer is
        // shown.
        for (auto it = fsentNew.rbegin(); it != fsentNew.rend(); ++it)
            fpendingNew.insert(fpendingNew.begin(), std::move(*it));
        // The earlier callbacks also go in front: with A and B sent and C pending, the next round
        // runs A, B, C.
        fpendingAfter.insert(fpendingAfter.begin(), fsentAfter.begin(), fsentAfter.end());
        fsentNew.clear();
        fsentAfter.clear();
        fsentBackups.clear();
        StartRecalc();
        return;
    }
    // Set before DoWithVerkaufObj, which picks the caption of the price column by it.
    fBruttoNetto = r->nettoauftrag;
    // Taken out of the member first, because a callback may ask for another recalculation.
    // frecalcInFlight is already false by then, so StartRecalc would run at once and refill
    // fsentAfter.
    std::vector<std::function<void()>> after = std::move(fsentAfter);
    fsentAfter.clear();
    fsentNew.clear();
    fsentBackups.clear();
    DoWithVerkaufObj(*r->obj, [after = std::move(after)] {
        for (const auto &a : after)
            a();
    });
    // Comes after the callbacks, so that a recalculation one of them started still holds back the
    // waiting step.
    RecalcSettled(true);
}

// Undoes the edits of the failed call, drops its new articles and callbacks, shows the error and
// then sends whatever has been queued meanwhile.
void TInvoiceDetailFr::RecalcFailed(const QString &message)
{
    frecalcInFlight = false;
    // An edit that started this call gets its row back as it was before the edit.
    for (const TRowBackup &b : fsentBackups)
        for (int i = 0; i < VTItems.Count(); ++i)
            if (TArtikelItem *a = VTItems.Row(i).Artikel(); a && VTItems.Row(i).Id() == b.id) {
                // Rows are matched by id, not by position, since the table may have been refilled
                // since the backup. A backup whose row is gone is skipped.
                a->SetMenge(b.menge);
                a->Setrabatt(b.rabatt);
                a->Setpreis(b.preis);
                a->fmodified = false;
            }
    if (!fsentBackups.empty())
        FillList();
    fsentNew.clear();
    fsentAfter.clear();
    fsentBackups.clear();
    // The call machinery puts its own line before the server's text; the server's text is the
    // last line.
    const QString server = message.section(QRegularExpression(QStringLiteral("[\r\n]+")), -1);
    // The replacement text appears only if the last line matches exactly; otherwise the whole
    // message is shown.
    Questions().ShowErrorMessage(server == QLatin1String("Preis nicht gefunden") ? QStringLiteral(
                                         "Verkauf nicht möglich - bitte Preislisteneintrag prüfen")
                                                                                 : message);
    RecalcSettled(false);
    if (frecalcPending)
        StartRecalc();
}

// Runs the step at once when no recalculation runs or waits. Otherwise RecalcSettled runs it
// later; there is room for one step, and a second would replace the first.
void TInvoiceDetailFr::RunAfterRecalc(std::function<void()> step)
{
    if (!frecalcInFlight && !frecalcPending) {
        step();
        return;
    }
    // Further presses are ignored while the step waits, as while a save runs.
    fafterRecalc = std::move(step);
    fsubmitting = true;
}

void TInvoiceDetailFr::RecalcSettled(bool ok)
{
    if (!fafterRecalc)
        return;
    if (ok && (frecalcInFlight || frecalcPending))
        return; // a later change is still being priced
    // The member is emptied before the step runs, so the step itself may register a new one.
    std::function<void()> step = std::move(fafterRecalc);
    fafterRecalc = nullptr;
    EndSubmit();
    // After a failure the document is not what the user meant to save: the error is shown and
    // the user saves again.
    if (ok)
        step();
}

// Item 0 of the layout stays. Taking index 1 again and again empties the rest, as the later items
// move up. takeAt hands over ownership, so widget and layout item are both deleted here.
void TInvoiceDetailFr::ClearVATsAndSums()
{
    while (fTotalLines->count() > 1) {
        QLayoutItem *item = fTotalLines->takeAt(1);
        delete item->widget();
        delete item;
    }
    RTotalInfo->setFixedHeight(0);
}

void TInvoiceDetailFr::AddLine(const QString &label, double value)
{
    auto *line = new TLabelValFr(RTotalInfo);
    line->Init(label, MoneyStr(value));
    fTotalLines->addWidget(line);
    // The permanent item 0 is not counted: with three lines the layout holds four items and the
    // height is 3 * kHeight.
    RTotalInfo->setFixedHeight((fTotalLines->count() - 1) * TLabelValFr::kHeight);
}

// Shows a server result: totals first, then the rows. Without an article list it stops after the
// totals, so the table stays as it was and afterAction does not run.
void TInvoiceDetailFr::DoWithVerkaufObj(TVerkaufObj &res, const std::function<void()> &afterAction)
{
    const int selected = RichListView1->SelectedIndex();
    fCurrentBrutto = res.resBrutto;
    RefreshCaption();
    fkalk.netto = res.resNetto;
    fkalk.brutto = res.resBrutto;
    fkalk.rohertrag = res.rohertrag;
    fkalk.db = res.db;
    fkalk.aufschlag = res.aufschlag;

    ClearVATsAndSums();
    RichListView1->GetColumn(QStringLiteral("preis")).fCaption
            = fBruttoNetto == 2 ? QStringLiteral("Netto") : QStringLiteral("Brutto");
    ColumnsPanel1->Generate();
    // The lines appear in the order they are added: net, one per tax rate, gross. A rate of 19
    // reads "MWSt 19,00 %" in the German locale.
    AddLine(QStringLiteral("Netto"), res.resNetto);
    const QLocale german(QLocale::German, QLocale::Germany);
    if (res.resVATList)
        for (const TVATItem &vat : res.resVATList->Values)
            AddLine(QStringLiteral("MWSt %1 %").arg(german.toString(vat.percent, 'f', 2)),
                    vat.value);
    AddLine(QStringLiteral("Brutto"), res.resBrutto);
    LSumme->setText(MoneyStr(res.resBrutto));

    if (!res.resArtList)
        return;
    VTItems.ArtikelList2Dataset(std::move(res.resArtList), SessionStaff());
    FillList();
    UpdateView();
    // Refilling the list loses the selection, so it is set again by position, if the list is still
    // long enough.
    if (selected >= 0 && selected < RichListView1->ItemCount())
        RichListView1->setCurrentIndex(RichListView1->model()->index(selected, 0));
    CalculateRichListHeight();
    PlaceRoundButtons();
    if (afterAction)
        afterAction();
}

// Switches each article to its original net price when fBruttoNetto is 2, otherwise to its
// original gross price. No recalculation is started here.
void TInvoiceDetailFr::AssignNettoOrBruttoPreis()
{
    for (int i = 0; i < VTItems.Count(); ++i)
        if (TArtikelItem *a = VTItems.Row(i).Artikel())
            a->Setpreis(fBruttoNetto == 2 ? a->netto_orig : a->brutto_orig);
    FillList();
}

// Puts changed articles into the table before asking for prices, because StartRecalc reads the
// positions from there. Both arguments may be null.
void TInvoiceDetailFr::RefreshBeleg(std::unique_ptr<TArtikelList> changed,
                                    std::unique_ptr<TArtObjListWrapper> aCreatedAuslieferList)
{
    if (changed)
        VTItems.ArtikelList2Dataset(std::move(changed), SessionStaff());
    FillList();
    UpdatePricesAndSums(std::move(aCreatedAuslieferList));
}
