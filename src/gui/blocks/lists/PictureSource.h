#pragma once

#include <QImage>
#include <QString>

#include <functional>

class TVelkoraFr;

// Hands over a picture that arrived, decoded and scaled; a null image when none came.
using TPictureDone = std::function<void(const QImage &picture)>;
// Fetches the picture with this id for the screen in the background and calls done on the GUI
// thread with it fitted into width x height. The galleries ask through this seam, so a test can
// hand them pictures without a server.
using TPictureSource = std::function<void(TVelkoraFr &screen, const QString &id, int width,
                                          int height, TPictureDone done)>;

// Pictures of the application server (TFileMethodsDM.GetImageStream), decoded and scaled on the
// worker thread, so the GUI thread only receives pictures of the asked size.
TPictureSource ServerPictureSource();
