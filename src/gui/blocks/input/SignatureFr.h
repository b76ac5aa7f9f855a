#pragma once

#include "gui/components/VelkoraFr.h"

#include <QPainterPath>

#include <functional>
#include <vector>

class QLabel;

enum class PenColor { PenColorBlack, PenColorBlue, PenColorRed };

// The pad a finger writes on: strokes in the current pen, drawn on white.
class TSignaturePad : public QWidget
{
    Q_OBJECT

public:
    explicit TSignaturePad(QWidget *owner = nullptr);

    QColor PenColour() const { return fPen; }
    void SetPenColour(const QColor &colour) { fPen = colour; }
    qreal PenWidth() const { return fPenWidth; }
    bool IsEmpty() const { return fStrokes.empty(); }
    void Clear();
    // The signature as a picture of the pad's size (whole pixels).
    QImage ToImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    struct TStroke
    {
        QPainterPath path;
        QColor colour;
    };
    void Draw(QPainter &painter) const;

    std::vector<TStroke> fStrokes;
    QColor fPen = Qt::black;
    qreal fPenWidth = 5;
};

// Takes a handwritten signature and hands it to the opening screen as Base64 text of a PNG or
// as the PNG bytes; or shows a stored signature. While it captures, only the landscape
// orientations are allowed.
class TSignatureFr : public TVelkoraFr
{
    Q_OBJECT

public:
    using TSaveSignature = std::function<void(const QString &Signature)>;
    using TGetSignatureStream = std::function<void(const QByteArray &AStream)>;

    explicit TSignatureFr(QWidget *owner = nullptr);

    void Init();
    // Shows the stored signature (Base64 of a picture) instead of the pad; an empty text is an
    // assertion failure and changes nothing.
    void ShowSignature(const QString &Signature);
    void ChangePenColor(PenColor NewColor);
    void OnHideFrame() override;

    // Apply: with neither event nothing happens; the stream event wins over the text event.
    void Apply();
    void ClearPad();
    void CloseWithoutSaving();

    TSaveSignature OnSave;
    TGetSignatureStream OnGetSignatureStream;

    TSignaturePad *Pad() const { return fPad; }
    QLabel *ImageSig() const { return fImageSig; }
    QWidget *BottomBar() const { return frctBottom; }
    QWidget *ApplyButton() const { return frctApply; }
    // The marker under the swatch of the colour is shown.
    bool PenMarkerShown(PenColor colour) const;

private:
    void CloseFrame();

    TSignaturePad *fPad;
    QLabel *fImageSig;
    QWidget *frctTop;
    QWidget *frctApply;
    QWidget *fLine;
    QWidget *frctBottom;
    QWidget *fMarkers[3];
};

// Base64 of the bytes with a CR LF after every 76 characters (MIME's line length).
QString MimeBase64(const QByteArray &bytes);
