/*
 * Runs the camera and searches its pictures for a barcode. Init picks a device and connects it
 * through a capture session to a video sink, whose frames pass through FrameArrived to
 * ProcessFrame. That shows each picture and, at a limited rate, gives it to RecognizeBarcode. Once
 * a code is found, fFound stops the search until Init opens the camera again after CloseBarcode.
 */
#include "gui/blocks/input/BarcodeScanFr.h"

#include "gui/blocks/input/BarcodeRecognizer.h"

#include <QCamera>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

TBarcodeScanFr::TBarcodeScanFr(QWidget *owner)
    : TServicesFr(owner)
{
    auto *layout = new QVBoxLayout(this);
    fMemo = new QLabel(QStringLiteral("Halten Sie den Barcode vor die Kamera."), this);
    fMemo->setObjectName(QStringLiteral("Memo1"));
    fMemo->setAlignment(Qt::AlignCenter);
    fMemo->setWordWrap(true);
    fMemo->setFocusPolicy(Qt::NoFocus);
    fImgCamera = new QLabel(this);
    fImgCamera->setObjectName(QStringLiteral("imgCamera"));
    fImgCamera->setAlignment(Qt::AlignCenter);
    fImgCamera->setScaledContents(false);
    layout->addWidget(fMemo);
    layout->addWidget(fImgCamera, 1);
}

TBarcodeScanFr::~TBarcodeScanFr()
{
    CloseBarcode();
}

void TBarcodeScanFr::Init()
{
    // With a camera already open nothing is reset, so a finished scan stays finished.
    if (fCamera)
        return;
    fFound = false;
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return;
    // The default camera is the fallback; if several face back, the last one listed wins.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice &c : cameras)
        if (c.position() == QCameraDevice::BackFace)
            device = c;
    fCamera = new QCamera(device, this);
    fSession = new QMediaCaptureSession(this);
    fSink = new QVideoSink(this);
    fSession->setCamera(fCamera);
    fSession->setVideoSink(fSink);
    connect(fSink, &QVideoSink::videoFrameChanged, this, &TBarcodeScanFr::FrameArrived);
    fCamera->start();
}

void TBarcodeScanFr::CloseBarcode()
{
    // This lets the destructor call it again after the back button has closed the camera.
    if (!fCamera)
        return;
    fCamera->stop();
    // The session goes first because it refers to the sink and the camera. The null pointers
    // afterwards let Init open a camera again.
    delete fSession;
    delete fSink;
    delete fCamera;
    fSession = nullptr;
    fSink = nullptr;
    fCamera = nullptr;
}

bool TBarcodeScanFr::CameraActive() const
{
    return fCamera && fCamera->isActive();
}

void TBarcodeScanFr::BackButtonClicked(bool &handled, bool &closeMe)
{
    handled = false;
    closeMe = false;
    CloseBarcode();
}

void TBarcodeScanFr::FrameArrived(const QVideoFrame &frame)
{
    ProcessFrame(frame.toImage());
}

void TBarcodeScanFr::ProcessFrame(const QImage &frame)
{
    if (frame.isNull())
        return;
    // The picture is drawn before the checks below, so the preview keeps moving between searches
    // and after a find.
    fImgCamera->setPixmap(QPixmap::fromImage(frame).scaled(fImgCamera->size(), Qt::KeepAspectRatio,
                                                           Qt::FastTransformation));
    // The timer is invalid until its first start, so the first frame is searched at once. With
    // frames every 33 ms the next search comes at 165 ms, as 132 is still below 150.
    if (fFound || (fLastRecognition.isValid() && fLastRecognition.elapsed() < kRecognizeIntervalMs))
        return;
    fLastRecognition.start();
    const QString code = RecognizeBarcode(frame);
    if (code.isEmpty())
        return;
    // One code per scan: the screen's owner usually closes it in its handler.
    fFound = true;
    if (OnBarcodeFound)
        OnBarcodeFound(code);
}
