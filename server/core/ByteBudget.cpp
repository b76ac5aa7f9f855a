#include "core/ByteBudget.h"

#include <algorithm>

bool ByteBudget::Take(size_t &bytes, std::chrono::milliseconds wait)
{
    bytes = std::min(bytes, ftotal);
    std::unique_lock lock(fmutex);
    if (!ffreed.wait_for(lock, wait, [&] { return fused + bytes <= ftotal; }))
        return false;
    fused += bytes;
    return true;
}

void ByteBudget::Give(size_t bytes)
{
    {
        std::lock_guard lock(fmutex);
        fused -= bytes;
    }
    ffreed.notify_all();
}

ByteBudget &PictureDecodeBudget()
{
    // Two pictures of 4000 x 4000 points, or one of the largest upload (8192 x 8192) alone.
    static ByteBudget budget(128 * 1024 * 1024);
    return budget;
}
