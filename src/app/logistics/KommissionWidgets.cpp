/*
 * Supplies the custom-painted button and the tappable tile of a selection screen, plus two frames
 * that lay out a tile's text. The content frames and their labels let mouse events pass through,
 * so a tap anywhere on a filled tile reaches the tile itself. The tile keeps its tag and selected
 * state, shows the state as its fill colour and hands a completed tap to the callback its owner
 * has set. It doesn't change its own selection on a tap; the owner calls SetSelected.
 */
#include "app/logistics/KommissionWidgets.h"

#include "app/logistics/LogisticsStyle.h"
#include "gui/framework/PopupBox.h"
#include "gui/framework/Style.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// Builds an eliding label four pixels smaller than the normal text, so three rows can share a tile
// 50 pixels high.
QLabel *TileText(QWidget *parent, bool bold)
{
    auto *label = new TElidedLabel(parent);
    QFont font = label->font();
    font.setPixelSize(Style::Metrics().textPixelSize - 4);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TKommNavButton::TKommNavButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    setMinimumHeight(Style::Metrics().touchTarget);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

// Draws the button in two passes: the style paints it with an empty caption, then the text is
// painted on top, because the style itself would not wrap it.
void TKommNavButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // Four buttons share a phone's width: a word longer than its button ("Artikelinformation")
    // cannot wrap, so the caption gets smaller until its longest word fits.
    const QRect area = rect().adjusted(4, 2, -4, -2);
    QFont captionFont = font();
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto longest = [&words](const QFontMetrics &fm) {
        int width = 0;
        for (const QString &word : words)
            width = qMax(width, fm.horizontalAdvance(word));
        return width;
    };
    // Shrinks in half-point steps and stops once the size is 6 or less: a start of 7 tries 6.5 and
    // then 6, and 6 is kept even if the longest word is still too wide.
    while (captionFont.pointSizeF() > 6 && longest(QFontMetrics(captionFont)) > area.width())
        captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    painter.setFont(captionFont);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

TTemplate2Fr::TTemplate2Fr(QWidget *parent)
    : QFrame(parent)
{
    // The tile under it takes the taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    txtVal = TileText(this, false);
    txtVal->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(txtVal);
    txtRightSubText = TileText(this, false);
    txtRightSubText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // This label is not in the layout, so it needs a fixed size here and its position from
    // resizeEvent.
    txtRightSubText->setFixedSize(32, 25);
}

void TTemplate2Fr::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Anchored top right, over the text.
    txtRightSubText->move(width() - txtRightSubText->width(), 0);
    txtRightSubText->raise();
}

TTemplate3Fr::TTemplate3Fr(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(0);
    txtFirst = TileText(this, false);
    txtSecond = TileText(this, false);
    txtThird = TileText(this, true);
    layout->addWidget(txtFirst, 0, 0);
    layout->addWidget(txtSecond, 1, 0);
    layout->addWidget(txtThird, 2, 0);
    for (int row = 0; row < 3; ++row)
        layout->setRowStretch(row, 1);
}

TKommTile::TKommTile(QWidget *parent, int tag)
    : QFrame(parent)
    , ftag(tag)
{
    setFixedSize(kWidth, kHeight);
    // Without this the palette's Window colour set in SetSelected would not be painted.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    SetSelected(false);
}

void TKommTile::SetSelected(bool value)
{
    fselected = value;
    QPalette p = palette();
    p.setColor(QPalette::Window,
               value ? LogisticsStyle::TileSelected() : LogisticsStyle::TileUnselected());
    setPalette(p);
}

void TKommTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // A finger that slides off the tile before lifting cancels the tap, and a tile without a
    // callback ignores it.
    if (rect().contains(event->position().toPoint()) && tapped)
        tapped(this);
}
