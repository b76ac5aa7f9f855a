#pragma once

#include <atomic>
#include <functional>
#include <thread>

// A thread with a terminated flag that can be joined. The owning class starts it with the body
// as the last step of its constructor; the body must only use members of that class, which are
// complete by then (a descendant's members are not, so a descendant adds state, not behaviour,
// to the loop).
class TThread
{
public:
    TThread() = default;
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;
    // Joins a thread that is still running; the owner terminates it first.
    virtual ~TThread();

    bool Terminated() const { return fterminated.load(std::memory_order_acquire); }
    // Waits until the thread's body has returned. Calling it twice is harmless.
    void WaitFor();
    std::thread::id ThreadId() const { return fthread.get_id(); }

protected:
    void StartThread(std::function<void()> body);
    void SetTerminated() { fterminated.store(true, std::memory_order_release); }

private:
    std::atomic_bool fterminated{false};
    std::thread fthread;
};
