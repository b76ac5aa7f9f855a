/*
 * Starts the given body on a thread and joins it, except from that thread itself.
 */
#include "framework/Thread.h"

TThread::~TThread()
{
    WaitFor();
}

void TThread::WaitFor()
{
    if (fthread.joinable() && fthread.get_id() != std::this_thread::get_id())
        fthread.join();
}

void TThread::StartThread(std::function<void()> body)
{
    fthread = std::thread(std::move(body));
}
