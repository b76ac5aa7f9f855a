#pragma once

#include "framework/Exception.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

// Areas open each other's screens by class name and cannot include each other's headers, so an
// initialisation such as Init("") is called by name: the target screen declares it
// Q_INVOKABLE. A screen without the named operation is a programming fault and fails loudly.
namespace ScreenInit {

template<class... Args>
void Invoke(QObject *screen, const char *method, Args... args)
{
    const bool done = QMetaObject::invokeMethod(
            screen, method, Qt::DirectConnection,
            QArgument<Args>(QMetaType::fromType<Args>().name(), args)...);
    VASSERT_MSG(done, QStringLiteral("%1 hat keine Operation %2")
                              .arg(QLatin1String(screen->metaObject()->className()),
                                   QLatin1String(method)));
}

// Sets a property the screen declares (Q_PROPERTY); an undeclared one fails loudly instead of
// being added silently as a dynamic property nobody reads.
inline void SetProperty(QObject *screen, const char *name, const QVariant &value)
{
    const bool declared = screen->metaObject()->indexOfProperty(name) >= 0;
    VASSERT_MSG(
            declared && screen->setProperty(name, value),
            QStringLiteral("%1 hat keine Eigenschaft %2")
                    .arg(QLatin1String(screen->metaObject()->className()), QLatin1String(name)));
}

} // namespace ScreenInit
