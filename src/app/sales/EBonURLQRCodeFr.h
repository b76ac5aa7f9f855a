#pragma once

#include "gui/blocks/lists/ImagePreviewFr.h"

class QLabel;
class QPushButton;

// The electronic receipt of a saved document: its QR code to scan and a button that opens the
// receipt's address in the web page screen.
class TEBonURLQRCodeFr : public TImagePreviewFr
{
    Q_OBJECT

public:
    explicit TEBonURLQRCodeFr(QWidget *owner = nullptr);

    // The QR code picture (PNG bytes) at ASize x ASize and the receipt's address.
    void Init(const QByteArray &imgstream, int ASize, const QString &url);
    // "Klick me": the address in the web page screen; anything but a web address is refused
    // with its text.
    void OpenReceipt();
    QString URL() const { return FURL; }

    QWidget *Rectangle2 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    QString FURL;
};
