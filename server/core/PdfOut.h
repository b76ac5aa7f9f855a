#pragma once

// The printouts the server renders: an A4 writer at 72 dpi with 40-point margins that writes
// into memory, and the form in which clients receive a printout.

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QString>

#include <memory>

namespace Support {

class PdfOut
{
public:
    explicit PdfOut(const QString &title);

    QPdfWriter &Writer() { return *fwriter; }
    // The document; call it after the painter has ended.
    const QByteArray &Bytes() const { return fbytes; }

private:
    QByteArray fbytes;
    QBuffer fbuffer;
    std::unique_ptr<QPdfWriter> fwriter; // made once the buffer is open
};

// Base64 text of a zlib stream (RFC 1950) of the PDF, as clients receive printouts.
QString Packed(const QByteArray &pdf);

} // namespace Support
