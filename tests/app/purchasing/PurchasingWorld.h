#pragma once

// Purchasing, the goods receipt and the price check in the real shell (see
// support/ScreenWorld.h); the purchasing screens are registered once per test program, and the
// goods receipt, the purchasing screen and the price check are secured.

#include "app/purchasing/PurchasingRegistration.h"
#include "support/ScreenWorld.h"

class PurchasingWorld : public TScreenWorld
{
public:
    PurchasingWorld(TRefServer &server, const QString &user, const QString &password,
                    const QString &device = QStringLiteral("KASSE-01"))
        : TScreenWorld(server, user, password, device, Registered())
    {}

private:
    static QStringList Registered()
    {
        static const bool registered = [] {
            RegisterPurchasingScreens();
            return true;
        }();
        Q_UNUSED(registered);
        return {QStringLiteral("TWarenEingangFr"), QStringLiteral("TBestellungFr"),
                QStringLiteral("TPreisCheckFr")};
    }
};
