/*
 * Turns picture names into pixmaps and keeps each finished one in a cache. GetSourceBitmap splits
 * a request into a base name and a size, refuses base names that are not in kIcons, and asks
 * ThemePicture for a match from the icon theme. Where that returns a null pixmap, Draw paints the
 * picture with Arrow, Sign and Disc, or as a lettered tile. Creating a TSourcesDM selects the icon
 * theme and publishes the object through the SourcesDM pointer; destroying it clears the pointer
 * again.
 */
#include "gui/framework/SourcesDM.h"

#include "gui/framework/Style.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

// Null until the constructor has run and null again after the destructor, so code that runs
// outside that span finds no object here.
TSourcesDM *SourcesDM = nullptr;

namespace {

// The icons the screens name. Sized names may be asked for in any size.
const char *const kIcons[] = {
        "3d_glasses",
        "add",
        "arrow_down",
        "arrow_down_right",
        "arrow_right",
        "arrow_up",
        "arrow_up_right",
        "barcode_find_blue",
        "barcode_scanner",
        "binocular",
        "book",
        "bookkeeper",
        "businesspeople2",
        "businesspeople2_search",
        "businesspeople_level",
        "businessperson2",
        "businesswomen_withbusinesswoman",
        "calendar_1",
        "calendar_31",
        "calendar_31_sum",
        "calendar_52_edit",
        "calendar_clock",
        "calendar_clock_add",
        "camera",
        "cash_register",
        "chart_area",
        "chart_bar",
        "chart_line_money",
        "chart_pie",
        "chart_step_clock",
        "check",
        "circle_green",
        "circle_red",
        "circle_yellow",
        "clock_back_level",
        "clock_forward",
        "clock_forward_green",
        "clock_forward_red",
        "clock_forward_yellow",
        "comment",
        "compact_camera",
        "copy",
        "data_shared_money",
        "delete",
        "document_attachment",
        "document_header",
        "document_page_number",
        "document_text",
        "dot_blue",
        "dot_green",
        "dot_red",
        "dot_yellow",
        "earth_clock",
        "earth_location",
        "edit",
        "elements3",
        "elements_tree",
        "elements_tree_find",
        "excavator",
        "factory_information",
        "filter_and_sort",
        "flatscreen_tv_information",
        "floppy_disk",
        "folder",
        "folders2",
        "gearwheel",
        "gearwheels",
        "green",
        "hand_touch",
        "help_earth",
        "home",
        "houses",
        "inbox_empty",
        "information",
        "information_blue",
        "invoice_euro_add",
        "link",
        "list_style_numbered",
        "log_out",
        "mail",
        "mail_forward",
        "message",
        "mobilephone3",
        "money2",
        "money_bills",
        "money_interest",
        "note_block",
        "note_pinned",
        "objects",
        "objects_find",
        "office_building2",
        "office_building2_sum",
        "office_building_data",
        "pencil",
        "pieces",
        "point_green",
        "point_red",
        "point_yellow",
        "portable_barcode_scanner",
        "printer",
        "prio1",
        "prio2",
        "prio3",
        "progress_bar",
        "projector",
        "question",
        "red",
        "repeat",
        "rfq",
        "road_roller",
        "score_board",
        "screwdriver",
        "selection_delete",
        "shelf_full",
        "Shopping_cart2_information",
        "shopping_basket_add",
        "shopping_basket_full",
        "shopping_basket_full_certificate",
        "shopping_cart_full",
        "shopping_cart_into",
        "shopping_cart_out",
        "signal_flag",
        "signal_flag2",
        "signal_flag5",
        "signal_flag8",
        "signal_flag_checkered",
        "signal_flag_red",
        "signal_flag_yellow",
        "sizes",
        "sort_19_ascending_certificate",
        "sort_up_plus",
        "spreadsheed_chart",
        "spreadsheed_chart_clock",
        "spreadsheed_personal",
        "spreadsheed_sort_ascending",
        "spreadsheed_sort_ascending_clock",
        "spreadsheed_sum",
        "stairs_up_money",
        "store_money",
        "table_selection_cell",
        "tools",
        "trafficlight_on",
        "umbrella_open",
        "upload_file",
        "user_message",
        "window_explorer",
        "worker",
        "worker2",
        "yellow",
};

// The icon theme's picture for each program picture that has a good match; the others, and the
// arrows, dots, marks and signs whose colour carries the meaning, stay drawn by the program.
struct ThemeIcon
{
    // Base name as spelled in kIcons, without a size; the comparison is exact and case-sensitive.
    const char *picture;
    // Name handed to QIcon::fromTheme. Several pictures may share one theme name and then look the
    // same.
    const char *theme;
};
// ThemePicture takes the first row whose picture matches, so a second row for the same picture
// would have no effect. A row also needs its picture in kIcons, because GetSourceBitmap refuses
// other names before it gets here.
const ThemeIcon kThemeIcons[] = {
        {"barcode_find_blue", "view-barcode"},
        {"barcode_scanner", "view-barcode"},
        {"binocular", "edit-find"},
        {"book", "documentation"},
        {"businesspeople2", "system-users"},
        {"businesspeople2_search", "edit-find-user"},
        {"businesspeople_level", "user-group-properties"},
        {"businessperson2", "user"},
        {"businesswomen_withbusinesswoman", "system-users"},
        {"calendar_1", "view-calendar-day"},
        {"calendar_31", "view-calendar-month"},
        {"calendar_31_sum", "view-calendar-month"},
        {"calendar_52_edit", "view-calendar-week"},
        {"calendar_clock", "view-calendar-upcoming-events"},
        {"calendar_clock_add", "appointment-new"},
        {"camera", "camera-photo"},
        {"cash_register", "view-financial-account-cash"},
        {"chart_area", "office-chart-area"},
        {"chart_bar", "office-chart-bar"},
        {"chart_line_money", "office-chart-line"},
        {"chart_pie", "office-chart-pie"},
        {"chart_step_clock", "office-chart-line-stacked"},
        {"clock_back_level", "view-history"},
        {"clock_forward", "chronometer"},
        {"comment", "edit-comment"},
        {"compact_camera", "camera-photo"},
        {"copy", "edit-copy"},
        {"document_attachment", "mail-attachment"},
        {"document_header", "document-properties"},
        {"document_text", "text-x-generic"},
        {"earth_location", "globe"},
        {"edit", "document-edit"},
        {"elements3", "view-list-icons"},
        {"elements_tree", "view-list-tree"},
        {"elements_tree_find", "view-list-tree"},
        {"filter_and_sort", "view-filter"},
        {"flatscreen_tv_information", "video-television"},
        {"floppy_disk", "document-save"},
        {"folder", "folder"},
        {"folders2", "folder-open"},
        {"gearwheel", "configure"},
        {"gearwheels", "configure"},
        {"help_earth", "help-browser"},
        {"home", "go-home"},
        {"inbox_empty", "mail-folder-inbox"},
        {"invoice_euro_add", "document-new"},
        {"link", "insert-link"},
        {"list_style_numbered", "format-list-ordered"},
        {"log_out", "system-log-out"},
        {"mail", "mail-message"},
        {"mail_forward", "mail-forward"},
        {"message", "mail-message-new"},
        {"mobilephone3", "smartphone"},
        {"money2", "wallet-open"},
        {"money_bills", "view-financial-account-cash"},
        {"note_block", "note"},
        {"note_pinned", "pin"},
        {"objects", "package"},
        {"objects_find", "edit-find"},
        {"pencil", "document-edit"},
        {"portable_barcode_scanner", "view-barcode"},
        {"printer", "document-print"},
        {"projector", "video-display"},
        {"repeat", "media-playlist-repeat"},
        {"score_board", "label"},
        {"screwdriver", "tools"},
        {"shopping_basket_full", "amarok_cart_view"},
        {"Shopping_cart2_information", "help-hint"},
        {"shopping_cart_into", "amarok_cart_add"},
        {"shopping_cart_out", "amarok_cart_remove"},
        {"signal_flag", "flag"},
        {"signal_flag_red", "flag-red"},
        {"signal_flag_yellow", "flag-yellow"},
        {"sort_19_ascending_certificate", "view-sort-ascending"},
        {"sort_up_plus", "view-sort-ascending"},
        {"spreadsheed_chart", "x-office-spreadsheet"},
        {"spreadsheed_sort_ascending", "view-sort-ascending"},
        {"spreadsheed_sum", "x-office-spreadsheet"},
        {"table_selection_cell", "table"},
        {"tools", "tools"},
        {"upload_file", "cloud-upload"},
        {"user_message", "im-user"},
        {"window_explorer", "window"},
        {"worker", "user"},
        {"worker2", "user"},
};

// The theme's picture for that program picture; a null pixmap where the table has none or the
// theme is not installed, so the program draws it.
QPixmap ThemePicture(const QString &base, int width, int height)
{
    // A plain linear search is enough: GetSourceBitmap caches the finished picture, so a name is
    // looked up here again only if it was never stored.
    for (const ThemeIcon &entry : kThemeIcons) {
        if (base != QLatin1String(entry.picture))
            continue;
        // Depends on UseIconTheme having run, which the TSourcesDM constructor sees to; before
        // that the lookup would go to whatever theme is set.
        const QIcon icon = QIcon::fromTheme(QLatin1String(entry.theme));
        if (icon.isNull())
            return QPixmap();
        // The theme's pictures are square; a wider or taller box gets it centred.
        const int side = qMin(width, height);
        // The icon may deliver fewer pixels than asked for; drawing into a side by side rectangle
        // below stretches them to the full square.
        const QPixmap square = icon.pixmap(QSize(side, side));
        if (square.isNull())
            return QPixmap();
        QPixmap picture(width, height);
        // A new QPixmap has undefined content, so the strips beside the centred square must be
        // cleared to transparent first.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        // For a 64x32 box side is 32, so the square starts at x = (64 - 32) / 2 = 16 and y = 0,
        // leaving 16 clear pixels left and right.
        painter.drawPixmap(QRect((width - side) / 2, (height - side) / 2, side, side), square);
        return picture;
    }
    // No row for this name: the null pixmap sends the caller on to Draw.
    return QPixmap();
}

// The pictures' own colours: a green dot is green in every look.
const QColor kRed(0xD3, 0x2F, 0x2F);
const QColor kYellow(0xF9, 0xA8, 0x25);
const QColor kGreen(0x2E, 0x7D, 0x32);
// Used for the arrow that rises at 45 degrees. From up to down the trend arrows run kGreen,
// kLightGreen, kGrey, kOrange, kRed.
const QColor kLightGreen(0x7C, 0xB3, 0x42);
const QColor kOrange(0xEF, 0x6C, 0x00);
const QColor kBlue(0x1E, 0x63, 0xB4);
const QColor kGrey(0x75, 0x75, 0x75);
// Fill of a lettered tile whose name ends in no colour word.
const QColor kTile(0x45, 0x5A, 0x64);
// Colour of the letters and marks on top of a disc or tile, so the fills above have to be dark or
// strong enough to carry white.
const QColor kOnColour(0xFF, 0xFF, 0xFF);

// Derives the colour from the end of the name: "clock_forward_red" gives kRed,
// "shopping_basket_full" gives an invalid QColor. Callers that can meet a name without a colour
// word must test isValid() before they use the result.
QColor ColourWord(const QString &base)
{
    if (base.endsWith(QLatin1String("red")))
        return kRed;
    if (base.endsWith(QLatin1String("yellow")))
        return kYellow;
    if (base.endsWith(QLatin1String("green")))
        return kGreen;
    if (base.endsWith(QLatin1String("blue")))
        return kBlue;
    return QColor();
}

// Leaves a margin of 8 percent on each side: a box 50 wide gets a disc 42 wide, starting at 4. A
// box that is not square gives an oval. The painter keeps the switched-off pen and the new brush
// afterwards.
void Disc(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(
            r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08));
}

// Paints the disc first and the text over it. The font, pen and brush set here stay on the
// painter, which Draw can afford because it paints one picture per painter.
void Sign(QPainter &p, const QRectF &r, const QColor &fill, const QString &text)
{
    Disc(p, r, fill);
    QFont font = p.font();
    font.setBold(true);
    // The text takes 55 percent of the height, but at least 6 pixels: 64 gives 35, while 8 would
    // give 4 and is raised to 6.
    font.setPixelSize(qMax(6, int(r.height() * 0.55)));
    p.setFont(font);
    // Has to come after Disc, which switches the pen off; text is drawn with the pen and would not
    // show without one.
    p.setPen(kOnColour);
    p.drawText(r, Qt::AlignCenter, text);
}

// An arrow pointing right, turned by angle degrees (negative is upwards).
void Arrow(QPainter &p, const QRectF &r, qreal angle, const QColor &colour)
{
    // The shift and rotation below would otherwise stay in force for whatever is painted next;
    // restore() at the end undoes them along with pen and brush.
    p.save();
    // Moves the origin to the middle of the box before rotating, so the arrow turns in place and
    // not around the box's corner.
    p.translate(r.center());
    p.rotate(angle);
    // Half the width is the unit for the whole outline. In a box 64 wide s is 32, so the tip lies
    // 25.6 right of the centre and the tail 22.4 left of it.
    const qreal s = r.width() / 2;
    QPainterPath path;
    // The outline runs along the top of the shaft, out to the head, round the tip and back
    // underneath. It mirrors itself about the x axis: the shaft is 0.36 s thick and the head 1.1 s
    // high.
    path.moveTo(-0.7 * s, -0.18 * s);
    path.lineTo(0.1 * s, -0.18 * s);
    path.lineTo(0.1 * s, -0.55 * s);
    path.lineTo(0.8 * s, 0);
    path.lineTo(0.1 * s, 0.55 * s);
    path.lineTo(0.1 * s, 0.18 * s);
    path.lineTo(-0.7 * s, 0.18 * s);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

// Tests the names with a meaning of their own first and returns at the first hit; whatever is left
// gets the tile at the end, so each base name yields a picture. Expects a transparent pixmap,
// since no case paints the whole background.
void Draw(QPainter &p, const QRectF &r, const QString &base)
{
    // The five trend arrows share one shape and differ in angle, in steps of 45 degrees, and in
    // colour. The y axis points down, so -90 turns the right-pointing arrow upwards.
    if (base == QLatin1String("arrow_up"))
        return Arrow(p, r, -90, kGreen);
    if (base == QLatin1String("arrow_up_right"))
        return Arrow(p, r, -45, kLightGreen);
    if (base == QLatin1String("arrow_right"))
        return Arrow(p, r, 0, kGrey);
    if (base == QLatin1String("arrow_down_right"))
        return Arrow(p, r, 45, kOrange);
    if (base == QLatin1String("arrow_down"))
        return Arrow(p, r, 90, kRed);
    if (base == QLatin1String("check")) {
        // The stroke grows with the picture, 14 percent of its width; round caps and joins keep
        // the ends and the bend of the tick smooth.
        QPen pen(kGreen, r.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Three corners as fractions of the box: in 100x100 the tick goes from (18, 52) down to
        // (42, 76) and up to (84, 26).
        p.drawPolyline(QPolygonF{r.topLeft() + QPointF(r.width() * 0.18, r.height() * 0.52),
                                 r.topLeft() + QPointF(r.width() * 0.42, r.height() * 0.76),
                                 r.topLeft() + QPointF(r.width() * 0.84, r.height() * 0.26)});
        return;
    }
    if (base == QLatin1String("question"))
        return Sign(p, r, kBlue, QStringLiteral("?"));
    // The prefix test covers both "information" and "information_blue"; names that merely end in
    // the word, such as "factory_information", go on to the tile.
    if (base.startsWith(QLatin1String("information")))
        return Sign(p, r, kBlue, QStringLiteral("i"));
    if (base == QLatin1String("add"))
        return Sign(p, r, kGreen, QStringLiteral("+"));
    if (base == QLatin1String("delete") || base == QLatin1String("selection_delete"))
        return Sign(p, r, kRed, QStringLiteral("\u00D7"));
    // The number after "prio" picks the colour and is also the text: "prio2" gives n = 2,
    // colours[1], a yellow disc with a 2.
    if (base.startsWith(QLatin1String("prio"))) {
        const QColor colours[] = {kRed, kYellow, kGreen};
        const int n = base.mid(4).toInt();
        // toInt gives 0 for text that is no number; qBound lifts that to 1 and caps larger values
        // at 3, so the index stays within the three colours.
        return Sign(p, r, colours[qBound(1, n, 3) - 1], base.mid(4));
    }
    // Plain coloured discs. A new name in this group must end in a word ColourWord knows, as there
    // is no fallback colour here like the one the tile has.
    const bool dot = base.startsWith(QLatin1String("dot_"))
                     || base.startsWith(QLatin1String("point_"))
                     || base.startsWith(QLatin1String("circle_")) || base == QLatin1String("red")
                     || base == QLatin1String("green") || base == QLatin1String("yellow");
    if (dot)
        return Disc(p, r, ColourWord(base));
    // Any other icon: a tile with its initial, tinted by a colour word in its name.
    const QColor tint = ColourWord(base);
    p.setPen(Qt::NoPen);
    p.setBrush(tint.isValid() ? tint : kTile);
    const qreal radius = r.width() * 0.18;
    // One pixel is left free all round, so the smoothed edges are not cut off at the border. The
    // corner radius follows the width: 64 gives about 11.5.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, int(r.height() * 0.5)));
    p.setFont(font);
    p.setPen(kOnColour);
    // The first letter of the base name in upper case, so "stairs_up_money" shows an S.
    p.drawText(r, Qt::AlignCenter, base.left(1).toUpper());
}

} // namespace

void UseIconTheme()
{
    // Once per process: the program uses one icon theme everywhere, whatever the desktop's own
    // theme is, so a picture looks the same on every PC.
    static const bool once = [] {
        QStringList paths = QIcon::themeSearchPaths();
        // Added only when absent and at the end of the list, so folders that Qt already searches
        // keep their precedence.
        if (!paths.contains(QLatin1String(kIconThemeFolder)))
            paths << QLatin1String(kIconThemeFolder);
        QIcon::setThemeSearchPaths(paths);
        // Without a fixed name QIcon::fromTheme would follow the desktop's theme, and the names in
        // kThemeIcons might find nothing there.
        QIcon::setThemeName(QLatin1String(kIconTheme));
        return true;
    }();
    (void)once;
}

// The theme is chosen before the pointer is published, so whoever finds SourcesDM set can already
// load theme pictures.
TSourcesDM::TSourcesDM()
{
    UseIconTheme();
    SourcesDM = this;
}

TSourcesDM::~TSourcesDM()
{
    // Clears the pointer only if it still refers to this object, so destroying an older object
    // does not wipe out a newer one's entry.
    if (SourcesDM == this)
        SourcesDM = nullptr;
}

const QStringList &TSourcesDM::Names()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Positions follow kIcons: a name inserted in the middle shifts the index of those
    // after it.
    static const QStringList names = [] {
        QStringList list;
        for (const char *icon : kIcons)
            list << QString::fromLatin1(icon);
        return list;
    }();
    return names;
}

// Looks in the cache, parses the name, checks it, then tries the theme and finally draws. Each
// success is stored under the requested name; a refused name is not stored and is checked afresh
// the next time.
QPixmap TSourcesDM::GetSourceBitmap(const QString &name) const
{
    // The key is the full request, so "check" and "check 32x32" are separate entries even if their
    // sizes agree.
    if (const auto it = fcache.constFind(name); it != fcache.constEnd())
        return it.value();
    // One base name without blanks, one space and two sizes of one to three digits: "dot_green
    // 64x64" splits into dot_green, 64 and 64. "dot_green 1000x1000" does not match, stays whole
    // as the base name and is then refused.
    static const QRegularExpression sized(QStringLiteral("^(\\S+) (\\d{1,3})x(\\d{1,3})$"));
    QString base = name;
    // Size for a plain name; a size in the request replaces both values.
    int width = Style::Metrics().imageSize;
    int height = width;
    if (const QRegularExpressionMatch m = sized.match(name); m.hasMatch()) {
        base = m.captured(1);
        width = m.captured(2).toInt();
        height = m.captured(3).toInt();
    }
    // Also catches a zero size such as "check 0x32", which matches the pattern but cannot be
    // painted on.
    if (!Names().contains(base) || width <= 0 || height <= 0)
        return QPixmap();
    QPixmap picture = ThemePicture(base, width, height);
    if (!picture.isNull()) {
        // fcache is mutable so that this const method can fill it.
        fcache.insert(name, picture);
        return picture;
    }
    picture = QPixmap(width, height);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is stored and returned; a pixmap
        // should not be copied while a painter is still active on it.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        Draw(painter, QRectF(0, 0, width, height), base);
    }
    fcache.insert(name, picture);
    return picture;
}

// Goes through the plain name, so the picture has the style's default size and shares its cache
// entry with a request by that name.
QPixmap TSourcesDM::GetSourceBitmap(int index) const
{
    // QStringList::at must not be given a position outside the list, so both ends are tested
    // first.
    if (index < 0 || index >= Names().size())
        return QPixmap();
    return GetSourceBitmap(Names().at(index));
}
