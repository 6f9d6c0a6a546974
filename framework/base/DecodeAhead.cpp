/*
 * Decodes a list of pictures on worker threads before they are asked for. The session builds the
 * slots, publishes its state as the active one and starts the workers; TakeDecodedAhead finds that
 * state and collects a picture, or returns null so the caller decodes it. One lock guards slot
 * states and pictures, and is released while decoding. Each picture is handed out once.
 */
#include "framework/base/DecodeAhead.h"

#include "platform/Threads.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ImageLib
{

namespace
{

enum class SlotState
{
    kWaiting,
    kDecoding,
    kDone,
    kTaken,
};

struct Slot
{
    PictureRequest request;
    SlotState state = SlotState::kWaiting;
    ImagePtr picture;
};

} // namespace

struct DecodeAheadSession::State
{
    std::mutex lock;
    std::condition_variable decoded;
    std::vector<Slot> slots;
    // The first slot of each path and colour (a repeated request adds nothing).
    std::map<std::pair<std::string, std::uint32_t>, std::size_t> byRequest;
    // Only moves forward; no slot before it is still waiting.
    std::size_t next = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
    PictureDecoder decode = nullptr;

    // Decodes the waiting slots in list order until none is left or the session ends.
    void Work()
    {
        std::unique_lock guard(lock);
        while (!stopping)
        {
            // Skips slots that Take claimed before a worker reached them.
            while (next < slots.size() && slots[next].state != SlotState::kWaiting)
            {
                ++next;
            }
            if (next == slots.size())
            {
                return;
            }
            // The reference stays valid without the lock because slots is not resized once the
            // workers run.
            Slot& slot = slots[next++];
            slot.state = SlotState::kDecoding;
            const PictureRequest request = slot.request;
            // Unlocked so that other workers and Take can go on during a long decode.
            guard.unlock();
            ImagePtr picture = decode(request.path, request.alphaColor);
            guard.lock();
            slot.picture = std::move(picture);
            slot.state = SlotState::kDone;
            // Wakes all waiters, since each may be waiting for a different slot.
            decoded.notify_all();
        }
    }

    ImagePtr Take(const std::string& path, std::uint32_t alphaColor)
    {
        std::unique_lock guard(lock);
        const auto found = byRequest.find(std::make_pair(path, alphaColor));
        if (found == byRequest.end())
        {
            return nullptr;
        }
        Slot& slot = slots[found->second];
        // Not started: the caller decodes it at once rather than wait for a thread.
        if (slot.state == SlotState::kWaiting)
        {
            slot.state = SlotState::kTaken;
            return nullptr;
        }
        decoded.wait(guard, [&] { return slot.state != SlotState::kDecoding; });
        // Two callers can wait for the same slot; the first to wake takes the picture and the
        // other gets null.
        if (slot.state == SlotState::kTaken)
        {
            return nullptr;
        }
        slot.state = SlotState::kTaken;
        return std::move(slot.picture);
    }
};

namespace
{

std::mutex gActiveLock;
std::shared_ptr<DecodeAheadSession::State> gActive;

std::shared_ptr<DecodeAheadSession::State> ActiveState()
{
    // Returns a shared copy, so the state survives a Take in progress even if the session is
    // destroyed meanwhile.
    std::lock_guard guard(gActiveLock);
    return gActive;
}

} // namespace

int DecodeAheadThreadCount()
{
    // Leaves one core for the caller: 1 core gives 0 threads, which disables the session, 3 give
    // 2, and 8 are held at 3.
    return std::clamp(Platform::UsableCoreCount() - 1, 0, 3);
}

DecodeAheadSession::DecodeAheadSession(std::vector<PictureRequest> requests, int threads, PictureDecoder decode)
{
    if (threads <= 0 || requests.empty() || decode == nullptr)
    {
        return;
    }
    mState = std::make_shared<State>();
    mState->decode = decode;
    for (PictureRequest& request : requests)
    {
        const auto key = std::make_pair(request.path, request.alphaColor);
        if (request.path.empty() || mState->byRequest.count(key) != 0)
        {
            continue;
        }
        // The index is recorded before the push, while size() is still the position of the new
        // slot.
        mState->byRequest.emplace(key, mState->slots.size());
        mState->slots.push_back(Slot{std::move(request), SlotState::kWaiting, nullptr});
    }
    {
        std::lock_guard guard(gActiveLock);
        // A newer session replaces an older one as the source for TakeDecodedAhead.
        gActive = mState;
    }
    const int count = std::min<int>(threads, static_cast<int>(mState->slots.size()));
    for (int i = 0; i < count; ++i)
    {
        // Workers hold a plain pointer to the state; the destructor joins them before mState lets
        // go of it.
        mState->workers.push_back(Platform::StartThread([state = mState.get()] { state->Work(); }));
    }
}

DecodeAheadSession::~DecodeAheadSession()
{
    if (!mState)
    {
        return;
    }
    {
        std::lock_guard guard(gActiveLock);
        // Cleared only if still ours, so ending an older session leaves a newer one active.
        if (gActive == mState)
        {
            gActive.reset();
        }
    }
    {
        std::lock_guard guard(mState->lock);
        // Workers see this after their current picture, so the joins below may wait for one decode
        // each.
        mState->stopping = true;
    }
    for (std::thread& worker : mState->workers)
    {
        worker.join();
    }
}

ImagePtr TakeDecodedAhead(const std::string& path, std::uint32_t alphaColor)
{
    const std::shared_ptr<DecodeAheadSession::State> state = ActiveState();
    return state ? state->Take(path, alphaColor) : nullptr;
}

} // namespace ImageLib
