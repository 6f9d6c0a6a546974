#pragma once

// Platform-internal: what the program's window hands over to the window that replaces it (a
// switch of the screen mode makes a new window). Nothing outside platform/ includes this.

#include <bitset>
#include <cstdint>

struct SDL_Window;

namespace Platform
{

// A press made on the old window ends on it: a button held while the window is replaced is
// released over the old window (the X server sends the release to the window the press went
// to), and a window destroyed before that release has been read loses it. The toolkit would then
// hold the button pressed for good and drop the next press as no change (the first click after a
// screen-mode switch did nothing). So the old window is kept, out of use, until the toolkit has
// seen every button released; its releases end the presses made on it.
//
// Keys held while the window is replaced come to the new window again: the toolkit lets go of
// every key as the old window loses the focus, and a key still down on the keyboard presses
// anew when it next repeats (a modifier at once, as the new window takes the focus). Such a
// press is the same hold, not a new press: it is reported as a repeat (an Alt+Enter held over
// the switch switches once, not again with every new window). A key carried over that sends
// nothing for a while after the new window took the focus was let go meanwhile; its next press
// is a new one. The same holds for keys down while another program's window has the focus: the
// toolkit lets go of them as the focus goes, and presses them anew (the keyboard's repeat) as
// it comes back.
//
// Times are the toolkit's event times, which are the moments it read the events from the
// window system, not the moments they happened: a program busy for a while (a new window set
// up on a loaded machine) reads a held key's repeats late, all at once. So "a while" is not
// measured by the clock alone: a carried key is let go only once the toolkit has read every
// pending event at least a second after the focus came without finding a press of it.
class WindowHandOver
{
public:
    WindowHandOver() = default;
    ~WindowHandOver() { DestroyRetired(); }
    WindowHandOver(const WindowHandOver&) = delete;
    WindowHandOver& operator=(const WindowHandOver&) = delete;

    // `old` (null: none) is replaced by a new window (its renderer is gone already). It is kept
    // until no button is held (it holds a start of the video system until then); the keys held
    // now are carried over to the new window.
    void Retire(SDL_Window* old);
    // Destroys the old window once the toolkit holds no button (or the pointer has held none
    // for a while, the release being lost elsewhere). Called after each pump of the events.
    void ReleaseRetiredWhenDone();
    void DestroyRetired();
    // True for the id of the old window while it is kept.
    bool IsRetired(std::uint32_t windowId) const;
    // A point of the old window's client area in the client area of `current`.
    void ToCurrent(SDL_Window* current, int& x, int& y) const;

    // The toolkit has read every event the window system had sent, by `time`.
    void EventsRead(std::uint32_t time);
    // Key events of the current window (toolkit scancodes and event times in ms). A press of a
    // key held through the replacement becomes a repeat.
    void KeyPressed(int scancode, std::uint32_t time, bool& repeat);
    void KeyReleased(int scancode, std::uint32_t time);
    // Any other event of the program's windows: the key releases before it and a loss of the
    // focus after it were not made together.
    void OtherEvent() { mReleasedTogether.reset(); }
    // The current window lost the focus at `time` (to another program's window): the keys the
    // toolkit let go of then are carried over to the window's next focus.
    void FocusLost(std::uint32_t time);
    // The old window lost the focus at `time`: the keys let go of then stay carried over.
    void RetiredLostFocus(std::uint32_t time);
    // The current window took the focus at `time`: the keys carried over count as held for a
    // while from now.
    void FocusGained(std::uint32_t time);
    // The window is closed for good: nothing is held any more.
    void Forget();

private:
    static constexpr std::size_t kScancodes = 512;

    SDL_Window* mRetired = nullptr;
    std::uint32_t mRetiredId = 0;
    int mRetiredX = 0;
    int mRetiredY = 0;
    std::uint32_t mPointerFreeSince = 0;
    // 0 until the new window took the focus; then the time the carried keys expire.
    std::uint32_t mCarriedUntil = 0;
    // The ends of the last two reads of every pending event (0: none yet).
    std::uint32_t mLastRead = 0;
    std::uint32_t mReadBefore = 0;
    std::bitset<kScancodes> mHeld;
    std::bitset<kScancodes> mCarried;
    // The keys released last, one event after the other, each soon after the one before; the
    // last of them at mLastReleaseTime.
    std::bitset<kScancodes> mReleasedTogether;
    std::uint32_t mLastReleaseTime = 0;
};

} // namespace Platform
