#include "gui/framework/ScreenRegistry.h"

#include "framework/Exception.h"

namespace {

struct SecuredScreen
{
    const char *className;
    const char *caption;
};

// The screen classes whose opening needs a right, with their friendly names.
constexpr SecuredScreen kSecuredScreens[] = {
        {"TWarenAusgabeFr", "Warenausgabe"},
        {"TKundenSucheFr", "Kundenstamm"},
        {"TPersonalDetailFr", "Personalstamm"},
        {"TWerkstattSucheFr", "Werkstatt"},
        {"TEPOPArtikelMappingFr", "ESL"},
        {"TPreisCheckFr", "Preischeck"},
        {"TLogistikMenuFr", "Logistik"},
        {"TBestellungFr", "Bestellungen"},
        {"TAuswertungMainMenuFr", "Auswertungen"},
        {"TPositionKontrolleFr", "Positionskontrolle"},
        {"TInvoiceFr", "Belege"},
        {"TArtikelSucheFr", "Artikelstamm"},
        {"TInventurFr", "Inventur"},
        {"TWarenEingangFr", "Wareneingang"},
        {"TSuperkasseFr", "Superkasse"},
        {"TKommunikationsZentrumMenuFr", "Kommunikationszentrum"},
};

} // namespace

std::optional<TSecureFrmAttribute> SecureFrmAttributeOf(const QString &className)
{
    for (const SecuredScreen &s : kSecuredScreens)
        if (className == QLatin1String(s.className))
            return TSecureFrmAttribute(QString::fromUtf8(s.caption));
    return std::nullopt;
}

QList<std::pair<QString, TSecureFrmAttribute>> SecuredScreenClasses()
{
    QList<std::pair<QString, TSecureFrmAttribute>> result;
    for (const SecuredScreen &s : kSecuredScreens)
        result.append({QString::fromLatin1(s.className),
                       TSecureFrmAttribute(QString::fromUtf8(s.caption))});
    return result;
}

TScreenRegistry &TScreenRegistry::Instance()
{
    static TScreenRegistry registry;
    return registry;
}

void TScreenRegistry::Register(const QString &className, TFactory factory)
{
    VASSERT(!className.isEmpty() && factory);
    VASSERT_MSG(fentries.find(className) == fentries.end(),
                QStringLiteral("Bildschirmklasse %1 ist schon registriert").arg(className));
    fentries.emplace(className,
                     Entry{className, std::move(factory), SecureFrmAttributeOf(className)});
}

void TScreenRegistry::Unregister(const QString &className)
{
    fentries.erase(className);
}

const TScreenRegistry::Entry *TScreenRegistry::Find(const QString &className) const
{
    auto it = fentries.find(className);
    return it == fentries.end() ? nullptr : &it->second;
}

TServicesFr *TScreenRegistry::Create(const QString &className, QWidget *owner) const
{
    const Entry *entry = Find(className);
    return entry ? entry->factory(owner) : nullptr;
}
