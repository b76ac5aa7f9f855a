#pragma once

#include "doors/till/TillDoor.h"
#include "gui/framework/ScreenHost.h"

#include <QString>

#include <functional>
#include <memory>

// One card payment as the terminal provider's app takes it.
struct TCardPaymentRequest
{
    QString caption;
    double total = 0;
    QString currency = QStringLiteral("EUR");
    QString receiptEmail;
    QString receiptMobil;
};

// The card terminal: the provider's app on the device. StartPayment hands one payment over and
// returns; the app reports the outcome later, when the device comes back to this program, through
// the host's return under TSumupPay::kReturnKey. A platform without the app throws.
class ICardTerminal
{
public:
    virtual ~ICardTerminal() = default;
    virtual void StartPayment(const TCardPaymentRequest &request) = 0;
};

// The desktop has no provider app: every payment fails at once with the provider's message.
class TDesktopCardTerminal : public ICardTerminal
{
public:
    void StartPayment(const TCardPaymentRequest &request) override;
};

// A card payment over the terminal. The till makes one, sets the result event and calls Pay with
// the amount; exactly one PaymentDone follows each Pay that did not throw, and only true means
// the provider booked the full amount. The amount itself is not reported back: the caller keeps
// it. GUI thread only.
class TSumupPay : public ICardPayment
{
public:
    static inline const QString kReturnKey = QStringLiteral("sumupcallback");
    using TTerminalMaker = std::function<std::unique_ptr<ICardTerminal>()>;

    // Registers for the return under kReturnKey; the object made last receives the returns.
    explicit TSumupPay(IScreenHost &host);
    // Takes its own registration back, so that a late return never reaches a freed object.
    ~TSumupPay() override;
    TSumupPay(const TSumupPay &) = delete;
    TSumupPay &operator=(const TSumupPay &) = delete;

    void Init() override {}
    void SetOnPaymentDone(TPaymentDone handler) override { fPaymentDone = std::move(handler); }

    // Starts a card payment; throws when the terminal cannot take it (nothing is then waiting).
    void Pay(const QString &aCaption, double aTotal);
    // The return from the provider's app.
    void IntentCallback(bool ok);

    QString ReceiptMobil() const { return fReceiptMobil; }
    void SetReceiptMobil(const QString &value) { fReceiptMobil = value; }
    QString ReceiptEmail() const { return fReceiptEmail; }
    void SetReceiptEmail(const QString &value) { fReceiptEmail = value; }
    bool Waiting() const { return fwaiting; }

    // Which terminal new payment objects use: the desktop one unless set (tests hand in their
    // own). An empty maker restores the desktop terminal.
    static void SetTerminalMaker(TTerminalMaker maker);

private:
    IScreenHost::TReturnRegistration fregistration;
    std::unique_ptr<ICardTerminal> fterminal;
    TPaymentDone fPaymentDone;
    QString fReceiptMobil;
    QString fReceiptEmail;
    bool fwaiting = false;
};
