/*
 * Switches the whole program between built-in looks and one read from an ini file. TryChangeStyle
 * and LoadStyles pick or fill a TStyleBook and end in Apply, which feeds the style table, Qt's
 * palette and the windows in turn. The chosen style is kept in a file-wide variable, apart from
 * the form's book pointer.
 */
#include "gui/framework/StyleBookDM.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "services/DocumentsFolder.h"
#include "services/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

TStyleBookDM *StyleBookDM = nullptr;

namespace {

TStyleType gcurrentStyle = TStyleType::transparent;

// Reads the colours a style file gives over the variant's built-in palette. A colour that does
// not parse keeps the table's value; the file is the user's, one typo must not spoil the rest.
Style::TPalette ReadStyleFile(const QString &path, Style::TVariant variant)
{
    // Starting from the complete built-in palette means a file that names one colour, or none,
    // still gives a full look.
    Style::TPalette palette = Style::BuiltInPalette(variant);
    const IniFile ini = IniFile::Load(path);
    const QString section = QStringLiteral("Palette");
    for (const auto &[name, member] : Style::PaletteEntries()) {
        const QString key = QString::fromLatin1(name);
        if (!ini.ValueExists(section, key))
            continue;
        const QColor color = QColor::fromString(ini.ReadString(section, key).trimmed());
        if (color.isValid())
            palette.*member = color;
        else
            ConsoleLog(QStringLiteral("Stil \"%1\": Farbe \"%2\" ungültig").arg(path, key));
    }
    return palette;
}

} // namespace

QString StyleTypeName(TStyleType style)
{
    switch (style) {
    case TStyleType::transparent:
        return QStringLiteral("transparent");
    case TStyleType::light:
        return QStringLiteral("light");
    case TStyleType::dark:
        return QStringLiteral("dark");
    }
    return QString();
}

std::optional<TStyleType> StyleTypeOfOption(const QVariant &value)
{
    // A typed null can convert to 0 and would then pass as transparent, so it is turned away
    // before the conversion.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok);
    // The range check guards the cast below: 2 gives dark, while 3, -1 or text that is no number
    // gives none.
    if (!ok || n < int(TStyleType::transparent) || n > int(TStyleType::dark))
        return std::nullopt;
    return TStyleType(n);
}

TStyleType CurrentStyle()
{
    return gcurrentStyle;
}

TStyleBookDM::TStyleBookDM()
{
    StyleBookSmall.compactButtons = true;
    StyleBookDM = this;
}

TStyleBookDM::~TStyleBookDM()
{
    if (StyleBookDM == this)
        StyleBookDM = nullptr;
}

bool TStyleBookDM::IsLargeForm(const QWidget *form)
{
    // A missing form counts as small; a width of 700 is small, 701 is large.
    return form && form->width() >= kLargeFormMinWidth;
}

void TStyleBookDM::Apply(const TStyleBook &book)
{
    // SetLook comes first because ApplicationPalette is built from the table's current palette;
    // swapped, Qt's widgets would get the previous look's colours.
    Style::SetLook(book.variant, book.palette, book.compactButtons);
    QApplication::setPalette(Style::ApplicationPalette());
    if (StyleBookDM)
        Q_EMIT StyleBookDM->StyleChanged();
    for (QWidget *window : QApplication::topLevelWidgets())
        window->update();
}

bool TStyleBookDM::TryChangeStyle(QWidget *form, TStyleType style)
{
    if (style == TStyleType::transparent) {
        // Choosing the built-in look shows it at once; it is no longer a file style.
        gcurrentStyle = TStyleType::transparent;
        Apply(IsLargeForm(form) ? StyleBook : StyleBookSmall);
        return true;
    }
    const QString path = DocumentsFolder::FilePath(StyleTypeName(style) + QLatin1String(".style"));
    if (!QFile::exists(path))
        return false;
    const Style::TVariant variant
            = style == TStyleType::dark ? Style::TVariant::Dark : Style::TVariant::Light;
    try {
        // The assignment happens only after ReadStyleFile has returned, so an Exception thrown
        // while reading leaves the earlier custom book whole.
        fCustomStyleBook = TStyleBook{.variant = variant,
                                      .palette = ReadStyleFile(path, variant),
                                      .compactButtons = !IsLargeForm(form)};
    } catch (const Exception &e) {
        ConsoleLog(QStringLiteral("Stil \"%1\" nicht lesbar: %2").arg(path, e.Message()));
        return false;
    }
    Apply(fCustomStyleBook);
    gcurrentStyle = style;
    return true;
}

void TStyleBookDM::LoadStyles(QWidget *form, const QVariant &styleOption, bool isTablet)
{
    const std::optional<TStyleType> chosen = StyleTypeOfOption(styleOption);
    // A stored transparent skips TryChangeStyle, so isTablet and not the form's width decides
    // between the built-in books.
    if (chosen && *chosen != TStyleType::transparent && TryChangeStyle(form, *chosen)) {
        SetFormStyleBook(&fCustomStyleBook);
        return;
    }
    SetFormStyleBook(isTablet ? &StyleBook : &StyleBookSmall);
}

void TStyleBookDM::SetFormStyleBook(const TStyleBook *book)
{
    // Only the address is kept, so the book must outlive its use here; null clears the pointer but
    // leaves the applied look standing.
    fFormStyleBook = book;
    if (book)
        Apply(*book);
}
