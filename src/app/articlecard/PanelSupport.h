#pragma once

#include <QString>
#include <QStyle>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// Small pieces the article's panels share.
namespace PanelSupport {

// Controls a finger taps, at least the style's touch target high, named for tests.
QPushButton *NewTouchButton(QWidget *parent, const QString &name, const QString &caption);
QToolButton *NewTouchIcon(QWidget *parent, const QString &name, QStyle::StandardPixmap glyph,
                          const QString &tip);
// A plain-text label that wraps.
QLabel *NewWrappedLabel(QWidget *parent, const QString &name);

// Whether the session shows confidential figures (margins, purchase prices). Off until the
// main frame has set the switch, so nothing confidential shows by accident.
bool SecretsVisible();

// A number typed in the user's number format ("12,35" in German); none for anything else.
std::optional<double> ParseNumber(const QString &text);

// "19 %": a whole percent.
QString WholePercent(double value);

// The range of cover: "-" without one, else hundredths (halves to even) and " Monate".
QString ReichweiteText(std::optional<double> months);
// The age of the stock in whole days, rounded up: "11 Tage" for 10.2.
QString AlterText(double days);

} // namespace PanelSupport
