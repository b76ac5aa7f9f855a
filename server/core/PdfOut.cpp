/*
 * Sets up a PDF writer over a memory buffer and packs a finished document as text.
 */
#include "core/PdfOut.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace Support {

PdfOut::PdfOut(const QString &title)
    : fbuffer(&fbytes)
{
    fbuffer.open(QIODevice::WriteOnly);
    fwriter = std::make_unique<QPdfWriter>(&fbuffer);
    fwriter->setPageSize(QPageSize(QPageSize::A4));
    // At 72 dpi one device unit is one point, so painters can work in points.
    fwriter->setResolution(72);
    fwriter->setPageMargins(QMarginsF(40, 40, 40, 40), QPageLayout::Point);
    fwriter->setTitle(title);
    fwriter->setCreator(QStringLiteral("Velkora Referenzserver"));
}

QString Packed(const QByteArray &pdf)
{
    // qCompress puts the length in front of the zlib stream.
    return QString::fromLatin1(qCompress(pdf, 9).mid(4).toBase64());
}

} // namespace Support
