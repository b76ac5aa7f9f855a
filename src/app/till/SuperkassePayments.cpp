// The till's payments: the cash keys, the payment page, the card payment, the payment list, the
// paid invoice at the end of a sale and its receipt.

#include "app/till/SuperkasseFr.h"

#include "api/ClientModule2.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SumupPay.h"
#include "app/till/SuperkassePopupFr.h"
#include "framework/DayNumber.h"
#include "framework/Exception.h"
#include "gui/components/ListView.h"
#include "gui/framework/UserQuestions.h"
#include "shared/VerkaufDSShared.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Roles under which each line of LBZahlung keeps its data: the kind tells the lines apart when
// they are updated or removed, the detail is the amount, and the account number separates lines of
// kind konto.
constexpr int kKindRole = Qt::UserRole;
constexpr int kDetailRole = Qt::UserRole + 1;
constexpr int kKontoRole = Qt::UserRole + 2;

// Carries the KontoInfo rows from the server call to its answer handler, which only borrows them
// through a raw pointer.
struct TKontoRows
{
    std::unique_ptr<MemTable> rows;
};

// Carries the new document's number back from saving. DoBonDruck has no result to report and
// returns one with rechnr still 0.
struct TPaidBeleg
{
    int rechnr = 0;
};

// An amount as plain number text, as the account lines show it.
QString PaymentNumber(double value)
{
    // With a German locale 1234.5 becomes "1234,5", without a group separator, and 5 stays "5"
    // without decimals.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString TSuperkasseFr::ZahlShowTypeCaption(TZahlShowType kind)
{
    switch (kind) {
    case TZahlShowType::gesamt:
        return QStringLiteral("Gesamtsumme");
    case TZahlShowType::nichtbezahlt:
        return QStringLiteral("Nicht bezahlt");
    case TZahlShowType::konto:
        return QString(); // each account line shows its account's caption
    case TZahlShowType::cashback:
        return QStringLiteral("Rückgeld");
    case TZahlShowType::vat:
        return QString(); // each VAT line shows its rate
    }
    return QString();
}

// --- Cash keys and the payment page --------------------------------------------------------------

void TSuperkasseFr::BarEventClick(const QString &key)
{
    // While a document is being saved no further payment is taken.
    if (fSaving)
        return;
    // An unknown key leaves before currZahlung is touched.
    const TSchemeRules::TKey *found = fSchemeRenderer->Rules().Find(key);
    if (!found)
        return;
    currZahlung.kontobez = found->kontobez;
    // A key that says nothing about change allows it; only an explicit false forbids it.
    currZahlung.barzurueckmoeglich
            = found->barzurueckmoeglich.isNull() || found->barzurueckmoeglich.toBool();
    // The key's own cash account wins over the main one. With barkonto null and hauptbarkonto 1000
    // the payment goes to 1000; with both null the payment page does not open.
    const QVariant konto = !found->barkonto.isNull() ? found->barkonto : found->hauptbarkonto;
    if (konto.isNull()) {
        PlainMessage(QStringLiteral("Hauptbarkonto ist leer!"));
        return;
    }
    currZahlung.kontonr = konto.toInt();
    NavigateToZahlung();
}

void TSuperkasseFr::NavigateToZahlung()
{
    lblPaymentCaption->setText(currZahlung.kontobez);
    // The open amount is the default, so confirming without typing pays exactly what is still
    // owed.
    SuperkassePopupFr2->Init(fZahlungen.NotPaidSum());
    // There is one payment list widget. Adding it to this layout moves it here from its former
    // place, so both pages show the same lines.
    RPaymentSum->layout()->addWidget(LBZahlung);
    TabControl1->setCurrentWidget(tiPaymentInsert);
}

void TSuperkasseFr::RPaymentInsertCancelClick()
{
    ShowMainPage();
}

void TSuperkasseFr::RPaymentInsertClick()
{
    // One amount at a time: a second tap while the account is looked up or the card terminal
    // has the amount would book it twice.
    if (fPaymentBusy || fSaving || sum->Waiting())
        return;
    double value = 0;
    if (!SuperkassePopupFr2->TryGetValue(value))
        return;
    fPaymentBusy = true;
    // Copied so that the lookup works with its own value and does not reach into the form.
    const int konto = currZahlung.kontonr;
    Call<TKontoRows>(
            [konto](int) {
                auto r = std::make_unique<TKontoRows>();
                r->rows = ClientModule2->GetVerkaufMethodsDMClient()->KontoInfo(konto);
                return r;
            },
            [this, value](TKontoRows *info) {
                // Released before either branch. From here a card payment relies on sum->Waiting()
                // to hold back a second tap.
                fPaymentBusy = false;
                MemTable *rows = info->rows.get();
                bool card = false;
                // No rows, a missing field or a null all count as no card account, and the amount
                // is booked at once.
                if (rows && rows->RecordCount() > 0) {
                    rows->First();
                    const MemField *f = rows->FindField(QStringLiteral("AUTOTELECASHUEBER"));
                    card = f && !f->IsNull() && f->AsBoolean();
                }
                if (!card) {
                    BetragInserted(value);
                    return;
                }
                // The card result arrives in SumupPaymentDone with only a success flag, so the
                // amount has to be kept here until then.
                fsumupval = value;
                try {
                    sum->Pay(QString(), value);
                } catch (const Exception &e) {
                    ExceptionHandling(e);
                }
            },
            [this](const Exception &e) {
                fPaymentBusy = false;
                ExceptionHandling(e);
            },
            QStringLiteral("KontoInfo"));
}

// The card amount is booked only on success. After a failure fZahlungen is unchanged and the same
// sum is still open.
void TSuperkasseFr::SumupPaymentDone(bool IsOK, const QString &Err)
{
    Q_UNUSED(Err);
    if (IsOK)
        BetragInserted(fsumupval);
    else
        InfoMessage(QStringLiteral("Zahlung fehlgeschlagen."));
}

// Cash and card payments both end here. FinishZahlen only starts the saving and returns, so the
// main page shows while the document is still under way; fZahlungen must keep its payments until
// the answer has read them.
void TSuperkasseFr::BetragInserted(double aval)
{
    currZahlung.value = aval;
    fZahlungen.Add(currZahlung.kontonr, currZahlung.kontobez, aval, currZahlung.barzurueckmoeglich);
    if (fZahlungen.IsPaid())
        FinishZahlen();
    else
        RefreshZalungenList();
    ShowMainPage();
}

// --- The payment list
// ------------------------------------------------------------------------------

void TSuperkasseFr::AddOrSetZahlung(TZahlShowType kind, const QString &amount,
                                    const QString &caption, int kontonr)
{
    // A kind has one line, except konto, which has one per account. A second nichtbezahlt amount
    // overwrites the first, while accounts 1 and 2 get separate lines.
    for (int i = 0; i < LBZahlung->count(); ++i) {
        QListWidgetItem *item = LBZahlung->item(i);
        if (item->data(kKindRole).toInt() != int(kind))
            continue;
        if (kind == TZahlShowType::konto && item->data(kKontoRole).toInt() != kontonr)
            continue;
        item->setData(kDetailRole, amount);
        return;
    }
    // Giving LBZahlung as parent appends the item and hands it to the list, which then owns it.
    auto *item = new QListWidgetItem(kind == TZahlShowType::konto || kind == TZahlShowType::vat
                                             ? caption
                                             : ZahlShowTypeCaption(kind),
                                     LBZahlung);
    item->setData(kKindRole, int(kind));
    item->setData(kDetailRole, amount);
    item->setData(kKontoRole, kontonr);
}

void TSuperkasseFr::RefreshZalungenList()
{
    // Account lines are rebuilt because AddOrSetZahlung never removes one. Going backwards keeps
    // the remaining indexes right, and takeItem gives up ownership, so the item must be deleted
    // here.
    for (int i = LBZahlung->count() - 1; i >= 0; --i)
        if (LBZahlung->item(i)->data(kKindRole).toInt() == int(TZahlShowType::konto))
            delete LBZahlung->takeItem(i);
    AddOrSetZahlung(TZahlShowType::nichtbezahlt, MoneyStr(fZahlungen.NotPaidSum()), QString());
    AddOrSetZahlung(TZahlShowType::cashback, MoneyStr(fZahlungen.CashBackSum()), QString());
    fZahlungen.GenItems([this](int kontonr, const QString &kontobez, double val) {
        AddOrSetZahlung(TZahlShowType::konto, PaymentNumber(val), kontobez, kontonr);
    });
}

void TSuperkasseFr::FillVats(const TVATList *vatlist)
{
    for (int i = LBZahlung->count() - 1; i >= 0; --i)
        if (LBZahlung->item(i)->data(kKindRole).toInt() == int(TZahlShowType::vat))
            delete LBZahlung->takeItem(i);
    // Without a list the old VAT lines are already gone and none replace them.
    if (!vatlist)
        return;
    const QLocale locale;
    for (const TVATItem &vat : vatlist->Values) {
        // One line per rate: each is new, so none replaces another.
        auto *item = new QListWidgetItem(
                QStringLiteral("MWSt %1 %").arg(locale.toString(vat.percent, 'f', 2)), LBZahlung);
        item->setData(kKindRole, int(TZahlShowType::vat));
        item->setData(kDetailRole,
                      QString(locale.toString(vat.value, 'f', 2) + QStringLiteral(" €")));
    }
}

// --- The end of a paid sale
// ------------------------------------------------------------------------

bool TSuperkasseFr::IsSerialNummernOK()
{
    MemTable &t = fbasket.vtItems;
    MemTable &s = fbasket.vtSerials;
    // The check walks the basket's own table, so the current row is remembered and put back at the
    // end.
    const int current = t.RecNo();
    bool ok = true;
    for (t.First(); !t.Eof() && ok; t.Next()) {
        if (!fbasket.IsArtikelRow() || t.FieldByName(QStringLiteral("sertyp")).AsInteger() == 0)
            continue;
        const int id = t.FieldByName(QStringLiteral("id")).AsInteger();
        int selected = 0;
        for (s.First(); !s.Eof(); s.Next())
            if (s.FieldByName(QStringLiteral("position")).AsInteger() == id
                && s.FieldByName(QStringLiteral("selected")).AsBoolean())
                ++selected;
        // The amount counts without its sign: menge -2 needs two selected serials just as 2 does.
        // More than needed also passes; one too few ends the loop.
        ok = selected >= std::fabs(t.FieldByName(QStringLiteral("menge")).AsFloat());
    }
    if (current > 0 && current <= t.RecordCount())
        t.SetRecNo(current);
    return ok;
}

void TSuperkasseFr::FinishZahlen()
{
    VASSERT(!fbasket.vtItems.IsEmpty());
    if (!IsSerialNummernOK()) {
        PlainMessage(QStringLiteral("Serialnummern nicht korrekt."));
        return;
    }
    // Blocks the cash keys and further amounts until one of the two handlers below clears it.
    fSaving = true;
    // The save works on copies taken now, not on the form's fields. Shared pointers let the
    // function that captures them be copied and keep the objects alive until BelegAnlegen returns.
    auto positions = std::shared_ptr<TArtikelList>(fbasket.Dataset2Artikeln(fstaff));
    auto payments = std::shared_ptr<TZahlungList>(fZahlungen.CreateZahlungList());
    auto kunde = std::make_shared<TNullableInteger>(fKundeNr);
    auto repnr = std::make_shared<TNullableInteger>(frepnr);
    auto auftrag = std::make_shared<TNullableInteger>(fAUftragNR);
    // Stays null when the sale has no document discount, which differs from a discount of 0.
    auto belegrabatt = std::make_shared<TNullableDouble>();
    if (!fbelegrabatt.isNull())
        belegrabatt->SetAsVariant(fbelegrabatt);
    const double datum = fDatum;
    const int netto = fBruttoNetto;
    const int rabatttyp = fbelegrabatttyp;
    const QString rabattstr = fbelegrabattstr;
    Call<TPaidBeleg>(
            [=](int) {
                auto r = std::make_unique<TPaidBeleg>();
                const TNullableInteger zbnr;
                const TGutscheinList vouchers;
                const TCouponList coupons;
                const TAnzahlung anzahlung;
                r->rechnr = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
                        int(TVerkaufTyp::vtRechnung), positions.get(), kunde.get(), datum, netto,
                        QString(), &zbnr, belegrabatt.get(), rabatttyp, auftrag.get(), rabattstr,
                        repnr.get(), QString(), payments.get(), true, QString(),
                        &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(),
                        &vouchers, &coupons, &anzahlung, &TNullableInteger::NullNullableInt());
                return r;
            },
            [this](TPaidBeleg *paid) {
                fSaving = false;
                // The receipt shows what was handed over and the change given; both are read
                // before the payments are emptied.
                const double cashback = fZahlungen.CashBackSum();
                // The change goes to the receipt with its sign turned: 5 is passed as -5.
                DoBonDruck(paid->rechnr, fZahlungen.CurrentSumOriginal(), -cashback);
                ShowMainPage();
                EndSale();
                // EndSale has reset the payments, so the change line is written from the saved
                // value. It stays until the next recalculation answer clears the list in
                // DoWithVerkaufObj.
                if (cashback != 0)
                    AddOrSetZahlung(TZahlShowType::cashback, PaymentNumber(cashback), QString());
            },
            [this](const Exception &e) {
                // The sale is not ended here: basket and payments stay as they were.
                fSaving = false;
                ExceptionHandling(e);
            },
            QStringLiteral("BelegAnlegen"));
}

// Printing is a call of its own, made once the document has its number. The amounts come by value
// because EndSale empties fZahlungen while the call may still be running.
void TSuperkasseFr::DoBonDruck(int arechnr, double erhalten, double zurueck)
{
    Call<TPaidBeleg>(
            [arechnr, erhalten, zurueck](int) {
                ClientModule2->GetVerkaufMethodsDMClient()->BonDruck(arechnr, erhalten, zurueck);
                return std::make_unique<TPaidBeleg>();
            },
            [](TPaidBeleg *) {}, QStringLiteral("BonDruck"));
}

// --- The end of any sale
// ---------------------------------------------------------------------------

void TSuperkasseFr::EndSale()
{
    // Comes first: it raises the generation, so a recalculation answer still under way is ignored
    // instead of filling the cleared basket again.
    DropServerChanges();
    fbasket.Clear();
    ResetForm();
    // What the sale set belongs to it alone: the next sale starts without the document discount,
    // the repair order, the old date, the previous customer's receipt addresses and payments.
    fbelegrabatt = QVariant();
    fbelegrabatttyp = 0;
    fbelegrabattstr.clear();
    frepnr = QVariant();
    fDatum = DayNumber::FromDateTime(QDateTime::currentDateTime());
    sum->SetReceiptEmail(QString());
    sum->SetReceiptMobil(QString());
    fZahlungen.Init();
    // Nothing is owed until the next sale's first recalculation sets its total.
    fZahlungen.UpdateTargetSum(0);
}
