#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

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

    struct Entry
    {
        QString className;
        TFactory factory;
        std::optional<TSecureFrmAttribute> secure;
    };

    static TScreenRegistry &Instance();

    // Registers a class once; a second registration of the same name is a programming error.
    void Register(const QString &className, TFactory factory);
    // The usual form: the class name comes from the class itself, so it cannot drift.
    template<class TScreen>
    void Register()
    {
        Register(QString::fromLatin1(TScreen::staticMetaObject.className()),
                 [](QWidget *owner) -> TServicesFr * { return new TScreen(owner); });
    }
    void Unregister(const QString &className);

    const Entry *Find(const QString &className) const;
    bool IsRegistered(const QString &className) const { return Find(className) != nullptr; }
    // A new screen of the class with owner as parent, or null when the class is not registered.
    // Access rights are the caller's business (the main form checks them before it shows it).
    TServicesFr *Create(const QString &className, QWidget *owner) const;

private:
    std::map<QString, Entry> fentries;
};
