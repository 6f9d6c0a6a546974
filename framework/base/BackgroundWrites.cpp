#include "framework/base/BackgroundWrites.h"

#include "framework/base/Log.h"

#include <condition_variable>
#include <exception>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace
{

// The writer thread runs while writes wait and ends when the queue is empty; the next write
// starts a new one. No thread outlives the last flush, so nothing of it is left at exit.
struct WriteQueue
{
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<BackgroundWrite> writes;
    std::vector<std::string> logLines;
    std::thread writer;
    bool running = false;
    int waiters = 0;
};

// Made once and never destroyed: a flush at the very end of the process still finds it.
WriteQueue& Queue()
{
    static WriteQueue* const queue = new WriteQueue;
    return *queue;
}

void Drain()
{
    WriteQueue& queue = Queue();
    for (;;)
    {
        BackgroundWrite write;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.writes.empty())
            {
                queue.running = false;
                queue.idle.notify_all();
                return;
            }
            write = std::move(queue.writes.front());
            queue.writes.pop_front();
        }
        std::vector<std::string> lines;
        try
        {
            write(lines);
        }
        catch (const std::exception& e)
        {
            lines.emplace_back(std::string("Save failed: ") + e.what());
        }
        catch (...)
        {
            lines.emplace_back("Save failed");
        }
        std::lock_guard lock(queue.mutex);
        for (std::string& line : lines)
            queue.logLines.push_back(std::move(line));
    }
}

} // namespace

void QueueBackgroundWrite(BackgroundWrite write)
{
    WriteQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.writes.push_back(std::move(write));
    if (queue.running)
        return;
    // The previous writer has left its loop (running is false): joining it takes no time.
    if (queue.writer.joinable())
        queue.writer.join();
    queue.running = true;
    queue.writer = std::thread(Drain);
}

void FlushBackgroundWrites()
{
    WriteQueue& queue = Queue();
    std::thread finished;
    std::vector<std::string> lines;
    {
        std::unique_lock lock(queue.mutex);
        ++queue.waiters;
        queue.idle.wait(lock, [&queue] { return !queue.running; });
        --queue.waiters;
        finished = std::move(queue.writer);
        lines.swap(queue.logLines);
    }
    if (finished.joinable())
        finished.join();
    for (const std::string& line : lines)
        WriteLog("%s", line.c_str());
}

int BackgroundWriteWaiters()
{
    WriteQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    return queue.waiters;
}
