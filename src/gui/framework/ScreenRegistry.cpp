/*
 * Keeps the table of screens that can be opened by class name and checks that each is registered
 * with the interface its openers use. TScreenName constructors fill the declared names during
 * static initialisation; Register later compares each class with them and stores its factory,
 * right and cast in an Entry. Create then makes the screen from that entry, and InitInterface uses
 * the same entry's cast to hand the opener its interface. Declarations therefore have to come
 * before the registration they are meant to check.
 */
#include "gui/framework/ScreenRegistry.h"

#include "framework/Exception.h"
#include "gui/framework/ServicesFr.h"

namespace {

// The class name is read as Latin-1 and the caption as UTF-8, so only captions may hold umlauts.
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
        {"TInventurDetailFr", "Inventur Scanliste"},
        {"TWarenEingangFr", "Wareneingang"},
        {"TSuperkasseFr", "Superkasse"},
        {"TKommunikationsZentrumMenuFr", "Kommunikationszentrum"},
};

// The typed screen names, filled during static initialisation (TScreenName's constructor).
std::map<QString, const std::type_info *> &DeclaredInits()
{
    // Local to the function so that it is created on first use: TScreenName objects in other
    // source files may be constructed before this file's own globals.
    static std::map<QString, const std::type_info *> declared;
    return declared;
}

} // namespace

// The names two doors declared with different interfaces. Static initialisation cannot report
// them, and whichever declaration ran last would otherwise silently decide, differently from one
// link order to the next.
static QStringList &Conflicts()
{
    static QStringList conflicts;
    return conflicts;
}

void ScreenNameDetail::Declare(const char *className, const std::type_info &type)
{
    const QString name = QString::fromLatin1(className);
    // The first declaration stays in the map. If a name comes first with interface A and then with
    // B, A remains, the name goes into Conflicts and Register refuses the class. Repeating A
    // changes nothing. Keeping the address is fine because type_info objects live until the
    // program ends.
    const auto [it, inserted] = DeclaredInits().emplace(name, &type);
    // Compares the type_info objects themselves, not their addresses, since one type may have more
    // than one such object.
    if (!inserted && *it->second != type && !Conflicts().contains(name))
        Conflicts().append(name);
}

QStringList ScreenNameDetail::ConflictingNames()
{
    // A sorted copy, because the order in the list depends on the order of static initialisation.
    QStringList names = Conflicts();
    names.sort();
    return names;
}

const std::type_info *ScreenNameDetail::Declared(const QString &className)
{
    const auto it = DeclaredInits().find(className);
    return it == DeclaredInits().end() ? nullptr : it->second;
}

QStringList ScreenNameDetail::DeclaredNames()
{
    QStringList names;
    // The map iterates in key order, so the names come out sorted without a further step.
    for (const auto &[name, type] : DeclaredInits())
        names.append(name);
    return names;
}

void *ScreenNameDetail::InitInterface(TServicesFr *screen, const QString &className,
                                      const std::type_info &type)
{
    VASSERT(screen != nullptr);
    const TScreenRegistry::Entry *entry = TScreenRegistry::Instance().Find(className);
    // Registration refuses a typed class without its interface, so this holds for every screen
    // the registry made under that name.
    VASSERT_MSG(entry && entry->initType && *entry->initType == type && entry->initCast,
                QStringLiteral("%1 ist nicht mit seiner Init-Schnittstelle registriert")
                        .arg(className));
    // The result is an untyped pointer that TScreenName::InitAction casts straight to its
    // interface, so the type check above is what makes that cast valid.
    return entry->initCast(screen);
}

// Empty means that opening the class needs no right. Register stores the answer in the entry, so
// the table is not searched again when a screen opens.
std::optional<TSecureFrmAttribute> SecureFrmAttributeOf(const QString &className)
{
    for (const SecuredScreen &s : kSecuredScreens)
        if (className == QLatin1String(s.className))
            return TSecureFrmAttribute(QString::fromUtf8(s.caption));
    return std::nullopt;
}

// Lists the whole table, including classes that no area has registered.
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

void TScreenRegistry::Register(const QString &className, TFactory factory,
                               const std::type_info *initType, TInitCast initCast)
{
    VASSERT(!className.isEmpty() && factory);
    // Without this check, emplace would silently keep the older entry and drop the new factory.
    VASSERT_MSG(fentries.find(className) == fentries.end(),
                QStringLiteral("Bildschirmklasse %1 ist schon registriert").arg(className));
    VASSERT_MSG(!Conflicts().contains(className),
                QStringLiteral("Bildschirmklasse %1 wird mit zwei verschiedenen Schnittstellen "
                               "geführt")
                        .arg(className));
    // Null for a class without a typed name; such a class may be registered with no interface at
    // all.
    const std::type_info *declared = ScreenNameDetail::Declared(className);
    // For a declared class all three must hold: a type is given, it equals the declared one, and a
    // cast comes with it. A plain registration of such a class, with a null initType, fails here
    // instead of when a user opens the screen.
    VASSERT_MSG(!declared || (initType && *initType == *declared && initCast),
                QStringLiteral("Bildschirmklasse %1 wird über eine Schnittstelle initialisiert "
                               "und muss mit ihr registriert werden")
                        .arg(className));
    fentries.emplace(className, Entry{className, std::move(factory),
                                      SecureFrmAttributeOf(className), initType, initCast});
}

// Catches a typed name paired with the wrong class: the name "TInvoiceFr" given for class
// "TInventurFr" fails. The comparison is exact, including case.
void TScreenRegistry::RequireClassName(const QString &name, const char *className)
{
    VASSERT_MSG(name == QLatin1String(className),
                QStringLiteral("Der Name %1 gehört nicht zur Klasse %2")
                        .arg(name, QLatin1String(className)));
}

void TScreenRegistry::Unregister(const QString &className)
{
    // Does nothing for an unknown name. A pointer obtained earlier from Find for this class must
    // not be used afterwards.
    fentries.erase(className);
}

// The pointer leads into the registry's own map and stays owned by it; null means not registered.
const TScreenRegistry::Entry *TScreenRegistry::Find(const QString &className) const
{
    auto it = fentries.find(className);
    return it == fentries.end() ? nullptr : &it->second;
}

QStringList TScreenRegistry::ClassNames() const
{
    QStringList names;
    for (const auto &entry : fentries)
        names << entry.first;
    return names;
}

// Gives null for an unregistered class, which the caller has to handle. The right stored in the
// entry is not consulted here, so an access check belongs before this call.
TServicesFr *TScreenRegistry::Create(const QString &className, QWidget *owner) const
{
    const Entry *entry = Find(className);
    return entry ? entry->factory(owner) : nullptr;
}
