/*
 * Keeps one process-wide record of save outcomes, together with two callbacks for making refused
 * saves again or forgetting them. Each function takes the same lock, so outcomes can be noted on
 * one thread and read as a whole on another.
 */
#include "framework/base/ProgressSaves.h"

#include <mutex>
#include <utility>

namespace ProgressSaves
{
namespace
{
struct State
{
    std::mutex lock;
    Record record;
    std::function<void()> retry;
    std::function<void()> forget;
};

// Never destroyed: the writer thread may still note a save while the process ends.
State& TheState()
{
    static State* const state = new State;
    return *state;
}
} // namespace

void NoteSaved()
{
    State& state = TheState();
    const std::lock_guard guard(state.lock);
    ++state.record.notes;
    ++state.record.saved;
    state.record.lastFailed = false;
    state.record.why = Platform::WriteFailure::None;
}

void NoteFailed(Platform::WriteFailure why)
{
    State& state = TheState();
    const std::lock_guard guard(state.lock);
    ++state.record.notes;
    state.record.lastFailed = true;
    // A failure must carry a reason, so None is turned into Other.
    state.record.why = why == Platform::WriteFailure::None ? Platform::WriteFailure::Other : why;
}

Record Read()
{
    State& state = TheState();
    const std::lock_guard guard(state.lock);
    return state.record;
}

void SetKeeper(std::function<void()> retry, std::function<void()> forget)
{
    State& state = TheState();
    const std::lock_guard guard(state.lock);
    state.retry = std::move(retry);
    state.forget = std::move(forget);
}

void RetryRefused()
{
    std::function<void()> retry;
    {
        State& state = TheState();
        const std::lock_guard guard(state.lock);
        // The callback is copied and run after the lock is released: the mutex is not recursive,
        // and a retry that notes its outcome would otherwise lock it twice.
        retry = state.retry;
    }
    if (retry)
        retry();
}

void Reset()
{
    std::function<void()> forget;
    {
        State& state = TheState();
        const std::lock_guard guard(state.lock);
        state.record = Record{};
        forget = state.forget;
    }
    if (forget)
        forget();
}
} // namespace ProgressSaves
