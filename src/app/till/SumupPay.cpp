#include "app/till/SumupPay.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"

namespace {

TSumupPay::TTerminalMaker &TerminalMaker()
{
    static TSumupPay::TTerminalMaker maker;
    return maker;
}

} // namespace

void TDesktopCardTerminal::StartPayment(const TCardPaymentRequest &request)
{
    Q_UNUSED(request);
    throw Exception(QStringLiteral("SumUp payment not implemented."));
}

void TSumupPay::SetTerminalMaker(TTerminalMaker maker)
{
    TerminalMaker() = std::move(maker);
}

TSumupPay::TSumupPay(IScreenHost &host)
    : fterminal(TerminalMaker() ? TerminalMaker()() : std::make_unique<TDesktopCardTerminal>())
{
    fregistration = host.AddReturnHandler(kReturnKey, [this](bool ok) { IntentCallback(ok); });
}

TSumupPay::~TSumupPay()
{
    fregistration.Reset();
}

void TSumupPay::Pay(const QString &aCaption, double aTotal)
{
#ifdef VELKORA_DEVELOPER_BUILD
    // A developer at the debugger has no terminal at hand; a release build never books a card
    // payment that no terminal took.
    if (THelperDebug::IsDebug()) {
        if (fPaymentDone)
            fPaymentDone(true, QString());
        return;
    }
#endif
    TCardPaymentRequest request;
    request.caption = aCaption;
    request.total = aTotal;
    request.receiptEmail = fReceiptEmail;
    request.receiptMobil = fReceiptMobil;
    fterminal->StartPayment(request);
    fwaiting = true;
}

void TSumupPay::IntentCallback(bool ok)
{
    // One outcome per payment: a return nobody waits for (a second one, or one after a payment
    // that never started) books nothing.
    if (!fwaiting)
        return;
    fwaiting = false;
    if (fPaymentDone)
        fPaymentDone(ok, QString());
}
