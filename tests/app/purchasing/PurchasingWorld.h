#pragma once

// Purchasing and the goods receipt in the real shell (see support/ScreenWorld.h); the purchasing
// screens are registered once per test program, and the goods receipt and the purchasing screen are
// secured.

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
        return {QStringLiteral("TWarenEingangFr"), QStringLiteral("TBestellungFr")};
    }
};
