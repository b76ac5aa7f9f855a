#pragma once

#include <QImage>

class QString;

// Fetches a stored picture from the server (TFileMethodsDM.GetImageStream) and fits it into
// width x height, never enlarged, in the form the painter draws fastest; a null image when it
// does not decode. Runs on a worker thread, so the GUI thread neither decodes nor scales.
QImage FetchScaledPicture(const QString &id, int width, int height);
