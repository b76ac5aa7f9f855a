// Saving a document: the checks before the save (customer, serial numbers), the terms of
// payment, the external number, the one server call that saves the whole working copy, and what
// follows once the server answered with the number. Also the subjects and the delivery-package
// step, which feed the save.

#include "app/sales/InvoiceDetailFr.h"

#include "api/ClientModule2.h"
#include "app/sales/InvoiceDataFr.h"
#include "app/sales/InvoiceOptionPanel.h"
#include "app/sales/OpenOther.h"
#include "app/sales/PaymentSelFr.h"
#include "doors/appointments/AppointmentsDoor.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/logistics/LogisticsDoor.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "platform/MemField.h"
#include "platform/MemTable.h"
#include "shared/BaseDSShared.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the construction loads for the save: the external-number switch with its rules.
struct TExtBelegNrResult
{
    // The server call fills this switch through an out parameter and returns the rules as a table.
    // The struct carries both back together, since a Call hands one result object to the GUI
    // thread.
    bool required = false;
    std::unique_ptr<MemTable> rules;
};

// Every value BelegAnlegen takes, copied on the GUI thread before the work starts: the worker
// reads only this.
struct TSaveInput
{
    int belegart = 0;
    // Owning the list makes the struct impossible to copy, so SaveBeleg keeps the whole input
    // behind a shared pointer and the worker's lambda captures that.
    std::unique_ptr<TArtikelList> positions;
    // An empty optional here and below means "no value" and reaches the server as a null, which is
    // different from sending 0.
    std::optional<int> kundnr;
    double datum = 0;
    int nettobeleg = 0;
    QString info;
    std::optional<int> zbnr;
    std::optional<double> belegrabatt;
    int belegrabatttyp = 0;
    std::optional<int> editrechnr;
    QString belegrabattbez;
    std::optional<int> repnr;
    QString betreff;
    QString extbelegnr;
    std::optional<int> faktrechnr;
};

// An empty optional becomes an invalid QVariant and so a null value; an optional holding 7 becomes
// QVariant(7). The caller owns the result and has to keep it until the server call that gets its
// raw pointer has returned.
std::unique_ptr<TNullableInteger> NullableOf(std::optional<int> v)
{
    return std::make_unique<TNullableInteger>(v ? QVariant(*v) : QVariant());
}

// Runs on the worker thread and reads only the input struct, never the editor. The wrappers are
// locals because BelegAnlegen gets plain pointers to them, so they must live until it returns. The
// result is the document number that SaveDone goes on with.
int SaveCall(const TSaveInput &in)
{
    const auto kundnr = NullableOf(in.kundnr);
    const auto zbnr = NullableOf(in.zbnr);
    const auto editrechnr = NullableOf(in.editrechnr);
    const auto repnr = NullableOf(in.repnr);
    const auto faktrechnr = NullableOf(in.faktrechnr);
    const auto rabatt = std::make_unique<TNullableDouble>(in.belegrabatt ? QVariant(*in.belegrabatt)
                                                                         : QVariant());
    // Payments, vouchers, coupons and the down payment are handed over just as they are
    // constructed; nothing from the editor is put into them. The chosen terms travel separately as
    // zbnr.
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger &none = TNullableInteger::NullNullableInt();
    return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            in.belegart, in.positions.get(), kundnr.get(), in.datum, in.nettobeleg, in.info,
            zbnr.get(), rabatt.get(), in.belegrabatttyp, editrechnr.get(), in.belegrabattbez,
            repnr.get(), in.betreff, &payments, false, in.extbelegnr, &none, &none, &vouchers,
            &coupons, &down, faktrechnr.get());
}

const QString kSaveInfo = QStringLiteral("Info");

} // namespace

// Creates the widgets and connects the buttons, so it must run once per editor, after pnlBetreff
// and the buttons exist. A second run would connect each button again, and one click would then
// call its handler twice.
void TInvoiceDetailFr::BuildSaving()
{
    // The subject: a list of the usual ones and a free text, which the save sends.
    auto *subject = new QHBoxLayout(pnlBetreff);
    subject->setContentsMargins(0, 0, 0, 0);
    editBetreff = new QLineEdit(pnlBetreff);
    editBetreff->setObjectName(QStringLiteral("editBetreff"));
    editBetreff->setPlaceholderText(QStringLiteral("Betreff"));
    editBetreff->setMinimumHeight(Style::Metrics().touchTarget);
    cmbBetreffe = new QComboBox(pnlBetreff);
    cmbBetreffe->setObjectName(QStringLiteral("cmbBetreffe"));
    cmbBetreffe->setMinimumHeight(Style::Metrics().touchTarget);
    cmbBetreffe->setMaximumWidth(160);
    subject->addWidget(editBetreff, 1);
    subject->addWidget(cmbBetreffe);
    // The activated signal comes only from a choice made by the user. Filling the list or
    // resetting its index in code therefore doesn't overwrite a subject that was already typed.
    connect(cmbBetreffe, &QComboBox::activated, this,
            [this](int index) { editBetreff->setText(cmbBetreffe->itemText(index)); });

    // The terms-of-payment popover; the save goes on with the chosen terms.
    auto *popover = new QFrame(this);
    popover->setObjectName(QStringLiteral("mvPayment"));
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(popover);
    column->setContentsMargins(4, 4, 4, 4);
    fpaymentSel = new TPaymentSelFr(popover);
    column->addWidget(fpaymentSel, 1);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), popover);
    cancel->setObjectName(QStringLiteral("btnPaymentCancel"));
    cancel->setMinimumHeight(Style::Metrics().touchTarget);
    column->addWidget(cancel);
    // Cancelling only hides the popover. SaveForm returned after showing it, with nothing sent and
    // fsubmitting still unset, so the next press on save starts again from the checks.
    connect(cancel, &QPushButton::clicked, popover, &QWidget::hide);
    fpaymentSel->OnSelectedItem = [this](const QVariant &payment, const QString &name) {
        PaymentSelected(payment, name);
    };
    // No terms found: the popover stays for the user to pick others.
    fpaymentSel->OnNoItemFound = [this] {
        mvPayment->show();
        mvPayment->raise();
    };
    // A child widget that isn't hidden explicitly appears together with its parent. The popover
    // has to stay out of sight until SaveForm shows it.
    popover->hide();
    mvPayment = popover;

    connect(BSpeichern, &QPushButton::clicked, this, [this] { BSpeichernClick(); });
    connect(BSpeichern2, &QPushButton::clicked, this, [this] { BSpeichernClick(); });
    connect(BCashLine, &QPushButton::clicked, this, [this] { BCashLineClick(); });
    connect(btnAendern, &QPushButton::clicked, this, [this] { btnAendernClick(); });
    connect(btnFakturieren, &QPushButton::clicked, this, [this] { btnFakturierenClick(); });
    connect(btnFakturierenKompakt, &QPushButton::clicked, this, [this] { btnFakturierenClick(); });
    connect(BPaket, &QPushButton::clicked, this, [this] {
        // This copy serves only the test for a delivery or pickup; one such position among several
        // is enough to go on. The packages screen gets a copy of its own further down.
        const std::unique_ptr<TArtikelList> list = VTItems.Dataset2Artikeln(fProjektNr);
        bool any = false;
        for (int i = 0; i < list->Count(); ++i)
            if (auto *a = dynamic_cast<TArtikelItem *>((*list)[i]))
                any = any || a->IsAuslieferung() || a->IsAbholung();
        if (!any) {
            Questions().ShowMessage(QStringLiteral("Keine Auslieferung."), kSaveInfo);
            return;
        }
        // The delivery packages come with the appointments area; without it nothing opens.
        auto shared = std::make_shared<std::unique_ptr<TArtikelList>>(
                VTItems.Dataset2Artikeln(fProjektNr));
        // The screen's handlers can run after this editor is gone. The QPointer then reads as
        // null, where a captured this would dangle.
        QPointer<TInvoiceDetailFr> self(this);
        OpenOther<IPaketManagerFrame>(kPaketManagerFrame, [self, shared](IPaketManagerFrame &f) {
            f.SetIsReadOnly(self && self->GetIsReadOnly());
            // The screen receives the shared list itself, not a copy. Both lambdas hold the shared
            // pointer, so the list stays alive while the screen is open, and OnAccept writes that
            // same list back.
            f.Init(self && self->fKundeNr ? QVariant(*self->fKundeNr) : QVariant(), **shared);
            f.SetOnAccept([self, shared](const TArtObjListWrapper &created) {
                if (!self)
                    return;
                // The created positions arrive as a const reference that belongs to the caller.
                // RefreshBeleg takes ownership of what it gets, so every item is copied into a new
                // list first.
                auto made = std::make_unique<TArtObjListWrapper>();
                for (int i = 0; i < created.Count(); ++i)
                    if (const TArtikelItem *a = created[i]) {
                        auto copy = std::make_unique<TArtikelItem>();
                        copy->CopyFrom(*a);
                        made->Append(std::move(copy));
                    }
                // The positions go back into the dataset before the refresh, so that the refresh
                // starts from the list as the packages screen left it.
                self->VTItems.ArtikelList2Dataset(**shared, self->SessionStaff());
                self->RefreshBeleg(nullptr, std::move(made));
            });
        });
    });

    // The external-number rules and the subjects, once per editor.
    Call<TExtBelegNrResult>(
            [](int) {
                auto r = std::make_unique<TExtBelegNrResult>();
                r->rules = ClientModule2->GetVerkaufMethodsDMClient()->IsExtBelegNrRequired(
                        r->required);
                return r;
            },
            [this](TExtBelegNrResult *r) {
                // Without an answer the switch and the rules stay as they were. They are replaced
                // together, because IsExtBelegNrRequired judges by both.
                if (!r || !r->rules)
                    return;
                FIsExtBelegNrRequired = r->required;
                fextRules.clear();
                MemTable &t = *r->rules;
                for (t.First(); !t.Eof(); t.Next())
                    fextRules.push_back(
                            {t.FieldByName(QStringLiteral("belegartnr")).AsInteger(),
                             t.FieldByName(QStringLiteral("lieferart")).AsInteger(),
                             t.FieldByName(QStringLiteral("extbelegnrabfragen")).AsInteger()});
            },
            QString());
    Call<MemTable>([](int) { return ClientModule2->GetVerkaufMethodsDMClient()->Betreffe(); },
                   [this](MemTable *t) {
                       cmbBetreffe->clear();
                       if (!t)
                           return;
                       for (t->First(); !t->Eof(); t->Next())
                           cmbBetreffe->addItem(
                                   t->FieldByName(QStringLiteral("betrefftext")).AsString());
                       // A combo box selects its first entry when an empty one is filled. Index -1
                       // undoes that, so the list doesn't show a subject that nobody picked.
                       cmbBetreffe->setCurrentIndex(-1);
                   },
                   QString());
}

// Goes straight to the checks of SaveForm and skips the planning of deliveries that
// BSpeichernClick puts in front of them.
void TInvoiceDetailFr::EditButtonClicked()
{
    SaveForm();
}

// Returns true when the caller has to stop because prices are still being worked out. The step
// passed in, usually the caller itself, is then run from its beginning after the recalculation, so
// its checks see the new state. False means nothing is outstanding and the caller simply
// continues.
bool TInvoiceDetailFr::WaitForRecalc(void (TInvoiceDetailFr::*step)())
{
    if (!frecalcInFlight && !frecalcPending)
        return false;
    RunAfterRecalc([this, step] { (this->*step)(); });
    return true;
}

void TInvoiceDetailFr::BSpeichernClick()
{
    // The test for a running save stands first: a press during a save is dropped and doesn't queue
    // another run behind a recalculation.
    if (fsubmitting || WaitForRecalc(&TInvoiceDetailFr::BSpeichernClick))
        return;
    // Cleared on every press and set again only when the packages screen is opened below. The
    // handler that runs after pricing saves only while the flag is set.
    fsaveaftertermin = false;
    // Delivery positions without appointment are planned in the delivery packages first; the
    // appointments area that plans them is not part of every program, and then the document is
    // saved unplanned.
    if (IsLieferArtikelOhneTerminSet()
        && TScreenRegistry::Instance().IsRegistered(kPaketManagerFrame.ClassName())) {
        fsaveaftertermin = true;
        auto shared = std::make_shared<std::unique_ptr<TArtikelList>>(
                VTItems.Dataset2Artikeln(fProjektNr));
        QPointer<TInvoiceDetailFr> self(this);
        OpenOther<IPaketManagerFrame>(kPaketManagerFrame, [self, shared](IPaketManagerFrame &f) {
            f.SetIsReadOnly(false);
            f.Init(self && self->fKundeNr ? QVariant(*self->fKundeNr) : QVariant(), **shared);
            f.SetOnAccept([self, shared](const TArtObjListWrapper &created) {
                if (!self)
                    return;
                auto made = std::make_unique<TArtObjListWrapper>();
                for (int i = 0; i < created.Count(); ++i)
                    if (const TArtikelItem *a = created[i]) {
                        auto copy = std::make_unique<TArtikelItem>();
                        copy->CopyFrom(*a);
                        made->Append(std::move(copy));
                    }
                // As RefreshBeleg, and the save goes on once the document with its delivery
                // positions is priced.
                self->VTItems.ArtikelList2Dataset(**shared, self->SessionStaff());
                self->FillList();
                // The save waits in the continuation, because it must send the prices including
                // the created delivery positions. It enters at SaveForm, not at BSpeichernClick,
                // which would look for unplanned deliveries again and could reopen the screen.
                self->UpdatePricesAndSums(std::move(made), [self] {
                    if (self && self->fsaveaftertermin)
                        self->SaveForm();
                });
            });
        });
        // The press ends here. If the packages screen is left without accepting, no save follows.
        return;
    }
    SaveForm();
}

// Returns the first position with fewer ticked serial numbers than pieces, or nullptr when none is
// wrong. The pointer leads into the given list, so the caller must keep that list while using it.
const TArtikelItem *TInvoiceDetailFr::FirstIncorrectSerialItem(const TArtikelList &list) const
{
    // Quotes and orders reserve nothing that is counted; an invoice's positions picked up or
    // delivered later get their numbers when the goods go out.
    if (ftyp == TVerkaufTyp::vtAngebot || ftyp == TVerkaufTyp::vtAuftrag)
        return nullptr;
    for (int i = 0; i < list.Count(); ++i) {
        const auto *a = dynamic_cast<const TArtikelItem *>(list[i]);
        if (!a)
            continue;
        const TVerkaufLieferArt art = a->LieferArtTyp();
        if (ftyp == TVerkaufTyp::vtRechnung
            && (art == TVerkaufLieferArt::vlaAbholung || art == TVerkaufLieferArt::vlaAuslieferung))
            continue;
        if (a->SerNrRequired == TSerNrPflicht::snpKeine)
            continue;
        // Only ticked numbers count. With 3 pieces and 2 ticked, 3 > 2 reports the position; with
        // 2 pieces and 3 ticked it passes. A negative quantity passes too, since it is never
        // greater than the count.
        int selected = 0;
        for (const TSerNrPair &p : a->sernrlist)
            selected += p.Value ? 1 : 0;
        // More numbers than pieces is accepted; fewer is not.
        if (a->Menge().toDouble() > selected)
            return a;
    }
    return nullptr;
}

// The gate before a save: no save running, not read-only, prices settled, a customer chosen,
// serial numbers complete, then the terms of payment. A failed customer or serial check ends the
// attempt, and the user has to press save again. Nothing is sent from here; the path goes on
// through PaymentSelected to SaveBeleg.
void TInvoiceDetailFr::SaveForm()
{
    if (fsubmitting || GetIsReadOnly() || WaitForRecalc(&TInvoiceDetailFr::SaveForm))
        return;
    if (!fKundeNr) {
        Questions().ShowMessage(QStringLiteral("Bitte wählen Sie einen Kunden aus."), kSaveInfo);
        return;
    }
    // The wrong position found below points into this list, so the list has to live until its id
    // and quantity have been read.
    const std::unique_ptr<TArtikelList> list = VTItems.Dataset2Artikeln(fProjektNr);
    if (const TArtikelItem *wrong = FirstIncorrectSerialItem(*list)) {
        // The row is looked up by id and not taken from the list index. If no row matches, it
        // stays -1 and only the message appears.
        int row = -1;
        for (int i = 0; i < VTItems.Count() && row < 0; ++i)
            if (VTItems.Row(i).Id() == wrong->id().toInt())
                row = i;
        Questions().ShowMessage(
                QStringLiteral("Die Verkaufsmenge stimmt nicht mit der Anzahl der Seriennummern "
                               "überein."),
                kSaveInfo);
        // The quantity is cut to a whole number for the screen: 2.5 becomes 2.
        if (row >= 0)
            OpenSerialCheck(row, int(wrong->Menge().toDouble()));
        return;
    }
    const IInvoiceDetailOwner *owner = Owner();
    // The terms are asked for a new document, and in the sales hub for an edited one as well.
    // Without an owner the second case doesn't apply. An edit elsewhere skips the popover and
    // continues with empty terms.
    if (!fIsEditMode || (owner && owner->IsSalesHub())) {
        fpaymentSel->Init(fKundeNr, int(ftyp), fCurrentBrutto >= 0, IsLieferArtikel(), false, 0);
        // The popover is at most 420 by 480 and keeps 8 pixels to each edge in a small window. A
        // width of 1000 gives w = 420 and x = 290; a width of 400 gives w = 384 and x = 8. It is
        // worked out at each showing, from the size at that moment.
        const int w = std::min(width() - 16, 420);
        const int h = std::min(height() - 16, 480);
        mvPayment->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
        mvPayment->show();
        mvPayment->raise();
        return;
    }
    PaymentSelected(QVariant(), QString());
}

// Lets the user correct the numbers of one position. It doesn't resume the save that led here;
// after applying, the user presses save again and SaveForm repeats its checks.
void TInvoiceDetailFr::OpenSerialCheck(int row, int menge)
{
    std::vector<ISerialNrScreen::TSerialItem> items;
    for (const TInvoicePositions::TSerial &s : VTItems.Serials(VTItems.Row(row).Id()))
        items.emplace_back(s.sernr, s.selected);
    // The handler finds its position by this id, because a row index could point to another
    // position by the time the user applies.
    const int id = VTItems.Row(row).Id();
    QPointer<TInvoiceDetailFr> self(this);
    // The apply handler needs the screen to read the ticks back, but the screen exists only once
    // it has been opened. This shared slot is filled at that point and read by the handler later.
    auto screen = std::make_shared<ISerialNrScreen *>(nullptr);
    OpenOther<ISerialNrScreen>(
            kSerialNrScreen, [items, menge, self, id, screen](ISerialNrScreen &s) {
                *screen = &s;
                s.Init(items, menge);
                s.SetOnApply([self, id, screen](QObject *) {
                    if (!self || !*screen)
                        return;
                    // The position keeps the ticked numbers only, and as many pieces.
                    const std::unique_ptr<TArtikelList> list
                            = self->VTItems.Dataset2Artikeln(self->fProjektNr);
                    for (int i = 0; i < list->Count(); ++i) {
                        auto *a = dynamic_cast<TArtikelItem *>((*list)[i]);
                        if (!a || a->id().toInt() != id)
                            continue;
                        // ReFillSers reports the number of kept serials through count, which then
                        // becomes the quantity. With 3 pieces and 2 ticked numbers the position
                        // ends with 2 pieces, and the check in FirstIncorrectSerialItem passes.
                        int count = 0;
                        (*screen)->ReFillSers(*a, count, false);
                        a->SetMenge(count);
                    }
                    self->VTItems.ArtikelList2Dataset(*list, self->SessionStaff());
                    self->FillList();
                    Host().CloseFree();
                    self->UpdatePricesAndSums();
                });
            });
}

// Second stage of the save, reached from the popover or directly from SaveForm with an invalid
// variant. It stores the terms and then either asks for the external number or saves at once.
void TInvoiceDetailFr::PaymentSelected(const QVariant &payment, const QString &name)
{
    Q_UNUSED(name);
    if (fsubmitting)
        return;
    mvPayment->hide();
    // Stored in a member because the question for the external number may come in between, and
    // SaveBeleg reads it only afterwards. A null or invalid variant clears terms left from an
    // earlier attempt.
    fzbnr = payment.isNull() || !payment.isValid() ? std::nullopt
                                                   : std::optional<int>(payment.toInt());
    fExistRueckRech = false;
    if (IsExtBelegNrRequired()) {
        auto *frame = new TInvoiceDataFr(foptPanel->ROptContainer);
        frame->SetExtBelegNr(FExtBelegNr);
        QPointer<TInvoiceDataFr> edit(frame);
        PnlLeftOptions->show();
        // The save pauses here and continues only from this handler. If the option is left without
        // confirming, nothing is sent. Should the input frame be gone, the number known so far is
        // kept.
        foptPanel->ShowOption(frame, [this, edit] {
            if (fsubmitting)
                return;
            // Any text is taken, also an empty one.
            FExtBelegNr = edit ? edit->GetExtBelegNr() : FExtBelegNr;
            foptPanel->Close();
            SaveFormInner();
        });
        return;
    }
    SaveFormInner();
}

// A rule applies when one position meets all its parts. With belegartnr 3, lieferart 1 and
// extbelegnrabfragen 1, the number is asked for if ftyp is 3 and at least one position has
// delivery type 1. A document without positions, or an empty rule list, never asks.
bool TInvoiceDetailFr::IsExtBelegNrRequired() const
{
    if (!FIsExtBelegNrRequired)
        return false;
    for (const TExtBelegNrRule &rule : fextRules)
        for (int i = 0; i < VTItems.Count(); ++i) {
            const TArtikelItem *a = VTItems.Row(i).Artikel();
            if (a && rule.belegartnr == int(ftyp) && rule.lieferart == int(a->LieferArtTyp())
                && rule.extbelegnrabfragen == 1)
                return true;
        }
    return false;
}

// Edits the external number on its own, with no save following. Unchanged text ends without a
// server call.
void TInvoiceDetailFr::ShowExtBelegNr()
{
    auto *frame = new TInvoiceDataFr(foptPanel->ROptContainer);
    frame->SetExtBelegNr(FExtBelegNr);
    QPointer<TInvoiceDataFr> edit(frame);
    PnlLeftOptions->show();
    foptPanel->ShowOption(frame, [this, edit] {
        // The text is read before the panel closes, because the input frame belongs to the panel's
        // container.
        const QString text = edit ? edit->GetExtBelegNr() : FExtBelegNr;
        foptPanel->Close();
        if (text == FExtBelegNr)
            return;
        FExtBelegNr = text;
        // A saved document takes the number at once; an editable one with its next save.
        if (GetIsReadOnly() && fAUftragNR)
            Call<bool>(
                    [nr = *fAUftragNR, text](int) {
                        ClientModule2->GetVerkaufMethodsDMClient()->UpdateExtBelegNr(nr, text);
                        return std::make_unique<bool>(true);
                    },
                    {}, QString());
    });
}

void TInvoiceDetailFr::SaveFormInner()
{
    SaveBeleg();
}

// Takes a snapshot of the document on the GUI thread and sends it in one call. When a
// recalculation is outstanding only this step is repeated, not the questions before it, since the
// terms and the external number are already kept in members.
void TInvoiceDetailFr::SaveBeleg()
{
    // Something may have been changed while the terms were picked; the save sends the priced
    // document.
    if (fsubmitting || WaitForRecalc(&TInvoiceDetailFr::SaveBeleg))
        return;
    // Set before the call starts, so that further presses and late popover answers return early
    // until the server has answered.
    fsubmitting = true;
    auto in = std::make_shared<TSaveInput>();
    in->belegart = int(ftyp);
    in->positions = VTItems.Dataset2Artikeln(fProjektNr);
    in->kundnr = fKundeNr;
    in->datum = fDatum;
    in->nettobeleg = fBruttoNetto;
    in->info = LComment->text();
    in->zbnr = fzbnr;
    in->belegrabatt = fbelegrabatt;
    in->belegrabatttyp = fbelegrabatttyp;
    in->editrechnr = fAUftragNR;
    in->belegrabattbez = fbelegrabattstr;
    in->repnr = frepnr;
    in->betreff = editBetreff->text();
    in->extbelegnr = FExtBelegNr;
    in->faktrechnr = fAuftragNrFakturierung;
    // The lambda shares ownership of the input, so the data outlives this method while the worker
    // is using it.
    Call<int>([in](int) { return std::make_unique<int>(SaveCall(*in)); },
              [this](int *nr) {
                  // The submit state ends before anything else in both answers, so neither the
                  // follow-ups nor the error message find the editor still locked. Without a
                  // number the follow-ups are left out.
                  EndSubmit();
                  if (nr)
                      SaveDone(*nr);
              },
              [this](const Exception &e) {
                  // Nothing was saved: the document stays as it is on the screen.
                  EndSubmit();
                  ExceptionHandling(e);
              },
              QString());
}

void TInvoiceDetailFr::SaveDone(int nr)
{
    // Must come before any later save: the reference to the invoiced order has been sent with this
    // one and would otherwise go along again.
    ResetFakturierungParams();
    SetAuftragNr(nr);
    lblInvoiceNr->show();
    // The follow-ups run side by side; only the customer-data check leads to the last step,
    // after the photos when there are any. A batch the photo panel started already ends in
    // that check itself.
    const IDocumentView *photos = AttachmentView();
    // Three cases: a running upload starts nothing here, new photos are sent first, and no photos
    // or no photo view leads directly to the check. Starting the check beside a running upload
    // would reach the last step twice.
    if (!AttachmentsUploading()) {
        if (photos && photos->NewImagesCount() > 0)
            SaveAttachments(nr);
        else
            TestP4PVoraussetzung(nr);
    }
    // Does nothing unless an appointment was kept in fServiceTerminNr. The last step doesn't wait
    // for its result.
    SaveServiceTermin(nr);
    SaveProjektVerlinkung();
}

// Asks the server whether customer data is still owed for the document. A no goes directly to
// SaveBelegFinished, a yes first shows the notice, and a missing answer stops the chain.
void TInvoiceDetailFr::TestP4PVoraussetzung(int nr)
{
    Call<bool>(
            [nr](int) {
                return std::make_unique<bool>(
                        ClientModule2->GetVerkaufMethodsDMClient()->IsP4PVoraussetzung(nr));
            },
            [this, nr](bool *ask) {
                if (!ask)
                    return;
                if (!*ask) {
                    SaveBelegFinished(nr);
                    return;
                }
                // The user may close the notice much later, when the editor could already be gone;
                // then the last step is dropped.
                QPointer<TInvoiceDetailFr> self(this);
                Questions().ShowMessage(
                        QStringLiteral("Für den Beleg müssen noch Kundendaten übermittelt werden. "
                                       "Bitte erfassen Sie diese in Velkora über Beleg bearbeiten "
                                       "nach."),
                        [self, nr] {
                            if (self)
                                self->SaveBelegFinished(nr);
                        });
            },
            QString());
}

// The last step of the chain. A new document is handed to fOnInvoiceCreated, which decides what
// comes next. Otherwise, if FOnEditingFinished is set, the editor leaves edit mode and loads the
// saved document again. With neither handler set the screen stays as it is.
void TInvoiceDetailFr::SaveBelegFinished(int nr)
{
    // The flag stays set: every later save of an invoice or order asks again.
    if (FHasWertgarantieWeb && (ftyp == TVerkaufTyp::vtRechnung || ftyp == TVerkaufTyp::vtAuftrag))
        MakeWertgarantieWebRequest();
    if (!fIsEditMode && fOnInvoiceCreated) {
        fOnInvoiceCreated(nr);
    } else if (FOnEditingFinished) {
        // Cleared before the handler is called, so the handler already finds the editor out of
        // edit mode.
        fIsEditMode = false;
        FOnEditingFinished();
        Init(nr, TInitMode::imNormal, ftyp, FInitFromTyp);
    }
}

// With the number emptied, the next SaveBeleg sends a null as faktrechnr.
void TInvoiceDetailFr::ResetFakturierungParams()
{
    fIsFakturierung = false;
    fAuftragNrFakturierung.reset();
}
