/*
 * Keeps the program's current look and derives fonts, style sheets and the Qt palette from it. The
 * look is three file-wide values, the variant, the colours and the compact-button flag, which
 * SetLook replaces together and SetVariant resets to a built-in palette. The builders read these
 * values when called, so a style sheet or QPalette fetched earlier keeps the old colours and has
 * to be fetched again after a change. TextPairs and PaletteEntries describe the palette's fields
 * through member pointers, so callers can walk over any palette.
 */
#include "gui/framework/Style.h"

#include <algorithm>
#include <cmath>

namespace Style {
namespace {

// Designated initialisers must follow the order in which TPalette declares its fields. A fourth
// number is the opacity: the overlay's 90 of 255 covers about 35 percent. ReadableTextOn takes its
// dark text from here, so changing .text also changes that result.
const TPalette kLight{
        .overlay = QColor(0, 0, 0, 90),
        .boxFrame = QColor(0xC0, 0xC0, 0xC0),
        .header = QColor(0xF5, 0xF5, 0xF5),
        .content = QColor(0xEA, 0xEA, 0xEA),
        .text = QColor(0x21, 0x21, 0x21),
        .captionText = QColor(0x21, 0x21, 0x21),
        .button = QColor(0xFF, 0xFF, 0xFF),
        .buttonPressed = QColor(0xD6, 0xD6, 0xD6),
        .buttonText = QColor(0x21, 0x21, 0x21),
        .buttonBorder = QColor(0xB0, 0xB0, 0xB0),
        .primary = QColor(0x1E, 0x63, 0xB4),
        .primaryPressed = QColor(0x15, 0x4A, 0x88),
        .primaryText = QColor(0xFF, 0xFF, 0xFF),
        .popupVeilCentre = QColor(0xFF, 0xFF, 0xFF, 0xC8),
        .popupVeilEdge = QColor(0xE5, 0xE4, 0xE4, 0xBA),
        .popupFrameVeilTop = QColor(0xE5, 0xE4, 0xE4, 0xBA),
        .popupFrameVeilBottom = QColor(0xFF, 0xFF, 0xFF, 0x9B),
        .headerButtonText = QColor(0x1E, 0x63, 0xB4),
        .headerButtonPressed = QColor(0xE6, 0xE6, 0xE6),
        .list = QColor(0xFF, 0xFF, 0xFF),
        .listSeparator = QColor(0xDD, 0xDD, 0xDD),
        .topBar = QColor(0x1E, 0x63, 0xB4),
        .topBarText = QColor(0xFF, 0xFF, 0xFF),
        .window = QColor(0xF2, 0xF3, 0xF5),
        .windowText = QColor(0x21, 0x21, 0x21),
        .base = QColor(0xFF, 0xFF, 0xFF),
        .alternateBase = QColor(0xF6, 0xF8, 0xFA),
        .highlight = QColor(0x1E, 0x63, 0xB4),
        .highlightText = QColor(0xFF, 0xFF, 0xFF),
        .disabledText = QColor(0x6B, 0x6B, 0x6B),
};

// Sets the same fields as kLight. A pressed button gets lighter here (0x4A to 0x5E) where the
// light palette makes it darker, while the primary button darkens in both.
const TPalette kDark{
        .overlay = QColor(0, 0, 0, 140),
        .boxFrame = QColor(0x55, 0x55, 0x55),
        .header = QColor(0x2E, 0x2E, 0x2E),
        .content = QColor(0x3A, 0x3A, 0x3A),
        .text = QColor(0xEE, 0xEE, 0xEE),
        .captionText = QColor(0xFF, 0xFF, 0xFF),
        .button = QColor(0x4A, 0x4A, 0x4A),
        .buttonPressed = QColor(0x5E, 0x5E, 0x5E),
        .buttonText = QColor(0xEE, 0xEE, 0xEE),
        .buttonBorder = QColor(0x66, 0x66, 0x66),
        .primary = QColor(0x2F, 0x74, 0xC4),
        .primaryPressed = QColor(0x2C, 0x6E, 0xB8),
        .primaryText = QColor(0xFF, 0xFF, 0xFF),
        .popupVeilCentre = QColor(0x10, 0x10, 0x10, 0xC8),
        .popupVeilEdge = QColor(0x00, 0x00, 0x00, 0xBA),
        .popupFrameVeilTop = QColor(0x00, 0x00, 0x00, 0xBA),
        .popupFrameVeilBottom = QColor(0x10, 0x10, 0x10, 0x9B),
        .headerButtonText = QColor(0x6A, 0xB0, 0xF5),
        .headerButtonPressed = QColor(0x38, 0x38, 0x38),
        .list = QColor(0x2A, 0x2A, 0x2A),
        .listSeparator = QColor(0x44, 0x44, 0x44),
        .topBar = QColor(0x15, 0x3A, 0x66),
        .topBarText = QColor(0xFF, 0xFF, 0xFF),
        .window = QColor(0x20, 0x21, 0x24),
        .windowText = QColor(0xEE, 0xEE, 0xEE),
        .base = QColor(0x2A, 0x2A, 0x2A),
        .alternateBase = QColor(0x31, 0x33, 0x36),
        .highlight = QColor(0x2F, 0x74, 0xC4),
        .highlightText = QColor(0xFF, 0xFF, 0xFF),
        .disabledText = QColor(0x9A, 0x9A, 0x9A),
};

// Filled from the defaults in TMetrics and constant, so sizes do not change with the variant or
// the palette.
const TMetrics kMetrics{};

// Must start out matching gpalette below, as the two are stored separately.
TVariant gvariant = TVariant::Light;
// A copy, so SetLook can overwrite it without touching the built-in palettes. It has to stand
// after kLight, because objects in one source file are initialised in order of definition.
TPalette gpalette = kLight;
bool gcompactButtons = false;

// The family comes from the application's default font. Sizes are in pixels, not points, so they
// fit the pixel sizes used in the style sheets.
QFont MakeFont(int pixelSize, bool bold)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// On small forms a button's text is smaller and starts at the left, so longer captions fit.
QString CompactText()
{
    if (!gcompactButtons)
        return QString();
    // Starts with a space because it is inserted directly behind the padding entry inside the
    // QPushButton block of ButtonSheet.
    return QStringLiteral(" font-size: %1px; text-align: left;")
            .arg(Metrics().compactButtonPixelSize);
}

// Shared by the normal and the primary button, which differ only in the four colours. Changes to
// size, radius or padding therefore reach both.
QString ButtonSheet(const QColor &fill, const QColor &pressed, const QColor &text,
                    const QColor &border)
{
    const TMetrics &m = Metrics();
    // Each arg call fills the lowest numbers still open, so the calls must stay in the order %1 to
    // %8, even though %8 stands before %7 in the text. HexArgb keeps the opacity: the light
    // primary colour becomes "#ff1e63b4".
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                          " border-radius: %4px; min-height: %5px; padding: 0 %6px;%8 }"
                          " QPushButton:pressed { background-color: %7; }")
            .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb),
                 border.name(QColor::HexArgb))
            .arg(m.buttonRadius)
            .arg(m.touchTarget - 2) // the border adds one pixel above and below
            .arg(m.spacing)
            .arg(pressed.name(QColor::HexArgb), CompactText());
}

} // namespace

// Returns the unchanged built-in colours, not those in use, which may be a custom palette. Every
// value other than Dark gives the light one.
const TPalette &BuiltInPalette(TVariant variant)
{
    return variant == TVariant::Dark ? kDark : kLight;
}

// Drops a custom palette set through SetLook but keeps the compact-button setting.
void SetVariant(TVariant variant)
{
    SetLook(variant, BuiltInPalette(variant), gcompactButtons);
}

// Stores the three values as given and does not compare the palette with the variant, so custom
// colours can go with either variant. Nothing is repainted or announced from here; the caller has
// to apply the new style sheets and palette.
void SetLook(TVariant variant, const TPalette &palette, bool compactButtons)
{
    gvariant = variant;
    gpalette = palette;
    gcompactButtons = compactButtons;
}

TVariant Variant()
{
    return gvariant;
}

bool CompactButtons()
{
    return gcompactButtons;
}

// Refers to the live palette: a reference kept by the caller shows the new colours after SetLook,
// a copy does not.
const TPalette &Palette()
{
    return gpalette;
}

// The order of the two colours does not matter. The result runs from 1 for equal colours to 21 for
// black on white, (1 + 0.05) / (0 + 0.05). Opacity is ignored, so a translucent colour counts as
// if it were solid.
double ContrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance of an sRGB colour, as WCAG 2 defines it.
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB curve for one channel between 0 and 1: 0x21 is 33 / 255 = 0.129 and
        // becomes about 0.015.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so white has luminance 1; green counts most and blue least.
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
               + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, which keeps the ratio at 1 or more; the added 0.05 keeps the
    // divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Compares both candidates and takes the one with more contrast, dark on a tie. On the light
// primary blue 0x1E63B4 white reaches about 6.0 and the dark text about 2.7, so white wins. The
// candidates are the same in either variant.
QColor ReadableTextOn(const QColor &fill)
{
    const QColor dark = BuiltInPalette(TVariant::Light).text;
    const QColor light = Qt::white;
    return ContrastRatio(dark, fill) >= ContrastRatio(light, fill) ? dark : light;
}

// Each row names a text field and a fill field and points to both. The pointers are not bound to
// one palette: applied to any TPalette they give two colours that ContrastRatio can compare. The
// list is kept by hand, so a new combination of text and fill needs its own row.
const std::vector<TTextPair> &TextPairs()
{
    static const std::vector<TTextPair> pairs{
            {"text", &TPalette::text, "content", &TPalette::content},
            {"text", &TPalette::text, "header", &TPalette::header},
            {"text", &TPalette::text, "list", &TPalette::list},
            {"text", &TPalette::text, "base", &TPalette::base},
            {"text", &TPalette::text, "alternateBase", &TPalette::alternateBase},
            {"text", &TPalette::text, "buttonPressed", &TPalette::buttonPressed},
            {"captionText", &TPalette::captionText, "header", &TPalette::header},
            {"captionText", &TPalette::captionText, "list", &TPalette::list},
            {"buttonText", &TPalette::buttonText, "button", &TPalette::button},
            {"buttonText", &TPalette::buttonText, "buttonPressed", &TPalette::buttonPressed},
            {"primaryText", &TPalette::primaryText, "primary", &TPalette::primary},
            {"primaryText", &TPalette::primaryText, "primaryPressed", &TPalette::primaryPressed},
            {"headerButtonText", &TPalette::headerButtonText, "header", &TPalette::header},
            {"headerButtonText", &TPalette::headerButtonText, "headerButtonPressed",
             &TPalette::headerButtonPressed},
            {"headerButtonText", &TPalette::headerButtonText, "content", &TPalette::content},
            {"headerButtonText", &TPalette::headerButtonText, "list", &TPalette::list},
            {"topBarText", &TPalette::topBarText, "topBar", &TPalette::topBar},
            {"windowText", &TPalette::windowText, "window", &TPalette::window},
            {"highlightText", &TPalette::highlightText, "highlight", &TPalette::highlight},
            {"disabledText", &TPalette::disabledText, "base", &TPalette::base},
            {"disabledText", &TPalette::disabledText, "window", &TPalette::window},
    };
    return pairs;
}

// Maps the current colours onto Qt's roles, several of which share one field. The result is a copy
// and does not follow a later SetLook.
QPalette ApplicationPalette()
{
    const TPalette &p = Palette();
    QPalette pal;
    // setColor without a group sets the active, inactive and disabled groups alike, which is why
    // the disabled texts are set last.
    pal.setColor(QPalette::Window, p.window);
    pal.setColor(QPalette::WindowText, p.windowText);
    pal.setColor(QPalette::Base, p.base);
    pal.setColor(QPalette::AlternateBase, p.alternateBase);
    pal.setColor(QPalette::Text, p.text);
    pal.setColor(QPalette::PlaceholderText, p.disabledText);
    pal.setColor(QPalette::Button, p.button);
    pal.setColor(QPalette::ButtonText, p.buttonText);
    pal.setColor(QPalette::BrightText, p.primaryText);
    pal.setColor(QPalette::Highlight, p.highlight);
    pal.setColor(QPalette::HighlightedText, p.highlightText);
    // Links take the accent colour of the header buttons.
    pal.setColor(QPalette::Link, p.headerButtonText);
    pal.setColor(QPalette::ToolTipBase, p.header);
    pal.setColor(QPalette::ToolTipText, p.text);
    // Light to Shadow are the roles Qt styles use for edges and bevels; they are filled from the
    // nearest existing fields, as the palette has none of its own for them.
    pal.setColor(QPalette::Light, p.header);
    pal.setColor(QPalette::Midlight, p.content);
    pal.setColor(QPalette::Mid, p.buttonBorder);
    pal.setColor(QPalette::Dark, p.boxFrame);
    pal.setColor(QPalette::Shadow, p.overlay);
    // Must stay behind the calls above, which would overwrite these three disabled colours with
    // the normal ones.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, p.disabledText);
    return pal;
}

// Pairs each field that kLight and kDark set with its name, in the same order, so palettes can be
// read or written by name. A field added to the palettes needs a row here too, or code that walks
// this list will miss it.
const std::vector<std::pair<const char *, QColor TPalette::*>> &PaletteEntries()
{
    static const std::vector<std::pair<const char *, QColor TPalette::*>> entries{
            {"overlay", &TPalette::overlay},
            {"boxFrame", &TPalette::boxFrame},
            {"header", &TPalette::header},
            {"content", &TPalette::content},
            {"text", &TPalette::text},
            {"captionText", &TPalette::captionText},
            {"button", &TPalette::button},
            {"buttonPressed", &TPalette::buttonPressed},
            {"buttonText", &TPalette::buttonText},
            {"buttonBorder", &TPalette::buttonBorder},
            {"primary", &TPalette::primary},
            {"primaryPressed", &TPalette::primaryPressed},
            {"primaryText", &TPalette::primaryText},
            {"popupVeilCentre", &TPalette::popupVeilCentre},
            {"popupVeilEdge", &TPalette::popupVeilEdge},
            {"popupFrameVeilTop", &TPalette::popupFrameVeilTop},
            {"popupFrameVeilBottom", &TPalette::popupFrameVeilBottom},
            {"headerButtonText", &TPalette::headerButtonText},
            {"headerButtonPressed", &TPalette::headerButtonPressed},
            {"list", &TPalette::list},
            {"listSeparator", &TPalette::listSeparator},
            {"topBar", &TPalette::topBar},
            {"topBarText", &TPalette::topBarText},
            {"window", &TPalette::window},
            {"windowText", &TPalette::windowText},
            {"base", &TPalette::base},
            {"alternateBase", &TPalette::alternateBase},
            {"highlight", &TPalette::highlight},
            {"highlightText", &TPalette::highlightText},
            {"disabledText", &TPalette::disabledText},
    };
    return entries;
}

// The same object in every variant, so a reference may be kept for good.
const TMetrics &Metrics()
{
    return kMetrics;
}

QFont CaptionFont()
{
    return MakeFont(Metrics().captionPixelSize, true);
}

QFont TextFont()
{
    return MakeFont(Metrics().textPixelSize, false);
}

// Keeps its full size when compact buttons are on; the smaller text comes only from CompactText in
// the style sheet.
QFont ButtonFont()
{
    return MakeFont(Metrics().buttonPixelSize, true);
}

QString ButtonStyleSheet()
{
    const TPalette &p = Palette();
    return ButtonSheet(p.button, p.buttonPressed, p.buttonText, p.buttonBorder);
}

// The border uses the fill colour, so no edge shows, yet the button keeps the same outer size as a
// normal one.
QString PrimaryButtonStyleSheet()
{
    const TPalette &p = Palette();
    return ButtonSheet(p.primary, p.primaryPressed, p.primaryText, p.primary);
}

// Any style name other than "cleareditbutton", including an empty one, gets the accent colour. The
// compact-button setting has no effect here, because CompactText is not part of this sheet.
QString HeaderButtonStyleSheet(const QString &styleName)
{
    const TPalette &p = Palette();
    const TMetrics &m = Metrics();
    // "cleareditbutton" is the quiet variant: body text colour instead of the accent.
    const QColor text
            = styleName == QLatin1String("cleareditbutton") ? p.buttonText : p.headerButtonText;
    // With no border the minimum height is the full touch target; ButtonSheet has to subtract two
    // pixels for its border to reach the same height.
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                          " border-radius: %2px; min-height: %3px; padding: 0 %4px; }"
                          " QPushButton:pressed { background-color: %5; }")
            .arg(text.name(QColor::HexArgb))
            .arg(m.buttonRadius)
            .arg(m.touchTarget)
            .arg(m.spacing)
            .arg(p.headerButtonPressed.name(QColor::HexArgb));
}

} // namespace Style
