#pragma once

#include <QImage>
#include <QString>

// Finds a barcode (EAN, UPC, Code 128, QR and the other common kinds) in a camera picture and
// returns its text; empty when the picture holds none.
QString RecognizeBarcode(const QImage &frame);
