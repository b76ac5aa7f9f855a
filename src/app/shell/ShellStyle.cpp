/*
 * Gives the menu its row sizes and makes an entry's icon, either scaled from a picture resource or
 * painted as a badge from the style's palette, metrics and caption font.
 */
#include "app/shell/ShellStyle.h"

#include "gui/framework/Style.h"

#include <QFile>
#include <QPainter>

namespace ShellStyle {

TMenuMetrics TabletMenu()
{
    return {70, 60};
}

TMenuMetrics PhoneMenu()
{
    return {50, 40};
}

QPixmap MenuIcon(const QString &imageName, const QString &caption, int size)
{
    // The shared images are looked up as resources under their own names.
    const QString path = QStringLiteral(":/images/") + imageName + QStringLiteral(".png");
    if (QFile::exists(path))
        return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    const Style::TPalette &p = Style::Palette();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.primary);
    // A tenth of the size stays free on each side: at 40 the inset is 4 and the badge 32 wide.
    const int inset = size / 10;
    painter.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset),
                            Style::Metrics().cornerRadius, Style::Metrics().cornerRadius);
    QFont font = Style::CaptionFont();
    font.setPixelSize(size / 2);
    painter.setFont(font);
    painter.setPen(p.primaryText);
    QString initial = caption.trimmed();
    // Quotes are dropped so that a quoted caption still shows its letter; an empty caption leaves
    // a badge without one.
    initial.remove(QLatin1Char('"'));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, initial.left(1).toUpper());
    return pixmap;
}

} // namespace ShellStyle
