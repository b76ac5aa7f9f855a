// The state of one package between the screen's controls and the package's positions: the
// shipping data, the appointment kind chosen by the main pages, and what a package switch saves
// and loads.

#include "app/appointments/PaketManagerFr.h"

#include "api/ClientModule2.h"
#include "api/CommonMethodsDMClient.h"
#include "api/VerkaufMethodsDMClient.h"
#include "app/appointments/LieferAdresseFr.h"
#include "app/appointments/LieferungenFr.h"
#include "framework/HelperDate.h"
#include "gui/blocks/lists/CustomListItemFr.h"
#include "gui/framework/PlatformFunctions.h"
#include "platform/MemTable.h"

#include <QComboBox>
#include <QLayout>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include <cmath>

namespace {

// The shipping type proposed by a delivery article and its container.
struct TVersandVorschlag
{
    // Rows of the proposed shipping type; the reader takes the first one and uses its "nr" and
    // "termin_kategorie".
    std::unique_ptr<MemTable> table;
    // Container number, filled by the same server call that returns the table.
    std::unique_ptr<TNullableInteger> tcnr;
};

} // namespace

// One pnlTermin serves all appointment pages, so it is moved to the page being shown instead of
// existing once per page. The page must have a layout. Qt hides a widget when its parent changes,
// which is why show() follows the move.
void TPaketManagerFr::MovePnlTermin(QWidget *page, QWidget *layoutPage)
{
    if (pnlTermin->parentWidget() != page) {
        pnlTermin->setParent(page);
        page->layout()->addWidget(pnlTermin);
        pnlTermin->show();
    }
    // Set even when the panel is already in place, because the inner layout can differ from the
    // one last shown.
    tcTerminLayout->setCurrentWidget(layoutPage);
}

// Turns the chosen main page into ActiveTerminType, which SaveCurrentState2Paket later uses to
// decide which controls are written. Pages outside the four appointment pages leave the kind as it
// was.
void TPaketManagerFr::tcMainChange()
{
    QWidget *page = tcMain->currentWidget();
    RFoot->setVisible(page == tiPaket);
    // A page change ends the first use. InitVersandAndPaketDienst tests the flag when its answers
    // arrive, so from here on the package's own shipping type takes precedence over proposals.
    ffirstuse = false;
    if (page == tiContainerTyp) {
        ActiveTerminType = TVerkaufVersandTyp::vvtTermincontainer;
        MovePnlTermin(tiContainerTyp, tiContainer);
    } else if (page == tiTermin) {
        ActiveTerminType = TVerkaufVersandTyp::vvtTerminangabe;
        MovePnlTermin(tiTermin, tiKalender);
        // Only "no appointment" is replaced by a plain date; another kind already chosen in the
        // options stays.
        if (FLieferOptions->GetComboTerminTyp() == TVerkaufVersandTyp::vvtKeinTermin)
            FLieferOptions->SetComboTerminTyp(TVerkaufVersandTyp::vvtTerminangabe);
    } else if (page == tiSofort) {
        ActiveTerminType = TVerkaufVersandTyp::vvtSofort;
        MovePnlTermin(tiSofort, tiEmpty);
    } else if (page == tiKeinTermin) {
        ActiveTerminType = TVerkaufVersandTyp::vvtKeinTermin;
        MovePnlTermin(tiKeinTermin, tiEmpty);
    }
}

// Starts three lookups and handles their answers together. The answers are read by position, so
// the order of the works must match the indexes 0, 1 and 2 below. On first use, delivery articles
// decide the shipping type first, then the settings of the first article; after that come the
// package's own type and a number still waiting.
void TPaketManagerFr::InitVersandAndPaketDienst()
{
    fVersandTypNr = QVariant();
    QVariant firstArtikel;
    TArtikelItem *first = nullptr;
    if (TPaket *p = CurrentPaket(); p && p->TryGetFirstItem(first))
        firstArtikel = first->artnr;
    std::vector<TSimpleCode<MemTable>> works;
    works.emplace_back(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->VersandTyp(); });
    works.emplace_back(
            [](int) { return ClientModule2->GetVerkaufMethodsDMClient()->PaketDienst(); });
    // The article number is captured by value, so the lookup does not reach back into the package.
    // An empty package gives a null answer, which is treated as having no settings.
    works.emplace_back([firstArtikel](int) -> std::unique_ptr<MemTable> {
        if (firstArtikel.isNull())
            return nullptr;
        return ClientModule2->GetCommonMethodsDMClient()->WarenGruppeEinstellungen(
                firstArtikel.toInt());
    });
    Call<MemTable>(std::move(works), [this](const std::vector<MemTable *> &answers) {
        MemTable *typen = answers.size() > 0 ? answers[0] : nullptr;
        MemTable *dienste = answers.size() > 1 ? answers[1] : nullptr;
        MemTable *settings = answers.size() > 2 ? answers[2] : nullptr;
        // Without shipping types nothing below can be matched, so the rows and the combos keep
        // what they had.
        if (!typen || typen->IsEmpty())
            return;
        vtVersandTyp.clear();
        for (typen->First(); !typen->Eof(); typen->Next()) {
            // A missing parcel service stays a null variant instead of becoming 0;
            // InitComboVersandTyp leaves such rows out.
            const MemField &pd = typen->FieldByName(QStringLiteral("paketdienstID"));
            vtVersandTyp.push_back({typen->FieldByName(QStringLiteral("nr")).AsInteger(),
                                    typen->FieldByName(QStringLiteral("bez")).AsString(),
                                    pd.IsNull() ? QVariant() : QVariant(pd.AsInteger())});
        }
        if (!dienste || dienste->IsEmpty())
            return;
        {
            // Qt selects the first entry added to an empty combo. The blocker keeps that passing
            // selection from being taken for a choice of parcel service.
            const QSignalBlocker block(cmbPaketDienst);
            cmbPaketDienst->clear();
            for (dienste->First(); !dienste->Eof(); dienste->Next())
                ComboAddItem(cmbPaketDienst,
                             dienste->FieldByName(QStringLiteral("name")).AsString(),
                             dienste->FieldByName(QStringLiteral("PDID")).AsInteger());
            cmbPaketDienst->setCurrentIndex(-1);
        }
        TPaket *current = CurrentPaket();
        if (current && !current->CreateLieferArtikelsArray().empty() && ffirstuse) {
            // The handler is set before Load so that it is in place whenever loading finishes.
            FTTermContOpt->SetOnLoad([this] { RefreshLieferungen(); });
            FTTermContOpt->Load([this] {
                RefreshVersandTypByLieferartikel();
                FTTermContOpt->UpdateKategorieByVersand(fVersandTypNr);
            });
            return;
        }
        if (settings && !settings->IsEmpty() && ffirstuse) {
            settings->First();
            const MemField &typ = settings->FieldByName(QStringLiteral("versandtyp"));
            const MemField &dienst = settings->FieldByName(QStringLiteral("paketdienstid"));
            if (!typ.IsNull() || !dienst.IsNull())
                SetComboVersandTyp(typ.IsNull() ? 0 : typ.AsInteger());
        } else if (current && !VariantConvert::IsNull(current->VersandTyp())) {
            SetComboVersandTyp(current->VersandTyp());
        } else {
            cmbPaketDienst->setCurrentIndex(-1);
            // A number set before the types had arrived found no row and is still waiting; now it
            // can be shown.
            ShowSelectedVersandTypInCombo();
        }
        FTTermContOpt->SetOnLoad([this] { RefreshLieferungen(); });
        FTTermContOpt->Load({});
    });
}

// Rebuilds the type list for one parcel service. With types 1 and 4 on service 2 and type 5 on
// service 3, service 2 lists 1 and 4; a waiting number 4 is then selected, otherwise the first
// entry, 1. A null service matches no row.
void TPaketManagerFr::InitComboVersandTyp(const QVariant &apdid)
{
    const QSignalBlocker block(cmbVersandTyp);
    cmbVersandTyp->clear();
    for (const TVersandTypRow &row : vtVersandTyp)
        if (!apdid.isNull() && !row.paketdienst.isNull()
            && row.paketdienst.toInt() == apdid.toInt())
            ComboAddItem(cmbVersandTyp, row.bez, row.nr);
    // Returns before the waiting number is used, so it is still set after an empty list.
    if (cmbVersandTyp->count() == 0) {
        cmbVersandTyp->hide();
        return;
    }
    cmbVersandTyp->show();
    if (!fVersandTypNr.isNull()) {
        cmbVersandTyp->setCurrentIndex(ComboIndexOfVal(cmbVersandTyp, fVersandTypNr.toInt()));
        // The number counts once; a later change of parcel service starts at the first entry
        // again.
        fVersandTypNr = QVariant();
    } else {
        cmbVersandTyp->setCurrentIndex(0);
    }
}

// Null only hides the combo and keeps its selection, which GetVersandTyp would still return. A
// caller that wants no type must also set the index to -1, as LoadStateFromPaket does.
void TPaketManagerFr::SetComboVersandTyp(const QVariant &nr)
{
    if (VariantConvert::IsNull(nr)) {
        cmbVersandTyp->hide();
        return;
    }
    // Kept as a waiting number, because the types may not be loaded yet and the combo lists only
    // those of one parcel service.
    fVersandTypNr = nr.toInt();
    ShowSelectedVersandTypInCombo();
}

// Finds the parcel service of the waiting type and selects it; the change of service then rebuilds
// the type list, which picks the number. If no row has the number, it goes on waiting.
void TPaketManagerFr::ShowSelectedVersandTypInCombo()
{
    if (fVersandTypNr.isNull())
        return;
    const int wanted = fVersandTypNr.toInt();
    for (const TVersandTypRow &row : vtVersandTyp) {
        if (row.nr != wanted)
            continue;
        const int before = cmbPaketDienst->currentIndex();
        SetComboPaketDienst(row.paketdienst);
        // A change of the parcel service rebuilt the types already; the same service needs it
        // done here, or the waiting number would never be shown.
        if (cmbPaketDienst->currentIndex() == before)
            InitComboVersandTyp(row.paketdienst);
        // Needed for a type without parcel service: its list is empty, so InitComboVersandTyp did
        // not use the number up, and a later choice of service must not pick it up.
        fVersandTypNr = QVariant();
        return;
    }
}

void TPaketManagerFr::SetComboPaketDienst(const QVariant &apdid)
{
    // A type without parcel service leaves the selected service alone.
    if (apdid.isNull())
        return;
    cmbPaketDienst->setCurrentIndex(ComboIndexOfVal(cmbPaketDienst, apdid.toInt()));
}

// Without a parcel service there are no types to offer, so the list is emptied and hidden. The
// delivery options are updated in both cases.
void TPaketManagerFr::cmbPaketDienstChange()
{
    if (cmbPaketDienst->currentIndex() < 0) {
        const QSignalBlocker block(cmbVersandTyp);
        cmbVersandTyp->clear();
        cmbVersandTyp->hide();
    } else {
        InitComboVersandTyp(ComboSelectedVal(cmbPaketDienst));
    }
    UpdatePaketTermin();
}

void TPaketManagerFr::UpdatePaketTermin()
{
    const QVariant pdid = cmbPaketDienst->currentIndex() < 0
                                  ? QVariant()
                                  : QVariant(ComboSelectedVal(cmbPaketDienst));
    FLieferOptions->Init(pdid, ffirstuse);
    FLieferOptions->UpdatePaketTermin(pdid);
}

// Looks at the selection, not at whether the combo is visible. Null means no type, and
// SaveCurrentState2Paket writes that into the package as it is.
QVariant TPaketManagerFr::GetVersandTyp() const
{
    if (cmbVersandTyp->currentIndex() < 0)
        return {};
    return ComboSelectedVal(cmbVersandTyp);
}

void TPaketManagerFr::SetPaketVersand(bool show)
{
    rctPaketVersand->setVisible(show);
}

// Asks for the shipping type and container that go with the package's delivery articles and puts
// the answer into the controls. Without delivery articles the current choice stays.
void TPaketManagerFr::RefreshVersandTypByLieferartikel()
{
    TPaket *current = CurrentPaket();
    if (!current)
        return;
    const std::vector<TArtikelItem *> lieferartikel = current->CreateLieferArtikelsArray();
    if (lieferartikel.empty())
        return;
    // Only the first delivery article decides. Its number is copied here so that the lookup does
    // not depend on the package, which may change meanwhile.
    const int artnr = lieferartikel.front()->artnr;
    const int generation = fShownGeneration;
    Call<TVersandVorschlag>(
            [artnr](int) {
                auto r = std::make_unique<TVersandVorschlag>();
                r->table = ClientModule2->GetVerkaufMethodsDMClient()->VersandTypOfLieferArtikel(
                        artnr, r->tcnr);
                return r;
            },
            [this, generation](TVersandVorschlag *r) {
                // A proposal for a package shown before must not land in this one.
                if (generation != fShownGeneration || !r || !r->table || r->table->IsEmpty())
                    return;
                TPaket *paket = CurrentPaket();
                // The package may have lost its positions while the answer was under way.
                if (!paket || paket->ItemCount() == 0)
                    return;
                r->table->First();
                SetComboVersandTyp(r->table->FieldByName(QStringLiteral("nr")).AsVariant());
                FTTermContOpt->SetContainerNr(TNullableInteger::AsVariantOf(r->tcnr.get()));
                FTTermContOpt->SetKategorie(
                        r->table->FieldByName(QStringLiteral("termin_kategorie")).AsVariant());
            },
            QStringLiteral("VersandTypOfLieferArtikel"));
}

// Fills the delivery list from the current package's positions and chosen delivery articles, then
// brings the container page in line with it.
void TPaketManagerFr::RefreshLieferungen()
{
    TPaket *current = CurrentPaket();
    if (!current) {
        FTTermContOpt->ResetStrip();
        return;
    }
    std::vector<int> artnrs;
    for (int i = 0; i < current->ItemCount(); ++i)
        artnrs.push_back(current->Item(i)->artnr);
    // Quantities already chosen, by article number: delivery article 7 taken twice gives 7 -> 2.
    QMap<int, double> mengen;
    for (const auto &[artnr, item] : current->LieferArtItems())
        mengen.insert(artnr, VariantConvert::ToDouble(item->Menge()));
    FLieferungenFr->Init(artnrs, mengen);
    LoadTerminContainerPart(current);
    // Must follow LoadTerminContainerPart, which starts the strip with a duration of 0.
    FTTermContOpt->UpdateDauerByArbeitswert(current->CreateLieferArtikelsArray());
    FTTermContOpt->UpdateKategorieByVersand(fVersandTypNr);
}

// Takes the values from the package, not from the controls, so unsaved container choices on the
// page are replaced.
void TPaketManagerFr::LoadTerminContainerPart(TPaket *paket)
{
    FTTermContOpt->SetContainerNr(paket->ContainerID());
    FTTermContOpt->SetKategorie(paket->TerminContKat());
    FTTermContOpt->InitStrip(paket->ContainerID(), paket->LieferVon(), 0, paket->ZeitRaumNR());
}

// Carries one row of the delivery list into the package. A checked row with quantity 2 is stored
// as a delivery article with quantity 2; unchecking it or setting it to 0 removes the article.
void TPaketManagerFr::LieferungenChange(TCustomListItemFr *item)
{
    TPaket *current = CurrentPaket();
    if (!current)
        return;
    if (item->Value() <= 0 || !item->Checked()) {
        current->RemoveLieferArtikel(item->ID);
    } else {
        // Built anew from the row on each change; the package takes ownership through the move
        // below.
        auto pos = std::make_unique<TArtikelItem>(item->ID, item->Value());
        pos->fIsLiefeArtikel = true;
        pos->SetLieferArtTyp(TVerkaufLieferArt::vlaAuslieferung);
        pos->Setpreis(item->GetFrameData(QStringLiteral("preisk")).toDouble());
        pos->text = item->NameText();
        pos->SetMenge(item->Value());
        current->SetLieferArtikel(std::move(pos));
    }
    // Runs after a removal too, since the remaining articles determine the duration.
    FTTermContOpt->UpdateDauerByArbeitswert(current->CreateLieferArtikelsArray());
    RefreshVersandTypByLieferartikel();
}

// Writes the controls into the package. It must run while the controls still show this package,
// because LoadStateFromPaket overwrites them. ActiveTerminType selects which appointment fields
// are written.
void TPaketManagerFr::SaveCurrentState2Paket(TPaket *paket)
{
    if (!paket)
        return;
    paket->SetVersandTyp(GetVersandTyp());
    paket->SetLieferKundnr(FLieferAdresse->fKundNr);
    paket->SetLieferAddresse(FLieferAdresse->GetAddrNr());
    paket->SetTerminTyp(ActiveTerminType);
    switch (ActiveTerminType) {
    case TVerkaufVersandTyp::vvtTerminangabe:
        paket->SetDauer(FLieferOptions->GetDauer());
        paket->SetLieferVon(FLieferOptions->GetVon());
        paket->SetLieferBis(FLieferOptions->GetBis());
        paket->SetLieferKommentar(MemoComment->toPlainText());
        break;
    case TVerkaufVersandTyp::vvtTermincontainer:
        paket->SetContainerID(FTTermContOpt->GetContainerNr());
        paket->SetTerminContKat(FTTermContOpt->GetKategorie());
        paket->SetTerminContainerInfo(FTTermContOpt->Memo());
        // By agreement there is neither a day nor a slot: the date becomes 0, which counts as set,
        // and the slot null.
        if (FTTermContOpt->NachVereinbarung()) {
            paket->SetLieferVon(0);
            paket->SetZeitRaumNR(QVariant());
        } else {
            paket->SetLieferVon(FTTermContOpt->GetTermin());
            paket->SetZeitRaumNR(FTTermContOpt->GetSelectedZeitRaum());
        }
        // Rounded to whole minutes and stored as a fraction of a day: 89.6 minutes become 90,
        // which is 0.0625.
        paket->SetDauer(
                THelperDate::DateTimeFromMinutes(int(std::lround(FTTermContOpt->DauerMinutes()))));
        paket->SetLieferKommentar(FTTermContOpt->Memo());
        break;
    default:
        // "Kein Termin", "Sofort" and a call-off by the customer: a zero date counts as set, so
        // the positions no longer wait for an appointment; the kind itself stays as written.
        paket->SetDauer(0);
        paket->SetLieferVon(0);
        paket->SetLieferBis(0);
        paket->SetLieferKommentar(QString());
        break;
    }
    // staff owns the entries while refs only points to them. Growing staff moves the unique_ptrs,
    // not the objects, so the pointers gathered so far stay valid until the method ends.
    std::vector<std::unique_ptr<TKeyValue>> staff;
    std::vector<const TKeyValue *> refs;
    for (const auto &[key, name] : FLieferOptions->GetVerkaufPersonal())
        refs.push_back(staff.emplace_back(std::make_unique<TKeyValue>(key, name)).get());
    paket->SetPersonal(refs);
}

// Puts a package's saved state into the controls. The package must already be the current one,
// because RefreshLieferungen at the end works on CurrentPaket and not on the parameter.
void TPaketManagerFr::LoadStateFromPaket(TPaket *paket)
{
    // Raised first, so that an answer still under way for the previous package is dropped.
    ++fShownGeneration;
    FTTermContOpt->ResetStrip();
    FTTermContOpt->SetMemo(paket->TerminContainerInfo());
    RefreshPaketList();
    SetPaketVersand(paket->HasAuslieferung());
    // A package without its own delivery customer falls back to the customer of the document.
    FLieferAdresse->Init(VariantConvert::IsNull(paket->LieferKundnr()) ? fKundeNr
                                                                       : paket->LieferKundnr(),
                         paket->LieferAddresse());
    if (VariantConvert::IsNull(paket->VersandTyp())) {
        // A package without shipping type stays without one: the type the package before
        // showed must not be saved into it.
        const QSignalBlocker block(cmbVersandTyp);
        cmbVersandTyp->setCurrentIndex(-1);
    }
    SetComboVersandTyp(paket->VersandTyp());
    LoadTerminContainerPart(paket);
    ActiveTerminType = paket->TerminTyp();
    FLieferOptions->SetComboTerminTyp(ActiveTerminType);
    const QVariant dauer = paket->Dauer();
    // Without a saved duration the container page starts at 30 minutes; a saved 0.0625 gives 90.
    const double minutes = VariantConvert::IsNull(dauer)
                                   ? 30
                                   : THelperDate::ToMinutes(VariantConvert::ToDouble(dauer));
    FTTermContOpt->SetDauerMinutes(minutes);
    // LoadTerminContainerPart has just started the strip with 0 minutes, so it is cleared and
    // started again with the real duration.
    FTTermContOpt->ResetStrip();
    if (!VariantConvert::IsNull(FTTermContOpt->GetContainerNr()))
        FTTermContOpt->InitStrip(FTTermContOpt->GetContainerNr(), paket->LieferVon(), minutes,
                                 paket->ZeitRaumNR());
    FLieferOptions->SetVon(paket->LieferVon());
    FLieferOptions->SetBis(paket->LieferBis());
    // Gets the saved value itself, so a missing duration stays null here and does not turn into
    // the 30 minutes used above.
    FLieferOptions->SetDauer(dauer);
    if (const TKeyValueList *staff = paket->GetPersonal(); staff && staff->Count() > 0) {
        std::vector<std::pair<QString, QString>> entries;
        for (int i = 0; i < staff->Count(); ++i)
            if (const TKeyValue *kv = (*staff)[i])
                entries.emplace_back(kv->Key, kv->Value);
        FLieferOptions->SetVerkaufPersonal(entries);
    }
    RefreshLieferungen();
}

// Adds to what aDict already holds and does not clear it. Two packages of 0.0625 and 0.03125 days
// in slot 3 add 90 and 45 minutes, 135 in all.
void TPaketManagerFr::FillOtherPaketsDauerSum(double aDatum, QHash<int, float> &aDict) const
{
    for (TPaket *p : OtherPakets()) {
        if (p->TerminTyp() != TVerkaufVersandTyp::vvtTermincontainer
            || VariantConvert::IsNull(p->Dauer()) || VariantConvert::IsNull(p->LieferVon()))
            continue;
        // Compares the days without the time. Packages by agreement carry the date 0 and so do not
        // count for an ordinary day.
        if (!THelperDate::ZeroTimeComparison(VariantConvert::ToDouble(p->LieferVon()), aDatum))
            continue;
        const QVariant slot = p->ZeitRaumNR();
        const int key = VariantConvert::IsNull(slot) ? -1 : slot.toInt();
        // A slot seen for the first time starts at 0; the factor 1440 turns days into minutes.
        aDict[key] += float(VariantConvert::ToDouble(p->Dauer()) * 1440);
    }
}
