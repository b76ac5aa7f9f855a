/*
 * Converts a picture to 8-bit grey and lets ZXing look for a code in it.
 */
#include "gui/blocks/input/BarcodeRecognizer.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

QString RecognizeBarcode(const QImage &frame)
{
    if (frame.isNull())
        return QString();
    const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into grey, which must outlive it. Rows are padded, so the stride is
    // passed: 10 pixels take 12 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}
