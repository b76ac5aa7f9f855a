#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QString>

#include <functional>
#include <memory>

// The door of the till, the phone-contract wizard and the add-on sales: the screens other areas
// open or embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kSuperkasseScreen | the main menu ("Superkasse", as the root screen, with Init) |
// | CardPayment | the developer tools' EAN test screen (made and freed without a payment) |

inline const TScreenName<IInitScreen> kSuperkasseScreen("TSuperkasseFr");

// The card payment: made, initialised, and reporting once whether the payment went through and,
// if not, why. The developer tools make one and free it without starting a payment.
class ICardPayment
{
public:
    using TPaymentDone = std::function<void(bool ok, const QString &error)>;

    virtual ~ICardPayment() = default;
    virtual void Init() = 0;
    virtual void SetOnPaymentDone(TPaymentDone handler) = 0;
};

namespace CardPayment {

// The till registers the maker once it is part of the program; until then there is no payment.
using TMaker = std::function<std::unique_ptr<ICardPayment>()>;

namespace Detail {
inline TMaker &Maker()
{
    static TMaker maker;
    return maker;
}
} // namespace Detail

inline void SetMaker(TMaker maker)
{
    Detail::Maker() = std::move(maker);
}

// A new payment object, or none while no maker is set.
inline std::unique_ptr<ICardPayment> Make()
{
    return Detail::Maker() ? Detail::Maker()() : nullptr;
}

} // namespace CardPayment
