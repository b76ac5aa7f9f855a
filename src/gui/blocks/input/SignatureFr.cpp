#include "gui/blocks/input/SignatureFr.h"

#include "framework/Exception.h"
#include "framework/HelperStrings.h"
#include "gui/blocks/base/ScreenOrientation.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/Style.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The three pens; blue is the program's signature blue, red is crimson.
const QColor kPenColours[]
        = {QColor(Qt::black), QColor(0x00, 0x70, 0xC0), QColor(0xDC, 0x14, 0x3C)};
constexpr int kSwatch = 35;
constexpr int kMarkerHeight = 5;

QWidget *FilledBox(QWidget *owner, const QColor &colour, int w, int h)
{
    auto *box = new QWidget(owner);
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, colour);
    box->setPalette(pal);
    box->setFixedSize(w, h);
    return box;
}

QToolButton *BarButton(QWidget *owner, const QString &text, const QString &name)
{
    auto *b = new QToolButton(owner);
    b->setObjectName(name);
    b->setText(text);
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setPointSize(16);
    b->setFont(f);
    const int t = Style::Metrics().touchTarget;
    b->setMinimumSize(t, t);
    return b;
}

} // namespace

TSignaturePad::TSignaturePad(QWidget *owner)
    : QWidget(owner)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSignaturePad::Clear()
{
    fStrokes.clear();
    update();
}

void TSignaturePad::Draw(QPainter &painter) const
{
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TStroke &s : fStrokes) {
        painter.setPen(QPen(s.colour, fPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(s.path);
    }
}

QImage TSignaturePad::ToImage() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Draw(painter);
    return image;
}

void TSignaturePad::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Draw(painter);
}

void TSignaturePad::mousePressEvent(QMouseEvent *event)
{
    TStroke stroke;
    stroke.colour = fPen;
    stroke.path.moveTo(event->position());
    // A tap leaves a dot.
    stroke.path.lineTo(event->position() + QPointF(0.1, 0.1));
    fStrokes.push_back(std::move(stroke));
    update();
}

void TSignaturePad::mouseMoveEvent(QMouseEvent *event)
{
    if (fStrokes.empty() || !(event->buttons() & Qt::LeftButton))
        return;
    fStrokes.back().path.lineTo(event->position());
    update();
}

// ---------------------------------------------------------------------------------------------

TSignatureFr::TSignatureFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const auto &pal = Style::Palette();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    frctTop = new QWidget(this);
    frctTop->setObjectName(QStringLiteral("rctTop"));
    frctTop->setAutoFillBackground(true);
    QPalette topPal = frctTop->palette();
    topPal.setColor(QPalette::Window, pal.topBar);
    topPal.setColor(QPalette::WindowText, pal.topBarText);
    topPal.setColor(QPalette::ButtonText, pal.topBarText);
    frctTop->setPalette(topPal);
    auto *top = new QHBoxLayout(frctTop);
    top->setContentsMargins(4, 0, 4, 0);
    auto *close = BarButton(frctTop, QStringLiteral("✕"), QStringLiteral("rctClose"));
    auto *title = new QLabel(QStringLiteral("Ihre Unterschrift"), frctTop);
    title->setAlignment(Qt::AlignCenter);
    auto *apply = BarButton(frctTop, QStringLiteral("✓"), QStringLiteral("rctApply"));
    frctApply = apply;
    top->addWidget(close);
    top->addWidget(title, 1);
    top->addWidget(apply);
    layout->addWidget(frctTop);

    fPad = new TSignaturePad(this);
    fPad->setObjectName(QStringLiteral("TMSFNCSignatureCapture"));
    layout->addWidget(fPad, 1);
    fImageSig = new QLabel(this);
    fImageSig->setObjectName(QStringLiteral("ImageSig"));
    fImageSig->setAlignment(Qt::AlignCenter);
    fImageSig->hide();
    layout->addWidget(fImageSig, 1);

    fLine = FilledBox(this, pal.listSeparator, 1, 1);
    fLine->setMinimumWidth(0);
    fLine->setMaximumWidth(QWIDGETSIZE_MAX);
    layout->addWidget(fLine);

    frctBottom = new QWidget(this);
    frctBottom->setObjectName(QStringLiteral("rctBottom"));
    auto *bottom = new QHBoxLayout(frctBottom);
    bottom->setContentsMargins(8, 4, 8, 4);
    const char *names[] = {"rctPenBlack", "rctPenBlue", "rctPenRed"};
    for (int i = 0; i < 3; ++i) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *swatch = BarButton(frctBottom, QString(), QLatin1String(names[i]));
        swatch->setFixedSize(Style::Metrics().touchTarget, Style::Metrics().touchTarget);
        swatch->setIconSize(QSize(kSwatch, kSwatch));
        QPixmap fill(kSwatch, kSwatch);
        fill.fill(kPenColours[i]);
        swatch->setIcon(fill);
        connect(swatch, &QToolButton::clicked, this, [this, i] { ChangePenColor(PenColor(i)); });
        fMarkers[i] = FilledBox(frctBottom, kPenColours[i], kSwatch, kMarkerHeight);
        fMarkers[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Line"));
        column->addWidget(swatch, 0, Qt::AlignHCenter);
        column->addWidget(fMarkers[i], 0, Qt::AlignHCenter);
        bottom->addLayout(column);
    }
    bottom->addStretch(1);
    auto *clear = BarButton(frctBottom, QStringLiteral("Leeren"), QStringLiteral("rctClear"));
    bottom->addWidget(clear);
    layout->addWidget(frctBottom);

    connect(close, &QToolButton::clicked, this, &TSignatureFr::CloseWithoutSaving);
    connect(apply, &QToolButton::clicked, this, &TSignatureFr::Apply);
    connect(clear, &QToolButton::clicked, this, &TSignatureFr::ClearPad);
    ChangePenColor(PenColor::PenColorBlack);
}

void TSignatureFr::Init()
{
    fImageSig->hide();
    ChangePenColor(PenColor::PenColorBlack);
    ScreenOrientation::SetAllowed(ScreenOrientation::kLandscape);
}

void TSignatureFr::ShowSignature(const QString &Signature)
{
    VASSERT(!Signature.isEmpty());
    QImage image;
    image.loadFromData(THelperStrings::CreateStreamFrom(Signature));
    fImageSig->setPixmap(QPixmap::fromImage(image));
    fImageSig->show();
    frctBottom->hide();
    frctApply->hide();
    fLine->hide();
    fPad->hide();
}

void TSignatureFr::ChangePenColor(PenColor NewColor)
{
    for (int i = 0; i < 3; ++i)
        fMarkers[i]->setVisible(i == int(NewColor));
    fPad->SetPenColour(kPenColours[int(NewColor)]);
}

bool TSignatureFr::PenMarkerShown(PenColor colour) const
{
    return !fMarkers[int(colour)]->isHidden();
}

void TSignatureFr::OnHideFrame()
{
    TVelkoraFr::OnHideFrame();
    ScreenOrientation::SetAllowed(ScreenOrientation::kAll);
}

void TSignatureFr::Apply()
{
    if (!OnSave && !OnGetSignatureStream)
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    fPad->ToImage().save(&buffer, "PNG");
    if (OnGetSignatureStream)
        OnGetSignatureStream(png);
    else
        OnSave(MimeBase64(png));
    CloseFrame();
}

void TSignatureFr::ClearPad()
{
    fPad->Clear();
}

void TSignatureFr::CloseWithoutSaving()
{
    CloseFrame();
}

void TSignatureFr::CloseFrame()
{
    Host().CloseFree();
}

QString MimeBase64(const QByteArray &bytes)
{
    const QByteArray plain = bytes.toBase64();
    QString text;
    text.reserve(plain.size() + plain.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < plain.size(); i += 76) {
        if (i > 0)
            text += QStringLiteral("\r\n");
        text += QLatin1String(plain.mid(i, 76));
    }
    return text;
}
