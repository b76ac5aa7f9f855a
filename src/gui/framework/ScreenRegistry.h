#pragma once

#include "gui/framework/ScreenName.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <typeinfo>

class QWidget;
class TServicesFr;

// Marks a screen class whose opening needs the access right of its class name. Caption is the
// friendly name that the rights administration shows.
class TSecureFrmAttribute
{
public:
    explicit TSecureFrmAttribute(QString aCaption)
        : Caption(std::move(aCaption))
    {}

    QString Caption;
};

// The access attribute of a screen class, or none for a screen that every user may open. The
// secured classes are listed in one table here, not at their registration, so that no area can
// register a secured screen without its access check.
std::optional<TSecureFrmAttribute> SecureFrmAttributeOf(const QString &className);

// Every secured screen class with its attribute, in the table's order (for the access-rights
// generator of the shell).
QList<std::pair<QString, TSecureFrmAttribute>> SecuredScreenClasses();

// Screens are opened by class name. Each area registers its screen classes at start-up; the main
// form, the menus and other areas create screens only through this registry and never include
// another area's headers. A class that is not registered cannot be opened (and is not offered).
class TScreenRegistry
{
public:
    // Creates a screen with owner as its parent; the owner frees it.
    using TFactory = std::function<TServicesFr *(QWidget *owner)>;
    // The screen as its initialisation interface (a void * of that interface's type).
    using TInitCast = void *(*)(TServicesFr *screen);

    struct Entry
    {
        QString className;
        TFactory factory;
        std::optional<TSecureFrmAttribute> secure;
        // The interface an opener initialises the screen through; null for none.
        const std::type_info *initType = nullptr;
        TInitCast initCast = nullptr;
    };

    static TScreenRegistry &Instance();

    // Registers a class once; a second registration of the same name is a programming error,
    // and so is a class whose name (TScreenName) says it is initialised through an interface
    // that initType does not name.
    void Register(const QString &className, TFactory factory,
                  const std::type_info *initType = nullptr, TInitCast initCast = nullptr);
    // The usual form: the class name comes from the class itself, so it cannot drift.
    template<class TScreen>
    void Register()
    {
        Register(QString::fromLatin1(TScreen::staticMetaObject.className()),
                 [](QWidget *owner) -> TServicesFr * { return new TScreen(owner); });
    }
    // A screen that others open under a typed name and initialise through its interface.
    template<class TScreen, class I>
    void Register(const TScreenName<I> &name)
    {
        static_assert(std::is_base_of_v<I, TScreen>,
                      "a screen registered under a typed name implements that name's interface");
        RequireClassName(name.ClassName(), TScreen::staticMetaObject.className());
        Register(
                name.ClassName(),
                [](QWidget *owner) -> TServicesFr * { return new TScreen(owner); }, &typeid(I),
                [](TServicesFr *screen) -> void * {
                    return static_cast<I *>(static_cast<TScreen *>(screen));
                });
    }
    // A test's stand-in of another area's screen, under that area's door name but as a class
    // of its own name: a class named like the real screen would clash with it wherever both are
    // linked. Only a test's own registry holds stand-ins.
    template<class TStandIn, class I>
    void RegisterStandIn(const TScreenName<I> &name)
    {
        static_assert(std::is_base_of_v<I, TStandIn>,
                      "a stand-in registered under a typed name implements that name's interface");
        Register(
                name.ClassName(),
                [](QWidget *owner) -> TServicesFr * { return new TStandIn(owner); }, &typeid(I),
                [](TServicesFr *screen) -> void * {
                    return static_cast<I *>(static_cast<TStandIn *>(screen));
                });
    }
    void Unregister(const QString &className);

    const Entry *Find(const QString &className) const;
    bool IsRegistered(const QString &className) const { return Find(className) != nullptr; }
    // Every registered class name, sorted.
    QStringList ClassNames() const;
    // A new screen of the class with owner as parent, or null when the class is not registered.
    // Access rights are the caller's business (the main form checks them before it shows it).
    TServicesFr *Create(const QString &className, QWidget *owner) const;

private:
    static void RequireClassName(const QString &name, const char *className);

    std::map<QString, Entry> fentries;
};

// Makes the registered frame of a typed name as a child of owner and returns it as its
// interface; null (and frame null) when the class is not registered. owner frees the frame.
template<class I>
I *CreateRegisteredFrame(const TScreenName<I> &name, QWidget *owner, TServicesFr *&frame)
{
    frame = TScreenRegistry::Instance().Create(name.ClassName(), owner);
    if (!frame)
        return nullptr;
    return static_cast<I *>(ScreenNameDetail::InitInterface(frame, name.ClassName(), typeid(I)));
}
