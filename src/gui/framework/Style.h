#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <utility>
#include <vector>

// The one table of colours, sizes and fonts of the framework's own widgets (dialog, rounded
// boxes). Widgets read every colour, pixel size and font from here, never from literals, so the
// light and the dark variant stay complete and a size change is made in one place.
namespace Style {

enum class TVariant { Light, Dark };

struct TPalette
{
    QColor overlay;              // the veil over the screens while the dialog is shown
    QColor boxFrame;             // the dialog box behind its parts; shows as thin separator lines
    QColor header;               // the dialog's caption bar
    QColor content;              // the dialog's text area and footer
    QColor text;                 // body text
    QColor captionText;          // caption text
    QColor button;               // a plain button
    QColor buttonPressed;        // a plain button while pressed
    QColor buttonText;           // text on a plain button
    QColor buttonBorder;         // outline of a plain button
    QColor primary;              // the button that confirms
    QColor primaryPressed;       // the confirming button while pressed
    QColor primaryText;          // text on the confirming button
    QColor popupVeilCentre;      // the popup form's veil over the screens, at its centre
    QColor popupVeilEdge;        // ... and at its edges
    QColor popupFrameVeilTop;    // the popup frame's veil, at the top
    QColor popupFrameVeilBottom; // ... and at the bottom
    QColor headerButtonText;     // text of the flat buttons in a caption bar
    QColor headerButtonPressed;  // a flat caption-bar button while pressed
    QColor list;                 // background of an option list
    QColor listSeparator;        // the line between two list items
    QColor topBar;               // the main form's top bar
    QColor topBarText;           // text on the top bar
    QColor window;               // background of the screens
    QColor windowText;           // text on the screens' background
    QColor base;                 // background of edits, lists and views
    QColor alternateBase;        // every second row of a plain list
    QColor highlight;            // the selected item
    QColor highlightText;        // text of the selected item
    QColor disabledText;         // text of a disabled control and placeholder text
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
    int popupHeaderButtonWidth = 120;   // "Schließen" and "Speichern" of the popup form
    int popupProviderButtonWidth = 100; // the back button a hosted frame labels itself
    int popupFrameButtonWidth = 100;    // the buttons of the popup frame
    int popupFooterHeight = 16;         // the empty band below a popup's content
    int popupSideWidth = 350;           // width of a popup docked to the left or right
    int popupSideMargin = 10;           // space between a docked popup and the window's edge
    int popupLargeInset = 25;           // what a large popup leaves free around it
    int listItemHeight = 48;            // an item of an option list
    int accessoryWidth = 32;            // the mark at the right of a list item
    int headerGlyphPixelSize = 26;      // the sign buttons of the top bar ("<", menu, "+")
    int compactButtonPixelSize = 11;    // button text on a small form (see SetLook)
    int imageSize = 32;                 // a shared picture whose name gives no size
};

// The variant's palette as the table holds it.
const TPalette &BuiltInPalette(TVariant variant);
// The current look: a variant with its built-in palette. Buttons keep their text form.
void SetVariant(TVariant variant);
// The current look in full: a variant, its palette as a style file may have changed it, and
// whether buttons use the compact text of small forms (smaller, left-aligned).
void SetLook(TVariant variant, const TPalette &palette, bool compactButtons);
TVariant Variant();
bool CompactButtons();
const TPalette &Palette();
const TMetrics &Metrics();

// The WCAG 2 contrast ratio of two opaque colours, from 1 (equal) to 21 (black on white). Text
// reads well from 4.5 on.
double ContrastRatio(const QColor &a, const QColor &b);
// The text colour that reads best on a fill the palette does not know (a status colour): the
// light look's dark text or white.
QColor ReadableTextOn(const QColor &fill);

// A text colour of the table and the background it is drawn on somewhere.
struct TTextPair
{
    const char *textName;
    QColor TPalette::*text;
    const char *backgroundName;
    QColor TPalette::*background;
};
// Every such pair of the table; each must read well (4.5:1) in every variant. A widget that puts
// a text colour on another background adds its pair here.
const std::vector<TTextPair> &TextPairs();

// The palette for Qt's own widgets (labels, edits, lists, scroll bars) built from the current
// palette, so they follow the light and the dark look.
QPalette ApplicationPalette();

// The palette's colours by name, as style files name them ("window", "text", ...).
const std::vector<std::pair<const char *, QColor TPalette::*>> &PaletteEntries();

QFont CaptionFont();
QFont TextFont();
QFont ButtonFont();

// Style sheets for the two kinds of buttons, built from the current palette and metrics.
QString ButtonStyleSheet();
QString PrimaryButtonStyleSheet();
// The flat text buttons of a caption bar. A style name given by a screen (for example
// "cleareditbutton") picks a variant; a name the table does not know gives the plain one.
QString HeaderButtonStyleSheet(const QString &styleName = QString());

} // namespace Style
