/*
 * Lets the user pick the program's look from a short list and applies it at once. Each row carries
 * its style's number, which a click hands to ChooseStyle; that changes the style, stores the
 * option and moves the selection. The screen's own colours and fonts are set by ApplyLook, once
 * while it is built and again whenever the style store reports a change.
 */
#include "app/options/ThemeFr.h"

#include "framework/Exception.h"
#include "gui/components/Grids.h"
#include "gui/framework/MainFormServices.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScrollableF.h"
#include "gui/framework/Style.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

struct TThemeEntry
{
    const char *text;
    TStyleType style;
};

// The rows appear in this order, but clicks and marking go by the style number kept in each item,
// so entries can be reordered freely.
constexpr TThemeEntry kEntries[] = {
        {"Default", TStyleType::transparent},
        {"Light", TStyleType::light},
        {"Dark", TStyleType::dark},
};

// The stored option: empty for the built-in look, else the style's number.
QVariant OptionOf(TStyleType style)
{
    return style == TStyleType::transparent ? QVariant() : QVariant(int(style));
}

} // namespace

TThemeFr::TThemeFr(QWidget *owner)
    : TServicesFr(owner)
{
    const Style::TMetrics &m = Style::Metrics();
    setAccessibleName(QStringLiteral("Themes"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, m.padding);
    layout->setSpacing(m.padding);

    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFrameShape(QFrame::NoFrame);
    // The chosen look is the one row shown selected.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setFocusPolicy(Qt::NoFocus);
    for (const TThemeEntry &entry : kEntries) {
        auto *item = new QListWidgetItem(QString::fromLatin1(entry.text), ListView1);
        item->setData(Qt::UserRole, int(entry.style));
        item->setSizeHint(QSize(0, m.listItemHeight));
    }
    const int rows = int(std::size(kEntries));
    // Fixes the list to the height of all its rows, each with its separator, plus two more
    // separators: three rows of 40 with a separator of 1 give 3 * 41 + 2 = 125.
    ListView1->setFixedHeight(rows * (m.listItemHeight + m.separator) + 2 * m.separator);
    EnableKineticScrolling(ListView1);
    connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ChooseStyle(TStyleType(item->data(Qt::UserRole).toInt()));
    });
    layout->addWidget(ListView1);

    Label1 = new QLabel(QStringLiteral("Es wird empfohlen, die App für flüssige Stile neu zu "
                                       "starten"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setContentsMargins(m.padding, 0, m.padding, 0);
    layout->addWidget(Label1);
    layout->addStretch(1);
    ApplyLook();
    // Without the login form and its host there is no stored option to read, and no row is marked.
    // An option that yields no style marks "Default".
    if (NewLoginF != nullptr && NewLoginF->Host() != nullptr)
        MarkChoice(StyleTypeOfOption(Host().GetPersOpt(TPersOptions::style))
                           .value_or(TStyleType::transparent));
    // Naming this screen as the receiver ends the connection when the screen is destroyed, though
    // the style store may live on.
    if (StyleBookDM)
        connect(StyleBookDM, &TStyleBookDM::StyleChanged, this, &TThemeFr::ApplyLook);
}

void TThemeFr::ApplyLook()
{
    const Style::TPalette &p = Style::Palette();
    const Style::TMetrics &m = Style::Metrics();
    ListView1->setFont(Style::TextFont());
    // Each arg call fills the lowest markers still open, so the order of the calls must follow the
    // numbering. The hover rule reuses the list colour %1, which keeps a row from changing under
    // the pointer.
    ListView1->setStyleSheet(
            QStringLiteral("QListWidget { background-color: %1; color: %2; }"
                           " QListWidget::item { padding-left: %3px;"
                           " border-bottom: %4px solid %5; }"
                           " QListWidget::item:hover { background-color: %1; }"
                           " QListWidget::item:selected { background-color: %6; color: %7; }")
                    .arg(p.list.name(QColor::HexArgb), p.text.name(QColor::HexArgb))
                    .arg(m.padding)
                    .arg(m.separator)
                    .arg(p.listSeparator.name(QColor::HexArgb), p.highlight.name(QColor::HexArgb),
                         p.highlightText.name(QColor::HexArgb)));
    Label1->setFont(Style::TextFont());
}

// Compares every row with the style, so the old selection is cleared along with setting the new
// one; a style without a row leaves nothing selected.
void TThemeFr::MarkChoice(TStyleType style)
{
    for (int i = 0; i < ListView1->count(); ++i) {
        QListWidgetItem *item = ListView1->item(i);
        item->setSelected(TStyleType(item->data(Qt::UserRole).toInt()) == style);
    }
}

// Needs both the login form and the style store, which the constructor can do without. The form's
// style book is taken off before the change and assigned again as the last step.
void TThemeFr::ChooseStyle(TStyleType style)
{
    VASSERT(NewLoginF != nullptr && StyleBookDM != nullptr);
    IScreenHost &host = Host();
    StyleBookDM->SetFormStyleBook(nullptr);
    // A missing style file leaves the look as it is; the choice is stored all the same, so the
    // next start tries the file again.
    StyleBookDM->TryChangeStyle(NewLoginF->Form(), style);
    host.SetPersOpt(TPersOptions::style, OptionOf(style));
    MarkChoice(style);
    // Asks for the style now in force, not the one requested, because the change may have failed.
    // The custom book serves the styles other than the built-in look, which instead has one book
    // for tablets and a smaller one for other devices.
    if (CurrentStyle() != TStyleType::transparent)
        StyleBookDM->SetFormStyleBook(&StyleBookDM->CustomStyleBook());
    else
        StyleBookDM->SetFormStyleBook(NewLoginF->IsTablet() ? &StyleBookDM->StyleBook
                                                            : &StyleBookDM->StyleBookSmall);
}
