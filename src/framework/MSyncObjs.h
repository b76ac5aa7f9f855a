#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// A plain, non-recursive lock with a scoped helper. No lock of the thread farm is ever entered
// twice by the same thread, so this is all the farm needs.
class TMCriticalSection
{
public:
    using TMCSCode = std::function<void()>;

    void Acquire() { fmutex.lock(); }
    void Release() { fmutex.unlock(); }
    bool TryEnter() { return fmutex.try_lock(); }

    // Runs code under the lock; the lock is released also when the code throws.
    void DoinCS(const TMCSCode &code)
    {
        std::lock_guard guard(fmutex);
        code();
    }

    // For std::lock_guard / std::unique_lock.
    void lock() { fmutex.lock(); }
    void unlock() { fmutex.unlock(); }
    bool try_lock() { return fmutex.try_lock(); }

private:
    std::mutex fmutex;
};

// Auto-reset event: one SetEvent releases one wait, and a signal given while nobody waits is
// kept until the next wait, so a wake-up is never lost.
class TEvent
{
public:
    void SetEvent();
    void WaitFor();
    // Returns false when the time ran out without a signal.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    std::mutex fmutex;
    std::condition_variable fcond;
    bool fsignalled = false;
};
