#include "platform/WindowHandOver.h"

#include "platform/VideoSystem.h"

#include <SDL.h>

namespace Platform
{
namespace
{

constexpr Uint32 kButtonMask = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;

// How long a key carried over to the new window counts as held without a press after the
// window took the focus: longer than a keyboard waits before it repeats a held key.
constexpr Uint32 kCarriedKeyMs = 1000;

// How long the pointer shows no button held, while the toolkit still holds one, before the old
// window goes anyway: the release went to another program, which had grabbed the pointer.
constexpr Uint32 kLostReleaseMs = 500;

// The toolkit's releases of the held keys and its report of the lost focus come from one call,
// one event after the other and a few milliseconds apart (more on a loaded machine).
constexpr Uint32 kSameMomentMs = 250;

bool AtTheSameMoment(Uint32 a, Uint32 b)
{
    return a - b <= kSameMomentMs || b - a <= kSameMomentMs;
}

// `a` is at or after `b` (wrapping millisecond counts).
bool AtOrAfter(Uint32 a, Uint32 b)
{
    return static_cast<std::int32_t>(a - b) >= 0;
}

} // namespace

void WindowHandOver::Retire(SDL_Window* old)
{
    DestroyRetired();
    // The toolkit lets go of the keys as the old window loses the focus: nothing is held for the
    // new window but what is carried over.
    mCarried = mHeld;
    mHeld.reset();
    mCarriedUntil = 0;
    if (old == nullptr)
    {
        return;
    }
    mRetired = old;
    mRetiredId = SDL_GetWindowID(old);
    SDL_GetWindowPosition(old, &mRetiredX, &mRetiredY);
    mPointerFreeSince = 0;
}

void WindowHandOver::ReleaseRetiredWhenDone()
{
    if (mRetired == nullptr)
    {
        return;
    }
    if ((SDL_GetMouseState(nullptr, nullptr) & kButtonMask) == 0)
    {
        DestroyRetired();
        return;
    }
    if ((SDL_GetGlobalMouseState(nullptr, nullptr) & kButtonMask) != 0)
    {
        mPointerFreeSince = 0;
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (mPointerFreeSince == 0)
    {
        mPointerFreeSince = now != 0 ? now : 1;
    }
    else if (now - mPointerFreeSince >= kLostReleaseMs)
    {
        DestroyRetired();
    }
}

void WindowHandOver::DestroyRetired()
{
    if (mRetired == nullptr)
    {
        return;
    }
    SDL_DestroyWindow(mRetired);
    mRetired = nullptr;
    mRetiredId = 0;
    // The old window's start of the video system goes with it.
    StopVideoSystem();
}

bool WindowHandOver::IsRetired(std::uint32_t windowId) const
{
    return mRetired != nullptr && windowId != 0 && windowId == mRetiredId;
}

void WindowHandOver::ToCurrent(SDL_Window* current, int& x, int& y) const
{
    int currentX = 0;
    int currentY = 0;
    if (current != nullptr)
    {
        SDL_GetWindowPosition(current, &currentX, &currentY);
    }
    x += mRetiredX - currentX;
    y += mRetiredY - currentY;
}

void WindowHandOver::EventsRead(std::uint32_t time)
{
    mReadBefore = mLastRead;
    mLastRead = time != 0 ? time : 1;
}

void WindowHandOver::KeyPressed(int scancode, std::uint32_t time, bool& repeat)
{
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodes)
    {
        return;
    }
    if (mCarriedUntil != 0)
    {
        // The last complete read that ended before this press was read: a held key's repeats
        // would have been in it once the expiry had passed.
        const std::uint32_t readBefore = AtOrAfter(mLastRead, time) ? mReadBefore : mLastRead;
        if (readBefore != 0 && AtOrAfter(readBefore, mCarriedUntil))
        {
            mCarried.reset();
            mCarriedUntil = 0;
        }
    }
    // The key stays carried until its release (or the expiry): the toolkit may report the same
    // hold again as a new press (another window's focus came and went meanwhile).
    if (mCarried.test(static_cast<std::size_t>(scancode)))
    {
        repeat = true;
    }
    mHeld.set(static_cast<std::size_t>(scancode));
}

void WindowHandOver::KeyReleased(int scancode, std::uint32_t time)
{
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodes)
    {
        return;
    }
    if (!AtTheSameMoment(time, mLastReleaseTime))
    {
        mReleasedTogether.reset();
    }
    mLastReleaseTime = time;
    mReleasedTogether.set(static_cast<std::size_t>(scancode));
    mHeld.reset(static_cast<std::size_t>(scancode));
    mCarried.reset(static_cast<std::size_t>(scancode));
}

void WindowHandOver::FocusLost(std::uint32_t time)
{
    // The toolkit lets go of every key held as the window loses the focus, at that same moment:
    // those keys may still be down on the keyboard (held, or stuck with their release lost), and
    // their next press once the focus is back is the same hold.
    if (mReleasedTogether.any() && AtTheSameMoment(time, mLastReleaseTime))
    {
        mCarried |= mReleasedTogether;
    }
    mCarried |= mHeld;
    mHeld.reset();
    mCarriedUntil = 0;
    mReleasedTogether.reset();
}

void WindowHandOver::RetiredLostFocus(std::uint32_t time)
{
    // The old window's loss of the focus lets go of the keys it held then: still held (they
    // were carried over already, or pressed on it after the replacement).
    if (mReleasedTogether.any() && AtTheSameMoment(time, mLastReleaseTime))
    {
        mCarried |= mReleasedTogether;
    }
    mReleasedTogether.reset();
}

void WindowHandOver::FocusGained(std::uint32_t time)
{
    if (mCarried.any())
    {
        mCarriedUntil = time + kCarriedKeyMs;
        if (mCarriedUntil == 0)
        {
            mCarriedUntil = 1;
        }
    }
}

void WindowHandOver::Forget()
{
    mHeld.reset();
    mCarried.reset();
    mReleasedTogether.reset();
    mCarriedUntil = 0;
}

} // namespace Platform
