/*
 * Supplies the look shared by the purchasing screens: coloured edits, status pictures, buttons and
 * number texts. A style name or status index is first mapped to colours or a picture name and only
 * then applied or painted. Pictures come from SourcesDM, and without it the functions still return
 * a usable or null pixmap. Nothing is cached; the only thing remembered is the style name, kept as
 * a property on the edit itself.
 */
#include "app/purchasing/PurchasingStyle.h"

#include "gui/framework/Style.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

namespace PurchasingStyle {

namespace {

// Pale fills, so that the look's text stays readable on them in both variants' edits.
QColor Fill(const QString &styleName)
{
    if (styleName == QLatin1String("editgreen"))
        return QColor(0xc8, 0xf0, 0xc8);
    if (styleName == QLatin1String("edityellow"))
        return QColor(0xfa, 0xf0, 0xb4);
    if (styleName == QLatin1String("editred"))
        return QColor(0xf8, 0xc8, 0xc8);
    if (styleName == QLatin1String("editblue"))
        return QColor(0xc8, 0xdc, 0xfa);
    // An invalid colour means no fill, which makes SetEditStyle take the old one away.
    return QColor();
}

} // namespace

void SetEditStyle(QWidget *edit, const QString &styleName)
{
    if (!edit)
        return;
    // The name is stored even when it has no fill, so that EditStyle returns exactly what was set.
    edit->setProperty("styleName", styleName);
    const QColor fill = Fill(styleName);
    // The text is fixed to black because the fills are pale and a light text colour would vanish
    // on them. The selector limits the sheet to QLineEdit, so other widget types get no fill from
    // it.
    edit->setStyleSheet(fill.isValid() ? QStringLiteral("QLineEdit { background: %1; color: %2; }")
                                                 .arg(fill.name(), QColor(Qt::black).name())
                                       : QString());
}

QString EditStyle(const QWidget *edit)
{
    return edit ? edit->property("styleName").toString() : QString();
}

} // namespace PurchasingStyle

#include "gui/framework/SourcesDM.h"

#include <QPainter>

namespace PurchasingStyle {

namespace {

// What a status image is made of: a base picture and an optional coloured dot. A null picture
// stands for an unknown index and must not reach Compose.
struct TStatusPicture
{
    const char *picture;
    QColor dot; // invalid: no dot
};

TStatusPicture StatusPicture(int index)
{
    const QColor red(0xd0, 0x30, 0x30), yellow(0xe0, 0xb0, 0x00), green(0x30, 0xa0, 0x40);
    switch (index) {
    case 0:
        return {"factory_information", {}};
    case 1:
        return {"inbox_empty", {}};
    case 2:
        return {"document_text", red};
    case 3:
        return {"document_text", yellow};
    case 4:
        return {"document_text", green};
    case 5:
        return {"barcode_scanner", {}};
    case 6:
        return {"shopping_basket_full", red};
    case 7:
        return {"shopping_basket_full", green};
    case 8:
        return {"shopping_basket_full_certificate", green};
    case 9:
        return {"shopping_basket_full", yellow};
    case 10:
        return {"shopping_basket_full_certificate", yellow};
    case 11:
        return {"shopping_basket_full", QColor(0x80, 0x00, 0x00)};
    default:
        return {nullptr, {}};
    }
}

QPixmap Compose(const TStatusPicture &p)
{
    QPixmap out(kStatusImage, kStatusImage);
    // A new QPixmap has undefined content, so it is cleared before the painter draws on it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    if (SourcesDM)
        painter.drawPixmap(out.rect(), SourcesDM->GetSourceBitmap(QString::fromLatin1(p.picture)));
    if (p.dot.isValid()) {
        // The dot fills the lower right quarter. At a size of 32, d is 16 and the circle starts at
        // 16,16 with a width of 15; the missing pixel leaves room for the white outline.
        const int d = kStatusImage / 2;
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(p.dot);
        painter.drawEllipse(QRect(kStatusImage - d, kStatusImage - d, d - 1, d - 1));
    }
    return out;
}

} // namespace

QPixmap StatusPixmap(int index)
{
    // Composed on each call: a cache would outlive the application's pictures.
    const TStatusPicture p = StatusPicture(index);
    // An unknown index gives a null pixmap, so a caller can tell it from a picture.
    return p.picture ? Compose(p) : QPixmap();
}

QPixmap EdiGlyph(bool available)
{
    // Borrows the document pictures of the status list: green when available, red when not.
    // Changing indexes 2 or 4 changes this glyph too.
    return StatusPixmap(available ? 4 : 2);
}

} // namespace PurchasingStyle

#include "gui/framework/SourcesDM.h"

#include <QLocale>
#include <QPushButton>

namespace PurchasingStyle {

QPixmap Picture(const QString &name)
{
    return SourcesDM ? SourcesDM->GetSourceBitmap(name) : QPixmap();
}

QPushButton *NewButton(const QString &text, const QString &name, QWidget *parent)
{
    // With a parent, Qt deletes the button along with it; without one the caller has to.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(Style::Metrics().touchTarget);
    return button;
}

QString Number(double value)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and whole
    // numbers get no decimals. From 1e15 on the format switches to an exponent.
    return QLocale().toString(value, 'g', 15);
}

} // namespace PurchasingStyle
