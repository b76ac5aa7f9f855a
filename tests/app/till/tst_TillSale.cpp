// Finishing a till sale against the reference server: the payment model on its own, cash and
// card payments up to the paid invoice and its receipt, the function keys with their value page,
// saving, cancelling and loading a document.
//
// Sample data: 100005 (336,99 €, EAN 4006381000055) and 100009 (536,99 €, EAN 4006381000093)
// are plain articles;
// 100008 is insurable; customer 20004 is Emma Weber; account 1000 is cash (change allowed),
// 1360 the card account the server marks for the terminal.

#include "TillWorld.h"
#include "app/till/SchemeRendererFr.h"
#include "app/till/SumupPay.h"
#include "app/till/SuperkassePopupFr.h"
#include "app/till/VersicherungPickerFr.h"
#include "app/till/ZahlungenDM.h"
#include "doors/customers/CustomersDoor.h"
#include "framework/DayNumber.h"
#include "gui/components/ListView.h"
#include "shared/BaseTypes.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The middle part of the key is the account a payment is booked on: this one ends up as account
// 1000 in the saved invoice, the card key as 1360.
const QString kCash = QStringLiteral("B_1000_1");
const QString kCard = QStringLiteral("B_1360_1");

// artnr:menge of every basket row (text rows as "-1").
QStringList TillRows(TSuperkasseFr *till)
{
    QStringList rows;
    MemTable &t = till->Basket().vtItems;
    // Record numbers count from 1. The cursor is left on the last row, so a test that needs a
    // certain row has to select it again after this call.
    for (int row = 1; row <= t.RecordCount(); ++row) {
        t.SetRecNo(row);
        QString text = t.FieldByName(QStringLiteral("artnr")).AsString();
        if (text != QLatin1String("-1"))
            text += QLatin1Char(':') + t.FieldByName(QStringLiteral("menge")).AsString();
        rows << text;
    }
    return rows;
}

// Reads one number from a basket row, counted from 1, and leaves the table's cursor on that row.
double Field(TSuperkasseFr *till, int recNo, const char *name)
{
    MemTable &t = till->Basket().vtItems;
    t.SetRecNo(recNo);
    return t.FieldByName(QLatin1String(name)).AsFloat();
}

// The payment list as "caption=amount" lines.
QStringList Lines(TSuperkasseFr *till)
{
    // The caption is the item's text, while the amount sits in a data role of its own. Joining the
    // two lets a test compare a whole line at once.
    QStringList lines;
    for (int i = 0; i < till->LBZahlung->count(); ++i)
        lines << till->LBZahlung->item(i)->text() + QLatin1Char('=')
                         + till->LBZahlung->item(i)->data(Qt::UserRole + 1).toString();
    return lines;
}

// A card terminal that answers through the program's real return, once the device would be back.
class TAnsweringTerminal : public ICardTerminal
{
public:
    explicit TAnsweringTerminal(bool approve)
        : fapprove(approve)
    {}
    // Notes the request and returns at once. The answer follows from the event loop, so the till
    // has finished starting the payment before the result reaches it, as with a device that takes
    // over for a while.
    void StartPayment(const TCardPaymentRequest &request) override
    {
        Requests().append(request.total);
        Emails().append(request.receiptEmail);
        // Copied so that the lambda does not need this object, which may be gone by the time the
        // timer fires.
        const bool approve = fapprove;
        QTimer::singleShot(
                0, [approve] { TServicesFr::Host().RaiseReturn(TSumupPay::kReturnKey, approve); });
    }
    // Static because the terminal is made inside the payment step and the test holds no pointer to
    // it. The lists outlive each terminal, so init() has to empty them.
    static QList<double> &Requests()
    {
        static QList<double> requests;
        return requests;
    }
    static QStringList &Emails()
    {
        static QStringList emails;
        return emails;
    }

private:
    bool fapprove;
};

// Stands in for the customer search: it remembers how it was started and hands over the customer
// the test chooses.
class TKundenSucheStandIn : public TServicesFr, public IKundenSucheScreen
{
    Q_OBJECT
public:
    using TServicesFr::TServicesFr;
    // Becomes true only for a search opened without text, which is how the customer label is
    // expected to start it.
    void InitSearch(const QString &text, bool) override { started = text.isEmpty(); }
    void SetOnSelectedEvent(TOnSelectedEvent handler) override { fselected = std::move(handler); }
    void SetDetailOnSelect(bool) override {}
    void SetReturnNewKundeImmediately(bool value) override { returnsNew = value; }
    // Nothing is chosen in advance; the customer comes through the handler alone.
    int SelectedNr() const override { return 0; }
    // Plays the user's choice by calling the till's handler. Without a handler nothing happens.
    void Choose(const TKundeData &kunde)
    {
        if (fselected)
            fselected(kunde);
    }
    bool started = false;
    bool returnsNew = false;

private:
    TOnSelectedEvent fselected;
};

} // namespace

// As in other Qt Test classes, init() and cleanup() run around each test function and each data
// row. The helpers TillWith(), Pay() and Apply() press the till's keys and wait for the requests
// that follow, so the tests can check the result right after them.
class tst_TillSale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void paymentModel_data();
    void paymentModel();
    void cashSaleBecomesPaidInvoiceAndNextSaleStartsClean();
    void cardPayment_data();
    void cardPayment();
    void cardReturnAfterTheTillClosedReachesNothing();
    void functionKeysOpenTheirValuePage_data();
    void functionKeysOpenTheirValuePage();
    void positionValues();
    void insuredQuantityIsRefused();
    void saleWideDiscountIsKeptWithoutSecondRecalculation();
    void savingAndCancelling();
    void saveKeyTwiceSavesOnce();
    void refusedSaveShowsTheServersReason();
    void customerLabelOpensTheCustomerSearch();
    void failedDocumentLoadKeepsTheBasket();
    void eachRowKeepsItsSalesperson();
    void screenshots();

private:
    // Opens a till, enters the codes and waits. Returns null if the till did not open, so callers
    // check the pointer first.
    TSuperkasseFr *TillWith(const QStringList &codes);
    // Enters an amount on the payment page of a cash key and accepts it.
    void Pay(TSuperkasseFr *till, const QString &key, const QString &amount);
    // Enters a value on the value page of a function key and applies it.
    void Apply(TSuperkasseFr *till, const QString &key, const QString &value);

    std::unique_ptr<TRefServer> fserver;
    // Depends on the server above and is declared after it, so it is destroyed first.
    std::unique_ptr<TillWorld> fworld;
};

void tst_TillSale::initTestCase()
{
    fserver = std::make_unique<TRefServer>();
}

void tst_TillSale::init()
{
    fworld = std::make_unique<TillWorld>(*fserver);
    QVERIFY(fworld->ok);
    fserver->ClearFaults();
    fserver->ClearLog();
    // These lists are static and would still hold the requests of the previous data row.
    TAnsweringTerminal::Requests().clear();
    TAnsweringTerminal::Emails().clear();
}

void tst_TillSale::cleanup()
{
    fworld.reset();
    // The maker is static too and outlives the world. Taking it out lets the next test start
    // without a terminal, which is what the "no terminal here" row needs.
    TSumupPay::SetTerminalMaker({});
}

TSuperkasseFr *tst_TillSale::TillWith(const QStringList &codes)
{
    TSuperkasseFr *till = fworld->OpenTill();
    // QVERIFY can't be used in a function that returns a value, so a failure is passed on as null.
    if (!till)
        return nullptr;
    fworld->Type(till, codes);
    // The result is not looked at, because the till need not be on top afterwards: an insurable
    // article leaves the insurance picker open, as in insuredQuantityIsRefused().
    fworld->Idle(till);
    return till;
}

void tst_TillSale::Pay(TSuperkasseFr *till, const QString &key, const QString &amount)
{
    // The key opens the payment page with the open amount filled in; setText() replaces that
    // suggestion. An amount that covers the rest also finishes the sale, so the wait can include
    // the saving of the invoice.
    till->BarEventClick(key);
    till->SuperkassePopupFr2->Edit1->setText(amount);
    till->RPaymentInsert->click();
    fworld->Idle(till);
}

void tst_TillSale::Apply(TSuperkasseFr *till, const QString &key, const QString &value)
{
    // Opens the value page, which has its own popup apart from that of the payment page. A row
    // value goes to the selected row, so the caller selects it first.
    till->ActionEventClick(key);
    till->SuperkassePopupFr1->Edit1->setText(value);
    till->RMengeApply->click();
    fworld->Idle(till);
}

// --- The payment model --------------------------------------------------------------------------

void tst_TillSale::paymentModel_data()
{
    // Entries "account:amount:change allowed (1/0)"; the expected list "account=amount".
    QTest::addColumn<double>("target");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("paid");
    // The amounts meant for the invoice, after change has been taken off again.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<double>("open");
    // Change is counted negative: 150 paid on 100 gives -50.
    QTest::addColumn<double>("change");
    // Of the 150 in cash, 50 go back, so the invoice receives 100 and not what was handed over.
    QTest::newRow("cash over the total") << 100.0 << QStringList{"1000:150:1"} << true
                                         << QStringList{"1000=100"} << 0.0 << -50.0;
    // 60 by card and 50 in cash make 110. The 10 too much come off the cash, which allows change:
    // 50 - 10 = 40, and the card keeps its 60.
    QTest::newRow("no change, then cash") << 100.0 << QStringList{"1360:60:0", "1000:50:1"} << true
                                          << QStringList{"1360=60", "1000=40"} << 0.0 << -10.0;
    // Two payments on one account become a single entry of 60, which leaves 40 open.
    QTest::newRow("one account twice") << 100.0 << QStringList{"1000:30:1", "1000:30:1"} << false
                                       << QStringList{"1000=60"} << 40.0 << 0.0;
    // An account without change keeps the full 120. The 20 too much still show as change, but the
    // entry is not cut down.
    QTest::newRow("over-payment without change") << 100.0 << QStringList{"1360:120:0"} << true
                                                 << QStringList{"1360=120"} << 0.0 << -20.0;
    // The whole 10 go back and the entry stays in the list with 0. Nothing is open, and yet the
    // sale does not count as paid.
    QTest::newRow("target 0 is never paid")
            << 0.0 << QStringList{"1000:10:1"} << false << QStringList{"1000=0"} << 0.0 << -10.0;
    // Three amounts that have no exact binary form. Their sum has to count as exactly 100, so that
    // nothing stays open and no change appears through rounding.
    QTest::newRow("thirds in cents")
            << 100.0 << QStringList{"1000:33.33:1", "1200:33.33:1", "1360:33.34:0"} << true
            << QStringList{"1000=33.33", "1200=33.33", "1360=33.34"} << 0.0 << 0.0;
    // The first entry is already cut to 100. Another 20 make 120, the 20 come off again, and the
    // change grows from -50 to -70.
    QTest::newRow("later cash takes back again") << 100.0 << QStringList{"1000:150:1", "1000:20:1"}
                                                 << true << QStringList{"1000=100"} << 0.0 << -70.0;
}

void tst_TillSale::paymentModel()
{
    QFETCH(double, target);
    QFETCH(QStringList, entries);
    QFETCH(bool, paid);
    QFETCH(QStringList, sent);
    QFETCH(double, open);
    QFETCH(double, change);
    TZahlungenDM model;
    // The target comes before the payments, since the amount to hand back depends on it.
    model.UpdateTargetSum(target);
    for (const QString &entry : entries) {
        const QStringList p = entry.split(QLatin1Char(':'));
        // The caption "K" plus account is made up and not checked; the account and the change flag
        // decide the outcome.
        model.Add(p[0].toInt(), QStringLiteral("K") + p[0], p[1].toDouble(), p[2] == "1");
    }
    QCOMPARE(model.IsPaid(), paid);
    QStringList list;
    const std::unique_ptr<TZahlungList> payments = model.CreateZahlungList();
    // arg() writes a double in its short form, 100 and not 100.00, which is why the expected lists
    // leave the zeros out.
    for (const TZahlungItem &item : payments->Values)
        list << QStringLiteral("%1=%2").arg(item.fkontonr).arg(item.fbetrag);
    QCOMPARE(list, sent);
    QCOMPARE(model.NotPaidSum(), open);
    QCOMPARE(model.CashBackSum(), change);
}

// --- A whole sale
// ---------------------------------------------------------------------------------

void tst_TillSale::cashSaleBecomesPaidInvoiceAndNextSaleStartsClean()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")}); // 100005, 336,99 €
    QVERIFY(till);
    TKundeData kunde;
    kunde.nr = 20004;
    kunde.email = QStringLiteral("emma@example.org");
    kunde.tel = QStringLiteral("0711 123");
    till->KundeSelected(kunde);
    QVERIFY(fworld->Idle(till));
    // The row is selected before the key is pressed, although the document discount itself works
    // without a selection.
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("ABelegRabattW_2"), QStringLiteral("7"));
    QCOMPARE(till->BelegRabatt(), QVariant(7.0));
    // Choosing the customer also sets the address for the receipt, which is checked again as empty
    // once the sale has ended.
    QCOMPARE(till->Sum().ReceiptEmail(), QStringLiteral("emma@example.org"));
    // Read from the till instead of written down, so the figures below follow from whatever total
    // the server returns after the discount.
    const double total = till->Zahlungen().TargetSum();
    QVERIFY(total > 0);
    QVERIFY(Lines(till).contains(QStringLiteral("Gesamtsumme=") + TVelkoraFr::MoneyStr(total)));
    // One VAT line per rate, with its amount.
    const QLocale locale;
    // The total is gross, so the tax in it is the total less the total divided by 1.19: of 119 €
    // that would be 119 - 100 = 19 €. Filtering by the caption also shows that there is just one
    // rate.
    QCOMPARE(Lines(till).filter(QStringLiteral("MWSt ")),
             QStringList{QStringLiteral("MWSt %1 %=%2 €")
                                 .arg(locale.toString(19.0, 'f', 2),
                                      locale.toString(total - total / 1.19, 'f', 2))});

    // The payment page starts with the open amount.
    till->BarEventClick(kCash);
    QCOMPARE(till->TabControl1->currentWidget(), till->tiPaymentInsert);
    // The suggestion is written in the user's locale, with its decimal sign, since the same field
    // is read back when the amount is accepted.
    QCOMPARE(till->SuperkassePopupFr2->Edit1->text(), QLocale().toString(total));
    till->RPaymentInsertCancel->click();
    QCOMPARE(till->TabControl1->currentWidget(), till->tiMain);

    Pay(till, kCash, QStringLiteral("100"));
    // A part payment saves nothing yet: it shows up as its own line, and the rest stays open.
    QVERIFY(Lines(till).contains(QStringLiteral("Nicht bezahlt=")
                                 + TVelkoraFr::MoneyStr(total - 100)));
    QVERIFY(Lines(till).contains(QStringLiteral("Bar=100")));
    // Together with the first 100 this makes 350, more than the total. The sale then finishes by
    // itself, without a save key.
    Pay(till, kCash, QStringLiteral("250"));

    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    const QJsonArray p = TRefServer::Params(saves[0]);
    QCOMPARE(p[0].toInt(), 1);      // an invoice
    QCOMPARE(p[14].toBool(), true); // paid
    // Parameter 13 is itself JSON in a string, so it is parsed a second time. Under "fields" and
    // "Values", each payment is an array of account and amount.
    const QJsonArray payments = QJsonDocument::fromJson(p[13].toString().toUtf8())
                                        .object()
                                        .value("fields")
                                        .toObject()
                                        .value("Values")
                                        .toArray();
    // Both cash payments arrive as one entry on account 1000, and with the total as amount, not
    // the 350 handed over.
    QCOMPARE(payments.size(), 1);
    QCOMPARE(payments[0].toArray()[0].toInt(), 1000);
    QCOMPARE(payments[0].toArray()[1].toDouble(), total);

    // The receipt shows what was handed over and the change given.
    const QString receipt = fserver->Outputs().last().toObject().value("inhalt").toString();
    // Returns what follows the label in the first line that begins with it, without the padding. A
    // missing label gives an empty string, so the comparison below fails.
    const auto line = [&](const QString &label) {
        for (const QString &l : receipt.split(QLatin1Char('\n')))
            if (l.startsWith(label))
                return l.mid(label.size()).trimmed();
        return QString();
    };
    QCOMPARE(line(QStringLiteral("Erhalten")), QStringLiteral("350,00"));
    // QString::number() always writes a point, while the receipt has a comma. The receipt shows
    // the change as a positive figure, the payment list as a negative one.
    QCOMPARE(line(QStringLiteral("Zurueck")),
             QString::number(350 - total, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));

    // The next sale starts without anything of this one; the change stays on show.
    QVERIFY(till->Basket().vtItems.IsEmpty());
    QVERIFY(till->KundeNr().isNull());
    QVERIFY(till->BelegRabatt().isNull());
    QVERIFY(till->Zahlungen().IsEmpty());
    QVERIFY(till->Sum().ReceiptEmail().isEmpty() && till->Sum().ReceiptMobil().isEmpty());
    // The date is a number of days, so 0.01 allows about 14 minutes between the reset of the till
    // and this line.
    QVERIFY(std::abs(till->Datum() - DayNumber::FromDateTime(QDateTime::currentDateTime())) < 0.01);
    // The single line left is the change. The subtraction of two doubles can leave a tiny
    // remainder, so it is rounded to cents before it is written in the shortest form.
    QCOMPARE(Lines(till), QStringList{QStringLiteral("Rückgeld=")
                                      + QLocale().toString(std::round((total - 350) * 100) / 100,
                                                           'f', QLocale::FloatingPointShortest)});
    QCOMPARE(fworld->DialogText(), QString());
}

void tst_TillSale::cardPayment_data()
{
    QTest::addColumn<int>("terminal"); // 0 desktop, 1 approving, 2 declining
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");
    // No message is expected here; for the two rows below the text tells a refused payment from a
    // missing terminal.
    QTest::newRow("approved") << 1 << true << QString();
    QTest::newRow("declined") << 2 << false << QStringLiteral("Zahlung fehlgeschlagen.");
    QTest::newRow("no terminal here")
            << 0 << false << QStringLiteral("SumUp payment not implemented.");
}

void tst_TillSale::cardPayment()
{
    QFETCH(int, terminal);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    // In the desktop row no maker is set, so the till finds no terminal. The choice has to be made
    // before the payment key is pressed.
    if (terminal > 0)
        TSumupPay::SetTerminalMaker(
                [terminal] { return std::make_unique<TAnsweringTerminal>(terminal == 1); });
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    TKundeData kunde;
    kunde.nr = 20004;
    kunde.email = QStringLiteral("emma@example.org");
    till->KundeSelected(kunde);
    QVERIFY(fworld->Idle(till));
    // More than the total: the card account gives no change, so the invoice keeps the full amount.
    const double total = till->Zahlungen().TargetSum();
    const double amount = total + 10;
    // Typed in the locale's form, as a user would enter it, and read back by the payment page.
    Pay(till, kCard, QLocale().toString(amount));
    QVERIFY(fworld->Idle(till));
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), saved ? 1 : 0);
    if (saved)
        QCOMPARE(QJsonDocument::fromJson(TRefServer::Params(saves[0])[13].toString().toUtf8())
                         .object()
                         .value("fields")
                         .toObject()
                         .value("Values")
                         .toArray()[0]
                         .toArray(),
                 (QJsonArray{1360, amount}));
    QCOMPARE(till->Zahlungen().IsEmpty(), true); // booked and ended, or never booked
    QCOMPARE(fworld->DialogText().contains(message), true);
    if (terminal > 0) {
        // The terminal is asked once, for the amount entered and not for the smaller total, and it
        // receives the customer's mail address for the receipt.
        QCOMPARE(TAnsweringTerminal::Requests(), QList<double>{amount});
        QCOMPARE(TAnsweringTerminal::Emails(), QStringList{QStringLiteral("emma@example.org")});
    }
    // Without a booked payment the article stays in the basket, so the sale can be tried again.
    if (!saved)
        QCOMPARE(till->Basket().vtItems.RecordCount(), 1);
}

void tst_TillSale::cardReturnAfterTheTillClosedReachesNothing()
{
    TSuperkasseFr *till = fworld->OpenTill();
    QVERIFY(till);
    // RaiseReturn() tells by its result whether somebody took the return. The first call makes
    // sure that the till was listening at all; otherwise the last check would prove nothing.
    QVERIFY(TServicesFr::Host().RaiseReturn(TSumupPay::kReturnKey, true)); // the till listens
    TServicesFr::Host().CloseFree();
    // The closed till has to be gone before the next return is raised, so that a listener left
    // behind would be noticed.
    fworld->Release();
    QVERIFY(!fworld->Current<TSuperkasseFr>());
    // Now nobody may answer: a listener that stayed registered would call into a till that no
    // longer exists.
    QVERIFY(!TServicesFr::Host().RaiseReturn(TSumupPay::kReturnKey, true));
}

// --- Function keys ------------------------------------------------------------------------------

void tst_TillSale::functionKeysOpenTheirValuePage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("selected");
    // A text with "msg:" in front is a message instead of a page. An empty one means that neither
    // appears and the till stays on its main page.
    QTest::addColumn<QString>("caption"); // the value page's caption, or the message
    QTest::newRow("quantity") << "AMengeAendern_1" << true << "Menge";
    QTest::newRow("price") << "APreisAendern_1" << true << "Preis ändern";
    QTest::newRow("discount %") << "APositionRabattProc_2" << true << "Rabatt (%)";
    QTest::newRow("discount €") << "APositionRabattW_2" << true << "Rabatt (€)";
    QTest::newRow("sale %") << "AGesamtRabattProc_2" << true << "Gesamt Rabatt (%)";
    QTest::newRow("sale €") << "AGesamtRabattW_2" << true << "Gesamt Rabatt (€)";
    QTest::newRow("document €") << "ABelegRabattW_2" << true << "Beleg Rabatt (€)";
    QTest::newRow("document %") << "ABelegRabattProc_2" << true << "Beleg Rabatt (%)";
    // Sale and document discounts in percent do nothing without a selected row, whereas the price
    // key below answers with a message.
    QTest::newRow("sale % without selection") << "AGesamtRabattProc_2" << false << "";
    QTest::newRow("document % without selection") << "ABelegRabattProc_2" << false << "";
    QTest::newRow("price without selection")
            << "APreisAendern_1" << false << "msg:Keinen Artikel ausgewählt.";
    QTest::newRow("unknown action") << "AHauptBar_2_2" << true << "msg:Not implemented action yet!";
    // An order needs a customer, and none is chosen in this test, so the key stops before anything
    // is saved.
    QTest::newRow("order without customer") << "AAuftrag_2" << true << "msg:Kunde ist leer.";
}

void tst_TillSale::functionKeysOpenTheirValuePage()
{
    QFETCH(QString, key);
    QFETCH(bool, selected);
    QFETCH(QString, caption);
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    // Adding the article may have left its row selected. Both the selection and the current row
    // are cleared, as either could still name a row.
    till->lvData->clearSelection();
    till->lvData->setCurrentIndex(QModelIndex());
    if (selected)
        till->SelectItemBy(1);
    // A code left half typed must not be mixed with the next scan, so a function key empties the
    // field, whether it opens a page or shows a message.
    till->Einput->setText(QStringLiteral("halb"));
    till->ActionEventClick(key);
    QCOMPARE(till->Einput->text(), QString());
    if (caption.startsWith(QLatin1String("msg:"))) {
        // The prefix "msg:" has four characters, and the rest is the text of the message.
        QCOMPARE(fworld->DialogText(), caption.mid(4));
        QCOMPARE(till->TabControl1->currentWidget(), till->tiMain);
        return;
    }
    QCOMPARE(fworld->DialogText(), QString());
    QCOMPARE(till->TabControl1->currentWidget(),
             caption.isEmpty() ? till->tiMain : till->tiValInsertNew);
    if (!caption.isEmpty()) {
        QCOMPARE(till->Text3->text(), caption);
        // Unlike the payment page, the value page offers no suggestion.
        QVERIFY(till->SuperkassePopupFr1->Edit1->text().isEmpty());
        // Cancel changes nothing and sends nothing.
        const int recalcs = till->RecalcsStarted();
        till->RMengeCancel->click();
        QCOMPARE(till->TabControl1->currentWidget(), till->tiMain);
        // Counts recalculations instead of requests: cancelling must not even start one.
        QCOMPARE(till->RecalcsStarted(), recalcs);
    }
}

void tst_TillSale::positionValues()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    till->SelectItemBy(1);
    // Gives round figures for the steps that follow: each of them builds on the price of 20 set
    // here.
    Apply(till, QStringLiteral("APreisAendern_1"), QStringLiteral("20"));
    QCOMPARE(Field(till, 1, "preis"), 20.0);
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("APositionRabattW_2"), QStringLiteral("5"));
    // The discount is kept in percent although it was entered in euros: 5 of 20 is 25 %.
    QCOMPARE(Field(till, 1, "rabatt"), 25.0);
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("AMengeAendern_1"), QStringLiteral("3"));
    QCOMPARE(Field(till, 1, "menge"), 3.0);
    // Three pieces at 20 less 25 %: 3 x 15 = 45. The 5 € therefore count for each piece, not once
    // for the row.
    QCOMPARE(till->Zahlungen().TargetSum(), 45.0);

    // A price of 0 has no percentage for an amount: refused, the row stays as it was.
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("APreisAendern_1"), QStringLiteral("0"));
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("APositionRabattW_2"), QStringLiteral("5"));
    QVERIFY(fworld->DialogText().contains(QStringLiteral("Preis von 0")));
    fworld->Answer(true);
    // The 25 % come from the step before; the refused entry neither clears nor changes them.
    QCOMPARE(Field(till, 1, "rabatt"), 25.0);
    QCOMPARE(TillRows(till).size(), 1);

    // Delete needs no value page.
    till->SelectItemBy(1);
    // Acts on the selected row at once, so the test calls the key directly instead of going
    // through Apply().
    till->ActionEventClick(QStringLiteral("APositionLoeschen_1"));
    QVERIFY(fworld->Idle(till));
    QVERIFY(till->Basket().vtItems.IsEmpty());
    QCOMPARE(till->Zahlungen().TargetSum(), 0.0);
}

void tst_TillSale::insuredQuantityIsRefused()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("100008")});
    QVERIFY(till);
    // TillWith() returns with the picker on top, because 100008 has insurance offers.
    auto *picker = fworld->Current<TVersicherungPickerFr>();
    QVERIFY(picker);
    picker->lvVersicherung->setCurrentRow(0);
    picker->RVersicherung->click();
    QVERIFY(fworld->Idle(till));
    // The article and the insurance linked to it.
    QCOMPARE(TillRows(till).size(), 2);
    till->SelectItemBy(1);
    till->ActionEventClick(QStringLiteral("AMengeAendern_1"));
    // The insurance was offered for the position as it stood, so the key is refused before the
    // value page opens.
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Änderung aufgrund einer Versicherung nicht möglich"));
    QCOMPARE(till->TabControl1->currentWidget(), till->tiMain);
    fworld->Answer(true);
    // Deleting the insured position takes its insurance with it.
    till->SelectItemBy(1);
    till->ActionEventClick(QStringLiteral("APositionLoeschen_1"));
    QVERIFY(fworld->Idle(till));
    QVERIFY(till->Basket().vtItems.IsEmpty());
}

void tst_TillSale::saleWideDiscountIsKeptWithoutSecondRecalculation()
{
    TSuperkasseFr *till
            = TillWith({QStringLiteral("4006381000055"), QStringLiteral("4006381000093")});
    QVERIFY(till);
    // Adding the two articles has already caused recalculations, which must not be counted below.
    fserver->ClearLog();
    // Slow, so that a recalculation beside it would come back after it.
    fserver->AddFault({{"method", "GesamtProzRabattAendern"}, {"delayMs", 800}});
    till->SelectItemBy(1);
    Apply(till, QStringLiteral("AGesamtRabattProc_2"), QStringLiteral("10"));
    // The discount has its own request, whose answer already holds the new rows and sums. A normal
    // recalculation on top would be needless and could overwrite them.
    QCOMPARE(fserver->LogOf(QStringLiteral("GesamtProzRabattAendern")).size(), 1);
    QCOMPARE(fserver->LogOf(QStringLiteral("VerkaufSummenAddMoreArtikel")).size(), 0);
    QCOMPARE(Field(till, 1, "rabatt"), 10.0);
    QCOMPARE(Field(till, 2, "rabatt"), 10.0);
    // 336.99 + 536.99 = 873.98. Times 90 and rounded this is 78658, and divided by 100 it gives
    // 786.58, so the reduced sum is rounded to whole cents.
    QCOMPARE(till->Zahlungen().TargetSum(), std::round((336.99 + 536.99) * 90) / 100);
}

void tst_TillSale::savingAndCancelling()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    TKundeData locked;
    locked.nr = 20001;
    locked.sperre = true;
    // A blocked customer is refused with a message, and the till must not keep the number either.
    till->KundeSelected(locked);
    QCOMPARE(fworld->DialogText(), QStringLiteral("Kunde ist gesperrt!"));
    fworld->Answer(true);
    QVERIFY(till->KundeNr().isNull());
    TKundeData kunde;
    kunde.nr = 20004;
    till->KundeSelected(kunde);
    QVERIFY(fworld->Idle(till));

    // Cancelling keeps customer and payments.
    Pay(till, kCash, QStringLiteral("50"));
    till->ActionEventClick(QStringLiteral("ABelegabbruch_2"));
    QVERIFY(fworld->Idle(till));
    QVERIFY(till->Basket().vtItems.IsEmpty());
    QCOMPARE(till->KundeNr(), QVariant(20004));
    // The 50 € were taken before the basket was emptied. They stay on the books of this sale,
    // although the total is now 0.
    QCOMPARE(till->Zahlungen().CurrentSum(), 50.0);
    QCOMPARE(till->txtTotal->text(), TVelkoraFr::MoneyStr(0));

    // An empty basket is neither saved nor handed to the cash lane.
    for (const char *key : {"Arechnung_2", "ACashLane_1"}) {
        till->ActionEventClick(QLatin1String(key));
        QCOMPARE(fworld->DialogText(), QStringLiteral("Der Warenkorb ist leer."));
        fworld->Answer(true);
    }
    QVERIFY(fworld->Idle(till));
    // The check for an empty basket comes before any request, so the server hears nothing of
    // either key.
    QVERIFY(fserver->LogOf(QStringLiteral("BelegAnlegen")).isEmpty());
    QVERIFY(fserver->LogOf(QStringLiteral("SaveCashLine")).isEmpty());

    // "Rechnung" saves an unpaid invoice and ends the sale.
    fworld->Type(till, {QStringLiteral("4006381000055")});
    QVERIFY(fworld->Idle(till));
    till->ActionEventClick(QStringLiteral("Arechnung_2"));
    QVERIFY(fworld->Idle(till));
    const QJsonArray saves = fserver->LogOf(QStringLiteral("BelegAnlegen"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(TRefServer::Params(saves[0])[0].toInt(), 1);
    // The same document kind as a finished cash sale; parameter 14 is what marks it as unpaid.
    QCOMPARE(TRefServer::Params(saves[0])[14].toBool(), false);
    // Unlike cancelling, a save ends the sale, so customer and payments are cleared along with the
    // basket.
    QVERIFY(till->KundeNr().isNull());
    QVERIFY(till->Zahlungen().IsEmpty());
    QVERIFY(till->Basket().vtItems.IsEmpty());
}

void tst_TillSale::saveKeyTwiceSavesOnce()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    TKundeData kunde;
    kunde.nr = 20004;
    till->KundeSelected(kunde);
    QVERIFY(fworld->Idle(till));
    // Keeps the first save under way for half a second, so that the second press and the payment
    // key fall into it.
    fserver->AddFault({{"method", "BelegAnlegen"}, {"delayMs", 500}});
    till->ActionEventClick(QStringLiteral("AAuftrag_2"));
    till->ActionEventClick(QStringLiteral("AAuftrag_2"));
    till->BarEventClick(kCash); // no payment while the save runs
    QCOMPARE(till->TabControl1->currentWidget(), till->tiMain);
    QVERIFY(fworld->Idle(till));
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 1);
    // Kind 2 is the order, where the invoices in the other tests are sent as 1.
    QCOMPARE(TRefServer::Params(fserver->LogOf(QStringLiteral("BelegAnlegen"))[0])[0].toInt(), 2);
    // The mark has to fall again once the answer is in, or the till would go on refusing keys.
    QVERIFY(!till->Saving());
}

void tst_TillSale::refusedSaveShowsTheServersReason()
{
    // 100004 needs a serial number; an invoice without one is refused by the server, and the till
    // shows that reason as the server wrote it and keeps the basket.
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000048")});
    QVERIFY(till);
    QCOMPARE(TillRows(till), QStringList{QStringLiteral("100004:1")});
    TKundeData kunde;
    kunde.nr = 20004;
    till->KundeSelected(kunde);
    QVERIFY(fworld->Idle(till));
    till->ActionEventClick(QStringLiteral("Arechnung_2"));
    QVERIFY(fworld->Idle(till));
    // The request did go out: the refusal comes from the server, not from a check in the till.
    QCOMPARE(fserver->LogOf(QStringLiteral("BelegAnlegen")).size(), 1);
    QCOMPARE(fworld->DialogText(),
             QStringLiteral("Artikel 100004 braucht 1 Seriennummern, gewählt sind 0."));
    fworld->Answer(true);
    QCOMPARE(TillRows(till), QStringList{QStringLiteral("100004:1")});
    QCOMPARE(till->KundeNr(), QVariant(20004));
    // A refused save ends the saving state as well, so the user can add what is missing and save
    // again.
    QVERIFY(!till->Saving());
}

void tst_TillSale::customerLabelOpensTheCustomerSearch()
{
    TScreenRegistry &registry = TScreenRegistry::Instance();
    if (!registry.IsRegistered(kKundenSucheScreen.ClassName()))
        registry.RegisterStandIn<TKundenSucheStandIn>(kKundenSucheScreen);
    // The customer search is a screen with an access right of its own, named here beside the two
    // others and set before the till opens.
    fworld->rights.LoadAccessRights({QStringLiteral("TSuperkasseFr"),
                                     QStringLiteral("TArtikelSucheFr"),
                                     QStringLiteral("TKundenSucheFr")});
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    QVERIFY(till->LKunde->isVisible());
    // A real mouse click, so the label's own link to the search is tested and not just the method
    // behind it.
    QTest::mouseClick(till->LKunde, Qt::LeftButton);
    auto *search = fworld->Current<TKundenSucheStandIn>();
    QVERIFY(search);
    QVERIFY(search->started);
    QVERIFY(search->returnsNew);
    TKundeData kunde;
    kunde.nr = 20004;
    search->Choose(kunde);
    QVERIFY(fworld->Idle(till));
    QCOMPARE(till->KundeNr(), QVariant(20004));
    // The name comes from the server: the customer handed over above carries only the number.
    QCOMPARE(till->txtKunde1->text(), QStringLiteral("Emma Weber"));
    QCOMPARE(TillRows(till), QStringList{QStringLiteral("100005:1")});
}

void tst_TillSale::failedDocumentLoadKeepsTheBasket()
{
    TSuperkasseFr *till = TillWith({QStringLiteral("4006381000055")});
    QVERIFY(till);
    // A number without a document. The old basket may go only once the new one has arrived, so the
    // failed load leaves it whole.
    till->BelegFound(999999);
    QVERIFY(fworld->Idle(till));
    QVERIFY(!fworld->DialogText().isEmpty());
    fworld->Answer(true);
    QCOMPARE(TillRows(till), QStringList{QStringLiteral("100005:1")});

    // A document that exists replaces the basket; its customer becomes the till's.
    till->BelegFound(990001);
    QVERIFY(fworld->Idle(till));
    QCOMPARE(till->KundeNr(), QVariant(20004));
    // Neither 100005 nor anything else of the old basket stands in front: the loaded rows replace
    // it and are not added to it.
    QCOMPARE(TillRows(till).first(), QStringLiteral("100003:2"));
    QCOMPARE(TillRows(till).size(), 4);
}

void tst_TillSale::eachRowKeepsItsSalesperson()
{
    TSuperkasseFr *till
            = TillWith({QStringLiteral("4006381000055"), QStringLiteral("4006381000093")});
    QVERIFY(till);
    MemTable &t = till->Basket().vtItems;
    // The comma operator moves the cursor to row 2 first and then reads the field. The value is
    // remembered because it depends on who is signed in.
    const QVariant own = (t.SetRecNo(2), t.FieldByName(QStringLiteral("PosVerkaufer")).AsVariant());
    // The new salesperson goes to the row the cursor stands on, so it has to be back on row 1
    // before the call below.
    t.SetRecNo(1);
    TPersonalData other;
    other.nr = 23;
    other.komplettname = QStringLiteral("Jürgen Lager");
    till->PosVerkauferFound(other);
    // Sends the basket to the server and takes the answer in. Both salespersons have to survive
    // this, not just the assignment itself.
    till->UpdatePricesAndSums();
    QVERIFY(fworld->Idle(till));
    t.SetRecNo(1);
    QCOMPARE(t.FieldByName(QStringLiteral("PosVerkaufer")).AsVariant(), QVariant(23));
    t.SetRecNo(2);
    QCOMPARE(t.FieldByName(QStringLiteral("PosVerkaufer")).AsVariant(), own);
}

void tst_TillSale::screenshots()
{
    const QString dir = qEnvironmentVariable("VELKORA_GRAB_DIR");
    for (const QSize size : {QSize(400, 720), QSize(1024, 768)}) {
        fworld->form->resize(size);
        TSuperkasseFr *till
                = TillWith({QStringLiteral("4006381000055"), QStringLiteral("4006381000093")});
        QVERIFY(till);
        // A part payment, so that the payment list has lines for the total, the payment and the
        // open rest.
        Pay(till, kCash, QStringLiteral("100"));
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Lets pending closings and layouts finish before the picture is taken, so each call shows
        // the page as a user would see it.
        const auto grab = [&](const QString &name) {
            fworld->Release();
            QCoreApplication::processEvents();
            QVERIFY(!fworld->form->grab().isNull());
            if (!dir.isEmpty())
                fworld->form->grab().save(dir + QStringLiteral("/till-%1-%2.png").arg(name, tag));
        };
        grab(QStringLiteral("lines"));
        till->BarEventClick(kCash);
        grab(QStringLiteral("payment"));
        till->RPaymentInsertCancel->click();
        till->SelectItemBy(1);
        till->ActionEventClick(QStringLiteral("APositionRabattW_2"));
        till->SuperkassePopupFr1->Edit1->setText(QStringLiteral("5"));
        grab(QStringLiteral("value-page"));
        till->RMengeCancel->click();
        // Closes this till, so that the next size starts with a new one and an empty basket.
        TServicesFr::Host().CloseFree();
        fworld->Release();
    }
}

VELKORA_TEST_MAIN(tst_TillSale)
#include "tst_TillSale.moc"
