// The scans of the goods receipt: a code is a serial number or an EAN, the article's open orders
// decide what it is booked against, and the scan either counts a position up or creates one.
// Every code runs as one chain through the scan queue; each step carries the numbers of its
// position and finds its row again by the position number, never by the table's cursor.

#include "api/ClientModule2.h"
#include "api/LogistikMethodsDMClient.h"
#include "app/purchasing/BestellListFr.h"
#include "app/purchasing/PurchasingStyle.h"
#include "app/purchasing/WarenEingangFr.h"
#include "app/purchasing/WarenEingangTables.h"
#include "doors/articles/ArtikelPicker.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/blocks/input/ScanCodeQueue.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseDSShared.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace {

// Answer of the lookups that may miss. artnr carries whatever number the call found: an article
// number for a serial number or EAN, but a position number for GetFirstEditablePosition in
// AppendArtikel.
struct TFound
{
    bool found = false;
    int artnr = 0;
};

// Empty result for calls that only need to report that they came back.
struct TDone
{
};

// Keeps a null field apart from a stored 0: null becomes an invalid QVariant, where AsInteger
// alone would yield a plain number.
QVariant Nullable(const MemField &f)
{
    return f.IsNull() ? QVariant() : QVariant(f.AsInteger());
}

} // namespace

// Builds the failure handler shared by the calls of the scan chain. The QPointer is tested because
// the form may be closed before the answer comes. EndScan comes last, so the scan is released only
// after the error is shown and the buttons are updated.
TFailed TWarenEingangFr::ScanFailed()
{
    QPointer<TWarenEingangFr> self(this);
    return [self](const Exception &e) {
        if (!self)
            return;
        self->ExceptionHandling(e);
        // A failed add of "Weiter" ends its run; pressing it again starts over.
        self->fWeiterRunning = false;
        self->UpdateStepButtons();
        self->EndScan();
    };
}

// Releases the current scan by running its completion callback at most once. A second call finds
// fscanDone empty and does nothing, so different branches of the chain may call it without
// coordinating.
void TWarenEingangFr::EndScan()
{
    if (fscanDone) {
        // The callback is moved out and the member cleared before the call. If done() leads to a
        // new scan that sets fscanDone, that new callback survives; clearing afterwards would wipe
        // it.
        auto done = std::move(fscanDone);
        fscanDone = {};
        done();
    }
}

// --- Input ---------------------------------------------------------------------------------------

void TWarenEingangFr::DoProcessInput(const QString &input)
{
    // A code of nothing but blanks is not looked up, but it still has to be ended, or its
    // completion callback would stay pending.
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        EndScan();
        return;
    }
    // Reads the current delivery note's row; with no note loaded the receipt counts as not EDI.
    // Only an EDI receipt tries the code as a serial number first, all others go straight to the
    // EAN.
    const bool edi = !vtLieferscheine.IsEmpty()
                     && vtLieferscheine.FieldByName(QStringLiteral("ISEDI")).AsBoolean();
    if (!edi) {
        SearchArtikelByEAN(text);
        return;
    }
    // The two outer callbacks use self untested because GetArtNrBySerNr checks it right before
    // calling them. The inner one runs after further server calls and has to test again.
    QPointer<TWarenEingangFr> self(this);
    GetArtNrBySerNr(
            text,
            [self, text](int artnr) {
                self->AppendArtikel(artnr, false, false, [self, text](int nr) {
                    if (self)
                        self->AddSerNr(nr, text);
                });
                self->ResetArtikelEdit();
            },
            [self, text] { self->SearchArtikelByEAN(text); });
}

void TWarenEingangFr::GetArtNrBySerNr(const QString &imei, std::function<void(int)> found,
                                      std::function<void()> notfound)
{
    // Calls exactly one of found and notfound once the answer is in. If the form is gone neither
    // runs, and an exception goes to ScanFailed instead of being taken for a miss.
    QPointer<TWarenEingangFr> self(this);
    Call<TFound>(
            [imei](int) {
                auto res = std::make_unique<TFound>();
                res->found = ClientModule2->GetLogistikMethodsDMClient()->TryGetArtnrFrom(
                        imei, res->artnr);
                return res;
            },
            [self, found, notfound](TFound *res) {
                if (!self || !res)
                    return;
                if (res->found)
                    found(res->artnr);
                else
                    notfound();
            },
            ScanFailed(), QStringLiteral("TWarenEingangFr TryGetArtnrFrom"));
}

void TWarenEingangFr::SearchArtikelByEAN(const QString &ean)
{
    // Without a supplier the null variant turns into account number 0 for the search.
    const QVariant supplier = GetLieferantNr();
    const int kontonr = supplier.toInt();
    // The style goes to the edit the code came from.
    QPointer<QLineEdit> edit = fstate == TProcessState::arts ? EArtErfEAN : ELiefEAN;
    QPointer<TWarenEingangFr> self(this);
    // The edit is captured before the call, so the colour lands on the field that was in use at
    // that moment even if fstate changes while waiting.
    Call<TFound>(
            [ean, kontonr](int) {
                auto res = std::make_unique<TFound>();
                res->found = ClientModule2->GetLogistikMethodsDMClient()->TryGetArtikelByEAN(
                        ean, kontonr, res->artnr);
                return res;
            },
            [self, edit](TFound *res) {
                if (!self || !res)
                    return;
                // A miss marks the edit red and ends the scan here. A hit leaves the scan open,
                // because the article still has to be matched against its orders and booked.
                if (!res->found) {
                    PurchasingStyle::SetEditStyle(edit, QStringLiteral("editred"));
                    self->EndScan();
                    return;
                }
                PurchasingStyle::SetEditStyle(edit, QStringLiteral("editgreen"));
                self->fDirectArtikel.artnr = res->artnr;
                self->ArtikelFound(res->artnr);
            },
            ScanFailed(), QStringLiteral("TWarenEingangFr TryGetArtikelByEAN"));
}

void TWarenEingangFr::ArtikelFound(int aartnr)
{
    // Loads the order list for this article, branch and supplier.
    // DoSearchArtikelReferencesInBestellungen reads the article number back from the same list, so
    // no separate copy has to be passed along.
    fbestellfr->Init(aartnr, fFiliale, GetLieferantNr());
}

void TWarenEingangFr::ArtikelSucheClick()
{
    // A picked article joins the path of a scanned EAN at ArtikelFound. The picker is closed
    // before self is tested, so it goes away even when this form no longer exists.
    QPointer<TWarenEingangFr> self(this);
    ArtikelPicker::Open(Host(), [self](IArtikelPicker &picker) {
        picker.SetDetailOnSelect(false);
        picker.SetOnArtikelSelected([self](IArtikelPicker &, int artnr) {
            TServicesFr::Host().CloseFree();
            if (self)
                self->ArtikelFound(artnr);
        });
        picker.Init(QString());
    });
}

void TWarenEingangFr::DoSearchArtikelReferencesInBestellungen()
{
    // Decides what the article is booked against. If an attached order already contains it, or it
    // has no open orders, it is added at once. Exactly one open order is attached first, and with
    // several the orders tab opens for a choice. With three open orders, one of them already
    // attached and holding the article, no question is asked.
    const int artnr = fbestellfr->ArtNr();
    bool referenced = false;
    // Reads the rows through RowAt and VariantAt, so the current row of vtBestellungDetail stays
    // where it is.
    if (vtBestellungDetail.Active())
        if (const MemField *a = vtBestellungDetail.FindField(QStringLiteral("artnr")))
            for (int pos = 0; pos < vtBestellungDetail.RecordCount() && !referenced; ++pos)
                referenced = a->VariantAt(vtBestellungDetail.RowAt(pos)).toInt() == artnr;
    if (referenced || fbestellfr->GetItemsCount() == 0) {
        AppendArtikel(artnr, false, false, nullptr);
        return;
    }
    if (fbestellfr->GetItemsCount() == 1) {
        // The new position reads the orders' positions: it waits for the attach and the reload.
        QPointer<TWarenEingangFr> self(this);
        AppendBestellungenThen(fbestellfr->AllItems(), [self, artnr] {
            if (self)
                self->AppendArtikel(artnr, false, false, nullptr);
        });
        return;
    }
    SetTab(tiBestellungen);
}

// --- Booking a unit ------------------------------------------------------------------------------

void TWarenEingangFr::AppendArtikel(int ArtNr, bool HardAdd, bool forcezeromenge,
                                    std::function<void(int nr)> doafterinsert)
{
    // Finds the position to count up in three steps. HardAdd skips the search and passes a null
    // number, which forces a new position. Otherwise the selected row wins if it holds the
    // article, and failing that the server picks one from a snapshot of the positions.
    FilterArtikels({});
    if (HardAdd) {
        AppendArtikelInner(QVariant(), ArtNr, HardAdd, forcezeromenge, std::move(doafterinsert));
        return;
    }
    // The selected position counts up when it holds the article.
    if (IsArtikelSelected() && SetRecNoByItem(lvArtikels->SelectedIndex())
        && vtArtikels.FieldByName(QStringLiteral("artnr")).AsInteger() == ArtNr) {
        AppendArtikelInner(vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger(), ArtNr, HardAdd,
                           forcezeromenge, std::move(doafterinsert));
        return;
    }
    // The call works on its own copy of four columns, so it never touches vtArtikels. The shared
    // pointer is captured by the call's lambda and keeps the copy alive until that has finished.
    auto snapshot = std::make_shared<MemTable>(QStringLiteral("VirtualTable1"));
    WarenEingangTables::DefinePositionSnapshot(*snapshot);
    for (int pos = 0; pos < vtArtikels.RecordCount(); ++pos) {
        const int row = vtArtikels.RowAt(pos);
        const auto v = [this, row](const char *name) {
            return vtArtikels.FieldByName(QString::fromLatin1(name)).VariantAt(row);
        };
        // The values go in by place, so their order must match the fields that
        // DefinePositionSnapshot sets up.
        snapshot->AppendRecord({v("lagerbehaelternr"), v("WareneingangsNr"), v("artnr"), v("nr")});
    }
    snapshot->First();
    QPointer<TWarenEingangFr> self(this);
    Call<TFound>(
            [snapshot, ArtNr](int) {
                auto res = std::make_unique<TFound>();
                res->found = ClientModule2->GetLogistikMethodsDMClient()->GetFirstEditablePosition(
                        snapshot.get(), ArtNr, res->artnr);
                return res;
            },
            [self, ArtNr, HardAdd, forcezeromenge, doafterinsert](TFound *res) {
                if (!self || !res)
                    return;
                // Here res->artnr is a position number. A found 4 counts position 4 up; a miss
                // passes a null variant and so creates a new position.
                self->AppendArtikelInner(res->found ? QVariant(res->artnr) : QVariant(), ArtNr,
                                         HardAdd, forcezeromenge, doafterinsert);
            },
            ScanFailed(), QStringLiteral("TWarenEingangFr GetFirstEditablePosition"));
}

void TWarenEingangFr::AppendArtikelInner(const QVariant &Nr, int artnr, bool HardAdd,
                                         bool forcezeromenge,
                                         std::function<void(int nr)> doafterinsert)
{
    // Nr decides the branch: null creates a position, a number counts that one up. Despite its
    // name, lastaddedartnr receives the position number, and null while a new position has no
    // number yet.
    lastaddedartnr = Nr;
    if (Nr.isNull() || !Nr.isValid()) {
        // SelectedItems is copied into a local vector, so checked.front() still names the same
        // order line after DeselectFirst. The line is deselected before the add so that the
        // follow-up in AddArtikelWithEinkauf takes the next one and not this one again.
        const std::vector<TBestellungItem> checked = fbestellfr->SelectedItems();
        if (!checked.empty()) {
            ProcessedBestellungItem = checked.front();
            fbestellfr->DeselectFirst();
            AddArtikelWithEinkauf(checked.front().rechnr, checked.front().nr, artnr, HardAdd,
                                  std::move(doafterinsert), forcezeromenge);
        } else {
            AddArtikelWithEinkauf(QVariant(), QVariant(), artnr, HardAdd, std::move(doafterinsert),
                                  forcezeromenge);
        }
        return;
    }
    PurchasingStyle::SetEditStyle(EArtErfEAN, QStringLiteral("edityellow"));
    const int nr = Nr.toInt();
    if (!LocateNr(nr)) {
        EndScan();
        return;
    }
    // A position that needs serial numbers does not get its quantity raised here; it goes on to
    // the entry of the serial numbers.
    if (RequiresSerialNumber()) {
        DoAfterArtikelAdded(HardAdd);
        return;
    }
    // The stored quantity is rounded to a whole number before the unit is added: 2.6 becomes 3 and
    // then 4.
    const double menge
            = double(std::llround(vtArtikels.FieldByName(QStringLiteral("menge")).AsFloat())) + 1;
    QPointer<TWarenEingangFr> self(this);
    // DoAfterArtikelAdded looks at the current row, which may have changed during the server
    // calls, so the position is located once more.
    UpdateArtikelMenge(nr, menge, [self, nr, HardAdd] {
        if (self && self->LocateNr(nr))
            self->DoAfterArtikelAdded(HardAdd);
    });
}

void TWarenEingangFr::AddArtikelWithEinkauf(const QVariant &einkaufrechnr,
                                            const QVariant &einkaufnr, int artnr, bool HardAdd,
                                            std::function<void(int nr)> doafterinsert,
                                            bool forcezeromenge)
{
    // Without a goods receipt there is no number to book under, so the scan ends without a server
    // call.
    if (vtWareneingang.IsEmpty()) {
        EndScan();
        return;
    }
    const double menge = forcezeromenge ? 0.0 : 1.0;
    const int wenr = CurrentWenr();
    const int kontonr = CurrentKontoNr();
    const int filiale = fFiliale;
    // Counts on from LastUsedNr and not from the highest number in the table, so deleting the last
    // position does not free its number. With LastUsedNr at 7 the new position asks for 8, even if
    // 7 has been deleted.
    const int nr = vtWareneingang.FieldByName(QStringLiteral("LastUsedNr")).AsInteger() + 1;
    QPointer<TWarenEingangFr> self(this);
    Call<MemTable>(
            [wenr, artnr, nr, filiale, kontonr, menge, einkaufrechnr, einkaufnr](int) {
                // Null variants stand for a position without an order line. The two wrappers live
                // inside the lambda because the call takes their addresses.
                TNullableInteger rechnr(einkaufrechnr), line(einkaufnr);
                return ClientModule2->GetLogistikMethodsDMClient()->AddArtikel(
                        wenr, artnr, nr, filiale, kontonr, menge, &rechnr, &line);
            },
            [self, wenr, artnr, nr, HardAdd, forcezeromenge, doafterinsert](MemTable *r) {
                if (!self)
                    return;
                TWarenEingangFr &s = *self;
                // An empty answer means no position was made: nothing is inserted, LastUsedNr
                // stays and the scan ends.
                if (!r || r->IsEmpty()) {
                    s.EndScan();
                    return;
                }
                r->First();
                // The number is used now, whatever happens to the position later.
                s.vtWareneingang.Edit();
                MemField &last = s.vtWareneingang.FieldByName(QStringLiteral("LastUsedNr"));
                // The maximum keeps a late answer from setting the counter back: if it already
                // stands at 9, the answer for 8 leaves it at 9. This has to be posted before the
                // follow-up add below, which takes its own number from it.
                last.SetAsInteger(std::max(last.AsInteger(), nr));
                s.vtWareneingang.Post();

                // R reads the server's answer, F writes the new row of vtArtikels.
                const auto R = [r](const char *name) -> const MemField & {
                    return r->FieldByName(QString::fromLatin1(name));
                };
                MemTable &t = s.vtArtikels;
                const auto F = [&t](const char *name) -> MemField & {
                    return t.FieldByName(QString::fromLatin1(name));
                };
                t.First();
                t.Insert();
                F("artikel_infozeile_1").SetAsString(R("artikel_infozeile_1").AsString());
                F("WareneingangsNr").SetAsInteger(wenr);
                F("ArtNr").SetAsInteger(artnr);
                // The number comes from the answer, not from the one requested. The later LocateNr
                // and doafterinsert use the same value through newNr.
                F("Nr").SetAsInteger(R("Nr").AsInteger());
                F("Fabrikat").SetAsString(R("fabrikat").AsString());
                F("ArtBez").SetAsString(R("artbez").AsString());
                F("SerNrRequired").SetAsInteger(R("sernrrequired").AsInteger());
                F("Farbe").SetAsString(R("farbe").AsString());
                F("LieferscheinenMenge").SetAsFloat(s.GetLieferscheineMenge(artnr));
                F("Bestellt").SetAsFloat(R("allbestellmenge").AsFloat());
                F("NeedRescan").SetAsBoolean(false);
                F("Ean").SetAsString(R("ean").AsString());
                F("verpackung_inhalt").SetAsVariant(R("verpackung_inhalt").AsVariant());
                F("Reserviert").SetAsInteger(int(R("Reserviert").AsFloat()));
                F("ReserviertIC").SetAsInteger(int(R("ReserviertIC").AsFloat()));
                F("einkaufrechnr").SetAsVariant(R("einkaufrechnr").AsVariant());
                F("einkaufnr").SetAsVariant(R("einkaufnr").AsVariant());
                // An order line is identified by both numbers together, so its quantity is filled
                // in only if neither is null.
                if (!R("einkaufrechnr").IsNull() && !R("einkaufnr").IsNull())
                    F("EinkaufposMenge")
                            .SetAsFloat(s.GetBestellungenMengeForRechnrNr(
                                    artnr, R("einkaufrechnr").AsInteger(),
                                    R("einkaufnr").AsInteger()));
                // The attached orders take precedence over the server's total. Attached lines of 3
                // and 2 give 5; if they add up to 0 and Bestellt is 12, the field gets 12.
                const double ordered = s.GetBestellungenMenge(artnr);
                F("BestellungenMenge")
                        .SetAsInteger(int(
                                std::llround(ordered != 0 ? ordered : F("Bestellt").AsFloat())));
                // Starting quantity, where the later test wins: 0 if sernrrequired is 2 and
                // otherwise 1, then 1 for HardAdd, then 0 for forcezeromenge. A value of 2 with
                // HardAdd gives 1, and with forcezeromenge as well it gives 0.
                double set = R("sernrrequired").AsInteger() == 2 ? 0.0 : 1.0;
                if (HardAdd)
                    set = 1.0;
                if (forcezeromenge)
                    set = 0.0;
                F("Menge").SetAsFloat(set);
                const int newNr = R("Nr").AsInteger();
                t.Post();
                // Makes the new position current again after the post, since DoAfterArtikelAdded
                // works on the current row.
                s.LocateNr(newNr);
                // Each further checked order line gets a position of its own for the same article.
                // With three lines checked, AppendArtikelInner takes the first, and the second and
                // third are started here one after the other, each from the answer to the one
                // before. Only when none is left does DoAfterArtikelAdded finish the scan. The
                // follow-ups run without HardAdd and without a callback.
                if (!s.fbestellfr->SelectedItems().empty()) {
                    const TBestellungItem next = s.fbestellfr->SelectedItems().front();
                    s.ProcessedBestellungItem = next;
                    s.fbestellfr->DeselectFirst();
                    s.AddArtikelWithEinkauf(next.rechnr, next.nr, artnr, false, nullptr, false);
                } else {
                    s.DoAfterArtikelAdded(HardAdd);
                }
                // The callback gets the number of this position, even if an add for the next order
                // line has already been started.
                if (doafterinsert)
                    doafterinsert(newNr);
                // The scan log gets the quantity the position was given.
                s.UpdateScanLog(wenr, artnr, set, nullptr);
            },
            ScanFailed(), QStringLiteral("TWarenEingangFr AddArtikel"));
}

void TWarenEingangFr::DoAfterArtikelAdded(bool hardadd)
{
    // Expects the booked position to be the current row. If no serial number is needed, or the add
    // was forced, the receipt is saved and the scan ends in ArtikelAddedFinishAction. Otherwise
    // the serial number entry opens and the scan ends at once, as there is no save to wait for.
    if (!RequiresSerialNumber() || hardadd) {
        QPointer<TWarenEingangFr> self(this);
        Save([self] {
            if (self)
                self->ArtikelAddedFinishAction();
        });
    } else {
        ActivateSerNr(1);
        EndScan();
    }
    // Runs right after Save has been called; what depends on the finished save belongs in its
    // callback.
    ResetArtikelEdit();
    UpdateArtikelView();
}

void TWarenEingangFr::ArtikelAddedFinishAction()
{
    // Last step of a booked unit. The scan is released after the view, focus and layout are up to
    // date, so the next code meets a finished screen.
    UpdateArtikelView();
    if (EArtErfEAN->isVisible())
        EArtErfEAN->setFocus();
    RefreshLayout();
    EndScan();
}

void TWarenEingangFr::ResetArtikelEdit()
{
    if (EArtErfEAN->isVisible() && EArtErfEAN->isEnabled())
        EArtErfEAN->setFocus();
}

// --- Quantities ----------------------------------------------------------------------------------

void TWarenEingangFr::UpdateScanLog(int wnr, int artnr, double menge,
                                    std::function<void()> callback)
{
    // Logs the quantity a position ends up with, not the difference: counting from 3 to 4 logs 4,
    // and a deletion logs 0. The callback runs only after the entry is written; on failure it is
    // dropped, so the change that should follow is not made. It may be empty.
    Call<TDone>(
            [wnr, artnr, menge](int) {
                ClientModule2->GetLogistikMethodsDMClient()->AddToWareneingangScanlog(wnr, artnr,
                                                                                      menge);
                return std::make_unique<TDone>();
            },
            [callback](TDone *) {
                if (callback)
                    callback();
            },
            ScanFailed(), QStringLiteral("TWarenEingangFr AddToWareneingangScanlog"));
}

void TWarenEingangFr::UpdateArtikelMenge(int nr, double aVal, std::function<void()> acallback)
{
    // Works in the order log, server, local row. The numbers and the serial flag are read now,
    // while the row is known to be the right one, because the later steps run after waiting.
    if (!LocateNr(nr)) {
        EndScan();
        return;
    }
    const int wenr = vtArtikels.FieldByName(QStringLiteral("WareneingangsNr")).AsInteger();
    const int artnr = vtArtikels.FieldByName(QStringLiteral("artnr")).AsInteger();
    const bool serials = RequiresSerialNumber();
    QPointer<TWarenEingangFr> self(this);
    // The row takes the quantity once the server has it; a refused change leaves it as it was.
    UpdateScanLog(wenr, artnr, aVal, [self, wenr, nr, aVal, acallback, serials] {
        if (!self)
            return;
        self->Call<TDone>(
                [wenr, nr, aVal](int) {
                    ClientModule2->GetLogistikMethodsDMClient()->UpdateArtikelMenge(wenr, nr, aVal);
                    return std::make_unique<TDone>();
                },
                [self, nr, aVal, acallback](TDone *) {
                    // The position may have disappeared while the server was working; then there
                    // is no row left to write to.
                    if (!self || !self->LocateNr(nr))
                        return;
                    self->vtArtikels.Edit();
                    self->vtArtikels.FieldByName(QStringLiteral("menge")).SetAsFloat(aVal);
                    self->vtArtikels.Post();
                    self->lastaddedartnr = nr;
                    self->UpdateArtikelView();
                    // Without a callback the scan ends here. With one the scan stays open, as in
                    // AppendArtikelInner, whose callback leads on to saving.
                    if (acallback)
                        acallback();
                    else
                        self->EndScan();
                },
                self->ScanFailed(), QStringLiteral("TWarenEingangFr UpdateArtikelMenge"));
        // This follows the start of the quantity call and does not wait for its answer.
        if (serials && self->LocateNr(nr))
            self->ActivateSerNr(0);
    });
}

void TWarenEingangFr::MengeClick()
{
    if (!IsArtikelSelected())
        return;
    // A number already typed into the article field is taken as the quantity: entering 12 and
    // pressing the button sets 12. The popup asks for it only if the field is empty.
    if (!EArtErfEAN->text().isEmpty()) {
        MengeChange(EArtErfEAN->text());
        return;
    }
    auto *popup = new TPopupEditF(this); // frees itself when closed
    popup->Init(nullptr, false);
    QPointer<TWarenEingangFr> self(this);
    popup->SetOnGetStrVal([self](const QString &text) {
        if (self)
            self->MengeChange(text);
    });
    popup->Show();
}

void TWarenEingangFr::MengeChange(const QString &aText)
{
    // Cleared before any check, so the typed quantity does not stay behind in the field where
    // codes are entered.
    EArtErfEAN->clear();
    if (!IsArtikelSelected() || !SetRecNoByItem(lvArtikels->SelectedIndex()))
        return;
    bool ok = false;
    // Parses with the default locale, so under a German one "2,5" is 2.5. Text that is no number
    // leaves ok false, and apply then changes nothing.
    const double value = QLocale().toDouble(aText.trimmed(), &ok);
    // The position number is read before the pallet check, because apply may run later, when
    // another row could be current.
    const int nr = vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger();
    QPointer<TWarenEingangFr> self(this);
    const auto apply = [self, ok, value, nr](bool allowed) {
        if (!self)
            return;
        if (!allowed) {
            self->Questions().ShowMessage(QStringLiteral("rs_MengeKannNichtAendern"), QString());
            return;
        }
        if (ok)
            self->UpdateArtikelMenge(nr, value, {});
    };
    IsPaletteInWarenEingang(apply);
}

// --- Deleting and scanning again -----------------------------------------------------------------

void TWarenEingangFr::ArtikelLoeschenClick()
{
    // Deletes the table's current position. Its numbers are copied first, so moving to another row
    // while the calls run does not change what is deleted.
    if (vtArtikels.IsEmpty())
        return;
    const int wenr = vtArtikels.FieldByName(QStringLiteral("WareneingangsNr")).AsInteger();
    const int artnr = vtArtikels.FieldByName(QStringLiteral("artnr")).AsInteger();
    const int nr = vtArtikels.FieldByName(QStringLiteral("nr")).AsInteger();
    const QVariant pallet = Nullable(vtArtikels.FieldByName(QStringLiteral("lagerbehaelternr")));
    QPointer<TWarenEingangFr> self(this);
    // The deletion is logged as quantity 0 before the position is removed. If the log entry fails,
    // the position stays.
    UpdateScanLog(wenr, artnr, 0, [self, wenr, nr, pallet] {
        if (!self)
            return;
        self->Call<TDone>(
                [wenr, nr, pallet](int) {
                    TNullableInteger behaelter(pallet);
                    ClientModule2->GetLogistikMethodsDMClient()->DeleteArtikel(wenr, nr,
                                                                               &behaelter);
                    return std::make_unique<TDone>();
                },
                [self](TDone *) {
                    // The table is loaded again and not edited locally, so it shows what the
                    // server holds after the deletion.
                    if (self)
                        self->LoadArtikels();
                },
                QStringLiteral("TWarenEingangFr DeleteArtikel"));
    });
}

void TWarenEingangFr::PosScannenClick()
{
    const int index = lvDiffArtikels->SelectedIndex();
    if (index < 0)
        return;
    // Emptied before LocateNr, so that a filter set earlier does not stand in the way of finding
    // the position.
    FilterArtikels({});
    const int nr = lvDiffArtikels->ItemData(index, QStringLiteral("nr")).toInt();
    if (!LocateNr(nr)) {
        Questions().ShowMessage(QStringLiteral("cannot find artikel?!"), QString());
        return;
    }
    QPointer<TWarenEingangFr> self(this);
    // The quantity goes back to 0 so that the position is counted afresh. The switch to the
    // scanning view waits for the server and does not happen if the change fails.
    UpdateArtikelMenge(nr, 0, [self] {
        if (!self)
            return;
        self->btnView->setProperty("tag", 0);
        self->btnView->setText(QStringLiteral("Detail"));
        self->UpdateArtikelView();
        self->GotoArtikelErfassung();
    });
}

void TWarenEingangFr::AlleposScanClick()
{
    FilterArtikels({});
    vtArtikels.First();
    const int wenr = CurrentWenr();
    QPointer<TWarenEingangFr> self(this);
    Call<TDone>(
            [wenr](int) {
                // Erases all positions of this receipt on the server first. The list and both
                // tables are emptied only once that has succeeded, so a failure leaves the screen
                // as it was.
                ClientModule2->GetLogistikMethodsDMClient()->EraseAllWareneingangArtikels(wenr);
                return std::make_unique<TDone>();
            },
            [self](TDone *) {
                if (!self)
                    return;
                self->lvArtikels->ClearItems();
                self->vtArtikels.EmptyTable();
                // The serial numbers belong to the erased positions and have to go with them.
                self->vtArtikelSerNrs.EmptyTable();
                self->GotoArtikelErfassung();
            },
            QStringLiteral("TWarenEingangFr EraseAllWareneingangArtikels"));
}

// --- Sums of the notes and orders ----------------------------------------------------------------

namespace {

// Adds up sumField over the rows in which every named field equals its value. With rows of article
// 7 at 3 and 2 and article 8 at 5, asking for 7 gives 5. It reads rows by position and does not
// move the table's cursor, so it can be called while another step relies on the current row.
double SumWhere(const MemTable &t, const char *sumField,
                std::initializer_list<std::pair<const char *, int>> equal)
{
    // A table that is not open counts as having nothing, so callers need no check of their own.
    if (!t.Active())
        return 0;
    const MemField *sum = t.FindField(QString::fromLatin1(sumField));
    if (!sum)
        return 0;
    std::vector<std::pair<const MemField *, int>> keys;
    for (const auto &[name, value] : equal) {
        const MemField *f = t.FindField(QString::fromLatin1(name));
        // A missing key field gives 0. Skipping the condition instead would add up rows that do
        // not belong.
        if (!f)
            return 0;
        keys.emplace_back(f, value);
    }
    double total = 0;
    for (int pos = 0; pos < t.RecordCount(); ++pos) {
        const int row = t.RowAt(pos);
        bool match = true;
        // Values are compared as integers, so a null in a key field counts as 0.
        for (const auto &[f, value] : keys)
            match = match && f->VariantAt(row).toInt() == value;
        if (match)
            total += sum->VariantAt(row).toDouble();
    }
    return total;
}

} // namespace

double TWarenEingangFr::GetLieferscheineMenge(int artnr) const
{
    // Total of the article over the loaded delivery note lines.
    return SumWhere(vtLieferscheineDetail, "Menge", {{"Artnr", artnr}});
}

double TWarenEingangFr::GetBestellungenMenge(int artnr) const
{
    // Total of the article over all attached orders; a result of 0 makes AddArtikelWithEinkauf
    // fall back to the server's figure.
    return SumWhere(vtBestellungDetail, "menge", {{"ArtNr", artnr}});
}

double TWarenEingangFr::GetBestellungenMengeForRechnrNr(int artnr, int rechnr, int nr) const
{
    return SumWhere(vtBestellungDetail, "menge",
                    {{"ArtNr", artnr}, {"Rechnr", rechnr}, {"Nr", nr}});
}
