/*
 * Gives the article panels their common controls, number parsing and display texts, plus the
 * switch for confidential figures. The functions hold no state of their own; sizes come from the
 * style, number formats from the default locale and the switch from the host's global properties.
 */
#include "app/articlecard/PanelSupport.h"

#include "framework/HelperStrings.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/Style.h"
#include "services/GlobalProperties.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace PanelSupport {

QPushButton *NewTouchButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

QToolButton *NewTouchIcon(QWidget *parent, const QString &name, QStyle::StandardPixmap glyph,
                          const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(button->style()->standardIcon(glyph));
    button->setToolTip(tip);
    const int size = Style::Metrics().touchTarget;
    // A fixed square keeps the layout from stretching or squeezing the icon below the touch size.
    button->setFixedSize(size, size);
    return button;
}

QLabel *NewWrappedLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Without this, QLabel would guess the format and render text that looks like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool SecretsVisible()
{
    // A property nobody has set yet raises an exception, which counts as hidden. Other exceptions
    // pass on to the caller.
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
    // The locale can also read infinity and NaN as numbers; they are turned away here so that
    // callers can calculate with the result.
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
    // An empty value means there is no range, which differs from a range of 0 months; that one is
    // formatted as a number.
    if (!months)
        return QStringLiteral("-");
    return THelperStrings::FormatFloat(*months) + QStringLiteral(" Monate");
}

QString AlterText(double days)
{
    return QString::number(std::ceil(days)) + QStringLiteral(" Tage");
}

} // namespace PanelSupport
