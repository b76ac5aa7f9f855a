#pragma once

#include "gui/framework/ServicesFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QElapsedTimer>

#include <functional>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The camera barcode screen that search screens open for scanning: it shows the back camera's
// picture and reports the first code it recognises through OnBarcodeFound. Without a camera it
// shows its controls and reports nothing. The back button closes the camera and the screen.
class TBarcodeScanFr : public TServicesFr, public IHandleBackButton
{
    Q_OBJECT

public:
    using TOnBarcodeFound = std::function<void(const QString &text)>;

    explicit TBarcodeScanFr(QWidget *owner = nullptr);
    ~TBarcodeScanFr() override;

    // Starts the camera, when the device has one.
    void Init();
    // Stops the camera.
    void CloseBarcode();
    bool CameraActive() const;

    void BackButtonClicked(bool &handled, bool &closeMe) override;

    // The camera's picture handler: shows the frame and looks for a code in it. Recognition
    // runs at most every kRecognizeIntervalMs, so a fast camera does not stall the screen.
    void ProcessFrame(const QImage &frame);
    static constexpr int kRecognizeIntervalMs = 150;

    TOnBarcodeFound OnBarcodeFound;

    QLabel *Memo1() const { return fMemo; }
    QLabel *ImgCamera() const { return fImgCamera; }

private:
    void FrameArrived(const QVideoFrame &frame);

    QLabel *fMemo;
    QLabel *fImgCamera;
    QCamera *fCamera = nullptr;               // owned through the QObject tree
    QMediaCaptureSession *fSession = nullptr; // owned through the QObject tree
    QVideoSink *fSink = nullptr;              // owned through the QObject tree
    QElapsedTimer fLastRecognition;
    bool fFound = false;
};
