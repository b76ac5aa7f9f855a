#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Colours and sizes of the main frame and the main menu, next to the program's style table
// (gui/framework/Style.h), which they follow for everything else.
namespace ShellStyle {

// The main menu's rows: on a tablet and on a phone.
struct TMenuMetrics
{
    int itemHeight;
    int imageSize;
};
TMenuMetrics TabletMenu();
TMenuMetrics PhoneMenu();

// The icon of a menu entry: the named picture of the shared images when the program has it,
// else a badge with the entry's initial in the style's colours.
QPixmap MenuIcon(const QString &imageName, const QString &caption, int size);

} // namespace ShellStyle
