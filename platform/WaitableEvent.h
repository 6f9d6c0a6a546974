#pragma once

#include <condition_variable>
#include <mutex>

namespace Platform
{

// Something a thread can wait for, as a waitable handle is: a test that never blocks, and a wait
// without a time limit.
class Waitable
{
public:
    virtual ~Waitable() = default;
    virtual bool IsSignalled() = 0;
    virtual void Wait() = 0;
};

// A manual-reset event: once set it stays signalled, and every wait returns at once, until it is
// reset. Any thread may set, reset, test or wait.
class WaitableEvent : public Waitable
{
public:
    void Set();
    void Reset();
    bool IsSignalled() override;
    void Wait() override;

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mSet = false;
};

} // namespace Platform
