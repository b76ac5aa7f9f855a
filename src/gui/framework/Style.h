#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The one table of colours, sizes and fonts of the framework's own widgets (dialog, rounded
// boxes). Widgets read every colour, pixel size and font from here, never from literals, so the
// light and the dark variant stay complete and a size change is made in one place.
namespace Style {

enum class TVariant { Light, Dark };

struct TPalette
{
    QColor overlay;        // the veil over the screens while the dialog is shown
    QColor boxFrame;       // the dialog box behind its parts; shows as thin separator lines
    QColor header;         // the dialog's caption bar
    QColor content;        // the dialog's text area and footer
    QColor text;           // body text
    QColor captionText;    // caption text
    QColor button;         // a plain button
    QColor buttonPressed;  // a plain button while pressed
    QColor buttonText;     // text on a plain button
    QColor buttonBorder;   // outline of a plain button
    QColor primary;        // the button that confirms
    QColor primaryPressed; // the confirming button while pressed
    QColor primaryText;    // text on the confirming button
};

struct TMetrics
{
    int touchTarget = 48;        // minimal height of anything a finger taps
    int cornerRadius = 10;       // the rounded boxes
    int buttonRadius = 6;        // buttons inside the boxes
    int dialogWidth = 380;       // preferred width of the dialog box
    int dialogScreenMargin = 16; // space kept between the box and the window's edges
    int dialogHeaderHeight = 44;
    int dialogFooterHeight = 12;
    int dialogTextMinHeight = 56;
    int separator = 1; // the line between caption bar and content
    int padding = 12;  // inner space of the content area
    int spacing = 8;   // space between neighbouring buttons
    int captionPixelSize = 17;
    int textPixelSize = 16;
    int buttonPixelSize = 16;
};

void SetVariant(TVariant variant);
TVariant Variant();
const TPalette &Palette();
const TMetrics &Metrics();

QFont CaptionFont();
QFont TextFont();
QFont ButtonFont();

// Style sheets for the two kinds of buttons, built from the current palette and metrics.
QString ButtonStyleSheet();
QString PrimaryButtonStyleSheet();

} // namespace Style
