#include "gui/components/PanelShadow.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// How much of a blurred edge's shadow falls on each pixel along one axis: a box from `from` to
// `to` convolved with a Gaussian of `sigma`, at pixel centres 0.5, 1.5, ... A blurred rectangle
// is exactly the product of its two axes' profiles, so a whole shadow needs two of these.
std::vector<float> Profile(int length, int from, int to, double sigma)
{
    std::vector<float> profile(size_t(std::max(length, 0)));
    const double scale = 1.0 / (sigma * std::sqrt(2.0));
    for (int i = 0; i < length; ++i) {
        const double x = i + 0.5;
        profile[size_t(i)]
                = float(0.5 * (std::erf((x - from) * scale) - std::erf((x - to) * scale)));
    }
    return profile;
}

} // namespace

TPanelShadow::TPanelShadow(QWidget *panel, qreal blurRadius, QPointF offset, const QColor &color)
    : QWidget(panel->parentWidget() ? panel->parentWidget() : panel)
    , fpanel(panel)
    , fblurRadius(blurRadius)
    , foffset(offset)
    , fcolor(color)
{
    setObjectName(panel->objectName() + QStringLiteral("Shadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    panel->installEventFilter(this);
    // Beside the panel the shadow belongs to the panel's parent, which would keep it after the
    // panel is gone.
    connect(panel, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    Follow();
}

void TPanelShadow::SetOn(bool on)
{
    fon = on;
    Follow();
}

int TPanelShadow::Margin() const
{
    return int(std::ceil(fblurRadius));
}

bool TPanelShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fpanel) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        case QEvent::ParentChange:
            Follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPanelShadow::Follow()
{
    if (!fpanel)
        return;
    // A panel without a parent has nothing to lie on; the shadow then waits hidden inside it.
    QWidget *parent = fpanel->isWindow() ? nullptr : fpanel->parentWidget();
    if (parentWidget() != (parent ? parent : fpanel.data()))
        setParent(parent ? parent : fpanel.data());
    const bool shown = fon && parent && !fpanel->isHidden();
    if (!shown) {
        hide();
        return;
    }
    const int m = Margin();
    setGeometry(fpanel->geometry().translated(foffset.toPoint()).adjusted(-m, -m, m, m));
    show();
    stackUnder(fpanel);
}

const QImage &TPanelShadow::Shadow(QSize size)
{
    if (size == fshadowFor)
        return fshadow;
    const int m = Margin();
    const int width = size.width() + 2 * m;
    const int height = size.height() + 2 * m;
    // The blur radius spans about two standard deviations, as in Qt's own drop shadow.
    const double sigma = std::max(fblurRadius / 2.0, 0.5);
    const std::vector<float> across = Profile(width, m, m + size.width(), sigma);
    const std::vector<float> down = Profile(height, m, m + size.height(), sigma);
    fshadow = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    const float alpha = float(fcolor.alphaF());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(fshadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = int(std::lround(255.0f * alpha * across[size_t(x)] * down[size_t(y)]));
            line[x] = qPremultiply(qRgba(fcolor.red(), fcolor.green(), fcolor.blue(), a));
        }
    }
    fshadowFor = size;
    return fshadow;
}

void TPanelShadow::paintEvent(QPaintEvent *)
{
    if (!fpanel)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Shadow(fpanel->size()));
}
