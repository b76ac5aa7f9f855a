#include "app/articlecard/PanelSupport.h"

#include "framework/HelperStrings.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ServicesFr.h"
#include "services/GlobalProperties.h"

#include <QLocale>

#include <cmath>

namespace PanelSupport {

bool SecretsVisible()
{
    try {
        return TServicesFr::Host()
                .GetGlobalProperty(QString::fromLatin1(GlobalProperty::kRohDBVisibility))
                .toBool();
    } catch (const EGlobalPropertyNotFound &) {
        return false;
    }
}

std::optional<double> ParseNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString WholePercent(double value)
{
    return QLocale().toString(value, 'f', 0) + QStringLiteral(" %");
}

QString ReichweiteText(std::optional<double> months)
{
    if (!months)
        return QStringLiteral("-");
    return THelperStrings::FormatFloat(*months) + QStringLiteral(" Monate");
}

QString AlterText(double days)
{
    return QString::number(std::ceil(days)) + QStringLiteral(" Tage");
}

} // namespace PanelSupport
