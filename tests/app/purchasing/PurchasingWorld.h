#pragma once

// Purchasing, the goods receipt, the stock-taking and the price check in the real shell (see
// support/ScreenWorld.h); the purchasing screens are registered once per test program, and the
// goods receipt, the purchasing screen, the stock-taking's two screens and the price check are
// secured.

#include "app/purchasing/PurchasingRegistration.h"
#include "support/ScreenWorld.h"

class PurchasingWorld : public TScreenWorld
{
public:
    // granted: the screen classes the user's rights open; empty for the usual set.
    PurchasingWorld(TRefServer &server, const QString &user, const QString &password,
                    const QString &device = QStringLiteral("KASSE-01"),
                    const QStringList &granted = {})
        : TScreenWorld(server, user, password, device, Registered(granted))
    {}

private:
    static QStringList Registered(const QStringList &granted)
    {
        static const bool registered = [] {
            RegisterPurchasingScreens();
            return true;
        }();
        Q_UNUSED(registered);
        if (!granted.isEmpty())
            return granted;
        return {QStringLiteral("TWarenEingangFr"), QStringLiteral("TBestellungFr"),
                QStringLiteral("TInventurFr"), QStringLiteral("TInventurDetailFr"),
                QStringLiteral("TPreisCheckFr")};
    }
};
