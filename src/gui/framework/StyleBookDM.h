#pragma once

#include "gui/framework/Style.h"

#include <QObject>
#include <QVariant>

#include <optional>

class QWidget;

// The looks the user can choose. The name of a file style followed by ".style" is its file in
// the documents folder; `transparent` is the built-in look and has no file. The values are
// those stored in the personal option "style".
enum class TStyleType { transparent = 0, light = 1, dark = 2 };
QString StyleTypeName(TStyleType style);
// The style of a stored personal option value; none for an empty or unknown value.
std::optional<TStyleType> StyleTypeOfOption(const QVariant &value);

// A look the program's windows can wear: a variant of the style table, its palette (a style
// file may change colours of it) and whether buttons use the compact text of small forms.
struct TStyleBook
{
    Style::TVariant variant = Style::TVariant::Light;
    Style::TPalette palette = Style::BuiltInPalette(Style::TVariant::Light);
    bool compactButtons = false;
};

// The style books and the switch between them. Created once at start-up before the main form;
// sets StyleBookDM while it lives. GUI thread only.
//
// Applying a look sets the style table's current look and Qt's application palette, and tells
// the windows through StyleChanged; framework widgets created later read the table anyway.
class TStyleBookDM : public QObject
{
    Q_OBJECT

public:
    // A form wider than this is large: buttons keep their normal text.
    static constexpr int kLargeFormMinWidth = 701;

    TStyleBookDM();
    ~TStyleBookDM() override;

    // The built-in looks: tablets and phones.
    TStyleBook StyleBook;
    TStyleBook StyleBookSmall;
    // The look loaded from a style file by the last successful TryChangeStyle.
    const TStyleBook &CustomStyleBook() const { return fCustomStyleBook; }

    // Applies the style to the program. `transparent` goes back to the built-in look for the
    // form's size. A file style is read from the documents folder ("dark.style"); when the file
    // is missing or unreadable nothing changes and the answer is false.
    //
    // A style file is an ini file whose section [Palette] may give colours of the style table by
    // name ("window=#202124"); colours it does not name keep the table's values, so an empty
    // file is the table's own light or dark look.
    bool TryChangeStyle(QWidget *form, TStyleType style);

    // The look of the main form when it is created: the stored choice when its file can be
    // applied, else the built-in look for a tablet or a phone.
    void LoadStyles(QWidget *form, const QVariant &styleOption, bool isTablet);

    // The main form's style book: takes it off (null) or gives it one and applies it.
    void SetFormStyleBook(const TStyleBook *book);
    const TStyleBook *FormStyleBook() const { return fFormStyleBook; }

    static void Apply(const TStyleBook &book);

Q_SIGNALS:
    // The look has changed; windows restyle what they painted from the style table.
    void StyleChanged();

private:
    static bool IsLargeForm(const QWidget *form);

    TStyleBook fCustomStyleBook;
    const TStyleBook *fFormStyleBook = nullptr; // not owned
};

// The file style applied last; `transparent` while the built-in look is in use.
TStyleType CurrentStyle();

// The style books; set while the one TStyleBookDM exists.
extern TStyleBookDM *StyleBookDM;
