// Add-on sales at the document: the phone contract a commission-earning device is sold with, the
// insurance or warranty extension of an insurable article, and the warranty provider's web form
// after a save. The contract wizard and the insurance picker are the till's screens; the editor
// opens them through the till's door and takes what they hand back.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/OpenOther.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemTable.h"

#include <QLabel>
#include <QUrl>

namespace {

struct TProvision
{
    // Stays false until the server call has answered, so the add-on path is taken only on an
    // explicit yes.
    bool vorhanden = false;
};

// Only the number of offers leaves the worker step; the table it was counted from is freed there.
struct TOfferCount
{
    int rows = 0;
};

// When ok is false, err is what the user reads; when it is true, xmlurl still has to pass the
// address checks before it is opened.
struct TWebRequest
{
    bool ok = false;
    QString xmlurl, err;
};

// Goes into the document as a line of its own when the customer declines, so the refusal can be
// read there later.
const QString kOhneVersicherung
        = QStringLiteral("Garantieverlängerung vom Kunden nicht gewünscht!");

} // namespace

// --- Phone contract ------------------------------------------------------------------------------

void TInvoiceDetailFr::CheckIfHandyArtikel(int artnr, std::function<void()> andthen,
                                           const QString &sernr)
{
    // Taken before the call and compared in the answer: if fgeneration has moved on meanwhile, the
    // answer belongs to an earlier state of the editor and is dropped, with neither the wizard nor
    // andthen following.
    const quint64 generation = fgeneration;
    // A failed check is shown by the call and stops the addition: neither the wizard nor the
    // plain article follows.
    Call<TProvision>(
            [artnr](int) {
                auto r = std::make_unique<TProvision>();
                r->vorhanden
                        = ClientModule2->GetVerkaufMethodsDMClient()->IsHandyProvisionVorhanden(
                                artnr);
                return r;
            },
            [this, generation, artnr, andthen = std::move(andthen), sernr](TProvision *r) {
                if (!r || generation != fgeneration)
                    return;
                // No commission on this device: the caller's own continuation carries on with the
                // plain article. An empty andthen is allowed and simply ends the check here.
                if (!r->vorhanden) {
                    if (andthen)
                        andthen();
                    return;
                }
                // The device reaches the document only as the contract position the wizard
                // builds.
                fVertragEditId.reset();
                // Date and document kind are copied now, so the wizard's init does not have to
                // reach back into the editor.
                const QVariant datum = fDatum;
                const bool auftrag = ftyp == TVerkaufTyp::vtAuftrag;
                OpenVertragWizard([artnr, datum, auftrag, sernr](IVertragArtVerkauf &w) {
                    w.Init(artnr, datum, auftrag, sernr);
                });
            },
            QString());
}

void TInvoiceDetailFr::btnVertragsArtVerkaufClick()
{
    if (GetIsReadOnly())
        return;
    // An id left from an earlier RVertragClick would make SaveVertragArtikel delete that row when
    // the wizard reports an edit, so a fresh contract starts without one.
    fVertragEditId.reset();
    const bool auftrag = ftyp == TVerkaufTyp::vtAuftrag;
    // Started from the button there is no device yet: article and date go in as null and the
    // serial number as an empty string, where CheckIfHandyArtikel passes real values.
    OpenVertragWizard([auftrag](IVertragArtVerkauf &w) {
        w.Init(QVariant(), QVariant(), auftrag, QString());
    });
}

// Reopens the contract of the selected row for editing. Only a row whose article carries contract
// JSON qualifies; a read-only document, a missing selection or a plain article ends it silently.
void TInvoiceDetailFr::RVertragClick()
{
    const int row = SelectedRow();
    if (row < 0 || GetIsReadOnly())
        return;
    const TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a || a->HandyDataJSON().isEmpty())
        return;
    // The wizard takes one serial number, so the first of the row is used; a row without serials
    // passes a null value.
    const std::vector<TInvoicePositions::TSerial> &serials = VTItems.Serials(VTItems.Row(row).Id());
    const QVariant sernr = serials.empty() ? QVariant() : QVariant(serials.front().sernr);
    // The row is remembered by its id and not by its index, because rows may shift while the
    // wizard is open. SaveVertragArtikel searches for this id again.
    fVertragEditId = VTItems.Row(row).Id();
    const int artnr = a->artnr;
    const QString json = a->HandyDataJSON();
    const bool auftrag = ftyp == TVerkaufTyp::vtAuftrag;
    const bool preischanged = a->fmodified;
    // The lambda holds copies of the values, not the article pointer, so it does not depend on the
    // row still being there.
    OpenVertragWizard([=](IVertragArtVerkauf &w) {
        w.InitFrom(artnr, QVariant(), json, auftrag, sernr, preischanged);
    });
}

// Common way into the wizard for a new device, the button and an existing contract; they differ
// only in init. The save handler is set before init runs, and it holds a guarded pointer because
// the wizard may call back after the editor is gone.
void TInvoiceDetailFr::OpenVertragWizard(std::function<void(IVertragArtVerkauf &)> init)
{
    QPointer<TInvoiceDetailFr> self(this);
    fvertragWizard = OpenOther<IVertragArtVerkauf>(
            kVertragArtVerkaufScreen, [self, init = std::move(init)](IVertragArtVerkauf &w) {
                w.SetOnSave([self](QObject *sender) {
                    if (self)
                        self->SaveVertragArtikel(sender);
                });
                init(w);
            });
}

// Takes the finished contract from the wizard: removes the row being edited, fetches the new
// article, closes the wizard, then sends the article through the price calculation. The insurance
// check comes last, once that calculation has answered.
void TInvoiceDetailFr::SaveVertragArtikel(QObject *sender)
{
    auto *wizard = dynamic_cast<IVertragArtVerkauf *>(sender);
    if (!wizard)
        return;
    // Both are needed: the wizard must report an edit and a row must have been remembered. A new
    // contract therefore never removes anything.
    if (wizard->IsEdited() && fVertragEditId) {
        // The old contract row goes now; the new one follows with the next recalculation, which
        // carries both, so no answer can bring the old row back or drop the new one.
        for (int i = 0; i < VTItems.Count(); ++i) {
            // If the row has gone in the meantime the loop finds nothing and the new contract is
            // still added. The loop stops after the deletion, since the indexes behind it have
            // changed.
            if (VTItems.Row(i).Id() == *fVertragEditId) {
                RVertrag->hide();
                DeleteRecord(i);
                break;
            }
        }
    }
    fVertragEditId.reset();
    // Has to happen before CloseScreen: the wizard is not touched again after it has been closed.
    std::unique_ptr<TArtikelItem> item = wizard->CreateArtikelItem();
    // The wizard leaves before the totals come back.
    CloseScreen(fvertragWizard);
    if (!item)
        return;
    // Read before the move below, which leaves item empty.
    const int artnr = item->artnr;
    auto list = std::make_unique<TArtObjListWrapper>();
    list->Append(std::move(item));
    QPointer<TInvoiceDetailFr> self(this);
    UpdatePricesAndSums(std::move(list), [self, artnr] {
        if (self)
            self->CheckForVersicherung(artnr, 0);
    });
}

// CloseFree takes no argument, so the screen is compared with the host's current frame first.
// Without that test a late callback could close whatever screen is in front by then.
void TInvoiceDetailFr::CloseScreen(const QPointer<TServicesFr> &screen)
{
    if (screen && Host().CurrentFrame() == screen)
        Host().CloseFree();
}

// --- Insurance -----------------------------------------------------------------------------------

void TInvoiceDetailFr::CheckForVersicherung(int artnr, double vkpreis)
{
    // As in CheckIfHandyArtikel, the generation keeps a late answer from opening the picker over
    // another document.
    const quint64 generation = fgeneration;
    Call<TOfferCount>(
            [artnr, vkpreis](int) {
                auto r = std::make_unique<TOfferCount>();
                std::unique_ptr<MemTable> offers
                        = ClientModule2->GetVerkaufMethodsDMClient()->VersicherungsList(artnr,
                                                                                        vkpreis);
                // A missing or inactive table counts as no offers, which below means that no
                // picker opens.
                r->rows = offers && offers->Active() ? offers->RecordCount() : 0;
                return r;
            },
            [this, generation, artnr, vkpreis](TOfferCount *r) {
                if (!r || generation != fgeneration || r->rows == 0)
                    return;
                OpenVersicherungPicker(artnr, TVersicherungsVermarktungsTyp::vvtAqilo, vkpreis);
            },
            QString());
}

void TInvoiceDetailFr::CheckWertGarantie(int artnr, TVersicherungsVermarktungsTyp vvt,
                                         double vkpreis)
{
    // Goes straight to the picker, without the count of offers that CheckForVersicherung makes
    // first.
    OpenVersicherungPicker(artnr, vvt, vkpreis);
}

void TInvoiceDetailFr::OpenVersicherungPicker(int artnr, TVersicherungsVermarktungsTyp vt,
                                              double vk)
{
    QPointer<TInvoiceDetailFr> self(this);
    // A document without a customer passes a null value, not a number such as 0.
    const QVariant kunde = fKundeNr ? QVariant(*fKundeNr) : QVariant();
    fversPicker = OpenOther<IVersicherungPicker>(
            kVersicherungPickerScreen, [self, artnr, vt, vk, kunde](IVersicherungPicker &p) {
                // The picker hands the gross amount before the purchase price.
                p.SetOnPicked([self](int a, int vartnr, int zuordnr, int vvt, double vabrutto,
                                     double vaek) {
                    // The last two arguments change places here. With a gross price of 59 and a
                    // purchase price of 40 the picker calls with (59, 40) and VersicherungPicked
                    // receives (40, 59). Both are doubles, so the compiler would not notice a
                    // mix-up.
                    if (self)
                        self->VersicherungPicked(a, vartnr, zuordnr, vvt, vaek, vabrutto);
                });
                p.SetOnMonatlich([self](int a, int vartnr, int zuordnr, int vvt, double vabrutto,
                                        double vaek) {
                    if (self)
                        self->MonatlicheVersicherungPicked(a, vartnr, zuordnr, vvt, vaek, vabrutto);
                });
                p.SetOnOhneVersicherung([self] {
                    if (self)
                        self->OhneVersicherung();
                });
                // Comes after the three handlers, so they are in place for anything Init sets off.
                p.Init(artnr, kunde, vk, vt);
            });
}

void TInvoiceDetailFr::ShowWertgarantieWeb()
{
    // Needs a selected row with an article; a text line has no price to insure.
    const int row = SelectedRow();
    if (fIsTextItem || row < 0)
        return;
    const TArtikelItem *a = VTItems.Row(row).Artikel();
    if (!a)
        return;
    CheckWertGarantie(a->artnr, TVersicherungsVermarktungsTyp::vvtWertgarantieWEB, a->brutto);
}

void TInvoiceDetailFr::AfterVersicherungChoice(int vvt)
{
    // The flag only ever gets set here: after one web offer, a later choice of another kind gives
    // true || false and leaves it true.
    FHasWertgarantieWeb
            = FHasWertgarantieWeb || vvt == int(TVersicherungsVermarktungsTyp::vvtWertgarantieWEB);
    CloseScreen(fversPicker);
    FocusSearch();
}

void TInvoiceDetailFr::VersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt, double vaek,
                                          double vabrutto)
{
    // Does not wait for the new totals: the picker closes while the recalculation may still run.
    // It closes as well when the insured article was not found.
    AddVersicherung(artnr, vartnr, zuordnr, vvt, vaek, vabrutto);
    AfterVersicherungChoice(vvt);
}

void TInvoiceDetailFr::AddVersicherung(int artnr, int versartnr, int zuordnr, int vvt, double vaek,
                                       double vabrutto)
{
    // Looked up at the moment of the pick, not when the picker opened, because positions can
    // change in between.
    const std::optional<int> mainid = VTItems.IndexByArtnr(artnr);
    if (!mainid) {
        // The insured article was deleted while the picker was open: nothing to attach it to.
        Questions().ShowErrorMessage(
                QStringLiteral("Der versicherte Artikel ist nicht mehr im Beleg."));
        return;
    }
    auto item = std::make_unique<TArtikelItem>(versartnr, QVariant());
    item->SetVers_Zuordnr(zuordnr);
    item->VersicherungsTyp = vvt;
    // Ties the insurance to the insured article by that article's index in the list.
    item->Setmainid(*mainid);
    item->brutto = vabrutto;
    item->einkaufpreis = vaek;
    auto list = std::make_unique<TArtObjListWrapper>();
    list->Append(std::move(item));
    QPointer<TInvoiceDetailFr> self(this);
    UpdatePricesAndSums(std::move(list), [self] {
        if (self)
            self->UpdateView();
    });
}

void TInvoiceDetailFr::MonatlicheVersicherungPicked(int artnr, int vartnr, int zuordnr, int vvt,
                                                    double vaek, double vabrutto)
{
    (void)vartnr, (void)vaek, (void)vabrutto; // a monthly offer has no position of its own
    const std::optional<int> mainid = VTItems.IndexByArtnr(artnr);
    const int row = SelectedRow();
    // Nothing is added and no recalculation starts: the link, zuordnr and the kind are written
    // onto the article of the selected row. Without a match or a selection nothing is written, yet
    // the picker still closes.
    if (mainid && row >= 0) {
        if (TArtikelItem *a = VTItems.Row(row).Artikel()) {
            a->Setmainid(*mainid);
            a->SetVers_Zuordnr(zuordnr);
            a->VersicherungsTyp = vvt;
        }
    }
    AfterVersicherungChoice(vvt);
}

void TInvoiceDetailFr::OhneVersicherung()
{
    AddItem(kOhneVersicherung, -1);
    // vvtNone leaves FHasWertgarantieWeb as it was; the call is made for closing the picker and
    // returning to the search.
    AfterVersicherungChoice(int(TVersicherungsVermarktungsTyp::vvtNone));
}

// --- The warranty provider's web form ------------------------------------------------------------

void TInvoiceDetailFr::MakeWertgarantieWebRequest()
{
    // The request is made by document number, so an unsaved document has nothing to ask for.
    if (!fAUftragNR)
        return;
    const int nr = *fAUftragNR;
    Call<TWebRequest>(
            [nr](int) {
                auto r = std::make_unique<TWebRequest>();
                r->ok = ClientModule2->GetVerkaufMethodsDMClient()->GetWertgarantieWebRequestURL(
                        nr, r->xmlurl, r->err);
                return r;
            },
            [this](TWebRequest *r) {
                if (!r)
                    return;
                // A refusal by the server is an ordinary answer with its own text, not an
                // exception.
                if (!r->ok) {
                    Questions().ShowMessage(r->err, QStringLiteral("Info"));
                    return;
                }
                // The address comes from the server: only a web address goes to the browser.
                const QUrl url(r->xmlurl, QUrl::StrictMode);
                const QString scheme = url.scheme().toLower();
                // A bare host name without a scheme parses as a relative URL with an empty scheme
                // and is turned away, as is a file address. The host test catches a web scheme
                // followed by a path alone.
                if (!url.isValid()
                    || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                    || url.host().isEmpty()) {
                    Questions().ShowMessage(
                            QStringLiteral("Die Adresse kann nicht geöffnet werden: ") + r->xmlurl,
                            QStringLiteral("Info"));
                    return;
                }
                // An exception thrown while opening the address is reported here and does not
                // leave the answer handler.
                try {
                    DeviceLinks::OpenURL(r->xmlurl, true);
                } catch (const std::exception &e) {
                    ExceptionHandling(e);
                }
            },
            QString());
}
