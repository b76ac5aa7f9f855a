#pragma once

// What the tour keeps beside its walk: where each run writes the screens it reached, the areas
// that have runs of their own, the controls it leaves alone (with the reason) and the screens it
// opens directly because no user's path reaches them (with the reason and the sample data).

#include "app/shell/MainMenuFr.h"
#include "gui/framework/ScreenHost.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace TourPlan {

// The run that sums up the others' reached screens.
inline constexpr const char *kCoverageArea = "Abdeckung";

// The folder the runs write their reached screens into (CTest sets it; the build folder's
// otherwise).
inline QString ReachedDir()
{
    const QString dir = qEnvironmentVariable("VELKORA_TOUR_DIR");
    return dir.isEmpty() ? QDir::current().filePath(QStringLiteral("tour-reached")) : dir;
}

inline QString ReachedFile(const QString &area)
{
    QString name = area.isEmpty() ? QStringLiteral("Start") : area;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return QDir(ReachedDir()).filePath(name + QStringLiteral(".reached"));
}

// The menu rows with a run of their own; the start run takes every other row.
inline QStringList Areas()
{
    return qEnvironmentVariable("VELKORA_TOUR_AREAS").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Controls the tour does not press. Each pass runs on a fresh copy of the sample database, so
// saving, booking and deleting on the server are pressed like anything else; what is left out
// here would end the pass itself or leave the device changed for the next one.
struct TSkip
{
    QString context; // pattern for the screen (and popup) name, "" for any
    QString label;   // pattern for the control's label
    QString reason;
};

inline const std::vector<TSkip> &Skips()
{
    static const std::vector<TSkip> skips = {
            {QString(), QStringLiteral("abmelden$"),
             QStringLiteral("meldet ab; das tut jeder Durchgang an seinem Ende")},
    };
    return skips;
}

inline QString SkipReason(const QString &context, const QString &label)
{
    for (const TSkip &skip : Skips())
        if ((skip.context.isEmpty()
             || QRegularExpression(skip.context).match(context).hasMatch())
            && QRegularExpression(skip.label, QRegularExpression::CaseInsensitiveOption)
                       .match(label)
                       .hasMatch())
            return skip.reason;
    return QString();
}

// A screen no user's path reaches, opened by its name with the sample data it needs.
struct TDirectOpening
{
    QString className;
    QString reason;
    std::function<void(IScreenHost &host, TMainMenuFr *menu)> open;
};

inline const std::vector<TDirectOpening> &DirectOpenings()
{
    static const std::vector<TDirectOpening> openings = {
            {QStringLiteral("TBeaconViewerFr"),
             QStringLiteral("kein Menüeintrag; das Menü öffnet sie auf das Signal einer Bake hin"),
             [](IScreenHost &, TMainMenuFr *menu) { menu->ShowBeaconPanel(); }},
    };
    return openings;
}

} // namespace TourPlan
