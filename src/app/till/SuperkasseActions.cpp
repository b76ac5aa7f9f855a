// The till's function keys: the value page for a position's quantity, price and discounts,
// deleting, the sale-wide and document discounts, customer and salesperson, cancelling, saving as
// a document, loading a document into the basket and handing the basket to a cash lane.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SumupPay.h"
#include "app/till/SuperkassePopupFr.h"
#include "doors/customers/CustomersDoor.h"
#include "doors/sales/SalesDoor.h"
#include "framework/DayNumber.h"
#include "gui/blocks/input/PopupEditF.h"
#include "gui/components/ListView.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/UserQuestions.h"
#include "shared/BaseTypes.h"
#include "shared/VerkaufDSShared.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include <map>

namespace {

// Carries the document number from the work callback of Call to the success callback. The success
// handlers below do not read the number; that the call came back without an exception is their
// signal to end the sale.
struct TSavedBeleg
{
    int rechnr = 0;
};

// The boxes are made as temporaries inside the argument list of a server call. They live until
// that whole call expression ends, so the raw pointer from get() stays valid for the length of the
// call and must not be kept beyond it.
std::unique_ptr<TNullableInteger> BoxInt(const QVariant &value)
{
    return std::make_unique<TNullableInteger>(value);
}

std::unique_ptr<TNullableDouble> BoxDouble(const QVariant &value)
{
    auto d = std::make_unique<TNullableDouble>();
    // A null variant is not handed to SetAsVariant; the box then keeps the state its default
    // constructor gave it.
    if (!value.isNull())
        d->SetAsVariant(value);
    return d;
}

// A document loaded by number, with what the till takes from it.
struct TLoadedBeleg
{
    // Made up front, so that the work callback in BelegFound can pass its fields straight to the
    // server call as output parameters.
    std::unique_ptr<TVerkaufObj> obj = std::make_unique<TVerkaufObj>();
    int nettoauftrag = 0;
};

} // namespace

void TSuperkasseFr::PlainMessage(const QString &text)
{
    Questions().ShowMessage(text, QString());
}

void TSuperkasseFr::InfoMessage(const QString &text)
{
    Questions().ShowMessage(text, QStringLiteral("Info"));
}

// --- Dispatch ----------------------------------------------------------------------------------

void TSuperkasseFr::ActionEventClick(const QString &key)
{
    // An unknown key yields null here; then nothing happens except that the input line is cleared.
    const TSchemeRules::TKey *found = fSchemeRenderer->Rules().Find(key);
    // While a document is being saved the sale is no longer the cashier's to change.
    if (found && !fSaving) {
        using TOperation = void (TSuperkasseFr::*)();
        // Built once, at the first key press. It holds the operations that take no argument; those
        // that need a discount kind or a document type are compared by name below, because a plain
        // member pointer cannot carry the value.
        static const std::map<QString, TOperation> operations = {
                {QStringLiteral("AMengeAendern"), &TSuperkasseFr::DoMengeAendern},
                {QStringLiteral("APreisAendern"), &TSuperkasseFr::DoPreisAendernAction},
                {QStringLiteral("APositionRabattProc"), &TSuperkasseFr::DoPositionRabattProc},
                {QStringLiteral("APositionRabattW"), &TSuperkasseFr::DoPositionRabattW},
                {QStringLiteral("APositionLoeschen"), &TSuperkasseFr::DoPosLoeschen},
                {QStringLiteral("AKunde"), &TSuperkasseFr::DoKundeSearch},
                {QStringLiteral("AGesamtRabattProc"), &TSuperkasseFr::DoGesamtRabattProc},
                {QStringLiteral("AGesamtRabattW"), &TSuperkasseFr::DoGesamtRabattW},
                {QStringLiteral("ABelegabbruch"), &TSuperkasseFr::DoBelegabbruch},
                {QStringLiteral("APosVerkaufer"), &TSuperkasseFr::DoPosVerkaufer},
                {QStringLiteral("ABelegAendern"), &TSuperkasseFr::DoBelegAppend},
                {QStringLiteral("ACashLane"), &TSuperkasseFr::DoCashLane},
        };
        // A key without an action gets an empty name, matches no entry and ends at the message in
        // the last branch.
        const QString name = found->handyaction ? found->handyaction->Name : QString();
        if (const auto it = operations.find(name); it != operations.end())
            (this->*(it->second))();
        else if (name == QLatin1String("ABelegRabattW"))
            DoBelegRabatt(int(TBelegrabattTyp::brtAbs));
        else if (name == QLatin1String("ABelegRabattProc"))
            DoBelegRabatt(int(TBelegrabattTyp::brtProz));
        else if (name == QLatin1String("AAuftrag"))
            SaveBeleg(int(TVerkaufTyp::vtAuftrag));
        else if (name == QLatin1String("AAngebot"))
            SaveBeleg(int(TVerkaufTyp::vtAngebot));
        else if (name == QLatin1String("Arechnung"))
            SaveBeleg(int(TVerkaufTyp::vtRechnung));
        else
            PlainMessage(QStringLiteral("Not implemented action yet!"));
    }
    // Reached on every path, also for an unknown key or while a save is running.
    Einput->clear();
}

// --- Value page --------------------------------------------------------------------------------

void TSuperkasseFr::DoAmountAction(const QString &aCaption, TAmountCallback callb)
{
    // A value left over from the previous use of the page would otherwise be offered for the new
    // purpose.
    SuperkassePopupFr1->Clear();
    Text3->setText(aCaption);
    famountcallback = std::move(callb);
    // The page opens only with a row selected in the list. This holds for the sale-wide and
    // document discounts as well, since they come through here too.
    if (lvData->SelectedIndex() >= 0)
        TabControl1->setCurrentWidget(tiValInsertNew);
}

void TSuperkasseFr::RMengeApplyClick()
{
    double value = 0;
    // An unreadable value leaves the page open and the callback in place, so the cashier can
    // correct the entry and apply again.
    if (!SuperkassePopupFr1->TryGetValue(value))
        return;
    // Cleared before the callback runs, so that the check further down sees only what this
    // callback set. A new quantity leaves it false and the prices are recalculated here; a
    // sale-wide discount sets it to true and the recalculation is skipped.
    fApplySentItsOwn = false;
    // The callback is taken out of the member before it runs. A second click on apply therefore
    // finds nothing to run, and a callback that installed a successor would not have it wiped
    // afterwards.
    if (TAmountCallback callback = std::exchange(famountcallback, nullptr))
        callback(value);
    // A sale-wide discount is worked out by its own server call, whose answer is the new
    // basket; a recalculation beside it could overwrite it with the basket before the discount.
    if (!std::exchange(fApplySentItsOwn, false))
        UpdatePricesAndSums();
    ShowMainPage();
}

void TSuperkasseFr::RMengeCancelClick()
{
    // Dropping the callback is what cancels: the basket is written only from within it, so nothing
    // has to be undone.
    famountcallback = nullptr;
    ShowMainPage();
}

void TSuperkasseFr::DoPositionAmount(const QString &caption,
                                     std::function<void(MemTable &, double)> cb)
{
    // The id is read from the current record just below, so there must be a selected article
    // first.
    if (!IsArtikelSelected())
        return;
    // The row is found again by its id: a recalculation may rebuild the rows while the page is
    // open.
    const QVariant id = fbasket.vtItems.FieldByName(QStringLiteral("id")).AsVariant();
    // Runs later, from RMengeApplyClick. The id and the field writer are held by value, because
    // this method has long returned by then.
    DoAmountAction(caption, [this, id, cb = std::move(cb)](double value) {
        MemTable &t = fbasket.vtItems;
        // If the row was deleted in the meantime the value is dropped without a message.
        if (!t.Locate(QStringLiteral("id"), id))
            return;
        // The writer fills in its fields between Edit and Post, so it must neither move the cursor
        // nor post itself. The list is redrawn after Post, and the prices follow in
        // RMengeApplyClick once this callback has returned.
        t.Edit();
        cb(t, value);
        t.Post();
        BasketChanged();
        RefreshListView();
    });
}

// Tells whether the current row may get another quantity. It may not when some other row points to
// it through "related" and has a "zuordnr", which marks that row as its insurance. The cashier is
// told of a refusal here, so callers simply return.
bool TSuperkasseFr::MengeCanBeChanged()
{
    MemTable &t = fbasket.vtItems;
    // The search below walks the shared table and moves its cursor. The record number is kept and
    // restored, because the caller goes on to read the id of the current row.
    const int current = t.RecNo();
    const QVariant id = t.FieldByName(QStringLiteral("id")).AsVariant();
    bool insured = false;
    // Stops after the first match; one insurance is enough to refuse.
    for (t.First(); !t.Eof() && !insured; t.Next())
        insured = t.FieldByName(QStringLiteral("related")).AsVariant() == id
                  && !t.FieldByName(QStringLiteral("zuordnr")).IsNull();
    t.SetRecNo(current);
    if (insured)
        PlainMessage(QStringLiteral("Änderung aufgrund einer Versicherung nicht möglich"));
    return !insured;
}

void TSuperkasseFr::DoMengeAendern()
{
    // The order matters: the second check reads the id of the current row and so needs a selected
    // article. Both run before the page opens, so the cashier does not type a value in vain.
    if (!IsArtikelSelected() || !MengeCanBeChanged())
        return;
    DoPositionAmount(QStringLiteral("Menge"), [](MemTable &t, double value) {
        t.FieldByName(QStringLiteral("menge")).SetAsFloat(value);
    });
}

void TSuperkasseFr::DoPreisAendernAction()
{
    DoPositionAmount(QStringLiteral("Preis ändern"), [](MemTable &t, double value) {
        t.FieldByName(QStringLiteral("preis")).SetAsFloat(value);
        // Set in the same edit as the price, so this key never stores a typed price without the
        // mark.
        t.FieldByName(QStringLiteral("prizechanged")).SetAsBoolean(true);
    });
}

void TSuperkasseFr::DoPositionRabattProc()
{
    DoPositionAmount(QStringLiteral("Rabatt (%)"), [](MemTable &t, double value) {
        // The flag and the number belong together: the flag says that "rabatt" is to be read as a
        // percentage.
        t.FieldByName(QStringLiteral("isprozrabatt")).SetAsBoolean(true);
        t.FieldByName(QStringLiteral("rabatt")).SetAsFloat(value);
    });
}

void TSuperkasseFr::DoPositionRabattW()
{
    DoPositionAmount(QStringLiteral("Rabatt (€)"), [this](MemTable &t, double value) {
        // The amount becomes a percentage of the unit price, which a price of 0 does not have.
        const double preis = t.FieldByName(QStringLiteral("preis")).AsFloat();
        // Returning here leaves the fields untouched and avoids the division by zero below. The
        // surrounding callback still posts the unchanged row.
        if (preis == 0) {
            PlainMessage(QStringLiteral(
                    "Bei einem Preis von 0 kann kein Rabatt in Euro gegeben werden."));
            return;
        }
        t.FieldByName(QStringLiteral("isprozrabatt")).SetAsBoolean(true);
        // An amount of 5 on a price of 20 is stored as 100 * 5 / 20 = 25 percent. The quantity is
        // not part of the sum, so the amount typed is meant per unit. The percent flag above is
        // therefore true although euros were entered.
        t.FieldByName(QStringLiteral("rabatt")).SetAsFloat(100.0 * value / preis);
    });
}

void TSuperkasseFr::DoPosLoeschen()
{
    const int index = lvData->SelectedIndex();
    if (index < 0)
        return;
    // Takes the list's index, which counts from 0, unlike the record numbers of the table.
    DeleteRecord(index);
    UpdatePricesAndSums();
}

// --- Sale-wide and document discounts ------------------------------------------------------------

void TSuperkasseFr::DoGesamtRabatt(bool prozent, const QString &caption)
{
    DoAmountAction(caption, [this, prozent](double value) {
        // The rows are not touched here. The discount is queued for the server, and the flag that
        // follows tells RMengeApplyClick not to start a recalculation of its own.
        QueueGesamtRabatt(prozent, value);
        fApplySentItsOwn = true;
    });
}

void TSuperkasseFr::DoGesamtRabattProc()
{
    DoGesamtRabatt(true, QStringLiteral("Gesamt Rabatt (%)"));
}

void TSuperkasseFr::DoGesamtRabattW()
{
    DoGesamtRabatt(false, QStringLiteral("Gesamt Rabatt (€)"));
}

void TSuperkasseFr::DoBelegRabatt(int typ)
{
    // Any kind other than the percentage gets the euro caption.
    const QString caption = typ == int(TBelegrabattTyp::brtProz)
                                    ? QStringLiteral("Beleg Rabatt (%)")
                                    : QStringLiteral("Beleg Rabatt (€)");
    // Only stores the discount and its kind, which SaveBeleg later sends along with the document.
    // Both are set when the value is applied, so cancelling the page keeps the former pair intact.
    DoAmountAction(caption, [this, typ](double value) {
        fbelegrabatt = value;
        fbelegrabatttyp = typ;
    });
}

// --- Customer and salesperson --------------------------------------------------------------------

void TSuperkasseFr::DoKundeSearch()
{
    // The picker may still answer after the till screen is gone. The guarded pointer is null by
    // then and the answer is ignored.
    QPointer<TSuperkasseFr> self(this);
    OpenKundenPicker(Host(), [self](IKundenSucheScreen &picker) {
        picker.SetOnSelectedEvent([self](const TKundeData &kunde) {
            if (self)
                self->KundeSelected(kunde);
        });
        picker.SetReturnNewKundeImmediately(true);
        picker.InitSearch(QString(), false);
    });
}

void TSuperkasseFr::LKundeClick()
{
    DoKundeSearch();
}

void TSuperkasseFr::KundeSelected(const TKundeData &akund)
{
    // Checked before anything is changed, so refusing a blocked customer leaves the former
    // customer and receipt contacts in place.
    if (akund.sperre) {
        InfoMessage(QStringLiteral("Kunde ist gesperrt!"));
        return;
    }
    sum->SetReceiptEmail(akund.email);
    sum->SetReceiptMobil(akund.tel);
    // Set before the prices are recalculated, so that whatever reads the number on the way already
    // finds the new customer.
    fKundeNr = akund.nr;
    LoadCustomerData(akund.nr);
    UpdatePricesAndSums();
}

void TSuperkasseFr::DoPosVerkaufer()
{
    const int index = lvData->SelectedIndex();
    // The list and the table are separate, so the index is checked against both ends before it is
    // used as a record position.
    if (index < 0 || index >= fbasket.vtItems.RecordCount())
        return;
    // The list counts from 0 and the table from 1: index 2 is record 3.
    fbasket.vtItems.SetRecNo(index + 1);
    const QVariant id = fbasket.vtItems.FieldByName(QStringLiteral("id")).AsVariant();
    QPointer<TSuperkasseFr> self(this);
    // Opened with the access check, as every other opener of the staff search.
    Host().Open<ISearchScreen>(kPersonalSucheScreen, [self, id](ISearchScreen &s) {
        // The staff screen offers its selection event through a second interface. A screen without
        // it is left alone, with neither a handler nor a search started.
        auto *picker = dynamic_cast<IPersonalSucheScreen *>(&s);
        if (!picker)
            return;
        // The cursor may have moved while the search was open. Locate both checks that the row
        // still exists and puts the cursor back on it, which PosVerkauferFound relies on.
        picker->SetOnSelectedEvent([self, id](const TPersonalData &data) {
            if (self && self->fbasket.vtItems.Locate(QStringLiteral("id"), id))
                self->PosVerkauferFound(data);
        });
        s.InitSearch(QString(), false);
    });
}

// Writes to the current record, so the caller must have positioned the table. Only the two
// salesperson fields change, hence no recalculation of prices follows.
void TSuperkasseFr::PosVerkauferFound(const TPersonalData &adata)
{
    MemTable &t = fbasket.vtItems;
    if (t.IsEmpty() || t.RecNo() < 1)
        return;
    t.Edit();
    t.FieldByName(QStringLiteral("PosVerkaufer")).SetAsInteger(adata.nr);
    t.FieldByName(QStringLiteral("PosVerkauferName")).SetAsString(adata.komplettname);
    t.Post();
    BasketChanged();
    RefreshListView();
}

// --- The basket as a whole ---------------------------------------------------------------------

void TSuperkasseFr::DoBelegabbruch()
{
    // Nothing of the old basket may come back: changes still waiting or away are dropped.
    DropServerChanges();
    // Cleared only after the pending changes were dropped; the other way round, a late answer
    // could fill the emptied basket again.
    fbasket.Clear();
    RefreshListView();
    UpdatePricesAndSums();
}

// The server keeps no document without positions; the cashier hears why at once.
bool TSuperkasseFr::BasketHasPositions()
{
    if (!fbasket.vtItems.IsEmpty())
        return true;
    InfoMessage(QStringLiteral("Der Warenkorb ist leer."));
    return false;
}

// Stores the basket as a document of the given type, a TVerkaufTyp passed as int. The data is
// gathered first, then the server call runs, and one of the two handlers ends the save.
void TSuperkasseFr::SaveBeleg(int belegart)
{
    if (fKundeNr.isNull()) {
        InfoMessage(QStringLiteral("Kunde ist leer."));
        return;
    }
    if (!BasketHasPositions())
        return;
    // Set only after both checks have passed. An early return behind this line would leave the
    // function keys locked, since only the two handlers below reset it.
    fSaving = true;
    // The server call works on this list instead of the live basket. Shared ownership keeps it
    // alive for as long as a copy of the work callback exists.
    auto positions = std::shared_ptr<TArtikelList>(fbasket.Dataset2Artikeln(fstaff));
    // The members are copied into locals because the work callback captures by value. Naming a
    // member inside it would capture the screen itself instead of the value at this moment.
    const QVariant kunde = fKundeNr;
    const QVariant belegrabatt = fbelegrabatt;
    const QVariant repnr = frepnr;
    const QVariant auftrag = fAUftragNR;
    const double datum = fDatum;
    const int netto = fBruttoNetto;
    const int rabatttyp = fbelegrabatttyp;
    const QString rabattstr = fbelegrabattstr;
    Call<TSavedBeleg>(
            [=](int) {
                auto r = std::make_unique<TSavedBeleg>();
                // These stay empty: a document saved this way carries no payments, vouchers,
                // coupons or deposit. The call takes their addresses, so they must outlive it.
                const TZahlungList payments;
                const TGutscheinList vouchers;
                const TCouponList coupons;
                const TAnzahlung anzahlung;
                r->rechnr = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                        belegart, positions.get(), BoxInt(kunde).get(), datum, netto, QString(),
                        BoxInt(QVariant()).get(), BoxDouble(belegrabatt).get(), rabatttyp,
                        BoxInt(auftrag).get(), rabattstr, BoxInt(repnr).get(), QString(), &payments,
                        false, QString(), &TNullableInteger::NullNullableInt(),
                        &TNullableInteger::NullNullableInt(), &vouchers, &coupons, &anzahlung,
                        &TNullableInteger::NullNullableInt());
                return r;
            },
            [this](TSavedBeleg *) {
                // Only success ends the sale. The error handler below merely unlocks the keys and
                // reports, which leaves the basket for another try.
                fSaving = false;
                EndSale();
            },
            [this](const Exception &e) {
                fSaving = false;
                ExceptionHandling(e);
            },
            QStringLiteral("BelegAnlegen"));
}

void TSuperkasseFr::DoBelegAppend()
{
    QPointer<TSuperkasseFr> self(this);
    Host().Open<IRechSuche>(kRechSucheScreen, [self](IRechSuche &search) {
        search.SetOnSelectedItem([self](QObject *, int rechnr) {
            if (self)
                self->BelegFound(rechnr);
        });
        search.Init();
    });
}

void TSuperkasseFr::BelegFound(int rechnr)
{
    // The search is closed only while it is still the screen in front; otherwise CloseFree would
    // take away a different one.
    if (TServicesFr *current = Host().CurrentFrame();
        current
        && QLatin1String(current->metaObject()->className()) == kRechSucheScreen.ClassName())
        Host().CloseFree();
    // The basket stays until the document is there: a failed load loses nothing.
    Call<TLoadedBeleg>(
            [rechnr](int) {
                auto r = std::make_unique<TLoadedBeleg>();
                TVerkaufObj &o = *r->obj;
                // The nullable results arrive in locals and are moved into the object after the
                // call.
                std::unique_ptr<TNullableInteger> kundnr;
                std::unique_ptr<TNullableDouble> belegrabatt;
                std::unique_ptr<TNullableInteger> repnr;
                std::unique_ptr<TNullableInteger> projektnr;
                QString belegrabattbez;
                // This text, like the return flag and the external number below, is received
                // because the call demands it; it is not taken over into the till.
                QString belegbetreff;
                bool existrueckrech = false;
                QString extbelegnr;
                ClientModule2->GetVerkaufMethodsDMClient()->VerkaufInfo(
                        rechnr, kundnr, o.datum, o.resArtList, o.resNetto, o.resBrutto, o.rohertrag,
                        o.db, o.aufschlag, o.resVATList, r->nettoauftrag, o.belegart, o.info,
                        belegrabatt, o.belegrabatttyp, belegrabattbez, repnr, belegbetreff,
                        existrueckrech, o.zuzahlen, extbelegnr, projektnr, o.erledigt);
                o.kundnr = std::move(kundnr);
                o.belegrabatt = std::move(belegrabatt);
                o.repnr = std::move(repnr);
                o.projektnr = std::move(projektnr);
                o.belegrabattstr = belegrabattbez;
                return r;
            },
            [this](TLoadedBeleg *loaded) {
                TVerkaufObj &o = *loaded->obj;
                // The loaded document replaces the basket: what was still on its way for the
                // old one no longer applies.
                DropServerChanges();
                fBruttoNetto = loaded->nettoauftrag;
                const QVariant kunde = TNullableInteger::AsVariantOf(o.kundnr.get());
                // A document without a customer leaves the one already chosen in place.
                if (!kunde.isNull()) {
                    fKundeNr = kunde;
                    LoadCustomerData(kunde.toInt());
                }
                if (o.belegrabatt && !o.belegrabatt->GetAsVariant().isNull())
                    fbelegrabatt = o.belegrabatt->GetAsVariant();
                if (const QVariant rep = TNullableInteger::AsVariantOf(o.repnr.get());
                    !rep.isNull())
                    frepnr = rep;
                fbelegrabatttyp = o.belegrabatttyp;
                fbelegrabattstr = o.belegrabattstr;
                // SaveBeleg sends this date, so saving the loaded document again uses the
                // document's own date.
                fDatum = o.datum;
                // Comes after the header values above, so that they are in place when the
                // positions are taken over.
                DoWithVerkaufObj(o);
                tcInner->setCurrentWidget(tiMainInner);
            },
            QStringLiteral("VerkaufInfo"));
}

// --- Cash lane ---------------------------------------------------------------------------------

void TSuperkasseFr::DoCashLane()
{
    if (!BasketHasPositions())
        return;
    // With a customer chosen, the name on the screen serves as the text for the cash lane. Without
    // one the cashier is asked, and an empty answer hands nothing over.
    if (!fKundeNr.isNull()) {
        CashLaneBetreff(txtKunde1->text());
        return;
    }
    auto *popup = new TPopupEditF(this); // frees itself when closed
    popup->Init(nullptr, false);
    QPointer<TSuperkasseFr> self(this);
    popup->SetOnGetStrVal([self](const QString &text) {
        if (self && !text.isEmpty())
            self->CashLaneBetreff(text);
    });
    popup->Show();
    popup->Edit1->setFocus();
}

void TSuperkasseFr::CashLaneBetreff(const QString &aText)
{
    // The function key was checked when it was pressed, but the popup can be answered much later.
    // A save begun in between must not be joined by a second one.
    if (fSaving)
        return;
    fSaving = true;
    auto positions = std::shared_ptr<TArtikelList>(fbasket.Dataset2Artikeln(fstaff));
    const QVariant kunde = fKundeNr;
    Call<TSavedBeleg>(
            [=](int) {
                auto r = std::make_unique<TSavedBeleg>();
                // The customer may be null here, unlike in SaveBeleg: a basket can go to the lane
                // with just the text typed by the cashier.
                r->rechnr = ClientModule2->GetVerkaufMethodsDMClient()->SaveCashLine(
                        BoxInt(kunde).get(), aText, positions.get(),
                        &TNullableInteger::NullNullableInt(), nullptr);
                return r;
            },
            [this](TSavedBeleg *) {
                fSaving = false;
                EndSale();
            },
            [this](const Exception &e) {
                fSaving = false;
                ExceptionHandling(e);
            },
            QStringLiteral("SaveCashLine"));
}
