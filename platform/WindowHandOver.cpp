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

} // namespace

void WindowHandOver::Retire(SDL_Window* old)
{
    DestroyRetired();
    mCarried = mHeld;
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

void WindowHandOver::KeyPressed(int scancode, std::uint32_t time, bool& repeat)
{
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodes)
    {
        return;
    }
    if (mCarriedUntil != 0 && static_cast<std::int32_t>(time - mCarriedUntil) >= 0)
    {
        mCarried.reset();
        mCarriedUntil = 0;
    }
    if (mCarried.test(static_cast<std::size_t>(scancode)))
    {
        repeat = true;
        mCarried.reset(static_cast<std::size_t>(scancode));
    }
    mHeld.set(static_cast<std::size_t>(scancode));
}

void WindowHandOver::KeyReleased(int scancode)
{
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodes)
    {
        return;
    }
    mHeld.reset(static_cast<std::size_t>(scancode));
    mCarried.reset(static_cast<std::size_t>(scancode));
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
    mCarriedUntil = 0;
}

} // namespace Platform
