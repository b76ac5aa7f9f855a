/*
 * Forwards picture requests to GetScaledImage of the screen that asks, callback included.
 */
#include "gui/blocks/lists/PictureSource.h"

#include "gui/components/VelkoraFr.h"

TPictureSource ServerPictureSource()
{
    return [](TVelkoraFr &screen, const QString &id, int width, int height, TPictureDone done) {
        screen.GetScaledImage(id, width, height, std::move(done));
    };
}
