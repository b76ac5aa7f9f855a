#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <typeinfo>

class TServicesFr;

namespace ScreenNameDetail {
// Records, during static initialisation, that the screen class is initialised through the
// interface type; the registry refuses to register the class without it.
void Declare(const char *className, const std::type_info &type);
// The interface type recorded for the class, or null.
const std::type_info *Declared(const QString &className);
// Every class name declared so far, sorted: the names of the doors the program includes.
QStringList DeclaredNames();
// The class names declared twice with different interfaces: two doors that disagree on how a
// screen is initialised. The registry refuses to register them.
QStringList ConflictingNames();
// The screen, opened under className, as the interface type through the cast its
// registration recorded.
void *InitInterface(TServicesFr *screen, const QString &className, const std::type_info &type);
} // namespace ScreenNameDetail

// The class name of a screen that other areas open by name, tied to the interface I through
// which an opener initialises it. Areas cannot include each other's headers, so the interface
// is the whole contract between opener and screen: the opener's init gets an I &, and the
// screen's area registers it with TScreenRegistry::Register<TScreen>(name), which does not
// compile unless TScreen implements I. Registering the class any other way fails at start-up,
// so no initialisation can go missing when a user taps.
//
// Declare each name once, as an inline const in a header both sides include.
template<class I>
class TScreenName
{
public:
    explicit TScreenName(const char *className)
        : fClassName(className)
    {
        ScreenNameDetail::Declare(className, typeid(I));
    }

    QString ClassName() const { return QString::fromLatin1(fClassName); }

    // The screen-stack form of init; empty for an empty init.
    std::function<void(TServicesFr *)> InitAction(std::function<void(I &)> init) const
    {
        if (!init)
            return {};
        return [className = ClassName(), init = std::move(init)](TServicesFr *screen) {
            init(*static_cast<I *>(ScreenNameDetail::InitInterface(screen, className, typeid(I))));
        };
    }

private:
    const char *fClassName;
};
