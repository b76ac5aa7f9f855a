/*
 * Passes a signal between threads through a flag guarded by one mutex; a wait consumes the flag
 * before it lets go of the lock.
 */
#include "framework/MSyncObjs.h"

void TEvent::SetEvent()
{
    {
        std::lock_guard guard(fmutex);
        fsignalled = true;
    }
    fcond.notify_one();
}

void TEvent::WaitFor()
{
    std::unique_lock lock(fmutex);
    fcond.wait(lock, [this] { return fsignalled; });
    fsignalled = false;
}

bool TEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(fmutex);
    if (!fcond.wait_for(lock, timeout, [this] { return fsignalled; }))
        return false;
    fsignalled = false;
    return true;
}
